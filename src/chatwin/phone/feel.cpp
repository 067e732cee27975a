// The phone sheet's taps and gestures: presses classified by band, drags with a rubber band,
// flings that coast, swipes between tabs, the pull-down close, name taps and holds, the wheel.
#include "chatwin/phone/feel.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "chatwin/phone/strip.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/upright/upright.hpp"

namespace chatwin {

namespace {

using Area = Gesture::Area;
using Phase = Gesture::Phase;

constexpr std::string_view PANE = "chat_win";
// Heights of the tab strip and the input row, and the width at the strip's right end where presses
// do not count as strip presses.
constexpr float STRIP = 56, INPUT = 64, BUTTONS = 100;
constexpr float DECIDE = 8;        // px a finger moves before its gesture is decided
constexpr float HOLD = 0.45f;      // s a finger rests on a name for its menu
constexpr float STILL = 0.08f;     // s without a move: the finger stands
// Seconds between a swipe that counts and the change of tab; motion slides the rows out meanwhile.
constexpr float SWIPE_DELAY = 0.12f;
// Seconds from the pull that closes the sheet to the pane going away.
constexpr float CLOSE_DELAY = 0.18f;
constexpr float WHEEL_STEP = 66;

float sign(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// The sheet and its bands in chat-view px.
struct Bands {
    float x0 = 0, y0 = 0, w = 0, h = 0;
    // B is the input row's upper edge; T and R bound the rows. When a high lift brings B above the
    // strip's lower edge, T follows B and the view height falls to 0.
    float bottom = 0, top = 0, rows_bottom = 0;  // B, T, R

    bool in_strip(glm::vec2 p) const { return p.x >= x0 && p.x <= x0 + w - BUTTONS && p.y >= y0 && p.y <= y0 + STRIP; }
    bool in_rows(glm::vec2 p) const { return p.x >= x0 && p.x <= x0 + w && p.y >= top && p.y <= rows_bottom; }
    bool in_input(glm::vec2 p) const { return p.x >= x0 && p.x <= x0 + w && p.y >= bottom && p.y <= bottom + INPUT; }
};

// Takes the pane's rect to screen px with the transform, then to chat-view px with f. The lift is
// multiplied by f alone, so it is kept in logical px. With y0 0, height 800, lift 300 and f 1, B
// is 800 - 64 - 300 = 436.
Bands bands_of(const ui::Rect& r, const FeelIn& in, float lift) {
    const hud::Transform& t = in.screen;
    Bands b;
    b.x0 = (r.x0 * t.scale + t.x) * in.f;
    b.y0 = (r.y0 * t.scale + t.y) * in.f;
    b.w = (r.x1 - r.x0) * t.scale * in.f;
    b.h = (r.y1 - r.y0) * t.scale * in.f;
    b.bottom = b.y0 + b.h - INPUT - lift * in.f;
    b.top = std::min(b.y0 + STRIP, b.bottom);
    b.rows_bottom = std::max(b.y0 + STRIP, b.bottom);
    return b;
}

// The frame's pointer: touch once a touch was seen, else the mouse.
struct Pointer {
    std::optional<glm::vec2> at;  // chat-view px
    bool began = false, held = false, touch = false;
};

// Once touch_seen is set the mouse is ignored for good. touch_was may only be overwritten after
// `began` is worked out, since a touch begins when there was none the frame before.
Pointer pointer_of(const FeelIn& in, Feel& feel) {
    const PointerIn& pi = in.pointer;
    Pointer p;
    p.touch = pi.touch || feel.touch_was || feel.touch_seen;
    if (pi.touch) feel.touch_seen = true;
    if (p.touch) {
        // On the frame the finger lifts there is no touch any more, so the last position stands in
        // and release still knows where the tap was.
        const auto at = pi.touch ? pi.touch : feel.touch_was;
        if (at) p.at = *at * in.f;
        p.began = pi.touch && !feel.touch_was;
        p.held = pi.touch.has_value();
        feel.touch_was = pi.touch;
        return p;
    }
    if (pi.cursor) p.at = *pi.cursor * in.f;
    p.began = pi.left_pressed;
    p.held = pi.left_held;
    return p;
}

// The pills as drawn, for the taps on the strip.
struct Pills {
    std::vector<Pill> list;
    std::vector<PillSpan> spans;

    // Takes an x in the strip's scrolled content. Each pill is widened by 4 px on both sides, and
    // the left one wins where two overlap. The spans must match the list index by index.
    std::optional<std::size_t> under(float sx) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (spans[i].left - 4 <= sx && sx < spans[i].left + spans[i].width + 4) return i;
        return std::nullopt;
    }
    // Empty when the selected tab has no pill; reveal and neighbour then have nothing to work
    // from.
    std::optional<std::size_t> selected(std::size_t tab) const {
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i].tab == tab) return i;
        return std::nullopt;
    }
    // The selected pill's neighbour for a motion of sign `v`: leftward the next, else the previous.
    std::optional<std::size_t> neighbour(std::size_t tab, float v) const {
        const auto s = selected(tab);
        if (!s) return std::nullopt;
        if (v < 0) return *s + 1 < list.size() ? std::optional(*s + 1) : std::nullopt;
        return *s > 0 ? std::optional(*s - 1) : std::nullopt;
    }
};

