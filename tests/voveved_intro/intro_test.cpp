// The fortress opening scene: its script against the design's table, its made-up frames, the
// ids it stages on (never a real object's), and the scene in a headless app: the 5 s wait, the
// camera's flight and first summons, the walk's length, the zoom, the clear and the stop when
// the hero leaves the map.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tests/voveved_intro/logged.hpp"
#include "voveved_intro/intro.hpp"
#include "voveved_intro/plugin.hpp"

namespace {

using namespace voveved_intro;
using namespace std::chrono_literals;
using namespace logged::voveved_intro;

TEST(IntroScript, MatchesTheDesignTable) {
    support::TableDigest d;
    // The index goes into each row, so swapping two different steps changes the digest just as
    // editing one does. An intended change to the script needs a new digest here.
    for (std::size_t i = 0; i < SCRIPT.size(); ++i) d.row(i, debug(SCRIPT[i]));
    EXPECT_EQ(d.rows(), 97u);
    EXPECT_TRUE(d.check("359a50b0600ed151"));
}

TEST(IntroFrames, AreLaidOutAsTheServerWouldSendThem) {
    // The 15 bytes are the two-byte length 0x000F, the code 0x13, a count of 1, then the id and
    // the kind with the high byte first (340 is 0x0154), the place given twice, and two zeros.
    EXPECT_EQ(summon_frame(0x7E01, 340, 113, 238),
              (Bytes{0xC2, 0x00, 0x0F, 0x13, 0x01, 0x7E, 0x01, 0x01, 0x54, 113, 238, 113, 238, 0, 0}));
    // Both shorter frames carry their length in the second byte: the walk is 9 bytes with its
    // start and end tiles, and the vanish frame is a four-byte head plus two bytes for each id, 8
    // for two ids.
    EXPECT_EQ(walk_frame(0x7E00, 114, 238, 114, 234), (Bytes{0xC1, 0x09, 0xD4, 0x7E, 0x00, 114, 238, 114, 234}));
    const std::uint16_t ids[] = {0x7E00, 0x7E01};
    EXPECT_EQ(gone(ids), (Bytes{0xC1, 0x08, 0x14, 0x02, 0x7E, 0x00, 0x7E, 0x01}));
}

TEST(IntroFrames, AVanishFrameNeverCountsPastOneByte) {
    const std::vector<std::uint16_t> many(300, 0x7E00);
    const Bytes f = gone(many);
    // The count is one byte, where 300 would read as 44. The list is cut at 255 ids, and the ids
    // that follow match that count.
    EXPECT_EQ(f[3], 255);
    EXPECT_EQ(f.size(), 4u + 2 * 255);
}

TEST(IntroIds, StagedMonstersNeverTakeTheIdOfARealObjectInView) {
    actors::Actors in_view;
    // The search starts at 0x7E00 and takes the first id that is neither staged already nor held
    // by something in view. The entities made from bits below only need to fill the map's places;
    // they are not looked up in a world.
    EXPECT_EQ(next_id({}, &in_view), 0x7E00);
    std::vector<Staged> staged{{0x7E00, 1, 1}};
    EXPECT_EQ(next_id(staged, &in_view), 0x7E01);
    in_view.by_id[0x7E01] = engine::ecs::Entity::from_bits(7);
    in_view.by_id[0x7E02] = engine::ecs::Entity::from_bits(8);
    EXPECT_EQ(next_id(staged, &in_view), 0x7E03) << "moved on past the real objects";
    // With no record of the actors at all, nothing counts as in view and the first id is free.
    EXPECT_EQ(next_id({}, nullptr), 0x7E00);
}

TEST(IntroIds, TheVanishFrameNamesOnlyTheActorsTheSceneStaged) {
    const auto ours = engine::ecs::Entity::from_bits(5), real = engine::ecs::Entity::from_bits(9);
    actors::Actors in_view;
    in_view.by_id[0x7E00] = ours;
    in_view.by_id[0x7E01] = real;
    // The last member is the actor the scene saw appear on that id. An id is named if that same
    // actor still holds it, or if no actor was ever tied to it and nothing is in view there.
    const std::vector<Staged> staged{{0x7E00, 1, 1, ours}, {0x7E01, 2, 2, ours}, {0x7E02, 3, 3, std::nullopt}};
    EXPECT_EQ(own_ids(staged, &in_view), (std::vector<std::uint16_t>{0x7E00, 0x7E02}))
        << "0x7E01 is held by another actor now; 0x7E02 never came into view";
}

// [SECTION] The scene in the app

class IntroApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // One frame is exactly 100 ms, so the tests below can turn seconds into frame counts: 5 s
        // is 50 frames.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        app.init_resource<actors::Actors>();
        on_map(34);
        app.insert_resource(voveved::Voveved{});
        app.add_plugins(VovevedIntroPlugin{});
        hero = w().spawn(player::Player{}, engine::render::Transform::from_translation({10050, 10050, 0}),
                         engine::render::GlobalTransform{});
        cam = w().spawn(player::OrbitCam{}, engine::render::Transform{});
        frame();
    }
    // Replaces the whole map resource, which is how a test makes the hero change maps in the
    // middle of a scene.
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(m));
    }
    void state(std::uint8_t s) { w().resource_mut<voveved::Voveved>()->state = s; }
    const Intro& intro() { return w().resource<Intro>(); }
    // One frame, keeping the raw frames the scene wrote in it.
    void step(int n = 1) {
        // The messages are read after each single frame, not once at the end, because newer()
        // covers the latest frame only and those of earlier frames would be lost.
        for (int i = 0; i < n; ++i) {
            frame();
            for (const auto& m : w().resource<engine::ecs::Messages<online::NetEvent>>().newer())
                if (const auto* raw = std::get_if<net::Event::Raw>(&m.value.event)) written.push_back(raw->frame);
        }
    }
    // The made-up frames written since the last call, raw ones only.
    std::vector<Bytes> frames() { return std::exchange(written, {}); }
    // Frames until the scene is at step `n` or `most` frames passed.
    void until_step(std::uint64_t n, int most = 2000) {
        // The limit keeps a scene that stalls from hanging the test; the checks after it then
        // fail. The step may end up beyond `n`, as several script steps can run in one frame.
        for (int i = 0; i < most && intro().step < n; ++i) step();
    }

    engine::ecs::Entity hero, cam;
    // Grows over all calls of step() until frames() takes it. Tests therefore call frames() once
    // and drop the result before the part they want to look at.
    std::vector<Bytes> written;
};

