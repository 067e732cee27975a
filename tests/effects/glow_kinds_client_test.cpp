// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming the ribbon, decal, bolt and flier kinds. They show beside the hero and
// make what they make: the launcher its rockets, the flash its waves, the volley its spears,
// the sky bolt its strike and the glyph its ground mark. The picture is kept in the build
// folder as effects-glow-kinds-<test>.png. Skipped when no GL context can be created.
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

class GlowKindsClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::effect_sprites(sink);
        sample::internal::kind_sprites(sink);
        sample::internal::glow_kinds(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    engine::app::App app;
};

TEST_F(GlowKindsClient, TheRibbonDecalBoltAndFlierKindsShowAndMakeTheirParts) {
    env::Scoped kinds("VORN_FX_KINDS", "28,29,30,31,32,42,43,48,49,54,64,66,68,72,76,77,78,81");
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    const bool entered = support::client_app(app, "glow kinds end to end", 320, 240, *server, [](engine::app::App& a) {
        a.add_plugins(actors::ActorsPlugin{});
        a.add_plugins(effects::EffectsPlugin{});
    }) && support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    ENTERED_OR_SKIP(entered);

    bool rocket = false, wave = false, spear = false, strike = false, glyph = false;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) {
            rocket |= fx.number() == 50;
            wave |= fx.number() == 44;
            spear |= fx.number() == 65 && fx.model.has_value();
        }
        const effects::Scene& scene = app.world().resource<effects::Scene>();
        for (const effects::Joint& j : scene.joints) strike |= std::holds_alternative<effects::jk::Strike>(j.kind);
        for (const effects::GroundMark& m : scene.marks) glyph |= m.texture == "Effect/Magic_Ground2.OZJ";
        return rocket && wave && spear && strike && glyph;
    }, 20s)) << "rocket " << rocket << ", wave " << wave << ", spear " << spear << ", strike " << strike
             << ", glyph " << glyph;
    const auto im = support::capture_kept(app, "effects-glow-kinds");
    std::size_t lit = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) lit += im.rgba[i + 2] > 200;
    EXPECT_GT(lit, 30u) << "the blue lightning, comets and rain glow over the grass";
}

}  // namespace
