// The spirit hit scan: picking targets, the hit frame, the developer count, and the budget of
// five frames within 8 s of the cast's echo in a headless app on the playing screen.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "evil_spirit/evil_spirit.hpp"
#include "evil_spirit/plugin.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/evil_spirit/logged.hpp"
#include "vocab/login/screen.hpp"

namespace {

using namespace logged::evil_spirit;

using namespace evil_spirit;
using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
using engine::render::Transform;

TEST(Pick, TheFiveLowestIdsInReachWithTheEdgeIncluded) {
    // Id 1 lies exactly at the reach of 150 and counts, while id 2 at 151 does not. Ids 7 and 8
    // are in reach too, but five are already taken.
    const std::vector<Candidate> c{{1, {150, 0}}, {2, {151, 0}}, {3, {0, 0}},  {4, {0, 100}},
                                   {5, {-90, 0}}, {6, {10, 10}}, {7, {0, -3}}, {8, {1, 1}}};
    EXPECT_EQ(pick(c, {0, 0}), (std::vector<std::uint16_t>{1, 3, 4, 5, 6}));
    EXPECT_TRUE(pick(c, {1000, 1000}).empty());
}

TEST(HitFrame, TilesAreTruncatedClampedAndTheTargetsFollow) {
    const struct {
        glm::vec2 point;
        std::uint8_t x, y;
    } cases[] = {{{-40, 250}, 0, 2}, {{31000, 199.9f}, 255, 1}, {{100, 25599}, 1, 255}};
    // A tile is the coordinate divided by 100, cut to a whole number and held to 0 to 255: 250
    // gives 2, 199.9 gives 1, 31000 gives 310 and so 255, and -40 gives 0.
    for (const auto& c : cases) {
        const std::uint16_t ids[] = {0x0102, 7};
        // The length is 9 bytes plus 3 for each target, so two targets make 15. Each id goes high
        // byte first, followed by a zero: 0x0102 becomes 1, 2, 0.
        EXPECT_EQ(hit_frame(c.point, ids), (Bytes{0xC3, 15, 0xDB, 0, 9, c.x, c.y, 0, 2, 1, 2, 0, 0, 7, 0}));
    }
}

TEST(Uncapped, OnlyPlainCountsUpTo255) {
    const struct {
        const char* text;
        // A null text stands for an unset variable. "0" does parse, to 0, so the caller has to
        // treat that count apart, as the window test below checks.
        std::optional<std::uint8_t> count;
    } cases[] = {{nullptr, {}}, {"", {}}, {"3", 3}, {"+3", 3}, {"0", 0}, {"255", 255}, {"256", {}},
                 {"-3", {}},    {"3a", {}}, {"+", {}}, {"0003", {}}};
    for (const auto& c : cases) EXPECT_EQ(parse_uncapped(c.text), c.count) << (c.text ? c.text : "unset");
}

class Scan : public ::testing::Test {
protected:
    engine::app::App app;
    // The net itself is moved into the Server resource, while the in_world flag and the packet
    // queue stay here, so the tests can read what the app sends without a connection.
    net::Net::Loose loose = net::Net::loose();
    Entity hero;

    void SetUp() override {
        // The environment belongs to the whole process. A value set outside, or left by an earlier
        // test, would lift the budget, so it is cleared both before and after.
        unsetenv("VORN_EVIL_UNCAPPED");
        app.add_plugins(engine::app::HeadlessPlugins());
        // Four frames make a second, so the 8 s window is 32 frames.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(250)));
        app.insert_state(login::Screen::Playing);
        loose.in_world->store(true);
        app.insert_resource(online::Server{std::move(loose.net)});
        app.add_plugins(EvilSpiritPlugin{});
        hero = app.world().spawn(player::Player{}, Transform::from_translation({1000, 1000, 0}));
        app.update();
    }
    void TearDown() override { unsetenv("VORN_EVIL_UNCAPPED"); }

