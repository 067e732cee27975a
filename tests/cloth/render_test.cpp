// A cape drawn offscreen through the window, the renderer and the asset plug-in: a red cape
// on a black screen hangs below its shoulder bone, and nothing is drawn far above it. The
// picture goes to the build folder as cloth-render.png. Skipped without GL.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/quaternion.hpp>

#include "assets/plugin.hpp"
#include "cloth/plugin.hpp"
#include "cloth/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/formats/skeleton.hpp"
#include "support/screen/capture.hpp"
#include "vocab/world/rotation.hpp"
#include "support/paths/paths.hpp"

namespace tf = test_formats;

namespace {

using engine::ecs::Entity;
using engine::render::Transform;

constexpr float W = 640, H = 480;
constexpr float VIEW = 600;
constexpr glm::vec3 CENTRE{12800, 12800, 0};
const glm::quat ROOT{0.70710677f, -0.70710677f, 0.0f, 0.0f};  // game frame (z up) into the engine's

struct ClothRender : ::testing::Test {
    tf::TempDir folder{"cloth-render"};
    engine::app::App app;
    Transform eye;
    Entity root;

    void SetUp() override {
        tf::use_folders(folder.path());
        tf::write(folder.path() / "Data/Player/DarklordRobe.OZT", tf::ozt(tf::Pic::solid(16, 16, 220, 30, 30)));
        if (!support::open_window(app, "cloth render test")) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        Transform r;
        r.rotation = ROOT;
        root = app.world().spawn(r, engine::render::Visibility::Inherited);
        eye = Transform::from_translation(world::to_engine(CENTRE + glm::vec3(0, -800, 300)))
                  .looking_at(world::to_engine(CENTRE + glm::vec3(0, 0, 150)), {0, 1, 0});
        engine::render::Camera cam;
        cam.msaa_samples = 1;
        cam.clear_color = engine::render::ClearColorConfig::custom(engine::render::BLACK);
        engine::render::Orthographic ortho{.fixed_height = VIEW};
        ortho.near = -4000, ortho.far = 4000;
        app.world().spawn(cam, engine::render::Camera3d{}, engine::render::Projection{ortho}, eye);
        app.add_plugins(cloth::ClothPlugin{});
    }
    glm::vec2 pixel(glm::vec3 game) const {
        const glm::vec3 v = glm::inverse(eye.matrix()) * glm::vec4(world::to_engine(game), 1);
        return {W / 2 + v.x / VIEW * H, H / 2 - v.y / VIEW * H};
    }
    glm::vec3 around(const engine::render::Image& im, glm::vec3 game, int half) const {
        return support::box_sum(im, pixel(game), half);
    }
};

// Bone i stands at (i, 0, 150) in the model's space, turned as a figure's bones are: its own x
// along the model's z, so that cloth coordinates line up with the model's axes.
std::shared_ptr<const vorn::Bmd> skeleton() {
    const glm::quat turn = glm::quat_cast(glm::mat3(glm::vec3(0, 0, 1), glm::vec3(0, -1, 0), glm::vec3(1, 0, 0)));
    return test_formats::bone_row(30, 150, turn);
}

TEST_F(ClothRender, ARedCapeHangsBelowItsShoulders) {
    actors::Actor who;
    who.class_ = 2;
    who.look = net::WornSet{};
    assets::Animated anim;
    anim.model = skeleton();
    assets::PartMeshes cape;
    cape.part.shine.kind = assets::ItemKind{13, 30};
    anim.parts = {cape};
    app.world().spawn(who, std::move(anim), Transform::from_translation(CENTRE), engine::render::Visibility::Inherited,
                      engine::ecs::ChildOf{root});
    for (int i = 0; i < 30; ++i) app.update();
    const engine::render::Image im = support::capture(app);
    (void)engine::render::save_image(support::binary_dir() + "/cloth-render.png", im.width, im.height, im.rgba);
    const glm::vec3 middle = around(im, CENTRE + glm::vec3(19, 0, 60), 10);
    const glm::vec3 side = around(im, CENTRE + glm::vec3(-20, 0, 100), 5);
    const glm::vec3 above = around(im, CENTRE + glm::vec3(19, 0, 400), 20);
    EXPECT_GT(middle.r, 100) << "the cape covers the middle below the shoulders";
    EXPECT_GT(middle.r, 1.5f * middle.g) << "red";
    EXPECT_GT(side.r, 50) << "the cape is as wide as the shoulders";
    EXPECT_LT(above.r + above.g + above.b, 1) << "nothing above the shoulders";
}

}  // namespace
