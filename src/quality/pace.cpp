// Frame pacing: the cap's arithmetic and the work measurement (Work), the sleep that does not
// wake late (Sleeper), and the systems that count frames per second and end every frame with
// the cap's sleep.
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "quality/quality.hpp"
#include "quality/systems.hpp"

#include <algorithm>
#include <thread>

namespace quality {

using namespace std::chrono_literals;
using engine::ecs::Local;
using engine::ecs::Res;
using engine::ecs::ResMut;

namespace {
constexpr Duration VSYNC_ROOM = 1ms;  // taken off each period, so a display's vsync paces, not the sleep
constexpr auto MEASURE_SECS = 9;         // a window closes once its whole seconds pass this

float ms(Duration d) { return std::chrono::duration<float, std::milli>(d).count(); }
}  // namespace

// [SECTION] Pacing arithmetic

std::optional<Duration> period_of(std::uint8_t cap) {
    if (cap == 0) return std::nullopt;
    Duration whole = std::chrono::duration_cast<Duration>(std::chrono::duration<double>(1.0 / cap));
    return std::max(whole - VSYNC_ROOM, Duration{0});
}

std::optional<Report> Work::measure(Instant now) {
    if (end) {
        Duration work = now - *end;
        sum += work;
        longest = std::max(longest, work);
        ++frames;
    }
    if (!window) window = now;
    Duration open = now - *window;
    if (frames == 0 || std::chrono::duration_cast<std::chrono::seconds>(open).count() <= MEASURE_SECS) return std::nullopt;
    Report r;
    r.fps = float(double(frames) / std::chrono::duration<double>(open).count());
    r.average_ms = ms(sum) / float(frames);
    r.longest_ms = ms(longest);
    sum = Duration{0};
    longest = Duration{0};
    frames = 0;
    end.reset();
    window = now;
    return r;
}

std::optional<Instant> Work::plan(Instant now, std::uint8_t cap) {
    std::optional<Duration> period = period_of(cap);
    if (!period) {
        deadline.reset();
        return std::nullopt;
    }
    if (!deadline) {
        deadline = now + *period;
        return std::nullopt;
    }
    std::optional<Instant> wake;
    if (now < *deadline) wake = *deadline;
    deadline = now < *deadline + *period ? *deadline + *period : now + *period;
    return wake;
}

// [SECTION] Sleeping

void Sleeper::sleep_until(Instant deadline) {
    Instant now = Clock::now();
    if (deadline - now > margin_) {
        Instant wake = deadline - margin_;
        std::this_thread::sleep_until(wake);
        // A running average of how late the system wakes, outliers (the thread was put aside
        // for a while) cut at 1 ms so one of them does not make every later frame spin long.
        double late = std::chrono::duration<double, std::micro>(Clock::now() - wake).count();
        late_us_ += (std::clamp(late, 0.0, 1000.0) - late_us_) / 16.0;
        margin_ = std::chrono::duration_cast<Duration>(
            std::chrono::duration<double, std::micro>(std::clamp(late_us_ * 2.0 + 30.0, 50.0, 1000.0)));
    }
    while (Clock::now() < deadline) {
    }
}

// [SECTION] Systems

void count(Res<engine::time::Time<engine::time::Real>> real, ResMut<Fps> fps, Local<Counter> c) {
    c->secs += real->delta_secs();
    ++c->frames;
    if (c->secs >= 1.0f) {
        fps->value = float(c->frames) / c->secs;
        *c = Counter{};
    }
}

void pace(Res<menu::Menu> options, ResMut<WorkMs> work_ms, Local<Work> work, Local<Sleeper> sleeper) {
    const std::uint8_t cap = options->fps;
    Instant now = Clock::now();
    if (auto r = work->measure(now)) {
        work_ms->value = r->average_ms;
        std::string capped = cap == 0 ? std::string("uncapped") : "capped at " + std::to_string(cap);
        engine::log::info("quality: {:.1f} fps {}, 3D {}%, a frame's work {:.1f} ms on average, {:.1f} at most", r->fps,
                          capped, options->scale, r->average_ms, r->longest_ms);
    }
    if (auto wake = work->plan(now, cap)) sleeper->sleep_until(*wake);
    work->end = Clock::now();
}

}  // namespace quality
