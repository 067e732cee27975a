// The decorated wings: the marks and links of each wing name (counts, values at t = 0, names
// that only look alike), and the wing effects on a wearer: marks and ribbons once per frame at
// the last tick's time, the extras every tick, bones beyond the wing's skeleton, the fade, and
// the once-per-name log line.
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/looks/looks.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vorn/bmd.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Names must match exactly: a lower-case letter or a trailing space is enough to give no marks,
// and so does a wing name that has no decoration or an empty one.
TEST(WingMarks, CountsByName) {
    struct Case {
        std::string_view name;
        std::size_t marks, links;
    };
    const Case cases[] = {
        {"wingOfRuin", 6, 0},      {"wingOfStorm", 47, 0},      {"wingOfEternal", 28, 0},
        {"wingOfIllusion", 21, 0}, {"wingsOfDarkness", 10, 20}, {"wingofruin", 0, 0},
        {"wingOfRuin ", 0, 0},     {"wingsOfSoul", 0, 0},       {"", 0, 0},
    };
    for (const Case& c : cases) {
        // The time is away from zero on purpose of the check: the counts belong to the name, while
        // time moves only the values.
        const WingMarks m = wing_marks(c.name, 1234);
        EXPECT_EQ(m.marks.size(), c.marks) << c.name;
        EXPECT_EQ(m.links.size(), c.links) << c.name;
    }
}

// At time 0 the values that change with time have a known state, so they can be compared with
// plain constants.
TEST(WingMarks, ValuesAtTimeZero) {
    const WingMarks ruin = wing_marks("wingOfRuin", 0);
    EXPECT_FLOAT_EQ(ruin.marks[0].second.size, 1.5f);
    EXPECT_EQ(ruin.marks[0].second.colour, glm::vec3(0.7f, 0.5f, 0.8f));
    EXPECT_EQ(ruin.marks[0].second.life, 2);
    const WingMarks storm = wing_marks("wingOfStorm", 0);
    EXPECT_EQ(storm.marks[0].second.angle, 0.0f);
    EXPECT_EQ(storm.marks[0].second.colour, glm::vec3(0.5f));
    EXPECT_EQ(storm.marks[0].second.blend, Blend::Dark);
    const WingMarks dark = wing_marks("wingsOfDarkness", 0);
    EXPECT_FLOAT_EQ(dark.links[0].width, 23);
    EXPECT_FLOAT_EQ(dark.links[1].width, 28);
    // Links come in pairs over the same two bones: one runs from 30 to 22 and scrolls, the next
    // starts at 22 and doesn't. The 20 links of this wing are therefore ten bone pairs.
    EXPECT_EQ(dark.links[0].a, 30u);
    EXPECT_EQ(dark.links[0].b, 22u);
    EXPECT_EQ(dark.links[1].a, 22u) << "the second link runs back";
    EXPECT_TRUE(dark.links[0].scroll);
    EXPECT_FALSE(dark.links[1].scroll);
    // The mark's size is the first link's width over 28: 23 / 28, about 0.82.
    EXPECT_FLOAT_EQ(dark.marks[0].second.size, 23.0f / 28.0f);
    const WingMarks ill = wing_marks("wingOfIllusion", 0);
    // The first member of each mark is its bone, and a bone may carry more than one mark, so bones
    // can't serve as unique keys.
    EXPECT_EQ(std::ranges::count_if(ill.marks, [](const auto& m) { return m.first == 33; }), 2);
}

