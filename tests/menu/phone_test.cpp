// The phone options window: its placement on large and small screens, the rows of its four
// tabs by screen size, the quality presets and volume steps, and the squeezed row pitch.
#include <gtest/gtest.h>

#include "tests/menu/fixture.hpp"
#include "vocab/hud/screen.hpp"

namespace menu {
namespace {

// Covers the phone window at two levels. Most tests call plan, phone_rows, quality_of and
// volume_steps directly with a made-up window, record or RowFacts and check the returned values.
// The PhoneApp tests run the menu and look at the spawned nodes; they set touch_build before
// start(), then the cover and the window size, and need a frame after that for the nodes to
// follow.
class Phone : public support::ScreenState {};

TEST_F(Phone, PlacementOnLargeAndSmallScreens) {
    touch_build(true);
    const struct {
        std::uint32_t w, h;
        Placement want;  // x and y from the window's corner, before hud::scale's offsets
    } cases[] = {
        {1024, 768, {.x = 192, .y = 67, .v = 640, .h = 552, .k = 1.6f, .p = 58, .fs = 18, .th = 44, .sw = 291, .a = 1.9f, .o = 22, .large = true}},
        {800, 400, {.x = 160, .y = 6, .v = 480, .h = 375, .k = 1.2f, .p = 42.8f, .fs = 15, .th = 36, .sw = 193, .a = 1.45f, .o = 17}},
    };
    for (const auto& c : cases) {
        const engine::window::Window win = window(c.w, c.h);
        const std::optional<Placement> got = plan(win, display, true);
        // Ends the test before the empty optional is dereferenced below.
        ASSERT_TRUE(got);
        const hud::Transform s = hud::scale(win, display);
        Placement want = c.want;
        // The table is in window pixels, while plan answers in the HUD's own coordinates: the
        // offsets of hud::scale are taken off, and the zoom is the inverse of its scale, so that
        // the two cancel out when drawn.
        want.x -= s.x, want.y -= s.y, want.zoom = 1 / s.scale;
        SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h);
        const Placement& g = *got;
        // The computed floats are compared with a small tolerance; `large` is a bool and is
        // checked apart.
        for (auto [a, b] : {std::pair{g.x, want.x}, {g.y, want.y}, {g.v, want.v}, {g.h, want.h}, {g.k, want.k},
                            {g.p, want.p}, {g.fs, want.fs}, {g.th, want.th}, {g.sw, want.sw}, {g.a, want.a},
                            {g.zoom, want.zoom}, {g.o, want.o}})
            EXPECT_NEAR(a, b, 0.001f);
        EXPECT_EQ(g.large, want.large);
    }
    EXPECT_FALSE(plan(window(1024, 768), display, false)) << "no placement on the desktop layout";
}

TEST(PhoneRows, TabletsAndPhonesOfferTheirOwnRows) {
    Menu m;
    // The two differ in the tablet flag and in the short side: 400 lies below the 600 from which
    // the pad-layout row is offered, 768 above it.
    RowFacts phone{.handheld = true, .window_short = 400, .game_short = 400};
    RowFacts tablet{.tablet = true, .handheld = true, .window_short = 768, .game_short = 768};
    auto labels = [](const std::vector<PhoneRow>& rows) {
        std::vector<std::string_view> out;
        for (const PhoneRow& r : rows) out.push_back(r.label);
        return out;
    };
    // std::get throws if the row holds another kind of control, so a moved row fails the test
    // instead of being misread.
    auto choices = [](const PhoneRow& r) { return std::get<Ctl::Choices>(r.control.ctl); };
    EXPECT_EQ(labels(phone_rows(m, 1, phone)).front(), "menu.quality") << "no pad-layout row under 600";
    EXPECT_EQ(labels(phone_rows(m, 1, tablet)).front(), "menu.pad_layout");
    EXPECT_EQ(phone_rows(m, 0, phone).size(), 7u);
    EXPECT_EQ(phone_rows(m, 1, tablet).size(), 6u);
    // The same row offers another setting by device: upright chat on a phone, split chat on a
    // tablet. Neither is decided in the record, so the selected choice is the device's default.
    const auto chat_phone = choices(phone_rows(m, 2, phone)[0]);
    ASSERT_EQ(chat_phone.size(), 2u);
    EXPECT_EQ(chat_phone[0].action, (Btn{Btn::UprightChat, 1}));
    EXPECT_TRUE(chat_phone[0].selected) << "upright while undecided";
    const auto chat_tablet = choices(phone_rows(m, 2, tablet)[0]);
    EXPECT_EQ(chat_tablet[1].action, (Btn{Btn::SplitChat, 1}));
    EXPECT_TRUE(chat_tablet[1].selected) << "split while undecided";
    m.fps = 0;
    // Index 2 on a phone but 3 on a tablet, whose tab starts with the additional pad-layout row.
    const auto rates_phone = choices(phone_rows(m, 1, phone)[2]);
    EXPECT_EQ(rates_phone.size(), 2u) << "30 and 60 on a phone";
    EXPECT_TRUE(std::ranges::none_of(rates_phone, &Ctl::Choice::selected)) << "Max selects no segment";
    EXPECT_EQ(choices(phone_rows(m, 1, tablet)[3]).size(), 3u);
    // The area volume alone, and as low as 3, is enough for the sound toggle to be on.
    m.effects = m.music = 0, m.area = 3;
    EXPECT_TRUE(std::get<Ctl::Toggle>(phone_rows(m, 3, phone)[2].control.ctl).on);
}

TEST(PhoneRows, TheManaChoices) {
    Menu m;
    // A 3 selects "30%" and not the fourth choice, so the value is no index into the list.
    const RowFacts f{.mana_at = 3, .handheld = true};
    const auto mana = std::get<Ctl::Choices>(phone_rows(m, 0, f)[1].control.ctl);
    std::vector<std::pair<std::string, bool>> got;
    for (const Ctl::Choice& c : mana) got.emplace_back(c.label, c.selected);
    EXPECT_EQ(got, (std::vector<std::pair<std::string, bool>>{{"Off", false}, {"20%", false}, {"30%", true}, {"50%", false}}));
}

// A preset is recognised when effects, frame rate and resolution all match: off, 30 and 50 for the
// saver, off, 60 and 75 for balanced, on, 60 and 100 for the best on a phone. One other value,
// such as a resolution of 90, gives none. The record is carried from step to step, so the order of
// the lines matters.
TEST(Quality, PresetsAndSteps) {
    Menu m;
    m.enhanced_effects = false, m.fps = 30, m.scale = 50;
    EXPECT_EQ(quality_of(m, false), Quality::Saver);
    m.fps = 60, m.scale = 75;
    EXPECT_EQ(quality_of(m, false), Quality::Balanced);
    m.enhanced_effects = true, m.scale = 100;
    EXPECT_EQ(quality_of(m, false), Quality::Best);
    EXPECT_EQ(quality_of(m, true), std::nullopt) << "a tablet's best runs at 120";
    m.fps = 120;
    EXPECT_EQ(quality_of(m, true), Quality::Best);
    m.scale = 90;
    EXPECT_EQ(quality_of(m, true), std::nullopt);
    // Percent are rounded to the nearest tenth, halves up: 4 gives 0, 5 gives 1, 94 gives 9 and 95
    // gives 10.
    const std::pair<std::uint8_t, std::uint8_t> steps[] = {{0, 0}, {4, 0}, {5, 1}, {94, 9}, {95, 10}, {100, 10}};
    for (auto [v, q] : steps) EXPECT_EQ(volume_steps(v), q) << int(v);
}

class PhoneApp : public menu_test::MenuApp {};

TEST_F(PhoneApp, TheGameTabIsSqueezedAndEveryNodeZoomed) {
    touch_build(true);
    record.options_open = true;
    start();
    w().resource<Cover>().phone = true;
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1024, 768);
    frame();
    // Four tabs, where the desktop window has three.
    EXPECT_EQ(count(Btn::Tab), 4u);
    EXPECT_EQ(count(Btn::ManaLevel), 4u);
    // Counts the nodes without hud::Zoom instead of those with it, so a newly added node that
    // lacks it fails the test.
    std::size_t unzoomed = 0;
    for (auto [e, part] : w().query<menu_test::Entity, const MenuPart>())
        if (!w().has<hud::Zoom>(e)) ++unzoomed;
    EXPECT_EQ(unzoomed, 0u);
}

TEST_F(PhoneApp, TheSmallWindowsCloseKeepsItsSizeOverTheTouchBar) {
    touch_build(true);
    record.options_open = true;
    start();
    w().resource<Cover>().phone = true;
    w().resource_mut<hud::Display>()->touch = true;
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(800, 400);
    frame();
    frame();
    const std::optional<menu_test::Entity> close = button(Btn{Btn::CloseOptions});
    ASSERT_TRUE(close);
    // 54 x 30 at the small layout's scale 1.45, in window pixels, although it reaches below
    // virtual row 429, where the touch bar is larger.
    const engine::ui::Node& node = w().get<engine::ui::Node>(*close);
    // Rounded to whole pixels: 54 x 1.45 = 78.3 gives 78, and 30 x 1.45 = 43.5 gives 44.
    EXPECT_NEAR(node.width.value, 78, 0.01f);
    EXPECT_NEAR(node.height.value, 44, 0.01f);
}

}  // namespace
}  // namespace menu
