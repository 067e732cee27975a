// Effect models: still models with their meshes built once, their own plain and blended
// materials (dark, forced, negative alpha), the first mesh hidden, the texture search and its
// logs, shading of arrow models by their normals and VORN_FLAT_SHADE; models playing their
// action; held items at their size with their fade; the weapon size table.
#include <gtest/gtest.h>

#include <functional>

#include "effects/engine/fxs.hpp"
#include "effects/engine/models.hpp"
#include "engine/base/env.hpp"
#include "engine/render/components.hpp"
#include "items/kinds.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"
#include "vocab/ambience/raven_fx.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
using engine::render::AlphaMode;
using engine::render::Color;

// A model of `n` one-triangle meshes, their textures named as given (normals straight up).
tf::Model meshes(std::initializer_list<const char*> textures) {
    tf::Model m = tf::tiny_model();
    // Copied before the clear below, which would destroy the mesh a reference pointed to. Each
    // mesh built here has this same shape and differs only in its texture name.
    const tf::Mesh one = m.meshes[0];
    m.meshes.clear();
    for (const char* t : textures) {
        tf::Mesh mesh = one;
        mesh.texture = t;
        m.meshes.push_back(mesh);
    }
    return m;
}

// Fxs is a system parameter, so a test can't hold one itself. A test leaves a closure in `job`,
// and the system added in SetUp runs it within one update.
struct Models : fx_test::FxApp {
    tf::TempDir folder{"effects-models"};
    std::function<void(Fxs&)> job;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        // The folders are set before the app starts, so the loads that follow look in the
        // temporary directory.
        tf::use_folders(folder.path());
        FxApp::SetUp();
        app.add_systems(engine::app::Update, [this](Fxs fxs) {
            if (!job) return;
            job(fxs);
            // Cleared after one run, or each later frame would spawn again. The closure also holds
            // references to locals of run(), which are dead once that call returns.
            job = nullptr;
        });
        app.update();
    }
    void put(const std::string& path, const tf::Model& m) { tf::write(folder / "Data" / path, tf::bmd10(m)); }
    void texture(const std::string& path, std::uint8_t grey = 200) {
        tf::write(folder / "Data" / path, tf::ozj(tf::Pic::solid(2, 2, grey, grey, grey)));
    }
    // Runs one call with the effect parameter in a frame; its commands are applied after it.
    std::optional<Entity> run(std::function<std::optional<Entity>(Fxs&)> f) {
        std::optional<Entity> out;
        job = [&](Fxs& fxs) { out = f(fxs); };
        app.update();
        return out;
    }
    std::optional<Entity> still(std::string_view path, StillLook look = {}, glm::vec3 at = {1000, 1000, 0}) {
        return run([&](Fxs& fxs) { return fxs.still_with(path, Transform::from_translation(at), look); });
    }
    std::vector<Entity> kids(Entity e) {
        const auto* c = app.world().try_get<engine::ecs::Children>(e);
        // A model without parts has no Children component and yields an empty list. The list is a
        // copy, so it stays usable after later spawns.
        return c ? std::vector<Entity>(c->begin(), c->end()) : std::vector<Entity>{};
    }
    const engine::render::StandardMaterial& material(assets::MaterialHandle h) {
        return app.world().resource<assets::Materials>().get(h);
    }
    const Still& still_of(Entity e) { return app.world().get<Still>(e); }
    void light(float v) {
        // Writing without marking the map as changed keeps systems that watch for map changes from
        // reacting to a test's light.
        world::Map& map = app.world().resource_mut<world::Map>().bypass_change_detection();
        // The same light is written to every cell, so it doesn't matter where a model is placed.
        map.terrain.light.assign(vorn::CELLS, glm::vec3(v));
    }
};

