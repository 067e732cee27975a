// End to end against the small world's tower event: a click on the Gateway Machine opens its
// dialog, a click on Enter turns the machine and puts the hero on the boss map, where the
// battle box comes, Zodo's storm and stone rain play, she dies and the hero falls, and the
// success picture shows. The pictures are kept as daredor-client-*.png in the build folder.
// Skipped when no GL context can be made.
#include "actors/plugin.hpp"
#include "chat/plugin.hpp"
#include "combat/plugin.hpp"
#include "daredor/plugin.hpp"
#include "daredor/systems.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "npc/plugin.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/client/strike.hpp"
#include "support/sample/internal.hpp"
#include "support/server/small_server.hpp"
#include "support/server/tower_world.hpp"
#include "support/server/world.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "windows/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::ButtonState;

// SetUp writes the data folder and enter() starts the server and the client on it. The test calls
// enter() itself, so that it can skip when the client cannot be made.
class TowerClient : public ClientFolder {
protected:
    // All of the data has to be on disk before enter(), as the client is started on this folder.
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::figures(sink);
        sample::internal::tower_world(sink);
        // A fatal failure in SetUp keeps the test body from running, so a half-written folder is
        // not played on.
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    // Gives false when the client cannot be made or the hero is not ready within 30 s. Ready means
    // playing, with loading over and an item in slot 11; the tower's gear check looks for the
    // pendant in slots 10 and 11.
    bool enter() {
        testserver::WorldOptions world;
        world.tower = true;
        world.items.push_back(testserver::TOWER_PENDANT);
        world.appear_after = 200ms;
        // Longer than any single wait given below, to keep walks out of the way while the test
        // aims and clicks.
        world.walk_every = 600s;
        server = testserver::start_small_world(world);
        if (!support::client_app(app, "tower end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
                a.add_plugins(npc::NpcPlugin{});
                a.add_plugins(daredor::DaredorPlugin{});
                a.init_resource<Played>();
                a.add_systems(engine::app::Update,
                              [](engine::ecs::MessageReader<daredor::ZodoFx> in, engine::ecs::ResMut<Played> played) {
                                  for (const daredor::ZodoFx& f : in.read()) played->fx.push_back(f);
                              });
            }))
            return false;
        return support::until(app, [&] { return support::playing(app) && !support::loading(app) && inv().items.contains(11); }, 30s);
    }
    // The Zodo scene effects the tower wrote, in order.
    struct Played {
        std::vector<daredor::ZodoFx> fx;
    };
    const inventory::Inventory& inv() { return app.world().resource<inventory::Inventory>(); }
    const daredor::Daredor& ev() { return app.world().resource<daredor::Daredor>(); }
    const ui::Panes& panes() { return app.world().resource<ui::Panes>(); }
    std::uint16_t map() { return app.world().resource<world::Map>().number; }
    // The middle of the Enter button as it is laid out now, or nothing while no such button
    // exists. It is looked up afresh at each call, so take it right before the click.
    std::optional<glm::vec2> enter_button() {
        for (auto [b, v] : app.world().query<const daredor::Btn, const hud::Virt>())
            if (b == daredor::Btn::Enter) return glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        return std::nullopt;
    }

    // Members are destroyed in reverse order, so the server goes first and the app after it.
    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

TEST_F(TowerClient, TheMachineLetsTheHeroInAndTheTowerPlaysToTheVictory) {
    ENTERED_OR_SKIP(enter());
    const std::uint16_t machine = testserver::WORLD_GATEWAY.id;
    ASSERT_TRUE(support::until(app, [&] { return support::living(app, machine) != nullptr; })) << "the machine in view";
    // The aim is taken anew before each update, so that a view still moving does not leave the
    // pointer beside the machine.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(support::point_at_actor(app, machine)) << "the machine on the screen";
        app.update();
    }
    support::left_button(app, ButtonState::Pressed);
    // This update parts the press from the release, so that the app sees the button down for a
    // frame.
    app.update();
    support::left_button(app, ButtonState::Released);
    // Both are needed: the pane may count as open before its button can be found, and the click
    // below reads the button's place without another check.
    ASSERT_TRUE(support::until(app, [&] { return panes().is_open(daredor::DIALOG) && enter_button().has_value(); }, 20s))
        << "the machine's dialog";
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "daredor-client-dialog");
    support::click_at(app, *enter_button());
    ASSERT_TRUE(support::until(app, [&] { return !panes().is_open(daredor::DIALOG); })) << "Enter closes the dialog";
    // No step in between is driven by the test: the machine has to turn, the request go out, the
    // server answer and the map load.
    ASSERT_TRUE(support::until(app, [&] { return map() == daredor::BOSS_MAP; }, 30s)) << "the turn asks and the server lets in";

    ASSERT_TRUE(support::until(app, [&] { return ev().info_box; }, 20s)) << "the battle box";
    ASSERT_TRUE(support::until(app, [&] { return ev().monsters == 12 && ev().remain > 0; }, 10s));
    for (int i = 0; i < 3; ++i) app.update();
    (void)support::capture_kept(app, "daredor-client-battle");

    // The longest stretch, as the battle with both wide attacks and the end shot must pass first.
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<daredor::Direction>().fall.has_value(); }, 40s))
        << "Zodo's end shot hands over to the fall";
    for (int i = 0; i < 20; ++i) app.update();
    // Fetched after the updates, so that it shows the fall as it stands now. A drop above zero
    // proves that its ticks ran and not just that it began.
    const auto& fall = app.world().resource<daredor::Direction>().fall;
    ASSERT_TRUE(fall);
    EXPECT_GT(fall->drop, 0);
    using daredor::ZodoFx;
    // The whole list is compared and nothing empties it during the test, so a missing, doubled or
    // misplaced effect fails here.
    EXPECT_EQ(app.world().resource<Played>().fx, (std::vector<ZodoFx>{ZodoFx::Storm, ZodoFx::StoneRain, ZodoFx::Explode}))
        << "the wide attacks of the battle, then her death";
    (void)support::capture_kept(app, "daredor-client-fall");

    ASSERT_TRUE(support::until(app, [&] { return ev().result == daredor::RESULT_SUCCESS; }, 40s)) << "the success picture";
    for (int i = 0; i < 10; ++i) app.update();
    (void)support::capture_kept(app, "daredor-client-result");
    EXPECT_FALSE(app.world().resource<daredor::Direction>().fall) << "the fall ended with the Nightmare battle";
}

}  // namespace
