// The login and select screens in a headless app: the engine's input and UI layer, the HUD's
// layout, a 640 x 480 window at scale 1 (virtual pixels are window pixels), a UI camera for
// picking, and a data folder whose "Interface" and "Logo" hold every picture the screens
// draw, each a solid colour. Tests set login::Front, step frames, click and type.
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
#include "login/plugin.hpp"
#include "login/screen_systems.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/screen.hpp"

namespace screens_test {

using engine::ecs::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

struct Picture {
    const char* folder;
    const char* name;
    std::uint32_t w, h;
    std::uint8_t r, g, b;
};

// clang-format off
inline const std::vector<Picture> PICTURES = {
    {"Interface", "newui_btn_empty.OZT", 108, 87, 200, 200, 0},
    {"Interface", "cha_bt.OZT", 108, 104, 0, 0, 200},
    {"Interface", "server_b2_all.OZT", 193, 78, 0, 120, 200},
    {"Interface", "server_b2_loding.OZJ", 16, 4, 0, 200, 0},
    {"Interface", "login_back.OZT", 33, 25, 60, 40, 20},
    {"Interface", "login_me.OZT", 16, 8, 20, 20, 20},
    {"Interface", "message_ok_b_all.OZT", 54, 90, 0, 160, 0},
    {"Interface", "loding_cancel_b_all.OZT", 54, 90, 160, 0, 0},
    {"Interface", "newui_msgbox_back.OZJ", 16, 16, 40, 40, 40},
    {"Interface", "newui_msgbox_top.OZT", 23, 7, 60, 60, 90},
    {"Interface", "newui_msgbox_middle.OZT", 23, 2, 60, 60, 90},
    {"Interface", "newui_msgbox_bottom.OZT", 23, 5, 60, 60, 90},
    {"Logo", "Interface01.ozt", 19, 4, 120, 0, 0},
    {"Logo", "Interface02.ozt", 11, 26, 120, 0, 0},
    {"Logo", "Interface03.ozt", 11, 22, 120, 0, 0},
    {"Logo", "Interface04.ozt", 26, 7, 120, 0, 0},
    {"Logo", "New_Character201.OZT", 17, 15, 0, 90, 90},
    {"Logo", "New_Character202.OZJ", 11, 2, 255, 255, 255},
    {"Logo", "Delete01.OZT", 18, 6, 90, 0, 90},
    {"Logo", "Ok01.OZT", 18, 6, 0, 90, 0},
    {"Logo", "Delete02.OZJ", 6, 2, 255, 255, 255},
    {"Logo", "Ok02.OZJ", 6, 2, 255, 255, 255},
    {"Logo", "New_Character01.OZT", 24, 26, 30, 30, 60},
    {"Logo", "New_Character02.OZT", 24, 4, 30, 30, 60},
    {"Logo", "New_Character001.OZJ", 2, 2, 255, 255, 255},
    {"Logo", "New_Character002.OZJ", 2, 2, 255, 255, 255},
    {"Logo", "New_Character_Cancel.OZJ", 6, 2, 255, 255, 255},
    {"Logo", "New_Character_Ok.OZJ", 6, 2, 255, 255, 255},
};
// clang-format on

inline void write_pictures(const std::filesystem::path& data) {
    for (const Picture& p : PICTURES) {
        const auto pic = test_formats::Pic::solid(p.w, p.h, p.r, p.g, p.b);
        const std::string name = p.name;
        const bool ozj = name.ends_with(".OZJ") || name.ends_with(".ozj");
        test_formats::write(data / p.folder / name, ozj ? test_formats::ozj(pic) : test_formats::ozt(pic));
    }
}

// One node of the screens as a test sees it.
struct Seen {
    Entity e;
    hud::Virt virt;
    std::optional<login::Act> act;
    std::string text;  // its own text, or its child's
    int z = 0;
};

// The screens' systems on an app; `app` and `window` come from the fixture or a drawing test.
class Screens {
public:
    explicit Screens(engine::app::App& a) : app(a) {}

    engine::app::App& app;
    Entity primary;

    engine::ecs::World& w() { return app.world(); }
    login::Front& front() { return w().resource<login::Front>(); }
    login::Screen state() { return w().resource<engine::app::State<login::Screen>>().current; }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }
    // Marks the front dirty and steps a frame so the screens are drawn again.
    void redraw() {
        front().dirty = true;
        frame();
    }

