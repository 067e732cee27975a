// The room compute_layout works in, for a caller that lays out every frame.
#pragma once

#include <memory>

#include "engine/ui/layout.hpp"

namespace engine::ui {

// Kept between runs, so that a steady layout allocates nothing.
struct LayoutScratch {
    struct Room;
    std::unique_ptr<Room> room;
    LayoutScratch();
    ~LayoutScratch();
    LayoutScratch(LayoutScratch&&) noexcept;
    LayoutScratch& operator=(LayoutScratch&&) noexcept;
};

void compute_layout(std::span<const LayoutNode> nodes, std::span<const LayoutRoot> roots, std::span<LayoutBox> out,
                    LayoutScratch& scratch);

}  // namespace engine::ui
