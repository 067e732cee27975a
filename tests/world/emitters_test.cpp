// Emitters: puffers at the chimney bones and vents of Dodiduze, the sparkler on bone 3, flame
// spots and bubblers by type, glints at offsets or bone points with their sizes and seeds, and
// the spawned entities with their log lines.
#include "world/emitters.hpp"

#include <glm/gtc/quaternion.hpp>

#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "world/objects.hpp"

namespace {

using namespace logged::world;

using namespace world_test;

// Writes small models into a scratch data folder, has plan_emitters turn a list of map objects
// into an EmitterPlan, and checks the plan's positions and values directly. Other tests hand a
// plan to place_emitters and query the entities it leaves in the world. The object's type number
// only has meaning together with the world number, so each case gives both. When a model file is
// written again within a test, the asset cache is emptied before the next plan, so that the new
// file is read.
vorn::MapObj obj(std::int16_t kind, glm::vec3 at, glm::vec3 angles = {}, float scale = 1.0f) {
    vorn::MapObj o{};
    o.kind = kind;
    o.position = at;
    o.angles = angles;
    o.scale = scale;
    return o;
}

// A model of `bones` root bones, bone i at (10 i, 100, 0) and unturned.
tf::Model boned(std::size_t bones) {
    tf::Model m = tf::tiny_model();
    m.bones.clear();
    // The model's own bones were cleared above, so bone numbers run from 0 to bones - 1; asking
    // for bone 4 therefore takes at least five bones.
    for (std::size_t i = 0; i < bones; ++i) {
        tf::Bone b;
        b.keys.resize(1);
        // The one key holds a position and a zero rotation, so a bone's origin can be worked out
        // in the head: bone 3 is at (30, 100, 0).
        b.keys[0].push_back({{10.0f * float(i), 100, 0}, {0, 0, 0}});
        m.bones.push_back(b);
    }
    return m;
}

// Plans and placements run against one app, so its asset stores and cache last for the whole test.
class Emitters : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    void put_model(std::uint32_t world, std::int16_t type, const tf::Model& m) {
        tf::write(data() / worlds::object_file(world, type).value(), tf::bmd10(m));
    }
    world::EmitterPlan plan(std::uint32_t world, const std::vector<vorn::MapObj>& objects) {
        auto loader = loader_of(app);
        return world::plan_emitters(loader, world, objects);
    }
    void place(const world::EmitterPlan& p) {
        // Spawns are only recorded in this local queue; the entities exist once apply has run,
        // which is why place ends with it. Each call makes a new root.
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        world::place_emitters(commands, loader, p, app.world().spawn());
        queue.apply(app.world());
    }
    engine::app::App app;
};

TEST_F(Emitters, DodiduzePuffers) {
    put_model(1, 105, boned(3));  // bone 4 missing: one puffer, not two
    const glm::vec3 at(5000, 5000, 100);
    const auto p = plan(1, {obj(105, at, {0, 0, 90}, 2.0f), obj(131, {1, 2, 3}), obj(132, {4, 5, 6}), obj(130, {})});
    ASSERT_EQ(p.puffers.size(), 3u);
    // Bone 1 at (10, 100, 0), 20 back along its Y axis: (10, 80, 0); scaled by 2 and turned 90
    // degrees about Z: (-160, 20, 0).
    EXPECT_NEAR(glm::distance(p.puffers[0].first, at + glm::vec3(-160, 20, 0)), 0.0f, 1e-3f);
    // The expected spread has no Y part here, while type 131 below spreads by 8 along all three
    // axes.
    EXPECT_EQ(p.puffers[0].second.spread, glm::vec3(16, 0, 16));
    EXPECT_FALSE(p.puffers[0].second.dark);
    // Type 131 has no model in the folder and puffs from the object's own position. Type 130 at
    // the end of the list adds nothing, hence three puffers from four objects.
    EXPECT_EQ(p.puffers[1].first, glm::vec3(1, 2, 3));
    EXPECT_EQ(p.puffers[1].second.spread, glm::vec3(8, 8, 8));
    EXPECT_FALSE(p.puffers[1].second.dark);
    EXPECT_TRUE(p.puffers[2].second.dark) << "type 132";

    put_model(1, 105, boned(5));
    app.world().resource<assets::Cache>() = {};
    // Bones 0 to 4 are there now, so bones 1 and 4 both give a puffer.
    EXPECT_EQ(plan(1, {obj(105, at)}).puffers.size(), 2u);
    EXPECT_TRUE(plan(2, {obj(105, at), obj(131, at)}).puffers.empty()) << "Dodiduze's only";
}

