/*
 * Plays the timed events: it answers the entry NPCs and the entry requests, then sends a scripted
 * match to a hero who has arrived. EventsPlay::answer opens the windows, tells when an event
 * starts and, on a granted entry, moves the hero's Spot to the event's map. EventsPlay::tick sees
 * that the map has changed, takes that map's script from match_of and sends each frame when its
 * time since arrival is reached. The two are linked through the Spot that the caller hands to
 * both, so tick must get the one that answer changed.
 */
#include "support/server/events_world.hpp"

#include <algorithm>
#include <utility>

#include "worlds/worlds.hpp"

namespace testserver {

using namespace std::chrono_literals;

namespace {

Bytes le16(std::uint16_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8)}; }
Bytes le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

Bytes in_view(const Dweller& d) {
    return {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00};
}

// The result of a square: the hero first, then two others.
Bytes square_result(std::string_view hero) {
    Bytes body{0x93, 1, 3};
    const std::array<std::pair<std::string_view, std::uint32_t>, 3> rows{{{hero, 4200}, {"Rosk", 3100}, {"Veyla", 900}}};
    for (const auto& [name, score] : rows) {
        // The name fills at most 10 of these 12 bytes, so at least two zeros follow it. With the
        // three numbers a row is 24 bytes.
        Bytes row(12, 0);
        std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), row.begin());
        // The other two numbers are derived from the score: 4200 gives 42000 and 21000.
        for (std::uint32_t v : {score, score * 10, score * 5}) {
            const Bytes b = le32(v);
            row.insert(row.end(), b.begin(), b.end());
        }
        body.insert(body.end(), row.begin(), row.end());
    }
    return frame(0xC1, body);
}

// A castle (255) or chaos (254) result: won, then the three numbers at bytes 17, 21 and 25.
Bytes castle_result(std::uint8_t type, bool won, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    Bytes body(27, 0);
    body[0] = 0x93;
    body[1] = won;
    body[2] = type;
    // The body starts at byte 2 of a C1 frame, so body offsets 15, 19 and 23 are the frame's bytes
    // 17, 21 and 25. The last number ends exactly at the body's 27 bytes.
    for (std::size_t i = 0; i < 4; ++i) body[15 + i] = le32(a)[i], body[19 + i] = le32(b)[i], body[23 + i] = le32(c)[i];
    return frame(0xC1, body);
}

// A monster of `number` in view on (x, y), or a named one (C2 1F) whose top id bit asks it to rise.
Bytes monster_in_view(std::uint16_t id, std::uint16_t number, std::uint8_t x, std::uint8_t y) {
    return frame(0xC2, {0x13, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(number >> 8), std::uint8_t(number), x, y, x, y,
                        0x00, 0x00});
}
Bytes gate_rises(std::uint16_t id, std::uint16_t number, std::uint8_t x, std::uint8_t y, std::string_view owner) {
    // 0x80 goes into the id's high byte only, as the request to rise; the number stays as it is.
    // The owner's name follows in ten bytes, cut or padded with zeros.
    Bytes body{0x1F, 1, std::uint8_t(0x80 | id >> 8), std::uint8_t(id), std::uint8_t(number >> 8), std::uint8_t(number), x, y, x, y, 0x00};
    Bytes name(10, 0);
    std::copy_n(owner.begin(), std::min<std::size_t>(10, owner.size()), name.begin());
    body.insert(body.end(), name.begin(), name.end());
    return frame(0xC2, body);
}

// Walk attribute 8 cleared (C1 46 00 08 01) over the castle's bridge.
Bytes bridge_open() { return frame(0xC1, {0x46, 0x00, 0x08, 0x01, 1, 13, 70, 15, 80}); }

}  // namespace

Bytes countdown_frame(std::uint8_t state) { return frame(0xC1, {0x92, state}); }

Bytes castle_frame(std::uint8_t state, std::uint16_t secs, std::uint16_t target, std::uint16_t count, std::uint16_t carrier,
                   std::uint8_t kind) {
    Bytes body{0x9B, state};
    // The four numbers go out low byte first in just this order, which is also the parameters'
    // order: time, target, count, carrier.
    for (std::uint16_t v : {secs, target, count, carrier}) {
        const Bytes b = le16(v);
        body.insert(body.end(), b.begin(), b.end());
    }
    body.push_back(kind);
    return frame(0xC1, body);
}

Bytes ward_end_frame(std::uint16_t id, std::uint16_t code) {
    // The code comes before the id on the wire, the reverse of the parameters, and both go high
    // byte first.
    return frame(0xC1, {0x1B, std::uint8_t(code >> 8), std::uint8_t(code), std::uint8_t(id >> 8), std::uint8_t(id)});
}

Bytes sky_frame(bool on, std::uint8_t event) { return frame(0xC1, {0x0B, on, event}); }

Bytes entry_npcs_in_view(bool charon) {
    // The count has to match the loop below, which leaves Charon out when he is not wanted.
    Bytes body{0x13, std::uint8_t(charon ? 2 : 1)};
    for (const Dweller& d : {WORLD_MESSENGER, WORLD_CHARON}) {
        if (d.id == WORLD_CHARON.id && !charon) continue;
        const Bytes b = in_view(d);
        body.insert(body.end(), b.begin(), b.end());
    }
    return frame(0xC2, body);
}

