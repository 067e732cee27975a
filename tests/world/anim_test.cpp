// Animated map objects: the rules of the animated road (speed, phase, quantised scale and
// turn, colour keys, caps), shared sets built from a synthetic map (copies share one posed mesh
// and differ by material), the per-frame playing and waking of the sets, the moving looks, and
// the sea, fire and chrome layers of the worlds that have them.
#include <gtest/gtest.h>

#include <set>

#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/time/time.hpp"
#include "fixture.hpp"
#include "tests/world/logged.hpp"
#include "vocab/player/player.hpp"
#include "support/sandbox/log_capture.hpp"
#include "world/anim.hpp"
#include "world/load.hpp"
#include "world/objects.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using engine::ecs::Entity;

// [SECTION] Rules

TEST(AnimRules, RoadSpeedByWorldFolder) {
    // The wanted speed is in keys per tick: 0.16 makes 4 keys a second at 25 ticks. An empty value
    // means the object has no speed on this road. The folder matters as much as the type, and the
    // scales of 0.05 and 2.0 in folder 1 show that size can matter too.
    const struct {
        std::uint32_t world;
        std::int16_t type;
        float scale;
        std::optional<float> want;
    } cases[] = {
        {1, 0, 0.05f, 4.0f},   {1, 1, 2.0f, 0.2f},  {1, 96, 1, 0.3f},      {1, 59, 1, std::nullopt},
        {1, 2, 1, 0.16f},      {3, 20, 1, std::nullopt}, {3, 103, 1, 0.16f}, {8, 40, 1, 0.05f},
        {9, 8, 1, 0.64f},      {12, 36, 1, std::nullopt}, {19, 13, 1, std::nullopt}, {19, 22, 1, 0.16f},
        {32, 27, 1, std::nullopt}, {34, 64, 1, 0.05f}, {39, 10, 1, 0.04f}, {39, 44, 1, 0.02f},
        {74, 3, 1, std::nullopt}, {75, 0, 1, std::nullopt}, {40, 0, 1, 0.16f}, {25, 34, 1, 0.16f},
    };
    for (const auto& c : cases) {
        const auto got = world::road_speed(c.world, c.type, c.scale);
        // This has to stop the test on a mismatch, since the comparison below reads both values
        // and an empty one must not be dereferenced.
        ASSERT_EQ(got.has_value(), c.want.has_value()) << c.world << "/" << c.type;
        if (got) {
            EXPECT_FLOAT_EQ(*got, *c.want) << c.world << "/" << c.type;
        }
    }
}

