// The player-card plug-in: dev, look, ask, receive, the card, the equipment window and the
// picker with their presses, chained, while playing; the card is emptied on leaving.
#include "player_info/plugin.hpp"

#include "engine/app/app.hpp"
#include "player_info/systems.hpp"
#include "vocab/login/screen.hpp"

namespace player_info {

void PlayerInfoPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.insert_resource(Link{}).init_resource<Card>();
    if (!app.world().has_resource<windows::Pictures>()) app.init_resource<windows::Pictures>();
    app.add_message<cmdwin::Command>();
    app.add_message<wiki::ShowCard>();
    app.add_systems(Update, chain(dev, look, ask, receive, card_window, card_press, gear_window, gear_press, pick_window, pick_press)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace player_info
