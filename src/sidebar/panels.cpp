// The strip with its two tabs and the two panels: the hunting tracker's counters and the
// target's name, level and life; the tab pictures made at start-up; the tab and tool buttons;
// the monster the target panel follows.
#include <cmath>

#include <fmt/format.h>

#include "engine/asset/assets.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/text.hpp"
#include "i18n/i18n.hpp"
#include "monster_level/monster_level.hpp"
#include "sidebar/systems.hpp"
#include "vocab/cashshop/toggle.hpp"

namespace sidebar {

using namespace engine::ecs;
namespace eui = engine::ui;
using engine::render::Color;

namespace {

// Draws the strip and the panels from shared state and handles presses on their buttons.
// make_icons has to run first, as both drawing systems return until its pictures exist. Presses
// change the shown panel in Sidebar, and aim keeps the followed monster's id in Aim, which
// snapshot reads together with the tracker and stats. Each drawing system remembers what it last
// painted and paints again only when that, the sidebar state or, for panels, the panes have
// changed.
constexpr Color GREY176 = Color::linear8(176, 176, 176);
constexpr Color GREY150 = Color::linear8(150, 150, 150);
constexpr Color WHITE = Color::linear8(255, 255, 255);
constexpr Color GOLD = Color::linear8(255, 219, 92);
constexpr Color GREEN = Color::linear8(110, 214, 70);
constexpr Color ORANGE = Color::linear8(255, 120, 90);

// [SECTION] Tab pictures

using Rgba = std::vector<std::uint8_t>;
constexpr int ICON = 60;

void put(Rgba& px, int x, int y, std::array<std::uint8_t, 4> c) {
    // Without this test an x past the edge would land in the next row, and a y past the edge
    // outside the buffer.
    if (x < 0 || y < 0 || x >= ICON || y >= ICON) return;
    std::copy(c.begin(), c.end(), px.begin() + (y * ICON + x) * 4);
}

// A yellow arrow pointing up over a green bar.
Rgba xp_icon() {
    Rgba px(ICON * ICON * 4, 0);
    // Each row is two pixels wider than the one above: row 6 is empty, row 7 covers x 29 to 30 and
    // row 29 covers x 7 to 52.
    for (int y = 6; y < 30; ++y)
        for (int x = 30 - (y - 6); x <= 29 + (y - 6); ++x) put(px, x, y, {250, 210, 40, 255});
    for (int y = 30; y < 42; ++y)
        for (int x = 22; x < 38; ++x) put(px, x, y, {250, 210, 40, 255});
    for (int y = 46; y < 54; ++y)
        for (int x = 8; x < 52; ++x) put(px, x, y, {70, 200, 60, 255});
    return px;
}

// A red target ring with a cross.
Rgba target_icon() {
    Rgba px(ICON * ICON * 4, 0);
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x) {
            // 29.5 is the middle of pixels 0 to 59, so the ring is even on all sides. The arms of
            // the cross come out four pixels wide, 28 to 31.
            const float d = std::hypot(float(x) - 29.5f, float(y) - 29.5f);
            const bool ring = (d > 20 && d < 26) || d < 5;
            const bool cross = (std::abs(x - 29.5f) < 2 || std::abs(y - 29.5f) < 2) && d < 29;
            if (ring || cross) put(px, x, y, {225, 40, 40, 255});
        }
    return px;
}

// [SECTION] Painting helpers

eui::TextShadow shadow(int alpha = 200) { return {{1, 1}, Color::linear(0, 0, 0, float(alpha) / 255)}; }

Entity say(ui::Paint& p, bool bold, std::string_view s, ui::Line at, Color c, ui::Align align, float scale,
           std::int32_t depth = 8) {
    const Entity e = bold ? p.bold(s, at, c, align, depth) : p.text(s, at, c, align, depth);
    p.entity(e).insert(hud::FontScale{scale}).insert(shadow());
    return e;
}

Entity image(ui::Paint& p, engine::asset::Handle<engine::render::Image> h, ui::Box b, Color tint, std::int32_t depth) {
    eui::ImageNode img;
    img.image = h;
    img.color = tint;
    img.image_mode = eui::NodeImageMode::stretch();
    // Spawned directly instead of through a Paint helper, so p.z is added by hand and the entity
    // is passed to p.tag.
    const Entity e = p.commands()
                         .spawn(eui::Node::absolute(), hud::Virt{b.x, b.y, b.x + b.w, b.y + b.h},
                                eui::GlobalZIndex{p.z + depth}, std::move(img))
                         .id();
    return p.tag(e);
}

}  // namespace

