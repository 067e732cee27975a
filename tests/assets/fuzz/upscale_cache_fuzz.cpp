// libFuzzer target for the picture cache's files as a later start finds them in the user
// folder (written by an older client, cut short, swollen or foreign): the head checked, and
// the body read and unpacked only when the head promises exactly the file's length. Built only
// with clang (target upscale_cache_fuzz). Input: [width][height][cache file]. A crash, a
// sanitizer report or a broken promise (a trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "assets/upscale.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The source every seed was written for (tests/support/fuzz/seeds.cpp).
const assets::Source SOURCE{"Data/Interface/fuzz.OZT", 1234, 5678};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const std::uint32_t w = data[0], h = data[1];
    const std::vector<std::uint8_t> file(data + 2, data + size);
    std::uint64_t most_head = 0;
    bool whole_read = false;
    const auto first = [&](std::uint64_t n) -> std::optional<std::vector<std::uint8_t>> {
        most_head = std::max(most_head, n);
        return std::vector<std::uint8_t>(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(n, file.size())));
    };
    const auto whole = [&](std::uint64_t n) -> std::optional<std::vector<std::uint8_t>> {
        // Only a file exactly as long as its head says is read whole.
        check(n == file.size());
        whole_read = true;
        return file;
    };
    const auto got = assets::read_upscaled("fuzz", file.size(), first, whole, SOURCE, w, h);
    check(most_head <= assets::upscaled_head_size(SOURCE));
    if (got) {
        check(whole_read && got->width == w && got->height == h);
        check(got->rgba.size() == std::size_t{w} * h * 4);
    }
    return 0;
}
