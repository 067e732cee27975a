// Ring of the recent log lines (scrubbed of passwords, tickets and whisper texts), the line
// counter and the adapter description.
#include "bugreport/bugreport.hpp"

#include <fmt/core.h>

#include <algorithm>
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

Gpu& adapter() {
    static Gpu g;
    return g;
}

std::atomic<std::uint64_t> LINES{0};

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
        std::lock_guard g(adapter().lock);
        adapter().text = std::string(text);
    }
    std::string line = format_line(level, scrub(text), std::chrono::system_clock::now());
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

// The names are left out as the lines are read: the character list is logged before the
// names are known.
std::vector<std::string> recent() {
    auto& r = ring();
    std::vector<std::string> lines;
    {
        std::lock_guard g(r.lock);
        lines.assign(r.lines.begin(), r.lines.end());
    }
    return *unshared(std::move(lines), true);
}

std::optional<std::vector<std::string>> try_recent() {
    auto& r = ring();
    std::unique_lock g(r.lock, std::try_to_lock);
    if (!g.owns_lock()) return std::nullopt;
    std::vector<std::string> lines(r.lines.begin(), r.lines.end());
    g.unlock();
    return unshared(std::move(lines), false);
}

std::uint64_t lines() { return LINES.load(); }

std::string gpu_text() {
    std::lock_guard g(adapter().lock);
    return adapter().text;
}

std::string scrub(std::string_view line) {
    static constexpr std::string_view LEFT_OUT = "(left out)";
    // A whisper keeps who it went to or came from; its words stay private.
    for (std::string_view head : {"chat: whisper to ", "chat: whisper from "}) {
        if (!line.starts_with(head)) continue;
        auto colon = line.find(": ", head.size());
        if (colon != std::string_view::npos) return fmt::format("{}: {}", line.substr(0, colon), LEFT_OUT);
    }
    // "password=x", "ticket: x" and the like: the value up to the next blank goes.
    std::string out;
    std::size_t i = 0;
    for (;;) {
        std::size_t hit = std::string_view::npos, len = 0;
        for (std::string_view key : {"password", "passwd", "ticket", "token"})
            if (auto at = line.find(key, i); at < hit) hit = at, len = key.size();
        if (hit == std::string_view::npos) break;
        std::size_t v = hit + len;
        const std::string_view rest = line.substr(v);
        const std::size_t sep = rest.starts_with('=') ? 1 : rest.starts_with(": ") ? 2 : 0;
        out.append(line.substr(i, v + sep - i));
        i = v + sep;
        if (sep == 0) continue;
        std::size_t end = std::min(line.find(' ', i), line.size());
        if (end > i) out.append(LEFT_OUT);
        i = end;
    }
    out.append(line.substr(i));
    return private_parts_out(out);
}

}  // namespace bugreport
