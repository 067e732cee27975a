// The login flow end to end: the online, login and web plug-ins in a headless app against the
// scripted game server and the loopback HTTP front, with the engine clock driven by hand.
#include "login/login.hpp"
#include "login/plugin.hpp"
#include "login/screens.hpp"
#include "login/systems.hpp"
#include "net/session.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "engine/ui/components.hpp"
#include "i18n/i18n.hpp"
#include "online/plugin.hpp"
#include "phone_app/phone_app.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/test_server.hpp"
#include "vorn/files.hpp"
#include "web/plugin.hpp"
#include "web/web.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using namespace std::chrono_literals;
using login::Front;
using login::Screen;
namespace fs = std::filesystem;

// A loopback port where nothing listens.
std::uint16_t closed_port() {
    // Binding to port 0 makes the kernel choose a free port, getsockname reads that number back,
    // and closing the socket leaves nobody listening there, so a later connect to it is refused at
    // once.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The braces zero the address, and the port of 0 they leave is the request for a free one.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    ::close(fd);
    // The kernel stores the port in network byte order, so it is swapped before it is joined into
    // an address string.
    return ntohs(a.sin_port);
}

// A whole client app in a private environment. Members are built from top to bottom and destroyed
// in reverse, so the order below matters: the app goes first, while its environment, the web front
// and the temporary directory still exist.
struct Flow {
    support::TempDir tmp{"vorn-flow"};  // removed after everything below
    // Initialised from tmp and used by the overrides below, so it has to stay between them.
    fs::path home = tmp.path();
    // Points the client's data at the temporary directory, which is where account_file() looks for
    // the saved account.
    env::Scoped data{"XDG_DATA_HOME", home.string()};
    env::Scoped home_var{"HOME", home.string()};
    // The overrides without a value keep settings from the shell that runs the tests from steering
    // the app.
    env::Scoped bus{"DBUS_SESSION_BUS_ADDRESS", std::nullopt};
    env::Scoped runtime{"XDG_RUNTIME_DIR", (home / "run").string()};
    env::Scoped user{"VORN_USER", std::nullopt};
    env::Scoped pass{"VORN_PASS", std::nullopt};
    env::Scoped offscreen{"VORN_OFFSCREEN", std::nullopt};
    env::Scoped gates{"VORN_GATES", std::nullopt};
    env::Scoped restart{"VORN_RESTART", std::nullopt};
    env::Scoped front_https{"VORN_FRONT_HTTPS", std::nullopt};
    std::unique_ptr<testhttp::Server> web_front;
    // Optional because their values are known only in the constructor body: the front's port
    // exists once web_front has started.
    std::optional<env::Scoped> front_var, server_var;
    engine::app::App app;

    // `server`: the game server's address; `version`: the front's "/version" answer.
    // `key`: the identity key the line trusts (none: the built-in one).
    Flow(const std::string& server, std::string version = "", testhttp::Handler other = {},
         std::optional<net::IdentityKey> key = std::nullopt) {
        // The handler outlives the constructor's arguments, so it captures copies. "/version" is
        // answered first, so a test's own handler never sees that path, and an absent handler is
        // checked for before it could be called.
        web_front = testhttp::Server::start([version, other](const testhttp::Request& r) {
                        if (r.path == "/version") return testhttp::Reply{200, version};
                        if (other) return other(r);
                        return testhttp::Reply{404, ""};
                    }).value();
        // Both addresses have to be in the environment before the plug-ins are added below.
        front_var.emplace("VORN_FRONT", web_front->host_port());
        server_var.emplace("VORN_SERVER", server);
        // until() gives up after 5 s of real time, so a dial that hangs has to fail well within
        // that.
        net::Settings quick;
        quick.connect_timeout = 500ms;
        quick.command_poll = 50ms;
        if (key) quick.identity_key = *key;
        app.add_plugins(engine::app::HeadlessPlugins());
        // With a step of zero, app.update() runs a frame but leaves engine time where it is. Only
        // advance() moves the clock, which lets the tests compare retry times exactly.
        app.world().resource<engine::time::TimeUpdateStrategy>() = engine::time::TimeUpdateStrategy::manual(0s);
        // Raises the cap on a single step, so that a jump such as advance(140) counts in full.
        app.world().resource<engine::time::Time<engine::time::Virtual>>().context().max_delta = 24h;
        app.add_plugins(online::OnlinePlugin{.address = std::nullopt, .settings = quick, .lag = 0ms});
        app.add_plugins(login::LoginPlugin{});
        app.add_plugins(web::WebPlugin{});
        app.update();
    }

