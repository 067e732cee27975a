// The gesture machine of touch::Fingers and its frame steps: taps, the stick, the second
// finger and the pinch, window fingers with scroll, hold and double tap, the attack press, and
// the reset while a map loads, which lets go of what touch held.
#include <gtest/gtest.h>

#include <vector>

#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/fingers.hpp"

namespace {

using namespace touch;
using namespace logged::touch;
using Ev = std::pair<MouseButton, ButtonState>;
// The first letter is the button and the second the edge, so LR is the left button released.
constexpr Ev LP{MouseButton::Left, ButtonState::Pressed}, LR{MouseButton::Left, ButtonState::Released};
constexpr Ev RP{MouseButton::Right, ButtonState::Pressed}, RR{MouseButton::Right, ButtonState::Released};

// Frames of 0.05 s make the times easy to count: five frames are 0.25 s and eight are 0.4 s.
FrameIn playing_frame() {
    FrameIn in;
    in.dt = 0.05f;
    in.playing = true;
    return in;
}

// A gesture state stepped frame by frame, keeping what each frame wrote.
struct Rig {
    Fingers f;
    // Kept between frames, so a change such as over_ui or loading lasts until the test sets it
    // back.
    FrameIn in = playing_frame();
    std::vector<Ev> mouse;
    float wheel = 0;
    std::vector<glm::vec2> held;

    // A frame carries at most one mouse event. A test has to run at least as many frames as the
    // events it expects, and a few more show that nothing follows.
    FrameOut frame() {
        FrameOut o = begin_frame(f, in);
        if (o.mouse) mouse.push_back(*o.mouse);
        // A running sum with its sign, so zooming in and back out returns to 0.
        wheel += o.wheel_lines;
        if (o.held) held.push_back(*o.held);
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // The result tells whether the cursor should go to this finger. The stick argument says
    // whether the finger may become the stick, which is not so over a window.
    bool down(std::uint64_t id, glm::vec2 at, bool stick = true) { return step(f, id, TouchPhase::Started, stick, at); }
    bool move(std::uint64_t id, glm::vec2 at, bool stick = true) { return step(f, id, TouchPhase::Moved, stick, at); }
    bool up(std::uint64_t id, glm::vec2 at, TouchPhase p = TouchPhase::Ended) { return step(f, id, p, true, at); }
};

// Both edges are queued before the first frame, and the queue still hands them out one per frame.
// In a single frame the press could be missed by code that looks at the held state.
TEST(Fingers, ATapInOpenSpacePressesInOneFrameAndReleasesInTheNext) {
    Rig r;
    EXPECT_TRUE(r.down(1, {100, 100})) << "the cursor goes to the finger";
    r.up(1, {100, 100});
    r.frame();
    EXPECT_EQ(r.mouse, std::vector<Ev>{LP});
    r.frame();
    EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, LR}));
}

// The stick starts at 15 px from where the finger went down: 114 is 14 px and still an ordinary
// finger, 115 is enough. The pull is measured from that start, so it is already (15, 0) and not
// zero.
TEST(Fingers, ADragOfFifteenPixelsBecomesTheStickAndRenewsThePress) {
    support::LogCapture log;
    Rig r;
    r.down(1, {100, 100});
    EXPECT_TRUE(r.move(1, {114, 100})) << "14 px: the cursor still follows";
    EXPECT_FALSE(r.f.stick);
    EXPECT_FALSE(r.move(1, {115, 100}));
    EXPECT_TRUE(r.f.stick);
    EXPECT_EQ(r.f.stick_pull, glm::vec2(15, 0));
    EXPECT_TRUE(log.has(STICK, 15, 0));
    EXPECT_FALSE(r.move(1, {140, 120})) << "the stick's cursor is not the finger";
    r.frames(4);
    // The finger's press is released and a new one made for the stick. The fourth frame adds
    // nothing, so the button stays held while the stick lasts.
    EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, LR, LP}));
}

