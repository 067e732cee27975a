// Posing: a two-bone model written with the test writers, posed at key frames, halfway and
// wrapped; locked actions; blends, turns and bends; when one-shot actions finish; parts.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assets/animated.hpp"
#include "support/formats/formats.hpp"

namespace tf = test_formats;

namespace {

constexpr float QUARTER = std::numbers::pi_v<float> / 2;

// Action 0: three keys; the root moves (0,0,0) -> (10,20,30) -> (20,0,0) turning 90 degrees
// about Z and back; bone 1 (child, 10 units up the root's Y) turns 90 degrees about X and back.
// Action 1: locked, three keys, the root rising to z 70 while its keys also move x and y.
// Action 2: locked, one key.
tf::Model two_bones() {
    tf::Model m = tf::tiny_model(1);
    m.actions = {{3, false}, {3, true}, {1, true}};
    tf::Bone root, child;
    child.parent = 0;
    root.keys = {{{{0, 0, 0}, {0, 0, 0}}, {{10, 20, 30}, {0, 0, QUARTER}}, {{20, 0, 0}, {0, 0, 0}}},
                 {{{1, 2, 0}, {0, 0, 0}}, {{50, 60, 70}, {0, 0, 0}}, {{1, 2, 0}, {0, 0, 0}}},
                 {{{5, 5, 5}, {0, 0, 0}}}};
    child.keys = {{{{0, 10, 0}, {0, 0, 0}}, {{0, 10, 0}, {QUARTER, 0, 0}}, {{0, 10, 0}, {0, 0, 0}}},
                  {{{0, 10, 0}, {0, 0, 0}}, {{8, 10, 0}, {0, 0, 0}}, {{0, 10, 0}, {0, 0, 0}}},
                  {{{0, 10, 0}, {0, 0, 0}}}};
    m.bones = {root, child};
    return m;
}

std::shared_ptr<const vorn::Bmd> load(const tf::Model& m) {
    auto parsed = vorn::Bmd::parse(tf::bmd10(m));
    EXPECT_TRUE(parsed);
    return std::make_shared<const vorn::Bmd>(std::move(*parsed));
}

glm::mat4 rigid(glm::quat q, glm::vec3 p) {
    glm::mat4 m = glm::mat4_cast(q);
    m[3] = glm::vec4(p, 1);
    return m;
}
glm::quat rz(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(0, 0, 1)); }
glm::quat rx(float deg) { return glm::angleAxis(glm::radians(deg), glm::vec3(1, 0, 0)); }

void expect_near(const glm::mat4& got, const glm::mat4& want, const char* what) {
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r) EXPECT_NEAR(got[c][r], want[c][r], 1e-4f) << what << " [" << c << "][" << r << "]";
}

class Pose : public ::testing::Test {
protected:
    std::shared_ptr<const vorn::Bmd> model = load(two_bones());
    std::vector<glm::mat4> at(std::size_t action, float frame, std::vector<vorn::Bend> bends = {},
                              std::optional<vorn::Turn> turn = std::nullopt) const {
        return model->pose_bent(std::nullopt, action, turn, bends, frame);
    }
};

TEST_F(Pose, KeyFramesAndHalfwayBetweenThem) {
    struct Row {
        float frame;
        glm::mat4 root;
        glm::mat4 child_local;
    };
    const Row rows[] = {
        {0.0f, rigid(rz(0), {0, 0, 0}), rigid(rx(0), {0, 10, 0})},
        {1.0f, rigid(rz(90), {10, 20, 30}), rigid(rx(90), {0, 10, 0})},
        {0.5f, rigid(rz(45), {5, 10, 15}), rigid(rx(45), {0, 10, 0})},
        {1.5f, rigid(rz(45), {15, 10, 15}), rigid(rx(45), {0, 10, 0})},
    };
    for (const Row& r : rows) {
        const auto p = at(0, r.frame);
        ASSERT_EQ(p.size(), 2u);
        expect_near(p[0], r.root, "root");
        expect_near(p[1], r.root * r.child_local, "child");
    }
    // The child hangs 10 units along the root's turned Y axis.
    EXPECT_NEAR(at(0, 1.0f)[1][3].x, 0.0f, 1e-4f);
    EXPECT_NEAR(at(0, 1.0f)[1][3].y, 20.0f, 1e-4f);
}

TEST_F(Pose, FramesWrapIntoTheLoop) {
    const struct {
        float frame, same_as;
    } rows[] = {{3.0f, 0.0f}, {6.0f, 0.0f}, {-0.5f, 2.5f}, {4.25f, 1.25f}, {NAN, 0.0f}, {INFINITY, 0.0f}};
    for (const auto& r : rows) expect_near(at(0, r.frame)[1], at(0, r.same_as)[1], "wrapped");
    // Between the last key and the first: halfway from (20,0,0) back to the origin.
    EXPECT_NEAR(at(0, 2.5f)[0][3].x, 10.0f, 1e-4f);
}

