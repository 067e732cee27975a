// The console window: gm::build_frame (frame, tab fields; rebuilt on a shape change only, so
// typing survives), gm::build_body (tabs, Players, Commands and Item maker bodies, answer
// line; rebuilt when dirty) and gm::pictures (the item maker's picture requests).
//
// Index: [SECTION] Pieces, [SECTION] Frame, [SECTION] Players, [SECTION] Commands,
//        [SECTION] Item maker, [SECTION] Body, [SECTION] Pictures
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/text.hpp"
#include "gm/fit.hpp"
#include "gm/systems.hpp"
#include "items/item_info/info.hpp"
#include "ui/legacy.hpp"
#include "ui/text.hpp"
#include "ui/veil.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "windows/character.hpp"
#include "worlds/worlds.hpp"

namespace gm {

namespace {

using engine::render::Color;
using ui::Box;
using ui::Paint;

constexpr Color TEXT = rgb(230, 220, 200), WHITE = rgb(255, 255, 255), HINT = rgb(140, 140, 140),
                CELL = rgb(53, 49, 48), CHOSEN = rgb(146, 134, 121), LINES = rgb(106, 97, 88), FIELD_BOX = rgb(30, 28, 26),
                ROW = rgb(90, 80, 60, 200), GOLD = rgb(250, 200, 50), WARN = rgb(255, 90, 60), CLEAR = rgb(0, 0, 0, 0);
// 2.18, the same offset that field gives its input, so labels and typed text stand on one line.
constexpr float BASE = 6.5f - 4.32f;  // a text row's box top below its row

// [SECTION] Pieces

void text_at(Paint& p, std::string_view t, float x, float y, float w, Color c, ui::Align a = ui::LEFT, bool bold = false,
             std::int32_t depth = 15) {
    const std::string_view shown = fit(t, w);
    const auto e = bold ? p.bold(shown, {x, y + BASE, w}, c, a, depth) : p.text(shown, {x, y + BASE, w}, c, a, depth);
    // Text is drawn at 0.8 of its size. check_row and commands_body use the same factor when they
    // measure or wrap, so change them together.
    p.entity(e).insert(hud::FontScale{0.8f});
}

// An invisible quad that carries the act to run when it is clicked. Its depth of 17 puts it above
// the body's drawings at 13 to 16, while an open picker list uses 23 to 27 to cover these areas.
void hit(Paint& p, Box r, Act act, std::int32_t depth = 17) {
    const auto e = p.quad(r, CLEAR, depth);
    p.entity(e).insert(engine::ui::Button{}).insert(engine::ui::Interaction{}).insert(Hit{std::move(act)});
}

// The picture and the clickable area are separate: the first at depth 13, the second over the same
// box.
void button(Paint& p, std::string_view label, Box r, Act act) {
    ui::legacy::button(p, fit(label, r.w), r, 13);
    hit(p, r, std::move(act));
}

// Draws a box and four edge lines behind the input. Belongs in build_frame, not in the body, which
// is redrawn while the user types.
void field(Paint& p, std::string_view id, float x, float y, float w, std::uint8_t limit) {
    p.quad({x, y, w, 14}, FIELD_BOX, 13);
    for (Box b : {Box{x, y, w, 1}, Box{x, y + 14, w, 1}, Box{x, y, 1, 15}, Box{x + w - 1, y, 1, 15}}) p.quad(b, LINES, 14);
    const auto e = p.field(id, {x + 3, y + 2.18f, w - 5, 12}, limit, false, 15);
    p.entity(e).insert(hud::FontScale{0.8f});
}

// Empty for a name that is neither the map nor a choice. The position in this list is the index
// that Choose stores, so its order must match what Console::choice looks up.
std::vector<std::string> shown_choices(std::string_view name) {
    std::vector<std::string> out;
    if (name == "map") {
        for (const MapEntry& m : MAPS) out.push_back(map_shown(m));
    } else if (const auto list = choices(name)) {
        for (const Choice& c : *list) out.emplace_back(c.shown);
    }
    return out;
}

// An argument never chosen counts as index 0. The index comes back as stored, so callers clamp it
// to their list.
std::uint32_t chosen(const Console& c, std::string_view name) {
    const auto it = c.choices.find(name);
    return it == c.choices.end() ? 0 : it->second;
}

std::string chosen_shown(const Console& c, std::string_view name) {
    const std::vector<std::string> list = shown_choices(name);
    if (list.empty()) return {};
    return list[std::min<std::size_t>(chosen(c, name), list.size() - 1)];
}

// Draws the closed box and, when this name is the open one, its list. Callers pass only names that
// have choices.
void picker(Paint& p, std::string_view name, std::string_view shown, Box r, const Console& c) {
    p.quad(r, CELL, 13);
    p.quad({r.x, r.y + r.h, r.w, 1}, LINES, 14);
    text_at(p, shown, r.x + 3, r.y, r.w - 14, WHITE);
    text_at(p, "v", r.x + r.w - 10, r.y, 8, TEXT);
    hit(p, r, Act{act::Pick{std::string(name)}});
    if (c.open_pick != name) return;
    const std::vector<std::string> list = shown_choices(name);
    const float h = 13.0f * float(list.size()) + 4;
    // Opens upwards when the list would pass 410. A box at y 357 and 14 high with three rows needs
    // 371 + 43 = 414, so its list starts at 357 - 43 = 314.
    const float top = r.y + r.h + h > 410 ? r.y - h : r.y + r.h;
    p.quad({r.x, top, r.w, h}, rgb(10, 10, 10, 245), 23);
    for (Box b : {Box{r.x, top, r.w, 1}, Box{r.x, top + h - 1, r.w, 1}, Box{r.x, top, 1, h}, Box{r.x + r.w - 1, top, 1, h}})
        p.quad(b, rgb(146, 134, 121), 26);
    const std::uint32_t pick = chosen(c, name);
    for (std::size_t i = 0; i < list.size(); ++i) {
        const float y = top + 2 + 13.0f * float(i);
        if (i == std::min<std::size_t>(pick, list.size() - 1)) p.quad({r.x + 1, y, r.w - 2, 13}, rgb(90, 80, 60, 230), 24);
        text_at(p, list[i], r.x + 4, y, r.w - 8, WHITE, ui::LEFT, false, 25);
        // Depth 27 lies above the ordinary click areas at 17, so a click on the list doesn't reach
        // a button under it.
        hit(p, {r.x, y, r.w, 13}, Act{act::Choose{std::uint32_t(i), std::string(name)}}, 27);
    }
}

// Taken apart by position as [L, T, R, B, W, H] in the drawing functions, so the order of the
// members matters.
struct Pane {
    float L, T, R, B, W, H;
};
Pane pane_of(const ui::Rect& r) { return {r.x0, r.y0, r.x1, r.y1, r.width(), r.height()}; }

void check_row(Paint& p, float x, float y, float right, std::string_view label, bool on, Act act) {
    ui::legacy::check(p, {x, y + 2}, on, 14);
    const float room = std::max(right - x, 0.0f);
    text_at(p, label, x + 13, y, std::max(room - 14, 0.0f), on ? WHITE : TEXT);
    // The clickable width follows the label, 50 px of text giving 50 * 0.8 + 16 = 56, but never
    // passes right. That lets two boxes share a row.
    const float w = std::min(ui::text_width(label, false) * 0.8f + 16, room);
    hit(p, {x, y, w, 13}, std::move(act));
}

void stepper(Paint& p, float x, float T, int r, std::string_view label, std::string_view value, Act minus, Act plus) {
    // Rows are 18 apart: row 0 is at T + 64, row 1 at T + 82, and the next place, T + 100, holds
    // the luck and skill boxes.
    const float y = T + 64 + 18.0f * float(r);
    text_at(p, label, x, y, 50, TEXT);
    button(p, "-", {x + 52, y, 16, 14}, std::move(minus));
    p.quad({x + 70, y, 40, 14}, CELL, 13);
    text_at(p, value, x + 70, y, 40, WHITE, ui::CENTRE);
    button(p, "+", {x + 112, y, 16, 14}, std::move(plus));
}

}  // namespace

// [SECTION] Frame

void build_frame(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::ResMut<Console> console) {
    const std::optional<ui::Rect> r = panes->rect(WINDOW);
    const Console& c = console.read();
    std::optional<FrameKey> key;
    // Everything that moves or changes the fields belongs in this key. Field texts stay out of it,
    // since typing would then rebuild the field being typed in.
    if (r) key = FrameKey{r->x0, r->y0, r->width(), r->height(), c.group, c.command, c.tab, c.who_state == WhoState::NoAnswer};
    // Closed and already cleared: nothing to do. When the window has just closed, built still
    // holds a key, so the code goes on once to clear it.
    if (!r && !c.built) return;
    if (r && key == c.built) return;
    console->built = key;
    // The body lies on this frame, so it is drawn again in the same pass; build_body runs after
    // this system.
    console->dirty = true;
    // Taken before the test for a closed window, so that a closed console is painted with nothing.
    Paint p = canvas.paint(WINDOW);
    if (!r) return;
    const auto [L, T, R, B, W, H] = pane_of(*r);
    ui::legacy::frame_see(p, {L, T, W, H}, "GM Console", 10, false, 1);
    // The frame's close squares stay clear: the console closes by /gm or its button.
    p.quad({R - 27, T + 8, 9, 9}, CLEAR, 12);
    p.quad({R - 16, T + 8, 9, 9}, CLEAR, 12);
    p.quad({L + 5, T + 21, W - 10, H - 26}, ui::veil(0.93f), 12);  // no world shows through the body
    p.quad({L + 8, T + 40, W - 16, 1}, LINES, 13);
    p.quad({L + 8, B - 24, W - 16, 1}, LINES, 13);
    switch (c.tab) {
        case Tab::Players: {
            text_at(p, "Filter", L + 8, T + 44, 30, TEXT);
            field(p, "filter", L + 38, T + 44, 120, 16);
            // players_body uses the same T + 285 for the buttons beside these fields; move both
            // together.
            const float A = T + 285;
            text_at(p, "Character", L + 8, A, 50, TEXT);
            field(p, "char", L + 58, A, 80, 10);
            // Each field stands 6 px right of its button in players_body: 8 + 60 + 6 = 74, then
            // 198 + 66 = 264 and 388 + 66 = 454.
            field(p, "minutes", L + 74, A + 24, 64, 6);
            field(p, "level", L + 264, A + 24, 64, 6);
            field(p, "zen", L + 454, A + 24, 64, 10);
            text_at(p, "x", L + 228, A + 48, 10, TEXT);
            field(p, "x", L + 238, A + 48, 32, 3);
            text_at(p, "y", L + 276, A + 48, 10, TEXT);
            field(p, "y", L + 286, A + 48, 32, 3);
            break;
        }
        case Tab::Commands: {
            // Rows follow the order of the arguments, 20 apart from T + 90. commands_body counts
            // the same keys to place its pickers and the Run button.
            const std::vector<std::string_view> k = keys(command_at(c.group, c.command).line);
            for (std::size_t i = 0; i < k.size(); ++i) {
                const float y = T + 90 + 20.0f * float(i);
                text_at(p, arg_label(k[i]), L + 282, y, 70, TEXT);
                // The label is drawn here but the picker belongs to the body, because it changes
                // when opened or chosen and this frame is not rebuilt for that.
                if (k[i] == "map" || choices(k[i])) continue;
                const auto id = known_name(k[i]);
                // An argument without a known field id keeps its label and gets no input.
                if (!id) continue;
                // Free text takes the rest of the row, 234 px in a window 600 wide; the others get
                // 120.
                field(p, *id, L + 354, y, k[i] == "text" ? W - 366 : 120, field_limit(k[i]));
            }
            break;
        }
        case Tab::Items:
            text_at(p, "Search", L + 8, T + 44, 34, TEXT);
            field(p, "search", L + 44, T + 44, 160, 24);
            text_at(p, "Durability", L + 216, T + 266, 50, TEXT);
            field(p, "dur", L + 268, T + 266, 36, 3);
            text_at(p, "Count", L + 316, T + 266, 34, TEXT);
            field(p, "count", L + 350, T + 266, 30, 2);
            break;
    }
}

// [SECTION] Players

namespace {

Color pk_colour(std::uint8_t level) {
    constexpr std::array<Color, 7> PK = {rgb(150, 255, 240), rgb(100, 120, 255), rgb(140, 180, 255), rgb(200, 220, 255),
                                         rgb(255, 150, 60),  rgb(255, 80, 30),   rgb(255, 0, 0)};
    // Seven colours, so levels above 6 use the last one instead of reading past the array.
    return PK[std::min<std::uint8_t>(level, 6)];
}

void players_body(Paint& p, const Pane& P, const Console& c, const ui::Fields& fields, double now) {
    const auto [L, T, R, B, W, H] = P;
    // The filtered rows. The status line counts the whole list from c.players and gives the size
    // of this one as "shown".
    const std::vector<const Who*> rows = c.rows();
    button(p, "Refresh", {L + 168, T + 44, 50, 14}, Act{act::Refresh{}});
    std::string status;
    // Covers the wait for a first list. After a Refresh with an old list on show, who_at is empty
    // and no status is drawn until the new answer ends.
    if (c.players.empty() && c.asked_at) {
        status = "Asking the server ...";
    } else if (c.who_at && c.who_state == WhoState::Answers) {
        const auto gms = std::ranges::count(c.players, Kind::Gm, &Who::kind);
        const auto ais = std::ranges::count(c.players, Kind::Ai, &Who::kind);
        status = fmt::format("{} online on server {}: {} GM, {} real, {} AI ({} shown, {:.0f} s ago)", c.players.size(),
                             c.server, gms, std::int64_t(c.players.size()) - gms - ais, ais, rows.size(),
                             std::max(now - *c.who_at, 0.0));
    }
    if (!status.empty()) text_at(p, status, L + 224, T + 44, W - 246, TEXT);
    p.quad({L + 8, T + 64, W - 30, 16}, CELL, 13);
    p.quad({L + 8, T + 80, W - 30, 1}, LINES, 14);
    for (const Column& col : COLUMNS) text_at(p, col.label, L + 12 + col.x, T + 66, 80, TEXT);
    // The filter can shorten the list after it was scrolled, so the top is clamped again here
    // before it is used as an index.
    const std::size_t top = rows.empty() ? 0 : std::min<std::size_t>(c.player_top, rows.size() - 1);
    for (std::size_t k = 0; k < VISIBLE_PLAYERS && top + k < rows.size(); ++k) {
        const Who& w = *rows[top + k];
        const float y = T + 82 + 13.0f * float(k);
        // Marked by name, not by row, so the mark follows the player when a new list comes in
        // another order.
        if (c.picked == w.name) p.quad({L + 8, y, W - 30, 13}, ROW, 13);
        // These six stand in the order of COLUMNS. The seventh column, the kind, is drawn apart
        // because its colour depends on the player.
        const std::string cells[] = {w.name,
                                     w.account,
                                     std::to_string(w.level),
                                     windows::class_name(w.class_),
                                     std::string(worlds::server_map_name(w.map)),
                                     fmt::format("{} {}", w.x, w.y)};
        for (std::size_t i = 0; i < 6; ++i) text_at(p, fit(cells[i], 84), L + 12 + COLUMNS[i].x, y, 90, TEXT);
        const float kx = L + 12 + COLUMNS[6].x;
        if (w.kind == Kind::Gm) text_at(p, "GM", kx, y, 90, GOLD);
        else if (w.kind == Kind::Ai) text_at(p, "AI", kx, y, 90, rgb(140, 140, 140));
        else text_at(p, "real", kx, y, 90, pk_colour(w.pk_level));
        hit(p, {L + 8, y, W - 30, 13}, Act{act::Player{w.name}});
    }
    if (rows.empty() && c.who_state == WhoState::Answers) text_at(p, "Nobody matches the filter.", L + 12, T + 84, 300, HINT);
    const auto [up, down] = ui::legacy::scrollbar(p, {R - 18, T + 80, 199}, VISIBLE_PLAYERS, rows.size(), top, 14);
    // The arrows move three rows; run clamps the result, so the ends need no test here.
    hit(p, up, Act{act::Scroll{0, -3}});
    hit(p, down, Act{act::Scroll{0, 3}});
    const float A = T + 285;
    p.quad({L + 8, A - 5, W - 16, 1}, LINES, 13);
    for (std::size_t i = 0; i < QUICK.size(); ++i) {
        const float x = L + 148 + 54.0f * float(i);
        button(p, QUICK[i].label, {x, A, 50, 14}, Act{act::Quick{std::uint8_t(i)}});
        // An underline in the warning colour marks the buttons that ask before they send.
        if (QUICK[i].asks) p.quad({x + 2, A + 12, 46, 1}, WARN, 16);
    }
    // These positions fix where build_frame puts the minutes, level and zen fields, each 66 px
    // further right.
    const float fx[] = {L + 8, L + 198, L + 388};
    for (std::size_t i = 0; i < FIELD_ACTS.size(); ++i)
        button(p, FIELD_ACTS[i].label, {fx[i], A + 24, 60, 14}, Act{act::FieldAct{std::uint8_t(i)}});
    button(p, "Move to", {L + 8, A + 48, 60, 14}, Act{act::MoveTo{}});
    // Drawn near the end, but it is the depth and not the drawing order that puts its open list
    // over the buttons and rows.
    picker(p, "map", chosen_shown(c, "map"), {L + 74, A + 48, 140, 14}, c);
    text_at(p, "empty x y: the map's arrival", L + 326, A + 48, 160, HINT);
    if (text::trim(fields.get(WINDOW, "char")).empty())
        text_at(p, "pick a player in the list, or type a name", L + 148, A - 16, 300, HINT);
}

// [SECTION] Commands

// The preview of a command line and whether it can be sent.
std::pair<std::string, bool> preview(const Cmd& cmd, const Console& c, const ui::Fields& fields) {
    // Uses fill, as carry does, so a missing value, a blank inside a word or too long a line shows
    // here before Run is pressed.
    const auto filled = fill(cmd.line, [&](std::string_view n) {
        if (n == "map" || choices(n)) return c.choice(n);
        const auto id = known_name(n);
        return id ? std::string(fields.get(WINDOW, *id)) : std::string();
    });
    if (filled) return {*filled, true};
    return {filled.error(), false};
}

void commands_body(Paint& p, const Pane& P, const Console& c, const ui::Fields& fields) {
    const auto [L, T, R, B, W, H] = P;
    for (std::size_t i = 0; i < GROUPS.size(); ++i) {
        const float y = T + 64 + 20.0f * float(i);
        const bool on = i == std::min<std::uint8_t>(c.group, 6);
        p.quad({L + 8, y, 110, 16}, on ? CHOSEN : CELL, 13);
        text_at(p, GROUPS[i].title, L + 14, y + 1, 102, on ? WHITE : TEXT);
        hit(p, {L + 8, y, 110, 16}, Act{act::Group{std::uint8_t(i)}});
    }
    p.quad({L + 124, T + 44, 150, 266}, Color::linear(0, 0, 0, 0.6f), 13);
    const auto cmds = GROUPS[std::min<std::uint8_t>(c.group, 6)].commands;
    // The stored index is clamped for drawing. Each group must hold at least one command, as
    // size() - 1 would wrap on an empty table.
    const std::uint32_t shown_cmd = std::min<std::uint32_t>(c.command, std::uint32_t(cmds.size() - 1));
    // Twenty rows of 13 px take 260 of the panel's 266.
    for (std::size_t k = 0; k < VISIBLE_COMMANDS && c.command_top + k < cmds.size(); ++k) {
        const std::size_t i = c.command_top + k;
        const float y = T + 47 + 13.0f * float(k);
        if (i == shown_cmd) p.quad({L + 124, y, 150, 13}, ROW, 14);
        text_at(p, cmds[i].label, L + 130, y, 142, i == shown_cmd ? WHITE : TEXT);
        hit(p, {L + 124, y, 150, 13}, Act{act::Command{std::uint32_t(i)}});
    }
    const Cmd& cmd = cmds[shown_cmd];
    const float D = L + 282, PW = W - 290;
    text_at(p, cmd.label, D, T + 44, PW, GOLD, ui::LEFT, true);
    // Wrapped at the unscaled width, because the text is drawn at 0.8: in a window 600 wide PW is
    // 310, which takes 387.5 px of full-size text.
    const std::vector<std::string> help = ui::wrap_px(cmd.help, PW / 0.8f, false);
    // At most two lines, at T + 58 and T + 70, so that the help ends above the first argument at T
    // + 90.
    for (std::size_t i = 0; i < std::min<std::size_t>(help.size(), 2); ++i) text_at(p, help[i], D, T + 58 + 12.0f * float(i), PW, TEXT);
    const std::vector<std::string_view> k = keys(cmd.line);
    // D + 72 is L + 354, the column where build_frame puts its fields, and the row step of 20 is
    // the same.
    for (std::size_t i = 0; i < k.size(); ++i)
        if (k[i] == "map" || choices(k[i])) picker(p, k[i], chosen_shown(c, k[i]), {D + 72, T + 90 + 20.0f * float(i), 140, 14}, c);
    const float n = float(k.size());
    // Moves down with the number of arguments: two of them put it at T + 136.
    button(p, "Run", {D, T + 96 + 20 * n, 60, 16}, Act{act::Run{}});
    const auto [line, ok] = preview(cmd, c, fields);
    // When the line can't be filled, the error takes its place in the grey hint colour.
    text_at(p, line, D + 68, T + 97 + 20 * n, PW - 70, ok ? WHITE : HINT);
    if (cmd.line.find("{x}") != std::string_view::npos || cmd.line.find("{x?}") != std::string_view::npos)
        text_at(p, "Your own tile is in the corner map's numbers.", D, T + 118 + 20 * n, PW, HINT);
}

// [SECTION] Item maker

// The item value the maker's picture and tooltip show.
items::Item shown_item(const Console& c, const ui::Fields& fields) {
    const Make& m = c.make;
    const auto def = item_info::info(m.group, m.index);
    std::uint8_t dur = byte_field(fields.get(WINDOW, "dur"));
    // 0 stands for the item's own durability, cut to 255 to fit a byte. An item without info shows
    // 1.
    if (dur == 0) dur = def ? std::uint8_t(std::min<std::uint16_t>(def->durability, 255)) : 1;
    // Excellent options bring the skill with them if the item has one, and item_options ticks its
    // Skill box by the same rule.
    const bool skill = def && def->skill != 0 && (m.skill || m.excellent != 0);
    return items::Item{.group = m.group,
                       .number = m.index,
                       .level = m.level,
                       .durability = dur,
                       .option = m.option,
                       .luck = m.luck,
                       .skill = skill,
                       .excellent = m.excellent,
                       .ancient = m.ancient,
                       .ancient_bonus = std::uint8_t(m.ancient == 0 ? 0 : std::clamp<std::uint8_t>(m.ancient_stat, 1, 2))};
}

// Returns the text colour and writes box only for the kinds with a coloured background. The caller
// must pass an empty box for each line, or the last background would carry over.
Color tip_colour(tooltip::LineColor k, std::optional<Color>& box) {
    using tooltip::LineColor;
    switch (k) {
        case LineColor::Blue: return rgb(128, 179, 255);
        case LineColor::Red: return rgb(255, 51, 26);
        case LineColor::Gold: return rgb(255, 204, 26);
        case LineColor::Green: return rgb(26, 255, 128);
        case LineColor::Grey: return rgb(102, 102, 102);
        case LineColor::Magenta: return rgb(255, 26, 255);
        case LineColor::Violet: return rgb(204, 128, 204);
        case LineColor::Orange: return rgb(255, 140, 40);
        case LineColor::WhiteOnRed: box = rgb(160, 0, 0); return WHITE;
        case LineColor::WhiteOnBlue: box = rgb(0, 0, 160); return WHITE;
        case LineColor::WhiteOnBrown: box = rgb(159, 102, 0); return WHITE;
        case LineColor::GreenOnBlue: box = rgb(60, 60, 200); return rgb(0, 255, 0);
        case LineColor::White: break;
    }
    return WHITE;
}

// None means the hero's own item. It is also none when the picked player has no name yet; the
// preview then shows the line for oneself, while create stops with an error.
std::optional<std::string> receiver(const Console& c, const ui::Fields& fields) {
    const std::string_view who = text::trim(fields.get(WINDOW, "char"));
    if (!c.for_picked || who.empty()) return std::nullopt;
    return std::string(who);
}

// The items tab's left column: the kind with its arrows, the kind's items and the recent makes.
void item_list(Paint& p, const Pane& P, const Console& c) {
    const auto [L, T, R, B, W, H] = P;
    const std::vector<Listed> list = found(c.search, c.kind);
    button(p, "<", {L + 8, T + 62, 16, 14}, Act{act::Kinds{-1}});
    p.quad({L + 26, T + 62, 160, 14}, CELL, 13);
    // The number is the size of the search result in this kind, not of the whole kind.
    text_at(p, fmt::format("{} ({})", KINDS[std::min<std::size_t>(c.kind, 16)], list.size()), L + 26, T + 62, 160, WHITE, ui::CENTRE);
    button(p, ">", {L + 188, T + 62, 16, 14}, Act{act::Kinds{1}});
    // 198 px hold exactly VISIBLE_ITEMS rows of 22. pictures repeats the same start and step for
    // the small pictures.
    p.quad({L + 8, T + 80, 182, 198}, Color::linear(0, 0, 0, 0.6f), 13);
    const std::size_t top = list.empty() ? 0 : std::min<std::size_t>(c.item_top, list.size() - 1);
    for (std::size_t k = 0; k < VISIBLE_ITEMS && top + k < list.size(); ++k) {
        const Listed& e = list[top + k];
        const float y = T + 80 + 22.0f * float(k);
        // c.make holds a group and index even before anything is chosen, so item_picked must be
        // tested too.
        if (c.item_picked && e.group == c.make.group && e.index == c.make.index) p.quad({L + 8, y, 182, 22}, ROW, 14);
        // The name starts at L + 36 to leave room for the picture, which pictures puts at L + 11
        // to L + 31.
        text_at(p, e.name, L + 36, y + 4, 138, WHITE);
        text_at(p, fmt::format("{}/{}", e.group, e.index), L + 154, y + 4, 34, HINT, ui::RIGHT);
        hit(p, {L + 8, y, 182, 22}, Act{act::Item{e.group, e.index}});
    }
    const auto [up, down] = ui::legacy::scrollbar(p, {L + 191, T + 80, 198}, VISIBLE_ITEMS, list.size(), top, 14);
    // The arrows move by nine rows, one full page.
    hit(p, up, Act{act::Scroll{2, -9}});
    hit(p, down, Act{act::Scroll{2, 9}});
    text_at(p, "Recent", L + 8, T + 284, 60, GOLD);
    for (std::size_t i = 0; i < c.recent.size(); ++i) {
        text_at(p, make_name(c.recent[i]), L + 14, T + 298 + 13.0f * float(i), 188, TEXT);
        // Sends the position in c.recent, newest first, which run uses to load that preset.
        hit(p, {L + 8, T + 298 + 13.0f * float(i), 196, 13}, Act{act::Recent{std::uint32_t(i)}});
    }
    if (c.recent.empty()) text_at(p, "the items you create come here", L + 14, T + 298, 196, HINT);
}

// The picked item's options at column X: level, option, luck, skill, excellent or wing
// options and the ancient set, as far as the item takes them.
void item_options(Paint& p, float X, float T, const Console& c) {
    const Make& m = c.make;
    stepper(p, X, T, 0, "Level", fmt::format("+{}", m.level), Act{act::Level{-1}}, Act{act::Level{1}});
    // One step is worth 4, so the highest option, 7, reads +28.
    if (c.takes.opt) stepper(p, X, T, 1, "Option", fmt::format("+{}", 4 * m.option), Act{act::Option{-1}}, Act{act::Option{1}});
    if (c.takes.luck) check_row(p, X, T + 100, X + 196, "Luck", m.luck, Act{act::Luck{}});
    // Ticked as well when an excellent option is set, although m.skill itself is left as it was.
    if (c.takes.skill) check_row(p, X + 60, T + 100, X + 196, "Skill", m.skill || m.excellent != 0, Act{act::Skill{}});
    // Where the ancient row goes if the item has no excellent options; otherwise it moves below
    // them.
    float y = T + 144;
    if (!c.takes.exc.empty()) {
        text_at(p, m.group == 12 ? "Wing options" : "Excellent", X, T + 144, 196, GOLD);
        for (std::size_t j = 0; j < c.takes.exc.size(); ++j) {
            const auto& [bit, name] = c.takes.exc[j];
            // The act carries the option's own bit, not its position j, because the item's list
            // decides which bits it offers.
            check_row(p, X + 4, T + 157 + 13.0f * float(j), X + 196, name, (m.excellent >> bit) & 1, Act{act::Excellent{bit}});
        }
        // Six options end at T + 157 + 65 + 17 = T + 239. The size is at least 1 here, so the
        // subtraction can't wrap.
        y = T + 157 + 13.0f * float(c.takes.exc.size() - 1) + 17;
    }
    if (c.takes.sets.empty()) return;
    text_at(p, "Ancient", X, y, 50, TEXT);
    const auto set = std::ranges::find(c.takes.sets, m.ancient, &std::pair<std::uint8_t, std::string>::first);
    // A value of 0, or a set this item doesn't have, isn't found and reads "not ancient".
    button(p, set == c.takes.sets.end() ? std::string_view("not ancient") : fit(set->second, 80), {X + 52, y, 86, 14},
           Act{act::Ancient{}});
    if (m.ancient != 0)
        button(p, fmt::format("+{} stat", 5 * std::clamp<std::uint8_t>(m.ancient_stat, 1, 2)), {X + 142, y, 50, 14},
               Act{act::AncientStat{}});
}

// Whom the item is for, the Create button and the command it sends, with where it lands.
void item_create(Paint& p, float X, float T, const Console& c, const ui::Fields& fields, std::string_view hero) {
    text_at(p, "0: its own", X + 52, T + 281, 60, HINT);
    text_at(p, "For", X, T + 298, 20, TEXT);
    // Both boxes show the same flag, one of them negated, so exactly one is ticked. "me" starts 36
    // px before the other box.
    check_row(p, X + 22, T + 298, X + 196, "me", !c.for_picked, Act{act::For{false}});
    const std::string_view who = text::trim(fields.get(WINDOW, "char"));
    check_row(p, X + 58, T + 298, X + 196, who.empty() ? std::string_view("the picked player") : who, c.for_picked, Act{act::For{true}});
    button(p, "Create", {X, T + 316, 70, 18}, Act{act::Create{}});
    // Merges the typed durability and count into a copy, as create does, so drawing leaves the
    // console unchanged.
    Make copy = c.make;
    copy.durability = byte_field(fields.get(WINDOW, "dur"));
    copy.count = count_field(fields.get(WINDOW, "count"));
    const std::string line = with_me(item_command(copy, receiver(c, fields)), hero);
    text_at(p, line, X + 74, T + 318, 120, HINT);
    // The same condition under which create refuses the line, told before the button is pressed.
    // The note on where the item lands gives way to it.
    if (c.who_state == WhoState::NoAnswer && line.starts_with("/give"))
        ui::legacy::label(p, "needs /give: not on this server yet", {X, T + 336 + BASE, 196}, WARN, ui::LEFT, 15);
    else text_at(p, line.starts_with("/item") ? "dropped at your feet" : "dropped at their feet, theirs to pick up", X, T + 336, 196, HINT);
}

// The item as it would be made, in its tooltip's lines on the right.
void item_tip(Paint& p, const Pane& P, const Console& c, const ui::Fields& fields, const hud::Stats& stats) {
    const auto [L, T, R, B, W, H] = P;
    p.quad({L + 420, T + 44, W - 428, H - 68}, Color::linear(0, 0, 0, 210 / 255.0f), 13);
    float ty = T + 48;
    for (const tooltip::Line& l : tooltip::item_lines_as(shown_item(c, fields), stats, {}, {}, false)) {
        // An empty line is a gap of 5 px in place of a full row of 11.
        if (l.text.empty()) {
            ty += 5;
            continue;
        }
        // Stops before a row would leave the panel: with a height of 392 the last row may start at
        // T + 356, and the panel ends at T + 368. Longer tooltips are cut there.
        if (ty > T + 44 + H - 68 - 12) break;
        std::optional<Color> box;
        const Color colour = tip_colour(l.color, box);
        if (box) p.quad({L + 421, ty, W - 430, 11}, *box, 14);
        text_at(p, l.text, L + 423, ty, W - 434, colour, ui::CENTRE, l.bold);
        ty += 11;
    }
}

void items_body(Paint& p, const Pane& P, const Console& c, const ui::Fields& fields, std::string_view hero,
                const hud::Stats& stats) {
    item_list(p, P, c);
    // build_frame puts the durability and count fields by this same column, L + 216.
    const float X = P.L + 216, T = P.T;
    const auto def = item_info::info(c.make.group, c.make.index);
    // Without a pick, or for an item without info, the list on the left is still drawn, so that
    // one can be chosen.
    if (!c.item_picked || !def) {
        text_at(p, "Pick an item from the list.", X, T + 114, 196, HINT, ui::CENTRE);
        return;
    }
    text_at(p, make_name(c.make), X, T + 44, 196, GOLD, ui::LEFT, true);
    // Leaves a margin of 3 px on each side of the large picture, which pictures puts at L + 359, T
    // + 65.
    p.quad({P.L + 356, T + 62, 54, 76}, Color::linear(0, 0, 0, 0.6f), 13);
    item_options(p, X, T, c);
    item_create(p, X, T, c, fields, hero);
    item_tip(p, P, c, fields, stats);
}

}  // namespace

// [SECTION] Body

void build_body(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::ResMut<Console> console, ecs::Res<ui::Fields> fields,
                std::optional<ecs::Res<hud::Stats>> stats, ecs::Res<engine::time::Time<>> time,
                ecs::Local<BodyState> state) {
    const double now = time->elapsed_secs_f64();
    const std::optional<ui::Rect> r = panes->rect(WINDOW);
    // Redraws the open Players tab once a second, so the age of the list goes on counting although
    // nothing else changed.
    if (console.read().tab == Tab::Players && r && now - state->last_tick >= 1) {
        state->last_tick = now;
        console->dirty = true;
    }
    // Compares all panes with the copy from the last drawing, so a move, opening or closing
    // redraws the body without the dirty mark.
    const bool panes_changed = state->panes != *panes;
    if (!console.read().dirty && !panes_changed) return;
    state->panes = *panes;
    // Cleared before the drawing, which then reads the console through a const reference.
    console->dirty = false;
    // Taken before the test for a closed window, as in build_frame, so that closing also empties
    // the body.
    Paint p = canvas.paint(BODY);
    if (!r) return;
    const Console& c = console.read();
    const Pane P = pane_of(*r);
    const auto [L, T, R, B, W, H] = P;
    for (std::size_t i = 0; i < TABS.size(); ++i) {
        const Box cell{L + 8 + 96.0f * float(i), T + 24, 92, 16};
        // The position in TABS is compared with the value of Tab, so both must keep the same
        // order.
        const bool on = i == std::size_t(c.tab);
        p.quad(cell, on ? CHOSEN : CELL, 13);
        text_at(p, TABS[i], cell.x, cell.y + 1, cell.w, on ? WHITE : TEXT, ui::CENTRE, on);
        hit(p, cell, Act{act::Tab{std::uint8_t(i)}});
    }
    // Stands in when there is no Stats resource. It is declared outside the switch because
    // items_body takes it by reference.
    const hud::Stats none;
    switch (c.tab) {
        case Tab::Players: players_body(p, P, c, *fields, now); break;
        case Tab::Commands: commands_body(p, P, c, *fields); break;
        case Tab::Items: items_body(p, P, c, *fields, stats ? std::string_view((*stats)->name) : "", stats ? **stats : none); break;
    }
    if (c.answer) text_at(p, c.answer->first, L + 8, B - 21, W - 16, c.answer->second);
}

// [SECTION] Pictures

void pictures(ecs::Res<ui::Panes> panes, ecs::Res<Console> console, ecs::Res<ui::Fields> fields,
              std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    if (!pictures) return;
    // Stays empty when the console is closed or on another tab. Handing over the empty list is
    // what removes the pictures drawn before.
    std::vector<windows::Pictures::Entry> ours;
    const std::optional<ui::Rect> r = panes->rect(WINDOW);
    const Console& c = *console;
    if (r && c.tab == Tab::Items) {
        const float L = r->x0, T = r->y0;
        const std::vector<Listed> list = found(c.search, c.kind);
        // The same clamp, start and row step as in item_list. If one changes without the other,
        // the pictures no longer match their rows.
        const std::size_t top = list.empty() ? 0 : std::min<std::size_t>(c.item_top, list.size() - 1);
        for (std::size_t k = 0; k < VISIBLE_ITEMS && top + k < list.size(); ++k) {
            // Each picture is 20 by 20 in a row of 22, which leaves 1 px above and below.
            const float y = T + 80 + 22.0f * float(k);
            ours.push_back({items::Item{.group = list[top + k].group, .number = list[top + k].index}, WINDOW,
                            {L + 11, y + 1, L + 31, y + 21}});
        }
        if (c.item_picked) ours.push_back({shown_item(c, *fields), WINDOW, {L + 359, T + 65, L + 407, T + 135}});
    }
    // Names the console as the sole owner to replace, so the entries of other windows stay in the
    // list.
    const std::string_view owners[] = {WINDOW};
    // Read without marking: every window's item pictures are drawn again when the list changes.
    const auto& entries = (*pictures).read().entries;
    std::vector<windows::Pictures::Entry> next = windows::Pictures::replaced(entries, owners, std::move(ours));
    // Written only when something differs, since writing marks the resource as changed.
    if (next != entries) (*pictures)->entries = std::move(next);
}

}  // namespace gm
