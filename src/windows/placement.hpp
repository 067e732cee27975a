// Where a carried item would land and what may leave the bag: the landing rules the item clicks
// share with the preview (windows::drop_slot, windows::landing), the preview squares over the
// cells and the equipment slot under the pointer (windows::placement), the rules on dropping
// (windows::no_drop, windows::expensive) and the ground under the pointer
// (windows::ground_tile), selling to an NPC shop with its question for valuable items
// (windows::sell) and zen with grouped digits (windows::thousands).
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/color.hpp"
#include "engine/render/transform.hpp"
#include "engine/window/window.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/world/map.hpp"

namespace net {
class Net;
}
namespace vorn {
struct Terrain;
}

namespace windows {

// Red of the windows' refusals in the chat.
inline constexpr engine::render::Color REFUSAL = engine::render::Color::linear(1, 30.0f / 255.0f, 0, 1);

// [SECTION] Landing

// The inventory slot an item of the kind would land in with its centre at (x, y): an extension
// bag, the bag or an equipment slot. Whether the slot is free or the item may go there is the
// caller's to test.
std::optional<std::uint8_t> drop_slot(const Docks& docks, std::uint16_t number, std::uint8_t group, float x, float y);
// The cell (column, row) of a grid drawn at `place` where the item's top-left corner would
// land with its centre at (x, y); it may lie outside the grid.
std::pair<std::int32_t, std::int32_t> landing(const Place& place, std::uint16_t number, std::uint8_t group, float x, float y);

// [SECTION] The placement preview

// One square of the preview; tints 0 free (or the slot takes it), 1 taken or out of the grid,
// 2 the held jewel goes onto the item there, 3 the equipment slot refuses the item.
struct Square {
    Rect rect;
    std::uint8_t tint = 0;
    friend constexpr bool operator==(const Square&, const Square&) = default;
};
engine::render::Color square_color(std::uint8_t tint);

struct PreviewInput {
    const Open& open;
    const inventory::Inventory& inv;
    std::optional<glm::vec2> pointer;  // windows::cursor_grid
    const hud::Stats& stats;
    std::uint8_t code = 0;     // the hero's class code
    std::uint16_t map = 0;
};
struct Preview {
    std::vector<Square> squares;                           // cells first, then the equipment slot
    std::optional<std::pair<std::uint8_t, std::uint8_t>> equip;  // (slot, tint) of the equipment square
    std::optional<std::pair<items::Item, items::Item>> jewel;   // the held jewel and the item it would go on
};
// The item on the pointer: in the inventory, or in the first shop grid of its kind.
const items::Item* held_item(const Open& open, const inventory::Inventory& inv);
Preview preview(const PreviewInput& in);

struct PlacementInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<Hero>> hero;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Res<hud::Stats> stats;
    static PlacementInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                       std::optional<engine::ecs::Res<ui::Panes>> panes,
                                       std::optional<engine::ecs::Res<Hero>> hero,
                                       std::optional<engine::ecs::Res<world::Map>> map, engine::ecs::Res<hud::Stats> stats) {
        return {window, display, panes, hero, map, stats};
    }
};
// Update, right after windows::interact: respawns the squares when the list changed.
void placement(PlacementInputs in, engine::ecs::Commands commands, engine::ecs::Res<Open> open,
               engine::ecs::Res<inventory::Inventory> inv,
               engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<PlaceSquare>> shown,
               engine::ecs::Local<std::vector<Square>> kept);

// [SECTION] Dropping

// Why the item may not be dropped: "dead", "harmony" or "expensive"; none when it may.
std::optional<std::string_view> no_drop(const items::Item& item, bool dead);
// Valuable items, which are neither dropped nor sold without asking.
bool expensive(const items::Item& item);

// The tile of the ground the ray (engine frame, Y up) meets first, walking 1000 steps of 20.
std::optional<player::Tile> ground_hit(glm::vec3 origin, glm::vec3 direction, const vorn::Terrain& terrain);
using GroundCameras = engine::ecs::Query<const engine::render::Camera, const engine::render::Projection,
                                         const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>>;
// The ground tile under the pointer, seen through the one orbit camera; none without exactly
// one, a pointer inside the window, a map or a ground hit.
std::optional<player::Tile> ground_tile(const engine::window::Window& window, GroundCameras& cameras, const world::Map* map);

// [SECTION] Selling

// Kinds an NPC shop never buys.
bool unsellable(const items::Item& item);
// Sells the inventory item at `slot` to the open NPC shop, asking first for a valuable one;
// true when the sale was held back (a request still unanswered, too much zen, a harmony option).
bool sell(std::uint8_t slot, const items::Item& item, std::uint32_t zen, Open& open, ui::Asks& asks, chat::ChatLog& log,
          net::Net* line);

// "1,234,567".
std::string thousands(std::uint64_t n);

}  // namespace windows
