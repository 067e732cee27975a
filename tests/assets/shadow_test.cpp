// Ground shadows: the drawn ground height, the slanted projection, when a shadow shows, and
// the shadow entities and meshes that the asset plug-in's model systems make and fill in a
// headless app; plus the multisampling switch.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "assets/kinds.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/time/time.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/assets/logged.hpp"
#include "vocab/world/map.hpp"

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

namespace {

using namespace logged::assets;

// [SECTION] Pure parts

std::vector<float> grid(float (*h)(std::size_t x, std::size_t y)) {
    // Heights are stored row by row, x running fastest, with (x, y) at x + 256 * y. The parameter
    // is a plain function pointer, so the lambdas passed in can't capture anything.
    std::vector<float> out(vorn::CELLS);
    for (std::size_t y = 0; y < 256; ++y)
        for (std::size_t x = 0; x < 256; ++x) out[x + 256 * y] = h(x, y);
    return out;
}

TEST(DrawnHeight, FollowsTheTwoTrianglesOfEachCell) {
    // Corner heights of cell (3, 4): 10 at (0,0), 20 at (1,0), 40 at (0,1), 0 at (1,1).
    auto h = grid([](std::size_t x, std::size_t y) -> float {
        if (x == 3 && y == 4) return 10;
        if (x == 4 && y == 4) return 20;
        if (x == 3 && y == 5) return 40;
        return 0;
    });
    // A cell is 100 units wide, so (350, 420) lies in cell (3, 4) with fu = 0.5 and fv = 0.2. The
    // lower triangle goes along x first: 10 + 5 - 4 = 11. The upper one goes along y first: (320,
    // 450) gives 10 + 15 - 8 = 17. On the diagonal both formulas meet at 5, so the ground has no
    // step there.
    const struct {
        float x, y, want;
    } rows[] = {
        {300, 400, 10},  {400, 400, 20},  {300, 500, 40}, {400, 500, 0},  // corners
        {350, 420, 10 + 0.5f * 10 + 0.2f * (0 - 20)},                     // fu >= fv: lower triangle
        {320, 450, 10 + 0.5f * 30 + 0.2f * (0 - 40)},                     // fu < fv: upper triangle
        {350, 450, 10 + 0.5f * 10 + 0.5f * (0 - 20)},                     // on the diagonal
    };
    for (const auto& r : rows) EXPECT_NEAR(assets::drawn_height(h, r.x, r.y), r.want, 1e-4f) << r.x << "," << r.y;
}

TEST(DrawnHeight, PointsOutsideAreClampedIntoTheGrid) {
    auto h = grid([](std::size_t x, std::size_t y) -> float { return float(x) + 1000.0f * float(y); });
    // The height function writes the position into the number: 254000 is x = 0, y = 254. The clamp
    // stops at 254, not 255, because a cell needs its far corners in the next row and column.
    EXPECT_EQ(assets::drawn_height(h, -50, 30000), 254000.0f) << "cell (0, 254)";
    // NaN in x is taken as 0, which leaves the corner (0, 1) and its height 1000.
    EXPECT_EQ(assets::drawn_height(h, NAN, 100), 1000.0f);
    EXPECT_EQ(assets::drawn_height(std::vector<float>(10, 5.0f), 0, 0), 0.0f) << "a short grid is no ground";
}

TEST(ShadowsOff, ParsesSecondsOrNothing) {
    // Zero is a real value, off from the start, and must stay distinct from no value.
    EXPECT_EQ(assets::shadows_off::parse("0"), 0.0f);
    EXPECT_EQ(assets::shadows_off::parse("2.5"), 2.5f);
    // The whole text has to be one number: a leading space, trailing letters or NaN give no value,
    // rather than a part of the text being used.
    for (const char* bad : {"", "abc", "1.5s", " 1", "nan"}) EXPECT_FALSE(assets::shadows_off::parse(bad)) << bad;
    EXPECT_FALSE(assets::shadows_off::parse(nullptr));
}

TEST(ShadowShown, OpacityMapAndFixedGround) {
    assets::Shadow s;  // min opacity 0.3
    assets::Shadow fixed;
    fixed.ground = 0.0f;
    assets::Shadow off;
    off.on = false;
    // The minimum is inclusive: 0.3 still shows, 0.29 does not. A fixed ground overrides a map
    // without shadows but not a near-zero opacity, and a shadow switched off stays away even at
    // full opacity.
    const struct {
        const assets::Shadow* s;
        float opacity;
        bool map_draws, shown;
    } rows[] = {
        {&s, 1.0f, true, true},       {&s, 0.3f, true, true},     {&s, 0.29f, true, false},
        {&s, 1.0f, false, false},     {&fixed, 1.0f, false, true}, {&fixed, 0.005f, false, false},
        {&off, 1.0f, true, false},
    };
    for (const auto& r : rows) EXPECT_EQ(assets::shadow_shown(*r.s, r.opacity, r.map_draws), r.shown) << r.opacity;
    for (std::uint16_t m : {10, 36, 24, 27, 29}) EXPECT_FALSE(assets::map_casts_shadows(m)) << m;
    for (std::uint16_t m : {0, 9, 23, 30, 37}) EXPECT_TRUE(assets::map_casts_shadows(m)) << m;
}

TEST(Projection, PointsAboveTheirAnchorLeanAlongMinusX) {
    assets::Shadow s;
    s.ground = 0.0f;
    Transform t = Transform::from_xyz(1000, 2000, 50);
    const auto place = assets::ShadowPlace::of(t, s, {});
    const std::vector<glm::vec3> pos{{0, 0, 100}, {0, 0, 0}, {30, 40, 0}};
    const std::vector<glm::vec3> anchor(3, glm::vec3(0));
    std::vector<glm::vec3> out(3);
    assets::project_shadow(place, pos, anchor, out);
    // The lean is h * 2000 / (h - 4000), with h the height above the anchor. For h = 100 that is
    // 200000 / -3900, about -51.3. A point level with its anchor doesn't move, as the third point
    // shows by keeping x = 30 and y = 40.
    EXPECT_NEAR(out[0].x, 100.0f * 2000.0f / (100.0f - 4000.0f), 1e-3f);
    EXPECT_NEAR(out[0].y, 0.0f, 1e-4f);
    EXPECT_NEAR(out[0].z, 5.0f - 50.0f, 1e-4f) << "5 above the ground, in the entity's space";
    EXPECT_NEAR(out[2].x, 30.0f, 1e-4f);
    EXPECT_NEAR(out[2].y, 40.0f, 1e-4f);

    // Strength 0: every corner collapses onto the ground under its anchor.
    s.strength = 0.0f;
    const std::vector<glm::vec3> anchor2(3, glm::vec3(7, 8, 9));
    assets::project_shadow(assets::ShadowPlace::of(t, s, {}), pos, anchor2, out);
    // The anchor's own height of 9 plays no part: z is 5 above the ground, less the entity's 50.
    for (const auto& p : out) EXPECT_EQ(p, glm::vec3(7, 8, 5 - 50));
}

// The dark band across the view: a vertex near 4000 above its anchor was sent tens of
// thousands of units away (past 4000, to the wrong side). Points that high cast as from
// SHADOW_LIFT_MAX; lower points are untouched.
TEST(Projection, APointFarAboveItsAnchorCastsANearShadowNotABandAcrossTheView) {
    assets::Shadow s;
    s.ground = 0.0f;
    const auto place = assets::ShadowPlace::of(Transform::from_xyz(0, 0, 0), s, {});
    // Without the limit the formula has a pole at 4000: height 3990 would land at -798000, 4050 at
    // +162000, and 4000 would divide by zero. From the limit up the lean keeps this one value,
    // while 100 and 900 still follow the plain formula.
    const float top = assets::SHADOW_LIFT_MAX * 2000.0f / (assets::SHADOW_LIFT_MAX - 4000.0f);
    const struct {
        float height, want_x;
    } rows[] = {
        {100, 100.0f * 2000.0f / (100.0f - 4000.0f)},
        {900, 900.0f * 2000.0f / (900.0f - 4000.0f)},
        {3990, top},
        {4000, top},
        {4050, top},
        {90000, top},
    };
    for (const auto& r : rows) {
        const std::vector<glm::vec3> pos{{0, 0, r.height}}, anchor{{0, 0, 0}};
        std::vector<glm::vec3> out(1);
        assets::project_shadow(place, pos, anchor, out);
        EXPECT_NEAR(out[0].x, r.want_x, 1e-2f) << "a point " << r.height << " above its anchor";
    }
}

TEST(Projection, TurnedAndScaledEntityStillLandsOnTheGround) {
    assets::Shadow s;
    auto heights = grid([](std::size_t x, std::size_t) -> float { return float(x) * 10.0f; });
    Transform t = Transform::from_xyz(500, 500, 0);
    t.rotation = glm::angleAxis(0.7f, glm::vec3(0, 0, 1));
    t.scale = glm::vec3(2.0f);
    const auto place = assets::ShadowPlace::of(t, s, heights);
    const std::vector<glm::vec3> pos{{10, 20, 30}}, anchor{{0, 0, 0}};
    std::vector<glm::vec3> out(1);
    assets::project_shadow(place, pos, anchor, out);
    // project_shadow writes in the entity's own space, so the result is taken back through the
    // entity's matrix. The ground slopes, hence the height is looked up at the landing point, not
    // under the entity.
    const glm::vec3 world = glm::vec3(t.matrix() * glm::vec4(out[0], 1));
    EXPECT_NEAR(world.z, assets::drawn_height(heights, world.x, world.y) + 5.0f, 1e-2f);
}

// Every point of the sphere, cast from every anchor, lands in the laid box with the
// margin to spare: on sloping and bumpy ground, by a turned and grown figure, from a hung
// part's anchor, far above its anchor, sunk under it and past the map's corner.
TEST(LaidBox, HoldsEveryPointTheCastersLay) {
    const auto slope = grid([](std::size_t x, std::size_t y) -> float { return float(x) * 7.0f + float(y) * 3.0f; });
    const auto bumps = grid([](std::size_t x, std::size_t y) -> float { return float((x * 37 + y * 91) % 11) * 40.0f; });
    const auto steep = grid([](std::size_t x, std::size_t) -> float { return float(x) * 50.0f; });
    const glm::vec3 none(0.0f), hung(300, -200, 600);
    const struct {
        const char* name;
        glm::vec3 at;
        float turn, scale, strength;
        std::optional<float> ground;
        const std::vector<float>* heights;
        glm::vec3 centre;
        float radius;
        std::vector<glm::vec3> anchors;
    } rows[] = {
        {"upright on fixed ground", {5000, 5000, 0}, 0, 1, 1, 0.0f, nullptr, {0, 0, 100}, 150, {none}},
        {"turned and grown on a slope", {6000, 4000, 40}, 0.7f, 1.3f, 0.6f, {}, &slope, {10, -5, 90}, 120, {none}},
        {"a hung part's anchor", {3000, 3000, 0}, 2.1f, 1, 1, {}, &bumps, {0, 0, 100}, 150, {none, hung}},
        {"far above its anchor", {4000, 4000, 0}, 0, 1, 1, {}, &bumps, {0, 0, 3000}, 200, {none}},
        {"sunk under its anchor", {4000, 4000, 300}, 1, 1, 1, {}, &slope, {0, 0, -400}, 100, {none}},
        {"past the map's corner", {-40, 10, 3}, 0.43f, 1.17f, 1, {}, &slope, {0, 0, 50}, 130, {none}},
        {"one point on a steep cell", {5050, 5050, 0}, 0, 1, 1, {}, &steep, {0, 0, 0}, 0, {none}},
    };
    for (const auto& r : rows) {
        assets::Shadow s;
        s.strength = r.strength;
        s.ground = r.ground;
        Transform t = Transform::from_translation(r.at);
        // The axis leans away from z, so a turn also tips the figure; angleAxis needs a unit axis,
        // hence the normalize.
        t.rotation = glm::angleAxis(r.turn, glm::normalize(glm::vec3(0.1f, 0.2f, 1)));
        t.scale = glm::vec3(r.scale);
        const auto place = assets::ShadowPlace::of(t, s, r.heights ? std::span<const float>(*r.heights) : std::span<const float>());
        const auto box = assets::laid_box(place, r.centre, r.radius, r.anchors);
        // The box is dereferenced below; a row without one ends the whole test, so later rows
        // don't run.
        ASSERT_TRUE(box) << r.name;
        std::vector<glm::vec3> pos;
        // The counters 0 to 6 become -1 to 1 in steps of a third, and points beyond the unit
        // sphere are dropped. A radius of 0 folds them all onto the centre, which tests a single
        // point.
        for (int i = 0; i <= 6; ++i)
            for (int j = 0; j <= 6; ++j)
                for (int k = 0; k <= 6; ++k)
                    if (const glm::vec3 d = glm::vec3(i, j, k) / 3.0f - 1.0f; glm::dot(d, d) <= 1.0f)
                        pos.push_back(r.centre + r.radius * d);
        // The steps of a third don't reach the surface along a diagonal: (2/3, 2/3, 2/3) is
        // already outside. The normalised (-1, 1, 1), about 0.577 on each axis, puts a point
        // there.
        for (const glm::vec3 d : {glm::vec3(1, 0, 0), glm::vec3(0, -1, 0), glm::normalize(glm::vec3(-1, 1, 1))})
            pos.push_back(r.centre + r.radius * d);
        std::vector<glm::vec3> out(pos.size());
        for (const glm::vec3& anchor : r.anchors) {
            assets::project_shadow(place, pos, anchor, out);
            for (const glm::vec3& p : out) {
                const glm::vec3 w = glm::vec3(t.matrix() * glm::vec4(p, 1.0f));
                // The distances to the six faces of the box are reduced to the smallest. Being
                // inside isn't enough: nine tenths of the margin must remain, so a box that merely
                // touches the points fails.
                const glm::vec3 below = w - box->min, above = box->max - w;
                EXPECT_GT(std::min({below.x, below.y, below.z, above.x, above.y, above.z}), 0.9f * assets::LAID_MARGIN)
                    << r.name << " at " << w.x << ", " << w.y << ", " << w.z;
            }
        }
    }
}

TEST(LaidBox, NoneWhereItCannotBeLaid) {
    assets::Shadow s;
    s.ground = 0.0f;
    const auto place = assets::ShadowPlace::of(Transform::from_xyz(5000, 5000, 0), s, {});
    const glm::vec3 anchor(0.0f);
    const float nan = std::nanf("");
    const struct {
        const char* name;
        glm::vec3 centre;
        float radius;
    } rows[] = {
        {"not a number", {nan, 0, 0}, 100},
        {"no radius", {0, 0, 0}, nan},
        {"endless", {0, 0, 0}, INFINITY},
        {"wider than the ground it may cover", {0, 0, 0}, 100.0f * assets::LAID_CELLS_MAX},
    };
    // At 100 units to a cell, the last row's radius alone spans LAID_CELLS_MAX cells, so the full
    // width is twice that.
    for (const auto& r : rows) EXPECT_FALSE(assets::laid_box(place, r.centre, r.radius, {&anchor, 1})) << r.name;
    // The same place with a usable sphere does give a box, so the refusals above come from the
    // rows' values and not from the place.
    EXPECT_TRUE(assets::laid_box(place, {}, 100, {&anchor, 1}));
}

// [SECTION] In an app

// One bone standing still; one mesh of one triangle 100 units tall.
std::shared_ptr<const vorn::Bmd> standing() {
    tf::Model m = tf::tiny_model(2);
    // The third vertex is 100 up and the others lie on the ground, so it is the one that leans;
    // the tests below find it at positions[2].
    m.meshes[0].vertices = {{0, {0, 0, 0}}, {0, {20, 0, 0}}, {0, {0, 0, 100}}};
    auto parsed = vorn::Bmd::parse(tf::bmd10(m));
    return std::make_shared<const vorn::Bmd>(std::move(*parsed));
}

// Each test gets an app of its own: flat ground at height 0, and a clock that moves 100 ms per
// update. figure() adds the components but makes no shadow; the shadow entities and their meshes
// exist after app.update(), so mesh() and shown() have to be called after it.
class Shadows : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        world::Map map;
        map.terrain.height.assign(vorn::CELLS, 0.0f);
        app.insert_resource(std::move(map));
    }

    assets::Animated animated(assets::Shine shine = {}) {
        auto& meshes = app.world().resource<engine::asset::Assets<engine::render::Mesh>>();
        assets::Animated a;
        a.model = model;
        assets::Part p;
        p.model = model;
        p.shine = shine;
        a.parts.push_back({p, {meshes.add(engine::render::rectangle(1, 1))}});
        // The list of shadow pieces runs parallel to the parts, and each inner list to a part's
        // meshes. An empty entry puts the mesh in the main shadow; a texture gives it a piece of
        // its own.
        a.shadow_pieces.push_back({std::nullopt});
        return a;
    }
    Entity figure(glm::vec3 at, assets::Animated a, assets::Shadow s = {}) {
        return app.world().spawn(std::move(a), Transform::from_translation(at), Visibility::Inherited, std::move(s));
    }
    const assets::Shadow& shadow(Entity e) { return app.world().get<assets::Shadow>(e); }
    const engine::render::Mesh& mesh(Entity e) {
        return app.world().resource<engine::asset::Assets<engine::render::Mesh>>().get(*shadow(e).mesh);
    }
    Visibility shown(Entity e) { return app.world().get<Visibility>(shadow(e).entity); }

    engine::app::App app;
    std::shared_ptr<const vorn::Bmd> model = standing();
};

