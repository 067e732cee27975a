// The balloon's rows against a repeated line: a balloon still showing a line, also one whose
// rows were cut with "...", is not built again for it.
#include "chat/receive.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "chat/say.hpp"

namespace {

TEST(StillShowing, ARepeatedLineCountsAlsoWhenItsRowsWereCut) {
    const std::string unbroken(120, 'w');  // two halves of 60 characters, each cut to 48
    const std::string worded = "a line of words that the balloon shows in two halves, each of them longer "
                               "than a row may be, as a keeper tells it to every passer";  // halves of 66 and 62
    struct Case { std::string_view shown, heard; bool still; };
    const Case cases[] = {
        {"Move along", "Move along", true},
        {"a line long enough to split", "a line long enough to split", true},  // two halves, uncut
        {unbroken, unbroken, true},
        {worded, worded, true},
        {"Move along", "Halt!", false},
        {unbroken, std::string(120, 'v'), false},
        {unbroken, std::string(30, 'w'), false},
        {worded, "a line of words", false},
    };
    constexpr float END = 10;
    for (const Case& c : cases) {
        const chat::Balloon b{chat::balloon_rows(std::nullopt, c.shown, END), {}, 0, false};
        const chat::Halves heard = chat::halves_of(c.heard);
        EXPECT_EQ(chat::still_showing(b, heard.view(), 5), c.still) << c.shown << " / " << c.heard;
        EXPECT_FALSE(chat::still_showing(b, heard.view(), END - 0.5f)) << "a row about to go is built again: " << c.heard;
    }
}

}  // namespace
