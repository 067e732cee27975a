// Winged flyers: the tucked legs and the body's bob, lean and sway; a flyer settling when it
// stands and dropping its flight pose once when it dies; and, in a headless app, a flyer drawn
// high over the ground while its shadow lies on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "vocab/actors/actor.hpp"
#include "actors/fly.hpp"
#include "actors/plugin.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"
#include "vorn/terrain.hpp"
#include "vocab/world/map.hpp"

namespace {

using engine::render::Transform;

// Angle in degrees of a rotation about the x axis.
float x_angle(const glm::quat& q) { return glm::degrees(2.0f * std::atan2(q.x, q.w)); }

// Pairs of a bone and its fold in degrees: two bones turn by -35 and two by 75. The order matters,
// because flight_pose returns its rotations in it and shifts the sway by the place in the list.
const std::vector<std::pair<std::uint32_t, float>> LEGS{{3, -35.0f}, {10, -35.0f}, {4, 75.0f}, {11, 75.0f}};

// The rows agree with fold * (1 - 0.3 * blend) + 6 * sin(2.4 * t + 1.3 * i), where i is the place
// in the list. The third row's first leg: -35 * 0.85 = -29.75, plus 6 * sin(2.4) = 4.0528, gives
// -25.6972.
TEST(FlightPose, FoldsRelaxAndSway) {
    struct Row {
        float blend, t;
        float angles[4];
    };
    const Row rows[] = {
        {0.0f, 0.0f, {-35.0f, -29.2187f, 78.0930f, 70.8734f}},   // full fold, neighbours out of phase
        {1.0f, 0.0f, {-24.5f, -18.7187f, 55.5930f, 48.3734f}},   // moving relaxes the fold by 30 %
        {0.5f, 1.0f, {-25.6972f, -32.9290f, 57.9965f, 63.8509f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "blend " << r.blend << " t " << r.t);
        const auto pose = actors::flight_pose(LEGS, r.blend, r.t);
        ASSERT_EQ(pose.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(pose[i].bone, LEGS[i].first);
            EXPECT_NEAR(x_angle(pose[i].rotation), r.angles[i], 1e-3f);
            EXPECT_NEAR(glm::length(pose[i].rotation), 1.0f, 1e-5f);
        }
    }
    // A flyer without leg bones gets an empty pose, even with blend and time set.
    EXPECT_TRUE(actors::flight_pose({}, 1.0f, 3.0f).empty());
}

// The bob agrees with 20 * sin(1.6 * t) divided by the model's z scale, which makes its height in
// the world the same at any scale. The scale is held at 0.01 or more, so 0 gives 20 / 0.01 = 2000
// and no division by zero. The pitch agrees with 12 * blend + 2.5 * sin(1.6 * t + 1): 2.1037 at
// rest and 14.1037 when moving, at t 0.
TEST(FlightBody, BobLeanAndSwayAboutThePivot) {
    const float crest = std::numbers::pi_v<float> / 3.2f;  // sin(1.6 t) = 1
    struct Row {
        const char* what;
        float blend, t, scale_z, pivot;
        float bob, pitch, roll;  // model units, degrees
    };
    const Row rows[] = {
        {"standing, t 0", 0, 0, 1, 110, 0, 2.1037f, 0},
        {"moving, t 0", 1, 0, 1, 110, 0, 14.1037f, 0},
        {"crest of the bob", 0, crest, 1, 110, 20, 1.3508f, 3.5277f},
        {"a model drawn twice as big bobs half as far", 0, crest, 2, 110, 10, 1.3508f, 3.5277f},
        {"a flat model is held at 0.01", 0, crest, 0, 110, 2000, 1.3508f, 3.5277f},
        {"no pivot", 0, crest, 1, 0, 20, 1.3508f, 3.5277f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const glm::mat4 m = actors::flight_body(r.blend, r.t, r.scale_z, r.pivot);
        // The pivot is the one point the rotations leave in place, so whatever moves it is the bob
        // alone: x and y stay 0 and z rises.
        const glm::vec4 pivot = m * glm::vec4(0, 0, r.pivot, 1);
        EXPECT_NEAR(pivot.x, 0, 1e-3f);
        EXPECT_NEAR(pivot.y, 0, 1e-3f);
        EXPECT_NEAR(pivot.z, r.pivot + r.bob, 1e-2f) << "the body turns about the pivot and rises by the bob";
        // glm indexes by column first. With the pitch about x applied after the roll about y,
        // column 1 is (0, cos p, sin p), so the pitch can be read without knowing the roll.
        const float p = std::atan2(m[1][2], m[1][1]);
        EXPECT_NEAR(glm::degrees(p), r.pitch, 1e-3f);
        // Column 0 is (cos r, sin p * sin r, -cos p * sin r). Multiplying its last two parts by
        // sin p and -cos p and adding them leaves sin r, so the pitch must be worked out first.
        const float roll = std::atan2(m[0][1] * std::sin(p) - m[0][2] * std::cos(p), m[0][0]);
        EXPECT_NEAR(glm::degrees(roll), r.roll, 1e-3f);
    }
}

// Calls fly_one directly on plain structs, with no app, so each test chooses the frame length and
// the time of every step.
struct FlyOne : ::testing::Test {
    actors::Flying f;
    actors::Actor a;
    assets::Animated anim;
    Transform t;
    void SetUp() override {
        f.legs = LEGS;
        f.pivot = 110;
        t.scale = glm::vec3(0.8f);
    }
};

TEST_F(FlyOne, StandingStillSettles) {
    f.blend = 1.0f;
    // Each 0.1 s frame without movement takes 0.3 of the blend away, so 0.7 to the power of 100 is
    // left, far below the limit checked next.
    for (int i = 0; i < 100; ++i) actors::fly_one(f, a, anim, t, 0.1f, 0.1f * float(i));
    EXPECT_LT(f.blend, 1e-6f);
    const float clock = f.clock;
    actors::fly_one(f, a, anim, t, 1.0f, 10.0f);
    EXPECT_NEAR(f.clock - clock, 0.45f, 1e-5f) << "the wings beat at 0.45 of their pace at rest";
    EXPECT_EQ(anim.part_clock, f.clock);
    EXPECT_EQ(anim.flight, 1u);
    ASSERT_EQ(anim.overrides.size(), 4u);
    // The sway runs on the time passed in, not on the wings' clock: at 10 s it is 6 * sin(2.4 *
    // 10). With the blend settled, the fold is the full -35.
    EXPECT_NEAR(x_angle(anim.overrides[0].rotation), -35.0f + 6.0f * std::sin(24.0f), 1e-3f);
}

TEST_F(FlyOne, MovingFasterThanThirtyUnitsASecondBlendsIn) {
    struct Step {
        float dx, dt, blend;
    };
    // 0.1 s frames: blend moves 0.3 of the way each frame.
    const Step steps[] = {{5.0f, 0.1f, 0.3f}, {5.0f, 0.1f, 0.51f}, {2.0f, 0.1f, 0.357f}, {0.0f, 0.0f, 0.357f}};
    for (const Step& s : steps) {
        t.translation.x += s.dx;
        actors::fly_one(f, a, anim, t, s.dt, 1.0f);
        EXPECT_NEAR(f.blend, s.blend, 1e-4f) << s.dx << " units in " << s.dt << " s";
        // The position has to be stored on each call; otherwise the next step would measure the
        // distance from an older place and take a slow flyer for a fast one.
        EXPECT_EQ(f.previous[0], t.translation.x);
    }
    // Two seconds at 3 a second would be a share of 6. Held at 1, it lands on 0 and does not
    // overshoot below it.
    actors::fly_one(f, a, anim, t, 2.0f, 1.0f);
    EXPECT_FLOAT_EQ(f.blend, 0.0f) << "a long frame settles at once, never past the target";
}

// The first call must set a flight pose, or the checks after death would pass on an untouched
// figure. Death then clears the base, the flag and the leg overrides but leaves the place alone,
// and a further call changes nothing more.
TEST_F(FlyOne, DeathDropsTheFlightPoseOnce) {
    actors::fly_one(f, a, anim, t, 0.1f, 0.1f);
    ASSERT_EQ(anim.flight, 1u);
    ASSERT_NE(anim.base, glm::mat4(1.0f));
    a.dead = true;
    const Transform kept = t;
    actors::fly_one(f, a, anim, t, 0.1f, 0.2f);
    EXPECT_EQ(anim.base, glm::mat4(1.0f));
    EXPECT_EQ(anim.flight, 0u);
    EXPECT_TRUE(anim.overrides.empty());
    EXPECT_EQ(t.translation, kept.translation);
    const assets::Animated once = anim;
    const float clock = f.clock;
    actors::fly_one(f, a, anim, t, 0.1f, 0.3f);
    EXPECT_EQ(anim.base, once.base);
    EXPECT_EQ(anim.flight, 0u);
    EXPECT_EQ(f.clock, clock) << "a dead flyer's wings stop";
}

// A bone skeleton of 12 bones at the model's origin, one action of one key, and a body mesh
// from the feet (0) to the head (150) on bone 0 with a knee on leg bone 4.
std::shared_ptr<vorn::Bmd> flyer_model() {
    // Twelve bones, 0 to 11, so the highest leg bone of the list above exists. Each bone has three
    // key lists, one for each of the three actions.
    auto m = std::make_shared<vorn::Bmd>();
    m->actions.assign(3, vorn::Action{1, false});
    for (int i = 0; i < 12; ++i) {
        vorn::Bone b;
        b.keys.assign(3, std::vector<vorn::BoneKey>{vorn::BoneKey{}});
        m->bones.push_back(b);
    }
    vorn::BmdMesh mesh;
    // Each vertex names its bone and its place relative to it. Bone 0 carries the feet and the
    // head, so it shows the body's lift, while the vertex on bone 4 also moves with the leg's
    // fold.
    mesh.vertices = {{0, {0, 0, 0}}, {0, {0, 0, 150}}, {4, {0, 0, 10}}};
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}};
    mesh.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    m->meshes.push_back(mesh);
    return m;
}

// Two monsters go through the same sighting, model and updates, and only their kind differs: 701
// gets the Flying component and 7 does not. The walker is the control that shows the extra height
// comes from flying.
TEST(FlyingMonster, DrawnHighOverTheGroundItsShadowOnIt) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
    // Not zero, so that a body or shadow left at the default height 0 would fail the checks.
    constexpr float GROUND = 40.0f;
    world::Map map;
    map.number = 10;
    map.info.map = 10;
    map.terrain.height.assign(vorn::CELLS, GROUND);
    map.terrain.attr.assign(vorn::CELLS, 0);
    map.root = app.world().spawn();
    app.insert_resource(std::move(map));
    app.add_plugins(actors::ActorsPlugin{});
    app.update();