void tab(ui::Paint& p, const Icons& icons, Panel panel, ui::Box r, float s, bool active, bool clickable,
         std::int32_t z) {
    // The active tab is cut from 84 down in the sheet, two heights of 42 below the idle one.
    const ui::Rect source = active ? ui::Rect{0, 84, 38, 126} : ui::Rect{0, 0, 38, 42};
    if (auto b = p.crop("newui_menu_Bt01.OZT", r, source, z)) {
        p.entity(*b).insert(eui::Button{}).insert(ui::Clicks{});
        // Only a tab with StripTab carries the panel that strip_press reads. draw_panel asks for
        // it; draw_strip does not.
        if (clickable) p.entity(*b).insert(StripTab{panel});
        if (!active) p.entity(*b).insert(ui::Frames{38, 42});
    }
    const float k = active ? 1.0f : 0.66f;
    image(p, icons.tabs[std::size_t(panel)], {r.x + (r.w - s) / 2, r.y + (r.h - s) / 2, s, s}, Color::linear(k, k, k, 1),
          z + 1);
}

void gauge(ui::Paint& p, ui::Box r, Color fill, int segments, float fraction) {
    p.quad(r, GREY150, 7);
    p.quad({r.x + 1, r.y + 1, r.w - 2, r.h - 2}, Color::linear8(14, 14, 14), 7);
    // The border takes one unit on each side, so a gauge 146 wide has 144 to fill, and a fraction
    // of 0.5 gives 72. Clamping keeps the fill inside the border.
    const float filled = std::round(std::clamp(fraction, 0.0f, 1.0f) * (r.w - 2));
    if (filled > 0) p.quad({r.x + 1, r.y + 1, filled, r.h - 2}, fill, 8);
    // Ten segments need nine dividers; 0 or 1 draws none.
    for (int i = 1; i < segments; ++i)
        p.quad({r.x + 1 + (r.w - 2) * float(i) / float(segments), r.y + 1, 1, r.h - 2}, Color::linear8(20, 4, 4), 9);
}

// Life comes in steps of 1/250, and an unknown life counts as full. The result is rounded to the
// nearest percent: 125 gives 50, 249 gives 100, and 1 gives 0, so a monster that is still alive
// can show 0 %.
std::uint32_t life_percent(std::optional<std::uint8_t> life) {
    const std::uint32_t v = life ? std::min<std::uint32_t>(*life, 250) : 250;
    return (100 * v + 124) / 250;
}
float life_fraction(std::optional<std::uint8_t> life) {
    return life ? float(std::min<std::uint32_t>(*life, 250)) / 250 : 1.0f;
}
// Works in 64 bits because a maximum above about 17 million times 250 no longer fits in 32. With
// 125 of 250 steps and a maximum of 3000 the result is 1500.
std::uint32_t life_now(std::optional<std::uint8_t> life, std::uint32_t max) {
    const std::uint64_t v = life ? std::min<std::uint32_t>(*life, 250) : 250;
    return std::uint32_t((std::uint64_t(max) * v + 125) / 250);
}

std::string debug(const View& v) {
    if (const auto* x = std::get_if<XpView>(&v))
        return fmt::format("Xp {{ name: {}, level: {}, secs: {}, gained: {}, kills: {}, damage: {}, zen: {}, exp: {}, "
                           "dps: {} }}",
                           text::debug(x->name), x->level, x->secs, x->t.gained, x->t.kills, x->t.damage, x->t.zen,
                           x->exp, text::debug(x->dps));
    const auto& t = std::get<std::optional<TargetShow>>(v);
    if (!t) return "Target(None)";
    return fmt::format("Target(Some(({}, {}, {}, {})))", text::debug(t->name), text::debug(t->level),
                       text::debug(t->life), text::debug(t->max));
}

