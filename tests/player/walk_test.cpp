// Walking the path: one step packet per tile with at most two unanswered, echoes releasing the
// next, the server refusing a step (the hero glides back and the tile is avoided), far reports
// placing at once, the ten-second echo give-up, entering the world; speeds and round trips.
#include <gtest/gtest.h>

#include "hero_app.hpp"
#include "player/actions.hpp"
#include "player/systems.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/helper/helper.hpp"
#include "combat/hovered.hpp"
#include "vocab/actors/actor.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/player/logged.hpp"

namespace {

using namespace logged::player;

using namespace hero_test;
using player::Tile;

// The packet names the tile the hero leaves, not the one he enters. The direction sits in the high
// half of the last two bytes, and the low half of the first of them is 1 for a single step:
// direction 3 gives 0x31, 0x30.
Bytes step(std::uint8_t x, std::uint8_t y, std::uint8_t dir) {
    return {0xC1, 0x07, 0xD4, x, y, std::uint8_t(dir * 16 + 1), std::uint8_t(dir * 16)};
}

class Walk : public HeroApp {};

TEST_F(Walk, StepsTileByTileAndWaitsForEchoes) {
    // The hero starts on (10, 10), so five tiles make five packets, the first from (10, 10) and
    // the last from (14, 10). sent() hands over what went out since the last call, which is why
    // each expectation lists just the new steps.
    rec().path = {{11, 10}, {12, 10}, {13, 10}, {14, 10}, {15, 10}};
    frames(40);
    EXPECT_EQ(sent(), (std::vector<Bytes>{step(10, 10, 3), step(11, 10, 3)}));
    EXPECT_EQ(at(), player::tile_centre(12, 10, 0)) << "two steps unanswered: the figure waits on the second tile";
    EXPECT_EQ(rec().unechoed, 2);
    // One echo brings the two unanswered steps down to one, which leaves room for the step from
    // (12, 10) and no more.
    echo();
    frames(1);
    EXPECT_EQ(sent(), (std::vector<Bytes>{step(12, 10, 3)})) << "each echo releases one more step";
    EXPECT_TRUE(app.world().resource<player::Rtt>().summary().has_value()) << "the echo measured a round trip";
    // Two echoes answer both open steps, so the last two tiles can follow without another wait.
    echo();
    echo();
    frames(60);
    EXPECT_EQ(sent(), (std::vector<Bytes>{step(13, 10, 3), step(14, 10, 3)}));
    EXPECT_EQ(rec().tile, (Tile{15, 10}));
    EXPECT_EQ(at(), player::tile_centre(15, 10, 0));
    EXPECT_TRUE(rec().path.empty());
    // The rotation is read back as one of the packet's directions: 3 is +x, the same number the
    // steps carried.
    const auto& rot = app.world().get<engine::render::Transform>(hero).rotation;
    EXPECT_EQ(player::facing(rot), 3) << "the hero faces along its walk (+x)";
}

// Buff 56 halves the hero's walk, as the server times it.
TEST_F(Walk, BuffFiftySixHalvesTheWalk) {
    std::vector<float> walked;
    frames(1);  // the clock's first frame has no time
    // No echo is given in either pass. Each walks a single tile, so together they stay within the
    // two unanswered steps; a longer path would stall the second pass.
    for (const bool slowed : {false, true}) {
        effects::Buffs buffs;
        if (slowed) buffs.add(512, 56);
        app.insert_resource(std::move(buffs));
        // Tile and figure are both set back, so the second walk starts where the first did and the
        // distances can be compared.
        rec().tile = {10, 10};
        app.world().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(10, 10, 0);
        rec().path = {{11, 10}};
        // The measure is taken in the middle of the step. If the unslowed hero had already reached
        // the next centre, his distance would be cut at 100 units and the ratio would no longer
        // hold.
        frames(5);
        // 1050 is the centre of tile 10: a tile is 100 units wide, so 10 x 100 + 50.
        walked.push_back(at().x - 1050.0f);
        frames(10);
        sent();
    }
    // Without this check a hero who never moved would pass, since 0 is half of 0.
    ASSERT_GT(walked[0], 0.0f);
    EXPECT_FLOAT_EQ(walked[1], walked[0] / 2) << "slowed: half the way in the same time";
}

// From (10, 10) to (11, 11) is +x +y, direction 4; from there to (10, 12) is -x +y, direction 6.
TEST_F(Walk, DiagonalStepsCarryTheirDirection) {
    rec().path = {{11, 11}, {10, 12}};
    frames(30);
    EXPECT_EQ(sent(), (std::vector<Bytes>{step(10, 10, 4), step(11, 11, 6)}));
}

TEST_F(Walk, RefusedStepPutsTheHeroBackAndIsAvoided) {
    rec().path = {{11, 10}, {12, 10}};
    // After three frames one step is out, and the record already stands on the tile being entered
    // while the figure is still on its way. The refusal has to undo that tile.
    frames(3);
    ASSERT_EQ(sent().size(), 1u);
    ASSERT_EQ(rec().tile, (Tile{11, 10}));
    support::LogCapture log;
    // The server reports the hero on (10, 10), the tile he just left, and this is what marks (11,
    // 10) as refused.
    event(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 10, 10, false}});
    frames(1);
    EXPECT_TRUE(log.has(REFUSED_TILE, 11, 10));
    EXPECT_EQ(rec().tile, (Tile{10, 10}));
    EXPECT_TRUE(rec().refused.contains(Tile{11, 10}));
    EXPECT_GT(rec().push, 0.4f) << "clicks are dropped while the hero glides back";
    EXPECT_TRUE(rec().path.empty());
    // The glide needs several frames, so the figure's place is checked after them, while the tile
    // above was right at once.
    frames(20);
    EXPECT_NEAR(at().x, 1050.0f, 0.01f);
    EXPECT_NEAR(at().y, 1050.0f, 0.01f);
    // The straight way from (10, 10) to (12, 10) leads over (11, 10), so the path has to bend
    // around it and still end on its target.
    const auto around = rec().path_any(map(), 12, 10);
    EXPECT_EQ(around.back(), (Tile{12, 10}));
    EXPECT_EQ(std::count(around.begin(), around.end(), Tile{11, 10}), 0) << "paths avoid the refused tile";
    EXPECT_TRUE(sent().empty()) << "a glide sends nothing";
    // Cutting the remaining time to almost nothing lets the next frame run it out, without waiting
    // for the real term.
    rec().refused_for = 0.01f;
    frames(1);
    EXPECT_TRUE(rec().refused.empty()) << "refused tiles are forgotten when their time is up";
}

