// Observers: lifecycle events, custom events, per-entity observers and bubbling to parents.
#include "engine/ecs/ecs.hpp"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace engine::ecs;

// Observers append to a log or bump a counter, and the tests compare the exact result after
// changing a World or triggering an event by hand. An event reaches the target's own observers and
// the global ones, and climbs through ChildOf when its type asks for that. Commands an observer
// queues are applied after it returns, which can set off further observers before the outer call
// ends. Several logs print entity indices, which rely on spawn order in a new World.
struct Hp {
    int v = 0;
};
struct Click {
    int button = 0;
    // This flag makes a Click travel from its target up to the parents; Note has no such flag and
    // stays where it was triggered.
    static constexpr bool propagate = true;
};
struct Note {
    std::string text;
};

TEST(Observer, LifecycleEventsInOrder) {
    World w;
    std::vector<std::string> log;
    w.add_observer([&](Trigger<OnAdd<Hp>> t) { log.push_back("add " + std::to_string(t.target().index)); });
    w.add_observer([&](Trigger<OnInsert<Hp>> t, Query<const Hp> q) {
        log.push_back("insert " + std::to_string(q.try_get(t->entity)->v));
    });
    w.add_observer([&](Trigger<OnRemove<Hp>> t, Query<const Hp> q) {
        // The value is still there while OnRemove runs.
        log.push_back("remove " + std::to_string(q.try_get(t->entity)->v));
    });
    w.add_observer([&](Trigger<OnDespawn> t) { log.push_back("despawn " + std::to_string(t->entity.index)); });
    Entity e = w.spawn(Hp{5});
    // Inserting over an existing Hp raises OnInsert but not OnAdd, so the log has "insert 6" with
    // no "add" before it.
    w.insert(e, Hp{6});
    w.remove<Hp>(e);
    w.insert(e, Hp{7});
    // Despawning raises OnDespawn first and then OnRemove for the component, whose value 7 can
    // still be read.
    w.despawn(e);
    EXPECT_EQ(log, (std::vector<std::string>{"add 0", "insert 5", "insert 6", "remove 6", "add 0", "insert 7",
                                             "despawn 0", "remove 7"}));
}

TEST(Observer, ChildObserverSeesPropagatedEventBeforeParent) {
    World w;
    std::vector<std::string> log;
    Entity root = w.spawn();
    Entity parent = w.spawn(ChildOf{root});
    Entity child = w.spawn(ChildOf{parent});
    w.observe(child, [&](Trigger<Click> t) { log.push_back("child " + std::to_string(t->button)); });
    w.observe(parent, [&](Trigger<Click> t) {
        // While an event climbs, target() is the entity being visited, not the one first
        // triggered.
        log.push_back(t.target() == parent ? "parent" : "parent?");
        t.propagate(false);
    });
    w.observe(root, [&](Trigger<Click>) { log.push_back("root"); });
    w.trigger_on(child, Click{2});
    EXPECT_EQ(log, (std::vector<std::string>{"child 2", "parent"})) << "the parent stopped the bubbling";
}

TEST(Observer, NonPropagatingEventStaysOnTarget) {
    World w;
    int parent_calls = 0, global_calls = 0;
    Entity parent = w.spawn();
    Entity child = w.spawn(ChildOf{parent});
    w.observe(parent, [&](Trigger<Note>) { ++parent_calls; });
    w.add_observer([&](Trigger<Note> t) {
        ++global_calls;
        // The global observer runs once, with the child as target, although the parent has an
        // observer for the same event.
        EXPECT_EQ(t.target(), child);
    });
    w.trigger_on(child, Note{"x"});
    EXPECT_EQ(parent_calls, 0);
    EXPECT_EQ(global_calls, 1);
}

TEST(Observer, EntityObserversGoWithTheEntityAndCommandsApply) {
    World w;
    int calls = 0;
    Entity a = w.spawn();
    w.observe(a, [&](Trigger<Note>, Commands c) {
        ++calls;
        c.spawn(Hp{1});
    });
    w.trigger_on(a, Note{});
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(w.query<const Hp>().count(), 1u) << "an observer's commands apply after it";
    w.despawn(a);
    // The new entity may have the old index, but it is a different entity, so the observer
    // attached to a does not run for it.
    Entity b = w.spawn();  // reuses the slot
    w.trigger_on(b, Note{});
    EXPECT_EQ(calls, 1);
}

