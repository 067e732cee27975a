// vorn-sample: writes the sample game-data folder (made from code, no file of the game) for
// trying the client without the game's data: VORN_BUNDLE_DATA=DIR vorn-client.
// Usage: vorn-sample DIR
#include <fmt/format.h>

#include <string_view>

#include "support/sample/sample.hpp"

int main(int argc, char** argv) {
    if (argc != 2 || std::string_view(argv[1]).empty() || std::string_view(argv[1]).starts_with("-")) {
        fmt::print(stderr, "usage: vorn-sample DIR   (writes DIR/Data, DIR/maps and DIR/hd)\n");
        return 2;
    }
    const auto written = sample::write(argv[1]);
    if (!written) {
        fmt::print(stderr, "vorn-sample: {}\n", written.error());
        return 1;
    }
    fmt::print("vorn-sample: {} files ({} KB) in {}; start the client with VORN_BUNDLE_DATA={}\n", written->files,
               written->bytes / 1024, argv[1], argv[1]);
    return 0;
}
