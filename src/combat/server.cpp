// The fighting's server events: answers, hits, hurt actions, the hero's death and return, and
// the PK levels of the players the server describes.
#include "combat/server.hpp"

#include <charconv>
#include <cmath>

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "vocab/player/stance.hpp"

namespace combat {

using namespace engine::ecs;
namespace log = engine::log;

// [SECTION] Player-killer frames

void Landed::add(std::uint16_t id, float now) {
    // Old entries go only when a new hit is added. An age of exactly KEEP is already too old, and
    // one id may appear several times.
    std::erase_if(hits, [&](const auto& h) { return !(now - h.second < KEEP); });
    std::erase_if(times, [&](float t) { return !(now - t < KEEP); });
    hits.emplace_back(id, now);
    times.push_back(now);
}

// [SECTION] Hurt actions

std::optional<Hurt> player_hurt(const net::WornSet& look, bool mount_off, std::uint64_t current) {
    // These actions are never cut short by a blow, whatever the pet.
    if (current == 66 || current == 67 || current == 72) return std::nullopt;
    constexpr float SPEED = 10.0f;
    const auto& pet = look[player::PET];
    // With `mount_off` the pet slot is ignored, so even a rider gets the ordinary action 230.
    if (!pet || pet->group != 13 || mount_off) return Hurt{230, SPEED};
    if (pet->index >= 2 && pet->index <= 4) return std::nullopt;
    if (pet->index != 37) return Hurt{230, SPEED};
    const bool right = look[player::RIGHT].has_value(), left = look[player::LEFT].has_value();
    // Pet 37 has an action for each way of filling the hands: 106 both empty, 109 left only, 108
    // right only, 107 both full.
    const std::uint64_t action = !right && !left ? 106 : !right ? 109 : !left ? 108 : 107;
    return Hurt{action, SPEED};
}

std::optional<Hurt> monster_hurt(const actors::Actor& a, std::uint64_t current) {
    // Decided first, so the exceptions by action and kind below apply only to actors that are not
    // player-shaped.
    if (a.player_shaped) return Hurt{230, 10.0f};
    const bool thrown = current == 3 || current == 4;
    // Kinds 760 and 761 are spared only during actions 7 to 9; kind 275 is spared in every action.
    const bool rider = (current >= 7 && current <= 9) && (a.kind == 760 || a.kind == 761);
    if (thrown || a.kind == 275 || rider) return std::nullopt;
    return Hurt{5, 12.5f};
}

void play_hurt(assets::Animated& anim, Hurt hurt) {
    // Quick blows let a running hurt action play out instead of throwing it back to frame 0; a
    // finished one starts again.
    if (anim.action == hurt.action && !anim.finished()) return;
    // Must be saved before the action and frame are overwritten below.
    anim.previous = assets::ActionFrame{anim.action, anim.frame};
    anim.action = std::size_t(hurt.action);
    anim.frame = 0.0f;
    anim.speed = hurt.speed;
    anim.looping = false;
}

// [SECTION] Systems

std::optional<std::pair<float, float>> stall_window(std::optional<std::string_view> value) {
    if (!value) return std::nullopt;
    const auto comma = value->find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const auto number = [](std::string_view s) -> std::optional<float> {
        float v = 0;
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        // The whole part must be a finite number: "10,20" gives {10, 20}, while "10, 20" fails on
        // the space and "10,20,30" because the second part stops at its comma. The order of the
        // two is not checked, and "20,10" is a window that holds no time.
        if (ec != std::errc{} || end != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
        return v;
    };
    const auto a = number(value->substr(0, comma)), b = number(value->substr(comma + 1));
    if (!a || !b) return std::nullopt;
    return std::pair{*a, *b};
}

namespace {

// What one frame of events works on.
struct Heard {
    // Built anew for each run of on_server that has events; the references and pointers are good
    // for that run only. `hero` is null without a single hero, `anim` also when he has no
    // animation.
    ServerRes& res;
    player::Player* hero;
    assets::Animated* anim;
    ServerActors& actors;
    std::optional<std::pair<float, float>> stall;
    float now;
};

void release_pacing(Heard& h) {
    // The start is inside the window and the end outside: with "10,20" an answer at 10.0 is
    // ignored and one at 20.0 releases.
    if (h.stall && h.now >= h.stall->first && h.now < h.stall->second) return;
    Tokens& t = *h.res.tokens;
    if (t.held_since)
        log::info("combat: answered again after {:.1f} s held, {} sent without an answer", h.now - *t.held_since, t.count);
    t.answered();
}

// The actor in view of a server id, when there is one.
std::optional<ServerActors::Item> actor_of(Heard& h, std::uint16_t id) {
    // Empty when the id index is absent, the id is not in it, or its entity does not match the
    // actor query, so callers must expect a miss.
    if (!h.res.ids) return std::nullopt;
    const auto e = (*h.res.ids)->try_get(id);
    if (!e) return std::nullopt;
    auto got = h.actors.try_get(*e);
    if (!got) return std::nullopt;
    return *got;
}

void hurt_actor(Heard& h, const net::Event::Hit& hit) {
    auto found = actor_of(h, *hit.target);
    if (!found) return;
    auto& [a, anim] = *found;
    // The caller makes sure `hit.target` is set. The dead keep their pose, and a blow with no
    // detail or no amount shows nothing.
    if (a.dead || hit.detail == 0 || hit.amount == 0 || !anim) return;
    const std::uint64_t now = anim.read().action;
    // The safe flag goes in as `mount_off`, so a mounted player flagged safe flinches like one on
    // foot.
    const auto hurt = a.look ? player_hurt(*a.look, a.safe, now) : monster_hurt(a, now);
    if (hurt) play_hurt(*anim, *hurt);
}

void hit(Heard& h, const net::Event::Hit& e) {
    std::string at;
    // Distance for the log line only, measured when the hit is heard: tiles (10, 10) and (13, 14)
    // give 5.0.
    if (e.target)
        if (auto found = actor_of(h, *e.target); found && h.hero) {
            const auto& a = std::get<0>(*found);
            const float d = std::hypot(float(a.tile.x - h.hero->tile.x), float(a.tile.y - h.hero->tile.y));
            at = fmt::format(" at {:.1f} tiles", d);
        }
    log::debug("combat: hit {} for {} (kind {}){}", e.target ? fmt::format("{}", *e.target) : std::string("us"), e.amount,
              e.kind, at);
    // A hit with a target counts as an answer even when that actor is not in view; one without a
    // target struck the hero and leaves the pacing alone.
    if (e.target) {
        h.res.stuck->swings.erase(*e.target);
        h.res.landed->add(*e.target, h.now);
        release_pacing(h);
        hurt_actor(h, e);
    } else if (h.hero && h.anim && !h.hero->dead && e.amount != 0) {
        if (auto hurt = player_hurt(h.hero->look, h.hero->safe, h.anim->action)) play_hurt(*h.anim, *hurt);
    }
}

void died(Heard& h) {
    log::info("combat: we died");
    if (!h.hero) return;
    h.hero->dead = true;
    // The flag and the errands are handled before the animation check, so a hero without an
    // animation still dies.
    h.hero->stop_errands();
    if (!h.anim) return;
    // A second death message while 231 plays does not restart it from frame 0.
    if (h.anim->action != 231) {
        h.anim->previous = assets::ActionFrame{h.anim->action, h.anim->frame};
        h.anim->action = 231;
        h.anim->frame = 0.0f;
    }
    h.anim->speed = 11.25f;
    h.anim->looping = false;
}

void back_in_world(Heard& h, std::uint16_t map) {
    // Entering a world alive changes nothing here; only a dead hero is revived and put back on his
    // feet.
    if (!h.hero || !h.hero->dead) return;
    log::info("combat: entered the world, no longer dead");
    h.hero->dead = false;
    if (!h.anim) return;
    const player::Player& p = *h.hero;
    // The idle action depends on the map entered, his class, his gear and the safe flag, so it is
    // worked out afresh.
    const player::Act idle = player::stance_on(map, p.class_, p.look, p.safe, player::unarmed_on(map, p.safe)).idle;
    if (h.anim->action != idle.action) {
        h.anim->previous = assets::ActionFrame{h.anim->action, h.anim->frame};
        h.anim->action = std::size_t(idle.action);
        h.anim->frame = 0.0f;
    }
    h.anim->speed = idle.speed;
    // Undoes the loop switched off by died, or the idle action would stop after one pass.
    h.anim->looping = true;
}

void hear(Heard& h, const net::Event& event) {
    using E = net::Event;
    if (const auto* e = std::get_if<E::Hit>(&event)) return hit(h, *e);
    if (const auto* s = std::get_if<E::SkillUsed>(&event)) {
        // Only the hero's own skills count as answers; those of other casters are passed over.
        if (s->caster == actors::HERO_ID) release_pacing(h);
    } else if (const auto* s = std::get_if<E::AreaSkill>(&event)) {
        if (s->caster == actors::HERO_ID) release_pacing(h);
    } else if (const auto* e = std::get_if<E::EnteredWorld>(&event)) {
        back_in_world(h, e->map);
    } else if (const auto* d = std::get_if<E::Death>(&event)) {
        // A death without a victim is the hero's own.
        if (!d->victim) died(h);
    } else if (const auto* l = std::get_if<E::LifeMana>(&event)) {
        // Life coming back revives him only while the stats still read 0, so this depends on
        // seeing them before the new value is stored. The animation is left as it is.
        if (l->life != 0 && h.res.stats && (*h.res.stats)->life == 0 && h.hero) h.hero->dead = false;
    } else if (const auto* r = std::get_if<E::Respawn>(&event)) {
        log::info("combat: respawned on map {} at {},{}", r->map, r->x, r->y);
        if (h.hero) h.hero->dead = false;
    }
}

}  // namespace

void on_server(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switched, ServerRes res,
               ServerHero hero, ServerActors actors, Local<std::optional<std::optional<std::pair<float, float>>>> stall) {
    // The outer optional records that the variable was read, the inner one whether it held a valid
    // window, so the environment is asked once.
    if (!*stall) {
        const auto v = env::text("VORN_STALL");
        *stall = stall_window(v ? std::optional<std::string_view>(*v) : std::nullopt);
    }
    // Done before the early return, so a switch clears the watch even in a run without events, and
    // hits heard in the same run act on the cleared lists.
    if (!switched.empty()) {
        switched.clear();
        res.stuck->swings.clear();
        res.stuck->barred.clear();
    }
    if (events.empty()) return;
    auto h = hero.try_single();
    player::Player* p = nullptr;
    assets::Animated* anim = nullptr;
    if (h) {
        auto& [rec, a] = *h;
        p = &*rec;
        if (a) anim = &*a;
    }
    Heard heard{res, p, anim, actors, **stall, engine::time::now_of(res.time)};
    // In order of arrival, so a death followed by an entry in the same run leaves the hero alive.
    for (const online::NetEvent& e : events.read()) hear(heard, e.event);
}

void pk_states(MessageReader<online::NetEvent> events, ResMut<PkStates> pk, std::optional<Res<hud::Stats>> stats,
               std::optional<Res<party::Party>> party) {
    // Compared through read() first, so `pk` is opened for writing only when the name differs.
    if (stats && pk.read().hero != (*stats)->name) pk->hero = (*stats)->name;
    if (party && party->is_changed()) {
        std::vector<std::string> names;
        for (const party::Member& m : (*party)->members) names.push_back(m.name);
        pk->party = std::move(names);
    }
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        const auto got = pk_frame(raw->frame);
        if (!got) continue;
        // Taken before the new level is stored, or the two would always match. A first report of 6
        // is logged, a repeated 6 is not, and a rise to 7 is logged again.
        const auto before = pk.read().try_get(got->id);
        pk->levels[got->id] = got->level;
        if (got->level > 5 && before != got->level)
            log::info("combat: player {} is a murderer (state {})", got->id, got->level);
    }
}

}  // namespace combat
