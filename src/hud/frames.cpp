// The HUD's own raw-frame decoders; see hud/frames.hpp.
#include "hud/frames.hpp"

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "net/ids.hpp"

namespace hud {

// The 16-byte minimum covers the last field, sd at bytes 12 to 15, so both four-byte reads lie
// inside the frame.
std::optional<HitFrame> HitFrame::read(std::span<const std::uint8_t> f) {
    if (f.size() < 16 || f[0] != 0xC1 || f[2] != 0x11) return std::nullopt;
    HitFrame h;
    h.flags = f[3];
    h.target = net::id_le(f, 4);
    h.life = f[6];
    h.damage = bytes::le<std::uint32_t>(f, 8).value_or(0);
    h.sd = bytes::le<std::uint32_t>(f, 12).value_or(0);
    return h;
}

std::optional<OtherHit> other_hit(std::span<const std::uint8_t> f) {
    if (f.size() < 7 || f[0] != 0xC1 || f[2] != 0x1E) return std::nullopt;
    return OtherHit{net::id_le(f, 4), f[6]};
}

// The listing's code stands after the two length bytes of a C2 frame.
std::vector<Seen> creatures_seen(std::span<const std::uint8_t> f) {
    std::vector<Seen> out;
    if (f.size() < 5 || f[0] != 0xC2 || (f[3] != 0x13 && f[3] != 0x1F)) return out;
    const std::size_t count = f[3] == 0x13 ? f[4] : std::min<std::size_t>(f[4], 1);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = 5 + 10 * i;
        // Only a record's two id bytes must be present: the second record starts at byte 15, so it
        // is listed once the frame has 17 bytes. A frame that ends early keeps the records read so
        // far.
        if (at + 2 > f.size()) break;
        // The top bit of the first id byte is the fresh mark.
        out.push_back({net::id_be(f, at), (f[at] & 0x80) != 0});
    }
    return out;
}

}  // namespace hud
