// The siege battle's plug-in in the toolkit's headless app with a loose line: the battle's
// packets keep the flags other subsystems read, Tab opens the frame only at the castle during
// the battle, the mini-map is cut from its picture axis by axis, and a commander's click on the
// map sends the guild order.
#include <gtest/gtest.h>

#include "chat/chat.hpp"
#include "net/net.hpp"
#include "siege_war/plugin.hpp"
#include "siege_war/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/siege_war/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace logged::siege_war;
namespace input = engine::input;

// Runs the siege plug-in inside a headless app and checks it from the outside: through resources,
// entities, log lines and the packets it sends. WarApp writes pictures, connects a loose line and
// puts a hero at tile (100, 100); raw, tab and at_castle each change one input and run frames, so
// a test can read the result straight after the call. WarWorld adds the resources for windows,
// buffs and fighting sides, for tests that spawn actors. Server frames enter as ready network
// events, while the requests of the plug-in go out over the line, where sent picks them up.
class WarApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_SW_Minimap_Bt_group.OZT", 26, 66, 90, 90, 200},
                                                   {"newui_SW_Minimap_Bt_command.OZT", 30, 22, 200, 90, 90}});
        // A castle map picture twice as tall as wide.
        test_formats::write(data.path() / "World31" / "map1.OZJ", test_formats::ozj(test_formats::Pic::solid(64, 128, 40, 90, 40)));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // The net half moves into the Server resource here; the fixture keeps the line itself
        // because sent reads its packet queue.
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<chat::ChatLog>();
        app.init_resource<chat::Notices>();
        app.init_resource<world::Map>();
        app.init_resource<guild::Guild>();
        app.add_plugins(siege_war::SiegeWarPlugin{});
        player::Player hero;
        hero.tile = {100, 100};
        w().spawn(std::move(hero));
        frame();
    }
    void raw(Bytes f) {
        w().write_message(online::NetEvent{net::Event{net::Event::Raw{std::move(f)}}});
        frame();
    }
    // Press and release get a frame each, so a second call counts as a new press and not as a key
    // still held.
    void tab() {
        key(input::Key::of(input::NamedKey::Tab), input::KeyCode::Tab);
        frame();
        key(input::Key::of(input::NamedKey::Tab), input::KeyCode::Tab, input::ButtonState::Released);
        frame();
    }
    // The hero is on the castle map (or not) from the next frame on.
    void at_castle(bool yes) {
        w().resource_mut<world::Map>()->info.map = yes ? siege_war::CASTLE_MAP : 0;
        frame();
    }
    // Empties the queue: a packet is returned once, and the next call shows only what was sent
    // since.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    siege_war::War& war() { return w().resource<siege_war::War>(); }
    const siege_war::Siege& flags() { return w().resource<siege_war::Siege>(); }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }

    std::optional<net::Net::Loose> line;
};

const Bytes BATTLE_ON{0xC1, 5, 0xB2, 0x17, 1};
const Bytes BATTLE_OFF{0xC1, 5, 0xB2, 0x17, 0};
const Bytes CROWN_OPEN{0xC1, 5, 0xB2, 0x16, 0};

TEST_F(WarApp, TheFlagsFollowTheBattleAndTheMap) {
    support::LogCapture log;
    raw(BATTLE_ON);
    raw(CROWN_OPEN);
    EXPECT_TRUE(flags().running);
    EXPECT_FALSE(flags().here) << "off the castle map";
    EXPECT_FALSE(flags().crown_open);
    // No packet comes between the two sets of checks. Stepping onto the map alone raises both
    // flags, so the crown's state received earlier must have been kept while it was not yet shown.
    at_castle(true);
    frame();
    EXPECT_TRUE(flags().here);
    EXPECT_TRUE(flags().crown_open);
    EXPECT_TRUE(log.has(TAB, "takes"));
    tab();
    ASSERT_TRUE(panes().is_open(siege_war::FRAME));
    EXPECT_EQ(war().alpha, 100) << "the first opening";

    // The hero stays on the castle map, so here has to fall with the battle and not only with the
    // map.
    raw(BATTLE_OFF);
    EXPECT_FALSE(panes().is_open(siege_war::FRAME));
    EXPECT_FALSE(flags().running || flags().here || flags().crown_open);
    EXPECT_TRUE(log.has(TAB, "gives back"));
}

