// quality::QualityPlugin: the table of contents of frame pacing, render scale and gamma.
#include "quality/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/ui/plugin.hpp"
#include "quality/systems.hpp"

namespace quality {

void QualityPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // The UI layer carries the gamma material (its UI-material store and drawing).
    if (!app.is_plugin_added<engine::ui::UiPlugin>()) app.add_plugins(engine::ui::UiPlugin{});
    if (!app.world().has_resource<Fps>()) app.insert_resource(Fps{});
    if (!app.world().has_resource<WorkMs>()) app.insert_resource(WorkMs{});
    if (!app.world().has_resource<ViewScale>()) {
        ViewScale view;
        // A value that is no number keeps the default (the client's switch check says so).
        if (const auto v = env::peek("VORN_VIEW_SCALE"))
            if (const auto percent = view_scale_of(*v)) view.software = *percent;
        app.insert_resource(view);
    }
    app.add_systems(Update, engine::ecs::systems(&scale, &count));
    app.add_systems(PostUpdate, engine::ecs::systems(&follow).before(sets::CameraUpdate));
    // Every schedule of this engine already runs its systems one at a time on the loop thread,
    // so there is no executor to choose.
}

void QualityPlugin::finish(engine::app::App& app) const { app.add_systems(engine::app::Last, &pace); }

}  // namespace quality
