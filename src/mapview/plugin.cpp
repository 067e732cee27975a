// The world map's plug-in: its resources, the keys in PreUpdate, the window's chain in Update
// (picture, overlay, web list, tree, pointer, placement, label, party refresh; the order
// matters: the tree is built in the frame its picture is ready, and before the pins are read)
// and the reset on leaving play.
#include "mapview/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "mapview/systems.hpp"
#include "vocab/login/screen.hpp"

namespace mapview {

void MapViewPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<MiniMap>()) app.init_resource<MiniMap>();
    if (!app.world().has_resource<View>()) app.init_resource<View>();
    if (!app.world().has_resource<Served>()) app.init_resource<Served>();
    if (!app.world().has_resource<Touched>()) app.init_resource<Touched>();
    // The messages the pointer writes belong to the pings and the chat; registered here too so
    // the map works while those plug-ins are not in the app.
    app.add_message<pings::Place>().add_message<chat::Said>().add_message<engine::input::MouseWheel>();
    app.add_systems(PreUpdate, engine::ecs::systems(keys).after(sets::InputRead).run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, engine::ecs::systems(prepare, roam, fetch, receive, mapview::build, mouse, follow, hover,
                                                 party_list)
                                .chain()
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace mapview