TEST_F(Shadows, FigureGetsAShadowPairLaidOnTheGround) {
    const Entity e = figure({1000, 1000, 0}, animated());
    app.update();
    const auto& s = shadow(e);
    ASSERT_FALSE(s.entity.is_null());
    ASSERT_TRUE(s.mesh);
    EXPECT_EQ(shown(e), Visibility::Inherited);
    const auto& m = mesh(e);
    ASSERT_EQ(m.positions.size(), 3u);
    for (const auto& p : m.positions) EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    EXPECT_NEAR(m.positions[2].x, 100.0f * 2000.0f / (100.0f - 4000.0f), 1e-3f);
    EXPECT_EQ(m.colors[0], glm::vec4(1, 1, 1, 0.55f));
    EXPECT_EQ(m.normals[1], glm::vec3(0, 0, 1));

    // The pair: the once-dark mesh under the figure, the apply pass under it, same mesh.
    const auto& children = app.world().get<engine::ecs::Children>(s.entity);
    ASSERT_EQ(children.size(), 1u);
    const Entity apply = children[0];
    EXPECT_EQ(app.world().get<engine::render::Mesh3d>(apply).mesh, *s.mesh);
    EXPECT_EQ(app.world().get<engine::render::MeshMaterial3d>(apply).material,
              app.world().resource<assets::ShadowApply>().material);
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(s.entity).parent, e);
    EXPECT_TRUE(app.world().has<engine::render::NoFrustumCulling>(apply));
    const auto& mat = app.world().resource<engine::asset::Assets<engine::render::StandardMaterial>>().get(
        app.world().get<engine::render::MeshMaterial3d>(s.entity).material);
    EXPECT_EQ(mat.depth_bias, -300000.0f);
    EXPECT_TRUE(assets::is_kind(mat, assets::OnceDark{}.extension()));
}

