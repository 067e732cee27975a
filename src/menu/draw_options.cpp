// The desktop options window (three tabs: Game, Display, Sound) and the Move list.
#include <fmt/format.h>

#include <algorithm>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "menu/systems.hpp"
#include "tooltip/texts.hpp"
#include "ui/veil.hpp"
#include "worlds/worlds.hpp"

namespace menu {

using namespace engine::ecs;
using engine::render::Color;

namespace {

// The position in this array is the tab's number, as stored in Menu::tab, so the order must match
// the rows that desk_rows returns for 0, 1 and 2.
constexpr std::array<std::string_view, 3> DESK_TAB_KEYS = {"menu.game", "menu.display", "menu.sound"};

void frame(Draw& d) {
    d.pic("newui_msgbox_back.OZJ", {225, 5, 190, 289}, std::nullopt, 30);
    d.pic("newui_option_top.OZT", {225, 5, 190, 64}, std::nullopt, 31);
    // Eighteen side pieces of 10 fill the height from 69 to 249, where the bottom picture begins.
    for (int i = 0; i < 18; ++i) {
        d.pic("newui_option_back06(L).OZT", {225, 69 + 10.0f * i, 21, 10}, std::nullopt, 31);
        d.pic("newui_option_back06(R).OZT", {394, 69 + 10.0f * i, 21, 10}, std::nullopt, 31);
    }
    d.pic("newui_item_back03.OZT", {225, 249, 190, 45}, std::nullopt, 31);
    d.text(true, tooltip::gt(385), {225, 17, 190}, colour::WHITE, ui::CENTRE);
}

void tabs(Draw& d, std::uint8_t selected) {
    d.pic("newui_guild_tab01.OZT", {237, 43, 166, 22}, std::nullopt, 32);
    // The highlight is placed by arithmetic, at 237, 293 or 349, so the caller has to pass a tab
    // from 0 to 2.
    d.pic("newui_guild_tab02.OZT", {237 + 56.0f * selected, 43, 56, 22}, std::nullopt, 33);
    for (std::uint8_t i = 0; i < 3; ++i) {
        d.text(false, i18n::tr(DESK_TAB_KEYS[i]), {238 + 56.0f * i, 49, 56},
               i == selected ? colour::WHITE : Color::srgb8(170, 170, 170), ui::CENTRE);
        // The invisible boxes lie on layer 34, above both tab pictures, and carry the tab's number
        // as the button's value, which act stores in the menu.
        d.button(d.box({237 + 56.0f * i, 43, 56, 22}, colour::NONE, 34), Btn{Btn::Tag::Tab, i});
    }
}

// Lays out one row from `y`; the next row's y.
float row(Draw& d, const Desk& r, float y) {
    d.pic("newui_option_point.OZT", {245, y + 6, 10, 10}, std::nullopt, 32);
    if (auto* t = std::get_if<Desk::Toggle>(&r.row)) {
        d.text(false, t->label, {265, y + 5, 108}, colour::WHITE, ui::LEFT);
        // The picture holds both states, the ticked one in the upper 15 rows and the empty one in
        // the lower 15. Only this square takes the press, not the label beside it.
        const ui::Rect region = t->on ? ui::Rect{0, 0, 15, 15} : ui::Rect{0, 15, 15, 30};
        if (auto check = d.pic("newui_option_check.OZT", {375, y, 15, 15}, region, 33)) d.button(*check, t->action);
        return y + 22;
    }
    if (auto* v = std::get_if<Desk::Value>(&r.row)) {
        d.text(false, v->label, {265, y + 5, 100}, colour::WHITE, ui::LEFT);
        d.button(d.box({343, y + 1, 52, 18}, Color::srgb8(0, 0, 0, 128), 33), v->action);
        d.text(false, v->value, {343, y + 5, 52}, colour::YELLOW, ui::CENTRE);
        return y + 22;
    }
    const auto& s = std::get<Desk::Slider>(r.row);
    d.text(false, fmt::format("{} {}%", s.label, s.value), {265, y + 5, 150}, colour::WHITE, ui::LEFT);
    // The bar is placed by its tag and not by y, so that it lies where menu::sliders looks for the
    // pointer. The return value also counts from the bar, which brings the rows after it back in
    // step.
    const float bar = slider_top(s.action.tag);  // the row's y + 5
    if (auto b = d.pic("newui_option_volume01.OZT", {258, bar, 124, 16}, std::nullopt, 32)) d.button(*b, s.action);
    // The filled part is cropped to the value and not squeezed: 25% shows the first 31 of 124
    // units. At 0 there is nothing to draw, so the picture is left out.
    const float f = 124.0f * float(s.value) / 100;
    if (f > 0) d.pic("newui_option_volume02.OZT", {258, bar, f, 16}, ui::Rect{0, 0, f, 16}, 33);
    return bar - 5 + 22;
}

}  // namespace

void draw_desktop_options(Draw& d, const Scene& s) {
    frame(d);
    // act stores the button's value unchecked, and the number indexes three-element arrays here,
    // so it is limited first.
    const std::uint8_t tab = std::min<std::uint8_t>(s.menu.tab, 2);
    tabs(d, tab);
    const std::vector<Desk> rows = desk_rows(s.menu, tab, s.mana_at);
    float y = 74;
    bool slider_before = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool slider = std::holds_alternative<Desk::Slider>(rows[i].row);
        // A line goes above each row but the first, except between two neighbouring sliders, which
        // read as one group. After such a group the next row is moved down by 12.
        if (i > 0 && !(slider_before && slider)) {
            if (slider_before) y += 12;
            d.pic("newui_option_line.OZJ", {243, y - 5, 154, 2}, std::nullopt, 32);
        }
        y = row(d, rows[i], y);
        slider_before = slider;
    }
    if (auto close = d.pic("newui_button_close.OZT", {293, 273, 54, 30}, ui::Rect{0, 0, 54, 30}, 33)) {
        d.button(*close, Btn{Btn::CloseOptions});
        d.entity(*close).insert(ui::Frames{54, 30});
    }
    engine::log::info("menu: Options {} tab on a computer ({} rows, 190x{:.0f} at {:.0f},{:.0f}, Close ends at {:.0f})",
                      DESK_TABS[tab], rows.size(), 289.0f, 225.0f, 5.0f, 303.0f);
}

