// Touch targeting: candidates, the actor under a finger, the attack target, the flick and the
// lock, the selected player and the attack that moves on when its foe is gone.
#include "touch/targeting.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "engine/log/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "touch/casting.hpp"
#include "vocab/actors/actor.hpp"

namespace touch {

namespace log = engine::log;

namespace {

constexpr float HEAD = 150;        // world units from the feet to the head
constexpr float BODY = 60;         // ... to the body point a press aims at
constexpr float FINGER_REACH = 36; // px from a drawn body a finger still picks it
constexpr float FLICK = 10;        // px a Target-pad finger moves before it is a flick
constexpr float SELECT_TIME = 8;   // s the cursor stays on a selected player
constexpr std::uint16_t HERO = 512;

// Traps, gates and statues no finger or flick should land on; the crown only while open.
bool untouchable(const Seen& a, bool crown_open) {
    if (!a.kind) return false;
    const std::uint16_t k = *a.kind;
    return (k >= 100 && k <= 110) || k == 204 || (k == 216 && !crown_open);
}

// Tag 0 means no lock; assigning {} to the lock clears it.
bool locked(const Fingers& f) { return f.lock.tag != 0; }

// The pointer refers into scene.actors and is valid only as long as that list is unchanged. Null
// when the id is absent.
const Seen* find(const Scene& scene, std::uint16_t id) {
    for (const Seen& a : scene.actors)
        if (a.id == id) return &a;
    return nullptr;
}

std::optional<glm::vec2> feet_on_screen(const Scene& scene, const Seen& a) {
    if (!scene.sight) return std::nullopt;
    return scene.sight->on_screen(a.feet);
}

float segment_distance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float len2 = glm::dot(ab, ab);
    // Clamping keeps the nearest point between the two ends. When both ends coincide t is 0, which
    // avoids a division by zero and gives the plain distance to that point.
    const float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

}  // namespace

Seen seen(const actors::Actor& actor, const engine::render::GlobalTransform& at) {
    Seen s;
    s.id = actor.id;
    s.dead = actor.dead;
    s.attackable = actor.fighter;
    // An actor without a kind is a player; the candidate rules and untouchable rest on this.
    s.player = !actor.kind;
    s.kind = actor.kind;
    s.owned = actor.owner.has_value();
    s.feet = at.translation();
    // The third axis, without the model's scale: a head stands 150 units up on every figure.
    const glm::vec3 up{at.matrix[2]};
    const float len = glm::length(up);
    // A zero or non-finite axis leaves the default up of Seen in place instead of spreading NaN
    // into the body and head points.
    if (len > 0 && std::isfinite(len)) s.up = up / len;
    return s;
}

std::optional<glm::vec2> Sight::on_screen(glm::vec3 world) const {
    const auto p = engine::render::world_to_viewport(projection, camera, viewport, world);
    // The right and bottom edges are exclusive. The negated test also turns down NaN coordinates,
    // for which every comparison is false.
    if (!p || !(p->x >= 0 && p->x < width && p->y >= 0 && p->y < height)) return std::nullopt;
    return p;
}

bool target_candidate(const Seen& a, const Scene& scene, std::uint8_t ctrl) {
    if (a.dead) return false;
    // Under a restriction the one named player counts whatever ctrl says, and other players do
    // not. Actors that are not players go on to the rules below.
    if (scene.restrict_to && a.player) return a.id == *scene.restrict_to;
    if (ctrl == 1) return a.player;
    // Owned actors are left out except for kinds 700 and 701.
    return a.attackable && (!a.owned || a.kind == 700 || a.kind == 701);
}

// Looser than target_candidate: a living player other than the hero counts with either ctrl and
// despite a restriction, and owned actors are not left out.
bool finger_candidate(const Seen& a, const Scene& scene, std::uint8_t ctrl) {
    if (a.dead || a.id == HERO) return false;
    if (!a.player && (!a.attackable || ctrl == 1)) return false;
    return !untouchable(a, scene.crown_open);
}

std::optional<UnderFinger> under_finger(const Scene& scene, std::uint8_t ctrl, glm::vec2 p) {
    if (!scene.sight) return std::nullopt;
    std::optional<UnderFinger> best;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Seen& a : scene.actors) {
        if (!finger_candidate(a, scene, ctrl)) continue;
        const auto feet = scene.sight->on_screen(a.feet);
        const auto body = scene.sight->on_screen(a.feet + BODY * a.up);
        if (!feet || !body) continue;
        // A head off the screen falls back to the feet, so the figure is then picked by the
        // distance to its feet alone. Feet or body off the screen rule the actor out above.
        const glm::vec2 head = scene.sight->on_screen(a.feet + HEAD * a.up).value_or(*feet);
        const float d = segment_distance(p, *feet, head);
        if (d < nearest) {
            nearest = d;
            best = UnderFinger{a.id, a.player, *body};
        }
    }
    // With no candidate the distance is still infinite, so this covers an empty scene too.
    if (!(nearest <= FINGER_REACH)) return std::nullopt;
    return best;
}

