// The update job against the loopback web front's release folder: a release signed with
// ssh-keygen, its parts gzip by hash; installed in place and as the user copy, only the parts
// that changed fetched, and every fault the job must survive: another key, a damaged part, a
// part that unpacks past its size, a cut-short body (and its resume), redirects, an ssh-keygen
// without -Y, a tampered unchanged file, a part already in the cache.
#include "update/job.hpp"
#include "update/fetch.hpp"
#include "update/verify.hpp"

#include "engine/base/env.hpp"
#include "support/http/test_http.hpp"
#include "support/release/release.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/release_front.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fmt/format.h>

#include <fstream>
#include <algorithm>
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace fs = std::filesystem;

namespace {

void put(const fs::path& file, std::string_view bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<update::Msg> drain(update::Receiver& rx) {
    std::vector<update::Msg> out;
    for (auto m = rx.try_recv(); m; m = rx.try_recv()) out.push_back(std::move(*m));
    return out;
}

template <class T>
std::vector<T> all_of(const std::vector<update::Msg>& msgs) {
    std::vector<T> out;
    for (const auto& m : msgs)
        if (const T* v = std::get_if<T>(&m.value)) out.push_back(*v);
    return out;
}

// A fault the front plays on one request: the reply it would give, changed (or not).
using Twist = std::function<testhttp::Reply(const testhttp::Request&, testhttp::Reply)>;

struct Job : ::testing::Test {
    support::TempDir dir;
    support::ReleaseKey key;
    support::ReleaseKey other;
    env::Scoped xdg{"XDG_DATA_HOME", (dir / "user").string()};
    env::Scoped home{"HOME", (dir / "home").string()};
    env::Scoped developer{"VORN_USER", "hero"};
    env::Scoped signer{"VORN_UPDATE_SIGNER", key.public_line()};
    env::Scoped origin{"VORN_ORIGIN", (dir / "opt/vorn-client").string()};
    const fs::path installed = dir / "opt/vorn-client";
    const fs::path resources = installed / "share/vorn-client";
    const fs::path served = dir / "front";
    const fs::path cache = dir / "user/vorn-client/release.parts";
    const support::ReleaseSpec one{.release = 1,
                                   .files = {{"bin/vorn-client", "program one"}, {"share/vorn-client/same.txt", "same"}}};
    support::ReleaseSpec two{.release = 2,
                             .files = {{"bin/vorn-client", "program two"},
                                       {"share/vorn-client/same.txt", "same"},
                                       {"share/vorn-client/new.txt", std::string(20000, 'n')}}};
    std::mutex lock;
    Twist twist;  // guarded by lock
    std::unique_ptr<testhttp::Server> front;
    std::optional<testhttp::OverHttps> https;
    std::pair<update::Sender, update::Receiver> channel = engine::sync::channel<update::Msg>();
    update::Jobs jobs;

    void SetUp() override {
        fs::create_directories(dir / "tmp");
        support::write_release(installed, one, key);
        auto routes = testserver::release_routes(served);
        auto serve = routes.at(0).handler;
        auto started = testhttp::Server::start([this, serve](const testhttp::Request& r) {
            testhttp::Reply reply = r.path.starts_with(testserver::RELEASES) ? serve(r) : testhttp::Reply{404, ""};
            std::lock_guard g(lock);
            return twist ? twist(r, std::move(reply)) : reply;
        });
        ASSERT_TRUE(started) << started.error();
        front = std::move(*started);
        https.emplace(*front);
    }
    fs::path folder() const { return update::root_of(served.string()); }
    void publish(const support::ReleaseSpec& spec, const support::ReleaseKey& by) {
        fs::remove_all(folder());
        support::publish_release(folder(), spec, by, 1900);
    }
    std::string base() const { return front->https_base() + std::string(testserver::RELEASES); }
    void set_twist(Twist t) {
        std::lock_guard g(lock);
        twist = std::move(t);
    }
    // The job with a temporary folder of the test's own, to see that no check folder stays.
    std::expected<bool, std::string> run() {
        env::Scoped tmp{"TMPDIR", (dir / "tmp").string()};
        return update::update(resources, base(), channel.first, jobs);
    }
    // The paths of the parts asked for (GET), in order.
    std::vector<std::string> part_requests() const {
        std::vector<std::string> out;
        for (const auto& r : front->requests())
            if (r.method == "GET" && r.path.find("/files/") != std::string::npos) out.push_back(r.path.substr(r.path.rfind('/') + 1));
        return out;
    }
    std::string gz(std::string_view bytes) const { return support::sha256_hex(bytes) + ".gz"; }
    bool check_folders_left() const { return !fs::is_empty(dir / "tmp"); }
};

TEST_F(Job, ANewerSignedReleaseIsFetchedPartByPartAndSwappedIntoPlace) {
    publish(two, key);
    put(resources / "update.txt", "https://releases.test/\n");
    support::LogCapture log;
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(*r);
    EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program two");
    EXPECT_EQ(support::slurp(resources / "new.txt"), std::string(20000, 'n'));
    EXPECT_EQ(support::slurp(resources / "Data/readme.txt"), "the game data\n");  // moved along, not lost
    EXPECT_EQ(fs::status(installed / "bin/vorn-client").permissions() & fs::perms::owner_exec, fs::perms::owner_exec);
    EXPECT_EQ(support::slurp(resources / "update.txt"), "https://releases.test/\n");  // it goes on updating itself
    // What the hand-over checks at the next start holds: the signed manifest, every file.
    auto again = update::verified(installed, key.public_line());
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->release, 2u);
    // Only what changed came down; the unchanged part was copied from the running release.
    EXPECT_EQ(part_requests(), (std::vector<std::string>{gz("program two"), gz(std::string(20000, 'n'))}));
    EXPECT_EQ(log.count(logged::update::PLAN, 2, 1, 2, 3, 0, 1900, 1897), 1);
    EXPECT_EQ(log.count(logged::update::IN_PLACE, 2, installed.string()), 1);
    EXPECT_EQ(log.count(logged::update::SIGNER_FROM_ENV), 1);
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_FALSE(fs::exists(update::sibling(installed, "next")));
    EXPECT_FALSE(fs::exists(update::sibling(installed, "old")));
    EXPECT_FALSE(check_folders_left());
    EXPECT_TRUE(jobs.fetching);

    const auto msgs = drain(channel.second);
    const auto fetching = all_of<update::Msg::Fetching>(msgs);
    ASSERT_EQ(fetching.size(), 1u);
    EXPECT_EQ(fetching[0].build, 1900u);
    const auto progress = all_of<update::Msg::Progress>(msgs);
    ASSERT_GE(progress.size(), 3u);
    // The download shows (and holds the login) as soon as the plan is made: its first report
    // comes before the parts' download sizes are asked, over the signed sizes.
    EXPECT_EQ(progress.front(), (update::Msg::Progress{0, 11 + 20000, 0, 2, 0}));
    EXPECT_LT(progress.back().total, 11u + 20000u) << "later reports count the compressed downloads";
    EXPECT_EQ(progress.back().done, progress.back().total);
    EXPECT_EQ(progress.back().step, 2u);
    for (const auto& p : progress) EXPECT_LE(p.done, p.total);
}

TEST_F(Job, WithoutAWritableInstallItBecomesTheUserCopyLinkedToTheData) {
    env::Scoped none{"VORN_ORIGIN", std::nullopt};
    publish(two, key);
    support::LogCapture log;
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    const fs::path copy = dir / "user/vorn-client/release";
    EXPECT_EQ(update::release(copy), 2u);
    EXPECT_EQ(fs::read_symlink(copy / update::DATA), fs::canonical(resources / "Data"));
    EXPECT_TRUE(update::verified(copy, key.public_line()));
    EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program one");  // the install untouched
    EXPECT_FALSE(fs::exists(dir / "user/vorn-client/release.old"));
    EXPECT_FALSE(fs::exists(cache));
    EXPECT_EQ(log.count(logged::update::IN_USER_COPY, 2, copy.string()), 1);
}

TEST_F(Job, ASameReleaseIsUpToDateAndNothingIsFetched) {
    publish(one, key);
    support::LogCapture log;
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_FALSE(*r);
    EXPECT_EQ(log.count(logged::update::UP_TO_DATE, 1), 1);
    EXPECT_TRUE(part_requests().empty());
    EXPECT_TRUE(drain(channel.second).empty());
    EXPECT_FALSE(jobs.fetching);
}

// Every fault leaves the running release as it was and no private check folder behind.
TEST_F(Job, FaultsEndTheJobWithOneTextAndLeaveTheInstallAlone) {
    struct Case {
        const char* what;
        std::function<void()> arrange;
        std::string error;  // the start of the job's error
        bool cached_left = false;
    };
    const std::string new_part = gz(std::string(20000, 'n'));
    const Case cases[] = {
        {"a manifest signed by another key", [&] { publish(two, other); }, "the manifest's signature is wrong ("},
        {"a signature of another namespace",
         [&] {
             publish(two, key);
             put(folder() / "manifest.txt.sig", key.sign(support::slurp(folder() / "manifest.txt"), "file"));
         },
         "the manifest's signature is wrong ("},
        {"a damaged part",
         [&] {
             publish(two, key);
             put(folder() / "files" / new_part, support::gzip(std::string(20000, 'x')));
         },
         "\"share/vorn-client/new.txt\" came damaged"},
        {"a part that is no gzip",
         [&] {
             publish(two, key);
             put(folder() / "files" / new_part, std::string(20000, 'n'));
         },
         "\"share/vorn-client/new.txt\": not gzip"},
        {"a body cut short every time",
         [&] {
             publish(two, key);
             set_twist([](const testhttp::Request& q, testhttp::Reply a) {
                 if (q.path.find("/files/") != std::string::npos && q.method == "GET") a.cut = a.body.size() / 2;
                 return a;
             });
         },
         base() + "/linux-", true},
        {"no manifest", [&] { fs::remove_all(folder()); }, base() + "/linux-"},
        // A manifest of 4 MiB and a signature of 4 KiB are more than any release has: one byte
        // past each ends the job as it comes.
        {"a manifest past its cap",
         [&] {
             publish(two, key);
             put(folder() / "manifest.txt", "release 2\n" + std::string((4u << 20) - 9, '#'));
         },
         update::root_of(base()) + "/manifest.txt: more than 4194304 bytes"},
        {"a signature past its cap",
         [&] {
             publish(two, key);
             put(folder() / "manifest.txt.sig", std::string(4097, 's'));
         },
         update::root_of(base()) + "/manifest.txt.sig: more than 4096 bytes"},
        {"a manifest that is no text",
         [&] {
             publish(two, key);
             const std::string bad = "release 2\n\xff\xfe\n";
             put(folder() / "manifest.txt", bad);
             put(folder() / "manifest.txt.sig", key.sign(bad));
         },
         "the manifest isn't text"},
        {"a broken manifest",
         [&] {
             publish(two, key);
             put(folder() / "manifest.txt", "releases 2\n");
             put(folder() / "manifest.txt.sig", key.sign("releases 2\n"));
         },
         "a broken manifest"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_twist({});
        fs::remove_all(cache);
        c.arrange();
        auto r = run();
        ASSERT_FALSE(r);
        EXPECT_TRUE(r.error().starts_with(c.error)) << r.error();
        EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program one");
        EXPECT_EQ(update::release(installed), 1u);
        EXPECT_TRUE(update::verified(installed, key.public_line()));
        EXPECT_FALSE(fs::exists(dir / "user/vorn-client/release"));
        EXPECT_FALSE(check_folders_left());
        // A damaged part never stays in the cache; a cut-short download waits there to resume.
        EXPECT_FALSE(fs::exists(cache / support::sha256_hex(std::string(20000, 'n'))));
        EXPECT_FALSE(fs::exists(cache / new_part));
        EXPECT_EQ(fs::exists(cache / gz("program two")), c.cached_left);
    }
}

// A part whose gzip unpacks to far more than its manifest size is cut there: what is written is
// the signed part, never the rest.
TEST_F(Job, APartThatUnpacksPastItsSizeIsCutAtIt) {
    publish(two, key);
    put(folder() / "files" / gz(std::string(20000, 'n')), support::gzip(std::string(20000, 'n') + std::string(20u << 20, 'x')));
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(fs::file_size(resources / "new.txt"), 20000u);
    EXPECT_TRUE(update::verified(installed, key.public_line()));
}

// A download cut short resumes where the last job stopped: the next job asks for the rest only.
TEST_F(Job, ACutShortDownloadResumesInTheNextJob) {
    publish(two, key);
    set_twist([](const testhttp::Request& q, testhttp::Reply a) {
        if (q.path.find("/files/") != std::string::npos && q.method == "GET") a.cut = a.body.size() / 2;
        return a;
    });
    ASSERT_FALSE(run());
    const std::string part = gz("program two");  // the first part
    ASSERT_TRUE(fs::exists(cache / part));
    const auto kept = fs::file_size(cache / part);
    ASSERT_GT(kept, 0u);
    set_twist({});
    const std::size_t before = front->requests().size();
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program two");
    const auto requests = front->requests();
    bool resumed = false;
    for (std::size_t i = before; i < requests.size(); ++i)
        if (requests[i].path.ends_with(part) && requests[i].method == "GET")
            resumed = requests[i].headers.contains("range") && requests[i].headers.at("range") == fmt::format("bytes={}-", kept);
    EXPECT_TRUE(resumed);
}

// A first attempt cut short is tried once more from zero within the same job.
TEST_F(Job, AFailedFirstDownloadIsRetriedOnceFromZero) {
    publish(two, key);
    auto cuts = std::make_shared<int>(0);
    set_twist([cuts](const testhttp::Request& q, testhttp::Reply a) {
        if (q.path.find("/files/") != std::string::npos && q.method == "GET" && (*cuts)++ == 0) a.cut = 10;
        return a;
    });
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(part_requests().size(), 3u);  // two parts, the first twice
}

TEST_F(Job, RedirectsToHttpsAreFollowed) {
    publish(two, key);
    // Every path moved; the moved paths are served as the original ones.
    auto serve = testserver::release_routes(served).at(0).handler;
    set_twist([serve](const testhttp::Request& q, testhttp::Reply) {
        if (!q.path.starts_with("/moved/")) return testhttp::Reply::redirect("/moved" + q.path);
        testhttp::Request back = q;
        back.path = q.path.substr(6);
        return serve(back);
    });
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(update::release(installed), 2u);
}

TEST_F(Job, AValidCachedPartIsNotFetchedAndADamagedOneIs) {
    publish(two, key);
    put(cache / support::sha256_hex("program two"), "program two");
    put(cache / support::sha256_hex(std::string(20000, 'n')), "stale");
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(part_requests(), (std::vector<std::string>{gz(std::string(20000, 'n'))}));
    EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program two");
}

// Unchanged parts are copied from the running release only once they match the signed hash.
TEST_F(Job, ATamperedUnchangedFileIsFetchedNotCopied) {
    publish(two, key);
    put(resources / "same.txt", "evil");
    auto r = run();
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(support::slurp(resources / "same.txt"), "same");
    const auto asked = part_requests();
    EXPECT_NE(std::find(asked.begin(), asked.end(), gz("same")), asked.end());
}

TEST_F(Job, AnSshKeygenWithoutDashYAsksForTheDownload) {
    publish(two, key);
    put(dir / "bin/ssh-keygen", "#!/bin/sh\necho 'ssh-keygen: unknown option -- Y' >&2\necho 'usage: ssh-keygen [-q]' >&2\nexit 1\n");
    ::chmod((dir / "bin/ssh-keygen").c_str(), 0755);
    const std::string path = (dir / "bin").string() + ":" + env::text("PATH").value_or("/usr/bin:/bin");
    env::Scoped p{"PATH", path};
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), update::NO_SSH_KEYGEN);
    env::Scoped gone{"PATH", (dir / "nowhere").string()};
    auto none = run();
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error(), update::NO_SSH_KEYGEN);
}

