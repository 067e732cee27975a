// The updater's record: the offer rule, the button labels and the tests that hold the login.
#include "update/updater.hpp"

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"

#include <fmt/format.h>

namespace update {

// [SECTION] Shared job flags

void Jobs::started(Clock::time_point now) {
    std::lock_guard g(lock_);
    if (!check_from_) check_from_ = now;
    asked_at_ = now;
}

std::optional<Clock::time_point> Jobs::check_from() const {
    std::lock_guard g(lock_);
    return check_from_;
}

std::optional<Clock::time_point> Jobs::asked_at() const {
    std::lock_guard g(lock_);
    return asked_at_;
}

void Jobs::set_asked_at(Clock::time_point now) {
    std::lock_guard g(lock_);
    asked_at_ = now;
}

// [SECTION] Buttons

std::string_view label(Btn btn) { return i18n::tr(BUTTONS[static_cast<std::size_t>(btn)].key); }
std::string_view name(Btn btn) { return BUTTONS[static_cast<std::size_t>(btn)].name; }

std::optional<Btn> offer_button(std::string_view platform, bool self_update) {
    if (platform == "android") return Btn::Download;
    if (platform == "windows") return self_update ? Btn::Update : Btn::Download;
    if (platform == "ios") return Btn::TestFlight;
    if (platform == "web") return Btn::Reload;
    if (self_update) return Btn::Update;
    return std::nullopt;
}

// [SECTION] Record

Updater::Updater(std::string platform_, bool self_update_)
    : Updater(engine::sync::channel<Msg>(), std::move(platform_), self_update_) {}

Updater::Updater(std::pair<Sender, Receiver> channel, std::string platform_, bool self_update_)
    : tx(std::move(channel.first)), platform(std::move(platform_)), rx(std::move(channel.second)), self_update(self_update_) {}

void Updater::offer(std::uint64_t build, std::uint64_t mb) {
    if (later && *later >= build) return;
    if (installed) return;
    if (std::holds_alternative<Phase::Downloading>(phase.value) || std::holds_alternative<Phase::Failed>(phase.value)) return;
    if (const auto* o = std::get_if<Phase::Offer>(&phase.value); o && o->build >= build) return;
    phase.value = Phase::Offer{mb, build};
    const auto btn = offer_button(platform, self_update);
    engine::log::info("update: {} is out (build {}{}), offered at the login: {}{}",
                      platform == "android" ? "a newer APK" : "a newer build", build,
                      mb != 0 ? fmt::format(", {} MB", mb) : std::string{}, btn ? label(*btn) : "no button",
                      refused ? " (no Later: the server refuses this version)" : " or Later");
}

// [SECTION] The login hold

bool holding(const Updater& u, Clock::time_point now) {
    const bool asking = (u.jobs->updating.load(std::memory_order_acquire) && u.phase.idle()) ||
                        u.jobs->telling.load(std::memory_order_acquire);
    if (!asking) return false;
    const auto at = u.jobs->asked_at();
    if (!at) return false;
    const auto seconds = static_cast<float>(std::chrono::duration<double>(now - *at).count());
    return seconds < 15.0f;
}

namespace {

// Steps 2 and 3 of the hold: none when the phase lets the wait decide.
std::optional<bool> decided(const Updater& u) {
    if (u.refused) return true;
    // An installed update holds the login for its restart; one that could not start the new
    // copy lets the player play on with this one, whatever its download's last progress says.
    if (u.installed) return !u.restart_failed;
    if (std::holds_alternative<Phase::Downloading>(u.phase.value)) return true;
    if (std::holds_alternative<Phase::Failed>(u.phase.value) && !u.anyway) return true;
    if (const auto* o = std::get_if<Phase::Offer>(&u.phase.value); o && !(u.later && *u.later >= o->build)) return true;
    return std::nullopt;
}

}  // namespace

bool held(const Updater& u) { return decided(u).value_or(false); }

bool blocking(const Updater* u, login::Screen screen, Clock::time_point now) {
    if (!u || screen != login::Screen::Login) return false;
    if (auto d = decided(*u)) return *d;
    return u->waits && holding(*u, now);
}

}  // namespace update
