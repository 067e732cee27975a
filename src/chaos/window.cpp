// The mix window beside the chaos box: its frame, title, tax line, mix button and the lines
// of the matcher, in the classic column or inside the two-panel layout's dock pane. Drawn
// again only when what it shows changes.
#include <cmath>

#include "chaos/systems.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/windows/grids.hpp"

namespace chaos {

using namespace engine::ecs;

namespace {

constexpr Color GOLD = Color::linear8(255, 204, 25);
constexpr Color PLAIN = Color::linear8(220, 220, 220);
constexpr Color BACKING = Color::linear8(40, 40, 40, 128);
constexpr std::string_view TOP = "newui_item_back04.OZT", MIX = "newui_Bt_mix.OZT";

// Holds references to draw()'s own locals and resources, so it must not outlive that call.
struct Look {
    ui::Paint& p;
    const Mix& mix;
    const std::vector<items::Item>& items;
    bool enhanced;
    std::uint8_t bonus;
};

// These groups get no tax line, and in the classic column their title stands lower.
bool fancy_group(std::uint8_t g) { return g >= 5 && g <= 7; }

Entity scaled(ui::Paint& p, Entity e, float f) {
    p.entity(e).insert(hud::FontScale{f});
    return e;
}

// MixButton is the mark the click system's query looks for; when crop gives no picture there is no
// button to press.
void mix_button(ui::Paint& p, ui::Box at) {
    if (auto b = p.crop(MIX, at, {0, 0, 44, 35}, 7))
        p.entity(*b).insert(MixButton{}).insert(engine::ui::Button{}).insert(windows::TwoFrames{44, 35}).insert(ui::Clicks{});
}

// The lines are left out while the box holds the result just as the server returned it.
bool result_on_show(const Mix& mix, const std::vector<items::Item>& items) {
    // With no result noted, shown alone hides the lines. With one, the lines come back as soon as
    // the box's items differ from it, such as when one is taken out.
    return mix.shown && (!mix.result || *mix.result == items);
}

// The bars and description lines, each y moved by `place`.
template <class Place>
void lines(const Look& k, float left, float width, Place place) {
    if (result_on_show(k.mix, k.items)) return;
    const auto list = recipes();
    const Verdict v = check(list, k.mix.group, k.items);
    const std::string op = operation(k.mix.group);
    const std::vector<Bar> all = bars(list, k.mix.group, v, k.items.empty(), k.mix.tax, op, k.bonus);
    const float mid = left + width / 2;
    for (const Bar& b : all) {
        const float y = place(b.y);
        // The backing is 2 wider than the text, centred on the pane and at most 160: a text 100
        // wide gets 102, from 51 left of the middle.
        const float w = std::min(2 + ui::text_width(b.text, true), 160.0f);
        k.p.quad({mid - w / 2, y, w, 11}, BACKING, 6);
        k.p.bold(b.text, {left, y - 1, width}, b.colour, ui::CENTRE, 7);
    }
    // Counted in the classic column's coordinates and moved only when drawn: a last bar at 240
    // starts the description at 261, while one at 220 leaves it at 250.
    float y = all.empty() ? 250.0f : std::max(250.0f, all.back().y + 21);
    for (const auto& [text, colour] : description_lines(k.mix.group, op)) {
        k.p.text(text, {left, place(y), width}, colour, ui::CENTRE, 7);
        y += 13;
    }
}

std::string tax_line(const Mix& mix) { return tooltip::fmt(1623, mix.tax); }

void classic(const Look& k, float x) {
    ui::Paint& p = k.p;
    p.frame_on({x, 0, 190, 429}, "");
    p.stretch(TOP, {x, 0, 190, 64}, 5);
    // The right corner is the left one mirrored. The flip is queued because the image can only be
    // reached once the spawning commands have run, and the entity is copied into the closure for
    // that later moment.
    if (auto corner = p.crop(TOP, {x + 150, 0, 40, 40}, {0, 0, 40, 40}, 5))
        p.commands().queue([e = *corner](World& w) {
            if (auto image = w.try_get_mut<engine::ui::ImageNode>(e)) (*image)->flip_x = true;
        });
    const std::uint8_t g = k.mix.group;
    p.bold(tooltip::gt(look(g).title), {x, fancy_group(g) ? 15.0f : 9.0f, 190}, k.enhanced ? GOLD : PLAIN, ui::CENTRE, 7);
    if (!fancy_group(g)) {
        const std::string tax = tax_line(k.mix);
        const Entity e = p.text(tax, {x, 23, 190}, PLAIN, ui::CENTRE, 7);
        const float w = ui::text_width(tax, false);
        if (w > 150) scaled(p, e, 150 / w);
    }
    mix_button(p, {x + 73, 380, 44, 35});
    lines(k, x, 190, [](float y) { return y; });
}

// What stands above 195 keeps its height; the rest follows the cell size.
float moved(float y, float cell) {
    if (y < 195) return y;
    return panel_y(y, cell);
}

void panel(const Look& k, const windows::Rect& r, float cell) {
    ui::Paint& p = k.p;
    const std::uint8_t g = k.mix.group;
    std::string title = tooltip::gt(look(g).title);
    if (!fancy_group(g)) title += "   " + tax_line(k.mix);
    scaled(p, p.bold(title, {r.x0, 23.5f, r.width()}, k.enhanced ? GOLD : PLAIN, ui::CENTRE, 7), 0.9f);
    mix_button(p, {(r.x0 + r.x1) / 2 - 22, 393.5f, 44, 35});
    lines(k, r.x0, r.width(), [cell](float y) { return moved(y, cell); });
}

}  // namespace

// The lower bars start four cell sizes below 121 and are squeezed when too little room is left
// above 376. Cell 20 gives s = 201 and f = 1, so 365 stays; cell 30 gives s = 241 and f = 0.82, so
// 201 goes to 241 and 365 to 376.
float panel_y(float y, float cell) {
    const float s = 121 + 4 * cell;
    const float f = std::min((376 - s) / 164, 1.0f);
    return std::round(s + f * (y - 201));
}

void draw(ui::Canvas canvas, Res<windows::Open> open, Res<Mix> mix, std::optional<Res<menu::Menu>> options,
          std::optional<Res<voveved::Voveved>> voveved, Local<std::optional<Key>> kept) {
    const bool enhanced = options && (*options)->enhanced_effects;
    const std::uint8_t bonus = voveved ? (*voveved)->chaos_bonus : 0;
    const windows::Docks d = windows::docks(*open);
    const std::vector<items::Item> items = boxed(*open).value_or(std::vector<items::Item>{});
    const bool showing = mix->open && box_open(*open) && d.shop;
    // The sparkle countdown changes Mix on every tick, so its changes are ignored while it runs;
    // the key below still catches the ones that show.
    const bool changed = open.is_changed() || (mix.is_changed() && mix->sparkle <= 0);
    bool redraw = changed;
    if (showing) {
        Key key{mix->group, mix->busy, mix->shown, items, enhanced, bonus};
        if (*kept != key) {
            *kept = std::move(key);
            redraw = true;
        }
    } else if (kept->has_value()) {
        // Forgetting the key makes this branch run once per closing; the paint is then taken one
        // more time with nothing drawn in it.
        kept->reset();
        redraw = true;
    }
    if (!redraw) return;
    ui::Paint p = canvas.paint(WINDOW);
    if (!showing) return;
    p.z = -1;  // under the grid's cell boxes, as the other docked windows
    const Look k{p, *mix, items, enhanced, bonus};
    if (d.two) {
        const auto i = d.two->showing(windows::Pane::Kind::Dock);
        if (!i) return;
        const windows::Rect& r = d.two->panels[*i];
        // The lines stand under the box's grid, at the cell the game windows draw it with.
        const float cell = windows::own_grid(windows::OWN_MIX, d.two->cell, 0).first;
        if (open.is_changed()) engine::log::info("chaos: mix window drawn as a panel at {}, cell {}", r.x0, cell);
        return panel(k, r, cell);
    }
    classic(k, *d.shop);
}

}  // namespace chaos
