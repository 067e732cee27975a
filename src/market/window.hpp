// The market window's drawing kit: its named colours, layers and metrics, the name-colour
// table, the text helpers (cutting, times, prices, sortable heads) and the painter routines
// every page draws with (column heads, rows, chips, fields, sunken boxes, the scroll bar, the
// price history). Coordinates are virtual-screen pixels; market::draw (systems.hpp) uses them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/render/color.hpp"
#include "market/market.hpp"
#include "ui/paint.hpp"
#include "vocab/tooltip/line.hpp"
#include "vocab/windows/windows.hpp"

namespace ui {
struct Fields;
}
namespace inventory {
struct Inventory;
}

namespace market {

// [SECTION] Colours, layers and metrics

using Color = engine::render::Color;
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
    return Color::linear(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

struct Named {
    std::string_view name;
    std::array<std::uint8_t, 4> rgba;
};
inline constexpr std::array<Named, 10> COLOURS = {{
    {"white", {255, 255, 255, 255}},
    {"hint", {158, 150, 132, 255}},
    {"muted", {181, 181, 181, 255}},
    {"gold text", {255, 238, 161, 255}},
    {"gold", {200, 160, 60, 255}},
    {"good", {150, 230, 120, 255}},
    {"bad", {255, 90, 70, 255}},
    {"amber", {247, 186, 0, 255}},
    {"slot fill", {24, 31, 40, 255}},
    {"clear", {0, 0, 0, 0}},
}};
static_assert(COLOURS.size() == 10, "ten named colours");
constexpr Color named(std::size_t i) {
    const auto& c = COLOURS[i].rgba;
    return rgb(c[0], c[1], c[2], c[3]);
}
inline constexpr Color WHITE = named(0), HINT = named(1), MUTED = named(2), GOLD_TEXT = named(3), GOLD = named(4),
                       GOOD = named(5), BAD = named(6), AMBER = named(7), SLOT_FILL = named(8), CLEAR = named(9);

// Depths of the painter's calls.
inline constexpr std::int32_t BACK = 5;   // the background and the pointer blocker
inline constexpr std::int32_t FILL = 6;   // fills, bars and frames of boxes
inline constexpr std::int32_t FRONT = 7;  // texts, buttons, chips and fields
inline constexpr std::int32_t OVER = 8;   // click overlays over rows and the sell slot
inline constexpr std::int32_t ON_ROW = 9;  // a chip standing on a row: above the row's overlay, or the row takes its clicks

struct Metrics {
    float pitch = 0;      // list row height
    float first_row = 0;  // y of the first list row
    std::size_t rows = 0; // list rows shown
    float chip = 0;       // chip height
    float field = 0;      // field box height
    float head = 0;       // column header bar height
    friend constexpr bool operator==(const Metrics&, const Metrics&) = default;
};
inline constexpr std::array<Metrics, 2> METRICS = {{
    {22, 101, 10, 14, 16, 13},  // desktop
    {30, 108, 7, 20, 22, 20},   // handheld
}};
constexpr const Metrics& metrics(bool handheld) { return METRICS[handheld ? 1 : 0]; }

// The item name colours by the colour index of the tooltip's name line.
inline constexpr std::array<std::array<std::uint8_t, 3>, 13> NAME_COLOURS = {{
    {255, 255, 255}, {128, 179, 255}, {255, 51, 26},   {255, 204, 26},  {26, 255, 128}, {102, 102, 102}, {255, 26, 255},
    {255, 255, 255}, {255, 255, 255}, {255, 255, 255}, {0, 255, 0},     {204, 128, 204}, {255, 140, 40},
}};
static_assert(NAME_COLOURS.size() == 13, "a colour per name-line colour index");

// [SECTION] Text helpers

Color name_color(const items::Item& item);
// "3d", "5h", "12m" (at least 1m).
std::string ends(std::uint32_t seconds);
// The wallet sentence after spending `cost`.
std::string after(std::uint32_t total, std::uint32_t spendable, std::uint64_t cost);
// "12 KG", "12 zen", "12 Bless"; "Contact me" for any other currency.
std::string short_price(std::uint8_t currency, std::uint32_t amount);
// The label with " ▲" or " ▼" when the listings are sorted by that column.
std::string header(std::string_view label, std::uint8_t column, std::uint8_t sort);
// (x, width) of a flexible first column and the `fixed` (2 to 4) widths that follow it to `right`.
using Columns = std::vector<std::pair<float, float>>;
Columns columns(std::array<float, 4> widths, std::size_t fixed, float left, float right);

// [SECTION] Painter routines

using Cell = std::pair<std::string, Color>;
struct Head {
    std::string label;
    bool active = false;
    std::optional<Btn> btn;
};

struct Painter {
    ui::Paint& p;
    const Metrics& m;

    // A node gets its button: the engine's button, the market's action and the click sound.
    void button(engine::ecs::Entity e, const Btn& btn);
    void heads(const Columns& cols, const std::vector<Head>& heads, float left, float right);
    void row(std::size_t slot, std::size_t line, bool selected, bool picture, const Columns& cols,
             const std::vector<Cell>& cells, float left, float right);
    engine::ecs::Entity chip(std::string_view label, ui::Line at, bool selected, const Btn& btn, std::int32_t depth = FRONT);
    void field(const ui::Fields& fields, std::string_view field_id, ui::Line at, std::uint64_t most, std::string_view placeholder);
    void inset(ui::Box box);
    void scroll_bar(std::size_t count, std::size_t scroll, float x);
    // The shown kind's price history: its caption, base line and daily bars.
    void history(const Market& market, float x, float y, float w);
};

// [SECTION] Pages

// The cut of one sold at `price`: the rules' percentage, at least their least cut, at most the price.
std::uint32_t listing_cut(const Rules& rules, std::uint32_t price);
// The listing fee in zen for 1, 3 or (any other) 7 days.
std::uint32_t fee_of(const Rules& rules, std::uint8_t days);
// The Sell page: slot, quantity, price, days, fees and, on a wide window, the steps on sale.
void draw_sell(Painter& k, const Market& m, const ui::Fields& fields, const inventory::Inventory& inv,
               const std::vector<Line>& lines, float left, float right);
// The Buy page: the kinds on sale, or one kind's listings with the buy box.
void draw_buy(Painter& k, const Market& m, const ui::Fields& fields, const std::vector<Line>& lines, float left, float right);
// The My Listings page: the account line, the hero's listings and sales, Collect all.
void draw_mine(Painter& k, const Market& m, const std::vector<Line>& lines, float left, float right);

// [SECTION] The window

// Where the window stands: its left and right edges, and whether it fills a panel of the
// two-panel layout (no frame of its own) rather than the docked columns.
struct Place {
    float left = 0, right = 0;
    bool paned = false;
    friend constexpr bool operator==(const Place&, const Place&) = default;
};
// None when neither an NPC column nor a market panel is shown.
std::optional<Place> place(const windows::Open& open);
// One item the window shows: its picture box and the area whose hover opens its tooltip.
struct Spot {
    items::Item item;
    windows::Rect picture, hover;
    friend bool operator==(const Spot&, const Spot&) = default;
};
// The items the window shows now: the visible lines that carry one (and the buy box's), and
// the sell slot's item.
struct OnScreen {
    std::vector<Spot> lines;
    std::optional<Spot> slot;
    friend bool operator==(const OnScreen&, const OnScreen&) = default;
};
OnScreen on_screen(const Place& at, const Market& m, const ui::Fields& fields, const inventory::Inventory& inv);
// The market's picture entries for what is on screen (none: the window is not shown) after
// every other window's entries, in their order.
std::vector<windows::Pictures::Entry> picture_entries(const std::vector<windows::Pictures::Entry>& current,
                                                      const std::optional<OnScreen>& on);
// A tooltip box's width: its widest line (Helvetica at size 10) plus 4.
float tip_width(std::span<const tooltip::Line> lines);

// "Buy", "Sell", "My Listings" or "My Listings (n)".
std::vector<std::string> tab_labels(const Market& m);

}  // namespace market