TEST_F(Pose, LockedActionKeepsTheRootOnTheGroundAndLoopsOneKeyShort) {
    const auto p = at(1, 0.5f);
    EXPECT_EQ(glm::vec3(p[0][3]), glm::vec3(1, 2, 35)) << "x and y of key 0, z halfway";
    EXPECT_NEAR(p[1][3].x, 1 + 4.0f, 1e-5f) << "other bones move as keyed";
    // Loop length 2: frame 2 is frame 0.
    expect_near(at(1, 2.0f)[0], at(1, 0.0f)[0], "locked wrap");
    // One key with the lock set still has a loop of one key.
    EXPECT_EQ(glm::vec3(at(2, 7.3f)[0][3]), glm::vec3(5, 5, 5));
    // An action out of range plays action 0.
    expect_near(at(9, 1.0f)[1], at(0, 1.0f)[1], "action 0");
}

TEST_F(Pose, LocalAnswersNothingForDummiesMissingBonesAndEmptyKeys) {
    tf::Model m = two_bones();
    tf::Bone dummy;
    dummy.dummy = true;
    m.bones.push_back(dummy);
    const auto bmd = load(m);
    EXPECT_FALSE(bmd->local(2, 0, 0.0f));
    EXPECT_FALSE(bmd->local(3, 0, 0.0f));
    ASSERT_TRUE(bmd->local(1, 0, 0.5f));
    const auto pose = bmd->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f);
    expect_near(pose[2], glm::mat4(1.0f), "a dummy stands at the origin");
}

TEST_F(Pose, BendTurnsABoneAboutItsOwnPositionAndCarriesDownTheChain) {
    const std::vector<vorn::Bend> bends{{0, rz(90)}, {0, rz(-90)}};  // only the first entry counts
    const auto p = at(0, 1.0f, bends);
    EXPECT_NEAR(p[0][3].x, 10.0f, 1e-4f);
    EXPECT_NEAR(p[0][3].y, 20.0f, 1e-4f);
    expect_near(p[0], rigid(rz(180), {10, 20, 30}), "bent root");
    // The child now hangs 10 units along -Y from the root.
    EXPECT_NEAR(p[1][3].x, 10.0f, 1e-4f);
    EXPECT_NEAR(p[1][3].y, 10.0f, 1e-4f);
}

TEST_F(Pose, OverrideReplacesABonesRotationAndItsChildrenFollow) {
    const std::vector<vorn::Override> overrides{{0, rz(-90)}, {0, rz(45)}};  // only the first entry counts
    const auto p = model->pose_bent(std::nullopt, 0, std::nullopt, {}, 1.0f, overrides);
    expect_near(p[0], rigid(rz(-90), {10, 20, 30}), "the keyed 90 replaced, the keyed place kept");
    expect_near(p[1], rigid(rz(-90), {10, 20, 30}) * rigid(rx(90), {0, 10, 0}), "the child keeps its own key");
    // A figure poses with its overrides and body transform.
    assets::Animated a;
    a.model = model;
    a.frame = 1.0f;
    a.overrides = {{1, rx(0)}};
    a.base = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 100));
    const auto posed = a.pose();
    expect_near(posed[1], a.base * rigid(rz(90), {10, 20, 30}) * rigid(rx(0), {0, 10, 0}), "figure");
}

TEST_F(Pose, TurnRotatesOneBoneAboutTheModelAxes) {
    const auto p = at(0, 0.0f, {}, vorn::Turn{1, 30.0f, 90.0f});
    expect_near(p[1], rigid(rz(-90) * rx(-30), {0, 10, 0}), "turned child");
    expect_near(p[0], at(0, 0.0f)[0], "other bones unturned");
}

// Without blend, turn, bend or override posing takes a shorter path; a turn of a bone the model
// lacks changes nothing but sends it down the general one, and both agree to the bit.
TEST_F(Pose, PlainPathMatchesTheGeneralOne) {
    tf::Model m = two_bones();
    m.bones.push_back(m.bones[1]);  // a third bone: a child of the second, turning about every axis
    m.bones[2].parent = 1;
    m.bones[2].keys[0] = {{{3, 4, 5}, {0.3f, 0.2f, 0.1f}}, {{6, 7, 8}, {0.1f, 0.5f, 0.9f}}, {{0, 0, 0}, {0, 0, 0}}};
    const auto bmd = load(m);
    const vorn::Turn nowhere{99, 0.0f, 0.0f};
    std::vector<glm::mat4> plain, general;
    for (std::size_t action : {0, 1, 2, 7})
        for (float frame : {0.0f, 0.37f, 1.5f, 2.99f, -0.25f, 41.0f}) {
            bmd->pose_into(plain, std::nullopt, action, std::nullopt, {}, frame);
            bmd->pose_into(general, std::nullopt, action, nowhere, {}, frame);
            ASSERT_EQ(plain.size(), 3u);
            for (std::size_t b = 0; b < plain.size(); ++b)
                for (int c = 0; c < 4; ++c)
                    EXPECT_EQ(plain[b][c], general[b][c]) << "action " << action << " frame " << frame << " bone " << b;
        }
}

