// The siege battle's plug-in: the buttons, the frame's keys, map clicks and drawing, the
// packets, then the lever and catapult windows, the gates and the overlays, chained, while
// playing; everything is forgotten on leaving. The flags other subsystems read (the battle
// runs, the frame owns Tab, the crown is open) are fields of siege_war::Siege.
#include "siege_war/plugin.hpp"

#include "chat/chat.hpp"
#include "engine/app/app.hpp"
#include "siege_war/systems.hpp"
#include "vocab/login/screen.hpp"

namespace siege_war {

void SiegeWarPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<War>()) app.init_resource<War>();
    if (!app.world().has_resource<Siege>()) app.init_resource<Siege>();
    app.add_message<online::NetEvent>().add_message<audio::Sfx>().add_message<audio::SfxAt>();
    // The map's clicks are read before the frame is drawn again: a redraw replaces the map's
    // node, and with it the press it carries.
    app.add_systems(Update, chain(clicks, frame_keys, frame_clicks, frame, packets, lever_window, catapult_window, closing,
                                  gates, marks, stone_bars, bar_fills, foes, progress_box, peace_hidden)
                                .after(online::sets::Pump)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), chain(reset, clear_overlays));
}

}  // namespace siege_war
