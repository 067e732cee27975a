// The web front's NPC lists: the answer's lines read into marks (fields, signs, line ends,
// gate labels, hidden destinations, names never shown, a runaway list), and the round trip in
// an app: asked once per map, the answer shown instead of the marks file, a failure logged and
// asked again after a pause.
#include <gtest/gtest.h>

#include "fixture.hpp"
#include "mapview/served.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/mapview/logged.hpp"

namespace {

using namespace logged::mapview;

using mapview::Mark;
using mapview::parse_served;

TEST(Tables, HiddenDestinations) {
    support::TableDigest d;
    for (std::uint16_t m : mapview::HIDDEN_TARGETS) d.row(m);
    EXPECT_EQ(d.rows(), 6u);
    EXPECT_TRUE(d.check("80e2d02a12fd3b5c"));
}

TEST(ServedLines, EachLineOnItsOwn) {
    const struct {
        const char* line;
        std::optional<Mark> mark;
        const char* why;
    } cases[] = {
        {"npc\tGuard\t+12\t-3", Mark{"Guard", 12.5f, -2.5f, std::nullopt, 0, false}, "signs"},
        {"gate\tBridge\t5\t6\t2", Mark{"To Devias", 5.5f, 6.5f, 2, 0, true}, "a known map names the gate"},
        {"gate\tBridge\t5\t6\t-2", Mark{"Bridge", 5.5f, 6.5f, std::nullopt, 0, true}, "no number: own name, no target"},
        {"gate\tBridge\t5\t6\t", Mark{"Bridge", 5.5f, 6.5f, std::nullopt, 0, true}, "empty map field"},
        {"gate\tBridge\t5\t6\t65536", Mark{"Bridge", 5.5f, 6.5f, std::nullopt, 0, true}, "too big for a map"},
        {"gate\tVoid\t5\t6\t65000", Mark{"Void", 5.5f, 6.5f, 65000, 0, true}, "an unknown map keeps the name and target"},
        {"NPC\tGuard\t1\t2", std::nullopt, "the kind is case-sensitive"},
        {"gate\tBridge\t5\t6", std::nullopt, "a gate needs five fields"},
        {"npc\tGuard\t1\t2\t3", std::nullopt, "an NPC has four"},
        {"npc\tGuard\t1", std::nullopt, ""},
        {"npc\tGuard\t-\t2", std::nullopt, "a lone sign"},
        {"npc\tGuard\t1x\t2", std::nullopt, ""},
        {"npc\tGuard\t \t2", std::nullopt, ""},
        {"npc\tGuard\t2147483648\t2", std::nullopt, "out of range"},
        {"npc\tGuard\t+-1\t2", std::nullopt, ""},
        {"npc\tChaos Card Master\t1\t2", std::nullopt, "never shown"},
        {"npc\tChaos Card Master II\t1\t2", Mark{"Chaos Card Master II", 1.5f, 2.5f, std::nullopt, 0, false}, ""},
        {"npc\t\t1\t2", Mark{"", 1.5f, 2.5f, std::nullopt, 0, false}, "an empty name counts"},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto got = parse_served(c.line, true);
        if (!c.mark) {
            EXPECT_TRUE(got.marks.empty()) << c.line << " " << c.why;
            continue;
        }
        ASSERT_EQ(got.marks.size(), 1u) << c.line << " " << c.why;
        EXPECT_EQ(got.marks[0], *c.mark) << c.line << " " << c.why;
    }
}

TEST(ServedLines, LineEndsAndCounts) {
    const auto lf = parse_served("npc\tA\t1\t1\ngate\tB\t2\t2\t3\nnpc\tC\t3\t3", true);
    const auto crlf = parse_served("npc\tA\t1\t1\r\ngate\tB\t2\t2\t3\r\nnpc\tC\t3\t3\r\n", true);
    EXPECT_EQ(lf.marks, crlf.marks) << "CR LF and LF alike; a last line without a line feed counts";
    ASSERT_EQ(lf.marks.size(), 3u);
    EXPECT_EQ(lf.npcs, 2u);
    EXPECT_EQ(lf.gates, 1u);
    EXPECT_EQ(parse_served("npc\tA\t1\t1\r\r\n", true).marks.size(), 0u) << "one CR only is taken off";
    EXPECT_TRUE(parse_served("", true).marks.empty());
}

TEST(ServedLines, DestinationsOfLaterContent) {
    const char* body = "gate\tA\t1\t1\t57\ngate\tB\t1\t1\t2\ngate\tC\t1\t1\t+63";
    EXPECT_EQ(parse_served(body, false).marks.size(), 1u) << "maps 57 and 63 hidden";
    EXPECT_EQ(parse_served(body, true).marks.size(), 3u);
}

TEST(ServedLines, ARunawayListIsCut) {
    std::string body;
    for (int i = 0; i < 700; ++i) body += "npc\t" + std::string(300, 'n') + "\t1\t2\n";
    const auto got = parse_served(body, true);
    EXPECT_EQ(got.marks.size(), mapview::SERVED_MOST);
    EXPECT_EQ(got.cut, 700 - mapview::SERVED_MOST);
    EXPECT_EQ(got.marks[0].name.size(), mapview::SERVED_NAME_BYTES);
    const auto bad = parse_served("npc\tAb\xff\t1\t2", true);
    ASSERT_EQ(bad.marks.size(), 1u);
    EXPECT_EQ(bad.marks[0].name, "Ab\xEF\xBF\xBD") << "bytes that are no text are replaced";
}

}  // namespace