TEST(AnimRules, PhaseScaleTurnAndKeys) {
    // Moving 100 units along x is enough for another phase here. The build test below shows what
    // that does: the copy gets a set of its own that starts a quarter of the loop later.
    EXPECT_EQ(world::phase_of(1000, 1000), 0u);
    EXPECT_EQ(world::phase_of(1100, 1000), 1u);
    EXPECT_FLOAT_EQ(world::quantised_scale(1.05f), 1.0f);
    // Scales snap to quarter steps of a doubling. log2(1.05) is 0.28 of such a step and falls back
    // to 1, while 1.1 is at 0.55 and 1.2 at 1.05, so both land on the first step, about 1.19. Very
    // small scales share one lower limit.
    EXPECT_FLOAT_EQ(world::quantised_scale(1.1f), std::exp2(0.25f));
    EXPECT_FLOAT_EQ(world::quantised_scale(1.2f), std::exp2(0.25f));
    EXPECT_FLOAT_EQ(world::quantised_scale(0.01f), world::quantised_scale(0.1f));
    // Two copies can share a posed mesh only if their light keys agree. A turn of 44 degrees still
    // matches no turn and 46 does not; for the scale the change lies between 1.05 and 1.1, as
    // above.
    const auto key = [](float az, float scale) { return world::light_key(world::light_vector({0, 0, az}, scale)); };
    EXPECT_EQ(key(44, 1), key(0, 1));
    EXPECT_NE(key(46, 1), key(0, 1));
    EXPECT_EQ(key(0, 1.05f), key(0, 1));
    EXPECT_NE(key(0, 1.1f), key(0, 1));
    EXPECT_EQ(key(0, 1), (std::array<std::int32_t, 3>{10, 0, 16}));
    // Converting NaN or a float far outside the range to an integer is undefined in C++, so such
    // values have to be caught before the conversion.
    EXPECT_EQ(world::light_key(glm::vec3(NAN, 1e30f, -1e30f)), (std::array<std::int32_t, 3>{0, 0, 0}))
        << "a file's wild angles give a harmless key";

    using K = std::array<std::uint8_t, 3>;
    // Colours are counted in sixteenths and kept between 0 and 16: 1.2 is 19.2 sixteenths and
    // becomes 16, 0.5 becomes 8, and 0.03 is 0.48 and becomes 0. The negative green in the next
    // check ends at 0.
    EXPECT_EQ(world::colour_key({1.2f, 0.5f, 0.03f}), (K{16, 8, 0}));
    EXPECT_EQ(world::colour_key({0.8f, -0.5f, 0.4f}), (K{13, 0, 6}));  // 12.8 rounds up
    // The pair is a sum of light and the number of copies. The averages are 0.2, 0.5 and 2.0,
    // their inverses 5, 2 and 0.5, and these are held between 1 and 2.31. With no copies counted
    // the upper limit stands.
    const glm::vec3 cap = world::light_cap(std::pair{glm::vec3(0.4f, 1.0f, 4.0f), 2u});
    EXPECT_NEAR(cap.r, 2.31f, 1e-3f);
    EXPECT_FLOAT_EQ(cap.g, 2.0f);
    EXPECT_FLOAT_EQ(cap.b, 1.0f);
    EXPECT_EQ(world::light_cap(std::nullopt), glm::vec3(2.31f));
}

TEST(AnimRules, ColoursCappedAndTinted) {
    // The light used here is (1.3, 0, 2), so the normal pointing up gets a shade of 2.0, and the
    // one pointing down would be negative without the floor.
    const std::vector<glm::vec3> normals{{0, 0, 1}, {0, 0, -1}, {1, 0, 0}};
    std::vector<glm::vec4> out(3);
    world::colors(normals, {1.3f, 0, 2}, glm::vec3(0.9f, 3.0f, 0.1f), false, out);
    EXPECT_EQ(out[0], glm::vec4(0.9f, 2.0f, 0.1f, 1));  // shade 2.0 capped per channel
    EXPECT_EQ(out[1], glm::vec4(0.2f, 0.2f, 0.1f, 1));  // the floor of 0.2
    // With the flag true the colour multiplies the shade instead of capping it, and the product
    // stops at 1: shade 2.0 gives 2.0, 0.4 and 0.2, of which the first is cut to 1.0. The sideways
    // normal has a shade of 1.44, hence 0.2 * 1.44 = 0.288.
    world::colors(normals, {1.3f, 0, 2}, {1.0f, 0.2f, 0.1f}, true, out);
    EXPECT_EQ(out[0], glm::vec4(1.0f, 0.4f, 0.2f, 1));
    EXPECT_NEAR(out[2].r, 1.0f, 1e-6f);
    EXPECT_NEAR(out[2].g, 0.288f, 1e-5f);
}

