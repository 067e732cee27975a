// update_ui::UpdateUiPlugin: the update screen's systems in the updater's Update chain
// (show, hover, press, between receiving and restarting) and the form's hiding in PostUpdate,
// before visibility is propagated, so a change shows in the same frame.
#include "update_ui/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "login/login.hpp"
#include "vocab/showcase/showcase.hpp"
#include "ui/paint.hpp"
#include "update/plugin.hpp"
#include "update_ui/screen.hpp"

namespace update_ui {

void UpdateUiPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<engine::input::KeyboardInput>();
    app.add_systems(Update, chain(show, hover, press).in_set(update::SCREEN));
    app.add_systems(PostUpdate, systems(hide_form).before(sets::TransformPropagate));
}

}  // namespace update_ui
