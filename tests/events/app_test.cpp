// The events plug-in in the toolkit's headless app with a loose line: the server's event frames
// into events::Events, the panes, walk attributes, floor pieces and sounds; the windows each
// state draws; the resets on a map switch and on leaving the game.
#include <gtest/gtest.h>

#include "events/plugin.hpp"
#include "events/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/texts/data_env.hpp"
#include "tests/events/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

// Stands for the server's word that the hero has entered `map`; the other fields keep their
// defaults.
net::Event::EnteredWorld entered(std::uint16_t map) {
    net::Event::EnteredWorld e;
    e.map = map;
    return e;
}

world::MapObject object_of(std::int16_t type) {
    world::MapObject o;
    o.type = type;
    return o;
}

using events::Bytes;
using namespace std::chrono_literals;
using namespace logged::events;

// Registered during static initialisation, ahead of main; gtest takes ownership of the
// environment.
const auto* const DATA = ::testing::AddGlobalTestEnvironment(new test_texts::DataEnv("events", sample::internal::events_texts()));

// Wraps a body in the short header, whose second byte is the length of the whole frame, header
// included: {0x92, 1} becomes C1 04 92 01. The length is written last, once the body is in, and
// must fit one byte.
Bytes c1(Bytes body) {
    Bytes f{0xC1, 0};
    f.insert(f.end(), body.begin(), body.end());
    f[1] = std::uint8_t(f.size());
    return f;
}
// The 16-bit fields go low byte first: 600 seconds become 58 02. A carrier of 0xFFFF names nobody,
// so by default a frame leaves the known carrier alone.
Bytes castle_state(std::uint8_t state, std::uint16_t secs, std::uint16_t target, std::uint16_t count,
                   std::uint16_t carrier = 0xFFFF, std::uint8_t kind = 0) {
    return c1({0x9B, state, std::uint8_t(secs), std::uint8_t(secs >> 8), std::uint8_t(target), std::uint8_t(target >> 8),
               std::uint8_t(count), std::uint8_t(count >> 8), std::uint8_t(carrier), std::uint8_t(carrier >> 8), kind});
}
// A fixed frame of 29 bytes with the three numbers low byte first: 500 experience become F4 01 00
// 00. `type` 254 marks a chaos result; the tests send 255 to have the frame skipped.
Bytes chaos_result(std::uint8_t won, std::uint32_t kills, std::uint32_t exp, std::uint32_t pk, std::uint8_t type = 254) {
    Bytes f(29, 0);
    f[0] = 0xC1, f[1] = 29, f[2] = 0x93, f[3] = won, f[4] = type;
    // The product binds tighter than the shift, so round i takes byte i of each number.
    for (std::size_t i = 0; i < 4; ++i)
        f[17 + i] = std::uint8_t(kills >> 8 * i), f[21 + i] = std::uint8_t(exp >> 8 * i), f[25 + i] = std::uint8_t(pk >> 8 * i);
    return f;
}
// Here the length takes two bytes and the 16-bit fields go high byte first, unlike in the castle
// frame. With `full` the frame ends in a ten-byte owner name, cut or padded with zeros, 24 bytes
// in all; without it the frame stops after 14.
Bytes gate_frame(std::uint16_t id, std::uint16_t cls, std::string_view owner, bool full = true) {
    Bytes f{0xC2, 0, 0, 0x1F, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(cls >> 8), std::uint8_t(cls), 0, 0, 0, 0, 0};
    if (full) {
        Bytes name(10, 0);
        std::copy_n(owner.begin(), std::min<std::size_t>(10, owner.size()), name.begin());
        f.insert(f.end(), name.begin(), name.end());
    }
    // The low length byte is enough, as the frame is at most 24 bytes long and the high one stays
    // 0.
    f[2] = std::uint8_t(f.size());
    return f;
}

