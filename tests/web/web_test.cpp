// Tests of the web front client: base choice and the password rule, the status word, and
// real exchanges with the loopback test front over HTTP and HTTPS (registration, account
// status, fall-back, the trusted authorities, redirects, caps and slow bodies).
#include "web/web.hpp"
#include "web/plugin.hpp"
#include "vocab/login/screen.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "support/http/certificates.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/sandbox/threads.hpp"
#include "net/event.hpp"
#include "net/net.hpp"
#include "net/socket.hpp"
#include "vocab/online/online.hpp"
#include "tests/web/logged.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

using namespace std::chrono_literals;
using web::internal::Settings;

// One row of the base table. The two optional fronts and the server become the Settings, and want
// holds the full URLs in the order in which they are to be tried. An optional left unset means
// that the override is not given at all.
struct BaseCase {
    const char* what;
    std::optional<std::string> front, front_https;
    std::string server;
    std::string path;
    std::vector<std::string> want;  // empty: refused
};

TEST(WebBases, ChoiceAndPasswordRule) {
    // The built-in front and the product's domain are read from the code under test, so the rows
    // that use them follow a change of either one without an edit here.
    const std::string https{web::internal::builtin_front()};
    // A host below the product's domain, with a dot between. The lookalike row further down puts
    // "evil" straight in front of the same domain, so the two rows together check that a match
    // needs the dot and not just the same ending.
    const std::string ours = "play." + std::string{web::internal::product_domain()};
    const std::vector<BaseCase> cases = {
        {"dev front on loopback takes the password", "127.0.0.1:8080", {}, "1.2.3.4", "/register", {"http://127.0.0.1:8080/register"}},
        {"dev front with a prefix", "localhost:8080/api", {}, "1.2.3.4", "/news", {"http://localhost:8080/api/news"}},
        {"dev front public refuses the password", "front.example.org:80", {}, "127.0.0.1", "/register", {}},
        {"dev front public still gets news", "front.example.org:80", {}, "127.0.0.1", "/news", {"http://front.example.org:80/news"}},
        {"localhost server: derived only", {}, {}, "localhost", "/auth/status", {"http://localhost:44480/auth/status"}},
        {"private LAN: news derived", {}, {}, "192.168.1.7", "/news", {"http://192.168.1.7:44480/news"}},
        {"private LAN: no password in clear", {}, {}, "192.168.1.7", "/register", {}},
        {"public host: news derived", {}, {}, "8.8.4.4", "/news", {"http://8.8.4.4:44480/news"}},
        {"public host: status refused", {}, {}, "8.8.4.4", "/auth/status", {}},
        {"a query keeps the password path", {}, {}, "8.8.4.4", "/register?again=1", {}},
        // The password rule matches whole paths: the card's GET under the share's path has none.
        {"private LAN: the share keeps its password", {}, {}, "192.168.1.7", "/wiki-sync", {}},
        {"private LAN: a card under the share's path", {}, {}, "192.168.1.7", "/wiki-sync/50x/Ayla",
         {"http://192.168.1.7:44480/wiki-sync/50x/Ayla"}},
        {"our domain: https then derived", {}, {}, ours, "/news", {https + "/news", "http://" + ours + ":44480/news"}},
        {"our domain: password https only", {}, {}, ours, "/register", {https + "/register"}},
        {"https override first", {}, "https://f.test/x", "10.0.0.2", "/version", {"https://f.test/x/version", "http://10.0.0.2:44480/version"}},
        {"plain http override keeps no password", {}, "http://f.test", "10.0.0.2", "/register", {}},
        {"plain http override on loopback", {}, "http://127.0.0.1:9", "10.0.0.2", "/register", {"http://127.0.0.1:9/register"}},
        {"domain lookalike is not ours", {}, {}, "evil" + std::string{web::internal::product_domain()}, "/register", {}},
        // A user part before "@" makes the real host the one after it.
        {"dev front disguised as loopback", "127.0.0.1:80@front.example.org", {}, "1.2.3.4", "/register", {}},
        {"dev front disguised as localhost", "localhost:1@front.example.org:80", {}, "1.2.3.4", "/auth/status", {}},
        {"plain http override disguised as loopback", {}, "http://127.0.0.1:9@f.test", "10.0.0.2", "/register", {}},
        {"dev front on IPv6 loopback", "[::1]:8080", {}, "1.2.3.4", "/register", {"http://[::1]:8080/register"}},
        {"dev front on loopback with a user part", "me@127.0.0.1:8080", {}, "1.2.3.4", "/register", {"http://me@127.0.0.1:8080/register"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Settings s{c.front, c.front_https, c.server};
        auto got = web::internal::bases(c.path, s);
        // A refusal is the absence of a value, not an empty list. The continue also keeps the
        // dereference below away from a refused row.
        if (c.want.empty()) {
            EXPECT_FALSE(got.has_value());
            continue;
        }
        ASSERT_TRUE(got.has_value());
        std::vector<std::string> urls;
        for (auto& b : *got) urls.push_back(b + c.path);
        // Comparing the vectors checks order and number too. For a host of our domain the HTTPS
        // front must come before the derived base on port 44480, and for "/register" the derived
        // one must not be there at all.
        EXPECT_EQ(urls, c.want);
    }
}

// Loopback is the narrower of the two sets: each row that is loopback is local as well, while the
// private ranges are local only. The password rule needs the difference, since a private LAN
// address still gets no password in clear.
TEST(WebBases, LocalAndLoopbackHosts) {
    struct Case {
        const char* host;
        bool loopback, local;
    };
    for (auto c : {Case{"localhost", true, true}, Case{"127.3.4.5", true, true}, Case{"[::1]", true, true},
                   Case{"10.1.2.3", false, true}, Case{"172.16.0.1", false, true}, Case{"172.32.0.1", false, false},
                   Case{"172.31.255.255", false, true}, Case{"172.15.0.1", false, false}, Case{"192.168.0.1", false, true},
                   Case{"11.0.0.1", false, false},
                   Case{"192.169.0.1", false, false}, Case{"127.0.0.1.example.org", false, false},
                   Case{"::2", false, false}}) {
        SCOPED_TRACE(c.host);
        EXPECT_EQ(web::internal::is_loopback(c.host), c.loopback);
        EXPECT_EQ(web::internal::is_local(c.host), c.local);
    }
}

// The statuses that move on to the next candidate, at the edges of their ranges.
TEST(WebBases, GatewayStatusesMoveOn) {
    struct Case { std::uint16_t status; bool moves; };
    // Two ranges move on: 502 to 504, with 501 and 505 just outside, and 520 to 526, with 519 and
    // 527 just outside. A 404 is a real answer of the front and must reach the caller.
    for (auto c : {Case{501, false}, Case{502, true}, Case{504, true}, Case{505, false}, Case{519, false}, Case{520, true},
                   Case{526, true}, Case{527, false}, Case{404, false}})
        EXPECT_EQ(web::internal::gateway(c.status), c.moves) << c.status;
}

TEST(WebStatusWord, Table) {
    struct Case {
        const char* body;
        std::optional<std::string> want;
    };
    // The word may hold lower-case letters and underscores. A capital, a space, a digit or nothing
    // at all gives no word, and "x1" is not shortened to "x". The last two rows show that the body
    // need not be valid JSON: the first status wins over a later one, and a string without its
    // closing quote still gives "open".
    for (auto c : {Case{R"({"status":"prereg"})", "prereg"},
                   Case{R"({"a":1, "status" :  "prereg_confirmed" })", "prereg_confirmed"},
                   Case{R"({"status":"Prereg"})", std::nullopt}, Case{R"({"status":"pre reg"})", std::nullopt},
                   Case{R"({"status":"x1"})", std::nullopt}, Case{R"({"status":""})", std::nullopt},
                   Case{R"({"status": 3})", std::nullopt}, Case{R"({"state":"ok"})", std::nullopt},
                   Case{R"({"status":"ok"} {"status":"other"})", "ok"}, Case{R"({"status":"open)", "open"}}) {
        SCOPED_TRACE(c.body);
        EXPECT_EQ(web::status_word(c.body), c.want);
    }
}

// [SECTION] Over the loopback server

TEST(WebHttp, PostCarriesPlainTextBodyToDevFront) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{201, "made"}; }).value();
    // The value is a host and port without a scheme. "/register" is a password path, so it goes
    // out over plain HTTP here only because the test server is on loopback.
    env::Scoped front("VORN_FRONT", srv->host_port());
    auto got = web::http("POST", "/register", "a\nb");
    ASSERT_TRUE(got.has_value()) << got.error();
    EXPECT_EQ(got->status, 201);
    EXPECT_EQ(got->body, "made");
    auto reqs = srv->requests();
    // An ASSERT, because the lines below index the first request. The exact count also shows that
    // the POST was not sent twice.
    ASSERT_EQ(reqs.size(), 1u);
    EXPECT_EQ(reqs[0].method, "POST");
    EXPECT_EQ(reqs[0].path, "/register");
    EXPECT_EQ(reqs[0].headers["content-type"], "text/plain");
    EXPECT_EQ(reqs[0].body, "a\nb");
}

