// The light table by monster kind and the brightness pulse.
#include <algorithm>
#include <cmath>

#include "bone_lights/bone_lights.hpp"

namespace bone_lights {

namespace {

// clang-format off
constexpr LightRow LIGHTS[] = {
    {4, "eye01.OZJ", 22, 0.3f, 0.8f, 1.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {4, "eye01.OZJ", 23, 0.3f, 0.8f, 1.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {41, "eye01.OZJ", 22, 0.3f, 0.8f, 1.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {41, "eye01.OZJ", 23, 0.3f, 0.8f, 1.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {701, "eye01.OZJ", 22, 0.3f, 0.8f, 1.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {701, "eye01.OZJ", 23, 0.3f, 0.8f, 1.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {27, "flare01.OZJ", 7, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.4f, 0.2f}, 0.0f},
    {45, "Spark02.OZJ", 9, 0.3f, 0.7f, 4.0f, {0.0f, 0.0f, 5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {45, "Shiny03.OZJ", 9, 0.3f, 0.7f, 3.0f, {0.0f, 0.0f, 5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {51, "Spark02.OZJ", 9, 0.3f, 0.7f, 4.0f, {0.0f, 0.0f, 5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {51, "Shiny03.OZJ", 9, 0.3f, 0.7f, 3.0f, {0.0f, 0.0f, 5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "lightning2.OZJ", 30, 0.3f, 0.7f, 0.5f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "lightning2.OZJ", 39, 0.3f, 0.7f, 0.5f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "Spark02.OZJ", 30, 0.3f, 0.7f, 4.0f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "Spark02.OZJ", 39, 0.3f, 0.7f, 4.0f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "Shiny03.OZJ", 30, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {46, "Shiny03.OZJ", 39, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, -5.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "eye01.OZJ", 42, 0.3f, 0.8f, 1.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {48, "eye01.OZJ", 43, 0.3f, 0.8f, 1.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {48, "Spark02.OZJ", 26, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Spark02.OZJ", 31, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Spark02.OZJ", 36, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Spark02.OZJ", 41, 0.3f, 0.7f, 2.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Shiny03.OZJ", 26, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Shiny03.OZJ", 31, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Shiny03.OZJ", 36, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {48, "Shiny03.OZJ", 41, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {49, "lightning2.OZJ", 63, 0.3f, 0.7f, 1.0f, {0.0f, 0.0f, 20.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {49, "Shiny03.OZJ", 63, 0.3f, 0.7f, 4.0f, {0.0f, 0.0f, 20.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {71, "eye01.OZJ", 26, 0.3f, 0.8f, 2.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {71, "eye01.OZJ", 27, 0.3f, 0.8f, 2.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {74, "eye01.OZJ", 26, 0.3f, 0.8f, 2.0f, {5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {74, "eye01.OZJ", 27, 0.3f, 0.8f, 2.0f, {-5.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f},
    {235, "flare01.OZJ", 6, 0.3f, 0.7f, 2.5f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {237, "lightning2.OZJ", 20, 0.35f, 0.65f, 0.3f, {3.5f, -12.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, 20.0f},
    {237, "lightning2.OZJ", 20, 0.35f, 0.65f, 0.3f, {3.5f, -12.0f, 10.0f}, {1.0f, 1.0f, 1.0f}, -20.0f},
    {238, "flare01.OZJ", 32, 0.3f, 0.7f, 1.5f, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 0.0f},
    {706, "eye01.OZJ", 7, 0.15f, 0.7f, 1.6f, {3.3f, 18.1f, 47.7f}, {0.4f, 0.7f, 1.0f}, 0.0f},
    {706, "eye01.OZJ", 7, 0.15f, 0.7f, 1.6f, {-7.5f, 19.0f, 47.0f}, {0.4f, 0.7f, 1.0f}, 0.0f},
    {706, "flare01.OZJ", 7, 0.2f, 0.3f, 3.2f, {-3.6f, -8.1f, 39.9f}, {0.4f, 0.7f, 1.0f}, 0.0f},
    {706, "flare01.OZJ", 22, 0.15f, 0.3f, 2.0f, {3.3f, 6.1f, -1.2f}, {0.4f, 0.7f, 1.0f}, 0.0f},
    {706, "flare01.OZJ", 23, 0.15f, 0.3f, 2.0f, {-3.5f, 6.3f, 0.3f}, {0.4f, 0.7f, 1.0f}, 0.0f},
    {732, "flare01.OZJ", 7, 0.25f, 0.8f, 2.8846154f, {0.0f, 0.0f, 0.0f}, {0.45f, 0.75f, 1.0f}, 0.0f},
    {732, "Shiny03.OZJ", 10, 0.3f, 0.75f, 1.6153846f, {0.0f, 0.0f, 0.0f}, {0.45f, 0.75f, 1.0f}, 0.0f},
    {732, "flare01.OZJ", 15, 0.3f, 0.65f, 1.6153846f, {0.0f, 0.0f, 0.0f}, {0.45f, 0.75f, 1.0f}, 0.0f},
    {732, "flare01.OZJ", 19, 0.3f, 0.65f, 1.6153846f, {0.0f, 0.0f, 0.0f}, {0.45f, 0.75f, 1.0f}, 0.0f},
};
// clang-format on
static_assert(std::size(LIGHTS) == 46);

}  // namespace

// Gives the whole table in its written order. The span points at constant data that lives as long
// as the program, so callers may keep it and need not copy the rows. One kind can have several
// rows, each a light of its own, so the number of rows is not the number of kinds.
std::span<const LightRow> light_rows() { return LIGHTS; }

// Returns the rows of one kind as a slice of the table, without copying. Kind 237 gives two rows
// that differ only in their last number, 20 and -20; kind 5 has no row and gives an empty span.
// This works because rows of the same kind stand next to each other. A row added away from its
// group would be left out, so new rows belong beside the others of their kind.
std::span<const LightRow> lights_of(std::uint16_t kind) {
    // A plain scan from the front, because the kinds are not in ascending order: 701 stands before
    // 27, and 51 before 46. A binary search on the kind could miss rows that are there.
    const auto* first = std::find_if(std::begin(LIGHTS), std::end(LIGHTS), [kind](const LightRow& r) { return r.kind == kind; });
    // Starts at the first match and stops at the next different kind. For 45 the match is at index
    // 7 and the stop at index 9, where 51 begins, which makes two rows. When nothing matched,
    // `first` is already the end, so this search is empty too and both ends of the span are equal.
    const auto* last = std::find_if(first, std::end(LIGHTS), [kind](const LightRow& r) { return r.kind != kind; });
    return {first, last};
}

// Swings around `base` by up to `swing` either way, so a base of 0.7 with a swing of 0.3 runs from
// 0.4 to 1.0. The sine takes radians: at 0.002 per millisecond a full pulse lasts 2 pi / 0.002,
// about 3142 ms, with the peak near 785 ms. The phase depends on `ms` alone, so rows given the
// same time pulse in step. The result is not clamped.
float brightness(const LightRow& row, float ms) { return row.base + row.swing * std::sin(ms * 0.002f); }

}  // namespace bone_lights
