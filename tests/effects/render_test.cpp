// The sprite batches drawn offscreen through the whole app (window, renderer, asset plug-in,
// effect plug-in): the sample joint of each kind alone, after it has moved, lights the screen
// where its trail lies and nowhere else; all samples together with their particles, in the
// sample data's textures, make one picture to look at. Pictures go to the build folder as
// effects-render-<name>.png. Skipped when no GL context can be created.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/plugin.hpp"
#include "effects/plugin.hpp"
#include "effects/samples.hpp"
#include "effects/scene.hpp"
#include "engine/render/screenshot.hpp"
#include "support/formats/formats.hpp"
#include "support/sample/internal.hpp"
#include "support/screen/capture.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/light.hpp"

namespace tf = test_formats;

namespace {

using namespace effects;
using engine::ecs::Entity;
using engine::render::Transform;

constexpr float W = 640, H = 480;  // window pixels
constexpr float VIEW = 700;        // world units the view is high
constexpr glm::vec3 CENTRE{12800, 12800, 0};
const glm::quat ROOT{0.70710677f, -0.70710677f, 0.0f, 0.0f};  // game frame (z up) into the engine's

struct Render : ::testing::Test {
    tf::TempDir folder{"effects-render"};
    engine::app::App app;
    Transform eye;
    Entity hero, camera;

    void SetUp() override {
        tf::use_folders(folder.path());
        if (!support::open_window(app, "effects render test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.insert_state(login::Screen::Playing);
        app.init_resource<world::TerrainLights>();
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        Transform root;
        root.rotation = ROOT;
        map.root = app.world().spawn(root, engine::render::Visibility::Inherited);
        hero = app.world().spawn(player::Player{}, Transform::from_translation(CENTRE + glm::vec3(0, -200, 0)),
                                 engine::ecs::ChildOf{map.root});
        app.insert_resource(std::move(map));
        // From the south, 45 degrees up, looking at the centre.
        eye = Transform::from_translation(world::to_engine(CENTRE + glm::vec3(0, -800, 800)))
                  .looking_at(world::to_engine(CENTRE), {0, 1, 0});
        engine::render::Camera cam;
        cam.msaa_samples = 1;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        engine::render::Orthographic ortho{.fixed_height = VIEW};
        ortho.near = -4000, ortho.far = 4000;
        camera = app.world().spawn(cam, engine::render::Camera3d{}, engine::render::Projection{ortho}, eye,
                                   player::OrbitCam{});
        app.add_plugins(EffectsPlugin{});
        app.update();
    }

    Scene& scene() { return app.world().resource_mut<Scene>().bypass_change_detection(); }
    // A game point's window pixel.
    glm::vec2 pixel(glm::vec3 game) const {
        const glm::vec3 v = glm::inverse(eye.matrix()) * glm::vec4(world::to_engine(game), 1);
        return {W / 2 + v.x / VIEW * H, H / 2 - v.y / VIEW * H};
    }
    engine::render::Image shot(const std::string& name) {
        engine::render::Image im = support::capture(app);
        (void)engine::render::save_image(std::string(VORN_BINARY_DIR) + "/effects-render-" + name + ".png", im.width,
                                         im.height, im.rgba);
        return im;
    }
};

bool lit(const engine::render::Image& im, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
    return p[0] + p[1] + p[2] > 60;
}

// The window rectangle that every trail of the scene covers (its points and strip ends).
struct Box {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void add(glm::vec2 p) { lo = glm::min(lo, p), hi = glm::max(hi, p); }
    bool holds(glm::vec2 p, float margin) const {
        return p.x >= lo.x - margin && p.y >= lo.y - margin && p.x <= hi.x + margin && p.y <= hi.y + margin;
    }
};

TEST_F(Render, EveryJointKindDrawsAlongItsTrail) {
    for (const JointKindRow& row : JOINT_KINDS) {
        scene().joints.clear();
        scene().particles.clear();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        ASSERT_TRUE(scene().add_joint(sample_joint(row.value, CENTRE, hero)));
        for (int i = 0; i < 16; ++i) {
            if (row.value == 5) scene().drive(scene().joints[0].id, driven_point(CENTRE, float(i) * 0.04f));
            app.update();
        }
        // One more frame without a tick draws the joints alone.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(0)));
        scene().particles.clear();
        Box box;
        std::size_t points = 0;
        for (const Joint& j : scene().joints)
            for (std::size_t i = 0; i < j.trail.size(); ++i, ++points) {
                const TrailPoint& t = j.trail[i];
                for (const glm::vec3 d : {t.side, -t.side, t.up, -t.up}) box.add(pixel(t.point + d));
            }
        ASSERT_GE(points, 2u) << row.name << " has a trail to draw";
        const engine::render::Image im = shot(std::string(row.name));
        std::size_t inside = 0, outside = 0;
        for (std::uint32_t y = 0; y < im.height; ++y)
            for (std::uint32_t x = 0; x < im.width; ++x)
                if (lit(im, x, y)) (box.holds({float(x) + 0.5f, float(y) + 0.5f}, 3) ? inside : outside) += 1;
        EXPECT_GT(inside, 8u) << row.name << " lights its trail";
        EXPECT_EQ(outside, 0u) << row.name << " lights nothing beside its trail";
    }
}

TEST_F(Render, AllSamplesWithTheirParticlesInTheSampleTextures) {
    sample::internal::Sink sink(folder.path());
    sample::internal::effect_sprites(sink);
    ASSERT_FALSE(sink.error()) << *sink.error();
    engine::render::Orthographic wide{.fixed_height = 1600};
    wide.near = -4000, wide.far = 4000;
    app.world().insert(camera, engine::render::Projection{wide});
    const auto kinds = sample_kinds("all");
    for (std::size_t i = 0; i < kinds.size(); ++i)
        ASSERT_TRUE(scene().add_joint(sample_joint(kinds[i], sample_spot(i, kinds.size(), CENTRE), hero, int(i) + 1)));
    for (int i = 0; i < 14; ++i) app.update();
    const engine::render::Image im = shot("AllKinds");
    std::size_t n = 0;
    for (std::uint32_t y = 0; y < im.height; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x) n += lit(im, x, y);
    EXPECT_GT(n, 2000u) << "ribbons, lightning and glows over the view";
    EXPECT_GE(scene().batches.size(), 8u) << "one batch per texture and blend";
}

}  // namespace
