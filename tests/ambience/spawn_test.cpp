// Spawning a map's ambience: what each map gets on arrival, a switch replacing it, leaving the
// game clearing it; the spawn tables as written, the gust curve and the random draw.
#include <algorithm>

#include "fixture.hpp"
#include "support/digest/digest.hpp"

namespace {

using namespace ambience_test;
using ambience::Bird;
using ambience::Drop;
using ambience::Leaf;
using ambience::Sand;

// Checks what a map owns right after arrival, and that a switch or leaving the game removes it.
// The app tests count entities by component after a single frame, which is enough for the old
// scenery to go and the new to appear. Spawned::done guards against spawning twice and is reset
// when the player leaves the game. The remaining tests need no app: they compare the tables row by
// row and call the gust curve and the random draw with known input.
struct Arrival {
    std::uint16_t map;
    std::uint32_t world;
    std::size_t birds, leaves, drops, sand;
};

void PrintTo(const Arrival& a, std::ostream* os) { *os << "map " << a.map << " (world " << a.world << ")"; }
class Spawning : public AmbienceApp, public ::testing::WithParamInterface<Arrival> {};

TEST_P(Spawning, EachMapGetsItsScenery) {
    const Arrival a = GetParam();
    build(a.map, a.world);
    frames(1);
    EXPECT_EQ(all<Bird>().size(), a.birds);
    EXPECT_EQ(all<Leaf>().size(), a.leaves);
    EXPECT_EQ(all<Drop>().size(), a.drops);
    EXPECT_EQ(all<Sand>().size(), a.sand);
    EXPECT_TRUE(app.world().resource<ambience::Spawned>().done) << "also a map without any scenery";
    // A second frame without a switch must leave the count alone; a spawn that ignored the done
    // flag would give twice the birds.
    frames(1);
    EXPECT_EQ(all<Bird>().size(), a.birds) << "spawned once";
}

// Flocks and leaves are looked up by map number but rain by world folder, which is why map 82 gets
// its drops from the row of world 19. The rain rows hold 200, 80 and 60 for worlds 10, 19 and 35;
// the first two are doubled to 400 and 160, the last is not. The 80 embers of map 42 have no row
// in the leaf table.
INSTANTIATE_TEST_SUITE_P(Maps, Spawning,
                         ::testing::Values(Arrival{0, 1, 5, 80, 0, 0},      // Dodiduze: birds and leaves
                                           Arrival{2, 3, 0, 80, 0, 0},      // Devias: snow
                                           Arrival{4, 5, 5, 0, 0, 0},       // bats
                                           Arrival{7, 8, 12, 80, 0, 0},     // Revavo: four fish models
                                           Arrival{8, 9, 0, 0, 0, 2},       // Derori: the sand layers
                                           Arrival{9, 10, 0, 0, 400, 0},    // Vadur Uvuror: twice 200
                                           Arrival{82, 19, 5, 80, 160, 0},  // crows, snow, Zeruz Ozedar rain
                                           Arrival{34, 35, 0, 0, 60, 0},    // Voveved: no extra drops
                                           Arrival{42, 43, 0, 80, 0, 0},    // Vidazoz Refuge: embers
                                           Arrival{33, 34, 0, 0, 0, 0}),    // Aida: nothing
                         [](const ::testing::TestParamInfo<Arrival>& p) { return "Map" + std::to_string(p.param.map); });

TEST_F(AmbienceApp, ASwitchReplacesTheOldMapsSceneryAroundTheHerosNewPlace) {
    build(0, 1);
    frames(1);
    ASSERT_EQ(all<Bird>().size(), 5u);
    // The hero moves before the switch, so flakes placed around the old spot at x 12850 would fail
    // the check against 5000.
    hero_at() = {5000, 6000, 0};
    switch_to(2, 3);
    app.world().write_message(world::MapSwitched{});  // two switches in one frame spawn once
    frames(1);
    // The old flock goes in the same frame in which the new flakes come, so no frame shows both.
    EXPECT_TRUE(all<Bird>().empty());
    const auto flakes = all<Leaf>();
    ASSERT_EQ(flakes.size(), 80u);
    std::size_t large = 0;
    for (Entity e : flakes) {
        const auto& leaf = app.world().get<Leaf>(e);
        EXPECT_TRUE(leaf.facing);
        const glm::vec3 p = app.world().get<Transform>(e).translation;
        EXPECT_NEAR(p.x, 5000, 800.01f);
        // 575 * 0.04 is 23, so a flake that started at 200 may already be at 177.
        EXPECT_GE(p.z, 200.0f - 575 * 0.04f) << "snow starts higher (one frame of falling at most)";
        const auto& mesh = app.world().get<engine::render::Mesh3d>(e);
        const auto* m = app.world().resource<assets::Meshes>().try_get(mesh.mesh);
        // A hard stop, since the pointer is used on the next line.
        ASSERT_NE(m, nullptr);
        // The x of corner 2 is the half width of the quad: 5 for a large flake, 2.5 for a small
        // one. The comparison adds 1 or 0.
        large += m->positions[2].x == 5.0f;
    }
    // 80 flakes with one large in ten give 8.
    EXPECT_EQ(large, 8u) << "every tenth flake is the large one";
}

// The spawn's one random state, seeded 0x9E3779B9, also places the drops when no flock drew
// from it first (Vadur Uvuror has none). A drop falls in y and z only, so its x is its start.
TEST_F(AmbienceApp, RainWithoutAFlockDrawsFromTheSpawnsOwnSeed) {
    build(9, 10);
    frames(1);
    std::vector<float> xs;
    // Only x can be compared after a frame has run, because y and z have already moved.
    for (Entity e : all<Drop>()) xs.push_back(app.world().get<Transform>(e).translation.x);
    // Has to be the same seed as the spawn's, and map 9 has neither flock nor leaves that could
    // draw before the rain.
    std::uint32_t state = 0x9E3779B9;
    std::vector<float> want;
    // One state runs through all 400 drops, so a single draw more or less in any of them would
    // shift all later ones.
    for (int i = 0; i < 400; ++i) want.push_back(HERO_AT.x + ambience::new_drop(state, 10).offset.x);
    // Both lists are sorted so that the order in which the query returns the drops plays no part.
    std::ranges::sort(xs);
    std::ranges::sort(want);
    // Exact equality is meant: the same draws and the same addition give the same floats.
    EXPECT_EQ(xs, want);
}

TEST_F(AmbienceApp, GoingBackAndForthAddsNoMoreMeshesOrMaterials) {
    build(0, 1);
    frames(1);
    // Counts what the two stores hold, so anything created anew at a switch and kept shows as
    // growth.
    const auto stores = [&] {
        return std::pair{app.world().resource<assets::Meshes>().len(), app.world().resource<assets::Materials>().len()};
    };
    switch_to(2, 3);
    frames(1);
    switch_to(0, 1);
    frames(1);
    // The baseline is taken only after both maps have been visited and the first entered again, so
    // first loads are already in it.
    const auto once = stores();
    // Three more rounds, so that even one leftover mesh or material per switch would add up.
    for (int i = 0; i < 3; ++i) {
        switch_to(2, 3);
        frames(1);
        switch_to(0, 1);
        frames(1);
    }
    EXPECT_EQ(stores(), once);
}

TEST_F(AmbienceApp, LeavingTheGameClearsAndTheNextEntrySpawnsAgain) {
    build(0, 1);
    frames(1);
    // Only asks for the new screen; the change takes effect during the following frame, which also
    // clears the scenery.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frames(1);
    EXPECT_TRUE(all<Bird>().empty());
    EXPECT_TRUE(all<Leaf>().empty());
    // Must be false again, or the next entry would find the work done and spawn nothing.
    EXPECT_FALSE(app.world().resource<ambience::Spawned>().done);
    // Two more frames on the select screen, where the reset flag alone must not start a spawn.
    frames(2);
    EXPECT_TRUE(all<Bird>().empty()) << "nothing spawns outside the game";
    // Coming back needs no map switch message: the entry itself brings the five birds back.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    frames(1);
    EXPECT_EQ(all<Bird>().size(), 5u);
}

TEST_F(AmbienceApp, AMissingModelOrTextureSkipsWhatNeedsIt) {
    // SetUp has written the files already, so they are removed here, before build. The bird model
    // and leaf picture serve map 0, the sand picture map 8.
    std::filesystem::remove(root / "Data/Object1/Bird01.bmd");
    std::filesystem::remove(root / "Data/World1/leaf01.OZT");
    std::filesystem::remove(root / "Data/Object9/sand02.OZJ");
    build(0, 1);
    frames(1);
    EXPECT_TRUE(all<Bird>().empty());
    EXPECT_TRUE(all<Leaf>().empty());
    switch_to(8, 9);
    frames(1);
    // Layers are skipped one by one: without the picture of layer 1, layer 0 is still spawned. The
    // size is asserted because the next line takes the first element.
    ASSERT_EQ(all<Sand>().size(), 1u);
    EXPECT_EQ(app.world().get<Sand>(all<Sand>()[0]).layer, 0);
}

TEST_F(AmbienceApp, FlyersFadeInAndDriftersKeepTheirHeightAboveTheHero) {
    build(3, 4);
    frames(1);
    const auto members = all<Bird>();
    ASSERT_EQ(members.size(), 5u);
    for (Entity e : members) {
        const Bird& b = app.world().get<Bird>(e);
        EXPECT_EQ(b.kind, ambience::BoidKind::Drifter);
        // The height is the table's 175 varied by 30 percent either way, so from 122.5 to 227.5.
        EXPECT_GE(b.height, 175 * 0.7f);
        EXPECT_LE(b.height, 175 * 1.3f);
        // Only the ground speed counts here, hence the cut to two components; it is the table's 50
        // whatever the heading.
        EXPECT_FLOAT_EQ(glm::length(glm::vec2(b.velocity)), 50.0f);
        // Drifters get no fade at all, unlike the swoopers of map 0 checked below.
        EXPECT_FALSE(app.world().has<assets::Fade>(e));
        EXPECT_TRUE(app.world().has<assets::Animated>(e));
    }
    switch_to(0, 1);
    frames(1);
    for (Entity e : all<Bird>()) {
        const auto* f = app.world().try_get<assets::Fade>(e);
        ASSERT_NE(f, nullptr);
        // After one frame the bird is still partly transparent and on its way to 1.
        EXPECT_LT(f->alpha, 1.0f);
        EXPECT_EQ(f->target, 1.0f);
    }
}

TEST(Tables, RowsAsWritten) {
    struct Flock {
        std::uint16_t map;
        std::string_view model;
        std::uint32_t members;
        float h, v;
        ambience::BoidKind kind;
    };
    using K = ambience::BoidKind;
    // Maps 1 and 4 repeat the same bat values, and 11, 17 and 82 the same crow values, so each
    // lookup is checked on its own.
    const Flock flocks[] = {{0, "Object1/Bird01.bmd", 5, 250, 300, K::Swooper},   {1, "Object2/Bat01.bmd", 5, 275, 300, K::Bat},
                            {4, "Object2/Bat01.bmd", 5, 275, 300, K::Bat},        {3, "Object1/Butterfly01.bmd", 5, 175, 50, K::Drifter},
                            {7, "Object8/Fish04.bmd", 12, 250, 120, K::Drifter},  {11, "Object12/Crow01.bmd", 5, 250, 300, K::Swooper},
                            {17, "Object12/Crow01.bmd", 5, 250, 300, K::Swooper}, {82, "Object12/Crow01.bmd", 5, 250, 300, K::Swooper}};
    for (const Flock& f : flocks) {
        const auto* r = ambience::flock_of(f.map);
        ASSERT_NE(r, nullptr) << f.map;
        EXPECT_EQ(r->model, f.model);
        EXPECT_EQ(r->members, f.members);
        EXPECT_EQ(r->height, f.h);
        EXPECT_EQ(r->speed, f.v);
        EXPECT_EQ(r->kind, f.kind);
    }
    // 10, 18, 81 and 83 are neighbours of maps with crows: the lookup has to match the number
    // exactly and not a range.
    for (std::uint16_t none : {2, 5, 10, 18, 33, 81, 83}) EXPECT_EQ(ambience::flock_of(none), nullptr) << none;

    const std::pair<std::int32_t, std::uint32_t> rains[] = {{10, 200}, {11, 80}, {19, 80}, {35, 60}};
    for (auto [w, c] : rains) {
        ASSERT_NE(ambience::rain_of(w), nullptr) << w;
        EXPECT_EQ(ambience::rain_of(w)->drops, c);
    }
    EXPECT_EQ(ambience::rain_of(35)->texture, "World1/rain011.OZT");
    EXPECT_EQ(ambience::rain_of(9), nullptr);
    // Compares the pointers, so both maps must share one row and not merely equal values.
    EXPECT_EQ(ambience::leaves_of(82), ambience::leaves_of(2));
    EXPECT_EQ(ambience::leaves_of(7)->texture, "World8/leaf01.OZJ");
    EXPECT_EQ(ambience::sand_rows()[1].tiling, glm::vec2(3.0f, 2.0f));
    EXPECT_EQ(ambience::sand_rows()[1].rate, 0.001f);
}

// The rain, leaf and sand tables whole, as the design lists them (looks by name).
TEST(Tables, RainLeafAndSandRowsAsWritten) {
    using ambience::LeafLook;
    using ambience::RainLook;
    support::TableDigest rain, want_rain;
    // Looks are turned into names so that they can be compared with the design's wording; whatever
    // is neither Bright nor Stretched counts as blend.
    for (const auto& r : ambience::rain_rows())
        rain.row(r.world, r.texture, r.drops, r.look == RainLook::Bright ? "additive x12" : r.look == RainLook::Stretched ? "stretched" : "blend");
    want_rain.row(10, "World1/rain01.OZT", 200, "blend");
    want_rain.row(11, "World1/rain01.OZT", 80, "additive x12");
    want_rain.row(19, "World1/rain01.OZT", 80, "stretched");
    want_rain.row(35, "World1/rain011.OZT", 60, "blend");
    EXPECT_TRUE(rain.check(want_rain));

    support::TableDigest leaves, want_leaves;
    // The large size is compared for snow rows only; for the others an empty value stands in, so
    // what half_big holds there does not matter.
    for (const auto& r : ambience::leaf_rows()) {
        const std::optional<std::array<float, 2>> big =
            r.snow ? std::optional(std::array{r.half_big.x, r.half_big.y}) : std::nullopt;
        leaves.row(std::array{r.first, r.second}, r.texture, r.big, std::array{r.half.x, r.half.y}, big,
                   r.look == LeafLook::GreyMask ? "grey mask" : "white additive", r.snow);
    }
    using Half = std::optional<std::array<float, 2>>;
    // The pair names the maps of a row, with the number repeated if there is one map. 4.2426405 is
    // 3 times the square root of 2 in float precision.
    want_leaves.row(std::array<std::uint16_t, 2>{0, 0}, "World1/leaf01.OZT", "", std::array{4.2426405f, 3.0f}, Half{}, "grey mask", false);
    want_leaves.row(std::array<std::uint16_t, 2>{3, 3}, "World4/leaf01.OZT", "", std::array{4.2426405f, 3.0f}, Half{}, "grey mask", false);
    want_leaves.row(std::array<std::uint16_t, 2>{7, 7}, "World8/leaf01.OZJ", "", std::array{4.2426405f, 3.0f}, Half{}, "white additive", false);
    // Two single maps, not a range: maps 4, 33 and 34 lie between them and get no leaves.
    want_leaves.row(std::array<std::uint16_t, 2>{2, 82}, "World3/leaf01.OZJ", "World3/leaf02.OZJ", std::array{2.5f, 2.5f},
                    Half{std::array{5.0f, 5.0f}}, "white additive", true);
    EXPECT_TRUE(leaves.check(want_leaves));

    support::TableDigest sand, want_sand;
    for (const auto& r : ambience::sand_rows()) sand.row(r.texture, std::array{r.tiling.x, r.tiling.y}, r.rate, r.layer);
    want_sand.row("Object9/sand01.OZJ", std::array{0.3f, 0.3f}, 0.0002f, std::uint8_t(0));
    want_sand.row("Object9/sand02.OZJ", std::array{3.0f, 2.0f}, 0.001f, std::uint8_t(1));
    EXPECT_TRUE(sand.check(want_sand));
}

TEST(Gust, FollowsItsCycle) {
    // t chosen where the wobble 0.08 sin(0.7 t) sin(0.23 t) is known: t = 0 gives none.
    EXPECT_EQ(ambience::gust(0, 120), 0.0f);
    struct Case {
        float f;       // fraction of the cycle
        float plain;   // the curve without the wobble
    };
    const Case cases[] = {{0.1f, 0}, {0.5f, 0.275f}, {0.65f, 0.55f}, {0.78f, 1}, {0.91f, 0.5f}};
    for (const Case& c : cases) {
        // 1200 is ten whole cycles of 120, so only the fraction decides the plain curve: 0.5 gives
        // t = 1260, the middle of the eleventh cycle.
        const float t = 1200 + c.f * 120;
        const float wobble = 0.08f * std::sin(0.7f * t) * std::sin(0.23f * t);
        // The clamp comes after the wobble, so a negative wobble is cut off where the curve is 0,
        // and a positive one where it is 1.
        EXPECT_NEAR(ambience::gust(t, 120), std::clamp(c.plain + wobble, 0.0f, 1.0f), 1e-3f) << c.f;
    }
    // Four cycles of 150. The step of 0.37 does not divide the cycle evenly, so each round hits
    // other points of it.
    for (float t = 0; t < 600; t += 0.37f) {
        const float g = ambience::gust(t, 150);
        EXPECT_GE(g, 0.0f);
        EXPECT_LE(g, 1.0f);
    }
}

TEST(Draw, XorshiftFromTheSeed) {
    // A xorshift state of 0 would stay 0 for ever, so draw replaces it with the seed given, here
    // 1.
    std::uint32_t s = 0;
    const float u = ambience::draw(s, 1);
    // 1 ^ 1 << 13 = 8193; ^ >> 17 = 8193; ^ << 5 = 8193 ^ 262176 = 270369
    EXPECT_EQ(s, 270369u);
    EXPECT_FLOAT_EQ(u, 0.0369f);
}

}  // namespace
