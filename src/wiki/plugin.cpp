// The wiki look-up's plug-in: the table of contents of the module.
#include "wiki/plugin.hpp"

#include "combat/hover.hpp"
#include "drops/drops.hpp"
#include "drops/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"
#include "wiki/wiki.hpp"
#include "combat/hovered.hpp"
#include "mapview/mapview.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "ui/panes.hpp"
#include "ui/ui.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace wiki {

void WikiPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    namespace sets = engine::app::sets;
    // The resources are created only when absent, so a value that another plug-in has already
    // inserted is kept, whatever the order of registration.
    if (!app.world().has_resource<Lookup>()) app.init_resource<Lookup>();
    if (!app.world().has_resource<Under>()) app.init_resource<Under>();
    if (!app.world().has_resource<combat::Hovered>()) app.init_resource<combat::Hovered>();
    if (!app.world().has_resource<drops::HoveredDrop>()) app.init_resource<drops::HoveredDrop>();
    app.add_message<ShowCard>();
    app.add_message<OpenLetter>();
    app.add_systems(Update, engine::ecs::systems(letters).run_if(in_state(login::Screen::Playing)));
    // Runs after this frame's input is read and before the interface's focus pass, so the look-up
    // sees a click ahead of the widgets.
    app.add_systems(PreUpdate, engine::ecs::systems(pick).after(sets::InputRead).before(sets::UiFocus).run_if(in_state(login::Screen::Playing)));
    // Placed before pick, so an Escape in the same frame as a click disarms the look-up first.
    app.add_systems(PreUpdate,
                    engine::ecs::systems(cancel_key).after(sets::InputRead).before(pick).run_if(in_state(login::Screen::Playing)));
    // Runs after both hover systems because it writes the same marks; run earlier, its marks could
    // be overwritten by theirs.
    app.add_systems(PreUpdate, engine::ecs::systems(light).after(combat::hover).after(drops::hover).run_if(in_state(login::Screen::Playing)));
    // Chained so that the hint drawn by hover already reflects a mode change made by press in this
    // frame.
    app.add_systems(Update, engine::ecs::systems(press, hover).chain().run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnEnter(login::Screen::Playing), spawn_hint);
    // Not tied to the Playing screen, unlike the other Update systems here; only its own switch
    // decides.
    app.add_systems(Update, engine::ecs::systems(hide_hero).run_if([] { return hide_hero_wanted(); }));
    // Line strips are drawn at the width each strip asks for (3 px, wiki::hover); no gizmo group here.
    app.add_systems(OnExit(login::Screen::Playing), clean_up);
}

}  // namespace wiki
