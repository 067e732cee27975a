// The server-event bridge in a headless app with a clock driven by hand: events in order from
// the scripted server, alive reports at 0, 20 and 40 s, the dead-line cut at 18 s, leaving on
// window close; and over bare channels: the corpse filter, the window title, VORN_LAG_MS and
// the VORN_LEAVE modes.
#include "online/online.hpp"
#include "online/plugin.hpp"

#include <gtest/gtest.h>

#include "support/server/event_kinds.hpp"

#include <algorithm>
#include <memory>
#include <thread>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "tests/net/logged.hpp"
#include "tests/online/logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "engine/time/time.hpp"
#include "engine/window/window.hpp"
#include "net/frames.hpp"
#include "net/session.hpp"
#include "support/server/test_server.hpp"
#include "vocab/world/bridge.hpp"
#include "vocab/world/world.hpp"

namespace {

using namespace logged::net;
using namespace logged::online;

using namespace std::chrono_literals;
using net::Event;
using Bytes = std::vector<std::uint8_t>;
using RealTime = engine::time::Time<engine::time::Real>;

using LogWatch = support::LogCapture;

// What reached the game, in order.
struct Seen {
    std::vector<Event> events;
};

// Copies the events out of the message buffers, which let a message go after a few frames, so a
// test can still look at the whole sequence long afterwards. The bridge's own messages are left
// untouched.
void collect(engine::ecs::MessageReader<online::NetEvent> in, engine::ecs::ResMut<Seen> seen) {
    for (const online::NetEvent& e : in.read()) seen->events.push_back(e.event);
}

struct Closes {
    int count = 0;
};

void count_closes(engine::ecs::MessageReader<engine::window::WindowCloseRequested> in, engine::ecs::ResMut<Closes> c) {
    c->count += int(in.read().size());
}

// The line handle's clock, moved by hand beside the app's real clock.
struct HandClock {
    // Held through a shared pointer because settings() hands the same instant to the line's clock:
    // when at() writes through it, each line built from those settings reads the new time at once.
    std::shared_ptr<net::Net::Instant> at = std::make_shared<net::Net::Instant>(std::chrono::steady_clock::now());
};

constexpr const char* PASSWORD = "s3cret-pass";

// A headless app with the bridge; the real clock stands still until the test moves it.
struct Bridge : ::testing::Test {
    // Debug lines too: the password must not reach a log line at any level.
    support::ScopedLogLevel debug{engine::log::Level::debug};
    // Declared ahead of app, so it already records while the app is built and is still there when
    // TearDown reads the collected lines.
    LogWatch log_all;
    engine::App app;
    HandClock clock;
    net::Net::Instant start;
    // Relies on clock being declared above, as members are initialised in that order. start and
    // net_start are two separate zeros, one for the app and one for the line; at() adds the same
    // offset to both, so they need not be equal.
    net::Net::Instant net_start = *clock.at;
    engine::ecs::Entity window;
    std::unique_ptr<testserver::Server> server;

    net::Settings settings() const {
        net::Settings s;
        s.connect_timeout = 2000ms;
        s.command_poll = 30ms;
        s.leave_wait = 1000ms;
        // The lambda owns a share of the instant instead of pointing at the fixture, so the clock
        // stays readable for as long as a line holds these settings.
        s.clock = [at = clock.at] { return *at; };
        return s;
    }

    // Runs no frame itself. The real-time resource has to be there before start can be read, and
    // at(0ms) must set the manual instant before the first update, or that frame would go by the
    // machine's clock.
    void build(std::string address, std::chrono::milliseconds lag = 0ms) {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.add_plugins(online::OnlinePlugin{.address = std::move(address), .settings = settings(), .lag = lag});
        app.init_resource<Seen>().init_resource<Closes>();
        app.add_systems(engine::app::Update, collect, count_closes);
        start = app.world().resource<RealTime>().context().startup;
        at(0ms);
        window = app.world().spawn(engine::window::Window{}, engine::window::PrimaryWindow{});
    }

