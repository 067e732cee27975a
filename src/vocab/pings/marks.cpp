// The marks on show: applying tags under the per-sender throttles, the party changing,
// expiry, and the questions asked of them.
#include "vocab/pings/marks.hpp"

#include <algorithm>

namespace pings {

namespace {

// The sender's last accepted time is recent enough to refuse another; a NaN spacing refuses.
bool too_soon(const std::unordered_map<std::string, float>& at, std::string_view who, float now, float gap) {
    const auto it = at.find(std::string(who));
    // A sender with no entry passes. With a gap of 2 and a last time of 10, 11.9 is refused and 12
    // passes.
    return it != at.end() && !(now - it->second >= gap);
}

void remove_of(std::vector<Mark>& marks, std::string_view who, bool pin) {
    std::erase_if(marks, [&](const Mark& m) { return m.pin == pin && m.who == who; });
}

bool in(std::span<const std::string> names, std::string_view who) { return std::ranges::find(names, who) != names.end(); }

}  // namespace

bool Marks::apply(std::string_view who, const Tag& tag, bool remote, float now) {
    // Taking a pin off skips the throttle but leaves pin_at alone, so a new pin still waits out
    // the gap since the last accepted one.
    if (std::holds_alternative<Off>(tag)) {
        remove_of(marks, who, true);
        return true;
    }
    if (const auto* p = std::get_if<Pin>(&tag)) {
        // Must come before the throttle, or a quick repeat would be refused. pin_at is not moved
        // either.
        const bool same = std::ranges::any_of(
            marks, [&](const Mark& m) { return m.pin && m.who == who && m.map == p->map && m.x == p->x && m.y == p->y; });
        if (same) return true;
        if (too_soon(pin_at, who, now, remote ? PARTY_PIN_GAP : OWN_PIN_GAP)) return false;
        // Written only on acceptance, so refused tries do not lengthen the wait.
        pin_at[std::string(who)] = now;
        // Removing before adding keeps one pin per sender and moves the new one to the end of the
        // order.
        remove_of(marks, who, true);
        marks.push_back({std::string(who), p->x, p->y, now, p->map, true});
        return true;
    }
    const Ping& p = std::get<Ping>(tag);
    if (too_soon(ping_at, who, now, PING_GAP)) return false;
    ping_at[std::string(who)] = now;
    // Clears only the sender's ping; its pin stays, and the two kinds are throttled separately.
    remove_of(marks, who, false);
    marks.push_back({std::string(who), p.x, p.y, now, p.map, false});
    return true;
}

std::size_t Marks::party_changed(std::string_view own, std::span<const std::string> members,
                                 std::span<const std::string> old_members) {
    const std::size_t before = marks.size();
    // Fewer than two names counts as no party. If neither the old nor the new list reaches two,
    // nothing is dropped.
    if (members.size() >= 2)
        std::erase_if(marks, [&](const Mark& m) { return m.who != own && !in(members, m.who); });
    else if (old_members.size() >= 2)
        std::erase_if(marks, [&](const Mark& m) { return m.who != own || m.pin; });
    return before - marks.size();
}

std::size_t Marks::expire(float now) {
    // A ping placed at 10 goes at 14, a pin at 130. A NaN age compares false, so that mark stays
    // in the list.
    return std::erase_if(marks, [&](const Mark& m) { return now - m.at >= (m.pin ? PIN_LIFE : PING_LIFE); });
}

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
        // Own marks pass even when the member list is empty, and then take slot 0.
        if (it == members.end() && m.who != own) continue;
        out.emplace_back(m, it == members.end() ? 0 : std::size_t(it - members.begin()));
    }
    return out;
}

}  // namespace pings
