// The game-server line as the frame loop sees it: the current line (online::Server), one
// message per server event (online::NetEvent) and the set of the system that hands them out
// (online::sets::Pump). The online bridge fills them; every feature that talks to the server
// reads them. Depends on net (the line) and the engine's schedule.
#pragma once

#include <memory>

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

}  // namespace online
