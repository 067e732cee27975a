// The touch menu: a finger held on another player opens a column of player commands beside
// him (touch::draw_menu builds it whenever Fingers::menu_for changes and publishes its rows in
// touch::MenuRows), and a pressed row becomes the command window's cmdwin::Command
// (touch::menu_rows). The row table, the placement and the nearness rule are pure functions.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "cmdwin/cmdwin.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "touch/fingers.hpp"
#include "trade/trade.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/cmdwin/arm.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/player/player.hpp"

namespace touch {

// Resource: the rows of the open touch menu, (command index in cmdwin::Cmd order, row centre
// in logical window pixels), top row first. Empty while no menu is built.
struct MenuRows {
    std::vector<std::pair<std::size_t, glm::vec2>> rows;
    friend bool operator==(const MenuRows&, const MenuRows&) = default;
};

// Component, no data: the menu's root node; the rest hangs below it.
struct MenuPart {};

// Component: a row button and its command index (cmdwin::Cmd order).
struct MenuRow {
    std::size_t command = 0;
};

// [SECTION] The rows

// One possible row: its command, its label (a global text number) and whether it needs the
// player's open personal store.
struct MenuEntry {
    cmdwin::Cmd cmd = cmdwin::Cmd::Trade;
    std::uint32_t label = 0;
    bool store_only = false;
};

inline constexpr std::array<MenuEntry, 8> MENU_ENTRIES = {{
    {cmdwin::Cmd::Buy, 1124, true},  // only with an open store
    {cmdwin::Cmd::Trade, 943},       // grey unless near
    {cmdwin::Cmd::Party, 944},
    {cmdwin::Cmd::Whisper, 945},
    {cmdwin::Cmd::Guild, 946},
    {cmdwin::Cmd::Friend, 947},
    {cmdwin::Cmd::Follow, 948},
    {cmdwin::Cmd::Duel, 949},
}};
static_assert(MENU_ENTRIES.size() == 8, "Buy and the seven rows every menu has");

inline constexpr float MENU_W = 150, MENU_TITLE = 22, MENU_ROW = 34, MENU_GAP = 36;
// Where the menu stands above the actor's origin, in its own units.
inline constexpr float MENU_ANCHOR_UP = 60;

// The menu's rows, top first: Buy when the player keeps an open store, then the other seven.
std::vector<MenuEntry> menu_entries(bool store);
// The menu's height for n rows: 34 n + 22.
inline float menu_height(std::size_t n) { return MENU_ROW * float(n) + MENU_TITLE; }
// The menu's top left corner: right of the anchor when it fits in `width`, else left of it
// (not past 0); centred on the anchor's height, kept within 0 .. game height.
glm::vec2 menu_corner(glm::vec2 anchor, std::size_t n, float width, float game_height);
// The rows' centres under the corner, in the order of `entries`.
std::vector<std::pair<std::size_t, glm::vec2>> menu_centres(glm::vec2 corner, const std::vector<MenuEntry>& entries);
// A player near enough to trade: no monster, alive, within 2 tiles both ways.
bool trade_near(const actors::Actor& actor, player::Tile hero);

// [SECTION] Systems

using MenuWindow = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using MenuCams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                    engine::ecs::With<player::OrbitCam>>;
using MenuActors = engine::ecs::Query<const actors::Actor, const engine::render::GlobalTransform>;
using MenuHeroes = engine::ecs::Query<const player::Player>;
using MenuParts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<MenuPart>>;
using MenuButtons = engine::ecs::Query<const MenuRow, engine::ecs::Ref<engine::ui::Interaction>>;

// What draw_menu reads of the game.
struct MenuScene {
    MenuWindow window;
    MenuCams cams;
    MenuActors actors;
    MenuHeroes heroes;
    std::optional<engine::ecs::Res<trade::Store>> store;
    std::optional<engine::ecs::Res<hud::Display>> display;
    static MenuScene from_params(MenuWindow window, MenuCams cams, MenuActors actors, MenuHeroes heroes,
                                 std::optional<engine::ecs::Res<trade::Store>> store,
                                 std::optional<engine::ecs::Res<hud::Display>> display) {
        return {window, cams, actors, heroes, store, display};
    }
};

// Update, every frame: rebuilds the menu when Fingers::menu_for changes (and only then),
// writes Fingers::menu_rect and MenuRows; a target not in view closes the menu at once.
void draw_menu(engine::ecs::ResMut<Fingers> fingers, MenuScene scene, MenuParts parts,
               engine::ecs::ResMut<MenuRows> rows, engine::ecs::Local<std::optional<std::uint16_t>> built,
               engine::ecs::Commands commands);
// Update, every frame: a row turning pressed sends its command at the player and closes the menu.
void menu_rows(MenuButtons buttons, engine::ecs::ResMut<Fingers> fingers,
               std::optional<engine::ecs::MessageWriter<cmdwin::Command>> out);

}  // namespace touch
