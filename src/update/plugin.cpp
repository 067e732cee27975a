// update::UpdatePlugin: the updater's record built and the first update check started as the
// app is built; update::receive folds the jobs' messages into the record once per frame,
// update::back_at_login asks again at the login, update::restart starts an installed update.
// Index:
//   [SECTION] Plug-in
//   [SECTION] Receiving
//   [SECTION] Asking again at the login
//   [SECTION] Restart
#include "update/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "engine/window/lifecycle.hpp"
#include "i18n/i18n.hpp"
#include "update/fake.hpp"
#include "update/job.hpp"
#include "update/receive.hpp"
#include "update/recheck.hpp"
#include "update/release.hpp"
#include "update/updater.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/online/online.hpp"

#include <fmt/format.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

extern char** environ;

#ifndef VORN_COMMIT
#define VORN_COMMIT "unknown"
#endif

namespace update {

using namespace engine::ecs;

namespace {

// This desktop client stands where the fakes' "macos" stands: the platform that updates itself.
bool own_platform(std::string_view platform) { return platform == PLATFORM || platform == "macos"; }

// Steps 4 and 5 of the build: the developer overrides. Whether a fake newer build replaces
// the first check.
bool developer_overrides(Updater& u) {
    if (auto value = env::text("VORN_FAKE_NEWER")) {
        if (auto answer = fake_newer(*value)) {
            u.platform = answer->first;
            u.self_update = own_platform(u.platform);
            u.fake = true;
            u.refused = answer->second;
            engine::log::info("update: playing the {} build with a newer one out (VORN_FAKE_NEWER){}", u.platform,
                              u.refused ? ", refused by the server" : "");
            const bool sized = u.platform != "ios" && u.platform != "web";
            u.tx.send(Msg{Msg::Newer{sized ? 42u : 0u, 2}});
            return true;
        }
        engine::log::warn("update: VORN_FAKE_NEWER={}: not ios, android, windows, mac or web", text::debug(*value));
    }
    if (auto value = env::text("VORN_WATCH")) {
        const auto it = text::split(*value, ',');
        if (auto answer = fake_newer(it[0])) {
            std::optional<std::uint64_t> build;
            if (it.size() > 1) build = text::parse_uint<std::uint64_t>(text::trim(it[1]));
            u.pretend = Pretend{answer->first, build};
            u.platform = answer->first;
            u.fake = true;
            u.asked = Clock::now();
        }
    }
    return false;
}

}  // namespace

// [SECTION] Plug-in

void UpdatePlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    engine::log::info("update: this is {}, commit {}", fmt::format("build {} ({})", BUILD, VERSION), VORN_COMMIT);
    Updater updater{std::string{PLATFORM}, self_updates()};
    if (updater.self_update) updater.asked = Clock::now();
    // The login waits for the first check (at most 15 s, update::holding): whatever would send
    // a login, a typed one or the developer's auto-login, finds the hold already in place.
    updater.waits = true;
    if (!developer_overrides(updater)) {
        if (auto spec = env::text("VORN_FAKE_UPDATE")) fake(*spec, updater.tx, updater.jobs);
        else own(updater.tx, updater.jobs, false);
    }
    app.insert_resource(std::move(updater));
    app.add_message<online::NetEvent>().add_message<engine::window::AppLifecycle>().add_message<AppExit>();
    app.configure_sets(Update, set(SCREEN).after(receive).before(restart));
    app.add_systems(Update, chain(back_at_login, receive));
    app.add_systems(Update, systems(restart));
    if (auto value = env::text("VORN_WATCH")) {
        app.insert_resource(Watch::of(*value));
        app.add_systems(Update, systems(watch).after(receive).run_if(in_state(login::Screen::Playing)));
    }
}

// [SECTION] Receiving

bool too_old(std::string_view refusal) { return refusal.find("older than the server") != std::string_view::npos; }

