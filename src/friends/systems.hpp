// The friends plug-in's systems, in the order friends::FriendsPlugin registers them, and the
// drawing routines every window of the module shares. For the plug-in and the module's tests.
#pragma once

#include <optional>

#include <glm/vec2.hpp>

#include "assets/loader.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/window/window.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "friends/act.hpp"
#include "friends/friends.hpp"
#include "social/social.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/chat/log.hpp"
#include "net/addr.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/phone_app/asks.hpp"
#include "vocab/player/player.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/online/online.hpp"
#include "vocab/tooltip/line.hpp"
#include "vocab/wiki/letter.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"

namespace friends {

namespace ecs = engine::ecs;

using Line = std::optional<ecs::Res<online::Server>>;
// The line when one is open; requests sent through it are dropped while it is down.
net::Net* line_of(const Line& line);

// [SECTION] Server frames (packets.cpp, systems.cpp)

struct Screen {
    ecs::ResMut<ui::Panes> panes;
    ecs::ResMut<ui::Asks> asks;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    std::optional<ecs::Res<engine::time::Time<>>> clock;
    static Screen from_params(ecs::ResMut<ui::Panes> panes, ecs::ResMut<ui::Asks> asks,
                              std::optional<ecs::ResMut<chat::ChatLog>> log,
                              std::optional<ecs::Res<engine::time::Time<>>> clock) {
        return {panes, asks, log, clock};
    }
};
// What opening a granted room's link needs: the game-server line (its key family), the
// world's port offset and the hero's name.
struct Joining {
    Line line;
    std::optional<ecs::Res<net::World>> world;
    std::optional<ecs::Res<hud::Stats>> stats;
    static Joining from_params(Line line, std::optional<ecs::Res<net::World>> world,
                               std::optional<ecs::Res<hud::Stats>> stats) {
        return {line, world, stats};
    }
};
void packets(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Messenger> messenger, Screen screen, Joining joining);
void social(ecs::MessageReader<social::Social> requests, Line line);

// [SECTION] Presses (clicks.cpp)

using ActButtons = ecs::Query<const engine::ui::Interaction, const Act, ecs::Changed<engine::ui::Interaction>>;
struct Typed {
    ecs::ResMut<ui::Fields> fields;
    std::optional<ecs::ResMut<ui::Asks>> asks;
    std::optional<ecs::Res<inventory::Inventory>> inventory;
    static Typed from_params(ecs::ResMut<ui::Fields> fields, std::optional<ecs::ResMut<ui::Asks>> asks,
                             std::optional<ecs::Res<inventory::Inventory>> inventory) {
        return {fields, asks, inventory};
    }
};
struct Around {
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    std::optional<ecs::ResMut<windows::Open>> open;
    std::optional<ecs::Res<engine::time::Time<>>> clock;
    ecs::MessageWriter<wiki::OpenLetter> wiki;
    static Around from_params(std::optional<ecs::ResMut<chat::ChatLog>> log, std::optional<ecs::ResMut<windows::Open>> open,
                              std::optional<ecs::Res<engine::time::Time<>>> clock, ecs::MessageWriter<wiki::OpenLetter> wiki) {
        return {log, open, clock, wiki};
    }
};
// The press before: a second press of the same act within DOUBLE_PRESS seconds is a double.
inline constexpr float DOUBLE_PRESS = 0.5f;
struct LastPress {
    float at = 0;
    std::optional<Act> act;
    bool twice(const Act& a, float now);
};
void clicks(ActButtons buttons, ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes, Typed typed, Line line,
            Around around, ecs::Local<LastPress> last);
void answers(ecs::MessageReader<ui::Answer> answered, ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes,
             Line line);

// [SECTION] Windows (window.cpp, letters.cpp)

// The old-skin frame with its title and the two title-bar boxes.
void frame(ui::Paint& p, ui::Box rect, std::string_view title, std::int32_t layer, bool resizable);
// An invisible button carrying `act`, 5 layers above `layer`.
engine::ecs::Entity hit(ui::Paint& p, ui::Box rect, Act act, std::int32_t layer);
void friends_window(ui::Paint& p, ui::Box r, const Messenger& m);
void add_window(ui::Paint& p, ui::Box r);
void write_window(ui::Paint& p, ui::Box r, const Messenger& m);
void read_window(ui::Paint& p, ui::Box r, const Messenger& m);
// A chat room's window at base layer `b` (room_layer: 33 for the topmost room window, then 27,
// 21 and 15 for every lower one).
void room_window(ui::Paint& p, ui::Box r, const Messenger& m, const Room& room, std::int32_t b);
std::int32_t room_layer(const ui::Panes& panes, std::string_view id);
// The pieces of a room's lines that fit `rows` rows at `width` (font pixels), newest first.
std::vector<std::string> room_rows(const Room& room, float width, std::size_t rows);

void build(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Messenger> messenger);
// The shown items of the letter windows into windows::Pictures.
void pictures(ecs::Res<Messenger> messenger, ecs::Res<ui::Panes> panes,
              std::optional<ecs::Res<inventory::Inventory>> inventory, std::optional<ecs::ResMut<windows::Pictures>> out);

// [SECTION] Chat rooms (systems.cpp)

void room(ecs::ResMut<Messenger> messenger, ecs::Res<ui::Panes> panes);

// [SECTION] Prompts, text entry and keys (prompts.cpp)

// VORN_LETTER: recipient, title and body split at the first two "|".
struct LetterSwitch {
    std::string to, title, body;
    friend bool operator==(const LetterSwitch&, const LetterSwitch&) = default;
};
LetterSwitch letter_switch(std::string_view value);
// VORN_LETTER_SHOW: the first five pieces between "," that read as 0..255.
std::vector<std::uint8_t> show_switch(std::string_view value);
struct Hooks {
    std::optional<float> start;  // app seconds of the first frame with a known letter box
    bool letter = false, mailbox = false;  // mailbox: opened, or nothing to open
};
void submits(ecs::MessageReader<ui::Submit> entered, ecs::ResMut<ui::Fields> fields, Line line, ecs::ResMut<ui::Panes> panes,
             ecs::ResMut<Messenger> messenger);
void keys(ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> pressed, std::optional<ecs::Res<hud::Typing>> typing,
          std::optional<ecs::Res<menu::Menu>> menu, ecs::ResMut<ui::Panes> panes, std::optional<ecs::Res<windows::Open>> docked);
void gate(std::optional<ecs::Res<hud::Stats>> stats, ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes,
          std::optional<ecs::ResMut<chat::ChatLog>> log, ecs::Local<bool> was_open);
void hooks(ecs::ResMut<Messenger> messenger, ecs::ResMut<ui::Panes> panes, Line line,
           std::optional<ecs::Res<engine::time::Time<>>> clock, ecs::Local<Hooks> local,
           std::optional<ecs::Res<windows::Open>> docked);

// [SECTION] Pointer, picking and the alert (pointer.cpp)

using Win = ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
struct Pointer {
    std::optional<Win> window;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::ResMut<phone_app::Asks>> keyboard;
    static Pointer from_params(std::optional<Win> window, std::optional<ecs::Res<hud::Display>> display,
                               std::optional<ecs::ResMut<phone_app::Asks>> keyboard) {
        return {window, display, keyboard};
    }
};
struct Dragging {
    std::string_view id;
    glm::vec2 grab{0};  // the pointer minus the window's top-left corner
};
// The friend window whose title bar (less its 40-unit box strip) is under the pointer, topmost first.
std::optional<Dragging> drag_start(const ui::Panes& panes, glm::vec2 p);
// Opens the friend window at its place, or the nearest place where it hides no open window
// (the docked windows of `docked` included).
void open_friends(ui::Panes& panes, const windows::Open* docked = nullptr);
// The dragged window's new top-left, kept on the screen above the main bar.
glm::vec2 dragged_to(glm::vec2 p, glm::vec2 grab, glm::vec2 size);
void mouse(ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons, Pointer at, ecs::ResMut<ui::Panes> panes,
           ecs::Local<std::optional<Dragging>> drag, ecs::Res<ui::Asks> asks, ecs::ResMut<Messenger> messenger,
           ecs::ResMut<ui::Fields> fields);
// The bag slot and item a click at `p` picks: in the bag, else in the open personal store.
std::optional<std::pair<std::uint8_t, items::Item>> picked_item(const windows::Open& open, const inventory::Inventory& inv,
                                                               glm::vec2 p);
void pick(ecs::ResMut<engine::input::ButtonInput<engine::input::MouseButton>> buttons, Pointer at,
          ecs::ResMut<Messenger> messenger, ecs::Res<ui::Panes> panes, std::optional<ecs::Res<windows::Open>> open,
          std::optional<ecs::Res<inventory::Inventory>> inventory, std::optional<ecs::ResMut<player::Press>> press,
          std::optional<ecs::ResMut<chat::ChatLog>> log);
// The source row of the friend button's lit picture, none while dark.
std::optional<float> alert_row(const Messenger& m, float now, bool friends_open);
void alert(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Messenger> messenger,
           std::optional<ecs::Res<engine::time::Time<>>> clock, ecs::Local<std::optional<float>> drawn);

// The tip over the letters' shown items: its box node, spawned once, and what it shows.
struct ShowTip {};
struct TipIn {
    std::optional<Win> window;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<hud::BoldFont>> bold;
    static TipIn from_params(std::optional<Win> window, std::optional<ecs::Res<hud::Display>> display,
                             std::optional<ecs::Res<hud::Stats>> stats, std::optional<ecs::Res<hud::BoldFont>> bold) {
        return {window, display, stats, bold};
    }
};
struct TipKept {
    std::optional<ecs::Entity> box;
    std::optional<Picture> shown;
};
// Whether the sender still holds it, then the item's own tooltip.
std::vector<tooltip::Line> tip_lines(const Picture& shown, const Messenger& m, const hud::Stats& stats,
                                     const inventory::Inventory* inventory);
void tip(ecs::Commands commands, TipIn in, ecs::Res<Messenger> messenger, ecs::Res<ui::Panes> panes,
         std::optional<ecs::Res<inventory::Inventory>> inventory, ecs::Local<TipKept> kept);

// [SECTION] Staff letter portrait (photo.cpp)

struct PhotoCam {};
struct PhotoKessa {};
struct PhotoIn {
    std::optional<Win> window;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::Res<menu::Menu>> menu;
    std::optional<ecs::Res<ui::Asks>> asks;
    static PhotoIn from_params(std::optional<Win> window, std::optional<ecs::Res<hud::Display>> display,
                               std::optional<ecs::Res<menu::Menu>> menu, std::optional<ecs::Res<ui::Asks>> asks) {
        return {window, display, menu, asks};
    }
};
// The portrait box of a staff letter being read, while no box, menu or window above covers it.
std::optional<ui::Rect> photo_box(const Messenger& m, const ui::Panes& panes, bool menu_open, bool asking);
// How far the camera stands from a model of that radius to fit it into the viewport.
float photo_distance(float radius, glm::vec2 viewport);
void photo_camera(ecs::Commands commands);
void photo(ecs::Commands commands, assets::Loader loader, ecs::Res<Messenger> messenger, ecs::Res<ui::Panes> panes, PhotoIn in,
           ecs::Query<ecs::Mut<engine::render::Camera>, ecs::Mut<engine::render::Transform>, ecs::With<PhotoCam>> cameras,
           ecs::Query<ecs::Entity, ecs::With<PhotoKessa>> shown);

void reset(ecs::ResMut<Messenger> messenger);

}  // namespace friends
