// The cash shop window's kit: the button actions (cashshop::Click) and sparkles
// (cashshop::Twinkle), the drawing routines every part of the window and its boxes use, the
// message boxes' sizes and places, the click actions, and the systems that draw the window,
// animate the sparkles and carry out clicks, Enter and the wheel. Draws through ui::Paint.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cashshop/shop.hpp"
#include "cashshop/systems.hpp"
#include "engine/input/input.hpp"
#include "vocab/hud/display.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "ui/paint.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/windows.hpp"

namespace cashshop {

// [SECTION] Colours and layers

using Color = engine::render::Color;
constexpr Color rgb(int r, int g, int b, int a = 255) { return Color::linear8(r, g, b, a); }

struct Named {
    std::string_view name;
    std::array<std::uint8_t, 4> rgba;
};
inline constexpr std::array<Named, 8> COLOURS = {{
    {"white", {255, 255, 255, 255}},
    {"grey", {181, 181, 181, 255}},
    {"price gold", {255, 238, 161, 255}},
    {"cream", {255, 230, 210, 255}},
    {"amber", {247, 186, 0, 255}},
    {"yellow", {255, 255, 0, 255}},
    {"selection brown", {96, 78, 46, 255}},
    {"clear", {0, 0, 0, 0}},
}};
static_assert(COLOURS.size() == 8, "eight named colours");
constexpr Color named(std::size_t i) {
    const auto& c = COLOURS[i].rgba;
    return rgb(c[0], c[1], c[2], c[3]);
}
inline constexpr Color WHITE = named(0), GREY = named(1), PRICE_GOLD = named(2), CREAM = named(3), AMBER = named(4),
                       YELLOW = named(5), SELECTION = named(6), CLEAR = named(7);

// Wallet names as the window shows them (wallet 1 has none).
inline constexpr std::array<std::string_view, WALLETS> WALLET_NAMES = {"Kessa Gold", "", "Zovido Vezivu"};

// [SECTION] Components

// The action of a cash-shop button, carried out by cashshop::clicks.
struct ClickKinds {
    struct Coin { std::size_t wallet = 0; friend bool operator==(const Coin&, const Coin&) = default; };
    struct Buy { Row row; friend bool operator==(const Buy&, const Buy&) = default; };
    struct Page { int step = 0; friend bool operator==(const Page&, const Page&) = default; };
    struct StorePage { int step = 0; friend bool operator==(const StorePage&, const StorePage&) = default; };
    struct Stored { std::size_t index = 0; friend bool operator==(const Stored&, const Stored&) = default; };
    struct Opt { std::size_t index = 0; friend bool operator==(const Opt&, const Opt&) = default; };
    struct Take { friend bool operator==(const Take&, const Take&) = default; };
    struct Points { friend bool operator==(const Points&, const Points&) = default; };
    struct Ok { friend bool operator==(const Ok&, const Ok&) = default; };
    struct Cancel { friend bool operator==(const Cancel&, const Cancel&) = default; };
};
struct Click : ClickKinds, std::variant<ClickKinds::Coin, ClickKinds::Buy, ClickKinds::Page, ClickKinds::StorePage,
                                        ClickKinds::Stored, ClickKinds::Opt, ClickKinds::Take, ClickKinds::Points,
                                        ClickKinds::Ok, ClickKinds::Cancel> {
    using variant::variant;
};

// A blinking colour on a plain rectangle: cashshop::twinkle sets its background's alpha.
struct Twinkle {
    float peak = 0;   // highest alpha, 0-255
    float speed = 0;  // radians per second
    float phase = 0;  // radians
    std::array<std::uint8_t, 3> rgb{};
    bool sharp = false;  // the blink to the 6th power
    friend bool operator==(const Twinkle&, const Twinkle&) = default;
};
// The alpha (0-255) of a twinkle at `t` seconds.
std::uint8_t twinkle_alpha(const Twinkle& tw, double t);

// The sparkle stars round the seal's icon.
struct Star {
    float dx, dy, arm, speed, phase;
};
inline constexpr std::array<Star, 5> STARS = {{
    {-27, -17, 5, 3.1f, 0},    // 1
    {25, -9, 4, 2.6f, 1.7f},   // 2
    {-19, 15, 3, 3.7f, 3.4f},  // 3
    {28, 16, 5, 2.9f, 5.0f},   // 4
    {4, -24, 3, 3.3f, 2.2f},   // 5
}};
static_assert(STARS.size() == 5, "five stars");

// [SECTION] Drawing routines

// Cards drawn so far this run (bit 0 the backpack, bit 1 the vault), each logged once.
struct Cards {
    std::uint8_t logged = 0;
};

// An item picture the game windows draw in 3D: the item and its corners.
using Picture = std::pair<items::Item, windows::Rect>;

struct Pen {
    ui::Paint& p;
    Cards& cards;

