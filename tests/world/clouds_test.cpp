// Clouds: the emitter table, the seeded scatter (same map, same clouds), turn signs by kind,
// the fade materials, the build step with its log line and resource, the fade rule, and the
// turning system: clouds the camera sees fade in and face it, the others stay hidden.
#include "world/clouds.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"

namespace {

using namespace logged::world;

using namespace world_test;

// Starts from a value-initialised object, so the fields not named here are zero.
vorn::MapObj obj(std::int16_t kind, glm::vec3 at, float scale = 1.0f) {
    vorn::MapObj o{};
    o.kind = kind;
    o.position = at;
    o.scale = scale;
    return o;
}

// Looks rows up by world and type, as a map's objects would, then pins colours and the dark flag
// by row index; the later tests use the same row order.
TEST(CloudTable, RowsAsWritten) {
    const auto rows = world::cloud_emitters();
    ASSERT_EQ(rows.size(), 3u);
    struct Want {
        std::uint32_t world;
        std::int16_t first, last;
        std::int16_t type;
        // In the rows starting at 0 and 6 the expected kind is the type's offset from the start of
        // its range, so type 8 in 6 to 11 gives 8 - 6 = 2. Type 12 stands alone and gives 7.
        std::int16_t kind;
        std::uint32_t count;
    };
    // One probe type per row and range end: kind and cloud count as the table gives them.
    const Want want[] = {{11, 0, 5, 0, 0, 20}, {11, 0, 5, 2, 2, 20}, {11, 0, 5, 3, 3, 10},
                         {11, 0, 5, 5, 5, 10}, {19, 6, 11, 6, 0, 10}, {19, 6, 11, 8, 2, 10},
                         {19, 6, 11, 9, 3, 5}, {19, 6, 11, 11, 5, 5}, {19, 12, 12, 12, 7, 7}};
    for (const Want& w : want) {
        const world::CloudEmitter* row = nullptr;
        // There is no break, so a later match would win. World 19's ranges, 6 to 11 and 12 to 12,
        // do not overlap, so a probe matches at most one row.
        for (const auto& r : rows)
            if (r.world == w.world && w.type >= r.first && w.type <= r.last) row = &r;
        // Must be fatal: the lines below dereference the row.
        ASSERT_NE(row, nullptr) << w.type;
        EXPECT_EQ(row->first, w.first);
        EXPECT_EQ(row->last, w.last);
        EXPECT_EQ(row->kind_of(w.type), w.kind) << w.type;
        EXPECT_EQ(row->count_of(w.type), w.count) << w.type;
    }
    EXPECT_EQ(rows[0].colour, (std::array<float, 3>{0.1f, 0.1f, 0.1f}));
    EXPECT_EQ(rows[1].colour, (std::array<float, 3>{0.05f, 0.05f, 0.1f}));
    EXPECT_EQ(rows[2].colour, (std::array<float, 3>{0.3f, 0.3f, 0.3f}));
    EXPECT_FALSE(rows[0].dark);
    EXPECT_FALSE(rows[1].dark);
    EXPECT_TRUE(rows[2].dark);
    EXPECT_TRUE(world::cloud_emitters_of(3).empty());
    EXPECT_EQ(world::cloud_emitters_of(19).size(), 2u);
}

TEST(CloudScatter, SeededAndRepeatable) {
    // Type 40 lies outside world 11's range of 0 to 5 and adds no clouds, which leaves 20 + 10 =
    // 30.
    const std::vector<vorn::MapObj> objects{obj(1, {5000, 6000, 100}, 1.5f), obj(4, {9000, 9000, 0}), obj(40, {})};
    const auto a = world::scatter_clouds(11, objects);
    ASSERT_EQ(a.size(), 30u) << "20 for type 1, 10 for type 4";
    // The first cloud takes the seven draws after the seed.
    world::CloudRandom rng;
    // The draws are consumed in a fixed order: x, y, height, spin, angle, bob, scale. Reordering
    // them, or adding one, in the scatter changes every value after that point and breaks the
    // checks below.
    float f[7];
    for (float& v : f) v = rng.fraction();
    const world::Cloud& c = a[0].cloud;
    EXPECT_EQ(c.kind, 0u);
    // A draw of 0.5 lands on the object's own x: 5000 - 250 + 250 = 5000. Height differs, as the
    // offset starts at 20 above the object.
    EXPECT_FLOAT_EQ(c.at.x, 5000 - 250 + 500 * f[0]);
    EXPECT_FLOAT_EQ(c.at.y, 6000 - 250 + 500 * f[1]);
    EXPECT_FLOAT_EQ(c.at.z, 100 + 20 + 20 * f[2]);
    EXPECT_FLOAT_EQ(c.spin, 20 * (1.5f + 0.3f * f[3])) << "kind 1 turns one way";
    EXPECT_FLOAT_EQ(c.angle, 360 * f[4]);
    EXPECT_FLOAT_EQ(c.bob, 1000 * f[5]);
    EXPECT_FLOAT_EQ(a[0].scale, 1.8f + 0.2f * f[6]);
    EXPECT_EQ(c.anchor, glm::vec3(5000, 6000, 100));
    // Minus infinity means never seen: the time since then is infinite, so the fade rule takes the
    // cloud as out of view at any clock value.
    EXPECT_EQ(c.seen, -INFINITY);
    EXPECT_EQ(c.fade, 0.0f);
    // Index 20 is the first cloud of the second object, since the first object fills 0 to 19.
    EXPECT_GT(a[20].cloud.spin, 0) << "kind 4 turns the same way";
    // A second build places identical clouds.
    const auto b = world::scatter_clouds(11, objects);
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].cloud.at, b[i].cloud.at);
        EXPECT_EQ(a[i].cloud.spin, b[i].cloud.spin);
    }
    EXPECT_TRUE(world::scatter_clouds(3, objects).empty());
}

