// End to end: the client's plug-ins with the chat window against the scripted test server. Y
// opens the window, Enter gives its line the keyboard, a typed line reaches the server, and
// the server's echo of it shows in the window's list as the hero's own line; on the phone the
// echo is the hero's bubble and the mouse pulls the sheet away. Skipped when no GL context can
// be created. The window is kept as a picture in the build folder.
#include "chat/plugin.hpp"
#include "chatwin/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/menu/menu.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::Key;
using engine::input::KeyCode;
using engine::input::NamedKey;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
    }
    bool enter(const testserver::Server& server) {
        return support::enter_world(app, "chat window end to end", server, [](engine::app::App& a) {
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chatwin::ChatWinPlugin{});
            a.add_plugins(chat::ChatPlugin{});
        });
    }
    // The chat window's list shows a text node with exactly `text` (a painted node of the
    // body, or a node under one: the phone's rows).
    bool listed(std::string_view text) {
        engine::ecs::World& w = app.world();
        for (auto [e, t] : w.query<engine::ecs::Entity, const engine::ui::Text>()) {
            if (t.text != text) continue;
            for (std::optional<engine::ecs::Entity> at = e; at;) {
                if (const auto* part = w.try_get<ui::Part>(*at); part && part->id == "chat_body") return true;
                const auto* up = w.try_get<engine::ecs::ChildOf>(*at);
                at = up ? std::optional(up->parent) : std::nullopt;
            }
        }
        return false;
    }

    // The left button and the pointer, at a logical point of the window.
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    void pointer(glm::vec2 at) { app.world().get_mut<engine::window::Window>(window())->physical_cursor = at; }
    void left(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, window()});
        app.update();
    }

    engine::app::App app;
};

TEST_F(Client, ALineTypedInTheWindowReachesTheServerAndItsEchoShows) {
    testserver::Config cfg;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"));  // echoes chat lines
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!enter(*server)) {
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        FAIL() << "the hero did not get into the world";
    }
    support::press(app, {.key_code = KeyCode::KeyY, .logical_key = Key::character("y"), .text = "y"});
    ASSERT_TRUE(app.world().resource<ui::Panes>().is_open("chat_win")) << "Y opens the window";
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    support::type(app, "hello from the window");
    support::press(app, NamedKey::Enter, KeyCode::Enter);

    bool heard = false;
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received()) {
            const std::string body(f.begin(), f.end());
            heard = heard || (f.size() > 3 && f[0] == 0xC1 && f[2] == 0x00 && body.find("hello from the window") != std::string::npos);
        }
        return heard && listed("hello from the window") && listed("You");
    }, 3s)) << "server heard it " << heard;
    support::capture_kept(app, "chatwin");
}

TEST_F(Client, OnThePhoneTheEchoIsABubbleAndAPullPutsTheSheetAway) {
    testserver::Config cfg;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"));
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!enter(*server)) {
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        FAIL() << "the hero did not get into the world";
    }
    app.world().resource_mut<hud::Display>()->touch_build = true;
    menu::Menu panel;
    panel.set_chat_layout(0);
    app.world().insert_resource(panel);
    support::press(app, {.key_code = KeyCode::KeyY, .logical_key = Key::character("y"), .text = "y"});
    ASSERT_TRUE(app.world().resource<ui::Panes>().is_open("chat_win"));
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    support::type(app, "hello from the phone");
    support::press(app, NamedKey::Enter, KeyCode::Enter);
    EXPECT_TRUE(support::until(app, [&] { return listed("hello from the phone") && listed("You"); }, 3s));
    support::capture_kept(app, "chatwin");
    // The strip pulled down 130 px with the mouse: the sheet slides away and closes.
    const ui::Rect r = *app.world().resource<ui::Panes>().rect("chat_win");
    const hud::Transform t = hud::scale(app.world().get<engine::window::Window>(window()), app.world().resource<hud::Display>());
    const glm::vec2 strip = t.to_window({r.x0 + 40, r.y0 + 20});
    pointer(strip);
    left(engine::input::ButtonState::Pressed);
    for (int i = 1; i <= 6; ++i) {
        pointer(strip + glm::vec2(0, 130.0f * float(i) / 6));
        app.update();
    }
    left(engine::input::ButtonState::Released);
    EXPECT_TRUE(support::until(app, [&] { return !app.world().resource<ui::Panes>().is_open("chat_win"); }, 2s));
}

}  // namespace
