// The party plug-in: its resources, messages and systems in their schedules and order.
#include "party/plugin.hpp"

#include "engine/app/app.hpp"
#include "party/systems.hpp"
#include "vocab/login/screen.hpp"

namespace party {

namespace {

template <class R>
void init_once(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

}  // namespace

void PartyPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    init_once<Party>(app);
    init_once<Rules>(app);
    init_once<Settings>(app);
    init_once<ListHover>(app);
    init_once<::wiki::Under>(app);
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<ui::Answer>().add_message<SupportPick>();
    const auto playing = [] { return in_state(login::Screen::Playing); };
    app.add_systems(Update, chain(load_settings, packets, keys, social, answers, kicks, rule_press, push_on_forming, party::build,
                                  rules_window, list, list_hover, wiki, dev_invite, dev_leave, dev_party)
                                .run_if(playing()));
    // The bars sit above the texts over heads, so they follow the world-text placement.
    app.add_systems(PostUpdate, systems(bars, place_list).after(hud::HudLayout).before(sets::UiLayout).run_if(playing()));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace party
