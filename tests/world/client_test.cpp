// End to end: the client's plug-ins (assets, world, the line, the hero, the login flow, the
// windows' top camera) with an offscreen window and renderer enter map 0 of a synthetic data
// folder on the scripted test server; the engine's screenshot then shows the ground, not the
// sky's clear colour. A map the server names later that cannot be loaded stops the client with
// the logout sent. Pictures go to the build folder as world-client-<test>.png. Skipped when no
// GL context can be created.
#include <thread>

#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "tests/world/logged.hpp"
#include "world/client_folder.hpp"
#include "login/login.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "support/client/client.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/test_server.hpp"
#include "vocab/windows/windows.hpp"
#include "world/grass.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 320, H = 240;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes p;
        p.heights_by([](int x, int y) { return (x % 16) * 4 + (y % 8) * 6; });  // a gentle wave
        p.layer2.assign(65536, 1);
        for (std::size_t i = 0; i < p.alpha.size(); ++i) p.alpha[i] = (i % 256) < 128 ? 0 : 255;
        p.write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 170, 40);
        write_tile(data() / "World1" / "TileGrass02.OZJ", 150, 120, 60);
        Planes().write(data(), 4);
        std::filesystem::remove(data() / "World4" / "TerrainHeight.OZB");  // Noria's files are broken
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));  // the hero's skeleton
    }

    // Builds the client's app against `server` and steps it until the hero plays on a map and
    // the loading screen is gone.
    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "world end to end", float(W), float(H), server)) return false;
        return until([&] { return playing() && !loading(); });
    }
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 10s) {
        return support::until(app, done, limit);
    }
    bool playing() { return support::playing(app); }
    bool loading() { return support::loading(app); }
    engine::render::Image capture() { return support::capture_kept(app, "world-client"); }

    engine::app::App app;
};

// Pixels that are not the sky's clear colour (sRGB 10, 20, 14), in the lower and upper halves.
std::pair<std::size_t, std::size_t> not_sky(const engine::render::Image& im) {
    std::size_t low = 0, high = 0;
    for (std::uint32_t y = 0; y < im.height; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x) {
            const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
            const bool sky = std::abs(p[0] - 10) <= 2 && std::abs(p[1] - 20) <= 2 && std::abs(p[2] - 14) <= 2;
            if (!sky) ++(y >= im.height / 2 ? low : high);
        }
    return {low, high};
}

TEST_F(Client, EntersMapZeroAndShowsItsGround) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_EQ(app.world().resource<world::Map>().number, 0);
    // The hero stands on the server's tile (130, 125), on the ground.
    std::size_t heroes = 0;
    for (auto [p, t] : app.world().query<const player::Player, const engine::render::Transform>()) {
        ++heroes;
        EXPECT_EQ(p.tile, (player::Tile{130, 125}));
        EXPECT_FLOAT_EQ(t.translation.x, 13050.0f);
        EXPECT_FLOAT_EQ(t.translation.y, 12550.0f);
        EXPECT_FLOAT_EQ(t.translation.z, app.world().resource<world::Map>().terrain.height_at(13050, 12550));
        EXPECT_EQ(p.class_, 1u) << "the class the server entered the world with (class byte 0)";
        EXPECT_EQ(p.class_step, 1);
    }
    EXPECT_EQ(heroes, 1u);
    const auto im = capture();
    ASSERT_EQ(im.width, W);
    const auto [low, high] = not_sky(im);
    EXPECT_GT(low, std::size_t(W * H / 2) * 95 / 100) << "the lower half is ground";
    // Some green (tile 1) and some brown (tile 2's overlay) ground.
    std::size_t green = 0, brown = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        const int r = im.rgba[i], g = im.rgba[i + 1];
        green += g > r + 40;
        brown += r > g + 10;
    }
    EXPECT_GT(green, 100u);
    EXPECT_GT(brown, 100u);
    EXPECT_TRUE(server->wait(2s).empty());
}

