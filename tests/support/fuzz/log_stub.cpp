// The log facade of the fuzz programs: every line is formatted, so the formatting of fuzzed
// values runs too, and then dropped; spdlog stays out of the fuzz build.
#include <cstddef>
#include <iterator>
#include <string_view>

#include <fmt/format.h>

#include "engine/log/log.hpp"

namespace engine::log {

void write(Level, std::string_view line) {
    volatile std::size_t seen = line.size();
    (void)seen;
}

void write(Level level, std::string_view line, std::string_view) { write(level, line); }

void vwrite(Level level, fmt::string_view f, fmt::format_args args) {
    fmt::memory_buffer line;
    fmt::vformat_to(std::back_inserter(line), f, args);
    write(level, std::string_view(line.data(), line.size()));
}

bool enabled(Level) { return true; }

}  // namespace engine::log
