// The warp effect: its layer table, the generator's values, the turn, placing on map 3 only,
// the spin, a missing model, and the drawn effect.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "engine/time/time.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tests/warps/logged.hpp"
#include "vocab/world/map.hpp"
#include "warps/plugin.hpp"
#include "warps/warps.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace logged::warps;

namespace tf = test_formats;

TEST(Warps, LayerTable) {
    support::TableDigest d;
    // The digest covers model, rise and blend of each layer in table order. The order matters
    // beyond drawing, because the glow layers take their values from the generator one after the
    // other.
    for (const warps::Layer& l : warps::LAYERS) d.row(l.model, l.rise, l.multiply);
    EXPECT_TRUE(d.check("de2539ff2c986835"));
}

TEST(Warps, TheGlowLayersValuesFromTheSeed) {
    // The state is moved on by each call, so the four pairs are right only in this order and from
    // this seed. The placing tests below expect the same scales on the first four layers.
    std::uint32_t s = warps::SEED;
    const std::pair<float, float> want[] = {{1.56f, 0.3f}, {1.79f, 2.3f}, {1.41f, 3.5f}, {1.71f, 6.5f}};
    for (const auto& [scale, speed] : want) {
        const auto [got_scale, got_speed] = warps::glow_values(s);
        EXPECT_FLOAT_EQ(got_scale, scale);
        EXPECT_FLOAT_EQ(got_speed, speed);
    }
}

TEST(Warps, TurnAndGlow) {
    // A quaternion holds half the angle, so the sine and cosine of 5 degrees stand for a tilt of
    // 10.
    const glm::quat q = warps::turn(0);
    EXPECT_NEAR(q.z, std::sin(5 * 3.14159265f / 180), 1e-6) << "the fixed 10-degree tilt about z";
    EXPECT_NEAR(q.w, std::cos(5 * 3.14159265f / 180), 1e-6);
    // With the sines at 0 only a fixed 0.01 is added to each channel, and the result is held at 1:
    // 0.5 becomes 0.51, while 0.995 and 2 both end at 1.
    const glm::vec3 g = warps::glow({0.5f, 0.995f, 2.0f}, 0.0);  // every sine 0
    EXPECT_FLOAT_EQ(g.x, 0.51f);
    EXPECT_FLOAT_EQ(g.y, 1.0f);
    EXPECT_FLOAT_EQ(g.z, 1.0f);
}

class Placing : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        // All three files hold the same tiny model, which gives each layer a single material. They
        // are written before the plugin is added, and a test can remove one before it enters map
        // 3.
        for (const char* m : {"warp01.bmd", "warp02.bmd", "warp03.bmd"}) write_model(m);
        root = w().spawn(engine::render::Transform{}, engine::render::GlobalTransform{});
        app.add_plugins(warps::WarpsPlugin{});
        // Taken here so that the frame inside map() is the first to turn the layers, by exactly
        // one 40 ms step.
        frame();  // the first frame's delta is 0
    }
    void write_model(const char* name) { tf::write(data.path() / "NPC" / name, tf::bmd10(tf::tiny_model())); }
    // The same root serves every map, so when the layers go on map 0 it is the plugin that removed
    // them and not the loss of their parent.
    void map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.root = root;
        w().insert_resource(std::move(m));
        frame();
    }
    std::vector<std::pair<engine::render::Transform, warps::Warp>> layers() {
        std::vector<std::pair<engine::render::Transform, warps::Warp>> out;
        for (auto [t, warp] : w().query<const engine::render::Transform, const warps::Warp>()) out.emplace_back(t, warp);
        return out;
    }
    engine::ecs::Entity root;
};

TEST_F(Placing, FiveLayersOnMapThreeOnly) {
    map(3);
    const auto l = layers();
    ASSERT_EQ(l.size(), 5u);
    // Listed in the order of the layer table; the layers are compared by index, so the test relies
    // on the query giving them in the order they were spawned. The last layer takes nothing from
    // the generator and has its own scale of 0.9.
    const float ys[] = {3000, 3004, 3008, 3012, 3020}, scales[] = {1.56f, 1.79f, 1.41f, 1.71f, 0.9f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_FLOAT_EQ(l[i].first.translation.x, 22300);
        EXPECT_FLOAT_EQ(l[i].first.translation.y, ys[i]);
        EXPECT_FLOAT_EQ(l[i].first.translation.z, 350);
        EXPECT_FLOAT_EQ(l[i].second.scale, scales[i]);
        EXPECT_EQ(l[i].second.materials.size(), 1u);
    }
    EXPECT_TRUE(l[4].second.multiply);
    EXPECT_NEAR(l[0].second.angle, 4.3f, 1e-4) << "one 40 ms frame adds speed + 4";
    // This layer has no speed of its own, so only the common 4 degrees a frame are left.
    EXPECT_NEAR(l[4].second.angle, 4.0f, 1e-4);
    map(0);
    EXPECT_TRUE(layers().empty());
}

