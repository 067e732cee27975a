// End to end: the client's plug-ins with the party's against the small world of the test
// server. The standing player invites the hero; the player says yes in the box (Enter); the
// party list and the life bars over both heads appear, the shared experience counts and the
// shared zen is reported as loot. The picture is kept as party-client-*.png in the build
// folder. Skipped when no GL context can be created.
#include "actors/plugin.hpp"
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "party/plugin.hpp"
#include "party/systems.hpp"
#include "support/client/boxes.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/party.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::Key;
using engine::input::KeyCode;
using engine::input::KeyboardInput;
using engine::input::NamedKey;

class PartyClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink out(root);
        sample::internal::party_pictures(out);
        sample::internal::interface(out);  // the message box, answered by its buttons
        ASSERT_FALSE(out.error()) << *out.error();
    }
    bool box_up() {
        const auto& q = app.world().resource<ui::Asks>().queue;
        return !q.empty() && q.front().asker == "party";
    }
    bool bar_shown(std::string_view name) {
        for (auto [bar, node] : app.world().query<const party::Bar, const engine::ui::Node>())
            if (bar.name == name) return node.display == engine::ui::Display::Flex;
        return false;
    }
    bool list_shown() {
        for (const engine::ui::Node& node : app.world().query<const engine::ui::Node, engine::ecs::With<party::List>>())
            return node.display == engine::ui::Display::Flex;
        return false;
    }

    engine::app::App app;
};

TEST_F(PartyClient, AnInvitationAcceptedShowsTheListTheBarsAndTheShares) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.invite_after = 1200ms;
    world.share_every = 1000ms;
    auto server = testserver::start_small_world(world);
    if (!support::client_app(app, "party end to end", 640, 480, *server, [](engine::app::App& a) {
            a.add_plugins(actors::ActorsPlugin{});
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            a.add_plugins(chat::ChatPlugin{});
            a.add_plugins(party::PartyPlugin{});
        }))
        GTEST_SKIP() << "no GL context can be created here";
    ASSERT_TRUE(support::until_in_world(app))
        << "the hero did not get into the world";
    ASSERT_TRUE(support::until(app, [&] { return box_up(); })) << "no invitation came";
    EXPECT_EQ(app.world().resource<ui::Asks>().queue.front().code, testserver::WORLD_PLAYER_ID);
    const std::uint64_t exp_before = app.world().resource<hud::Stats>().experience;
    const std::uint32_t zen_before = app.world().resource<hud::Stats>().zen;
    ASSERT_TRUE(support::click_box(app)) << "the invitation's yes";
    ASSERT_TRUE(support::until(app, [&] {
        return app.world().resource<party::Party>().count() == 2 && list_shown() && bar_shown("Knight") && bar_shown("Rosk");
    })) << "the party did not show";
    const party::Party& p = app.world().resource<party::Party>();
    EXPECT_EQ(p.members[0].name, "Rosk") << "his party: he leads";
    EXPECT_TRUE(app.world().resource<party::Rules>().zen_shared);
    EXPECT_TRUE(support::until(app, [&] { return app.world().resource<hud::Stats>().zen == zen_before + 250; }, 5s))
        << "the shared zen is loot";
    EXPECT_GE(app.world().resource<hud::Stats>().experience, exp_before + testserver::PARTY_EXP) << "the shared experience";
    (void)support::capture_kept(app, "party-client");
}

}  // namespace