void make_icons(Commands commands, ResMut<engine::asset::Assets<engine::render::Image>> images) {
    Icons icons;
    // The order has to follow the values of Panel, since tab picks a picture by the panel's
    // number.
    const std::array<Rgba, 2> pictures{xp_icon(), target_icon()};
    for (std::size_t i = 0; i < 2; ++i) {
        auto img = engine::render::Image::from_rgba(ICON, ICON, pictures[i]);
        // If a picture cannot be made, one transparent pixel takes its place, so the tab still has
        // an image to show.
        icons.tabs[i] = images->add(img ? std::move(*img) : *engine::render::Image::from_rgba(1, 1, Rgba(4, 0)));
    }
    commands.insert_resource(icons);
}

void strip_press(TabPresses tabs, ResMut<Sidebar> sidebar) {
    for (auto [i, t] : tabs) {
        if (i != eui::Interaction::Pressed) continue;
        sidebar->panel = toggle(sidebar.read().panel, t.panel);
        engine::log::info("sidebar: {} tab, {} open", title(t.panel), debug(sidebar.read().panel));
    }
}

void tool_press(ToolPresses tools, ResMut<Sidebar> sidebar) {
    for (auto [i, t] : tools) {
        if (i != eui::Interaction::Pressed) continue;
        sidebar->panel = toggle(sidebar.read().panel, t.panel);
        engine::log::info("sidebar: Command > Tools > {}, {} open", title(t.panel), debug(sidebar.read().panel));
    }
}

namespace {

// Kinds 700 and 701 pass even with an owner or a player's shape. They must still be fighters, and
// an actor without a kind never passes.
bool qualifies(const actors::Actor& a) {
    const bool plain = a.kind && !a.owner && !a.player_shaped;
    const bool boss = a.kind && (*a.kind == 700 || *a.kind == 701);
    return a.fighter && (plain || boss);
}

// Gives null when there is no actor table, the id is not in it, or its entity is not matched by
// the query, so callers test one pointer for all three.
const actors::Actor* actor_of(const Maybe<actors::Actors>& ids, const ActorQuery& actors, std::uint16_t id) {
    if (!ids) return nullptr;
    const auto e = (*ids)->try_get(id);
    return e ? actors.try_get(*e) : nullptr;
}

}  // namespace

void aim(Maybe<combat::Hovered> hovered, Query<const player::Player> heroes, Maybe<actors::Actors> ids,
         ActorQuery actors, ResMut<Aim> aim) {
    // The hovered monster is taken first and an attacked one replaces it below: hovering over 7
    // while attacking 12 follows 12. An actor that does not qualify leaves the earlier choice
    // standing.
    std::optional<std::uint16_t> candidate;
    if (hovered && (*hovered)->actor)
        if (const actors::Actor* a = actors.try_get(*(*hovered)->actor); a && qualifies(*a)) candidate = a->id;
    for (const player::Player& p : heroes)
        if (p.attack)
            if (const actors::Actor* a = actor_of(ids, actors, *p.attack); a && qualifies(*a)) candidate = a->id;
    if (candidate) {
        // Assigned only when it differs, so a steady target is not written again on every run.
        if (aim.read().id != candidate) aim->id = candidate;
        return;
    }
    if (!aim.read().id) return;
    // With nothing hovered or attacked the last monster stays, so its panel does not empty when
    // the pointer moves off. It is dropped once its actor is gone or no longer qualifies.
    const actors::Actor* a = actor_of(ids, actors, *aim.read().id);
    if (!a || !qualifies(*a)) aim->id = std::nullopt;
}