TEST(Fingers, NoStickWhereItIsNotAllowed) {
    Rig r;
    r.down(1, {100, 100}, false);
    EXPECT_TRUE(r.move(1, {200, 100}, false));
    EXPECT_FALSE(r.f.stick);
}

// The left button stays held by the first finger in both cases. The second finger gives one right
// press and one release, whether it was down for 0.25 s or lifted after only 0.1 s.
TEST(Fingers, ASecondFingerHeldPressesRightAndAQuickOneIsARightClick) {
    {
        Rig r;
        r.down(1, {100, 100});
        r.down(2, {200, 100});
        r.frames(5);  // 0.25 s
        r.up(2, {200, 100});
        r.frames(3);
        EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, RP, RR}));
    }
    {
        Rig r;
        r.down(1, {100, 100});
        r.down(2, {200, 100});
        r.frames(2);  // 0.1 s
        r.up(2, {200, 100});
        r.frames(3);
        EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, RP, RR}));
        EXPECT_FALSE(r.f.second);
    }
}

// Pixels are gathered from the point where the pinch begins, 215, and paid out at 13 a line. At
// 221 there are 6 px and no line. At 247 there are 32 px: two lines, 6 px left. Moving back 39 px
// leaves -33: two lines the other way, with -7 px waiting. The sum is 2 - 2 = 0.
TEST(Fingers, APinchReleasesLeftOnceAndWritesWholeWheelLines) {
    Rig r;
    r.down(1, {100, 100});
    r.frame();
    r.down(2, {200, 100});
    EXPECT_TRUE(r.move(2, {214, 100})) << "within the slack the cursor follows the second finger";
    EXPECT_EQ(r.f.second_state, 0);
    EXPECT_FALSE(r.move(2, {215, 100}));  // 15 px off the start: pinching from here on
    EXPECT_EQ(r.f.second_state, 1);
    r.move(2, {221, 100});  // 6 px: under one line
    r.frames(2);
    EXPECT_EQ(r.wheel, 0) << "a fraction waits";
    r.move(2, {247, 100});  // 26 px more: two lines and the fraction
    r.frames(2);
    EXPECT_EQ(r.wheel, 2);
    r.move(2, {208, 100});  // closer again by 39 px: three lines back, less the fraction
    r.frames(2);
    EXPECT_EQ(r.wheel, 0);
    // The pinch has many moves but the left button goes up just once, at its start.
    EXPECT_EQ(std::ranges::count(r.mouse, LR), 1);
}

TEST(Fingers, AThirdFingerChangesNothing) {
    Rig r;
    r.down(1, {100, 100});
    r.down(2, {200, 100});
    // A copy of the whole state, so it stays as it was while the third finger acts on r.f.
    const Fingers before = r.f;
    EXPECT_FALSE(r.down(3, {300, 100}));
    EXPECT_FALSE(r.move(3, {320, 100}));
    r.up(3, {320, 100});
    EXPECT_EQ(r.f.mouse_queue, before.mouse_queue);
    EXPECT_EQ(r.f.second, before.second);
}

// A finger on a window: its press is withheld when the queue reaches it.
Rig on_window(glm::vec2 at) {
    Rig r;
    // Must be set before the frame below, because whether the press goes out is decided when the
    // queue reaches it and not when the finger lands.
    r.in.over_ui = true;
    r.down(1, at, false);
    r.frame();
    return r;
}

// From 100 to 160 is 60 px, giving three lines. Here 20 px make a line, not the 13 of the pinch,
// and no slack is lost at the start.
TEST(Fingers, AWindowFingerScrollsByWheelLines) {
    Rig r = on_window({300, 100});
    EXPECT_EQ(r.f.window_role, 0);
    EXPECT_TRUE(r.mouse.empty()) << "the press is withheld";
    for (int y = 120; y <= 160; y += 20) r.move(1, {300, float(y)}, false);
    r.frames(2);
    EXPECT_TRUE(r.f.window_scroll);
    EXPECT_EQ(r.wheel, 3) << "60 px down, one line per 20";
    r.up(1, {300, 160});
    r.frames(3);
    EXPECT_TRUE(r.mouse.empty()) << "the lift of a scroll clicks nothing";
}