TEST_F(Pose, ParentListedLaterIsNoParent) {
    tf::Model m = two_bones();
    m.bones[0].parent = 1;
    const auto bmd = load(m);
    const auto p = bmd->pose_bent(std::nullopt, 0, std::nullopt, {}, 1.0f);
    expect_near(p[0], rigid(rz(90), {10, 20, 30}), "posed as a root");
}

TEST(Slerp, MatchesTheLibraryAndTakesTheShortArc) {
    const glm::quat a = rz(10), b = rx(170) * rz(50);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        const glm::quat s = vorn::slerp(a, b, t), g = glm::slerp(a, b, t);
        EXPECT_NEAR(std::fabs(glm::dot(s, g)), 1.0f, 2e-6f) << t;
    }
    // q and -q are one rotation: no detour through the long way.
    const glm::quat half = vorn::slerp(rz(0), -rz(60), 0.5f);
    EXPECT_NEAR(std::fabs(glm::dot(half, rz(30))), 1.0f, 1e-6f);
    // Equal rotations blend linearly without dividing by zero.
    EXPECT_EQ(vorn::slerp(rz(20), rz(20), 0.5f), glm::normalize(rz(20)));
    for (float x : {0.0f, 0.3f, 0.99f, -0.5f}) EXPECT_NEAR(vorn::acos_approx(x), std::acos(x), 1e-6f) << x;
}

// [SECTION] The figure

class Figure : public Pose {
protected:
    assets::Animated animated() const {
        assets::Animated a;
        a.model = model;
        return a;
    }
};

TEST_F(Figure, NewActionBlendsFromTheOldPoseOverItsFirstFrame) {
    auto a = animated();
    a.action = 1;
    a.previous = assets::ActionFrame{0, 1.0f};
    a.frame = 0.0f;
    expect_near(a.pose()[1], at(0, 1.0f)[1], "frame 0: the old pose");
    a.frame = 0.5f;
    const glm::mat4 root = a.pose()[0];
    EXPECT_NEAR(root[3].x, (10 + 1.0f) / 2, 1e-4f);
    EXPECT_NEAR(root[3].z, (30 + 35.0f) / 2, 1e-4f);
    a.frame = 1.0f;
    expect_near(a.pose()[0], at(1, 1.0f)[0], "frame 1: no blending");
}

TEST_F(Figure, BoneWithoutCurrentKeysStandsStillDuringTheBlend) {
    vorn::Bmd bmd = *model;
    bmd.bones[1]->keys[1].clear();
    auto a = animated();
    a.model = std::make_shared<const vorn::Bmd>(bmd);
    a.previous = assets::ActionFrame{0, 1.0f};
    a.action = 1;
    a.frame = 0.5f;
    const auto p = a.pose();
    expect_near(p[1], p[0], "identity under its parent, not the old pose");
    a.frame = -2.0f;  // a negative frame blends with weight 0
    expect_near(a.pose()[0], at(0, 1.0f)[0], "weight 0");
}

TEST_F(Figure, BaseIsAppliedOnTheLeftUnlessItIsTheIdentity) {
    auto a = animated();
    a.base = rigid(rz(0), {100, 0, 0});
    EXPECT_NEAR(a.pose()[1][3].x, 100.0f, 1e-4f);
    EXPECT_EQ(animated().pose(), at(0, 0.0f));
}

TEST_F(Figure, FinishedOnlyForOneShotActionsAtTheirLastFrame) {
    const struct {
        std::size_t action;
        bool looping;
        float frame;
        bool finished;
    } rows[] = {
        {0, true, 99.0f, false},  // looping never finishes
        {0, false, 1.9f, false},  {0, false, 2.0f, true},   // 3 keys: last frame 2
        {1, false, 0.9f, false},  {1, false, 1.0f, true},   // locked 3 keys: last frame 1
        {2, false, 0.0f, true},                             // locked single key: last frame 0
        {7, false, 0.0f, true},   {7, false, -0.1f, false}, // out of range: frame >= 0
    };
    for (const auto& r : rows) {
        auto a = animated();
        a.action = r.action;
        a.looping = r.looping;
        a.frame = r.frame;
        EXPECT_EQ(a.finished(), r.finished) << r.action << " " << r.frame;
    }
}

