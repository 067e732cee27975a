// The phone tab strip: its pills in order, their widths and titles, and its drawing.
#include "chatwin/phone/strip.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "chatwin/frame.hpp"
#include "chatwin/phone/phone.hpp"
#include "engine/base/text.hpp"
#include "engine/ecs/world.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"

namespace chatwin {

using engine::ecs::Entity;
namespace eui = engine::ui;

namespace {

constexpr float TITLE = 15;     // px
constexpr float MOST = 176;     // the widest pill
// MOST less the 28 px before the title and the 14 after it: 176 - 42 = 134. Change it together
// with those.
constexpr float ROOM = 134;     // a title's room before its badge or close mark
constexpr float BUTTONS = 100;  // the sheet's buttons at the strip's right end
constexpr Rgb SELECTED{196, 154, 76}, HELD_SELECTED{150, 116, 56}, HELD{70, 56, 38}, BADGE{214, 64, 48};
constexpr Rgb DARK{24, 16, 6};

// Sorts public tabs (0) before threads (1) before the rest (2). The thread test must come first,
// since the channel list is dereferenced without a check after it; the size test likewise guards
// front() against an empty list.
int order_key(const Tab& t) {
    if (t.is_thread()) return 1;
    const auto& list = *t.chans();
    return list.size() == 1 && list.front().is_public() ? 0 : 2;
}

// The dot takes the channel's own colour only when the tab has exactly one; a mix of channels gets
// the neutral one.
Color colour_of(const Tab& t) {
    if (t.is_thread()) return rgb(GOLD);
    const auto& list = *t.chans();
    return list.size() == 1 ? chan_colour(list.front()) : rgb(PARCHMENT);
}

// The room on a pill's right for its close mark (selected thread) or its badge and gap.
float right_room(const Pill& p, bool selected) {
    // The badge values are the badge's width plus a gap of 6: 20, 26 or 32 gives 26, 32 or 38.
    // badge_on and pill_at repeat these widths, so all three must change together. A selected pill
    // shows no badge, whatever its unread count.
    if (selected) return p.thread ? 28 : 0;
    if (p.unread == 0) return 0;
    return p.unread < 10 ? 26 : p.unread < 100 ? 32 : 38;
}

}  // namespace

std::vector<Pill> phone_pills(std::span<const Tab> tabs) {
    std::vector<Pill> pills;
    pills.reserve(tabs.size());
    for (std::size_t i = 0; i < tabs.size(); ++i)
        pills.push_back({tabs[i].title, i, colour_of(tabs[i]), tabs[i].unread, tabs[i].is_thread()});
    // The sort must be stable to keep tabs of one kind in the model's order. Each pill carries its
    // model index through the sort: tabs thread, public, party become public, thread, party with
    // `tab` 1, 0, 2.
    std::stable_sort(pills.begin(), pills.end(),
                     [&](const Pill& a, const Pill& b) { return order_key(tabs[a.tab]) < order_key(tabs[b.tab]); });
    return pills;
}

// A title of 50.3 px with 3 unread gives 50.3 + 42 + 26 = 118.3, so 119. One of 150 px without a
// badge would need 192 and stops at 176.
float pill_w(const Pill& pill, bool selected) {
    const float t = text_px(pill.label, TITLE, selected);
    return std::min(std::ceil(t + 28 + 14 + right_room(pill, selected)), MOST);
}

// The room shrinks with the badge: at 12 unread it is 134 - 32 = 102 px. The dots' own width is
// taken off before cutting, and trailing spaces are trimmed so that no gap stands before them.
std::string pill_title(const Pill& pill, bool selected) {
    const float room = ROOM - right_room(pill, selected);
    if (text_px(pill.label, TITLE, selected) <= room) return pill.label;
    const std::string_view cut = fit_css(pill.label, room - text_px("...", TITLE, selected), TITLE);
    return fmt::format("{}...", text::trim_end(cut));
}

// `selected` is an index into the model's tabs, not a position in the strip, so it is compared
// with `p.tab`. Widths of 80 and 100 give lefts of 12 and 100. The result runs parallel to
// `pills`.
std::vector<PillSpan> pill_spans(std::span<const Pill> pills, std::size_t selected) {
    std::vector<PillSpan> out;
    out.reserve(pills.size());
    float x = 12;
    for (const Pill& p : pills) {
        const float w = pill_w(p, p.tab == selected);
        out.push_back({x, w});
        x += w + 8;
    }
    return out;
}

// [SECTION] Drawing

namespace {

// What the drawing helpers share during one draw. It borrows the paint's commands, so it must not
// outlive that paint.
struct Strip {
    engine::ecs::Commands& cmd;
    Entity inner;
    float f;
    FontHandle bold;
};

// A text child centred in its box (ctext places it left-justified).
void centred(Strip& s, Entity text) { s.cmd.entity(text).insert(eui::TextLayout{eui::Justify::Center, eui::LineBreak::NoWrap}); }

// `right` is the pill's right edge. The badge ends 10 px before it, and its top of 18 and height
// of 20 centre it on the pill, whose middle is at 28.
void badge_on(Strip& s, float right, std::uint32_t n) {
    const float b = n < 10 ? 20 : n < 100 ? 26 : 32;
    cbox(s.cmd, s.inner, {right - 10 - b, 18, b, 20}, false, rgb(BADGE), std::nullopt, 10, s.f);
    const std::string text = n < 100 ? std::to_string(n) : std::string("99+");
    centred(s, ctext(s.cmd, s.inner, s.bold, text, {right - 10 - b, 18, b, 20}, false, engine::render::WHITE, false, 12, s.f));
}

// Two bars of 12 x 2 in the same box, turned opposite ways about their centre, make the cross. Its
// middle is at y = 28, the pill's own.
void close_mark(Strip& s, float x) {
    for (float a : {45.0f, -45.0f}) {
        const Entity bar = cbox(s.cmd, s.inner, {x, 27, 12, 2}, false, rgb(DARK), std::nullopt, 0, s.f);
        s.cmd.entity(bar).insert(eui::UiTransform{{0, 0}, a * std::numbers::pi_v<float> / 180, {1, 1}});
    }
}

void pill_at(Strip& s, const Pill& pill, PillSpan at, bool selected, bool held) {
    const float x = at.left, w = at.width;
    Color fill = rgb(BUTTON), border = rgb(pill.unread > 0 ? GOLD_RIM : RIM);
    // Selected wins over held: a held selected pill only darkens. Fill and border share one colour
    // there, so no rim shows.
    if (selected) fill = border = rgb(held ? HELD_SELECTED : SELECTED);
    else if (held) fill = rgb(HELD), border = rgb(GOLD_RIM);
    cbox(s.cmd, s.inner, {x, 10, w, 36}, false, fill, border, 18, s.f);
    cbox(s.cmd, s.inner, {x + 12, 24, 8, 8}, false, pill.colour, std::nullopt, 4, s.f);
    // `r` is where the title must end. For a pill at 12, 119 wide with 3 unread, it is 117, less
    // 26 for the badge: 91. The title box then starts at 40 and is 91 - 12 - 28 + 4 = 55 px wide.
    float r = x + w - 14;
    if (!selected && pill.unread > 0) {
        badge_on(s, x + w, pill.unread);
        const float b = pill.unread < 10 ? 20 : pill.unread < 100 ? 26 : 32;
        r -= b + 6;
    }
    if (selected && pill.thread) {
        close_mark(s, x + w - 25);
        r -= 28;
    }
    const bool loud = selected || pill.unread > 0;
    const Color colour = selected ? rgb(DARK) : pill.unread > 0 ? engine::render::WHITE : rgb(PARCHMENT);
    ctext(s.cmd, s.inner, loud ? std::optional<FontHandle>(s.bold) : std::nullopt, pill_title(pill, selected),
          {x + 28, 10, r - x - 28 + 4, 36}, false, colour, false, TITLE, s.f);
}

void draw_strip(ui::Paint& p, const ui::Rect& r, float u, float f, const ChatWin& chat) {
    const float x0 = r.x0, y0 = r.y0, wide = r.x1 - r.x0;
    p.quad({x0, y0, wide, 56 * u}, rgb(BAND), 4);
    p.quad({x0, y0 + 56 * u - 1, wide, 1}, rgb(RIM), 5);
    // The clip ends where the buttons begin, so scrolled pills cannot show under them. Inside it
    // coordinates are plain strip px; the quads outside are window px and need the factor `u`.
    const auto [outer, inner] = clip_box(p, {x0, y0, wide - BUTTONS * u, 56 * u}, Ride{Ride::Kind::Strip});
    Strip s{p.commands(), inner, f, p.font};
    const std::vector<Pill> pills = phone_pills(chat.tabs);
    const std::vector<PillSpan> spans = pill_spans(pills, chat.selected);
    // `pills` and `spans` share their order, while selected and held are matched by the model's
    // tab index.
    for (std::size_t i = 0; i < pills.size(); ++i)
        pill_at(s, pills[i], spans[i], pills[i].tab == chat.selected, chat.feel.pill_held == pills[i].tab);
    // The pills fade out under the buttons' end of the strip.
    constexpr float FADE[] = {0.35f, 0.65f, 0.9f};
    // Three bands of 8 px start 124, 116 and 108 px from the right and grow more opaque, meeting
    // the solid end at 100. The height is 1 px short so the line below the strip stays visible.
    for (int i = 0; i < 3; ++i)
        p.quad({r.x1 - (124 - 8 * static_cast<float>(i)) * u, y0, 8 * u, 56 * u - 1}, rgb(BAND, FADE[i]), 6);
    p.quad({r.x1 - BUTTONS * u, y0, BUTTONS * u, 56 * u - 1}, rgb(BAND), 6);
}

}  // namespace

void build_strip(ui::Canvas canvas, StripWorld w, engine::ecs::ResMut<ChatWin> chat,
                 engine::ecs::Local<StripDrawn> drawn) {
    if (!w.display || !(*w.display)->touch_build) return;
    const float u = w.window ? px_unit(**w.window, **w.display) : 1;
    std::optional<ui::Rect> rect;
    if (w.panes) rect = (*w.panes)->rect("chat_win");
    const bool dirty = chat.read().strip_dirty;
    // Drawing is skipped when rectangle and unit are unchanged, or when the sheet was and still is
    // closed. A raised flag gets past both tests, even while closed, and so is always used up
    // here.
    if (!dirty) {
        if (rect && drawn->at && drawn->at->first == *rect && drawn->at->second == u) return;
        if (!rect && !drawn->at) return;
    }
    drawn->at = rect ? std::optional(std::pair{*rect, u}) : std::nullopt;
    if (dirty) chat->strip_dirty = false;
    // Starting the paint drops the strip drawn before, so it must come before the return: that is
    // how a closed sheet loses its strip.
    ui::Paint p = canvas.paint("chat_strip");
    if (!rect) return;
    draw_strip(p, *rect, u, (*w.display)->chat_factor, chat.read());
}

}  // namespace chatwin
