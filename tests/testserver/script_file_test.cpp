// Script files of timed frames and answer rules: what a well-formed file gives, which requests
// a rule takes, and that each kind of bad line is refused with its line number.
#include "support/server/script_file.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "support/sandbox/temp_dir.hpp"

namespace {

using testserver::TimedFrame;
using namespace std::chrono_literals;

// Feeds script text to parse_script and checks either its two lists, timed frames and rules, or
// its error text. Rules go on into rule_for, which matches a request against them and returns the
// one that answers. Scripts stand in the source except in the last test, which writes files
// because load_script puts the path in front of the parser's message. Success is asserted before
// the lists are read, since they exist only then.
TEST(ScriptFile, WellFormedLinesGiveTheirFramesInOrder) {
    // Besides plain lines this holds lower-case hex, a CRLF ending, leading blanks, a tab, and two
    // frames at the same time.
    const auto frames = testserver::parse_script(
        "# a comment line\n"
        "\n"
        "0    C1 07 15 01 01 84 7B   # put the bull on (132, 123)\n"
        "1.25 c2 00 05 13 00\r\n"
        "   1.25\tC3 05 F1 02 01\n"
        "2 C4 00 04 AA");  // no newline at the end
    ASSERT_TRUE(frames) << frames.error();
    // Seconds become milliseconds, 1.25 giving 1250, and frames of equal time keep the file's
    // order.
    const std::vector<TimedFrame> want = {
        {0ms, {0xC1, 0x07, 0x15, 0x01, 0x01, 0x84, 0x7B}},
        {1250ms, {0xC2, 0x00, 0x05, 0x13, 0x00}},
        {1250ms, {0xC3, 0x05, 0xF1, 0x02, 0x01}},
        {2000ms, {0xC4, 0x00, 0x04, 0xAA}},
    };
    EXPECT_EQ(frames->timed, want);
    EXPECT_TRUE(frames->rules.empty());
}

TEST(ScriptFile, RulesGiveTheirRequestAndAnswerBesideTheTimedFrames) {
    const auto script = testserver::parse_script(
        "2 C1 04 0D 01\n"
        "on C1 ?? 8E 02 -> C3 09 1C 0F 01 00 07 80 80   # a warp\n"
        "2.5 C1 04 0D 02\n"  // the rule between keeps no time of its own
        "on c3 08 1c -> C1 04 0D 01 | C1 04 0D 02\n"
        "on C1 ?? 02 ->\n");
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->timed.size(), 2u);
    const std::vector<testserver::AnswerRule> want = {
        {{0xC1, std::nullopt, 0x8E, 0x02}, {{0xC3, 0x09, 0x1C, 0x0F, 0x01, 0x00, 0x07, 0x80, 0x80}}},
        {{0xC3, 0x08, 0x1C}, {{0xC1, 0x04, 0x0D, 0x01}, {0xC1, 0x04, 0x0D, 0x02}}},
        {{0xC1, std::nullopt, 0x02}, {}},
    };
    EXPECT_EQ(script->rules, want);
}

TEST(ScriptFile, TheFirstRuleARequestStartsWithAnswersIt) {
    // The longer rule must stand first: the other would match its requests too.
    const auto script = testserver::parse_script("on C1 ?? 8E 02 -> C1 04 0D 01\non C1 ?? 8E -> C1 04 0D 02\n");
    ASSERT_TRUE(script) << script.error();
    struct Case {
        std::vector<std::uint8_t> request;
        int rule;  // -1: none
    };
    // Only the rule's own bytes are compared, so a request may be longer. C1 05 8E 01 fails rule 0
    // at its fourth byte and falls to rule 1; C1 03 8E is too short for rule 0 but fills rule 1.
    const Case cases[] = {
        {{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 7, 0}, 0},
        {{0xC1, 0x05, 0x8E, 0x01, 0}, 1},
        {{0xC1, 0x03, 0x8E}, 1},
        {{0xC1, 0x03}, -1},  // shorter than every rule
        {{0xC3, 0x05, 0x8E, 0x02, 0}, -1},
    };
    for (const Case& c : cases) {
        const auto* rule = testserver::rule_for(script->rules, c.request);
        // rule_for returns a pointer into script->rules, so subtracting the start gives its index;
        // null becomes -1.
        EXPECT_EQ(rule ? int(rule - script->rules.data()) : -1, c.rule) << testing::PrintToString(c.request);
    }
}

