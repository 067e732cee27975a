// The desktop bar's cells under a finger, the spot ahead of the hero, and what a slot's cast
// writes into the skills: a request at the foe, ahead of the hero, a raven command, or nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include <glm/gtc/quaternion.hpp>

#include "logged.hpp"
#include "skills/skills.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/casting.hpp"

namespace {

using namespace touch;
using engine::input::KeyCode;
using skills::Aim;

// The bar is hit-tested in its own virtual units: subtract the offset, then divide by the scale.
// Window x 100 + 2 * 151 = 402 is virtual x 151, still a potion, and 152 is already in the gap.
// Window y 959 falls in row 479, the last one, while 960 is row 480 and misses.
TEST(BarCells, TheRowsOfTheMainBar) {
    const hud::Transform bar{2, 100, 0};  // virtual x 0 at window x 100, row 429 at y 858
    struct Case {
        glm::vec2 p;
        // Empty when no cell lies under the point.
        std::optional<BarCell> cell;
    };
    const Case cases[] = {
        {{100, 860}, BarCell{BarCell::Kind::Potion, KeyCode::KeyQ, 0}},
        {{100 + 2 * 151, 959}, BarCell{BarCell::Kind::Potion, KeyCode::KeyR, 0}},
        {{100 + 2 * 152, 860}, std::nullopt},  // between the potions and the skills
        {{100 + 2 * 222, 860}, BarCell{BarCell::Kind::Skill, {}, 0}},
        {{100 + 2 * 381, 860}, BarCell{BarCell::Kind::Skill, {}, 4}},
        {{100 + 2 * 382, 860}, std::nullopt},
        {{100 + 2 * 300, 856}, std::nullopt},  // above the bar's row
        {{100 + 2 * 300, 960}, std::nullopt},  // row 480: below it
        {{99, 860}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(slot(bar, c.p.x, c.p.y), c.cell) << c.p.x << "," << c.p.y;
    // With a scale of 0 there is no area to hit and no way to map the point back, so the answer
    // must be empty.
    EXPECT_EQ(slot({0, 0, 0}, 10, 10), std::nullopt) << "a bar of no size";
}

// The spot lies 300 units from the hero along the facing projected on the ground: from y 2000
// facing -y it is y 1700. A tile is 100 units wide, so (1000, 1700) is tile (10, 17).
TEST(SpotAhead, ThreeHundredUnitsAlongTheFacing) {
    engine::render::Transform t;
    t.translation = {1000, 2000, 50};
    Spot s = spot_ahead(t);
    EXPECT_NEAR(s.point.x, 1000, 1e-3f);
    EXPECT_NEAR(s.point.y, 1700, 1e-3f) << "unturned, the hero faces -y";
    EXPECT_EQ(s.tile(), glm::ivec2(10, 17));
    // A quarter turn about z takes -y to +x, so x grows from 1000 to 1300 and y stays. The
    // comparisons allow a small error because the rotation is computed in floats.
    t.rotation = glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3{0, 0, 1});
    s = spot_ahead(t);
    EXPECT_NEAR(s.point.x, 1300, 1e-3f);
    EXPECT_NEAR(s.point.y, 2000, 1e-3f);
    // After this turn the facing has no length on the ground plane and can't be normalized, so the
    // direction falls back to that of an unturned hero.
    t.rotation = glm::angleAxis(std::numbers::pi_v<float> / 2, glm::vec3{1, 0, 0});  // facing straight up
    EXPECT_EQ(spot_ahead(t).dir, glm::vec2(0, -1)) << "no usable facing on the ground";
}

// A slot's number is an offset from bar entry 5: slot 1 casts bar[6] and slot 0 casts bar[5].
// Whether the cast needs a foe, takes the hero, or falls back to the spot ahead depends on the
// skill in that entry.
TEST(CastSlot, WhatTheSkillsAreAskedFor) {
    const Spot ahead{{1000, 1700}, {0, -1}};
    struct Case {
        const char* what;
        std::uint16_t skill;
        std::optional<Foe> target;
        // Empty when the cast must leave no request behind.
        std::optional<std::pair<std::uint32_t, Aim>> request;
    };
    const Case cases[] = {
        {"a foe's skill at the foe", 1, Foe{7, false}, std::pair{1u, Aim::monster(7)}},
        {"at a player", 1, Foe{9, true}, std::pair{1u, Aim::player(9)}},
        {"a foe's skill with nobody near", 1, std::nullopt, std::nullopt},
        {"a buff needs no foe", 16, Foe{7, false}, std::pair{16u, Aim::me()}},
        {"a spot skill at the foe", 5, Foe{7, false}, std::pair{5u, Aim::monster(7)}},
        {"a spot skill ahead of us", 5, std::nullopt, std::pair{5u, Aim::ground({10, 17})}},
        {"teleport without a place", 6, std::nullopt, std::nullopt},
        {"a skill the hero does not know", 2, Foe{7, false}, std::nullopt},
    };
    for (const Case& c : cases) {
        // A fresh state for each case, so a request left by one can't satisfy the next.
        skills::Skills sk;
        // The second number of each pair is the skill. Skill 16 is known at place 1 and is
        // requested as 16, so the request carries the skill and not its place. Skill 2 is missing
        // here, which is what the last case relies on.
        sk.known = {{0, 1}, {1, 16}, {2, 5}, {3, 6}};
        sk.bar[6] = c.skill;
        cast_slot(sk, nullptr, 1, c.target, ahead);
        EXPECT_EQ(sk.request, c.request) << c.what;
    }
    skills::Skills sk;
    sk.known = {{0, 5}};
    sk.bar[5] = 5;
    cast_slot(sk, nullptr, 0, std::nullopt, ahead);
    // The request aims at the tile (10, 17), but the exact point is kept beside it, since a tile
    // alone would lose the position within its 100 units.
    EXPECT_EQ(sk.ground, (std::pair{1000.0f, 1700.0f})) << "the spot itself, for the cast's place";
    sk.main = 5;
    // The call before left a request, which would hide whether the next one writes its own.
    sk.request.reset();
    cast_slot(sk, nullptr, 0, std::nullopt, ahead);
    EXPECT_FALSE(sk.request) << "the main skill casts itself at the place";
    // With the slot's skill already the main one, only the aim is set and the request stays empty.
    EXPECT_EQ(sk.aim, Aim::ground({10, 17}));
    cast_slot(sk, nullptr, 7, Foe{7, false}, ahead);  // no such slot: nothing, no crash
}

// While commands are on, entries such as 121 and 123 become orders for the raven: 123 gives order
// 3 with the foe's id, 121 gives order 1 without one even though a foe is offered. Only the attack
// is refused when there is no target.
TEST(CastSlot, RavenCommands) {
    support::LogCapture log;
    skills::Skills sk;
    sk.commands = true;
    sk.bar[5] = 123;
    cast_slot(sk, nullptr, 0, std::nullopt, std::nullopt);
    EXPECT_FALSE(sk.pet_order) << "attack needs a target";
    cast_slot(sk, nullptr, 0, Foe{7, false}, std::nullopt);
    EXPECT_EQ(sk.pet_order, (std::pair{std::uint8_t(3), std::optional<std::uint16_t>(7)}));
    sk.bar[5] = 121;
    cast_slot(sk, nullptr, 0, Foe{7, false}, std::nullopt);
    EXPECT_EQ(sk.pet_order, (std::pair{std::uint8_t(1), std::optional<std::uint16_t>()})) << "not attacking";
    // An order never doubles as a skill request, whichever command was tapped.
    EXPECT_FALSE(sk.request);
    sk.commands = false;
    // Clears the earlier order. The same slot with the same foe must now leave it empty, because
    // commands are off.
    sk.pet_order.reset();
    cast_slot(sk, nullptr, 0, Foe{7, false}, std::nullopt);
    EXPECT_FALSE(sk.pet_order) << "no raven, no command";
}

}  // namespace

namespace {

// A held charge changes what a tap means: the first tap clears nova_sent and casts nothing, and
// nova stays set. The second tap casts although nova is still true, so nova alone must not block a
// cast.
TEST(CastSlot, ATapWhileNovasChargeIsHeldLetsItGoInsteadOfCasting) {
    support::LogCapture log;
    skills::Skills sk;
    sk.known = {{0, 16}};
    sk.bar[5] = 16;
    sk.nova = sk.nova_sent = true;  // a slot's charge, held
    cast_slot(sk, nullptr, 0, std::nullopt, std::nullopt);
    EXPECT_TRUE(log.has(logged::touch::NOVA_GO, 1));
    EXPECT_TRUE(sk.nova) << "the skills let it go and clear the charge";
    EXPECT_FALSE(sk.nova_sent);
    EXPECT_FALSE(sk.request) << "the tap only lets the charge go";
    cast_slot(sk, nullptr, 0, std::nullopt, std::nullopt);
    EXPECT_EQ(sk.request, (std::pair{16u, skills::Aim::me()})) << "the next tap casts";
}

}  // namespace
