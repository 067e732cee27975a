// The flocks and leaves per frame: strays put back near the hero, bats' band of heights,
// drifters' speed and way home, the crows' calls by the hero's cell, and the leaves recycled
// upwind and the snow above the hero.
#include "fixture.hpp"
#include "vocab/audio/sfx.hpp"

namespace {

using namespace ambience_test;
using ambience::Bird;
using ambience::Leaf;

// Moves flyers and leaves to places they would seldom reach on their own and checks where the next
// frames bring them. Each test builds a map by number, runs one or more frames so that the scenery
// exists, and then edits a transform, a velocity or the cell attributes. The limits follow from
// the spawn ranges around the hero, widened where a frame of movement can come on top. Crow calls
// are read from the sound messages, not from the birds.
TEST_F(AmbienceApp, ABirdFifteenHundredAwayIsPutBackNearTheHeroAtOnce) {
    build(0, 1);
    frames(1);
    const Entity b = all<Bird>()[0];
    app.world().get_mut<Transform>(b)->translation = HERO_AT + glm::vec3(1600, 0, 300);
    frames(1);
    const glm::vec3 p = app.world().get<Transform>(b).translation;
    // 512 is half the 1024 wide square that a respawn spot is drawn from.
    EXPECT_LE(std::abs(p.x - HERO_AT.x), 512.0f);
    EXPECT_LE(std::abs(p.y - HERO_AT.y), 512.0f);
    EXPECT_GE(p.z, 150.0f);
    EXPECT_LE(p.z, 350.0f);
    EXPECT_LT(app.world().get<assets::Fade>(b).alpha, 1.0f) << "fades in again";
}

TEST(Respawn, XTakesTheFirstDrawAndYTheSecond) {
    // A state of 0 starts from the flock's seed: its first two draws are 0.9546 and 0.5435.
    std::uint32_t rng = 0;
    // With these draws x is 1000 + 977.5 - 512 = 1465.5 and y is 2000 + 556.5 - 512 = 2044.5. The
    // order needs pinning because C++ does not fix the order in which function arguments are
    // evaluated, so two draws inside one call could swap between compilers.
    const glm::vec2 at = ambience::respawn_spot({1000, 2000}, rng);
    EXPECT_NEAR(at.x, 1000 + 0.9546f * 1024 - 512, 0.01f);
    EXPECT_NEAR(at.y, 2000 + 0.5435f * 1024 - 512, 0.01f);
}

TEST_F(AmbienceApp, BatsNeverSwoopAndFlutterInTheirBand) {
    build(4, 5);
    // 200 frames are 8 s, checked at every frame so that even a short swoop would show.
    for (int i = 0; i < 200; ++i) {
        frames(1);
        for (auto [bird, t] : app.world().query<const Bird, const Transform>()) {
            EXPECT_EQ(bird.state, ambience::BoidState::Cruise);
            EXPECT_GE(t.translation.z, 150.0f);  // a respawn places it 150 to 350 up
            EXPECT_LE(t.translation.z, 350.0f);
        }
    }
}

TEST_F(AmbienceApp, DriftersKeepBetweenTwoThirdsAndMoreThanTheirSpeedAndComeHome) {
    build(3, 4);
    frames(1);
    const Entity b = all<Bird>()[0];
    app.world().get_mut<Transform>(b)->translation = HERO_AT + glm::vec3(3000, 0, 0);
    // The hero now lies towards negative x, so this heading leads slightly away and the drifter
    // has to turn by more than a right angle. Its length, about 51, is inside the speed limits
    // below.
    app.world().get_mut<Bird>(b)->velocity = {10, 50, 0};  // flying off sideways
    const auto distance = [&] { return glm::length(glm::vec2(app.world().get<Transform>(b).translation - HERO_AT)); };
    const float start = distance();
    frames(250);
    EXPECT_LT(distance(), start) << "turned back to the hero";
    for (const Bird& bird : app.world().query<const Bird>()) {
        const float v = glm::length(glm::vec2(bird.velocity));
        // For a speed of 50 the limits are 33 and 53.5, with a little slack for rounding.
        EXPECT_GE(v, 0.66f * 50 - 1e-3f);
        EXPECT_LE(v, 1.07f * 50 + 1e-3f);
    }
}

struct Crows {
    std::uint16_t map;
    std::uint8_t attr;
    bool calls;
};
// The cast is needed because a std::uint8_t would be streamed as a character.
void PrintTo(const Crows& c, std::ostream* os) { *os << "map " << c.map << ", cells " << int(c.attr); }
class CrowCalls : public AmbienceApp, public ::testing::WithParamInterface<Crows> {};

TEST_P(CrowCalls, OnlyOnACellWithBitZero) {
    build(GetParam().map, 12);
    // Every cell gets the value, so it does not matter which one the hero stands on. This has to
    // follow build, which inserts the map.
    std::fill(map().terrain.attr.begin(), map().terrain.attr.end(), GetParam().attr);
    std::size_t calls = 0;  // the crows' calls sent to the sound, frame by frame
    for (int i = 0; i < 300; ++i) {
        // Messages are counted after each single frame, since they are not kept for the whole run.
        frames(1);
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            calls += m.value.path == "Sound/eCrow.wav";
    }
    EXPECT_EQ(calls > 0, GetParam().calls) << calls << " calls";
}
// 1 and 5 (binary 101) have bit 0 and 2 (binary 10) does not. Map 82 has crows too, yet stays
// silent with the bit set.
INSTANTIATE_TEST_SUITE_P(Maps, CrowCalls,
                         ::testing::Values(Crows{11, 1, true}, Crows{11, 2, false}, Crows{17, 5, true},
                                           Crows{82, 1, false}),
                         [](const ::testing::TestParamInfo<Crows>& p) {
                             // Map 11 appears twice, so the attribute has to be in the name to
                             // keep the names unique.
                             return "Map" + std::to_string(p.param.map) + "Attr" + std::to_string(p.param.attr);
                         });

TEST_F(AmbienceApp, ALeafUnderTheGroundComesBackUpwindAndSnowAboveTheHero) {
    for (const auto& [number, facing] : {std::pair{0, false}, std::pair{2, true}}) {
        // The app is built once; the second round reaches the snow by a switch.
        if (number == 0) build(0, 1);
        else switch_to(2, 3);
        frames(1);
        const Entity e = all<Leaf>()[0];
        ASSERT_EQ(app.world().get<Leaf>(e).facing, facing);
        app.world().get_mut<Transform>(e)->translation = HERO_AT + glm::vec3(0, 0, -50);
        frames(1);
        const glm::vec3 p = app.world().get<Transform>(e).translation - HERO_AT;
        // Leaves return around a point 600 along x, so between -200 and 1400 from the hero; snow
        // returns around the hero, between -800 and 800.
        const float upwind = facing ? 0.0f : 600.0f;
        // 600 units a second over 40 ms is 24. A leaf may thus be as low as 26 and a flake as low
        // as 176, while the upper height limits get no slack.
        const float fall = 600 * 0.04f;  // one frame of falling at most
        EXPECT_GE(p.x, upwind - 800 - fall) << number;
        EXPECT_LE(p.x, upwind + 800 + fall) << number;
        EXPECT_GE(p.z, (facing ? 200.0f : 50.0f) - fall) << number;
        EXPECT_LE(p.z, (facing ? 500.0f : 350.0f)) << number;
    }
}

}  // namespace
