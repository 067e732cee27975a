// The help window's pages, F1's cycle, its rebuilds, its drawing, and the level-reset reply.
#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/render/screenshot.hpp"
#include "help/pages.hpp"
#include "help/plugin.hpp"
#include "help/reset.hpp"
#include "help/window.hpp"
#include "i18n/i18n.hpp"
#include "net/addr.hpp"
#include "support/digest/digest.hpp"
#include "support/texts/data_env.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "support/paths/paths.hpp"

namespace {

namespace input = engine::input;

// Gives every number from 120 to 156, both included, a text that names itself, so a page line
// shows which numbered text it was built from.
std::vector<test_texts::Record> help_texts() {
    std::vector<test_texts::Record> out;
    for (std::uint32_t n = 120; n <= 156; ++n) out.push_back({n, "text " + std::to_string(n)});
    return out;
}
// Registered while the program's globals are being set up, before the tests run. googletest owns
// the environment and deletes it, so the pointer is only there to hold the registration.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("help-texts", help_texts()));

// Drops colour and weight and keeps the words, for checks that care only about order and wording.
std::vector<std::string> texts(const std::vector<tooltip::Line>& lines) {
    std::vector<std::string> out;
    for (const auto& l : lines) out.push_back(l.text);
    return out;
}

// The reset line is a whole row, not a blanked one: it stands at index 23 on a page of 25 lines,
// and without it the page has 24 and index 23 is empty. The numbered texts run without a gap,
// index 3 holding 121 and index 21 holding 139.
TEST(Pages, FirstPageWithAndWithoutTheResetLine) {
    const auto with = help::page_lines(0, true), without = help::page_lines(0, false);
    ASSERT_EQ(with.size(), 25u);
    ASSERT_EQ(without.size(), 24u);
    EXPECT_EQ(with[1].text, "text 120");
    EXPECT_TRUE(with[1].bold);
    EXPECT_EQ(with[1].color, tooltip::LineColor::Blue);
    EXPECT_EQ(with[3].text, "text 121");
    EXPECT_EQ(with[21].text, "text 139");
    EXPECT_EQ(with[22].text, "/add str 10 : Add stat points   /list : Every command");
    EXPECT_EQ(with[23].text, "/resetstats : All stat points back to spend (free)");
    EXPECT_EQ(without[23].text, "");
}

// Each key goes into the digest with its translation, so a change to either the key or its wording
// shows. The lines checked after it fix where the numbered texts end, at index 18, and where the
// key lines begin, at 19.
TEST(Pages, ChatPageKeysTable) {
    support::TableDigest d;
    for (const std::string_view k : help::CHAT_KEYS) d.row(k, i18n::tr(k));
    EXPECT_TRUE(d.check("ae9ed25f5072a370"));
    const auto lines = texts(help::page_lines(1, true));
    ASSERT_EQ(lines.size(), 32u);
    EXPECT_EQ(lines[18], "text 156");
    EXPECT_EQ(lines[19], "Y : Chat window");
    EXPECT_EQ(lines[30], "Alt+click the ground : Ping your party");
}

// Drives next_page on bare panes, with no app or key input, and reads the state after every turn.
// The fourth turn shows that closing starts the cycle again at the first page.
TEST(Pages, TheMenuButtonTurnsLikeF1) {
    ui::Panes panes;
    std::vector<std::string> seen;
    for (int i = 0; i < 4; ++i) {
        help::next_page(panes);
        seen.push_back(panes.is_open("help") ? "help" : panes.is_open("help chat") ? "help chat" : "closed");
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"help", "help chat", "closed", "help"}));
}

// The command must be the first word and end there: leading blanks and words after it are fine,
// but "/reset1" and "/resetstats" are other words. The second argument switches the reply off
// altogether, even for an exact match.
TEST(ResetReply, OnlyTheWordSlashResetInAnyCase) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"/reset", true},         {"/ReSeT please", true}, {"  /RESET", true},     {"/resetstats", false},
        {"/reset1", false},       {"/ reset", false},      {"hi /reset", false},  {"", false},
    };
    for (const auto& [line, want] : cases) EXPECT_EQ(help::reset_reply(line, true).has_value(), want) << line;
    EXPECT_FALSE(help::reset_reply("/reset", false)) << "a world with a port offset";
}

// The help plugin in a test app with the menu and typing state it is blocked by. Tests press F1
// through the real key path and read back both the panes, which hold the chosen page, and the
// parts, which are what was built from it.
class Window : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        (void)tooltip::gt(120);  // the text table is read once, from the test program's data
        Toolkit::SetUp();
        // The menu and typing resources are in place before the plugin is added, and one frame
        // runs so that each test starts from a settled app.
        app.init_resource<menu::Menu>();
        app.init_resource<hud::Typing>();
        app.add_plugins(help::HelpPlugin{});
        frame();
    }
    // Press and release each get a frame of their own, so the key is up again before the next call
    // and every call counts as one new press.
    void f1() {
        key(input::Key::of(input::NamedKey::F1), input::KeyCode::F1);
        frame();
        key(input::Key::of(input::NamedKey::F1), input::KeyCode::F1, input::ButtonState::Released);
        frame();
    }
    std::string page() {
        const auto& p = w().resource<ui::Panes>();
        return p.is_open("help") ? "help" : p.is_open("help chat") ? "help chat" : "closed";
    }
    // Counts built windows by their part id. Both pages use the id "help", so a turn from the
    // first page to the second must replace the window, not add another.
    std::size_t windows() {
        std::size_t n = 0;
        for (const ui::Part& part : w().query<const ui::Part>())
            if (part.id == "help") ++n;
        return n;
    }
};

