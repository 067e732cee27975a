// Looks on whole models: the buff tints and what they give back, the Rivida mount's sprites,
// flashes, bolts and hoof marks, and the standing looks of the monsters and NPCs that have one.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/engine/fx.hpp"
#include "effects/engine/kinds/kinds.hpp"
#include "effects/looks/model_looks.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// [SECTION] Tables

std::vector<float> v3(glm::vec3 v) { return {v.x, v.y, v.z}; }
// An absent colour stays an empty optional instead of turning into zeros, so a table row without a
// colour differs from a row that is black.
std::optional<std::vector<float>> v3(const std::optional<glm::vec3>& v) {
    return v ? std::optional(v3(*v)) : std::nullopt;
}

// Each table is built twice, once from the code under test and once from numbers typed here, and
// the two digests are compared. Rows go in one by one in order, so both sides must list them the
// same way.
TEST(ModelLookTables, AsWritten) {
    support::TableDigest tints, want_tints;
    // The pairs are green only, blue only, then both. Each result is dereferenced, so all three
    // must have a tint; the fourth pair, neither buff, must give none and is checked on its own
    // below.
    for (auto [g, b] : {std::pair{true, false}, {false, true}, {true, true}}) tints.row(v3(*buff_tint(g, b)));
    want_tints.row(std::vector<float>{0.3f, 1.0f, 0.5f});
    want_tints.row(std::vector<float>{0.6f, 1.0f, 2.0f});
    want_tints.row(std::vector<float>{0.6f, 2.0f, 1.6f});
    EXPECT_TRUE(tints.check(want_tints));
    EXPECT_FALSE(buff_tint(false, false));

    support::TableDigest colours, want_colours;
    // The loop runs past the last distinct variant on purpose: 5, 6 and 7 must give the colours of
    // 4.
    for (std::uint8_t v = 0; v <= 7; ++v) colours.row(v, v3(rivida_colours(v).a), v3(rivida_colours(v).ground));
    const float rows[5][6] = {{0.8f, 0, 0, 0, 1, 1}, {1, 1, 0.2f, 1, 0, 1}, {0.1f, 0.1f, 0.8f, 1, 1, 0},
                              {0.8f, 0.8f, 0.1f, 0, 0, 1}, {1, 1, 0.2f, 1, 0, 1}};
    for (std::uint8_t v = 0; v <= 7; ++v) {
        // The row is capped at 4, so variant 3 reads row 3 while variant 6 reads row 4. The first
        // three floats are colour `a`, the last three the ground colour.
        const float* r = rows[std::min<int>(v, 4)];
        want_colours.row(v, std::vector<float>(r, r + 3), std::vector<float>(r + 3, r + 6));
    }
    EXPECT_TRUE(colours.check(want_colours));

    support::TableDigest sprites, want_sprites;
    for (const RividaSprite& s : RIVIDA_SPRITES) sprites.row(s.bone, v3(s.offset), s.scale, v3(s.colour));
    // The eye rows hold neither scale nor colour, unlike the two chest rows, so both are expected
    // as empty optionals.
    const std::optional<float> eye;
    const std::optional<std::vector<float>> eye_colour, chest = std::vector<float>{1, 0.3f, 0.2f};
    // Each side of bone 11 is listed twice, at z 11 and at z -11, so the repeated rows are
    // intended. With the two chest rows this makes the six sprites that the mount tests below
    // count.
    for (float z : {11.0f, 11.0f, -11.0f, -11.0f}) want_sprites.row(11, std::vector<float>{50, 2, z}, eye, eye_colour);
    want_sprites.row(13, std::vector<float>{40, 15, 0}, std::optional(1.5f), chest);
    want_sprites.row(13, std::vector<float>{40, 15, 0}, std::optional(1.0f), chest);
    EXPECT_TRUE(sprites.check(want_sprites));

    support::TableDigest ice, want_ice;
    for (const IceLook& k : ICE_LOOKS) ice.row(k.kind, k.size, k.radius, k.breath, k.breath_bones, k.sparkle, k.sparkle_bones);
    want_ice.row(706, 2.4f, 4.5f, 0.3f, std::vector<int>{1, 22, 23, 8, 9}, 0.04f, std::vector<int>{22, 23, 1});
    want_ice.row(732, 15.0f / 13, 36.0f / 13, 0.6f, std::vector<int>{7, 15, 19, 3}, 0.08f, std::vector<int>{15, 19});
    EXPECT_TRUE(ice.check(want_ice));
}

