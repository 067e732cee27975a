// The skill file: record counts, the fields at their offsets, names, the fixed corrections of
// a few skills and the key restarting at every record.
#include <gtest/gtest.h>

#include <vector>

#include "skills/book.hpp"
#include "skills/skills.hpp"
#include "support/texts/texts.hpp"

namespace {

using test_texts::SkillRecord;

std::vector<SkillRecord> named(std::size_t n) {
    std::vector<SkillRecord> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i].name = "Skill " + std::to_string(i);
    return out;
}

TEST(SkillBook, CountsWholeRecordsUpTo650) {
    struct Case {
        // A record is 88 bytes, so 87 spare bytes are one short of another record and must be
        // dropped. 700 whole records show the upper limit instead.
        std::size_t records, extra, want;
    } cases[] = {{650, 40, 650}, {700, 0, 650}, {3, 87, 3}, {0, 87, 0}};
    for (const Case& c : cases) {
        auto file = test_texts::skill_book(named(c.records));
        file.resize(file.size() + c.extra, 0x55);
        EXPECT_EQ(skills::read_book(file, true).skills.size(), c.want) << c.records << " records + " << c.extra;
    }
}

TEST(SkillBook, ReadsEveryFieldOfALaterRecord) {
    // Record 1 starts at byte 88, whose key phase would be 1 if the key ran on across records.
    std::vector<SkillRecord> recs(2);
    // The stored order differs from SkillData's: level comes first here, range first there. The
    // numbers are all different, so two swapped fields would show, and 70000 does not fit in 16
    // bits, so a short read of the energy would show too. The spaces around the name are trimmed.
    recs[1] = {"  Fire Ball ", 3, 40, 11, 4, 6, 1500, 70000, 25, 1};
    const auto book = skills::read_book(test_texts::skill_book(recs), true);
    ASSERT_EQ(book.skills.size(), 2u);
    const skills::SkillData want{"Fire Ball", 6, 1500, 70000, 3, 40, 11, 4, 25, 1};
    EXPECT_EQ(book.skills[1], want);
    // The unnamed record still takes its place in the vector, which keeps the index equal to the
    // skill number; get() hides it and log_name() falls back to a general word.
    EXPECT_EQ(book.get(0), nullptr) << "an empty name is not in the book";
    EXPECT_EQ(book.log_name(0), "skill");
    EXPECT_EQ(book.log_name(1), "Fire Ball");
    EXPECT_EQ(book.get(2), nullptr) << "past the end";
}

// The literals are split after the hex escapes because the B of "Byte" is itself a hex digit and
// would be read as part of the escape. One bad byte becomes the three bytes of U+FFFD.
TEST(SkillBook, Names) {
    struct Case {
        std::string stored, want;
    } cases[] = {
        {std::string(32, 'A'), std::string(32, 'A')},  // no zero byte: all 32 bytes
        {"      ", ""},                                // only spaces: not in the book
        {"Bad\xFF" "Byte", "Bad\xEF\xBF\xBD" "Byte"},  // invalid UTF-8 replaced
    };
    for (const Case& c : cases) {
        const SkillRecord r{c.stored};
        const auto book = skills::read_book(test_texts::skill_book(std::span(&r, 1)), true);
        EXPECT_EQ(book.skills.at(0).name, c.want);
    }
}

// The pet window's horse damage is record 62's, and 0 when the book does not name it.
TEST(SkillBook, HorseDamageIsRecordSixtyTwos) {
    skills::SkillBook book;
    EXPECT_EQ(skills::horse_damage(book), 0) << "an empty book";
    // 63 records make 62 the last valid index.
    book.skills.resize(63);
    book.skills[62].damage = 25;
    EXPECT_EQ(skills::horse_damage(book), 0) << "record 62 unnamed";
    book.skills[62].name = "Earthshake";
    EXPECT_EQ(skills::horse_damage(book), 25);
}

TEST(SkillBook, FixedCorrections) {
    // Every record stores range 5, level 7, mana 9, energy 11.
    std::vector<SkillRecord> recs(53, SkillRecord{"Stored", 7, 0, 9, 0, 5, 0, 11});
    struct Case {
        std::size_t skill;
        bool bonus;
        std::string name;
        std::uint32_t range, energy;
        std::uint16_t level, mana;
    } cases[] = {
        {6, true, "Stored", 8, 11, 7, 9},
        {13, true, "Stored", 6, 11, 7, 9},
        {17, true, "Stored", 5, 11, 0, 9},
        {24, true, "Stored", 7, 11, 7, 9},
        {24, false, "Stored", 5, 11, 7, 9},
        {51, true, "Stored", 7, 11, 7, 9},
        {52, false, "Stored", 5, 11, 7, 9},
        {29, false, "Summon Rirevo's Twin Shadows", 5, 1850, 0, 1200},
        {30, false, "Stored", 5, 30, 0, 9},
        {33, false, "Stored", 5, 130, 0, 9},
        {36, false, "Stored", 5, 300, 0, 9},
        {37, false, "Summon Ice Elemental", 5, 800, 0, 750},
        {38, false, "Stored", 5, 11, 7, 9},
    };
    const auto file = test_texts::skill_book(recs);
    // The order matters: the bool bonus is the index, so the book read with false must come first.
    // The flag changes ranges, as for skill 24, which has 5 without it and 5 + 2 = 7 with it; the
    // fixed names, levels and costs of the summons are checked without it.
    const skills::SkillBook books[2] = {skills::read_book(file, false), skills::read_book(file, true)};
    for (const Case& c : cases) {
        const auto& s = books[c.bonus].skills.at(c.skill);
        EXPECT_EQ(s.name, c.name) << c.skill;
        EXPECT_EQ(s.range, c.range) << c.skill << " bonus " << c.bonus;
        EXPECT_EQ(s.energy, c.energy) << c.skill;
        EXPECT_EQ(s.level, c.level) << c.skill;
        EXPECT_EQ(s.mana, c.mana) << c.skill;
    }
}

TEST(SkillBook, KindsFollowTheBook) {
    std::vector<SkillRecord> recs(3);
    // The kind is the last field, so all the numbers before it have to be written out. Skill 2 is
    // then asked about with and without the book, which shows that its kind comes from there and
    // not from its number.
    recs[2] = {"Heal", 0, 0, 0, 0, 0, 0, 0, 0, 3};
    const auto book = skills::read_book(test_texts::skill_book(recs), true);
    EXPECT_EQ(skills::how(2, &book), skills::How::Buff) << "kind 3 marks a support skill";
    EXPECT_EQ(skills::how(1, &book), skills::How::Target);
    EXPECT_EQ(skills::how(2, nullptr), skills::How::Target) << "no book: no kinds";
}

}  // namespace
