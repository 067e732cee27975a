// The viewers: VORN_VIEW shows one model file alone, posed and framed, far below the world on
// a render layer of its own; dev::view_alone keeps the game's own view out of the picture of
// the figure and item viewers. Value parsing is pure, so it can be tested alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "assets/loader.hpp"
#include "effects/looks/still_wing.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/world/map.hpp"

namespace dev {

// Component without fields on every camera a figure or item viewer spawns; dev::view_alone
// leaves those cameras alone.
struct ViewCam {};

// Where the model viewer puts its model (map units below the world) and its render layer.
inline constexpr float VIEW_DEPTH = -60000.0f;
inline constexpr std::uint32_t VIEW_LAYER = 7;

// A finite 32-bit number written in decimal; none for anything else (also one beyond the
// float range).
std::optional<float> finite_float(std::string_view text);

// The numbers of a VORN_VIEW_* list: split at commas and colons, pieces trimmed, empty ones
// dropped; a piece that is no finite 32-bit number is left out and named in one log line of
// `name`.
std::vector<float> view_numbers(std::string_view text, std::string_view name);

struct ViewPose {
    std::size_t action = 0;
    float frame = 0;
    friend bool operator==(const ViewPose&, const ViewPose&) = default;
};
// VORN_VIEW_POSE: action (truncated) and frame; action 0 and frame 0 when missing. A negative
// or overlarge action or a negative frame is logged and falls back to 0.
ViewPose view_pose(std::string_view text);

// VORN_VIEW_FROM: the direction from the model to the camera, unit length; (1, -1, 0.7) unless
// there are exactly three numbers that are not all zero (anything else is logged).
glm::vec3 view_from(std::string_view text);

// The camera of the model viewer for the model's box (map frame, before the drop below the
// world): eye, target and far plane.
struct ViewShot {
    glm::vec3 eye{0}, target{0};
    float far = 20;
};
ViewShot view_shot(glm::vec3 lo, glm::vec3 hi, glm::vec3 direction);

// Startup: VORN_VIEW's model with its camera (order 20, clearing the whole picture).
void view(engine::ecs::Commands commands, assets::Loader loader);

// [SECTION] Figure viewer

// One entry of VORN_VIEW_MONSTER: its number text and where it stands (map units).
struct FigureEntry {
    std::string number;
    glm::vec2 at{0};
    friend bool operator==(const FigureEntry&, const FigureEntry&) = default;
};
// The entries of a monster list: split at commas, trimmed, empty ones dropped. "N@X:Y" places
// a figure itself; the others stand in a row `gap` apart centred on the origin, or 8000
// apart when each gets a camera cell of its own (`cells`).
std::vector<FigureEntry> figure_entries(std::string_view list, bool cells, float gap);

// Startup: the monster figures of VORN_VIEW_MONSTER and the class figure of VORN_VIEW_CLASS,
// posed as VORN_VIEW_ACTION/FRAME/CYCLE say, on a plain background under one camera or a grid
// of camera cells (VORN_VIEW_COLS).
void view_figures(engine::ecs::Commands commands, assets::Loader loader,
                  engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> windows);

// [SECTION] Item viewer

// Component of every viewed item copy: where it stands and how it is turned.
struct ViewItem {
    glm::vec2 spot{0};  // logical pixels from the screen centre, y up
    float tilt = 0, yaw = 0, roll = 0;  // degrees about X, Y and Z
    glm::vec3 centre{0};  // of the model's bounds, model units
    float scale = 1;      // logical pixels per model unit
};

// One VORN_VIEW_ITEM entry: GROUP-INDEX, flag letters x (excellent) and a (ancient), and
// optionally "+LEVEL" with more flag letters.
struct ItemEntry {
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
    bool excellent = false, ancient = false;
    friend bool operator==(const ItemEntry&, const ItemEntry&) = default;
};
ItemEntry item_entry(std::string_view text);

// The turn of an item copy: about X by tilt, then Y by yaw, then Z by roll (degrees).
glm::quat item_turn(float tilt, float yaw, float roll);

// Startup: the items of VORN_VIEW_ITEM in square cells, each over black and again over white.
void view_item(engine::ecs::Commands commands, assets::Loader loader,
               engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> windows);
// Update: places and turns the item copies (they start turning at VORN_SHOT_AT).
void turn_item(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
               engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>, const ViewItem> items,
               engine::ecs::Local<std::optional<glm::vec2>> spin);

// Update: the still sparkles and ribbons of every viewed decorated wing, facing the viewer,
// at the app clock's time.
void item_fx(engine::ecs::Commands commands, assets::Loader loader,
             std::optional<engine::ecs::Res<engine::time::Time<>>> time,
             engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform,
                                engine::ecs::Mut<effects::StillWing>> wings);

// The game's interface (HUD, chat, windows) goes to the default UI camera, which with the game's
// cameras off would be a viewer's: this camera takes that role and draws the interface into an
// image of the window's logical `size` that no screen shows, so the viewers' pictures stay plain.
void keep_interface_aside(engine::ecs::Commands& commands, assets::Loader& loader, glm::vec2 size);

// Run condition: any of VORN_VIEW_MONSTER, VORN_VIEW_CLASS or VORN_VIEW_ITEM is present.
bool view_figures_on();

// Update, while view_figures_on: every active camera without dev::ViewCam is switched off and
// the map's root is hidden, every frame (the game makes cameras and maps later too).
void view_alone(engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>, engine::ecs::Without<ViewCam>> cameras,
                std::optional<engine::ecs::Res<world::Map>> map,
                engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>> visibility);

}  // namespace dev
