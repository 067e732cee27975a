// The chat frames' decoder and the server-text rule; see chat/frames.hpp.
#include "chat/frames.hpp"

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "net/ids.hpp"

namespace chat {

namespace {

// Ten bytes, so a name that starts at byte 3 ends where the text starts, at byte 13.
constexpr std::size_t NAME = 10;  // width of a name field

// Minimum lengths of the frames read here.
constexpr std::size_t PUBLIC_MIN = 14, SPEAKS_MIN = 6, WHISPER_MIN = 14, NOTICE_MIN = 13, IN_VIEW_MIN = 54;

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

std::span<const std::uint8_t> from(std::span<const std::uint8_t> f, std::size_t at) { return f.subspan(at); }

// Neither this nor the helper above checks bounds, and subspan past the end is undefined, so
// decode must test the frame's minimum length first.
std::span<const std::uint8_t> name_at(std::span<const std::uint8_t> f, std::size_t at) { return f.subspan(at, NAME); }

std::uint16_t object_id(std::span<const std::uint8_t> f, std::size_t at) {
    return net::id_be(f, at);
}

}  // namespace

std::string server_text(std::span<const std::uint8_t> field) {
    // Without a zero byte find returns the end, and the whole field is kept.
    const auto zero = std::find(field.begin(), field.end(), std::uint8_t{0});
    field = field.first(static_cast<std::size_t>(zero - field.begin()));
    // Most lines are plain printable ASCII: nothing to decode or replace.
    if (std::all_of(field.begin(), field.end(), [](std::uint8_t b) { return b >= 0x20 && b < 0x7F; }))
        return std::string(field.begin(), field.end());
    const std::string lossy = text::lossy(field);
    // C2 and E2 also lead harmless characters such as © and €, so a hit here only sends the text
    // through the slower loop, which judges whole characters.
    const bool clean = std::none_of(lossy.begin(), lossy.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 || b == 0x7F || b == 0xC2 || b == 0xE2;  // C0, DEL, or a lead byte of C1 / U+2028
    });
    if (clean) return lossy;
    std::string out;
    out.reserve(lossy.size());
    // The loop has no step of its own: next_char moves i past the character it returns.
    for (std::size_t i = 0; i < lossy.size();) {
        const char32_t c = text::next_char(lossy, i);
        text::append_utf8(out, control(c) ? text::REPLACEMENT : c);
    }
    return out;
}

std::optional<ChatFrame> decode(std::span<const std::uint8_t> f) {
    if (f.size() < 3) return std::nullopt;
    if (f[0] == 0xC1) {
        switch (f[2]) {
            case 0x00:
                if (f.size() < PUBLIC_MIN) return std::nullopt;
                return PublicLine{server_text(name_at(f, 3)), server_text(from(f, 13))};
            case 0x01:
                if (f.size() < SPEAKS_MIN) return std::nullopt;
                return ObjectSays{object_id(f, 3), server_text(from(f, 5))};
            case 0x02:
                if (f.size() < WHISPER_MIN) return std::nullopt;
                return WhisperIn{server_text(name_at(f, 3)), server_text(from(f, 13))};
            case 0x0D:
                if (f.size() < NOTICE_MIN) return std::nullopt;
                // A 13-byte notice passes the length test, and its text is then an empty span, not
                // a read past the end.
                return NoticeIn{f[3], server_text(from(f, 13))};
            default: return std::nullopt;
        }
    }
    if (f[0] == 0xC2 && f.size() >= 4 && f[3] == 0x12) {
        if (f.size() < IN_VIEW_MIN) return std::nullopt;
        // Byte 53 counts the buff bytes that follow it. If a 56-byte frame claims 3, then 54 + 3 =
        // 57 exceeds 56, so the list counts as empty and gm stays false while the name is still
        // returned.
        const std::size_t n = f[53];
        const auto buffs = 54 + n <= f.size() ? f.subspan(54, n) : std::span<const std::uint8_t>{};
        const bool gm = std::find(buffs.begin(), buffs.end(), GM_BUFF) != buffs.end();
        return PlayerInView{server_text(name_at(f, 16)), gm};
    }
    return std::nullopt;
}

}  // namespace chat
