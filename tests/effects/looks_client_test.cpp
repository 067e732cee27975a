// End to end: the client's actors, fighting and effect plug-ins with an offscreen window on
// the developer server's small world, whose standing player is an archer with the chaos
// nature bow and the wings of ruin. His arrows fly with their spinning model, ribbon and
// flowers, and his wings sparkle and puff. The picture is kept in the build folder as
// looks-client-<test>.png. Skipped when no GL context can be created.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/arrow.hpp"
#include "combat/plugin.hpp"
#include "effects/looks.hpp"
#include "effects/plugin.hpp"
#include "effects/scene.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/test_server.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 640, H = 480;

class Looks : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        sample::internal::Sink sink(root);
        sample::internal::figures(sink);
        sample::internal::item_models(sink);
        sample::internal::effect_sprites(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "looks end to end", float(W), float(H), server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(effects::EffectsPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    std::size_t sprites(std::string_view texture) {
        std::size_t n = 0;
        for (const auto& p : app.world().resource<effects::Scene>().particles) n += p.texture == texture;
        return n;
    }
    // An arrow in flight whose spinning model hangs under it.
    bool arrow_with_model() {
        for (auto [e, spin, parent] : app.world().query<engine::ecs::Entity, const effects::Spin, const engine::ecs::ChildOf>())
            if (app.world().try_get<combat::Arrow>(parent.parent)) return true;
        return false;
    }

    support::LogCapture log;
    engine::app::App app;
};

TEST_F(Looks, TheArchersArrowsFlyWithTheirLooksAndHisWingsSparkle) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.archer_every = 1000ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has("effects: wingOfRuin (12/39) on"); }, 10s))
        << "the archer's wings of ruin";
    EXPECT_TRUE(support::until(app, [&] { return sprites("Effect/energy02.OZJ") > 0; })) << "their energy puffs";
    ASSERT_TRUE(support::until(app, [&] { return arrow_with_model(); }, 10s)) << "an arrow with its model";
    EXPECT_EQ(log.count("effects: arrow Skill/ArrowNature01.bmd flies"), 1);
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
