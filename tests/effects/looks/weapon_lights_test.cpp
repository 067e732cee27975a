// The code-drawn held-weapon looks: bow and crossbow lights by the weapon's bones, the
// crossbows that skip the back bone, the sparking bow, the blades that spark only while
// running and throw along their bearer's facing, the Voveved lights by bones and their shared
// running drop; the anchors of monsters' weapons; and the gold quiver of the infinity arrow.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/quaternion.hpp>

#include "assets/animate.hpp"
#include "effects/looks/looks.hpp"
#include "effects/looks/weapon_lights.hpp"
#include "engine/base/env.hpp"
#include "items/kinds.hpp"
#include "monsters/gear.hpp"
#include "monsters/look.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vorn/bmd.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Drives the held-weapon effects with made-up skeletons, whose bone count is the main input, and
// counts what lands in the scene. The light tests call the tick functions directly; scene, roll
// and locals outlive a tick, so particles and joints pile up until a test clears them. The anchor
// and quiver tests go through the whole app instead: they change components, buffs or model files,
// then run frames so that its systems can react. The model built here hangs every further bone
// straight under bone 0, which is enough where only the number of bones matters.
tf::Model boned(std::int16_t bones) {
    tf::Model m = tf::tiny_model();
    m.bones.assign(std::size_t(bones), m.bones[0]);
    for (std::size_t b = 1; b < m.bones.size(); ++b) m.bones[b].parent = 0;
    return m;
}

// Goes through the file bytes and the parser as a real model would; a failed parse gives null.
std::shared_ptr<const vorn::Bmd> skeleton(std::int16_t bones) {
    auto bmd = vorn::Bmd::parse(tf::bmd10(boned(bones)));
    return bmd ? std::make_shared<const vorn::Bmd>(std::move(*bmd)) : nullptr;
}

struct Lights : ::testing::Test {
    Scene scene;
    Roll roll;
    HeldLocals locals;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    assets::Animated bearer;
    Transform at = Transform::from_translation({500, 600, 0});
    Entity parent{1, 0};

    // 48 bones, so that both bearer bones the cases use exist: 33 and 47, the last index.
    void SetUp() override { bearer.model = skeleton(48); }
    // The length of rest stands for the weapon's bone count, while bone is the bearer's bone it
    // hangs on. All rest matrices are identity, so the tests can judge how many lights appear, not
    // where on the weapon they sit.
    static Held held(std::uint8_t group, std::uint16_t index, std::size_t weapon_bones = 40, std::size_t bone = 33) {
        Held h;
        h.group = group, h.index = index, h.bone = bone;
        h.rest.assign(weapon_bones, glm::mat4(1.0f));
        return h;
    }
    // The HeldTick is new on each call, but it works on the fixture's scene, roll and locals,
    // which is how the drop's progress and the once-only log lines carry over.
    void tick(const Held& h) {
        HeldTick t{scene, roll, locals, 4000, false};
        held_tick(t, parent, h, at, bearer, 1, false);
    }
    std::size_t count(std::string_view texture) const {
        return std::size_t(std::ranges::count_if(scene.particles, [&](const Particle& p) { return p.texture == texture; }));
    }
};

constexpr std::string_view FLARE = "Effect/flare01.OZJ", SHINY = "Effect/Shiny02.OZJ";

TEST_F(Lights, BowsAndCrossbowsLightTheBonesTheirModelHas) {
    struct Case {
        std::uint16_t index;
        std::size_t bones, on;
        std::size_t shiny, flare;
    };
    // A light whose bone the model lacks is left out, and the bearer's bone can change the set.
    // Index 20 on bone 33 shows two flares with 9 bones; a tenth adds two shinies and a third
    // flare. On bone 47 the same 10 bones give two flares alone.
    const Case cases[] = {
        {4, 5, 33, 1, 0},   {4, 7, 33, 2, 0},   {6, 40, 33, 6, 0},  {6, 16, 33, 3, 0},  {17, 40, 33, 10, 0},
        {19, 40, 33, 5, 5}, {19, 3, 33, 2, 2},  {13, 1, 33, 0, 6},  {16, 1, 47, 0, 0},  {20, 9, 33, 0, 2},
        {20, 10, 47, 0, 2}, {20, 10, 33, 2, 3}, {21, 1, 33, 0, 3},
    };
    for (const Case& c : cases) {
        scene.particles.clear();
        tick(held(4, c.index, c.bones, c.on));
        EXPECT_EQ(count(SHINY), c.shiny) << c.index << " with " << c.bones << " bones on " << c.on;
        EXPECT_EQ(count(FLARE), c.flare) << c.index << " with " << c.bones << " bones on " << c.on;
    }
    // Two cases tick index 4, yet one line is written. Indices 13 and 20 do light up in the cases
    // above but write no such line.
    EXPECT_EQ(log.count(BOW, 4, 4, " lights on its bones"), 1) << "once per kind";
    EXPECT_EQ(log.count(BOW, 4, 13), 0);
    EXPECT_EQ(log.count(BOW, 4, 20), 0);
}

