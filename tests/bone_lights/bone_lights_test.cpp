// Bone lights: the light table, the lights a monster gets once (and a player or an unlisted
// kind none), where they stand on their bones, their spin, size under a scaled parent, pulse
// and fade, and that they keep still while no camera exists.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "assets/cache.hpp"
#include "bone_lights/plugin.hpp"
#include "bone_lights/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/sandbox.hpp"

namespace {

namespace tf = test_formats;
using bone_lights::BoneLight;
using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

TEST(BoneLightTable, EveryRowAsWritten) {
    support::TableDigest d;
    // Offset and colour are unpacked into arrays so that each component enters the digest; a
    // changed number in any column shows up.
    for (const auto& r : bone_lights::light_rows())
        d.row(r.kind, r.texture, r.bone, r.swing, r.base, r.scale, std::array{r.offset.x, r.offset.y, r.offset.z},
              std::array{r.colour.r, r.colour.g, r.colour.b}, r.spin);
    EXPECT_EQ(d.rows(), 46u);
    EXPECT_TRUE(d.check("a9fee268a2423b90"));
    EXPECT_EQ(bone_lights::lights_of(48).size(), 10u);
    // Kind 5 has no lights, which is why the app test below uses it as the unlisted monster.
    EXPECT_TRUE(bone_lights::lights_of(5).empty());
}

TEST(BoneLightPulse, FromBaseMinusSwingToBasePlusSwing) {
    // Fields in order: kind, texture, bone, swing, base, scale, offset, colour, spin.
    const bone_lights::LightRow row{4, "eye01.OZJ", 22, 0.3f, 0.8f, 1, {}, {1, 1, 1}, 0};
    const float pi = 3.14159265f;
    // Brightness is base + swing * sin(ms * 0.002). At 0 ms the sine is 0; at 250 pi it is 1,
    // giving 0.8 + 0.3 = 1.1; at 750 pi it is -1, giving 0.5.
    EXPECT_NEAR(bone_lights::brightness(row, 0), 0.8f, 1e-5f);
    EXPECT_NEAR(bone_lights::brightness(row, 250 * pi), 1.1f, 1e-5f);
    EXPECT_NEAR(bone_lights::brightness(row, 750 * pi), 0.5f, 1e-4f);
}

// A model of 40 bones, bone i standing at (i, 0, 0).
std::shared_ptr<const vorn::Bmd> skeleton() { return test_formats::bone_row(40, 0); }

class BoneLightsApp : public support::Sandbox {
protected:
    BoneLightsApp() : Sandbox("vorn-bone-lights", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        // The only texture on disk. Its unequal sides show up in the light's scale, and any other
        // texture is missing and takes the fallback size.
        tf::write(root / "Data/Effect/eye01.OZJ", tf::ozj(tf::Pic::solid(16, 8, 255, 255, 255)));
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update moves the clock by a fixed 40 ms, so spin and pulse can be computed exactly.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        // Kept in a member because the last test despawns it to see the lights stop.
        camera = app.world().spawn(player::OrbitCam{}, engine::render::GlobalTransform{});
        app.add_plugins(bone_lights::BoneLightsPlugin{});
    }
    // An actor without a kind stands for a player. The global transform is filled in by hand from
    // the local one, so a parent's scale is there from the first frame.
    Entity actor(std::optional<std::uint16_t> kind, float scale = 1) {
        actors::Actor a;
        a.kind = kind;
        assets::Animated anim;
        anim.model = skeleton();
        Transform t = Transform::from_scale(glm::vec3(scale));
        return app.world().spawn(a, std::move(anim), t, engine::render::GlobalTransform{t.matrix()});
    }
    // Returns lights in query order; the tests count on this matching the table order, with the
    // bone 22 eye first.
    std::vector<Entity> lights_of(Entity parent) {
        std::vector<Entity> out;
        for (auto [e, l, link] : app.world().query<Entity, const BoneLight, const engine::ecs::ChildOf>())
            if (link.parent == parent) out.push_back(e);
        return out;
    }
    // Returns a copy, so a colour read before an update can be compared with one read after it.
    engine::render::Color colour(Entity light) {
        const auto h = app.world().get<engine::render::MeshMaterial3d>(light).material;
        return app.world().resource<assets::Materials>().get(h).base_color;
    }
    engine::App app;
    Entity camera;
};

TEST_F(BoneLightsApp, AKindFourMonsterGetsItsTwoEyesOnBones22And23) {
    const Entity m = actor(4);
    const Entity player = actor(std::nullopt);
    const Entity plain = actor(5);
    app.update();
    app.update();
    // Lit marks an actor as dealt with, even one that received no lights.
    for (Entity e : {m, player, plain}) EXPECT_TRUE(app.world().has<bone_lights::Lit>(e));
    EXPECT_TRUE(lights_of(player).empty());
    EXPECT_TRUE(lights_of(plain).empty());
    const auto eyes = lights_of(m);
    ASSERT_EQ(eyes.size(), 2u) << "given once, not again on later frames";
    const glm::vec3 want[] = {{27, 0, 0}, {18, 0, 0}};  // bone 22 + 5 along x, bone 23 - 5
    for (std::size_t i = 0; i < 2; ++i) {
        const Transform& t = app.world().get<Transform>(eyes[i]);
        EXPECT_NEAR(glm::distance(t.translation, want[i]), 0, 1e-4f) << i;
        // Width and height come from the picture, 16 by 8, times the row's scale.
        EXPECT_EQ(t.scale, glm::vec3(16, 8, 1)) << "the texture's pixels times 1.0";
        const auto c = colour(eyes[i]);
        EXPECT_EQ(c.r, c.b) << "white";
        EXPECT_EQ(c.a, 1);
    }
    // Pulse and fade are written into the material's base colour, so a shared material would force
    // one brightness on both eyes.
    EXPECT_NE(app.world().get<engine::render::MeshMaterial3d>(eyes[0]).material,
              app.world().get<engine::render::MeshMaterial3d>(eyes[1]).material)
        << "a material of its own each";
}

TEST_F(BoneLightsApp, LightningOfKind237SpinsBothWaysAndAScaledParentKeepsTheirSize) {
    const Entity m = actor(237, 2.0f);
    for (int i = 0; i < 26; ++i) app.update();  // one second
    const auto bolts = lights_of(m);
    ASSERT_EQ(bolts.size(), 2u);
    const glm::quat a = app.world().get<Transform>(bolts[0]).rotation, b = app.world().get<Transform>(bolts[1]).rotation;
    const float ms = float(app.world().resource<engine::time::Time<>>().elapsed_secs_f64() * 1000);
    // Both bolts turn in opposite directions, so the rotation between them is twice the spin:
    // after 1000 ms, 2 * 20 = 40 degrees. Taking the relative rotation cancels the part they have
    // in common.
    EXPECT_NEAR(glm::degrees(glm::angle(glm::inverse(b) * a)), 2 * 20 * ms / 1000, 0.05f) << "20 degrees a second each way";
    const glm::vec3 s = app.world().get<Transform>(bolts[0]).scale;
    // 64 * 0.3 / 2 = 9.6 locally, which the parent's scale of 2 brings back to 19.2.
    EXPECT_NEAR(s.x, 64 * 0.3f / 2, 1e-4f) << "no texture: 64 pixels; halved under a parent scaled by 2";
}

TEST_F(BoneLightsApp, FadingWithTheMonsterAndStillWithoutCamera) {
    const Entity m = actor(4);
    app.update();
    app.update();
    const Entity eye = lights_of(m).at(0);
    app.world().insert(m, assets::Fade{0.5f, 0.5f, 0});
    app.update();
    // Read after the update, so the formula uses the same clock value as the frame that set the
    // colour.
    const float ms = float(app.world().resource<engine::time::Time<>>().elapsed_secs_f64() * 1000);
    // The fade multiplies the whole pulse: at alpha 0.5 the value runs between 0.25 and 0.55.
    EXPECT_NEAR(colour(eye).r, 0.5f * (0.8f + 0.3f * std::sin(ms * 0.002f)), 1e-4f);
    EXPECT_EQ(colour(eye).a, 1) << "alpha stays";
    // An alpha this close to zero already hides the light, before it reaches zero.
    app.world().get_mut<assets::Fade>(m)->alpha = 0.005f;
    app.update();
    EXPECT_EQ(app.world().get<Visibility>(eye), Visibility::Hidden);

    app.world().despawn(camera);
    const Transform before = app.world().get<Transform>(eye);
    const auto c = colour(eye);
    // Gives the lights something to react to: with the alpha back at 1 and the clock moving on, a
    // light still being updated would change colour.
    app.world().get_mut<assets::Fade>(m)->alpha = 1;
    app.update();
    EXPECT_EQ(app.world().get<Transform>(eye), before);
    EXPECT_EQ(colour(eye), c);
}

}  // namespace