// The answer is also none once the actor has died or no longer fits the ctrl side, which is what
// makes follow_attack look for another foe.
std::optional<glm::vec2> body_on_screen(const Scene& scene, std::uint8_t ctrl, std::uint16_t id) {
    const Seen* a = find(scene, id);
    if (!a || !scene.sight || !target_candidate(*a, scene, ctrl)) return std::nullopt;
    return scene.sight->on_screen(a->feet + BODY * a->up);
}

std::optional<glm::vec2> hero_on_screen(const Scene& scene) {
    if (!scene.sight || !scene.hero) return std::nullopt;
    return scene.sight->on_screen(*scene.hero);
}

// The lock goes first, then the restricted player, then the nearest candidate. The lock's id is
// returned unchecked: check_lock is what drops one that no longer holds.
std::optional<std::uint16_t> attack_target(const Scene& scene, const Fingers& f) {
    if (locked(f)) return f.lock.id;
    if (scene.restrict_to)
        if (const Seen* a = find(scene, *scene.restrict_to))
            if (target_candidate(*a, scene, f.ctrl) && feet_on_screen(scene, *a)) return a->id;
    if (!scene.hero) return std::nullopt;
    std::optional<std::uint16_t> best;
    float nearest = std::numeric_limits<float>::infinity();
    for (const Seen& a : scene.actors) {
        if (!target_candidate(a, scene, f.ctrl) || !feet_on_screen(scene, a)) continue;
        // Nearness is measured in the world between feet, not on the screen, so the camera's
        // perspective does not change the choice.
        const float d = glm::distance(a.feet, *scene.hero);
        if (d < nearest) nearest = d, best = a.id;
    }
    return best;
}

std::optional<std::uint16_t> flick_search(const Scene& scene, std::uint8_t ctrl, glm::vec2 drag) {
    const auto hero = hero_on_screen(scene);
    const float len = glm::length(drag);
    // Written as a negation so that a zero or NaN length both end here, before the division.
    if (!hero || !(len > 0) || !std::isfinite(len)) return std::nullopt;
    const glm::vec2 d = drag / len;
    std::optional<std::uint16_t> best;
    float lowest = std::numeric_limits<float>::infinity();
    for (const Seen& a : scene.actors) {
        if (!target_candidate(a, scene, ctrl) || untouchable(a, scene.crown_open)) continue;
        const auto feet = feet_on_screen(scene, a);
        if (!feet) continue;
        const glm::vec2 v = *feet - *hero;
        const float vl = glm::length(v);
        if (!(vl > 0)) continue;  // right under the hero: no direction to weigh
        const float cos = glm::dot(v / vl, d);
        // Keeps foes within 60 degrees either side of the drag.
        if (cos < 0.5f) continue;
        // Distance weighted by how far off the line the foe stands. One 200 px away straight along
        // the drag scores 200; one 100 px away at 60 degrees scores 100 * (1 + 4 * 0.5) = 300 and
        // loses.
        const float score = vl * (1 + 4 * (1 - cos));
        if (score < lowest) lowest = score, best = a.id;
    }
    return best;
}

void check_lock(Fingers& f, const Scene& scene) {
    if (!locked(f)) return;
    const Seen* a = find(scene, f.lock.id);
    // Leaving the screen is enough to lose the lock, and so is flipping ctrl to a side the foe
    // does not belong to.
    if (a && target_candidate(*a, scene, f.ctrl) && feet_on_screen(scene, *a)) return;
    log::info("touch: target lock on {} gone", f.lock.id);
    f.lock = {};
}

