// The developer fakes: the switch value's items, the plan of steps, what a fake sends from start to
// its end or its failure, and the platform a developer text names.
#include "update/fake.hpp"

#include "support/sandbox/log_capture.hpp"
#include "tests/update/logged.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using update::Msg;

// The value is read by position: megabytes, seconds, then the word "fail", with blanks round an
// item ignored. An item that is empty or no finite number falls back to its own default, 150 or 8,
// without upsetting its neighbours: "40,,fail" gives 40, 8 and true. "fail" counts in lower case
// only, and a fourth item changes nothing.
TEST(FakeSpec, ItemsAndTheirDefaults) {
    struct Case {
        const char* spec;
        double mb, seconds;
        bool fail;
    };
    const Case cases[] = {
        {"", 150, 8, false},          {"40,4", 40, 4, false},       {" 40 , 4 , fail ", 40, 4, true},
        {"40,4,FAIL", 40, 4, false},  {"x,y", 150, 8, false},       {"2.5", 2.5, 8, false},
        {"40,4,fail,more", 40, 4, true}, {"40,,fail", 40, 8, true}, {"inf,nan", 150, 8, false},
    };
    for (const Case& c : cases) {
        const update::FakeSpec s = update::fake_spec(c.spec);
        EXPECT_EQ(s.mb, c.mb) << c.spec;
        EXPECT_EQ(s.seconds, c.seconds) << c.spec;
        EXPECT_EQ(s.fail, c.fail) << c.spec;
    }
}

// The plan has ten steps to a second, so the default 8 seconds make 80 steps of 1.875 MB. The
// stage number goes from 1 to 2 once two thirds of the total are done, here 100 MB, which falls
// between steps 53 and 54.
TEST(FakePlan, StepsTotalAndTheSwitchAtTwoThirds) {
    const update::FakePlan empty = update::fake_plan(update::fake_spec(""));
    EXPECT_EQ(empty.steps, 80u);
    EXPECT_EQ(empty.total, 150'000'000u);
    EXPECT_FALSE(empty.fails_after);
    EXPECT_EQ(update::fake_step(empty, 53).step, 1u);  // 99.375 MB, below two thirds
    EXPECT_EQ(update::fake_step(empty, 54).step, 2u);  // 101.25 MB
    EXPECT_EQ(update::fake_step(empty, 80), (Msg::Progress{150'000'000, 150'000'000, 2, 2}));

    const update::FakePlan forty = update::fake_plan(update::fake_spec("40,4"));
    EXPECT_EQ(forty.steps, 40u);
    EXPECT_EQ(update::fake_step(forty, 1).done, 1'000'000u);
    // Half of the 40 steps: a failing plan breaks off at 20.
    EXPECT_EQ(update::fake_plan(update::fake_spec("40,4,fail")).fails_after, 20u);
    // No length, or a negative one, still leaves one step, so the plan is never empty.
    for (const char* none : {"40,0", "40,-3"}) EXPECT_EQ(update::fake_plan(update::fake_spec(none)).steps, 1u) << none;
    // A silly size or length neither overflows nor keeps a thread for ever.
    const update::FakePlan huge = update::fake_plan(update::fake_spec("1e300,1e300"));
    // At ten steps a second this bound is 86,400 seconds, one day.
    EXPECT_LE(huge.steps, 864'000u);
    EXPECT_LE(update::fake_step(huge, huge.steps).done, huge.total);
}

// Everything a fake of `spec` sends until its last message.
std::vector<Msg> play(std::string_view spec) {
    update::Updater u{"linux", true};
    update::fake(spec, u.tx, u.jobs, 0);
    std::vector<Msg> got;
    const auto until = std::chrono::steady_clock::now() + 20s;
    // Polling against a deadline keeps a fake that never ends from hanging the test: what has come
    // by then is returned, and the callers' size checks fail.
    while (std::chrono::steady_clock::now() < until) {
        auto m = u.rx.try_recv();
        if (!m) {
            std::this_thread::sleep_for(1ms);
            continue;
        }
        got.push_back(std::move(*m));
        const auto& v = got.back().value;
        // Either of these two messages ends a fake, so nothing after them is read.
        if (std::holds_alternative<Msg::FakeDone>(v) || std::holds_alternative<Msg::Failed>(v)) break;
    }
    // Its flag comes down right after its last message.
    for (int i = 0; i < 2000 && u.jobs->fetching.load(); ++i) std::this_thread::sleep_for(1ms);
    EXPECT_FALSE(u.jobs->fetching.load());
    EXPECT_FALSE(u.jobs->updating.load());  // a fake never touches the job flag
    return got;
}

TEST(Fake, ASucceedingFakeSendsItsBuildItsStepsAndDone) {
    support::LogCapture log;
    const std::vector<Msg> got = play("40,4");
    // One Fetching, 40 Progress and one FakeDone make 42. The size is asserted first because the
    // lines below index into the list.
    ASSERT_EQ(got.size(), 42u);
    EXPECT_EQ(std::get<Msg::Fetching>(got.front().value).build, 1898u);
    // Fetching sits at index 0, so index 40 holds the fortieth and last step.
    EXPECT_EQ(std::get<Msg::Progress>(got[40].value), (Msg::Progress{40'000'000, 40'000'000, 2, 2}));
    EXPECT_TRUE(std::holds_alternative<Msg::FakeDone>(got.back().value));
    EXPECT_TRUE(log.has(logged::update::FAKE, "40", "4", ""));
}

TEST(Fake, AFailingFakeStopsHalfWay) {
    support::LogCapture log;
    const std::vector<Msg> got = play("40,4,fail");
    // One Fetching, the 20 steps before the break and one Failed; no FakeDone follows.
    ASSERT_EQ(got.size(), 22u);
    EXPECT_EQ(std::get<Msg::Progress>(got[20].value).done, 20'000'000u);
    EXPECT_EQ(std::get<Msg::Failed>(got.back().value).text, "the download broke off (VORN_FAKE_UPDATE)");
    EXPECT_TRUE(log.has(logged::update::FAKE, "40", "4", ", failing"));
}

// The first item names the platform, and several names fold into one: iPhone, ipad and TestFlight
// all give "ios". The flag is set by a later item "refused", in lower case and not necessarily the
// second. An unknown or empty platform gives no answer at all, even with "refused" behind it.
TEST(FakeNewer, PlatformsAndTheRefusal) {
    struct Case {
        const char* text;
        std::optional<std::pair<std::string, bool>> answer;
    };
    const Case cases[] = {
        {" iPhone ,refused", std::pair{std::string{"ios"}, true}},
        {"macos,Refused", std::pair{std::string{"macos"}, false}},
        {"mac", std::pair{std::string{"macos"}, false}},
        {"TestFlight", std::pair{std::string{"ios"}, false}},
        {"browser,x, refused ", std::pair{std::string{"web"}, true}},
        {"android,refused", std::pair{std::string{"android"}, true}},
        {"windows", std::pair{std::string{"windows"}, false}},
        {"ipad", std::pair{std::string{"ios"}, false}},
        {"symbian", std::nullopt},
        {"", std::nullopt},
        {",refused", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(update::fake_newer(c.text), c.answer) << c.text;
}

// The size and length survive when the failure is taken out, so the retried fake runs the same
// plan to its end.
TEST(FakeSpec, ARetryDropsEveryFail) {
    EXPECT_EQ(update::without_fail("40,4,fail"), "40,4");
    EXPECT_EQ(update::without_fail("40,4"), "40,4");
    EXPECT_EQ(update::shortest(150.0), "150");
    EXPECT_EQ(update::shortest(2.5), "2.5");
}

}  // namespace
