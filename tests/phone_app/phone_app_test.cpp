// Phone mode's keys and keyboard state: where the three keys stand and what pushes the Esc
// key, and when the keyboard is wanted up or down with the reason logged.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "phone_app/draw_keys.hpp"
#include "phone_app/plugin.hpp"
#include "phone_app/press.hpp"
#include <functional>
#include "support/screen/screen.hpp"
#include "ui/panes.hpp"
#include "vocab/hud/screen.hpp"

namespace {


// Checks phone mode's rules mostly as plain functions, without a running client. The key tests
// give placed_keys a window, a display and what is open, and compare rectangles in window pixels.
// The Board tests play a list of frames through decide(), which carries its state from one frame
// to the next, so the order of the rows matters. The Press tests go through tables for
// fix_returns() and act(), and one runs the press system in a headless app to see the same
// decisions reach the panes and the key messages.
class Keys : public support::ScreenState {
protected:
    engine::window::Window win = window(844, 390);
};

TEST_F(Keys, ThreeKeysOf44PxInTheirCorners) {
    const auto keys = phone_app::placed_keys(win, display, std::nullopt, nullptr);
    for (const ui::Rect& k : keys) {
        EXPECT_FLOAT_EQ(k.x1 - k.x0, 44);
        EXPECT_FLOAT_EQ(k.y1 - k.y0, 44);
    }
    // The window's height sets this factor: 390 / 402 is about 0.97, inside the limits. It shrinks
    // the vertical margins only, so Esc starts at about 11.6 px, while the keys stay 44 px and the
    // side margins 14 px.
    const float ps = std::clamp(390.0f / 402, 0.85f, 1.6f);
    EXPECT_FLOAT_EQ(keys[0].x1, 844 - 14) << "Esc at the top right";
    EXPECT_FLOAT_EQ(keys[0].y0, 12 * ps);
    EXPECT_FLOAT_EQ(keys[1].x0, 14) << "Chat at the left";
    const hud::Transform bar = hud::bar_rest(win, display);
    // The bar's top edge is at 429 in game units, so it has to go through the bar's own transform
    // before the margin in pixels is taken off.
    EXPECT_FLOAT_EQ(keys[1].y1, bar.y + 429 * bar.scale - 14 * ps) << "just above the main bar";
    EXPECT_LT(keys[2].y1, keys[1].y0) << "More above Chat";
}

// The corner column grows with pet and ammunition lines; More hangs under wherever it ends.
TEST_F(Keys, MoreHangsUnderTheCornerColumnAsItGrows) {
    const float start = phone_app::placed_keys(win, display, std::nullopt, nullptr)[phone_app::MORE].y0;
    // Leaving out the last argument gives the same place as 25, so 25 is the depth from which the
    // column's growth is counted.
    EXPECT_FLOAT_EQ(phone_app::placed_keys(win, display, std::nullopt, nullptr, 25)[phone_app::MORE].y0, start);
    const float grown = phone_app::placed_keys(win, display, std::nullopt, nullptr, 112)[phone_app::MORE].y0;
    const hud::Transform s = hud::scale(win, display);
    const float a = s.x + 220 * s.scale - 6;
    // The smaller of the two ratios sets the column's scale, held between 1 and 1.6. For a column
    // of 112, More therefore moves down by 87 times that scale, between 87 and 139.2 px.
    const float kc = std::clamp(std::min(a / 207, (a - 48) / 171), 1.0f, 1.6f);
    EXPECT_FLOAT_EQ(grown - start, kc * (112 - 25));
}

TEST_F(Keys, OpenPanesPushTheEscKeyLeft) {
    const hud::Transform t = hud::scale(win, display);
    const float right = 844 - 14;
    ui::Panes panes;
    // A window whose left edge stands 100 px left of the key's right edge, in the top rows.
    const float edge = right - 100;
    // Panes are kept in game units and keys in window pixels. Taking off t.x and dividing by
    // t.scale puts the pane's left edge exactly on the wanted pixel: edge is 830 - 100 = 730, so
    // the key must end at 724.
    panes.open("a", ui::Box{(edge - t.x) / t.scale, 0, 200, 100});
    auto keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    // The edge goes to game units and back in floats, so it is compared with a small tolerance.
    EXPECT_NEAR(keys[0].x1, edge - 6, 0.01f);
    // A second one overlapping the pushed key pushes it past both.
    panes.open("b", ui::Box{(edge - 80 - t.x) / t.scale, 0, 40, 100});
    // The first push leaves the key at 680 to 724. The second pane starts at 650 and reaches under
    // it, so one pass over the panes by their first positions is not enough: the key has to end at
    // 650 - 6 = 644, which is edge - 86.
    keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    EXPECT_NEAR(keys[0].x1, edge - 86, 0.01f);
    // Never left of the corner buttons.
    panes.open("c", ui::Box{-t.x / t.scale, 0, 844 / t.scale, 100});
    keys = phone_app::placed_keys(win, display, std::nullopt, &panes);
    // A pane across the whole width would push the key off the screen. The limit keeps its left
    // side 6 px right of 207 game units, which puts its right side 6 + 44 = 50 px from there.
    EXPECT_NEAR(keys[0].x1, 207 * t.scale + 50, 0.01f);
}

TEST_F(Keys, TheDockedColumnPushesTheEscKeyLeftAboveTheBarOnly) {
    const hud::Transform t = hud::scale(win, display);
    // The column's left edge is given in game units, so 450 has to pass through the same transform
    // as a pane before the gap of 6 px is taken off.
    const auto keys = phone_app::placed_keys(win, display, 450.0f, nullptr);
    EXPECT_NEAR(keys[0].x1, t.x + 450 * t.scale - 6, 0.01f);
    const auto free = phone_app::placed_keys(win, display, std::nullopt, nullptr);
    EXPECT_EQ(keys[1], free[1]) << "the Chat key stays";
    EXPECT_EQ(keys[2], free[2]) << "the More key stays";
}

// A frame of the keyboard state: what the test sets, then whether the keyboard is up after
// it and the reason logged (none: no change).
struct Frame {
    const char* what;
    phone_app::BoardIn in;
    // Reasons that other code would have left for this frame. run() puts them into Asks before it
    // calls decide().
    std::optional<std::string_view> raise, lower;
    bool up;
    std::optional<std::string_view> why;
};

using phone_app::Area;
using phone_app::BoardIn;
const Area FIELD = Area::of({100, 100}, {80, 20}, phone_app::GROW);  // x 94..186, y 94..126
// Grown by 6 px on every side like FIELD, so a tap counts within x 4..216, y 294..322.
const Area LINE = Area::of({10, 300}, {200, 16}, phone_app::GROW);
// Not grown: x 300..400, y 10..40. A press that starts here must leave the keyboard as it is.
const Area BANNER = Area::of({300, 10}, {100, 30});

// A quiet frame in which a field, a chat line and the banner exist but nothing is tapped or
// focused. The function runs last, so it can override every default, the frame time included.
BoardIn with(std::function<void(BoardIn&)> f) {
    BoardIn in;
    in.any_entry = true;
    in.entries = {FIELD};
    in.lines = {LINE};
    in.stays = {BANNER};
    in.dt = 0.1f;
    f(in);
    return in;
}
// With press and release both true the whole tap falls into one frame; with one of them it is half
// a tap, for fingers that move or fields that vanish in between.
BoardIn tap_at(glm::vec2 p, bool press, bool release, std::function<void(BoardIn&)> more = [](BoardIn&) {}) {
    return with([&](BoardIn& in) {
        in.cursor = p;
        in.left_pressed = press;
        in.left_released = release;
        more(in);
    });
}
void run(const std::vector<Frame>& frames, phone_app::Board board = {}) {
    phone_app::Asks asks;
    for (const Frame& f : frames) {
        asks.raise = f.raise;
        asks.lower = f.lower;
        // The board is passed on from row to row, so a row's result depends on the rows before it.
        // The returned reason is empty when the keyboard did not change.
        const auto why = phone_app::decide(board, asks, f.in);
        EXPECT_EQ(board.up, f.up) << f.what;
        EXPECT_EQ(why, f.why) << f.what;
        // Reasons must be used up even in a frame where they change nothing, or they would act
        // again in the next one.
        EXPECT_FALSE(asks.raise || asks.lower) << f.what << ": the reasons are taken";
    }
}
auto focus = [](BoardIn& in) { in.field_focus = in.focused_text = true; };

// A press on the banner marks the next release as spent. The release at (500, 200) would otherwise
// be a tap outside and lower the keyboard; the mark covers one release, so the following tap there
// lowers it.
TEST(Board, TapsOnFieldsAndLinesRaiseTapsElsewhereLower) {
    run({
        {"a tap on a field", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"typing on", with(focus), {}, {}, true, std::nullopt},
        {"a tap on the open ground", tap_at({500, 200}, true, true), {}, {}, false, "tap outside"},
        {"a tap on the chat line", tap_at({50, 305}, true, true), {}, {}, true, "field tapped"},
        {"a press on the banner", tap_at({320, 20}, true, false, focus), {}, {}, true, std::nullopt},
        {"its release elsewhere in the window", tap_at({500, 200}, false, true, focus), {}, {}, true, std::nullopt},
        {"the next release counts again", tap_at({500, 200}, true, true), {}, {}, false, "tap outside"},
    });
}

TEST(Board, AStayPressReleasedOutsideTheWindowStillHoldsForTheNextRelease) {
    BoardIn out = tap_at({0, 0}, false, true, focus);
    // tap_at() sets a cursor, so it is taken away afterwards: a release outside the window has no
    // position. Such a release does not use up the banner's mark, which still covers the next one
    // inside.
    out.cursor.reset();
    run({
        {"a tap on a field", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"a press on the banner", tap_at({320, 20}, true, false, focus), {}, {}, true, std::nullopt},
        {"released outside the window: nothing", out, {}, {}, true, std::nullopt},
        {"the stay takes the next release inside", tap_at({500, 200}, false, true, focus), {}, {}, true, std::nullopt},
    });
}

// The press remembers that it began on a field, so a field hidden before the release still raises
// the keyboard. The press alone does nothing: the first row stays down until the release comes.
TEST(Board, FieldsHiddenOrGoneBetweenPressAndRelease) {
    BoardIn hidden = tap_at({140, 110}, false, true);
    hidden.entries.clear();  // hidden, still there
    BoardIn gone = tap_at({140, 110}, true, true);
    gone.entries.clear();
    // With no entry left and the lines gone too, nothing can claim the tap, although its point is
    // the same as in the rows before.
    gone.any_entry = false;
    gone.lines.clear();
    run({
        {"a press on a field", tap_at({140, 110}, true, false), {}, {}, false, std::nullopt},
        {"hidden before its release: still a field tap", hidden, {}, {}, true, "field tapped"},
        {"the last entry despawned: a tap outside", gone, {}, {}, false, "tap outside"},
    });
}

// Without a focus, Return may be about to open a field, so the keyboard waits before it goes down.
// It is still up after two later frames of 0.11 s and falls on the third. If that look finds a
// focused field, the Return is forgotten and the keyboard stays.
TEST(Board, ReturnLowersAtOnceInAFieldLaterWithoutOne) {
    auto ret = [](std::function<void(BoardIn&)> f) {
        return with([&](BoardIn& in) {
            in.returns = 1;
            f(in);
        });
    };
    auto none = [](BoardIn&) {};
    auto later = [](std::function<void(BoardIn&)> f) {
        return with([&](BoardIn& in) {
            in.dt = 0.11f;
            f(in);
        });
    };
    BoardIn chat_line = ret(focus);
    // The chat window's own line keeps its focus after sending, so a Return there must not lower
    // the keyboard as it does in other fields.
    chat_line.chat_window_line = true;
    run({
        {"a tap on a field", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"Return in the chat window's line keeps it", chat_line, {}, {}, true, std::nullopt},
        {"Return in the field", ret(focus), {}, {}, false, "Return"},
        {"raised again", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"Return after the focus went", ret(none), {}, {}, true, std::nullopt},
        {"0.11 s", later(none), {}, {}, true, std::nullopt},
        {"0.22 s", later(none), {}, {}, true, std::nullopt},
        {"0.33 s: nothing took the focus", later(none), {}, {}, false, "Return"},
        {"raised again", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"Return without focus", ret(none), {}, {}, true, std::nullopt},
        {"a field takes the focus meanwhile", later(focus), {}, {}, true, std::nullopt},
        {"0.22 s", later(focus), {}, {}, true, std::nullopt},
        {"0.33 s: the look finds it, stays up", later(focus), {}, {}, true, std::nullopt},
    });
}

// The chat line raises the keyboard at the moment it opens, not for as long as it is open;
// otherwise the second row, with the line still open, could not stay down. Closing it while the
// keyboard is already down logs nothing. PutAway comes before field taps and raise reasons, and it
// too gives a reason only when it really lowers the keyboard.
TEST(Board, ChatLineReasonsIdleAndPutAway) {
    auto open = [](BoardIn& in) { in.chat_open = true; };
    auto none = [](BoardIn&) {};
    BoardIn idle = with(none);
    // A whole second in one step, since the usual 0.1 s frames would need many rows to reach the
    // idle limit.
    idle.dt = 1.0f;
    run({
        {"the chat line opens", with(open), {}, {}, true, "chat line opened"},
        {"a lower reason wins over a raise", with(open), "x", "a tap on the lines", false, "a tap on the lines"},
        {"the chat line closes", with(none), {}, {}, false, std::nullopt},
        {"a raise reason alone", with(none), "a name tapped: its whisper", {}, true, "a name tapped: its whisper"},
        {"a second with nothing to type into", idle, {}, {}, false, "idle"},
        {"PutAway beats a field tap", tap_at({140, 110}, true, true, [](BoardIn& in) { in.put_away = true; }), {}, {},
         false, std::nullopt},
        {"a field tap", tap_at({140, 110}, true, true, focus), {}, {}, true, "field tapped"},
        {"PutAway while typing", with([](BoardIn& in) { in.put_away = true; in.field_focus = true; }), "y", {}, false,
         "login sent"},
    });
}

TEST(Board, FocusedTextIsTheFirstVisibleEntryShowingTheCaret) {
    using phone_app::EntryView;
    struct Case {
        const char* what;
        std::vector<EntryView> entries;
        std::optional<std::string> text;
    };
    // The trailing underscore is the caret and marks the focused field: "name" is passed over,
    // "Ayla_" is returned with it. For a full-screen entry, the third value true, only its own
    // text counts, and none means it is shut.
    const Case cases[] = {
        {"none focused", {{true, {}, false, "name"}, {true, {}, true, {}}}, std::nullopt},
        {"a login field's caret, kept", {{true, {}, false, "name"}, {true, {}, false, "Ayla_"}}, "Ayla_"},
        {"hidden ones are skipped", {{false, {}, false, "old_"}, {true, "hello", true, {}}}, "hello"},
        {"a shut full-screen entry gives nothing even with a caret child", {{true, {}, true, "x_"}}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(phone_app::focused(c.entries), c.text) << c.what;
}

// [SECTION] The phone keys' presses

TEST(Press, APhoneKeyboardsReturnAndBackBecomeTheNamedKeys) {
    using engine::input::ButtonState;
    using engine::input::Key;
    using engine::input::KeyboardInput;
    using engine::input::KeyCode;
    using engine::input::NamedKey;
    const auto down = ButtonState::Pressed, up = ButtonState::Released;
    struct Case {
        const char* what;
        KeyboardInput in;
        std::optional<phone_app::KeyEdge> out;
    };
    // The result holds only the edges to add, so the named Enter gives nothing, or one press would
    // count twice. Keypad Enter becomes plain Enter, a newline counts whatever its code, and
    // BrowserBack becomes Escape whatever its logical key.
    const Case cases[] = {
        {"a released Return typed as a character", {KeyCode::Enter, Key::character("\n"), up}, phone_app::KeyEdge{KeyCode::Enter, up}},
        {"Enter typed as a character", {KeyCode::Enter, Key::character("\r"), down}, phone_app::KeyEdge{KeyCode::Enter, down}},
        {"keypad Enter as a character", {KeyCode::NumpadEnter, Key::character("x"), down}, phone_app::KeyEdge{KeyCode::Enter, down}},
        {"Tab as a character", {KeyCode::Tab, Key::character("\t"), down}, phone_app::KeyEdge{KeyCode::Tab, down}},
        {"a newline under another code", {KeyCode::Unidentified, Key::character("\n"), down}, phone_app::KeyEdge{KeyCode::Enter, down}},
        {"the named Enter adds nothing", {KeyCode::Enter, Key::of(NamedKey::Enter), down}, std::nullopt},
        {"a letter adds nothing", {KeyCode::KeyA, Key::character("a"), down}, std::nullopt},
        {"the phone's Back key is Escape", {KeyCode::BrowserBack, Key::of(NamedKey::Escape), down}, phone_app::KeyEdge{KeyCode::Escape, down}},
        {"Back with any logical key", {KeyCode::BrowserBack, Key::character(""), up}, phone_app::KeyEdge{KeyCode::Escape, up}},
    };
    for (const Case& c : cases) {
        const auto out = phone_app::fix_returns(std::span(&c.in, 1));
        // Stops the test on a wrong count, because reading out[0] of an empty result would be
        // undefined.
        ASSERT_EQ(out.size(), c.out ? 1u : 0u) << c.what;
        if (c.out) {
            EXPECT_EQ(out[0], *c.out) << c.what;
        }
    }
}

TEST(Press, EachKeysEdges) {
    using engine::input::ButtonState;
    using engine::input::KeyCode;
    using phone_app::KeyEdge;
    struct Case {
        const char* what;
        std::size_t key;
        bool pressed, chat_window;
        std::optional<KeyEdge> edge;
        bool fan, close;
        bool box = false;  // a message box that takes Enter waits
    };
    // For Chat, the open window is looked at before the box: it is closed even under a box. Where
    // the press sends no Enter, the release sends none either, so no lone key-up reaches the game.
    // Esc ignores both the window and the box.
    const Case cases[] = {
        {"Esc down", phone_app::ESC, true, false, KeyEdge{KeyCode::Escape, ButtonState::Pressed}, false, false},
        {"Esc up", phone_app::ESC, false, false, KeyEdge{KeyCode::Escape, ButtonState::Released}, false, false},
        {"More down opens the fan", phone_app::MORE, true, false, std::nullopt, true, false},
        {"More up does nothing", phone_app::MORE, false, false, std::nullopt, false, false},
        {"Chat down, window shut: Enter", phone_app::CHAT, true, false, KeyEdge{KeyCode::Enter, ButtonState::Pressed}, false, false},
        {"Chat up, window shut: Enter up", phone_app::CHAT, false, false, KeyEdge{KeyCode::Enter, ButtonState::Released}, false, false},
        {"Chat down, window open: closes it, no Enter", phone_app::CHAT, true, true, std::nullopt, false, true},
        {"Chat up, window open: nothing", phone_app::CHAT, false, true, std::nullopt, false, false},
        {"Chat down under a box: no Enter to answer it", phone_app::CHAT, true, false, std::nullopt, false, false, true},
        {"Chat up under a box: nothing", phone_app::CHAT, false, false, std::nullopt, false, false, true},
        {"Chat down under a box, window open: still closes it", phone_app::CHAT, true, true, std::nullopt, false, true, true},
        {"Esc down under a box: Escape, which declines it", phone_app::ESC, true, false,
         KeyEdge{KeyCode::Escape, ButtonState::Pressed}, false, false, true},
    };
    for (const Case& c : cases) {
        const phone_app::KeyAct a = phone_app::act(c.key, c.pressed, c.chat_window, c.box);
        EXPECT_EQ(a.key, c.edge) << c.what;
        EXPECT_EQ(a.fan, c.fan) << c.what;
        EXPECT_EQ(a.close_chat, c.close) << c.what;
    }
}

// The press system alone in a headless app, the chat window open: the Chat key pressed with
// the upright chat view kept or not.
TEST(Press, TheChatKeyClosesTheChatWindowUnlessItsUprightViewIsKept) {
    using engine::input::KeyboardInput;
    using engine::input::KeyCode;
    struct Case {
        bool kept;
        bool closed;
        std::optional<KeyCode> key;  // the key the press wrote
    };
    // With the upright view kept, the open window does not count as something to close: the press
    // falls through to Enter, as if the window were shut.
    for (const Case& c : {Case{false, true, std::nullopt}, Case{true, false, KeyCode::Enter}}) {
        engine::app::App app;
        app.add_plugins(engine::app::HeadlessPlugins());
        // Only the headless plugins are loaded, so the messages and resources for the press system
        // are set up by hand.
        app.add_message<KeyboardInput>();
        app.add_message<fan::Press>();
        app.init_resource<phone_app::Board>();
        app.init_resource<ui::Fields>();
        ui::Panes panes;
        panes.open("chat_win", glm::vec2{0, 200}, glm::vec2{300, 150});
        app.insert_resource(std::move(panes));
        hud::Display display;
        display.stay = c.kept;
        app.insert_resource(display);
        app.add_systems(engine::app::Update, phone_app::press);
        // Runs the system once with no key in the world, so that the key spawned below, already
        // pressed, is new to it in the second update.
        app.update();
        app.world().spawn(phone_app::PhoneKey{phone_app::CHAT}, engine::ui::Interaction::Pressed);
        app.update();
        std::vector<KeyboardInput> written;
        const auto& messages = app.world().resource<engine::ecs::Messages<KeyboardInput>>();
        // Messages are held in two buffers, and both are read so the check does not depend on
        // which one holds the Enter.
        for (const auto& e : messages.older()) written.push_back(e.value);
        for (const auto& e : messages.newer()) written.push_back(e.value);
        EXPECT_EQ(!app.world().resource<ui::Panes>().is_open("chat_win"), c.closed) << "kept " << c.kept;
        EXPECT_EQ(written.empty() ? std::nullopt : std::optional(written.front().key_code), c.key) << "kept " << c.kept;
    }
}

TEST(Press, TheEscKeyFadesWithTheBarOnSmallTouchScreens) {
    hud::Display d;
    d.touch = true;
    struct Case {
        float slid, game_height;
        bool touch;
        float factor;
    };
    // At rest the key hides; slid away it shows fully; elsewhere the bar does not matter.
    const Case cases[] = {{0, 390, true, 0}, {0.25f, 390, true, 0.15625f}, {0.5f, 390, true, 0.5f}, {1, 390, true, 1},
                          {0, 600, true, 1}, {0, 390, false, 1}};
    for (const Case& c : cases) {
        d.bar_slid = c.slid;
        d.touch = c.touch;
        EXPECT_FLOAT_EQ(phone_app::bar_factor(c.game_height, d), c.factor) << c.slid << " " << c.game_height;
    }
}

}  // namespace
