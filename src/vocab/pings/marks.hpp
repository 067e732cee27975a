// The marks on show and the request to place one: pings::Place (every input path that marks
// a tile writes it), pings::Mark and the resource pings::Marks with its rules (applying a tag
// with the per-sender throttles, the party changing, expiry) and the questions the world map,
// the party window and the ground marks ask of it, and the party colours marks are drawn in.
// Plain types and pure functions; the pings plug-in (pings/plugin.hpp) drives them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace pings {

// What a tag carries: a ping or the sender's pin on tile (x, y) of map `map`, or the sender
// taking its pin away.
struct Ping {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Ping&, const Ping&) = default;
};
struct Pin {
    std::uint16_t map = 0;
    std::int32_t x = 0, y = 0;
    friend bool operator==(const Pin&, const Pin&) = default;
};
struct Off {
    friend bool operator==(const Off&, const Off&) = default;
};
using Tag = std::variant<Ping, Pin, Off>;

inline constexpr float PING_LIFE = 4.0f;   // seconds a ping is shown
inline constexpr float PIN_LIFE = 120.0f;  // seconds a pin stays
inline constexpr float PING_GAP = 2.0f;         // least spacing of one sender's pings
inline constexpr float OWN_PIN_GAP = 2.0f;      // ... of the hero's own pins
inline constexpr float PARTY_PIN_GAP = 1.5f;    // ... of a party member's pins

// Message: this client's own input asks to mark a tile of the hero's map.
struct Place {
    std::int32_t x = 0, y = 0;  // tile
    bool pin = false;           // false: a ping; true: a pin (or, near the own pin, taking it off)
    friend bool operator==(const Place&, const Place&) = default;
};

// One mark on show.
struct Mark {
    std::string who;            // the sender; the hero's own name for own marks
    std::int32_t x = 0, y = 0;  // tile
    float at = 0;               // clock seconds when it was placed here
    std::uint16_t map = 0;
    bool pin = false;           // false: ping; true: pin
    friend bool operator==(const Mark&, const Mark&) = default;
};

// Resource: the marks on show, in the order they were placed.
struct Marks {
    std::vector<Mark> marks;
    std::optional<std::tuple<std::uint16_t, std::int32_t, std::int32_t>> announced;  // own pin last told
    std::optional<float> last_line;                 // clock time of the last tag line sent
    std::unordered_map<std::string, float> ping_at;  // each sender's last accepted ping
    std::unordered_map<std::string, float> pin_at;   // each sender's last accepted pin

    // Applies a tag of `who` at clock time `now`; `remote`: received from the party. False
    // when the sender's throttle refused it and nothing changed. A repeated pin is accepted
    // at any spacing and keeps its time.
    bool apply(std::string_view who, const Tag& tag, bool remote, float now);
    // The party's names changed from `old_members` to `members`: drops the marks of those who
    // left (every mark but the hero's own pings when the party broke up). The count dropped.
    std::size_t party_changed(std::string_view own, std::span<const std::string> members,
                              std::span<const std::string> old_members);
    // Removes every mark at or past its lifetime; the count removed.
    std::size_t expire(float now);
    // The first pin of `who`, on whatever map: (map, x, y).
    std::optional<std::tuple<std::uint16_t, std::int32_t, std::int32_t>> mine(std::string_view who) const;
    // The marks to draw on `map` at clock time `now`, each with its sender's party slot (the
    // index in `members`; 0 for a sender outside the list): pins, and pings younger than
    // PING_LIFE, of party members or of `own`.
    std::vector<std::pair<Mark, std::size_t>> shown(std::uint16_t map, float now, std::span<const std::string> members,
                                                    std::string_view own) const;
};

// The colour of a party slot (slot modulo 5), sRGB bytes.
struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};
inline constexpr std::array<Rgb, 5> PARTY_COLOURS{{
    {255, 205, 50},   // slot 0
    {70, 200, 255},   // slot 1
    {110, 235, 90},   // slot 2
    {245, 100, 220},  // slot 3
    {255, 140, 50},   // slot 4
}};
static_assert(PARTY_COLOURS.size() == 5);
constexpr Rgb party_colour(std::size_t slot) { return PARTY_COLOURS[slot % PARTY_COLOURS.size()]; }

}  // namespace pings
