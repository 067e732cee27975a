// The menu in a headless app: the engine's input and UI layer, the HUD's layout, the toolkit
// and the menu plug-in in the playing screen, a 640 x 480 window at scale 1 (virtual pixels
// are window pixels), a UI camera for picking, and a data folder whose "Interface" holds every
// picture the menu draws, each a solid colour of its stored size. Tests set the record, move
// the pointer, click and step frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "hud/parts.hpp"
#include "menu/plugin.hpp"
#include "menu/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/screen.hpp"
#include "ui/ui.hpp"
#include "vocab/login/screen.hpp"
#include "worlds/worlds.hpp"

#include <fmt/format.h>

namespace menu_test {

using engine::ecs::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

struct Picture {
    const char* name;
    std::uint32_t w, h;
    std::uint8_t r, g, b;
};

// clang-format off
inline const std::vector<Picture> PICTURES = {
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
    {"newui_scrollbar_up.OZT", 7, 3, 90, 90, 90},
    {"newui_scrollbar_m.OZT", 7, 15, 50, 50, 50},
    {"newui_scrollbar_down.OZT", 7, 3, 90, 90, 90},
    {"newui_scroll_on.OZT", 15, 30, 150, 140, 120},
};
// clang-format on

// Writes each picture as a solid file under <data>/Interface.
inline void write_pictures(const std::filesystem::path& data) {
    for (const Picture& p : PICTURES) {
        const auto pic = test_formats::Pic::solid(p.w, p.h, p.r, p.g, p.b);
        const std::string name = p.name;
        test_formats::write(data / "Interface" / name, name.ends_with(".OZJ") ? test_formats::ozj(pic) : test_formats::ozt(pic));
    }
}

class MenuApp : public support::ScreenState {
protected:
    // The record the app starts with; tests change it before start().
    menu::Menu record;

    void SetUp() override {
        ScreenState::SetUp();
        write_pictures(data.path());
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
    }
    void start() {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(eui::UiPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Cache>();
        app.add_plugins(hud::HudPlugin{});
        app.add_plugins(ui::UiPlugin{});
        app.insert_resource(record);
        app.insert_resource(menu::Moves(std::nullopt, false));
        app.add_plugins(menu::MenuPlugin{});
        put(app);
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        w().spawn(engine::render::Camera{}, engine::render::Transform{}, engine::render::GlobalTransform{});
        // The playing HUD's own nodes would crowd the scene: gone once built.
        app.add_systems(engine::app::PostStartup, [](engine::ecs::World& world) {
            std::vector<Entity> hud_nodes;
            for (auto [e, part, tip, number] : world.query<Entity, engine::ecs::Has<hud::HudPart>, engine::ecs::Has<hud::BuffTip>,
                                                           engine::ecs::Has<hud::BarNumber>>())
                if (part || tip || number) hud_nodes.push_back(e);
            for (Entity e : hud_nodes)
                if (world.alive(e)) (void)world.despawn(e);
        });
        frame();
    }
    void TearDown() override {
        data_env.reset();
        ScreenState::TearDown();
    }

    // Makes map `map` drawable: its terrain file exists in the data folder.
    void world_of(std::uint16_t map) {
        const std::uint32_t n = worlds::folder_of(*worlds::record_of(map));
        const auto dir = data.path() / fmt::format("World{}", n);
        std::filesystem::create_directories(dir);
        std::ofstream(dir / fmt::format("EncTerrain{}.map", n)) << "x";
    }

    engine::ecs::World& w() { return app.world(); }
    // The record, marked changed as a system's write would.
    menu::Menu& m() { return *w().resource_mut<menu::Menu>(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }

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

    void pointer_at(glm::vec2 p) { w().get_mut<engine::window::Window>(window)->physical_cursor = p; }
    void mouse(input::ButtonState s) { w().write_message(input::MouseButtonInput{input::MouseButton::Left, s, window}); }
    // Presses and releases the left button at `p`, one frame each.
    void click(glm::vec2 p) {
        pointer_at(p);
        frame();
        mouse(input::ButtonState::Pressed);
        frame();
        mouse(input::ButtonState::Released);
        frame();
    }
    void wheel(float y) { w().write_message(input::MouseWheel{input::MouseScrollUnit::Line, 0, y, window}); }

    engine::app::App app;
    support::TempDir data{"menu-app"};
    std::unique_ptr<env::Scoped> data_env;
    Entity window;
};

}  // namespace menu_test
