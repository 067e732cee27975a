// End to end against the small world's trader: the standing player asks for a trade, the
// player says yes (Enter), he puts a jewel and zen on the table and accepts; the hero puts his
// blade in with a right click, offers zen through the prompt and accepts; the goods change
// hands and the ledger settles. When the trader cancels instead, the blade comes back. His
// store sign (in his name tag's place) and his store window are drawn from the server's store
// frames. The hero's own store takes the blade by two clicks, asks its price, opens under a
// typed title and closes, the blade staying in it; Olwen's store sells its jewel into the bag
// for a click on it and a yes. The pictures are kept as trade-client-*.png
// in the build folder. Skipped when no GL context can be made.
#include "actors/plugin.hpp"
#include "combat/hovered.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/world_text.hpp"
#include "chat/plugin.hpp"
#include "vocab/chat/log.hpp"
#include "engine/input/input.hpp"
#include "hud/plugin.hpp"
#include "inventory/plugin.hpp"
#include "items/names.hpp"
#include "support/client/boxes.hpp"
#include "support/client/client.hpp"
#include "support/client/pointer.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/trade.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/trade/logged.hpp"
#include "trade/plugin.hpp"
#include "trade/systems.hpp"
#include "ui/plugin.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/windows/grids.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace logged::trade;

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::ButtonState;
using engine::input::MouseButton;

constexpr std::uint8_t BLADE_SLOT = 16;  // the Blade +7 of the world's items

