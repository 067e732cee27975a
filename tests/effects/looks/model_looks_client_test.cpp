// End to end: the small world's model looks with an offscreen window: the Rivida rider's mount
// crackles, the tinted player changes colour with his buffs, the cannon trap shows its ball and
// the blacksmith's forge lights the ground. The picture is kept in the build folder as
// model-looks-client-<test>.png. Skipped when no GL context can be created.
#include <algorithm>

#include "actors/plugin.hpp"
#include "ambience/plugin.hpp"
#include "effects/engine/scene.hpp"
#include "effects/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace logged::effects;

using namespace world_test;
using namespace std::chrono_literals;

class ModelLooksClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        sample::internal::Sink sink(root);
        sample::internal::figures(sink);
        sample::internal::effect_sprites(sink);
        sample::internal::model_looks(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "model looks end to end", 640.0f, 480.0f, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(ambience::AmbiencePlugin{});
                a.add_plugins(effects::EffectsPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    std::size_t sprites(std::string_view texture) {
        const auto& ps = app.world().resource<effects::Scene>().particles;
        return std::size_t(std::ranges::count_if(ps, [&](const auto& p) { return p.texture == texture; }));
    }

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    engine::app::App app;
};

TEST_F(ModelLooksClient, TheRiderTheTintedPlayerAndTheMonstersShowTheirLooks) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.model_looks = true;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has(RIVIDA); }, 10s)) << "the Rivida's mount";
    EXPECT_TRUE(support::until(app, [&] { return sprites("Effect/PoundingBall.OZJ") > 0; })) << "the trap's ball";
    EXPECT_TRUE(support::until(app, [&] {
        const auto& ls = app.world().resource<effects::Scene>().lights;
        return std::ranges::any_of(ls, [](const auto& l) { return l.range == 3.0f && l.colour.z == 0.0f; });
    })) << "the forge's light";
    EXPECT_TRUE(support::until(app, [&] { return log.has(TINT_ON, "[0.3, 1, 0.5]"); }, 10s))
        << "buff 55 tints Olwen green";
    (void)support::capture_kept(app, "model-looks-client");
}

}  // namespace
