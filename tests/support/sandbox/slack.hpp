// How much longer real-time limits of end-to-end tests stretch in a sanitized build, whose
// frames and start-up run several times slower; a plain build keeps the limits as written.
#pragma once

#include <chrono>

namespace support {

#if defined(__SANITIZE_ADDRESS__)  // set by the compiler under -fsanitize=address
inline constexpr int SLACK = 6;
#else
inline constexpr int SLACK = 1;
#endif

// A real-time limit as this build should wait it.
constexpr std::chrono::milliseconds slack(std::chrono::milliseconds limit) { return limit * SLACK; }

}  // namespace support
