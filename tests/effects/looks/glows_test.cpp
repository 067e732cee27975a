// The glows of high gear: which gear makes a full set and at what level, the set's flares,
// eyes and once-only log lines; the +15 weapon pairs and armour glows, their rolls, the fade
// and the particle cap.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/looks/glows.hpp"
#include "item_glow/glow.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Each entry is a slot and then a net::Worn as index, group, level: {1, {1, 4, 15}} is slot 1
// holding item 1 of group 4 at +15. Slots not named stay empty.
net::WornSet gear(std::initializer_list<std::pair<std::size_t, net::Worn>> pieces) {
    net::WornSet s{};
    for (const auto& [slot, w] : pieces) s[slot] = w;
    return s;
}
// Helm to boots of item index `index` in group 7 + slot - 2, at `levels` (helm first).
net::WornSet armour(std::uint16_t index, std::array<std::uint8_t, 5> levels) {
    net::WornSet s{};
    // Slots 2 to 6 pair with groups 7 to 11, so slot 4, for example, holds a piece of group 9.
    for (std::size_t k = 0; k < 5; ++k) s[2 + k] = net::Worn{index, std::uint8_t(7 + k), levels[k]};
    return s;
}

TEST(FullSet, WhoWearsOneAndAtWhatLevel) {
    // Every other piece is at 15, so the wearer excused from the helm must still come out as a
    // level 15 set.
    net::WornSet no_helm = armour(3, {15, 15, 15, 15, 15});
    no_helm[2].reset();
    net::WornSet odd_piece = armour(3, {12, 12, 12, 12, 12});
    // The level stays at 12 throughout, so only the differing index can break this set.
    odd_piece[4]->index = 4;
    net::WornSet no_boots = armour(3, {12, 12, 12, 12, 12});
    no_boots[6].reset();
    struct Case {
        std::string_view what;
        net::WornSet look;
        // Class 4 is the one the table excuses from the helm, and its row without boots shows that
        // the excuse covers nothing else.
        std::uint32_t class_;
        std::optional<std::uint8_t> level;
    };
    const Case cases[] = {
        {"all at 9", armour(3, {9, 9, 9, 9, 9}), 1, 9},
        {"the lowest piece counts", armour(3, {10, 10, 9, 10, 13}), 2, 9},
        {"a piece at 8", armour(3, {15, 15, 8, 15, 15}), 2, std::nullopt},
        {"class 4 needs no helm", no_helm, 4, 15},
        {"others do", no_helm, 2, std::nullopt},
        {"another index breaks it", odd_piece, 2, std::nullopt},
        {"no boots", no_boots, 4, std::nullopt},
    };
    for (const Case& c : cases) {
        const auto s = full_set(c.look, c.class_);
        // Turned into an optional level, so that "no set" and "wrong level" are told apart by one
        // comparison.
        EXPECT_EQ(s ? std::optional(s->level) : std::nullopt, c.level) << c.what;
    }
    const auto s = full_set(armour(3, {9, 9, 9, 9, 9}), 1);
    // Group 11 with index 3 is the boots of this set, the piece whose glow colours the whole.
    const auto glow = item_glow::glow(11, 3).level_colour;
    EXPECT_EQ(s->colour, glm::vec3(glow[0], glow[1], glow[2]) * 0.5f) << "half the boots' glow; groups differ freely";
}

