// The server's party frames: notices that announce the rules or a join request, invite
// requests judged by the hero's preferences (answered at once or asked in a box), results,
// member lists, a member leaving and life shares. Pure over the party state; the system
// party::packets carries out what they ask.
#include <algorithm>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/ids.hpp"
#include "net/parse.hpp"
#include "party/party.hpp"
#include "tooltip/texts.hpp"

namespace party {

namespace {

constexpr std::uint8_t C1 = 0xC1;
constexpr std::string_view NOTICE_PREFIX = "[Party] ";
constexpr std::string_view JOIN_ENDING = " asks to join your party.";
constexpr std::string_view LEVEL_OPEN = " (level ";
constexpr std::size_t RECORD = 24;
constexpr std::uint32_t RESULT_TEXTS = 497;  // results 0..5: global texts 497..502
constexpr std::uint32_t LEFT_TEXT = 502;

void log_rules(const Rules& r) {
    const std::string asks = r.joiner ? fmt::format(", {} asks to join", shown(*r.joiner)) : std::string();
    engine::log::info("party: rules zen {} join requests {}{}", r.zen_shared ? "shared" : "picker",
                      r.join_requests ? "on" : "off", asks);
}

// The announced join request: "Name (level 150, Elf)" or just "Name".
void read_join(std::string_view inner, Rules& rules) {
    // Both level fields are cleared first, so a notice without a level can't leave the previous
    // asker's level beside the new name. Without " (level " or a closing bracket, the whole text
    // becomes the name.
    const std::size_t open = inner.find(LEVEL_OPEN);
    rules.joiner_level_text.reset();
    rules.joiner_level.reset();
    if (open == std::string_view::npos || inner.empty() || inner.back() != ')') {
        rules.joiner = std::string(inner);
        return;
    }
    rules.joiner = std::string(inner.substr(0, open));
    const std::size_t from = open + LEVEL_OPEN.size();
    // The length can't wrap: the opening ends in a space and the last character is ")", so that
    // bracket always lies at or after `from`. "Ayla (level 150, Elf)" gives "150, Elf".
    const std::string_view part = inner.substr(from, inner.size() - 1 - from);
    // With no comma, find returns npos and substr takes the whole part, so "(level 150)" is read
    // as well.
    rules.joiner_level = text::parse_uint<std::uint16_t>(text::trim(part.substr(0, part.find(','))));
    std::string rest(part);
    if (const std::size_t comma = rest.find(", "); comma != std::string::npos) rest.erase(comma, 1);  // ", " to " "
    rules.joiner_level_text = i18n::fill(i18n::tr("party.level_rest"), {{"rest", rest}});
}

// [SECTION] Head codes

void invite(std::span<const std::uint8_t> f, Party& party, Rules& rules, const Judge& judge, Out& out) {
    if (f.size() < 5) return;
    const std::uint16_t id = net::id_be(f, 3);
    Rules announced;
    // The announcement is moved out before judging, so it serves one request at most, whether that
    // is accepted or asked. exchange leaves nullopt behind; a plain move would leave the optional
    // engaged, and the next request would still count as announced.
    announced.joiner = std::exchange(rules.joiner, std::nullopt);
    announced.joiner_level_text = std::exchange(rules.joiner_level_text, std::nullopt);
    announced.joiner_level = std::exchange(rules.joiner_level, std::nullopt);
    const Request r = judge_request(id, announced, judge, party.led_by(judge.hero));
    // Only a yes is ever sent from here. A request the preferences don't accept is put to the
    // player, not refused.
    if (r.accept) {
        engine::log::info("party: auto-accepted {} from {} ({})", r.join ? "join request" : "invite", shown(r.name), id);
        out.send.push_back(answer_frame(true, id));
        return;
    }
    engine::log::info("party: {} from {} ({})", r.join ? "join request" : "request", shown(r.name), id);
    out.asks.emplace_back(id, r.box);
}

void result(std::span<const std::uint8_t> f, Out& out) {
    if (f.size() <= 3) return;
    const std::uint8_t code = f[3];
    engine::log::info("party: result {}", code);
    // Code 5 gives text 502, the same one left() shows. Codes from 6 up are only logged.
    if (code < 6) out.chat.push_back(tooltip::gt(RESULT_TEXTS + code));
}

void members(std::span<const std::uint8_t> f, Party& party) {
    if (f.size() < 5 || f[3] != 1) return;
    std::vector<Member> next;
    // Records start at byte 5, so record i ends at 24 * i + 29. A count of 5 in a 77-byte frame
    // yields three members, as a fourth would need 101 bytes.
    for (std::size_t i = 0; i < f[4] && RECORD * i + 29 <= f.size(); ++i) {
        const std::span<const std::uint8_t> r = f.subspan(5 + RECORD * i, RECORD);
        Member m;
        m.name = net::cstr(r.first(10));
        m.slot = r[10], m.map = r[11], m.x = r[12], m.y = r[13];
        // Little-endian. Each byte is widened before its shift, because a plain uint8_t would
        // promote to signed int and a high top byte would reach the sign bit.
        m.life = std::uint32_t(r[16]) | std::uint32_t(r[17]) << 8 | std::uint32_t(r[18]) << 16 | std::uint32_t(r[19]) << 24;
        m.max_life = std::uint32_t(r[20]) | std::uint32_t(r[21]) << 8 | std::uint32_t(r[22]) << 16 | std::uint32_t(r[23]) << 24;
        // A member already listed keeps the share last set by a life frame. A new one starts from
        // its life in tenths, rounded down: 350 of 1000 gives 3. The product is 64-bit so that
        // large life values don't wrap, and life above the maximum is capped at 10.
        if (const Member* old = party.find(m.name)) m.share = old->share;
        else m.share = m.max_life == 0 ? 0 : std::uint8_t(std::min<std::uint64_t>(std::uint64_t(m.life) * 10 / m.max_life, 10));
        next.push_back(std::move(m));
    }
    // Swapped in only after the loop, which still looks up old shares in the previous list. A
    // count of 0 empties the party.
    party.members = std::move(next);
    std::vector<std::string> names;
    for (const Member& m : party.members) names.push_back(shown(m.name));
    engine::log::info("party: list {} [{}]", party.count(), fmt::join(names, ", "));
}

void left(std::span<const std::uint8_t> f, std::string_view hero, Party& party, Rules& rules, Out& out) {
    if (f.size() <= 3) return;
    const std::uint8_t slot = f[3];
    const Member* me = party.find(hero);
    const bool anyone_there = std::ranges::any_of(party.members, [&](const Member& m) { return m.slot == slot; });
    // Only a slot held by someone other than the hero removes a single member. The hero's own
    // slot, a slot nobody holds, or a hero missing from the list ends the whole party. `me` points
    // into the vector, so it must not be used after the erase.
    if (me && me->slot != slot && anyone_there) {
        std::erase_if(party.members, [&](const Member& m) { return m.slot == slot; });
        return;
    }
    party.members.clear();
    engine::log::info("party: left");
    // This also drops a join announcement still waiting for its request.
    rules = Rules{};
    out.chat.push_back(tooltip::gt(LEFT_TEXT));
}

void life(std::span<const std::uint8_t> f, Party& party) {
    if (f.size() <= 3 || std::size_t(f[3]) + 4 > f.size()) return;
    for (std::uint8_t b : f.subspan(4, f[3])) {
        // The high half of the byte is the slot, the low half the share: 0x27 sets slot 2 to 7,
        // and 0x1F sets slot 1 to 10 after the cap. Slots not in the list are skipped.
        const auto m = std::ranges::find(party.members, std::uint8_t(b >> 4), &Member::slot);
        if (m != party.members.end()) m->share = std::min<std::uint8_t>(b & 0x0F, 10);
    }
    std::vector<std::string> shares;
    for (const Member& m : party.members) shares.push_back(fmt::format("{}={}", shown(m.name), m.share));
    engine::log::info("party: health [{}]", fmt::join(shares, ", "));
}

}  // namespace

void read_notice(std::string_view whole, std::string_view body, Rules& rules) {
    const std::size_t zen = body.find("zen ");
    const std::size_t join = body.find("join requests ");
    if (zen != std::string_view::npos && join != std::string_view::npos) {
        // 4 and 14 are the lengths of the two search phrases. Any word but "shared" counts as not
        // shared, and "off" is cut to "of", so it reads as false. A phrase at the very end gives
        // an empty string, not an exception.
        rules.zen_shared = body.substr(zen + 4, 6) == "shared";
        rules.join_requests = body.substr(join + 14, 2) == "on";
        log_rules(rules);
        return;
    }
    // `body` gets its own length test because the subtraction below relies on it, whatever `whole`
    // holds.
    if (whole.size() < NOTICE_PREFIX.size() + JOIN_ENDING.size() || !whole.ends_with(JOIN_ENDING) ||
        body.size() < JOIN_ENDING.size())
        return;
    read_join(body.substr(0, body.size() - JOIN_ENDING.size()), rules);
    log_rules(rules);
}

Request judge_request(std::uint16_t id, const Rules& announced, const Judge& judge, bool leader) {
    const std::optional<Seen> seen = judge.player(id);
    Request r;
    // An announcement makes it a join request even when the hero doesn't lead, and a leader's
    // request counts as one even unannounced.
    r.join = announced.joiner.has_value() || leader;
    r.name = seen ? seen->name : announced.joiner.value_or(std::string());
    // A request without a name is never close, so the Friends mode leaves it to the player.
    const bool close = !r.name.empty() && judge.friend_or_mate(id, r.name);
    const Settings& s = judge.settings;
    const AcceptMode mode = r.join ? s.requests : s.invites;
    r.accept = mode == AcceptMode::Anyone || (mode == AcceptMode::Friends && close);
    // The limits bind join requests in every mode, friends included, and 0 leaves that side open.
    // With a minimum of 150 and no maximum, 150 is accepted and 149 is asked. Once either limit is
    // set, an unknown level is asked too.
    if (r.join && r.accept && (s.min_level != 0 || s.max_level != 0)) {
        const std::optional<std::uint16_t> level = announced.joiner_level;
        r.accept = level && *level >= s.min_level && (s.max_level == 0 || *level <= s.max_level);
    }
    const std::string_view question = i18n::tr(r.join ? "party.wants_to_join_your_party" : "party.requests_you_to_join");
    if (r.join && announced.joiner_level_text) r.box = fmt::format("{}, {}\n{}", r.name, *announced.joiner_level_text, question);
    else if (seen) r.box = fmt::format("{} ({})\n{}", r.name, seen->class_name, question);
    else r.box = fmt::format("{}\n{}", r.name, question);
    return r;
}

void read_frame(std::span<const std::uint8_t> f, Party& party, Rules& rules, const Judge& judge, Out& out) {
    // Handled apart from the switch, which has no case for 0x0D. The text starts at byte 13, hence
    // the minimum of 14. An announcement has to be read here before its 0x40 frame arrives, since
    // invite() takes it from the rules.
    if (f.size() >= 14 && f[0] == C1 && f[2] == 0x0D && f[3] == 1) {
        const std::span<const std::uint8_t> rest = f.subspan(13);
        const std::string notice = net::cstr(rest);
        if (notice.starts_with(NOTICE_PREFIX))
            read_notice(notice, std::string_view(notice).substr(NOTICE_PREFIX.size()), rules);
    }
    if (f.size() < 3 || f[0] != C1) return;
    switch (f[2]) {
        case 0x40: invite(f, party, rules, judge, out); break;
        case 0x41: result(f, out); break;
        case 0x42: members(f, party); break;
        case 0x43: left(f, judge.hero, party, rules, out); break;
        case 0x44: life(f, party); break;
        default: break;
    }
}

}  // namespace party
