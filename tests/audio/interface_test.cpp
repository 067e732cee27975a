// The interface sounds: one click per frame for pressed buttons, windows that open by a key
// click, windows closed by their X, by a button or by the game itself stay quiet; eating and
// drinking for used items; pick-up sounds for items, jewels and money.
#include <algorithm>

#include "engine/ui/components.hpp"
#include "fixture.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/hits.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "ui/ui.hpp"
#include "vocab/windows/windows.hpp"

namespace audio::tests {
namespace {

using engine::ecs::Entity;
using engine::ui::Interaction;

// Runs the interface sounds with effects at full volume and compares two records: clicks asked for
// (Sfx) and clicks that took a voice (Played). A test changes windows, buttons or messages, runs a
// frame and reads both, so a request dropped for a busy voice still shows.
class Interface : public AudioApp {
protected:
    // start() ends with a first frame, so the messages, the empty Panes and Open and the click
    // file are put in place before it. The click baseline is read after it, once Record exists.
    void SetUp() override {
        AudioApp::SetUp();
        wav("Sound/iButtonClick.wav", 0.05);
        app.add_message<online::NetEvent>();
        app.add_message<hud::Looted>();
        app.insert_resource(ui::Panes{});
        app.insert_resource(windows::Open{});
        start(100, 100, 0, 0);
        clicks_before = clicks();
    }
    static constexpr std::string_view CLICK = "Sound/iButtonClick.wav";
    // Clicks played, and clicks asked for by the interface.
    std::size_t clicks() { return record().count(CLICK); }
    // Counts since the last baseline, while asked_clicks() counts since start(): after a click,
    // settle() and a second click this gives 1 and asked_clicks() gives 2.
    std::size_t new_clicks() { return clicks() - clicks_before; }
    std::size_t asked_clicks() { return std::size_t(std::ranges::count(record().plain, CLICK)); }
    // A window with one node, registered open.
    void open_window(std::string_view id) {
        app.world().spawn(ui::Part{id});
        app.world().resource<ui::Panes>().open(id, {100, 100}, {200, 100});
    }
    Entity button() { return app.world().spawn(ui::Clicks{}, Interaction::None); }
    void press(Entity e) { *app.world().get_mut<Interaction>(e) = Interaction::Pressed; }
    windows::Open& windows() { return app.world().resource<windows::Open>(); }
    // Several frames apart, so the file's one voice is free again.
    void settle() {
        // Three frames of 100 ms move the clock 0.3 s, well past the 0.05 s click file.
        for (int i = 0; i < 3; ++i) app.update();
        clicks_before = clicks();
    }

