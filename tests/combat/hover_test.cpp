// The actor under the pointer: which actors a straight-down ray picks.
#include <gtest/gtest.h>

#include <vector>

#include <glm/geometric.hpp>

#include "combat/hover.hpp"

namespace {

using engine::ecs::Entity;

actors::Actor monster(std::uint16_t id, std::uint16_t kind) {
    actors::Actor a;
    a.id = id;
    a.kind = kind;
    return a;
}

// A ray straight down onto (x, y) from high above.
combat::PickRay down(float x, float y) { return {{x, y, 1000}, {0, 0, -1}}; }

// The play camera's ray (it looks down from +x, -y) through the point `at`.
combat::PickRay slant(glm::vec3 at) {
    const glm::vec3 d = glm::normalize(glm::vec3(-0.53f, 0.53f, -0.66f));
    return {at - d * 1500.0f, d};
}

TEST(Hover, TheRayPicksTheNearestHoverableActor) {
    actors::Actor near = monster(7, 3), far = monster(8, 3), trap = monster(9, 100), dead = monster(10, 3),
                  hidden = monster(11, 3), crown = monster(12, 216), twin = monster(5, 3);
    dead.dead = true;
    const Entity e_near = Entity::from_bits(1), e_far = Entity::from_bits(2), e_twin = Entity::from_bits(3);
    struct Row {
        const char* what;
        std::vector<combat::PickActor> actors;
        combat::PickRay ray;
        bool crown_open;
        std::optional<Entity> picked;
        std::optional<glm::vec3> hero = std::nullopt;  // where the hero stands
    };
    const Row rows[] = {
        {"the higher of two under the ray", {{e_far, &far, {0, 0, 0}}, {e_near, &near, {0, 0, 300}}}, down(0, 0), false, e_near},
        {"inside a monster's box reaching 50 beyond it", {{e_near, &near, {0, 0, 0}}}, down(49, 49), false, e_near},
        {"just outside that box: within the slack", {{e_near, &near, {0, 0, 0}}}, down(51, 0), false, e_near},
        {"beyond the slack", {{e_near, &near, {0, 0, 0}}}, down(91, 0), false, std::nullopt},
        {"a box the ray meets beats a nearer one only within the slack",
         {{e_near, &near, {95, 0, 300}}, {e_far, &far, {0, 0, 0}}}, down(0, 0), false, e_far},
        {"a trap under a monster: the monster", {{Entity::from_bits(4), &trap, {0, 0, 300}}, {e_far, &far, {0, 0, 0}}}, down(0, 0), false, e_far},
        {"the dead", {{Entity::from_bits(5), &dead, {0, 0, 0}}}, down(0, 0), false, std::nullopt},
        {"the hidden", {{Entity::from_bits(6), &hidden, {0, 0, 0}, true}}, down(0, 0), false, std::nullopt},
        {"216 with the crown closed", {{Entity::from_bits(7), &crown, {0, 0, 0}}}, down(0, 0), false, std::nullopt},
        {"216 with the crown open", {{Entity::from_bits(7), &crown, {0, 0, 0}}}, down(0, 0), true, Entity::from_bits(7)},
        {"a tie: the lower id", {{e_near, &near, {0, 0, 0}}, {e_twin, &twin, {0, 0, 0}}}, down(0, 0), false, e_twin},
        {"a box behind the ray's start", {{e_near, &near, {0, 0, 2000}}}, down(0, 0), false, std::nullopt},
        // The play camera's slant, through the far figure's middle; the ray grazes the top of
        // the box of a neighbour a tile nearer, which is nearer to the ray's start.
        {"a figure's body beats a nearer box the ray only grazes", {{e_far, &far, {0, 0, 0}}, {e_near, &near, {100, 0, 0}}},
         slant({0, 0, 80}), false, e_far},
        {"two bodies the ray passes: the nearer", {{e_far, &far, {0, 0, 0}}, {e_near, &near, {20, -20, 0}}},
         slant({0, 0, 80}), false, e_near},
        {"the hero's own figure, nearer on the ray, covers it", {{e_far, &far, {0, 0, 0}}}, slant({0, 0, 80}), false,
         std::nullopt, glm::vec3(60, -60, 0)},
        {"the hero behind it covers nothing", {{e_far, &far, {0, 0, 0}}}, slant({0, 0, 80}), false, e_far,
         glm::vec3(-60, 60, 0)},
        {"the hero a step nearer, its feet outside his body, covers it", {{e_far, &far, {0, 0, 0}}}, slant({0, 0, 80}),
         false, std::nullopt, glm::vec3(40, -40, 0)},
        // A frame at four a second: the hero's walk ended where the walking monster had just
        // come, a thousandth of a unit nearer the camera than it.
        {"a monster on the hero's own spot", {{e_far, &far, {13424.999f, 12550, 0}}}, slant({13425, 12550, 80}), false,
         e_far, glm::vec3(13425, 12550, 0)},
    };
    for (const Row& r : rows) EXPECT_EQ(combat::pick(r.ray, r.actors, r.crown_open, r.hero), r.picked) << r.what;
}

}  // namespace

namespace {

TEST(HoverCentre, TheActorShownNearestTheCentreWithin400Pixels) {
    const Entity a = Entity::from_bits(1), b = Entity::from_bits(2), c = Entity::from_bits(3);
    const combat::CentrePick picks[] = {{a, 9, glm::vec2(340, 240)}, {b, 4, glm::vec2(300, 200)}, {c, 2, std::nullopt}};
    EXPECT_EQ(combat::pick_centre({320, 240}, picks), a);
    const combat::CentrePick far[] = {{a, 9, glm::vec2(720, 240)}};
    EXPECT_EQ(combat::pick_centre({320, 240}, far), std::nullopt) << "exactly 400 away";
    const combat::CentrePick tie[] = {{a, 9, glm::vec2(330, 240)}, {b, 4, glm::vec2(310, 240)}};
    EXPECT_EQ(combat::pick_centre({320, 240}, tie), b) << "the lower id on a tie";
    EXPECT_EQ(combat::screen_centre(640, 480, false, false), glm::vec2(320, 240));
    EXPECT_EQ(combat::screen_centre(400, 900, true, false), glm::vec2(200, 112.5f)) << "the upright game strip";
    EXPECT_EQ(combat::screen_centre(400, 250, true, true), glm::vec2(200, 125)) << "no taller than the window";
}

}  // namespace
