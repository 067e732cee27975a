// The screens' systems, for the login plug-in and for tests that run them directly. Brings
// the engine's UI, input and window types besides those of login/systems.hpp.
#pragma once

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/mouse.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "vocab/hud/layout.hpp"
#include "login/screens.hpp"
#include "login/systems.hpp"
#include "phone_app/phone_app.hpp"

namespace engine::render {
struct Camera;
}
namespace web {
class Web;
}

namespace login {

// login::rebuild's memory between runs.
struct RebuildMemory {
    std::optional<Screen> state;  // the state of the last run
    bool compact = false;         // the window was compact at the last build
};
// login::pick_char's last click on a figure.
struct LastClick {
    float time = -1;
    std::optional<std::size_t> slot;
};

// Update: draws the screen of the current state again when the front is dirty, the state
// changed or the window crossed the compact height (460 logical pixels).
// What the screens are drawn for and with: the window, the display class, the page arrow and
// the bold font.
struct Drawing {
    using Window = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    std::optional<Window> window;
    std::optional<engine::ecs::Res<hud::Display>> display;
    std::optional<engine::ecs::Res<Chevron>> chevron;
    std::optional<engine::ecs::Res<hud::BoldFont>> bold;
    static Drawing from_params(std::optional<Window> window, decltype(display) display, decltype(chevron) chevron,
                               decltype(bold) bold) {
        return {window, display, chevron, bold};
    }
};
void rebuild(engine::ecs::Commands commands, engine::ecs::ResMut<Front> front,
             engine::ecs::Res<engine::app::State<Screen>> state,
             engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<FrontPart>> parts, assets::Loader loader,
             Drawing drawing, engine::ecs::Local<RebuildMemory> memory, engine::ecs::Res<net::World> world);

// What submitting the login or a form reaches: the line and the last login, the web front,
// the world (a picked server), the on-screen keyboard's put-away message.
struct Submitting {
    std::optional<engine::ecs::Res<online::Server>> server;
    std::optional<engine::ecs::ResMut<net::LastLogin>> last;
    std::optional<engine::ecs::Res<web::Web>> web;
    engine::ecs::ResMut<net::World> world;
    engine::ecs::MessageWriter<phone_app::PutAway> put_away;
    std::optional<engine::ecs::Res<online::Setup>> setup;  // how a picked server's line is dialled
    static Submitting from_params(std::optional<engine::ecs::Res<online::Server>> server,
                                  std::optional<engine::ecs::ResMut<net::LastLogin>> last,
                                  std::optional<engine::ecs::Res<web::Web>> web, engine::ecs::ResMut<net::World> world,
                                  engine::ecs::MessageWriter<phone_app::PutAway> put_away,
                                  std::optional<engine::ecs::Res<online::Setup>> setup) {
        return {server, last, web, world, put_away, setup};
    }
    const online::Setup* line_setup() const { return setup ? &setup->get() : nullptr; }
};

// Update: keys into the focused field, Enter, Tab, Escape and Backspace.
void typing(engine::ecs::Commands commands, engine::ecs::MessageReader<engine::input::KeyboardInput> keys,
            engine::ecs::ResMut<Front> front, engine::ecs::Res<engine::app::State<Screen>> state, Submitting sub,
            engine::ecs::Query<engine::ecs::Mut<engine::ui::Text>, const FieldText> texts);

// Update: the act of every button pressed this frame.
using PressedActs = engine::ecs::Query<const engine::ui::Interaction, const Act, engine::ecs::Opt<const SpriteButton>,
                                       engine::ecs::Changed<engine::ui::Interaction>>;
void buttons(engine::ecs::Commands commands, PressedActs pressed, engine::ecs::ResMut<Front> front, Submitting sub,
             engine::ecs::MessageWriter<engine::app::AppExit> exit, engine::ecs::MessageWriter<ToServerList> to_servers,
             engine::ecs::Res<engine::time::Time<>> time);

// Update: picture-button frames by pointer state; hot spots light up under the pointer.
void sprite_buttons(
    engine::ecs::Query<const engine::ui::Interaction, const SpriteButton, engine::ecs::Mut<engine::ui::ImageNode>,
                       engine::ecs::Changed<engine::ui::Interaction>>
        sprites,
    engine::ecs::Query<const engine::ui::Interaction, engine::ecs::Mut<engine::ui::ImageNode>, engine::ecs::With<HoverLit>,
                       engine::ecs::Without<SpriteButton>, engine::ecs::Changed<engine::ui::Interaction>>
        lit);

// Update: the form's, panels' and create panel's progress, and the nodes that follow them.
void slide(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<engine::app::State<Screen>> state,
           engine::ecs::ResMut<Front> front, engine::ecs::Query<engine::ecs::Mut<Slide>, engine::ecs::Mut<hud::Virt>> nodes);

// Update: the login scene's glowing props scroll their texture once every 4 s.
void scroll(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Query<const Scroll> props,
            engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials);

// Startup: the page-arrow picture.
void chevron(engine::ecs::Commands commands, engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);

// What picking a figure looks through: the window, the select screen's camera, the figures
// and the UI nodes, which take a click first.
struct FigureView {
    using Window = engine::ecs::Single<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
    using Cams = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                    engine::ecs::With<player::OrbitCam>>;
    using Figures = engine::ecs::Query<const SelectChar, const engine::render::GlobalTransform>;
    using Ui = engine::ecs::Query<const engine::ui::Interaction>;
    std::optional<Window> window;
    Cams cams;
    Figures figures;
    Ui ui;
    static FigureView from_params(std::optional<Window> window, Cams cams, Figures figures, Ui ui) {
        return {window, cams, figures, ui};
    }
};

// Update, select screen: a click picks a figure, a second one within 0.4 s enters the world.
void pick_char(engine::ecs::Res<engine::input::ButtonInput<engine::input::MouseButton>> mouse,
               engine::ecs::Res<engine::time::Time<>> time, FigureView view, engine::ecs::ResMut<Front> front,
               engine::ecs::Local<LastClick> last, std::optional<engine::ecs::Res<online::Server>> server);

}  // namespace login