    Front& front() { return app.world().resource<Front>(); }
    // Gives the state already switched to. A switch that was only requested shows after a later
    // frame, so tests poll this through until().
    Screen state() { return app.world().resource<engine::app::State<Screen>>().current; }
    // The Server resource owns the line. Tests keep the old pointer only to compare it with the
    // new one and see that the line was replaced, and must not use it after that.
    net::Net* line() { return app.world().resource<online::Server>().line.get(); }
    double now() { return app.world().resource<engine::time::Time<>>().elapsed_secs_f64(); }

    // One frame `secs` later on the engine clock.
    void advance(double secs) {
        // The step applies to exactly one frame. For example advance(4.9) followed by advance(0.1)
        // puts the clock 5 s on in two frames, with a chance to check in between.
        auto& s = app.world().resource<engine::time::TimeUpdateStrategy>();
        s = engine::time::TimeUpdateStrategy::manual(std::chrono::duration_cast<engine::time::Duration>(
            std::chrono::duration<double>(secs)));
        app.update();
        // Without this, the frames run by a later until() would each move the clock by the same
        // step again.
        s = engine::time::TimeUpdateStrategy::manual(0s);
    }
    // Frames without moving the engine clock until `done` holds (real time limit).
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 5s) {
        // The limit is in real time because the sockets work in real time while the engine clock
        // stands still.
        auto end = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first frame, so one that already holds returns true
        // without an update. It also stops at the first frame that satisfies it, so short-lived
        // messages can still be checked afterwards.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            app.update();
            // Gives the servers time to answer instead of spinning through frames.
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }
    // Fills in the form and calls login::connect directly. The line has to be up first, so callers
    // wait for front().up before this.
    void log_in(std::string user, std::string pass) {
        front().user = std::move(user);
        front().pass = std::move(pass);
        auto& q = app.world().resource<engine::ecs::Messages<phone_app::PutAway>>();
        // There is no system here to supply the writer, so it is built by hand on the world's
        // message queue.
        engine::ecs::MessageWriter<phone_app::PutAway> put_away(&q);
        login::connect(front(), *line(), &app.world().resource<net::LastLogin>(), put_away);
    }
    // Returns an empty string when the file is missing. Binary mode keeps the bytes as written, so
    // the test can check the line end too.
    std::string account_file() {
        std::ifstream in(home / "vorn-client" / "account.txt", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

// Counts the login attempts the server has received, told by the bytes F1 01 at positions 2 and 3.
// The size check comes first because shorter frames have no byte 3.
std::size_t logins(const testserver::Server& srv) {
    std::size_t n = 0;
    for (auto& f : srv.received())
        if (f.size() > 3 && f[2] == 0xF1 && f[3] == 0x01) ++n;
    return n;
}

TEST(LoginFlow, ServerDownCantReachAndRedialEveryFiveSeconds) {
    Flow flow("127.0.0.2:" + std::to_string(closed_port()));
    ASSERT_TRUE(flow.until([&] { return flow.front().down; }));
    EXPECT_EQ(flow.state(), Screen::Login);
    EXPECT_EQ(flow.front().message, i18n::tr("login.can_t_reach_the_server"));
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        // The clock has not moved since the refusal, so the redial is due exactly 5 s from now.
        // Advancing 4.9 s must keep the line, and the last 0.1 s must replace it.
        double dial_at = flow.front().redial_at;
        EXPECT_DOUBLE_EQ(dial_at, flow.now() + 5.0);
        net::Net* before = flow.line();
        flow.advance(4.9);
        EXPECT_EQ(flow.line(), before) << "not before 5 s";
        flow.advance(0.1);
        EXPECT_NE(flow.line(), before) << "a new line after 5 s";
        EXPECT_EQ(flow.front().redial_at, login::NEVER);
        // Waits on redial_at and not on down: redial_at is NEVER while the dial is under way, and
        // the next refusal sets a time again.
        ASSERT_TRUE(flow.until([&] { return flow.front().redial_at != login::NEVER; }));
        EXPECT_TRUE(flow.front().down);
    }
}

TEST(LoginFlow, LocalServerDownSaysHowToStartIt) {
    Flow flow("127.0.0.1:" + std::to_string(closed_port()));
    ASSERT_TRUE(flow.until([&] { return flow.front().down; }));
    EXPECT_EQ(flow.front().message, i18n::tr("login.no_server_start_it_cd"));
}

TEST(LoginFlow, MaintenanceLinesSetTheCountdown) {
    // The front's answer holds tab-separated lines, and the 600 seconds left become "about 10
    // minutes".
    Flow flow("127.0.0.2:" + std::to_string(closed_port()), "release\tx\nmaintenance-left\t600\n");
    ASSERT_TRUE(flow.until([&] { return flow.front().down; }));
    // Two waits are needed. The refused dial first shows the plain message, and the front's answer
    // arrives over HTTP some frames later and replaces it.
    ASSERT_TRUE(flow.until([&] { return flow.front().message != i18n::tr("login.can_t_reach_the_server"); }));
    EXPECT_EQ(flow.front().message, "Kessa Zuvivaz is updating. Back in about 10 minutes...");
    EXPECT_GT(flow.front().restart_back, 0u);
}

TEST(LoginFlow, AlreadyConnectedRetriesFiveSecondsApartAndGivesUpAt150) {
    testserver::Config cfg;
    // The script answers four logins with result 3, the "already connected" refusal: the player's
    // own attempt, two retries in the loop below, and the last one at 150 s.
    cfg.game = {testserver::hello()};
    for (int i = 0; i < 4; ++i)
        for (auto& s : testserver::login("hero", "secret", 3)) cfg.game.push_back(s);
    auto srv = testserver::Server::start(std::move(cfg)).value();
    Flow flow(srv->address());
    ASSERT_TRUE(flow.until([&] { return flow.front().up; }));
    flow.log_in("hero", "secret");
    EXPECT_EQ(flow.front().message, i18n::tr("login.connecting"));
    ASSERT_TRUE(flow.until([&] { return flow.front().retry.has_value(); }));
    EXPECT_EQ(flow.front().message, i18n::tr("login.your_last_game_is_still"));
    // Engine time stands still while until() runs, so this is the exact time of the first refusal,
    // from which the 150 s are counted.
    const double first = flow.now();
    // In round 1 the clock reaches first + 4.9 with one login sent, then first + 5, where the
    // second goes out and its refusal books first + 10. Round 2 does the same and books first +
    // 15.
    for (int i = 1; i <= 2; ++i) {
        flow.advance(4.9);
        EXPECT_EQ(logins(*srv), static_cast<std::size_t>(i));
        flow.advance(0.1);
        // The time is NEVER while an attempt awaits its answer, so this holds only once the new
        // refusal is in.
        ASSERT_TRUE(flow.until([&] { return flow.front().retry && flow.front().retry->first != login::NEVER; }));
        EXPECT_DOUBLE_EQ(flow.front().retry->first, first + 5.0 * (i + 1));
        EXPECT_DOUBLE_EQ(flow.front().retry->second, first + 150.0);
        EXPECT_EQ(flow.front().message, i18n::tr("login.your_last_game_is_still"));
    }
    // The loop ended at first + 10, so 140 s more lands right on the deadline. The refusal of this
    // attempt ends the cycle, and the server's own text is shown in place of the retry message.
    flow.advance(140);  // the next attempt goes out 150 s after the first refusal
    ASSERT_TRUE(flow.until([&] { return !flow.front().retry; }));
    EXPECT_EQ(flow.front().message, "That account is already connected.");
    EXPECT_TRUE(srv->wait(2s).empty());
    EXPECT_EQ(logins(*srv), 4u);
    // Ten seconds would have been enough for two more attempts.
    flow.advance(10);
    EXPECT_EQ(logins(*srv), 4u) << "no attempt after giving up";
}

TEST(LoginFlow, EmptyCharacterListGoesToSelectWithCreatePanel) {
    testserver::Config cfg;
    cfg.game = {testserver::hello()};
    for (auto& s : testserver::login("hero", "secret", 1)) cfg.game.push_back(s);
    // After the accepted login the client must ask for its characters with F3 00 before the script
    // sends the empty list.
    cfg.game.push_back(testserver::expect(0xF3, 0x00));
    cfg.game.push_back(testserver::send(testserver::char_list({})));
    auto srv = testserver::Server::start(std::move(cfg)).value();
    Flow flow(srv->address());
    ASSERT_TRUE(flow.until([&] { return flow.front().up; }));
    flow.log_in("hero", "secret");
    ASSERT_TRUE(flow.until([&] { return flow.state() == Screen::Select; }));
    EXPECT_TRUE(flow.front().create_open);
    EXPECT_EQ(flow.front().focus, login::Field::NewName);
    EXPECT_EQ(flow.front().message, "Create your first character.");
    EXPECT_EQ(flow.account_file(), "hero\n") << "the account name only, never the password";
    EXPECT_TRUE(srv->wait(2s).empty());
}

TEST(LoginFlow, EnteringTheWorldSwitchesToPlayingAndClearsTheLoginScreen) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto srv = testserver::Server::start(std::move(cfg)).value();
    Flow flow(srv->address());
    auto part = flow.app.world().spawn(login::FrontPart{});
    ASSERT_TRUE(flow.until([&] { return flow.front().up; }));
    flow.log_in("hero", "secret");
    ASSERT_TRUE(flow.until([&] { return flow.state() == Screen::Select; }));
    ASSERT_EQ(flow.front().chars.size(), 1u);
    // Set by hand so that the last check proves that the flag gets cleared on the way into the
    // world.
    flow.front().busy = true;
    // Goes straight onto the line, without a press on the select screen.
    flow.line()->command(net::Cmd::Select{"Knight"});
    ASSERT_TRUE(flow.until([&] { return flow.state() == Screen::Playing; }));
    EXPECT_FALSE(flow.app.world().alive(part));
    EXPECT_FALSE(flow.front().busy);
}

