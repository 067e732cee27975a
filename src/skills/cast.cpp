// The casters' actions and cast sounds by skill number.
#include "skills/cast.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "items/seasons/seasons.hpp"

#include "vocab/player/stance.hpp"
#include "worlds/worlds.hpp"

namespace skills {

namespace {

using Bonus = CastBonus;
using Row = CastRow;

// The mount a caster rides, as the actions tell them apart.
struct Mount {
    bool rides = false;   // a pet of group 13 that carries the caster
    bool rivida = false;  // index 37
    bool raraz = false;   // index 4
};

// With mount_off, or without a pet of the listed kinds, all three flags are false. Otherwise rides
// is true and at most one of the other two is, so a test for rivida or raraz alone already implies
// riding.
Mount mount_of(const net::WornSet& look, bool mount_off) {
    const auto& pet = look[player::PET];
    const bool rides = !mount_off && pet && pet->group == 13 &&
                       (pet->index == 2 || pet->index == 3 || pet->index == 4 || pet->index == 37);
    return {rides, rides && pet->index == 37, rides && pet->index == 4};
}

// Skills that play the same action whoever casts them.
std::optional<Row> fixed_row(std::uint16_t skill) {
    // cast_row asks this table first, so neither mount, weapons nor map changes these skills.
    switch (skill) {
    case 6: return Row{151, 0.30f};
    case 10: return Row{154, 0.50f};
    case 12: return Row{152, 0.40f};
    case 14: return Row{153, 0.60f};
    case 40: return Row{73, 0.30f};
    case 58: return Row{72, 0.25f};
    default: return std::nullopt;
    }
}

// Skills whose action follows the weapons in hand.
std::optional<Row> weapon_row(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look, bool mount_off) {
    if (skill == 24 || skill == 51 || skill == 52) {
        // The action is that of a normal attack with the same gear. It also decides the bonus: 136
        // to 138 and 145 follow the swing speed, 85 and 86 the cast speed, the rest add nothing.
        const std::uint64_t a = player::attack(class_, look, mount_off, 0);
        const Bonus b = (a >= 136 && a <= 138) || a == 145 ? Bonus::Swing : a == 85 || a == 86 ? Bonus::Cast : Bonus::None;
        return Row{a, 0.30f, b};
    }
    if (skill == 76) {
        const bool r = look[player::RIGHT].has_value(), l = look[player::LEFT].has_value();
        // Both hands empty gives 102, left hand only 105, right hand only 104, both filled 103.
        // The order counts: the first test must catch empty hands before the single-hand tests do.
        return Row{std::uint64_t(!r && !l ? 102 : !r ? 105 : !l ? 104 : 103), 0.30f};
    }
    return std::nullopt;
}

// Skills with an action of their own, some changed by the mount or the map.
std::optional<Row> skill_row(std::uint16_t skill, Mount m, std::uint16_t map) {
    switch (skill) {
    case 18: return Row{186, 0.32f};
    case 19: return Row{60, 0.30f};
    case 20: return Row{61, 0.30f};
    case 21: return Row{62, 0.27f};
    case 22: return Row{63, 0.30f};
    case 23: return Row{64, 0.24f};
    case 41: case 55: return Row{65, 0.24f};
    case 42: return Row{66, 0.38f};
    case 43: return Row{71, 0.25f};
    case 47: return m.rivida ? Row{99, 0.25f} : Row{70, 0.30f};
    case 48: return Row{67, 0.34f};
    case 49: return Row{std::uint64_t(worlds::is_horn_flight_map(map) ? 69 : 68), 0.30f};
    case 56: return Row{145, 0.25f, Bonus::Swing};
    case 57: return Row{136, 0.40f, Bonus::Swing};
    case 60: case 61: case 66: case 74: case 78:
        // On foot 80, on index 37 action 92, on the other mounts 82.
        return Row{std::uint64_t(!m.rides ? 80 : m.rivida ? 92 : 82), 0.25f};
    case 62: return Row{87, 0.30f};
    case 63: return Row{std::uint64_t(!m.rides ? 81 : m.rivida ? 94 : 83), 0.30f};
    case 64:
        // Must come before the general row: raraz leaves rivida false, so the next line would pick
        // 146, the action used on foot.
        if (m.raraz) return Row{86, 0.30f, Bonus::Cast};
        return Row{std::uint64_t(m.rivida ? 97 : 146), 0.30f};
    case 65:
        if (m.raraz) return Row{85, 0.40f, Bonus::Cast};
        return Row{std::uint64_t(m.rivida ? 95 : 152), 0.40f};
    case 73: return Row{138, 0.20f, Bonus::Swing};
    default: return std::nullopt;
    }
}

// Every other skill: the caster's common cast (one of two at random on foot), or the mount's.
Row other_row(std::uint16_t skill, std::uint32_t class_, Mount m, effects::Roll& roll) {
    if (!m.rides) {
        // Class 3 and skills 26 to 37 have one fixed action on foot, so they leave the roll
        // undrawn.
        if (class_ == 3 || (skill >= 26 && skill <= 37)) return {150, 0.25f};
        return {roll.draw() < 0.5f ? 146u : 147u, 0.29f};
    }
    if (m.rivida) return {97, 0.37f};
    return {155, 0.30f};
}

}  // namespace

CastRow cast_row(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look, bool mount_off, std::uint16_t map,
                 effects::Roll& roll) {
    // The lookups run from the most specific rule to the most general, and the first that answers
    // wins. other_row has an answer for any skill, so a row is always returned.
    const Mount m = mount_of(look, mount_off);
    if (auto r = fixed_row(skill)) return *r;
    // Must stand before skill_row, which has rows for 19 to 23 and would give 60 to 64 even on
    // this mount.
    if (skill >= 19 && skill <= 23 && m.rivida) return {97, 0.37f};
    if (auto r = weapon_row(skill, class_, look, mount_off)) return *r;
    if (auto r = skill_row(skill, m, map)) return *r;
    // Mounted casters of 77 fall through to the mount's common action.
    if (skill == 77 && !m.rides) return {228, 0.32f};
    return other_row(skill, class_, m, roll);
}

std::pair<std::uint64_t, float> action_on(std::uint16_t skill, std::uint32_t class_, const net::WornSet& look,
                                          bool mount_off, std::uint16_t attack_speed, std::uint16_t magic_speed,
                                          std::uint16_t map, effects::Roll& roll) {
    const Row r = cast_row(skill, class_, look, mount_off, map, roll);
    // A speed known for the action itself wins, and the row's rate and bonus are then ignored.
    if (auto s = player::action_speed(r.action, attack_speed, magic_speed)) return {r.action, *s};
    // The bonus is how far a reference action runs above its base speed: 39 over 6.25, or 146 over
    // 7.25. For skill 56 the rate gives 25 x 0.25 = 6.25; if action 39 runs at 8.25, the bonus is
    // 2 and the cast plays at 8.25. Without a reference speed the bonus stays 0.
    float bonus = 0;
    if (r.bonus == Bonus::Swing)
        if (auto s = player::action_speed(39, attack_speed, magic_speed)) bonus = *s - 6.25f;
    if (r.bonus == Bonus::Cast)
        if (auto s = player::action_speed(146, attack_speed, magic_speed)) bonus = *s - 7.25f;
    return {r.action, 25.0f * r.rate + bonus};
}

std::string_view sound(std::uint16_t skill) {
    // Covers the whole range before the switch, so 26 to 37 need no cases below.
    if (skill >= 26 && skill <= 37) return "Sound/sKnightDefense.wav";
    switch (skill) {
    case 1: return "Sound/pHeartBeat.wav";
    case 2: case 4: return "Sound/eMeteorite.wav";
    case 3: return "Sound/eThunder.wav";
    case 5: return "Sound/sFlame.wav";
    case 7: return "Sound/sIce.wav";
    case 8: return "Sound/sTornado.wav";
    case 9: return "Sound/sEvil.wav";
    case 10: return "Sound/sHellFire.wav";
    case 12: return "Sound/sAquaFlash.wav";
    case 15: return "Sound/eTelekinesis.wav";
    case 16: return "Sound/eSoulBarrier.wav";
    case 18: return "Sound/sKnightDefense.wav";
    case 19: case 20: case 43: case 60: case 66: return "Sound/sKnightSkill1.wav";
    case 21: return "Sound/sKnightSkill2.wav";
    case 22: case 49: case 55: case 56: return "Sound/sKnightSkill3.wav";
    case 23: case 41: return "Sound/sKnightSkill4.wav";
    case 24: return "Sound/eBow.wav";
    case 38: return "Sound/eBlastPoison_1.wav";
    case 39: return "Sound/eSuddenIce_1.wav";
    case 40: return "Sound/eHellFire2_2.wav";
    case 42: return "Sound/eRageBlow_1.wav";
    case 47: return "Sound/eRidingSpear.wav";
    case 48: return "Sound/eSwellLife.wav";
    case 51: return "Sound/eIceArrow.wav";
    case 52: return "Sound/ePiercing.wav";
    case 58: return "Sound/eHellFire2_1.wav";
    case 61: case 74: return "Sound/eFirebust.wav";
    case 62: return "Sound/sDarkEarthQuake.wav";
    case 63: return "Sound/eSummon.wav";
    case 64: return "Sound/sDarkCritical.wav";
    case 65: return "Sound/sDarkElecSpike.wav";
    case 76: return "Sound/pWskill.wav";
    case 77: return "Sound/infinityArrow.wav";
    case 78: return "Sound/Darklord_firescream.wav";
    default: return "Sound/sMagic.wav";
    }
}

float reach_tiles(std::uint16_t skill, std::uint32_t range, bool wide) {
    if (skill == 10) return 3.0f;
    if (skill == 14) return 4.0f;
    // With range 6, skill 9 reaches 4 tiles, or 6 when wide; a range below 4 is kept as it is.
    if (skill == 9 && !wide) return std::min(float(range), 4.0f);
    return float(range);
}

float reach_tiles(std::uint16_t skill, std::uint32_t range) { return reach_tiles(skill, range, seasons::on(13)); }

std::optional<player::Tile> landing_near(player::Tile target, player::Tile hero,
                                         const std::function<bool(player::Tile)>& ok) {
    std::optional<player::Tile> best;
    std::int64_t best_d = 0;
    for (const auto& o : AROUND) {
        const player::Tile t{target.x + o[0], target.y + o[1]};
        if (!ok(t)) continue;
        // Squared distances order the tiles the same way as real ones, so no root is taken.
        const std::int64_t dx = t.x - hero.x, dy = t.y - hero.y, d = dx * dx + dy * dy;
        // The strict comparison keeps the earlier tile on a tie. For target (10, 10) and hero (5,
        // 10), tile (9, 9) scores 17 and is later replaced by (9, 10) with 16.
        if (!best || d < best_d) best = t, best_d = d;
    }
    return best;
}

std::uint8_t direction_byte(float degrees) {
    // 90 degrees gives 63.75, sent as 64; 359.5 gives about 254.6, which rounds to 255 and is sent
    // as 0.
    const float b = std::round(degrees / 360.0f * 255.0f);
    // Written as a negated test so that a NaN also gives 0; converting NaN or a value outside the
    // byte's range would be undefined.
    if (!(b >= 0.0f) || b >= 255.0f) return 0;
    return std::uint8_t(b);
}

}  // namespace skills