TEST_F(Models, AStillModelSharesItsMeshesAndMakesItsOwnMaterials) {
    put("Skill/Twin.bmd", meshes({"a.jpg", "b.jpg"}));
    texture("Skill/a.OZJ");
    texture("Effect/b.OZJ");  // found in a standard folder
    light(0.5f);
    // Ground light 0.5 plus this gives 0.6, 0.7 and 1.2. Only blue passes 1, which separates the
    // unlimited light on the component from the limited colour in the material.
    const auto first = still("Skill/Twin.bmd", {.light_add = {0.1f, 0.2f, 0.7f}});
    ASSERT_TRUE(first);
    EXPECT_TRUE(app.world().has<FxModel>(*first));
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(*first).parent, root);
    // Taken by value because it's compared with the second model after another spawn, which may
    // move the components.
    const Still s = still_of(*first);
    EXPECT_TRUE(s.follows_light);
    EXPECT_NEAR(s.light.b, 1.2f, 1e-6f) << "no limit on the light itself";
    ASSERT_EQ(s.plain_materials.size(), 2u);
    EXPECT_TRUE(s.blend_materials.empty());
    const Color c = material(s.plain_materials[1]).base_color;
    EXPECT_NEAR(c.r, 0.6f, 1e-6f);
    EXPECT_EQ(c.b, 1.0f) << "the material's colour is limited to 1";
    EXPECT_EQ(kids(*first).size(), 2u);
    EXPECT_TRUE(app.world().has<engine::render::NoFrustumCulling>(kids(*first)[0]));
    EXPECT_EQ(log.count(SKIN_FOUND), 1);

    const auto second = still("Skill/Twin.bmd");
    const auto mesh_of = [&](Entity e) { return app.world().get<engine::render::Mesh3d>(kids(e)[0]).mesh; };
    // Equal handles mean the second model was given the first one's mesh, not an equal copy.
    EXPECT_EQ(mesh_of(*first), mesh_of(*second)) << "meshes built once per file";
    EXPECT_NE(still_of(*second).plain_materials[0], s.plain_materials[0]) << "materials made per spawn";
    EXPECT_EQ(log.count(SKIN_FOUND), 1) << "logged only when the meshes were built";
    EXPECT_EQ(scene().model_meshes.size(), 1u);
}

TEST_F(Models, AnUnreadableModelSpawnsNothingAMissingTextureIsWarnedEachTime) {
    // Failure comes back as an empty optional, so a caller has to check before using the entity.
    EXPECT_FALSE(still("Skill/None.bmd"));
    put("Skill/Bare.bmd", meshes({"gone.jpg"}));
    ASSERT_TRUE(still("Skill/Bare.bmd"));
    ASSERT_TRUE(still("Skill/Bare.bmd"));
    // Materials are made per spawn, so the texture is looked for again each time even though the
    // meshes are already built. The missing texture doesn't stop the model from spawning.
    EXPECT_EQ(log.count(MISSING_MODEL_TEXTURE), 2);
}

TEST_F(Models, DarkBlendsEveryMeshInvertedAndMultiplied) {
    put("Skill/Dark.bmd", meshes({"a.jpg", "hidden_h.jpg", "c.jpg"}));
    struct Row {
        float alpha;
        Color dark, add;  // the blended colour with and without dark (light 1, blend_mesh 254)
    };
    // The alpha is limited to 0..1 in both ways of blending, so -1 acts as 0 and 3 as 1. Dark
    // keeps the colour white and carries it in the alpha channel; additive blending multiplies it
    // into the colour and leaves alpha at 1.
    const Row rows[] = {{0.4f, Color::linear(1, 1, 1, 0.4f), Color::linear(0.4f, 0.4f, 0.4f, 1)},
                        {-1, Color::linear(1, 1, 1, 0), Color::linear(0, 0, 0, 1)},
                        {3, Color::linear(1, 1, 1, 1), Color::linear(1, 1, 1, 1)}};
    for (const Row& r : rows) {
        const auto dark = still("Skill/Dark.bmd", {.dark = true, .alpha = r.alpha});
        // A copy, because the second spawn in this round may move the component.
        const Still d = still_of(*dark);
        ASSERT_EQ(d.blend_materials.size(), 2u) << "the script hides mesh 1";
        EXPECT_TRUE(d.plain_materials.empty());
        EXPECT_EQ(material(d.blend_materials[0]).alpha_mode, AlphaMode::Multiply);
        EXPECT_EQ(material(d.blend_materials[0]).base_color, r.dark) << r.alpha;
        // 254 stands for every mesh, so both visible ones turn additive; a smaller number picks
        // one mesh by its index.
        const auto add = still("Skill/Dark.bmd", {.blend_mesh = 254, .alpha = r.alpha});
        const Still& a = still_of(*add);
        ASSERT_EQ(a.blend_materials.size(), 2u);
        EXPECT_EQ(material(a.blend_materials[1]).alpha_mode, AlphaMode::Add);
        EXPECT_EQ(material(a.blend_materials[1]).base_color, r.add) << r.alpha;
    }
    // The index counts the file's meshes, the hidden one included. Mesh 2 is blended, mesh 0 stays
    // plain and mesh 1 is hidden; counted after hiding, there would be no mesh 2 to blend.
    const auto one = still("Skill/Dark.bmd", {.blend_mesh = 2});
    EXPECT_EQ(still_of(*one).blend_materials.size(), 1u);
    EXPECT_EQ(still_of(*one).plain_materials.size(), 1u);
}

