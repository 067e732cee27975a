// effects::teleports: a magic circle where the hero enters the world or respawns, a circle or
// a sparkle where the server puts the hero down, a sparkle and a sound where another player
// arrives by teleport; and the end of the fade-outs that teleport skills start.
#include <fmt/format.h>

#include "effects/looks/bursts.hpp"
#include "effects/engine/fx.hpp"
#include "engine/log/log.hpp"
#include "vocab/player/stance.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;

namespace {

using E = net::Event;

constexpr std::string_view MAGIC_SOUND = "Sound/sMagic.wav";
constexpr std::size_t TELEPORT_ACTION = 151;
// PLAIN_SPEED stands in both when there are no hud::Stats and when action_speed has no value for
// the action.
constexpr float TELEPORT_FRAME = 5.0f, PLAIN_SPEED = 7.5000005f;

void circle(Fxs& fxs, glm::vec3 at) { (void)spawn_fx(fxs, kinds::MagicCircle{}, 20, at, {0, -1, 0}); }
void sparkle(Fxs& fxs, glm::vec3 at) { (void)spawn_fx(fxs, kinds::SparkPillar{}, 10, at, {0, -1, 0}); }

std::string tile(int x, int y) { return fmt::format("({}, {})", x, y); }

}  // namespace

// The centre of a tile in world units, at 100 units a tile: x = 10 gives (10 + 0.5) * 100 = 1050.
// The height is read from the terrain at that same point, so the result lies on the ground.
glm::vec3 tile_point(const world::Map& map, std::uint8_t x, std::uint8_t y) {
    const float px = (float(x) + 0.5f) * 100, py = (float(y) + 0.5f) * 100;
    return {px, py, map.terrain.height_at(px, py)};
}

void teleports(Res<Clock> clock, Fxs fxs, MessageReader<online::NetEvent> events, std::optional<Res<hud::Stats>> stats,
               MessageWriter<audio::SfxAt> sounds, TeleHero hero, Vanished vanished) {
    std::optional<Entity> hero_e;
    for (auto [e, t, a] : hero) hero_e = e;
    // Holds the last move of this batch: when several arrive in one run each is logged, but only
    // the last one gets its effect below.
    std::optional<HeroMove> move;
    for (const online::NetEvent& ev : events.read()) {
        if (const auto* w = std::get_if<E::EnteredWorld>(&ev.event)) {
            const glm::vec3 at = tile_point(fxs.map, w->x, w->y);
            circle(fxs, at);
            circle(fxs, at);
            if (hero_e) fxs.commands.entity(*hero_e).insert(ARRIVAL_FADE);
            log::debug("effects: arrival circle at {} ({})", tile(w->x, w->y), "login");
        } else if (const auto* r = std::get_if<E::Respawn>(&ev.event)) {
            circle(fxs, tile_point(fxs.map, r->x, r->y));
            log::info("effects: arrival circle at {} ({})", tile(r->x, r->y), "respawn");
        } else if (const auto* raw = std::get_if<E::Raw>(&ev.event)) {
            if (const auto a = arrived(raw->frame)) {
                const glm::vec3 at = tile_point(fxs.map, a->x, a->y);
                sparkle(fxs, at);
                sounds.write({std::string(MAGIC_SOUND), at});
                log::debug("effects: {} arrives at {}", a->id, tile(a->x, a->y));
            } else if (const auto m = hero_moved(raw->frame)) {
                log::info("effects: moved, flag {} map {} at {}", m->flag, m->map, tile(m->x, m->y));
                move = m;
            }
        }
    }
    // Runs after the events so that a hero move read just now ends the hero's fade-out at once.
    // Others, and a hero without a move, wait until their ticks reach VANISHED_FOR. Removing
    // Vanish keeps the entity out of later passes.
    for (auto [e, v, fade] : vanished) {
        v->ticks += clock->ticks;
        if (!((move && e == hero_e) || v->ticks >= VANISHED_FOR)) continue;
        fade->target = 1.0f;
        fade->rate = 1.25f;
        fxs.commands.entity(e).remove<Vanish>();
    }
    // Placed below the loop above because fade-outs must time out in runs without a move too.
    if (!move) return;
    const glm::vec3 p = tile_point(fxs.map, move->x, move->y);
    // A non-zero flag gives the circle and the arrival fade only; the sound and the teleport
    // action belong to flag 0.
    if (move->flag != 0) {
        circle(fxs, p);
        if (hero_e) fxs.commands.entity(*hero_e).insert(ARRIVAL_FADE);
        log::info("effects: warp circle at {} (flag {})", tile(move->x, move->y), move->flag);
        return;
    }
    sparkle(fxs, p);
    for (auto [e, t, animated] : hero) {
        sounds.write({std::string(MAGIC_SOUND), t.translation});
        if (!animated) continue;
        assets::Animated& a = *animated;
        // Must come before action and frame are overwritten, or the record of the previous pose
        // would hold the new action.
        a.previous = assets::ActionFrame{a.action, a.frame};
        a.action = TELEPORT_ACTION;
        a.looping = false;
        a.speed = stats ? player::action_speed(TELEPORT_ACTION, (*stats)->attack_speed, (*stats)->magic_speed).value_or(PLAIN_SPEED)
                        : PLAIN_SPEED;
        a.frame = TELEPORT_FRAME;
    }
}

}  // namespace effects