TEST_F(Window, F1TurnsFirstPageSecondPageClosedAndTheWindowFollows) {
    // Shift is sent as a key of its own and held around the whole F1 press, so F1's press and
    // release both happen with it down.
    const auto shift = [&](input::ButtonState s) { key(input::Key::of(input::NamedKey::Shift), input::KeyCode::ShiftLeft, s); };
    // Shift changes nothing: F1 alone turns the pages.
    const struct {
        bool shifted;
        const char* want;
    } presses[] = {{false, "help"}, {false, "help chat"}, {false, "closed"}, {true, "help"}, {false, "help chat"}};
    for (const auto& p : presses) {
        if (p.shifted) shift(input::ButtonState::Pressed);
        f1();
        if (p.shifted) shift(input::ButtonState::Released);
        EXPECT_EQ(page(), p.want) << (p.shifted ? "Shift+F1" : "F1");
        // The pane state alone would not show a window left behind or built twice, so the built
        // parts are counted after every press.
        EXPECT_EQ(windows(), page() == "closed" ? 0u : 1u);
    }
}

TEST_F(Window, StandsInTheCornerOneVirtualPixelBelowTheTop) {
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1280, 960);
    f1();
    const hud::Transform s = hud::scale(w().get<engine::window::Window>(window), hud::Display{});
    // At a scale near 1 a virtual pixel and a screen pixel would round to the same place. The
    // larger scale makes sure the gap at the top is s.scale screen pixels, not one.
    ASSERT_GT(s.scale, 1.5f);
    for (auto [node, part] : w().query<const engine::ui::Node, const ui::Part>())
        if (part.id == "help") {
            EXPECT_EQ(node.left, engine::ui::Val::px(std::round(s.x)));
            EXPECT_EQ(node.top, engine::ui::Val::px(std::round(s.y + s.scale)));
        }
    // The loop above checks nothing when no part matches, so this count is what proves that it
    // ran.
    EXPECT_EQ(windows(), 1u);
}

TEST_F(Window, F1DoesNothingWhileTypingInAnNpcWindowOrTheMenu) {
    const std::vector<std::pair<hud::Typing, bool>> blocks = {
        {hud::Typing{.chat = true}, false},
        {hud::Typing{.npc = true}, false},
        {hud::Typing{}, true},
    };
    // Both resources are written afresh for every row, so a block from the row before cannot be
    // what stops F1 in this one.
    for (const auto& [typing, menu_open] : blocks) {
        w().resource<hud::Typing>() = typing;
        w().resource<menu::Menu>().game_open = menu_open;
        f1();
        EXPECT_EQ(page(), "closed");
    }
}

TEST_F(Window, F1FirstClosesTheItemHelp) {
    f1();
    // The item help is opened straight on the panes, over a help page that is already open. The
    // next F1 is used up by closing it, so the page does not turn.
    w().resource<ui::Panes>().open("item help", {10, 10}, {100, 100});
    f1();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("item help"));
    EXPECT_EQ(page(), "help") << "the page stays";
}

TEST_F(Window, RebuiltForANewScaleNotForNewOffsets) {
    f1();
    // Returns the left and top of the help window, or two default values when there is none. The
    // test compares positions because a window that is not rebuilt keeps the ones it was built
    // with.
    const auto left = [&] {
        for (auto [node, part] : w().query<const engine::ui::Node, const ui::Part>())
            if (part.id == "help") return std::pair{node.left, node.top};
        return std::pair<engine::ui::Val, engine::ui::Val>{};
    };
    const auto before = left();
    // The added width moves the screen offset and leaves the scale alone. The larger size further
    // down changes the scale too, and only then must the position differ.
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(840, 480);
    frame();
    EXPECT_EQ(left(), before) << "a wider window moves the offset only";
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(1280, 960);
    frame();
    EXPECT_NE(left(), before);
}

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("help-drawn") {}
};

// The page is opened through the panes, with no key press, so this test depends on drawing alone.
// It is skipped where no GL context can be made.
TEST_F(Drawn, TheFirstPageStandsInTheTopLeftCorner) {
    (void)tooltip::gt(120);
    if (!open("help window drawn")) GTEST_SKIP() << "no GL context";
    app.init_resource<menu::Menu>();
    app.init_resource<hud::Typing>();
    app.add_plugins(help::HelpPlugin{});
    app.world().resource<ui::Panes>().open("help", {0, 0}, {0, 0});
    const auto im = shot();
    (void)engine::render::save_image(support::binary_dir() + "/help-window.png", im.width, im.height, im.rgba);
    // Text pixels in the corner, black beside the window's right edge far away.
    std::size_t bright = 0;
    // Looks at the first of each pixel's four bytes within the top left 150 by 200 pixels. Pixel
    // (x, y) starts at (y * width + x) * 4, and more than 50 bright ones count as text.
    for (std::uint32_t y = 0; y < 200; ++y)
        for (std::uint32_t x = 0; x < 150; ++x)
            if (im.rgba[(std::size_t(y) * im.width + x) * 4] > 150) ++bright;
    EXPECT_GT(bright, 50u) << "the lines' text";
    // The far pixel must stay dark: a picture that was bright all over would pass the count above
    // without any text being drawn.
    EXPECT_LT(im.rgba[(std::size_t(400) * im.width + 600) * 4], 20);
}

}  // namespace