TEST(WebHttp, AnyOtherMethodIsAGetWithoutBody) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{200, "v"}; }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    // An unknown method and an empty one are treated like "GET". Each call passes a body, and the
    // server must see none of it.
    for (const char* m : {"GET", "PUT", ""}) {
        auto got = web::http(m, "/version", "ignored");
        ASSERT_TRUE(got.has_value());
    }
    for (auto& r : srv->requests()) {
        EXPECT_EQ(r.method, "GET");
        EXPECT_EQ(r.body, "");
    }
}

TEST(WebHttp, PasswordToPublicDevFrontIsRefusedAndNotSent) {
    // No test server is started, since the refusal has to come from the choice of the base:
    // "/auth/status" carries the password and this host is neither loopback nor reached over
    // HTTPS.
    env::Scoped front("VORN_FRONT", "front.example.org:80");
    auto got = web::http("POST", "/auth/status", "me\nsecret");
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error(), web::NO_SECURE);
}

TEST(WebHttp, NonGatewayErrorFromFirstCandidateIsReturned) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{404, "no"}; }).value();
    // A dev front would be the only candidate. With none set, the list is the override from
    // VORN_FRONT_HTTPS followed by the base derived from VORN_SERVER, and two candidates are what
    // the test needs.
    env::Scoped front("VORN_FRONT", std::nullopt);
    env::Scoped https("VORN_FRONT_HTTPS", "http://" + srv->host_port());
    env::Scoped server("VORN_SERVER", "127.0.0.1");
    auto got = web::http("GET", "/news", "");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->status, 404);
    // One request: the 404 was taken as the answer, without a second try at the same front.
    EXPECT_EQ(srv->requests().size(), 1u);
}