namespace {

void let_go(Fingers& f) {
    log::info("touch: target lock let go");
    f.lock = {};
}

void flip_side(Fingers& f) {
    f.ctrl = f.ctrl == 1 ? 0 : 1;
    const bool players = f.ctrl == 1;
    log::info("touch: Target takes {}", players ? "players (Ctrl held)" : "monsters");
    // The side is also sent as a Ctrl key: pressed when players are chosen and released on the
    // flip back, so the key stays down between the two taps.
    f.key_queue.emplace_back(KeyCode::ControlLeft, players ? ButtonState::Pressed : ButtonState::Released);
}

}  // namespace

void target_pad(Fingers& f, const Scene& scene, TouchPhase phase, glm::vec2 p) {
    // Nothing to decide yet. The later phases measure from target_start, which must be set by
    // then, as it is not written here.
    if (phase == TouchPhase::Started) return;
    if (phase == TouchPhase::Moved) {
        f.target_at = p;
        const glm::vec2 drag = p - f.target_start;
        // The search runs anew on each move, and dragging back within the slack clears the flick.
        // This only marks a foe; the lock is set at the lift.
        const auto now = glm::length(drag) > FLICK ? flick_search(scene, f.ctrl, drag) : std::nullopt;
        if (now != f.flick) log::info("touch: Target flicked toward {}", some(now));
        f.flick = now;
        return;
    }
    // Cleared before the cancel check, so a cancelled touch also ends the drag and lets the aim
    // wheel close, but leaves lock and side as they were.
    f.target_finger.reset();
    f.flick.reset();
    if (phase == TouchPhase::Canceled) return;
    const glm::vec2 drag = p - f.target_start;
    // A flick that finds a foe locks it, and one that finds none drops any lock. A tap drops the
    // lock if there is one and otherwise flips the side, so leaving a lock and changing sides by
    // tapping takes two taps.
    if (glm::length(drag) > FLICK) {
        if (const auto found = flick_search(scene, f.ctrl, drag)) {
            if (locked(f) && f.lock.id == *found) return;
            log::info("touch: target locked on {} {}", f.ctrl == 1 ? "player" : "monster", *found);
            f.lock = {1, *found};
        } else if (locked(f)) {
            let_go(f);
        }
    } else if (locked(f)) {
        let_go(f);
    } else {
        flip_side(f);
    }
}

std::optional<glm::vec2> keep_selected(Fingers& f, const Scene& scene) {
    if (!f.select) return std::nullopt;
    const Seen* a = nullptr;
    for (const Seen& s : scene.actors)
        if (s.id == f.select_actor && !s.dead) {
            a = &s;
            break;
        }
    std::optional<glm::vec2> body;
    if (a && scene.sight) body = scene.sight->on_screen(a->feet + BODY * a->up);
    // The selection ends for good when its player is gone, dead or off the screen, or its time is
    // up. The age is only read here; it has to be advanced elsewhere.
    if (!body || f.select_age >= SELECT_TIME) {
        f.select = false;
        return std::nullopt;
    }
    // The main finger or an attack has the cursor meanwhile. The selection stays set, so the point
    // comes back afterwards if its time has not run out.
    if (f.main || f.attacking()) return std::nullopt;
    return body;
}

std::optional<glm::vec2> follow_attack(Fingers& f, const Scene& scene, bool search) {
    if (!f.attacking()) return std::nullopt;
    std::optional<glm::vec2> body;
    if (f.attack_target.tag == 1) body = body_on_screen(scene, f.ctrl, f.attack_target.id);
    // Without `search` a lost foe is not replaced, and only the fallback at the end applies.
    if (!body && search) {
        const auto next = attack_target(scene, f);
        // The same foe again (a lock whose body is off the screen) is no move: no re-press each frame.
        const bool same = next && f.attack_target.tag == 1 && *next == f.attack_target.id;
        if (next && !same) {
            log::info("touch: attack goes on to {}", *next);
            // A button still held is released first, so the queue carries a fresh press for the
            // new foe; a second press without a release between would not read as a new click.
            if (f.attack_pressed) f.mouse_queue.emplace_back(f.attack_button, ButtonState::Released);
            f.mouse_queue.emplace_back(f.attack_button, ButtonState::Pressed);
            f.attack_pressed = true;
            f.attack_target = {1, *next};
            // May still be none, as attack_target asks for the feet on the screen and this for the
            // body.
            body = body_on_screen(scene, f.ctrl, *next);
        }
    }
    if (body) return body;
    // A right-button attack with no foe to point at falls back to the hero's place on the screen;
    // with another button there is no point to give.
    if (f.attack_button == MouseButton::Right) return hero_on_screen(scene);
    return std::nullopt;
}

}  // namespace touch
