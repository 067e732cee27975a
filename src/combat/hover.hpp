// The actor under the pointer (combat::Hovered): the camera ray through the pointer against
// each hoverable actor's pick box, nearest first. Nothing is hovered while the pointer is over
// a game window or a drop.
#pragma once

#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <vector>
#include <span>
#include <unordered_set>

#include "combat/hovered.hpp"
#include "drops/drops.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/window/window.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"

namespace combat {

struct PickRay {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, -1.0f};
};

// One actor as the pick sees it.
struct PickActor {
    engine::ecs::Entity entity;
    const actors::Actor* actor = nullptr;
    glm::vec3 at{0.0f};  // its place in the map's frame
    bool hidden = false;
};

// Traps are never picked: 100 to 110, 204, and 216 while the siege crown is closed.
bool trap(std::uint16_t kind, bool crown_open);
// Dead, hidden and trap actors are never hovered.
bool hoverable(const PickActor& a, bool crown_open);
// Developer mode (VORN_HOVER): the hoverable actor whose raised point shows nearest the screen
// centre, closer than 400 pixels; `shown` is that point on screen (none: behind the camera).
struct CentrePick {
    engine::ecs::Entity entity;
    std::uint16_t id = 0;
    std::optional<glm::vec2> shown;
};
std::optional<engine::ecs::Entity> pick_centre(glm::vec2 centre, std::span<const CentrePick> picks);
// The screen centre the developer mode aims from: in the upright layout the game strip's.
glm::vec2 screen_centre(float width, float height, bool upright, bool upright_tablet);

// How far (world units, each side and above) the pointer may miss every pick box and still take
// the nearest figure it comes that close to.
inline constexpr float PICK_SLACK = 40.0f;
// How far (world units, along x and y) a figure's own body reaches from its feet, inside its box;
// and how high the hero's figure stands.
inline constexpr float PICK_BODY = 30.0f;
inline constexpr float PICK_HERO_HEIGHT = 180.0f;
// The hoverable actor under the ray, nearest to the ray's start (lower id on a tie), among
// those whose body the ray passes (PICK_BODY either way of the feet, up to the box's top);
// when it passes none, among those whose pick box it meets; when it meets none, the same
// with every box grown by PICK_SLACK. None when the hero, standing at `hero`, is nearer on
// the ray with his own body: the pointer is on him. A figure whose feet are by his (within
// PICK_BODY every way) is not behind him, and is picked.
std::optional<engine::ecs::Entity> pick(const PickRay& ray, std::span<const PickActor> actors, bool crown_open,
                                        std::optional<glm::vec3> hero = std::nullopt);

struct HoverState {
    std::unordered_set<std::uint16_t> traps_logged;
    std::optional<bool> centre;  // VORN_HOVER, read once
    std::vector<PickActor> picks;  // this frame's, in the room of the last
};

struct HoverInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    using Cams = engine::ecs::Query<const engine::render::Transform, const engine::render::Projection,
                                    engine::ecs::With<player::OrbitCam>>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<drops::HoveredDrop>> drop;
    Cams cams;
    engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> hero;
    static HoverInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui,
                                   std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                                   std::optional<engine::ecs::Res<hud::Display>> display,
                                   std::optional<engine::ecs::Res<drops::HoveredDrop>> drop, Cams cams,
                                   engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>> hero) {
        return {window, over_ui, siege, display, drop, cams, hero};
    }
};
using HoverActors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                       engine::ecs::Opt<const engine::render::Visibility>>;

// PreUpdate, after the windows' pointer test and the drop under the pointer: writes Hovered,
// none while a drop is under the pointer (its name lies over the figures, and a click picks
// it up).
void hover(HoverInputs in, HoverActors actors, engine::ecs::ResMut<Hovered> hovered, engine::ecs::Local<HoverState> state);

}  // namespace combat
