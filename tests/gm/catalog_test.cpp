// The console's vocabulary and its pure functions: the tables against the design's digests,
// argument names, choices, the players filter, the item command and name, the kind search.
#include <gtest/gtest.h>

#include "gm/console.hpp"
#include "support/digest/digest.hpp"

namespace {

// Flattens a choice list into one digest cell, value:shown pairs joined by commas. An empty list
// gives an empty string.
std::string choices_text(std::span<const gm::Choice> list) {
    std::string out;
    for (const gm::Choice& c : list) out += (out.empty() ? "" : ",") + std::string(c.value) + ":" + std::string(c.shown);
    return out;
}

// Each table is fed row by row into its own digest, so an intended change to a table in gm needs
// its digest here renewed as well. The row count is pinned separately for the commands, summed
// over all groups.
TEST(GmTables, MatchTheDesign) {
    support::TableDigest groups;
    for (const gm::Group& g : gm::GROUPS)
        for (const gm::Cmd& c : g.commands) groups.row(g.title, c.label, c.line, c.help);
    EXPECT_EQ(groups.rows(), 47u);
    EXPECT_TRUE(groups.check("773697a7194cb4b4"));
    support::TableDigest quick;
    for (const gm::Quick& q : gm::QUICK) quick.row(q.label, q.line, q.asks);
    EXPECT_TRUE(quick.check("c4ec45cfd780a149"));
    support::TableDigest fields;
    for (const gm::FieldAct& f : gm::FIELD_ACTS) fields.row(f.label, f.line, f.field);
    EXPECT_TRUE(fields.check("fa8deb8b8dde408d"));
    support::TableDigest maps;
    for (const gm::MapEntry& m : gm::MAPS) maps.row(m.number, m.name);
    EXPECT_TRUE(maps.check("9307a7ea6456722d"));
    support::TableDigest kinds;
    for (std::string_view k : gm::KINDS) kinds.row(k);
    EXPECT_TRUE(kinds.check("e6b189a05d8279fa"));
    support::TableDigest columns;
    // The cast drops any fraction of x, so a shift of less than one unit can go unnoticed.
    for (const gm::Column& c : gm::COLUMNS) columns.row(c.label, static_cast<int>(c.x));
    EXPECT_TRUE(columns.check("ef14fd14bedf416d"));
    support::TableDigest args;
    for (const gm::Arg& a : gm::ARGS) args.row(a.name, a.label, a.fallback, choices_text(a.choices), a.limit);
    EXPECT_TRUE(args.check("c81641356af6bd67"));
}

TEST(GmKeys, AreTheBracedWordsWithoutQuestionMarks) {
    const struct {
        std::string_view line;
        std::vector<std::string_view> keys;
    } cases[] = {
        {"/move {char} {map} {x?} {y?}", {"char", "map", "x", "y"}},
        {"/who", {}},
        {"/a {} {b c}", {}},
        {"/a {b", {}},
        {"/a {b??}", {"b"}},
    };
    for (const auto& c : cases) EXPECT_EQ(gm::keys(c.line), c.keys) << c.line;
}

// A key with nothing chosen yet answers with its first entry, and an index past the end with the
// last: 40 gives map 83 and 9 gives cmd. A key with no list, such as char, gives an empty string.
TEST(GmChoice, ClampsToTheLastEntry) {
    gm::Console c;
    EXPECT_EQ(c.choice("map"), "0");
    EXPECT_EQ(c.choice("stat"), "str");
    EXPECT_EQ(c.choice("char"), "");
    c.choices["map"] = 40;
    c.choices["stat"] = 9;
    c.choices["here"] = 1;
    EXPECT_EQ(c.choice("map"), "83");
    EXPECT_EQ(c.choice("stat"), "cmd");
    EXPECT_EQ(c.choice("here"), "here");
    // Unknown names get a general label and limit instead of failing.
    EXPECT_EQ(gm::arg_label("nothing"), "Value");
    EXPECT_EQ(gm::field_limit("nothing"), 6);
    EXPECT_EQ(gm::default_of("zen"), "10000000");
    // choices() has nothing for map although choice() answers for it above, so an empty result
    // here does not mean that a key cannot be chosen.
    EXPECT_FALSE(gm::choices("map"));
}

TEST(GmFilter, MatchesKindWordsAndTexts) {
    gm::Console c;
    c.players = {{"Ayla", "hero", 50, 0, gm::Kind::Gm},
                 {"Rosk", "rosk01", 72, 2, gm::Kind::Real},
                 {"Bogmar", "x", 1, 3, gm::Kind::Real},
                 {"Tovin", "helper", 9, 3, gm::Kind::Ai}};
    // Captures the console by reference, so each call sees the filter set just before it.
    const auto names = [&] {
        std::vector<std::string> out;
        for (const gm::Who* w : c.rows()) out.push_back(w->name);
        return out;
    };
    // The filter ignores case and surrounding space. Typing gm finds Ayla by kind and Bogmar by
    // the letters inside the name, and ROSK0 finds Rosk through the account rosk01, since the name
    // has no 0.
    const struct {
        std::string filter;
        std::vector<std::string> rows;
    } cases[] = {
        {"", {"Ayla", "Rosk", "Bogmar", "Tovin"}},
        {"gm", {"Ayla", "Bogmar"}},
        {"GM ", {"Ayla", "Bogmar"}},
        {"ai", {"Tovin"}},
        {"ROSK0", {"Rosk"}},
        {"nobody", {}},
    };
    for (const auto& k : cases) {
        c.filter = k.filter;
        EXPECT_EQ(names(), k.rows) << k.filter;
    }
}

// The line puts group before index, the reverse of Make. The last 1 of /item is the default
// ancient_stat, not a count: /item has no place for durability or count, so a stack, a set
// durability or a named receiver needs /give, which appends both. A count of 25 is cut to 20.
TEST(GmItemCommand, ChoosesItemOrGive) {
    const struct {
        gm::Make make;
        std::optional<std::string> to;
        std::string line;
    } cases[] = {
        {{.index = 5, .group = 0, .level = 9, .luck = true}, std::nullopt, "/item 0 5 9 0 0 1 0 0 1"},
        {{.index = 5, .count = 1}, std::nullopt, "/item 0 5 0 0 0 0 0 0 1"},
        {{.index = 5, .count = 25}, std::nullopt, "/give {me} 0 5 0 0 0 0 0 0 1 0 20"},
        {{.index = 5, .ancient = 1, .ancient_stat = 2, .durability = 5}, std::nullopt, "/give {me} 0 5 0 0 0 0 0 1 2 5 1"},
        {{.index = 1, .group = 2, .excellent = 3, .skill = true}, "Bob", "/give Bob 2 1 0 3 1 0 0 0 1 0 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(gm::item_command(c.make, c.to), c.line);
    // Every {me} in the line is replaced, not just the first.
    EXPECT_EQ(gm::with_me("/give {me} 1 {me}", "Ayla"), "/give Ayla 1 Ayla");
}

// Level 0 and a count left at its default add nothing to the name, and the number pair reads
// group/index.
TEST(GmMakeName, BuildsInSteps) {
    EXPECT_EQ(gm::make_name({.index = 40, .group = 3}), "Item 3/40");
    EXPECT_EQ(gm::make_name({.index = 40, .group = 3, .level = 9, .excellent = 1, .ancient = 1, .count = 3}),
              "Anc Exc Item 3/40 +9 x3");
}

// Listed holds index then group, but a typed pair reads group then index, so 0/5 finds Blade and
// not the axe at index 5 of group 1. The second argument is 0 for all groups, otherwise the group
// plus one: 5 selects group 4.
TEST(GmFound, SearchesNumbersOrNames) {
    const std::vector<gm::Listed> list = {{5, 0, "Blade"}, {0, 0, "Kris"}, {5, 1, "Axe of Blades"}, {3, 4, "Bow"}};
    const auto indexes = [&](std::string_view s, std::uint8_t k) {
        std::vector<std::string_view> out;
        for (const gm::Listed& l : gm::found_in(list, s, k)) out.push_back(l.name);
        return out;
    };
    using V = std::vector<std::string_view>;
    EXPECT_EQ(indexes("0/5", 0), V{"Blade"});
    EXPECT_EQ(indexes("0 5", 0), V{"Blade"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(indexes("BLADE", 0), (V{"Blade", "Axe of Blades"}));
    // A trailing letter stops this from being a number pair, so it is searched as a name and
    // matches none.
    EXPECT_EQ(indexes("0/5x", 0), V{});
    EXPECT_EQ(indexes("", 5), V{"Bow"});
    EXPECT_EQ(indexes("blade", 2), V{"Axe of Blades"});
}

}  // namespace
