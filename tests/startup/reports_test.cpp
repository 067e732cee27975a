// The reports' records and posts: scrubbing, the machine facts, the run marker, the crash head
// line, the posts to a test front and the panic report posted from a dying process.
#include "bugreport/bugreport.hpp"
#include "bugreport/send.hpp"
#include "bugreport/systems.hpp"

#include "fixture.hpp"
#include "support/sandbox/slack.hpp"
#include "support/http/test_http.hpp"

#include "engine/base/text.hpp"

#include <fmt/core.h>

#include <csignal>
#include <mutex>
#include <thread>

namespace {

using Clean = startup_test::Clean;

// A secret is a marked value: the text after "password=" or "ticket:" goes, while the same words
// in a plain sentence stay. A whisper keeps its partner's name and loses its text. "token=" with
// nothing after it is unchanged.
TEST(Scrub, SecretsAndWhispersAreLeftOut) {
    struct Case { std::string_view in, out; };
    const Case cases[] = {
        {"chat: whisper to Veyla: meet at the gate", "chat: whisper to Veyla: (left out)"},
        {"chat: whisper from Ada: my pin is 1234", "chat: whisper from Ada: (left out)"},
        {"login: sent password=hunter2 for ada", "login: sent password=(left out) for ada"},
        {"web: ticket: abc123", "web: ticket: (left out)"},
        {"web: token=", "web: token="},
        {"login: the password is empty", "login: the password is empty"},
        {"windows: ticket refused, dead", "windows: ticket refused, dead"},
        {"chat: whispers on", "chat: whispers on"},
    };
    for (const auto& c : cases) EXPECT_EQ(bugreport::scrub(c.in), c.out) << c.in;
    // The layer scrubs before it stores, so the ring that feeds the reports never holds the words
    // themselves.
    bugreport::log_layer()(engine::log::Level::info, "chat: whisper from Ada: secret words");
    EXPECT_TRUE(bugreport::recent().back().ends_with("chat: whisper from Ada: (left out)"));
}

// The short name is the quoted name plus the backend in parentheses. A backend of (none) is
// dropped, a missing closing quote reads to the end, and without a name the result is empty even
// if a backend is given.
TEST(Machine, AdapterShortName) {
    struct Case { std::string_view in, out; };
    const Case cases[] = {
        {R"x(AdapterInfo { name: "llvmpipe (LLVM 15)", vendor: 0, backend: Gl })x", "llvmpipe (LLVM 15) (Gl)"},
        {R"x(AdapterInfo { name: "Mesa Intel", backend: (none) })x", "Mesa Intel"},
        {R"x(AdapterInfo { name: "no closing quote)x", "no closing quote"},
        {"AdapterInfo { vendor: 4 }", ""},
        {R"x(AdapterInfo { name: "", backend: Gl })x", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(bugreport::gpu_name(c.in), c.out) << c.in;
}

TEST(Machine, DeviceLinesTrimAndDrop) {
    EXPECT_EQ(bugreport::device_lines("linux 12", "   ", "Acme "), (std::vector<std::string>{"linux 12", "Acme"}));
}

// The root folder is a parameter, so the test can lay out its own etc and sys trees. PRETTY_NAME
// is taken over NAME and loses its quotes; the DMI values lose their line end.
TEST_F(Clean, DeviceComesFromOsReleaseAndDmi) {
    std::filesystem::create_directories(root / "etc");
    std::filesystem::create_directories(root / "sys/class/dmi/id");
    put(root / "etc/os-release", "NAME=\"Debian\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
    put(root / "sys/class/dmi/id/sys_vendor", "Acme Corp\n");
    put(root / "sys/class/dmi/id/product_name", "Box 9\n");
    auto d = bugreport::device_at(root);
    EXPECT_EQ(d.os, "linux");
    EXPECT_EQ(d.os_version, "Debian GNU/Linux 12 (bookworm)");
    EXPECT_EQ(d.vendor, "Acme Corp");
    EXPECT_EQ(d.model, "Box 9");
    auto none = bugreport::device_at(root / "nothing");  // a machine without them still reports
    EXPECT_EQ(none.os_version, "");
    EXPECT_EQ(none.vendor, "");
}

// A stored id counts only if it is 32 characters long, not counting the line end. Lengths 31 and
// 33 sit on either side of that rule: each is replaced by a fresh id of lowercase hex digits,
// which is also written back so the next call finds it.
TEST_F(Clean, InstallIdIsKeptAndAWrongOneReplaced) {
    set("VORN_STORE", root.string());
    const std::string kept(32, 'a');
    put(root / "install.txt", kept + "\n");
    EXPECT_EQ(bugreport::install_id(), kept);
    for (std::size_t n : {31u, 33u}) {
        put(root / "install.txt", std::string(n, 'b'));
        const std::string id = bugreport::install_id();
        EXPECT_EQ(id.size(), 32u);
        EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
        EXPECT_EQ(slurp(root / "install.txt"), id);
    }
    // With the file gone nothing ties the new id to the old one: it is made afresh, not derived
    // from the machine.
    std::filesystem::remove(root / "install.txt");
    const std::string a = bugreport::install_id();
    std::filesystem::remove(root / "install.txt");
    EXPECT_NE(bugreport::install_id(), a);
}

// The order of the pairs is part of the check. The map appears only while one is set, between gpu
// and server; -1 means none.
TEST_F(Clean, RunPairsAndMarker) {
    set("VORN_STORE", root.string());
    auto keys = [] {
        std::vector<std::string> k;
        for (auto& [key, v] : bugreport::run_pairs()) k.push_back(key);
        return k;
    };
    bugreport::set_map(-1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"build", "version", "platform", "os", "model", "gpu", "server", "install"}));
    bugreport::set_map(3);
    EXPECT_EQ(keys(), (std::vector<std::string>{"build", "version", "platform", "os", "model", "gpu", "map", "server", "install"}));
    // The map is state of the whole process, so it is put back for the tests that follow.
    bugreport::set_map(-1);

    // Sending is switched off just for this call, to see send=0 in the marker, and back on before
    // any ASSERT can leave the test early.
    bugreport::SEND.store(false);
    const std::string m = bugreport::marker("hung", 1700000000);
    bugreport::SEND.store(true);
    auto lines = text::split(m, '\n');
    // One fact per line: start time, state, client version, the run pairs with the send flag last,
    // and the alive beat. The count is asserted first because the lines are then read by index.
    ASSERT_EQ(lines.size(), 5u) << m;
    EXPECT_EQ(lines[0], "1700000000");
    EXPECT_EQ(lines[1], "hung");
    EXPECT_TRUE(lines[2].starts_with("vorn-client 1897, commit ")) << lines[2];
    EXPECT_TRUE(lines[3].starts_with("build=1897\tversion=1.3.59\tplatform=linux\t")) << lines[3];
    EXPECT_TRUE(lines[3].ends_with("\tsend=0")) << lines[3];
    EXPECT_TRUE(lines[4].starts_with("alive=")) << lines[4];
}

TEST(CrashHead, DropsEmptyValuesAndCleansTheRest) {
    // 101 characters with a line break in the middle: the break is removed first and the rest cut
    // to 80, which leaves 50 a's and 30 b's.
    const std::string long_value = std::string(50, 'a') + "\n" + std::string(50, 'b');
    EXPECT_EQ(bugreport::crash_head("panic", {{"build", "1897"}, {"gpu", ""}, {"os", long_value}}, {{"uptime", "42"}}),
              "crash\tkind=panic\tbuild=1897\tos=" + std::string(50, 'a') + std::string(30, 'b') + "\tuptime=42");
    // Emptiness is judged before cleaning: gpu above was empty and vanished, while x held only
    // control characters and stays as a bare "x=". U+0085 takes two bytes in UTF-8 and must go
    // whole, without harming the letters beside it.
    EXPECT_EQ(bugreport::crash_head("hang", {{"x", "\t\x7f"}, {"y", "é\u0085ü"}}, {}), "crash\tkind=hang\tx=\ty=éü");
}

// The value is a kind, then optionally @ and a delay. With no delay, or one that is not a number
// as in "segv@soon", it falls back to 5.
TEST(CrashRehearsal, PlanReadsKindAndDelay) {
    struct Case { std::string_view value; std::string kind; double delay; };
    const Case cases[] = {{"hang@2", "hang", 2}, {"panic@0", "panic", 0}, {"boom", "boom", 5}, {"segv@soon", "segv", 5}};
    for (const auto& c : cases) EXPECT_EQ(bugreport::fake_plan(c.value), std::make_pair(c.kind, c.delay)) << c.value;
}

// The front's report sink: answers the paths it is given, records every post.
std::unique_ptr<testhttp::Server> sink(std::vector<testhttp::Route> routes) {
    return testhttp::Server::start(std::move(routes)).value();
}

// A 201 counts as success just as a 200 would, and the answer's text is trimmed. A 500 becomes an
// error carrying its status.
TEST(Posting, AnswersBecomeResults) {
    auto srv = sink({{"POST", "/ok", [](const testhttp::Request&) { return testhttp::Reply{201, "  ok \n"}; }},
                     {"POST", "/bad", [](const testhttp::Request&) { return testhttp::Reply{500, ""}; }}});
    testhttp::OverHttps https(*srv);
    auto ok = bugreport::try_post("/ok", "x");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, "ok");
    auto bad = bugreport::try_post("/bad", "x");
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().status, 500);
    EXPECT_EQ(bad.error().text, "");
}

