// The fire module's systems as its plug-in registers them, each emitter with its animator.
// Private to the module (plugin.cpp and the tests include it).
#pragma once

#include <map>
#include <optional>
#include <string_view>
#include <tuple>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "fire/fire.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/rotation.hpp"
#include "world/emitters.hpp"
#include "world/objects.hpp"

namespace fire {

using engine::ecs::ChildOf;
using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Local;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::render::GlobalTransform;
using engine::render::MeshMaterial3d;
using engine::render::Transform;
using Clock = engine::time::Time<>;

using Hero = Query<const Transform, With<player::Player>>;
using Camera = Query<const GlobalTransform, With<player::OrbitCam>>;
using Globals = Query<const GlobalTransform>;
using MapRes = std::optional<Res<world::Map>>;

// The hero's place, when he is on the map.
inline std::optional<glm::vec3> hero_at(const Hero& hero) {
    if (const Transform* t = hero.try_single()) return t->translation;
    return std::nullopt;
}

// A sprite under `parent`: the shared quad with `material`, at `t`.
template <class Sprite>
void spawn_sprite(Commands& commands, Entity parent, assets::MeshHandle quad, assets::MaterialHandle material,
                  const Transform& t, Sprite sprite) {
    commands.spawn(engine::render::Mesh3d{quad}, MeshMaterial3d{material}, t, engine::render::Visibility::Inherited,
                   std::move(sprite), ChildOf{parent});
}

// What an emitter keeps between frames.
struct Emitter {
    Ticker tick;
    std::uint32_t rng = 0;
    Holder holder;
};
struct BubbleEmitter {
    Emitter e;
    std::size_t near = 0;  // bubble springs near the hero when last counted
};
// The glints' materials by (texture, colour bytes); a failure keeps the default handle. The
// texture names point into the static world tables.
using GlintKey = std::tuple<std::string_view, std::uint8_t, std::uint8_t, std::uint8_t>;
using GlintCache = std::map<GlintKey, assets::MaterialHandle>;

// [SECTION] Braziers, torches and pyres (open.cpp)

void burn(Commands commands, Res<Clock> time, assets::Loader loader,
          Query<Entity, const Brazier, Opt<const engine::ecs::Children>> braziers, ResMut<Look> look,
          Local<Emitter> state);
void flames(Res<Clock> time, Camera cams, Query<const GlobalTransform, With<Brazier>> braziers,
            Query<Entity, Mut<Flame>, Mut<Transform>, Mut<MeshMaterial3d>, const ChildOf> sprites, Res<Look> look,
            Commands commands);
void kindle(Commands commands, Res<Clock> time, assets::Loader loader, Query<const Transform, const ChildOf, const Torch> torches,
            ResMut<Look> look, Hero hero, Local<Emitter> state);
void embers(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Look> look,
            Query<Entity, Mut<Ember>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands);
void pyre(Commands commands, Res<Clock> time, assets::Loader loader, Query<const Transform, const ChildOf, const Pyre> pyres,
          ResMut<Pyres> kit, Hero hero, Local<Emitter> state);
void flare(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Pyres> kit,
           Query<Entity, Mut<Blaze>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands);

// [SECTION] Smoke, sparks, bubbles, glints and flame spots (quiet.cpp)

void puff(Commands commands, Res<Clock> time, assets::Loader loader, Query<const Transform, const ChildOf, const Puffer> puffers,
          ResMut<Look> look, Hero hero, Local<Emitter> state);
void drift(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Look> look,
           Query<Entity, Mut<Puff>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands);
void sparkle(Commands commands, Res<Clock> time, assets::Loader loader,
             Query<const Transform, const ChildOf, With<Sparkler>> sparklers, ResMut<Sparks> kit, Hero hero,
             Local<Emitter> state);
void sparks(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Sparks> kit,
            Query<Entity, Mut<Spark>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands,
            Local<std::uint32_t> rng);
void bubble(Commands commands, Res<Clock> time, assets::Loader loader,
            Query<const Transform, const ChildOf, With<Bubbler>> bubblers, ResMut<Bubbles> kit, Hero hero,
            Local<BubbleEmitter> state);
void rise(Res<Clock> time, Camera cams, Globals globals, MapRes map, Res<Bubbles> kit,
          Query<Entity, Mut<Bubble>, Mut<Transform>, Mut<MeshMaterial3d>> sprites, Commands commands,
          Local<std::uint32_t> rng);
void glints(Res<Clock> time, MapRes map, Camera cams, Hero hero, Globals globals, assets::Loader loader,
            Query<Mut<Transform>, Mut<MeshMaterial3d>, const Glint> glints, Local<GlintCache> cache);
void flame_spots(Res<Clock> time, Hero hero, Query<const Transform, const FlameSpot> spots,
                 MessageWriter<effects::MapFlame> out, Local<Emitter> state);

// [SECTION] Helpers shared by the animators

// The shared billboard this frame; none unless exactly one orbit camera exists.
std::optional<glm::quat> billboard(const Camera& cams, const MapRes& map, const Globals& globals);
// Swaps a sprite's material to entry `i` of `list` when it exists and differs.
void show_level(Mut<MeshMaterial3d>& mat, const Level& list, std::size_t i);
// The intensity of a glint at `t` milliseconds.
float glint_intensity(const worlds::GlintRow& row, const Glint& g, float t);

}  // namespace fire
