// The chat window in a running app: opening it, the frame and the body drawn only when their
// inputs change, clicks answered before the redraw of the same frame, the message line's
// keyboard and the find field, the wheel, and nothing at all outside the playing screen.
#include "window.hpp"

#include "chatwin/frame.hpp"
#include "engine/base/env.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/chatwin/logged.hpp"
#include "vocab/chat/chat.hpp"
#include "vocab/friends/messenger.hpp"
#include "vocab/menu/menu.hpp"

#include <limits>
#include <map>

namespace chatwin_test {

using namespace logged::chatwin;
namespace {

using chatwin::Act;
namespace input = engine::input;

TEST(Show, DefaultPlacesAndOnePane) {
    ui::Panes panes;
    chatwin::show(panes, std::nullopt, false);
    // A Rect holds left, top, right and bottom, while a Box holds a corner and a size. The default
    // place of 480 x 340 at 8, 50 therefore reads 488, 390 here, and the box 20, 30, 300, 200
    // further down reads 320, 230.
    EXPECT_EQ(panes.rect("chat_win"), (ui::Rect{8, 50, 488, 390}));
    chatwin::show(panes, std::nullopt, true);
    EXPECT_EQ(panes.rect("chat_win"), (ui::Rect{6, 34, 336, 234})) << "moved to the phone default";
    // The second pane goes on top of the chat window, so the next show has to raise a window that
    // is already open. The count of ids afterwards proves that it was moved and not opened a
    // second time.
    panes.open("vault", ui::Box{0, 0, 10, 10});
    chatwin::show(panes, ui::Box{20, 30, 300, 200}, false);
    EXPECT_EQ(panes.top(), std::optional<std::string_view>("chat_win")) << "raised";
    const auto ids = panes.ids();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), std::string_view("chat_win")), 1);
    EXPECT_EQ(panes.rect("chat_win"), (ui::Rect{20, 30, 320, 230}));
}

TEST(Show, KeyboardTraceOnlyForExactlyOne) {
    EXPECT_TRUE(chatwin::kb_trace_of("1"));
    // The value is compared whole: a longer string starting with 1, a leading blank and an empty
    // value all leave the trace off, the same as a variable that is not set.
    for (const char* v : {"true", "11", " 1", ""}) EXPECT_FALSE(chatwin::kb_trace_of(v)) << '"' << v << '"';
    EXPECT_FALSE(chatwin::kb_trace_of(std::nullopt));
}

class Drawn : public Window {};

TEST_F(Drawn, FrameAndBodyAreDrawnOnceAndAgainOnlyWhenTheirInputsChange) {
    // The capture has to exist before open(), or the first draws would go by unrecorded. The first
    // value looked for after the event is the running number of that draw, so asking for number 2
    // and finding none means nothing was redrawn since opening.
    support::LogCapture logs;
    open();
    EXPECT_EQ(logs.count(FRAME_DRAWN, 1, "8,50 480x340", 100), 1);
    EXPECT_EQ(logs.count(BODY_DRAWN, 1), 1);
    EXPECT_TRUE(drew("chat_win", "Chat"));
    EXPECT_TRUE(drew("chat_body", "Channels"));
    type_into_line("hello there");
    frame(3);
    EXPECT_EQ(logs.count(FRAME_DRAWN, 2), 0) << "typing redraws nothing";
    EXPECT_EQ(logs.count(BODY_DRAWN, 2), 0);

    // One press takes the opacity from 100 to 75. The place in the log line stays the same, so the
    // changed opacity alone is the reason for frame draw 2.
    press(Act::Opacity{});
    EXPECT_EQ(logs.count(FRAME_DRAWN, 2, "8,50 480x340", 75), 1);
    chat().target_chan = Chan::Lfp;  // the "All" tab posts to Lfp: a wider target button
    frame();
    EXPECT_EQ(logs.count(FRAME_DRAWN, 3), 1);

    // A friend coming online redraws the body alone.
    w().insert_resource(friends::Messenger{{{"Bob", friends::OFFLINE}}});
    // This frame takes in the new Messenger resource, which may itself cause a redraw. The count
    // is read afterwards, so the one extra body draw can come from the friend's state alone.
    frame();
    const auto before = logs.count(BODY_DRAWN);
    w().resource_mut<friends::Messenger>()->friends[0].state = 0;
    frame();
    EXPECT_EQ(logs.count(BODY_DRAWN), before + 1);
    EXPECT_EQ(logs.count(FRAME_DRAWN, 4), 0);

    // Closed: both layers go at once, then nothing more is drawn or logged.
    w().resource_mut<ui::Panes>()->close("chat_win");
    frame();
    EXPECT_TRUE(texts("chat_win").empty());
    EXPECT_TRUE(texts("chat_body").empty());
    // The count is taken after the closing frame, so whatever closing logs is already in it.
    // Setting rows_changed then gives the body a reason to redraw, which a closed window has to
    // ignore.
    const std::size_t lines = logs.lines().size();
    chat().rows_changed = true;
    frame(3);
    EXPECT_EQ(logs.lines().size(), lines);
}


