// A model that is only bones in a row, for tests of what hangs on bones (cloth, bone lights):
// bone i stands at (i, 0, height), each turned by `turn`, in a single one-key action.
#pragma once

#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "vorn/bmd.hpp"

namespace test_formats {

inline std::shared_ptr<const vorn::Bmd> bone_row(int bones, float height, glm::quat turn = glm::quat(1, 0, 0, 0)) {
    auto m = std::make_shared<vorn::Bmd>();
    m->actions = {vorn::Action{1, false}};
    for (int i = 0; i < bones; ++i) {
        vorn::Bone b;
        b.keys = {{vorn::BoneKey{glm::vec3(float(i), 0, height), turn}}};
        m->bones.push_back(b);
    }
    return m;
}

}  // namespace test_formats
