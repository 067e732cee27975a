// Tall map objects between the camera and the hero fade, and only those: the segment test,
// the fade's pace, and the system on a hand-driven clock moving the hero behind a tree and out.
#include "world/fade.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"
#include "worlds/worlds.hpp"

namespace {

using namespace world_test;
using engine::ecs::Entity;
using engine::render::AlphaMode;
using engine::render::Transform;

// Checks on plain values whether a line cuts a box, whether a box is tall enough to hide the hero,
// and how far opacity moves in one frame. The InTheWay tests then run fade_screens in a headless
// app whose clock advances 40 ms per update. They move the camera and hero, update, and read back
// the Fader's opacity and the leaf's material. The box here is 180 wide, 400 high and stands on
// the origin.
const world::Bounds TREE{{-90, -90, 0}, {90, 90, 400}};

TEST(Fade, WhichSegmentsCutAnObject) {
    struct Case {
        const char* what;
        glm::vec3 a, b;
        bool cuts;
    } const cases[] = {
        {"straight through", {-500, 0, 200}, {500, 0, 200}, true},
        {"from above down to the far side", {0, -1000, 1200}, {0, 300, 100}, true},
        {"ends short of it", {-500, 0, 200}, {-200, 0, 200}, false},
        {"starts past it", {200, 0, 200}, {500, 0, 200}, false},
        {"beside it", {-500, 200, 200}, {500, 200, 200}, false},
        {"over its top", {-500, 0, 500}, {500, 0, 450}, false},
        {"parallel inside, along z", {0, 0, -100}, {0, 0, 600}, true},
        {"parallel outside, along x", {-500, 91, 200}, {500, 91, 200}, false},
        {"the hero inside it", {0, -1000, 1200}, {0, 0, 100}, true},
    };
    // In the second case the line enters the box's y range at z = 430, above the top, but has sunk
    // to 400 by about y = -55, so it cuts. The parallel cases have no extent along two axes, where
    // position alone decides; y = 91 misses by one unit.
    for (const Case& c : cases) EXPECT_EQ(world::cuts(c.a, c.b, TREE), c.cuts) << c.what;
}

TEST(Fade, TallObjectsOnlyAndASmoothPace) {
    EXPECT_TRUE(world::screens(TREE));
    // The box is 300 wide both ways and one unit too low: height decides, not width.
    EXPECT_FALSE(world::screens({{0, 0, 0}, {300, 300, world::SCREEN_HEIGHT - 1}})) << "a fence or a stone never hides him";
    const float step = 0.04f;
    float o = 1;
    // The cap of 100 frames ends the loop even if the opacity were never to reach its goal.
    int frames = 0;
    while (o > world::SCREEN_FADED && frames < 100) o = world::screen_step(o, true, step), ++frames;
    // Exact equality holds only if the last step is cut off at the goal instead of running past
    // it.
    EXPECT_EQ(o, world::SCREEN_FADED) << "it stops at the faded opacity";
    EXPECT_NEAR(float(frames) * step, world::SCREEN_FADE_SECS, step) << "over a few frames, not at once";
    EXPECT_EQ(world::screen_step(world::SCREEN_FADED, true, step), world::SCREEN_FADED);
    EXPECT_GT(world::screen_step(world::SCREEN_FADED, false, step), world::SCREEN_FADED);
    // A whole second from 0.99 would go well past 1, so the way back is cut off too.
    EXPECT_EQ(world::screen_step(0.99f, false, 1), 1.0f);
}

// One tree with a single leaf mesh, a camera and a hero on map 0. Tests move the last two, call
// app.update() and look at the tree.
class InTheWay : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.add_plugins(assets::AssetsPlugin{});
        app.add_systems(engine::app::Update, world::fade_screens);
        world::Map map;
        map.info = *worlds::record_of(0);
        map.root = app.world().spawn(Transform{}, engine::render::GlobalTransform{});
        app.world().insert_resource(std::move(map));
        // The camera gets no Transform, only the GlobalTransform that camera_at writes directly.
        cam = app.world().spawn(player::OrbitCam{}, engine::render::GlobalTransform{});
        hero = app.world().spawn(player::Player{}, Transform::from_xyz(1000, 1300, 0));
        auto& materials = app.world().resource<assets::Materials>();
        engine::render::StandardMaterial leaves;
        leaves.alpha_mode = AlphaMode::Mask;
        leaves.alpha_cutoff = 0.25f;
        // An animated copy: drawn with a material it shares while solid, with its own to fade.
        shared = materials.add(leaves);
        // Equal values but a second handle, so fading this one leaves users of the shared material
        // untouched.
        mat = materials.add(leaves);
        leaf = app.world().spawn(engine::render::MeshMaterial3d{shared});
        // The box is centred on (1000, 1200). The part lists the mesh, the shared material, its
        // own material, and the alpha mode and cutoff to return to when solid.
        world::Fader s{{{910, 1110, 0}, {1090, 1290, 400}}, {{leaf, shared, mat, AlphaMode::Mask, 0.25f}}, 1.0f};
        tree = app.world().spawn(s);
        app.update();  // the clock's first frame
    }
    // The camera at a point of the map (the root is the identity here).
    void camera_at(glm::vec3 p) {
        app.world().get_mut<engine::render::GlobalTransform>(cam)->matrix = glm::translate(glm::mat4(1.0f), p);
    }
    void hero_at(glm::vec3 p) { app.world().get_mut<Transform>(hero)->translation = p; }
    float opacity() { return app.world().get<world::Fader>(tree).opacity; }
    const engine::render::StandardMaterial& material() { return app.world().resource<assets::Materials>().get(mat); }
    engine::app::App app;
    Entity cam, hero, tree, leaf;
    assets::MaterialHandle shared, mat;
    assets::MaterialHandle drawn() { return app.world().get<engine::render::MeshMaterial3d>(leaf).material; }
};

