// The object tables of every world folder and the lookups over them.
#include "worlds/objects.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace worlds {

namespace {

// [SECTION] Tables

// clang-format off
constexpr LookRow LOOKS[] = {
    {1, 52, Look{false, 0.0f, {0.0f, 0.0f}, 2, {0.4f, 0.9f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {1, 90, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {1, 150, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {1, 98, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, false, 0, false, 0, false, 0, false}},
    {1, 105, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 3, false, 0, false, 0, false, 0, false}},
    {1, 117, Look{false, 0.0f, {0.0f, 0.0f}, 2, {0.4f, 0.7f, 0.0f, 0.0f}, 0.0f, true, 4, false, 0, false, 0, false, 0, false}},
    {1, 122, Look{false, 0.0f, {0.0f, 0.0f}, 2, {0.4f, 0.7f, 0.0f, 0.0f}, 0.0f, true, 4, false, 0, false, 0, false, 0, false}},
    {1, 118, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 8, false, 0, false, 0, false, 0, false}},
    {1, 119, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, false, 0, false, 0, false, 0, false}},
    {2, 22, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 1, false, 0, false, 0, false}},
    {2, 23, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 1, false, 0, false, 0, false}},
    {2, 24, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 1, false, 0, false, 0, false}},
    {3, 19, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.001f, 0.25f, 1.25f, 20.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, true}},
    {3, 54, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {3, 56, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {3, 78, Look{false, 0.0f, {0.0f, 0.0f}, 2, {0.4f, 0.7f, 0.0f, 0.0f}, 0.0f, true, 3, false, 0, false, 0, false, 0, false}},
    {3, 92, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {3, 93, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {3, 24106, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, true, 0, false, 0, false}},
    {4, 1, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {4, 39, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {4, 9, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 3, false, 0, false, 0, false, 0, false}},
    {4, 17, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {4, 19, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {4, 37, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {4, 18, Look{true, 1000.0f, {0.0f, 0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, false, 0, false, 0, false, 0, false}},
    {4, 41, Look{true, 2000.0f, {0.0f, 0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {4, 42, Look{true, 500.0f, {-0.002f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {4, 43, Look{true, 500.0f, {0.002f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {5, 3, Look{true, 1000.0f, {-0.001f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {5, 4, Look{true, 1000.0f, {-0.001f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {5, 18, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {5, 23, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {5, 19, Look{true, 1000.0f, {-0.001f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 4, false, 0, false, 0, false, 0, false}},
    {5, 20, Look{true, 1000.0f, {-0.001f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 4, false, 0, false, 0, false, 0, false}},
    {7, 21, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 3, false, 0, false, 0, false, 0, false}},
    {8, 23, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.3f, 0.5f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {8, 32, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.004f, 0.5f, 0.5f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {8, 34, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.004f, 0.5f, 0.5f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {8, 38, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {8, 40, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.004f, 0.3f, 0.5f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {9, 2, Look{true, 1000.0f, {-0.001f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {9, 4, Look{true, 10000.0f, {0.0f, -0.0001f}, 1, {0.002f, 0.35f, 0.65f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {9, 7, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.35f, 0.65f, 100.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {9, 11, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 13, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 73, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 75, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 79, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 12, Look{true, 50000.0f, {-5e-05f, -5e-05f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {9, 61, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {9, 65, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {9, 66, Look{true, 1000.0f, {0.0f, -0.001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {9, 72, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {9, 82, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 1.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {31, 17, Look{true, 10000.0f, {0.0f, 0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {31, 51, Look{true, 10000.0f, {-0.0002f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, -2, true, 0, false, 0, false, 0, false}},
    {31, 81, Look{true, 5000.0f, {0.0f, 0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {31, 83, Look{true, 2500.0f, {0.0f, -0.0004f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {32, 27, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0012f, 0.5f, 0.9f, 14.5f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {32, 54, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0012f, 0.5f, 0.9f, 14.5f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {32, 52, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0009f, 1.0f, 1.8f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {34, 25, Look{true, 2666.6667f, {0.0f, -0.000375f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {34, 28, Look{true, 2666.6667f, {0.0f, -0.000375f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {34, 65, Look{true, 100000.0f, {-5e-05f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {34, 66, Look{true, 100000.0f, {-5e-05f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {34, 77, Look{true, 100000.0f, {0.0002f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {34, 78, Look{true, 100000.0f, {0.0002f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {38, 46, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0015f, 0.8f, 1.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {38, 76, Look{true, 100000.0f, {-1e-05f, 0.0f}, 0, {0.52f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, true, 0, false, 0, false}},
    {38, 77, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {38, 96, Look{true, 20000.0f, {0.0f, -5e-05f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {38, 102, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.001f, 1.0f, 1.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {38, 103, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.5f, 0.5f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {39, 1, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.5f, 0.5f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {39, 2, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.5f, 0.5f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {39, 10, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0015f, 0.4f, 0.5f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, true, 2, false}},
    {39, 12, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, true, 1, false, 0, false, 0, false}},
    {39, 13, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 1, false, 0, false, 0, false}},
    {39, 14, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 1, false, 0, false, 0, false}},
    {39, 15, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 3, false, 0, false, 0, false}},
    {39, 16, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 3, false, 0, false, 0, false}},
    {39, 27, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, true, 4, false, 0, false, 0, false}},
    {39, 31, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {39, 35, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {39, 36, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {39, 38, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.001f, 1.0f, 1.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {39, 42, Look{true, 10000.0f, {-0.0002f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {39, 76, Look{false, 0.0f, {0.0f, 0.0f}, 0, {0.4f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, true, 0, false, 0, false}},
    {40, 8, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {40, 10, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {40, 21, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {40, 15, Look{true, 10000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 16, Look{true, 10000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 17, Look{true, 10000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 19, Look{true, 10000.0f, {0.0f, -0.0001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 7, false, 0, false, 0, false, 0, false}},
    {40, 20, Look{true, 10000.0f, {0.0f, -0.0001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 6, false, 0, false, 0, false, 0, false}},
    {40, 24, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 25, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 33, Look{true, 2000.0f, {0.0f, -0.0005f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {40, 40, Look{true, 200000.0f, {0.0f, -1e-05f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {40, 41, Look{true, 200000.0f, {0.0f, -1e-05f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {40, 42, Look{true, 200000.0f, {0.0f, -1e-05f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {42, 57, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {42, 78, Look{true, 100000.0f, {-1e-05f, 0.0f}, 0, {0.52f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, true, 0, false, 0, false}},
    {42, 79, Look{true, 10000.0f, {0.0f, -0.0001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {42, 81, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.5f, 0.8f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {42, 82, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0005f, 10.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {42, 83, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0005f, 10.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {43, 57, Look{true, 10000.0f, {0.0f, -0.0002f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, false, 0, false, 0, false, 0, false}},
    {43, 78, Look{true, 100000.0f, {-1e-05f, 0.0f}, 0, {0.52f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, true, 0, false, 0, false}},
    {43, 79, Look{true, 10000.0f, {0.0f, -0.0001f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, false, 0, true, 0, false, 0, false, 0, false}},
    {43, 81, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.002f, 0.5f, 0.8f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {43, 82, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0005f, 10.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {43, 83, Look{false, 0.0f, {0.0f, 0.0f}, 1, {0.0005f, 10.0f, 0.0f, 0.0f}, 0.0f, true, 1, false, 0, false, 0, false, 0, false}},
    {47, 39, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {47, 41, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 0, false, 0, false, 0, false, 0, false}},
    {47, 46, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, false, 0, false, 0, false, 0, false}},
    {47, 54, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, 2, false, 0, false, 0, false, 0, false}},
    {47, 64, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, -2, false, 0, false, 0, false, 0, false}},
    {47, 65, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, -2, false, 0, false, 0, false, 0, false}},
    {47, 66, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, -2, false, 0, false, 0, false, 0, false}},
    {47, 80, Look{false, 0.0f, {0.0f, 0.0f}, 0, {1.0f, 0.0f, 0.0f, 0.0f}, 0.0f, true, -2, false, 0, false, 0, false, 0, false}},
};
// The row count is pinned so that a row lost or doubled while editing stops the build. Change the
// number together with the table. object_look returns the first row that matches, so a second row
// for the same world and type would never be reached.
static_assert(std::size(LOOKS) == 123);

// Several rows may share one world and type, and object_lights returns all of them: type 55 of
// world 1 has two rows that differ only in the sign of one offset, -150 and 150. A row does not
// need a model behind it. Type 130 of world 1 has a light although no DODIDUZE span covers 130, so
// object_model gives nothing for it.
constexpr LightKey LIGHTS[] = {
    {1, 50, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 200.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 51, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, -30.0f, 60.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 52, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 60.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 55, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {-150.0f, -150.0f, 140.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 55, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {150.0f, -150.0f, 140.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 80, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {90.0f, -200.0f, 30.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 80, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {90.0f, 200.0f, 30.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 90, LightRow{2, {0.6f, 0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.8f, 0.6f}, 3.0f, 0.0f, false, false}},
    {1, 130, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {1, 150, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {35, 57, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {35, 71, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {38, 61, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {42, 3, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {43, 3, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {2, 41, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, -30.0f, 240.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {2, 42, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 190.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {3, 19, LightRow{1, {0.001f, 0.35f, 1.0f, 20.0f}, {0.0f, 0.0f, 0.0f}, {0.04f, 0.02f, 0.08f}, 3.0f, 0.0f, false, true}},
    {3, 66, LightRow{2, {0.6f, 1.1f, 0.0f, 0.0f}, {0.0f, 0.0f, 50.0f}, {1.0f, 0.6f, 0.4f}, 4.0f, 0.0f, true, false}},
    {9, 4, LightRow{1, {0.002f, 0.35f, 0.65f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 3.0f, 0.0f, false, false}},
    {9, 7, LightRow{1, {0.002f, 0.35f, 0.65f, 100.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, false, false}},
    {9, 61, LightRow{1, {0.002f, 0.35f, 0.65f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 2.0f, 0.0f, false, false}},
    {9, 65, LightRow{1, {0.002f, 0.35f, 0.65f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 2.0f, 0.0f, false, false}},
    {9, 66, LightRow{1, {0.002f, 0.35f, 0.65f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 2.0f, 0.0f, false, false}},
    {31, 0, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.2f}, 3.0f, 0.0f, true, false}},
    {32, 42, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.9f, 0.2f, 0.1f}, 3.0f, 0.0f, false, false}},
    {38, 60, LightRow{2, {0.3f, 0.6f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.9f, 0.2f, 0.1f}, 3.0f, 0.0f, false, false}},
    {34, 30, LightRow{0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.42f, 0.62f, 0.42f}, 2.0f, 0.0f, false, false}},
    {34, 71, LightRow{0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.92f, 0.22f, 0.22f}, 2.0f, 0.0f, false, false}},
    {35, 41, LightRow{0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.2f, 0.7f, 0.5f}, 2.0f, 0.0f, false, false}},
    {38, 70, LightRow{1, {0.002f, 0.45f, 0.55f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.4f, 0.7f, 0.4f}, 4.0f, 0.0f, false, false}},
    {40, 45, LightRow{3, {3.0f, 0.9f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 0.5f, false, false}},
    {40, 54, LightRow{3, {3.0f, 0.9f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 0.5f, false, false}},
    {40, 50, LightRow{3, {3.0f, 0.0f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 1.0f, 1.0f, false, false}},
    {65, 34, LightRow{2, {0.5f, 0.7f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.9f, 0.2f, 0.1f}, 3.0f, 0.0f, false, false}},
};
static_assert(std::size(LIGHTS) == 35);

// Rows add up as they do for lights. Type 39 of world 4 yields seven: two "lightning2" rows, which
// differ only in 100 against -100, and five "flare01" rows. Equal rows are not merged, so the two
// identical "k_effect_01" rows of world 39 type 4 both come back and removing one changes the
// result.
constexpr GlintKey GLINTS[] = {
    {1, 56, GlintRow{"flare01", 5.0f, 0.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 0.1f}, 0.0f, 48, true}},
    {1, 56, GlintRow{"flare01", 5.0f, 0.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 0.1f}, 0.0f, 57, true}},
    {3, 100, GlintRow{"lightning2", 0.0f, 2.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 150.0f}, {1.0f, 1.0f, 1.0f}, 100.0f, 0, true}},
    {3, 100, GlintRow{"lightning2", 0.0f, 2.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 150.0f}, {1.0f, 1.0f, 1.0f}, -100.0f, 0, true}},
    {4, 1, GlintRow{"flare01", 0.0f, 0.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 2, true}},
    {4, 1, GlintRow{"flare01", 0.0f, 0.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 4, true}},
    {4, 1, GlintRow{"flare01", 0.0f, 0.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 6, true}},
    {4, 9, GlintRow{"flare01", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 1, true}},
    {4, 17, GlintRow{"flare01", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 4, true}},
    {4, 17, GlintRow{"flare01", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 7, true}},
    {4, 17, GlintRow{"flare01", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 10, true}},
    {4, 17, GlintRow{"flare01", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 13, true}},
    {4, 35, GlintRow{"flare01", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.7f, 1.0f}, 0.0f, 3, true}},
    {4, 39, GlintRow{"lightning2", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, 100.0f, 57, true}},
    {4, 39, GlintRow{"lightning2", 0.0f, 1.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, -100.0f, 57, true}},
    {4, 39, GlintRow{"flare01", 0.0f, 1.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 61, false}},
    {4, 39, GlintRow{"flare01", 0.0f, 1.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 62, false}},
    {4, 39, GlintRow{"flare01", 0.0f, 1.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 63, false}},
    {4, 39, GlintRow{"flare01", 0.0f, 1.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 64, false}},
    {4, 39, GlintRow{"flare01", 0.0f, 1.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 65, false}},
    {5, 9, GlintRow{"flare01", 5.0f, 0.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 0.1f}, 0.0f, 1, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, 100.0f, 15, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, -100.0f, 15, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, 100.0f, 19, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, -100.0f, 19, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, 100.0f, 21, true}},
    {5, 19, GlintRow{"Magic_Ground2", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, -100.0f, 21, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, 100.0f, 15, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, -100.0f, 15, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, 100.0f, 19, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 0.3f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, -100.0f, 19, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, 100.0f, 21, true}},
    {5, 20, GlintRow{"lightning2", 0.0f, 1.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.4f, 0.8f, 1.0f}, -100.0f, 21, true}},
    {5, 40, GlintRow{"lightning2", 0.0f, 2.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 260.0f}, {1.0f, 1.0f, 1.0f}, 100.0f, -1, true}},
    {5, 40, GlintRow{"lightning2", 0.0f, 2.5f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 260.0f}, {1.0f, 1.0f, 1.0f}, -100.0f, -1, true}},
    {7, 9, GlintRow{"flare01", 5.0f, 0.0f, 2, {0.7f, 0.99f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.3f, 0.1f}, 0.0f, 1, true}},
    {9, 63, GlintRow{"../Object9/Impack03", 1.5f, 0.0f, 1, {0.002f, 0.3f, 0.7f, 5.0f}, {0.0f, 0.0f, 0.0f}, {0.58823526f, 1.0f, 1.0f}, 0.0f, 2, true}},
    {9, 64, GlintRow{"../Object9/Impack03", 1.5f, 0.0f, 1, {0.002f, 0.3f, 0.7f, 5.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.32f, 0.32f}, 0.0f, 2, true}},
    {12, 13, GlintRow{"Flare", 1.0f, 0.5f, 1, {0.001f, 0.3f, 0.7f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 3, true}},
    {25, 12, GlintRow{"flare01", 1.0f, 0.2f, 1, {0.001f, 0.3f, 0.7f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f, 1.0f}, 0.0f, 5, false}},
    {25, 32, GlintRow{"flare01", 1.0f, 0.2f, 1, {0.001f, 0.3f, 0.7f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 0.6f, 1.0f}, 0.0f, 5, false}},
    {32, 49, GlintRow{"flare01", 1.2f, 0.3f, 1, {0.002f, 0.35f, 0.65f, 0.0f}, {0.0f, -10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 3, false}},
    {32, 49, GlintRow{"flare01", 0.0f, 0.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -10.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, 0.0f, 3, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 5.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 1.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 6, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 4.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 7, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 4.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 8, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 4.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {-3.0f, -1.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 12, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 4.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {-3.0f, -3.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 13, false}},
    {34, 30, GlintRow{"Spark03", 0.0f, 4.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, -8.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 17, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 6.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 1.0f}, {0.5f, 0.0f, 0.0f}, 0.0f, 6, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 5.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, 0.0f, 7, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 5.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, -3.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, 0.0f, 8, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 5.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {-3.0f, -1.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, 0.0f, 12, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 5.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {-3.0f, -3.0f, 0.0f}, {0.25f, 0.0f, 0.0f}, 0.0f, 13, false}},
    {34, 71, GlintRow{"Spark03", 0.0f, 5.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 2.0f, -8.0f}, {0.25f, 0.0f, 0.0f}, 0.0f, 17, false}},
    {34, 75, GlintRow{"Flare", 0.0f, 3.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 100.0f, 4, false}},
    {35, 41, GlintRow{"Flare", 0.0f, 1.3f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 360.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, -1, false}},
    {35, 41, GlintRow{"Flare", 0.0f, 1.3f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 360.0f}, {1.0f, 1.0f, 1.0f}, 25.0f, -1, false}},
    {38, 70, GlintRow{"Spark03", 7.0f, 0.0f, 1, {0.002f, 1.0f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.8f, 0.4f, 0.2f}, 0.0f, 6, false}},
    {38, 70, GlintRow{"Spark03", 4.0f, 0.0f, 1, {0.002f, 1.0f, 1.8f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.65f, 0.65f, 0.65f}, 0.0f, 6, false}},
    {38, 110, GlintRow{"flare01", 0.0f, 1.1f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.6f, 1.0f, 0.8f}, 0.0f, 1, false}},
    {39, 4, GlintRow{"flare01", 0.3125f, 0.0f, 1, {0.002f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 0.5f, 1.0f}, 0.0f, 1, true}},
    {39, 4, GlintRow{"../Object39/k_effect_01", 0.3125f, 0.0f, 1, {0.002f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 0.5f, 1.0f}, 0.0f, 1, true}},
    {39, 4, GlintRow{"../Object39/k_effect_01", 0.3125f, 0.0f, 1, {0.002f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 0.5f, 1.0f}, 0.0f, 1, true}},
    {39, 8, GlintRow{"Spark03", 0.0f, 10.0f, 1, {0.001f, 0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, 0.0f, 4, true}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 0, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 1, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 2, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 3, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 4, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 5, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 6, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 7, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 8, false}},
    {39, 76, GlintRow{"Spark03", 0.0f, 7.5f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {0.1f, 0.1f, 0.3f}, 0.0f, 9, false}},
    {40, 5, GlintRow{"flare01", 0.41666666f, 0.0f, 1, {0.002f, 0.5f, 1.0f, 0.0f}, {-1.0f, 0.0f, 0.0f}, {0.3f, 0.5f, 1.0f}, 0.0f, 1, true}},
    {65, 36, GlintRow{"flare01", 0.0f, 2.0f, 0, {1.0f, 0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, {1.0f, 0.2f, 0.0f}, 0.0f, -1, false}},
};
static_assert(std::size(GLINTS) == 77);

// Each row becomes a Seat in operate. The height is stored per row because it does not follow from
// the pose: Lean has 160 in worlds 1, 2 and 3 but 80 in world 8. Some seats belong to types for
// which object_model gives nothing, such as type 38 of world 4 and type 91 of world 3, so having
// no model does not mean having no seat.
constexpr SeatRow SEATS[] = {
    {1, 6, false, Pose::Sit, 80.0f},
    {1, 146, false, Pose::Sit, 80.0f},
    {1, 133, true, Pose::Lean, 160.0f},
    {1, 145, true, Pose::Sit, 80.0f},
    {2, 59, false, Pose::Sit, 80.0f},
    {2, 60, true, Pose::Lean, 160.0f},
    {3, 22, true, Pose::Sit, 80.0f},
    {3, 25, true, Pose::Sit, 80.0f},
    {3, 40, true, Pose::Sit, 80.0f},
    {3, 55, true, Pose::Sit, 80.0f},
    {3, 45, false, Pose::Sit, 80.0f},
    {3, 73, false, Pose::Sit, 80.0f},
    {3, 91, true, Pose::Lean, 160.0f},
    {4, 8, false, Pose::Sit, 80.0f},
    {4, 38, true, Pose::Heal, 80.0f},
    {8, 39, true, Pose::Lean, 80.0f},
    {9, 78, false, Pose::Sit, 80.0f},
    {31, 77, true, Pose::Throne, 80.0f},
    {31, 84, true, Pose::Sit, 80.0f},
};
static_assert(std::size(SEATS) == 19);

// Objects of the Devias map that hidden() drops, as type and position in cells. The position is
// matched with a tolerance, so these numbers are rounded. Type 50 at 202.5, 56 is the spot where
// ADDED_PROPS puts type 24106, and type 78 at 205, 62.5 is where it puts type 77; the types
// differ, so the rows here do not match the added props.
constexpr HiddenRow HIDDEN[] = {
    {0, 249.8f, 11.1f},
    {0, 249.3f, 7.5f},
    {14, 246.0f, 8.7f},
    {14, 246.0f, 10.6f},
    {14, 246.0f, 12.6f},
    {14, 245.1f, 14.1f},
    {14, 243.7f, 15.4f},
    {14, 245.5f, 6.8f},
    {14, 244.1f, 5.5f},
    {14, 242.4f, 5.5f},
    {35, 202.08f, 54.64f},
    {38, 203.5f, 63.0f},
    {38, 206.5f, 63.0f},
    {50, 202.5f, 56.0f},
    {78, 205.0f, 62.5f},
    {80, 204.93f, 60.39f},
};
static_assert(std::size(HIDDEN) == 16);

// World 1 names its files by kind instead of by one running number, so each span of types carries
// a name. Both ends belong to the span, and the file number starts again at 1 in each one. The
// spans ascend and do not overlap; types in the gaps, such as 13 to 19, have no file name at all.
constexpr Span DODIDUZE[] = {
    {0, 12, "Tree"}, {20, 27, "Grass"}, {30, 34, "Stone"}, {40, 42, "StoneStatue"}, {43, 43, "SteelStatue"},
    {44, 46, "Tomb"}, {50, 51, "FireLight"}, {52, 52, "Bonfire"}, {55, 55, "DoungeonGate"},
    {56, 57, "MerchantAnimal"}, {58, 58, "TreasureDrum"}, {59, 59, "TreasureChest"}, {60, 60, "Ship"},
    {65, 67, "SteelWall"}, {68, 68, "SteelDoor"}, {69, 74, "StoneWall"}, {75, 78, "StoneVornWall"},
    {80, 80, "Bridge"}, {81, 84, "Fence"}, {85, 85, "BridgeStone"}, {90, 90, "StreetLight"},
    {91, 93, "Cannon"}, {95, 95, "Curtain"}, {96, 97, "Sign"}, {98, 101, "Carriage"}, {102, 103, "Straw"},
    {105, 105, "Waterspout"}, {106, 109, "Well"}, {110, 110, "Hanging"}, {111, 111, "Stair"},
    {115, 119, "House"}, {120, 120, "Tent"}, {121, 126, "HouseWall"}, {127, 129, "HouseEtc"},
    {140, 146, "Furniture"}, {150, 150, "Candle"}, {151, 153, "Beer"},
};
static_assert(std::size(DODIDUZE) == 37);

// The EX tables list the types of a folder that object_model refuses although they lie below the
// folder's bound. Only the two ends are read there, by in(), so the names stay empty. In this one
// 60 is refused twice, since the bound of world 2 is also 60 and bounds are exclusive.
constexpr Span EX2[] = {{39, 40, ""}, {51, 52, ""}, {59, 60, ""}};
// Types 91 and 100 get no model but are still used: 91 has a row in SEATS and 100 has two in
// GLINTS, and those lookups do not consult this list.
constexpr Span EX3[] = {{91, 91, ""}, {100, 100, ""}};
constexpr Span EX4[] = {{38, 38, ""}};
constexpr Span EX5[] = {{24, 25, ""}};
constexpr Span EX7[] = {{38, 38, ""}};
// Type 39 is refused a model here and still has a Lean row in SEATS.
constexpr Span EX8[] = {{22, 22, ""}, {39, 39, ""}};
// Being listed here does not silence the other tables: type 4 keeps its look and its light, and
// types 63 and 64 keep their glints.
constexpr Span EX9[] = {{0, 0, ""}, {3, 4, ""}, {35, 35, ""}, {38, 38, ""}, {60, 60, ""}, {63, 64, ""},
                        {70, 70, ""}, {76, 76, ""}, {83, 83, ""}};
// With the bound of 16 this leaves types 6 to 15, which are the files Object07.bmd to
// Object16.bmd.
constexpr Span EX11[] = {{0, 5, ""}};
constexpr Span EX12[] = {{37, 37, ""}};
constexpr Span EX19[] = {{6, 12, ""}};
constexpr Span EX25[] = {{35, 40, ""}};
// Type 0 is refused a model but has a light row for world 31.
constexpr Span EX31[] = {{0, 0, ""}, {4, 4, ""}, {11, 11, ""}, {35, 35, ""}, {37, 37, ""}, {39, 39, ""},
                         {41, 48, ""}, {52, 54, ""}, {66, 69, ""}, {71, 76, ""}, {88, 88, ""}};
constexpr Span EX32[] = {{1, 1, ""}, {3, 3, ""}, {42, 42, ""}, {44, 45, ""}, {53, 53, ""}};
constexpr Span EX34[] = {{56, 60, ""}, {62, 63, ""}, {67, 67, ""}, {70, 70, ""}};
// The last span reaches right up to the bound of 85, so 76 is the highest type with a model in
// this folder. Types 57 and 71 are refused here yet have light rows.
constexpr Span EX35[] = {{57, 57, ""}, {71, 74, ""}, {77, 84, ""}};
constexpr Span EX38[] = {{37, 37, ""}, {59, 62, ""}, {81, 83, ""}, {97, 97, ""}, {107, 108, ""}};
// Type 42 is refused here while LOOKS still has a row for it, so object_look answers for a type
// that object_model does not name.
constexpr Span EX39[] = {{21, 22, ""}, {25, 25, ""}, {28, 28, ""}, {39, 40, ""}, {42, 43, ""}, {45, 56, ""},
                         {65, 65, ""}, {69, 69, ""}, {84, 84, ""}};
// The span 45 to 54 covers types 45, 50 and 54, which have light rows for world 40.
constexpr Span EX40[] = {{1, 1, ""}, {11, 11, ""}, {32, 32, ""}, {45, 54, ""}, {57, 58, ""}, {70, 70, ""},
                         {74, 74, ""}};
// Used by the rows of both world 42 and world 43, so an edit here changes the two folders at once.
constexpr Span EX42[] = {{2, 3, ""}, {5, 6, ""}, {58, 60, ""}, {85, 93, ""}};
// Type 80 is left out of the spans on purpose of the lookup: it keeps its model between two
// refused neighbours, 79 and 81, and has its own look row.
constexpr Span EX47[] = {{70, 79, ""}, {81, 81, ""}};
// Type 34 has a light row and type 36 a glint row, although neither gets a model.
constexpr Span EX65[] = {{34, 36, ""}};

// One row per folder: the folder number, the first type past the end, and the refused spans. The
// bound is exclusive, so 60 for world 2 admits 0 to 59 before the spans are taken out. A bound of
// 200 matches the 200 types that unborrow allows per folder, so for a borrowed type only the spans
// can refuse. Worlds 1 and 75 have no row because object_model settles them before it reads this
// table.
constexpr ModelRow MODELS[] = {
    {2, 60, EX2}, {3, 120, EX3}, {4, 43, EX4}, {5, 40, EX5}, {7, 41, EX7}, {8, 41, EX8}, {9, 88, EX9},
    {10, 200, {}}, {11, 16, EX11}, {12, 200, EX12}, {19, 200, EX19}, {25, 200, EX25}, {31, 200, EX31},
    {32, 200, EX32}, {34, 200, EX34}, {35, 85, EX35}, {38, 200, EX38}, {39, 200, EX39}, {40, 200, EX40},
    {42, 200, EX42}, {43, 200, EX42}, {47, 200, EX47}, {65, 200, EX65},
};
static_assert(std::size(MODELS) == 23);

// For folder 75 the logic is turned round: these are the types that do have a model, and all
// others are refused. Type 5, for example, gives Object75/Object06.bmd, while type 6 gives
// nothing.
constexpr std::int16_t FOLDER75[] = {5, 14, 29, 34, 38, 49, 64, 96, 97, 98, 102, 103, 106, 110, 111, 121};
static_assert(std::size(FOLDER75) == 16);

// The position in this list is the type number less 24000, so the order is part of the data: new
// names go at the end. WALL_PROPS and RACK_PROPS refer to the same positions, for example 23 for
// "Staff10" and 24 for "Ring01". Inserting a name in the middle would put other items on the walls
// and the rack.
constexpr std::string_view ITEM_MODELS[] = {
    "Sword02", "Sword08", "Sword09", "Sword03", "Spear06", "Spear04", "Shield03", "Shield06", "Jewel01", "Jewel02",
    "Jewel15", "Jewel03", "Potion04", "Potion07", "Sword04", "Spear03", "Spear10", "Sword18", "Sword17", "sword21",
    "Sword15", "Bow18", "Mace13", "Staff10", "Ring01", "Ring02", "firering", "groundring", "windring", "manaring",
    "Necklace01", "Necklace02", "icenecklace", "windnecklace", "waternecklace", "agnecklace", "Quest04",
    "DarkLordSleeve", "MagicBox06",
};
// 39 names cover types 24000 to 24038. The limit 24038 is written out in object_model, so a longer
// list needs that number raised as well, and a shorter one needs it lowered to keep the index
// inside the array.
static_assert(std::size(ITEM_MODELS) == 39);

// Indexed by type less 24100, so the order matters here too. Types 24107 and 24108 both name the
// wasteland gate file: they are two types with one model, which is why a single has_model(24107)
// can decide for both gates.
constexpr std::string_view ADDED_MODELS[] = {
    "Object3/KessaMarketSign.bmd", "Object3/KessaMarketStrongbox.bmd", "Object3/KessaMarketBull.bmd",
    "Object3/KessaMarketCart.bmd", "Object3/KessaMarketCounter.bmd", "Object3/KessaMarketCrest.bmd",
    "Object3/Object51.bmd", "Object3/KessaWastelandGate.bmd", "Object3/KessaWastelandGate.bmd",
};
// Nine paths cover types 24100 to 24108. That range is written out in object_model and again in
// has_model, and both index this array with it, so all three have to change together.
static_assert(std::size(ADDED_MODELS) == 9);

// Objects a map adds: (map, type, x, y in cells, angle, scale).
struct Extra {
    // Compared with the map number given to extra_objects, not with a world folder number.
    std::uint16_t map;
    // Either one of the map's usual types or one of the 24100 range from ADDED_MODELS.
    std::int16_t type;
    // The angle becomes the third of the object's three angles; the other two are zero. The height
    // is not stored, because extra_objects reads it from the terrain.
    float x, y, angle, scale;
};
// The rows tried first. The gates (24107, 24108) and the type 100 row depend on the new gate
// model; the three type 14 rows are added either way. Each of those three lies more than 0.3 cells
// from the type 14 rows of HIDDEN on at least one axis, for example 244.05 against 243.7, so
// hidden() would not match them. Keep that distance when moving one.
constexpr Extra EXTRA_FIRST[] = {
    {2, 24107, 246.7f, 11, 90, 1.0f}, {2, 100, 246.7f, 8.6f, 0, 2.4f}, {82, 24108, 212, 100, 90, 1.0f},
    {2, 14, 241.6f, 5.6f, 0, 1.0f}, {2, 14, 243.78f, 6.2f, 27, 1.2f}, {2, 14, 244.05f, 15.58f, 319.3f, 1.08f},
};
static_assert(std::size(EXTRA_FIRST) == 6);
// Used in place of the gate rows when the new gate model is not there. It brings its own type 100
// row, at 246, 8.4 instead of 246.7, 8.6, and has no row for map 82, so that map gets no gate in
// this case.
constexpr Extra EXTRA_OLD[] = {
    {2, 110, 246, 10.8f, 90, 2.5f}, {2, 100, 246, 8.4f, 0, 2.4f}, {2, 111, 244.2f, 7.55f, 0, 1.5f},
    {2, 111, 244.2f, 14.05f, 0, 1.5f},
};
static_assert(std::size(EXTRA_OLD) == 4);

// A prop that stands on its own spot in the hall with all three angles given.
struct PlainProp {
    // Used as it stands, without the 24000 that WallProp and RackProp types get added.
    std::int16_t type;
    // In cells; hall_props multiplies them by its factor k.
    float x, y;
    glm::vec3 angles;
    // The rest value is the height passed on in Level, to which settle brings the lowest vertex.
    // All rows have 0, so their lowest point ends at the height of the object's origin.
    float scale, rest;
};
constexpr PlainProp PLAIN_PROPS[] = {
    {45, 204.5f, 62.45f, {0, 0, 180}, 1, 0}, {39, 207.4f, 62.66f, {0, 0, 0}, 1, 0}, {29, 206.55f, 61.5f, {0, 0, 0}, 1, 0},
};
static_assert(std::size(PLAIN_PROPS) == 3);
// An item leaning on one of the hall's two walls. One coordinate comes from the wall, so only the
// place along it is stored.
struct WallProp {
    // Position in ITEM_MODELS; hall_props adds 24000 to make the object type.
    std::int16_t type;
    // Selects the fixed coordinate, the turn of the item and the direction in which settle pushes
    // it: Y63 means y at 63 cells and direction (0, 1), and the other case means x at 202 cells
    // and direction (-1, 0).
    Wall wall;
    // Place along the wall in cells: x for Wall::Y63, y for Wall::X202.
    float v;
    // Decides the sign of the first angle: Down gives -90 and Up gives 90, which turns the item
    // end for end.
    Hold hold;
    // The tilt becomes the second angle, beside the -90 or 90 from hold.
    float tilt, scale;
};
constexpr WallProp WALL_PROPS[] = {
    {23, Wall::Y63, 202.75f, Hold::Down, 8, 0.9f}, {20, Wall::Y63, 205, Hold::Up, 10, 0.9f},
    {21, Wall::Y63, 205.82f, Hold::Down, 6, 0.88f}, {22, Wall::Y63, 206.57f, Hold::Down, 8, 0.92f},
    {15, Wall::X202, 57.15f, Hold::Down, 8, 0.9f}, {16, Wall::X202, 57.95f, Hold::Down, 8, 0.9f},
    {19, Wall::X202, 58.84f, Hold::Up, 10, 0.9f}, {18, Wall::X202, 59.37f, Hold::Up, 10, 0.9f},
};
static_assert(std::size(WALL_PROPS) == 8);
// An item on the rack. All of them share one centre and one scale, both written in hall_props.
struct RackProp {
    // Position in ITEM_MODELS, as in WallProp.
    std::int16_t type;
    // Here a and b are offsets in world units, not cells: a runs along y and b runs against x,
    // both from the rack's centre. The rest value is the height of the surface under the item,
    // again in world units.
    float a, b, rest;
    glm::vec3 angles;
};
// Two heights occur, 139.1 for the first six items and 53.9 for the others. The offsets are
// measured from the cell position 202.5, 56, where ADDED_PROPS places type 24106. If that prop
// moves, the centre written in hall_props has to move with it, or the items stay behind in the
// air.
constexpr RackProp RACK_PROPS[] = {
    {30, -60, -2, 139.1f, {0, 0, -45}}, {31, -36, -2, 139.1f, {0, 0, -45}}, {32, -12, -2, 139.1f, {0, 0, -45}},
    {33, 12, -2, 139.1f, {0, 0, -45}}, {34, 36, -2, 139.1f, {0, 0, -45}}, {35, 60, -2, 139.1f, {0, 0, -45}},
    {24, -60, -10, 53.9f, {0, 0, 20}}, {25, -36, -10, 53.9f, {0, 0, 20}}, {26, -12, -10, 53.9f, {0, 0, 20}},
    {27, 12, -10, 53.9f, {0, 0, 20}}, {28, 36, -10, 53.9f, {0, 0, 20}}, {29, 60, -10, 53.9f, {0, 0, 20}},
    {36, -56, 9, 53.9f, {0, 0, 70}}, {37, -26, 9, 53.9f, {0, 0, 70}}, {38, 8, 9, 53.9f, {0, 0, 45}},
    {10, 38, 9, 53.9f, {270, 0, 45}}, {9, 60, 9, 53.9f, {0, 0, 45}},
};
static_assert(std::size(RACK_PROPS) == 17);
// A prop turned only about the vertical axis, with x and y in cells.
struct AddedProp {
    // The full object type, with no offset added later; 77 is a usual type, and the others come
    // from ADDED_MODELS.
    std::int16_t type;
    // The rest value is in world units above the object's origin height, so 140 for type 24100
    // lifts its lowest point well off the ground, while 0 stands it there.
    float x, y, angle, scale, rest;
};
// Type 24105 is the one row that can be left out, depending on the crest argument of hall_props.
constexpr AddedProp ADDED_PROPS[] = {
    {24100, 202, 53.99f, 90, 1, 140}, {24103, 207.4f, 53.03f, 180, 1, 0}, {24102, 211.6f, 62.2f, 45, 1.75f, 0},
    {24104, 204.5f, 60.3f, 0, 1, 0}, {24105, 203.8f, 62.94f, 0, 1, 94}, {24101, 207.4f, 62.62f, 30, 1, 84},
    {77, 205, 62.5f, 180, 1, 0}, {24106, 202.5f, 56, 90, 1, 0},
};
static_assert(std::size(ADDED_PROPS) == 8);
// clang-format on

// A borrowed type as (world folder, type); other types unchanged.
std::pair<std::uint32_t, std::int16_t> unborrow(std::uint32_t world, std::int16_t type) {
    // Each lending folder takes a block of 200 types, so this range holds folders 0 to 39. For
    // example 8621 less 8000 is 621, which gives folder 3 (621 / 200) and type 21 (621 % 200).
    if (type >= 8000 && type < 16000) return {std::uint32_t((type - 8000) / 200), std::int16_t((type - 8000) % 200)};
    // A second range with the same layout: 16621 also gives folder 3 and type 21.
    if (type >= 16000 && type < 24000) return {std::uint32_t((type - 16000) / 200), std::int16_t((type - 16000) % 200)};
    // Negative types and those from 24000 up pass through here unchanged, so the callers deal with
    // them: the 24000 range before the call, negative types after it.
    return {world, type};
}

std::string plain_file(std::uint32_t world, std::int16_t type) {
    // The files of world 3 from type 118 on begin with a small letter, which matters where file
    // names are case-sensitive: type 117 gives Object118.bmd and type 118 gives object119.bmd.
    const char* start = world == 3 && type > 117 ? "object" : "Object";
    // File numbers count from 1 and types from 0. The width of 02 is a minimum, so type 5 gives 06
    // and type 117 gives 118. The name is only put together here; nothing checks that it exists on
    // disk.
    return fmt::format("Object{}/{}{:02}.bmd", world, start, type + 1);
}

// Both ends of a span count as inside. An empty list gives false, which is how world 10 refuses
// nothing below its bound.
bool in(std::span<const Span> spans, std::int16_t t) {
    return std::ranges::any_of(spans, [t](const Span& s) { return t >= s.first && t <= s.last; });
}

}  // namespace

// [SECTION] Model files

std::optional<std::string> dodiduze(std::int16_t type) {
    // The number in the name is counted from the start of the span: type 21 lies in 20 to 27, so
    // it is 21 - 20 + 1 = 2 and gives Grass02.bmd. The result has no folder; the callers put
    // Object1/ in front.
    for (const Span& s : DODIDUZE)
        if (type >= s.first && type <= s.last) return fmt::format("{}{:02}.bmd", s.name, type - s.first + 1);
    // Reached by negative types, by types in a gap and by those above 153.
    return std::nullopt;
}

// The strict lookup: a path comes back only for a type that the tables allow. The 24000 range is
// tested first because it means the same models in every world, and the world argument is ignored
// for it.
std::optional<std::string> object_model(std::uint32_t world, std::int16_t type) {
    if (type >= 24000) {
        // 24000 gives Item/Sword02.bmd and 24038 gives Item/MagicBox06.bmd. The test just above
        // keeps the index from going negative.
        if (type <= 24038) return fmt::format("Item/{}.bmd", ITEM_MODELS[type - 24000]);
        // The lower limit is needed as well as the upper one, since 24039 to 24099 belong to
        // neither list and fall through to the empty result.
        if (type >= 24100 && type <= 24108) return std::string(ADDED_MODELS[type - 24100]);
        return std::nullopt;
    }
    // Done before any folder rule, so that a borrowed type follows the rules of the folder it
    // comes from and not those of the world it stands in. Type 9000 in world 2 becomes folder 5,
    // type 0, and gives Object5/Object01.bmd.
    const auto [w, t] = unborrow(world, type);
    // Without this a negative type would pass the bound test further down, as -1 is less than any
    // bound, and would be given a file name such as Object00.bmd.
    if (t < 0) return std::nullopt;
    // World 1 has named files, so no bound or refused spans apply; the DODIDUZE spans alone
    // decide.
    if (w == 1) {
        auto name = dodiduze(t);
        if (!name) return std::nullopt;
        return "Object1/" + *name;
    }
    // Must come before the loop over MODELS, which has no row for 75 and would end in the empty
    // result.
    if (w == 75) {
        if (std::ranges::find(FOLDER75, t) == std::end(FOLDER75)) return std::nullopt;
        return plain_file(w, t);
    }
    // The first row for the folder gives the final answer, also when it refuses. In world 9, type
    // 62 gives Object9/Object63.bmd; type 63 is below the bound of 88 but lies in a refused span
    // and gives nothing.
    for (const ModelRow& r : MODELS)
        if (r.world == w) return t < r.bound && !in(r.except, t) ? std::optional(plain_file(w, t)) : std::nullopt;
    // A folder without a row has no models, whatever the type.
    return std::nullopt;
}

// The loose counterpart of object_model: it names the file a type would have, without the bounds,
// the refused spans or the list for folder 75. For world 9 and type 63 it gives
// Object9/Object64.bmd where object_model gives nothing. A name from here therefore says nothing
// about whether the object should be drawn.
std::optional<std::string> object_file(std::uint32_t world, std::int16_t type) {
    // The added and item types have no numbered file, so both lookups share one answer for them,
    // including the empty one for numbers outside the two lists.
    if (type >= 24000) return object_model(world, type);
    const auto [w, t] = unborrow(world, type);
    // Placed before the test for negative types, which is harmless because dodiduze finds no span
    // for a negative type and returns nothing.
    if (w == 1) {
        auto name = dodiduze(t);
        if (!name) return std::nullopt;
        return "Object1/" + *name;
    }
    // A negative type has no file, and plain_file does not check for it.
    if (t < 0) return std::nullopt;
    return plain_file(w, t);
}

// Asks the disk, unlike the name lookups above. It answers only for the added models: any type
// outside 24100 to 24108 gives false, even one for which object_model has a path.
bool has_model(std::int16_t type) {
    if (type < 24100 || type > 24108) return false;
    const std::string_view file = ADDED_MODELS[type - 24100];
    // Either folder is enough. The second is only looked at when the first does not have the file.
    return vorn::exists(vorn::data_dir() / file) || vorn::exists(vorn::originals_dir() / file);
}

// [SECTION] Looks, lights, glints, seats

std::optional<Look> object_look(std::uint32_t world, std::int16_t type) {
    // The type is compared as given, without unborrow. The tables of looks, lights, glints and
    // seats hold no type from 8000 to 23999, so for a borrowed type the lending folder and its own
    // type have to be passed in.
    for (const LookRow& r : LOOKS)
        if (r.world == world && r.type == type) return r.look;
    // No row means no special look; the caller gets an empty value and not a default Look.
    return std::nullopt;
}

// Collects every matching row in table order. The vector is empty for an object without lights,
// which is the usual case and not an error.
std::vector<LightRow> object_lights(std::uint32_t world, std::int16_t type) {
    std::vector<LightRow> out;
    for (const LightKey& r : LIGHTS)
        if (r.world == world && r.type == type) out.push_back(r.row);
    return out;
}

// Works like object_lights, so one object can carry many glints: type 76 of world 39 returns ten,
// one for each of the numbers 0 to 9 in its rows.
std::vector<GlintRow> object_glints(std::uint32_t world, std::int16_t type) {
    std::vector<GlintRow> out;
    for (const GlintKey& r : GLINTS)
        if (r.world == world && r.type == type) out.push_back(r.row);
    return out;
}

// An empty result means the object cannot be used as a seat. The Seat is built from the row
// without the world and type, so the caller has to keep those itself.
std::optional<Seat> operate(std::uint32_t world, std::int16_t type) {
    for (const SeatRow& r : SEATS)
        if (r.world == world && r.type == type) return Seat{r.directed, r.pose, r.height};
    return std::nullopt;
}

// [SECTION] One map's objects

bool hidden(std::uint16_t map, const vorn::MapObj& object) {
    // The positions in HIDDEN belong to this one map. Without the test, an object of the same type
    // at the same spot on another map would vanish too.
    if (map != MAP_DEVIAS) return false;
    // Object positions are in world units, 100 to a cell, while the table is in cells.
    const float cx = object.position.x / 100.0f, cy = object.position.y / 100.0f;
    // The type must be equal and each axis must be within 0.3 cells, so the area is a square and
    // not a circle. A type 0 object at 24990, 1120 lies at 249.9, 11.2 and matches the row 249.8,
    // 11.1; at 24990, 1145 it is 0.35 off in y and stays.
    return std::ranges::any_of(HIDDEN, [&](const HiddenRow& h) {
        return h.type == object.kind && std::abs(cx - h.x) < 0.3f && std::abs(cy - h.y) < 0.3f;
    });
}

// Looks on disk once for the new gate model and passes the answer on. The type 24108 gate needs no
// check of its own, because it uses the same file.
std::vector<vorn::MapObj> extra_objects(std::uint16_t map, const vorn::Terrain& terrain) {
    return extra_objects(map, terrain, has_model(24107));
}

// Here the caller decides which gate is built, so both outcomes can be had whatever is on disk.
// For map 2 the new gate gives five objects and the old one seven; for map 82 it is one or none.
// Other maps get an empty list.
std::vector<vorn::MapObj> extra_objects(std::uint16_t map, const vorn::Terrain& terrain, bool new_gate) {
    std::vector<vorn::MapObj> out;
    const auto take = [&](const Extra& e) {
        // Logs the gate itself and not the objects around it. Types 24107 and 24108 get here only
        // with the new gate and type 110 only with the old one, so the text chosen from new_gate
        // fits the row being added.
        if (e.type == 24107 || e.type == 24108 || e.type == 110)
            engine::log::info("worlds: wasteland gate on map {} at {},{} yaw {} ({})", map, e.x, e.y, e.angle,
                              new_gate ? "new model" : "old ice gate");
        // Cells to world units: 246.7 becomes 24670. The terrain is then asked for its height at
        // that same point, so the object starts on the ground and the table needs no z.
        const float x = 100 * e.x, y = 100 * e.y;
        out.push_back(vorn::MapObj{e.type, {x, y, terrain.height_at(x, y)}, {0, 0, e.angle}, e.scale});
    };
    // Objects come out in table order, first those from this table and then the old gate's.
    for (const Extra& e : EXTRA_FIRST) {
        if (e.map != map) continue;
        // Type 100 is skipped along with the gates because EXTRA_OLD has its own row for it.
        // Otherwise map 2 would get two of them, close together.
        if (!new_gate && (e.type == 24107 || e.type == 24108 || e.type == 100)) continue;
        take(e);
    }
    // The old set replaces the rows skipped above, so the two gates never stand together.
    if (!new_gate)
        for (const Extra& e : EXTRA_OLD)
            if (e.map == map) take(e);
    return out;
}

// Builds the hall's furnishings, 36 objects with the crest and 35 without. Each is paired with a
// Rest that tells settle how to shift the model once its vertices are known, because the placement
// depends on the model's extent. The factor k is world units per cell; hidden and extra_objects
// use 100 for the same conversion. It is also a divisor in the rack rows, so it must not be zero.
std::vector<std::pair<vorn::MapObj, Rest>> hall_props(bool crest, float k, const vorn::Terrain& terrain) {
    std::vector<std::pair<vorn::MapObj, Rest>> out;
    // Takes x and y already in world units and adds the terrain height as z. The heights in Level
    // are therefore counted from the ground at that point.
    const auto put = [&](std::int16_t type, float x, float y, glm::vec3 angles, float scale, Rest rest) {
        out.emplace_back(vorn::MapObj{type, {x, y, terrain.height_at(x, y)}, angles, scale}, rest);
    };
    // The Level heights are not multiplied by k, here or below: they are already in world units.
    for (const PlainProp& p : PLAIN_PROPS) put(p.type, k * p.x, k * p.y, p.angles, p.scale, Level{p.rest});
    for (const WallProp& w : WALL_PROPS) {
        // This first angle stands the item upright, one way up or the other. The third angle,
        // chosen below, turns it to suit the wall.
        const float first = w.hold == Hold::Down ? -90.0f : 90.0f;
        // The item tables hold short numbers; 24000 moves them into the range that object_model
        // reads as ITEM_MODELS.
        const auto type = std::int16_t(24000 + w.type);
        // The place along the wall is v and the other coordinate is the wall itself. With k = 100
        // the first row becomes type 24023 at 20275, 6300 with angles -90, 8, 90. Against carries
        // the direction towards the wall, (0, 1) here and (-1, 0) for the other wall, and settle
        // uses it to bring the item up to the wall from the inside.
        if (w.wall == Wall::Y63) put(type, k * w.v, k * 63, {first, w.tilt, 90}, w.scale, Against{0, 1});
        else put(type, k * 202, k * w.v, {first, w.tilt, 180}, w.scale, Against{-1, 0});
    }
    // The centre 202.5, 56 is in cells while a and b are world units, hence the division by k
    // before the multiplication. With k = 100 the first row, a = -60 and b = -2, ends at x = 20250
    // + 2 = 20252 and y = 5600 - 60 = 5540.
    for (const RackProp& r : RACK_PROPS)
        put(std::int16_t(24000 + r.type), (202.5f - r.b / k) * k, (r.a / k + 56) * k, r.angles, 0.8f, Level{r.rest});
    for (const AddedProp& a : ADDED_PROPS) {
        // 24105 is the crest model in ADDED_MODELS. When it is left out the other props keep their
        // order and places.
        if (a.type == 24105 && !crest) continue;
        put(a.type, k * a.x, k * a.y, {0, 0, a.angle}, a.scale, Level{a.rest});
    }
    return out;
}

// Returns the shift to add to a model so that it rests as asked. The vertices are measured as
// given: no angle or scale is applied here, so they should already be turned and scaled the way
// the object will stand, relative to its origin.
glm::vec3 settle(std::span<const glm::vec3> vertices, const Rest& rest, bool item) {
    // The first vertex seeds the box below, so an empty list has to leave before that; it gets no
    // shift.
    if (vertices.empty()) return glm::vec3(0.0f);
    // Seeded from a real vertex and not from zero. With zero, a model lying wholly on one side of
    // its origin would get a box that is too large.
    glm::vec3 lo = vertices[0], hi = vertices[0];
    for (const glm::vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    // The lowest vertex goes to the wanted height: with lo.z at -12 and a height of 139.1 the
    // shift is 151.1 upwards.
    if (const auto* level = std::get_if<Level>(&rest)) {
        glm::vec3 off(0.0f, 0.0f, level->height - lo.z);
        // Items are also centred on their spot, since their model origin need not be in the
        // middle. Other props keep their own origin, so their x and y stay as modelled.
        if (item) {
            off.x = -(lo.x + hi.x) / 2;
            off.y = -(lo.y + hi.y) / 2;
        }
        return off;
    }
    // Anything that is not a Level must be an Against here. If Rest is given a further kind, it
    // needs its own branch before this line, as std::get throws when the variant holds something
    // else.
    const auto& wall = std::get<Against>(rest);
    // The infinities are replaced by the first vertex, and there is at least one because of the
    // test at the top.
    float m = -INFINITY, pmin = INFINITY, pmax = -INFINITY;
    for (const glm::vec3& v : vertices) {
        // How far the model reaches towards the wall: the largest projection of a vertex on the
        // wall direction.
        m = std::max(m, wall.dx * v.x + wall.dy * v.y);
        // The same vertex measured along the wall, at right angles to the direction. Its smallest
        // and largest values give the item's width there.
        const float p = wall.dx * v.y - wall.dy * v.x;
        pmin = std::min(pmin, p);
        pmax = std::max(pmax, p);
    }
    // The middle of the item along the wall, used to centre it on the place given in WallProp.
    const float mid = (pmin + pmax) / 2;
    // Pulls the item back until its farthest point touches the wall line, centres it along the
    // wall and sets its lowest point at the origin's height. For direction (0, 1), x from 10 to 30
    // and y from -5 to 15, m is 15 and mid is -20, so the shift is -20, -15. The formula expects a
    // direction of length 1, as both walls have; a longer one would shift too far.
    return {-wall.dx * m + wall.dy * mid, -wall.dy * m - wall.dx * mid, -lo.z};
}

// [SECTION] Tables for tests

std::span<const LookRow> look_rows() { return LOOKS; }
// These functions hand out views of the constant tables, not copies. The tables last as long as
// the program, so a span can be kept.
std::span<const LightKey> light_rows() { return LIGHTS; }
std::span<const GlintKey> glint_rows() { return GLINTS; }
std::span<const SeatRow> seat_rows() { return SEATS; }
std::span<const HiddenRow> hidden_rows() { return HIDDEN; }
std::span<const Span> dodiduze_rows() { return DODIDUZE; }
// The refused spans are reached through the except member of each row, so the EX tables need no
// function of their own.
std::span<const ModelRow> model_rows() { return MODELS; }
// Names without folder or extension, unlike added_models, whose entries are whole paths below the
// data folder.
std::span<const std::string_view> item_models() { return ITEM_MODELS; }
std::span<const std::string_view> added_models() { return ADDED_MODELS; }

}  // namespace worlds
