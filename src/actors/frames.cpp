// The actors' own raw-frame decoders; see actors/frames.hpp.
#include "actors/frames.hpp"

#include "engine/log/log.hpp"
#include "net/ids.hpp"

namespace actors {

namespace {

// The length test comes first, so bytes 0 and 2 are read only once `min`, at least 4 from the
// callers here, is known to fit. Byte 1 is not compared.
bool c1(std::span<const std::uint8_t> f, std::uint8_t code, std::size_t min) {
    return f.size() >= min && f[0] == 0xC1 && f[2] == code;
}

std::uint16_t id_be(std::span<const std::uint8_t> f, std::size_t at) {
    return net::id_be(f, at);
}

}  // namespace

bool map_move(std::span<const std::uint8_t> f) {
    return f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F && f[4] == 1;
}

std::vector<std::uint16_t> fresh_ids(std::span<const std::uint8_t> f) {
    std::vector<std::uint16_t> out;
    if (f.size() < 4 || f[0] != 0xC2) return out;
    if (f[3] == 0x12) {
        if (f.size() < 28) return out;
        const std::uint16_t id = net::id_le(f, 4);
        engine::log::debug("actors: C2 12 {} appearance byte 1 = {:#04x} (not read)", id, f[27]);
        if (f[5] & 0x80) {
            engine::log::info("actors: player {} just made, fades in", id);
            out.push_back(id);
        }
        return out;
    }
    if ((f[3] != 0x13 && f[3] != 0x1F) || f.size() < 7) return out;
    // Code 0x13 carries a record count in byte 4, while for 0x1F at most one record is looked at,
    // however large that byte is.
    const std::size_t count = f[3] == 0x13 ? f[4] : (f[4] != 0 ? 1 : 0);
    // Records are 10 bytes long from byte 5, and the bound keeps both id bytes inside the frame
    // whatever the count claims: with a count of 3 in 20 bytes, records 0 and 1 are read and
    // record 2, which would need byte 16 + 10, is not.
    for (std::size_t i = 0; i < count && 6 + 10 * i < f.size(); ++i)
        if (f[5 + 10 * i] & 0x80) out.push_back(id_be(f, 5 + 10 * i));
    return out;
}

std::optional<ActionFrame> action_frame(std::span<const std::uint8_t> f) {
    if (!c1(f, 0x18, 7)) return std::nullopt;
    ActionFrame a{id_be(f, 3), f[5], f[6], std::nullopt};
    // The target is optional on the wire too: a frame of 7 or 8 bytes is still an action, just
    // without one.
    if (f.size() >= 9)
        if (const std::uint16_t t = id_be(f, 7); t != 0) a.target = t;
    return a;
}

std::optional<std::uint8_t> event_pose_frame(std::span<const std::uint8_t> f) {
    if (!c1(f, 0x9B, 4)) return std::nullopt;
    return f[3];
}

}  // namespace actors
