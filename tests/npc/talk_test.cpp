// The NPC plug-in in the toolkit's headless app with a loose line, with the fighting's walk to
// the NPC: reaching an NPC sends the talk request, the server's answers open the right box or pane, and every way a talk ends
// sends what the server expects.
#include <gtest/gtest.h>

#include "combat/plugin.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/world/map.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "net/net.hpp"
#include "npc/npc.hpp"
#include "npc/plugin.hpp"
#include "npc/systems.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "support/formats/formats.hpp"
#include "support/tables/tables.hpp"
#include "support/texts/texts.hpp"
#include "tests/ui/toolkit.hpp"
#include "texts.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace input = engine::input;
using engine::ecs::Entity;


// Puts the hero on tile 100, 100 and Lahap, with id 33, on the tile beside him, so a talk starts
// within one frame and no walk is needed.
class TalkApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        write_texts(data.path());
        toolkit_test::write_pictures(data.path(), {{"newui_exit_00.OZT", 36, 29, 200, 0, 0},
                                                   {"newui_myquest_Line.OZT", 188, 21, 90, 90, 90}});
        app.init_resource<inventory::Inventory>();
        loose.in_world->store(true);
        // Only the net end moves into the world. The fixture keeps the packet end, from which
        // sent() reads what the systems send.
        w().insert_resource(online::Server{std::move(loose.net)});
        // The fighting's walk to the NPC sends the talk request, before the talk's systems
        // (the client's plug-in order).
        app.init_resource<world::Map>();
        app.init_resource<actors::Actors>();
        app.add_plugins(combat::CombatPlugin{});
        app.add_plugins(npc::NpcPlugin{});
        player::Player p;
        p.tile = {100, 100};
        hero = w().spawn(std::move(p), engine::render::Transform::from_translation(player::tile_centre(100, 100, 0)));
        actors::Actor a;
        a.id = 33;
        a.name = "Lahap";
        a.kind = 256;
        a.tile = {101, 100};
        // Enters the actor under its server id, the same 33 that the tests set as the hero's talk
        // target.
        w().resource<actors::Actors>().by_id[33] = w().spawn(std::move(a));
        // Runs the start-up systems once; the packets they may send are then dropped, so a test's
        // first sent() holds only its own.
        frame();
        (void)sent();
    }

    // Empties the queue as it reads, so each call returns only what was sent since the last one.
    // Comparing the whole list therefore also proves that nothing extra went out.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // The message is only queued here; a frame has to run before its effect can be checked.
    void feed(net::Event e) { w().write_message(online::NetEvent{std::move(e)}); }
    player::Player& hero_() { return *w().get_mut<player::Player>(hero); }
    windows::Open& open() { return w().resource<windows::Open>(); }
    npc::Choice& choice() { return w().resource<npc::Choice>(); }
    npc::Talk& talk() { return w().resource<npc::Talk>(); }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }
    hud::Stats& stats() { return w().resource<hud::Stats>(); }
    // Presses and releases in one go, so the key is not still held when the same digit is typed
    // again.
    void digit(input::KeyCode code, std::string c) {
        key(input::Key::character(c), code);
        key(input::Key::character(c), code, input::ButtonState::Released);
    }

    // Talks to the Lahap standing next to the hero and drains the opening packets.
    void start_talk() {
        // Stands in for a click on the NPC: the target id is all the walk to him needs.
        hero_().talk = 33;
        frame();
        // The request ends with the id as two bytes, high byte first: 0x00 0x21 is 33. The second
        // byte of each packet is its length.
        ASSERT_EQ(sent(), (std::vector<Bytes>{{0xC3, 0x05, 0x30, 0x00, 0x21}, {0xC1, 0x03, 0xA0}}));
    }

    net::Net::Loose loose = net::Net::loose();
    Entity hero;
};

TEST_F(TalkApp, ReachingTheNpcSendsTheRequestAndTheOpening) {
    start_talk();
    ASSERT_TRUE(open().npc);
    EXPECT_EQ(open().npc->name, "Lahap");
    EXPECT_EQ(open().npc->x, 101u);
    EXPECT_EQ(open().npc_kind, 256);
    EXPECT_FALSE(hero_().talk);
    frame();
    EXPECT_TRUE(sent().empty()) << "the same target opens once";
}