TEST(WebHttp, GatewayStatusMovesOnAndNoAnswerIsNoFrontService) {
    // The second candidate is 127.0.0.2:44480, where nothing listens.
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{503, "busy"}; }).value();
    env::Scoped front("VORN_FRONT", std::nullopt);
    env::Scoped https("VORN_FRONT_HTTPS", "http://" + srv->host_port());
    env::Scoped server("VORN_SERVER", "127.0.0.2");
    auto got = web::http("GET", "/news", "");
    ASSERT_FALSE(got.has_value());
    // The 503 of the first candidate is not handed back once the list is used up. The caller gets
    // the general error instead.
    EXPECT_EQ(got.error(), web::NO_FRONT);
    EXPECT_EQ(srv->requests().size(), 1u);
}

TEST(WebHttp, BodyThatIsNotUtf8IsAFailure) {
    // The bytes 0xFF and 0xFE never occur in UTF-8, so the exchange succeeds with status 200 and
    // only the reading of the body as text can fail.
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{200, "\xff\xfe"}; }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    EXPECT_FALSE(web::http("GET", "/version", "").has_value());
}

// Each caller says what its endpoint's answer can hold: a longer one is dropped as it comes.
TEST(WebHttp, AnAnswerPastItsEndpointsSizeIsRefused) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{200, std::string(5000, '\n')}; }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    // The last argument is the cap in bytes. The body of 5000 bytes is over 4096 and refused,
    // while a cap of exactly 5000 lets it through below, so the cap itself is still allowed.
    const auto small = web::http("GET", "/npcs?map=0", "", 4096);
    ASSERT_FALSE(small.has_value());
    EXPECT_EQ(small.error(), web::TOO_LARGE);
    const auto fits = web::http("GET", "/npcs?map=0", "", 5000);
    ASSERT_TRUE(fits.has_value()) << fits.error();
    EXPECT_EQ(fits->body.size(), 5000u);
}

