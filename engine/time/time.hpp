// Clocks: Time<Real> follows the wall clock, Time<Virtual> is real time capped per frame,
// scaled and pausable, and Time<> is the clock game systems read (a copy of the virtual one).
// Delta and elapsed come as 32- and 64-bit seconds. TimeUpdateStrategy lets tests drive the
// clock by hand. engine::app::TimePlugin (engine/app/time_plugin.hpp) updates all three in First; now_of reads a clock a
// system takes as optional.
#pragma once

#include "engine/ecs/fwd.hpp"

#include <chrono>
#include <optional>
#include <variant>

namespace engine::time {

using Duration = std::chrono::nanoseconds;
using Instant = std::chrono::steady_clock::time_point;

struct Real {
    Instant startup = std::chrono::steady_clock::now();
    std::optional<Instant> first_update;
    std::optional<Instant> last_update;
};

struct Virtual {
    Duration max_delta = std::chrono::milliseconds(250);  // longer frames count as this long
    bool paused = false;
    double relative_speed = 1.0;  // 1 = real speed
};

struct Generic {};

// Seconds of a duration as whole seconds plus the fraction, each converted on its own (the
// usual engine rounding for 32-bit clocks).
inline float secs_f32(Duration d) {
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
    auto nanos = (d - whole).count();
    return static_cast<float>(whole.count()) + static_cast<float>(nanos) / 1e9f;
}
inline double secs_f64(Duration d) {
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
    auto nanos = (d - whole).count();
    return static_cast<double>(whole.count()) + static_cast<double>(nanos) / 1e9;
}

// Common clock fields; Ctx holds the kind's own settings.
template <class Ctx = Generic>
class Time {
public:
    Duration delta() const { return delta_; }
    float delta_secs() const { return delta_secs_; }
    double delta_secs_f64() const { return delta_secs_f64_; }
    Duration elapsed() const { return elapsed_; }
    float elapsed_secs() const { return elapsed_secs_; }
    double elapsed_secs_f64() const { return elapsed_secs_f64_; }
    // Elapsed time modulo wrap_period (one hour): keeps 32-bit seconds precise in long runs.
    float elapsed_secs_wrapped() const { return elapsed_secs_wrapped_; }
    Duration wrap_period() const { return wrap_period_; }

    Ctx& context() { return ctx_; }
    const Ctx& context() const { return ctx_; }

    // Moves the clock on by `d`.
    void advance_by(Duration d) {
        delta_ = d;
        delta_secs_f64_ = secs_f64(d);
        delta_secs_ = secs_f32(d);
        elapsed_ += d;
        elapsed_secs_f64_ = secs_f64(elapsed_);
        elapsed_secs_ = secs_f32(elapsed_);
        elapsed_secs_wrapped_ = secs_f32(elapsed_ % wrap_period_);
    }
    // Copies the clock fields (not the context) of another kind of clock.
    template <class O>
    void copy_from(const Time<O>& o) {
        delta_ = o.delta();
        delta_secs_ = o.delta_secs();
        delta_secs_f64_ = o.delta_secs_f64();
        elapsed_ = o.elapsed();
        elapsed_secs_ = o.elapsed_secs();
        elapsed_secs_f64_ = o.elapsed_secs_f64();
        elapsed_secs_wrapped_ = o.elapsed_secs_wrapped();
    }

private:
    Duration delta_{0};
    float delta_secs_ = 0;
    double delta_secs_f64_ = 0;
    Duration elapsed_{0};
    float elapsed_secs_ = 0;
    double elapsed_secs_f64_ = 0;
    float elapsed_secs_wrapped_ = 0;
    Duration wrap_period_ = std::chrono::hours(1);
    Ctx ctx_{};
};

// Seconds since start on `time`, or 0 while the clock is missing (systems take the clock as
// optional, or look it up in the world, so that apps without the time plug-in, as in many
// tests, still run them).
template <class Ctx>
float now_of(const Time<Ctx>* time) {
    return time ? time->elapsed_secs() : 0.0f;
}
template <class Ctx>
float now_of(const std::optional<ecs::Res<Time<Ctx>>>& time) {
    return time ? (*time)->elapsed_secs() : 0.0f;
}

// How the real clock moves each frame. The first frame always has a zero delta.
struct TimeUpdateStrategy {
    struct Automatic {};                  // from the steady clock
    struct ManualInstant { Instant at; }; // to this instant (tests)
    struct ManualDuration { Duration d; };// by this much per frame (tests)
    std::variant<Automatic, ManualInstant, ManualDuration> mode = Automatic{};

    static TimeUpdateStrategy manual(Duration d) { return {ManualDuration{d}}; }
};

// Moves Real, Virtual and Time<> on by one frame (called by the time system; public for tests).
void advance(Time<Real>& real, Time<Virtual>& virt, Time<>& generic, const TimeUpdateStrategy& strategy);

}  // namespace engine::time
