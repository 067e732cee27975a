// What the sample-world runs of the built client read back: a log line by pattern, the running
// test's name (for its screenshot and log files) and the pixels of a screenshot that a colour
// test takes. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace sample {

// True when a line of `out` matches the regular expression `pattern`.
inline bool logged(const std::string& out, const std::string& pattern) {
    std::istringstream in(out);
    const std::regex re(pattern);
    for (std::string line; std::getline(in, line);)
        if (std::regex_search(line, re)) return true;
    return false;
}

inline std::string test_name() { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }

// Pixels of the screenshot inside the box (screen pixels) that `hit(r, g, b)` takes; 0 for a
// picture that cannot be read.
template <class F>
std::size_t pixels(const std::filesystem::path& png, int x0, int y0, int x1, int y1, F hit) {
    const auto bytes = vorn::read(png);
    if (!bytes) return 0;
    const auto pic = vorn::decode_picture(*bytes);
    if (!pic) return 0;
    std::size_t n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, int(pic->height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(pic->width)); ++x) {
            const std::uint8_t* px = &pic->rgba[(std::size_t(y) * pic->width + std::size_t(x)) * 4];
            n += hit(px[0], px[1], px[2]);
        }
    return n;
}

// The width and height of the pixels of the screenshot inside the box (screen pixels) that
// `hit(r, g, b)` takes; 0, 0 when none does or the picture cannot be read.
template <class F>
std::pair<int, int> extent(const std::filesystem::path& png, int x0, int y0, int x1, int y1, F hit) {
    const auto bytes = vorn::read(png);
    const auto pic = bytes ? vorn::decode_picture(*bytes) : std::nullopt;
    if (!pic) return {0, 0};
    int left = x1, right = x0 - 1, top = y1, bottom = y0 - 1;
    for (int y = std::max(y0, 0); y < std::min(y1, int(pic->height)); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, int(pic->width)); ++x) {
            const std::uint8_t* px = &pic->rgba[(std::size_t(y) * pic->width + std::size_t(x)) * 4];
            if (hit(px[0], px[1], px[2]))
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < left ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
}

// The mean colour of a box given on the 640 x 480 virtual screen, scaled to the picture's width.
inline std::array<double, 3> mean(const vorn::Texture& t, int x0, int y0, int x1, int y1) {
    const double s = t.width / 640.0;
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4 + c];
    if (n > 0)
        for (double& v : sum) v /= n;
    return sum;
}

}  // namespace sample