TEST_F(Shadows, SinkingBelowTheGroundFadesTheShadow) {
    // Alpha is full at the ground, half at 60 below and 0 from 120 below on; it doesn't grow above
    // the ground. Positions are in the figure's space, so a figure at -60 has its shadow at 5 + 60
    // = 65.
    const struct {
        float z, alpha;
    } rows[] = {{-60, 0.55f * 0.5f}, {-120, 0.0f}, {-500, 0.0f}, {30, 0.55f}};
    for (const auto& r : rows) {
        const Entity e = figure({500, 500, r.z}, animated());
        app.update();
        EXPECT_NEAR(mesh(e).colors[0].a, r.alpha, 1e-6f) << r.z;
        EXPECT_NEAR(mesh(e).positions[0].z, 5.0f - r.z, 1e-3f) << "on the ground, not under the figure";
    }
}

TEST_F(Shadows, NoShadowOnShadowlessMapsUnlessTheGroundIsFixed) {
    // Map 27 is one of those without shadows. The figure with a fixed ground ignores this and has
    // its shadow at 40 + 5 = 45.
    app.world().resource<world::Map>().number = 27;
    const Entity loose = figure({500, 500, 0}, animated());
    assets::Shadow pinned;
    pinned.ground = 40.0f;
    const Entity fixed = figure({800, 500, 0}, animated(), pinned);
    app.update();
    EXPECT_EQ(shown(loose), Visibility::Hidden);
    EXPECT_EQ(shown(fixed), Visibility::Inherited);
    EXPECT_NEAR(mesh(fixed).positions[0].z, 45.0f, 1e-4f);

    app.world().resource<world::Map>().number = 3;
    // Map 3 casts shadows, so the hidden ground alone keeps this one away. Clearing the flag
    // brings it back at the next update, which shows that the choice is made anew and not just
    // when the shadow is made.
    app.world().insert_resource(world::GroundHidden{true});
    app.update();
    EXPECT_EQ(shown(loose), Visibility::Hidden);
    app.world().resource<world::GroundHidden>().hidden = false;
    app.update();
    EXPECT_EQ(shown(loose), Visibility::Inherited);
}

