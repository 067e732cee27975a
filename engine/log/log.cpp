// spdlog backend of the logging facade, the level filter, the line hooks, the escaping of
// control characters that keeps every call one line, and the gathering of a call site's
// repeats into one summary a second.
#include "engine/log/log.hpp"
#include "engine/log/sites.hpp"

#include <fmt/format.h>
#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iterator>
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

using Clock = std::chrono::steady_clock;
constexpr auto WINDOW = std::chrono::seconds(1);

// One call site's lines in its current second.
struct Site {
    const char* key = nullptr;  // the format literal's address
    std::string_view text;
    Clock::time_point start;
    std::size_t shown = 0, held = 0;
    Level level = Level::info;
};

// The sites a run logs from, with room made at start: the first line of a site then adds it
// without an allocation (a hash map made a node for it). A run with more sites grows the list.
constexpr std::size_t SITES_ROOM = 512;

// A summary to write once the gathering lock is let go (hooks may log).
struct Summary {
    Level level;
    std::string line;
};

struct State {
    std::atomic<int> level{static_cast<int>(level_from_env())};
    std::mutex sites_lock;
    std::vector<Site> sites;  // sorted by key
    Clock::time_point next_sweep{};
    std::recursive_mutex hooks_lock;
    std::vector<std::pair<int, Hook>> hooks;
    int next_id = 1;
    // Not registered with spdlog's registry, whose own teardown would drop it at exit.
    std::shared_ptr<spdlog::logger> out =
        std::make_shared<spdlog::logger>("vorn", std::make_shared<spdlog::sinks::stderr_color_sink_mt>());
    State() {
        sites.reserve(SITES_ROOM);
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

// Nothing to escape: printable ASCII only (most lines).
bool plain(std::string_view line) {
    for (char c : line)
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7F) return false;
    return true;
}

// The UTF-8 sequence starting at s[i] (a byte of 0x80 or above): its length and code point,
// or length 0 when it is not well formed.
std::pair<std::size_t, char32_t> utf8_at(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[i + k]); };
    const unsigned char lead = byte(0);
    // The allowed range of the second byte rules out overlong forms, surrogates and code
    // points above U+10FFFF.
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        n = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        n = 3;
        if (lead == 0xE0) lo = 0xA0;
        if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        n = 4;
        if (lead == 0xF0) lo = 0x90;
        if (lead == 0xF4) hi = 0x8F;
    }
    if (n == 0 || i + n > s.size()) return {0, 0};
    char32_t cp = lead & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned char b = byte(k);
        if ((b & 0xC0) != 0x80 || (k == 1 && (b < lo || b > hi))) return {0, 0};
        cp = (cp << 6) | (b & 0x3F);
    }
    return {n, cp};
}

std::string summary_of(std::string_view site, std::size_t held) {
    std::string shown(site.substr(0, 200));
    return fmt::format("log: {} more lines like \"{}\" in the last second", held, shown);
}

// Whether the line of `site` may be written now; the summaries of seconds that are over go
// into `out`.
bool admit(State& s, Level lvl, std::string_view site, std::vector<Summary>& out) {
    const Clock::time_point now = Clock::now();
    std::lock_guard g(s.sites_lock);
    const auto over = [&](Site& w) {
        if (now - w.start < WINDOW) return false;
        if (w.held) out.push_back({w.level, summary_of(w.text, w.held)});
        w.start = now;
        w.shown = w.held = 0;
        return true;
    };
    if (now >= s.next_sweep) {
        s.next_sweep = now + WINDOW;
        for (Site& w : s.sites)
            if (w.held) over(w);
    }
    auto it = std::ranges::lower_bound(s.sites, site.data(), std::less<>{}, &Site::key);
    if (it == s.sites.end() || it->key != site.data()) it = s.sites.insert(it, Site{site.data(), site, now, 0, 0, lvl});
    Site& w = *it;
    (void)over(w);
    w.level = lvl;
    if (w.shown < SITE_LINES) {
        ++w.shown;
        return true;
    }
    ++w.held;
    return false;
}

// The line cut to MAX_LINE bytes at a character boundary, with the length it had.
std::string cut(std::string_view line) {
    std::size_t n = MAX_LINE;
    while (n > 0 && (static_cast<unsigned char>(line[n]) & 0xC0) == 0x80) --n;
    return fmt::format("{} ... ({} bytes in all)", line.substr(0, n), line.size());
}

void emit(State& s, Level lvl, std::string_view line) {
    std::string escaped;
    if (!plain(line)) {
        escaped = visible(line);
        line = escaped;
    }
    std::string shortened;
    if (line.size() > MAX_LINE) {
        shortened = cut(line);
        line = shortened;
    }
    s.out->log(to_spd(lvl), "{}", line);
    // Hooks run under the lock, so once remove_hook returns its hook is never running: the
    // owner may be destroyed right after. The lock is recursive for hooks that log.
    std::lock_guard g(s.hooks_lock);
    for (std::size_t i = 0; i < s.hooks.size(); ++i) {
        Hook h = s.hooks[i].second;  // a copy: a hook may add or remove hooks
        h(lvl, line);
    }
}

}  // namespace

std::string visible(std::string_view line) {
    std::string out;
    out.reserve(line.size() + 16);
    for (std::size_t i = 0; i < line.size();) {
        const auto c = static_cast<unsigned char>(line[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += line[i++];
        } else if (c == '\n') {
            out += "\\n", ++i;
        } else if (c == '\r') {
            out += "\\r", ++i;
        } else if (c == '\t') {
            out += "\\t", ++i;
        } else if (c < 0x80) {
            out += fmt::format("\\x{:02x}", c), ++i;
        } else if (auto [n, cp] = utf8_at(line, i); n == 0) {
            out += fmt::format("\\x{:02x}", c), ++i;
        } else if ((cp >= 0x80 && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029) {
            out += fmt::format("\\u{:04x}", static_cast<std::uint32_t>(cp)), i += n;
        } else {
            out.append(line.substr(i, n)), i += n;
        }
    }
    return out;
}

void write(Level lvl, std::string_view line) {
    auto& s = state();
    if (enabled(lvl)) emit(s, lvl, line);
}

void vwrite(Level lvl, fmt::string_view f, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), f, args);
    write(lvl, std::string_view(line.data(), line.size()), site_of(f));
}

void write(Level lvl, std::string_view line, std::string_view site) {
    auto& s = state();
    if (!enabled(lvl)) return;
    std::vector<Summary> summaries;
    const bool shown = admit(s, lvl, site, summaries);
    for (const Summary& m : summaries)
        if (enabled(m.level)) emit(s, m.level, m.line);
    if (shown) emit(s, lvl, line);
}

void restart_sites() {
    auto& s = state();
    std::vector<Summary> summaries;
    {
        std::lock_guard g(s.sites_lock);
        for (const Site& w : s.sites)
            if (w.held) summaries.push_back({w.level, summary_of(w.text, w.held)});
        s.sites.clear();
    }
    for (const Summary& m : summaries)
        if (enabled(m.level)) emit(s, m.level, m.line);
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
