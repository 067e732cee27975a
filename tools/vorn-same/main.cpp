// vorn-same A.png B.png [TOLERANCE]: whether two screenshots show the same picture, channel by
// channel within TOLERANCE (out of 255, default 1). Prints the largest difference, how many
// pixels differ at all and how many pass the tolerance; exit 0 when none does, 1 when some do,
// 2 when a file cannot be read or the sizes differ. bench/same_look.sh drives it.
#include <fmt/format.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

std::optional<vorn::Texture> picture(const char* path) {
    auto bytes = vorn::read(path);
    if (!bytes) return std::nullopt;
    return vorn::decode_picture(*bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        fmt::print(stderr, "usage: vorn-same A.png B.png [TOLERANCE]\n");
        return 2;
    }
    const int tolerance = argc > 3 ? std::atoi(argv[3]) : 1;
    const auto a = picture(argv[1]), b = picture(argv[2]);
    if (!a || !b) {
        fmt::print(stderr, "vorn-same: cannot read {}\n", !a ? argv[1] : argv[2]);
        return 2;
    }
    if (a->width != b->width || a->height != b->height || a->rgba.size() != b->rgba.size()) {
        fmt::print(stderr, "vorn-same: sizes differ: {}x{} and {}x{}\n", a->width, a->height, b->width, b->height);
        return 2;
    }
    int largest = 0;
    std::size_t differ = 0, over = 0;
    for (std::size_t i = 0; i + 3 < a->rgba.size(); i += 4) {
        int d = 0;
        for (std::size_t c = 0; c < 4; ++c) d = std::max(d, std::abs(int(a->rgba[i + c]) - int(b->rgba[i + c])));
        largest = std::max(largest, d);
        differ += d > 0;
        over += d > tolerance;
        // Where the first few lie, to find what drew them.
        if (d > tolerance && over <= 8) {
            const std::size_t px = i / 4;
            fmt::print("  at {},{}: {} {} {} {} against {} {} {} {}\n", px % a->width, px / a->width, a->rgba[i],
                       a->rgba[i + 1], a->rgba[i + 2], a->rgba[i + 3], b->rgba[i], b->rgba[i + 1], b->rgba[i + 2],
                       b->rgba[i + 3]);
        }
    }
    fmt::print("{} {}: largest difference {}/255, {} pixels differ, {} past {}\n", argv[1], argv[2], largest, differ,
               over, tolerance);
    return over ? 1 : 0;
}
