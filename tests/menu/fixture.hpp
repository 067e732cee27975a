// The menu in the toolkit's headless app (tests/ui/toolkit.hpp: the engine's input and UI
// layer, the HUD's layout and the toolkit in the playing screen, a 640 x 480 window at scale 1)
// with the menu plug-in, and a data folder whose "Interface" also holds every picture the menu
// draws, each a solid colour of its stored size. Tests set the record, move the pointer, click
// and step frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "menu/plugin.hpp"
#include "menu/systems.hpp"
#include "ui/toolkit.hpp"
#include "worlds/worlds.hpp"

#include <fmt/format.h>

namespace menu_test {

using engine::ecs::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

// clang-format off
// The menu's pictures beyond the toolkit's.
inline const std::vector<toolkit_test::Picture> PICTURES = {
    {"newui_msgbox_back.OZJ", 222, 152, 25, 25, 32},
    {"newui_msgbox_top.OZT", 230, 67, 90, 75, 50},
    {"newui_msgbox_middle.OZT", 230, 15, 70, 60, 50},
    {"newui_msgbox_bottom.OZT", 230, 50, 90, 75, 50},
    {"newui_btn_empty.OZT", 108, 87, 120, 95, 60},
    {"message_back.OZT", 282, 90, 40, 40, 60},
    {"newui_option_top.OZT", 190, 64, 90, 75, 50},
    {"newui_option_back06(L).OZT", 21, 10, 70, 60, 50},
    {"newui_option_back06(R).OZT", 21, 10, 70, 60, 50},
    {"newui_item_back03.OZT", 190, 45, 90, 75, 50},
    {"newui_guild_tab01.OZT", 166, 22, 45, 40, 35},
    {"newui_guild_tab02.OZT", 56, 22, 120, 95, 50},
    {"newui_guild_tab04.OZT", 56, 22, 60, 50, 40},
    {"newui_option_line.OZJ", 154, 2, 90, 75, 50},
    {"newui_option_point.OZT", 10, 10, 240, 210, 120},
    {"newui_option_check.OZT", 15, 30, 200, 200, 200},
    {"newui_option_volume01.OZT", 124, 16, 30, 30, 36},
    {"newui_option_volume02.OZT", 124, 16, 200, 160, 70},
    {"newui_button_close.OZT", 54, 90, 150, 60, 50},
    {"newui_commamd01.OZT", 112, 45, 90, 75, 50},
    {"newui_commamd02.OZT", 112, 15, 70, 60, 50},
    {"newui_commamd03.OZT", 112, 45, 90, 75, 50},
    {"newui_commamd_Line.OZJ", 82, 2, 90, 75, 50},
};
// clang-format on

// Writes the toolkit's pictures and the menu's under <data>/Interface.
inline void write_pictures(const std::filesystem::path& data) {
    toolkit_test::write_pictures(data);
    toolkit_test::write_pictures(data, PICTURES);
}

// The toolkit's headless app (tests/ui/toolkit.hpp) with the menu plug-in over `record`.
class MenuApp : public toolkit_test::Toolkit {
protected:
    // The record the app starts with; tests change it before start().
    menu::Menu record;

    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), PICTURES);
    }
    void start() {
        put(app);
        app.insert_resource(record);
        app.insert_resource(menu::Moves(std::nullopt, false));
        app.add_plugins(menu::MenuPlugin{});
        frame();
    }

    // Makes map `map` drawable: its terrain file exists in the data folder.
    void world_of(std::uint16_t map) {
        const std::uint32_t n = worlds::folder_of(*worlds::record_of(map));
        const auto dir = data.path() / fmt::format("World{}", n);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / fmt::format("EncTerrain{}.map", n)) << "x";
    }

    // The record, marked changed as a system's write would.
    menu::Menu& m() { return *w().resource_mut<menu::Menu>(); }

    // The menu's buttons with their actions.
    std::vector<std::pair<Entity, menu::Btn>> buttons() {
        std::vector<std::pair<Entity, menu::Btn>> out;
        for (auto [e, b] : w().query<Entity, const menu::Btn>()) out.emplace_back(e, b);
        return out;
    }
    std::size_t count(menu::Btn::Tag tag) {
        return std::size_t(std::ranges::count_if(buttons(), [&](const auto& p) { return p.second.tag == tag; }));
    }
    std::optional<Entity> button(menu::Btn b) {
        for (auto [e, got] : buttons())
            if (got == b) return e;
        return std::nullopt;
    }
    // Every text of the overlays (their own nodes and the buttons' labels).
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto [e, t] : w().query<Entity, const eui::Text>())
            if (w().has<menu::MenuPart>(e) || (w().try_get<engine::ecs::ChildOf>(e) &&
                                                w().has<menu::MenuPart>(w().get<engine::ecs::ChildOf>(e).parent)))
                out.push_back(t.text);
        return out;
    }
    bool shows(std::string_view text) {
        const std::vector<std::string> all = texts();
        return std::ranges::find(all, text) != all.end();
    }
    std::size_t parts() { return w().query<Entity, engine::ecs::With<menu::MenuPart>>().count(); }

    // Moves the pointer to `p` for a frame, as a player's hand would, then presses and
    // releases the left button there, one frame each.
    void click(glm::vec2 p) {
        pointer_at(p);
        frame();
        Toolkit::click(p);
    }
    void wheel(float y) { w().write_message(input::MouseWheel{input::MouseScrollUnit::Line, 0, y, window}); }
};

}  // namespace menu_test
