// The bar's systems in the skills' headless app: the bar saved on the server when it changes,
// the reset on leaving, the cooldown shades, the number keys and the drags on the bar and list.
#include <functional>

#include "engine/app/app.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/keyboard.hpp"
#include "engine/input/mouse.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/window/window.hpp"
#include "hud/play.hpp"
#include "skills/bar.hpp"
#include "skills_app.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/touch/layout.hpp"

namespace skills_test {
namespace {

namespace eui = engine::ui;
namespace input = engine::input;
using skills::Bar;

// The second byte is the frame's length, 0x25 = 37, the same size bar_frames() asks for.
constexpr std::uint8_t BAR_HEAD[4] = {0xC1, 0x25, 0xF3, 0x30};

// Fixture for the bar's saving and drawing. server_bar() sets the state as it is once the server's
// bar has come, a test then changes the bar or the current skill, and bar_frames() returns the
// saves this sent.
class BarApp : public SkillsApp {
protected:
    // The server's bar came: `bar` kept, main as given.
    void server_bar(Bar bar, std::optional<std::uint16_t> main = std::nullopt) {
        // Skills 1, 3, 5 and 8 are the known ones; a test that wants an unknown skill uses another
        // number, such as 99.
        sk().known = {{0, 1}, {1, 3}, {2, 5}, {3, 8}};
        sk().bar = bar;
        // The saved copies are set equal to the live values, so nothing counts as changed yet. If
        // one differed, the saver would have something to send before the test did anything.
        sk().saved_bar = bar;
        sk().main = sk().sent_main = main;
        sk().current = sk().seen = main;
    }
    std::vector<Bytes> bar_frames() {
        // Takes all frames sent so far and keeps only the bar saves, so other frames are lost to
        // later calls. In a save the tests read slot 4 from byte 15 and the main skill from byte
        // 36.
        std::vector<Bytes> out;
        for (Bytes& b : sent())
            if (b.size() == 37 && std::equal(std::begin(BAR_HEAD), std::end(BAR_HEAD), b.begin())) out.push_back(std::move(b));
        return out;
    }
    void leave() {
        // The state change is only requested here; the frame after it carries it out, along with
        // whatever runs on leaving.
        w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
        frame();
    }
};

TEST_F(BarApp, AKeyChangeGoesAtOnceAndANewMainSkillAfterThreeQuietSeconds) {
    // No server_bar() yet, so there is no saved bar to compare with and the change must stay
    // unsent.
    sk().bar[0] = 1;
    frame();
    EXPECT_TRUE(bar_frames().empty()) << "nothing is sent before the server's bar came";

    server_bar({1, 3}, 1);
    frame();
    EXPECT_TRUE(bar_frames().empty()) << "nothing changed";
    sk().current = 3;
    // The first change is 95 frames (3.8 s) old when silence is checked below, so a wait counted
    // from it would already have sent. Counted from the second change it is 2.8 s, and six more
    // frames make 3.04 s.
    frame(25);  // 1 s
    sk().current = 5;
    frame(70);  // 2.8 s after the second change
    EXPECT_TRUE(bar_frames().empty());
    frame(6);
    const auto once = bar_frames();
    ASSERT_EQ(once.size(), 1u) << "one frame 3 s after the second change";
    EXPECT_EQ(once[0][36], 5);

    // The main skill alone would wait 3 s. The key change one frame later sends at once and
    // carries it, so the 4 s that follow must not bring a second frame for it.
    sk().current = 1;
    frame();
    sk().bar[4] = 8;
    frame();
    const auto moved = bar_frames();
    ASSERT_EQ(moved.size(), 1u) << "a moved key goes at once";
    EXPECT_EQ(moved[0][15], 8);
    EXPECT_EQ(moved[0][36], 1) << "and takes the new main skill along";
    frame(100);
    EXPECT_TRUE(bar_frames().empty()) << "nothing is left to send";
}

// A raven order a touch slot prepared goes to the server while the raven is worn, and is
// dropped without it.
TEST_F(BarApp, APreparedRavenOrderIsSentOnce) {
    // Raven orders are 7 bytes with 0xA7 as third byte: the order in byte 4, then the target in
    // two bytes.
    const auto orders = [&] {
        std::vector<Bytes> out;
        for (Bytes& b : sent())
            if (b.size() == 7 && b[2] == 0xA7) out.push_back(std::move(b));
        return out;
    };
    sk().pet_order = std::pair{std::uint8_t(1), std::optional<std::uint16_t>()};
    frame();
    EXPECT_TRUE(orders().empty()) << "no raven worn";
    EXPECT_FALSE(sk().pet_order) << "the order is dropped";
    // Item 5 of group 13 in inventory slot 1 is what counts as a worn raven here.
    items::Item raven;
    raven.group = 13;
    raven.number = 5;
    w().resource<inventory::Inventory>().items[1] = raven;
    // Target 0x0102 goes out as 01 02, high byte first; an order without a target sends FF FF.
    sk().pet_order = std::pair{std::uint8_t(3), std::optional<std::uint16_t>(0x0102)};
    frame();
    sk().pet_order = std::pair{std::uint8_t(0), std::optional<std::uint16_t>()};
    // Two frames more than needed, to show that an order is not sent again.
    frame(3);
    EXPECT_EQ(orders(), (std::vector<Bytes>{{0xC1, 0x07, 0xA7, 0x00, 3, 0x01, 0x02}, {0xC1, 0x07, 0xA7, 0x00, 0, 0xFF, 0xFF}}));
}

TEST_F(BarApp, LeavingSavesOnlyAPendingMainSkill) {
    server_bar({1, 3}, 1);
    frame();
    // One frame lets the saver notice the new main skill and start its wait; leaving then has to
    // send it early.
    sk().current = 3;
    frame();
    leave();
    const auto main = bar_frames();
    ASSERT_EQ(main.size(), 1u);
    EXPECT_EQ(main[0][36], 3);
    EXPECT_EQ(sk().saved_bar, std::nullopt) << "back to the default";

    // Leaving has emptied the saved bar, so it is set up again before going back into the game.
    // The frames of that return are thrown away below and do not count for the check.
    server_bar({1, 3}, 1);
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Playing);
    frame();
    (void)bar_frames();
    sk().bar[2] = 5;
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    // The key change and the leaving in the same frame: the saver does not run any more.
    frame();
    EXPECT_TRUE(bar_frames().empty()) << "a key change alone is not saved on leaving";
}

// Closing the window or ending the game logs out without leaving the playing screen, and the
// menu's countdown logs out at its end: a main skill still in its wait goes first.
TEST_F(BarApp, AWayOutSendsAMainSkillStillInItsWait) {
    struct Row {
        const char* way;
        std::function<void(engine::ecs::World&)> take;
    };
    const Row rows[] = {
        {"the window closed", [](engine::ecs::World& w) { w.write_message(engine::window::WindowCloseRequested{Entity::null()}); }},
        {"an exit", [](engine::ecs::World& w) { w.write_message(engine::app::AppExit{0}); }},
        {"the menu counting down to the exit", [](engine::ecs::World& w) { w.resource_mut<menu::Menu>()->leave = 0; }},
        {"the menu counting down to character selection", [](engine::ecs::World& w) { w.resource_mut<menu::Menu>()->leave = 2; }},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.way);
        // The menu rows set the countdown, so it goes back to its default first; otherwise one
        // row's way out would still be under way in the next.
        w().resource_mut<menu::Menu>()->leave = menu::Menu{}.leave;
        server_bar({1, 3}, 1);
        frame();
        sk().current = 3;
        frame();
        // Checked before the way out is taken, so the frame found afterwards is known to come from
        // it and not from the wait ending.
        EXPECT_TRUE(bar_frames().empty()) << "in its wait";
        r.take(w());
        frame();
        const auto sent = bar_frames();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0][36], 3);
        // 100 frames are 4 s, longer than the wait, so a main skill still marked as pending would
        // show up as a second frame.
        frame(100);
        EXPECT_TRUE(bar_frames().empty()) << "sent once";
    }
}