// Everything one frame works on.
struct Frame {
    // References into the caller's state, so what one step writes is seen by the next within the
    // same frame.
    const FeelIn& in;
    ChatWin& chat;
    ui::Fields& fields;
    phone_app::Asks& asks;
    Bands b;
    Pills pills;
    Pointer ptr;

    Feel& feel() { return chat.feel; }
    // Turns a view x into a strip content x: with x0 10 and a scroll of 100, a point at 60 is at
    // 150.
    float sx(glm::vec2 p) const { return p.x - b.x0 + chat.feel.strip_scroll; }
};

void clear_held(Feel& feel, ChatWin& chat) {
    if (!feel.pill_held) return;
    feel.pill_held.reset();
    chat.strip_dirty = true;
}

// [SECTION] Measures

void measure(Frame& fr) {
    Feel& feel = fr.feel();
    // Never negative, even when the lift leaves no room for rows.
    feel.view_height = std::max(fr.b.bottom - fr.b.top, 0.0f);
    // An unknown content height leaves the list without an upper bound, so it can still be
    // scrolled. Otherwise a thread banner adds 52 px: content 900 in a view of 380 gives 900 + 52
    // - 380 = 572.
    if (!feel.list_content) feel.list_max.reset();
    else feel.list_max = std::max(*feel.list_content + (feel.thread_banner ? 52.0f : 0.0f) - feel.view_height, 0.0f);
    fr.pills.list = phone_pills(fr.chat.tabs);
    fr.pills.spans = pill_spans(fr.pills.list, fr.chat.selected);
    // The strip ends 12 px after the last pill: with that pill at 300, 80 wide, and a sheet of
    // 400, the furthest scroll is 392 - 300 = 92. No pills means no scrolling.
    feel.strip_max = 0;
    if (!fr.pills.spans.empty()) {
        const PillSpan& last = fr.pills.spans.back();
        feel.strip_max = std::max(last.left + last.width + 12 - (fr.b.w - BUTTONS), 0.0f);
    }
}

void reveal(Frame& fr) {
    Feel& feel = fr.feel();
    // A one-time request: the flag is dropped even when the tab has no pill or is already in view.
    if (!feel.reveal_selected) return;
    feel.reveal_selected = false;
    const auto s = fr.pills.selected(fr.chat.selected);
    if (!s) return;
    const PillSpan at = fr.pills.spans[*s];
    const float room = fr.b.w - BUTTONS;
    // Moves only as far as needed to show the pill with 24 px to spare. With room 300 and scroll
    // 0, a pill at 310 that is 80 wide asks for 114, which the clamp then cuts to strip_max.
    float target = feel.strip_scroll;
    if (at.left - 24 < feel.strip_scroll) target = at.left - 24;
    else if (at.left + at.width + 24 > feel.strip_scroll + room) target = at.left + at.width + 24 - room;
    target = std::clamp(target, 0.0f, feel.strip_max);
    if (std::abs(target - feel.strip_scroll) > 0.5f) feel.strip_glide_to = target;
}

// [SECTION] Press, hold and release

