// Collects every log line written while it lives (from any thread), for tests that check
// what was logged - or that a secret never was; and a guard that lowers the log level for a
// test so that debug lines are checked too. Tests read only the lines named as Logged.
#pragma once

#include "engine/log/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace support {

// A log line a test may read. The client promises some of its lines to the people and tools
// that read its log: the report of bad input, the trace a developer follows where no state
// shows what happened (a throttled warning, a fallback taken, a line logged once). Tests name
// each such line once, as a Logged in tests/<module>/logged.hpp of the module that writes it,
// so the wording they rely on is listed in one place; a test that only wants to know what
// happened reads the state instead. `text` is the line or a part of it, with {} (or a format
// like {:.1f}) where values go: a read fills the holes with its values in order, and a hole
// left over, or given `any_text`, stands for any text.
struct Logged {
    std::string_view text;
};

// A value that leaves its hole of a Logged open.
struct AnyText {};
inline constexpr AnyText any_text{};

// Matching a Logged against lines: its holes filled with values in order, open holes
// standing for any text.
class LoggedShape {
public:
    template <class... V>
    explicit LoggedShape(const Logged& line, const V&... values) {
        std::vector<Fill> fills;
        (fills.push_back(fill_of(values)), ...);
        pieces_ = pieces_of(line.text, fills);
    }
    // Whether `l` holds the pieces between the open holes, in order.
    bool operator()(std::string_view l) const {
        std::size_t at = 0;
        for (const std::string& p : pieces_) {
            const std::size_t found = l.find(p, at);
            if (found == std::string_view::npos) return false;
            at = found + p.size();
        }
        return true;
    }

private:
    // How a value fills a hole given its format ("{:.1f}"); none for an open hole.
    using Fill = std::function<std::optional<std::string>(std::string_view)>;
    template <class V>
    static Fill fill_of(const V& v) {
        if constexpr (std::is_same_v<V, AnyText>) return [](std::string_view) { return std::nullopt; };
        else return [&v](std::string_view hole) { return std::optional(fmt::format(fmt::runtime(hole), v)); };
    }
    static std::vector<std::string> pieces_of(std::string_view shape, const std::vector<Fill>& fills) {
        std::vector<std::string> pieces{""};
        std::size_t hole = 0;
        for (std::size_t at = 0;;) {
            const std::size_t open = shape.find('{', at);
            const std::size_t close = open == std::string_view::npos ? open : shape.find('}', open);
            if (close == std::string_view::npos) {
                pieces.back() += shape.substr(at);
                break;
            }
            pieces.back() += shape.substr(at, open - at);
            const std::optional<std::string> value =
                hole < fills.size() ? fills[hole](shape.substr(open, close + 1 - open)) : std::nullopt;
            ++hole;
            if (value) pieces.back() += *value;
            else pieces.emplace_back();
            at = close + 1;
        }
        return pieces;
    }

    std::vector<std::string> pieces_;
};

// The number of the first line of `output` (a started program's log, lines ending in "\n")
// that holds `line`, its holes filled with `values`; npos when none does. For end-to-end runs,
// where the log is all a test can see of the client.
template <class... V>
std::size_t logged_line(std::string_view output, const Logged& line, const V&... values) {
    const LoggedShape holds(line, values...);
    std::size_t n = 0;
    for (std::size_t at = 0; at < output.size(); ++n) {
        std::size_t end = output.find('\n', at);
        if (end == std::string_view::npos) end = output.size();
        if (holds(output.substr(at, end - at))) return n;
        at = end + 1;
    }
    return std::string_view::npos;
}
// Whether a line of `output` holds `line`.
template <class... V>
bool logged_in(std::string_view output, const Logged& line, const V&... values) {
    return logged_line(output, line, values...) != std::string_view::npos;
}

class LogCapture {
public:
    LogCapture()
        : id_(engine::log::add_hook([this](engine::log::Level, std::string_view l) {
              std::lock_guard g(lock_);
              lines_.emplace_back(l);
          })) {}
    ~LogCapture() { engine::log::remove_hook(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Lines that contain `line`, its holes filled with `values` in order.
    template <class... V>
    int count(const Logged& line, const V&... values) {
        const LoggedShape holds(line, values...);
        std::lock_guard g(lock_);
        return static_cast<int>(std::ranges::count_if(lines_, holds));
    }
    template <class... V>
    bool has(const Logged& line, const V&... values) {
        return count(line, values...) > 0;
    }
    // A bare text is no promise of the client's: name it as a Logged, or read the state.
    template <class... V>
    int count(std::string_view, const V&...) = delete;
    template <class... V>
    bool has(std::string_view, const V&...) = delete;

    // Every line, for checks that look through all of them (a secret never logged).
    std::vector<std::string> lines() {
        std::lock_guard g(lock_);
        return lines_;
    }

private:
    std::mutex lock_;
    std::vector<std::string> lines_;
    int id_;
};

// Sets the log level while it lives and puts the previous one back. Declare it before a
// LogCapture so the capture sees every line from the start.
class ScopedLogLevel {
public:
    explicit ScopedLogLevel(engine::log::Level level) : before_(engine::log::level()) { engine::log::set_level(level); }
    ~ScopedLogLevel() { engine::log::set_level(before_); }
    ScopedLogLevel(const ScopedLogLevel&) = delete;
    ScopedLogLevel& operator=(const ScopedLogLevel&) = delete;

private:
    engine::log::Level before_;
};

}  // namespace support
