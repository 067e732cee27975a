// The siege windows' presses and questions: the Senior's prices and upgrade rows, the taxes and
// the withdrawal, the Guardsman's sign-up and marks, the Vido ve Zuzeze's entry and fee. The
// texts are the sample's (app_test installs them for the whole program).
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "siege/windows.hpp"
#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"

namespace siege {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// Question. Without it a failed comparison would print raw bytes in place of the code and text.
void PrintTo(const Question& q, std::ostream* os) { *os << q.code << " " << q.text; }
}  // namespace siege

namespace {

using namespace siege;

// The index 10 is the 0A that shows up in the request bytes expected below.
Npc gate(std::uint32_t def, std::uint32_t max, std::uint32_t hp, bool alive = true) { return {GATE, 10, def, 0, max, hp, alive}; }
Npc statue(std::uint32_t def, std::uint32_t regen, std::uint32_t max, std::uint32_t hp) { return {STATUE, 20, def, regen, max, hp, true}; }

Siege senior_on(const Npc& n) {
    Siege s;
    // A gate needs only its list, as the gates tab is the one a fresh state shows. A statue also
    // needs tab 1; the comma keeps both assignments under the `else`.
    if (n.number == GATE) s.gates = {n};
    else s.statues = {n}, s.senior_tab = 1;
    return s;
}

std::vector<std::string> sent(const Acts& a) {
    std::vector<std::string> out;
    for (const Request& r : a.sends) out.push_back(fmt::format("{} {:02X}", r.label, fmt::join(r.bytes, " ")));
    return out;
}

TEST(SiegeTables, TheSeniorsTablesAgreeWithTheDesign) {
    support::TableDigest d;
    // Besides prices and thresholds the digest holds the places of the gates and statues on the
    // castle map, so moving one of them fails this test too.
    for (const Kind* k : {&GATES, &STATUES}) d.row(k->life, k->defence, k->jewels, k->price, k->per_life);
    for (const Spot& s : GATE_SPOTS) d.row("gate", s.x, s.y);
    for (const Spot& s : STATUE_SPOTS) d.row("statue", s.x, s.y);
    EXPECT_EQ(d.rows(), 12u);
    EXPECT_TRUE(d.check("aeb7f6edec010288"));
}

TEST(SiegeSenior, PricesAndUpgradeQuestionsFollowTheEntry) {
    struct Case {
        const char* name;
        Npc npc;
        Ctl ctl;
        std::optional<Question> ask;
    };
    // Worked prices: the gate lost all 1,900,000 life at 5 zen each, 9,500,000. The statue lacks
    // 200,000 life at 3 zen, 600,000, and has 1 + 2 levels at 1,000,000 each, together 3,600,000.
    // Life of 500 with a most of 100 must count as nothing missing, as the unsigned difference
    // would wrap round to a huge price.
    const Case cases[] = {
        {"a destroyed gate is bought back", gate(0, 1'900'000, 0, false), Ctl{Ctl::Buy{}}, Question{2, "Buy it back?\nIt costs 9,500,000 zen."}},
        {"a statue's repair counts life, defence and recovery", statue(1, 2, 2'200'000, 2'000'000), Ctl{Ctl::Repair{}},
         Question{3, tooltip::gt(1554) + "\nIt costs 3,600,000 zen."}},
        {"more life than there is costs only the levels", gate(2, 100, 500), Ctl{Ctl::Repair{}}, Question{3, tooltip::gt(1554) + "\nIt costs 2,000,000 zen."}},
        {"a gate's defence 2 takes 4 jewels", gate(2, 1'900'000, 1), Ctl{Ctl::Improve{1}},
         Question{11, "More defence for the gate?\n4 jewels and 3,000,000 zen"}},
        {"a gate's defence 3 is the top", gate(3, 1'900'000, 1), Ctl{Ctl::Improve{1}}, std::nullopt},
        {"a gate has no recovery", gate(0, 1'900'000, 1), Ctl{Ctl::Improve{2}}, std::nullopt},
        {"a statue's recovery 1", statue(0, 1, 1'500'000, 1), Ctl{Ctl::Improve{2}},
         Question{12, "More recovery for the statue?\n5 jewels and 5,000,000 zen"}},
        {"a statue just below the last threshold", statue(0, 0, 4'999'999, 1), Ctl{Ctl::Improve{3}},
         Question{13, "More life for the statue?\n7 jewels and 1,000,000 zen"}},
        {"a statue at the last threshold", statue(0, 0, 5'000'000, 1), Ctl{Ctl::Improve{3}}, std::nullopt},
    };
    for (const Case& c : cases) {
        Siege s = senior_on(c.npc);
        EXPECT_EQ(press(s, c.ctl, {}, "").ask, c.ask) << c.name;
    }
    // The buttons act on nothing on the taxes tab or outside the list.
    Siege taxes = senior_on(gate(0, 1, 0, false));
    // Tab 2 is the taxes. The destroyed gate is still in the list, so only the tab keeps the press
    // from asking.
    taxes.senior_tab = 2;
    EXPECT_EQ(press(taxes, Ctl{Ctl::Buy{}}, {}, ""), Acts{});
    Siege outside = senior_on(gate(0, 1, 0, false));
    // The list has one entry, so a pick of 3 points past its end and must not be followed.
    outside.gate_pick = 3;
    EXPECT_EQ(press(outside, Ctl{Ctl::Buy{}}, {}, ""), Acts{});
}

TEST(SiegeSenior, TheLifeRowsStepToTheNextThreshold) {
    struct Case {
        Npc npc;
        std::uint8_t level;
    };
    // A threshold counts as reached when the life equals it, as at 2,500,000 and 5,200,000. One
    // point less stays on the level below. TOP means no row is left to buy.
    for (const auto& [npc, level] : {Case{gate(0, 1'899'999, 1), 0}, Case{gate(0, 2'500'000, 1), 1}, Case{gate(0, 5'199'999, 1), 2},
                                     Case{gate(0, 5'200'000, 1), TOP}, Case{statue(0, 0, 4'999'999, 1), 2}})
        EXPECT_EQ(life_level(npc), level) << npc.max;
    EXPECT_EQ(STATUES.life[3] - STATUES.life[2], 1'600'000u);
}

TEST(SiegeSenior, YesSendsForTheEntryStillSelectedAndOnlyWhatCanStillBeRaised) {
    Siege s = senior_on(gate(2, 1'900'000, 5));
    // The question's code carries the row: ASK_IMPROVE + 1 is defence. The request names gate 277
    // (15 01), index 0A, row 1 and the new level 3, one above the gate's 2, not the step.
    EXPECT_EQ(sent(yes(s, ASK_IMPROVE + 1)), std::vector<std::string>{"improve C1 14 B2 07 15 01 00 00 0A 00 00 00 01 00 00 00 03 00 00 00"});
    s.gates[0].def = 3;  // raised meanwhile
    // The answer is worked out from the state as it is now, not as it was when the question
    // opened. A gate already at the top level gets no request.
    EXPECT_TRUE(yes(s, ASK_IMPROVE + 1).sends.empty());
    EXPECT_EQ(sent(yes(s, ASK_REPAIR)), std::vector<std::string>{"repair C1 0C B2 06 15 01 00 00 0A 00 00 00"});
    s.gates.clear();
    // With the list gone there is no selected entry, and a late yes has to do nothing.
    EXPECT_TRUE(yes(s, ASK_BUY).sends.empty());
}

TEST(SiegeSenior, TaxesSendOnlyTheRatesThatChanged) {
    struct Case {
        const char* name;
        std::optional<Taxes> known;
        std::vector<Ctl> presses;
        std::vector<std::string> sends;
    };
    const Ctl up1{Ctl::Tax{1, +1}}, down2{Ctl::Tax{2, -1}}, up2{Ctl::Tax{2, +1}};
    const Case cases[] = {
        {"four presses stop at 3, the second rate stays", Taxes{0, 2, 0}, {up1, up1, up1, up1}, {"tax C1 09 B2 09 01 00 00 00 03"}},
        {"both changed", Taxes{1, 2, 0}, {up1, down2}, {"tax C1 09 B2 09 01 00 00 00 02", "tax C1 09 B2 09 02 00 00 00 01"}},
        {"down and up again sends nothing", Taxes{1, 2, 0}, {down2, up2}, {}},
        // With no tax answer the untouched rate is not known: it is not overwritten with 0.
        {"none known, one rate moved", std::nullopt, {up2}, {"tax C1 09 B2 09 02 00 00 00 01"}},
    };
    for (const Case& c : cases) {
        Siege s;
        s.taxes = c.known;
        // The edits start from the known rates, and a rate counts as changed when its edit differs
        // from them. That is why one step down and one up again cancel out.
        if (c.known) s.rate_edits = {c.known->first, c.known->second};
        // The arrows only move the edits. Nothing goes out until Apply has asked and the question
        // is answered with yes.
        for (const Ctl& p : c.presses) EXPECT_EQ(press(s, p, {}, ""), Acts{}) << c.name;
        EXPECT_EQ(press(s, Ctl{Ctl::ApplyTax{}}, {}, "").ask, (Question{ASK_TAX, "Set the new taxes?"})) << c.name;
        EXPECT_EQ(sent(yes(s, ASK_TAX)), c.sends) << c.name;
    }
}

TEST(SiegeSenior, AWithdrawalSendsTheAmountAskedAndNoMoreThanTheRequestCarries) {
    struct Case {
        const char* typed;
        std::optional<std::string> asked;  // the question's amount; none: the field gets the keyboard
        std::vector<std::string> sends;
    };
    // Spaces around the number, commas and a leading plus are accepted: " 1,000 " is 1000, or 00
    // 00 03 E8. The request has four bytes for the amount, so 4294967295 is the most it can carry.
    const Case cases[] = {
        {" 1,000 ", "1,000", {"withdraw C1 08 B2 10 00 00 03 E8"}},
        {"+25", "25", {"withdraw C1 08 B2 10 00 00 00 19"}},
        {"4294967295", "4,294,967,295", {"withdraw C1 08 B2 10 FF FF FF FF"}},
        {"5000000000", std::nullopt, {}},  // more than 32 bits: told, never asked
        {"zen", std::nullopt, {}},
        {"+", std::nullopt, {}},
        {"-5", std::nullopt, {}},
        {"99999999999999999999", std::nullopt, {}},
        {"", std::nullopt, {}},
    };
    for (const Case& c : cases) {
        Siege s;
        // The castle holds only 10 here and a request for 1,000 still goes out: the window does
        // not compare the amount with the money it knows.
        s.taxes = Taxes{0, 0, 10};
        const Acts a = press(s, Ctl{Ctl::Withdraw{}}, {}, c.typed);
        EXPECT_EQ(a.focus_withdraw, !c.asked) << c.typed;
        EXPECT_EQ(a.ask ? std::optional(a.ask->text) : std::nullopt,
                  c.asked ? std::optional("Take this out of the castle?\n" + *c.asked) : std::nullopt)
            << c.typed;
        // The yes is given even where nothing was asked. It then has no amount to send, but it
        // empties the field all the same.
        const Acts y = yes(s, ASK_WITHDRAW);
        EXPECT_EQ(sent(y), c.sends) << c.typed;
        EXPECT_TRUE(y.empty_withdraw);
    }
    Siege s;
    (void)press(s, Ctl{Ctl::Withdraw{}}, {}, "5000000000");
    EXPECT_NE(press(s, Ctl{Ctl::Withdraw{}}, {}, "5000000000").tell, std::nullopt);
}

TEST(SiegeGuard, SignUpMarksAndListsByPeriod) {
    // Level 199 is one short of what signing up needs, while the rest of the hero fits, so the
    // level alone causes the refusal.
    Hero master{199, 0, "Hawks", "", GUILD_MASTER, std::nullopt};
    Siege s;
    s.status = Status{};
    s.status->state = 1;
    const Acts low = press(s, Ctl{Ctl::Announce{}}, master, "");
    EXPECT_TRUE(low.sends.empty());
    EXPECT_EQ(low.tell, "Your level is too low.\nLevel 200 is needed.");
    master.level = 200;
    EXPECT_EQ(sent(press(s, Ctl{Ctl::Announce{}}, master, "")), std::vector<std::string>{"sign up C1 04 B2 01"});

    struct Tab {
        std::uint8_t state;
        std::vector<std::string> sends;
    };
    // Of these states only 2 and 5 have a list to ask for, each its own. The tab changes in the
    // others too, without a request.
    for (const auto& [state, sends] : {Tab{2, {"registered guilds C1 03 B4"}}, Tab{5, {"siege guilds C1 03 B5"}}, Tab{4, {}}, Tab{0, {}}}) {
        s.status->state = state;
        EXPECT_EQ(sent(press(s, Ctl{Ctl::GuardTab{2}}, master, "")), sends) << int(state);
        EXPECT_EQ(s.guard_tab, 2);
    }
    EXPECT_EQ(press(s, Ctl{Ctl::GiveUp{}}, master, "").ask, (Question{ASK_GIVE_UP, "Give up the siege?"}));
    EXPECT_EQ(sent(yes(s, ASK_GIVE_UP)), std::vector<std::string>{"give up C1 05 B2 02 01"});
}

TEST(SiegeGuard, MarksCountTheirStacksAndTheLowestSlotGoes) {
    // The key is the item's slot.
    std::map<std::uint8_t, items::Item> bag;
    // The durability is the number of marks in the stack, and 0 counts as one: 5 and 0 make 6.
    const auto mark = [](std::uint8_t durability) { return items::Item{.group = 14, .number = 21, .level = 3, .durability = durability}; };
    // No marks give an empty optional, not a count of 0, because there would be no slot to name.
    EXPECT_EQ(marks(bag), std::nullopt);
    bag[40] = mark(5);
    bag[20] = mark(0);
    bag[5] = mark(9);                                          // worn, not in the bag
    bag[30] = items::Item{.group = 14, .number = 21, .level = 2};  // another level
    EXPECT_EQ(marks(bag), (Marks{6, 20}));
    Siege s;
    const Hero hero{250, 0, "Hawks", "", GUILD_MASTER, marks(bag)};
    // The request counts from the first bag slot, 12, and not from the worn ones: slot 20 goes out
    // as 08.
    EXPECT_EQ(sent(press(s, Ctl{Ctl::RegisterMark{}}, hero, "")), std::vector<std::string>{"register a mark C1 05 B2 04 08"});
}

TEST(SiegeTrials, EntryAndFeeByRole) {
    struct Case {
        const char* name;
        Hunt hunt;
        std::uint32_t zen;
        std::vector<std::string> sends;
        std::optional<std::string> tell;
    };
    // 99,999 is one zen short of the price. 100,000 is 0x186A0, sent low byte first as A0 86 01
    // 00. Role 2 sends a price of 0 and passes with no zen while the place is closed to the
    // public.
    const Case cases[] = {
        {"role 1 without the fee", {100'000, 0, 0, 100'000, 1, true}, 99'999, {}, "The Vido ve Zuzeze is closed to you.\nYou lack the zen for the entry fee."},
        {"role 1, closed", {100'000, 0, 0, 100'000, 1, false}, 500'000, {}, "The Vido ve Zuzeze is closed to you.\nIt is closed to the public."},
        {"role 1 pays the price", {100'000, 0, 0, 100'000, 1, true}, 100'000, {"enter the Vido ve Zuzeze C1 08 B9 05 A0 86 01 00"}, std::nullopt},
        {"role 2 enters free", {100'000, 0, 0, 100'000, 2, false}, 0, {"enter the Vido ve Zuzeze C1 08 B9 05 00 00 00 00"}, std::nullopt},
    };
    for (const Case& c : cases) {
        Siege s;
        s.hunt = c.hunt;
        Hero hero;
        hero.zen = c.zen;
        const Acts a = press(s, Ctl{Ctl::Enter{}}, hero, "");
        EXPECT_EQ(sent(a), c.sends) << c.name;
        EXPECT_EQ(a.tell, c.tell) << c.name;
    }

    struct Steps {
        std::uint32_t unit, max, fee;
        std::vector<std::int8_t> presses;
        std::uint32_t after;
    };
    // A step is clamped at both ends: 45,000 + 10,000 stops at 50,000, and 15,000 goes to 5,000
    // and then to 0, where the unsigned fee would otherwise wrap round. A unit of 0 steps by 1, so
    // 7 becomes 8; otherwise the arrows would do nothing.
    for (const auto& [unit, max, fee, presses, after] :
         {Steps{10'000, 50'000, 45'000, {+1}, 50'000}, Steps{10'000, 50'000, 45'000, {+1, +1}, 50'000},
          Steps{10'000, 50'000, 15'000, {-1, -1, -1}, 0}, Steps{0, 50'000, 7, {+1}, 8}, Steps{1, 50'000, 7, {-1}, 6}}) {
        Siege s;
        s.hunt = Hunt{fee, max, unit, fee, 3, true};
        for (std::int8_t p : presses) (void)press(s, Ctl{Ctl::Fee{p}}, {}, "");
        EXPECT_EQ(s.hunt->fee, after) << unit << " " << fee;
    }
    // Before a hunt record has come there is neither role nor price, so the press has to do
    // nothing.
    Siege none;
    EXPECT_EQ(press(none, Ctl{Ctl::Enter{}}, {}, ""), Acts{});
}

}  // namespace
