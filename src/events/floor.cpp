// The Zeruz Ozedar floor: events::castle_pieces (which floor models stand after the stages that
// fell), events::sink (the falling ring drops and puffs smoke), events::castle_warning (smoke
// over the ring about to fall) and events::shake (the camera trembles while a stage falls).
// The smoke itself is the effects' (effects::CastleSmoke); the draws come from effects::Roll.
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/log/log.hpp"
#include "events/systems.hpp"

namespace events {

using namespace engine::ecs;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

// Counted on each axis, so castle_warning smokes at most a square of 25 by 25 cells with the
// hero's cell in the middle.
constexpr std::int32_t NEAR_CELLS = 12;

std::string bits3(std::uint8_t v) { return fmt::format("{:03b}", v & 7); }

}  // namespace

// [SECTION] Pure rules

std::optional<bool> piece_visible(std::int32_t type, std::uint8_t fallen) {
    // Bit k of fallen is set once stage k has fallen. With 0 only ring 0 stands, with 0b001 only
    // ring 1, with 0b011 only ring 2, and with 0b111 only the types 18 to 21 remain.
    const bool b0 = fallen & 1, b1 = fallen & 2, b2 = fallen & 4;
    if (const auto ring = ring_of(type)) {
        if (*ring == 0) return !b0;
        if (*ring == 1) return b0 && !b1;
        return b1 && !b2;
    }
    if (type >= 18 && type <= 21) return b2;
    // No value means the type is no floor piece, and castle_pieces then leaves its visibility
    // alone.
    return std::nullopt;
}

// Names the ring whose warning window holds the timer's count, while that ring still stands. A
// count of 43 with nothing fallen gives ring 0; once bit 0 is set the same count gives none, so
// the smoke stops as soon as the stage falls.
std::optional<std::uint8_t> ring_at_risk(const Events& ev, std::uint16_t shown) {
    if (!ev.castle || !worlds::is_event_map(shown)) return std::nullopt;
    const std::uint16_t c = ev.castle->count;
    if (c >= 41 && c <= 46 && !(ev.fallen & 1)) return 0;
    if (c >= 31 && c <= 36 && !(ev.fallen & 2)) return 1;
    if (c >= 21 && c <= 26 && !(ev.fallen & 4)) return 2;
    return std::nullopt;
}

// The drop below the home height, in world units. It stays 0 for the first 0.4 s (25 * 0.4 = 10),
// then grows with the square: at 1 s d is 15 and the drop 45. From 1.6 s on, d is capped at 30 and
// the drop at 180.
float sink_drop(float elapsed) {
    const float d = 25 * elapsed - 10;
    if (d < 0) return 0;
    const float f = std::min(d, 30.0f);
    return 0.2f * f * f;
}

// [SECTION] Systems

void castle_pieces(Res<Events> events, std::optional<Res<world::Map>> map,
                   Query<const world::MapObject, Mut<Visibility>, Without<Sink>> pieces, Local<std::uint8_t> kept) {
    if (!map || !worlds::is_event_map((*map)->number)) return;
    const std::uint8_t fallen = events->fallen;
    std::size_t shown = 0;
    for (auto [object, visibility] : pieces) {
        const std::optional<bool> visible = piece_visible(object.type, fallen);
        // Objects that are no floor pieces are skipped. Sinking pieces never reach this loop, as
        // the query leaves out those with a Sink: a falling ring stays in view until sink is done
        // with it, though its bit in fallen is already set.
        if (!visible) continue;
        visibility.set_if_neq(*visible ? Visibility::Inherited : Visibility::Hidden);
        shown += *visible;
    }
    // Logs only when the stages change. The value is kept plus one, so that 0 is never a stored
    // state: with nothing fallen, 1 is kept.
    if (std::uint8_t(fallen + 1) != *kept) {
        *kept = std::uint8_t(fallen + 1);
        engine::log::info("events: Zeruz Ozedar floor pieces drawn {} (stages down {})", shown, bits3(fallen));
    }
}

