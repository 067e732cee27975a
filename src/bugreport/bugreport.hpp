// Crash capture installed at start (fatal signals noted in "crashsig.txt", an uncaught
// exception posted at once to the web front), the ring of recent log lines that every report
// ends with, the run records of the user folder, the machine facts and the posts to the web
// front. hook() and log_layer(): plugin.hpp.
#pragma once

#include "bugreport/plugin.hpp"
#include "engine/log/log.hpp"

#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bugreport {

// Offscreen renders and scripted test users keep no run marker and install no signal
// handlers, unless VORN_CENSUS or VORN_TELEMETRY asks for reports.
bool quiet();

// Whole seconds since hook() first ran (0 before).
std::uint64_t uptime();

// The login flow names the account once its character list arrives; reports carry it.
void logged_in(std::string_view account);
// The account named last, empty before any login.
std::string account();

// [SECTION] Recent log lines

inline constexpr std::size_t RECENT_MAX = 300;

// "HH:MM:SS.mmm LEVEL text" with the UTC time of day.
std::string format_line(engine::log::Level level, std::string_view text, std::chrono::system_clock::time_point at);
// The same, appended to `out` (whose room it reuses).
void format_line_into(std::string& out, engine::log::Level level, std::string_view text,
                      std::chrono::system_clock::time_point at);
// The kept lines, oldest first.
std::vector<std::string> recent();
// The kept lines, or none when the ring is busy right now (for crash paths).
[[nodiscard]] std::optional<std::vector<std::string>> try_recent();
// Lines made since the start of the process.
std::uint64_t lines();
// The last adapter description logged ("AdapterInfo ..."), raw, empty when none.
std::string gpu_text();
// Password, ticket and whisper texts replaced by "(left out)", so no report carries them;
// the session's password too, and the home folder shortened (private_parts_out).
std::string scrub(std::string_view line);
// False when scrub() would return `line` unchanged, found without copying it.
bool needs_scrub(std::string_view line);

// [SECTION] What stays on the machine

// The password of the session's login: it is left out of every line a report keeps, wherever
// the player typed it.
void keep_out_password(std::string_view password);
// The account's character names: left out of the log lines a report ends with.
void keep_out_names(const std::vector<std::string>& names);
// `line` with every path below `home` starting "~" instead.
std::string home_short(std::string_view line, std::string_view home);
// `line` with `password` (alone where it is short) and each of `names` (where it stands as a
// name: in double quotes, or as a field's value after "=", ": " or ", ") replaced by
// "(left out)".
std::string left_out(std::string_view line, std::string_view password, const std::vector<std::string>& names);
// A line as a report may keep it: the session's password left out, the home folder "~".
std::string private_parts_out(std::string_view line);
// True when `line` holds the session's password or the home folder (private_parts_out would
// change it).
bool has_private_parts(std::string_view line);
// Lines leaving the machine: the password and the names left out. Without `wait`, none
// while another thread holds the words (for the crash path).
std::optional<std::vector<std::string>> unshared(std::vector<std::string> lines, bool wait);

// [SECTION] Run records and machine facts

// The run records' folder: VORN_STORE as given (also empty), else the user folder.
std::filesystem::path store_dir();
// The whole file of the run records' folder; none when missing, unreadable or not UTF-8.
std::optional<std::string> store_get(std::string_view name);
// Creates or replaces the file; failures are ignored (the folder is created when missing).
void store_put(std::string_view name, std::string_view text);
void store_del(std::string_view name);

// 32 lowercase hex digits kept in "install.txt"; a file of another length is replaced.
std::string install_id();

inline constexpr std::string_view BUILD = "1897";
inline constexpr std::string_view VERSION = "1.3.59";
inline constexpr std::string_view OS_FAMILY = "linux";
// The commit the client was built from (8 hex digits, or "unknown").
std::string_view commit();

struct Device {
    std::string os, os_version, vendor, model, arch;
};
// os-release, the DMI files and uname of this machine.
Device device();
// The same, read from the given root folder (tests point it at a small fake tree).
Device device_at(const std::filesystem::path& root);
// "vorn-client 1897, commit ...; linux x86_64; <adapter text or "no graphics card yet">".
std::string machine();
// The adapter's short name: "<name> (<backend>)", the name alone, or empty.
std::string gpu_name(std::string_view adapter);
std::string gpu();

using Pairs = std::vector<std::pair<std::string, std::string>>;
// build, version, platform, os, model, gpu, [map], server, install.
Pairs run_pairs();
// Each text trimmed, the empty ones dropped.
std::vector<std::string> device_lines(std::string_view a, std::string_view b, std::string_view c);
// The run marker "running.txt": start, state word, machine line, pairs and send, alive.
std::string marker(std::string_view state, std::uint64_t started);

// The current map for the run pairs, -1 outside the world.
void set_map(std::int32_t map);
// The world's port offset (net::World), copied each frame for threads that report.
void set_world(std::uint16_t offset);