void press(Frame& fr, glm::vec2 p) {
    Feel& feel = fr.feel();
    ChatWin& c = fr.chat;
    // A press already taken elsewhere, an open menu, a closing sheet or a swipe under way starts
    // no gesture. menu_was_open is the state after the previous run, so a press that has just shut
    // the menu is not also a tap on the rows.
    if (feel.hit_pressed || fr.in.menu_was_open || c.menu_for || c.closing_since || feel.swipe) return;
    Gesture g{p, p, {0, 0}, fr.in.now, fr.in.now, 0, Area::OnRows, Phase::Undecided};
    // The top of the rows is left out of gestures by 24 px for each hit_back entry, at most 48.
    const float banners = 24 * static_cast<float>(std::min<std::size_t>(c.hit_back.size(), 2));
    if (fr.b.in_strip(p) && !c.search_open) {
        g.area = Area::OnStrip;
        g.start_value = feel.strip_scroll;
        // Touching the strip stops its coasting and gliding at once, so the drag starts from a
        // scroll value that stands still.
        feel.strip_vel = 0;
        feel.strip_glide_to.reset();
        const auto i = fr.pills.under(fr.sx(p));
        feel.pill_held = i ? std::optional(fr.pills.list[*i].tab) : std::nullopt;
        c.strip_dirty = true;
    } else if (fr.b.in_rows(p) && !c.tray_open && p.y > fr.b.top + banners) {
        g.start_value = feel.pos;
        feel.vel = 0;
        feel.glide.reset();
    } else if (fr.b.in_input(p)) {
        g.area = Area::OnInput;
        g.start_value = feel.pos;
    } else {
        return;
    }
    feel.gesture = g;
}

// The name area under a point, in the stack's coordinates.
const NameArea* area_at(const Frame& fr, glm::vec2 p) {
    // The stack is measured upwards from the rows' bottom, and pos grows while reading back. With
    // the bottom at 700, a point at 600 and pos 150, ay is 250. The returned pointer is into
    // name_areas and holds only while that list is unchanged.
    const float ax = p.x - fr.b.x0, ay = fr.b.rows_bottom - p.y + fr.chat.feel.pos;
    for (const NameArea& a : fr.chat.feel.name_areas)
        if (a.x <= ax && ax < a.x + a.w && a.y <= ay && ay < a.y + a.h) return &a;
    return nullptr;
}

// Undoes bands_of: divides by f, takes off the screen offset and divides by the scale, so the
// menu's place is in the pane's own units. The anchor is the left end of the name area's lower
// edge.
void open_menu(Frame& fr, const NameArea& a) {
    const hud::Transform& t = fr.in.screen;
    ChatWin& c = fr.chat;
    c.menu_for = a.name;
    c.menu_at = {((fr.b.x0 + a.x) / fr.in.f - t.x) / t.scale,
                 ((fr.b.rows_bottom + c.feel.pos - a.y) / fr.in.f - t.y) / t.scale};
    c.rows_changed = true;
}

void swipe_drag(Frame& fr, float dx) {
    Feel& feel = fr.feel();
    // With a tab on that side the rows follow the finger exactly. Without one they give way by
    // less than 40 px: a 240 px drag moves them about 25.
    if (fr.pills.neighbour(fr.chat.selected, dx)) feel.drag = dx;
    else feel.drag = sign(dx) * 40 * (1 - std::exp(-std::abs(dx) / 240));
}

void drag(Frame& fr, Gesture& g, glm::vec2 p) {
    Feel& feel = fr.feel();
    const glm::vec2 d = p - g.start;
    // The direction is settled once, at the first move beyond DECIDE, and stays for the whole
    // gesture. Equal parts count as vertical.
    if (g.phase == Phase::Undecided && std::hypot(d.x, d.y) > DECIDE) {
        g.phase = std::abs(d.x) > std::abs(d.y) ? Phase::Horizontal : Phase::Vertical;
        clear_held(feel, fr.chat);
    }
    const float now = fr.in.now;
    // Blends the newest speed with the earlier one, so one uneven frame does not set the fling. A
    // first move of 10 px in 0.016 s gives 0.7 * 625 = 437.5 px/s. Requiring a later time also
    // keeps the division from being by zero.
    if (now > g.moved_at && p != g.last) {
        g.vel = 0.3f * g.vel + 0.7f * (p - g.last) / (now - g.moved_at);
        g.last = p;
        g.moved_at = now;
    } else if (now - g.moved_at > STILL) {
        g.vel = {0, 0};
    }
    // Nothing scrolls before the direction is settled, so a slightly shaky tap stays a tap.
    if (g.phase == Phase::Undecided) return;
    const bool vertical = g.phase == Phase::Vertical;
    switch (g.area) {
        case Area::OnStrip:
            // Only a downward pull moves the sheet; an upward one is held at 0.
            if (vertical) feel.drag_y = std::max(d.y, 0.0f);
            else feel.strip_scroll = rubber(g.start_value - d.x, feel.strip_max);
            break;
        case Area::OnRows:
            if (vertical) feel.pos = rubber(g.start_value + d.y, feel.list_max);
            else swipe_drag(fr, d.x);
            break;
        case Area::OnInput:
            // Sideways drags on the input row switch tabs as on the rows; vertical ones do nothing
            // there.
            if (!vertical) swipe_drag(fr, d.x);
            break;
    }
}