TEST_F(TalkApp, TheDevazOdododvTurnsAwayLowLevels) {
    // Turns the one actor in the world into kind 238, which has the level limit.
    for (auto [e, a] : w().query<Entity, engine::ecs::Mut<actors::Actor>>()) a->kind = 238;
    stats().level = 9;
    hero_().talk = 33;
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(open().npc);
    stats().level = 10;
    hero_().talk = 33;
    frame();
    // The request and the opening packet, as in any other talk: level 10 is enough.
    EXPECT_EQ(sent().size(), 2u);
}

TEST_F(TalkApp, LahapAnswerOpensTheBoxAndClosingItEndsTheTalk) {
    start_talk();
    // Window kind 9 is the one that belongs to Lahap; the box it opens is then painted in the
    // second frame.
    feed(net::Event{net::Event::WindowOpened{9}});
    frame(2);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(choice().box->key, "lahap");
    EXPECT_TRUE(talk().lahap);
    EXPECT_TRUE(panes().is_open("choice"));
    EXPECT_EQ(count<npc::ChoiceButton>(), 3u) << "two answers and the close button";
    digit(input::KeyCode::Digit5, "5");
    frame();
    EXPECT_EQ(choice().box->key, "lahap") << "a number naming no button is swallowed";
    digit(input::KeyCode::Digit2, "2");
    frame(2);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(choice().box->key, "lahap disband");
    // Moving between the boxes is purely local. The server hears of it only when a deal is chosen
    // or the talk ends.
    EXPECT_TRUE(sent().empty());
    (void)panes().close("choice");
    frame(2);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(open().npc);
    EXPECT_FALSE(talk().lahap);
    // 255 stands for no window, so a later talk does not start with the 9 of this one.
    EXPECT_EQ(open().talk_window, 255);
}

TEST_F(TalkApp, CombineNeedsTheZenOfItsSize) {
    auto& inv = w().resource<inventory::Inventory>();
    // Fills slots 12 to 36, all in the bag, with 25 jewels of a single kind. That leaves one
    // button in the jewel box and two in the size box.
    for (std::uint8_t s = 0; s < 25; ++s) {
        items::Item i;
        i.group = 14, i.number = 22;  // kind 3
        inv.items[std::uint8_t(12 + s)] = i;
    }
    start_talk();
    feed(net::Event{net::Event::WindowOpened{9}});
    frame(2);
    digit(input::KeyCode::Digit1, "1");  // combine
    frame(2);
    ASSERT_EQ(choice().box->key, "lahap jewel");
    EXPECT_EQ(choice().box->buttons(), 1u);
    digit(input::KeyCode::Digit1, "1");
    frame(2);
    ASSERT_EQ(choice().box->key, "lahap size");
    // The box carries the kind chosen in the step before, because the answer to this box names
    // only a size.
    EXPECT_EQ(choice().box->code, 3u);
    EXPECT_EQ(choice().box->buttons(), 2u) << "25 jewels: sizes 10 and 20";
    // One zen less than the price of size 20, the second answer.
    stats().zen = 999'999;
    digit(input::KeyCode::Digit2, "2");
    frame(2);
    ASSERT_TRUE(choice().box);
    EXPECT_EQ(choice().box->key, "lahap") << "short of zen: back to the first box";
    EXPECT_TRUE(sent().empty());
    stats().zen = 1'000'000;
    // Asks the size question directly instead of going through the boxes again; the code 3 has to
    // be given by hand as the jewel kind.
    choice().ask("lahap size", 3, "x", {}, {"10", "20"});
    frame();
    digit(input::KeyCode::Digit2, "2");
    frame(2);
    // Kind 3 and size position 1: positions count from 0, so the second button sends 1, not 2 or
    // 20.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x07, 0xBC, 0x00, 3, 1, 0}}));
    EXPECT_FALSE(choice().box);
}

TEST_F(TalkApp, AWindowKindWithoutAWindowEndsTheTalk) {
    start_talk();
    feed(net::Event{net::Event::WindowOpened{3}});
    frame();
    EXPECT_TRUE(sent().empty()) << "kind 3 is left to the game windows";
    // Kind 5 has no window in the client, so the talk has to be ended at once or the server would
    // still hold it open.
    feed(net::Event{net::Event::WindowOpened{5}});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(open().npc);
}

