// The overlays as the menu draws them: the game menu and its banner and badge, the desktop
// options window's tabs and rows, the bar's menu, the Move list with its greyed, red and usable
// rows, and when they are rebuilt.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>

#include "support/sandbox/log_capture.hpp"
#include "tests/menu/fixture.hpp"
#include "worlds/worlds.hpp"

namespace menu {
namespace {

using menu_test::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

using B = Btn;

// Runs the menu in an app and looks at the entities it spawns: button tags, texts and their
// colours. A test fills `record` before start(); afterwards it changes the running record through
// m(), or a resource such as hud::Stats, and calls frame() to let the overlays follow. Reading
// before that frame would show the old state.
class Overlays : public menu_test::MenuApp {
protected:
    // Keeps the order in which buttons() visits them, so a test can compare the order as well as
    // the set.
    std::vector<B::Tag> tags() {
        std::vector<B::Tag> out;
        for (auto [e, b] : buttons()) out.push_back(b.tag);
        return out;
    }
    // The entities themselves show whether anything was rebuilt: a rebuild spawns new ones, so an
    // equal list before and after a frame means that the old ones stayed.
    std::vector<Entity> all_parts() {
        std::vector<Entity> out;
        for (Entity e : w().query<Entity, engine::ecs::With<MenuPart>>()) out.push_back(e);
        return out;
    }
    // The colours of the overlays' texts that read `text`, in spawn order.
    std::vector<engine::render::Color> colours_of(std::string_view text) {
        std::vector<engine::render::Color> out;
        for (auto [e, t, c] : w().query<Entity, const eui::Text, const eui::TextColor>())
            if (t.text == text && w().has<MenuPart>(e)) out.push_back(c.color);
        return out;
    }
    // One match is enough, as several rows can show the same text, a level for instance, in
    // different colours.
    bool coloured(std::string_view text, engine::render::Color c) {
        const std::vector<engine::render::Color> all = colours_of(text);
        return std::ranges::find(all, c) != all.end();
    }
};

TEST_F(Overlays, TheGameMenuHasItsEightButtonsInOrder) {
    record.game_open = true;
    start();
    EXPECT_EQ(tags(), (std::vector<B::Tag>{B::ExitGame, B::SelectServer, B::SwitchCharacter, B::Options, B::News,
                                            B::Shortcuts, B::ReportProblem, B::CloseMenu}));
    for (const char* label : {"Exit game", "Select server", "Switch character", "Option", "News", "Shortcuts",
                              "Report a problem", "Cancel"})
        EXPECT_TRUE(shows(label)) << label;
}

TEST_F(Overlays, ACountdownShowsTheBannerInsteadOfTheButtons) {
    record.game_open = true;
    // With leave_at this far off the count is still 5 when the banner is read.
    record.leave = 1, record.leave_count = 5, record.leave_at = 1e9f;
    start();
    EXPECT_TRUE(buttons().empty());
    EXPECT_TRUE(shows("Moving back to server selection window. (5)"));
    EXPECT_TRUE(m().game_open);
}

// Unread are the items with an id above `seen`: 1, 2, 3 with 1 seen leave two. Twelve unread show
// as "9+", and with none left there is no badge.
TEST_F(Overlays, TheNewsBadgeCountsUnreadItems) {
    record.game_open = true;
    start();
    const struct {
        std::vector<std::uint32_t> items;
        std::uint32_t seen;
        std::optional<std::string> badge;
    } cases[] = {{{1, 2, 3}, 1, "2"}, {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 0, "9+"}, {{4, 5}, 5, std::nullopt}};
    for (const auto& c : cases) {
        web::News news;
        for (std::uint32_t id : c.items) news.items.push_back({id, "", "", ""});
        news.seen = c.seen;
        w().insert_resource(std::move(news));
        frame();
        // Both texts are looked up in each case, so a badge left over from the case before fails
        // as well.
        const bool nine = shows("9+"), two = shows("2");
        EXPECT_EQ(nine, c.badge == "9+");
        EXPECT_EQ(two, c.badge == "2");
    }
}

TEST_F(Overlays, DesktopTabsAndRows) {
    record.options_open = true;
    record.tab = 3;  // a phone's Sound tab is the computer's third
    start();
    // Three tabs here, so the stored 3 has to fall back to the last, index 2, which holds the
    // sound rows checked next.
    EXPECT_EQ(count(B::Tab), 3u);
    for (B::Tag t : {B::WhisperSound, B::MasterVolume, B::MusicVolume, B::EffectsVolume, B::AreaVolume})
        EXPECT_EQ(count(t), 1u) << int(t);
    EXPECT_TRUE(shows("Master 100%"));
    // A frame rate of 0 means no limit and shows as "Max".
    m().tab = 1, m().fps = 0, m().scale = 75;
    frame();
    EXPECT_TRUE(shows("Max"));
    EXPECT_TRUE(shows("75%"));
    EXPECT_EQ(count(B::FrameRateStep), 1u);
    m().tab = 0;
    frame();
    for (B::Tag t : {B::AutoAttack, B::ManaStep, B::PlayerNames, B::WheelZoom, B::KeepAwake, B::WikiPrivacy,
                     B::DeleteAccount, B::UsageStats})
        EXPECT_EQ(count(t), 1u) << int(t);
    EXPECT_EQ(count(B::CloseOptions), 1u);
}

TEST_F(Overlays, TheBarsMenuOffersItsFiveEntriesOnAComputer) {
    record.bar_menu = true;
    start();
    EXPECT_EQ(tags(), (std::vector<B::Tag>{B::BarGameMenu, B::BarHelp, B::BarGuild, B::BarMove, B::BarMap}));
    EXPECT_EQ((w().query<Entity, const RowText>().count()), 5u);
}

TEST_F(Overlays, MoveRowsAreUsableGreyOrRed) {
    // Worlds exist for maps 0 and 3 alone. A row without a world is grey and has no button,
    // however high the hero's level.
    world_of(0);
    world_of(3);
    record.move_open = true;
    start();
    // Enough for Noria, which asks for level 10 and 2000 zen.
    w().insert_resource(hud::Stats{.class_ = 1, .zen = 2500, .level = 15});
    frame();
    // Arena (map 6) has no world here; Dodiduze and Noria are usable; Devias has none either.
    EXPECT_EQ(tags(), (std::vector<B::Tag>{B::Warp, B::Warp, B::CloseMove}));
    EXPECT_TRUE(button(B{B::Warp, 2}).has_value());
    EXPECT_TRUE(coloured("Arena", engine::render::Color::srgb8(110, 110, 110)));
    EXPECT_TRUE(coloured("Noria", engine::render::Color::srgb8(255, 255, 255)));
    // At level 5 both usable rows lose their button. The row turns dark red, and the value that
    // falls short gets the brighter red: the 10, but not the 2000, as 2500 zen still cover it.
    w().resource<hud::Stats>().level = 5;  // the signature changes: a rebuild
    frame();
    EXPECT_EQ(count(B::Warp), 0u);
    EXPECT_TRUE(coloured("Noria", engine::render::Color::srgb8(164, 39, 17)));
    EXPECT_TRUE(coloured("10", engine::render::Color::srgb8(255, 51, 26))) << "the level is short";
    EXPECT_TRUE(coloured("2000", engine::render::Color::srgb8(164, 39, 17))) << "the money is not";
    w().insert_resource(windows::Hero{.pk = 5});
    // Level and money are both enough now, so the missing buttons can come from the pk value
    // alone.
    w().resource<hud::Stats>().level = 50;
    frame();
    EXPECT_EQ(count(B::Warp), 0u) << "a murderer warps nowhere";
}

TEST_F(Overlays, TwoThirdsOfEachLevelForTheFourthAndFifthClass) {
    record.move_open = true;
    start();
    // Two thirds of 50, rounded down, is 33. The full 50 must then be nowhere in the list.
    w().insert_resource(hud::Stats{.class_ = 5, .level = 1});
    frame();
    EXPECT_TRUE(shows("33"));  // Arena, Dungeon3 and the lower Lost Tower, level 50
    EXPECT_FALSE(shows("50"));
    // Level 400 is an exception and stays whole for class 4, where two thirds would be 266. Class
    // 3 pays the full level.
    EXPECT_EQ(shown_level(400, 4), 400);
    EXPECT_EQ(shown_level(30, 4), 20);
    EXPECT_EQ(shown_level(30, 3), 30);
}

TEST_F(Overlays, AFirstRowBeyondTheEndShowsTheLastPage) {
    record.move_open = true;
    // Far past the end on purpose. With 31 rows and 26 a page the last first row is 31 - 26 = 5,
    // so rows 5 to 30 are drawn and row 4 is not.
    record.warp_scroll = 100;
    start();
    const std::vector<Warp>& list = w().resource<Moves>().list();
    // Stops the test here if the list changes its length, before the fixed indices below reach
    // past its end.
    ASSERT_EQ(list.size(), 31u);
    EXPECT_TRUE(shows(list[5].name));
    EXPECT_FALSE(shows(list[4].name));
    EXPECT_TRUE(shows(list[30].name));
}

// Arguments are the first row, the number of rows, whether rows are large, and the wheel's lines,
// negative for down. Parts of a line round away from zero: -2.5 from row 2 moves three rows to 5,
// well below the limit 39 - 26 = 13.
TEST(ScrollStep, WithinTheLastFullPage) {
    EXPECT_EQ(scroll_step(0, 12, true, -1), 1u);
    EXPECT_EQ(scroll_step(1, 12, true, -3), 1u) << "11 large rows a page: 0 or 1";
    EXPECT_EQ(scroll_step(1, 12, true, 0.2f), 0u) << "a part of a line moves one row";
    EXPECT_EQ(scroll_step(0, 20, false, -2), 0u) << "shorter than a page of 26";
    EXPECT_EQ(scroll_step(2, 39, false, -2.5f), 5u);
}

TEST_F(Overlays, TheWheelScrollsTheListUnderThePointer) {
    record.move_open = true;
    start();
    pointer_at({300, 100});  // beside the list
    wheel(-2);
    frame();
    EXPECT_EQ(m().warp_scroll, 0u);
    pointer_at({100, 100});
    wheel(-2);
    frame();
    EXPECT_EQ(m().warp_scroll, 2u);
    // From row 2 nine more lines would lead to 11; the step ends at the last full page.
    wheel(-9);
    frame();
    EXPECT_EQ(m().warp_scroll, 5u) << "31 rows, 26 a page";
    frame();
    EXPECT_TRUE(shows(w().resource<Moves>().list()[5].name));
}

TEST_F(Overlays, AResizeRebuildsOnlyWhatDependsOnTheWindow) {
    record.options_open = true;
    start();
    const std::vector<Entity> before = all_parts();
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(800, 600);
    frame();
    EXPECT_EQ(all_parts(), before) << "the options window does not depend on the size";
    // Opened without a resize, so that the list taken next already holds the game menu and the
    // second resize is the one thing that can change it.
    m().game_open = true;
    frame();
    const std::vector<Entity> with_menu = all_parts();
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(640, 480);
    frame();
    EXPECT_NE(all_parts(), with_menu) << "the game menu is rebuilt";
}

TEST_F(Overlays, ACommonFrameRebuildsNothing) {
    // All four at once: one overlay that rebuilds itself on every frame is enough to change the
    // list.
    record.game_open = record.options_open = record.move_open = record.bar_menu = true;
    start();
    const std::vector<Entity> before = all_parts();
    frame(3);
    EXPECT_EQ(all_parts(), before);
}

}  // namespace
}  // namespace menu