TEST(LoginFlow, ToServerListLogsOutAndOpensANewLineKeepingTheAccount) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto srv = testserver::Server::start(std::move(cfg)).value();
    Flow flow(srv->address());
    ASSERT_TRUE(flow.until([&] { return flow.front().up; }));
    flow.log_in("hero", "secret");
    ASSERT_TRUE(flow.until([&] { return flow.state() == Screen::Select; }));
    net::Net* old = flow.line();
    // Two requests in one frame must give one new line. If the second stayed queued, the next
    // update would replace the line again, which the comparison with fresh would catch.
    flow.app.world().write_message(login::ToServerList{});
    flow.app.world().write_message(login::ToServerList{});
    flow.app.update();
    EXPECT_NE(flow.line(), old);
    EXPECT_EQ(flow.state(), Screen::Login);
    EXPECT_EQ(flow.front().user, "hero");
    EXPECT_EQ(flow.front().pass, "");
    EXPECT_EQ(flow.front().focus, login::Field::User);
    EXPECT_TRUE(flow.front().chars.empty());
    // Marked as done so that a developer run does not log straight back in after the player chose
    // to leave.
    EXPECT_TRUE(flow.front().auto_login_done);
    net::Net* fresh = flow.line();
    flow.app.update();
    EXPECT_EQ(flow.line(), fresh) << "both messages were consumed at once";
}

