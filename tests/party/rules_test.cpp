// The rules window's rules: the join level steps, what each button press changes and tells
// the server, and opening the window beside another.
#include <gtest/gtest.h>

#include "party/systems.hpp"

namespace {

using party::AcceptMode;
using party::RuleBtn;
using K = RuleBtn::Kind;

TEST(LevelSteps, LowestAndHighest) {
    // Both functions get the same pair, and each row holds the two answers.
    struct Row {
        std::uint16_t min, max, next_min, next_max;
    };
    // The lowest level goes up by 50 and returns to 0 after 350 or when the next step would pass
    // the highest: 150-150 gives 0, not 200. The highest skips steps below the lowest, so 200-0
    // goes to 200 and not 50, and after 400 it returns to 0, no limit. A value between the steps
    // moves on as if it were 0: 123 and 77 both go to 50.
    const Row rows[] = {
        {0, 0, 50, 50},  {350, 0, 0, 350},   {100, 150, 150, 200}, {150, 150, 0, 200},
        {0, 400, 50, 0}, {200, 0, 250, 200}, {123, 0, 50, 150},    {0, 77, 50, 50},
        {300, 300, 0, 350},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(party::next_min(r.min, r.max), r.next_min) << r.min << "-" << r.max;
        EXPECT_EQ(party::next_max(r.min, r.max), r.next_max) << r.min << "-" << r.max;
    }
}

party::Party party_of(std::vector<std::string> names) {
    party::Party p;
    // Sets just the name. The order matters, since the first member is the leader.
    for (auto& n : names) p.members.push_back({std::move(n)});
    return p;
}

TEST(RulePress, WhatEachButtonChangesAndSends) {
    party::Settings base;
    base.owner = "Ayla";
    // The rule in force in the party, kept apart from the hero's own preference so that rows can
    // make the two differ.
    party::Rules shared;
    shared.zen_shared = true;
    struct Row {
        const char* what;
        RuleBtn button;
        std::vector<std::string> members;
        party::Rules rules;
        party::Settings settings;
        std::vector<std::string> commands;
        // Unset when the press leaves the stored preferences as they were and nothing has to be
        // told.
        std::optional<std::string> prefs;
        bool zen, join;
        AcceptMode requests;
    };
    party::Settings on = base;
    on.zen_shared = true;
    // Alone, a press flips the preference. A leader flips the party's rule, and the preference
    // follows it: from shared to picker, with no preference command if that already says picker. A
    // member who does not lead cannot change the zen rule, and the requests button then changes
    // only that member's own mode, not the join rule.
    const Row rows[] = {
        {"solo zen", {K::Zen, {}}, {}, {}, base, {}, "/partyprefs zen shared join off", true, false, AcceptMode::Ask},
        {"solo zen again", {K::Zen, {}}, {}, {}, on, {}, "/partyprefs zen picker join off", false, false, AcceptMode::Ask},
        {"leader zen", {K::Zen, {}}, {"Ayla", "Rosk"}, shared, on, {"/partyrules zen picker"}, "/partyprefs zen picker join off",
         false, false, AcceptMode::Ask},
        {"leader zen, preference already so", {K::Zen, {}}, {"Ayla", "Rosk"}, shared, base, {"/partyrules zen picker"},
         std::nullopt, false, false, AcceptMode::Ask},
        {"member zen", {K::Zen, {}}, {"Rosk", "Ayla"}, shared, base, {}, std::nullopt, false, false, AcceptMode::Ask},
        {"member requests", {K::Requests, {}}, {"Rosk", "Ayla"}, {}, base, {}, std::nullopt, false, false, AcceptMode::Anyone},
        {"solo requests ask to everyone", {K::Requests, {}}, {}, {}, base, {}, "/partyprefs zen picker join on", false, true,
         AcceptMode::Anyone},
        {"leader requests", {K::Requests, {}}, {"Ayla"}, {}, base, {"/partyrules join on"}, "/partyprefs zen picker join on",
         false, true, AcceptMode::Anyone},
        {"lead", {K::Lead, "Rosk"}, {"Ayla", "Rosk"}, {}, base, {"/partylead Rosk"}, std::nullopt, false, false, AcceptMode::Ask},
    };
    for (const Row& r : rows) {
        const party::Press p = party::press(r.button, party_of(r.members), r.rules, r.settings, "Ayla");
        EXPECT_EQ(p.commands, r.commands) << r.what;
        EXPECT_EQ(p.prefs, r.prefs) << r.what;
        EXPECT_EQ(p.settings.zen_shared, r.zen) << r.what;
        EXPECT_EQ(p.settings.join_requests, r.join) << r.what;
        EXPECT_EQ(p.settings.requests, r.requests) << r.what;
        EXPECT_FALSE(p.toggle) << r.what;
    }
    // Friends is the mode that steps back to Ask.
    party::Settings friends = base;
    friends.requests = AcceptMode::Friends;
    const party::Press back = party::press({K::Requests, {}}, {}, {}, friends, "Ayla");
    EXPECT_EQ(back.settings.requests, AcceptMode::Ask);
    EXPECT_FALSE(back.settings.join_requests) << "asking again leaves the join rule";
    // Only the rules button asks for the window to be toggled; the rows above check that the
    // others do not.
    EXPECT_TRUE(party::press({K::Rules, {}}, {}, {}, base, "Ayla").toggle);
}

TEST(RulesWindow, OpensBesideAnOpenWindowOnly) {
    ui::Panes panes;
    EXPECT_FALSE(party::toggle_rules(panes, "party")) << "nothing to stand beside";
    EXPECT_FALSE(panes.is_open("party_rules"));
    panes.side("party");
    // Read while the party window is open, since its rectangle is dereferenced. The rules window
    // then ends where this one begins, 190 units wide.
    const float left = panes.rect("party")->x0;
    EXPECT_TRUE(party::toggle_rules(panes, "party"));
    EXPECT_EQ(panes.rect("party_rules"), (ui::Rect{left - 190, 0, left, 429}));
    // False means both refused and closed, so is_open is checked as well.
    EXPECT_FALSE(party::toggle_rules(panes, "party"));
    EXPECT_FALSE(panes.is_open("party_rules"));
}

}  // namespace
