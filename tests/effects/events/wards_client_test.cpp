// End to end: the client's plug-ins with an offscreen window enter a Dizizi map of the small
// world, where an Illusion raises its magic ward (a chrome shell over its model) and the server
// ends it, shattering it into stone chips. The pictures are kept in the build folder as
// effects-wards-<test>.png. Skipped when no GL context can be created.
#include "actors/plugin.hpp"
#include "effects/engine/fx.hpp"
#include "effects/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/events_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "world/client_folder.hpp"
#include "worlds/worlds.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint16_t DIZIZI = 24;

class WardsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        const auto info = worlds::record_of(DIZIZI);
        ASSERT_TRUE(info);
        const std::uint32_t folder = worlds::folder_of(*info);
        Planes().write(data(), folder);
        write_tile(data() / fmt::format("World{}", folder) / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::zeruz_models(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    engine::app::App app;
};

TEST_F(WardsClient, TheWardShinesOverTheIllusionAndShattersWhenTheServerEndsIt) {
    testserver::WorldOptions world;
    world.enter = {DIZIZI, 128, 128};
    world.events = true;
    world.walk_every = 0ms;
    support::LogCapture log;
    auto server = testserver::start_small_world(world);
    const bool entered = support::client_app(app, "wards end to end", 320, 240, *server, [](engine::app::App& a) {
        a.add_plugins(actors::ActorsPlugin{});
        a.add_plugins(effects::EffectsPlugin{});
    }) && support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    ENTERED_OR_SKIP(entered);
    using namespace logged::effects;
    const auto monster = testserver::DIZIZI_WARDED.number;
    ASSERT_TRUE(support::until_paced(app, [&] { return log.has(WARD_SHELL, monster, 7); }, 20s)) << "the shell over its seven meshes";
    EXPECT_TRUE(log.has(WARD_ON, monster, "magic"));
    (void)support::until_paced(app, [n = 0]() mutable { return ++n > 5; });
    (void)support::capture_kept(app, "effects-wards-shell");
    ASSERT_TRUE(support::until_paced(app, [&] { return log.has(WARD_BREAKS, monster, "magic", support::any_text); }, 20s));
    EXPECT_TRUE(log.has(WARD_ENDS, monster, 201));
    EXPECT_TRUE(log.has(WARD_OFF, monster));
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "effects-wards-chips");
}

}  // namespace
