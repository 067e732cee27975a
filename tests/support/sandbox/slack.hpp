// How much longer real-time limits of end-to-end tests stretch in the sanitized build: it is
// unoptimised as well, and a client that loads the interface pictures (each scaled up three
// times) needs about a minute there to reach the world. A plain build keeps the limits as written.
#pragma once

#include <chrono>

namespace support {

#if defined(__SANITIZE_ADDRESS__)  // set by the compiler under -fsanitize=address
inline constexpr int SLACK = 15;
#else
inline constexpr int SLACK = 1;
#endif

// A real-time limit as this build should wait it.
constexpr std::chrono::milliseconds slack(std::chrono::milliseconds limit) { return limit * SLACK; }

}  // namespace support
