// The Rirevo boss system on a flat map: a monster 275 in view with a hand-made animated model
// whose action and frame the tests set: his glow per effect tick, the latches of his two
// attacks, the sea drops, his death and break-up by effect ticks, and his ghost's shading.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>

#include "effects/engine/fx.hpp"
#include "effects/events/rirevo.hpp"
#include "engine/render/components.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "world/water.hpp"
#include "vorn/skin.hpp"

namespace {

using namespace logged::effects;
using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
namespace rk = effects::kinds::rirevo;
using engine::render::Visibility;

// One digest covers all seven columns, so a deliberate change to any cell needs a new digest here.
// The row count is checked on its own and must agree with the eight pieces the death test counts.
TEST(RirevoBreakUp, EveryRowAsWritten) {
    support::TableDigest d;
    for (const rirevo::BreakRow& r : rirevo::BREAK_UP)
        d.row(r.model, r.offset.x, r.offset.y, r.offset.z, r.rest_offset, int(r.mode), int(r.index));
    EXPECT_EQ(d.rows(), 8u);
    EXPECT_TRUE(d.check("f94f6e9f9dd14524"));
}

TEST(RirevoDeath, TheDeathFrameRunsFourTimesAsFastPastSixAndStopsAtItsCap) {
    struct Case {
        std::uint32_t ticks;
        float rate, cap, frame;
    };
    // At rate 1 tick 7 is the first to pass frame 6, and from there each tick adds 4: 8 ticks give
    // 11, 9 give 15, and 10 would give 19 but stop at 15.99. Rate 0 stays at frame 0 after a
    // million ticks, and four thousand million ticks must still end at the cap.
    for (const Case c : {Case{6, 1, 15.99f, 6}, Case{7, 1, 15.99f, 7}, Case{8, 1, 15.99f, 11}, Case{9, 1, 15.99f, 15},
                         Case{10, 1, 15.99f, 15.99f}, Case{9, 1, 13.99f, 13.99f}, Case{1000000, 0, 15.99f, 0},
                         Case{4000000000u, 0.5f, 15.99f, 15.99f}})
        EXPECT_FLOAT_EQ(rirevo::death_frame(c.ticks, c.rate, c.cap), c.frame) << c.ticks << " ticks at " << c.rate;
}

// Only action 6, the die action, is filled in. With six actions or fewer that index does not
// exist, and the keys and lock passed in go unused.
vorn::Bmd die_model(std::uint32_t keys, bool lock, std::size_t actions = 7) {
    vorn::Bmd m;
    m.actions.resize(actions);
    if (actions > 6) m.actions[6] = vorn::Action{keys, lock};
    return m;
}

TEST(RirevoDeath, TheCapComesFromTheDieActionsFrames) {
    struct Case {
        std::uint32_t keys;
        bool lock;
        std::size_t actions;
        float cap;
    };
    // The cap is the last playable key's index plus 0.99: 16 keys end at index 15, so 15.99. A
    // lock takes one key away, so 15 locked keys give the same 13.99 as 14 free ones. No keys, or
    // no action 6, leaves 0.99.
    for (const Case c : {Case{16, false, 7, 15.99f}, Case{14, false, 7, 13.99f}, Case{15, true, 7, 13.99f},
                         Case{15, false, 7, 14.99f}, Case{0, false, 7, 0.99f}, Case{30, false, 6, 0.99f}}) {
        const vorn::Bmd m = die_model(c.keys, c.lock, c.actions);
        EXPECT_FLOAT_EQ(rirevo::death_cap(&m), c.cap) << c.keys << (c.lock ? " locked" : "") << ", " << c.actions;
    }
    EXPECT_FLOAT_EQ(rirevo::death_cap(nullptr), 0.99f);
}

TEST(RirevoGhost, TheCoreFadesOncePerTickPastFrameThreeDownToPointEighteen) {
    rirevo::Ghost g;
    // Frame 3 itself does not fade. The stamp must still move to 10, or the next call would count
    // twelve ticks from 0 instead of two from 10.
    rirevo::fade_core(g, 10, 3.0f);
    EXPECT_EQ(g.opacity, 1) << "not before frame 3 is passed";
    EXPECT_EQ(g.tick, 10u);
    rirevo::fade_core(g, 12, 3.5f);
    EXPECT_FLOAT_EQ(g.opacity, 0.96f) << "two ticks, two steps";
    rirevo::fade_core(g, 12, 3.5f);
    EXPECT_FLOAT_EQ(g.opacity, 0.96f) << "no tick, no step";
    rirevo::Ghost w;
    // In unsigned arithmetic 1000 minus this stamp is 1001 ticks. At 0.02 a step, 41 of them take
    // the opacity from 1 to 0.18, and the other 960 must change nothing.
    w.tick = 0xFFFFFFFFu;
    rirevo::fade_core(w, 1000, 9);
    EXPECT_NEAR(w.opacity, 0.18f, 1e-5f) << "41 steps, then it holds (the stamp wraps)";
}

TEST(RirevoGhost, ItsSkinningIntoKeptListsMatchesThePlainOneToTheBit) {
    vorn::BmdMesh mesh;
    // The third vertex names bone 7 although there are only two bones, and the second normal has
    // no length.
    mesh.vertices = {{0, {1, 2, 3}}, {1, {-4, 5, 0.5f}}, {7, {2, 2, 2}}};
    mesh.normals = {{1, {0, 3, 4}}, {0, {0, 0, 0}}};
    mesh.uvs = {{0.25f, 0.5f}};
    mesh.corners = {{0, 0, 0}, {1, 1, 0}, {2, 0, 5}, {9, -1, 0}};  // out-of-range indices too
    const std::vector<glm::mat4> bones{glm::translate(glm::mat4(1.0f), {10, 0, 0}),
                                       glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0, 0, 1)) * 1.3f};
    vorn::Skinned kept;
    // Nine entries are more than this mesh needs, so skin_into has to cut the list as well as fill
    // it: vectors of different sizes never compare equal.
    kept.positions.resize(9);  // a longer list from an earlier mesh
    vorn::skin_into(mesh, bones, kept);
    const vorn::Skinned plain = vorn::skin(mesh, bones);
    // The comparison is exact, without a tolerance. A NaN is not equal even to itself, so one in
    // either result would fail here as well.
    EXPECT_EQ(kept.positions, plain.positions);
    EXPECT_EQ(kept.normals, plain.normals);
    EXPECT_EQ(kept.uvs, plain.uvs);
}

