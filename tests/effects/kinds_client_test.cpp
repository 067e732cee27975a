// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming a firework burst, a fire runner, a meteor and a cannon ball. Each shows
// beside the hero and is laid again as it ends: the burst throws its firecracker pops, the
// runner and the meteor explode with their sound, and the cannon ball flies at the hero. The
// picture is kept in the build folder as effects-kinds-<test>.png. Skipped when no GL context
// can be created.
#include "actors/plugin.hpp"
#include "effects/fx.hpp"
#include "effects/plugin.hpp"
#include "effects/scene.hpp"
#include "engine/base/env.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/test_server.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "vocab/audio/sfx.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class KindsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::effect_sprites(sink);
        sample::internal::kind_sprites(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    engine::app::App app;
};

TEST_F(KindsClient, TheListedKindsShowBesideTheHeroAgainAndAgain) {
    env::Scoped kinds("VORN_FX_KINDS", "51,57,13,84");
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    const bool entered = support::client_app(app, "effect kinds end to end", 320, 240, *server, [](engine::app::App& a) {
        a.add_plugins(actors::ActorsPlugin{});
        a.add_plugins(effects::EffectsPlugin{});
    }) && support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    ENTERED_OR_SKIP(entered);

    std::size_t pops = 0, booms = 0, balls = 0;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) {
            pops += fx.number() == 52;
            balls += fx.number() == 84 && fx.target.has_value();
        }
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            booms += m.value.path == "Sound/eExplosion.wav";
        return pops > 0 && booms >= 2 && balls > 0;
    }, 20s)) << "pops " << pops << ", explosions " << booms << ", cannon balls " << balls;
    const auto im = support::capture_kept(app, "effects-kinds");
    std::size_t lit = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) lit += im.rgba[i] > 200 && im.rgba[i + 1] > 150;
    EXPECT_GT(lit, 30u) << "the bursts and flames glow over the grass";
}

}  // namespace
