// The small world's chaos machine: the goblin near the start opens it when talked to (window
// type 3, with a 3 % chaos tax). Items move between the bag and the machine's box; a mix
// request succeeds and fails in turn: a success leaves the box's first weapon one level up
// and the jewels gone, a failure empties the box. Each answer is the result code, then the
// box as it now is. Closing the talk puts what is left in the box back into the bag. Part of
// the small world (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

class Stock;

inline constexpr Dweller WORLD_GOBLIN{0x0107, 238, 131, 127, "Devaz Ododov"};
inline constexpr std::uint8_t WORLD_MIX_WINDOW = 3;  // the talk answer's window kind
inline constexpr std::uint8_t WORLD_CHAOS_TAX = 3;   // percent
inline constexpr std::uint8_t WORLD_BOX_PLACE = 3;   // the machine's box in item moves
// The zen of the sample's fixed-price mixes, before the tax: a weapon of +4 or more blessed
// with Jewels of Bless, and first wings with a Jewel of Chaos.
inline constexpr std::uint32_t WORLD_BLESS_MIX_ZEN = 100'000, WORLD_WINGS_MIX_ZEN = 500'000;

// The goblin coming into view (C2 13).
Bytes goblin_in_view();
// The mix result (C1 86) with the item it made, and the box list (C2 31 03).
Bytes mix_result(std::uint8_t code, std::optional<std::array<std::uint16_t, 4>> item);
Bytes box_frame(const std::map<std::uint8_t, std::array<std::uint16_t, 4>>& box);
// What a mix of `box` costs with the tax, as the machine's window announces it: the fixed-price
// mixes' zen, nothing for the others (the jewel fusion's price follows its rate).
std::uint32_t mix_price(const std::map<std::uint8_t, std::array<std::uint16_t, 4>>& box);

class ChaosPlay {
public:
    // The frames of the machine: the talk with the goblin, moves to and from the box, a mix
    // request and the talk's end; none for every other frame.
    // A mix takes its price (mix_price) first, and is refused with code 2 when the zen falls short.
    std::optional<Answer> answer(const Bytes& f, Stock& stock);
    std::size_t mixes() const { return mixes_; }

private:
    std::optional<Answer> move(const Bytes& f, Stock& stock);
    Answer mix(Stock& stock);
    Answer mixed();

    std::map<std::uint8_t, std::array<std::uint16_t, 4>> box_;  // cell -> (group, number, level, durability)
    bool open_ = false;
    std::size_t mixes_ = 0;
};

}  // namespace testserver