TEST(AnimRules, LoopsAndTheSledDog) {
    auto model = std::make_shared<vorn::Bmd>();
    model->actions = {{10, true}, {4, false}};
    // Ten keys make nine steps before the loop returns to its start. An action the model does not
    // have counts as 1, not 0.
    EXPECT_EQ(world::loop_count(*model, 0), 9u);
    EXPECT_EQ(world::loop_count(*model, 7), 1u);
    world::SharedAnim set;
    set.model = model;
    set.fps = 25;
    int ticks = 0;
    // At 25 keys a second a step of 0.04 s is exactly one key, so eight steps stop one short of
    // the wrap.
    for (int i = 0; i < 8; ++i) ticks += world::advance(set, 0.04f) ? 1 : 0;  // 0.32 s
    EXPECT_EQ(ticks, 8);
    EXPECT_EQ(set.loops, 0u);
    EXPECT_FALSE(world::advance(set, 0.01f)) << "a part of a tick plays nothing";
    // 0.035 s is less than a tick, so this plays only because the 0.01 s from the call before was
    // kept. It is the ninth key, which closes the loop.
    EXPECT_TRUE(world::advance(set, 0.035f));
    EXPECT_EQ(set.loops, 1u) << "9 keys at 25 fps wrap after 0.36 s";
    EXPECT_NEAR(set.frame, 0.0f, 1e-3f);

    // The results are summed, so this counts the loops that pick action 1. About one in 32 is
    // expected, 1000 of 32000, and anything between half and double that passes.
    std::size_t ones = 0;
    for (std::uint32_t l = 1; l <= 32000; ++l) ones += world::idle_action(l);
    EXPECT_GT(ones, 32000u / 32 / 2);
    EXPECT_LT(ones, 32000u / 32 * 2);

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    world::SharedAnim dog;
    dog.model = model;
    dog.idles = true;
    dog.fps = 25;
    // A few changes only: the log writes at most SITE_LINES lines of one call a second.
    std::size_t changes = 0, ticks_run = 0;
    // 9 * 400 ticks are about 400 rounds of the ten-key action, enough for several changes at one
    // in 32. The loop ends early after ten changes.
    for (int i = 0; i < 9 * 400 && changes < 10; ++i, ++ticks_run) {
        const auto before = dog.action;
        (void)world::advance(dog, 0.04f);
        // The action is compared before and after each tick, which gives a count that does not
        // depend on the log and can be held against it below.
        changes += dog.action != before;
    }
    EXPECT_GT(changes, 0u);
    EXPECT_GT(ticks_run, 4 * changes) << "the dog plays an action several ticks long";
    EXPECT_EQ(log.count(SLED_DOG), changes) << "only a change of action is logged";
}

// [SECTION] The build

class Animated : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    void put_model(std::uint32_t w, std::int16_t type, const tf::Model& m) {
        tf::write(data() / *worlds::object_model(w, type), tf::bmd10(m));
    }
    void put_objects(std::uint32_t n, const std::vector<tf::Obj>& objs) {
        tf::write(data() / fmt::format("World{}", n) / fmt::format("EncTerrain{}.obj", n), tf::objects_file(3, objs));
    }
    // Borrows a real record and replaces its map and folder numbers, so a test gets the rules of
    // folder w with only the files it wrote itself.
    worlds::WorldInfo folder(std::uint32_t w) {
        worlds::WorldInfo info = *worlds::record_of(2);
        info.map = 300;  // no map's own additions
        info.world = w;
        return info;
    }
    // Models and the object list have to be in the data folder before this is called. The build
    // only queues its entities, so the queue is applied before returning; without that the queries
    // of the tests would find nothing. Each call spawns a new root.
    world::Map build(const worlds::WorldInfo& info, vorn::Terrain terrain) {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        root = app.world().spawn();
        auto map = world::build_world(commands, loader, root, info, world::LIGHT, std::move(terrain));
        queue.apply(app.world());
        return map;
    }
    // These are pointers into the world's component storage. Fetch them again after a build or
    // anything else that adds or removes entities.
    std::vector<const world::SharedAnim*> sets() {
        std::vector<const world::SharedAnim*> out;
        for (const auto& s : app.world().query<const world::SharedAnim>()) out.push_back(&s);
        return out;
    }
    std::size_t seas() {
        std::size_t n = 0;
        for (const auto& s : app.world().query<const world::Sea>()) (void)s, ++n;
        return n;
    }
    engine::app::App app;
    Entity root;
};

