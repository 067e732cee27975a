/*
 * Takes one small world through spawning, a query that writes through Mut and skips the entity
 * without Vel, and a schedule whose queued spawn is applied by the time run returns, leaving two
 * Vel.
 */
#include "engine/ecs/ecs.hpp"
#include <gtest/gtest.h>
using namespace engine::ecs;
struct Pos { float x = 0; bool operator==(const Pos&) const = default; };
struct Vel { float x = 0; };
TEST(Smoke, Basic) {
    World w;
    Entity a = w.spawn(Pos{1}, Vel{2});
    w.spawn(Pos{5});
    int n = 0;
    for (auto [e, p, v] : w.query<Entity, Mut<Pos>, const Vel>()) { p->x += v.x; ++n; EXPECT_EQ(e, a); }
    EXPECT_EQ(n, 1);
    EXPECT_EQ(w.get<Pos>(a).x, 3);
    Schedule s(ScheduleLabel{"X"});
    s.add(systems([](Query<const Pos> q, Commands c) { for (auto& p : q) (void)p; c.spawn(Vel{}); }));
    s.run(w);
    EXPECT_EQ(w.query<const Vel>().count(), 2u);
}
