// The select screen's forest: the clearing's tables as written, the soft ray picture, ribbons,
// the motes' drift, and the shimmer's two styles and the dimming behind the create window.
#include "select_forest/plugin.hpp"
#include "select_forest/select_forest.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "tests/select_forest/logged.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "select_forest/clearing.hpp"
#include "support/digest/digest.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::select_forest;

using namespace select_forest;
using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

// Row count and digest are checked apart: a dropped or added row shows in the count, while a
// changed number shows only in the digest. Each digest covers the fields listed in its loop, so an
// intended change to one of those values needs a new digest string here as well.
TEST(Clearing, TablesAsWritten) {
    support::TableDigest bushes, trunks, ferns, rays;
    for (const Bush& b : BUSHES) bushes.row(b.x, b.y, b.size);
    for (const Trunk& t : TRUNKS) trunks.row(t.x, t.y, t.width, t.shade, t.bark);
    for (const Fern& f : FERNS) ferns.row(f.x, f.y, f.size, f.angle, f.tint);
    for (const RayRow& r : RAYS) rays.row(r.x, r.y, r.z, r.length, r.angle, r.width, r.strength);
    EXPECT_EQ(bushes.rows(), 8u);
    EXPECT_TRUE(bushes.check("b258aba3c6c0c156"));
    EXPECT_EQ(trunks.rows(), 12u);
    EXPECT_TRUE(trunks.check("7251c7cc8fab23a8"));
    EXPECT_EQ(ferns.rows(), 13u);
    EXPECT_TRUE(ferns.check("0047217ffbf2cd42"));
    EXPECT_EQ(rays.rows(), 7u);
    EXPECT_TRUE(rays.check("cf35e2b52e28d754"));
}

// The expected values pin a slightly lopsided band: its peak of 204 lies at pixel 61, left of the
// middle, while the two middle pixels 63 and 64 hold 200 and 198.
TEST(SoftRay, SoftBandDarkAtBothEnds) {
    const engine::render::Image img = soft_ray_picture();
    ASSERT_EQ(img.width, 128u);
    ASSERT_EQ(img.height, 1u);
    // A pixel is four bytes, so pixel 61 is read at byte 244. Only its red value is compared; a
    // tint in green or blue would pass.
    const auto at = [&](int i) { return int(img.rgba[std::size_t(i) * 4]); };
    for (auto [i, v] : {std::pair{0, 0}, {1, 0}, {126, 0}, {127, 0}, {32, 30}, {48, 140}, {63, 200}, {64, 198},
                        {80, 153}, {96, 28}, {61, 204}})
        EXPECT_EQ(at(i), v) << "pixel " << i;
    for (int i = 0; i < 128; ++i) {
        EXPECT_LE(at(i), 204) << "pixel 61 is the brightest";
        // Alpha stays full even where the band is black, so the fade lies in the colour and not in
        // the transparency.
        EXPECT_EQ(img.rgba[std::size_t(i) * 4 + 3], 255);
    }
}

// A point holds its place along z, its brightness and its v coordinate. The second argument is the
// full width, so 50 puts the edges at x -25 and 25. Each gap between neighbouring points becomes
// two triangles with six vertices of their own: two points give 6, three give 12.
TEST(Strip, RibbonThroughItsPoints) {
    const Point two[] = {{0, 1, 1}, {100, 0.4f, 0}};
    const auto quad = strip(two, 50);
    ASSERT_EQ(quad.positions.size(), 6u) << "one quad";
    EXPECT_EQ(quad.positions[0], glm::vec3(-25, 0, 0));
    EXPECT_EQ(quad.positions[2], glm::vec3(25, 0, 100));
    EXPECT_EQ(quad.uv0[2], glm::vec2(1, 0));
    EXPECT_EQ(quad.colors[0], glm::vec4(1, 1, 1, 1));
    EXPECT_EQ(quad.colors[5], glm::vec4(0.4f, 0.4f, 0.4f, 1));
    EXPECT_EQ(quad.normals[3], glm::vec3(0, -1, 0));
    const Point three[] = {{0, 1, 1}, {10, 1, 0.5f}, {20, 1, 0}};
    EXPECT_EQ(strip(three, 1).positions.size(), 12u);
}

