// touch::Fingers: the touch gesture state that turns fingers into the mouse, key and wheel
// input the rest of the client understands. The gesture machine of the primary and second
// finger (step), the attack press (attack, attack_done) and the per-frame steps of the touch
// system (begin_frame) are pure functions of this resource; the system in plugin.cpp feeds
// them the frame's touch events and writes what they give out as engine messages.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"

namespace touch {

using engine::input::ButtonState;
using engine::input::KeyCode;
using engine::input::MouseButton;
using engine::input::TouchPhase;

// A byte state: 0 and 1 as the field says, 2 none.
inline constexpr std::uint8_t NONE = 2;

// A 16-bit flag and actor id; tag 2 (NONE) for none where the field says so.
struct Tagged {
    std::uint16_t tag = 0;
    std::uint16_t id = 0;
    friend constexpr bool operator==(const Tagged&, const Tagged&) = default;
};

// What a finger carries: the skill of a slot pad.
struct Carried {
    std::uint32_t slot = 0;
    friend constexpr bool operator==(const Carried&, const Carried&) = default;
};

// Where a carried skill was let go.
struct Placed {
    enum class Kind : std::uint8_t { Swap, Clear, Target, Nothing };
    Kind kind = Kind::Nothing;
    std::uint32_t from = 0, to = 0;  // Swap: both; Clear and Target: `from`
    friend constexpr bool operator==(const Placed&, const Placed&) = default;
};

// Resource: the touch gesture state. Positions are logical window pixels, times seconds.
struct Fingers {
    // [SECTION] The primary finger and the stick
    std::optional<std::uint64_t> main;  // the first finger down while none was tracked
    glm::vec2 main_start{0}, main_at{0};
    bool stick = false;        // main is dragged as the move stick
    glm::vec2 stick_pull{0};   // main_at - main_start at the last move
    bool just_down = false;    // cleared when the next (Left, Pressed) is taken from the queue

    // [SECTION] The second finger and the pinch
    std::optional<std::uint64_t> second;
    glm::vec2 second_at{0};
    float pinch_start = 0, pinch_last = 0;
    float second_age = 0;
    std::uint8_t second_state = NONE;  // 0 pending, 1 pinching

    // [SECTION] A finger on a window
    std::uint8_t window_role = NONE;  // 0 on a window, 1 on the skill bar or list; its press withheld
    float window_age = 0;
    bool window_scroll = false;
    bool window_moved = false;  // moved over 10 px, held 0.45 s or a second finger came: the lift clicks nothing
    bool window_held = false;   // fan::Held was written

    // [SECTION] Taps
    bool pending_tap = false;  // held back up to 0.3 s for a second tap
    glm::vec2 pending_tap_at{0};
    float pending_tap_age = 0;
    bool tap_inspects = false;       // a tap on the pointed item only selects it
    bool double_tap_wanted = false;  // taps wait for a possible double tap

    // [SECTION] The attack press
    std::uint64_t attack_finger = 0;
    Tagged attack_target{NONE, 0};  // 0 no target, 1 on the actor, 2 no attack
    MouseButton attack_button = MouseButton::Left;
    bool attack_pressed = false;

    // [SECTION] Output and the rest
    std::deque<std::pair<MouseButton, ButtonState>> mouse_queue;
    std::deque<std::pair<KeyCode, ButtonState>> key_queue;
    float wheel = 0;  // wheel lines gathered
    std::vector<std::pair<std::uint64_t, glm::vec2>> snaps;
    bool touch_seen = false;  // kept when the rest is reset
    std::uint8_t ctrl = 0;    // 1 while the synthesized Ctrl is held

    // [SECTION] Pads, holds and targeting
    std::optional<std::uint64_t> pick_finger;
    std::uint32_t pick_frames = 0;
    std::optional<std::uint64_t> slot_finger;
    std::uint64_t slot_index = 0;
    float slot_age = 0;
    glm::vec2 slot_start{0};
    bool slot_moved = false;
    bool slot_is_pad = false;
    std::optional<std::uint64_t> aim_slot;
    std::optional<std::uint64_t> programming;
    std::optional<std::uint64_t> ping_finger;
    glm::vec2 ping_start{0}, ping_at{0};
    std::optional<std::uint64_t> target_finger;
    glm::vec2 target_start{0}, target_at{0};
    std::optional<std::uint16_t> flick;
    Tagged lock;
    std::optional<std::uint64_t> menu_finger;
    glm::vec2 menu_finger_at{0};
    float menu_finger_age = 0;
    std::uint16_t menu_actor = 0;
    std::uint8_t menu_state = NONE;  // 0 pending, 1 opened
    Tagged menu_for;
    std::optional<std::pair<glm::vec2, glm::vec2>> menu_rect;
    bool select = false;
    std::uint16_t select_actor = 0;
    float select_age = 0;
    std::optional<std::uint64_t> carry_finger;
    Carried carry;
    glm::vec2 carry_start{0}, carry_at{0};
    std::uint8_t carry_moved = NONE;
    bool beside_map = false;

    // [SECTION] What the touch system wrote and has not let go yet
    std::vector<MouseButton> buttons_down;
    std::vector<KeyCode> keys_down;

    // Whether an attack is in progress.
    bool attacking() const { return attack_target.tag != NONE; }
};

// One touch event for the gesture machine; true when the cursor is to move to `at`.
// `allow_stick`: this finger may become the move stick.
bool step(Fingers& f, std::uint64_t id, TouchPhase phase, bool allow_stick, glm::vec2 at);
// Starts an attack press: a swing (Left) or a skill (Right), with an optional target.
void attack(Fingers& f, std::uint64_t finger, bool skill, std::optional<std::uint16_t> target);
// Ends the attack press.
void attack_done(Fingers& f);

// What the frame's state gives the touch system to write.
struct FrameIn {
    float dt = 0;
    bool loading = false;        // a loading screen is up
    bool playing = false;        // the screen state is Playing
    bool grip_held = false;      // a scroll grip or finger-hold button is being interacted with
    std::optional<bool> over_ui; // windows::PointerOverUi, none without it
    bool on_drag_area = false;   // main_start lies on the skill bar or the open skill list
    bool ctrl_held = false;      // the engine's keyboard state shows ControlLeft held
};

struct FrameOut {
    bool reset = false;  // a loading screen reset the state; the rest of the frame does nothing
    std::optional<std::pair<MouseButton, ButtonState>> mouse;
    std::optional<std::pair<KeyCode, ButtonState>> key;
    float wheel_lines = 0;               // whole lines, 0 none
    std::optional<glm::vec2> held;       // fan::Held at this point
    std::vector<MouseButton> let_go_buttons;  // released at once: the reset found them held
    std::vector<KeyCode> let_go_keys;
};

// The per-frame steps before the frame's touch events: the reset while loading, one mouse and
// one key event from the queues, the two-finger and window holds, the late single tap, the
// menu finger's timer, the whole wheel lines and the held Ctrl.
FrameOut begin_frame(Fingers& f, const FrameIn& in);

// The logical key of a key the touch system queues.
engine::input::Key logical_key(KeyCode code);

}  // namespace touch