    for (auto [id, kind, x] : {std::tuple{0x40, 701, 20}, std::tuple{0x41, 7, 30}}) {
        net::Event::InView v;
        v.id = std::uint16_t(id), v.kind = std::uint16_t(kind), v.x = std::uint8_t(x), v.y = 20;
        v.more = {v.x, 20};
        app.world().write_message(online::NetEvent{net::Event{v}});
    }
    app.update();
    const auto& by_id = app.world().resource<actors::Actors>().by_id;
    const auto flyer = by_id.at(0x40), walker = by_id.at(0x41);
    ASSERT_NE(app.world().try_get<actors::Flying>(flyer), nullptr);
    EXPECT_EQ(app.world().try_get<actors::Flying>(walker), nullptr);
    const auto model = flyer_model();
    // The figures are put in by hand once the actors exist. The updates that follow then run the
    // flight on them.
    for (auto e : {flyer, walker}) {
        assets::Animated a;
        a.model = model;
        app.world().insert(e, std::move(a));
    }
    for (int i = 0; i < 5; ++i) app.update();

    // Lowest and highest drawn points in the map's frame, as the skinned meshes are placed.
    const auto drawn = [&](engine::ecs::Entity e) {
        const auto& anim = app.world().get<assets::Animated>(e);
        const glm::mat4 place = app.world().get<Transform>(e).matrix();
        const vorn::Skinned s = vorn::skin(anim.model->meshes[0], anim.pose());
        float lo = std::numeric_limits<float>::max(), hi = -lo;
        for (const glm::vec3& p : s.positions) {
            const float z = (place * glm::vec4(p, 1.0f)).z;
            lo = std::min(lo, z), hi = std::max(hi, z);
        }
        return std::pair{lo, hi};
    };
    const auto [flyer_lo, flyer_hi] = drawn(flyer);
    const auto [walker_lo, walker_hi] = drawn(walker);
    EXPECT_NEAR(walker_lo, GROUND, 1e-3f) << "a walking monster stands on the ground";
    // Ground 40 plus 260 gives 300, and the bob moves it between 280 and 320. The limits 240 and
    // 330 leave room for the lean and the legs.
    EXPECT_GT(flyer_lo, GROUND + 200.0f) << "260 up, give or take the bob of 20 and the tucked feet";
    EXPECT_LT(flyer_lo, GROUND + 290.0f);
    EXPECT_GT(flyer_hi, flyer_lo + 100.0f);
    const auto& flying = app.world().get<assets::Animated>(flyer);
    EXPECT_EQ(flying.flight, 1u);
    EXPECT_EQ(flying.overrides.size(), 4u);
    EXPECT_EQ(app.world().get<assets::Animated>(walker).flight, 0u);

    const auto& shadow = app.world().get<assets::Shadow>(flyer);
    // The height is optional, so it is asserted before the next line reads it.
    ASSERT_TRUE(shadow.ground);
    EXPECT_FLOAT_EQ(*shadow.ground, GROUND) << "the shadow lies on the ground, not under the body";
    EXPECT_FLOAT_EQ(shadow.size, 0.45f);
}

}  // namespace
