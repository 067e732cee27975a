// effects::twins::twins_fx: the twin bosses' spine. Each frame it reads who the twins target,
// sees them arrive, die and vanish, follows the buffs that cue their spells, Frenzy, Bulwark and
// Undying, resolves queued spells, and once per effect tick ages the waves and draws the auras.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "effects/engine/poses.hpp"
#include "effects/events/twins.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"

namespace effects::twins {

using engine::ecs::Entity;
using engine::render::Transform;
namespace log = engine::log;

// An empty `fixed` means the modes take turns. No text gives mode 1, "0" gives mode 0, and other
// text, "2" included, falls back to 1, so mode 2 is reached only through "cycle".
Setting setting_of(std::optional<std::string_view> text) {
    if (!text) return {1};
    if (*text == "cycle") return {std::nullopt};
    if (text->size() == 1) return {std::uint8_t(*text == "0" ? 0 : 1)};
    return {1};
}

// A cycling setting holds each mode for 8 seconds: at 20 s the step is floor(2.5) = 2, so mode 2,
// and at 24 s step 3 wraps to mode 0. Negative times count as 0.
std::uint8_t mode_at(const Setting& s, float elapsed) {
    if (s.fixed) return *s.fixed;
    static constexpr std::uint8_t CYCLE[] = {0, 1, 2};
    const double step = std::floor(double(std::max(elapsed, 0.0f)) * 0.125);
    return CYCLE[std::size_t(std::fmod(step, 3.0))];
}

namespace {

struct Found {
    Entity e;
    glm::vec3 at;
};

// Height is left out, so a hovering or raised body is as near as its spot on the ground.
float ground_distance(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.y - b.y); }

// Searches a list of pairs by key and returns a pointer into it, or null. The pointer dies when
// the list grows or is erased from, so look the entry up again after adding one.
template <class List, class Key>
auto* find_in(List& list, const Key& key) {
    auto it = std::ranges::find(list, key, &List::value_type::first);
    return it == list.end() ? nullptr : &it->second;
}

// Everything one run needs to look objects up.
struct Run {
    Fxs& fxs;
    Roll& roll;
    Seen& seen;
    const Buffs& buffs;
    const actors::Actors* actors;
    std::optional<Found> hero;
    Placed& placed;
    TwinActors& twins;
    std::uint8_t mode;
    float t, dt;

