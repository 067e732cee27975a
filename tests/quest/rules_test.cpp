// The start-page rules of quest talk and the quest the window shows, over small quest lists;
// the zen grouping and the merge of the talk pane's item pictures.
#include <gtest/gtest.h>

#include "quest/systems.hpp"

namespace {

using quest::Act;
using quest::Quest;
using quest::Quests;
using quest::Request;

// An entry of 1 lets the class with that index take part in the act, and 0 shuts it out. With all
// seven set, the class check drops no act, so the tests using this depend on state, kills and
// requests alone.
constexpr std::array<std::uint8_t, 7> ALL{1, 1, 1, 1, 1, 1, 1};

// The last list holds the act's pages for offer, busy, ready and done, in that order. As they are
// 1 to 4 here, an expected page of 2 in a test means busy and 3 means ready. The act's tag is 0,
// which matters for requests that name a tag.
Act kill_act(std::uint16_t monster, std::uint8_t count) { return Act{2, monster, 0, 0, count, 0, ALL, {1, 2, 3, 4}}; }
// The arguments come group first, but Act stores the index before the group: item_act(14, 17, 3)
// asks for three items of group 14, number 17.
Act item_act(std::uint8_t group, std::uint16_t index, std::uint8_t count) { return Act{1, index, group, 0, count, 0, ALL, {1, 2, 3, 4}}; }

// Quests before q get state 0, so they count as open, not done. The kill list stays empty until a
// test fills it.
Quests with_state(std::size_t q, std::uint8_t s) {
    Quests qs;
    qs.states.assign(q + 1, 0);
    qs.states[q] = s;
    return qs;
}

inventory::Inventory bag(std::initializer_list<std::pair<std::uint8_t, items::Item>> slots) {
    inventory::Inventory inv;
    for (const auto& [slot, item] : slots) inv.items[slot] = item;
    return inv;
}
// Group and number are the pair that item_act(14, 17, ...) asks for; the other fields keep their
// defaults.
items::Item potion() {
    items::Item i;
    i.group = 14, i.number = 17;
    return i;
}

// The quest asks for three potions, so each case turns on how many of the given slots are counted.
TEST(StartPage, AnActiveItemQuestShowsBusyUntilTheBagHoldsEnoughNotTheEquipment) {
    const std::vector<Quest> list{{"Herbs", {item_act(14, 17, 3)}, {}, 0, 0}};
    const Quests qs = with_state(0, quest::ACTIVE);
    struct Case {
        inventory::Inventory inv;
        std::int16_t page;
    };
    // Two potions in slots 12 and 13 are one short, giving busy page 2. A third in slot 203 counts
    // as well and gives ready page 3. In the last case there are three potions again, but slots 0
    // and 1 are worn, so only the one in slot 12 counts.
    const Case cases[] = {
        {bag({{12, potion()}, {13, potion()}}), 2},
        {bag({{12, potion()}, {13, potion()}, {203, potion()}}), 3},
        {bag({{0, potion()}, {1, potion()}, {12, potion()}}), 2},  // worn slots do not count
    };
    for (const Case& c : cases) EXPECT_EQ(quest::start_page(list, 0, qs, {}, &c.inv, false, false), c.page);
}

// No inventory is passed: a kill act is judged from the kill pairs alone, so a null bag must be
// accepted here.
TEST(StartPage, AKillActNeedsItsOwnMonsterAtItsCount) {
    const std::vector<Quest> list{{"Wolves", {kill_act(17, 10)}, {}, 0, 0}};
    Quests qs = with_state(0, quest::ACTIVE);
    struct Case {
        std::vector<std::pair<std::uint32_t, std::uint32_t>> kills;
        std::int16_t page;
    };
    // The pairs are monster and count. Ten kills of monster 17 reach the goal and nine do not;
    // twenty of monster 18 add nothing. The last case puts the right monster second, so the lookup
    // must go past the first pair.
    const Case cases[] = {{{{17, 10}}, 3}, {{{17, 9}}, 2}, {{{18, 20}}, 2}, {{{18, 20}, {17, 11}}, 3}};
    for (const Case& c : cases) {
        qs.kills = c.kills;
        EXPECT_EQ(quest::start_page(list, 0, qs, {}, nullptr, false, false), c.page);
    }
}

// A request that is not met replaces the offer page with its own page, so each request below
// carries a different number to show which one spoke.
TEST(StartPage, RequestsAndStatesPickThePage) {
    // The fields are tag, quest that must be done first, lowest level, highest level, zen and
    // page. Tag 0xFF applies to an act of any tag, and 0xFFFF as the earlier quest means none is
    // needed.
    const Request after0{0xFF, 0, 0, 0, 0, 40};
    const Request levels{0xFF, 0xFFFF, 10, 150, 0, 41};
    const Request zen{0xFF, 0xFFFF, 0, 0, 5000, 42};
    const Request other_tag{7, 0xFFFF, 200, 0, 0, 43};  // for an act nobody has
    struct Case {
        const char* what;
        std::vector<Request> requests;
        std::uint8_t state0, state1;
        std::uint16_t level;
        std::uint32_t zen;
        bool zen_rule, refused;
        std::int16_t page;
    };
    // Both level bounds are inclusive: 150 passes a highest level of 150 while 151 gives page 41,
    // and a highest level of 0 sets no limit. Page 73 stands in only for the plain offer, so an
    // unmet request still wins over a refusal. Requests matter only before the quest is taken:
    // states 1 and 2 go straight to pages 2 and 4, while state 3 is handled like state 0.
    const Case cases[] = {
        {"quest 0 open", {after0}, 0, 0, 50, 0, false, false, 40},
        {"quest 0 done", {after0}, 2, 0, 50, 0, false, false, 1},
        {"below the lowest level", {levels}, 0, 0, 9, 0, false, false, 41},
        {"above the highest", {levels}, 0, 0, 151, 0, false, false, 41},
        {"at the highest", {levels}, 0, 0, 150, 0, false, false, 1},
        {"no highest level", {Request{0xFF, 0xFFFF, 0, 0, 0, 44}}, 0, 0, 400, 0, false, false, 1},
        {"zen only when asked", {zen}, 0, 0, 1, 10, false, false, 1},
        {"short of zen", {zen}, 0, 0, 1, 10, true, false, 42},
        {"request of another act", {other_tag}, 0, 0, 1, 0, false, false, 1},
        {"refused offer", {}, 0, 0, 1, 0, false, true, 73},
        {"refused, request page", {after0}, 0, 0, 1, 0, false, true, 40},
        {"active", {after0}, 0, 1, 1, 0, false, false, 2},
        {"complete", {after0}, 0, 2, 1, 0, false, false, 4},
        {"inactive", {after0}, 0, 3, 1, 0, false, false, 40},
    };
    for (const Case& c : cases) {
        // The quest under test is the second, so that a request can name quest 0 as the one to be
        // done first.
        const std::vector<Quest> list{{"First", {kill_act(1, 1)}, {}, 0, 0}, {"Second", {kill_act(1, 1)}, c.requests, 0, 0}};
        Quests qs;
        qs.states = {c.state0, c.state1};
        const quest::Hero hero{0, c.level, c.zen};
        EXPECT_EQ(quest::start_page(list, 1, qs, hero, nullptr, c.zen_rule, c.refused), c.page) << c.what;
    }
}

// Page -1 means that the quest has nothing to say to this hero. The class list has seven entries,
// so a hero with class 7 must be turned away before it is used as an index.
TEST(StartPage, ActsOfOtherClassesAndQuestsBeyondTheListGivePageMinusOne) {
    Act elf_only = kill_act(1, 1);
    elf_only.classes = {0, 0, 1, 0, 0, 0, 0};
    const std::vector<Quest> list{{"Elves", {elf_only}, {}, 0, 0}};
    const Quests active = with_state(0, quest::ACTIVE);
    EXPECT_EQ(quest::start_page(list, 0, active, {0, 1, 0}, nullptr, false, false), -1);
    EXPECT_EQ(quest::start_page(list, 0, active, {2, 1, 0}, nullptr, false, false), 2);
    EXPECT_EQ(quest::start_page(list, 0, active, {7, 1, 0}, nullptr, false, false), -1) << "no class index above 6";
    EXPECT_EQ(quest::start_page(list, 5, active, {2, 1, 0}, nullptr, false, false), -1);
}

// The list has six quests so that the limits at quest 3 and beyond it can both be seen.
TEST(WindowQuest, TheShownQuestFollowsClassStatesSeasonAndHighest) {
    std::vector<Quest> six;
    for (int i = 0; i < 6; ++i) six.push_back({"Q" + std::to_string(i), {kill_act(1, 1)}, {}, 0, 0});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> states;
        std::uint8_t code, highest;
        bool season6;
        std::optional<std::size_t> quest;
    };
    // Without a highest quest, the first one not in state 2 is shown, and a quest past the end of
    // the states counts as open: {2, 2, 2} with code 4 gives quest 3. If all that the class may
    // see are done, the last of them stays, which is why code 0 stops at quest 2 with the same
    // states.
    const Case cases[] = {
        {"the first open one", {2, 0}, 0, 0, false, 1},
        {"class 0 never sees quest 3", {2, 2, 2}, 0, 0, false, 2},
        {"class index 1 does", {2, 2, 2}, 4, 0, false, 3},
        {"highest wins", {}, 4, 2, false, 2},
        {"everything done: the last", {2, 2, 2, 2}, 4, 0, false, 3},
        {"a third-class code without season 6", {}, 16, 0, false, std::nullopt},
        {"with season 6 it starts at 4", {}, 16, 0, true, 4},
        {"season 6 reaches past 3", {2, 2, 2, 2, 2}, 4, 0, true, 5},
    };
    for (const Case& c : cases) {
        Quests qs;
        qs.states = c.states;
        qs.highest = c.highest;
        const auto shown = quest::shown_quest(six, qs, c.code, 1, c.season6, nullptr);
        ASSERT_EQ(shown.has_value(), c.quest.has_value()) << c.what;
        if (shown) {
            EXPECT_EQ(shown->quest, *c.quest) << c.what;
        }
    }
    // An empty list has no last quest to fall back on, so nothing is shown.
    EXPECT_FALSE(quest::shown_quest({}, Quests{}, 0, 1, true, nullptr));
}

