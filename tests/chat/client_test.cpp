// End to end: the client's plug-ins with the chat box against the scripted test server. A line
// typed in the chat with a gesture word in it makes the hero play the gesture's pose, sends the
// gesture frame and still says the line. Skipped when no GL context can be created.
#include "assets/animated.hpp"
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "player/actions.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "vocab/player/player.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::KeyCode;
using engine::input::NamedKey;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
    }

    bool enter(const testserver::Server& server) {
        return support::enter_world(app, "chat end to end", server, [](engine::app::App& a) {
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(chat::ChatPlugin{});
        });
    }
    // Opens the chat line, types `text` and says it.
    void type_line(std::string_view text) {
        support::press(app, NamedKey::Enter, KeyCode::Enter);
        support::type(app, text);
        support::press(app, NamedKey::Enter, KeyCode::Enter);
    }
    std::pair<const player::Player*, const assets::Animated*> hero() {
        for (auto [p, a] : app.world().query<const player::Player, const assets::Animated>()) return {&p, &a};
        return {};
    }

    engine::app::App app;
};

TEST_F(Client, AGestureWordPlaysThePoseAndTheServerHearsTheGesture) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    for (int i = 0; i < 3; ++i) app.update();
    type_line("nice ^^");
    const auto [p, anim] = hero();
    ASSERT_TRUE(p && anim);
    EXPECT_EQ(anim->action, p->class_ == 3 ? 210u : 209u) << "the grin of row 9";

    bool gesture = false, said = false;
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received()) {
            gesture = gesture || (f.size() == 5 && f[0] == 0xC1 && f[1] == 0x05 && f[2] == 0x18 && f[4] == 142);
            const std::string body(f.begin(), f.end());
            said = said || (f.size() > 3 && f[0] == 0xC1 && f[2] == 0x00 && body.find("nice ^^") != std::string::npos);
        }
        return gesture && said;
    }, 3s)) << "gesture frame " << gesture << ", line " << said;
}

}  // namespace
