// helper_ui::HelperUiPlugin: the hunting helper's settings window: its state helper_ui::Ui, the
// developer opening on entering the game, and while playing the chain keys, wide::span (the
// wide panel of the two-panel layout), corner, clicks, levels, submitted, fields, keep, build,
// dark; the state reset on leaving the game.
#pragma once

#include "engine/app/fwd.hpp"

namespace helper_ui {

struct HelperUiPlugin {
    void build(engine::app::App& app) const;
};

}  // namespace helper_ui
