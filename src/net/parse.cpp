// Typed decoding of in-world frames into net::Event values. Frames it does not understand
// yield nothing; the session delivers every frame whole as net::Event::Raw regardless.
#include "net/session.hpp"

namespace net {

std::vector<Event> parse(std::span<const std::uint8_t> frame) {
    (void)frame;
    return {};
}

}  // namespace net
