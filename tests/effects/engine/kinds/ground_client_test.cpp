// End to end: the client's plug-ins with an offscreen window enter the small world with
// VORN_FX_KINDS naming every ground spell, circle, ring, marker part and weapon sweep. Each shows
// beside the hero: the move marker leaves its pins, the fury strike cracks the ground and the
// fire circle throws stones. The picture is kept in the build folder as
// effects-ground-<test>.png. Skipped when no GL context can be created.
#include <set>

#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "engine/base/env.hpp"
#include "tests/effects/kinds_client.hpp"

namespace {

using namespace std::chrono_literals;

class GroundClient : public fx_client::KindsFolder<sample::internal::ground_fx> {};

TEST_F(GroundClient, TheGroundKindsShowBesideTheHero) {
    env::Scoped kinds("VORN_FX_KINDS", "3,5,6,7,8,9,10,11,12,15,16,18,19,20,21,22,24,25,26,27");
    ENTERED_OR_SKIP(enter("ground kinds end to end"));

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
