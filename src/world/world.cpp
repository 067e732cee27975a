// The world's answers to the game-server bridge: the map a server event is bound for and
// whether the world can take it now.
#include "world/world.hpp"

namespace world {

std::optional<std::uint16_t> bound_for(const net::Event& event) {
    if (auto* e = std::get_if<net::Event::EnteredWorld>(&event)) return e->map;
    if (auto* r = std::get_if<net::Event::Respawn>(&event)) return r->map;
    if (auto* raw = std::get_if<net::Event::Raw>(&event)) {
        const auto& f = raw->frame;
        if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F && f[4] == 1)
            return std::uint16_t((f[5] << 8) | f[6]);
    }
    return std::nullopt;
}

bool ready(const net::Event& event, std::uint16_t current) {
    auto map = bound_for(event);
    if (!map || *map == current) return true;
    // Another map: its files are read on demand, so the world can take it now as well.
    return true;
}

}  // namespace world
