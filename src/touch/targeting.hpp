// The choice of actors for fingers: the actor under a finger, the nearest foe an attack from a
// pad goes to, the Target pad's flick and lock and the side it targets (monsters, or players
// while the synthesized Ctrl is held), and the cursor kept on a player picked by a tap. Pure
// functions over a snapshot of the actors in view and the orbit camera (Scene); the touch
// system builds the snapshot once a frame.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "touch/fingers.hpp"

namespace actors {
struct Actor;
}
namespace engine::render {
struct GlobalTransform;
}

namespace touch {

// What the targeting reads of one actor in view; points in world space (y up).
struct Seen {
    std::uint16_t id = 0;
    bool dead = false;
    bool attackable = false;            // a monster that fights back (actors::Actor::fighter)
    bool player = false;                // a character, no monster number
    std::optional<std::uint16_t> kind;  // the monster number
    bool owned = false;                 // someone's summon
    glm::vec3 feet{0};
    glm::vec3 up{0, 1, 0};  // the actor's own up axis, unit length
};
Seen seen(const actors::Actor& actor, const engine::render::GlobalTransform& at);

// The orbit camera and the screen: W the logical width, H the game height.
struct Sight {
    glm::mat4 projection{1};
    glm::mat4 camera{1};  // the camera's world matrix
    glm::vec2 viewport{0};
    float width = 0, height = 0;
    // The point's place on the screen; none behind the camera or outside W x H.
    std::optional<glm::vec2> on_screen(glm::vec3 world) const;
};

// Everything a targeting step reads this frame.
struct Scene {
    std::span<const Seen> actors;
    std::optional<Sight> sight;             // none without the orbit camera
    std::optional<glm::vec3> hero;          // the hero's world point
    std::optional<std::uint16_t> restrict_to;  // the only player that may be attacked (the duel)
    bool crown_open = false;                // the castle crown may be targeted
};

// A target for attacks: `ctrl` 1 takes the players' side.
bool target_candidate(const Seen& a, const Scene& scene, std::uint8_t ctrl);
// What a finger may pick: monsters that fight, or while `ctrl` is 1 only characters.
bool finger_candidate(const Seen& a, const Scene& scene, std::uint8_t ctrl);

struct UnderFinger {
    std::uint16_t id = 0;
    bool player = false;
    glm::vec2 body{0};  // its body point on the screen
};
// The finger candidate whose drawn body (feet to head on the screen) passes nearest the point,
// within 36 px.
std::optional<UnderFinger> under_finger(const Scene& scene, std::uint8_t ctrl, glm::vec2 p);
// The actor's body point on the screen while it is a target candidate.
std::optional<glm::vec2> body_on_screen(const Scene& scene, std::uint8_t ctrl, std::uint16_t id);
// The hero's point on the screen.
std::optional<glm::vec2> hero_on_screen(const Scene& scene);
// The target of an attack started now: the lock, else the duel's opponent, else the nearest
// candidate to the hero with its feet on the screen.
std::optional<std::uint16_t> attack_target(const Scene& scene, const Fingers& f);
// The candidate a drag from the Target pad points at (within 60 degrees of the drag).
std::optional<std::uint16_t> flick_search(const Scene& scene, std::uint8_t ctrl, glm::vec2 drag);

// Before the events: a lock on an actor gone, no longer a candidate or off the screen is let go.
void check_lock(Fingers& f, const Scene& scene);
// An event of the Target pad's finger: the flick while it moves, on its lift the lock (a flick)
// or the targeting side (a tap).
void target_pad(Fingers& f, const Scene& scene, engine::input::TouchPhase phase, glm::vec2 p);
// After the events: the cursor's place for a player selected by a tap, while it is kept.
std::optional<glm::vec2> keep_selected(Fingers& f, const Scene& scene);
// After the events, during an attack: its target followed, and replaced by the next one when it
// is gone (`search` false: a right-button attack of a main skill that needs no target); the
// cursor's place, if it is to move.
std::optional<glm::vec2> follow_attack(Fingers& f, const Scene& scene, bool search);

}  // namespace touch
