// Asking again whether a newer version is out after the check at start: update::recheck from
// the login screen (the update job again, or under the developer watch the web front's version
// text), and the developer version watch during play (update::watch, only under VORN_WATCH).
#pragma once

#include "engine/ecs/fwd.hpp"
#include "engine/sync/channel.hpp"
#include "engine/time/time.hpp"
#include "update/updater.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace engine::window {
enum class AppLifecycle : std::uint8_t;
}
namespace chat {
struct ChatLog;
}

namespace update {

// [SECTION] Re-check

// Asks again unless an ask runs, the update is installed, nothing may ask, or the last ask is
// less than `gap` seconds old; true when the login should wait for the answer (`waits`: it
// will). Called each frame of the login screen and by the login's retry.
bool recheck(Updater& u, bool waits, float gap, Clock::time_point now);

// What the re-check thread makes of the web front's version text for `platform` counted as
// `build`: the offer to send, if any.
std::optional<Msg::Newer> told_newer(std::string_view text, std::string_view platform, std::optional<std::uint64_t> build);

// The size of the download the version text names for `platform` (Windows, Android), 0 else.
std::uint64_t download_size(std::string_view text, std::string_view platform);

// Bytes to megabytes, rounded up.
std::uint64_t megabytes_up(std::uint64_t bytes);

// [SECTION] Developer version watch

// Resource, only under VORN_WATCH ("PLATFORM[,BUILD[,NEWEST]]").
struct Watch {
    std::optional<std::uint64_t> build;   // the build this copy counts as
    std::optional<std::uint64_t> newest;  // a newest build used instead of asking the front
    std::optional<double> asked;          // real seconds of the last ask
    std::optional<double> told;           // real seconds of the last chat notice
    engine::sync::Sender<std::pair<std::uint64_t, std::uint64_t>> tx;  // (build, size) answers
    engine::sync::Receiver<std::pair<std::uint64_t, std::uint64_t>> rx;
    std::string platform;                 // as typed

    // The watch of a VORN_WATCH value.
    static Watch of(std::string_view value);

private:
    Watch(std::pair<decltype(tx), decltype(rx)> channel);
};

// The chat notice's key for a newer build under the watch.
std::string_view notice_key(std::string_view platform, bool put_off, bool self_updates);

// Update, while playing: asks every 600 s and when the app comes back, offers what is newer,
// and says so in the chat at most every 1800 s.
void watch(engine::ecs::ResMut<Watch> w, engine::ecs::ResMut<Updater> updater,
           engine::ecs::Res<engine::time::Time<engine::time::Real>> real,
           engine::ecs::MessageReader<engine::window::AppLifecycle> life,
           std::optional<engine::ecs::ResMut<chat::ChatLog>> chat);

}  // namespace update