    Entity monster(std::uint16_t id, glm::vec2 at) {
        actors::Actor a;
        a.id = id;
        a.kind = 3;
        a.fighter = true;
        return app.world().spawn(std::move(a), Transform::from_translation({at, 0}));
    }
    void echo(std::uint16_t skill = SKILL, std::uint16_t caster = HERO_ID) {
        app.world().write_message(online::NetEvent{net::Event::AreaSkill{.skill = skill, .caster = caster}});
    }
    void scan(glm::vec2 at, std::optional<Entity> caster = {}) {
        app.world().write_message(SpiritScan{caster.value_or(hero), {at, 50}});
    }
    // Empties the queue, so each call returns just what was sent since the call before.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    const Budget& budget() { return app.world().resource<Budget>(); }
};

TEST_F(Scan, FiveFramesACastThenNoneUntilTheNextEcho) {
    monster(40, {1200, 1000});
    echo();
    scan({1200, 1000});
    app.update();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 12, 0xDB, 0, 9, 12, 10, 0, 1, 0, 40, 0}}));
    for (int i = 0; i < 5; ++i) {
        scan({1200, 1000});
        app.update();
    }
    // Six scans were made. Five were answered, and the first of those was already taken out by the
    // earlier sent(), which leaves four.
    EXPECT_EQ(sent().size(), 4u) << "the sixth scan is over the budget";
    echo();
    scan({1200, 1000});
    app.update();
    EXPECT_EQ(sent().size(), 1u);
    EXPECT_EQ(budget().casts, 2u);
    // The packet count starts again with each cast, while casts goes on counting.
    EXPECT_EQ(budget().packets, 1u);
}

TEST_F(Scan, OtherCastsOtherCastersHiddenMonstersAndOtherSpiritsAreLeftAlone) {
    monster(40, {1100, 1000});
    const Entity hidden = monster(41, {1000, 1000});
    app.world().insert(hidden, engine::render::Visibility::Hidden);
    support::LogCapture log;
    echo(SKILL, 300);
    echo(10, HERO_ID);
    app.update();
    EXPECT_EQ(budget().casts, 0u);
    echo();
    scan({1000, 1000}, app.world().spawn(Transform{}));
    app.update();
    EXPECT_TRUE(sent().empty()) << "another caster's spirit";
    // Distances are in tiles: 100 units are 1.0. The order of the two monsters is not fixed, so
    // either one is accepted.
    EXPECT_TRUE(log.has(ROUND_US, 1, "40@1.0 41@0.0") || log.has(ROUND_US, 1, "41@0.0 40@1.0"))
        << "the cast log lists the hidden one too";
    scan({1000, 1000});
    app.update();
    // Monster 40 is 100 from the scan point and so within reach. The hidden one stands right on
    // the point and would be struck if visibility were ignored.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 12, 0xDB, 0, 9, 10, 10, 0, 1, 0, 40, 0}})) << "never the hidden one";
}

TEST_F(Scan, OnlyMonstersByTheirFlagAreStruck) {
    const auto set = [&](Entity e, auto change) { change(*app.world().get_mut<actors::Actor>(e)); };
    set(monster(30, {1000, 1000}), [](actors::Actor& a) { a.fighter = false; });  // an NPC: a number, no flag
    set(monster(31, {1000, 1000}), [](actors::Actor& a) { a.hidden = true; });    // hidden on the fortress map
    set(monster(32, {1000, 1000}), [](actors::Actor& a) { a.player_shaped = true; });
    echo();
    scan({1000, 1000});
    app.update();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 12, 0xDB, 0, 9, 10, 10, 0, 1, 0, 32, 0}}))
        << "neither the NPC nor the hidden monster; a monster drawn with a player's body is one";
}

TEST_F(Scan, TheWindowClosesAfterEightSecondsUnlessUncapped) {
    monster(40, {1000, 1000});
    echo();
    app.update();
    // The echo is read in the update before this loop, and 33 more frames bring the clock to 8.25
    // s after it.
    for (int i = 0; i < 33; ++i) app.update();
    scan({1000, 1000});  // read 8.5 s after the echo
    app.update();
    EXPECT_TRUE(sent().empty());
    // Set while the app is running, so the value must be read at the scan and not once at start.
    // One scan then sends three frames, though the window has closed.
    setenv("VORN_EVIL_UNCAPPED", "+3", 1);
    scan({1000, 1000});
    app.update();
    EXPECT_EQ(sent().size(), 3u);
    EXPECT_EQ(budget().packets, 3u);
    setenv("VORN_EVIL_UNCAPPED", "0", 1);
    scan({1000, 1000});
    app.update();
    EXPECT_TRUE(sent().empty()) << "0 is no count";
}

TEST_F(Scan, LeavingTheGameStartsWithoutABudget) {
    monster(40, {1000, 1000});
    echo();
    app.update();
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Login);
    // A requested screen takes effect in an update. Without one between the two requests, the
    // second would replace the first and the game would not be left at all.
    app.update();
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    EXPECT_EQ(budget().casts, 0u);
    EXPECT_FALSE(budget().cast_at);
    scan({1000, 1000});
    app.update();
    EXPECT_TRUE(sent().empty());
}

}  // namespace
