// The updater's record that the screen, the buttons and the login read (update::Updater), the
// values its background jobs send over its one channel (update::Msg), the flags the jobs share
// with the frame thread (update::Jobs), the button values, the offer rule and the login hold.
// Jobs never touch the record: they only send messages and set their flags.
#pragma once

#include "engine/sync/channel.hpp"
#include "vocab/login/screen.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

namespace update {

using Clock = std::chrono::steady_clock;

// [SECTION] Shared job flags

// How long a request of the update job may take. One that moves fewer than `slow_bytes` a
// second for `slow_secs` ends, and none lasts past its whole limit: a release server that
// stalls or trickles cannot keep a job (and the login it holds) longer than a player would
// wait for a download at `floor_rate`.
struct Limits {
    long slow_bytes = 256;
    long slow_secs = 30;
    long small_secs = 60;                    // the manifest; its signature; all the parts' sizes together
    std::uint64_t floor_rate = 32u << 10;    // bytes a second: the slowest download a player waits for
    long part_least = 60;                    // no part's limit is shorter

    // The whole limit of a part download of `bytes`, both its tries in it: its time at the
    // floor rate, rounded up, and never under `part_least`.
    long part_limit(std::uint64_t bytes) const {
        const std::uint64_t rate = floor_rate ? floor_rate : 1;
        return std::max(part_least, static_cast<long>(std::min<std::uint64_t>(bytes / rate + (bytes % rate != 0), LONG_MAX)));
    }
};

// What the Part calls process-wide: one value per app, shared by the record and its jobs
// (no global state; the record holds it, every job a reference).
struct Jobs {
    std::atomic<bool> updating{false};  // an update job is under way; cleared by Msg::Clear
    std::atomic<bool> fetching{false};  // the job passed the up-to-date test; cleared as its thread ends
    std::atomic<bool> telling{false};   // a developer re-check asks the version text
    // The player let the download go (Play anyway): the job's transfers end at once and what
    // it still sends is dropped. Cleared when the next job starts.
    std::atomic<bool> cancelled{false};
    Limits limits{};                    // set before a job starts, read by it

    // When the first job of the run started (set once), and when the latest check started.
    void started(Clock::time_point now);
    std::optional<Clock::time_point> check_from() const;
    std::optional<Clock::time_point> asked_at() const;
    void set_asked_at(Clock::time_point now);

private:
    mutable std::mutex lock_;
    std::optional<Clock::time_point> check_from_;
    std::optional<Clock::time_point> asked_at_;
};

enum class Flag : std::uint8_t { Updating, Telling };

// [SECTION] Messages

struct Msg {
    struct Installed {};
    struct Progress {
        std::uint64_t done = 0, total = 0, step = 0, steps = 0;
        std::uint64_t left = 0;  // whole seconds the download may still take at most; 0: not known
        bool operator==(const Progress&) const = default;
    };
    struct Failed {
        std::string text;
    };
    struct Newer {
        std::uint64_t mb = 0;  // rounded up, 0 when not known
        std::uint64_t build = 0;
    };
    struct NoSelf {};
    struct FakeDone {};
    struct Fetching {
        std::uint64_t build = 0;
    };
    struct Clear {
        Flag flag = Flag::Updating;
    };
    std::variant<Installed, Progress, Failed, Newer, NoSelf, FakeDone, Fetching, Clear> value;
};

using Sender = engine::sync::Sender<Msg>;
using Receiver = engine::sync::Receiver<Msg>;

// [SECTION] Phase and record

struct Phase {
    struct Idle {};
    using Downloading = Msg::Progress;
    struct Failed {
        std::string text;
    };
    struct Offer {
        std::uint64_t mb = 0;  // 0 when not known
        std::uint64_t build = 0;
    };
    std::variant<Idle, Downloading, Failed, Offer> value;

    bool idle() const { return std::holds_alternative<Idle>(value); }
};

// A developer override of this copy's platform and build (VORN_WATCH).
struct Pretend {
    std::string platform;
    std::optional<std::uint64_t> build;
};

enum class Btn : std::uint8_t { Retry, Anyway, Download, TestFlight, Update, Reload, Later };

struct BtnRow {
    Btn btn;
    std::string_view key;    // translation key
    std::string_view label;  // the English label
    std::string_view name;   // its name in the log
};

// clang-format off
inline constexpr std::array<BtnRow, 7> BUTTONS = {{
    {Btn::Retry,      "update.retry",           "Retry",           "Retry"},
    {Btn::Anyway,     "update.play_anyway",     "Play anyway",     "Anyway"},
    {Btn::Download,   "update.download",        "Download",        "Download"},
    {Btn::TestFlight, "update.open_testflight", "Open TestFlight", "TestFlight"},
    {Btn::Update,     "update.update",          "Update",          "Update"},
    {Btn::Reload,     "update.reload",          "Reload",          "Reload"},
    {Btn::Later,      "update.later",           "Later",           "Later"},
}};
// clang-format on
static_assert(BUTTONS.size() == static_cast<std::size_t>(Btn::Later) + 1, "one row per button, in enum order");

// The translated label of `btn`.
std::string_view label(Btn btn);
// Its name in the log.
std::string_view name(Btn btn);

// The offer's (and the panel's main) button for `platform`; none for this client's own
// platform when it cannot update itself.
std::optional<Btn> offer_button(std::string_view platform, bool self_update);

struct Updater {
    std::optional<std::uint64_t> later;     // the build put off with Later; builds up to it are not offered
    std::optional<std::uint64_t> fetching;  // the build the update job downloads
    Sender tx;                              // cloned into every job started from here
    std::optional<Pretend> pretend;
    Phase phase;
    std::string note;                       // the status line under the login form
    std::optional<Clock::time_point> asked; // when the update server was last asked
    std::string platform;                   // "linux" unless a developer fake replaced it
    Receiver rx;                            // only update::receive reads it
    double speed = 0.0;                     // bytes per second, smoothed
    double sampled_at = 0.0;                // real seconds since the app started
    std::uint64_t sampled = 0;              // done bytes at the last sample
    bool installed = false;                 // a new version waits for the restart
    bool refused = false;                   // the game server refused this version
    bool anyway = false;                    // the player chose Play anyway after a failure
    bool self_update = false;               // this copy can install updates itself
    bool fake = false;                      // a developer fake drives the updater
    bool checking = false;                  // a job runs and there is nothing else to show
    bool waits = false;                     // the login waits for the current re-check
    bool restart_failed = false;            // the new copy could not be started: it runs next time
    std::shared_ptr<Jobs> jobs = std::make_shared<Jobs>();

    // A record with a fresh channel; every field else at its start value.
    Updater(std::string platform, bool self_update);

    // Records a newer build as an offer, unless it is put off, installed, downloading, failed
    // or not newer than the current offer; logs the offer.
    void offer(std::uint64_t build, std::uint64_t mb);

private:
    Updater(std::pair<Sender, Receiver> channel, std::string platform, bool self_update);
};

// [SECTION] The login hold

// An ask under way (a job that has reported nothing yet, or a re-check) that began less than
// 15 s before `now`.
bool holding(const Updater& u, Clock::time_point now);

// Whether the update holds the login form, without the wait for an ask.
bool held(const Updater& u);

// The login's run condition, negated: true while the login screen is up and the update holds
// it (or the login waits, at most 15 s, for an ask).
bool blocking(const Updater* u, login::Screen screen, Clock::time_point now);

}  // namespace update
