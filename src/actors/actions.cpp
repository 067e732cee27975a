// Actions of the actors in view: swings and gestures of the action frame C1 18 (with the
// arrows archers loose), attackers of the hero drawn where the server has them, skill casts
// (facing, sound, cast action, projectiles), worn-gear changes and the event maps' pose.
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "actors/frame.hpp"
#include "actors/rules.hpp"
#include "actors/systems.hpp"
#include "combat/combat.hpp"
#include "engine/log/log.hpp"
#include "monsters/worn_gear.hpp"
#include "vocab/player/stance.hpp"
#include "skills/cast.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

float degrees(float r) { return r * 180.0f / std::numbers::pi_v<float>; }

constexpr std::uint16_t PIERCING = 52;
constexpr float CAST_HOLD = 3.2f;

// Turns the figure about z towards `p`, ignoring height. The added 90 makes up for a front that
// lies along local -y, the axis loose_volley takes as ahead: a point due +x gives atan2 0, so a
// turn of 90 degrees, which carries (0,-1) onto (1,0).
void face_point(Transform& t, glm::vec3 p) {
    const glm::vec2 d{p.x - t.translation.x, p.y - t.translation.y};
    // A point straight above or below gives no direction, so the figure keeps its facing.
    if (d.x == 0 && d.y == 0) return;
    t.rotation = turn(degrees(std::atan2(d.y, d.x)) + 90.0f);
}

// Tile distance where a diagonal step counts as one: from (3,4) to (5,9) it is max(2, 5) = 5.
std::int32_t chebyshev(Tile a, Tile b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// 0 without a model, which makes the `count > fx.action` test in monster_cast fail for each fixed
// row.
std::size_t action_count(const assets::Animated* anim) {
    return anim && anim->model ? anim->model->actions.size() : 0;
}

}  // namespace

namespace {

using Aim = std::optional<std::pair<Entity, glm::vec3>>;

// An archer's arrow at its aim: a player's bow in hand, or a monster's own bow (none for 54
// and 151, whose shots are their skills).
void shoot(Frame& fr, const View& v, const Aim& aim, std::uint16_t id) {
    const Actor& a = *v.a;
    // `aim` must hold a value, which swing_at checks before the call. A look with a reach of 1 or
    // less falls through to the kind test, so a player without a kind looses nothing then.
    if (a.look && player::reach(*a.look) > 1) {
        fr.commands.spawn(combat::Nock{std::nullopt, aim->first, v.entity, *a.look, combat::PLAIN_SHOT});
    } else if (a.kind && *a.kind != 54 && *a.kind != 151) {
        if (auto bow = monsters::archer(*a.kind)) {
            fr.commands.spawn(combat::Nock{std::nullopt, aim->first, v.entity, *bow, combat::PLAIN_SHOT});
            log::info("actors: monster {} ({}) shoots its arrow", id, *a.kind);
        }
    }
}

// A swing: traps only spring, a walking player stops, the attack plays facing the aim.
void swing_at(Frame& fr, const View& v, const Aim& aim, std::uint16_t id, std::uint8_t dir) {
    Actor& a = *v.a;
    Transform& t = *v.t;
    // Leaves before settle, the swing and the facing, so a trap neither turns nor picks a swing.
    // Kind 101 plays its action 1; the others show nothing here.
    if (trap_like(a.kind, fr.crown_open)) {
        if (a.kind == 101 && v.anim) switch_to(*v.anim, 1, a.attack.speed, false);
        return;
    }
    if (a.look) {
        // Comes before the facing, since face_point measures the direction from the translation,
        // which settle is given to change.
        auto [moved, off] = settle(a, t, fr.map, fr.crown_open);
        if (moved) log::info("actors: player {} ({}) swings {:.1f} tiles short of its walk's end: stops there", a.name, id, off);
    }
    const auto [act, speed] = a.swing(fr.roll, action_count(v.anim));
    if (v.anim) switch_to(*v.anim, act, speed, false);
    if (a.kind == 358 && act == 4) {
        fr.spirits.write(effects::PersonaSpirits{v.entity});
        log::info("actors: Persona {} bursts spirits (action 4)", id);
    }
    // The target's place wins over the server's direction byte, which serves when no target is
    // named or it cannot be resolved.
    if (aim) face_point(t, aim->second);
    else t.rotation = turn(yaw_of(dir));
    if (aim) shoot(fr, v, aim, id);
}

// A gesture of a player shape, on its walk's last tile; the long ones are held as poses.
void gesture(Frame& fr, const View& v, std::uint8_t code, std::uint8_t dir) {
    Actor& a = *v.a;
    Transform& t = *v.t;
    const auto& pet = (*a.look)[player::PET];
    // `look` must be set, as Frame::action makes sure. This pet outside `safe` drops the gesture
    // before anything is touched, so walk, facing and pose stay as they were.
    if (pet && pet->group == 13 && pet->index == 4 && !a.safe) return;
    if (!a.path.empty()) {
        a.tile = a.path.back();
        a.path.clear();
    }
    const glm::vec2 c = centre_of(a.tile);
    t.translation = {c.x, c.y, fr.ground_at(c)};
    t.rotation = turn(yaw_of(dir));
    // Cleared before the code is looked up, so an earlier held pose ends even when the code names
    // no gesture; the held branches below set it anew.
    a.pose.reset();
    if (code == 0x7A || code == 0x7B) {
        if (v.anim) switch_to(*v.anim, a.idle.action, a.idle.speed, true);
        log::info("actors: {} acts {} ({:#04x}) at {},{}", a.name, a.idle.action, code, a.tile.x, a.tile.y);
        return;
    }
    const auto g = gesture_action(code, a.class_);
    if (!g) return;
    // The order matters: 237 and 238 are above 232 too and would get speed 10 if tested second. So
    // 238 loops at 5 and is held, 233 loops at 10 and is held, 232 plays once at 8 and 205 once at
    // 7.
    if (*g == 237 || *g == 238) {
        if (v.anim) switch_to(*v.anim, *g, 5.0f, true);
        a.pose = *g;
    } else if (*g > 232) {
        if (v.anim) switch_to(*v.anim, *g, 10.0f, true);
        a.pose = *g;
    } else if (v.anim) {
        switch_to(*v.anim, *g, *g == 205 || *g == 206 ? 7.0f : 8.0f, false);
    }
    log::info("actors: {} acts {} ({:#04x}) at {},{}", a.name, *g, code, a.tile.x, a.tile.y);
}

}  // namespace

