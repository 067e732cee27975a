// Collects every log line written while it lives (from any thread), for tests that check
// what was logged - or that a secret never was.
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

}  // namespace support