void hold(Frame& fr) {
    Feel& feel = fr.feel();
    const Gesture& g = *feel.gesture;
    if (g.area != Area::OnRows || g.phase != Phase::Undecided || fr.in.now - g.started_at <= HOLD || fr.chat.menu_for)
        return;
    // Looks under the place first touched, not where the finger is now. Without a name there the
    // gesture lives on and can still end as a tap or a drag.
    const NameArea* a = area_at(fr, g.start);
    if (!a) return;
    engine::log::info("chat: held on {}'s message: name menu", a->name);
    open_menu(fr, *a);
    // Ends the gesture while the finger is still down, so lifting it does not also count as a tap
    // on the name.
    feel.gesture.reset();
}

void strip_tap(Frame& fr, glm::vec2 p) {
    const float sx = fr.sx(p);
    const auto i = fr.pills.under(sx);
    if (!i) return;
    const Pill& pill = fr.pills.list[*i];
    ChatWin& c = fr.chat;
    // A tap on another pill only selects it, even on its close mark; closing takes a tap on the
    // pill already selected.
    if (pill.tab != c.selected) {
        engine::log::info("chat: view {} (badge tapped)", pill.label);
        c.select(pill.tab);
        c.unsaved = true;
        return;
    }
    const PillSpan at = fr.pills.spans[*i];
    // The close mark is the right 40 px of a thread's pill: at left 100 and width 120, a tap
    // beyond 180 closes it.
    if (!pill.thread || sx <= at.left + at.width - 40) return;
    engine::log::info("chat: thread {} closed from its badge", pill.label);
    c.shut(pill.tab);
}

void rows_tap(Frame& fr, glm::vec2 p) {
    ChatWin& c = fr.chat;
    const NameArea* a = area_at(fr, p);
    if (!a) {
        // A tap beside the names matters only while the message field has the focus: it gives the
        // focus up and asks for the keyboard to go down.
        if (!fr.fields.focused(PANE, "line")) return;
        fr.fields.focus.reset();
        phone_app::lower_because(fr.asks, "a tap on the lines");
        return;
    }
    // Inside a thread a tapped name opens its menu; in the other tabs it starts a whisper.
    const bool thread = c.selected < c.tabs.size() && c.tabs[c.selected].is_thread();
    if (thread) {
        engine::log::info("chat: name menu on {}", a->name);
        open_menu(fr, *a);
        return;
    }
    const std::string name = a->name;  // open_thread may rebuild nothing, but keep the name apart
    engine::log::info("chat: tapped {}'s message: whisper to {}", name, name);
    c.open_thread(name);
    fr.fields.focus = ui::FieldKey{PANE, "line"};
    phone_app::raise_because(fr.asks, "a name tapped: its whisper");
}

void swipe_release(Frame& fr, glm::vec2 vel) {
    Feel& feel = fr.feel();
    // This is the distance the rows moved, not the finger's. It is below 40 px where there is no
    // neighbour.
    const float dx = feel.drag;
    // A swipe counts beyond 28% of the width (112 px of 400), or when faster than 600 px/s in the
    // direction the rows already moved. A flick back against the drag does not count by speed.
    const bool counts = std::abs(dx) > 0.28f * std::max(fr.b.w, 1.0f) ||
                        (std::abs(vel.x) > 600 && sign(vel.x) == sign(dx) && dx != 0);
    const auto target = fr.pills.neighbour(fr.chat.selected, dx);
    if (counts && target) {
        const Pill& to = fr.pills.list[*target];
        engine::log::info("chat: swiped to {} ({:.0f} px, {:.0f} px/s)", to.label, dx, vel.x);
        // Only notes the swipe; pending_swipe selects the tab later. A leftward drag is negative
        // and gives direction 1, towards the next pill.
        feel.swipe = Swipe{fr.in.now, sign(-dx), to.tab};
        return;
    }
    engine::log::info("chat: swipe let go at {:.0f} px: back", dx);
}

