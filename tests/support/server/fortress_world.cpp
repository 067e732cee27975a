/*
 * Plays one battle as a timetable counted from a single moment: the state question stamps asked_,
 * and tick sends whatever has fallen due since. The flags ready_, war_, ended_ and peace_ go up
 * once per battle, so a stage is announced once however often tick runs. answer replies to
 * requests at once and shares altars_, contract_ and beat_ with tick; a contract it accepts starts
 * the wait for victory that tick later ends. Until a state question arrives tick sends nothing,
 * and peace silences it again until the next one.
 */
#include "support/server/fortress_world.hpp"

#include "support/server/marks_world.hpp"

namespace testserver {

using namespace std::chrono_literals;

namespace {

constexpr std::uint8_t HEAD = 0xBD;
constexpr std::uint8_t HIDING = 27;
constexpr auto WAR_AFTER = 2s, BEAT = 2s, WON_AFTER = 8s, GIVE_UP = 240s;
// The altars' buffs in the opening's battle, altars 1 to 5: the circles' five looks.
constexpr std::array<std::uint8_t, 5> ALTAR_BUFFS = {23, 21, 22, 24, 25};

// Low byte first: 9100 (0x238C) becomes 8C 23 00 00.
Bytes le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }

// Ten bytes for each dweller, id and number high byte first and the tile written twice. The count
// is one byte, so a list must stay within 255.
Bytes in_view(std::span<const Dweller> list) {
    Bytes body{0x13, std::uint8_t(list.size())};
    for (const Dweller& d : list)
        body.insert(body.end(), {std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number), d.x,
                                 d.y, d.x, d.y, 0x00, 0x00});
    return frame(0xC2, body);
}

Bytes npcs_in_view() { return in_view(FORTRESS_NPCS); }

Bytes time_left(std::uint8_t hours, std::uint8_t minutes) { return frame(0xC1, {HEAD, 4, hours, minutes}); }

Bytes boss(std::int32_t life, std::uint8_t elves) {
    Bytes body{HEAD, 5};
    const Bytes l = le32(std::uint32_t(life));
    body.insert(body.end(), l.begin(), l.end());
    body.push_back(elves);
    return frame(0xC1, body);
}

Bytes ballista(std::uint8_t x, std::uint8_t y) { return frame(0xC1, {HEAD, 12, 0x01, 0x80, 60, 1, x, y}); }

// The byte orders differ within this frame: the skill number goes high byte first, both ids low
// byte first.
Bytes skill(std::uint16_t caster, std::uint16_t target, std::int32_t number) {
    return frame(0xC1, {0x69, std::uint8_t(number >> 8), std::uint8_t(number), 0, std::uint8_t(caster), std::uint8_t(caster >> 8),
                        std::uint8_t(target), std::uint8_t(target >> 8)});
}

Bytes rank(std::uint8_t r, std::uint32_t exp) {
    Bytes body{HEAD, 7, r, 0, 0, 0};
    const Bytes e = le32(exp);
    body.insert(body.end(), e.begin(), e.end());
    return frame(0xC1, body);
}

Bytes heroes(std::string_view hero) {
    const std::array<std::pair<std::string_view, std::uint32_t>, 3> rows{{{hero, 9100}, {"Rosk", 7400}, {"Veyla", 3300}}};
    Bytes body{HEAD, 8, std::uint8_t(rows.size())};
    std::uint8_t r = 4;
    for (const auto& [name, score] : rows) {
        // Fixed records of 20 bytes: rank at 0, name at 1 to 10, score at 12 to 15. Byte 11 stays
        // zero, so even a name of ten letters ends before the score. Ranks count down 4, 3, 2, the
        // hero's 4 matching the one rank() gets at the end.
        Bytes rec(20, 0);
        rec[0] = r--;
        std::copy_n(name.begin(), std::min<std::size_t>(10, name.size()), rec.begin() + 1);
        const Bytes s = le32(score);
        std::copy(s.begin(), s.end(), rec.begin() + 12);
        rec[16] = 3;
        body.insert(body.end(), rec.begin(), rec.end());
    }
    return frame(0xC1, body);
}

}  // namespace

Bytes fortress_state(std::uint8_t occupation, std::uint8_t state) { return frame(0xC1, {HEAD, 0, occupation, state}); }

Bytes fortress_statue(std::int32_t shield, const std::array<std::uint8_t, 5>& altars) {
    Bytes body{HEAD, 2};
    const Bytes s = le32(std::uint32_t(shield));
    body.insert(body.end(), s.begin(), s.end());
    body.insert(body.end(), altars.begin(), altars.end());
    return frame(0xC1, body);
}

