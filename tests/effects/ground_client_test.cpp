// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming every ground spell, circle, ring, marker part and weapon sweep. Each shows
// beside the hero: the move marker leaves its pins, the fury strike cracks the ground and the
// fire circle throws stones. The picture is kept in the build folder as
// effects-ground-<test>.png. Skipped when no GL context can be created.
#include <set>

#include "actors/plugin.hpp"
#include "effects/fx.hpp"
#include "effects/plugin.hpp"
#include "effects/scene.hpp"
#include "engine/base/env.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class GroundClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::effect_sprites(sink);
        sample::internal::kind_sprites(sink);
        sample::internal::ground_fx(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    engine::app::App app;
};

TEST_F(GroundClient, TheGroundKindsShowBesideTheHero) {
    env::Scoped kinds("VORN_FX_KINDS", "3,5,6,7,8,9,10,11,12,15,16,18,19,20,21,22,24,25,26,27");
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    const bool entered = support::client_app(app, "ground kinds end to end", 320, 240, *server, [](engine::app::App& a) {
        a.add_plugins(actors::ActorsPlugin{});
        a.add_plugins(effects::EffectsPlugin{});
    }) && support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    ENTERED_OR_SKIP(entered);

    std::set<int> seen;
    bool walls = false;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) seen.insert(fx.number());
        walls = walls || !app.world().resource<effects::Scene>().cylinders.empty();
        // The pins the marker leaves, the cracks and tails of the strike, the stones thrown.
        return walls && seen.contains(23) && seen.contains(28) && seen.contains(63) && seen.contains(2);
    }, 20s)) << "kinds seen " << seen.size() << ", the magic circle's walls " << walls;
    const auto im = support::capture_kept(app, "effects-ground");
    std::size_t lit = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) lit += im.rgba[i] > 200 && im.rgba[i + 1] > 120;
    EXPECT_GT(lit, 30u) << "flames, circles and sparks glow over the grass";
}

}  // namespace
