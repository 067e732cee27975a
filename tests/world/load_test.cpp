// Map loading from synthetic world folders: heights at sample points, the light plane's rows
// (bottom row of the picture first), corner normals of flat and sloped ground and the light
// they shade, raised cells, the server walk map, light maps and the error of broken terrain.
#include "world/load.hpp"

#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/world/logged.hpp"

namespace {

using namespace logged::world;

using namespace world_test;

// Each test gets a new data folder, app and normal sum. A test writes its folder, calls load, and
// then reads the returned map, the sum and the app's world.
class Load : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
    }

    // load_world of map `m` with `light`, its commands applied.
    std::expected<world::Map, world::LoadError> load(std::uint16_t m, std::string_view light = world::LIGHT) {
        auto info = worlds::by_map(m);
        // ASSERT_TRUE would not compile here, since it returns void from a function that returns a
        // value. The failure is recorded and an error returned, so the caller's own
        // ASSERT_TRUE(map) ends the test.
        EXPECT_TRUE(info) << "map " << m << " has no files";
        if (!info) return std::unexpected(world::LoadError{});
        engine::ecs::internal::CommandQueue queue;
        engine::ecs::Commands commands(app.world(), queue);
        auto loader = loader_of(app);
        auto map = world::load_world(commands, loader, normals, app.world().spawn(), *info, light);
        // The queue is applied for a failed load too, so a test can check that the error path left
        // nothing behind in the world.
        queue.apply(app.world());
        return map;
    }
    std::filesystem::path walk_maps() const { return root / "user" / "vorn-client" / "maps"; }

    engine::app::App app;
    // Two loads in one test add to the same sum.
    world::NormalSum normals;  // a fresh run's sum for every test
};

TEST_F(Load, HeightsOfTheFileAtSamplePoints) {
    Planes p;
    // A different step for x and y makes a swapped index show. Corner (5, 9) gives 15 + 63 - 400 =
    // -322, read at 5 + 256 * 9; the low corners also cover negative heights.
    p.heights_by([](int x, int y) { return x * 3 + y * 7 - 400; });
    p.write(data(), 1);
    auto map = load(0);
    ASSERT_TRUE(map);
    const auto& h = map->terrain.height;
    ASSERT_EQ(h.size(), 65536u);
    EXPECT_EQ(h[0], -400.0f);
    EXPECT_EQ(h[5 + 256 * 9], 5 * 3 + 9 * 7 - 400.0f);
    EXPECT_EQ(h[255 + 256 * 255], 255 * 10 - 400.0f);
    // Half-way between corners the ground height is their blend.
    EXPECT_FLOAT_EQ(map->terrain.height_at(550, 950), 5.5f * 3 + 9.5f * 7 - 400);
    EXPECT_EQ(map->number, 0);
    EXPECT_EQ(map->info.map, 0);
    EXPECT_EQ(map->light_map, "TerrainLight");
}

TEST_F(Load, LightPlaneStartsWithThePicturesBottomRow) {
    Planes p;
    for (std::uint32_t x = 0; x < 256; ++x) {
        std::copy_n(std::array<std::uint8_t, 4>{255, 0, 0, 255}.data(), 4, p.light.at(x, 255));  // bottom row red
        std::copy_n(std::array<std::uint8_t, 4>{0, 0, 255, 255}.data(), 4, p.light.at(x, 0));    // top row blue
    }
    // Only green changes. The expected 1 in red and blue comes from the white that Planes starts
    // with, and the position shows that columns are not mirrored when the rows are turned over.
    p.light.at(7, 254)[1] = 128;  // second row from the bottom, column 7
    p.write(data(), 1);
    auto map = load(0);
    ASSERT_TRUE(map);
    const auto& l = map->terrain.light;
    EXPECT_EQ(l[0], glm::vec3(1, 0, 0));
    EXPECT_EQ(l[255], glm::vec3(1, 0, 0));
    EXPECT_EQ(l[255 * 256], glm::vec3(0, 0, 1));
    EXPECT_EQ(l[256 + 7], glm::vec3(1, 128 / 255.0f, 1));
    // x = 50 lies between columns 0 and 1, which are both red on the bottom row, so blending
    // cannot alter the colour.
    EXPECT_EQ(map->light_at(50, 0), glm::vec3(1, 0, 0));
}

