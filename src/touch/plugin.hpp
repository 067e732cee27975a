// touch::TouchPlugin: the touch control scheme. It inserts touch::Fingers and
// aim_touch::Aiming, declares the messages the gestures write (fan::Held, fan::Lifted) and
// adds the touch system to PreUpdate before the engine's input systems, so the mouse, key and
// wheel input it writes for the fingers is taken in the same frame; the UI is told to follow
// that mouse input alone (engine::input::TouchesAsMouse).
#pragma once

#include <optional>

#include "engine/app/fwd.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "combat/pk.hpp"
#include "mapview/mapview.hpp"
#include "phone_app/phone_app.hpp"
#include "touch/fingers.hpp"
#include "touch/targeting.hpp"
#include "ui/panes.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/cmdwin/arm.hpp"
#include "vocab/menu/cover.hpp"
#include "vocab/pings/marks.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/wiki/under.hpp"
#include "vocab/world/map.hpp"
#include "ui/paint.hpp"
#include "vocab/aim_touch/aim.hpp"
#include "vocab/fan/fan.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "world/screens.hpp"

namespace combat {
struct PkStates;
}
namespace skills {
struct SkillBook;
struct Skills;
}

namespace touch {

struct TouchPlugin {
    void build(engine::app::App& app) const;
};

// PreUpdate system set of touch::touch, before the engine's input systems.
inline constexpr engine::ecs::SystemSet Gestures{"touch::Gestures"};

using PrimaryWindow = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::window::Window>,
                                         engine::ecs::With<engine::window::PrimaryWindow>>;

// The engine messages the touch system writes.
struct Out {
    engine::ecs::MessageWriter<engine::input::MouseButtonInput> buttons;
    engine::ecs::MessageWriter<engine::input::KeyboardInput> keys;
    engine::ecs::MessageWriter<engine::input::MouseWheel> wheels;
    engine::ecs::MessageWriter<fan::Held> held;
    engine::ecs::MessageWriter<fan::Lifted> lifted;
    engine::ecs::MessageWriter<pings::Place> places;
    static Out from_params(engine::ecs::MessageWriter<engine::input::MouseButtonInput> buttons,
                           engine::ecs::MessageWriter<engine::input::KeyboardInput> keys,
                           engine::ecs::MessageWriter<engine::input::MouseWheel> wheels,
                           engine::ecs::MessageWriter<fan::Held> held, engine::ecs::MessageWriter<fan::Lifted> lifted,
                           engine::ecs::MessageWriter<pings::Place> places) {
        return {buttons, keys, wheels, held, lifted, places};
    }
};

using Grips = engine::ecs::Query<const engine::ui::Interaction,
                                 engine::ecs::Or<engine::ecs::With<ui::ScrollGrip>, engine::ecs::With<ui::FingerHolds>>>;
using Heroes = engine::ecs::Query<const engine::render::Transform, const engine::render::GlobalTransform,
                                  const player::Player>;
using Actors = engine::ecs::Query<const actors::Actor, const engine::render::GlobalTransform>;
using PhoneKeys = engine::ecs::Query<const phone_app::PhoneKey, const engine::ui::ComputedNode>;
using UiNodes = engine::ecs::Query<const engine::ui::ComputedNode, engine::ecs::Opt<const engine::ui::Interaction>,
                                   engine::ecs::Opt<const engine::ui::FocusPolicy>>;
using OrbitCams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                     engine::ecs::With<player::OrbitCam>>;
using Loadings = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<world::Loading>>;

// What the touch system reads of the game.
struct Game {
    std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen;
    std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui;
    std::optional<engine::ecs::Res<windows::Pointed>> pointed;
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keyboard;
    std::optional<engine::ecs::Res<engine::time::Time<>>> time;
    Grips grips;
    Heroes heroes;
    OrbitCams cams;
    Loadings loading;
    static Game from_params(std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen,
                            std::optional<engine::ecs::Res<windows::PointerOverUi>> over_ui,
                            std::optional<engine::ecs::Res<windows::Pointed>> pointed,
                            std::optional<engine::ecs::Res<menu::Menu>> menu,
                            std::optional<engine::ecs::Res<engine::input::ButtonInput<engine::input::KeyCode>>> keyboard,
                            std::optional<engine::ecs::Res<engine::time::Time<>>> time, Grips grips, Heroes heroes,
                            OrbitCams cams, Loadings loading) {
        return {screen, over_ui, pointed, menu, keyboard, time, grips, heroes, cams, loading};
    }
};

// What the touch system reads to route fingers: the actors, the fighting rules, the windows,
// the map window and the ground.
struct Scenery {
    Actors actors;
    UiNodes nodes;
    std::optional<engine::ecs::Res<combat::PkStates>> pk;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    std::optional<engine::ecs::Res<windows::Open>> open;
    std::optional<engine::ecs::Res<ui::Panes>> panes;
    std::optional<engine::ecs::Res<menu::Cover>> cover;
    std::optional<engine::ecs::Res<mapview::View>> map_view;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<cmdwin::Armed>> armed;
    std::optional<engine::ecs::Res<wiki::Lookup>> lookup;
    std::optional<engine::ecs::Res<skills::SkillBook>> book;
    PhoneKeys phone_keys;
    static Scenery from_params(Actors actors, UiNodes nodes, std::optional<engine::ecs::Res<combat::PkStates>> pk,
                               std::optional<engine::ecs::Res<siege_war::Siege>> siege,
                               std::optional<engine::ecs::Res<windows::Open>> open,
                               std::optional<engine::ecs::Res<ui::Panes>> panes,
                               std::optional<engine::ecs::Res<menu::Cover>> cover,
                               std::optional<engine::ecs::Res<mapview::View>> map_view,
                               std::optional<engine::ecs::Res<world::Map>> map,
                               std::optional<engine::ecs::Res<cmdwin::Armed>> armed,
                               std::optional<engine::ecs::Res<wiki::Lookup>> lookup,
                               std::optional<engine::ecs::Res<skills::SkillBook>> book, PhoneKeys phone_keys) {
        return {actors, nodes, pk, siege, open, panes, cover, map_view, map, armed, lookup, book, phone_keys};
    }
};

// What the touch system changes besides the gesture state.
struct Shared {
    engine::ecs::ResMut<hud::Display> display;
    engine::ecs::ResMut<aim_touch::Aiming> aiming;
    std::optional<engine::ecs::ResMut<skills::Skills>> skills;
    std::optional<engine::ecs::ResMut<player::Press>> press;
    static Shared from_params(engine::ecs::ResMut<hud::Display> display, engine::ecs::ResMut<aim_touch::Aiming> aiming,
                              std::optional<engine::ecs::ResMut<skills::Skills>> skills,
                              std::optional<engine::ecs::ResMut<player::Press>> press) {
        return {display, aiming, skills, press};
    }
};

// PreUpdate, before the engine's input systems: the frame's steps of the gesture state, then
// every touch event routed to its pad, its actor, a window or open ground, then the cursor kept
// on a selected player, an attack's foe or ahead of the stick, and the hero's walking press.
void touch(engine::ecs::MessageReader<engine::input::TouchInput> events, engine::ecs::ResMut<Fingers> fingers,
           PrimaryWindow window, Out out, Game game, Shared shared, Scenery scenery,
           engine::ecs::Local<bool> opened_by_touch, engine::ecs::Local<std::vector<Seen>> seen);

// PreUpdate, after the touch system: the fighting rules' players-only flag follows the
// synthesized Ctrl (Fingers::ctrl), one log line per change; nothing without the rules' state.
void players_only(engine::ecs::Res<Fingers> fingers, std::optional<engine::ecs::ResMut<combat::PkStates>> pk);

// Where the cursor goes while the stick is held: the hero's screen point plus the pull's
// direction times 0.22 of the game height; the hero's point itself for a zero pull.
glm::vec2 stick_cursor(glm::vec2 hero, glm::vec2 pull, float game_height);

}  // namespace touch
