// The usage line: what a frame, a disconnection and a map load add, the line's pairs, the
// record kept until the front takes it, the one left by the last run; and the census line.
#include "telemetry/telemetry.hpp"

#include "bugreport/census.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "logged.hpp"
#include "net/event.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"

#include <fmt/core.h>

namespace {

namespace fs = std::filesystem;

// Takes the value of the first tab-separated field that starts with the key and its "=". The "="
// belongs to the match: asking for "mapload" passes over "maploads=2" and finds "mapload=1.5". The
// value is copied into a string of its own, so it may outlive the line.
std::string pair_of(const std::string& line, std::string_view key) {
    for (std::string_view f : text::split(line, '\t'))
        if (f.starts_with(fmt::format("{}=", key))) return std::string(f.substr(key.size() + 1));
    return "(absent)";
}

TEST(UsageLine, DisconnectionReasons) {
    struct Case { std::string_view status, reason; };
    // Digit runs become one #, so reasons that differ in a number read alike: "reset 12 34" gives
    // "reset # #". A repeated "offline:" goes whole, and the control character is dropped. The
    // literal "a\x01" "b" is split because a hex escape takes every hex digit that follows;
    // joined, it would be the single character 0x1b.
    const Case cases[] = {
        {"offline: timed out after 30s (os error 60)", "timed out after #s (os error #)"},
        {"offline", "offline"},
        {"offline:", ""},
        {"offline:offline: reset 12 34", "reset # #"},
        {"offline: a\x01" "b", "ab"},
    };
    for (const Case& c : cases) EXPECT_EQ(telemetry::reason_of(c.status), c.reason) << c.status;
    EXPECT_EQ(telemetry::reason_of("offline: " + std::string(100, 'x')).size(), 60u);
}

TEST(UsageLine, FrameTimesHitchesAndPercentile) {
    telemetry::Session s;
    // With the 300 ms frame below there are 21 frames: 95% of them is 19.95, so the twentieth,
    // still a 16 ms one, reaches it and the long frame does not move the percentile.
    for (int i = 0; i < 20; ++i) s.frame(0.016, 5);
    s.frame(0.3, 5);
    EXPECT_EQ(telemetry::p95(s.histogram), 16u);
    // The histogram has 1001 slots, 0 to 1000 ms, so a longer frame must be held to the last slot;
    // 2500 as an index would be past the end.
    s.frame(2.5, 5);
    EXPECT_EQ(s.histogram[1000], 1u) << "a frame of 2.5 s counts as 1000 ms";
    const std::string line = telemetry::line_of(s, {});
    EXPECT_EQ(pair_of(line, "hitches"), "2");
    EXPECT_EQ(pair_of(line, "load"), "5.0");
    EXPECT_EQ(telemetry::p95({}), 0u);
}

// A hitch is a frame of 250 ms or more: frames on either side of that edge and of others a
// developer might pick (200 ms, a second).
TEST(UsageLine, AHitchIsAFrameOfAQuarterSecondOrMore) {
    struct Case {
        double secs;
        std::size_t counter;
        bool hitch;
    };
    // The slot is the time cut down to whole milliseconds, not rounded: 0.2499 s goes to 249 and
    // stays under the edge, 0.9999 s goes to 999.
    const Case cases[] = {
        {0.2, 200, false}, {0.22, 220, false}, {0.2499, 249, false}, {0.25, 250, true},
        {0.9999, 999, true}, {1.0, 1000, true}, {0.0004, 0, false},
    };
    for (const Case& c : cases) {
        telemetry::Session s;
        s.frame(c.secs, 5);
        EXPECT_EQ(s.histogram[c.counter], 1u) << c.secs;
        EXPECT_EQ(pair_of(telemetry::line_of(s, {}), "hitches"), c.hitch ? "1" : "0") << c.secs;
    }
}

TEST(UsageLine, ThePercentileIsTheNinetyFifthOfTheFrames) {
    // Frame times that tell the 95th from its neighbours, and the frame where exactly 95% is reached.
    struct Case {
        const char* what;
        std::vector<std::pair<std::size_t, std::uint32_t>> frames;  // (ms, count)
        std::uint32_t p95;
    };
    std::vector<std::pair<std::size_t, std::uint32_t>> one_each;
    for (std::size_t ms = 1; ms <= 100; ++ms) one_each.emplace_back(ms, 1u);
    // The percentile is the first slot at which the running count reaches 95% of the frames. With
    // 19 of 20 at 10 ms the count is there at once; with 18 it stands at 90%, and the one frame at
    // 40 ms brings it to 19, so the answer is 40 and not 500.
    const Case cases[] = {
        {"one frame each of 1 to 100 ms", one_each, 95},
        {"19 of 20 frames at 10 ms are exactly 95%", {{10, 19}, {500, 1}}, 10},
        {"18 of 20 are not", {{10, 18}, {40, 1}, {500, 1}}, 40},
        {"one frame", {{33, 1}}, 33},
    };
    for (const Case& c : cases) {
        std::array<std::uint32_t, 1001> h{};
        for (auto [ms, n] : c.frames) h[ms] = n;
        EXPECT_EQ(telemetry::p95(h), c.p95) << c.what;
    }
    telemetry::Session s;
    // The extra half millisecond keeps each time in the middle of its slot: 0.0155 s is 15 ms
    // after the cut to whole milliseconds, even where ms / 1000.0 is not exact.
    for (int ms = 1; ms <= 100; ++ms) s.frame(ms / 1000.0 + 0.0005, 5);
    EXPECT_EQ(pair_of(telemetry::line_of(s, {}), "p95"), "95") << "the line's figure";
}

TEST(UsageLine, MapsLargestFirstAndUnderASecondLeftOut) {
    telemetry::Session s;
    // Seconds are cut to whole ones, so 250.7 prints as 250 and 0.4 drops out. Maps 2 and 5 both
    // print 40, and map 2 comes first although 5 has 0.9 s more: the order goes by the whole
    // seconds, not the fractions.
    s.by_map = {{0, 250.7}, {3, 0.4}, {2, 40.0}, {5, 40.9}};
    EXPECT_EQ(pair_of(telemetry::line_of(s, {}), "maps"), "0:250,2:40,5:40");
    // Fifteen maps are told, the sixteenth (the shortest) is not, in a pair longer than the
    // others may be.
    s.by_map.clear();
    std::string fifteen;
    for (std::uint16_t m = 1; m <= 16; ++m) {
        s.by_map[std::uint16_t(1000 + m)] = 100017.0 - m;
        if (m <= 15) fifteen += fmt::format("{}{}:{}", m > 1 ? "," : "", 1000 + m, 100017 - m);
    }
    // Each entry is 11 characters, so fifteen with their commas make 179. Were the text within 80,
    // the next check could not show that this pair escapes the cut.
    ASSERT_GT(fifteen.size(), 80u);
    EXPECT_EQ(pair_of(telemetry::line_of(s, {}), "maps"), fifteen);
    telemetry::LineIn in;
    in.model = std::string(100, 'm');
    EXPECT_EQ(pair_of(telemetry::line_of(s, in), "model"), std::string(80, 'm')) << "other pairs are cut at 80";
}

TEST(UsageLine, ARunThatNeverEnteredTheWorld) {
    telemetry::Session s = telemetry::Session::make();
    telemetry::LineIn in;
    in.final = true;
    in.since_start = 12.4;
    in.width = 1024;
    in.height = 768;
    const std::string line = telemetry::line_of(s, in);
    EXPECT_TRUE(line.starts_with("session\tsid=")) << line;
    EXPECT_EQ(pair_of(line, "sid").size(), 16u);
    // The first entry spells out std::pair so that the bare braces after it have a type. No frame
    // was counted, yet fps and p95 must come out as 0; load and why are left out of the line,
    // while mapload is told as 0.0.
    for (auto [k, v] : {std::pair{"world", "0"}, {"fps", "0"}, {"p95", "0"}, {"final", "1"}, {"len", "12"},
                        {"screen", "1024x768"}, {"class", "desktop"}, {"load", "(absent)"}, {"why", "(absent)"},
                        {"mapload", "0.0"}})
        EXPECT_EQ(pair_of(line, k), v) << k;
    EXPECT_FALSE(line.ends_with("\t"));
}

TEST(UsageLine, TheIntervalIsAPositiveNumberOfSecondsElse300) {
    struct Case { std::optional<std::string_view> value; float interval; };
    const Case cases[] = {{std::nullopt, 300}, {"60", 60}, {"0.5", 0.5f}, {"0", 300}, {"-5", 300}, {"abc", 300}, {"inf", 300}};
    for (const Case& c : cases) {
        env::Scoped every("VORN_TELEMETRY_EVERY", c.value);
        EXPECT_EQ(telemetry::Session::make().interval, c.interval) << c.value.value_or("(unset)");
    }
}

TEST(UsageLine, LoadTimesAreCountedOnceAndAveraged) {
    telemetry::Session s;
    s.map_loaded(1.0f);
    s.map_loaded(2.0f);
    const std::string line = telemetry::line_of(s, {});
    EXPECT_EQ(pair_of(line, "maploads"), "2");
    EXPECT_EQ(pair_of(line, "mapload"), "1.5");
    EXPECT_EQ(pair_of(telemetry::line_of(s, {}), "maploads"), "2") << "a second line counts them once";
}

class Record : public support::Sandbox {
protected:
    Record() : Sandbox("vorn-telemetry", {"VORN_OFFSCREEN", "VORN_USER", "VORN_TELEMETRY", "VORN_FRONT"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_STORE", root.string());
    }
};

TEST_F(Record, TheLineWaitsUntilTheFrontTakesIt) {
    // The refusal comes first, so the second pass starts with a record on disk, and its absence
    // afterwards means that the accepted send removed it.
    for (int status : {500, 200}) {
        auto front = testhttp::Server::start({{"POST", "/telemetry", [status](const testhttp::Request&) {
                                                   return testhttp::Reply{status, "no"};
                                               }}})
                         .value();
        testhttp::OverHttps https(*front);
        telemetry::send("session\tsid=1", true);
        ASSERT_EQ(front->requests().size(), 1u);
        EXPECT_EQ(front->requests()[0].body, "session\tsid=1\n");
        EXPECT_EQ(fs::exists(root / "telemetry.txt"), status != 200) << status;
    }
}

// The plug-in's watch of the line's events in a headless app, a quiet run that sends nothing.
TEST_F(Record, OfflineStatusesCountAsDisconnectionsAndTheHerosMovesSetTheMap) {
    set("VORN_OFFSCREEN", "1");
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.add_plugins(telemetry::TelemetryPlugin{});
    const auto feed = [&](net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); };
    feed(net::Event{net::Event::Status{"offline: reset 12"}});
    feed(net::Event{net::Event::Status{"online"}});
    feed(net::Event{net::Event::Status{"offline: timed out after 30s"}});
    net::Event::EnteredWorld entered;
    entered.map = 3;
    feed(net::Event{entered});
    app.update();
    const telemetry::Session& s = app.world().resource<telemetry::Session>();
    EXPECT_EQ(s.disconnections, 2u);
    EXPECT_EQ(s.why, "timed out after #s") << "the last one's reason";
    EXPECT_EQ(s.map, std::optional<std::uint16_t>(3));
    // The first field says who moved, the second the map: an id is someone else, whose map 7 must
    // not be taken; nullopt is the hero, whose map 5 is.
    feed(net::Event{net::Event::Moved{std::uint16_t(0x0123), std::uint16_t(7), 10, 10, true}});
    app.update();
    EXPECT_EQ(app.world().resource<telemetry::Session>().map, std::optional<std::uint16_t>(3)) << "another's move";
    feed(net::Event{net::Event::Moved{std::nullopt, std::uint16_t(5), 10, 10, true}});
    app.update();
    EXPECT_EQ(app.world().resource<telemetry::Session>().map, std::optional<std::uint16_t>(5)) << "the hero's move";
}

// The options' usage-stats switch in a playing headless app whose line is due every frame:
// off, no line is even kept for sending; on, it is kept and sent (the front refuses it).
TEST_F(Record, TheStatsSwitchOffSendsNoLine) {
    // A front that refuses leaves the record on disk, where the loop can look for it; a 200 could
    // have it removed before the check.
    auto front = testhttp::Server::start({{"POST", "/telemetry", [](const testhttp::Request&) {
                                               return testhttp::Reply{500, "no"};
                                           }}})
                     .value();
    testhttp::OverHttps https(*front);
    set("VORN_TELEMETRY_EVERY", "0.000001");
    // Off goes first: both passes share one store, and the record the "on" pass leaves behind
    // would make the "off" check fail if the order were turned.
    for (bool stats : {false, true}) {
        engine::app::App app;
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(login::Screen::Playing);
        menu::Menu options;
        options.stats = stats;
        app.insert_resource(std::move(options));
        app.add_plugins(telemetry::TelemetryPlugin{});
        app.update();  // the first frame enters the world at no time
        app.update();  // the line is due: one, kept until the front takes it
        EXPECT_EQ(fs::exists(root / "telemetry.txt"), stats) << "stats " << stats;
    }
    // The send may still be under way when update returns, hence the wait. The count of 1 below
    // covers both passes, so the pass with the switch off sent nothing.
    EXPECT_TRUE(front->wait_requests(1, std::chrono::milliseconds(20000))) << "the line that was kept went";
    EXPECT_EQ(front->requests().size(), 1u);
}

TEST(Quiet, DeveloperRunsSendOnlyWhenAsked) {
    env::Scoped off("VORN_OFFSCREEN", "1"), user("VORN_USER", std::nullopt), t("VORN_TELEMETRY", std::nullopt);
    EXPECT_TRUE(telemetry::quiet());
    env::Scoped on("VORN_TELEMETRY", "");
    EXPECT_FALSE(telemetry::quiet());
}

// [SECTION] Census

TEST(Census, LineKeepsEmptyPairsAndDropsRoundTripsUnmeasured) {
    // The expected figures come from these facts: 600 frames over 10 s give fps=60, entered_after
    // 25.4 gives world=25, and the commit is cut to seven characters. With rtt unset, the line
    // ends at zone.
    bugreport::CensusFacts f;
    f.install = "i";
    f.commit = "07411d9f";
    f.screen = "1024x768";
    f.scale = 2;
    f.frames = 600;
    f.world_secs = 10;  // the time in the world, not since the first entry
    f.entered_after = 25.4f;
    f.zone = "Europe/Berlin";
    const std::string line = bugreport::census_line(f);
    EXPECT_TRUE(line.starts_with("install=i\tplatform=\tos=\tmaker=\tmodel=\tarch=\tbuild=build 1897 (1.3.59) 07411d9\t"))
        << line;
    EXPECT_NE(line.find("\tscale=2.0\tfps=60\tres=100\tcap=0\twork=\tworld=25\tlocale=\tzone=Europe/Berlin"), std::string::npos)
        << line;
    EXPECT_TRUE(line.ends_with("zone=Europe/Berlin"));
    f.rtt = std::array<std::uint32_t, 3>{40, 90, 2};
    f.frames = 1;
    f.world_secs = 0;
    const std::string with = bugreport::census_line(f);
    EXPECT_TRUE(with.ends_with("\trtt=40\trtt95=90\tstalls=2")) << with;
    EXPECT_NE(with.find("\tfps=1\t"), std::string::npos) << "one frame over at least a second";
    EXPECT_EQ(bugreport::clean_value("a\tb\u0085c" + std::string(100, 'd'), 80), "abc" + std::string(77, 'd'));
}

TEST(Census, Delay) {
    struct Case { std::optional<std::string_view> v; float d; };
    // Unlike the telemetry interval, 0 is kept as a value here. A number with text after it, "5s",
    // is refused whole and gives 60, not 5.
    const Case cases[] = {{std::nullopt, 60}, {"0", 0}, {"2.5", 2.5f}, {"soon", 60}, {"5s", 60}};
    for (const Case& c : cases) EXPECT_EQ(bugreport::census_delay(c.v), c.d);
}

}  // namespace
