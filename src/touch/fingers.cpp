// The gesture machine of touch::Fingers and the per-frame steps that empty its queues.
#include "touch/fingers.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/log/log.hpp"

namespace touch {

namespace log = engine::log;

namespace {

constexpr float STICK_PULL = 14;     // px a primary finger moves before it is the stick
constexpr float PINCH_SLACK = 14;    // px the two fingers' distance changes before it is a pinch
constexpr float PINCH_LINE = 13;     // px of distance change per wheel line
constexpr float SCROLL_LINE = 20;    // px of window scroll per wheel line
constexpr float WINDOW_SLACK = 10;   // px a window finger moves before it scrolls
constexpr float DOUBLE_TAP = 24;     // px between the two taps of a double tap
constexpr float HOLD = 0.45f;        // s a window finger is held to inspect
constexpr float TAP_WAIT = 0.3f;     // s a tap waits for a second one
constexpr float TWO_FINGER_HOLD = 0.2f;

void mouse(Fingers& f, MouseButton b, ButtonState s) { f.mouse_queue.emplace_back(b, s); }
void click(Fingers& f, MouseButton b) {
    mouse(f, b, ButtonState::Pressed);
    mouse(f, b, ButtonState::Released);
}

void start_pending(Fingers& f) {
    f.pending_tap = true;
    f.pending_tap_at = f.main_at;
    f.pending_tap_age = 0;
}

// A first tap on a window: held back for a double tap, or a left click at once.
void first_tap(Fingers& f) {
    if (f.double_tap_wanted) start_pending(f);
    else click(f, MouseButton::Left);
}

bool started(Fingers& f, std::uint64_t id, bool allow_stick, glm::vec2 at) {
    if (f.main) {
        if (f.second) return false;
        f.second = id;
        if (f.window_role != NONE) f.window_moved = true;
        if (!allow_stick || f.stick) {
            // A second finger while walking or over a window holds the right button.
            mouse(f, MouseButton::Right, ButtonState::Pressed);
            return f.window_role == NONE;
        }
        f.second_at = at;
        f.pinch_start = f.pinch_last = glm::distance(at, f.main_at);
        f.second_age = 0;
        f.second_state = 0;
        return f.window_role == NONE;
    }
    if (f.pending_tap && glm::distance(at, f.pending_tap_at) > DOUBLE_TAP) f.pending_tap = false;
    f.main = id;
    f.main_start = f.main_at = at;
    f.stick = false;
    f.just_down = true;
    mouse(f, MouseButton::Left, ButtonState::Pressed);
    return true;
}

// The distance of the two fingers changed: a pinch once it passes the slack; false then.
bool pinch(Fingers& f, float d, bool within_answer) {
    if (f.second_state == 0 && std::abs(d - f.pinch_start) <= PINCH_SLACK) return within_answer;
    if (f.second_state == 0) {
        f.second_state = 1;
        f.pinch_last = d;
        mouse(f, MouseButton::Left, ButtonState::Released);
    }
    f.wheel += (d - f.pinch_last) / PINCH_LINE;
    f.pinch_last = d;
    return false;
}

bool main_moved(Fingers& f, bool allow_stick, glm::vec2 at) {
    const float previous_y = f.main_at.y;
    f.main_at = at;
    if (f.second_state == NONE && f.window_role == NONE) {
        const glm::vec2 pull = at - f.main_start;
        if (!f.stick) {
            if (!allow_stick || glm::length(pull) <= STICK_PULL) return true;
            log::info("touch: stick, pulled {:.0f},{:.0f}", pull.x, pull.y);
            // The press is renewed at the stick's cursor point.
            mouse(f, MouseButton::Left, ButtonState::Released);
            mouse(f, MouseButton::Left, ButtonState::Pressed);
        }
        f.stick = true;
        f.stick_pull = pull;
        return false;
    }
    if (f.second_state == NONE) {
        if (!f.window_moved && glm::distance(at, f.main_start) > WINDOW_SLACK) {
            f.window_scroll = f.window_role == 0;
            f.window_moved = true;
        }
        if (f.window_scroll) f.wheel += (at.y - previous_y) / SCROLL_LINE;
        return true;
    }
    return pinch(f, glm::distance(f.second_at, at), false);
}

bool second_moved(Fingers& f, glm::vec2 at) {
    if (f.window_role != NONE) return false;
    if (f.second_state == NONE) return true;
    f.second_at = at;
    return pinch(f, glm::distance(at, f.main_at), true);
}

void lift_window_finger(Fingers& f, TouchPhase phase) {
    f.stick = false;
    f.window_role = NONE;
    f.main.reset();
    const bool had_pending = std::exchange(f.pending_tap, false);
    if (phase == TouchPhase::Canceled || f.window_moved) return;
    if (f.tap_inspects) {
        log::info("touch: tap selects the item (tap inspects)");
    } else if (had_pending && glm::distance(f.pending_tap_at, f.main_at) <= DOUBLE_TAP) {
        log::info("touch: double tap, the item's right click");
        click(f, MouseButton::Right);
    } else {
        first_tap(f);
    }
}

void lifted(Fingers& f, std::uint64_t id, TouchPhase phase) {
    if (f.main == id && f.window_role != NONE) {
        lift_window_finger(f, phase);
    } else if (f.main == id) {
        f.stick = false;
        // A second finger still down now holds the right button until it is lifted.
        if (std::exchange(f.second_state, NONE) == 0) mouse(f, MouseButton::Right, ButtonState::Pressed);
    }
    if (f.second == id && f.second_state != NONE) {
        const bool was_pending = f.second_state == 0;
        f.second.reset();
        f.second_state = NONE;
        if (phase == TouchPhase::Ended && was_pending) click(f, MouseButton::Right);  // a two-finger tap
    }
    if (f.main == id) {
        f.main.reset();
        mouse(f, MouseButton::Left, ButtonState::Released);
    }
    if (f.second == id) {
        f.second.reset();
        mouse(f, MouseButton::Right, ButtonState::Released);
    }
}

template <class T>
void note(std::vector<T>& down, T what, ButtonState s) {
    std::erase(down, what);
    if (s == ButtonState::Pressed) down.push_back(what);
}

void reset(Fingers& f, FrameOut& out) {
    out.reset = true;
    out.let_go_buttons = std::move(f.buttons_down);
    out.let_go_keys = std::move(f.keys_down);
    if (!out.let_go_buttons.empty() || !out.let_go_keys.empty())
        log::info("touch: map loading, {} button(s) and {} key(s) held by touch let go", out.let_go_buttons.size(),
                  out.let_go_keys.size());
    const bool seen = f.touch_seen;
    f = Fingers{};
    f.touch_seen = seen;
}

// Step 4: one mouse event; a new press over a window is withheld and the finger becomes a window finger.
void pop_mouse(Fingers& f, const FrameIn& in, FrameOut& out) {
    if (f.mouse_queue.empty()) return;
    const auto ev = f.mouse_queue.front();
    f.mouse_queue.pop_front();
    if (ev == std::pair{MouseButton::Left, ButtonState::Pressed}) {
        const bool was_down = std::exchange(f.just_down, false);
        if (was_down && in.playing && !in.grip_held && f.main && !f.attacking() && !f.beside_map &&
            in.over_ui.value_or(false)) {
            f.window_age = 0;
            f.window_scroll = f.window_moved = f.window_held = false;
            f.window_role = in.on_drag_area ? 1 : 0;
            return;
        }
    }
    note(f.buttons_down, ev.first, ev.second);
    out.mouse = ev;
}

void holds(Fingers& f, const FrameIn& in, FrameOut& out) {
    if (f.second_state == 0) {
        f.second_age += in.dt;
        if (f.second_age > TWO_FINGER_HOLD) {
            f.second_state = NONE;
            mouse(f, MouseButton::Right, ButtonState::Pressed);
        }
    }
    if (f.window_role != NONE) {
        f.window_age += in.dt;
        if (f.window_age >= HOLD && !f.window_moved) {
            f.window_moved = true;
            log::info("touch: held, inspecting (the lift clicks nothing)");
        }
        if (f.window_moved && !f.window_scroll && !f.window_held) {
            f.window_held = true;
            out.held = f.main_start;
        }
    }
    if (f.pending_tap) {
        f.pending_tap_age += in.dt;
        if (f.pending_tap_age >= TAP_WAIT && !f.main) {
            f.pending_tap = false;
            click(f, MouseButton::Left);  // the single tap, delivered late
        }
    }
    if (f.menu_state != NONE) f.menu_finger_age += in.dt;
    if (f.select) f.select_age += in.dt;
    if (f.menu_finger_age >= HOLD && f.menu_state == 0) {
        log::info("touch: held on player {}, menu", f.menu_actor);
        f.menu_state = 1;
        f.menu_for = {1, f.menu_actor};
    }
}

}  // namespace

bool step(Fingers& f, std::uint64_t id, TouchPhase phase, bool allow_stick, glm::vec2 at) {
    switch (phase) {
        case TouchPhase::Started: return started(f, id, allow_stick, at);
        case TouchPhase::Moved:
            if (f.main == id) return main_moved(f, allow_stick, at);
            if (f.second == id) return second_moved(f, at);
            return false;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: lifted(f, id, phase); return false;
    }
    return false;
}

void attack(Fingers& f, std::uint64_t finger, bool skill, std::optional<std::uint16_t> target) {
    if (f.stick) mouse(f, MouseButton::Left, ButtonState::Released);  // the stick's walking press ends
    const MouseButton button = skill ? MouseButton::Right : MouseButton::Left;
    f.attack_pressed = target || skill;
    if (f.attack_pressed) mouse(f, button, ButtonState::Pressed);  // a swing without a target only moves the cursor
    f.attack_finger = finger;
    f.attack_target = target ? Tagged{1, *target} : Tagged{0, 0};
    f.attack_button = button;
}

void attack_done(Fingers& f) {
    const bool was = f.attacking();
    f.attack_target = {NONE, 0};
    if (was && f.attack_pressed) mouse(f, f.attack_button, ButtonState::Released);
    if (f.stick) mouse(f, MouseButton::Left, ButtonState::Pressed);  // walking resumes
}

FrameOut begin_frame(Fingers& f, const FrameIn& in) {
    FrameOut out;
    if (in.loading) {
        reset(f, out);
        return out;
    }
    pop_mouse(f, in, out);
    if (!f.key_queue.empty()) {
        out.key = f.key_queue.front();
        f.key_queue.pop_front();
        note(f.keys_down, out.key->first, out.key->second);
    }
    holds(f, in, out);
    const float whole = std::trunc(f.wheel);
    f.wheel -= whole;
    out.wheel_lines = whole;
    if (f.ctrl == 1 && !in.playing) {
        f.ctrl = 0;
        f.key_queue.emplace_back(KeyCode::ControlLeft, ButtonState::Released);
    }
    if (f.ctrl == 1 && f.key_queue.empty() && !in.ctrl_held)
        f.key_queue.emplace_back(KeyCode::ControlLeft, ButtonState::Pressed);  // the synthesized Ctrl stays held
    return out;
}

engine::input::Key logical_key(KeyCode code) {
    using engine::input::Key;
    using engine::input::NamedKey;
    switch (code) {
        case KeyCode::KeyQ: return Key::character("q");
        case KeyCode::KeyW: return Key::character("w");
        case KeyCode::KeyE: return Key::character("e");
        case KeyCode::KeyR: return Key::character("r");
        case KeyCode::ControlLeft: return Key::of(NamedKey::Control);
        case KeyCode::AltLeft: return Key::of(NamedKey::Alt);
        case KeyCode::Space: return Key::of(NamedKey::Space);
        default: break;
    }
    if (code >= KeyCode::Digit0 && code <= KeyCode::Digit9)
        return Key::character(std::string(1, char('0' + (int(code) - int(KeyCode::Digit0)))));
    return {};
}

}  // namespace touch
