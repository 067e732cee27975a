// The tower event's plug-in in the toolkit's headless app with a loose line: the D1 frames
// into daredor::Daredor and the shared state, the entry dialog and its buttons, the machine's
// turn, the walk map, Zodo's scene and the camera shots with the fall.
#include <algorithm>
#include <array>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "daredor/plugin.hpp"
#include "daredor/systems.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/daredor/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
using namespace std::chrono_literals;
using namespace logged::daredor;

// Wraps a body in a C1 head, a length byte that counts the whole frame, and the D1 code. The body
// starts with the sub-code, so d1({3, 2, 3}) becomes C1 06 D1 03 02 03. The length is one byte, so
// a body may hold at most 252 bytes.
Bytes d1(const Bytes& body) {
    Bytes f(3 + body.size());
    f[0] = 0xC1;
    f[2] = 0xD1;
    std::copy(body.begin(), body.end(), f.begin() + 3);
    f[1] = std::uint8_t(f.size());
    return f;
}
// The state info frame, sub-code 0, with the remaining time as four bytes, low byte first: 60 goes
// out as 3C 00 00 00. The frame is 12 bytes long, the shortest that read_frame accepts for this
// sub-code.
Bytes info(std::uint8_t state, std::uint8_t detail, bool enter, std::uint8_t users, std::uint32_t remain) {
    return d1({0, state, detail, std::uint8_t(enter), users, std::uint8_t(remain), std::uint8_t(remain >> 8),
               std::uint8_t(remain >> 16), std::uint8_t(remain >> 24)});
}
// Packets expected from the client, compared whole with what sent() drains.
const Bytes CLOSE_NPC{0xC1, 0x03, 0x31};
const Bytes ASK_INFO{0xC1, 0x04, 0xD1, 0x00}, ASK_ENTER{0xC1, 0x04, 0xD1, 0x01};

// A durability above zero matters here, since the gear check treats wings or a mount at 0 as not
// worn.
items::Item item(std::uint8_t group, std::uint16_t number) {
    items::Item i;
    i.group = group;
    i.number = number;
    i.durability = 200;
    return i;
}

class DaredorApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_btn_empty_very_small.OZT", 53, 69, 90, 90, 90},
                                                   {"newui_msgbox_top.OZT", 230, 67, 40, 40, 40},
                                                   {"Success_kantru.OZT", 372, 99, 200, 200, 0}});
        // Each frame moves the clock by exactly 100 ms, so the frame counts in the tests are
        // times: frame(20) is 2 s and frame(86) is 8.6 s.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        // The loose net stands in for a connection. Its net half is moved into the Server resource
        // below, while line keeps the flag and the packet queue that sent() reads.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        on_map(39);
        app.init_resource<inventory::Inventory>();
        app.add_plugins(daredor::DaredorPlugin{});
        app.init_resource<Played>();
        // Copies each ZodoFx message into a resource as it passes, so that a test can look at the
        // effects after the frame has run.
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<daredor::ZodoFx> in, engine::ecs::ResMut<Played> played) {
            for (const daredor::ZodoFx& f : in.read()) played->fx.push_back(f);
        });
        frame();
    }
    // Replaces the whole map resource with a blank one: 65536 tiles are 256 by 256, all with
    // attribute 0, so any bit seen there later was put there by a system. It announces nothing;
    // switch_to does that.
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.info.map = number;
        m.info.world = number + 1;
        m.terrain.attr.assign(65536, 0);
        m.terrain.attr_kept.assign(65536, 0);
        app.insert_resource(std::move(m));
    }
    // The new map is in place before the message is written, so the systems that answer the switch
    // in the next frame already read the new number.
    void switch_to(std::uint16_t number) {
        on_map(number);
        w().write_message(world::MapSwitched{});
    }
    // Queues the frame as a raw net event. Nothing happens until the next frame(), and several
    // feeds before one frame are handled in the order they were fed.
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    const daredor::Daredor& ev() { return w().resource<daredor::Daredor>(); }
    const ui::Panes& panes() { return w().resource<ui::Panes>(); }
    // Drains the queue, so each call returns the packets since the last one. Tests call it with
    // the result thrown away to drop what an earlier step sent.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // Reads the queued boxes and leaves them there. A test that needs the screen free again clears
    // the queue itself.
    std::vector<std::string> boxes() {
        std::vector<std::string> out;
        for (const ui::Ask& a : w().resource<ui::Asks>().queue) out.push_back(a.text);
        return out;
    }
    struct Played {
        std::vector<daredor::ZodoFx> fx;
    };
    // Takes the recorded effects and leaves the list empty, so each check sees just what played
    // since the one before.
    std::vector<daredor::ZodoFx> fx() { return std::exchange(w().resource_mut<Played>()->fx, {}); }
    Entity machine() {
        actors::Actor a;
        a.kind = daredor::MACHINE_KIND;
        a.name = "Gateway Machine";
        return w().spawn(std::move(a), assets::Animated{});
    }
    // Wings in slot 7 and the pendant in slot 11, a pair that gear_refusal lets through.
    void wear_entry_gear() {
        auto inv = w().resource_mut<inventory::Inventory>();
        inv->items[7] = item(12, 1);
        inv->items[11] = item(13, 38);
    }

    std::optional<net::Net::Loose> line;
};

