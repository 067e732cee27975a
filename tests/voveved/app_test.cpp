// The fortress plug-in in the toolkit's headless app with a loose line: the state question on
// arriving, the altar question and contract request, riding and saying no, the contract's end
// off the tile, the chaos machine's question, hidden monsters, the statue's shield, monster
// skills and the reset on leaving the game.
#include <gtest/gtest.h>

#include <fstream>

#include "quest/tables.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "tests/voveved/logged.hpp"
#include "tests/voveved/texts.hpp"
#include "voveved/plugin.hpp"
#include "voveved/systems.hpp"

namespace {

using voveved::Bytes;
using namespace std::chrono_literals;
using namespace logged::voveved;

// Each test starts on map 34 with the plug-in running, a hero in the world and one frame done.
// That frame has already sent the state question, so tests that compare packets first empty the
// line with sent().
class VovevedApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // Time moves by a fixed 100 ms a frame, so results do not depend on how fast the test
        // machine is.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        // Only the net half moves into the app. The fixture keeps the other end in line, where
        // sent() picks up the packets.
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<actors::Actors>();
        app.init_resource<effects::Buffs>();
        app.init_resource<chat::ChatLog>();
        app.init_resource<windows::Open>();
        on_map(34);
        app.add_plugins(voveved::VovevedPlugin{});
        w().resource_mut<hud::Stats>()->level = 300;
        hero = w().spawn(player::Player{}, engine::render::Transform{}, engine::render::GlobalTransform{});
        frame();
    }
    // Replaces the whole map resource, with an attribute plane of 256 * 256 zero cells. It does
    // not announce the change: a test that needs an arrival must also write MapSwitched.
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(m));
    }
    // Queues a raw server frame as if it had come over the line. Nothing reacts until the next
    // frame().
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    // Takes the packets out of the line, so a second call returns only what was sent since the
    // first.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    const voveved::Voveved& v() { return w().resource<voveved::Voveved>(); }
    voveved::Voveved& v_mut() { return *w().resource_mut<voveved::Voveved>(); }
    player::Player& player() { return *w().get_mut<player::Player>(hero); }
    const std::deque<ui::Ask>& boxes() { return w().resource<ui::Asks>().queue; }
    // An actor without a kind is a player, one with a kind a monster. Its id is also entered in
    // by_id, because buffs and skill frames name actors by id and not by entity.
    engine::ecs::Entity actor(std::uint16_t id, std::optional<std::uint16_t> kind, glm::vec3 at = {}) {
        actors::Actor a;
        a.id = id;
        a.name = kind ? "Monster" : "Player";
        a.kind = kind;
        a.class_ = kind ? 0 : 2;
        a.attack.speed = 5;
        const auto e = w().spawn(std::move(a), engine::render::Transform::from_translation(at), engine::render::Visibility::Inherited,
                                 assets::Animated{});
        w().resource_mut<actors::Actors>()->by_id[id] = e;
        return e;
    }

    engine::ecs::Entity hero;
    std::optional<net::Net::Loose> line;
};

TEST_F(VovevedApp, TheStateQuestionGoesOncePerArrivalOnTheFortress) {
    // This packet comes from the frame in SetUp. Its second byte, 0x04, is the packet's length.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xBD, 0x00}}));
    frame(3);
    EXPECT_TRUE(sent().empty()) << "walking around asks nothing more";
    on_map(0);
    // Arrival is told by this message together with the map number: on map 0 it asks nothing, and
    // on 34 it asks again.
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_TRUE(sent().empty());
    on_map(34);
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xBD, 0x00}})) << "back on the map";
}