struct Boss : fx_test::FxApp {
    Entity rirevo;
    // Sixteen free keys put the death cap at 15.99, high enough for the death to reach the frame
    // where he breaks apart.
    std::shared_ptr<vorn::Bmd> model = std::make_shared<vorn::Bmd>(die_model(16, false));

    // The base set-up comes first because the rest needs its app and root. The update here runs
    // before the boss exists, so a test's own first update is the first in which the systems meet
    // him.
    void SetUp() override {
        FxApp::SetUp();
        app.init_resource<world::SeaWaves>();
        app.update();
        actors::Actor a;
        a.id = 400;
        a.kind = rirevo::RIREVO;
        assets::Animated anim;
        anim.model = model;
        // An effect tick is 40 ms, so 25 frames a second is one frame per tick. The tick counts in
        // the death test rest on this.
        anim.speed = 25;
        Transform t = Transform::from_translation({2000, 3000, 0});
        rirevo = app.world().spawn(std::move(a), t, std::move(anim), Visibility::Inherited,
                                   engine::ecs::ChildOf{root});
    }
    // Nothing reacts until the next update, so a test calls update after each pose it wants seen.
    void act(std::size_t action, float frame) {
        auto a = app.world().get_mut<assets::Animated>(rirevo);
        a->action = action;
        a->frame = frame;
    }
    // The kind is a variant inside a variant: first the effect must be one of the boss's, then its
    // own variant must hold K.
    template <class K>
    int variants() {
        int n = 0;
        for (const Fx& f : app.world().query<const Fx>())
            if (const auto* r = std::get_if<kinds::RirevoEffect>(&f.kind)) n += std::holds_alternative<K>(r->v);
        return n;
    }
    int sprites(std::string_view texture) {
        return int(std::ranges::count_if(scene().particles, [&](const Particle& p) { return p.texture == texture; }));
    }
    const std::deque<world::WaveDrop>& drops() { return app.world().resource<world::SeaWaves>().drops; }
};