// Runs the events plug-in without a server: frames go in through `feed`, packets come out through
// `sent`, and the state is read from the app's resources and the drawn texts.
class EventsApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_Figure_blood.OZT", 124, 81, 90, 20, 20}, {"newui_exit_00.OZT", 36, 58, 200, 0, 0}});
        // Fixed steps of 100 ms turn frame counts into time: 60 frames are 6 s, 300 are 30 s.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        // `line` keeps the packet queue and the in-world flag after its net half has moved into
        // the app.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        on_map(0);
        app.init_resource<inventory::Inventory>();
        app.add_plugins(events::EventsPlugin{});
        app.init_resource<Heard>();
        // A second reader of the sound messages, which only records their paths, so a test can
        // check what was to be played without any audio.
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<audio::Sfx> sfx, engine::ecs::ResMut<Heard> heard) {
            for (const audio::Sfx& s : sfx.read()) heard->paths.push_back(s.path.str());
        });
        // Tests depend on these values: the name shows up in the result window, and level and
        // class choose the entry bracket.
        auto stats = w().resource_mut<hud::Stats>();
        stats->name = "Ayla";
        stats->level = 5;
        stats->class_ = 4;
        frame();
    }
    struct Heard {
        std::vector<std::string> paths;
    };

    // Puts the hero on `map` (its terrain all walkable), as the world's switch does.
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.info.map = number;
        // 256 x 256 cells of zero, so each bit found later was set by the test or by the plug-in.
        // As the whole map resource is replaced, earlier marks vanish with it. No switch message
        // is sent; a test that needs one writes it itself.
        m.terrain.attr.assign(65536, 0);
        m.terrain.attr_kept.assign(65536, 0);
        app.insert_resource(std::move(m));
    }
    // Raw frames take the same way into the app as decoded events do in the overload below; both
    // wait as messages for the next frame.
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    void feed(net::Event e) { w().write_message(online::NetEvent{std::move(e)}); }
    const events::Events& ev() { return w().resource<events::Events>(); }
    const ui::Panes& panes() { return w().resource<ui::Panes>(); }
    // Cells are stored row by row, 256 to a row: (10, 20) is cell 5130.
    std::uint8_t attr(int x, int y) { return w().resource<world::Map>().terrain.attr[std::size_t(y * 256 + x)]; }
    // Takes the packets out of the queue, so each call shows what was sent since the last one.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    std::vector<std::string> texts(std::string_view id) {
        std::vector<std::string> out;
        for (auto [part, text] : w().query<const ui::Part, const engine::ui::Text>())
            if (part.id == id) out.push_back(text.text);
        return out;
    }
    bool shows(std::string_view id, std::string_view t) {
        const auto all = texts(id);
        return std::ranges::find(all, t) != all.end();
    }
    // Gives the list itself, which grows over the whole test; the checks therefore count every
    // sound so far.
    std::vector<std::string>& heard() { return w().resource_mut<Heard>()->paths; }

    std::optional<net::Net::Loose> line;
};

TEST_F(EventsApp, AShortWalkFrameSetsOnlyTheRectanglesItHolds) {
    support::LogCapture log;
    // The frame sets attribute 4 and claims five rectangles but holds one, from (10, 20) to (11,
    // 21), both corners included.
    feed(c1({0x46, 0x00, 0x04, 0x00, 5, 10, 20, 11, 21}));
    frame();
    EXPECT_EQ(attr(10, 20), 4);
    EXPECT_EQ(attr(11, 21), 4);
    // Reading past the end as zeros would have marked cell (0, 0).
    EXPECT_EQ(attr(0, 0), 0) << "the four missing rectangles read nothing";
    EXPECT_TRUE(log.has(SHORT_WALK, 5, 1));
    // Clears a single cell, since both corners are the same, so (11, 21) has to keep its mark.
    feed(c1({0x46, 0x00, 0x04, 0x01, 1, 10, 20, 10, 20}));
    feed(c1({0x46, 0x01, 0x04, 0x00, 1, 0, 0, 3, 3}));  // byte 3 must be 0
    frame();
    EXPECT_EQ(attr(10, 20), 0) << "action 1 clears";
    EXPECT_EQ(attr(11, 21), 4);
    EXPECT_EQ(attr(0, 0), 0);
}