void draw_strip(ui::Canvas canvas, PrimaryWindow window, Around around, Res<ui::Panes> panes, Res<Sidebar> sidebar,
                Res<Grab> grab, Maybe<Icons> icons, Local<StripMemo> memo) {
    if (!icons) return;
    const Frame f = around.frame(*window, *panes);
    // Uses the drag preview if there is one, so the strip follows the pointer before a dock is
    // stored.
    const Geometry g = layout(f, grab->shown(sidebar->dock));
    // layout has already rounded these sides, so comparing them as whole numbers misses no move.
    const std::array<int, 4> whole{int(g.strip.x0), int(g.strip.y0), int(g.strip.x1), int(g.strip.y1)};
    // The full-screen shop leaves no column for the strip: pushed to the left edge it lay over
    // the shop's wallet tabs.
    const bool shop = panes->is_open(cashshop::PANE);
    const auto now = std::tuple(f.compact, sidebar->panel, whole, g.across, shop);
    // A change of the state also repaints: leaving play marks it so, having removed the strip.
    if (memo->painted == now && !sidebar.is_changed()) return;
    // Before the first paint there is no memory, which counts as the shop being closed.
    if (const bool was = memo->painted && std::get<4>(*memo->painted); shop != was)
        engine::log::info("sidebar: the strip {} the cash shop", shop ? "gives way to" : "is back after");
    memo->painted = now;
    // Begun before the return below, so a compact screen or the open shop gets an empty strip;
    // draw_panel does the same for a closed panel.
    ui::Paint p = canvas.paint(STRIP_ID);
    if (f.compact || shop) return;
    const ui::Rect& s = g.strip;
    if (auto back = p.stretch("newui_msgbox_back.OZJ", {s.x0, s.y0, s.width(), s.height()}, 20))
        p.entity(*back).insert(eui::Button{});
    const auto frame = [&](ui::Rect r, Color c) {
        p.quad({r.x0, r.y0, r.width(), 1}, c, 21);
        p.quad({r.x0, r.y1 - 1, r.width(), 1}, c, 21);
        p.quad({r.x0, r.y0, 1, r.height()}, c, 21);
        p.quad({r.x1 - 1, r.y0, 1, r.height()}, c, 21);
    };
    frame(s, Color::linear8(120, 120, 120));
    frame({s.x0 + 1, s.y0 + 1, s.x1 - 1, s.y1 - 1}, Color::linear8(10, 10, 10));
    for (Panel panel : PANELS) {
        // A tab is 24 long with a gap of 5, so the second starts 29 after the first.
        const float k = float(panel == Panel::Xp ? 0 : 29);
        const ui::Box r = g.across ? ui::Box{s.x0 + 4 + k, s.y0 + 2, 24, 20} : ui::Box{s.x0 + 2, s.y0 + 4 + k, 20, 24};
        tab(p, **icons, panel, r, 15, sidebar->panel == panel, false, 22);
    }
    // A drag repaints at each whole unit moved, so the line is left out until it ends.
    if (!std::holds_alternative<Grab::Dragging>(grab->stage))
        engine::log::debug("sidebar: strip at x {:.0f}, y {:.0f} with [Xp, Target]{}, {} open", s.x0, s.y0,
                          g.across ? " in a row" : "", debug(sidebar->panel));
}