TEST_F(Lights, TheSparkingBowSparksInAboutHalfTheTicksAndItsSparksStayFree) {
    int sparking = 0;
    for (int i = 0; i < 200; ++i) {
        scene.particles.clear();
        // Cleared together with the particles, so that what one tick recorded for rebinding is not
        // applied to the particles of the next.
        locals.rebind.clear();
        tick(held(4, 21));
        rebind(scene, locals.rebind);
        EXPECT_EQ(count(FLARE), 5u) << "its flares every tick";
        const std::size_t sparks = count("Effect/Spark03.OZJ");
        ASSERT_TRUE(sparks == 0 || sparks == 2) << sparks;
        sparking += sparks > 0;
        // Rebinding ties the particles that live for a single tick to the bearer; the longer-lived
        // sparks must stay unanchored, or they would be dragged along with him.
        for (const Particle& p : scene.particles) EXPECT_EQ(bool(p.anchor), p.life == 1) << p.texture;
    }
    // At a chance of one half, 200 ticks give 100 on average with a deviation of about 7, so these
    // bounds lie more than four deviations out and leave room for chance.
    EXPECT_GT(sparking, 70);
    EXPECT_LT(sparking, 130);
}

TEST_F(Lights, BladesSparkOnlyWhileTheirBearerRunsAndThrowAlongHisFacing) {
    at.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1));  // facing -x
    bearer.action = 17;
    for (int i = 0; i < 20; ++i) tick(held(0, 21));
    EXPECT_TRUE(scene.joints.empty()) << "walking";
    bearer.action = RUN_ACTION;
    int sparking = 0;
    for (int i = 0; i < 40; ++i) {
        // Joints are kept from tick to tick for the checks below, so a tick's share is the growth
        // in size.
        const std::size_t before = scene.joints.size();
        tick(held(0, 21));
        const std::size_t thrown = scene.joints.size() - before;
        ASSERT_TRUE(thrown == 0 || thrown == 4);
        sparking += thrown > 0;
    }
    EXPECT_GT(sparking, 8);
    ASSERT_FALSE(scene.joints.empty());
    for (const Joint& j : scene.joints) {
        // For a unit vector, x below -0.8 means within about 37 degrees of -x, which leaves room
        // for a random spread.
        EXPECT_LT(j.dir.x, -0.8f) << "behind the facing's +Y, turned to -x";
        EXPECT_NEAR(glm::length(j.dir), 1.0f, 1e-4f);
        EXPECT_GE(j.life, 8);
        EXPECT_LE(j.life, 14);
    }
    // Particles have not been cleared since the start, so the equality also shows that the walking
    // ticks added no such spark.
    EXPECT_EQ(count("Effect/Spark02.OZJ"), scene.joints.size()) << "one bouncing spark per joint";
    EXPECT_EQ(log.count(BLADE_SPARKS, 0, 21), 1);
    scene.joints.clear();
    // The bearer is still running here. One rest matrix leaves held bone 0 alone, and the throw
    // needs bone 1.
    for (int i = 0; i < 40; ++i) tick(held(0, 31, 1));
    EXPECT_TRUE(scene.joints.empty()) << "a blade without held bone 1";
}

