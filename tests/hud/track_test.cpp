// The HUD in a headless app: the chat lines of entering the world, a map, a death and
// experience; zen picked up near the hero reported once as loot; the life memory of the
// target bar from other players' hits, deaths and monsters coming back into view.
#include <gtest/gtest.h>

#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "hud/play.hpp"
#include "net/event.hpp"

#include <glm/gtc/matrix_transform.hpp>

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
    EXPECT_EQ(lines[0], "Welcome to Kessa Zuvivaz, Tarn!");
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
    app.world().write_message(PickupAsked{77});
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
    // A monster coming into view anew forgets its old life. The listing's code follows the
    // frame's two length bytes.
    Bytes view(15, 0);
    view[0] = 0xC2;
    view[2] = 15;
    view[3] = 0x13;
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

// A monster killed by the hero's blow (the hit of life 0 comes with its death), then sent into
// view again: once respawned it is alive, and a dead one's empty bar must not stay on it.
TEST_F(HudApp, AMonsterSentIntoViewAfterItsDeathKeepsNoEmptyBar) {
    constexpr std::uint16_t BULL = 0x0101;
    app.world().init_resource<actors::Actors>();
    app.world().resource_mut<actors::Actors>()->by_id[BULL] = app.world().spawn();
    const auto hit = [&](std::uint8_t life) {
        event(net::Event::Raw{{0xC1, 16, 0x11, 0, std::uint8_t(BULL), std::uint8_t(BULL >> 8), life, 0, 40, 0, 0, 0, 0, 0, 0, 0}});
    };
    const auto seen = [&] {
        event(net::Event::Raw{{0xC2, 0, 15, 0x13, 1, std::uint8_t(BULL >> 8), std::uint8_t(BULL), 0, 2, 130, 120, 130, 120, 0, 0}});
    };
    struct Row {
        const char* what;
        std::uint8_t life;  // of the last hit
        bool died;
        std::optional<std::uint8_t> after;  // remembered once back in view
    };
    const Row rows[] = {
        {"killed, then respawned", 0, true, std::nullopt},
        {"wounded, then back in view", 100, false, 100},
    };
    for (const Row& r : rows) {
        app.world().resource_mut<TargetHealth>()->life.clear();
        hit(r.life);
        if (r.died) {
            net::Event::Death d;
            d.victim = BULL;
            event(d);
        }
        app.update();
        seen();
        app.update();
        const auto& life = app.world().resource<TargetHealth>().life;
        const auto it = life.find(BULL);
        EXPECT_EQ(it == life.end() ? std::nullopt : std::optional(it->second), r.after) << r.what;
    }
}

}  // namespace
}  // namespace hud

namespace hud {
namespace {

// World texts over an orthographic camera looking down -z: world x, y map straight to the
// 640 x 480 window.
struct Texts : HudApp {
    engine::ecs::Entity speaker;

    void SetUp() override {
        HudApp::SetUp();
        auto& w = app.world();
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        w.spawn(std::move(win), engine::window::PrimaryWindow{});
        engine::render::Camera cam;
        cam.computed_viewport_size = {640, 480};
        cam.computed_projection = glm::ortho(-320.0f, 320.0f, -240.0f, 240.0f, -1000.0f, 1000.0f);
        w.spawn(cam, engine::render::GlobalTransform{}, player::OrbitCam{});
        speaker = w.spawn(engine::render::GlobalTransform{});
    }
    engine::ecs::Entity text(WorldText t) {
        return app.world().spawn(t, engine::ui::Node{}, engine::ui::TextColor{}, engine::ui::TextFont{});
    }
    const engine::ui::Node& node(engine::ecs::Entity e) { return app.world().get<engine::ui::Node>(e); }
};

TEST_F(Texts, FollowTheirSpeakerAndStackOverIt) {
    const auto low = text(WorldText::over(speaker, 0, {0, -12}, 10));
    const auto high = text(WorldText::over(speaker, 50, {0, 0}, 10));
    app.update();
    EXPECT_NEAR(node(low).left.value, 320, 1.0);  // whole pixels
    EXPECT_NEAR(node(low).top.value, 240 - 12, 1.0);
    EXPECT_NEAR(app.world().resource<Overhead>().top(speaker).value_or(0), 240 - 50, 1.0) << "the higher text's top";
    app.world().get_mut<engine::render::GlobalTransform>(speaker)->matrix =
        glm::translate(glm::mat4(1), glm::vec3(100, 50, 0));
    app.update();
    EXPECT_NEAR(node(low).left.value, 420, 1.0);
    EXPECT_NEAR(node(low).top.value, 190 - 12, 1.0);
    EXPECT_EQ(app.world().get<engine::ui::TextFont>(low).font_size, 10) << "size times the layout scale 1";

    // Off the viewport: hidden, not removed; back in view: shown again.
    app.world().get_mut<engine::render::GlobalTransform>(speaker)->matrix =
        glm::translate(glm::mat4(1), glm::vec3(900, 0, 0));
    app.update();
    EXPECT_EQ(node(low).display, engine::ui::Display::None);
    app.world().get_mut<engine::render::GlobalTransform>(speaker)->matrix = glm::mat4(1);
    app.update();
    EXPECT_EQ(node(low).display, engine::ui::Display::Flex);

    (void)app.world().despawn(speaker);
    app.update();
    EXPECT_FALSE(app.world().alive(low)) << "gone with its anchor";
    EXPECT_FALSE(app.world().alive(high));
}

// A label whose anchor lies low in the view stays whole above the main bar (from row 429),
// as a drop's name at the bottom did not; on the screens without the bar it stays put.
TEST_F(Texts, LabelsLowInTheViewStayAboveTheBar) {
    struct Row {
        const char* what;
        bool world;
        float anchor_y;  // the anchor's row on the screen
        float top;
    };
    const Row rows[] = {
        {"well above the bar", true, 300, 300 - 7},
        {"its lower half on the bar", true, 425, 429 - 14},
        {"its anchor under the bar", true, 450, 429 - 14},
        {"no bar off the world", false, 450, 450 - 7},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        app.world().resource_mut<Display>()->world = r.world;
        WorldText t;
        t.anchor = WorldText::World{{0, 240 - r.anchor_y, 0}};
        const auto e = text(t);
        engine::ui::ComputedNode laid;
        laid.size = {60, 14};
        app.world().insert(e, laid);
        app.update();
        EXPECT_NEAR(node(e).top.value, r.top, 1.0);
        (void)app.world().despawn(e);
    }
}

TEST_F(Texts, TimedTextsFadeAndGo) {
    WorldText t;
    t.anchor = WorldText::World{{0, 0, 0}};
    t.life = 2.0f;
    const auto e = text(t);
    for (int i = 0; i < 10; ++i) app.update();  // 1.0 s of 100 ms frames
    EXPECT_NEAR(app.world().get<engine::ui::TextColor>(e).color.a, 0.875f, 0.02f);
    for (int i = 0; i < 10; ++i) app.update();
    EXPECT_FALSE(app.world().alive(e));
}

}  // namespace
}  // namespace hud

