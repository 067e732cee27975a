// actors::on_server and the map switch's forgetting. Spawns are staged within the frame (the
// entity id is taken at once, the components inserted after the loop), so an actor that
// enters view and moves or leaves in the same frame is handled in order.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "actors/actor.hpp"
#include "actors/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "online/online.hpp"
#include "player/path.hpp"
#include "world/map.hpp"
#include "world/world.hpp"

namespace actors {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

constexpr float SNAP = 600.0f;  // farther than this from its corrected tile an actor jumps there

glm::vec3 centre(const world::Map* map, Tile t) {
    glm::vec3 at{(float(t.x) + 0.5f) * 100.0f, (float(t.y) + 0.5f) * 100.0f, 0.0f};
    if (map) at.z = map->terrain.height_at(at.x, at.y);
    return at;
}

// One actor spawned this frame whose components are inserted after the loop.
struct Staged {
    Actor actor;
    Transform transform;
};

struct Frame {
    Commands& commands;
    Actors& actors;
    Intake& state;
    const world::Map* map;
    Query<Mut<Actor>, Mut<Transform>>& live;
    float now;
    std::unordered_map<std::uint64_t, Staged> staged;  // by entity bits

    // The record and transform of a mapped id, staged or live.
    std::optional<std::pair<Actor*, Transform*>> find(std::uint16_t id) {
        auto e = actors.try_get(id);
        if (!e) return std::nullopt;
        if (auto it = staged.find(e->bits()); it != staged.end())
            return std::pair{&it->second.actor, &it->second.transform};
        auto got = live.try_get(*e);
        if (!got) return std::nullopt;
        auto [a, t] = *got;
        return std::pair{&*a, &*t};
    }

    void drop(Entity e) {
        staged.erase(e.bits());
        commands.entity(e).despawn();
    }

    void clear_view() {
        log::info("actors: view cleared ({} forgotten)", actors.by_id.size());
        for (auto& [id, e] : actors.by_id) drop(e);
        actors.by_id.clear();
    }

    void spawn(const net::Event::InView& v) {
        const std::uint16_t id = v.id & 0x7FFF;
        if (!in_range(v.id)) {
            log::debug("actors: an actor entering view with id {} is out of range, dropped", v.id);
            return;
        }
        if (auto old = actors.try_get(id)) {
            log::debug("actors: {} entered view again, the old entry replaced", id);
            drop(*old);
        }
        Actor a;
        a.id = id;
        a.kind = v.kind;
        a.tile = {v.x, v.y};
        if (v.name) {
            a.name = *v.name;
            a.class_ = v.class_;
            a.look = v.worn;
            a.player_shaped = true;
        } else {
            a.fighter = true;
        }
        if (auto it = state.owners.find(id); it != state.owners.end()) {
            a.owner = std::move(it->second);
            state.owners.erase(it);
        }
        if (auto it = std::find(state.fresh.begin(), state.fresh.end(), id); it != state.fresh.end())
            state.fresh.erase(it);
        state.left.erase(id);
        Entity e = commands.spawn().id();
        staged.emplace(e.bits(), Staged{std::move(a), Transform::from_translation(centre(map, {v.x, v.y}))});
        actors.by_id[id] = e;
    }

    void place(Actor& a, Transform& t, Tile to) {
        a.tile = to;
        a.path.clear();
        a.pose.reset();
        const glm::vec3 c = centre(map, to);
        const glm::vec2 d{t.translation.x - c.x, t.translation.y - c.y};
        if (a.dead || !(std::hypot(d.x, d.y) < SNAP)) t.translation = c;
        else a.glide = 0.6f;
    }

    void walk(Actor& a, Transform& t, const net::Event::Walk& w) {
        if (a.dead) return;
        const Tile from{w.bytes[0], w.bytes[1]}, to{w.bytes[2], w.bytes[3]};
        if (std::max(std::abs(a.tile.x - from.x), std::abs(a.tile.y - from.y)) > 2) {
            log::info("actors: {} catches up from {},{} to {},{} before its next walk", a.id, a.tile.x, a.tile.y,
                      from.x, from.y);
            place(a, t, from);
        }
        thread_local player::PathFinder finder;
        static const std::vector<std::uint8_t> none;
        const auto& attr = map ? map->terrain.attr : none;
        const auto& steps = finder.search(a.tile, to, [&attr](std::int32_t x, std::int32_t y) {
            return player::walkable(attr, x, y);
        });
        a.path.assign(steps.begin(), steps.end());
        if (a.path.empty() || a.path.back() != to) a.path.push_back(to);
    }

    // Returns false when the event needs an actor that is not there (the caller holds it).
    bool handle(const net::Event& ev) {
        if (auto* m = std::get_if<net::Event::Moved>(&ev)) {
            if (!m->who) return true;
            if (!in_range(*m->who)) return out_of_range("move", *m->who);
            auto found = find(*m->who);
            if (!found) return false;
            auto [a, t] = *found;
            place(*a, *t, {m->x, m->y});
            return true;
        }
        if (auto* v = std::get_if<net::Event::InView>(&ev)) return spawn(*v), true;
        if (auto* o = std::get_if<net::Event::ObjectName>(&ev)) {
            log::info("actors: {} belongs to {} (C2 1F: a summon, or a Golden Cowbell's Kessa)", o->id, o->name);
            state.owners[o->id] = o->name;
            return true;
        }
        if (auto* l = std::get_if<net::Event::LeftView>(&ev)) return leave(*l), true;
        if (auto* w = std::get_if<net::Event::Walk>(&ev)) {
            if (!in_range(w->id)) return out_of_range("walk", w->id);
            auto found = find(w->id);
            if (!found) {
                log::debug("actors: walk of {} to {},{} held until it is in the world", w->id, w->bytes[2], w->bytes[3]);
                return false;
            }
            auto [a, t] = *found;
            walk(*a, *t, *w);
            return true;
        }
        if (auto* s = std::get_if<net::Event::SkillUsed>(&ev)) return s->caster == HERO_ID || actors.try_get(s->caster).has_value();
        if (auto* s = std::get_if<net::Event::AreaSkill>(&ev)) return s->caster == HERO_ID || actors.try_get(s->caster).has_value();
        if (auto* r = std::get_if<net::Event::Raw>(&ev)) {
            for (std::uint16_t id : fresh_ids(r->frame)) state.fresh.push_back(id);
            return true;
        }
        // Actions at the hero and look changes are the actions' own; an unknown actor drops them.
        return true;
    }