TEST_F(BarApp, CooldownShadesFollowThePageAndShrink) {
    server_bar({1, 3});
    sk().bar[7] = 3;  // Storm Bolt cools 2 s
    const auto overlay = [&](skills::Cool c) {
        // Each shade starts hidden, so one found showing was switched on by the system under test.
        eui::Node n = eui::Node::absolute();
        n.display = eui::Display::None;
        return w().spawn(n, hud::Virt{}, c);
    };
    const Entity on_slot1 = overlay({0, 0, 260, 1, 1});
    const Entity on_slot7 = overlay({0, 0, 292, 7, 1});
    const Entity listed = overlay({1, 3, 100, 300, 1.5f});
    const Entity box = overlay({0, 0, 392, -1, 1});
    sk().current = 3;
    // Skill 3 is on slots 1 and 7, in the list and in the current box, so one cooldown drives all
    // four shades. A slot's shade is 28 high when full and shrinks towards its bottom at 465: with
    // 1 s of 2 left it is 14 high, so its top is at 451. The tolerance covers the part of a frame
    // already gone.
    sk().cool_until[3] = now() + 1;  // half-way
    frame();
    const auto display = [&](Entity e) { return w().get<eui::Node>(e).display; };
    const auto rect = [&](Entity e) { return w().get<hud::Virt>(e); };
    EXPECT_EQ(display(on_slot1), eui::Display::Flex);
    EXPECT_NEAR(rect(on_slot1).top, 451, 1.2f);
    EXPECT_EQ(rect(on_slot1).bottom, 465);
    EXPECT_EQ(display(on_slot7), eui::Display::None) << "key 8 is on the page out of view";
    EXPECT_EQ(display(listed), eui::Display::Flex);
    EXPECT_EQ(rect(listed).right, 130) << "a list icon's shade is 20 x its scale wide";
    // The height scales like the width: 28 x 1.5 = 42 below the top at 300.
    EXPECT_EQ(rect(listed).bottom, 342);
    EXPECT_EQ(display(box), eui::Display::Flex);
    // Turning the page swaps the two slot shades while the cooldown itself runs on.
    sk().page = 1;
    frame();
    EXPECT_EQ(display(on_slot7), eui::Display::Flex);
    EXPECT_EQ(rect(on_slot7).left, 292);
    EXPECT_EQ(display(on_slot1), eui::Display::None);
    // 1.2 s, more than what was left of the cooldown.
    frame(30);
    EXPECT_EQ(display(on_slot7), eui::Display::None) << "run out";
}

