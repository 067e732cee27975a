// Channel ends noticing each other, the three ways to receive, the bounded channel's waiting
// senders, and jobs on their own thread.
#include "engine/sync/channel.hpp"
#include "engine/sync/thread.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

using namespace std::chrono_literals;
namespace es = engine::sync;  // plain "sync" would clash with POSIX ::sync()

namespace {

// Exercises the channel from both ends and from other threads. A channel closes when its last
// sender or its receiver is destroyed, so the tests end one side by moving it into a short-lived
// local or into a job that finishes. Values already queued outlive their sender, and receivers see
// the disconnect after taking them. The bounded tests add senders that sleep until there is room,
// and the thread tests check that a job's end releases the channel ends it owns.
TEST(Channel, ValuesArriveInOrder) {
    auto [tx, rx] = es::channel<int>();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(tx.send(i));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rx.recv(), i);
}

TEST(Channel, ReceiveReportsSenderGoneAfterQueuedValues) {
    auto [tx, rx] = es::channel<std::string>();
    tx.send("last words");
    { auto gone = std::move(tx); }
    EXPECT_EQ(rx.recv(), "last words");  // what was sent before still arrives
    EXPECT_EQ(rx.recv(), std::nullopt);
    // All three ways to receive must agree on a dead channel; the timed one has the disconnect to
    // report, not a timeout after its second.
    EXPECT_EQ(rx.try_recv().error(), es::RecvError::disconnected);
    EXPECT_EQ(rx.recv_timeout(1s).error(), es::RecvError::disconnected);
    EXPECT_TRUE(rx.disconnected());
}

TEST(Channel, EveryCloneMustGoBeforeDisconnect) {
    auto [tx, rx] = es::channel<int>();
    // A copied sender is one more live sender on the same channel.
    auto tx2 = tx;
    { auto gone = std::move(tx); }
    // Empty, not disconnected: tx2 could still send.
    EXPECT_EQ(rx.try_recv().error(), es::RecvError::empty);
    EXPECT_TRUE(tx2.send(7));
    EXPECT_EQ(rx.try_recv().value(), 7);
    { auto gone = std::move(tx2); }
    EXPECT_EQ(rx.try_recv().error(), es::RecvError::disconnected);
}

TEST(Channel, SendReportsReceiverGone) {
    auto [tx, rx] = es::channel<int>();
    EXPECT_FALSE(tx.closed());
    { auto gone = std::move(rx); }
    EXPECT_TRUE(tx.closed());
    EXPECT_FALSE(tx.send(1));
}

TEST(Channel, TimedReceiveTimesOutWhileSendersLive) {
    auto [tx, rx] = es::channel<int>();
    // tx stays alive in this scope, so time running out is what ends the wait.
    auto r = rx.recv_timeout(20ms);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), es::RecvError::timeout);
}

// duration::max() as "no limit" must wait, not overflow into an instant timeout.
TEST(Channel, TimedReceiveWithTheLongestWaitWaitsForTheValue) {
    auto [tx, rx] = es::channel<int>();
    // The job takes the only sender along, so a receive that wrongly gave up early would return no
    // value here.
    auto job = es::spawn("late sender", [tx = std::move(tx)] {
        std::this_thread::sleep_for(20ms);
        tx.send(5);
    });
    // This many hours does not fit in a nanosecond count, so a deadline computed as now plus the
    // wait has to be limited first.
    auto got = rx.recv_timeout(std::chrono::hours::max());
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, 5);
    job.join();
}