TEST_F(Boss, AttackOneFiresTenPhoenixesOncePerAttack) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    act(3, 4);
    app.update();
    EXPECT_EQ(variants<rk::Phoenix>(), 0) << "met mid-attack: nothing until the next one starts";
    // A frame before the firing point arms the latch again; without this step the 3.5 below would
    // still belong to the attack he was met in.
    act(3, 1);
    app.update();
    act(3, 3.5f);
    app.update();
    EXPECT_EQ(variants<rk::Phoenix>(), 10);
    EXPECT_EQ(log.count(RIREVO_PHOENIXES, 275, "3.5", support::any_text), 1);
    act(3, 5);
    app.update();
    EXPECT_EQ(variants<rk::Phoenix>(), 10) << "once per attack";
    const float facing_minus_40 = 320;  // facing 0 (he looks along -y)
    // The search starts at 360, so the check below fails if no phoenix heads lower than that. The
    // headings run up from 320 and are not wrapped, since a wrapped one would show up here as a
    // smaller number.
    float lowest = 360;
    for (const Fx& f : app.world().query<const Fx>())
        if (const auto* r = std::get_if<kinds::RirevoEffect>(&f.kind))
            if (const auto* p = std::get_if<rk::Phoenix>(&r->v)) lowest = std::min(lowest, p->heading);
    EXPECT_FLOAT_EQ(lowest, facing_minus_40);
}

TEST_F(Boss, AttackTwoFiresItsThreeStepsInOrderAndShakesPastFrameSix) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    act(4, 1);
    app.update();
    act(4, 5.5f);
    app.update();
    EXPECT_EQ(variants<rk::DragonCall>(), 1);
    EXPECT_EQ(log.count(RIREVO_HEADS, 275, "5.5", support::any_text), 1);
    EXPECT_EQ(app.world().resource<Quake>().degrees, 0);
    // Past frame 6 the jets, the first sea drop and the quake come together. The drop's centre is
    // his position over 50: 2000 gives 40 and 3000 gives 60.
    act(4, 6.5f);
    app.update();
    EXPECT_EQ(variants<rk::WaterJet>(), 24);
    ASSERT_EQ(drops().size(), 1u);
    EXPECT_EQ(drops()[0].centre, (std::array<std::int32_t, 2>{40, 60}));
    EXPECT_EQ(drops()[0].strength, 2000);
    EXPECT_EQ(log.count(RIREVO_JETS, 275, "6.5"), 1);
    EXPECT_LT(app.world().resource<Quake>().degrees, 0);
    act(4, 9.5f);
    app.update();
    // A second drop falls past frame 9 without a second line about jets, which the last check of
    // this test confirms. Earlier drops stay in the list, so the size is a running total.
    EXPECT_EQ(drops().size(), 2u);
    act(4, 9.8f);
    app.update();
    EXPECT_EQ(drops().size(), 2u);
    EXPECT_EQ(variants<rk::DragonCall>(), 1);
    EXPECT_EQ(log.count(RIREVO_JETS, support::any_text, support::any_text), 1);
}

TEST_F(Boss, HeGlowsOncePerEffectTickUnlessHidden) {
    struct Case {
        int ms;  // one frame of this length
        Visibility vis;
        int flares;
    };
    for (const Case c : {Case{40, Visibility::Inherited, 1}, Case{80, Visibility::Inherited, 2},
                         Case{20, Visibility::Inherited, 0}, Case{80, Visibility::Hidden, 0}}) {
        scene().particles.clear();
        *app.world().get_mut<Visibility>(rirevo) = c.vis;
        // Time left over from one case must not count towards the next: the 20 ms case ends
        // without a tick and would otherwise hand its 20 ms on.
        app.world().resource_mut<effects::Clock>()->carry = 0;
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(c.ms)));
        app.update();
        EXPECT_EQ(sprites("Effect/flareBlue.OZJ"), c.flares) << c.ms << " ms";
        EXPECT_EQ(sprites("Effect/Thunder01.OZJ"), 2 * c.flares);
    }
}

