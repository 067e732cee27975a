// The drag aim and the carried slot.
#include "touch/skill_aim.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "combat/rules.hpp"
#include "engine/log/log.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace touch {

namespace log = engine::log;
using aim_touch::Shape;
using skills::How;

namespace {

// Buffs and own skills that aim in a safe zone too (and every skill on the arena maps).
constexpr std::uint16_t SAFE_SKILLS[] = {16, 18, 26, 27, 28, 48, 64, 77};

// A ground cast place (and a ground request) is taken back.
void withdraw(skills::Skills& sk) {
    // The place, its ground point and its direction go together, and only for a Ground aim; an aim
    // of another kind stays. The request is checked on its own, since it can be a ground one while
    // the aim is not.
    if (sk.aim && sk.aim->kind == skills::Aim::Kind::Ground) {
        sk.aim.reset();
        sk.ground.reset();
        sk.aim_dir.reset();
    }
    if (sk.request && sk.request->second.kind == skills::Aim::Kind::Ground) sk.request.reset();
}

}  // namespace

// The listed skills and the arena maps are let through before the tile is looked at, so only the
// remaining skills depend on where the hero stands.
bool safe_blocked(const world::Map& map, glm::ivec2 hero_tile, std::uint16_t skill) {
    if (std::ranges::find(SAFE_SKILLS, skill) != std::end(SAFE_SKILLS) || worlds::is_arena_map(map.number)) return false;
    return combat::safe_tile(map, hero_tile.x, hero_tile.y);
}

// Without a book, or for a skill the book lacks, the shape is chosen with the record flag false
// and a range of 0.
Shape shape_of(std::uint16_t skill, const skills::SkillBook* book) {
    const skills::SkillData* rec = book ? book->get(skill) : nullptr;
    return aim_touch::shape_for(skill, rec != nullptr, rec ? rec->range : 0, skills::how(skill, book) == How::Target);
}

// Replaces the whole aim, so nothing of an earlier finger survives: start and current point are
// both `p`, the age is 0 and the finger counts as not moved.
void start_aim(aim_touch::Aiming& aim, Shape shape, std::uint64_t finger, glm::vec2 p, glm::vec2 pad_at,
               float pad_radius, std::uint16_t skill) {
    aim = aim_touch::Aiming{shape, finger, p, pad_at, p, 0, pad_radius, skill, false};
    log::info("touch: skill button, a drag aims it");
}

// `moved` is a latch: a finger that returns to its start still counts as dragging, so aim_hold
// stays quiet and aim_lift does not treat the lift as a tap.
void aim_moved(aim_touch::Aiming& aim, glm::vec2 p) {
    aim.at = p;
    if (glm::distance(p, aim.start) > AIM_SLACK) aim.moved = true;
}

// Counts time only while a shape is set and the finger has not moved. A slot pad ends in Program
// or Shut, another skill pad in Press.
Held aim_hold(Fingers& f, aim_touch::Aiming& aim, float dt, bool list_open) {
    if (aim.shape.kind == Shape::None || aim.moved) return Held::Waiting;
    const float before = aim.age;
    aim.age += dt;
    // True only in the frame in which the age crosses AIM_HOLD, so a long hold is reported once
    // however many frames follow.
    if (!(before < AIM_HOLD && aim.age >= AIM_HOLD)) return Held::Waiting;
    if (f.aim_slot) {
        // On Shut the shape and aim_slot stay as they are, so aim_lift can still cast the slot as
        // a tap.
        if (!slot_held(f, *f.aim_slot, aim.finger, aim.at, list_open)) return Held::Shut;
        aim.shape = {};
        f.aim_slot.reset();
        return Held::Program;
    }
    aim.shape = {};
    return Held::Press;
}

// Ends the aim in one of two ways: an unmoved finger is a tap, a moved one takes the ground aim
// back and may place a teleport. Returns true only when the tap went through attack and
// attack_done.
bool aim_lift(Fingers& f, aim_touch::Aiming& aim, skills::Skills* sk, const skills::SkillBook* book, TouchPhase phase,
              const LiftIn& in) {
    // The copy is needed because the shape is cleared at once, while the teleport test below still
    // asks for it. The slot is taken out here too, so it is gone on every return path, a canceled
    // touch included.
    const aim_touch::Aiming was = aim;
    const std::optional<std::uint64_t> slot = std::exchange(f.aim_slot, std::nullopt);
    aim.shape = {};
    if (!was.moved) {
        if (phase == TouchPhase::Canceled) return false;
        if (slot) {
            if (sk) cast_slot(*sk, book, *slot, in.target, in.spot);
            return false;
        }
        const How how = skills::how(was.skill, book);
        // A target is dropped for a skill that does not want one, so the attack below then gets no
        // id.
        const std::optional<Foe> target = wants_target(how) ? in.target : std::nullopt;
        log::info("touch: skill button tapped, {}", some(target));
        if (sk && how == How::AtSpot && !target && in.spot) {
            log::info("touch: skill {} ahead of us, no monster near", was.skill);
            place_at(*sk, *in.spot);
            return false;
        }
        // A right click at the target: pressed and let go again at once.
        attack(f, was.finger, true, target ? std::optional(target->id) : std::nullopt);
        attack_done(f);
        return true;
    }
    log::info("touch: skill aim stopped");
    if (!sk) return false;
    // Ends the preview that the drag was showing; it is written only when there is one.
    if (sk->aim_state.kind != skills::TouchAim::Kind::None) sk->aim_state = {};
    withdraw(*sk);
    // A teleport needs the finger to end outside its pad: with a pad radius of 40, a release 30
    // from the centre only withdraws the aim. The withdrawal comes first, since after place_at it
    // could take back the new place.
    if (was.shape.kind == Shape::Teleport && glm::distance(was.at, was.pad_at) > was.pad_radius && in.aimed) {
        const aim_touch::Resolved& r = *in.aimed;
        log::info("touch: teleport aimed toward {:.2f},{:.2f}, {:.1f} tiles", r.point.x, r.point.y, r.dist);
        place_at(*sk, Spot{r.point, r.dir});
        // The request copies the aim, so place_at has to come before it. The main skill needs no
        // request of its own.
        if (sk->main != was.skill) sk->request = std::pair{std::uint32_t(was.skill), *sk->aim};
    }
    return false;
}

