// The guild questions other parts of the client ask: plate colours, tag lines, teams, mates,
// the siege questions and forgetting the hero's guild.
#include <gtest/gtest.h>

#include "tooltip/texts.hpp"
#include "vocab/guild/guild.hpp"

namespace {

using guild::Guild;
using guild::Known;
using guild::Place;

// The hero's key is not put in assigned by world(); the hero's guild is held in own. OUT_OF_VIEW
// is in neither, so it stands for a player about whom nothing was said.
constexpr std::uint16_t HERO = 512, MATE = 10, ALLY = 11, FOE = 12, STRANGER = 13, UNKNOWN = 14, OUT_OF_VIEW = 99;

// The hero masters guild 1 "Ravens" of alliance "Crows"; 2 "Crows" heads that alliance; 3
// "Wolves" is the member list's rival; 4 "Bats" is nobody's; 5's info never came.
Guild world() {
    Guild g;
    g.own = Place{1, guild::MASTER};
    g.known[1] = Known{"Ravens", "Crows", {}};
    g.known[2] = Known{"Crows", "Crows", {}};
    g.known[3] = Known{"Wolves", "", {}};
    g.known[4] = Known{"Bats", "Night", {}};
    // Each entry is a key with its guild number and role. Guild 5 has no entry in known on
    // purpose, so UNKNOWN has a guild whose name cannot be looked up yet.
    g.assigned = {{MATE, {1, 0}}, {ALLY, {2, guild::MASTER}}, {FOE, {3, 0}}, {STRANGER, {4, guild::MASTER}}, {UNKNOWN, {5, 0}}};
    g.list.rival = "Wolves";
    // The second row's name is in lower case so that the mates test can ask for it in capitals.
    g.list.members = {{"Ayla", true, 0, guild::MASTER}, {"abc", false, 3, 0}};
    return g;
}

// A set holds colour components and a plate holds finished colours, so both parts of the set go
// through plate_colour before they are compared.
bool same(const guild::Plate& p, const guild::PlateSet& s) {
    return p.text == guild::plate_colour(s.text) && p.back == guild::plate_colour(s.back);
}

TEST(GuildState, PlateColoursFollowGuildAndRelation) {
    const Guild g = world();
    // A hero without a guild, who still sees FOE's guild and its info. For such a hero a player
    // with no known guild gets the own plate, while one who has a guild gets the other plate. For
    // a hero with a guild, OUT_OF_VIEW gets the other plate instead.
    Guild guildless;
    guildless.assigned = {{FOE, {3, 0}}};
    guildless.known = g.known;
    struct Row {
        const Guild* g;
        std::uint16_t key;
        const guild::PlateSet* want;
    } rows[] = {
        {&g, HERO, &guild::OWN_PLATE},           {&guildless, HERO, &guild::OWN_PLATE},
        {&g, MATE, &guild::OWN_PLATE},           {&g, ALLY, &guild::OWN_PLATE},
        {&g, FOE, &guild::HOSTILE_PLATE},        {&g, STRANGER, &guild::OTHER_PLATE},
        {&g, UNKNOWN, &guild::OTHER_PLATE},      {&g, OUT_OF_VIEW, &guild::OTHER_PLATE},
        {&guildless, OUT_OF_VIEW, &guild::OWN_PLATE}, {&guildless, FOE, &guild::OTHER_PLATE},
    };
    for (const Row& r : rows) EXPECT_TRUE(same(r.g->plate_colors(r.key), *r.want)) << r.key;
    Guild pending = g;
    // With guild 1's info gone there is no name or alliance to compare, so MATE's own plate has to
    // come from the equal guild numbers alone.
    pending.known.erase(1);
    EXPECT_TRUE(same(pending.plate_colors(MATE), guild::OWN_PLATE)) << "the hero's guild before its info came";
}

// In the hero's own alliance, text 1296 needs both the master's role and the guild that heads the
// alliance: ALLY gets it, while the hero, master of a guild that does not head it, gets 1295. In a
// hostile alliance the master's role is enough for 1298, as key 21 shows. An alliance that is
// neither stands without a role text, and a guild without an alliance has no second line.
TEST(GuildState, TagLinesNameTheRoleAndTheAlliancesStanding) {
    Guild g = world();
    g.assigned[20] = {2, 0};  // an ordinary member of the heading guild
    g.known[6] = Known{"Owls", "Wolves", {}};  // its alliance is the rival: hostile
    g.assigned[21] = {6, guild::MASTER};
    g.assigned[22] = {6, 0};
    struct Row {
        std::uint16_t key;
        std::string guild_line;
        std::optional<std::string> alliance;
    } rows[] = {
        {ALLY, "[Crows] " + tooltip::gt(1300), "<Crows> " + tooltip::gt(1296)},
        {20, "[Crows] " + tooltip::gt(1330), "<Crows> " + tooltip::gt(1295)},
        {HERO, "[Ravens] " + tooltip::gt(1300), "<Crows> " + tooltip::gt(1295)},
        {21, "[Owls] " + tooltip::gt(1300), "<Wolves> " + tooltip::gt(1298)},
        {22, "[Owls] " + tooltip::gt(1330), "<Wolves> " + tooltip::gt(1297)},
        {STRANGER, "[Bats] " + tooltip::gt(1300), "<Night>"},
        {FOE, "[Wolves] " + tooltip::gt(1330), std::nullopt},
    };
    for (const Row& r : rows) {
        const auto t = g.tag_lines(r.key);
        ASSERT_TRUE(t) << r.key;
        EXPECT_EQ(t->guild, r.guild_line);
        EXPECT_EQ(t->alliance, r.alliance) << r.key;
    }
    // Both cases give no lines at all, not a line with an empty name.
    EXPECT_FALSE(g.tag_lines(UNKNOWN)) << "no info yet";
    EXPECT_FALSE(g.tag_lines(OUT_OF_VIEW));
}

TEST(GuildState, TeamsRelationsAndSiegeQuestions) {
    Guild g = world();
    // The war makes "Bats" the enemy by name. Guild 7 differs from it only in the case of its
    // first letter, which is enough to keep its member out of team 2.
    g.war = guild::War{"Bats", 0, 0, false, 0};
    g.known[7] = Known{"bats", "", {}};
    g.assigned[30] = {7, 0};
    EXPECT_EQ(g.team(HERO), 1);
    EXPECT_EQ(g.team(STRANGER), 2) << "the war's enemy";
    EXPECT_EQ(g.team(30), 0) << "names are compared byte for byte";
    EXPECT_EQ(g.team(OUT_OF_VIEW), 0);
    // Without a guild or a war even the hero is on no team.
    EXPECT_EQ(Guild{}.team(HERO), 0);
    // The first flag is set for the war's enemy, the second for a guild of the hero's alliance.
    EXPECT_EQ(g.relation(g.known[4]), (guild::Relation{true, false}));
    EXPECT_EQ(g.relation(g.known[2]), (guild::Relation{false, true}));
    Guild lone = world();
    // Both guilds now have the same alliance string, an empty one, so a bare comparison would call
    // them allied.
    lone.known[1].alliance = "";
    lone.known[8] = Known{"Moths", "", {}};
    EXPECT_FALSE(lone.relation(lone.known[8]).allied) << "an empty alliance never allies";
    EXPECT_TRUE(g.siege_king(ALLY)) << "master of the heading guild";
    EXPECT_FALSE(g.siege_king(HERO)) << "master of a member guild of another's alliance";
    EXPECT_TRUE(lone.siege_king(HERO)) << "master of a guild without alliance";
    // The heading guild alone does not make a king: the role must be master, and an assistant is
    // refused.
    g.assigned[31] = {2, guild::ASSISTANT};
    EXPECT_FALSE(g.siege_king(31));
    EXPECT_EQ(g.siege_me(), (guild::Siege{"Ravens", "Crows", guild::MASTER}));
    EXPECT_EQ(g.guild_name(HERO), "Ravens");
    EXPECT_FALSE(Guild{}.guild_name(HERO));
}

TEST(GuildState, MatesAndForgettingTheHerosGuild) {
    Guild g = world();
    EXPECT_TRUE(g.mate(MATE, "Whoever"));
    // OUT_OF_VIEW has no assigned guild, so this answer can only come from the member list. MATE
    // above is matched by guild number although the name is on no list.
    EXPECT_TRUE(g.mate(OUT_OF_VIEW, "ABC")) << "a member-list row, case aside";
    EXPECT_FALSE(g.mate(OUT_OF_VIEW, "ABCD"));
    EXPECT_FALSE(g.mate(FOE, "Nobody"));
    g.war = guild::War{"Wolves", 1, 2, false, 0};
    g.notices = {"hi"};
    // Forgetting clears what belongs to the hero's guild: the place, the member list, the notices
    // and the war. What was learnt about other players and guilds stays, here five assignments and
    // four infos, so plates around the hero need no new requests.
    g.forget_mine();
    EXPECT_FALSE(g.own);
    EXPECT_TRUE(g.list.members.empty() && g.notices.empty() && !g.war);
    EXPECT_FALSE(g.mate(OUT_OF_VIEW, "abc"));
    EXPECT_EQ(g.assigned.size(), 5u) << "other players keep their plates";
    EXPECT_EQ(g.known.size(), 4u);
}

}  // namespace