    // Serves `game` on loopback and builds the app against it.
    void serve(testserver::Script game) {
        testserver::Config c;
        c.game = std::move(game);
        c.step_timeout = 3s;
        auto s = testserver::Server::start(std::move(c));
        // An ASSERT in a helper returns from the helper alone: after a failed start no app is
        // built and the test is marked as failed.
        ASSERT_TRUE(s) << s.error();
        server = std::move(*s);
        build(server->address());
    }

    // Moves both clocks to `t` after the start.
    void at(std::chrono::milliseconds t) {
        // The app takes the instant up in its next update, while the line's clock changes right
        // here. A test therefore calls app.update() after at() before it looks at results.
        app.world().insert_resource(
            engine::time::TimeUpdateStrategy{engine::time::TimeUpdateStrategy::ManualInstant{start + t}});
        *clock.at = net_start + t;
    }

    // Looked up anew on each call, because make() replaces the resource and the drop mode removes
    // it; a reference kept across either would dangle.
    net::Net& line() { return app.world().resource<online::Server>().get(); }
    std::vector<Event>& seen() { return app.world().resource<Seen>().events; }

    // Steps frames (the clocks standing still) until `done` or the wait runs out in real time.
    template <class F>
    bool until(F done, std::chrono::milliseconds wait = 3000ms) {
        // The limit is taken from the machine's clock, since the hand-driven one stands still in
        // this loop and would never reach an end.
        auto end = std::chrono::steady_clock::now() + wait;
        while (std::chrono::steady_clock::now() < end) {
            // The frame runs before the check, so events that were already waiting count in the
            // first round. The short sleep below leaves the server and the socket time to make
            // progress between frames.
            app.update();
            if (done()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }

    template <class T>
    const T* last() {
        // Searches from the newest event backwards. The pointer it returns goes into the Seen
        // vector, so it holds good just until the next update, which may append events and move
        // the storage.
        for (auto it = seen().rbegin(); it != seen().rend(); ++it)
            if (auto* t = std::get_if<T>(&*it)) return t;
        return nullptr;
    }

    bool status(std::string_view text) {
        // Compares the newest Status alone, so a text that is followed by another within one frame
        // is missed. The texts enter_world waits for are suitable: after "connected" the next
        // status needs the login command, and "playing as Ayla" is the last one of the login.
        return until([&] {
            auto* s = last<Event::Status>();
            return s && s->text == text;
        });
    }

    // Logs in and selects the one character of the tiny world.
    void enter_world() {
        ASSERT_TRUE(status("connected"));
        line().command(net::Cmd{net::Cmd::Login{"hero", PASSWORD}});
        // The select command waits for the character list, so the two commands go out one step at
        // a time, each after the server's answer to the one before.
        ASSERT_TRUE(until([&] { return last<Event::CharList>() != nullptr; }));
        line().command(net::Cmd{net::Cmd::Select{"Ayla"}});
        ASSERT_TRUE(status("playing as Ayla"));
        ASSERT_TRUE(line().in_world());
    }

    // The alive reports the server has received: their millisecond values.
    std::vector<std::uint32_t> pings() {
        std::vector<std::uint32_t> out;
        // The value sits low byte first in bytes 4 to 7: 20 4E 00 00 gives 0x4E20, which is 20000.
        // The length check keeps the indexing in range, and the top byte is widened to unsigned
        // first because shifting 0x80 or more by 24 does not fit a signed int.
        for (const Bytes& f : server->received())
            if (f.size() >= 12 && f[0] == net::C3 && f[2] == 0x0E)
                out.push_back(std::uint32_t(f[4] | f[5] << 8 | f[6] << 16 | std::uint32_t(f[7]) << 24));
        return out;
    }

    std::string title() { return app.world().get<engine::window::Window>(window).title; }

    void TearDown() override {
        // Leaves before the log is searched, so the lines written while leaving are covered too.
        // The resource may be absent, for instance when the server did not start and no app was
        // built.
        if (app.world().has_resource<online::Server>()) line().leave("test over", false);
        for (const std::string& l : log_all.lines())
            EXPECT_EQ(l.find(PASSWORD), std::string::npos) << "the password reached a log line: " << l;
    }
};

using testserver::idx;
using testserver::kinds;

// [SECTION] Against the scripted server

TEST_F(Bridge, EventsArriveInOrderOneFrameAfterAnother) {
    // Byte 1 of each frame is its own length, 24 here and 20 for the notice. The life value is 100
    // from byte 4 on, and the notice's text starts at byte 13 and ends at the first zero.
    Bytes life{0xC1, 24, 0x26, 0xFF, 100, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 7, 0, 0, 0, 9, 0, 10, 0};
    Bytes notice(20, 0);
    notice[0] = 0xC1, notice[1] = 20, notice[2] = 0x0D, notice[13] = 'h', notice[14] = 'i';
    auto script = testserver::tiny_world("Ayla");
    script.push_back(testserver::send(life));
    script.push_back(testserver::send(notice));
    serve(script);
    enter_world();
    ASSERT_TRUE(until([&] { return last<Event::Notice>() != nullptr; }));

    // One frame can give several events, and their order is part of the check. For the character
    // list, the life frame and the notice the Raw event comes ahead of the decoded ones; in the
    // world entry's group it comes last.
    std::vector<std::size_t> want = {
        idx<Event::Status>(),       // connecting
        idx<Event::ServerBack>(),   //
        idx<Event::Status>(),       // connected
        idx<Event::Status>(),       // logged in
        idx<Event::Raw>(),          // F3 00
        idx<Event::CharList>(),     //
        idx<Event::EnteredWorld>(), // F3 03 ...
        idx<Event::LifeManaMax>(), idx<Event::Stats>(), idx<Event::LifeMana>(), idx<Event::Ability>(),
        idx<Event::Shield>(), idx<Event::Raw>(),
        idx<Event::Status>(),       // playing as Ayla
        idx<Event::Raw>(), idx<Event::LifeMana>(), idx<Event::Ability>(), idx<Event::Shield>(),
        idx<Event::Raw>(), idx<Event::Notice>()};
    EXPECT_EQ(kinds(seen()), want);
    // Indexes 0 to 13 belong to the login and the world entry, so 14 is the raw life frame and 15
    // the LifeMana read from it.
    EXPECT_EQ(std::get<Event::Raw>(seen()[14]).frame, life);
    EXPECT_EQ(std::get<Event::LifeMana>(seen()[15]).life, 100u);
    EXPECT_EQ(std::get<Event::Notice>(seen().back()).text, "hi");
    EXPECT_EQ(title(), "Kessa Zuvivaz - playing as Ayla");
    EXPECT_FALSE(app.world().resource<world::Fetching>().on);
}

// The frames of the server's events go back to the line once the events are dropped, and the
// session reads new frames into them.
TEST_F(Bridge, FramesComeBackToTheLineOnceTheirEventsAreGone) {
    serve(testserver::tiny_world("Ayla"));
    enter_world();
    const std::size_t raws = std::size_t(std::count_if(seen().begin(), seen().end(), [](const Event& e) {
        return std::holds_alternative<Event::Raw>(e);
    }));
    ASSERT_GT(raws, 1u);
    // Seen keeps copies, so the events stored there do not hold the frames back. The extra updates
    // let the messages themselves age out of their buffers, which is when the frames return to the
    // line.
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_GT(line().shared().spare_frames(), 0u);
    // The spare frames are capped at FRAMES, so a burst of traffic cannot make the store grow
    // without end.
    EXPECT_LE(line().shared().spare_frames(), net::Shared::FRAMES);
}

// Only the frames: other events are left as they are, and an event whose frame was taken
// already (moved out by a reader) gives nothing.
TEST(Recycle, GivesBackTheFramesOfRawEventsOnly) {
    net::Shared line;
    engine::ecs::Messages<online::NetEvent> m;
    m.write({Event{Event::Raw{Bytes{0xC1, 0x04, 0x0D, 0x01}}}});
    m.write({Event{Event::Chat{"Ayla", "hello there, a line longer than the small string"}}});
    m.write({Event{Event::Raw{Bytes{}}}});
    m.write({Event{Event::Raw{Bytes(300, 7)}}});
    // update() moves the written messages into the older buffer, the one that recycle is given.
    m.update();
    online::recycle(m.older(), line);
    // Four messages give two frames: the 4-byte and the 300-byte one. The chat has no frame, and
    // the empty Raw counts as already taken.
    EXPECT_EQ(line.spare_frames(), 2u);
    // The long text makes a move visible: had recycle moved the chat out, the string would now be
    // empty.
    EXPECT_EQ(std::get<Event::Chat>(m.older()[1].value.event).text, "hello there, a line longer than the small string");
    // A spare frame is handed out with its old bytes cleared, so its next user starts from
    // nothing.
    EXPECT_TRUE(line.take_frame().empty());
}

TEST_F(Bridge, AliveReportsAtZeroTwentyAndFortySeconds) {
    serve(testserver::tiny_world("Ayla"));
    enter_world();
    // Waits for the first report before the clock moves; otherwise that report could carry a later
    // time than 0.
    ASSERT_TRUE(until([&] { return pings().size() == 1; }));
    // One millisecond short of the period, so nothing is due yet. The step to 39 s is the same
    // trial for the second period, which began at 20 s.
    at(19'999ms);
    app.update();
    at(20'000ms);
    app.update();
    at(39'000ms);
    app.update();
    at(40'000ms);
    app.update();
    ASSERT_TRUE(until([&] { return pings().size() >= 3; }));
    // The wait above ends as soon as three reports are there; this pause gives a surplus one time
    // to arrive, so the exact comparison would catch it.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(pings(), (std::vector<std::uint32_t>{0, 20'000, 40'000}));
}

TEST_F(Bridge, UnansweredRequestCutsTheLineOnceAtEighteenSeconds) {
    LogWatch log;
    serve(testserver::tiny_world("Ayla"));
    enter_world();
    // The script has no answer to this attack. The silence counts from here, at 0 s on the hand
    // clock: 17.9 s passes without a cut and 18 s brings it.
    line().attack(0x0123, 2);
    at(15'000ms);
    app.update();
    at(17'900ms);
    app.update();
    EXPECT_EQ(log.count(LINE_DEAD), 0);
    at(18'000ms);
    app.update();
    EXPECT_EQ(log.count(LINE_DEAD), 1);
    ASSERT_TRUE(until([&] {
        auto* s = last<Event::Status>();
        return s && s->text.starts_with("offline: ");
    }));
    EXPECT_EQ(title(), "Kessa Zuvivaz - offline");
    // Another 12 s of silence must not cut or log a second time.
    at(30'000ms);
    app.update();
    EXPECT_EQ(log.count(LINE_DEAD), 1);
}

TEST_F(Bridge, ClosingTheWindowSendsTheLogoutAndLeavesWithinASecond) {
    LogWatch log;
    serve(testserver::tiny_world("Ayla"));
    enter_world();
    app.world().write_message(engine::window::WindowCloseRequested{window});
    // Times the one frame that handles the close, on the machine's clock, because leaving takes
    // place inside that update. The bound equals the leave_wait of settings().
    auto t0 = std::chrono::steady_clock::now();
    app.update();
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1000ms);
    EXPECT_EQ(log.count(LET_US_GO), 1);
    EXPECT_TRUE(server->wait_closed(2s));
    auto got = server->received();
    ASSERT_FALSE(got.empty());
    // Skips the first two bytes, the frame's code and length, and compares the logout itself.
    EXPECT_EQ(Bytes(got.back().begin() + 2, got.back().end()), (Bytes{0xF1, 0x02, 0x00}));
    EXPECT_TRUE(line().has_left());
}

// [SECTION] Over bare channels

// The bridge with a line whose events the test writes itself.
struct Loose : Bridge {
    // Points into keep, which owns the test's ends of the channels; null until make() has run.
    net::Net::Loose* loose = nullptr;
    std::unique_ptr<net::Net::Loose> keep;

    void make(std::chrono::milliseconds lag = 0ms) {
        // Nothing listens there: the line the plug-in opens ends at once and is replaced.
        build("127.0.0.1:1", lag);
        app.update();
        keep = std::make_unique<net::Net::Loose>(net::Net::loose(settings()));
        loose = keep.get();
        // Replaces the first line and moves just the handle into the app. The event sender, the
        // packet queue and the flags stay in keep, so the test can play the session's part, even
        // after the resource is gone.
        app.world().insert_resource(online::Server{std::move(loose->net)});
        // Set by hand, as no login runs over bare channels.
        loose->in_world->store(true);
        seen().clear();  // what the first line said before it was replaced
    }
    // Only queues the event; it reaches Seen through the next app.update().
    void push(Event e) { loose->events.send(std::move(e)); }
    // What the handle queued, without the alive reports.
    std::vector<Bytes> sent() {
        // Draining empties the queue, so a second call returns just what was queued since. The
        // size check guards the indexing and also keeps empty packets in the result, which the
        // window-close test expects.
        auto q = loose->packets.drain();
        std::erase_if(q, [](const Bytes& p) { return p.size() > 2 && p[0] == net::C3 && p[2] == 0x0E; });
        return q;
    }
    // Replaces the base's clean-up, because these tests log in nowhere: there is no session to
    // leave and no password to look for.
    void TearDown() override {}
};

// An empty target means the hero, as opposed to a number such as the 5 used for someone else.
Event hit_on_hero() { return Event{Event::Hit{std::nullopt, 30, 0, 0}}; }

TEST_F(Loose, HitsOnTheCorpseAreDroppedUntilLifeReturns) {
    make();
    push(Event{Event::Hit{std::nullopt, 10, 0, 0}});
    push(Event{Event::Death{std::nullopt, 7}});
    push(hit_on_hero());
    push(Event{Event::Raw{{0xC1, 16, 0x11, 0, 0x00, 0x82, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}}});
    push(Event{Event::Raw{{0xC1, 9, 0x18, 0, 7, 0, 0x78, 0x82, 0x00}}});
    push(Event{Event::Action{std::uint16_t(0x0200), 7}});
    push(Event{Event::Hit{std::uint16_t(5), 10, 0, 0}});   // aimed at someone else
    push(Event{Event::LifeMana{0, 10}});                  // still dead
    push(hit_on_hero());
    push(Event{Event::LifeMana{1, 10}});
    push(hit_on_hero());
    app.update();
    // Six of the eleven events remain. After the death the hero's hit, both raw frames and the
    // action go, and so does the hit after LifeMana 0, since zero life does not end the corpse.
    // LifeMana 1 does, so the last hit passes; the hit on 5 was never held back.
    EXPECT_EQ(kinds(seen()), (std::vector<std::size_t>{idx<Event::Hit>(), idx<Event::Death>(), idx<Event::Hit>(),
                                                       idx<Event::LifeMana>(), idx<Event::LifeMana>(),
                                                       idx<Event::Hit>()}));
}

TEST_F(Loose, RespawnEndsTheCorpse) {
    make();
    push(Event{Event::Death{std::nullopt, 7}});
    push(Event{Event::Respawn{0, 1, 2}});
    push(hit_on_hero());
    app.update();
    // With the filter still on, the hit would be dropped and the last kind would be Respawn, so
    // looking at the last event is enough.
    EXPECT_EQ(kinds(seen()).back(), idx<Event::Hit>());
}

TEST_F(Loose, NoEventIsHeldForAnotherMap) {
    make();
    Event::EnteredWorld w;
    w.map = 5;
    push(Event{w});
    // Bytes 5 and 6 name map 7, while the hero has just entered map 5. Even so, all three events
    // arrive in this one frame.
    push(Event{Event::Raw{{0xC3, 9, 0x1C, 0x0F, 1, 0x00, 0x07, 1, 2}}});
    push(Event{Event::Status{"after"}});
    app.update();
    EXPECT_EQ(seen().size(), 3u);
    EXPECT_FALSE(app.world().resource<world::Fetching>().on);
}

TEST_F(Loose, StatusSetsTheWindowTitle) {
    make();
    push(Event{Event::Status{"connected"}});
    app.update();
    EXPECT_EQ(title(), "Kessa Zuvivaz - connected");
    push(Event{Event::Status{"offline: server closed the connection"}});
    app.update();
    EXPECT_EQ(title(), "Kessa Zuvivaz - offline");
}

TEST_F(Loose, LagHoldsEveryEventBackInOrder) {
    make(250ms);
    at(999ms);
    // The first line's events were held back by the same 250 ms. They have to come out and be
    // cleared here, or they would mix with the events pushed below.
    app.update();  // what the first line said before it was replaced
    seen().clear();
    at(1000ms);
    push(Event{Event::Status{"a"}});
    push(Event{Event::Status{"b"}});
    // Each push is followed by a frame at the same clock time, which fixes the moment the delay
    // counts from: a and b at 1000 are due at 1250, c at 1100 is due at 1350.
    app.update();
    at(1100ms);
    push(Event{Event::Status{"c"}});
    app.update();
    at(1249ms);
    app.update();
    EXPECT_TRUE(seen().empty());
    at(1250ms);
    app.update();
    ASSERT_EQ(seen().size(), 2u);
    at(1350ms);
    app.update();
    ASSERT_EQ(seen().size(), 3u);
    EXPECT_EQ(std::get<Event::Status>(seen()[2]).text, "c");
}

TEST_F(Loose, WindowCloseLeavesTheLine) {
    make();
    loose->ended.reset();
    app.world().write_message(engine::window::WindowCloseRequested{window});
    app.update();
    EXPECT_TRUE(app.world().resource<online::Server>()->has_left());
    // Leaving queues the logout and then an empty packet. Going back to character select, tested
    // further down, queues the frame alone, with 01 as its last byte.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 0x05, 0xF1, 0x02, 0x00}, {}}));
}

TEST_F(Loose, AppExitLeavesTheLine) {
    make();
    loose->ended.reset();
    app.world().write_message(engine::app::AppExit{0});
    app.update();
    EXPECT_TRUE(app.world().resource<online::Server>()->has_left());
}

struct LeaveMode : Loose {
    std::optional<env::Scoped> var;
    void with(std::string_view value) {
        // Set before make() so the variable is in place when the plug-in is built. It stays set
        // until the fixture goes.
        var.emplace("VORN_LEAVE", value);
        make();
    }
};

TEST_F(LeaveMode, CloseAsksToCloseThePrimaryWindowAfterItsDelay) {
    with("5 close");
    loose->ended.reset();
    at(4900ms);
    app.update();
    EXPECT_EQ(app.world().resource<Closes>().count, 0);
    at(5000ms);
    app.update();
    // One frame may write the close request after count_closes has run; the second makes sure it
    // is counted. The look at 9 s then shows that the switch fires once.
    app.update();
    EXPECT_EQ(app.world().resource<Closes>().count, 1);
    EXPECT_TRUE(app.world().resource<online::Server>()->has_left());
    at(9000ms);
    app.update();
    EXPECT_EQ(app.world().resource<Closes>().count, 1);
}

TEST_F(LeaveMode, DropRemovesTheLineAndExits) {
    with("0.5 drop");
    at(500ms);
    app.update();
    EXPECT_FALSE(app.world().has_resource<online::Server>());
    EXPECT_TRUE(app.should_exit());
    // The packet queue belongs to keep, so it can still be read although the line's resource has
    // been removed.
    EXPECT_TRUE(sent().empty()) << "no logout on a dropped line";
}

TEST_F(LeaveMode, SwitchGoesBackToCharacterSelect) {
    with("1 switch");
    at(1000ms);
    app.update();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 0x05, 0xF1, 0x02, 0x01}}));
}

TEST_F(LeaveMode, FreezeBlocksTheFrame) {
    // The blanks at both ends are accepted, and the 0.05 is in seconds. The block has to be
    // measured on the machine's clock, as the hand clock stands still, and just from below, as a
    // frame may take longer.
    with(" 1 freeze 0.05 ");
    at(1000ms);
    auto t0 = std::chrono::steady_clock::now();
    app.update();
    EXPECT_GE(std::chrono::steady_clock::now() - t0, 50ms);
}

TEST_F(LeaveMode, UnknownModeIsLogged) {
    LogWatch log;
    with("1 vanish");
    at(1000ms);
    app.update();
    // The mode is not judged when the variable is parsed, where any word will do, but when its
    // time has come.
    EXPECT_EQ(log.count(UNKNOWN_LEAVE_MODE, "vanish"), 1);
}

// [SECTION] Pure parts

TEST(Title, OfflineTextsShowOffline) {
    struct Case {
        std::string_view status, title;
    };
    // A text that merely starts with "offline" shortens the title, colon or not, which is why
    // "offlineX" is cut as well.
    for (auto c : std::vector<Case>{{"connected", "Kessa Zuvivaz - connected"},
                                    {"offline: no server", "Kessa Zuvivaz - offline"},
                                    {"offline", "Kessa Zuvivaz - offline"},
                                    {"offlineX", "Kessa Zuvivaz - offline"},
                                    {"playing as Ayla", "Kessa Zuvivaz - playing as Ayla"}})
        EXPECT_EQ(online::title_for(c.status), c.title) << c.status;
}

TEST(Lag, ParsesPositiveMilliseconds) {
    struct Case {
        std::optional<std::string_view> value;
        long ms;
    };
    // The whole value must be a number: a plus sign passes, while a leading blank, a fraction or a
    // minus sign gives 0, the same as no variable at all.
    for (auto c : std::vector<Case>{{std::nullopt, 0}, {"0", 0}, {"250", 250}, {"+250", 250}, {" 250", 0},
                                    {"-5", 0}, {"2.5", 0}, {"x", 0}})
        EXPECT_EQ(online::lag_from(c.value).count(), c.ms) << c.value.value_or("(unset)");
}

TEST(LeaveSwitch, ParsesDelayAndMode) {
    struct Case {
        std::string_view value;
        std::optional<double> after;
        std::string_view mode;
    };
    // The mode is all that follows the delay, so "freeze 20" keeps its argument. A delay without a
    // mode, a negative one or one with an exponent gives no switch.
    for (auto c : std::vector<Case>{{"5 close", 5.0, "close"},
                                    {"  2.5   freeze 20  ", 2.5, "freeze 20"},
                                    {"5", std::nullopt, ""},
                                    {"soon close", std::nullopt, ""},
                                    {"-1 close", std::nullopt, ""},
                                    {"1e3 close", std::nullopt, ""}}) {
        auto l = online::leave_from(c.value);
        ASSERT_EQ(l.has_value(), c.after.has_value()) << c.value;
        if (!l) continue;
        EXPECT_EQ(l->after, *c.after) << c.value;
        EXPECT_EQ(l->mode, c.mode) << c.value;
    }
}

TEST(World, EventsAreBoundForTheirMaps) {
    using Bound = std::pair<bool, std::uint16_t>;
    // The pair tells whether the event leads to a map and which one; 9 is the current map,
    // returned when it does not.
    EXPECT_EQ(world::bound_for(Event{Event::Respawn{7, 1, 2}}, 9), Bound(true, 7));
    Event::EnteredWorld w;
    w.map = 3;
    EXPECT_EQ(world::bound_for(Event{w}, 9), Bound(true, 3));
    // The map is read high byte first, so 01 02 gives 0x0102. The three rows below each break one
    // condition: the flag in byte 4, the C3 code, and a length that reaches byte 6.
    EXPECT_EQ(world::bound_for(Event{Event::Raw{{0xC3, 9, 0x1C, 0x0F, 1, 0x01, 0x02}}}, 9), Bound(true, 0x0102));
    EXPECT_EQ(world::bound_for(Event{Event::Raw{{0xC3, 9, 0x1C, 0x0F, 0, 0x01, 0x02}}}, 9), Bound(false, 9));
    EXPECT_EQ(world::bound_for(Event{Event::Raw{{0xC1, 9, 0x1C, 0x0F, 1, 0x01, 0x02}}}, 9), Bound(false, 9));
    EXPECT_EQ(world::bound_for(Event{Event::Raw{{0xC3, 6, 0x1C, 0x0F, 1, 0x01}}}, 9), Bound(false, 9));
    EXPECT_TRUE(world::ready(Event{Event::Respawn{7, 1, 2}}, 0));
    EXPECT_TRUE(world::ready(Event{Event::Status{"x"}}, 0));
}

}  // namespace
