/*
 * Runs a headless app for two updates with a plug-in that counts its Update calls, then checks
 * that the count is 2 and the clock can be read.
 */
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include <gtest/gtest.h>
using namespace engine;
using namespace engine::ecs;
struct Counter { int n = 0; };
struct P1 { void build(App& a) { a.init_resource<Counter>().add_systems(app::Update, [](ResMut<Counter> c) { c->n++; }); } };
TEST(AppSmoke, Basic) {
    App a;
    a.add_plugins(app::HeadlessPlugins());
    a.add_plugins(P1{});
    a.update();
    a.update();
    EXPECT_EQ(a.world().resource<Counter>().n, 2);
    EXPECT_GT(a.world().resource<time::Time<>>().elapsed_secs_f64(), -1.0);
}
