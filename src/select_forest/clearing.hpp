// The clearing's layout tables (positions relative to the select stage, the map's frame with
// z up), read by select_forest::spawn. Kept in a header of their own for the table tests.
#pragma once

#include <array>

#include <glm/vec3.hpp>

namespace select_forest {

// Slot line of the characters, relative to the stage.
inline constexpr float MID_X = 176, MID_Y = 200;

// x and y are offsets from the slot line: row 0 stands at (176 - 620, 200 + 900) = (-444, 1100).
// `size` is both width and height.
struct Bush {
    float x, y, size;
};
inline constexpr std::array<Bush, 8> BUSHES{{
    {-620, 900, 420},   // 0
    {-330, 1100, 460},  // 1
    {-60, 950, 380},    // 2
    {230, 1150, 440},   // 3
    {470, 900, 400},    // 4
    {720, 1050, 460},   // 5
    {-180, 700, 260},   // 6
    {360, 720, 280},    // 7
}};
static_assert(BUSHES.size() == 8);

// Offsets from the slot line, like the bushes. `shade` is a linear grey that multiplies the bark
// picture, so small values sink a trunk into the background.
struct Trunk {
    float x, y, width, shade;
    // 1 picks main_wood1; any other value picks main_wood2.
    int bark;
};
inline constexpr std::array<Trunk, 12> TRUNKS{{
    {-500, 120, 93, 0.85f, 1},   // 0
    {-683, 300, 31, 0.3f, 2},    // 1
    {-425, 900, 41, 0.22f, 2},   // 2
    {40, 700, 88, 0.25f, 1},     // 3
    {192, 250, 30, 0.7f, 2},     // 4
    {280, 330, 41, 0.2f, 1},     // 5
    {-140, 1300, 34, 0.12f, 2},  // 6
    {200, 1300, 27, 0.12f, 2},   // 7
    {493, 1000, 42, 0.14f, 2},   // 8
    {612, 500, 49, 0.22f, 1},    // 9
    {723, 300, 89, 0.25f, 1},    // 10
    {-788, 300, 89, 0.3f, 1},    // 11
}};
static_assert(TRUNKS.size() == 12);

// `at` is relative to the stage itself, not to the slot line, and marks the centre of the w x h
// quad.
struct Branch {
    const char* name;
    float tint, w, h;
    glm::vec3 at;
};
inline constexpr std::array<Branch, 3> BRANCHES{{
    {"main_wood5.ozt", 0.06f, 170, 190, {-220, 300, 540}},
    {"main_wood6.ozt", 0.45f, 170, 170, {104, 850, 530}},
    {"main_wood5.ozt", 0.4f, 128, 100, {571, 800, 524}},
}};
static_assert(BRANCHES.size() == 3);

// `size` is the blade's length, its width being 0.8 of that. `angle` is in degrees and does two
// jobs: it turns the whole fern, and its whole part decides which blade leans how far.
struct Fern {
    float x, y, size, angle, tint;
};
inline constexpr std::array<Fern, 13> FERNS{{
    {-470, -490, 240, 10, 0.4f},   // 0
    {-380, -410, 210, 40, 0.45f},  // 1
    {-300, -510, 250, 70, 0.4f},   // 2
    {-220, -360, 190, 20, 0.45f},  // 3
    {-130, -460, 210, 55, 0.42f},  // 4
    {-520, -280, 180, 30, 0.45f},  // 5
    {-430, -220, 150, 60, 0.5f},   // 6
    {-330, -270, 140, 10, 0.48f},  // 7
    {-170, -250, 120, 45, 0.5f},   // 8
    {0, -70, 90, 5, 0.42f},        // 9
    {90, -40, 90, 20, 0.42f},      // 10
    {180, 20, 80, 50, 0.45f},      // 11
    {280, 30, 80, 5, 0.45f},       // 12
}};
static_assert(FERNS.size() == 13);

struct Stone {
    float radius;
    glm::vec3 at;
};
inline constexpr std::array<Stone, 4> STONES{{
    {16, {216, 190, 3.2f}},
    {12, {271, 215, 2.4f}},
    {10, {306, 140, 2.0f}},
    {22, {-124, -160, 4.4f}},
}};
static_assert(STONES.size() == 4);

// x and y count from the slot line, z from the stage. `angle` is the tilt from the vertical in
// degrees, negative towards -x; `strength` may exceed 1.
struct RayRow {
    float x, y, z, length, angle, width, strength;
};
// A row's index sets the shaft's flicker offset and which motes ride it. The table must not become
// empty, since the motes are dealt out modulo its size.
inline constexpr std::array<RayRow, 7> RAYS{{
    {-302.1f, 200, 160.4f, 732.9f, -18.0f, 27.4f, 1.0f},   // 0
    {-258.6f, 220, 158.5f, 751.3f, -20.6f, 77.8f, 0.3f},   // 1
    {-213.3f, 210, 171.6f, 748.9f, -23.3f, 45.6f, 0.8f},   // 2
    {-155.6f, 230, 170.4f, 774.4f, -26.4f, 149.9f, 0.35f}, // 3
    {-95.6f, 190, 187.5f, 767.6f, -29.6f, 98.0f, 1.3f},    // 4
    {-31.2f, 200, 188.0f, 795.5f, -32.7f, 52.1f, 0.9f},    // 5
    {77.8f, 180, 172.2f, 851.2f, -36.9f, 16.3f, 1.2f},     // 6
}};
static_assert(RAYS.size() == 7);

inline constexpr std::size_t MOTES = 24;

}  // namespace select_forest
