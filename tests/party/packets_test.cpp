// The server's party frames read into the party: member lists, life shares, members leaving,
// results, the notices that announce the rules or a join request, and invite requests judged
// by the hero's preferences.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "frames.hpp"
#include "i18n/i18n.hpp"
#include "party/party.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/party/logged.hpp"

namespace party_test {

using namespace logged::party;
namespace {

using party::AcceptMode;

// Holds one party and one set of rules for a whole test, so frames read in turn build on each
// other as they would on a live connection. A test that needs a clean start between cases has to
// reset p or rules itself.
class Frames : public ::testing::Test {
protected:
    // Gives each frame an empty Out, so a test sees just what that frame caused, while p and rules
    // carry over. The judge is built anew on each call from the current hero, settings, seen and
    // close, so a test may change them between two reads.
    party::Out read(const Bytes& f) {
        party::Out out;
        const party::Judge judge{hero, settings,
                                 [&](std::uint16_t id) -> std::optional<party::Seen> {
                                     const auto it = seen.find(id);
                                     if (it == seen.end()) return std::nullopt;
                                     return party::Seen{it->second, "Elf"};
                                 },
                                 [&](std::uint16_t, std::string_view name) { return close.contains(std::string(name)); }};
        party::read_frame(f, p, rules, judge, out);
        return out;
    }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        // Keeps the stored order, so comparisons with names() also check the order of the members.
        for (const auto& m : p.members) out.push_back(m.name);
        return out;
    }