// [SECTION] Keys and drags

class BarInput : public BarApp {
protected:
    void SetUp() override {
        BarApp::SetUp();
        engine::window::Window win;
        // At 640 by 480 the cursor's positions and the hud::Virt rectangles share the same
        // numbers, so the tests can point straight into a rectangle.
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        w().insert_resource(hud::Display{});
        w().insert_resource(hud::Typing{});
        server_bar({1, 3, 5, 8}, 1);
        frame();
        (void)sent();
    }
    input::ButtonInput<input::KeyCode>& keys() { return w().resource<input::ButtonInput<input::KeyCode>>(); }
    input::ButtonInput<input::MouseButton>& mouse() { return w().resource<input::ButtonInput<input::MouseButton>>(); }
    // A key pressed for one frame, with `held` held.
    void tap(input::KeyCode k, std::optional<input::KeyCode> held = std::nullopt) {
        // The modifier goes down before the key, and both are up and wiped after the frame. No key
        // event is written, so here the modifier can only be read from the key state; the chord
        // test below covers the event.
        if (held) keys().press(*held);
        keys().press(k);
        frame();
        keys().release_all();
        keys().clear();
    }
    void cursor(glm::vec2 at) { w().get_mut<engine::window::Window>(window)->physical_cursor = at; }
    // The left button pressed at `from`, moved to `to` and released there.
    void drag(glm::vec2 from, glm::vec2 to) {
        // Four frames: press, half-way, arrival, release. The press mark is wiped after the first
        // so that the moves read as a held button, and the release comes only once the cursor has
        // been seen at its end.
        cursor(from);
        mouse().press(input::MouseButton::Left);
        frame();
        mouse().clear();
        cursor((from + to) / 2.0f);
        frame();
        cursor(to);
        frame();
        mouse().release(input::MouseButton::Left);
        frame();
        mouse().clear();
    }
    // A hovered box of the list for skill `s` at the cell's rectangle.
    Entity listed(std::uint16_t s, hud::Virt at, eui::Interaction i = eui::Interaction::Hovered) {
        // The entity stays until it is despawned, so it is still hovered for later steps of the
        // same test.
        return w().spawn(skills::ListedSkill{s}, i, at);
    }
    Entity window;
};

