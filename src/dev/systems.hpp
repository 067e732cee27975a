// The developer systems dev::DevPlugin registers. Each reads its switches once, on its first
// run (the environment does not change during a run), and does nothing while they are absent.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vocab/actors/actor.hpp"
#include "combat/hover.hpp"
#include "combat/pacing.hpp"
#include "dev/dev.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "inventory/track.hpp"
#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "assets/animated.hpp"
#include "vocab/hud/display.hpp"

namespace touch {
struct MenuRows;
}

namespace dev {

// A script read once, with the index of its next step.
struct Script {
    bool read = false;
    std::optional<std::vector<std::string>> steps;  // none: the switch is off
    std::size_t next = 0;

    // Reads `name` on the first call; whether the script exists.
    bool load(const char* name);
};

using PrimaryWindow =
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::window::Window>, engine::ecs::With<engine::window::PrimaryWindow>>;

// [SECTION] Scripted input

struct InputOut {
    engine::ecs::MessageWriter<engine::input::KeyboardInput> keys;
    engine::ecs::MessageWriter<engine::input::MouseButtonInput> buttons;
    engine::ecs::MessageWriter<engine::input::TouchInput> touches;
    engine::ecs::MessageWriter<engine::input::MouseWheel> wheels;
    engine::ecs::MessageWriter<engine::window::WindowFocused> focus;
    std::optional<engine::ecs::ResMut<engine::input::ClickModifiers>> clicks;  // the scripted modifiers at each press
    static InputOut from_params(engine::ecs::MessageWriter<engine::input::KeyboardInput> keys,
                                engine::ecs::MessageWriter<engine::input::MouseButtonInput> buttons,
                                engine::ecs::MessageWriter<engine::input::TouchInput> touches,
                                engine::ecs::MessageWriter<engine::input::MouseWheel> wheels,
                                engine::ecs::MessageWriter<engine::window::WindowFocused> focus,
                                std::optional<engine::ecs::ResMut<engine::input::ClickModifiers>> clicks) {
        return {keys, buttons, touches, wheels, focus, clicks};
    }
};

// The figures and camera in the map's frame, as the hover's pick sees them.
using Actors = combat::HoverActors;
using OrbitCams = combat::HoverInputs::Cams;
using Heroes = engine::ecs::Query<const engine::render::Transform, engine::ecs::With<player::Player>>;

// Private state of dev::input.
struct InputState {
    Script script;
    bool minimized = false;
};

// What the input script reads of the game: the clock, the figures and camera "over" aims at,
// the display, and the bot's last blow that steps may count from.
struct InputView {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    Actors actors;
    OrbitCams cams;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<Strike>> strike;
    std::optional<engine::ecs::Res<touch::MenuRows>> menu;
    Heroes heroes;
    static InputView from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time, Actors actors,
                                 OrbitCams cams, std::optional<engine::ecs::Res<hud::Display>> display,
                                 std::optional<engine::ecs::Res<Strike>> strike,
                                 std::optional<engine::ecs::Res<touch::MenuRows>> menu, Heroes heroes) {
        return {time, actors, cams, display, strike, menu, heroes};
    }
};

// First: the VORN_INPUT script's due steps as engine input messages.
void input(InputOut out, engine::ecs::ResMut<FakeCursor> cursor, PrimaryWindow window, InputView view,
           engine::ecs::Local<InputState> state);
// PostUpdate: gives the window its own cursor back after the frame saw the scripted one.
void real_cursor(engine::ecs::Res<FakeCursor> cursor, PrimaryWindow window);

struct Typed {
    bool read = false;
    std::optional<std::u32string> text;
    std::size_t done = 0;
    bool enter_owed = false;
};
// PreUpdate: types VORN_TYPE one character each 0.15 s from 2 s on.
void type_keys(engine::ecs::MessageWriter<engine::input::KeyboardInput> keys, PrimaryWindow window,
               std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Local<Typed> typed);

// [SECTION] Packets

struct Fake {
    Script script;
    std::optional<float> shift;
};
// PreUpdate, after the server events: VORN_FAKE frames decoded as server events.
void fake(engine::ecs::MessageWriter<online::NetEvent> events, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
          std::optional<engine::ecs::Res<hud::Stats>> stats, engine::ecs::Query<const player::Player> hero,
          engine::ecs::Query<const actors::Actor> actors, engine::ecs::Local<Fake> state);
// The bytes of one fake step's words; none when an "id:" names no monster in view.
struct FakeContext {
    std::optional<std::pair<std::int32_t, std::int32_t>> hero;
    std::vector<std::pair<std::uint16_t, std::uint16_t>> monsters;  // (kind, server id), living, in query order
};
std::optional<std::vector<std::uint8_t>> fake_bytes(const std::vector<std::string_view>& words, const FakeContext& c);

