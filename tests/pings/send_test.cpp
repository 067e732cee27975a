// Sending and receiving: own requests become marks, chimes and party chat lines under the one-
// line-a-second rule; the hero's pin is kept announced (again for newcomers, taken off when it
// goes); the party's tag lines become marks, the hero's echo and strangers' lines do not; the
// developer script; the reset on leaving play.
#include "support/sandbox/log_capture.hpp"
#include "tests/pings/app.hpp"

#include "engine/base/env.hpp"
#include "tests/pings/logged.hpp"

namespace pings_test {

using namespace logged::pings;
namespace {

using Send = PingsApp;

// With no party the ping still leaves a mark and a chime for the hero, while the chat side stays
// silent. The size is asserted first because the checks below index marks[0] and would read past
// an empty list.
TEST_F(Send, AlonePingsChimeButSendNothing) {
    place(10, 20);
    frame();
    ASSERT_EQ(marks().marks.size(), 1u);
    EXPECT_EQ(marks().marks[0].who, "Ayla");
    EXPECT_EQ(marks().marks[0].map, MAP);
    EXPECT_EQ(chimes(), 1u);
    EXPECT_TRUE(said().empty());
}

// The party window and the map's marks redraw when the marks change: marked changed every
// frame, they were drawn again every frame.
struct Changes {
    // Counts frames, not edits: is_changed() adds 0 or 1 a frame, so two writes to the marks
    // within one frame still count once.
    int marks = 0;
};

TEST_F(Send, QuietFramesLeaveTheMarksUnchangedAPingChangesThem) {
    app.init_resource<Changes>();
    // The counter runs in Last, behind the frame's other work, so a change made earlier in the
    // same frame is already counted when frame() returns.
    app.add_systems(engine::app::Last, [](engine::ecs::Res<pings::Marks> marks, engine::ecs::ResMut<Changes> out) {
        out->marks += marks.is_changed();
    });
    // Both passes are needed because a party brings in the announcing and sending code, which
    // could touch the marks on a quiet frame where the lone hero's code does not.
    for (const bool in_party : {false, true}) {
        SCOPED_TRACE(in_party ? "in a party" : "alone");
        if (in_party) party({"Rosk", "Ayla"});
        // Forming the party may itself change the marks, so three frames pass before the baseline
        // is taken.
        frame(3);
        const int settled = w().resource<Changes>().marks;
        frame(5);
        EXPECT_EQ(w().resource<Changes>().marks, settled);
        // The tile differs in each pass, x = 10 alone and x = 11 in the party.
        place(10 + int(in_party), 20);
        frame();
        EXPECT_EQ(w().resource<Changes>().marks, settled + 1);
        // 50 frames are 5 s at 0.1 s each. The mark's expiry also changes the marks, so it has to
        // happen here, ahead of the next pass's baseline.
        frame(50);  // past the one-line and two-second rules and the ping's life
    }
}

// The line reads map, x, y: "~[ping:3:10:20]" is tile (10, 20) on map 3. The leading tilde is what
// makes it a party line.
TEST_F(Send, InAPartyAPingGoesOutAsAPartyLine) {
    party({"Rosk", "Ayla"});
    frame();
    place(10, 20);
    frame();
    EXPECT_EQ(chimes(), 1u);
    EXPECT_EQ(said(), std::vector<std::string>{"~[ping:3:10:20]"});
}

// Tiles run from 0 to 255 on both axes. The three requests break the low end of x, the high end of
// y and the high end of x, and a refused one leaves no chime behind either.
TEST_F(Send, RequestsOffTheGridAreIgnored) {
    for (auto [x, y] : {std::pair{-1, 0}, {0, 256}, {256, 3}}) place(x, y);
    frame();
    EXPECT_TRUE(marks().marks.empty());
    EXPECT_EQ(chimes(), 0u);
}

// Two clocks are told apart here: the chat's one line a second and the ping's own two seconds.
// Each refusal has its own log line, so the test can see which rule stopped the ping.
TEST_F(Send, ASecondPingTooSoonIsDroppedOrThrottled) {
    party({"Rosk", "Ayla"});
    frame();
    place(10, 20);
    frame();
    (void)said(), (void)chimes();
    // Captured after the first, accepted ping, so what the log holds comes from the two later
    // attempts.
    support::LogCapture log;
    place(11, 20);  // 0.1 s after the line: dropped before it is applied
    frame();
    EXPECT_TRUE(log.has(DROPPED));
    EXPECT_EQ(marks().marks[0].x, 10) << "no mark either";
    frame(9);
    place(12, 20);  // 1.0 s after: the line may go, but the 2-second ping rule holds
    frame();
    EXPECT_TRUE(log.has(THROTTLED));
    EXPECT_EQ(marks().marks[0].x, 10);
    EXPECT_EQ(chimes(), 0u);
    EXPECT_TRUE(said().empty());
}

// A pin request close to the standing pin means "remove it", and one further off means "move it".
// The limit lies between two and three tiles: (53,47) is 3 away from (50,50) on both axes and
// moves it, (51,49) is 2 away from (53,47) and takes it off.
TEST_F(Send, APinIsAnnouncedAndTakenOffNearItself) {
    party({"Rosk", "Ayla"});
    frame();
    place(50, 50, true);
    frame();
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:3:50:50]"});
    EXPECT_EQ(chimes(), 0u) << "pins do not chime";
    // Three seconds pass, well over the one-line rule, so silence here shows that the pin is not
    // repeated and not just that a line is being held back.
    frame(30);
    EXPECT_TRUE(said().empty()) << "announced once";
    place(53, 47, true);  // three tiles away: the pin moves
    frame();
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:3:53:47]"});
    frame(30);
    place(51, 49, true);  // two tiles diagonally: taken off
    frame();
    EXPECT_TRUE(marks().marks.empty());
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:off]"});
    // The flag falls together with the pin, so a pin placed later counts as not yet announced.
    EXPECT_FALSE(marks().announced);
}