// The distance counts from where the figure stands: (10, 10) to (15, 10) is 5 tiles or 500 units
// and glides, (15, 10) to (22, 10) is 7 tiles or 700 units and places at once with no glide left
// over.
TEST_F(Walk, NearReportsGlideFarReportsPlace) {
    event(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 15, 10, false}});  // 500 units away
    frames(1);
    EXPECT_NE(at(), player::tile_centre(15, 10, 0));
    EXPECT_GT(rec().glide, 0.0f);
    frames(20);
    EXPECT_EQ(at(), player::tile_centre(15, 10, 0));
    event(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 22, 10, false}});  // 700 units away
    frames(1);
    EXPECT_EQ(at(), player::tile_centre(22, 10, 0));
    EXPECT_EQ(rec().glide, 0.0f);
}

TEST_F(Walk, NoEchoForTenSecondsWalksOn) {
    // Three tiles are laid so that one step is still waiting when the two allowed ones are out.
    // With two tiles there would be nothing left to send after the wait.
    rec().path = {{11, 10}, {12, 10}, {13, 10}};
    frames(40);
    ASSERT_EQ(sent().size(), 2u);
    support::LogCapture log;
    // These frames carry the wait past ten seconds. The held step then goes out, one warning is
    // logged and one stall counted, but there is no summary because no round trip was ever
    // measured.
    frames(255);
    EXPECT_EQ(log.count(NO_ECHO), 1);
    EXPECT_EQ(sent(), (std::vector<Bytes>{step(12, 10, 3)}));
    EXPECT_EQ(app.world().resource<player::Rtt>().summary(), std::nullopt);
    EXPECT_EQ(app.world().resource<player::Rtt>().stalls, 1u) << "the wait counts once";
}

TEST_F(Walk, EnteringTheWorldSetsClassScaleAndTile) {
    net::Event::EnteredWorld e;
    e.class_ = 3;
    e.stage = 2;
    e.x = 40;
    e.y = 50;
    // A walk is already laid as the hero enters, so the empty path below shows that the old one is
    // dropped and not merely that none was there.
    rec().path = {{11, 10}};
    event(net::Event{e});
    frames(1);
    EXPECT_EQ(rec().class_, 3u);
    EXPECT_EQ(rec().class_step, 2);
    EXPECT_EQ(rec().tile, (Tile{40, 50}));
    EXPECT_TRUE(rec().path.empty());
    EXPECT_EQ(at(), player::tile_centre(40, 50, 0));
    // The scale follows the class: 0.88 on all three axes for class 3.
    EXPECT_EQ(app.world().get<engine::render::Transform>(hero).scale, glm::vec3(0.88f));
}