TEST_F(BarInput, NumberKeysPickOrBind) {
    tap(input::KeyCode::Digit3);
    EXPECT_EQ(sk().current, 5) << "key 3 makes its skill current";
    tap(input::KeyCode::Digit2, input::KeyCode::ShiftLeft);
    EXPECT_EQ(sk().current, 5) << "Shift + digit does nothing";
    listed(3, {385, 390, 417, 428});
    tap(input::KeyCode::Digit4, input::KeyCode::ControlLeft);
    EXPECT_EQ(sk().bar[3], 8) << "Ctrl binds only while the list is open";
    EXPECT_EQ(sk().current, 8) << "else the key picks its skill";
    sk().list_open = true;
    // The bar was {1, 3, 5, 8}. Skill 3 replaces 8 on key 4 and its old place on key 2 is emptied,
    // so a skill is not on the bar twice. The current skill is untouched by a binding.
    tap(input::KeyCode::Digit4, input::KeyCode::ControlRight);
    EXPECT_EQ(sk().bar, (Bar{1, std::nullopt, 5, 3})) << "the hovered skill moves to key 4";
    w().resource<hud::Typing>().chat = true;
    tap(input::KeyCode::Digit1);
    EXPECT_EQ(sk().current, 8) << "keys while typing never reach the bar";
}

// A chord as a key tool types it, all within one frame (Ctrl down, 4 down, 4 up, Ctrl up): the
// digit's event carries the modifier, the key state has none held by the time the bar looks.
TEST_F(BarInput, ChordsTypedWithinOneFrameReadTheirModifiers) {
    struct Row {
        const char* what;
        input::KeyCode digit;
        input::Modifiers held;
        bool list_open;
        std::uint16_t current;
        Bar bar;
    };
    const Row rows[] = {
        {"Shift+2 picks nothing", input::KeyCode::Digit2, {.shift = true}, false, 1, {1, 3, 5, 8}},
        {"Ctrl+4 binds the hovered skill", input::KeyCode::Digit4, {.control = true}, true, 1, {1, std::nullopt, 5, 3}},
    };
    const Entity hovered = listed(3, {385, 390, 417, 428});
    for (const Row& r : rows) {
        sk().bar = {1, 3, 5, 8};
        sk().current = 1;
        sk().list_open = r.list_open;
        input::KeyboardInput down{r.digit, input::Key{}, input::ButtonState::Pressed, std::nullopt, false, window};
        down.modifiers = r.held;
        // The copy takes the modifiers along, so both events carry the chord.
        input::KeyboardInput up = down;
        up.state = input::ButtonState::Released;
        w().write_message(down);
        w().write_message(up);
        keys().press(r.digit);
        keys().release(r.digit);  // just pressed, no longer held
        frame();
        keys().clear();
        EXPECT_EQ(sk().current, r.current) << r.what;
        EXPECT_EQ(sk().bar, r.bar) << r.what;
    }
    w().despawn(hovered);
}

TEST_F(BarInput, DragsMoveClearAndBind) {
    struct Case {
        const char* what;
        glm::vec2 from, to;
        Bar want;
    };
    const Bar start{1, 3, 5, 8};
    // Keys are 32 wide from x = 222, so 236, 268 and 330 lie on keys 1, 2 and 4. A move between
    // keys takes the skill out and closes the gap; a skill from the list overwrites its target and
    // empties the key it was on. Off the strip the direction decides: upwards clears, sideways
    // changes nothing.
    const Case cases[] = {
        {"key 1 onto key 4 shifts the ones between", {236, 450}, {330, 450}, {3, 5, 8, 1}},
        {"key 4 onto key 1", {330, 450}, {236, 450}, {8, 1, 3, 5}},
        {"key 2 up off the bar clears it", {268, 450}, {268, 300}, {1, std::nullopt, 5, 8}},
        {"a swipe along the bar's row off the strip does nothing", {268, 450}, {500, 450}, start},
        {"a listed skill onto key 2 leaves key 3", {400, 400}, {268, 450}, {1, 5, std::nullopt, 8}},
    };
    // Not hovered on purpose: the drag must find the listed skill by its rectangle.
    listed(5, {385, 390, 417, 428}, eui::Interaction::None);
    for (const Case& c : cases) {
        sk().bar = start;
        drag(c.from, c.to);
        EXPECT_EQ(sk().bar, c.want) << c.what;
        EXPECT_FALSE(sk().gesture.has_value()) << c.what;
    }
    sk().bar = start;
    // Press and release on the same spot, with no move between, must count as a click and not as a
    // drag.
    cursor({268, 450});
    mouse().press(input::MouseButton::Left);
    frame();
    mouse().clear();
    mouse().release(input::MouseButton::Left);
    frame();
    EXPECT_EQ(sk().current, 3) << "a click on key 2 makes its skill current";
}