TEST_F(Load, LightMapsAreReadBottomRowFirstWhateverTheirShape) {
    const auto folder = data() / "World1";
    // 128 x 512: 65,536 pixels; still read as rows of 256 from the end.
    tf::Pic tall = tf::Pic::solid(128, 512, 0, 0, 0);
    tall.at(0, 511)[0] = 200;    // first pixel of the last picture row
    tall.at(127, 510)[1] = 100;  // the last pixel of the row before: plane entry 127 + 128
    tf::write(folder / "TerrainLight1.OZJ", tf::light(tall));
    auto plane = world::light_map(folder, "TerrainLight1");
    ASSERT_TRUE(plane);
    ASSERT_EQ(plane->size(), 65536u);
    EXPECT_EQ((*plane)[128], glm::vec3(200 / 255.0f, 0, 0));
    EXPECT_EQ((*plane)[127], glm::vec3(0, 100 / 255.0f, 0));

    // 256 x 255 is one row short of the 65,536 entries a plane needs, and the picture is refused,
    // not padded.
    tf::write(folder / "TerrainLight2.OZJ", tf::light(tf::Pic::solid(256, 255, 9, 9, 9)));
    EXPECT_FALSE(world::light_map(folder, "TerrainLight2")) << "65,280 pixels";
    EXPECT_FALSE(world::light_map(folder, "TerrainLight3")) << "no file";
}

TEST_F(Load, NormalsOfFlatAndSlopedCorners) {
    std::vector<glm::vec3> sum;
    std::vector<float> flat(65536, 37.0f);
    world::add_terrain_normals(sum, flat);
    ASSERT_EQ(sum.size(), 65536u);
    // Each corner adds the unit normals of two triangles, so flat ground at any height gives (0,
    // 0, 2). The last corner gets both as well, although no column or row follows it.
    EXPECT_EQ(sum[0], glm::vec3(0, 0, 2));
    EXPECT_EQ(sum[65535], glm::vec3(0, 0, 2));

    // Falling by 100 a row: both triangles lean the same way, 45 degrees.
    std::vector<float> slope(65536);
    for (std::size_t i = 0; i < slope.size(); ++i) slope[i] = 100.0f * float(255 - i / 256);
    // The function adds to what it finds. Without the clear, the flat normals would remain and z
    // would be 2 too high.
    sum.clear();
    world::add_terrain_normals(sum, slope);
    const glm::vec3 s = sum[100 * 256 + 40];
    EXPECT_NEAR(s.x, 0.0f, 1e-6f);
    // A drop of 100 over a 100 unit cell gives the unit normal (0, 0.7071, 0.7071), and two of
    // them add up to 1.4142 in y and z.
    EXPECT_NEAR(s.y, std::sqrt(2.0f), 1e-5f);
    EXPECT_NEAR(s.z, std::sqrt(2.0f), 1e-5f);

    // Rising along x by 10 a column: a gentle tilt the other way.
    std::vector<float> ramp(65536);
    for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = 10.0f * float(i % 256);
    sum.assign(3, glm::vec3(1.0f));  // a short sum is extended with zeros, its entries kept
    world::add_terrain_normals(sum, ramp);
    // The edges (100, 0, 10) and (0, 100, 0) have the cross product (-1000, 0, 10000), and n
    // scales it to length 1. Two triangles give x = -0.199 and z = 1.990; entry 0 began at 1 and
    // so ends near 0.801.
    const float n = 1.0f / std::sqrt(1e6f + 1e8f);
    EXPECT_NEAR(sum[0].x, 1 + 2 * -1000 * n, 1e-5f);
    EXPECT_NEAR(sum[10 * 256 + 10].x, 2 * -1000 * n, 1e-5f);
    EXPECT_NEAR(sum[10 * 256 + 10].z, 2 * 10000 * n, 1e-5f);
}