TEST(WebHttp, ManyThreadsAtOnceShareTheClient) {
    // The server echoes the path, which lets each thread tell its own answer from those of the
    // others.
    auto srv = testhttp::Server::start([](const testhttp::Request& r) { return testhttp::Reply{200, r.path}; }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    std::atomic<int> good{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([t, &good] {
            // Thread number and round make each of the 4 x 5 = 20 paths unique, so an answer
            // handed to the wrong caller does not count as good. The thread number is captured by
            // value because the loop variable goes on changing.
            for (int i = 0; i < 5; ++i) {
                std::string path = "/news/" + std::to_string(t) + "/" + std::to_string(i);
                auto got = web::http("GET", path, "");
                if (got && got->status == 200 && got->body == path) ++good;
            }
        });
    // The joins come before the count is read, and before the vector goes away: destroying a
    // thread that is still joinable ends the program.
    for (auto& th : threads) th.join();
    EXPECT_EQ(good.load(), 20);
}

// [SECTION] Over HTTPS, with the test CA

// The front as the HTTPS base, nothing behind it (the derived base finds no one) and the test
// CA trusted.
struct HttpsFront {
    // Must stay the first member. The HTTPS settings are built from the running server, members
    // are initialised in the order of declaration, and destruction in reverse keeps the server
    // alive until those settings are gone.
    std::unique_ptr<testhttp::Server> srv;
    testhttp::OverHttps https;
    env::Scoped server{"VORN_SERVER", "127.0.0.2"};

    // If the server cannot start, value() throws and the test fails here rather than at a later
    // request.
    explicit HttpsFront(std::vector<testhttp::Route> routes)
        : srv(testhttp::Server::start(std::move(routes)).value()), https(*srv) {}
    std::string url(std::string_view path) const { return srv->https_base() + std::string(path); }
};

testhttp::Handler says(testhttp::Reply reply) {
    // The reply is captured by value, so the handler does not depend on the caller's object and
    // gives the same answer to each request.
    return [reply](const testhttp::Request&) { return reply; };
}

TEST(WebHttps, TheTestCaIsTrustedAndThePasswordGoesOverHttps) {
    HttpsFront f({{"POST", "/auth/status", says({200, R"({"status":"prereg"})"})}});
    auto got = web::http("POST", "/auth/status", "hero\npw");
    ASSERT_TRUE(got.has_value()) << got.error();
    EXPECT_EQ(got->body, R"({"status":"prereg"})");
    const auto reqs = f.srv->requests();
    ASSERT_EQ(reqs.size(), 1u);
    // The front is on loopback, where the password may also travel in clear, so a good answer
    // alone would not prove that HTTPS was used. The server's own record does.
    EXPECT_TRUE(reqs[0].secure);
    EXPECT_EQ(reqs[0].body, "hero\npw");
}

TEST(WebHttps, CertificatesTheClientDoesNotTrustFailWithTheReason) {
    HttpsFront f({{"GET", "/news", says({200, "news"})}});
    support::TempDir other("vorn-web");
    // A second set of certificates, unrelated to the front's. Its CA file is well formed but did
    // not sign the front's certificate, and its key file holds no certificate at all, which gives
    // two different ways to fail.
    const auto stranger = testhttp::make_certificates().value();
    const auto files = testhttp::write_certificates(stranger, other.path(), "other").value();
    struct Case {
        const char* what;
        std::optional<std::string> ca;
        // Only a part of the message to look for, as the rest of the text may differ with the TLS
        // library.
        std::string says;
    };
    const Case cases[] = {
        {"the system's authorities", std::nullopt, "the server's certificate is not trusted (SSL certificate problem"},
        {"a CA that did not sign it", files.ca.string(), "the server's certificate is not trusted (SSL certificate problem"},
        {"a CA file that holds none", files.key.string(), "cannot be read"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // send takes one full URL and the CA file, so neither the choice of bases nor the
        // fall-back is involved and the reason of the failure itself can be read.
        auto got = web::internal::send("GET", f.url("/news"), "", c.ca);
        ASSERT_FALSE(got.has_value());
        EXPECT_NE(got.error().find(c.says), std::string::npos) << got.error();
    }
    // Three failed attempts have left no request, so each one ended before any of the request was
    // sent.
    EXPECT_TRUE(f.srv->requests().empty()) << "nothing is sent to a server that is not trusted";
    // The same URL works with the right CA. The refusals above therefore come from the trust check
    // and not from the route or the server.
    EXPECT_TRUE(web::internal::send("GET", f.url("/news"), "", f.srv->ca_file().string()).has_value());
}

// Redirects are not followed, a body past the cap or cut short fails, a slow body that ends
// within the limit arrives whole and one that does not is given up.
TEST(WebHttps, RedirectsCapsAndSlowBodiesAsOverPlainHttp) {
    // 64 MiB is 67,108,864 bytes, and this body is one byte longer, so it must be refused.
    const std::string big((64u << 20) + 1, 'x');
    testhttp::Reply slow{200, std::string(4000, 's')};
    // 4000 bytes in pieces of 500 are 8 pieces, 100 ms apart: under a second in all, well within
    // the limit.
    slow.trickle = std::chrono::milliseconds(100), slow.piece = 500;
    testhttp::Reply crawl{200, std::string(100, 'c')};
    // 100 bytes in pieces of 8 are 13 pieces with 12 pauses of a second between them. Something
    // arrives each second, so a limit on silence alone would never end this one; the limit has to
    // cover the whole exchange.
    crawl.trickle = std::chrono::milliseconds(1000), crawl.piece = 8;  // 12 s
    testhttp::Reply cut{200, std::string(1000, 'k')};
    cut.cut = 100;
    HttpsFront f({{"GET", "/moved", says(testhttp::Reply::redirect("https://front.example.org/news"))},
                 {"GET", "/big", says({200, big})},
                 {"GET", "/slow", says(slow)},
                 {"GET", "/crawl", says(crawl)},
                 {"GET", "/cut", says(cut)}});
    const auto ca = f.srv->ca_file().string();

    auto moved = web::internal::send("GET", f.url("/moved"), "", ca);
    ASSERT_TRUE(moved.has_value()) << moved.error();
    EXPECT_EQ(moved->status, 302) << "the answer itself, not the other host's";
    auto large = web::internal::send("GET", f.url("/big"), "", ca);
    ASSERT_FALSE(large.has_value());
    EXPECT_EQ(large.error(), "the answer is too large");
    EXPECT_FALSE(web::internal::send("GET", f.url("/cut"), "", ca).has_value()) << "a body cut short";
    auto trickled = web::internal::send("GET", f.url("/slow"), "", ca);
    ASSERT_TRUE(trickled.has_value()) << trickled.error();
    EXPECT_EQ(trickled->body, slow.body);
    // The steady clock cannot jump when the system's time is set, which would spoil the measured
    // span.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(web::internal::send("GET", f.url("/crawl"), "", ca).has_value()) << "past the 10 s limit";
    // The whole body would take about 12 s, so ending sooner shows that the client gave up and did
    // not read to the end. Giving up at 10 s leaves 2 s of slack for a slow machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(12)) << "given up at the limit";
}

// [SECTION] Registration through the plug-in

struct WebApp {
    engine::app::App app;
    WebApp() {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(login::Screen::Login);  // the replies are taken on the login screen and in the game
        app.add_plugins(web::WebPlugin{});
    }
    template <class M>
    std::vector<M> wait_for(std::chrono::milliseconds timeout) {
        // Runs the app frame by frame until a message of type M turns up or the time is over. It
        // returns what that frame held, which may be several messages, and an empty list on a
        // timeout, so callers check the size before they index.
        auto until = std::chrono::steady_clock::now() + timeout;
        std::vector<M> got;
        // Stopping at the first frame with a message also means that one still in the queue at the
        // next update is not collected twice.
        while (got.empty() && std::chrono::steady_clock::now() < until) {
            app.update();
            auto& q = app.world().resource<engine::ecs::Messages<M>>();
            for (auto& e : q.newer()) got.push_back(e.value);
            // The requests run on other threads. The pause gives them time and keeps this loop
            // from spinning.
            std::this_thread::sleep_for(5ms);
        }
        return got;
    }
};

TEST(WebRegister, CreatedOnlyFor201AndTextTrimmed) {
    struct Case {
        int status;
        const char* body;
        bool created;
        const char* text;
    };
    // The status alone decides: 200 with "Account made" reads like a success but does not count as
    // created. The texts lose white space at both ends, so " taken " arrives as "taken".
    for (auto c : {Case{201, "ok\n", true, "ok"}, Case{200, "Account made", false, "Account made"},
                   Case{409, " taken ", false, "taken"}}) {
        SCOPED_TRACE(c.status);
        auto srv = testhttp::Server::start([&](const testhttp::Request&) { return testhttp::Reply{c.status, c.body}; }).value();
        env::Scoped front("VORN_FRONT", srv->host_port());
        // Built after the front is set, so that what the plug-in asks for by itself goes to the
        // test server as well.
        WebApp w;
        w.app.world().resource<web::Web>().register_("hero", "pw", "a@b.c", "Ann", "Elf");
        auto got = w.wait_for<web::Registered>(5s);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].created, c.created);
        EXPECT_EQ(got[0].text, c.text);
        // The news chain asks the same front for its list too.
        const auto reqs = srv->requests();
        // The request is looked up by its path, because its place among the plug-in's own requests
        // is not fixed.
        auto reg = std::ranges::find(reqs, std::string("/register"), &testhttp::Request::path);
        ASSERT_NE(reg, reqs.end());
        // The five arguments in the order of the call, one to a line, with no line feed after the
        // last.
        EXPECT_EQ(reg->body, "hero\npw\na@b.c\nAnn\nElf");
    }
}

TEST(WebRegister, TheBodyIsLoggedEscapedAndCut) {
    // 2 characters of "no", the escape character, "[2J" and a line feed make 7, and with the 1000
    // that follow the body is 1007 long. The log line about the cut names this full length.
    const std::string body = "no\x1b[2J\n" + std::string(1000, 'x');
    auto srv = testhttp::Server::start([&](const testhttp::Request&) { return testhttp::Reply{409, body}; }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    // Starts before the app does, so that no line of the plug-in is missed.
    support::LogCapture log;
    WebApp w;
    w.app.world().resource<web::Web>().register_("hero", "pw", "a@b.c", "", "");
    ASSERT_EQ(w.wait_for<web::Registered>(5s).size(), 1u);
    EXPECT_EQ(log.count(logged::web::REGISTER_REFUSED, 409, "no"), 1);
    EXPECT_TRUE(log.has(logged::web::BODY_CUT, 1007));
    // On a terminal, the escape sequence in the body would clear the screen, and a raw line feed
    // would break one log entry into two.
    for (const std::string& line : log.lines())
        EXPECT_EQ(line.find_first_of("\x1b\n"), std::string::npos) << "raw control text in: " << line;
}

TEST(WebRegister, UnreachableFrontSaysSo) {
    env::Scoped front("VORN_FRONT", "front.example.org:80");  // public: the password is not sent
    WebApp w;
    w.app.world().resource<web::Web>().register_("hero", "pw", "a@b.c", "", "");
    auto got = w.wait_for<web::Registered>(5s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_FALSE(got[0].created);
    // A request that is never sent still ends in a Registered message, so whoever waits for the
    // reply gets one. Its text is a fixed opening followed by the client's own error.
    EXPECT_EQ(got[0].text, "Can't reach the server: no secure connection to the server");
}

TEST(WebStatus, WordArrivesAsMessage) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) {
                   return testhttp::Reply{200, R"({"status":"prereg"})"};
               }).value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    WebApp w;
    w.app.world().resource<web::Web>().ask_status("hero", "pw");
    auto got = w.wait_for<web::AccountStatus>(5s);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].word, "prereg");
    const auto reqs = srv->requests();
    auto status = std::ranges::find(reqs, std::string("/auth/status"), &testhttp::Request::path);
    ASSERT_NE(status, reqs.end());
    EXPECT_EQ(status->body, "hero\npw");
}

