// Entities, components, resources and the parent/child links of the world.
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/entity_map.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine::ecs;

// The World is called directly here, without schedules except where change detection is tested.
// Values are spawned, replaced and removed, and both the returned results and the state left
// behind are checked, including for entities that are already gone. The hierarchy tests link a
// child by giving it ChildOf and then read the parent's Children, which the world keeps in step,
// even while observers change links during a removal. A last test covers the map keyed by entity.
struct Pos {
    int x = 0;
};
struct Tag {};

TEST(World, IndexIsStableWhileAliveAndReusedWithNewGeneration) {
    World w;
    Entity a = w.spawn(Pos{1});
    Entity b = w.spawn(Pos{2});
    w.despawn(a);
    EXPECT_FALSE(w.alive(a));
    EXPECT_TRUE(w.alive(b));
    Entity c = w.spawn();
    // The freed index is handed out again with another generation, so an id is only meaningful as
    // the pair. Comparing indexes alone would take c for a.
    EXPECT_EQ(c.index, a.index);
    EXPECT_NE(c.generation, a.generation);
    EXPECT_FALSE(w.alive(a)) << "an old id must not name the new entity";
    EXPECT_EQ(w.try_get<Pos>(a), nullptr);
    // bits() must carry both index and generation for the round trip to compare equal.
    EXPECT_EQ(Entity::from_bits(c.bits()), c);
}

TEST(World, RemovingOneEntityKeepsOthersComponents) {
    World w;
    std::vector<Entity> es;
    for (int i = 0; i < 10; ++i) es.push_back(w.spawn(Pos{i}));
    // One removal at the front by despawn and one in the middle by remove, so that values on both
    // sides of a gap are checked against their own entity.
    w.despawn(es[0]);
    w.remove<Pos>(es[5]);
    for (int i = 1; i < 10; ++i) {
        if (i == 5) continue;
        ASSERT_NE(w.try_get<Pos>(es[i]), nullptr);
        EXPECT_EQ(w.get<Pos>(es[i]).x, i);
    }
    EXPECT_FALSE(w.has<Pos>(es[5]));
    EXPECT_FALSE(w.remove<Pos>(es[5])) << "remove tolerates absence";
}

TEST(World, MoveOnlyComponentsAndReplace) {
    World w;
    // The component type is the unique_ptr itself. It cannot be copied, so spawn and insert have
    // to move it in.
    Entity e = w.spawn(std::make_unique<int>(4));
    w.spawn(std::make_unique<int>(5));
    EXPECT_EQ(*w.get<std::unique_ptr<int>>(e), 4);
    w.insert(e, std::make_unique<int>(6));
    EXPECT_EQ(*w.get<std::unique_ptr<int>>(e), 6);
    w.despawn(e);
    // e was given a pointer twice, yet only the one of the second entity is left: replacing added
    // no extra component.
    EXPECT_EQ(w.query<const std::unique_ptr<int>>().count(), 1u);
}

TEST(World, DespawnOfGoneEntityWarnsAndReturnsFalse) {
    World w;
    std::vector<std::string> lines;
    // The hook writes into lines by reference, so it is removed again before lines goes out of
    // scope.
    int hook = engine::log::add_hook([&](engine::log::Level, std::string_view l) { lines.emplace_back(l); });
    Entity e = w.spawn();
    EXPECT_TRUE(w.despawn(e));
    EXPECT_FALSE(w.despawn(e));
    engine::log::remove_hook(hook);
    // Exactly one line: the first despawn succeeds silently and only the second one warns.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("ecs: despawn"), std::string::npos);
}

TEST(World, InsertOnGoneEntityGoesToErrorHandler) {
    World w;
    std::vector<std::string> errors;
    w.set_error_handler([&](const SystemError& e) { errors.push_back(e.message); });
    Entity e = w.spawn();
    w.despawn(e);
    // A gone entity does not stop the program here: insert returns false and the handler is told
    // once.
    EXPECT_FALSE(w.insert(e, Pos{}));
    EXPECT_EQ(errors.size(), 1u);
}

