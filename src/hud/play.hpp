// The systems of the playing HUD: the hero's numbers from the server, building the HUD's
// nodes, the orbs, gauges and experience bar, floating damage numbers, the target bar, and
// the texts and points placed over the world. hud::HudPlugin registers them (hud/hud.hpp);
// the pure rules beside them are exposed for tests.
#pragma once

#include <array>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "vocab/chat/log.hpp"
#include "combat/hovered.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/frames.hpp"
#include "hud/hud.hpp"
#include "hud/parts.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/player/player.hpp"
#include "trade/trade.hpp"
#include "ui/panes.hpp"
#include "vocab/cashshop/toggle.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace hud {

// [SECTION] The hero's numbers

// Zen pick-ups waiting to be matched with zen gains, and the reverse (private to track_stats).
struct Coins {
    std::vector<float> pick_times;                               // piles gone, no gain seen yet
    std::vector<std::pair<std::uint32_t, float>> pending;        // gains, no pile gone yet
    std::vector<std::uint16_t> asked;                            // at most the latest 32
    std::unordered_map<std::uint16_t, glm::ivec2> zen_piles;     // drop id -> tile
    float busy_at = -1e9f;                                       // a zen-moving window was open

    // Drops entries two seconds old or older.
    void age(float now);
    // Appends the newly asked ids, keeping the latest 32.
    void take_asked(std::vector<std::uint16_t> ids);
    // A zen gain: the loot amounts to report now.
    std::vector<std::uint32_t> zen(std::uint32_t gain, float now, bool share);
    // Drops gone from the ground: the loot amounts to report now. `hero`: the hero's tile.
    std::vector<std::uint32_t> gone(const std::vector<std::uint16_t>& ids, std::optional<glm::ivec2> hero, float now);
};

using ChatOut = std::optional<engine::ecs::ResMut<chat::ChatLog>>;

struct TrackIn {
    engine::ecs::MessageReader<online::NetEvent> events;
    engine::ecs::MessageReader<world::MapSwitched> switched;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    engine::ecs::Query<const player::Player> hero;
    std::optional<engine::ecs::Res<windows::Open>> windows;
    engine::ecs::MessageReader<PickupAsked> asked;
    std::optional<engine::ecs::Res<party::Party>> party;
    std::optional<engine::ecs::Res<party::Rules>> rules;
    std::optional<engine::ecs::Res<trade::Store>> store;  // the hero's own store sells for zen
    static TrackIn from_params(engine::ecs::MessageReader<online::NetEvent> events,
                               engine::ecs::MessageReader<world::MapSwitched> switched,
                               std::optional<engine::ecs::Res<world::Map>> map,
                               std::optional<engine::ecs::Res<engine::time::Time<>>> time,
                               engine::ecs::Query<const player::Player> hero,
                               std::optional<engine::ecs::Res<windows::Open>> windows,
                               engine::ecs::MessageReader<PickupAsked> asked,
                               std::optional<engine::ecs::Res<party::Party>> party,
                               std::optional<engine::ecs::Res<party::Rules>> rules,
                               std::optional<engine::ecs::Res<trade::Store>> store) {
        return {events, switched, map, time, hero, windows, asked, party, rules, store};
    }
};
struct TrackOut {
    ChatOut chat;
    engine::ecs::MessageWriter<Looted> looted;
    static TrackOut from_params(ChatOut chat, engine::ecs::MessageWriter<Looted> looted) { return {chat, looted}; }
};

// Update, every screen, first of the HUD chain.
void track_stats(TrackIn in, TrackOut out, engine::ecs::ResMut<Stats> stats, engine::ecs::Local<Coins> coins);

// Update, after track_stats: shows the HUD's nodes in Playing and hides them elsewhere, in the
// frames the screen state changed.
void show_hud(engine::ecs::Res<engine::app::State<login::Screen>> state,
              engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, engine::ecs::With<HudPart>> parts,
              engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<HudPart>, engine::ecs::Without<engine::render::Visibility>> bare,
              engine::ecs::Commands commands, engine::ecs::Local<std::optional<login::Screen>> last);

// On leaving Playing: forgets target life, the hero's cast and held hits.
void reset_game(engine::ecs::ResMut<TargetHealth> health, engine::ecs::ResMut<Casting> casting,
                engine::ecs::ResMut<Held> held, engine::ecs::ResMut<Summon> summon,
                engine::ecs::Query<engine::ecs::Entity, engine::ecs::Has<player::Player>, engine::ecs::With<assets::AbilityLight>> lights,
                engine::ecs::Commands commands);

