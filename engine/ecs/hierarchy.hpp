// Parent and child links. Insert ChildOf on the child; the world keeps the parent's Children
// in step (in the order the links were made) and despawning an entity takes its descendants.
#pragma once

#include "engine/ecs/entity.hpp"

#include <cstddef>
#include <vector>

namespace engine::ecs {

class World;

// On the child: its parent. Insert, replace or remove it to re-parent; the world rejects a
// parent that is not alive, the entity itself or one of its descendants.
struct ChildOf {
    Entity parent;
    bool operator==(const ChildOf&) const = default;
};

// On the parent: its children, oldest link first. Kept by the world; read-only for systems.
class Children {
public:
    std::size_t size() const { return list_.size(); }
    bool empty() const { return list_.empty(); }
    Entity operator[](std::size_t i) const { return list_[i]; }
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }
    const std::vector<Entity>& list() const { return list_; }

private:
    friend class World;
    std::vector<Entity> list_;
};

}  // namespace engine::ecs