TEST(World, InsertIfNewKeepsExistingValue) {
    World w;
    Entity e = w.spawn(Pos{1});
    // The result tells whether the value was stored: false here, where Pos{1} stays, and true for
    // f, which had none.
    EXPECT_FALSE(w.insert_if_new(e, Pos{2}));
    EXPECT_EQ(w.get<Pos>(e).x, 1);
    Entity f = w.spawn();
    EXPECT_TRUE(w.insert_if_new(f, Pos{3}));
    EXPECT_EQ(w.get<Pos>(f).x, 3);
}

TEST(World, ResourcesInitInsertRemove) {
    struct Made {
        int v;
        // Builds the value from the number of entities, so the result reveals when it was made. A
        // second construction after the next spawn would give 2 instead of 1.
        static Made from_world(World& w) { return {static_cast<int>(w.entity_count())}; }
    };
    World w;
    w.spawn();
    EXPECT_EQ(w.init_resource<Made>().v, 1);
    w.spawn();
    EXPECT_EQ(w.init_resource<Made>().v, 1) << "init keeps an existing resource";
    w.insert_resource(Pos{7});
    EXPECT_EQ(w.resource<Pos>().x, 7);
    EXPECT_TRUE(w.remove_resource<Pos>());
    EXPECT_EQ(w.try_resource<Pos>(), nullptr);
    EXPECT_FALSE(w.remove_resource<Pos>());
}

// The try_ forms report absence (gone entity, missing component, missing resource) and write
// through when present; the asserting forms stop the program on absence.
TEST(World, TryFormsReportAbsenceAndWriteWhenPresent) {
    World w;
    // Two kinds of absence are kept apart: bare is alive without a Pos, while gone had a Pos but
    // was despawned.
    Entity bare = w.spawn();
    Entity gone = w.spawn(Pos{1});
    w.despawn(gone);
    EXPECT_EQ(w.try_get<Pos>(bare), nullptr);
    EXPECT_FALSE(w.try_get_mut<Pos>(bare)) << "no such component";
    EXPECT_FALSE(w.try_get_mut<Pos>(gone)) << "the entity is gone";
    EXPECT_EQ(w.try_resource<Pos>(), nullptr);
    EXPECT_FALSE(w.try_resource_mut<Pos>());

    Entity e = w.spawn(Pos{2});
    w.insert_resource(Pos{3});
    // The optional holds a Mut, so the write through it must reach the stored component and not a
    // copy; get confirms the 5.
    std::optional<Mut<Pos>> c = w.try_get_mut<Pos>(e);
    ASSERT_TRUE(c);
    (*c)->x = 5;
    EXPECT_EQ(w.get<Pos>(e).x, 5);
    std::optional<Mut<Pos>> r = w.try_resource_mut<Pos>();
    ASSERT_TRUE(r);
    (*r)->x = 6;
    EXPECT_EQ(w.resource<Pos>().x, 6);
}

TEST(WorldDeathTest, AssertingFormsStopOnAbsence) {
    World w;
    Entity bare = w.spawn();
    // Each death happens in a child process, so the same world serves all four checks. The pattern
    // leaves the type name open and pins the hint naming the matching try_ form.
    EXPECT_DEATH((void)w.get<Pos>(bare), "ecs: get<.*use try_get where");
    EXPECT_DEATH((void)w.get_mut<Pos>(bare), "ecs: get_mut<.*use try_get_mut where");
    EXPECT_DEATH((void)w.resource<Pos>(), "ecs: resource<.*use try_resource");
    EXPECT_DEATH((void)w.resource_mut<Pos>(), "ecs: resource_mut<.*use try_resource_mut");
}

// [SECTION] Hierarchy

TEST(Hierarchy, ChildOfAndChildrenStayInStep) {
    World w;
    Entity p = w.spawn();
    Entity q = w.spawn();
    Entity a = w.spawn(ChildOf{p});
    Entity b = w.spawn(ChildOf{p});
    ASSERT_EQ(w.children(p).size(), 2u);
    // Children are listed in the order in which they were linked.
    EXPECT_EQ(w.children(p)[0], a);
    EXPECT_EQ(w.children(p)[1], b);

    // Inserting ChildOf over an existing one is a move: a leaves p's list and enters q's in the
    // same call.
    w.insert(a, ChildOf{q});  // re-parent
    ASSERT_EQ(w.children(p).size(), 1u);
    EXPECT_EQ(w.children(p)[0], b);
    EXPECT_EQ(w.children(q).size(), 1u);

    // b was the last child of p, so p loses the Children component itself and does not keep an
    // empty list.
    w.remove<ChildOf>(b);
    EXPECT_FALSE(w.has<Children>(p)) << "an empty Children goes away";
    EXPECT_EQ(w.parent(b), Entity::null());

    w.despawn(a);
    EXPECT_FALSE(w.has<Children>(q)) << "a despawned child leaves its parent's list";
}

