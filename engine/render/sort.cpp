// The draw order of one view: phases first, then depth (front to back for opaque and
// alpha-tested items, back to front plus depth bias for blended ones).
#include "engine/render/sort.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "engine/base/room.hpp"

namespace engine::render {

Phase phase_of(AlphaMode mode) {
    switch (mode) {
        case AlphaMode::Opaque: return Phase::Opaque;
        case AlphaMode::Mask:
        case AlphaMode::AlphaToCoverage: return Phase::AlphaMask;
        default: return Phase::Transparent;
    }
}

void draw_order(std::span<const SortItem> items, std::vector<uint32_t>& out) {
    room::resize(out, items.size());
    std::iota(out.begin(), out.end(), 0u);
    // The index breaks ties, so an unstable sort keeps list order without a stable sort's
    // buffer. NaN (bad transforms) counts as 0, so the order stays strict.
    auto num = [](float f) { return std::isnan(f) ? 0.0f : f; };
    std::sort(out.begin(), out.end(), [&](uint32_t a, uint32_t b) {
        const SortItem& x = items[a];
        const SortItem& y = items[b];
        if (x.phase != y.phase) return x.phase < y.phase;
        // view_z is negative in front: larger is nearer.
        if (x.phase != Phase::Transparent) {
            if (float zx = num(x.view_z), zy = num(y.view_z); zx != zy) return zx > zy;
        } else if (float dx = num(x.view_z + x.depth_bias), dy = num(y.view_z + y.depth_bias); dx != dy) {
            return dx < dy;
        }
        return a < b;
    });
}

std::vector<uint32_t> draw_order(std::span<const SortItem> items) {
    std::vector<uint32_t> order;
    draw_order(items, order);
    return order;
}

}  // namespace engine::render