// The times count from the hero's arrival and must never decrease within a script, because tick
// stops at the first frame that is not yet due. Frames with equal times go out in the order
// written. A map without an event gets an empty script.
std::vector<MatchFrame> match_of(std::uint16_t map, std::string_view hero) {
    if (worlds::is_vadur_uvuror_map(map))
        return {{1s, countdown_frame(0)}, {6s, countdown_frame(2)}, {10s, square_result(hero)}};
    if (worlds::is_zuzid_map(map))
        return {{1s, countdown_frame(3)},
                {2s, sky_frame(true, 3)},
                {2s, castle_frame(3, 900, 10, 0)},
                {5s, bridge_open()},
                {6s, castle_frame(4, 840, 10, 4, WORLD_HERO_ID, 1)},
                {9s, castle_frame(4, 290, 10, 9, WORLD_HERO_ID, 1)},
                {12s, castle_result(255, true, 1500, 250000, 100000)},
                {13s, castle_frame(2, 0, 0, 0)},
                {13s, sky_frame(false, 3)}};
    // The time falls from 600 to 540 to 420 seconds and the count from 45 to 35 to 25 against a
    // target of 50, with states 8, 9 and 10 in between. The result comes before the closing state
    // 7.
    if (worlds::is_event_map(map))
        return {{1s, countdown_frame(10)},
                {2s, castle_frame(3, 600, 50, 45)},
                {4s, castle_frame(8, 0, 0, 0)},
                {5s, castle_frame(3, 540, 50, 35)},
                {7s, castle_frame(9, 0, 0, 0)},
                {8s, castle_frame(3, 420, 50, 25)},
                {10s, castle_frame(10, 0, 0, 0)},
                {12s, castle_result(254, true, 7, 180000, 1)},
                {13s, castle_frame(7, 0, 0, 0)}};
    // The warded monster comes into view before it casts skill 201 on the hero. The ward's end
    // names the same monster and code two seconds later.
    if (worlds::is_dizizi_map(map))
        return {{1s, monster_in_view(DIZIZI_WARDED.id, DIZIZI_WARDED.number, DIZIZI_WARDED.x, DIZIZI_WARDED.y)},
                {1s, gate_rises(DIZIZI_GATE.id, DIZIZI_GATE.number, DIZIZI_GATE.x, DIZIZI_GATE.y, hero)},
                {2s, skill_frame(201, DIZIZI_WARDED.id, WORLD_HERO_ID)},
                {4s, ward_end_frame(DIZIZI_WARDED.id, 201)}};
    return {};
}

std::optional<Answer> EventsPlay::answer(const Bytes& f, Spot& at) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30) {
        // Masks the top bit of the id, so the talk finds the NPC with or without it.
        const std::uint16_t id = std::uint16_t((f[3] << 8 | f[4]) & 0x7FFF);
        if (id == WORLD_MESSENGER.id) return Answer{{frame(0xC3, {0x30, ENTRY_ZUZID})}};
        if (id == WORLD_CHARON.id) return Answer{{frame(0xC3, {0x30, ENTRY_VADUR})}};
        return std::nullopt;
    }
    // When each event opens: Vadur Uvuror now, Zuzid Ezazod in 5 minutes, Zeruz Ozedar now with
    // 3 of its places taken.
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x91) {
        // A kind not listed here is still taken as handled, with an answer that holds no frames.
        switch (f[3]) {
            case 1: return Answer{{frame(0xC1, {0x91, 1, 0, 0, 0})}};
            case 2: return Answer{{frame(0xC1, {0x91, 2, 5, 0, 0})}};
            case 4: return Answer{{frame(0xC1, {0x91, 4, 0, 3, 0})}};
            default: return Answer{};
        }
    }
    // Only the first square and castle take the hero; the others answer "not your level" (2).
    std::optional<std::size_t> spot;
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x90) {
        if (f[3] != 0) return Answer{{frame(0xC1, {0x90, 2})}};
        spot = 0;
    }
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x9A) {
        // The castles' first entry is numbered 1, while the squares' above is numbered 0. A
        // refused entry returns before `at` is touched, so the hero stays where he is.
        if (f[3] != 1) return Answer{{frame(0xC1, {0x9A, 2})}};
        spot = 1;
    }
    // This entry has no level to check and goes straight to the third spot.
    if (f.size() >= 6 && f[0] == 0xC1 && f[2] == 0xAF && f[3] == 0x01) spot = 2;
    if (!spot) return std::nullopt;
    const WarpSpot& w = EVENT_SPOTS[*spot];
    // Moves the hero and keeps the map he left in one step, since warped() needs both. The changed
    // map is what makes the next tick start the match.
    const std::uint16_t from = std::exchange(at, Spot{w.map, w.x, w.y}).map;
    return Answer{{warped(w, from)}};
}

void EventsPlay::tick(std::chrono::milliseconds now, const Spot& at, std::string_view hero, std::vector<Bytes>& out) {
    // A script starts only when the map changes: staying on a map does not repeat it, while
    // leaving and coming back plays it from the beginning. The hero's name is written into the
    // frames at this moment.
    if (map_ != at.map) {
        map_ = at.map;
        came_ = now;
        match_ = match_of(at.map, hero);
        sent_ = 0;
    }
    // Sends everything that is due, so a late tick catches up: if the first one after arrival in
    // the castle comes at 3 s, the frames of 1 s, 2 s and 2 s go out together. sent_ keeps any
    // frame from going out twice.
    for (; sent_ < match_.size() && now - came_ >= match_[sent_].at; ++sent_) out.push_back(match_[sent_].frame);
}

}  // namespace testserver