TEST_F(Boss, ARippleMarkBecomesASeaDrop) {
    // Sea drops use a grid twice as fine as the marks, so 12, 34 becomes 24, 68. The reach of 2
    // serves for both axes, the strength passes through, and the mark is taken off the list so
    // that it makes one drop only.
    scene().waves.push_back({12, 34, 2, -1000});
    app.update();
    ASSERT_EQ(drops().size(), 1u);
    EXPECT_EQ(drops()[0].centre, (std::array<std::int32_t, 2>{24, 68}));
    EXPECT_EQ(drops()[0].reach, (std::array<std::int32_t, 2>{2, 2}));
    EXPECT_EQ(drops()[0].strength, -1000);
    EXPECT_TRUE(scene().waves.empty());
}

TEST_F(Boss, AtOneFrameATickHeTurnsFastOnSevenBurstsOnEightAndBreaksApartOnNine) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity staff = app.world().spawn(Held{}, Transform{}, Visibility::Inherited, engine::ecs::ChildOf{rirevo});
    app.world().get_mut<actors::Actor>(rirevo)->dead = true;
    // Being dead is not enough. Action 5 with the dead flag set must leave the staff alone, and
    // only action 6 starts the death.
    act(5, 0);
    app.update();
    EXPECT_EQ(log.count(RIREVO_STAFF_GONE), 0) << "not before his die action plays";
    act(6, 0);
    for (int tick = 1; tick <= 6; ++tick) app.update();
    EXPECT_EQ(app.world().get<Visibility>(staff), Visibility::Hidden);
    EXPECT_EQ(log.count(RIREVO_STAFF_GONE), 1);
    EXPECT_EQ(log.count(RIREVO_FASTER, support::any_text), 0);
    // The seventh tick is the first past frame 6, so his speed goes from 25 to four times that,
    // 100.
    app.update();
    EXPECT_EQ(log.count(RIREVO_FASTER, 7), 1);
    EXPECT_EQ(app.world().get<assets::Animated>(rirevo).speed, 100);
    EXPECT_EQ(log.count(RIREVO_BURSTS, support::any_text), 0);
    // Other effects may have left joints already, so the bursts are measured as a difference.
    const std::size_t joints = scene().joints.size();
    app.update();
    EXPECT_EQ(log.count(RIREVO_BURSTS, "11.0"), 1);
    EXPECT_EQ(scene().joints.size(), joints + 172);
    EXPECT_EQ(variants<rk::Piece>(), 0);
    app.update();
    EXPECT_EQ(log.count(RIREVO_BREAKS, "15.0"), 1);
    EXPECT_EQ(variants<rk::Piece>(), 8);
    EXPECT_EQ(variants<rk::GhostFlight>(), 1);
    EXPECT_EQ(app.world().get<Visibility>(rirevo), Visibility::Hidden);
    // Five more ticks at the cap show that every step of the death is latched: no new lines and no
    // new pieces.
    for (int i = 0; i < 5; ++i) app.update();
    EXPECT_EQ(log.count(RIREVO_FASTER, support::any_text), 1) << "said once";
    EXPECT_EQ(log.count(RIREVO_BREAKS, support::any_text), 1);
    EXPECT_EQ(variants<rk::Piece>(), 8);
    for (const Fx& f : app.world().query<const Fx>())
        if (const auto* r = std::get_if<kinds::RirevoEffect>(&f.kind))
            if (const auto* p = std::get_if<rk::Piece>(&r->v)) {
                if (p->mode != 3) {
                    EXPECT_EQ(p->rock_dir, 0) << "mode " << int(p->mode);
                }
                // Made before the frame's ticks, a piece has its first tick in the frame it breaks off.
                EXPECT_EQ(f.life, 0 + (p->mode < 4 ? 500 : 170) - 6) << "life by mode";
            }
}

