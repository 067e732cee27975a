// The hero's systems as the plug-in registers them, with the query shapes they share. Private
// to the player module (tests include it to drive single systems).
#pragma once

#include <optional>
#include <string>
#include <utility>

#include <glm/vec2.hpp>

#include "combat/hovered.hpp"
#include "combat/pk.hpp"
#include "drops/drops.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "player/click.hpp"
#include "player/control.hpp"
#include "player/walk.hpp"
#include "vocab/gm/skin.hpp"
#include "vocab/player/player.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "player/wear.hpp"
#include "vocab/hud/display.hpp"
#include "wings_zones/wings_zones.hpp"

namespace actors {
struct HeadTurn;
struct WeaponHide;
struct Actor;
}  // namespace actors
namespace assets {
struct Animated;
struct Loader;
}  // namespace assets
namespace audio {
struct Sfx;
}
namespace chat {
struct ChatLog;
}
namespace effects {
struct Buffs;
struct Clock;
}
namespace helper {
struct Helper;
}
namespace hud {
struct Stats;
struct Typing;
}  // namespace hud
namespace inventory {
struct Inventory;
}
namespace menu {
struct Menu;
}
namespace online {
struct NetEvent;
struct Server;
}  // namespace online
namespace ui {
struct Panes;
}
namespace windows {
struct PointerOverUi;
}
namespace world {
struct MapSwitched;
}