// A client packet with its length field written from its size; none unless it starts with a
// frame kind (C1 to C4) and fits that kind's length field.
std::optional<std::vector<std::uint8_t>> framed(std::vector<std::uint8_t> bytes);

// Update: VORN_SEND packets put on the game-server line.
void send(std::optional<engine::ecs::Res<engine::time::Time<>>> time, std::optional<engine::ecs::Res<hud::Stats>> stats,
          std::optional<engine::ecs::ResMut<online::Server>> server, engine::ecs::Local<Script> script);

// [SECTION] Screenshots

// Shared with the save observers: how many shots were written and whether one failed.
struct ShotLog {
    std::uint32_t asked = 0;
    std::uint32_t written = 0;
    bool failed = false;
};
struct Shots {
    bool read = false;
    std::optional<std::string> path;
    double start = 4.0, gap = 0.2;
    std::uint32_t count = 1;
    std::shared_ptr<ShotLog> log = std::make_shared<ShotLog>();
};
// The file of screenshot n (from 1) of `count`.
std::string shot_file(const std::string& path, std::uint32_t n, std::uint32_t count);
// Update: the timed screenshots of VORN_SHOT; ends the run once they are written (code 0) or
// when one cannot be written (code 1).
void screenshot_and_quit(engine::ecs::Commands commands, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                         std::optional<engine::ecs::Res<Offscreen>> offscreen,
                         engine::ecs::MessageWriter<engine::app::AppExit> exit, engine::ecs::Local<Shots> shots);

// [SECTION] Test bot

// A destination "X,Y" or "MAP:X,Y" on map `map`; none for another map or a bad text.
std::optional<player::Tile> goto_in(std::string_view text, std::uint16_t map);
// VORN_GOTO on map `map`.
std::optional<player::Tile> goto_for(std::uint16_t map);
// The bot's destination at `t`: the last due VORN_GOTO_AT entry for this map, else VORN_GOTO.
std::optional<player::Tile> destination(float t, std::uint16_t map);
// A gauge below `tenths` tenths of its maximum (and a maximum above 0).
bool drink_due(std::uint32_t value, std::uint32_t max, std::uint32_t tenths);

struct BotIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Query<const actors::Actor> actors;
    std::optional<engine::ecs::Res<hud::Stats>> stats;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<combat::Stuck>> stuck;  // targets the fight gave up on
    std::optional<engine::ecs::ResMut<skills::Skills>> skills;  // the cast mode's aim
    std::optional<engine::ecs::Res<skills::SkillBook>> book;     // classes the cast mode's skill
    static BotIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                             std::optional<engine::ecs::Res<world::Map>> map, engine::ecs::Query<const actors::Actor> actors,
                             std::optional<engine::ecs::Res<hud::Stats>> stats,
                             std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
                             std::optional<engine::ecs::ResMut<inventory::Drinks>> drinks,
                             std::optional<engine::ecs::Res<online::Server>> server,
                             std::optional<engine::ecs::Res<combat::Stuck>> stuck,
                             std::optional<engine::ecs::ResMut<skills::Skills>> skills,
                             std::optional<engine::ecs::Res<skills::SkillBook>> book) {
        return {time, map, actors, stats, inventory, drinks, server, stuck, skills, book};
    }
};
struct BotState {
    bool read = false;
    std::string mode;
    float next_think = 0, potion_time = 0;
    bool struck = false, told_cast = false;  // told_cast: the missing skill was logged
    std::int64_t last_report = -1;
};
// Update: the test bot of VORN_BOT ("fight", "strike", "cast", "walk", "goto").
void bot(BotIn in, engine::ecs::Query<engine::ecs::Mut<player::Player>> heroes,
         std::optional<engine::ecs::ResMut<player::MoveMarker>> marker, engine::ecs::Local<BotState> state,
         std::optional<engine::ecs::ResMut<Strike>> strike);

// [SECTION] Small scripted actions