TEST_F(InTheWay, ATreeBetweenCameraAndHeroFadesAndComesBackWhenHeStepsAside) {
    camera_at({1000, 700, 1200});
    hero_at({1000, 1500, 0});  // behind the tree as the camera sees him
    // The line from the camera to the hero's position is at z = 585 over the near side of the box,
    // y = 1110, and at z = 315 over the far side, y = 1290. It drops below the top of 400 on the
    // way, so the tree is cut.
    app.update();
    EXPECT_LT(opacity(), 1.0f);
    EXPECT_GT(opacity(), world::SCREEN_FADED) << "it fades over several frames";
    EXPECT_EQ(drawn(), mat) << "with its own material, not the one other copies share";
    EXPECT_EQ(material().alpha_mode, AlphaMode::Blend);
    EXPECT_FLOAT_EQ(material().base_color.a, opacity());
    // Twelve more frames are 480 ms, enough to finish the fade.
    for (int i = 0; i < 12; ++i) app.update();
    EXPECT_EQ(opacity(), world::SCREEN_FADED);

    hero_at({1400, 1500, 0});  // a few steps aside: the tree no longer stands in the line
    // Where the line now reaches y = 1110 its x is already 1205, past the box's edge at 1090.
    app.update();
    EXPECT_GT(opacity(), world::SCREEN_FADED);
    for (int i = 0; i < 12; ++i) app.update();
    EXPECT_EQ(opacity(), 1.0f);
    EXPECT_EQ(drawn(), shared) << "drawn as built once solid";
    // Blending is undone on the tree's own material as well, so its next fade starts from the
    // masked state.
    EXPECT_EQ(material().alpha_mode, AlphaMode::Mask);
    EXPECT_EQ(material().alpha_cutoff, 0.25f);
}

TEST_F(InTheWay, ATreeBehindTheHeroStaysSolid) {
    camera_at({1000, 700, 1200});
    hero_at({1000, 900, 0});  // between the camera and the tree
    // The line ends at y = 900, short of the box's near side at 1110, so several frames change
    // nothing.
    for (int i = 0; i < 5; ++i) app.update();
    EXPECT_EQ(opacity(), 1.0f);
    EXPECT_EQ(drawn(), shared);
}

}  // namespace
