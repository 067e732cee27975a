// The aurora shader drawn offscreen: one generated curtain seen from the side glows, greenest
// low down, over a black sky, and zooming out to twice the default distance dims it to 0.6.
// The picture goes to the build folder as ambience-aurora.png. Skipped without a GL context.
#include <gtest/gtest.h>

#include <chrono>

#include "ambience/ambience.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "support/screen/capture.hpp"
#include "vocab/world/map.hpp"
#include "vorn/terrain.hpp"
#include "support/paths/paths.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;
using Customs = engine::asset::Assets<engine::render::CustomMaterial>;
const glm::quat ROOT{0.70710677f, -0.70710677f, 0.0f, 0.0f};  // game frame (z up) into the engine's

struct AuroraRender : ::testing::Test {
    engine::app::App app;
    engine::asset::Handle<engine::render::CustomMaterial> material;

    void SetUp() override {
        if (!support::open_window(app, "aurora render test")) GTEST_SKIP() << "no GL context can be created here";
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        vorn::Terrain flat;
        flat.height.assign(vorn::CELLS, 0.0f);
        const ambience::CurtainCell cell{20, 20};
        auto curtain = ambience::curtain_mesh(cell, flat);
        auto& w = app.world();
        Transform root;
        root.rotation = ROOT;
        const Entity map = w.spawn(root, engine::render::Visibility::Inherited);
        material = w.resource<Customs>().add(ambience::aurora_material({}));
        w.spawn(engine::render::Mesh3d{w.resource<engine::asset::Assets<engine::render::Mesh>>().add(std::move(curtain.mesh))},
                engine::render::CustomMaterial3d{material}, Transform{}, engine::render::Visibility::Inherited,
                engine::render::NoFrustumCulling{}, engine::ecs::ChildOf{map});
        // From the curtain's side, 6000 units off across its 45-degree run, a little above its foot.
        const glm::vec3 at = curtain.anchor + glm::vec3(0, 0, 900);
        const glm::vec3 from = at + glm::vec3(-4243, 4243, 300);
        engine::render::Camera cam;
        cam.msaa_samples = 1;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        engine::render::Perspective lens;
        lens.fov_y = 0.9f;
        lens.near = 20;
        lens.far = 30000;
        w.spawn(cam, engine::render::Camera3d{}, engine::render::Projection{lens},
                Transform::from_translation(world::to_engine(from)).looking_at(world::to_engine(at), {0, 1, 0}));
        app.update();
    }

    // The linear colour summed over rows [y0, y1).
    static glm::vec3 rows(const engine::render::Image& im, std::uint32_t y0, std::uint32_t y1) {
        glm::vec3 sum{0.0f};
        for (std::size_t i = std::size_t(y0) * im.width * 4; i < std::size_t(y1) * im.width * 4; i += 4)
            for (int c = 0; c < 3; ++c) sum[c] += engine::render::srgb_to_linear(im.rgba[i + std::size_t(c)] / 255.0f);
        return sum;
    }
    static glm::vec3 total(const engine::render::Image& im) { return rows(im, 0, im.height); }
};

TEST_F(AuroraRender, GlowsGreenAndDimsWhenZoomedOut) {
    const engine::render::Image near = support::capture(app);
    (void)engine::render::save_image(support::binary_dir() + "/ambience-aurora.png", near.width, near.height,
                                     near.rgba);
    const glm::vec3 lit = total(near);
    ASSERT_GT(lit.g, 50) << "the curtain glows over the black sky";
    // The lit rows: green along the fringe at the bottom, rose and violet high up.
    std::uint32_t top = near.height, bottom = 0;
    for (std::uint32_t y = 0; y < near.height; ++y) {
        const glm::vec3 r = rows(near, y, y + 1);
        if (r.r + r.g + r.b < 1) continue;
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    ASSERT_LT(top + 40, bottom);
    const glm::vec3 fringe = rows(near, bottom - 12, bottom + 1), high = rows(near, top, (top + bottom) / 2);
    EXPECT_GT(fringe.g, fringe.r) << "green at the fringe";
    EXPECT_GT(high.r, high.g) << "rose high up";

    ambience::set_aurora_distance(app.world().resource_mut<Customs>()->get_mut(material), 2 * 1736.0f);
    const glm::vec3 far = total(support::capture(app));
    const float ratio = (far.r + far.g + far.b) / (lit.r + lit.g + lit.b);
    EXPECT_NEAR(ratio, 0.6f, 0.05f) << "the zoom clamp; the near fade still passes everything this far off";
}

}  // namespace
