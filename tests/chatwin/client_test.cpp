// End to end: the client's plug-ins with the chat window against the scripted test server. Y
// opens the window, Enter gives its line the keyboard, a typed line reaches the server, and
// the server's echo of it shows in the window's list as the hero's own line. Skipped when no
// GL context can be created. The window is kept as a picture in the build folder.
#include "chat/plugin.hpp"
#include "chatwin/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "ui/paint.hpp"
#include "ui/panes.hpp"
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
    // The chat window's list shows a text node with exactly `text`.
    bool listed(std::string_view text) {
        for (auto [part, t] : app.world().query<const ui::Part, const engine::ui::Text>())
            if (part.id == "chat_body" && t.text == text) return true;
        return false;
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

}  // namespace