TEST_F(Lights, VovevedWeaponsLightTheBonesTheirModelHas) {
    struct Case {
        std::uint8_t group;
        std::uint16_t index;
        std::size_t bones;
        std::string_view texture;
        std::size_t count;
    };
    // A weapon takes several rows because each row counts one texture. For 5/13, going from 9 to
    // 14 bones raises the flares from 6 to 12, the shinies from 2 to 3 and the ground sprites from
    // 1 to 2.
    const Case cases[] = {
        {4, 22, 20, FLARE, 2},          {4, 22, 40, FLARE, 4},        {0, 24, 3, "Effect/Impack03.OZJ", 2},
        {0, 24, 3, SHINY, 2},           {0, 24, 2, FLARE, 0},         {2, 15, 4, FLARE, 3},
        {2, 15, 4, SHINY, 1},           {5, 13, 9, FLARE, 6},         {5, 13, 9, SHINY, 2},
        {5, 13, 9, "Effect/Magic_Ground1.OZJ", 1}, {5, 13, 14, FLARE, 12}, {5, 13, 14, SHINY, 3},
        {5, 13, 14, "Effect/Magic_Ground1.OZJ", 2}, {0, 25, 4, FLARE, 3},
    };
    for (const Case& c : cases) {
        scene.particles.clear();
        tick(held(c.group, c.index, c.bones));
        EXPECT_EQ(count(c.texture), c.count) << int(c.group) << "/" << c.index << " with " << c.bones << " bones, "
                                             << c.texture;
    }
    // 33 is the bearer's bone that held uses by default. Six cases tick this weapon and still
    // leave one line.
    EXPECT_EQ(log.count(VOVEVED_WEAPON, 5, 13, 33), 1);
    EXPECT_EQ(log.count(BOW, 4, 22), 0) << "the Voveved bow is not a plain bow";
}

TEST_F(Lights, TheFierySwordsDropIsSharedAndRunsOnlyOnBonesThatExist) {
    const Held sword = held(0, 25, 4);
    for (int i = 0; i < 60; ++i) {
        // Copied first, because the tick advances the drop in place and both values are needed
        // below.
        const Drop before = locals.drop;
        scene.particles.clear();
        tick(sword);
        const bool shown = count("Effect/waterFall4.OZJ") == 1;
        // Compared with the bone number after the tick, since a restart draws at once on the newly
        // chosen bone. With four bones, 2 and 3 show the sprite while 4, 5 and 6 hide it.
        EXPECT_EQ(shown, locals.drop.n < 4) << "drop on held bone " << locals.drop.n;
        // From 0 the height climbs by 1.5 a tick to 21 after 14 ticks, and the 15th restarts it,
        // so 60 ticks cover four restarts. Multiples of 1.5 are exact in a float, which allows the
        // equality checks.
        if (before.f >= 20) {
            EXPECT_EQ(locals.drop.f, 0.0f);
            EXPECT_GE(locals.drop.n, 2u);
            EXPECT_LE(locals.drop.n, 6u);
        } else {
            EXPECT_EQ(locals.drop.f, before.f + 1.5f);
        }
    }
    // A separate drop, starting at height 0, so the loop above has no say in the result: 2 x 1.5 =
    // 3.
    Drop drop;
    WeaponTick w{scene, roll, sword};
    voveved_lights(w, drop);
    voveved_lights(w, drop);
    EXPECT_EQ(drop.f, 3.0f) << "two swords in view climb it twice a tick";
}

// [SECTION] Monsters' weapon anchors

struct Anchors : fx_test::FxApp {
    support::TempDir data{"monster-held"};
    std::unique_ptr<env::Scoped> scoped;

