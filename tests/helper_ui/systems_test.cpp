// The window's systems in the toolkit's headless app with a loose line and frames of 100 ms:
// Shift+Z and its refusals, the settings sent a second after the last change or at once as
// the window closes (and never for a change undone), Save by a click, the redraw only on a
// change (once a minute while the helper runs), the dark number texts and the developer
// switches that open and preset the window.
#include <gtest/gtest.h>

#include <chrono>
#include <set>

#include "engine/base/env.hpp"
#include "helper_ui/plugin.hpp"
#include "helper_ui/systems.hpp"
#include "net/net.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper_ui/logged.hpp"
#include "tests/helper_ui/window_app.hpp"
#include "vocab/chat/log.hpp"

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
namespace input = engine::input;

using helper_ui_test::WindowApp;

// The pane is 190 wide, so a left edge of 450 puts its right edge at 640. drawn() gives the
// entities of the window's nodes and has to be empty again after closing. The last press checks
// the guard on hud::Typing: while its chat flag is set, the shortcut leaves the window closed.
TEST_F(WindowApp, ShiftZOpensAndClosesTheWindowUnlessSomeoneTypes) {
    frame();
    shift_z();
    ASSERT_TRUE(panes().is_open(helper_ui::PANE));
    EXPECT_EQ(panes().rect(helper_ui::PANE)->x0, 450);
    EXPECT_FALSE(drawn().empty());
    shift_z();
    EXPECT_FALSE(panes().is_open(helper_ui::PANE));
    EXPECT_TRUE(drawn().empty()) << "the window's nodes go with it";
    w().resource_mut<hud::Typing>()->chat = true;
    shift_z();
    EXPECT_FALSE(panes().is_open(helper_ui::PANE)) << "the chat line has the keyboard";
}

// One refused press has three results that belong together: no pane, one chat line and a log entry
// with the same text. Comparing the whole chat also catches a line written twice.
TEST_F(WindowApp, BelowLevel20TheWindowIsRefusedInTheChat) {
    support::LogCapture log;
    w().resource_mut<hud::Stats>()->level = 15;
    frame();
    shift_z();
    EXPECT_FALSE(panes().is_open(helper_ui::PANE));
    const std::string text = "The Kessa Helper can be used from level 20.";
    EXPECT_EQ(chat(), std::vector<std::string>{text});
    EXPECT_TRUE(log.has(logged::helper_ui::REFUSED, text));
}

TEST_F(WindowApp, ChangesGoOutASecondAfterTheLastOne) {
    frame();
    shift_z();
    ASSERT_TRUE(saves().empty()) << "opening sends nothing";
    // A new value every half second for five seconds.
    for (int i = 0; i < 10; ++i) {
        // Each round writes a value not used before, 20 up to 29, and then runs 5 frames of 100
        // ms. Half a second is shorter than the wait, and the next change starts the wait anew, so
        // five seconds pass without a save.
        setup().config.home_after = std::uint16_t(20 + i);
        frame(5);
        ASSERT_TRUE(saves().empty()) << "change " << i;
    }
    // The last round already ran 0.5 s after writing 29. Four more frames make 0.9 s, still
    // silent; the two after them make 1.1 s, past the second.
    frame(4);
    EXPECT_TRUE(saves().empty()) << "0.9 s after the last change";
    frame(2);
    // Reading saves() also empties it: the check 20 frames later expects nothing although a save
    // was read here. The result is therefore kept in a variable for both checks below.
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    // The settings begin after the first four bytes of what was sent, so these are skipped before
    // loading.
    EXPECT_EQ(helper::Config::load(std::span(sent[0]).subspan(4)).home_after, 29);
    frame(20);
    EXPECT_TRUE(saves().empty());
}

TEST_F(WindowApp, AChangeUndoneWithinASecondSendsNothing) {
    frame();
    shift_z();
    // Potion has to start out true, or the second write would not undo the first. The change
    // stands for 0.3 s; the 3 s after it would show a save if any change, and not a difference
    // from the stored settings, set it off.
    setup().config.potion = false;
    frame(3);
    setup().config.potion = true;
    frame(30);
    EXPECT_TRUE(saves().empty());
}