// The hero query takes only players and the piece query only entities without Player, so the
// transform read here is never one of those being written.
void sink(Commands commands, std::optional<Res<engine::time::Time<>>> clock, Query<const Transform, With<player::Player>> heroes,
          Query<Entity, const world::MapObject, Mut<Transform>, Mut<Visibility>, Mut<Sink>, Without<player::Player>> pieces,
          ecs::MessageWriter<effects::CastleSmoke> smoke, ResMut<effects::Roll> roll) {
    const float dt = clock ? (*clock)->delta_secs() : 0.0f;
    const Transform* hero = heroes.try_single();
    // Without a single hero the smoke is placed at height 0; the pieces sink all the same.
    const float hero_z = hero ? hero->translation.z : 0.0f;
    for (auto [e, object, transform, visibility, sinking] : pieces) {
        // Kept from before the step, as the puff test below compares both sides of it.
        const float previous = sinking->elapsed;
        sinking->elapsed += dt;
        const float d = 25 * sinking->elapsed - 10;
        if (d >= 0) {
            // Worked out from the home height each time and not from the current one, so the drop
            // does not add up from frame to frame.
            transform->translation.z = object.home.translation.z - sink_drop(sinking->elapsed);
            // Reached 1.6 s after the fall. Without its Sink the piece is castle_pieces' again,
            // which keeps it hidden because the stage's bit is set.
            if (d >= 30) {
                visibility.set_if_neq(Visibility::Hidden);
                commands.entity(e).remove<Sink>();
            }
            continue;
        }
        // One puff on the first step and one whenever the elapsed time enters a new tenth of a
        // second: 0.09 to 0.11 puffs, 0.11 to 0.13 does not. A long frame over several tenths
        // still gives one puff.
        if (previous == 0 || std::floor(previous * 10) != std::floor(sinking->elapsed * 10)) {
            const float u = roll->draw();
            const glm::vec3 at = transform->translation;
            smoke.write({{at.x + 300 * u - 150, at.y, hero_z}, false});
        }
    }
}

void castle_warning(std::optional<Res<effects::Clock>> clock, Res<Events> events, std::optional<Res<world::Map>> map,
                    Query<const Transform, With<player::Player>> heroes, ecs::MessageWriter<effects::CastleSmoke> smoke,
                    ResMut<effects::Roll> roll, Local<std::optional<std::uint8_t>> kept) {
    const std::optional<std::uint8_t> ring = map ? ring_at_risk(*events, (*map)->number) : std::nullopt;
    // Stands before the early return, so a change of ring is logged even with no hero or clock.
    if (ring != *kept) {
        *kept = ring;
        engine::log::info("events: Zeruz Ozedar ring warned: {}", ring ? fmt::format("{}", *ring) : std::string("none"));
    }
    const Transform* hero = heroes.try_single();
    if (!ring || !hero || !clock) return;
    const glm::vec3 h = hero->translation;
    // Floor, not a plain cast, which would put x = -50 into cell 0 instead of -1.
    const auto hx = std::int32_t(std::floor(h.x / 100)), hy = std::int32_t(std::floor(h.y / 100));
    for (std::uint32_t t = 0; t < (*clock)->ticks; ++t)
        for (const CellRect& r : FLOOR_STAGES[*ring])
            for (std::int32_t cy = r.y; cy < r.y + r.h; ++cy)
                for (std::int32_t cx = r.x; cx < r.x + r.w; ++cx) {
                    // Tested before the draws, so cells out of reach use up none of the shared
                    // Roll.
                    if (std::abs(cx - hx) > NEAR_CELLS || std::abs(cy - hy) > NEAR_CELLS) continue;
                    // Lets a cell through when the draw is below 0.125, so one in eight for even
                    // draws.
                    if (8 * roll->draw() >= 1) continue;
                    const float v = roll->draw(), w = roll->draw();
                    // A cell is 100 units wide. For draws between 0 and 1 the smoke lands within
                    // 15 units of the cell's corner: cell 24 with v = 0.5 gives x = 2400.
                    smoke.write({{100.0f * float(cx) + 30 * v - 15, 100.0f * float(cy) + 30 * w - 15, h.z}, true});
                }
}

void shake(std::optional<Res<Events>> events, std::optional<Res<engine::time::Time<>>> clock,
           Query<Mut<Transform>, With<player::OrbitCam>> cameras, std::optional<ResMut<effects::Roll>> roll) {
    // floor_falls sets fall_until 0.4 s ahead, which is also how long sink_drop holds the pieces
    // still: the trembling covers the wait before the ring drops.
    if (!events || !clock || !roll || (*clock)->elapsed_secs() >= (*events)->fall_until) return;
    auto camera = cameras.try_single();
    if (!camera) return;
    // Each draw between 0 and 1 becomes an offset from -8 to 8 on one axis, 0.5 giving none.
    const float u = (*roll)->draw(), v = (*roll)->draw(), w = (*roll)->draw();
    (*camera)->translation += glm::vec3((2 * u - 1) * 8, (2 * v - 1) * 8, (2 * w - 1) * 8);
}

}  // namespace events
