// Water and sea: the flow of the water texture, caustic frames and their cross-fade, ripples,
// the wave simulation and the sea sheets, on a hand-driven clock; and the drawn water, whose
// screenshots at two times differ where the water is and nowhere else.
#include "world/water.hpp"

#include <cmath>
#include <cstdlib>

#include "engine/ecs/ecs.hpp"
#include "engine/render/screenshot.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/screen/capture.hpp"
#include "tests/world/logged.hpp"
#include "world/ground.hpp"
#include "world/load.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using engine::ecs::Entity;
using engine::render::Mesh;
using engine::render::StandardMaterial;
using engine::render::Transform;

// [SECTION] Waves

bool calm(const std::vector<std::int32_t>& g) {
    // True for an empty grid as well, so callers pass grids of full size.
    return std::all_of(g.begin(), g.end(), [](std::int32_t v) { return v == 0; });
}

TEST(Waves, DropsStayInsideTheBorder) {
    std::vector<std::int32_t> grid(world::WAVE_CELLS, 0);
    // The drop sits in a corner and reaches 20 cells each way, so it would cover border cells if
    // nothing held it back. The loop below checks that all four edges stay at zero.
    world::apply_drop(grid, {{0, 255}, {20, 20}, 2000});
    EXPECT_FALSE(calm(grid));
    for (int r = 0; r < 256; ++r)
        for (int c = 0; c < 256; ++c)
            if (r == 0 || r == 255 || c == 0 || c == 255) {
                EXPECT_EQ(grid[std::size_t(r * 256 + c)], 0) << r << "," << c;
            }
    std::vector<std::int32_t> still(world::WAVE_CELLS, 0);
    world::apply_drop(still, {{100, 100}, {20, 2}, 0});
    world::apply_drop(still, {{100, 100}, {0, 2}, 2000});
    // Centre plus reach is 4,000,000,000 here, beyond the 2,147,483,647 an int32 can hold, so the
    // bounds can't be worked out in 32 bits.
    world::apply_drop(still, {{-2'000'000'000, 2'000'000'000}, {2'000'000'000, 2'000'000'000}, 2'000'000'000});
    EXPECT_TRUE(calm(still)) << "no strength, no reach, or far off the grid: nothing";
}

TEST(Waves, PropagationSpreadsAndDamps) {
    world::SeaWaves w;
    // One raised cell in grid 0. The step writes its result to grid 1 and makes that one current.
    // The neighbour gets half of 1600, which is 800, less a sixteenth of that, 50, so 750. The
    // raised cell itself falls to 0 because its own neighbours were flat.
    w.grids[0][100 * 256 + 100] = 1600;
    world::propagate(w);
    EXPECT_EQ(w.current, 1);
    EXPECT_EQ(w.grids[1][100 * 256 + 101], 800 - (800 >> 4));
    EXPECT_EQ(w.grids[1][100 * 256 + 100], 0);
    // Columns and rows run from 0 to 255, so -1 and 256 are outside. There the sea rests at 350
    // whatever the last argument is.
    EXPECT_EQ(world::sea_height(w.grids[1], -1, 5, 0), 350.0f) << "flat outside the grid";
    EXPECT_EQ(world::sea_height(w.grids[1], 5, 256, 12345), 350.0f);
}

// [SECTION] Systems on a hand-driven clock

class Water : public DataFolder {
protected:
    // Adds only the water systems, without the world plugin, so each test sets the map, clock and
    // materials by hand.
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        tick(0.04);
        app.add_plugins(assets::AssetsPlugin{});
        app.init_resource<world::Caustics>();
        app.init_resource<world::SeaWaves>();
        app.init_resource<world::Water>();
        app.add_systems(engine::app::Update, engine::ecs::systems(world::flow_water, world::caustics, world::ripple_water));
        // Chained so that the sheets are built from the waves as they stand after this frame's
        // steps.
        app.add_systems(engine::app::Update, engine::ecs::chain(world::sea_waves, world::sea));
        put_map(0, 1);
        hero = app.world().spawn(player::Player{}, Transform::from_xyz(5000, 5000, 0));
        app.update();
    }
    // Replaces the clock's step; it applies from the next app.update() on and stays until the next
    // call.
    void tick(double secs) {
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(
            std::chrono::duration_cast<engine::time::Duration>(std::chrono::duration<double>(secs))));
    }
    // Puts in a bare Map: the record of map 0 under another number and folder, with no terrain
    // loaded. That is enough for systems that pick their behaviour by map.
    void put_map(std::uint16_t m, std::uint32_t folder) {
        world::Map map;
        map.info = *worlds::record_of(0);
        map.info.map = m;
        map.info.world = folder;
        app.world().insert_resource(std::move(map));
    }
    double now() { return app.world().resource<engine::time::Time<>>().elapsed_secs_f64(); }
    // The small allowance absorbs rounding in the summed steps. Without it a clock at 0.9999999999
    // would run one frame too many and miss the time the test wants.
    void run_to(double secs) {
        while (now() < secs - 1e-9) app.update();
    }
    // Replaces the whole Menu, so its other settings go back to their defaults.
    void enhanced(bool on) {
        menu::Menu m;
        m.enhanced_effects = on;
        app.world().insert_resource(m);
    }
    assets::Materials& materials() { return app.world().resource<assets::Materials>(); }
    assets::MaterialHandle material() { return materials().add(StandardMaterial{}); }
    world::SeaWaves& waves() { return app.world().resource<world::SeaWaves>(); }

    engine::app::App app;
    Entity hero;
};

