// The dispatcher in a headless app: which finger goes where. Pads are found where the layout
// puts them on an 800 x 400 touch screen; the hero stands on tile (130, 125) with no camera,
// so nothing is on the screen and no actor is under a finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "skills/skills.hpp"
#include "engine/input/input.hpp"
#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/table.hpp"
#include "playing_app.hpp"

namespace {

using namespace std::chrono_literals;
using namespace logged::touch;
using engine::ecs::Entity;
using engine::input::ButtonInput;
using engine::input::KeyCode;
using engine::input::MouseButton;
using engine::input::TouchInput;
using engine::input::TouchPhase;
using touch::Pad;
using Kind = Pad::Kind;

// Both lists grow for the whole test and are not cleared between steps, so the checks compare
// running totals.
struct Placed {
    std::vector<pings::Place> all;
    std::vector<KeyCode> pressed;
};
// Reads the pings and keys as messages, the way other systems receive them. Releases are skipped,
// so one tap of a key counts once.
void collect(engine::ecs::MessageReader<pings::Place> places, engine::ecs::MessageReader<engine::input::KeyboardInput> keys,
             engine::ecs::ResMut<Placed> out) {
    for (const pings::Place& p : places.read()) out->all.push_back(p);
    for (const auto& k : keys.read())
        if (k.state == engine::input::ButtonState::Pressed) out->pressed.push_back(k.key_code);
}

class Dispatch : public touch_test::PlayingApp {
protected:
    // The resource has to exist before collect runs, since that system takes it as a parameter.
    void before_touch() override { app.init_resource<Placed>(); }
    void after_touch() override { app.add_systems(engine::app::Update, collect); }
    // Presses of a key written so far, after `n` more frames.
    long presses(KeyCode k, int n) {
        // The frames run before the count, and the count goes back to the start of the test, not
        // just over these n frames.
        frames(n);
        return std::ranges::count(app.world().resource<Placed>().pressed, k);
    }
    const std::vector<pings::Place>& placed() { return app.world().resource<Placed>().all; }
};

// Each tap must give its key exactly once, even though four more frames pass before the count.
TEST_F(Dispatch, KeyPads) {
    // The pads belong to touch mode, so the test stops here if the fixture has not switched it on.
    ASSERT_TRUE(app.world().resource<hud::Display>().touch);
    support::LogCapture log;
    tap(pad({Kind::Names}));
    EXPECT_TRUE(log.has(NAMES));
    EXPECT_EQ(presses(KeyCode::AltLeft, 4), 1);
    const glm::vec2 pick = pad({Kind::Pick});
    // The drawn pad has a radius of 22 px. A finger 25 px from the centre still counts, so the
    // area that takes fingers is larger than the picture.
    tap(pick + glm::vec2{22 + 3, 0});  // 3 px beyond the drawn rim
    EXPECT_TRUE(log.has(PICK_UP));
    EXPECT_EQ(presses(KeyCode::Space, 4), 1);
    EXPECT_FALSE(app.world().resource<ButtonInput<MouseButton>>().pressed(MouseButton::Left)) << "no click on the ground";
}

// A held pad repeats every 15 frames: in 32 frames it picks at 0, 15 and 30. The next would come
// at 45, which the 20 frames after the lift pass (32 + 20 = 52), so the unchanged total shows that
// the lift stops it.
TEST_F(Dispatch, HoldingThePickPadPicksEvery15Frames) {
    finger(TouchPhase::Started, pad({Kind::Pick}));
    EXPECT_EQ(presses(KeyCode::Space, 32), 3) << "at once, then frames 15 and 30";
    finger(TouchPhase::Ended, pad({Kind::Pick}));
    EXPECT_EQ(presses(KeyCode::Space, 20), 3);
}

TEST_F(Dispatch, APadUnderAWindowIsNotAPad) {
    support::LogCapture log;
    // The inventory column reaches over the Names pad at the right edge.
    app.world().resource<windows::Open>().inventory = true;
    frames(2);
    // The same tap writes the line in KeyPads, so its absence here comes from the window on top.
    tap(pad({Kind::Names}));
    EXPECT_FALSE(log.has(NAMES));
}

// A plain tap pings the hero's own tile. A drag that ends in Canceled places nothing and says so
// in the log, and the count of one carries through the later steps to prove it.
TEST_F(Dispatch, ThePingPad) {
    support::LogCapture log;
    const glm::vec2 ping = pad({Kind::Ping});
    tap(ping);
    ASSERT_EQ(placed().size(), 1u);
    EXPECT_EQ(placed()[0], (pings::Place{130, 125, false})) << "a tap pings the hero's tile";
    EXPECT_TRUE(log.has(PINGED, "ping", "at the hero", "[130, 125]"));

    finger(TouchPhase::Started, ping);
    app.update();
    finger(TouchPhase::Moved, ping + glm::vec2{-30, 30});
    app.update();
    // Canceled means the system took the finger away, so it must not be treated as a lift that
    // chooses a place.
    finger(TouchPhase::Canceled, ping + glm::vec2{-30, 30});
    app.update();
    EXPECT_EQ(placed().size(), 1u);
    EXPECT_TRUE(log.has(PING_NOTHING));
    tap(ping + glm::vec2{-40, 0});  // beside the pad: an ordinary finger, no ping
    EXPECT_EQ(placed().size(), 1u);
}

// The pad is a toggle: Ctrl stays down after the finger has gone, and a second tap releases it.
// The flag follows the key both ways, with a few frames for the key to pass through the keyboard
// state.
TEST_F(Dispatch, TheTargetPadTapHoldsCtrlAndThePlayersOnlyFlagFollows) {
    tap(pad({Kind::Target}));
    frames(3);
    EXPECT_EQ(fingers().ctrl, 1);
    EXPECT_TRUE(app.world().resource<ButtonInput<KeyCode>>().pressed(KeyCode::ControlLeft));
    EXPECT_TRUE(app.world().resource<combat::PkStates>().players_only);
    tap(pad({Kind::Target}));
    frames(3);
    EXPECT_FALSE(app.world().resource<ButtonInput<KeyCode>>().pressed(KeyCode::ControlLeft));
    EXPECT_FALSE(app.world().resource<combat::PkStates>().players_only);
}

TEST_F(Dispatch, TheAttackPadsFingerDragsNothingAndItsLiftEndsTheSwing) {
    support::LogCapture log;
    const glm::vec2 at = pad({Kind::Attack});
    finger(TouchPhase::Started, at);
    frames(2);
    // No actor is on the screen, so the swing is logged without a target.
    EXPECT_TRUE(log.has(SWING, "attack", "swing", "None"));
    EXPECT_TRUE(fingers().attacking());
    // 80 px is far past the 15 px that turn an ordinary finger into the stick, so only the pad's
    // claim on this finger prevents it.
    finger(TouchPhase::Moved, at + glm::vec2{-80, 0});
    frames(2);
    EXPECT_FALSE(fingers().stick) << "the attack's finger is no stick";
    // Lifted well away from the pad. The end of the swing follows the finger that began it and not
    // the place where it is lifted.
    finger(TouchPhase::Ended, at + glm::vec2{-80, 0});
    frames(2);
    EXPECT_FALSE(fingers().attacking());
}

// A filled slot casts and leaves the list closed, while an empty one opens the list and remembers
// in programming which slot is being filled. That memory has to go when the list closes, whether
// the player closes it or taps beside it, or a later choice would still be tied to the old slot.
TEST_F(Dispatch, SlotPadsCastTheirSkillOrOpenTheSkillList) {
    app.init_resource<skills::Skills>();
    auto& sk = app.world().resource<skills::Skills>();
    sk.known = {{0, 16}};
    sk.bar[6] = 16;  // a buff on cluster slot 1
    frames(1);
    tap(pad({Kind::Slot, 1}));
    frames(1);
    EXPECT_EQ(app.world().resource<skills::Skills>().request, (std::pair{16u, skills::Aim::me()}));
    EXPECT_FALSE(app.world().resource<skills::Skills>().list_open);

    tap(pad({Kind::Slot, 2}));  // empty
    frames(1);
    EXPECT_TRUE(app.world().resource<skills::Skills>().list_open);
    EXPECT_EQ(fingers().programming, 2u);
    // Closing the list behind the dispatcher's back checks that it gives up the slot and does not
    // open the list again to match it.
    app.world().resource<skills::Skills>().list_open = false;  // the player closes it
    frames(2);
    EXPECT_FALSE(fingers().programming);
    EXPECT_FALSE(app.world().resource<skills::Skills>().list_open) << "not opened again";

    tap(pad({Kind::Slot, 2}));
    frames(1);
    ASSERT_TRUE(app.world().resource<skills::Skills>().list_open);
    tap({300, 150});  // beside the list
    frames(1);
    EXPECT_FALSE(fingers().programming);
    EXPECT_FALSE(app.world().resource<skills::Skills>().list_open);
}

// The tab's area is found from the bar's resting place, not from where the bar has slid to, so the
// same point brings it down and up again.
TEST_F(Dispatch, TheBarTabSlidesTheBarBothWays) {
    support::LogCapture log;
    const auto& w = app.world().get<engine::window::Window>(window);
    const hud::Transform rest = hud::bar_rest(w, app.world().resource<hud::Display>());
    // The centre is the middle of the 800 px window, 10 px above the bar's top row at virtual y
    // 429.
    const glm::vec2 tab{400, rest.y + rest.scale * 429 - 10};
    // Half of 96 x 36 is 48 x 18, so this offset is 2 px inside the edge on both axes.
    tap(tab + glm::vec2{46, 16});  // near a corner of its 96 x 36 area
    EXPECT_TRUE(app.world().resource<hud::Display>().bar_down);
    EXPECT_TRUE(log.has(BAR, "down"));
    tap(tab);
    EXPECT_FALSE(app.world().resource<hud::Display>().bar_down);
    EXPECT_TRUE(log.has(BAR, "up"));
    app.world().resource<windows::Open>().inventory = true;
    app.world().resource<windows::Open>().character = true;  // the docked windows cover the tab
    frames(1);
    tap(tab);
    // The bar was up before the tap, so the flag would be true if the covered tab had taken the
    // finger.
    EXPECT_FALSE(app.world().resource<hud::Display>().bar_down);
}

TEST_F(Dispatch, TheItemsVerbPadsClickIt) {
    support::LogCapture log;
    app.init_resource<menu::Menu>();
    app.world().resource<menu::Menu>().tap_inspects = true;
    app.insert_resource(windows::Pointed{"Use", "Drop", 640});
    app.update();
    const auto& w = app.world().get<engine::window::Window>(window);
    // Asks the layout function for the pads with the window and display the app uses, so the tap
    // follows the layout if it changes. The first entry is the left verb's pad and the second the
    // right one's.
    const auto verbs = touch::item_pads(w, app.world().resource<hud::Display>(), true, true, 640);
    ASSERT_TRUE(verbs[0] && verbs[1]);
    // 29 px below the centre is still on the pad, and must choose Drop and its right button alone.
    tap(*verbs[1] + glm::vec2{0, 29});
    frames(2);
    EXPECT_TRUE(log.has(VERB_PAD, "Drop", "Right"));
    EXPECT_FALSE(log.has(VERB_PAD, "Use", "Left"));
}

// A store item that can only be sold has a right verb alone: its pad is drawn, so a finger on it must click.
TEST_F(Dispatch, AnItemWithOnlyARightVerbIsClickedByItsPad) {
    support::LogCapture log;
    app.init_resource<menu::Menu>();
    app.world().resource<menu::Menu>().tap_inspects = true;
    app.insert_resource(windows::Pointed{std::nullopt, "Sell", 450});
    app.update();
    const auto& w = app.world().get<engine::window::Window>(window);
    const auto verbs = touch::item_pads(w, app.world().resource<hud::Display>(), false, true, 450);
    // The right verb keeps its own place in the result when there is no left verb, so code must
    // not take the first entry as the only pad.
    ASSERT_TRUE(verbs[1]);
    tap(*verbs[1]);
    frames(2);
    EXPECT_TRUE(log.has(VERB_PAD, "Sell", "Right"));
}

}  // namespace