// The message alone clears the path, the refused tiles and the goal. Refused tiles belong to the
// old map, where (3, 3) was another place.
TEST_F(Walk, MapSwitchDropsTheWalk) {
    rec().path = {{11, 10}};
    rec().refused.insert({3, 3});
    rec().goal = Tile{11, 10};
    app.world().write_message(world::MapSwitched{});
    frames(1);
    EXPECT_TRUE(rec().path.empty());
    EXPECT_TRUE(rec().refused.empty());
    EXPECT_FALSE(rec().goal);
}

TEST(Speed, ByMountWingsClassAndBoots) {
    net::WornSet boots5{};
    // Worn is filled index first, then group: here index 1 of group 11, with 5 as the third field.
    boots5[player::BOOTS] = net::Worn{1, 11, 5};
    net::WornSet rivida{};
    rivida[player::PET] = net::Worn{37, 13};
    // Copied from the plain mount, so the extra field alone accounts for the gain from 425 to 475
    // at the same moving time.
    net::WornSet rivida_gold = rivida;
    rivida_gold[player::PET]->extra = 1;
    net::WornSet wings{};
    wings[player::WINGS] = net::Worn{5, 12};
    // moving is how long the hero has been under way. The boots give 300 at 0 and 375 at 1.6; the
    // mount climbs from 375 over 400 to 425; the wings give 400 from the start. In the safe rows
    // the speed stays 300 whatever is worn.
    const struct {
        std::uint32_t cls;
        const net::WornSet* look;
        bool safe;
        float moving;
        float speed;
    } rows[] = {
        {2, &boots5, false, 0.0f, 300}, {2, &boots5, false, 1.6f, 375}, {2, &boots5, true, 5.0f, 300},
        {2, &rivida, false, 0.0f, 375}, {2, &rivida, false, 0.5f, 400}, {2, &rivida, false, 0.9f, 425},
        {2, &rivida_gold, false, 0.9f, 475}, {2, &wings, false, 0.0f, 400}, {4, &rivida, true, 0.0f, 300},
    };
    for (const auto& r : rows)
        EXPECT_EQ(player::move_speed(r.cls, *r.look, r.safe, false, r.moving), r.speed) << r.cls << " " << r.moving;
    const net::WornSet none{};
    // Class 5 reaches 375 with nothing worn, where class 2 stays at 300 after the same 1.6.
    EXPECT_EQ(player::move_speed(5, none, false, false, 1.6f), 375);
    EXPECT_EQ(player::move_speed(2, none, false, false, 1.6f), 300) << "no boots";
}

TEST(RoundTrip, SummaryAndAnswerWait) {
    player::Rtt r;
    EXPECT_FALSE(r.summary());
    // The samples are not sorted, so 20 and 30 cannot come from their positions: the last one is
    // 20, the largest stands first.
    r.samples = {30, 10, 20};
    r.stalls = 2;
    EXPECT_EQ(r.summary(), (player::Rtt::Summary{20, 30, 2}));
}

TEST(RoundTrip, AnswerWaitFollowsTheSlowRoundTrips) {
    // Each call builds its own Rtt, so no sample carries over. Samples are in milliseconds, the
    // answer in seconds.
    const auto with = [](std::deque<float> s) {
        player::Rtt r;
        r.samples = std::move(s);
        return player::answer_wait(r);
    };
    // Without samples the wait is 1.5 s. A round trip of 100 ms still gets 0.6 s, 1000 ms gets 1.3
    // s, and 4000 ms is held to 3 s, shorter than the round trip itself.
    EXPECT_FLOAT_EQ(with({}), 1.5f);
    EXPECT_FLOAT_EQ(with({100}), 0.6f);
    EXPECT_FLOAT_EQ(with({4000}), 3.0f);
    EXPECT_FLOAT_EQ(with({1000}), 1.3f);
}