TEST(LoginFlow, BlockedAccountIsExplainedByTheFront) {
    testserver::Config cfg;
    cfg.game = {testserver::hello()};
    // Result 5 is the refusal shown as "That account is blocked.".
    for (auto& s : testserver::login("hero", "secret", 5)) cfg.game.push_back(s);
    auto srv = testserver::Server::start(std::move(cfg)).value();
    // The front answers only a body with the name and the password on two lines. Anything else
    // gets a 404, and the second wait below would then time out.
    Flow flow(srv->address(), "", [](const testhttp::Request& r) {
        if (r.path == "/auth/status" && r.body == "hero\nsecret") return testhttp::Reply{200, R"({"status":"prereg_confirmed"})"};
        return testhttp::Reply{404, ""};
    });
    ASSERT_TRUE(flow.until([&] { return flow.front().up; }));
    flow.log_in("hero", "secret");
    // The message changes twice: first to the server's refusal, then to the explanation once the
    // web answer is in.
    ASSERT_TRUE(flow.until([&] { return flow.front().message != i18n::tr("login.connecting"); }));
    EXPECT_EQ(flow.front().message, "That account is blocked.");
    ASSERT_TRUE(flow.until([&] { return flow.front().message == i18n::tr("login.get_beta_access_on_discord"); }));
}