// Puts geared characters into a whole app and counts the particles and joints their glows leave
// after updates of a chosen length.
struct Glows : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        frames(1);  // the first frame has no time, so no tick
    }
    // The defaults suit most tests: enough bones for the set's glow, and class 2, which does need
    // a helm. The character stands 200 along x from the hero, which the position check in the
    // weapon test uses.
    Entity wearer(const net::WornSet& look, int bones = 64, std::uint32_t class_ = 2) {
        assets::Animated a;
        a.model = test_formats::bone_row(bones, 100);
        actors::Actor actor;
        actor.id = 7;
        actor.class_ = class_;
        actor.look = look;
        return app.world().spawn(Transform::from_translation(fx_test::HERO_AT + glm::vec3(200, 0, 0)), std::move(a),
                                 std::move(actor), engine::ecs::ChildOf{root});
    }
    std::size_t count(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    // The eye sprites: on the head bone away from its origin (the +15 helm glows at it).
    std::size_t eyes(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) {
            // The anchor is checked first because some particles have none, and reading through an
            // empty one is undefined.
            return p.texture == texture && p.anchor && std::get<Anchor::Bone>(p.anchor->to).local != glm::vec3(0.0f);
        }));
    }
    std::size_t lasers() {
        return std::size_t(
            std::ranges::count_if(scene().joints, [](const Joint& j) { return j.texture == "Effect/JointLaser01.OZJ"; }));
    }
    // Particles are cleared first, so the counts cover the latest update alone. Joints are left in
    // place and add up from step to step until they end by themselves.
    void step(std::chrono::milliseconds d) {
        scene().particles.clear();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(d));
        app.update();
    }
};

TEST_F(Glows, ALevelFifteenSetInAThreeTickFrame) {
    wearer(armour(3, {15, 15, 15, 15, 15}));
    // Three ticks in one frame tell per-tick and per-frame work apart. The flares come six a tick,
    // which makes 18, while the eye sprites are pushed once for the whole frame, one of each
    // texture per eye.
    step(std::chrono::milliseconds(120));
    ASSERT_EQ(clock().ticks, 3u);
    EXPECT_EQ(count("Effect/flare01.OZJ"), 18u);
    EXPECT_EQ(eyes("Effect/shiny05.OZJ"), 2u);
    EXPECT_EQ(eyes("Effect/pin_lights.OZJ"), 2u);
    EXPECT_EQ(lasers(), 6u) << "one streak per eye and tick";
    EXPECT_EQ(log.count(FULL_SET, 15), 1);
}

TEST_F(Glows, LowSetsShowOnlyTheirFlaresAndLogOncePerLevel) {
    // A single piece at 9 makes this a +9 set, although the others are at 10.
    const Entity e = wearer(armour(3, {10, 10, 9, 10, 10}));
    // Forty ticks of an unchanged set must leave one log line in all, yet the last update alone
    // still pushes its six flares.
    for (int i = 0; i < 40; ++i) step(std::chrono::milliseconds(40));
    EXPECT_EQ(count("Effect/flare01.OZJ"), 6u);
    EXPECT_TRUE(scene().joints.empty()) << "a +9 set never draws ribbons";
    EXPECT_EQ(log.count(FULL_SET, 9), 1);
    app.world().get_mut<actors::Actor>(e)->look = armour(3, {12, 12, 12, 12, 12});
    step(std::chrono::milliseconds(40));
    app.world().get_mut<actors::Actor>(e)->look = armour(3, {13, 13, 13, 13, 13});
    step(std::chrono::milliseconds(40));
    // The second step at 13 shows that the line belongs to the change of level and not to the
    // frame.
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(log.count(FULL_SET, 12), 1);
    EXPECT_EQ(log.count(FULL_SET, 13), 1);
}

TEST_F(Glows, EyesGoWhenTheSetDropsBelowFifteen) {
    const Entity e = wearer(armour(3, {15, 15, 15, 15, 15}));
    step(std::chrono::milliseconds(40));
    ASSERT_EQ(lasers(), 2u);
    // One piece at 14 takes the whole set below 15. It is still a full set, so a line for 14 is
    // logged.
    app.world().get_mut<actors::Actor>(e)->look = armour(3, {15, 14, 15, 15, 15});
    // Nothing removes the streaks directly: they are no longer driven and must die within these
    // four ticks.
    for (int i = 0; i < 4; ++i) step(std::chrono::milliseconds(40));
    EXPECT_EQ(eyes("Effect/shiny05.OZJ"), 0u);
    EXPECT_EQ(lasers(), 0u) << "undriven streaks end on their own";
    EXPECT_EQ(log.count(FULL_SET, 14), 1);
}

