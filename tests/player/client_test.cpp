// End to end: the client's plug-ins with an offscreen window enter map 0 of a synthetic data
// folder on the scripted test server; a left click on the ground two tiles away (pointer and
// button injected into the window) walks the hero there and the server receives both steps.
// A data folder without the player skeleton stops the client at start-up with a clear line.
// The picture of the hero goes to the build folder as player-client-<test>.png. Skipped when no
// GL context can be created.
#include <thread>

#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "login/login.hpp"
#include "tests/player/logged.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "support/client/client.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/test_server.hpp"
#include "vocab/windows/windows.hpp"
#include "world/client_folder.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::player;

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 320, H = 240;

// A red box 60 units wide and 160 high on the skeleton's one bone: the hero's armour.
tf::Model box_model() {
    tf::Model m = tf::tiny_model();
    tf::Mesh& mesh = m.meshes[0];
    mesh.vertices.clear();
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({0, {i & 1 ? 30.0f : -30.0f, i & 2 ? 30.0f : -30.0f, i & 4 ? 160.0f : 0.0f}});
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0.5f, 0.5f}};
    const int faces[6][4] = {{0, 1, 3, 2}, {4, 6, 7, 5}, {0, 4, 5, 1}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 5, 7, 3}};
    mesh.tris.clear();
    for (const auto& f : faces) {
        mesh.tris.push_back(tf::Tri{3, {std::int16_t(f[0]), std::int16_t(f[1]), std::int16_t(f[2]), 0}, {}, {}});
        mesh.tris.push_back(tf::Tri{3, {std::int16_t(f[0]), std::int16_t(f[2]), std::int16_t(f[3]), 0}, {}, {}});
    }
    mesh.texture = "hero.jpg";
    return m;
}

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes p;
        p.layer2.assign(65536, 255);
        p.write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 170, 40);
        set("VORN_ZOOM", std::nullopt);
    }
    void hero_models() {
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        tf::write(data() / "Player" / "ArmorClass01.bmd", tf::bmd10(box_model()));
        write_tile(data() / "Player" / "hero.OZJ", 220, 30, 30);
    }

    // Builds the client's app against `server`; false when there is no GL context.
    bool build(const testserver::Server& server) {
        if (!support::client_app(app, "hero end to end", float(W), float(H), server)) return false;
        return true;
    }
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 10s) {
        return support::until(app, done, limit);
    }
    bool playing() { return support::playing(app); }
    bool loading() { return support::loading(app); }
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    const player::Player& hero() {
        for (const auto& p : app.world().query<const player::Player>()) return p;
        throw std::runtime_error("no hero");
    }
    // Where a map point shows in the window (logical pixels).
    std::optional<glm::vec2> on_screen(glm::vec3 p) {
        for (auto [t, proj] : app.world().query<const engine::render::Transform, const engine::render::Projection,
                                                engine::ecs::With<player::OrbitCam>>()) {
            const glm::vec2 size{float(W), float(H)};
            return engine::render::world_to_viewport(proj.matrix(size), t.matrix(), size, p);
        }
        return std::nullopt;
    }
    void button(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left, s, window()});
    }
    engine::render::Image capture() { return support::capture_kept(app, "player-client"); }

    engine::app::App app;
};

