// Starting and stopping the helper with the server's consent: the requests, the server's
// answers (helper::status_of), stopping on the client (helper::stop), the short texts the
// helper shows, the start overrides of the environment, and the systems of the chain's head:
// toggle (the Z key, helper::Play, the developer walk), status (every server answer about the
// helper and its settings block), defaults, manual and hold (the pauses), price_sync, and
// leave (on leaving the game).
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/time/time.hpp"
#include "skills/skills.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/helper/setup.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace helper {

namespace ecs = engine::ecs;

inline constexpr std::uint16_t MIN_LEVEL = 20;
inline constexpr float PAUSE_SECS = 1.5f;
inline constexpr std::int32_t TELEPORT_KEEPS = 12;  // tiles a teleport may move the hero and keep hunting
inline constexpr std::int32_t GATHER_SAFE = 4;      // no gather with a safe tile this close

// Light blue for the helper's own lines, orange for refusals and zen running out.
inline constexpr chat::Colour SAID = chat::Colour::linear(0.8235f, 0.902f, 1.0f, 1.0f);
inline constexpr chat::Colour REFUSED = chat::Colour::linear(1.0f, 0.4706f, 0.3137f, 1.0f);

// [SECTION] Requests and answers

// Start (C1 05 BF 51 00) and stop (C1 05 BF 51 01) requests; dropped while the line is down.
void ask_start(net::Net* line);
void ask(net::Net* line);
// The server's answer in a C1 .. BF 51 frame of more than 12 bytes; none for any other frame.
std::optional<Status> status_of(std::span<const std::uint8_t> frame);
// "Start", "Paid(10000)", "Stop".
std::string to_string(const Status& s);

// [SECTION] Stopping and texts

// Cancels the cast the helper asked for (the skills' aim and request).
void cancel_cast(skills::Skills* skills);
// Stops a running helper on the client: the cast cancelled, a chat line and a log line.
void stop(Helper& helper, skills::Skills* skills, chat::ChatLog* log, std::string_view reason);
// The settings window's "Set": a new home, the way home forgotten.
void set_home(Helper& helper, std::int32_t x, std::int32_t y);
// Why the helper may not start: dead, or under level 20; none when it may. refuses() says
// whether there is a refusal without making its text.
std::optional<std::string> refusal(std::uint16_t level, bool dead);
inline bool refuses(std::uint16_t level, bool dead) { return dead || level < MIN_LEVEL; }
// 1234567 -> "1,234,567".
std::string zen_text(std::uint32_t zen);
std::string cant_yet(std::string_view skill, std::uint16_t needs, std::uint16_t level);
std::string lack_text(Lack lack);
// "(x, y)".
std::string tile_text(Tile t);
// The helper's run state at a start: home on the hero's tile on `map`, the clocks at `now`.
Helper started_at(Tile hero, std::uint16_t map, float now);

// [SECTION] Start overrides

// The developer switches read at each start, in their order (VORN_HELPER_ROAM ... _AE); they
// change the settings in memory only.
void start_env(Setup& setup, const skills::SkillBook* book);
// A number of the overrides: an optional "+" and digits; none for anything else.
std::optional<std::uint32_t> env_number(std::string_view name);
// Three comma-separated skill numbers; entries that do not read give 0.
std::array<std::uint16_t, 3> skill_list(std::string_view value);
// VORN_HELPER_HEAL's entry as tenths: above 9 min(v / 10, 9), 0..9 gives 1, unreadable 6.
std::uint8_t heal_tenths(std::string_view entry);
// The developer pick-up switches (VORN_HELPER_PICK_ALL, _LEAST, _ROWS, _NAMES).
void dev_obtaining(Config& config);
// The activation skills and raven of VORN_HELPER_ACTS and VORN_HELPER_RAVEN; true when either applied.
bool dev_lord(Setup& setup);

// [SECTION] Systems

// Whether the basic skill is an area skill, classed by `book` (null: no book read).
bool area_basic(const Config& config, const skills::SkillBook* book);

