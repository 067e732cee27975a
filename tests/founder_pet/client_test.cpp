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
#include "tests/founder_pet/logged.hpp"
#include "ui/plugin.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/stats.hpp"
#include "world/client_folder.hpp"
#include "world/small_world_models.hpp"

namespace {

using namespace logged::founder_pet;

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
    // The hero's own panda.
    std::optional<founder_pet::Vazav> panda() {
        for (const auto& v : app.world().query<const founder_pet::Vazav>())
            if (v.mine) return v;
        return std::nullopt;
    }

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
    ASSERT_TRUE(support::until(app, [&] { return panda().has_value(); }))
        << "the Vazav in the pet slot brings the hero his panda";
    const std::uint16_t bull = testserver::WORLD_DWELLERS[0].id;
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(bull).has_value(); }));

    ASSERT_TRUE(support::strike_down(app, bull)) << "the pointer on the Bull and the button held struck it down";
    const auto asked = [&](bool money) {
        const auto p = panda();
        return p && std::ranges::any_of(p->tries, [&](const auto& t) {
                   const auto d = lying().by_id.find(t.first);
                   const bool zen = d == lying().by_id.end() || !app.world().get<drops::Drop>(d->second.first).item;
                   return t.second.asks > 0 && zen == money;
               });
    };
    ASSERT_TRUE(support::until(app, [&] { return asked(true); }, 20s)) << "the panda flew to the zen and asked for it";
    ASSERT_TRUE(support::until(app, [&] {
        return lying().by_id.size() == 1 &&
               app.world().resource<hud::Stats>().zen == testserver::WORLD_ZEN + testserver::WORLD_LOOT[0].zen;
    }, 5s)) << "the server gave the zen";
    EXPECT_TRUE(log.has(LEAVES_ITEM)) << "the jewel stays for the hero";
    EXPECT_FALSE(asked(false));
}

}  // namespace
