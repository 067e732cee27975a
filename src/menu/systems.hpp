// The menu's systems and the pure rules they stand on, for the plug-in and the tests. The
// plug-in (plugin.cpp) says where each system runs; each file below names its own.
//   warps.cpp     menu::scroll_warps
//   leave.cpp     menu::countdown, back_timeout, swallow, open_options, close_all
//   answers.cpp   menu::key_config, first_ask
//   build.cpp     menu::build (the rebuild decision and the zooms) over draw_*.cpp and phone.cpp
//   rows.cpp      the rows of the options windows
//   buttons.cpp   menu::buttons, sliders, hover and the actions
//   save.cpp      menu::save
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/loader.hpp"
#include "engine/app/app.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "menu/menu.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/worlds.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/menu/warps.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "web/news.hpp"

namespace menu {

using Window = engine::window::Window;
using PrimaryWindow = engine::ecs::Single<const Window, engine::ecs::With<engine::window::PrimaryWindow>>;
using Time = engine::time::Time<>;
using Heroes = engine::ecs::Query<const player::Player>;

// [SECTION] Move list (warps.cpp)

// The first row after a wheel movement of `wheel` (lines, up positive) over a list of
// `count` rows: one step per started line, at least one, held within the last full page.
std::size_t scroll_step(std::size_t first, std::size_t count, bool big_rows, float wheel);
// Update, first of the chain: the wheel scrolls the open Move list under the pointer.
void scroll_warps(engine::ecs::MessageReader<engine::input::MouseWheel> wheels, PrimaryWindow window,
                  engine::ecs::Res<hud::Display> display, engine::ecs::ResMut<Menu> menu, engine::ecs::ResMut<Moves> moves,
                  engine::ecs::Res<Cover> cover);

// [SECTION] Leaving (leave.cpp)

// What the countdown does this frame.
enum class Leave : std::uint8_t { Wait, Exit, ToServers, ToSelect };
// One frame of the leave countdown at engine time `now`; `hero_dead` none without a hero.
// Sets the count, logs its changes, and on leaving clears `leave` and the game menu.
Leave countdown_step(Menu& menu, float now, std::optional<bool> hero_dead);

struct Leaving {
    engine::ecs::ResMut<BackWait> wait;
    std::optional<engine::ecs::Res<online::Server>> server;
    engine::ecs::MessageWriter<engine::app::AppExit> exit;
    engine::ecs::MessageWriter<login::ToServerList> to_servers;
    static Leaving from_params(engine::ecs::ResMut<BackWait> wait, std::optional<engine::ecs::Res<online::Server>> server,
                               engine::ecs::MessageWriter<engine::app::AppExit> exit,
                               engine::ecs::MessageWriter<login::ToServerList> to_servers) {
        return {wait, server, exit, to_servers};
    }
};
// Update: the five-second countdown of a chosen leave, then the leave.
void countdown(engine::ecs::Res<Time> time, engine::ecs::ResMut<Menu> menu, Heroes heroes, Leaving out);
// Update: a logout back to character selection unanswered for 10 s returns to the server list.
void back_timeout(engine::ecs::Res<Time> time, engine::ecs::ResMut<BackWait> wait,
                  engine::ecs::MessageWriter<login::ToServerList> to_servers);
// PreUpdate, after the engine's input and before the UI's focus, in every state: while a
// leave counts down no key or mouse button reaches anything.
void swallow(engine::ecs::Res<Menu> menu, engine::ecs::ResMut<engine::input::ButtonInput<engine::input::KeyCode>> keys,
             engine::ecs::ResMut<engine::input::ButtonInput<engine::input::Key>> logical,
             engine::ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse);
// The overlays a VORN_OPEN value asks for, by its comma-separated items: "options", and for
// developers "menu" (the game menu), "move" (the Move list) and "bar" (the bar's menu).
Open opened_by(std::string_view vorn_open);
// On entering play: the overlays VORN_OPEN names open.
void open_options(engine::ecs::ResMut<Menu> menu);
// On leaving play: no wait, no overlay, no pending leave.
void close_all(engine::ecs::Commands commands, engine::ecs::ResMut<Menu> menu, engine::ecs::ResMut<BackWait> wait,
               engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<MenuPart>> parts);

// [SECTION] The server's key configuration and the first-start question (answers.cpp)

void key_config(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::ResMut<Menu> menu);
// The answer to the first-start sound question: the three volumes and "download.txt".
void sound_answer(Menu& menu, bool with_sound);
// Whether the first-start sound question is asked: VORN_ASK_AUDIO (`forced`), or a player's
// first start (no options file, the question never answered, not a scripted run).
bool asks_sound(bool forced, bool had_file, bool answered_before, bool scripted);
void first_ask(engine::ecs::ResMut<Menu> menu, std::optional<engine::ecs::ResMut<ui::Asks>> asks,
               engine::ecs::MessageReader<ui::Answer> answers, engine::ecs::Local<std::optional<bool>> asked);

// [SECTION] Geometry of the overlays (build.cpp, phone.cpp)

// The zooms of small touch screens: the game menu's (not stored) and those of menu::Cover.
struct Zooms {
    float menu = 1;            // the game menu's and the banner's zoom z
    bool menu_zoomed = false;  // touch and a game area under 460 high
    float cy = 240;            // the zoomed game menu's centre line, virtual pixels
    std::array<Zoom, 3> cover{};
};
Zooms zooms(const Window& window, const hud::Display& display, std::optional<Placement> placed);
// The phone options window's placement; none outside phone mode (`phone` false).
std::optional<Placement> plan(const Window& window, const hud::Display& display, bool phone);

// [SECTION] Rows of the options windows (rows.cpp)

// What the rows show besides the record.
struct RowFacts {
    std::uint8_t mana_at = 0;   // the helper's mana-potion level
    bool tablet = false;        // hud::tablet
    bool handheld = false;      // phone mode
    float window_short = 0;     // the window's short side, logical pixels
    float game_short = 0;       // the smaller of the width and the game-area height
    bool big_windows = false;   // layout::wanted for the record's choice
};
inline constexpr std::array<std::string_view, 3> DESK_TABS = {"Game", "Display", "Sound"};
inline constexpr std::array<std::string_view, 4> PHONE_TABS = {"Game", "Display", "Chat", "Sound"};
std::vector<Desk> desk_rows(const Menu& menu, std::uint8_t tab, std::uint8_t mana_at);
std::vector<PhoneRow> phone_rows(const Menu& menu, std::uint8_t tab, const RowFacts& facts);
// The preset the record's settings match, if any.
std::optional<Quality> quality_of(const Menu& menu, bool tablet);
// The shown steps of a volume: (value + 5) / 10.
inline std::uint8_t volume_steps(std::uint8_t value) { return std::uint8_t((value + 5) / 10); }

// [SECTION] Drawing (build.cpp and draw_*.cpp)

// Inputs of one rebuild.
struct Scene {
    const Menu& menu;
    Moves& moves;
    const hud::Stats& stats;
    const inventory::Inventory& inventory;
    std::uint8_t pk = 3;              // the hero's player-killer level
    std::uint8_t mana_at = 0;         // the helper's mana-potion level
    std::size_t unread = 0;           // unread news items; none without web::News
    bool news = false;                // web::News exists
    const Window& window;
    const hud::Display& display;
    Zooms zooms;
    std::optional<Placement> placed;
};

// The Move-list signature: what the list's rows show besides the record.
struct Signature {
    StageKey step;
    std::optional<std::uint32_t> vazeri;  // the refusal of map 10
    bool riding = false;                  // slot 8 holds a Horn of Zizore or Vuzeroze
    std::uint32_t zen = 0;
    std::uint16_t level = 0;
    bool murderer = false;
    friend bool operator==(const Signature&, const Signature&) = default;
};
Signature signature_of(StageKey step, const hud::Stats& stats, const inventory::Inventory& inv, std::uint8_t pk);

// The minimum level a hero of `class_` sees and needs: two thirds for classes 4 and 5, except 400.
std::uint16_t shown_level(std::uint16_t level, std::uint32_t class_);

struct BuildMemo {
    std::optional<Signature> signature;
    std::optional<std::uint8_t> mana_at;
    std::optional<glm::vec2> size;  // the window's logical size
};
using Parts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<MenuPart>>;
struct Build {
    ui::Canvas canvas;
    Parts parts;
    std::optional<engine::ecs::Res<web::News>> news;
    engine::ecs::Local<BuildMemo> memo;
    static Build from_params(ui::Canvas canvas, Parts parts, std::optional<engine::ecs::Res<web::News>> news,
                             engine::ecs::Local<BuildMemo> memo) {
        return {canvas, parts, news, memo};
    }
};
struct Hero {
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<windows::Hero>> hero;
    std::optional<engine::ecs::Res<helper::Setup>> helper;
    std::optional<engine::ecs::Res<net::World>> world;
    std::optional<engine::ecs::Res<login::FrontWorlds>> worlds;
    static Hero from_params(std::optional<engine::ecs::Res<hud::Stats>> stats,
                            std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                            std::optional<engine::ecs::Res<windows::Hero>> hero,
                            std::optional<engine::ecs::Res<helper::Setup>> helper,
                            std::optional<engine::ecs::Res<net::World>> world,
                            std::optional<engine::ecs::Res<login::FrontWorlds>> worlds) {
        return {stats, inventory, hero, helper, world, worlds};
    }
};
// Update, after the countdown and before the buttons: rebuilds every overlay whenever what it
// shows may have changed, and keeps menu::Cover and the Move list's stage up to date.
void build(engine::ecs::Res<Menu> menu, engine::ecs::ResMut<Moves> moves, engine::ecs::ResMut<Cover> cover, Hero hero,
           PrimaryWindow window, engine::ecs::Res<hud::Display> display, Build out);

// The painter of the overlays: every node carries MenuPart and windows::OnTop, except those
// of an overlay that is a window of the registry (`pane`), which stand with that window.
class Draw {
public:
    Draw(ui::Paint& paint, assets::Loader& loader) : p_(paint), loader_(loader) {}

