// The Move list: the built-in entries, sort positions and road against the design's tables,
// the stage in use, the list of a stage, typed names and the web front's stages.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/vocab/logged.hpp"
#include "vocab/login/worlds.hpp"
#include "vocab/menu/warps.hpp"

namespace menu {

using namespace logged::vocab;
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Parsed on the first call and then shared by reference, so the tests must treat it as read-only.
const Road& road() {
    static const Road r = Road::parse(ROAD_TEXT);
    return r;
}

// A name the road does not mention gets the word "last", because such entries open only at the
// last stage.
std::string tag_of(const Road& r, std::string_view name) {
    auto at = r.stage_of_name(name);
    return at ? std::string(r.tags[*at]) : std::string("last");
}

std::vector<std::string_view> names(const std::vector<Warp>& list) {
    std::vector<std::string_view> out;
    for (const Warp& w : list) out.push_back(w.name);
    return out;
}

// [SECTION] Tables

TEST(MoveTables, EntriesWithTheirStagesAreTheDesignTable) {
    // Both tables feed one digest, the built-in entries first, so their order counts along with
    // each row's stage tag. The 39 rows are 31 plus 8 from the Season 3 table.
    support::TableDigest d;
    for (const Warp& w : WARPS) d.row(w.id, w.name, w.cost, w.level, w.map, tag_of(road(), w.name));
    for (const Warp& w : SEASON3_WARPS) d.row(w.id, w.name, w.cost, w.level, w.map, tag_of(road(), w.name));
    EXPECT_EQ(d.rows(), 39u);
    EXPECT_TRUE(d.check("ba1dee5bf3c6ebb1"));
}

TEST(MoveTables, SortPositionsAreTheDesignTable) {
    support::TableDigest d;
    for (std::uint16_t id = 0; id <= 60; ++id) d.row(id, order(id));
    EXPECT_TRUE(d.check("d96a8727aebcf4db"));
    // An id beyond the digested range still gets a position, here 999 + 100, so the sort needs no
    // special case for it.
    EXPECT_EQ(order(999), 1099u);
}

TEST(MoveTables, TheRoadIsTheDesignRoad) {
    support::TableDigest d;
    for (std::size_t i = 0; i < road().tags.size(); ++i) {
        std::vector<std::string_view> at;
        // The road maps names to stages; this turns it round and gathers the names of one stage.
        // The 15 rows make 14 the last stage index, which the tests below rely on.
        for (auto [name, stage] : road().names)
            if (stage == i) at.push_back(name);
        d.row(i, road().tags[i], at);
    }
    EXPECT_EQ(d.rows(), 15u);
    EXPECT_TRUE(d.check("f1d21f99a77e3c6b"));
}

TEST(Road, CarriageReturnsAndEmptyFieldsAreDropped) {
    // The first field of a line is the stage's tag and the rest are names, so "B" is a stage
    // without any. The doubled tab would otherwise add an empty name, and the last check shows
    // that looking one up finds nothing.
    const Road r = Road::parse("A\tx\t\ty\r\nB\r\nC\tz");
    EXPECT_EQ(r.tags, (std::vector<std::string_view>{"A", "B", "C"}));
    EXPECT_EQ(r.stage_of_name("y"), 0u);
    EXPECT_EQ(r.stage_of_name("z"), 2u);
    EXPECT_EQ(r.stage_of_name(""), std::nullopt);
}

// [SECTION] Stages and lists

TEST(WorldStep, OverrideWorldAndFrontPairs) {
    const Pairs front = {{"500x", "U4"}, {"1x", "U2"}, {"1x", "S2"}, {"odd", "NOPE"}};
    // The override is looked at first, then the world picks a key, "500x" for 0 and "1x" for 1000,
    // and the tag paired with that key is looked up in the road. So world 1000 takes "U2", stage
    // 2, and the later "S2" is ignored. An override that is no tag does not fall back to the
    // pairs: "s1" gives nullopt although the front would have given 2.
    const struct {
        std::optional<std::string> env;
        std::uint16_t world;
        Pairs pairs;
        StageKey want;
    } cases[] = {
        {std::nullopt, 1000, front, 2},          // the first pair of the world counts
        {std::nullopt, 0, front, 4},
        {std::nullopt, 2000, front, std::nullopt},  // no key for other worlds
        {std::nullopt, 0, {}, std::nullopt},
        {std::nullopt, 0, {{"500x", "NOPE"}}, std::nullopt},
        {"S1", 1000, front, 5},
        {"s1", 1000, front, std::nullopt},          // exactly the tag
        {"ENH", 0, {}, 14},
    };
    for (const auto& c : cases) EXPECT_EQ(world_step(road(), c.env, c.world, c.pairs), c.want) << c.world;
}

TEST(ListAt, StagesOpenTheirLands) {
    using V = std::vector<std::string_view>;
    // A stage lists its own lands and those of the stages before it, in sort position and not in
    // stage order. The comparison therefore checks the order as well as the contents.
    EXPECT_EQ(names(list_at(road(), 2, true)),
              (V{"Dodiduze", "Noria", "Devias", "Devias2", "Devias3", "Devias4", "Dungeon", "Dungeon2", "Dungeon3",
                 "Revavo", "Revavo2", "Revavo3", "LostTower", "LostTower2", "LostTower3", "LostTower4", "LostTower5",
                 "LostTower6", "LostTower7"}));
    // No stage at all means no limit, so every entry is listed.
    const V all = names(list_at(road(), std::nullopt, true));
    EXPECT_EQ(all, (V{"Arena", "Dodiduze", "Noria", "Elveland", "Elveland2", "Elveland3", "Devias", "Devias2", "Devias3",
                      "Devias4", "DeviasW", "Dungeon", "Dungeon2", "Dungeon3", "Revavo", "Revavo2", "Revavo3",
                      "Dideredorev", "LostTower", "LostTower2", "LostTower3", "LostTower4", "LostTower5", "LostTower6",
                      "LostTower7", "Derori", "Derori2", "Vazeri", "LorenDeep", "Aida1", "Aida2", "DaredorRuins1",
                      "DaredorRuins2", "DaredorRelics", "PeaceSwamp", "Raklion", "Vulcanus", "LorenMarket", "LaCleon"}));
    EXPECT_EQ(list_at(road(), 14, true).size(), 39u) << "the last stage lists the names the road lacks";
    // The flag adds the Season 3 entries; without it the 8 of them drop out and 31 remain.
    EXPECT_EQ(list_at(road(), 14, false).size(), 31u);
    const V u4 = names(list_at(road(), 4, true));
    EXPECT_NE(std::ranges::find(u4, "Vazeri"), u4.end());
    EXPECT_EQ(std::ranges::find(u4, "Arena"), u4.end());
    EXPECT_EQ(std::ranges::find(u4, "Elveland"), u4.end());
}

TEST(Moves, EachStageIsBuiltOnce) {
    Moves moves(std::nullopt, false);
    moves.step = 2;
    // The address of the list's storage serves as proof: the second call must hand back the same
    // list, not an equal one built anew.
    const Warp* first = moves.list().data();
    EXPECT_EQ(moves.list().data(), first);
    // Clearing the stage has to switch to the unlimited list and not keep serving the one for
    // stage 2. It has 31 entries because Season 3 was turned off in the constructor.
    moves.step.reset();
    EXPECT_EQ(moves.list().size(), 31u);
}

// [SECTION] Typed names

TEST(Find, NamesAliasesAndPrefixes) {
    const std::vector<Warp> all = list_at(road(), std::nullopt, true);
    // Case, spaces and underscores are ignored, so "lost tower3" and "LOST_TOWER3" both reach 16.
    // Other spellings such as "Elbeland3" go through aliases. A prefix takes the first fit in list
    // order: "lor" passes over LostTower, which begins with "los".
    const struct {
        std::string_view typed;
        std::optional<std::uint16_t> id;
    } cases[] = {
        {"Noria", 3}, {"lost tower3", 16}, {"LOST_TOWER3", 16}, {"Daredor_ruin1", 28}, {"daredor ruin1", 28},
        {"DAREDOR_RUIN1", 28}, {"Daredor_Remain", 30}, {"Elbeland3", 43}, {"promised land", 53},
        {"lo", std::nullopt},  // a prefix needs three characters
        {"lor", 24},           // LorenDeep: the first listed name that begins with it
        {"dev", 4}, {"nowhere", std::nullopt}, {"", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto got = find(all, c.typed);
        EXPECT_EQ(got ? std::optional(got->id) : std::nullopt, c.id) << c.typed;
    }
    const std::vector<Warp> early = list_at(road(), 0, false);
    EXPECT_EQ(find(early, "Daredor_ruin1"), std::nullopt) << "an alias finds only a listed entry";
}

// The return value tells whether the list changed, and only a change is logged. Clearing it counts
// as one, with a line of its own.
TEST(SetWorlds, TheSameListIsStoredAndLoggedOnce) {
    login::FrontWorlds stored;
    support::LogCapture log;
    EXPECT_TRUE(set_worlds(stored, {{"1x", "U2"}, {"500x", "S\"0"}}));
    EXPECT_FALSE(set_worlds(stored, {{"1x", "U2"}, {"500x", "S\"0"}}));
    // The quote inside the name is logged with a backslash before it, so a name cannot end its own
    // quoted field.
    EXPECT_EQ(log.count(STAGES, "\"1x\" \"U2\", \"500x\" \"S\\\"0\""), 1);
    EXPECT_TRUE(set_worlds(stored, {}));
    EXPECT_TRUE(log.has(STAGES, "none (every land open)"));
    EXPECT_TRUE(stored.lines.empty());
}

}  // namespace
}  // namespace menu
