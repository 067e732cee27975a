// Zodo's scene effects on a flat map without Zodo's object or model: the storm, the stone
// rain's four waves a second apart, and the bursting death's two bursts and its end, every
// point falling back to 1500 along y from the hero.
#include <gtest/gtest.h>

#include "effects/engine/fx.hpp"
#include "effects/events/zodo_fx.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::Transform;

struct ZodoApp : fx_test::KindsApp {
    void ask(daredor::ZodoFx f) { app.world().write_message(f); }
};

TEST(ZodoPoint, FallsBackToZodoThenToTheHero) {
    const glm::vec3 hero{100, 200, 5};
    ZodoBody none;
    EXPECT_EQ(zodo_point(none, 3, {1, 2, 3}, hero), hero + glm::vec3(0, 1500, 0));
    ZodoBody body;
    body.transform = Transform::from_translation({1000, 2000, -749.5f});
    EXPECT_EQ(zodo_point(body, 3, {1, 2, 3}, hero), glm::vec3(1000, 2000, -749.5f)) << "no model: her own place";
    body.pose.assign(25, glm::mat4(1.0f));
    body.transform->scale = glm::vec3(2.0f);
    EXPECT_EQ(zodo_point(body, 24, {1, 2, 3}, hero), glm::vec3(1002, 2004, -743.5f));
    EXPECT_EQ(zodo_point(body, 25, {1, 2, 3}, hero), glm::vec3(1000, 2000, -749.5f)) << "a bone beyond the pose";
}

TEST_F(ZodoApp, TheStormThrowsATornadoAndAHundredStones) {
    ask(daredor::ZodoFx::Storm);
    frames(1);
    EXPECT_EQ(count<kinds::ZodoTornado>(), 1);
    EXPECT_EQ(count<kinds::Debris>(), 100);
    const auto tornado = all<kinds::ZodoTornado>();
    ASSERT_EQ(tornado.size(), 1u);
    EXPECT_EQ(tornado[0]->pos, fx_test::HERO_AT + glm::vec3(0, 1500, 0)) << "no Zodo: beside the hero";
}

TEST_F(ZodoApp, StoneRainFallsInFourWavesASecondApart) {
    // The rocks land and end within the second, so a wave shows as a jump of 20 effects.
    const auto waves = [&](int frames_run) {
        std::vector<int> at;
        int last = count<kinds::FallingRock>();
        for (int i = 0; i < frames_run; ++i) {
            frames(1);
            const int now = count<kinds::FallingRock>();
            if (now >= last + 20) at.push_back(i);
            last = now;
        }
        return at;
    };
    ask(daredor::ZodoFx::StoneRain);
    const std::vector<int> first = waves(120);
    ASSERT_EQ(first.size(), 4u) << "four waves of ten rocks with their blue fires";
    EXPECT_EQ(first[1] - first[0], 25);
    EXPECT_EQ(first[3] - first[0], 75);
    ask(daredor::ZodoFx::StoneRain);
    const std::vector<int> again = waves(60);
    ASSERT_FALSE(again.empty());
    EXPECT_LE(again[0], 1) << "a new rain falls at once";
}

TEST_F(ZodoApp, TheDeathBurstsExactlyTwiceAndEnds) {
    ask(daredor::ZodoFx::Explode);
    int spinners_seen = 0, last = 0;
    for (int i = 0; i < 160; ++i) {
        frames(1);
        const int now = count<kinds::ZodoSpinner>();
        if (now > last) spinners_seen += now - last;
        last = now;
    }
    EXPECT_EQ(spinners_seen, 6) << "three bursts at e = 30 and three at e = 90";
    EXPECT_FALSE(scene().particles.empty());
}

}  // namespace