namespace player {

using namespace engine::ecs;

using HeroQuery = Query<Mut<engine::render::Transform>, Mut<Player>, Opt<Mut<assets::Animated>>,
                        Opt<Mut<actors::HeadTurn>>, Without<OrbitCam>>;
using CamQuery = Query<Mut<engine::render::Transform>, Mut<OrbitCam>, Mut<engine::render::Projection>, Without<Player>>;
using MeshVisibility = Query<const engine::render::Mesh3d, Mut<engine::render::Visibility>>;
using PrimaryWin = Single<const engine::window::Window, With<engine::window::PrimaryWindow>>;

// What player::wear dressed last.
struct WearState {
    std::uint32_t class_ = 0;
    bool zeruz = false;
    bool back = false;
    std::uint8_t step = 0;
    std::optional<std::uint16_t> monster;
    bool operator==(const WearState&) const = default;
};
struct WearMemory {
    std::optional<WearState> state;
    bool refusal_logged = false;
    std::optional<Entity> body;
    std::optional<std::optional<std::string>> wear_env;  // VORN_WEAR, read on the first frame
};

// What the hero's control reads of the screen and the pointer.
struct ControlScreen {
    std::optional<Res<windows::PointerOverUi>> over_ui;
    std::optional<PrimaryWin> window;
    std::optional<Res<chat::ChatLog>> chat;
    std::optional<Res<menu::Menu>> menu;
    std::optional<Res<engine::input::Touches>> touches;
    std::optional<Res<hud::Typing>> typing;
    std::optional<Res<hud::Display>> display;
    static ControlScreen from_params(std::optional<Res<windows::PointerOverUi>> over_ui,
                                     std::optional<PrimaryWin> window, std::optional<Res<chat::ChatLog>> chat,
                                     std::optional<Res<menu::Menu>> menu,
                                     std::optional<Res<engine::input::Touches>> touches,
                                     std::optional<Res<hud::Typing>> typing, std::optional<Res<hud::Display>> display) {
        return {over_ui, window, chat, menu, touches, typing, display};
    }
};

// What the hero's control reads and writes of the world besides the hero and the camera.
struct ControlWorld {
    Res<engine::time::Time<>> time;
    std::optional<Res<world::Map>> map;
    std::optional<Res<online::Server>> server;
    std::optional<ResMut<Rtt>> rtt;
    MessageWriter<audio::Sfx> sfx;
    std::optional<Res<siege_war::Throne>> throne;
    std::optional<Res<effects::Buffs>> buffs;  // 56 slows the walk, 61 stops the idle turn
    static ControlWorld from_params(Res<engine::time::Time<>> time, std::optional<Res<world::Map>> map,
                                    std::optional<Res<online::Server>> server, std::optional<ResMut<Rtt>> rtt,
                                    MessageWriter<audio::Sfx> sfx, std::optional<Res<siege_war::Throne>> throne,
                                    std::optional<Res<effects::Buffs>> buffs) {
        return {time, map, server, rtt, sfx, throne, buffs};
    }
};

// What click-to-move reads of the buttons, keys, windows and clock.
struct ClickSense {
    std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons;
    std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    std::optional<PrimaryWin> window;
    std::optional<Res<windows::PointerOverUi>> over_ui;
    std::optional<Res<ui::Panes>> panes;
    Res<engine::time::Time<>> time;
    std::optional<Res<hud::Display>> display;
    std::optional<Res<combat::PkStates>> pk;
    std::optional<Res<engine::input::ClickModifiers>> clicks;  // the modifiers that went with a click
    static ClickSense from_params(std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons,
                                  std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys,
                                  std::optional<PrimaryWin> window, std::optional<Res<windows::PointerOverUi>> over_ui,
                                  std::optional<Res<ui::Panes>> panes, Res<engine::time::Time<>> time,
                                  std::optional<Res<hud::Display>> display, std::optional<Res<combat::PkStates>> pk,
                                  std::optional<Res<engine::input::ClickModifiers>> clicks) {
        return {buttons, keys, window, over_ui, panes, time, display, pk, clicks};
    }
};

// The click's own resources: the press, the queued click, the ground marker, the hovered place.
struct ClickState {
    ResMut<Press> press;
    ResMut<ClickQueue> queue;
    ResMut<MoveMarker> marker;
    Res<HoveredOperate> hovered;
    std::optional<Res<drops::HoveredDrop>> drop;
    std::optional<Res<combat::Hovered>> actor;  // the actor under the pointer where it was drawn
    static ClickState from_params(ResMut<Press> press, ResMut<ClickQueue> queue, ResMut<MoveMarker> marker,
                                  Res<HoveredOperate> hovered, std::optional<Res<drops::HoveredDrop>> drop,
                                  std::optional<Res<combat::Hovered>> actor) {
        return {press, queue, marker, hovered, drop, actor};
    }
};
using ClickActors = Query<Entity, const actors::Actor, const engine::render::Transform>;

void on_server(MessageReader<online::NetEvent> events, MessageReader<world::MapSwitched> switched,
               std::optional<Res<world::Map>> map, std::optional<Res<online::Server>> server, HeroQuery hero,
               std::optional<engine::ecs::ResMut<Rtt>> rtt);
void control(MessageReader<engine::input::MouseWheel> wheels, ControlScreen screen, ControlWorld around, HeroQuery hero,
             CamQuery cams, Local<ControlMemory> memory);
// Kept by click_to_move: the hero worked on and the actors picked among, so a frame copies
// into room it already has.
struct ClickScratch {
    Player before;
    std::vector<Pickable> picks;  // this frame's; cleared after use
};
void click_to_move(ClickSense sense, ClickState state, std::optional<Res<world::Map>> map_res, HeroQuery hero,
                   CamQuery cams, ClickActors actors, Local<ClickScratch> scratch);
// The gestures asked for (the chat's gesture words): played by the hero and sent to the server.
void play_gestures(MessageReader<Gesture> asked, HeroQuery hero, std::optional<Res<online::Server>> server);
void gates(std::optional<Res<world::Map>> map, HeroQuery hero, std::optional<Res<hud::Stats>> stats,
           std::optional<ResMut<chat::ChatLog>> chat, std::optional<Res<online::Server>> server,
           std::optional<Res<inventory::Inventory>> inventory, std::optional<Res<helper::Helper>> helper,
           Local<std::optional<std::uint16_t>> memory);
// The operable place under the pointer; none while an actor or a drop is under it.
void hover_operate(std::optional<PrimaryWin> window, std::optional<Res<world::Map>> map, CamQuery cams,
                   std::optional<Res<windows::PointerOverUi>> over_ui, std::optional<Res<combat::Hovered>> actor,
                   std::optional<Res<drops::HoveredDrop>> drop, ResMut<HoveredOperate> hovered);
void dev_operate(std::optional<Res<world::Map>> map, HeroQuery hero, Res<engine::time::Time<>> time, Local<bool> done);
void wear(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map,
          std::optional<Res<inventory::Inventory>> inventory, std::optional<Res<gm::Skin>> skin,
          Query<Entity, Mut<Player>, Opt<Mut<assets::Animated>>> hero, Local<WearMemory> memory);
void skin_follow(HeroQuery hero,
                 Query<Mut<engine::render::Transform>, Mut<assets::Animated>, const SkinBody, Without<Player>> bodies,
                 std::optional<Res<world::Map>> map, Local<std::pair<std::size_t, float>> last);
void hide_weapon(MessageReader<online::NetEvent> events, std::optional<Res<effects::Clock>> clock,
                 Query<Mut<actors::WeaponHide>, Opt<const assets::Animated>, With<Player>> hero, MeshVisibility meshes);
void look_at_cursor(Res<engine::time::Time<>> time, std::optional<PrimaryWin> window, HeroQuery hero, CamQuery cams,
                    std::optional<Res<hud::Display>> display, Local<glm::vec2> remembered);
void release_on_blur(MessageReader<engine::window::WindowFocused> focus,
                     std::optional<ResMut<engine::input::ButtonInput<engine::input::MouseButton>>> buttons);
void modifiers(MessageReader<engine::input::ModifiersChanged> changes,
               std::optional<ResMut<engine::input::ButtonInput<engine::input::KeyCode>>> keys);
// The buttons and keys still held, as the focus line reports them.
struct HeldInput {
    std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons;
    std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys;
    static HeldInput from_params(std::optional<Res<engine::input::ButtonInput<engine::input::MouseButton>>> buttons,
                                 std::optional<Res<engine::input::ButtonInput<engine::input::KeyCode>>> keys) {
        return {buttons, keys};
    }
};
// What else may hold the pointer or the keyboard: a window, a typed line, the game menu.
struct UiHold {
    std::optional<Res<windows::PointerOverUi>> over_ui;
    std::optional<Res<hud::Typing>> typing;
    std::optional<Res<menu::Menu>> menu;
    std::optional<Res<helper::Helper>> helper;
    static UiHold from_params(std::optional<Res<windows::PointerOverUi>> over_ui,
                              std::optional<Res<hud::Typing>> typing, std::optional<Res<menu::Menu>> menu,
                              std::optional<Res<helper::Helper>> helper) {
        return {over_ui, typing, menu, helper};
    }
};
void focus_back(MessageReader<engine::window::WindowFocused> focus, HeldInput held, UiHold hold, Res<Press> press,
                std::optional<Res<online::Server>> server, HeroQuery hero);
void marker(ResMut<MoveMarker> marker, Query<const Player> hero);
void leave_playing(ResMut<HoveredOperate> hovered, ResMut<ClickQueue> queue, ResMut<Press> press,
                   Query<Mut<Player>> hero);

}  // namespace player

namespace wings_zones {
// The refusal line of a click into the ice (registered by the hero's plug-in).
void refusals(engine::ecs::ResMut<player::Press> press, std::optional<engine::ecs::ResMut<chat::ChatLog>> chat,
              engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Local<Refusals> state);
}  // namespace wings_zones
