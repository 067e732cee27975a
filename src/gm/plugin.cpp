// gm::GmPlugin, the console's table of contents: gm::Skin, gm::Console and gm::Act, then the
// twelve systems chained in Update while playing, and the reset on leaving the playing screen.
#include "engine/app/app.hpp"
#include "gm/systems.hpp"
#include "vocab/login/screen.hpp"

namespace gm {

void GmPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.insert_resource(Skin{}).insert_resource(Console{});
    app.add_message<Act>()
        .add_message<chat::Said>()
        .add_message<online::NetEvent>()
        .add_message<ui::Answer>()
        .add_message<engine::input::MouseWheel>();
    if (!app.world().has_resource<ui::Fields>()) app.init_resource<ui::Fields>();
    if (!app.world().has_resource<ui::Panes>()) app.init_resource<ui::Panes>();
    if (!app.world().has_resource<ui::Asks>()) app.init_resource<ui::Asks>();
    app.add_systems(Update, chain(open, dev, lines, clicks, wheel, typed, run, answers, ask_who, build_frame, build_body,
                                  pictures)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

void reset(ecs::ResMut<Skin> skin, ecs::ResMut<Console> console, std::optional<ecs::ResMut<windows::Pictures>> pictures) {
    *skin = Skin{};
    *console = Console{};
    if (pictures && std::ranges::any_of((*pictures).read().entries, [](const auto& e) { return e.source == WINDOW; }))
        std::erase_if((*pictures)->entries, [](const auto& e) { return e.source == WINDOW; });
}

}  // namespace gm
