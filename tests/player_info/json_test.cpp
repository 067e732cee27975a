// The web front's JSON: the reader's grammar and limits, and the items, profiles, showcase
// counts and commendations read from documents.
#include <gtest/gtest.h>

#include "player_info/json.hpp"
#include "support/digest/digest.hpp"

namespace {

using player_info::J;

// Empty when the text as a whole is not one document; the tests below build on this.
std::optional<J> read(std::string_view s) { return player_info::document(s); }

TEST(Json, DocumentsThatReadAndDocumentsThatFail) {
    struct Case {
        std::string_view doc;
        bool reads;
    };
    // The reader is looser than the JSON standard about numbers and space: a leading plus, "5.",
    // ".5" and a form feed all pass. It stays strict about structure: a trailing comma, a missing
    // colon or comma, text after the document and an unquoted key each fail, as does a byte that
    // is not UTF-8.
    const Case cases[] = {
        {" \t\r\n\f{\"a\": 1}\n ", true}, {"{\"a\": 1} x", false},  {"[1, 2,]", false},   {"{\"a\": 1,}", false},
        {"[]", true},                     {"{}", true},             {"+1.5", true},       {"5.", true},
        {".5", true},                     {"1E3", true},            {"--1", false},       {"1-2", false},
        {"-", false},                     {".", false},             {"1e", false},        {"", false},
        {"tru", false},                   {"nul", false},           {"{a: 1}", false},    {"\"\\", false},
        {"\"\\u12\"", false},             {"\"\\u-123\"", false},   {"\"\xff\"", false},  {"{\"a\" 1}", false},
        {"[1 2]", false},                 {"\"open", false},        {"null", true},       {"false", true},
    };
    for (const Case& c : cases) EXPECT_EQ(read(c.doc).has_value(), c.reads) << c.doc;
}

TEST(Json, NestingStopsAtThirtyTwoContainers) {
    // Puts n arrays around a single number. The number itself does not count towards the depth, so
    // 32 arrays read and the 33rd fails.
    auto nested = [](std::size_t n) { return std::string(n, '[') + "1" + std::string(n, ']'); };
    EXPECT_TRUE(read(nested(32)));
    EXPECT_FALSE(read(nested(33)));
    EXPECT_FALSE(read(std::string(100000, '['))) << "deep input fails instead of recursing on";
}

TEST(Json, StringEscapes) {
    struct Case {
        std::string_view doc, text;
    };
    const Case cases[] = {
        {R"("a\nb\tc")", "a\nb\tc"},
        {R"("\u00e9")", "\xC3\xA9"},
        {R"("\u+041")", "A"},
        {R"("\ud83d\ude00")", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {R"("\q\"\\\/")", "q\"\\/"},
        {"\"\\\xE9\"", "\xC3\xA9"},
    };
    for (const Case& c : cases) {
        const auto v = read(c.doc);
        ASSERT_TRUE(v && v->str()) << c.doc;
        EXPECT_EQ(*v->str(), c.text) << c.doc;
    }
}

// Both entries stay in the object, in spite of the equal keys; only the lookup by key settles on
// the first.
TEST(Json, TheFirstOfTwoEqualKeysCounts) {
    const auto v = read(R"({"k": 1, "k": 2})");
    ASSERT_TRUE(v);
    EXPECT_EQ(*v->get("k")->num(), 1);
    EXPECT_EQ(v->obj()->size(), 2u);
}

// Stands in for the set table and gives every item the same two names, so an ancient tier in these
// tests depends on the document alone.
player_info::SetNames sets(std::uint8_t, std::uint16_t) { return {"Hyon's Set", "Warrior"}; }

// Empty in two cases: the text does not read, or it reads but does not describe an item.
std::optional<items::Item> item(std::string_view doc) {
    const auto v = read(doc);
    return v ? player_info::item_of(*v, sets) : std::nullopt;
}

TEST(Json, ItemsFromObjects) {
    // Only g and n are needed. The other fields have defaults, and durability's is 255, not 0.
    const auto plain = item(R"({"g": 0, "n": 1})");
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->group, 0);
    EXPECT_EQ(plain->number, 1);
    EXPECT_EQ(plain->durability, 255);
    EXPECT_EQ(plain->level, 0);
    EXPECT_EQ(plain->ancient, 0);
    EXPECT_FALSE(plain->luck || plain->skill || plain->guardian);

