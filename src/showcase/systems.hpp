// The title showcase's systems and the pure steps they feed: the resource at start, the
// updater watch, skipping, re-reading "loader.txt" and the hand-over (scene.cpp); the figure's
// change, turn and casting (figure.cpp); the camera and the vignette (frame.cpp).
#pragma once

#include <cstdint>
#include <optional>

#include <glm/vec2.hpp>

#include "actors/main_hand.hpp"
#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "vocab/showcase/showcase.hpp"
#include "vocab/world/map.hpp"

namespace update { struct Updater; }

namespace showcase {

using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Mut;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::Without;
using engine::render::Transform;
using Clock = engine::time::Time<>;

// [SECTION] Start and lifecycle (scene.cpp)

// The seed of the random choices: the low 32 bits of the wall clock's nanoseconds since the
// epoch; 0 before the epoch.
std::uint32_t seed_now();
// The resource at start for `seed`, the boot decision, the settings, VORN_PHONE and whether
// the showcase is forced or the updater busy.
Showcase made(std::uint32_t seed, bool boot, Scene scene, bool phone, bool forced, bool busy);
// The updater downloads, or a check runs that began less than 5 s ago.
bool busy(const update::Updater* u);

// First, always: refreshes `busy` from the updater.
void watch(ResMut<Showcase> show, std::optional<Res<update::Updater>> updater);
// Enter, Space or Escape ends a boot showcase at once (the updater holds still apply).
void skip(ResMut<Showcase> show, Res<engine::input::ButtonInput<engine::input::KeyCode>> keys);
// Once a second: "loader.txt" again; a change is logged and taken.
void reread(ResMut<Showcase> show, Res<Clock> time);
// Sets a camera's clear colour, marking it changed only when it differs.
void set_clear(Mut<engine::render::Camera>& cam, engine::render::ClearColorConfig to);
// The hand-over to the login screen, once.
using OrbitCams = Query<Mut<engine::render::Camera>, With<player::OrbitCam>>;
void finish(Commands commands, ResMut<Showcase> show, OrbitCams cams);

// [SECTION] The figure (figure.cpp)

using FigureOf = Query<Entity, Mut<assets::Animated>, Mut<actors::WeaponHide>, const Transform, engine::ecs::With<Figure>>;
using FigureTurn = Query<Mut<Transform>, engine::ecs::With<Figure>>;
using PrimaryWindow = Query<const engine::window::Window, With<engine::window::PrimaryWindow>>;

void swap(Commands commands, assets::Loader loader, ResMut<Showcase> show, Res<Clock> time, Res<world::Map> map);
void turn(ResMut<Showcase> show, Res<Clock> time, Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons,
          PrimaryWindow windows, FigureTurn figures);
void cast(ResMut<Showcase> show, Res<Clock> time, std::optional<Res<effects::Clock>> ticks, FigureOf figures,
          actors::MeshVisibility meshes, engine::ecs::MessageWriter<audio::SfxAt> sounds, effects::Fxs fxs,
          ResMut<effects::Roll> roll);

// [SECTION] Camera and vignette (frame.cpp)

// The scene's colour: sRGB (11, 12, 14).
engine::render::Color scene_colour();

// Where the camera stands for a figure at `figure` (map frame) under `scene`.
Transform aim_at(glm::vec3 figure, const Scene& scene);

// Component of the vignette node: the gradient it draws, in logical pixels of the window.
struct Gradient {
    glm::vec2 centre{0};  // from the window's top left
    glm::vec2 radii{0};   // the ellipse's half-axes
    float clear = 0;      // fraction of the radius that stays fully clear
    bool operator==(const Gradient&) const = default;
};
// The vignette for the figure's screen point `at` in a window `height` logical pixels high.
Gradient gradient_for(glm::vec2 at, float height, const Scene& scene);
// The vignette's opacity at `p`: 0 inside the clear part, rising to 1 at the ellipse's edge.
float veil_alpha(const Gradient& g, glm::vec2 p);

// VORN_SHOWCASE_BARE is present: no vignette.
bool env_bare();
// Spawns the vignette node (a full-window UI node above the game, never picked); its
// gradient comes with the first showcase::veil that can place it.
Entity spawn_veil(Commands& commands);

using Cam = Query<Mut<Transform>, Mut<engine::render::Camera>,
                  With<player::OrbitCam>>;
using FigureAt = Query<const Transform, const engine::render::GlobalTransform, With<Figure>>;
using Veils = Query<Entity, engine::ecs::Opt<const engine::ui::MaterialNode>, engine::ecs::Opt<const Gradient>, With<Veil>>;

void aim(Res<Showcase> show, Cam cams, Query<const Transform, With<Figure>, Without<player::OrbitCam>> figures);
using CamView = Query<const engine::render::GlobalTransform, const engine::render::Camera, With<player::OrbitCam>>;
void veil(Commands commands, Res<Showcase> show, CamView cams, FigureAt figures, PrimaryWindow windows, Veils veils,
          ResMut<engine::asset::Assets<engine::ui::UiMaterial>> materials);

}  // namespace showcase