TEST_F(Glows, FadingSetsDimAndLogOncePerFade) {
    const Entity e = wearer(armour(3, {9, 9, 9, 9, 9}));
    // Rate 0 keeps the alpha where the test puts it. At 0.005 the wearer counts as unseen and
    // pushes nothing.
    app.world().insert(e, assets::Fade{0.005f, 1, 0});
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(count("Effect/flare01.OZJ"), 0u) << "invisible";
    app.world().get_mut<assets::Fade>(e)->alpha = 0.5f;
    step(std::chrono::milliseconds(40));
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(log.count(SET_DIMS, support::any_text, 0.5), 1);
    const auto glow = item_glow::glow(11, 3).level_colour;
    // The set's colour is half the boots' glow, and the fade halves it again: 0.5 * 0.5 = 0.25.
    for (const Particle& p : scene().particles) EXPECT_FLOAT_EQ(p.colour.r, glow[0] * 0.25f);
    // Back at full strength the fade counts as over, so the next drop, to 0.6, is logged anew.
    app.world().get_mut<assets::Fade>(e)->alpha = 1;
    step(std::chrono::milliseconds(40));
    app.world().get_mut<assets::Fade>(e)->alpha = 0.6f;
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(log.count(SET_DIMS), 2) << "again after full strength";
}

TEST_F(Glows, ASkeletonWithoutTheSetBonesShowsNothing) {
    // 42 bones end at index 41. The same level 13 gives a log line on the default 64 bones, so the
    // short skeleton is what keeps this one dark.
    wearer(armour(3, {13, 13, 13, 13, 13}), 42);
    step(std::chrono::milliseconds(40));
    EXPECT_TRUE(scene().particles.empty());
    EXPECT_FALSE(log.has(FULL_SET));
}

// A pair names two bones along a weapon. A bow gives 27 and 28 from either hand, and a shield in
// slot 1 gives 36 and 37.
TEST(Grade15, WeaponPairs) {
    using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;
    struct Case {
        std::string_view what;
        net::WornSet look;
        Pairs pairs;
    };
    const Case cases[] = {
        {"a bow on the left", gear({{1, {1, 4, 15}}}), {{27, 28}}},
        {"a bow and a shield", gear({{0, {1, 4, 15}}, {1, {2, 6, 15}}}), {{27, 28}, {36, 37}}},
        {"a sword at 14", gear({{0, {1, 0, 14}}}), {}},
        {"no weapon of group 7", gear({{0, {1, 7, 15}}, {1, {1, 8, 15}}}), {}},
    };
    // Starts with a stray pair and is reused by all cases, so grade15_pairs must clear the list
    // before filling it. The cases that expect no pairs would otherwise show the leftovers.
    Pairs got{{1, 2}};
    for (const Case& c : cases) {
        grade15_pairs(c.look, got);
        EXPECT_EQ(got, c.pairs) << c.what;
    }
    // An item of group 7 in the hand counts as +15 gear even though it gives no pair. A wearer can
    // therefore be logged with zero weapons and zero blades, as a test further down checks.
    EXPECT_TRUE(has_grade15(gear({{0, {1, 7, 15}}})));
    EXPECT_FALSE(has_grade15(gear({{7, {1, 12, 15}}}))) << "wings are no gear here";
}

TEST_F(Glows, PlusFifteenArmourAndPantsGlowAtFourBones) {
    // The piece in slot 5 is only at 14 and must add nothing.
    wearer(gear({{3, {1, 8, 15}}, {4, {1, 9, 15}}, {5, {1, 10, 14}}}));
    step(std::chrono::milliseconds(40));
    // Three particles at each of four bones. The log line calls these four the blades and counts
    // no weapons.
    EXPECT_EQ(scene().particles.size(), 12u);
    EXPECT_EQ(log.count(EXTRAS, support::any_text, 0, 4), 1);
    std::vector<std::uint64_t> bones;
    for (const Particle& p : scene().particles)
        if (p.texture == "Effect/shiny05.OZJ") bones.push_back(std::get<Anchor::Bone>(p.anchor->to).bone);
    // The order is the order of pushing, so changing the sequence in which the bones are lit
    // breaks this check too.
    EXPECT_EQ(bones, (std::vector<std::uint64_t>{35, 26, 3, 10}));
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(log.count(EXTRAS), 1) << "logged once while the counts stay";
}

