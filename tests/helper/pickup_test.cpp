// Drop pick-up: which drops the helper runs for, the verdict and reason it logs for each drop,
// the passes that choose one (the racing pass held back under pressure), and the tick asking
// for a near drop at once while walking to a far one.
#include <gtest/gtest.h>

#include "helper/pickup.hpp"
#include "helper_app.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper/logged.hpp"

namespace helper_test {
namespace {

using Item = std::optional<items::Item>;

// Tests how a drop is wanted, judged, chosen and asked for, from plain tables up to a whole tick.
// The pure cases combine a Config, a PickView holding the moment's facts and one or more drops, so
// an expected result follows from values written in the test. Judging gives a drop the verdict of
// the first rule that applies, choosing runs its passes over the same list, and diagnose logs the
// verdicts and keeps them in the Helper, which therefore has to be the same object from call to
// call. The Pickup cases spawn drops in the app and read the bytes sent, the hero's pick and the
// stored verdicts.
items::Item kind(std::uint8_t group, std::uint16_t number) {
    items::Item i;
    i.group = group;
    i.number = number;
    return i;
}
// An empty optional is how a drop of money is written, so a rule has to test for it before it
// reads an item's group or number.
const Item MONEY = std::nullopt;
const items::Item JEWEL = kind(14, 13);
const items::Item SWORD = kind(0, 1);
// The item is taken by value, so the shared SWORD stays plain. One bit in the field is enough to
// make it excellent for the rules tested here.
items::Item excellent(items::Item i) {
    i.excellent = 0x01;
    return i;
}

TEST(Tables, TheVerdictsTheGearRowsAndTheJewels) {
    support::TableDigest verdicts, want;
    for (std::string_view v : helper::VERDICTS) verdicts.row(v);
    // The texts are spelled out again on purpose: the log and the Verdict cases below use the same
    // wording, so a reworded verdict has to be changed in all these places.
    for (std::string_view v : {"ours, left lying", "out of pick range", "not wanted by the settings",
                               "outside the hunting circle", "out of the Vazav's reach, not worth a run",
                               "left to the Vazav, not worth a run", "asked 8 times, given up",
                               "asked, waiting for the server", "walking to it", "wanted, the fight goes on",
                               "wanted, waiting its turn"})
        want.row(v);
    EXPECT_TRUE(verdicts.check(want));

    // The gear rows as the settings' table gives them, every kind of every group.
    const auto in = [](std::uint16_t i, std::initializer_list<std::pair<std::uint16_t, std::uint16_t>> ranges) {
        // Both ends belong to a range, so {12, 13} takes 12 and 13.
        return std::ranges::any_of(ranges, [&](auto r) { return i >= r.first && i <= r.second; });
    };
    // A second statement of the rows, independent of row_of. Groups 0 to 5 and 6 to 11 are settled
    // by the first two lines and never reach the ranges. Kinds 7 and 15 of group 4 are the two in
    // the weapon groups without a row.
    const auto table = [&](std::uint8_t g, std::uint16_t i) -> std::optional<helper::Row> {
        if (g <= 5) return g == 4 && (i == 7 || i == 15) ? std::nullopt : std::optional(helper::Row::Weapons);
        if (g <= 11) return helper::Row::ArmourShields;
        if (g == 12 && in(i, {{0, 6}, {36, 43}, {49, 50}})) return helper::Row::Wings;
        if (g == 13 && i == 30) return helper::Row::Wings;
        if (g == 13 && in(i, {{8, 10}, {12, 13}, {20, 28}, {38, 42}})) return helper::Row::RingsPendants;
        return std::nullopt;
    };
    support::TableDigest rows, rows_want;
    // All 16 * 512 = 8192 pairs are walked, not just the listed ones, so a kind that gains a row
    // by mistake shows up as well as one that loses it.
    for (std::uint8_t g = 0; g < 16; ++g)
        for (std::uint16_t i = 0; i < 512; ++i) {
            const auto got = helper::row_of(g, i), w = table(g, i);
            // The -1 keeps "no row" distinct from a row's own number in the digest.
            rows.row(int(g), int(i), got ? int(*got) : -1);
            rows_want.row(int(g), int(i), w ? int(*w) : -1);
        }
    EXPECT_TRUE(rows.check(rows_want));
    support::TableDigest jewels;
    for (std::uint8_t g = 0; g < 16; ++g)
        for (std::uint16_t i = 0; i < 512; ++i)
            if (helper::jewel_kind(g, i)) jewels.row(int(g), int(i));
    support::TableDigest jewels_want;
    // The pairs stand in the order the loops above visit them, by group and then by number. A new
    // jewel goes in at its sorted place.
    for (auto [g, i] : {std::pair{12, 15}, {14, 13}, {14, 14}, {14, 16}, {14, 22}, {14, 31}}) jewels_want.row(g, i);
    EXPECT_TRUE(jewels.check(jewels_want));
}

TEST(Worth, MoneyIsNeverPreciousAndThePandaLeavesWhatIsNotWorthARun) {
    helper::Config c;  // untouched: jewels, ancients, excellents and zen wanted
    struct Case {
        Item item;
        bool precious, worth, races_alone, races_with_panda;
    };
    // Money is wanted by these settings and still not worth racing for, so wanting a drop and
    // running for it are separate questions.
    const Case cases[] = {
        {MONEY, false, false, false, false},
        {JEWEL, true, true, true, true},
        {SWORD, false, false, false, false},
        {excellent(SWORD), true, true, true, true},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(helper::precious(k.item), k.precious);
        EXPECT_EQ(c.worth_racing(k.item), k.worth);
        EXPECT_EQ(helper::races(c, false, k.item), k.races_alone);
        EXPECT_EQ(helper::races(c, true, k.item), k.races_with_panda);
    }
    // In the table the four answers agree in every row. Switching jewels off pulls them apart:
    // JEWEL stays precious, which is a property of the item, but is no longer worth racing for,
    // which depends on the settings.
    c.jewel = false;
    EXPECT_TRUE(helper::races(c, false, JEWEL)) << "alone it runs for every precious drop";
    EXPECT_FALSE(helper::races(c, true, JEWEL)) << "with the panda only for wanted ones";
    items::Item ancient = SWORD;
    // The other half, `ancient`, stays untouched here, so this shows that the bonus alone is
    // enough.
    ancient.ancient_bonus = 2;
    EXPECT_TRUE(helper::precious(ancient)) << "either nibble of the ancient byte";
}

// Each switch of the settings on and off, and a row's least level and flags at their edge: a
// kind is taken by its own switch, and with that switch off only by another rule.
TEST(Wanted, EachSwitchTakesItsKindAndOffLeavesIt) {
    items::Item ancient = SWORD;
    ancient.ancient = 5;
    items::Item axe = kind(1, 0);
    // Level 5 is the pivot of the row cases: a least level of 5 takes the axe and 6 leaves it.
    axe.level = 5;
    items::Item lucky_axe = axe;
    lucky_axe.luck = true;
    items::Item skilled_axe = axe;
    skilled_axe.skill = true;
    items::Item optioned_axe = axe;
    optioned_axe.option = 1;
    // The level comes first in the arguments but last in the Gear, after on, skill, luck and
    // option. The inner lambda copies its captures because it is called after `row` has returned.
    // Example: row(0, true) asks for skill at any level, so a level 5 axe can be refused only for
    // the missing skill.
    const auto row = [](std::uint8_t level, bool skill = false, bool luck = false, bool option = false) {
        return [=](helper::Config& c) { c.gear[0] = {true, skill, luck, option, level}; };
    };
    struct Case {
        const char* what;
        std::function<void(helper::Config&)> set;
        Item item;
        bool want;
    };
    const Case cases[] = {
        {"jewels on", [](helper::Config&) {}, JEWEL, true},
        {"jewels off", [](helper::Config& c) { c.jewel = false; }, JEWEL, false},
        {"ancients on", [](helper::Config&) {}, ancient, true},
        {"ancients off", [](helper::Config& c) { c.set = false; }, ancient, false},
        {"excellent on", [](helper::Config&) {}, excellent(SWORD), true},
        {"excellent off", [](helper::Config& c) { c.exc = false; }, excellent(SWORD), false},
        {"excellent off, its row takes it", [](helper::Config& c) { c.exc = false, c.gear[0].on = true; }, excellent(SWORD), true},
        {"zen on", [](helper::Config&) {}, MONEY, true},
        {"zen off", [](helper::Config& c) { c.zen = false; }, MONEY, false},
        {"a name with named items on", [](helper::Config& c) { c.extra = true, c.names = {"kris"}; }, kind(0, 0), true},
        {"a name with named items off", [](helper::Config& c) { c.names = {"kris"}; }, kind(0, 0), false},
        {"pick all with every switch off",
         [](helper::Config& c) { c.pick_all = true, c.jewel = c.set = c.exc = c.zen = false; }, MONEY, true},
        {"a row off", [](helper::Config&) {}, axe, false},
        {"a row at the item's level", row(5), axe, true},
        {"a row one level above", row(6), axe, false},
        {"a row asking skill, without", row(0, true), axe, false},
        {"a row asking skill, with", row(0, true), skilled_axe, true},
        {"a row asking luck, without", row(0, false, true), axe, false},
        {"a row asking luck, with", row(0, false, true), lucky_axe, true},
        {"a row asking an option, without", row(0, false, false, true), axe, false},
        {"a row asking an option, with", row(0, false, false, true), optioned_axe, true},
    };
    for (const Case& k : cases) {
        // A fresh Config for each case, so a switch set by one row cannot decide the next.
        helper::Config c;
        k.set(c);
        EXPECT_EQ(c.wanted(k.item), k.want) << k.what;
    }
}

// The hero and the circle's centre on (100, 100), the circle of `radius` tiles, at 50 s.
helper::PickView view(std::int32_t radius) {
    // With hero and centre on one tile both distances are equal, so a case picks the rule that
    // refuses through the radius: 12 matches the pick range, a smaller one lets the hunting circle
    // refuse first.
    helper::PickView v;
    v.hero = v.centre = {100, 100};
    v.radius = radius;
    // The times of earlier tries in the Verdict cases are read against this 50.
    v.now = 50.0f;
    return v;
}

struct Ground {
    std::vector<drops::Drop> drops;
    // The result points into `drops` and uses the index as entity. Any change to the vector may
    // leave the pointers dangling, so take a new list after it. Removing from the end keeps the
    // entities of the remaining drops.
    std::vector<helper::DropSeen> seen() const {
        std::vector<helper::DropSeen> out;
        for (std::size_t i = 0; i < drops.size(); ++i) out.emplace_back(engine::ecs::Entity{std::uint32_t(i), 0}, &drops[i]);
        return out;
    }
};
drops::Drop drop(std::uint16_t id, glm::ivec2 tile, Item item, bool ours = false) {
    drops::Drop d;
    d.id = id;
    d.tile = tile;
    d.item = item;
    d.ours = ours;
    return d;
}

TEST(Verdict, TheFirstRuleThatApplies) {
    helper::Config c;  // pick range 8: a radius of 12
    const helper::PickView at = view(12);
    struct Case {
        drops::Drop drop;
        helper::PickView view;
        // The number of tries and the time of the last one. At now = 50, two tries at 48.5 are 1.5
        // s old and still wait, while two at 47.5 are 2.5 s old, past the 2 s, so a later rule
        // gives the verdict.
        std::optional<std::pair<std::uint8_t, float>> tries;
        std::string_view verdict;
    };
    // In a fight a drop up to 3 tiles off is still fetched, and from 4 tiles on the fight goes
    // first.
    helper::PickView fighting = at;
    fighting.fighting = true;
    // For money with the panda along, 3 tiles is still a step the hero takes, 4 to 8 is left to
    // it, and 9 is out of its reach.
    helper::PickView panda = at;
    panda.vazav = true;
    helper::PickView walking = at;
    // This is a drop's id, not an entity: it matches the drops with id 7 in the cases.
    walking.walking_to = 7;
    helper::PickView small = at;
    // With radius 4 a drop at 5 tiles is still inside and one at 6 is outside, so the circle gives
    // one tile of slack.
    small.radius = 4;
    // The order of the rules shows where several could apply: the first drop is a wanted jewel one
    // tile away, and being ours still decides.
    const Case cases[] = {
        {drop(1, {101, 100}, JEWEL, true), at, std::nullopt, "ours, left lying"},
        {drop(2, {112, 100}, JEWEL), at, std::nullopt, "wanted, waiting its turn"},
        {drop(2, {112, 100}, JEWEL), fighting, std::nullopt, "wanted, the fight goes on"},
        {drop(3, {113, 100}, JEWEL), at, std::nullopt, "out of pick range"},
        {drop(4, {101, 100}, SWORD), at, std::nullopt, "not wanted by the settings"},
        {drop(5, {106, 100}, JEWEL), small, std::nullopt, "outside the hunting circle"},
        {drop(6, {109, 100}, MONEY), panda, std::nullopt, "out of the Vazav's reach, not worth a run"},
        {drop(6, {104, 100}, MONEY), panda, std::nullopt, "left to the Vazav, not worth a run"},
        {drop(6, {103, 100}, MONEY), panda, std::nullopt, "wanted, waiting its turn"},
        {drop(7, {102, 100}, JEWEL), at, std::pair{std::uint8_t(8), 0.0f}, "asked 8 times, given up"},
        {drop(7, {102, 100}, JEWEL), at, std::pair{std::uint8_t(2), 48.5f}, "asked, waiting for the server"},
        {drop(7, {102, 100}, JEWEL), at, std::pair{std::uint8_t(3), 45.0f}, "asked, waiting for the server"},
        {drop(7, {102, 100}, JEWEL), walking, std::pair{std::uint8_t(2), 47.5f}, "walking to it"},
        {drop(8, {102, 100}, JEWEL), fighting, std::nullopt, "wanted, waiting its turn"},
        // Each distance rule at its edge.
        {drop(8, {103, 100}, JEWEL), fighting, std::nullopt, "wanted, waiting its turn"},
        {drop(8, {104, 100}, JEWEL), fighting, std::nullopt, "wanted, the fight goes on"},
        {drop(5, {105, 100}, JEWEL), small, std::nullopt, "wanted, waiting its turn"},
        {drop(6, {108, 100}, MONEY), panda, std::nullopt, "left to the Vazav, not worth a run"},
    };
    for (const Case& k : cases) {
        helper::Helper h;
        // Tries are kept by entity, so the key has to be the entity given to `d` below. The drop's
        // id would not be found.
        if (k.tries) h.pick_tries[engine::ecs::Entity{0, 0}] = *k.tries;
        const helper::DropSeen d{engine::ecs::Entity{0, 0}, &k.drop};
        EXPECT_EQ(helper::verdict(h, d, c, k.view), k.verdict) << k.drop.id << " at " << k.drop.tile.x;
    }
    // Drop 2 lies on the radius's edge, 12 tiles off: in range; 13 is not.
    EXPECT_EQ(helper::pick_radius(c), 12);
}

// A drop asked for waits 2 s after each of its first two tries and 8 s after the third to the
// seventh; the eighth is the last.
TEST(Tries, ADropWaitsForTheServerByItsTries) {
    struct Case {
        std::uint8_t tries;
        float age;
        bool waits;
    };
    // The limits are inclusive: an age of exactly 2 s or 8 s still waits and 0.01 s more does not.
    // Eight tries do not wait even at age 0, because that drop is given up rather than pending.
    const Case cases[] = {
        {1, 2.0f, true},  {1, 2.01f, false}, {2, 2.0f, true},  {2, 2.01f, false}, {3, 2.01f, true},
        {3, 8.0f, true},  {3, 8.01f, false}, {7, 8.0f, true},  {7, 8.01f, false}, {8, 0.0f, false},
    };
    for (const Case& c : cases) EXPECT_EQ(helper::tries_wait(c.tries, c.age), c.waits) << int(c.tries) << " tries, " << c.age << " s";
}

TEST(Reason, TheRuleThatWantsIt) {
    helper::Config c;
    items::Item axe = kind(1, 0);
    axe.level = 5;
    struct Case {
        std::function<void(helper::Config&)> set;
        Item item;
        std::string reason;
    };
    // The text starts with a space because it is put straight after a verdict in the log, as in
    // "wanted, waiting its turn [jewel]", and it is empty when no rule wants the drop. The level 5
    // axe passes a least level of 3 but not 6. The last item would pass level 0 and fails for
    // having no row.
    const Case cases[] = {
        {[](helper::Config& c) { c.pick_all = true; }, SWORD, " [pick all]"},
        {[](helper::Config&) {}, MONEY, " [zen]"},
        {[](helper::Config& c) { c.zen = false; }, MONEY, ""},
        {[](helper::Config&) {}, JEWEL, " [jewel]"},
        {[](helper::Config&) {}, excellent(SWORD), " [excellent]"},
        {[](helper::Config& c) { c.gear[0] = {true, false, false, false, 3}; }, axe, " [row Weapons]"},
        {[](helper::Config& c) { c.gear[0] = {true, false, false, false, 6}; }, axe, ""},
        {[](helper::Config& c) { c.gear[0] = {true, false, false, false, 0}; }, kind(4, 15), ""},  // arrows: no row
    };
    for (const Case& k : cases) {
        // The changes go to a copy, so the shared `c` keeps its defaults for the next case.
        helper::Config mine = c;
        k.set(mine);
        EXPECT_EQ(helper::reason(mine, k.item), k.reason);
    }
}

TEST(ChooseDrop, PressureHoldsTheRaceButNotTheNearPass) {
    helper::Config c;
    const helper::PickView v = view(9);
    // The jewel is 5 tiles away and both money drops are within 3. A race therefore picks id 9,
    // and with the race held back the near pass has two drops to choose from.
    Ground g{{drop(9, {105, 100}, JEWEL), drop(4, {103, 100}, MONEY), drop(2, {102, 101}, MONEY)}};
    const auto seen = g.seen();
    const helper::Helper h;
    // The three flags are, by the cases below, calm, pressure and a gather wave pulling. The id is
    // returned instead of the drop so that an empty choice compares as nullopt.
    const auto pick = [&](helper::Calm calm) {
        const auto d = helper::choose_drop(h, seen, c, v, calm);
        return d ? std::optional(d->second->id) : std::nullopt;
    };
    EXPECT_EQ(pick({true, false, false}), 9) << "the precious drop is raced for";
    EXPECT_EQ(pick({true, true, false}), 2) << "under pressure: the near drop with the lowest id";
    // This replaces the drops that `seen` points to, so `pick` must not be called from here on.
    // The new list and the second lambda take its place.
    g.drops = {drop(9, {106, 100}, JEWEL), drop(3, {108, 100}, MONEY)};
    const auto far = g.seen();
    const auto calm_pick = [&](helper::Calm calm) {
        const auto d = helper::choose_drop(h, far, c, v, calm);
        return d ? std::optional(d->second->id) : std::nullopt;
    };
    EXPECT_EQ(calm_pick({false, true, false}), std::nullopt) << "pressure: nothing near, no calm pass";
    // The jewel is still precious and at 6 tiles nearer than the money at 8, yet the answer
    // becomes 3: a drop the settings do not want is passed over however precious it is.
    c.jewel = false;
    EXPECT_EQ(calm_pick({true, false, false}), 3) << "calm: the nearest wanted";
    EXPECT_EQ(calm_pick({false, false, false}), std::nullopt) << "fighting: no calm pass";
    EXPECT_EQ(calm_pick({true, false, true}), std::nullopt) << "a gather wave pulls";
}

TEST(Diagnose, SaysEachVerdictOnceAgainOnAChangeAndWhenTheDropGoes) {
    support::LogCapture log;
    helper::Config c;
    helper::Helper h;
    helper::PickView v = view(9);
    Ground g{{drop(4, {101, 100}, SWORD), drop(5, {102, 100}, JEWEL)}};
    helper::diagnose(h, g.seen(), c, v);
    // The same call again with nothing changed. The counts of 1 below depend on `h` remembering
    // what was said the first time.
    helper::diagnose(h, g.seen(), c, v);
    EXPECT_EQ(log.count(logged::helper::DROP, 4, "(101, 100)", 1, "(100, 100)", "not wanted by the settings"), 1);
    EXPECT_EQ(log.count(logged::helper::DROP, 5, "(102, 100)", 2, "(100, 100)", "wanted, waiting its turn [jewel]"), 1);
    // This would turn drop 5's verdict into "walking to it", but the drop is taken away before the
    // next call. The line about its going therefore has to carry the stored verdict, not a new
    // one.
    v.walking_to = 5;
    g.drops.pop_back();
    helper::diagnose(h, g.seen(), c, v);
    EXPECT_EQ(log.count(logged::helper::DROP_GONE, 5, "wanted, waiting its turn"), 1);
    // The entry of the vanished drop is erased with its line, so the map holds just the drop still
    // lying there.
    EXPECT_EQ(h.verdicts.size(), 1u);
}

class Pickup : public HelperApp {
protected:
    void lying(drops::Drop d) { w().spawn(std::move(d)); }
};

TEST_F(Pickup, ANearDropIsAskedForAtOnceAFarOneIsWalkedTo) {
    lying(drop(0x0610, {102, 100}, JEWEL));
    lying(drop(0x0611, {107, 100}, SWORD));  // not wanted
    run();
    tick();
    const auto out = sent();
    // The last two bytes are the drop's id, 0x0610, high byte first.
    EXPECT_TRUE(std::ranges::find(out, Bytes{0xC3, 0x05, 0x22, 0x06, 0x10}) != out.end());
    // A near drop is asked for without a walk, so no pick is set. Below, the pick appears once a
    // far drop becomes the goal.
    EXPECT_FALSE(hero_().pick);
    EXPECT_EQ(messages<hud::PickupAsked>().size(), 1u);
    // Seven tiles off like the plain sword 0x0611, but excellent and so wanted. The pick below has
    // to name this one.
    lying(drop(0x0612, {107, 101}, excellent(SWORD)));
    tick(3);  // the first drop waits for the server's answer
    ASSERT_TRUE(hero_().pick);
    EXPECT_EQ(hero_().pick->first, 0x0612);
    // The map is keyed by entity, which the test does not know, so the entry is found by the
    // drop's id stored first in the value.
    for (const auto& [e, v] : h().verdicts) {
        if (v.first == 0x0611) {
            EXPECT_EQ(v.second, "not wanted by the settings");
        }
    }
}

TEST_F(Pickup, UnderPressureAFarWalkToADropStops) {
    lying(drop(0x0620, {106, 100}, SWORD));
    run();
    // The walk is set up by hand, with its pick and its path, so the tick has something to break
    // off. The drop is 6 tiles away, which is more than a near drop.
    hero_().pick = std::pair{std::uint16_t(0x0620), player::Tile{106, 100}};
    hero_().path = {{101, 100}, {102, 100}};
    for (std::uint16_t id : {0x0101, 0x0102}) {
        // The id's parity picks the tile: 0x0101 stands on (99, 100) and 0x0102 on (99, 99), both
        // next to the hero. Each is spawned before its action arrives, so the action names an
        // actor that exists.
        actor(monster(id, {99, 99 + id % 2}));
        feed(net::Event{net::Event::Action{helper::HERO, id}});
    }
    tick();
    EXPECT_FALSE(hero_().pick) << "two bit within 3 s: the walk stops";
}

}  // namespace
}  // namespace helper_test