// Fixture that starts a small server and a client app, then drives the client only by pointer,
// keys and messages while reading the app's resources to see the outcome. A test has to go through
// ENTER_OR_SKIP first, because the server pointer is empty and the app has no plugins until enter
// has run.
class TradeClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(data().parent_path());
        sample::internal::interface(sink);
        sample::internal::item_models(sink);
        // One check after both writers. A fatal failure in SetUp also keeps the test body from
        // running, so no test starts on half-written data.
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    // Takes the options by value, so the two timings set here override the caller's without
    // changing his copy. False means either that no client could be made or that the blade never
    // reached the bag; ENTER_OR_SKIP tells the two apart by the GL context.
    bool enter(testserver::WorldOptions world) {
        world.appear_after = 200ms;
        // Ten minutes between walks is far longer than the waits in these tests, so the trader
        // keeps standing where he appeared.
        world.walk_every = 600s;
        server = testserver::start_small_world(world);
        // The server has to be started before this call, since client_app is given it. The lambda
        // adds the plugins whose resources the getters below read.
        if (!support::client_app(app, "trade end to end", 640, 480, *server, [](engine::app::App& a) {
                a.add_plugins(ui::UiPlugin{});
                a.add_plugins(inventory::InventoryPlugin{});
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(hud::HudPlugin{});
                a.add_plugins(chat::ChatPlugin{});
                a.add_plugins(trade::TradePlugin{});
            }))
            return false;
        // Being in the world is not enough: the inventory arrives on its own, and the tests use
        // at() on the blade's slot without looking first.
        return support::until_in_world(app, [&] { return inv().items.contains(BLADE_SLOT); });
    }
    // These getters look the resource up again on each call, so a condition polled by until sees
    // the state of the current frame.
    const inventory::Inventory& inv() { return app.world().resource<inventory::Inventory>(); }
    const windows::Open& open() { return app.world().resource<windows::Open>(); }
    const trade::Trade& deal() { return app.world().resource<trade::Trade>(); }
    engine::ecs::Entity window() { return support::primary_window(app); }
    void pointer_at(glm::vec2 virt) { support::pointer_at(app, virt); }
    void click(glm::vec2 virt, MouseButton b = MouseButton::Left) { support::click_at(app, virt, b); }
    // Clicks the middle of the trade button with this number. The tests use 1 for the zen prompt,
    // 2 for accept, 3 to leave a visited store, 4 to open the own store and 5 to close it.
    void push(std::uint8_t button) {
        std::optional<glm::vec2> at;
        for (auto [b, v] : app.world().query<const trade::Btn, const hud::Virt>())
            if (b.n == button) at = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        // The assertion returns from push only. The failure is recorded, but the calling test goes
        // on to its next line.
        ASSERT_TRUE(at) << "no button " << int(button);
        click(*at);
    }
    void enter_key() {
        support::press(app, engine::input::NamedKey::Enter, engine::input::KeyCode::Enter);
        app.update();
    }
    // The text of the trade window's lock line; empty when there is none or it says nothing.
    std::string lock_line() {
        for (const engine::ui::Text& t : app.world().query<const engine::ui::Text, engine::ecs::With<trade::LockLine>>()) return t.text;
        return {};
    }
    // The centre of a field of the trade windows.
    std::optional<glm::vec2> field_at(std::string_view field) {
        for (auto [f, v] : app.world().query<const ui::FieldBox, const hud::Virt>())
            if (f.field == field) return glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
        return std::nullopt;
    }
    // Looks only at the front of the queue, so a question waiting behind another one does not
    // count as up. The front is also the one a test means to answer with click_box.
    bool box_up(std::string_view asker) {
        const auto& q = app.world().resource<ui::Asks>().queue;
        return !q.empty() && q.front().asker == asker;
    }
    // Says yes to his request, and waits for his goods and his accept.
    bool trade_opens() {
        if (!support::until(app, [&] { return box_up("trade"); }, 10s)) return false;
        if (!support::click_box(app)) return false;
        // His goods, zen and accept can arrive in different frames, so all of them are awaited
        // together and no test reads a half-laid table. The shop and its grid are null-checked
        // because the polling starts before the window need be there.
        return support::until(app, [&] {
            const windows::Grid* theirs = open().shop ? open().shop->grid(trade::GRID_THEIRS) : nullptr;
            return deal().active && theirs && !theirs->items.empty() && deal().their_ok && deal().their_zen == testserver::TRADER_ZEN;
        });
    }
    // The hero's blade onto the table by a right click in the bag.
    bool blade_on_table() {
        // The item is passed along with its slot because the blade covers several cells; the click
        // then goes to the middle of the whole blade. The blade must be in the bag, as at() is
        // used.
        const auto r = windows::slot_rect(windows::docks(open()), BLADE_SLOT, &inv().items.at(BLADE_SLOT));
        if (!r) return false;
        click({(r->x0 + r->x1) / 2, (r->y0 + r->y1) / 2}, MouseButton::Right);
        // The window's grid and the ledger are separate records of the same offer. Waiting for
        // both lets a test read ledger.ours right after this returns.
        return support::until(app, [&] {
            const windows::Grid* mine = open().shop ? open().shop->grid(trade::GRID_MINE) : nullptr;
            return mine && !mine->items.empty() && !app.world().resource<trade::Ledger>().ours.empty();
        });
    }
    // Waits until the trader's accept stands and the lock has run out, then pushes accept. True
    // says only that the push was made; whether the trade went through is for the caller to check.
    bool accept_when_free() {
        // The lock's end is read again on each poll, so an offer that changes during the wait and
        // moves lock_until is still waited out.
        if (!support::until(app, [&] {
                return deal().their_ok && app.world().resource<engine::time::Time<>>().elapsed_secs() >= deal().lock_until;
            }, 15s))
            return false;
        push(2);
        return true;
    }

    // Members are destroyed in reverse order of declaration, so the server goes first and the app
    // after it.
    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

