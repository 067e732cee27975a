// The small world served on loopback, as the end-to-end client tests start it.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "support/server/test_server.hpp"
#include "support/server/world.hpp"

namespace testserver {

// A server of the small world with `options`, whose accounts start with the one character
// `first`; a server that cannot start fails the test with its reason.
inline std::unique_ptr<Server> start_small_world(WorldOptions options, Char first) {
    Config cfg;
    cfg.game = small_world(std::make_shared<Accounts>(std::move(first)), std::move(options));
    return Server::start(std::move(cfg)).value();
}
inline std::unique_ptr<Server> start_small_world(WorldOptions options = {}, std::string first = "Knight") {
    return start_small_world(std::move(options), Char{std::move(first), 1, 0x00});
}

}  // namespace testserver