// With no resolved point, no shape or a teleport, `want` stays at its default, which clears an
// older preview.
void preview(const aim_touch::Aiming& aim, skills::Skills& sk, const std::optional<aim_touch::Resolved>& aimed) {
    skills::TouchAim want;
    if (aimed && aim.shape.kind != Shape::Teleport && aim.shape.kind != Shape::None) {
        want.kind = aim.shape.kind == Shape::Target ? skills::TouchAim::Kind::Pick : skills::TouchAim::Kind::Ground;
        want.skill = aim.skill;
        want.point = aimed->point;
        want.start = aimed->point - aimed->dir;  // the skills take the direction as point - start
    }
    if (sk.aim_state != want) sk.aim_state = want;
}

// Slots count from zero, hence the + 1 in the log. With the list shut nothing in the fingers'
// state changes.
bool slot_held(Fingers& f, std::uint64_t slot, std::uint64_t finger, glm::vec2 at, bool list_open) {
    if (!list_open) {
        log::info("touch: slot {} held with the skill list shut: no change, its lift is a tap", slot + 1);
        return false;
    }
    log::info("touch: slot {} held, the skill list opens for it", slot + 1);
    f.programming = slot;
    carry_start(f, finger, std::uint32_t(slot), at);
    return true;
}

// carry_moved holds the stage of the carry: 0 while the finger is within the slack, 1 once it has
// left it, and NONE after the lift.
void carry_start(Fingers& f, std::uint64_t finger, std::uint32_t slot, glm::vec2 p) {
    f.carry_finger = finger;
    f.carry = Carried{slot};
    f.carry_start = f.carry_at = p;
    f.carry_moved = 0;
}

void carry_move(Fingers& f, glm::vec2 p) {
    f.carry_at = p;
    // Only stage 0 can become 1, so coming back to the start does not turn the carry into a tap
    // again.
    if (f.carry_moved == 0 && glm::distance(p, f.carry_start) > CARRY_SLACK) f.carry_moved = 1;
}

Placed carry_lift(Fingers& f, skills::Skills* sk, TouchPhase phase, std::optional<std::uint32_t> on_slot, bool keeps) {
    const std::uint32_t i = f.carry.slot;
    // Read before carry_moved is set to NONE below, or each lift would look like a tap.
    const bool moved = f.carry_moved == 1;
    f.carry_finger.reset();
    f.carry_moved = NONE;
    Placed out;
    // A canceled touch leaves `out` at its default and the slots untouched, but the carry has
    // already ended above.
    if (phase == TouchPhase::Canceled) {
    } else if (!moved) {
        out = {Placed::Kind::Target, i, 0};
        f.programming = i;
    } else if (on_slot) {
        // Slot 0 dropped on slot 2 gives Swap(0, 2); dropped on itself it changes nothing.
        if (*on_slot != i) {
            out = {Placed::Kind::Swap, i, *on_slot};
            if (sk) sk->swap_cluster(i, *on_slot);
        }
    } else if (!keeps) {
        // Let go off the slots, the carried slot is emptied unless `keeps` is set.
        out = {Placed::Kind::Clear, i, 0};
        if (sk) sk->set_cluster(i, std::nullopt);
    }
    log::info("touch: {} let go: {}", to_string(Carried{i}), to_string(out));
    return out;
}

std::string to_string(const Carried& c) { return fmt::format("Slot({})", c.slot); }

// The numbers are the zero-based slots, unlike the log lines of slot_held. Clear and Target leave
// out `to`, which carry_lift sets to 0 for them.
std::string to_string(const Placed& p) {
    switch (p.kind) {
        case Placed::Kind::Swap: return fmt::format("Swap({}, {})", p.from, p.to);
        case Placed::Kind::Clear: return fmt::format("Clear({})", p.from);
        case Placed::Kind::Target: return fmt::format("Target({})", p.from);
        case Placed::Kind::Nothing: break;
    }
    return "Nothing";
}

}  // namespace touch
