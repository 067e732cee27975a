// The worker pool: a flood of jobs meets a fixed number of threads and a bounded queue, a
// failing job leaves its worker working, and the pool's end waits only for running jobs.
#include "engine/sync/pool.hpp"
#include "engine/sync/threads.hpp"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <latch>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(Pool, AFloodIsHeldToItsWorkersAndItsQueue) {
    engine::sync::Pool pool("test", 2, 8);
    std::latch go(1);
    std::atomic<int> ran{0}, at_once{0}, most{0};
    int taken = 0;
    for (int i = 0; i < 1000; ++i)
        taken += pool.run([&] {
            const int now = ++at_once;
            for (int m = most; now > m && !most.compare_exchange_weak(m, now);) {}
            go.wait();
            --at_once;
            ++ran;
        });
    EXPECT_EQ(taken, 10);  // two running, eight waiting
    go.count_down();
    for (int i = 0; i < 200 && pool.busy() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(ran, 10);
    EXPECT_LE(most, 2);
    EXPECT_TRUE(pool.run([&] { ++ran; }));  // room again
}

TEST(Pool, AFailingJobLeavesItsWorkerWorking) {
    engine::sync::Pool pool("test", 1, 4);
    std::atomic<bool> after{false};
    ASSERT_TRUE(pool.run([] { throw std::runtime_error("boom"); }));
    ASSERT_TRUE(pool.run([&] { after = true; }));
    for (int i = 0; i < 200 && !after; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(after);
}

TEST(Pool, ItsEndDropsWaitingJobsAndWaitsForRunningOnes) {
    std::atomic<int> ran{0};
    {
        engine::sync::Pool pool("test", 1, 4);
        std::latch started(1);
        ASSERT_TRUE(pool.run([&] {
            started.count_down();
            std::this_thread::sleep_for(50ms);
            ++ran;
        }));
        ASSERT_TRUE(pool.run([&] { ran += 100; }));
        started.wait();
    }
    EXPECT_EQ(ran, 1);
}

// Workers of jobs no frame waits on run at a lower weight than the thread that made the pool,
// the others at its own.
TEST(Pool, ItsWorkersWeighAsTheirPoolSays) {
    const int mine = ::getpriority(PRIO_PROCESS, id_t(::gettid()));
    if (mine >= 19) GTEST_SKIP() << "this thread runs at the lowest weight already";
    const struct {
        engine::sync::Weight weight;
        bool lower;
    } cases[] = {{engine::sync::Weight::Even, false}, {engine::sync::Weight::Behind, true}};
    for (const auto& c : cases) {
        engine::sync::Pool pool("test", 1, 1, c.weight);
        std::atomic<int> nice{-100};
        ASSERT_TRUE(pool.run([&] { nice = ::getpriority(PRIO_PROCESS, id_t(::gettid())); }));
        for (int i = 0; i < 200 && nice == -100; ++i) std::this_thread::sleep_for(10ms);
        if (c.lower) EXPECT_GT(nice, mine);
        else EXPECT_EQ(nice, mine);
    }
}

// Long-lived jobs on threads of their own: past the cap they are refused, and a job that ends
// gives its place back.
TEST(Threads, PastTheCapJobsAreRefusedUntilOneEnds) {
    engine::sync::Threads threads("test", 3);
    std::latch go(1);
    std::atomic<int> ran{0};
    int taken = 0;
    for (int i = 0; i < 100; ++i)
        taken += threads.spawn("held", [&] {
            go.wait();
            ++ran;
        });
    EXPECT_EQ(taken, 3);
    EXPECT_EQ(threads.running(), 3u);
    go.count_down();
    for (int i = 0; i < 200 && threads.running() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(threads.running(), 0u);
    EXPECT_EQ(ran, 3);
    EXPECT_TRUE(threads.spawn("again", [] { throw std::runtime_error("boom"); }));
    for (int i = 0; i < 200 && threads.running() > 0; ++i) std::this_thread::sleep_for(10ms);
    EXPECT_EQ(threads.running(), 0u) << "a failed job gives its place back too";
}

}  // namespace