TEST_F(Animated, CopiesShareOnePosedMeshAndDifferByMaterial) {
    put_model(1, 2, model_of({{"tree.jpg", 0}}, 10));
    put_model(1, 3, model_of({{"rock.jpg", 0}}, 1));  // one key: static
    put_objects(1, {
                       {2, {1000, 1000, 0}, {}, 1.0f},        // phase 0, light 0.4
                       {2, {1310, 1000, 0}, {0, 0, 44}, 1.05f},  // phase 0, light 0.8, turned and scaled a little
                       {2, {1100, 1000, 0}, {}, 1.0f},        // phase 1: a set of its own
                       {3, {2000, 2000, 0}, {}, 1.0f},
                   });
    vorn::Terrain t = level_terrain(0.4f);
    // Brightens the tiles around the copy at (1310, 1000), which stands in column 13, row 10 at
    // 100 units a tile. The other copies stay in the 0.4 light.
    for (int row = 9; row <= 11; ++row)
        for (int col = 13; col <= 14; ++col) t.light[std::size_t(row * 256 + col)] = glm::vec3(0.8f);
    support::LogCapture log;
    (void)build(folder(1), std::move(t));

    EXPECT_TRUE(log.has(OBJECTS, 4, 3, 0, 1, 1));
    EXPECT_TRUE(log.has(SHARED_SETS, 2, 2, 1));
    auto all = sets();
    ASSERT_EQ(all.size(), 2u);
    // The order of the query is not relied on: the set with two copies is sorted to the front, the
    // one with a single copy follows.
    std::ranges::sort(all, [](auto* a, auto* b) { return a->spots.size() > b->spots.size(); });
    const world::SharedAnim& shared = *all[0];
    EXPECT_EQ(shared.spots, (std::vector<glm::vec2>{{1000, 1000}, {1310, 1000}}));
    EXPECT_FLOAT_EQ(shared.fps, 4.0f) << "0.16 per tick";
    EXPECT_FLOAT_EQ(shared.frame, 0.0f);
    EXPECT_FLOAT_EQ(all[1]->frame, 2.5f) << "a quarter of the 10-key loop later";
    // The second set also starts a third of a 0.04 s tick into its clock.
    EXPECT_NEAR(all[1]->clock, 0.04f / 3, 1e-6f);
    ASSERT_EQ(shared.parts.size(), 1u);
    EXPECT_EQ(shared.parts[0].tint.mode, 1);

    // Children of the two copies: one still mesh, one live mesh, two materials.
    auto& w = app.world();
    std::map<Entity, std::vector<std::tuple<assets::MeshHandle, assets::MaterialHandle, world::Wake>>> by_parent;
    for (auto [mesh, mat, wake, parent] : w.query<const engine::render::Mesh3d, const engine::render::MeshMaterial3d,
                                                  const world::Wake, const engine::ecs::ChildOf>())
        by_parent[parent.parent].push_back({mesh.mesh, mat.material, wake});
    // One parent for each of the three animated copies. The rock has a single key and no Wake, so
    // the query passes over it.
    ASSERT_EQ(by_parent.size(), 3u);
    std::vector<std::tuple<assets::MeshHandle, assets::MaterialHandle, world::Wake>> of_shared;
    for (auto& [parent, kids] : by_parent) {
        ASSERT_EQ(kids.size(), 1u);
        const auto* t = w.try_get<engine::render::Transform>(parent);
        ASSERT_NE(t, nullptr);
        // The live mesh belongs to one set, so its handle tells which children are copies of the
        // shared one.
        if (std::get<2>(kids[0]).live == shared.parts[0].live) {
            of_shared.push_back(kids[0]);
            if (t->translation.x == 1310) {
                EXPECT_EQ(t->scale, glm::vec3(1.05f)) << "each copy keeps its exact scale";
                EXPECT_NEAR(glm::angle(t->rotation), glm::radians(44.0f), 1e-4f) << "and its exact turn";
            }
        }
    }
    ASSERT_EQ(of_shared.size(), 2u);
    EXPECT_EQ(std::get<0>(of_shared[0]), std::get<0>(of_shared[1])) << "the same still mesh";
    // No system has run since the build, so the copies still show the still mesh and not the live
    // one.
    EXPECT_EQ(std::get<0>(of_shared[0]), std::get<2>(of_shared[0]).still);
    EXPECT_NE(std::get<1>(of_shared[0]), std::get<1>(of_shared[1])) << "their own light in their materials";
    const auto& mats = w.resource<assets::Materials>();
    std::set<float> reds;
    // 0.4 is 6.4 sixteenths and rounds to 6, or 0.375; 0.8 is 12.8 and rounds to 13, or 0.8125.
    // Sixteenths are exact in a float, which is why the sets can be compared directly.
    for (auto& kid : of_shared) reds.insert(mats.get(std::get<1>(kid)).base_color.r);
    EXPECT_EQ(reds, (std::set<float>{0.375f, 0.8125f})) << "light 0.4 and 0.8 in steps of 1/16";

    // The shaded mode caps the shade by 1 / the type's average light.
    const auto& meshes = w.resource<assets::Meshes>();
    const auto& still = meshes.get(std::get<2>(of_shared[0]).still);
    ASSERT_EQ(still.colors.size(), 3u);
    // The average is 0.533 and its inverse 1.875, which lies below the shade of 2.0 for a normal
    // pointing up, so the cap is what shows. It is taken over the three copies of the type, not
    // just the two in this set.
    const float avg = (0.4f + 0.8f + 0.4f) / 3;  // the third copy stands in 0.4 too
    EXPECT_NEAR(still.colors[0].r, std::min(1.0f / avg, 2.0f), 1e-3f);
    // The live mesh starts in the same pose as the still one, so switching between them right
    // after a build shows no jump.
    EXPECT_EQ(meshes.get(shared.parts[0].live).positions, still.positions);
}

