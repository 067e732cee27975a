// The skill pads in a headless app: a slot's skill aimed by a drag or cast by a tap, the
// safe zone turning the aim into a plain slot finger, the main pad held into a skill press,
// and a slot held with the skill list open carried onto another slot pad. An 800 x 400 touch
// screen; the hero stands on tile (130, 125) with no camera, so nothing is on the screen.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/input/input.hpp"
#include "logged.hpp"
#include "skills/skills.hpp"
#include "support/sandbox/log_capture.hpp"
#include "playing_app.hpp"

namespace {

using namespace std::chrono_literals;
namespace lt = logged::touch;
using engine::ecs::Entity;
using engine::input::ButtonInput;
using engine::input::MouseButton;
using engine::input::TouchInput;
using engine::input::TouchPhase;
using touch::Pad;
using Kind = Pad::Kind;

class SkillPads : public touch_test::PlayingApp {
protected:
    void before_touch() override { app.init_resource<skills::Skills>(); }
    void after_touch() override {
        skills::Skills& sk = skills();
        sk.known = {{0, 8}, {1, 16}, {2, 3}};
        sk.bar[5] = 8;   // Whirl: a sweep that aims
        sk.bar[6] = 16;  // a buff that does not
    }
    skills::Skills& skills() { return app.world().resource<skills::Skills>(); }
    const aim_touch::Aiming& aim() { return app.world().resource<aim_touch::Aiming>(); }
};

TEST_F(SkillPads, ASlotsSkillIsAimedByADragAndCastByATap) {
    support::LogCapture log;
    const glm::vec2 slot = pad({Kind::Slot, 0});
    finger(TouchPhase::Started, slot);
    frames(1);
    EXPECT_TRUE(log.has(lt::AIM_STARTS));
    ASSERT_EQ(aim().shape.kind, aim_touch::Shape::Sweep);
    EXPECT_EQ(aim().finger, 1u);
    EXPECT_EQ(aim().pad_at, slot);
    EXPECT_EQ(fingers().aim_slot, 0u);
    finger(TouchPhase::Moved, slot + glm::vec2{-40, -10});
    frames(1);
    EXPECT_TRUE(aim().moved);
    EXPECT_FALSE(fingers().stick) << "the aiming finger is no stick";
    finger(TouchPhase::Ended, slot + glm::vec2{-40, -10});
    frames(1);
    EXPECT_TRUE(log.has(lt::AIM_STOPPED));
    EXPECT_EQ(aim().shape.kind, aim_touch::Shape::None);
    EXPECT_FALSE(fingers().aim_slot);
    EXPECT_FALSE(skills().request) << "a drag casts while it lasts, not at its lift";

    finger(TouchPhase::Started, slot);
    frames(1);
    finger(TouchPhase::Ended, slot);
    frames(1);
    EXPECT_EQ(skills().request, (std::pair{8u, skills::Aim::me()})) << "a tap casts the slot; nobody near";
}

TEST_F(SkillPads, InASafeZoneASkillThatMayNotAimIsAPlainSlotFinger) {
    world::Map map;
    map.terrain.attr.assign(256 * 256, 0);
    map.terrain.attr[130 + 256 * 125] = 1;
    app.insert_resource(std::move(map));
    app.update();
    support::LogCapture log;
    finger(TouchPhase::Started, pad({Kind::Slot, 0}));
    frames(1);
    EXPECT_FALSE(log.has(lt::AIM_STARTS));
    EXPECT_EQ(fingers().slot_finger, 1u);
    finger(TouchPhase::Ended, pad({Kind::Slot, 0}));
    frames(1);
    EXPECT_EQ(skills().request, (std::pair{8u, skills::Aim::me()}));
}

TEST_F(SkillPads, TheMainPadHeldWithoutADragPressesItsSkill) {
    skills().main = std::uint16_t(8);
    support::LogCapture log;
    const glm::vec2 attack = pad({Kind::Attack});
    finger(TouchPhase::Started, attack);
    frames(1);
    ASSERT_TRUE(log.has(lt::AIM_STARTS));
    frames(11);  // 0.5 s
    EXPECT_TRUE(log.has(lt::MAIN_HELD, "None"));
    EXPECT_EQ(aim().shape.kind, aim_touch::Shape::None);
    EXPECT_TRUE(fingers().attacking());
    frames(1);
    EXPECT_TRUE(app.world().resource<ButtonInput<MouseButton>>().pressed(MouseButton::Right)) << "held while the finger is";
    finger(TouchPhase::Ended, attack);
    frames(2);
    EXPECT_FALSE(fingers().attacking());
    EXPECT_FALSE(app.world().resource<ButtonInput<MouseButton>>().pressed(MouseButton::Right));
}

TEST_F(SkillPads, ASlotHeldWithTheListOpenIsCarriedOntoAnother) {
    skills().list_open = true;
    support::LogCapture log;
    const glm::vec2 from = pad({Kind::Slot, 1}), to = pad({Kind::Slot, 0});
    finger(TouchPhase::Started, from);
    frames(11);
    EXPECT_TRUE(log.has(lt::SLOT_HELD, 2));
    EXPECT_EQ(fingers().programming, 1u);
    EXPECT_EQ(fingers().carry_finger, 1u);
    EXPECT_FALSE(fingers().slot_finger);
    finger(TouchPhase::Moved, (from + to) / 2.0f);
    frames(1);
    EXPECT_EQ(fingers().carry_moved, 1);
    finger(TouchPhase::Ended, to);
    frames(1);
    EXPECT_TRUE(log.has(lt::CARRY_LET_GO, "Slot(1)", "Swap(1, 0)"));
    EXPECT_EQ(skills().bar[5], 16);
    EXPECT_EQ(skills().bar[6], 8);
    EXPECT_EQ(fingers().carry_moved, touch::NONE);
    EXPECT_FALSE(skills().request) << "a carry casts nothing";

    // While programming, a finger coming down on a slot pad carries it too; away from every pad
    // it clears the slot.
    finger(TouchPhase::Started, to, 2);
    frames(1);
    EXPECT_EQ(fingers().carry_finger, 2u);
    finger(TouchPhase::Moved, glm::vec2{300, 150}, 2);
    frames(1);
    finger(TouchPhase::Ended, glm::vec2{300, 150}, 2);
    frames(1);
    EXPECT_TRUE(log.has(lt::CARRY_LET_GO, "Slot(0)", "Clear(0)"));
    EXPECT_FALSE(skills().bar[5]);
}

}  // namespace
