// The touch plug-in in a headless app with the engine's input: fingers written as the window
// writes them come out as mouse buttons, wheel lines and the cursor in the same frame's input
// state; the touch flag follows the playing screen; a map load lets go of the stick's button.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/input/input.hpp"
#include "engine/input/touches_as_mouse.hpp"
#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "combat/pk.hpp"
#include "touch/plugin.hpp"

namespace {

using namespace std::chrono_literals;
using engine::ecs::Entity;
using engine::input::ButtonInput;
using engine::input::MouseButton;
using engine::input::TouchInput;
using engine::input::TouchPhase;

// Wheel lines that reached the app.
struct Lines {
    float sum = 0;
};
// Adds up the signed y of each wheel message it reads, so lines turned in opposite directions
// would cancel out in the total.
void count_lines(engine::ecs::MessageReader<engine::input::MouseWheel> wheels, engine::ecs::ResMut<Lines> lines) {
    for (const auto& w : wheels.read()) lines->sum += w.y;
}

// Builds the app in the order the parts depend on: time and input first, then the Playing state
// and the resources, then the touch plug-in and the counter. The window comes last, and its entity
// id is kept because each finger message names it.
class TouchApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Every update advances the clock by 50 ms, so gesture times can be counted in frames and
        // don't depend on the speed of the machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
        app.add_plugins(engine::input::InputPlugin{});
        app.insert_state(login::Screen::Playing);
        app.init_resource<player::Press>();
        app.init_resource<Lines>();
        app.add_plugins(touch::TouchPlugin{});
        app.add_systems(engine::app::Update, count_lines);
        engine::window::Window w;
        // The window is 800 x 400 logical pixels at scale 2, hence 1600 x 800 physical. Fingers
        // are given in logical pixels while cursor() reads physical ones, so the two differ by a
        // factor of two.
        w.resolution = engine::window::WindowResolution::logical(800, 400, 2);
        window = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
        app.update();
    }
    // Only queues the message. Nothing happens to the finger until the next update, so each phase
    // that must be seen in its own frame needs an update after it.
    void finger(TouchPhase phase, glm::vec2 at, std::uint64_t id = 1) {
        app.world().write_message(TouchInput{phase, at, id, window});
    }
    const ButtonInput<MouseButton>& buttons() { return app.world().resource<ButtonInput<MouseButton>>(); }
    std::optional<glm::vec2> cursor() { return app.world().get<engine::window::Window>(window).physical_cursor; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }

    engine::app::App app;
    Entity window;
};

// The tap is spread over three updates: the first moves the cursor, the second shows the press,
// the third the release. The lift is already written before the press shows, yet the two edges
// still land in separate frames.
TEST_F(TouchApp, ATapIsAClickAtTheFinger) {
    // Checked before any finger so that the flag found up later can only come from the tap.
    EXPECT_FALSE(app.world().resource<hud::Display>().touch);
    finger(TouchPhase::Started, {300, 200});
    app.update();
    ASSERT_TRUE(cursor());
    EXPECT_EQ(*cursor(), glm::vec2(600, 400)) << "physical: twice the logical point";
    finger(TouchPhase::Ended, {300, 200});
    app.update();
    EXPECT_TRUE(buttons().just_pressed(MouseButton::Left));
    EXPECT_TRUE(app.world().resource<hud::Display>().touch) << "a touch was seen while playing";
    EXPECT_TRUE(app.world().try_resource<engine::input::TouchesAsMouse>()) << "the UI follows the mouse alone";
    app.update();
    EXPECT_TRUE(buttons().just_released(MouseButton::Left));
}

TEST_F(TouchApp, OffThePlayingScreenTheTouchFlagStaysDown) {
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    // The requested state is applied during an update, so this frame has to pass before the finger
    // goes down.
    app.update();
    finger(TouchPhase::Started, {300, 200});
    // One frame reads the finger and the next shows its press. The finger is not lifted, so the
    // button is still held at the check.
    frames(2);
    EXPECT_FALSE(app.world().resource<hud::Display>().touch);
    EXPECT_TRUE(buttons().pressed(MouseButton::Left)) << "a plain mouse";
}