TEST_F(Animated, TheNextBuildFreesTheOldMapsMeshes) {
    put_model(1, 2, model_of({{"tree.jpg", 0}}, 10));
    put_model(1, 3, model_of({{"rock.jpg", 0}}, 1));
    put_objects(1, {{2, {1000, 1000, 0}, {}, 1.0f}, {3, {2000, 2000, 0}, {}, 1.0f}});
    (void)build(folder(1), level_terrain(0.5f));
    // This must be a copy. The second build replaces the list in the resource, and a reference
    // would then name the new meshes instead of the old ones.
    const auto old = app.world().resource<world::MapMeshes>().meshes;
    EXPECT_EQ(old.size(), 3u) << "a static batch, a live and a still mesh";
    (void)build(folder(1), level_terrain(0.5f));
    const auto& meshes = app.world().resource<assets::Meshes>();
    for (const auto h : old) EXPECT_FALSE(meshes.contains(h));
    // The other half of the rule: what the new build lists must still exist, so freeing the old
    // meshes may not take the new ones along.
    for (const auto h : app.world().resource<world::MapMeshes>().meshes) EXPECT_TRUE(meshes.contains(h));
}

TEST_F(Animated, ChromeFireAndSeaLayers) {
    // World folder 31, type 19: a base pass and two tinted chrome passes per mesh.
    put_model(31, 19, model_of({{"statue.jpg", 0}}, 4));
    put_objects(31, {{19, {1000, 1000, 0}, {}, 1.0f}, {19, {5000, 5000, 0}, {}, 1.0f}});
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    (void)build(folder(31), level_terrain(0.5f));
    auto all = sets();
    ASSERT_FALSE(all.empty());
    // Part 0 is the base pass and the two chrome passes follow it. They differ in their tint and
    // in the flag that shifts the texture coordinates.
    ASSERT_EQ(all[0]->parts.size(), 3u);
    EXPECT_EQ(all[0]->parts[1].tint, (world::Tint{4, false, glm::vec3(0.3f)}));
    EXPECT_EQ(all[0]->parts[2].tint, (world::Tint{4, true, {0.2f, 0.2f, 0.5f}}));
    EXPECT_TRUE(log.has(CHROME_PASS, 4));
    const auto& overlays = app.world().resource<world::Overlays>();
    EXPECT_EQ(overlays.chrome.size(), 1u);
    const auto& meshes = app.world().resource<assets::Meshes>();
    // A normal pointing up maps to the middle of the texture, (0.5, 0.5), and the shifted pass
    // adds 0.2 to the first coordinate.
    EXPECT_EQ(meshes.get(all[0]->parts[2].live).uv0[0], glm::vec2(0.2f + 0.5f, 0.5f)) << "shifted, from normal +z";
    EXPECT_EQ(seas(), 0u);
}

