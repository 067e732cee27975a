// The online bridge's settings (online::Setup) and the pure parts of its systems: the window
// title, the lag and leave settings, the corpse filter. The line and its events are in
// vocab/online/online.hpp; the plug-in is in online/plugin.hpp.
#pragma once

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "engine/ecs/messages.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"

namespace online {

// Resource: how the line is opened and paced; OnlinePlugin fills it.
struct Setup {
    std::optional<std::string> address;          // none: server_host(world offset)
    net::Settings net;                           // the line's time-outs and clock
    std::chrono::milliseconds lag{0};            // every event held back this long (VORN_LAG_MS)
    std::chrono::duration<double> alive_every{20.0};  // alive report period, real time
    float dead_after = 15.0f;                    // seconds of silence after a request ...
    double dead_grace = 3.0;                     // ... and then these seconds more, real time
};

// [SECTION] Pure parts of the systems, for tests

// The window title for a status text: "Kessa Zuvivaz - offline" for any "offline..." text
// longer than 6 bytes, else "Kessa Zuvivaz - {text}".
std::string title_for(std::string_view status);

// VORN_LAG_MS: a positive decimal number of milliseconds; anything else is no delay (0).
std::chrono::milliseconds lag_from(std::optional<std::string_view> value);
// VORN_LAG_MS, read once per process.
std::chrono::milliseconds lag();

// VORN_LEAVE: "{seconds} {mode}"; none without a space or with an unparsable delay.
struct Leave {
    double after = 0;  // seconds of real time
    std::string mode;
};
std::optional<Leave> leave_from(std::string_view value);

// Whether the hero's corpse makes the bridge drop this event (hits and actions aimed at him).
bool aimed_at_corpse(const net::Event& event);

// Hands the frame buffers of the server events about to be dropped (the older half of the
// messages, just before their swap) back to `line`, for its session to read new frames into.
void recycle(std::span<engine::ecs::Messages<NetEvent>::Entry> dying, const net::Shared& line);

}  // namespace online
