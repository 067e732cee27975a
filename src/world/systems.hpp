// Every system of the world plug-in with its parameters, for the plug-in and for tests that
// run them directly, and the pure parts of map switching and fog. Heavier than world.hpp: it
// brings the engine's render, UI, input and time types and the bridge's message.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "assets/loader.hpp"
#include "vocab/chat/chat.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/showcase/showcase.hpp"
#include "world/grass.hpp"
#include "world/anim.hpp"
#include "vocab/world/map.hpp"
#include "world/objects.hpp"
#include "world/screens.hpp"
#include "vocab/world/bridge.hpp"
#include "vocab/world/world.hpp"
#include "telemetry/telemetry.hpp"
#include "vocab/hud/display.hpp"

namespace world {

struct NormalSum;

using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Has;
using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::Without;
using Time = engine::time::Time<>;
using Screen = engine::app::State<login::Screen>;

// [SECTION] Map loading (Startup)

// Loads map 0 into world::Map under a new root; stops the client when the data folder, the
// record of map 0 or its terrain is missing.
void setup_world(Commands commands, assets::Loader loader, ResMut<NormalSum> normals);

// [SECTION] Map switching (PreUpdate)

// What one frame's orders add up to.
struct Orders {
    std::optional<Carried> server;     // the last map-carrying server event
    bool entered = false;              // an EnteredWorld was among them
    std::optional<std::uint16_t> show; // the last ShowMap
    void note(const net::Event& event);
    // The map to be on and whether to fade: the server's word over a ShowMap.
    struct Target {
        std::uint16_t map = 0;
        bool fade = true;
    };
    std::optional<Target> target() const;
};

// Whether this client can draw map `m` given its record and the switched-on content: map 64
// needs "all" or "duel_arena".
bool drawable(std::uint16_t m, bool has_record, std::span<const std::string> content);

// Despawns the map's entities and frees the meshes and materials of its ground.
void drop_map(Commands& commands, assets::Loader& loader, const Query<Entity, With<MapPart>>& parts,
              const Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>>& ground);

// The map's entities and its ground, which a switch drops.
struct MapParts {
    Query<Entity, With<MapPart>> parts;
    Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground;
    static MapParts from_params(Query<Entity, With<MapPart>> parts,
                                Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground) {
        return {parts, ground};
    }
};
// Where a switch that cannot be made is told: the chat once per map, or the stop screen.
struct Refusals {
    ResMut<Undrawn> undrawn;
    ResMut<chat::ChatLog> chat;
    std::optional<Res<online::Server>> server;
    static Refusals from_params(ResMut<Undrawn> undrawn, ResMut<chat::ChatLog> chat,
                                std::optional<Res<online::Server>> server) {
        return {undrawn, chat, server};
    }
};
// How a loaded map is lit: the war's light map, and the normals' light summed for the log.
struct Lighting {
    Res<WarLight> war;
    ResMut<NormalSum> normals;
    static Lighting from_params(Res<WarLight> war, ResMut<NormalSum> normals) { return {war, normals}; }
};
void switch_map(Commands commands, MessageReader<online::NetEvent> events, MessageReader<ShowMap> shows,
                assets::Loader loader, ResMut<Map> map, MapParts drop, MessageWriter<MapSwitched> switched, Refusals told,
                Lighting lighting, Local<bool> stopped);
void war_news(MessageReader<online::NetEvent> events, ResMut<WarLight> war);
void relight_war(Commands commands, assets::Loader loader, Res<Map> map, Res<WarLight> war,
                 ResMut<NormalSum> normals, Query<Entity, With<MapPart>> parts,
                 Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground,
                 MessageReader<MapSwitched> switched);
// OnExit(Playing): the wars are forgotten with the game.
void reset_war_light(ResMut<WarLight> war);

// [SECTION] Screens (Update; hush in PreUpdate)

void arrive(Commands commands, Res<Time> time,
            Query<Entity, Mut<Arrival>, Mut<engine::ui::BackgroundColor>> nodes);
void fetch_screen(Commands commands, assets::Loader loader, Res<Fetching> fetching,
                  Query<Entity, With<FetchBar>> bars, Query<Mut<engine::ui::Node>, With<FetchFill>> fills,
                  Query<Mut<engine::ui::Text>, With<FetchBar>> captions);
void loading_screen(Commands commands, Res<Time> time, Res<Fetching> fetching, std::optional<Res<Screen>> screen,
                    Query<Entity, Mut<Loading>, Mut<engine::ui::BackgroundColor>, Opt<Mut<engine::ui::FocusPolicy>>> roots,
                    Query<const engine::ecs::Children> children,
                    Query<Mut<engine::ui::ImageNode>, Opt<const Dim>> images,
                    std::optional<ResMut<telemetry::Session>> session);
void fit_pictures(Query<const engine::window::Window, With<engine::window::PrimaryWindow>> windows,
                  Query<Mut<engine::ui::Node>, const Fit> layers,
                  Query<Mut<engine::ui::TextFont>, With<PictureLine>> captions,
                  std::optional<Res<hud::Display>> display);
void hush(Query<Entity, With<Loading>> screens,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::Key>>> logical,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::MouseButton>>> buttons);
// Counts the stop screen down on the real clock (the player reads it) and ends the client.
void halt(Commands commands, Res<engine::time::Time<engine::time::Real>> time, Query<Mut<Stopping>> stops);

// [SECTION] Ground (Update)

void redraw_ground(Commands commands, assets::Loader loader, ResMut<Map> map,
                   Query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d, With<Ground>> ground,
                   Query<Entity, With<Ground>> grounds);
struct LitPass;
void hide_ground(Res<GroundHidden> hidden,
                 Query<Mut<engine::render::Visibility>, engine::ecs::Or<With<Ground>, With<LitPass>>> ground,
                 Query<Mut<engine::render::Visibility>, With<Sway>, Without<Ground>, Without<LitPass>> grass,
                 Local<bool> told);
void bare_ground(Commands commands, std::optional<Res<showcase::Showcase>> showcase,
                 Query<Entity, With<MapPart>, Without<Ground>, Without<LitPass>, Without<Sway>> parts, Local<bool> bare);

// [SECTION] Animated objects and moving looks (Update)

// Plays a set's whole 0.04 s ticks of `delta`, loops its action (the sled dog may change it);
// true when at least one tick passed.
bool advance(SharedAnim& set, float delta);
// Poses the set's model at its action and frame and rewrites its live meshes in place.
void pose_set(SharedAnim& set, assets::Meshes& meshes);
void play_objects(Res<Time> time, ResMut<assets::Meshes> meshes, Query<Mut<SharedAnim>> sets,
                  Query<const engine::render::Transform, With<player::Player>> hero);
void wake_objects(Query<const engine::render::Transform, With<player::Player>> hero,
                  Query<Mut<engine::render::Mesh3d>, const Wake> parts, Query<Entity, engine::ecs::Added<Wake>> fresh,
                  Local<std::optional<glm::vec2>> last);
// A look's light level at `t` ms with flicker key `key`, and its texture transform.
float look_level(const LookMat& look, float t, std::uint32_t key);
glm::mat3 look_uv(const LookMat& look, float t);
void animate_looks(Res<Time> time, Res<Looks> looks, std::optional<Res<menu::Menu>> menu,
                   ResMut<assets::Materials> materials, Local<std::optional<bool>> told);

// [SECTION] Fog (PostUpdate)

struct FogWant {
    engine::render::Color colour;
    float start = 0, end = 0;
};
// The fog the camera should have: the castle's black fog in its zone on map 30 (whatever
// VORN_NOFOG says), else the record's fog pushed out by the camera's distance from the hero.
std::optional<FogWant> wanted_fog(bool playing, const Map* map, std::optional<glm::vec3> hero, glm::vec3 camera,
                                  bool nofog);
// VORN_NOFOG, read once.
bool nofog();
void map_fog(Commands commands, std::optional<Res<Map>> map, std::optional<Res<Screen>> screen,
             Query<const engine::render::Transform, With<player::Player>> hero,
             Query<Entity, const engine::render::Transform, Opt<const engine::render::DistanceFog>,
                   With<player::OrbitCam>> cams);

}  // namespace world