// 404 and 405 say that the front has no such route, so the report goes again to the older path. A
// 500 comes from a front that knows the route, and a second post could file the same crash twice.
TEST(Posting, CrashFallsBackToReportOnlyWhenTheFrontLacksIt) {
    for (int status : {404, 405, 500}) {
        auto srv = sink({{"POST", "/crash", [status](const testhttp::Request&) { return testhttp::Reply{status, ""}; }},
                         {"POST", "/report", [](const testhttp::Request&) { return testhttp::Reply{200, "r1"}; }}});
        testhttp::OverHttps https(*srv);
        bugreport::post_crash("crash\tkind=panic", "# The game stopped");
        auto got = srv->requests();
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got[0].body, "crash\tkind=panic\n\n# The game stopped");
        if (status == 500) {
            EXPECT_EQ(got.size(), 1u);
        } else {
            ASSERT_EQ(got.size(), 2u) << status;
            EXPECT_EQ(got[1].path, "/report");
            // The fallback carries the report alone; the head line and the blank line after it
            // belong to /crash only.
            EXPECT_EQ(got[1].body, "# The game stopped");
        }
    }
}

TEST(Posting, UnreachableFrontIsAFailureWithoutStatus) {
    // Borrows a port from a server that is gone by the end of the inner block, so that nothing
    // should be listening there when the post is tried.
    std::uint16_t port = 0;
    {
        auto srv = sink({});
        port = srv->port();
    }
    env::Scoped plain("VORN_FRONT", fmt::format("127.0.0.1:{}", port));
    // Cleared so that the plain address above is the one in use, whatever the environment held.
    env::Scoped https("VORN_FRONT_HTTPS", std::nullopt);
    auto r = bugreport::try_post("/report", "x");
    ASSERT_FALSE(r);
    // Status 0 means that no HTTP answer came at all; the text then has to say why.
    EXPECT_EQ(r.error().status, 0);
    EXPECT_FALSE(r.error().text.empty());
}

