// The pet window: its key, its drawing through the painter, and the systems that open, close,
// switch and redraw it.
#include "pet/window.hpp"

#include <array>
#include <string>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "engine/render/color.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "tooltip/texts.hpp"
#include "vocab/windows/windows.hpp"

namespace pet {

namespace {

using engine::render::Color;
using tooltip::fmt;
using tooltip::gt;

constexpr Color WHITE = Color::linear(1, 1, 1, 1);
constexpr Color YELLOW = Color::linear(1, 1, 0, 1);
constexpr Color RED = Color::linear(1, 0, 0, 1);
constexpr Color GREY = Color::linear(181 / 255.0f, 181 / 255.0f, 181 / 255.0f, 1);

// Indexed by the tab number, for the tab captions and for the page title, so the order here must
// match `Tab::index`: 0 first, then 1 for the raven.
constexpr std::array<std::uint32_t, 2> TAB_LABELS = {1187, 1214};

// Every y here is measured from the window's top and every x from the pane's left edge. The pieces
// stack to the full height of WINDOW_BOX: 64 for the top, 320 for the sides, 45 for the bottom,
// together 429. The last argument is the layer; the later painters build on 5 and above.
void frame(ui::Paint& p, float x) {
    p.img("newui_msgbox_back.OZJ", {x, 0, 190, 429}, 4);
    p.img("newui_item_back04.OZT", {x, 0, 190, 64}, 5);
    p.stretch("newui_item_back02-L.OZT", {x, 64, 21, 320}, 5);
    p.stretch("newui_item_back02-R.OZT", {x + 169, 64, 21, 320}, 5);
    p.img("newui_item_back03.OZT", {x, 384, 190, 45}, 5);
    p.bold(gt(1217), {x + 60, 13, 70}, WHITE, ui::CENTRE, 6);
    // The picture call may yield no entity, so the close behaviour is attached only when there is
    // one to carry it.
    if (auto close = p.img("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 7))
        p.entity(*close).insert(ui::Close{WINDOW}).insert(engine::ui::Button{}).insert(ui::Clicks{});
}

// The two tabs are 56 wide and start 57 apart, which leaves one pixel between them.
void tab_row(ui::Paint& p, float x, std::uint8_t current) {
    for (std::uint8_t t = 0; t < 2; ++t) {
        const float tx = x + (t == 0 ? 12 : 69);
        // The picture holds both looks one above the other: rows 0 to 22 for an idle tab, rows 22
        // to 44 for the current one.
        const float v = t == current ? 22 : 0;
        if (auto e = p.crop("newui_guild_tab04.OZT", {tx, 48, 56, 22}, {0, v, 56, v + 22}, 6))
            p.entity(*e).insert(Tab{t}).insert(engine::ui::Button{});
        p.text(gt(TAB_LABELS[t]), {tx, 53, 56}, t == current ? WHITE : GREY, ui::CENTRE, 7);
    }
}

// `pick` and `mode` are separate states: the picked command, which may be none, changes the
// button's skin, while the raven's current mode turns the label yellow. Both can mark different
// rows at once.
void command_box(ui::Paint& p, float x, std::optional<std::uint8_t> pick, std::uint8_t mode) {
    group_box(p, {x + 12, 196, 168, 195});
    p.bold(gt(1218), {x + 14, 204, 56}, YELLOW, ui::CENTRE, 8);
    for (std::uint8_t k = 0; k < 4; ++k) {
        // Rows are 40 apart, so the last button starts at 344 and ends at 382, inside the box that
        // ends at 391.
        const float y0 = 224 + 40.0f * k;
        // An empty `pick` equals no number, so without a pick all four buttons get the plain skin.
        const std::string_view skin = pick == k ? "newui_skillbox2.ozj" : "newui_skillbox.OZJ";
        if (auto e = p.img(skin, {x + 22, y0, 32, 38}, 8)) p.entity(*e).insert(Command{k}).insert(engine::ui::Button{});
        // The icons lie side by side at a step of 20, each 19 wide after a one pixel gap: for k =
        // 2 the crop runs from 41 to 60.
        p.crop("newui_command.OZJ", {x + 29, y0 + 6, 19, 27}, {1.0f + 20 * k, 0, 20.0f + 20 * k, 27}, 9);
        p.text(gt(1219 + k), {x + 64, y0 + 17, 120}, mode == k ? YELLOW : WHITE, ui::LEFT, 8);
    }
}

void pet_page(ui::Paint& p, float x, std::uint8_t tab, const Shown& s, std::optional<std::uint8_t> pick,
              std::uint8_t mode) {
    const bool raven = tab == 1;
    const std::uint32_t level = s.info.level;
    p.text(gt(TAB_LABELS[tab]), {x + 60, 25, 70}, WHITE, ui::CENTRE, 8);
    // The raven's box is 16 taller to hold its extra line at 173. It then ends at 75 + 121 = 196,
    // exactly where `command_box` begins, so the two heights must change together.
    group_box(p, {x + 12, 75, 168, raven ? 121.0f : 105.0f});
    p.bold(fmt(200, level), {x + 14, 83, 56}, YELLOW, ui::CENTRE, 8);
    p.text(fmt(358, s.info.life, 255), {x + 22, 103, 150}, WHITE, ui::LEFT, 8);
    p.text(fmt(357, s.info.exp, s.next_exp), {x + 22, 134, 150}, WHITE, ui::LEFT, 8);
    p.text(fmt(203, s.min, s.max, s.rate), {x + 22, 147, 150}, WHITE, ui::LEFT, 8);
    p.text(fmt(64, s.speed), {x + 22, 160, 150}, WHITE, ui::LEFT, 8);
    if (raven) p.text(fmt(698, 15 * level + 185), {x + 22, 173, 150}, WHITE, ui::LEFT, 8);
    p.img("Newui_Pet_Lifebar01.OZJ", {x + 19, 115, 151, 12}, 8);
    // Life is scaled from 0..255 to the 147 pixels inside the bar's frame, rounding down: 255
    // gives 147, 128 gives 73. A life of 1 gives 0, and then no fill is drawn instead of a
    // zero-width picture.
    if (const std::uint32_t fill = std::uint32_t(s.info.life) * 147 / 255; fill > 0)
        p.img("Newui_Pet_Lifebar02.OZJ", {x + 21, 117, float(fill), 8}, 9);
    if (raven) command_box(p, x, pick, mode);
}

}  // namespace

// Whatever `draw` uses has to pass through this key, because `build` compares keys to decide on
// repainting; a value read elsewhere would go stale on screen.
Key key_of(float x, const Pets& pets, const hud::Stats& stats, const inventory::Inventory& inv,
           std::uint16_t horse_skill) {
    return Key{x, pets.tab, shown(pets, stats, inv, horse_skill), pets.pick, pets.raven_mode};
}

// The result of `close` tells whether the pane was open, so one call both tests and closes.
void toggle(ui::Panes& panes) {
    if (!panes.close(WINDOW)) panes.open(WINDOW, WINDOW_BOX);
}

// The quads lie on layer 6 and the border on 7, so contents belong on 8 or higher. The box must be
// wider than 66 and higher than 34, or some edge pieces get no positive size.
void group_box(ui::Paint& p, ui::Box b) {
    const float x = b.x, y = b.y, w = b.w, h = b.h;
    p.quad({x + 3, y + 2, 52, 20}, Color::linear(0, 0, 0, 230 / 255.0f), 6);
    p.quad({x + 3, y + 20, w - 7, h - 27}, Color::linear(0, 0, 0, 0.6f), 6);
    struct Piece {
        std::string_view picture;
        ui::Box at;
    };
    // The caption tab's right border ends at 46 + 14 = 60; from there the body's top edge runs on
    // 20 lower. Edges overlap the corners by a few pixels so that no gap shows.
    const std::array<Piece, 11> pieces = {{
        {"newui_item_table01(L).OZT", {x, y, 14, 14}},
        {"newui_item_table01(R).OZT", {x + 46, y, 14, 14}},
        {"newui_item_table01(R).OZT", {x + w - 14, y + 20, 14, 14}},
        {"newui_item_table02(L).OZT", {x, y + h - 14, 14, 14}},
        {"newui_item_table02(R).OZT", {x + w - 14, y + h - 14, 14, 14}},
        {"newui_item_table03(Up).OZT", {x + 6, y, 48, 14}},
        {"newui_item_table03(R).OZT", {x + 46, y + 6, 14, 14}},
        {"newui_item_table03(Up).OZT", {x + 55, y + 20, w - 66, 14}},
        {"newui_item_table03(R).OZT", {x + w - 14, y + 26, 14, h - 34}},
        {"newui_item_table03(Dw).OZT", {x + 6, y + h - 14, w - 12, 14}},
        {"newui_item_table03(L).OZT", {x, y + 6, 14, h - 14}},
    }};
    for (const Piece& piece : pieces) p.img(piece.picture, piece.at, 7);
}

// The frame and tabs are painted even when the pet is absent, so the player can still switch to
// the other tab.
void draw(ui::Paint& p, const Key& key) {
    const float x = key.x;
    frame(p, x);
    tab_row(p, x, key.tab);
    if (key.shown) {
        pet_page(p, x, key.tab, *key.shown, key.pick, key.raven_mode);
        return;
    }
    const std::string missing = key.tab == 1 ? gt(1169) : fmt(1233, gt(1187));
    p.bold(missing, {x + 15, 100, 160}, RED, ui::CENTRE, 8);
}

// [SECTION] Systems

void follow(std::optional<engine::ecs::Res<windows::Open>> open, engine::ecs::ResMut<ui::Panes> panes,
            engine::ecs::Local<bool> was_open) {
    // A missing `windows::Open` counts as the character window being closed.
    const bool now = open && (*open)->character;
    // Only a real close writes the panes, so watchers of the panes stay asleep.
    if (*was_open && !now && panes.read().is_open(WINDOW)) panes->close(WINDOW);
    *was_open = now;
}

void tabs(Buttons buttons, engine::ecs::ResMut<Pets> pets) {
    for (auto [tab, interaction] : buttons) {
        // The index is compared through `read()` first, so pressing the current tab does not touch
        // Pets mutably.
        if (interaction != engine::ui::Interaction::Pressed || tab.index == pets.read().tab) continue;
        pets->tab = tab.index;
        engine::log::debug("pet: tab {}", tab.index);
    }
}

void commands(CommandButtons buttons, engine::ecs::ResMut<Pets> pets, engine::ecs::Res<inventory::Inventory> inv) {
    for (auto [command, interaction] : buttons) {
        // The raven is checked at the press because the buttons may still be on screen from the
        // last painting.
        if (interaction != engine::ui::Interaction::Pressed || !raven_worn(*inv)) continue;
        pets->pick = command.number;
        engine::log::debug("pet: command {} picked in the window ({})", command.number, gt(1219 + command.number));
    }
}

void build(ui::Canvas canvas, std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::Res<Pets> pets,
           std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Res<inventory::Inventory> inv,
           std::optional<engine::ecs::Res<HorseSkill>> horse, engine::ecs::Local<std::optional<Key>> shown) {
    const std::optional<ui::Rect> rect = panes ? (*panes)->rect(WINDOW) : std::nullopt;
    if (!rect) {
        // `shown` holds the key last painted. Painting with nothing drawn clears the window, and
        // resetting the key makes this happen once and forces a fresh painting at the next
        // opening.
        if (*shown) {
            (void)canvas.paint(WINDOW);
            shown->reset();
        }
        return;
    }
    const hud::Stats unknown;
    const Key key = key_of(rect->x0, *pets, stats ? **stats : unknown, *inv, horse ? (*horse)->damage : 0);
    // An empty `shown` differs from any key, so the first frame after opening always paints.
    if (*shown == key) return;
    *shown = key;
    ui::Paint p = canvas.paint(WINDOW);
    draw(p, key);
}

void dev_open(engine::ecs::ResMut<ui::Panes> panes) {
    const std::optional<std::string> wanted = env::raw("VORN_OPEN");
    // This is a substring test, so the variable can name several windows. As it toggles, a pane
    // already open would be closed.
    if (wanted && wanted->find("pet") != std::string::npos) toggle(*panes);
}

}  // namespace pet