TEST_F(VovevedApp, AnAltarWithContractsLeftAsksAndYesSendsTheRequest) {
    (void)sent();
    // Kind 206 is the altar at index 1, as 205 is the one at index 0. The low half of the byte
    // counts the contracts left, here 2, and a set high half, as in 0x12, means taken.
    v_mut().altars[1] = 0x02;
    support::LogCapture log;
    w().write_message(voveved::AltarClick{50, 60, 0x1234, 206});
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().text, "2 contracts are left.\nMake a contract?");
    EXPECT_EQ(boxes().front().asker, voveved::ALTAR_ASKER);
    // The box carries the altar's id as its code, so the answer can be matched to the altar that
    // was clicked.
    EXPECT_EQ(boxes().front().code, 0x1234u);
    EXPECT_EQ(v().pending, (voveved::Contract{0x1234, 50, 60}));
    EXPECT_TRUE(log.has(AT_ALTAR, 2, 0, 2));
    // No box is clicked in this test. The queue is emptied by hand and the answer written as a
    // message with the same asker and code.
    w().resource_mut<ui::Asks>()->queue.clear();
    w().write_message(ui::Answer{voveved::ALTAR_ASKER, 0x1234, true});
    frame();
    // The id goes out high byte first, 0x12 then 0x34, and the length byte counts all 6 bytes. The
    // tile stays in the pending contract and is not sent.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xBD, 0x03, 0x12, 0x34}}));
    EXPECT_TRUE(v().pending) << "until the server answers";
}

TEST_F(VovevedApp, TakenOrEmptyAltarsAndOtherClassesOnlyTell) {
    struct Case {
        std::uint8_t byte;
        std::uint16_t kind;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {0x12, 205, {"The altar is taken."}},
        {0x00, 205, {"No contracts left."}},
        {0x02, 204, {}},  // the statue, no altar
        {0x02, 210, {}},
    };
    for (const Case& c : cases) {
        // All cases share one app, so the box of the case before must go first or it would be
        // counted again.
        w().resource_mut<ui::Asks>()->queue.clear();
        v_mut().altars[0] = c.byte;
        w().write_message(voveved::AltarClick{1, 2, 7, c.kind});
        frame();
        std::vector<std::string> texts;
        for (const ui::Ask& a : boxes()) texts.push_back(a.text);
        EXPECT_EQ(texts, c.texts) << int(c.byte) << " " << c.kind;
        // These boxes only inform: without a pending contract a later yes has nothing to request.
        EXPECT_FALSE(v().pending);
    }
}

TEST_F(VovevedApp, ARiderOrANoDropsThePendingContractAndSendsNothing) {
    (void)sent();
    // Setting the pending contract directly skips the click, so only the handling of the answer is
    // tested.
    v_mut().pending = voveved::Contract{7, 1, 2};
    // The item in the pet slot is what makes the hero a rider. It is checked when the answer
    // comes, so mounting after the click is caught too.
    player().look[player::PET] = net::Worn{4, 13, 0, 0, false};
    w().write_message(ui::Answer{voveved::ALTAR_ASKER, 7, true});
    frame();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes().front().text, "Not while riding.");
    EXPECT_FALSE(v().pending);
    EXPECT_TRUE(sent().empty());

    v_mut().pending = voveved::Contract{7, 1, 2};
    w().write_message(ui::Answer{voveved::ALTAR_ASKER, 7, false});
    // Both answers arrive in the same frame and carry the same code 7, so only the asker's name
    // tells them apart.
    w().write_message(ui::Answer{"someone", 7, true});  // another asker's answer is not ours
    frame();
    EXPECT_FALSE(v().pending);
    EXPECT_EQ(w().resource<chat::ChatLog>().strip.back().text, "You leave the altar.");
    EXPECT_TRUE(sent().empty());
    // The same item in the last slot, but with its final flag set, does not count as riding.
    EXPECT_FALSE(voveved::rides({std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                                 std::nullopt, std::nullopt, net::Worn{4, 13, 0, 0, true}}))
        << "the look flag beside the slot";
}

TEST_F(VovevedApp, AContractHeldOnTheTileKneelsAndEndsOnceTheHeroStepsOff) {
    // The hero stands on exactly the tile stored in the contract, (50, 60), which is the condition
    // for kneeling and for keeping the contract.
    player().tile = {50, 60};
    v_mut().contract = voveved::Contract{9, 50, 60};
    (void)sent();
    frame();
    EXPECT_EQ(player().pose, std::optional<std::uint64_t>(237)) << "kneels";
    EXPECT_EQ(sent().size(), 1u) << "told once";
    frame();
    EXPECT_TRUE(sent().empty());
    support::LogCapture log;
    // One tile to the side is enough to end the contract. The further frame after that shows that
    // the end is logged once and not on each frame off the tile.
    player().tile = {51, 60};
    frame();
    EXPECT_FALSE(v().contract);
    frame();
    EXPECT_EQ(log.count(LEFT_ALTAR, 9), 1);
}