TEST(Rivida, FlashSlotsHoovesAndEyes) {
    using At = FlashSlot::At;
    struct Case {
        std::uint32_t q;
        At at;
        std::size_t bone;
        float size;
    };
    // Slots 0 and 11 upwards are Around, 9 and 10 give no flash, and the rest sit on a bone.
    // Checking 29 as well as 11 shows that large numbers do not wrap round to the bone slots.
    const Case cases[] = {{0, At::Around, 0, 0.1f},  {1, At::Bone, 10, 0},     {2, At::Bone, 10, 0},
                          {3, At::Bone, 14, -0.2f},  {4, At::Bone, 2, 0},      {5, At::Bone, 2, 0},
                          {6, At::Either, 50, -0.2f}, {7, At::Either, 50, -0.2f}, {8, At::Bone, 53, -0.2f},
                          {9, At::None, 0, 0},       {10, At::None, 0, 0},     {11, At::Around, 0, 0.1f},
                          {29, At::Around, 0, 0.1f}};
    for (const Case& c : cases) {
        const FlashSlot s = flash_slot(c.q);
        EXPECT_EQ(s.at, c.at) << c.q;
        // The bone is compared only where the slot uses one; the zeros in the Around and None rows
        // are fillers. The size is likewise skipped for None.
        if (c.at == At::Bone || c.at == At::Either) { EXPECT_EQ(s.bone, c.bone) << c.q; }
        if (c.at != At::None) { EXPECT_FLOAT_EQ(s.size, c.size) << c.q; }
    }
    // An Either slot names two bones, here 50 and 51; the table above checks only the first.
    EXPECT_EQ(flash_slot(6).other, 51u);

    struct Hoof {
        std::size_t action;
        float frame;
        std::vector<std::size_t> bones;
    };
    // The cases sit around the edges of each window. Action 1 marks all four hooves at frame 1.5
    // and none at 1.6. Action 2 marks one pair at 1.4 and the other at 4.9, with nothing at 1.0 or
    // 5.3. Action 0 marks nothing at frame 0.
    const Hoof hooves[] = {
        {1, 1.5f, {22, 28, 36, 44}}, {1, 1.6f, {}},         {2, 1.0f, {}}, {2, 1.4f, {22, 28}},
        {2, 4.9f, {36, 44}},         {2, 5.3f, {}},         {0, 0.0f, {}},
    };
    for (const Hoof& h : hooves) {
        const auto got = hoof_bones(h.action, h.frame);
        EXPECT_EQ(std::vector<std::size_t>(got.begin(), got.end()), h.bones) << h.action << " at " << h.frame;
    }

    // Tick 20 is the nearest to the crest of the pulse (0.08 k = pi / 2).
    const auto [scale, colour] = rivida_eyes(20);
    // The crest lies at pi / 2 / 0.08 = 19.6 ticks, and tick 20 gives sin(1.6) = 0.9996. The
    // values therefore fall a hair short of the peak, which the tolerances allow for.
    EXPECT_NEAR(scale, 0.52f, 1e-4f);
    EXPECT_NEAR(colour.x, 1.1f, 1e-3f);
    EXPECT_NEAR(colour.y, 0.3f, 1e-3f);
    EXPECT_NEAR(colour.z, 0.2f, 1e-3f);
}

// [SECTION] The systems in the app

