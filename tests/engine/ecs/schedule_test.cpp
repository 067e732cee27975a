// Schedule ordering (insertion order, chains, before/after, sets) and run conditions.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::ecs;

// Systems append a letter to a shared log, and the order or absence of letters shows what the
// schedule did. The plain functions have no captures, so they reach the log through this global
// pointer, which a Log object sets for its lifetime. The run condition tests use capturing lambdas
// and counters for the same purpose. The last tests treat schedules as values stored in the world,
// which can be taken out, run directly, put back and extended while running.
std::vector<std::string>* g_log = nullptr;
void sys_a() { g_log->push_back("a"); }
void sys_b() { g_log->push_back("b"); }
void sys_c() { g_log->push_back("c"); }
void sys_d() { g_log->push_back("d"); }

// Must exist before sys_a to sys_d run, as they write through g_log unchecked. Keep one alive at a
// time and do not move it: the constructor points g_log into this object and the destructor resets
// it to null.
struct Log {
    std::vector<std::string> lines;
    Log() { g_log = &lines; }
    ~Log() { g_log = nullptr; }
};

// The three sets have no order by themselves; the cases that need one state it with chain_sets.
inline constexpr SystemSet Early{"test::Early"};
inline constexpr SystemSet Middle{"test::Middle"};
inline constexpr SystemSet Late{"test::Late"};

TEST(Schedule, OrderingTable) {
    struct Case {
        const char* what;
        std::function<void(Schedule&)> setup;
        std::vector<std::string> want;
    };
    // A row configures an empty schedule, and the loop below supplies a new log, world and
    // schedule for it, so rows cannot affect one another.
    std::vector<Case> cases = {
        {"insertion order", [](Schedule& s) { s.add(systems(sys_a, sys_b, sys_c)); }, {"a", "b", "c"}},
        {"after a function",
         [](Schedule& s) {
             // Names sys_c before it has been added, so the constraint has to be settled
             // independently of the order of add calls. Added first, sys_a still runs last.
             s.add(systems(sys_a).after(sys_c));
             s.add(sys_b);
             s.add(sys_c);
         },
         {"b", "c", "a"}},
        {"before a function",
         [](Schedule& s) {
             s.add(sys_a);
             s.add(systems(sys_b).before(sys_a));
         },
         {"b", "a"}},
        {"sets ordered",
         [](Schedule& s) {
             s.add(systems(sys_a).in_set(Late));
             s.add(systems(sys_b).in_set(Early));
             s.add(systems(sys_c).in_set(Middle));
             // Reverses what insertion order would give for Late and Early: a, b, c were added and
             // b, c, a run.
             s.chain_sets({Early, Middle, Late});
         },
         {"b", "c", "a"}},
        {"order passes through an empty set",
         [](Schedule& s) {
             s.add(systems(sys_a).in_set(Late));
             s.add(systems(sys_b).in_set(Early));
             // Middle has no systems here, yet Early must still come before Late.
             s.chain_sets({Early, Middle, Late});
         },
         {"b", "a"}},
        {"chain of a group and a system",
         [](Schedule& s) {
             s.add(sys_d);
             // The group keeps its own order, c then b, and a follows the whole group. The before
             // applies to the complete chain, so d runs last although it was added first.
             s.add(chain(systems(sys_c, sys_b), sys_a).before(sys_d));
         },
         {"c", "b", "a", "d"}},
        {"same function twice runs twice", [](Schedule& s) { s.add(systems(sys_a, sys_a)); }, {"a", "a"}},
    };
    for (auto& c : cases) {
        Log log;
        World w;
        Schedule s(ScheduleLabel{"t"});
        c.setup(s);
        s.run(w);
        EXPECT_EQ(log.lines, c.want) << c.what;
    }
}

TEST(Schedule, LoopIsReportedAndEverySystemStillRuns) {
    Log log;
    World w;
    Schedule s(ScheduleLabel{"t"});
    // Together with the next line this asks for a before b and b before a, which no order
    // satisfies. Only the number of runs is checked, as the order is left open.
    s.add(systems(sys_a).after(sys_b));
    s.add(systems(sys_b).after(sys_a));
    s.run(w);
    EXPECT_EQ(log.lines.size(), 2u);
}

struct Flag {
    bool on = false;
};
struct Ping {};

