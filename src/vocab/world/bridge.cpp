// The bridge's questions about the map: carried, bound_for, ready.
#include "vocab/world/bridge.hpp"

#include <variant>

namespace world {

std::optional<Carried> carried(const net::Event& event) {
    if (auto* e = std::get_if<net::Event::EnteredWorld>(&event)) return Carried{e->map, false};
    if (auto* r = std::get_if<net::Event::Respawn>(&event)) return Carried{r->map, false};
    if (auto* m = std::get_if<net::Event::Moved>(&event); m && m->map && m->map_flag && !m->who)
        return Carried{*m->map, true};
    return std::nullopt;
}

std::pair<bool, std::uint16_t> bound_for(const net::Event& event, std::uint16_t default_map) {
    if (auto c = carried(event)) return {true, c->map};
    if (auto* raw = std::get_if<net::Event::Raw>(&event)) {
        const auto& f = raw->frame;
        if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x1C && f[3] == 0x0F && f[4] == 1)
            return {true, std::uint16_t((f[5] << 8) | f[6])};
    }
    return {false, default_map};
}

bool ready(const net::Event&, std::uint16_t) {
    // A map's files are read when it is switched to; nothing is ever fetched first.
    return true;
}

}  // namespace world