// [SECTION] Move list

namespace {

struct MoveLook {
    Color name, level, cost;
    bool usable = false;
};

MoveLook look_of(const Scene& s, const Warp& w, std::uint16_t need) {
    const Color grey = Color::srgb8(110, 110, 110), dark_red = Color::srgb8(164, 39, 17), red = Color::srgb8(255, 51, 26);
    // A map missing from the world data makes the whole row grey, before level or cost is looked
    // at.
    if (!worlds::by_map(w.map)) return {grey, grey, grey, false};
    const bool level_ok = s.stats.level >= need, zen_ok = s.stats.zen >= w.cost;
    const bool usable = level_ok && zen_ok && !map_refusal(w.map, s.inventory.items) && s.pk <= 4;
    if (usable) return {colour::WHITE, colour::WHITE, colour::WHITE, true};
    // The bright red marks what is lacking. With level 100 against a need of 150 and enough zen,
    // the level is red and the name and cost are dark red. If an item rule or the PK state is the
    // only obstacle, all three are dark red.
    return {dark_red, level_ok ? dark_red : red, zen_ok ? dark_red : red, false};
}

// Why a row cannot be used, in the words and order the /move command refuses it with.
RefusedRow refusal_of(const Scene& s, const Warp& w, std::uint16_t need) {
    // Meant for rows that look_of found unusable. The tests run through the same conditions, so
    // when PK state, map, items and level all pass, the final branch can only mean too little zen.
    if (s.pk > 4) return {"An outlaw cannot use the /warp command."};
    if (!worlds::by_map(w.map)) return {std::string(w.name) + " isn't in this client's game data, so it can't be shown.", true};
    std::string why;
    if (const auto text = map_refusal(w.map, s.inventory.items)) why = tooltip::gt(*text);
    else if (s.stats.level < need) why = tooltip::fmt(253, need);
    else why = tooltip::gt(423);
    // Game data without its texts still gets a word on the screen.
    if (why.empty()) why = i18n::tr("menu.you_cannot_move_there_now");
    return {why};
}

}  // namespace