TEST(CloudScatter, TurnSignsByKind) {
    // Type 12 is listed first on purpose: its seven clouds must still come last, at 30 to 36,
    // because the scatter goes through table rows before objects.
    const std::vector<vorn::MapObj> objects{obj(12, {}), obj(8, {}), obj(7, {}), obj(6, {})};
    const auto clouds = world::scatter_clouds(19, objects);
    // Entry 0 (types 6 to 11) first over all objects, then entry 1 (type 12).
    ASSERT_EQ(clouds.size(), 10u + 10u + 10u + 7u);
    for (std::size_t n = 0; n < 10; ++n) {
        EXPECT_LT(clouds[n].cloud.spin, 0) << "type 8, kind 2";
        EXPECT_GT(clouds[10 + n].cloud.spin, 0) << "type 7, kind 1";
        EXPECT_EQ(clouds[20 + n].cloud.spin > 0, n % 2 == 0) << "type 6, kind 0 alternates";
        // The cloud's kind is the index of its row among the world's rows, not the result of
        // kind_of. Types 6, 7 and 8 share 0 here, and type 12 gets 1; the same number picks the
        // list in CloudFades.
        EXPECT_EQ(clouds[n].cloud.kind, 0u);
    }
    for (std::size_t n = 0; n < 7; ++n) {
        EXPECT_EQ(clouds[30 + n].cloud.kind, 1u);
        EXPECT_EQ(clouds[30 + n].cloud.spin > 0, n % 2 == 0) << "type 12, kind 7 alternates";
    }
}

TEST(CloudFade, Materials) {
    using engine::render::AlphaMode;
    const auto rows = world::cloud_emitters();
    // Two different handles are enough to tell which picture a material took; no image is loaded.
    const assets::ImageHandle plain{}, inverted = assets::ImageHandle{3, 0};
    // A step is an eighth of full fade. Step 8 is 1.0, so blue stays at the row's 0.1. Additive
    // clouds carry the fade in the colour and keep alpha at 1.
    const auto bright = world::cloud_fade(rows[1], 8, plain, inverted);
    EXPECT_EQ(bright.alpha_mode, AlphaMode::Add);
    EXPECT_EQ(bright.base_color_texture, inverted);
    EXPECT_FLOAT_EQ(bright.base_color.b, 0.1f);
    EXPECT_FLOAT_EQ(bright.base_color.a, 1.0f);
    EXPECT_TRUE(bright.unlit && bright.double_sided && bright.fog_enabled);
    EXPECT_FALSE(bright.cull_mode.has_value());
    // The dark row multiplies instead, so the fade goes into alpha and the colour stays white:
    // step 4 is 0.5, times the row's 0.3 gives 0.15.
    const auto dark = world::cloud_fade(rows[2], 4, plain, inverted);
    EXPECT_EQ(dark.alpha_mode, AlphaMode::Multiply);
    EXPECT_EQ(dark.base_color_texture, plain);
    EXPECT_FLOAT_EQ(dark.base_color.r, 1.0f);
    EXPECT_FLOAT_EQ(dark.base_color.a, 0.5f * 0.3f);
    EXPECT_FALSE(world::cloud_fade(rows[0], 0, std::nullopt, std::nullopt).base_color_texture.has_value());
}

