// update_ui::UpdateUiPlugin: the update screen's systems in the updater's Update chain
// (press, show, hover, between receiving and restarting) and the form's hiding in PostUpdate,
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
    // A press is taken before the screen is built again: the panel is rebuilt on every step
    // of a download, and a rebuild first would drop the pressed button with its press.
    app.add_systems(Update, chain(press, show, hover).in_set(update::SCREEN));
    app.add_systems(PostUpdate, systems(hide_form).before(sets::TransformPropagate));
}

}  // namespace update_ui
