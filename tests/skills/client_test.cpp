// End to end: the client's plug-ins with an offscreen window enter map 0 on the test server's
// small world. The server's skill list and empty stored bar arrive: the hero knows its three
// skills, and they go on keys 1 to 3. A cast of a known skill at the Bull in view goes to the
// server, is echoed and hits him. Skipped when no GL context can be created.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/arrow.hpp"
#include "combat/plugin.hpp"
#include "hud/plugin.hpp"
#include "monsters/look.hpp"
#include "skills/book.hpp"
#include "skills/plugin.hpp"
#include "skills/skills.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "vocab/actors/actor.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        tf::write(data() / "Local" / "Eng" / "skill_eng.bmd", sample::internal::skill_book());
        // The Bull in view needs a model to be shown.
        const auto bull = monsters::look(testserver::WORLD_DWELLERS[0].number);
        ASSERT_TRUE(bull);
        tf::write(data() / std::string(bull->model), tf::bmd10(tf::tiny_model()));
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "skills end to end", 320, 240, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(skills::SkillsPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
            }))
            return false;
        return support::until(app, [&] { return support::playing(app) && !support::loading(app); });
    }
    skills::Skills& sk() { return app.world().resource<skills::Skills>(); }
    bool hit(std::uint16_t id) {
        const auto& hits = app.world().resource<combat::Landed>().hits;
        return std::ranges::any_of(hits, [&](const auto& h) { return h.first == id; });
    }

    engine::app::App app;
};

TEST_F(Client, TheHeroKnowsTheServersSkillsAndCastsOneAtAMonster) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    testserver::Config cfg;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return sk().known.size() == testserver::WORLD_SKILLS.size(); }));
    EXPECT_EQ(sk().listed(), (std::vector<std::uint16_t>{1, 3, 17}));
    EXPECT_EQ(sk().current, 1);
    const skills::Bar keys{1, 3, 17};
    EXPECT_EQ(sk().bar, keys) << "the empty stored bar takes the known skills";
    EXPECT_EQ(app.world().resource<skills::SkillBook>().log_name(3), "Storm Bolt");

    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));
    sk().current = 3;
    sk().aim = skills::Aim::monster(bull);
    ASSERT_TRUE(support::until(app, [&] { return hit(bull); })) << "the cast reached the server and hit";
    EXPECT_EQ(sk().aim, std::nullopt);
    EXPECT_TRUE(sk().cooling(3, app.world().resource<engine::time::Time<>>().elapsed_secs())) << "Storm Bolt cools 1 s";
}

}  // namespace