struct ModelLooks : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    // Declared after the log level, so the level is lowered before the capture starts and put back
    // only after the capture has ended.
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        frames(1);  // the first frame has no time, so no tick
    }
    // Runs one frame of `d`; the default 40 ms is one tick, and 120 ms is three. Sprites and
    // joints are emptied first, so later counts cover this frame alone. Lights and ground marks
    // are not emptied: tests that count lights over several frames clear them themselves.
    void step(std::chrono::milliseconds d = std::chrono::milliseconds(40)) {
        scene().particles.clear();
        scene().joints.clear();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(d));
        app.update();
    }
    // The id comes from the kind, so kinds 0 and 1 get 100 and 101, but two monsters of one kind
    // share an id. Tests that need to tell such a pair apart must use the returned entity.
    Entity monster(std::uint16_t kind, int bones = 40, glm::vec3 at = fx_test::HERO_AT + glm::vec3(300, 0, 0)) {
        assets::Animated a;
        a.model = test_formats::bone_row(bones, 100);
        actors::Actor actor;
        actor.id = std::uint16_t(100 + kind % 1000);
        actor.kind = kind;
        return app.world().spawn(Transform::from_translation(at), std::move(a), std::move(actor),
                                 engine::ecs::ChildOf{root});
    }
    std::size_t count(std::string_view texture) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    // Colours are compared exactly, so the caller must pass the very floats the look uses.
    std::size_t lights(glm::vec3 colour) {
        return std::size_t(std::ranges::count_if(scene().lights, [&](const TerrainLight& l) { return l.colour == colour; }));
    }
    // Returns nothing when the body has no tint component, which lets a test tell a removed tint
    // from one set back to some colour.
    std::optional<glm::vec3> tint(Entity e) {
        const auto* t = app.world().try_get<assets::Tint>(e);
        return t ? std::optional(t->colour) : std::nullopt;
    }
};

// [SECTION] Buff tints

TEST_F(ModelLooks, TintsFollowTheBuffsAndGiveBackWhatWasThere) {
    const Entity plain = monster(0), painted = monster(1);
    app.world().insert(painted, assets::Tint{glm::vec3(0.5f)});
    const std::uint16_t a = app.world().get<actors::Actor>(plain).id, b = app.world().get<actors::Actor>(painted).id;
    // Buffs name their bearer by id, while tints are put on entities. The bodies were spawned by
    // hand, so the map between the two has to be filled here before the first step.
    actors::Actors ids;
    ids.by_id = {{a, plain}, {b, painted}};
    app.insert_resource(std::move(ids));

    buffs().add(a, 55);
    buffs().add(b, 56);
    step();
    EXPECT_EQ(tint(plain), glm::vec3(0.3f, 1.0f, 0.5f));
    EXPECT_EQ(tint(painted), glm::vec3(0.6f, 1.0f, 2.0f));
    EXPECT_EQ(log.count(TINT_ON, "[0.3, 1, 0.5]"), 1);

    // Buff 55 is still on the list, so this body now has both and must take the third tint, not
    // the plain blue one of buff 56.
    buffs().add(a, 56);
    step();
    EXPECT_EQ(tint(plain), glm::vec3(0.6f, 2.0f, 1.6f));
    EXPECT_EQ(log.count(TINT_ON, "[0.6, 2, 1.6]"), 1) << "one line for the change";
    step();
    // The three lines are one for each body in the first step and one for the change to both
    // buffs; none has been switched off yet.
    EXPECT_EQ(log.count(TINT_ON) + log.count(TINT_OFF), 3) << "a held tint logs nothing more";

    // Another look paints over the tint: it is put back next frame, with a line.
    app.world().insert(painted, assets::Tint{glm::vec3(0.1f)});
    step();
    EXPECT_EQ(tint(painted), glm::vec3(0.6f, 1.0f, 2.0f));
    // The first of the two lines dates from when buff 56 began, the second from putting the tint
    // back.
    EXPECT_EQ(log.count(TINT_ON, "[0.6, 1, 2]"), 2);

    buffs().lists.clear();
    step();
    EXPECT_EQ(tint(plain), std::nullopt) << "it had none before buff 55";
    // The 0.1 painted over the tint in between must not come back: what is restored is the colour
    // from before the first buff.
    EXPECT_EQ(tint(painted), glm::vec3(0.5f)) << "the tint from before the buffs";
    EXPECT_EQ(log.count(TINT_OFF), 2);
    // Once the old colours are given back, nothing may stay saved, or a later buff could restore
    // an outdated one.
    EXPECT_TRUE(buffs().tints.empty());
}

