// Messages: double buffering, per-reader cursors, in-place edits, removed-component logs.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::ecs;

// Systems in a schedule read and edit Ping messages while the tests age the buffers by hand. A
// message survives the first update and is dropped at the second, and each reading system keeps
// its own cursor from one run of its schedule to the next. What a reader gets thus depends on both
// the updates since the write and its own earlier reads.
struct Ping {
    int n;
};

// Both systems capture this, so a Fixture must stay where it was built.
struct Fixture {
    World w;
    Schedule frame{ScheduleLabel{"frame"}};
    std::vector<int> r1, r2;
    Fixture() {
        w.add_message<Ping>();
        frame.add([this](MessageReader<Ping> r) {
            for (auto& p : r.read()) r1.push_back(p.n);
        });
        frame.add([this](MessageReader<Ping> r) {
            for (auto& p : r.read()) r2.push_back(p.n);
        });
    }
    void step() {
        // The buffers are swapped before the systems run, so a message written between steps is
        // already one update old when it is read.
        w.update_messages();
        frame.run(w);
    }
};

TEST(Messages, TwoReadersSeeEachMessageOnceAndItIsGoneAfterTwoFrames) {
    Fixture f;
    f.w.write_message(Ping{1});
    f.frame.run(f.w);  // same frame as written
    f.step();          // the next frame: nothing new for these readers
    EXPECT_EQ(f.r1, std::vector<int>{1});
    EXPECT_EQ(f.r2, std::vector<int>{1});

    f.w.write_message(Ping{2});
    // The first step ages Ping 2 once and delivers it, the second drops it, and the third shows
    // that nothing comes back.
    f.step();
    f.step();
    f.step();
    EXPECT_EQ(f.r1, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.w.resource<Messages<Ping>>().size(), 0u) << "gone after two swaps";
}

TEST(Messages, ReaderThatRunsLateStillSeesLastFramesMessages) {
    World w;
    auto& q = w.add_message<Ping>();
    q.write(Ping{1});
    q.update();  // the frame after writing
    std::vector<int> seen;
    Schedule s(ScheduleLabel{"s"});
    s.add([&](MessageReader<Ping> r) {
        for (auto& p : r.read()) seen.push_back(p.n);
    });
    s.run(w);
    EXPECT_EQ(seen, std::vector<int>{1});
    q.update();
    s.run(w);
    EXPECT_EQ(seen, std::vector<int>{1});
}

TEST(Messages, MutatorEditsBeforeLaterReaders) {
    World w;
    w.add_message<Ping>();
    w.write_message(Ping{1});
    std::vector<int> seen;
    Schedule s(ScheduleLabel{"s"});
    // The chain fixes the order: 1 becomes 10 in place, and 7 is written after the edits, so it
    // arrives unchanged.
    s.add(chain(
        [](MessageMutator<Ping> m) {
            for (auto& p : m.read()) p.n *= 10;
            m.write(Ping{7});
        },
        [&](MessageReader<Ping> r) {
            for (auto& p : r.read()) seen.push_back(p.n);
        }));
    s.run(w);
    EXPECT_EQ(seen, (std::vector<int>{10, 7}));
}

TEST(Messages, WritingWhileReadingIsSafeAndSeenNextTime) {
    World w;
    w.add_message<Ping>();
    w.write_message(Ping{1});
    std::vector<int> seen;
    Schedule s(ScheduleLabel{"s"});
    s.add([&](MessageMutator<Ping> m) {
        for (auto& p : m.read()) {
            int n = p.n;  // a message reference is not held across a write
            seen.push_back(n);
            // The walk covers what was there when read() was called; otherwise the new messages
            // would show up in seen during this same run.
            for (int i = 0; i < 64; ++i) m.write(Ping{n + 1});  // grows the buffer mid-walk
        }
    });
    s.run(w);
    EXPECT_EQ(seen, std::vector<int>{1});
    seen.clear();
    // Clears the 64 unread messages, so the next run delivers 5 alone.
    w.resource<Messages<Ping>>().clear();
    w.write_message(Ping{5});
    s.run(w);
    EXPECT_EQ(seen, std::vector<int>{5});
}

TEST(Messages, WriterAndCountWithoutConsuming) {
    World w;
    w.add_message<Ping>();
    std::size_t before = 0, after = 0;
    Schedule s(ScheduleLabel{"s"});
    s.add(chain([](MessageWriter<Ping> out) { out.write(Ping{1}); out.write(Ping{2}); },
                [&](MessageReader<Ping> r) {
                    before = r.size();
                    // size() counts unread messages without taking them, and clear() moves this
                    // reader past them, so the count goes from 2 to 0.
                    r.clear();
                    after = r.size();
                }));
    s.run(w);
    EXPECT_EQ(before, 2u);
    EXPECT_EQ(after, 0u);
}

TEST(Messages, SystemWithUnaddedMessageIsSkipped) {
    World w;
    bool ran = false;
    Schedule s(ScheduleLabel{"s"});
    s.add([&](MessageReader<Ping>) { ran = true; });
    s.run(w);
    EXPECT_FALSE(ran);
    // Writing an unadded message type reports false instead of adding the type.
    EXPECT_FALSE(w.write_message(Ping{1}));
}

TEST(RemovedComponents, ReportsRemovalsAndDespawnsForTwoFrames) {
    World w;
    Entity a = w.spawn(Ping{1});
    Entity b = w.spawn(Ping{2});
    std::vector<Entity> seen;
    Schedule s(ScheduleLabel{"s"});
    s.add([&](RemovedComponents<Ping> r) {
        for (Entity e : r.read()) seen.push_back(e);
    });
    s.run(w);
    w.remove<Ping>(a);
    w.despawn(b);
    s.run(w);
    EXPECT_EQ(seen, (std::vector<Entity>{a, b}));
    w.update_messages();
    w.update_messages();
    // A new schedule brings a reader that has read nothing, so an empty result comes from the two
    // updates and not from an advanced cursor.
    Schedule late(ScheduleLabel{"late"});
    // Starting from true makes the test fail if the system is skipped.
    bool any = true;
    late.add([&](RemovedComponents<Ping> r) { any = !r.empty(); });
    late.run(w);
    EXPECT_FALSE(any);
}

}  // namespace
