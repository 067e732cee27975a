// The trade plug-in: its resources, messages and systems in their schedules and order.
#include "trade/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "trade/systems.hpp"
#include "vocab/login/screen.hpp"

namespace trade {

namespace {

template <class R>
void init_once(engine::app::App& app) {
    if (!app.world().has_resource<R>()) app.init_resource<R>();
}

// Leaving the playing screen: the hero's side of an open trade goes to the log, then every
// trade resource starts empty. Nothing is sent; the line is being left.
void reset(engine::ecs::ResMut<Trade> trade, engine::ecs::ResMut<Store> store, engine::ecs::ResMut<Duel> duel,
           engine::ecs::ResMut<Prompt> prompt, engine::ecs::ResMut<Ledger> ledger) {
    if (ledger.read().open) engine::log::info("trade: left the game during a trade; our side: {}", ledger.read().side());
    *trade = Trade{};
    *store = Store{};
    *duel = Duel{};
    *prompt = Prompt{};
    *ledger = Ledger{};
}

}  // namespace

void TradePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    init_once<Trade>(app);
    init_once<Store>(app);
    init_once<Duel>(app);
    init_once<Prompt>(app);
    init_once<Ledger>(app);
    app.add_message<online::NetEvent>().add_message<social::Social>().add_message<ui::Answer>().add_message<ui::Submit>();
    const auto playing = [] { return in_state(login::Screen::Playing); };
    app.add_systems(PreUpdate, systems(uncheck_first).after(sets::InputRead).run_if(playing()));
    app.add_systems(Update, chain(ledger, packets, social, answers, prompt_esc, closed, buttons, submits, buy_clicks, reprice,
                                  sync_store, ask_price, draw, draw_prompt, draw_duel, tint, titles, town_currency)
                                .after(online::sets::Pump)
                                .run_if(playing()));
    app.add_systems(Update, systems(stack_titles).after(titles).run_if(playing()));
    app.add_systems(Update, systems(store_mode).after(online::sets::Pump).before(town_currency));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace trade