struct ToggleIn {
    std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    std::optional<ecs::Res<hud::Typing>> typing;
    std::optional<ecs::Res<menu::Menu>> menu;
    std::optional<ecs::Res<engine::time::Time<>>> time;
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<online::Server>> server;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<skills::SkillBook>> book;
    const skills::SkillBook* skill_book() const { return book ? &**book : nullptr; }
    static ToggleIn from_params(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                                std::optional<ecs::Res<hud::Typing>> typing, std::optional<ecs::Res<menu::Menu>> menu,
                                std::optional<ecs::Res<engine::time::Time<>>> time, std::optional<ecs::Res<world::Map>> map,
                                std::optional<ecs::Res<online::Server>> server, std::optional<ecs::Res<hud::Stats>> stats,
                                std::optional<ecs::Res<skills::SkillBook>> book) {
        return {keys, typing, menu, time, map, server, stats, book};
    }
};
// The helper's own state and the hero's, which the head of the chain writes.
struct RunOut {
    ecs::ResMut<Helper> helper;
    ecs::ResMut<Setup> setup;
    std::optional<ecs::ResMut<skills::Skills>> skills;
    std::optional<ecs::ResMut<chat::ChatLog>> log;
    static RunOut from_params(ecs::ResMut<Helper> helper, ecs::ResMut<Setup> setup,
                              std::optional<ecs::ResMut<skills::Skills>> skills,
                              std::optional<ecs::ResMut<chat::ChatLog>> log) {
        return {helper, setup, skills, log};
    }
};
using HeroQuery = ecs::Query<ecs::Mut<player::Player>>;

// Where VORN_HELPER ("map:x,y" or "x,y") sends the hero before starting the helper.
struct DevWalk {
    std::optional<std::uint16_t> map;
    Tile to;
};
std::optional<DevWalk> parse_walk(std::string_view value);
// The developer walk: the variable once read, its step and when its wait began.
struct Walk {
    bool read = false;
    std::optional<DevWalk> to;
    std::uint8_t step = 0;
    std::optional<float> since;
};
void toggle(ToggleIn in, RunOut out, ecs::MessageReader<Play> play, ecs::MessageReader<engine::input::KeyboardInput> presses,
            HeroQuery hero, ecs::Local<Walk> walk);

void status(ecs::MessageReader<online::NetEvent> events, ecs::MessageReader<world::MapSwitched> switched, ToggleIn in,
            RunOut out, HeroQuery hero, ecs::Local<std::optional<Tile>> seen);
// The default buff slots once the skills are known and no settings came.
void defaults(std::optional<ecs::Res<skills::Skills>> skills, ecs::ResMut<Setup> setup);

struct ManualIn {
    std::optional<ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons;
    std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    std::optional<ecs::Res<hud::Typing>> typing;
    std::optional<ecs::Res<windows::PointerOverUi>> over_ui;
    std::optional<ecs::Res<engine::time::Time<>>> time;
    static ManualIn from_params(std::optional<ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons,
                                std::optional<ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                                std::optional<ecs::Res<hud::Typing>> typing,
                                std::optional<ecs::Res<windows::PointerOverUi>> over_ui,
                                std::optional<ecs::Res<engine::time::Time<>>> time) {
        return {buttons, keys, typing, over_ui, time};
    }
};
void manual(ManualIn in, ecs::ResMut<Helper> helper);
void hold(std::optional<ecs::Res<windows::Open>> open, ecs::ResMut<Helper> helper, HeroQuery hero);
void price_sync(std::optional<ecs::Res<online::Server>> server, ecs::ResMut<Helper> helper, ecs::ResMut<Setup> setup);

// Resource: the raven order being held, so it is not sent again and again.
struct RavenHold {
    bool held = false;         // an order was sent and is held
    std::uint16_t target = 0xFFFF;
    std::uint8_t order = 0;    // 0 basic, 1 random attack, 2 with owner, 3 attack target
    float sent_at = 0;
    Tile last_tile;            // the hero's tile at the previous run
    std::uint16_t last_map = 0;
    std::uint8_t last_dead = 2;  // the death flag at the previous run; 2 none yet
    bool reset = false;        // the server's raven state is unknown after a warp or respawn
    std::uint8_t tries = 0;
    friend bool operator==(const RavenHold&, const RavenHold&) = default;
};

void leave(std::optional<ecs::Res<online::Server>> server, ecs::ResMut<Helper> helper, ecs::ResMut<Setup> setup,
           std::optional<ecs::ResMut<RavenHold>> raven);

}  // namespace helper
