// End to end: the client's plug-ins with an offscreen window enter map 0 on the test server's
// small world wearing the Vazav. The player holds the left button on the Bull until it falls;
// it leaves a Jewel of Bless and a heap of zen; the panda fetches the zen (the server gives
// it), and leaves the jewel, which the untouched pick-up settings leave to the hero. Skipped
// when no GL context exists.
#include <memory>

#include "actors/plugin.hpp"
#include "combat/plugin.hpp"
#include "drops/drops.hpp"
#include "drops/plugin.hpp"
#include "founder_pet/founder_pet.hpp"
#include "founder_pet/plugin.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "items/kinds.hpp"
#include "monsters/look.hpp"
#include "support/client/client.hpp"
#include "support/client/strike.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/drops_world.hpp"
#include "support/server/founder_pet_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "vocab/actors/actor.hpp"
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
        tf::write(data() / "Item" / "VazavPet.bmd", tf::bmd10(tf::tiny_model()));
        ASSERT_TRUE(write_loot(data()));
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "founder pet end to end", 640, 480, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(drops::DropsPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(founder_pet::FounderPetPlugin{});
            }))
            return false;
        return support::until(app, [&] { return support::playing(app) && !support::loading(app); });
    }
    const drops::Drops& lying() { return app.world().resource<drops::Drops>(); }

    engine::app::App app;
};

TEST_F(Client, TheHerosPandaFetchesTheZenAMonsterLeft) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.vazav = true;
    auto server = testserver::start_small_world(world);
    support::LogCapture log;
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has("founder_pet: 1 bones, our panda"); }))
        << "the Vazav in the pet slot brings the hero his panda";
    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));

    ASSERT_TRUE(support::strike_down(app, bull)) << "the pointer on the Bull and the button held struck it down";
    ASSERT_TRUE(support::until(app, [&] { return log.has("founder_pet: asks for zen"); }, 20s))
        << "the panda flew to the zen and asked for it";
    ASSERT_TRUE(support::until(app, [&] { return lying().by_id.size() == 1; }, 5s)) << "the server gave the zen";
    EXPECT_TRUE(log.has(fmt::format("drops: zen now Some({})", testserver::WORLD_ZEN + testserver::WORLD_LOOT[0].zen)));
    EXPECT_TRUE(log.has("(not on the pickup list)")) << "the jewel stays for the hero";
    EXPECT_EQ(log.count("founder_pet: asks for item"), 0);
}

}  // namespace