TEST_F(IntroApp, WaitsFiveSecondsOfStateTwoThenTakesTheCamera) {
    support::LogCapture log;
    state(2);
    // 4.9 s here and 5.1 s after the next two frames. One frame of room on either side keeps
    // rounding in the summed time from deciding the test.
    step(49);  // 4.9 s
    EXPECT_FALSE(intro().started);
    EXPECT_FALSE(log.has(STARTS));
    step(2);
    EXPECT_TRUE(intro().started);
    EXPECT_TRUE(log.has(STARTS));
    EXPECT_GE(w().get<player::Player>(hero).click_lock, 0.4f) << "the hero is held";
    const glm::vec3 focus = intro().focus;
    EXPECT_GT(glm::length(focus - glm::vec3(10050, 10050, 0)), 0.0f) << "the camera left the hero";
}

TEST_F(IntroApp, TheFirstSummonsComeInOneFrameOnceTheCameraArrives) {
    state(2);
    step(51);
    (void)frames();
    // Asking for step 1 lands on step 4: step 0 ends when the camera arrives, steps 1 to 3 summon
    // without waiting, and step 4 is the first one that takes time.
    until_step(1);
    EXPECT_EQ(intro().step, 4u) << "the arrival and the three summons in one frame, up to the wait";
    ASSERT_EQ(intro().staged.size(), 3u);
    EXPECT_EQ(intro().staged[0].id, 0x7E00);
    EXPECT_EQ(intro().staged[2].id, 0x7E02);
    const std::vector<Bytes> sent = frames();
    ASSERT_EQ(sent.size(), 3u) << "Vidazoz and two dark elves in the same frame";
    EXPECT_EQ(sent[0], summon_frame(0x7E00, 349, 114, 238));
    EXPECT_EQ(sent[2], summon_frame(0x7E02, 340, 115, 238));
}