    void SetUp() override {
        // Set before the app is built, so that it starts with the temporary folder as its data
        // folder.
        scoped = std::make_unique<env::Scoped>("VORN_DATA", data.path().string());
        FxApp::SetUp();
    }
    void TearDown() override { scoped.reset(); }
    // Writes a model with the given number of bones to the path that the item table lists for this
    // weapon, where the app will look for it.
    void weapon_model(std::uint8_t group, std::uint16_t index, std::int16_t bones) {
        const auto row = items::item(group, index);
        ASSERT_TRUE(row && !row->model.empty());
        const auto bytes = tf::bmd10(boned(bones));
        support::put_file(data.path() / row->model, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
    Entity monster(std::uint16_t kind, std::uint16_t id) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        const Entity e = app.world().spawn(std::move(a), Transform{}, engine::ecs::ChildOf{root});
        // Inserted in a separate step, the same one a test repeats to imitate a model being set up
        // again.
        app.world().insert(e, assets::Animated{});
        return e;
    }
    std::vector<Held> anchors(Entity of) {
        std::vector<Held> out;
        for (auto [h, child] : app.world().query<const Held, const engine::ecs::ChildOf>())
            if (child.parent == of) out.push_back(h);
        return out;
    }
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(Anchors, AMonstersCrossbowGetsAnAnchorOnItsHandBoneOnce) {
    // This is the monster table's own type with a main and an off hand; the anchors read back
    // below are the effects' Held components.
    const monsters::Held held = monsters::weapons(57);
    ASSERT_TRUE(held.main && held.main->group == 4 && has_weapon_look(4, held.main->index));
    weapon_model(4, held.main->index, 5);
    const Entity e = monster(57, 300);
    frames(1);
    const auto got = anchors(e);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].bone, monsters::link_bones(monsters::look(57)->model).first);
    EXPECT_EQ(got[0].index, held.main->index);
    // Five is the bone count written to the file above, so the pose must have come from the
    // weapon's model and not from the monster's.
    EXPECT_EQ(got[0].rest.size(), 5u) << "the weapon's own rest pose";
    EXPECT_EQ(got[0].attach, glm::mat4(1.0f));
    // Neither a repeated set-up nor a second monster of the same number may give the first one
    // another anchor.
    app.world().insert(e, assets::Animated{});  // its model set up again
    monster(57, 301);
    frames(1);
    EXPECT_EQ(anchors(e).size(), 1u);
    EXPECT_EQ(log.count(MONSTER_HOLDS, 57, 4), 1) << "once per monster number";
}

TEST_F(Anchors, NoAnchorWithoutALookAModelOrAMonsterShape) {
    const monsters::Held plain = monsters::weapons(0);  // a weapon of group 1
    ASSERT_TRUE(plain.main && !has_weapon_look(plain.main->group, plain.main->index));
    // A player-shaped NPC holding a weapon with a look, its model in the data folder.
    std::optional<std::uint16_t> npc;
    // Takes the first candidate that meets both conditions and writes only its weapon model. With
    // look and model file both present, the player shape is what is left to refuse the anchor.
    for (std::uint16_t k : {14, 15, 16, 34, 229, 236, 247, 249, 257})
        for (const auto& h : {monsters::weapons(k).main, monsters::weapons(k).off})
            if (!npc && h && has_weapon_look(h->group, h->index) && monsters::look(k)->model == "Player/player.bmd") {
                npc = k;
                weapon_model(h->group, h->index, 3);
            }
    ASSERT_TRUE(npc);
    ASSERT_TRUE(monsters::weapons(10).main && has_weapon_look(0, monsters::weapons(10).main->index));
    const Entity a = monster(0, 310), b = monster(*npc, 311), c = monster(10, 312);  // 10's sword has no file
    frames(1);
    EXPECT_TRUE(anchors(a).empty());
    EXPECT_TRUE(anchors(b).empty()) << "a player-shaped NPC";
    EXPECT_TRUE(anchors(c).empty()) << "its weapon model is missing";
}

// [SECTION] Gold quiver

assets::PartMeshes item_part(std::uint8_t group, std::uint16_t index, std::optional<float> amount = std::nullopt) {
    assets::PartMeshes pm;
    pm.part.shine.kind = assets::ItemKind{group, index};
    pm.part.tint_amount = amount;
    return pm;
}

struct Quiver : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Looks the component up on each call, so no reference is held across frames in which
    // components may move in storage.
    const assets::Animated& model(Entity e) { return app.world().get<assets::Animated>(e); }
};