TEST_F(Placing, AMissingModelShiftsTheValuesOfTheNextLayers) {
    std::filesystem::remove(data.path() / "NPC" / "warp02.bmd");
    support::LogCapture log;
    map(3);
    // Two layers use this model, and each of them reports it and is left out.
    EXPECT_EQ(log.count(NO_MODEL, "NPC/warp02.bmd"), 2);
    const auto l = layers();
    ASSERT_EQ(l.size(), 3u);
    EXPECT_FLOAT_EQ(l[1].first.translation.y, 3008);
    // The height 3008 belongs to the third row of the table, but scale and speed are the
    // generator's second pair. A layer that is left out draws no values, so the next one gets
    // those it would have had.
    EXPECT_FLOAT_EQ(l[1].second.scale, 1.79f);
    EXPECT_FLOAT_EQ(l[1].second.speed, 2.3f);
}

TEST_F(Placing, TheAngleWrapsAndLeavingPlayClears) {
    map(3);
    // With the frame inside map() that is 41 * 10.5 = 430.5 degrees, past a full turn, so the
    // fastest layer must have wrapped to about 70.5.
    for (int i = 0; i < 40; ++i) frame();  // 41 frames x 10.5 degrees for the fastest layer
    for (const auto& [t, warp] : layers()) {
        EXPECT_GE(warp.angle, 0);
        EXPECT_LT(warp.angle, 360);
    }
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    frame();
    EXPECT_TRUE(layers().empty());
}

}  // namespace

namespace {

// A ring-like disc of 12 triangles, 60 units across, on the model's ground plane.
tf::Model disc(std::string texture) {
    tf::Model m = tf::tiny_model();
    tf::Mesh& mesh = m.meshes[0];
    mesh.texture = std::move(texture);
    // Vertex 0 is the centre and 1 to 12 are the rim. The texture points are added in the same
    // order, so one index serves for both, and a single normal is shared by all corners.
    mesh.vertices = {{0, {0, 0, 0}}};
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0.5f, 0.5f}};
    mesh.tris.clear();
    for (int i = 0; i < 12; ++i) {
        const float a = float(i) * 3.14159265f / 6;
        mesh.vertices.push_back({0, {30 * std::cos(a), 30 * std::sin(a), 0}});
        // Maps the rim onto the circle that just fits the texture, with the centre at its middle.
        mesh.uvs.push_back({0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (std::int16_t i = 0; i < 12; ++i) {
        tf::Tri t;
        // A fan around the centre. The modulo closes it: for i = 11 the corners are 0, 12 and 1.
        t.v[0] = 0, t.v[1] = std::int16_t(1 + i), t.v[2] = std::int16_t(1 + (i + 1) % 12);
        t.n[0] = t.n[1] = t.n[2] = 0;
        t.uv[0] = 0, t.uv[1] = t.v[1], t.uv[2] = t.v[2];
        mesh.tris.push_back(t);
    }
    return m;
}

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("warps-drawn") {}
};

TEST_F(Drawn, TheGlowLayersLightTheWarpPoint) {
    for (const char* m : {"warp01.bmd", "warp02.bmd"}) tf::write(data.path() / "NPC" / m, tf::bmd10(disc("glow.jpg")));
    tf::write(data.path() / "NPC" / "warp03.bmd", tf::bmd10(disc("dark.jpg")));
    // The meshes name glow.jpg and dark.jpg, while the files beside the models are .OZJ. Blue is
    // the strongest channel of the glow, which is why the check at the end looks at blue.
    tf::write(data.path() / "NPC" / "glow.OZJ", tf::ozj(tf::Pic::solid(16, 16, 60, 120, 255)));
    tf::write(data.path() / "NPC" / "dark.OZJ", tf::ozj(tf::Pic::solid(16, 16, 40, 40, 40)));
    if (!open("warps drawn")) GTEST_SKIP() << "no GL context";
    app.add_plugins(warps::WarpsPlugin{});
    const engine::ecs::Entity root = app.world().spawn(engine::render::Transform{}, engine::render::GlobalTransform{});
    engine::render::Camera cam;
    cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
    cam.order = 1;
    cam.clear_color = engine::render::ClearColorConfig::none();
    app.world().spawn(std::move(cam), engine::render::Projection{},
                      engine::render::Transform::from_xyz(22300, 2850, 500).looking_at({22300, 3010, 350}, {0, 0, 1}),
                      engine::render::GlobalTransform{}, engine::render::Camera3d{});
    world::Map m;
    m.number = 3;
    m.root = root;
    app.world().insert_resource(std::move(m));
    for (int i = 0; i < 4; ++i) app.update();
    const auto im = shot();
    (void)engine::render::save_image(support::binary_dir() + "/warps-drawn.png", im.width, im.height, im.rgba);
    // The camera looks at a point among the layers, so they fall in the middle of the picture,
    // while the box near the corner shows the background only. Comparing the two makes the check
    // independent of the background's own level.
    const glm::vec3 middle = support::box_sum(im, {320, 240}, 20), corner = support::box_sum(im, {40, 40}, 20);
    EXPECT_GT(middle.b, corner.b + 10) << "the additive layers glow blue over black";
}

}  // namespace
