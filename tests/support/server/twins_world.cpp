/*
 * Plays a looping scene through repeated ticks: the twins appear, timed buffs run while they
 * strike the hero in turn, then they die, vanish and start over. Flags and counters in TwinsPlay
 * keep each step from going out twice in a round. Times count from the tick that showed them.
 */
#include "support/server/twins_world.hpp"

#include <array>

#include "support/server/model_looks_world.hpp"

namespace testserver {

namespace {

using namespace std::chrono_literals;

// The cues after they came: which buff goes on or off for whom.
struct Cue {
    std::chrono::milliseconds at;
    std::uint16_t id;
    std::uint8_t buff;
    bool on;
};
// Keep the rows in time order, since tick stops at the first one not yet due. Buff 91 has no off
// row: the fall clears it.
constexpr std::array<Cue, 11> CUES = {{
    {3s, WORLD_HERO_ID, 93, true},       // the red twin's spell on the hero
    {4s, TWIN_VIOLET.id, 96, true},      // Bulwark: the violet twin taunts
    {5s, TWIN_RED.id, 95, true},         // Frenzy
    {6s, WORLD_HERO_ID, 94, true},       // the violet twin's spell
    {7s, TWIN_VIOLET.id, 97, true},      // the Undying Pact
    {8s, WORLD_HERO_ID, 91, true},       // the red twin's curse mark
    {9s, WORLD_HERO_ID, 93, false},
    {9s, WORLD_HERO_ID, 94, false},
    {11s, TWIN_VIOLET.id, 96, false},
    {12s, TWIN_RED.id, 95, false},
    {13s, TWIN_VIOLET.id, 97, false},
}};
constexpr std::chrono::milliseconds FALL_AFTER{16s}, GONE_AFTER{20s}, BACK_AFTER{26s};

}  // namespace

Bytes twin_in_view(const Dweller& d) {
    return frame(net::C2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8),
                           std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00});
}

void TwinsPlay::tick(std::chrono::milliseconds since, std::vector<Bytes>& out) {
    if (every.count() <= 0 || since.count() < 0) return;
    if (!shown) {
        out.push_back(twin_in_view(TWIN_RED));
        out.push_back(twin_in_view(TWIN_VIOLET));
        shown = true;
        came = since;
    }
    const auto in = since - came;
    for (; cues < CUES.size() && in >= CUES[cues].at; ++cues) out.push_back(buff_frame(CUES[cues].id, CUES[cues].buff, CUES[cues].on));
    if (!fallen && in >= FALL_AFTER) {
        out.push_back(death_frame(TWIN_RED.id));
        out.push_back(death_frame(TWIN_VIOLET.id));
        out.push_back(buff_frame(WORLD_HERO_ID, 91, false));
        fallen = true;
    }
    if (!gone && in >= GONE_AFTER) {
        out.push_back(gone_frame(TWIN_RED.id));
        out.push_back(gone_frame(TWIN_VIOLET.id));
        gone = true;
    }
    // Only the interval survives the reset, so the next tick shows the twins again and takes a new
    // start time.
    if (in >= BACK_AFTER) {
        *this = TwinsPlay{every};
        return;
    }
    // Blows still owed when the twins fall are dropped.
    if (fallen) return;
    // Late ticks catch up: with `every` at 2s and none sent, 5s in sends two, red then violet.
    for (; in >= every * (attacks + 1); ++attacks)
        out.push_back(attack_frame(attacks % 2 ? TWIN_VIOLET.id : TWIN_RED.id, WORLD_HERO_ID));
}

}  // namespace testserver