TEST_F(EventsApp, CastleStatesKeepTheTimerAndTheCarrier) {
    on_map(11);
    feed(net::Event{entered(11)});
    frame();
    ASSERT_EQ(ev().match_map, std::optional<std::uint16_t>(11));
    support::LogCapture log;
    // The top bit of the carrier's id is a flag and not part of it: 0x8123 is kept as 0x0123.
    feed(castle_state(3, 600, 0xFFFF, 0, 0x8123, 2));
    frame();
    feed(castle_state(3, 599, 10, 4, 0xFFFF, 0));  // names nobody: the carrier stays
    frame();
    EXPECT_EQ(log.count(CASTLE_STATE, 3, support::any_text, support::any_text, support::any_text), 1)
        << "the same state is logged once";
    // The fields are seconds, target, count and state, taken from the second frame, whereas the
    // carrier still comes from the first.
    EXPECT_EQ(ev().castle, (events::CastleState{599, 10, 4, 3}));
    EXPECT_EQ(ev().carrier, (std::pair<std::uint16_t, std::uint8_t>{0x0123, 2}));
    frame();
    EXPECT_TRUE(shows(events::TIMER, "Foes left: 4 / 10"));
    EXPECT_TRUE(shows(events::TIMER, "09:59"));
    // 299 seconds read 04:59. A target of 0xFFFF means that there is none and must not be printed
    // as the number 65535.
    feed(castle_state(4, 299, 0xFFFF, 4));
    frame(2);
    EXPECT_TRUE(shows(events::TIMER, "04:59"));
    EXPECT_TRUE(shows(events::TIMER, "")) << "target none: an empty count line";
    EXPECT_FALSE(shows(events::TIMER, "Guards left: 4 / 65535"));
    // State 2 ends the match: the castle state is dropped and the timer goes with it.
    feed(castle_state(2, 0, 0, 0));
    frame(2);
    EXPECT_EQ(ev().castle, std::nullopt);
    EXPECT_TRUE(texts(events::TIMER).empty());
}

// The bag's back stands at depth 4, the registry's windows a step of 100 higher each: the timer
// in the corner they open over is covered by them whole, its lines never drawn over theirs.
TEST_F(EventsApp, TheCastleTimerStandsUnderTheWindowsOpenedOverIt) {
    on_map(11);
    feed(net::Event{entered(11)});
    feed(castle_state(3, 600, 10, 4));
    // Opens a window on the side, so that the depths are looked at while something stands over the
    // timer.
    w().resource_mut<ui::Panes>()->side("quest npc");
    frame(3);
    // Counted because the loop alone would also pass if the timer had drawn nothing.
    std::size_t nodes = 0;
    for (auto [part, z] : w().query<const ui::Part, const engine::ui::GlobalZIndex>()) {
        if (part.id != events::TIMER) continue;
        ++nodes;
        EXPECT_LT(z.value, 4);
    }
    EXPECT_EQ(nodes, 4u) << "the picture and the three lines";
}

TEST_F(EventsApp, StateFiveClosesTheSideWindowsAndTheBag) {
    on_map(11);
    w().resource_mut<ui::Panes>()->side("vault");
    // The bag has a flag of its own outside the panes, so it needs a check apart from the side
    // window.
    w().resource_mut<windows::Open>()->inventory = true;
    feed(castle_state(5, 60, 1, 1));
    frame();
    EXPECT_FALSE(panes().is_open("vault"));
    EXPECT_FALSE(w().resource<windows::Open>().inventory);
}