TEST_F(Emitters, SparklerNeedsFourBones) {
    put_model(11, 10, boned(4));
    const auto p = plan(11, {obj(10, {1000, 0, 0}), obj(9, {})});
    ASSERT_EQ(p.sparklers.size(), 1u);
    // Bone 3 stands at (30, 100, 0) in the model; added to the object's (1000, 0, 0) it gives
    // (1030, 100, 0). The type 9 object adds no sparkler.
    EXPECT_EQ(p.sparklers[0], glm::vec3(1030, 100, 0)) << "bone 3's origin";
    put_model(11, 10, boned(3));
    app.world().resource<assets::Cache>() = {};
    EXPECT_TRUE(plan(11, {obj(10, {})}).sparklers.empty());
}

TEST_F(Emitters, FlameSpotsAndBubblers) {
    // In world 5 type 24 is a flame spot and type 22 is nothing; in world 8 below it is type 22
    // that counts, as a bubbler, and type 24 is nothing.
    const auto lost = plan(5, {obj(24, {1, 1, 0}, {0, 0, 135}), obj(22, {}), obj(24, {2, 2, 0})});
    ASSERT_EQ(lost.flames.size(), 2u);
    EXPECT_EQ(lost.flames[0].second.heading, 135.0f);
    EXPECT_TRUE(lost.bubblers.empty());
    const auto sea = plan(8, {obj(22, {7, 7, 7}), obj(24, {})});
    ASSERT_EQ(sea.bubblers.size(), 1u);
    EXPECT_EQ(sea.bubblers[0], glm::vec3(7, 7, 7));
    EXPECT_TRUE(sea.flames.empty());

    support::LogCapture log;
    place(lost);
    place(plan(5, {obj(3, {})}));
    EXPECT_EQ(log.count(FLAME_SPOTS, 2), 1);
    EXPECT_EQ(log.count(FLAME_SPOTS), 1) << "no line without flame spots";
    // Both placings report their glow sprites, even with none to place, whereas the flame line is
    // left out at zero.
    EXPECT_EQ(log.count(GLOW_SPRITES, 0), 2);
    std::size_t flames = 0;
    for (auto [spot, t] : app.world().query<const fire::FlameSpot, const engine::render::Transform>()) {
        ++flames;
        // The spot's heading of 135 stays in FlameSpot; the transform is left unturned. The
        // quaternion takes w first, so this is the identity.
        EXPECT_EQ(t.rotation, glm::quat(1, 0, 0, 0));
    }
    EXPECT_EQ(flames, 2u);
}

