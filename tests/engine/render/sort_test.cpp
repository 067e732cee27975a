// Draw order of one view as a pure function: phases, depth direction per phase, depth
// bias for blended items only, and stable ties.
#include <gtest/gtest.h>

#include "engine/render/sort.hpp"

namespace engine::render {
namespace {

// Sorts small item lists with draw_order and compares the returned indices, then maps alpha modes
// to phases with phase_of. The phase ranks first, then the depth in a direction set by the phase,
// and equal items stay in list order. No app, window or GPU is needed, since both functions depend
// on their arguments alone.
TEST(DrawOrder, PhasesThenDepth) {
    struct Case {
        const char* name;
        std::vector<SortItem> items;
        // Indices into items in drawing order. Depths are negative ahead of the camera, so opaque
        // -10, -1, -5 give 1, 2, 0, nearest first.
        std::vector<uint32_t> want;
    };
    const std::vector<Case> cases = {
        {"opaque front to back", {{Phase::Opaque, -10, 0}, {Phase::Opaque, -1, 0}, {Phase::Opaque, -5, 0}}, {1, 2, 0}},
        {"transparent back to front", {{Phase::Transparent, -1, 0}, {Phase::Transparent, -10, 0}}, {1, 0}},
        {"bias sorts a near blended item first", {{Phase::Transparent, -10, 0}, {Phase::Transparent, -1, -300000}}, {1, 0}},
        {"bias does not move opaque items", {{Phase::Opaque, -10, -300000}, {Phase::Opaque, -1, 0}}, {1, 0}},
        {"mask between opaque and blended",
         {{Phase::Transparent, -1, 0}, {Phase::AlphaMask, -1, 0}, {Phase::Opaque, -9, 0}}, {2, 1, 0}},
        {"ties keep list order", {{Phase::Transparent, -3, 0}, {Phase::Transparent, -3, 0}}, {0, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(draw_order(c.items), c.want) << c.name;
}

TEST(DrawOrder, PhaseOfEveryAlphaMode) {
    EXPECT_EQ(phase_of(AlphaMode::Opaque), Phase::Opaque);
    EXPECT_EQ(phase_of(AlphaMode::Mask), Phase::AlphaMask);
    // Alpha to coverage sorts with masked items, before the blended phase.
    EXPECT_EQ(phase_of(AlphaMode::AlphaToCoverage), Phase::AlphaMask);
    for (AlphaMode m : {AlphaMode::Blend, AlphaMode::Premultiplied, AlphaMode::Add, AlphaMode::Multiply})
        EXPECT_EQ(phase_of(m), Phase::Transparent);
}

}  // namespace
}  // namespace engine::render
