// Logging facade over spdlog: levels error, warn, info, debug; a level filter from VORN_LOG;
// hooks that see every line (the bug report keeps the recent ones).
// Lines begin with the module's name and a colon: log::warn("net: bad frame {}", len).
#pragma once

#include <fmt/core.h>

#include <functional>
#include <string_view>

namespace engine::log {

enum class Level { error = 0, warn = 1, info = 2, debug = 3 };

// Writes one finished line at `level`; every hook sees it when the level passes the filter.
void write(Level level, std::string_view line);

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

template <class... A>
void error(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::error)) write(Level::error, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::warn)) write(Level::warn, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void info(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::info)) write(Level::info, fmt::format(f, std::forward<A>(a)...));
}
template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) {
    if (enabled(Level::debug)) write(Level::debug, fmt::format(f, std::forward<A>(a)...));
}

}  // namespace engine::log
