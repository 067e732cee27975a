// vorn-sample: writes the sample game-data folder (made from code, no file of the game) for
// trying the client without the game's data: VORN_BUNDLE_DATA=DIR vorn-client. With --map it
// writes only the small world folder of map N into DIR (round X,Y, default the home tile), for
// a test server that enters the hero there (vorn-testserver --map N --at X,Y).
// With --touch-pictures it writes the touch HUD's pictures into DIR: the repository's
// touch_pictures folder, which the client builds in, is made so.
// Usage: vorn-sample DIR [--map N [--at X,Y]] | vorn-sample --touch-pictures DIR
#include <fmt/format.h>

#include <optional>
#include <string_view>

#include "engine/base/text.hpp"
#include "support/sample/sample.hpp"

namespace {

constexpr const char* USAGE =
    "usage: vorn-sample DIR [--map N [--at X,Y]]   (writes DIR/Data, DIR/maps and DIR/hd)\n"
    "       vorn-sample --touch-pictures DIR       (writes the touch HUD's pictures into DIR)\n";

struct Args {
    std::string_view dir;
    std::optional<std::uint16_t> map{};
    std::uint8_t x = sample::HOME_X, y = sample::HOME_Y;
};

std::optional<Args> parse(int argc, char** argv) {
    if (argc < 2 || std::string_view(argv[1]).empty() || std::string_view(argv[1]).starts_with("-")) return std::nullopt;
    Args a{argv[1]};
    bool at = false;
    for (int i = 2; i < argc; i += 2) {
        if (i + 1 >= argc) return std::nullopt;
        const std::string_view opt = argv[i], v = argv[i + 1];
        if (opt == "--map" && !a.map) {
            a.map = text::parse_uint<std::uint16_t>(v);
            if (!a.map) return std::nullopt;
        } else if (opt == "--at" && !at) {
            const auto comma = v.find(',');
            const auto x = text::parse_uint<std::uint8_t>(v.substr(0, comma));
            const auto y = comma == std::string_view::npos ? std::nullopt : text::parse_uint<std::uint8_t>(v.substr(comma + 1));
            if (!x || !y) return std::nullopt;
            a.x = *x, a.y = *y, at = true;
        } else {
            return std::nullopt;
        }
    }
    if (at && !a.map) return std::nullopt;
    return a;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string_view(argv[1]) == "--touch-pictures") {
        const auto written = sample::write_touch_pictures(argv[2]);
        if (!written) {
            fmt::print(stderr, "vorn-sample: {}\n", written.error());
            return 1;
        }
        fmt::print("vorn-sample: {} touch pictures in {}\n", written->files, argv[2]);
        return 0;
    }
    const auto args = parse(argc, argv);
    if (!args) {
        fmt::print(stderr, "{}", USAGE);
        return 2;
    }
    const auto written = args->map ? sample::write_map(args->dir, *args->map, args->x, args->y) : sample::write(args->dir);
    if (!written) {
        fmt::print(stderr, "vorn-sample: {}\n", written.error());
        return 1;
    }
    if (args->map)
        fmt::print("vorn-sample: map {} round ({}, {}): {} files ({} KB) in {}\n", *args->map, args->x, args->y,
                   written->files, written->bytes / 1024, args->dir);
    else
        fmt::print("vorn-sample: {} files ({} KB) in {}; start the client with VORN_BUNDLE_DATA={}\n", written->files,
                   written->bytes / 1024, args->dir, args->dir);
    return 0;
}
