// The systems of the login and select scenes, for the plug-in and for tests that run them
// directly. Heavier than scene.hpp: it brings the engine's queries and the loader.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include <glm/vec2.hpp>

#include "engine/ecs/entity.hpp"
#include "login/login.hpp"
#include "login/scene.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "select_forest/select_forest.hpp"
#include "vocab/world/map.hpp"

namespace login {

// [SECTION] Login scene

// VORN_LOGIN_CAM, read on the camera's first run.
struct LoginCamSwitch {
    bool read = false;
    std::optional<std::string> text;
};

using OrbitCams = engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>, engine::ecs::Mut<engine::render::Projection>,
                                     engine::ecs::Mut<engine::render::Transform>, engine::ecs::With<player::OrbitCam>>;
using HeroShown = engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<player::Player>>;

// Update in Login: builds the ship scene when none exists (and the orbit camera does).
void ship_scene(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<world::Map> map,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<ShipScene>> scene,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::OrbitCam>> cameras);
// Update in Login and Select: the orbit camera's place, far plane and clear colour; the hero hidden.
void orbit(engine::ecs::Res<engine::app::State<Screen>> state, OrbitCams cameras, HeroShown hero,
           engine::ecs::Local<LoginCamSwitch> cam);
// On leaving Login: the ship scene goes.
void leave_login(engine::ecs::Commands commands, engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<ShipScene>> scene);

// [SECTION] Select stage

// On entering Select: the stage and its clearing.
void enter_select(engine::ecs::Commands commands, engine::ecs::Res<world::Map> map, assets::Loader loader);
// On leaving Select: stage, figures and plates go.
void leave_select(engine::ecs::Commands commands,
                  engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<Stage>, engine::ecs::With<Plate>,
                                                                          engine::ecs::With<SelectChar>>> scene);

// [SECTION] Select figures

using OldFigures = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<SelectChar>, engine::ecs::With<Plate>>>;
using Figures = engine::ecs::Query<const SelectChar, engine::ecs::Mut<assets::GroundLight>, const assets::Animated>;
using PlateShows = engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<Plate>>;
using Time = engine::time::Time<>;

// Update in Select: figures and plates follow the character list; plates, forest and lights
// follow the panels and the pick.
// What stands on the stage: every figure and plate (to clear), the figures' lights, the plates.
struct OnStage {
    OldFigures old;
    Figures figures;
    PlateShows plates;
    static OnStage from_params(OldFigures old, Figures figures, PlateShows plates) { return {old, figures, plates}; }
};
void select_scene(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::Res<world::Map> map,
                  engine::ecs::Res<Front> front, engine::ecs::Local<std::optional<std::vector<std::string>>> names,
                  OnStage stage, std::optional<engine::ecs::Res<menu::Menu>> options, engine::ecs::Res<Time> time,
                  std::optional<engine::ecs::ResMut<select_forest::Dim>> dim);

// What the glow remembers: whether it shows, and whether its missing picture was reported.
struct AuroraState {
    bool shown = false;
    bool told = false;
};
using Auroras = engine::ecs::Query<const Aurora, engine::ecs::Mut<engine::render::Transform>,
                                   engine::ecs::Mut<engine::render::Visibility>>;
// Update in Select: the two glow quads under the picked character.
void aurora(engine::ecs::Commands commands, assets::Loader loader,
            engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Stage>> stages, engine::ecs::Res<Front> front,
            std::optional<engine::ecs::Res<menu::Menu>> options, engine::ecs::Res<Time> time, Auroras auroras,
            engine::ecs::Local<AuroraState> state);

// Startup: the face camera, inactive.
void face_camera(engine::ecs::Commands commands);

using FaceCams = engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>, engine::ecs::With<FaceCam>>;
using Faces = engine::ecs::Query<engine::ecs::Entity, const Face, engine::ecs::Mut<assets::Animated>>;
using PrimaryWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// Update outside Login: the face of the class being created, seen by the face camera.
void face_preview(engine::ecs::Commands commands, engine::ecs::Res<Front> front, PrimaryWindow window,
                  assets::Loader loader, FaceCams cameras, Faces faces);

// Where a plate floats: over `follow`, `height` world units up, offset and sized in plate
// units. The select screen places its plates itself (login::place_plates), with the scene's
// camera, rather than as HUD world texts.
struct PlateAt {
    engine::ecs::Entity follow;
    float height = 0;
    glm::vec2 offset{0, 0};
    float size = 0;
};

using PlateNodes = engine::ecs::Query<const PlateAt, engine::ecs::Mut<engine::ui::Node>,
                                      engine::ecs::Mut<engine::ui::TextFont>, engine::ecs::Opt<const engine::ui::ComputedNode>,
                                      engine::ecs::With<Plate>>;
using SceneCams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                     engine::ecs::With<player::OrbitCam>>;
// Update in Select: the plates float over their figures.
void place_plates(SceneCams cameras, engine::ecs::Query<const engine::render::GlobalTransform> anchors, PlateNodes plates);

}  // namespace login