// [SECTION] Building the HUD

// A HUD picture of the data folder's "Interface" folder; the engine's white picture, with a
// warning naming the file, when it cannot be read.
engine::asset::Handle<engine::render::Image> picture(assets::Loader& loader, std::string_view file);

// Startup: loads the sheets and builds every node of the HUD.
void setup_hud(engine::ecs::Commands commands, assets::Loader loader, engine::ecs::ResMut<Sheets> sheets,
               engine::ecs::ResMut<engine::asset::Assets<engine::ui::UiMaterial>> materials,
               engine::ecs::ResMut<TargetFills> fills);

// [SECTION] Orbs, gauges and the experience bar

// Experience total at which level n ends.
std::uint64_t exp_need(std::uint64_t n);
// Tenths of the current level done (0 to 9.999).
float exp_tenths(std::uint64_t experience, std::uint16_t level);
// How much of an orb is empty: 0 full, 1 empty; a maximum of 0 shows a full orb.
float orb_empty(std::uint32_t cur, std::uint32_t max);
// The screen counts as a phone (touch builds only): its game height is under 460.
bool phone_screen(const engine::window::Window& window, const Display& display);

struct GaugeIn {
    engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    engine::ecs::Res<engine::app::State<login::Screen>> state;
    engine::ecs::Res<Stats> stats;
    engine::ecs::Res<Sheets> sheets;
    std::optional<engine::ecs::Res<inventory::Inventory>> inventory;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<world::Undrawn>> undrawn;
    std::optional<engine::ecs::Res<effects::Buffs>> buffs;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    engine::ecs::Query<const player::Player> hero;
    engine::ecs::Res<Display> display;
    static GaugeIn from_params(
        engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
        engine::ecs::Res<engine::app::State<login::Screen>> state, engine::ecs::Res<Stats> stats,
        engine::ecs::Res<Sheets> sheets, std::optional<engine::ecs::Res<inventory::Inventory>> inventory,
        std::optional<engine::ecs::Res<world::Map>> map, std::optional<engine::ecs::Res<world::Undrawn>> undrawn,
        std::optional<engine::ecs::Res<effects::Buffs>> buffs,
        std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::Query<const player::Player> hero,
        engine::ecs::Res<Display> display) {
        return {window, state, stats, sheets, inventory, map, undrawn, buffs, time, hero, display};
    }
};

// The experience glow's memory (private to gauges).
struct Glow {
    std::uint64_t last = 0;
    float from = 0;
    float since = -3.4e38f;
    // What the map readout was made of (map, whether the map is undrawn, tile x and y): made
    // anew only when one changes (the map's name looks for its terrain file).
    std::optional<std::array<std::int64_t, 4>> readout;
};

using GaugeNodes = engine::ecs::Query<const Gauge, const Virt, engine::ecs::Mut<engine::ui::Node>,
                                      engine::ecs::Mut<engine::ui::ImageNode>, engine::ecs::Mut<engine::render::Visibility>>;
using ExpNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const Virt, engine::ecs::With<ExpBar>>;
using GlowNodes = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::render::Visibility>,
                                     engine::ecs::With<ExpGlow>, engine::ecs::Without<ExpBar>, engine::ecs::Without<Gauge>>;
using ReadoutTexts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::With<Readout>>;
using BarNumbers = engine::ecs::Query<engine::ecs::Mut<BarNumber>>;

// Update, every screen, after show_hud.
void gauges(GaugeIn in, GaugeNodes orbs, ExpNodes bars, GlowNodes glows, ReadoutTexts readouts, BarNumbers numbers,
            engine::ecs::Commands commands, engine::ecs::Local<Glow> glow);

// Update, every screen: the big experience-tenth digit of phone screens.
void exp_tenth_big(
    engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
    engine::ecs::Res<Display> display, engine::ecs::Res<Stats> stats, engine::ecs::Res<BoldFont> bold,
    engine::ecs::Res<engine::app::State<login::Screen>> state,
    engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>, const engine::ecs::Children, engine::ecs::With<ExpTenthBig>> nodes,
    engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, engine::ecs::Mut<engine::ui::TextFont>> texts);

// [SECTION] Damage numbers

// Spawns the digit pictures of `value` on the bar (centre x, top y in virtual pixels).
std::vector<engine::ecs::Entity> number(engine::ecs::Commands& commands, const Sheets& sheets, std::uint32_t value,
                                        float centre_x, float top_y);