TEST_F(WindowApp, ClosingSendsUnsentChangesAtOnceAndNothingWithoutThem) {
    support::LogCapture log;
    frame();
    shift_z();
    shift_z();
    EXPECT_TRUE(saves().empty()) << "closed without changes";
    shift_z();
    setup().config.repair = true;
    // Only 0.3 s pass here, so the timed save is not yet due and the one found below comes from
    // the closing itself.
    frame(3);
    shift_z();
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(helper::Config::load(std::span(sent[0]).subspan(4)).repair);
    EXPECT_TRUE(log.has(logged::helper_ui::STORED, "as the window closed"));
    EXPECT_FALSE(ui().saved);
    frame(20);
    EXPECT_TRUE(saves().empty());
}

TEST_F(WindowApp, SaveByAClickSendsOnceAndClosesTheWindow) {
    frame();
    shift_z();
    setup().config.zen = false;
    frame();
    // The point is counted from the window's left edge at 450, so a different place or layout
    // needs new numbers here. The change is only a frame old, which leaves the click as the cause
    // of the save.
    click({450 + 116 + 26, 390 + 13});
    EXPECT_FALSE(panes().is_open(helper_ui::PANE));
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(helper::Config::load(std::span(sent[0]).subspan(4)).zen);
    frame(20);
    EXPECT_TRUE(saves().empty()) << "keep finds nothing more to send";
}

TEST_F(WindowApp, SettingOpensThePotionPageBesideTheWindowAndClosingTakesItAlong) {
    frame();
    shift_z();
    click({450 + 130 + 19, 94 + 12});
    ASSERT_TRUE(panes().is_open(helper_ui::SIDE));
    // The side page stands directly left of the window: 450 - 190 = 260.
    EXPECT_EQ(panes().rect(helper_ui::SIDE)->x0, 260);
    EXPECT_EQ(ui().page, (helper_ui::Page{helper_ui::Page::Kind::Potion, 0}));
    EXPECT_FALSE(nodes_of(helper_ui::SIDE).empty());
    // Its mana bar pressed at 70 %: x 260 + 21 + 65.
    click({346, 152});
    EXPECT_EQ(setup().config.mana_at, 7);
    shift_z();
    EXPECT_FALSE(panes().is_open(helper_ui::SIDE));
    EXPECT_FALSE(ui().page);
    EXPECT_TRUE(nodes_of(helper_ui::SIDE).empty());
}

TEST_F(WindowApp, TheWindowIsRedrawnOnlyWhenWhatItShowsChanges) {
    frame();
    shift_z();
    const auto first = drawn();
    frame(5);
    // The sets hold entities, so equal sets mean that no node was replaced. After a change the two
    // sets must share none, as the window is then built anew as a whole.
    EXPECT_EQ(drawn(), first);
    setup().config.hunt_range = 2;
    frame();
    const auto second = drawn();
    EXPECT_TRUE(std::ranges::none_of(second, [&](Entity e) { return first.contains(e); }));
    frame(15);  // the change sent, which the window's state shows as well

    // A running helper: once a minute for the cost lines, not in between.
    auto& h = *w().resource_mut<helper::Helper>();
    // The start is set to the app's present time so that the minutes count from zero. With the 550
    // frames the helper has run for about 55 s, and with 60 more for about 61 s.
    h.running = true;
    h.started = w().resource<engine::time::Time<>>().elapsed_secs();
    frame();
    const auto running = drawn();
    frame(550);
    EXPECT_EQ(drawn(), running) << "55 s in";
    frame(60);
    EXPECT_NE(drawn(), running) << "past the minute";
}

TEST_F(WindowApp, NumberFieldsShowTheirSettingsInBlack) {
    setup().config.home_after = 42;
    frame();
    shift_z();
    EXPECT_EQ(w().resource<ui::Fields>().get(helper_ui::PANE, "away"), "42");
    bool dark = false;
    // The text is a child entity of the field's box, so its colour is looked up there. If no box
    // or no coloured child is found, dark stays false and the test fails.
    for (auto [box, children] : w().query<const ui::FieldBox, const engine::ecs::Children>())
        if (box.field == "away")
            for (Entity c : children)
                if (auto colour = w().try_get<engine::ui::TextColor>(c))
                    dark = colour->color.r == 0 && colour->color.g == 0 && colour->color.b == 0;
    EXPECT_TRUE(dark);
}

