// One frame of the clocks: the real clock from the steady clock or the manual strategy, the
// virtual one capped and scaled from it.
#include "engine/time/time.hpp"

#include "engine/base/num.hpp"

#include <algorithm>

namespace engine::time {

void advance(Time<Real>& real, Time<Virtual>& virt, Time<>& generic, const TimeUpdateStrategy& strategy) {
    auto& r = real.context();
    Instant last = r.last_update.value_or(r.startup);
    Instant now;
    if (auto* m = std::get_if<TimeUpdateStrategy::ManualDuration>(&strategy.mode)) now = last + m->d;
    else if (auto* i = std::get_if<TimeUpdateStrategy::ManualInstant>(&strategy.mode)) now = std::max(i->at, last);
    else now = std::max(std::chrono::steady_clock::now(), last);
    // The first frame only starts the clock: its delta is zero, also when driven by hand.
    Duration d = r.first_update ? Duration(now - last) : Duration(0);
    if (!r.first_update) r.first_update = now;
    r.last_update = now;
    real.advance_by(d);

    auto& v = virt.context();
    Duration vd{0};
    if (!v.paused) {
        Duration capped = std::min(d, v.max_delta);
        // Saturating: a NaN or huge speed must not turn into an out-of-range integer cast.
        vd = Duration(num::saturate<Duration::rep>(static_cast<double>(capped.count()) * v.relative_speed));
    }
    virt.advance_by(vd);
    generic.copy_from(virt);
}

}  // namespace engine::time
