// The panda's rules: the helper's pick-up answers it asks, its choice of a drop, when it gives
// up, its steering, looks and switches, and the glow colours.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/base/env.hpp"
#include "founder_pet/founder_pet.hpp"
#include "founder_pet/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/items/item.hpp"
#include "vocab/helper/setup.hpp"

namespace {

using namespace founder_pet;
using engine::ecs::Entity;

// [SECTION] What the helper's settings want

helper::Config touched() {
    // One changed row is enough for the settings to count as touched: a default Config refuses the
    // jewel that this one takes. The weapon row asks for luck and level 5, but not for skill or
    // option.
    helper::Config c;
    c.gear[std::size_t(helper::Row::Weapons)] = {.on = true, .skill = false, .luck = true, .option = false, .level = 5};
    return c;
}

// Takes the item by value, so the change lands on a copy and blade or lucky can serve as the base
// of several cases.
items::Item with(items::Item it, auto&& change) {
    change(it);
    return it;
}

TEST(VazavWants, ByTheHelpersPickRules) {
    const helper::Config untouched;
    helper::Config all;
    all.pick_all = true;
    helper::Config no_zen = touched();
    no_zen.zen = false;
    helper::Config named = touched();
    named.extra = true;
    // The stray blanks and mixed case are deliberate input: item 0/1 must still match. It has
    // neither the luck nor the level the weapon row asks for, so only the name can let it through.
    named.names = {"  short SWORD "};
    const items::Item jewel = support::item(14, 13);
    // Level 7 clears the row's 5, so the missing luck is the one thing that gets this blade
    // refused.
    const items::Item blade = support::item(0, 5, 7);
    const items::Item lucky = with(blade, [](auto& i) { i.luck = true; });
    struct Case {
        const char* what;
        // A reference is enough, because the touched() temporaries bound in the braced list live
        // as long as the array does.
        const helper::Config& c;
        std::optional<items::Item> item;
        bool want;
    };
    // An empty item stands for money. 0x40 is the seventh bit, just outside the low six, so that
    // blade is judged as a plain weapon and fails on luck. The arrows have both luck and level, so
    // only their kind can turn them away.
    const Case cases[] = {
        {"money, always", untouched, std::nullopt, true},
        {"money even with zen off", no_zen, std::nullopt, true},
        {"untouched settings leave items to the helper", untouched, jewel, false},
        {"untouched settings, even an excellent item", untouched, with(blade, [](auto& i) { i.excellent = 1; }), false},
        {"pick all", all, blade, true},
        {"a jewel with jewels on", touched(), jewel, true},
        {"an ancient item", touched(), with(blade, [](auto& i) { i.ancient = 5; }), true},
        {"only the low six excellent bits count", touched(), with(blade, [](auto& i) { i.excellent = 0x40; }), false},
        {"weapon row: luck wanted and missing", touched(), blade, false},
        {"weapon row: luck and level met", touched(), lucky, true},
        {"weapon row: level too low", touched(), with(lucky, [](auto& i) { i.level = 4; }), false},
        {"arrows never by a row", touched(), with(support::item(4, 7, 9), [](auto& i) { i.luck = true; }), false},
        {"a kind of no row", touched(), support::item(14, 3), false},
        {"a named item", named, support::item(0, 1), true},
        {"a name that is not the item's", named, support::item(0, 0), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.c.vazav_wants(c.item), c.want) << c.what;
}

TEST(HelperRows, KindsAsTheRowTableSays) {
    using helper::Row;
    struct Case {
        std::uint8_t group;
        std::uint16_t index;
        std::optional<Row> row;
    };
    // Neighbouring indices mark the edges: 4/15 has no row and 4/16 is a weapon, 12/6 is a wing
    // and 12/7 has no row. Group 13 holds both wings and rings, so the group alone can't decide.
    const Case cases[] = {
        {0, 3, Row::Weapons},       {4, 15, std::nullopt},     {4, 16, Row::Weapons},      {11, 9, Row::ArmourShields},
        {12, 6, Row::Wings},        {12, 7, std::nullopt},     {12, 43, Row::Wings},       {12, 50, Row::Wings},
        {13, 30, Row::Wings},       {13, 11, std::nullopt},    {13, 28, Row::RingsPendants}, {13, 42, Row::RingsPendants},
        {14, 13, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(helper::row_of(c.group, c.index), c.row) << int(c.group) << "/" << c.index;
}

// [SECTION] Choosing a drop

Cand cand(std::uint16_t id, glm::ivec2 tile, bool zen = false) {
    // The candidate passes the room and wish filters from the start, so a case changes only the
    // flag it is about.
    Cand c;
    c.id = id, c.tile = tile, c.zen = zen, c.fits = true, c.wanted = true;
    return c;
}

TEST(Choice, NearestThenMoneyThenLowerId) {
    const glm::ivec2 hero{100, 100};
    const Tries none;
    struct Case {
        const char* what;
        std::vector<Cand> cands;
        std::optional<std::uint16_t> chosen;
    };
    // These three lie 1 tile from the hero and each fails a different filter. They share one case,
    // so a single filter that lets its drop through yields a choice and fails the test.
    auto full = cand(5, {101, 100});
    full.fits = false;
    auto mine = cand(6, {101, 100});
    mine.ours = true;
    auto unwanted = cand(7, {101, 100});
    unwanted.wanted = false;
    // Distance is the straight line: {106, 106} is the root of 72, about 8.49 tiles away, although
    // each axis differs by only 6. In the first case both drops are 3 tiles off and money wins
    // despite its higher id; in the third, money at 4 tiles loses to an item at 2.
    const Case cases[] = {
        {"money before an item at the same distance", {cand(3, {103, 100}), cand(9, {100, 103}, true)}, 9},
        {"the lower id at the same distance", {cand(9, {103, 100}), cand(4, {97, 100})}, 4},
        {"the nearer first", {cand(1, {104, 100}, true), cand(9, {102, 100})}, 9},
        {"8.5 tiles away is out of reach", {cand(1, {106, 106})}, std::nullopt},
        {"exactly 8 tiles is within", {cand(1, {100, 108})}, 1},
        {"no room in the bag, an own drop, an unwanted one", {full, mine, unwanted}, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto i = choose(c.cands, hero, none, 100);
        // choose returns a position in the list, which is turned into the drop's id before
        // comparing.
        EXPECT_EQ(i ? std::optional(c.cands[*i].id) : std::nullopt, c.chosen) << c.what;
    }
}

TEST(Choice, OneRetryTwelveSecondsAfterTheFirstAsk) {
    const std::vector<Cand> one{cand(1, {100, 101})};
    struct Case {
        std::uint8_t asks;
        float asked_at;
        bool chosen;
    };
    // The time is 100, so an ask at 88.5 is 11.5 s old and still blocks, while one at 88 is
    // exactly 12 s old and allows the retry. After two asks even 100 s don't help, and with none
    // the time is ignored.
    const Case cases[] = {{1, 88.5f, false}, {1, 88, true}, {0, 80, true}, {2, 0, false}};
    for (const Case& c : cases) {
        const Tries tries{{1, Try{c.asks, c.asked_at, Entity{}}}};
        EXPECT_EQ(choose(one, {100, 100}, tries, 100).has_value(), c.chosen) << int(c.asks) << " asks at " << c.asked_at;
    }
}

// [SECTION] Giving up

TEST(GiveUp, ReasonsInTheirOrder) {
    struct Case {
        Situation s;
        std::optional<std::string_view> why;
    };
    // The first rows meet several conditions at once, so each shows which reason wins. With the
    // hero at 8 tiles the distance of 1801 decides; with mine false his 9 tiles don't count.
    // Waiting in phase 2 ends at exactly 3 s, but the flight in phase 1 ends only past 5 s.
    const Case cases[] = {
        {{.owner_dead = true, .hero_tiles = 9, .from_owner = 2000, .in_phase = 9, .phase = 2}, "its owner died"},
        {{.hero_tiles = 9, .from_owner = 2000, .in_phase = 9, .phase = 2}, "its owner walked out of reach"},
        {{.hero_tiles = 8, .from_owner = 1801, .in_phase = 9, .phase = 2}, "too far from its owner"},
        {{.hero_tiles = 9, .from_owner = 1801, .mine = false}, "too far from its owner"},
        {{.in_phase = 3, .phase = 2}, "no answer"},
        {{.in_phase = 2.9f, .phase = 2}, std::nullopt},
        {{.in_phase = 5, .phase = 1}, std::nullopt},
        {{.in_phase = 5.1f, .phase = 1}, "never got there"},
    };
    for (const Case& c : cases) EXPECT_EQ(give_up(c.s), c.why) << c.why.value_or("keeps at it");
}

// [SECTION] Flight

TEST(Steering, GoalSpeedAndTurnByPhase) {
    // Orbit 0 puts the goal 50 units from the owner along y, and a hover of pi/2 puts it 50 units
    // from the drop along x.
    const Clocks c{.orbit = 0, .hover = std::numbers::pi_v<float> / 2, .bob = 1};
    const glm::vec2 owner{1000, 1000}, drop{2000, 1000};
    struct Case {
        std::uint8_t phase;
        glm::vec2 at;
        glm::vec2 goal;
        float speed;
        float turn;
    };
    // Speed grows with the logarithm of the distance to the goal: from {1000, 950} it is 100
    // units, so log(100) * 2.3 is about 10.6. Close to the goal it is 0, shown at 5 units in phase
    // 0 and 15 in phase 1. Phase 2 stands still 50 units off and only turns towards the drop.
    const Case cases[] = {
        {0, {1000, 950}, {1000, 1050}, std::log(100.0f) * 2.3f, 8},
        {0, {1005, 1050}, {1000, 1050}, 0, 8},
        {1, {1050, 1000}, {2050, 1000}, std::log(1000.0f) * 2.5f, 20},
        {1, {2035, 1000}, {2050, 1000}, 0, 20},
        {2, {2050, 1000}, {2000, 1000}, 0, 10},
        {3, {1000, 950}, {1000, 1050}, std::log(100.0f) * 2.5f, 20},
    };
    for (const Case& k : cases) {
        const Steer s = steer(k.phase, k.at, owner, drop, c);
        EXPECT_NEAR(s.goal.x, k.goal.x, 1e-3f) << int(k.phase);
        EXPECT_NEAR(s.goal.y, k.goal.y, 1e-3f) << int(k.phase);
        EXPECT_NEAR(s.speed, k.speed, 1e-4f) << int(k.phase);
        EXPECT_EQ(s.turn, k.turn) << int(k.phase);
    }
}

TEST(Steering, TurnsTheShortWayWithinItsLimit) {
    const float pi = std::numbers::pi_v<float>;
    // Flying along (sin h, -cos h): heading 0 goes to -y, pi/2 to +x.
    EXPECT_NEAR(turned(0, {100, 0}, 0.1f), 0.1f, 1e-6f);
    // The limit of 3 exceeds the quarter turn needed, so the heading stops at pi/2 instead of
    // overshooting.
    EXPECT_NEAR(turned(0, {100, 0}, 3), pi / 2, 1e-5f);
    // The direction {-1, -100} has heading -0.01, a turn of -0.11 from 0.1.
    EXPECT_NEAR(turned(0.1f, {-1, -100}, 1), -0.01f, 1e-3f) << "across zero, not the long way round";
    EXPECT_NEAR(turned(3.0f, {0.5f, 100}, 1), 3.0f + 0.1366f, 1e-3f) << "across pi";
    // The offset is about 7 units long, and the heading comes back unchanged even though the limit
    // would allow a turn.
    EXPECT_EQ(turned(1.0f, {5, 5}, 1), 1.0f) << "too near the goal to turn";
}

TEST(Clocks, OrbitHoverAndBob) {
    const float pi = std::numbers::pi_v<float>;
    const Clocks at = clocks(1.5f, std::nullopt);
    EXPECT_NEAR(at.orbit, 1500.0f / 4000 * 2 * pi, 1e-5f);
    EXPECT_NEAR(at.hover, 1500.0f / 2000 * 2 * pi, 1e-5f);
    // At 1.5 s the sine is at its peak, so the bob is 1.15.
    EXPECT_NEAR(at.bob, std::sin(0.5f * pi) * 0.15f + 1, 1e-5f);
    // After 5 s the orbit has wrapped and is 1 s into its second turn, hence 0.5 pi and not 2.5
    // pi.
    EXPECT_NEAR(clocks(5.0f, std::nullopt).orbit, 0.5f * pi, 1e-4f) << "one turn in 4 s";
    EXPECT_NEAR(clocks(5.0f, 90.0f).orbit, pi / 2, 1e-6f) << "a fixed angle holds";
}

// [SECTION] Looks and switches

TEST(Switches, LookAngleAndMaps) {
    struct LookCase {
        std::optional<std::string_view> text;
        Look look;
    };
    // Case is ignored, but the whole text has to match: "golden" isn't taken for gold, and unknown
    // text falls back to Vanilla.
    const LookCase looks[] = {{std::nullopt, Look::Vanilla}, {"GOLD", Look::Gold}, {"Halo", Look::Halo},
                              {"a", Look::Vanilla},          {"B", Look::Gold},    {"c", Look::Halo},
                              {"golden", Look::Vanilla},     {"", Look::Vanilla}};
    for (const LookCase& c : looks) EXPECT_EQ(look_from(c.text), c.look) << c.text.value_or("unset");
    struct AngleCase {
        std::string_view text;
        std::optional<float> degrees;
    };
    // A leading plus is accepted, trailing text is not. "nan" is refused although it names a float
    // value, and 1e40 lies beyond the float range.
    const AngleCase angles[] = {{"90", 90.0f}, {"+12.5", 12.5f}, {"-30", -30.0f}, {"", std::nullopt},
                                {"9 0", std::nullopt}, {"nan", std::nullopt}, {"1e40", std::nullopt}};
    for (const AngleCase& c : angles) EXPECT_EQ(parse_angle(c.text), c.degrees) << c.text;
    for (std::uint16_t m : {18, 23, 53}) EXPECT_TRUE(zeruz_map(m)) << m;
    // 17 and 24 sit just outside 18 and 23, and 52 just below 53, so a bound that is off by one
    // shows up here.
    for (std::uint16_t m : {0, 17, 24, 52}) EXPECT_FALSE(zeruz_map(m)) << m;
}

TEST(HeroHas, ThePetSlotOrTheSwitch) {
    net::WornSet look{};
    {
        env::Scoped off("VORN_FOUNDER", std::nullopt);
        EXPECT_FALSE(hero_has(look));
        look[8] = net::Worn{.index = 80, .group = 13};
        EXPECT_TRUE(hero_has(look));
        // The group stays 13, so the index alone makes the difference.
        look[8]->index = 5;
        EXPECT_FALSE(hero_has(look)) << "the raven is no panda";
    }
    // The slot still holds index 5, so from here on the switch alone decides.
    env::Scoped zero("VORN_FOUNDER", "0");
    EXPECT_FALSE(hero_has(look));
    env::Scoped on("VORN_FOUNDER", "");
    EXPECT_TRUE(hero_has(look)) << "set to anything but 0";
}

TEST(Glow, ColoursAsWritten) {
    support::TableDigest got, want;
    for (std::size_t i = 0; i < 3; ++i) {
        const GlowSpot s = glow_spots()[i];
        const glm::vec3 v = glow_colour(Look::Vanilla, i), g = glow_colour(Look::Gold, i), h = glow_colour(Look::Halo, i);
        got.row(s.bone, s.size, v.r, v.g, v.b, g.r, g.g, g.b, h.r, h.g, h.b);
    }
    // Each row is one glow spot: bone, size, then the Vanilla, Gold and Halo colours, in the order
    // the loop adds them.
    want.row(4, 60.0f, 0.9f, 0.9f, 0.0f, 1.0f, 0.8f, 0.2f, 1.0f, 0.85f, 0.3f);
    want.row(4, 100.0f, 0.6f, 1.0f, 0.2f, 1.0f, 0.65f, 0.1f, 1.0f, 0.7f, 0.2f);
    want.row(7, 50.0f, 0.6f, 1.0f, 0.4f, 1.0f, 0.85f, 0.4f, 1.0f, 0.9f, 0.5f);
    EXPECT_TRUE(got.check(want));
}

TEST(Glow, FlickerFromItsSeededState) {
    std::uint32_t state = 0;
    const float first = flicker(state);
    // The value comes from the state before it steps on: its upper 24 bits divided by 2^24 give
    // about 0.371, which scales to about 0.843.
    EXPECT_FLOAT_EQ(first, float(0x5EEDBA5Eu >> 8) / 16777216.0f * 0.25f + 0.75f) << "0 is replaced by the seed";
    // The state is stepped after the value is taken, and the product wraps at 32 bits.
    EXPECT_EQ(state, 0x5EEDBA5Eu * 0x19660Du + 0x3C6EF35Fu);
    for (int i = 0; i < 100; ++i) {
        const float f = flicker(state);
        ASSERT_GE(f, 0.75f);
        ASSERT_LT(f, 1.0f);
    }
}

TEST(Ring, TorusAroundY) {
    // The tube has radius 1.5 and its centre line runs 12.5 from the y axis, so points lie 11 to
    // 14 from that axis and at most 1.5 above or below. A ring turned about another axis would
    // break the height bound.
    const auto m = torus(1.5f, 12.5f);
    EXPECT_TRUE(m.check().empty()) << m.check();
    for (const glm::vec3& p : m.positions) {
        ASSERT_LE(std::abs(p.y), 1.5f + 1e-4f);
        const float r = std::hypot(p.x, p.z);
        ASSERT_GE(r, 11.0f - 1e-4f);
        ASSERT_LE(r, 14.0f + 1e-4f);
    }
}

}  // namespace