TEST_F(Glows, APlusFifteenNonWeaponLogsButShowsNothing) {
    wearer(gear({{0, {1, 7, 15}}}));
    step(std::chrono::milliseconds(40));
    EXPECT_TRUE(scene().particles.empty());
    EXPECT_TRUE(log.has(EXTRAS, support::any_text, 0, 0));
}

TEST_F(Glows, AWeaponPairInThreeTicks) {
    wearer(gear({{0, {1, 0, 15}}}));
    step(std::chrono::milliseconds(40));  // the roll's state from here on is the weapon's alone
    const Roll before = app.world().resource<Roll>();
    step(std::chrono::milliseconds(120));
    ASSERT_EQ(clock().ticks, 3u);
    // Six a tick: three particles at each of the pair's two bones.
    EXPECT_EQ(scene().particles.size(), 18u);
    // Draws twelve times from a copy and compares the seeds, so a draw too many or too few shows
    // up even if the picture looks the same.
    Roll want = before;
    for (int i = 0; i < 12; ++i) (void)want.draw();
    EXPECT_EQ(app.world().resource<Roll>().seed, want.seed) << "four rolls a tick";
    // The flash is the kind of particle pushed without an anchor: it stays at the world position
    // where it was born.
    const auto flash = std::ranges::find_if(scene().particles, [](const Particle& p) { return !p.anchor; });
    ASSERT_NE(flash, scene().particles.end());
    EXPECT_EQ(flash->fade_out, 6.0f);
    // Bone 28 lies 28 along x in the row, and ten more make 38, added to the wearer's place 200
    // from the hero.
    EXPECT_FLOAT_EQ(flash->pos.x, fx_test::HERO_AT.x + 200 + 38) << "bone 28 of the row, ten along its x";
}

TEST_F(Glows, FadeAndCap) {
    // A helm alone lights one bone, hence three particles.
    const Entity e = wearer(gear({{2, {1, 7, 15}}}));
    app.world().insert(e, assets::Fade{0.5f, 1, 0});
    step(std::chrono::milliseconds(40));
    ASSERT_EQ(scene().particles.size(), 3u);
    EXPECT_FLOAT_EQ(scene().particles[1].colour.b, 0.5f) << "the shine at half strength";
    // Just under the point where a wearer counts as unseen; the whole glow is skipped, not drawn
    // faintly.
    app.world().get_mut<assets::Fade>(e)->alpha = 0.009f;
    step(std::chrono::milliseconds(40));
    EXPECT_TRUE(scene().particles.empty());
    app.world().get_mut<assets::Fade>(e)->alpha = 1;
    Particle filler;
    filler.texture = "x";
    // Long enough that no filler dies during the update and frees a place.
    filler.life = 50;
    // One place below the limit of 3000, while the helm wants to push three.
    scene().particles.assign(2999, filler);
    // step() would clear the fillers first, so the update is run by hand here.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
    app.update();
    EXPECT_EQ(scene().particles.size(), 3000u);
    EXPECT_EQ(scene().particles.back().texture, "Effect/Magic_Ground1.OZJ") << "only the first push enters";
}

TEST_F(Glows, AFrameWithoutATickPushesNothing) {
    wearer(gear({{0, {1, 0, 15}}}));
    // 10 ms is too short for a tick, and even the log line has to wait for one.
    step(std::chrono::milliseconds(10));
    ASSERT_EQ(clock().ticks, 0u);
    EXPECT_TRUE(scene().particles.empty());
    EXPECT_FALSE(log.has(EXTRAS));
}

}  // namespace
