// End to end against the test server's small world, with the sample's interface pictures and
// item models: the hero talks to the blacksmith, whose store opens beside the inventory with
// its listed prices; a click buys a potion, the hammer mends the worn sword and Shift+L the
// rest. The character window shows the hero's numbers; the vault keeper's vault opens and zen
// goes in through the zen box. The pictures
// are kept in the build folder for a look. Skipped when no GL context can be made.
#include "actors/plugin.hpp"
#include "chat/plugin.hpp"
#include "combat/plugin.hpp"
#include "endurance/endurance.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "npc/plugin.hpp"
#include "support/client/client.hpp"
#include "tests/windows/pointer.hpp"
#include "ui/plugin.hpp"
#include "support/items/item.hpp"
#include "support/sample/internal.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "support/server/world_items.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/windows.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using testserver::Bytes;
using engine::input::KeyCode;

// A worn Kris in the hand and a worn helm: both want mending.
const std::vector<testserver::Carried> GEAR = {
    {0, 0, 0, 0, 3},    // Kris, 3 of its durability left
    {2, 7, 0, 0, 4},    // Bronze Helm, 4 left
    {12, 14, 1, 0, 1},  // a healing potion
};

class StoreClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::item_models(sink);
        sample::internal::figures(sink);  // the smith and the keeper among them
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter() {
        testserver::Config cfg;
        testserver::WorldOptions world;
        world.appear_after = 200ms;
        world.walk_every = 600s;  // the smith stays where he is
        world.items = GEAR;
        world.keeper = true;
        cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
        server = testserver::Server::start(std::move(cfg)).value();
        if (!support::client_app(app, "store end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(ui::UiPlugin{});  // the zen box's field and the message boxes
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(npc::NpcPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
            }))
            return false;
        return support::until_in_world(app, [&] { return inv().items.size() == GEAR.size(); });
    }
    const inventory::Inventory& inv() { return app.world().resource<inventory::Inventory>(); }
    const windows::Open& open() { return app.world().resource<windows::Open>(); }
    std::uint32_t zen() { return app.world().resource<hud::Stats>().zen; }
    engine::ecs::Entity window() { return windows_test::primary_window(app); }
    void key(KeyCode code, std::string text, engine::input::ButtonState s = engine::input::ButtonState::Pressed) {
        app.world().write_message(engine::input::KeyboardInput{.key_code = code, .logical_key = engine::input::Key::character(text),
                                                               .state = s, .text = text, .window = window()});
    }
    void shift(engine::input::ButtonState s) {
        app.world().write_message(engine::input::KeyboardInput{.key_code = KeyCode::ShiftLeft,
                                                               .logical_key = engine::input::Key::of(engine::input::NamedKey::Shift),
                                                               .state = s, .window = window()});
    }
    void pointer_at(glm::vec2 virt) { windows_test::pointer_at(app, virt); }
    void click(glm::vec2 virt) { windows_test::click(app, virt); }
    // The server reads on its own thread: wait for the frame rather than look once.
    bool heard(const Bytes& want) {
        return support::until(app, [&] { return windows_test::heard(*server, want); }, 5s);
    }
    // Walks to the NPC and talks with him, as a click on him does.
    bool talk_to(const testserver::Dweller& npc) {
        if (!support::until(app, [&] { return app.world().resource<actors::Actors>().try_get(npc.id).has_value(); }, 5s)) return false;
        for (auto p : app.world().query<engine::ecs::Mut<player::Player>>()) p->talk = npc.id;
        return support::until(app, [&] { return open().shop.has_value(); }, 10s);
    }
    bool mended(std::uint8_t slot) {
        const auto it = inv().items.find(slot);
        return it != inv().items.end() && it->second.durability == endurance::max_of(it->second);
    }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

