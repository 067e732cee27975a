// End to end: the client's actors, fighting and effect plug-ins with an offscreen window on
// the developer server's small world, whose standing player is an archer with the chaos
// nature bow and the wings of ruin. His arrows fly with their spinning model, ribbon and
// flowers, and his wings sparkle and puff. The picture is kept in the build folder as
// looks-client-<test>.png. Skipped when no GL context can be created.
#include <memory>

#include "combat/arrow.hpp"
#include "effects/engine/scene.hpp"
#include "effects/looks/looks.hpp"
#include "support/client/client.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "tests/effects/kinds_client.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace std::chrono_literals;

class Looks : public fx_client::LooksFolder<> {
protected:
    // An arrow in flight whose spinning model hangs under it.
    bool arrow_with_model() {
        for (auto [e, spin, parent] : app.world().query<engine::ecs::Entity, const effects::Spin, const engine::ecs::ChildOf>())
            if (app.world().try_get<combat::Arrow>(parent.parent)) return true;
        return false;
    }

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(Looks, TheArchersArrowsFlyWithTheirLooksAndHisWingsSparkle) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.archer_every = 1000ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has(WINGS_ON, "wingOfRuin", 39); }, 10s))
        << "the archer's wings of ruin";
    EXPECT_TRUE(support::until(app, [&] { return sprites("Effect/energy02.OZJ") > 0; })) << "their energy puffs";
    ASSERT_TRUE(support::until(app, [&] { return arrow_with_model(); }, 10s)) << "an arrow with its model";
    EXPECT_EQ(log.count(ARROW_FLIES, "Skill/ArrowNature01.bmd"), 1);
    EXPECT_TRUE(support::until(app, [&] {
        return sprites("Skill/flower1.OZT") + sprites("Skill/flower2.OZT") + sprites("Skill/flower3.OZT") >= 4;
    })) << "its falling flowers";
    const auto ribbon = [&] {
        for (auto [e, trail, arrow] : app.world().query<engine::ecs::Entity, const effects::Trail, const combat::Arrow>())
            for (const auto& j : app.world().resource<effects::Scene>().joints)
                if (j.id == trail.joint && j.trail.size() >= 3) return true;
        return false;
    };
    EXPECT_TRUE(support::until(app, ribbon)) << "its ribbon trails it";

    const auto im = support::capture_kept(app, "looks-client");
    std::size_t glowing = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        const int r = im.rgba[i], g = im.rgba[i + 1], b = im.rgba[i + 2];
        glowing += (r > 150 && b > 150 && g < r) || (g > 200 && r > 120);  // wing puffs and sparkles, the green ribbon
    }
    EXPECT_GT(glowing, 20u) << "the looks over the grass";
}

}  // namespace