// Returns false in one case, when no actor with this id is found; the hero's own frames count as
// handled and change nothing here.
bool Frame::action(const ActionFrame& f) {
    const auto [id, dir, code, target] = f;
    if (id == HERO_ID) return true;
    auto v = find(id);
    if (!v) return false;
    const Aim aim = target ? resolve(*target) : std::nullopt;
    log::debug("actors: C1 18 {} ({}) dir {} action {:#04x} target {}", id, v->a->name, dir, code,
              target ? std::to_string(*target) : std::string("none"));
    // An actor without a look swings whatever the code, because gesture reads the look for its pet
    // test.
    if (code == 0x78 || code == 0x79 || !v->a->look) swing_at(*this, *v, aim, id, dir);
    else gesture(*this, *v, code, dir);
    return true;
}

void Frame::attacks_hero(const net::Event::Action& act) {
    if (!in_range(act.actor)) return;
    auto v = find(act.actor);
    if (!v) return;
    Actor& a = *v->a;
    // Stays 0,0 when there is no hero; it serves just the distances in the log.
    Tile hero{0, 0};
    for (auto [e, p, t] : heroes) hero = p.tile;
    // Distance and remaining steps are read before the path is cleared, or the log would show the
    // state after the move.
    const std::int32_t before = chebyshev(a.tile, hero);
    const std::size_t left = a.path.size();
    if (!a.path.empty()) {
        a.tile = a.path.back();
        a.path.clear();
        snap_or_glide(a, *v->t, a.tile);
    }
    log::debug("actors: {} attacks us, drawn {} tiles off with {} of its walk left, now {}", a.name, before, left,
              chebyshev(a.tile, hero));
}

