// Pure rules of dressing the hero (the system player::wear is in systems.cpp).
#include "player/wear.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "player/internal.hpp"
#include "vocab/player/stance.hpp"
#include "worlds/worlds.hpp"

namespace player {

net::Worn worn_of(const items::Item& item) {
    net::Worn w;
    w.index = item.number;
    w.group = item.group;
    w.level = item.level;
    // The highest of the three low bits wins, so excellent 6 (bits 2 and 1) gives extra 3. Higher
    // bits count only for the flag: excellent 8 leaves extra 0 but still sets flag.
    w.extra = item.excellent & 4 ? 3 : item.excellent & 2 ? 2 : item.excellent & 1 ? 1 : 0;
    w.flag = item.excellent != 0;
    return w;
}

// Starts with every slot empty and fills in just the slots found in the map. Keys of 9 and above,
// such as the ring slots ring_monster reads, are never looked up.
net::WornSet look_of(const std::map<std::uint8_t, items::Item>& items) {
    net::WornSet look{};
    for (std::uint8_t s = 0; s < 9; ++s)
        if (auto it = items.find(s); it != items.end()) look[s] = worn_of(it->second);
    return look;
}

namespace {

std::optional<std::uint32_t> number(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    // One leading plus is accepted and removed, but a second one is refused here: "+5" reads as 5,
    // "++5" as nothing.
    if (s.empty() || s.front() == '+') return std::nullopt;
    return text::parse_uint<std::uint32_t>(s);
}

}  // namespace

// Edits the look in place, entry by entry from the left, so a later entry for the same slot wins
// and slots not named keep what they had.
void dev_wear(net::WornSet& look, std::string_view value) {
    while (!value.empty()) {
        const auto cut = value.find(';');
        const std::string_view entry = value.substr(0, cut);
        // The rest is cut off before the entry is examined, so each continue below moves on to the
        // next entry instead of looping on the same one.
        value = cut == std::string_view::npos ? std::string_view{} : value.substr(cut + 1);
        const auto colon = entry.find(':');
        if (colon == std::string_view::npos) continue;
        const auto slot = number(entry.substr(0, colon));
        if (!slot || *slot > 7) continue;
        // Slot 7 can only be emptied here; whatever follows its colon is not read.
        if (*slot == 7) {
            look[7].reset();
            continue;
        }
        std::string_view rest = entry.substr(colon + 1);
        std::optional<std::uint32_t> parts[3];
        std::size_t n = 0;
        bool bad = false;
        while (true) {
            const auto comma = rest.find(',');
            // Tested before the write below, so a fourth part as in "0:1,2,3,4" marks the entry
            // bad instead of running past parts[3].
            if (n == 3) {
                bad = true;
                break;
            }
            parts[n++] = number(rest.substr(0, comma));
            if (comma == std::string_view::npos) break;
            rest = rest.substr(comma + 1);
        }
        // The order matters: the empty tests come before the dereferences. The range tests keep
        // the narrowing casts below from changing a value.
        bad = bad || n < 2 || !parts[0] || !parts[1] || (n == 3 && !parts[2]) || *parts[0] > 255 || *parts[1] > 0xFFFF ||
              (n == 3 && *parts[2] > 255);
        // A bad slot number skips the entry, but a bad value for a good slot empties that slot:
        // "2:5" has one part and clears slot 2.
        if (bad) {
            look[*slot].reset();
            continue;
        }
        net::Worn w;
        w.group = std::uint8_t(*parts[0]);
        w.index = std::uint16_t(*parts[1]);
        w.level = n == 3 ? std::uint8_t(*parts[2]) : 0;
        look[*slot] = w;
    }
}

bool mount_refused(const net::WornSet& look, std::uint16_t map) {
    const auto& p = look[PET];
    if (!p || p->group != 13) return false;
    const bool zeruz = worlds::is_event_map(map);
    switch (p->index) {
        // Index 2 is refused on one map more than index 3, which stays allowed on MAP_VAZERI
        // unless that counts as an event map.
        case 2: return map == worlds::MAP_REVAVO || map == worlds::MAP_VAZERI || zeruz;
        case 3: return map == worlds::MAP_REVAVO || zeruz;
        case 4: case 5: case 37: case 80: return zeruz;
        default: return false;
    }
}

std::optional<std::uint16_t> ring_monster(const std::map<std::uint8_t, items::Item>& items) {
    constexpr std::uint16_t BY_LEVEL[] = {2, 7, 14, 8, 9, 41};
    static_assert(std::size(BY_LEVEL) == 6);
    // Slot 10 is tried first. A ring there that fails the test below does not end the search, so
    // slot 11 still gets its turn.
    for (std::uint8_t slot : {10, 11}) {
        auto it = items.find(slot);
        if (it == items.end()) continue;
        const items::Item& r = it->second;
        // The level limit also keeps the index inside BY_LEVEL: level 0 gives 2, level 5 gives 41,
        // and level 6 is no match.
        if (r.group == 13 && r.number == 10 && r.level <= 5) return BY_LEVEL[r.level];
    }
    return std::nullopt;
}

bool weapons_on_back(std::uint16_t map, std::size_t action, bool safe) {
    // Comes first so that an arena map keeps the weapons in hand even when the safe flag is set or
    // the action is in the range below.
    if (worlds::is_arena_map(map)) return false;
    if (worlds::is_water_map(map) && (action == 24 || action == 33)) return true;
    return (action >= 187 && action <= 218) || safe;
}

net::WornSet zeruz_look(net::WornSet look, std::uint32_t class_) {
    const auto item = [](std::uint8_t g, std::uint16_t i) {
        net::Worn w;
        w.group = g;
        w.index = i;
        return std::optional<net::Worn>(w);
    };
    // The comma joins both assignments into the one branch, so each class sets both hands and
    // nothing is left over from the look passed in.
    if (class_ == 1) look[RIGHT] = item(5, 5), look[LEFT].reset();
    else if (class_ == 3) look[RIGHT] = item(4, 19), look[LEFT].reset();
    else look[RIGHT] = item(0, 16), look[LEFT] = item(0, 16);
    look[WINGS].reset();
    look[PET].reset();
    return look;
}

}  // namespace player
