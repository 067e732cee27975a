// The tests' web front and the test server's routes on it: routes pick by method and whole
// path, every request is recorded, replies are scripted (delay, cut, trickle, redirect), HEAD
// and Range are answered as HTTP says, over HTTPS with the test CA and over plain HTTP; the
// certificates are written where asked; the test server's routes share the wiki, list map 0's
// NPCs, answer Veyla's card and log each stubbed request.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include "support/http/test_http.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/front.hpp"
#include "support/server/news_front.hpp"
#include "support/server/shop_world.hpp"
#include "support/server/world.hpp"

namespace {

using namespace std::chrono_literals;
using testhttp::Reply;
using testhttp::Request;

// The handler holds its own copy of the reply and hands out a copy per request, so it can answer
// many times and may outlive the argument.
testhttp::Handler says(Reply r) {
    return [r](const Request&) { return r; };
}

// A client of the front over HTTPS that checks its certificate against the test CA.
std::unique_ptr<httplib::Client> https(const testhttp::Server& srv) {
    auto c = std::make_unique<httplib::Client>(srv.https_base());
    c->set_ca_cert_path(srv.ca_file().string());
    c->enable_server_certificate_verification(true);
    // Five seconds is far above the scripted waits here (300 ms held back, 20 ms between pieces),
    // yet it ends a test whose answer never comes.
    c->set_read_timeout(5, 0);
    return c;
}

TEST(Front, RoutesPickByMethodAndWholePathAndEveryRequestIsRecorded) {
    // An empty method takes PUT and DELETE alike. A path is a pattern that must match the whole
    // path, with the query left aside: "/a?x=1" finds "/a". "/b/.*" takes "/b/", since .* may
    // match nothing, but not "/b".
    auto srv = testhttp::Server::start({{"GET", "/a", says({200, "get a"})},
                                        {"POST", "/a", says({201, "post a"})},
                                        {"", "/b/.*", says({200, "any b"})}})
                   .value();
    auto c = https(*srv);
    struct Case {
        const char* method;
        const char* path;
        int status;
        const char* body;
    };
    // The order is relied on below, where reqs[0], [1] and [7] are read by position, so new cases
    // belong at the end. PUT on "/a" is 404: a path known under other methods is treated like an
    // unknown one.
    const Case cases[] = {
        {"GET", "/a?x=1", 200, "get a"}, {"POST", "/a", 201, "post a"}, {"PUT", "/b/c", 200, "any b"},
        {"DELETE", "/b/", 200, "any b"}, {"GET", "/b", 404, ""},       {"GET", "/a/more", 404, ""},
        {"PUT", "/a", 404, ""},          {"HEAD", "/a", 200, ""},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.method) + " " + k.path);
        httplib::Result r = std::string_view(k.method) == "GET"      ? c->Get(k.path)
                            : std::string_view(k.method) == "HEAD"   ? c->Head(k.path)
                            : std::string_view(k.method) == "POST"   ? c->Post(k.path, "one\ntwo", "text/plain")
                            : std::string_view(k.method) == "PUT"    ? c->Put(k.path, "", "text/plain")
                                                                     : c->Delete(k.path);
        ASSERT_TRUE(r) << httplib::to_string(r.error());
        EXPECT_EQ(r->status, k.status);
        EXPECT_EQ(r->body, k.body);
        if (std::string_view(k.method) == "HEAD") {
            // HEAD is answered from the GET route: no body, but the length of "get a", which is 5.
            EXPECT_EQ(r->get_header_value("Content-Length"), "5") << "the GET's head";
        }
    }
    const auto reqs = srv->requests();
    // The three requests answered 404 count too, so the list is as long as the table. This is an
    // ASSERT because the lines below index into the list.
    ASSERT_EQ(reqs.size(), std::size(cases));
    EXPECT_EQ(reqs[0].path, "/a?x=1") << "as sent, with its query";
    EXPECT_EQ(reqs[1].method, "POST");
    EXPECT_EQ(reqs[1].body, "one\ntwo");
    EXPECT_EQ(reqs[1].headers.at("content-type"), "text/plain");
    EXPECT_TRUE(reqs[1].secure);
    EXPECT_EQ(reqs[7].method, "HEAD");
}