TEST_F(WindowApp, TypedNumbersAreTakenAndHeldToTheirLargestValue) {
    support::LogCapture log;
    setup().config.gear[1].on = true;  // its level field shows only while the row is used
    frame();
    shift_z();
    auto& fields = *w().resource_mut<ui::Fields>();
    // The fields of the hunting page, then the obtaining page's (a field not drawn lets go of the keyboard).
    const std::tuple<std::uint8_t, const char*, const char*, const char*> cases[] = {
        {0, "away", "1234", "999"}, {0, "d1", "+7", "7"}, {0, "d2", "x1", "x1"}, {1, "lv1", "20", "15"}};
    // Each text is put into the focused field as if typed, and the next frame takes it. 1234 is
    // held to 999 and 20 to 15, in the field as well as in the setting; +7 is read as 7 and shown
    // without its sign; x1 stays as typed and leaves the setting alone.
    for (const auto& [tab, id, typed, shown] : cases) {
        if (ui().tab != tab) {
            ui().tab = tab;
            frame();
        }
        fields.focus = ui::FieldKey{helper_ui::PANE, id};
        fields.set(helper_ui::PANE, id, typed);
        frame();
        EXPECT_EQ(w().resource<ui::Fields>().get(helper_ui::PANE, id), shown) << id;
    }
    EXPECT_EQ(setup().config.home_after, 999);
    EXPECT_EQ(setup().config.gear[1].level, 15);
    EXPECT_EQ(setup().config.every[1], 7);
    EXPECT_EQ(setup().config.every[2], 5) << "unreadable text changes nothing";
    EXPECT_TRUE(log.has(logged::helper_ui::FIELD, "away", 999));
}

TEST(NamesWindow, TakesOnlyAnItemThatIsExactlyHelper) {
    // The list is split at commas only and its items are compared as they are: "inv, helper" fails
    // because its second item starts with a space, and "Helper" because case counts.
    const std::pair<const char*, bool> cases[] = {
        {"helper", true}, {"inv,helper", true}, {"helper,char", true}, {"helpers", false}, {"inv, helper", false},
        {"", false}, {"Helper", false},
    };
    for (const auto& [list, named] : cases) EXPECT_EQ(helper_ui::names_window(list), named) << list;
}

TEST_F(WindowApp, VornOpenOpensTheWindowOnTheTabAskedAndHeldToTheLast) {
    const env::Scoped open("VORN_OPEN", "inv,helper"), tab("VORN_HELPER_TAB", "7");
    frame();
    EXPECT_TRUE(panes().is_open(helper_ui::PANE));
    EXPECT_EQ(ui().tab, 2);
}

TEST_F(WindowApp, ATabThatIsNoNumberStillOpensTheWindow) {
    const env::Scoped open("VORN_OPEN", "helper"), tab("VORN_HELPER_TAB", "two");
    frame();
    EXPECT_TRUE(panes().is_open(helper_ui::PANE));
    EXPECT_EQ(ui().tab, 0);
}

TEST_F(WindowApp, ThePresetModeWaitsForTheServersSettingsAndActsOnce) {
    const env::Scoped mode("VORN_HELPER_MODE", "gather");
    // While settled is false the preset has to wait, or the server's settings could still replace
    // it.
    setup().settled = false;
    frame(3);
    EXPECT_FALSE(setup().config.gather);
    setup().settled = true;
    frame();
    EXPECT_TRUE(setup().config.gather);
    EXPECT_FALSE(setup().config.home);
    // Undoing the preset by hand shows that it is not applied again in later frames.
    setup().config.gather = false, setup().config.roam = true;
    frame(3);
    EXPECT_TRUE(setup().config.roam) << "the player's change stands";
    EXPECT_FALSE(setup().config.gather);
}

TEST_F(WindowApp, ThePresetSaveSendsTheSettingsWithoutTheBasicSkill) {
    // The order within the frame matters: the settings go out with skill 3 first, and only then
    // does 9 take its place in the config. The other way round, the developer's basic skill would
    // be stored with the player's settings.
    const env::Scoped save("VORN_HELPER_SAVE", "1"), basic("VORN_HELPER_BASIC", "9");
    setup().config.skills[0] = 3;
    frame();
    const auto sent = saves();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(helper::Config::load(std::span(sent[0]).subspan(4)).skills[0], 3);
    EXPECT_EQ(setup().config.skills[0], 9);
    EXPECT_TRUE(setup().sent);
}

}  // namespace
