// Deaths, corpses and unknown ids. A victim is marked dead at once, but its death plays only
// once the HUD shows the blow that killed it (2 s at most), so a spell's target does not drop
// before the spell lands. The body then lies 2 s, fades and sinks, and leaves at 4 s.
#include <cmath>
#include <limits>

#include "actors/rules.hpp"
#include "actors/systems.hpp"
#include "assets/animated.hpp"
#include "engine/log/log.hpp"
#include "vocab/online/online.hpp"
#include "vocab/hud/hits.hpp"

namespace actors {

namespace log = engine::log;
using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr float HIT_WAIT = 2.0f;  // longest a death waits for its blow to show

// Without a held list no blow is waited for, so the death plays at once.
bool hit_held(const hud::Held* held, std::uint16_t id) {
    if (!held) return false;
    for (const auto& h : held->hits)
        if (h.target == id) return true;
    return false;
}

// The object an event names for the unknown-id warning, with the word for what it does.
std::optional<std::pair<std::uint16_t, const char*>> named(const net::Event& ev) {
    // A move that names nobody gives nothing to warn about.
    if (auto* m = std::get_if<net::Event::Moved>(&ev)) {
        if (m->who) return std::pair{*m->who, "is pushed"};
        return std::nullopt;
    }
    if (auto* w = std::get_if<net::Event::Walk>(&ev)) return std::pair{w->id, "walks"};
    if (auto* a = std::get_if<net::Event::Action>(&ev)) return std::pair{a->actor, "swings"};
    if (auto* s = std::get_if<net::Event::SkillUsed>(&ev)) return std::pair{s->caster, "casts"};
    if (auto* s = std::get_if<net::Event::AreaSkill>(&ev)) return std::pair{s->caster, "casts"};
    return std::nullopt;
}

}  // namespace

// 255 from breaks means that the body stays whole; other values break apart and have a life of
// their own.
float corpse_life(const Actor& a) {
    return a.breaks() == 255 ? CORPSE_LIFE : BROKEN_LIFE;
}

// Works in two passes: new deaths are marked and put on `pending`, which lasts between frames,
// then each entry is kept, played or dropped. A death with no blow held goes through both in one
// frame, with a wait of 0.
void deaths(Commands commands, MessageReader<online::NetEvent> events, Res<engine::time::Time<>> time,
            std::optional<Res<hud::Held>> held, Res<Actors> actors,
            Query<Mut<Actor>, Opt<Mut<assets::Animated>>> figures, Local<Pending> pending,
            MessageWriter<Fell> fell) {
    const float now = time->elapsed_secs();
    for (const online::NetEvent& m : events.read()) {
        auto* d = std::get_if<net::Event::Death>(&m.event);
        if (!d || !d->victim || actors->by_id.empty()) continue;
        auto e = actors->try_get(*d->victim);
        if (!e) continue;
        auto item = figures.try_get(*e);
        if (!item) continue;
        Actor& a = *std::get<0>(*item);
        a.dead = true;
        a.path.clear();
        // corpses adds dt to this each frame once `dead` is set. Minus infinity plus dt stays
        // minus infinity, so the body neither fades nor leaves until the second pass sets the
        // clock to 0.
        a.corpse_time = -std::numeric_limits<float>::infinity();
        pending->list.push_back({*d->victim, now});
    }
    const hud::Held* holds = held ? &held->get() : nullptr;
    std::vector<Pending::Entry> kept;
    for (const Pending::Entry& p : pending->list) {
        const float waited = now - p.at;
        // With the blow still held, a wait of 1.9 s goes on and one of 2.0 s ends.
        if (hit_held(holds, p.id) && waited < HIT_WAIT) {
            kept.push_back(p);
            continue;
        }
        auto e = actors->try_get(p.id);
        // The actor may have gone while its death waited; the entry then lapses, as it is not
        // copied to `kept`.
        if (!e) continue;
        auto item = figures.try_get(*e);
        if (!item) continue;
        Actor& a = *std::get<0>(*item);
        if (a.id != p.id) continue;
        log::info("actors: {} dies after {:.2f}s", p.id, waited);
        a.corpse_time = 0;
        const std::uint8_t b = a.breaks();
        // A breaking body gets its fade now and no die action; a whole one gets its fade later, in
        // corpses.
        if (b != 255) {
            commands.entity(*e).insert(assets::Fade{0.0f, 0.0f, 1.25f});
            log::debug("actors: {} (monster {}) breaks apart ({})", p.id, a.kind.value_or(0),
                      b == 0 ? "bones" : b == 1 ? "stones" : "ice");
        } else {
            if (auto& anim = std::get<1>(*item)) switch_to(*anim, a.die.action, a.die.speed, false);
            log::debug("actors: {} (monster {}) plays its die action {} at {}", p.id, a.kind.value_or(0), a.die.action,
                      a.die.speed);
        }
        // Sent when the death plays, not when its event arrives, so readers keep step with what is
        // seen.
        fell.write(Fell{p.id});
    }
    pending->list = std::move(kept);
}

void corpses(Commands commands, Res<engine::time::Time<>> time, ResMut<Actors> actors,
             Query<Entity, Mut<Actor>, Mut<Transform>> bodies) {
    const float dt = time->delta_secs();
    for (auto [e, actor, t] : bodies) {
        // Goes through read() so that living actors are not marked changed each frame.
        if (!actor.read().dead) continue;
        Actor& a = *actor;
        const float old = a.corpse_time;
        a.corpse_time = old + dt;
        const bool whole = a.breaks() == 255;
        // The clock crosses FADE_AT in a single frame, so the fade is inserted once.
        if (old <= FADE_AT && a.corpse_time > FADE_AT && whole) {
            commands.entity(e).insert(assets::Fade{1.0f, 0.0f, 0.5f});
            log::info("actors: {} corpse fades out", a.id);
        }
        // Whole and broken bodies both sink, by 0.2 units in a frame of 0.02 s.
        if (a.corpse_time > FADE_AT) t->translation.z -= 10.0f * dt;
        if (a.corpse_time > corpse_life(a)) {
            // The id may by now belong to a newer actor, so its entry goes only if it still points
            // at this body.
            if (auto it = actors->by_id.find(a.id); it != actors->by_id.end() && it->second == e) actors->by_id.erase(it);
            commands.entity(e).despawn();
        }
    }
}

void unseen(MessageReader<online::NetEvent> events, Res<engine::time::Time<>> time, Res<Actors> actors,
            Local<Warned> warned) {
    const float now = time->elapsed_secs();
    for (const online::NetEvent& m : events.read()) {
        auto n = named(m.event);
        if (!n || n->first == HERO_ID || actors->by_id.contains(n->first)) continue;
        auto it = warned->at.find(n->first);
        // One warning per id in 10 s: after one at 3 s, an event at 12.9 s is silent and one at 13
        // s warns. A silent event leaves the stored time alone, so a steady stream still warns
        // again.
        if (it != warned->at.end() && now - it->second < 10.0f) continue;
        warned->at[n->first] = now;
        log::warn("actors: unknown id {} {}: its add never reached us or was dropped", n->first, n->second);
    }
}

}  // namespace actors