TEST_F(Client, ClickOnTheGroundWalksTheHeroAndTheServerHearsTheSteps) {
    hero_models();
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!build(*server)) GTEST_SKIP() << "no GL context can be created here";
    ASSERT_TRUE(until([&] { return playing() && !loading(); })) << "the hero did not get into the world";
    ASSERT_EQ(hero().tile, (player::Tile{130, 125}));

    for (int i = 0; i < 3; ++i) app.update();  // dressed for the class the server named
    const auto before = capture();
    std::size_t red = 0;
    for (std::size_t i = 0; i < before.rgba.size(); i += 4) {
        const int r = before.rgba[i], g = before.rgba[i + 1], b = before.rgba[i + 2];
        red += r > g + 60 && r > b + 60;
    }
    EXPECT_GT(red, 100u) << "the hero's red armour stands on the ground";

    const auto& map = app.world().resource<world::Map>();
    glm::vec3 goal = player::tile_centre(132, 127, 0);
    goal.z = map.terrain.height_at(goal.x, goal.y);
    const auto at = on_screen(goal);
    ASSERT_TRUE(at);
    app.world().get_mut<engine::window::Window>(window())->physical_cursor = *at;
    app.update();  // the button is up once on the playing screen
    button(engine::input::ButtonState::Pressed);
    app.update();
    button(engine::input::ButtonState::Released);
    app.update();
    ASSERT_TRUE(until([&] { return hero().tile == player::Tile{132, 127} && hero().path.empty(); }, 5s));
    for (int i = 0; i < 20; ++i) app.update();
    capture();

    std::vector<testserver::Bytes> steps;
    ASSERT_TRUE(until([&] {
        steps.clear();
        for (const auto& f : server->received())
            if (f.size() == 7 && f[0] == 0xC1 && f[2] == 0xD4) steps.push_back(f);
        return steps.size() >= 2;
    }, 3s));
    EXPECT_EQ(steps, (std::vector<testserver::Bytes>{{0xC1, 0x07, 0xD4, 130, 125, 0x41, 0x40},
                                                     {0xC1, 0x07, 0xD4, 131, 126, 0x41, 0x40}}));
    for (const auto [t, p] : app.world().query<const engine::render::Transform, const player::Player>()) {
        (void)p;
        EXPECT_FLOAT_EQ(t.translation.x, 13250.0f);
        EXPECT_FLOAT_EQ(t.translation.y, 12750.0f);
    }
}

TEST_F(Client, NoPlayerSkeletonStopsTheClient) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    support::LogCapture log;
    if (!build(*server)) GTEST_SKIP() << "no GL context can be created here";
    std::optional<int> code;
    ASSERT_TRUE(until([&] { return (code = app.should_exit()).has_value(); }, 3s));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.has(NO_PLAYER_MODEL));
}

}  // namespace

namespace {

TEST_F(Client, TheServerRefusesAStepAndTheHeroGoesBack) {
    hero_models();
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    // After the alive report of entering the world, the first step (from 130, 125) is answered
    // with the hero's position report at its old tile.
    cfg.game.push_back(testserver::expect(0x0E, 0x00));
    cfg.game.push_back(testserver::expect(0xD4, 130));
    cfg.game.push_back(testserver::send(testserver::c1(0x15, 0x02, {0x00, 130, 125})));
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!build(*server)) GTEST_SKIP() << "no GL context can be created here";
    ASSERT_TRUE(until([&] { return playing() && !loading(); })) << "the hero did not get into the world";
    const auto& map = app.world().resource<world::Map>();
    glm::vec3 goal = player::tile_centre(133, 125, 0);
    goal.z = map.terrain.height_at(goal.x, goal.y);
    const auto at = on_screen(goal);
    ASSERT_TRUE(at);
    app.world().get_mut<engine::window::Window>(window())->physical_cursor = *at;
    app.update();
    support::LogCapture log;
    button(engine::input::ButtonState::Pressed);
    app.update();
    button(engine::input::ButtonState::Released);
    ASSERT_TRUE(until([&] { return log.has(REFUSED_TILE, 131, 125); }, 5s))
        << ::testing::PrintToString(server->wait(10ms));
    EXPECT_TRUE(hero().refused.contains(player::Tile{131, 125}));
    for (int i = 0; i < 20; ++i) app.update();
    EXPECT_EQ(hero().tile, (player::Tile{130, 125})) << "back where the server says";
    EXPECT_TRUE(hero().path.empty());
    for (const auto [t, p] : app.world().query<const engine::render::Transform, const player::Player>()) {
        (void)p;
        EXPECT_NEAR(t.translation.x, 13050.0f, 0.01f);
        EXPECT_NEAR(t.translation.y, 12550.0f, 0.01f);
    }
    EXPECT_TRUE(server->wait(2s).empty());
}

}  // namespace
