// Fires drawn offscreen through the window, the renderer and the asset plug-in: a pyre and a
// torch on a black map light the screen in orange above their markers and nowhere far from
// them. The picture goes to the build folder as fire-render.png. Skipped without GL.
#include <gtest/gtest.h>

#include <chrono>

#include "assets/plugin.hpp"
#include "fire/plugin.hpp"
#include "fire/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/screen/capture.hpp"
#include "vocab/world/map.hpp"
#include "support/paths/paths.hpp"

namespace tf = test_formats;

namespace {

using engine::ecs::Entity;
using engine::render::Transform;

constexpr float W = 640, H = 480;
constexpr float VIEW = 600;  // world units the view is high
constexpr glm::vec3 CENTRE{12800, 12800, 0};
const glm::quat ROOT{0.70710677f, -0.70710677f, 0.0f, 0.0f};  // game frame (z up) into the engine's

// A soft orange blob on black, brightest in the middle.
tf::Pic blob(std::uint32_t size) {
    tf::Pic p = tf::Pic::solid(size, size, 0, 0, 0);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            const float dx = (float(x) + 0.5f) / float(size) - 0.5f, dy = (float(y) + 0.5f) / float(size) - 0.5f;
            const float k = std::max(0.0f, 1 - 4 * (dx * dx + dy * dy));
            std::uint8_t* px = p.at(x, y);
            px[0] = std::uint8_t(250 * k), px[1] = std::uint8_t(130 * k), px[2] = std::uint8_t(40 * k);
        }
    return p;
}

struct FireRender : ::testing::Test {
    tf::TempDir folder{"fire-render"};
    engine::app::App app;
    Transform eye;
    Entity root;

    void SetUp() override {
        tf::use_folders(folder.path());
        for (const char* p : {"Effect/fantaF.OZJ", "Effect/Fire01.OZJ"})
            tf::write(folder.path() / "Data" / p, tf::ozj(blob(32)));
        if (!support::open_window(app, "fire render test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        Transform r;
        r.rotation = ROOT;
        root = app.world().spawn(r, engine::render::Visibility::Inherited);
        world::Map map;
        map.root = root;
        app.insert_resource(std::move(map));
        eye = Transform::from_translation(world::to_engine(CENTRE + glm::vec3(0, -800, 300)))
                  .looking_at(world::to_engine(CENTRE + glm::vec3(0, 0, 150)), {0, 1, 0});
        engine::render::Camera cam;
        cam.msaa_samples = 1;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        engine::render::Orthographic ortho{.fixed_height = VIEW};
        ortho.near = -4000, ortho.far = 4000;
        app.world().spawn(cam, engine::render::Camera3d{}, engine::render::Projection{ortho}, eye, player::OrbitCam{});
        app.add_plugins(fire::FirePlugin{});
    }
    template <class Marker>
    void mark(glm::vec3 at, Marker m) {
        app.world().spawn(Transform::from_translation(at), engine::render::Visibility::Inherited, m,
                          engine::ecs::ChildOf{root});
    }
    glm::vec2 pixel(glm::vec3 game) const {
        const glm::vec3 v = glm::inverse(eye.matrix()) * glm::vec4(world::to_engine(game), 1);
        return {W / 2 + v.x / VIEW * H, H / 2 - v.y / VIEW * H};
    }
    // The summed colour of the window's pixels in a box around a game point.
    glm::vec3 around(const engine::render::Image& im, glm::vec3 game, int half) const {
        return support::box_sum(im, pixel(game), half);
    }
};

TEST_F(FireRender, APyreAndATorchBurnOrangeAboveTheirMarkers) {
    const glm::vec3 pyre = CENTRE + glm::vec3(-120, 0, 0), torch = CENTRE + glm::vec3(120, 0, 120);
    mark(pyre, fire::Pyre{1.0f, 1.0f});
    mark(torch, fire::Torch{{0, 0, 0}});
    for (int i = 0; i < 30; ++i) app.update();
    const engine::render::Image im = support::capture(app);
    (void)engine::render::save_image(support::binary_dir() + "/fire-render.png", im.width, im.height, im.rgba);
    const glm::vec3 above_pyre = around(im, pyre + glm::vec3(0, 0, 60), 20);
    const glm::vec3 at_torch = around(im, torch, 20);
    const glm::vec3 far_off = around(im, CENTRE + glm::vec3(0, 0, 450), 20);
    EXPECT_GT(above_pyre.r, 100) << "blazes rise over the pyre";
    EXPECT_GT(above_pyre.r, above_pyre.g);
    EXPECT_GT(above_pyre.g, above_pyre.b) << "orange";
    EXPECT_GT(at_torch.r, 20) << "the torch's sprites stay round its light point";
    EXPECT_LT(far_off.r + far_off.g + far_off.b, 1) << "nothing drawn far above them";
}

}  // namespace
