// The animation system on synthetic figures in a headless app: drawn meshes follow the bones
// frame by frame (to the bit of vorn::skin), vertex colours come from the map light and the
// fixed slanted light, fades swap materials and back, hidden and off-screen figures are not
// deformed, and overlays (shells, gold) are redrawn with their figure.
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "assets/animate.hpp"
#include "assets/deform.hpp"
#include "assets/kinds.hpp"
#include "engine/render/lod.hpp"
#include "engine/render/skin.hpp"
#include "figures.hpp"
#include "tests/assets/logged.hpp"
#include "vocab/menu/menu.hpp"
#include "support/sandbox/log_capture.hpp"

using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

using namespace logged::assets;

// Adds nothing to the shared fixture but a suite name of its own; googletest builds a new fixture
// object for each test, so no figure or resource carries over.
class Animate : public figures::App {};

// [SECTION] Pure rules

TEST(Deform, AgreesWithSkinToTheBitAndToleratesBadIndices) {
    vorn::BmdMesh mesh;
    // Vertex 1 names bone 7 although two bones are passed, and three of the corners below index
    // outside their tables: {1, 5, 9} by normal and uv, {-1, 1, 0} by vertex, {2, -3, 0} by
    // normal.
    mesh.vertices = {{1, {1, 2, 3}}, {7, {0, 2, 0}}, {0, {-4, 5, 6}}};
    mesh.normals = {{1, {0, 0, 3}}, {0, {1, 1, 0}}};
    mesh.uvs = {{0.5f, 0.25f}};
    mesh.corners = {{0, 0, 0}, {1, 5, 9}, {-1, 1, 0}, {2, -3, 0}, {2, 1, 0}, {0, 0, 0}};
    // The 1.5 scales the whole second matrix, and the normal bound to that bone is 3 long, so the
    // two routes agree only if they treat length in the same way.
    const std::vector<glm::mat4> bones{glm::translate(glm::mat4(1.0f), {3, 4, 5}),
                                       glm::rotate(glm::mat4(1.0f), 0.7f, glm::vec3(0.3f, 0.1f, 1.0f)) * 1.5f};
    const auto want = vorn::skin(mesh, bones);
    assets::deform::Posed p;
    assets::deform::pose(mesh, bones, p);
    // The outputs are sized beforehand, one element for each of the six corners.
    std::vector<glm::vec3> pos(6), nrm(6);
    std::vector<glm::vec4> col(6);
    std::vector<glm::vec2> uv(6);
    assets::deform::corners(mesh, p, {}, glm::vec4(1), pos, nrm, col);
    assets::deform::corner_uvs(mesh, uv);
    // Compared without tolerance, because the app tests below hold drawn meshes to vorn::skin in
    // the same exact way.
    EXPECT_EQ(pos, want.positions);
    EXPECT_EQ(nrm, want.normals);
    EXPECT_EQ(uv, want.uvs);
}

TEST(Fade, StepsTowardItsTargetAndStops) {
    // The fields are the alpha, its target and the speed per second. 0 + 2 * 0.25 gives 0.5; the
    // next step would reach 0.5 + 2 * 0.4 = 1.3 and is held at 1, and step_fade returns true on
    // arrival. The fade down would reach -0.5 and is held at 0.
    assets::Fade up{0.0f, 1.0f, 2.0f};
    EXPECT_FALSE(assets::step_fade(up, 0.25f));
    EXPECT_EQ(up.alpha, 0.5f);
    EXPECT_TRUE(assets::step_fade(up, 0.4f)) << "arrives, never overshoots";
    EXPECT_EQ(up.alpha, 1.0f);
    assets::Fade down{0.5f, 0.0f, 1.0f};
    EXPECT_TRUE(assets::step_fade(down, 1.0f));
    EXPECT_EQ(down.alpha, 0.0f);
}

TEST(Light, FixedSlantedLightNeverBelowAFifth) {
    // A factor may pass 1: a face turned straight up doubles its light. The cut to 1 comes later,
    // once the factor has been multiplied with the colour, so the factor itself must not be
    // clamped.
    EXPECT_FLOAT_EQ(assets::light_factor({0, 0, 1}), 2.0f);
    EXPECT_FLOAT_EQ(assets::light_factor({0, 0, -1}), 0.2f);
    EXPECT_FLOAT_EQ(assets::light_factor({1, 0, 0}), 1.44f);
    EXPECT_FLOAT_EQ(assets::light_factor({0, 1, 0}), 0.4f);
}

