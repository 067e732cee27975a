// The party plug-in's systems, in the order party::PartyPlugin registers them, with the
// parameter groups they share. For the plug-in and the module's tests.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "assets/loader.hpp"
#include "combat/hovered.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "party/party.hpp"
#include "vocab/pings/pings.hpp"
#include "social/social.hpp"
#include "ui/asks.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace party {

namespace ecs = engine::ecs;

// [SECTION] Components

// On an X button of the party window or a card: the slot it removes (the hero's own: leave).
struct Kick {
    std::uint8_t slot = 0;
};
// The party list's root node.
struct List {};
// A card of the party list, by member index.
struct Card {
    std::size_t index = 0;
};
// A card's grey hover plate.
struct CardGrey {
    std::size_t index = 0;
};
// A card's name text and the factor that fits it into its box.
struct CardName {
    float fit = 1;
};
// A life bar's root, by member name; its hover text; one of its ten segments.
struct Bar {
    std::string name;
};
struct BarTip {};
struct Seg {
    std::uint8_t index = 0;
};

// [SECTION] Shared parameters

using PrimaryWindow = ecs::Query<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
using Line = std::optional<ecs::Res<online::Server>>;
using Clock = std::optional<ecs::Res<engine::time::Time<>>>;

// The line when one is open; frames and chat lines sent through it are dropped while it is down.
net::Net* line_of(const Line& line);
// The hero's name; empty until known.
std::string_view hero_name(const std::optional<ecs::Res<hud::Stats>>& stats);

// [SECTION] Requests and preferences (requests.cpp)

void load_settings(std::optional<ecs::Res<hud::Stats>> stats, ecs::ResMut<Settings> settings, Line line);
// Writes the preferences to their owner's file; a failure is logged and the old file is kept.
void save(const Settings& settings);

struct Incoming {
    ecs::MessageReader<online::NetEvent> events;
    ecs::Query<const actors::Actor> actors;
    std::optional<ecs::Res<hud::Stats>> stats;
    ecs::Res<Settings> settings;
    std::optional<ecs::Res<friends::Messenger>> friends;
    std::optional<ecs::Res<guild::Guild>> guild;
    static Incoming from_params(ecs::MessageReader<online::NetEvent> events, ecs::Query<const actors::Actor> actors,
                                std::optional<ecs::Res<hud::Stats>> stats, ecs::Res<Settings> settings,
                                std::optional<ecs::Res<friends::Messenger>> friends,
                                std::optional<ecs::Res<guild::Guild>> guild) {
        return {events, actors, stats, settings, friends, guild};
    }
};
void packets(Incoming in, ecs::ResMut<Party> party, ecs::ResMut<Rules> rules, ecs::ResMut<ui::Asks> asks,
             std::optional<ecs::ResMut<chat::ChatLog>> log, Line line);

void keys(ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>> pressed, std::optional<ecs::Res<hud::Typing>> typing,
          std::optional<ecs::Res<menu::Menu>> menu, ecs::ResMut<ui::Panes> panes, Line line);
void social(ecs::MessageReader<social::Social> requests, std::optional<ecs::Res<hud::Stats>> stats, Line line);
void answers(ecs::MessageReader<ui::Answer> answered, Line line);

using KickButtons = ecs::Query<const engine::ui::Interaction, const Kick, ecs::Changed<engine::ui::Interaction>>;
void kicks(KickButtons buttons, Line line);

struct Forming {
    bool had_members = false;
    std::optional<double> deadline;  // app seconds
};
void push_on_forming(Clock clock, ecs::Res<Party> party, ecs::Res<Rules> rules, ecs::Res<Settings> settings,
                     std::optional<ecs::Res<hud::Stats>> stats, Line line, ecs::Local<Forming> state);

// [SECTION] Rules window (rules.cpp)

// Opens the rules window beside `beside` (when that is open), or closes it; true when opened.
bool toggle_rules(ui::Panes& panes, std::string_view beside);

using RuleButtons = ecs::Query<const engine::ui::Interaction, const RuleBtn, ecs::Changed<engine::ui::Interaction>>;
void rule_press(RuleButtons buttons, ecs::ResMut<ui::Panes> panes, ecs::Res<Party> party, ecs::Res<Rules> rules,
                ecs::ResMut<Settings> settings, std::optional<ecs::Res<hud::Stats>> stats, Line line);

struct RulesShown {
    std::optional<float> left;
    bool zen = false, join = false;
    Settings settings;
    std::vector<std::string> members;
    std::string hero;
    friend bool operator==(const RulesShown&, const RulesShown&) = default;
};
void rules_window(ui::Canvas canvas, ecs::Res<ui::Panes> panes, ecs::Res<Party> party, ecs::Res<Rules> rules,
                  ecs::Res<Settings> settings, std::optional<ecs::Res<hud::Stats>> stats,
                  ecs::Local<std::optional<RulesShown>> shown);