TEST_F(Shadows, FadingFigureLosesItsShadowBelowItsMinimumOpacity) {
    const Entity e = figure({500, 500, 0}, animated());
    // 0.29 is just under the default minimum of 0.3. Inserting Fade again below replaces it, and a
    // shown shadow takes the figure's opacity times 0.55: 0.5 gives 0.275.
    app.world().insert(e, assets::Fade{0.29f, 0.0f, 0.0f});
    app.update();
    EXPECT_EQ(shown(e), Visibility::Hidden);
    app.world().insert(e, assets::Fade{0.5f, 0.0f, 0.0f});
    app.update();
    EXPECT_EQ(shown(e), Visibility::Inherited);
    EXPECT_NEAR(mesh(e).colors[0].a, 0.5f * 0.55f, 1e-6f);
}

TEST_F(Shadows, FigureWhoseMeshesCastNothingHidesItsShadow) {
    assets::Shine wings;
    wings.kind = assets::ItemKind{13, 1};
    const Entity e = figure({500, 500, 0}, animated(wings));
    app.update();
    EXPECT_EQ(shown(e), Visibility::Hidden);
    assets::Shine glow;
    // -2 means every mesh: with all of them glowing, nothing is left to cast.
    glow.glow_mesh = -2;
    const Entity g = figure({500, 500, 0}, animated(glow));
    app.update();
    EXPECT_EQ(shown(g), Visibility::Hidden);
}

