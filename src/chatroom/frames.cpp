// The chat-room link's frames: a line said, and the room server's frames read whole from the
// stream and decoded. Pure: no thread, no socket of its own.
#include <algorithm>
#include <array>

#include "chatroom/link.hpp"
#include "engine/base/text.hpp"
#include "net/parse.hpp"
#include "net/socket.hpp"
#include "vorn/scramble.hpp"

namespace chatroom {

namespace {

// The text length and the frame length each travel in one byte, and the second is the first plus
// 5, so 250 is the longest body that fits: 250 + 5 = 255.
constexpr std::size_t LINE_CHARS = 149, LINE_BYTES = 250;
constexpr std::size_t NAME = 10;

// Reads the index byte and the ten name bytes after it unchecked; callers first make sure that
// index_at + 11 is within the frame.
Heard::Member member_at(std::span<const std::uint8_t> f, std::size_t index_at) {
    return {f[index_at], net::cstr(f.subspan(index_at + 1, NAME))};
}

Heard members(std::span<const std::uint8_t> f) {
    Heard::Members m;
    const std::size_t count = f[6];
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 8 + 11 * i;
        // The count is the sender's word, so each 11-byte entry is checked against the real size:
        // two members need 8 + 22 = 30 bytes, and a 29-byte frame yields just the first.
        if (at + 1 + NAME > f.size()) break;
        m.list.push_back(member_at(f, at));
    }
    return m;
}

}  // namespace

Bytes line_frame(std::string_view text) {
    std::string_view cut = text::cut_chars(text, LINE_CHARS);
    cut = text::cut_bytes(cut, LINE_BYTES);
    const auto n = std::uint8_t(cut.size());
    Bytes f{0xC1, std::uint8_t(n + 5), 0x04, 0x00, n};
    Bytes body(cut.begin(), cut.end());
    vorn::xor3_in_place(body);
    f.insert(f.end(), body.begin(), body.end());
    return f;
}

std::optional<Heard> decode(std::span<const std::uint8_t> f) {
    // 15 bytes cover the four before the member, its index and its ten-byte name, which is what
    // member_at needs at offset 4.
    if (f.size() >= 15 && f[0] == 0xC1 && f[2] == 0x01 && f[3] <= 1) {
        const Heard::Member who = member_at(f, 4);
        if (f[3] == 0) return Heard::Joined{who};
        return Heard::Left{who};
    }
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x04) {
        const std::size_t n = f[4];
        // A text said to run past the frame is refused whole; bytes left over after it are
        // ignored.
        if (n + 5 > f.size()) return std::nullopt;
        Bytes text(f.begin() + 5, f.begin() + 5 + std::ptrdiff_t(n));
        vorn::xor3_in_place(text);
        return Heard::Said{f[3], net::cstr(text)};
    }
    if (f.size() >= 7 && f[0] == 0xC2 && f[3] == 0x02) return members(f);
    return std::nullopt;
}

std::expected<Bytes, std::string> read(net::Stream& in) {
    std::array<std::uint8_t, 3> head{};
    const auto fail = [](const net::IoError& e) { return std::unexpected(e.eof ? std::string("closed by the server") : e.text); };
    if (auto r = in.read_exact(std::span(head).first(2)); !r) return fail(r.error());
    std::size_t header = 2, length = head[1];
    if (head[0] == 0xC2 || head[0] == 0xC4) {
        if (auto r = in.read_exact(std::span(head).subspan(2, 1)); !r) return fail(r.error());
        header = 3;
        length = std::size_t(head[1]) << 8 | head[2];
    }
    // The length on the wire counts the header too: C2 01 2C means 300 bytes, of which 297 are
    // still to be read. A length below the header's own size gives a frame of the header alone, so
    // the subtraction behind the next read cannot go below zero.
    Bytes f(std::max(header, length));
    std::copy_n(head.begin(), header, f.begin());
    if (f.size() > header)
        if (auto r = in.read_exact(std::span(f).subspan(header)); !r) return fail(r.error());
    return f;
}

}  // namespace chatroom