// A wearer of wing `index` (group 12) whose wing model has `bones` bones spread along x.
struct Wings : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        frames(1);  // the first frame has no time, so no tick
    }

    // Spawns a wearer without a body model whose only part is the wing, moving on its own
    // skeleton. The bone count decides which marks find a place.
    Entity wearer(std::uint16_t index, std::int16_t bones, float fade = 1.0f) {
        tf::Model m = tf::tiny_model();
        m.bones.clear();
        for (std::int16_t b = 0; b < bones; ++b) {
            tf::Bone bone;
            bone.parent = b == 0 ? std::int16_t(-1) : std::int16_t(0);
            // Each action gets as many keys as the first action has, all of them equal, so the
            // wing stands still whatever its frame is.
            bone.keys.assign(m.actions.size(), std::vector<tf::Key>(std::size_t(m.actions[0].keys),
                                                                      tf::Key{{float(b) * 10, 0, 100}, {0, 0, 0}}));
            // Child positions are relative to bone 0, which already stands at height 100. Keeping
            // that height here would put the children at 200; with it gone, bone 3 ends up at (30,
            // 0, 100).
            if (b > 0)
                for (auto& keys : bone.keys)
                    for (auto& k : keys) k.position = {float(b) * 10, 0, 0};
            m.bones.push_back(std::move(bone));
        }
        const auto bytes = tf::bmd10(m);
        auto bmd = vorn::Bmd::parse(bytes);
        EXPECT_TRUE(bmd);
        assets::Part part;
        part.model = std::make_shared<const vorn::Bmd>(std::move(*bmd));
        part.own_skeleton = true;
        // Group 12 and the index are all that sets one wearer's wing apart from another's; the
        // effects get from them to the wing name they look up and log.
        part.shine = assets::Shine::make(12, index, 0, false, false);
        assets::Animated a;
        a.parts.push_back({part, {}});
        Entity e = app.world().spawn(Transform::from_translation(fx_test::HERO_AT + glm::vec3(100, 0, 0)), std::move(a),
                                     engine::ecs::ChildOf{root});
        // A full fade adds no Fade component at all, so the other tests also cover wearers that
        // lack one.
        if (fade < 1) app.world().insert(e, assets::Fade{fade, fade, 0});
        return e;
    }
    std::size_t count(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    void step(std::chrono::milliseconds d) {
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(d));
        app.update();
    }
};

TEST_F(Wings, ThreeTicksGiveThreePuffRoundsButOneRoundOfMarks) {
    wearer(39, 64);
    // Three ticks of 40 ms in a single frame, which is what separates work done per tick from work
    // done per frame.
    step(std::chrono::milliseconds(120));
    ASSERT_EQ(clock().ticks, 3u);
    // The puffs are 8 ticks long and the marks one: the particle tick of the same frame ages both.
    EXPECT_EQ(count("Effect/energy02.OZJ"), 3u * 38u);
    // Six is one whole set for this name. Marks made on each tick would give 18, as the 38 puffs
    // per tick give 114.
    EXPECT_EQ(count("Effect/flare01.OZJ"), 6u);
    EXPECT_EQ(log.count(WINGS_ON, "wingOfRuin", 39), 1);
}

// The glow rows of these two wings name them only in their second key.
TEST_F(Wings, EveryDecoratedWingShowsItsMarksOnAWearer) {
    struct Case {
        std::uint16_t index;
        std::string_view name;
    };
    const Case cases[] = {{6, "wingsOfDarkness"}, {36, "wingOfStorm"}, {37, "wingOfEternal"},
                          {38, "wingOfIllusion"}, {39, "wingOfRuin"}};
    std::vector<Entity> wearers;
    // All wearers share one scene, so marks are told apart by the entity they are anchored to, not
    // by texture.
    for (const Case& c : cases) wearers.push_back(wearer(c.index, 100));
    frames(1);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const std::size_t marks = std::size_t(std::ranges::count_if(
            scene().particles, [&](const Particle& p) { return p.anchor && p.anchor->of() == wearers[i]; }));
        // With 100 bones the last index is 99; marks on higher bones are never shown and must be
        // left out of the expected number.
        const auto on_the_wing = [](const auto& m) { return m.first < 100; };
        EXPECT_EQ(marks, std::size_t(std::ranges::count_if(wing_marks(cases[i].name, 0).marks, on_the_wing))) << cases[i].name;
        EXPECT_EQ(log.count(WINGS_ON, cases[i].name, cases[i].index), 1) << cases[i].name;
    }
}

TEST_F(Wings, BonesBeyondTheWingDropMarksAndLinks) {
    // 25 bones end at index 24. All ten marks fit, but a link needs both ends: the pair 30 and 22
    // is dropped although bone 22 exists.
    wearer(6, 25);
    frames(1);
    EXPECT_EQ(count("Effect/flareBlue.OZJ"), 10u) << "marks on bones 3 to 7 and 18 to 22";
    std::size_t links = 0;
    for (const Joint& j : scene().joints)
        if (std::holds_alternative<jk::Slide>(j.kind)) ++links;
    // Five bone pairs, each linked there and back.
    EXPECT_EQ(links, 10u) << "only the pairs (11, 7) to (15, 3)";
}

