// The skill classes, the usability sets and the cast sounds against their tables, and the
// methods of the hero's skill state: keys, the touch cluster, the developer overrides and
// picking skills.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/env.hpp"
#include "pet/pet.hpp"
#include "skills/cast.hpp"
#include "skills/skills.hpp"
#include "skills/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/screen/screen.hpp"
#include "vocab/player/stance.hpp"

namespace {

using skills::Aim;
using skills::How;

TEST(SkillClasses, TableDigest) {
    // Each of the 300 numbers gets kind 1, so a row pairs a number's class when no kinds are known
    // with its class when it is marked as support. A class that moves in either column changes the
    // digest.
    const std::vector<std::uint8_t> support(300, 1);
    support::TableDigest d;
    for (std::uint16_t n = 0; n < 300; ++n)
        d.row(n, skills::name_of(skills::how_with(n, nullptr)), skills::name_of(skills::how_with(n, &support)));
    EXPECT_TRUE(d.check("63ca66a186057319"));
}

TEST(SkillClasses, KindsDecideTheOpenRows) {
    // The list must reach past 238, the highest number in the cases, because the loop writes
    // straight into it.
    std::vector<std::uint8_t> kinds(240, 0);
    struct Case {
        std::uint16_t skill;
        std::uint8_t kind;
        How want;
    } cases[] = {
        {5, 1, How::Buff}, {5, 2, How::AtSpot}, {238, 3, How::Buff}, {238, 0, How::AroundUs}, {120, 3, How::Buff},
        {120, 2, How::Target}, {6, 1, How::Teleport}, {40, 3, How::Nova},
    };
    for (const Case& c : cases) {
        // The list is shared by the cases, so a kind stays set until a later case writes it again.
        // That is why 238 with kind 0 has its own row: it takes the kind 3 of the row before back
        // out.
        kinds[c.skill] = c.kind;
        EXPECT_EQ(skills::how_with(c.skill, &kinds), c.want) << c.skill << " kind " << int(c.kind);
    }
    // Ten entries end at index 9, so 38 has to be checked against the length before the list is
    // read.
    const std::vector<std::uint8_t> short_list(10, 1);
    EXPECT_EQ(skills::how_with(38, &short_list), How::AtSpot) << "a number past the kinds counts as no support kind";
    EXPECT_EQ(skills::goes(How::Teleport), skills::Goes::Land);
    EXPECT_EQ(skills::goes(How::Nova), skills::Goes::Charge);
}

TEST(SkillSounds, TableDigest) {
    support::TableDigest d;
    for (std::uint16_t n = 0; n < 300; ++n) d.row(n, skills::sound(n));
    EXPECT_TRUE(d.check("9d13e683614ba3f3"));
}

// These texts go into the digest rows, so changing one of them breaks the digest even when
// cast_row still returns the same bonus.
const char* bonus_name(skills::CastBonus b) {
    return b == skills::CastBonus::Swing ? "+39" : b == skills::CastBonus::Cast ? "+146" : "";
}

TEST(SkillActions, TableDigest) {
    // A class-3 caster with empty hands on map 0, on foot and on the three kinds of mount: the
    // action, its fallback rate and bonus; the bow skills follow the attack action and are left
    // to the actors' tests.
    net::WornSet looks[4]{};
    // Index 0 keeps its empty set and is the row on foot. The other three differ from it only in
    // the pet slot.
    looks[1][player::PET] = net::Worn{37, 13};
    looks[2][player::PET] = net::Worn{4, 13};
    looks[3][player::PET] = net::Worn{2, 13};
    effects::Roll roll;
    support::TableDigest d;
    // 97 skills by 4 looks give 388 rows. All of them are handed the same Roll object, not a fresh
    // one each.
    for (std::uint16_t n = 0; n < 100; ++n) {
        if (n == 24 || n == 51 || n == 52) continue;
        for (int m = 0; m < 4; ++m) {
            const skills::CastRow r = skills::cast_row(n, 3, looks[m], false, 0, roll);
            d.row(n, m, r.action, r.rate, bonus_name(r.bonus));
        }
    }
    EXPECT_TRUE(d.check("a859d234967204e3"));
}

TEST(SkillSets, TableDigest) {
    support::TableDigest d;
    for (std::uint16_t n = 0; n < 300; ++n) d.row(n, skills::skill_set(n));
    EXPECT_TRUE(d.check("f7c9711bc744e9a7"));
}

TEST(SkillReach, Corrections) {
    // The book's range is only a starting value. Skill 10 is cut from 7 to 3 and skill 14 raised
    // from 1 to 4, both with wide set. Skill 9 is capped at 4 unless wide is set, so 6 gives 4 or
    // 6, while a 3 under the cap stays 3. Skill 1 keeps its 5 uncorrected.
    struct Case {
        std::uint16_t skill;
        std::uint32_t range;
        bool wide;
        float want;
    } cases[] = {{10, 7, true, 3}, {14, 1, true, 4}, {9, 6, false, 4}, {9, 6, true, 6}, {9, 3, false, 3}, {1, 5, false, 5}};
    for (const Case& c : cases) EXPECT_EQ(skills::reach_tiles(c.skill, c.range, c.wide), c.want) << c.skill;
}

TEST(SkillAiming, DirectionBytes) {
    // A full turn maps to 256 steps, so 90 degrees give 64. The last two rows pin the edge: 359.5
    // scales to 255.6 and must wrap to 0, while 358 scales to 254.6 and must give 254. Neither
    // plain rounding nor plain truncation of the scaled value passes both.
    struct Case {
        float degrees;
        std::uint8_t want;
    } cases[] = {{0, 0}, {90, 64}, {180, 128}, {359.5f, 0}, {358.0f, 254}};
    for (const Case& c : cases) EXPECT_EQ(skills::direction_byte(c.degrees), c.want) << c.degrees;
}

TEST(SkillAiming, LandingNearestToTheHero) {
    const player::Tile target{10, 10}, hero{14, 10};
    EXPECT_EQ(skills::landing_near(target, hero, [](player::Tile) { return true; }), (player::Tile{11, 10}));
    // With only x below 11 free, (10, 9) and (10, 11) are equally far from the hero. The target's
    // own tile (10, 10) is free and nearer than both, yet it is not returned: a landing is beside
    // the target, never on it.
    EXPECT_EQ(skills::landing_near(target, hero, [](player::Tile t) { return t.x < 11; }), (player::Tile{10, 9}))
        << "ties go to the first in the fixed order";
    EXPECT_EQ(skills::landing_near(target, hero, [](player::Tile) { return false; }), std::nullopt);
}

TEST(SkillAims, Equality) {
    EXPECT_EQ(Aim::monster(3), Aim::monster(3));
    // The number alone does not make two aims equal; a monster and a player may carry the same
    // one.
    EXPECT_NE(Aim::monster(3), Aim::player(3));
    EXPECT_NE(Aim::monster(3), Aim::monster(4));
    EXPECT_EQ(Aim::ground({1, 2}), Aim::ground({1, 2}));
    EXPECT_NE(Aim::ground({1, 2}), Aim::ground({2, 1}));
    EXPECT_EQ(Aim::me(), Aim::me());
    EXPECT_EQ(skills::to_string(Aim::ground({3, 4})), "Ground([3, 4])");
    EXPECT_EQ(skills::to_string(Aim::monster(257)), "Monster(257)");
}

TEST(SkillState, KeepAndCluster) {
    skills::Skills s;
    s.keep(9);
    EXPECT_EQ(s.bar[9], std::nullopt) << "no current skill, nothing kept";
    s.current = 12;
    s.keep(9);
    EXPECT_EQ(s.bar[9], 12);
    s.known = {{0, 12}, {1, 13}};
    s.greyed = {13};
    s.bar[5] = 12;
    s.bar[6] = 13;
    s.bar[8] = 99;
    // Places 0 to 4 of the cluster read bar slots 5 to 9. The second value is the state: 0 for a
    // known skill that is not greyed, 1 for a greyed one, 2 for an empty slot or a skill that is
    // not known.
    EXPECT_EQ(s.cluster(0), (std::pair<std::uint16_t, std::uint8_t>{12, 0}));
    EXPECT_EQ(s.cluster(1), (std::pair<std::uint16_t, std::uint8_t>{13, 1}));
    EXPECT_EQ(s.cluster(2).second, 2) << "bar slot 7 is empty";
    EXPECT_EQ(s.cluster(3), (std::pair<std::uint16_t, std::uint8_t>{99, 2})) << "not known, but its number comes back";
    s.bar[9] = 121;
    EXPECT_EQ(s.cluster(4).second, 2);
    s.commands = true;
    EXPECT_EQ(s.cluster(4), (std::pair<std::uint16_t, std::uint8_t>{121, 0})) << "pet commands count with commands on";
}

TEST(SkillState, SwapCluster) {
    using B = std::array<std::optional<std::uint16_t>, 3>;
    // Despite the name this is a move, not an exchange: the value at i is taken out and put in at
    // j, and those between shift by one. From {1, 2, 3}, moving 0 to 2 gives {2, 3, 1}, where an
    // exchange would give {3, 2, 1}. An empty place moves like a skill, and a j of 3, past the
    // three places, changes nothing.
    struct Case {
        B before;
        std::uint64_t i, j;
        B want;
    } cases[] = {
        {{1, 2, 3}, 0, 2, {2, 3, 1}},
        {{1, 2, 3}, 2, 0, {3, 1, 2}},
        {{1, 2, 3}, 1, 0, {2, 1, 3}},
        {{1, std::nullopt, 3}, 0, 1, {std::nullopt, 1, 3}},
        {{1, 2, 3}, 0, 3, {1, 2, 3}},
        {{1, 2, 3}, 1, 1, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        skills::Skills s;
        std::copy(c.before.begin(), c.before.end(), s.bar.begin() + 5);
        s.swap_cluster(c.i, c.j);
        EXPECT_EQ((B{s.bar[5], s.bar[6], s.bar[7]}), c.want) << c.i << " to " << c.j;
    }
}

TEST(SkillState, HotkeysFromTheEnvironment) {
    skills::Skills s;
    s.bar[9] = 7;
    s.test_keys_from(std::nullopt);
    EXPECT_EQ(s.bar[9], 7) << "unset: no change";
    // A set variable replaces the whole bar, so the 7 on slot 9 goes too. Entries fill the slots
    // by position: the blank and "x" leave theirs empty instead of closing up, "+60" reads as 60,
    // and 70000 does not fit in 16 bits and counts as empty.
    s.test_keys_from("12, ,x,+60,70000");
    const skills::Bar want{12, std::nullopt, std::nullopt, 60};
    EXPECT_EQ(s.bar, want);
}

TEST(SkillState, DeveloperAim) {
    skills::Skills s;
    s.known = {{0, 1}, {1, 16}};
    {
        // Each block gives both variables, one of them as nullopt, so that a value from the
        // surrounding environment or the block before cannot decide the result.
        env::Scoped one("VORN_SKILL", "16");
        env::Scoped list("VORN_SKILLS", std::nullopt);
        s.aim_at(300, nullptr);
        EXPECT_EQ(s.current, 16);
        EXPECT_EQ(s.aim, Aim::me()) << "16 is a Buff";
    }
    {
        env::Scoped one("VORN_SKILL", "99");
        env::Scoped list("VORN_SKILLS", std::nullopt);
        // The block before left 16 here; 1 is put back so that the check can tell an ignored 99
        // from a changed skill.
        s.current = 1;
        s.aim_at(300, nullptr);
        EXPECT_EQ(s.current, 1) << "99 is not known";
        EXPECT_EQ(s.aim, Aim::monster(300));
    }
    {
        env::Scoped one("VORN_SKILL", "1");
        env::Scoped list("VORN_SKILLS", std::nullopt);
        skills::SkillBook book;
        // The book is indexed by skill number, so two records are needed for number 1 to exist.
        book.skills.resize(2);
        book.skills[1].kind = 3;
        s.aim_at(300, &book);
        EXPECT_EQ(s.aim, Aim::me()) << "the book marks skill 1 a support skill";
        s.aim_at(300, nullptr);
        EXPECT_EQ(s.aim, Aim::monster(300)) << "without a book it is an attack";
    }
    {
        env::Scoped one("VORN_SKILL", std::nullopt);
        env::Scoped list("VORN_SKILLS", "3, x ,4");
        std::vector<std::uint16_t> seen;
        // The turn is kept between calls, and the unreadable "x" takes none. Neither 3 nor 4 is
        // among the known skills, so this list, unlike the single skill above, is not checked
        // against them.
        for (int i = 0; i < 4; ++i) {
            s.aim_at(300, nullptr);
            seen.push_back(*s.current);
        }
        EXPECT_EQ(seen, (std::vector<std::uint16_t>{3, 4, 3, 4})) << "3 and 4 in turn";
        skills::Skills again;
        again.aim_at(300, nullptr);
        EXPECT_EQ(again.current, 3) << "each skill state keeps its own turn (a new game starts at the first)";
    }
}

class SkillDrop : public support::ScreenState {};

TEST_F(SkillDrop, OnTheBarKeysTheCurrentBoxOrTheOpenList) {
    skills::Skills s;
    const auto w = window(640, 480);
    EXPECT_TRUE(s.drag_area(w, display, 230, 440));
    EXPECT_TRUE(s.drag_area(w, display, 400, 470)) << "the current-skill box";
    EXPECT_FALSE(s.drag_area(w, display, 383, 440)) << "between the keys and the box";
    EXPECT_FALSE(s.drag_area(w, display, 230, 420)) << "above the bar";
    // The same point was refused three lines earlier; only the open list's rectangle makes it
    // count.
    s.pane = skills::Rect{370, 400, 390, 450};
    EXPECT_TRUE(s.drag_area(w, display, 383, 440)) << "inside the open list";
}

TEST(SkillPicks, PetCommandsPickTheRavensCommand) {
    skills::Skills s;
    pet::Pets pets;
    s.current = 5;
    // Commands are numbered from 120, so 121 is pick 1. The pick lives in Pets, which is why the
    // current skill can stay.
    skills::use_skill(s, pets, 121);
    EXPECT_EQ(pets.pick, 1);
    EXPECT_EQ(s.current, 5) << "the current skill stays";
    skills::use_skill(s, pets, 9);
    EXPECT_EQ(pets.pick, std::nullopt) << "put away";
    EXPECT_EQ(s.current, 9);
}

TEST(SkillPicks, ClusterSkills) {
    skills::Skills s;
    s.known = {{0, 3}, {1, 4}};
    s.greyed = {4};
    s.bar[5] = 3;
    s.bar[6] = 50;
    s.bar[7] = 4;
    s.current = 3;
    // The three slots come from bar slots 5 to 7, each with its greyed flag. Skill 50 is not known
    // and comes back empty here, whereas Skills::cluster returns such a number with state 2.
    auto [slots, now] = skills::cluster_skills(s, false, 0);
    EXPECT_EQ(slots[0], (std::pair<std::uint16_t, bool>{3, false}));
    EXPECT_EQ(slots[1], std::nullopt);
    EXPECT_EQ(slots[2], (std::pair<std::uint16_t, bool>{4, true}));
    EXPECT_EQ(now, (std::pair<std::uint16_t, bool>{3, false}));
    // With the flag set, command 2 is shown as 120 + 2 = 122 in place of the current skill 3.
    EXPECT_EQ(skills::cluster_skills(s, true, 2).second, (std::pair<std::uint16_t, bool>{122, false}));
}

}  // namespace
