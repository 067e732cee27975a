// Anchors resolved for the draw (entity, bone, gone, without a model, beyond the skeleton,
// posed once per entity) and effects::bone posed afresh through the entity's transform.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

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

TEST_F(Anchoring, BoneAtTheCurrentFrameWithoutTheBase) {
    assets::Animated a;
    a.model = two_bones();
    a.base = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1000));  // not applied by bone()
    EXPECT_NEAR(glm::distance(bone(a, placed, 1, {0, 0, 1}), glm::vec3(100, 200, 322)), 0.0f, 1e-3f);
    EXPECT_EQ(bone(a, placed, 2, {0, 0, 1}), glm::vec3(100, 200, 300));
}

}  // namespace
