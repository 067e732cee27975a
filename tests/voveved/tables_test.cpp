// The fortress event's pure steps: the monster-skill file and its actions, the statue's shield
// look by shield percent, and the walk maps by occupation and file size.
#include <gtest/gtest.h>

#include <fstream>

#include "quest/tables.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/voveved/logged.hpp"
#include "voveved/systems.hpp"

namespace {

using voveved::Bytes;
using namespace logged::voveved;

// Appends the low byte first. The cast to unsigned makes the shift work on the plain bit pattern,
// so -4 is written as FC FF FF FF.
void put32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> 8 * i));
}

// Makes a 48-byte record of twelve numbers: the class, ten skills and a closing zero. Each record
// is scrambled on its own from offset 0, so it can stand at any place in the file.
Bytes skill_record(std::int32_t kind, std::array<std::int32_t, 10> skills) {
    Bytes r;
    put32(r, kind);
    for (std::int32_t s : skills) put32(r, s);
    put32(r, 0);
    return quest::unscramble(r, 0);  // its own inverse
}

// The count in front stays unscrambled and need not match the records given, which lets the tests
// claim too many or a negative number.
Bytes skill_file(std::int32_t count, const std::vector<Bytes>& records) {
    Bytes f;
    put32(f, count);
    for (const Bytes& r : records) f.insert(f.end(), r.begin(), r.end());
    return f;
}

TEST(VovevedSkills, TheFirstPositionOfASkillGivesItsAction) {
    // The class is stored as 0x10000 + 77 but found as 77, so the upper half of the number does
    // not count.
    const auto table = voveved::read_skills(skill_file(1, {skill_record(0x10000 + 77, {100, 101, 0, 0, 0, 0, 0, 0, 0, 5})}));
    struct Case {
        std::int32_t skill;
        std::optional<std::uint64_t> action;
    };
    // Actions follow the position but do not simply count up: the first, second, third and tenth
    // give 3, 4, 8 and 11. Skill 0 fills positions three to nine, and the first of them decides,
    // hence 8.
    const Case cases[] = {{100, 3}, {101, 4}, {0, 8}, {5, 11}, {6, std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(voveved::action_for(table, 77, c.skill), c.action) << c.skill;
    EXPECT_EQ(voveved::action_for(table, 78, 100), std::nullopt) << "a class without a list";
}

// A count of 10 over three records yields three, and a missing last byte costs the whole second
// record. A repeated class replaces its list without merging, so skill 1 is no longer found.
TEST(VovevedSkills, CutOrNegativeCountsReadOnlyWholeRecordsAndLaterClassesReplaceEarlier) {
    const std::array<std::int32_t, 10> a{1}, b{2};
    EXPECT_EQ(voveved::read_skills(skill_file(10, {skill_record(1, a), skill_record(2, a), skill_record(3, a)})).size(), 3u);
    Bytes cut = skill_file(2, {skill_record(1, a), skill_record(2, a)});
    cut.pop_back();
    EXPECT_EQ(voveved::read_skills(cut).size(), 1u);
    EXPECT_TRUE(voveved::read_skills(skill_file(-4, {skill_record(1, a)})).empty());
    EXPECT_TRUE(voveved::read_skills(Bytes{1, 0, 0}).empty());
    const auto twice = voveved::read_skills(skill_file(2, {skill_record(9, a), skill_record(9, b)}));
    EXPECT_EQ(voveved::action_for(twice, 9, 2), 3u);
    EXPECT_EQ(voveved::action_for(twice, 9, 1), std::nullopt);
}

TEST(VovevedBarrier, TheShieldSetsTheLevelAndBands) {
    struct Case {
        std::int32_t shield;
        float t;
        float level, a, b;
    };
    constexpr float QUARTER = 3.14159265f / 8;  // sin(4t) = 1
    // The level stops at 1, while the bands fade one after the other: at 25 the first is gone and
    // the second is at 0.75, at 10 both are gone. In the last row sin(4t) is -1, the pulse's
    // lowest point.
    const Case cases[] = {
        {100, 0, 0, 1, 1},
        {100, QUARTER, 0.3f, 1, 1},  // the pulse of a high shield is 0.3
        {80, 0, 1, 1, 1},
        {25, 0, 1, 0, 0.75f},
        {10, 0, 1, 0, 0},
        {5, 3 * QUARTER, 1, 0, 0},  // 4.75 - 3 still above 1
    };
    for (const Case& c : cases) {
        const voveved::Barrier b = voveved::barrier_of(c.shield, c.t);
        EXPECT_NEAR(b.level, c.level, 1e-4) << c.shield << " at " << c.t;
        EXPECT_NEAR(b.bands[0], c.a, 1e-4) << c.shield;
        EXPECT_NEAR(b.bands[1], c.b, 1e-4) << c.shield;
    }
}

class VovevedWalk : public ::testing::Test {
protected:
    // The size counts the 3 header bytes, so a full map of 65536 tiles takes 65539. A header of 9s
    // would show up in the first tiles if it were copied.
    void write(std::string_view name, std::size_t size, std::uint8_t fill) {
        Bytes b(size, fill);
        b[0] = b[1] = b[2] = 9;  // the header is not read
        std::ofstream(dir / std::string(name), std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
    }
    support::TempDir dir{"voveved-walk"};
    voveved::Voveved v;
    vorn::Terrain terrain;
};

TEST_F(VovevedWalk, EachOccupationLoadsItsFileOnceAndShortFilesAreRefused) {
    write("Terrain35.att", 65539, 0);
    write("Terrain35_WAR.att", 65539 + 10, 4);
    write("Terrain35_OCCUPIED.att", 65538, 4);  // one byte short
    terrain.attr.assign(65536, 1);
    support::LogCapture log;
    voveved::apply_walk(v, 33, terrain, dir.path());
    EXPECT_FALSE(v.walk_applied) << "off the fortress nothing happens";
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_TRUE(log.has(WALK, "Terrain35.att", 0, 0, 0));
    // The grid is set back to 1 because a second load of the file would write 0 and so be noticed.
    terrain.attr.assign(65536, 1);
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_EQ(terrain.attr[5], 1) << "the same occupation loads nothing more";
    v.occupation = 2;
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_TRUE(log.has(WALK, "Terrain35_WAR.att", 2, 0, 65536));
    EXPECT_EQ(terrain.attr[0], 4) << "from byte 3 on";
    v.occupation = 1;
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_EQ(log.count(WALK_MISSING, (dir / "Terrain35_OCCUPIED.att").string()), 1);
    EXPECT_EQ(terrain.attr[0], 4) << "a refused file leaves the walk map";
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_EQ(log.count(WALK_MISSING, (dir / "Terrain35_OCCUPIED.att").string()), 1) << "not retried";
    // An occupation without a file of its own falls back to the plain map, which clears the 65536
    // tiles the war map had blocked.
    v.occupation = 7;
    voveved::apply_walk(v, 34, terrain, dir.path());
    EXPECT_TRUE(log.has(WALK, "Terrain35.att", 7, 65536, 0));
}

// A tile of 1 is free and one of 2 is blocked. With 100 tiles of 2, the 65436 missing ones bring
// the count to 65536.
TEST(VovevedWalkCount, TilesMissingFromAShortGridCountAsBlocked) {
    EXPECT_EQ(voveved::blocked(Bytes(65536, 1)), 0u);
    EXPECT_EQ(voveved::blocked(Bytes(100, 2)), 65536u);
    EXPECT_EQ(voveved::blocked(Bytes(65536 - 6, 0)), 6u);
}

}  // namespace