TEST(RoundTrip, SummaryLineAtMostOncePerMinute) {
    player::Rtt r;
    const auto t0 = std::chrono::steady_clock::now();
    // Each echo uses up one send time, so three of them serve three echoes. The times are passed
    // in by hand and the test need not wait a minute.
    r.sent = {t0, t0, t0};
    // True means a summary line is due. The first echo brings one, 30 s is too soon after it, and
    // 61 s is more than a minute past the 50 ms mark.
    EXPECT_TRUE(r.echo(t0 + std::chrono::milliseconds(50)));
    EXPECT_FALSE(r.echo(t0 + std::chrono::seconds(30)));
    EXPECT_TRUE(r.echo(t0 + std::chrono::seconds(61)));
    EXPECT_FALSE(r.echo(t0 + std::chrono::seconds(62))) << "no send time left: no sample";
    // The false at 62 s could also come from the one-minute limit; three samples after four echoes
    // show that the last one added nothing.
    EXPECT_EQ(r.samples.size(), 3u);
}

TEST(Frames, EchoesClassStepsAndTheCastle) {
    EXPECT_TRUE(player::step_echo({0xC1, 0x09, 0xD4, 0x82, 0x00, 1, 2, 3, 4}));
    EXPECT_FALSE(player::step_echo({0xC1, 0x08, 0xD4, 0x02, 0x00, 1, 2, 3})) << "too short";
    EXPECT_FALSE(player::step_echo({0xC1, 0x09, 0xD4, 0x01, 0x00, 1, 2, 3, 4})) << "another object";
    // The step is packed into the last byte in two fields, one from bit 3 and one from bit 5. In
    // (1 << 3) | (3 << 5) = 104 they hold 1 and 3, and the answer is 3. A byte of 0 still gives
    // step 1, while 0xCA before it gives no step at all.
    const struct {
        std::uint8_t b5, b6;
        std::optional<std::uint8_t> step;
    } rows[] = {{0xCC, 2 << 3, 2}, {0xC9, 3 << 3, 3}, {0xCC, (1 << 3) | (3 << 5), 3}, {0xCC, 1 << 3, 1},
                {0xCC, 0, 1},      {0xCA, 2 << 3, std::nullopt}};
    for (const auto& r : rows)
        EXPECT_EQ(player::class_step_of({0xC1, 0x07, 0xA3, 0x02, 0x00, r.b5, r.b6}), r.step) << int(r.b6);
    // The fourth byte and the number beside it must fit together: 0 goes with 11 and 5 with 53,
    // but 5 does not open 11.
    EXPECT_TRUE(player::castle_opens({0xC1, 0x04, 0x9B, 0}, 11));
    EXPECT_TRUE(player::castle_opens({0xC1, 0x04, 0x9B, 5}, 53));
    EXPECT_FALSE(player::castle_opens({0xC1, 0x04, 0x9B, 5}, 11));
}

}  // namespace

namespace {

class Gate : public hero_test::HeroApp {};

TEST_F(Gate, StandingOnAGateAsksOnceAndAgainAfterSteppingOff) {
    app.insert_resource(hud::Stats{.level = 30});
    app.add_systems(engine::app::Update, engine::ecs::systems(player::gates));
    // Moves the record's tile and the figure together, as if the walk had ended there. The gate
    // looks at both, so setting the tile alone would count as still walking.
    const auto stand = [&](int x, int y) {
        rec().tile = {x, y};
        app.world().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(x, y, 0);
    };
    const Bytes enter{0xC3, 0x08, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00};
    stand(122, 232);
    frames(3);
    EXPECT_EQ(sent(), (std::vector<Bytes>{enter})) << "one entry request, not one per frame";
    // The frame spent off the gate is what allows a second request. The hero comes back on (122,
    // 233), another tile of the same gate.
    stand(120, 230);
    frames(1);
    stand(122, 233);
    frames(2);
    EXPECT_EQ(sent(), (std::vector<Bytes>{enter})) << "walking off and back on asks again";
    stand(120, 230);
    // The record is on the gate while the figure is still drawn at (120, 230), two tiles off on
    // each axis or about 283 units.
    rec().tile = {122, 232};
    frames(1);
    EXPECT_TRUE(sent().empty()) << "still walking: more than 50 units from the tile centre";
}

// While the hunting helper walks the hero it takes no gate and says why; once the player's
// own acts pause it, the gate is his.
TEST_F(Gate, TheHelpersOwnWalkTakesNoGate) {
    app.insert_resource(hud::Stats{.level = 30});
    // The helper's notice is written here, so the chat log has to exist before the frames run.
    app.init_resource<chat::ChatLog>();
    helper::Helper h;
    h.running = true;
    app.insert_resource(std::move(h));
    app.add_systems(engine::app::Update, engine::ecs::systems(player::gates));
    const auto stand = [&](int x, int y) {
        rec().tile = {x, y};
        app.world().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(x, y, 0);
    };
    stand(122, 232);
    frames(2);
    EXPECT_TRUE(sent().empty()) << "the helper's walk ignores the gate";
    const auto& said = app.world().resource<chat::ChatLog>().strip;
    ASSERT_EQ(said.size(), 1u) << "and says so once";
    EXPECT_EQ(said.front().text, "Turn off the Kessa Helper to pass a gate.");
    // He steps off before the pause, so that coming back is a new arrival on the gate.
    stand(120, 230);
    frames(1);
    // running stays true: a paused helper counts as the player's own walk.
    app.world().resource<helper::Helper>().paused = true;
    stand(122, 232);
    frames(1);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 0x08, 0x1C, 0x00, 0x01, 0x00, 0x00, 0x00}})) << "the player's walk enters";
}

}  // namespace

