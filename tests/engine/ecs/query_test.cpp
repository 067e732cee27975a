// Query terms and filters, change detection through Mut, deterministic order, lookups.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace engine::ecs;

// Small worlds are built by hand and queried, and the entities or values a walk visits are
// compared with an expected list, order included where a vector is compared. The change detection
// tests run their queries as systems in a Schedule, because Changed and Added are judged against
// the last run of the system that owns the query. Later tests alter the world in the middle of a
// walk, by despawning, spawning, removing or growing storages, and check that the iterator still
// visits the right entities. One test works on bare ticks, where age is compared across a 32-bit
// wrap.
struct A {
    int v = 0;
    // Compares v, which gives the set_if_neq calls on A below an equality to decide by.
    bool operator==(const A&) const = default;
};
struct B {
    int v = 0;
};
struct C {};

// Takes the query by non-const reference, so a caller must first store it in a named variable; a
// temporary would not bind.
std::vector<int> values_of(Query<const A>& q) {
    std::vector<int> out;
    for (const A& a : q) out.push_back(a.v);
    return out;
}

TEST(Query, FiltersSelectTheRightEntities) {
    World w;
    Entity ab = w.spawn(A{1}, B{1});
    Entity a = w.spawn(A{2});
    Entity ac = w.spawn(A{3}, C{});
    Entity b = w.spawn(B{4});
    // Generic because the four queries below have four different types, and by value so that it
    // accepts temporaries.
    auto ids = [](auto q) {
        std::vector<Entity> v;
        for (auto e : q) v.push_back(e);
        return v;
    };
    struct Case {
        const char* what;
        std::vector<Entity> got, want;
    };
    // Results are gathered while this array is built, and the vectors are compared in spawn order.
    // For the Or row, ab and b match by B and ac by C, while a has neither and drops out.
    Case cases[] = {
        {"With<B>", ids(w.query<Entity, With<A>, With<B>>()), {ab}},
        {"Without<B>", ids(w.query<Entity, With<A>, Without<B>>()), {a, ac}},
        {"Or", ids(w.query<Entity, Or<With<B>, With<C>>>()), {ab, ac, b}},
        {"no required term walks all", ids(w.query<Entity>()), {ab, a, ac, b}},
    };
    for (auto& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Query, OptionalAndHasTerms) {
    World w;
    w.spawn(A{1}, B{10});
    w.spawn(A{2});
    std::vector<std::pair<int, int>> seen;
    // Opt and Has do not filter, so the entity without B is still visited: its b tests false and
    // is recorded as -1.
    for (auto [a, b, has_c] : w.query<const A, Opt<const B>, Has<C>>()) {
        seen.push_back({a.v, b ? b->v : -1});
        EXPECT_FALSE(has_c);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 10}, {2, -1}}));
    // Opt can wrap Mut as well. The second entity yields an empty b, hence the test before the
    // write; only the value 10 becomes 11, and single() then finds exactly one B.
    for (auto [a, b] : w.query<const A, Opt<Mut<B>>>())
        if (b) b->v = 11;
    EXPECT_EQ(w.query<const B>().single().v, 11);
}

TEST(Query, ChangedOnlyAfterWriteThroughMut) {
    World w;
    Entity e = w.spawn(A{1});
    Entity f = w.spawn(A{2});
    std::vector<int> seen;
    // Clears seen on entry, so after a run it holds what that run alone reported. The system stays
    // in one schedule throughout, since a fresh instance would see everything as changed again.
    auto changed = [&](Query<const A, Changed<A>> q) {
        seen.clear();
        for (auto& a : q) seen.push_back(a.v);
    };
    Schedule s(ScheduleLabel{"t"});
    s.add(changed);
    s.run(w);
    EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "the first run sees everything as changed";
    s.run(w);
    EXPECT_TRUE(seen.empty());

    // Reading through Mut, set_if_neq with the same value and a bypass do not count.
    for (auto [ent, a] : w.query<Entity, Mut<A>>()) {
        (void)a.read();
        // Compares equal to the stored value, so nothing is written and no change is marked.
        a.set_if_neq(A{a.read().v});
        // Really alters the data, to 101 and 102, yet leaves the change mark alone. The next run
        // must therefore stay empty although the values differ.
        a.bypass_change_detection().v += 100;
    }
    s.run(w);
    EXPECT_TRUE(seen.empty());

    // Writing through the arrow marks the component, and only on f: e still holds 101 and is not
    // reported.
    w.get_mut<A>(f)->v = 5;
    s.run(w);
    EXPECT_EQ(seen, (std::vector<int>{5}));
    // 101 differs from 7, so this call writes, marks the change and returns true.
    EXPECT_TRUE(w.get_mut<A>(e).set_if_neq(A{7}));
    s.run(w);
    EXPECT_EQ(seen, (std::vector<int>{7}));
}

