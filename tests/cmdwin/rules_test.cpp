// The command rules: every command's verdict over the hero's level, party and guild, the
// refusal lines, the requests a permitted command becomes, and the command table.
#include <gtest/gtest.h>

#include "cmdwin/rules.hpp"
#include "i18n/i18n.hpp"
#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/party/party.hpp"

namespace {

using cmdwin::Cmd;
using cmdwin::Why;

// facts() puts no player but TARGET in the guild table, so a command aimed at STRANGER meets a
// player whose guild place is not known.
constexpr std::uint16_t TARGET = 7, MASTER_KEY = 8, STRANGER = 9;

// One situation in short form. A case names just the fields that matter to it, and the defaults
// stay out of the way: level 50 is above both level limits tested here, and the hero has neither
// party nor guild.
struct World {
    std::uint16_t level = 50;
    std::string leader{};  // empty: no party
    std::optional<std::uint8_t> our_role{};  // none: guildless
    std::optional<std::uint8_t> target_role{};  // none: the target is not in the guild table
    // Read only when target_role is set. False leaves the target with a place in guild 2 while the
    // table of known guilds has no entry 2, so his rank is known but his guild's name is not.
    bool target_guild_known = true;
};

// The three inputs that check() and decide() judge by, built together so that the hero has the
// same name in the stats and in the party.
struct Facts {
    hud::Stats stats;
    guild::Guild guild;
    party::Party party;
};

// The leader goes in as the first member. Leader "Rosk" gives the list Rosk, Ayla, and leader
// "Ayla" gives Ayla alone, so the hero is in every party that is built here.
Facts facts(const World& w) {
    Facts f;
    f.stats.name = "Ayla";
    f.stats.level = w.level;
    if (!w.leader.empty()) {
        f.party.members.push_back({});
        f.party.members.back().name = w.leader;
        if (w.leader != "Ayla") {
            f.party.members.push_back({});
            f.party.members.back().name = "Ayla";
        }
    }
    // The hero's guild is number 1 and the target's is number 2, so the two are never in the same
    // guild, whatever roles a case gives them.
    if (w.our_role) {
        f.guild.own = guild::Place{1, *w.our_role};
        f.guild.known[1] = guild::Known{"Wolves", ""};
    }
    if (w.target_role) {
        f.guild.assigned[TARGET] = guild::Place{2, *w.target_role};
        if (w.target_guild_known) f.guild.known[2] = guild::Known{"Ravens", ""};
    }
    return f;
}

// Builds fresh facts for each call, so no case can leave anything behind for the next one.
cmdwin::Verdict verdict(Cmd c, const World& w, std::uint16_t key = TARGET) {
    const Facts f = facts(w);
    return cmdwin::check(c, key, f.stats, f.guild, f.party);
}

// Typed as a Verdict so that it can stand in the same column as the bare Why values, which convert
// to a Verdict too.
const cmdwin::Verdict OK = cmdwin::Ok{};

// Level limits are tested on both sides: 5 and 6 for a trade, 29 and 30 for a duel. Among the
// roles only 128 counts as a master; 0, 32 and 64 are refused wherever a master is needed.
TEST(CommandRules, EachCommandIsDecidedByTheHerosLevelPartyAndGuild) {
    struct Case {
        const char* what;
        Cmd cmd;
        World world;
        std::uint16_t key;
        cmdwin::Verdict want;
    };
    // Several cases fix which reason is given. A hero in a guild who asks a master gets InGuild,
    // and a target without a guild is NoGuild for an alliance or soccer but NotMaster for a rival.
    // The hero's own key passes for an alliance and for soccer, yet not for a guild request.
    const Case cases[] = {
        {"trade at level 5", Cmd::Trade, {.level = 5}, TARGET, Why::TradeLevel},
        {"trade at level 6", Cmd::Trade, {.level = 6}, TARGET, OK},
        {"duel at level 29", Cmd::Duel, {.level = 29}, TARGET, Why::DuelLevel},
        {"duel at level 30", Cmd::Duel, {.level = 30}, TARGET, OK},
        {"party without a party", Cmd::Party, {}, TARGET, OK},
        {"party led by another", Cmd::Party, {.leader = "Rosk"}, TARGET, Why::NotLeader},
        {"party led by the hero", Cmd::Party, {.leader = "Ayla"}, TARGET, OK},
        {"join without a party", Cmd::Join, {}, TARGET, OK},
        {"join in a party", Cmd::Join, {.leader = "Ayla"}, TARGET, Why::InParty},
        {"guild of a master", Cmd::Guild, {.target_role = 128}, TARGET, OK},
        {"guild of an assistant", Cmd::Guild, {.target_role = 64}, TARGET, Why::NotMaster},
        {"guild of a stranger", Cmd::Guild, {}, STRANGER, Why::NotMaster},
        {"guild of the hero", Cmd::Guild, {.target_role = 128}, cmdwin::HERO, Why::NotMaster},
        {"guild while in one", Cmd::Guild, {.our_role = 0, .target_role = 128}, TARGET, Why::InGuild},
        {"alliance by a member", Cmd::Alliance, {.our_role = 64, .target_role = 128}, TARGET, Why::WeNotMaster},
        {"alliance with a guildless", Cmd::Alliance, {.our_role = 128}, STRANGER, Why::NoGuild},
        {"alliance with an assistant", Cmd::Alliance, {.our_role = 128, .target_role = 64}, TARGET, Why::NotMaster},
        {"alliance with a master", Cmd::Alliance, {.our_role = 128, .target_role = 128}, TARGET, OK},
        {"alliance with the hero", Cmd::Alliance, {.our_role = 128}, cmdwin::HERO, OK},
        {"rival of a guildless", Cmd::Rival, {.our_role = 128}, STRANGER, Why::NotMaster},
        {"end rival of a guildless", Cmd::RivalOff, {.our_role = 128}, STRANGER, Why::NotMaster},
        {"rival by the guildless", Cmd::Rival, {.target_role = 128}, TARGET, Why::WeNotMaster},
        {"end rival by a member", Cmd::RivalOff, {.our_role = 32, .target_role = 128}, TARGET, Why::WeNotMaster},
        {"rival of a master", Cmd::Rival, {.our_role = 128, .target_role = 128}, TARGET, OK},
        {"soccer by a member", Cmd::Soccer, {.our_role = 64, .target_role = 128}, TARGET, Why::WeNotMaster},
        {"soccer of a master", Cmd::Soccer, {.our_role = 128, .target_role = 128}, TARGET, OK},
        {"soccer of an unnamed guild", Cmd::Soccer, {.our_role = 128, .target_role = 128, .target_guild_known = false}, TARGET,
         Why::NoGuild},
        {"soccer of an assistant", Cmd::Soccer, {.our_role = 128, .target_role = 64}, TARGET, Why::NotMaster},
        {"soccer of a guildless", Cmd::Soccer, {.our_role = 128}, STRANGER, Why::NoGuild},
        {"soccer of the hero", Cmd::Soccer, {.our_role = 128}, cmdwin::HERO, OK},
    };
    for (const Case& c : cases) EXPECT_EQ(verdict(c.cmd, c.world, c.key), c.want) << c.what;
}

// The world is hard on purpose: level 1 is under both level limits, another player leads the
// party, and role 0 is no master. The guildless stranger and the hero himself are tried as targets
// too.
TEST(CommandRules, BuyWhisperFriendAndFollowAreNeverRefused) {
    const World hard{.level = 1, .leader = "Rosk", .our_role = 0};
    for (const Cmd c : {Cmd::Buy, Cmd::Whisper, Cmd::Friend, Cmd::Follow})
        for (const std::uint16_t key : {TARGET, STRANGER, cmdwin::HERO})
            EXPECT_EQ(verdict(c, hard, key), OK) << cmdwin::word(c);
}

// Every case aims at STRANGER, so the target never has a guild. That is why Guild with an empty
// world gives the line for a target who is no master, and Alliance by a master gives the one for a
// target without a guild. The duel line is formatted with 30, the lowest level allowed to duel.
TEST(CommandRules, ARefusalIsALineInItsColourAndSendsNothing) {
    struct Case {
        Cmd cmd;
        World world;
        std::string text;
        chat::Colour colour;
    };
    const Case cases[] = {
        {Cmd::Trade, {.level = 5}, tooltip::gt(478), cmdwin::BLUE},
        {Cmd::Party, {.leader = "Rosk"}, tooltip::gt(257), cmdwin::RED},
        {Cmd::Guild, {.our_role = 0}, tooltip::gt(255), cmdwin::BLUE},
        {Cmd::Guild, {}, tooltip::gt(507), cmdwin::BLUE},
        {Cmd::Alliance, {}, tooltip::gt(1320), cmdwin::BLUE},
        {Cmd::Alliance, {.our_role = 128}, tooltip::gt(1385), cmdwin::BLUE},
        {Cmd::Duel, {.level = 29}, tooltip::fmt(2704, 30), cmdwin::RED},
        {Cmd::Join, {.leader = "Ayla"}, "You are in a party already.", cmdwin::BLUE},
    };
    for (const Case& c : cases) {
        const Facts f = facts(c.world);
        const cmdwin::Decision d = cmdwin::decide(c.cmd, STRANGER, "Tarn", f.stats, f.guild, f.party);
        // A decision holds either a refusal or a request, so finding a Refusal also proves that no
        // request was made. The assertion below ends the test before a null pointer could be read.
        const auto* r = std::get_if<cmdwin::Refusal>(&d);
        ASSERT_NE(r, nullptr) << cmdwin::word(c.cmd);
        EXPECT_EQ(r->text, c.text) << cmdwin::word(c.cmd);
        EXPECT_EQ(r->colour, c.colour) << cmdwin::word(c.cmd);
    }
}

// No single hero is permitted everything: Guild needs one without a guild, while Alliance, Rival
// and Soccer need a guild master. So two sets of facts are built, both with a master as the
// target, and each row takes the one that fits.
TEST(CommandRules, TheCommandTableGivesEachPermittedCommandItsRequest) {
    const Facts master = facts({.our_role = 128, .target_role = 128});
    const Facts guildless = facts({.target_role = 128});
    support::TableDigest d;
    for (std::size_t i = 0; i < cmdwin::COMMAND_COUNT; ++i) {
        const cmdwin::Row& row = cmdwin::COMMANDS[i];
        const Facts& f = row.cmd == Cmd::Guild ? guildless : master;
        const cmdwin::Decision dec = cmdwin::decide(row.cmd, TARGET, "Tarn", f.stats, f.guild, f.party);
        ASSERT_TRUE(std::holds_alternative<social::Social>(dec)) << i;
        const std::string request = social::text(std::get<social::Social>(dec));
        // Only the request's kind goes into the digest: "Trade(7)" is cut at the bracket to
        // "Trade". The arguments have a test of their own below.
        d.row(i, cmdwin::word(row.cmd), row.label, request.substr(0, request.find('(')));
    }
    EXPECT_TRUE(d.check("93be63565d9abda2"));
}

TEST(CommandRules, RequestsCarryTheKeyOrTheNameAndSoccerTheTargetsGuild) {
    const Facts f = facts({.our_role = 128, .target_role = 128});
    // std::get throws if the command was refused, so a refusal fails the test instead of being
    // compared as text.
    auto request = [&](Cmd c) {
        return social::text(std::get<social::Social>(cmdwin::decide(c, TARGET, "Tarn", f.stats, f.guild, f.party)));
    };
    EXPECT_EQ(request(Cmd::Trade), "Trade(7)");
    EXPECT_EQ(request(Cmd::Buy), "Buy(7, \"Tarn\")");
    EXPECT_EQ(request(Cmd::Whisper), "Whisper(\"Tarn\")");
    EXPECT_EQ(request(Cmd::Duel), "DuelStart(7, \"Tarn\")");
    EXPECT_EQ(request(Cmd::Join), "Join(\"Tarn\")");
    // Soccer carries neither the key nor the player's name but the name of guild 2, which facts()
    // looks up for no one else than TARGET.
    EXPECT_EQ(request(Cmd::Soccer), "Soccer(\"Ravens\")");
}

TEST(CommandRules, TheTwoKeyedLabelsAreTranslatedAndTheRestAreGlobalTexts) {
    EXPECT_EQ(cmdwin::name(Cmd::Join), "Request to Join");
    EXPECT_EQ(cmdwin::name(Cmd::Soccer), "Battle Soccer");
    EXPECT_EQ(cmdwin::name(Cmd::Trade), tooltip::gt(943));
}

}  // namespace
