// The effects' one random sequence and the turns built on it: the random turn of a direction
// (jitter) and the limited homing turn (home).
#include <gtest/gtest.h>

#include <cmath>

#include <glm/geometric.hpp>

#include "vocab/effects/effects.hpp"

namespace {

TEST(Roll, StartsFromItsSeedAndRepeatsEveryRun) {
    effects::Roll a, b;
    EXPECT_EQ(a.seed, 0x9E3779B9u);
    const float first[] = {0.8873f, 0.2862f, 0.8394f};
    for (float want : first) EXPECT_FLOAT_EQ(a.draw(), want);
    EXPECT_EQ(a.seed, 2075758394u) << "one step of the state per draw";
    for (float want : first) EXPECT_FLOAT_EQ(b.draw(), want) << "a second run draws the same";
}

TEST(Jitter, TurnsByUpToTheSpreadAndKeepsUnitLength) {
    effects::Roll roll;
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 v(3, 4, 0);
        const glm::vec3 j = effects::jitter(roll, v, 20);
        EXPECT_NEAR(glm::length(j), 1.0f, 1e-5f);
        const float angle = std::acos(std::clamp(glm::dot(glm::normalize(v), j), -1.0f, 1.0f)) * 180.0f / 3.14159265f;
        EXPECT_LE(angle, 20.0f * std::sqrt(2.0f) + 1e-3f);
    }
    // Straight up, the tilt turns about the x axis (to +y), then the turn about the vertical
    // (to +x); a state of zero draws 0 for ever, so both turns are -90 degrees.
    effects::Roll fixed;
    fixed.seed = 0;
    const glm::vec3 up = effects::jitter(fixed, {0, 0, 1}, 90);
    EXPECT_NEAR(glm::distance(up, glm::vec3(1, 0, 0)), 0.0f, 1e-6f);
    const glm::vec3 zero = effects::jitter(fixed, {0, 0, 0}, 30);
    EXPECT_EQ(zero, glm::vec3(0)) << "no direction, no NaN";
}

TEST(Home, TurnsTowardTheWantedWayByAtMostTheLimit) {
    const glm::vec3 east(1, 0, 0), north(0, 1, 0);
    EXPECT_EQ(effects::home(east, {0, 0, 0}, 10), east) << "no wanted way: unchanged";
    const glm::vec3 nan(std::nanf(""), 0, 0);
    EXPECT_EQ(effects::home(east, nan, 10), east);
    const glm::vec3 near = glm::normalize(glm::vec3(1, std::tan(0.1f), 0));
    EXPECT_NEAR(glm::distance(effects::home(east, near * 3.0f, 10), near), 0.0f, 1e-6f)
        << "within the limit: the wanted way itself, normalised";
    const glm::vec3 step = effects::home(east, north, 10);
    EXPECT_NEAR(std::atan2(step.y, step.x) * 180.0f / 3.14159265f, 10.0f, 1e-3f) << "ten degrees toward north";
    EXPECT_NEAR(effects::acos_approx(0.5f), std::acos(0.5f), 1e-6f);
    EXPECT_NEAR(effects::acos_approx(-0.5f), std::acos(-0.5f), 1e-6f);
    const glm::vec3 back = effects::home(east, {-1, 0, 0}, 30);
    EXPECT_NEAR(std::atan2(back.y, back.x) * 180.0f / 3.14159265f, 30.0f, 1e-3f) << "opposite: about the vertical";
}

}  // namespace
