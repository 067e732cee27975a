// The ambience's systems, as the plug-in registers them: spawning and clearing a map's
// scenery, the flocks and leaves, the rain and its splashes, the sandstorm, the mist and the
// thunder flashes. Private to the module (plugin.cpp and the tests include it).
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "ambience/ambience.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/ambience/curtain.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "world/light.hpp"

namespace ambience {

using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::ecs::Or;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::Without;
using engine::render::GlobalTransform;
using engine::render::Transform;
using engine::render::Visibility;
using Clock = engine::time::Time<>;

// Everything a map's ambience spawned, which a switch or a clear despawns.
using Scenery = Query<Entity, Or<With<Bird>, With<Leaf>, With<Sand>, With<Drop>, With<Splash>, With<Bahamut>>>;
using Hero = Query<const Transform, With<player::Player>>;
using MeshesOf = Query<const engine::render::Mesh3d>;

// Removes the posed meshes of a figure about to be despawned (they are its own, one per part),
// so creatures that come and go leave nothing behind in the mesh store.
void free_figure(assets::Meshes& store, const assets::Animated& figure, const MeshesOf& meshes);
// The figures and the meshes they are posed with, which despawning a creature frees.
struct FigureMeshes {
    Query<const assets::Animated> figures;
    MeshesOf meshes;
    static FigureMeshes from_params(Query<const assets::Animated> figures, MeshesOf meshes) { return {figures, meshes}; }
};

// [SECTION] Spawning (spawn.cpp)

// The meshes and materials spawning made, by what they show, so a map visited again reuses
// them instead of adding new ones to the stores.
struct SpawnKit {
    std::map<std::string, assets::MaterialHandle, std::less<>> materials;
    std::map<std::string, assets::MeshHandle, std::less<>> meshes;
};

void spawn(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map,
           MessageReader<world::MapSwitched> switched, ResMut<Spawned> spawned, Scenery scenery,
           Query<Entity, With<player::OrbitCam>> cams, Hero hero, Local<SpawnKit> kit, FigureMeshes posed);
void clear(Commands commands, ResMut<Spawned> spawned, Scenery scenery, std::optional<ResMut<assets::Meshes>> store,
           FigureMeshes posed);

// [SECTION] Flocks and leaves (flocks.cpp)

// Where a flying bird of the flock is, for its neighbours' steering.
struct BirdSeen {
    glm::vec2 at;
    float z;
    glm::vec2 ahead;
};
// Where a flying bird starts afresh near the hero: x takes the first of two draws, y the second.
glm::vec2 respawn_spot(glm::vec2 hero, std::uint32_t& rng);
void birds(Commands commands, Res<Clock> time, std::optional<Res<world::Map>> map, Hero hero,
           Query<Entity, Mut<Bird>, Mut<Transform>> members, MessageWriter<audio::SfxAt> sounds,
           Local<std::uint32_t> rng, Local<std::vector<BirdSeen>> seen);
void leaves(Res<Clock> time, std::optional<Res<world::Map>> map, Hero hero,
            Query<const GlobalTransform, With<player::OrbitCam>> cams, Query<const GlobalTransform> globals,
            Query<Mut<Leaf>, Mut<Transform>> leaves, Local<std::uint32_t> rng);

// [SECTION] Rain (rain.cpp)

// The splash materials with their texture widths, and the splash mesh; built on first use.
struct SplashKit {
    std::vector<std::pair<assets::MaterialHandle, float>> materials;
    std::optional<assets::MeshHandle> mesh;
    bool built = false;
    std::array<std::vector<Splash*>, 2> idle;  // this frame's ended splashes, by material
};

// The falling drops and the splashes they lay.
struct Showers {
    Query<Entity, Mut<Drop>, Mut<Transform>, Mut<Visibility>> drops;
    Query<Mut<Splash>> splashes;
    static Showers from_params(decltype(drops) drops, decltype(splashes) splashes) { return {drops, splashes}; }
};
void rain(Commands commands, Res<Clock> time, std::optional<Res<world::Map>> map, assets::Loader loader, Hero hero,
          Showers showers, std::optional<Res<menu::Menu>> menu, Local<SplashKit> kit, Local<std::uint32_t> rng,
          ResMut<CryWeather> weather);
// Splashes grow and flatten for twenty ticks, then hide until the rain lays them again.
void splash(Res<Clock> time, Query<Mut<Splash>, Mut<Transform>, Opt<Mut<Visibility>>> splashes);
// VORN_WEATHER as a forced Voveved weather: a decimal number below 3, else none.
std::optional<std::uint8_t> forced_weather(const char* value);

// [SECTION] Sandstorm, mist and flashes (weather.cpp)

struct SandLocals {
    float told = 0;                  // app seconds of the last log
    std::optional<glm::vec3> last;   // the hero's position last frame
    float carried = 0;               // views the hero's steps carried the sand
};
struct MistLocals {
    float ticks = 0;
    std::optional<glm::vec3> last;
    std::uint32_t rng = 0;
    std::uint32_t puffs = 0;
};
struct Flash {
    glm::vec3 at{0.0f};
    glm::vec3 colour{0.0f};
    float reach = 0;
    float end = 0;  // app milliseconds
};
struct FlashLocals {
    float ticks = 0;
    std::uint32_t rng = 0;
    std::optional<Flash> flash;
    float thunder = 0;  // app milliseconds of the last thunder sound
};

// The grains factor of the finer sand layer for a window of logical size (w, h).
float grains(float w, float h, const hud::Display* display);

// The camera the sand is laid before and the window whose size sets its grains.
struct SandView {
    Query<const engine::render::Projection, const GlobalTransform, With<player::OrbitCam>> cams;
    Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows;
    std::optional<Res<hud::Display>> display;
    static SandView from_params(decltype(cams) cams, decltype(windows) windows, decltype(display) display) {
        return {cams, windows, display};
    }
};
void sandstorm(Res<Clock> time, std::optional<Res<menu::Menu>> menu, std::optional<Res<world::Map>> map,
               SandView eye, Hero hero, Query<const GlobalTransform> globals,
               Query<Mut<Sand>, Mut<Transform>, const engine::render::MeshMaterial3d> layers,
               ResMut<assets::Materials> materials, Local<SandLocals> locals);
void mist(Res<Clock> time, std::optional<Res<world::Map>> map, Res<CryWeather> weather, Hero hero,
          MessageWriter<effects::Mist> puffs, Local<MistLocals> locals);
void flashes(Res<Clock> time, std::optional<Res<world::Map>> map, std::optional<Res<menu::Menu>> menu, Hero hero,
             ResMut<world::TerrainLights> lights, MessageWriter<audio::SfxAt> sounds, Local<FlashLocals> locals);

// [SECTION] Aurora (aurora.cpp)

using CustomMaterials = engine::asset::Assets<engine::render::CustomMaterial>;
using AuroraHandle = engine::asset::Handle<engine::render::CustomMaterial>;

void aurora_layers(Commands commands, std::optional<Res<world::Map>> map,
                   Query<const engine::ecs::ChildOf, engine::ecs::Added<Curtain>> fresh, Query<const Transform> transforms,
                   std::optional<ResMut<CustomMaterials>> materials, std::optional<ResMut<assets::Meshes>> meshes,
                   Local<std::optional<AuroraHandle>> shared);
void aurora(Res<Clock> time, std::optional<Res<menu::Menu>> menu, Hero hero,
            Query<const Transform, With<player::OrbitCam>> cams,
            Query<Mut<Visibility>, With<Curtain>, Without<AuroraLayer>> vanilla,
            Query<Mut<Visibility>, const engine::render::CustomMaterial3d, const AuroraLayer> layers,
            std::optional<ResMut<CustomMaterials>> materials, ResMut<world::TerrainLights> lights,
            Local<std::optional<bool>> told);

}  // namespace ambience