// A pin differs from a ping when the chat is busy: the ping is dropped, the pin is marked at once
// and its line waits. The hero's own view therefore does not depend on the chat's pace.
TEST_F(Send, APinRightAfterAPingLineShowsAtOnceAndGoesOutLater) {
    party({"Rosk", "Ayla"});
    frame();
    place(10, 20);
    frame();
    place(30, 30, true);
    frame();
    EXPECT_TRUE(marks().mine("Ayla"));
    EXPECT_EQ(said(), std::vector<std::string>{"~[ping:3:10:20]"});
    frame(10);
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:3:30:30]"}) << "tried again until the second was over";
}

// The pin's announcement follows the party's members. It goes out when a party forms around an
// existing pin and again when someone joins, since a newcomer has not seen the earlier line.
TEST_F(Send, NewcomersHearThePinAgainAndABrokenPartyForgetsIt) {
    place(30, 30, true);  // alone: kept to ourselves
    frame();
    EXPECT_TRUE(said().empty());
    party({"Rosk", "Ayla"});
    frame();
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:3:30:30]"}) << "announced when the party forms";
    // Two seconds clear the one-line rule, so the repeat for Mira can go out in the very next
    // frame.
    frame(20);
    party({"Rosk", "Ayla", "Mira"});
    frame();
    EXPECT_EQ(said(), std::vector<std::string>{"~[pin:3:30:30]"}) << "again for Mira";
    // A list holding just the hero stands for a broken party. The pin is dropped without a
    // "~[pin:off]" line, as said() stays empty.
    party({"Ayla"});
    frame();
    EXPECT_TRUE(said().empty());
    EXPECT_FALSE(marks().announced);
    EXPECT_FALSE(marks().mine("Ayla")) << "the pin went with the party";
}

// Six lines arrive in one frame and two become marks: Rosk's first ping and his pin on map 9. The
// hero's echo, a stranger's ping, Rosk's second ping and plain talk are left out, and the first
// three of those are logged.
TEST_F(Send, PartyLinesBecomeMarks) {
    party({"Rosk", "Ayla"});
    frame();
    support::LogCapture log;
    hear("Rosk", "~[ping:3:100:101]");
    hear("Rosk", "~[pin:9:40:41]");
    hear("Ayla", "~[ping:3:1:1]");
    hear("Oth", "~[ping:3:2:2]");
    // In the same frame as Rosk's first ping, so the throttle for members has to work between
    // messages and not just between frames.
    hear("Rosk", "~[ping:3:5:5]");
    hear("Rosk", "~hello");
    frame();
    ASSERT_EQ(marks().marks.size(), 2u);
    EXPECT_EQ(marks().marks[0].x, 100);
    EXPECT_EQ(marks().marks[1].map, 9);
    EXPECT_EQ(chimes(), 1u) << "only the ping of this map";
    EXPECT_TRUE(log.has(OWN_BACK, "[ping:3:1:1]"));
    EXPECT_TRUE(log.has(NOT_IN_PARTY, "[ping:3:2:2]", "\"Oth\""));
    EXPECT_TRUE(log.has(THEIRS_THROTTLED, "\"Rosk\"", "[ping:3:5:5]"));
}

TEST_F(Send, OnlyWholeChatPacketsAreRead) {
    party({"Rosk", "Ayla"});
    frame();
    Bytes whisper = chat_frame("Rosk", "~[ping:3:1:1]");
    // Changes the packet's kind byte. Rosk is a member and the text is a valid ping, so a mark
    // would appear if the kind were not checked.
    whisper[2] = 0x02;
    Bytes cut = chat_frame("Rosk", "");
    cut.resize(13);
    Bytes unended = chat_frame("Rosk\n\"x", "~[ping:3:4:4]");
    // This packet is still read, which the log line proves. Its sender's name is not Rosk's, so it
    // ends as a stranger's ping and leaves no mark.
    unended.pop_back();  // no zero byte: the text runs to the frame's end
    for (Bytes f : {whisper, cut, unended}) w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}});
    support::LogCapture log;
    frame();
    EXPECT_TRUE(marks().marks.empty());
    EXPECT_TRUE(log.has(NOT_IN_PARTY, "[ping:3:4:4]", "\"Rosk\\n\\\"x\""))
        << "a name is escaped in the log";
}