TEST_F(TalkApp, BeingMovedAwayEndsTheTalk) {
    start_talk();
    feed(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 103, 100}});
    frame();
    EXPECT_TRUE(sent().empty()) << "three tiles keep the talk";
    // The distance is taken from the hero's tile. From 100 to 103 was three tiles; with him now on
    // 103, the move to 107 is four and ends the talk.
    hero_().tile = {103, 100};
    frame();
    feed(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 107, 100}});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(open().npc);
}

TEST_F(TalkApp, WalkingAwayEndsTheTalk) {
    start_talk();
    frame();
    // The goal is his own tile and the path is still empty; only steps in the path count as
    // walking.
    hero_().goal = player::Tile{100, 100};
    frame();
    EXPECT_TRUE(sent().empty()) << "a goal without steps is no walk";
    hero_().path = {player::Tile{99, 100}};
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_EQ(panes().close_countdown, 4);
}

// The chaos machine stays open while the hero walks; a vault left open without a talk closes
// when he walks off or the server moves him away.
TEST_F(TalkApp, WalkingAwayByTheWindowThatIsOpen) {
    start_talk();
    // Gives the talk a chaos window, the exception to the rule that walking ends a talk.
    open().shop = windows::Shop{};
    open().shop->name = "chaos";
    frame();
    hero_().goal = player::Tile{90, 100};
    hero_().path = {player::Tile{99, 100}};
    frame();
    EXPECT_TRUE(sent().empty()) << "the mix window keeps its talk";
    EXPECT_TRUE(open().npc);
    for (const bool walks : {true, false}) {
        SCOPED_TRACE(walks);
        // Without an NPC the open vault is the only reason left to send the close packet.
        open().npc.reset();
        open().shop = windows::Shop{};
        open().shop->name = "vault";
        // Clears the walk left from the part above and runs a frame standing still, so that the
        // walk or the move below is what closes the vault.
        hero_().goal.reset();
        hero_().path.clear();
        frame();
        if (walks) {
            hero_().goal = player::Tile{90, 100};
            hero_().path = {player::Tile{99, 100}};
        } else {
            // Ten tiles in one move, well past the three that are tolerated.
            feed(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 110, 100}});
        }
        frame();
        EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
        EXPECT_FALSE(open().shop) << "the vault closes";
        // Puts the hero back where he began, for the client and in the server's message alike, and
        // drops whatever that sends, so the second round starts like the first.
        hero_().tile = {100, 100};
        feed(net::Event{net::Event::Moved{std::nullopt, std::nullopt, 100, 100}});
        frame();
        sent();
    }
}

TEST_F(TalkApp, SoldierPaneAnswersByLevel) {
    start_talk();
    feed(net::Event{net::Event::Raw{Bytes{0xC3, 0x04, 0xF9, 0x01}}});
    frame();
    EXPECT_TRUE(talk().soldier);
    ASSERT_TRUE(panes().is_open("soldier"));
    EXPECT_FALSE(nodes_of("soldier").empty());
    // The range is 20 to 100 with both ends included. 19 and 101, just outside it, are answered by
    // a reply in the pane without asking the server.
    stats().level = 19;
    digit(input::KeyCode::Digit1, "1");
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(talk().reply, "Come back at level 20");
    stats().level = 101;
    digit(input::KeyCode::Digit1, "1");
    frame();
    EXPECT_EQ(talk().reply, "You're strong enough on your own.");
    EXPECT_TRUE(sent().empty());
    stats().level = 100;
    digit(input::KeyCode::Digit1, "1");
    frame(2);
    // A granted request also ends the talk: first the request goes out, then the close packet.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xF6, 0x31}, {0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(panes().is_open("soldier"));
    EXPECT_FALSE(open().npc);
}

