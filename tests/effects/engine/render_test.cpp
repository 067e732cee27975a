// The sprite batches drawn offscreen through the whole app (window, renderer, asset plug-in,
// effect plug-in): the sample joint of each kind alone, after it has moved, lights the screen
// where its trail lies and nowhere else; all samples together with their particles, in the
// sample data's textures, make one picture to look at; particles of each blend mode and still
// models plain, glowing and darkening lighten or darken a grey ground as their blending says;
// the aqua beam in the sample's spark is a line of light, not a slab. Pictures go to the build folder as
// effects-render-<name>.png. Skipped when no GL context can be created.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/kinds.hpp"
#include "assets/plugin.hpp"
#include "effects/dev/joint_samples.hpp"
#include "effects/engine/clock.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/scene.hpp"
#include "effects/engine/spawn.hpp"
#include "effects/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "support/formats/formats.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/internal.hpp"
#include "support/screen/capture.hpp"
#include "vocab/ambience/raven_fx.hpp"
#include "vocab/effects/effects.hpp"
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
    // A grey ground under everything, lying in the map root's ground plane.
    void ground(float grey) {
        auto m = assets::common_material();
        m.base_color = engine::render::Color::linear(grey, grey, grey);
        auto& w = app.world();
        const Entity root = w.resource<world::Map>().root;
        w.spawn(engine::render::Mesh3d{w.resource<assets::Meshes>().add(engine::render::rectangle(4000, 4000))},
                engine::render::MeshMaterial3d{w.resource<assets::Materials>().add(std::move(m))},
                Transform::from_translation(CENTRE + glm::vec3(0, 0, -20)), engine::render::Visibility::Inherited,
                engine::ecs::ChildOf{root});
    }
    void texture(const std::string& path, std::uint8_t grey) {
        tf::write(folder / "Data" / path, tf::ozj(tf::Pic::solid(8, 8, grey, grey, grey)));
    }
    // The linear red of the pixel at a game point.
    float red(const engine::render::Image& im, glm::vec3 game) const {
        const glm::vec2 p = pixel(game);
        return engine::render::srgb_to_linear(im.rgba[(std::size_t(p.y) * im.width + std::size_t(p.x)) * 4] / 255.0f);
    }
    // A game point's window pixel.
    glm::vec2 pixel(glm::vec3 game) const {
        const glm::vec3 v = glm::inverse(eye.matrix()) * glm::vec4(world::to_engine(game), 1);
        return {W / 2 + v.x / VIEW * H, H / 2 - v.y / VIEW * H};
    }
    // A model of one square of two triangles, `lift` up, facing up (each pixel of it is drawn
    // once), in a mid-grey texture.
    void square(const std::string& path, float lift) {
        tf::Model model = tf::tiny_model();
        tf::Mesh& m = model.meshes[0];
        m.vertices = {{0, {-40, -40, lift}}, {0, {40, -40, lift}}, {0, {40, 40, lift}}, {0, {-40, 40, lift}}};
        m.normals = {{0, {0, 0, 1}}};
        m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        m.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
        m.texture = "cube.jpg";
        tf::write(folder / "Data" / path, tf::bmd10(model));
        texture("Skill/cube.OZJ", 128);
    }
    engine::render::Image shot(const std::string& name) {
        engine::render::Image im = support::capture(app);
        (void)engine::render::save_image(support::binary_dir() + "/effects-render-" + name + ".png", im.width,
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

TEST_F(Render, ParticlesLightenOrDarkenByTheirBlend) {
    ground(0.5f);
    texture("Effect/Grey.OZJ", 128);
    struct Row {
        Blend blend;
        float x;
        float low, high;  // the linear red expected over the 0.5 ground
    };
    // Add: + 0.5; Screen: the screened texel (128 x 127 / 255, a quarter) added; Dark: the
    // inverted texel (a half) multiplied.
    const Row rows[] = {{Blend::Add, -200, 0.95f, 1.0f}, {Blend::Screen, 0, 0.7f, 0.8f}, {Blend::Dark, 200, 0.2f, 0.3f}};
    for (const Row& r : rows) {
        Particle p;
        p.texture = "Effect/Grey.OZJ";
        p.blend = r.blend;
        p.life = 100;
        p.size = 10;  // 8 texels: 80 units
        p.pos = CENTRE + glm::vec3(r.x, 0, 0);
        ASSERT_TRUE(scene().push(p));
    }
    app.update();
    const engine::render::Image im = shot("Blends");
    EXPECT_NEAR(red(im, CENTRE + glm::vec3(0, 300, 0)), 0.5f, 0.02f) << "the bare ground";
    for (const Row& r : rows) {
        const float got = red(im, CENTRE + glm::vec3(r.x, 0, 0));
        EXPECT_TRUE(got >= r.low && got <= r.high) << "blend " << int(r.blend) << ": " << got;
    }
}

TEST_F(Render, AGroundMarkLiesOnTheGroundACylinderFadesUpward) {
    ground(0.25f);
    texture("Effect/Mark.OZJ", 128);
    // Records of the tick that comes: pushed after the clock, as the effect ticks push them.
    const auto push = [](engine::ecs::ResMut<Scene> s, engine::ecs::Res<Clock> c) {
        s->mark({"Effect/Mark.OZJ", c->total, CENTRE + glm::vec3(-200, 0, 0), 160, glm::vec3(1), 30});
        s->cylinder({"Effect/Mark.OZJ", c->total, CENTRE + glm::vec3(200, 0, 0), 80, 80, 240, 0});
    };
    app.add_systems(engine::app::Update, engine::ecs::systems(push).after(&effects::clock));
    app.update();
    const engine::render::Image im = shot("MarkAndCylinder");
    EXPECT_NEAR(red(im, CENTRE + glm::vec3(-200, 0, 0)), 0.25f + 0.5f, 0.03f) << "the mark's texel added";
    EXPECT_NEAR(red(im, CENTRE + glm::vec3(-200, 120, 0)), 0.25f, 0.02f) << "beside the mark";
    const float low = red(im, CENTRE + glm::vec3(200, -80, 10)), high = red(im, CENTRE + glm::vec3(200, 78, 232));
    EXPECT_GT(low, high + 0.2f) << "white at the bottom ring (near wall), black at the top (far wall)";
    EXPECT_NEAR(high, 0.25f, 0.08f);
}

TEST_F(Render, StillModelsPlainGlowingAndDark) {
    ground(0.5f);
    square("Skill/Cube.bmd", 80);
    struct Row {
        float x;
        StillLook look;
        float low, high;
    };
    const Row rows[] = {
        {-200, {}, 0.45f, 0.55f},                                     // plain: the texel in full light
        {0, {.blend_mesh = 254, .alpha = 0.5f}, 0.7f, 0.8f},          // glowing: a quarter added
        {200, {.dark = true}, 0.2f, 0.3f},                            // darkening: the inverted half
    };
    std::function<void(Fxs&)> job = [&](Fxs& fxs) {
        for (const Row& r : rows) ASSERT_TRUE(fxs.still_with("Skill/Cube.bmd", Transform::from_translation(CENTRE + glm::vec3(r.x, 0, 0)), r.look));
    };
    app.add_systems(engine::app::Update, [&](Fxs fxs) {
        if (job) job(fxs), job = nullptr;
    });
    app.update();
    app.update();
    const engine::render::Image im = shot("Models");
    for (const Row& r : rows) {
        const float got = red(im, CENTRE + glm::vec3(r.x, 0, 80));
        EXPECT_TRUE(got >= r.low && got <= r.high) << r.x << ": " << got;
    }
}

// The raven's wind swells while its light falls away: it must fade over what lies behind it,
// never cover it with a growing dark sheet (a long dark bar across the view in play).
TEST_F(Render, TheRavensWindFadesOverTheGroundAndNeverDarkensIt) {
    ground(0.5f);
    square("Skill/AirForce.bmd", 0);
    const glm::vec3 at = CENTRE + glm::vec3(0, 0, 80);
    app.world().write_message(ambience::RavenFx{ambience::RavenFx::Trail{at, {0, 0, 0}}});
    for (int frame = 1; frame <= 12; ++frame) {
        app.update();
        if (frame % 4 != 0) continue;
        const engine::render::Image im = shot("RavenWind" + std::to_string(frame));
        EXPECT_GE(red(im, at), 0.47f) << "frame " << frame << ": the wind darkens the ground";
        EXPECT_LE(red(im, at), 0.75f) << "frame " << frame;
    }
}

// The aqua beam lays twenty sparks at sixteen times their picture's size, 50 apart: in the
// sample's spark they must make a line of light with a soft edge. As full balls of light
// they added up to a slab lit some 200 units across, white over half of that: a band a third
// of the view high in play.
TEST_F(Render, TheAquaBeamInTheSampleSparkIsALineNotASlabOfLight) {
    sample::internal::Sink sink(folder.path());
    sample::internal::effect_sprites(sink);
    ASSERT_FALSE(sink.error()) << *sink.error();
    ground(0.25f);
    const glm::vec3 from = CENTRE - glm::vec3(550, 0, 0);
    Cast beam;
    beam.skill = 12;
    beam.caster = hero;
    beam.caster_at = Transform::from_translation(from);
    beam.target = from + glm::vec3(1000, 0, 0);
    auto cast = [beam, done = false](Fxs fxs, engine::ecs::ResMut<Roll> roll, Sounds sounds) mutable {
        if (std::exchange(done, true)) return;
        spawn(fxs, *roll, beam, sounds);
    };
    app.add_systems(engine::app::Update, engine::ecs::systems(std::move(cast)));
    for (int i = 0; i < 3; ++i) app.update();
    const engine::render::Image im = shot("AquaBeam");
    // Down the column through the beam's middle (its sparks stand 20 to the caster's right, 100
    // up): the rows the sparks lighten clearly above the bare ground.
    const glm::vec2 mid = pixel(from + glm::vec3(550, -20, 100));
    std::size_t lit = 0, white = 0;
    for (std::uint32_t y = 0; y < im.height; ++y) {
        const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + std::size_t(mid.x)) * 4];
        lit += engine::render::srgb_to_linear(p[2] / 255.0f) > 0.25f + 0.15f;
        white += p[0] >= 235 && p[1] >= 235 && p[2] >= 235;
    }
    const float across = float(lit) * VIEW / H, core = float(white) * VIEW / H;  // world units
    EXPECT_GT(core, 10.0f) << "the beam is seen";
    EXPECT_LT(across, 100.0f) << "the beam lightens a band " << across << " units across";
    EXPECT_LT(core, 50.0f) << "its white core is " << core << " units across";
}

}  // namespace
