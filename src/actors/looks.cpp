// The last touches of an actor's look each frame: its ground shadow (none for riders outside
// safe zones and for some monsters; a high flyer's lies on the ground, smaller) and its head
// looking about at random on the 25 Hz effect ticks.
#include <algorithm>
#include <cmath>

#include "actors/looks.hpp"
#include "actors/rules.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "worlds/worlds.hpp"

namespace actors {

using namespace engine::ecs;

namespace {

bool rides(const net::WornSet& look) {
    const auto& pet = look[player::PET];
    return pet && pet->group == 13 && (pet->index == 2 || pet->index == 3);
}

bool shadowless_monster(std::uint16_t k) {
    if (k >= 100 && k <= 110) return true;  // traps
    if (k >= 131 && k <= 134) return true;
    if (k >= 152 && k <= 158) return true;
    switch (k) {
    case 22: case 25: case 42: case 59: case 63: case 242: case 367: case 368: case 702: return true;
    default: return false;
    }
}

// Callers pass a `field` reached past change detection, so the shadow is marked changed only when
// a value really differs. Writing through `s` directly would mark it every frame.
template <class T>
void put(T& field, T value, Mut<assets::Shadow>& s) {
    if (field == value) return;
    s.set_changed();
    field = value;
}

}  // namespace

// An actor with neither a look nor a kind keeps its shadow. `ground` stays empty except in the one
// map case below.
ShadowLook shadow_look(const Actor& a, std::uint16_t map, const world::Map* terrain) {
    ShadowLook l;
    if (a.look) l.shown = !(rides(*a.look) && !a.safe);
    else l.shown = !a.kind || !shadowless_monster(*a.kind);
    l.strength = a.look ? 0.5f : 0.3f;
    const std::uint16_t k = a.kind.value_or(0);
    if (map == worlds::MAP_VAZERI && a.kind && (k == 700 || k == 701)) {
        const glm::vec2 c = centre_of(a.tile);
        // The height is taken at the centre of the actor's tile, not at its drawn position. The
        // size comes to 0.6 for kind 700; for 701 the sum gives about 0.42, which the clamp raises
        // to 0.45.
        l.ground = ground(terrain, c.x, c.y);
        l.size = std::clamp(1.0f - (k == 700 ? 180.0f : 260.0f) / 450.0f, 0.45f, 1.0f);
    }
    l.spread = a.kind && (k == 760 || k == 761) ? 0.25f : a.kind && (k == 706 || k == 732) ? 0.35f : 0.55f;
    return l;
}

// `Without<Actor>` keeps the two queries apart, so no shadow is handled by both loops. Heroes get
// only `on` and `strength` set; their other shadow fields are left as they are.
void shadows(std::optional<Res<world::Map>> map, Query<const Actor, Mut<assets::Shadow>> actors,
             Query<const player::Player, Mut<assets::Shadow>, Without<Actor>> heroes) {
    const world::Map* m = map ? &map->get() : nullptr;
    const std::uint16_t number = m ? m->number : 0;
    for (auto [a, shadow] : actors) {
        const ShadowLook l = shadow_look(a, number, m);
        assets::Shadow& s = shadow.bypass_change_detection();
        put(s.on, l.shown, shadow);
        put(s.strength, l.strength, shadow);
        put(s.ground, l.ground, shadow);
        put(s.size, l.size, shadow);
        // The look's `spread` is stored in the shadow's field named `darkness`.
        put(s.darkness, l.spread, shadow);
    }
    for (auto [p, shadow] : heroes) {
        assets::Shadow& s = shadow.bypass_change_detection();
        put(s.on, !(rides(p.look) && !p.safe), shadow);
        put(s.strength, 0.5f, shadow);
    }
}

void turn_heads(Res<engine::time::Time<>> time, Local<HeadTicks> ticks,
                Query<const Actor, const assets::Animated, Mut<HeadTurn>> heads, ResMut<effects::Roll> roll) {
    // Fractions of a tick carry over, so the rate does not depend on the frame rate: a 0.05 s
    // frame gives 1.25 ticks, of which one runs and 0.25 waits.
    ticks->remainder += 25.0f * time->delta_secs();
    const float whole = std::floor(ticks->remainder);
    ticks->remainder -= whole;
    // After a stall at most 5 ticks run and the rest are lost, since all whole ticks were already
    // taken off the remainder: one second gives 25, of which 20 are skipped.
    const int n = int(std::min(whole, 5.0f));
    for (int i = 0; i < n; ++i)
        for (auto [a, anim, head] : heads) {
            if (a.dead) continue;
            HeadTurn& h = *head;
            if (!a.player_shaped) {
                if (anim.action != 0) {
                    h.target = {0, 0};
                } else if (roll->draw() < 0.03125f) {
                    const float r1 = roll->draw(), r2 = roll->draw();
                    h.target = {64.0f * (2 * r1 - 1), 48.0f * r2 - 16.0f};
                }
            }
            if (roll->draw() < 0.03125f) {
                const float r1 = roll->draw(), r2 = roll->draw();
                h.target = {64.0f * (2 * r1 - 1), 32.0f * r2 - 16.0f};
            }
            // Each tick closes a fifth of the gap, so the head eases in without overshooting: from
            // 0 towards 50 it goes to 10, 18, then 24.4.
            h.current += (h.target - h.current) * 0.2f;
        }
}

}  // namespace actors