    std::size_t clicks_before = 0;
};

TEST_F(Interface, TwoButtonsPressedInOneFrameClickOnce) {
    Entity a = button(), b = button();
    app.update();
    press(a);
    press(b);
    app.update();
    EXPECT_EQ(asked_clicks(), 1u);
    EXPECT_EQ(new_clicks(), 1u);
    // Neither button is released before this frame, so a click for each frame held would raise the
    // count to 2.
    app.update();
    EXPECT_EQ(asked_clicks(), 1u) << "a button held down clicks once";
}

TEST_F(Interface, AButtonThatOpensAWindowClicksOnce) {
    Entity b = button();
    app.update();
    press(b);
    open_window("quest");
    app.update();
    EXPECT_EQ(new_clicks(), 1u);
    EXPECT_EQ(asked_clicks(), 1u) << "the window's change is the button's click";
}

TEST_F(Interface, AKeyThatOpensTheInventoryClicks) {
    windows().inventory = true;
    app.update();
    EXPECT_EQ(new_clicks(), 1u);
    EXPECT_EQ(asked_clicks(), 1u);
    settle();
    windows().character = true;
    app.update();
    EXPECT_EQ(new_clicks(), 1u);
    EXPECT_EQ(asked_clicks(), 2u);
}

TEST_F(Interface, TheXClosesWithoutASound) {
    open_window("guild");
    app.update();
    settle();
    Entity x = app.world().spawn(ui::Close{"guild"}, Interaction::None);
    app.update();
    // The press on the X and the closing of the pane land in one frame. settle() has moved the
    // baseline, so the opening's click is not in new_clicks().
    press(x);
    app.world().resource<ui::Panes>().close("guild");
    app.update();
    EXPECT_EQ(new_clicks(), 0u);
    EXPECT_EQ(asked_clicks(), 1u) << "only the guild window's opening";
}

TEST_F(Interface, AWindowTheGameClosesByItselfIsSilent) {
    open_window("shop");
    app.update();
    settle();
    app.world().resource<ui::Panes>().close("shop");
    app.world().resource<ui::Panes>().close_countdown = 4;
    app.update();
    EXPECT_EQ(new_clicks(), 0u);
    EXPECT_EQ(asked_clicks(), 1u) << "only the shop window's opening";
}

TEST_F(Interface, NpcWindowsAndServerAnswersAreNotSoundedHere) {
    windows().npc = windows::Npc{"Merchant", 10, 10};
    open_window("shop");
    app.update();
    // Clearing the merchant leaves window_until as the only thing set to keep the vault quiet; 1e9
    // is far past the few tenths of a second the clock has run.
    windows().npc.reset();
    app.world().resource<Heard>().window_until = 1e9f;
    open_window("vault");
    app.update();
    EXPECT_EQ(new_clicks(), 0u);
    EXPECT_EQ(asked_clicks(), 0u);
}

TEST_F(Interface, UsedApplesAndPotionsAreEatenAndDrunk) {
    wav("Sound/pEatApple.wav", 0.1);
    wav("Sound/pDrink.wav", 0.1);
    auto line = net::Net::loose();
    line.in_world->store(true);
    app.world().insert_resource(online::Server{std::move(line.net)});
    inventory::Inventory inv;
    // Slot 12 should give the eating sound and slot 13 the drinking one. The pair 14/13 in slot 14
    // is the one the pick-up test hears as eGem, and slot 16 is left empty.
    inv.items[12] = items::Item{.group = 14, .number = 0};
    inv.items[13] = items::Item{.group = 14, .number = 3};
    inv.items[14] = items::Item{.group = 14, .number = 13};
    inv.items[15] = items::Item{.group = 5, .number = 1};
    app.world().insert_resource(inv);
    auto& server = app.world().resource<online::Server>();
    for (std::uint8_t slot : {12, 13, 14, 15, 16}) server->consume(slot);
    app.update();
    // Jewels, other items and empty slots are used silently.
    EXPECT_EQ(record().plain, (std::vector<std::string>{"Sound/pEatApple.wav", "Sound/pDrink.wav"}));
    EXPECT_EQ(record().played_paths(), (std::vector<std::string>{"Sound/pEatApple.wav", "Sound/pDrink.wav"}));
    app.update();
    EXPECT_EQ(record().plain.size(), 2u) << "the list was taken";
}

TEST_F(Interface, PickUpsOfItemsJewelsAndMoney) {
    wav("Sound/pGetItem.wav", 0.5);
    wav("Sound/eGem.wav", 0.5);
    // Packs the group in the high four bits of the first byte and the number in the second: 14 and
    // 13 become 0xE0, 0x0D. A group above 15 or a number above 255 would lose bits in the casts.
    auto item = [](std::uint8_t group, std::uint16_t number) {
        return std::vector<std::uint8_t>{std::uint8_t(group << 4), std::uint8_t(number), 0, 1, 0};
    };
    // Sent first, yet its sound is expected third: requests come grouped by kind of message, not
    // in sending order.
    send(online::NetEvent{net::Event::Raw{{0xC3, 0x04, 0x22, 0xFD}}});
    send(online::NetEvent{net::Event::ItemAdded{item(14, 13), 20}});
    send(online::NetEvent{net::Event::ItemAdded{item(0, 1), 21}});
    send(hud::Looted{500});
    app.update();
    // The picked-item answers first, then the four-byte answer, then money.
    EXPECT_EQ(record().plain, (std::vector<std::string>{"Sound/eGem.wav", "Sound/pGetItem.wav", "Sound/pGetItem.wav",
                                                         "Sound/pGetItem.wav"}));
    // Three requests in one frame share one file of 0.5 s: the first takes the voice, the other
    // two end as Busy.
    EXPECT_EQ(record().count("Sound/pGetItem.wav"), 1u) << "one voice per file";
    EXPECT_EQ(record().count("Sound/pGetItem.wav", Played::Outcome::Busy), 2u);
    EXPECT_EQ(record().count("Sound/eGem.wav"), 1u);
}

TEST_F(Interface, OutsideTheGameNothingSounds) {
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    // The state change is applied in this frame, so the window flag and the money both arrive on
    // the Select screen.
    app.update();
    windows().inventory = true;
    send(hud::Looted{1});
    app.update();
    EXPECT_TRUE(record().plain.empty());
}

}  // namespace
}  // namespace audio::tests
