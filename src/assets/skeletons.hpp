// assets::Skeletons, the resource that holds every figure's skeleton as animate posed it this
// frame, so that what follows a bone (effects anchored to it) reads the pose the figure is
// drawn with instead of posing the figure a second time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/mat4x4.hpp>

#include "engine/ecs/entity.hpp"

namespace assets {

// Resource. Model-space bone matrices with the base and the head's turn applied; for a far
// figure posed at a lower rate, the pose it keeps on the frames between.
struct Skeletons {
    // animate opens each frame with this, which makes every earlier entry stale.
    void begin_frame() { ++frame_; }
    // The skeleton `e` is drawn with this frame (replacing the entry its slot held).
    void put(engine::ecs::Entity e, std::span<const glm::mat4> bones);
    // The skeleton `e` was posed with this frame; none when animate did not pose it this frame
    // (hidden, without a model, spawned after animate ran, or no animate at all).
    std::optional<std::span<const glm::mat4>> try_get(engine::ecs::Entity e) const;

private:
    struct Slot {
        engine::ecs::Entity entity;
        std::uint64_t frame = 0;        // the frame the bones are of
        std::vector<glm::mat4> bones;  // room kept, so a steady frame allocates nothing
    };
    std::uint64_t frame_ = 1;  // never a fresh slot's 0
    std::vector<Slot> slots_;  // by entity index
};

inline void Skeletons::put(engine::ecs::Entity e, std::span<const glm::mat4> bones) {
    if (e.index >= slots_.size()) slots_.resize(std::size_t(e.index) + 1);
    Slot& s = slots_[e.index];
    s.entity = e;
    s.frame = frame_;
    s.bones.assign(bones.begin(), bones.end());
}

inline std::optional<std::span<const glm::mat4>> Skeletons::try_get(engine::ecs::Entity e) const {
    if (e.index >= slots_.size()) return std::nullopt;
    const Slot& s = slots_[e.index];
    if (s.entity != e || s.frame != frame_) return std::nullopt;
    return std::span<const glm::mat4>(s.bones);
}

}  // namespace assets