TEST_F(DaredorApp, StateInfoOpensTheDialogUnlessABoxIsUpOrTheMachineTurns) {
    support::LogCapture log;
    // Any queued box will do; its text plays no part.
    w().resource_mut<ui::Asks>()->tell("busy");
    feed(info(2, 1, true, 3, 60));
    frame();
    EXPECT_FALSE(ev().info);
    EXPECT_FALSE(panes().is_open(daredor::DIALOG));
    EXPECT_TRUE(log.has(INFO_IGNORED, support::any_text));
    w().resource_mut<ui::Asks>()->queue.clear();
    // The very same frame is accepted now, which shows that the box was the reason for the
    // refusal.
    feed(info(2, 1, true, 3, 60));
    frame();
    ASSERT_TRUE(ev().info);
    EXPECT_EQ(*ev().info, (daredor::Info{2, 1, true, 3, 60}));
    // 205 to 435 is 230 wide, the width of the msgbox_top picture, and centred on a width of 640:
    // (640 - 230) / 2 = 205.
    EXPECT_EQ(panes().rect(daredor::DIALOG), (ui::Rect{205, 20, 435, 287}));
    feed(info(2, 1, true, 3, 55));
    frame();
    EXPECT_EQ(ev().info->remain, 55u);
    // any_text stands for the remaining time, so a second line would be counted whatever seconds
    // it named.
    EXPECT_EQ(log.count(INFO, 2, 1, true, 3, support::any_text), 1) << "a new remaining time alone is not logged again";
}

TEST_F(DaredorApp, EntryAnswerShowsItsTextStopsTheMachineAndClosesTheTalk) {
    const Entity m = machine();
    // Puts the machine in the middle of its turn by hand, so that the reset to action 0 and frame
    // 0 below can be told from a machine that never moved.
    w().get_mut<assets::Animated>(m)->action = 1;
    w().get_mut<assets::Animated>(m)->frame = 45;
    feed(info(2, 1, true, 3, 60));
    frame();
    (void)sent();
    // Sub-code 1 is the answer to an entry request, and code 5 maps to text 569.
    feed(d1({1, 5}));
    frame();
    EXPECT_EQ(boxes(), std::vector<std::string>{"You cannot warp while riding on a unicorn"});
    EXPECT_FALSE(ev().info);
    EXPECT_FALSE(panes().is_open(daredor::DIALOG));
    EXPECT_EQ(ev().turn, daredor::TURN_IDLE);
    const auto& a = w().get<assets::Animated>(m);
    EXPECT_EQ(a.action, 0u);
    EXPECT_EQ(a.frame, 0);
    // The pose that was cut short is kept as the previous one, with its action and frame.
    EXPECT_EQ(a.previous, (assets::ActionFrame{1, 45}));
    EXPECT_EQ(sent(), std::vector<Bytes>{CLOSE_NPC});
}

