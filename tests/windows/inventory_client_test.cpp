// End to end: the client's plug-ins against the test server's small world, with the sample's
// interface pictures and item models. The V key opens the inventory with the server's items
// drawn as their models in their slots; the player drags potions to another bag cell and a
// shield onto the hero, the server hears both moves and answers them, and the inventory and
// the pictures follow. The pictures are kept in the build folder for a look. Skipped when no
// GL context can be made.
#include "chat/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "support/client/client.hpp"
#include "tests/windows/pointer.hpp"
#include "support/sample/internal.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/inventory/logged.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/tips.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using testserver::Bytes;

// What the hero carries here: kinds the sample draws.
const std::vector<testserver::Carried> GEAR = {
    {0, 5, 0, 2, 30},   // a staff in the right hand
    {7, 12, 0, 0, 200}, // wings
    {12, 14, 1, 0, 3},  // three healing potions
    {13, 14, 4, 0, 1},  // a mana potion
    {14, 14, 13, 0, 1}, // a Jewel of Bless
    {16, 0, 5, 7, 40},  // a blade, 1 x 3
    {30, 6, 0, 0, 30},  // a shield, 2 x 2
};

class InventoryClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::item_models(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter() {
        testserver::Config cfg;
        testserver::WorldOptions world;
        world.appear_after = 600s;  // the monsters stay away: only the windows matter here
        world.items = GEAR;
        cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
        server = testserver::Server::start(std::move(cfg)).value();
        if (!support::client_app(app, "inventory end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
            }))
            return false;
        return support::until_in_world(app, [&] { return carried() == GEAR.size(); });
    }
    std::size_t carried() {
        const auto* inv = app.world().try_resource<inventory::Inventory>();
        return inv ? inv->items.size() : 0;
    }
    const inventory::Inventory& inv() { return app.world().resource<inventory::Inventory>(); }
    engine::ecs::Entity window() { return windows_test::primary_window(app); }
    void key(engine::input::KeyCode code, std::string text) {
        support::press(app, {.key_code = code, .logical_key = engine::input::Key::character(text), .text = text});
    }
    void pointer_at(glm::vec2 virt) { windows_test::pointer_at(app, virt); }
    void click(glm::vec2 virt) { windows_test::click(app, virt); }
    std::size_t views() { return app.world().query<engine::ecs::Entity, engine::ecs::With<windows::ItemView>>().count(); }
    std::size_t moves_heard() {
        std::size_t n = 0;
        for (const Bytes& f : server->received()) n += f.size() == 7 && f[0] == 0xC3 && f[2] == 0x24;
        return n;
    }
    bool heard(const Bytes& want) { return windows_test::heard(*server, want); }

    // The share of a virtual rectangle's pixels (640 x 480 at scale 1) that `test` accepts.
    template <class F>
    float share(const engine::render::Image& im, windows::Rect r, F test) {
        std::size_t hit = 0, all = 0;
        for (int y = int(r.y0); y < int(r.y1); ++y)
            for (int x = int(r.x0); x < int(r.x1); ++x, ++all) hit += test(&im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4]);
        return all ? float(hit) / float(all) : 0.0f;
    }
    static bool reddish(const std::uint8_t* p) { return p[0] > 150 && p[0] > p[1] + 80 && p[0] > p[2] + 80; }
    // The share of a rectangle's pixels that differ between two pictures.
    static float changed(const engine::render::Image& a, const engine::render::Image& b, windows::Rect r) {
        std::size_t hit = 0, all = 0;
        for (int y = int(r.y0); y < int(r.y1); ++y)
            for (int x = int(r.x0); x < int(r.x1); ++x, ++all) {
                const std::size_t i = (std::size_t(y) * a.width + std::size_t(x)) * 4;
                hit += std::abs(a.rgba[i] - b.rgba[i]) + std::abs(a.rgba[i + 1] - b.rgba[i + 1]) +
                           std::abs(a.rgba[i + 2] - b.rgba[i + 2]) > 60;
            }
        return all ? float(hit) / float(all) : 0.0f;
    }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

