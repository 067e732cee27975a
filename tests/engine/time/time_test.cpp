// Clocks: manual stepping, the virtual clock's cap, pause and speed, 32- and 64-bit seconds.
#include "engine/time/time.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace engine::time;
using namespace std::chrono_literals;

// Advances a real, a virtual and a generic clock together, one step per frame, with the frame
// length set by a strategy instead of the machine's clock. Real time moves first in meaning: the
// virtual clock takes its delta, capped, paused or scaled, and the generic clock shows the virtual
// one. State carries over between steps, so the tests start from fresh clocks.
struct Clocks {
    Time<Real> real;
    Time<Virtual> virt;
    Time<> generic;
    TimeUpdateStrategy strategy;
    void step() { advance(real, virt, generic, strategy); }
};

TEST(Time, FirstFrameHasNoDelta) {
    // The first step has no earlier frame to measure from, so even a manual 40 ms gives a delta of
    // zero.
    for (bool manual : {false, true}) {
        Clocks c;
        if (manual) c.strategy = TimeUpdateStrategy::manual(40ms);
        c.step();
        EXPECT_EQ(c.real.delta(), Duration(0));
        EXPECT_EQ(c.generic.elapsed(), Duration(0));
    }
}

TEST(Time, VirtualClockCapsPausesAndScales) {
    struct Case {
        const char* what;
        Duration step;
        bool paused;
        double speed;
        // Seconds after one full step: 2 s stays 2.0 on the real clock and becomes 0.25 on the
        // virtual one.
        double want_real, want_virtual;
    };
    const Case cases[] = {
        {"plain", 40ms, false, 1.0, 0.04, 0.04},
        {"long frame capped at 250 ms", 2s, false, 1.0, 2.0, 0.25},
        {"paused", 40ms, true, 1.0, 0.04, 0.0},
        {"half speed", 40ms, false, 0.5, 0.04, 0.02},
        {"a NaN speed stops the virtual clock", 40ms, false, std::nan(""), 0.04, 0.0},
    };
    for (const auto& k : cases) {
        Clocks c;
        c.strategy = TimeUpdateStrategy::manual(k.step);
        c.virt.context().paused = k.paused;
        c.virt.context().relative_speed = k.speed;
        c.step();
        // The first step has a zero delta; this second one is measured.
        c.step();
        EXPECT_DOUBLE_EQ(c.real.delta_secs_f64(), k.want_real) << k.what;
        EXPECT_DOUBLE_EQ(c.virt.delta_secs_f64(), k.want_virtual) << k.what;
        EXPECT_DOUBLE_EQ(c.generic.delta_secs_f64(), k.want_virtual) << k.what << ": Time<> follows virtual";
    }
}

TEST(Time, ElapsedKeepsBothPrecisions) {
    Clocks c;
    c.strategy = TimeUpdateStrategy::manual(100ms);
    // The first step adds nothing, so 36,001 steps of 0.1 s make 3600.1 s.
    for (int i = 0; i < 36'002; ++i) c.step();  // a little over an hour of frames
    EXPECT_DOUBLE_EQ(c.real.elapsed_secs_f64(), 3600.1);
    EXPECT_EQ(c.real.elapsed_secs(), 3600.0f + 0.1f);
    // The wrapped value has dropped the full hour, which leaves a small number that a float holds
    // more finely.
    EXPECT_NEAR(c.real.elapsed_secs_wrapped(), 0.1f, 1e-5f);
    EXPECT_EQ(c.real.delta_secs(), 0.1f);
}

TEST(Time, ManualInstantNeverRunsBackwards) {
    Clocks c;
    Instant start = c.real.context().startup;
    c.strategy.mode = TimeUpdateStrategy::ManualInstant{start};
    c.step();
    c.strategy.mode = TimeUpdateStrategy::ManualInstant{start + 1s};
    c.step();
    // Half a second before the previous instant: the delta becomes zero and the elapsed time stays
    // at 1 s.
    c.strategy.mode = TimeUpdateStrategy::ManualInstant{start + 500ms};
    c.step();
    EXPECT_EQ(c.real.delta(), Duration(0));
    EXPECT_DOUBLE_EQ(c.real.elapsed_secs_f64(), 1.0);
}

}  // namespace