TEST(ScriptFile, EmptyAndCommentOnlyFilesHaveNoFrames) {
    for (const char* text : {"", "\n\n", "# nothing\n   # at all\n"}) {
        auto frames = testserver::parse_script(text);
        ASSERT_TRUE(frames) << frames.error();
        EXPECT_TRUE(frames->timed.empty());
        EXPECT_TRUE(frames->rules.empty());
    }
}

TEST(ScriptFile, BadLinesAreReportedWithTheirNumber) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x C1 03 00", "line 1: \"x\" is not a time in seconds from 0 to 86400"},
        {"-1 C1 03 00", "line 1: \"-1\" is not a time in seconds from 0 to 86400"},
        {"1e3 C1 03 00", "line 1: \"1e3\" is not a time in seconds from 0 to 86400"},
        {"inf C1 03 00", "line 1: \"inf\" is not a time in seconds from 0 to 86400"},
        {"86401 C1 03 00", "line 1: \"86401\" is not a time in seconds from 0 to 86400"},
        {"# first\n2", "line 2: no frame bytes after the time"},
        {"1 C1 03 0", "line 1: \"0\" is not a byte of two hex digits"},
        {"1 C1 03 000", "line 1: \"000\" is not a byte of two hex digits"},
        {"1 C1 03 g0", "line 1: \"g0\" is not a byte of two hex digits"},
        {"1 C10300", "line 1: \"C10300\" is not a byte of two hex digits"},
        {"1 C5 03 00", "line 1: frame starts with C5, not C1..C4"},
        {"1 C1 02", "line 1: frame of 2 bytes has nothing after its header"},
        {"1 C2 00 03", "line 1: frame of 3 bytes has nothing after its header"},
        {"1 C1 05 00", "line 1: length field says 5 bytes, the line has 3"},
        {"1 C2 01 04 00", "line 1: length field says 260 bytes, the line has 4"},
        {"1 C1 03 00\n\n0.5 C1 03 00", "line 3: time goes back (500 ms after 1000 ms)"},
        {"on C1 03 00", "line 1: no \"->\" between the request's bytes and the answer"},
        {"on -> C1 03 00", "line 1: no request bytes before \"->\""},
        {"on C1 ? -> C1 03 00", "line 1: \"?\" is not a byte of two hex digits or ??"},
        {"on C1 -> C1 03 ??", "line 1: \"??\" is not a byte of two hex digits"},
        {"on C1 -> C1 03 00 |", "line 1: an answer frame without bytes"},
        {"on C1 -> | C1 03 00", "line 1: an answer frame without bytes"},
        {"on C1 -> C1 03 00 | C1 05 00", "line 1: length field says 5 bytes, the line has 3"},
    };
    for (const auto& c : cases) {
        auto frames = testserver::parse_script(c.text);
        // Has to stop the test here, as there is no error text to read when parsing succeeded.
        ASSERT_FALSE(frames) << c.text;
        EXPECT_EQ(frames.error(), c.error) << c.text;
    }
}

TEST(ScriptFile, LoadingNamesTheFileInItsErrors) {
    support::TempDir dir;
    const auto good = dir.path() / "good.txt", bad = dir.path() / "bad.txt";
    std::ofstream(good) << "0.5 C1 03 00\n";
    std::ofstream(bad) << "0.5 C1 03 00\n0.7 C1\n";
    auto frames = testserver::load_script(good);
    ASSERT_TRUE(frames) << frames.error();
    EXPECT_EQ(frames->timed.size(), 1u);
    auto refused = testserver::load_script(bad);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), bad.string() + ": line 2: frame of 1 bytes has nothing after its header");
    auto missing = testserver::load_script(dir.path() / "none.txt");
    ASSERT_FALSE(missing);
    // Only the start is compared, leaving the rest of the message open.
    EXPECT_TRUE(missing.error().starts_with((dir.path() / "none.txt").string() + ": cannot read")) << missing.error();
}

}  // namespace
