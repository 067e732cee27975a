// The NPC talk's raw-frame decoder; see npc/frames.hpp.
#include "npc/frames.hpp"

#include "engine/base/bytes.hpp"

namespace npc {

std::optional<NpcFrame> npc_frame(std::span<const std::uint8_t> f) {
    // The last field takes bytes 8 and 9, so the size test must come first and ask for 10: both
    // reads are dereferenced without a check.
    if (f.size() >= 10 && f[0] == 0xC1 && f[2] == 0x94)
        return RenaReport{f[3], *bytes::le<std::uint32_t>(f, 4), *bytes::le<std::uint16_t>(f, 8)};
    if (f.size() >= 4 && f[0] == 0xC3 && f[2] == 0xF9 && f[3] == 0x01)
        return SoldierDialog{bytes::le<std::uint16_t>(f, 4).value_or(0)};
    return std::nullopt;
}

}  // namespace npc