void draw_moves(Draw& d, const Scene& s) {
    const std::size_t from = d.spawned.size();
    const bool big = s.menu.big_rows;
    const float hm = big ? 341.6f : 427;
    // A window among the others: drawn over those opened before it and under those opened after.
    d.in_pane(MOVE_PANE);
    d.box({1, 1, 230, hm}, ui::veil(0.8f), 30);  // its grey rows stay readable over a bright world
    d.text(true, i18n::tr("menu.move"), {1, 5, 230}, colour::YELLOW, ui::CENTRE);
    const Color blue = Color::srgb8(127, 178, 255);
    d.text(false, i18n::tr("menu.map"), {18, 25, 90}, blue, ui::CENTRE);
    d.text(false, i18n::tr("menu.min_level"), {75, 25, 90}, blue, ui::CENTRE);
    d.text(false, i18n::tr("menu.cost"), {115, 25, 90}, blue, ui::CENTRE);
    if (s.pk > 4) engine::log::info("menu: Move window greyed, a murderer (PK state {})", s.pk);
    const std::vector<Warp>& list = s.moves.list();
    // Rows shown at once: 11 of height 24, or 26 of height 14.
    const std::size_t page = big ? 11 : 26;
    const float rh = big ? 24 : 14;
    const std::size_t count = list.size();
    // Keeps the last page full and avoids an unsigned wrap for short lists. With 30 entries, 26
    // rows and a scroll of 10, the first row is entry 4; a list that fits starts at 0.
    const std::size_t first = std::min(s.menu.warp_scroll, count > page ? count - page : 0);
    for (std::size_t i = 0; i < page && first + i < count; ++i) {
        const Warp& w = list[first + i];
        // The level for the hero's class is worked out once and used for the number shown, the
        // colours and the refusal, so the three agree.
        const std::uint16_t need = shown_level(w.level, s.stats.class_);
        const MoveLook look = look_of(s, w, need);
        // Centres a 14-high text line in the row: large rows add 5. The hit box below takes that
        // off again, so neighbouring boxes meet without a gap.
        const float yt = (rh - 14) / 2 + rh * float(i) + 39;
        d.text(false, w.name, {18, yt, 90}, look.name, ui::CENTRE);
        d.text(false, std::to_string(need), {75, yt, 90}, look.level, ui::CENTRE);
        d.text(false, std::to_string(w.cost), {115, yt, 90}, look.cost, ui::CENTRE);
        const Entity hit = d.box({3, yt - (rh - 14) / 2 - 1, 208, rh}, colour::NONE, 33);
        // A refused row becomes a toolkit button without a Btn. Its press therefore goes to
        // menu::refused_rows, and it gets no Row.
        if (!look.usable) {
            // A click that did nothing at all read as a broken list.
            d.entity(hit).insert(engine::ui::Button{}).insert(refusal_of(s, w, need));
            continue;
        }
        d.button(hit, Btn{Btn::Warp, w.id});
        d.entity(hit).insert(Row{});
    }
    const float bar = rh * float(page);
    d.pic("newui_scrollbar_up.OZT", {217, 36, 7, 3}, std::nullopt, 31);
    d.pic("newui_scrollbar_m.OZT", {217, 39, 7, bar - 6}, std::nullopt, 31);
    d.pic("newui_scrollbar_down.OZT", {217, 36 + bar - 3, 7, 3}, std::nullopt, 31);
    // At least 1, because a list that fits on one page would otherwise divide by zero below.
    const float span = float(std::max<std::size_t>(1, count > page ? count - page : 0));
    // The thumb is 30 high and travels the rest of the bar. With small rows the bar is 364, so the
    // thumb moves from 36 to 370 and ends at 400, level with the bar.
    d.pic("newui_scroll_on.OZT", {213, 36 + (bar - 30) * float(first) / span, 15, 30}, std::nullopt, 32);
    d.button(d.box({3, hm - 19, 225, 14}, Color::srgb8(153, 0, 0), 32), Btn{Btn::CloseMove});
    d.text(false, i18n::tr("menu.close"), {3, hm - 18, 225}, colour::WHITE, ui::CENTRE);
    // Taken back so that whatever is drawn next does not land in the Move list's pane.
    d.in_pane(std::nullopt);
    if (!s.zooms.cover[BAR_MENU].active || !big) return;
    // Grown about the window's own corner at 1, 1: 341.6 * 1.25 is 427, the height of the list
    // with small rows.
    for (std::size_t i = from; i < d.spawned.size(); ++i) d.entity(d.spawned[i]).insert(hud::Zoom{1, 1, 1.25f});
}

}  // namespace menu
