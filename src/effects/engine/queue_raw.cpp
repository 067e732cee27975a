// The skill reports the cast queue reads raw (queue.hpp), apart from the system that queues
// them. Pure, so it can be checked on any bytes.
#include <optional>
#include <span>

#include "effects/engine/queue.hpp"
#include "net/ids.hpp"

namespace effects {

using Bytes = std::span<const std::uint8_t>;

std::optional<SkillEcho> skill_echo(Bytes f) {
    if (f.size() < 9 || f[0] != 0xC3 || f[2] != 0x19) return std::nullopt;
    const auto target = std::uint16_t(f[7] << 8 | f[8]);
    if (target & 0x8000) return std::nullopt;
    return SkillEcho{std::uint16_t(f[3] << 8 | f[4]), net::id_be(f, 5), target};
}

}  // namespace effects
