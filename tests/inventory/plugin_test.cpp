// The inventory plug-in in a headless app on a hand-driven clock: tracking runs before the
// playing screen, the Q key drinks once per half second, the PvP lock frame holds healing
// back, and leaving the playing screen resets the character's parts.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/input/input.hpp"
#include "inventory/plugin.hpp"
#include "tests/inventory/logged.hpp"
#include "vocab/hud/stats.hpp"
#include "inventory/track.hpp"
#include "vocab/login/screen.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::inventory;

using namespace std::chrono_literals;
using engine::input::KeyCode;
using Keys = engine::input::ButtonInput<KeyCode>;

struct Plugin : ::testing::Test {
    engine::App app;
    net::Net::Loose loose = net::Net::loose();
    support::LogCapture log;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        app.init_state<login::Screen>();
        app.init_resource<Keys>();
        loose.in_world->store(true);
        app.insert_resource(online::Server{std::move(loose.net)});
        app.add_plugins(inventory::InventoryPlugin{});
        app.update();
    }
    // What the client sent since the last look.
    std::vector<std::vector<std::uint8_t>> sent() {
        std::vector<std::vector<std::uint8_t>> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    void send(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void to(login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    }
    void press_q() {
        auto keys = app.world().resource_mut<Keys>();
        keys->release(KeyCode::KeyQ);
        keys->clear();
        keys->press(KeyCode::KeyQ);
    }
    inventory::Inventory& inv() { return *app.world().resource_mut<inventory::Inventory>(); }
};

// The item views are rebuilt whenever the inventory changes: every other event of the server
// (monsters walking, chat) must leave it unmarked.
struct Marked {
    int times = 0;
};

TEST_F(Plugin, OnlyInventoryEventsMarkTheInventoryChanged) {
    app.init_resource<Marked>();
    app.add_systems(engine::app::Last, [](engine::ecs::Res<inventory::Inventory> inv, engine::ecs::ResMut<Marked> m) {
        m->times += inv.is_changed();
    });
    app.update();
    const struct {
        const char* what;
        net::Event event;
        int marks;
    } cases[] = {
        {"a walk", net::Event{net::Event::Walk{7, {}}}, 0},
        {"a chat line", net::Event{net::Event::Chat{"Rosk", "hi"}}, 0},
        {"another raw frame", net::Event{net::Event::Raw{{0xC1, 0x04, 0x12, 0x00}}}, 0},
        {"a cleared slot", net::Event{net::Event::SlotCleared{12}}, 1},
        {"the bag extensions", net::Event{net::Event::Raw{{0xC1, 0x04, 0xF3, 0x03}}}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const int before = app.world().resource<Marked>().times;
        send(c.event);
        app.update();
        app.update();
        EXPECT_EQ(app.world().resource<Marked>().times - before, c.marks);
    }
}

TEST_F(Plugin, TracksBeforePlayingDrinksWhilePlaying) {
    send(net::Event::ItemAdded{{0xE0, 0x03, 0, 5, 0}, 12});  // 14/3, five of them
    app.update();
    ASSERT_TRUE(inv().items.contains(12));

    auto& stats = *app.world().resource_mut<hud::Stats>();
    stats.life = 10;
    stats.max_life = 100;
    press_q();
    app.update();  // still on the login screen: no potion system
    const std::vector<std::vector<std::uint8_t>> none;
    EXPECT_EQ(sent(), none);

    to(login::Screen::Playing);
    for (int i = 0; i < 10; ++i) app.update();  // let the drink marks age
    press_q();
    app.update();
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0xC3, 0x06, 0x26, 12, 0x00, 0x00}})) << "Q drinks slot 12";
    press_q();
    app.update();
    EXPECT_EQ(sent(), none) << "not again within half a second";

    send(net::Event::Raw{{0xC1, 6, 0x7A, 0, 0xB8, 0x0B}});  // 3000 ms
    app.update();
    EXPECT_NEAR(app.world().resource<inventory::Drinks>().pvp_left, 3.0f, 0.11f) << "healing waits 3 s (PvP)";
    app.world().resource_mut<hud::Stats>()->life = 20;  // the first drink showed
    for (int i = 0; i < 5; ++i) app.update();
    press_q();
    app.update();
    EXPECT_EQ(sent(), none);
    EXPECT_GE(log.count(HELD_BACK, "Q"), 1);

    inv().extensions = 2;
    to(login::Screen::Select);
    EXPECT_EQ(inv().extensions, 0);
    EXPECT_EQ(app.world().resource<inventory::Drinks>().pvp_left, 0);
    EXPECT_TRUE(inv().items.contains(12));
}

}  // namespace