// The mote travels from the second vector towards the first: z is 0 at time 0 and 450 of 900 after
// 4.5 s. Its scale climbs from 0.05 to 1 over the same time.
TEST(Motes, DriftFromStartToEndAndGrowOnTheWay) {
    const Mote m{{0, 0, 900}, {0, 0, 0}, 0, 4};
    const MotePlace start = mote_at(m, 0);
    EXPECT_EQ(start.at, glm::vec3(0));
    EXPECT_FLOAT_EQ(start.scale, 0.05f);
    const MotePlace half = mote_at(m, 4.5f);
    EXPECT_NEAR(half.at.z, 450, 1e-3);
    // sin(3.15) is about -0.0084, so a sway of 4 moves the mote only about -0.034 here; the
    // tolerance is still tight enough to tell that from no sway.
    EXPECT_NEAR(half.at.x, std::sin(0.7f * 4.5f) * 4, 1e-4) << "swaying along x";
    EXPECT_NEAR(half.scale, 1, 1e-5);
}

// The shimmer over a few rays and motes in a headless app on the select screen.
class Shimmer : public ::testing::Test {
protected:
    void SetUp() override {
        test_formats::use_folders(root.path());
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(assets::AssetsPlugin{});
        // Time moves by a fixed step and not by the wall clock, so flicker and drift do not depend
        // on the speed of the machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.init_state<login::Screen>();
        app.insert_resource(menu::Menu{});
        app.add_plugins(SelectForestPlugin{});
        auto& w = app.world();
        auto& materials = w.resource<assets::Materials>();
        // The tests tell this handle from the one in SoftRay to see which picture a ray wears.
        own = w.resource<assets::Images>().add(engine::render::Image::solid(1, 1, engine::render::WHITE));
        // Each ray needs a material of its own, since its colour depends on its strength s; with a
        // shared one the 0.5 ray could not be told from the full one.
        for (float s : {1.0f, 0.5f}) {
            const auto m = materials.add({});
            rays.push_back(w.spawn(Transform{}, Visibility::Inherited, Ray{m, own, s, 0}));
        }
        // It starts hidden, so a visible mote in the enhanced test proves that the style showed
        // it.
        motes.push_back(w.spawn(Transform{}, Visibility::Hidden, Mote{{0, 0, 100}, {0, 0, 0}, 0.25f, 2}));
        // SetUp runs no update, so a log capture opened at the top of a test also catches what the
        // first update logs.
        w.resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    }
    // The environment belongs to the whole process: a folder setting left behind would reach the
    // tests that run after this one.
    void TearDown() override {
        unsetenv("VORN_DATA");
        unsetenv("VORN_OVERLAY");
        unsetenv("XDG_DATA_HOME");
    }
    const engine::render::StandardMaterial& material(Entity ray) {
        return app.world().resource<assets::Materials>().get(app.world().get<Ray>(ray).material);
    }
    Visibility vis(Entity e) { return app.world().get<Visibility>(e); }
    // A fresh Menu has the enhanced effects on, which the enhanced test relies on by not calling
    // this first.
    void options(bool enhanced) { app.world().resource<menu::Menu>().enhanced_effects = enhanced; }

    test_formats::TempDir root{"select-forest"};
    engine::app::App app;
    assets::ImageHandle own;
    std::vector<Entity> rays, motes;
};

TEST_F(Shimmer, VanillaRaysStandSteadyWithTheirOwnPictures) {
    options(false);
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    app.update();
    app.update();
    EXPECT_EQ(vis(motes[0]), Visibility::Hidden);
    // The full colour is (1, 1, 0.95), and this ray's strength of 0.5 halves it, blue to 0.475.
    EXPECT_EQ(material(rays[1]).base_color, engine::render::Color::linear(0.5f, 0.5f, 0.475f, 1));
    EXPECT_EQ(material(rays[1]).base_color_texture, own);
    EXPECT_EQ(app.world().get<Transform>(rays[0]).scale.x, 1.0f);
    EXPECT_EQ(log.count(SHAFT_STEADY), 1) << "the first run applies the style once";
}

TEST_F(Shimmer, EnhancedRaysFlickerSoftlyAndMotesDrift) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    app.update();
    app.update();
    EXPECT_EQ(log.count(SHAFT_SHIMMERS), 1);
    EXPECT_EQ(vis(motes[0]), Visibility::Inherited);
    EXPECT_EQ(app.world().get<Transform>(rays[0]).scale.x, 2.4f);
    const auto soft = app.world().resource<SoftRay>().image;
    EXPECT_EQ(material(rays[0]).base_color_texture, soft);
    const float r = material(rays[0]).base_color.r;
    // Red flickers by a fifth around 0.3 for a ray of strength 1, so between 0.24 and 0.36; the
    // 1e-5 leaves room for float rounding.
    EXPECT_GE(r, 0.3f * 0.8f - 1e-5f);
    EXPECT_LE(r, 0.3f * 1.2f + 1e-5f);
    const float z = app.world().get<Transform>(motes[0]).translation.z;
    app.update();
    EXPECT_GT(app.world().get<Transform>(motes[0]).translation.z, z) << "drifting towards its end";

    // Switching back in a running app has to undo what the enhanced style set, the motes'
    // visibility and the rays' width included.
    options(false);
    app.update();
    EXPECT_EQ(vis(motes[0]), Visibility::Hidden);
    EXPECT_EQ(app.world().get<Transform>(rays[0]).scale.x, 1.0f);
    EXPECT_EQ(log.count(SHAFT_STEADY), 1);
}

