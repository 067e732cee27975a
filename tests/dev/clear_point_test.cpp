// "over NAME" aims along the first ray on which the game's pick takes the named figure.
#include <gtest/gtest.h>

#include <vector>

#include "dev/clear_point.hpp"

namespace {

using engine::ecs::Entity;

combat::PickRay down(float x) { return {{x, 0, 1000}, {0, 0, -1}}; }

TEST(ClearRay, TakesTheFirstRayOnWhichThePickTakesTheNamedFigure) {
    actors::Actor veyla, bull, dead_bull;
    veyla.id = 1;
    veyla.look = net::WornSet{};
    bull.id = 2;
    bull.kind = 0;
    dead_bull = bull;
    dead_bull.dead = true;
    const Entity v = Entity::from_bits(1), b = Entity::from_bits(2);
    // The bull stands higher, so nearer the rays' start, and its body reaches x -15..45.
    const combat::PickActor in_front{b, &bull, {15, 0, 300}};
    const combat::PickRay rays[] = {down(0), down(20), down(-25)};
    struct Case {
        const char* what;
        std::vector<combat::PickActor> picks;
        std::optional<std::size_t> want;
    };
    const Case cases[] = {
        {"nobody else: the middle", {{v, &veyla, {0, 0, 0}}}, 0},
        {"a monster in front of the middle: the side it leaves clear", {{v, &veyla, {0, 0, 0}}, in_front}, 2},
        {"a dead one is no cover", {{v, &veyla, {0, 0, 0}}, {b, &dead_bull, {15, 0, 300}}}, 0},
        {"covered everywhere", {{v, &veyla, {0, 0, 0}}, {b, &bull, {-5, 0, 300}}}, std::nullopt},
        {"a box in front that leaves her body clear is no cover", {{v, &veyla, {0, 0, 0}}, {b, &bull, {70, 0, 300}}}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(dev::clear_ray(v, rays, c.picks), c.want) << c.what;
    // The hero standing in front of her middle covers it, as he does for the click.
    const std::vector<combat::PickActor> alone{{v, &veyla, {0, 0, 0}}};
    EXPECT_EQ(dev::clear_ray(v, rays, alone, glm::vec3{-20, 0, 200}), 1u) << "the hero in front of the middle";
}

}  // namespace
