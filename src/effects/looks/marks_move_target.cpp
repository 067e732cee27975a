// effects::move_target: the click-to-move ground marker. When the hero's walk goal moves to a
// new walkable tile, the old marker is swept away and a new one built: the marker model with
// its ground light, the three effects that drive it (model driver, pulsing pin, impact ring)
// and four wandering yellow streaks. The effect engine animates and ends every piece itself.
#include <cmath>

#include "effects/engine/fx.hpp"
#include "effects/looks/marks.hpp"
#include "vocab/player/path.hpp"

namespace effects {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr std::string_view MARKER_MODEL = "Effect/MoveTargetPosEffect.bmd";
constexpr std::string_view FLARE = "Effect/flare01.OZJ";

Entity spawn_part(Fxs& fxs, FxKind kind, std::int32_t life, glm::vec3 at, std::optional<Entity> model = std::nullopt) {
    const Entity e = spawn_fx(fxs, std::move(kind), life, at, {0, -1, 0}, std::nullopt, model);
    return e;
}

void streaks(Scene& scene, Roll& roll, glm::vec3 g) {
    for (int k = 0; k < 4; ++k) {
        const float r = roll.draw();
        jk::Wisp w;
        w.base = {g.x, g.y, g.z + 10};
        w.reach = 20;
        w.bob = 40;
        w.lift = 100;
        w.seed = std::int32_t(std::trunc(1000 * r));
        J j = make_joint(w, FLARE, {g.x, g.y, g.z + 110}, {0, 0, 1}, 30, 5, 30);
        j.head_texture = FLARE;
        j.colour = {1, 1, 0};
        j.marker = true;
        (void)scene.add_joint(j);
    }
}

}  // namespace

bool marker_tile(const vorn::Terrain& terrain, player::Tile tile) { return player::walkable(terrain.attr, tile.x, tile.y); }

void move_target(Fxs fxs, std::optional<Res<player::MoveMarker>> marker, Hero hero, MarkerParts parts, ResMut<Roll> roll,
                 Local<std::optional<player::Tile>> last) {
    if (!marker || !marker->get().shown) {
        *last = std::nullopt;
        return;
    }
    const player::Tile tile = marker->get().tile;
    if (*last == tile) return;
    *last = tile;
    if (!marker_tile(fxs.map.terrain, tile)) return;
    for (Entity e : parts) fxs.commands.queue([e](World& w) {
        if (w.alive(e)) w.despawn(e);
    });
    const glm::vec3 g = player::tile_centre(tile.x, tile.y, 0.0f);
    const float h = fxs.map.terrain.height_at(g.x, g.y);
    const glm::vec3 at{g.x, g.y, h};
    Transform t = Transform::from_translation(at);
    t.rotation = hero->rotation;
    t.scale = glm::vec3(0.6f);
    const std::optional<Entity> model = fxs.model_playing(MARKER_MODEL, t, 0, glm::vec3(0.0f), false, 1.0f, 0.5f);
    std::erase_if(fxs.scene.joints, [](const Joint& j) { return j.marker; });
    const Entity driver = spawn_part(fxs, kinds::MoveMarker{}, 30, at, model);
    const Entity pin = spawn_part(fxs, kinds::BobbingPin{}, 30, at);
    const Entity ring = spawn_part(fxs, kinds::ImpactRings{}, 24, at);
    if (model) fxs.commands.entity(*model).insert(assets::GroundLight{MARKER_LIGHT});
    streaks(fxs.scene, *roll, at);
    for (Entity e : {driver, pin, ring}) fxs.commands.entity(e).insert(MarkerPart{});
    if (model) fxs.commands.entity(*model).insert(MarkerPart{});
}

}  // namespace effects