// The side panes are painted when something they show changes, not every frame: a pane set
// marked changed every frame repainted them, so the answer row was new in every frame and never
// lit up under the pointer.
TEST_F(TalkApp, SidePanesStandStillAndTheAnswerLightsUnderThePointer) {
    // One answer: word 2 as its text and 902 as its action.
    constexpr std::pair<std::int32_t, std::int32_t> ANSWERS[] = {{2, 902}};
    test_formats::write(data.path() / "Local" / "NPCDialogue.bmd", test_tables::dialogue_record(0x01010000, 1, ANSWERS));
    Bytes words = test_tables::quest_word(1, "Level 20 to 100.");
    const Bytes answer = test_tables::quest_word(2, "Bless me.");
    words.insert(words.end(), answer.begin(), answer.end());
    test_formats::write(data.path() / "Local" / "Eng" / "QuestWords_eng.bmd", words);
    start_talk();
    feed(net::Event{net::Event::Raw{Bytes{0xC3, 0x04, 0xF9, 0x01}}});
    frame(2);
    // Painting a pane again spawns new nodes, so the same entities after three more frames mean
    // that it was left alone.
    const std::vector<Entity> soldier = nodes_of("soldier");
    ASSERT_FALSE(soldier.empty());
    frame(3);
    EXPECT_EQ(nodes_of("soldier"), soldier);
    // The left edge is read from the pane itself; only the offsets inside it and the height are
    // fixed.
    const float x = panes().rect("soldier")->x0;
    pointer_at({x + 20, 203 + 7});
    frame(2);
    std::optional<engine::ui::BackgroundColor> lit;
    for (auto [bg, button] : w().query<const engine::ui::BackgroundColor, const npc::DialogButton>())
        if (button.which == 0) lit = bg;
    ASSERT_TRUE(lit);
    EXPECT_EQ(lit->color, engine::render::Color::linear8(128, 179, 77, 128));
    // The Rena pane, in a talk of its own, stands still as well.
    (void)panes().close("soldier");
    // Lets the end of the soldier's talk take effect before the hero asks for a new one.
    frame();
    hero_().talk = 33;
    frame();
    feed(net::Event{net::Event::Raw{Bytes{0xC1, 10, 0x94, 1, 7, 0, 0, 0, 2, 0}}});
    frame(2);
    const std::vector<Entity> rena = nodes_of("rena");
    ASSERT_FALSE(rena.empty());
    frame(3);
    EXPECT_EQ(nodes_of("rena"), rena);
}

TEST_F(TalkApp, RenaPaneRegistersAndClosing) {
    auto& inv = w().resource<inventory::Inventory>();
    items::Item rena;
    // Only level 0 counts as a Rena to hand in. The level 1 item lies in an earlier slot, so a
    // search that ignored the level would send 20 instead of 30.
    rena.group = 14, rena.number = 21, rena.level = 1;
    inv.items[20] = rena;
    rena.level = 0;
    inv.items[30] = rena;
    inv.items[3] = rena;  // equipped slots never count
    start_talk();
    // The length byte agrees with the real size, so it is the size alone that gets this report
    // refused.
    feed(net::Event{net::Event::Raw{Bytes{0xC1, 9, 0x94, 0, 1, 0, 0, 0, 2}}});
    frame();
    EXPECT_FALSE(panes().is_open("rena")) << "a 9-byte report is ignored";
    feed(net::Event{net::Event::Raw{Bytes{0xC1, 10, 0x94, 1, 7, 0, 0, 0, 2, 0}}});
    frame();
    ASSERT_TRUE(panes().is_open("rena"));
    // The numbers are little-endian: 7, 0, 0, 0 is a four-byte 7, and 2, 0 a two-byte 2.
    EXPECT_EQ(talk().rena, (std::pair<std::uint32_t, std::uint16_t>{7, 2}));
    EXPECT_EQ(count<npc::DialogButton>(), 1u);
    const float x = panes().rect("rena")->x0;
    click({x + 45 + 54, 285 + 14});
    // The last byte is the bag slot of the item handed in.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x95, 0x00, 30}}));
    (void)panes().close("rena");
    frame();
    // This pane ends its talk with a code of its own, 0x97, where the other talks here send 0x31.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x97}}));
    EXPECT_FALSE(open().npc);
}

}  // namespace

namespace {

TEST_F(TalkApp, AnAnswerBeyondTheOfferedListEndsTheTalk) {
    start_talk();
    talk().lahap = true;
    // Written straight to the message queue, since no button could send it: the bag is empty, so
    // the jewel list has no fifth entry for index 4. The talk must end instead of reading past the
    // list.
    w().write_message(npc::Chosen{std::size_t(4), "lahap jewel", 0});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));
    EXPECT_FALSE(talk().lahap);
    EXPECT_FALSE(open().npc);
}

}  // namespace