    float tile = 1;                             // F of the tiling rule
    std::vector<engine::ecs::Entity> spawned;   // every node, in order
    // While set, nodes get ui::InPane with it and no windows::OnTop (set it through in_pane).
    std::optional<std::string_view> pane;
    // Draws the following nodes as those of the registry window `id` (none: back on top).
    void in_pane(std::optional<std::string_view> id);

    // A picture of "Interface": `region` in nominal pixels, else stretched whole or tiled when
    // the rectangle is larger than the picture; global z 40 + layer. None when it cannot load.
    std::optional<engine::ecs::Entity> pic(std::string_view name, ui::Box rect, std::optional<ui::Rect> region, int layer);
    // A 12-high text line (z 74); `bold` uses the bold UI font. A label longer than its box
    // is made smaller to fit on its one line.
    engine::ecs::Entity text(bool bold, std::string_view s, ui::Line at, engine::render::Color colour, ui::Align align);
    // A shadowed text of size `size` (z 76), 1.3 size high.
    engine::ecs::Entity shadow(bool bold, std::string_view s, ui::Line at, float size, engine::render::Color colour,
                               ui::Align align);
    // A plain box (z 40 + layer); a see-through one serves as a hit area.
    engine::ecs::Entity box(ui::Box rect, engine::render::Color colour, int layer);
    // The engine's button and the action.
    void button(engine::ecs::Entity e, Btn action);
    engine::ecs::EntityCommands entity(engine::ecs::Entity e) { return p_.entity(e); }
    ui::Paint& paint() { return p_; }

private:
    engine::ecs::Entity keep(engine::ecs::Entity e);
    ui::Paint& p_;
    assets::Loader& loader_;
};

// Colours of the overlays (sRGB).
namespace colour {
inline constexpr engine::render::Color WHITE = engine::render::Color::srgb8(255, 255, 255);
inline constexpr engine::render::Color GOLD = engine::render::Color::srgb8(157, 123, 58);
inline constexpr engine::render::Color LIGHT_GOLD = engine::render::Color::srgb8(217, 181, 106);
inline constexpr engine::render::Color YELLOW = engine::render::Color::srgb8(255, 204, 26);
inline constexpr engine::render::Color BROWN = engine::render::Color::srgb8(110, 90, 48);
inline constexpr engine::render::Color DARK = engine::render::Color::srgb8(26, 26, 26);
inline constexpr engine::render::Color NONE = engine::render::Color::srgb8(0, 0, 0, 0);
}  // namespace colour

void draw_banner(Draw& d, const Scene& s);
void draw_game_menu(Draw& d, const Scene& s);
void draw_desktop_options(Draw& d, const Scene& s);
void draw_phone_options(Draw& d, const Scene& s);
void draw_bar_menu(Draw& d, const Scene& s);
void draw_moves(Draw& d, const Scene& s);

// [SECTION] The Move list's window (warps.cpp)

// The Move list's rectangle, (1, 1) to (231, 1 + its backdrop's height).
ui::Rect move_rect(bool big_rows);
// Update: keeps the Move list an entry of the window registry while it is open, so that it is
// drawn and takes the pointer in the order windows were opened or raised; the list closes when
// something else closes its entry.
void move_pane(engine::ecs::ResMut<Menu> menu, engine::ecs::ResMut<ui::Panes> panes, engine::ecs::Local<bool> registered);

// [SECTION] Buttons (buttons.cpp)

// The next frame-rate cap of the desktop step, the next 3D resolution, the next mana level.
std::uint8_t next_fps(std::uint8_t fps, bool handheld);
std::uint8_t next_scale(std::uint8_t scale);
std::uint8_t next_mana(std::uint8_t level);

// What the actions reach besides the record.
struct Act {
    Menu& menu;
    float now = 0;
    ui::Panes* panes = nullptr;
    net::Net* line = nullptr;
    chat::ChatLog* log = nullptr;
    helper::Setup* helper = nullptr;
    std::optional<bool> hero_dead{};  // none without a hero
    bool tablet = false;              // hud::tablet, for the Best preset
    bool helper_changed = false;      // set when the helper's settings were changed
    bool panes_changed = false;       // set when the panes were changed
};
// Carries out one pressed button.
void act(Btn b, Act& a);

using Pressed = engine::ecs::Query<const engine::ui::Interaction, const Btn, engine::ecs::Changed<engine::ui::Interaction>>;
struct Reach {
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::ResMut<ui::Panes>> panes;
    std::optional<engine::ecs::ResMut<chat::ChatLog>> log;
    std::optional<engine::ecs::ResMut<helper::Setup>> helper;
    static Reach from_params(std::optional<engine::ecs::Res<online::Server>> server,
                             std::optional<engine::ecs::ResMut<ui::Panes>> panes,
                             std::optional<engine::ecs::ResMut<chat::ChatLog>> log,
                             std::optional<engine::ecs::ResMut<helper::Setup>> helper) {
        return {server, panes, log, helper};
    }
};
// Update: the action of every button pressed this frame.
void buttons(Pressed pressed, engine::ecs::ResMut<Menu> menu, engine::ecs::Res<Time> time, Heroes heroes,
             PrimaryWindow window, engine::ecs::Res<hud::Display> display, Reach reach);

// The bar of the sliders: left edge, width, steps, multiplier, wheel step.
struct Bar {
    float x0 = 258, w = 124;
    int steps = 100, times = 1, wheel = 5;
    bool phone = false;
};
Bar slider_bar(std::optional<Placement> placed, bool fine, bool shift);
// The value under the pointer's x on the bar.
std::uint8_t slider_value(const Bar& bar, float px);
// A desktop slider's bar top: 113 master, 147 music, 181 effects, 215 area (16 high).
float slider_top(Btn::Tag tag);
// Writes a slider's value into the record and logs it; whether it changed.
bool set_slider(Menu& menu, Btn::Tag tag, std::uint8_t value);

struct SliderInput {
    engine::ecs::MessageReader<engine::input::MouseWheel> wheels;
    engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse;
    std::optional<engine::ecs::Res<engine::input::Touches>> touches;
    static SliderInput from_params(engine::ecs::MessageReader<engine::input::MouseWheel> wheels,
                                   engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> keys,
                                   engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
                                   std::optional<engine::ecs::Res<engine::input::Touches>> touches) {
        return {wheels, keys, mouse, touches};
    }
};
using SliderButtons = engine::ecs::Query<const engine::ui::Interaction, const Btn>;
// Update: dragging and wheel-turning the volume sliders.
void sliders(PrimaryWindow window, engine::ecs::Res<hud::Display> display, SliderInput in,
             engine::ecs::Local<std::optional<Btn>> dragged, engine::ecs::ResMut<Menu> menu, engine::ecs::Res<Cover> cover,
             SliderButtons buttons);

using HoverRows = engine::ecs::Query<engine::ecs::Entity, const engine::ui::Interaction, const Btn,
                                     engine::ecs::Mut<engine::ui::BackgroundColor>, engine::ecs::With<Row>,
                                     engine::ecs::Changed<engine::ui::Interaction>>;
using RowTexts = engine::ecs::Query<const RowText, engine::ecs::Mut<engine::ui::TextColor>>;
// Update: Move-list and bar's-menu rows light up under the pointer.
void hover(HoverRows rows, RowTexts texts);
using RefusedPresses = engine::ecs::Query<const engine::ui::Interaction, const RefusedRow, engine::ecs::Changed<engine::ui::Interaction>>;
// Update: a click on a Move-list row that cannot be used says why in a message box over the
// list (and in the chat, which the list covers).
void refused_rows(RefusedPresses pressed, std::optional<engine::ecs::ResMut<chat::ChatLog>> log,
                  std::optional<engine::ecs::ResMut<ui::Asks>> asks);

// [SECTION] Saving (save.cpp)

// Writes the options line; a failed write is logged by the writer and tried again at the next change.
void write_options(const Saved& saved);
// Update, last of the chain: writes "options.txt" whenever a saved option changed.
void save(engine::ecs::Res<Menu> menu, engine::ecs::Local<std::optional<Saved>> last);

}  // namespace menu