TEST(Light, MapLightBlendsCellCornersPlusAdditions) {
    world::Map map;
    map.terrain.light.assign(vorn::CELLS, glm::vec3(0.5f));
    map.terrain.light[1] = glm::vec3(-0.2f, 1.0f, 0.5f);  // column 1, row 0
    EXPECT_EQ(map.light_at(-500, 20), glm::vec3(0.5f)) << "clamped into column 0";
    EXPECT_FLOAT_EQ(map.light_at(100, 0).x, 0.0f) << "negative light raised to 0";
    // Light cells lie 100 units apart, so x = 50 is halfway between column 0 and column 1: (0.5 +
    // 1.0) / 2 = 0.75.
    EXPECT_FLOAT_EQ(map.light_at(50, 0).y, 0.75f);
    // The four corners around (330, 370) are columns 3 and 4 of rows 3 and 4. Each gets the same
    // addition, so the blend weights cancel out and the result is 0.5 + 0.5 = 1.
    map.light_adds[{3, 3}] = {0.5f, 0, 0};
    map.light_adds[{4, 3}] = {0.5f, 0, 0};
    map.light_adds[{3, 4}] = {0.5f, 0, 0};
    map.light_adds[{4, 4}] = {0.5f, 0, 0};
    EXPECT_FLOAT_EQ(map.light_at(330, 370).x, 1.0f) << "no upper clamp";
}

TEST(Look, LevelTintFlatPartsGlowAndAttackGlow) {
    // Both inputs are reused from case to case, so the order of the checks matters: flat_part,
    // once set, stays set for the later looks, and attack_glow stays on to the end.
    assets::Shine s;
    assets::LookInput in;
    in.colour = {0.6f, 0.6f, 0.6f};
    in.level = {0.9f, 0.9f, 0.9f};
    in.opacity = 0.005f;
    auto look = assets::mesh_look(s, 0, assets::DrawClass::Plain, in);
    EXPECT_EQ(look.kind, assets::MeshLook::Kind::Lit);
    EXPECT_EQ(look.alpha, 0.0f) << "below 0.01 draws alpha 0";
    in.opacity = 1.0f;
    in.flat_part = true;
    look = assets::mesh_look(s, 0, assets::DrawClass::Plain, in);
    // A flat part takes colour times level with no light factor in it, here 0.6 * 0.9 in each
    // channel.
    EXPECT_EQ(look.flat, glm::vec4(0.6f * 0.9f, 0.6f * 0.9f, 0.6f * 0.9f, 1.0f));

    s.attack_glow = true;
    in.frame = 0.75f;
    in.action = 3;
    // In action 3 the glow depends on the frame: at 0.75 it stands at half, so red is 0.6 * 0.5 =
    // 0.3.
    EXPECT_FLOAT_EQ(assets::mesh_look(s, 0, assets::DrawClass::Glow, in).flat.r, 0.6f * 0.5f);
    in.action = 0;
    EXPECT_EQ(assets::mesh_look(s, 0, assets::DrawClass::Glow, in).flat, glm::vec4(0, 0, 0, 1)) << "dark outside attacks";
    in.full_bright = true;
    in.brightness = 0.7f;
    // Full brightness replaces the other inputs: the result is the brightness 0.7 alone, with
    // neither the colour 0.6 nor the level 0.9 multiplied in.
    EXPECT_EQ(assets::mesh_look(s, 0, assets::DrawClass::Plain, in).flat, glm::vec4(0.7f, 0.7f, 0.7f, 1.0f));
}

// [SECTION] In an app

TEST_F(Animate, DrawnMeshesFollowTheBonesFrameByFrame) {
    const Entity e = spawn({part(model), part(figures::gear())});
    app.world().get_mut<assets::Animated>(e)->speed = 3.0f;
    std::vector<glm::vec3> before = drawn(e, 1, 0).positions;
    for (int f = 0; f < 4; ++f) {
        app.update();
        const auto& a = animated(e);
        // The pose is taken after the update, so the expected mesh is built from the very frame
        // the system has just drawn.
        const auto pose = a.pose();
        for (std::size_t p = 0; p < 2; ++p)
            for (std::size_t m = 0; m < a.parts[p].part.model->meshes.size(); ++m) {
                const auto want = vorn::skin(a.parts[p].part.model->meshes[m], pose);
                EXPECT_EQ(drawn(e, p, m).positions, want.positions) << "frame " << f << " part " << p << " mesh " << m;
                EXPECT_EQ(drawn(e, p, m).normals, want.normals);
            }
        // The first update has no time step yet, so the arm can be expected to move only from the
        // second one on.
        if (f > 0) {
            EXPECT_NE(drawn(e, 1, 0).positions, before) << "the arm turns, and the gear with it";
        }
        before = drawn(e, 1, 0).positions;
    }
    // At the last key the arm has turned a quarter: the gear's x axis points along +y.
    {
        auto a = app.world().get_mut<assets::Animated>(e);
        // With speed 0 the frame set here survives the update, which then draws exactly the last
        // key.
        a->speed = 0.0f;
        a->frame = 1.0f;
    }
    app.update();
    // These positions are worked out by hand, so they need a tolerance; a quarter turn in floats
    // leaves a tiny rest in x. The exact checks above compare two runs of the same arithmetic
    // instead.
    EXPECT_NEAR(drawn(e, 1, 0).positions[1].x, 0.0f, 1e-4f);
    EXPECT_NEAR(drawn(e, 1, 0).positions[1].y, 20.0f, 1e-4f);
    EXPECT_NEAR(drawn(e, 1, 0).positions[1].z, 50.0f, 1e-4f);
}

