// The pure side of the event times: level codes, answers, the timetable and the labels.
#include "event_times/event_times.hpp"

#include <fmt/format.h>

#include <cmath>

#include "engine/base/bytes.hpp"

namespace event_times {

std::string debug(const Open& o) {
    if (std::holds_alternative<Now>(o)) return "Now";
    if (const auto* in = std::get_if<In>(&o)) return fmt::format("In({})", in->minutes);
    return "NoSchedule";
}

// Counts the steps the level lies strictly above, so a level equal to a step has not passed it.
// Level 200 with class code 0 is above 130 and 180, which gives 2, and above 80, which makes the
// second code 3. Level 0 gives 0 and 0.
std::pair<std::uint8_t, std::uint8_t> level_codes(std::uint16_t level, std::uint8_t class_code) {
    const bool second = class_code >= 12 && class_code <= 19;
    constexpr std::array<std::uint16_t, 5> FIRST{130, 180, 230, 280, 330}, SECOND{110, 160, 210, 260, 310};
    const auto& steps = second ? SECOND : FIRST;
    std::uint8_t d = 0;
    for (std::uint16_t s : steps) d = std::uint8_t(d + (level > s));
    const std::uint16_t zuzid_step = second ? 60 : 80;
    return {d, std::uint8_t(d + (level > zuzid_step))};
}

std::optional<std::pair<Kind, Open>> reply(std::span<const std::uint8_t> f) {
    // The case for event 4 reads f[6], so seven bytes are required before any event is looked at.
    if (f.size() < 7 || f[0] != 0xC1 || f[2] != 0x91) return std::nullopt;
    const auto decode = [](std::uint32_t v, std::uint32_t none) -> Open {
        if (v == none) return NoSchedule{};
        if (v == 0) return Now{};
        return In{v};
    };
    switch (f[3]) {
        case 1: return std::pair{Kind::Vadur, decode(f[4], 0xFF)};
        case 2: return std::pair{Kind::Zuzid, decode(f[4], 0xFF)};
        // The minutes are split, high byte in f[4] and low byte in f[6]: 0x01 and 0x2C give 300.
        // Here 0xFFFF means no schedule, since 0xFF is an ordinary count in two bytes.
        case 4: return std::pair{Kind::Zeruz, decode(std::uint32_t(f[4]) << 8 | f[6], 0xFFFF)};
        default: return std::nullopt;
    }
}

void store(Entry& e, const Open& o, double now) {
    if (std::holds_alternative<Now>(o)) e = {2, 0};
    else if (const auto* in = std::get_if<In>(&o)) e = {3, now + 60.0 * in->minutes};
    else e = {4, 0};
}

// The hours of each row ascend and today comes before tomorrow, so the result is sorted; scheduled
// relies on this to find the next opening.
std::vector<std::uint64_t> timetable(Kind k, std::uint64_t day_start) {
    const Row& r = TIMETABLE[std::size_t(k)];
    std::vector<std::uint64_t> out;
    for (std::uint64_t d = 0; d < 2; ++d)
        for (std::size_t i = 0; i < r.count; ++i) out.push_back(day_start + 86400 * d + 3600 * std::uint64_t(r.hours[i]));
    return out;
}

Open scheduled(Kind k, std::uint64_t s) {
    const std::uint64_t open_secs = 60ull * TIMETABLE[std::size_t(k)].open_minutes;
    const auto times = timetable(k, s - s % 86400);
    for (std::uint64_t t : times)
        if (t <= s && s < t + open_secs) return Now{};
    // Tomorrow's times matter after the last opening: at 22:00 Vadur's next is 03:00, In{300}.
    // Rounding up turns 30 seconds into 1 minute, never 0.
    for (std::uint64_t t : times)
        if (t > s) return In{std::uint32_t((t - s + 59) / 60)};
    return NoSchedule{};
}

Label label(const Entry& e, double now) {
    constexpr auto GREY = engine::render::Color::linear8(181, 181, 181);
    constexpr auto GOLD = engine::render::Color::linear8(255, 200, 80);
    switch (e.state) {
        case 0:
        case 1: return {"asking the server...", GREY};
        case 2: return {"open now", GOLD};
        case 3: {
            if (e.time <= now) return {"open now", GOLD};
            // Rounded up before the split into hours: 61 seconds read "in 2 min", and 3541 seconds
            // read "in 1 h 0 min".
            const auto m = std::uint64_t(std::ceil((e.time - now) / 60.0));
            if (m < 60) return {fmt::format("in {} min", m), engine::render::WHITE};
            return {fmt::format("in {} h {} min", m / 60, m % 60), engine::render::WHITE};
        }
        default: return {"no schedule", GREY};
    }
}

}  // namespace event_times
