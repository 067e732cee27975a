// The map build's objects: a synthetic map with a few objects of each road gives its static
// batches (one mesh per material), relit groups near a flickering lamp, item props, fire
// spots, seats, objects with their own entity, and skips unknown kinds and objects off the map
// with one warning each. Also the mesh roles and the object rotation.
#include "world/objects.hpp"

#include <map>
#include <set>

#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "fixture.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"
#include "world/load.hpp"

namespace {

using namespace logged::world;

using namespace world_test;

// A model of one triangle per mesh: (texture name, texture number) per mesh.
class Objects : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    void put_model(const std::string& file, const tf::Model& m) { tf::write(data() / file, tf::bmd10(m)); }
    void put_objects(std::uint32_t n, const std::vector<tf::Obj>& objs) {
        tf::write(data() / fmt::format("World{}", n) / fmt::format("EncTerrain{}.obj", n), tf::objects_file(3, objs));
    }
    world::Map build(const worlds::WorldInfo& info, float light = 0.5f) {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        root = app.world().spawn();
        auto map = world::build_world(commands, loader, root, info, world::LIGHT, level_terrain(light));
        queue.apply(app.world());
        return map;
    }
    engine::app::App app;
    engine::ecs::Entity root;
};

TEST_F(Objects, EachRoadOfASyntheticMap) {
    put_model("Object1/Tree01.bmd", model_of({{"tree.jpg", 0}}));
    put_model("Object1/Tree02.bmd", model_of({{"tree.jpg", 0}}));
    put_model("Object1/Bonfire01.bmd", model_of({{"fire.jpg", 1}, {"wood.jpg", 0}}));
    put_model("Object1/Furniture07.bmd", model_of({{"seat.jpg", 0}}));
    put_model("Object1/HouseWall05.bmd", model_of({{"roof.jpg", 0}}));
    put_model("Item/Spear03.bmd", model_of({{"spear.jpg", 0}}));
    put_objects(1, {
                       {0, {1000, 2000, 0}, {0, 0, 90}, 2.0f},   // trees far from the fire
                       {0, {3000, 2000, 0}, {}, 1.0f},
                       {1, {5000, 2000, 0}, {}, 1.0f},
                       {52, {10000, 10000, 0}, {}, 1.0f},        // a bonfire: flickering lamp, fire spot
                       {146, {20000, 2000, 0}, {}, 1.0f},        // a seat
                       {125, {10100, 10000, 0}, {}, 1.0f},       // a roof beside the fire: never relit
                       {24015, {4000, 4000, 0}, {}, 1.0f},       // an item prop
                       {24050, {4000, 4000, 0}, {}, 1.0f},       // unknown kinds, twice
                       {24050, {4100, 4000, 0}, {}, 1.0f},
                       {0, {-500, 4000, 0}, {}, 1.0f},           // off the map, twice
                       {0, {4000, 30000, 0}, {}, 1.0f},
                   });
    support::LogCapture log;
    const auto map = build(*worlds::record_of(0));

    EXPECT_EQ(log.count(UNKNOWN_KIND, 24050), 1);
    EXPECT_EQ(log.count(OFF_MAP), 1);
    EXPECT_TRUE(log.has(OBJECTS, 7, 0, 1, 5, 4));
    EXPECT_TRUE(log.has(MOVING_LOOKS, 1, "{52}"));
    EXPECT_TRUE(log.has(SEATS, 1));
    ASSERT_EQ(map.lamps.size(), 1u);
    EXPECT_EQ(map.lamps[0].kind, 2u);
    EXPECT_FLOAT_EQ(map.lamps[0].radius, 4);
    ASSERT_EQ(map.operates.size(), 1u);
    EXPECT_EQ(map.operates[0].cell, (world::Cell{200, 20}));
    // The steady half of the fire is baked around it; far cells keep their light.
    EXPECT_GT(map.terrain.light[100 * 256 + 101].r, 0.5f);
    EXPECT_FLOAT_EQ(map.terrain.light[20 * 256 + 10].r, 0.5f);

    auto& w = app.world();
    std::size_t torches = 0;
    for (auto [t, torch] : w.query<const engine::render::Transform, const fire::Torch>()) {
        ++torches;
        EXPECT_EQ(t.translation, glm::vec3(10000, 10000, 60));
    }
    EXPECT_EQ(torches, 1u);

    // Batches: one mesh per material, opaque ones cut into the ground's squares of 1600 units,
    // all below the root.
    std::map<std::uint64_t, std::size_t> materials;  // pieces per material
    std::size_t batches = 0, roofs = 0, tree_vertices = 0, tree_pieces = 0;
    bool placed = false;
    const auto& meshes = w.resource<assets::Meshes>();
    for (auto [e, mesh, mat, parent] :
         w.query<engine::ecs::Entity, const engine::render::Mesh3d, const engine::render::MeshMaterial3d,
                 const engine::ecs::ChildOf, engine::ecs::With<world::MapPart>, engine::ecs::Without<world::Ground>,
                 engine::ecs::Without<world::Relit>>()) {
        if (parent.parent != root) continue;
        ++batches;
        ++materials[mat.material.id()];
        roofs += w.try_get<world::Roof>(e) != nullptr;
        const auto& m = meshes.get(mesh.mesh);
        bool tree = false;
        for (const glm::vec3& p : m.positions) {
            const bool here = glm::length(p - glm::vec3(1000, 2002, 0)) < 1e-3f;
            placed = placed || here;
            tree = tree || (p.y > 1900 && p.y < 2100 && p.x < 6000);
        }
        if (tree) {
            tree_vertices += m.positions.size();
            ++tree_pieces;
        }
    }
    EXPECT_EQ(materials.size(), 4u) << "trees, seat, fire glow, roof";
    EXPECT_EQ(batches, 6u) << "the trees at x 1000, 3000 and 5000 lie in three squares";
    EXPECT_EQ(roofs, 1u);
    EXPECT_EQ(tree_vertices, 9u) << "three trees of two models in one material";
    EXPECT_EQ(tree_pieces, 3u);
    EXPECT_TRUE(placed) << "a tree turned a quarter about z and scaled by 2";

    std::size_t relit = 0;
    for (const auto& r : w.query<const world::Relit>()) {
        ++relit;
        EXPECT_EQ(r.point, glm::vec2(10000, 10000));
    }
    EXPECT_EQ(relit, 1u) << "the bonfire's wood, in reach of its own lamp";
    const auto& statics = w.resource<world::ObjectLight>();
    EXPECT_EQ(statics.objects.size(), 5u) << "three trees, the seat, the bonfire";
    EXPECT_EQ(w.resource<world::Looks>().looks.size(), 1u) << "the fire's glow varies by place";
}

