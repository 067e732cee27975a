// System parameters, commands between systems, skipping and error values.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace engine::ecs;

// Systems are plain lambdas or functions whose parameter types say what they need, and the tests
// check what they receive, when they are skipped and where their errors go. A schedule runs them
// against a world, and the results are read back from the world or from captured counters.
// Schedules are run several times where state between runs matters, as with Local values and
// change marks.
struct Score {
    int v = 0;
};
struct Player {};
struct Hp {
    int v = 0;
};

TEST(System, ChainSecondSeesWhatFirstSpawned) {
    World w;
    std::size_t seen = 0;
    Schedule s(ScheduleLabel{"s"});
    // The query of the second system finds the entity only because the commands of the first are
    // applied before the second starts.
    s.add(chain([](Commands c) { c.spawn(Player{}, Hp{3}); },
                [&](Query<const Hp, With<Player>> q) { seen = q.count(); }));
    s.run(w);
    EXPECT_EQ(seen, 1u);
}

TEST(System, CommandsApplyInOrder) {
    World w;
    Entity e = w.spawn(Hp{1});
    Schedule s(ScheduleLabel{"s"});
    s.add([e](Commands c) {
        // Traced in order: Hp goes from 1 to 2, insert_if_new finds it present and leaves 2, and
        // Score is added and taken off again. Any other order would leave Hp{3} or a Score behind.
        c.entity(e).insert(Hp{2}).insert_if_new(Hp{3}).insert(Score{4}).remove<Score>();
        // The id of the new entity can be used at once, so the child link is requested in the same
        // system that spawns it.
        auto kid = c.spawn(Hp{9});
        c.entity(e).add_child(kid.id());
        c.insert_resource(Score{5});
    });
    s.run(w);
    EXPECT_EQ(w.get<Hp>(e).v, 2);
    EXPECT_FALSE(w.has<Score>(e));
    EXPECT_EQ(w.children(e).size(), 1u);
    EXPECT_EQ(w.resource<Score>().v, 5);
}

TEST(System, MissingResourceOrNoSingleMatchSkips) {
    World w;
    std::vector<std::string> errors;
    // Records reports so that the end of the test can show that skipped systems sent none.
    w.set_error_handler([&](const SystemError& e) { errors.push_back(e.message); });
    int res_runs = 0, single_runs = 0, optional_runs = 0;
    Schedule s(ScheduleLabel{"s"});
    s.add([&](Res<Score>) { ++res_runs; });
    s.add([&](Single<Entity, Mut<Hp>, With<Player>> one) {
        auto [e, hp] = *one;
        hp->v += 1;
        ++single_runs;
    });
    // An optional parameter does not cause a skip. It adds 1 without Score and 10 with it: two
    // runs without and one with give 12.
    s.add([&](std::optional<Res<Score>> sc) { optional_runs += sc ? 10 : 1; });

    s.run(w);  // no resource, no player
    w.spawn(Player{}, Hp{});
    w.spawn(Player{}, Hp{});
    s.run(w);  // two players
    EXPECT_EQ(res_runs, 0);
    EXPECT_EQ(single_runs, 0);
    EXPECT_EQ(optional_runs, 2);

    w.insert_resource(Score{});
    // Despawns the first of the two players, leaving exactly one match for Single.
    w.despawn(w.query<Entity, With<Player>>().begin().operator*());
    s.run(w);
    EXPECT_EQ(res_runs, 1);
    EXPECT_EQ(single_runs, 1);
    EXPECT_EQ(optional_runs, 12);
    EXPECT_TRUE(errors.empty()) << "skipping is not an error";
}

TEST(System, ErrorValueGoesToHandlerAndNextSystemsRun) {
    World w;
    std::vector<std::string> errors;
    w.set_error_handler([&](const SystemError& e) { errors.push_back(e.message); });
    bool after = false;
    Schedule s(ScheduleLabel{"s"});
    // The returned error reaches the handler as a message and does not end the run, so the system
    // after it still sets its flag.
    s.add(systems([]() -> Result { return std::unexpected("net: bad frame"); }).named("reader"));
    s.add([&] { after = true; });
    s.run(w);
    EXPECT_EQ(errors, std::vector<std::string>{"net: bad frame"});
    EXPECT_TRUE(after);
}

