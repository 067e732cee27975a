// End to end: the client's plug-ins with the menu against the small test world. The player
// opens the game menu with Esc, goes to the options, raises the frame-rate cap and sets the music
// volume by mouse, closes the window, warps from the Move list (the server moves the hero) and
// exits through the countdown; the next start reads the options back. Pictures of the game
// menu and the options window are kept in the build folder. Skipped without a GL context.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "menu/plugin.hpp"
#include "menu/systems.hpp"
#include "support/client/client.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/menu/fixture.hpp"
#include "ui/plugin.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
namespace input = engine::input;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        menu_test::write_pictures(data());
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "menu end to end", 640, 480, server, [](engine::app::App& a) {
                // The start values of a computer without an options file (the scripted login
                // would keep this run from saving).
                a.insert_resource(menu::read_options("", {}));
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(menu::MenuPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    engine::ecs::Entity window() {
        for (engine::ecs::Entity e : app.world().query<engine::ecs::Entity, engine::ecs::With<engine::window::PrimaryWindow>>()) return e;
        return {};
    }
    void click(glm::vec2 p) {
        const engine::ecs::Entity win = window();
        app.world().get_mut<engine::window::Window>(win)->physical_cursor = p;
        app.update();
        app.world().write_message(input::MouseButtonInput{input::MouseButton::Left, input::ButtonState::Pressed, win});
        app.update();
        app.world().write_message(input::MouseButtonInput{input::MouseButton::Left, input::ButtonState::Released, win});
        app.update();
    }
    void press(input::KeyCode code, input::Key logical) {
        input::KeyboardInput k{.key_code = code, .logical_key = std::move(logical)};
        k.window = window();
        k.state = input::ButtonState::Pressed;
        app.world().write_message(k);
        app.update();
        k.state = input::ButtonState::Released;
        app.world().write_message(k);
        app.update();
    }
    void key_m() { press(input::KeyCode::KeyM, input::Key::character("m")); }
    void escape() { press(input::KeyCode::Escape, input::Key::of(input::NamedKey::Escape)); }
    menu::Menu& options() { return *app.world().resource_mut<menu::Menu>(); }

    engine::app::App app;
};

TEST_F(Client, OptionsSetInTheWindowAreReadAtTheNextStartAndTheMoveListWarps) {
    auto server = testserver::start_small_world();
    ENTERED_OR_SKIP(enter(*server));
    escape();
    ASSERT_TRUE(options().game_open) << "Esc opens the game menu";
    support::capture_kept(app, "menu-game");
    click({320, 123 + 90 + 14});  // Option
    ASSERT_TRUE(options().options_open);
    click({237 + 56 + 28, 54});  // the Display tab
    click({369, 106});           // the frame rate: 60 becomes 120
    click({237 + 112 + 28, 54});  // the Sound tab
    click({258 + 0.8f * 124, 150});  // the music bar at four fifths
    EXPECT_EQ(options().fps, 120);
    EXPECT_EQ(options().music, 80);
    support::capture_kept(app, "menu-options");
    click({320, 288});  // Close
    EXPECT_FALSE(options().options_open);

    // The Move list: Dodiduze is the second row; the hero has the level and the zen for it.
    auto& stats = app.world().resource<hud::Stats>();
    stats.level = 50, stats.zen = 100000;
    key_m();
    ASSERT_TRUE(options().move_open) << "M opens the Move list";
    click({100, 39 + 14 + 6});
    EXPECT_FALSE(options().move_open);
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received())
            if (f.size() == 10 && f[2] == 0x8E && f[8] == 2) return true;
        return false;
    }, 3s)) << "the warp request reached the server";

    escape();
    click({320, 123 + 14});  // Exit game
    EXPECT_EQ(options().leave, 0);
    bool exited = false;
    for (int i = 0; i < 200 && !exited; ++i) {
        app.update();
        exited = app.world().resource<engine::ecs::Messages<engine::app::AppExit>>().size() > 0;
    }
    EXPECT_TRUE(exited) << "the countdown ended the app";

    env::Scoped user("VORN_USER", std::nullopt);
    const menu::Menu next = menu::load();
    EXPECT_TRUE(next.had_file);
    EXPECT_EQ(next.fps, 120);
    EXPECT_EQ(next.music, 80);
}

TEST_F(Client, AClickOnARefusedRowOfTheMoveListSaysWhy) {
    auto server = testserver::start_small_world();
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_LT(app.world().resource<hud::Stats>().level, 10) << "below Dodiduze's level";
    key_m();
    ASSERT_TRUE(options().move_open);
    const auto& strip = app.world().resource<chat::ChatLog>().strip;
    const std::size_t before = strip.size();
    click({100, 39 + 14 + 6});  // Dodiduze, red for the hero's level
    EXPECT_TRUE(options().move_open) << "the list stays";
    ASSERT_EQ(strip.size(), before + 1) << "the click says why";
    EXPECT_FALSE(strip.back().text.empty());
    support::capture_kept(app, "menu-move-refused");
    for (int i = 0; i < 10; ++i) app.update();
    for (const auto& f : server->received()) EXPECT_FALSE(f.size() == 10 && f[2] == 0x8E) << "no warp asked";
}

}  // namespace