TEST_F(Objects, OwnEntitiesAndPyres) {
    put_model("Object3/Object21.bmd", model_of({{"door.jpg", 0}, {"glass.jpg", 1}}));
    put_model("Object3/Object31.bmd", model_of({{"pit.jpg", 0}}));
    put_objects(3, {{20, {500, 600, 10}, {0, 0, 45}, 1.5f}, {30, {800, 800, 20}, {}, 2.0f}, {13, {900, 900, 0}, {}, 1}});
    worlds::WorldInfo info = *worlds::record_of(2);
    info.map = 200;  // the folder's objects without map 2's own additions
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    (void)build(info);
    auto& w = app.world();
    std::size_t own = 0;
    for (auto [e, obj, t] : w.query<engine::ecs::Entity, const world::MapObject, const engine::render::Transform>()) {
        ++own;
        EXPECT_EQ(obj.type, 20);
        EXPECT_EQ(t.translation, glm::vec3(500, 600, 10));
        EXPECT_EQ(obj.home.scale, glm::vec3(1.5f));
        std::size_t children = 0;
        for (const auto& parent : w.query<const engine::ecs::ChildOf, engine::ecs::With<engine::render::Mesh3d>>())
            children += parent.parent == e;
        EXPECT_EQ(children, 2u);
    }
    EXPECT_EQ(own, 1u);
    std::size_t pyres = 0;
    for (auto [t, p] : w.query<const engine::render::Transform, const fire::Pyre>()) {
        ++pyres;
        EXPECT_EQ(t.translation, glm::vec3(800, 800, 180)) << "160 above the pit";
        EXPECT_FLOAT_EQ(p.scale, 2.0f);
    }
    EXPECT_EQ(pyres, 1u);
    EXPECT_TRUE(log.has(OBJECTS, 3, 0, 0, 2, 1));
}