// Fading in adds dt, one second from 0 to 1; fading out subtracts dt / 1.5, so it is slower. The
// two-second limit belongs to the out side: 12 - 10 = 2 already fades out.
TEST(CloudFade, Rule) {
    struct Case {
        const char* name;
        float fade, seen, t;
        bool enhanced;
        float want;
    };
    const float dt = 0.1f;
    const Case cases[] = {
        {"seen now fades in", 0.5f, 10, 10, false, 0.6f},
        {"seen 1.9 s ago still fades in", 0.5f, 10, 11.9f, false, 0.6f},
        {"2 s out of view fades out", 0.5f, 10, 12, false, 0.5f - dt / 1.5f},
        {"never seen stays out", 0, -INFINITY, 5, false, 0},
        {"capped at 1", 0.95f, 10, 10, false, 1},
        {"enhanced: capped at 1.25", 1.2f, 10, 10, true, 1.25f},
        {"enhanced: once seen never fades out", 1.0f, 10, 500, true, 1.1f},
        {"enhanced: never seen still stays out", 0.0f, -INFINITY, 500, true, 0},
    };
    for (const Case& c : cases) EXPECT_NEAR(world::next_fade(c.fade, c.seen, c.t, dt, c.enhanced), c.want, 1e-6f) << c.name;
    // Steps round down: 0.12 * 8 = 0.96 gives 0. The enhanced cap of 1.25 gives 10, the last index
    // of an eleven-entry fade list.
    EXPECT_EQ(world::fade_step(0.12f), 0u);
    EXPECT_EQ(world::fade_step(0.5f), 4u);
    EXPECT_EQ(world::fade_step(1.25f), 10u);
}

class CloudBuild : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }
    // Runs the build step outside a schedule. Its commands are only recorded, so the queue has to
    // be applied before a test can query the clouds or the fade resource.
    std::size_t place(std::uint32_t world, const std::vector<vorn::MapObj>& objects) {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        const auto root = app.world().spawn();
        const std::size_t n = world::place_clouds(commands, loader, world, objects, root);
        queue.apply(app.world());
        return n;
    }
    engine::app::App app;
};

TEST_F(CloudBuild, SpritesStartHiddenWithTheirFadeMaterials) {
    // The texture has to be on disk before place() runs, or the materials come out without one.
    tf::write(data() / "Effect" / "clouds.OZJ", tf::ozj(tf::Pic::solid(8, 8, 200, 200, 200)));
    EXPECT_EQ(place(11, {obj(1, {1000, 1000, 0}), obj(4, {2000, 1000, 0})}), 30u);
    const auto& fades = app.world().resource<world::CloudFades>();
    // One list for each of the world's emitter rows, and world 11 has a single row.
    ASSERT_EQ(fades.kinds.size(), 1u);
    ASSERT_EQ(fades.kinds[0].size(), 11u);
    const auto& mats = app.world().resource<assets::Materials>();
    EXPECT_TRUE(mats.get(fades.kinds[0][10]).base_color_texture.has_value());
    std::size_t n = 0;
    for (auto [cloud, vis, mat, t] : app.world().query<const world::Cloud, const engine::render::Visibility,
                                                       const engine::render::MeshMaterial3d,
                                                       const engine::render::Transform>()) {
        ++n;
        EXPECT_EQ(vis, engine::render::Visibility::Hidden);
        // A new cloud has fade 0, so it begins on the material of step 0.
        EXPECT_EQ(mat.material, fades.kinds[0][0]);
        EXPECT_EQ(t.translation, cloud.at);
        EXPECT_GE(t.scale.x, 1.8f);
    }
    EXPECT_EQ(n, 30u);
}

TEST_F(CloudBuild, NoEmittersNoCloudsNoResource) {
    // This has to come before the placement in world 19, which inserts the resource.
    EXPECT_EQ(place(3, {obj(1, {})}), 0u);
    EXPECT_FALSE(app.world().has_resource<world::CloudFades>());
    // Without its texture the clouds are still placed.
    EXPECT_EQ(place(19, {obj(12, {})}), 7u);
    // Index 1 is type 12's row, though no object of types 6 to 11 was placed: the lists follow the
    // table, not the objects present.
    EXPECT_FALSE(app.world().resource<assets::Materials>()
                     .get(app.world().resource<world::CloudFades>().kinds[1][5])
                     .base_color_texture.has_value());
}