TEST_F(Animate, ColoursComeFromTheLightOnTheFigure) {
    // Mesh 0 faces up (light factor 2), mesh 1 at the last key faces +y (0.4); map light 0.3.
    const struct {
        // The two numbers are light times face factor, cut at 1. Map light gives 0.3 * 2 = 0.6 and
        // 0.3 * 0.4 = 0.12. The hero's white gives 2, cut to 1, and 0.4. Ground light of 0.25
        // replaces the map's 0.3 and gives 0.5 and 0.1. Full bright ignores where the face points.
        const char* what;
        void (*add)(engine::ecs::World&, Entity);
        float up, side;
    } rows[] = {
        {"map light", [](engine::ecs::World&, Entity) {}, 0.6f, 0.12f},
        {"hero: white", [](engine::ecs::World& w, Entity e) { w.insert(e, player::Player{}); }, 1.0f, 0.4f},
        {"ground light wins", [](engine::ecs::World& w, Entity e) { w.insert(e, assets::GroundLight{glm::vec3(0.25f)}); },
         0.5f, 0.1f},
        {"tint and brightness",
         [](engine::ecs::World& w, Entity e) {
             // Tint and brightness multiply, and these two cancel: 0.3 * 0.5 * 2 is 0.3 again, so
             // the row expects the same numbers as plain map light.
             w.insert(e, assets::Tint{glm::vec3(0.5f)});
             w.insert(e, assets::Brightness{2.0f});
         },
         0.6f, 0.12f},
        {"full bright", [](engine::ecs::World& w, Entity e) { w.insert(e, assets::FullBright{}); }, 1.0f, 1.0f},
    };
    for (const auto& r : rows) {
        const Entity e = spawn({part(model)});
        auto a = app.world().get_mut<assets::Animated>(e);
        a->speed = 0.0f;
        a->frame = 1.0f;
        r.add(app.world(), e);
        app.update();
        EXPECT_NEAR(drawn(e, 0, 0).colors[0].g, r.up, 1e-5f) << r.what;
        EXPECT_NEAR(drawn(e, 0, 1).colors[2].g, r.side, 1e-5f) << r.what;
        EXPECT_EQ(drawn(e, 0, 0).colors[0].a, 1.0f) << r.what;
        // Each row must start without the last figure; otherwise the hero of the second row would
        // still stand in the world during the rows after it.
        app.world().despawn(e);
    }
}

TEST_F(Animate, HeroLightIsLoggedWhenTheHeroEntersANewTile) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity e = spawn({part(model)}, 1050, 1050);
    app.world().insert(e, player::Player{});
    app.update();
    app.world().get_mut<Transform>(e)->translation.x = 1090;  // same tile
    app.update();
    app.world().get_mut<Transform>(e)->translation.x = 1150;
    app.update();
    EXPECT_EQ(log.count(HERO_LIGHT, "1.00 1.00 1.00", 10, 10, "0.30"), 1);
    EXPECT_EQ(log.count(HERO_LIGHT, "1.00 1.00 1.00", 11, 10, "0.30"), 1);
    // Three updates give two lines. With tiles of 100 units, x = 1050 and 1090 both lie in tile 10
    // and 1150 lies in tile 11. The bare count also rules out a further line with other values.
    EXPECT_EQ(log.count(HERO_LIGHT), 2);
}

TEST_F(Animate, FadeReachesItsTargetAndSwapsTheMaterialsBack) {
    const Entity e = spawn({part(model)});
    const Entity first = animated(e).entities[0];
    // The handle is kept before the fade begins, since the fade puts another material on the same
    // mesh entity and the end of the test needs the first one to compare with.
    const auto own = app.world().get<engine::render::MeshMaterial3d>(first).material;
    app.world().insert(e, assets::Fade{0.0f, 1.0f, 2.0f});
    // Looks the handle up anew on each call, because the component changes while the figure fades.
    auto material = [&] {
        return app.world().resource<assets::Materials>().get(
            app.world().get<engine::render::MeshMaterial3d>(first).material);
    };
    app.update();  // no time step yet: still transparent
    EXPECT_EQ(drawn(e, 0, 0).colors[0].a, 0.0f);
    app.update();
    // One update adds 0.2 at speed 2, so a step is 0.1 s. The four updates that follow bring alpha
    // to 5 * 0.2 = 1.
    EXPECT_NEAR(drawn(e, 0, 0).colors[0].a, 0.2f, 1e-6f);
    EXPECT_TRUE(assets::is_kind(material(), assets::DepthWritten{}.extension())) << "blended while fading";
    EXPECT_EQ(material().alpha_mode, engine::render::AlphaMode::Blend);
    for (int i = 0; i < 4; ++i) app.update();
    EXPECT_EQ(drawn(e, 0, 0).colors[0].a, 1.0f);
    EXPECT_FALSE(app.world().has<assets::Fade>(e)) << "a fade up to 1 ends";
    // The fade component is gone in the update that reaches 1; the figure's own material is
    // checked one update after that.
    app.update();
    EXPECT_EQ(app.world().get<engine::render::MeshMaterial3d>(first).material, own) << "its own material back";
}