// State 3 shares text 930 with state 0, in line with the start page, which offers such a quest
// again.
TEST(WindowQuest, TheStatusTextFollowsTheState) {
    const std::vector<Quest> one{{"Q", {kill_act(1, 1)}, {}, 0, 0}};
    const std::pair<std::uint8_t, std::uint32_t> cases[] = {{0, 930}, {1, 931}, {2, 932}, {3, 930}};
    for (const auto& [state, text] : cases) {
        const auto s = quest::shown_quest(one, with_state(0, state), 0, 1, false, nullptr);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->status, text) << int(state);
    }
}

// The values sit on both sides of a new separator: 99999 and 100000 differ in the length of the
// first group, which must not gain a leading comma. The last is the largest 32-bit value, with
// three separators.
TEST(TalkPane, ZenIsGroupedByThousands) {
    const std::pair<std::uint32_t, const char*> cases[] = {
        {0, "0"}, {999, "999"}, {1000, "1,000"}, {99999, "99,999"}, {100000, "100,000"}, {1234567, "1,234,567"}, {4294967295u, "4,294,967,295"}};
    for (const auto& [zen, text] : cases) EXPECT_EQ(quest::grouped(zen), text);
}

// Both entries hold the same item, so only the source can tell the talk's picture from the
// market's.
TEST(TalkPane, ItsPicturesReplaceOnlyItsOwnAndAnEqualListIsNotWritten) {
    windows::Pictures pics;
    pics.entries.push_back({potion(), "market_slot", {0, 0, 10, 10}});
    pics.entries.push_back({potion(), quest::TALK, {1, 1, 2, 2}});
    const std::vector<windows::Pictures::Entry> wanted{{potion(), quest::TALK, {5, 5, 25, 32}}};
    quest::picture(pics, wanted);
    ASSERT_EQ(pics.entries.size(), 2u);
    EXPECT_EQ(pics.entries[0].source, "market_slot");
    EXPECT_EQ(pics.entries[1].rect, (windows::Rect{5, 5, 25, 32}));
    // An empty list is also a request: it clears the talk's entries and leaves those of other
    // sources in place.
    quest::picture(pics, {});
    ASSERT_EQ(pics.entries.size(), 1u) << "the talk's pictures go with it";
    EXPECT_EQ(pics.entries[0].source, "market_slot");
}

}  // namespace