TEST(LoginFlow, RegistrationAnswerReturnsToTheLoginForm) {
    // Registration goes through the web front alone, so the game server can stay down.
    Flow flow("127.0.0.2:" + std::to_string(closed_port()), "", [](const testhttp::Request& r) {
        if (r.path == "/register") return testhttp::Reply{201, "Account made. Log in!\n"};
        return testhttp::Reply{404, ""};
    });
    Front& f = flow.front();
    f.register_open = true;
    // The spaces around the name and the answer are deliberate: the body checked at the end has
    // them trimmed.
    f.user = "hero", f.pass = f.repeat = "secret", f.email = "a@b.c", f.name = " Ann ", f.answer = "Elf ";
    // The form has two pages, and the first call only turns to the second. Just the second call
    // sends the request and returns true.
    EXPECT_FALSE(login::register_(f, flow.app.world().resource<web::Web>())) << "page 1 first";
    EXPECT_TRUE(login::register_(f, flow.app.world().resource<web::Web>()));
    EXPECT_EQ(f.message, i18n::tr("login.making_the_account"));
    ASSERT_TRUE(flow.until([&] { return !flow.front().register_open; }));
    EXPECT_EQ(flow.front().message, "Account made. Log in!");
    EXPECT_EQ(flow.front().focus, login::Field::Pass);
    std::string body;
    // If no registration was sent, the body stays empty and the comparison fails. The repeated
    // password is checked by the form but is not part of the body.
    for (auto& r : flow.web_front->requests())
        if (r.path == "/register") body = r.body;
    EXPECT_EQ(body, "hero\nsecret\na@b.c\nAnn\nElf");
}

TEST(LoginFlow, ServerAnswersAreReadAfterTheBridgeHandsThemOver) {
    Flow flow("127.0.0.2:" + std::to_string(closed_port()));
    // Lists the names of the systems in the order they will run, so the test checks the schedule
    // itself without depending on the timing of an answer.
    auto order = flow.app.schedule(engine::app::PreUpdate).order(flow.app.world());
    // Gives the position of the first system whose name contains the text, or order.size() when
    // there is none.
    auto at = [&](std::string_view part) {
        for (std::size_t i = 0; i < order.size(); ++i)
            if (order[i].find(part) != std::string_view::npos) return i;
        return order.size();
    };
    // A missing system gets the highest position. For loading_up, the last in the chain, that
    // would pass as "later", so its presence has to be checked separately.
    ASSERT_LT(at("pump"), order.size());
    ASSERT_LT(at("loading_up"), order.size());
    EXPECT_LT(at("pump"), at("on_net"));
    EXPECT_LT(at("on_net"), at("to_server_list"));
    EXPECT_LT(at("to_server_list"), at("loading_up"));
}

