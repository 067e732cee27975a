// menu::MenuPlugin and the options record's start-up reading, as far as the client uses the
// record yet: the tablet layout choice from the options file's words, and the start values.
#include "menu/menu.hpp"

#include "engine/app/app.hpp"
#include "hud/flags.hpp"
#include "vorn/files.hpp"

namespace menu {

void MenuPlugin::build(engine::app::App& app) const {
    if (!app.world().has_resource<Menu>()) app.insert_resource(Menu::load());
}

bool handheld() { return hud::touch_build(); }

std::filesystem::path Menu::file() { return vorn::user_dir() / "options.txt"; }

Menu Menu::load() {
    std::string text;
    if (auto bytes = vorn::read(file())) text.assign(bytes->begin(), bytes->end());
    Menu m;
    m.pad = pad_layout::Pad::read(text);
    if (handheld()) {
        m.fps = 30;
        m.scale = 75;
    }
    return m;
}

}  // namespace menu