// A switch read once whose action happens once.
struct Once {
    bool read = false, done = false;
    std::optional<std::string> text;
    bool load(const char* name);
};
// VORN_MOVE: "FROM,TO" pairs separated by ";" (bad pieces dropped).
std::vector<std::pair<std::uint8_t, std::uint8_t>> move_list(std::string_view text);
struct GlidePoint {
    glm::vec2 tile{0};  // the tile's centre
    float pause = 0;
};
// VORN_GLIDE: tile texts for map `map`, each optionally "+PAUSE"; other maps' points dropped.
std::vector<GlidePoint> glide_points(std::string_view text, std::uint16_t map);
struct GlideAt {
    std::size_t index = 0;
    glm::vec2 position{0};
    float pause = 0;
};
struct Glide {
    bool read = false;
    std::vector<GlidePoint> points;
    float speed = 5.0f;
    std::optional<GlideAt> at;
};
struct Moves {
    bool read = false;
    std::vector<std::pair<std::uint8_t, std::uint8_t>> list;
    std::size_t next = 0;
};

// Update: VORN_SAY says its line once after 5 s in the world.
void say(std::optional<engine::ecs::Res<engine::time::Time<>>> time, std::optional<engine::ecs::Res<hud::Stats>> stats,
         engine::ecs::MessageWriter<chat::Said> said, engine::ecs::Local<Once> once);
// Update, playing: VORN_POINTS "SECONDS N" sets the free points once (locally).
void points(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
            std::optional<engine::ecs::ResMut<hud::Stats>> stats, engine::ecs::Local<Once> once);
struct TalkIn {
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    std::optional<engine::ecs::Res<windows::Open>> windows;
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Query<const actors::Actor> actors;
    static TalkIn from_params(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                              std::optional<engine::ecs::Res<windows::Open>> windows,
                              std::optional<engine::ecs::Res<online::Server>> server,
                              std::optional<engine::ecs::Res<world::Map>> map,
                              engine::ecs::Query<const actors::Actor> actors) {
        return {time, windows, server, map, actors};
    }
};
// Update: VORN_TALK walks to a named NPC and asks to talk.
void talk(TalkIn in, engine::ecs::Query<engine::ecs::Mut<player::Player>> heroes, engine::ecs::Local<Once> once);
// Update: VORN_MOVE moves inventory items, the first at 6 s and one every 3 s.
void moves(std::optional<engine::ecs::Res<engine::time::Time<>>> time,
           std::optional<engine::ecs::ResMut<inventory::Inventory>> inventory,
           std::optional<engine::ecs::Res<online::Server>> server, engine::ecs::Local<Moves> state);
// Update: VORN_GLIDE glides the hero over a local map.
void glide(std::optional<engine::ecs::Res<engine::time::Time<>>> time, std::optional<engine::ecs::Res<LocalMap>> local,
           std::optional<engine::ecs::Res<world::Map>> map,
           engine::ecs::Query<engine::ecs::Mut<player::Player>, engine::ecs::Mut<engine::render::Transform>> hero,
           engine::ecs::Local<Glide> state);

// [SECTION] Small switches

struct MapStage {
    bool read = false;
    std::optional<std::uint16_t> map;
    std::optional<float> first_seen;
    std::uint8_t stage = 0;
};
// Update: VORN_MAP shows a map locally and puts the hero on it.
void show_map(engine::ecs::Commands commands, std::optional<engine::ecs::Res<engine::time::Time<>>> time,
              std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
              engine::ecs::MessageWriter<world::ShowMap> ask, std::optional<engine::ecs::Res<world::Map>> map,
              engine::ecs::Query<engine::ecs::Mut<player::Player>, engine::ecs::Mut<engine::render::Transform>> hero,
              engine::ecs::Local<MapStage> stage);

struct Frames {
    bool read = false, on = false;
    double secs = 0;  // wall clock
    std::uint32_t frames = 0;
    std::uint64_t draws = 0, upload_bytes = 0, triangles = 0;  // the renderer's, summed over the frames
};
// Update: VORN_FPS logs the frames drawn, the wall time they took, the rate and the renderer's
// draws, uploads and triangles a frame, every 5 s.
void fps(std::optional<engine::ecs::Res<engine::time::Time<engine::time::Real>>> time,
         std::optional<engine::ecs::Res<engine::render::FrameStats>> drawn, engine::ecs::Local<Frames> frames);

// Update, first frame: VORN_OPEN opens the inventory and the character window (closed otherwise).
void open_windows(std::optional<engine::ecs::ResMut<windows::Open>> open, engine::ecs::Local<bool> done);

struct Pose {
    bool read = false;
    std::optional<float> zoom;
    std::optional<std::pair<std::size_t, float>> pose;
};
// Update, after the hero's control: VORN_ZOOM pins the camera distance, VORN_POSE the hero's pose.
void pose(engine::ecs::Query<engine::ecs::Mut<assets::Animated>, engine::ecs::With<player::Player>> hero,
          engine::ecs::Query<engine::ecs::Mut<player::OrbitCam>> cams, engine::ecs::Local<Pose> state);

}  // namespace dev
