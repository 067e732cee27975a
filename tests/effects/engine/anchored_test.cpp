// Sprites anchored to a bone of a posed figure, drawn by the effect plug-in after animate: each
// sits on the bone the figure is drawn with, frame by frame, for a figure posed every frame and
// for a far one posed every second frame, which keeps its pose on the frames between.
#include <gtest/gtest.h>

#include <string_view>

#include "effects/engine/poses.hpp"
#include "effects/engine/scene.hpp"
#include "effects/plugin.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/lod.hpp"
#include "engine/render/skin.hpp"
#include "tests/assets/figures.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/player/player.hpp"
#include "world/light.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;

constexpr glm::vec3 LOCAL{10, 0, 0};  // off the arm's axis, so the arm's turn moves it

struct Anchored : figures::App {
    Entity hero, far;

    void SetUp() override {
        figures::App::SetUp();
        pose_on_gpu(true);
        app.insert_state(login::Screen::Playing);
        app.init_resource<world::TerrainLights>();
        app.world().resource_mut<world::Map>()->root =
            app.world().spawn(Transform{}, engine::render::GlobalTransform{});
        app.add_plugins(effects::EffectsPlugin{});
        hero = spawn({part(model)});
        app.world().insert(hero, player::Player{});
        far = spawn({part(model)}, 1000, 1010);
        app.world().get_mut<Transform>(far)->translation.z = -300;  // farther from the eye than 1.15 x the hero
        for (const Entity e : {hero, far}) app.world().get_mut<assets::Animated>(e)->speed = 1.5f;
        // Looking down from over the hero into a small picture: the far figure about 200
        // pixels high, at level 3, which poses every second frame.
        auto& images = app.world().resource<assets::Images>();
        engine::render::Camera cam;
        cam.target = engine::render::RenderTarget::to_image(
            images.add(engine::render::Image::solid(64, 64, engine::render::BLACK)));
        app.world().spawn(cam, engine::render::Camera3d{}, player::OrbitCam{},
                          engine::render::Projection{engine::render::Orthographic{.fixed_height = FIXED_HEIGHT}},
                          Transform::from_xyz(1000, 1000, 500));
    }

    static constexpr float FIXED_HEIGHT = 40.0f;

    void anchor(Entity figure, std::string_view texture) {
        effects::Particle p;
        p.texture = texture;
        p.life = 1000;
        p.size = 1;
        p.anchor = effects::Anchor::bone(figure, 1, LOCAL);
        (void)app.world().resource_mut<effects::Scene>().bypass_change_detection().push(p);
    }
    // Where the sprite of `texture` is drawn: its quad's centre in the world.
    glm::vec3 sprite_at(std::string_view texture) {
        const auto& scene = app.world().resource<effects::Scene>();
        const auto& batch = scene.batches.at({texture, effects::Blend::Add});
        const auto& mesh = app.world().resource<assets::Meshes>().get(batch.mesh);
        glm::vec3 sum{0.0f};
        for (std::size_t k = 0; k < 4; ++k) sum += mesh.positions.at(k);
        return sum / 4.0f + app.world().get<Transform>(hero).translation;
    }
    // Where the figure's bone 1 is drawn this frame.
    glm::vec3 bone_at(Entity figure) {
        const auto& bones = app.world().get<engine::render::Pose>(figure).bones;
        return effects::through(app.world().get<Transform>(figure), bones.at(1), LOCAL);
    }
    std::vector<glm::mat4> bones(Entity figure) { return app.world().get<engine::render::Pose>(figure).bones; }
};

TEST_F(Anchored, ASpriteOnABoneSitsWhereTheFigureIsDrawnAlsoBetweenAFarFiguresPoses) {
    for (int f = 0; f < 4; ++f) app.update();  // cameras sized, levels taken
    ASSERT_EQ(app.world().get<engine::render::Pose>(far).level, 3) << "raise or lower FIXED_HEIGHT";
    ASSERT_EQ(app.world().get<engine::render::Pose>(hero).level, 0);
    anchor(hero, "Effect/Near.OZJ");
    anchor(far, "Effect/Far.OZJ");
    int held = 0, posed = 0;
    for (int f = 0; f < 6; ++f) {
        const auto before = bones(far);
        app.update();
        (bones(far) == before ? held : posed) += 1;
        EXPECT_NEAR(glm::distance(sprite_at("Effect/Near.OZJ"), bone_at(hero)), 0.0f, 1e-3f) << "frame " << f;
        EXPECT_NEAR(glm::distance(sprite_at("Effect/Far.OZJ"), bone_at(far)), 0.0f, 1e-3f) << "frame " << f;
    }
    EXPECT_EQ(held, 3) << "the far figure keeps its pose every second frame";
    EXPECT_EQ(posed, 3);
}

}  // namespace
