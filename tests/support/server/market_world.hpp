// The small world's grand market: the clerk near the start opens it when talked to. He answers
// the market's requests as a game server would: the kinds on sale, pages of listings (200 a
// page, hundreds of Jewels of Bless, a level filter), listing bag items singly or as a lot,
// buying (Kessa Gold out of the wallet, the item held for collecting), withdrawing, collecting
// into the bag, the zen of old sales, and the hero's listings and sales; after a purchase, a
// listing, a collection and the zen it sends the rules again, so that the wallet, the slots
// used and today's listings stay current. A request whose
// sub-code is `mute` goes unanswered; with `stray` every page comes after a stray page of
// another kind, which the client must drop. Part of the small world (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "support/server/market_options.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

class Stock;

inline constexpr Dweller WORLD_CLERK{0x0108, 708, 133, 129, "Market Clerk"};

// What lies on sale when the market opens: a kind, how many listings of it, their level and
// the price of the first (each next one a little dearer).
struct Offer {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint16_t listings = 0;
    std::uint8_t level = 0;
    std::uint8_t durability = 0;
    std::uint32_t price = 0;
};
inline constexpr std::array<Offer, 4> WORLD_OFFERS = {{
    {14, 13, 450, 0, 1, 30},  // Jewel of Bless: three pages
    {14, 3, 12, 0, 20, 5},    // Large Healing Potions, stacks of 20
    {0, 5, 3, 7, 40, 120},    // Blade +7
    {0, 5, 2, 9, 40, 300},    // Blade +9: the level filter's other level
}};
inline constexpr std::uint32_t WORLD_GOLD = 1000;        // Kessa Gold in the wallet
inline constexpr std::uint32_t WORLD_MARKET_ZEN = 5000;  // zen of an old sale waiting
inline constexpr std::uint16_t WORLD_PAGE_ROWS = 200;
inline constexpr std::uint32_t WORLD_FIRST_LISTING = 1000;  // ids count up from here

// The clerk coming into view (C2 13).
Bytes clerk_in_view();
// The listing fee of a period of `days` (1, 3 or 7 days), as the rules frame announces it.
std::uint32_t listing_fee(std::uint8_t days);

class MarketPlay {
public:
    explicit MarketPlay(MarketOptions options = {});
    // The talk with the clerk and the market's requests (C1 7C); none for every other frame.
    std::optional<Answer> answer(const Bytes& f, Stock& stock);
    std::uint32_t gold() const { return gold_; }

    // A listing on the market: its id, the item (group, index, level, durability), the price,
    // the seconds left and, for the hero's own, its role (0 on sale, 1 unsold, 2 bought).
    struct Listing {
        std::uint32_t id = 0;
        std::array<std::uint16_t, 4> item{};
        std::uint32_t price = 0;
        std::uint32_t ends = 0;
        std::optional<std::uint8_t> role;
        std::uint16_t count = 1;  // items in a lot
    };

private:
    Bytes rules() const;
    Bytes kinds() const;
    Bytes page(std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint16_t page) const;
    Bytes mine() const;
    Bytes sold() const;
    Answer list(const Bytes& f, Stock& stock);
    Answer buy(const Bytes& f);
    Answer withdraw(const Bytes& f);
    Answer collect(const Bytes& f, Stock& stock);
    Answer zen(Stock& stock);
    Answer request(const Bytes& f, Stock& stock);

    MarketOptions options_;
    std::vector<Listing> listings_;  // on sale, the hero's own among them
    std::vector<Listing> held_;      // the hero's, ended or bought, waiting to be collected
    std::uint32_t gold_ = WORLD_GOLD;
    std::uint32_t zen_waiting_ = WORLD_MARKET_ZEN;
    std::uint32_t next_id_ = WORLD_FIRST_LISTING;
    std::uint8_t listed_today_ = 0;
    bool open_ = false;
};

}  // namespace testserver