    // The hero's id is answered from the hero found at the start of the run, not from the actor
    // table. For other ids, a missing table, actor or transform gives nothing, and callers must
    // expect that.
    std::optional<Found> lookup(std::uint16_t id) const {
        if (id == HERO) return hero;
        if (!actors) return std::nullopt;
        const auto e = actors->try_get(id);
        if (!e) return std::nullopt;
        const Transform* t = placed.try_get(*e);
        if (!t) return std::nullopt;
        return Found{*e, t->translation};
    }
    float ground(float x, float y) const { return fxs.map.terrain.height_at(x, y); }
};

void read_targets(Run& run, engine::ecs::MessageReader<online::NetEvent>& events) {
    // Keeps a target only when the acting object is a twin in view. A target of 0 counts as none
    // and leaves the earlier one standing.
    const auto note = [&](std::uint16_t actor, std::uint16_t target) {
        if (!run.actors || target == 0) return;
        const auto e = run.actors->try_get(actor);
        if (!e) return;
        const auto got = run.twins.try_get(*e);
        if (!got) return;
        const actors::Actor& a = std::get<1>(*got);
        if (a.kind && is_twin(*a.kind)) run.seen.targets[actor] = target;
    };
    for (const online::NetEvent& ev : events.read()) {
        if (const auto* raw = std::get_if<net::Event::Raw>(&ev.event)) {
            const auto& f = raw->frame;
            // The length test must come first, as bytes up to f[8] are read. Each id is two bytes,
            // high one first, with the top bit masked off: 0x81 and 0x05 give 1 * 256 + 5 = 261.
            if (f.size() >= 9 && f[0] == 0xC1 && f[2] == 0x18)
                note(std::uint16_t((f[3] & 0x7F) * 256 + f[4]), std::uint16_t((f[7] & 0x7F) * 256 + f[8]));
        } else if (const auto* act = std::get_if<net::Event::Action>(&ev.event)) {
            if (act->target) note(act->actor, *act->target);
        } else if (const auto* used = std::get_if<net::Event::SkillUsed>(&ev.event)) {
            note(used->caster, used->target);
        }
    }
}

// Appends the twin's state at the back of the list, where sightings picks it up straight after the
// call.
void new_twin(Run& run, Entity e, const actors::Actor& actor, assets::Animated& a, const Profile& pr) {
    Twin t = personality(pr.ornate, run.roll);
    // Starting a looping action at a random frame keeps the twins from moving in step: a draw of
    // 0.5 in a 20-frame action starts at frame 10. The last frame is recorded after this, so the
    // jump is not taken for a restart.
    if (a.looping) a.frame = run.roll.draw() * frame_count(a.model.get(), a.action);
    log::debug("twins: {} ({}) moves on its own: pace {:.2f}, strikes {:.2f}, bob {:.2f}/s, sway {:.2f}/s, phase {:.2f}",
              actor.name, actor.id, t.pace, t.strikes, t.bob, t.sway, t.phase);
    t.last_action = a.action;
    t.last_frame = a.frame;
    run.seen.twins.emplace_back(e, std::move(t));
}

// Where a strike of the twin at `t` lands: its target when near enough, else 160 ahead.
std::pair<glm::vec3, glm::vec3> strike_point(const Run& run, std::uint16_t id, const Transform& t) {
    // The model faces -y before it is turned. The heading is flattened onto the ground, with -y as
    // the fallback when nothing is left to normalize.
    const glm::vec3 f = t.rotation * glm::vec3(0, -1, 0);
    const glm::vec3 facing = normalize_or({f.x, f.y, 0}, {0, -1, 0});
    glm::vec3 point = t.translation + 160.0f * facing;
    if (const auto it = run.seen.targets.find(id); it != run.seen.targets.end())
        if (const auto found = run.lookup(it->second); found && ground_distance(found->at, t.translation) < STRIKE_REACH)
            point = found->at;
    // A target on the very spot of the twin gives no direction, so the facing stands in for it.
    const glm::vec3 d = normalize_or({point.x - t.translation.x, point.y - t.translation.y, 0}, facing);
    return {glm::vec3(point.x, point.y, run.ground(point.x, point.y)), d};
}

void motion(Run& run, const actors::Actor& actor, const Transform& tr, assets::Animated& a, Twin& w) {
    const std::uint16_t kind = *actor.kind;
    const Profile& pr = profile_of(kind);
    const bool frenzy = kind == RED && run.buffs.has(actor.id, FRENZY);
    // Adds only the difference from the plain speed: at speed 10, a factor of 1.2 and 0.05 s, the
    // frame moves a further 0.1. A factor of 1 changes nothing.
    a.frame += run.dt * a.speed * (speed_factor(w, a.action, frenzy) - 1);
    // The extra step may overshoot, so an action that does not loop is held at its last frame; the
    // inner max covers an action without frames.
    if (!a.looping) a.frame = std::min(a.frame, std::max(frame_count(a.model.get(), a.action) - 1, 0.0f));
    a.base = hover(w, pr.ornate, frenzy, run.t, tr.scale.z);
    // A frame that went backwards by more than 0.01 also counts as a restart, so a looping action
    // starts anew each time it wraps. The previous frame then becomes -1, which lets a hit at the
    // very start of the action be crossed.
    const bool restarted = a.action != w.last_action || a.frame + 0.01f < w.last_frame;
    if (restarted) w.ribbons.clear();
    const float prev = restarted ? -1.0f : w.last_frame;
    // Stored before the early return below, so the next run compares against this frame even when
    // nothing strikes or the effects are off.
    w.last_action = a.action;
    w.last_frame = a.frame;
    if (run.mode == 0 || !strikes(a.action) || !crossed(prev, hit_frame(kind, a.action), a.frame)) return;
    // The pose is worked out only on the frame that hits, into a scratch buffer shared with
    // effect_ticks. A bone index beyond it falls back to the twin's origin.
    a.pose_into(run.seen.pose);
    const auto point_of = [&](std::uint64_t b) {
        return b < run.seen.pose.size() ? through(tr, run.seen.pose[std::size_t(b)], {}) : tr.translation;
    };
    const auto [point, d] = strike_point(run, actor.id, tr);
    log::debug("twins: {} ({}) strikes with action {}{} at ({:.0f}, {:.0f}, {:.0f})", actor.name, actor.id, a.action,
              frenzy ? " in Frenzy" : "", point.x, point.y, point.z);
    strike(run.fxs, run.roll, run.seen.waves, {kind, a.action, point, d, point_of(pr.bone_a), point_of(pr.bone_b)});
}

// Compares each twin with the last run's list to tell arrivals and deaths from twins already
// known, and fills this run's list for vanished and distances, which must come after it.
void sightings(Run& run) {
    Seen& s = run.seen;
    s.this_frame.clear();
    for (auto [e, actor, t, anim, fade] : run.twins) {
        (void)fade;
        if (!actor.kind || !is_twin(*actor.kind)) continue;
        const glm::vec3 at{t.translation.x, t.translation.y, run.ground(t.translation.x, t.translation.y)};
        const bool dying = actor.dead;
        const Profile& pr = profile_of(*actor.kind);
        const Sighting* before = find_in(s.last_frame, e);
        // Only a twin last seen alive gives the death burst. One that is already dead when first
        // met gets neither this nor the summoning.
        if (before && !before->dying && dying) {
            log::debug("twins: {} ({}) dies: black smoke", actor.name, actor.id);
            burst(run.fxs.scene, run.roll, at, pr, true);
        } else if (!before && !dying) {
            log::debug("twins: {} ({}) summoned at ({:.0f}, {:.0f}, {:.0f})", actor.name, actor.id, at.x, at.y, at.z);
            summon(run.fxs.scene, run.roll, at, pr);
        }
        // Dying twins are listed too, so that vanished does not take a body for a twin that went
        // missing.
        s.this_frame.emplace_back(e, Sighting{at, *actor.kind, dying, actor.id});
        if (dying) continue;
        Twin* w = find_in(s.twins, e);
        if (!w) {
            new_twin(run, e, actor, *anim, pr);
            // new_twin may move the whole list in memory, so the pointer is taken afresh from its
            // back.
            w = &s.twins.back().second;
        }
        motion(run, actor, t, *anim, *w);
    }
}

void vanished(Run& run) {
    Seen& s = run.seen;
    for (const auto& [e, was] : s.last_frame) {
        if (was.dying || find_in(s.this_frame, e)) continue;
        // Smoke is drawn only for a twin that was near the hero; one lost from farther away, or
        // while there is no hero, goes without it.
        if (!run.hero || ground_distance(run.hero->at, was.at) >= NEAR_HERO) continue;
        log::debug("twins: {} gone from ({:.0f}, {:.0f}, {:.0f}): smoke", was.kind, was.at.x, was.at.y, was.at.z);
        burst(run.fxs.scene, run.roll, was.at, profile_of(was.kind), false);
    }
    // State is dropped for twins gone or dying, so one that comes back is given a new personality.
    std::erase_if(s.twins, [&](const auto& kv) {
        const Sighting* now = find_in(s.this_frame, kv.first);
        return !now || now->dying;
    });
}

// Besides measuring, this closes the frame by swapping the sighting lists, so it has to run after
// sightings and vanished, which both need the old one.
void distances(Run& run) {
    Seen& s = run.seen;
    const auto near = [&](const Sighting& w) {
        return !w.dying && (!run.hero || ground_distance(run.hero->at, w.at) < NEAR_HERO);
    };
    for (const auto& [e1, red] : s.this_frame) {
        if (red.kind != RED || !near(red)) continue;
        for (const auto& [e2, violet] : s.this_frame) {
            if (violet.kind != VIOLET || !near(violet)) continue;
            const float d = ground_distance(red.at, violet.at);
            // `closest` holds a value only while pair_seen is set, so the first pair after a
            // report replaces whatever was left there.
            if (!s.pair_seen || d < s.closest) s.closest = d;
            s.pair_seen = true;
        }
    }
    if (run.t >= s.next_report) {
        if (s.pair_seen) log::debug("twins: apart {:.0f} at the closest", s.closest);
        s.pair_seen = false;
        s.next_report = run.t + 5;
    }
    // This run's list becomes the next run's memory; sightings clears the other before filling it,
    // and the swap keeps the storage of both.
    std::swap(s.last_frame, s.this_frame);
}

void taunt(Run& run, std::uint16_t id) {
    if (!run.actors) return;
    const auto e = run.actors->try_get(id);
    if (!e) return;
    auto got = run.twins.try_get(*e);
    if (!got) return;
    auto& [entity, actor, t, anim, fade] = *got;
    (void)entity, (void)t, (void)fade;
    if (actor.kind != VIOLET) return;
    assets::Animated& a = *anim;
    // Action 8 needs a model with at least 10 actions here, and a twin in action 5 or 6 is left to
    // play it.
    if (!a.model || a.model->actions.size() < 10 || a.action == 5 || a.action == 6) return;
    a.previous = assets::ActionFrame{a.action, a.frame};
    a.action = 8;
    a.frame = 0;
    // The speed is in frames per second, so the whole action is spread over 1.8 s: 36 frames play
    // at 20.
    a.speed = frame_count(a.model.get(), 8) / 1.8f;
    log::debug("twins: {} ({}) taunts", actor.name, actor.id);
}

// Acts on changes, not on states: each object's buffs are compared with its flags from the last
// run, so a buff that stays on cues its effect once. An object with no earlier flags counts as
// having had none.
void buff_states(Run& run) {
    Seen& s = run.seen;
    s.next_flags.clear();
    s.undying.clear();
    for (const auto& [id, list] : run.buffs.lists) {
        const auto holds = [&](std::uint8_t b) { return std::ranges::find(list, b) != list.end(); };
        const Flags now{holds(RED_SPELL), holds(VIOLET_SPELL), holds(FRENZY), holds(BULWARK), holds(UNDYING)};
        const Flags* was_p = find_in(s.flags, id);
        const Flags was = was_p ? *was_p : Flags{};
        // The spell is queued with a second to find its caster, since the buff may show before a
        // twin is in reach. A full queue drops the cue.
        if (now.red_spell && !was.red_spell && s.spells.size() < MAX_SPELLS) s.spells.push_back({id, RED, run.t + 1.0f});
        if (now.violet_spell && !was.violet_spell && s.spells.size() < MAX_SPELLS)
            s.spells.push_back({id, VIOLET, run.t + 1.0f});
        if (now.frenzy != was.frenzy) log::debug("twins: {} {} for {}", "Frenzy", now.frenzy ? "on" : "off", id);
        if (now.bulwark != was.bulwark) log::debug("twins: {} {} for {}", "Bulwark", now.bulwark ? "on" : "off", id);
        if (was.undying && !now.undying) log::debug("twins: {} {} for {}", "Undying", "off", id);
        if (now.undying && !was.undying) s.undying.push_back(id);
        if (now.bulwark && !was.bulwark) taunt(run, id);
        // Objects without any of these buffs are not kept, so the flags list holds only those that
        // can still lose one.
        if (now.any()) s.next_flags.emplace_back(id, now);
    }
    // The loop above sees only objects that still have a buff list; those whose list has gone
    // altogether are reported here, before the swap discards their flags.
    for (const auto& [id, was] : s.flags) {
        if (run.buffs.lists.contains(id)) continue;
        if (was.undying) log::debug("twins: Undying off for {}", id);
        if (was.frenzy) log::debug("twins: {} off for {}", "Frenzy", id);
        if (was.bulwark) log::debug("twins: {} off for {}", "Bulwark", id);
    }
    std::swap(s.flags, s.next_flags);
    for (std::uint16_t id : s.undying) {
        const auto found = run.lookup(id);
        if (!found) continue;
        log::debug("twins: Undying on {}", id);
        pact(run.fxs.scene, run.roll, s.waves, found->e, {found->at.x, found->at.y, run.ground(found->at.x, found->at.y)});
    }
}

// Casts one spell when a twin of its kind is near enough; whether the entry is done.
bool resolve(Run& run, const Spell& sp) {
    // A victim that can no longer be found ends the entry at once, without waiting for the
    // deadline.
    const auto victim = run.lookup(sp.object);
    if (!victim) return true;
    std::optional<Entity> best;
    float best_d = 0;
    for (auto [e, actor, t, anim, fade] : run.twins) {
        (void)anim, (void)fade;
        if (actor.kind != sp.kind || actor.dead) continue;
        // Measured in space, height included, unlike the strikes, which go by ground distance.
        const float d = glm::distance(t.translation, victim->at);
        if (!best || d < best_d) best = e, best_d = d;
    }
    // With no caster in reach the entry stays queued and is tried again each run until its
    // deadline passes.
    if (!best || best_d >= SPELL_REACH) return run.t >= sp.deadline;
    auto got = run.twins.try_get(*best);
    auto& [e, actor, t, anim, fade] = *got;
    (void)e, (void)fade;
    const Profile& pr = profile_of(sp.kind);
    log::debug("twins: {} casts {} on {}", actor.name, spell_name(sp.kind), sp.object);
    // The hand is taken from the pose before the action is switched below, so the spell leaves
    // from where the twin is now.
    const glm::vec3 hand = bone(anim.read(), t, std::size_t(pr.bone_a), {});
    assets::Animated& a = *anim;
    // Actions 3 to 9 are left to play on, so the spell does not cut them short. Otherwise the twin
    // turns to action 7, or to 4 on a model with fewer than 10 actions.
    if (a.action < 3 || a.action > 9) {
        a.previous = assets::ActionFrame{a.action, a.frame};
        a.action = a.model && a.model->actions.size() < 10 ? 4 : 7;
        a.frame = 0;
        a.speed = 8.25f;
    }
    spell(run.fxs.scene, run.roll, pr, hand, victim->e, victim->at);
    return true;
}

// Waves age even in mode 0, so those already under way run out; auras and buff glows are skipped
// there. A run without a tick draws nothing here.
void effect_ticks(Run& run, std::uint32_t ticks) {
    Seen& s = run.seen;
    Scene& scene = run.fxs.scene;
    for (std::uint32_t i = 0; i < ticks; ++i) {
        waves(scene, s.waves, run.mode != 0);
        if (run.mode == 0) continue;
        for (auto [e, actor, t, anim, fade] : run.twins) {
            // A twin faded almost to nothing gets no aura; one without a fade component counts as
            // fully visible.
            if (!actor.kind || !is_twin(*actor.kind) || actor.dead || (fade && fade->alpha < 0.01f)) continue;
            anim.read().pose_into(s.pose);
            aura(scene, run.roll, run.fxs.map, run.buffs, run.mode,
                 {e, &t, &anim.read(), &s.pose, *actor.kind, actor.id, find_in(s.twins, e)});
        }
        for (const auto& [id, list] : run.buffs.lists) {
            const auto found = run.lookup(id);
            if (found) buff_glows(scene, run.roll, run.fxs.map, list, found->e, found->at);
        }
    }
}

}  // namespace

