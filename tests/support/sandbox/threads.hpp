// The threads this process runs now, as the system counts them: flood tests hold them to a
// bound whatever the code under test meant to start.
#pragma once

#include <cstddef>
#include <filesystem>

namespace support {

inline std::size_t thread_count() {
    std::size_t n = 0;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator("/proc/self/task", ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        ++n;
    return n;
}

}  // namespace support
