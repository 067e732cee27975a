// The toolkit in a headless app: the engine's input and UI layer, the HUD's layout and the UI
// plug-in in the playing screen, a 640 x 480 window at scale 1 (so virtual pixels are window
// pixels), a UI camera for picking, and a data folder whose "Interface" holds every picture the
// toolkit draws, each a solid colour of its stored size. Tests paint through `paint`, move the
// pointer and press keys, then step frames.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"
#include "hud/hud.hpp"
#include "hud/parts.hpp"
#include "vocab/login/screen.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "ui/ui.hpp"

namespace toolkit_test {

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
    {"newui_msgbox_back.OZJ", 16, 16, 40, 40, 40},
    {"newui_item_back01.OZT", 190, 64, 120, 0, 0},
    {"newui_item_back02-L.OZT", 21, 40, 0, 120, 0},
    {"newui_item_back02-R.OZT", 21, 40, 0, 120, 0},
    {"newui_item_back03.OZT", 190, 45, 0, 0, 120},
    {"newui_btn_empty_small.OZT", 64, 87, 200, 200, 0},
    {"newui_btn_empty.OZT", 108, 87, 200, 200, 0},
    {"newui_btn_empty_big.OZT", 180, 87, 200, 200, 0},
    {"newui_scrollbar_up.OZT", 7, 3, 90, 90, 90},
    {"newui_scrollbar_m.OZT", 7, 10, 90, 90, 90},
    {"newui_scrollbar_down.OZT", 7, 3, 90, 90, 90},
    {"newui_scroll_on.OZT", 15, 30, 160, 160, 160},
    {"newui_msgbox_top.OZT", 230, 67, 60, 60, 60},
    {"newui_msgbox_middle.OZT", 230, 15, 60, 60, 60},
    {"newui_msgbox_bottom.OZT", 230, 50, 60, 60, 60},
    {"newui_button_ok.OZT", 54, 90, 0, 160, 0},
    {"newui_button_cancel.OZT", 54, 90, 160, 0, 0},
    {"win_button.OZT", 49, 16, 70, 70, 70},
    {"win_check.OZT", 5, 5, 255, 255, 255},
    {"win_scrollbar.OZJ", 13, 29, 80, 80, 80},
    {"win_titlebar.OZJ", 4, 15, 30, 30, 60},
    {"win_resize.OZT", 9, 9, 100, 100, 100},
    {"win_size.OZJ", 9, 18, 100, 100, 100},
};
// The frame pieces round grouped blocks (the pet window's boxes, the party window's members).
inline const std::vector<Picture> TABLE_PICTURES = {
    {"newui_item_table01(L).OZT", 14, 14, 150, 150, 150},
    {"newui_item_table01(R).OZT", 14, 14, 150, 150, 150},
    {"newui_item_table02(L).OZT", 14, 14, 150, 150, 150},
    {"newui_item_table02(R).OZT", 14, 14, 150, 150, 150},
    {"newui_item_table03(Up).OZT", 8, 14, 150, 150, 150},
    {"newui_item_table03(Dw).OZT", 8, 14, 150, 150, 150},
    {"newui_item_table03(L).OZT", 14, 8, 150, 150, 150},
    {"newui_item_table03(R).OZT", 14, 8, 150, 150, 150},
};
// clang-format on

// Writes each picture as a solid file under <data>/Interface (.OZJ or .ozj: a JPEG one).
inline void write_pictures(const std::filesystem::path& data, const std::vector<Picture>& pictures = PICTURES) {
    for (const Picture& p : pictures) {
        const auto pic = test_formats::Pic::solid(p.w, p.h, p.r, p.g, p.b);
        const std::string name = p.name;
        const bool ozj = name.ends_with(".OZJ") || name.ends_with(".ozj");
        test_formats::write(data / "Interface" / name, ozj ? test_formats::ozj(pic) : test_formats::ozt(pic));
    }
}

// A hidden window drawing the toolkit's windows over black, in the playing screen: the engine's
// UI, the HUD's layout and the toolkit. False when no GL context can be made here.
inline bool drawn_app(engine::app::App& app, const char* title) {
    if (!support::open_window(app, title)) return false;
    app.add_plugins(eui::UiPlugin{});
    app.insert_state(login::Screen::Playing);
    app.init_resource<assets::Cache>();
    app.add_plugins(hud::HudPlugin{});
    app.add_plugins(ui::UiPlugin{});
    engine::render::Camera cam;
    cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
    cam.msaa_samples = 1;
    app.world().spawn(std::move(cam), engine::render::Transform{}, engine::render::GlobalTransform{});
    return true;
}