TEST_F(Animate, TwoFiguresShareTheBlendedCopiesAndAFadeOutStays) {
    const Entity a = spawn({part(model)});
    const Entity b = spawn({part(model)});
    app.world().insert(a, assets::Fade{1.0f, 0.0f, 5.0f});
    app.world().insert(b, assets::Fade{0.5f, 0.0f, 5.0f});
    // The first update has no time step; the others take 5 * 0.1 = 0.5 each. Figure a goes 1, 0.5,
    // 0 and then stays at 0, while b is at 0 one update earlier.
    for (int i = 0; i < 4; ++i) app.update();
    const auto mat = [&](Entity e) {
        return app.world().get<engine::render::MeshMaterial3d>(animated(e).entities[0]).material;
    };
    // Both figures still carry a fade here, so both wear the blended material. Equal handles show
    // that it is made once and shared, not copied for each figure.
    EXPECT_EQ(mat(a), mat(b));
    EXPECT_TRUE(app.world().has<assets::Fade>(a)) << "a fade toward 0 stays";
    EXPECT_EQ(drawn(a, 0, 0).colors[0].a, 0.0f);
}

// The GPU poses a vertex as the CPU does (the engine's tests hold it to the pixel); here the
// inputs: the figure's Pose and each mesh's Skin, read back as the vertex stage reads them,
// give every corner the CPU's position to the bit and its colour, for every part and frame.
TEST_F(Animate, FiguresPosedOnTheGpuGetTheCpusPositionsAndColours) {
    const auto tinted = [&] {
        assets::Part p = part(figures::gear());
        p.tints = {{0, glm::vec3(0.2f, 0.9f, 0.5f)}};
        p.tint_amount = 0.5f;
        return p;
    };
    const Entity cpu = spawn({part(model), tinted()});
    // The switch stands between the spawns on purpose: the figure made before it goes on being
    // deformed on the CPU and serves as the reference for the one made after it.
    pose_on_gpu(true);
    const Entity gpu = spawn({part(model), tinted()});
    const Entity other = spawn({part(model)}, 1200, 1000);
    auto& w = app.world();
    engine::render::Transform turned = engine::render::Transform::from_xyz(1000, 1000, 0);
    // Turning both figures makes their normals in the world differ from those in the figure's own
    // space, so a light computed without the turn would show up in the colours.
    turned.rotation = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
    w.insert(gpu, turned);
    w.insert(cpu, turned);
    for (const Entity e : {cpu, gpu}) w.get_mut<assets::Animated>(e)->speed = 2.5f;
    for (int f = 0; f < 3; ++f) {
        app.update();
        const auto& a = animated(gpu);
        const auto& bones = w.get<engine::render::Pose>(gpu).bones;
        for (std::size_t p = 0; p < a.parts.size(); ++p)
            for (std::size_t m = 0; m < a.parts[p].meshes.size(); ++m) {
                SCOPED_TRACE(testing::Message() << "frame " << f << " part " << p << " mesh " << m);
                ASSERT_TRUE(a.parts[p].skinned[m]);
                const auto& shared = drawn(gpu, p, m);
                const auto& want = drawn(cpu, p, m);
                // Each mesh's Skin picks its window of the figure's single bone list: joint j is
                // bones[bones_at + j].
                const auto& skin = w.get<engine::render::Skin>(*a.parts[p].skinned[m]);
                ASSERT_EQ(shared.indices->size(), want.positions.size());
                const auto bone = [&](std::uint16_t j) {
                    // A joint at or past bones_count reads as the identity, which leaves the
                    // vertex where it was modelled. A mesh can so hold vertices without a valid
                    // bone and the lookup stays inside its window.
                    return j < skin.bones_count ? bones[skin.bones_at + j] : glm::mat4(1.0f);
                };
                // Params 3 to 5 are the columns of the figure's rotation, which takes a normal
                // into the world, where the light's direction is fixed.
                const glm::mat3 turn(glm::vec3(skin.params[3]), glm::vec3(skin.params[4]), glm::vec3(skin.params[5]));
                for (std::size_t c = 0; c < want.positions.size(); ++c) {
                    // The shared mesh is indexed while the CPU mesh has one vertex per corner, so
                    // corner c has to be looked up through the indices before the two can be
                    // compared.
                    const std::uint32_t k = (*shared.indices)[c];
                    const glm::vec4 at = bone(shared.joints[k].x) * glm::vec4(shared.positions[k], 1.0f);
                    EXPECT_EQ(glm::vec3(at), want.positions[c]) << "corner " << c;
                    // A vertex carries two joints, x for its position and y for its normal,
                    // because the model binds positions and normals to bones separately.
                    const glm::vec3 n = glm::normalize(glm::mat3(bone(shared.joints[k].y)) * shared.normals[k]);
                    const float light = assets::light_factor(turn * n);
                    const glm::vec4 look = skin.params[0], level = skin.params[1];
                    // A level.w of 0 marks a lit mesh; otherwise the look is the final colour. The
                    // cut to 1 comes before the level: a look of 0.6 under factor 2 with level 0.9
                    // gives min(1.2, 1) * 0.9 = 0.9, not 1.
                    const glm::vec4 colour = level.w == 0.0f
                                                 ? glm::vec4(glm::min(glm::vec3(look) * light, glm::vec3(1.0f)) *
                                                                 glm::vec3(level),
                                                             look.a)
                                                 : look;
                    for (int ch = 0; ch < 4; ++ch) EXPECT_NEAR(colour[ch], want.colors[c][ch], 1e-6f) << "corner " << c;
                }
            }
        EXPECT_NE(w.get<engine::render::Pose>(gpu).bones, w.get<engine::render::Pose>(other).bones)
            << "each figure its own pose";
    }
    EXPECT_EQ(animated(other).parts[0].meshes[0], animated(gpu).parts[0].meshes[0]) << "one mesh for every figure";
    EXPECT_NE(animated(cpu).parts[0].meshes[0], animated(gpu).parts[0].meshes[0]);
}

