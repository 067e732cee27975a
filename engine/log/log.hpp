// Logging facade over spdlog: levels error, warn, info, debug; a level filter from VORN_LOG;
// hooks that see every line (the bug report keeps the recent ones).
// Lines begin with the module's name and a colon: log::warn("net: bad frame {}", len).
// One call is always one line: control characters reach no sink, see visible(). A line is at
// most MAX_LINE bytes, and one call site writes at most SITE_LINES lines a second: the rest of
// its lines in that second are gathered into one summary, so a peer that makes the client log
// a line per frame or per packet cannot swell the log.
#pragma once

#include <fmt/core.h>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine::log {

enum class Level { error = 0, warn = 1, info = 2, debug = 3 };

inline constexpr std::size_t MAX_LINE = 4096;  // bytes of a line; the rest is cut with a note of the length
inline constexpr std::size_t SITE_LINES = 20;  // lines one call site writes a second before it is gathered

// Writes one finished line at `level`; every hook sees it when the level passes the filter.
// The terminal and every hook get it as visible() gives it, cut to MAX_LINE bytes.
void write(Level level, std::string_view line);
// The same for a line of the call site whose format text is `site` (a string literal, which
// outlives every thread): past SITE_LINES lines of that site in one second the line is held
// back and counted, and the count is written as one line ("log: 130 more lines like ...")
// once the second is over, with the next line of any site.
void write(Level level, std::string_view line, std::string_view site);

// The line with its control characters written as visible escapes, so that text from outside
// (a server's notice, a player's name) can neither forge a log line nor send control codes to
// a terminal: newline, carriage return and tab as \n \r \t, other C0 controls and DEL as
// \x1b and the like, C1 controls and the line and paragraph separators as \u0085 and the
// like, and bytes that are not UTF-8 as \xNN. Everything else, other UTF-8 text included, is
// left as it is.
std::string visible(std::string_view line);

// Lines above this level are dropped. Default: info, or VORN_LOG (error|warn|info|debug).
void set_level(Level level);
Level level();
bool enabled(Level level);

// A hook receives every line that passes the filter, on the thread that logged it. Hooks
// run one at a time; a hook must not wait for another thread that logs.
using Hook = std::function<void(Level, std::string_view)>;
// Returns an id for remove_hook.
int add_hook(Hook hook);
// After it returns the hook is not running and never runs again.
void remove_hook(int id);

std::string_view level_name(Level level);

// The format text of a call, which tells its call site.
inline std::string_view site_of(fmt::string_view f) { return {f.data(), f.size()}; }

// Formats the line on the stack (a longer one on the heap) and writes it as the line of the
// site `f`: a line logged in a steady frame allocates nothing of its own.
void vwrite(Level level, fmt::string_view f, fmt::format_args args);

template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::error)) vwrite(Level::error, f, fmt::make_format_args(a...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::warn)) vwrite(Level::warn, f, fmt::make_format_args(a...));
}
template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::info)) vwrite(Level::info, f, fmt::make_format_args(a...));
}
template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::debug)) vwrite(Level::debug, f, fmt::make_format_args(a...));
}

}  // namespace engine::log