    bool out_of_range(const char* what, std::uint16_t id) {
        log::debug("actors: a {} of id {} is out of range, dropped", what, id);
        return true;
    }

    void leave(const net::Event::LeftView& l) {
        log::info("actors: gone {}", l.ids);
        std::vector<std::uint16_t> ids;
        ids.reserve(l.ids.size());
        for (std::uint16_t id : l.ids) {
            if (!in_range(id)) log::debug("actors: id {} leaving view is out of range, dropped", id);
            else if (std::find(ids.begin(), ids.end(), id) != ids.end())
                log::debug("actors: id {} listed twice in one leave, the second dropped", id);
            else if (!actors.try_get(id)) log::debug("actors: id {} left view but was never in it, dropped", id);
            else ids.push_back(id);
        }
        for (auto [id, e] : actors.forget(ids)) {
            if (auto found = find_entity(e)) {
                const Actor& a = *found;
                if (a.owner && a.kind != 700 && a.kind != 701 && !a.dead) state.left[id] = now;
                if (a.look) log::info("actors: player {} ({}) left our view, removed", a.name, id);
            }
            drop(e);
        }
    }

    const Actor* find_entity(Entity e) {
        if (auto it = staged.find(e.bits()); it != staged.end()) return &it->second.actor;
        auto got = live.try_get(e);
        if (!got) return nullptr;
        return &std::get<0>(*got).read();
    }

    void finish() {
        for (auto& [bits, s] : staged)
            commands.entity(Entity::from_bits(bits))
                .insert(std::move(s.actor))
                .insert(s.transform)
                .insert(WeaponHide{})
                .insert(LabelHeight{})
                .insert(engine::render::Visibility::Inherited);
        if (map)
            for (auto& [bits, s] : staged) commands.entity(Entity::from_bits(bits)).insert(ChildOf{map->root});
    }
};

bool clears_view(const net::Event& ev) {
    if (std::holds_alternative<net::Event::Respawn>(ev)) return true;
    auto* r = std::get_if<net::Event::Raw>(&ev);
    return r && map_move(r->frame);
}

}  // namespace

bool in_range(std::uint16_t id) { return id <= 0x7FFF && id != HERO_ID; }

bool map_move(const std::vector<std::uint8_t>& f) {
    return f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F && f[4] == 1;
}

std::vector<std::uint16_t> fresh_ids(const std::vector<std::uint8_t>& f) {
    std::vector<std::uint16_t> out;
    if (f.size() < 4 || f[0] != 0xC2) return out;
    if (f[3] == 0x12) {
        if (f.size() < 28) return out;
        const std::uint16_t id = std::uint16_t((f[5] & 0x7F) << 8 | f[4]);
        log::info("actors: C2 12 {} appearance byte 1 = {:#04x} (not read)", id, f[27]);
        if (f[5] & 0x80) {
            log::info("actors: player {} just made, fades in", id);
            out.push_back(id);
        }
        return out;
    }
    if ((f[3] != 0x13 && f[3] != 0x1F) || f.size() < 7) return out;
    const std::size_t count = f[3] == 0x13 ? f[4] : (f[4] != 0 ? 1 : 0);
    for (std::size_t i = 0; i < count && 6 + 10 * i < f.size(); ++i)
        if (f[5 + 10 * i] & 0x80) out.push_back(std::uint16_t((f[5 + 10 * i] & 0x7F) << 8 | f[6 + 10 * i]));
    return out;
}

void forget_map(Commands commands, ResMut<Actors> actors, MessageReader<world::MapSwitched> switched) {
    bool any = false;
    for (const auto& s : switched.read()) (void)s, any = true;
    if (!any || actors->by_id.empty()) return;
    log::info("actors: map switched, {} forgotten", actors->by_id.size());
    for (auto& [id, e] : actors->by_id) commands.entity(e).despawn();
    actors->by_id.clear();
}

void on_server(Commands commands, MessageReader<online::NetEvent> events, ResMut<Actors> actors,
               std::optional<Res<world::Map>> map, Query<Mut<Actor>, Mut<Transform>> live,
               Res<engine::time::Time<>> time, Local<Intake> state) {
    Frame f{commands, actors.bypass_change_detection(), *state, map ? &map->get() : nullptr, live,
            time->elapsed_secs(), {}};
    std::vector<net::Event> held = std::move(state->held);
    state->held.clear();
    for (const net::Event& ev : held)
        if (!f.handle(ev)) log::debug("actors: an event for an actor still not in view, dropped");
    for (const online::NetEvent& m : events.read()) {
        if (clears_view(m.event)) {
            f.clear_view();
            continue;
        }
        if (!f.handle(m.event)) state->held.push_back(m.event);
    }
    f.finish();
}

void ActorsPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.init_resource<Actors>();
    app.add_message<Fell>();
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_systems(Update, systems(forget_map, systems(on_server).in_set(sets::OnServer)).chain());
}

}  // namespace actors
