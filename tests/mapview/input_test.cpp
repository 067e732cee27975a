// The world map's keys and pointer: Tab opens and closes the window (not while someone types, a
// box asks, the game menu is up, the map is not drawn or the siege interface is in use), and
// while it is open no other key but the modifiers reaches the game; double-clicks, ctrl and
// shift clicks, the right click on the own pin, the wheel, drags, finger taps and holds, the
// touch lock-out and the game master's click on a listed player.
#include <gtest/gtest.h>

#include "engine/input/chord.hpp"
#include "fixture.hpp"

namespace mapview_test {
namespace {

namespace input = engine::input;
using input::KeyCode;
using std::chrono::milliseconds;

// What a system after the map's keys still sees of the keyboard.
struct Seen {
    // Overwritten in every Update, so after several frames only the last one's keys are left here.
    // Tests check it right after the frame in question.
    bool letter = false, escape = false, shift = false;
};

// Input is sent the way a window would send it, as messages that the next frame reads. `tap_key`,
// `press_at`, `release` and `wheel` run their own frames, while `hold` and `finger` only queue a
// message, so that a test can put several into one frame and must then run it itself.
class Input : public MapApp {
protected:
    void SetUp() override {
        MapApp::SetUp();
        app.init_resource<Seen>();
        app.add_systems(engine::app::Update, [](engine::ecs::Res<input::ButtonInput<KeyCode>> keys,
                                                engine::ecs::ResMut<Seen> seen) {
            seen->letter = keys->just_pressed(KeyCode::KeyA);
            seen->escape = keys->just_pressed(KeyCode::Escape);
            seen->shift = keys->pressed(KeyCode::ShiftLeft);
        });
        // The cases below write to these three through `resource`, so they have to exist before
        // the first test body runs.
        w().init_resource<menu::Menu>();
        w().init_resource<world::Undrawn>();
        w().init_resource<siege_war::Siege>();
    }
    bool is_open() { return w().resource<ui::Panes>().is_open(mapview::PANE); }
    // Press and release get a frame each, so the key is up again before the next tap and that tap
    // counts as a new press.
    void tap_key(KeyCode code, input::NamedKey named) {
        key(input::Key::of(named), code);
        frame();
        key(input::Key::of(named), code, input::ButtonState::Released);
        frame();
    }
    void hold(KeyCode code, input::NamedKey named, bool down) {
        key(input::Key::of(named), code, down ? input::ButtonState::Pressed : input::ButtonState::Released);
    }
    mapview::View& view() { return w().resource<mapview::View>(); }
    void press_at(glm::vec2 p, input::MouseButton b = input::MouseButton::Left) {
        // The pointer moves before the press is written, so that the click is judged at `p` and
        // not at the place left by an earlier step.
        pointer_at(p);
        w().write_message(input::MouseButtonInput{b, input::ButtonState::Pressed, window});
        frame();
    }
    void release(input::MouseButton b = input::MouseButton::Left) {
        w().write_message(input::MouseButtonInput{b, input::ButtonState::Released, window});
        frame();
    }
    void finger(input::TouchPhase phase, glm::vec2 at, std::uint64_t id = 1) {
        w().write_message(input::TouchInput{phase, at, id, window});
    }
    void wheel(float y, input::MouseScrollUnit unit = input::MouseScrollUnit::Line) {
        w().write_message(input::MouseWheel{unit, 0, y, window});
        frame();
    }
};

// [SECTION] Keys

TEST_F(Input, TabOpensTabOrEscapeCloses) {
    tap_key(KeyCode::Tab, input::NamedKey::Tab);
    EXPECT_TRUE(is_open());
    EXPECT_EQ(w().resource<ui::Panes>().rect(mapview::PANE), (ui::Rect{0, 0, 640, 430}));
    tap_key(KeyCode::Tab, input::NamedKey::Tab);
    EXPECT_FALSE(is_open());
    tap_key(KeyCode::Tab, input::NamedKey::Tab);
    // Shift goes down in the same frame as the letter, which shows that the map sorts the keys one
    // by one and does not blank the whole keyboard.
    hold(KeyCode::ShiftLeft, input::NamedKey::Shift, true);
    key(input::Key::character("a"), KeyCode::KeyA);
    frame();
    EXPECT_FALSE(w().resource<Seen>().letter) << "letters stay with the map";
    EXPECT_TRUE(w().resource<Seen>().shift) << "the modifiers reach everyone";
    key(input::Key::of(input::NamedKey::Escape), KeyCode::Escape);
    frame();
    EXPECT_FALSE(is_open());
    EXPECT_FALSE(w().resource<Seen>().escape) << "the Escape that closed the map is not the game menu's";
    // The key is still down from before, and a held key does not become `just_pressed` again. It
    // needs this release and a frame of its own for the check below to mean anything.
    key(input::Key::character("a"), KeyCode::KeyA, input::ButtonState::Released);
    frame();
    key(input::Key::character("a"), KeyCode::KeyA);
    frame();
    EXPECT_TRUE(w().resource<Seen>().letter) << "closed again, keys are the game's";
}

// Each case sets a single blocker and taps Tab, so a window that opens points to the one condition
// that is not looked at.
TEST_F(Input, TabDoesNothingWhileOthersHoldTheGame) {
    const struct {
        const char* why;
        std::function<void(engine::ecs::World&)> set;
    } cases[] = {
        {"the chat line has the keyboard", [](auto& w) { w.template resource<hud::Typing>().chat = true; }},
        {"a text field has the focus", [](auto& w) { w.template resource<ui::Fields>().focus = ui::FieldKey{"note", "text"}; }},
        {"an NPC window holds the keys", [](auto& w) { w.template resource<hud::Typing>().npc = true; }},
        {"a box is queued", [](auto& w) { w.template resource<ui::Asks>().tell("Hello"); }},
        {"the game menu is open", [](auto& w) { w.template resource<menu::Menu>().game_open = true; }},
        {"the map is not drawn", [](auto& w) { w.template resource<world::Undrawn>().shown = true; }},
        {"the siege interface is in use", [](auto& w) { w.template resource<siege_war::Siege>().here = true; }},
    };
    // Paints the field that the focus case names, so that the focus belongs to a field that is on
    // the screen.
    paint([](ui::Canvas& c) { (void)c.paint("note").field("text", {10, 10, 100, 16}, 20, false, 5); });
    for (const auto& c : cases) {
        // Every blocker is cleared first. One left over from the previous case would keep the
        // window shut by itself and hide that the current one has no effect. Closing the pane does
        // the same for a case that failed and left it open.
        w().resource<ui::Panes>().close(mapview::PANE);
        w().resource<ui::Fields>().focus.reset();
        w().resource<hud::Typing>() = {};
        w().resource<ui::Asks>().queue.clear();
        w().resource<menu::Menu>().game_open = false;
        w().resource<world::Undrawn>() = {};
        w().resource<siege_war::Siege>() = {};
        c.set(w());
        tap_key(KeyCode::Tab, input::NamedKey::Tab);
        EXPECT_FALSE(is_open()) << c.why;
    }
}

// [SECTION] Mouse

TEST_F(Input, DoubleClicksResetTheView) {
    open_ready();
    const struct {
        milliseconds gap;  // between the two presses (each click is a press and a release frame)
        glm::vec2 second;
        bool reset;
    } cases[] = {
        {milliseconds(300), {305, 200}, true},
        {milliseconds(360), {300, 200}, false},
        {milliseconds(300), {306, 200}, false},
    };
    for (const auto& c : cases) {
        // Any view other than the default will do: a reset is then visible as a return to
        // `View{}`.
        view() = {{40, 30}, 2};
        // A second of rest, so that the last click of the previous case cannot pair with the first
        // one here.
        step(milliseconds(1000));
        press_at({300, 200});
        release();
        // The press and release frames take 100 ms each, so 200 ms of the gap are already spoken
        // for. For a gap of 300 the step is 100 ms, and the second press is read exactly 300 ms
        // after the first.
        step(c.gap - milliseconds(200));
        press_at(c.second);
        release();
        EXPECT_EQ(view() == mapview::View{}, c.reset) << c.gap.count() << " ms, to " << c.second.x;
        // The view is moved away again and a third press follows 200 ms after the second, on the
        // same spot. It is near enough in time and place to pair, so only forgetting the finished
        // double-click keeps the zoom at 2.
        if (c.reset) {
            view() = {{40, 30}, 2};
            press_at(c.second);  // a third click right after
            release();
            EXPECT_EQ(view().zoom, 2) << "a third click is no second double-click";
        }
    }
}

// Ctrl alone asks for a ping and Shift for a pin; with both held the pin wins. The tile is the one
// under the press, not the one where the button comes up.
TEST_F(Input, CtrlAndShiftClicksMarkTheTileUnderThePointer) {
    open_ready();
    const glm::vec2 p = mapview::screen_point({}, HERO, {131.5f, 126.5f});
    // `quick`: the modifier went down and up again around the click within one frame (a key
    // tool's Shift+click): only what the window noted at the click tells it, not the key state.
    const struct {
        bool ctrl, shift, pin, quick;
    } cases[] = {{true, false, false, false}, {false, true, true, false}, {true, true, true, false},
                 {true, false, false, true}, {false, true, true, true}};
    w().init_resource<input::ClickModifiers>();
    for (const auto& c : cases) {
        placed().clear();
        // In the slow cases the noted modifiers are empty, so the held keys alone must be enough;
        // in the quick ones no key is held and the note alone must be. Each source is thus tested
        // without help from the other.
        w().resource<input::ClickModifiers>().pressed(input::MouseButton::Left,
                                                      c.quick ? input::Modifiers{.shift = c.shift, .control = c.ctrl} : input::Modifiers{});
        if (c.ctrl && !c.quick) hold(KeyCode::ControlLeft, input::NamedKey::Control, true);
        if (c.shift && !c.quick) hold(KeyCode::ShiftRight, input::NamedKey::Shift, true);
        press_at(p);
        // Moving with the button down would pan the view if the press had also begun a drag.
        pointer_at(p + glm::vec2(30, 10));
        frame();
        release();
        hold(KeyCode::ControlLeft, input::NamedKey::Control, false);
        hold(KeyCode::ShiftRight, input::NamedKey::Shift, false);
        // Lets the key releases take effect, or the modifiers would still count as held in the
        // next case.
        frame();
        ASSERT_EQ(placed().size(), 1u);
        EXPECT_EQ(placed()[0], (pings::Place{131, 126, c.pin}));
        EXPECT_EQ(view().pan, glm::vec2(0)) << "no drag";
    }
}

// The click may be up to 8 units from the pin, with 8 itself included, and the pin has to be on
// the map that is shown. The answer is another `Place` with the pin's own tile. At 8 units to the
// right the pointer is over tile (132, 130), yet the message must still say (130, 128).
TEST_F(Input, ARightClickNearTheOwnPinTakesItOff) {
    open_ready();
    w().insert_resource(pings::Marks{});
    const glm::vec2 pin = mapview::screen_point({}, HERO, {130.5f, 128.5f});
    const struct {
        std::uint16_t map;
        float off;
        bool asks;
    } cases[] = {{0, 8.0f, true}, {0, 8.01f, false}, {3, 0.0f, false}};
    for (const auto& c : cases) {
        w().resource<pings::Marks>().marks = {{"Ayla", 130, 128, now(), c.map, true}};
        placed().clear();
        press_at(pin + glm::vec2(c.off, 0), input::MouseButton::Right);
        release(input::MouseButton::Right);
        EXPECT_EQ(placed().size(), c.asks ? 1u : 0u) << c.off << " on map " << c.map;
        if (c.asks) { EXPECT_EQ(placed()[0], (pings::Place{130, 128, true})); }
    }
}

// One line up multiplies the zoom by 1.25, and one down divides by it. To hold the point q
// (measured from the middle) in place, the pan becomes q - 1.25q: for q = (80, -140) that is (-20,
// 35).
TEST_F(Input, TheWheelZoomsAboutThePointer) {
    open_ready();
    pointer_at({400, 100});
    frame();
    wheel(1);
    EXPECT_NEAR(view().zoom, 1.25f, 1e-6f);
    const glm::vec2 q = glm::vec2(400, 100) - mapview::CENTRE;
    EXPECT_NEAR(view().pan.x, q.x - q.x * 1.25f, 1e-3f) << "the point under the pointer stays";
    EXPECT_NEAR(view().pan.y, q.y - q.y * 1.25f, 1e-3f);
    // 40 pixels count as one line, so this is 1.25 / 1.25 / 1.25 = 0.8.
    wheel(-80, input::MouseScrollUnit::Pixel);  // two lines down
    EXPECT_NEAR(view().zoom, 0.8f, 1e-5f);
    // Ten lines down would give about 0.09, so the zoom stops at its lower limit. There the pan no
    // longer follows the pointer but is set to the whole-map view.
    wheel(-10);
    EXPECT_EQ(view().zoom, mapview::ZOOM_MIN);
    EXPECT_EQ(view().pan, mapview::whole_map_pan(HERO)) << "all the way out: the whole map";
    wheel(40);
    EXPECT_EQ(view().zoom, mapview::ZOOM_MAX);
    pointer_at({300, 460});  // over the main bar
    frame();
    wheel(-1);
    EXPECT_EQ(view().zoom, mapview::ZOOM_MAX) << "off the map the wheel is not the map's";
}

// The pan follows the pointer's distance from the press at (300, 200): (350, 470) gives (50, 270).
// Only the press has to be on the map. Once begun, the drag owns the pointer until the release,
// even at y 470, below the area's edge at 430.
TEST_F(Input, ADragPansUntilReleasedEvenOffTheMap) {
    open_ready();
    press_at({300, 200});
    pointer_at({320, 215});
    frame();
    EXPECT_EQ(view().pan, glm::vec2(20, 15));
    pointer_at({350, 470});  // below the map area, in the bar's rows
    frame();
    EXPECT_EQ(view().pan, glm::vec2(50, 270));
    release();
    pointer_at({100, 100});
    frame();
    EXPECT_EQ(view().pan, glm::vec2(50, 270)) << "released: no more panning";
    close();
    EXPECT_EQ(view(), mapview::View{}) << "closing resets the view";
}

TEST_F(Input, TheGameMastersClickTracesAListedPlayer) {
    w().insert_resource(gm_map::GmPlayers{0, {{"Bot", 130, 128, true, false, false}}});
    open_ready();
    frame();
    const glm::vec2 foot = mapview::screen_point({}, HERO, {130.5f, 128.5f});
    // The player's picture stands on its point, so the foot is the middle of tile (130, 128). The
    // click lands 5 units below it and still counts; the result is a chat line, not a ping or a
    // pin.
    press_at(foot + glm::vec2(0, 5));  // within 6 units of the picture's foot
    release();
    EXPECT_EQ(w().resource<Placed>().said, std::vector<std::string>{"/trace Bot"});
    EXPECT_EQ(view().pan, glm::vec2(0)) << "no drag either";
}

// [SECTION] Touch

TEST_F(Input, TapsPingHoldsPinWanderersDoNeither) {
    open_ready();
    const glm::vec2 at = mapview::screen_point({}, HERO, {120.5f, 125.5f});
    const struct {
        std::vector<std::pair<milliseconds, glm::vec2>> moves;  // (wait, then the finger's place)
        std::optional<pings::Place> want;
        const char* why;
    } cases[] = {
        {{{milliseconds(300), at}}, pings::Place{120, 125, false}, "lifted after 0.3 s: a ping"},
        {{{milliseconds(700), at}}, pings::Place{120, 125, true}, "held 0.5 s: a pin and no ping"},
        {{{milliseconds(100), at + glm::vec2(9, 0)}, {milliseconds(100), at}}, std::nullopt, "wandered 9 units"},
    };
    for (const auto& c : cases) {
        placed().clear();
        // Keeps the touches of two cases well apart in time, so that each is judged by itself.
        step(milliseconds(1000));
        finger(input::TouchPhase::Started, at);
        frame();
        // The move is written first and the wait runs after it, so the finger rests at `where` for
        // `wait`. For 700 ms that is three frames of 250, 250 and 200 ms, which take the hold past
        // 0.5 s.
        for (const auto& [wait, where] : c.moves) {
            finger(input::TouchPhase::Moved, where);
            step(wait);
        }
        finger(input::TouchPhase::Ended, at);
        frame(2);
        if (!c.want) {
            EXPECT_TRUE(placed().empty()) << c.why;
            continue;
        }
        // Exactly one: lifting the finger after a long hold must not add a ping to the pin.
        ASSERT_EQ(placed().size(), 1u) << c.why;
        EXPECT_EQ(placed()[0], *c.want) << c.why;
    }
    EXPECT_TRUE(w().resource<mapview::Touched>().on);
}

// The place where a touch begins decides who owns it for its whole life. The first one starts on
// the button, so its later move to (500, 100) neither pans nor pings, and the window closes
// although the finger lifts far from the button.
TEST_F(Input, TouchesOnTheCloseButtonAndTheLockOut) {
    open_ready();
    finger(input::TouchPhase::Started, {620, 10});
    frame();
    finger(input::TouchPhase::Moved, {500, 100});
    frame();
    finger(input::TouchPhase::Ended, {500, 100});
    frame();
    EXPECT_EQ(view().pan, glm::vec2(0)) << "a touch that began on the close button is not the map's";
    EXPECT_TRUE(placed().empty());
    EXPECT_FALSE(is_open()) << "but the button's, which closes the window";
    open_ready();

    finger(input::TouchPhase::Started, {300, 200});
    frame();
    finger(input::TouchPhase::Moved, {310, 220});
    frame();
    EXPECT_EQ(view().pan, glm::vec2(10, 20)) << "one finger drags";
    finger(input::TouchPhase::Ended, {310, 220});
    frame();
    // Ctrl stays down for both presses, so each would ping if the mouse were listened to. The
    // first comes 100 ms after the finger lifted and is dropped; the second comes after the extra
    // 600 ms and gives the one place counted at the end.
    hold(KeyCode::ControlLeft, input::NamedKey::Control, true);
    press_at({200, 200});
    release();
    EXPECT_TRUE(placed().empty()) << "the mouse waits 0.5 s after the last touch";
    step(milliseconds(600));
    press_at({200, 200});
    release();
    EXPECT_EQ(placed().size(), 1u);
}

// The zoom grows by the ratio of the fingers' distance now to that of the frame before, about the
// point midway between them.
TEST_F(Input, PinchesZoomAboutTheirMiddle) {
    open_ready();
    finger(input::TouchPhase::Started, {300, 200}, 1);
    finger(input::TouchPhase::Started, {300.5f, 200}, 2);
    frame();
    // From 0.5 apart to 40 would be a ratio of 80 and throw the zoom to its limit. A frame that
    // starts from so small a distance is skipped, but the 40 is kept as the base for the next one.
    finger(input::TouchPhase::Moved, {280, 200}, 1);
    finger(input::TouchPhase::Moved, {320, 200}, 2);
    frame();
    EXPECT_EQ(view().zoom, 1) << "fingers a pixel or less apart before change nothing";
    // 80 / 40 = 2 while the middle stays at (300, 200). Measured from the screen's middle that is
    // m = (-20, -40), so the pan becomes m - 2m = (20, 40).
    finger(input::TouchPhase::Moved, {260, 200}, 1);
    finger(input::TouchPhase::Moved, {340, 200}, 2);
    frame();
    EXPECT_NEAR(view().zoom, 2, 1e-5f);
    const glm::vec2 m = glm::vec2(300, 200) - mapview::CENTRE;
    EXPECT_NEAR(view().pan.x, m.x - m.x * 2, 1e-3f);
    EXPECT_NEAR(view().pan.y, m.y - m.y * 2, 1e-3f);
}

}  // namespace
}  // namespace mapview_test