    std::string hero = "Ayla";
    party::Settings settings;
    std::map<std::uint16_t, std::string> seen;
    std::set<std::string> close;
    party::Party p;
    party::Rules rules;
};

TEST_F(Frames, MemberListKeepsWholeRecordsAndReturningShares) {
    read(list_frame({{"Ayla", 0, 2, 130, 125, 90, 100}, {"Rosk", 1, 3, 10, 20, 33, 100}, {"Mira", 2}}, 3, 10));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ayla", "Rosk"})) << "a count of 3 with 2 whole records is 2";
    // Life 90 of a maximum of 100 is a share of 9 tenths.
    EXPECT_EQ(p.members[0].share, 9);
    EXPECT_EQ((std::array{p.members[1].slot, p.members[1].map, p.members[1].x, p.members[1].y}), (std::array<std::uint8_t, 4>{1, 3, 10, 20}));
    // The high half of a life byte is the slot and the low half the share: 0x07 is slot 0 with 7,
    // 0x14 is slot 1 with 4.
    read(life_frame({0x07, 0x14}));
    EXPECT_EQ(p.members[0].share, 7);
    EXPECT_EQ(p.members[0].life, 90u) << "life frames leave the listed life alone";
    // Rosk and Ayla come back in swapped places with full life, which would give 10 if computed
    // afresh; 4 and 7 show that a returning member keeps the share of the last life frame,
    // whatever its place in the list. Tarn and Lin are new, so theirs come from the record: a
    // maximum of 0 must not be divided by, and 900 of 100 would be 90 without the cap.
    read(list_frame({{"Rosk", 1, 0, 0, 0, 100, 100}, {"Ayla", 0, 0, 0, 0, 100, 100}, {"Tarn", 2, 0, 0, 0, 5, 0}, {"Lin", 3, 0, 0, 0, 900, 100}}));
    EXPECT_EQ(names(), (std::vector<std::string>{"Rosk", "Ayla", "Tarn", "Lin"}));
    EXPECT_EQ(p.members[0].share, 4) << "kept from before";
    EXPECT_EQ(p.members[1].share, 7) << "kept from before";
    EXPECT_EQ(p.members[2].share, 0) << "a maximum of 0";
    EXPECT_EQ(p.members[3].share, 10) << "capped";
}

TEST_F(Frames, ListsOfAnotherKindOrTooShortChangeNothing) {
    read(list_frame({{"Ayla", 0}}));
    const party::Party before = p;
    Bytes other = list_frame({{"Rosk", 1}});
    // Byte 3 tells the kind of list; member lists carry 1 there.
    other[3] = 0;
    // In order: another kind of list, a list without its count, a list under a C3 header, a life
    // frame that counts two bytes but holds one, a leave frame without a slot, and two frames too
    // short to hold a code.
    const std::vector<Bytes> frames = {other, {0xC1, 4, 0x42, 0x01}, {0xC3, 5, 0x42, 0x01, 0}, {0xC1, 5, 0x44, 0x02, 0x10},
                                       {0xC1, 3, 0x43}, {0xC1}, {}};
    for (const Bytes& f : frames) read(f);
    // Compares the whole party, so a change to a field other than the names fails too.
    EXPECT_EQ(p, before);
}

TEST_F(Frames, LifeBytesAddressSlotsAndAreCapped) {
    // The slots have gaps, so a slot number differs from the place in the list: slot 3 is the
    // second member and slot 5 the third.
    read(list_frame({{"Ayla", 0}, {"Rosk", 3}, {"Mira", 5}}));
    // Ayla's byte 0x04 comes after the one for the unknown slot 9, so her new share shows that
    // reading goes on past an unknown slot.
    read(life_frame({0x3A, 0x5B, 0x9F, 0x04}));
    EXPECT_EQ(p.members[1].share, 10) << "3A: slot 3, share 10";
    EXPECT_EQ(p.members[2].share, 10) << "5B: slot 5, capped";
    EXPECT_EQ(p.members[0].share, 4) << "an unknown slot 9 is skipped";
}

TEST_F(Frames, LeavingRemovesOneMemberOrEndsTheParty) {
    struct Row {
        const char* what;
        std::uint8_t slot;
        std::vector<std::string> after;
        bool chat;
    };
    const Row rows[] = {
        {"another member", 1, {"Ayla", "Mira"}, false},
        {"the hero", 0, {}, true},
        {"a slot nobody has", 7, {}, true},
    };
    for (const Row& r : rows) {
        // The rows share the fixture, so the party starts empty for each. The rules are set away
        // from their defaults, or the comparison with a fresh Rules below could not tell a reset
        // from rules left alone.
        p = {};
        rules.zen_shared = rules.join_requests = true;
        rules.joiner = "Lin";
        read(list_frame({{"Ayla", 0}, {"Rosk", 1}, {"Mira", 2}}));
        const party::Out out = read(left_frame(r.slot));
        EXPECT_EQ(names(), r.after) << r.what;
        EXPECT_EQ(out.chat.size(), r.chat ? 1u : 0u) << r.what;
        // Checks both ways: the rules must be reset when the party ends and must survive when just
        // another member leaves.
        EXPECT_EQ(rules == party::Rules{}, r.chat) << r.what << ": the rules go with the party";
    }
    // Slot 1 is Rosk, whose leaving would normally keep Ayla; since no member bears the hero's
    // name, the whole party is dropped.
    hero = "Nobody";
    read(list_frame({{"Ayla", 0}, {"Rosk", 1}}));
    read(left_frame(1));
    EXPECT_TRUE(p.members.empty()) << "a list without the hero's name is a party the hero left";
}

TEST_F(Frames, ResultsBelowSixAreChatLines) {
    // The code is printed as an int because a std::uint8_t would be streamed as a character.
    for (std::uint8_t code = 0; code < 8; ++code) EXPECT_EQ(read(result_frame(code)).chat.size(), code < 6 ? 1u : 0u) << int(code);
}

TEST_F(Frames, RulesNotices) {
    read(notice("[Party] zen shared, join requests on"));
    EXPECT_TRUE(rules.zen_shared);
    EXPECT_TRUE(rules.join_requests);
    read(notice("[Party] zen picker, join requests off"));
    EXPECT_FALSE(rules.zen_shared);
    EXPECT_FALSE(rules.join_requests);
    // Both rules are off at this point, so a cut or foreign notice taken by mistake would switch
    // one on and show.
    read(notice("[Party] zen sha"));
    read(notice("[Guild] zen shared, join requests on"));
    read(notice("[Party] zen shar, join requests o"));
    EXPECT_FALSE(rules.zen_shared || rules.join_requests) << "cut words and other prefixes change nothing";
}

TEST_F(Frames, JoinNoticesAnnounceNameAndLevel) {
    // The level text is what stands in the brackets with the comma dropped. The number is filled
    // in only when it can be read and fits 16 bits, so "?" and 99999 leave it unset while the text
    // stays.
    struct Row {
        const char* text;
        std::optional<std::string> joiner;
        std::optional<std::string> level_text;
        std::optional<std::uint16_t> level;
    };
    // Without a closing bracket the whole stretch before the fixed ending is the name. An empty
    // name still counts as an announcement: joiner is then an empty string, not unset.
    const Row rows[] = {
        {"[Party] Lin (level 150, Elf) asks to join your party.", "Lin", "level 150 Elf", 150},
        {"[Party] Lin (level  77 ) asks to join your party.", "Lin", "level  77 ", 77},
        {"[Party] Lin (level ?, Elf) asks to join your party.", "Lin", "level ? Elf", std::nullopt},
        {"[Party] Lin (level 99999) asks to join your party.", "Lin", "level 99999", std::nullopt},
        {"[Party] Lin of Town asks to join your party.", "Lin of Town", std::nullopt, std::nullopt},
        {"[Party] Lin (level 150 asks to join your party.", "Lin (level 150", std::nullopt, std::nullopt},
        {"[Party]  asks to join your party.", "", std::nullopt, std::nullopt},
    };
    for (const Row& r : rows) {
        // Clears the joiner of the row before, which would otherwise hide a notice that was not
        // read.
        rules = {};
        read(notice(r.text));
        EXPECT_EQ(rules.joiner, r.joiner) << r.text;
        EXPECT_EQ(rules.joiner_level_text, r.level_text) << r.text;
        EXPECT_EQ(rules.joiner_level, r.level) << r.text;
    }
    rules = {};
    read(notice("[Party] Lin asks to join your part"));
    EXPECT_FALSE(rules.joiner);
}

TEST_F(Frames, AnAnnouncedLevelLetsAJoinRequestIn) {
    settings.requests = AcceptMode::Anyone;
    settings.min_level = 100;
    // Ayla is the first member and so leads the party, which makes the invite request below a
    // request to join.
    read(list_frame({{"Ayla", 0}}));
    read(notice("[Party] Lin (level 150, Elf) asks to join your party."));
    party::Out out = read(invite_request(0x8123));
    EXPECT_TRUE(out.asks.empty());
    ASSERT_EQ(out.send.size(), 1u);
    EXPECT_EQ(out.send[0], (Bytes{0xC1, 6, 0x41, 1, 0x01, 0x23})) << "the id's top bit cleared";
    EXPECT_FALSE(rules.joiner) << "the announcement is taken";
    // The same player asks again, but the first request used up the announcement. With a minimum
    // of 100 and no level to compare, the player is asked instead, and the empty name leaves the
    // box starting with the line break.
    out = read(invite_request(0x0123));
    EXPECT_TRUE(out.send.empty()) << "without the notice no level is known";
    ASSERT_EQ(out.asks.size(), 1u);
    EXPECT_EQ(out.asks[0].first, 0x0123);
    EXPECT_EQ(out.asks[0].second, "\n" + std::string(i18n::tr("party.wants_to_join_your_party")));
}

TEST_F(Frames, AnInvitationFromNobodyInViewAsksWithAnEmptyName) {
    // The hero has no party, so the request is an invitation and the box carries the other
    // question.
    const party::Out out = read(invite_request(0x0042));
    ASSERT_EQ(out.asks.size(), 1u);
    EXPECT_EQ(out.asks[0].second, "\n" + std::string(i18n::tr("party.requests_you_to_join")));
}

TEST_F(Frames, HostileNamesAreLoggedEscaped) {
    support::LogCapture log;
    // A raw line break in a name could forge a log line, and an escape character could recolour a
    // terminal.
    read(list_frame({{"Ay\nfake", 0}, {"\x1b[31m", 1}}));
    EXPECT_TRUE(log.has(LIST, 2, "\"Ay\\nfake\", \"\\u{1b}[31m\""));
    for (const std::string& l : log.lines()) EXPECT_EQ(l.find('\n'), std::string::npos) << l;
}

// Invite requests by mode, closeness, leadership and levels.
TEST(Judging, ByThePreferences) {
    // A bound of 0 means no limit. A request counts as one to join when the hero leads or a joiner
    // is announced; otherwise it is an invitation. The box is compared only where the request is
    // not accepted.
    struct Row {
        const char* what;
        AcceptMode invites, requests;
        std::uint16_t min, max;
        std::optional<std::string> joiner;
        std::optional<std::uint16_t> level;
        bool leader, in_view, near;
        bool join, accept;
        const char* box;  // {q} stands for the question
    };
    // Friends mode needs a name, from view or from the announcement: with neither, a near player
    // is still asked about. Both level bounds are inclusive, so 200 passes a maximum of 200 while
    // 201 does not, and 99 fails a minimum of 100. A player in view is named as seen, ahead of the
    // announced name.
    const Row rows[] = {
        {"invite, ask", AcceptMode::Ask, AcceptMode::Anyone, 0, 0, {}, {}, false, true, false, false, false, "Rosk (Elf)\n{q}"},
        {"invite, anyone", AcceptMode::Anyone, AcceptMode::Ask, 0, 0, {}, {}, false, true, false, false, true, ""},
        {"invite, friends, a friend", AcceptMode::Friends, AcceptMode::Ask, 0, 0, {}, {}, false, true, true, false, true, ""},
        {"invite, friends, a stranger", AcceptMode::Friends, AcceptMode::Ask, 0, 0, {}, {}, false, true, false, false, false, "Rosk (Elf)\n{q}"},
        {"invite, friends, nobody known", AcceptMode::Friends, AcceptMode::Ask, 0, 0, {}, {}, false, false, true, false, false, "\n{q}"},
        {"leader: a join request", AcceptMode::Anyone, AcceptMode::Ask, 0, 0, {}, {}, true, true, false, true, false, "Rosk (Elf)\n{q}"},
        {"announced join, anyone", AcceptMode::Ask, AcceptMode::Anyone, 0, 0, "Lin", {}, false, false, false, true, true, ""},
        {"announced join out of view", AcceptMode::Ask, AcceptMode::Ask, 0, 0, "Lin", {}, false, false, false, true, false, "Lin\n{q}"},
        {"announced join, in view", AcceptMode::Ask, AcceptMode::Ask, 0, 0, "Lin", {}, false, true, false, true, false, "Rosk (Elf)\n{q}"},
        {"level too low", AcceptMode::Ask, AcceptMode::Anyone, 100, 0, "Lin", 99, false, false, false, true, false, "Lin, level 99\n{q}"},
        {"level in range", AcceptMode::Ask, AcceptMode::Anyone, 100, 200, "Lin", 200, false, false, false, true, true, ""},
        {"level too high", AcceptMode::Ask, AcceptMode::Anyone, 0, 200, "Lin", 201, false, false, false, true, false, "Lin, level 201\n{q}"},
        {"friends, a friend, level fine", AcceptMode::Ask, AcceptMode::Friends, 50, 0, "Lin", 60, false, false, true, true, true, ""},
    };
    for (const Row& r : rows) {
        party::Settings s;
        s.invites = r.invites, s.requests = r.requests, s.min_level = r.min, s.max_level = r.max;
        party::Rules announced;
        announced.joiner = r.joiner;
        announced.joiner_level = r.level;
        // Fills number and text together, as a notice with a readable level does.
        if (r.level) announced.joiner_level_text = "level " + std::to_string(*r.level);
        const party::Judge judge{"Ayla", s,
                                 [&](std::uint16_t) -> std::optional<party::Seen> {
                                     if (!r.in_view) return std::nullopt;
                                     // The player in view is Rosk and the announced one Lin, so
                                     // the box shows which source the name came from.
                                     return party::Seen{"Rosk", "Elf"};
                                 },
                                 [&](std::uint16_t, std::string_view) { return r.near; }};
        const party::Request got = party::judge_request(5, announced, judge, r.leader);
        EXPECT_EQ(got.join, r.join) << r.what;
        EXPECT_EQ(got.accept, r.accept) << r.what;
        if (!r.accept) {
            std::string box = r.box;
            const std::string q(i18n::tr(r.join ? "party.wants_to_join_your_party" : "party.requests_you_to_join"));
            // std::string::replace throws when the mark is not found, so each row that is not
            // accepted needs {q} in its box.
            box.replace(box.find("{q}"), 3, q);
            EXPECT_EQ(got.box, box) << r.what;
        }
    }
}

}  // namespace
}  // namespace party_test