TEST_F(ModelLooks, TintsSkipBodiesWithoutAModelAndIdsWithoutABody) {
    app.world().remove<assets::Animated>(hero);  // the stage's hero has none anyway
    buffs().add(HERO, 55);
    buffs().add(999, 56);
    step();
    EXPECT_FALSE(app.world().try_get<assets::Tint>(hero));
    EXPECT_TRUE(buffs().tints.empty()) << "nothing saved for what was not tinted";

    // The buff is still held and is not added again, so the tint has to appear as soon as the body
    // gains a model.
    assets::Animated a;
    a.model = test_formats::bone_row(4, 100);
    app.world().insert(hero, std::move(a));
    step();
    EXPECT_EQ(tint(hero), glm::vec3(0.3f, 1.0f, 0.5f)) << "the hero is object 512";
}

// [SECTION] Monster and NPC looks

TEST_F(ModelLooks, EveryTickOfAFrameRunsTheLooksWithOneStamp) {
    monster(HANZO);
    monster(ICE_ELEMENTAL);
    step(std::chrono::milliseconds(120));
    ASSERT_EQ(clock().ticks, 3u);
    EXPECT_EQ(lights({0.1f, 0.25f, 0.5f}), 3u);
    std::size_t forge = 0;
    for (const TerrainLight& l : scene().lights) {
        // Blue tells the two kinds of light apart: it is 0 for the forge and 0.5 for the ice
        // monster.
        if (l.colour.z != 0) continue;
        ++forge;
        // Green follows red at a fixed ratio while the brightness flickers, so a red of 0.5 goes
        // with a green of 0.2. Only the ratio and the limits can be checked, as the red itself
        // varies.
        EXPECT_FLOAT_EQ(l.colour.y, 0.4f * l.colour.x);
        EXPECT_GE(l.colour.x, 0.2f - 1e-6f);
        EXPECT_LE(l.colour.x, 0.9f + 1e-6f);
        EXPECT_EQ(l.range, 3.0f);
    }
    EXPECT_EQ(forge, 3u);
    // The lights come from three ticks, yet all carry the frame's last tick as their stamp.
    EXPECT_TRUE(std::ranges::all_of(scene().lights, [&](const TerrainLight& l) { return l.tick == scene().tick; }));

    scene().lights.clear();
    step(std::chrono::milliseconds(10));  // no tick
    EXPECT_TRUE(scene().lights.empty());
    EXPECT_EQ(count("Effect/smoke01.OZJ") + count("Effect/Shiny01.OZJ"), 0u);
}

TEST_F(ModelLooks, TheCannonBallRestsFifteenTicksAfterAShot) {
    const Entity trap = monster(CANON_TRAP), fresh = monster(CANON_TRAP, 40, fx_test::HERO_AT + glm::vec3(0, 400, 0));
    (void)fresh;
    struct Case {
        std::uint32_t ago;
        std::size_t balls;  // the trap that never fired always shows one
    };
    for (const Case c : {Case{14, 1}, Case{15, 2}, Case{0, 1}}) {
        // This step brings the scene up to date, so that the tick read next is the one just before
        // the tick being tested.
        step();
        const std::uint32_t now = scene().tick;
        // With `now` at 30 and `ago` at 15 the shot is set at tick 16, and the next step runs tick
        // 31, which is 15 later. The ball is back at 15 but still missing at 14.
        scene().acted[trap] = now + 1 - c.ago;  // the next tick is `ago` after the shot
        step();
        EXPECT_EQ(count("Effect/PoundingBall.OZJ"), c.balls) << c.ago << " ticks after the shot";
    }
}

