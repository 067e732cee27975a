// Collects every log line written while it lives (from any thread), for tests that check
// what was logged - or that a secret never was; and a guard that lowers the log level for a
// test so that debug lines are checked too.
#pragma once

#include "engine/log/log.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace support {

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

    // Lines that contain `part`.
    int count(std::string_view part) {
        std::lock_guard g(lock_);
        return static_cast<int>(std::ranges::count_if(
            lines_, [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    bool has(std::string_view part) { return count(part) > 0; }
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