TEST_F(WarApp, TabOpensTheFrameOnlyWhereAndWhenItMay) {
    tab();
    EXPECT_FALSE(panes().is_open(siege_war::FRAME)) << "no battle";
    raw(BATTLE_ON);
    at_castle(true);
    app.init_resource<menu::Menu>();
    // Battle and map are right by now, so the open menu alone keeps the frame shut.
    w().resource_mut<menu::Menu>()->game_open = true;
    tab();
    EXPECT_FALSE(panes().is_open(siege_war::FRAME)) << "the game menu is open";
    w().resource_mut<menu::Menu>()->game_open = false;
    tab();
    EXPECT_TRUE(panes().is_open(siege_war::FRAME));
    tab();
    EXPECT_FALSE(panes().is_open(siege_war::FRAME)) << "Tab again closes it";
}

TEST_F(WarApp, TheMiniMapIsCutFromItsPictureAxisByAxis) {
    raw(BATTLE_ON);
    at_castle(true);
    tab();
    frame();
    const engine::ui::ImageNode* map = nullptr;
    for (auto [ctl, image] : w().query<const siege_war::Ctl, const engine::ui::ImageNode>())
        if (std::holds_alternative<siege_war::Ctl::Map>(ctl.what)) map = &image;
    ASSERT_TRUE(map);
    ASSERT_TRUE(map->rect);
    // Hero at (100, 100): the view starts at tile (36, 92); the picture is 64 x 128 as stored.
    const auto* image = w().resource<engine::asset::Assets<engine::render::Image>>().try_get(map->image);
    ASSERT_TRUE(image);
    // Each axis has its own scale. For a picture of 64 x 128, fx is 0.25 and fy is 0.5, so the cut
    // starts at (9, 46) and ends at y 110; using the width for both axes would start it at y 23.
    const float fx = float(image->width) / 256, fy = float(image->height) / 256;
    EXPECT_FLOAT_EQ(map->rect->min.x, 36 * fx);
    EXPECT_FLOAT_EQ(map->rect->min.y, 92 * fy) << "the height scales the y axis";
    EXPECT_FLOAT_EQ(map->rect->max.y, (92 + 128) * fy);
}

TEST_F(WarApp, ACommandersClickOnTheMapSendsTheOrder) {
    {
        // The inner scope ends the mutable handle before the first frame runs.
        auto g = w().resource_mut<guild::Guild>();
        g->own = guild::Place{7, 128};
        g->known[7] = guild::Known{"Wolves", ""};
    }
    raw(BATTLE_ON);
    raw({0xC1, 5, 0xB2, 0x19, 1});
    at_castle(true);
    tab();
    frame();
    std::size_t groups = 0;
    for (const siege_war::Ctl& ctl : w().query<const siege_war::Ctl>()) groups += std::holds_alternative<siege_war::Ctl::Group>(ctl.what);
    ASSERT_EQ(groups, 7u) << "the group buttons are drawn for a commander";
    // Rows are 22 pixels apart from y 239, so two rows down is the third button; war().group
    // counts from 0 and becomes 2.
    click({460 + 13, 239 + 22 * 2 + 11});  // group 3
    EXPECT_TRUE(war().group_on);
    EXPECT_EQ(war().group, 2);
    frame();
    // The order buttons start on the row of the chosen group, here 239 + 44, and order 1 lies one
    // row below that.
    click({430 + 15, 239 + 22 * 2 + 22 + 11});  // defence
    EXPECT_TRUE(war().order_pending);
    EXPECT_EQ(war().order_kind, 1);
    (void)sent();
    support::LogCapture log;
    // The tile's x is 36 + 64 = 100. Its y runs against the picture's: 256 - (92 + 64) = 100.
    click({511 + 64, 262 + 64});
    // Close-up round (100, 100): offsets (36, 92), the click at map pixel (64, 64).
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x08, 0xB2, 0x1D, 2, 100, 100, 1}}));
    EXPECT_FALSE(war().order_pending);
    EXPECT_TRUE(log.has(SENT, "guild order", "[C1, 08, B2, 1D, 02, 64, 64, 01]"));
    click({511 + 64, 262 + 64});
    EXPECT_TRUE(sent().empty()) << "no order pending";
}

}  // namespace

namespace {

// Kept apart from WarApp so that the tests above run without these three resources being set up by
// the fixture.
class WarWorld : public WarApp {
protected:
    void SetUp() override {
        WarApp::SetUp();
        app.init_resource<windows::Open>();
        app.init_resource<effects::Buffs>();
        app.init_resource<combat::PkStates>();
        frame();
    }
    engine::ecs::Entity actor(std::uint16_t id, std::optional<std::uint16_t> kind) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        // An actor without a kind gets worn gear as its look, which makes it a player to the side
        // checks; one with a kind is a monster or a piece of the castle.
        if (!kind) a.look = net::WornSet{};
        return w().spawn(std::move(a), engine::render::Transform{}, engine::render::Visibility::Inherited);
    }
};

