// Log hooks: lines reach every hook, and a removed hook is never called again, even while
// other threads keep logging (its owner may be gone right after removal).
#include "engine/log/log.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace log = engine::log;

TEST(LogHooks, RemovedHookNeverRunsWhileOthersLog) {
    std::atomic<bool> stop{false};
    std::thread chatter([&] {
        while (!stop) log::debug("test: chatter {}", 1);
    });
    const auto old = log::level();
    log::set_level(log::Level::debug);
    for (int i = 0; i < 300; ++i) {
        auto lines = std::make_unique<std::vector<std::string>>();
        int id = log::add_hook([p = lines.get()](log::Level, std::string_view l) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));  // widen the window
            p->emplace_back(l);
        });
        std::this_thread::sleep_for(std::chrono::microseconds(20));
        log::remove_hook(id);
        lines.reset();  // a hook still running now would write into freed memory
    }
    stop = true;
    chatter.join();
    log::set_level(old);
}

TEST(LogHooks, HookMayLogAndRemoveItself) {
    int calls = 0;
    int id = 0;
    id = log::add_hook([&](log::Level, std::string_view l) {
        if (l.starts_with("test: inner")) return;
        ++calls;
        log::warn("test: inner line");
        log::remove_hook(id);
    });
    log::warn("test: outer line");
    log::warn("test: after removal");
    EXPECT_EQ(calls, 1);
}