TEST_F(Water, FlowByMap) {
    const auto h = material();
    app.world().resource<world::Water>().materials = {h};
    // The third column of the matrix is its translation, which is how far the texture has slid.
    const auto flow = [&] { return materials().get(h).uv_transform[2]; };
    struct Row {
        std::uint16_t map;
        float sign, period;
    };
    for (const Row row : {Row{0, 1, 20}, Row{30, -1, 20}, Row{8, 1, 40}, Row{42, 1, 50}}) {
        put_map(row.map, 1);
        app.update();
        // The slide is the fraction of the period gone by, so it wraps from 1 to 0. At 0.08 s a
        // period of 20 s gives 0.004, and map 30 slides the other way.
        const float x = float(now()) / row.period;
        EXPECT_NEAR(flow().x, row.sign * (x - std::trunc(x)), 1e-5f) << row.map;
        EXPECT_EQ(flow().y, 0.0f);
        // Guards against a material that was never touched, whose zero could pass the tolerance
        // above.
        EXPECT_GT(std::abs(flow().x), 0.0f);
    }
}

TEST_F(Water, CausticFramesStepOrCrossFade) {
    auto& images = app.world().resource<assets::Images>();
    std::vector<assets::ImageHandle> frames;
    for (int i = 0; i < 32; ++i) frames.push_back(images.add(engine::render::Image{}));
    auto& c = app.world().resource<world::Caustics>();
    c.frames = frames;
    c.base = material();
    c.twin = material();
    const auto shows = [&](assets::MaterialHandle h) { return materials().get(h); };
    enhanced(false);
    tick(0.02);
    // At 1.0 s and 25 frames a second, frame 25 is due. Without enhanced effects the base shows it
    // at full strength and the twin is black.
    run_to(1.0);
    EXPECT_EQ(shows(*c.base).base_color_texture, frames[25]) << "25 frames a second";
    EXPECT_EQ(shows(*c.base).base_color, engine::render::Color::linear(1, 1, 1, 1));
    EXPECT_EQ(shows(*c.twin).base_color.r, 0.0f);
    const auto version = materials().version(*c.base);
    // At 1.01 s the frame number is 25.25, still frame 25, so the material must not be written
    // again.
    tick(0.01);
    app.update();
    EXPECT_EQ(materials().version(*c.base), version) << "written only when the frame changes";
    enhanced(true);
    // At 1.02 s the frame number is 25.5. Enhanced effects put frame 25 on the base and 26 on the
    // twin, each at half strength, so the two add up to one.
    tick(0.01);
    app.update();
    ASSERT_NEAR(now(), 1.02, 1e-9);
    EXPECT_EQ(shows(*c.base).base_color_texture, frames[25]);
    EXPECT_EQ(shows(*c.twin).base_color_texture, frames[26]);
    EXPECT_NEAR(shows(*c.base).base_color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(shows(*c.twin).base_color.r, 0.5f, 1e-4f);
    tick(0.02);
    // 1.26 s gives 31.5: the base has the last of the 32 frames, and the twin wraps from 32 to 0.
    run_to(1.26);
    EXPECT_EQ(shows(*c.base).base_color_texture, frames[31]);
    EXPECT_EQ(shows(*c.twin).base_color_texture, frames[0]) << "after the last frame comes the first";
}

TEST_F(Water, OverlaysSlide) {
    world::Overlays o;
    o.fire = material();
    o.chrome = {material()};
    o.glaze = material();
    app.world().insert_resource(o);
    app.update();
    const float t = float(now());
    EXPECT_NEAR(materials().get(*o.fire).uv_transform[2].x, -std::fmod(t, 1.0f), 1e-5f);
    // Milliseconds wrapped at 10,000 and scaled to run from 0 to 1, so the chrome slides two
    // texture lengths in ten seconds. At 0.08 s, s is 0.008 and the slide 0.016.
    const float s = std::fmod(t * 1000, 10000.0f) * 0.0001f;
    EXPECT_NEAR(materials().get(o.chrome[0]).uv_transform[2].y, 2 * s, 1e-5f);
    EXPECT_EQ(materials().get(*o.glaze).base_color.a, 1.0f) << "no caustic frames: the glaze is left alone";
}

TEST_F(Water, RipplesRunAt25HzUnlessEnhanced) {
    auto& meshes = app.world().resource<assets::Meshes>();
    Mesh m;
    m.positions = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}};
    m.uv0 = {{0, 0}, {1, 0}, {0, 1}};
    const auto h = meshes.add(m);
    app.world().spawn(engine::render::Mesh3d{h}, world::Ripple{m.uv0, {0, 1, 0}});
    // Counts in how many of ten 20 ms frames the mesh was written, by comparing its version before
    // and after each update.
    const auto runs = [&](bool on) {
        enhanced(on);
        tick(0.02);
        int n = 0;
        for (int i = 0; i < 10; ++i) {
            const auto v = meshes.version(h);
            app.update();
            n += meshes.version(h) != v;
        }
        return n;
    };
    EXPECT_EQ(runs(true), 10);
    const int vanilla = runs(false);
    // 0.2 s holds five steps of 0.04 s, but time carried over from before can shift the count to
    // four.
    EXPECT_TRUE(vanilla == 5 || vanilla == 4) << vanilla;
    // Enhanced ripples are written every frame, so the coordinates match the clock read below. At
    // 25 a second they could be one frame old.
    enhanced(true);
    app.update();
    const double p = std::fmod(2 * now(), 2 * 3.14159265358979);
    // This vertex starts with a v of 0, so its v is the ripple alone, never more than 0.02. The u
    // is left as it was.
    EXPECT_NEAR(meshes.get(h).uv0[1].y, std::sin(5.0 + p) * 0.02, 1e-4);
    EXPECT_EQ(meshes.get(h).uv0[1].x, 1.0f);
}