namespace {

// A player casting mid-walk stops where its walk ends.
void stop_to_cast(Frame& fr, Actor& a, Transform& t, std::uint16_t caster, std::uint16_t skill,
                  const std::string& towards) {
    // `end` and `off` serve the log and are taken before settle, which may change path and
    // translation. A tile is 100 units, so 250 units from the end reads 2.5.
    const glm::vec2 end = centre_of(a.path.empty() ? a.tile : a.path.back());
    const float off = glm::length(end - glm::vec2(t.translation.x, t.translation.y)) / 100.0f;
    log::debug("actors: player {} ({}) casts {} {}; its walk ends at {},{}, drawn at {:.0f},{:.0f} ({:.1f} tiles off), "
              "path {}",
              a.name, caster, skill, towards, a.tile.x, a.tile.y, t.translation.x, t.translation.y, off, a.path.size());
    auto [moved, tiles] = settle(a, t, fr.map, fr.crown_open);
    if (moved) log::info("actors: player {} ({}) casts {:.1f} tiles short of its walk's end: stops there", a.name, caster, tiles);
}

// The cast's sound: Triple Shot by what the hands hold; a few skills sound elsewhere.
void cast_sound(Frame& fr, const Actor& a, const Transform& t, std::uint16_t skill) {
    // Skill 24 cast without a look fails both tests, so a monster's volley gets no sound here; a
    // player's is silent when swing_sound gives none.
    if (skill == 24 && a.look) {
        if (auto s = combat::swing_sound(*a.look, fr.roll.draw())) fr.sfx.write(audio::SfxAt{*s, t.translation});
    } else if (skill != 24 && skill != 40 && skill != 51 && skill != 52 && skill != 55 && skill != 77) {
        fr.sfx.write(audio::SfxAt{skills::sound(skill), t.translation});
    }
}

// A monster's cast action: the casters of the water maps, a few fixed skills, then the
// player-shaped ones as players; none leaves the swing.
std::optional<std::pair<std::uint64_t, float>> monster_cast(Frame& fr, const Actor& a, std::uint16_t skill,
                                                            std::uint16_t caster, std::uint16_t m, std::size_t count) {
    // `a.kind` must be set, as play_cast checks, since it is dereferenced below. The three sources
    // are tried in order, and a match in one bars the later ones.
    std::optional<std::pair<std::uint64_t, float>> cast_act;
    if (worlds::is_dizizi_map(m)) {
        (void)fr.roll.draw();
        static constexpr std::uint16_t CASTERS[] = {145, 147, 148, 175, 177, 178, 183, 185, 186,
                                                    191, 193, 194, 261, 263, 264, 269, 271, 272};
        for (std::uint16_t k : CASTERS)
            if (*a.kind == k) cast_act = std::pair{std::uint64_t(skill == 17 ? 4 : 3), a.attack.speed};
    }
    if (!cast_act) {
        struct Fixed { std::uint16_t kind, skill; std::uint64_t action; };
        static constexpr Fixed FIXED[] = {{10, 41, 4}, {150, 13, 9}, {151, 24, 4}, {732, 39, 4}, {760, 9, 9}};
        // The kinds in the table differ, so at most one row matches. The model must also have the
        // action: {10, 41, 4} applies from 5 actions up, otherwise the choice goes on below.
        for (const Fixed& fx : FIXED)
            if (*a.kind == fx.kind && skill == fx.skill && count > fx.action) {
                cast_act = std::pair{fx.action, a.attack.speed};
                log::info("actors: monster {} ({}) casts {} with action {}", caster, *a.kind, skill, fx.action);
            }
    }
    // Class 0 and an empty worn set take the place of a player's own. Skills 24, 51 and 52 are
    // left out, so without a match above they end in the swing of play_cast.
    if (!cast_act && a.player_shaped && skill != 24 && skill != 51 && skill != 52) {
        cast_act = skills::action_on(skill, 0, net::WornSet{}, a.safe, a.attack_speed, a.magic_speed, m, fr.roll);
        log::info("actors: monster {} ({}) casts {} as a player with action {}", caster, *a.kind, skill, cast_act->first);
    }
    return cast_act;
}

// The cast's action, played once: a player's by its class and gear, a monster's by its
// number, else its swing.
void play_cast(Frame& fr, Actor& a, assets::Animated* anim, std::uint16_t skill, std::uint16_t caster) {
    const std::uint16_t m = fr.map_number();
    const std::size_t count = action_count(anim);
    std::optional<std::pair<std::uint64_t, float>> cast_act;
    if (a.look) {
        cast_act = skills::action_on(skill, a.class_, *a.look, a.safe, a.attack_speed, a.magic_speed, m, fr.roll);
        log::debug("actors: player {} ({}) plays cast action {} at {:.1f} ({} keys), was {} frame {:.1f}", a.name, caster,
                  cast_act->first, cast_act->second, count, anim ? anim->action : 0, anim ? anim->frame : 0.0f);
    }
    if (!cast_act && a.kind) cast_act = monster_cast(fr, a, skill, caster, m, count);
    // Chosen before the test for a model, so a figure without one still goes through the swing's
    // pick.
    if (!cast_act) cast_act = a.swing(fr.roll, count);
    if (!anim) return;
    switch_to(*anim, cast_act->first, cast_act->second, false);
    // Piercing holds its cast pose, as the hero's does.
    anim->trail = skill == PIERCING;
    // Any other skill clears the trail flag above, so one left by Piercing ends with the next cast
    // action. The hold is written after switch_to and replaces the blend time left by it.
    if (anim->trail) anim->blend_time = CAST_HOLD;
}

// Triple Shot of a fighting monster: a volley at the aim, or 600 ahead.
void loose_volley(Frame& fr, const View& v, const Aim& aim, std::uint16_t caster) {
    const Actor& a = *v.a;
    const Transform& t = *v.t;
    net::WornSet bow{};
    if (auto archer = monsters::archer(*a.kind)) bow = *archer;
    glm::vec3 point;
    if (aim) {
        point = aim->second;
    } else {
        // The front is local -y, so this is the way the figure faces once Frame::cast has turned
        // it; 600 units are six tiles.
        const glm::vec3 ahead = t.rotation * glm::vec3(0, -1, 0);
        point = t.translation + ahead * 600.0f;
    }
    combat::volley(fr.commands, bow, v.entity, t.translation, point);
    log::info("actors: {} ({}) looses Triple Shot", a.name, caster);
}

}  // namespace