namespace {

class Place : public hero_test::HeroApp {};

TEST_F(Place, WalksToABenchAndSitsThere) {
    world::Operate bench;
    bench.pose = worlds::Pose::Sit;
    bench.cell = {12, 10};
    bench.directed = true;
    bench.angle = 180;
    // The path is laid by the call itself, before a frame has run: two tiles from (10, 10) to (12,
    // 10).
    player::go_operate(rec(), map(), bench);
    ASSERT_EQ(rec().path.size(), 2u);
    frames(30);
    // No echo comes, yet after the two steps the arrival is reported and the pose sent, since
    // neither is a step. In 0x50 the direction is 5 and the step count 0; the bench's angle of 180
    // turns the hero to that same 5.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x07, 0xD4, 10, 10, 0x31, 0x30},
                                          {0xC1, 0x07, 0xD4, 11, 10, 0x31, 0x30},
                                          {0xC1, 0x06, 0xD4, 12, 10, 0x50},
                                          {0xC1, 0x05, 0x18, 5, 128}}));
    EXPECT_EQ(rec().pose, 233u);
    EXPECT_FALSE(rec().operate);
    EXPECT_EQ(player::facing(app.world().get<engine::render::Transform>(hero).rotation), 5);
}

}  // namespace

namespace {

class Hover : public hero_test::HeroApp {};

TEST_F(Hover, LeaningPlaceUnderThePointer) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(640, 480);
    const auto win = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    world::Operate spot;
    spot.pose = worlds::Pose::Lean;
    spot.cell = {12, 10};
    // The centre of tile (12, 10): 12 x 100 + 50 and 10 x 100 + 50.
    spot.position = {1250, 1050, 0};
    map().operates.push_back(spot);
    app.add_systems(engine::app::Update, engine::ecs::systems(player::hover_operate));
    frames(1);  // the camera takes its place behind the hero
    const auto& cam_t = app.world().get<engine::render::Transform>(cam);
    const auto& proj = app.world().get<engine::render::Projection>(cam);
    const glm::vec2 size{640, 480};
    // The pointer's place is worked out from the camera instead of written as pixels. It aims 40
    // units above the ground, and it needs the frame before it, or the camera would not yet be in
    // its place.
    const auto at = engine::render::world_to_viewport(proj.matrix(size), cam_t.matrix(), size, {1250, 1050, 40});
    ASSERT_TRUE(at);
    support::LogCapture log;
    app.world().get_mut<engine::window::Window>(win)->physical_cursor = *at;
    // Two frames on the same place, so one log line proves that staying there does not log again.
    frames(2);
    const auto& hovered = app.world().resource<player::HoveredOperate>().hovered;
    ASSERT_TRUE(hovered);
    EXPECT_EQ(hovered->second, "CursorLeanAgainst.ozt");
    EXPECT_EQ(log.count(HOVER, "Lean", "(12, 10)", "CursorLeanAgainst.ozt"), 1) << "logged once";
    app.world().get_mut<engine::window::Window>(win)->physical_cursor = glm::vec2(5, 5);
    frames(1);
    EXPECT_FALSE(app.world().resource<player::HoveredOperate>().hovered);
    // An actor or a drop under the pointer comes before the place behind it.
    app.world().get_mut<engine::window::Window>(win)->physical_cursor = *at;
    // The hero stands in for an actor under the pointer; the cursor itself has not moved.
    app.insert_resource(combat::Hovered{hero});
    frames(1);
    EXPECT_FALSE(app.world().resource<player::HoveredOperate>().hovered) << "an actor under the pointer";
    // The actor is taken away first, so that the drop alone can be what hides the place.
    app.insert_resource(combat::Hovered{});
    app.insert_resource(drops::HoveredDrop{drops::HoveredDrop::At{7, {12, 10}}});
    frames(1);
    EXPECT_FALSE(app.world().resource<player::HoveredOperate>().hovered) << "a drop under the pointer";
    app.insert_resource(drops::HoveredDrop{});
    frames(1);
    EXPECT_TRUE(app.world().resource<player::HoveredOperate>().hovered);
}

}  // namespace