TEST_F(Animate, HiddenAndOffScreenFiguresAreNotDeformed) {
    const Entity shown = spawn({part(model)});
    const Entity hidden = spawn({part(model)});
    const Entity under = spawn({part(model)});
    // Far outside the camera placed below, which covers 800 units around (1000, 1000).
    const Entity away = spawn({part(model)}, 20000, 20000);
    app.world().insert(hidden, Visibility::Hidden);
    const Entity parent = app.world().spawn(Transform{}, Visibility::Hidden);
    app.world().insert(under, engine::ecs::ChildOf{parent});
    // A camera over (1000, 1000) drawing into a small picture, looking down.
    auto& images = app.world().resource<assets::Images>();
    engine::render::Camera cam;
    cam.target = engine::render::RenderTarget::to_image(images.add(engine::render::Image::solid(64, 64, engine::render::BLACK)));
    app.world().spawn(cam, engine::render::Camera3d{},
                      engine::render::Projection{engine::render::Orthographic{.fixed_height = 800}},
                      Transform::from_xyz(1000, 1000, 500));
    app.update();  // cameras sized
    for (const Entity e : {shown, hidden, under, away}) {
        auto a = app.world().get_mut<assets::Animated>(e);
        a->speed = 0.0f;
        a->frame = 1.0f;
    }
    // The four figures share one model and have been through the same single update, so the mesh
    // of the shown one can stand for the starting shape of them all.
    const auto rest = drawn(shown, 0, 1).positions;
    app.update();
    EXPECT_NE(drawn(shown, 0, 1).positions, rest);
    EXPECT_EQ(drawn(hidden, 0, 1).positions, rest) << "hidden";
    EXPECT_EQ(drawn(under, 0, 1).positions, rest) << "under a hidden parent";
    EXPECT_EQ(drawn(away, 0, 1).positions, rest) << "off screen";
    EXPECT_EQ(animated(away).frame, 1.0f) << "still advanced";
    app.world().insert(hidden, Visibility::Inherited);
    app.update();
    EXPECT_NE(drawn(hidden, 0, 1).positions, rest) << "deformed again once shown";
}

// Figures small on screen draw coarser levels of their meshes; the hero, whom the player
// watches, keeps the full ones at every size.
TEST_F(Animate, SmallFiguresTakeCoarserLevelsButTheHeroStaysWhole) {
    pose_on_gpu(true);
    const Entity hero = spawn({part(model)});
    app.world().insert(hero, player::Player{});
    const Entity other = spawn({part(model)}, 1100, 1000);
    // A camera far above, drawing into a small picture: both figures a few pixels high.
    auto& images = app.world().resource<assets::Images>();
    engine::render::Camera cam;
    // Sixty-four pixels span 4,000 units, so one pixel covers 62.5 units and a figure fills next
    // to nothing of the picture.
    cam.target = engine::render::RenderTarget::to_image(images.add(engine::render::Image::solid(64, 64, engine::render::BLACK)));
    app.world().spawn(cam, engine::render::Camera3d{},
                      engine::render::Projection{engine::render::Orthographic{.fixed_height = 4000}},
                      Transform::from_xyz(1000, 1000, 500));
    app.update();  // cameras sized
    // A level depends on the size on screen, which is known only once the cameras are sized, hence
    // a second update.
    app.update();
    // Level 0 is the full mesh and each step adds a coarser one, so the number of steps is itself
    // the coarsest level.
    EXPECT_EQ(app.world().get<engine::render::Pose>(other).level, engine::render::LOD_STEPS.size());
    EXPECT_EQ(app.world().get<engine::render::Pose>(hero).level, 0);
}