// The two checks bracket the life of a ping between 3.8 s and 4.1 s, leaving room for the frame in
// which it was heard.
TEST_F(Send, MarksExpireAfterTheirTime) {
    party({"Rosk", "Ayla"});
    frame();
    hear("Rosk", "~[ping:3:100:101]");
    frame();
    frame(38);
    EXPECT_EQ(marks().marks.size(), 1u) << "3.8 s on";
    frame(3);
    EXPECT_TRUE(marks().marks.empty()) << "4.1 s on";
}

// Each step carries the time in seconds at which it is due, then a verb and a tile. Steps are
// parted by semicolons, and the bad ones among them do not stop those that follow.
TEST_F(Send, TheDeveloperScriptPlacesRelativeAndAbsoluteTiles) {
    env::Scoped script("VORN_PINGS", "0.25 ping +2,-1; x; 0.45 pin 120,77 ; 0.55 spin 1,1; 2.75 pin off");
    support::LogCapture log;
    // At 0.3 s the step for 0.25 has run and the one for 0.45 has not, so exactly one mark is
    // expected.
    frame(3);
    ASSERT_EQ(marks().marks.size(), 1u);
    EXPECT_EQ(marks().marks[0].x, HERO.x + 2);
    EXPECT_EQ(marks().marks[0].y, HERO.y - 1);
    frame(3);
    EXPECT_EQ(marks().mine("Ayla"), (std::tuple<std::uint16_t, std::int32_t, std::int32_t>{MAP, 120, 77}));
    EXPECT_TRUE(log.has(VORN_PINGS, "\"0.55 spin 1,1\""));
    // Passes 2.75 s, when "pin off" acts as a pin request on the pin's own tile and so removes it.
    frame(25);
    EXPECT_FALSE(marks().mine("Ayla")) << "taken off on its own tile";
}

TEST(Steps, ReadAsTheScriptSays) {
    const glm::ivec2 hero{100, 50};
    struct Case {
        std::string_view step;
        std::optional<pings::Place> place;
        // Separates two kinds of failure: true means no step at all because the time cannot be
        // read, while an empty place with false means a timed step that places nothing.
        bool skipped = false;
    };
    // A sign makes a number relative to the hero, each axis by itself: from (100,50), "-3,7" gives
    // x = 100 - 3 = 97 but y = 7 as written. "pin off" gives the standing pin's tile, here (9,9).
    const Case cases[] = {
        {"5 ping +2,+1", pings::Place{102, 51, false}},
        {"5 pin -3,7", pings::Place{97, 7, true}},
        {"5 pin 120,77", pings::Place{120, 77, true}},
        {"5 pin off", pings::Place{9, 9, true}},
        {"5 ping 1", std::nullopt},
        {"5 ping a,b", std::nullopt},
        {"5 ping 1,", std::nullopt},
        {"5 wave 1,1", std::nullopt},
        {"5", std::nullopt},
        {"soon ping 1,1", std::nullopt, true},
    };
    for (const Case& c : cases) {
        const auto step = pings::read_step(c.step, hero, glm::ivec2(9, 9));
        ASSERT_EQ(!step, c.skipped) << c.step;
        if (step) { EXPECT_EQ(step->place, c.place) << c.step; }
    }
    EXPECT_EQ(pings::read_step("5 pin off", hero, std::nullopt)->place, std::nullopt) << "no pin to take off";
    // Pieces are trimmed and empty ones dropped, so stray semicolons produce no blank steps.
    EXPECT_EQ(pings::steps_of(" 1 ping 1,1 ;; ;2 pin off"), (std::vector<std::string>{"1 ping 1,1", "2 pin off"}));
}

TEST_F(Send, LeavingPlayForgetsEveryMark) {
    party({"Rosk", "Ayla"});
    frame();
    place(10, 20);
    hear("Rosk", "~[pin:3:40:41]");
    frame(2);
    ASSERT_EQ(marks().marks.size(), 2u);
    // Makes sure there are entities to remove, since the zero counts at the end would otherwise
    // prove nothing.
    ASSERT_GT(count<pings::WorldMark>(), 0u);
    // The change of screen is just requested here and takes effect in the frame that follows.
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame();
    EXPECT_TRUE(marks().marks.empty());
    // The throttle times and the time of the last line go too, so old waits do not carry over into
    // the next time in play.
    EXPECT_TRUE(marks().ping_at.empty());
    EXPECT_FALSE(marks().last_line);
    EXPECT_EQ(count<pings::WorldMark>(), 0u);
    EXPECT_EQ(count<pings::MarkLayer>(), 0u);
    EXPECT_EQ(count<pings::MarkTag>(), 0u);
}

}  // namespace
}  // namespace pings_test