TEST_F(WarWorld, AGateMovesOnlyWhenItsStateChanges) {
    support::LogCapture log;
    actor(0x0170, 277);
    frame();
    EXPECT_TRUE(log.has(GATE, 0x0170, "closes")) << "a gate first seen takes its state at once";
    // The id is big-endian, 0x01 0x70 for 0x0170, and the byte before it is 1 for open.
    raw({0xC1, 7, 0xB2, 0x13, 1, 0x01, 0x70});
    EXPECT_EQ(log.count(GATE, 0x0170, "opens"), 1);
    raw({0xC1, 7, 0xB2, 0x13, 1, 0x01, 0x70});
    frame();
    EXPECT_EQ(log.count(GATE, 0x0170, "opens"), 1) << "a repeated report plays nothing";
}

TEST_F(WarWorld, TheLeverWindowAndTheTalkEndTogether) {
    support::LogCapture log;
    w().resource_mut<windows::Open>()->npc = windows::Npc{"Castle Gate Switch"};
    raw({0xC1, 7, 0xB2, 0x11, 1, 0x01, 0x70});
    ASSERT_TRUE(panes().is_open(siege_war::LEVER));
    frame();
    panes().close(siege_war::LEVER);
    // Two frames pass after the close, so a request repeated on each frame would show up in the
    // count and in sent.
    frame();
    frame();
    EXPECT_EQ(log.count(WINDOW_CLOSED), 1);
    EXPECT_FALSE(w().resource<windows::Open>().npc);
    EXPECT_FALSE(war().lever);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}}));

    // The talk ending by itself closes the window and sends nothing.
    w().resource_mut<windows::Open>()->npc = windows::Npc{"Slingshot Attack"};
    raw({0xC1, 8, 0xB7, 0x00, 1, 1, 0x01, 0x64});
    ASSERT_TRUE(panes().is_open(siege_war::CATAPULT));
    frame();
    // The opposite direction: the talk goes first and the window must follow. A close request here
    // would answer a talk that is already over.
    w().resource_mut<windows::Open>()->npc.reset();
    frame();
    frame();
    EXPECT_EQ(log.count(TALK_ENDED), 1);
    EXPECT_FALSE(panes().is_open(siege_war::CATAPULT));
    EXPECT_FALSE(war().machine);
    EXPECT_TRUE(sent().empty());
}

TEST_F(WarWorld, TheFoesGoToTheFightingCodeOnlyWhenTheyChange) {
    support::LogCapture log;
    actor(0x0201, std::nullopt);  // side 2: a foe
    actor(0x0202, std::nullopt);  // side 2 and cloaked
    actor(0x0203, std::nullopt);  // our side
    // By buffs alone an actor without a side would count as a foe, so the monster has to be left
    // out by its kind.
    actor(0x0204, 26);            // a monster
    auto buffs = w().resource_mut<effects::Buffs>();
    buffs->lists[0x0201] = {15};
    buffs->lists[0x0202] = {15, 18};
    buffs->lists[0x0203] = {14};
    at_castle(true);
    raw({0xC1, 5, 0xB2, 0x19, 1});
    raw(BATTLE_ON);
    // True marks a foe that can be seen, false a cloaked one. Our own side and the monster have no
    // entry at all.
    const auto& sides = w().resource<combat::PkStates>().sides;
    EXPECT_EQ(sides, (std::unordered_map<std::uint16_t, bool>{{0x0201, true}, {0x0202, false}}));
    frame();
    EXPECT_EQ(log.count(FOES, 1, 1, 1), 1) << "an unchanged map is not rewritten";
    // Leaving the map must empty the sides, or the fighting code would go on treating these
    // players as foes. Our side is still 1 in the log line, since no packet changed it.
    at_castle(false);
    frame();
    EXPECT_TRUE(w().resource<combat::PkStates>().sides.empty());
    EXPECT_EQ(log.count(FOES, 0, 0, 1), 1);
}

TEST_F(WarWorld, TheBattlesMonstersShowOnlyWhileItRuns) {
    // The hero is never put on the castle map here: kind 217 follows the battle alone, and kind 26
    // is left as it was spawned.
    const auto switch_ = actor(0x0300, 217), other = actor(0x0301, 26);
    frame();
    EXPECT_EQ(w().get<engine::render::Visibility>(switch_), engine::render::Visibility::Hidden);
    raw(BATTLE_ON);
    EXPECT_EQ(w().get<engine::render::Visibility>(switch_), engine::render::Visibility::Inherited);
    raw(BATTLE_OFF);
    EXPECT_EQ(w().get<engine::render::Visibility>(switch_), engine::render::Visibility::Hidden);
    EXPECT_EQ(w().get<engine::render::Visibility>(other), engine::render::Visibility::Inherited);
}

}  // namespace
