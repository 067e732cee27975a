// A skill aimed by dragging from its pad and a slot's skill carried to another slot pad: the
// safe-zone rule, the aim's start, moves, hold and lift, the aim preview handed to the skills,
// and the carry's outcome. Pure functions of the gesture state, the aim and the skills; the
// touch system (dispatch.cpp) feeds them the events and what the frame knows.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "touch/casting.hpp"
#include "touch/fingers.hpp"
#include "vocab/aim_touch/aim.hpp"

namespace skills {
struct SkillBook;
struct Skills;
}
namespace world {
struct Map;
}

namespace touch {

inline constexpr float AIM_SLACK = 14;     // px an aiming finger moves before its aim counts
inline constexpr float AIM_HOLD = 0.45f;   // s an unmoved aim is held before it turns into a press or programming
inline constexpr float CARRY_SLACK = 10;   // px a carrying finger moves before its lift is no tap
inline constexpr float PAD_AIM_SHARE = 0.45f;  // of a pad's radius: a Teleport aim back within it is cancelled

// [SECTION] Whether a skill aims

// The safe-zone rule: on a safe tile of map `map` a skill may not aim, unless it is one of the
// excepted buffs or the map lets every skill aim.
bool safe_blocked(const world::Map& map, glm::ivec2 hero_tile, std::uint16_t skill);
// The aim shape of a skill as the book has it (kind None: cast at once).
aim_touch::Shape shape_of(std::uint16_t skill, const skills::SkillBook* book);

// [SECTION] The aim

// An aim of `skill` starts for `finger`, down at `p` on the pad centred at `pad_at`.
void start_aim(aim_touch::Aiming& aim, aim_touch::Shape shape, std::uint64_t finger, glm::vec2 p, glm::vec2 pad_at,
               float pad_radius, std::uint16_t skill);
// The aiming finger moved: past AIM_SLACK from where it came down the aim counts.
void aim_moved(aim_touch::Aiming& aim, glm::vec2 p);

// What an unmoved aim's hold came to this frame.
enum class Held : std::uint8_t {
    Waiting,  // nothing yet
    Program,  // a slot's aim held with the list open: programming that slot, the finger carries it
    Shut,     // a slot's aim held with the list shut: its lift stays a tap
    Press,    // the main pad's aim held: the caller starts the skill press at the target
};
// The per-frame hold of an unmoved aim; `aim_slot` names a slot pad's aim.
Held aim_hold(Fingers& f, aim_touch::Aiming& aim, float dt, bool list_open);

// What the lift of the aiming finger may use.
struct LiftIn {
    std::optional<Foe> target;                  // the attack target, when the skill's kind asks for one
    std::optional<Spot> spot;                   // the spot ahead of the hero
    std::optional<aim_touch::Resolved> aimed;   // the aim resolved at the lift
};
// The aiming finger lifted: a tap casts the slot or presses the main skill, a drag stops the
// aim (a Teleport lands where it was dragged). True when a right click at the target was
// queued (the caller moves the cursor onto it).
bool aim_lift(Fingers& f, aim_touch::Aiming& aim, skills::Skills* sk, const skills::SkillBook* book, TouchPhase phase,
              const LiftIn& in);

// The moved aim as the skills' aim preview: a Target aim picks along its direction, Sweep and
// Area aims go to their ground point, a Teleport or an unresolved aim shows none.
void preview(const aim_touch::Aiming& aim, skills::Skills& sk, const std::optional<aim_touch::Resolved>& aimed);

// [SECTION] Carrying a slot's skill

// A slot pad's finger held still long enough: with the skill list open it programs that slot
// and carries it from `at` (true); with the list shut nothing changes and its lift stays a tap.
bool slot_held(Fingers& f, std::uint64_t slot, std::uint64_t finger, glm::vec2 at, bool list_open);

// The finger starts carrying slot `slot` from `p`.
void carry_start(Fingers& f, std::uint64_t finger, std::uint32_t slot, glm::vec2 p);
// The carrying finger moved.
void carry_move(Fingers& f, glm::vec2 p);
// The carrying finger lifted; `on_slot` the slot pad under it, `keeps` whether it is on the
// Attack pad or in the open skill list. The carry ends; the outcome is done to the skills
// (when present) and to `programming`, and logged.
Placed carry_lift(Fingers& f, skills::Skills* sk, TouchPhase phase, std::optional<std::uint32_t> on_slot, bool keeps);

// Debug forms: "Slot(0)"; "Swap(0, 2)", "Clear(1)", "Target(2)", "Nothing".
std::string to_string(const Carried& c);
std::string to_string(const Placed& p);

}  // namespace touch