    // Numbers out of range are moved to the nearest limit instead of failing the item: -3 to 0,
    // 70000 to 65535, level 99 to 15 and option -2 to 0.
    const auto clamped = item(R"({"g": -3, "n": 70000, "level": 99, "option": -2, "luck": true, "skill": 1})");
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->group, 0);
    EXPECT_EQ(clamped->number, 65535);
    EXPECT_EQ(clamped->level, 15);
    EXPECT_EQ(clamped->option, 0);
    EXPECT_TRUE(clamped->luck);
    EXPECT_FALSE(clamped->skill) << "a number is no boolean";

    // No default stands in for g or n: if one is missing, or is a string, there is no item.
    for (const std::string_view none : {R"({"g": 0})", R"({})", R"([])", R"({"g": "0", "n": 1})"})
        EXPECT_FALSE(item(none)) << none;

    // Option n sets bit n - 1: 1 gives bit 0, 6 gives bit 5 and 2 gives bit 1, together 0b100011.
    // The 9 and the 0 are outside the range and set nothing.
    const auto exc = item(R"({"g": 12, "n": 3, "excellent": [1, 6, 9, 0, "2"], "wing": [2]})");
    ASSERT_TRUE(exc);
    EXPECT_EQ(exc->excellent, 0b100011);
}

TEST(Json, AncientTierAndBonus) {
    struct Case {
        std::string_view ancient;
        std::uint8_t tier, bonus;
    };
    // Set names are compared without case, spaces aside, or punctuation: "hyons set" matches the
    // first name and "WARRIOR!" the second, which gives the tier. An unknown name or a value that
    // is no object still counts as tier 1. The bonus is 2 at 10 and 1 at 9.5 or when absent; only
    // null means no ancient item.
    const Case cases[] = {
        {"null", 0, 0},
        {"{}", 1, 1},
        {R"({"set": "hyons set", "bonus": 10})", 1, 2},
        {R"({"set": "WARRIOR!", "bonus": 9.5})", 2, 1},
        {R"({"set": "Nobody"})", 1, 1},
        {"5", 1, 1},
    };
    for (const Case& c : cases) {
        const auto it = item(std::string(R"({"g": 0, "n": 1, "ancient": )") + std::string(c.ancient) + "}");
        ASSERT_TRUE(it) << c.ancient;
        EXPECT_EQ(it->ancient, c.tier) << c.ancient;
        EXPECT_EQ(it->ancient_bonus, c.bonus) << c.ancient;
    }
    const auto missing = item(R"({"g": 0, "n": 1})");
    EXPECT_EQ(missing->ancient_bonus, 0);
}

TEST(Json, TheTwelveSlotNames) {
    support::TableDigest d;
    // Each slot's name is put into a document and read back, so writer and reader must agree on
    // all twelve.
    for (std::uint8_t s = 0; s < 12; ++s) {
        const auto w = player_info::worn(*read(std::string(R"({"g": 0, "n": 1, "slot": ")") +
                                               std::string(player_info::slot_name(s)) + "\"}"));
        ASSERT_TRUE(w) << int(s);
        d.row(w->slot, player_info::slot_name(s));
    }
    EXPECT_TRUE(d.check("b5451b39b45d28f1"));
    // Slot names are matched with their case: "helm" is a slot, "Helm" is not.
    EXPECT_FALSE(player_info::worn(*read(R"({"g": 0, "n": 1, "slot": "Helm"})")));
}