// [SECTION] In the app

namespace mapview_test {
namespace {

class Served : public MapApp {
protected:
    mapview::MiniMap& mini() { return w().resource<mapview::MiniMap>(); }
    std::size_t asked() { return front->requests().size(); }
};

TEST_F(Served, TheListIsAskedForOnceAndShownInsteadOfTheFile) {
    answer(200, "npc\tGuard\t+12\t-3\ngate\tBridge\t5\t6\t2\n");
    w().insert_resource(net::World{3});
    mini().marks = {{"From the file", 1.5f, 1.5f, std::nullopt, 0, false}};
    open_ready();
    ASSERT_TRUE(frames_until([&] { return mini().served.has_value(); }));
    EXPECT_EQ(front->requests().at(0).path, "/npcs?map=0&world=3");
    EXPECT_EQ(front->requests().at(0).method, "GET");
    frame(5);
    EXPECT_EQ(asked(), 1u) << "once per map";
    std::vector<std::string> names;
    for (auto& [e, p] : pins())
        if (p.kind.kind == mapview::PinKind::Npc || p.kind.kind == mapview::PinKind::Gate) names.push_back(p.name);
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string>{"Guard", "To Devias"}));
    EXPECT_EQ(w().resource<mapview::Served>().gate_near(0, 5, 6), std::optional<std::uint16_t>(2));

    // Another map: nothing until its own answer, which is kept for it.
    answer(200, "");
    w().resource<world::Map>().number = 7;
    frame();
    EXPECT_FALSE(mini().served) << "the old map's list is not this one's";
    ASSERT_TRUE(frames_until([&] { return mini().served.has_value(); }));
    EXPECT_TRUE(mini().served->empty()) << "an empty answer is a list too: no marks at all";
    EXPECT_TRUE(w().resource<mapview::Served>().lists.contains(0));
    w().resource<world::Map>().number = 0;
    frame();
    ASSERT_TRUE(mini().served);
    EXPECT_EQ(mini().served->size(), 2u) << "back on map 0: its list at once";
    EXPECT_EQ(asked(), 2u);
}

TEST_F(Served, AFailureIsLoggedAndAskedAgainAfterAPause) {
    support::LogCapture log;
    open_ready();
    ASSERT_TRUE(frames_until([&] { return log.has(MARKS_FAILED, 0, "HTTP 404"); }));
    frame(10);
    EXPECT_EQ(asked(), 1u) << "a front that fails at once is not asked every frame";
    answer(200, "npc\tGuard\t1\t1");
    step(std::chrono::milliseconds(5000));
    ASSERT_TRUE(frames_until([&] { return mini().served.has_value(); }));
    EXPECT_EQ(asked(), 2u);
    EXPECT_EQ(mini().served->size(), 1u);
}

TEST_F(Served, TheLookUpModeAsksWithTheWindowShut) {
    w().insert_resource(wiki::Lookup{true});
    frame();
    ASSERT_TRUE(front->wait_requests(1, std::chrono::seconds(5))) << "the wiki look-up needs the gates";
    EXPECT_EQ(roots(), 0u);
}

}  // namespace
}  // namespace mapview_test
