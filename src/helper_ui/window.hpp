// The classic layout of the helper's settings window: a 190 x 429 side pane with three tabs,
// the page of the selected tab, the cost lines and Close, Reset and Save (helper_ui::window);
// the side pane's pages (helper_ui::side_page); the skill picker's fan (helper_ui::picker);
// and the widgets both layouts draw with. Everything is drawn whole through ui::Paint.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ecs/entity.hpp"
#include "engine/render/color.hpp"
#include "helper_ui/ui.hpp"
#include "ui/paint.hpp"

namespace helper_ui {

// [SECTION] Inputs

// How long the helper has run and where it hunts.
struct Run {
    std::uint32_t seconds = 0;  // whole minutes x 60
    bool running = false;
    helper::Tile home;
    friend bool operator==(const Run&, const Run&) = default;
};
// The golden-member discount and the roaming area's origin.
struct Extra {
    bool golden = false;
    bool area_known = false;
    helper::Tile centre;
    friend bool operator==(const Extra&, const Extra&) = default;
};
// The Dark Raven's box.
struct Raven {
    bool shown = false;
    std::uint8_t order = 0;  // 0..3
    friend bool operator==(const Raven&, const Raven&) = default;
};

// Everything a layout draws besides the settings and Ui.
struct Inputs {
    std::vector<std::uint16_t> known;   // skills the hero can use, in the bar's order
    std::vector<std::uint16_t> greyed;  // of those, the ones that can't be cast yet
    std::uint32_t class_code = 0;       // 2 shows the Combo tick
    float left = CLASSIC_LEFT;          // the window's left edge
    std::uint16_t level = 0;
    const skills::SkillBook* book = nullptr;  // classes the skills offered and the price
    Run run;
    Extra extra;
    Raven raven;
    friend bool operator==(const Inputs&, const Inputs&) = default;
};

// [SECTION] Colours

namespace colour {
using engine::render::Color;
inline constexpr Color WHITE = Color::linear(1, 1, 1, 1);
inline constexpr Color GREY181 = Color::linear8(181, 181, 181);
inline constexpr Color GREY150 = Color::linear8(150, 150, 150);
inline constexpr Color GREY120 = Color::linear8(120, 120, 120);
inline constexpr Color GREY110 = Color::linear8(110, 110, 110);
inline constexpr Color GOLD = Color::linear8(255, 220, 140);
inline constexpr Color ORANGE = Color::linear8(255, 180, 0);
inline constexpr Color RED = Color::linear8(255, 90, 80);
inline constexpr Color LIGHT_BLUE = Color::linear8(150, 200, 255);
inline constexpr Color LIGHT_GREEN = Color::linear8(150, 255, 150);
inline constexpr Color CLEAR = Color::linear(0, 0, 0, 0);  // hit rectangles
inline constexpr Color TINT_GREY = Color::linear(0.6f, 0.6f, 0.6f, 1);
inline constexpr Color TINT_DIM = Color::linear(0.5f, 0.5f, 0.5f, 1);
}  // namespace colour

// [SECTION] Widgets (x, y: the widget's top-left, virtual units)

void frame(ui::Paint& p, std::string_view title, float left);
void back(ui::Paint& p, ui::Box r);
// A left-aligned label at scale 0.75 (or `scale`), not wrapped.
engine::ecs::Entity label(ui::Paint& p, std::string_view text, ui::Line at, engine::render::Color c, std::int32_t layer,
                          float scale = 0.75f);
// A centred, word-wrapped text.
engine::ecs::Entity centred(ui::Paint& p, std::string_view text, ui::Line at, engine::render::Color c, std::int32_t layer,
                            float scale);
engine::ecs::Entity check(ui::Paint& p, bool on, std::string_view text, Ctl ctl, float x, float y);
void tick(ui::Paint& p, bool on, std::string_view text, Ctl ctl, bool enabled, float x, float y, float h);
void radio(ui::Paint& p, bool on, std::string_view text, Ctl ctl, float x, float y);
void bar(ui::Paint& p, std::uint8_t value, Level level, float x, float y);
void slot(ui::Paint& p, std::uint16_t skill, Slot which, bool open, bool greyed, float x, float y);
void range(ui::Paint& p, std::uint8_t value, std::optional<Ctl> plus, std::optional<Ctl> minus, float left);
void labelled_at(ui::Paint& p, std::string_view texture, ui::Box r, std::string_view text, Ctl ctl, float px);
// A skill's icon from its sheet, cut to its cell, at layer 9.
std::optional<engine::ecs::Entity> icon_sized(ui::Paint& p, ui::Box r, std::uint16_t skill);

// [SECTION] The window

// The classic window at `in.left`, with the picker while a slot is being chosen.
void window(ui::Paint& p, const Ui& ui, const helper::Config& config, const Inputs& in);
// The side pane's page at `x`.
void side_page(ui::Paint& p, const Page& page, const helper::Config& config, float x);
// The picker's fan left of the window for `ui.slot`.
void picker(ui::Paint& p, const Slot& which, const Inputs& in, float left);
// Where choice `i` of a fan stands: columns leftward from the window, rows alternating below
// and above the base row, kept on screen.
ui::Box picker_box(Slot::Kind kind, std::size_t i, float left);

}  // namespace helper_ui
