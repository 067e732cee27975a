// menu::MenuPlugin and the start values of the options record.
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "menu/menu.hpp"

namespace menu {

bool handheld() {
    static const bool phone = env::present("VORN_PHONE");
    return phone;
}

Menu Menu::load() {
    Menu m;
    if (handheld()) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

void MenuPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Menu>()) app.insert_resource(Menu::load());
}

}  // namespace menu
