// Input as systems see it within a frame: consumed presses, focus loss, and keyboard messages
// edited or injected by one system for the ones after it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/app.hpp"
#include "engine/input/input.hpp"
#include "engine/render/plugin.hpp"

namespace engine::input {
namespace {

using ecs::MessageMutator;
using ecs::MessageReader;
using ecs::ResMut;

// Text is absent unless given, so a release built here types nothing; type_text relies on that.
KeyboardInput key(KeyCode code, ButtonState state, Key logical = {}, std::optional<std::string> text = {}) {
    KeyboardInput k;
    k.key_code = code;
    k.logical_key = std::move(logical);
    k.state = state;
    k.text = std::move(text);
    return k;
}

// Systems can't return values to a test, so they append here. look_at_a adds one entry a run,
// which makes the index in just_pressed the frame number.
struct Seen {
    std::vector<bool> just_pressed;
    std::vector<std::string> texts;
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(render::HeadlessPlugins());
        app.init_resource<Seen>();
    }
    // Only queues the message: the key counts as pressed after the next app.update(), not on
    // return.
    void press(KeyCode c) { app.world().write_message(key(c, ButtonState::Pressed)); }
    app::App app;
};

// Clears the "just pressed" mark alone; pressed() must stay true for later systems.
void consume_a(ResMut<ButtonInput<KeyCode>> keys) { keys->clear_just_pressed(KeyCode::KeyA); }
void look_at_a(ecs::Res<ButtonInput<KeyCode>> keys, ResMut<Seen> seen) {
    seen->just_pressed.push_back(keys->just_pressed(KeyCode::KeyA));
}

// A press is "just pressed" for one frame, unless a system before the reader consumed it;
// either way the key stays held.
TEST(JustPressed, AKeyIsSeenForOneFrameUnlessConsumed) {
    for (bool consumed : {false, true}) {
        SCOPED_TRACE(consumed ? "consumed" : "not consumed");
        // A new app for each case, since the systems and the Seen entries of the first would
        // otherwise carry over into the second.
        app::App app;
        app.add_plugins(render::HeadlessPlugins());
        app.init_resource<Seen>();
        // chain() fixes the order. Without it look_at_a might run before consume_a and still see
        // the press.
        if (consumed) app.add_systems(app::Update, ecs::systems(&consume_a, &look_at_a).chain());
        else app.add_systems(app::Update, &look_at_a);
        app.world().write_message(key(KeyCode::KeyA, ButtonState::Pressed));
        app.update();
        EXPECT_TRUE(app.world().resource<ButtonInput<KeyCode>>().pressed(KeyCode::KeyA)) << "it stays held";
        app.update();
        // Two updates give two entries: {true, false} when nothing consumes the press, {false,
        // false} when consume_a does.
        EXPECT_EQ(app.world().resource<Seen>().just_pressed, (std::vector<bool>{!consumed, false}));
    }
}

// No release message is written for the key or the button: the single KeyboardFocusLost must let
// go of both, and report them as just released.
TEST_F(InputTest, FocusLossReleasesHeldKeysAndButtons) {
    press(KeyCode::ShiftLeft);
    app.world().write_message(MouseButtonInput{MouseButton::Left, ButtonState::Pressed, {}});
    app.update();
    auto& keys = app.world().resource<ButtonInput<KeyCode>>();
    auto& mouse = app.world().resource<ButtonInput<MouseButton>>();
    // Proves the key was held before the focus went; otherwise the checks for a released key could
    // pass on a press that never arrived.
    ASSERT_TRUE(keys.pressed(KeyCode::ShiftLeft));
    app.world().write_message(KeyboardFocusLost{});
    app.update();
    EXPECT_FALSE(keys.pressed(KeyCode::ShiftLeft));
    EXPECT_TRUE(keys.just_released(KeyCode::ShiftLeft));
    EXPECT_FALSE(mouse.pressed(MouseButton::Left));
    EXPECT_TRUE(mouse.just_released(MouseButton::Left));
}

TEST_F(InputTest, FocusLossEndsFingersThatAreDown) {
    app.world().write_message(TouchInput{TouchPhase::Started, {10, 20}, 7, {}});
    app.update();
    auto& touches = app.world().resource<Touches>();
    ASSERT_NE(touches.try_get(7), nullptr);
    app.world().write_message(KeyboardFocusLost{});
    app.update();
    EXPECT_EQ(touches.try_get(7), nullptr);
    // The finger has to be listed as canceled, not merely vanish. The size is asserted first
    // because the next line indexes the list.
    ASSERT_EQ(touches.iter_just_canceled().size(), 1u);
    EXPECT_EQ(touches.iter_just_canceled()[0].id, 7u);
}

// The press types "A" with Shift held; Shift goes up first, so the release reports "a".
TEST_F(InputTest, LogicalKeyIsReleasedWithItsPhysicalKeyWhenModifiersChangedMeanwhile) {
    auto& keys = app.world().resource<ButtonInput<Key>>();
    // The second round catches an "A" left held by the first: its press would then count as a
    // repeat, and just_pressed would be false.
    for (int round = 0; round < 2; ++round) {
        app.world().write_message(key(KeyCode::KeyA, ButtonState::Pressed, Key::character("A"), "A"));
        app.update();
        EXPECT_TRUE(keys.just_pressed(Key::character("A"))) << "round " << round;
        // "a" was never pressed, so releasing by the reported logical key would leave "A" held.
        // The physical KeyA is what links this release to its press.
        app.world().write_message(key(KeyCode::KeyA, ButtonState::Released, Key::character("a")));
        app.update();
        EXPECT_FALSE(keys.pressed(Key::character("A"))) << "round " << round;
        EXPECT_TRUE(keys.just_released(Key::character("A"))) << "round " << round;
    }
}

// Like the paste chord: a system right after the input read drops the typed letter of the
// chord and injects a Paste press carrying the clipboard line.
void paste(MessageMutator<KeyboardInput> keys) {
    bool chord = false;
    for (KeyboardInput& k : keys.read()) {
        if (k.key_code == KeyCode::KeyV && k.state == ButtonState::Pressed) {
            // Only the text goes; the message stays, so later readers still see V go down.
            k.text.reset();
            chord = true;
        }
    }
    // Written after the loop, so the messages are not added to while they are being walked
    // through. Only the press carries text, so the line is typed once.
    if (chord) {
        keys.write(key(KeyCode::Paste, ButtonState::Pressed, Key::of(NamedKey::Paste), "first line"));
        keys.write(key(KeyCode::Paste, ButtonState::Released, Key::of(NamedKey::Paste)));
    }
}
void type_text(MessageReader<KeyboardInput> keys, ResMut<Seen> seen) {
    for (const KeyboardInput& k : keys.read())
        if (k.state == ButtonState::Pressed && k.text) seen->texts.push_back(*k.text);
}

TEST_F(InputTest, InjectedPasteKeyWithTextReachesLaterReader) {
    // paste must run in a schedule before type_text's Update; otherwise the reader could take the
    // "v" before its text is dropped.
    app.add_systems(app::PreUpdate, ecs::systems(&paste).after(app::sets::InputRead));
    app.add_systems(app::Update, &type_text);
    app.world().write_message(key(KeyCode::KeyV, ButtonState::Pressed, Key::character("v"), "v"));
    app.update();
    // Of the three messages, V has lost its text and the Paste release has none, so the Paste
    // press alone adds an entry.
    EXPECT_EQ(app.world().resource<Seen>().texts, std::vector<std::string>{"first line"});
    app.update();
    EXPECT_EQ(app.world().resource<Seen>().texts.size(), 1u) << "each reader sees a message once";
}

// Drives the state directly, without an app; clear() stands for the start of a new frame.
TEST(ButtonInput, PressReleaseAndRepeat) {
    ButtonInput<KeyCode> b;
    b.press(KeyCode::KeyA);
    b.press(KeyCode::KeyA);  // repeat
    EXPECT_EQ(b.get_just_pressed().size(), 1u);
    // Drops the "just" marks but keeps KeyA held, which is why the next press is a repeat.
    b.clear();
    b.press(KeyCode::KeyA);
    EXPECT_FALSE(b.just_pressed(KeyCode::KeyA)) << "a repeat of a held key is no new press";
    b.release(KeyCode::KeyB);
    EXPECT_FALSE(b.just_released(KeyCode::KeyB)) << "releasing an unheld key does nothing";
    b.release(KeyCode::KeyA);
    EXPECT_TRUE(b.just_released(KeyCode::KeyA));
    EXPECT_FALSE(b.pressed(KeyCode::KeyA));
}

TEST(Touches, FollowsFingersThroughTheirPhases) {
    Touches t;
    t.apply({TouchPhase::Started, {10, 20}, 7, {}});
    EXPECT_TRUE(t.just_pressed(7));
    t.clear();
    t.apply({TouchPhase::Moved, {15, 25}, 7, {}});
    ASSERT_NE(t.try_get(7), nullptr);
    // start keeps the place of the first contact while position follows the move, so a drag's
    // distance can be taken from the two: here (5, 5).
    EXPECT_EQ(t.try_get(7)->start, glm::vec2(10, 20));
    EXPECT_EQ(t.try_get(7)->position, glm::vec2(15, 25));
    t.apply({TouchPhase::Ended, {16, 26}, 7, {}});
    EXPECT_TRUE(t.just_released(7));
    EXPECT_EQ(t.try_get(7), nullptr);
    // Id 99 never had a Started, so there is no start position to keep for it.
    t.apply({TouchPhase::Moved, {1, 1}, 99, {}});
    EXPECT_EQ(t.try_get(99), nullptr) << "a move of an unknown finger is ignored";
}

}  // namespace
}  // namespace engine::input