// Colour and size of a damage number by its kind (damage 0: the miss mark's).
struct Look {
    glm::vec3 colour{1};
    float size = 15;
};
Look hit_look(const HitFrame& hit);

// The drawing layers of a hit: (darken, rise, grow), in drawing order.
struct Layer {
    float darken = 0, rise = 0, grow = 0;
};
std::vector<Layer> hit_layers(const HitFrame& hit);

// The damage system's memory between frames.
struct Hits {
    std::unordered_map<std::uint16_t, std::uint32_t> counts;                 // last frame's spells on their way
    std::unordered_map<std::uint16_t, std::pair<std::uint32_t, float>> streaks;  // target -> (count, last time)
    bool full_warned = false;  // the numbers on screen reached MAX_POINTS; said once until there is room
};

// The most damage numbers flying at once: far above any fight, so a flood of hit frames cannot
// fill the screen and the memory with them. Hits past it still count; their numbers are not shown.
inline constexpr std::size_t MAX_POINTS = 300;

struct HitIn {
    engine::ecs::MessageReader<online::NetEvent> events;
    std::optional<engine::ecs::Res<Sheets>> sheets;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    std::optional<engine::ecs::Res<effects::Inbound>> inbound;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const assets::Animated>, engine::ecs::With<player::Player>> hero;
    engine::ecs::Query<const engine::render::GlobalTransform> placed;
    std::optional<engine::ecs::Res<Summon>> summon;
    static HitIn from_params(
        engine::ecs::MessageReader<online::NetEvent> events, std::optional<engine::ecs::Res<Sheets>> sheets,
        std::optional<engine::ecs::Res<actors::Actors>> actors, std::optional<engine::ecs::Res<effects::Inbound>> inbound,
        std::optional<engine::ecs::Res<engine::time::Time<>>> time,
        engine::ecs::Query<engine::ecs::Entity, engine::ecs::Opt<const assets::Animated>, engine::ecs::With<player::Player>> hero,
        engine::ecs::Query<const engine::render::GlobalTransform> placed, std::optional<engine::ecs::Res<Summon>> summon) {
        return {events, sheets, actors, inbound, time, hero, placed, summon};
    }
};
struct HitOut {
    engine::ecs::ResMut<TargetHealth> health;
    engine::ecs::ResMut<Casting> casting;
    engine::ecs::ResMut<Held> held;
    engine::ecs::MessageWriter<Struck> struck;
    engine::ecs::Commands commands;
    static HitOut from_params(engine::ecs::ResMut<TargetHealth> health, engine::ecs::ResMut<Casting> casting,
                              engine::ecs::ResMut<Held> held, engine::ecs::MessageWriter<Struck> struck,
                              engine::ecs::Commands commands) {
        return {health, casting, held, struck, commands};
    }
};

// Update, Playing: turns hit frames into floating numbers when the blow or spell lands.
void damage_numbers(HitIn in, HitOut out, engine::ecs::Query<const Point> points, engine::ecs::Local<Hits> memory);

// [SECTION] World texts and points

// Spawns a damage point's pictures and its record.
void spawn_point(engine::ecs::Commands& commands, const Sheets& sheets, glm::vec3 at, bool is_number,
                 std::uint32_t number, glm::vec3 colour, float size);

// The cameras the HUD projects with: the hero's orbit camera, else the active camera of the
// highest order (screens without the hero's camera, tests).
using OrbitCams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                     engine::ecs::Has<player::OrbitCam>>;

using WorldTexts = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<WorldText>, engine::ecs::Mut<engine::ui::Node>,
                                      engine::ecs::Opt<const engine::ui::ComputedNode>,
                                      engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextFont>>,
                                      engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextColor>>>;

// PostUpdate (HudLayout): places, sizes, fades and removes world texts.
void place_world_text(std::optional<engine::ecs::Res<engine::time::Time<>>> time, OrbitCams cams,
                      engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
                      engine::ecs::Res<Display> display, engine::ecs::ResMut<Overhead> overhead, WorldTexts texts,
                      engine::ecs::Query<const engine::render::GlobalTransform> placed,
                      engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<engine::render::Visibility>> present,
                      engine::ecs::Commands commands);

using PointParts = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, engine::ecs::Mut<engine::ui::ImageNode>>;

// The least height of a damage digit on the screen, in virtual pixels (times the layout
// scale): far from the camera, or shrunk to its resting size, a digit stays readable.
inline constexpr float POINT_LEAST = 16;
// The digit size in world units a point is drawn at: `size`, or the size whose picture is
// `least` logical pixels high when that is larger (k: logical pixels per world unit there).
float shown_point_size(float size, float k, float least);