namespace {

// Collects all the changing values a panel shows into one comparable value. draw_panel compares it
// with the last one, so a new figure on a panel has to be added here, or a change to it alone
// would not repaint.
View snapshot(Panel panel, const PanelIn& in, const ActorQuery& actors) {
    const double now = in.clock.now();
    if (panel == Panel::Xp) {
        XpView x;
        if (in.stats) {
            x.name = (*in.stats)->name;
            x.level = (*in.stats)->level;
            x.exp = (*in.stats)->experience;
        }
        x.t = *in.tracker;
        // Whole seconds keep the view equal within a second unless another figure moves. A start
        // later than now counts as 0.
        x.secs = num::saturate<std::uint64_t>(std::trunc(std::max(now - x.t.start, 0.0)));
        x.dps = {x.t.dps_now(now), x.t.dps_average(now)};
        return x;
    }
    if (!in.aim->id) return std::optional<TargetShow>{};
    const actors::Actor* a = actor_of(in.ids, actors, *in.aim->id);
    if (!a) return std::optional<TargetShow>{};
    TargetShow t;
    t.name = a->name;
    if (a->kind)
        if (auto row = monster_level::row(*a->kind)) {
            // A level or life of 0 in the table is left unset, and paint_target then leaves out
            // that text.
            if (row->level > 0) t.level = std::uint16_t(row->level);
            if (row->life > 0) t.max = std::uint32_t(row->life);
        }
    // A dead actor shows 0 whatever the health table still holds. A living one missing from that
    // table keeps an unset life, which is drawn as full.
    if (a->dead) t.life = 0;
    else if (in.health)
        if (auto it = (*in.health)->life.find(a->id); it != (*in.health)->life.end()) t.life = it->second;
    return std::optional(t);
}

void paint_target(ui::Paint& p, float x, float top, const std::optional<TargetShow>& t) {
    if (!t) {
        say(p, true, i18n::tr("sidebar.no_target"), {x, top + 98, 190}, GREY176, ui::CENTRE, 11.0f / 9);
        say(p, false, i18n::tr("sidebar.click_a_monster"), {x, top + 116, 190}, GREY150, ui::CENTRE, 10.0f / 9);
        say(p, false, i18n::tr("sidebar.to_see_it_here"), {x, top + 130, 190}, GREY150, ui::CENTRE, 10.0f / 9);
        return;
    }
    say(p, true, t->name, {x, top + 70, 190}, WHITE, ui::CENTRE, 23.0f / 18);
    if (t->level)
        say(p, true, i18n::fill(i18n::tr("sidebar.level_lv"), {{"lv", std::to_string(*t->level)}}), {x, top + 85, 190},
            GOLD, ui::CENTRE, 10.0f / 9);
    gauge(p, {x + 22, top + 107, 146, 15}, Color::linear8(196, 40, 40), 10, life_fraction(t->life));
    const std::string pct = fmt::format("{} %", life_percent(t->life));
    // With a known maximum, two halves of 73 share the gauge's width of 146: points on the left,
    // percent on the right. Without it only the percent is shown, centred on the panel.
    if (t->max) {
        say(p, true, thousands(life_now(t->life, *t->max)), {x + 22, top + 128, 73}, WHITE, ui::CENTRE, 14.0f / 9);
        say(p, false, i18n::fill(i18n::tr("sidebar.of_max_hp"), {{"max", thousands(*t->max)}}), {x + 22, top + 145, 73},
            GREY150, ui::CENTRE, 1);
        say(p, true, pct, {x + 95, top + 128, 73}, GOLD, ui::CENTRE, 14.0f / 9);
        say(p, false, "left", {x + 95, top + 145, 73}, GREY150, ui::CENTRE, 1);
    } else {
        say(p, true, pct, {x, top + 128, 190}, GOLD, ui::CENTRE, 14.0f / 9);
        say(p, false, "left", {x, top + 145, 190}, GREY150, ui::CENTRE, 1);
    }
}

// One line of the tracker: its distance below the panel's top, the key of its label, the finished
// value and that value's colour.
struct Row {
    float offset;
    std::string_view key;
    std::string value;
    Color colour;
};

void paint_xp(ui::Paint& p, float x, float top, float y, float h, const XpView& v) {
    say(p, true, v.name, {x + 22, top + 62, 146}, GOLD, ui::LEFT, 4.0f / 3);
    say(p, true, i18n::fill(i18n::tr("sidebar.level_level"), {{"level", std::to_string(v.level)}}),
        {x + 22, top + 62, 146}, WHITE, ui::RIGHT, 4.0f / 3);
    // The time is rebuilt from the view instead of read from the clock, so what is drawn depends
    // only on what draw_panel compared. A start of 100 and 12 seconds give 112.
    const Figures f = figures(v.t, v.t.start + double(v.secs), v.level, v.exp);
    const std::string next = f.top ? std::string(i18n::tr("sidebar.top_level"))
                                   : i18n::fill(i18n::tr("sidebar.left"), {{"left", thousands(f.left)}});
    const auto dps = [](const std::optional<std::uint64_t>& d) { return d ? thousands(*d) : std::string("-"); };
    std::vector<Row> rows{
        {80, "sidebar.session", session_time(f.secs), WHITE},
        {94, "sidebar.exp_gained", thousands(v.t.gained), GREEN},
        {108, "sidebar.exp_hour", per_hour(f, f.exp_hour), GOLD},
        {122, "sidebar.kills", thousands(v.t.kills), WHITE},
        {140, "sidebar.to_next_level", next, WHITE},
    };
    // At the top level these rows and the gauge are left out but the rows below keep their
    // offsets, so the space stays empty.
    if (!f.top) {
        rows.push_back({176, "sidebar.time_to_level", time_to_level(f), WHITE});
        rows.push_back({190, "sidebar.kills_to_level", kills_to_level(v.t, f), WHITE});
    }
    rows.push_back({208, "sidebar.damage_dealt", thousands(v.t.damage), ORANGE});
    rows.push_back({222, "sidebar.dps_now", dps(v.dps[0]), ORANGE});
    rows.push_back({236, "sidebar.dps_average", dps(v.dps[1]), WHITE});
    rows.push_back({254, "sidebar.zen_looted", thousands(v.t.zen), GOLD});
    rows.push_back({268, "sidebar.zen_hour", per_hour(f, f.zen_hour), GOLD});
    for (const Row& r : rows) {
        // Label and value share one box, aligned to opposite sides, so a long translation can run
        // into a long number.
        say(p, false, i18n::tr(r.key), {x + 22, top + r.offset, 146}, GREY176, ui::LEFT, 7.0f / 6);
        say(p, true, r.value, {x + 22, top + r.offset, 146}, r.colour, ui::RIGHT, 7.0f / 6);
    }
    if (!f.top) {
        gauge(p, {x + 22, top + 154, 146, 12}, Color::linear8(96, 200, 56), 0, f.fraction);
        // The figure moves along with the end of the fill: at 0.5 it starts 72 units in. From
        // about 0.71 it stops at 102, so that it does not run far past the gauge.
        const Entity pct = p.bold(level_percent(f.fraction), {x + 25 + std::min(f.fraction * 144, 102.0f), top + 154.5f, 44},
                                  WHITE, ui::LEFT, 9);
        p.entity(pct).insert(shadow(220));
    }
    // Placed from the panel's bottom, so the tab row of a compact panel does not move it.
    if (auto reset = p.text_button(i18n::tr("sidebar.reset"), {x + 62, y + h - 37, 92}, 7))
        p.entity(*reset).insert(ResetButton{});
}

}  // namespace

