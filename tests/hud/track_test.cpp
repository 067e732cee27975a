// The HUD in a headless app: the chat lines of entering the world, a map, a death and
// experience; zen picked up near the hero reported once as loot; the life memory of the
// target bar from other players' hits, deaths and monsters coming back into view.
#include <gtest/gtest.h>

#include "chat/log.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "hud/play.hpp"
#include "net/event.hpp"

namespace hud {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct HudApp : ::testing::Test {
    engine::App app;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.insert_state(login::Screen::Playing);
        app.init_resource<chat::ChatLog>();
        app.add_plugins(HudPlugin{});
        app.update();
    }
    void event(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    std::vector<std::string> strip() {
        std::vector<std::string> out;
        for (const auto& l : app.world().resource<chat::ChatLog>().strip) out.push_back(l.text);
        return out;
    }
    std::vector<std::uint32_t> looted() {
        std::vector<std::uint32_t> out;
        auto& m = app.world().resource_mut<engine::ecs::Messages<Looted>>().bypass_change_detection();
        for (const auto& e : m.newer()) out.push_back(e.value.zen);
        return out;
    }
};

TEST_F(HudApp, EnteringTheWorldGreetsTheHero) {
    net::Event::EnteredWorld w;
    w.name = "Tarn";
    w.level = 3;
    w.value = 1500;
    event(w);
    net::Event::Death died;  // no victim id: the hero
    event(died);
    event(net::Event::Status{"offline: the line broke"});
    app.update();
    const Stats& s = app.world().resource<Stats>();
    EXPECT_EQ(s.name, "Tarn");
    EXPECT_EQ(s.zen, 1500u);
    const auto lines = strip();
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Welcome to Vorn, Tarn!");
    EXPECT_EQ(lines[3], "You died.");
    EXPECT_EQ(lines[4], "Disconnected from the server: the line broke");
}

TEST_F(HudApp, ZenFromAnAskedPileNearTheHeroIsLootOnce) {
    player::Player p;
    p.tile = {100, 100};
    app.world().spawn(p);
    app.world().resource_mut<Stats>()->zen = 1000;
    event(net::Event::OnGround{std::nullopt, 250u, 77, 103, 98});
    app.update();
    asked_pickup(77);
    event(net::Event::GroundGone{{77}});
    app.update();
    event(net::Event::Money{1250});
    app.update();
    EXPECT_EQ(looted(), (std::vector<std::uint32_t>{250}));
    event(net::Event::Money{1300});  // no pile went: not loot
    app.update();
    app.update();
    EXPECT_TRUE(looted().empty());
    EXPECT_EQ(app.world().resource<Stats>().zen, 1300u);
}

TEST_F(HudApp, LifeMemoryFromOtherHitsDeathsAndViews) {
    event(net::Event::Raw{{0xC1, 7, 0x1E, 0, 0x34, 0x92, 125}});
    event(net::Event::Raw{{0xC1, 7, 0x1E, 0, 0x01, 0x00, 255}});  // never stored: no change
    app.update();
    auto& life = app.world().resource<TargetHealth>().life;
    ASSERT_EQ(life.size(), 1u);
    EXPECT_EQ(life.at(0x1234), 125);
    // A monster coming into view anew forgets its old life.
    Bytes view(15, 0);
    view[0] = 0xC2;
    view[3] = 0x13;
    view[2] = 0x13;
    view[4] = 1;
    view[5] = 0x92;  // new, id 0x1234
    view[6] = 0x34;
    event(net::Event::Raw{view});
    app.update();
    EXPECT_TRUE(app.world().resource<TargetHealth>().life.empty());

    event(net::Event::Raw{{0xC1, 7, 0x1E, 0, 0x05, 0x00, 200}});
    net::Event::Death gone;
    gone.victim = 5;
    event(gone);
    app.update();
    EXPECT_TRUE(app.world().resource<TargetHealth>().life.empty());
}

}  // namespace
}  // namespace hud