#define ENTER_OR_SKIP()                                                                                 \
    if (!enter()) {                                                                                     \
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here"; \
        FAIL() << "the hero did not get into the world with his items";                                \
    }

TEST_F(StoreClient, BuysFromTheSmithAndMendsTheWornGear) {
    ENTER_OR_SKIP();
    ASSERT_TRUE(talk_to(testserver::WORLD_DWELLERS[2])) << "the smith's store opens";
    ASSERT_TRUE(support::until(app, [&] { return !open().shop->prices.empty(); }, 5s)) << "with his listed prices";
    EXPECT_EQ(open().shop->name, "shop");
    EXPECT_TRUE(open().shop->repairs);
    EXPECT_TRUE(open().inventory);
    const windows::Docks d = windows::docks(open());
    ASSERT_TRUE(d.shop && d.inv);
    for (int i = 0; i < 3; ++i) app.update();
    pointer_at({*d.shop + 15 + 10, 50 + 10});  // the first ware: its tooltip with the listed price
    for (int i = 0; i < 3; ++i) app.update();
    support::capture_kept(app, "store-open");

    // A click on the first ware (a healing potion at cell 0) buys it.
    const std::uint32_t before = zen();
    click({*d.shop + 15 + 10, 50 + 10});
    EXPECT_TRUE(heard({0xC3, 0x04, 0x32, 0x00}));
    ASSERT_TRUE(support::until(app, [&] { return inv().items.size() == GEAR.size() + 1 && zen() < before; }, 5s))
        << "the bought potion lands in the bag and the zen goes down";

    // L: repair mode; a click on the sword mends it at the smith.
    key(KeyCode::KeyL, "l");
    app.update();
    key(KeyCode::KeyL, "l", engine::input::ButtonState::Released);
    app.update();
    ASSERT_TRUE(open().repair);
    const auto sword = windows::slot_rect(d, 0, &inv().items.at(0));
    ASSERT_TRUE(sword);
    pointer_at({(sword->x0 + sword->x1) / 2, (sword->y0 + sword->y1) / 2});
    for (int i = 0; i < 2; ++i) app.update();
    support::capture_kept(app, "store-hammer");
    const std::uint32_t unmended = zen();
    click({(sword->x0 + sword->x1) / 2, (sword->y0 + sword->y1) / 2});
    EXPECT_TRUE(heard({0xC1, 0x05, 0x34, 0x00, 0x00})) << "at the smith, not by himself";
    ASSERT_TRUE(support::until(app, [&] { return mended(0); }, 5s));
    EXPECT_FALSE(mended(2));
    ASSERT_TRUE(support::until(app, [&] { return zen() < unmended; }, 5s)) << "the smith is paid";

    // Shift+L mends everything else and leaves repair mode as it was.
    shift(engine::input::ButtonState::Pressed);
    app.update();
    key(KeyCode::KeyL, "L");
    app.update();
    key(KeyCode::KeyL, "L", engine::input::ButtonState::Released);
    shift(engine::input::ButtonState::Released);
    app.update();
    EXPECT_TRUE(heard({0xC1, 0x05, 0x34, 0xFF, 0x00}));
    EXPECT_TRUE(open().repair);
    ASSERT_TRUE(support::until(app, [&] { return mended(2); }, 5s)) << "the helm too";
    pointer_at({300, 300});
    support::capture_kept(app, "store-mended");
}

TEST_F(StoreClient, TheCharacterWindowAndZenIntoTheVault) {
    ENTER_OR_SKIP();

    // C before any talk: the character window with the hero's numbers.
    key(KeyCode::KeyC, "c");
    app.update();
    key(KeyCode::KeyC, "c", engine::input::ButtonState::Released);
    for (int i = 0; i < 3; ++i) app.update();
    ASSERT_TRUE(open().character);
    std::size_t filled = 0;
    for (auto [text, line] : app.world().query<const engine::ui::Text, const windows::CharLine>())
        filled += line.kind == 9 && !text.text.empty();
    EXPECT_GE(filled, 5u) << "the stat boxes' lines are filled";
    const engine::render::Image shot = support::capture_kept(app, "character");
    // The first stat box (black 121-139 at y, in the window at x 450) and its frame: the frame's
    // tan line hugs the box's lower edge, and none runs a hand's width below it.
    const auto frame_rows = [&](int y0, int y1) {
        std::size_t n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 476; x < 520; ++x) {
                const std::uint8_t* p = &shot.rgba[(std::size_t(y) * shot.width + std::size_t(x)) * 4];
                n += p[0] > 150 && p[1] > 130 && p[0] > p[2] + 20;
            }
        return n;
    };
    EXPECT_GT(frame_rows(139, 143), 40u) << "the frame's line right under the box";
    EXPECT_EQ(frame_rows(143, 145), 0u) << "no line below it, above the box's first text line";
    key(KeyCode::KeyC, "c");
    app.update();
    key(KeyCode::KeyC, "c", engine::input::ButtonState::Released);
    app.update();

    ASSERT_TRUE(talk_to(testserver::WORLD_KEEPER)) << "the vault opens";
    EXPECT_EQ(open().shop->name, "vault");
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<windows::Vault>().zen == testserver::WORLD_VAULT_ZEN; }, 5s));
    const windows::Docks d = windows::docks(open());
    ASSERT_TRUE(d.shop);
    for (int i = 0; i < 3; ++i) app.update();
    support::capture_kept(app, "vault-open");
    click({*d.shop + 13 + 18, 391 + 14});  // the Deposit button
    ASSERT_EQ(app.world().resource<windows::Vault>().asking, 3);
    support::type(app, "500");
    for (int i = 0; i < 2; ++i) app.update();
    support::capture_kept(app, "vault-zen-box");
    support::press(app, {.key_code = KeyCode::Enter, .logical_key = engine::input::Key::of(engine::input::NamedKey::Enter)});
    EXPECT_TRUE(heard({0xC1, 0x08, 0x81, 0x00, 0xF4, 0x01, 0x00, 0x00}));
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<windows::Vault>().zen == testserver::WORLD_VAULT_ZEN + 500; }, 5s));
    EXPECT_EQ(zen(), testserver::WORLD_ZEN - 500);
    EXPECT_EQ(app.world().resource<windows::Vault>().asking, 255) << "the box closed";
    support::capture_kept(app, "vault-deposited");
}

}  // namespace