TEST(System, LocalIsKeptPerSystemInstance) {
    World w;
    w.insert_resource(Score{});
    // A Local<int> starts at 0 and belongs to one added instance. Two runs bring both instances to
    // 2; a shared counter would reach 4.
    auto count = [](Local<int> n, ResMut<Score> s) { s->v = ++*n; };
    Schedule s(ScheduleLabel{"s"});
    s.add(count);
    s.add(count);  // the same function twice: runs twice, each with its own Local
    s.run(w);
    s.run(w);
    EXPECT_EQ(w.resource<Score>().v, 2);
}

TEST(System, ResMutMarksChangedOnlyOnWrite) {
    World w;
    w.insert_resource(Score{});
    std::vector<bool> changed;
    Schedule reader(ScheduleLabel{"r"});
    // Kept in one schedule for all three runs, since is_changed is relative to this system's last
    // run. The insertion gives true, the bare read false and the write true.
    reader.add([&](Res<Score> s) { changed.push_back(s.is_changed()); });
    Schedule writer(ScheduleLabel{"w"});
    writer.add([](ResMut<Score> s) { (void)s.read(); });
    reader.run(w);
    writer.run(w);
    reader.run(w);
    Schedule writer2(ScheduleLabel{"w2"});
    writer2.add([](ResMut<Score> s) { s->v = 3; });
    writer2.run(w);
    reader.run(w);
    EXPECT_EQ(changed, (std::vector<bool>{true, false, true}));
}

// A parameter struct, the way a module bundles what its helpers need.
struct Spawner {
    Res<Score> score;
    Commands commands;
    // Its parameters are the ones fetched for a system that asks for a Spawner, so an absent Score
    // skips that whole system. The braces fill the members by position: keep score before
    // commands.
    static Spawner from_params(Res<Score> s, Commands c) { return {s, c}; }
    void spawn_hp() { commands.spawn(Hp{score->v}); }
};

TEST(System, ParameterStructFetchesItsParts) {
    World w;
    Schedule s(ScheduleLabel{"s"});
    s.add([](Spawner sp) { sp.spawn_hp(); });
    s.run(w);
    EXPECT_EQ(w.query<const Hp>().count(), 0u) << "skipped while Score is missing";
    w.insert_resource(Score{8});
    s.run(w);
    EXPECT_EQ(w.query<const Hp>().single().v, 8);
}

TEST(System, ExclusiveSystemGetsTheWorld) {
    World w;
    Schedule s(ScheduleLabel{"s"});
    // The world is passed directly next to a Local, so the entities are spawned without Commands,
    // with Hp values 1 and 2.
    s.add([](World& world, Local<int> runs) {
        ++*runs;
        world.spawn(Hp{*runs});
    });
    s.run(w);
    s.run(w);
    EXPECT_EQ(w.query<const Hp>().count(), 2u);
}

}  // namespace

namespace {

// The const member rules out assignment, so replacing such a component has to build a new object.
struct Fixed {
    const int v;  // neither copy- nor move-assignable
};

TEST(System, SingleOfOneTermAndUnassignableComponents) {
    World w;
    Entity e = w.spawn(Hp{1}, Fixed{1});
    // Replaces the value 1 by the new object instead of assigning over it.
    w.insert(e, Fixed{2});
    EXPECT_EQ(w.get<Fixed>(e).v, 2);
    Schedule s(ScheduleLabel{"s"});
    int read = 0;
    s.add([](Single<Mut<Hp>> hp) { hp->v += 1; });
    // Puts Hp in the tens and Fixed in the units. The system before it raised Hp from 1 to 2, so 2
    // * 10 + 2 = 22 confirms both values and the order.
    s.add([&](Single<const Hp> hp, Single<const Fixed> f) { read = hp->v * 10 + f->v; });
    s.run(w);
    EXPECT_EQ(read, 22);
}

}  // namespace

namespace systems_named {
// Lives in a named namespace so that the expected name carries a qualifier.
Result broken() { return std::unexpected("net: bad frame"); }
}  // namespace systems_named

namespace {

TEST(System, PlainFunctionsAreNamedAfterThemselves) {
    World w;
    std::vector<std::string> sources;
    // Copies the source into an owned string, since it is read after the run has finished.
    w.set_error_handler([&](const SystemError& e) { sources.emplace_back(e.source); });
    Schedule s(ScheduleLabel{"s"});
    s.add(systems_named::broken);
    s.run(w);
    ASSERT_EQ(sources.size(), 1u);
#if defined(__linux__)
    // The exact name is checked on Linux only; on other platforms the test asks just for one
    // report.
    EXPECT_EQ(sources[0], "systems_named::broken");
#endif
}

}  // namespace
