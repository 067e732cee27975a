// Item pictures: every item in an inventory slot, a shop grid, a quick-potion box or a picture
// another window asks for (windows::Pictures) is drawn as its posed 3-D model by the item
// camera (orthographic, render layer 1, over the window panels), with a cell tint that warns of
// wear and of gear the hero cannot wear and digit sprites for stack counts. windows::item_views
// rebuilds them all when the windows, the inventory, the pictures or the hero's numbers change;
// windows::place_items moves, turns and scales them every frame (the hovered item spins, the
// held one follows the pointer, larger and in front). The pure parts are exposed for tests.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/color.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/fwd.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "ui/under.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/on_top.hpp"

namespace windows {

// [SECTION] Constants

inline constexpr std::uint32_t ITEM_LAYER = 1;           // the item camera's render layer
inline constexpr float PIXELS_PER_UNIT = 137.5f;        // view scale of one model unit at screen scale 1
inline constexpr float HELD_LARGER = 1.4285715f;       // the item on the pointer is drawn 10/7 larger
inline constexpr float HELD_DEPTH = 1500;              // ... and in front of the others
inline constexpr float SPIN = 450;                     // degrees a second of a spinning item

// Marker of the item camera.
struct ItemCamera {};

// [SECTION] What is drawn

// One item to draw: the item, its rectangle (virtual units), where it comes from (kind and
// cell as windows::ItemView has them), the scale of its window part and, for pictures, the
// asking window.
struct Entry {
    items::Item item;
    Rect rect;
    std::int8_t kind = 0;
    std::uint8_t cell = 0;
    float scale = 1;
    std::string_view source;
};
// Every item drawn now, in drawing order: inventory slots, shop items, quick-potion boxes,
// pictures.
std::vector<Entry> entries(const Open& open, const inventory::Inventory& inv, const Pictures& pictures);
// The equipment scale: 1 in the classic layout, else the Equip panel's figure scale.
float equip_scale(const Docks& docks);

// The kind wears out (and so shows its wear in its cell's tint).
bool wears(const items::Item& item);
// The cell tint of a bag, extension or shop item (linear RGBA): its wear, else teal.
engine::render::Color cell_tint(const items::Item& item);
// The background of an equipment slot: its wear, else red when the hero may not wear it
// there; none otherwise (and none for the 13/20 rings of levels 1 and 2).
std::optional<engine::render::Color> worn_tint(const items::Item& item, std::uint8_t slot, const hud::Stats& stats,
                                               std::uint8_t code);
// The count drawn over a stack or bundle; none for a single piece and uncounted kinds.
std::optional<std::uint32_t> count_of(const items::Item& item);

// The display turn of a pose: z x y x x, x first.
glm::quat pose_turn(float rot_x, float rot_y, float rot_z);

// [SECTION] Placing the views

// The window as windows::place_items sees it in one frame.
struct ViewFrame {
    float width = 640, height = 480;  // the window's, logical
    hud::Transform screen, bar;       // the screen and main-bar transforms
    std::optional<glm::vec2> cursor;  // the pointer, logical pixels, inside the window
    std::optional<glm::vec2> virt;    // windows::cursor_grid (none while an item is held)
    std::optional<Held> held;
    float seconds = 0;                // since start
};
// The view's transform for the frame (item camera units: one per logical pixel, origin mid-window).
engine::render::Transform place_view(const ItemView& view, const ViewFrame& frame);

// [SECTION] Systems

// Startup: the item camera and the item tooltip and set-options boxes.
void item_camera(engine::ecs::Commands commands);

struct ViewInputs {
    std::optional<engine::ecs::Res<Hero>> hero;
    engine::ecs::Res<Pictures> pictures;
    engine::ecs::Res<hud::Stats> stats;
    static ViewInputs from_params(std::optional<engine::ecs::Res<Hero>> hero, engine::ecs::Res<Pictures> pictures,
                                  engine::ecs::Res<hud::Stats> stats) {
        return {hero, pictures, stats};
    }
};
using Shown = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Or<engine::ecs::With<ItemView>, engine::ecs::With<CellTint>>>;
// Update, after windows::build: rebuilds every view and tint when something they show changed.
void item_views(ViewInputs in, engine::ecs::Commands commands, engine::ecs::Res<Open> open,
                engine::ecs::Res<inventory::Inventory> inv, Shown shown, assets::Loader loader,
                engine::ecs::Local<std::array<std::uint16_t, 6>> seen);

using Views = engine::ecs::Query<const ItemView, engine::ecs::Mut<engine::render::Transform>>;
// Update, after windows::item_views: every view's transform for this frame.
void place_items(std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                 std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<ui::Panes>> panes,
                 std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Res<Open> open, Views views);

// [SECTION] Covering windows

// The registry place (1 the bottom window) of the window a view belongs to: 0 for the docked
// windows, none for the main bar's potion boxes, which no window covers.
std::optional<std::size_t> owner_rank(const ui::Panes& panes, const ItemView& view);
// Whether a registered window above place `owner` overlaps the rectangle.
bool covered(const ui::Panes& panes, const Rect& r, std::size_t owner);

using CoveredViews = engine::ecs::Query<const ItemView, engine::ecs::Mut<engine::render::Visibility>>;
using CoveredDigits = engine::ecs::Query<const hud::Virt, engine::ecs::Mut<engine::render::Visibility>,
                                         engine::ecs::With<CellTint>, engine::ecs::With<OnTop>>;
using OverItemNodes = engine::ecs::Query<const engine::ui::ComputedNode, engine::ecs::Opt<const engine::render::InheritedVisibility>,
                                         engine::ecs::With<ui::OverItems>>;
// Update, after windows::place_items: the item models and count digits, which their cameras
// draw over every window, are hidden where a window opened above theirs overlaps them, or a
// shown node marked ui::OverItems (last frame's layout).
void cover_items(std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                 std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<ui::Panes>> panes,
                 OverItemNodes over, CoveredViews views, CoveredDigits digits,
                 engine::ecs::Local<std::vector<Rect>> tops);

}  // namespace windows