// Runs turn_clouds alone on a hand-made map, fade list and camera, with a manual clock of 100 ms
// per update so that fades and angles can be computed exactly.
class CloudTurning : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_systems(engine::app::Update, world::turn_clouds);
        world::Map map;
        map.info.world = 19;
        map.root = app.world().spawn();
        app.insert_resource(std::move(map));
        auto& mats = app.world().resource<assets::Materials>();
        world::CloudFades fades;
        fades.kinds.emplace_back();
        // Eleven separate materials, so that a handle tells which fade step a cloud is on.
        for (int s = 0; s < 11; ++s) fades.kinds[0].push_back(mats.add({}));
        app.insert_resource(fades);
        steps = fades.kinds[0];
        // A camera 1000 up looking down -Z at the origin.
        engine::render::Camera cam;
        cam.computed_projection = glm::perspective(1.0f, 1.0f, 1.0f, 5000.0f);
        app.world().spawn(cam, engine::render::GlobalTransform{glm::translate(glm::mat4(1.0f), {0, 0, 1000})},
                          player::OrbitCam{});
    }
    // The sprite sits 30 above its anchor while its Transform stays at the origin, so a test can
    // tell whether the system has moved it.
    engine::ecs::Entity cloud(glm::vec3 anchor, std::uint32_t kind = 0) {
        world::Cloud c;
        c.kind = kind;
        c.at = anchor + glm::vec3(0, 0, 30);
        c.spin = 20;
        c.angle = 45;
        c.anchor = anchor;
        return app.world().spawn(c, engine::render::Transform{}, engine::render::Visibility::Hidden,
                                 engine::render::MeshMaterial3d{steps[0]});
    }
    engine::app::App app;
    std::vector<assets::MaterialHandle> steps;
};

TEST_F(CloudTurning, SeenCloudsFadeInAndFaceTheCamera) {
    const auto seen = cloud({0, 0, 0});
    // The camera is at height 1000 and looks down, so a cloud at 2000 is behind it.
    const auto behind = cloud({0, 0, 2000});
    const auto odd = cloud({0, 0, 0}, 5);  // a kind without fade list: left alone
    support::LogCapture log;
    // Six updates give five deltas of 0.1 s, hence a fade of 0.5 and step 4.
    for (int i = 0; i < 6; ++i) app.update();
    auto& w = app.world();
    EXPECT_NEAR(w.get<world::Cloud>(seen).fade, 0.5f, 1e-4f) << "the first frame has no delta";
    EXPECT_EQ(w.get<engine::render::MeshMaterial3d>(seen).material, steps[4]);
    EXPECT_EQ(w.get<engine::render::Visibility>(seen), engine::render::Visibility::Inherited);
    // Logged once, not once per frame.
    EXPECT_EQ(log.count(ZERUZ_CLOUDS, 8), 1);
    EXPECT_EQ(log.count(VAZERI_CLOUDS), 0) << "the option line is Vazeri's";

    EXPECT_EQ(w.get<world::Cloud>(behind).fade, 0.0f);
    EXPECT_EQ(w.get<world::Cloud>(behind).seen, -INFINITY);
    EXPECT_EQ(w.get<engine::render::Visibility>(behind), engine::render::Visibility::Hidden);
    EXPECT_EQ(w.get<engine::render::MeshMaterial3d>(behind).material, steps[0]);
    // Had the system handled it, the height would be near 30.
    EXPECT_EQ(w.get<engine::render::Transform>(odd).translation, glm::vec3(0)) << "untouched";

    // Facing: the camera has no turn, so the sprite turns only about Z by its angle and spin.
    const float t = w.resource<engine::time::Time<>>().elapsed_secs();
    const auto& tr = w.get<engine::render::Transform>(seen);
    // With t = 0.5 s the angle is 45 + 20 * 0.5 = 55 degrees, so spin is in degrees per second.
    const glm::quat want = glm::angleAxis(glm::radians(45.0f + 1000.0f * t * 20.0f / 1000.0f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(glm::dot(tr.rotation, want), 1.0f, 1e-5f);
    // The bob swings 20 either way: at 0.5 s it adds 20 * sin(0.1), about 2.
    EXPECT_NEAR(tr.translation.z, 30.0f + 20.0f * std::sin(1000.0f * t / 5000.0f), 1e-3f);
}

TEST_F(CloudTurning, VazeriLineFollowsTheOption) {
    // Replaces the fixture's world 19 before the first update, as the option line belongs to world
    // 11.
    app.world().resource<world::Map>().info.world = 11;
    app.insert_resource(menu::Menu{});
    cloud({0, 0, 0});
    support::LogCapture log;
    app.update();
    // The second update changes nothing and must not repeat the line; flipping the option
    // afterwards logs the other text once.
    app.update();
    app.world().resource<menu::Menu>().enhanced_effects = false;
    app.update();
    EXPECT_EQ(log.count(VAZERI_CLOUDS, "kept and brighter (enhanced)"), 1);
    EXPECT_EQ(log.count(VAZERI_CLOUDS, "as vanilla"), 1);
}

}  // namespace