// A macro and not a function, because GTEST_SKIP and FAIL return from the function they stand in;
// inside a helper they would not end the test. A failed enter is a skip only when there is no GL
// context, otherwise it is a real failure.
#define ENTER_OR_SKIP(options)                                                                           \
    if (!enter(options)) {                                                                              \
        if (!engine::window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here"; \
        FAIL() << "the hero did not get into the world with his items";                                \
    }

TEST_F(TradeClient, ATradeWithTheTraderGoesThroughAndTheLedgerSettles) {
    testserver::WorldOptions world;
    world.trade_after = 600ms;
    ENTER_OR_SKIP(world);
    // Made after entering, so the capture starts with the trade, and before the goods move, so the
    // ledger's closing lines fall inside it.
    support::LogCapture log;
    ASSERT_TRUE(trade_opens()) << "his request, his goods and his accept";
    EXPECT_EQ(deal().partner, testserver::WORLD_PLAYER_NAME);
    // The blade and his goods are copied, not referenced: both leave the containers they are read
    // from, and the log checks at the end still need them.
    const items::Item blade = inv().items.at(BLADE_SLOT);
    const items::Item goods = open().shop->grid(trade::GRID_THEIRS)->items.begin()->second;
    ASSERT_TRUE(blade_on_table());
    // The ledger is keyed by table cell, and second is the bag slot the item came from: cell 0
    // holds the blade from slot 16.
    EXPECT_EQ(app.world().resource<trade::Ledger>().ours.at(0).second, std::optional<std::uint8_t>(BLADE_SLOT))
        << "the blade into cell 0 from its bag slot";
    push(1);
    // The prompt is checked at once, since opening it needs no answer from the server. The zen
    // offer further down is polled, because my_zen changes only when it is confirmed.
    ASSERT_TRUE(app.world().resource<trade::Prompt>().ask) << "the zen prompt";
    support::type(app, "1000");
    enter_key();
    ASSERT_TRUE(support::until(app, [&] { return deal().my_zen == 1000; })) << "the zen offer confirmed";
    (void)support::capture_kept(app, "trade-client-window");
    // Accept inside the lock that the new offer set: refused, and the window says how long; the
    // words go with the window, so no line about a lock outlives the trade.
    if (app.world().resource<engine::time::Time<>>().elapsed_secs() < deal().lock_until) {
        push(2);
        EXPECT_FALSE(deal().my_ok);
        EXPECT_TRUE(lock_line().starts_with("Accept again in ")) << "the window says why: " << lock_line();
    }
    ASSERT_TRUE(accept_when_free());
    // The trade's end alone does not settle the ledger; it needs the inventory list the server
    // sends afterwards, so settled is the last thing to wait for.
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<trade::Ledger>().settled.has_value(); }))
        << "the server's inventory settles the ledger";
    const trade::Settled& s = *app.world().resource<trade::Ledger>().settled;
    EXPECT_TRUE(s.missing.empty());
    EXPECT_EQ(app.world().resource<trade::Ledger>().ended->result, std::optional<std::uint8_t>(1)) << "done";
    EXPECT_TRUE(log.has(GAVE, items::display(blade).first, "cell 0")) << "the ledger names items as the item's log form";
    EXPECT_TRUE(log.has(GOT, items::display(goods).first));
    EXPECT_FALSE(inv().items.contains(BLADE_SLOT));
    // Polled apart from the ledger, as the zen may change in another frame. The hero ends with his
    // starting zen less the 1000 he offered plus TRADER_ZEN.
    EXPECT_TRUE(support::until(app, [&] {
        return app.world().resource<hud::Stats>().zen == testserver::WORLD_ZEN - 1000 + testserver::TRADER_ZEN;
    }));
    EXPECT_FALSE(open().shop) << "the trade window closed";
    // The first letter is left out of the search so that both "Accept again" and "accept again"
    // are found.
    EXPECT_FALSE(std::ranges::any_of(app.world().resource<chat::ChatLog>().strip,
                                     [](const auto& l) { return l.text.find("ccept again") != std::string::npos; }))
        << "no stale word of the lock after the trade";
}

// The hero goes through the same steps up to his accept, without zen. The server then ends the
// trade with result 0, and the ledger must still settle, with nothing missing and the blade in its
// old slot 16.
TEST_F(TradeClient, ATradeTheTraderCancelsGivesTheBladeBack) {
    testserver::WorldOptions world;
    world.trade_after = 600ms;
    world.trade_cancels = true;
    ENTER_OR_SKIP(world);
    ASSERT_TRUE(trade_opens());
    ASSERT_TRUE(blade_on_table());
    ASSERT_TRUE(accept_when_free());
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<trade::Ledger>().settled.has_value(); }));
    EXPECT_EQ(app.world().resource<trade::Ledger>().ended->result, std::optional<std::uint8_t>(0)) << "cancelled";
    EXPECT_TRUE(app.world().resource<trade::Ledger>().settled->missing.empty());
    EXPECT_TRUE(inv().items.contains(BLADE_SLOT));
    EXPECT_FALSE(deal().active);
}

