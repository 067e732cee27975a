// The phone chat sheet in a running headless app: its placement for the screen class and the
// keyboard, the turn wait, the tap outside, the ride of its nodes and the upright pins, the
// body's banners, empty views and anchoring, the strip's rebuilds, the message row and the
// sticky bar, and gestures made with the mouse standing in for a finger.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "chatwin/draw.hpp"
#include "chatwin/phone/feel.hpp"
#include "chatwin/line.hpp"
#include "chatwin/phone/phone.hpp"
#include "chatwin/phone/row.hpp"
#include "chatwin/phone/sheet.hpp"
#include "engine/time/time.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/chatwin/logged.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "tests/chatwin/sheet_fixture.hpp"

namespace chatwin_test {

using namespace logged::chatwin;
namespace {

using engine::window::WindowResolution;

// [SECTION] Placement

TEST_F(PhoneSheet, ALandscapePhoneGetsTheSheetAtTheLeft) {
    // The capture starts before the sheet opens, because the placement line is logged as soon as
    // the sheet is first placed. The width is 0.42 x 844 = 354.48 px, starting 64 px from the left
    // edge.
    support::LogCapture logs;
    show();
    const ui::Rect r = logical();
    EXPECT_NEAR(r.x0, 64, 0.01f);
    EXPECT_NEAR(r.x1 - r.x0, 0.42f * 844, 0.01f);
    EXPECT_NEAR(r.y0, 4, 0.01f);
    // Two limits compete for the bottom edge: 4 px above the top of the main bar at rest, and 386,
    // which is the 390 px screen height less a 4 px margin. The smaller one wins, so the sheet
    // neither covers the bar nor touches the screen edge.
    const hud::Transform bar = hud::bar_rest(win(), display());
    EXPECT_NEAR(r.y1, std::min(429 * bar.scale + bar.y - 4, 386.0f), 0.01f) << "4 px above the main bar at rest";
    EXPECT_EQ(logs.count(PLACED, "sheet"), 1);
    frame(3);
    EXPECT_EQ(logs.count(PLACED, "sheet"), 1) << "logged once per placement";
    EXPECT_EQ(display().safe.split, 0);
}

// Windows repaint when the open windows change: a sheet that marked them changed every frame
// had every window painted again every frame.
struct Writes {
    // Totals of frames in which each resource was seen changed. A boolean is added per run, so
    // several writes in one frame still count once.
    int panes = 0, display = 0, fields = 0;
};

// Runs in the Last schedule so that it sees what the frame's earlier systems wrote. It takes the
// three watched resources read-only and writes to its own counter alone, so counting does not
// itself mark them changed.
void count_writes(engine::ecs::Res<ui::Panes> panes, engine::ecs::Res<hud::Display> display,
                  engine::ecs::Res<ui::Fields> fields, engine::ecs::ResMut<Writes> writes) {
    writes->panes += panes.is_changed();
    writes->display += display.is_changed();
    writes->fields += fields.is_changed();
}

// Compares two snapshots of the counters: one after the opening has settled, one five frames
// later. Equal totals mean no system touched the resources in between, even to write back the same
// value.
TEST_F(PhoneSheet, SteadyFramesLeaveTheOpenWindowsTheirFieldsAndTheDisplayUnwritten) {
    app.init_resource<Writes>();
    app.add_systems(engine::app::Last, count_writes);
    show();
    frame(2);
    // The lambda returns by value, so `settled` is a copy that stays fixed while the counting
    // system goes on raising the resource.
    const auto writes = [&] { return w().resource<Writes>(); };
    const Writes settled = writes();
    frame(5);
    EXPECT_EQ(writes().panes, settled.panes) << "the placed sheet is not placed again";
    EXPECT_EQ(writes().display, settled.display);
    EXPECT_EQ(writes().fields, settled.fields);
    // The counterpart of the equal totals above: without a change that must be counted, a counter
    // that never ran would pass the test as well.
    screen(390, 844);  // upright: the sheet moves
    frame(2);
    EXPECT_GT(writes().panes, settled.panes) << "a move of the sheet is a change";
}

// Follows the lift target through three states: keyboard up with a height, keyboard up with a
// height of 0, and keyboard gone. The sheet's own rectangle must not move; only the row's lift
// changes.
TEST_F(PhoneSheet, TheInputRowRidesAKeyboardItsSheetNeverShorterThan150Px) {
    show();
    const ui::Rect before = logical();
    // The height, the keyboard flag and the focus on the chat line are set together before the
    // next frame, so the sheet sees a keyboard that belongs to its own field. The tray is opened
    // here so that its closing can be observed.
    display().safe.keyboard = 300;
    display().keyboard_up = true;
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    chat().tray_open = true;
    frame(2);
    // The sheet stays; the row is lifted by what a 300 px keyboard takes of it.
    EXPECT_EQ(logical(), before);
    // The keyboard's top less the margin is 390 - 300 - 4 = 86, but the row may not rise above 4 +
    // 150 = 154, so 154 wins. With a sheet bottom of 386 the lift would be 386 - 154 = 232 px.
    const float lift = std::round(before.y1 - std::max(390.0f - 300 - 4, 4.0f + 150));
    EXPECT_FLOAT_EQ(chat().feel.lift_target, lift);
    EXPECT_FALSE(chat().tray_open) << "the tray closes when the keyboard comes";
    EXPECT_TRUE(chat().feel.keyboard_since);
    // No keyboard move is reported: the lift follows by easing, not riding.
    wait(1);
    EXPECT_FLOAT_EQ(chat().feel.lift, lift);
    // A keyboard of 0 while the line is focused: the last height still counts.
    display().safe.keyboard = 0;
    // Only the reported height has dropped; the keyboard flag and the focus still stand. Taking
    // the 0 at face value would drop the row behind a keyboard that is still up.
    frame();
    EXPECT_FLOAT_EQ(chat().feel.lift_target, lift);
    // The keyboard goes: the row comes down again.
    display().keyboard_up = false;
    wait(1);
    EXPECT_EQ(chat().feel.lift, 0);
    EXPECT_FALSE(chat().feel.keyboard_since);
}

// While a live height is reported the lift equals its target at once, with no easing on top of the
// platform's own movement. Once the live report ends, easing takes over for the way down.
TEST_F(PhoneSheet, WhileThePlatformReportsTheKeyboardTheRowRidesIt) {
    show();
    display().safe.keyboard = 300;
    display().safe.live = {true, 300};
    display().keyboard_up = true;
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    frame(2);
    EXPECT_TRUE(chat().feel.lift_riding);
    EXPECT_FLOAT_EQ(chat().feel.lift, chat().feel.lift_target) << "the row stands where the keyboard is";
    // The flag, the live report and the height are cleared before a single frame, so that frame
    // already sees the keyboard as gone and must leave riding mode.
    display().keyboard_up = false;
    display().safe.live = {false, 0};
    display().safe.keyboard = 0;
    frame();
    EXPECT_FALSE(chat().feel.lift_riding);
    wait(1);
    EXPECT_EQ(chat().feel.lift, 0) << "and eases down after it";
}

// The split width is published in the display's safe area as well as used for the sheet. Here it
// is 354 px, which is 0.3 x 1180, whereas the phone's share of 0.42 would give 495.6.
TEST_F(PhoneSheet, ATabletGetsTheSplitColumnButNotUpright) {
    screen(1180, 820);
    // An empty option is different from false: it leaves the choice to the screen, while other
    // tests here set false to rule the split out.
    options().split_chat.reset();  // decided by the screen
    show();
    const ui::Rect r = logical();
    EXPECT_NEAR(r.x1 - r.x0, 354, 0.01f);
    EXPECT_NEAR(r.x1, 1180, 0.01f) << "at the right edge";
    EXPECT_NEAR(display().safe.split, 354, 0.01f);
    display().upright = true;
    frame();
    EXPECT_EQ(display().safe.split, 0);
    // The sheet is closed before the upright flag is cleared. With the flag back off, a closed
    // sheet is the one reason left for the split to stay 0.
    w().resource_mut<ui::Panes>()->close("chat_win");
    display().upright = false;
    frame();
    EXPECT_EQ(display().safe.split, 0) << "no split while the sheet is closed";
}

// Waiting needs a window that can turn, the upright option on and the split off. When the upright
// flag comes, the wait ends and the opening time is set again, which restarts the slide from the
// beginning.
TEST_F(PhoneSheet, AShortScreenWithTheUprightSwitchWaitsToTurn) {
    support::LogCapture logs;
    options().upright_chat = true;
    options().split_chat = false;
    w().get_mut<engine::window::Window>(window)->turns = true;  // a handset
    show();
    EXPECT_TRUE(chat().feel.waits_to_turn);
    // Kept as a value, since the turn overwrites the opening time and the test compares the new
    // one with the old.
    const float shown_at = chat().opened_at;
    frame(5);
    display().upright = true;  // the screen turned
    frame();
    EXPECT_FALSE(chat().feel.waits_to_turn);
    EXPECT_GT(chat().opened_at, shown_at) << "it slides in anew";
    EXPECT_TRUE(logs.has(PLACED, "upright"));
}

// Calls the placement function directly, so no pane is opened and no frame is run. Expected values
// are built in logical px and divided by the scale, because the returned box is in the pane's own
// units.
TEST_F(PhoneSheet, UprightTheSheetFillsTheAreaUnderTheGameStrip) {
    screen(390, 844);
    hud::Display& d = display();
    d.upright = true;
    d.chat_factor = 0.5625f;
    d.safe.insets = {0, 40, 0, 30};
    const hud::Transform t = hud::scale(win(), d);
    // The game strip's height is round(390 x 0.5625) = round(219.375) = 219 px. Insets and
    // keyboard heights are divided by the factor: the bottom inset of 30 becomes 53.33, so the
    // sheet ends at 844 - 53.33 = 790.67.
    const float g = std::round(390 * 0.5625f), f = d.chat_factor;
    struct Case {
        const char* what;
        float keyboard, bottom;  // logical px
    };
    const Case cases[] = {
        {"no keyboard: down to the bottom inset", 0, 844 - 30 / f},
        {"a keyboard", 150, 844 - 150 / f},
        {"a tall keyboard leaves 150 px", 700, g + 150 / f},
    };
    // In the last case 700 / 0.5625 is more than the whole 844 px height, so the minimum takes
    // over: the bottom is 219 + 150 / 0.5625 = 485.67. The minimum is scaled by the factor just
    // like the keyboard.
    for (const Case& c : cases) {
        const ui::Box r = chatwin::sheet_rect(win(), d, false, c.keyboard);
        // A box at the screen's left edge has a negative x when the transform has a positive
        // offset: solving 0 = x * scale + t.x gives -t.x / scale.
        EXPECT_NEAR(r.x, -t.x / t.scale, 0.01f) << c.what;
        EXPECT_NEAR(r.y, g / t.scale, 0.01f) << c.what << ": the top inset is not taken again upright";
        EXPECT_NEAR(r.w, 390 / t.scale, 0.01f) << c.what;
        EXPECT_NEAR(r.h, (c.bottom - g) / t.scale, 0.01f) << c.what;
    }
}

TEST_F(PhoneSheet, ReopeningClearsTheSelectedTabsUnread) {
    show();
    w().resource_mut<ui::Panes>()->close("chat_win");
    frame();
    // The count is set while the sheet is closed, so it stands for whispers or lines that came in
    // unseen. Opening the sheet must clear it without another tab being selected.
    chat().tabs[chat().selected].unread = 4;
    show();
    EXPECT_EQ(chat().tabs[chat().selected].unread, 0u);
}

// With the touch build off, a box given by the caller must survive several frames unchanged. The
// split of 200 is a leftover value that still has to be reset to 0, or space would stay reserved
// for a column that is not there.
TEST_F(PhoneSheet, WithoutPhoneModeTheSheetIsLeftAlone) {
    display().touch_build = false;
    display().safe.split = 200;
    chatwin::show(w().resource_mut<ui::Panes>().bypass_change_detection(), ui::Box{10, 20, 300, 200}, false);
    frame(3);
    EXPECT_EQ(*pane(), (ui::Rect{10, 20, 310, 220}));
    EXPECT_EQ(display().safe.split, 0);
    press_hold({700, 300});
    EXPECT_TRUE(pane()) << "no tap outside";
}

// [SECTION] Tap outside

TEST_F(PhoneSheet, ATapOutsidePutsTheSheetAway) {
    // Works through the reasons to keep the sheet open one at a time, releasing the press after
    // each so that the next one counts as a new tap. The checks are made while the button is still
    // down.
    show();
    const ui::Rect r = logical();
    const auto keys = phone_app::placed_keys(win(), display(), std::nullopt, &w().resource<ui::Panes>());
    struct Case {
        const char* what;
        glm::vec2 at;
    };
    wait(0.1f);
    press_hold({700, 200});
    EXPECT_TRUE(pane()) << "within 0.4 s of the sheet appearing";
    release();
    // Together with the earlier 0.1 s this passes the 0.4 s guard, so from here on a kept sheet
    // must have another reason than its age.
    wait(0.5f);
    const Case stays[] = {{"inside the sheet", {r.x0 + 20, r.y0 + 100}},
                          {"on the Chat key", {(keys[1].x0 + keys[1].x1) / 2, (keys[1].y0 + keys[1].y1) / 2}}};
    for (const Case& c : stays) {
        press_hold(c.at);
        EXPECT_TRUE(pane()) << c.what;
        release();
    }
    // The point is the same one that closes the sheet further down. Only the typing flag differs,
    // which shows that the flag and not the position holds the sheet open.
    w().resource_mut<hud::Typing>()->chat = true;
    press_hold({700, 200});
    EXPECT_TRUE(pane()) << "while the chat line types";
    release();
    w().resource_mut<hud::Typing>()->chat = false;
    // Focus on the chat line without the typing flag does not keep the sheet open. The focus has
    // to be dropped with the sheet, or the keyboard would stay up for a field that is no longer
    // shown.
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    press_hold({700, 200});
    EXPECT_FALSE(pane());
    EXPECT_FALSE(w().resource<ui::Fields>().focus) << "its keyboard goes too";
}

// [SECTION] Ride and pins

std::vector<Entity> roots_of(engine::ecs::World& world, std::string_view id) {
    // Collects the parentless nodes of one part that carry no Ride. Children move with their
    // parents, and Ride nodes are shifted by the keyboard lift too, so either would spoil a check
    // of the plain slide.
    std::vector<Entity> out;
    for (auto [e, part, parent] : world.query<Entity, const ui::Part, engine::ecs::Has<engine::ecs::ChildOf>>())
        if (part.id == id && !parent && !world.try_get<chatwin::Ride>(e)) out.push_back(e);
    return out;
}

glm::vec2 moved(engine::ecs::World& world, Entity e) {
    // A node without a transform counts as standing in its place, so callers need not tell a
    // missing transform from a zero one.
    const auto* t = world.try_get<engine::ui::UiTransform>(e);
    return t ? t->translation : glm::vec2(0);
}

TEST_F(PhoneSheet, TheSheetSlidesInAndItsRowRidesTheLift) {
    show();
    // In the frame it opens the sheet stands 32 px below its place, 0.1 s later
    // 32 x (1 - 0.1 / 0.22)^3.
    const std::vector<Entity> frame_roots = roots_of(w(), "chat_win");
    ASSERT_FALSE(frame_roots.empty());
    EXPECT_EQ(moved(w(), frame_roots.front()), glm::vec2(0, 32));
    wait(0.1f);
    // Worked out: 1 - 0.1 / 0.22 = 0.5455, cubed 0.162, times 32 = 5.19, rounded to 5 px. The
    // offset is rounded to whole pixels, so the expectation must be rounded too.
    EXPECT_EQ(moved(w(), frame_roots.front()), glm::vec2(0, std::round(32 * std::pow(1 - 0.1f / 0.22f, 3))));
    // 0.3 s have now passed since opening, more than the 0.22 s the slide lasts, so the offset
    // must be exactly zero rather than nearly zero.
    wait(0.2f);
    for (Entity e : frame_roots) EXPECT_EQ(moved(w(), e), glm::vec2(0)) << "slid in";
    // Over a keyboard the row nodes go up by the lift, the rows' viewport's bottom with them.
    display().safe.keyboard = 300;
    display().keyboard_up = true;
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    wait(1);
    const float lift = chat().feel.lift;
    ASSERT_GT(lift, 0);
    // The count guards the loop: if no Input node existed, its expectations would never run and
    // the test would pass without checking a thing.
    std::size_t inputs = 0;
    for (auto [e, ride] : w().query<Entity, const chatwin::Ride>())
        if (ride.kind == chatwin::Ride::Kind::Input) {
            EXPECT_EQ(moved(w(), e), glm::vec2(0, -lift));
            ++inputs;
        }
    EXPECT_GT(inputs, 5u);
    for (auto [ride, virt] : w().query<const chatwin::Ride, const hud::Virt>())
        if (ride.kind == chatwin::Ride::Kind::Viewport) {
            // The lift is in logical px while Virt is in scaled units, hence the division. The
            // stored ride height is the viewport's height without a lift, and the result stops at
            // 0 when the lift is taller than the viewport.
            EXPECT_NEAR(virt.bottom - virt.top, std::max(ride.height - lift / hud::scale(win(), display()).scale, 0.0f), 0.01f);
        }
}

TEST_F(PhoneSheet, AStillSheetWritesNoTransforms) {
    show();
    wait(0.5f);
    std::size_t changed = 0;
    // Counts transforms written since this system's previous run. The lambda holds a reference to
    // the local counter, which lets the test reset it between frames.
    app.add_systems(engine::app::Last, [&changed](engine::ecs::Query<Entity, engine::ecs::Changed<engine::ui::UiTransform>> q) {
        changed += q.count();
    });
    frame();  // the counter's first run sees every transform as new
    changed = 0;
    frame(3);
    EXPECT_EQ(changed, 0u);
}

// A handset held sideways pushes the sheet a screen height down until it turns; a desktop
// window in phone mode cannot be turned, so waiting would leave the chat off screen for good.
TEST_F(PhoneSheet, OnlyAScreenThatTurnsWaitsForIt) {
    const struct {
        bool turns;
        float down;  // the frame's offset once slid in, in logical px
    } cases[] = {{true, 390}, {false, 0}};
    // Both cases run in one app, so the sheet is closed and a frame run first; the next show is
    // then a real reopening with its own slide. The 0.5 s wait outlasts the slide, leaving the
    // turn wait as the only offset.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turns ? "a handset" : "a desktop window");
        w().resource_mut<ui::Panes>()->close("chat_win");
        frame();
        options().upright_chat = true;
        options().split_chat = false;
        w().get_mut<engine::window::Window>(window)->turns = c.turns;
        show();
        wait(0.5f);
        EXPECT_EQ(chat().feel.waits_to_turn, c.turns);
        const std::vector<Entity> roots = roots_of(w(), "chat_win");
        ASSERT_FALSE(roots.empty());
        EXPECT_EQ(moved(w(), roots.front()), glm::vec2(0, c.down));
    }
}

TEST_F(PhoneSheet, UprightPinsTheChatsNodesAndTakesOnlyItsOwnPinsOff) {
    show();
    // This node carries a PinTop but no HerePinned marker. The marker is how the chat tells its
    // own pins from others, so taking off pins by PinTop alone would strip this one as well.
    const Entity other = w().spawn(ui::Part{"chat_banner"}, hud::Virt{0, 0, 10, 10}, hud::PinTop{});
    display().upright = true;
    frame(2);
    // Nodes without a Virt are passed over; the pin is expected on those placed by one.
    for (Entity e : roots_of(w(), "chat_body"))
        if (w().try_get<hud::Virt>(e)) { EXPECT_TRUE(w().try_get<hud::PinTop>(e)); }
    display().upright = false;
    frame(2);
    for (Entity e : roots_of(w(), "chat_body")) EXPECT_FALSE(w().try_get<chatwin::HerePinned>(e));
    EXPECT_TRUE(w().try_get<hud::PinTop>(other)) << "a pin it did not put stays";
}

// [SECTION] Body

TEST_F(PhoneSheet, TwoSelfDefenceBannersAtMost) {
    chat().hit_back = {{"A", 10}, {"B", 20}, {"C", 30}};  // until: the clock stands near 0
    // The seconds run parallel to the entries above, one for each name in the same order. The
    // first two entries in list order are shown, so C is left out although its time is the
    // longest.
    chat().hit_back_secs = {10, 20, 30};
    show();
    EXPECT_TRUE(drew("chat_body", "You can hit back A: 10 s"));
    EXPECT_TRUE(drew("chat_body", "You can hit back B: 20 s"));
    EXPECT_FALSE(drew("chat_body", "You can hit back C: 30 s"));
}

float sticky_top(engine::ecs::World& world) {
    // Role 0 is the bar's own node, whose top moves with the banner. If none is found the helper
    // records a failure and returns -1, which matches neither of the expected tops, 0 and 52.
    for (auto [s, node] : world.query<const chatwin::Sticky, const engine::ui::Node>())
        if (s.role == 0) return node.top.value;
    ADD_FAILURE() << "no sticky bar";
    return -1;
}

TEST_F(PhoneSheet, TheThreadBannerShowsTheHerosNewestWhisper) {
    const std::size_t t = chat().open_thread("Bruno");
    // The last argument names the partner the whisper is filed under, the second its speaker. Both
    // whispers land in Bruno's thread, and it is the speaker that decides whether the banner
    // appears.
    hear({said(Chan::Whisper, "Bruno", "psst", 1000, "Bruno")});
    show();
    EXPECT_FALSE(chat().feel.thread_banner) << "only the partner wrote";
    EXPECT_EQ(sticky_top(w()), 0);
    hear({said(Chan::Whisper, "Ayla", "sure, what's up \xF0\x9F\x99\x82", 1010, "Bruno")});
    frame();
    EXPECT_EQ(chat().selected, t);
    EXPECT_TRUE(chat().feel.thread_banner);
    EXPECT_TRUE(drew("chat_body", "To Bruno"));
    // The text is drawn with ":)" in place of the last four bytes of the message, so the banner
    // shows a converted copy and not the raw line.
    EXPECT_TRUE(drew("chat_body", "12:00  sure, what's up :)"));
    EXPECT_EQ(sticky_top(w()), 52) << "the bar moves under the banner";
}

TEST_F(PhoneSheet, EmptyViewsSayWhatIsMissing) {
    struct Case {
        const char* what;
        std::string tab;
        std::string find;
        bool all;
        std::string title, subtitle;
    };
    const Case cases[] = {
        {"a find", "General", "dragon", false, "Nothing found", "No messages with \"dragon\" in this view."},
        {"a find everywhere", "General", "dragon", true, "Nothing found", "No messages with \"dragon\"."},
        {"blanks are no find", "#chatting", "  ", false, "No posts in #chatting yet", "Posts here reach every player online."},
        {"a thread", "", "", false, "Say hi to Nobody", "Whispers are only between you two."},
        {"any other view", "Guild", "", false, "Nothing here yet", ""},
    };
    show();
    // An empty tab name stands for the whisper thread, which is opened on the spot. The cases
    // share one sheet, so each sets the tab, the find text and the search scope anew and nothing
    // carries over.
    for (const Case& c : cases) {
        if (c.tab.empty()) chat().select(chat().open_thread("Nobody"));
        else chat().select(tab(c.tab));
        chat().find = c.find;
        // The find text is written both to the chat state and to the input field, so the two agree
        // when the frame runs. The row flag is then raised by hand because the state was changed
        // directly.
        w().resource_mut<ui::Fields>()->set("chat_win", "find", c.find);
        chat().search_all = c.all;
        chat().rows_changed = true;
        frame();
        EXPECT_TRUE(drew("chat_body", c.title)) << c.what;
        if (!c.subtitle.empty()) { EXPECT_TRUE(drew("chat_body", c.subtitle)) << c.what; }
    }
}

TEST_F(PhoneSheet, TheMenuKeepsInsideANarrowSheet) {
    screen(420, 390);  // a sheet 344 px wide
    chat().menu_for = "Tarn";
    // An x of 1000 lies far right of the 420 px screen, which forces the menu's position to be
    // limited.
    chat().menu_at = {1000, 100};
    show();
    const ui::Rect r = *pane();
    const float u = 1 / hud::scale(win(), display()).scale;
    bool found = false;
    for (Entity e : text_nodes("chat_body", "Tarn")) {
        // `u` is one logical px in the pane's units. The menu is held 200 px from the right edge
        // but at least 8 px from the left one, and its title sits 16 px further in. In a sheet of
        // 344 px the right limit wins: 344 - 200 = 144 px from the left.
        EXPECT_NEAR(get<hud::Virt>(e).left, std::max(r.x1 - 200 * u, r.x0 + 8 * u) + 16 * u, 0.01f);
        found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_TRUE(drew("chat_body", "Mute"));
    // The muted list holds the name in lower case while the menu was opened for "Tarn", so the
    // label depends on a match that ignores case.
    log().muted = {"tarn"};
    chat().rows_changed = true;
    frame();
    EXPECT_TRUE(drew("chat_body", "Unmute"));
}

TEST_F(PhoneSheet, NewMessagesBelowKeepTheViewInPlace) {
    for (int i = 0; i < 60; ++i) hear({said(Chan::General, i % 2 ? "Tarn" : "Mira", "line " + std::to_string(i), 1000 + 400 * i)});
    show();
    // A position above 0 means the reader has scrolled back from the newest line. That alone must
    // not bring up the pill, which is checked before anything new is heard.
    chat().feel.pos = 200;
    chat().rows_changed = true;
    frame();
    EXPECT_FALSE(drew("chat_body", "3 new")) << "nothing new yet";
    hear({said(Chan::General, "Oren", "one", 50000), said(Chan::General, "Oren", "two", 50010),
          said(Chan::System, "", "three")});
    // Hearing a message only counts it. The next frame measures the new items, adds their heights
    // to the position and sets the count back to 0, so they are not added twice.
    EXPECT_EQ(chat().feel.added, 3u);
    frame();
    // Three items came below: a head bubble (56 + 12), a bubble without head (38 + 4), a system line (20 + 12).
    EXPECT_FLOAT_EQ(chat().feel.pos, 200 + 68 + 42 + 32);
    EXPECT_EQ(chat().feel.added, 0u);
    EXPECT_TRUE(drew("chat_body", "3 new"));
    // The heights add up to 142, so the position becomes 342. The list must have been built for
    // that shifted position; built for 200 it would show rows that do not fit the view.
    EXPECT_FLOAT_EQ(chat().feel.list_built_scroll, chat().feel.pos);
    // Back at the newest line the pill goes.
    tap_act(chatwin::Act::ToNewest{});
    wait(1);
    EXPECT_LT(chat().feel.pos, 1);
    EXPECT_FALSE(drew("chat_body", "3 new"));
}

// [SECTION] Strip

TEST_F(PhoneSheet, TheStripIsDrawnAgainOnlyWhenItsSheetChanges) {
    show();
    frame();
    // Redrawing spawns new nodes, so equal entity lists mean that nothing was redrawn. They are
    // sorted because the order of a query is no part of the comparison.
    auto ids = [&] {
        std::vector<Entity> out = nodes_of("chat_strip");
        std::sort(out.begin(), out.end());
        return out;
    };
    const auto drawn = ids();
    ASSERT_FALSE(drawn.empty());
    frame(3);
    EXPECT_EQ(ids(), drawn) << "an unchanged frame draws nothing new";
    display().chat_factor = 0.5f;  // the upright view's factor
    frame();
    EXPECT_NE(ids(), drawn);
    display().chat_factor = 1;
    frame();
    // A new baseline is needed, since changing the factor and changing it back has redrawn the
    // strip in between.
    const auto again = ids();
    // The pane is moved from outside, and the sheet restores its own place within the same frame.
    // Were the strip to look first, it would see the foreign box and be redrawn for nothing.
    w().resource_mut<ui::Panes>()->open("chat_win", ui::Box{70, 10, 300, 300});
    frame();
    EXPECT_EQ(ids(), again) << "the sheet put itself back before the strip looked";
    screen(900, 390);
    frame();
    EXPECT_NE(ids(), again) << "a wider screen moves the sheet";
}

// [SECTION] Message row and sticky bar

TEST(MacroWait, TheLongerWaitCounts) {
    using chatwin::Target;
    struct Case {
        const char* what;
        bool has_post;
        Target target;
        float last_saved, last_post, now;
        bool no_wait;
        bool wait;
        std::uint32_t secs;
    };
    // The numbers fit a wait of 4 s after a saved message and 10 s after a public post, rounded
    // up: 4 - 1.2 = 2.8 gives 3, and 10 - 2 gives 8. In the fifth row the saved wait leaves 3.5 s
    // and the post wait 0.5 s, so the longer one shows as 4.
    const Case cases[] = {
        {"a saved message 1.2 s ago", false, Target::chan(Chan::General), 10, 0, 11.2f, false, true, 3},
        {"nothing for long", false, Target::chan(Chan::General), 0, 0, 100, false, false, 0},
        {"a public post 2 s ago", true, Target::chan(Chan::Global), -100, 20, 22, false, true, 8},
        {"the post wait is longer", true, Target::chan(Chan::Selling), 19, 20, 22, false, true, 8},
        {"the saved wait is longer", true, Target::chan(Chan::Global), 21.5f, 12.5f, 22, false, true, 4},
        {"the post wait is not for a party line", true, Target::chan(Chan::Party), -100, 20, 22, false, false, 0},
        {"VORN_POST_NOWAIT", true, Target::chan(Chan::Global), -100, 20, 22, true, false, 0},
        {"VORN_POST_NOWAIT keeps the saved wait", true, Target::chan(Chan::Global), 21, 20, 22, true, true, 3},
    };
    // The no-wait switch lifts the post wait alone. With it on, a saved message sent at 21 still
    // holds the next one at 22 for 4 - 1 = 3 s.
    for (const Case& c : cases) {
        const auto [wait, secs] = chatwin::macro_wait(c.has_post, c.target, c.last_saved, c.last_post, c.now, c.no_wait);
        EXPECT_EQ(wait, c.wait) << c.what;
        EXPECT_EQ(secs, c.secs) << c.what;
    }
}

TEST(RowNote, BytesLeftAndThePostWait) {
    using chatwin::Target;
    const Target party = Target::chan(Chan::Party);
    // The budget is asked for by target rather than written as a number, so the cases stay right
    // if the line's limit changes.
    const std::size_t budget = chatwin::line_budget(party);
    struct Case {
        std::uint32_t bytes;
        std::optional<std::uint32_t> wait;
        Target target;
        std::string text;
        chatwin::Rgb colour;
    };
    const Case cases[] = {
        {std::uint32_t(budget - 11), std::nullopt, party, "", chatwin::DIM_GREY},
        {std::uint32_t(budget - 10), std::nullopt, party, "10", chatwin::DIM_GREY},
        {std::uint32_t(budget), std::nullopt, party, "0", {214, 64, 48}},
        {std::uint32_t(budget + 5), std::nullopt, party, "0", {214, 64, 48}},
        {0, 7, Target::chan(Chan::Global), "post in 7 s", {255, 160, 80}},
        {std::uint32_t(budget), 7, party, "0", {214, 64, 48}},
    };
    // The count of bytes left appears from 10 down, stops at 0 when the line is over budget and
    // turns red there. In the last case a full line hides the post wait, so the byte count takes
    // precedence.
    for (const Case& c : cases) {
        const chatwin::RowNote n = chatwin::row_note(c.target, c.bytes, c.wait);
        EXPECT_EQ(n.text, c.text) << c.bytes;
        EXPECT_EQ(n.colour, chatwin::rgb(c.colour)) << c.bytes;
    }
}

TEST_F(PhoneSheet, TheRowFollowsThePostingState) {
    auto level = [&](std::uint16_t l) { w().resource_mut<hud::Stats>()->level = l; };
    struct Case {
        std::string tab;
        std::uint16_t level;
        std::uint8_t state;
    };
    // The level decides for #chatting, which opens at 10, while Party is open at 9. Announcements
    // and System give state 2 at levels 40 and 1 alike, so a higher level does not open them.
    const Case cases[] = {{"#chatting", 9, 1}, {"#chatting", 10, 0}, {"Party", 9, 0}, {"Announcements", 40, 2}, {"System", 1, 2}};
    show();
    for (const Case& c : cases) {
        level(c.level);
        chat().select(tab(c.tab));
        frame();
        EXPECT_EQ(chat().post_state, c.state) << c.tab << " at " << c.level;
        // Visibility is checked against the same rule the row uses, for each part in each state,
        // so a part left over from the previous tab's state would be caught.
        for (auto [part, vis] : w().query<const chatwin::RowPart, const engine::render::Visibility>())
            EXPECT_EQ(vis != engine::render::Visibility::Hidden, chatwin::part_shows(part.kind, chatwin::PostState(c.state)));
    }
    // Typing into #chatting when the state turns shut drops the keyboard, logging once.
    level(9);
    // The line is focused in a tab that takes posts, and only then is the shut tab selected. This
    // way the loss of focus comes from the change of state.
    chat().select(tab("General"));
    frame();
    w().resource_mut<ui::Fields>()->focus = ui::FieldKey{"chat_win", "line"};
    chat().select(tab("#chatting"));
    frame(3);
    EXPECT_FALSE(w().resource<ui::Fields>().focus);
}

TEST_F(PhoneSheet, ToastsAndSavedMessageWaits) {
    chat::Macros macros;
    macros.slots[0] = "selling +9 wings";
    w().insert_resource(macros);
    show();
    // Slot 0 holds a message and slot 1 does not. Both nodes start with "x", so an empty result
    // shows that the text was cleared and not merely never written.
    const Entity filled = w().spawn(chatwin::MacroWait{0}, engine::ui::Text{"x"});
    const Entity empty = w().spawn(chatwin::MacroWait{1}, engine::ui::Text{"x"});
    const float now = w().resource<chatwin::Clock>().elapsed_secs();
    // Sent 1.2 s ago, the message has about 2.8 s of its 4 s wait left, shown as "3 s". Rounding
    // up leaves room for the little time the next frame adds.
    w().resource_mut<chat::Macros>()->last_sent = now - 1.2f;
    chat().feel.note = "Saved.";
    chat().feel.note_at = now;
    frame();
    EXPECT_EQ(get<engine::ui::Text>(filled).text, "3 s");
    EXPECT_EQ(get<engine::ui::Text>(empty).text, "");
    for (const engine::render::Visibility& vis : w().query<const engine::render::Visibility, engine::ecs::With<chatwin::Toast>>())
        EXPECT_NE(vis, engine::render::Visibility::Hidden);
    EXPECT_TRUE(drew("chat_win", "Saved."));
    // Three more seconds cover both ends: the toast has run out, and the saved message is now at
    // least 4.2 s old, past its wait.
    wait(3);
    EXPECT_FALSE(chat().feel.note);
    for (const engine::render::Visibility& vis : w().query<const engine::render::Visibility, engine::ecs::With<chatwin::Toast>>())
        EXPECT_EQ(vis, engine::render::Visibility::Hidden);
    EXPECT_EQ(get<engine::ui::Text>(filled).text, "");
}

TEST_F(PhoneSheet, TheStickyBarNamesTheRunScrolledUnderIt) {
    support::LogCapture logs;
    screen(844, 600);  // rows of about 400 px
    // Three runs of one speaker each, oldest first: Oren's six lines, Tarn's six, Mira's two.
    std::uint64_t at = 1000;
    // Times step by 10 inside a run and jump by a further 1000 between speakers. The runs are
    // listed newest first, which puts Oren, who spoke first, at index 2.
    for (const auto& [who, n] : {std::pair{"Oren", 6}, std::pair{"Tarn", 6}, std::pair{"Mira", 2}}) {
        for (int i = 0; i < n; ++i) hear({said(Chan::General, who, "word " + std::to_string(i), at += 10)});
        at += 1000;
    }
    show();
    const auto& groups = chat().feel.sticky_groups;
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[2].name, "Oren");
    EXPECT_FALSE(chat().feel.sticky_group) << "at the newest line every head is in view";
    // Oren's head scrolled above the bar while more than 22 px of his run are under it.
    const chatwin::PRun oren = groups[2];
    // Heights are measured upwards from the newest line. The bar's probe line lies at pos +
    // view_height - 13 and must fall between the run's bottom + 22 and its head's top; solving for
    // the midpoint keeps it clear of both limits.
    chat().feel.pos = (oren.bottom + 22 + oren.head_top) / 2 - (chat().feel.view_height - 13);
    ASSERT_GT(chat().feel.pos, 0);
    frame();
    EXPECT_EQ(chat().feel.sticky_group, std::optional<std::size_t>(2));
    EXPECT_EQ(logs.count(PINNED_HEAD, "Oren", "12:00"), 1);
    // Further frames at the same position must not log again, so the log follows a change of the
    // pinned run and not the fact that one is pinned.
    frame(3);
    EXPECT_EQ(logs.count(PINNED_HEAD, "Oren", "12:00"), 1) << "once";
    // The text is optional because the query also takes in bar nodes that have none. Role 1 is the
    // name, the one part whose text is compared.
    for (auto [s, vis, text] : w().query<const chatwin::Sticky, const engine::render::Visibility, engine::ecs::Opt<const engine::ui::Text>>()) {
        EXPECT_NE(vis, engine::render::Visibility::Hidden);
        if (s.role == 1) { EXPECT_EQ(text->text, "Oren"); }
    }
    chat().feel.pos = 0;
    frame();
    EXPECT_FALSE(chat().feel.sticky_group);
    for (auto [s, vis] : w().query<const chatwin::Sticky, const engine::render::Visibility>())
        EXPECT_EQ(vis, engine::render::Visibility::Hidden);
}

TEST_F(PhoneSheet, TheStickyBarNamesARunWhoseHeadLiesBeyondTheMeasuredLines) {
    support::LogCapture logs;
    screen(844, 600);  // rows of about 400 px: forty lines of one run reach far above them
    for (int i = 0; i < 40; ++i) {
        Entry e = said(Chan::General, "Oren", "word " + std::to_string(i), 1000 + 10 * i);
        // Only the oldest line carries 11:58. The bar can show that time only if the run's head is
        // looked up beyond the measured lines; the oldest measured line would give another clock.
        if (i == 0) e.clock = "11:58";
        hear({e});
    }
    show();
    frame();
    const auto& groups = chat().feel.sticky_groups;
    ASSERT_EQ(groups.size(), 1u) << "the run is open at the top of what was measured";
    EXPECT_EQ(chat().feel.sticky_group, std::optional<std::size_t>(0)) << "its head is far above the bar";
    EXPECT_EQ(logs.count(PINNED_HEAD, "Oren", "11:58"), 1) << "with the time of its head";
    for (auto [s, vis, text] : w().query<const chatwin::Sticky, const engine::render::Visibility, engine::ecs::Opt<const engine::ui::Text>>()) {
        EXPECT_NE(vis, engine::render::Visibility::Hidden);
        if (s.role == 1) { EXPECT_EQ(text->text, "Oren"); }
    }
    // Its texts keep their own sizes: 13 px for the name, 12 for the time.
    const float f = w().resource<hud::Display>().chat_factor > 0 ? w().resource<hud::Display>().chat_factor : 1;
    // Font sizes are divided by the chat factor so that they come out at 13 and 12 px once the
    // view is scaled; a factor of 0 or less counts as 1.
    for (auto [s, font] : w().query<const chatwin::Sticky, const engine::ui::TextFont>())
        EXPECT_FLOAT_EQ(font.font_size, (s.role == 1 ? 13.0f : 12.0f) / f) << "role " << int(s.role);
}

// [SECTION] Gestures with the mouse

TEST_F(PhoneSheet, TheMouseDragsFlingsSwipesAndPullsTheSheet) {
    support::LogCapture logs;
    // Eighty lines make the list much taller than the view, which leaves room both for the drag
    // and for the coasting after it.
    for (int i = 0; i < 80; ++i) hear({said(Chan::General, i % 3 ? "Tarn" : "Mira", "line " + std::to_string(i), 1000 + 400 * i)});
    show();
    wait(0.5f);
    const ui::Rect r = logical();
    const glm::vec2 rows{r.x0 + 150, r.y0 + 200};
    // Dragging down reads back into older lines, and the list coasts on.
    press_hold(rows);
    // The movement is split into six steps, so the drag arrives as a series of moves and the
    // release has a speed to coast with.
    move_to(rows + glm::vec2(0, 120), 6);
    EXPECT_GT(chat().feel.pos, 100);
    release();
    EXPECT_TRUE(logs.has(READ_BACK));
    wait(2);
    EXPECT_GT(chat().feel.pos, 120) << "it coasted";
    // A sideways swipe over the rows goes to the next tab (Announcements after General).
    chat().select(tab("General"));
    // The pause lets the earlier fling and the change of tab settle, so the swipe starts from a
    // list at rest.
    wait(0.5f);
    press_hold(rows);
    move_to(rows - glm::vec2(150, 0), 5);
    release();
    wait(0.3f);
    EXPECT_EQ(chat().selected, tab("Announcements"));
    // Pulling the strip down closes the sheet.
    const glm::vec2 strip{r.x0 + 60, r.y0 + 20};
    // The press starts 20 px below the sheet's top, inside the strip. The same downward pull begun
    // over the rows would scroll the list, as it did above.
    press_hold(strip);
    move_to(strip + glm::vec2(0, 130), 6);
    release();
    wait(0.3f);
    EXPECT_FALSE(pane());
}

TEST_F(PhoneSheet, AClickOnANameWhispersToIt) {
    hear({said(Chan::General, "Tarn", "anyone?", 1000)});
    show();
    wait(0.5f);
    ASSERT_EQ(chat().feel.name_areas.size(), 1u);
    const chatwin::NameArea a = chat().feel.name_areas[0];
    const ui::Rect r = logical();
    const float rows_bottom = r.y1 - 64;
    // Name areas are measured from the sheet's left edge and upwards from the bottom of the rows,
    // which lies 64 px above the sheet's bottom. The y is therefore subtracted, and 10 px more
    // each way puts the click inside the area.
    click({r.x0 + a.x + 10, rows_bottom - a.y - 10});
    ASSERT_TRUE(chat().thread("Tarn"));
    EXPECT_EQ(chat().selected, *chat().thread("Tarn"));
    EXPECT_TRUE(w().resource<ui::Fields>().focused("chat_win", "line"));
    // The tap does more than select the thread: it focuses the line and leaves a request to raise
    // the keyboard, with the reason as its text.
    EXPECT_EQ(w().resource<phone_app::Asks>().raise, std::optional<std::string_view>("a name tapped: its whisper"));
}

}  // namespace
}  // namespace chatwin_test