TEST_F(Quiver, TheInfinityArrowGildsEveryQuiverAndOnlyQuivers) {
    assets::Animated a;
    // Index 15 and index 7 are the quivers; index 6 between them is a bow and must keep its absent
    // amount throughout.
    a.parts = {item_part(4, 15), item_part(4, 6), item_part(4, 7)};
    app.world().insert(hero, std::move(a));
    frames(1);
    EXPECT_FALSE(model(hero).parts[0].part.tint_amount) << "an absent amount is plain: nothing written";
    buffs().add(HERO, 6);
    frames(2);
    for (std::size_t i : {0u, 2u}) {
        // An empty optional never equals a number, so this also fails when no amount was written.
        EXPECT_EQ(model(hero).parts[i].part.tint_amount, 1.0f);
        EXPECT_EQ(model(hero).parts[i].part.tints, std::vector{gold_quiver_tint::GOLD});
    }
    EXPECT_FALSE(model(hero).parts[1].part.tint_amount) << "the bow";
    EXPECT_EQ(log.count(QUIVER, 512, "lit gold"), 1) << "one line for both quivers";
    buffs().remove(HERO, 6);
    frames(1);
    // Losing the buff writes an explicit 0 and empties the tints; it does not return the amount to
    // absent.
    EXPECT_EQ(model(hero).parts[0].part.tint_amount, 0.0f);
    EXPECT_TRUE(model(hero).parts[2].part.tints.empty());
    EXPECT_EQ(log.count(QUIVER, 512, "plain again"), 1);
}

TEST_F(Quiver, OtherCharactersGoByTheirServerIdAndStaleQuiversAreMended) {
    actors::Actor rosk;
    rosk.id = 260;
    assets::Animated a;
    // A mixed state: a lit quiver on a character without the buff has to be put right even though
    // no buff of his changed.
    a.parts = {item_part(4, 15, 1.0f), item_part(4, 7)};  // one lit, one plain
    const Entity e = app.world().spawn(std::move(rosk), std::move(a));
    // The hero's buff is a decoy: if the lookup ignored the actor's id, 260 would turn gold here.
    buffs().add(HERO, 6);
    frames(1);
    // This amount began absent and is now 0, since mending writes all of the character's quivers,
    // not just the wrong one.
    EXPECT_EQ(model(e).parts[1].part.tint_amount, 0.0f) << "both plain: 260 has no buff";
    EXPECT_EQ(model(e).parts[0].part.tint_amount, 0.0f);
    buffs().add(260, 6);
    frames(1);
    EXPECT_EQ(model(e).parts[1].part.tint_amount, 1.0f);
}

TEST(MeshTint, TheGoldLaysOverTheListedMeshByItsAmount) {
    assets::Part part;
    part.tints = {gold_quiver_tint::GOLD};
    struct Case {
        std::optional<float> amount;
        std::size_t mesh;
        assets::MeshLook::Kind kind;
        glm::vec3 want;
    };
    const glm::vec3 gold = gold_quiver_tint::GOLD.colour;
    // The lit colour runs from white to gold by the amount: at 0.5 each channel is halfway between
    // 1 and gold's. An absent amount acts as 0, mesh 1 is not one that the tint lists, and a
    // full-bright look is left white.
    const Case cases[] = {
        {1.0f, 0, assets::MeshLook::Kind::Lit, gold},
        {0.5f, 0, assets::MeshLook::Kind::Lit, (glm::vec3(1.0f) + gold) / 2.0f},
        {1.0f, 1, assets::MeshLook::Kind::Lit, glm::vec3(1.0f)},
        {0.0f, 0, assets::MeshLook::Kind::Lit, glm::vec3(1.0f)},
        {std::nullopt, 0, assets::MeshLook::Kind::Lit, glm::vec3(1.0f)},
        {1.0f, 0, assets::MeshLook::Kind::FullBright, glm::vec3(1.0f)},
    };
    for (const Case& c : cases) {
        part.tint_amount = c.amount;
        // A new look for each case, so that one case's tint is not laid over another's.
        assets::MeshLook look;
        look.kind = c.kind;
        assets::tint_mesh(look, part, c.mesh);
        const glm::vec3 got = c.kind == assets::MeshLook::Kind::Lit ? look.lit : glm::vec3(look.flat);
        EXPECT_NEAR(glm::length(got - c.want), 0.0f, 1e-6f) << c.amount.value_or(-1) << " mesh " << c.mesh;
    }
}

}  // namespace
