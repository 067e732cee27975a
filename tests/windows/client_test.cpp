// End to end: the client's plug-ins with the chat box and the HUD against the scripted test
// server. A left click on the ground where the chat box only draws (its empty notice rows in a
// band below the hero, its system strip at the top left) walks the hero: the server hears a
// step. Skipped when no GL context can be created.
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "tests/windows/pointer.hpp"
#include "support/server/test_server.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 640, H = 480;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "windows end to end", float(W), float(H), server, [](engine::app::App& a) {
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    engine::ecs::Entity window() { return windows_test::primary_window(app); }
    const player::Player& hero() {
        for (const auto& p : app.world().query<const player::Player>()) return p;
        throw std::runtime_error("no hero");
    }
    void click(glm::vec2 virt) { windows_test::click(app, virt); }
    std::size_t steps(const testserver::Server& server) {
        std::size_t n = 0;
        for (const auto& f : server.received()) n += f.size() == 7 && f[0] == 0xC1 && f[2] == 0xD4;
        return n;
    }

    // Enters the world, clicks at `virt` and checks that the click went to the ground.
    void click_walks(glm::vec2 virt) {
        testserver::Config cfg;
        cfg.game = testserver::tiny_world("Knight");
        auto server = testserver::Server::start(std::move(cfg)).value();
        ENTERED_OR_SKIP(enter(*server));
        for (int i = 0; i < 3; ++i) app.update();  // the chat box is laid out
        click(virt);
        EXPECT_FALSE(app.world().resource<windows::PointerOverUi>().over);
        EXPECT_FALSE(hero().path.empty()) << "the hero's path starts";
        EXPECT_TRUE(support::until(app, [&] { return steps(*server) > 0; }, 3s)) << "the server hears a step";
    }

    engine::app::App app;
};

TEST_F(Client, AGroundClickInTheNoticeBandBelowTheHeroWalksTheHero) { click_walks(glm::vec2(320, 340)); }

TEST_F(Client, AGroundClickAtTheNoticeBandsLeftEndWalksTheHero) { click_walks(glm::vec2(20, 305)); }

TEST_F(Client, AGroundClickOnTheSystemStripAtTheTopLeftWalksTheHero) { click_walks(glm::vec2(200, 140)); }

}  // namespace
