// The Zeruz Ozedar smoke, thunder and spirits on a flat map: requested smoke on any map, the
// castle weather only on the Zeruz Ozedar maps (53 among them), thunder only on visible pillars
// in reach, spirits only off the cells whose attribute has bit 0.
#include <gtest/gtest.h>

#include "effects/events/castle_fx.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace effects;
using fx_test::Transform;
using engine::render::Visibility;

struct CastleApp : ::testing::Test {
    engine::App app;
    fx_test::Entity hero;

    void on(std::uint16_t number) {
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        map.terrain.attr.assign(65536, 0);
        map.number = number;
        map.info.map = number;
        hero = fx_test::stage(app, login::Screen::Playing, std::move(map), fx_test::HERO_AT, Transform{}).hero;
        app.update();
    }
    effects::Scene& scene() { return app.world().resource_mut<effects::Scene>().bypass_change_detection(); }
    int joints(std::string_view texture) {
        int n = 0;
        for (const Joint& j : scene().joints) n += j.texture == texture;
        return n;
    }
    // Joints made over `frames` frames, as they are made (they outlive a frame).
    std::pair<int, int> weather(int frames) {
        int bolts = 0, spirits = 0;
        std::uint32_t seen = scene().next_joint;
        for (int i = 0; i < frames; ++i) {
            app.update();
            for (const Joint& j : scene().joints)
                if (j.id > seen) {
                    bolts += j.texture == "Effect/JointThunder01.OZJ";
                    spirits += j.texture == "Effect/JointSpirit02.OZJ";
                }
            seen = scene().next_joint;
        }
        return {bolts, spirits};
    }
    void pillar(glm::vec3 at, Visibility v = Visibility::Inherited, std::int16_t type = PILLAR_TYPE) {
        world::MapObject o;
        o.type = type;
        app.world().spawn(o, Transform::from_translation(at), v);
    }
};

TEST_F(CastleApp, SmokeShowsOnAnyMapAndAboutOneShakeInFive) {
    on(1);
    for (int i = 0; i < 400; ++i) app.world().write_message(CastleSmoke{fx_test::HERO_AT, false});
    app.update();
    int puffs = 0;
    for (const Particle& p : scene().particles) puffs += p.texture == "Effect/smoke05.OZT";
    EXPECT_EQ(puffs, 400);
    EXPECT_EQ(app.world().resource<Quake>().degrees, 0.0f) << "smoke without the flag never shakes";
    int shakes = 0;
    for (int i = 0; i < 300; ++i) {
        app.world().resource_mut<Quake>()->degrees = 0;
        app.world().write_message(CastleSmoke{fx_test::HERO_AT, true});
        app.update();
        // The shake set this frame has settled once, to a fifth, by the frame's end.
        const float q = app.world().resource<Quake>().degrees / 0.2f;
        if (q == 0) continue;
        ++shakes;
        EXPECT_TRUE(q <= -0.0999f && q >= -0.3001f) << q;
    }
    EXPECT_GT(shakes, 30);
    EXPECT_LT(shakes, 90);
    const auto [bolts, spirits] = weather(50);
    EXPECT_EQ(bolts + spirits, 0) << "no weather off the castle maps";
}

TEST_F(CastleApp, WithoutPillarsInReachOnlySpiritsRise) {
    on(18);
    pillar(fx_test::HERO_AT + glm::vec3(1600, 0, 0));
    pillar(fx_test::HERO_AT + glm::vec3(100, 0, 0), Visibility::Hidden);
    pillar(fx_test::HERO_AT + glm::vec3(100, 0, 0), Visibility::Inherited, 4);
    const auto [bolts, spirits] = weather(100);
    EXPECT_EQ(bolts, 0);
    EXPECT_GT(spirits, 3);
}

TEST_F(CastleApp, ThunderStrikesAPillarInReachAndIsLoggedOnceIn25) {
    on(53);  // the event maps' group holds 53 too
    support::LogCapture log;
    pillar(fx_test::HERO_AT + glm::vec3(300, 0, 0));
    const auto [bolts, spirits] = weather(400);
    ASSERT_GT(bolts, 26);
    EXPECT_GT(spirits, 0);
    EXPECT_EQ(log.count(logged::effects::CASTLE_THUNDER, support::any_text, support::any_text, support::any_text),
              (bolts + 24) / 25);
    // No pillar model in the data: the bolt lands on the pillar's origin, its head 800 above.
    for (const Joint& j : scene().joints)
        if (j.texture == "Effect/JointThunder01.OZJ") {
            const auto& strike = std::get<jk::Strike>(j.kind);
            EXPECT_EQ(strike.end, fx_test::HERO_AT + glm::vec3(300, 0, 0));
        }
}

TEST_F(CastleApp, ASafeCellStopsTheSpiritsButNotTheThunder) {
    world::Map map;
    on(19);
    const auto cell = std::size_t(fx_test::HERO_AT.x / 100) + 256 * std::size_t(fx_test::HERO_AT.y / 100);
    app.world().resource_mut<world::Map>()->terrain.attr[cell] = 1;
    pillar(fx_test::HERO_AT + glm::vec3(0, 300, 0));
    const auto [bolts, spirits] = weather(200);
    EXPECT_GT(bolts, 3);
    EXPECT_EQ(spirits, 0);
}

TEST(PillarTops, TurnAndScaleTheBonesTop) {
    glm::mat4 bone(1.0f);
    bone[3] = glm::vec4(0, 0, 100, 1);
    Transform t = Transform::from_translation({1000, 0, 10});
    t.scale = glm::vec3(2.0f);
    const std::vector<Pillar> pillars{{t, false}, {Transform::from_translation({0, 1500, 0}), false}};
    EXPECT_EQ(pillar_tops(pillars, bone, {0, 0, 0}), (std::vector<glm::vec3>{{1000, 0, 210}})) << "1500 away is out of reach";
}

}  // namespace