TEST_F(BarInput, ADragCutShortByLeavingTheGameLeavesNoGhost) {
    // The system that shows and hides the HUD takes part here, because a ghost may be out of sight
    // by its own display or by its visibility; the check below looks at both.
    app.add_systems(engine::app::Update, hud::show_hud);
    frame();
    const auto ghost_shows = [&] {
        for (const auto& [node, vis] : w().query<const eui::Node, engine::ecs::Opt<const engine::render::Visibility>, engine::ecs::With<skills::Ghost>>())
            return node.display == eui::Display::Flex && !(vis && *vis == engine::render::Visibility::Hidden);
        return false;
    };
    cursor({236, 450});
    mouse().press(input::MouseButton::Left);
    frame();
    mouse().clear();
    cursor({300, 450});
    frame();
    ASSERT_TRUE(ghost_shows()) << "key 1 dragged";
    // Left with the button still down, so the drag never gets its release inside the game. The
    // button goes up before the return, and the old drag must not pick up again from there.
    leave();
    EXPECT_FALSE(ghost_shows()) << "not over the character list";
    mouse().release(input::MouseButton::Left);
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Playing);
    frame(2);
    EXPECT_FALSE(ghost_shows()) << "nor back in the game";
}

TEST_F(BarInput, TheTooltipFollowsTheSlotTheListOrAHeldFinger) {
    const auto tip = [&]() -> std::optional<std::pair<eui::Val, eui::Val>> {
        for (const auto& node : w().query<const eui::Node, engine::ecs::With<skills::SkillTip>>())
            if (node.display == eui::Display::Flex) return std::pair{node.left, node.top};
        return std::nullopt;
    };
    const auto at = [](float x, float y) { return std::pair{eui::Val::px(x), eui::Val::px(y)}; };
    // The tip's top is 10 above the rectangle it belongs to: 431 - 10 = 421 here, 390 - 10 = 380
    // for the listed skill further down.
    const Entity slot = w().spawn(skills::HotSlot{0}, eui::Interaction::Hovered, hud::Virt{222, 431, 254, 469});
    frame();
    EXPECT_EQ(tip(), at(232, 421)) << "centred above key 1";
    // The slot stays hovered and is still asked first, but 99 is not among the known skills, so
    // the hovered listing gets its turn.
    sk().bar[0] = 99;  // not known: the list behind is tried
    listed(3, {353, 390, 385, 428});
    frame();
    EXPECT_EQ(tip(), at(368, 380));
    w().despawn(slot);
    for (auto [l, i, v] : w().query<const skills::ListedSkill, engine::ecs::Mut<eui::Interaction>, const hud::Virt>()) *i = eui::Interaction::None;
    frame();
    EXPECT_EQ(tip(), std::nullopt) << "nothing under the pointer";
    // A finger resting on a slot since now, not dragging. After 5 frames it is held 0.2 s, after
    // 10 it is 0.4 s and past the 0.35 s needed; the tip's top is then 450 - 30 = 420.
    sk().gesture = skills::Gesture{{skills::Grab::Kind::Slot, 0, 2}, 7, {300, 450}, {300, 450}, now(), false};
    frame(5);
    EXPECT_EQ(tip(), std::nullopt) << "not held long enough";
    frame(5);
    EXPECT_EQ(tip(), at(300, 420)) << "30 above a finger held 0.35 s";
    sk().gesture->dragging = true;
    frame();
    EXPECT_EQ(tip(), std::nullopt) << "a drag shows none";
}

}  // namespace
}  // namespace skills_test