TEST_F(EventsApp, AFloorStageFallsOnceBlockingItsCellsAndSinkingItsRing) {
    on_map(18);
    // Types 3 and 31 stand for an object of the first and of the second ring; stage one may sink
    // the first alone.
    const auto ring0 = w().spawn(object_of(3), engine::render::Visibility::Inherited);
    const auto ring1 = w().spawn(object_of(31), engine::render::Visibility::Inherited);
    // State 8 is the first floor stage, with no countdown of a match in it.
    feed(castle_state(8, 0, 0, 0));
    frame();
    EXPECT_EQ(ev().fallen, 1);
    EXPECT_NEAR(ev().fall_until, w().resource<engine::time::Time<>>().elapsed_secs() + 0.4f, 1e-4);
    // Bit 8 is tested by mask, so other bits of the cell do not matter.
    EXPECT_EQ(attr(23, 75) & 8, 8);
    EXPECT_EQ(attr(44, 108) & 8, 8);
    EXPECT_EQ(attr(25, 77) & 8, 0) << "the next ring stands";
    EXPECT_TRUE(w().has<events::Sink>(ring0));
    EXPECT_FALSE(w().has<events::Sink>(ring1));
    EXPECT_EQ(heard(), (std::vector<std::string>{"Sound/eWallFall.wav"}));
    (void)w().remove<events::Sink>(ring0);
    feed(castle_state(8, 0, 0, 0));
    frame();
    EXPECT_FALSE(w().has<events::Sink>(ring0)) << "a stage never sinks twice";
    EXPECT_EQ(heard().size(), 1u);
    EXPECT_EQ(ev().castle, std::nullopt) << "stage frames never set the castle";
}

TEST_F(EventsApp, TheFailureBoxAtTheDeathGivesWayToTheServersChaosResult) {
    on_map(18);
    feed(net::Event{entered(18)});
    // A box already in the queue must hold back the result window until it is gone.
    w().resource_mut<ui::Asks>()->tell("a box first");
    feed(net::Event{net::Event::Death{std::nullopt, 0x0101}});
    frame();
    EXPECT_TRUE(ev().died_in_chaos);
    EXPECT_FALSE(panes().is_open(events::RESULT)) << "waits for the box";
    w().resource_mut<ui::Asks>()->queue.clear();
    frame();
    ASSERT_TRUE(panes().is_open(events::RESULT));
    EXPECT_EQ(*panes().rect(events::RESULT), (ui::Rect{205, 100, 435, 307}));
    // With no word from the server yet, the death alone gives a lost chaos match with zeros for
    // all numbers.
    EXPECT_EQ(ev().result, (events::Outcome{events::Castle{true, false, 0, 0, 0}}));
    frame();
    EXPECT_TRUE(shows(events::RESULT, "Defeat."));
    support::LogCapture log;
    // Type 255 is no result: it is logged as skipped and leaves the failure box as it is.
    feed(chaos_result(0, 0, 0, 0, 255));
    frame();
    EXPECT_TRUE(log.has(SKIPPED));
    feed(chaos_result(1, 3, 500, 1));
    frame(2);
    // The frame sends kills before experience, whereas the outcome holds experience first: 500,
    // then 3 kills and 1 hero kill.
    EXPECT_EQ(ev().result, (events::Outcome{events::Chaos{true, 500, 3, 1}})) << "replaces the box on screen";
    EXPECT_TRUE(shows(events::RESULT, "Kills: 3"));
    EXPECT_TRUE(shows(events::RESULT, "Hero kills: 1"));
}