TEST_F(Animated, FireLayerOnLostTowerEvenEmpty) {
    // Object 24 is listed but its model was never written. The fire layer has to be there all the
    // same, so it depends on the folder and not on what was loaded.
    put_objects(5, {{24, {1000, 1000, 0}, {}, 1.0f}});
    (void)build(folder(5), level_terrain(0.5f));
    EXPECT_TRUE(app.world().resource<world::Overlays>().fire.has_value());
}

TEST_F(Animated, SeaSheetsAndGlaze) {
    put_model(25, 3, model_of({{"floor.jpg", 0}}, 1));
    put_objects(25, {{3, {1000, 1000, 0}, {}, 1.0f}, {3, {1200, 1000, 0}, {}, 1.0f}});
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    (void)build(folder(25), level_terrain(0.5f));
    EXPECT_TRUE(log.has(GLAZED, 6));
    EXPECT_TRUE(log.has(SEA_ALPHA));
    std::vector<bool> sheets;
    // The order counts here: the plain sheet has to come first in the query and the shaded one
    // second.
    for (const auto& s : app.world().query<const world::Sea>()) sheets.push_back(s.shaded);
    EXPECT_EQ(sheets, (std::vector<bool>{false, true}));
    const auto& overlays = app.world().resource<world::Overlays>();
    ASSERT_TRUE(overlays.glaze.has_value());
    const auto& glaze = app.world().resource<assets::Materials>().get(*overlays.glaze);
    EXPECT_EQ(glaze.alpha_mode, engine::render::AlphaMode::Blend);
    EXPECT_FLOAT_EQ(glaze.base_color.a, 0.3f);
    // The glaze is kept apart from the chrome overlays, so this list must stay empty.
    EXPECT_TRUE(overlays.chrome.empty());
}

TEST_F(Animated, SeaWithoutGlazedObjects) {
    // With an empty object list there is nothing to glaze, yet the two sea sheets are still built.
    put_objects(25, {});
    (void)build(folder(25), level_terrain(0.5f));
    EXPECT_FALSE(app.world().resource<world::Overlays>().glaze.has_value());
    EXPECT_EQ(seas(), 2u);
}

// [SECTION] Every frame