TEST_F(Models, HidingTheOnlyMeshLeavesAModelWithoutParts) {
    put("Skill/One.bmd", meshes({"a.jpg"}));
    // The tint replaces the ground's light instead of adding to it, so the model stops following
    // the light. The entity still exists without parts, which gives the caller something to move
    // and despawn.
    const auto e = still("Skill/One.bmd", {.hide_first = true, .tint = glm::vec3(0.3f)});
    ASSERT_TRUE(e);
    EXPECT_TRUE(kids(*e).empty());
    EXPECT_TRUE(still_of(*e).plain_materials.empty());
    EXPECT_FALSE(still_of(*e).follows_light) << "a tinted model";
    EXPECT_EQ(still_of(*e).light, glm::vec3(0.3f));
}

TEST(Shading, ByTheNormalUpToTheLightsInverse) {
    struct Row {
        glm::vec3 n, light;
        glm::vec4 want;
    };
    // Each channel is limited on its own by the inverse of its light, which itself goes no higher
    // than 2.31. In the last row the normal gives 1.44: light 0.5 allows 2 and leaves it, 0.8
    // allows 1.25 and cuts it, 1 allows 1.
    const Row rows[] = {
        {{0, 0, 1}, glm::vec3(0.2f), glm::vec4(glm::vec3(2.0f), 1)},          // up: 2.0, under k = 2.31
        {{0, 0, 1}, glm::vec3(1.0f), glm::vec4(1, 1, 1, 1)},                  // k = 1
        {{0, 0, -1}, glm::vec3(0.5f), glm::vec4(glm::vec3(0.2f), 1)},         // down: the floor
        {{1, 0, 0}, {0.5f, 0.8f, 1}, glm::vec4(1.44f, 1.25f, 1, 1)},          // 0.8 x 1.3 + 0.4
    };
    for (const Row& r : rows) {
        const glm::vec4 got = shade(r.n, r.light);
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], r.want[i], 1e-5f) << i;
    }
}

TEST_F(Models, AnArrowModelKeepsTheShadingOfItsFirstPlace) {
    // These go by the path alone: no model file has been written yet.
    EXPECT_TRUE(arrow_model("Skill/Arrow01.bmd"));
    EXPECT_TRUE(arrow_model("Skill/kcross.bmd"));
    EXPECT_FALSE(arrow_model("Skill/Fire01.bmd"));
    put("Skill/Arrow01.bmd", meshes({"a.jpg"}));
    light(0.1f);  // dark: k = 2.31, the upward normal's 2.0 stays
    const auto first = still("Skill/Arrow01.bmd");
    // Under full light a fresh shading of the same normal would be cut to 1. The second model
    // keeps 2 because it takes the meshes stored by the first.
    light(1.0f);
    const auto second = still("Skill/Arrow01.bmd");
    // From here on this name hides the helper meshes(), so any model file a test needs has to be
    // written above this line.
    const auto& meshes = app.world().resource<assets::Meshes>();
    const auto colour = [&](Entity e) {
        return meshes.get(app.world().get<engine::render::Mesh3d>(kids(e)[0]).mesh).colors.at(0);
    };
    EXPECT_EQ(colour(*first), glm::vec4(2, 2, 2, 1));
    EXPECT_EQ(colour(*second), glm::vec4(2, 2, 2, 1)) << "the shade key holds no light";
    // Logged once per spawn, also for the second model, which reuses the shaded meshes.
    EXPECT_EQ(log.count(ARROW_MODEL_LIT, "Skill/Arrow01.bmd"), 2);
    // Two sets are stored for the one file, and one of them is under the shade key.
    EXPECT_EQ(scene().model_meshes.size(), 2u);
    EXPECT_TRUE(scene().model_meshes.contains(shade_key("Skill/Arrow01.bmd")));
}

