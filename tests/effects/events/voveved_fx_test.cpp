// The fortress's effects: the altar circles' colours and turns by buff, laid only on map 34 in
// frames with effect ticks; and the monster strikes: once per swing past its frame, the dark
// elves' flash only at the battle's start, never with too few bones.
#include <gtest/gtest.h>

#include <memory>

#include "effects/engine/fx.hpp"
#include "effects/events/voveved_fx.hpp"
#include "tests/effects/fixture.hpp"

namespace {

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

TEST(AltarCircles, ColourAndTurnFollowTheBuffs) {
    constexpr float MS = 1000;  // e = sin(2), turn 10 degrees
    const float e = std::sin(2.0f), glow = 0.28f + 0.1f * e;
    struct Case {
        AltarBuffs b;
        glm::vec3 colour;
        float first, second;
    };
    // The flags stand for buffs 21 to 25 in order. Where two are set, 25 gives its red over 23's
    // yellow, but 23 still turns both circles; 21 gives its blue over 22's red and turns the
    // first. The second circle turns only with 23, and against the first.
    const Case cases[] = {
        {{false, false, true, false, false}, {2 * (0.2f + 0.04f * e), 2 * (0.2f + 0.04f * e), 0.1f}, 10, -10},  // 23: yellow, both ways
        {{true, false, false, false, false}, {0.3f, 0.3f, 2 * glow}, 10, 0},                                       // 21: pale blue
        {{false, false, false, true, false}, {0.3f, 0.3f, 2 * glow}, 10, 0},                                       // 24
        {{false, true, false, false, false}, {2 * glow, 0.2f, 0.2f}, 0, 0},                                        // 22: red, still
        {{false, false, true, false, true}, {2 * glow, 0.2f, 0.2f}, 10, -10},                                      // 25 and 23
        {{true, true, false, false, false}, {0.3f, 0.3f, 2 * glow}, 10, 0},                                        // 22 and 21
    };
    for (const Case& c : cases) {
        const auto got = altar_circles(c.b, MS);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->first.size, 280);
        EXPECT_EQ(got->second.size, 360);
        EXPECT_NEAR(glm::length(got->first.colour - c.colour), 0, 1e-5f);
        EXPECT_EQ(got->second.colour, got->first.colour);
        EXPECT_FLOAT_EQ(got->first.angle, c.first);
        EXPECT_FLOAT_EQ(got->second.angle, c.second);
    }
    EXPECT_FALSE(altar_circles({}, MS)) << "no buff, no circles";
    // The turn is a hundredth of a degree per millisecond: 40000 ms make 400 degrees, which is 40
    // past a full turn.
    EXPECT_FLOAT_EQ(altar_circles({false, false, true, false, false}, 40000)->first.angle, 40) << "taken within a turn";
}

TEST(MonsterStrikes, ASwingFiresOncePastItsFrame) {
    // Each sample holds an action and a frame. The last argument is the sample before it, or null
    // for a monster not seen until now.
    const Seen at72{4, 7.2f}, at76{4, 7.6f}, at80{4, 8.0f};
    EXPECT_FALSE(swing_fires(4, 7.5f, at72, nullptr));
    EXPECT_TRUE(swing_fires(4, 7.5f, at76, &at72));
    EXPECT_FALSE(swing_fires(4, 7.5f, at80, &at76)) << "once per swing";
    EXPECT_TRUE(swing_fires(3, 6.5f, {3, 7.0f}, nullptr)) << "first seen already past the frame";
    const Seen other{1, 9};
    // The earlier sample belongs to action 1, so its frame 9 says nothing about this swing and
    // must not keep it from firing.
    EXPECT_TRUE(swing_fires(4, 7.5f, at80, &other)) << "a new swing";
    EXPECT_FALSE(swing_fires(4, 7.5f, {3, 8}, nullptr)) << "another action";
}

struct FortressFx : fx_test::KindsApp {
    void SetUp() override {
        KindsApp::SetUp();
        // The base set-up has to come first, as it makes the map changed here. A new Voveved puts
        // the battle back to its start for each test.
        app.world().resource_mut<world::Map>()->number = voveved::MAP;
        app.world().insert_resource(voveved::Voveved{});
    }
    Entity monster(std::uint16_t id, std::uint16_t kind, std::size_t bones = 0) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        assets::Animated anim;
        // Without bones the model pointer stays null, which is enough for the altars, as they need
        // only a kind and a buff.
        if (bones) {
            auto model = std::make_shared<vorn::Bmd>();
            model->bones.resize(bones);
            model->actions.resize(12);
            anim.model = model;
        }
        return app.world().spawn(std::move(a), Transform::from_translation(fx_test::HERO_AT), engine::render::GlobalTransform{},
                                 std::move(anim));
    }
    std::size_t circles() {
        std::size_t n = 0;
        for (const GroundMark& m : scene().marks) n += m.texture == "Effect/mhoujin_R.OZJ";
        return n;
    }
};

TEST_F(FortressFx, AnAltarWithABuffWearsTwoCirclesOnlyOnTheFortress) {
    monster(0x171, 205);
    monster(0x172, 206);
    buffs().add(0x171, 23);
    frames(1);
    EXPECT_EQ(circles(), 2u) << "the altar without a buff draws nothing";
    // The count falls from 2 to 0 in one frame, so the circles are laid anew each frame and
    // leaving the map needs no clean-up.
    app.world().resource_mut<world::Map>()->number = 0;
    frames(1);
    EXPECT_EQ(circles(), 0u);
}

TEST_F(FortressFx, TheDarkElvesFlashOnceWhenTheBattleBegins) {
    monster(0x180, 340, 28);
    // This frame comes before the battle, so the monster is already known when the state changes.
    // The flash belongs to that change: the one added afterwards, with the state already 4, gets
    // none.
    frames(1);
    EXPECT_EQ(count<kinds::ScorchMark>(), 0);
    app.world().resource_mut<voveved::Voveved>()->state = 4;
    frames(1);
    EXPECT_EQ(count<kinds::ScorchMark>(), 1);
    EXPECT_EQ(count<kinds::ShockwaveRing>(), 5);
    monster(0x181, 340, 28);
    frames(3);
    EXPECT_EQ(count<kinds::ScorchMark>(), 1) << "one that came later never flashes";
}

TEST_F(FortressFx, VidazozNeedsThirtyFourBonesForHisStrike) {
    // Thirty bones end at index 29: enough for bone 27, too few for bone 33. Both monsters are
    // posed late in their swing, so the bone count alone decides which one strikes.
    const Entity few = monster(0x190, 349, 30);
    const Entity darez = monster(0x191, 341, 30);
    for (Entity e : {few, darez}) {
        auto& a = *app.world().get_mut<assets::Animated>(e);
        a.action = e == few ? 4 : 3;
        a.frame = 8;
        // At speed 0 the frame stays at 8. Being first seen past the strike frame is enough to
        // fire, so a single frame will do.
        a.speed = 0;
    }
    frames(1);
    EXPECT_EQ(count<kinds::ScorchMark>(), 1) << "the Darez's bone 27 is there, Vidazoz's bone 33 is not";
    EXPECT_EQ(count<kinds::Debris>(), 8) << "four pairs of stones";
}

}  // namespace