TEST_F(Figure, PartsBorrowFollowOrHangOnTheOwnersBones) {
    auto owner = animated();
    owner.frame = 1.0f;
    const auto bones = owner.pose();

    assets::Part borrowed;
    borrowed.model = model;
    EXPECT_EQ(borrowed.posed(bones, 0, 0.0f), bones);

    assets::Part rider = borrowed;
    rider.own_skeleton = true;
    EXPECT_EQ(rider.own_pose(owner, 5.0f), (assets::ActionFrame{0, 1.0f}));
    expect_near(rider.posed(bones, 0, 0.5f)[0], at(0, 0.5f)[0], "own pose");

    assets::Part hung = rider;
    hung.bone = 1;
    hung.offset = rigid(rz(0), {0, 0, 3});
    expect_near(hung.posed(bones, 0, 0.0f)[0], bones[1] * hung.offset, "on bone 1");
    hung.bone = 60;
    expect_near(hung.posed(bones, 0, 0.0f)[0], hung.offset, "a bone out of range hangs on the identity");
}

TEST_F(Figure, OwnPoseSpeedsOfWingsAndWeapons) {
    auto owner = animated();
    owner.part_clock = 10.0f;
    auto part = [&](std::optional<assets::ItemKind> kind, bool wing, std::optional<std::size_t> bone, bool own) {
        assets::Part p;
        p.model = model;  // loop length 3
        p.shine.kind = kind;
        p.shine.wing = wing;
        p.bone = bone;
        p.own_skeleton = own;
        return p;
    };
    const float t = 0.1f;
    const struct {
        assets::Part p;
        std::size_t owner_action;
        float frame;
    } rows[] = {
        {part(std::nullopt, false, 5, true), 0, std::fmod(t * 6.25f, 3.0f)},
        {part(assets::ItemKind{12, 39}, false, 5, true), 0, std::fmod(t * 3.7500002f, 3.0f)},
        {part(assets::ItemKind{12, 36}, false, 5, true), 34, std::fmod(t * 12.5f, 3.0f)},
        {part(assets::ItemKind{12, 5}, false, 5, true), 75, std::fmod(t * 25.0f, 3.0f)},
        {part(assets::ItemKind{13, 1}, false, 5, true), 0, std::fmod(t * 12.5f, 3.0f)},
        // A wing uses the owner's part clock, not the caller's time.
        {part(assets::ItemKind{12, 5}, true, 5, true), 0, std::fmod(10.0f * 25.0f, 3.0f)},
        {part(assets::ItemKind{5, 5}, true, 5, true), 0, std::fmod(10.0f * 6.25f, 3.0f)},
        {part(std::nullopt, false, 42, false), 0, 0.0f},
    };
    for (const auto& r : rows) {
        owner.action = r.owner_action;
        EXPECT_FLOAT_EQ(r.p.own_pose(owner, t).frame, r.frame) << r.owner_action;
    }
    // Blades on bone 42 or 33 follow the owner's frame during actions 50 to 53.
    auto blade = part(std::nullopt, false, 33, false);
    owner.action = 51;
    owner.frame = 4.5f;
    EXPECT_FLOAT_EQ(blade.own_pose(owner, t).frame, 1.5f);
    owner.frame = 5.0f;
    owner.part_frame = 0.25f;
    EXPECT_FLOAT_EQ(blade.own_pose(owner, t).frame, 0.25f);
}

TEST(Skin, PosesCornersAndToleratesBadIndices) {
    vorn::BmdMesh mesh;
    mesh.vertices = {{1, {1, 0, 0}}, {7, {0, 2, 0}}};
    mesh.normals = {{1, {0, 0, 3}}};
    mesh.uvs = {{0.5f, 0.25f}};
    mesh.corners = {{0, 0, 0}, {1, 5, 9}, {-1, 0, 0}};
    const std::vector<glm::mat4> bones{glm::mat4(1.0f), rigid(rz(90), {0, 0, 10})};
    const auto s = vorn::skin(mesh, bones);
    ASSERT_EQ(s.positions.size(), 3u);
    EXPECT_NEAR(s.positions[0].y, 1.0f, 1e-6f);
    EXPECT_NEAR(s.positions[0].z, 10.0f, 1e-6f);
    EXPECT_EQ(s.positions[1], glm::vec3(0, 2, 0)) << "bone out of range: identity";
    EXPECT_EQ(s.positions[2], glm::vec3(0, 0, 0)) << "vertex out of range: bone 0 at the origin";
    EXPECT_EQ(s.normals[0], glm::vec3(0, 0, 1));
    EXPECT_EQ(s.normals[1], glm::vec3(0, 0, 0));
    EXPECT_EQ(s.uvs[1], glm::vec2(0, 0));
}

}  // namespace