TEST_F(Shadows, CutTexturesCastThroughSharedMaterialsInPiecesOfTheirOwn) {
    support::LogCapture log;
    auto& images = app.world().resource<engine::asset::Assets<engine::render::Image>>();
    const auto tex = images.add(engine::render::Image::solid(1, 1, engine::render::WHITE));
    auto cut = [&] {
        auto a = animated();
        // The texture replaces the empty entry, so the figure's one mesh moves out of the main
        // shadow, which is then left with nothing and is hidden.
        a.shadow_pieces = {{tex}};
        return a;
    };
    const Entity a = figure({500, 500, 0}, cut());
    const Entity b = figure({900, 500, 0}, cut());
    app.update();
    app.update();
    ASSERT_EQ(shadow(a).pieces.size(), 1u);
    ASSERT_EQ(shadow(b).pieces.size(), 1u);
    EXPECT_EQ(log.count(FEATHERED), 2);
    const auto mat = [&](Entity e) { return app.world().get<engine::render::MeshMaterial3d>(e).material; };
    EXPECT_EQ(mat(shadow(a).pieces[0].entity), mat(shadow(b).pieces[0].entity)) << "one material per texture";
    EXPECT_NE(shadow(a).pieces[0].mesh, shadow(b).pieces[0].mesh) << "each its own piece";
    // The mesh casts through its piece: the piece shows with UVs, the main shadow has nothing.
    EXPECT_EQ(app.world().get<Visibility>(shadow(a).pieces[0].entity), Visibility::Inherited);
    EXPECT_EQ(shown(a), Visibility::Hidden);
    const auto& piece = app.world().resource<engine::asset::Assets<engine::render::Mesh>>().get(shadow(a).pieces[0].mesh);
    ASSERT_EQ(piece.uv0.size(), 3u);
    EXPECT_EQ(piece.uv0[1], glm::vec2(1, 0));
}

