// The castle: the Senior's and the Guardsman's talk and the siege windows' answers.
#include "support/server/castle_world.hpp"

#include <algorithm>
#include <string_view>

#include "support/server/guild.hpp"
#include "support/server/looks2_world.hpp"

namespace testserver {

namespace {

// Always appends four bytes, the lowest first: 100000 (0x000186A0) goes out as A0 86 01 00. The
// castle frames mix both byte orders, so each field must keep the helper it uses now.
void le(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// Appends the low `bytes` bytes of v, highest first, and drops whatever lies above them: be(b,
// 2027, 2) gives 07 EB.
void be(Bytes& b, std::uint64_t v, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// A fixed-width field: a longer name is cut, a shorter one padded with zeros. "Hawks" in 8 bytes
// is its five letters and three zeros; a name that fills the width gets no closing zero.
void name(Bytes& b, std::string_view n, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) b.push_back(i < n.size() ? std::uint8_t(n[i]) : 0);
}
// Reads four bytes without a length check, so the caller must first make sure that f holds at + 4
// bytes; be_at needs the same.
std::uint32_t le_at(const Bytes& f, std::size_t at) {
    return std::uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | std::uint32_t(f[at + 3]) << 24);
}
std::uint32_t be_at(const Bytes& f, std::size_t at) {
    return std::uint32_t(f[at]) << 24 | std::uint32_t(f[at + 1]) << 16 | std::uint32_t(f[at + 2]) << 8 | f[at + 3];
}
// A C2 frame of `body` (code first) with a result byte.
Bytes c2(Bytes body) { return frame(0xC2, body); }

Bytes in_view(const Dweller& d) {
    return {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number), d.x, d.y, d.x, d.y, 0x00, 0x00};
}

}  // namespace

void CastlePlay::appear(std::vector<Bytes>& out) {
    // The count byte comes from this array, so a dweller added here is counted too. Each adds the
    // ten bytes of in_view.
    const Dweller all[] = {CASTLE_SENIOR, CASTLE_GUARD, CASTLE_KEEPER, CASTLE_LEVER, CASTLE_CATAPULT, CASTLE_GATE_DOOR, CASTLE_STONE};
    Bytes body{0x13, std::uint8_t(std::size(all))};
    for (const Dweller& d : all) {
        const Bytes b = in_view(d);
        body.insert(body.end(), b.begin(), b.end());
    }
    out.push_back(frame(0xC2, body));
    out.push_back(frame(0xC1, {0xB2, 0x1A, 2, CASTLE_STORE_TAX}));
    out.push_back(level_up_frame(CASTLE_HERO_LEVEL));
    out.push_back(guild_assign_frame({{CASTLE_HAWKS, 128, WORLD_HERO_ID}}));
    out.push_back(guild_info_frame(CASTLE_HAWKS, CASTLE_HAWKS_NAME, "", {}));
}

Bytes CastlePlay::hunt() const {
    // Carries the current fee_ and public_, so a talk after a 0x09 request of kind 3 or a 0x1F
    // request shows the changed values.
    Bytes b{0xB9, 0x03, 3, std::uint8_t(public_)};
    le(b, fee_);
    le(b, 100000);
    le(b, 1000);
    return frame(0xC1, b);
}

