// The world map's systems, in the order of its Update chain: prepare (picture and marks of the
// world), roam (the hunting range overlay), fetch and receive (the web front's NPC list), build
// (the window's tree), mouse (pointer and touch), follow (placement), hover (the label) and
// party_list (the party refresh); keys in PreUpdate and reset on leaving play. Private to
// the module: its plug-in registers them, its tests call them through an app.
#pragma once

#include <glm/geometric.hpp>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "mapview/mapview.hpp"
#include "net/addr.hpp"
#include "vocab/pings/marks.hpp"
#include "ui/asks.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/gm_map/players.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/party/party.hpp"
#include "vocab/player/player.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/voveved/voveved.hpp"

namespace mapview {

using engine::ecs::Commands;
using engine::ecs::Entity;
using engine::ecs::Local;
using engine::ecs::MessageReader;
using engine::ecs::MessageWriter;
using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::ecs::Query;
using engine::ecs::Res;
using engine::ecs::ResMut;
using engine::ecs::With;
using engine::ecs::Without;
using Clock = engine::time::Time<>;
using PrimaryWindow = Query<const engine::window::Window, With<engine::window::PrimaryWindow>>;
using Hero = Query<const engine::render::Transform, With<player::Player>>;

// The first primary window, or null.
const engine::window::Window* window_of(const PrimaryWindow& windows);
// The hero's tile position: its world x and y over 100; none without a hero.
std::optional<glm::vec2> hero_tile(const Hero& hero);

// [SECTION] Picture, overlay, web list

void prepare(Res<ui::Panes> panes, Res<world::Map> map, ResMut<MiniMap> minimap, ResMut<assets::Images> images);
void roam(Res<ui::Panes> panes, Res<world::Map> map, std::optional<Res<helper::Helper>> helper,
          ResMut<MiniMap> minimap, ResMut<assets::Images> images);
void fetch(Res<ui::Panes> panes, Res<world::Map> map, std::optional<Res<wiki::Lookup>> lookup,
           std::optional<Res<net::World>> world, Res<Clock> clock, ResMut<MiniMap> minimap, ResMut<Served> served);
void receive(Res<Clock> clock, ResMut<MiniMap> minimap, ResMut<Served> served);
void reset(ResMut<Served> served, ResMut<MiniMap> minimap);

// [SECTION] The window's tree

// A monster or NPC shown as a dot: (server id, tile).
struct Dot {
    std::uint16_t id = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Dot&, const Dot&) = default;
};
// What the legend and the close button depend on.
struct Layout {
    std::vector<std::string> names;  // the party's names, or the hero's alone
    bool touch_help = false;
    std::optional<ui::Rect> close;  // the touch close square
    bool fortress = false;          // map 34 while the fortress event is on
    float factor = 1;               // hud::scale's factor: borders and paddings are sized by it
    friend bool operator==(const Layout&, const Layout&) = default;
};
// Everything the tree is built from; the tree is rebuilt when any of it changes.
struct Shown {
    std::vector<Dot> dots;
    std::vector<std::string> members;  // party members on this map, the hero aside
    std::vector<std::pair<pings::Mark, std::size_t>> shared;
    Layout layout;
    std::vector<std::pair<std::string, std::uint8_t>> listed;  // game-master list: (name, flags)
    friend bool operator==(const Shown&, const Shown&) = default;
};