TEST_F(ModelLooks, ShadowsGlowOnTheirBodyBonesOnly) {
    // The model is copied because one of its bones is emptied below; the copy then replaces the
    // monster's own model.
    auto model = std::make_shared<vorn::Bmd>(*test_formats::bone_row(34, 100));
    model->bones[3].reset();  // an empty bone
    const Entity shadow = monster(SHADOW);
    app.world().get_mut<assets::Animated>(shadow)->model = model;
    step();
    std::vector<std::uint64_t> bones;
    for (const Particle& p : scene().particles)
        if (p.texture == "Effect/Shiny02.OZJ") {
            // The `std::get` throws if a sparkle is tied to something other than a bone, so a
            // wrong anchor fails the test too.
            bones.push_back(std::get<Anchor::Bone>(p.anchor->to).bone);
            EXPECT_EQ(p.blend, Blend::Add) << "a white sparkle, not a darkening";
        }
    // These are bones 0 to 14 without the emptied 3, then 21 to 26, then 33. Bones 15 to 20 and 27
    // to 32 exist in the model but must stay dark.
    const std::vector<std::uint64_t> want = {0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 21, 22, 23, 24, 25, 26, 33};
    EXPECT_EQ(bones, want);
}

TEST_F(ModelLooks, PoisonShadowRollsOnlyWhileAttacking) {
    const Entity e = monster(POISON_SHADOW, 22);  // body bones 0-14 and 21
    struct Case {
        std::size_t action;
        bool attacks;
    };
    for (const Case c : {Case{5, false}, Case{3, true}, Case{4, true}}) {
        app.world().get_mut<assets::Animated>(e)->action = c.action;
        Roll& roll = app.world().resource_mut<Roll>().bypass_change_detection();
        // The copy draws the same numbers as the system will, so the expected thunders can be
        // worked out beforehand without disturbing the real roll.
        Roll replay = roll;
        std::size_t thunders = 0;
        if (c.attacks)
            for (int b = 0; b < 16; ++b)
                if (replay.draw() < 0.25f) {
                    // A bone that launches a thunder uses two more draws. They must be taken here
                    // as well, or the copy would be out of step for all the bones after it.
                    replay.draw(), replay.draw();
                    ++thunders;
                }
        step();
        // Equal seeds show that the system drew exactly as often as the replay. For action 5 that
        // means not at all, while the 16 ground sprites still appear.
        EXPECT_EQ(roll.seed, replay.seed) << "action " << c.action;
        EXPECT_EQ(count("Effect/Magic_Ground2.OZJ"), 16u);
        EXPECT_EQ(count("Effect/Thunder01.OZJ"), thunders);
    }
}

TEST_F(ModelLooks, CharonsStreaksHomeOnHisHead) {
    // A roll state whose next draw launches a streak.
    Roll& roll = app.world().resource_mut<Roll>().bypass_change_detection();
    while (Roll(roll).draw() >= 0.033333335f) roll.draw();
    const glm::vec3 at = fx_test::HERO_AT + glm::vec3(0, 300, 0);
    monster(CHARON, 20, at);  // too few bones for bone 20: the streak flies to his feet
    step();
    ASSERT_EQ(scene().joints.size(), 1u);
    const Joint& j = scene().joints[0];
    const auto& rise = std::get<jk::Rise>(j.kind);
    // Without the head bone the target is a fixed point, so no entity is set for the streak to
    // follow.
    EXPECT_EQ(rise.target, at);
    EXPECT_FALSE(rise.target_entity);
    EXPECT_EQ(j.texture, "Effect/JointLaser01.OZJ");
    EXPECT_EQ(j.life, 119);
    EXPECT_LE(glm::length(j.head - at), 100.0f);
}

TEST_F(ModelLooks, IceMonstersKeepTheirLightAndRollsWhenTheSceneIsFull) {
    const Entity e = monster(GLACIER_COLOSSUS, 30);
    app.world().get_mut<assets::Animated>(e)->action = 3;  // attacking: 3 breaths, sparkle at 0.5
    step();
    const Roll before = app.world().resource<Roll>();
    // The list is filled to its limit with sprites whose life outlasts the next tick, so no room
    // opens up during the frame.
    scene().particles.assign(MAX_PARTICLES, Particle{.texture = "Effect/x.OZJ", .life = 100});
    Roll replay = before;
    // Each breath costs one draw, and eight more when it succeeds. The draws are expected even
    // though no sprite can be added, so a full scene does not shift the random numbers that
    // follow.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (replay.draw() < 0.3f)
            for (int k = 0; k < 8; ++k) replay.draw();
    if (replay.draw() < 0.5f) replay.draw();
    scene().lights.clear();
    // The frame is run by hand because `step` would empty the particle list and make room again.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
    app.update();
    EXPECT_EQ(lights({0.1f, 0.25f, 0.5f}), 1u);
    EXPECT_EQ(app.world().resource<Roll>().seed, replay.seed);
    EXPECT_EQ(count("Effect/smoke01.OZJ"), 0u);
}