// Bytes that gzip cannot shrink, so a trickled part takes as long as its size says.
std::string noise(std::size_t n) {
    std::string out(n, '\0');
    std::uint32_t x = 2463534242u;
    for (char& c : out) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        c = static_cast<char>(x);
    }
    return out;
}

// A release server that stalls, trickles below the low-speed bound or trickles just above it
// cannot keep the job: a request ends at its low-speed bound ("too slow") or at its whole
// limit ("timed out"), the two tries of a part share the part's one limit (from its real
// size at the floor rate), and the job ends with the failure. The screen's time left never
// says more than the job may still take.
TEST_F(Job, AStallingOrTricklingReleaseServerEndsTheJobWithinItsLimits) {
    two.files["share/vorn-client/noise.bin"] = noise(3000);  // its gzip is about 3 KB
    publish(two, key);
    using Twist1 = testhttp::Reply (*)(testhttp::Reply);
    const update::Limits slow_for_a_second{.slow_bytes = 256, .slow_secs = 1, .small_secs = 20, .floor_rate = 1u << 30, .part_least = 20};
    // 300 bytes a second passes the low-speed bound; the noise's part may take 4 s at 1000 B/s.
    const update::Limits thousand_a_second{.slow_bytes = 256, .slow_secs = 30, .small_secs = 20, .floor_rate = 1000, .part_least = 2};
    // The parts' sizes, which only the progress needs, are asked within one small limit in all.
    const update::Limits two_seconds_small{.slow_bytes = 256, .slow_secs = 30, .small_secs = 2, .floor_rate = 1u << 30, .part_least = 20};
    struct Case {
        const char* what;
        std::string_view path;  // the requests that stall (GET, or "HEAD " and the path)
        update::Limits limits;
        Twist1 twist;
        std::string_view why;       // in the job's error
        double at_least, at_most;   // seconds the job takes
        int again;                  // parts fetched again from zero
        std::uint64_t most_left;    // the parts' limits together: the most the screen may say is left
    };
    const Case cases[] = {
        {"a manifest that never comes", "/manifest.txt", slow_for_a_second,
         [](testhttp::Reply a) { return a.delay = std::chrono::milliseconds(60'000), a; }, "too slow", 0.5, 10, 0, 0},
        {"a manifest at a byte a second", "/manifest.txt", slow_for_a_second,
         [](testhttp::Reply a) { return a.trickle = std::chrono::milliseconds(1000), a.piece = 1, a; }, "too slow", 0.5, 10, 0, 0},
        {"a part at 100 bytes a second", "/files/", slow_for_a_second,
         [](testhttp::Reply a) { return a.trickle = std::chrono::milliseconds(100), a.piece = 10, a; }, "too slow", 1.5, 8, 1, 3 * 20},
        {"a part at 300 bytes a second", "/files/", thousand_a_second,
         [](testhttp::Reply a) { return a.trickle = std::chrono::milliseconds(100), a.piece = 30, a; }, "timed out", 3.5, 6.5, 0, 2 + 2 + 4},
        // Last: the release goes in.
        {"the parts' sizes that never come", "HEAD /files/", two_seconds_small,
         [](testhttp::Reply a) { return a.delay = std::chrono::milliseconds(60'000), a; }, "", 1.5, 4, 0, 3 * 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        jobs.limits = c.limits;
        set_twist([&c](const testhttp::Request& q, testhttp::Reply a) {
            const bool head = c.path.starts_with("HEAD ");
            const std::string_view path = head ? c.path.substr(5) : c.path;
            return q.method == (head ? "HEAD" : "GET") && q.path.find(path) != std::string::npos ? c.twist(std::move(a)) : a;
        });
        fs::remove_all(cache);
        drain(channel.second);
        support::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto r = run();
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (c.why.empty()) {
            ASSERT_TRUE(r) << r.error();
        } else {
            ASSERT_FALSE(r);
            EXPECT_NE(r.error().find(c.why), std::string::npos) << r.error();
            EXPECT_EQ(update::release(installed), 1u);
        }
        EXPECT_GE(took, c.at_least);
        EXPECT_LE(took, c.at_most);
        EXPECT_EQ(log.count(logged::update::FROM_ZERO, support::any_text, support::any_text), c.again);
        bool told = false;
        for (const auto& p : all_of<update::Msg::Progress>(drain(channel.second))) {
            EXPECT_LE(p.left, c.most_left) << "the time left said on screen";
            told = told || p.left > 0;
        }
        EXPECT_EQ(told, c.most_left > 0) << "the download screen hears the time left";
    }
}

// Play anyway ends the job at any moment of it. Nothing starts again, and what the job wrote
// for the release goes at once: the next release's folder and the part that was coming (a
// cancel after the first part used to leave both); whole checked parts stay for the next try.
TEST_F(Job, ACancelAtAnyMomentEndsTheJobAndTakesBackWhatItWrote) {
    two.files["share/vorn-client/noise.bin"] = noise(3000);
    publish(two, key);
    const std::string first = support::sha256_hex("program two"), second = support::sha256_hex(std::string(20000, 'n'));
    struct Case {
        const char* what;
        std::string method, path;        // the request that is slow when the cancel comes
        std::vector<std::string> kept;   // what the part cache holds after it
    };
    const Case cases[] = {
        {"while the manifest comes", "GET", "/manifest.txt", {}},
        {"while the parts' sizes are asked", "HEAD", "/files/" + first + ".gz", {}},
        {"in the middle of the first part", "GET", "/files/" + first + ".gz", {}},
        {"after the first part, in the middle of the second", "GET", "/files/" + second + ".gz", {first}},
        {"in the middle of the last part", "GET", "/files/" + support::sha256_hex(noise(3000)) + ".gz", {first, second}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(cache);
        jobs.cancelled = false;
        const std::size_t before = front->requests().size();
        set_twist([&c](const testhttp::Request& q, testhttp::Reply a) {
            if (q.method != c.method || !q.path.ends_with(c.path)) return a;
            a.delay = std::chrono::milliseconds(q.method == "HEAD" ? 20'000 : 0);
            return a.trickle = std::chrono::milliseconds(500), a.piece = 1, a;
        });
        std::atomic<std::size_t> at_cancel{0};
        std::thread cancel([&] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
            auto slow_came = [&] {
                const auto all = front->requests();
                for (std::size_t i = before; i < all.size(); ++i)
                    if (all[i].method == c.method && all[i].path.ends_with(c.path)) return true;
                return false;
            };
            while (!slow_came() && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            jobs.cancelled = true;
            at_cancel = front->requests().size();
        });
        support::LogCapture log;
        const auto start = std::chrono::steady_clock::now();
        auto r = run();
        cancel.join();
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error(), update::CANCELLED);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(8));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        EXPECT_EQ(front->requests().size(), at_cancel.load()) << "a request after the cancel";
        EXPECT_EQ(log.count(logged::update::FROM_ZERO, support::any_text, support::any_text), 0) << "a try after the cancel";
        EXPECT_FALSE(fs::exists(update::sibling(installed, "next")));
        std::vector<std::string> held;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(cache, ec)) held.push_back(e.path().filename().string());
        std::ranges::sort(held);
        std::vector<std::string> want = c.kept;
        std::ranges::sort(want);
        EXPECT_EQ(held, want);
        EXPECT_EQ(fs::exists(cache), !c.kept.empty()) << "an empty part cache goes too";
        EXPECT_EQ(update::release(installed), 1u);
        EXPECT_EQ(support::slurp(installed / "bin/vorn-client"), "program one");
    }
}

// What the job thread sends for each outcome; its last message always clears the flag.
TEST(JobEnd, EachOutcomeSendsItsMessageThenClear) {
    struct Case {
        const char* what;
        std::expected<bool, std::string> outcome;
        bool recheck, fetching;
        std::size_t index;  // of the message sent before Clear; npos: none
        const support::Logged* line;
    };
    const std::size_t NONE = std::string::npos;
    const Case cases[] = {
        {"installed", true, false, true, 0, nullptr},
        {"up to date", false, false, false, NONE, nullptr},
        {"no ssh-keygen -Y", std::unexpected(std::string{update::NO_SSH_KEYGEN}), false, false, 4, &logged::update::NO_SELF},
        {"failed", std::unexpected(std::string{"bad path"}), false, true, 2, &logged::update::FAILED},
        {"a re-check before its download", std::unexpected(std::string{"x: 404"}), true, false, NONE, &logged::update::RECHECK_FAILED},
        {"a re-check while downloading", std::unexpected(std::string{"x: 404"}), true, true, 2, &logged::update::FAILED},
        {"cancelled by the player", std::unexpected(std::string{update::CANCELLED}), false, true, NONE, &logged::update::JOB_CANCELLED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto [tx, rx] = engine::sync::channel<update::Msg>();
        update::Jobs jobs;
        jobs.fetching = c.fetching;
        jobs.cancelled = c.line == &logged::update::JOB_CANCELLED;
        support::LogCapture log;
        update::finish(c.outcome, tx, jobs, c.recheck);
        const auto msgs = drain(rx);
        ASSERT_EQ(msgs.size(), c.index == NONE ? 1u : 2u);
        if (c.index != NONE) {
            EXPECT_EQ(msgs[0].value.index(), c.index);
        }
        const auto* clear = std::get_if<update::Msg::Clear>(&msgs.back().value);
        ASSERT_TRUE(clear);
        EXPECT_EQ(clear->flag, update::Flag::Updating);
        EXPECT_FALSE(jobs.fetching);
        if (c.line) {
            EXPECT_EQ(log.count(*c.line), 1);
        }
    }
}

TEST(BaseAddress, TrimmedAndWithoutTrailingSlashes) {
    EXPECT_EQ(update::base_from("  https://releases.test/kessa/// \n"), "https://releases.test/kessa");
    EXPECT_EQ(update::base_from(" \n"), std::nullopt);
    EXPECT_EQ(update::base_from("///"), std::nullopt);
    EXPECT_EQ(update::root_of("https://r.test"), fmt::format("https://r.test/linux-{}", update::ARCH));
}

// VORN_UPDATE counts only in a developer run; an empty one starts nothing.
TEST(BaseAddress, TheSettingOnlyInDeveloperRuns) {
    support::TempDir dir;
    put(dir / "update.txt", "https://from-the-install.test/\n");
    env::Scoped off{"VORN_OFFSCREEN", std::nullopt};
    env::Scoped user{"VORN_USER", std::nullopt};
    env::Scoped set{"VORN_UPDATE", "https://from-the-environment.test"};
    support::LogCapture log;
    EXPECT_EQ(update::base_address(dir.path()), "https://from-the-install.test");
    EXPECT_EQ(log.count(logged::update::BASE_IGNORED), 1);
    env::Scoped dev{"VORN_USER", "hero"};
    EXPECT_EQ(update::base_address(dir.path()), "https://from-the-environment.test");
    EXPECT_EQ(log.count(logged::update::BASE_FROM_ENV), 1);
    env::Scoped empty{"VORN_UPDATE", ""};
    EXPECT_TRUE(update::self_updates());
    EXPECT_EQ(update::base_address(dir.path()), std::nullopt);
}

}  // namespace
