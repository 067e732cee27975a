// The quest window "quest": key T (quest::key), following the character window it docks
// beside (quest::follow, which also tells the server when the window went away), its tabs
// (quest::tabs) and its painting (quest::window), again only when what it shows changed.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "npc/npc.hpp"
#include "quest/quest.hpp"
#include "quest/systems.hpp"
#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "vocab/hud/screen.hpp"

namespace quest {

using namespace engine::ecs;
using engine::render::Color;

namespace {

constexpr float WIDTH = 190;
constexpr Color TITLE = Color::linear8(230, 230, 230);
constexpr Color TAB_LABEL = Color::linear8(181, 181, 181);
constexpr Color QUEST_NAME = Color::linear8(36, 242, 252);
constexpr Color YELLOW = Color::linear8(255, 255, 0);
// Fully transparent: the tabs' click areas must exist as quads without covering the picture
// beneath.
constexpr Color CLEAR = Color::linear8(0, 0, 0, 0);
constexpr std::size_t INTRO_ROWS = 3;  // the first tab's text lines above its divider at 160

// The docked pane's left edge: the column left of the character window.
float docked_x(const windows::Open* open) { return (open ? open->right() : ui::RIGHT_EDGE) - 2 * ui::SIDE_WIDTH; }

// `rows` bold lines of `text` wrapped to 140 pixels, from line `first` on: a text cut after
// two lines lost its end.
void bold_lines(ui::Paint& p, std::string_view text, float x, float y, std::size_t rows, std::size_t first = 0) {
    // The width and bold flag must match the wrapping in scroll, which counts these same lines to
    // find how far the text can move.
    const auto lines = ui::wrap_px(text, 140, true);
    // A first line past the end draws nothing, and a short text leaves the remaining rows empty.
    for (std::size_t i = 0; i < rows && first + i < lines.size(); ++i)
        p.bold(lines[first + i], {x + 23, y + 18 * float(i), 150}, YELLOW, ui::LEFT, 7);
}

void tab_strip(ui::Paint& p, float x, std::uint8_t tab) {
    (void)p.img("Quest_tab01.OZT", {x + 10, 27, 166, 22}, 6);
    (void)p.img("Quest_tab02.OZT", {x + 10 + 47 * float(tab), 27, 48, 22}, 7);
    struct TabLabel {
        std::uint32_t text;
        float dx, w;
    };
    // The labels start 47 pixels apart, the same step that places the highlighted tab picture and
    // the click areas.
    constexpr TabLabel LABELS[] = {{1140, 10, 48}, {2821, 57, 48}, {2824, 104, 72}};
    for (std::uint8_t i = 0; i < 3; ++i) {
        const bool on = i == tab;
        // The chosen tab's label is white and sits one pixel higher than the others.
        p.text(tooltip::gt(LABELS[i].text), {x + LABELS[i].dx, on ? 35.0f : 36.0f, LABELS[i].w}, on ? ui::WHITE : TAB_LABEL,
               ui::CENTRE, 8);
    }
    // Click areas exist for tabs 0 and 1, the two that repaint has contents for. They lie on layer
    // 9, above the labels on layer 8, and carry the TabButton and Pressed that quest::tabs
    // queries.
    for (std::uint8_t i = 0; i < 2; ++i) {
        const Entity hit = p.quad({x + 10 + 47 * float(i), 27, 48, 22}, CLEAR, 9);
        p.entity(hit).insert(engine::ui::Button{}).insert(Pressed::None).insert(TabButton{i}).insert(ui::Clicks{});
    }
}

// Draws everything from its arguments and the loaded tables. Whatever else it should come to
// depend on must also enter WindowKey, or quest::window will not notice that it changed.
void repaint(ui::Paint& p, float x, std::uint8_t tab, const std::optional<Shown>& shown, std::size_t first) {
    p.frame_on({x, 0, WIDTH, 429}, "");
    p.bold(tooltip::gt(1140), {x, 12, WIDTH}, TITLE, ui::CENTRE, 7);
    tab_strip(p, x, tab);
    if (tab == 0) {
        (void)p.img("newui_myquest_Line.OZT", {x, 160, 188, 21}, 6);
        // Three rows at 96, 114 and 132 fit above the divider at 160; first moves the text through
        // them.
        bold_lines(p, tooltip::gt(2825), x, 96, INTRO_ROWS, first);
        (void)p.crop("Quest_Bt_open.OZT", {x + 50, 392, 36, 29}, {0, 0, 36, 29}, 7);
        (void)p.crop("Quest_Bt_cast.OZT", {x + 87, 392, 36, 29}, {0, 0, 36, 29}, 7);
    } else {
        (void)p.img("newui_myquest_Line.OZT", {x, 182, 188, 21}, 6);
    }
    const auto& list = quests();
    // The bounds check protects the list access below; without a shown quest the tab keeps only
    // its frame and divider.
    if (tab == 1 && shown && shown->quest < list.size()) {
        p.bold(list[shown->quest].name, {x, 58, WIDTH}, QUEST_NAME, ui::CENTRE, 7);
        const auto lines = npc::wrap(page(shown->page).text, 37);
        // Seven lines at most: the last starts at 76 + 16 * 6 = 172, just above the divider at
        // 182. Longer page text is cut.
        for (std::size_t i = 0; i < lines.size() && i < 7; ++i) p.text(lines[i], {x, 76 + 16 * float(i), WIDTH}, ui::WHITE, ui::CENTRE, 7);
        bold_lines(p, tooltip::gt(shown->status), x, 283, 5);
    }
    // The button may not be made, so the Close marker is attached only to an entity that exists.
    if (auto close = p.picture_button("newui_exit_00.OZT", {x + 13, 392, 36, 29}, 8))
        p.entity(*close).insert(ui::Close{PANE}).insert(ui::Clicks{});
}

}  // namespace

void key(Maybe<Keys> keys, Maybe<hud::Typing> typing, Maybe<menu::Menu> menu, ResMut<ui::Panes> panes, ResMut<windows::Open> open) {
    // Reacting to just_pressed gives one toggle per key press, not one per frame while T is held.
    if (!keys || !(*keys)->just_pressed(engine::input::KeyCode::KeyT)) return;
    // While a text field, the chat or an NPC talk takes the keys, T must not toggle the window.
    if (typing && ((*typing)->chat || (*typing)->field || (*typing)->npc)) return;
    if (menu && (*menu)->game_open) return;
    toggle(*panes, *open);
}

void follow(ResMut<ui::Panes> panes, Maybe<windows::Open> open, ResMut<Quests> qs, Line line, Local<bool> was_character) {
    const bool character = open && (*open)->character;
    const windows::Open* o = open ? &open->get() : nullptr;
    // Only a change of the character window acts here, so the pane is not placed anew every frame.
    if (panes.read().is_open(PANE) && character != *was_character) {
        if (character) {
            // Closing and reopening moves the pane to its docked place. Both happen before the
            // open state is compared below, so the move is not reported to the server as a
            // closing.
            panes->close(PANE);
            panes->open(PANE, {docked_x(o), 0}, {ui::SIDE_WIDTH, ui::GAME_HEIGHT});
        } else if (panes.read().rect(PANE)->x0 == docked_x(o) && !panes.read().entries.empty()) {
            const bool floating = std::ranges::any_of(panes.read().entries, [](const ui::Pane& p) {
                return p.id == PANE && p.kind == ui::Kind::Floating;
            });
            if (floating) panes->close(PANE);
        }
    }
    *was_character = character;
    // Comparing the pane with the remembered flag catches a closing whatever caused it, and the
    // flag makes the message go out once per closing. Without a connection the flag still changes
    // and nothing is sent later.
    const bool now = panes.read().is_open(PANE);
    if (now && !qs.read().shown) {
        qs->shown = true;
    } else if (!now && qs.read().shown) {
        qs->shown = false;
        engine::log::info("quests: window closed");
        if (line && (*line)->line) (*line)->get().send({0xC1, 0x03, 0x31});
    }
}

void tabs(TabPresses presses, ResMut<Quests> qs) {
    for (auto [button, state] : presses) {
        // Pressing the tab already shown is skipped, which avoids a needless write and log line.
        if (state != Pressed::Pressed || button.tab == qs.read().tab) continue;
        qs->tab = button.tab;
        engine::log::info("quest: tab {}", button.tab);
    }
}

std::size_t intro_first(std::size_t lines, std::size_t first, std::int32_t rows) {
    // With 5 lines the last allowed start is 2: from first 1, 3 rows down gives 4, clamped to 2,
    // and 3 rows up gives -2, clamped to 0. The sum is signed so that it can go below zero before
    // clamping.
    const std::size_t last = lines > INTRO_ROWS ? lines - INTRO_ROWS : 0;
    return std::size_t(std::clamp<std::int64_t>(std::int64_t(first) + rows, 0, std::int64_t(last)));
}

void scroll(ecs::MessageReader<engine::input::MouseWheel> wheel, std::optional<PrimaryWindow> window, Maybe<hud::Display> display,
            Res<ui::Panes> panes, ResMut<Quests> qs) {
    float turned = 0;  // in lines; a touchpad's pixels count 30 to the line
    // The wheel is read before the checks below, so turns made elsewhere are not left over to
    // scroll the text later.
    for (const engine::input::MouseWheel& w : wheel.read())
        turned += w.unit == engine::input::MouseScrollUnit::Pixel ? w.y / 30 : w.y;
    const auto rect = panes->rect(PANE);
    if (turned == 0 || !rect || qs.read().tab != 0 || !window) return;
    const std::optional<glm::vec2> cursor = (*window)->cursor_position();
    if (!cursor) return;
    // The cursor is brought into the virtual coordinates that the pane's rectangle uses before
    // they are compared.
    const glm::vec2 at = hud::scale(**window, display ? **display : hud::Display{}).to_virtual(*cursor);
    if (at.x < rect->x0 || at.x >= rect->x0 + WIDTH || at.y < 0 || at.y >= rect->y1) return;
    // Away from the player shows the earlier lines, as every list of the client does.
    const std::size_t lines = ui::wrap_px(tooltip::gt(2825), 140, true).size();
    const auto rows = std::int32_t(std::lround(-turned));
    // A small turn still moves one line: 12 touchpad pixels are 0.4 lines, which rounds to 0 rows,
    // so the sign decides and the result is -1. Several events in one frame are summed first.
    const std::size_t first = intro_first(lines, qs.read().intro_first, rows != 0 ? rows : turned > 0 ? -1 : 1);
    if (first != qs.read().intro_first) qs->intro_first = first;
}

std::optional<Shown> shown_quest(std::span<const Quest> list, const Quests& qs, std::uint8_t code, std::uint16_t level,
                                 bool season6, const inventory::Inventory* inv) {
    const std::size_t n = list.size();
    if (n == 0) return std::nullopt;
    // Without season 6 the list ends at quest 3, or earlier when the table is shorter.
    std::size_t last = season6 || n < 4 ? n - 1 : 3;
    // Codes 12 to 19, class indexes 3 and 4, start at quest 4. Without season 6 that lies behind
    // the last quest, so they get none.
    const std::size_t first = code >= 12 && code <= 19 ? 4 : 0;
    // Quest 3 is left out for codes 0-3 and 8-11; codes 4-7, class index 1, keep it. If it would
    // be the last quest, the range ends at 2 instead.
    const bool skip3 = code < 12 && (code >> 2) != 1;
    if (skip3 && last == 3) last = 2;
    if (first > last) return std::nullopt;
    // Stays one past the end when all quests in the range are complete; the min below then brings
    // it back to the last one.
    std::size_t p = last + 1;
    for (std::size_t q = first; q <= last; ++q) {
        if (skip3 && q == 3) continue;
        if (qs.state(q) != COMPLETE) {
            p = q;
            break;
        }
    }
    Shown s;
    // The first unfinished quest, or the highest one if that is further on. With last 3 and quests
    // 0 and 1 complete, p is 2; highest 1 shows quest 2, highest 3 shows quest 3.
    s.quest = std::min(last, std::max<std::size_t>(p, qs.highest));
    const Hero hero{std::uint8_t(code >> 2), level, 0};
    s.page = start_page(list, s.quest, qs, hero, inv, false, false);
    const std::uint8_t st = qs.state(s.quest);
    // These are text numbers that repaint looks up, not states.
    s.status = st == ACTIVE ? 931 : st == COMPLETE ? 932 : 930;
    return s;
}

void window(ui::Canvas canvas, Res<ui::Panes> panes, Res<Quests> qs, Maybe<hud::Stats> stats, Maybe<windows::Hero> hero,
            Maybe<inventory::Inventory> inv, Local<std::optional<WindowKey>> kept) {
    const auto rect = panes->rect(PANE);
    // Closed now and at the last painting: nothing to do.
    if (!rect && !*kept) return;
    // Stays empty when the pane has just closed. The canvas is then taken without drawing
    // anything, and kept is cleared so that the next opening paints again.
    std::optional<WindowKey> next;
    if (rect) {
        const hud::Stats* s = stats ? &stats->get() : nullptr;
        const std::uint8_t code = class_code(s, hero ? &hero->get() : nullptr);
        // The key is built every frame the pane is open, and an equal key ends the function before
        // any painting.
        next = WindowKey{rect->x0, qs->tab,
                         shown_quest(quests(), *qs, code, s ? s->level : 0, seasons::on(6), inv ? &inv->get() : nullptr),
                         qs->intro_first};
        if (*kept == next) return;
    }
    // Logged on opening or when the tab changes, so a repaint caused by scrolling alone adds no
    // line.
    if (next && (!*kept || (*kept)->tab != next->tab)) engine::log::info("quest: window on tab {}", next->tab);
    if (next && next->shown && (!*kept || (*kept)->shown != next->shown))
        engine::log::info("quests: window shows quest {} page {} text {}", next->shown->quest, next->shown->page, next->shown->status);
    *kept = next;
    ui::Paint p = canvas.paint(PANE);
    if (next) repaint(p, next->x, next->tab, next->shown, next->first);
}

}  // namespace quest
