// The weather systems: the shown share of the rain and the fortress weather, splashes and where
// they are not thrown, the mist's areas, the thunder's timing and the sand layers' anchoring.
#include <cmath>

#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ambience/logged.hpp"

namespace {

using namespace logged::ambience;

using namespace ambience_test;
using ambience::Drop;
using ambience::Sand;
using ambience::Splash;
using engine::render::Visibility;

// Counts the drops in view. Drops stay spawned while it does not rain, so the weather shows in
// their visibility and not in their number. The tests below force a weather or an option, run a
// known number of 40 ms frames and then read visibility, log lines, splashes or terrain lights.
// Conditions that depend on time are checked frame by frame. The pure functions for parsing, new
// drops and grain size are tested without an app.
std::size_t shown(engine::App& app) {
    std::size_t n = 0;
    for (auto [d, v] : app.world().query<const Drop, const Visibility>()) n += v == Visibility::Inherited;
    return n;
}

TEST_F(AmbienceApp, WithoutEnhancedEffectsHalfTheDropsShowByTheirFixedShare) {
    build(9, 10);
    frames(2);
    const auto drops = all<Drop>();
    ASSERT_EQ(drops.size(), 400u);
    for (Entity e : drops) {
        // The share hangs on the entity's index and not on a draw, so the same drops show in every
        // frame. Index 149 shows and index 150 does not.
        const bool want = e.index % 100 < 50;
        EXPECT_EQ(app.world().get<Visibility>(e) == Visibility::Inherited, want) << e.index;
    }
    options().enhanced_effects = true;
    frames(1);
    // 200 is half of the 400 drops, the number without the option.
    EXPECT_GE(shown(app), 200u) << "gusts never show fewer than vanilla";
}

// The value of VORN_WEATHER, the drops then in view, and whether mist is expected.
struct Forced {
    const char* env;
    std::size_t shown;
    bool misty;
};
void PrintTo(const Forced& f, std::ostream* os) { *os << "VORN_WEATHER=" << f.env; }
class FortressWeather : public AmbienceApp, public ::testing::WithParamInterface<Forced> {};

TEST_P(FortressWeather, RainsOnlyInWeatherOneAndMistsOnlyInWeatherTwo) {
    set("VORN_WEATHER", GetParam().env);
    // Has to exist before the first frame, in which the roll may already be logged.
    support::LogCapture log;
    build(34, 35);
    // 100 frames are 4 s, well short of the 30 s to the next roll, so exactly one roll is logged.
    frames(100);
    EXPECT_EQ(shown(app), GetParam().shown);
    EXPECT_EQ(log.count(ROLLED), 1) << "rolled again only after 30 s";
    const bool misty = app.world().resource<ambience::CryWeather>().weather == 2;
    EXPECT_EQ(log.has(MIST_PUFF, support::any_text, support::any_text, "Voveved weather 2"), misty) << "the mist's puffs";
    EXPECT_EQ(misty, GetParam().misty);
}
// In weather 1 all 60 drops show, not half of them as on map 9, although enhanced effects are off
// here too.
INSTANTIATE_TEST_SUITE_P(Env, FortressWeather,
                         ::testing::Values(Forced{"1", 60, false}, Forced{"2", 0, true}, Forced{"0", 0, false},
                                           Forced{"7", 0, true}),  // 7 is ignored: the seeded first draw gives 2
                         [](const ::testing::TestParamInfo<Forced>& p) { return std::string("Weather") + p.param.env; });

TEST(ForcedWeather, OnlyZeroOneOrTwo) {
    // The whole text has to be the number: a leading plus passes, but a space before it or a
    // letter after it does not. The null pointer is a variable that is not set.
    const std::pair<const char*, std::optional<std::uint8_t>> cases[] = {
        {"0", 0}, {"1", 1}, {"2", 2}, {"+1", 1}, {"3", std::nullopt}, {"", std::nullopt},
        {" 1", std::nullopt}, {"1x", std::nullopt}, {"-1", std::nullopt}, {nullptr, std::nullopt}};
    for (auto [value, want] : cases) EXPECT_EQ(ambience::forced_weather(value), want) << (value ? value : "unset");
}

TEST(NewDrop, HeavenTakesFourDrawsAndFallsSlower) {
    struct Case {
        std::int32_t world;
        int draws;
        float min_speed, max_speed;  // units per tick
    };
    for (const Case c : {Case{11, 4, 20, 44}, Case{10, 6, 30, 70}, Case{19, 6, 50, 90}}) {
        // Both states start equal. new_drop advances one and the loop the other by the expected
        // number of draws, so they agree only if exactly that many were taken.
        std::uint32_t s = 77, probe = 77;
        const auto d = ambience::new_drop(s, c.world);
        for (int i = 0; i < c.draws; ++i) ambience::draw(probe, 1);
        EXPECT_EQ(s, probe) << c.world;
        // The velocity is per second; divided by 25 ticks it fits the limits of the table.
        const float speed = glm::length(d.velocity) / 25;
        EXPECT_GE(speed, c.min_speed) << c.world;
        EXPECT_LE(speed, c.max_speed) << c.world;
        EXPECT_LT(d.velocity.z, 0);
        // The drop falls along its own axis.
        const glm::vec3 axis = d.rotation * glm::vec3(0, 0, -1);
        // Both vectors have length 1, so a product of 1 means the same direction; a drop drawn
        // askew to its path would give less.
        EXPECT_NEAR(glm::dot(glm::normalize(d.velocity), axis), 1.0f, 1e-5f);
    }
}

TEST_F(AmbienceApp, ASplashShrinksFlatAndHidesAfterTwentyTicksUntilItIsLaidAgain) {
    // A map without rain, so the only splash is the one spawned here.
    build(33, 34);
    frames(1);
    const Entity s = app.world().spawn(Splash{20, 1.0f, 32}, Transform{}, Visibility::Inherited);
    frames(19);
    const glm::vec3 scale = app.world().get<Transform>(s).scale;
    // After 19 of 20 ticks a life of 1 is left: 0.525 * 1.57 * 32 is about 26.4. The first factor
    // shrinks with life while the second widens by 0.03 a tick; z has the first factor alone,
    // 0.525.
    EXPECT_NEAR(scale.x, (1 / 40.0f + 0.5f) * (1 + 0.03f * 19) * 32, 1e-2f);
    EXPECT_NEAR(scale.z, 1 / 40.0f + 0.5f, 1e-4f);
    frames(1);
    EXPECT_EQ(app.world().get<Visibility>(s), Visibility::Hidden);
    frames(5);
    // The entity is still there after its end, hidden, so that it can be used again.
    EXPECT_LE(app.world().get<Splash>(s).life, 0.0f) << "an ended splash waits";

    const glm::vec3 spot{300, 400, 12};
    *app.world().get_mut<Splash>(s) = Splash{20, 1.0f, 32, 0, spot, true};
    frames(1);
    EXPECT_EQ(app.world().get<Visibility>(s), Visibility::Inherited);
    EXPECT_EQ(app.world().get<Transform>(s).translation, spot);
    EXPECT_NEAR(app.world().get<Transform>(s).scale.z, 19 / 40.0f + 0.5f, 1e-4f) << "a fresh life";
}

struct Splashing {
    std::uint16_t map;
    std::uint32_t world;
    bool no_ground;
    bool splashes;
};
void PrintTo(const Splashing& s, std::ostream* os) { *os << "map " << s.map << (s.no_ground ? ", no ground" : ""); }
class Splashes : public AmbienceApp, public ::testing::WithParamInterface<Splashing> {};

TEST_P(Splashes, ThrownWhereADropLandsOnTheGround) {
    const Splashing c = GetParam();
    build(c.map, c.world);
    // Bit 0x08 in attr_kept marks a cell without ground. Set after build, as build brings a fresh
    // map.
    if (c.no_ground) std::fill(map().terrain.attr_kept.begin(), map().terrain.attr_kept.end(), 0x08);
    float lowest = 0;
    std::size_t seen = 0;
    for (int i = 0; i < 75; ++i) {
        frames(1);
        // A splash counts again in every frame it exists, so the sum only tells whether there was
        // one at all.
        seen += all<Splash>().size();
        for (auto [d, t] : app.world().query<const Drop, const Transform>()) lowest = std::min(lowest, t.translation.z);
    }
    EXPECT_EQ(seen > 0, c.splashes);
    if (c.no_ground) {
        // The ground is at height 0, so a drop that deep was not stopped there.
        EXPECT_LT(lowest, -900.0f) << "falls on through the missing floor";
    }
}
// Map 10 has rain and ground and still no splashes, so the world matters as well as the floor.
INSTANTIATE_TEST_SUITE_P(Worlds, Splashes,
                         ::testing::Values(Splashing{9, 10, false, true}, Splashing{10, 11, false, false},  // Vazeri
                                           Splashing{81, 19, true, false}),
                         [](const ::testing::TestParamInfo<Splashing>& p) { return "Map" + std::to_string(p.param.map); });

TEST_F(AmbienceApp, MistStartsAtTheSectionsEdge) {
    build(31, 32);
    // One unit apart on both sides of the edge: 5448 is still outside, 5449 is inside.
    for (float x : {5448.0f, 5449.0f}) {
        // A new capture for each place, so lines from one do not count for the other.
        support::LogCapture log;
        hero_at() = {x, 7000, 0};
        frames(60);
        EXPECT_EQ(log.has(MIST_PUFF), x == 5449.0f) << x;
    }
}

TEST_F(AmbienceApp, ThunderFlashesOnlyInTheFirstSecondOfFourAndSoundsAtMostEveryThreeSeconds) {
    build(9, 10);
    options().enhanced_effects = true;
    support::LogCapture log;
    int lit = 0;
    for (int i = 0; i < 300; ++i) {
        // Emptied before every frame, so a light found afterwards was added in that frame.
        app.world().resource_mut<world::TerrainLights>()->lights.clear();
        frames(1);
        const auto& lights = app.world().resource<world::TerrainLights>().lights;
        if (lights.empty()) continue;
        ++lit;
        const float ms = app.world().resource<engine::time::Time<>>().elapsed_secs() * 1000;
        // At 4200 ms the remainder is 200, which is allowed; at 5200 ms it is 1200, which is not.
        EXPECT_LT(std::fmod(ms, 4000.0f), 1000.0f) << ms;
        EXPECT_EQ(lights[0].range, 12.0f);
    }
    // Without this the checks in the loop would also pass if no flash ever came.
    EXPECT_GT(lit, 0);
    const int thunders = log.count(THUNDER);
    EXPECT_GE(thunders, 2);
    EXPECT_LE(thunders, 4) << "12 s of play, at most one every 3 s";
}

TEST(Grains, FinerOnTallerWindows) {
    hud::Display upright;
    upright.upright = true;
    struct Case {
        float w, h;
        const hud::Display* display;
        float grains;
    };
    // The size is the height over 480, but at least 1: 960 gives 2, while 300 would give 0.625 and
    // is raised. On the upright display 563 counts in place of 1920, which would give 4.
    const Case cases[] = {{1280, 960, nullptr, 2}, {640, 480, nullptr, 1}, {400, 300, nullptr, 1},
                          {1000, 1920, &upright, 563 / 480.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(ambience::grains(c.w, c.h, c.display), c.grains) << c.h;
}

TEST_F(AmbienceApp, SandHangsInTheWorldButATeleportDoesNotCarryIt) {
    build(8, 9);
    frames(2);
    const auto layer0 = [&] {
        for (const Sand& s : app.world().query<const Sand>())
            if (s.layer == 0) return s.offset;
        return glm::vec2(-1);
    };
    const glm::vec2 before = layer0();
    // 400 in one frame counts as a teleport and leaves the offset alone, while the 100 below
    // counts as a step and shifts it. Only y is compared, the axis the hero moves along.
    hero_at() += glm::vec3(0, 400, 0);
    frames(1);
    EXPECT_NEAR(layer0().y, before.y, 1e-6f) << "a teleport";
    hero_at() += glm::vec3(0, 100, 0);
    frames(1);
    EXPECT_GT(std::abs(layer0().y - before.y), 1e-3f) << "a step";
    for (auto [s, t] : app.world().query<const Sand, const Transform>()) {
        EXPECT_FLOAT_EQ(t.translation.z, -20.0f) << "twice the near plane";
        // The height of the view at depth 20 with an opening angle of 0.6: 2 * 20 * tan(0.3),
        // about 12.4, so the layer fills the picture from top to bottom.
        EXPECT_FLOAT_EQ(t.scale.y, 4 * 10.0f * std::tan(0.3f));
    }
}

}  // namespace
