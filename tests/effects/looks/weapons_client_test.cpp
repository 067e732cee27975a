// End to end: the client's actors and effect plug-ins with an offscreen window on the small
// world, where a fortress archer comes into view with the Voveved bow, arrows in her quiver
// and the infinity-arrow buff. Her bow shows its green lights bound to her hand and her quiver
// turns gold. The picture is kept in the build folder as weapons-client-<test>.png. Skipped
// when no GL context can be created.
#include "effects/engine/scene.hpp"
#include "effects/looks/weapon_lights.hpp"
#include "support/client/client.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/weapons_world.hpp"
#include "support/server/world.hpp"
#include "tests/effects/kinds_client.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace std::chrono_literals;

class Weapons : public fx_client::LooksFolder<sample::internal::weapon_looks> {
protected:
    // The green lights of the bow, bound to a bone of their bearer.
    std::size_t green_lights() {
        std::size_t n = 0;
        for (const auto& p : app.world().resource<effects::Scene>().particles)
            n += p.texture == "Effect/flare01.OZJ" && p.anchor && p.colour.g > 0.5f && p.colour.r == 0.0f;
        return n;
    }
    bool quiver_gold() {
        for (auto [actor, animated] : app.world().query<const actors::Actor, const assets::Animated>())
            if (actor.id == testserver::WEAPONS_ARCHER_ID)
                for (const auto& pm : animated.parts)
                    if (effects::is_quiver(pm.part) && pm.part.tint_amount == 1.0f) return true;
        return false;
    }

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(Weapons, TheFortressArchersBowGlowsAndHerQuiverTurnsGold) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.weapons_after = 200ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has(VOVEVED_WEAPON, 4, 22); }, 10s))
        << "the Voveved bow in her hand";
    EXPECT_TRUE(support::until(app, [&] { return green_lights() >= 4; })) << "its four lights, bound to her";
    EXPECT_TRUE(support::until(app, [&] { return quiver_gold(); })) << "her quiver under the infinity arrow";
    EXPECT_EQ(log.count(QUIVER, testserver::WEAPONS_ARCHER_ID, "lit gold"), 1);

    const auto im = support::capture_kept(app, "weapons-client");
    std::size_t green = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4)
        green += im.rgba[i + 1] >= 235 && im.rgba[i] < 150;  // the bow's green glow, over grass or her armour
    EXPECT_GT(green, 30u) << "the bow's lights beside her";
}

}  // namespace
