// The small world's trader: the standing player (WORLD_PLAYER_ID) trades with the hero. He asks
// for a trade a while after entering when told to (or a --script frame asks for him), takes the
// hero's own request, and once the hero accepts he puts his item and zen on the table and
// accepts. The hero's items go onto the table and back, his zen offer is confirmed against his
// zen, and when both accept the goods change hands and the new inventory and zen are sent.
// With `cancels` he cancels instead of finishing once the hero accepts, and the hero's items
// come back. With `again` he asks anew that long after his last request whenever no trade is
// open, and with `every_other` he cancels every second trade (his or the hero's) and finishes
// the others. Part of the small world (world.hpp).
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

class Stock;

// What the trader offers: a Jewel of Soul and some zen; his level.
inline constexpr std::array<std::uint16_t, 4> TRADER_ITEM = {14, 14, 0, 1};
inline constexpr std::uint32_t TRADER_ZEN = 50000;
inline constexpr std::uint16_t TRADER_LEVEL = 150;

class TradePlay {
public:
    TradePlay(std::chrono::milliseconds ask_after, bool cancels, std::chrono::milliseconds again = {},
              bool every_other = false)
        : ask_after_(ask_after), again_(again), cancels_(cancels), every_other_(every_other) {}

    void enter();
    // What the trader says to one of the client's frames; none when it is not the trade's.
    std::optional<Answer> answer(const Bytes& frame, Stock& stock);
    void tick(std::chrono::milliseconds t, std::vector<Bytes>& out);

private:
    Answer open();
    Answer finish(Stock& stock, bool done);
    Bytes changed() const;

    bool cancelling() const { return cancels_ || (every_other_ && trades_ % 2 == 1); }

    std::chrono::milliseconds ask_after_, again_;
    std::optional<std::chrono::milliseconds> asked_at_;  // his last request
    bool cancels_ = false, every_other_ = false;
    unsigned trades_ = 0;  // trades ended, finished or cancelled
    bool asked_ = false, trading_ = false, their_ok_ = false;
    std::uint32_t hero_zen_ = 0;
    std::map<std::uint8_t, std::pair<std::uint8_t, std::array<std::uint16_t, 4>>> table_;  // cell -> (bag slot, item)
};

// Olwen's personal store (the standing player of model_looks_world.hpp): her sign comes with
// her into view, a visit (C3 3F 05) lists her wares, and a purchase (C3 3F 06) puts the ware
// into the first bag slot with room and takes it off her list; the wares come back on entering.
class StallPlay {
public:
    // Her sign (C2 3F 00).
    Bytes title() const;
    // What she says to one of the client's frames; none when it is not about her store.
    std::optional<Answer> answer(const Bytes& frame, Stock& stock);
    void enter();

private:
    Bytes wares(bool update) const;

    struct Ware {
        std::array<std::uint16_t, 4> item;  // group, number, level, durability
        std::uint32_t price;
    };
    std::map<std::uint8_t, Ware> wares_;  // by store slot 204-235
};

// Trade frames as the server sends them: the request (C3 36) from the trader.
Bytes trade_request_frame();

}  // namespace testserver
