// Focus loss and stuck modifiers with the engine's input step in front: the engine lets go of
// every key and button when the window loses focus; the hero's systems log the dropped press
// once, let go of modifiers whose release never came, and the walk does not steer on.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/labels.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "tests/player/logged.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "player/click.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "assets/animated.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/stance.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "player/systems.hpp"
#include "vocab/helper/helper.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::player;

namespace input = engine::input;
using input::KeyCode;
using input::MouseButton;

// Drives the engine's input step and the hero's two focus systems without a window. The helpers
// only queue messages, so key and button states change at the next app.update().
class Focus : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.add_plugins(input::InputPlugin{});
        app.add_message<engine::window::WindowFocused>();
        // Running after InputRead lets both systems see the key and button states already updated
        // from this frame's messages. Run earlier, they would judge by the states of the frame
        // before.
        app.add_systems(engine::app::PreUpdate, engine::ecs::systems(player::modifiers, player::release_on_blur)
                                                    .after(engine::app::sets::InputRead));
    }
    void key(KeyCode k, bool down) {
        app.world().write_message(input::KeyboardInput{.key_code = k, .state = down ? input::ButtonState::Pressed
                                                                                      : input::ButtonState::Released});
    }
    void button(bool down) {
        app.world().write_message(
            input::MouseButtonInput{MouseButton::Left, down ? input::ButtonState::Pressed : input::ButtonState::Released, {}});
    }
    // No window exists here to report the loss, so both messages are written by hand: one about
    // the window itself and one for the keyboard. Tests should send them together, in the same
    // frame.
    void lose_focus() {
        app.world().write_message(engine::window::WindowFocused{{}, false});
        app.world().write_message(input::KeyboardFocusLost{});
    }
    const input::ButtonInput<KeyCode>& keys() { return app.world().resource<input::ButtonInput<KeyCode>>(); }
    const input::ButtonInput<MouseButton>& buttons() { return app.world().resource<input::ButtonInput<MouseButton>>(); }

    engine::app::App app;
};

TEST_F(Focus, WalkingWithShiftAndTheButtonHeldThenFocusLost) {
    key(KeyCode::ShiftLeft, true);
    button(true);
    app.update();
    // These asserts prove that something is held before the loss; without them the later checks
    // for empty sets could pass on input that never arrived.
    ASSERT_TRUE(keys().pressed(KeyCode::ShiftLeft));
    ASSERT_TRUE(buttons().pressed(MouseButton::Left));
    support::LogCapture log;
    lose_focus();
    app.update();
    EXPECT_TRUE(keys().get_pressed().empty()) << "no key stays held";
    EXPECT_TRUE(buttons().get_pressed().empty()) << "no button stays held";
    EXPECT_TRUE(buttons().just_released(MouseButton::Left)) << "the press ends in the frame of the loss";
    EXPECT_EQ(log.count(FOCUS_LOST), 1);
    // A second loss with nothing held separates the log line from the message itself: the line
    // belongs to a dropped press, so the count stays at 1.
    lose_focus();
    app.update();
    EXPECT_EQ(log.count(FOCUS_LOST), 1) << "nothing held: no line";

    // The hero was walking toward the pointer with the button held; with it let go the next
    // frame neither steers the walk nor keeps a target locked.
    world::Map map;
    // The 65536 zeros cover 256 by 256 tiles of open ground, so no blocked tile can be the reason
    // that the hero stays put.
    map.terrain.attr.assign(65536, 0);
    player::Player hero;
    hero.tile = {10, 10};
    // Starts as if a held press were already steering the hero with a target locked, so the
    // cleared lock below is the work of click_frame and not a default value.
    player::Press press{.lock = true, .armed = true};
    player::ClickQueue queue;
    player::MoveMarker marker;
    player::ClickInput in;
    // The input is filled from the engine's states after the focus loss, which links both halves
    // of the test. The pointer stays inside the window over a tile ten steps away, so a button
    // still held would have somewhere to lead him.
    in.left_down = buttons().pressed(MouseButton::Left);
    in.shift = keys().any_pressed({KeyCode::ShiftLeft, KeyCode::ShiftRight});
    in.cursor_inside = true;
    in.ground = player::Tile{20, 10};
    player::click_frame(hero, press, queue, marker, map, in);
    EXPECT_FALSE(hero.goal) << "the walk does not steer on after the focus loss";
    EXPECT_FALSE(press.lock);
    EXPECT_FALSE(in.shift);
}