TEST_F(Water, WavesOnDiziziOnlyAndResetOnce) {
    put_map(24, 25);
    support::LogCapture log;
    // A drop with no strength is taken and logged but leaves the grids flat, so it can't end the
    // loop below early.
    waves().drops.push_back({{100, 100}, {4, 4}, 0});
    int steps = 0;
    std::uint8_t last = waves().current;
    while (calm(waves().grids[0]) && calm(waves().grids[1]) && steps < 100) {
        app.update();
        // The current grid flips between 0 and 1 with each step, so a change counts as one step.
        // This holds because a frame of 0.04 s runs at most one; two in a frame would cancel out.
        if (waves().current != last) ++steps, last = waves().current;
    }
    EXPECT_EQ(steps, 41) << "the first ambient drop comes with the 41st step";
    EXPECT_TRUE(log.has(WAVE, 0, 100, 100, 4));
    // Leaving the map must flatten both grids and put back the seed and the current grid, so that
    // the next visit starts the same way.
    put_map(0, 1);
    app.update();
    EXPECT_TRUE(calm(waves().grids[0]) && calm(waves().grids[1]));
    EXPECT_EQ(waves().seed, 0x2545F491u);
    EXPECT_EQ(waves().current, 0);
}

TEST_F(Water, LongFrameRunsFiveSteps) {
    put_map(24, 25);
    // The virtual clock caps long frames itself. Its limit is raised above 1 s so that the full
    // second reaches sea_waves and its own cap is what gets tested.
    app.world().resource<engine::time::Time<engine::time::Virtual>>().context().max_delta = std::chrono::seconds(2);
    tick(1.0);
    app.update();
    // Five steps of 0.04 s are 0.2 s, where the full second would need 25. The rest is dropped:
    // the step clock holds less than one step, so later frames don't have to catch up.
    EXPECT_NEAR(waves().drop_clock, 0.2f, 1e-5f);
    EXPECT_LT(waves().step_clock, 0.04f);
}

