// Ring of the recent log lines, the line counter, the adapter description and the account
// that reports name.
#include "bugreport/bugreport.hpp"

#include <fmt/core.h>

#include <atomic>
#include <deque>
#include <mutex>

namespace bugreport {
namespace {

struct Ring {
    std::mutex lock;
    std::deque<std::string> lines;
};

Ring& ring() {
    static Ring r;
    return r;
}

struct Gpu {
    std::mutex lock;
    std::string text;
};

Gpu& gpu_text() {
    static Gpu g;
    return g;
}

std::atomic<std::uint64_t> LINES{0};

struct Account {
    std::mutex lock;
    std::string name;
};

Account& account_name() {
    static Account a;
    return a;
}

std::string_view level_word(engine::log::Level l) {
    switch (l) {
        case engine::log::Level::error: return "ERROR";
        case engine::log::Level::warn: return "WARN";
        case engine::log::Level::info: return "INFO";
        case engine::log::Level::debug: return "DEBUG";
    }
    return "INFO";
}

void keep(engine::log::Level level, std::string_view text) {
    if (text.size() > 10 && text.starts_with("AdapterInfo")) {
        std::lock_guard g(gpu_text().lock);
        gpu_text().text = std::string(text);
    }
    std::string line = format_line(level, text, std::chrono::system_clock::now());
    {
        auto& r = ring();
        std::lock_guard g(r.lock);
        r.lines.push_back(std::move(line));
        while (r.lines.size() > RECENT_MAX) r.lines.pop_front();
    }
    LINES.fetch_add(1);
}

}  // namespace

std::string format_line(engine::log::Level level, std::string_view text, std::chrono::system_clock::time_point at) {
    auto since = at.time_since_epoch();
    std::int64_t ms = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    std::int64_t day = (ms / 1000) % 86400;
    return fmt::format("{:02}:{:02}:{:02}.{:03} {} {}", day / 3600, day / 60 % 60, day % 60, ms % 1000,
                       level_word(level), text);
}

engine::log::Hook log_layer() { return keep; }

std::vector<std::string> recent() {
    auto& r = ring();
    std::lock_guard g(r.lock);
    return {r.lines.begin(), r.lines.end()};
}

std::optional<std::vector<std::string>> try_recent() {
    auto& r = ring();
    std::unique_lock g(r.lock, std::try_to_lock);
    if (!g.owns_lock()) return std::nullopt;
    return std::vector<std::string>(r.lines.begin(), r.lines.end());
}

std::uint64_t lines() { return LINES.load(); }

void logged_in(std::string_view account) {
    std::lock_guard g(account_name().lock);
    account_name().name = std::string(account);
}

std::string account() {
    std::lock_guard g(account_name().lock);
    return account_name().name;
}

std::string gpu() {
    std::lock_guard g(gpu_text().lock);
    return gpu_text().text;
}

}  // namespace bugreport
