// update::recheck with its thread over the web front's version text, and the developer
// version watch update::watch with its own thread and channel.
#include "update/recheck.hpp"

#include "engine/base/text.hpp"
#include "engine/ecs/system.hpp"
#include "engine/log/log.hpp"
#include "engine/window/lifecycle.hpp"
#include "i18n/i18n.hpp"
#include "update/job.hpp"
#include "update/release.hpp"
#include "vocab/chat/log.hpp"
#include "web/web.hpp"

#include <fmt/format.h>

namespace update {

namespace {

// The version text is a few short lines: anything longer is no version text.
constexpr std::size_t MAX_VERSION_TEXT = 64 * 1024;
// Real seconds since the start, like the clock `watch` compares them with. Asking runs three times
// as often as telling, so a newer build refreshes the offer on each answer while the chat stays
// quiet in between.
constexpr double WATCH_EVERY = 600.0;
constexpr double TELL_EVERY = 1800.0;

// Waits for the answer, so it is called from background threads only. A failed request gives an
// empty text, in which `newest` finds no line: failure and "nothing newer" end alike, without an
// offer.
std::string version_text() {
    auto r = web::http("GET", "/version", "", MAX_VERSION_TEXT);
    return r ? std::move(r->body) : std::string{};
}

}  // namespace

// [SECTION] Re-check

std::uint64_t megabytes_up(std::uint64_t bytes) { return bytes / 1'000'000 + (bytes % 1'000'000 != 0); }

// Bytes, from the text's own "-size" lines. A missing or unreadable size becomes 0 and does not
// stop the offer.
std::uint64_t download_size(std::string_view text, std::string_view platform) {
    if (platform == "windows") return newest("windows-size", text).value_or(0);
    if (platform == "android") return newest("android-size", text).value_or(0);
    return 0;
}

// No offer when either build is unknown or both are equal. For "android", build 1897 and a text
// with android 1900 and android-size 42500001, the offer is build 1900 at 43 MB.
std::optional<Msg::Newer> told_newer(std::string_view text, std::string_view platform, std::optional<std::uint64_t> build) {
    const auto found = newest(platform, text);
    engine::log::info("update: this build {}, the download's {}", text::debug(build), text::debug(found));
    if (!build || !found || *build >= *found) return std::nullopt;
    return Msg::Newer{megabytes_up(download_size(text, platform)), *found};
}

bool recheck(Updater& u, bool waits, float gap, Clock::time_point now) {
    // A login already held keeps its running ask; neither the gap nor `waits` is looked at again.
    if (holding(u, now)) return true;
    // There are two ways to ask: `idle` lets the real update job run, while `record` below only
    // compares version texts for a pretended platform. With neither, nothing is asked.
    const bool idle = u.self_update && !u.fake && !u.refused && u.phase.idle() &&
                      !u.jobs->updating.load(std::memory_order_acquire);
    std::optional<Pretend> record;
    if ((!u.self_update || u.fake) && u.pretend && !u.jobs->telling.load(std::memory_order_acquire)) record = u.pretend;
    if (u.installed) return false;
    if (!record && !idle) return false;
    // With no earlier ask there is no gap to keep, so the first one goes out at once.
    if (u.asked && std::chrono::duration<float>(now - *u.asked).count() < gap) return false;
    engine::log::info("update: asking the update server again{}", waits ? ", the login waits" : "");
    // Stamped before the work starts, since this runs each frame and the gap is measured from
    // here. `back_at_login` also compares `asked` and `waits` to see whether the record changed.
    u.asked = now;
    u.waits = waits;
    if (!record) {
        own(u.tx, u.jobs, true);
        return holding(u, now);
    }
    u.jobs->set_asked_at(now);
    // Raised before the thread starts, so the next frame cannot start a second one.
    u.jobs->telling.store(true, std::memory_order_release);
    // The thread gets copies and a sender, never the record itself, which belongs to the frame
    // systems.
    web::background("update-recheck", [tx = u.tx, platform = record->platform, build = record->build] {
        if (auto newer = told_newer(version_text(), platform, build)) tx.send(Msg{*newer});
        // Sent with or without an offer, or `telling` would stay up and block later asks. It
        // follows the offer because `receive` applies messages in order.
        tx.send(Msg{Msg::Clear{Flag::Telling}});
    });
    return holding(u, now);
}

// [SECTION] Developer version watch

Watch::Watch(std::pair<decltype(tx), decltype(rx)> channel) : tx(std::move(channel.first)), rx(std::move(channel.second)) {}

// "android,1897,1900" watches android as build 1897 and takes 1900 as the newest. Without a
// readable build nothing is offered; without a readable newest the web front is asked.
Watch Watch::of(std::string_view value) {
    Watch w{engine::sync::channel<std::pair<std::uint64_t, std::uint64_t>>()};
    const auto it = text::split(value, ',');
    w.platform = std::string{it[0]};
    if (it.size() > 1) w.build = text::parse_uint<std::uint64_t>(it[1]);
    if (it.size() > 2) w.newest = text::parse_uint<std::uint64_t>(it[2]);
    return w;
}

// The order decides: ios has its own text even when the offer was put off.
std::string_view notice_key(std::string_view platform, bool put_off, bool self_updates_) {
    if (platform == "ios") return "update.a_new_kessa_vevidaz_is";
    if (put_off || (platform == "windows" && self_updates_)) return "update.a_new_kessa_vevidaz_is_3";
    return "update.a_new_kessa_vevidaz_is_4";
}

void watch(engine::ecs::ResMut<Watch> w, engine::ecs::ResMut<Updater> updater,
           engine::ecs::Res<engine::time::Time<engine::time::Real>> real,
           engine::ecs::MessageReader<engine::window::AppLifecycle> life,
           std::optional<engine::ecs::ResMut<chat::ChatLog>> chat) {
    using engine::window::AppLifecycle;
    const double now = real->elapsed_secs_f64();
    bool back = false;
    for (AppLifecycle l : life.read()) back |= l == AppLifecycle::Running || l == AppLifecycle::WillResume;
    Watch& watch_ = w.bypass_change_detection();
    // The first run asks at once, as does a return of the app, whatever time has passed.
    if (back || !watch_.asked || now - *watch_.asked >= WATCH_EVERY) {
        watch_.asked = now;
        if (watch_.newest) {
            // Goes through the same channel as a real answer, so the code below handles both
            // alike.
            watch_.tx.send({*watch_.newest, 0});
        } else {
            web::background("update-watch", [tx = watch_.tx, platform = watch_.platform] {
                const std::string text = version_text();
                if (auto found = newest(platform, text)) tx.send({*found, download_size(text, platform)});
            });
        }
    }
    // Only the latest waiting answer counts; older ones are dropped.
    std::optional<std::pair<std::uint64_t, std::uint64_t>> last;
    for (auto got = watch_.rx.try_recv(); got; got = watch_.rx.try_recv()) last = *got;
    if (!last || !watch_.build || last->first <= *watch_.build) return;
    const auto [build, size] = *last;
    // Read before `offer` writes to the record, so the notice reflects what the player had put off
    // until now.
    const bool put_off = updater.read().later && build <= *updater.read().later;
    updater->offer(build, megabytes_up(size));
    // Only the notice is held back here; the offer above has already been made.
    if (watch_.told && now - *watch_.told < TELL_EVERY) return;
    watch_.told = now;
    const std::string_view text = i18n::tr(notice_key(watch_.platform, put_off, self_updates()));
    engine::log::info("update: {}", text);
    if (chat) (*chat)->add_to(chat::Kind::Gm, "", "", text);
}

}  // namespace update