// A drawn toolkit app over a data folder of the toolkit's pictures, named to the client by
// VORN_DATA. A test's SetUp writes what else its folder needs, then calls `open`.
class DrawnData : public support::ScreenState {
protected:
    explicit DrawnData(const char* folder) : data(folder) {}
    // Writes the pictures, names the folder and opens the drawn app; false: no GL context here.
    [[nodiscard]] bool open(const char* title) {
        write_pictures(data.path());
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        return drawn_app(app, title);
    }
    void TearDown() override {
        data_env.reset();
        ScreenState::TearDown();
    }
    // Two frames (the layout, then the drawing), then the window's pixels.
    engine::render::Image shot() {
        app.update();
        app.update();
        return support::capture(app);
    }

    engine::app::App app;
    support::TempDir data;
    std::unique_ptr<env::Scoped> data_env;
};

// Resource: the drawing the test asks for in the next Update.
struct Drawing {
    std::function<void(ui::Canvas&)> draw;
};

class Toolkit : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        write_pictures(data.path());
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(eui::UiPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Cache>();
        plugins_before_hud();
        app.add_plugins(hud::HudPlugin{});
        app.add_plugins(ui::UiPlugin{});
        app.init_resource<Drawing>();
        app.add_systems(engine::app::Update, [](ui::Canvas canvas, engine::ecs::ResMut<Drawing> d) {
            if (!d.read().draw) return;
            auto draw = std::move(d->draw);
            d->draw = nullptr;
            draw(canvas);
        });
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        camera = w().spawn(engine::render::Camera{}, engine::render::Transform{}, engine::render::GlobalTransform{});
        // The playing HUD's own nodes would crowd the counts of the windows' nodes: gone once built.
        app.add_systems(engine::app::PostStartup, [](engine::ecs::World& world) {
            std::vector<engine::ecs::Entity> hud_nodes;
            for (auto [e, part, tip, number] :
                 world.query<engine::ecs::Entity, engine::ecs::Has<hud::HudPart>, engine::ecs::Has<hud::BuffTip>,
                             engine::ecs::Has<hud::BarNumber>>())
                if (part || tip || number) hud_nodes.push_back(e);
            for (engine::ecs::Entity e : hud_nodes)
                if (world.alive(e)) (void)world.despawn(e);
        });
    }
    void TearDown() override {
        data_env.reset();
        ScreenState::TearDown();
    }

    // Plug-ins the client adds before the HUD and the toolkit (their systems then run first).
    virtual void plugins_before_hud() {}

    engine::ecs::World& w() { return app.world(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }
    // Paints in the next frame's Update and steps that frame.
    void paint(std::function<void(ui::Canvas&)> draw) {
        w().resource<Drawing>().draw = std::move(draw);
        frame();
    }

    // Nodes of a window.
    std::vector<Entity> nodes_of(std::string_view id) {
        std::vector<Entity> out;
        for (auto [e, part] : w().query<Entity, const ui::Part>())
            if (part.id == id) out.push_back(e);
        return out;
    }
    template <class T>
    const T& get(Entity e) { return w().get<T>(e); }
    template <class T>
    std::size_t count() { return w().query<Entity, const T>().count(); }

    // The pointer at a virtual (here also window) point.
    void pointer_at(glm::vec2 p) { w().get_mut<engine::window::Window>(window)->physical_cursor = p; }
    void pointer_out() { w().get_mut<engine::window::Window>(window)->physical_cursor.reset(); }
    void mouse(input::ButtonState s) {
        w().write_message(input::MouseButtonInput{input::MouseButton::Left, s, window});
    }
    // Presses and releases the left button at `p`, one frame each.
    void click(glm::vec2 p) {
        pointer_at(p);
        mouse(input::ButtonState::Pressed);
        frame();
        mouse(input::ButtonState::Released);
        frame();
    }

    // Key events for the next frame.
    void key(input::Key logical, input::KeyCode code = input::KeyCode::Unidentified,
             input::ButtonState state = input::ButtonState::Pressed, std::optional<std::string> text = std::nullopt) {
        w().write_message(input::KeyboardInput{code, std::move(logical), state, std::move(text), false, window});
    }
    void named(input::NamedKey k, input::KeyCode code = input::KeyCode::Unidentified) {
        key(input::Key::of(k), code);
        key(input::Key::of(k), code, input::ButtonState::Released);
    }
    // One press per character, each typing itself, as the window's text events give them.
    void type(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t start = i;
            text::next_char(text, i);
            std::string c(text.substr(start, i - start));
            key(input::Key::character(c), input::KeyCode::Unidentified, input::ButtonState::Pressed, c);
            key(input::Key::character(c), input::KeyCode::Unidentified, input::ButtonState::Released);
        }
    }

    engine::app::App app;
    support::TempDir data{"ui-toolkit"};
    std::unique_ptr<env::Scoped> data_env;
    Entity window, camera;
};

}  // namespace toolkit_test
