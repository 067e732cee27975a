// The trade module's state and pure functions: a trade between two players (trade::Trade), the
// number prompt (trade::Prompt), a duel challenge (trade::Duel), the personal stores
// (trade::Store), the record of each trade's table (trade::Ledger), the decoder of the server's
// trade, store and duel frames (trade::parse) and the packets the module sends.
// Depends on the item model, the line's byte helpers and the engine's colours only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/color.hpp"
#include "items/item.hpp"

namespace inventory {
struct Inventory;
}

namespace trade {

using Bytes = std::vector<std::uint8_t>;
using engine::render::Color;

// [SECTION] Constants

inline constexpr std::uint16_t HERO_KEY = 512;          // the hero's own key in store frames
inline constexpr std::uint8_t STORE_FIRST = 204;        // the own store: inventory slots 204-235
inline constexpr std::uint8_t STORE_CELLS = 32;
inline constexpr std::uint8_t WIRE_SHIFT = 52;          // store slots travel as slot - 52
inline constexpr std::int8_t GRID_MINE = 1;             // the hero's offer
inline constexpr std::int8_t GRID_STORE = 4;            // the own store
inline constexpr std::int8_t GRID_THEIRS = -3;          // the partner's offer and a visited store (253)
inline constexpr float REQUEST_SECONDS = 20.5f;         // a trade request box waits this long
inline constexpr float LOCK_SECONDS = 6.0f;             // the accept lock after an offer changed
inline constexpr float LEDGER_WAIT = 5.0f;              // seconds the ledger waits for the inventory
inline constexpr std::size_t TITLE_BYTES = 26;          // the own store's title on the wire
inline constexpr Color RED = Color::linear8(255, 30, 0);
inline constexpr Color BLUE = Color::linear8(100, 150, 255);

// [SECTION] State

// Resource: one trade, from the request to the server's result. Reset means every field at
// its default.
struct Trade {
    std::string partner;
    std::optional<std::string> asker;  // whose request box is on screen
    float asked_at = 0;                // frame-clock seconds the box was queued
    std::uint32_t their_zen = 0, my_zen = 0, zen_asked = 0;
    float lock_until = 0;              // the hero's accept is locked until then
    std::uint16_t level = 0;           // the partner's
    bool active = false, requested = false, their_ok = false, my_ok = false;
    friend bool operator==(const Trade&, const Trade&) = default;
};

// What the number prompt asks for: the zen offer, or the price of an own-store slot.
struct Ask {
    struct Zen {
        friend bool operator==(const Zen&, const Zen&) = default;
    };
    struct Price {
        std::uint8_t slot = 0;  // inventory slot 204-235
        friend bool operator==(const Price&, const Price&) = default;
    };
    std::variant<Zen, Price> what;
    friend bool operator==(const Ask&, const Ask&) = default;
};
// "Zen", "Price(210)".
std::string text(const Ask& ask);

// Resource: the number prompt.
struct Prompt {
    bool focus_pending = false;  // the field takes the keyboard once the left button is up
    std::optional<Ask> ask;      // none: no prompt shown
    // 0 zen, 1 price, 2 no prompt.
    std::uint8_t kind() const { return !ask ? 2 : std::holds_alternative<Ask::Zen>(ask->what) ? 0 : 1; }
    friend bool operator==(const Prompt&, const Prompt&) = default;
};

// Resource: a duel challenge on screen and whether the hero's duel runs.
struct Duel {
    struct Challenger {
        std::uint16_t key = 0;
        std::string name;
        friend bool operator==(const Challenger&, const Challenger&) = default;
    };
    std::optional<Challenger> challenger;
    bool active = false;
    friend bool operator==(const Duel&, const Duel&) = default;
};

// The store being visited.
struct Seller {
    std::string name, title;
    std::map<std::uint8_t, std::uint32_t> prices;  // by inventory slot 204-235
    std::uint16_t key = 0;
    friend bool operator==(const Seller&, const Seller&) = default;
};

// A store slot with a price, held while the server or a question decides on it.
struct SlotPrice {
    bool on = false;
    std::uint8_t slot = 0;
    std::uint32_t price = 0;
    friend bool operator==(const SlotPrice&, const SlotPrice&) = default;
};

// Resource: the personal stores: the hero's own and the one being visited, and the titles
// over the heads of players in view.
struct Store {
    std::string title;                                 // the own store's, as last sent
    std::optional<Seller> seller;
    std::map<std::uint16_t, std::string> titles;       // by player key
    std::map<std::uint8_t, items::Item> stock;         // the own store by inventory slot
    std::map<std::uint8_t, std::uint32_t> prices;
    std::set<std::uint8_t> unpriced;                   // slots whose price is still to be asked
    SlotPrice pending_price, previous_price;
    bool pending_buy = false;
    std::uint8_t buy_slot = 0;                         // with pending_buy: the store slot 204-235
    bool is_open = false;
    bool show_titles = true;
    friend bool operator==(const Store&, const Store&) = default;
};

// [SECTION] Server frames

struct Heard {
    struct Request { std::string name; };
    struct Answer { std::uint8_t result = 0; std::string name; std::uint16_t level = 0; };
    struct TheirItem { std::uint8_t cell = 0; items::Item item; };
    struct TheirItemGone { std::uint8_t cell = 0; };
    struct MyZen { bool accepted = false; };
    struct TheirZen { std::uint32_t zen = 0; };
    struct TheirButton { std::uint8_t state = 0; };
    struct Done { std::uint8_t result = 0; };
    struct PriceAnswer { std::uint8_t result = 0, slot = 0; };
    struct StoreOpened { bool ok = false; };
    struct StoreClosed { std::uint16_t key = 0; };
    struct Titles { std::vector<std::pair<std::uint16_t, std::string>> records; };
    struct Ware { std::uint32_t price = 0; std::uint8_t slot = 0; items::Item item; };
    struct Stall { std::uint16_t key = 0; std::string name, title; std::vector<Ware> wares; bool update = false; };
    struct Bought { std::uint8_t result = 0, bag = 0; std::optional<items::Item> item; };
    struct Sold { std::uint8_t slot = 0; std::string buyer; };
    struct SellerLeft { std::uint16_t key = 0; };
    struct DuelAsked { std::uint16_t key = 0; std::string name; };
    struct DuelAnswer { std::uint8_t result = 0; std::string name; };
    struct DuelLeft { std::uint8_t result = 0; };
    struct DuelOver {};
    using Any = std::variant<Request, Answer, TheirItem, TheirItemGone, MyZen, TheirZen, TheirButton, Done, PriceAnswer,
                             StoreOpened, StoreClosed, Titles, Stall, Bought, Sold, SellerLeft, DuelAsked, DuelAnswer,
                             DuelLeft, DuelOver>;
    Any what;
};

// One whole deciphered frame, header byte first; none for a frame that is not a trade, store or
// duel frame of a known kind or is too short for it.
std::optional<Heard> parse(std::span<const std::uint8_t> frame);
// Whether an unread frame lies in the trade range (heads 36-3F, or AA with a sub-code up to 3).
bool trade_range(std::span<const std::uint8_t> frame);

// [SECTION] Packets sent

Bytes request_packet(std::uint16_t key);                  // C3 05 36
Bytes answer_packet(bool yes);                            // C1 04 37
Bytes zen_packet(std::uint32_t zen);                      // C1 08 3A 00
Bytes button_packet(bool on);                             // C1 04 3C
Bytes cancel_packet();                                    // C1 03 3D
Bytes price_packet(std::uint8_t slot, std::uint32_t price);  // C3 09 3F 01 (slot 204-235)
Bytes open_store_packet(std::string_view title);          // C3 1E 3F 02, the title in 26 bytes
Bytes close_store_packet();                               // C3 04 3F 03
// The head (4 bytes), the key big-endian and the name in 10 bytes: 16 bytes.
Bytes id_name(std::span<const std::uint8_t, 4> head, std::uint16_t key, std::string_view name);
Bytes browse_packet(std::uint16_t key, std::string_view name);  // C3 10 3F 05
Bytes leave_packet(std::uint16_t key, std::string_view name);   // C3 10 3F 07
Bytes buy_packet(std::uint16_t key, std::string_view name, std::uint8_t slot);  // C3 11 3F 06, slot 204-235
Bytes duel_packet(std::uint16_t key, std::string_view name);    // C3 10 AA 01
Bytes duel_answer_packet(bool accept, std::uint16_t key, std::string_view name);  // C3 11 AA 02, key low first
Bytes duel_stop_packet();                                 // C3 04 AA 03

// [SECTION] Texts and colours

// The partner's level band: from this level on, the band and its colour (8-bit linear).
struct BandRow {
    std::uint16_t from = 0, band = 0;
    std::uint8_t r = 0, g = 0, b = 0;
};
inline constexpr std::array<BandRow, 6> BANDS = {{
    {0, 10, 255, 0, 0},
    {50, 50, 255, 150, 0},
    {100, 100, 0, 201, 24},
    {200, 200, 210, 230, 255},
    {300, 300, 255, 153, 255},
    {400, 400, 255, 153, 153},
}};
static_assert(BANDS.size() == 6, "six level bands");
// The colour of a zen amount from this amount on.
struct ZenRow {
    std::uint32_t from = 0;
    std::uint8_t r = 0, g = 0, b = 0;
};
inline constexpr std::array<ZenRow, 4> ZEN_COLOURS = {{
    {0, 255, 220, 150},
    {100'000, 0, 201, 24},
    {1'000'000, 255, 150, 0},
    {10'000'000, 255, 0, 0},
}};
static_assert(ZEN_COLOURS.size() == 4, "four zen colours");
// The names of the server's trade results 0-4 (any other is "unknown").
inline constexpr std::array<std::string_view, 5> RESULT_NAMES = {"cancelled", "done", "a bag was full", "timed out",
                                                                 "an item can't be traded"};

// 1234567 gives "1,234,567".
std::string thousands(std::uint32_t n);
// The level band of a partner's level (10, 50, 100, 200, 300, 400) and its colour.
struct Band {
    std::uint16_t band = 0;
    Color colour;
};
Band band(std::uint16_t level);
// The colour of a zen amount.
Color zen_colour(std::uint32_t zen);
// The name of a trade result byte: "cancelled", "done", ...
std::string_view result_name(std::uint8_t result);
// Words of `text` in lines of at most `width` characters; longer words stand alone.
std::string wrap_say(std::string_view text, std::size_t width);
// The title split into two lines near its middle, or unchanged without a space.
std::string cut_title(std::string_view title);
// The item as the ledger's lines name it: its title with " +Skill", " +Option", " +Luck"
// (`items::display`), so a player's report and the log speak of the same item.
std::string item_log(const items::Item& item);
// ASCII digits of the text as a number; 0 when there are none or they do not fit.
std::uint32_t digits(std::string_view text);
// The whole seconds "accept again in N s" tells while the accept is locked: the time left
// rounded up, never below 1; a remainder the float frame clock leaves a hair above a whole
// second (3.0000002 for 3) counts as that second.
int accept_wait(float lock_until, float now);
// A name read from a frame, safe to print (control characters escaped).
std::string shown(std::string_view name);

// [SECTION] Ledger

struct Offered {
    std::uint8_t cell = 0;
    items::Item item;
    std::optional<std::uint8_t> origin;  // the bag slot it came from
    friend bool operator==(const Offered&, const Offered&) = default;
};
struct Ended {
    std::vector<items::Item> items;  // the inventory's items, then the offered ones
    std::vector<Offered> ours;
    std::string reason;
    float at = 0;
    std::optional<std::uint8_t> result;
    friend bool operator==(const Ended&, const Ended&) = default;
};
struct Settled {
    std::vector<std::pair<std::uint8_t, items::Item>> back;
    std::vector<items::Item> missing;
    friend bool operator==(const Settled&, const Settled&) = default;
};

// Equal in every field but durability.
bool same(const items::Item& a, const items::Item& b);

using Bag = std::map<std::uint8_t, items::Item>;

// Resource: what the hero put on the table in the last trade and how it ended.
struct Ledger {
    std::vector<std::uint8_t> unplaced;  // cells whose bag slot of origin is not known yet
    std::optional<Ended> ended;
    std::optional<Settled> settled;
    Bag bag;                             // the hero's items as last seen
    std::map<std::uint8_t, std::pair<items::Item, std::optional<std::uint8_t>>> ours;  // by cell
    bool open = false;

    std::string side() const;
    void cancel(std::string_view reason, const Bag& inventory, float now);
    Ended ending(std::optional<std::uint8_t> result, std::string_view reason, const Bag& inventory, float now) const;
    std::optional<std::uint8_t> origin(const items::Item& item, const Bag& inventory) const;
    void sync(const Bag& grid, const Bag& inventory);
    // A trade opened: a fresh record over the bag.
    void start(const Bag& inventory);
    // The server's result: the ending's result and time.
    void done(std::uint8_t result, const Bag& inventory, float now);
    // The server's inventory after the trade, when the ending's result is known.
    void settle(const std::vector<std::pair<std::uint8_t, items::Item>>& received);
    friend bool operator==(const Ledger&, const Ledger&) = default;
};

}  // namespace trade