// An object with its own entity shades its meshes by their normals turned with the object, as
// the batches do: a door turned half round faces its lit side away.
TEST_F(Objects, OwnEntityMeshesShadeByTheTurnedNormal) {
    tf::Model door = model_of({{"door.jpg", 0}});
    for (auto& n : door.meshes[0].normals) n.second = {1, 0, 0};
    put_model("Object3/Object21.bmd", door);
    put_objects(3, {{20, {500, 600, 10}, {0, 0, 0}, 1.0f}, {20, {900, 600, 10}, {0, 0, 180}, 1.0f}});
    worlds::WorldInfo info = *worlds::record_of(2);
    info.map = 200;
    (void)build(info, 0.5f);
    auto& w = app.world();
    std::map<float, float> red_by_x;  // object x -> its mesh's vertex red
    for (auto [e, obj, t] : w.query<engine::ecs::Entity, const world::MapObject, const engine::render::Transform>())
        for (auto [child, mesh] : w.query<const engine::ecs::ChildOf, const engine::render::Mesh3d>())
            if (child.parent == e) red_by_x[t.translation.x] = w.resource<assets::Meshes>().get(mesh.mesh).colors.at(0).r;
    ASSERT_EQ(red_by_x.size(), 2u);
    EXPECT_NEAR(red_by_x[500], 0.5f * (0.8f * 1.3f + 0.4f), 1e-5f) << "facing +x: lit";
    EXPECT_NEAR(red_by_x[900], 0.5f * 0.2f, 1e-5f) << "turned to -x: the floor of the shade";
}

TEST_F(Objects, AnAnimatedPyreStillBurns) {
    put_model("Object3/Object31.bmd", model_of({{"pit.jpg", 0}}, 2));  // two keys: an animated object
    put_objects(3, {{30, {800, 800, 20}, {}, 1.0f}});
    worlds::WorldInfo info = *worlds::record_of(2);
    info.map = 200;
    (void)build(info);
    std::size_t pyres = 0;
    for (auto [t, p] : app.world().query<const engine::render::Transform, const fire::Pyre>()) {
        ++pyres;
        EXPECT_EQ(t.translation, glm::vec3(800, 800, 180));
    }
    EXPECT_EQ(pyres, 1u);
}

TEST_F(Objects, RoofsKeepTheirAlphaAndLookKindsAreLoggedOnce) {
    put_model("Object1/HouseWall05.bmd", model_of({{"thatch.tga", 0}}));
    put_model("Object1/Bonfire01.bmd", model_of({{"fire.jpg", 1}}));
    tf::write(data() / "Object1" / "thatch.OZT", tf::ozt(tf::Pic::solid(8, 8, 90, 60, 30, 100)));
    put_objects(1, {{125, {1000, 1000, 0}, {}, 1.0f}, {52, {3000, 3000, 0}, {}, 1.0f}, {52, {5000, 3000, 0}, {}, 1.0f}});
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    (void)build(*worlds::record_of(0));
    auto& w = app.world();
    std::size_t roofs = 0;
    for (auto [roof, mat] : w.query<const world::Roof, const engine::render::MeshMaterial3d>()) {
        ++roofs;
        const auto& m = w.resource<assets::Materials>().get(mat.material);
        EXPECT_EQ(roof.kind, m.alpha_mode) << "the roof's own cut, restored when it is shown again";
        EXPECT_EQ(roof.kind, engine::render::AlphaMode::AlphaToCoverage);
        EXPECT_FLOAT_EQ(roof.opacity, 1.0f);
        EXPECT_NE(mat.material, assets::Loader(loader_of(app)).material(data() / "Object1" / "thatch.OZT"))
            << "a private copy, so the roof fades alone";
    }
    EXPECT_EQ(roofs, 1u);
    EXPECT_TRUE(log.has(MOVING_LOOKS, support::any_text, "{52}"));
}

