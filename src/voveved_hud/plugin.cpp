// The fortress HUD's plug-in: one Update chain after the fortress event's own (so each frame
// paints what the server said that frame), run while playing. The module keeps no resource.
#include "voveved_hud/plugin.hpp"

#include "engine/app/app.hpp"
#include "vocab/login/screen.hpp"
#include "voveved/systems.hpp"
#include "voveved_hud/hud.hpp"

namespace voveved_hud {

void VovevedHudPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<voveved::Voveved>()) app.init_resource<voveved::Voveved>();
    if (!app.world().has_resource<ui::Asks>()) app.init_resource<ui::Asks>();
    app.add_systems(Update, chain(panel, notices, result).after(voveved::monster_skills).run_if(in_state(login::Screen::Playing)));
}

}  // namespace voveved_hud
