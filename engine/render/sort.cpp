// The draw order of one view: phases first, then depth (front to back for opaque and
// alpha-tested items, back to front plus depth bias for blended ones).
#include "engine/render/sort.hpp"

#include <algorithm>
#include <numeric>

namespace engine::render {

Phase phase_of(AlphaMode mode) {
    switch (mode) {
        case AlphaMode::Opaque: return Phase::Opaque;
        case AlphaMode::Mask:
        case AlphaMode::AlphaToCoverage: return Phase::AlphaMask;
        default: return Phase::Transparent;
    }
}

std::vector<uint32_t> draw_order(std::span<const SortItem> items) {
    std::vector<uint32_t> order(items.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        const SortItem& x = items[a];
        const SortItem& y = items[b];
        if (x.phase != y.phase) return x.phase < y.phase;
        // view_z is negative in front: larger is nearer.
        if (x.phase != Phase::Transparent) return x.view_z > y.view_z;
        return x.view_z + x.depth_bias < y.view_z + y.depth_bias;
    });
    return order;
}

}  // namespace engine::render