TEST_F(IntroApp, WalkListALastsTwoSecondsAndFourLevelsZoomOut) {
    state(2);
    step(51);
    until_step(5);
    step();
    // One time holds for the whole list of walks and is set by its longest: 6 tiles in 2 s is 3
    // tiles a second.
    EXPECT_FLOAT_EQ(intro().walk_time, 2.0f) << "the longest move is 6 tiles";
    until_step(36);
    EXPECT_EQ(intro().level, 4);
    const auto& cam_t = w().get<engine::render::Transform>(cam);
    // The expected pose comes from the same cam_at that places the camera in play, with the
    // default yaw and 1.6 times the default distance for level 4. The camera was spawned with
    // those defaults, so they can be read from a fresh OrbitCam.
    const engine::render::Transform want = player::cam_at(intro().focus, player::OrbitCam{}.yaw, player::OrbitCam{}.distance * 1.6f);
    EXPECT_NEAR(glm::length(cam_t.translation - want.translation), 0.0f, 0.5f);
}

TEST_F(IntroApp, TheClearSendsAwayTwentyEightAndIdsStartAgain) {
    state(2);
    step(51);
    until_step(60);
    (void)frames();
    until_step(61);
    const std::vector<Bytes> sent = frames();
    // The frame that clears also brings the next summons, so the vanish frame has to be searched
    // for. Byte 2 tells them apart: it is the code in the short frames, and in a summon frame the
    // low byte of the length, 0x0F.
    const auto vanish = std::ranges::find_if(sent, [](const Bytes& f) { return f[2] == 0x14; });
    ASSERT_NE(vanish, sent.end());
    EXPECT_EQ((*vanish)[3], 28);
    EXPECT_EQ(vanish->size(), 4u + 2 * 28);
    ASSERT_FALSE(intro().staged.empty());
    // The list is not empty although it was just cleared, because the summons after the clear have
    // already run in the same frame.
    EXPECT_EQ(intro().staged.front().id, 0x7E00) << "ids start again after the clear";
}

TEST_F(IntroApp, LeavingTheMapMidSceneSendsTheStagedAwayAndResets) {
    support::LogCapture log;
    state(2);
    step(51);
    until_step(4);
    (void)frames();
    // The state is still 2 here, so the change of map alone must end the scene.
    on_map(0);
    step();
    EXPECT_TRUE(log.has(ENDS, 3));
    const std::vector<Bytes> sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    // Three ids make 4 + 2 * 3 = 10 bytes, hence 0x0A, and all of them go in one frame.
    EXPECT_EQ(sent[0], (Bytes{0xC1, 0x0A, 0x14, 0x03, 0x7E, 0x00, 0x7E, 0x01, 0x7E, 0x02}));
    // The whole resource is back at its defaults, wait included, so nothing of the broken-off
    // scene can leak into a later one.
    EXPECT_EQ(intro(), Intro{});
}

TEST_F(IntroApp, ARealObjectOnAStagedIdIsNeverSentAway) {
    support::LogCapture log;
    state(2);
    step(51);
    until_step(4);
    auto& view = w().resource_mut<actors::Actors>()->by_id;
    // No actors plugin runs in this app, so the test itself puts an actor on each staged id.
    for (std::uint16_t id : {0x7E00, 0x7E01, 0x7E02}) view[id] = w().spawn(actors::Actor{}, engine::render::Transform{});
    // This frame lets the scene note which actor belongs to which id. It has to come before the
    // swap below, or there would be no earlier actor to compare the new one with.
    step();  // the actors made the staged monsters
    // The staged monster on 0x7E01 went and a real one came into view on its id.
    w().resource_mut<actors::Actors>()->by_id[0x7E01] = w().spawn(actors::Actor{}, engine::render::Transform{});
    (void)frames();
    // Leaving state 2 ends the scene as leaving the map does, this time with one of the three ids
    // taken over.
    state(3);
    step();
    const std::vector<Bytes> sent = frames();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], (Bytes{0xC1, 0x08, 0x14, 0x02, 0x7E, 0x00, 0x7E, 0x02}));
    EXPECT_TRUE(log.has(LEFT_ALONE, 1));
}

}  // namespace
