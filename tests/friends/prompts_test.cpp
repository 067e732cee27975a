// The developer switches' values, the title-bar drag and the new-letter alert's timing.
#include <gtest/gtest.h>

#include <cmath>

#include "friends/systems.hpp"

namespace {

TEST(FriendSwitches, LetterAndShownSlots) {
    // The value is split at its first two bars: name, subject, text. Later bars belong to the
    // text, missing parts are empty, and spaces are kept as typed.
    const std::pair<std::string_view, friends::LetterSwitch> letters[] = {
        {"Anna|Hi", {"Anna", "Hi", ""}},
        {"Anna", {"Anna", "", ""}},
        {"Anna|Hi|a|b", {"Anna", "Hi", "a|b"}},
        {" Anna ||", {" Anna ", "", ""}},
    };
    for (const auto& [value, want] : letters) EXPECT_EQ(friends::letter_switch(value), want) << value;
    // Entries are split at commas and their spaces ignored. What is no number from 0 to 255 is
    // skipped without ending the list, a plus sign is accepted, and five slots are the most, so 17
    // is dropped.
    const std::pair<std::string_view, std::vector<std::uint8_t>> shows[] = {
        {"12, x, 300, +13,14,15,16,17", {12, 13, 14, 15, 16}},
        {"", {}},
        {" 0 ,255,-1", {0, 255}},
    };
    for (const auto& [value, want] : shows) EXPECT_EQ(friends::show_switch(value), want) << value;
}

TEST(FriendPointer, TitleBarsAreDraggedWithinTheScreen) {
    ui::Panes panes;
    // The window fills the lower right corner exactly, from (390, 259) to (640, 429), so any move
    // right or down has to be held back.
    panes.open(friends::FRIENDS, {390, 259}, {250, 170});
    panes.open("help", {380, 250}, {100, 100});  // another module's window above
    EXPECT_EQ(friends::drag_start(panes, {400, 270})->id, friends::FRIENDS) << "found below other windows";
    EXPECT_EQ(friends::drag_start(panes, {390 + 210, 259})->id, friends::FRIENDS) << "edges count";
    // The bar can be grabbed up to 210 from the left edge but not at 215, and 21 below the top is
    // already too low.
    EXPECT_FALSE(friends::drag_start(panes, {390 + 215, 265})) << "the title bar's boxes";
    EXPECT_FALSE(friends::drag_start(panes, {400, 259 + 21}));
    // The grab is the pointer's offset inside the window, 400 - 390 and 270 - 259. Taking it off
    // the pointer's later places keeps the window from jumping to the pointer.
    const glm::vec2 grab = friends::drag_start(panes, {400, 270})->grab;
    EXPECT_EQ(grab, glm::vec2(10, 11));
    // The pointer at (700, 270) asks for (690, 259), and x is held to 640 - 250 = 390. At (400,
    // 600) y is held to 429 - 170 = 259, and at (0, 0) the negative place becomes 0. The last move
    // stays inside and is taken as it is.
    const std::pair<glm::vec2, glm::vec2> moves[] = {
        {{700, 270}, {390, 0 + 259}}, {{400, 600}, {390, 259}}, {{0, 0}, {0, 0}}, {{110, 111}, {100, 100}}};
    for (const auto& [p, want] : moves) EXPECT_EQ(friends::dragged_to(p, grab, {250, 170}), want) << p.x << "," << p.y;
}

TEST(FriendAlert, LitWhileLettersWaitBlinkingAfterANewOne) {
    friends::Messenger m;
    // No value means the alert is dark; otherwise the value is the row it is drawn at, which
    // changes while the friend window is open.
    EXPECT_EQ(friends::alert_row(m, 10, false), std::nullopt);
    m.letters[0] = {"Rosk", "", "", false};
    m.letters[1] = {"Mira", "", "", false};
    EXPECT_EQ(friends::alert_row(m, 10, false), 41.0f);
    EXPECT_EQ(friends::alert_row(m, 10, true), 123.0f) << "the friend window open";
    // With both letters read, the blink is all that can light the alert, so the times below show
    // its rhythm alone.
    m.letters[0].read = m.letters[1].read = true;
    m.alert = 100;
    const std::pair<float, bool> times[] = {{100.1f, true}, {102.1f, true}, {102.5f, false}, {102.9f, true},
                                            {105.7f, false}, {105.8f, false}, {200, false}};
    for (const auto& [t, lit] : times) EXPECT_EQ(friends::alert_row(m, t, false).has_value(), lit) << t;
    m.letters[1].read = false;
    EXPECT_EQ(friends::alert_row(m, 105.8f, false), 41.0f) << "after the blink: lit while unread";
    // While the blink runs it decides by itself. At 105.8 it is over, and the unread letter lights
    // the alert steadily again.
    EXPECT_EQ(friends::alert_row(m, 102.5f, false), std::nullopt) << "dark half of the blink even with unread";
}

}  // namespace

