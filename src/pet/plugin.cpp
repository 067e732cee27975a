// The pet plug-in: its build step first, then its systems (the pet frames, the info
// requests, the raven's command keys and clicks).
#include "pet/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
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
void pick(Res<inventory::Inventory> inv, ResMut<Pets> pets, ResMut<engine::input::ButtonInput<KeyCode>> keys,
          std::optional<Res<hud::Typing>> typing);
void give(ResMut<Pets> pets, ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
          std::optional<Res<world::Map>> map, std::optional<Res<online::Server>> server, PrimaryWindow windows,
          std::optional<Res<ui::Panes>> panes, std::optional<Res<hud::Display>> display);
void leave(ResMut<Pets> pets);

}  // namespace

void PetPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Pets>()) app.init_resource<Pets>();
    if (!app.world().has_resource<inventory::Inventory>()) app.init_resource<inventory::Inventory>();
    app.add_message<RavenAttack>();
    app.add_message<online::NetEvent>();
    app.add_systems(Update, systems(pick, give).chain().run_if(in_state(login::Screen::Playing)));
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

// Shift with 1-4 picks a raven command while the raven is worn.
void pick(Res<inventory::Inventory> inv, ResMut<Pets> pets, ResMut<engine::input::ButtonInput<KeyCode>> keys,
          std::optional<Res<hud::Typing>> typing) {
    if (!raven_worn(*inv)) {
        pets->pick.reset();
        return;
    }
    if (typing && (*typing)->any()) return;
    if (!keys->any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight})) return;
    static constexpr KeyCode DIGITS[] = {KeyCode::Digit1, KeyCode::Digit2, KeyCode::Digit3, KeyCode::Digit4};
    for (std::uint8_t c = 0; c < 4; ++c)
        if (keys->clear_just_pressed(DIGITS[c])) {
            pets->pick = c;
            engine::log::debug("pet: command {} picked ({})", c, tooltip::gt(1219 + c));
            return;
        }
}

// Whether the pointer stands over an open window, which then takes the click.
bool over_window(const PrimaryWindow& windows, const std::optional<Res<ui::Panes>>& panes,
                 const hud::Display& display) {
    if (!panes) return false;
    for (const engine::window::Window& w : windows)
        if (const auto at = ui::pointer(w, display)) return (*panes)->covers(*at);
    return false;
}

// A right click sends the picked command. Actors in view are not tracked yet, so command 3
// finds nothing under the pointer and sends nothing; the click is consumed all the same.
void give(ResMut<Pets> pets, ResMut<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
          std::optional<Res<world::Map>> map, std::optional<Res<online::Server>> server, PrimaryWindow windows,
          std::optional<Res<ui::Panes>> panes, std::optional<Res<hud::Display>> display) {
    if (!pets.read().pick || !mouse.read().just_pressed(engine::input::MouseButton::Right)) return;
    if (map && no_orders_on((*map)->number)) return;
    if (over_window(windows, panes, display ? **display : hud::Display{})) return;
    (void)mouse->clear_just_pressed(engine::input::MouseButton::Right);
    const auto target = order_target(*pets->pick, std::nullopt);
    if (!target) {
        engine::log::debug("pet: attack target dropped, nothing under the cursor");
        return;
    }
    if (server && (*server)->line) send((*server)->get(), *pets->pick, *target);
}

void leave(ResMut<Pets> pets) { reset(*pets); }

}  // namespace

}  // namespace pet