TEST_F(Drawn, AClickedTabShowsItsRowsInTheSameFrame) {
    hear({said(Chan::General, "Tarn", "hello general"), said(Chan::Party, "Mira", "party time")});
    open();
    EXPECT_TRUE(drew("chat_body", "hello general")) << "the All tab";
    // The click spot is looked up by its action instead of being written as pixels, so the test
    // survives a change of layout. No frame() follows before the checks, so the rows must already
    // have changed by the time press_at returns.
    press_at(middle(hits(Act::OpenTab{tab("Party")}).front()));
    EXPECT_TRUE(drew("chat_body", "party time"));
    EXPECT_FALSE(drew("chat_body", "hello general"));
    EXPECT_EQ(chat().selected, tab("Party"));
}

// With the settings panel open, a title button's tip stands over the panel, whose title bar
// lies under the tips of the Settings and Opacity buttons.
TEST_F(Drawn, TheTitleButtonsTipsStandOverTheOpenSettingsPanel) {
    open();
    press(Act::Settings{});
    ASSERT_TRUE(chat().settings_open);
    ASSERT_TRUE(drew("chat_body", "Chat settings"));
    pointer_at(middle(hits(Act::Settings{}).front()));
    frame(2);
    // Starting from the lowest possible value lets the first body part set the maximum, even if
    // its index is negative. The tips must lie above the highest part of the body, not just above
    // its background.
    std::int32_t body_top = std::numeric_limits<std::int32_t>::min();
    for (auto [part, z] : w().query<const ui::Part, const engine::ui::GlobalZIndex>())
        if (part.id == "chat_body") body_top = std::max(body_top, z.value);
    std::size_t shown = 0;
    using engine::render::Visibility;
    for (auto [tip, z, vis] : w().query<const chatwin::TipFor, const engine::ui::GlobalZIndex, const Visibility>()) {
        // The order is checked for the tips of all buttons, hidden ones too. The sum below counts
        // just the Settings tips that are not hidden, adding 1 for each match.
        EXPECT_GT(z.value, body_top) << chatwin::act_name(tip.act);
        shown += tip.act == chatwin::Act{Act::Settings{}} && vis != Visibility::Hidden;
    }
    EXPECT_EQ(shown, 2u) << "the Settings tip's box and text";
}

TEST_F(Drawn, TheFindFieldFiltersTheRowsOfTheSameFrame) {
    hear({said(Chan::General, "Tarn", "sell wings"), said(Chan::General, "Mira", "buy potions")});
    // The scroll starts away from 0 so that the later check can tell a reset from a value that was
    // never touched.
    chat().scroll = 1;
    open();
    // Upper case against the lower-case row "sell wings" shows that the search ignores case.
    w().resource_mut<ui::Fields>()->set("chat_win", "find", "WINGS");
    frame();
    EXPECT_TRUE(drew("chat_body", "sell wings"));
    EXPECT_FALSE(drew("chat_body", "buy potions"));
    EXPECT_EQ(chat().scroll, 0u) << "back to the newest line";
    w().resource_mut<ui::Fields>()->set("chat_win", "find", "");
    frame();
    EXPECT_TRUE(drew("chat_body", "buy potions"));
    EXPECT_TRUE(drew("chat_body", "Search")) << "the placeholder is back";
}

TEST_F(Drawn, SendAndTheTargetButton) {
    open();
    type_into_line("hi all");
    // Sending has three effects checked below: one Said message goes out, the line is emptied and
    // the focus is dropped. If the focus stayed, the game's keys would go on landing in the line.
    press(Act::Send{});
    const auto said = messages<chat::Said>();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].text, "hi all");
    EXPECT_EQ(w().resource<ui::Fields>().get("chat_win", "line"), "");
    EXPECT_FALSE(w().resource<ui::Fields>().focus) << "the keyboard goes back to the game";
    // The All tab posts to its target channel, stepped by the target button.
    EXPECT_TRUE(drew("chat_body", "General"));
    press(Act::NextTarget{});
    EXPECT_EQ(chat().target_chan, Chan::Party);
    EXPECT_TRUE(drew("chat_body", "Party"));
}