TEST_F(DaredorApp, StatesSetTheTowerTheBoxAndZodosDeath) {
    // Sub-code 2 reports the current state and sub-code 3 a change of state. Both carry state and
    // detail, but differ in what they set off.
    feed(d1({2, 2, 16}));
    frame(2);
    EXPECT_TRUE(fx().empty()) << "a current state never plays Zodo's death";
    EXPECT_EQ(w().resource<daredor::DaredorState>(), (daredor::DaredorState{false, 2, 16}));
    // The pair is the same 2/16 as before, yet the death plays: the kind of report decides, not
    // whether the pair is new.
    feed(d1({3, 2, 16}));
    frame(2);
    EXPECT_EQ(fx(), std::vector<daredor::ZodoFx>{daredor::ZodoFx::Explode});
    feed(d1({3, 2, 3}));
    frame();
    EXPECT_TRUE(ev().info_box);
    // State 4 has no battle box in info_box_for, so a box that still stands shows that the current
    // state does not apply that rule.
    feed(d1({2, 4, 1}));
    frame();
    EXPECT_TRUE(ev().info_box) << "a current state leaves the box as it was";
    EXPECT_EQ(w().resource<daredor::DaredorState>(), (daredor::DaredorState{true, 4, 1}));
    feed(d1({3}));  // too short
    feed(d1({9, 1, 1, 1, 1, 1, 1, 1, 1, 1}));  // unknown sub-code
    frame();
    // Both bad frames are dropped whole and the state from the last good one stays.
    EXPECT_EQ(ev().state, 4);
}

TEST_F(DaredorApp, ZodosWideAttackIsAStormOrAStoneRainByItsSeventhByteAndOnlyOnTheBossMap) {
    using daredor::ZodoFx;
    struct Case {
        const char* what;
        Bytes frame;
        std::vector<ZodoFx> played;
    };
    const Case cases[] = {
        {"kind 0", d1({6, 0, 0, 0}), {ZodoFx::Storm}},
        {"kind 1", d1({6, 0, 0, 1}), {ZodoFx::StoneRain}},
        {"bytes 4 and 5 do not choose", d1({6, 1, 1, 0}), {ZodoFx::Storm}},
        {"six bytes, no kind", d1({6, 0, 0}), {}},
    };
    for (const Case& c : cases) {
        // fx() empties the list, so no case sees the effects of an earlier one.
        feed(c.frame);
        frame();
        EXPECT_EQ(fx(), c.played) << c.what;
    }
    switch_to(2);
    feed(d1({6, 0, 0, 1}));
    frame();
    EXPECT_TRUE(fx().empty()) << "off the boss map";
}

TEST_F(DaredorApp, TheTimeLimitIsInSecondsAndTheCountsAreMonstersThenPlayers) {
    // The bytes read as 0x000927C0, which is 600,000, and 600,000 / 1000 gives the 600 s checked
    // below.
    feed(d1({5, 0xC0, 0x27, 0x09, 0}));  // 600,000 ms, little-endian
    feed(d1({7, 12, 3}));
    frame();
    EXPECT_EQ(ev().remain, 600u);
    EXPECT_EQ(ev().monsters, 12);
    EXPECT_EQ(ev().players, 3);
    feed(d1({5, 1, 2, 3}));  // too short for its 4 bytes
    feed(d1({7, 4}));       // too short for both counts
    frame();
    EXPECT_EQ(ev().remain, 600u);
    EXPECT_EQ(ev().monsters, 12);
}

