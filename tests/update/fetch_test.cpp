// Downloads from the loopback test front over HTTPS, and the child processes the updater runs.
#include "update/fetch.hpp"
#include "update/open.hpp"

#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>

namespace {

// Success yields the standard output, and a non-zero exit yields what the child wrote to standard
// error, with the blanks round it trimmed.
TEST(Run, OutputOrWhyItFailed) {
    auto ok = update::run({"printf", {"%s", "a b"}});
    ASSERT_TRUE(ok) << ok.error();
    EXPECT_EQ(*ok, "a b");
    auto bad = update::run({"sh", {"-c", "echo ' no such thing ' >&2; exit 3"}});
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), "no such thing");
    // A program that cannot be started is an error result as well.
    EXPECT_FALSE(update::run({"vorn-no-such-program", {}}));
    // 5000 bytes against a limit of 4096: too much output fails the run and is not cut short.
    EXPECT_FALSE(update::run({"sh", {"-c", "head -c 5000 /dev/zero"}}, 4096));
}

// A followed redirect leaves two header blocks in one text, and the size wanted is that of the
// final reply: 1234, not the 0 of the 302. The header name matches in any letter case but only as
// a whole, and a value that is no number gives nothing.
TEST(ContentLength, LastHeaderBlockWins) {
    EXPECT_EQ(update::internal::content_length("HTTP/1.1 302 Found\r\nContent-Length: 0\r\nLocation: /x\r\n\r\n"
                                               "HTTP/1.1 200 OK\r\ncontent-LENGTH:  1234 \r\n\r\n"),
              1234u);
    EXPECT_EQ(update::internal::content_length("HTTP/1.1 200 OK\r\nContent-Length: many\r\n"), std::nullopt);
    EXPECT_EQ(update::internal::content_length("X-Content-Length: 5\r\n"), std::nullopt);
}

TEST(Curl, DownloadsOverHttpsOnly) {
    auto srv = testhttp::Server::start({
        {"GET", "/r/manifest.txt", [](const testhttp::Request&) { return testhttp::Reply{.status = 200, .body = "release 3\n"}; }},
        {"GET", "/r/moved", [](const testhttp::Request&) {
             return testhttp::Reply{.status = 302, .body = "", .headers = {{"Location", "/r/manifest.txt"}}};
         }},
    });
    ASSERT_TRUE(srv) << srv.error();
    // Declared after the server it wraps, so it is destroyed before it.
    testhttp::OverHttps https(**srv);
    const std::string base = (*srv)->https_base();
    auto got = update::curl(base + "/r/manifest.txt");
    ASSERT_TRUE(got) << got.error();
    EXPECT_EQ(*got, "release 3\n");
    auto moved = update::curl(base + "/r/moved");
    ASSERT_TRUE(moved) << moved.error();
    // The redirect was followed: this is the manifest's body, not the empty one of the 302.
    EXPECT_EQ(*moved, "release 3\n");
    // "release 3" and its newline are 10 bytes, the number the cap cases below are built on.
    EXPECT_EQ(update::length(base + "/r/manifest.txt"), 10u);

    auto missing = update::curl(base + "/r/none");
    ASSERT_FALSE(missing);
    // The error opens with the address, so a message tells which download failed.
    EXPECT_TRUE(missing.error().starts_with(base + "/r/none: ")) << missing.error();
    EXPECT_FALSE(update::curl(base + "/r/manifest.txt", 4));  // over the cap
    // The cap at its edge: a body of exactly the cap comes whole, one byte more fails.
    support::TempDir dir;
    struct Cap { std::size_t cap; bool ok; };
    for (const Cap c : {Cap{10, true}, Cap{9, false}}) {
        EXPECT_EQ(update::curl(base + "/r/manifest.txt", c.cap).has_value(), c.ok) << c.cap;
        // The download into a file must keep the same limit as the one into memory.
        EXPECT_EQ(update::watched(base + "/r/manifest.txt", dir / "part.gz", {}, false, c.cap).has_value(), c.ok) << c.cap;
    }
    // This path was served over HTTPS above, so a missing page is not what makes it fail.
    EXPECT_FALSE(update::curl("http://" + (*srv)->host_port() + "/r/manifest.txt"));  // plain http
    EXPECT_FALSE(update::curl("file:///etc/hostname"));
}

// The last target has the right scheme but holds a blank, which is enough to refuse it. Each
// refusal logs one line, hence the count of 4, and no browser is started by this test.
TEST(Open, OnlyWebAddressesAndTheOutcomeIsLogged) {
    support::LogCapture log;
    for (std::string_view target : {"/etc/passwd", "file:///etc/passwd", "javascript:alert(1)", "https://a.test/ x"}) {
        EXPECT_FALSE(update::open(target)) << target;
    }
    EXPECT_EQ(log.count(logged::update::NO_BROWSER), 4);
    EXPECT_EQ(log.count(logged::update::BROWSER_OPENED), 0);
}

}  // namespace