TEST(Json, ProfilesSayWhatIsPublic) {
    using P = player_info::Public;
    struct Case {
        std::string_view doc;
        bool equipment, profile, stall, kudos;
    };
    // Without inGame, equipment and kudos follow whether their key is there, even with a null
    // value, and profile and stall are shown. Once inGame is there, each part needs an explicit
    // true: a missing key or a 1 hides it, and an inGame that is no object hides everything. The
    // last case shows that permission alone is not enough, as there is no equipped list.
    const Case cases[] = {
        {"[]", false, true, true, false},
        {R"({"equipped": []})", true, true, true, false},
        {R"({"kudos": null, "level": 3})", false, true, true, true},
        {R"({"inGame": 5, "equipped": []})", false, false, false, false},
        {R"({"inGame": {"equipment": true, "profile": true, "stall": 1}, "equipped": []})", true, true, false, false},
        {R"({"inGame": {"equipment": true}})", false, false, false, false},
    };
    for (const Case& c : cases) {
        const std::optional<P> p = player_info::sheet(200, c.doc);
        ASSERT_TRUE(p) << c.doc;
        EXPECT_EQ(p->shows_equipment, c.equipment) << c.doc;
        EXPECT_EQ(p->shows_profile, c.profile) << c.doc;
        EXPECT_EQ(p->shows_stall, c.stall) << c.doc;
        EXPECT_EQ(p->takes_kudos, c.kudos) << c.doc;
    }
    EXPECT_FALSE(player_info::sheet(404, "{}"));
    EXPECT_FALSE(player_info::sheet(200, "{"));
}

TEST(Json, WornItemsComeInDisplayOrderWithTheClassAndLevel) {
    // Items are sorted by slot, not by their place in the document: helm, main, ring1. The two
    // main items keep their order, 5 before 6, and the unknown slot is left out. The level loses
    // its fraction, 77.9 to 77.
    const auto p = player_info::sheet(200, R"({"class": {"name": "Knight"}, "level": 77.9, "equipped": [
        {"slot": "ring1", "g": 13, "n": 8}, {"slot": "main", "g": 0, "n": 5}, {"slot": "helm", "g": 7, "n": 2},
        {"slot": "nowhere", "g": 0, "n": 1}, {"slot": "main", "g": 0, "n": 6}]})");
    ASSERT_TRUE(p);
    std::vector<std::uint16_t> order;
    for (const auto& w : p->worn) order.push_back(w.item.number);
    EXPECT_EQ(order, (std::vector<std::uint16_t>{2, 5, 6, 8}));
    EXPECT_EQ(p->class_name, "Knight");
    EXPECT_EQ(p->level, 77u);
}

TEST(Json, ShowcaseCountsAndCommendations) {
    // A count loses its fraction, so 2.9 is 2. items wins over forSale, and an items of the wrong
    // type gives no count instead of falling back. 1e400 is too large for a double and ends at the
    // highest 32-bit value.
    EXPECT_EQ(player_info::stall_items(200, R"({"forSale": 2.9})"), 2u);
    EXPECT_EQ(player_info::stall_items(200, R"({"items": 4, "forSale": 2})"), 4u);
    EXPECT_FALSE(player_info::stall_items(200, R"({"items": "4", "forSale": 2})"));
    EXPECT_FALSE(player_info::stall_items(500, R"({"items": 4})"));
    EXPECT_EQ(player_info::stall_items(200, R"({"items": 1e400})"), 4294967295u);

    // A count that is no number is kept as 0, so its kind stays in the list, while an entry of
    // mine that is no string is dropped. When counts itself is no object, the whole answer is
    // refused.
    const auto k = player_info::kudos_of(R"({"counts": {"helpful": 3, "fair": "x"}, "mine": ["fair", 2]})");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->first, (std::vector<std::pair<std::string, std::uint32_t>>{{"helpful", 3}, {"fair", 0}}));
    EXPECT_EQ(k->second, std::vector<std::string>{"fair"});
    EXPECT_FALSE(player_info::kudos_of(R"({"counts": [1]})"));
}

}  // namespace