// A system sees a parent's Children as changed after every link and unlink that edits the
// list, and a child's ChildOf after every link made to it.
TEST(Hierarchy, ChangeDetectionSeesLinksAndUnlinks) {
    World w;
    const Entity p = w.spawn(), q = w.spawn();
    const Entity a = w.spawn(ChildOf{p}), b = w.spawn(ChildOf{p}), c = w.spawn(ChildOf{p}), d = w.spawn(ChildOf{q});
    std::vector<std::pair<Entity, char>> names{{p, 'p'}, {q, 'q'}, {a, 'a'}, {b, 'b'}, {c, 'c'}, {d, 'd'}};
    // Turns ids into letters so that expectations read as strings. An entity not in names becomes
    // '?', which matches no row.
    auto name = [&](Entity e) {
        for (auto [n, ch] : names)
            if (n == e) return ch;
        return '?';
    };
    std::string parents, children;
    Schedule s(ScheduleLabel{"t"});
    // One system holds both queries, so a single run reports exactly what happened since the run
    // before.
    s.add([&](Query<Entity, Changed<Children>> ps, Query<Entity, Changed<ChildOf>> cs) {
        parents.clear(), children.clear();
        for (Entity e : ps) parents += name(e);
        for (Entity e : cs) children += name(e);
        // Sorted because the walk order need not follow the letters.
        std::ranges::sort(parents), std::ranges::sort(children);
    });
    // Uses up the marks left by the setup, so that the first row can expect nothing.
    s.run(w);
    EXPECT_EQ(parents, "pq");
    EXPECT_EQ(children, "abcd");
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string parents, children;
    };
    // Rows build on one another and must keep their order. After e joins q, moving a leaves p with
    // b and c; unlinking b leaves p with c, and despawning d leaves q with e and a. An unlinked or
    // despawned child has no ChildOf any more, so the children string is empty there.
    const Case cases[] = {
        {"nothing", [] {}, "", ""},
        {"a child linked to a parent with children", [&] { names.emplace_back(w.spawn(ChildOf{q}), 'e'); }, "q", "e"},
        {"a child moved to another parent", [&] { w.insert(a, ChildOf{q}); }, "pq", "a"},
        {"a child unlinked, its parent keeps others", [&] { w.remove<ChildOf>(b); }, "p", ""},
        {"a child despawned, its parent keeps others", [&] { w.despawn(d); }, "q", ""},
        {"nothing again", [] {}, "", ""},
    };
    for (const Case& k : cases) {
        k.act();
        s.run(w);
        EXPECT_EQ(parents, k.parents) << k.what;
        EXPECT_EQ(children, k.children) << k.what;
    }
}

TEST(Hierarchy, DespawnedParentTakesGrandchildren) {
    World w;
    Entity root = w.spawn();
    Entity child = w.spawn(ChildOf{root});
    Entity grandchild = w.spawn(ChildOf{child});
    Entity other = w.spawn();
    // Despawning reaches down both levels; only other, which has no link to root, is left to be
    // counted.
    w.despawn(root);
    EXPECT_FALSE(w.alive(child));
    EXPECT_FALSE(w.alive(grandchild));
    EXPECT_TRUE(w.alive(other));
    EXPECT_EQ(w.entity_count(), 1u);
}