TEST_F(DaredorApp, AMapSwitchClearsTheDialogTheTurnAndOffTheBossMapTheTowerAndTheBox) {
    // The order counts: the change to 2/3 puts the box up, and the current state 4/1 then opens
    // the tower without taking it down. Swapped, the tower would not be left open in state 4.
    feed(d1({3, 2, 3}));  // the battle box
    feed(d1({2, 4, 1}));  // the tower open, the box left as it was
    feed(info(2, 1, true, 3, 60));
    frame();
    ASSERT_TRUE(ev().info_box && ev().tower_open && ev().tower_applied && ev().info && panes().is_open(daredor::DIALOG));
    // Set by hand to spare the click and the animation; the switch has to reset it from any step
    // of the turn.
    w().resource_mut<daredor::Daredor>()->turn = daredor::TURN_ASKED;
    // A switch to the boss map drops the dialog and the turn but keeps what belongs to the battle.
    // The second switch, to another map, clears that too.
    switch_to(daredor::BOSS_MAP);
    frame();
    EXPECT_FALSE(ev().info);
    EXPECT_FALSE(panes().is_open(daredor::DIALOG));
    EXPECT_EQ(ev().turn, daredor::TURN_IDLE);
    EXPECT_TRUE(ev().info_box) << "the boss map keeps the battle box";
    EXPECT_TRUE(ev().tower_open);
    switch_to(2);
    frame();
    EXPECT_FALSE(ev().info_box);
    EXPECT_FALSE(ev().tower_open);
    EXPECT_FALSE(ev().tower_applied);
}

TEST_F(DaredorApp, ResultPicturesFollowTheStateAndClearThemselves) {
    feed(d1({4, 1}));
    frame();
    EXPECT_EQ(ev().result, daredor::RESULT_NONE) << "success outside the Nightmare battle is ignored";
    feed(d1({4, 0}));
    frame();
    EXPECT_EQ(ev().result, daredor::RESULT_FAILURE) << "a failure always shows";
    // 86 frames are 8.6 s after the picture was set, and it still stands. It is gone within the
    // next two.
    frame(86);
    EXPECT_EQ(ev().result, daredor::RESULT_FAILURE);
    frame(2);
    EXPECT_EQ(ev().result, daredor::RESULT_NONE) << "cleared 8.6 s after it was set";
    // The change to state 3 must come before the result in the same frame, as success counts in
    // that battle alone.
    feed(d1({3, 3, 1}));
    feed(d1({4, 1}));
    frame();
    EXPECT_EQ(ev().result, daredor::RESULT_SUCCESS);
    EXPECT_FALSE(nodes_of(daredor::RESULT).empty()) << "the picture shows on the boss map";
    // The map number stays 39, so it is the switch message that clears the picture and not a
    // different number.
    switch_to(39);
    frame();
    EXPECT_EQ(ev().result, daredor::RESULT_NONE) << "a map switch clears it at once";
}

// The tower's windows give their colours as they should show on screen (sRGB bytes), unlike the
// interface's usual linear ones: the same gold written linear would show visibly paler.
TEST_F(DaredorApp, TheDialogAndTheBattleBoxShowTheirTextsInTheirScreenColours) {
    feed(d1({3, 2, 3}));                 // the battle box
    feed(info(2, 7, false, 3, 60));      // two lines below the description; Enter greyed
    frame();
    using Rgb = std::array<int, 3>;
    // Collects the distinct colours of the texts that belong to one pane, turned back to sRGB and
    // rounded to whole bytes. Being a set, it tells nothing of how many texts share a colour.
    auto shown = [&](std::string_view id) {
        std::set<Rgb> out;
        for (auto [part, colour] : w().query<const ui::Part, const engine::ui::TextColor>()) {
            if (part.id != id) continue;
            const glm::vec4 c = colour.color.to_srgb();
            out.insert({int(std::lround(c.r * 255)), int(std::lround(c.g * 255)), int(std::lround(c.b * 255))});
        }
        return out;
    };
    EXPECT_EQ(shown(daredor::DIALOG), (std::set<Rgb>{{255, 255, 255}, {255, 176, 73}, {145, 241, 97}, {255, 238, 193}, {100, 100, 100}}));
    EXPECT_EQ(shown(daredor::INFO_BOX), (std::set<Rgb>{{134, 134, 199}}));
}