// The server's frame of his store title.
testserver::Bytes title_frame() {
    // Byte by byte: the 0xC2 head, two length bytes, the code 0x3F, sub-code 0, a count of one
    // record, then the player's id with the high byte first. The record ends with a title of fixed
    // width.
    testserver::Bytes f{0xC2, 0, 0, 0x3F, 0x00, 1, std::uint8_t(testserver::WORLD_PLAYER_ID >> 8),
                        std::uint8_t(testserver::WORLD_PLAYER_ID)};
    const std::string t = "Jewels, fair prices";
    // The title always fills 36 bytes: its 19 characters are followed by 17 zeros.
    for (std::size_t i = 0; i < 36; ++i) f.push_back(i < t.size() ? std::uint8_t(t[i]) : 0);
    // The frame is 8 + 36 = 44 bytes long, which fits in the low length byte, so the high one in
    // f[1] stays 0.
    f[2] = std::uint8_t(f.size());
    return f;
}

// Under the pointer before and after his title comes: his name tag shows, then only his store
// sign, which names him (the picture trade-client-sign-hovered.png).
TEST_F(TradeClient, HisStoreSignTakesTheNameTagsPlaceWhileHovered) {
    testserver::WorldOptions world;
    // The title is held back for 3 s, which leaves time to find the bare name tag first. If it
    // came at once, the sign could hide the tag before it was ever seen.
    world.script = {{3s, title_frame()}};
    ENTER_OR_SKIP(world);
    // The test writes the hovered actor itself instead of moving the pointer, so the resource is
    // made here if none of the added plugins has made it.
    if (!app.world().has_resource<combat::Hovered>()) app.init_resource<combat::Hovered>();
    std::optional<engine::ecs::Entity> seller, tag;
    // Besides answering, this fills seller and tag for the checks below. Both are set whenever it
    // returns true, which is why *tag can be read after the assertion.
    const auto his_tag_shows = [&] {
        seller = app.world().resource<actors::Actors>().try_get(testserver::WORLD_PLAYER_ID);
        if (!seller) return false;
        // Written on each poll, so a value that was cleared between two frames is put back before
        // the tag is looked at.
        app.world().resource_mut<combat::Hovered>()->actor = seller;
        for (auto [e, w, v] : app.world().query<engine::ecs::Entity, const hud::WorldText, const engine::render::Visibility,
                                                engine::ecs::With<actors::NameTag>>())
            if (auto* a = std::get_if<hud::WorldText::Entity>(&w.anchor); a && a->entity == *seller) {
                tag = e;
                return v == engine::render::Visibility::Inherited;
            }
        return false;
    };
    ASSERT_TRUE(support::until(app, his_tag_shows)) << "his tag while hovered, before his title";
    ASSERT_TRUE(support::until(app, [&] { return app.world().query<const trade::Title>().count() == 1; }))
        << "his sign over his head";
    for (int i = 0; i < 10; ++i) app.update();
    // Shows that the actor is still hovered after the ten frames. Otherwise the tag could be
    // hidden merely because the hover was lost, and the next check would prove nothing about the
    // sign.
    EXPECT_EQ(app.world().resource<combat::Hovered>().actor, seller);
    EXPECT_EQ(app.world().get<engine::render::Visibility>(*tag), engine::render::Visibility::Hidden)
        << "his tag under his sign";
    (void)support::capture_kept(app, "trade-client-sign-hovered");
}

