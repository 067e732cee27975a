// The cash shop's state and vocabulary: the resource cashshop::Shop (balances, storage page,
// message boxes, catalogue and selections), the catalogue line and its parser, the product
// rows built from it, the wallets, the fetch channel, and the pure texts and colours the
// window and the logs share. Frames and systems are declared in cashshop/systems.hpp.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/render/color.hpp"
#include "items/item.hpp"
#include "web/mailbox.hpp"

namespace hud {
struct Stats;
}

namespace cashshop {

// [SECTION] Names

inline constexpr std::string_view WINDOW = "cashshop";     // pane id and picture owner
inline constexpr std::string_view BOX = "cashshop_box";    // the box layer's pane and picture owner
inline constexpr std::string_view SHOP_PATH = "/shop";     // the catalogue on the web front

// [SECTION] Wallets

inline constexpr std::size_t WALLETS = 3;
struct Wallet {
    std::string_view name;  // shown after prices
    std::string_view log;   // named so in log lines
    std::uint32_t code;     // sent in a purchase
    std::size_t balance_at; // f64 in the balances frame (D2 01)
};
inline constexpr std::array<Wallet, WALLETS> WALLET = {{
    {"Kessa Gold", "Kessa Gold", 508, 13},          // 0
    {"", "Kessa Gold (P)", 509, 21},                // 1
    {"Zovido Vezivu", "Zovido Vezivu", 0, 37},      // 2
}};
static_assert(WALLET.size() == WALLETS, "one row a wallet");

// [SECTION] Value types

// One storage entry: a good bought and not yet taken.
struct Stored {
    std::uint32_t serial = 0;    // the server's storage serial
    std::uint32_t product = 0;
    std::uint32_t price_id = 0;
    friend constexpr bool operator==(const Stored&, const Stored&) = default;
};

// One catalogue line: one purchasable option.
struct Line {
    std::string name;                // product name, trimmed
    std::vector<std::string> about;  // description lines
    items::Item item;                // group, number and level only
    std::size_t coin = 0;            // wallet
    std::uint32_t package = 0;       // lines of one package form one row
    std::uint32_t price = 0;
    std::uint32_t list_price = 0;    // before the discount; the price when not given
    std::uint32_t price_id = 0;      // sent in a purchase, matched against storage entries
    std::uint32_t product = 0;       // matched against storage entries
    std::uint32_t count = 0;         // units in the package
    bool in_pack = false;            // one more item of its package rather than an option
    friend bool operator==(const Line&, const Line&) = default;
};

// One purchasable option of a row.
struct Opt {
    std::uint32_t package = 0;
    std::uint32_t count = 1;  // at least 1
    std::uint32_t price_id = 0;
    std::uint32_t price = 0;
    std::uint32_t list_price = 0;
    items::Item item;
    friend bool operator==(const Opt&, const Opt&) = default;
};

// One product row of a wallet (cashshop::rows).
struct Row {
    std::string name;
    std::vector<std::string> contents;  // titles of the items in the package
    std::vector<std::string> about;     // description lines
    std::vector<Opt> opts;              // sizes to choose from; empty with fewer than two
    items::Item item;
    std::size_t coin = 0;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> saving;  // price per day, percent saved
    std::uint32_t package = 0;
    std::uint32_t price_id = 0;
    std::uint32_t price = 0;
    std::uint32_t list_price = 0;