void pull_release(Frame& fr, glm::vec2 vel) {
    Feel& feel = fr.feel();
    // Either a pull of more than 96 px or a downward speed above 700 px/s is enough. Otherwise
    // motion eases the sheet back up.
    if (!(feel.drag_y > 96 || vel.y > 700)) return;
    if (fr.in.kept_view) {
        engine::log::info("chat: pulled down {:.0f} px: stays (the upright chat view: only its X leaves)", feel.drag_y);
        return;
    }
    engine::log::info("chat: pulled down {:.0f} px: closing", feel.drag_y);
    // Starts the closing clock only; the pane stays until `closing` sees CLOSE_DELAY pass.
    fr.chat.closing_since = fr.in.now;
}

void release(Frame& fr) {
    Feel& feel = fr.feel();
    // Copied before the reset, since the handlers below still need its values while feel.gesture
    // is already empty.
    const Gesture g = *feel.gesture;
    feel.gesture.reset();
    const glm::vec2 p = fr.ptr.at.value_or(g.last);
    // drag does not run on the frame of the release, so a finger that rested before lifting is
    // checked again here and flings nothing.
    const glm::vec2 vel = fr.in.now - g.moved_at > STILL ? glm::vec2(0) : g.vel;
    clear_held(feel, fr.chat);
    const bool sideways = g.phase == Phase::Horizontal;
    if (g.area == Area::OnStrip) {
        if (g.phase == Phase::Vertical) pull_release(fr, vel);
        else if (g.phase == Phase::Undecided) strip_tap(fr, p);
        else {
            // Negated because the scroll value grows as the finger moves left.
            feel.strip_vel = std::clamp(-vel.x, -5000.0f, 5000.0f);
            engine::log::info("chat: badges slid to {:.0f} of {:.0f}, coasting {:.0f} px/s", feel.strip_scroll,
                              feel.strip_max, feel.strip_vel);
        }
        return;
    }
    if (sideways) {
        swipe_release(fr, vel);
        return;
    }
    if (g.area != Area::OnRows) return;
    if (g.phase == Phase::Vertical) {
        feel.vel = std::clamp(vel.y, -6000.0f, 6000.0f);
        engine::log::info("chat: lines read back {:.0f} px, coasting {:.0f} px/s", feel.pos, feel.vel);
    } else {
        rows_tap(fr, p);
    }
}

void pointer_steps(Frame& fr) {
    Feel& feel = fr.feel();
    const Pointer& ptr = fr.ptr;
    // The order lets a press and its release within one frame still make a tap. hold comes before
    // release and may clear the gesture, hence the renewed checks.
    if (ptr.began && ptr.at) press(fr, *ptr.at);
    if (ptr.held && ptr.at && feel.gesture) drag(fr, *feel.gesture, *ptr.at);
    if (feel.gesture) hold(fr);
    if (!ptr.held && feel.gesture) release(fr);
}

// [SECTION] Swipe, wheel, motion, closing

void pending_swipe(Frame& fr) {
    Feel& feel = fr.feel();
    if (!feel.swipe || fr.in.now - feel.swipe->at < SWIPE_DELAY) return;
    const Swipe s = *feel.swipe;
    feel.swipe.reset();
    fr.chat.select(s.tab);
    fr.chat.unsaved = true;
    // NaN marks a slide not yet started; motion, later in the same step, replaces it with the
    // current time.
    feel.slide_at = std::numeric_limits<float>::quiet_NaN();
    feel.slide_dir = s.dir;
    feel.slide_len = 0.6f * fr.b.w;
}

void wheel(Frame& fr) {
    Feel& feel = fr.feel();
    const float amount = fr.in.pointer.wheel;
    if (fr.ptr.touch || !fr.ptr.at || amount == 0 || !fr.b.in_rows(*fr.ptr.at)) return;
    // Counts on from a glide still running, so quick turns add up: a second step made before the
    // first arrives aims at 132, not at a little over 66. Each frame gives one step, whatever the
    // amount.
    const float from = feel.glide.value_or(feel.pos);
    const float most = feel.list_max.value_or(std::numeric_limits<float>::max());
    feel.glide = std::clamp(from + WHEEL_STEP * sign(amount), 0.0f, most);
}

bool dragging(const Feel& feel, Area area, Phase phase) {
    return feel.gesture && feel.gesture->area == area && feel.gesture->phase == phase;
}