class Playing : public Animated {
protected:
    // Each update is worth 40 ms, one tick at 25 a second. Playing runs along with waking from the
    // first update on. The files are written before the build, and the hero is spawned after it,
    // 2399 units from the first tree, just inside the waking distance.
    void SetUp() override {
        Animated::SetUp();
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.add_systems(engine::app::Update, engine::ecs::systems(world::play_objects, world::wake_objects));
        put_model(1, 0, model_of({{"tree.jpg", 0}}, 10));
        // The two trees must end up in sets of their own, because the tests look each one up by
        // the x of a set's first spot.
        put_objects(1, {{0, {1000, 1000, 0}, {}, 1.0f}, {0, {9100, 1000, 0}, {}, 1.0f}});
        (void)build(folder(1), level_terrain(0.5f));
        hero = app.world().spawn(player::Player{}, engine::render::Transform::from_translation({1000, 1000 + 2399, 0}));
    }
    // Spots keep the x from the object file, so an exact comparison works. It throws when nothing
    // matches, since there is no set to return a reference to.
    const world::SharedAnim& set_at(float x) {
        for (const auto* s : sets())
            if (s->spots[0].x == x) return *s;
        throw std::runtime_error("no set");
    }
    // Gives the mesh a copy shows at the moment, live or still, or an empty handle if no copy
    // stands at this x.
    assets::MeshHandle shown_at(float x) {
        for (auto [mesh, wake] : app.world().query<const engine::render::Mesh3d, const world::Wake>())
            if (wake.spot.x == x) return mesh.mesh;
        return {};
    }
    void move_hero(glm::vec3 to) { app.world().get_mut<engine::render::Transform>(hero)->translation = to; }
    Entity hero;
};

TEST_F(Playing, NearSetsRePoseTheirLiveMeshAndFarOnesOnlyAdvance) {
    const auto& meshes = app.world().resource<assets::Meshes>();
    const world::SharedAnim& near = set_at(1000);
    const world::SharedAnim& far = set_at(9100);
    // Both positions are saved before the first update. The live meshes are rewritten in place, so
    // there would be nothing to compare with later.
    const auto near_x = meshes.get(near.parts[0].live).positions[0].x;
    const auto far_x = meshes.get(far.parts[0].live).positions[0].x;
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_GT(near.frame, 0.0f);
    // The far set's clock must go on although its mesh is left alone, so that it is at the right
    // key when the hero comes near.
    EXPECT_GT(far.frame, 0.0f);
    EXPECT_NEAR(meshes.get(near.parts[0].live).positions[0].x, near_x + near.frame, 1e-3f)
        << "the bone walks one unit per key";
    EXPECT_EQ(meshes.get(far.parts[0].live).positions[0].x, far_x) << "no copy of it near the hero";
    EXPECT_EQ(meshes.get(near.parts[0].live).positions.size(), 3u);

    EXPECT_EQ(shown_at(1000), near.parts[0].live) << "2399 units away: live";
    // It shows something other than its live mesh, so a mesh that is no longer posed is not left
    // on screen.
    EXPECT_NE(shown_at(9100), far.parts[0].live);
}

TEST_F(Playing, WakingFollowsTheHeroInStepsOf100Units) {
    app.update();
    const world::SharedAnim& near = set_at(1000);
    EXPECT_EQ(shown_at(1000), near.parts[0].live);
    // At 2400 the tree would count as far, but the hero has moved only one unit since the last
    // check, so nothing is looked at again and the live mesh stays.
    move_hero({1000, 1000 + 2400, 0});
    app.update();
    EXPECT_EQ(shown_at(1000), near.parts[0].live) << "a move of one unit wakes nothing";
    // This is 100 units from where the hero stood at the first update, enough for a new check.
    move_hero({1000, 1000 + 2499, 0});
    app.update();
    EXPECT_NE(shown_at(1000), near.parts[0].live) << "2499 away: the still mesh";
    // The same place as before gives the other answer: the tree was live here coming from nearer
    // and is still now coming from farther away.
    move_hero({1000, 1000 + 2400, 0});
    app.update();
    EXPECT_NE(shown_at(1000), near.parts[0].live) << "exactly 2400 away is still far";
}

// [SECTION] Moving looks