// Ten frames are 0.5 s, long enough for the hold to fire with frames to spare, so a second report
// would show up in the counts.
TEST(Fingers, AWindowFingerHeldInspectsOnceAndItsLiftClicksNothing) {
    support::LogCapture log;
    Rig r = on_window({300, 100});
    r.frames(10);
    EXPECT_EQ(log.count(HELD), 1);
    ASSERT_EQ(r.held.size(), 1u);
    EXPECT_EQ(r.held[0], glm::vec2(300, 100));
    r.up(1, {300, 100});
    r.frames(3);
    EXPECT_TRUE(r.mouse.empty());
}

TEST(Fingers, ADoubleTapOnAnItemIsItsRightClick) {
    support::LogCapture log;
    Rig r = on_window({300, 100});
    // With a double tap wanted, the lift can't click at once: it is kept as a pending tap until a
    // second tap comes or the time runs out.
    r.f.double_tap_wanted = true;
    r.up(1, {300, 100});
    EXPECT_TRUE(r.f.pending_tap);
    r.frame();
    // The distance is sqrt(10 * 10 + 10 * 10), about 14 px, near enough to count as the same
    // place. The 30 px of the next test are not.
    r.down(1, {310, 110}, false);  // 14 px away
    r.frames(2);
    r.up(1, {310, 110});
    r.frames(3);
    EXPECT_TRUE(log.has(DOUBLE_TAP));
    EXPECT_EQ(r.mouse, (std::vector<Ev>{RP, RR})) << "no left click";
}

// Touching down far away discards the first tap without a click. The second then waits in its
// turn, and with no third tap it becomes the ordinary left click, so only one press and release
// come out of two taps.
TEST(Fingers, ASecondTapFarAwayStartsANewPendingTapAndTheFirstIsDropped) {
    Rig r = on_window({300, 100});
    r.f.double_tap_wanted = true;
    r.up(1, {300, 100});
    r.down(1, {330, 100}, false);  // 30 px away
    EXPECT_FALSE(r.f.pending_tap);
    r.frames(2);
    r.up(1, {330, 100});
    EXPECT_TRUE(r.f.pending_tap);
    EXPECT_EQ(r.f.pending_tap_at, glm::vec2(330, 100));
    r.frames(8);  // 0.4 s with no finger down: the single tap, late
    EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, LR}));
}

// In this mode a lift selects the item and sends no mouse event at all, so a tap can't use or move
// it by accident.
TEST(Fingers, TapInspectsSelectsWithoutAClick) {
    support::LogCapture log;
    Rig r = on_window({300, 100});
    r.f.tap_inspects = true;
    r.up(1, {300, 100});
    r.frames(3);
    EXPECT_TRUE(log.has(INSPECTS));
    EXPECT_TRUE(r.mouse.empty());
}

// Everything is queued before the first frame, so the order of the queue is what counts. Each case
// begins with LP, LR, LP from the stick, then an LR that stops the walk, and ends with the LP that
// resumes it. Between them a swing at a target adds a left click, a skill a right click, and a
// swing at nothing no click.
TEST(Fingers, TheAttackPressEndsTheStickAndWalkingResumesAfter) {
    struct Case {
        const char* name;
        bool skill;
        // Empty when no target is near, and then a swing must not click, as a left click on the
        // ground would walk the hero.
        std::optional<std::uint16_t> target;
        std::vector<Ev> want;
    };
    const Case cases[] = {
        {"a swing on a target", false, 7, {LP, LR, LP, LR, LP, LR, LP}},
        {"a swing at nothing only moves the cursor", false, std::nullopt, {LP, LR, LP, LR, LP}},
        {"a skill", true, std::nullopt, {LP, LR, LP, LR, RP, RR, LP}},
    };
    for (const Case& c : cases) {
        Rig r;
        r.down(1, {100, 100});
        r.move(1, {130, 100});
        attack(r.f, 2, c.skill, c.target);
        EXPECT_TRUE(r.f.attacking()) << c.name;
        // Called at once, before the queue has run. The attack's own press and release must still
        // come out in full.
        attack_done(r.f);
        EXPECT_FALSE(r.f.attacking()) << c.name;
        // The longest case has seven events, so ten frames empty the queue and would show an
        // eighth.
        r.frames(10);
        EXPECT_EQ(r.mouse, c.want) << c.name;
    }
}

