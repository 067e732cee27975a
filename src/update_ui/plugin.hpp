// The update screen on the login screen: the status bar over the title showcase, the note
// line under the login form, the update panel with its buttons and the download screen
// (update_ui::show), the buttons' faces and presses, and the login form hidden while an
// update holds it. Its systems join the updater's chain (update::SCREEN).
#pragma once

#include "engine/app/fwd.hpp"

namespace update_ui {

struct UpdateUiPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace update_ui