// What the window shows, gathered each frame.
struct Sources {
    Res<ui::Panes> panes;
    Res<world::Map> map;
    Res<MiniMap> minimap;
    std::optional<Res<party::Party>> party;
    std::optional<Res<hud::Stats>> stats;
    Query<const actors::Actor> actors;
    std::optional<Res<pings::Marks>> marks;
    std::optional<Res<voveved::Voveved>> fortress;
    std::optional<Res<gm_map::GmPlayers>> gm;
    Res<Clock> clock;
    PrimaryWindow windows;
    std::optional<Res<hud::Display>> display;
    std::optional<Res<Touched>> touched;
    static Sources from_params(Res<ui::Panes> panes, Res<world::Map> map, Res<MiniMap> minimap,
                               std::optional<Res<party::Party>> party, std::optional<Res<hud::Stats>> stats,
                               Query<const actors::Actor> actors, std::optional<Res<pings::Marks>> marks,
                               std::optional<Res<voveved::Voveved>> fortress, std::optional<Res<gm_map::GmPlayers>> gm,
                               Res<Clock> clock, PrimaryWindow windows, std::optional<Res<hud::Display>> display,
                               std::optional<Res<Touched>> touched) {
        return {panes, map, minimap, party, stats, actors, marks, fortress, gm, clock, windows, display, touched};
    }
};

struct Kept {
    Shown shown;
    Shown next;  // this frame's, gathered into the room of an earlier one
};

void build(Commands commands, assets::Loader loader, Query<Entity, With<MapRoot>> roots, Sources sources,
           Local<Kept> kept);

// [SECTION] Input

struct KeyGuards {
    std::optional<Res<hud::Typing>> typing;
    std::optional<Res<menu::Menu>> menu;
    std::optional<Res<ui::Asks>> asks;
    std::optional<Res<world::Undrawn>> undrawn;
    std::optional<Res<siege_war::Siege>> siege;
    static KeyGuards from_params(std::optional<Res<hud::Typing>> typing, std::optional<Res<menu::Menu>> menu,
                                 std::optional<Res<ui::Asks>> asks, std::optional<Res<world::Undrawn>> undrawn,
                                 std::optional<Res<siege_war::Siege>> siege) {
        return {typing, menu, asks, undrawn, siege};
    }
};
void keys(KeyGuards guards, ResMut<engine::input::ButtonInput<engine::input::KeyCode>> codes,
          std::optional<ResMut<engine::input::ButtonInput<engine::input::Key>>> logical, ResMut<ui::Panes> panes);

// The touch that may become a tap or a hold.
struct Tap {
    glm::vec2 at{0};     // virtual point where the first finger began
    float since = 0;     // clock seconds when the touch began
    bool moved = false;  // the first finger went more than 8 units from `at`
    bool multi = false;  // some frame had another finger count than one
    bool held = false;   // the touch has placed its pin by holding
};
struct Pointer {
    std::optional<std::pair<glm::vec2, glm::vec2>> drag;  // (pointer, pan) at the press
    std::pair<float, glm::vec2> last_click{0, {0, 0}};    // position (-1, -1): a touch was active
    std::optional<Tap> tap;
};

// What the pointer acts on besides the view.
struct Aims {
    Res<Clock> clock;
    PrimaryWindow windows;
    std::optional<Res<hud::Display>> display;
    Res<ui::Panes> panes;
    Hero hero;
    std::optional<Res<pings::Marks>> marks;
    std::optional<Res<hud::Stats>> stats;
    Res<world::Map> map;
    Query<const Pin, const hud::Virt, const engine::render::Visibility> pins;
    static Aims from_params(Res<Clock> clock, PrimaryWindow windows, std::optional<Res<hud::Display>> display,
                            Res<ui::Panes> panes, Hero hero, std::optional<Res<pings::Marks>> marks,
                            std::optional<Res<hud::Stats>> stats, Res<world::Map> map,
                            Query<const Pin, const hud::Virt, const engine::render::Visibility> pins) {
        return {clock, windows, display, panes, hero, marks, stats, map, pins};
    }
};
struct Devices {
    Res<engine::input::ButtonInput<engine::input::KeyCode>> keys;
    Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons;
    MessageReader<engine::input::MouseWheel> wheels;
    std::optional<Res<engine::input::Touches>> touches;
    std::optional<Res<engine::input::ClickModifiers>> clicks;  // what a click's Shift or Ctrl is read from
    static Devices from_params(Res<engine::input::ButtonInput<engine::input::KeyCode>> keys,
                               Res<engine::input::ButtonInput<engine::input::MouseButton>> buttons,
                               MessageReader<engine::input::MouseWheel> wheels,
                               std::optional<Res<engine::input::Touches>> touches,
                               std::optional<Res<engine::input::ClickModifiers>> clicks) {
        return {keys, buttons, wheels, touches, clicks};
    }
};
void mouse(Aims aims, Devices devices, ResMut<View> view, ResMut<Touched> touched,
           MessageWriter<pings::Place> places, MessageWriter<chat::Said> said, Local<Pointer> state);

