// The fan menu of phone mode: its tables of keys and chat rows, its state fan::Fan, the layout
// on an arc or in a column (fan::place), the entities and their staggered unfolding, and the
// systems that open, arm and carry out the quick actions.
//   model.cpp    the tables, fan::dev, control, apply, tick, track, reset
//   layout.cpp   the key arc or column, label placement (fan::crowd), fan::place
//   build.cpp    fan::make_icons, build, animate
#pragma once

#include <glm/vec2.hpp>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/color.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "ui/panes.hpp"
#include "ui/rect.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/cmdwin/arm.hpp"
#include "vocab/fan/fan.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/safe/areas.hpp"
#include "vocab/touch_hud/icons.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"
#include "social/social.hpp"

namespace fan {

// [SECTION] Tables

enum class Item : std::uint8_t { Map = 0, Look = 1, Party = 2, Trade = 3, Command = 4, Global = 5 };
enum class Row : std::uint8_t { Normal = 0, Party = 1, Guild = 2, Whisper = 3, Global = 4 };
std::string_view name(Item i);
std::string_view name(Row r);

struct KeyRow {
    std::string_view label;
    std::string_view picture;
    Item item;
    std::optional<engine::input::KeyCode> key;
};
inline constexpr std::array<KeyRow, 6> ITEMS{{
    {"Map", "map", Item::Map, engine::input::KeyCode::Tab},       // 0
    {"Wiki lookup", "wiki", Item::Look, std::nullopt},            // 1
    {"Command", "command", Item::Command, engine::input::KeyCode::KeyD},  // 2
    {"Party", "party", Item::Party, std::nullopt},                // 3
    {"Trade", "trade", Item::Trade, std::nullopt},                // 4
    {"Global chat", "chatw", Item::Global, std::nullopt},         // 5
}};
static_assert(ITEMS.size() == 6, "the fan has six keys");

struct ChatRow {
    std::string_view label;
    Row row;
    std::array<std::uint8_t, 3> colour;
};
inline constexpr std::array<ChatRow, 5> ROWS{{
    {"Global chat", Row::Global, {255, 150, 255}},  // 0
    {"Whisper", Row::Whisper, {255, 200, 50}},      // 1
    {"Guild", Row::Guild, {0, 255, 150}},           // 2
    {"Party", Row::Party, {0, 200, 255}},           // 3
    {"Normal", Row::Normal, {230, 230, 230}},       // 4
}};
static_assert(ROWS.size() == 5, "the chat menu has five rows");

// [SECTION] State

struct FanTarget {
    glm::vec2 pos{0};
    bool is_row = false;
    std::uint8_t value = 0;  // an Item for a key, a Row for a row
    float radius = 0;        // a key's hit radius; 0 for rows
    friend bool operator==(const FanTarget&, const FanTarget&) = default;
};

struct KeyPlace {
    glm::vec2 centre{0};
    float radius = 0;
    float angle = 0;  // degrees
    friend bool operator==(const KeyPlace&, const KeyPlace&) = default;
};

// The cached layout and what it was computed from.
struct FanLayout {
    std::vector<KeyPlace> keys;
    glm::vec2 anchor{0};
    float radius = 0;
    ui::Rect fan_key, chat_key;
    safe::Insets insets;
    float width = 0, height = 0, scale = 1;
    std::vector<ui::Rect> labels;
    friend bool operator==(const FanLayout&, const FanLayout&) = default;
};

// Resource: the menu's state.
struct Fan {
    std::vector<FanTarget> targets;
    glm::vec2 arc_centre{0};
    float arc_radius = 0;
    std::vector<float> key_angles;
    std::optional<FanLayout> layout;
    std::uint32_t dev_steps = 0;
    glm::vec2 origin{0};
    float key_half = 0;
    float unfold = 0;  // seconds, 0 to 0.235
    bool open = false;
    bool chat_open = false;
    bool armed = false;
    bool lit = false;
    bool fold_next = false;
};

// Message: one entry was chosen.
struct Do {
    bool is_row = false;
    std::uint8_t value = 0;  // Item or Row
    static Do pick(Item i) { return {false, std::uint8_t(i)}; }
    static Do row(Row r) { return {true, std::uint8_t(r)}; }
    friend bool operator==(const Do&, const Do&) = default;
};

// Components of the menu's entities.
struct FanKey { std::size_t index = 0; };
struct MenuRow { std::size_t index = 0; };
struct FanLabel { std::size_t index = 0; };
struct FanPart {};

inline constexpr float LANDED = 0.235f;

// [SECTION] Pure rules

// The fan scale: the game height over 402, within 0.85 to 1.1.
float fan_scale(float game_height);
// The keys' places on the arc (or the column on a tablet) for the phone keys' rectangles.
struct KeyInputs {
    ui::Rect fan_key, chat_key;
    safe::Insets insets;
    float width = 0, height = 0, scale = 1;
    bool tablet = false;
};
FanLayout key_layout(const KeyInputs& in);
// The score of a label rectangle: crowding of the keys, obstacles and placed labels, the safe area.
float crowd(ui::Rect r, const FanLayout& layout, const std::vector<ui::Rect>& obstacles, ui::Rect safe, float s);
// The first target the point hits.
std::optional<Do> hit(const std::vector<FanTarget>& targets, glm::vec2 p);
// The step a VORN_FAN script carries out next and its command; none while waiting or done.
struct Step {
    std::string step;
    std::string command;
};
std::optional<Step> next_step(std::string_view script, std::uint32_t done, double now);
// What a script command does.
struct Scripted {
    std::optional<bool> press;  // fan::Press with this chat flag
    bool fold = false;
    std::optional<Do> pick;
    std::optional<std::string> warning;
};
Scripted scripted(std::string_view command);
// The face for what is armed.
std::string_view face_name(bool look, const std::optional<cmdwin::Armed::Command>& armed);
// One tick of the unfold clock.
float unfolded(float unfold, bool open, float dt);

}  // namespace fan
