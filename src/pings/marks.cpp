// The questions asked of the marks on show.
#include "pings/marks.hpp"

#include <algorithm>

namespace pings {

std::optional<std::tuple<std::uint16_t, std::int32_t, std::int32_t>> Marks::mine(std::string_view who) const {
    for (const Mark& m : marks)
        if (m.pin && m.who == who) return std::tuple{m.map, m.x, m.y};
    return std::nullopt;
}

std::vector<std::pair<Mark, std::size_t>> Marks::shown(std::uint16_t map, float now, std::span<const std::string> members,
                                                       std::string_view own) const {
    std::vector<std::pair<Mark, std::size_t>> out;
    for (const Mark& m : marks) {
        if (m.map != map) continue;
        // A ping past its time is hidden before the expiry removes it; NaN ages are hidden too.
        if (!m.pin && !(now - m.at < PING_LIFE)) continue;
        const auto it = std::ranges::find(members, m.who);
        if (it == members.end() && m.who != own) continue;
        out.emplace_back(m, it == members.end() ? 0 : std::size_t(it - members.begin()));
    }
    return out;
}

}  // namespace pings