TEST(Schedule, RunConditions) {
    World w;
    w.add_message<Ping>();
    std::vector<std::string> ran;
    // Returns a system that holds what by value and ran by reference, so ran must outlive the
    // schedule's runs.
    auto mark = [&](const char* what) { return [&ran, what] { ran.push_back(what); }; };
    Schedule s(ScheduleLabel{"t"});
    s.add(systems(mark("exists")).run_if(resource_exists<Flag>()));
    s.add(systems(mark("changed")).run_if(resource_changed<Flag>()));
    s.add(systems(mark("message")).run_if(on_message<Ping>()));
    s.add(systems(mark("not")).run_if(!resource_exists<Flag>()));
    // With no Flag present the left side is false and the system simply does not run. Once Flag
    // exists, the right side still holds it back until on becomes true.
    s.add(systems(mark("and")).run_if(resource_exists<Flag>() && Condition([](Res<Flag> f) { return f->on; })));
    s.add(systems(mark("or")).run_if(on_message<Ping>() || resource_exists<Flag>()));

    // With neither resource nor message only the negated condition holds; resource_changed is
    // false for an absent resource.
    s.run(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"not"}));
    ran.clear();
    w.insert_resource(Flag{});
    s.run(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"exists", "changed", "or"})) << "a new resource counts as changed";
    ran.clear();
    s.run(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"exists", "or"}));
    ran.clear();
    // The message and the write both come before the third run, so every condition but the negated
    // one holds. In the run after it, "message" and "changed" drop out while on stays true and
    // keeps "and" running.
    w.write_message(Ping{});
    w.resource_mut<Flag>()->on = true;
    s.run(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"exists", "changed", "message", "and", "or"}));
    ran.clear();
    s.run(w);
    EXPECT_EQ(ran, (std::vector<std::string>{"exists", "and", "or"})) << "on_message fires once per message";
}

TEST(Schedule, GroupConditionIsEvaluatedOnceBeforeItsFirstSystem) {
    World w;
    w.insert_resource(Flag{true});
    int evaluations = 0, runs = 0;
    Schedule s(ScheduleLabel{"t"});
    // The first system switches off the very flag the shared condition reads. If the condition
    // were asked again for the second system, runs would end at 1.
    s.add(systems([&](ResMut<Flag> f) { f->on = false; ++runs; }, [&] { ++runs; })
              .run_if(Condition([&](Res<Flag> f) {
                  ++evaluations;
                  return f->on;
              })));
    s.run(w);
    EXPECT_EQ(evaluations, 1);
    EXPECT_EQ(runs, 2) << "the first system turning the flag off does not stop the second";
}

TEST(Schedule, SetConditionGatesMembers) {
    Log log;
    World w;
    Schedule s(ScheduleLabel{"t"});
    s.add(systems(sys_a).in_set(Early));
    s.add(sys_b);
    // Configured after sys_a joined the set, and it still applies. Flag is never inserted, so
    // sys_a is held back while sys_b, outside the set, runs.
    s.configure(set(Early).run_if(resource_exists<Flag>()));
    s.run(w);
    EXPECT_EQ(log.lines, std::vector<std::string>{"b"});
}

TEST(Schedules, TakeOutRunAndPutBack) {
    Log log;
    World w;
    auto& all = w.init_resource<Schedules>();
    all.entry(ScheduleLabel{"x"}).add(sys_a);
    // Hands over ownership, so the world no longer finds the label and run_schedule returns false.
    // The schedule can still be run directly, which logs the first "a".
    auto taken = all.remove(ScheduleLabel{"x"});
    ASSERT_TRUE(taken);
    EXPECT_FALSE(w.run_schedule(ScheduleLabel{"x"}));
    taken->run(w);
    // Moves the schedule back under its label; the next run_schedule logs the second "a".
    w.resource<Schedules>().insert(std::move(taken));
    EXPECT_TRUE(w.run_schedule(ScheduleLabel{"x"}));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"a", "a"}));
}

}  // namespace

namespace {

TEST(Schedules, SystemAddedToItsOwnScheduleWhileRunningJoinsFromTheNextRun) {
    Log log;
    World w;
    w.init_resource<Schedules>().entry(ScheduleLabel{"x"}).add([](World& world, Local<bool> done) {
        g_log->push_back("adder");
        // Local survives between runs, so sys_b is added only once. The first run logs "adder"
        // alone, the second "adder" and "b".
        if (*done) return;
        *done = true;
        world.resource<Schedules>().entry(ScheduleLabel{"x"}).add(sys_b);
    });
    w.run_schedule(ScheduleLabel{"x"});
    w.run_schedule(ScheduleLabel{"x"});
    EXPECT_EQ(log.lines, (std::vector<std::string>{"adder", "adder", "b"}));
}

}  // namespace
