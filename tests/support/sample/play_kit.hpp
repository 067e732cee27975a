// What the sample-world runs of the built client read back: a log line by pattern, the running
// test's name (for its screenshot and log files) and the pixels of a screenshot that a colour
// test takes. Header-only.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>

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

}  // namespace sample
