// The phone sheet's nodes follow its slides, the keyboard lift and the scrolling as UI
// transforms (chatwin::ride), and stand against the top edge in the upright layout
// (chatwin::pin_upright). Nothing is respawned: a transform is written only when it changes.
#include <cmath>

#include "chatwin/phone/sheet.hpp"

namespace chatwin {

using namespace engine::ecs;

namespace {

constexpr float APPEAR = 0.22f;  // the sheet slides in from 32 px below
constexpr float CLOSE = 0.18f;   // and out by a screen height
constexpr float SLIDE = 0.22f;   // a tab switch slides the rows sideways

// The part of the way still to go: 1 at the start, 0 from `length` on. Halfway it is 0.125, so the
// 32 px appearance has 4 px left after 0.11 s.
float cubic_out(float now, float since, float length) {
    const float t = std::clamp((now - since) / length, 0.0f, 1.0f);
    return (1 - t) * (1 - t) * (1 - t);
}

void move_to(Entity e, Mut<engine::ui::UiTransform>& t, glm::vec2 to, Commands& commands) {
    if (t) {
        // Compared through read() first, because write access would mark the transform changed. A
        // node without one gets it only once it has to move.
        if (t.read().translation != to) t->translation = to;
    } else if (to != glm::vec2(0)) {
        commands.entity(e).insert(engine::ui::UiTransform{to, 0, {1, 1}});
    }
}

}  // namespace

RideOffsets ride_offsets(const ChatWin& chat, float now, float height, float factor, float scale) {
    const Feel& f = chat.feel;
    RideOffsets o;
    // Both values are divisors later, so zero or less becomes 1.
    o.f = factor > 0 ? factor : 1;
    o.s = scale > 0 ? scale : 1;
    const float appear = 32 * cubic_out(now, chat.opened_at, APPEAR);
    float close = 0;
    if (chat.closing_since) {
        const float c = std::clamp((now - *chat.closing_since) / CLOSE, 0.0f, 1.0f);
        // Closing speeds up: a quarter of the height at half time, all of it after 0.18 s.
        close = height * o.f * c * c;
    }
    // While the sheet waits for the screen to turn, it is held a full height down, out of view.
    const float turn = f.waits_to_turn ? height * o.f : 0;
    o.v = appear + close + f.drag_y + turn;
    o.lift = f.lift * o.f;
    float slide = f.slide_dir * f.slide_len * cubic_out(now, f.slide_at, SLIDE);
    // A NaN would also compare unequal to itself in move_to and rewrite the transform every frame.
    if (std::isnan(slide)) slide = 0;
    o.x = f.drag + slide;
    return o;
}

glm::vec2 ride_translation(Ride ride, const RideOffsets& o, const ChatWin& chat) {
    const Feel& f = chat.feel;
    auto px = [&](float v) { return std::round(v / o.f); };
    switch (ride.kind) {
        case Ride::Kind::Strip: return {px(-f.strip_scroll), 0};
        // Rows were laid out for list_built_scroll, so only the scrolling since then is added.
        case Ride::Kind::Rows: return {px(o.x), px(f.pos - f.list_built_scroll)};
        case Ride::Kind::Input: return {0, px(o.v - o.lift)};
        case Ride::Kind::Viewport: return {0, px(o.v)};
        // Half the lift keeps the node in the middle of the space the keyboard leaves.
        case Ride::Kind::Centred: return {px(o.x), px(o.v - o.lift / 2)};
    }
    return {0, 0};
}

void ride(RideWorld w, Res<ChatWin> chat, Riders riders, SheetRoots roots, Commands commands) {
    if (!w.display || !(*w.display)->touch_build || !w.window) return;
    const hud::Display& d = **w.display;
    const float scale = hud::scale(**w.window, d).scale;
    const RideOffsets o = ride_offsets(*chat, engine::time::now_of(w.clock), (*w.window)->height(), d.chat_factor, scale);
    const glm::vec2 sheet{0, std::round(o.v / o.f)};
    for (auto [e, part, t] : roots)
        if (is_part(part.id) && part.id != "chat_banner") move_to(e, t, sheet, commands);
    for (auto [e, r, t, virt] : riders) {
        move_to(e, t, ride_translation(r, o, *chat), commands);
        if (r.kind != Ride::Kind::Viewport || !virt) continue;
        // The viewport's top stays and its bottom rises by the lift, turned into virtual units by
        // s; a lift beyond its height leaves it empty, not inverted.
        const float bottom = virt.read().top + std::max(r.height - chat->feel.lift / o.s, 0.0f);
        if (std::abs(virt.read().bottom - bottom) > 0.01f) virt->bottom = bottom;
    }
}

void pin_upright(std::optional<Res<hud::Display>> display, Unpinned unpinned, HerePins pinned, Commands commands) {
    const bool on = display && (*display)->upright;
    if (on) {
        // HerePinned records which nodes were pinned here, so leaving the upright layout takes
        // PinTop only from those.
        for (auto [e, part] : unpinned)
            if (is_part(part.id)) commands.entity(e).insert(hud::PinTop{}).insert(HerePinned{});
        return;
    }
    for (Entity e : pinned) commands.entity(e).remove<hud::PinTop>().remove<HerePinned>();
}

}  // namespace chatwin