TEST_F(TouchApp, APinchTurnsTheWheel) {
    finger(TouchPhase::Started, {300, 200}, 1);
    app.update();
    finger(TouchPhase::Started, {400, 200}, 2);
    app.update();
    // The second finger goes from 400 to 480. The step to 420 starts the pinch, and the other 60
    // px give 60 / 13 = 4 whole lines, with 8 px left over that write nothing.
    for (float x = 420; x <= 480; x += 20) {
        finger(TouchPhase::Moved, {x, 200}, 2);
        app.update();
    }
    // Gives the queued lines and the release of the left button time to come out before the totals
    // are read.
    frames(3);
    EXPECT_EQ(app.world().resource<Lines>().sum, 4) << "80 px apart, 13 px a line, the first 20 px the slack's";
    EXPECT_FALSE(buttons().pressed(MouseButton::Left)) << "the pinch let go of the left button";
}

TEST_F(TouchApp, TheStickClaimsThePressAndAMapLoadLetsGoOfIt) {
    support::LogCapture log;
    finger(TouchPhase::Started, {300, 200});
    app.update();
    finger(TouchPhase::Moved, {340, 200});
    // The 40 px drag has become the stick, which releases the finger's press and presses again.
    // One mouse event a frame needs several frames to reach the press that stays held.
    frames(4);
    EXPECT_TRUE(buttons().pressed(MouseButton::Left));
    EXPECT_TRUE(app.world().resource<player::Press>().claimed);
    // An entity with this component stands for a load in progress. Despawning it below ends the
    // load.
    const Entity loading = app.world().spawn(world::Loading{});
    app.update();
    EXPECT_FALSE(buttons().pressed(MouseButton::Left)) << "nothing stays held across the load";
    // One button and no key were let go, as no Ctrl was held here.
    EXPECT_TRUE(log.has(logged::touch::LET_GO, 1, 0));
    finger(TouchPhase::Ended, {340, 200});  // lifted during the load: forgotten
    app.update();
    app.world().despawn(loading);
    frames(3);
    // The lift belonged to a finger already forgotten, so it must not turn into a late release
    // once play resumes.
    EXPECT_FALSE(buttons().just_released(MouseButton::Left));
    EXPECT_FALSE(app.world().resource<player::Press>().claimed);
    EXPECT_TRUE(app.world().resource<touch::Fingers>().touch_seen);
}

TEST_F(TouchApp, ThePlayersOnlyFlagFollowsTheSynthesizedCtrlWithOneLinePerChange) {
    frames(2);  // no fighting rules yet: nothing to follow, nothing said
    support::LogCapture log;
    // Sets the state directly instead of going through a pad, which keeps the pads' layout out of
    // this test.
    app.world().resource<touch::Fingers>().ctrl = 1;
    frames(2);
    EXPECT_FALSE(log.has(logged::touch::TARGETS, "PvP: players only, no monster is a target"));
    // Ctrl is already held when the resource appears, so the flag has to catch up with the present
    // state and not just react to a new key press.
    app.init_resource<combat::PkStates>();
    frames(3);
    EXPECT_TRUE(app.world().resource<combat::PkStates>().players_only);
    app.world().resource<touch::Fingers>().ctrl = 0;
    frames(3);
    EXPECT_FALSE(app.world().resource<combat::PkStates>().players_only);
    // Each state lasted three frames but is logged once, so the line is tied to the change and not
    // to the frame.
    EXPECT_EQ(log.count(logged::touch::TARGETS, "PvP: players only, no monster is a target"), 1);
    EXPECT_EQ(log.count(logged::touch::TARGETS, "PvE: monsters again"), 1);
}

}  // namespace