TEST(Front, ScriptedRepliesAndRanges) {
    Reply slow{200, std::string(3000, 's')};
    slow.trickle = 20ms, slow.piece = 1000;
    Reply cut{200, std::string(2000, 'k')};
    cut.cut = 100;
    Reply late{200, "late"};
    late.delay = 300ms;
    auto srv = testhttp::Server::start({{"GET", "/slow", says(slow)},
                                        {"GET", "/cut", says(cut)},
                                        {"GET", "/late", says(late)},
                                        {"GET", "/moved", says(Reply::redirect("https://elsewhere.example/x", 301))},
                                        {"GET", "/text", says({200, "abcdefgh"})}})
                   .value();
    auto c = https(*srv);
    const auto start = std::chrono::steady_clock::now();
    auto r = c->Get("/late");
    ASSERT_TRUE(r);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 300ms) << "held back";
    EXPECT_EQ(srv->requests().size(), 1u) << "recorded before its answer";
    r = c->Get("/slow");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, slow.body) << "trickled out whole";
    r = c->Get("/cut");
    // A body cut at 100 of its 2000 bytes may reach the caller as a failed request or as a short
    // body; either passes.
    EXPECT_TRUE(!r || r->body.size() < 2000) << "the body stops short";
    // The client does not follow redirects unless told to, so the 301 itself comes back and the
    // other host is not contacted.
    r = c->Get("/moved");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 301);
    EXPECT_EQ(r->get_header_value("Location"), "https://elsewhere.example/x");
    // Both ends of a byte range are included: 2 to 4 of "abcdefgh" is "cde", three bytes, and the
    // 8 in Content-Range is the whole length.
    r = c->Get("/text", {{"Range", "bytes=2-4"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 206);
    EXPECT_EQ(r->body, "cde");
    EXPECT_EQ(r->get_header_value("Content-Range"), "bytes 2-4/8");
}

TEST(Front, PlainHttpOnLoopbackBesideHttpsAndTheCertificatesWhereAsked) {
    support::TempDir dir("vorn-front");
    // Given a handler in place of a route list, the front answers "/x" with no route named. The
    // stem starts the file names: "here" gives here-ca.pem, here-cert.pem and here-key.pem.
    auto srv = testhttp::Server::start(says({200, "plain"}), {.folder = dir.path(), .stem = "here"}).value();
    httplib::Client plain("http://" + srv->host_port());
    auto r = plain.Get("/x");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->body, "plain");
    EXPECT_FALSE(srv->requests().at(0).secure);
    EXPECT_EQ(srv->ca_file(), dir.path() / "here-ca.pem");
    for (const char* f : {"here-ca.pem", "here-cert.pem", "here-key.pem"}) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
    EXPECT_EQ(std::filesystem::status(dir / "here-key.pem").permissions() & std::filesystem::perms::group_read,
              std::filesystem::perms::none) << "the key is its owner's";
    // A client that trusts only the system's authorities refuses the test certificate.
    httplib::Client stranger(srv->https_base());
    stranger.enable_server_certificate_verification(true);
    // No authority comes from this path, so nothing vouches for the front's certificate and the
    // request must end without a response.
    stranger.set_ca_cert_path("/nonexistent.pem");
    EXPECT_FALSE(stranger.Get("/x"));
    // The same server answers a client that has the CA, so the refusal above came from the
    // certificate and not from a front that was down.
    ASSERT_TRUE(https(*srv)->Get("/x")) << "checked against the CA it wrote";
}

// [SECTION] The test server's routes

