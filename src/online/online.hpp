// The bridge between the game-server line and the frame loop: OnlinePlugin opens the line at
// start-up (online::Server), hands every server event to the game as one online::NetEvent
// message per event in PreUpdate, sends the alive report, cuts a silent line and leaves the
// line when the window closes. Depends on net (the line), world (ready, Fetching) and the
// engine's app, time and window areas.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/fwd.hpp"
#include "engine/ecs/schedule.hpp"
#include "net/net.hpp"

namespace online {

namespace sets {
// The set of online::pump: systems that read this frame's server events order after it.
inline constexpr engine::ecs::SystemSet Pump{"online::Pump"};
}  // namespace sets

// Resource: the current line. Replaced whole when a new line is needed; the old handle is
// dropped with it.
struct Server {
    std::unique_ptr<net::Net> line;

    net::Net* operator->() const { return line.get(); }
    net::Net& get() const { return *line; }
};

// Message: one server event, in the order the session thread produced them.
struct NetEvent {
    net::Event event;
};

// Resource: how the line is opened and paced; OnlinePlugin fills it.
struct Setup {
    std::optional<std::string> address;          // none: server_host()
    net::Settings net;                           // the line's time-outs and clock
    std::chrono::milliseconds lag{0};            // every event held back this long (VORN_LAG_MS)
    std::chrono::duration<double> alive_every{20.0};  // alive report period, real time
    float dead_after = 15.0f;                    // seconds of silence after a request ...
    double dead_grace = 3.0;                     // ... and then these seconds more, real time
};

struct OnlinePlugin {
    std::optional<std::string> address;              // none: server_host()
    net::Settings settings;                          // default: the built-in settings
    std::optional<std::chrono::milliseconds> lag;    // none: VORN_LAG_MS
    void build(engine::App& app) const;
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

}  // namespace online
