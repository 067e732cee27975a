// What the small world's monsters leave when they die: an item and a heap of zen on the tiles
// beside the corpse, marked as just dropped; and the answers to the hero's pick-up requests
// (the item into the bag, the zen onto the hero's). Part of the small world (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

class Stock;

// What dweller i leaves: an item kind (group, number) and an amount of zen.
struct Loot {
    std::uint8_t group = 0;
    std::uint16_t number = 0;
    std::uint32_t zen = 0;
};
inline constexpr std::array<Loot, 2> WORLD_LOOT = {{
    {14, 13, 1500},  // Jewel of Bless
    {14, 3, 240},    // Large Healing Potion
}};
// The item lies one tile east of the corpse, the zen one tile south.
inline constexpr std::uint16_t WORLD_FIRST_DROP = 0x0600;
// A Jewel of Bless laid where the hero stands plus this offset (WorldOptions::low_drop_after):
// the camera shows that tile at the foot of the view, under the main bar.
inline constexpr std::uint16_t WORLD_LOW_DROP = 0x0380;
inline constexpr int WORLD_LOW_DROP_DX = 4, WORLD_LOW_DROP_DY = -4;

class Ground {
public:
    void reset() { lying_.clear(); }
    // Puts item `loot` (its wire bytes `item`, which may carry options) on tile (x, y) as drop
    // `id`, lying still: one C2 20 frame.
    void lay(std::uint16_t id, const Loot& loot, std::uint8_t x, std::uint8_t y, const Bytes& item, std::vector<Bytes>& out);
    // The drops of dweller `index` dying on tile (x, y): a C2 20 item and a C1 2F zen frame.
    void died(std::size_t index, std::uint8_t x, std::uint8_t y, Answer& out);
    // C3 05 22 (the drop's id big-endian): the item into the first bag slot with room or the
    // zen onto the hero's, then the drop leaves the view; an unknown id or a full bag is refused.
    Answer pick_up(const Bytes& f, Stock& stock);

private:
    struct Lying {
        Loot loot;
        bool money = false;
    };
    std::map<std::uint16_t, Lying> lying_;
    std::uint16_t next_ = 0;
};

}  // namespace testserver