// ctest runs every test in a process of its own; run by hand after other tests, the switch
// may have been read already.
TEST_F(Shadows, SwitchedOffFromTheStart) {
    // The variable has to be set before the first read, whose result this process keeps; off_at()
    // is called at once to force that read, ahead of any update. Unsetting the variable afterwards
    // doesn't change the kept value.
    setenv("VORN_SHADOW_OFF_AT", "0", 1);
    const auto off = assets::shadows_off::off_at();
    unsetenv("VORN_SHADOW_OFF_AT");
    // An empty optional also differs from 0, so a process that read the unset variable earlier
    // skips as well.
    if (off != 0.0f) GTEST_SKIP() << "VORN_SHADOW_OFF_AT was read earlier in this process";
    const Entity loose = figure({500, 500, 0}, animated());
    assets::Shadow pinned;
    pinned.ground = 0.0f;
    const Entity fixed = figure({800, 500, 0}, animated(), pinned);
    app.update();
    app.update();
    EXPECT_EQ(shown(loose), Visibility::Hidden);
    EXPECT_EQ(shown(fixed), Visibility::Inherited) << "a fixed ground ignores the switch";
}

TEST_F(Shadows, NothingMovesWithoutAMap) {
    // SetUp put the map in; without it time passes but the animation frame stays at 0 and the
    // shadow mesh keeps the points it was made with.
    app.world().remove_resource<world::Map>();
    const Entity e = figure({500, 500, 0}, animated());
    app.update();
    app.update();
    EXPECT_EQ(app.world().get<assets::Animated>(e).frame, 0.0f);
    ASSERT_TRUE(shadow(e).mesh) << "the shadow entities are made all the same";
    EXPECT_EQ(mesh(e).positions[0], glm::vec3(0)) << "placeholder kept";
}

TEST_F(Shadows, FramesAdvanceAndOneShotActionsStopOnTheirLastFrame) {
    auto a = animated();
    a.looping = false;
    // Ten frames a second over a 100 ms step is one frame per update.
    a.speed = 10.0f;
    a.previous = assets::ActionFrame{0, 0.5f};
    const Entity e = figure({500, 500, 0}, std::move(a));
    app.update();  // the first frame has no time step
    app.update();
    EXPECT_NEAR(app.world().get<assets::Animated>(e).frame, 1.0f, 1e-5f);
    EXPECT_FALSE(app.world().get<assets::Animated>(e).previous) << "dropped once the frame reaches 1";
    app.update();
    // Another step would reach 2; without looping the frame is held at 1.
    EXPECT_EQ(app.world().get<assets::Animated>(e).frame, 1.0f) << "2 keys: last frame 1";
}

}  // namespace