TEST_F(ModelLooks, AFadedActorGetsNothing) {
    struct Case {
        float alpha;
        std::size_t lights;
    };
    const Entity e = monster(ICE_ELEMENTAL);
    for (const Case c : {Case{0.005f, 0}, Case{0.5f, 1}}) {
        app.world().insert(e, assets::Fade{c.alpha, c.alpha, 0});
        scene().lights.clear();
        const Roll before = app.world().resource<Roll>();
        step();
        EXPECT_EQ(lights({0.1f, 0.25f, 0.5f}), c.lights) << c.alpha;
        // The roll is compared only for the faded case; at alpha 0.5 the monster is drawn and may
        // use it.
        if (c.lights == 0) { EXPECT_EQ(app.world().resource<Roll>().seed, before.seed) << "no roll either"; }
    }
}

// [SECTION] Rivida mount looks

struct Riding : ModelLooks {
    // The mount is a body of its own, with no actor and no link to a rider, so the looks have to
    // pair the two by their distance.
    Entity mount_at(glm::vec3 at, std::size_t action = 0, float frame = 0) {
        assets::Animated a;
        a.model = test_formats::bone_row(int(RIVIDA_BONES), 50);
        a.action = action;
        a.frame = frame;
        return app.world().spawn(Transform::from_translation(at), std::move(a), assets::GroundLight{},
                                 engine::render::Visibility::Inherited, engine::ecs::ChildOf{root});
    }
    // Slot 8 of the worn set is where the looks find the mount, and the variant picks its colours.
    void ride(std::uint8_t variant = 0) {
        app.world().get_mut<player::Player>(hero)->look[8] = net::Worn{RIVIDA_INDEX, RIVIDA_GROUP, 0, variant};
    }
    void enhanced(bool on) {
        menu::Menu m;
        m.enhanced_effects = on;
        app.insert_resource(m);
    }
    // The flare each flash leaves, which rides on the mount's origin.
    std::size_t flashes(Entity mount) {
        return std::size_t(std::ranges::count_if(scene().particles, [&](const Particle& p) {
            // Both tests are needed: a sprite on one of the mount's bones belongs to the same
            // entity, but only an entity anchor marks a flash.
            return p.anchor && std::holds_alternative<Anchor::Entity>(p.anchor->to) && p.anchor->of() == mount;
        }));
    }
    std::size_t decals() {
        std::size_t n = 0;
        for (const Fx& fx : app.world().query<const Fx>())
            if (fx.number() == 48) ++n;
        return n;
    }
};

TEST_F(Riding, TheMountNearTheRiderLightsUpAndLogsOnce) {
    ride();
    const Entity far = mount_at(fx_test::HERO_AT + glm::vec3(50, 0, 0));
    step();
    EXPECT_EQ(count("Effect/flare01.OZJ"), 0u) << "50 units away is too far";
    // In the plane this is 42.4 units away, nearer than the 50 that was too far; with the height
    // counted it would be over 500.
    const Entity near = mount_at(fx_test::HERO_AT + glm::vec3(30, 30, 500));  // height does not count
    enhanced(false);
    // Flashes vary from frame to frame, so the limits are checked over twenty frames, which also
    // shows that the log line is not repeated.
    for (int i = 0; i < 20; ++i) {
        step();
        const std::size_t f = flashes(near);
        EXPECT_LE(f, 2u);
        // The flashes use the same flare texture, so they are taken off first. What is left is the
        // four eye sprites and the two on the chest.
        EXPECT_EQ(count("Effect/flare01.OZJ") - f, 6u) << "eyes and chest";
        EXPECT_TRUE(scene().joints.empty()) << "no bolts without enhanced effects";
        EXPECT_EQ(flashes(far), 0u);
    }
    EXPECT_EQ(log.count(RIVIDA), 1);
}

