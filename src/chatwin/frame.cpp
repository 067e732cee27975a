// The desktop frame and the two redraw decisions (frame and body).
#include "chatwin/frame.hpp"

#include <algorithm>
#include <numbers>

#include "chatwin/desktop/body.hpp"
#include "chatwin/draw.hpp"
#include "chatwin/phone/phone.hpp"
#include "engine/log/log.hpp"
#include "engine/ui/components.hpp"
#include "i18n/i18n.hpp"
#include "ui/legacy.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"

namespace chatwin {

using engine::ecs::Entity;
namespace eui = engine::ui;

namespace {

// Draws the chat window as two layers and decides on each run whether either one must be drawn
// again. build_frame compares the window's rectangle and a FrameKey with its Drawn memory;
// build_body compares the rectangle, the friends and the model's rows_changed with its Built
// memory. A pass that finds nothing different returns before it paints. Both share the ChatWin
// model, and each sends the phone build to its own drawing functions and the desktop to the ones
// for the old-skin window.
constexpr std::string_view PANE = "chat_win";
// These limits go to the toolkit's fields. The message line's real ceiling is lower: tidy in
// chatwin/line.cpp cuts it to WIRE_BYTES (60) less the target's prefix.
constexpr std::size_t LINE_MOST = 90, FIND_MOST = 30;

ui::Box box_of(ui::Rect r) { return {r.x0, r.y0, r.width(), r.height()}; }

Color black(float o) { return Color::linear(0, 0, 0, o); }

void close_spot(ui::Paint& p, ui::Box at) {
    p.entity(p.quad(at, CLEAR, 8)).insert(eui::Button{}).insert(ui::Close{PANE}).insert(ui::Clicks{});
}

void title_buttons(ui::Paint& p, ui::Box r, float o) {
    const float right = r.x + r.w, top = r.y;
    // Both spots close the window. They cover right - 27 to right - 18 and right - 16 to right -
    // 7, which leaves a gap of two units that closes nothing.
    close_spot(p, {right - 27, top + 8, 9, 9});
    close_spot(p, {right - 16, top + 8, 9, 9});
    // Opacity: a square filled from the left as far as the window is opaque.
    p.crop("win_size.OZJ", {right - 38, top + 8, 9, 9}, {0, 0, 9, 9}, 7);
    p.quad({right - 36, top + 10, 5, 5}, engine::render::BLACK, 8);
    p.quad({right - 36, top + 10, 2, 5}, rgb(PARCHMENT, o * 0.7f + 0.3f), 9);
    // The hit and its tooltip must carry an equal act, because chatwin::tips finds the hit for a
    // tip by comparing acts and by nothing else.
    hit(p, {right - 38, top + 8, 9, 9}, Act::Opacity{}, 4);
    tooltip(p, {right - 38, top + 8, 9}, i18n::tr("chatwin.transparency"), Act::Opacity{});
    // Settings: a ring.
    p.crop("win_size.OZJ", {right - 49, top + 8, 9, 9}, {0, 0, 9, 9}, 7);
    // Both quads are centred on (right - 44.5, top + 12.5); move them together or the ring turns
    // lopsided.
    round(p, p.quad({right - 47.5f, top + 9.5f, 6, 6}, rgb(PARCHMENT), 8));
    round(p, p.quad({right - 45.5f, top + 11.5f, 2, 2}, engine::render::BLACK, 9));
    hit(p, {right - 49, top + 8, 9, 9}, Act::Settings{}, 4);
    tooltip(p, {right - 49, top + 8, 9}, i18n::tr("chatwin.settings"), Act::Settings{});
}

Entity chat_field(ui::Paint& p, std::string_view id, ui::Box at, std::size_t most) {
    const Entity f = p.field(id, at, most, false, 6);
    p.entity(f).insert(hud::FontScale{TEXT_SCALE});
    return f;
}

}  // namespace

// The inverse of the whole view scale: a scale of 2 with a chat factor of 2 gives 0.25 units a
// pixel. A scale of zero or less gives 1, so the division never meets a zero.
float px_unit(const engine::window::Window& window, const hud::Display& display) {
    const float scale = hud::scale(window, display).scale * display.chat_factor;
    return scale > 0 ? 1 / scale : 1;
}

// On the phone the opacity is left out, so changing it redraws no sheet; on the desktop `px` is
// ignored.
FrameKey frame_key(const ChatWin& chat, const Place& place, bool phone, float px) {
    if (phone) return {px, 0, 60};
    return {target_width(chat), place.opacity, 0};
}

// The panels share their edges, so a change to one offset moves its neighbours too. The left panel
// ends at x + 109, where the divider stands, and the right ones run from x + 110 to x + w - 5.
// With w = 400 they are 285 wide and end at x + 395. Both columns stop at y + h - 21, on the grey
// line above the message row.
void desktop_frame(ui::Paint& p, ui::Box r, float o, float target_w) {
    const float x = r.x, y = r.y, w = r.w, h = r.h, lx = x + 110;
    ui::legacy::frame_see(p, r, i18n::tr("chatwin.chat"), 0, true, o);
    title_buttons(p, r, o);
    // Under every other button of the window: clicks on it never reach the game.
    hit(p, r, Act::Catch{}, -1);
    p.quad({x + 5, y + 21, 104, h - 42}, black(o), 4);
    p.quad({lx, y + 37, w - 115, h - 58}, black(o), 4);
    p.quad({lx, y + 21, w - 115, 15}, black(o), 4);
    p.quad({lx, y + 36, w - 115, 1}, rgb(LINE_GREY), 5);
    // The find icon: a ring and its handle.
    round(p, p.quad({lx + 3, y + 24, 7, 7}, rgb(PARCHMENT), 5));
    round(p, p.quad({lx + 4.5f, y + 25.5f, 4, 4}, engine::render::BLACK, 6));
    p.entity(p.quad({lx + 8, y + 31, 4, 1.5f}, rgb(PARCHMENT), 6))
        .insert(eui::UiTransform{{0, 0}, std::numbers::pi_v<float> / 4, {1, 1}});
    chat_field(p, "find", {lx + 14, y + 24.18f, w - 201, 12}, FIND_MOST);
    p.quad({x + 109, y + 21, 1, h - 42}, rgb(LINE_GREY), 5);
    p.quad({x + 5, y + h - 21, w - 10, 1}, rgb(LINE_GREY), 5);
    p.quad({x + 5, y + h - 20, w - 10, 15}, black(o), 4);
    // A wider target button pushes the field's left edge and shortens it by the same amount, so
    // its right edge stays at x + w - 51, four units before Send. This is why the target's width
    // is part of the desktop key.
    chat_field(p, "line", {x + 11 + target_w, y + h - 18, w - 62 - target_w, 12}, LINE_MOST);
    const ui::Box send{x + w - 47, y + h - 19, 41, 13};
    ui::legacy::button(p, i18n::tr("chatwin.send"), send, 3);
    hit(p, send, Act::Send{}, 3);
}

// [SECTION] Redraw decisions

void build_frame(ui::Canvas canvas, FrameWorld w, engine::ecs::ResMut<ChatWin> chat, engine::ecs::Local<Drawn> drawn) {
    const auto open = w.panes ? (*w.panes)->rect(PANE) : std::nullopt;
    if (!open) {
        // The clearing paint happens once, on the first run that finds the window shut; later runs
        // leave here.
        if (!drawn->open) return;
        drawn->open = false;
        canvas.paint(PANE);  // clears the frame
        return;
    }
    const bool phone = w.display && (*w.display)->touch_build;
    const bool upright = w.display && (*w.display)->upright;
    const float s = w.window && w.display ? px_unit(**w.window, **w.display) : 1;
    // Turning the phone may leave the scale as it was, so 1000 is added to make the keys differ:
    // 0.5 becomes 1000.5. Only the key gets this sum; phone_frame is given the plain `s`.
    const FrameKey key = frame_key(chat.read(), *w.place, phone, s + (upright ? 1000 : 0));
    if (drawn->open && drawn->rect == *open && drawn->key == key) return;
    // Nothing in the model is written here, so its change mark is set by hand for whatever watches
    // ChatWin.
    chat.set_changed();
    *drawn = Drawn{drawn->frames + 1, true, *open, key};
    ui::Paint p = canvas.paint(PANE);
    const ui::Box r = box_of(*open);
    if (phone) {
        engine::log::info("chat: sheet frame drawn #{} at {:.0f},{:.0f} {:.0f}x{:.0f}, {:.2f} units a px", drawn->frames,
                          r.x, r.y, r.w, r.h, s);
        phone_frame(p, r, s, (*w.display)->chat_factor, upright);
        return;
    }
    const float o = opacity_of(w.place->opacity);
    engine::log::info("chat: frame drawn #{} at {:.0f},{:.0f} {:.0f}x{:.0f}, opacity {:.0f}%", drawn->frames, r.x, r.y,
                      r.w, r.h, o * 100);
    desktop_frame(p, r, o, key.f);
}

namespace {

// The four-iterator std::equal also compares the lengths, so a friend added, removed or moved in
// the list counts as a change.
bool same_friends(const std::vector<friends::Friend>& kept, std::span<const friends::Friend> now) {
    return std::equal(kept.begin(), kept.end(), now.begin(), now.end());
}

}  // namespace

void build_body(ui::Canvas canvas, FrameWorld w, BodyWorld b, engine::ecs::ResMut<ChatWin> chat,
                engine::ecs::Local<Built> built) {
    const auto open = w.panes ? (*w.panes)->rect(PANE) : std::nullopt;
    // Written only when it flips, so that the model is not marked changed on every run.
    if (chat.read().away != !open) chat->away = !open;
    const std::span<const friends::Friend> friends =
        b.messenger ? std::span<const friends::Friend>((*b.messenger)->friends) : std::span<const friends::Friend>();
    const bool names_changed = b.names && b.names->is_changed();
    // Comparing the optionals covers opening, closing and moving in one test. Anything else the
    // body shows, such as the muted names, appears at once only if rows_changed is set along with
    // it.
    if (!chat.read().rows_changed && built->rect == open && same_friends(built->friends, friends) && !names_changed)
        return;
    // Must be taken before the next line overwrites the remembered rectangle.
    const bool was_open = built->rect.has_value();
    built->rect = open;
    built->friends.assign(friends.begin(), friends.end());
    // Cleared even while the window is shut. No redraw is lost by that, since opening changes the
    // rectangle and so draws the body from the current model.
    chat->rows_changed = false;
    chat->tab_switched = false;
    if (!open && !was_open) return;
    // Painting comes before the test for a shut window: on the run that finds it closed, this
    // empties the old contents and nothing is drawn in their place.
    ui::Paint p = canvas.paint("chat_body");
    if (!open) return;
    engine::log::info("chat: body drawn #{}", ++built->bodies);
    const chat::ChatLog* log = b.log ? &**b.log : nullptr;
    const std::span<const std::string> mutes = log ? std::span<const std::string>(log->muted) : std::span<const std::string>();
    if (w.display && (*w.display)->touch_build) {
        chat->strip_dirty = true;  // the strip is drawn anew with the body
        const float u = w.window ? px_unit(**w.window, **w.display) : 1;
        sheet_body(p, {box_of(*open), mutes, b.names ? &**b.names : nullptr, u, (*w.display)->chat_factor}, *chat);
        return;
    }
    const BodyIn in{box_of(*open),
                    chat.read(),
                    friends,
                    mutes,
                    log ? std::span<const Chan>(log->hidden) : std::span<const Chan>(),
                    b.names ? &**b.names : nullptr,
                    opacity_of(w.place->opacity)};
    body(p, in);
}

}  // namespace chatwin