// An uncaught exception posts its report at once from the dying process, then ends it.
TEST_F(Clean, UncaughtExceptionIsPostedAtOnce) {
    // The child is forked from a process whose HTTPS front runs threads; sanitized, such a child
    // can stall on a lock another thread held at the fork.
    if (support::SLACK > 1) GTEST_SKIP() << "a forked child of a threaded sanitized process";
    set("VORN_STORE", root.string());
    auto srv = sink({{"POST", "/crash", [](const testhttp::Request&) { return testhttp::Reply{200, "c7"}; }}});
    testhttp::OverHttps https(*srv);
    GTEST_FLAG_SET(death_test_style, "fast");  // the child must share this test's folder
    // The block runs in a forked child, while the server and its list of requests stay in the
    // parent. That is why the post can be checked after the child has died.
    EXPECT_EXIT(
        {
            bugreport::unclean_check();  // the run's own marker
            bugreport::hook();
            bugreport::log_layer()(engine::log::Level::warn, "test: just before");
            // Escaping a thread's function ends the process the way any uncaught exception does.
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "");
    // 6 is SIGABRT, which std::terminate raises through abort.
    EXPECT_EQ(slurp(root / "crashsig.txt"), "6");
    // The panic has already been posted, so the run marker must be gone, or the next start would
    // report the same run again as an unclean exit.
    EXPECT_FALSE(std::filesystem::exists(root / "running.txt"));
    auto got = srv->requests();
    ASSERT_EQ(got.size(), 1u);
    const std::string& body = got[0].body;
    EXPECT_TRUE(body.starts_with("crash\tkind=panic\tbuild=1897\tversion=1.3.59\tplatform=linux")) << body;
    EXPECT_NE(body.find("\tuptime="), std::string::npos) << body;
    EXPECT_NE(body.find("\n\n# The game stopped, "), std::string::npos) << body;
    EXPECT_NE(body.find("uncaught exception: boom"), std::string::npos) << body;
    EXPECT_NE(body.find("## Machine\n\n- vorn-client 1897, commit "), std::string::npos) << body;
    EXPECT_NE(body.find("WARN test: just before"), std::string::npos) << body;
}

// With sending off the panic is only noted on standard error, which the last argument of
// EXPECT_EXIT matches. The flag is changed inside the child, so the parent's copy stays as it was
// for later tests.
TEST_F(Clean, PanicWithSendingOffIsNotPosted) {
    // The child is forked from a process whose HTTPS front runs threads; sanitized, such a child
    // can stall on a lock another thread held at the fork.
    if (support::SLACK > 1) GTEST_SKIP() << "a forked child of a threaded sanitized process";
    set("VORN_STORE", root.string());
    auto srv = sink({});
    testhttp::OverHttps https(*srv);
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            bugreport::SEND.store(false);
            bugreport::unclean_check();
            bugreport::hook();
            std::thread([] { throw std::runtime_error("boom"); }).join();
        },
        ::testing::KilledBySignal(SIGABRT), "the panic not reported: Send anonymous usage stats is off");
    EXPECT_TRUE(srv->requests().empty());
    // The marker goes even though nothing was posted.
    EXPECT_FALSE(std::filesystem::exists(root / "running.txt"));
}

}  // namespace