#define ENTER_OR_SKIP()                                                                                 \
    if (!enter()) {                                                                                     \
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here"; \
        FAIL() << "the hero did not get into the world with his items";                                \
    }

// The bag of the inventory at x 450: slot 12 + 8 row + column at (465 + 20 column, 200 + 20 row).
glm::vec2 cell_middle(int column, int row) { return {465.0f + 20 * float(column) + 10, 200.0f + 20 * float(row) + 10}; }

TEST_F(InventoryClient, ItemsAreDraggedInTheBagAndOntoTheHeroAndTheServerMovesThem) {
    ENTER_OR_SKIP();
    key(engine::input::KeyCode::KeyV, "v");
    ASSERT_TRUE(app.world().resource<windows::Open>().inventory);
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(views(), GEAR.size() + 2) << "every carried item is drawn as its model, the two potions in their quick boxes too";
    const engine::render::Image before = support::capture_kept(app, "windows-open");
    const engine::render::Image& im = before;
    EXPECT_GT(share(im, {466, 201, 484, 219}, reddish), 0.05f) << "the red potion bottle in bag slot 12";
    EXPECT_LT(share(im, {300, 200, 320, 220}, reddish), 0.01f) << "left of the window: the world";

    // The mana potion from slot 13 onto the empty slot 20 (column 0, row 1).
    click(cell_middle(1, 0));
    ASSERT_EQ(app.world().resource<windows::Open>().held, (windows::Held{0, 13})) << "the potion is on the pointer";
    pointer_at(cell_middle(0, 1) + glm::vec2(3, 2));
    support::capture_kept(app, "windows-held");
    click(cell_middle(0, 1));
    ASSERT_TRUE(support::until(app, [&] { return inv().items.contains(20) && !inv().items.contains(13); }, 5s))
        << "the server's answer moves the potion";
    EXPECT_TRUE(heard({0xC3, 0x07, 0x24, 0x00, 13, 0x00, 20}));
    EXPECT_FALSE(app.world().resource<windows::Open>().held);

    // The shield (2 x 2 from slot 30) onto the second hand, slot 1 at (585, 87)-(631, 153).
    click(cell_middle(2, 2) + glm::vec2(10, 10));
    ASSERT_EQ(app.world().resource<windows::Open>().held, (windows::Held{0, 30}));
    click({608, 120});
    ASSERT_TRUE(support::until(app, [&] { return inv().items.contains(1) && !inv().items.contains(30); }, 5s))
        << "the server puts the shield on the hero";
    EXPECT_TRUE(heard({0xC3, 0x07, 0x24, 0x00, 30, 0x00, 1}));
    EXPECT_EQ(moves_heard(), 2u);
    EXPECT_TRUE(inv().pending.empty()) << "both answers came";
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(views(), GEAR.size() + 2);
    pointer_at({300, 300});
    const engine::render::Image after = support::capture_kept(app, "windows-moved");
    EXPECT_GT(changed(before, after, {586, 88, 630, 150}), 0.02f) << "the shield shows in the second hand's slot";
    EXPECT_GT(changed(before, after, {505, 240, 545, 280}), 0.02f) << "and leaves its bag cells";
    EXPECT_GT(share(after, {466, 221, 484, 239}, [](const std::uint8_t* p) { return p[2] > p[0] + 80; }), 0.05f)
        << "the blue mana potion in slot 20";

    // The worn shield's tooltip stands below its slot.
    pointer_at({608, 120});
    for (int i = 0; i < 3; ++i) app.update();
    const engine::render::Image tip = support::capture_kept(app, "windows-tooltip");
    EXPECT_GT(changed(after, tip, {560, 160, 640, 200}), 0.2f) << "the dark box over the boots";
}

// The longest run of near-black rows in the columns x0..x1 from y0 down: its top and length.
std::pair<int, int> dark_run(const engine::render::Image& im, int x0, int x1, int y0, int y1) {
    std::pair<int, int> best{0, 0};
    for (int x = x0; x < x1; ++x)
        for (int y = y0, top = y0; y < y1; ++y) {
            const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + std::size_t(x)) * 4];
            if (p[0] > 8 || p[1] > 8 || p[2] > 8) top = y + 1;
            else if (y + 1 - top > best.second) best = {top, y + 1 - top};
        }
    return best;
}

TEST_F(InventoryClient, TheItemTooltipIsAnOpaqueBoxBelowThePointerSizedToItsText) {
    ENTER_OR_SKIP();
    key(engine::input::KeyCode::KeyV, "v");
    // The blade stands in column 4 of rows 0-2; the pointer near its top, where the box's
    // preferred top (20 below the blade's) would put the name under it.
    const glm::vec2 pointer = cell_middle(4, 0) + glm::vec2(0, 5);
    pointer_at(pointer);
    for (int i = 0; i < 3; ++i) app.update();
    const engine::render::Image im = support::capture_kept(app, "windows-blade-tip");
    const auto [top, length] = dark_run(im, 520, 590, 200, 330);
    EXPECT_GE(top, int(pointer.y) + 18) << "the box starts below the pointer's picture";
    // Only the name: a margin above and below it (5.5 each) and its line (11), not the
    // builder's whole run of empty lines; a see-through box never reads as black over the cells.
    EXPECT_GE(length, 18);
    EXPECT_LE(length, 25);
}