// A load drops the fingers and the queue, so the usual releases would never come. Whatever touch
// has pressed is therefore handed back in one frame through two lists, which is why they may hold
// several entries where a normal frame writes a single event.
TEST(Fingers, AMapLoadForgetsEveryFingerAndLetsGoOfWhatTouchHeld) {
    support::LogCapture log;
    Rig r;
    r.f.touch_seen = true;
    r.down(1, {100, 100});
    r.move(1, {130, 100});
    r.frames(3);  // the stick holds the left button down
    r.f.ctrl = 1;
    r.frames(2);  // and the synthesized Ctrl
    r.in.loading = true;
    FrameOut o = r.frame();
    EXPECT_TRUE(o.reset);
    EXPECT_EQ(o.let_go_buttons, std::vector<MouseButton>{MouseButton::Left});
    // The rig never reports Ctrl as held here, so the key is let go because touch pressed it and
    // not because the keyboard shows it.
    EXPECT_EQ(o.let_go_keys, std::vector<KeyCode>{KeyCode::ControlLeft});
    EXPECT_TRUE(log.has(LET_GO, 1, 1));
    EXPECT_FALSE(r.f.main);
    EXPECT_FALSE(r.f.stick);
    EXPECT_TRUE(r.f.touch_seen) << "kept for the run";
    o = r.frame();
    EXPECT_TRUE(o.let_go_buttons.empty()) << "let go once";
    // A finger lifted while loading produces no release.
    r.up(1, {130, 100});
    r.in.loading = false;
    r.frames(3);
    EXPECT_EQ(r.mouse, (std::vector<Ev>{LP, LR, LP})) << "only what came before the load";
}

// The key is written only when the wanted state and the one last written differ. Three frames of
// holding give one press, and leaving the playing screen gives one release although ctrl is still
// 1.
TEST(Fingers, TheSynthesizedCtrlStaysHeldAndIsLetGoOffThePlayingScreen) {
    Rig r;
    r.f.ctrl = 1;
    std::vector<std::pair<KeyCode, ButtonState>> keys;
    for (int i = 0; i < 3; ++i) {
        r.in.ctrl_held = i > 0;  // the engine's keyboard state shows the press from the next frame on
        if (auto o = begin_frame(r.f, r.in); o.key) keys.push_back(*o.key);
    }
    EXPECT_EQ(keys.size(), 1u) << "pressed once while the keyboard shows it held";
    r.in.playing = false;
    // The input still claims Ctrl is held in both frames, yet the release is written only once.
    for (int i = 0; i < 2; ++i)
        if (auto o = begin_frame(r.f, r.in); o.key) keys.push_back(*o.key);
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[1], std::pair(KeyCode::ControlLeft, ButtonState::Released));
}

// Messages written by touch need the logical key as well as the physical one. Letters and digits
// become their lower-case character, while Ctrl, Alt and Space are named keys and not text.
TEST(Fingers, LogicalKeysOfTheQueuedKeys) {
    EXPECT_TRUE(logical_key(KeyCode::KeyQ).is_char("q"));
    EXPECT_TRUE(logical_key(KeyCode::KeyR).is_char("r"));
    EXPECT_TRUE(logical_key(KeyCode::Digit0).is_char("0"));
    EXPECT_TRUE(logical_key(KeyCode::Digit9).is_char("9"));
    EXPECT_TRUE(logical_key(KeyCode::ControlLeft).is(engine::input::NamedKey::Control));
    EXPECT_TRUE(logical_key(KeyCode::AltLeft).is(engine::input::NamedKey::Alt));
    EXPECT_TRUE(logical_key(KeyCode::Space).is(engine::input::NamedKey::Space));
}

}  // namespace