// Carries the row number into the system below, so one system can serve both picks.
struct PickRow {
    std::size_t row = 0;
};

TEST(LoginFlow, PickingTheCurrentWorldOnlyOpensTheForm) {
    Flow flow("127.0.0.2:" + std::to_string(closed_port()));
    flow.app.world().insert_resource(net::World{});
    // A schedule of its own, so the pick runs only through run_schedule and not in ordinary
    // frames.
    const engine::ecs::ScheduleLabel pick{"login-test-pick"};
    flow.app.world().insert_resource(PickRow{1});
    flow.app.add_systems(pick, [](engine::ecs::Commands c, engine::ecs::ResMut<Front> f, engine::ecs::Res<PickRow> r,
                                      engine::ecs::ResMut<net::World> world) {
        login::pick_server(c, *f, *world, r->row);
    });
    net::Net* before = flow.line();
    // Forced on although no server answers, to tell the two picks apart: the current world leaves
    // the flag alone, another world clears it.
    flow.front().up = true;
    flow.app.world().run_schedule(pick);
    EXPECT_EQ(flow.line(), before) << "row 1 is the current world";
    EXPECT_TRUE(flow.front().form_open);
    EXPECT_TRUE(flow.front().up);
    EXPECT_EQ(flow.front().focus, login::Field::User);

    flow.app.world().resource<PickRow>().row = 0;
    // With a name already filled in, the focus goes to the password. The first pick had no name
    // and went to the user field.
    flow.front().user = "hero";
    flow.app.world().run_schedule(pick);
    EXPECT_EQ(flow.app.world().resource<net::World>().offset, 1000);
    EXPECT_NE(flow.line(), before) << "another world: a new line";
    EXPECT_FALSE(flow.front().up);
    EXPECT_EQ(flow.front().focus, login::Field::Pass);
}

// A picked world's line keeps the set-up every other new line gets: here the identity key that
// trusts a local product server, which the built-in key refuses before any login.
TEST(LoginFlow, AServerRowPressedDialsWithTheLinesSettings) {
    testserver::Config cfg;
    cfg.entry = testserver::product_entry();
    cfg.product_keys = true;
    cfg.game = {testserver::hello()};
    auto srv = testserver::Server::start(std::move(cfg)).value();
    // The start-up line dials 1000 ports below, where nothing listens; the Low XP row's offset
    // of 1000 reaches the server.
    Flow flow("127.0.0.1:" + std::to_string(srv->entry_port() - 1000), "", {}, testserver::PUBLIC_KEY);
    // The start-up dial has to fail first, so that an answer seen later can only come from the
    // picked row. With an entry port of 45000, the first dial goes to 44000 and the row's to
    // 45000.
    ASSERT_TRUE(flow.until([&] { return flow.front().down; }));
    // An entity that is already pressed stands in for a click on row 0.
    flow.app.world().spawn(engine::ui::Interaction::Pressed, login::Act::server(0));
    // Also stops at the refusal of the key, so a wrong key fails quickly and with its message
    // instead of running into the time limit.
    ASSERT_TRUE(flow.until([&] { return flow.front().up || flow.front().message == net::UNPROVEN; }));
    EXPECT_TRUE(flow.front().up) << flow.front().message;
}

TEST(LoginFlow, RestartSwitchAtStartAnnouncesTheRestart) {
    // Set before the plug-in is added, because the value is already in use when add_plugins
    // returns: no frame runs in this test. Flow is not used since it overrides this variable
    // itself.
    env::Scoped restart("VORN_RESTART", "5");
    env::Scoped user("VORN_USER", "dev");  // developer run: the account file is not read
    engine::app::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.add_plugins(login::LoginPlugin{});
    // Read before the current time, so the clock may tick in between. That is why the lower bound
    // allows one second of difference, while the upper bound needs none.
    std::uint64_t back = app.world().resource<Front>().restart_back;
    std::uint64_t now = vorn::unix_now().secs;
    EXPECT_GE(back + 1, now + 420);
    EXPECT_LE(back, now + 420);
}

}  // namespace
