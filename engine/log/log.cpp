// spdlog backend of the logging facade, the level filter and the line hooks.
#include "engine/log/log.hpp"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine::log {
namespace {

Level level_from_env() {
    const char* v = std::getenv("VORN_LOG");
    if (!v) return Level::info;
    std::string_view s{v};
    if (s == "error") return Level::error;
    if (s == "warn") return Level::warn;
    if (s == "debug") return Level::debug;
    return Level::info;
}

struct State {
    std::atomic<int> level{static_cast<int>(level_from_env())};
    std::recursive_mutex hooks_lock;
    std::vector<std::pair<int, Hook>> hooks;
    int next_id = 1;
    // Not registered with spdlog's registry, whose own teardown would drop it at exit.
    std::shared_ptr<spdlog::logger> out =
        std::make_shared<spdlog::logger>("vorn", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    State() {
        out->set_pattern("%H:%M:%S.%e %^%l%$ %v");
        out->set_level(spdlog::level::trace);
    }
};

// Never destroyed: detached threads (the game-server line, web requests) may still log
// while the process exits, after function-local statics would have been torn down.
State& state() {
    static State* s = new State;
    return *s;
}

spdlog::level::level_enum to_spd(Level l) {
    switch (l) {
        case Level::error: return spdlog::level::err;
        case Level::warn: return spdlog::level::warn;
        case Level::info: return spdlog::level::info;
        case Level::debug: return spdlog::level::debug;
    }
    return spdlog::level::info;
}

}  // namespace

void write(Level lvl, std::string_view line) {
    auto& s = state();
    if (!enabled(lvl)) return;
    s.out->log(to_spd(lvl), "{}", line);
    // Hooks run under the lock, so once remove_hook returns its hook is never running: the
    // owner may be destroyed right after. The lock is recursive for hooks that log.
    std::lock_guard g(s.hooks_lock);
    for (std::size_t i = 0; i < s.hooks.size(); ++i) {
        Hook h = s.hooks[i].second;  // a copy: a hook may add or remove hooks
        h(lvl, line);
    }
}

void set_level(Level l) { state().level = static_cast<int>(l); }
Level level() { return static_cast<Level>(state().level.load()); }
bool enabled(Level l) { return static_cast<int>(l) <= state().level.load(std::memory_order_relaxed); }

int add_hook(Hook hook) {
    auto& s = state();
    std::lock_guard g(s.hooks_lock);
    int id = s.next_id++;
    s.hooks.emplace_back(id, std::move(hook));
    return id;
}

void remove_hook(int id) {
    auto& s = state();
    std::lock_guard g(s.hooks_lock);
    std::erase_if(s.hooks, [id](auto& p) { return p.first == id; });
}

std::string_view level_name(Level l) {
    switch (l) {
        case Level::error: return "error";
        case Level::warn: return "warn";
        case Level::info: return "info";
        case Level::debug: return "debug";
    }
    return "info";
}

}  // namespace engine::log