// PostUpdate (HudLayout): lifts, shrinks and fades the damage points.
void place_points(std::optional<engine::ecs::Res<engine::time::Time<>>> time, OrbitCams cams,
                  engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Point>> points, PointParts parts,
                  engine::ecs::Commands commands,
                  std::optional<engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>> window,
                  std::optional<engine::ecs::Res<Display>> display);

// On leaving Playing: removes every point and its pictures.
void clear_points(engine::ecs::Query<engine::ecs::Entity, const Point> points, engine::ecs::Commands commands);

// [SECTION] Target name and life

// Update, every screen, before target_name: remembers reported life per object.
void health_memory(engine::ecs::MessageReader<online::NetEvent> events,
                   engine::ecs::MessageReader<world::MapSwitched> switched, engine::ecs::ResMut<TargetHealth> health);

// The bar's colours.
struct Scheme {
    engine::render::Color back, top, right_bottom, left, fill_top, fill_bottom, text;
};
const Scheme& scheme(bool blue);

struct TargetIn {
    engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window;
    std::optional<engine::ecs::Res<combat::Hovered>> hovered;
    engine::ecs::Query<const player::Player> hero;
    engine::ecs::Query<const actors::Actor> actors;
    std::optional<engine::ecs::Res<actors::Actors>> ids;
    engine::ecs::Res<TargetHealth> health;
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Res<TargetFills> fills;
    engine::ecs::Query<const engine::ecs::Children> children;
    engine::ecs::Res<Display> display;
    static TargetIn from_params(
        engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> window,
        std::optional<engine::ecs::Res<combat::Hovered>> hovered, engine::ecs::Query<const player::Player> hero,
        engine::ecs::Query<const actors::Actor> actors, std::optional<engine::ecs::Res<actors::Actors>> ids,
        engine::ecs::Res<TargetHealth> health, std::optional<engine::ecs::Res<world::Map>> map,
        engine::ecs::Res<TargetFills> fills, engine::ecs::Query<const engine::ecs::Children> children,
        engine::ecs::Res<Display> display) {
        return {window, hovered, hero, actors, ids, health, map, fills, children, display};
    }
};

// What the bar last showed (private to target_name).
struct Shown {
    std::optional<engine::ecs::Entity> entity;
    std::optional<std::uint8_t> life;
    std::optional<std::uint32_t> level;
    bool any = false;
};

using TargetBars = engine::ecs::Query<engine::ecs::Mut<engine::ui::Node>, const engine::ecs::Children, engine::ecs::With<TargetName>>;
using TargetParts = engine::ecs::Query<const BarPart, engine::ecs::Mut<engine::ui::Node>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::BackgroundColor>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::BorderColor>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::Text>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextColor>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextFont>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::TextShadow>>,
                                       engine::ecs::Opt<engine::ecs::Mut<engine::ui::MaterialNode>>>;

// Update, every screen: the target bar at the top.
void target_name(TargetIn in, TargetBars bars, TargetParts parts, engine::ecs::Local<Shown> shown);

// [SECTION] Bar buttons

// What the bar buttons open and close; a null member is not there to change.
struct ButtonState {
    windows::Open* open = nullptr;
    menu::Menu* menu = nullptr;
    ui::Panes* panes = nullptr;
    cashshop::Toggle* shop = nullptr;
};
// A press of one bar button (logged): the cash shop, the character window, the inventory, the
// friends window or the game menu flips.
void press_bar_button(BarButton::Kind kind, ButtonState& state);
// The frame a button shows, in virtual rows of its picture: 0 normal, 41 hovered, 82 pressed
// or open, 123 hovered while open.
float button_row(engine::ui::Interaction interaction, bool open);
using BarButtons = engine::ecs::Query<engine::ecs::Ref<engine::ui::Interaction>, const BarButton, engine::ecs::Mut<engine::ui::ImageNode>>;
// Update, while playing, first of the HUD chain: presses and pictures of the five buttons.
void bar_buttons(BarButtons buttons, engine::ecs::Res<Stats> stats, std::optional<engine::ecs::ResMut<windows::Open>> open,
                 std::optional<engine::ecs::ResMut<menu::Menu>> menu, std::optional<engine::ecs::ResMut<ui::Panes>> panes,
                 std::optional<engine::ecs::ResMut<cashshop::Toggle>> shop, engine::ecs::Local<bool> free_points);

}  // namespace hud