TEST_F(InventoryClient, AButtonUnderThePointerIsNamedInABoxAboveIt) {
    ENTER_OR_SKIP();
    key(engine::input::KeyCode::KeyV, "v");
    pointer_at({450 + 142, 405});  // the expansion button, x 574-610 of the inventory at 450
    for (int i = 0; i < 3; ++i) app.update();
    const engine::render::Image im = support::capture_kept(app, "windows-button-tip");
    const auto [top, length] = dark_run(im, 560, 625, 340, 391);
    EXPECT_GE(length, 18) << "a dark box";
    EXPECT_LE(top + length, 391) << "above the button";
    std::vector<std::string> texts;
    for (const auto& t : app.world().query<const engine::ui::Text>()) texts.push_back(t.text);
    EXPECT_NE(std::ranges::find(texts, "Expanded Inventory"), texts.end());
    pointer_at({300, 300});
    for (int i = 0; i < 2; ++i) app.update();
    for (const auto& node : app.world().query<const engine::ui::Node, engine::ecs::With<windows::ButtonTip>>())
        EXPECT_EQ(node.display, engine::ui::Display::None) << "gone off the button";
}

TEST_F(InventoryClient, TheExpandedInventoryOnNoExtensionBagSaysWhyItsBagsAreLocked) {
    ENTER_OR_SKIP();
    ASSERT_EQ(inv().extensions, 0) << "the small world gives no extension bag";
    const auto said = [&] {
        std::size_t n = 0;
        for (const chat::StripLine& l : app.world().resource<chat::ChatLog>().strip)
            n += l.text == "You have no extension bags: the four bags stay locked.";
        return n;
    };
    key(engine::input::KeyCode::KeyV, "v");
    key(engine::input::KeyCode::KeyK, "k");
    app.update();
    ASSERT_TRUE(app.world().resource<windows::Open>().expanded) << "K opened the expanded inventory";
    EXPECT_EQ(said(), 1u) << "K says why its four bags are locked";
    (void)support::capture_kept(app, "windows-expanded-no-bags");
    key(engine::input::KeyCode::KeyK, "k");
    app.update();
    EXPECT_EQ(said(), 1u) << "closing says nothing";
    click({450 + 142, 405});  // the inventory's expansion button
    for (int i = 0; i < 2; ++i) app.update();
    EXPECT_TRUE(app.world().resource<windows::Open>().expanded) << "the button opened it";
    EXPECT_EQ(said(), 2u) << "the button says it too";
}

TEST_F(InventoryClient, CtrlWithAPotionKeyOverAPotionSetsTheKeyInsteadOfDrinking) {
    using engine::input::KeyCode;
    using namespace logged::inventory;
    ENTER_OR_SKIP();
    support::LogCapture log;
    key(KeyCode::KeyV, "v");
    const auto ctrl = [&](KeyCode code, std::string text) {
        const engine::input::Key control = engine::input::Key::of(engine::input::NamedKey::Control);
        app.world().write_message(engine::input::KeyboardInput{.key_code = KeyCode::ControlLeft, .logical_key = control});
        app.update();
        key(code, std::move(text));
        app.world().write_message(engine::input::KeyboardInput{
            .key_code = KeyCode::ControlLeft, .logical_key = control, .state = engine::input::ButtonState::Released});
        app.update();
    };
    const auto drunk = [&](const char* letter) { return log.count(USES, letter) + log.count(HELD_BACK, letter); };

    pointer_at(cell_middle(1, 0));  // the small mana potion in slot 13
    ctrl(KeyCode::KeyW, "w");
    EXPECT_EQ(inv().quick_kinds[1], (inventory::QuickKind{14, 4, 0}));
    EXPECT_EQ(log.count(SET_TO, "W", "Small Mana Potion"), 1);
    EXPECT_EQ(drunk("W"), 0) << "setting the key drinks nothing";

    pointer_at(cell_middle(7, 7));  // an empty cell
    ctrl(KeyCode::KeyQ, "q");
    EXPECT_EQ(drunk("Q"), 0) << "Ctrl+Q over an empty cell does nothing at all";
    EXPECT_FALSE(inv().quick_kinds[0]);

    pointer_at(cell_middle(2, 2) + glm::vec2(10, 10));  // the shield
    ctrl(KeyCode::KeyQ, "q");
    EXPECT_EQ(drunk("Q"), 1) << "over a shield Ctrl+Q drinks as Q does";
    EXPECT_FALSE(inv().quick_kinds[0]);
}

TEST_F(InventoryClient, TheTwoPanelLayoutShowsTheModelsInTheirPanels) {
    ENTER_OR_SKIP();
    app.world().resource_mut<hud::Display>()->two_panel = true;
    key(engine::input::KeyCode::KeyI, "i");
    for (int i = 0; i < 3; ++i) app.update();
    const auto& open = app.world().resource<windows::Open>();
    ASSERT_TRUE(open.opt) << "the two panels are laid out";
    EXPECT_EQ(open.panes, (std::array<windows::Pane, 2>{windows::Pane::of(windows::Pane::Kind::Equip),
                                                        windows::Pane::of(windows::Pane::Kind::Bag)}));
    EXPECT_EQ(views(), GEAR.size() + 2);
    const engine::render::Image im = support::capture_kept(app, "windows");
    // Bag slot 12 at the right panel's first cell: (360, 39.2) to (394, 73.2).
    EXPECT_GT(share(im, {362, 41, 392, 71}, reddish), 0.05f);
}

}  // namespace