    std::vector<Seen> nodes() {
        std::vector<Seen> out;
        for (auto [e, v, z] : w().query<Entity, const hud::Virt, const eui::GlobalZIndex>()) {
            if (!w().has<login::FrontPart>(e)) continue;
            Seen s{e, v, std::nullopt, {}, z.value};
            if (auto* a = w().try_get<login::Act>(e)) s.act = *a;
            if (auto* t = w().try_get<eui::Text>(e)) s.text = t->text;
            for (Entity c : w().children(e))
                if (auto* t = w().try_get<eui::Text>(c)) s.text = t->text;
            out.push_back(s);
        }
        return out;
    }
    std::vector<login::Act::Kind> acts() {
        std::vector<login::Act::Kind> out;
        for (auto& s : nodes())
            if (s.act) out.push_back(s.act->kind);
        std::ranges::sort(out);
        return out;
    }
    std::optional<Seen> with_act(login::Act a) {
        for (auto& s : nodes())
            if (s.act == a) return s;
        return std::nullopt;
    }
    std::optional<Seen> with_text(std::string_view text) {
        for (auto& s : nodes())
            if (s.text == text) return s;
        return std::nullopt;
    }
    bool has_text(std::string_view text) { return with_text(text).has_value(); }
    std::size_t count_images() {
        std::size_t n = 0;
        for (auto& s : nodes()) n += w().has<eui::ImageNode>(s.e);
        return n;
    }

    // Pointer and keys, as the window system delivers them.
    void pointer_at(glm::vec2 p) { w().get_mut<engine::window::Window>(primary)->physical_cursor = p; }
    void mouse(input::ButtonState s) { w().write_message(input::MouseButtonInput{input::MouseButton::Left, s, primary}); }
    void click(glm::vec2 p) {
        pointer_at(p);
        frame();  // hovered first, as a real pointer
        mouse(input::ButtonState::Pressed);
        frame();
        mouse(input::ButtonState::Released);
        frame();
    }
    // Clicks the middle of the node carrying `a`; false when there is none.
    bool click_act(login::Act a) {
        auto s = with_act(a);
        if (!s) return false;
        click({(s->virt.left + s->virt.right) / 2, (s->virt.top + s->virt.bottom) / 2});
        return true;
    }
    void key(input::Key logical, input::ButtonState state = input::ButtonState::Pressed,
             std::optional<std::string> text = std::nullopt) {
        w().write_message(input::KeyboardInput{input::KeyCode::Unidentified, std::move(logical), state, std::move(text), false, primary});
    }
    void named(input::NamedKey k) {
        key(input::Key::of(k));
        key(input::Key::of(k), input::ButtonState::Released);
        frame();
    }
    void type(std::string_view text) {
        for (std::size_t i = 0; i < text.size();) {
            std::size_t start = i;
            text::next_char(text, i);
            std::string c(text.substr(start, i - start));
            key(input::Key::character(c), input::ButtonState::Pressed, c);
            key(input::Key::character(c), input::ButtonState::Released);
        }
        frame();
    }
};

// The screens' systems on the login screen, over the engine's UI and the HUD's layout, with
// no line to a server.
inline void add_login_screens(engine::app::App& app) {
    app.add_plugins(eui::UiPlugin{});
    app.insert_state(login::Screen::Login);
    app.init_resource<assets::Cache>();
    app.add_plugins(hud::HudPlugin{});
    app.insert_resource(login::Front::initial());
    app.insert_resource(login::DevEnv{});
    app.add_message<login::ToServerList>();
    app.add_message<phone_app::PutAway>();
    app.add_plugins(login::LoginScreensPlugin{});
}

// The headless fixture: the screens' systems alone, without a line to a server.
class ScreensTest : public support::ScreenState, public Screens {
protected:
    ScreensTest() : Screens(own) {}
    void SetUp() override {
        ScreenState::SetUp();
        write_pictures(data.path());
        data_env = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        app.add_plugins(engine::render::HeadlessPlugins());
        add_login_screens(app);
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        primary = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        // The UI's camera, as the client's main camera is; the select screen's face camera draws later.
        w().spawn(engine::render::Camera{}, engine::ui::IsDefaultUiCamera{}, engine::render::Transform{},
                  engine::render::GlobalTransform{});
        app.world().insert_resource(net::World{});
        frame();
    }
    void TearDown() override {
        data_env.reset();
        ScreenState::TearDown();
    }

    engine::app::App own;
    support::TempDir data{"login-screens"};
    std::unique_ptr<env::Scoped> data_env;
};

}  // namespace screens_test