// A camera 1,000 above the ground looking down, its near plane at 990: a shadow's box applies
// in one pass only where no view that may see it cuts it with its near plane.
TEST(Views, ABoxIsBeforeTheNearPlaneOfEveryViewThatMaySeeIt) {
    const auto view = [](glm::vec3 eye) {
        const glm::mat4 look = glm::lookAt(eye, eye - glm::vec3(0, 0, 1), glm::vec3(0, 1, 0));
        return assets::Views::planes(glm::perspective(1.0f, 1.0f, 10.0f, 5000.0f) * look);
    };
    assets::Views one, two;
    one.frusta = {view({0, 0, 1000})};
    // The second eye is 50 above the ground with its near plane 10 below it, at height 40. A box
    // over x = 3000 that rises to 45 is cut by it, while one that ends at 20 is not.
    two.frusta = {view({0, 0, 1000}), view({3000, 0, 50})};
    const struct {
        // A box that no view can see counts as before the near plane, whether it lies behind the
        // eye or beside the frustum, and so does any box when there are no views. The box ending
        // at 989.5 is refused although the plane is at 990, so the rule keeps a margin.
        const char* name;
        // A reference is enough even for the unnamed Views in the last row: brace initialisation
        // of an aggregate makes that temporary live as long as the array.
        const assets::Views& views;
        assets::LaidBox box;
        bool before;
    } rows[] = {
        {"on the ground below", one, {{-100, -100, 0}, {100, 100, 20}}, true},
        {"up to the near plane", one, {{-100, -100, 0}, {100, 100, 989.5f}}, false},
        {"through the near plane", one, {{-10, -10, 980}, {10, 10, 995}}, false},
        {"behind the camera", one, {{-10, -10, 1100}, {10, 10, 1200}}, true},
        {"beside the view at the near plane's height", one, {{2000, 2000, 980}, {2100, 2100, 995}}, true},
        {"cut by a second view's near plane", two, {{2990, -10, 0}, {3010, 10, 45}}, false},
        {"seen by both, before both", two, {{-10, -10, 0}, {3010, 10, 20}}, true},
        {"no views", assets::Views{}, {{-10, -10, 0}, {10, 10, 2000}}, true},
    };
    for (const auto& r : rows) EXPECT_EQ(r.views.before_near(r.box), r.before) << r.name;
}

TEST(PoseRate, FarLevelsPoseLessOftenTheHeroEveryFrame) {
    struct Case {
        std::uint8_t level;
        bool hero;
        std::uint8_t every;
    };
    // Levels 0 to 2 pose in each frame, 3 in every second and 4 in every third; 9 checks that
    // levels past 4 keep that rate. The hero's flag overrides the level.
    constexpr Case CASES[] = {{0, false, 1}, {1, false, 1}, {2, false, 1}, {3, false, 2},
                              {4, false, 3}, {9, false, 3}, {4, true, 1},  {3, true, 1}};
    for (const Case& c : CASES)
        EXPECT_EQ(assets::pose_every(c.level, c.hero), c.every) << "level " << int(c.level) << " hero " << c.hero;
}

// Each figure of a rate poses once in each run of `every` frames, always `every` frames apart,
// and the figures of one rate share the frames evenly.
TEST(PoseRate, FiguresOfARatePoseInTurnsSpreadOverTheFrames) {
    for (const std::uint8_t every : {1, 2, 3}) {
        SCOPED_TRACE(testing::Message() << "every " << int(every));
        // Both 12 frames and 30 figures divide evenly by 1, 2 and 3, so an even spread gives whole
        // numbers.
        std::vector<int> per_frame(12, 0);
        for (std::uint32_t index = 0; index < 30; ++index) {
            std::optional<std::uint64_t> last;
            for (std::uint64_t frame = 0; frame < per_frame.size(); ++frame) {
                if (!assets::pose_due(every, frame, index)) continue;
                if (last) {
                    EXPECT_EQ(frame - *last, every) << "figure " << index;
                }
                last = frame;
                ++per_frame[frame];
            }
        }
        // For a rate of 3 each frame must hold 10 figures. With poses 3 frames apart a figure has
        // at most 4 in 12 frames, and 12 * 10 = 30 * 4, so the totals also show that no figure is
        // left out.
        for (const int n : per_frame) EXPECT_EQ(n, 30 / every);
    }
}