TEST_F(Riding, EnhancedEffectsAddFlashesAndBolts) {
    ride(7);
    const Entity m = mount_at(fx_test::HERO_AT);
    enhanced(true);
    std::size_t most = 0, bolts = 0;
    // One frame may have few flashes or no bolt, so the highest count and the total over forty
    // frames are judged. More than two flashes in a frame is what the plain setting never reached.
    for (int i = 0; i < 40; ++i) {
        step();
        most = std::max(most, flashes(m));
        EXPECT_LE(scene().joints.size(), 2u);
        for (const Joint& j : scene().joints) {
            ++bolts;
            EXPECT_EQ(j.colour, glm::vec3(1.3f, 1.3f, 0.5f)) << "variant 7 takes the colour of 4";
            EXPECT_EQ(j.anchor->of(), m);
        }
    }
    EXPECT_GT(most, 2u);
    EXPECT_LE(most, 4u);
    EXPECT_GT(bolts, 0u);
}

TEST_F(Riding, TwoRidersShareOneMount) {
    ride();
    actors::Actor other;
    other.id = 9;
    // The worn set is optional and has to be created before its slot can be filled.
    other.look = net::WornSet{};
    (*other.look)[8] = net::Worn{RIVIDA_INDEX, RIVIDA_GROUP, 0, 1};
    app.world().spawn(Transform::from_translation(fx_test::HERO_AT + glm::vec3(20, 0, 0)), std::move(other),
                      engine::ecs::ChildOf{root});
    const Entity m = mount_at(fx_test::HERO_AT + glm::vec3(10, 0, 0));
    enhanced(false);
    step();
    EXPECT_EQ(count("Effect/flare01.OZJ") - flashes(m), 12u) << "the looks twice";
    // The line is logged for the mount and not for each rider, though the sprites are drawn once
    // for each.
    EXPECT_EQ(log.count(RIVIDA), 1);
}

TEST_F(Riding, HoovesMarkTheGroundOnEveryTickOfTheirWindow) {
    ride(2);
    // Frame 1.2 lies inside the window of the first pair of hooves, between 1.0, which marks
    // nothing, and 1.4, which does.
    mount_at(fx_test::HERO_AT, 2, 1.2f);
    enhanced(false);
    step(std::chrono::milliseconds(120));
    ASSERT_EQ(clock().ticks, 3u);
    EXPECT_EQ(decals(), 6u) << "bones 22 and 28 on each of three ticks";
    for (const Fx& fx : app.world().query<const Fx>())
        if (const auto* d = std::get_if<kinds::LightningDecal>(&fx.kind)) { EXPECT_EQ(d->decal_color, glm::vec3(1, 1, 0)); }
    // The marks run from the next tick on, in the variant's ground colour, fading.
    step();
    const auto mark = std::ranges::find_if(scene().marks, [](const GroundMark& g) { return g.texture == internal::LIGHTNING_DECALS[0]; });
    ASSERT_NE(mark, scene().marks.end());
    // Red has dropped below the 1 it started from, while blue stays 0 as in variant 2's ground
    // colour, so the mark fades without changing hue.
    EXPECT_LT(mark->colour.x, 1.0f);
    EXPECT_EQ(mark->colour.z, 0.0f);
}

TEST_F(Riding, AHiddenOrMonsterShapedRiderShowsNothing) {
    ride();
    const Entity m = mount_at(fx_test::HERO_AT);
    app.world().insert(m, engine::render::Visibility::Hidden);
    step();
    EXPECT_EQ(count("Effect/flare01.OZJ"), 0u);
    app.world().insert(m, engine::render::Visibility::Inherited);
    // The hero's own mount is taken off, which leaves the monster as the only possible rider
    // beside the now visible mount.
    app.world().get_mut<player::Player>(hero)->look[8].reset();
    actors::Actor beast;
    beast.kind = 7;  // a monster's look: never a rider
    app.world().spawn(Transform::from_translation(fx_test::HERO_AT), std::move(beast), engine::ecs::ChildOf{root});
    step();
    EXPECT_EQ(count("Effect/flare01.OZJ"), 0u);
}

}  // namespace