namespace skills_test {
namespace {

TEST_F(BarApp, AListedSkillPickedForATouchSlotGoesOntoThatSlot) {
    server_bar({1, 3}, 1);
    sk().list_open = true;
    // `program` counts the touch slots from 0 and they begin at bar slot 5, so 2 means slot 5 + 2
    // = 7.
    sk().program = 2;  // cluster slot 2, bar slot 7
    frame(20);         // past the list's first moments, when presses are ignored on touch screens
    w().spawn(eui::Interaction::Pressed, skills::ListedSkill{5});
    frame(2);
    EXPECT_EQ(sk().bar[7], 5);
    EXPECT_EQ(sk().current, 1) << "the current skill stays";
    EXPECT_FALSE(sk().list_open);
    // A raven command picked for a touch slot goes onto it too, not into the raven's pick.
    hero_().look[8] = net::Worn{5, 13};
    sk().list_open = true;
    sk().program = 0;  // bar slot 5
    frame(20);
    w().spawn(eui::Interaction::Pressed, skills::ListedCommand{2});
    frame(2);
    // Command 2 is kept on the bar as 122, which tells it apart from skill 2.
    EXPECT_EQ(sk().bar[5], 122);
    EXPECT_FALSE(sk().list_open);
}

}  // namespace
}  // namespace skills_test

namespace skills_test {
namespace {

// A small phone: a touch screen 800 by 400 logical pixels, the list open over the bar.
class PhoneList : public BarApp {
protected:
    // The list is opened before the ten frames run, so that its pane is laid out for this window
    // by the time a test reads it. The four skills known from server_bar() make the four cells.
    void SetUp() override {
        BarApp::SetUp();
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(800, 400);
        window = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        hud::Display d;
        d.touch = true;
        w().insert_resource(d);
        w().insert_resource(hud::Typing{});
        server_bar({1, 3}, 1);
        sk().list_open = true;
        frame(10);
    }
    const engine::window::Window& win() { return w().get<engine::window::Window>(window); }
    const hud::Display& display() { return w().resource<hud::Display>(); }
    // One phase per frame, with the same finger id throughout, so that the steps join into one
    // gesture.
    void finger(engine::input::TouchPhase phase, glm::vec2 at) {
        w().write_message(engine::input::TouchInput{phase, at, 7, window});
        frame();
    }
    Entity window;
};

TEST_F(PhoneList, CellsAreFingerSizedBetweenTheChatKeyAndTheSkillPad) {
    // The pane is in the HUD's own units; times the scale it is in window pixels. Four cells of 44
    // and three gaps of 4 make 188, which is 4 x 48 - 4.
    const hud::Transform bottom = hud::bottom(win(), display());
    ASSERT_TRUE(sk().pane);
    const skills::Rect pane = *sk().pane;
    EXPECT_FLOAT_EQ((pane.x1 - pane.x0) * bottom.scale, 4 * 48 - 4) << "four cells of 44 pixels, 4 apart";
    EXPECT_FLOAT_EQ((pane.y1 - pane.y0) * bottom.scale, 52) << "one row";
    const float pad = touch::spot_in({touch::Pad::Kind::Skill}, win(), display()).x;
    EXPECT_LT(bottom.to_window({pane.x1, pane.y0}).x, pad) << "clear of the skill pad";
    EXPECT_GT(bottom.to_window({pane.x0, pane.y0}).x, 4) << "clear of the left edge";
}

TEST_F(PhoneList, ASkillDraggedOntoASlotPadGoesOnItsClusterSlot) {
    const skills::Rect pane = *sk().pane;
    const hud::Transform bottom = hud::bottom(win(), display());
    // A cell placed by hand where the pane's first one lies, 44 pixels wide once scaled. The
    // finger starts 10 pixels inside it, converted to window pixels because touches are given in
    // those.
    w().spawn(skills::ListedSkill{3}, eui::Interaction::None, hud::Virt{pane.x0, pane.y0, pane.x0 + 44 / bottom.scale, pane.y1});
    const glm::vec2 from = bottom.to_window({pane.x0 + 10 / bottom.scale, (pane.y0 + pane.y1) / 2});
    // Pad 1 counts from 0 as well, hence bar slot 5 + 1 = 6.
    const glm::vec2 pad = touch::spot_in({touch::Pad::Kind::Slot, 1}, win(), display());
    finger(engine::input::TouchPhase::Started, from);
    finger(engine::input::TouchPhase::Moved, (from + pad) / 2.0f);
    finger(engine::input::TouchPhase::Moved, pad);
    finger(engine::input::TouchPhase::Ended, pad);
    EXPECT_EQ(sk().bar[6], 3) << "cluster slot 2 is bar slot 6";
    EXPECT_EQ(sk().current, 3) << "and the skill lifted off the list is the current one";
}

}  // namespace
}  // namespace skills_test
