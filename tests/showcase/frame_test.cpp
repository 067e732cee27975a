// The showcase's camera pose and the vignette's gradient.
#include <gtest/gtest.h>

#include "showcase/systems.hpp"

namespace showcase {
namespace {

// The pose's local +Z axis turned into world space. The view runs the other way, along local -Z,
// which is why ground_of subtracts this vector.
glm::vec3 back_of(const Transform& t) { return t.rotation * glm::vec3(0, 0, 1); }

// Where the line of sight from `t` meets height 0.
glm::vec3 ground_of(const Transform& t) {
    const glm::vec3 b = back_of(t);
    // Going z / b.z steps against b takes the height to exactly 0: from height 800 with b.z at 0.5
    // the walk is 1600 long. A level view has b.z at 0 and no such point, so the pose must look
    // downward.
    return t.translation - b * (t.translation.z / b.z);
}

TEST(ShowcaseAim, NoRiseIsTheOrbitPoseOnTheLiftedFocus) {
    Scene s;
    s.rise = 0;
    s.lift = 0;
    const glm::vec3 figure(20550, 12850, 0);
    const Transform t = aim_at(figure, s);
    const Transform want = player::cam_at(figure, -0.7853982f, s.zoom);
    // Compared without a tolerance: with rise and lift at 0, aim_at has to give the very floats of
    // cam_at.
    EXPECT_EQ(t.translation, want.translation);
    EXPECT_EQ(t.rotation, want.rotation);
    s.lift = 100;
    const Transform lifted = aim_at(figure, s);
    // The lift moves the focus along the ground diagonal, not upward: 100 splits into -70.71 in x
    // and +70.71 in y, and z stays 0.
    const float l = 100 * 0.70710677f;
    EXPECT_EQ(lifted.translation, player::cam_at(figure + glm::vec3(-l, l, 0), -0.7853982f, s.zoom).translation);
}

TEST(ShowcaseAim, ARiseLooksDownMoreSteeplyAtTheSameGroundPoint) {
    Scene low;
    low.rise = 0;
    // Copied from low, so the two scenes differ in the rise alone.
    Scene high = low;
    high.rise = 800;
    const glm::vec3 figure(1000, 2000, 0);
    const Transform a = aim_at(figure, low), b = aim_at(figure, high);
    EXPECT_NEAR(b.translation.z, a.translation.z + 800, 0.01f);
    EXPECT_NEAR(b.translation.x, a.translation.x, 0.01f);
    const glm::vec3 ga = ground_of(a), gb = ground_of(b);
    EXPECT_NEAR(glm::distance(ga, gb), 0.0f, 0.5f);
    // The back vector has unit length, so its z is the sine of the downward angle and grows as the
    // view steepens.
    EXPECT_GT(back_of(b).z, back_of(a).z) << "steeper";
}

TEST(ShowcaseVeil, TheDefaultEllipseSitsAboveTheFigureAndClearsOutTo40Percent) {
    const Scene s;
    const Gradient g = gradient_for({400, 500}, 1000, s);
    EXPECT_EQ(g.centre, glm::vec2(400, 430));
    EXPECT_FLOAT_EQ(g.radii.x, 440);
    EXPECT_FLOAT_EQ(g.radii.y, 290);
    EXPECT_FLOAT_EQ(g.clear, 0.4f);
    struct Case {
        glm::vec2 at;
        float alpha;
    };
    // The veil is 0 out to 0.4 of the radius, then climbs evenly to 1 at the rim: at 0.7 it is
    // (0.7 - 0.4) / 0.6 = 0.5. The corner {0, 0} lies about 1.74 radii out, so its alpha is held
    // at 1.
    const Case cases[] = {
        {{400, 430}, 0},          {{400 + 0.4f * 440, 430}, 0}, {{400 + 0.7f * 440, 430}, 0.5f},
        {{400, 430 - 290}, 1},    {{0, 0}, 1},                  {{400, 430 + 0.7f * 290}, 0.5f},
    };
    for (const Case& c : cases) EXPECT_NEAR(veil_alpha(g, c.at), c.alpha, 1e-4f) << c.at.x << "," << c.at.y;
    // The centre's distance above the figure scales with the height: 70 at 1000, 35 at 500.
    EXPECT_EQ(gradient_for({400, 500}, 500, s).centre, glm::vec2(400, 465)) << "follows the window's height";
}

TEST(ShowcaseVeil, TheSceneColourIsNearBlack) {
    EXPECT_EQ(scene_colour(), engine::render::Color::srgb(11 / 255.0f, 12 / 255.0f, 14 / 255.0f, 1));
}

}  // namespace
}  // namespace showcase