void settle_lift(Feel& feel, float dt) {
    // The exponential keeps the pace the same at different frame rates; a frame of 0.016 s covers
    // about 23% of what is left. Skipped while lift_riding is set.
    if (!feel.lift_riding) feel.lift += (1 - std::exp(-16 * dt)) * (feel.lift_target - feel.lift);
    if (std::abs(feel.lift - feel.lift_target) <= 0.5f) feel.lift = feel.lift_target;
}

void motion(Frame& fr) {
    Feel& feel = fr.feel();
    ChatWin& c = fr.chat;
    // A long frame counts as 0.1 s at most, so a stall does not throw the scrolling far ahead.
    const float dt = std::min(fr.in.dt, 0.1f), now = fr.in.now;
    // A value under the finger is left alone, or the spring would pull against the rubber band.
    if (!dragging(feel, Area::OnStrip, Phase::Horizontal))
        coast(feel.strip_scroll, feel.strip_vel, feel.strip_glide_to, feel.strip_max, dt);
    if (!dragging(feel, Area::OnRows, Phase::Vertical)) coast(feel.pos, feel.vel, feel.glide, feel.list_max, dt);
    if (feel.swipe) {
        const float t = std::clamp((now - feel.swipe->at) / SWIPE_DELAY, 0.0f, 1.0f);
        // Runs the rows out to a full width on the side they were dragged to. The eased share
        // grows from 0 to 1 over SWIPE_DELAY and is 0.875 halfway.
        feel.drag += (-feel.swipe->dir * fr.b.w - feel.drag) * (1 - (1 - t) * (1 - t) * (1 - t));
    } else if (!dragging(feel, Area::OnRows, Phase::Horizontal) && !dragging(feel, Area::OnInput, Phase::Horizontal)) {
        feel.drag *= std::exp(-18 * dt);
        if (std::abs(feel.drag) < 0.5f) feel.drag = 0;
    }
    if (!dragging(feel, Area::OnStrip, Phase::Vertical)) feel.drag_y *= std::exp(-16 * dt);
    settle_lift(feel, dt);
    if (std::isnan(feel.slide_at)) feel.slide_at = now;
    // Being within 1 px of the newest line with no finger down counts as having seen everything.
    if (feel.pos < 1 && c.unseen != 0 && !feel.gesture) {
        c.unseen = 0;
        c.rows_changed = true;
    }
    // Asks for the rows again after scrolling 0.6 of the view height away from where they were
    // built; the height counts as at least 320, so the distance is never below 192 px.
    if (std::abs(feel.pos - feel.list_built_scroll) > 0.6f * std::max(fr.b.bottom - fr.b.top, 320.0f))
        c.rows_changed = true;
}

void closing(Frame& fr, ui::Panes& panes) {
    ChatWin& c = fr.chat;
    if (!c.closing_since || fr.in.now - *c.closing_since < CLOSE_DELAY) return;
    c.closing_since.reset();
    c.feel.drag_y = 0;
    panes.close(PANE);
    // Must come before the focus is cleared, since it asks whether the message field still has it.
    if (fr.fields.focused(PANE, "line")) phone_app::lower_because(fr.asks, "the chat closed");
    fr.fields.focus.reset();
    engine::log::info("chat: sheet closed");
}

}  // namespace

// [SECTION] Coasting

float rubber(float v, std::optional<float> bound) {
    // The give flattens out towards 80 px: 240 px past the end shows about 51. Inside the range
    // the value passes through unchanged.
    if (v < 0) return -80 * (1 - std::exp(v / 240));
    if (bound && v > *bound) return *bound + 80 * (1 - std::exp(-(v - *bound) / 240));
    return v;
}

void coast(float& value, float& velocity, std::optional<float>& glide, std::optional<float> bound, float dt) {
    // A glide overrides any fling: it closes in by a fixed share per unit of time, zeroes the
    // speed, and lands exactly on the target once within half a pixel.
    if (glide) {
        value += (1 - std::exp(-14 * dt)) * (*glide - value);
        velocity = 0;
        if (std::abs(*glide - value) < 0.5f) {
            value = *glide;
            glide.reset();
        }
        return;
    }
    value += dt * velocity;
    velocity *= std::exp(-4 * dt);
    // Past an end, the value is drawn back and the speed damped on top of the friction, so a fling
    // runs a little over and returns instead of stopping dead.
    const float c = std::clamp(value, 0.0f, bound.value_or(std::numeric_limits<float>::max()));
    if (c != value) {
        value += (1 - std::exp(-16 * dt)) * (c - value);
        velocity *= std::exp(-12 * dt);
        if (std::abs(c - value) < 0.5f) value = c;
    }
    // The decay alone would never reach 0, so speeds below 4 px/s are cut off.
    if (std::abs(velocity) < 4) velocity = 0;
}

