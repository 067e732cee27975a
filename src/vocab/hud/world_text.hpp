// hud::WorldText: a UI text node that belongs to a place in the world (name tags, speech
// balloons, drop labels). hud::place_world_text moves, sizes, fades and removes such nodes
// every frame; hud::Overhead tells other overlays the topmost line over each entity.
#pragma once

#include <algorithm>
#include <optional>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"

namespace hud {

struct WorldText {
    // The entity's world position raised by `height` world units; gone with the entity.
    struct Entity {
        engine::ecs::Entity entity;
        float height = 0;
    };
    // A fixed world point.
    struct World {
        glm::vec3 at{0};
    };
    // A fixed window point in logical pixels (not projected).
    struct Screen {
        glm::vec2 at{0};
    };

    std::optional<float> life;  // seconds to live; none: until its owner removes it
    std::variant<Entity, World, Screen> anchor = Screen{};
    glm::vec2 offset{0, 0};  // of the text's centre, virtual pixels
    float size = 10;         // font size, virtual pixels
    float rise = 0;          // world units per second an anchored position moves up
    float age = 0;           // seconds since it appeared

    // A text over an entity, staying until its owner removes it.
    static WorldText over(engine::ecs::Entity e, float height, glm::vec2 offset, float size) {
        WorldText t;
        t.anchor = Entity{e, height};
        t.offset = offset;
        t.size = size;
        return t;
    }
};

// Resource: the smallest top edge (logical pixels) of the world texts over each entity this
// frame; refilled every frame in a list that keeps its room (a hash map made a node whenever a
// text came over an entity again).
struct Overhead {
    struct Top {
        engine::ecs::Entity entity;
        float top = 0;
    };
    std::vector<Top> tops;  // one an entity, sorted by entity (after `settle`)

    std::optional<float> top(engine::ecs::Entity e) const {
        const auto it = std::ranges::lower_bound(tops, e, {}, &Top::entity);
        if (it == tops.end() || it->entity != e) return std::nullopt;
        return it->top;
    }
    // Sorts what was added and keeps the smallest top of each entity.
    void settle() {
        std::ranges::sort(tops, [](const Top& a, const Top& b) {
            return a.entity < b.entity || (a.entity == b.entity && a.top < b.top);
        });
        const auto dup = std::ranges::unique(tops, {}, &Top::entity);
        tops.erase(dup.begin(), dup.end());
    }
};

}  // namespace hud