TEST_F(Wings, TheFadeDimsTheMarksAndHidesBelowOneHundredth) {
    const Entity half = wearer(39, 64, 0.5f);
    wearer(39, 64, 0.005f);
    frames(1);
    std::size_t marks = 0;
    for (const Particle& p : scene().particles)
        if (p.texture == "Effect/flare01.OZJ") {
            ++marks;
            ASSERT_TRUE(p.anchor);
            EXPECT_EQ(p.anchor->of(), half);
            // A channel reaches 1.1 at most, and 1.1 times the fade of 0.5 is 0.55, just under the
            // limit.
            EXPECT_LT(p.colour.b, 0.56f) << "half of at most 1.1";
        }
    EXPECT_EQ(marks, 6u) << "one wearer's marks";
    EXPECT_EQ(log.count(WINGS_ON, "wingOfRuin", 39), 1) << "logged for the first wearer only";
}

// Works out the bone through the whole pose of owner and wing and expects the effect's position to
// equal it exactly, so any cheaper way of reaching a single bone has to give the same result.
TEST_F(Wings, AWingHungOnABoneFollowsItAsTheWholePoseWould) {
    // A chained, turned owner skeleton; the wing hangs on its bone 5 with an offset.
    tf::Model body = tf::tiny_model(2);
    body.bones.assign(6, body.bones[0]);
    for (std::size_t b = 0; b < body.bones.size(); ++b) {
        // Bone 0 gets the parent -1 and each other bone the one before it, so an error in any link
        // of the chain carries through to bone 5.
        body.bones[b].parent = std::int16_t(b) - 1;
        // Positions differ from key to key and turns from bone to bone, so a wrong frame, a
        // skipped parent or a wrong order of multiplication changes the result.
        for (auto& keys : body.bones[b].keys)
            for (std::size_t k = 0; k < keys.size(); ++k) keys[k] = {{5.0f + float(k), 2, 20}, {0.1f * float(b), 0.2f, 0.3f}};
    }
    auto bmd = vorn::Bmd::parse(tf::bmd10(body));
    ASSERT_TRUE(bmd);
    const Entity e = wearer(39, 64);
    auto a = app.world().get_mut<assets::Animated>(e);
    a->model = std::make_shared<const vorn::Bmd>(std::move(*bmd));
    // Halfway between two keys, so the owner's pose must be blended and not taken from a single
    // key.
    a->frame = 0.5f;
    a->parts[0].part.bone = 5;
    a->parts[0].part.offset = glm::translate(glm::mat4(1.0f), glm::vec3(3, -4, 7));
    frames(1);
    const assets::Animated& owner = app.world().get<assets::Animated>(e);
    const assets::Part& part = owner.parts[0].part;
    const auto af = part.own_pose(owner, app.world().resource<engine::time::Time<>>().elapsed_secs());
    const std::vector<glm::mat4> want = part.posed(owner.pose(), af.action, af.frame);
    const Transform& t = app.world().get<Transform>(e);
    // The owner's turn and scale are applied but not its translation: an anchored sprite's
    // position is relative to the entity it follows.
    const glm::vec3 bone6 = t.rotation * (t.scale * glm::vec3(want[6][3]));
    const auto mark = std::ranges::find_if(scene().particles, [](const Particle& p) { return p.texture == "Effect/flare01.OZJ"; });
    ASSERT_NE(mark, scene().particles.end());
    EXPECT_EQ(mark->pos, bone6) << "the first mark of the wings of ruin sits on bone 6";
}

TEST_F(Wings, AFrameWithoutATickShowsNothing) {
    wearer(39, 64);
    // The marks are made once per frame, yet only in a frame that has a tick; 10 ms after the
    // spawn there has been none.
    step(std::chrono::milliseconds(10));
    ASSERT_EQ(clock().ticks, 0u);
    EXPECT_TRUE(scene().particles.empty());
}

}  // namespace