void receive(ResMut<Updater> updater, Res<engine::time::Time<engine::time::Real>> real, MessageReader<online::NetEvent> events) {
    Updater& u = updater.bypass_change_detection();
    std::vector<Msg> got;
    for (auto m = u.rx.try_recv(); m; m = u.rx.try_recv()) got.push_back(std::move(*m));
    const double now = real->elapsed_secs_f64();
    bool changed = false;
    for (Msg& m : got) changed |= apply(u, std::move(m), now);
    const bool checking = u.jobs->updating.load(std::memory_order_acquire) && u.phase.idle();
    if (checking != u.checking) {
        u.checking = checking;
        changed = true;
    }
    for (const online::NetEvent& e : events.read()) {
        const auto* refused = std::get_if<net::Event::Refused>(&e.event);
        if (!refused || !too_old(refused->text) || u.refused) continue;
        engine::log::info("update: the server refuses this version, the login waits for the new one");
        u.refused = true;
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
                // A cancelled download may still report what it did before it saw the cancel.
                if (u.jobs->cancelled.load(std::memory_order_acquire)) return false;
                if (!std::holds_alternative<Phase::Downloading>(u.phase.value)) {
                    engine::log::info("update: holding the login for the download ({} MB)", megabytes_up(v.total));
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
                engine::log::info("update: failed, the login waits for Retry or Play anyway");
                u.phase.value = Phase::Failed{std::move(v.text)};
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

// [SECTION] Asking again at the login

void back_at_login(ResMut<Updater> updater, Res<engine::app::State<login::Screen>> screen, Local<bool> away) {
    if (screen->current != login::Screen::Login) {
        *away = true;
        return;
    }
    // recheck writes the record only when it asks: the screen stays still otherwise.
    Updater& u = updater.bypass_change_detection();
    const auto asked = u.asked;
    const bool waits = u.waits;
    recheck(u, *away, *away ? 15.0f : 180.0f, Clock::now());
    if (u.asked != asked || u.waits != waits) updater.set_changed();
    *away = false;
}

// [SECTION] Restart

std::filesystem::path restart_program() {
    const auto installed = origin();
    return (installed ? *installed : copy_dir()) / PROGRAM;
}

std::vector<std::string> own_args() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all{std::istreambuf_iterator<char>(in), {}};
    std::vector<std::string> args;
    std::size_t at = all.find('\0');  // past the program's name
    while (at != std::string::npos && at + 1 <= all.size()) {
        const std::size_t next = all.find('\0', at + 1);
        if (next == std::string::npos) break;
        args.emplace_back(all.substr(at + 1, next - at - 1));
        at = next;
    }
    return args;
}

std::expected<void, std::string> start(const std::filesystem::path& program, const std::vector<std::string>& args) {
    std::string name = program.string();
    std::vector<std::string> owned = args;
    std::vector<char*> argv{name.data()};
    for (std::string& a : owned) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // An argument vector, never a shell; the streams and environment are this process's own.
    const int rc = ::posix_spawn(&pid, name.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) return std::unexpected(std::string{std::strerror(rc)});
    // glibc reports a program that cannot be run as an exit status 127 of the child.
    int status = 0;
    if (::waitpid(pid, &status, WNOHANG) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return std::unexpected(std::string{"the new copy could not be run"});
    return {};
}

void restart(ResMut<Updater> updater, Res<engine::app::State<login::Screen>> screen, MessageWriter<engine::app::AppExit> exit,
             Local<bool> done) {
    if (!updater.read().installed || screen->current != login::Screen::Login || *done) return;
    *done = true;
    if (auto started = start(restart_program(), own_args())) {
        engine::log::info("update: restarting into the new version");
        exit.write(engine::app::AppExit{0});
        return;
    } else {
        engine::log::warn("update: couldn't restart ({}); the new version starts next time", started.error());
    }
    updater->restart_failed = true;
    updater->note = i18n::tr("update.the_new_version_starts_next_time");
}

}  // namespace update