// Enter gives the open window's line the keyboard only when nobody else types.
TEST_F(Drawn, EnterGivesTheLineTheKeyboard) {
    struct Case {
        const char* what;
        bool open, chat_line, game_menu, hold;
        bool focused;
    };
    const Case cases[] = {
        {"open", true, false, false, false, true},
        {"closed", false, false, false, false, false},
        {"the game's chat line is open", true, true, false, false, false},
        {"the game menu is open", true, false, true, false, false},
        {"a line was just sent", true, false, false, true, false},
    };
    for (const Case& c : cases) {
        // Every case sets the window, the focus, the typing flag, the menu and the hold again,
        // because the resources live on through the loop and would carry one case's state into the
        // next.
        w().resource_mut<ui::Panes>()->close("chat_win");
        if (c.open) open();
        w().resource_mut<ui::Fields>()->focus.reset();
        w().resource_mut<hud::Typing>()->chat = c.chat_line;
        if (!w().has_resource<menu::Menu>()) w().insert_resource(menu::Menu{});
        w().resource_mut<menu::Menu>()->game_open = c.game_menu;
        // A hold above 0 makes the line ignore Enter, so the key press that sent a line does not
        // hand the keyboard straight back to it.
        chat().enter_hold = c.hold ? 2 : 0;
        named(input::NamedKey::Enter, input::KeyCode::Enter);
        frame();
        EXPECT_EQ(w().resource<ui::Fields>().focused("chat_win", "line"), c.focused) << c.what;
    }
    // The last case leaves the window open, which the checks below rely on, and also a hold, which
    // has to be cleared or the keypad's Enter could be ignored as well.
    w().resource_mut<hud::Typing>()->chat = false;
    w().resource_mut<menu::Menu>()->game_open = false;
    chat().enter_hold = 0;
    // Keypad Enter too, and a model's request the same way.
    w().resource_mut<ui::Fields>()->focus.reset();
    named(input::NamedKey::Enter, input::KeyCode::NumpadEnter);
    frame();
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line"));
    w().resource_mut<ui::Fields>()->focus.reset();
    chat().want_focus = true;
    frame();
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line"));
    // The request is used up once it is granted. Left standing, it would take the focus again
    // after the player gave it up.
    EXPECT_FALSE(chat().want_focus);
}

TEST_F(Drawn, TheYKeyOpensAndClosesTheWindow) {
    key(input::Key::character("y"), input::KeyCode::KeyY, input::ButtonState::Pressed, "y");
    frame();
    EXPECT_TRUE(w().resource<ui::Panes>().is_open("chat_win"));
    // The release makes the second press count as a new one; without it the key would still be
    // held from the first.
    key(input::Key::character("y"), input::KeyCode::KeyY, input::ButtonState::Released);
    frame();
    key(input::Key::character("y"), input::KeyCode::KeyY, input::ButtonState::Pressed, "y");
    frame();
    EXPECT_FALSE(w().resource<ui::Panes>().is_open("chat_win"));
}

TEST_F(Drawn, TheLineKeepsToWhatItsTargetCarries) {
    chat().select(tab("Party"));
    open();
    type_into_line(std::string(70, 'a'));
    frame();
    EXPECT_EQ(w().resource<ui::Fields>().get("chat_win", "line").size(), 59u) << "60 bytes less the ~";
    // A tab whose prefix is longer shortens it at once.
    chat().select(tab("#selling"));
    frame();
    // The prefix is 17 bytes long, so 43 of the 59 letters remain. The limit is applied to text
    // already in the line, not just to new typing, since nothing is typed after the tab changes.
    EXPECT_EQ(w().resource<ui::Fields>().get("chat_win", "line").size(), 60u - std::string("/post [#selling] ").size());
}

TEST_F(Drawn, FieldsTakeTheirLengths) {
    open();
    std::map<std::string, std::size_t> most;
    for (const ui::FieldBox& box : w().query<const ui::FieldBox>()) most[std::string(box.field)] = box.max;
    // Comparing the whole map also fails if a field is missing or an extra one turns up, and the
    // order in which the query yields the boxes does not matter.
    EXPECT_EQ(most, (std::map<std::string, std::size_t>{{"find", 30}, {"line", 90}}));
}