TEST_F(VovevedApp, EachOpeningOfTheChaosMachineAsksItsBonusOnce) {
    (void)sent();
    // Opens or closes the shop window by writing the resource directly. The name "chaos" marks
    // this shop as the chaos machine.
    const auto set_open = [&](bool open) {
        auto o = w().resource_mut<windows::Open>();
        if (open) {
            o->shop.emplace();
            o->shop->name = "chaos";
        } else {
            o->shop.reset();
        }
    };
    const Bytes ask{0xC1, 0x04, 0xBD, 0x09};
    set_open(true);
    // Three frames with the window open give one question: the opening counts, not the open state.
    frame(3);
    EXPECT_EQ(sent(), std::vector<Bytes>{ask});
    set_open(false);
    // This frame lets the plug-in see the window closed. Closing and reopening between two frames
    // would look like one long opening.
    frame();
    set_open(true);
    frame();
    EXPECT_EQ(sent(), std::vector<Bytes>{ask});
}

TEST_F(VovevedApp, MonstersWithBuff27HideOnTheFortressAndComeBack) {
    const auto wolf = actor(0x100, 300);
    const auto man = actor(0x101, std::nullopt);
    w().resource_mut<effects::Buffs>()->add(0x100, 27);
    // The player gets the same buff as the monster, so only the missing kind can keep him visible.
    w().resource_mut<effects::Buffs>()->add(0x101, 27);
    support::LogCapture log;
    frame(2);
    EXPECT_TRUE(w().get<actors::Actor>(wolf).hidden);
    EXPECT_EQ(w().get<engine::render::Visibility>(wolf), engine::render::Visibility::Hidden);
    EXPECT_FALSE(w().get<actors::Actor>(man).hidden) << "players never hide";
    // Two frames have run but there is one line, so the log is written on the change only.
    EXPECT_EQ(log.count(HIDDEN, "Monster", 0x100, "hidden"), 1);
    // The buff is still there and no MapSwitched is written: the new map number alone brings the
    // monster back.
    on_map(0);
    frame();
    EXPECT_EQ(w().get<engine::render::Visibility>(wolf), engine::render::Visibility::Inherited) << "off the map";
    EXPECT_TRUE(log.has(HIDDEN, "Monster", 0x100, "back"));
}

TEST_F(VovevedApp, TheStatuesPartsCarryTheShieldAtWarAndAreSwitchedOffInPeace) {
    const auto statue = actor(0x200, voveved::STATUE);
    // The statue needs parts before the frame runs, as the shield's values are written into each
    // part. Two parts show that it is not only the first.
    w().get_mut<assets::Animated>(statue)->parts.resize(2);
    v_mut().occupation = 2;
    v_mut().shield = 100;
    support::LogCapture log;
    frame();
    for (const assets::PartMeshes& pm : w().get<assets::Animated>(statue).parts) {
        EXPECT_EQ(pm.part.barrier_on, 1.0f);
        // A shield of 100 puts the level near 0, and the tolerance of 0.31 allows for a value that
        // is not exactly 0.
        EXPECT_NEAR(*pm.part.barrier_level, 0.0f, 0.31f);
        EXPECT_EQ(pm.part.barrier_bands, (std::array<float, 2>{1, 1}));
    }
    EXPECT_TRUE(log.has(BARRIER, "up", 100));
    v_mut().occupation = 0;
    frame();
    // Peace switches the barrier off through barrier_on alone. The level keeps a value, and the
    // log still names the shield of 100, which did not change.
    EXPECT_EQ(w().get<assets::Animated>(statue).parts[0].part.barrier_on, 0.0f);
    EXPECT_TRUE(w().get<assets::Animated>(statue).parts[0].part.barrier_level.has_value()) << "still written";
    EXPECT_TRUE(log.has(BARRIER, "down", 100));
}