TEST_F(Focus, ModifierWhoseReleaseNeverCame) {
    key(KeyCode::ShiftLeft, true);
    key(KeyCode::KeyA, true);
    app.update();
    // The system compares the reported modifiers with the held keys. A report that agrees with the
    // held Shift must change nothing, or every such message would cut a real press short.
    app.world().write_message(input::ModifiersChanged{.shift = true});
    app.update();
    EXPECT_TRUE(keys().pressed(KeyCode::ShiftLeft)) << "a modifier that is on is never let go";
    // No key-up message for Shift is ever sent; the report alone must release it. It has to count
    // as just released too, so that code waiting for the release still sees it.
    app.world().write_message(input::ModifiersChanged{.shift = false});
    app.update();
    EXPECT_FALSE(keys().pressed(KeyCode::ShiftLeft));
    EXPECT_TRUE(keys().just_released(KeyCode::ShiftLeft));
    EXPECT_TRUE(keys().pressed(KeyCode::KeyA)) << "other keys stay";
}

}  // namespace

namespace {

// Sets up leftovers of a play session, leaves the Playing screen and checks that nothing of them
// survives into the next one.
TEST(LeavePlaying, PointerStateIsResetAndTheHeldPressIgnored) {
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_state(login::Screen::Playing);
    app.init_resource<player::Press>();
    app.init_resource<player::ClickQueue>();
    app.init_resource<player::HoveredOperate>();
    app.add_systems(engine::app::OnExit(login::Screen::Playing), engine::ecs::systems(player::leave_playing));
    const auto hero = app.world().spawn(player::Player{});
    // This first frame lets the app settle in Playing, so that the later change to Select is a
    // real exit and runs the OnExit systems.
    app.update();
    auto& press = app.world().resource<player::Press>();
    press = {.lock = true, .armed = true, .claimed = true, .wings_refused = true};
    app.world().resource<player::ClickQueue>().click = player::Click{player::Click::Walk{{1, 2}}};
    // The number of the pose does not matter here, only that the optional holds one which leaving
    // has to clear.
    app.world().get_mut<player::Player>(hero)->pose = 233;
    // set() only asks for the change. The switch, and with it leave_playing, happens in the
    // following update.
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    app.update();
    EXPECT_EQ(app.world().resource<player::Press>(), player::Press{});
    EXPECT_FALSE(app.world().resource<player::ClickQueue>().click);
    EXPECT_FALSE(app.world().get<player::Player>(hero).pose);

    // Back in the world with the button still held: the press is not a click until let go.
    world::Map map;
    map.terrain.attr.assign(65536, 0);
    player::Player p;
    player::ClickQueue q;
    player::MoveMarker m;
    player::ClickInput held;
    held.left_down = true;
    held.cursor_inside = true;
    held.ground = player::Tile{5, 5};
    // Passes the app's own Press as leave_playing left it, not a new one. Pointer, ground and
    // button would all allow a walk, so it is the press no longer being armed that keeps the goal
    // empty.
    player::click_frame(p, app.world().resource<player::Press>(), q, m, map, held);
    EXPECT_FALSE(p.goal);
}

TEST(FocusBack, OneDiagnosticLine) {
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.add_message<engine::window::WindowFocused>();
    app.init_resource<player::Press>();
    app.add_systems(engine::app::Update, engine::ecs::systems(player::focus_back));
    app.world().spawn(player::Player{}, engine::render::Transform{});
    support::LogCapture log;
    // Gain, loss and gain again fall into one frame, and still a single line is expected: the
    // system reports once per frame, not once per message.
    app.world().write_message(engine::window::WindowFocused{{}, true});
    app.world().write_message(engine::window::WindowFocused{{}, false});
    app.world().write_message(engine::window::WindowFocused{{}, true});
    app.update();
    EXPECT_EQ(log.count(FOCUS_BACK, false, "", "", false, false), 1);
    // The first update ran without a Helper resource, so focus_back has to cope with its absence.
    // Once the resource is there and running, the other form of the line is logged.
    helper::Helper running;
    running.running = running.paused = true;
    app.insert_resource(std::move(running));
    app.world().write_message(engine::window::WindowFocused{{}, true});
    app.update();
    EXPECT_EQ(log.count(FOCUS_BACK_HELPER, support::any_text, true, true), 1) << "the helper runs, paused";
}

}  // namespace
