// Ring of the recent log lines (scrubbed of passwords, tickets and whisper texts), the line
// counter and the adapter description.
#include "bugreport/bugreport.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <mutex>

namespace bugreport {
namespace {

constexpr std::string_view WHISPER_HEADS[] = {"chat: whisper to ", "chat: whisper from "};
constexpr std::string_view SECRET_KEYS[] = {"password", "passwd", "ticket", "token"};

// RECENT_MAX slots made at once with room for a usual line, oldest at `head` once full: a
// new line is written into the slot of the one it replaces, so keeping a line costs no
// allocation unless it is longer than any that slot held.
constexpr std::size_t SLOT_ROOM = 160;
struct Ring {
    std::mutex lock;
    std::vector<std::string> lines;
    std::size_t used = 0, head = 0;
    Ring() : lines(RECENT_MAX) {
        for (std::string& l : lines) l.reserve(SLOT_ROOM);
    }
    std::string& next() {
        if (used < lines.size()) return lines[used++];
        std::string& l = lines[head];
        head = (head + 1) % lines.size();
        return l;
    }
    template <class F>
    void each(F&& f) const {
        for (std::size_t i = 0; i < used; ++i) f(lines[(head + i) % lines.size()]);
    }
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
    const auto at = std::chrono::system_clock::now();
    // Most lines hold nothing to scrub; only the others are copied on the way.
    std::string scrubbed;
    const bool plain = !needs_scrub(text);
    if (!plain) scrubbed = scrub(text);
    {
        auto& r = ring();
        std::lock_guard g(r.lock);
        std::string& slot = r.next();
        slot.clear();
        format_line_into(slot, level, plain ? text : std::string_view(scrubbed), at);
    }
    LINES.fetch_add(1);
}

}  // namespace

void format_line_into(std::string& out, engine::log::Level level, std::string_view text,
                      std::chrono::system_clock::time_point at) {
    auto since = at.time_since_epoch();
    std::int64_t ms = since.count() < 0 ? 0 : std::chrono::duration_cast<std::chrono::milliseconds>(since).count();
    std::int64_t day = (ms / 1000) % 86400;
    fmt::format_to(std::back_inserter(out), "{:02}:{:02}:{:02}.{:03} {} {}", day / 3600, day / 60 % 60, day % 60,
                   ms % 1000, level_word(level), text);
}

std::string format_line(engine::log::Level level, std::string_view text, std::chrono::system_clock::time_point at) {
    std::string out;
    format_line_into(out, level, text, at);
    return out;
}

engine::log::Hook log_layer() { return keep; }

// The names are left out as the lines are read: the character list is logged before the
// names are known.
std::vector<std::string> recent() {
    auto& r = ring();
    std::vector<std::string> lines;
    {
        std::lock_guard g(r.lock);
        lines.reserve(r.used);
        r.each([&](const std::string& l) { lines.push_back(l); });
    }
    return *unshared(std::move(lines), true);
}

std::optional<std::vector<std::string>> try_recent() {
    auto& r = ring();
    std::unique_lock g(r.lock, std::try_to_lock);
    if (!g.owns_lock()) return std::nullopt;
    std::vector<std::string> lines;
    lines.reserve(r.used);
    r.each([&](const std::string& l) { lines.push_back(l); });
    g.unlock();
    return unshared(std::move(lines), false);
}

std::uint64_t lines() { return LINES.load(); }

std::string gpu_text() {
    std::lock_guard g(adapter().lock);
    return adapter().text;
}

bool needs_scrub(std::string_view line) {
    for (std::string_view head : WHISPER_HEADS)
        if (line.starts_with(head)) return true;
    for (std::string_view key : SECRET_KEYS)
        if (line.find(key) != std::string_view::npos) return true;
    return has_private_parts(line);
}

std::string scrub(std::string_view line) {
    static constexpr std::string_view LEFT_OUT = "(left out)";
    // A whisper keeps who it went to or came from; its words stay private.
    for (std::string_view head : WHISPER_HEADS) {
        if (!line.starts_with(head)) continue;
        auto colon = line.find(": ", head.size());
        if (colon != std::string_view::npos) return fmt::format("{}: {}", line.substr(0, colon), LEFT_OUT);
    }
    // "password=x", "ticket: x" and the like: the value up to the next blank goes.
    std::string out;
    std::size_t i = 0;
    for (;;) {
        std::size_t hit = std::string_view::npos, len = 0;
        for (std::string_view key : SECRET_KEYS)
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