TEST_F(Emitters, GlintsAtOffsetsAndBones) {
    // Folder 5, type 40: two rows without bone at offset (0, 0, 260).
    const auto rows = world::glint_specs(5, 40);
    ASSERT_EQ(rows.size(), 2u);
    ASSERT_LT(rows[0]->bone, 0);
    // The picture is 32 wide and 16 high, so the scale checked below can only have come from the
    // width.
    tf::write(data() / "Effect" / fmt::format("{}.OZJ", rows[0]->texture), tf::ozj(tf::Pic::solid(32, 16, 9, 9, 9)));
    const glm::vec3 at(300, 400, 50);
    // Object 0 has no glints but still takes up an index. Objects 1 and 2 give two glints each,
    // listed object by object and, within one, row by row.
    const auto p = plan(5, {obj(3, {}), obj(40, at, {30, 0, 70}, 3.0f), obj(40, {})});
    ASSERT_EQ(p.glints.size(), 4u);
    // Without a bone the offset is neither turned nor scaled.
    EXPECT_EQ(p.glints[0].first, at + glm::vec3(0, 0, 260));
    EXPECT_EQ(p.glints[0].second.spec, rows[0]);
    EXPECT_EQ(p.glints[1].second.spec, rows[1]);
    // The object's scale of 3 has no part in the glint's size.
    EXPECT_EQ(p.glints[0].second.scale, 32.0f) << "the texture's width";
    EXPECT_EQ(p.glints[0].second.phase, 70.0f);
    EXPECT_EQ(p.glints[0].second.seed, 1u * 2654435761u) << "object index 1";
    EXPECT_EQ(p.glints[1].second.seed, p.glints[0].second.seed) << "one seed per object";
    // The product wraps at 32 bits, as unsigned arithmetic does: 5308871522 becomes 1013904226.
    EXPECT_EQ(p.glints[2].second.seed, 2u * 2654435761u);

    // Folder 1, type 56: rows on bones 48 and 57. Without the model the object has no glints;
    // with a 50-bone model bone 48 is a bone point and bone 57 falls back to the offset.
    EXPECT_TRUE(plan(1, {obj(56, at)}).glints.empty());
    put_model(1, 56, boned(50));
    // The plan before this one already looked for the model while it was absent, so the cache
    // starts afresh.
    app.world().resource<assets::Cache>() = {};
    const auto boned_plan = plan(1, {obj(56, at, {0, 0, 0}, 2.0f)});
    ASSERT_EQ(boned_plan.glints.size(), 2u);
    // Bone 48 is at (480, 100, 0). Unlike a plain offset, a bone point takes the object's scale,
    // so it lands (960, 200, 0) away from the object.
    EXPECT_EQ(boned_plan.glints[0].first, at + 2.0f * glm::vec3(480, 100, 0));
    EXPECT_EQ(boned_plan.glints[1].first, at);
    EXPECT_EQ(boned_plan.glints[0].second.scale, 64.0f) << "no texture: 64";
    EXPECT_EQ(boned_plan.glints[0].second.seed, 0u) << "the first object's glints have seed 0";

    support::LogCapture log;
    place(p);
    EXPECT_TRUE(log.has(GLOW_SPRITES, 4));
    std::size_t n = 0;
    engine::asset::Handle<engine::render::Mesh> quad;
    for (auto [g, mesh, mat] : app.world().query<const fire::Glint, const engine::render::Mesh3d,
                                                 const engine::render::MeshMaterial3d>()) {
        // The first glint's handle becomes the reference that all four are compared with.
        if (n++ == 0) quad = mesh.mesh;
        EXPECT_EQ(mesh.mesh, quad) << "one shared quad";
        EXPECT_EQ(mat.material, assets::MaterialHandle{});
    }
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(app.world().resource<assets::Meshes>().get(quad).positions.size(), 4u);
}

TEST_F(Emitters, EveryKindSpawnsUnderTheRoot) {
    world::EmitterPlan p;
    // The plan is filled by hand with one of each kind except glints, so no model or texture file
    // is needed.
    p.puffers.push_back({{1, 0, 0}, fire::Puffer{{8, 8, 8}, true}});
    p.sparklers.push_back({2, 0, 0});
    p.flames.push_back({{3, 0, 0}, fire::FlameSpot{10}});
    p.bubblers.push_back({4, 0, 0});
    place(p);
    auto& w = app.world();
    std::size_t n = 0;
    for (auto [t, vis, parent] : w.query<const engine::render::Transform, const engine::render::Visibility,
                                         const engine::ecs::ChildOf, engine::ecs::With<world::MapPart>>()) {
        ++n;
        EXPECT_EQ(vis, engine::render::Visibility::Inherited);
        EXPECT_EQ(t.scale, glm::vec3(1));
        (void)parent;
    }
    // The bare root has none of the queried components, so only the four emitters count.
    EXPECT_EQ(n, 4u);
    EXPECT_EQ(w.query<const fire::Puffer>().count(), 1u);
    EXPECT_EQ(w.query<const fire::Sparkler>().count(), 1u);
    EXPECT_EQ(w.query<const fire::Bubbler>().count(), 1u);
    EXPECT_EQ(w.query<const fire::Glint>().count(), 0u);
}

}  // namespace