void CastlePlay::battle(std::vector<Bytes>& out) {
    // From here on status() reports the battle period; nothing in this class sets it back.
    period_ = CASTLE_BATTLE;
    out.push_back(guild_assign_frame({{CASTLE_HAWKS, 128, WORLD_HERO_ID}}));
    out.push_back(guild_info_frame(CASTLE_HAWKS, CASTLE_HAWKS_NAME, "", {}));
    out.push_back(frame(0xC1, {0xB2, 0x17, 1}));
    out.push_back(frame(0xC1, {0xB2, 0x19, 1}));
    // The time left is split into hours and minutes: 90 becomes 1 and 30.
    out.push_back(frame(0xC1, {0xB2, 0x1E, CASTLE_MINUTES / 60, CASTLE_MINUTES % 60}));
    Bytes members{0xB6, 0};
    // The fighters' count takes four bytes, low byte first, while the NPCs' count below is a
    // single byte.
    le(members, std::uint32_t(CASTLE_FIGHTERS.size()));
    for (const auto& [x, y] : CASTLE_FIGHTERS) members.insert(members.end(), {x, y});
    out.push_back(frame(0xC2, members));
    Bytes npcs{0xBB, std::uint8_t(CASTLE_BATTLE_NPCS.size())};
    for (const auto& [x, y] : CASTLE_BATTLE_NPCS) npcs.insert(npcs.end(), {1, x, y});
    out.push_back(frame(0xC2, npcs));
    out.push_back(frame(0xC1, {0xB2, 0x13, 1, std::uint8_t(CASTLE_GATE >> 8), std::uint8_t(CASTLE_GATE)}));
    out.push_back(frame(0xC1, {0xB2, 0x16, 1}));
    out.push_back(frame(0xC1, {0xB2, 0x1D, 0, 106, 94, 0}));
    out.push_back(frame(0xC1, {0xB9, 0x01, std::uint8_t(CASTLE_STONE.id >> 8), std::uint8_t(CASTLE_STONE.id), CASTLE_STONE_LEVEL}));
    // Someone works at the crown's seal: its box runs the 30 s from 20 s ago.
    Bytes seal{0xB2, 0x15, 0};
    le(seal, 20000);
    out.push_back(frame(0xC1, seal));
}

Bytes CastlePlay::status() const {
    // The period's dates: 1 to 7 January, the siege on the 8th at 20:00; held by the Wolves.
    Bytes b{0xB2, 0x00, 1, period_};
    // Each date takes six bytes: the year in two, high byte first, then month, day, hour and
    // minute. The pair {8, 20} becomes 07 EB 01 08 14 00.
    for (const auto& [d, h] : {std::pair{1, 0}, std::pair{7, 23}, std::pair{8, 20}}) {
        be(b, 2027, 2);
        b.insert(b.end(), {1, std::uint8_t(d), std::uint8_t(h), 0});
    }
    name(b, "Wolves", 8);
    name(b, "Rosk", 10);
    be(b, 3600, 4);
    return frame(0xC1, b);
}

Bytes CastlePlay::registration() const {
    Bytes b{0xB2, 0x03, std::uint8_t(signed_up_ ? 1 : 0)};
    // Eight zeros fill the width that registered() gives a guild's name, so the marks start at
    // body byte 11.
    b.resize(b.size() + 8, 0);
    be(b, marks_, 4);
    b.insert(b.end(), {0, 0});
    return frame(0xC1, b);
}

Bytes CastlePlay::npc_list(std::uint8_t which) const {
    // Only 2 selects the statues, and any other value would give the gates; request() lets just 1
    // and 2 through.
    const auto& list = which == 2 ? statues_ : gates_;
    Bytes b{0xB3, 1};
    le(b, std::uint32_t(list.size()));
    for (const Standing& s : list) {
        // One entry is 27 bytes: these six numbers of four bytes each, two zeros and the alive
        // flag. The order of the braces is the order on the wire.
        for (std::uint32_t v : {s.number, s.index, s.def, s.regen, s.max, s.hp}) le(b, v);
        b.insert(b.end(), {0, 0, std::uint8_t(s.alive)});
    }
    return c2(b);
}

Bytes CastlePlay::registered() const {
    Bytes b{0xB4, 0};
    // The count must agree with the rows that follow: the Wolves' is always there, the Hawks' only
    // while the hero's guild is signed up.
    le(b, signed_up_ ? 2 : 1);
    name(b, "Wolves", 8);
    be(b, 12, 4);
    b.insert(b.end(), {1, 0});
    if (signed_up_) {
        name(b, "Hawks", 8);
        be(b, marks_, 4);
        b.insert(b.end(), {0, 0});
    }
    return c2(b);
}