void draw_panel(ui::Canvas canvas, PrimaryWindow window, Maybe<hud::Display> display, Res<ui::Panes> panes,
                Res<Sidebar> sidebar, PanelIn in, ActorQuery actors, Maybe<Icons> icons,
                Local<std::array<std::optional<View>, 2>> views) {
    if (!icons) return;
    const hud::Display none{};
    const bool small = compact(*window, display ? **display : none);
    const bool both = panes->is_open(pane_id(Panel::Xp)) && panes->is_open(pane_id(Panel::Target));
    for (Panel panel : PANELS) {
        // The last view painted for this panel; empty means it is not on screen.
        auto& kept = (*views)[std::size_t(panel)];
        const std::string_view id = pane_id(panel);
        const auto rect = panes->rect(id);
        if (!rect) {
            // A closed panel is cleared once, on the first run after it closes, and then skipped.
            if (kept) {
                kept.reset();
                (void)canvas.paint(id);
            }
            continue;
        }
        View view = snapshot(panel, in, actors);
        if (kept && *kept == view && !panes.is_changed() && !sidebar.is_changed()) continue;
        // The tracker's counters change all the time, so that panel is logged only when it opens.
        // The target panel is logged at each change of its view, but not when the same view is
        // merely repainted, say after a move.
        const bool fresh = !kept || kept->index() != view.index() || panel == Panel::Target;
        const bool log = fresh && (!kept || !(*kept == view));
        ui::Paint p = canvas.paint(id);
        // The upper of two open sidebar panes draws above the other.
        bool upper = false;
        if (both)
            for (const ui::Pane& e : panes->entries)
                if (e.id == pane_id(Panel::Xp) || e.id == pane_id(Panel::Target)) upper = e.id == id;
        // The later of the two in the pane list wins, and its higher base lifts all it paints over
        // the other panel.
        p.z = upper ? 31 : 24;
        const float x = rect->x0, y = rect->y0, h = rect->height();
        p.frame_on({x, y, PANEL_W, h}, title(panel));
        float top = y;
        if (small) {
            // The contents move down by 22 to make room for the tabs, which matches the extra
            // height from panel_height.
            top = y + 22;
            for (Panel t : PANELS)
                tab(p, **icons, t, {x + (t == Panel::Xp ? 22.0f : 50.0f), y + 34, 24, 18}, 9, t == panel, true, 7);
        }
        if (const auto* xv = std::get_if<XpView>(&view)) paint_xp(p, x, top, y, h, *xv);
        else paint_target(p, x, top, std::get<std::optional<TargetShow>>(view));
        if (auto close = p.img("newui_exit_00.OZT", {x + 13, y + h - 37, 36, 29}, 7))
            p.entity(*close).insert(eui::Button{}).insert(ui::Close{id}).insert(ui::Clicks{});
        if (log) engine::log::info("sidebar: {} drawn at {:.0f},{:.0f}: {}", title(panel), x, y, debug(view));
        // Moved last, because the painting and the log line above still read the view.
        kept = std::move(view);
    }
}

}  // namespace sidebar