TEST_F(Water, SeaSheetsAroundTheHero) {
    put_map(24, 25);
    auto& meshes = app.world().resource<assets::Meshes>();
    const auto lower = meshes.add(Mesh{}), upper = meshes.add(Mesh{});
    app.world().spawn(engine::render::Mesh3d{lower}, world::Sea{false});
    app.world().spawn(engine::render::Mesh3d{upper}, world::Sea{true});
    app.update();
    const Mesh& a = meshes.get(lower);
    const Mesh& b = meshes.get(upper);
    // 50 by 50 points and one extra at the end. The 49 by 49 squares between the points take two
    // triangles each: 2401 * 6 = 14406 indices.
    ASSERT_EQ(a.positions.size(), 2501u);
    ASSERT_TRUE(a.indices);
    EXPECT_EQ(a.indices->size(), 14406u);
    EXPECT_TRUE(a.check().empty()) << a.check();
    EXPECT_EQ(a.positions.back(), glm::vec3(5000, 5000, 1'000'000));
    EXPECT_EQ(b.positions.back(), glm::vec3(5000, 5000, 1'100'000));
    // The hero at 5000 stands on tile 50, which is 100 half tiles of 50 units. The first corner
    // lies 29 half tiles back in x and 19 in y, at 3550 and 4050.
    EXPECT_EQ(a.positions[0].x, 50.0f * (2 * 50 - 29));
    EXPECT_EQ(a.positions[0].y, 50.0f * (2 * 50 - 19));
    EXPECT_EQ(a.colors[0], glm::vec4(1, 1, 1, 0)) << "faded at the edge";
    // Index 25 * 50 + 25 is the point in the middle of the sheet, which is opaque, while the
    // corner at index 0 is clear.
    EXPECT_EQ(a.colors[25 * 50 + 25].a, 1.0f);
    EXPECT_EQ(b.colors[25 * 50 + 25].a, 1.0f);
    EXPECT_LE(b.colors[25 * 50 + 25].r, 1.0f);

    // With the hero at the origin the first corner falls at x -1450, off the wave grid.
    app.world().get_mut<Transform>(hero)->translation = {0, 0, 0};
    app.update();
    EXPECT_EQ(meshes.get(lower).positions[0].z, 350.0f) << "no swell outside the wave grid";
}

// [SECTION] Drawn water