// A far figure keeps its last pose between the frames it is posed on (every third at the
// coarsest level), while the hero and a figure as small beside him move every frame; once
// large on screen again the far figure moves every frame too.
TEST_F(Animate, FarFiguresKeepTheirPoseBetweenTheirFramesTheHeroNever) {
    pose_on_gpu(true);
    const Entity hero = spawn({part(model)});
    app.world().insert(hero, player::Player{});
    // Ten units from the hero, against 600 for the far figure: both come out at the coarsest
    // level, so the distance to him is what tells them apart.
    const Entity beside = spawn({part(model)}, 1010, 1000);
    const Entity other = spawn({part(model)}, 1600, 1000);
    auto& images = app.world().resource<assets::Images>();
    engine::render::Camera cam;
    cam.target = engine::render::RenderTarget::to_image(images.add(engine::render::Image::solid(64, 64, engine::render::BLACK)));
    const Entity camera = app.world().spawn(cam, engine::render::Camera3d{},
                                            engine::render::Projection{engine::render::Orthographic{.fixed_height = 4000}},
                                            Transform::from_xyz(1000, 1000, 500));
    // The figures have to be in motion, since a still one would look the same as one that was not
    // posed.
    for (const Entity e : {hero, beside, other}) app.world().get_mut<assets::Animated>(e)->speed = 1.5f;
    // Returns a copy of the bones, which is what allows a comparison across an update.
    const auto bones = [&](Entity e) { return app.world().get<engine::render::Pose>(e).bones; };
    // Whether each figure's bones moved in each of `frames` frames.
    const auto moves = [&](Entity e, int frames, std::vector<bool>& other_moves) {
        std::vector<bool> out;
        other_moves.clear();
        for (int f = 0; f < frames; ++f) {
            const auto before = bones(e), before_other = bones(other);
            app.update();
            out.push_back(bones(e) != before);
            other_moves.push_back(bones(other) != before_other);
        }
        return out;
    };
    for (int f = 0; f < 3; ++f) app.update();  // cameras sized, levels taken
    ASSERT_EQ(app.world().get<engine::render::Pose>(other).level, engine::render::LOD_STEPS.size());
    ASSERT_EQ(app.world().get<engine::render::Pose>(beside).level, engine::render::LOD_STEPS.size());
    std::vector<bool> far;
    const std::vector<bool> hero_moves = moves(hero, 9, far);
    EXPECT_EQ(std::ranges::count(hero_moves, true), 9) << "the hero, every frame";
    EXPECT_EQ(std::ranges::count(moves(beside, 3, far), true), 3) << "a small figure beside the hero, every frame";
    (void)moves(hero, 9, far);
    EXPECT_EQ(std::ranges::count(far, true), 3) << "the far figure, every third frame";
    // A count of 3 could also come from three frames in a row. Requiring the pattern to repeat
    // after 3 frames leaves one pose in each run of three.
    for (std::size_t f = 3; f < far.size(); ++f) EXPECT_EQ(far[f], far[f - 3]) << "frame " << f;

    // Near: the figure large on screen, posed every frame again.
    app.world().insert(camera, engine::render::Projection{engine::render::Orthographic{.fixed_height = 5}});
    // The camera now hangs over the far figure and shows 5 units of height. The hero is still 600
    // units away, so the new rate comes from the level and not from being near him.
    app.world().insert(camera, Transform::from_xyz(1600, 1000, 500));
    for (int f = 0; f < 3; ++f) app.update();
    ASSERT_EQ(app.world().get<engine::render::Pose>(other).level, 0);
    std::vector<bool> near;
    (void)moves(hero, 4, near);
    EXPECT_EQ(std::ranges::count(near, true), 4);
}

TEST_F(Animate, ShellOverlayIsTheMeshGrownAboutEachBone) {
    static constexpr assets::Layer SHELL[] = {{assets::Over::Shell(1.1f), std::nullopt, {1, 1, 1}, std::nullopt}};
    assets::Shine shine;
    shine.layers = SHELL;
    const Entity e = spawn({part(model, shine)});
    ASSERT_EQ(animated(e).overlays.size(), 2u) << "one shell over each mesh";
    app.update();
    const auto& a = animated(e);
    std::vector<glm::mat4> grown;
    // Each bone's matrix is scaled about that bone's own origin, so the shell grows around the
    // limb instead of away from the figure's feet.
    assets::deform::scaled(a.pose(), 1.1f, grown);
    const auto& ov = a.overlays[1];
    EXPECT_EQ(mesh(ov.mesh).positions, vorn::skin(model->meshes[1], grown).positions);
    // The corner lies 30 units from its bone and 30 * 1.1 = 33.
    EXPECT_NEAR(mesh(ov.mesh).positions[1].x, 33.0f, 1e-4f) << "30 units grown by a tenth, on its bone";
}

