// The hunting tracker's arithmetic: fights, damage per second, the experience table, figures.
#include <gtest/gtest.h>

#include "sidebar/sidebar.hpp"

namespace {

using sidebar::Tracker;

// The hits add up to 100 over the 4.3 s since 100.2, which is 23.3 and shows as 23. Both figures
// agree because the fight is shorter than the ten seconds dps_now looks at.
TEST(Tracker, DamagePerSecondOverTheFight) {
    Tracker t;
    EXPECT_EQ(t.dps_now(1), std::nullopt);
    t.hit(100.2, 50);
    t.hit(100.7, 30);
    t.hit(103.9, 20);
    EXPECT_EQ(t.dps_now(104.5), 23u);
    EXPECT_EQ(t.dps_average(104.5), 23u);
}

TEST(Tracker, APauseOverFiveSecondsEndsTheFight) {
    Tracker t;
    t.hit(10, 1);
    t.hit(15, 1);  // exactly 5 s: the same fight
    EXPECT_EQ(t.fight_start, 10);
    t.hit(21.5, 1);
    // A finished fight counts one second past its last hit, at 15. The pause up to 21.5 is not
    // fought time.
    EXPECT_DOUBLE_EQ(t.fought, 6.0);  // 10 to 16
    EXPECT_EQ(t.fight_start, 21.5);
}

TEST(Tracker, TheRingKeepsSixteenSecondsAndDpsLooksAtTen) {
    Tracker t;
    for (int s = 0; s < 17; ++s) t.hit(100 + s, 10);
    // The hit at 116 comes a full ring after the one at 100. Ten seconds of 10 give 10; a leftover
    // from second 100 would make it 11. The damage total is not bound to the ring.
    EXPECT_EQ(t.dps_now(116.5), 10u);
    EXPECT_EQ(t.damage, 170u);
}

TEST(Tracker, AwardsOfZeroCountNothing) {
    Tracker t;
    EXPECT_FALSE(t.award(0));
    EXPECT_TRUE(t.award(5));
    EXPECT_EQ(t.kills, 1u);
    EXPECT_EQ(t.gained, 5u);
}

TEST(Tracker, ExperienceTable) {
    // The values fit 10 * n * n * (n + 9), and above 255 also 1000 * k * k * (k + 9) with k = n -
    // 255. For 256 that is 173,670,400 + 10,000. The last value needs an unsigned or wider type.
    const std::pair<std::uint32_t, std::uint64_t> cases[] = {
        {0, 0}, {1, 100}, {255, 171666000}, {256, 173680400}, {399, 3822148080}};
    for (auto [n, want] : cases) EXPECT_EQ(sidebar::exp_total(n), want) << n;
}

TEST(Tracker, Figures) {
    Tracker t;
    t.gained = 1000;
    t.kills = 10;
    const auto f = sidebar::figures(t, 3725, 1, 50);
    EXPECT_EQ(sidebar::session_time(f.secs), "1:02:05");
    EXPECT_EQ(f.left, 50u);
    EXPECT_EQ(sidebar::level_percent(f.fraction), "50.0 %");
    // A kill brought 100 on average, so the 50 left are half a kill, rounded up. The minutes below
    // round up as well.
    EXPECT_EQ(sidebar::kills_to_level(t, f), "~ 1");
    EXPECT_EQ(sidebar::time_to_level(f), "~ 4 m");  // 50 / (966 an hour): 186 s
    EXPECT_EQ(sidebar::per_hour(sidebar::figures(t, 59, 1, 50), 5), "...");
    // Experience below the level's start counts as the start: 173,680,400 - 171,666,000 are left,
    // not the whole total.
    const auto low = sidebar::figures(t, 100, 256, 0);
    EXPECT_EQ(low.fraction, 0);
    EXPECT_EQ(low.left, 2014400u);
    // Experience past the level's end must give 0 left; an unsigned subtraction would wrap round.
    const auto high = sidebar::figures(t, 100, 10, ~0ull);
    EXPECT_EQ(sidebar::level_percent(high.fraction), "100.0 %");
    EXPECT_EQ(high.left, 0u);
    EXPECT_TRUE(sidebar::figures(t, 100, 400, 0).top);
    EXPECT_TRUE(sidebar::figures(t, 100, 0, 0).top);
}

TEST(Tracker, KillsToLevelSaturates) {
    Tracker t;
    t.gained = 1;
    t.kills = 4000000000u;
    sidebar::Figures f;
    // Left times kills does not fit in 64 bits, so the result stays at the largest value.
    f.left = ~0ull;
    EXPECT_EQ(sidebar::kills_to_level(t, f), "~ 18,446,744,073,709,551,615");
}

TEST(Tracker, TargetLife) {
    // Life comes in steps of 1/250: 125 is half. One step is 0.4 percent and rounds down to 0, 255
    // is held at 100, and an unknown life counts as full.
    EXPECT_EQ(sidebar::life_now(125, 1000), 500u);
    EXPECT_EQ(sidebar::life_percent(125), 50u);
    EXPECT_EQ(sidebar::life_percent(1), 0u);
    EXPECT_EQ(sidebar::life_percent(255), 100u);
    EXPECT_EQ(sidebar::life_percent(std::nullopt), 100u);
    EXPECT_EQ(sidebar::life_now(0, 1000), 0u);
}

}  // namespace
