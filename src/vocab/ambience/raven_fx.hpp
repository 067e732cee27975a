// ambience::RavenFx: the Dark Raven's strike effects that the raven pet writes and the effect
// drawing reads: the launch and trail of a dive, the sparkle of a cast and the spirits it
// releases. Angles in degrees, points in the map's frame. Header-only.
#pragma once

#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"

namespace ambience {

struct RavenFx {
    // The launch of a dive at the raven (frames 0 to 2; `big` on frame 0).
    struct Rush {
        bool big = false;
        glm::vec3 at{0.0f};
        glm::vec3 angles{0.0f};  // (tilt, 0, yaw)
    };
    // The streak behind a dive still high above the owner.
    struct Trail {
        glm::vec3 at{0.0f};
        glm::vec3 angles{0.0f};
    };
    // The sparkle of a burst being cast, one point per chosen bone.
    struct Flares {
        glm::vec3 angles{0.0f};
        std::vector<glm::vec3> points;
    };
    // The burst released at the target, one point per chosen corner of the raven's mesh.
    struct Spirits {
        float yaw = 0;
        engine::ecs::Entity target;
        std::vector<glm::vec3> points;
    };
    std::variant<Rush, Trail, Flares, Spirits> kind;
};

}  // namespace ambience
