// The pet plug-in: its build step first, then its systems (the pet frames, the info
// requests, the raven's command keys and clicks).
#include "pet/plugin.hpp"

#include "combat/hovered.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/sets.hpp"
#include "vocab/windows/windows.hpp"
#include "net/net.hpp"
#include "online/online.hpp"
#include "pet/pet.hpp"
#include "pet/window.hpp"
#include "tooltip/texts.hpp"
#include "ui/panes.hpp"
#include "vocab/world/map.hpp"

namespace pet {

namespace {

using namespace engine::ecs;
using engine::input::KeyCode;
using PrimaryWindow = Query<const engine::window::Window, With<engine::window::PrimaryWindow>>;

void packets(MessageReader<online::NetEvent> events, ResMut<Pets> pets, MessageWriter<RavenAttack> strikes);
void request(Res<inventory::Inventory> inv, ResMut<Pets> pets, std::optional<Res<ui::Panes>> panes,
             std::optional<Res<online::Server>> server);
// What a right click needs to know besides the pick: where the pointer is, what it points
// at, and whether the hero may give orders at all.
struct Aim {
    PrimaryWindow windows;
    std::optional<Res<ui::Panes>> panes;
    std::optional<Res<hud::Display>> display;
    std::optional<Res<windows::PointerOverUi>> over_ui;
    std::optional<Res<combat::Hovered>> hovered;
    Query<const actors::Actor> actors;
    Query<const player::Player> hero;
    std::optional<Res<world::Map>> map;
    static Aim from_params(PrimaryWindow windows, std::optional<Res<ui::Panes>> panes,
                           std::optional<Res<hud::Display>> display, std::optional<Res<windows::PointerOverUi>> over_ui,
                           std::optional<Res<combat::Hovered>> hovered, Query<const actors::Actor> actors,
                           Query<const player::Player> hero, std::optional<Res<world::Map>> map) {
        return {windows, panes, display, over_ui, hovered, actors, hero, map};
    }
};

void pick(Res<inventory::Inventory> inv, ResMut<Pets> pets, ResMut<engine::input::ButtonInput<KeyCode>> keys,
          MessageReader<engine::input::KeyboardInput> presses, std::optional<Res<hud::Typing>> typing,
          std::optional<Res<menu::Menu>> menu);
void give(ResMut<Pets> pets, ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse, Aim aim,
          std::optional<Res<online::Server>> server);
void leave(ResMut<Pets> pets);

}  // namespace

void PetPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Pets>()) app.init_resource<Pets>();
    if (!app.world().has_resource<inventory::Inventory>()) app.init_resource<inventory::Inventory>();
    app.add_message<RavenAttack>();
    app.add_message<online::NetEvent>();
    engine::input::add_input_messages(app);  // Shift+digit read from the digit's own press
    // Before click-to-move, so that a right click given as a raven order is not also the hero's.
    app.add_systems(Update, systems(pick, give)
                                .chain()
                                .before(player::sets::ClickToMove)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(packets, follow, request, tabs, commands, pet::build)
                                .chain()
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnEnter(login::Screen::Playing), dev_open);
    app.add_systems(OnExit(login::Screen::Playing), leave);
}

// [SECTION] Systems

namespace {

void packets(MessageReader<online::NetEvent> events, ResMut<Pets> pets, MessageWriter<RavenAttack> strikes) {
    for (const online::NetEvent& e : events.read())
        if (const auto* raw = std::get_if<net::Event::Raw>(&e.event))
            if (auto a = read(*pets, raw->frame)) strikes.write(*a);
}

void request(Res<inventory::Inventory> inv, ResMut<Pets> pets, std::optional<Res<ui::Panes>> panes,
             std::optional<Res<online::Server>> server) {
    const bool open = panes && (*panes)->is_open(WINDOW);
    for (const Triple& t : requests(*pets, *inv, open)) {
        engine::log::debug("pet: asking for ({}, {}, {})", t.type, t.inventory, t.position);
        if (server && (*server)->line) (*server)->get().send(info_request(t));
    }
}

// Shift with 1-4 picks a raven command while the raven is worn; Shift as it went with the
// digit's own press, since a quick chord has let it go by the key state.
void pick(Res<inventory::Inventory> inv, ResMut<Pets> pets, ResMut<engine::input::ButtonInput<KeyCode>> keys,
          MessageReader<engine::input::KeyboardInput> presses, std::optional<Res<hud::Typing>> typing,
          std::optional<Res<menu::Menu>> menu) {
    const auto events = presses.read();
    if (!raven_worn(*inv)) {
        if (pets.read().pick) pets->pick.reset();
        return;
    }
    if ((typing && (*typing)->any()) || (menu && (*menu)->game_open)) return;
    static constexpr KeyCode DIGITS[] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4};
    for (std::uint8_t c = 0; c < 4; ++c)
        if (keys->just_pressed(DIGITS[c]) && engine::input::chord(events, DIGITS[c], *keys).shift &&
            keys->clear_just_pressed(DIGITS[c])) {
            pets->pick = c;
            engine::log::debug("pet: command {} picked ({})", c, tooltip::gt(1219 + c));
            return;
        }
}

// Whether the pointer stands over a window, which then takes the click.
bool over_window(const Aim& aim) {
    if (aim.over_ui && (*aim.over_ui)->over) return true;
    if (!aim.panes) return false;
    const hud::Display display = aim.display ? **aim.display : hud::Display{};
    for (const engine::window::Window& w : aim.windows)
        if (const auto at = ui::pointer(w, display)) return (*aim.panes)->covers(*at);
    return false;
}

bool hero_dead(const Aim& aim) {
    for (const player::Player& p : aim.hero)
        if (p.dead) return true;
    return false;
}

// The raven's target under the pointer, as fighting sees it.
std::optional<std::uint16_t> hovered_target(const Aim& aim) {
    if (!aim.hovered || !(*aim.hovered)->actor) return std::nullopt;
    const actors::Actor* actor = aim.actors.try_get(*(*aim.hovered)->actor);
    return actor ? attack_target(*actor) : std::nullopt;
}

// A right click sends the picked command; a click the raven takes no longer reaches others.
void give(ResMut<Pets> pets, ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse, Aim aim,
          std::optional<Res<online::Server>> server) {
    if (!pets.read().pick || !mouse.read().just_pressed(engine::input::MouseButton::Right)) return;
    if (over_window(aim) || hero_dead(aim) || (aim.map && no_orders_on((*aim.map)->number))) return;
    (void)mouse->clear_just_pressed(engine::input::MouseButton::Right);
    const std::uint8_t command = *pets.read().pick;
    const auto target = order_target(command, command == 3 ? hovered_target(aim) : std::nullopt);
    if (!target) {
        engine::log::debug("pet: attack target dropped, nothing under the cursor");
        return;
    }
    if (server && (*server)->line) send((*server)->get(), command, *target);
}

void leave(ResMut<Pets> pets) { reset(*pets); }

}  // namespace

}  // namespace pet