// [SECTION] Party window (window.cpp)

struct WindowWorld {
    ecs::Res<ui::Panes> panes;
    ecs::Res<Party> party;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<pings::Marks>> marks;
    std::optional<ecs::Res<world::Map>> map;
    static WindowWorld from_params(ecs::Res<ui::Panes> panes, ecs::Res<Party> party, std::optional<ecs::Res<hud::Stats>> stats,
                                   std::optional<ecs::Res<pings::Marks>> marks, std::optional<ecs::Res<world::Map>> map) {
        return {panes, party, stats, marks, map};
    }
};
void build(ui::Canvas canvas, WindowWorld world, ecs::Local<std::optional<std::uint16_t>> drawn_map);

// [SECTION] Party list (list.cpp)

using ListRoots = ecs::Query<ecs::Entity, ecs::With<List>>;
// The cards' looks from the members, the hero's name, the actors in view and the buffs.
std::vector<Look> looks(const Party& party, std::string_view hero, const ecs::Query<const actors::Actor>& in_view,
                        const effects::Buffs* buffs);
struct ListWorld {
    ecs::Res<Party> party;
    std::optional<ecs::Res<hud::Stats>> stats;
    ecs::Query<const actors::Actor> in_view;
    std::optional<ecs::Res<effects::Buffs>> buffs;
    std::optional<ecs::Res<hud::Display>> display;
    static ListWorld from_params(ecs::Res<Party> party, std::optional<ecs::Res<hud::Stats>> stats,
                                 ecs::Query<const actors::Actor> in_view, std::optional<ecs::Res<effects::Buffs>> buffs,
                                 std::optional<ecs::Res<hud::Display>> display) {
        return {party, stats, in_view, buffs, display};
    }
};
void list(ecs::Commands commands, assets::Loader loader, ListWorld world, ListRoots roots, ecs::Local<std::vector<Look>> built);
// A colour of the party's tables (linear, 8-bit RGBA).
engine::render::Color colour_of(const std::array<std::uint8_t, 4>& rgba);
// Shows a root node at (left, top), w x h window pixels, writing only what differs so that a
// still node costs no layout.
void place_node(ecs::Mut<engine::ui::Node>& node, float left, float top, float width, float height);
// A node at (x, y) of size (w, h) in units of a parent `across` x `down` units large, placed in
// percentages so that it scales with the parent.
engine::ui::Node in_parent(float x, float y, float w, float h, float across, float down);
// Phone mode: the touch build (VORN_PHONE).
bool phone_mode(const std::optional<ecs::Res<hud::Display>>& display);
// The docked game windows as the list and the phone keys keep clear of them: the right edge
// of their columns (640 without the windows) and the left edge of the leftmost open one.
float docked_right(const windows::Open* open);
std::optional<float> docked_left(const windows::Open* open);

using CardStates = ecs::Query<const Card, ecs::Ref<engine::ui::Interaction>>;
using GreyPlates = ecs::Query<const CardGrey, ecs::Mut<engine::render::Visibility>>;
struct HoverWorld {
    ecs::Res<Party> party;
    ecs::Query<const actors::Actor> in_view;
    std::optional<ecs::Res<hud::Stats>> stats;
    std::optional<ecs::Res<hud::Display>> display;
    Clock clock;
    static HoverWorld from_params(ecs::Res<Party> party, ecs::Query<const actors::Actor> in_view,
                                  std::optional<ecs::Res<hud::Stats>> stats, std::optional<ecs::Res<hud::Display>> display,
                                  Clock clock) {
        return {party, in_view, stats, display, clock};
    }
};
void list_hover(CardStates cards, GreyPlates plates, ecs::ResMut<ListHover> hover, HoverWorld world,
                ecs::MessageWriter<SupportPick> picks);

struct Placed {
    int left = 0, top = 0, hundredths = 0;
    bool hidden = false;  // a window covers the list's place
    friend bool operator==(const Placed&, const Placed&) = default;
};
struct ListNodes {
    ecs::Query<ecs::Mut<engine::ui::Node>, ecs::With<List>> roots;
    ecs::Query<const CardName, ecs::Mut<engine::ui::TextFont>> names;
    static ListNodes from_params(ecs::Query<ecs::Mut<engine::ui::Node>, ecs::With<List>> roots,
                                 ecs::Query<const CardName, ecs::Mut<engine::ui::TextFont>> names) {
        return {roots, names};
    }
};
void place_list(PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display,
                std::optional<ecs::Res<windows::Open>> open, std::optional<ecs::Res<ui::Panes>> panes, ecs::Res<Party> party,
                std::optional<ecs::Res<hud::CornerBottom>> corner, ListNodes nodes, ecs::Local<std::optional<Placed>> logged);