TEST_F(Boss, AModelWithoutASeventhActionNeverBurstsOrBreaks) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Without action 6 the cap is 0.99, so the death frame never comes near the bursts at 11
    // however long he lies there. The staff still goes, because that depends on the action number
    // and not on the model.
    app.world().get_mut<assets::Animated>(rirevo)->model = std::make_shared<vorn::Bmd>(die_model(16, false, 6));
    app.world().get_mut<actors::Actor>(rirevo)->dead = true;
    act(6, 0);
    for (int i = 0; i < 40; ++i) app.update();
    EXPECT_EQ(log.count(RIREVO_STAFF_GONE), 1);
    EXPECT_EQ(log.count(RIREVO_BURSTS, support::any_text), 0);
    EXPECT_EQ(log.count(RIREVO_BREAKS, support::any_text), 0);
    EXPECT_NE(app.world().get<Visibility>(rirevo), Visibility::Hidden);
}

TEST_F(Boss, AGhostOfTwoMeshesGetsSixDarkChildrenAndOneLine) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    auto m = std::make_shared<vorn::Bmd>();
    vorn::BmdMesh mesh;
    mesh.vertices = {{0, {0, 0, 0}}, {0, {10, 0, 0}}, {0, {0, 10, 0}}};
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}};
    mesh.corners = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
    mesh.texture = "ghost.jpg";
    m->meshes = {mesh, mesh};
    m->bones.push_back(vorn::Bone{});
    assets::Animated anim;
    anim.model = m;
    const Entity ghost = app.world().spawn(std::move(anim), rirevo::Ghost{}, Transform{}, engine::ecs::ChildOf{root});
    app.update();
    // The shells and children are built during the update, so they are looked up only after it.
    const rirevo::Ghost& g = app.world().get<rirevo::Ghost>(ghost);
    EXPECT_EQ(g.shells.size(), 2u);
    ASSERT_TRUE(g.core_material);
    const auto* kids = app.world().try_get<engine::ecs::Children>(ghost);
    ASSERT_TRUE(kids);
    // Each mesh gets three children. Of the first mesh's three, index 0 is a dark skin and index 2
    // the core, which the lookups below rely on.
    EXPECT_EQ(kids->size(), 6u);
    EXPECT_EQ(log.count(RIREVO_GHOST_DARK, 2), 1);
    const auto& materials = app.world().resource<assets::Materials>();
    EXPECT_EQ(materials.get(*g.core_material).alpha_mode, engine::render::AlphaMode::Blend);
    const auto dark = app.world().get<engine::render::MeshMaterial3d>((*kids)[0]).material;
    EXPECT_EQ(materials.get(dark).alpha_mode, engine::render::AlphaMode::Multiply);
    EXPECT_FALSE(materials.get(dark).base_color_texture) << "no texture file: a dark skin without texture";
    const auto core = app.world().get<engine::render::Mesh3d>((*kids)[2]).mesh;
    const auto& meshes = app.world().resource<assets::Meshes>();
    // The second corner lies at x = 10, so the core has it at 7 while the dark shell keeps the
    // full 10.
    EXPECT_NEAR(meshes.get(core).positions[1].x, 7, 1e-4f) << "the core shrunk to 0.7";
    EXPECT_NEAR(meshes.get(g.shells[0].dark).positions[1].x, 10, 1e-4f);
    app.update();
    EXPECT_EQ(log.count(RIREVO_GHOST_DARK, support::any_text), 1) << "built once";
}

TEST_F(Boss, AGhostWithoutAModelIsLeftAlone) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // The animation is there but its model pointer is null, so the ghost is met and must be passed
    // over with nothing built.
    const Entity ghost = app.world().spawn(assets::Animated{}, rirevo::Ghost{}, Transform{});
    app.update();
    EXPECT_TRUE(app.world().get<rirevo::Ghost>(ghost).shells.empty());
    EXPECT_FALSE(app.world().get<rirevo::Ghost>(ghost).core_material);
    EXPECT_EQ(log.count(RIREVO_GHOST_DARK, support::any_text), 0);
}

}  // namespace