    // The texture's top-left w x h cell over the rectangle at z 6, a three-state button with the
    // action; nothing when the texture is missing.
    void picture_button(std::string_view texture, ui::Box at, Click action);
    // The standard 52 x 26 button with a centred white label.
    void bt03(std::string_view label, std::int32_t z, Click action, float x, float y);
    // current / count in bold white at z 7.
    void page_text(ui::Line box, std::size_t current, std::size_t count, float slash_x, float count_x);
    // A flat picture (a card or the seal's icon, with sparkles), or the request of a 3D view.
    std::optional<Picture> show(const items::Item& item, windows::Rect corners, std::int32_t z, bool sparkles);
    // A node made a cash-shop button.
    void button(engine::ecs::Entity e, Click action);
};

// The text shortened with "..." to `width` at size 10 (ui::ellipsize).
std::string fit(std::string_view text, bool bold, float width);
// A notice's lines: "#" breaks, then wrapped to 170 px.
std::vector<std::string> notice_lines(std::string_view text);
// Percent off, rounded half away from zero (list above price).
std::uint32_t percent_off(std::uint32_t list_price, std::uint32_t price);

// [SECTION] The window (window.cpp)

// Pages of the wallet's rows, at least 1.
std::size_t pages_of(std::size_t rows);
// The name the storage list gives an entry: with a count of 2 or more "name(count)".
std::string stored_label(const Shop& shop, const Stored& entry);
// The count of the entry's catalogue line (1 without one) and the line.
std::pair<std::uint32_t, const Line*> stored_line(const Shop& shop, const Stored& entry);
// The window and its product pictures (in slot order).
std::vector<Picture> draw_window(Pen& pen, const Shop& shop, const hud::Stats& stats, bool sparkles);
// The new picture list: other windows' entries, then the window's (none while a box is
// open), then the box's.
std::vector<windows::Pictures::Entry> picture_entries(const std::vector<windows::Pictures::Entry>& current,
                                                      const std::vector<Picture>& window, bool box_open,
                                                      const std::optional<Picture>& box);

// [SECTION] The boxes (boxes.cpp)

// (w, h) of a box.
std::pair<float, float> box_size(const Boxed& box);
// The top-left corner: notices at (225, 160), the rest centred on (320, 214).
std::pair<float, float> box_corner(const Boxed& box);
// An option's label, price hint of a package box.
std::string option_label(const Row& row, std::size_t j);
std::string option_hint(const Row& row, std::size_t j);
// The use box's lines: paragraphs at "##", each wrapped, an empty line between, at most 7.
std::vector<std::string> use_lines(std::string_view text);
// Draws a box; a picture request for the item it shows.
std::optional<Picture> boxed(Pen& pen, const Boxed& box, const Shop& shop, const hud::Stats& stats, bool sparkles);

// [SECTION] Input (input.cpp)

// Carries out one action on the shop; true when the shop changed. Requests go to the line.
bool act(Shop& shop, const Click& click, net::Net* line);
// One wheel step over the top box at virtual point v; true when the shop changed.
bool scroll(Shop& shop, glm::vec2 v, int step, const hud::Stats& stats);

// [SECTION] Systems

using Clicked = ecs::Query<const engine::ui::Interaction, const Click, ecs::Changed<engine::ui::Interaction>>;
void clicks(Clicked pressed, Keys keys, ecs::ResMut<Shop> shop, Wire line);
using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
void wheel(ecs::MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow windows,
           std::optional<ecs::Res<hud::Display>> display, ecs::ResMut<Shop> shop, std::optional<ecs::Res<hud::Stats>> stats);
struct Drawn {
    bool sparkles = false;  // the effects switch at the last drawing
    bool once = false;      // drawn at least once
    Cards cards;
};
void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Shop> shop, std::optional<ecs::Res<hud::Stats>> stats,
           ecs::ResMut<windows::Pictures> pictures, std::optional<ecs::Res<menu::Menu>> menu, ecs::Local<Drawn> drawn);
void twinkle(ecs::Query<const Twinkle, ecs::Mut<engine::ui::BackgroundColor>> nodes, ecs::Res<engine::time::Time<>> time);

}  // namespace cashshop
