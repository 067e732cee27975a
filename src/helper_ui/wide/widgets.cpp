// The wide panel's columns and its widgets, drawn through ui::Paint at font scale 1.2; the
// controls that play the click sound carry ui::Clicks besides their Ctl.
#include "helper_ui/wide/widgets.hpp"

#include <fmt/format.h>

#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "helper_ui/window.hpp"
#include "skills/bar.hpp"
#include "ui/text.hpp"

namespace helper_ui::wide {

namespace eui = engine::ui;
using engine::ecs::Entity;
using ui::Box;
using ui::Line;
using namespace colour;

namespace {

constexpr float DELIVERED = 3;  // interface pictures arrive three times their stored size
constexpr std::string_view CHECK = "newui_option_check.OZT";
constexpr std::string_view CLEARNESS = "newui_Bt_clearness_illusion.OZJ";

ui::Rect cell(float x, float y, float w, float h) { return {x, y, x + w, y + h}; }

// Turns a drawn picture into a control: the engine's button, the action and the click sound go on
// the same entity. An empty optional means no picture was made, and nothing is inserted.
void sounding(ui::Paint& p, std::optional<Entity> e, const Ctl& ctl) {
    if (e) p.entity(*e).insert(eui::Button{}).insert(ctl).insert(ui::Clicks{});
}

}  // namespace

// The columns are 10 apart and stand 22.8 inside the panel's edges, with 10 of padding on both
// sides of each. For the narrowest panel, x 0 to 292: U 22.8, V 269.2, W 118.2, X 98.2, Z 151, Q
// 161, R 259.2.
Columns columns(const ui::Rect& panel) {
    Columns k;
    k.x0 = panel.x0;
    k.x1 = panel.x1;
    k.w = k.x1 - k.x0;
    k.U = k.x0 + 22.8f;
    k.V = k.x1 - 22.8f;
    k.W = (k.V - k.U - 10) / 2;
    k.X = k.W - 20;
    k.Y = k.U + 10;
    k.Z = k.U + k.W + 10;
    k.Q = k.Z + 10;
    k.R = k.Z + k.W - 10;
    // The 56 left over holds bar()'s percentage: a gap of 8 and a text 44 wide.
    k.B = k.X - 56;
    return k;
}

// text_width measures at scale 1, so it is multiplied up. The 34 is the 30 that check() keeps left
// of its label, plus 4 to spare.
float tick_width(std::string_view label) { return SCALE * ui::text_width(label, false) + 34; }

void text(ui::Paint& p, std::string_view s, Line at, engine::render::Color colour) { label(p, s, at, colour, 9, SCALE); }

void check(ui::Paint& p, Line r, bool on, std::string_view label_text, const Ctl& ctl, bool enabled) {
    const auto box = p.crop(CHECK, {r.x, r.y + 5, 24, 24}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8);
    // The press area is a clear quad over box and label, 34 high. A disabled box gets no quad, so
    // there is nothing to press.
    if (enabled) sounding(p, p.quad({r.x, r.y, r.w, 34}, CLEAR, 9), ctl);
    else if (box) p.tint(*box, TINT_GREY);
    if (!label_text.empty()) label(p, label_text, {r.x + 30, r.y + 9.8f, r.w - 30}, enabled ? WHITE : GREY150, 9, SCALE);
}

void radio(ui::Paint& p, Line r, bool on, std::string_view label_text, const Ctl& ctl) {
    (void)p.crop("MacroUI/MacroUI_OptionButton.OZT", {r.x, r.y + 5, 24, 24}, on ? cell(0, 0, 15, 15) : cell(0, 15, 15, 15), 8);
    sounding(p, p.quad({r.x, r.y, r.w, 34}, CLEAR, 9), ctl);
    label(p, label_text, {r.x + 30, r.y + 9.8f, r.w - 30}, WHITE, 9, SCALE);
}

void button(ui::Paint& p, Box r, std::string_view label_text, const Ctl& ctl, bool enabled) {
    if (enabled) {
        labelled_at(p, CLEARNESS, r, label_text, ctl, 12);
        return;
    }
    if (auto e = p.crop(CLEARNESS, r, cell(0, 0, 38, 24), 8)) p.tint(*e, TINT_DIM);
    centred(p, label_text, {r.x, r.y + (r.h - 14.4f) / 2, r.w}, GREY120, 9, SCALE);
}

void slot(ui::Paint& p, std::uint16_t skill, Slot which, bool open, bool greyed, float x, float y) {
    sounding(p, p.stretch(open ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ", {x, y, 44, 53}, 8), Ctl::choose_for(which));
    if (skill == 0) return;
    const skills::Icon icon = skills::skill_icon(skill, greyed);
    // Icon cells come in delivered pixels and crop() takes stored ones: a cell from 60 to 120
    // becomes 20 to 40.
    const ui::Rect source{icon.cell.min.x / DELIVERED, icon.cell.min.y / DELIVERED, icon.cell.max.x / DELIVERED,
                          icon.cell.max.y / DELIVERED};
    (void)p.crop(icon.file, {x + 9.5f, y + 9, 25, 35}, source, 9);
}

void bar(ui::Paint& p, Line r, std::uint8_t value, Level level) {
    if (auto track = p.stretch("newui_option_volume01.OZT", {r.x, r.y, r.w, 22}, 8))
        p.entity(*track).insert(eui::Button{}).insert(Bar{r.x, r.w, level});
    // value counts tenths, 0 to 10. Screen width and source width grow together, so 7 uncovers 70
    // of the picture's 100 units over 0.7 of the track, and the picture is not squeezed.
    if (value > 0)
        (void)p.crop("newui_option_volume02.OZT", {r.x, r.y, r.w * float(value) / 10, 22}, cell(0, 0, 10.0f * value, 16), 9);
    label(p, fmt::format("{}%", 10 * unsigned(value)), {r.x + r.w + 8, r.y + 3.8f, 44}, WHITE, 9, SCALE);
}

float stepper(ui::Paint& p, std::string_view s, std::optional<Ctl> minus, std::optional<Ctl> plus, bool enabled, float x,
              float y, float width) {
    auto step = [&](std::string_view picture, float at, const Ctl& ctl) {
        const auto e = p.crop(picture, {at, y, 32, 30}, cell(0, 0, 16, 15), 8);
        if (!e) return;
        if (enabled) sounding(p, e, ctl);
        else p.tint(*e, TINT_DIM);
    };
    if (minus) {
        step("MacroUI/MacroUI_RangeMinus.OZT", x, *minus);
        if (plus) step("newui_chainfo_btn_level.OZT", x + 32 + width, *plus);
    }
    centred(p, s, {x + 32, y + 7.8f, width}, enabled ? WHITE : GREY120, 9, SCALE);
    // The room of both buttons is counted even where they are left out, so a width of 70 gives 134
    // in any case.
    return width + 64;
}

}  // namespace helper_ui::wide