TEST(FrontRoutes, WikiSharingNpcListsTheCardAndStubs) {
    // The list and its mutex are declared before the server, so they are destroyed after it; the
    // log callback holds them by reference and may run on a server thread.
    std::vector<std::string> logged;
    std::mutex lock;
    auto srv = testhttp::Server::start(testserver::front_routes([&](std::string_view l) {
                   std::lock_guard g(lock);
                   logged.emplace_back(l);
               })).value();
    auto c = https(*srv);
    struct Case {
        const char* what;
        const char* method;
        const char* path;
        const char* body;
        int status;
        std::string answer;
    };
    // The cases run in order against one server, and some rest on what earlier ones left. Sharing
    // starts on, is turned off and stays off for realm 50x while 1x is untouched. Read mark 3
    // stands when 1 arrives. ada1 is made once, then taken. crash-1 is followed by report-2, so
    // both kinds draw on one counter.
    const Case cases[] = {
        {"shared until turned off", "POST", "/wiki-sync", "hero\npw\n50x\nKnight\nstatus", 200, "on\n"},
        {"turned off", "POST", "/wiki-sync", "hero\npw\n50x\nKnight\noff", 200, "off\n"},
        {"kept off", "POST", "/wiki-sync", "hero\npw\n50x\nKnight\nstatus", 200, "off\n"},
        {"another realm's own", "POST", "/wiki-sync", "hero\npw\n1x\nKnight\nstatus", 200, "on\n"},
        {"on again", "POST", "/wiki-sync", "hero\npw\n50x\nKnight\non", 200, "on\n"},
        {"a body short of lines", "POST", "/wiki-sync", "hero\npw\n50x", 400, "account, password, realm, name and mode\n"},
        {"map 0's marks", "GET", "/npcs?map=0&world=0", "", 200, testserver::npc_list(0)},
        {"no marks elsewhere", "GET", "/npcs?map=7&world=0", "", 200, ""},
        {"no map", "GET", "/npcs", "", 400, "which map?\n"},
        {"her showcase", "GET", "/stall/50x/Veyla", "", 200, R"({"items": 3})"},
        {"the shop's catalogue", "GET", "/shop", "", 200, testserver::shop_catalog()},
        {"a stub", "GET", "/chat-purge/page/2", "", 404, ""},
        {"the news", "GET", "/news", "", 200, testserver::news_list()},
        {"a read mark", "POST", "/seen", "hero\n3", 200, "3"},
        {"kept at the highest", "POST", "/seen", "hero\n1", 200, "3"},
        {"a mark without an account", "POST", "/seen", "\n1", 400, "account and number, one a line\n"},
        {"the pack's list", "GET", "/pack/files.txt", "", 200, testserver::pack_list()},
        {"a listed file by name", "GET", "/pack/Data/Interface/pack%20b.txt", "", 200, "a name with a space\n"},
        {"another", "POST", "/bug", "x", 404, ""},
        {"a usage line", "POST", "/telemetry", "session\tsid=1\n", 200, "ok\n"},
        {"nothing at all", "GET", "/nowhere", "", 404, ""},
        {"a crash", "POST", "/crash", "crash\tkind=panic\n\n# The game stopped\n\n## Log\n\na\nb\n", 200, "crash-1\n"},
        {"a report", "POST", "/report", "# Stuck\x1b", 200, "report-2\n"},
        {"a new account", "POST", "/register", "ada1\npass\nada@x.y\nred\nblue", 201, "Account ada1 made: log in with it.\n"},
        {"made already", "POST", "/register", "ada1\npass\nada@x.y\nred\nblue", 409, "That account name is taken.\n"},
        {"the sample's own", "POST", "/register", "hero\npass\nh@x.y\na\nb", 409, "That account name is taken.\n"},
        {"a short password", "POST", "/register", "bob12\npw\nb@x.y\na\nb", 400, "The password is too short.\n"},
        {"a field short", "POST", "/register", "bob12\npass\nb@x.y\na", 400, "account, password, e-mail and two answers\n"},
        {"an active account", "POST", "/auth/status", "hero\nsecret", 200, R"({"status":"active"})"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        auto r = std::string_view(k.method) == "GET" ? c->Get(k.path) : c->Post(k.path, k.body, "text/plain");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, k.status);
        EXPECT_EQ(r->body, k.answer);
    }
    // The table compares the answer with npc_list(0) itself, which an empty list would pass as
    // well; this pins one entry of it.
    EXPECT_NE(testserver::npc_list(0).find("npc\tHanzo The Blacksmith\t128\t121\n"), std::string::npos);
    std::lock_guard g(lock);
    EXPECT_EQ(logged, (std::vector<std::string>{"front: GET /chat-purge/page/2: not served (404)",
                                                "front: seen hero 3 -> 3", "front: seen hero 1 -> 3",
                                                "front: POST /bug: not served (404)",
                                                "front: /telemetry took \"session\\tsid=1\"",
                                                "front: /crash took crash-1: \"crash\\tkind=panic\" (2 log lines)",
                                                "front: /report took report-2: \"# Stuck\\u{1b}\" (0 log lines)"}))
        << "one line a stubbed request or report, none for a path nobody serves";
}

TEST(FrontRoutes, MarketAnswersLiveBusyOrCutShortAsAsked) {
    struct Case {
        testserver::MarketFront mode;
        int status;
        bool whole;
    };
    // Live gives whole JSON, Error fails by its status, and Invalid says 200 with a body that
    // stops short, so a client cannot go by the status alone. The mode is given when the routes
    // are made, hence a new front per case.
    for (const Case& k : {Case{testserver::MarketFront::Live, 200, true}, Case{testserver::MarketFront::Error, 503, false},
                          Case{testserver::MarketFront::Invalid, 200, false}}) {
        auto srv = testhttp::Server::start(testserver::front_routes({}, k.mode)).value();
        auto c = https(*srv);
        for (const char* path : {"/market", "/stall/50x/Ayla", "/market/v2/item/14-13?server=50x"}) {
            SCOPED_TRACE(path);
            auto r = c->Get(path);
            ASSERT_TRUE(r);
            EXPECT_EQ(r->status, k.status);
            // The last character stands for wholeness: a complete object ends in }. The empty
            // check must come first, as back() on an empty string is undefined.
            EXPECT_EQ(!r->body.empty() && r->body.back() == '}', k.whole) << r->body;
        }
        if (k.whole) {
            EXPECT_NE(c->Get("/market")->body.find("\"Quill\""), std::string::npos);
            // Veyla's path has the same form as Ayla's in the loop above yet must keep its own
            // fixed answer.
            EXPECT_EQ(c->Get("/stall/50x/Veyla")->body, R"({"items": 3})") << "her card's showcase stays hers";
        }
    }
}

}  // namespace