TEST_F(DaredorApp, EnterChecksTheGearThenTurnsTheMachineAndAsks) {
    support::LogCapture log;
    feed(info(2, 1, true, 3, 60));
    frame(2);
    (void)sent();
    // With nothing worn the gear check refuses on the client's side: text 2176 comes up, and the
    // one packet sent ends the talk instead of asking for entry.
    click({292 + 26, 240 + 11});
    EXPECT_TRUE(log.has(REFUSED_BEFORE, 2176));
    EXPECT_EQ(boxes(), std::vector<std::string>{
                           "You can only warp riding a Didodiva, Revi Raraz, Rivida or wearing the wings, cloak."});
    EXPECT_EQ(sent(), std::vector<Bytes>{CLOSE_NPC});
    // The refusal's box has to go first, or the next state info would be ignored.
    w().resource_mut<ui::Asks>()->queue.clear();
    wear_entry_gear();
    const Entity m = machine();
    feed(info(2, 1, true, 3, 60));
    frame(2);
    click({292 + 26, 240 + 11});
    EXPECT_TRUE(log.has(TURNS));
    EXPECT_EQ(w().get<assets::Animated>(m).action, 1u);
    EXPECT_EQ(ev().turn, daredor::TURN_WAITING);
    (void)sent();
    // Moves the animation on by hand. The request waits for the machine to get this far in its
    // turn, and until then the turn stays at TURN_WAITING.
    w().get_mut<assets::Animated>(m)->frame = 42;
    frame();
    EXPECT_EQ(sent(), std::vector<Bytes>{ASK_ENTER});
    EXPECT_EQ(ev().turn, daredor::TURN_ASKED);
    // The machine is still past that frame; TURN_ASKED keeps the request from going out again.
    frame();
    EXPECT_TRUE(sent().empty()) << "asked once";
}

TEST_F(DaredorApp, EnterWhileEntryIsNotAllowedDoesNothing) {
    feed(info(2, 1, false, 3, 60));
    // The dialog opens with the flag off as well. What the flag takes away is the effect of the
    // click.
    frame(2);
    click({292 + 26, 240 + 11});
    EXPECT_TRUE(ev().info);
    EXPECT_EQ(ev().turn, daredor::TURN_IDLE);
}

TEST_F(DaredorApp, TheOpenDialogAsksAgainEveryTwoSecondsAndAnotherTalkClosesIt) {
    feed(info(2, 1, true, 3, 60));
    frame();
    (void)sent();
    // 20 frames are exactly 2.0 s and the limit is strict, so the question goes out on the 21st.
    frame(20);
    EXPECT_TRUE(sent().empty()) << "2 s are not yet more than 2 s";
    frame();
    EXPECT_EQ(sent(), std::vector<Bytes>{ASK_INFO});
    // A talk with someone else takes over. The dialog closes without CLOSE_NPC, unlike the close
    // after an entry answer.
    w().resource_mut<windows::Open>()->npc = windows::Npc{"Lahap", 0, 0};
    frame();
    EXPECT_FALSE(ev().info);
    EXPECT_FALSE(panes().is_open(daredor::DIALOG));
    EXPECT_TRUE(sent().empty()) << "no packet for another NPC's talk";
}

TEST_F(DaredorApp, AMissingTowerFileKeepsTheWalkMapClosed) {
    support::LogCapture log;
    feed(d1({3, 4, 1}));
    frame();
    // The flag marks that the tower was dealt with, not that its files were found.
    EXPECT_TRUE(ev().tower_applied);
    EXPECT_TRUE(log.has(NO_TOWER_FILES, support::any_text));
    EXPECT_EQ(w().resource<world::Map>().terrain.attr[0], 0);
}

