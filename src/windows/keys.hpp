// The game windows' keys and buttons: windows::toggle (the window keys, Esc's order of
// closing, the walk-away rule of trade and store windows, and the rule that a docked shop
// window lives only while the inventory is open), the close buttons and their pressed
// pictures, the window buttons, the two-panel tabs and the mouse wheel over a docked grid.
// The key logic is a pure step over the state it changes (windows::Keys), so it can be tried
// without the engine; the systems feed it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "social/social.hpp"
#include "ui/fields.hpp"
#include "ui/panes.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/grids.hpp"

namespace windows {

// [SECTION] The key step

// The keys that went down this frame (Shift: held).
struct Pressed {
    bool inventory = false;  // I or V
    bool character = false;  // C
    bool moves = false;      // M
    bool store = false;      // S
    bool expand = false;     // K
    bool vault_ext = false;  // H
    bool bar_menu = false;   // U
    bool repair = false;     // L
    bool escape = false;
    bool shift = false;
};

// What the key step reads and writes; the requests it makes of other modules are collected.
struct Keys {
    Open& open;
    menu::Menu& menu;
    ui::Panes& panes;
    const hud::Typing& typing;
    const hud::Display& display;
    std::uint16_t level = 0;          // the hero's level
    net::Net* line = nullptr;         // the game-server line, when up
    std::optional<std::uint8_t> bags{};  // the extension bags the hero may use, when known
    std::vector<std::string> refusals{};  // out: red system lines for the chat
    bool open_store = false;          // out: ask for the own personal store
    bool click = false;               // out: play the button click
    bool dialog = false;              // Esc closed the inventory while a talk was pending
};

// The keys of one frame in their order (I/V, C, M, S, K, H, U, L, then Esc); none while the
// chat line has the keyboard, only Esc while the game menu is shown.
void apply_keys(Keys& k, const Pressed& pressed);
// A docked shop window closes with the inventory (unless a mix box holds items); repair mode
// ends with the inventory.
void closing_rule(Keys& k);

// [SECTION] Systems

struct ToggleInputs {
    using KeyState = engine::input::ButtonInput<engine::input::KeyCode>;
    std::optional<engine::ecs::Res<KeyState>> keys;
    std::optional<engine::ecs::Res<hud::Typing>> typing;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::ResMut<menu::Menu>> menu;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> log;
    std::optional<engine::ecs::Res<inventory::Inventory>> inv;
    engine::ecs::Query<const player::Player> hero;
    static ToggleInputs from_params(std::optional<engine::ecs::Res<KeyState>> keys,
                                    std::optional<engine::ecs::Res<hud::Typing>> typing,
                                    std::optional<engine::ecs::Res<hud::Display>> display,
                                    std::optional<engine::ecs::Res<online::Server>> server,
                                    std::optional<engine::ecs::Res<hud::Stats>> stats,
                                    std::optional<engine::ecs::ResMut<menu::Menu>> menu,
                                    std::optional<engine::ecs::ResMut<chat::ChatLog>> log,
                                    std::optional<engine::ecs::Res<inventory::Inventory>> inv,
                                    engine::ecs::Query<const player::Player> hero) {
        return {keys, typing, display, server, stats, menu, log, inv, hero};
    }
};

// The walk goal remembered by the walk-away rule: unset, or the goal (which may be none).
using Remembered = std::optional<std::optional<player::Tile>>;

// Update, second of the window chain: the walk-away rule, the keys, the closing rule.
void toggle(ToggleInputs in, engine::ecs::MessageReader<engine::input::KeyboardInput> presses,
            engine::ecs::ResMut<Open> open, engine::ecs::ResMut<ui::Panes> panes,
            engine::ecs::MessageWriter<social::Social> social, engine::ecs::MessageWriter<audio::Sfx> sounds,
            engine::ecs::Local<Remembered> goal);

using ExitPresses = engine::ecs::Query<const engine::ui::Interaction, const ExitButton, engine::ecs::Changed<engine::ui::Interaction>>;
using TwoFrameButtons = engine::ecs::Query<const engine::ui::Interaction, const TwoFrames, engine::ecs::Mut<engine::ui::ImageNode>,
                                           engine::ecs::Changed<engine::ui::Interaction>>;
// Update, while the world map is closed: the close buttons, and every two-frame button's
// picture cut to its normal or pressed frame.
void exit_buttons(ExitPresses presses, TwoFrameButtons pictures, engine::ecs::ResMut<Open> open);

using WindowPresses = engine::ecs::Query<const engine::ui::Interaction, const WinButton, engine::ecs::Changed<engine::ui::Interaction>>;
// What the vault's zen buttons open: the zen box's field, and the phone keyboard's reason.
struct ZenFieldParts {
    std::optional<engine::ecs::ResMut<ui::Fields>> fields;
    std::optional<engine::ecs::ResMut<phone_app::Asks>> keyboard;
    static ZenFieldParts from_params(std::optional<engine::ecs::ResMut<ui::Fields>> fields,
                                     std::optional<engine::ecs::ResMut<phone_app::Asks>> keyboard) {
        return {fields, keyboard};
    }
};
// What the expanded inventory's button reads to say that no extension bag is usable.
struct BagsNote {
    std::optional<engine::ecs::Res<inventory::Inventory>> inv;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> log;
    static BagsNote from_params(std::optional<engine::ecs::Res<inventory::Inventory>> inv,
                                std::optional<engine::ecs::ResMut<chat::ChatLog>> log) {
        return {inv, log};
    }
};
// The line said when the expanded inventory opens on no usable extension bag; none otherwise.
std::optional<std::string> no_bags_note(const Open& open, std::optional<std::uint8_t> bags);
// Update, while the world map is closed: quest, pet, store, vault zen, extensions, character.
void window_buttons(WindowPresses presses, engine::ecs::ResMut<Open> open, engine::ecs::ResMut<ui::Panes> panes,
                    engine::ecs::ResMut<Vault> vault, engine::ecs::MessageWriter<social::Social> social, ZenFieldParts zen,
                    BagsNote bags);

using TabPresses = engine::ecs::Query<const engine::ui::Interaction, const Tab, engine::ecs::Changed<engine::ui::Interaction>>;
// The panes after pressing a tab (panel, pane) with `now` shown.
std::array<Pane, 2> pressed_tab(std::array<Pane, 2> now, std::uint8_t panel, const Pane& pane);
// Update: a pressed tab shows its pane in its panel (or swaps the panels).
void tab_buttons(TabPresses presses, engine::ecs::ResMut<Open> open);

// The rows a frame's wheel moves: line units as they are, pixels / 30, rounded halves away.
std::int32_t wheel_rows(std::span<const engine::input::MouseWheel> wheel);
using PrimaryWindow = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// Update: the wheel over a Dock panel of the two-panel layout scrolls its grid.
void scroll_rows(engine::ecs::MessageReader<engine::input::MouseWheel> wheel, std::optional<PrimaryWindow> window,
                 std::optional<engine::ecs::Res<hud::Display>> display, std::optional<engine::ecs::Res<ui::Panes>> panes,
                 engine::ecs::ResMut<Open> open);

}  // namespace windows