TEST_F(TradeClient, HisStoreSignAndHisStoreWindow) {
    // His title, then his wares: the sign over his head and, once the hero visits, the window.
    testserver::WorldOptions world;
    world.script = {{500ms, title_frame()}};
    ENTER_OR_SKIP(world);
    ASSERT_TRUE(support::until(app, [&] { return app.world().query<const trade::Title>().count() == 1; }))
        << "his sign over his head";
    for (int i = 0; i < 10; ++i) app.update();
    (void)support::capture_kept(app, "trade-client-sign");
    // His store list starts like the title frame but with sub-code 5. After these 8 bytes come the
    // name in 10, the title in 36, the number of wares at byte 54, and 14 bytes for each ware.
    testserver::Bytes stall{0xC2, 0, 0, 0x3F, 0x05, 1, std::uint8_t(testserver::WORLD_PLAYER_ID >> 8),
                            std::uint8_t(testserver::WORLD_PLAYER_ID)};
    for (std::size_t i = 0; i < 10; ++i) stall.push_back(i < 4 ? std::uint8_t("Rosk"[i]) : 0);
    for (std::size_t i = 0; i < 36; ++i) stall.push_back(i < 6 ? std::uint8_t("Jewels"[i]) : 0);
    stall.push_back(2);
    // Two wares, given as price, store slot, item group and item number. The frame ends up 55 + 2
    // * 14 = 83 bytes long, so the low length byte is again enough.
    for (auto [price, slot, group, number] : {std::array<std::uint32_t, 4>{90000, 204, 14, 13}, {25000, 206, 14, 14}}) {
        // The price goes low byte first: 90000 is 0x00015F90 and is written 90 5F 01 00. The id at
        // the head of the frame has the opposite order.
        for (int k = 0; k < 4; ++k) stall.push_back(std::uint8_t(price >> (8 * k)));
        stall.insert(stall.end(), {0, 0, 0, 0, std::uint8_t(slot), std::uint8_t(group << 4), std::uint8_t(number), 0, 1, 0});
    }
    stall[2] = std::uint8_t(stall.size());
    // The frame is handed to the client as if it had just arrived. The server takes no part in
    // this visit.
    app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{stall}}});
    ASSERT_TRUE(support::until(app, [&] { return open().shop && open().shop->name == "purchase"; })) << "his store opens";
    EXPECT_EQ(app.world().resource<trade::Store>().seller->prices.at(206), 25000u);
    for (int i = 0; i < 10; ++i) app.update();
    (void)support::capture_kept(app, "trade-client-store");
    push(3);
    // Leaving is awaited before the own store is asked for, because open().shop holds one window
    // at a time.
    ASSERT_TRUE(support::until(app, [&] { return !app.world().resource<trade::Store>().seller; })) << "left with its close button";
    // Only the client's copy of the level is raised; nothing is sent to the server.
    app.world().resource_mut<hud::Stats>()->level = 10;  // stores open at level 6
    app.world().write_message(social::Social{social::Social::OpenStore{}});
    ASSERT_TRUE(support::until(app, [&] { return open().shop && open().shop->name == "store"; })) << "the own store opens";
    // The title is put straight into the field, as only the picture needs it here. Typing it
    // through the field is covered by the test of the own store.
    app.world().resource_mut<ui::Fields>()->set(trade::WINDOW, trade::TITLE_FIELD, "Blades");
    for (int i = 0; i < 10; ++i) app.update();
    (void)support::capture_kept(app, "trade-client-own-store");
}

