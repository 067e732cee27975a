// The pet frames: a pet's level, experience and life (C1 A9), the raven's mode and target
// (C1 A7) and its strikes (C1 A8), read into the pets; see pet/pet.hpp.
#include "engine/log/log.hpp"
#include "pet/pet.hpp"

namespace pet {

namespace {

// Checks a raw frame's first byte and code, then either stores its fields in Pets and returns
// nothing, or returns a strike and leaves Pets untouched. Each case tests the length before
// reading its fields, because be16 does no bounds check of its own. be16 takes the high byte
// first, while the experience is sent low byte first.
std::uint16_t be16(std::span<const std::uint8_t> f, std::size_t at) { return std::uint16_t(f[at] << 8 | f[at + 1]); }

}  // namespace

std::optional<RavenAttack> read(Pets& pets, std::span<const std::uint8_t> f) {
    if (f.size() < 4 || f[0] != 0xC1) return std::nullopt;
    switch (f[2]) {
        case 0xA9: {
            if (f.size() <= 12 || f[3] > 1) return std::nullopt;
            const Triple at{f[3], f[4], f[5]};
            // Low byte first: 10 27 00 00 (hex) gives 10000 experience. Byte 7 is skipped.
            const Info info{std::uint32_t(f[8]) | std::uint32_t(f[9]) << 8 | std::uint32_t(f[10]) << 16 |
                                std::uint32_t(f[11]) << 24,
                            f[6], f[12]};
            const std::size_t index = at.type == 1 ? 0 : 1;
            const bool worn_slot = at.inventory == 0 || at.inventory == 254 || at.inventory == 255;
            // Only the matching worn position updates the pet's own entry. Anything else goes to
            // the single `other`, replacing the one before.
            if (worn_slot && at.position == (index == 0 ? 8 : 1)) pets.pets[index] = info;
            else pets.other = Other{at, info};
            engine::log::debug("pet: ({}, {}, {}) level {} exp {} life {}", at.type, at.inventory, at.position, info.level, info.exp, info.life);
            return std::nullopt;
        }
        case 0xA7:
            if (f.size() < 7 || f[3] != 0) return std::nullopt;
            pets.raven_mode = f[4];
            pets.raven_target = be16(f, 5);
            engine::log::debug("pet: raven mode {} target {}", pets.raven_mode, pets.raven_target);
            return std::nullopt;
        case 0xA8: {
            if (f.size() < 9 || f[3] != 0) return std::nullopt;
            // The top bit of both ids is masked off, so 0x8005 becomes 5.
            const RavenAttack a{std::uint16_t(be16(f, 5) & 0x7FFF), std::uint16_t(be16(f, 7) & 0x7FFF), f[4] == 1};
            engine::log::debug("pet: raven of {} strikes {} ({})", a.owner, a.target, a.area ? "range" : "single");
            return a;
        }
        default: return std::nullopt;
    }
}

}  // namespace pet