TEST_F(EventsApp, AMapSwitchKeepsTheWaitingResultAndLeavingTheGameClearsAll) {
    on_map(18);
    feed(net::Event{entered(18)});
    // Keeps the result of the coming death pending, so there is still something waiting when the
    // map changes.
    w().resource_mut<ui::Asks>()->tell("a box");
    feed(castle_state(3, 100, 20, 45));
    feed(castle_state(9, 0, 0, 0));
    feed(c1({0x0B, 1, 3}));
    feed(net::Event{net::Event::Death{std::nullopt, 0x0101}});
    frame();
    ASSERT_TRUE(ev().pending);
    EXPECT_EQ(ev().sky, 8);
    // Replacing the map resets nothing by itself; the message after it is what makes the plug-in
    // clear the castle, the floor, the sky and the death flag.
    on_map(0);
    w().write_message(world::MapSwitched{});
    frame();
    EXPECT_TRUE(ev().pending) << "the result waits on the new map";
    // The match map is kept along with the result, even though the hero now stands on map 0.
    EXPECT_EQ(ev().match_map, std::optional<std::uint16_t>(18));
    EXPECT_EQ(ev().castle, std::nullopt);
    EXPECT_EQ(ev().fallen, 0);
    EXPECT_EQ(ev().sky, 0);
    EXPECT_FALSE(ev().died_in_chaos);
    w().resource_mut<ui::Asks>()->queue.clear();
    frame();
    EXPECT_TRUE(panes().is_open(events::RESULT)) << "and shows there";
    w().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    frame();
    // Comparing with a newly built value covers every field the comparison looks at, so whatever
    // is left over from the match shows up here.
    EXPECT_EQ(ev(), events::Events{});
}

TEST_F(EventsApp, TheEntryNpcOpensThePaneWithTheHerosBracketLive) {
    feed(net::Event{net::Event::WindowOpened{events::ENTRY_ZUZID}});
    frame(2);
    EXPECT_EQ(ev().entry, std::optional<std::uint8_t>(events::ENTRY_ZUZID));
    ASSERT_TRUE(panes().is_open(events::ENTER));
    const auto out = sent();
    EXPECT_EQ(out, (std::vector<Bytes>{{0xC1, 0x03, 0x31}})) << "the NPC talk is closed on the server";
    std::vector<std::uint8_t> live;
    // Just the bracket the hero may enter carries a button component. The others are drawn as
    // plain text, which is why the line of castle 7 is on screen as well.
    for (const events::EnterButton& b : w().query<const events::EnterButton>()) live.push_back(b.index);
    EXPECT_EQ(live, (std::vector<std::uint8_t>{0})) << "a level 5 class-4 hero: the first bracket";
    EXPECT_TRUE(shows(events::ENTER, "Castle 1 (levels 10-60)"));
    EXPECT_TRUE(shows(events::ENTER, "Castle 7 (levels 311-400)"));
    // Closing the pane from outside must also forget which entry it was for.
    w().resource_mut<ui::Panes>()->close(events::ENTER);
    frame(2);
    EXPECT_EQ(ev().entry, std::nullopt);
    EXPECT_TRUE(texts(events::ENTER).empty());
    feed(net::Event{net::Event::WindowOpened{5}});
    frame();
    EXPECT_FALSE(panes().is_open(events::ENTER)) << "other NPC windows are not entry panes";
}

TEST_F(EventsApp, TheCountdownBarShowsForItsStatesOnMatchMapsForThirtySeconds) {
    on_map(9);
    feed(c1({0x92, 1}));
    frame(2);
    EXPECT_EQ(texts(events::COUNT), (std::vector<std::string>{"The square's gates close in 30 s"}));
    // States without a line of their own give an empty text, which means no bar.
    for (std::uint8_t s : {7, 8, 9, 14}) EXPECT_EQ(events::countdown_text(s, 30), "") << int(s);
    EXPECT_EQ(events::countdown_text(11, 5), "The bridge of Zeruz Ozedar falls in 5 s");
    EXPECT_EQ(events::countdown_text(4, 5), "The gates of Zuzid Ezazod close in 5 s");
    // Together with the two frames before it this passes the 30 seconds the bar runs.
    frame(300);  // 30 s of 100 ms frames
    EXPECT_TRUE(texts(events::COUNT).empty());
    feed(c1({0x92, 0}));
    on_map(10);
    frame(2);
    EXPECT_TRUE(texts(events::COUNT).empty()) << "map 10 is no match map";
}