TEST_F(Models, FlatShadeEvenEmptyShowsArrowsAndSnowWithTheirPlainMeshes) {
    env::Scoped flat("VORN_FLAT_SHADE", "");
    EXPECT_FALSE(shaded_model("Skill/Snow02.bmd"));
    put("Skill/Snow02.bmd", meshes({"a.jpg"}));
    const auto e = still("Skill/Snow02.bmd");
    ASSERT_TRUE(e);
    // One stored set, where a shaded model leaves two. The count matters because at light 1
    // shading an upward normal gives 1 as well, so the colour below would look the same either
    // way.
    EXPECT_EQ(scene().model_meshes.size(), 1u);
    EXPECT_EQ(app.world().resource<assets::Meshes>().get(app.world().get<engine::render::Mesh3d>(kids(*e)[0]).mesh).colors.at(0),
              glm::vec4(1));
}

TEST_F(Models, APlayingModelPlaysItsFirstActionOrStandsStillAtSpeedZero) {
    put("Skill/Fire01.bmd", meshes({"a.jpg"}));
    light(0.9f);
    const auto play = run([](Fxs& fxs) {
        return fxs.model_playing("Skill/Fire01.bmd", Transform::from_translation({500, 500, 0}), 254, glm::vec3(0.5f),
                                 true, 1, 0.4f);
    });
    ASSERT_TRUE(play);
    // Used up before the next model is spawned, since a spawn may move the component this refers
    // to.
    const auto& a = app.world().get<assets::Animated>(*play);
    EXPECT_EQ(a.action, 0u);
    // 0.4 frames a tick at 25 ticks a second make 10 frames a second.
    EXPECT_NEAR(a.speed, 10.0f, 1e-5f) << "0.4 frames a tick";
    EXPECT_TRUE(a.looping);
    // 0.9 from the ground plus the 0.5 asked for. The second model below adds up the same 1.4 but
    // has no blend mesh, so it's held to 1.
    EXPECT_NEAR(app.world().get<assets::GroundLight>(*play).colour.r, 1.4f, 1e-5f) << "254 lifts the limit";
    EXPECT_FALSE(app.world().has<Still>(*play));
    const auto limited = run([](Fxs& fxs) {
        return fxs.model_playing("Skill/Fire01.bmd", Transform{}, std::nullopt, glm::vec3(0.5f), false, 1, 1);
    });
    EXPECT_EQ(app.world().get<assets::GroundLight>(*limited).colour, glm::vec3(1));
    // A speed of 0 takes the path of the still models: the result carries Still and no Animated,
    // the reverse of the first model.
    const auto still_one = run([](Fxs& fxs) {
        return fxs.model_playing("Skill/Fire01.bmd", Transform{}, std::nullopt, {}, true, 1, 0);
    });
    ASSERT_TRUE(still_one);
    EXPECT_TRUE(app.world().has<Still>(*still_one));
    EXPECT_FALSE(app.world().has<assets::Animated>(*still_one));
}

TEST_F(Models, AHeldItemAtItsSizeTranslucentBelowOne) {
    const auto kind = items::item(14, 21);
    ASSERT_TRUE(kind);
    put(std::string(kind->model), meshes({"a.jpg"}));
    EXPECT_EQ(held_size(14, 21), 0.5f) << "no ground size of its own";
    for (const float alpha : {1.0f, 0.5f}) {
        // Worn takes the index before the group, the reverse of item() and held_size() above: 21
        // is the index and 14 the group.
        const auto e = run([&](Fxs& fxs) { return fxs.weapon(net::Worn{21, 14, 3}, Transform{}, alpha); });
        ASSERT_TRUE(e);
        EXPECT_TRUE(app.world().has<FxModel>(*e));
        ASSERT_EQ(kids(*e).size(), 1u);
        const Entity held = kids(*e)[0];
        // The size sits on the child, not on the root that carries the caller's transform, so an
        // effect can move the root without losing the item's scale.
        EXPECT_EQ(app.world().get<Transform>(held).scale, glm::vec3(0.5f));
        EXPECT_EQ(app.world().get<assets::Animated>(held).speed, 0.0f);
        // At full opacity no Fade is added at all; the component appears only below 1.
        EXPECT_EQ(app.world().has<assets::Fade>(held), alpha < 1) << alpha;
    }
    EXPECT_FALSE(run([](Fxs& fxs) { return fxs.weapon(net::Worn{511, 15}, Transform{}, 1); })) << "no such kind";
}