TEST_F(Animate, GoldOverlaysFollowTheEnhancedEffectsOption) {
    static constexpr assets::Layer GOLD[] = {{assets::Over::Gild(), std::nullopt, {1, 1, 1}, 0}};
    assets::Shine shine;
    shine.layers = GOLD;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity e = spawn({part(model, shine)});
    app.update();
    const auto& gold = mesh(animated(e).overlays[0].mesh);
    // Held back, the overlay still exists but its corners turn black with full alpha.
    EXPECT_EQ(gold.colors[0], glm::vec4(0, 0, 0, 1)) << "no options: vanilla";
    EXPECT_EQ(log.count(ENHANCED_GOLD, "held back (vanilla)"), 1);
    app.world().insert_resource(menu::Menu{});
    app.update();
    // The menu's default options switch the gold on in the update before. This further one draws
    // it again and must add no line, since the log marks changes and not frames.
    app.update();
    EXPECT_EQ(mesh(animated(e).overlays[0].mesh).colors[0], glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(log.count(ENHANCED_GOLD, "drawn"), 1) << "one line per change";
}

// A bumpy cylinder of 5,046 corners on both bones, its vertices shared by their triangles.
std::shared_ptr<const vorn::Bmd> cylinder(const vorn::Bmd& skeleton) {
    vorn::Bmd m = skeleton;
    vorn::BmdMesh mesh;
    // A grid of 30 by 30 points has 29 * 29 squares of two triangles, 6 corners each: 5,046. Its
    // 900 vertices stay well inside the 16-bit corner indices.
    constexpr std::size_t SIDE = 30;
    for (std::size_t r = 0; r < SIDE; ++r)
        for (std::size_t c = 0; c < SIDE; ++c) {
            const float a = float(c) / float(SIDE - 1) * 6.2831853f;
            // Rows 0 to 14 follow bone 0 and rows 15 to 29 bone 1, so the squares between rows 14
            // and 15 stretch across both.
            const auto bone = static_cast<std::int16_t>(r < SIDE / 2 ? 0 : 1);
            mesh.vertices.push_back({bone, {20.0f * std::cos(a), 20.0f * std::sin(a), float(r)}});
            mesh.normals.push_back({bone, {std::cos(a), std::sin(a), 0.1f * float(r % 3)}});
            mesh.uvs.push_back({float(c) / SIDE, float(r) / SIDE});
        }
    for (std::size_t r = 0; r + 1 < SIDE; ++r)
        for (std::size_t c = 0; c + 1 < SIDE; ++c)
            for (const auto& q : {std::pair{r, c}, {r + 1, c}, {r + 1, c + 1}, {r, c}, {r + 1, c + 1}, {r, c + 1}}) {
                const auto i = static_cast<std::int16_t>(q.first * SIDE + q.second);
                // One index serves as vertex, normal and uv alike, because the three lists were
                // filled in step.
                mesh.corners.push_back({i, i, i});
            }
    mesh.texture = "skin.jpg";
    m.meshes = {mesh};
    return std::make_shared<const vorn::Bmd>(std::move(m));
}

TEST_F(Animate, BigFramesSpreadOverThreadsGiveTheSameMeshes) {
    model = cylinder(*model);
    std::vector<Entity> crowd;
    // Fourteen figures of 5,046 corners make 70,644 corners in a frame, before their shadows.
    for (int i = 0; i < 14; ++i) {
        crowd.push_back(spawn({part(model)}, 1000.0f + 60.0f * float(i), 1000));
        app.world().insert(crowd.back(), assets::Shadow{});
        auto a = app.world().get_mut<assets::Animated>(crowd.back());
        a->speed = 0.0f;
        // Frames run from 0.3 to 0.95, a different pose for each figure, so a mesh written to the
        // wrong figure would not go unnoticed.
        a->frame = 0.3f + 0.05f * float(i);
    }
    app.update();  // the shadow entities
    // Collects copies, since the second run is to be compared with what the first one left.
    // Figures and shadows alternate, which makes entry 1 the first figure's shadow.
    auto snapshot = [&] {
        std::vector<engine::render::Mesh> out;
        for (const Entity e : crowd) {
            out.push_back(drawn(e, 0, 0));
            out.push_back(mesh(*app.world().get<assets::Shadow>(e).mesh));
        }
        return out;
    };
    app.insert_resource(assets::Skinning{1});
    app.update();
    const auto one = snapshot();
    ASSERT_EQ(one[1].positions.size(), 5046u) << "the shadow laid";
    app.insert_resource(assets::Skinning{4});
    // Adding 0 leaves the frame as it was, so a difference between the snapshots can only come
    // from the number of threads.
    for (const Entity e : crowd) app.world().get_mut<assets::Animated>(e)->frame += 0.0f;  // same pose
    app.update();
    const auto four = snapshot();
    for (std::size_t i = 0; i < one.size(); ++i) {
        EXPECT_EQ(four[i].positions, one[i].positions) << i;
        EXPECT_EQ(four[i].normals, one[i].normals) << i;
        EXPECT_EQ(four[i].colors, one[i].colors) << i;
        EXPECT_EQ(four[i].uv0, one[i].uv0) << i;
    }
}

TEST_F(Animate, NothingMovesWithoutAMap) {
    app.world().remove_resource<world::Map>();
    const Entity e = spawn({part(model)});
    app.world().insert(e, assets::Fade{0.0f, 1.0f, 1.0f});
    app.update();
    // The first update has no time step, so this second one is where a fade or an animation would
    // show movement if the map were there.
    app.update();
    EXPECT_EQ(app.world().get<assets::Fade>(e).alpha, 0.0f);
    EXPECT_EQ(animated(e).frame, 0.0f);
}

}  // namespace