TEST_F(Water, AnimatedWaterDiffersOnlyWhereTheWaterIs) {
    engine::app::App view;
    if (!support::open_window(view, "water")) GTEST_SKIP() << "no GL context here";
    view.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(250)));
    view.add_plugins(assets::AssetsPlugin{});
    view.add_systems(engine::app::Update, engine::ecs::systems(world::flow_water, world::ripple_water));
    write_tile(data() / "World1" / "TileGrass01.OZJ", 40, 160, 40);
    tf::Pic waves = tf::Pic::solid(64, 64, 0, 0, 0);
    for (std::uint32_t y = 0; y < 64; ++y)
        for (std::uint32_t x = 0; x < 64; ++x) {
            std::uint8_t* p = waves.at(x, y);
            // Blue runs from 120 to 240 while green stays at or below 103 and red at 20, so every
            // texel counts as water in the test below. The pattern changes along x and y, so a
            // slide shows up.
            p[0] = 20, p[1] = std::uint8_t(40 + (x * 4 + y) % 64), p[2] = std::uint8_t(120 + (x * 8) % 128), p[3] = 255;
        }
    tf::write(data() / "World1" / "TileWater01.OZJ", tf::ozj(waves));

    vorn::Terrain t;
    t.height.assign(65536, 0.0f);
    t.light.assign(65536, glm::vec3(1.0f));
    t.layer1.assign(65536, 0);
    t.layer2.assign(65536, 255);
    t.alpha.assign(65536, 0);
    t.attr.assign(65536, 0);
    // The pool is four rows by two columns of tiles with index 5, all other tiles being grass. It
    // covers x 10000 to 10200 and y 10000 to 10400.
    for (int r = 100; r < 104; ++r)
        for (int c = 100; c < 102; ++c) t.layer1[std::size_t(r * 256 + c)] = 5;
    auto& w = view.world();
    {
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(w, queue);
        auto loader = loader_of(view);
        world::Map map;
        map.root = world::spawn_root(commands);
        map.info = *worlds::record_of(0);
        // Reads the terrain, so it has to come before the move into the map below. The queued
        // spawns take effect only at queue.apply.
        world::spawn_ground(commands, loader, t, map.info, map.root);
        map.terrain = std::move(t);
        queue.apply(w);
        w.insert_resource(std::move(map));
    }
    engine::render::Camera cam;
    // One sample per pixel keeps the pool's edge from blending into the grass, which would blur
    // the line between wet and dry pixels.
    cam.msaa_samples = 1;
    engine::render::Projection lens;
    lens.kind = engine::render::Perspective{.far = 5000.0f};
    const glm::vec3 middle = world::to_engine({10150, 10200, 0});
    // The camera looks straight down, so the up direction has to be a level one; a vertical one
    // would be parallel to the view.
    w.spawn(std::move(cam), engine::render::Camera3d{}, lens,
            Transform::from_translation(world::to_engine({10150, 10200, 1500})).looking_at(middle, {0, 0, -1}),
            engine::render::GlobalTransform{});
    for (int i = 0; i < 3; ++i) view.update();
    const engine::render::Image first = support::capture(view);
    // Six frames of 250 ms are 1.5 s. With this map's period of 20 s the texture slides by 0.075,
    // close to 5 of its 64 texels.
    for (int i = 0; i < 6; ++i) view.update();
    const engine::render::Image second = support::capture(view);
    ASSERT_EQ(first.rgba.size(), second.rgba.size());
    ASSERT_FALSE(first.rgba.empty());
    if (const char* dir = std::getenv("VORN_TEST_SHOTS")) {
        (void)engine::render::save_image(std::filesystem::path(dir) / "water_1.png", first.width, first.height, first.rgba);
        (void)engine::render::save_image(std::filesystem::path(dir) / "water_2.png", second.width, second.height, second.rgba);
    }
    const auto water = [](const std::uint8_t* p) { return p[2] > p[1] && p[2] > p[0]; };
    std::size_t differ = 0, water_pixels = 0, ground_pixels = 0;
    for (std::size_t i = 0; i < first.rgba.size(); i += 4) {
        const std::uint8_t *a = &first.rgba[i], *b = &second.rgba[i];
        // Water in either picture is enough, since a pixel at the edge may be wet in only one of
        // them.
        const bool wet = water(a) || water(b);
        water_pixels += wet;
        ground_pixels += !wet;
        // A difference of up to 2 per channel counts as no change. Alpha is left out.
        const bool same = std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
        if (!same) {
            ++differ;
            EXPECT_TRUE(wet) << "pixel " << i / 4 << " changed outside the water";
            // One dry pixel that changed settles the test; going on could print a failure for
            // thousands.
            if (!wet) break;
        }
    }
    // Without enough water in view the loop above would pass with nothing to compare.
    EXPECT_GT(water_pixels, 1000u);
    EXPECT_GT(ground_pixels, water_pixels) << "the grass around the pool is in view too";
    EXPECT_GT(differ, water_pixels / 4) << "the water's texture flowed and rippled";
}

}  // namespace
