// The phone sheet's placement, keyboard lift and turn wait (chatwin::sheet) and the tap that
// puts it away (chatwin::dismiss).
#include "chatwin/phone/sheet.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include <fmt/format.h>

#include "chatwin/systems.hpp"
#include "engine/log/log.hpp"
#include "safe/safe.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/upright/upright.hpp"

namespace chatwin {

using namespace engine::ecs;

namespace {

// The pane and the windows that belong to it. is_part lets the ride and pinning systems pick out
// these roots by id.
constexpr std::array<std::string_view, 5> PARTS = {"chat_win", "chat_body", "chat_tray", "chat_strip", "chat_banner"};
constexpr float TABLET_SIDE = 600;
constexpr float SHORTEST = 150;     // the sheet is never shorter (logical px)
constexpr float SETTLE = 0.4f;      // a tap outside this soon after the sheet showed is kept

// The game strip's height in the upright layout (or the whole height without it).
float game_height(float w, float h, const hud::Display& d) {
    if (!d.upright) return h;
    // The strip is as wide as the window and 9/16 of that high, or 3/4 on an upright tablet: 400
    // px wide gives 225 or 300, never more than the window's height.
    return std::min(std::round(w * (d.upright_tablet ? 0.75f : 0.5625f)), h);
}

// The bottom of a sheet or column whose top is `top`: above a keyboard, else at `limit`.
float bottom_of(float h, float top, float limit, float keyboard) {
    // Stops 4 px above the keyboard, yet never less than SHORTEST below the top. With h = 800 and
    // a keyboard of 300 the bottom is 496; for a top of 400 the minimum wins and gives 550.
    if (keyboard > 0) return std::max(h - keyboard - 4, top + SHORTEST);
    return std::max(std::min(limit, h - 4), top + SHORTEST);
}

// Turns a box in window px into virtual units by undoing the HUD transform.
ui::Box mapped(const hud::Transform& t, float x, float y, float w, float h) {
    return {(x - t.x) / t.scale, (y - t.y) / t.scale, w / t.scale, h / t.scale};
}

ui::Box upright_rect(float w, float h, const hud::Transform& t, const hud::Display& d, float keyboard) {
    // The keyboard's height and the minimum height are divided by this factor below, so zero or
    // less is replaced by 1.
    const float f = d.chat_factor > 0 ? d.chat_factor : 1;
    const float g = game_height(w, h, d);
    const float b = keyboard > 0 ? std::max(h - keyboard / f, g + SHORTEST / f) : h - upright::chat_insets(d).bottom;
    const float top = safe::insets(d.safe, d.upright).top;
    return {(0 - t.x) / t.scale, (g - top) / t.scale, w / t.scale, (b - g) / t.scale};
}

ui::Box split_rect(const engine::window::Window& window, float w, float h, const hud::Transform& t,
                   const hud::Display& d, float keyboard) {
    const safe::Insets raw = d.safe.insets;
    const float cw = split_width(w);
    // The column stands at the right edge. Its margin is the larger of the two side insets, so a
    // cutout changing sides does not move it.
    const float x = w - std::max(raw.left, raw.right) - cw;
    const float top = safe::insets(d.safe, d.upright).top;
    float limit = h;
    // On a touch screen with a game area under 460 px high the column ends at the top of the HUD
    // bar; otherwise it may use the full height.
    if (d.touch && game_height(w, h, d) < 460) {
        const hud::Transform bar = hud::bar_rest(window, d);
        limit = hud::BAR_TOP * bar.scale + bar.y;
    }
    return mapped(t, x, top, cw, bottom_of(h, top, limit, keyboard) - top);
}

ui::Box side_rect(const engine::window::Window& window, float w, float h, const hud::Transform& t,
                  const hud::Display& d, float keyboard) {
    const safe::Insets raw = d.safe.insets;
    // At least 64 px from the left edge, or 4 px past the larger side inset when that is more.
    const float m = std::max(std::max(raw.left, raw.right) + 4, 64.0f);
    // 42 % of the width within 320 to 420 px: 378 for a 900 px window. The outer min keeps 12 px
    // free on the right of a narrow one, even if that goes below 320.
    const float cw = std::min(std::clamp(0.42f * w, 320.0f, 420.0f), w - m - 12);
    const float top = safe::insets(d.safe, d.upright).top + 4;
    const hud::Transform bar = hud::bar_rest(window, d);
    const float limit = hud::BAR_TOP * bar.scale + bar.y - 4;
    return mapped(t, m, top, cw, bottom_of(h, top, limit, keyboard) - top);
}

// The pane's rect has two corners and the box a size, so the far edges are summed first. The
// tolerance keeps rounding noise from reopening the pane.
bool edges_differ(const ui::Rect& r, const ui::Box& b) {
    return std::abs(r.x0 - b.x) > 0.01f || std::abs(r.y0 - b.y) > 0.01f || std::abs(r.x1 - (b.x + b.w)) > 0.01f ||
           std::abs(r.y1 - (b.y + b.h)) > 0.01f;
}

}  // namespace

// [SECTION] Places

bool is_part(std::string_view id) { return std::find(PARTS.begin(), PARTS.end(), id) != PARTS.end(); }

// 30 % of the width within 300 to 440 px, but at most half the window: 1200 gives 360, and 500
// gives 250 because the half wins over the lower bound.
float split_width(float w) { return std::min(std::clamp(0.3f * w, 300.0f, 440.0f), 0.5f * w); }

// In the upright layout the height that counts is that of the game strip, not of the whole window.
float short_side(const engine::window::Window& window, const hud::Display& display) {
    return std::min(window.width(), game_height(window.width(), window.height(), display));
}

bool split_wanted(const menu::Menu& options, float side) {
    // The option has three states: on forces the column, off forbids it, and unset leaves it to
    // the screen's short side, from 600 px up.
    return options.split_chat == true || (!options.split_chat && side >= TABLET_SIDE);
}

ui::Box sheet_rect(const engine::window::Window& window, const hud::Display& display, bool split, float keyboard) {
    const float w = window.width(), h = window.height();
    const hud::Transform t = hud::scale(window, display);
    // Upright comes first, so a split that is asked for has no effect in that layout.
    if (display.upright) return upright_rect(w, h, t, display, keyboard);
    if (split) return split_rect(window, w, h, t, display, keyboard);
    return side_rect(window, w, h, t, display, keyboard);
}

// [SECTION] Sheet

namespace {

struct Keys {
    bool up = false;
    std::uint32_t k = 0;  // the keyboard's height, whole px
};

Keys keyboard_of(const SheetFrame& f, bool open, Feel& feel) {
    const float k0 = f.display.safe.keyboard;
    // Remembers the last real height, so that a keyboard that is due but not yet measured can be
    // planned for with it.
    if (k0 > 0) feel.last_keyboard = k0;
    const bool phone = f.display.touch_build;
    Keys keys;
    // A phone build also needs the platform to say the keyboard is up; elsewhere an open sheet
    // with a focused field is enough.
    keys.up = open && f.typing.field && (!phone || f.display.keyboard_up);
    if (!keys.up) {
        feel.keyboard_since.reset();
        return keys;
    }
    if (!feel.keyboard_since) feel.keyboard_since = f.now;
    // The last fallback hands a zero, negative or NaN reading on to the check below, which turns
    // it into 0.
    const float k = k0 > 0 ? k0 : feel.last_keyboard > 0 ? feel.last_keyboard : f.display.safe.keyboard;
    // A height the platform got wrong (not a number, beyond any screen) counts as none.
    keys.k = k > 0 && k < 1e5f ? static_cast<std::uint32_t>(std::round(k)) : 0;
    return keys;
}

// The input row's lift in logical px for a keyboard `keyboard` high.
float lift_for(const SheetFrame& f, bool split, float keyboard, float s) {
    if (!f.display.touch_build) return 0;
    const float h0 = sheet_rect(f.window, f.display, split, 0).h;
    // The lift is the height the sheet would lose to the keyboard, scaled from virtual units to
    // logical px: 300 against 180 at a scale of 1.5 gives 180. Going through sheet_rect applies
    // the placement limits and the minimum height to the lift too.
    return std::round((h0 - sheet_rect(f.window, f.display, split, keyboard).h) * s);
}

void ride_keyboard(const SheetFrame& f, Feel& feel, bool up, bool split, float target, float s) {
    // The step is capped at 0.05 s so that one long frame does not make the keyboard's motion
    // jump.
    const auto [live, keys] = safe::keyboard_live(f.display.safe, std::min(f.dt, 0.05f));
    if (live && (up || feel.lift > 0)) {
        const float before = feel.lift;
        const float next = lift_for(f, split, keys, s);
        // The row can only move from where it is towards the target. Going from 0 to 180, a value
        // of 200 is cut to 180 and one of -5 to 0, so it neither overshoots nor starts the wrong
        // way.
        feel.lift = std::clamp(next, std::min(before, target), std::max(before, target));
        if (kb_trace())
            engine::log::info("chat: ride at {:.3f} s: keys {:.0f} px, row {:.0f} px of {:.0f}", f.now, keys, feel.lift,
                              target);
        feel.lift_riding = true;
        // lift_rode keeps the start and end messages to one each per keyboard move.
        if (!feel.lift_rode) {
            feel.lift_rode = true;
            engine::log::info("chat: the input row rides the keyboard's move ({:.0f} px now, {:.0f} px at its end)",
                              before, target);
        }
        return;
    }
    // With no live move the lift itself is left as it is; only the riding flag is cleared.
    feel.lift_riding = false;
    if (feel.lift_rode) {
        feel.lift_rode = false;
        engine::log::info("chat: the input row is done with the keyboard's move ({:.0f} px now, {:.0f} px at its end)",
                          feel.lift, target);
    }
}

// Only a screen that knows which way it is held can be turned: a desktop window in phone mode
// has no such sensor, so its sheet shows where it is (it goes upright when made taller than wide).
bool waits_for_turn(const SheetFrame& f, bool open, bool split) {
    // Waiting makes sense only where turning would lead to the upright layout: a small open sheet,
    // not split, and no option that rules upright out.
    const float side = short_side(f.window, f.display);
    return f.display.touch_build && f.window.turns && open && side < TABLET_SIDE && f.options.split_chat != true &&
           f.options.upright_chat != false && !f.display.upright && !split;
}

// True when it moved the pane.
bool place(const SheetFrame& f, ui::Panes& panes, ChatWin& chat, const SheetMemory& next, const SheetMemory& memory) {
    // Placed as if there were no keyboard. The lift is applied as a transform in chatwin::ride, so
    // the pane is not resized while the keyboard moves.
    const ui::Box r = sheet_rect(f.window, f.display, next.split, 0);
    const auto now = panes.rect(PANE);
    const bool moved = now && edges_differ(*now, r);
    if (moved) panes.open(PANE, r);
    // The first step starts the appearance and the settle time, both counted from opened_at.
    if (!memory.seen) chat.opened_at = f.now;
    // Past this point there is only the log line, written when something in the memory changed.
    if (memory.seen && memory == next) return moved;
    const char* what = next.upright ? "upright" : next.split ? "split column" : "sheet";
    const std::string over = next.keyboard > 0 ? fmt::format(", over a keyboard {} high", next.keyboard) : std::string();
    engine::log::info("chat: {} at {:.0f},{:.0f} {:.0f}x{:.0f}{}", what, r.x, r.y, r.w, r.h, over);
    return moved;
}

}  // namespace

SheetWrites sheet_step(const SheetFrame& f, ui::Panes& panes, ChatWin& chat, ui::Fields& fields, SheetMemory& memory) {
    SheetWrites wrote;
    Feel& feel = chat.feel;
    const bool phone = f.display.touch_build;
    const bool open = panes.is_open(PANE);
    const float w = f.window.width(), h = f.window.height();
    const hud::Transform t = hud::scale(f.window, f.display);
    // Closing the sheet also ends the tray, its editing and the search. The find text is taken out
    // only if a search was open, and only then are the fields reported as written.
    if (!open) {
        chat.tray_open = false;
        feel.tray_editing.reset();
        if (chat.search_open) {
            chat.search_open = false;
            fields.take(PANE, "find");
            wrote.fields = true;
        }
    }
    const Keys keys = keyboard_of(f, open, feel);
    // The split column, only for an open phone sheet.
    const bool split = phone && open && split_wanted(f.options, short_side(f.window, f.display)) && !f.display.upright;
    // Written on every step, with 0 when there is no column, so the reserved width goes away as
    // soon as the sheet closes. It comes before the lift, which reads the same display.
    safe::set_split(f.display.safe, split ? split_width(w) : 0);
    const float target = lift_for(f, split, static_cast<float>(keys.k), t.scale);
    ride_keyboard(f, feel, keys.up, split, target, t.scale);
    if (target != feel.lift_target) {
        engine::log::info("chat: the keyboard lifts the input row {:.0f} px (a {} px keyboard)", target, keys.k);
        // The tray closes only when the lift starts from zero. A keyboard that merely changes
        // height leaves a reopened tray alone.
        if (feel.lift_target == 0 && target > 0) chat.tray_open = false;
        feel.lift_target = target;
    }
    const bool waits = waits_for_turn(f, open, split);
    if (waits != feel.waits_to_turn) {
        feel.waits_to_turn = waits;
        engine::log::info("chat: {}", waits ? "the sheet waits for the screen to turn" : "the sheet shows");
        // The sheet was held out of view until now, so its appearance and settle time start
        // afresh.
        if (!waits) chat.opened_at = f.now;
    }
    const SheetMemory next{open, w, h, t, keys.k, split, f.display.upright};
    if (phone) {
        if (!open) {
            feel.sheet_was_closed = true;
        } else if (feel.sheet_was_closed) {
            feel.sheet_was_closed = false;
            // Opening the sheet counts as reading the selected tab. The index is checked because
            // there may be no such tab.
            if (chat.selected < chat.tabs.size()) chat.tabs[chat.selected].unread = 0;
            feel.reveal_selected = true;  // the strip opens with the selected pill in view
        }
        if (open) wrote.panes = place(f, panes, chat, next, memory);
    }
    // Stored last, since place compares the new state with the old one.
    memory = next;
    return wrote;
}

void sheet(SheetWorld w, std::optional<ResMut<ui::Panes>> panes, std::optional<ResMut<hud::Display>> display,
           ResMut<ChatWin> chat, std::optional<ResMut<ui::Fields>> fields, Local<SheetMemory> memory) {
    if (!w.window || !panes || !display || !fields) return;
    // Stand in when no typing state or options exist: nobody types, and each option has its
    // default.
    static const hud::Typing NOBODY{};
    static const menu::Menu DEFAULTS{};
    // The panes, the fields and the display are read every frame and seldom written: marked
    // changed only when written, or every window painted on a change of them would paint
    // every frame.
    hud::Display& shown = (*display).bypass_change_detection();
    // sheet_step can change the split through the untracked display, so the old value is kept to
    // decide at the end whether to mark it changed.
    const float split = shown.safe.split;
    const SheetFrame f{**w.window, shown, w.typing ? **w.typing : NOBODY, w.options ? **w.options : DEFAULTS,
                       engine::time::now_of(w.clock), w.clock ? (*w.clock)->delta_secs() : 0};
    const SheetWrites wrote =
        sheet_step(f, (*panes).bypass_change_detection(), *chat, (*fields).bypass_change_detection(), *memory);
    if (wrote.panes) (*panes).set_changed();
    if (wrote.fields) (*fields).set_changed();
    if (shown.safe.split != split) (*display).set_changed();
}

// [SECTION] Tap outside

void dismiss(DismissWorld w, ResMut<MouseButtons> mouse, std::optional<ResMut<ui::Panes>> panes, Res<ChatWin> chat,
             std::optional<ResMut<ui::Fields>> fields, BannerUnder banner) {
    using engine::input::MouseButton;
    if (!w.display || !(*w.display)->touch_build || !w.window || !panes) return;
    const hud::Display& d = **w.display;
    if (!mouse.read().just_pressed(MouseButton::Left)) return;
    if (w.typing && (*w.typing)->chat) return;
    // The tap that opened the sheet, or one right behind it, must not close it again.
    if (engine::time::now_of(w.clock) - chat->opened_at < SETTLE) return;
    // A tap on the banner, even a mere hover over it, belongs to the banner.
    for (const engine::ui::Interaction& i : banner)
        if (i != engine::ui::Interaction::None) return;
    static const menu::Menu DEFAULTS{};
    const engine::window::Window& win = **w.window;
    // As a column or in the upright layout the chat has its own place beside the game, so a tap on
    // the game leaves it open.
    if (split_wanted(w.options ? **w.options : DEFAULTS, short_side(win, d)) || d.upright) return;
    const auto rect = (*panes)->rect(PANE);
    const auto physical = win.physical_cursor_position();
    const auto virt = ui::pointer(win, d);
    if (!rect || !physical || !virt) return;
    // The pane's rect is in virtual units, hence the virtual pointer. Left and top edges count as
    // inside, right and bottom as outside.
    if (virt->x >= rect->x0 && virt->x < rect->x1 && virt->y >= rect->y0 && virt->y < rect->y1) return;
    // The phone's keys are tested in logical px: a physical x of 900 at a scale factor of 3
    // becomes 300.
    const glm::vec2 logical = *physical / win.scale_factor();
    const auto keys = phone_app::placed_keys(win, d, w.open ? (*w.open)->left_edge() : std::nullopt, &**panes);
    // Tapping one of the on-screen keys works that key and keeps the chat open.
    if (std::any_of(keys.begin(), keys.end(), [&](const ui::Rect& k) { return k.contains(logical); })) return;
    engine::log::info("chat: a tap outside puts the chat and its keyboard away");
    // The tap is used up here, so systems that run later do not take it as a click in the game.
    mouse->clear_just_pressed(MouseButton::Left);
    (*panes)->close(PANE);
    if (fields) (*fields)->focus.reset();
}

}  // namespace chatwin