    // The row reduced to its option `i` (the last one when past the end); unchanged without options.
    Row with(std::size_t i) const;
    friend bool operator==(const Row&, const Row&) = default;
};

// One message box of the shop; only the top one of the stack is shown and answers.
struct BoxedKinds {
    struct Package { Row row; friend bool operator==(const Package&, const Package&) = default; };
    struct Confirm { Row row; friend bool operator==(const Confirm&, const Confirm&) = default; };
    struct Info { Stored stored; friend bool operator==(const Info&, const Info&) = default; };
    struct Use { Stored stored; friend bool operator==(const Use&, const Use&) = default; };
    struct Notice {
        std::string title, text;
        friend bool operator==(const Notice&, const Notice&) = default;
    };
};
struct Boxed : BoxedKinds, std::variant<BoxedKinds::Package, BoxedKinds::Confirm, BoxedKinds::Info, BoxedKinds::Use, BoxedKinds::Notice> {
    using variant::variant;
    // "package", "confirm", "info", "use" or "notice".
    std::string_view word() const;
};

// [SECTION] The state

// Boxes on the stack at most: a server repeating results cannot pile them up without end.
inline constexpr std::size_t BOXES_MOST = 8;
// Storage entries kept at most from one page listing.
inline constexpr std::size_t STORED_MOST = 256;

// Resource: everything the shop window shows. Empty, zero, false and none at start; back to
// that on leaving the game.
struct Shop {
    std::optional<std::array<double, WALLETS>> points;  // balances from the last D2 01
    std::vector<Stored> stored;                          // of the storage page last listed
    std::vector<Boxed> boxes;                            // open boxes, the last one on top
    std::optional<std::vector<Line>> catalog;            // none until it has arrived
    std::optional<Stored> taking;                        // the entry whose take was asked
    std::size_t coin = 0;                                // the wallet the window shows (see shown)
    std::size_t page = 0;                                // of the product list, from 0
    std::size_t stored_at = 0;                           // the selected storage entry
    std::size_t about_top = 0;                           // first shown description line of the product box
    std::size_t opt = 0;                                 // option chosen in the product box
    std::size_t opt_top = 0;                             // first shown option in the product box
    std::uint32_t deal = 0;                              // first-purchase discount in percent
    std::uint16_t store_page = 0;                        // storage page last listed
    std::uint16_t store_pages = 0;                       // storage page count last reported
    std::uint32_t bought = 0;                            // purchases confirmed since entering the world
    bool open = false;                                   // the server has opened the shop
    bool asked = false;                                  // a catalogue fetch is under way

    // Pushes a notice box; "Tamber Coin" in the text reads "Kessa Gold". Past BOXES_MOST the
    // notice is logged and dropped.
    void notice(std::string title, std::string text);
    // The wallets 0, 1, 2 (in this order) that at least one catalogue line uses.
    std::vector<std::size_t> coins() const;
    // `coin` when it is among coins(), else the first of them, else none.
    std::optional<std::size_t> shown() const;
    // What a purchase at the catalogue's `price` is charged now: the first purchase has the
    // deal's percent off (cut to whole units, as the server takes it), later ones the price.
    std::uint32_t charged(std::uint32_t price) const;
    friend bool operator==(const Shop&, const Shop&) = default;
};

// Resource: the channel the catalogue fetch answers over (the text, or an error text).
using Fetched = std::expected<std::string, std::string>;
struct Fetch : web::Mailbox<Fetched> {};

// [SECTION] The catalogue (catalog.cpp)

// The most a catalogue may hold: bytes of its text and lines kept (the rest are logged once and dropped).
inline constexpr std::size_t CATALOG_BYTES = 1u << 20;
inline constexpr std::size_t CATALOG_LINES = 2000;

struct Catalog {
    std::vector<Line> lines;
    std::uint32_t deal = 0;  // first-purchase discount in percent, 0 without a deal line
};
// The catalogue of a text: tab-separated lines; every line that does not read is skipped.
Catalog parse_catalog(std::string_view text);

// [SECTION] Texts and colours (catalog.cpp)

// 1234567 as "1,234,567"; below 0 (and NaN) counts as 0, the rest is cut to a whole number.
std::string money(double amount);
// The amount, a blank and the wallet's name ("1,234,567 Kessa Gold"; "1,234,567 " for wallet 1).
std::string price_text(std::uint32_t amount, std::size_t wallet);
// The row with its prices (its options' too) as a purchase is charged them now (the buy boxes
// show them so), and that price as price_text writes it.
Row as_charged(const Shop& shop, Row row);
std::string charged_text(const Shop& shop, const Row& row);
// The colour of a description line by its tier word before the first ':'.
engine::render::Color tier_color(std::string_view text);
// The name of a storage entry: its catalogue item's title, "Vazav" for product 8801, else "Product {}".
std::string stored_name(const std::vector<Line>* lines, const Stored& entry);
// The title of an item (items::title's text).
std::string title_of(const items::Item& item);

// [SECTION] Product rows (rows.cpp)

// The timed goods' period in days by level; 0 for every other kind.
bool timed(const items::Item& item);
std::uint32_t days_of(const items::Item& item);
// The rows of the wallet's lines, in catalogue order of their first line.
std::vector<Row> rows(const std::vector<Line>& lines, std::size_t wallet);

// One description line of the product box.
struct AboutLine {
    std::string text;
    engine::render::Color colour;
    friend bool operator==(const AboutLine&, const AboutLine&) = default;
};
inline constexpr float ABOUT_WIDTH = 158;
// The product box's description lines of a row.
std::vector<AboutLine> about(const Row& row, const hud::Stats& stats);
// The durability a tooltip shows for a kind's base durability at a level (at most 255).
std::uint8_t tip_durability(std::uint16_t base, std::uint8_t level);

}  // namespace cashshop
