// The Daredor folders' ambient effects on a flat map whose world folder the tests set, with a
// hand-written object file: the emitter lists, the 1500-unit reach, the rod bolts that stop
// while the tower is open, the lasting clouds made once and the butterflies' cap.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "effects/events/daredor_fx.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "vorn/files.hpp"

namespace {

using namespace effects;
namespace tf = test_formats;

constexpr support::Logged EMITTERS{"effects: daredor emitters {} on map folder {}, {} butterfly emitters"};

struct DaredorFxApp : fx_test::KindsApp {
    // Puts `objects` into the folder's object file and the hero's map into that folder.
    void folder(std::uint32_t n, const std::vector<tf::Obj>& objects) {
        tf::write(vorn::data_dir() / fmt::format("World{0}/EncTerrain{0}.obj", n), tf::objects_file(3, objects));
        app.world().resource_mut<world::Map>()->info.world = n;
    }
    tf::Obj at(std::int16_t kind, float dx, float dy = 0) const {
        return tf::Obj{kind, fx_test::HERO_AT + glm::vec3(dx, dy, 0), {0, 0, 0}, 1.0f};
    }
    int joints() { return int(scene().joints.size()); }
};

TEST(DaredorFx, EmittingTypesByFolder) {
    const std::vector<std::pair<std::uint32_t, std::vector<std::uint16_t>>> rows{
        {32, {1, 3, 44, 45, 53}},
        {39, {8, 10, 48, 50, 51, 52, 53, 54, 55, 56, 65}},
        {40, {1, 11, 32, 46, 47, 48, 49, 50, 52, 53, 54, 74}},
    };
    for (const auto& [folder, types] : rows)
        for (std::uint16_t t = 0; t < 100; ++t)
            EXPECT_EQ(emits(folder, t), std::find(types.begin(), types.end(), t) != types.end()) << folder << " type " << t;
    EXPECT_FALSE(emits(41, 8));
    EXPECT_TRUE(butterfly_emitter(32, 44));
    EXPECT_FALSE(butterfly_emitter(39, 44));
}

TEST_F(DaredorFxApp, EmittersAreCountedOnceAndOnlyNearOnesWork) {
    support::LogCapture log;
    folder(39, {at(8, 1499), at(8, 1500), at(8, 0, -1600), at(7, 10)});
    frames(3);
    EXPECT_EQ(log.count(EMITTERS, 3, 39, 0), 1) << "types 8 emit, 7 does not; logged once";
    EXPECT_EQ(sprites("Effect/Thunder01.OZJ"), 1) << "only the one inside 1500 units glows, each tick anew";
    folder(3, {});
    frames(2);
    EXPECT_EQ(log.count(EMITTERS, support::any_text, support::any_text, support::any_text), 1) << "other folders log nothing";
}

TEST_F(DaredorFxApp, RodBoltsStopWhileTheTowerIsOpen) {
    app.world().insert_resource(daredor::DaredorState{true, 4, 1});
    std::vector<tf::Obj> rods(20, at(74, 100));
    folder(40, rods);
    frames(10);
    EXPECT_EQ(joints(), 0) << "the tower is open";
    app.world().insert_resource(daredor::DaredorState{false, 4, 3});
    frames(3);
    EXPECT_GT(joints(), 0) << "closed again, the rods crackle";
}

TEST_F(DaredorFxApp, LastingCloudsAreMadeOnceWhileTheHeroStaysNear) {
    folder(40, {at(46, 100)});
    frames(1);
    EXPECT_EQ(sprites("Effect/clouds.OZJ"), 20);
    frames(60);
    EXPECT_EQ(sprites("Effect/clouds.OZJ"), 20) << "kept alive, not made again";
}

}  // namespace
