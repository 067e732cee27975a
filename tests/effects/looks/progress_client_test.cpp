// End to end: the client's actors, fighting and effect plug-ins with an offscreen window on the
// small world with its progress and gear looks: the standing player arrives by teleport in a
// +15 full set with a +15 sword and glows; the hero levels up, he levels up, the hero gets a
// quest reward, he hops away by teleport and back and swings his sword; the server's script
// teleports the hero there and back. The pictures are kept in the build
// folder as progress-client-*.png. Skipped when no GL context can be created.
#include <memory>

#include "effects/engine/blur.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "support/client/client.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/looks2_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "tests/effects/kinds_client.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace std::chrono_literals;

class Progress : public fx_client::LooksFolder<> {
protected:
    // Steps the client until `line`, its holes filled with `values`, is logged, for at most 10 s.
    template <class... V>
    bool seen(const support::Logged& line, const V&... values) {
        return support::until(app, [&] { return log.has(line, values...); }, 10s);
    }
    // Pixels brighter in blue than the grass and the bodies: the set's glow and the armour's.
    std::size_t bright(const engine::render::Image& im) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < im.rgba.size(); i += 4) n += im.rgba[i + 2] > 200 || im.rgba[i] > 230;
        return n;
    }
    // White and yellow pixels in a box around the hero in the middle of the picture: his
    // flares, not the pink animals walking by nor other players' arrival sparkles.
    std::size_t glowing_round_hero(const engine::render::Image& im) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
            const std::size_t x = (i / 4) % im.width, y = (i / 4) / im.width;
            if (x + 100 < im.width / 2 || x > im.width / 2 + 100 || y + 120 < im.height / 2 || y > im.height / 2 + 100)
                continue;
            n += im.rgba[i] > 220 && im.rgba[i + 1] > 220;
        }
        return n;
    }

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(Progress, LevelUpsRewardsTeleportsAndHighGearShowInTheGame) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.looks_every = 700ms;
    // The looks never move the hero: his teleports come from the script, after the reward.
    world.script.push_back({2900ms, testserver::hero_teleport_frame(testserver::WORLD_START_X + 2, testserver::WORLD_START_Y)});
    world.script.push_back({3600ms, testserver::hero_teleport_frame(testserver::WORLD_START_X, testserver::WORLD_START_Y)});
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    EXPECT_TRUE(log.has(ARRIVAL_CIRCLE, "(130, 125)", "login"));
    ASSERT_TRUE(seen(ARRIVES, 260, "(128, 124)")) << "the standing player comes by teleport";
    ASSERT_TRUE(seen(FULL_SET, 15));
    EXPECT_TRUE(seen(EXTRAS)) << "his sword and his armour";
    EXPECT_TRUE(support::until(app, [&] { return sprites("Effect/pin_lights.OZJ") >= 2; })) << "his eyes";
    // The arrival circle and sparkles fade first: they would outshine the glow.
    (void)support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>())
            if (fx.number() == 20 || fx.number() == 21) return false;
        return true;
    });
    const auto glow = support::capture_kept(app, "progress-client-glow");

    ASSERT_TRUE(seen(LEVEL_UP, 2, 0));
    EXPECT_TRUE(seen(LEVEL_BURST, 2));
    // The flares rise for 0.4 s of the game's clock (eight frames of 50 ms), however slowly
    // a loaded machine draws them.
    for (int frame = 0; frame < 8; ++frame) app.update();
    const auto burst = support::capture_kept(app, "progress-client-burst");
    EXPECT_TRUE(seen(LEVELS_UP, 260));
    EXPECT_TRUE(seen(QUEST_REWARD, 201, 512));
    EXPECT_TRUE(seen(ARRIVES, 260, "(126, 124)")) << "he hops west by teleport";
    EXPECT_TRUE(seen(MOVED, 0, 0, "(132, 125)"));
    EXPECT_TRUE(seen(MOVED, 0, 0, "(130, 125)"));
    EXPECT_TRUE(seen(TRAILS, support::any_text, "Effect/blur01.OZJ")) << "his sword swing";
    EXPECT_TRUE(support::until(app, [&] {
        for (const effects::Blur& b : app.world().query<const effects::Blur>())
            if (b.trail.size() >= 10) return true;
        return false;
    })) << "its ribbon";
    (void)support::capture_kept(app, "progress-client-swing");
    EXPECT_GT(bright(glow), 30u) << "the glow over the grass";
    EXPECT_GT(glowing_round_hero(burst), glowing_round_hero(glow)) << "the rising flares add to it";
}

}  // namespace
