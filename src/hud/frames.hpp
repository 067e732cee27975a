// The raw server frames the HUD reads itself, beside hud::note_frame's shield rules: the hits
// its damage numbers show, and the other objects' life the target bar remembers (a hit on a
// monster by someone else, monsters coming into view). Pure: bytes in, a record out.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace hud {

// One hit frame as the damage numbers read it.
struct HitFrame {
    std::uint8_t flags = 0;
    std::uint16_t target = 0;  // 15 bits
    std::uint8_t life = 255;
    std::uint32_t damage = 0, sd = 0;
    std::uint8_t kind() const { return flags & 0x0F; }
    // A C1 11 frame of at least 16 bytes.
    static std::optional<HitFrame> read(std::span<const std::uint8_t> frame);
};

// C1 1E: a monster's life after a hit by someone else; 255 means it is no longer known.
struct OtherHit {
    std::uint16_t id = 0;  // 15 bits
    std::uint8_t life = 0;
    friend bool operator==(const OtherHit&, const OtherHit&) = default;
};
std::optional<OtherHit> other_hit(std::span<const std::uint8_t> frame);

// C2 13 and C2 1F: the monsters a viewport frame lists, as far as its records reach; a fresh
// one is newly made.
struct Seen {
    std::uint16_t id = 0;  // 15 bits
    bool fresh = false;
    friend bool operator==(const Seen&, const Seen&) = default;
};
std::vector<Seen> creatures_seen(std::span<const std::uint8_t> frame);

}  // namespace hud