std::optional<Answer> FortressPlay::answer(const Bytes& f, const Spot& at, std::chrono::milliseconds now) {
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != HEAD) return std::nullopt;
    // Comes before the map check because this question is answered on every map.
    if (f[3] == 9) return Answer{{frame(0xC1, {HEAD, 9, FORTRESS_BONUS})}};
    if (at.map != FORTRESS_MAP) return Answer{};
    if (f[3] == 0) {
        // Asking again during a battle reports the current stage and leaves the clock alone; only
        // the first question, or one after peace, starts afresh below.
        if (asked_ && !peace_) return Answer{{fortress_state(war_ ? 2 : 0, ended_ ? 5 : war_ ? 4 : ready_ || !opening_ ? 3 : 2)}};
        *this = FortressPlay{opening_for_, peace_after_};
        asked_ = now;
        return Answer{{fortress_state(0, opening_ ? 2 : 3), fortress_statue(100, altars_), npcs_in_view()}};
    }
    if (f[3] == 3 && f.size() >= 6) {
        // The top bit is dropped for the comparison only; the reply returns the two id bytes as
        // they came.
        const std::uint16_t id = std::uint16_t((f[4] << 8 | f[5]) & 0x7FFF);
        for (std::size_t i = 1; i <= 5; ++i) {
            if (FORTRESS_NPCS[i].id != id) continue;
            std::uint8_t& b = altars_[i - 1];
            // The high half of an altar byte is 1 once taken, the low half counts the contracts
            // left. 0x02 passes and becomes 0x11; 0x12 is already taken and 0x00 has none left, so
            // both are refused. contract_ allows one contract per battle.
            const bool made = !ended_ && !contract_ && b / 16 != 1 && b % 16 > 0;
            if (made) b = std::uint8_t(0x10 | (b % 16 - 1)), contract_ = now;
            return Answer{{frame(0xC1, {HEAD, 3, std::uint8_t(made ? 1 : 0), std::uint8_t(b / 16), f[4], f[5]}),
                           fortress_statue(100 - 10 * std::int32_t(std::min<std::size_t>(beat_, 8)), altars_)}};
        }
        return Answer{{frame(0xC1, {HEAD, 3, 0, 0, f[4], f[5]})}};
    }
    return Answer{};
}

void FortressPlay::tick(std::chrono::milliseconds now, const Spot& at, std::string_view hero, std::vector<Bytes>& out) {
    if (!asked_ || at.map != FORTRESS_MAP || peace_) return;
    const auto t = now - *asked_;
    if (opening_ && !ready_ && t >= opening_for_) {
        ready_ = true;
        out.push_back(fortress_state(0, 3));
    }
    if (!war_ && t >= war_at()) {
        war_ = true;
        out.push_back(fortress_state(2, 4));
        out.push_back(time_left(0, 10));
        out.push_back(boss(100, 3));
        out.push_back(object_buff_frame(FORTRESS_NPCS[6].id, HIDING, true));
        if (opening_) {
            const std::array<Dweller, 2> attackers{FORTRESS_VIDAZOZ, FORTRESS_DAREZ};
            out.push_back(in_view(attackers));
            for (std::size_t i = 0; i < ALTAR_BUFFS.size(); ++i) out.push_back(object_buff_frame(FORTRESS_NPCS[i + 1].id, ALTAR_BUFFS[i], true));
        }
    }
    // A loop, so a late tick sends every beat it missed. Without an opening war starts at 2 s and
    // beats fall at 4 s, 6 s and so on. The shield loses 10 a beat and rests at 20 from beat 8.
    while (war_ && !ended_ && t >= war_at() + BEAT * (beat_ + 1)) {
        ++beat_;
        const std::int32_t shield = 100 - 10 * std::int32_t(std::min<std::size_t>(beat_, 8));
        out.push_back(fortress_statue(shield, altars_));
        out.push_back(ballista(std::uint8_t(FORTRESS_X + beat_ % 3), std::uint8_t(FORTRESS_Y - 4)));
        out.push_back(skill(FORTRESS_NPCS[6].id, WORLD_HERO_ID, FORTRESS_ELF_SKILL));
        out.push_back(time_left(0, std::uint8_t(10 - std::min<std::size_t>(beat_ / 3, 9))));
        if (beat_ == 3) out.push_back(object_buff_frame(FORTRESS_NPCS[6].id, HIDING, false));
        if (beat_ == 2) out.push_back(boss(40, 1));
        if (opening_) out.push_back(beat_ % 2 ? skill(FORTRESS_DAREZ.id, WORLD_HERO_ID, FORTRESS_DAREZ_SKILL)
                                              : skill(FORTRESS_VIDAZOZ.id, WORLD_HERO_ID, FORTRESS_VIDAZOZ_SKILL));
    }
    // Checked after the beats: with an opening the win falls 16 s into the war, the same moment as
    // beat 8, which is therefore still sent first.
    const bool won = (contract_ && now - *contract_ >= WON_AFTER) || (opening_ && t >= war_at() + FORTRESS_BATTLE);
    if (war_ && !ended_ && (won || t >= GIVE_UP)) {
        ended_ = true;
        ended_at_ = now;
        // Peace below reads contract_, so a battle that ended without a contract gets its end time
        // here. With a contract at 5 s the win comes at 13 s, and a peace_after_ of 6 s brings
        // peace at 19 s.
        contract_ = contract_.value_or(now);
        out.push_back(boss(0, 0));
        out.push_back(fortress_state(0, 5));
        out.push_back(rank(4, FORTRESS_EXP));
        out.push_back(heroes(hero));
    }
    // With an opening the end stays (however slowly the client shows its banner) till the next question.
    // Peace resets the client's result: WorldOptions::fortress_peace waits out its banner.
    if (ended_ && !opening_ && peace_after_.count() > 0 && now - *contract_ >= WON_AFTER + peace_after_) {
        peace_ = true;
        out.push_back(fortress_state(0, 0));
    }
}

FortressPlay::Clock::duration FortressPlay::war_at() const { return opening_ ? opening_for_ + FORTRESS_READY : Clock::duration(WAR_AFTER); }

}  // namespace testserver