TEST_F(Drawn, SpeakerNamesMenusAndRightClicks) {
    hear({said(Chan::General, "Tarn", "hello")});
    open();
    press_at(middle(name_hits("Tarn").front()));
    release();
    ASSERT_EQ(chat().menu_for, std::optional<std::string>("Tarn"));
    EXPECT_TRUE(drew("chat_body", "Add Friend"));
    // Item 2 is the mute entry: it puts the name carried in the action on the muted list.
    press(Act::MenuItem{2, "Tarn"});
    EXPECT_EQ(log().muted, std::vector<std::string>{"Tarn"});
    EXPECT_FALSE(chat().menu_for) << "an item closes the menu";
    // A click anywhere else closes an open menu.
    press_at(middle(name_hits("Tarn").front()));
    release();
    ASSERT_TRUE(chat().menu_for);
    // This point lies inside the default window but away from the name and its menu, so the press
    // has nothing to do but close the menu.
    press_at({300, 300});
    release();
    EXPECT_FALSE(chat().menu_for);
    // A right-click on the name opens its thread; no later system sees the press.
    pointer_at(middle(name_hits("Tarn").front()));
    // The pointer gets a frame of its own before the button goes down, so the press is judged at
    // the name and not at the pointer's former place.
    frame();
    w().write_message(input::MouseButtonInput{input::MouseButton::Right, input::ButtonState::Pressed, window});
    frame();
    EXPECT_FALSE(w().resource<input::ButtonInput<input::MouseButton>>().just_pressed(input::MouseButton::Right));
    EXPECT_TRUE(chat().tabs[chat().selected].is_thread());
    EXPECT_EQ(chat().tabs[chat().selected].title, "Tarn");
    frame();
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line")) << "the line takes the keyboard next";
}

TEST_F(Drawn, TheWheelScrollsTheListAndTheSidebar) {
    for (int i = 0; i < 10; ++i) hear({said(Chan::General, "Tarn", "line " + std::to_string(i))});
    open();
    auto wheel = [&](glm::vec2 at, float y) {
        pointer_at(at);
        w().write_message(input::MouseWheel{input::MouseScrollUnit::Line, 0, y, window});
        frame();
    };
    wheel({300, 200}, 1);
    EXPECT_EQ(chat().scroll, 2u) << "two entries back";
    EXPECT_TRUE(drew("chat_body", "line 7"));
    EXPECT_FALSE(drew("chat_body", "line 9"));
    // Six turns of 3 notches would add 36 entries to the 2 already scrolled; the scroll stops at
    // 9, one less than the 10 lines, so that one line stays in view.
    for (int i = 0; i < 6; ++i) wheel({300, 200}, 3);
    EXPECT_EQ(chat().scroll, 9u) << "never past the oldest";
    chat().unseen = 4;
    for (int i = 0; i < 6; ++i) wheel({300, 200}, -1);
    EXPECT_EQ(chat().scroll, 0u);
    EXPECT_EQ(chat().unseen, 0u) << "the newest clears the unseen count";
    // The sidebar (12 rows here, 8 of them shown) in a short window, by rows.
    w().resource_mut<ui::Panes>()->open("chat_win", ui::Box{8, 50, 480, 150});
    frame();
    // Six notches down would be six rows, but with 8 of 12 rows showing there are just 4 to
    // scroll.
    for (int i = 0; i < 6; ++i) wheel({50, 150}, -1);
    EXPECT_EQ(chat().tab_scroll, 4u);
    wheel({50, 150}, 1);
    EXPECT_EQ(chat().tab_scroll, 3u);
    // Dragging the list down goes back in time, a row height at a time.
    press_at({300, 120});
    pointer_at({300, 120 + 27});
    frame();
    EXPECT_EQ(chat().scroll, 2u);
    release();
}

TEST_F(Drawn, NothingRunsOutsideThePlayingScreen) {
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame();
    // The pane is opened by a direct call so that there is an open window the systems could draw.
    // Without it, the empty result below would also hold for a window that was simply closed.
    chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), std::nullopt, false);
    key(input::Key::character("y"), input::KeyCode::KeyY, input::ButtonState::Pressed, "y");
    frame(3);
    EXPECT_TRUE(texts("chat_win").empty());
}

}  // namespace
}  // namespace chatwin_test
