// Crash capture installed at start (fatal signals noted in "crashsig.txt", uncaught
// exceptions written as a report in the user folder for the next start) and the ring of
// recent log lines that every report ends with. hook() and log_layer(): plugin.hpp.
#pragma once

#include "bugreport/plugin.hpp"
#include "engine/log/log.hpp"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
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
// The kept lines, oldest first.
std::vector<std::string> recent();
// The kept lines, or none when the ring is busy right now (for crash paths).
[[nodiscard]] std::optional<std::vector<std::string>> try_recent();
// Lines made since the start of the process.
std::uint64_t lines();
// The last adapter description logged ("AdapterInfo ..."), empty when none.
std::string gpu();

}  // namespace bugreport