// The order of the calls matters: targets are read before the strikes that aim by them, sightings
// fill the list the next two steps use, and buffs are read before the queue, so a spell cued in
// this run can be cast in it.
void twins_fx(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::Res<Buffs> buffs, Around around,
              engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Local<Seen> seen,
              engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Roll> roll) {
    auto& [actors, hero, twins, placed] = around;
    const auto started = std::chrono::steady_clock::now();
    Seen& s = *seen;
    // The environment is read on the first run only and the setting kept, so a later change to the
    // variable has no effect.
    if (!s.setting) {
        const auto text = env::text("VORN_TWINS_FX");
        s.setting = setting_of(text ? std::optional<std::string_view>(*text) : std::nullopt);
    }
    const float t = time->elapsed_secs(), dt = time->delta_secs();
    const std::uint8_t mode = mode_at(*s.setting, t);
    if (s.setting->cycle()) {
        // Reports a phase once it has ended and has frames to divide by: 8 s over 400 frames come
        // to 20 ms a frame. The sums then start again for the next mode.
        if (mode != s.mode && s.mode_frames != 0) {
            const float frames = float(s.mode_frames);
            log::info("twins: fx phase {}: {} frames, {:.2f} ms a frame, this system {:.0f} us a frame",
                      MODE_NAMES[s.mode % 3], s.mode_frames, s.mode_time * 1000 / frames, s.system_time * 1e6f / frames);
            s.mode_time = 0;
            s.mode_frames = 0;
            s.system_time = 0;
        }
        s.mode = mode;
        s.mode_time += dt;
        s.mode_frames += 1;
    }
    std::optional<Found> hero_at;
    if (const auto h = hero.try_single()) hero_at = Found{std::get<0>(*h), std::get<1>(*h).translation};
    Run run{fxs, *roll, s, *buffs, actors ? &actors->get() : nullptr, hero_at, placed, twins, mode, t, dt};
    read_targets(run, events);
    sightings(run);
    vanished(run);
    distances(run);
    buff_states(run);
    std::erase_if(s.spells, [&](const Spell& sp) { return resolve(run, sp); });
    effect_ticks(run, clock->ticks);
    s.system_time += std::chrono::duration<float>(std::chrono::steady_clock::now() - started).count();
}

Particle part(std::string_view texture, glm::vec3 at, std::int32_t life, float size) {
    Particle p;
    p.texture = texture;
    p.pos = at;
    p.life = life;
    p.size = size;
    return p;
}

}  // namespace effects::twins