// The name of the game-master-listed player under virtual point `p`: a shown Listed pin whose
// rectangle holds p or whose foot point lies within 6 units, the nearest foot first.
template <class Pins>
std::optional<std::string> gm_target(glm::vec2 p, const Pins& pins);

// [SECTION] Placement and the label

struct Placing {
    PrimaryWindow windows;
    std::optional<Res<hud::Display>> display;
    Hero hero;
    Query<const actors::Actor> actors;
    std::optional<Res<party::Party>> party;
    Res<View> view;
    Res<Clock> clock;
    std::optional<Res<gm_map::GmPlayers>> gm;
    static Placing from_params(PrimaryWindow windows, std::optional<Res<hud::Display>> display, Hero hero,
                               Query<const actors::Actor> actors, std::optional<Res<party::Party>> party,
                               Res<View> view, Res<Clock> clock, std::optional<Res<gm_map::GmPlayers>> gm) {
        return {windows, display, hero, actors, party, view, clock, gm};
    }
};
// A ping pulses three times in its first second, then fades until it expires at 4 s: its drawn
// size and its ring's alpha at `age` seconds.
std::pair<float, float> ping_look(float age);

using Quads = Query<Mut<engine::ui::Node>, With<MapQuad>>;
using Pins = Query<Mut<Pin>, Mut<hud::Virt>, Mut<engine::render::Visibility>, Opt<Mut<engine::ui::BorderColor>>>;
using Texts = Query<const MarkText, Mut<engine::ui::Text>>;
void follow(Placing placing, Quads quads, Pins pins, Texts texts);

using ShownPins = Query<const Pin, const hud::Virt, const engine::render::Visibility>;
using CloseButton = Query<const engine::ui::Interaction, const hud::Virt, With<MapClose>, Without<Pin>>;
using CloseArt = Query<const MapCloseArt, Mut<engine::ui::ImageNode>>;
using Label = Query<Mut<engine::ui::Node>, Mut<hud::Virt>, const engine::ecs::Children, With<MapLabel>, Without<Pin>,
                    Without<MapClose>>;
void hover(PrimaryWindow windows, std::optional<Res<hud::Display>> display, ShownPins pins, CloseButton close,
           CloseArt art, Label label, Query<Mut<engine::ui::Text>> texts);

// [SECTION] Party refresh

void party_list(Res<Clock> clock, Res<ui::Panes> panes, std::optional<Res<party::Party>> party,
                std::optional<Res<online::Server>> server, Local<float> next_ask);

// [SECTION] Templates

template <class Pins>
std::optional<std::string> gm_target(glm::vec2 p, const Pins& pins) {
    std::optional<std::string> best;
    float nearest = 0;
    for (auto&& [pin, virt, vis] : pins) {
        if (pin.kind.kind != PinKind::Listed || vis == engine::render::Visibility::Hidden) continue;
        const glm::vec2 foot{(virt.left + virt.right) / 2, virt.bottom};
        const float d = glm::length(foot - p);
        const bool inside = p.x >= virt.left && p.x <= virt.right && p.y >= virt.top && p.y <= virt.bottom;
        if (!inside && !(d <= 6)) continue;
        if (!best || d < nearest) {
            best = pin.name;
            nearest = d;
        }
    }
    return best;
}

}  // namespace mapview
