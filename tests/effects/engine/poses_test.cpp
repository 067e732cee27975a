// Anchors resolved for the draw (entity, bone, gone, without a model, beyond the skeleton,
// posed once per entity, on the skeleton animate drew the figure with this frame) and
// effects::bone posed afresh through the entity's transform.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/skeletons.hpp"
#include "effects/engine/poses.hpp"
#include "engine/ecs/ecs.hpp"

namespace {

using namespace effects;
using engine::ecs::Entity;
using engine::render::Transform;

// A model of two bones: the root, and a child 10 up it, in one action of one key.
std::shared_ptr<vorn::Bmd> two_bones() {
    auto m = std::make_shared<vorn::Bmd>();
    m->actions.assign(1, vorn::Action{1, false});
    for (int i = 0; i < 2; ++i) {
        vorn::Bone b;
        b.parent = i == 0 ? -1 : 0;
        b.keys = {{vorn::BoneKey{{0, 0, i == 0 ? 0.0f : 10.0f}}}};
        m->bones.push_back(b);
    }
    return m;
}

struct Anchoring : ::testing::Test {
    engine::ecs::World w;
    Transform placed{{100, 200, 300}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)), glm::vec3(2)};

    Entity animated() {
        assets::Animated a;
        a.model = two_bones();
        return w.spawn(placed, std::move(a));
    }
    Anchors query() { return Anchors(w, 0, w.change_tick()); }
};

TEST_F(Anchoring, EntityBoneGoneAndWithoutAModel) {
    const Entity bare = w.spawn(placed);
    const Entity figure = animated();
    const Entity gone = w.spawn(placed);
    w.despawn(gone);
    Poses poses;
    const Anchors q = query();
    EXPECT_EQ(poses.at(Anchor::entity(bare), q), glm::vec3(100, 200, 300));
    EXPECT_EQ(poses.at(Anchor::bone(bare, 0, {}), q), std::nullopt) << "a bone of an entity without a model";
    EXPECT_EQ(poses.at(Anchor::entity(gone), q), std::nullopt);
    EXPECT_EQ(poses.at(Anchor::entity(figure), q), glm::vec3(100, 200, 300)) << "the local point is not used";
    // Bone 1 stands 10 up; the point 1 along x of it: scaled by 2, turned a quarter about z.
    const auto p = poses.at(Anchor::bone(figure, 1, {1, 0, 0}), q);
    ASSERT_TRUE(p);
    EXPECT_NEAR(glm::distance(*p, glm::vec3(100, 202, 320)), 0.0f, 1e-3f);
    EXPECT_EQ(poses.at(Anchor::bone(figure, 7, {1, 0, 0}), q), glm::vec3(100, 200, 300)) << "beyond the skeleton";
}

TEST_F(Anchoring, TwoAnchorsOnOneEntityPoseItOnce) {
    const Entity figure = animated();
    Poses poses;
    const Anchors q = query();
    (void)poses.at(Anchor::bone(figure, 0, {}), q);
    w.get_mut<assets::Animated>(figure)->model = nullptr;  // a second pose would now be empty
    const auto second = poses.at(Anchor::bone(figure, 1, {0, 0, 0}), q);
    ASSERT_TRUE(second);
    EXPECT_NEAR(second->z, 320.0f, 1e-3f) << "the cached pose";
    EXPECT_EQ(poses.bones.size(), 1u);
}

// A bone sits on the skeleton animate drew the figure with this frame, and only on this
// frame's: a stale entry, or one of an earlier entity in the same slot, leaves the pose now.
TEST_F(Anchoring, ABoneSitsOnTheSkeletonDrawnThisFrame) {
    const Entity figure = animated();
    const glm::mat4 lifted = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 50));  // bone 1 at 50, not 10
    const glm::vec3 drawn(100, 200, 400), now(100, 200, 320);
    struct Case {
        const char* what;
        Entity put;
        bool next_frame;
        glm::vec3 expected;
    };
    const Entity earlier{figure.index, figure.generation - 1};
    const Case cases[] = {
        {"posed this frame", figure, false, drawn},
        {"posed last frame", figure, true, now},
        {"an earlier entity's skeleton", earlier, false, now},
    };
    for (const Case& c : cases) {
        assets::Skeletons skeletons;
        const glm::mat4 bones[] = {glm::mat4(1.0f), lifted};
        skeletons.put(c.put, bones);
        if (c.next_frame) skeletons.begin_frame();
        Poses poses;
        const auto p = poses.at(Anchor::bone(figure, 1, {}), query(), &skeletons);
        ASSERT_TRUE(p) << c.what;
        EXPECT_NEAR(glm::distance(*p, c.expected), 0.0f, 1e-3f) << c.what;
        EXPECT_EQ(poses.at(Anchor::bone(figure, 2, {}), query(), &skeletons), glm::vec3(100, 200, 300))
            << c.what << ": beyond the skeleton";
    }
}

TEST_F(Anchoring, BoneAtTheCurrentFrameWithoutTheBase) {
    assets::Animated a;
    a.model = two_bones();
    a.base = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1000));  // not applied by bone()
    EXPECT_NEAR(glm::distance(bone(a, placed, 1, {0, 0, 1}), glm::vec3(100, 200, 322)), 0.0f, 1e-3f);
    EXPECT_EQ(bone(a, placed, 2, {0, 0, 1}), glm::vec3(100, 200, 300));
}

}  // namespace
