// The phone options window: its placement between the safe-area insets (menu::plan) and its
// drawing with four tabs, sliding switches, segmented buttons and volume bars. Lengths are
// logical window pixels from hud::scale's offsets; every node gets hud::Zoom 1 / s, which
// maps it into the virtual screen.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "engine/ui/node.hpp"
#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"
#include "layout/layout.hpp"
#include "menu/systems.hpp"
#include "tooltip/texts.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"

namespace menu {

using namespace engine::ecs;
using engine::render::Color;
namespace eui = engine::ui;

namespace {

float rnd(float v) { return std::round(v); }

// The row capacity: 6, or 5 on small screens that are no tablets.
int capacity(const Window& window, const hud::Display& display) {
    // Taken from the whole window, while h counts only the game strip. plan picks the large layout
    // by h alone, so six rows can also come with the compact measures.
    const float shortest = std::min(window.width(), window.height());
    const float h = hud::screen(window, display).game;
    return shortest >= 600 || h >= 460 ? 6 : 5;
}

}  // namespace

// Gives nothing outside phone mode. Otherwise it fits the window between the insets, with r the
// free width and u the lowest usable edge, first in raw window pixels; the offset of hud::scale is
// taken off at the end.
std::optional<Placement> plan(const Window& window, const hud::Display& display, bool phone) {
    if (!phone) return std::nullopt;
    const float w = window.width(), h = hud::screen(window, display).game;
    const safe::Insets in = safe::insets(display.safe, display.upright);
    const float r = w - in.left - in.right, u = h - in.bottom;
    float t = in.top + 6;
    const float n = float(capacity(window, display));
    Placement p;
    p.large = h >= 460;
    float base = 0;
    if (p.large) {
        p.k = 1.6f, p.v = std::min(r - 16, 640.0f), p.p = 58, p.fs = 18, p.th = 44, p.a = 1.9f, base = 204, p.o = 22;
        // Centres rows, fixed parts and the 22 px by which Close hangs below the frame, then lifts
        // the result by 30: with u = 768 and six rows, (768 - 574) / 2 - 30 = 67. It never rises
        // above the top inset plus 6.
        t = std::max(t, (u - (n * 58 + 204 + 22)) * 0.5f - 30);
    } else {
        p.k = 1.2f, p.v = std::min({std::max(0.6f * w, 472.0f), 520.0f, r - 16});
        // The rows share the height left after 180 px: 161 of fixed parts, 17 of Close below the
        // frame and 2 spare. With u = 369, t = 6 and five rows that is 183 / 5 = 36.6. The lower
        // bound wins on very short screens, where the window may then reach past u.
        p.p = std::min(std::max((u - t - 180) / n, n > 5 ? 32.0f : 36.0f), 50.0f);
        p.fs = 15, p.th = 36, p.a = 1.45f, base = 161, p.o = 17;
    }
    const hud::Transform s = hud::scale(window, display);
    p.x = in.left + (r - p.v) / 2 - s.x;
    p.y = t - s.y;
    // base is the height without rows. In the compact layout 97 of the 161 lie above the first row
    // (53 + 36 + 8, as in Layout::rows_top) and 64 below the last, so a change to those measures
    // must be made here too.
    p.h = n * p.p + base;
    // The volume bar gets what the inner width leaves after 3 font sizes for the percentage, a gap
    // of 6 and 11.6 font sizes for the label. At a width of 506.4 and font size 15: 506.4 - 62 -
    // 45 - 6 - 174, rounded to 219.
    p.sw = rnd(p.v - 2 * (rnd(21 * p.k) + 6) - 3 * p.fs - 6 - 11.6f * p.fs);
    p.zoom = 1 / s.scale;
    return p;
}

namespace {

// One rounded, bordered box.
Entity rounded(Draw& d, ui::Box b, Color fill, int layer, eui::BorderRadius radius, std::optional<Color> border) {
    const Entity e = d.box(b, fill, layer);
    eui::Node node = eui::Node::absolute();
    if (border) node.border = eui::UiRect::all(eui::Val::px(1));
    d.entity(e).insert(node).insert(radius);
    if (border) d.entity(e).insert(eui::BorderColor::all(*border));
    return e;
}

// The geometry of the drawing, from the placement.
struct Layout {
    // Held by reference, so the placement must outlive the layout.
    const Placement& p;
    float m = 0, x0 = 0, x1 = 0, cw = 0, pitch = 0, rows_top = 0, b = 0;
    Layout(const Placement& pl, std::size_t rows, int cap) : p(pl) {
        m = rnd(21 * p.k) + 6;
        x0 = p.x + m;
        x1 = p.x + p.v - m;
        cw = p.large ? 58 : 50;
        // More rows than the capacity are squeezed into the same height: six rows at capacity 5
        // turn 36.6 into 30.5. Fewer rows keep the full pitch, and the max avoids a division by
        // zero for an empty tab.
        pitch = p.p * std::min(float(cap) / float(std::max<std::size_t>(rows, 1)), 1.0f);
        rows_top = p.y + rnd(44 * p.k) + p.th + 8;
        b = rnd(10 * p.k);
    }
};

void frame(Draw& d, const Placement& p) {
    d.pic("newui_msgbox_back.OZJ", {p.x, p.y, p.v, p.h}, ui::Rect{0, 0, 225, 512}, 30);
    const float l = rnd(72 * p.k);
    // Draws a strip in three pieces: both 72 px ends keep their proportions at scale k, and only
    // the 46 px between them stretch to the window's width.
    auto three = [&](std::string_view name, float y, float h, float rh, int layer) {
        d.pic(name, {p.x, y, l, h}, ui::Rect{0, 0, 72, rh}, layer);
        d.pic(name, {p.x + l, y, p.v - 2 * l, h}, ui::Rect{72, 0, 118, rh}, layer);
        d.pic(name, {p.x + p.v - l, y, l, h}, ui::Rect{118, 0, 190, rh}, layer);
    };
    three("newui_option_top.OZT", p.y, 64 * p.k, 64, 31);
    // Counts in source pixels, from below the 64 px top strip in tiles of 10. The last tile may
    // run past the start of the bottom strip, which hides the excess because it lies one layer
    // higher.
    for (float t = 64; t < p.h / p.k - 45; t += 10) {
        d.pic("newui_option_back06(L).OZT", {p.x, p.y + p.k * t, 21 * p.k, 10 * p.k}, ui::Rect{0, 0, 21, 10}, 31);
        d.pic("newui_option_back06(R).OZT", {p.x + p.v - 21 * p.k, p.y + p.k * t, 21 * p.k, 10 * p.k}, ui::Rect{0, 0, 21, 10}, 31);
    }
    const float bottom = rnd(45 * p.k);
    three("newui_item_back03.OZT", p.y + p.h - bottom, bottom, 45, 32);
    d.shadow(true, tooltip::gt(385), {p.x, p.y + rnd(12 * p.k), p.v}, p.fs, colour::WHITE, ui::CENTRE);
}

void tabs(Draw& d, const Placement& p, std::uint8_t selected) {
    constexpr std::array<std::string_view, 4> KEYS = {"menu.game", "menu.display", "menu.chat", "menu.sound"};
    // Four tabs with three gaps of 6, hence the 18. The margin and y repeat Layout's m and the
    // first term of its rows_top, and must stay in step with them.
    const float m = rnd(21 * p.k) + 6, tw = (p.v - 2 * m - 18) / 4, y = p.y + rnd(44 * p.k);
    for (std::uint8_t i = 0; i < 4; ++i) {
        const ui::Box at{p.x + m + (tw + 6) * i, y, tw, p.th};
        std::optional<Entity> tab;
        if (i == selected) {
            tab = rounded(d, at, colour::GOLD, 33, eui::BorderRadius::all(eui::Val::px(5)), colour::LIGHT_GOLD);
        } else if ((tab = d.pic("newui_guild_tab04.OZT", at, ui::Rect{0, 0, 56, 22}, 33))) {
            eui::Node node = eui::Node::absolute();
            node.border = eui::UiRect::all(eui::Val::px(1));
            d.entity(*tab).insert(node).insert(eui::BorderColor::all(colour::DARK));
        }
        // An unselected tab whose picture could not be drawn gets no button, though its label
        // still appears.
        if (tab) d.button(*tab, Btn{Btn::Tab, i});
        d.shadow(false, i18n::tr(KEYS[i]), {at.x, y + (p.th - 1.3f * (p.fs - 1)) / 2, tw}, p.fs - 1,
                 i == selected ? Color::srgb8(0, 0, 0) : colour::YELLOW, ui::CENTRE);
    }
}

void toggle(Draw& d, const Layout& g, float top, float middle, const Ctl::Toggle& t) {
    // The click box covers the whole row, so a tap on the label switches it too.
    d.button(d.box({g.x0, top, g.x1 - g.x0, g.pitch}, colour::NONE, 33), t.action);
    const float tw = rnd(1.35f * g.cw), k = rnd(0.68f * g.cw), tx = g.x1 - tw, ty = middle - k / 2;
    rounded(d, {tx, ty, tw, k}, t.on ? Color::srgb8(146, 114, 50) : Color::srgb8(0, 0, 0, 153), 34,
            eui::BorderRadius::max(), t.on ? colour::LIGHT_GOLD : colour::BROWN);
    const float knob = k - 4;
    // At cw = 50 the switch is 68 wide and the knob 30: on puts it at tx + 36, 2 px from the right
    // edge, and off at tx + 3. The word below goes on the side the knob leaves free.
    rounded(d, {t.on ? tx + tw - knob - 2 : tx + 3, ty + 3, knob, knob},
            t.on ? Color::srgb8(214, 198, 150) : Color::srgb8(110, 110, 110), 35, eui::BorderRadius::max(), std::nullopt);
    const float size = g.p.fs - 4, wy = ty + (k - 1.3f * size) / 2;
    if (t.on) d.shadow(false, i18n::tr("menu.on"), {tx + 9, wy, 30}, size, Color::srgb8(27, 19, 6), ui::LEFT);
    else d.shadow(false, i18n::tr("menu.off"), {tx + tw - 38, wy, 30}, size, Color::srgb8(156, 138, 85), ui::RIGHT);
}

void segments(Draw& d, const Layout& g, float middle, const Ctl::Choices& list) {
    std::size_t longest = 0;
    for (const Ctl::Choice& c : list) longest = std::max(longest, text::char_count(c.label));
    const float fs = g.p.fs, m = float(list.size());
    // All segments share the width of the longest label, estimated at 0.6 of the font size per
    // character. Eight characters at size 13 give 62.4 + 22, rounded to 84; short labels fall back
    // to the minimum of 58 or 70.
    const float seg = std::max(rnd(0.6f * (fs - 2) * float(longest) + (g.p.large ? 30 : 22)), g.p.large ? 70.0f : 58.0f);
    // The second bound keeps the buttons of neighbouring rows apart when the pitch is small.
    const float gh = std::min(rnd(0.8f * g.cw), g.pitch - 5);
    const float gx = g.x1 - seg * m - 2, gy = middle - gh / 2;
    rounded(d, {gx, gy, seg * m + 2, gh + 2}, Color::srgb8(0, 0, 0, 140), 34, eui::BorderRadius::all(eui::Val::px(7)),
            colour::BROWN);
    for (std::size_t j = 0; j < list.size(); ++j) {
        const Ctl::Choice& c = list[j];
        const ui::Box at{g.x1 - seg * m - 1 + seg * float(j), gy + 1, seg, gh};
        if (c.selected) {
            const eui::Val r6 = eui::Val::px(6), zero = eui::Val::px(0);
            const bool first = j == 0, last = j + 1 == list.size();
            // Only the outer corners are rounded, to follow the surrounding box: the left ones on
            // the first segment, the right ones on the last, and all four on a lone choice.
            rounded(d, at, colour::GOLD, 35, {first ? r6 : zero, last ? r6 : zero, last ? r6 : zero, first ? r6 : zero},
                    std::nullopt);
        } else if (j > 0) {
            d.box({at.x, at.y, 1, gh}, Color::srgb8(60, 51, 32), 35);
        }
        d.shadow(false, c.label, {at.x, at.y + (gh - 1.3f * (fs - 2)) / 2, seg}, fs - 2,
                 c.selected ? Color::srgb8(0, 0, 0) : colour::YELLOW, ui::CENTRE);
        d.button(d.box(at, colour::NONE, 36), c.action);
    }
}

void slider(Draw& d, const Layout& g, float top, float middle, const Ctl::Slider& s) {
    const float fs = g.p.fs, sw = g.p.sw, bh = rnd(0.62f * g.cw);
    const float bx = g.x1 - rnd(3 * fs) - sw - 6;
    d.pic("newui_option_volume01.OZT", {bx, middle - bh / 2, sw, bh}, std::nullopt, 33);
    const std::uint8_t q = volume_steps(s.value);
    // Picture and source rectangle are cut by the same share, so the fill is cropped and not
    // squeezed: q = 5 shows 62 source pixels over half the bar. At q = 0 nothing is drawn.
    if (q >= 1) d.pic("newui_option_volume02.OZT", {bx, middle - bh / 2, sw * q / 10, bh}, ui::Rect{0, 0, 12.4f * q, 16}, 34);
    d.shadow(false, fmt::format("{}%", 10 * q), {g.x1 - rnd(3 * fs), middle - 0.6f * fs, rnd(3 * fs)}, fs, colour::YELLOW,
             ui::RIGHT);
    // Reaches 6 px past both ends of the bar and over the full row height, so the lowest and
    // highest settings are easier to hit.
    d.button(d.box({bx - 6, top, sw + 12, g.pitch}, colour::NONE, 36), s.action);
}

void row(Draw& d, const Layout& g, std::size_t i, const PhoneRow& r) {
    const float top = g.rows_top + g.pitch * float(i), middle = top + g.pitch / 2, fs = g.p.fs;
    if (i > 0) d.pic("newui_option_line.OZJ", {g.x0, top, g.x1 - g.x0, 2}, ui::Rect{0, 0, 154, 2}, 32);
    d.pic("newui_option_point.OZT", {g.x0 + 2, middle - g.b / 2, g.b, g.b}, ui::Rect{0, 0, 10, 10}, 32);
    const float lx = g.x0 + g.b + 12;
    // A lone label is centred on the row; with a hint it moves up and the smaller hint goes just
    // below the middle.
    if (r.hint.empty()) {
        d.shadow(false, i18n::tr(r.label), {lx, middle - 0.6f * fs, 260}, fs, colour::WHITE, ui::LEFT);
    } else {
        d.shadow(false, i18n::tr(r.label), {lx, middle - 1.05f * fs, 260}, fs, colour::WHITE, ui::LEFT);
        d.shadow(false, i18n::tr(r.hint), {lx, middle + 2, 300}, fs - 4, Color::srgb8(168, 168, 168), ui::LEFT);
    }
    if (auto* t = std::get_if<Ctl::Toggle>(&r.control.ctl)) toggle(d, g, top, middle, *t);
    else if (auto* c = std::get_if<Ctl::Choices>(&r.control.ctl)) segments(d, g, middle, *c);
    else slider(d, g, top, middle, std::get<Ctl::Slider>(r.control.ctl));
}

}  // namespace

// Needs s.placed to hold a placement, as it is read without a test. Rows are built before the
// layout because their number sets the pitch.
void draw_phone_options(Draw& d, const Scene& s) {
    const Placement& p = *s.placed;
    // Marks where this window's nodes begin, so that the loop at the end leaves alone whatever was
    // drawn before.
    const std::size_t from = d.spawned.size();
    // Keeps a larger stored tab number inside the four names that PHONE_TABS is indexed with
    // below.
    const std::uint8_t tab = std::min<std::uint8_t>(s.menu.tab, 3);
    const float w = s.window.width(), h = hud::screen(s.window, s.display).game;
    const RowFacts facts{s.mana_at, hud::tablet(s.window, s.display), true, std::min(w, s.window.height()), std::min(w, h),
                         layout::wanted(s.menu.big_windows, s.window, s.display)};
    const std::vector<PhoneRow> rows = phone_rows(s.menu, tab, facts);
    const Layout g(p, rows.size(), capacity(s.window, s.display));
    frame(d, p);
    tabs(d, p, tab);
    for (std::size_t i = 0; i < rows.size(); ++i) row(d, g, i, rows[i]);
    const float cw = rnd(54 * p.a), ch = rnd(30 * p.a);
    // Close straddles the lower edge: in the compact layout it is 44 high and starts 27 above the
    // edge, so 17 hang below, the amount plan sets aside.
    if (auto close = d.pic("newui_button_close.OZT", {p.x + std::floor((p.v - cw) / 2), p.y + p.h - rnd(0.62f * ch), cw, ch},
                           ui::Rect{0, 0, 54, 30}, 34)) {
        d.button(*close, Btn{Btn::CloseOptions});
        d.entity(*close).insert(ui::Frames{54, 30});
    }
    engine::log::info("menu: Options {} tab on a {} ({:.0f}x{:.0f} at {:.0f},{:.0f}, rows {:.1f})", PHONE_TABS[tab],
                      p.large ? "tablet" : "phone", p.v, p.h, p.x, p.y, g.pitch);
    // Measured in window pixels, the small window's Close reaches below virtual row 429: it
    // keeps the general transform there instead of the bar's.
    for (std::size_t i = from; i < d.spawned.size(); ++i)
        d.entity(d.spawned[i]).insert(hud::Zoom{0, 0, p.zoom}).insert(hud::General{});
}

}  // namespace menu
