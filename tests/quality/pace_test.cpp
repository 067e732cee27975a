// The frame cap's arithmetic on a hand-driven clock: the next frame's time, no drift over
// many frames, no burst of catch-up frames after a long one, and the 10 s work report.
#include <gtest/gtest.h>

#include "quality/quality.hpp"

#include <vector>

namespace quality {
namespace {

using namespace std::chrono_literals;

// One frame on the hand clock: `work` of work from `t`, then the pacer's sleep (the clock
// jumps to the wake-up moment, `late` after it). Returns when the frame ended.
Instant frame(Work& p, Instant t, Duration work, std::uint8_t cap, Duration late = 0ns) {
    Instant now = t + work;
    (void)p.measure(now);
    Instant end = now;
    if (auto wake = p.plan(now, cap)) end = *wake + late;
    p.end = end;
    return end;
}

TEST(Pace, PeriodIsOneOverTheCapLessAMillisecond) {
    struct Row {
        std::uint8_t cap;
        std::optional<Duration> period;
    };
    const Row rows[] = {
        {0, std::nullopt},
        {60, 15'666'666ns},
        {30, 32'333'333ns},
        {1, 999ms},
        {255, 2'921'568ns},
    };
    for (const Row& r : rows) EXPECT_EQ(period_of(r.cap), r.period) << int(r.cap);
}

TEST(Pace, FirstFrameSetsTheDeadlineTheNextSleepsToIt) {
    Work p;
    const Instant t0{};
    EXPECT_EQ(p.plan(t0, 60), std::nullopt);
    ASSERT_TRUE(p.deadline);
    EXPECT_EQ(*p.deadline, t0 + 15'666'666ns);
    EXPECT_EQ(p.plan(t0 + 5ms, 60), t0 + 15'666'666ns);
    EXPECT_EQ(*p.deadline, t0 + 2 * 15'666'666ns);
}

TEST(Pace, NoDriftOverAThousandFramesOfUnevenWorkAndLateWakeUps) {
    Work p;
    const Duration period = *period_of(60);
    Instant t{};
    const Instant start = frame(p, t, 1ms, 60);
    t = start;
    for (int k = 1; k <= 1000; ++k) {
        const Duration work = std::chrono::microseconds((k * 7919) % 12000);  // 0 to 12 ms
        const Duration late = std::chrono::microseconds((k * 31) % 300);     // the system wakes late
        t = frame(p, t, work, 60, late);
        // Each frame wakes on the grid laid at the first frame, however late the last one woke.
        ASSERT_EQ(t - late, start + k * period) << "frame " << k;
    }
}

TEST(Pace, ALongFrameDoesNotCauseABurstOfCatchUpFrames) {
    Work p;
    const Duration period = *period_of(60);
    Instant t = frame(p, Instant{}, 1ms, 60);
    t = frame(p, t, 1ms, 60);
    t = frame(p, t, 100ms, 60);  // overruns by several periods: no sleep
    std::vector<Duration> gaps;
    for (int k = 0; k < 5; ++k) {
        Instant before = t;
        t = frame(p, t, 1ms, 60);
        gaps.push_back(t - before);
    }
    // The grid starts again from the long frame's end: every later frame takes a whole period.
    for (Duration g : gaps) EXPECT_EQ(g, period);
}

TEST(Pace, AFrameLateByLessThanAPeriodKeepsTheGrid) {
    Work p;
    const Duration period = *period_of(60);
    const Instant start = frame(p, Instant{}, 1ms, 60);
    Instant t = frame(p, start, 20ms, 60);  // past its deadline, within the next period
    EXPECT_EQ(t, start + 20ms);             // no sleep
    t = frame(p, t, 1ms, 60);
    EXPECT_EQ(t, start + 2 * period);
}

TEST(Pace, NoCapNeverSleepsAndForgetsTheDeadline) {
    Work p;
    Instant t = frame(p, Instant{}, 1ms, 60);
    EXPECT_TRUE(p.deadline);
    for (int k = 0; k < 3; ++k) {
        const Instant before = t;
        t = frame(p, t, 2ms, 0);
        EXPECT_EQ(t - before, 2ms);
    }
    EXPECT_FALSE(p.deadline);
}

TEST(Pace, ReportsTheWorkOfATenSecondWindowOnce) {
    Work p;
    Instant t{};
    std::vector<Report> reports;
    for (int k = 0; k < 700; ++k) {
        Instant now = t + 4ms;
        if (auto r = p.measure(now)) reports.push_back(*r);
        Instant end = now;
        if (auto wake = p.plan(now, 60)) end = *wake;
        p.end = end;
        t = end;
    }
    // 700 frames at 15.667 ms are about 11 s: one window closed, after its tenth second.
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_FLOAT_EQ(reports[0].average_ms, 4.0f);
    EXPECT_FLOAT_EQ(reports[0].longest_ms, 4.0f);
    EXPECT_NEAR(reports[0].fps, 1000.0 / 15.6667, 0.1);
}

TEST(Sleep, NeverWakesBeforeTheDeadline) {
    Sleeper s;
    for (int k = 0; k < 5; ++k) {
        const Instant deadline = Clock::now() + 2ms;
        s.sleep_until(deadline);
        EXPECT_GE(Clock::now(), deadline);
    }
    EXPECT_GE(s.margin(), 50us);
    EXPECT_LE(s.margin(), 1ms);
}

TEST(Scale, SmallImageSizeTruncatesAndNeverVanishes) {
    struct Row {
        std::uint32_t w, h;
        std::uint8_t percent;
        std::uint32_t sw, sh;
    };
    const Row rows[] = {
        {800, 600, 50, 400, 300},
        {1024, 768, 75, 768, 576},
        {1023, 767, 50, 511, 383},
        {800, 600, 0, 1, 1},
        {4000000000u, 3, 99, 3960000000u, 2},
    };
    for (const Row& r : rows) {
        auto [sw, sh] = small_size(r.w, r.h, r.percent);
        EXPECT_EQ(sw, r.sw) << r.w << "x" << r.h << " at " << int(r.percent);
        EXPECT_EQ(sh, r.sh) << r.w << "x" << r.h << " at " << int(r.percent);
    }
}

}  // namespace
}  // namespace quality
