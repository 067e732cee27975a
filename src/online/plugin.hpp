// The bridge between the game-server line and the frame loop: OnlinePlugin opens the line at
// start-up (online::Server), hands every server event to the game as one online::NetEvent
// message per event in PreUpdate, sends the alive report, cuts a silent line and leaves the
// line when the window closes. Depends on net (the line), world (ready, Fetching) and the
// engine's app, time and window areas.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "engine/app/fwd.hpp"
#include "net/settings.hpp"

namespace online {

struct OnlinePlugin {
    std::optional<std::string> address;              // none: server_host(world offset)
    net::Settings settings;                          // default: the built-in settings
    std::optional<std::chrono::milliseconds> lag;    // none: VORN_LAG_MS
    void build(engine::App& app) const;
};

}  // namespace online
