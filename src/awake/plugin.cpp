// The keep-awake plug-in's build step.
#include "awake/plugin.hpp"

#include "awake/awake.hpp"
#include "engine/app/app.hpp"
#include "menu/menu.hpp"

namespace awake {

void AwakePlugin::build(engine::app::App& app) const { app.add_systems(engine::app::Update, &hold); }

}  // namespace awake