TEST(Channel, DrainTakesEverythingQueued) {
    auto [tx, rx] = es::channel<int>();
    tx.send(1);
    tx.send(2);
    EXPECT_EQ(rx.drain(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(rx.drain().empty());
}

// The queue is a ring that grows while values wrap round its end: order and values survive.
TEST(Channel, ValuesKeepTheirOrderWhileTheQueueWrapsAndGrows) {
    auto [tx, rx] = es::channel<std::string>();
    int sent = 0, taken = 0;
    for (int round = 0; round < 40; ++round) {
        // Rounds send 2 to 8 values and take 1 to 5, so the backlog grows while its front moves
        // on: 195 sent, 120 taken, 75 left for drain.
        for (int i = 0; i < round % 7 + 2; ++i) EXPECT_TRUE(tx.send(std::to_string(sent++)));
        // Without the check against sent, a receive on an empty queue would wait forever, as tx is
        // still alive.
        for (int i = 0; i < round % 5 + 1 && taken < sent; ++i) EXPECT_EQ(rx.recv(), std::to_string(taken++));
    }
    std::vector<std::string> rest;
    for (int i = taken; i < sent; ++i) rest.push_back(std::to_string(i));
    EXPECT_EQ(rx.drain(), rest);
    EXPECT_TRUE(tx.send("after"));
    EXPECT_EQ(rx.recv(), "after");
}

TEST(Channel, BlockingReceiveWakesWhenLastSenderEndsOnAnotherThread) {
    auto [tx, rx] = es::channel<int>();
    auto t = es::spawn("worker", [tx = std::move(tx)] {
        tx.send(1);
        std::this_thread::sleep_for(10ms);
    });
    EXPECT_EQ(rx.recv(), 1);
    EXPECT_EQ(rx.recv(), std::nullopt);  // the job ended and took its sender with it
    t.join();
}

TEST(Bounded, SendWaitsForRoomAndEveryValueArrivesInOrder) {
    auto [tx, rx] = es::bounded<int>(2);
    EXPECT_EQ(rx.capacity(), 2u);
    EXPECT_TRUE(tx.send(1));
    EXPECT_TRUE(tx.send(2));
    std::atomic<bool> third{false};
    // The job gets its own copy of the sender. It writes third by reference, so it must be joined
    // before third goes out of scope.
    auto t = es::spawn("sender", [&third, tx = tx] {
        tx.send(3);
        // Runs once send has returned, so false means the sender is still waiting.
        third = true;
    });
    std::this_thread::sleep_for(30ms);
    EXPECT_FALSE(third.load()) << "a full channel must make the sender wait";
    EXPECT_EQ(rx.queued(), 2u);
    EXPECT_EQ(rx.recv(), 1);  // room for one
    // Joining first makes sure that 3 is queued before drain looks.
    t.join();
    EXPECT_TRUE(third.load());
    EXPECT_EQ(rx.drain(), (std::vector<int>{2, 3}));
}

TEST(Bounded, TimedSendReportsFullAndLeavesTheValueWithTheCaller) {
    auto [tx, rx] = es::bounded<std::string>(1);
    tx.send("first");
    std::string v = "second";
    // The value is passed as a named variable, so a failed send can leave it intact for the second
    // try below.
    auto r = tx.send_timeout(v, 10ms);
    ASSERT_FALSE(r.has_value());
    EXPECT_EQ(r.error(), es::SendError::full);
    EXPECT_EQ(v, "second");
    EXPECT_EQ(rx.recv(), "first");
    EXPECT_TRUE(tx.send_timeout(v, 10ms).has_value());
    EXPECT_EQ(rx.recv(), "second");
}

TEST(Bounded, ReceiverGoneWakesAWaitingSender) {
    auto [tx, rx] = es::bounded<int>(1);
    tx.send(1);
    std::optional<es::SendError> error;
    std::chrono::steady_clock::duration waited{};
    // The job writes error and waited without a lock; they may be read after join. The 5 s limit
    // lies far above the 1 s bound below, which tells a wake-up by the receiver's end from a plain
    // timeout.
    auto t = es::spawn("sender", [&error, &waited, tx = tx] {
        int v = 2;
        const auto start = std::chrono::steady_clock::now();
        if (auto r = tx.send_timeout(v, 5s); !r) error = r.error();
        waited = std::chrono::steady_clock::now() - start;
    });
    std::this_thread::sleep_for(20ms);
    { auto gone = std::move(rx); }
    t.join();
    EXPECT_EQ(error, es::SendError::disconnected);
    EXPECT_LT(waited, 1s) << "the sender slept through the receiver's end";
    EXPECT_FALSE(tx.send(3));
}

TEST(Bounded, ForcedSendGoesPastTheBound) {
    auto [tx, rx] = es::bounded<int>(1);
    tx.send(1);
    // An ordinary send would wait here forever: the one place is taken and nobody is receiving.
    EXPECT_TRUE(tx.force_send(2));
    EXPECT_EQ(rx.queued(), 2u);
    EXPECT_EQ(rx.drain(), (std::vector<int>{1, 2}));
    auto [utx, urx] = es::channel<int>();
    EXPECT_EQ(urx.capacity(), std::nullopt);
}

TEST(Thread, FailedJobEndsOnlyItsThreadAndClosesItsChannels) {
    auto [tx, rx] = es::channel<int>();
    // The exception has to be caught inside the thread, since one that leaves a thread's function
    // ends the whole process. The sender must go as well, or the second receive would never
    // return.
    auto t = es::spawn("failing", [tx = std::move(tx)] {
        tx.send(1);
        throw std::runtime_error("boom");
    });
    EXPECT_EQ(rx.recv(), 1);
    EXPECT_EQ(rx.recv(), std::nullopt);
    t.join();
}

TEST(Thread, ManySendersOneReceiver) {
    auto [tx, rx] = es::channel<int>();
    std::vector<es::Thread> ts;
    for (int k = 0; k < 4; ++k)
        ts.push_back(es::spawn("sender", [tx] {
            for (int i = 0; i < 1000; ++i) tx.send(1);
        }));
    { auto gone = std::move(tx); }
    // The loop ends when no sender is left, which is why the original tx was dropped above. Four
    // jobs of 1000 ones add up to 4000.
    int sum = 0;
    while (auto v = rx.recv()) sum += *v;
    EXPECT_EQ(sum, 4000);
    for (auto& t : ts) t.join();
}

}  // namespace
