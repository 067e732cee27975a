// The fortress HUD's pure steps: the countdown from the minute reports, the panel's key, the
// altar pictures, the digits' places, the shield bar, the banner's slide and pulse, the hero list
// box, and the notice pages with their backings.
#include <gtest/gtest.h>

#include "tooltip/texts.hpp"
#include "ui/text.hpp"
#include "voveved_hud/hud.hpp"

namespace {

using namespace voveved_hud;
using voveved::Voveved;

// Builds a battle in state 4 whose one minute report says 5 minutes and came at clock time `at`.
// The tests below choose how far the clock has run on since then.
Voveved battle(std::uint8_t repeats, float at) {
    Voveved v;
    v.state = 4;
    v.timer = voveved::Timer{5, repeats, at};
    return v;
}

TEST(PanelTime, TheRepeatsTellHowMuchOfTheMinuteIsLeft) {
    struct Case {
        std::uint8_t repeats;
        float ago;
        std::uint32_t seconds;
    };
    // Each repeat stands for 20 s already gone: 60 - 12.4 = 47.6 reads as 47, one repeat gives 27
    // and two give 7. Nine repeats read like two, and a report 75 s old stops at 0 rather than
    // wrapping the unsigned seconds.
    for (const Case c : {Case{0, 12.4f, 47}, Case{1, 12.4f, 27}, Case{2, 12.4f, 7}, Case{9, 12.4f, 7}, Case{0, 75, 0}}) {
        const auto t = time_pair(battle(c.repeats, 100), 100 + c.ago);
        ASSERT_TRUE(t) << int(c.repeats);
        EXPECT_EQ(t->first, 5u);
        EXPECT_EQ(t->second, c.seconds) << "repeats " << int(c.repeats) << ", " << c.ago << " s ago";
    }
}

TEST(PanelTime, NoneBeforeTheBattleOrBeforeAReport) {
    // Each half lacks one condition only: `ready` has a report but is still in state 3, while
    // `silent` is in state 4 and was never sent a report.
    Voveved ready = battle(0, 0);
    ready.state = 3;
    EXPECT_FALSE(time_pair(ready, 1));
    Voveved silent;
    silent.state = 4;
    EXPECT_FALSE(time_pair(silent, 1));
}

TEST(PanelKey, EmptyOffTheFortressOrOutsideStatesThreeAndFour) {
    Voveved v;
    v.state = 3;
    EXPECT_EQ(panel_key(v, voveved::MAP, 0), "[0, 0, 0, 0, 0] 0 -1 0 None");
    EXPECT_EQ(panel_key(v, 0, 0), "");
    v.state = 5;
    EXPECT_EQ(panel_key(v, voveved::MAP, 0), "");
    // The remaining time is part of the key, so the key changes once a second. At 0.5 s there are
    // 59.5 s left, which is cut to 59.
    EXPECT_EQ(panel_key(battle(0, 0), voveved::MAP, 0.5f), "[0, 0, 0, 0, 0] 0 -1 0 Some((5, 59))") << "each second repaints";
}

TEST(PanelAltars, ThePictureFollowsTheAltarsStateAndContracts) {
    struct Case {
        std::uint8_t byte;
        std::optional<std::string_view> picture;
    };
    // The low hex digit picks the picture and a high digit of 1 switches to the second set, where
    // low digits 0 and 3 have a picture too. A high digit of 2 reads like 0, so 0x21 gives the
    // same picture as 0x01.
    for (const Case c : {Case{0x01, "in_main_number1.OZT"}, Case{0x02, "in_main_number2.OZT"}, Case{0x03, std::nullopt},
                         Case{0x00, std::nullopt}, Case{0x11, "in_main_number1_1.OZT"}, Case{0x12, "in_main_number2_1.OZT"},
                         Case{0x13, "in_main_number0_2.OZT"}, Case{0x10, "in_main_number0_2.OZT"}, Case{0x21, "in_main_number1.OZT"}})
        EXPECT_EQ(altar_picture(c.byte), c.picture) << int(c.byte);
}

TEST(PanelDigits, EachNumberReadsAsTwoDigits) {
    // The places are not a fixed grid: the seconds start at 590 for 00 but at 593 for 47, and the
    // gap inside the pair is 10 in one case and 9.8 in the other. A change to the layout has to be
    // checked against both cases.
    EXPECT_EQ(time_digits(0, 0), (std::vector<Digit>{{563, 0}, {573, 0}, {590, 0}, {600, 0}}));
    EXPECT_EQ(time_digits(5, 47), (std::vector<Digit>{{563, 0}, {573, 5}, {593, 4}, {602.8f, 7}}));
    EXPECT_EQ(time_digits(125, 10).size(), 5u) << "three minute digits, no leading zeros";
}

TEST(PanelShield, TheBarLosesItsLeftPartAsTheShieldDrops) {
    EXPECT_FLOAT_EQ(shield_bar(100).rect.w, 89);
    EXPECT_FLOAT_EQ(shield_bar(150).rect.w, 89) << "above 100 the bar is full";
    const Bar half = shield_bar(50);
    // At 50 the bar loses half of 89, which is 44.5. The left edge moves right by as much as the
    // width shrinks, so the right edge stays at 548 + 89 = 637. The picture's crop is cut to whole
    // pixels, hence 44.
    EXPECT_FLOAT_EQ(half.rect.x, 548 + 44.5f);
    EXPECT_FLOAT_EQ(half.rect.w, 89 - 44.5f);
    EXPECT_FLOAT_EQ(half.crop.x0, 44);
}

TEST(ResultBanner, SlidesInStaysPulsingAndSlidesOut) {
    Voveved v;
    v.result = 1;
    v.result_at = 10;
    // The slide counts 25 steps a second and drops the fraction: 0.5 s is 12.5, so step 12. From
    // -329 at 15 a step that gives x = -149, and from 0.3 at 0.02 a step an alpha of 0.54.
    const auto in = banner_at(v, voveved::MAP, 10.5f);
    ASSERT_TRUE(in);
    EXPECT_FLOAT_EQ(in->x, -149) << "f = 12";
    EXPECT_FLOAT_EQ(in->a, 0.54f);
    const auto still = banner_at(v, voveved::MAP, 15);
    ASSERT_TRUE(still);
    EXPECT_FLOAT_EQ(still->x, 150);
    EXPECT_FLOAT_EQ(still->a, 1 - 0.01f * 40) << "p = 250, c = 110";
    // 16.5 s is step 412. The way out starts at step 400, so the banner is 12 steps of 15 past its
    // resting place at 150.
    const auto out = banner_at(v, voveved::MAP, 10 + 16.5f);
    ASSERT_TRUE(out);
    EXPECT_FLOAT_EQ(out->x, 150 + 15 * 12);
    EXPECT_FALSE(banner_at(v, voveved::MAP, 10 + 17.28f)) << "432 steps";
    EXPECT_FALSE(banner_at(v, 0, 15)) << "off the fortress";
    v.result = 2;
    EXPECT_FALSE(banner_at(v, voveved::MAP, 15));
}

TEST(ResultBanner, AClockBehindTheResultCountsAsItsFirstStep) {
    Voveved v;
    v.result = 0;
    v.result_at = 10;
    // Without the limit, 2 - 10 = -8 s would be step -200 and put the banner far off to the left.
    // It is held at step 0, where x is -329 and alpha 0.3.
    EXPECT_EQ(banner_at(v, voveved::MAP, 2), (BannerAt{-329, 0.3f}));
}

TEST(HeroesBox, HeadingHeroesEmptyLineAndClosingTexts) {
    Voveved won;
    won.result = 1;
    won.heroes = {{"Elfa", 9100, 4, 3}};
    const ui::Ask a = heroes_box(won);
    ASSERT_TRUE(a.styles);
    EXPECT_EQ(a.styles->paragraph_looks.size(), 5u) << "heading, one hero, empty line, two closing texts";
    EXPECT_EQ(a.styles->paragraph_looks[0].colour, ORANGE);
    // The runs of spaces are part of what is checked, since the columns of the list are made by
    // padding the text.
    EXPECT_NE(a.text.find("1      Elfa      "), std::string::npos);
    EXPECT_NE(a.text.find("      9100"), std::string::npos);
    Voveved lost;
    lost.result = 0;
    const ui::Ask b = heroes_box(lost);
    ASSERT_TRUE(b.styles);
    EXPECT_EQ(b.styles->paragraph_looks.size(), 3u) << "an empty list still has the heading, the empty line and the text";
}

TEST(Notices, APageEveryTenSecondsInTurn) {
    // The page is the whole number of tens of seconds, modulo 4: 25 s gives 2 and 40 s is back at
    // 0. A time below zero must not turn into a huge unsigned page, so it counts as page 0.
    EXPECT_EQ(notice_page(0), 0u);
    EXPECT_EQ(notice_page(25), 2u);
    EXPECT_EQ(notice_page(39.9f), 3u);
    EXPECT_EQ(notice_page(40), 0u);
    EXPECT_EQ(notice_page(-3), 0u);
}

TEST(Notices, TheBackingIsFourWiderThanTheBoldText) {
    EXPECT_FLOAT_EQ(backing_width(""), 4);
    EXPECT_FLOAT_EQ(backing_width("100%"), 4 + ui::text_width("100%", true));
    // The line above takes its width from the same function the code may use; this one pins a
    // number, so a change in the bold widths is noticed as well.
    EXPECT_FLOAT_EQ(backing_width("W"), 4 + 9.44f);
}

}  // namespace
