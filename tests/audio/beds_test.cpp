// The sound beds: distance fields, zones and targets at sample places, one bed's fades and
// seams, and the mixer in a running app on the bed map (beds appear, mute drops them at once,
// gulls stay away from a map without shore water).
#include <cmath>

#include "fixture.hpp"
#include "vocab/world/map.hpp"

namespace audio::tests {
namespace {

constexpr float SQRT2 = 1.4142135f;

// Fields with shore water at the given cells and camps at others.
Fields with(std::vector<std::uint32_t> shore, std::vector<std::uint32_t> camp = {}) {
    std::vector<bool> s(65536), c(65536);
    for (auto i : shore) s[i] = true;
    for (auto i : camp) c[i] = true;
    return Fields{distance_field_of(s), distance_field_of(c), 83};
}

TEST(DistanceField, ChamferStepsAndSources) {
    Field f = distance_field([](std::uint32_t i) { return i == 10 * 256 + 10; });
    struct Row {
        std::uint32_t x, y;
        float d;
    };
    const Row rows[] = {{10, 10, 0}, {14, 10, 4}, {10, 0, 10}, {13, 13, 3 * SQRT2}, {12, 11, 1 + SQRT2}, {0, 10, 10}};
    for (const Row& r : rows) {
        EXPECT_NEAR(f[r.y * 256 + r.x].first, r.d, 1e-4) << r.x << "," << r.y;
        EXPECT_EQ(f[r.y * 256 + r.x].second, 10u * 256 + 10);
    }
    Field none = distance_field([](std::uint32_t) { return false; });
    EXPECT_TRUE(std::isinf(none[0].first));
    EXPECT_EQ(none[65535].second, 0xFFFFFFFFu);
}

TEST(DistanceField, ShoreAndCampSources) {
    std::vector<std::uint8_t> layer2(65536), alpha(65536), attr(100);
    auto put = [&](std::uint32_t i) { layer2[i] = 5, alpha[i] = 128; };
    put(5 * 256 + 5);      // shore water
    put(5 * 256 + 119);    // east of the coast: not shore
    put(65 * 256 + 5);     // south of it: not shore
    layer2[6 * 256 + 5] = 5;  // faint water: not shore
    attr[42] = 1;
    Fields f = fields(layer2, alpha, attr);
    auto zeros = [](const Field& fl) { return std::ranges::count_if(fl, [](auto& c) { return c.first == 0; }); };
    EXPECT_EQ(zeros(f.surf), 1);
    EXPECT_EQ(zeros(f.camp), 1);
    EXPECT_EQ(f.camp[42].second, 42u);
}

TEST(Beds, Zones) {
    struct Row {
        std::int32_t x, y;
        int zone;
    };
    const Row rows[] = {{118, 64, 0}, {119, 64, 1}, {0, -5, 0}, {200, 100, 1}, {117, 156, 2}, {198, 200, 2},
                        {199, 200, 1}, {218, 196, 2}, {218, 195, 1}, {-3, 300, 1}};
    for (const Row& r : rows) EXPECT_EQ(zone(r.x, r.y), r.zone) << r.x << "," << r.y;
}

TEST(Beds, TargetsAtSamplePlaces) {
    Fields f = with({40 * 256 + 10}, {200 * 256 + 150});
    struct Row {
        std::int32_t hx, hy;
        std::array<float, 4> want;
    };
    // Surf full within 4 tiles, half at 16, none from 28; torch full within 2 tiles, none from 12.
    const Row rows[] = {
        {14, 40, {1, 0.5f * 0.5f, 0, 0}},
        {26, 40, {0.5f, 0.5f * 0.75f, 0, 0}},
        {38, 40, {0, 0.5f, 0, 0}},
        {150, 200, {0, 0, 1, 1}},
        {150, 206, {0, 0, 1, 0.6f}},
    };
    for (const Row& r : rows) {
        auto t = targets(f, r.hx, r.hy);
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(t[i], r.want[i], 1e-4) << r.hx << "," << r.hy << " bed " << i;
    }
    // Beyond the edge the fields are read at the clamped cell, the zones at the real tiles.
    Fields edge = with({255 * 256 + 0});
    auto t = targets(edge, -3, 300);
    EXPECT_NEAR(t[0], 1.0f, 1e-4);
}

TEST(Beds, WeightsAndPerceivedLevel) {
    EXPECT_FLOAT_EQ(bed_weight("Sound/aPromiseSurf.wav"), 0.7f);
    EXPECT_FLOAT_EQ(bed_weight("Sound/aPromiseTorch.wav"), 0.6f);
    EXPECT_FLOAT_EQ(bed_weight("Sound/aPromiseMeadow.wav"), 0.8f);
    EXPECT_FLOAT_EQ(perceived(-1), 0);
    EXPECT_FLOAT_EQ(perceived(2), 1);
    EXPECT_NEAR(perceived(0.5f), std::sin(3.14159265f / 4), 1e-6);
}

TEST(Bed, FadesInStartsATakeAndCrossesItsSeam) {
    Bed bed{std::nullopt, {}, "Sound/aPromiseTorch.wav", 0};
    Rng rng;
    std::vector<engine::ecs::Entity> gone;
    EXPECT_TRUE(bed.step(1, 0.2f, rng, gone));
    ASSERT_EQ(bed.plays.size(), 1u);
    EXPECT_NEAR(bed.gain, 0.2f / 3, 1e-6);
    EXPECT_FLOAT_EQ(bed.plays[0].level, 1.0f);
    EXPECT_FALSE(bed.step(1, 0.2f, rng, gone));  // no seam with an unknown length
    bed.plays[0].length = 3.0f;                  // elapsed 0.4: the seam (0.5) comes next frame
    std::size_t before = *bed.pick;
    Rng copy = rng;
    bool other = copy.next() % 3 == 0;
    EXPECT_TRUE(bed.step(1, 0.2f, rng, gone));
    ASSERT_EQ(bed.plays.size(), 2u);
    EXPECT_TRUE(bed.plays[0].ending);
    EXPECT_NEAR(bed.plays[1].level, 0.2f / 2.5f, 1e-6);
    EXPECT_EQ(*bed.pick != before, other);
    // The old take fades out over 2.5 s and goes; the bed fades out over 3 s when unwanted.
    for (int i = 0; i < 13; ++i) bed.step(1, 0.2f, rng, gone);
    EXPECT_EQ(bed.plays.size(), 1u);
    bed.gain = 1;
    for (int i = 0; i < 14; ++i) bed.step(0, 0.2f, rng, gone);
    EXPECT_GT(bed.gain, 0.0f);
    bed.step(0, 0.2f, rng, gone);
    bed.step(0, 0.2f, rng, gone);
    EXPECT_LE(bed.gain, 0.0f);
    EXPECT_TRUE(bed.plays.empty());
}

TEST(Beds, LoudnessIsKeptTogether) {
    Bed surf{std::nullopt, {}, "Sound/aPromiseSurf.wav", 1};
    Bed meadow{std::nullopt, {}, "Sound/aPromiseMeadow.wav", 1};
    std::vector<Bed> two{surf, meadow}, one{meadow};
    EXPECT_NEAR(bed_norm(two), 1 / std::sqrt(0.49f + 0.64f), 1e-6);
    EXPECT_FLOAT_EQ(bed_norm(one), 1.0f);
}

TEST(Gulls, PanFollowsTheCamera) {
    const glm::vec3 east{1, 0, 0};
    EXPECT_FLOAT_EQ(gull_pan(east, 10, 0), 0.7f);
    EXPECT_FLOAT_EQ(gull_pan(east, -10, 0), -0.7f);
    EXPECT_FLOAT_EQ(gull_pan(east, 0, 10), 0.0f);
    EXPECT_FLOAT_EQ(gull_pan(east, 0.3f, 0), 0.0f);  // too close to tell
    // A camera turned so its right axis is world -z: map north is to the right.
    EXPECT_FLOAT_EQ(gull_pan({0, 0, -1}, 0, 10), 0.7f);
}

class BedMap : public AudioApp {
protected:
    void SetUp() override {
        AudioApp::SetUp();
        for (auto v : variants("Sound/aPromiseMeadow.wav")) wav(std::string(v), 20);
        for (auto v : variants("Sound/aPromiseDesert.wav")) wav(std::string(v), 20);
        world::Map m;
        m.number = 83;
        app.insert_resource(std::move(m));
    }
    std::size_t takes() {
        std::size_t n = 0;
        for (auto _ : app.world().query<const Take>()) ++n, (void)_;
        return n;
    }
};

TEST_F(BedMap, BedsFadeInAndMuteDropsThemAtOnce) {
    start();
    hero_at(15000, 10000);  // tile (150, 100): meadow
    for (int i = 0; i < 5; ++i) app.update();
    Beds& beds = app.world().resource<Beds>();
    ASSERT_EQ(beds.beds.size(), 1u);  // beds of silent targets go again in their frame
    EXPECT_EQ(beds.beds[0].path, "Sound/aPromiseMeadow.wav");
    ASSERT_TRUE(beds.fields);
    EXPECT_EQ(beds.fields->map, 83);
    auto sources = [](const Field& f) { return std::ranges::count_if(f, [](auto& c) { return c.first == 0; }); };
    EXPECT_EQ(sources(beds.fields->surf), 0) << "no shore water";
    EXPECT_EQ(sources(beds.fields->camp), 0) << "no camps";
    EXPECT_EQ(takes(), 1u);
    options().area = 0;
    app.update();
    EXPECT_TRUE(app.world().resource<Beds>().beds.empty());
    app.update();
    EXPECT_EQ(takes(), 0u);
    EXPECT_TRUE(record().mixes.empty()) << "no gull without shore water";
}

TEST_F(BedMap, GullsCryOverTheShoreNeverTwiceTheSame) {
    for (int i = 1; i <= 4; ++i) wav("Sound/aGull" + std::to_string(i) + ".wav", 0.01);
    auto& t = app.world().resource<world::Map>().terrain;
    t.layer2.assign(65536, 0);
    t.alpha.assign(65536, 0);
    t.layer2[40 * 256 + 10] = 5, t.alpha[40 * 256 + 10] = 255;
    start();
    hero_at(1050, 4050);  // on the shore: full surf
    for (int i = 0; i < 600; ++i) app.update();  // a minute: about four cries
    std::vector<std::string> cries = record().played_paths("Sound/aGull");
    ASSERT_GE(cries.size(), 2u);
    for (std::size_t i = 1; i < cries.size(); ++i) EXPECT_NE(cries[i], cries[i - 1]);
}

TEST_F(BedMap, OffTheMapTheBedsFadeOut) {
    start();
    hero_at(15000, 10000);
    for (int i = 0; i < 5; ++i) app.update();
    app.world().resource<world::Map>().number = 0;
    for (int i = 0; i < 60; ++i) app.update();  // 6 s
    EXPECT_TRUE(app.world().resource<Beds>().beds.empty());
    EXPECT_FALSE(app.world().resource<Beds>().fields);
    EXPECT_EQ(takes(), 0u);
}

}  // namespace
}  // namespace audio::tests