// The only test that sends skill frames, so the table is read from its data folder.
TEST_F(VovevedApp, AMonsterSkillPlaysItsActionFacingTheTargetAndOthersMoveNothing) {
    // The file starts with the record count, 1, low byte first. The class follows the same order:
    // 0x90, 0x01 is 0x0190 = 400.
    Bytes file{1, 0, 0, 0};
    Bytes record{0x90, 0x01, 0, 0};  // class 400
    // Ten 4-byte skill numbers follow the class, and a skill's place in the list picks the action,
    // counting from 3: skill 7 at place 0 is action 3, skill 5 at place 1 is action 4. Class and
    // list take 44 bytes, and the resize fills the record up to 48.
    for (std::int32_t s : {7, 5, 0, 0, 0, 0, 0, 0, 0, 0}) record.insert(record.end(), {std::uint8_t(s), 0, 0, 0});
    record.resize(48, 0);
    // The plain record is run through unscramble to scramble it, which works because a second pass
    // by the reader restores it.
    const Bytes scrambled = quest::unscramble(record, 0);
    file.insert(file.end(), scrambled.begin(), scrambled.end());
    std::filesystem::create_directories(data.path() / "Local");
    std::ofstream(data.path() / "Local/MonsterSkill.bmd", std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
    const auto caster = actor(0x300, 400, {0, 0, 0});
    const auto other = actor(0x301, 401, {100, 0, 0});
    support::LogCapture log;
    // The skill is high byte first (0x00, 0x05), but the ids are low byte first: 0x00, 0x03 is
    // 0x300. The target 0x01, 0x83 reads 0x8301, and without its top bit it is 0x301.
    feed({0xC1, 0x0A, 0x69, 0x00, 0x05, 0, 0x00, 0x03, 0x01, 0x83});  // 0x300 on 0x301, the top bit set
    feed({0xC1, 0x0A, 0x69, 0x00, 0x05, 0, 0x01, 0x03, 0x00, 0x03});  // 0x301 has no list
    feed({0xC1, 0x0A, 0x69, 0x00, 0x05, 0, 0x99, 0x00, 0x01, 0x03});  // not in view
    feed({0xC1, 0x09, 0x69, 0x00, 0x07, 0, 0x00, 0x03, 0x01});        // 9 bytes
    frame();
    EXPECT_EQ(log.count(SKILL, 0x300, "Some(400)", 5, 0x301, 4), 1);
    const assets::Animated& anim = w().get<assets::Animated>(caster);
    EXPECT_EQ(anim.action, 4u);
    EXPECT_FALSE(anim.looping);
    // The speed comes from attack.speed, which actor() sets to 5.
    EXPECT_EQ(anim.speed, 5.0f);
    EXPECT_EQ(anim.previous, (assets::ActionFrame{0, 0.0f}));
    // An unturned model looks along -y, so the rotation is applied to that vector. The target
    // stands at x = 100, so the result must point along +x.
    const glm::vec3 ahead = w().get<engine::render::Transform>(caster).rotation * glm::vec3(0, -1, 0);
    EXPECT_NEAR(ahead.x, 1.0f, 1e-4) << "turned to the target in +x";
    EXPECT_EQ(log.count(NO_SKILL, 0x301, 5), 1);
    EXPECT_EQ(w().get<assets::Animated>(other).action, 0u);
    // An id that is not in by_id is dropped without a log line, unlike a known monster that has no
    // skill list.
    EXPECT_EQ(log.count(NO_SKILL, 0x99, 5), 0);
    // Skill 7 is in the caster's list and would have logged action 3, so the missing line proves
    // that the short frame was refused for its length.
    EXPECT_EQ(log.count(SKILL, 0x300, "Some(400)", 7, 0x301, 3), 0) << "the 9-byte frame";
}

TEST_F(VovevedApp, LeavingTheGameResetsTheEvent) {
    v_mut().state = 4;
    v_mut().heroes = {{"Rosk", 1, 0, 1}};
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    // The screen change is only requested above. The frames carry it out and let the reset run.
    frame(2);
    EXPECT_EQ(v().state, 0);
    EXPECT_TRUE(v().heroes.empty());
    // SetUp had already sent the state question, and the reset clears that mark along with the
    // state and the heroes.
    EXPECT_FALSE(v().asked);
}

}  // namespace
