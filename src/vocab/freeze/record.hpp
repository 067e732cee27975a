// This run's unanswered clicks: how many, and the last few lines that describe them. The
// freeze watch (src/freeze) writes them; the crash side and the reports read them from any
// thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace freeze {

// Unanswered clicks this run.
inline std::atomic<std::uint32_t> COUNT{0};

inline constexpr std::size_t RECENT_MAX = 5;
// Keeps `entry`, dropping the oldest when RECENT_MAX are kept.
void keep(std::string entry);
// The kept entries, oldest first.
std::vector<std::string> recent();

}  // namespace freeze
