// The time system: reads the steady clock (or the manual strategy) once a frame in First.
#include "engine/app/time_plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/time/time.hpp"

namespace engine::app {

namespace {

using namespace engine::time;

void time_system(ecs::ResMut<Time<Real>> real, ecs::ResMut<Time<Virtual>> virt, ecs::ResMut<Time<>> generic,
                 std::optional<ecs::Res<TimeUpdateStrategy>> strategy) {
    static const TimeUpdateStrategy automatic{};
    advance(*real, *virt, *generic, strategy ? strategy->get() : automatic);
}

}  // namespace

void TimePlugin::build(App& app) {
    using namespace engine::time;
    app.init_resource<Time<Real>>()
        .init_resource<Time<Virtual>>()
        .init_resource<Time<>>()
        .init_resource<TimeUpdateStrategy>()
        .add_systems(First, ecs::systems(time_system).in_set(sets::TimeUpdate));
}

}  // namespace engine::app
