// Drawn offscreen: a synthetic map of world folder 25 with an animated magenta slab that walks
// along x near the hero, and a green static block under the sea's glaze. The pictures go to the
// build folder as world-anim-<n>.png. Skipped when no GL context can be created.
#include <gtest/gtest.h>

#include "engine/render/camera.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "fixture.hpp"
#include "vocab/player/player.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace world_test;

// Renders a small built map twice and judges the pictures by colour alone. The test writes models,
// textures and an object list to the data folder, builds the world from them, adds a hero and a
// camera, and then calls capture, which runs one app update and returns the picture. Between the
// two pictures more updates let the animation play, and the mean column of the magenta pixels
// shows whether the slab moved. The files must be written before the build reads them, and the
// queued commands applied before the first picture.
constexpr std::uint32_t W = 160, H = 120;

// A square of `half` around the origin at height z, one bone whose keys walk `step` along x.
tf::Model slab(float half, float z, std::string texture, std::int16_t keys, float step) {
    tf::Model m = tf::tiny_model(keys);
    // With 10 keys and a step of 40 the bone stands at 0, 40 and so on up to 360. A single key
    // with step 0 gives a slab that stays put.
    for (std::int16_t k = 0; k < keys; ++k) m.bones[0].keys[0][std::size_t(k)].position = {float(k) * step, 0, 0};
    tf::Mesh& mesh = m.meshes[0];
    mesh.vertices = {{0, {-half, -half, z}}, {0, {half, -half, z}}, {0, {half, half, z}}, {0, {-half, half, z}}};
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // The square is split along its diagonal into the triangles 0-1-2 and 0-2-3.
    mesh.tris = {tf::Tri{3, {0, 1, 2, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}}, tf::Tri{3, {0, 2, 3, 0}, {0, 0, 0, 0}, {0, 2, 3, 0}}};
    mesh.texture = std::move(texture);
    return m;
}

class AnimDraw : public DataFolder {
protected:
    engine::render::Image capture(int n) {
        engine::render::Image out;
        const auto e = app.world().spawn(engine::render::Screenshot::primary_window());
        // The observer writes into the local picture by reference, so the capture has to arrive
        // during the one update below. That update also moves the clock on by 100 ms.
        app.world().observe(e, [&out](engine::ecs::Trigger<engine::render::ScreenshotCaptured> t) { out = t->image; });
        app.update();
        (void)engine::render::save_image(support::binary_dir() + fmt::format("/world-anim-{}.png", n), out.width,
                                         out.height, out.rgba);
        return out;
    }
    engine::app::App app;
};

// Magenta pixels and the mean column they stand in.
std::pair<std::size_t, float> magenta(const engine::render::Image& im) {
    std::size_t n = 0;
    double sum = 0;
    for (std::uint32_t y = 0; y < im.height; ++y)
        for (std::uint32_t x = 0; x < im.width; ++x) {
            const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
            if (p[0] > 150 && p[1] < 90 && p[2] > 150) ++n, sum += x;
        }
    // A picture without magenta gives column 0 instead of a division by zero.
    return {n, n ? float(sum / double(n)) : 0.0f};
}

TEST_F(AnimDraw, AnAnimatedObjectWalksAndTheSeaGlazesTheFloor) {
    tf::write(data() / *worlds::object_model(25, 5), tf::bmd10(slab(150, 40, "walker.jpg", 10, 40)));
    tf::write(data() / *worlds::object_model(25, 3), tf::bmd10(slab(150, 20, "floor.jpg", 1, 0)));
    write_tile(data() / "Object25" / "walker.OZJ", 255, 0, 255);
    write_tile(data() / "Object25" / "floor.OZJ", 0, 200, 0);
    // The walker stands at x 12800 and the floor at 13300. The camera looks at 13050, halfway
    // between, so the walker starts in the left half.
    const std::vector<tf::Obj> objs{{5, {12800, 12500, 0}, {}, 1.0f}, {3, {13300, 12500, 0}, {}, 1.0f}};
    tf::write(data() / "World25" / "EncTerrain25.obj", tf::objects_file(3, objs));

    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(float(W), float(H));
    win.visible = false;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(engine::window::WindowPlugin{win});
    app.add_plugins(engine::render::RenderPlugin{});
    // The check can only come after the render and window plug-ins are added, and before anything
    // that draws.
    if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
    app.add_plugins(assets::AssetsPlugin{});
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
    app.add_systems(engine::app::Update, engine::ecs::systems(world::play_objects, world::wake_objects));
    auto& w = app.world();
    {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(w, queue);
        const auto root = world::spawn_root(commands);
        worlds::WorldInfo info = *worlds::record_of(2);
        // A known world record is borrowed, then given a map number of its own and folder 25, so
        // the files written above are the ones loaded.
        info.map = 300;
        info.world = 25;
        vorn::Terrain t;
        t.height.assign(65536, 0.0f);
        t.light.assign(65536, glm::vec3(0.9f));
        t.layer1.assign(65536, 0);
        t.layer2.assign(65536, 255);
        t.alpha.assign(65536, 0);
        t.attr.assign(65536, 0);
        t.attr_kept = t.attr;
        auto loader = loader_of(app);
        auto map = world::build_world(commands, loader, root, info, world::LIGHT, std::move(t));
        // The build only queues its entities. They are put into the world here, and the hero's own
        // spawn needs a second apply.
        queue.apply(w);
        w.insert_resource(std::move(map));
        // The hero stands by the walker, so its set re-poses.
        commands.spawn(player::Player{}, engine::render::Transform::from_translation({12800, 12500, 0}));
        queue.apply(w);
    }
    // One sample per pixel, so that multisampling does not mix edge colours into the counts.
    engine::render::Camera cam;
    cam.msaa_samples = 1;
    const glm::vec3 middle = world::to_engine({13050, 12500, 0});
    w.spawn(std::move(cam), engine::render::Camera3d{}, engine::render::Projection{},
            engine::render::Transform::from_translation(middle + glm::vec3(0, 900, 300)).looking_at(middle),
            engine::render::GlobalTransform{});

    const auto first = capture(0);
    const auto [before, at_before] = magenta(first);
    EXPECT_GT(before, std::size_t(W * H) / 30) << "the walker stands left of the middle";
    EXPECT_LT(at_before, float(W) / 2);
    // The floor's own green has no red in it. Red between 40 and 150, with green still at least 61
    // higher, therefore shows that another layer was blended over it.
    std::size_t greyed = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4)
        greyed += first.rgba[i] > 40 && first.rgba[i] < 150 && first.rgba[i + 1] > first.rgba[i] + 60;
    EXPECT_GT(greyed, std::size_t(W * H) / 30) << "the green floor, greyed by the glaze over it";

    for (int i = 0; i < 4; ++i) app.update();  // 0.4 s more at 4 keys a second: about 60 units
    const auto [after, at_after] = magenta(capture(1));
    EXPECT_GT(after, std::size_t(W * H) / 30);
    EXPECT_GT(at_after, at_before + 2.0f) << "it walked along x";
}

}  // namespace
