// showcase::ShowcasePlugin: the resource at start, then in Update the showcase's chain (skip,
// reread, swap, turn, cast, veil) while it is on, the aim of the camera in PostUpdate, and the
// hand-over once it is due; the updater watch in First feeds the conditions.
#include "showcase/plugin.hpp"

#include "effects/engine/clear.hpp"
#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/base/env.hpp"
#include "engine/input/input.hpp"
#include "engine/log/log.hpp"
#include "showcase/systems.hpp"
#include "update/updater.hpp"

namespace showcase {

void ShowcasePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    using engine::ecs::chain;
    using engine::ecs::Condition;
    using engine::ecs::systems;
    const auto* updater = app.world().try_resource<update::Updater>();
    app.insert_resource(made(seed_now(), start(), Scene::read(), env::present("VORN_PHONE"), forced(), busy(updater)));
    if (!app.world().has_resource<engine::input::ButtonInput<engine::input::KeyCode>>())
        engine::input::add_input_messages(app);
    if (!app.world().has_resource<effects::Roll>()) app.init_resource<effects::Roll>();
    app.add_message<audio::SfxAt>();
    app.add_systems(First, watch);
    app.add_systems(Update, chain(skip, reread, swap, turn, cast, veil).run_if(Condition(on)));
    app.add_systems(PostUpdate, systems(aim).run_if(Condition(on)).before(sets::TransformPropagate));
    // After the effects' own wipe under the same condition, which would not run once this clears it.
    app.add_systems(Update, systems(finish).after(&effects::clear).after(&veil).run_if(Condition(ending)));
}

}  // namespace showcase
