// When Vadur Uvuror, Zuzid Ezazod and Zeruz Ozedar open next: event_times::Times (one entry per
// event: asked, open now, opens at a time, no schedule), event_times::Asking (set while a
// question is outstanding; the event maps keep quiet about the same answers meanwhile), the
// built-in UTC timetable and the window's labels. Depends on the engine alone.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "engine/render/color.hpp"

namespace event_times {

enum class Kind : std::uint8_t { Vadur = 0, Zuzid = 1, Zeruz = 2 };
inline constexpr std::array<std::string_view, 3> NAMES{"Vadur Uvuror", "Zuzid Ezazod", "Zeruz Ozedar"};
inline constexpr std::array<std::uint8_t, 3> WIRE{1, 2, 4};  // the event byte of questions and answers

// An opening state: open now, opens in so many minutes, or no opening planned.
struct Now {
    friend constexpr bool operator==(Now, Now) = default;
};
struct In {
    std::uint32_t minutes = 0;
    friend constexpr bool operator==(In, In) = default;
};
struct NoSchedule {
    friend constexpr bool operator==(NoSchedule, NoSchedule) = default;
};
using Open = std::variant<Now, In, NoSchedule>;
// "Now", "In(5)" or "NoSchedule".
std::string debug(const Open& o);

// One event's entry: state 0 not asked, 1 asked (time: when), 2 open now, 3 opens at time,
// 4 no schedule. Times are seconds of the engine clock.
struct Entry {
    std::uint8_t state = 0;
    double time = 0;
    friend constexpr bool operator==(const Entry&, const Entry&) = default;
};

// Resource.
struct Times {
    std::array<Entry, 3> entries{};
    friend constexpr bool operator==(const Times&, const Times&) = default;
};

// Resource: a question of the window is outstanding (state 1 somewhere). Read by the event
// maps, which leave the opening-time answers to the window meanwhile.
struct Asking {
    bool on = false;
};

inline constexpr std::string_view PANE = "event times";
inline constexpr double WAIT_SECS = 3;

// The level codes of the questions for a hero's level and class code (windows::class_code):
// (Vadur Uvuror, Zuzid Ezazod). Codes 12 to 19, the fourth and fifth classes, take the lower
// level steps.
std::pair<std::uint8_t, std::uint8_t> level_codes(std::uint16_t level, std::uint8_t class_code);
// An answer C1 91 (7 bytes or more): the event and its state; none for other frames and events.
std::optional<std::pair<Kind, Open>> reply(std::span<const std::uint8_t> f);
// Stores a state into an entry (state 2, 3 with now + 60 m, or 4).
void store(Entry& e, const Open& o, double now);

// [SECTION] The built-in timetable

struct Row {
    std::array<std::uint8_t, 6> hours{};
    std::uint8_t count = 0;
    std::uint32_t open_minutes = 0;
};
inline constexpr std::array<Row, 3> TIMETABLE = {{
    {{3, 9, 15, 21}, 4, 1},            // Vadur Uvuror
    {{2, 6, 10, 14, 18, 22}, 6, 1},    // Zuzid Ezazod
    {{1, 5, 9, 13, 17, 21}, 6, 5},     // Zeruz Ozedar
}};
static_assert(TIMETABLE.size() == 3, "one row per event");
// The opening times of today and tomorrow (seconds since the epoch) from midnight `day_start`.
std::vector<std::uint64_t> timetable(Kind k, std::uint64_t day_start);
// The timetable's state of the event at Unix time `s`.
Open scheduled(Kind k, std::uint64_t s);

// [SECTION] The window

struct Label {
    std::string text;
    engine::render::Color colour;
    friend bool operator==(const Label&, const Label&) = default;
};
Label label(const Entry& e, double now);

}  // namespace event_times
