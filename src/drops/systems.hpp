// The ground drops' systems: the server's reports (on_server), the hop of a drop the bag has
// no room for, the fall, forgetting on a map switch, the drop under the pointer (hover), the
// labels (names), the lit model (light_up), Space and click pick-ups. plugin.cpp orders them.
#pragma once

#include <optional>

#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "drops/drops.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/hits.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace drops {

namespace ecs = engine::ecs;

using Win = ecs::Single<const engine::window::Window, ecs::With<engine::window::PrimaryWindow>>;
using Keys = engine::input::ButtonInput<engine::input::KeyCode>;
using Buttons = engine::input::ButtonInput<engine::input::MouseButton>;
using Cams = ecs::Query<const engine::render::Transform, const engine::render::Projection, ecs::With<player::OrbitCam>>;
using Labels = ecs::Query<ecs::Entity, const Drop>;

// What making a drop reads.
struct MakeIn {
    std::optional<ecs::Res<world::Map>> map;
    std::optional<ecs::Res<hud::BoldFont>> bold;
    std::optional<ecs::Res<online::Server>> server;
    static MakeIn from_params(std::optional<ecs::Res<world::Map>> map, std::optional<ecs::Res<hud::BoldFont>> bold,
                              std::optional<ecs::Res<online::Server>> server) {
        return {map, bold, server};
    }
};

// [SECTION] Server and models (server.cpp)

// A refused pick-up is said in the chat (`chat`), not only logged.
void on_server(ecs::Commands commands, ecs::MessageReader<online::NetEvent> events, MakeIn in,
               std::optional<assets::Loader> loader, ecs::ResMut<Drops> drops,
               ecs::MessageWriter<effects::MedalLands> medals, std::optional<ecs::ResMut<chat::ChatLog>> chat,
               ecs::Local<std::vector<std::uint16_t>> fresh);
void hop(ecs::MessageReader<Hop> hops, ecs::Commands commands, ecs::Res<Drops> drops,
         std::optional<ecs::Res<world::Map>> map, std::optional<ecs::ResMut<chat::ChatLog>> chat,
         ecs::Query<const Drop, const engine::ui::Text> labels,
         ecs::Query<ecs::Entity, ecs::With<Lying>, ecs::Without<Fall>> lying);
void fall(ecs::Commands commands, std::optional<ecs::Res<engine::time::Time<>>> time,
          ecs::Query<ecs::Entity, ecs::Mut<engine::render::Transform>, const Lying, ecs::Mut<Fall>> falling);
void forget_map(ecs::Commands commands, ecs::MessageReader<world::MapSwitched> switched, ecs::ResMut<Drops> drops);

// [SECTION] Hover and names (hover.cpp)

using HoverActors = ecs::Query<ecs::Entity, const actors::Actor, const engine::render::Transform>;
using LabelNodes = ecs::Query<const Drop, ecs::Opt<const engine::ui::ComputedNode>>;

struct HoverIn {
    std::optional<Win> window;
    std::optional<ecs::Res<Keys>> keys;
    std::optional<ecs::Res<windows::PointerOverUi>> over_ui;
    ecs::Res<ShowNames> names;
    static HoverIn from_params(std::optional<Win> window, std::optional<ecs::Res<Keys>> keys,
                               std::optional<ecs::Res<windows::PointerOverUi>> over_ui, ecs::Res<ShowNames> names) {
        return {window, keys, over_ui, names};
    }
};

void hover(HoverIn in, Cams cams, LabelNodes labels, HoverActors actors, ecs::ResMut<HoveredDrop> hovered);

struct NamesLocal {
    bool alt_click = false;
};
using NameLabels = ecs::Query<const Drop, ecs::Mut<engine::render::Visibility>, ecs::Mut<hud::WorldText>,
                              ecs::Opt<const engine::ui::ComputedNode>>;
void names(std::optional<ecs::Res<Keys>> keys, std::optional<ecs::Res<Buttons>> buttons,
           std::optional<ecs::Res<hud::Typing>> typing, std::optional<Win> window,
           std::optional<ecs::Res<hud::Display>> display, ecs::Res<HoveredDrop> hovered, ecs::ResMut<ShowNames> shown,
           NameLabels labels, ecs::Local<NamesLocal> local);
void light_up(ecs::Commands commands, ecs::Res<HoveredDrop> hovered, ecs::Res<Drops> drops,
              ecs::Query<const ecs::Children> children, ecs::Local<std::optional<ecs::Entity>> lit);

// [SECTION] Picking up (pickup.cpp)

using HeroQuery = ecs::Query<ecs::Mut<player::Player>, const engine::render::Transform, ecs::Opt<const assets::Animated>,
                             ecs::Without<actors::Actor>>;

// Asks the server for `drop` when it is money or the bag has room; else the drop hops.
void ask(const Drop& drop, const inventory::Inventory* bag, net::Net& net, ecs::MessageWriter<hud::PickupAsked>& asked,
         ecs::MessageWriter<Hop>& hops);
// The hero's action is an attack or skill not yet at its last frame.
bool busy(const assets::Animated& a);

struct SpaceIn {
    std::optional<ecs::Res<Keys>> keys;
    std::optional<ecs::Res<hud::Typing>> typing;
    std::optional<ecs::Res<windows::Open>> open;
    std::optional<Win> window;
    std::optional<ecs::Res<hud::Display>> display;
    std::optional<ecs::Res<inventory::Inventory>> bag;
    static SpaceIn from_params(std::optional<ecs::Res<Keys>> keys, std::optional<ecs::Res<hud::Typing>> typing,
                               std::optional<ecs::Res<windows::Open>> open, std::optional<Win> window,
                               std::optional<ecs::Res<hud::Display>> display,
                               std::optional<ecs::Res<inventory::Inventory>> bag) {
        return {keys, typing, open, window, display, bag};
    }
};
// Space picks up only in the world: on the selection screen its text fields have the keys.
void space(SpaceIn in, ecs::Res<world::Map> map, ecs::Res<online::Server> server, Labels labels, HeroQuery hero,
           ecs::MessageWriter<hud::PickupAsked> asked, ecs::MessageWriter<Hop> hops,
           std::optional<ecs::Res<engine::app::State<login::Screen>>> screen);
void pick_up(std::optional<ecs::Res<Buttons>> buttons, ecs::Res<HoveredDrop> hovered, ecs::Res<world::Map> map,
             ecs::Res<online::Server> server, std::optional<ecs::Res<inventory::Inventory>> bag, Labels labels,
             HeroQuery hero, ecs::MessageWriter<hud::PickupAsked> asked, ecs::MessageWriter<Hop> hops);

}  // namespace drops