TEST_F(EventsApp, AVadurResultWithoutTheHerosRankShowsNoOwnLine) {
    on_map(9);
    // Byte 3 is 0 because the hero has no place, and byte 4 announces one row of 24 bytes: the
    // name in front, the score from byte 12 of the row. The frame is 29 bytes long, just like a
    // chaos result, so length alone cannot tell the two apart.
    Bytes f{0xC1, 0, 0x93, 0, 1};
    Bytes row(24, 0);
    std::copy_n("Rosk", 4, row.begin());
    row[12] = 42;
    f.insert(f.end(), row.begin(), row.end());
    f[1] = std::uint8_t(f.size());
    feed(f);
    frame(2);
    ASSERT_TRUE(panes().is_open(events::RESULT));
    EXPECT_EQ(*panes().rect(events::RESULT), (ui::Rect{205, 60, 435, 408}));
    EXPECT_TRUE(shows(events::RESULT, "Well fought, Ayla!"));
    EXPECT_TRUE(shows(events::RESULT, "Rosk"));
    EXPECT_TRUE(shows(events::RESULT, "42"));
    EXPECT_FALSE(shows(events::RESULT, "Your place"));
}

TEST_F(EventsApp, GateNamesAreKeptBoundedAndAShortFrameHasNoOwner) {
    support::LogCapture log;
    // The top bit of the id marks a fresh gate: 0x8042 is gate 0x42, just risen. The number in the
    // text is the class less 151, so 153 is gate 2 and 158 is gate 7.
    feed(gate_frame(0x8042, 153, "Ayla"));
    feed(gate_frame(0x0043, 158, "", false));
    feed(gate_frame(0x0044, 150, "Nobody"));  // not a gate
    frame();
    ASSERT_EQ(ev().gate_notes.size(), 2u);
    // The time of noting is copied from the actual note, which leaves it out of the comparison.
    EXPECT_EQ(ev().gate_notes[0], (events::GateNote{"Gate to Dizizi 2 of Ayla", ev().gate_notes[0].noted, 0x42, true}));
    // The short frame carries no name, so the text ends after "of ".
    EXPECT_EQ(ev().gate_notes[1].text, "Gate to Dizizi 7 of ");
    EXPECT_FALSE(ev().gate_notes[1].fresh);
    EXPECT_EQ(heard(), (std::vector<std::string>{"Sound/eWallFall.wav"})) << "only a fresh gate rises";
    // A hundred different ids must stop at the limit. The owner holds a quote and a line break,
    // which the log has to write as escapes to stay on one line.
    for (std::uint16_t i = 0; i < 100; ++i) feed(gate_frame(i, 152, "\"x\n"));
    frame();
    EXPECT_EQ(ev().gate_notes.size(), events::MAX_GATE_NOTES);
    EXPECT_TRUE(log.has(GATES_FULL, events::MAX_GATE_NOTES));
    EXPECT_TRUE(log.has(GATE, 1, "\"\\\"x\\n\"", 0)) << "the owner is escaped";
    frame(60);  // 6 s later the old names have expired
    feed(gate_frame(0x0050, 152, "Late"));
    frame();
    // The new gate is what remains: the full list of old notes neither blocks it nor stays beside
    // it.
    EXPECT_EQ(ev().gate_notes.size(), 1u);
}

TEST_F(EventsApp, AnEntryAnswerClosesThePaneAndShowsItsBoxOnlyForKnownResults) {
    feed(net::Event{net::Event::WindowOpened{events::ENTRY_VADUR}});
    frame();
    ASSERT_TRUE(panes().is_open(events::ENTER));
    // An answer closes the pane even if its result number is unknown; only the message box depends
    // on the number.
    feed(c1({0x90, 9}));
    frame();
    EXPECT_FALSE(panes().is_open(events::ENTER));
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty()) << "result 9 has no box";
    feed(c1({0xAF, 0x01, 2}));
    feed(c1({0xAF, 0x02, 3}));  // other sub-codes are not entry answers
    frame();
    ASSERT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(w().resource<ui::Asks>().queue.front().text, "Zeruz Ozedar is not open for your level.");
}