namespace hud {
namespace {

// Zen shared in a party arrives with no pile picked up: it is loot at once, but only in a
// party of two or more whose rules share zen, and not while a window that moves zen was open
// or the hero's own store, which sells for zen, stood open.
TEST_F(HudApp, ZenSharedInAPartyIsLootAtOnce) {
    struct Row {
        const char* what;
        std::size_t members;
        bool shared;
        bool window;
        bool store;
        std::vector<std::uint32_t> loot;
    };
    const Row rows[] = {
        {"shared among two", 2, true, false, false, {40}},
        {"alone", 1, true, false, false, {}},
        {"the picker keeps it", 2, false, false, false, {}},
        {"a window moved it", 2, true, true, false, {}},
        {"our store sold something", 2, true, false, true, {}},
    };
    for (const Row& r : rows) {
        party::Party p;
        p.members.resize(r.members);
        party::Rules rules;
        rules.zen_shared = r.shared;
        app.insert_resource(p);
        app.insert_resource(rules);
        windows::Open open;
        open.inventory = r.window;
        app.insert_resource(open);
        trade::Store store;
        store.is_open = r.store;
        app.insert_resource(store);
        app.update();
        app.world().resource_mut<Stats>()->zen = 1000;
        event(net::Event::Money{1040});
        app.update();
        EXPECT_EQ(looted(), r.loot) << r.what;
        app.insert_resource(windows::Open{});
        app.insert_resource(trade::Store{});
        for (int i = 0; i < 25; ++i) app.update();  // out of the window's two seconds, old gains aged out
    }
}

// The corner read-out names the map the hero stands on; a map switched to but not drawn yet
// goes by the server's name of its number, which one name covers for several maps.
TEST_F(HudApp, TheReadoutNamesTheMapDrawn) {
    auto& w = app.world();
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(640, 480);
    w.spawn(std::move(win), engine::window::PrimaryWindow{});
    player::Player hero;
    hero.tile = {62, 105};
    w.spawn(hero);
    world::Map map;
    map.number = map.info.map = 39;
    map.info.name = "Refinery Tower";
    w.insert_resource(std::move(map));
    w.init_resource<world::Undrawn>();
    // The nodes the gauges need, as the HUD's setup makes them.
    w.spawn(engine::ui::Node{}, Virt{2, 473, 2, 477}, ExpBar{});
    w.spawn(engine::ui::Node{}, engine::render::Visibility::Hidden, ExpGlow{});
    w.spawn(engine::ui::Text{}, Readout{});
    const auto readout = [&] {
        app.update();
        std::vector<std::string> out;
        for (const auto& [text, mark] : w.query<const engine::ui::Text, const Readout>()) out.push_back(text.text);
        return out;
    };
    struct Case {
        world::Undrawn undrawn;
        const char* text;
    };
    const Case cases[] = {
        {{false, 0}, "Refinery Tower (62 , 105)"},
        {{true, 38}, "Daredor (62 , 105)"},
    };
    for (const Case& c : cases) {
        *w.resource_mut<world::Undrawn>() = c.undrawn;
        EXPECT_EQ(readout(), std::vector<std::string>{c.text}) << "undrawn " << c.undrawn.shown;
    }
}

}  // namespace
}  // namespace hud