namespace {

TEST(FriendTip, SaysWhetherTheSenderStillHoldsTheItem) {
    friends::Messenger m;
    m.letters[4] = {"Rosk", "", "Wings", true};
    m.reading = friends::Reading{4, "x"};
    items::Item jewel;
    jewel.group = 14, jewel.number = 13, jewel.durability = 1;
    // No item and not held: the tip is then the one red line, with no item lines to follow.
    friends::Picture gone{friends::LETTER_READ, 0, 0, 30, 30, std::nullopt, false};
    EXPECT_EQ(friends::tip_lines(gone, m, {}, nullptr),
              (std::vector<tooltip::Line>{{"No longer with Rosk", true, tooltip::LineColor::Red}}));
    friends::Picture held{friends::LETTER_READ, 0, 0, 30, 30, jewel, true};
    const std::vector<tooltip::Line> lines = friends::tip_lines(held, m, {}, nullptr);
    ASSERT_GT(lines.size(), 2u) << "the item's own lines follow";
    // The verdict comes first, then a blank line, then the item's own lines, which is why more
    // than two are required above.
    EXPECT_EQ(lines[0], (tooltip::Line{"Still with Rosk", true, tooltip::LineColor::Green}));
    EXPECT_EQ(lines[1], tooltip::Line::blank());
    // The sender is looked up by the key being read at the time of the call. No letter has key 5,
    // so the name is left empty.
    m.reading->key = 5;
    EXPECT_EQ(friends::tip_lines(gone, m, {}, nullptr)[0].text, "No longer with ") << "the letter is gone";
}

}  // namespace

namespace {

TEST(StaffPortrait, ShownOnlyForStaffLettersWithNothingOverTheBox) {
    friends::Messenger m;
    m.letters[0] = {"Kessa Team", "", "Welcome", true};
    m.letters[1] = {"kessa team", "", "Hi", true};
    m.reading = friends::Reading{0, "x"};
    ui::Panes panes;
    EXPECT_EQ(friends::photo_box(m, panes, false, false), std::nullopt) << "no letter window";
    panes.open(friends::LETTER_READ, {100, 100}, {370, 182});
    // The box keeps its place in the letter window: 250 right of and 38 below its corner at (100,
    // 100).
    const ui::Rect box{350, 138, 464, 255};
    EXPECT_EQ(friends::photo_box(m, panes, false, false), box);
    EXPECT_EQ(friends::photo_box(m, panes, true, false), std::nullopt) << "the game menu";
    EXPECT_EQ(friends::photo_box(m, panes, false, true), std::nullopt) << "a message box";
    panes.open("help", {464, 100}, {100, 100});
    EXPECT_EQ(friends::photo_box(m, panes, false, false), box) << "touching is no overlap";
    // Four units further left the window covers x from 460 to 464 of the box, and that is enough
    // to hide the portrait.
    panes.open("help", {460, 100}, {100, 100});
    EXPECT_EQ(friends::photo_box(m, panes, false, false), std::nullopt) << "a window over the box";
    // Opening the letter again brings it to the top, so the same overlap no longer matters.
    panes.open(friends::LETTER_READ, {100, 100}, {370, 182});
    EXPECT_EQ(friends::photo_box(m, panes, false, false), box) << "windows below do not count";
    m.reading->key = 1;
    EXPECT_EQ(friends::photo_box(m, panes, false, false), std::nullopt) << "the sender's name exactly";
}

// The distance is the first argument times 0.75, over the sine of the smaller half angle. The
// sideways angle follows the box's width over its height: the wide box keeps the lens's own angle
// and gives about 285, the narrow one about 555.
TEST(StaffPortrait, TheNarrowerHalfAngleSetsTheDistance) {
    // 114 x 100: arctan(1.14 x 0.2726) = 17.3 degrees, wider than the 15.25 of the lens.
    EXPECT_NEAR(friends::photo_distance(100, {114, 100}), 100 / std::sin(0.2661627f) * 0.75f, 1e-3f);
    // 50 x 100: arctan(0.5 x 0.2726) = 7.8 degrees decides.
    EXPECT_NEAR(friends::photo_distance(100, {50, 100}), 100 / std::sin(std::atan(0.5f * 0.27263132f)) * 0.75f, 1e-3f);
}

}  // namespace