TEST(MovingLooks, LevelsAndSlides) {
    world::LookMat flicker;
    flicker.rule = 2;
    flicker.light = {0.5f, 1.5f, 0, 0};
    flicker.seed = 7;
    // Multiplication binds tighter than ^, so the product is formed first, in unsigned arithmetic
    // that may wrap, and the second constant is mixed in afterwards.
    const std::uint32_t k1 = std::uint32_t(1) * 0x9E3779B9u ^ 0x2545F491u;
    const float a = world::look_level(flicker, 40, k1);
    EXPECT_GE(a, 0.5f);
    EXPECT_LE(a, 1.5f);
    // Time, key and seed are the same, so the level must be exactly equal. Looks with one seed
    // stay in step without sharing any state.
    world::LookMat twin = flicker;
    EXPECT_EQ(world::look_level(twin, 40, k1), a) << "the same seed flickers together";

    world::LookMat steady;
    steady.rule = 0;
    steady.light = {1.25f, 0, 0, 0};
    // Rule 0 returns the first light value whatever the time and key are.
    EXPECT_FLOAT_EQ(world::look_level(steady, 123, 0), 1.25f);
    world::LookMat spark;
    spark.rule = 3;
    spark.light = {0.5f, 0.2f, 1.0f, 0};
    spark.seed = 3;
    // The level may not drop below the second light value, 0.2, even at time 0 and with an
    // arbitrary key.
    EXPECT_GE(world::look_level(spark, 0, 99), 0.2f) << "l0 below 1 always lights";

    world::LookMat slide;
    slide.look.slides = true;
    slide.look.period = 1000;
    slide.look.slide = {-0.001f, 0};
    // The third column of the matrix holds the offset: 250 * -0.001 is -0.25. After 3600 whole
    // periods only the remaining 500 count and give -0.5 instead of -3600.5, which keeps the small
    // digits of the float.
    EXPECT_NEAR(world::look_uv(slide, 250)[2].x, -0.25f, 1e-5f);
    EXPECT_NEAR(world::look_uv(slide, 1000.0f * 3600 + 500)[2].x, -0.5f, 1e-3f) << "precise after an hour";
    EXPECT_NEAR(world::look_uv(slide, 999)[2].x, -0.999f, 1e-5f);

    world::LookMat curtain;
    curtain.curtain = true;
    const glm::mat3 m = world::look_uv(curtain, 0);
    // At time 0 v becomes 0.9 * v + 0.1, so v = 1 stays at 1 while v = 0 moves to 0.1. One edge is
    // held and the rest stretches towards it.
    EXPECT_NEAR(m[1].y, 0.9f, 1e-6f);
    EXPECT_NEAR(m[2].y, 0.1f, 1e-6f) << "stretches toward its bottom edge";
}

TEST(MovingLooks, CurtainsHeldStillWithoutEnhancedEffects) {
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(assets::AssetsPlugin{});
    auto& mats = app.world().resource<assets::Materials>();
    engine::render::StandardMaterial m;
    // The material starts with a stretched matrix, so the identity found below must have been
    // written by the system and cannot be a leftover.
    m.uv_transform[1].y = 0.5f;
    world::LookMat curtain;
    curtain.curtain = true;
    curtain.colour = glm::vec3(0.5f);
    curtain.material = mats.add(m);
    app.insert_resource(world::Looks{{curtain}});
    menu::Menu options;
    options.enhanced_effects = false;
    app.insert_resource(options);
    app.add_systems(engine::app::Update, world::animate_looks);
    app.update();
    const auto& now = app.world().resource<assets::Materials>().get(curtain.material);
    EXPECT_EQ(now.uv_transform, glm::mat3(1.0f));
    EXPECT_FLOAT_EQ(now.base_color.r, 0.5f);
    // Switching the option back on has to take effect at the next update on the same material,
    // without building the looks again.
    app.world().resource<menu::Menu>().enhanced_effects = true;
    app.update();
    EXPECT_NE(app.world().resource<assets::Materials>().get(curtain.material).uv_transform, glm::mat3(1.0f));
}

}  // namespace
