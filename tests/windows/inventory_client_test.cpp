// End to end: the client's plug-ins against the test server's small world, which hands the
// hero ten items on entering. The V key opens the inventory with those items in their slots,
// drawn over the window's cells, in the classic column and in the two-panel layout; the
// pictures are kept in the build folder for a look. Skipped when no GL context can be made.
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/inventory/inventory.hpp"
#include "windows_fixture.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class InventoryClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        toolkit_test::write_pictures(data(), windows_test::WINDOW_PICTURES);
    }

    bool enter() {
        testserver::Config cfg;
        testserver::WorldOptions world;
        world.appear_after = 600s;  // the monsters stay away: only the windows matter here
        cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
        server = testserver::Server::start(std::move(cfg)).value();
        if (!support::client_app(app, "inventory end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
            }))
            return false;
        return support::until(app, [&] { return support::playing(app) && !support::loading(app) && carried() == 10; });
    }
    std::size_t carried() {
        const auto* inv = app.world().try_resource<inventory::Inventory>();
        return inv ? inv->items.size() : 0;
    }
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    void key(engine::input::KeyCode code, std::string text) {
        using engine::input::ButtonState;
        using engine::input::Key;
        using engine::input::KeyboardInput;
        app.world().write_message(KeyboardInput{code, Key::character(text), ButtonState::Pressed, text, false, window()});
        app.update();
        app.world().write_message(KeyboardInput{code, Key::character(text), ButtonState::Released, std::nullopt, false, window()});
        app.update();
    }
    // The item tiles (their level labels left out).
    std::size_t tiles() {
        return app.world()
            .query<engine::ecs::Entity, engine::ecs::With<windows::ItemView>, engine::ecs::With<engine::ui::BackgroundColor>>()
            .count();
    }
    // The colour of the window's pixel at a virtual point (640 x 480 at scale 1).
    const std::uint8_t* pixel(const engine::render::Image& im, float x, float y) {
        return &im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4];
    }
    bool reddish(const std::uint8_t* p) { return p[0] > p[1] + 40 && p[0] > p[2] + 40; }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

#define ENTER_OR_SKIP()                                                                                 \
    if (!enter()) {                                                                                     \
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here"; \
        FAIL() << "the hero did not get into the world with its items";                                \
    }

TEST_F(InventoryClient, TheVKeyShowsTheServersItemsInTheirSlots) {
    ENTER_OR_SKIP();
    EXPECT_FALSE(app.world().resource<windows::Open>().inventory);
    key(engine::input::KeyCode::KeyV, "v");
    ASSERT_TRUE(app.world().resource<windows::Open>().inventory);
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(tiles(), 10u) << "one tile per item, worn or in the bag";
    const engine::render::Image im = support::capture_kept(app, "windows");
    // The large healing potions in bag slot 12 (465-485, 200-220), red.
    EXPECT_TRUE(reddish(pixel(im, 475, 210)));
    EXPECT_FALSE(reddish(pixel(im, 300, 210))) << "left of the window: the world";
    key(engine::input::KeyCode::KeyV, "v");
    EXPECT_FALSE(app.world().resource<windows::Open>().inventory);
    app.update();
    EXPECT_EQ(tiles(), 0u);
}

TEST_F(InventoryClient, TheTwoPanelLayoutShowsEquipmentAndBagSideBySide) {
    ENTER_OR_SKIP();
    app.world().resource_mut<hud::Display>()->two_panel = true;
    key(engine::input::KeyCode::KeyI, "i");
    for (int i = 0; i < 3; ++i) app.update();
    const auto& open = app.world().resource<windows::Open>();
    ASSERT_TRUE(open.opt) << "the two panels are laid out";
    EXPECT_EQ(open.panes, (std::array<windows::Pane, 2>{windows::Pane::of(windows::Pane::Kind::Equip),
                                                        windows::Pane::of(windows::Pane::Kind::Bag)}));
    EXPECT_EQ(tiles(), 10u);
    const engine::render::Image im = support::capture_kept(app, "windows");
    // Bag slot 12 at the right panel's first cell: (360, 39.2) to (394, 73.2).
    EXPECT_TRUE(reddish(pixel(im, 377, 56)));
}

}  // namespace