TEST_F(TradeClient, TheOwnStoreTakesThePricedBladeOpensAndCloses) {
    ENTER_OR_SKIP(testserver::WorldOptions{});
    // The reference is kept through the whole test, so the polled conditions below read the store
    // as it is in each frame.
    const trade::Store& store = app.world().resource<trade::Store>();
    app.world().resource_mut<hud::Stats>()->level = 10;  // stores open at level 6
    app.world().write_message(social::Social{social::Social::OpenStore{}});
    ASSERT_TRUE(support::until(app, [&] { return open().shop && open().shop->name == "store"; })) << "the store window";
    // The blade (1 x 3) picked up in the bag and put down over the store's first column.
    const auto from = windows::slot_rect(windows::docks(open()), BLADE_SLOT, &inv().items.at(BLADE_SLOT));
    ASSERT_TRUE(from);
    // A left click lifts the blade onto the pointer, where a right click in the trade tests sends
    // it to the table.
    click({(from->x0 + from->x1) / 2, (from->y0 + from->y1) / 2});
    ASSERT_TRUE(support::until(app, [&] { return open().held.has_value(); })) << "the blade on the pointer";
    const auto grid = open().grid_rect(trade::GRID_STORE);
    ASSERT_TRUE(grid);
    // The grid is eight columns wide and its cells are square, so this one length serves for both
    // directions.
    const float cell = (grid->x1 - grid->x0) / 8;
    // The pointer goes to the middle of column 0, row 1; with cells of 20 that is 10 right and 30
    // down from the corner. The blade's middle then lies in the second row and it covers rows 0 to
    // 2, so its slot is STORE_FIRST.
    click({grid->x0 + cell / 2, grid->y0 + cell * 1.5f});
    ASSERT_TRUE(support::until(app, [&] { return app.world().resource<trade::Prompt>().ask.has_value(); }))
        << "the server took it and the store asks its price";
    support::type(app, "5");
    enter_key();
    ASSERT_TRUE(support::until(app, [&] { return store.prices.contains(trade::STORE_FIRST); })) << "priced";
    const auto title = field_at(trade::TITLE_FIELD);
    ASSERT_TRUE(title);
    // The click gives the title field the keyboard; the letters typed next go to whatever has the
    // focus.
    click(*title);
    support::type(app, "Blades");
    push(4);
    ASSERT_TRUE(support::until(app, [&] { return box_up("store open"); })) << "asks before opening";
    ASSERT_TRUE(support::click_box(app));
    // Both parts are needed: the server's yes makes the store open, and the stock must still list
    // the blade although the window it was placed in is gone.
    ASSERT_TRUE(support::until(app, [&] { return store.is_open && store.stock.contains(trade::STORE_FIRST); }))
        << "open, with the blade kept from the server's inventory list after its window closed";
    EXPECT_EQ(store.title, "Blades");
    // Opening the store closed its window, so the window is asked for again to reach the close
    // button.
    app.world().write_message(social::Social{social::Social::OpenStore{}});
    ASSERT_TRUE(support::until(app, [&] { return open().shop && open().shop->name == "store"; }));
    push(5);
    ASSERT_TRUE(support::until(app, [&] { return !store.is_open; })) << "closed by the server's answer";
    EXPECT_TRUE(inv().items.contains(trade::STORE_FIRST)) << "the blade stays in the shut store";
}

TEST_F(TradeClient, OlwensStoreSellsItsJewelIntoTheBag) {
    testserver::WorldOptions world;
    world.model_looks = true;
    ENTER_OR_SKIP(world);
    const trade::Store& store = app.world().resource<trade::Store>();
    // Her title has to have arrived before the visit, as it is the sign that she has a store to
    // visit.
    ASSERT_TRUE(support::until(app, [&] { return store.titles.contains(testserver::TINTED_PLAYER_ID); })) << "her sign";
    // The command window's Buy aimed at her sends this.
    app.world().write_message(social::Social{social::Social::Buy{testserver::TINTED_PLAYER_ID, std::string(testserver::TINTED_NAME)}});
    ASSERT_TRUE(support::until(app, [&] { return open().shop && open().shop->name == "purchase"; })) << "her store opens";
    // This pointer is used only for the next check. After the purchase the grid is fetched anew,
    // since the window's contents may have been replaced by then.
    const windows::Grid* wares = open().shop->grid(trade::GRID_THEIRS);
    ASSERT_TRUE(wares && wares->items.contains(0)) << "the jewel in her first cell";
    const auto grid = open().grid_rect(trade::GRID_THEIRS);
    ASSERT_TRUE(grid);
    const float cell = (grid->x1 - grid->x0) / 8;
    // The number of items is compared, not a slot, so the test does not depend on where in the bag
    // the server puts the jewel.
    const std::size_t before = inv().items.size();
    click({grid->x0 + cell / 2, grid->y0 + cell / 2});
    ASSERT_TRUE(support::until(app, [&] { return box_up("store buy"); })) << "asks before buying";
    ASSERT_TRUE(support::click_box(app));
    ASSERT_TRUE(support::until(app, [&] { return inv().items.size() == before + 1; })) << "the jewel comes into the bag";
    // Her grid is polled separately from the bag, as the two may change in different frames. She
    // starts with two wares, so one must be left.
    EXPECT_TRUE(support::until(app, [&] {
        const windows::Grid* g = open().shop ? open().shop->grid(trade::GRID_THEIRS) : nullptr;
        return g && !g->items.contains(0) && g->items.size() == 1;
    })) << "and leaves her grid";
}

}  // namespace
