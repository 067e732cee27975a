// Actors' ground shadows by what they are and ride, and heads that look about.
#include <gtest/gtest.h>

#include "actors/ball.hpp"
#include "actors/looks.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "vocab/world/map.hpp"

namespace {

// The mount goes into slot 8 of an otherwise empty worn set, always with group 13, so the rows
// below differ only in the index: 2 and 3 are given to the riders, and 4 stands for a pet that
// does not hide the shadow.
net::WornSet riding(std::uint16_t index) {
    net::WornSet look{};
    net::Worn pet;
    pet.group = 13;
    pet.index = index;
    look[8] = pet;
    return look;
}

TEST(Shadows, ByKindRideAndMap) {
    // The look's numbers are checked on hidden rows too: a trap expects strength 0.3 although
    // nothing is shown. `pinned` means the look carries a ground value of its own, which here only
    // kinds 700 and 701 on map 10 do.
    struct Row {
        const char* what;
        std::optional<std::uint16_t> kind;
        std::optional<net::WornSet> look;
        bool safe;
        std::uint16_t map;
        bool shown;
        float strength, size, spread;
        bool pinned;
    };
    const Row rows[] = {
        {"player", std::nullopt, net::WornSet{}, false, 0, true, 0.5f, 1, 0.55f, false},
        {"rider outside", std::nullopt, riding(3), false, 0, false, 0.5f, 1, 0.55f, false},
        {"rider in town", std::nullopt, riding(2), true, 0, true, 0.5f, 1, 0.55f, false},
        {"other pet", std::nullopt, riding(4), false, 0, true, 0.5f, 1, 0.55f, false},
        {"monster", 7, std::nullopt, false, 0, true, 0.3f, 1, 0.55f, false},
        {"trap", 105, std::nullopt, false, 0, false, 0.3f, 1, 0.55f, false},
        {"monster 702", 702, std::nullopt, false, 0, false, 0.3f, 1, 0.55f, false},
        {"flyer 700 on map 10", 700, std::nullopt, false, 10, true, 0.3f, 0.6f, 0.55f, true},
        {"flyer 701 on map 10", 701, std::nullopt, false, 10, true, 0.3f, 0.45f, 0.55f, true},
        {"flyer 701 elsewhere", 701, std::nullopt, false, 2, true, 0.3f, 1, 0.55f, false},
        {"monster 760", 760, std::nullopt, false, 0, true, 0.3f, 1, 0.25f, false},
        {"monster 732", 732, std::nullopt, false, 0, true, 0.3f, 1, 0.35f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        actors::Actor a;
        a.kind = r.kind;
        a.look = r.look;
        a.safe = r.safe;
        const actors::ShadowLook l = actors::shadow_look(a, r.map, nullptr);
        EXPECT_EQ(l.shown, r.shown);
        EXPECT_FLOAT_EQ(l.strength, r.strength);
        EXPECT_NEAR(l.size, r.size, 1e-6f);
        EXPECT_FLOAT_EQ(l.spread, r.spread);
        EXPECT_EQ(l.ground.has_value(), r.pinned);
    }
}

TEST(Heads, BusyActorsLookAheadAndTheDeadStayStill) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(300)));
    app.init_resource<effects::Roll>();
    // Only this one system runs, without the actors' plugin, so the clock and the Roll resource
    // have to be put in by hand above.
    app.add_systems(engine::app::Update, actors::turn_heads);
    actors::Actor busy, dead;
    dead.dead = true;
    assets::Animated swinging;
    swinging.action = 3;
    actors::HeadTurn turned;
    // Current and target start equal, so the head has no turn left over to finish: any change in
    // the busy actor's head comes from the system giving it a new target. The start is about 41.2
    // long, so a head that stayed put would fail the check against 40.
    turned.current = turned.target = {40, 10};
    const auto b = app.world().spawn(busy, std::move(swinging), turned);
    const auto d = app.world().spawn(dead, assets::Animated{}, turned);
    // Twenty frames of 300 ms make 6 s of game time, enough for the busy head to turn back
    // visibly.
    for (int i = 0; i < 20; ++i) app.update();
    EXPECT_EQ(app.world().get<actors::HeadTurn>(d).current, glm::vec2(40, 10));
    EXPECT_LT(glm::length(app.world().get<actors::HeadTurn>(b).current), 40.0f) << "turns back toward ahead";
}

}  // namespace

namespace {

// A tick is a 25th of a second, so 0.1 s is 2.5 ticks. Each tick adds the rise to the height and
// then takes 6 off the rise, and adds the spin to the angle before cutting the spin to 0.8 of
// itself: 100 + 80 = 180, leaving 64.
TEST(Ball, TicksAndBounces) {
    actors::Ball b;
    b.rise = 20;
    b.spin[0] = 100;
    actors::ball_ticks(b, 0.1f);
    EXPECT_NEAR(b.ticks, 0.5f, 1e-5f) << "0.1 s runs 2 ticks and keeps half a tick";
    EXPECT_FLOAT_EQ(b.height, 34.0f);  // 20, then 14
    EXPECT_FLOAT_EQ(b.rise, 8.0f);
    EXPECT_FLOAT_EQ(b.angles[0], 180.0f);
    EXPECT_FLOAT_EQ(b.spin[0], 64.0f);

    // One tick takes the ball from 5 to -15, which is put back to 0, and the rise from -20 to -26,
    // which turns into 26 x 0.4 = 10.4 upward.
    actors::Ball falling;
    falling.height = 5;
    falling.rise = -20;
    actors::ball_ticks(falling, 0.04f);
    EXPECT_FLOAT_EQ(falling.height, 0.0f);
    EXPECT_FLOAT_EQ(falling.rise, 10.4f) << "bounces with 40 % of the speed after the tick's -6";
}

}  // namespace
