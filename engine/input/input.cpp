// Input plug-in, the systems that fold this frame's messages into ButtonInput and Touches,
// key names and touch tracking.
#include "engine/input/input.hpp"

#include <array>

#include "engine/app/app.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/chord.hpp"

namespace engine::input {

// [SECTION] Key names

namespace {

// Each of the three systems clears the last frame's just-changed state, folds in this frame's
// messages, then handles focus loss last so that it overrides them. Mouse and touch also replay
// the releases they held back a frame earlier, between the clear and the new messages. The systems
// write through bypass_change_detection and call set_changed themselves, so a frame without input
// does not count as a change. Each has its own reader of KeyboardFocusLost, so one draining it
// leaves the message for the others. The plug-in registers the messages and resources these
// systems need.
constexpr std::array<std::string_view, size_t(KeyCode::COUNT)> KEY_NAMES = {
    "Unidentified",
    "KeyA", "KeyB", "KeyC", "KeyD", "KeyE", "KeyF", "KeyG", "KeyH", "KeyI", "KeyJ", "KeyK", "KeyL", "KeyM",
    "KeyN", "KeyO", "KeyP", "KeyQ", "KeyR", "KeyS", "KeyT", "KeyU", "KeyV", "KeyW", "KeyX", "KeyY", "KeyZ",
    "Digit0", "Digit1", "Digit2", "Digit3", "Digit4", "Digit5", "Digit6", "Digit7", "Digit8", "Digit9",
    "Enter", "Escape", "Backspace", "Tab", "Space",
    "Minus", "Equal", "BracketLeft", "BracketRight", "Backslash", "Semicolon", "Quote", "Backquote", "Comma",
    "Period", "Slash",
    "CapsLock",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "F13",
    "PrintScreen", "ScrollLock", "Pause", "Insert", "Home", "PageUp", "Delete", "End", "PageDown",
    "ArrowRight", "ArrowLeft", "ArrowDown", "ArrowUp",
    "NumLock", "NumpadDivide", "NumpadMultiply", "NumpadSubtract", "NumpadAdd", "NumpadEnter",
    "Numpad1", "Numpad2", "Numpad3", "Numpad4", "Numpad5", "Numpad6", "Numpad7", "Numpad8", "Numpad9", "Numpad0",
    "NumpadDecimal",
    "ContextMenu",
    "ControlLeft", "ShiftLeft", "AltLeft", "SuperLeft", "ControlRight", "ShiftRight", "AltRight", "SuperRight",
    "Paste", "Copy", "Cut",
    "BrowserBack",
};
// Too many names fail to compile, but too few would only leave empty entries at the end, which
// this check of the last one catches. It does not see the order in between: put a new name at its
// KeyCode's position.
static_assert(KEY_NAMES.back() == "BrowserBack", "KEY_NAMES must follow KeyCode one for one");

}  // namespace

// The names are indexed by enum value; a value past the table, such as COUNT itself, gives
// "Unidentified" instead of reading out of bounds.
std::string_view key_name(KeyCode k) {
    size_t i = size_t(k);
    return i < KEY_NAMES.size() ? KEY_NAMES[i] : "Unidentified";
}

// [SECTION] Touches

void Touches::apply(const TouchInput& t) {
    auto it = std::find_if(down_.begin(), down_.end(), [&](const Touch& x) { return x.id == t.id; });
    switch (t.phase) {
        case TouchPhase::Started: {
            Touch n{t.id, t.position, t.position, t.position};
            // A second Started for an id already down replaces its entry, so down_ holds at most
            // one touch per id.
            if (it != down_.end()) *it = n; else down_.push_back(n);
            pressed_.push_back(n);
            break;
        }
        case TouchPhase::Moved:
            // A move for an id that is not down is dropped; it does not start a touch.
            if (it != down_.end()) {
                it->previous = it->position;
                it->position = t.position;
            }
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled: {
            // Copied because the entry is erased below. An end for an unknown id is still
            // reported, as a touch whose positions all come from this event.
            Touch last = it != down_.end() ? *it : Touch{t.id, t.position, t.position, t.position};
            last.previous = last.position;
            last.position = t.position;
            (t.phase == TouchPhase::Ended ? released_ : canceled_).push_back(last);
            if (it != down_.end()) down_.erase(it);
            break;
        }
    }
}

void Touches::clear() {
    pressed_.clear();
    released_.clear();
    canceled_.clear();
    // A finger that rests this frame then shows no movement left over from the last one.
    for (Touch& t : down_) t.previous = t.position;
}

// Finds only touches still down. The pointer goes into down_, so do not keep it past the next
// apply or release_all.
const Touch* Touches::try_get(uint64_t id) const {
    for (const Touch& t : down_)
        if (t.id == id) return &t;
    return nullptr;
}

bool Touches::just_pressed(uint64_t id) const {
    return std::any_of(pressed_.begin(), pressed_.end(), [&](const Touch& t) { return t.id == id; });
}

bool Touches::just_released(uint64_t id) const {
    return std::any_of(released_.begin(), released_.end(), [&](const Touch& t) { return t.id == id; });
}

// These touches end as canceled, not released, so just_released stays false for them.
void Touches::release_all() {
    for (const Touch& t : down_) canceled_.push_back(t);
    down_.clear();
}

// [SECTION] Systems

void keyboard_input(ecs::ResMut<ButtonInput<KeyCode>> codes, ecs::ResMut<ButtonInput<Key>> keys,
                    ecs::MessageReader<KeyboardInput> events, ecs::MessageReader<KeyboardFocusLost> lost,
                    ecs::Local<std::vector<std::pair<KeyCode, Key>>> held) {
    ButtonInput<KeyCode>& c = codes.bypass_change_detection();
    ButtonInput<Key>& k = keys.bypass_change_detection();
    c.clear();
    k.clear();
    auto& by_code = *held;
    for (const KeyboardInput& e : events.read()) {
        if (e.state == ButtonState::Pressed) {
            c.press(e.key_code);
            k.press(e.logical_key);
            // The logical key of a press follows the modifiers (and may change while it repeats).
            if (e.key_code != KeyCode::Unidentified &&
                std::find(by_code.begin(), by_code.end(), std::pair{e.key_code, e.logical_key}) == by_code.end())
                by_code.emplace_back(e.key_code, e.logical_key);
        } else {
            c.release(e.key_code);
            k.release(e.logical_key);
            // Different keys can share Unidentified, so no pairs are kept for it and only the
            // logical key named by the release is let go.
            if (e.key_code == KeyCode::Unidentified) continue;
            // Shift+A pressed, then repeating after Shift is let go, leaves (KeyA, "A") and (KeyA,
            // "a") here. The release names "a"; this loop also frees "A", which would otherwise
            // stay held. Releasing "a" twice does nothing the second time.
            for (auto& [code, logical] : by_code)
                if (code == e.key_code) k.release(logical);
            std::erase_if(by_code, [&](const auto& h) { return h.first == e.key_code; });
        }
    }
    // Runs after the events, so a key pressed in this same frame is released too, while still
    // counting as just pressed.
    if (!lost.empty()) {
        lost.clear();
        c.release_all();
        k.release_all();
        by_code.clear();
    }
    if (!c.get_just_pressed().empty() || !c.get_just_released().empty()) {
        codes.set_changed();
        keys.set_changed();
    }
}

// A release that comes in the frame of its press (a touchpad tap, a fast mouse) waits for the
// next frame, so every reader sees the button held for one frame: a click, never a press that
// was never down.
void mouse_button_input(ecs::ResMut<ButtonInput<MouseButton>> buttons, ecs::MessageReader<MouseButtonInput> events,
                        ecs::MessageReader<KeyboardFocusLost> lost, ecs::Local<std::vector<MouseButton>> held_over) {
    ButtonInput<MouseButton>& b = buttons.bypass_change_detection();
    b.clear();
    // Must follow clear, or the just-released mark would be wiped, and precede the new events, so
    // that a new press finds the button up. Press and release in frame 1 give just pressed and
    // held; frame 2 gives just released, and a click in frame 2 counts as a new press.
    for (MouseButton m : *held_over) b.release(m);
    held_over->clear();
    for (const MouseButtonInput& e : events.read()) {
        if (e.state == ButtonState::Pressed) b.press(e.button);
        else if (b.just_pressed(e.button)) held_over->push_back(e.button);
        else b.release(e.button);
    }
    if (!lost.empty()) {
        lost.clear();
        b.release_all();
        held_over->clear();
    }
    if (!b.get_just_pressed().empty() || !b.get_just_released().empty()) buttons.set_changed();
}

// As for the buttons: a finger that lifts in the frame it touched lifts in the next one.
void touch_input(ecs::ResMut<Touches> touches, ecs::MessageReader<TouchInput> events,
                 ecs::MessageReader<KeyboardFocusLost> lost, ecs::Local<std::vector<TouchInput>> held_over) {
    Touches& t = touches.bypass_change_detection();
    t.clear();
    // Read before the list is emptied: a replayed lift is a change even when no new message came.
    bool any = !held_over->empty();
    for (const TouchInput& e : *held_over) t.apply(e);
    held_over->clear();
    for (const TouchInput& e : events.read()) {
        // just_pressed stays true after a cancel in the same frame, so try_get checks that the
        // finger is still down. Only Ended waits; a Canceled applies at once.
        if (e.phase == TouchPhase::Ended && t.just_pressed(e.id) && t.try_get(e.id)) held_over->push_back(e);
        else t.apply(e);
        any = true;
    }
    // The window will not report the end of a finger that was down when focus went.
    if (!lost.empty()) {
        lost.clear();
        any = any || !t.iter().empty();
        t.release_all();
        // A lift left here would be applied next frame, find no such id down and report a release
        // for a finger already canceled.
        held_over->clear();
    }
    if (any) touches.set_changed();
}

}  // namespace engine::input

namespace engine::input {

// [SECTION] Plug-in

void add_input_messages(app::App& app) {
    app.add_message<KeyboardInput>();
    app.add_message<KeyboardFocusLost>();
    app.add_message<ModifiersChanged>();
    app.add_message<MouseButtonInput>();
    app.add_message<MouseMotion>();
    app.add_message<MouseWheel>();
    app.add_message<TouchInput>();
}

void InputPlugin::build(app::App& app) const {
    add_input_messages(app);
    app.init_resource<ButtonInput<KeyCode>>();
    app.init_resource<ButtonInput<Key>>();
    app.init_resource<ButtonInput<MouseButton>>();
    app.init_resource<Touches>();
    app.init_resource<ClickModifiers>();
    // The three systems write different resources and read through their own readers, so they need
    // no order among themselves. None of them fills ClickModifiers, which is only created here.
    app.add_systems(app::PreUpdate,
                    ecs::systems(&keyboard_input, &mouse_button_input, &touch_input).in_set(app::sets::InputRead));
}

}  // namespace engine::input
