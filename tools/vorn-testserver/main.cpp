// vorn-testserver: a tiny scripted world on loopback to try the client without a real server.
// Any account and password log in; the list holds one character; characters can be created
// and deleted on the select screen; entering puts the chosen one on map 0.
// With --data DIR it first writes a small synthetic game-data folder (map 0's world folder, its
// tile textures and the hero's skeleton) for the client's VORN_DATA.
// Usage: vorn-testserver [--port N] [--product] [--name NAME] [--data DIR]   (default port 44406)
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/base/text.hpp"
#include "support/formats/formats.hpp"
#include "support/server/test_server.hpp"
#include "worlds/worlds.hpp"

namespace {

struct Args {
    std::uint16_t port = 44406;
    bool product = false;
    std::string name = "Ayla";
    std::optional<std::string> data;
};

std::optional<Args> parse(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--product") {
            a.product = true;
        } else if (arg == "--port" && i + 1 < argc) {
            auto p = text::parse_uint<std::uint16_t>(argv[++i]);
            if (!p) return std::nullopt;
            a.port = *p;
        } else if (arg == "--name" && i + 1 < argc) {
            a.name = argv[++i];
        } else if (arg == "--data" && i + 1 < argc) {
            a.data = argv[++i];
        } else {
            return std::nullopt;
        }
    }
    return a;
}

// Map 0's world folder with patterned planes and a plain colour for every ground tile, and the
// hero's skeleton, without which the client does not start.
void write_data(const std::filesystem::path& dir) {
    namespace tf = test_formats;
    tf::write_terrain(dir / "World1", 1, true);
    std::uint8_t shade = 0;
    for (std::string_view name : worlds::standard_tiles()) {
        shade = std::uint8_t(shade + 17);
        tf::write(dir / "World1" / fmt::format("{}.OZJ", name),
                  tf::ozj(tf::Pic::solid(64, 64, std::uint8_t(60 + shade / 2), std::uint8_t(200 - shade / 2), 60)));
    }
    tf::write(dir / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
}

}  // namespace

int main(int argc, char** argv) {
    auto args = parse(argc, argv);
    if (!args) {
        fmt::print(stderr, "usage: vorn-testserver [--port N] [--product] [--name NAME] [--data DIR]\n");
        return 2;
    }
    if (args->data) {
        write_data(*args->data);
        fmt::print("vorn-testserver: synthetic game data in {} (VORN_DATA)\n", *args->data);
    }
    for (;;) {
        testserver::Config cfg;
        cfg.entry = args->product ? testserver::product_entry() : testserver::dev_entry();
        cfg.game = testserver::tiny_world(args->name);
        cfg.product_keys = args->product;
        cfg.entry_port = args->port;
        cfg.step_timeout = std::chrono::minutes(10);  // the player types the password meanwhile
        cfg.accept_timeout = std::chrono::seconds(30);
        auto server = testserver::Server::start(std::move(cfg));
        if (!server) {
            fmt::print(stderr, "vorn-testserver: {}\n", server.error());
            return 1;
        }
        fmt::print("vorn-testserver: {} server at {} (game port {}), character \"{}\"\n",
                   args->product ? "product" : "development", (*server)->address(), (*server)->game_port(), args->name);
        // The client trusts only its built-in key; this test key must be named to it.
        if (args->product)
            fmt::print("vorn-testserver: start the client with VORN_IDENTITY_KEY={:02x}\n",
                       fmt::join(testserver::PUBLIC_KEY, ""));
        std::fflush(stdout);
        while (!(*server)->wait_closed(std::chrono::hours(1))) {
        }
        for (const auto& f : (*server)->wait(std::chrono::milliseconds(0))) fmt::print("vorn-testserver: {}\n", f);
        fmt::print("vorn-testserver: client gone, {} frames received on the game line\n", (*server)->received().size());
    }
}