// The refusal "That account is blocked." asks the front why, with the account and password
// of the login that was refused, as the client keeps them; any other refusal, even the same
// words without their full stop, asks nothing.
TEST(WebStatus, OnlyTheBlockedRefusalAsksWithTheLastLogin) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) { return testhttp::Reply{200, R"({"status":"prereg"})"}; })
                   .value();
    env::Scoped front("VORN_FRONT", srv->host_port());
    WebApp w;
    net::LastLogin last;
    // The refusal carries only its text, so the account and password for the question have to come
    // from this resource.
    last.remember(net::Cmd::Login{"hero", "Sekr1tPw"});
    w.app.insert_resource(last);
    const auto refused = [&](std::string text) {
        w.app.world().write_message(online::NetEvent{net::Event{net::Event::Refused{std::move(text)}}});
    };
    refused("That account is blocked");
    refused("Wrong password.");
    // The two refusals that must ask nothing get a frame of their own. If either did ask, its
    // request would show up in the count below.
    w.app.update();
    refused("That account is blocked.");
    ASSERT_EQ(w.wait_for<web::AccountStatus>(5s).size(), 1u);
    std::vector<testhttp::Request> asked;
    // Other requests of the plug-in reach the same server and are left out of the count.
    for (const auto& r : srv->requests())
        if (r.path == "/auth/status") asked.push_back(r);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].body, "hero\nSekr1tPw");
}

// A server that refuses the login as blocked over and over makes the client ask the front
// each time: with a front that takes the connections and never answers, the questions wait on
// the web client's few workers instead of starting a thread each.
TEST(WebStatus, AskedOverAndOverItRunsOnAFewWorkers) {
    // Port 0 lets the system pick a free one. Nothing here accepts a connection: the system
    // completes it from the listener's queue, and the question then waits for an answer that does
    // not come.
    auto front = net::Listener::open(0);
    ASSERT_TRUE(front) << front.error();
    env::Scoped at("VORN_FRONT", "127.0.0.1:" + std::to_string(front->port()));
    // Counted before the client exists, so that its own workers fall under the allowance below.
    const std::size_t before = support::thread_count();
    const web::Web web;
    std::size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        web.ask_status("hero", "pw");
        // The highest count is kept along the way, as a thread could be gone again by the end of
        // the loop. With a thread for each question, the 300 rounds would go far beyond the few
        // workers allowed.
        most = std::max(most, support::thread_count());
    }
    EXPECT_LE(most, before + web::BACKGROUND_WORKERS + 2);
    // The front closes as the test ends: the waiting questions fail and give the workers back.
}

}  // namespace