TEST(Query, ChangedIsPerSystem) {
    World w;
    w.spawn(A{1});
    int first = 0, second = 0;
    Schedule s1(ScheduleLabel{"1"}), s2(ScheduleLabel{"2"});
    // Adds up over runs: the two runs of s1 give 1 + 0, so first stays at 1. s2 first runs after
    // both of them and must still count the spawn.
    s1.add([&](Query<const A, Changed<A>> q) { first += static_cast<int>(q.count()); });
    s2.add([&](Query<const A, Changed<A>> q) { second += static_cast<int>(q.count()); });
    s1.run(w);
    s1.run(w);
    s2.run(w);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1) << "changes are tracked per system: a first run sees them";
}

TEST(Query, AddedSeesNewComponentsOnce) {
    World w;
    w.spawn(A{1});
    int added = 0;
    Schedule s(ScheduleLabel{"t"});
    // Assigns instead of adding, so added is the count of the latest run. After the second spawn
    // it is 1 and not 2, because the first A was already seen.
    s.add([&](Query<const A, Added<A>> q) { added = static_cast<int>(q.count()); });
    s.run(w);
    EXPECT_EQ(added, 1);
    w.spawn(A{2});
    s.run(w);
    EXPECT_EQ(added, 1);
    s.run(w);
    EXPECT_EQ(added, 0);
}

TEST(Query, OrderIsTheSameForTheSameHistory) {
    // Builds a fresh world per call with the same steps, so two results can differ only if the
    // order depends on something outside that history.
    auto run = [] {
        World w;
        std::vector<Entity> es;
        for (int i = 0; i < 20; ++i) es.push_back(w.spawn(A{i}));
        // Removes 0, 3, 6, 9, 12, 15 and 18, leaving 13 entities; the spawn of A{100} further down
        // makes the 14 checked at the end.
        for (int i = 0; i < 20; i += 3) w.despawn(es[i]);
        // Picks 1, 5, 9, 13 and 17. Entity 9 is already despawned, which is why alive is asked
        // before the insert.
        for (int i = 1; i < 20; i += 4)
            if (w.alive(es[i])) w.insert(es[i], B{});
        w.spawn(A{100});
        auto q = w.query<const A>();
        return values_of(q);
    };
    auto first = run();
    EXPECT_EQ(first, run());
    EXPECT_EQ(first.size(), 14u);
}

TEST(Query, GetTryGetAndSingle) {
    World w;
    Entity e = w.spawn(A{1}, B{2});
    Entity f = w.spawn(A{3});
    auto q = w.query<const A, Mut<B>>();
    ASSERT_TRUE(q.try_get(e));
    auto [a, b] = q.get(e);
    EXPECT_EQ(a.v, 1);
    b->v = 9;
    EXPECT_EQ(w.get<B>(e).v, 9);
    // f has an A but no B, and Mut<B> is a required term, so the lookup fails just as a walk would
    // pass f by.
    EXPECT_FALSE(q.try_get(f));
    EXPECT_FALSE(w.query<const A>().try_single()) << "two matches: no single";
    w.despawn(f);
    EXPECT_EQ(w.query<const A>().single().v, 1);
    EXPECT_EQ(w.query<const A>().try_single()->v, 1);
    w.despawn(e);
    // The same query object as before the despawns: its lookups go by the present state of the
    // world.
    EXPECT_FALSE(q.try_get(e));
    EXPECT_FALSE(w.query<const A>().try_single()) << "no match: no single";
}

