// The stance, attack, reach and speed rules. 7.5000005 is the float just above 7.5, kept as
// the figures' walk speed with the large swords and the raven.
#include "vocab/player/stance.hpp"

#include "items/item_info/info.hpp"
#include "items/seasons/seasons.hpp"
#include "worlds/worlds.hpp"

namespace player {

namespace {

constexpr float ABOVE_7_5 = 7.5000005f;
// Equals 25 * 0.25, which is what action_speed gives an action such as 39 at attack speed 0.
constexpr float ATTACK_SPEED = 6.25f;

bool in(std::uint8_t group, const std::optional<net::Worn>& w) { return w && w->group == group; }
bool blade(const std::optional<net::Worn>& w) { return w && w->group <= 2; }
bool spear(const std::optional<net::Worn>& w) { return in(3, w); }
bool staff(const std::optional<net::Worn>& w) { return in(5, w); }
// The index alone is not enough: the item table must also call the sword two-handed.
bool big_sword(const std::optional<net::Worn>& w) {
    return in(0, w) && (w->index == 21 || w->index == 23 || w->index == 25 || w->index == 31) && two_handed(w);
}

// The pet slot's mount index (2, 3, 4, 37) when mounted off a safe tile.
std::optional<std::uint16_t> mount(const net::WornSet& look, bool safe) {
    const auto& p = look[PET];
    // On a safe tile the answer is none, so stance_at and attack go on as if the hero were on
    // foot.
    if (safe || !in(13, p)) return std::nullopt;
    if (p->index == 2 || p->index == 3 || p->index == 4 || p->index == 37) return p->index;
    return std::nullopt;
}

// The same four items as in mount, but without regard to the safe tile.
bool any_mount(const net::WornSet& look) {
    const auto& p = look[PET];
    return in(13, p) && (p->index == 2 || p->index == 3 || p->index == 4 || p->index == 37);
}

}  // namespace

// The bands have gaps, and a value in a gap gets 0.002: 700 lies between the rows ending at 688
// and starting at 855. Everything above 3010 shares one factor.
float magic_factor(std::uint16_t m) {
    struct Row { std::uint16_t lo, hi; float f; };
    static constexpr Row ROWS[] = {
        {455, 479, 0.00247f},   {605, 636, 0.0019f},    {637, 668, 0.0018f},    {669, 688, 0.0017f},
        {855, 1040, 0.00163f},  {1041, 1104, 0.00155f}, {1301, 1500, 0.00175f}, {1501, 1524, 0.0015f},
        {1525, 1800, 0.00145f}, {1801, 1999, 0.0013f},  {2000, 2167, 0.00125f}, {2168, 2354, 0.00115f},
        {2855, 3010, 0.0009f},
    };
    static_assert(std::size(ROWS) == 13);
    if (m > 3010) return 0.00081f;
    for (const Row& r : ROWS)
        if (m >= r.lo && m <= r.hi) return r.f;
    return 0.002f;
}

// The factor steps down at a band's edge, so the product in action_speed can fall as the stat
// rises: 508 gives about 2.03, 509 about 1.32.
float attack_factor(std::uint16_t a) {
    if (a >= 509 && a <= 549) return 0.0026f;
    if (a >= 550 && a <= 750) return 0.0017f;
    return 0.004f;
}

// Group 4 is divided by index among bows, crossbows and ammunition, and the three tests must not
// overlap. An index above 24 is none of them, though reach still counts it as ranged.
bool is_bow(const std::optional<net::Worn>& w) {
    return in(4, w) && (w->index <= 6 || w->index == 17 || (w->index >= 20 && w->index <= 24));
}
bool is_crossbow(const std::optional<net::Worn>& w) {
    return in(4, w) && ((w->index >= 8 && w->index <= 14) || w->index == 16 || w->index == 18 || w->index == 19);
}
bool is_ammo(const std::optional<net::Worn>& w) { return in(4, w) && (w->index == 7 || w->index == 15); }
// An empty hand, or an item the table does not know, counts as not two-handed.
bool two_handed(const std::optional<net::Worn>& w) {
    if (!w) return false;
    const auto info = item_info::info(w->group, w->index);
    return info && info->two_handed;
}

float move_speed(std::uint32_t class_, const net::WornSet& look, bool safe, bool map7, float moving_for) {
    // The first rule that matches wins: safe tile, mount, wings, class, then the worn item.
    if (safe) return 300;
    if (const auto& pet = look[PET]; pet && pet->group == 13) {
        if (pet->index == 4) return 425;
        if (pet->index == 37) {
            // This mount gathers speed: 375 up to 0.4 s, 400 up to 0.8 s, then 475 or 425
            // depending on extra.
            if (moving_for < 0.4f) return 375;
            if (moving_for < 0.8f) return 400;
            return pet->extra != 0 ? 475 : 425;
        }
        // With wings on, these two mounts fall through to the wings' speed.
        if ((pet->index == 2 || pet->index == 3) && !look[WINGS]) return 375;
    }
    if (const auto& w = look[WINGS]) return w->group == 12 && (w->index == 5 || w->index == 36) ? 400 : 375;
    if (class_ == 4 || class_ == 5) return moving_for >= 1.6f ? 375 : 300;
    // The other classes need an item of level 5 or more in this slot as well as 1.6 s of walking;
    // classes 4 and 5 above need only the time.
    const auto& feet = look[map7 ? GLOVES : BOOTS];
    return moving_for >= 1.6f && feet && feet->level >= 5 ? 375 : 300;
}

bool unarmed_on(std::uint16_t map, bool safe) {
    const bool arena = worlds::is_arena_map(map);
    return safe && !arena;
}

Stance stance_at(std::uint32_t class_, const net::WornSet& look, bool safe, bool unarmed) {
    // The swing count is fixed at 0, so a stance holds the first attack variant; the others come
    // from calling attack directly.
    const Act hit{attack(class_, look, safe, 0), ATTACK_SPEED};
    const auto& r = look[RIGHT];
    const auto& l = look[LEFT];
    const auto m = mount(look, safe);
    // Mounts are tested before wings and wings before weapons, so a rider's stance does not change
    // with his wings.
    if (m == 4) return {{78, ABOVE_7_5}, {79, 8.25f}, {79, 8.25f}, hit};
    if (m == 37) {
        // Which hands are full: 0 neither, 1 both, 2 right only, 3 left only.
        const std::uint64_t u = !r && !l ? 0 : r && l ? 1 : r ? 2 : 3;
        // A bow or crossbow overrides the hand count. A bow on the left with something on the
        // right has u = 1 and rr = 3, giving idle 123, walk 129 and run 121.
        const std::uint64_t rr = is_bow(l) ? 3 : is_crossbow(r) ? 2 : u;
        const std::uint64_t v = is_bow(l) || is_crossbow(r) ? 118 : class_ == 3 ? 118 : class_ == 4 ? 114 : 110;
        return {{122 + u, 10.0f}, {126 + rr, 11.25f}, {v + rr, 17.75f}, hit};
    }
    if (m == 2 || m == 3) {
        const bool empty = !r && !l;
        return {{empty ? 13u : 14u, 7.0f}, {empty ? 36u : 37u, 8.5f}, {empty ? 36u : 37u, 8.5f}, hit};
    }
    if (look[WINGS] && !safe) {
        const bool xbow = is_crossbow(r);
        return {{xbow ? 12u : 11u, 7.0f}, {xbow ? 35u : 34u, 8.5f}, {xbow ? 35u : 34u, 8.5f}, hit};
    }
    const Stance defaults{{class_ == 3 ? 2u : 1u, 7.0f}, {class_ == 3 ? 16u : 15u, 8.25f}, {25, 8.5f}, hit};
    // A left hand alone counts only when it holds a bow; with anything else there the figure
    // stands as if empty-handed.
    if ((!r && !l) || (!r && !is_bow(l)) || unarmed) return defaults;
    // The left item is taken only when it is a bow, which fails the blade, spear and staff tests
    // and reaches the bow case below.
    const auto& w = r ? r : l;
    const auto foot = [&](std::uint64_t idle, float idle_speed, std::uint64_t walk, std::uint64_t run) {
        return Stance{{idle, idle_speed}, {walk, 8.25f}, {run, 8.5f}, hit};
    };
    if (blade(w)) {
        // Has to precede the two-handed test, which these swords also pass.
        if (big_sword(w)) return {{142, 6.0f}, {143, ABOVE_7_5}, {144, ABOVE_7_5}, hit};
        if (two_handed(w)) return foot(5, 6.0f, 18, 28);
        // A second blade on the left changes only the run.
        return foot(4, 6.5f, 17, blade(l) ? 27 : 26);
    }
    if (spear(w)) {
        // Indices 1 and 2 have their own stances whether or not the table calls them two-handed.
        if (w->index == 1) return foot(6, 6.0f, 19, 29);
        if (w->index == 2) return foot(6, 6.0f, 20, 29);
        return two_handed(w) ? foot(7, 7.0f, 20, 29) : foot(4, 6.5f, 20, 29);
    }
    if (staff(w)) return two_handed(w) ? foot(7, 7.0f, 20, 29) : foot(4, 6.5f, 17, 26);
    if (is_bow(l)) return foot(8, 5.5f, 21, 30);
    if (is_crossbow(r)) return foot(9, 5.5f, 22, 31);
    return defaults;
}

Stance stance_on(std::uint16_t map, std::uint32_t class_, const net::WornSet& look, bool safe, bool unarmed) {
    const Stance s = stance_at(class_, look, safe, unarmed);
    if (safe) {
        // The raven sits in the left hand, not the pet slot. It replaces idle, walk and run even
        // for an unarmed stance.
        const bool raven = in(13, look[LEFT]) && look[LEFT]->index == 5;
        if (!worlds::is_event_map(map) && raven)
            return {{76, ABOVE_7_5}, {77, ABOVE_7_5}, {77, ABOVE_7_5}, s.attack};
        return s;
    }
    // Wings or a mount keep their own stance over water. Here, as in the other corrections, the
    // attack stays the one from stance_at.
    if (worlds::is_water_map(map) && !look[WINGS] && !any_mount(look))
        return {{is_crossbow(look[RIGHT]) ? 12u : 11u, 7.0f}, {24, 8.75f}, {33, 8.75f}, s.attack};
    // Walk and run repeat the idle action at the idle speed, so the figure holds one pose while it
    // moves.
    if (worlds::is_horn_flight_map(map) && in(13, look[PET]) && look[PET]->index == 3)
        return {s.idle, s.idle, s.idle, s.attack};
    return s;
}

std::uint64_t attack(std::uint32_t class_, const net::WornSet& look, bool safe, std::uint32_t swings) {
    const auto& r = look[RIGHT];
    const auto& l = look[LEFT];
    const auto m = mount(look, safe);
    if (m == 2 || m == 3) {
        if (spear(r)) return r->index < 5 ? 56 : 57;
        if (is_bow(l)) return 58;
        // The bow test comes before this one because a bow is held on the left and the right hand
        // may be empty.
        if (!r) return 54;
        if (is_crossbow(r)) return 59;
        return two_handed(r) ? 55 : 54;
    }
    if (m == 4) return 84;
    if (m == 37) {
        if (class_ == 5) return 93;
        if (spear(r) && r->index < 5) return 99;
        if (is_bow(l)) return 101;
        if (!r) return l ? 100 : 90;
        if (is_crossbow(r)) return 98;
        return l ? 96 : 100;
    }
    if (!r && !l) return 38;
    if (blade(r)) {
        if (big_sword(r)) return 145;
        if (two_handed(r)) return 43 + swings % 3;
        if (blade(l)) {
            // Alternates between the pair 39 and 40, used for a single right blade, and the pair
            // 41 and 42, used for a left one.
            static constexpr std::uint64_t TWIN[4] = {39, 41, 40, 42};
            return TWIN[swings % 4];
        }
        return 39 + swings % 2;
    }
    if (r) {
        // The right hand holds something other than a blade here, so the left blade strikes, even
        // beside a staff or spear.
        if (blade(l)) return 41 + swings % 2;
        if (staff(r)) return two_handed(r) ? 148 + swings % 2 : 39 + swings % 2;
        if (spear(r) && (r->index == 1 || r->index == 2)) return 46;
    } else if (blade(l)) {
        return 41 + swings % 2;
    }
    if (spear(r)) return 47 + swings % 3;
    // Unlike a mount, wings count here on a safe tile too.
    const bool wings = look[WINGS].has_value();
    if (is_bow(l)) return wings ? 52 : 50;
    if (is_crossbow(r)) return wings ? 53 : 51;
    // Reached, for example, with only a shield or only ammunition in hand.
    return 38;
}

std::uint32_t reach(const net::WornSet& look) {
    // Ammunition is in the same group as the bows and must be left out, or carrying it alone would
    // give the long reach.
    const auto ranged = [](const std::optional<net::Worn>& w) { return in(4, w) && !is_ammo(w); };
    if (!ranged(look[RIGHT]) && !ranged(look[LEFT])) return 1;
    return seasons::on(12) ? 8 : 6;
}

std::optional<float> action_speed(std::uint64_t action, std::uint16_t attack_speed, std::uint16_t magic_speed) {
    const float a = attack_factor(attack_speed) * float(attack_speed);
    // Action 150 does not use this term: it applies attack_factor to the magic speed instead.
    const float m = magic_factor(magic_speed) * float(magic_speed);
    const auto one_of = [action](std::initializer_list<std::uint64_t> set) {
        for (auto v : set)
            if (v == action) return true;
        return false;
    };
    float v;
    // Each action has a base plus either the attack or the magic term; one that no case lists
    // returns none.
    if (action == 38) v = 0.6f + a;
    else if ((action >= 39 && action <= 49) || (action >= 54 && action <= 57) ||
             one_of({71, 80, 84, 90, 93, 96, 99, 100, 145})) v = 0.25f + a;
    else if ((action >= 50 && action <= 53) || (action >= 58 && action <= 61) || one_of({63, 68, 69, 70, 98, 101, 137}))
        v = 0.3f + a;
    else if (action == 62) v = 0.27f + a;
    else if (action == 64 || action == 65) v = 0.24f + a;
    else if (one_of({82, 92, 138})) v = 0.2f + a;
    else if (action == 136) v = 0.4f + a;
    else if (action == 72 || action == 154) v = 0.5f + m;
    else if (one_of({85, 95, 152})) v = 0.4f + m;
    else if (one_of({86, 151, 155})) v = 0.3f + m;
    else if (action == 97) v = 0.37f + m;
    else if (action >= 146 && action <= 149) v = 0.29f + m;
    else if (action == 153) v = 0.6f + m;
    else if (action == 150) v = 0.25f + attack_factor(magic_speed) * float(magic_speed);
    else return std::nullopt;
    // Action 39 at attack speed 20 gives 25 * (0.25 + 0.08) = 8.25 frames per second.
    return 25.0f * v;
}

}  // namespace player