// A row of the weapon size table as the table writes it: group, index, size.
std::string written(const WeaponSize& r) {
    // An unset group is written as "any other" and an unset index as "any", so a row that matches
    // broadly still has its own text. "below" is written only when there is an index to be below.
    std::string group = r.group ? std::to_string(*r.group) : "any other";
    if (r.other_group) group += " or " + std::to_string(*r.other_group);
    const std::string index = !r.index ? "any" : (r.below ? "below " : "") + std::to_string(*r.index);
    // A digest of one row is used just for its formatting, so numbers are written the same way in
    // each row's text.
    support::TableDigest one;
    one.row(group, index, r.size);
    return one.texts()[0];
}

TEST(WeaponSizes, AsWrittenFirstMatchingRow) {
    support::TableDigest digest;
    // The digest covers the whole table in order, so a changed size or two swapped rows alter it
    // even where the samples below would still match.
    for (const WeaponSize& r : WEAPON_SIZES) digest.text(written(r));
    EXPECT_EQ(digest.rows(), 7u);
    EXPECT_TRUE(digest.check("ccb8fdbe0f1db648"));
    struct Row {
        std::uint8_t group;
        std::uint16_t index;
        float size;
    };
    // The samples sit on both sides of a limit: in group 5 index 13 gives 0.7 and 14 gives 0.8,
    // and in group 12 the size changes between 3 and 4. The last pair, 0 and 0, shows the size of
    // an ordinary weapon.
    for (const Row r : {Row{3, 9, 0.7f}, {4, 0, 0.7f}, {5, 13, 0.7f}, {5, 14, 0.8f}, {12, 3, 0.5f}, {12, 4, 0.8f},
                        {14, 1, 1.0f}, {14, 21, 0.5f}, {15, 0, 0.7f}, {0, 0, 0.8f}})
        EXPECT_EQ(weapon_size(r.group, r.index), r.size) << int(r.group) << "/" << r.index;
}

// The raven's models dim to nothing as they swell: only blended meshes fade with that light;
// plain ones turn into dark sheets over the view.
TEST_F(Models, TheRavensWindAndDiveModelsAreBlendedEveryMesh) {
    put("Skill/AirForce.bmd", meshes({"wind.jpg", "wind.jpg"}));
    put("Skill/DarkLordSkill.bmd", meshes({"wedge.jpg"}));
    texture("Skill/wind.OZJ");
    texture("Skill/wedge.OZJ");
    struct Row {
        const char* name;
        ambience::RavenFx ask;
        std::uint8_t kind;
        std::size_t meshes;
    };
    const Row rows[] = {
        {"wind", {ambience::RavenFx::Trail{{1000, 1000, 300}, {10, 0, 45}}}, 80, 2},
        {"dive", {ambience::RavenFx::Rush{true, {1000, 1000, 300}, {}}}, 53, 1},
    };
    for (const Row& r : rows) {
        // The message is read and the effect and its model are spawned within the one update that
        // follows, so the query below already finds them.
        app.world().write_message(r.ask);
        app.update();
        std::optional<Entity> model;
        // The first round's effect may still be alive in the second, so the effect is picked by
        // its number. The optional starts empty each round, and an earlier model can't pass for
        // this one.
        for (const Fx& f : app.world().query<const Fx>())
            if (f.number() == r.kind) model = f.model;
        ASSERT_TRUE(model) << r.name;
        const Still& s = still_of(*model);
        EXPECT_TRUE(s.plain_materials.empty()) << r.name;
        ASSERT_EQ(s.blend_materials.size(), r.meshes) << r.name;
        for (const auto& m : s.blend_materials) EXPECT_EQ(material(m).alpha_mode, AlphaMode::Add) << r.name;
    }
}

}  // namespace
