// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming a firework burst, a fire runner, a meteor and a cannon ball. Each shows
// beside the hero and is laid again as it ends: the burst throws its firecracker pops, the
// runner and the meteor explode with their sound, and the cannon ball flies at the hero. The
// picture is kept in the build folder as effects-kinds-<test>.png. Skipped when no GL context
// can be created.
#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "engine/base/env.hpp"
#include "tests/effects/kinds_client.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace std::chrono_literals;

class KindsClient : public fx_client::KindsFolder<> {};

TEST_F(KindsClient, TheListedKindsShowBesideTheHeroAgainAndAgain) {
    env::Scoped kinds("VORN_FX_KINDS", "51,57,13,84");
    ENTERED_OR_SKIP(enter("effect kinds end to end"));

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