Bytes CastlePlay::sides() const {
    Bytes b{0xB5, 1};
    le(b, 2);
    for (const auto& [side, n] : {std::pair{1, "Wolves"}, std::pair{2, "Hawks"}}) {
        b.insert(b.end(), {std::uint8_t(side), 1});
        name(b, n, 8);
        le(b, 0);
    }
    return c2(b);
}

// nullopt means the frame is not one of the castle's, while an empty Answer means it was
// recognised but was too short to act on. answer() has already checked for a C1 frame of at least
// three bytes, which is why B4 and B5 may be tested before the check for four.
std::optional<Answer> CastlePlay::request(const Bytes& f) {
    // The battle's: the guild order comes back as its group's standing order, a gate opens or
    // closes, the catapult fires at its area.
    if (f.size() >= 8 && f[2] == 0xB2 && f[3] == 0x1D) return Answer{{frame(0xC1, {0xB2, 0x1D, f[4], f[5], f[6], f[7]})}};
    // Two frames answer: the result of the request, then the gate's new state in the B2 13 form
    // that battle() uses. Byte 4 is the state, and bytes 5 and 6 are the gate's id.
    if (f.size() >= 7 && f[2] == 0xB2 && f[3] == 0x12)
        return Answer{{frame(0xC1, {0xB2, 0x12, 1, f[4], f[5], f[6]}), frame(0xC1, {0xB2, 0x13, f[4], f[5], f[6]})}};
    // The chosen area in byte 6 sets where the shot lands: area 1 gives 90 + 10 = 100, area 2
    // gives 110.
    if (f.size() >= 7 && f[2] == 0xB7 && f[3] == 0x01)
        return Answer{{frame(0xC1, {0xB7, 0x01, 1, f[4], f[5], 1, std::uint8_t(90 + 10 * f[6]), 60})}};
    if (f[2] == 0xB4) return Answer{{registered()}};
    if (f[2] == 0xB5) return Answer{{sides()}};
    if (f.size() < 4) return std::nullopt;
    const std::uint8_t sub = f[3];
    if (f[2] == 0xB3 && (sub == 1 || sub == 2)) return Answer{{npc_list(sub)}};
    if (f[2] == 0xB9 && sub == 0x05) return Answer{{frame(0xC1, {0xB9, 0x05, 1})}};
    if (f[2] != 0xB2) return std::nullopt;
    switch (sub) {
        case 0x00: return Answer{{status()}};
        case 0x01:
            signed_up_ = true;
            return Answer{{frame(0xC1, {0xB2, 0x01, 1})}};
        // Giving up the sign-up also clears the marks, so a guild that signs up again counts from
        // zero.
        case 0x02:
            signed_up_ = false;
            marks_ = 0;
            return Answer{{frame(0xC1, {0xB2, 0x02, 1})}};
        case 0x03: return Answer{{registration()}};
        case 0x04: {
            // The refusal is padded to the 15 body bytes of the success answer below: three, eight
            // zeros and the four of the marks.
            if (!signed_up_) return Answer{{frame(0xC1, {0xB2, 0x04, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0})}};
            Bytes b{0xB2, 0x04, 1, 0, 0, 0, 0, 0, 0, 0, 0};
            be(b, ++marks_, 4);
            return Answer{{frame(0xC1, b)}};
        }
        // Rebuild (05), repair (06) and upgrade (07) share the lookup and the answer. All need the
        // number at byte 4 and the index at byte 8, hence 12 bytes; an upgrade adds a kind and a
        // level, hence 20.
        case 0x05: case 0x06: case 0x07: {
            const std::size_t need = sub == 0x07 ? 20 : 12;
            if (f.size() < need) return Answer{};
            const std::uint32_t number = le_at(f, 4), index = le_at(f, 8);
            // Number 283 means the statues and every other number the gates; within the list only
            // the index counts. The reference matters, as the changes below must stay in the
            // castle for the next npc_list().
            auto& list = number == 283 ? statues_ : gates_;
            const auto it = std::ranges::find(list, index, &Standing::index);
            if (it == list.end()) {
                Bytes b{0xB2, sub, 2};
                // The failure keeps the length of the success: 3 + 8 = 11 bytes for a rebuild, 3 +
                // 16 = 19 for the two that also carry hp and max.
                b.resize(sub == 0x05 ? 11 : 19, 0);
                return Answer{{frame(0xC1, b)}};
            }
            if (sub == 0x05) it->alive = true, it->hp = it->max;
            if (sub == 0x06) it->hp = it->max;
            if (sub == 0x07) {
                const std::uint32_t kind = le_at(f, 12), level = le_at(f, 16);
                if (kind == 1) it->def = level;
                if (kind == 2) it->regen = level;
                // Defence and regeneration take the requested level, but the maximum grows by a
                // fixed step and hp stays: gate 10 goes from 60000 of 100000 to 60000 of 110000.
                if (kind == 3) it->max += 10000;
            }
            Bytes b{0xB2, sub, 1};
            le(b, number);
            le(b, index);
            if (sub != 0x05) le(b, it->hp), le(b, it->max);
            return Answer{{frame(0xC1, b)}};
        }
        case 0x08: {
            Bytes b{0xB2, 0x08, 1, first_rate_, second_rate_};
            be(b, money_, 8);
            return Answer{{frame(0xC1, b)}};
        }
        case 0x09: {
            if (f.size() < 9) return Answer{};
            const std::uint8_t kind = f[4];
            const std::uint32_t value = be_at(f, 5);
            // The rates are single bytes, so a larger value is held at 255: 300 becomes 255
            // instead of wrapping to 44. The fee keeps all 32 bits.
            if (kind == 1) first_rate_ = std::uint8_t(std::min<std::uint32_t>(value, 255));
            else if (kind == 2) second_rate_ = std::uint8_t(std::min<std::uint32_t>(value, 255));
            else if (kind == 3) fee_ = value;
            Bytes b{0xB2, 0x09, 1, kind};
            be(b, value, 4);
            return Answer{{frame(0xC1, b)}};
        }
        case 0x10: {
            if (f.size() < 8) return Answer{};
            const std::uint32_t amount = be_at(f, 4);
            // Compared before subtracting because money_ is unsigned and would wrap. A refused
            // withdrawal answers 2 with the balance unchanged; taking 23456789 from the first
            // balance leaves 100000000.
            const bool ok = amount <= money_;
            if (ok) money_ -= amount;
            Bytes b{0xB2, 0x10, std::uint8_t(ok ? 1 : 2)};
            be(b, money_, 8);
            return Answer{{frame(0xC1, b)}};
        }
        case 0x1F:
            if (f.size() < 5) return Answer{};
            public_ = f[4] != 0;
            return Answer{{frame(0xC1, {0xB2, 0x1F, 1, std::uint8_t(public_)})}};
        default: return std::nullopt;
    }
}

std::optional<Answer> CastlePlay::answer(const Bytes& f) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30) {
        // The top bit is masked off before the comparison, so 0x8160 reaches the Senior just as
        // 0x0160 does.
        const std::uint16_t id = std::uint16_t((f[3] << 8 | f[4]) & 0x7FFF);
        if (id == CASTLE_SENIOR.id) return Answer{{frame(0xC3, {0x30, 12})}};
        if (id == CASTLE_GUARD.id) return Answer{{frame(0xC3, {0x30, 13})}};
        if (id == CASTLE_KEEPER.id) return Answer{{hunt()}};
        if (id == CASTLE_LEVER.id) return Answer{{frame(0xC1, {0xB2, 0x11, 1, std::uint8_t(CASTLE_GATE >> 8), std::uint8_t(CASTLE_GATE)})}};
        if (id == CASTLE_CATAPULT.id)
            return Answer{{frame(0xC1, {0xB7, 0x00, 1, 1, std::uint8_t(CASTLE_CATAPULT.id >> 8), std::uint8_t(CASTLE_CATAPULT.id)})}};
        return std::nullopt;
    }
    if (f.size() < 3 || f[0] != 0xC1) return std::nullopt;
    return request(f);
}

}  // namespace testserver
