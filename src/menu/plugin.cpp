// menu::MenuPlugin: the options record, read once from the options file.
#include "menu/plugin.hpp"

#include "engine/app/app.hpp"
#include "menu/menu.hpp"

namespace menu {

void MenuPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Menu>()) app.insert_resource(load());
}

}  // namespace menu
