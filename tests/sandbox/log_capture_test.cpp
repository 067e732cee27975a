// The log capture's reads of a named line: holes filled with values in their formats, holes
// left open, and the count of the lines that hold it.
#include "support/sandbox/log_capture.hpp"

#include <gtest/gtest.h>

namespace {

constexpr support::Logged MOVED{"hero: moved {} tiles to ({}, {}) in {:.1f} s"};

TEST(LogCapture, ANamedLineIsReadWithItsValuesOrWithHolesOpen) {
    support::LogCapture log;
    engine::log::info("hero: moved 3 tiles to (10, 12) in 1.5 s");
    engine::log::info("hero: moved 12 tiles to (1, 2) in 0.3 s");
    engine::log::info("other: moved 3 tiles");
    struct Case {
        const char* what;
        int count;
        int want;
    } cases[] = {
        {"every hole open", log.count(MOVED), 2},
        {"all values", log.count(MOVED, 3, 10, 12, 1.5), 1},
        {"a format rounds the value", log.count(MOVED, 12, 1, 2, 0.26), 1},
        {"leading values, the rest open", log.count(MOVED, 3), 1},
        {"an open hole between values", log.count(MOVED, support::any_text, 1, 2), 1},
        {"a value no line holds", log.count(MOVED, 4), 0},
        {"the pieces in their order", log.count(support::Logged{"to ({}) moved"}), 0},
    };
    for (const Case& c : cases) EXPECT_EQ(c.count, c.want) << c.what;
    EXPECT_FALSE(log.has(support::Logged{"hero: jumped"}));
}

}  // namespace