TEST_F(Client, EntersMapZeroAndShowsItsObjects) {
    // A flat magenta slab of 6 x 6 cells where the hero stands (cell 130, 125), and two more
    // of the same model beside it: one static batch.
    tf::Model slab = tf::tiny_model();
    tf::Mesh& m = slab.meshes[0];
    m.vertices = {{0, {-300, -300, 0}}, {0, {300, -300, 0}}, {0, {300, 300, 0}}, {0, {-300, 300, 0}}};
    m.normals = {{0, {0, 0, 1}}};
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    m.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
    m.texture = "slab.jpg";
    tf::write(data() / "Object1" / "Stone01.bmd", tf::bmd10(slab));
    write_tile(data() / "Object1" / "slab.OZJ", 255, 0, 255);
    const std::vector<tf::Obj> objs = {{30, {13050, 12550, 150}, {}, 1}, {30, {13650, 12550, 150}, {}, 1},
                                       {30, {12450, 12550, 150}, {}, 1}};  // above the waves of the ground
    tf::write(data() / "World1" / "EncTerrain1.obj", tf::objects_file(3, objs));

    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    const auto im = capture();
    std::size_t magenta = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4)
        magenta += im.rgba[i] > 150 && im.rgba[i + 1] < 90 && im.rgba[i + 2] > 150;
    EXPECT_GT(magenta, std::size_t(W * H) / 20) << "the slabs around the hero";
    EXPECT_TRUE(server->wait(2s).empty());
}

TEST_F(Client, EntersMapZeroAndShowsItsGrass) {
    // Yellow blades on every cell of the left half, where the second ground layer is clear.
    tf::write(data() / "World1" / "TileGrass01.OZT", tf::ozt(tf::Pic::solid(16, 32, 250, 240, 20)));
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    support::LogCapture log;
    ENTERED_OR_SKIP(enter(*server));
    EXPECT_TRUE(log.has(GRASS, 32004, 128));
    std::size_t blocks = 0;
    for (auto s : app.world().query<const world::Sway>()) (void)s, ++blocks;
    EXPECT_EQ(blocks, 128u) << "127 columns of 252 rows, in 8 x 16 blocks";
    const auto im = capture();
    std::size_t yellow = 0, left = 0;
    for (std::uint32_t y = 0; y < im.height; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x) {
            const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
            if (p[0] > 200 && p[1] > 190 && p[2] < 90) ++yellow, left += x < im.width / 2;
        }
    EXPECT_GT(yellow, std::size_t(W * H) / 50) << "blades stand beside the hero";
    EXPECT_GT(left, yellow / 2) << "on the grassy half";
    EXPECT_TRUE(server->wait(2s).empty());
}

TEST_F(Client, AMapThatCannotBeLoadedStopsTheClientWithTheLogoutSent) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    cfg.game.push_back(testserver::silent(300ms));
    // The server moves the hero to Noria, whose height file is missing.
    cfg.game.push_back(testserver::send(testserver::frame(0xC3, {0x1C, 0x0F, 0x01, 0x00, 0x03, 100, 100})));
    auto server = testserver::Server::start(std::move(cfg)).value();
    support::LogCapture log;
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(until([&] {
        return app.world().query<engine::ecs::Entity, engine::ecs::With<world::Stopping>>().count() == 1;
    })) << "the stop screen";
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(1s));  // the stop screen's five seconds
    std::optional<int> code;
    ASSERT_TRUE(until([&] { return (code = app.should_exit()).has_value(); }));
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(log.has(NO_TERRAIN, (data() / "World4").string()));
    EXPECT_EQ(app.world().resource<world::Map>().number, 0);
    bool logout = false;
    for (const auto& f : server->received()) logout = logout || (f.size() >= 5 && f[2] == 0xF1 && f[3] == 0x02);
    EXPECT_TRUE(logout) << "the server hears the client leave";
}

}  // namespace