// [SECTION] System

void feel_step(const FeelIn& in, ui::Panes& panes, ChatWin& chat, ui::Fields& fields, phone_app::Asks& asks) {
    const auto rect = panes.rect(PANE);
    // With the pane gone, a gesture, swipe or closing left over would otherwise act on the sheet
    // when it next opens.
    if (!rect) {
        chat.feel.hit_pressed = false;
        chat.feel.gesture.reset();
        chat.closing_since.reset();
        chat.feel.swipe.reset();
        return;
    }
    // The bands use the lift as it stands on entry; motion changes it only at the end. measure
    // must run first, as reveal, the taps and the scroll limits use its pills and bounds.
    Frame fr{in, chat, fields, asks, bands_of(*rect, in, chat.feel.lift), {}, {}};
    measure(fr);
    reveal(fr);
    fr.ptr = pointer_of(in, chat.feel);
    pointer_steps(fr);
    pending_swipe(fr);
    wheel(fr);
    motion(fr);
    closing(fr, panes);
    chat.feel.hit_pressed = false;
}

void feel(FeelWorld w, std::optional<engine::ecs::ResMut<ui::Panes>> panes, engine::ecs::ResMut<ChatWin> chat,
          std::optional<engine::ecs::ResMut<ui::Fields>> fields, std::optional<engine::ecs::ResMut<phone_app::Asks>> asks,
          engine::ecs::Local<bool> menu_was_open) {
    float wheel_amount = 0;
    // Read before the early return below, so that wheel turns made while the sheet cannot run do
    // not act later.
    for (const engine::input::MouseWheel& m : w.wheels.read()) wheel_amount += m.y;
    if (!w.display || !(*w.display)->touch_build || !w.window || !panes || !fields) return;
    const hud::Display& d = **w.display;
    const engine::window::Window& win = **w.window;
    FeelIn in;
    in.now = engine::time::now_of(w.clock);
    in.dt = w.clock ? (*w.clock)->delta_secs() : 0;
    if (w.touches && !(*w.touches)->iter().empty()) in.pointer.touch = (*w.touches)->iter().front().position;
    // A cursor outside the window counts as none, and the physical position is divided by the
    // scale factor to match the touches' logical px.
    if (const auto c = win.physical_cursor_position(); c && c->x >= 0 && c->y >= 0 &&
                                                       c->x < static_cast<float>(win.physical_width()) &&
                                                       c->y < static_cast<float>(win.physical_height()))
        in.pointer.cursor = *c / win.scale_factor();
    using engine::input::MouseButton;
    in.pointer.left_pressed = w.mouse && (*w.mouse)->just_pressed(MouseButton::Left);
    in.pointer.left_held = w.mouse && (*w.mouse)->pressed(MouseButton::Left);
    in.pointer.wheel = wheel_amount;
    in.screen = hud::scale(win, d);
    if (d.upright) in.screen.y = safe::insets(d.safe, d.upright).top;
    // Never 0, because open_menu divides by it.
    in.f = d.chat_factor > 0 ? d.chat_factor : 1;
    in.kept_view = upright::in_view(d);
    in.menu_was_open = *menu_was_open;
    // Takes the keyboard requests when there is no Asks resource; they are then dropped.
    phone_app::Asks none;
    // The step only closes the pane and moves the focus: the panes and the fields are marked
    // changed when it did, not every frame (windows repaint on their change).
    ui::Panes& shown = (*panes).bypass_change_detection();
    ui::Fields& typed = (*fields).bypass_change_detection();
    // Closing the sheet is the only change the step makes to the panes, so comparing the number of
    // entries is enough to notice it.
    const std::size_t open = shown.entries.size();
    const std::optional<ui::FieldKey> focus = typed.focus;
    feel_step(in, shown, *chat, typed, asks ? **asks : none);
    if (shown.entries.size() != open) (*panes).set_changed();
    if (typed.focus != focus) (*fields).set_changed();
    *menu_was_open = chat.read().menu_for.has_value();
}

}  // namespace chatwin