struct Sess {
    std::uint64_t started_at = 0;
    std::string account;
    std::optional<std::uint64_t> logged_in_at;
    std::optional<std::uint64_t> in_world_at;
    std::uint32_t logins = 0;
    std::uint32_t world_entries = 0;
};
Sess session_record();
void server_back();
void entered_world();

// [SECTION] Posting to the web front (blocking ones only off the frame loop)

struct Failed {
    std::uint16_t status = 0;  // 0: no answer came
    std::string text;
};
// POSTs `body` to `path`: the trimmed answer of a 2xx, or the failure, logged either way.
std::expected<std::string, Failed> try_post(std::string_view path, std::string_view body);
// How a crash post ended: taken, refused for good by the front (a 4xx that a later try would
// get again), or failed (no answer, a 5xx, a time-out), so worth trying again later.
enum class Posted : std::uint8_t { sent, refused, failed };
// "<head>\n\n<text>" to "/crash"; on 404 or 405 the text alone to "/report".
Posted post_crash(std::string_view head, std::string_view text);
// post_crash / try_post on a thread of their own; return at once.
void send_crash(std::string head, std::string text);
void send(std::string path, std::string body);

// [SECTION] Crash head and reports

// "crash\tkind=<kind>" then "\t<key>=<value>" for every non-empty value, control characters
// removed and cut to 80 characters.
std::string crash_head(std::string_view kind, const Pairs& first, const Pairs& second);
// "YYYY-MM-DD HH:MM:SS UTC".
std::string utc_date(std::uint64_t unix_secs);
// The panic report: head, what happened, the machine line, the log lines.
std::string panic_report(std::uint64_t unix_secs, std::string_view what, const std::vector<std::string>& log);
// The rehearsal's kind and delay in seconds from VORN_CRASH_FAKE's value ("kind@secs").
std::pair<std::string, double> fake_plan(std::string_view value);

// [SECTION] Unclean-run check (unclean.cpp)

// The last run's marker as the next start reads it; missing lines give the defaults.
struct OldRun {
    std::uint64_t start = 0;
    std::string state = "running";
    std::optional<std::string> machine;  // line 3
    Pairs pairs;                         // the run pairs' keys only, in the order found
    std::uint64_t uptime = 0;            // alive minus start
    std::optional<bool> send;            // the send field; none when the marker lacks it
};
OldRun read_marker(std::string_view marker);
// The signal note: a signed decimal, blanks around it allowed.
std::optional<std::int32_t> read_signal(std::string_view note);
// "SIGSEGV" and the others, "signal <n>" for the rest.
std::string signal_name(std::int32_t sig);
// "signal", "hang" or "unclean".
std::string_view unclean_kind(const OldRun& old, std::optional<std::int32_t> sig);
// What most likely ended a run left in `state`.
std::string_view explanation(std::string_view state);
std::string unclean_head(const OldRun& old, std::optional<std::int32_t> sig);
std::string unclean_report(std::uint64_t now_secs, const OldRun& old, std::string_view runlog);

// Crash posts that could not be delivered wait in the folder "crashes" of the run records,
// one file each ("<head>\n\n<text>"), the newest PENDING_MAX kept.
inline constexpr std::size_t PENDING_MAX = 5;
// The waiting files' names ("crashes/<n>.txt"), oldest first.
std::vector<std::string> pending();
// Keeps a crash post for delivery; returns its name.
std::string keep_pending(std::string_view head, std::string_view text);
// Posts the kept ones in order, blocking: a delivered or refused one goes, a failed one stays.
void deliver(const std::vector<std::string>& names);

// Whether this process wrote the run marker (only then may its ends remove it).
bool own_marker();

// [SECTION] Heartbeat and hang watch (watch.cpp)

// Unix milliseconds of the wall clock (0 before 1970).
std::uint64_t unix_ms();

struct WatchSettings {
    std::uint64_t limit_ms = 10000;
    bool without_focus = false;  // VORN_HANG_SECS given: stalls count in the background too
};
// VORN_HANG_SECS's value (none when unset).
WatchSettings watch_settings(std::optional<std::string_view> hang_secs);

// What the watchdog sees at one poll.
struct Seen {
    std::uint64_t beat = 0;     // Unix ms at the start of the last frame, 0 before the first
    std::uint64_t hung_at = 0;  // the beat last reported
    bool focused = true;
    bool background = false;
};
// The beat to report as a hang at `now_ms`, or none.
std::optional<std::uint64_t> stalled(const WatchSettings& s, const Seen& seen, std::uint64_t now_ms);

std::string hang_report(std::uint64_t now_secs, double secs, const std::vector<std::string>& log);
std::string freeze_report_text(std::uint64_t now_secs, std::string_view freeze_line,
                               const std::vector<std::string>& log);

}  // namespace bugreport