TEST(Hierarchy, RejectsLoopsAndDeadParents) {
    World w;
    int errors = 0;
    w.set_error_handler([&](const SystemError&) { ++errors; });
    Entity a = w.spawn();
    Entity b = w.spawn(ChildOf{a});
    // b is already a child of a, so this link would close a loop. It is refused and reported, as
    // are the link to itself and the one to a dead entity, three errors in all.
    EXPECT_FALSE(w.insert(a, ChildOf{b})) << "a parent cannot become its child's child";
    EXPECT_FALSE(w.insert(a, ChildOf{a}));
    Entity dead = w.spawn();
    w.despawn(dead);
    EXPECT_FALSE(w.insert(b, ChildOf{dead}));
    EXPECT_EQ(errors, 3);
    // A refused insert must leave the earlier link in place: b still belongs to a.
    EXPECT_EQ(w.parent(b), a);
}

}  // namespace

namespace {

// An observer that links a new child to the parent being despawned must not leave it behind
// with a link to a gone parent.
TEST(Hierarchy, ChildLinkedWhileItsParentIsDespawnedGoesWithIt) {
    World w;
    struct Tag {};
    Entity parent = w.spawn();
    Entity child = w.spawn(ChildOf{parent}, Tag{});
    Entity late;
    // Runs in the middle of the despawn: child goes with its parent, losing its Tag, and the
    // observer then links late to that same parent. The despawn has to pick up children added
    // after it began.
    w.add_observer([&](Trigger<OnRemove<Tag>>, World& world) { late = world.spawn(ChildOf{parent}); });
    w.despawn(parent);
    EXPECT_FALSE(w.alive(child));
    EXPECT_FALSE(w.alive(late));
    EXPECT_EQ(w.entity_count(), 0u);
}

}  // namespace

namespace {

// An OnRemove<ChildOf> observer despawns the child being orphaned and links a new entity
// (which takes the freed index) elsewhere: that new link must survive.
TEST(Hierarchy, OrphaningLeavesAChildLinkedByAnObserverAlone) {
    World w;
    Entity parent = w.spawn();
    Entity kid = w.spawn(ChildOf{parent});
    Entity other = w.spawn();
    Entity fresh;
    bool once = false;
    w.add_observer([&](Trigger<OnRemove<ChildOf>> t, World& world) {
        // exchange sets the flag before the body runs, so a trigger raised by the body's own
        // despawn returns at once.
        if (std::exchange(once, true)) return;
        world.despawn(t->entity);
        // May take the index just freed by kid, with another generation. Clean-up that went by
        // index alone would cut this new link.
        fresh = world.spawn(ChildOf{other});
    });
    // Removing the parent's Children takes ChildOf from kid, which fires the observer above while
    // the orphaning is still going on.
    w.remove<Children>(parent);
    EXPECT_FALSE(w.alive(kid));
    EXPECT_EQ(w.parent(fresh), other);
    ASSERT_EQ(w.children(other).size(), 1u);
    EXPECT_EQ(w.children(other)[0], fresh);
}

// Entities come in any order (a query's order is not always rising): each keeps its own value,
// one entry each, and clearing keeps nothing.
TEST(EntityMap, KeepsOneValuePerEntityInAnyOrder) {
    // a and a_again share index 1 and differ in generation, so they must be separate keys.
    const Entity a{1, 0}, b{2, 0}, c{3, 0}, a_again{1, 1};
    EntityMap<int> m;
    // Inserted as 3, 1, 2 and then 1 again with a newer generation, so entries have to be placed
    // before and between existing ones.
    m[c] = 3;
    m[a] = 1;
    m[b] = 2;
    m[a_again] = 4;
    // Reaches the existing entry: 1 + 10 = 11, and the size stays at 4.
    m[a] += 10;
    ASSERT_EQ(m.size(), 4u);
    for (auto [e, want] : {std::pair{a, 11}, std::pair{b, 2}, std::pair{c, 3}, std::pair{a_again, 4}}) {
        ASSERT_TRUE(m.find(e)) << e.index << "/" << e.generation;
        EXPECT_EQ(*m.find(e), want) << e.index << "/" << e.generation;
    }
    EXPECT_TRUE(m.erase(b));
    // A second erase finds nothing and returns false; c is then looked up to show that its value
    // survived the removal of a neighbour.
    EXPECT_FALSE(m.erase(b));
    EXPECT_FALSE(m.contains(b));
    EXPECT_EQ(*m.find(c), 3);
    m.clear();
    EXPECT_FALSE(m.find(a));
}

}  // namespace