TEST_F(Load, NotFiniteHeightsAddNothing) {
    std::vector<float> h(65536, 0.0f);
    // Index 300 is column 44, row 1. The expectations below fit cells cut from the x + 1 corner to
    // the y + 1 corner, so a cell's own corner belongs to just one of its two triangles. A NaN let
    // into the sum would stay there through every later map.
    h[300] = std::numeric_limits<float>::quiet_NaN();
    std::vector<glm::vec3> sum;
    world::add_terrain_normals(sum, h);
    EXPECT_EQ(sum[299], glm::vec3(0)) << "both triangles of the corner before it read the NaN";
    EXPECT_EQ(sum[300], glm::vec3(0, 0, 1)) << "its own upper triangle does not";
    EXPECT_EQ(sum[1000], glm::vec3(0, 0, 2));
}

TEST_F(Load, FlatFirstMapKeepsItsLightAndCountsNoDarkCorners) {
    Planes p;
    p.light = tf::Pic::solid(256, 256, 200, 100, 50);
    p.write(data(), 1);
    // The capture has to exist before load, or the lines logged during it are missed.
    support::LogCapture log;
    auto map = load(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->terrain.light[1234], glm::vec3(200 / 255.0f, 100 / 255.0f, 50 / 255.0f));
    EXPECT_TRUE(log.has(NORMALS, 0));
    EXPECT_EQ(normals.sum[77], glm::vec3(0, 0, 2)) << "no World74 seed in this data";
}

TEST_F(Load, SlopeFacingAwayHalvesTheLight) {
    Planes p;
    // Same slope as in the normals test, 100 down per row, here taken through the whole load. The
    // plane starts white, so the light read back is the shading factor itself.
    p.heights_by([](int, int y) { return 100 * (255 - y); });
    p.write(data(), 1);
    support::LogCapture log;
    auto map = load(0);
    ASSERT_TRUE(map);
    EXPECT_NEAR(map->terrain.light[100 * 256 + 40].r, 0.5f, 1e-5f);
    EXPECT_NEAR(map->terrain.light[100 * 256 + 40].b, 0.5f, 1e-5f);
    EXPECT_TRUE(log.has(NORMALS)) << "every sloped corner counts";
    // Without arguments the check above accepts any count; this one rules out a count of zero.
    EXPECT_FALSE(log.has(NORMALS, 0));
}

TEST_F(Load, SumGrowsWithEveryMapAndTheSeed) {
    Planes flat;
    flat.write(data(), 74);  // the seed
    flat.write(data(), 1);
    ASSERT_TRUE(load(0));
    // Seed and map each add 2, giving 4. The second load adds only the map's 2, giving 6, so the
    // seed goes in once per sum.
    EXPECT_EQ(normals.sum[5], glm::vec3(0, 0, 4));
    ASSERT_TRUE(load(0));
    EXPECT_EQ(normals.sum[5], glm::vec3(0, 0, 6));
}

TEST_F(Load, KeptAttributeRaisesCellsTheWalkMapDoesNot) {
    Planes p;
    // 0x41 holds the bit 0x40 that raises a corner, and 0x01 does not. Cell 11 has 0x40 in the
    // walk map alone and must stay at height 0, which shows that raising reads the map's own
    // attributes.
    p.attr[10] = 0x41;
    p.attr[11] = 0x01;
    p.write(data(), 1);
    Bytes walk(65536, 0);
    walk[11] = 0x40;
    tf::write(walk_maps() / "Terrain1.att", tf::walk_map(walk));
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    auto map = load(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->terrain.height[10], 1200.0f);
    EXPECT_EQ(map->terrain.height[11], 0.0f);
    EXPECT_EQ(map->terrain.attr[11], 0x40) << "the server's walk map is the live one";
    EXPECT_EQ(map->terrain.attr_kept[11], 0x01);
    EXPECT_TRUE(log.has(RAISED, 1, "Dodiduze"));
    EXPECT_FALSE(log.has(ATT_MISSING));
}

