// The grand market's state and vocabulary: the resource market::Market that holds everything
// the market window shows and every request under way, its value types (rows, lines,
// requests, rules, the lot key), the category chips, the web answers' channel (market::Fetch)
// and the pure rules that sort kinds into categories, group interchangeable items into lots,
// and filter, sort and group rows into the window's lines. Texts of the market are fixed
// English texts. Systems are declared in market/systems.hpp.
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"
#include "engine/sync/channel.hpp"
#include "items/item.hpp"
#include "web/mailbox.hpp"

namespace inventory {
struct Inventory;
}
namespace ui {
struct Fields;
}

namespace market {

// [SECTION] Names

inline constexpr std::string_view WINDOW = "market";        // window id, field window, picture owner
inline constexpr std::string_view SLOT_PICTURE = "market_slot";  // the sell slot's picture owner
inline constexpr std::string_view FAVOURITES = "market-favourites.txt";
inline constexpr std::string_view TITLE = "Grand Market";

// Message box askers.
inline constexpr std::string_view ASK_BUY = "market_buy";
inline constexpr std::string_view ASK_BUY_QTY = "market_buy_qty";
inline constexpr std::string_view ASK_LIST = "market_list";
inline constexpr std::string_view ASK_STALL = "market_stall";

using Kind = std::pair<std::uint8_t, std::uint16_t>;  // (group, index)

// [SECTION] Value types

// Makes items interchangeable: two items with the same key are sold and bought as the same
// thing. `count` is the stack size of stackables, 0 for the rest. Orders as the tuple.
struct LotKey {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
    std::uint8_t count = 0;
    friend constexpr auto operator<=>(const LotKey&, const LotKey&) = default;
};

enum class Tab : std::uint8_t { Buy = 0, Sell = 1, Mine = 2 };
std::string_view name(Tab t);  // "Buy", "Sell", "Mine"

// One listing-like row: a kind row (only group and index of the item set, `price` the lowest
// on sale, `count` the listings), a listing of the game server, or a personal-store row of
// the web front (`stall`, with a seller and a currency).
struct Row {
    std::string seller;
    items::Item item;
    std::uint32_t id = 0;     // listing id; 0 for kind and stall rows
    std::uint32_t price = 0;  // of one
    std::uint32_t ends = 0;   // seconds left; 0 when not known
    std::uint16_t count = 0;  // kind rows: listings on sale, at least 1
    bool stall = false;
    std::uint8_t currency = 0;  // stall rows: 0 Kessa Gold, 1 zen, 2 Jewel of Bless, 3 "Contact me"
    friend bool operator==(const Row&, const Row&) = default;
};

// One of the hero's listings or purchases.
struct MineRow {
    std::uint32_t id = 0;
    std::uint32_t price = 0;
    std::uint32_t ends = 0;
    std::uint16_t left = 1, of = 1;  // still on sale, listed; at least 1 each
    items::Item item;
    std::uint8_t role = 0;  // 0 on sale, 1 unsold, 2 bought by the hero, 3 being bought, else held by staff
    bool zen = false;       // price in zen, else Kessa Gold
    friend bool operator==(const MineRow&, const MineRow&) = default;
};

// One of the hero's sales.
struct SoldRow {
    std::uint32_t id = 0;
    std::uint32_t gross = 0, fee = 0, net = 0;
    std::uint32_t age = 0;  // seconds since the sale
    items::Item item;
    bool zen = false;
    friend bool operator==(const SoldRow&, const SoldRow&) = default;
};

// One line of the list the window shows.
struct LineKinds {
    struct Kind { Row row; friend bool operator==(const Kind&, const Kind&) = default; };
    struct Listing { Row row; friend bool operator==(const Listing&, const Listing&) = default; };
    // A price step: `count` listings at `price`, the soonest ending in `ends`; `picked` marks
    // the steps a purchase of the wanted quantity takes.
    struct Rung {
        bool picked = false;
        std::uint16_t count = 0;
        std::uint32_t price = 0;
        std::uint32_t ends = 0;
        items::Item item;
        friend bool operator==(const Rung&, const Rung&) = default;
    };
    struct Mine { MineRow row; friend bool operator==(const Mine&, const Mine&) = default; };
    struct Sold { SoldRow row; friend bool operator==(const Sold&, const Sold&) = default; };
};
struct Line : LineKinds, std::variant<LineKinds::Kind, LineKinds::Listing, LineKinds::Rung, LineKinds::Mine, LineKinds::Sold> {
    using variant::variant;
    // The item the line shows, none for none.
    const items::Item* item() const;
};

// One request to the game server, sent one at a time.
struct ReqKinds {
    struct List { std::uint8_t slot = 0; std::uint32_t price = 0; friend bool operator==(const List&, const List&) = default; };
    struct Lot { std::vector<std::uint8_t> slots; std::uint32_t price = 0; friend bool operator==(const Lot&, const Lot&) = default; };
    struct Buy { std::uint32_t id = 0; std::uint32_t price = 0; friend bool operator==(const Buy&, const Buy&) = default; };
    struct Collect { std::uint32_t id = 0; friend bool operator==(const Collect&, const Collect&) = default; };
    struct Zen { friend bool operator==(Zen, Zen) = default; };
    // Takes back a listing still on sale (only ever a single request).
    struct Withdraw { std::uint32_t id = 0; friend bool operator==(const Withdraw&, const Withdraw&) = default; };
};
struct Req : ReqKinds, std::variant<ReqKinds::List, ReqKinds::Lot, ReqKinds::Buy, ReqKinds::Collect, ReqKinds::Zen, ReqKinds::Withdraw> {
    using variant::variant;
};
// "List(12, 250)", "Lot([12, 13], 250)", "Buy(1000, 5)", "Collect(7)", "Zen", "Withdraw(7)".
std::string debug(const Req& r);

// The account's market state and the market's rules (sub-code 00; zen and gold on their way
// also from 02).
struct Rules {
    std::uint32_t zen_waiting = 0;
    std::uint32_t gold_coming = 0;
    std::uint32_t gold = 0;
    std::array<std::uint32_t, 3> fees{};  // listing fee in zen for 1, 3 and 7 days
    std::uint32_t min_cut = 0;
    std::uint32_t min_price = 0;
    std::uint32_t max_price = 0;
    std::uint32_t may_spend = 0;
    std::uint8_t slots_used = 0, slots = 0;
    std::uint8_t listed_today = 0, daily_limit = 0;
    std::uint8_t cut = 0;  // percent
    std::uint8_t hold_days = 0;
    bool frozen = false;
    friend bool operator==(const Rules&, const Rules&) = default;
};

// A multi-request action under way: "Listed", "Bought" or "Collected" `total` things.
struct Batch {
    std::string verb, noun;
    std::uint32_t total = 0, done = 0;
    friend bool operator==(const Batch&, const Batch&) = default;
};

// The price history of one kind (web front).
struct History {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::optional<std::uint32_t> median;  // of the last 7 days; none: no sales this week
    std::uint32_t sold = 0;               // in the last 7 days
    std::vector<std::uint32_t> days;      // daily medians, oldest first, at most 7
    friend bool operator==(const History&, const History&) = default;
};

// The listings the price check received for the sell item's kind and level.
struct PriceRows {
    std::uint16_t total = 0;  // the server's count at that level
    std::vector<Row> rows;
    friend bool operator==(const PriceRows&, const PriceRows&) = default;
};

// The kind and level the price check last asked about.
struct Checked {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
    friend constexpr bool operator==(const Checked&, const Checked&) = default;
};

// [SECTION] Buttons

// Component of every clickable node of the market window: what a press does.
struct BtnKinds {
    struct Tab { market::Tab tab = market::Tab::Buy; friend bool operator==(Tab, Tab) = default; };
    struct Category { std::size_t chip = 0; friend bool operator==(Category, Category) = default; };
    struct Cats { friend bool operator==(Cats, Cats) = default; };
    struct Lift { friend bool operator==(Lift, Lift) = default; };
    struct Qty { std::int8_t step = 0; friend bool operator==(Qty, Qty) = default; };
    struct SellQty { std::int8_t step = 0; friend bool operator==(SellQty, SellQty) = default; };
    struct Order { std::uint8_t order = 0; friend bool operator==(Order, Order) = default; };
    struct Sort { std::uint8_t column = 0; friend bool operator==(Sort, Sort) = default; };
    struct Usable { friend bool operator==(Usable, Usable) = default; };
    struct Line { std::size_t line = 0; friend bool operator==(Line, Line) = default; };
    struct Back { friend bool operator==(Back, Back) = default; };
    struct Fav { friend bool operator==(Fav, Fav) = default; };
    struct QtyMax { friend bool operator==(QtyMax, QtyMax) = default; };
    struct BuyQty { friend bool operator==(BuyQty, BuyQty) = default; };
    struct Buy { friend bool operator==(Buy, Buy) = default; };
    struct Days { std::uint8_t days = 0; friend bool operator==(Days, Days) = default; };
    struct SellMax { friend bool operator==(SellMax, SellMax) = default; };
    struct List { friend bool operator==(List, List) = default; };
    struct Showcase { friend bool operator==(Showcase, Showcase) = default; };
    struct Clear { friend bool operator==(Clear, Clear) = default; };
    struct Withdraw { std::size_t mine = 0; friend bool operator==(Withdraw, Withdraw) = default; };
    struct Collect { std::size_t mine = 0; friend bool operator==(Collect, Collect) = default; };
    struct CollectAll { friend bool operator==(CollectAll, CollectAll) = default; };
    struct Close { friend bool operator==(Close, Close) = default; };
    struct Web { friend bool operator==(Web, Web) = default; };
    struct WebMarket { friend bool operator==(WebMarket, WebMarket) = default; };
};
struct Btn : BtnKinds,
             std::variant<BtnKinds::Tab, BtnKinds::Category, BtnKinds::Cats, BtnKinds::Lift, BtnKinds::Qty, BtnKinds::SellQty,
                          BtnKinds::Order, BtnKinds::Sort, BtnKinds::Usable, BtnKinds::Line, BtnKinds::Back, BtnKinds::Fav,
                          BtnKinds::QtyMax, BtnKinds::BuyQty, BtnKinds::Buy, BtnKinds::Days, BtnKinds::SellMax, BtnKinds::List,
                          BtnKinds::Showcase, BtnKinds::Clear, BtnKinds::Withdraw, BtnKinds::Collect, BtnKinds::CollectAll,
                          BtnKinds::Close, BtnKinds::Web, BtnKinds::WebMarket> {
    using variant::variant;
    friend bool operator==(const Btn& a, const Btn& b) { return static_cast<const variant&>(a) == static_cast<const variant&>(b); }
};
static_assert(std::variant_size_v<Btn::variant> == 26, "26 kinds of market button");

// [SECTION] The state

// Seconds a sent request may wait for its result before the queue goes on without it.
inline constexpr float ANSWER_TIMEOUT = 20;
// Seconds between refreshes of the web front's store lists while the market is open.
inline constexpr float REFETCH = 60;
// Listings held per list: a new page is asked only while this many or fewer are held.
inline constexpr std::size_t PAGE_WHILE = 599;
// Single requests waiting for the line at most (withdraws, collects, a confirmed buy).
inline constexpr std::size_t SINGLES_MAX = 16;

// Resource: everything the market window shows and every request under way. Every field is
// empty, none, false or zero at start; the server's opening frame rebuilds it (`dev_steps`
// kept) and the window's closing empties it again (`dev_steps` kept).
struct Market {
    std::optional<std::uint32_t> class_;       // the hero's class index for "Usable"; none for an unknown class
    std::vector<Row> kinds;                    // kind rows on sale
    std::vector<Kind> favourites;              // in the order they were added
    std::vector<Row> listings;                 // of `kind`, all pages so far (about 600 at most)
    std::string search;                        // the search field, trimmed and lower-cased
    std::vector<Row> stall_rows;               // other players' personal-store rows (web front)
    std::vector<std::pair<std::uint8_t, std::uint32_t>> my_gold;  // the hero's store items in the bag priced in Kessa Gold
    std::uint32_t other_priced = 0;            // the hero's store items in the bag priced otherwise
    std::deque<Req> queue;                     // batch requests still to send, oldest first
    std::deque<Req> singles;                   // single requests still to send (outside any batch)
    std::vector<MineRow> mine;
    std::vector<SoldRow> sold;
    std::vector<std::string> dev_steps;        // developer steps still to run, last step first
    std::optional<Batch> batch;
    std::optional<std::string> status;         // the status line
    bool status_ok = false;                    // it reports a success
    std::optional<PriceRows> price_rows;       // the price check's listings; none while asked
    std::optional<History> hist;
    std::optional<std::uint32_t> picked;       // listing id picked on the Buy tab
    std::optional<std::uint32_t> lowest;       // lowest price of the price check, for the price field
    std::optional<LotKey> variant;             // the ladder chosen on the Buy tab
    std::optional<LotKey> sell_key;            // lot key of the sell-slot item
    std::optional<Checked> checked;            // kind and level last price-checked; none: no item
    Rules rules;
    std::size_t category = 0;                  // selected chip, 0 to 16
    std::size_t kinds_scroll = 0;              // `scroll` of the kind list, kept while a kind is open
    std::size_t scroll = 0;                    // first shown line
    float stall_timer = 0;                     // seconds until the web front's store lists are fetched again
    float busy_for = 0;                        // seconds the awaited result has been waited for
    std::optional<Kind> kind;                  // the kind whose listings the Buy tab shows
    std::optional<std::uint8_t> sell_slot;     // bag slot of the item on the sell slot
    std::uint16_t total = 0;                   // listings of `kind` the server holds
    std::uint16_t page = 0;                    // last page received for `kind`
    std::uint16_t check_page = 0;              // last page received for `checked`
    bool open = false;                         // the window is open
    bool cats_open = false;                    // the category drop-down of narrow layouts
    bool usable_only = false;                  // the "Usable" chip
    bool busy = false;                         // a request was sent and its result is awaited
    bool solo = false;                         // ... and it was a single request, not a batch step
    bool dev_wait = false;                     // a developer step's request awaits its result
    Tab tab = Tab::Buy;
    std::uint8_t kinds_order = 0;              // 0 most listings first, 1 by name, 2 lowest price first
    std::uint8_t sort = 0;                     // listings order, a market::sorted mode 0 to 5
    std::uint8_t days = 0;                     // duration of new listings: 1, 3 or 7 (7 once open)
    friend bool operator==(const Market&, const Market&) = default;
};

// The resource as at start, keeping only the developer steps.
Market reset_keeping_steps(Market& m);

// [SECTION] Categories

// One category chip: its label, the category code (0xFF favourites, 0 everything, 1 to 9 the
// codes of market::category) and, for the weapon chips, the weapon group.
struct Chip {
    std::string_view label;
    std::uint8_t code = 0;
    std::optional<std::uint8_t> group;
};
inline constexpr std::uint8_t FAVOURITE_CODE = 0xFF;
inline constexpr std::array<Chip, 17> CHIPS = {{
    {"\u2665 Favourites", 0xFF, std::nullopt},  // 0
    {"All", 0, std::nullopt},                   // 1
    {"Weapons", 1, std::nullopt},               // 2
    {"Swords", 1, 0},                           // 3
    {"Axes", 1, 1},                             // 4
    {"Maces", 1, 2},                            // 5
    {"Spears", 1, 3},                           // 6
    {"Bows", 1, 4},                             // 7
    {"Staffs", 1, 5},                           // 8
    {"Shields", 2, std::nullopt},               // 9
    {"Armor", 3, std::nullopt},                 // 10
    {"Wings", 4, std::nullopt},                 // 11
    {"Jewels", 5, std::nullopt},                // 12
    {"Orbs & Scrolls", 6, std::nullopt},        // 13
    {"Pets", 7, std::nullopt},                  // 14
    {"Rings & Pendants", 8, std::nullopt},      // 15
    {"Other", 9, std::nullopt},                 // 16
}};
static_assert(CHIPS.size() == 17, "17 category chips");

// The category code 1 to 9 of a kind (1 Weapons, 2 Shields, 3 Armor, 4 Wings, 5 Jewels,
// 6 Orbs & Scrolls, 7 Pets, 8 Rings & Pendants, 9 Other).
std::uint8_t category(std::uint8_t group, std::uint16_t index);
// Gear kinds (categories 1 to 4 and 8) list their listings one by one; the rest as ladders.
bool gear(std::uint8_t category_code);
// Gear whose durability wears: interchangeable only at full durability.
bool wearable(std::uint8_t group, std::uint16_t index);
// The item's lot key; none for a unique item (it has options) or a worn wearable.
std::optional<LotKey> lot_key(const items::Item& item);

// [SECTION] Names of items

// The item's name as lists show it: the tooltip's name line, "Excellent " shortened to "Exc. ".
std::string list_name(const items::Item& item);
// list_name, with " (stack of N)" for a stack.
std::string variant_name(const items::Item& item);
// An item of only that kind (every other field zero).
items::Item kind_item(Kind k);

// [SECTION] Lots, variants and ladders

std::vector<std::pair<LotKey, items::Item>> variants(const std::vector<Row>& rows);
// The ladder the Buy tab works on: the chosen one when it is among the variants, else the first.
std::optional<LotKey> variant(const Market& m);
std::string variant_label(const Market& m);
struct Step {
    std::uint32_t price = 0;
    std::uint16_t count = 0;
    std::uint32_t ends = 0;  // the soonest among them
    friend bool operator==(const Step&, const Step&) = default;
};
std::vector<Step> ladder(const std::vector<Row>& rows);
// The listings of the current variant.
std::vector<Row> ladder_rows(const Market& m);

// [SECTION] Sorting, picking and lines

// A stable sorted copy: by price (modes 0 up, 1 down), level (2, 3), end time (4, 5); any
// other mode as 0. Ties: price up, level down, id up.
std::vector<Row> sorted(const std::vector<Row>& rows, std::uint8_t mode);
// (id, price) of the first `count` market rows in price order whose id is not excluded.
std::vector<std::pair<std::uint32_t, std::uint32_t>> cheapest(const std::vector<Row>& rows, std::size_t count,
                                                              const std::vector<std::uint32_t>& excluded);
// The ids of the hero's own listings.
std::vector<std::uint32_t> mine_ids(const Market& m);
// Whether a kind row passes the category chip, the search and "Usable".
bool shows(const Market& m, const items::Item& kind);
// The kind rows the kind list shows: favourites first, then by `kinds_order`.
std::vector<Row> kinds_shown(const Market& m);
// The lines of the current tab and view.
std::vector<Line> lines(const Market& m, const ui::Fields& fields);

// [SECTION] The hero's items and typed numbers

// The bag slots of the items alike to the one at `slot`, `slot` first; empty without an item.
std::vector<std::uint8_t> likes(const inventory::Inventory& inv, std::uint8_t slot);
// How many items a listing takes and whether they go as one lot.
std::pair<std::uint32_t, bool> sell_count(std::optional<std::uint8_t> sell_slot, const ui::Fields& fields,
                                          const inventory::Inventory& inv);
// The largest quantity the sell form allows.
std::uint32_t sell_most(std::optional<std::uint8_t> sell_slot, const inventory::Inventory& inv);
// "Luck Skill +8 2 exc": a short text of the item's options.
std::string options(const items::Item& item);
// A typed number: spaces, apostrophes, commas and full stops dropped, then digits fitting u32.
std::optional<std::uint32_t> parse_price(std::string_view text);
// A typed quantity: parse_price, none and 0 read as 1, at most 999.
std::uint32_t quantity(std::string_view text);

// [SECTION] Favourites file

// The favourites of the file's text: one "group-index" a line; lines that don't read are skipped.
std::vector<Kind> read_favourites(std::string_view text);
// The file's text of a list.
std::string favourites_text(const std::vector<Kind>& favs);
// The list read from the user folder (none or unreadable: empty).
std::vector<Kind> load_favourites();
// Writes the list to the user folder; a failure is logged and given back.
bool save_favourites(const std::vector<Kind>& favs);

// [SECTION] Web answers

// One parsed answer of a web fetch: the front's store list, the hero's own store, a price
// history. A body that is not valid JSON or not an object carries no value.
struct StallEntry {
    items::Item item;
    std::optional<std::uint32_t> gold;  // the price in Kessa Gold when it is one of at least 1
    friend bool operator==(const StallEntry&, const StallEntry&) = default;
};
struct FetchedKinds {
    struct Stalls { std::uint16_t status = 0; std::optional<std::vector<Row>> rows; std::string label; };
    struct Stall { std::uint16_t status = 0; std::optional<std::vector<StallEntry>> entries; };
    struct Hist { std::uint16_t status = 0; Kind kind; std::optional<History> hist; };
};
struct Fetched : FetchedKinds, std::variant<FetchedKinds::Stalls, FetchedKinds::Stall, FetchedKinds::Hist> {
    using variant::variant;
};

// The fetches under way, one of a kind at most: the store lists, and the price look-ups. A
// fetch asked again while its first is still out is not started twice. One look-up job runs
// at a time and asks only for the kind shown last: a kind the player clicked past is never
// asked, and a front that never answers holds one of the player's workers at most.
struct InFlight {
    std::mutex lock;
    bool stalls = false;
    bool looking = false;            // a look-up job runs
    std::optional<Kind> asking;      // the kind being asked for
    std::optional<Kind> wanted;      // the kind shown last, not asked yet

    // Marks the fetch as out; false when it already was.
    bool take_stalls();
    void done_stalls();
    // The prices of `kind` are shown: true when a look-up job must start for them.
    bool want_hist(Kind kind);
    // The next kind the look-up job asks for; none ends the job.
    std::optional<Kind> next_hist();
    // Nothing is shown any more (the market closed): what waits is not asked.
    void forget_hist();
};

// Resource: the channel the fetch jobs answer over; every job gets a clone of the sending
// end, only market::fetched drains it.
struct Fetch : web::Mailbox<Fetched> {
    std::shared_ptr<InFlight> flying = std::make_shared<InFlight>();
};

// Resource: the generated background picture of the market window.
struct Art {
    engine::asset::Handle<engine::render::Image> image;
};

}  // namespace market
