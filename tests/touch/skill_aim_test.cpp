// A skill aimed by a drag and a slot carried, on the gesture state alone: when a skill may
// aim, what an aim's hold and lift come to, what the skills are shown while it is dragged, and
// where a carried slot lands.
#include <gtest/gtest.h>

#include "logged.hpp"
#include "skills/skills.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/skill_aim.hpp"
#include "vocab/world/map.hpp"

namespace {

using namespace touch;
using aim_touch::Aiming;
using aim_touch::Shape;
using engine::input::ButtonState;
using engine::input::MouseButton;
using skills::Aim;
namespace lt = logged::touch;

// Drives the aim and carry functions directly on Fingers, Aiming and Skills, with no app or
// screen. An aim runs from start_aim through aim_moved to either aim_hold, which may end it early,
// or aim_lift, which turns it into a cast, a click or nothing; preview shows the skills a drag in
// progress. A hold on a slot can pass the same finger on to a carry, which runs through
// carry_start, carry_move and carry_lift. Fingers holds what the two gestures share, so each
// ending is also checked for what it leaves behind there.
constexpr Shape SWEEP{Shape::Sweep, 0, 1.5f, 1.5f, 4.0f};
constexpr Shape TELEPORT{Shape::Teleport, 0, 8, 8, 8};
// The centre of the pad an aim starts on; the drags below are given as offsets from it.
constexpr glm::vec2 PAD{600, 300};

TEST(SafeZone, WhichSkillsMayAimOnASafeTile) {
    world::Map map;
    map.terrain.attr.assign(256 * 256, 0);
    // Tiles are stored row by row, 256 to a row, so the index is x + 256 * y. That is why x needs
    // its own range check: 300 + 256 * 20 is 5420, a valid index that belongs to tile (44, 21).
    map.terrain.attr[10 + 256 * 20] = 1;  // tile (10, 20) is safe
    map.terrain.attr[11 + 256 * 20] = 2;  // another flag only
    struct Case {
        std::uint16_t skill, map;
        glm::ivec2 tile;
        bool blocked;
    };
    // A skill is blocked when bit 0 is set on its tile and neither the skill nor the map is
    // excepted. Maps 10 and 24 are there because they lie just outside the excepted 11 and 23.
    const Case cases[] = {
        {8, 0, {10, 20}, true},
        {8, 0, {11, 20}, false},   // bit 0 only
        {8, 0, {300, 20}, false},  // off the map's tiles: not looked up
        {8, 0, {-1, 20}, false},
        {26, 0, {10, 20}, false},  // excepted skills
        {16, 0, {10, 20}, false},
        {77, 0, {10, 20}, false},
        {8, 11, {10, 20}, false},  // maps where every skill aims
        {8, 23, {10, 20}, false},
        {8, 52, {10, 20}, false},
        {8, 53, {10, 20}, false},
        {8, 24, {10, 20}, true},
        {8, 10, {10, 20}, true},
    };
    for (const Case& c : cases) {
        // The same terrain serves each case; only the map's number changes.
        map.number = c.map;
        EXPECT_EQ(safe_blocked(map, c.tile, c.skill), c.blocked) << c.skill << " on map " << c.map;
    }
}

// An aim just begun by finger 7, touching 2 px right of the pad's centre. With no slot it is the
// main pad's aim.
struct AimFixture {
    Fingers f;
    Aiming aim;
    skills::Skills sk;
    AimFixture(Shape shape, std::optional<std::uint64_t> slot, std::uint16_t skill) {
        sk.known = {{0, 1}, {1, 5}, {2, 6}, {3, 8}};
        // Entry 5 of the bar is the pads' slot 0; the carry test below reads slots 0 to 2 from
        // entries 5 to 7.
        sk.bar[5] = skill;
        start_aim(aim, shape, 7, PAD + glm::vec2{2, 0}, PAD, 10, skill);
        // start_aim is not given the Fingers, so the slot has to be set separately.
        f.aim_slot = slot;
    }
};

TEST(SkillAim, AMoveCountsPast14Pixels) {
    AimFixture a{SWEEP, 0u, 8};
    // Exactly 14 px is not yet a drag, though the finger's position is already followed. The
    // distance is a straight line from where the finger came down: (10, 10.5) is 14.5 px long and
    // counts, although neither part reaches 14.
    aim_moved(a.aim, a.aim.start + glm::vec2{14, 0});
    EXPECT_FALSE(a.aim.moved);
    EXPECT_EQ(a.aim.at, a.aim.start + glm::vec2(14, 0));
    aim_moved(a.aim, a.aim.start + glm::vec2{10, 10.5f});
    EXPECT_TRUE(a.aim.moved);
    aim_moved(a.aim, a.aim.start);
    EXPECT_TRUE(a.aim.moved) << "once moved, it stays a drag";
}

// What a still finger means depends on where it rests and whether the skill list is open. Program
// ends the aim and starts a carry, Press ends the aim, and Shut leaves it running so that the lift
// can still act on it.
TEST(SkillAim, WhatAHoldComesTo) {
    struct Case {
        const char* what;
        std::optional<std::uint64_t> slot;
        bool list_open, moved;
        Held held;
        bool aim_kept;
        std::optional<std::uint64_t> programming;
    };
    const Case cases[] = {
        {"a slot's aim, the list open", 1u, true, false, Held::Program, false, 1u},
        {"a slot's aim, the list shut", 1u, false, false, Held::Shut, true, std::nullopt},
        {"the main pad's aim", std::nullopt, false, false, Held::Press, false, std::nullopt},
        {"a drag is never a hold", 1u, true, true, Held::Waiting, true, std::nullopt},
    };
    for (const Case& c : cases) {
        support::LogCapture log;
        AimFixture a{SWEEP, c.slot, 8};
        a.aim.moved = c.moved;
        // The time adds up over the calls: 0.3 s is too short, and 0.5 s in total is a hold.
        EXPECT_EQ(aim_hold(a.f, a.aim, 0.3f, c.list_open), Held::Waiting) << c.what;
        EXPECT_EQ(aim_hold(a.f, a.aim, 0.2f, c.list_open), c.held) << c.what;
        // A hold reports once. This matters most for Shut, where the aim lives on and would
        // otherwise report again on each later frame.
        EXPECT_EQ(aim_hold(a.f, a.aim, 0.2f, c.list_open), Held::Waiting) << c.what << ": once";
        EXPECT_EQ(a.aim.shape.kind != Shape::None, c.aim_kept) << c.what;
        EXPECT_EQ(a.f.programming, c.programming) << c.what;
        if (c.held == Held::Program) {
            EXPECT_EQ(a.f.carry_finger, 7u) << "the finger carries the slot now";
            EXPECT_EQ(a.f.carry, Carried{1});
            // Zero means a slot is carried but has not moved yet; NONE is the value for nothing
            // carried.
            EXPECT_EQ(a.f.carry_moved, 0);
            EXPECT_FALSE(a.f.aim_slot);
            // The log counts slots from 1, so slot 1 is written as 2.
            EXPECT_TRUE(log.has(lt::SLOT_HELD, 2));
        }
        if (c.held == Held::Shut) {
            EXPECT_EQ(log.count(lt::SLOT_HELD_SHUT, 2), 1);
        }
    }
}

TEST(SkillAim, WhatALiftDoes) {
    // The spot used by a tap with no foe to aim at. A tile is 100 units wide, so (1000, 1700) is
    // tile (10, 17), and the drag's point (1250, 1450) is tile (12, 14).
    const Spot ahead{{1000, 1700}, {0, -1}};
    const aim_touch::Resolved far{{1250, 1450}, {0.6f, -0.8f}, 3.5f};
    using Queue = std::deque<std::pair<MouseButton, ButtonState>>;
    // A tap on the main pad casts through the mouse: a press and its release, queued in that
    // order.
    const Queue click{{MouseButton::Right, ButtonState::Pressed}, {MouseButton::Right, ButtonState::Released}};
    struct Case {
        const char* what;
        Shape shape;
        std::optional<std::uint64_t> slot;
        std::uint16_t skill;
        bool moved;
        glm::vec2 at;  // from the pad's centre
        TouchPhase phase;
        std::optional<Foe> target;
        // A slot's cast is requested together with its skill's number. The main pad's is not, and
        // leaves just the place in the next field.
        std::optional<std::pair<std::uint32_t, Aim>> request;
        std::optional<Aim> place;
        Queue queued;
    };
    const Case cases[] = {
        {"a slot's tap casts the slot", SWEEP, 0u, 8, false, {}, TouchPhase::Ended, Foe{9, false},
         std::pair{8u, Aim::monster(9)}, Aim::monster(9), {}},
        {"a slot's canceled tap", SWEEP, 0u, 8, false, {}, TouchPhase::Canceled, Foe{9, false}, std::nullopt,
         std::nullopt, {}},
        {"the main pad's tap: a right click", SWEEP, std::nullopt, 8, false, {}, TouchPhase::Ended, Foe{9, false},
         std::nullopt, std::nullopt, click},
        {"the main pad's spot skill with nobody near", {Shape::Area, 0, 1, 6, 8}, std::nullopt, 5, false, {},
         TouchPhase::Ended, std::nullopt, std::nullopt, Aim::ground({10, 17}), {}},
        {"a drag stops: nothing stays", SWEEP, 0u, 8, true, {40, 0}, TouchPhase::Ended, Foe{9, false}, std::nullopt,
         std::nullopt, {}},
        {"a teleport dragged away lands", TELEPORT, 0u, 6, true, {40, 0}, TouchPhase::Ended, std::nullopt,
         std::pair{6u, Aim::ground({12, 14})}, Aim::ground({12, 14}), {}},
        {"a teleport dragged back onto its pad", TELEPORT, 0u, 6, true, {6, 0}, TouchPhase::Ended, std::nullopt,
         std::nullopt, std::nullopt, {}},
        {"a canceled teleport still lands", TELEPORT, 0u, 6, true, {40, 0}, TouchPhase::Canceled, std::nullopt,
         std::pair{6u, Aim::ground({12, 14})}, Aim::ground({12, 14}), {}},
    };
    for (const Case& c : cases) {
        support::LogCapture log;
        AimFixture a{c.shape, c.slot, c.skill};
        // For a slot's aim the main skill is a different one, so the request has to name the
        // slot's own skill to pass.
        a.sk.main = std::uint16_t(1);
        if (!c.slot) a.sk.main = c.skill;
        a.aim.moved = c.moved;
        a.aim.at = PAD + c.at;
        // What the drag had the skills do: a ground cast place and its request, and the preview.
        a.sk.aim = Aim::ground({3, 3});
        a.sk.ground = std::pair{350.0f, 350.0f};
        // A drag leaves this request pending. Lifting must remove it, or replace it in the case of
        // a teleport, or the skill would go on being cast after the finger is gone.
        a.sk.request = std::pair{std::uint32_t(c.skill), Aim::ground({3, 3})};
        a.sk.aim_state.kind = skills::TouchAim::Kind::Ground;
        // The commas keep all four resets under the if: a tap starts with nothing aimed.
        if (!c.moved) a.sk.aim.reset(), a.sk.ground.reset(), a.sk.request.reset(), a.sk.aim_state = {};
        // The last argument holds the foe, the spot ahead and the drag's resolved point. A tap
        // picks from the first two, while a teleport's drag uses the third. The result is true
        // when a click was queued.
        const bool clicked = aim_lift(a.f, a.aim, &a.sk, nullptr, c.phase, {c.target, ahead, far});
        EXPECT_EQ(a.aim.shape.kind, Shape::None) << c.what;
        EXPECT_FALSE(a.f.aim_slot) << c.what;
        EXPECT_EQ(a.sk.request, c.request) << c.what;
        EXPECT_EQ(a.sk.aim, c.place) << c.what;
        EXPECT_EQ(a.f.mouse_queue, c.queued) << c.what;
        EXPECT_EQ(clicked, !c.queued.empty()) << c.what;
        EXPECT_FALSE(a.f.attacking()) << c.what;
        EXPECT_EQ(a.sk.aim_state.kind, skills::TouchAim::Kind::None) << c.what;
        // Each drag logs its stop, teleports included; a tap does not.
        EXPECT_EQ(log.has(lt::AIM_STOPPED), c.moved) << c.what;
    }
}

// The place is written three ways: the tile in aim, the exact point in ground and the direction in
// aim_dir. Without a slot there is no request, even for a teleport that lands.
TEST(SkillAim, TheMainSkillsOwnTeleportIsPlacedButNotRequested) {
    support::LogCapture log;
    AimFixture a{TELEPORT, std::nullopt, 6};
    a.sk.main = std::uint16_t(6);
    a.aim.moved = true;
    a.aim.at = PAD + glm::vec2{0, -50};
    const aim_touch::Resolved north{{1250, 1450}, {0, -1}, 3.5f};
    aim_lift(a.f, a.aim, &a.sk, nullptr, TouchPhase::Ended, {std::nullopt, std::nullopt, north});
    EXPECT_EQ(a.sk.aim, Aim::ground({12, 14}));
    EXPECT_EQ(a.sk.ground, (std::pair{1250.0f, 1450.0f}));
    EXPECT_EQ(a.sk.aim_dir, (std::pair{0.0f, -1.0f}));
    EXPECT_FALSE(a.sk.request);
    EXPECT_TRUE(log.has(lt::TELEPORT_AIMED, "1250.00", "1450.00", "3.5"));
}

TEST(SkillAim, ThePreviewTheSkillsAreShown) {
    const aim_touch::Resolved r{{1250, 1450}, {0.6f, -0.8f}, 4};
    struct Case {
        Shape shape;
        std::optional<aim_touch::Resolved> aimed;
        skills::TouchAim::Kind kind;
    };
    // A teleport has no preview even with a resolved point, because it acts on the lift alone.
    // Without a resolved point nothing is shown for any shape.
    const Case cases[] = {
        {{Shape::Target, 0, 6}, r, skills::TouchAim::Kind::Pick},
        {SWEEP, r, skills::TouchAim::Kind::Ground},
        {{Shape::Area, 0, 1, 6, 8}, r, skills::TouchAim::Kind::Ground},
        {TELEPORT, r, skills::TouchAim::Kind::None},
        {SWEEP, std::nullopt, skills::TouchAim::Kind::None},
    };
    for (const Case& c : cases) {
        AimFixture a{c.shape, 0u, 8};
        a.aim.moved = true;
        preview(a.aim, a.sk, c.aimed);
        EXPECT_EQ(a.sk.aim_state.kind, c.kind) << int(c.shape.kind);
        if (c.kind == skills::TouchAim::Kind::None) continue;
        EXPECT_EQ(a.sk.aim_state.skill, 8);
        EXPECT_EQ(a.sk.aim_state.point, r.point);
        const glm::vec2 dir = a.sk.aim_state.point - a.sk.aim_state.start;
        // The start is set one unit behind the point along the direction, so the difference gives
        // the direction back. At coordinates above 1024 a float steps by about 0.0001, hence the
        // tolerance.
        EXPECT_NEAR(dir.x, 0.6f, 1e-3f) << "the skills cast along point - start";
        EXPECT_NEAR(dir.y, -0.8f, 1e-3f);
    }
}

TEST(Carry, WhereACarriedSlotLands) {
    struct Case {
        const char* what;
        glm::vec2 to;  // from where it came down
        TouchPhase phase;
        // The slot under the finger at the lift, if there is one. The keeps flag marks places that
        // are neither a slot nor open ground, where letting go must not clear the carried slot.
        std::optional<std::uint32_t> on_slot;
        bool keeps;
        Placed placed;
        const char* log;
        std::array<std::optional<std::uint16_t>, 3> slots;
        std::optional<std::uint64_t> programming;
    };
    // Slots 0 to 2 start as 17, 3, 1. Dropping slot 0 on slot 1 gives 3, 17, 1; dropping it on
    // open ground empties it. A finger that hardly moved is a tap: it picks its own slot 0 for
    // programming, even though the lift reports slot 1.
    const Case cases[] = {
        {"onto slot 1", {60, 0}, TouchPhase::Ended, 1u, false, {Placed::Kind::Swap, 0, 1}, "Swap(0, 1)", {{3, 17, 1}}, {}},
        {"back onto itself", {60, 0}, TouchPhase::Ended, 0u, false, {}, "Nothing", {{17, 3, 1}}, {}},
        {"onto open ground", {60, 0}, TouchPhase::Ended, std::nullopt, false, {Placed::Kind::Clear, 0, 0}, "Clear(0)",
         {{std::nullopt, 3, 1}}, {}},
        {"onto the Attack pad or the list", {60, 0}, TouchPhase::Ended, std::nullopt, true, {}, "Nothing", {{17, 3, 1}}, {}},
        {"canceled", {60, 0}, TouchPhase::Canceled, 1u, false, {}, "Nothing", {{17, 3, 1}}, {}},
        {"not moved: a tap", {10, 0}, TouchPhase::Ended, 1u, false, {Placed::Kind::Target, 0, 0}, "Target(0)",
         {{17, 3, 1}}, 0u},
    };
    for (const Case& c : cases) {
        support::LogCapture log;
        Fingers f;
        skills::Skills sk;
        sk.known = {{0, 1}, {1, 3}, {2, 17}};
        sk.bar[5] = 17, sk.bar[6] = 3, sk.bar[7] = 1;
        carry_start(f, 4, 0, {500, 200});
        carry_move(f, glm::vec2{500, 200} + c.to);
        // Exactly 10 px still counts as not moved, which the tap case relies on.
        EXPECT_EQ(f.carry_moved, glm::length(c.to) > 10 ? 1 : 0) << c.what;
        EXPECT_EQ(f.carry_at, glm::vec2(500, 200) + c.to) << c.what;
        EXPECT_EQ(carry_lift(f, &sk, c.phase, c.on_slot, c.keeps), c.placed) << c.what;
        EXPECT_TRUE(log.has(lt::CARRY_LET_GO, "Slot(0)", c.log)) << c.what;
        EXPECT_EQ((std::array{sk.bar[5], sk.bar[6], sk.bar[7]}), c.slots) << c.what;
        EXPECT_EQ(f.programming, c.programming) << c.what;
        EXPECT_FALSE(f.carry_finger) << c.what;
        // The carry must end whatever the outcome, or the next finger would find a slot still
        // held.
        EXPECT_EQ(f.carry_moved, NONE) << c.what << ": nothing carried";
    }
}

}  // namespace
