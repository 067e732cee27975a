// Waiting in a test for what another thread does: poll the condition, with one generous limit
// (stretched by the build's slack) as the backstop, instead of a fixed sleep that a busy
// machine outruns.
#pragma once

#include <chrono>
#include <thread>

#include "support/sandbox/slack.hpp"

namespace support {

// True once `done()` holds; false when `limit` of real time passed first.
template <class F>
bool eventually(F done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + slack(limit);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

}  // namespace support