// The order carries the result: a player's walk stops first so that the facing is measured from
// where it ends up, then come sound and action, and last the projectiles, which use the new place
// and rotation. False comes back just when the caster is not found; the hero, an id out of range
// and a trap all count as done.
bool Frame::cast(std::uint16_t skill, std::uint16_t caster, std::optional<std::uint16_t> target,
                 std::optional<std::uint8_t> rotation, std::uint8_t tx, std::uint8_t ty) {
    if (caster == HERO_ID) return true;
    if (!in_range(caster)) {
        log::debug("actors: a cast of id {} is out of range, dropped", caster);
        return true;
    }
    auto v = find(caster);
    if (!v) return false;
    Actor& a = *v->a;
    Transform& t = *v->t;
    const Aim aim = target ? resolve(*target) : std::nullopt;
    if (trap_like(a.kind, crown_open)) return true;
    if (a.look)
        stop_to_cast(*this, a, t, caster, skill,
                     rotation ? fmt::format("toward {},{} rotation {}", tx, ty, *rotation)
                              : fmt::format("at {}{}", target.value_or(0), aim ? "" : " (not in view)"));
    if (a.kind == 732) log::info("ice_elemental: {} casts {} ({})", caster, skill, skill == 39 ? "Ice Storm" : "Ice bolt");
    // The byte divides the circle into 256 steps, so 64 is 90 degrees. It wins over the target
    // and, unlike face_point, takes no offset of 90.
    if (rotation) t.rotation = turn(float(*rotation) * 360.0f / 256.0f);
    else if (aim) face_point(t, aim->second);
    if (skill == 59) return true;
    cast_sound(*this, a, t, skill);
    // Skill 77 plays no action, and cast_sound skips it too.
    if (skill != 77) play_cast(*this, a, v->anim, skill, caster);
    if (skill == 51 && aim && a.look) commands.spawn(combat::Nock{std::nullopt, aim->first, v->entity, *a.look, combat::ICE_ARROW});
    if (skill == 24 && a.fighter && a.kind) loose_volley(*this, *v, aim, caster);
    return true;
}

void Frame::look_change(const net::Event::LookChanged& l) {
    // The slot indexes the worn set below, so it is checked first: 0 to 8 pass.
    if (!in_range(l.id) || l.slot >= 9) {
        log::debug("actors: a look change of {} for slot {} is out of range, ignored", l.id, l.slot);
        return;
    }
    auto v = find(l.id);
    if (!v || !v->a->look) return;
    Actor& a = *v->a;
    auto& slot = (*a.look)[l.slot];
    if (l.no_item) {
        slot.reset();
    } else {
        net::Worn w;
        w.group = l.group;
        w.index = l.index;
        w.level = l.level;
        w.flag = l.options;
        slot = w;
    }
    // The look is already changed here; without a map just the dressing is skipped.
    if (!map) return;
    if (v->anim) {
        dress(commands, loader, *map, v->entity, a, *v->anim);
    } else {
        // dress takes an Animated by reference, so a figure without one lends it a throwaway and
        // passes no loader; whatever is written into it is lost.
        assets::Animated none;
        dress(commands, nullptr, *map, v->entity, a, none);
    }
}

void Frame::event_pose(std::uint8_t call) {
    const std::uint16_t m = map_number();
    if (!((worlds::is_zuzid_map(m) && call == 0) || (worlds::is_event_map(m) && call == 5))) return;
    for (auto& [id, e] : actors.by_id) {
        auto v = find_entity(e);
        if (!v || !v->a->look || v->a->dead) continue;
        // With the front along -y, 180 degrees faces everyone to +y. The held pose is cleared
        // because action 228 plays once.
        v->t->rotation = turn(180.0f);
        v->a->pose.reset();
        if (v->anim) switch_to(*v->anim, 228, 8.0f, false);
    }
}

}  // namespace actors
