// The command rules and their refusal lines.
#include "cmdwin/rules.hpp"

#include <cstdlib>

#include "i18n/i18n.hpp"
#include "tooltip/texts.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/party/party.hpp"

namespace cmdwin {

namespace {

// Tested against the hero's own role and against the role of a player in view, so this one value
// decides mastership on both sides.
constexpr std::uint8_t MASTER = 128;

// Indexed by the value of a Cmd, so the order must follow the rows of COMMANDS: RivalOff is value
// 7 and the eighth word. A missing word would still compile and leave an empty view at the end.
constexpr std::array<std::string_view, COMMAND_COUNT> WORDS = {
    "Trade", "Buy", "Party", "Whisper", "Guild", "Alliance", "Rival", "RivalOff", "Friend", "Follow", "Duel", "Join", "Soccer"};
// Indexed by the value of a Why, in the enum's order: DuelLevel is 6 and picks the seventh word.
constexpr std::array<std::string_view, 8> WHY_WORDS = {"TradeLevel", "NotLeader", "InGuild",   "NotMaster",
                                                       "WeNotMaster", "NoGuild",  "DuelLevel", "InParty"};

// A hero without a guild has no `own` and counts as no master, so the callers refuse him with
// WeNotMaster.
bool hero_master(const guild::Guild& g) { return g.own && g.own->role == MASTER; }

// The role of a player in view, none when the guild state does not list him.
std::optional<std::uint8_t> role_in_view(const guild::Guild& g, std::uint16_t key) {
    const auto it = g.assigned.find(key);
    if (it == g.assigned.end()) return std::nullopt;
    return it->second.role;
}

// Alliance and rivalry: the hero must be a master, the target a master in view. A target the
// guild state does not know gives `missing`.
Verdict master_to_master(const guild::Guild& g, std::uint16_t key, Why missing) {
    // The hero's own standing comes first, so a hero who is no master hears that whatever the
    // target is.
    if (!hero_master(g)) return Why::WeNotMaster;
    if (key == HERO) return Ok{};
    const auto role = role_in_view(g, key);
    // Not listed and listed without being a master are different answers: an unlisted target gives
    // NoGuild for Alliance but NotMaster for Rival and RivalOff.
    if (!role) return missing;
    return *role == MASTER ? Verdict{Ok{}} : Verdict{Why::NotMaster};
}

// Asks for a known guild name on top of the two master roles, because the Soccer request carries
// the target's guild name and no key.
Verdict soccer(const guild::Guild& g, std::uint16_t key) {
    if (!hero_master(g)) return Why::WeNotMaster;
    if (key == HERO) return g.guild_name(HERO) ? Verdict{Ok{}} : Verdict{Why::NoGuild};
    const auto role = role_in_view(g, key);
    if (!role) return Why::NoGuild;
    if (*role != MASTER) return Why::NotMaster;
    return g.guild_name(key) ? Verdict{Ok{}} : Verdict{Why::NoGuild};
}

// Turns a reason into the line and colour to print. There is no default case, so a new Why needs
// its own line here or it ends in the abort.
Refusal refusal(Why why) {
    switch (why) {
        case Why::TradeLevel: return {tooltip::gt(478), BLUE};
        case Why::NotLeader: return {tooltip::gt(257), RED};
        case Why::InGuild: return {tooltip::gt(255), BLUE};
        case Why::NotMaster: return {tooltip::gt(507), BLUE};
        case Why::WeNotMaster: return {tooltip::gt(1320), BLUE};
        case Why::NoGuild: return {tooltip::gt(1385), BLUE};
        // The 30 filled into the text is the level limit that check tests for Duel; the two must
        // change together.
        case Why::DuelLevel: return {tooltip::fmt(2704, 30), RED};
        case Why::InParty: return {std::string(i18n::tr("cmdwin.you_are_in_a_party")), BLUE};
    }
    std::abort();
}

// Builds the request without checking anything, so decide must have had an Ok first. The name is
// taken by value and moved into the one request that needs it.
social::Social request(Cmd cmd, std::uint16_t key, std::string name, const guild::Guild& g) {
    using S = social::Social;
    switch (cmd) {
        case Cmd::Trade: return S::Trade{key};
        case Cmd::Buy: return S::Buy{key, std::move(name)};
        case Cmd::Party: return S::Party{key};
        case Cmd::Whisper: return S::Whisper{std::move(name)};
        case Cmd::Guild: return S::Guild{key};
        case Cmd::Alliance: return S::Alliance{key};
        case Cmd::Rival: return S::Rival{key};
        case Cmd::RivalOff: return S::RivalOff{key};
        case Cmd::Friend: return S::Friend{std::move(name)};
        case Cmd::Follow: return S::Follow{key};
        case Cmd::Duel: return S::DuelStart{key, std::move(name)};
        case Cmd::Join: return S::Join{std::move(name)};
        // The soccer rule has already required a guild name, so the empty fallback is not reached
        // through decide.
        case Cmd::Soccer: return S::Soccer{g.guild_name(key).value_or("")};
    }
    std::abort();
}

}  // namespace

std::string label(std::uint32_t number) {
    // Numbers 0 and 1 must be caught before the global texts; they are the labels of Join and
    // Soccer in COMMANDS.
    if (number == 0) return std::string(i18n::tr("cmdwin.request_to_join"));
    if (number == 1) return std::string(i18n::tr("cmdwin.battle_soccer"));
    return tooltip::gt(number);
}

std::string name(std::size_t index) {
    if (index >= COMMAND_COUNT) std::abort();
    return label(COMMANDS[index].label);
}

std::string_view word(Cmd c) { return WORDS.at(std::size_t(c)); }
std::string_view word(Why w) { return WHY_WORDS.at(std::size_t(w)); }

// Judges the command found at row `index`, using the hero's level, party and guild and, for the
// guild commands, the target's role.
Verdict check(std::size_t index, std::uint16_t key, const hud::Stats& stats, const guild::Guild& guild,
              const party::Party& party) {
    if (index >= COMMAND_COUNT) std::abort();
    switch (COMMANDS[index].cmd) {
        // Level 5 is refused and level 6 passes.
        case Cmd::Trade: return stats.level < 6 ? Verdict{Why::TradeLevel} : Verdict{Ok{}};
        case Cmd::Buy:
        case Cmd::Whisper:
        case Cmd::Friend:
        case Cmd::Follow: return Ok{};
        case Cmd::Party:
            // A hero without a party may invite, as he would start one; inside a party only its
            // leader may.
            return party.members.empty() || party.led_by(stats.name) ? Verdict{Ok{}} : Verdict{Why::NotLeader};
        case Cmd::Guild: {
            if (guild.own) return Why::InGuild;
            if (key == HERO) return Why::NotMaster;
            // An empty optional never equals MASTER, so a player the guild state does not list is
            // refused like a plain member.
            return role_in_view(guild, key) == MASTER ? Verdict{Ok{}} : Verdict{Why::NotMaster};
        }
        case Cmd::Alliance: return master_to_master(guild, key, Why::NoGuild);
        case Cmd::Rival:
        case Cmd::RivalOff: return master_to_master(guild, key, Why::NotMaster);
        case Cmd::Duel: return stats.level < 30 ? Verdict{Why::DuelLevel} : Verdict{Ok{}};
        case Cmd::Join: return party.members.empty() ? Verdict{Ok{}} : Verdict{Why::InParty};
        case Cmd::Soccer: return soccer(guild, key);
    }
    std::abort();
}

// Check first, then build: a refused command never becomes a request, and the caller gets exactly
// one of the two to send or print.
Decision decide(Cmd cmd, std::uint16_t key, std::string name, const hud::Stats& stats, const guild::Guild& guild,
                const party::Party& party) {
    const Verdict v = check(cmd, key, stats, guild, party);
    if (const Why* why = std::get_if<Why>(&v)) return refusal(*why);
    return request(cmd, key, std::move(name), guild);
}

}  // namespace cmdwin
