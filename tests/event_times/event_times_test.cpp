// The event times: level codes, answers, the built-in timetable against the design table and at
// the hours that matter, the window's labels.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "event_times/event_times.hpp"
#include "support/digest/digest.hpp"

namespace {

using namespace event_times;

// Unix seconds of 2026-12-28 at hh:mm:ss UTC.
constexpr std::uint64_t DAY = 20815ull * 86400;
// Adds up without wrapping at midnight, so an hour of 24 or more would land on the next day.
constexpr std::uint64_t at(int h, int m, int s) { return DAY + std::uint64_t(h) * 3600 + std::uint64_t(m) * 60 + std::uint64_t(s); }

// The class code holds the class less one above two low bits: 12 >> 2 is 3, the fourth class, and
// 19 >> 2 is 4, the fifth.
TEST(EventTimes, LevelCodesByLevelAndClassCode) {
    struct Case {
        std::uint16_t level;
        std::uint8_t code;  // (class - 1) << 2, plus the promotion
        std::uint8_t vadur, zuzid;
    };
    // The pairs sit on both sides of a step: 180 still gives 1 and 2, 181 gives 2 and 3. Codes 12
    // to 19 reach the same step 20 levels earlier, at 161, while codes 11 and 20 stay on the usual
    // one.
    constexpr Case cases[] = {
        {180, 0, 1, 2}, {181, 0, 2, 3}, {80, 0, 0, 0}, {81, 0, 0, 1},
        // The fourth and fifth classes (codes 12 to 19) take the lower steps; their neighbours do not.
        {161, 12, 2, 3}, {161, 19, 2, 3}, {61, 16, 0, 1}, {400, 19, 5, 6}, {161, 11, 1, 2}, {161, 20, 1, 2},
        // Class numbers 4 and 5 are no class codes of that bracket.
        {161, 4, 1, 2}, {161, 5, 1, 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(level_codes(c.level, c.code), (std::pair<std::uint8_t, std::uint8_t>(c.vadur, c.zuzid)))
            << "level " << c.level << ", code " << int(c.code);
}

TEST(EventTimes, AnswersDecodeTheirStates) {
    using R = std::optional<std::pair<Kind, Open>>;
    // Byte 4 decides the state: 0 is open now and 0xFF is no schedule, otherwise it counts towards
    // the minutes.
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x07, 0x91, 0x01, 0x00, 0x00, 0x00}), (R{{Kind::Vadur, Now{}}}));
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x07, 0x91, 0x02, 0xFF, 0x00, 0x00}), (R{{Kind::Zuzid, NoSchedule{}}}));
    // For Zeruz the minutes take two bytes, the high one in byte 4 and the low one in byte 6: 1 x
    // 256 + 0x2C = 300.
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x07, 0x91, 0x04, 0x01, 0x00, 0x2C}), (R{{Kind::Zeruz, In{300}}}));
    // 0xFF in byte 4 wins over whatever the low byte holds.
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x07, 0x91, 0x04, 0xFF, 0x00, 0xFF}), (R{{Kind::Zeruz, NoSchedule{}}}));
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x06, 0x91, 0x01, 0x05, 0x00}), std::nullopt) << "6 bytes";
    // Event number 3 belongs to none of the three kinds.
    EXPECT_EQ(reply(std::vector<std::uint8_t>{0xC1, 0x07, 0x91, 0x03, 0x05, 0x00, 0x00}), std::nullopt);
    EXPECT_EQ(debug(Open{In{5}}), "In(5)");
}

TEST(EventTimes, TimetableAgreesWithTheDesign) {
    // Each event becomes a row of name, hours and open minutes, and the digest covers them all, so
    // changing any of these fails the test without saying which one.
    support::TableDigest d;
    for (std::size_t k = 0; k < TIMETABLE.size(); ++k) {
        std::string hours;
        // The separator goes in front of every hour but the first, and only the first `count`
        // hours of the array are read.
        for (std::size_t i = 0; i < TIMETABLE[k].count; ++i) hours += fmt::format("{}{:02}:00", hours.empty() ? "" : ", ", TIMETABLE[k].hours[i]);
        const std::uint32_t m = TIMETABLE[k].open_minutes;
        d.row(NAMES[k], hours, fmt::format("{} minute{}", m, m == 1 ? "" : "s"));
    }
    EXPECT_EQ(d.rows(), 3u);
    EXPECT_TRUE(d.check("826739881d95b000"));
}

TEST(EventTimes, TheTimetableAtTheHoursThatMatter) {
    struct Case {
        Kind k;
        std::uint64_t s;
        Open want;
    };
    // The minute of closing is already closed: at 02:01:00 Zuzid counts to 06:00, 239 minutes off.
    // Late hours run on into the next day: Vadur at 23:30 counts 210 minutes to 03:00. A part of a
    // minute counts as a whole one, so 59 seconds before 09:00 give 1.
    const std::vector<Case> cases = {
        {Kind::Zuzid, at(2, 0, 30), Now{}},
        {Kind::Zuzid, at(2, 1, 0), In{239}},
        {Kind::Zeruz, at(21, 3, 0), Now{}},
        {Kind::Zeruz, at(21, 5, 0), In{235}},
        {Kind::Vadur, at(21, 3, 0), In{357}},
        {Kind::Vadur, at(23, 30, 0), In{210}},
        {Kind::Vadur, at(8, 59, 1), In{1}},
    };
    for (const Case& c : cases) EXPECT_EQ(scheduled(c.k, c.s), c.want) << NAMES[std::size_t(c.k)] << " " << (c.s - DAY);
}

TEST(EventTimes, LabelsRoundUpToWholeMinutes) {
    // An entry is a state and a time in seconds, read against the second argument as now. 3570 s
    // are 59.5 minutes, rounded up to 60; the 3540 s below are exactly 59.
    EXPECT_EQ(label({3, 3570}, 0).text, "in 1 h 0 min");
    EXPECT_EQ(label({3, 3540}, 0).text, "in 59 min");
    // A time that has just been reached already counts as open.
    EXPECT_EQ(label({3, 10}, 10).text, "open now");
    EXPECT_EQ(label({1, 0}, 5).text, "asking the server...");
    EXPECT_EQ(label({4, 0}, 5).text, "no schedule");
    // A state number the label does not know reads as no schedule.
    EXPECT_EQ(label({9, 0}, 5).text, "no schedule");
}

}  // namespace