namespace {

class IdleTurnApp : public hero_test::HeroApp {};

TEST_F(IdleTurnApp, StandingHeroTurnsToThePointerAndTellsTheServer) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(640, 480);
    w.physical_cursor = glm::vec2(320, 420);  // below the hero's point: toward the camera
    app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    // 30 frames stay short of the 1.6 s and 20 more pass it, so the turn falls between the two
    // checks.
    frames(30);
    EXPECT_TRUE(sent().empty()) << "not before 1.6 s";
    frames(20);
    const auto packets = sent();
    ASSERT_EQ(packets.size(), 1u);
    const auto& rot = app.world().get<engine::render::Transform>(hero).rotation;
    // The direction is read from the figure, so the packet and the drawn hero must agree.
    EXPECT_EQ(packets[0], (Bytes{0xC1, 0x05, 0x18, player::facing(rot), 0x7A}));
    frames(60);
    EXPECT_TRUE(sent().empty()) << "keeping the pointer there turns nothing more";
}

// While buff 61 holds the hero, the pointer does not turn him.
TEST_F(IdleTurnApp, BuffSixtyOneHoldsTheTurn) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(640, 480);
    w.physical_cursor = glm::vec2(320, 420);
    app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    effects::Buffs buffs;
    buffs.add(512, 61);
    app.insert_resource(std::move(buffs));
    // Without the buff the same pointer has turned the hero by frame 50, so 60 silent frames are
    // long enough to show that he is held.
    frames(60);
    EXPECT_TRUE(sent().empty());
}

}  // namespace

namespace {

class PressOnAMonster : public hero_test::HeroApp {};

// At a low frame rate a walking monster moves far in the frame of the press, before the click
// reads it: the press takes the monster the pointer was on where it was drawn (the hover).
TEST_F(PressOnAMonster, TakesTheHoveredMonsterThoughItWalkedOnThisFrame) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(640, 480);
    const auto win = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    app.init_resource<combat::Hovered>();
    app.init_resource<engine::input::ButtonInput<engine::input::MouseButton>>();
    // The click runs after control within the frame. No system here fills combat::Hovered, so it
    // keeps what the test puts in.
    app.add_systems(engine::app::Update, engine::ecs::systems(player::click_to_move).after(player::control));
    actors::Actor bull;
    bull.id = 40;
    bull.kind = 3;
    bull.fighter = true;
    bull.tile = {12, 10};
    const glm::vec3 drawn = player::tile_centre(12, 10, 0);
    const auto monster = app.world().spawn(std::move(bull), engine::render::Transform::from_translation(drawn));
    frames(1);  // the camera takes its place behind the hero
    const auto& cam_t = app.world().get<engine::render::Transform>(cam);
    const auto& proj = app.world().get<engine::render::Projection>(cam);
    // Aimed 75 units above the feet, at the place where the monster is drawn before it moves.
    const auto at = engine::render::world_to_viewport(proj.matrix({640, 480}), cam_t.matrix(), {640, 480}, drawn + glm::vec3(0, 0, 75));
    ASSERT_TRUE(at);
    app.world().get_mut<engine::window::Window>(win)->physical_cursor = *at;
    app.world().resource_mut<combat::Hovered>()->actor = monster;
    frames(1);
    // This frame's walk has carried it a tile and a half on.
    app.world().get_mut<engine::render::Transform>(monster)->translation = drawn + glm::vec3(150, 0, 0);
    app.world().resource_mut<engine::input::ButtonInput<engine::input::MouseButton>>()->press(engine::input::MouseButton::Left);
    frames(1);
    // The attack holds the actor's id, 40, not its entity.
    EXPECT_EQ(rec().attack, std::optional<std::uint16_t>(40)) << "attacks, does not walk";
    EXPECT_FALSE(rec().goal);
}

}  // namespace
