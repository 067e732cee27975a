// The tower event's plug-in: its resources and message, its Update chain while playing, the
// camera shots after the hero's control, and the reset on leaving.
#include "daredor/plugin.hpp"

#include "daredor/systems.hpp"
#include "engine/app/app.hpp"
#include "events/systems.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/sets.hpp"

namespace daredor {

namespace {

// Sets up the event so that each frame flows from the server's packets through the dialog and the
// turn to the drawing, with the camera and the hero's fall coming last. The event's own resources
// are put in fresh, while the shared ones are added only if absent. On leaving the game the
// event's resources go back to their defaults.
inline constexpr ecs::SystemSet CHAIN{"daredor::Chain"};

// All three go together: a shot, a turn or a seen pair left over would carry into the next game.
void reset(ecs::ResMut<Daredor> ev, ecs::ResMut<DaredorState> shared, ecs::ResMut<Direction> dir) {
    *ev = Daredor{};
    *shared = DaredorState{};
    *dir = Direction{};
}

template <class T>
void keep_or_init(engine::app::App& app) {
    // Replacing a resource that is already there would lose what others have put in it.
    if (!app.world().has_resource<T>()) app.init_resource<T>();
}

}  // namespace

void DaredorPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.insert_resource(Daredor{}).insert_resource(DaredorState{}).insert_resource(Direction{});
    app.add_message<ZodoFx>();
    keep_or_init<ui::Panes>(app);
    keep_or_init<ui::Asks>(app);
    keep_or_init<windows::Open>(app);
    keep_or_init<world::GroundHidden>(app);
    app.add_message<online::NetEvent>().add_message<world::MapSwitched>();
    // The order matters: turn sees a turn started by dialog in the same frame.
    app.add_systems(Update, chain(packets, dialog, turn, tower, zodo_scene, draw)
                                .in_set(CHAIN)
                                .after(events::sets::EventPackets)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(Update, systems(direction)
                                .after(player::sets::Control)
                                .after(CHAIN)
                                .run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), reset);
}

}  // namespace daredor