TEST_F(EventsApp, AnArchangelMessageShowsItsTextAndOneWithoutTextNoEmptyBox) {
    struct Case {
        std::uint8_t message;
        std::string_view text;  // empty: the game data lacks it
    };
    constexpr Case CASES[] = {
        {19, "The Archangel: hold the line!"},
        {20, "The Archangel: my weapon is back!"},
        {3, ""},   // text 653
        {59, ""},  // text 869
    };
    for (const Case& c : CASES) {
        SCOPED_TRACE(int(c.message));
        // Each case captures its own log, so a line of an earlier case cannot satisfy a later one.
        support::LogCapture log;
        // All cases run in one app, so the box of the case before has to go first.
        w().resource_mut<ui::Asks>()->queue.clear();
        feed(c1({0xF3, 0x40, 0x01, c.message}));
        frame();
        const auto& queue = w().resource<ui::Asks>().queue;
        if (c.text.empty()) {
            EXPECT_TRUE(queue.empty());
            EXPECT_TRUE(log.has(NO_TEXT, "Archangel message"));
        } else {
            ASSERT_EQ(queue.size(), 1u);
            EXPECT_EQ(queue.front().text, c.text);
        }
    }
}

TEST_F(EventsApp, TheLiveBracketSendsTheEntryAndTheZeruzYesItsTicket) {
    feed(net::Event{net::Event::WindowOpened{events::ENTRY_ZUZID}});
    // The pane has to be drawn before its button can be found and clicked. Its frames also send
    // the packet that ends the NPC talk, which is drained below to keep it out of the check on the
    // entry.
    frame(2);
    (void)sent();
    std::optional<glm::vec2> live;
    // This hero has one live bracket, so the loop ends with the middle of that button.
    for (auto [b, v] : w().query<const events::EnterButton, const hud::Virt>()) (void)b, live = glm::vec2{(v.left + v.right) / 2, (v.top + v.bottom) / 2};
    ASSERT_TRUE(live);
    click(*live);
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x9A, 0x01, 0xFF}}));
    EXPECT_FALSE(panes().is_open(events::ENTER));

    // A Zeruz Ozedar ticket off the safe zone: the box, no question sent.
    w().resource_mut<inventory::Inventory>()->items[20] = items::Item{.group = 13, .number = 29, .level = 2};
    const auto hero = w().spawn(player::Player{});
    w().get_mut<player::Player>(hero)->tile = {40, 40};
    w().write_message(windows::UseItem{29, 20, 13});
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_EQ(ev().chaos_ticket, std::nullopt);
    ASSERT_FALSE(w().resource<ui::Asks>().queue.empty());
    EXPECT_EQ(w().resource<ui::Asks>().queue.back().text, "Use the ticket in a safe zone.");
    // Bit 1 marks the hero's cell (40, 40) as safe zone, and now the same use of the ticket sends
    // the question.
    w().resource_mut<world::Map>()->terrain.attr[40 * 256 + 40] = 1;
    w().write_message(windows::UseItem{29, 20, 13});
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x05, 0x91, 4, 2}}));
    // Byte 4 is 0, so Zeruz Ozedar is open, and the player is asked before anything is sent.
    feed(c1({0x91, 4, 0, 3, 0}));
    frame();
    ASSERT_EQ(w().resource<ui::Asks>().queue.back().asker, events::ZERUZ_ASK);
    w().write_message(ui::Answer{events::ZERUZ_ASK, 0, true});
    frame();
    // The entry names the ticket by its level, 2, and its slot, 20, both remembered since the item
    // was used.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x06, 0xAF, 0x01, 2, 20}}));
}

}  // namespace