TEST(MeshRoles, LooksAndNames) {
    worlds::Look special;
    special.special = true;
    special.special_texture = 1;
    worlds::Look only;
    only.only = true;
    worlds::Look shine;
    shine.shine = true;
    shine.shine_mesh = 2;
    const std::optional<worlds::Look> none;
    const struct {
        std::optional<worlds::Look> look;
        std::size_t index;
        bool visible;
        std::optional<std::uint16_t> tex;
        std::string_view name;
        world::MeshRole want;
    } cases[] = {
        {none, 0, false, 0, "a.jpg", {2, false}},
        {none, 0, true, std::nullopt, "a.jpg", {2, false}},
        {none, 0, true, 0, "rock_S.OZJ", {0, true}},
        {none, 0, true, 0, "rock_HS.OZJ", {2, false}},  // the texture script hides H textures first
        {none, 0, true, 0, "rock_SX.OZJ", {0, false}},
        {none, 0, true, 0, "rock_.OZJ", {0, false}},
        {none, 0, true, 0, "tree_01_S.OZJ", {0, false}},
        {none, 0, true, 0, "dir/leaf_rs.tga", {1, true}},  // R: the script draws it blended
        {special, 0, true, 1, "a.jpg", {1, false}},
        {special, 0, true, 0, "a.jpg", {0, false}},
        {only, 1, true, 0, "a.jpg", {2, false}},
        {only, 0, true, 0, "a.jpg", {0, false}},
        {shine, 2, true, 0, "a.jpg", {0, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(world::mesh_role(c.look, c.index, c.visible, c.tex, c.name), c.want) << c.name << " " << c.index;
    EXPECT_TRUE(world::shine_name("rock_HS.OZJ"));
    EXPECT_TRUE(world::shine_name("a\\leaf_hns.tga"));
    EXPECT_FALSE(world::shine_name("rock_HNRSX.OZJ"));
}

TEST(ObjectRotation, XThenYThenZAboutFixedAxes) {
    const glm::quat q = world::object_rotation({90, 0, 90});
    const glm::vec3 v = q * glm::vec3(0, 1, 0);  // X turns y to z; Z leaves z alone
    EXPECT_NEAR(v.z, 1, 1e-5f);
    const glm::vec3 u = q * glm::vec3(1, 0, 0);  // X leaves x; Z turns x to y
    EXPECT_NEAR(u.y, 1, 1e-5f);
}

// The built-in tables of the walk's own roads, as lookups over every key.
TEST(ObjectTables, ItemPropsFiresAndOwnEntitiesMatchTheDesignTables) {
    support::TableDigest props;  // "type|group|index|level"
    for (int type = -32768; type <= 32767; ++type)
        if (const auto p = world::prop_item(std::int16_t(type))) props.row(type, p->group, p->index, p->level);
    EXPECT_EQ(props.rows(), 26u);
    EXPECT_TRUE(props.check("77a69df664b9b436"));

    support::TableDigest fires, own;  // "folder|type|pyre|value|lift" or "folder|type|brazier"; "folder|type"
    for (std::uint32_t w = 0; w < 256; ++w)
        for (std::int16_t type = 0; type < 2048; ++type) {
            if (const auto f = world::object_fire(w, type)) {
                if (f->brazier) fires.row(w, type, "brazier");
                else fires.row(w, type, "pyre", f->value, f->lift);
            }
            if (world::own_entity(w, type)) own.row(w, type);
        }
    EXPECT_EQ(fires.rows(), 10u);
    EXPECT_TRUE(fires.check("cc4010be804a4c26"));
    EXPECT_EQ(own.rows(), 36u);
    EXPECT_TRUE(own.check("badc7eeb5c7646cb"));
}

}  // namespace
