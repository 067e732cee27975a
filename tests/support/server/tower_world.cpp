/*
 * Plays a tower event from the gateway talk to the victory as hand-built frames. answer() replies
 * to the talk, the state question and the entry request, and the last of these rewrites the hero's
 * spot that the caller passes in. tick() sees the changed map in that spot, starts its own time
 * count and sends the course's frames as they fall due. The spot is the only link between the two,
 * so both need the same one.
 */
#include "support/server/tower_world.hpp"

#include <utility>

namespace testserver {

using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t TOWER_USERS = 3;

Bytes d1(Bytes body) {
    body.insert(body.begin(), 0xD1);
    return frame(0xC1, body);
}
Bytes le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

}  // namespace

// The last field goes low byte first: a remain of 300 ends the frame as 2C 01 00 00.
Bytes tower_info(std::uint8_t state, std::uint8_t detail, bool enter, std::uint8_t users, std::uint32_t remain) {
    Bytes body{0x00, state, detail, std::uint8_t(enter ? 1 : 0), users};
    const Bytes r = le32(remain);
    body.insert(body.end(), r.begin(), r.end());
    return d1(body);
}

Bytes tower_state(bool change, std::uint8_t state, std::uint8_t detail) {
    return d1({std::uint8_t(change ? 3 : 2), state, detail});
}

Bytes gateway_in_view() {
    const Dweller& d = WORLD_GATEWAY;
    return frame(0xC2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number), d.x,
                        d.y, d.x, d.y, 0x00, 0x00});
}

// Entries must stay in ascending time, because tick() stops at the first one that is not due yet.
std::vector<TowerFrame> tower_course() {
    Bytes limit = le32(600000);
    limit.insert(limit.begin(), 0x05);
    return {{500ms, tower_state(false, 2, 1)},
            {800ms, d1(limit)},
            {1s, tower_state(true, 2, 2)},  // Zodo rises: the camera flies to her
            {1500ms, d1({0x07, 12, TOWER_USERS})},
            {3s, tower_state(true, 2, 3)},  // the battle box
            {5s, d1({0x06, 0, 0, 0})},       // storm: the kind is byte 6 of the 7
            {7s, d1({0x06, 0, 0, 1})},       // stone rain
            {9s, d1({0x07, 4, TOWER_USERS})},
            {11s, tower_state(true, 2, 16)},  // Zodo dies; the fall follows her end shot
            {22s, tower_state(true, 3, 0)},
            {24s, tower_state(true, 3, 2)},  // the fall ends: the Nightmare battle
            {25s, tower_state(true, 3, 3)},
            {27s, d1({0x07, 1, TOWER_USERS})},
            {31s, d1({0x04, 1})},  // success
            {33s, tower_state(true, 3, 4)}};  // victory
}

// nullopt leaves a frame to other handlers, while an empty Answer takes it without a reply.
std::optional<Answer> TowerPlay::answer(const Bytes& f, Spot& at) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30) {
        const std::uint16_t id = std::uint16_t((f[3] << 8 | f[4]) & 0x7FFF);
        if (id != WORLD_GATEWAY.id) return std::nullopt;
        talking_ = true;
        return Answer{{tower_info(2, 1, true, TOWER_USERS, 300)}};
    }
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != 0xD1) return std::nullopt;
    if (f[3] == 0x00) {
        talking_ = false;
        return Answer{{tower_info(2, 1, true, TOWER_USERS, 300)}};
    }
    if (f[3] != 0x01) return Answer{};
    // The exchange moves the hero and keeps the old map, which the warp frame still needs.
    const std::uint16_t from = std::exchange(at, Spot{TOWER_SPOT.map, TOWER_SPOT.x, TOWER_SPOT.y}).map;
    return Answer{{warped(TOWER_SPOT, from)}};
}

bool TowerPlay::first_question(const Bytes& f) const {
    return talking_ && f.size() >= 4 && f[0] == 0xC1 && f[2] == 0xD1 && f[3] == 0x00;
}

// map_ starts empty, so the first call counts as an arrival; leaving and coming back replays the
// course from its start.
void TowerPlay::tick(std::chrono::milliseconds now, const Spot& at, std::vector<Bytes>& out) {
    if (map_ != at.map) {
        map_ = at.map;
        came_ = now;
        sent_ = 0;
    }
    if (at.map != TOWER_SPOT.map) return;
    static const std::vector<TowerFrame> COURSE = tower_course();
    // A late tick catches up in order: one first made 1 s after arrival finds sent_ at 0 and sends
    // the 500 ms, 800 ms and 1 s frames together.
    for (; sent_ < COURSE.size() && now - came_ >= COURSE[sent_].at; ++sent_) out.push_back(COURSE[sent_].frame);
}

}  // namespace testserver