TEST_F(Load, MissingWalkMapKeepsTheMapsOwnAndSaysSo) {
    Planes p;
    // The value 4 lacks the 0x40 bit, so no corner is raised and the RAISED line must be absent.
    p.attr[3] = 4;
    p.write(data(), 1);
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    auto map = load(0);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->terrain.attr[3], 4);
    EXPECT_TRUE(log.has(ATT_MISSING, support::any_text));
    EXPECT_FALSE(log.has(RAISED)) << "nothing raised, nothing said";
}

TEST_F(Load, MapsWithTheirOwnFolderReadItAndTheirWalkMap) {
    Planes p;
    p.attr[0] = 9;
    // Maps 0 and 30 read folders 1 and 31, one above their number, but map 82 reads folder 82. Its
    // record still names world 3, so the folder cannot be taken from info.world.
    p.write(data(), 82);
    Bytes walk(65536, 0);
    walk[0] = 2;
    tf::write(walk_maps() / "Terrain82.att", tf::walk_map(walk));
    auto map = load(82);
    ASSERT_TRUE(map);
    EXPECT_EQ(map->info.world, 3u);
    EXPECT_EQ(map->number, 82);
    EXPECT_EQ(map->terrain.attr[0], 2);
    EXPECT_EQ(map->terrain.attr_kept[0], 9);
}

TEST_F(Load, OtherLightMapReplacesThePlaneOrLeavesIt) {
    Planes p;
    p.write(data(), 31);
    // 51 / 255 is 0.2, easily told from the white plane. TerrainLight1 is deliberately not
    // written, so the second load has to keep the white and log NO_LIGHT_MAP.
    tf::write(data() / "World31" / "TerrainLight2.OZJ", tf::light(tf::Pic::solid(256, 256, 51, 51, 51)));
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    auto dark = load(30, world::LIGHT_2);
    ASSERT_TRUE(dark);
    EXPECT_NEAR(dark->terrain.light[500].r, 0.2f, 1e-6f);
    EXPECT_EQ(dark->light_map, "TerrainLight2");
    auto plain = load(30, world::LIGHT_1);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->terrain.light[500], glm::vec3(1));
    EXPECT_TRUE(log.has(NO_LIGHT_MAP));
}

TEST_F(Load, LightMapRule) {
    struct Case {
        std::uint16_t map;
        world::WarLight war;
        // Map 30 switches on the flag, map 34 picks by the number (3 falls back to the plain
        // light), and map 0 ignores both.
        std::string_view light;
    } cases[] = {
        {30, {false, 0}, "TerrainLight"}, {30, {true, 0}, "TerrainLight2"}, {34, {true, 1}, "TerrainLight1"},
        {34, {false, 2}, "TerrainLight2"}, {34, {false, 3}, "TerrainLight"}, {0, {true, 2}, "TerrainLight"},
    };
    for (const Case& c : cases) EXPECT_EQ(world::light_map_for(c.map, c.war), c.light) << c.map;
}

TEST_F(Load, BrokenTerrainIsAnErrorThatChangesNothing) {
    Planes p;
    p.write(data(), 1);
    std::filesystem::remove(data() / "World1" / "TerrainHeight.OZB");
    app.update();
    auto map = load(0);
    ASSERT_FALSE(map);
    EXPECT_EQ(map.error().message, "no terrain files in " + (data() / "World1").string() + " (is VORN_DATA right?)");
    // The resource may be absent, so it is read only after has_resource. The colour must match the
    // one in SkyColourOfTheRecord: if only that one were updated, this check would pass without
    // testing anything.
    EXPECT_FALSE(app.world().has_resource<engine::render::ClearColor>() &&
                 app.world().resource<engine::render::ClearColor>().color ==
                     engine::render::Color::srgb(10 / 255.0f, 20 / 255.0f, 14 / 255.0f, 1))
        << "the sky stays as it was";
}

TEST_F(Load, SkyColourOfTheRecord) {
    Planes p;
    p.write(data(), 1);
    ASSERT_TRUE(load(0));
    EXPECT_EQ(app.world().resource<engine::render::ClearColor>().color,
              engine::render::Color::srgb(10 / 255.0f, 20 / 255.0f, 14 / 255.0f, 1));
}

}  // namespace