TEST_F(Shimmer, DimHidesTheShaftBehindTheCreateWindow) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    app.update();
    EXPECT_EQ(log.count(SHAFT_BACK), 0) << "the first run with it off logs nothing";
    // Dim wins over the style: the motes go out although the enhanced effects are still on. The
    // second update shows that the line is logged on the change and not on each frame.
    app.world().resource<Dim>().on = true;
    app.update();
    app.update();
    EXPECT_EQ(vis(rays[0]), Visibility::Hidden);
    EXPECT_EQ(vis(motes[0]), Visibility::Hidden);
    EXPECT_EQ(log.count(SHAFT_OUT), 1);
    app.world().resource<Dim>().on = false;
    app.update();
    EXPECT_EQ(vis(rays[0]), Visibility::Inherited);
    EXPECT_EQ(log.count(SHAFT_BACK), 1);
}

TEST_F(Shimmer, ClearingPiecesCountAndMotesRideTheirRays) {
    auto& w = app.world();
    // spawn only queues its commands, so the stage has no children to look at until the queue is
    // applied.
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands cmd(w, queue);
    assets::Loader loader{w.resource<assets::Meshes>(), w.resource<assets::Materials>(), w.resource<assets::Images>(),
                          w.resource<assets::Cache>()};
    const Entity stage = w.spawn(Transform{});
    const Counts n = spawn(cmd, loader, stage);
    queue.apply(w);
    EXPECT_EQ(n.trunks, 12u);
    EXPECT_EQ(n.rays, 7u);
    EXPECT_EQ(n.ferns, 13u);
    EXPECT_EQ(n.blades, 52u);
    EXPECT_EQ(n.branches, 3u);
    EXPECT_EQ(n.bushes, 8u);
    EXPECT_EQ(n.stones, 4u);
    EXPECT_EQ(n.motes, 24u);
    // Both lists point at components inside the world, so no entity may be added or removed before
    // their last use below.
    std::vector<std::pair<glm::vec3, const Ray*>> starts;
    std::vector<const Mote*> drift;
    for (Entity e : w.children(stage)) {
        if (const Ray* r = w.try_get<Ray>(e)) {
            EXPECT_FALSE(r->texture) << "no picture in the data folder";
            starts.emplace_back(w.get<Transform>(e).translation, r);
        }
        if (const Mote* m = w.try_get<Mote>(e)) drift.push_back(m);
    }
    ASSERT_EQ(starts.size(), 7u);
    ASSERT_EQ(drift.size(), 24u);
    // Motes are dealt out to the 7 rays in turn, mote i to ray i % 7: 7 % 7 is 0 and 23 % 7 is 2.
    // This also needs the children to come in the order they were spawned.
    EXPECT_EQ(drift[7]->from, starts[0].first) << "mote 7 rides ray 0 again";
    EXPECT_EQ(drift[23]->from, starts[2].first) << "mote 23 rides ray 2";
    EXPECT_FLOAT_EQ(starts[1].second->phase, 1.7f);

    // The ground is a round pool of light: full within 0.3 of the middle, dark from 0.5 on.
    const auto& ground = w.resource<assets::Meshes>().get(w.get<engine::render::Mesh3d>(w.children(stage)[0]).mesh);
    // The ground has to be the stage's first child. It is a grid of 8 by 8 squares with 6 vertices
    // each, 384 in all.
    ASSERT_EQ(ground.positions.size(), 8u * 8 * 6);
    std::size_t lit = 0, dark = 0;
    for (std::size_t v = 0; v < ground.uv0.size(); ++v) {
        const float r = glm::length(ground.uv0[v] - glm::vec2(0.5f));
        // Between the two radii the light fades, and no exact value is asked of it.
        if (r > 0.3f && r < 0.5f) continue;
        EXPECT_EQ(ground.colors[v].r, r <= 0.3f ? 1.0f : 0.0f) << r;
        ++(r <= 0.3f ? lit : dark);
    }
    // Without these two counts the loop would also pass if no vertex fell in one of the zones.
    EXPECT_GT(lit, 0u);
    EXPECT_GT(dark, 0u);
}

}  // namespace
