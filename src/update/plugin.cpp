// update::UpdatePlugin: the updater's record, the first update job started as the app is built,
// and update::receive, which folds the jobs' messages into the record once per frame.
#include "update/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "update/job.hpp"
#include "update/receive.hpp"
#include "update/release.hpp"
#include "update/updater.hpp"

namespace update {

using namespace engine::ecs;

// [SECTION] Plug-in

void UpdatePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    engine::log::info("update: this is build {} ({})", BUILD, VERSION);
    Updater updater{std::string{PLATFORM}, self_updates()};
    if (updater.self_update) updater.asked = Clock::now();
    own(updater.tx, updater.jobs, false);
    app.insert_resource(std::move(updater));
    app.add_systems(Update, receive);
}

// [SECTION] Systems

void receive(ResMut<Updater> updater, Res<engine::time::Time<engine::time::Real>> real) {
    std::vector<Msg> got;
    for (auto m = updater.bypass_change_detection().rx.try_recv(); m; m = updater.bypass_change_detection().rx.try_recv())
        got.push_back(std::move(*m));
    const double now = real->elapsed_secs_f64();
    bool changed = false;
    Updater& u = updater.bypass_change_detection();
    for (Msg& m : got) changed |= apply(u, std::move(m), now);
    const bool checking = u.jobs->updating.load(std::memory_order_acquire) && u.phase.idle();
    if (checking != u.checking) {
        u.checking = checking;
        changed = true;
    }
    if (changed) updater.set_changed();
}

bool apply(Updater& u, Msg m, double now) {
    return std::visit(
        [&]<class T>(T& v) {
            if constexpr (std::is_same_v<T, Msg::Installed>) {
                u.installed = true;
                engine::log::info("update: the new version is in place");
            } else if constexpr (std::is_same_v<T, Msg::Progress>) {
                if (!std::holds_alternative<Phase::Downloading>(u.phase.value)) {
                    engine::log::info("update: holding the login for the download ({} MB)", (v.total + 999'999) / 1'000'000);
                    u.speed = 0.0;
                    u.sampled_at = now;
                    u.sampled = v.done;
                } else if (now - u.sampled_at >= 0.5) {
                    const double rate = static_cast<double>(v.done > u.sampled ? v.done - u.sampled : 0) / (now - u.sampled_at);
                    u.speed = u.speed == 0.0 ? rate : u.speed * 0.7 + rate * 0.3;
                    u.sampled_at = now;
                    u.sampled = v.done;
                }
                u.phase.value = v;
            } else if constexpr (std::is_same_v<T, Msg::Failed>) {
                u.phase.value = Phase::Failed{std::move(v.text)};
                // The Retry and Play anyway buttons are not built yet: the login is let go at
                // once instead of waiting for a press that cannot come.
                u.anyway = true;
            } else if constexpr (std::is_same_v<T, Msg::Newer>) {
                u.offer(v.build, v.mb);
            } else if constexpr (std::is_same_v<T, Msg::NoSelf>) {
                u.self_update = false;
            } else if constexpr (std::is_same_v<T, Msg::FakeDone>) {
                engine::log::info("update: the fake update is done, the login is free");
                u.phase.value = Phase::Idle{};
            } else if constexpr (std::is_same_v<T, Msg::Fetching>) {
                engine::log::info("update: downloading build {} (this is build {})", v.build, BUILD);
                u.fetching = v.build;
            } else if constexpr (std::is_same_v<T, Msg::Clear>) {
                (v.flag == Flag::Updating ? u.jobs->updating : u.jobs->telling).store(false, std::memory_order_release);
                return false;
            }
            return true;
        },
        m.value);
}

}  // namespace update