TEST_F(DaredorApp, ZodosBodyStartsSunkAndShowsInTheBattle) {
    world::MapObject body;
    body.type = 0;
    engine::render::Transform t;
    t.translation.z = 100;
    const Entity e = w().spawn(body, t, engine::render::Visibility::Inherited);
    // At detail 5 the body goes straight to its shown height, whatever height it had: here 100.
    feed(d1({2, 2, 5}));
    frame();
    EXPECT_FLOAT_EQ(w().get<engine::render::Transform>(e).translation.z, daredor::ZODO_SHOWN);
    EXPECT_TRUE(w().resource<world::GroundHidden>().hidden);
    // From detail 18 she is sunk, and the body is hidden as well as moved.
    feed(d1({3, 2, 18}));
    frame();
    EXPECT_EQ(w().get<engine::render::Visibility>(e), engine::render::Visibility::Hidden);
    feed(d1({3, 3, 0}));
    frame();
    EXPECT_FALSE(w().resource<world::GroundHidden>().hidden);
    switch_to(2);
    // The switch and a battle state arrive in the same frame, and the map has the last word.
    feed(d1({3, 2, 1}));
    frame();
    EXPECT_FALSE(w().resource<world::GroundHidden>().hidden) << "off the boss map the ground is drawn";
}

TEST_F(DaredorApp, VictoryHoldsTheCameraUntilTheDetailChanges) {
    support::LogCapture log;
    engine::render::Transform at;
    at.translation = {11000, 23000, 0};
    const Entity hero = w().spawn(player::Player{}, at);
    const Entity cam = w().spawn(player::OrbitCam{}, engine::render::Transform{});
    // 3/4 is the victory shot. It flies to its own tile 113,232 and holds the hero while it runs.
    feed(d1({3, 3, 4}));
    frame(5);
    EXPECT_TRUE(log.has(SHOT, "Victory", 113, 232));
    EXPECT_GT(w().get<player::Player>(hero).hold, 0);
    const auto placed = w().get<engine::render::Transform>(cam);
    EXPECT_NE(placed.translation, engine::render::Transform{}.translation);
    feed(d1({3, 3, 4}));
    frame();
    EXPECT_EQ(log.count(SHOT, "Victory", 113, 232), 1) << "the same pair acts once";
    // A new detail with no shot of its own ends the one that runs.
    feed(d1({3, 3, 5}));
    frame();
    EXPECT_TRUE(log.has(SHOT_ENDS, 3, 5));
    EXPECT_FALSE(w().resource<daredor::Direction>().shot);
}

TEST_F(DaredorApp, ZodosEndShotHandsOverToTheFallWhichATeleportEnds) {
    support::LogCapture log;
    engine::render::Transform at;
    at.translation = {19650, 8550, 10};
    const Entity hero = w().spawn(player::Player{}, at);
    (void)w().spawn(player::OrbitCam{}, engine::render::Transform{});
    feed(d1({3, 2, 16}));
    // 6.2 s are enough for the end shot to run out and hand over to the fall.
    frame(62);
    ASSERT_TRUE(log.has(FALLS));
    frame(5);
    EXPECT_LT(w().get<engine::render::Transform>(hero).translation.z, 10.0f);
    // A jump this far counts as a teleport. The fall must let go without putting back the old
    // height of 10 or taking its drop off the new one.
    w().get_mut<engine::render::Transform>(hero)->translation = {1000, 1000, 200};
    frame();
    // The state is still 2/16, in which a fall goes on, so it was the distance that ended it.
    EXPECT_TRUE(log.has(FALL_ENDS, 2, 16));
    EXPECT_FLOAT_EQ(w().get<engine::render::Transform>(hero).translation.z, 200) << "a hero moved far keeps his new height";
    EXPECT_FALSE(w().resource<daredor::Direction>().fall);
}

}  // namespace
