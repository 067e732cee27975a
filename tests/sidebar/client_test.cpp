// End to end: the client's plug-ins with an offscreen window enter map 0 on the test server's
// small world, where the player holds the left button on the Bull until it falls; the hunting
// tracker counts the damage, the kill and its experience, and its panel, opened with the
// sidebar's tab, shows them. Skipped when no GL context exists; the picture is kept in the
// build folder for a look.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/plugin.hpp"
#include "hud/plugin.hpp"
#include "monsters/look.hpp"
#include "sidebar/plugin.hpp"
#include "sidebar/systems.hpp"
#include "support/client/client.hpp"
#include "support/client/strike.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "world/client_folder.hpp"
#include "world/small_world_models.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        ASSERT_TRUE(write_bull(data()));
    }
    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "sidebar end to end", 640, 480, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(sidebar::SidebarPlugin{});
            }))
            return false;
        return support::until_in_world(app);
    }
    engine::app::App app;
};

TEST_F(Client, TheTrackerCountsAKillOfTheBull) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));
    const auto& t = app.world().resource<sidebar::Tracker>();
    ASSERT_TRUE(support::strike_down(app, bull)) << "the pointer on the Bull and the button held struck it down";
    ASSERT_TRUE(support::until(app, [&] { return t.kills == 1; })) << "the tracker counted the kill";
    EXPECT_EQ(t.gained, testserver::WORLD_EXP[0]);
    EXPECT_GT(t.damage, 0u);
    EXPECT_TRUE(t.last_hit.has_value());
    app.world().resource_mut<sidebar::Sidebar>()->panel = sidebar::Panel::Xp;
    for (int i = 0; i < 5; ++i) app.update();
    EXPECT_TRUE(app.world().resource<ui::Panes>().is_open("sidebar xp"));
    const auto at = app.world().resource<ui::Panes>().rect("sidebar xp");
    ASSERT_TRUE(at);
    EXPECT_EQ(glm::vec2(at->x0, at->y0), glm::vec2(424, 34)) << "the Hunting Tracker's place";
    (void)support::capture_kept(app, "sidebar-client");
}

}  // namespace