// [SECTION] Life bars (bars.cpp)

struct BarWorld {
    ecs::Res<Party> party;
    std::optional<ecs::Res<hud::Stats>> stats;
    ecs::Query<ecs::Entity, const actors::Actor> in_view;
    ecs::Query<ecs::Entity, ecs::With<player::Player>> hero;
    ecs::Query<const engine::render::GlobalTransform> placed;
    ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform, ecs::With<player::OrbitCam>> camera;
    PrimaryWindow windows;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::Res<hud::Overhead>> overhead;
    static BarWorld from_params(ecs::Res<Party> party, std::optional<ecs::Res<hud::Stats>> stats,
                                ecs::Query<ecs::Entity, const actors::Actor> in_view,
                                ecs::Query<ecs::Entity, ecs::With<player::Player>> hero,
                                ecs::Query<const engine::render::GlobalTransform> placed,
                                ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                           ecs::With<player::OrbitCam>> camera,
                                PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display,
                                std::optional<ecs::Res<hud::Overhead>> overhead) {
        return {party, stats, in_view, hero, placed, camera, windows, display, overhead};
    }
};
struct BarNodes {
    ecs::Query<ecs::Entity, const Bar, ecs::Mut<engine::ui::Node>> roots;
    ecs::Query<const ecs::ChildOf, ecs::Mut<engine::render::Visibility>, ecs::Mut<engine::ui::TextFont>,
               ecs::Mut<engine::ui::Text>, ecs::With<BarTip>>
        tips;
    ecs::Query<const ecs::ChildOf, const Seg, ecs::Mut<engine::render::Visibility>> segs;
    static BarNodes from_params(ecs::Query<ecs::Entity, const Bar, ecs::Mut<engine::ui::Node>> roots,
                                ecs::Query<const ecs::ChildOf, ecs::Mut<engine::render::Visibility>,
                                           ecs::Mut<engine::ui::TextFont>, ecs::Mut<engine::ui::Text>, ecs::With<BarTip>>
                                    tips,
                                ecs::Query<const ecs::ChildOf, const Seg, ecs::Mut<engine::render::Visibility>> segs) {
        return {roots, tips, segs};
    }
};
void bars(ecs::Commands commands, BarWorld world, BarNodes nodes);

// [SECTION] Hover help (wiki.cpp)

using CardNodes = ecs::Query<const Card, const engine::ui::ComputedNode>;
void wiki(PrimaryWindow windows, std::optional<ecs::Res<hud::Display>> display, std::optional<ecs::Res<::wiki::Lookup>> lookup,
          std::optional<ecs::ResMut<::wiki::Under>> under, ecs::Res<ui::Panes> panes, ecs::Res<Party> party,
          ecs::Res<ListHover> hover, CardNodes cards, std::optional<ecs::Res<hud::Stats>> stats);

// [SECTION] Developer switches (dev.cpp)

// A switch's number, read on the first run: none when unset or not a number of its kind.
struct Switch {
    std::optional<std::optional<double>> value;
    bool done = false;
};
// VORN_PARTY_INVITE and VORN_PARTY_LEAVE: seconds, a decimal number of at least 0.
std::optional<double> seconds(std::optional<std::string_view> value);

void dev_invite(Clock clock, std::optional<ecs::Res<combat::Hovered>> hovered, ecs::Query<const actors::Actor> in_view,
                ecs::Query<const player::Player> hero, ecs::MessageWriter<social::Social> requests, ecs::Local<Switch> state);
void dev_leave(Clock clock, ecs::Res<Party> party, std::optional<ecs::Res<hud::Stats>> stats, Line line, ecs::Local<Switch> state);
struct Faking {
    std::optional<std::optional<std::uint64_t>> count;  // VORN_FAKE_PARTY, read on the first run
    std::optional<double> at;                          // the last injection, app seconds
    std::uint8_t tick = 0;
};
void dev_party(Clock clock, std::optional<ecs::Res<hud::Stats>> stats, ecs::MessageWriter<online::NetEvent> events,
               ecs::Local<Faking> state);

// [SECTION] Reset

void reset(ecs::ResMut<Party> party, ecs::ResMut<Rules> rules, ecs::ResMut<Settings> settings, ecs::ResMut<ListHover> hover);

}  // namespace party
