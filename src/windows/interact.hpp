// What the player does with items in the game windows with the mouse: a left click picks an
// item up onto the pointer and the next puts it down (in the bag, an extension bag, an
// equipment slot, a shop grid, on the ground or into the NPC shop); a right click equips,
// unequips, uses, sells, stores or takes; Shift drops or buys eight; repair mode repairs. The
// windows never move an item themselves: each action is one request through net::Net, and
// what comes back is expected in windows::Open `waiting` and the inventory's `pending`.
// windows::click is the pure step of one frame; windows::interact feeds it, windows::pointed
// names the verbs under the pointer.
#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "inventory/track.hpp"
#include "npc/npc.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/world/map.hpp"
#include "windows/placement.hpp"

namespace windows {

// [SECTION] The step of one frame

// A resource the clicks may change: reading leaves its change mark alone, so the systems that
// redraw on a change (the message box above all) do not rebuild under a click that wrote nothing.
template <class T>
class LazyMut {
public:
    LazyMut(T& value) : plain_(&value) {}
    LazyMut(engine::ecs::Mut<T>& res) : res_(&res) {}
    const T& read() const { return res_ ? res_->read() : *plain_; }
    T& write() { return res_ ? **res_ : *plain_; }

private:
    T* plain_ = nullptr;
    engine::ecs::Mut<T>* res_ = nullptr;
};

// What the clicks of one frame read and change. `line` is null while the line is down
// (requests are then not sent; `pending` and `waiting` are kept all the same).
struct Act {
    Open& open;
    inventory::Inventory& inv;
    LazyMut<inventory::Drinks> drinks;
    LazyMut<ui::Asks> asks;
    LazyMut<npc::Choice> choice;
    LazyMut<chat::ChatLog> log;
    net::Net* line = nullptr;
    const hud::Stats& stats;
    const Vault& vault;
    std::uint8_t code = 0;     // the hero's class code
    std::uint16_t map = 0;     // the map number
    player::Tile hero{};       // the hero's tile
    bool dead = false;
    std::function<std::optional<player::Tile>()> ground;  // the ground under the pointer (asked for drops)
    std::vector<UseItem> used;  // out: items used by a right click
    bool sound = false;         // out: "Sound/pGetItem.wav"
};

// The buttons of one frame: just pressed (left, right) and either Shift held.
struct Buttons {
    bool left = false, right = false, shift = false;
};

// The clicks of one frame with the pointer at `p` (virtual units, windows::cursor_grid).
void click(Act& a, glm::vec2 p, Buttons b);

// The storage code of an item request for a grid kind (the vault extension goes as the vault).
std::uint8_t storage(std::int8_t kind);
// Two items stack onto each other.
bool stacks(const items::Item& a, const items::Item& b);

// [SECTION] Systems

struct InteractInputs {
    using Win = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    using Mouse = engine::input::ButtonInput<engine::input::MouseButton>;
    using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
    std::optional<Win> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<Mouse>> mouse;
    std::optional<engine::ecs::Res<Keys>> keys;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<Hero>> hero;
    engine::ecs::Res<Vault> vault;
    engine::ecs::Res<hud::Stats> stats;
    engine::ecs::Query<const player::Player> player;
    std::optional<engine::ecs::Res<engine::input::ClickModifiers>> clicks;  // a Shift+click's Shift
    static InteractInputs from_params(std::optional<Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
                                      std::optional<engine::ecs::Res<ui::Panes>> panes,
                                      std::optional<engine::ecs::Res<Mouse>> mouse,
                                      std::optional<engine::ecs::Res<Keys>> keys,
                                      std::optional<engine::ecs::Res<online::Server>> server,
                                      std::optional<engine::ecs::Res<world::Map>> map,
                                      std::optional<engine::ecs::Res<Hero>> hero, engine::ecs::Res<Vault> vault,
                                      engine::ecs::Res<hud::Stats> stats, engine::ecs::Query<const player::Player> player,
                                      std::optional<engine::ecs::Res<engine::input::ClickModifiers>> clicks) {
        return {window, display, panes, mouse, keys, server, map, hero, vault, stats, player, clicks};
    }
};

struct InteractState {
    std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks;
    std::optional<engine::ecs::ResMut<ui::Asks>> asks;
    std::optional<engine::ecs::ResMut<npc::Choice>> choice;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> log;
    engine::ecs::MessageWriter<UseItem> used;
    engine::ecs::MessageWriter<audio::Sfx> sounds;
    static InteractState from_params(std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks,
                                     std::optional<engine::ecs::ResMut<ui::Asks>> asks,
                                     std::optional<engine::ecs::ResMut<npc::Choice>> choice,
                                     std::optional<engine::ecs::ResMut<chat::ChatLog>> log,
                                     engine::ecs::MessageWriter<UseItem> used,
                                     engine::ecs::MessageWriter<audio::Sfx> sounds) {
        return {drinks, asks, choice, log, used, sounds};
    }
};

// Update, in the window chain while the world map is closed: the frame's clicks.
void interact(InteractInputs in, InteractState out, engine::ecs::ResMut<Open> open,
              engine::ecs::ResMut<inventory::Inventory> inv, GroundCameras cameras);

// The verbs under the pointer (pure): left and right, none while an item is held or mixing.
Pointed pointed_at(const Open& open, const inventory::Inventory& inv, std::optional<glm::vec2> p);
// Update, after windows::interact: windows::Pointed, written only when it changes.
void pointed(std::optional<InteractInputs::Win> window, std::optional<engine::ecs::Res<hud::Display>> display,
             std::optional<engine::ecs::Res<ui::Panes>> panes, engine::ecs::Res<Open> open,
             engine::ecs::Res<inventory::Inventory> inv, engine::ecs::ResMut<Pointed> out);

}  // namespace windows