TEST(Observer, GlobalTriggerAndCommandsTrigger) {
    World w;
    std::vector<std::string> got;
    w.add_observer([&](Trigger<Note> t) { got.push_back(t->text); });
    w.trigger(Note{"now"});
    Schedule s(ScheduleLabel{"s"});
    // A trigger sent through commands waits until they are applied, which happens before run()
    // returns, whereas w.trigger calls its observers at once.
    s.add([](Commands c) { c.trigger(Note{"later"}); });
    s.run(w);
    EXPECT_EQ(got, (std::vector<std::string>{"now", "later"}));
}

}  // namespace

namespace {

TEST(Observer, ObserveThroughCommandsAndRemoveObserver) {
    World w;
    int clicks = 0;
    Schedule s(ScheduleLabel{"s"});
    Entity label;
    s.add([&](Commands c) {
        auto b = c.spawn(Hp{1});
        b.observe([&](Trigger<Click>) { ++clicks; });
        // with_child hands back the child, so label is the child's id. It is known before the
        // queued spawns are applied.
        label = b.with_child(Hp{2}).id();  // clicks on the child bubble to the button
    });
    s.run(w);
    w.trigger_on(label, Click{});
    EXPECT_EQ(clicks, 1);
    // Adding 100 makes a leftover observer stand out: the final count has to be exactly 2.
    ObserverId id = w.add_observer([&](Trigger<Click>) { clicks += 100; });
    w.remove_observer(id);
    w.trigger_on(label, Click{});
    EXPECT_EQ(clicks, 2);
}

}  // namespace

namespace {

TEST(Observer, DespawningAParentRemovesEachComponentOnce) {
    World w;
    std::vector<std::string> log;
    w.add_observer([&](Trigger<OnRemove<Children>> t) { log.push_back("children " + std::to_string(t->entity.index)); });
    w.add_observer([&](Trigger<OnRemove<ChildOf>> t) { log.push_back("childof " + std::to_string(t->entity.index)); });
    w.add_observer([&](Trigger<OnDespawn> t) { log.push_back("despawn " + std::to_string(t->entity.index)); });
    Entity p = w.spawn();
    w.spawn(ChildOf{p});
    w.spawn(ChildOf{p});
    // The parent reports its despawn and loses Children before its children go, so their ChildOf
    // removals do not raise a second event for the list. Each child then reports its despawn
    // before its ChildOf.
    w.despawn(p);
    EXPECT_EQ(log, (std::vector<std::string>{"despawn 0", "children 0", "despawn 1", "childof 1", "despawn 2",
                                             "childof 2"}));
}

}  // namespace

namespace {

// The observer's own despawn command re-triggers it while its command queue is being applied.
TEST(Observer, ObserverWhoseCommandsRetriggerItDespawnsTheWholeChain) {
    World w;
    struct Next {
        Entity e;
    };
    std::vector<Entity> chain;
    for (int i = 0; i < 4; ++i) chain.push_back(w.spawn());
    // The links run 0 to 1 to 2 to 3, and the last entity has no Next.
    for (int i = 0; i < 3; ++i) w.insert(chain[i], Next{chain[i + 1]});
    int runs = 0;
    w.add_observer([&](Trigger<OnDespawn> t, Query<const Next> q, Commands cmd) {
        ++runs;
        // The last entity yields null here, which ends the chain. Next is still readable because
        // OnDespawn runs before components are removed.
        if (auto* n = q.try_get(t->entity)) cmd.entity(n->e).despawn();
    });
    w.despawn(chain[0]);
    // One despawn call has to finish the entire chain: one run for each of the four entities, with
    // none left in the world.
    EXPECT_EQ(runs, 4);
    EXPECT_EQ(w.entity_count(), 0u);
}

}  // namespace

namespace {

// The new entity takes the freed index at once; removing from the old id must not touch it.
TEST(Observer, RemoveObserverThatDespawnsAndRespawnsLeavesTheNewEntityAlone) {
    World w;
    Entity fresh;
    bool once = false;
    w.add_observer([&](Trigger<OnRemove<Hp>> t, World& world) {
        // The flag is set before the despawn below, so the nested OnRemove returns here instead of
        // despawning and spawning again.
        if (std::exchange(once, true)) return;  // the despawn raises OnRemove<Hp> again
        world.despawn(t->entity);
        fresh = world.spawn(Hp{9});
    });
    Entity e = w.spawn(Hp{1});
    // The removal still reports true, although the observer has despawned e by the time the call
    // returns.
    EXPECT_TRUE(w.remove<Hp>(e));
    // These two checks stop the test on failure, since the get below needs a live entity that has
    // an Hp.
    ASSERT_TRUE(w.alive(fresh));
    ASSERT_NE(w.try_get<Hp>(fresh), nullptr);
    EXPECT_EQ(w.get<Hp>(fresh).v, 9);
}

}  // namespace