TEST(QueryDeathTest, SingleStopsUnlessExactlyOneMatches) {
    World w;
    // The statement runs in a child process, so the world here is unharmed and can be filled for
    // the second check. The pattern also pins the hint in the message that points to try_single.
    EXPECT_DEATH((void)w.query<const A>().single(), "no entities match.*use try_single");
    w.spawn(A{1});
    w.spawn(A{2});
    EXPECT_DEATH((void)w.query<const A>().single(), "several entities match");
}

TEST(Query, NestedIterationOfOneQuery) {
    World w;
    for (int i = 0; i < 3; ++i) w.spawn(A{i});
    auto q = w.query<const A>();
    int pairs = 0;
    // Two iterators over one query object are live at once, so the position has to be kept in the
    // iterator. Of the values 0, 1 and 2 the rising pairs are 0-1, 0-2 and 1-2.
    for (auto& x : q)
        for (auto& y : q)
            if (x.v < y.v) ++pairs;
    EXPECT_EQ(pairs, 3);
}

}  // namespace

namespace {

TEST(Query, DespawningWhileIteratingNeitherSkipsNorRepeats) {
    World w;
    std::vector<Entity> es;
    for (int i = 0; i < 6; ++i) es.push_back(w.spawn(A{i}, B{i * 10}));
    // A raw pointer taken before the walk. It stays usable only if removing other entities'
    // components leaves this value in place, which is checked at every step.
    const B* kept = w.try_get<B>(es[5]);
    std::vector<int> seen;
    for (auto [e, a] : w.query<Entity, const A>()) {
        // Read before the despawn below, which may destroy the component that a refers to.
        seen.push_back(a.v);
        if (a.v % 2 == 0) w.despawn(e);  // takes the current entity out mid-walk
        // 0 is even, so es[0] is despawned in the first step before this line; each call here
        // names an entity that is already gone.
        w.remove<B>(es[0]);
        EXPECT_EQ(kept->v, 50) << "another entity's component did not move";
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    auto left = w.query<const A>();
    EXPECT_EQ(values_of(left), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(w.get<B>(es[5]).v, 50);
    // Spawning after the removals checks that the storages still pair a new entity with its own
    // values.
    Entity fresh = w.spawn(A{9}, B{90});
    EXPECT_EQ(w.get<B>(fresh).v, 90);
}

}  // namespace

namespace {

TEST(Ticks, NewerAcrossWrapAndAfterClamp) {
    struct Case {
        const char* what;
        Tick t, last_run, this_run;
        bool want;
    };
    // Ticks are compared by their distance back from this_run, modulo 2^32. In the wrap row t = 3
    // is 4 ticks old and the last run 10 ticks old, so t is newer. In the row after it t is 13
    // ticks old against the same 10, so it is not.
    const Case cases[] = {
        {"plain newer", 10, 5, 20, true},
        {"at last run is not newer", 5, 5, 20, false},
        {"across the wrap", 3, UINT32_MAX - 2, 7, true},
        {"older across the wrap", UINT32_MAX - 5, UINT32_MAX - 2, 7, false},
        {"ancient last run: everything within the age counts", 100, 100 - MAX_CHANGE_AGE - 50, 200, true},
    };
    for (const auto& c : cases) EXPECT_EQ(newer(c.t, c.last_run, c.this_run), c.want) << c.what;

    // A tick left alone for longer than the age limit is moved up, so it never wraps into "new".
    Tick old = 1;
    // The distance to old is MAX_CHANGE_AGE + 1000, so the clamp moves old from 1 up to 1001.
    Tick now = 1 + MAX_CHANGE_AGE + 1000;
    clamp_tick(old, now);
    EXPECT_EQ(static_cast<Tick>(now - old), MAX_CHANGE_AGE);
    Tick last_run = now - 10;
    EXPECT_FALSE(newer(old, last_run, now));
}

}  // namespace

namespace {

TEST(Query, SpawningWhileIteratingIsSafe) {
    World w;
    for (int i = 0; i < 4; ++i) w.spawn(A{i}, B{i});
    int visits = 0;
    for (auto [a, b] : w.query<Mut<A>, const B>()) {
        // Items of a type must not be held across an insert of that type (storage growth).
        a->v += b.v;
        ++visits;
        // From here on a and b are not touched, since this insert may move A's values. It also
        // leaves the A and B storages with different sizes.
        w.spawn(A{100});  // grows A's storage only, past B's
        // This entity matches the query, unlike the one above. One per visit turns the 4 starting
        // matches into the 8 counted at the end.
        w.spawn(A{200}, B{200});
        // Leaves the test if the walk begins to follow its own spawns, which would otherwise never
        // end.
        ASSERT_LT(visits, 100);
    }
    EXPECT_EQ(visits, 4) << "entities added during the walk are not visited";
    EXPECT_EQ((w.query<const A, const B>().count()), 8u);
}

}  // namespace

namespace {

// B is taken from an entity ahead of the walk: it is neither visited nor found. In the mixed
// layout a term laid out like the driver must still notice the hole although the query as a
// whole is not aligned (Without<C> looks at a storage of another shape).
TEST(Query, ComponentRemovedAheadOfTheWalkIsNotVisitedNorFound) {
    // On the first entity the lambda takes B from es[2], two places ahead, so the walk has to
    // notice the hole on arrival. The same query object is then used for the lookups.
    auto walk = [](World& w, const std::vector<Entity>& es, auto q) {
        std::vector<int> seen;
        for (auto [a, b] : q) {
            seen.push_back(a.v);
            if (a.v == 0) w.remove<B>(es[2]);
        }
        EXPECT_EQ(seen, (std::vector<int>{0, 1, 3}));
        EXPECT_FALSE(q.try_get(es[2])) << "its B is gone";
        EXPECT_TRUE(q.try_get(es[3]));
    };
    for (bool mixed : {false, true}) {
        SCOPED_TRACE(mixed ? "mixed layout" : "aligned");
        World w;
        std::vector<Entity> es;
        for (int i = 0; i < 4; ++i) es.push_back(w.spawn(A{i}, B{i}));
        if (mixed) {
            // Gives C's storage one entity that has neither A nor B. Without<C> rejects none of
            // the four walked entities, so both layouts expect the same result.
            w.spawn(C{});
            walk(w, es, w.query<const A, const B, Without<C>>());
        } else {
            walk(w, es, w.query<const A, const B>());
        }
    }
}

}  // namespace

namespace {

TEST(Query, ExclusiveSystemDoesNotTakeItsOwnWorldWritesForChanges) {
    World w;
    Entity e = w.spawn(A{1});
    std::vector<std::size_t> own, other;
    Schedule s(ScheduleLabel{"t"});
    s.add([&](World& world, Query<const A, Changed<A>> q) {
        // Counted before the write below, so a later run could only see the write of the run
        // before it. The first run sees the spawn, then 0 and 0.
        own.push_back(q.count());
        world.get_mut<A>(e)->v += 1;
    });
    // Runs after the exclusive system in the same schedule, so it sees that run's write: 1 each
    // time.
    s.add([&](Query<const A, Changed<A>> q) { other.push_back(q.count()); });
    for (int i = 0; i < 3; ++i) s.run(w);
    EXPECT_EQ(own, (std::vector<std::size_t>{1, 0, 0}));
    EXPECT_EQ(other, (std::vector<std::size_t>{1, 1, 1})) << "every write is news to the others";
}

}  // namespace

namespace {

// The walk keeps the storages' arrays in locals; an insert that grows a storage moves them.
TEST(Query, IteratorKeptAcrossAGrowingInsertReadsTheMovedValues) {
    World w;
    w.spawn(A{1}, B{2});
    auto q = w.query<const A, Mut<B>>();
    // Taken before the storages grow and dereferenced only afterwards, so it must look up the
    // arrays again and not rely on old addresses.
    auto it = q.begin();
    for (int i = 0; i < 100; ++i) w.spawn(A{i + 10}, B{});  // both storages move their values
    auto [a, b] = *it;
    EXPECT_EQ(a.v, 1);
    b->v = 5;
    int fives = 0;
    // The inserted B values are 0 and the first was 2, so a single 5 can only be the write made
    // through the iterator.
    for (const B& x : w.query<const B>()) fives += x.v == 5;
    EXPECT_EQ(fives, 1) << "the write reached the live value";
}

}  // namespace
