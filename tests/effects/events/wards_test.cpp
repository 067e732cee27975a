// The Rirevo wards: the end frame's layout, which ward an end frame takes down, the running out
// after 276 ticks, the chips' distinct points, the shell's colour, and in the app the requests,
// end frames and expiry of a monster in view and of one that is not.
#include <gtest/gtest.h>

#include "effects/events/wards.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace effects::rirevo;
using engine::ecs::Entity;
using Bytes = std::vector<std::uint8_t>;

// The frame is read as 0xC1, a length byte, 0x1B, then code and id, each high byte first. In the
// first row 0x81 0x23 is 0x8123, and dropping the top bit leaves 0x0123.
TEST(WardEndFrame, ReadsTheCodeAndTheIdWithoutItsTopBit) {
    struct Case {
        Bytes frame;
        std::optional<std::pair<std::uint16_t, std::uint16_t>> end;
    };
    // A frame longer than seven bytes still reads, its tail ignored. The row with code bytes 1 and
    // 201 shows that both bytes count: its low byte alone would pass for 201.
    const Case cases[] = {
        {{0xC1, 7, 0x1B, 0, 201, 0x81, 0x23}, std::pair<std::uint16_t, std::uint16_t>{201, 0x0123}},
        {{0xC1, 8, 0x1B, 0, 202, 0x01, 0x23, 9}, std::pair<std::uint16_t, std::uint16_t>{202, 0x0123}},
        {{0xC1, 6, 0x1B, 0, 201, 0x01}, std::nullopt},        // short
        {{0xC1, 7, 0x1B, 0, 200, 0x01, 0x23}, std::nullopt},  // another code
        {{0xC1, 7, 0x1B, 1, 201, 0x01, 0x23}, std::nullopt},  // 457
        {{0xC3, 7, 0x1B, 0, 201, 0x01, 0x23}, std::nullopt},
        {{0xC1, 7, 0x1C, 0, 201, 0x01, 0x23}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ward_end_frame(c.frame), c.end);
}

// With both wards up, either code reports magic as the broken one: 202 leaves the physical ward
// standing, while 201 clears it too. With one ward up, both codes take that one.
TEST(EndWard, TakesMagicFirstAndTheCodeTakesTheOther) {
    struct Case {
        bool magic, physical;
        std::uint16_t code;
        bool broken;
        WardKind kind;
        bool magic_after, physical_after;
    };
    const Case cases[] = {
        {true, true, 202, true, WardKind::Magic, false, true},
        {true, true, 201, true, WardKind::Magic, false, false},
        {false, true, 202, true, WardKind::Physical, false, false},
        {false, true, 201, true, WardKind::Physical, false, false},
        {false, false, 201, false, WardKind::Physical, false, false},
    };
    const Entity e{};
    for (const Case& c : cases) {
        Ward w;
        w.magic = c.magic, w.physical = c.physical;
        const WardEnd end = end_ward(w, e, c.code);
        EXPECT_EQ(end.broken, c.broken);
        // The row with no ward up breaks nothing, so its kind is only a filler and is not
        // compared.
        if (c.broken) {
            EXPECT_EQ(end.kind, c.kind);
        }
        EXPECT_EQ(w.magic, c.magic_after);
        EXPECT_EQ(w.physical, c.physical_after);
    }
}

// One ward is carried through all the calls, so their order matters. Adding 276 to 0xFFFFFFF0
// wraps to tick 260, where magic is 276 ticks old but physical, begun at 10, only 250. Physical
// follows at 286.
TEST(Expire, AWardRunsOutOnThe276thTickOnceAcrossTheWrap) {
    Ward w;
    w.magic = w.physical = true;
    w.magic_since = 0xFFFFFFF0u;
    w.physical_since = 10;
    EXPECT_TRUE(expire(w, Entity{}, 0xFFFFFFF0u + 275).empty());
    const auto out = expire(w, Entity{}, 0xFFFFFFF0u + 276);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].kind, WardKind::Magic);
    // Magic was cleared by the call before, so a tick later it is not reported again.
    EXPECT_TRUE(expire(w, Entity{}, 0xFFFFFFF0u + 277).empty());
    EXPECT_EQ(expire(w, Entity{}, 286).size(), 1u);
    EXPECT_FALSE(w.physical);
}

// Points count as the same when they round alike, but the first of them is kept unrounded and in
// its place. Here 0.4 and 0 both round to 0, and 0.5 and 1.49 both to 1, while -0.5 goes to -1, so
// three remain.
TEST(ChipPoints, OnePerDistinctRoundedPointUpTo160) {
    const std::vector<glm::vec3> p{{0.4f, 0, 0}, {0, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}, {1.49f, 0, 0}};
    EXPECT_EQ(chip_points(p, 160), (std::vector<glm::vec3>{{0.4f, 0, 0}, {0.5f, 0, 0}, {-0.5f, 0, 0}}))
        << "halves round away from zero";
    std::vector<glm::vec3> many;
    for (int i = 0; i < 500; ++i) many.push_back({float(i), 0, 0});
    EXPECT_EQ(chip_points(many, MAX_CHIPS).size(), 160u);
}

TEST(ShellColour, TintedByTheWardAndFaded) {
    Ward w;
    w.magic = true;
    const glm::vec4 c = shell_colour(w, 0, 1);
    EXPECT_FLOAT_EQ(c.g, 0.15f);
    EXPECT_FLOAT_EQ(c.b, 0.3f);
    w.magic = false, w.physical = true;
    // Physical at half fade gives the same green as magic at full.
    EXPECT_FLOAT_EQ(shell_colour(w, 0, 0.5f).g, 0.15f);
    EXPECT_EQ(shell_colour(w, 0, 0.005f), glm::vec4(0, 0, 0, 1)) << "an almost faded monster shows no shell";
}

struct WardsApp : fx_test::FxApp {
    // An end frame carries only an id, so the entity is also entered in by_id. The model is empty
    // but not null.
    Entity monster(std::uint16_t id, std::uint16_t kind) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        assets::Animated anim;
        anim.model = std::make_shared<const vorn::Bmd>();
        const Entity e = app.world().spawn(a, anim, fx_test::Transform{});
        app.world().resource_mut<actors::Actors>()->by_id[id] = e;
        return e;
    }
    // Builds the seven-byte layout that ward_end_frame reads: id 0x0123 goes out as 0x01, 0x23.
    void end(std::uint16_t id, std::uint16_t code) {
        event(net::Event{net::Event::Raw{{0xC1, 7, 0x1B, std::uint8_t(code >> 8), std::uint8_t(code), std::uint8_t(id >> 8),
                                          std::uint8_t(id)}}});
    }
};

TEST_F(WardsApp, ARequestRaisesAWardThatTheServerOrTheClockEnds) {
    // monster() dereferences the Actors resource, so it has to exist first.
    if (!app.world().has_resource<actors::Actors>()) app.world().insert_resource(actors::Actors{});
    const Entity m = monster(0x0123, 275);
    support::LogCapture log;
    // The flag picks the ward: true for magic, false for physical.
    scene().shields.emplace_back(m, true);
    frames(1);
    EXPECT_TRUE(log.has(logged::effects::WARD_ON, 275, "magic"));
    EXPECT_TRUE(scene().shields.empty());
    scene().shields.emplace_back(m, true);
    frames(1);
    EXPECT_EQ(log.count(logged::effects::WARD_ON, 275, "magic"), 1) << "a renewal says nothing";
    end(0x0123, 202);
    frames(1);
    EXPECT_TRUE(log.has(logged::effects::WARD_ENDS, 275, 202));
    scene().shields.emplace_back(m, false);
    // At one tick a frame, 280 frames pass the 276 ticks with four to spare. The count of 1 also
    // shows that the expiry is logged once.
    frames(280);
    EXPECT_EQ(log.count(logged::effects::WARD_RUNS_OUT, 275, "physical"), 1);
}

TEST_F(WardsApp, ARequestForAnEntityOutOfViewIsDroppedAtOnce) {
    if (!app.world().has_resource<actors::Actors>()) app.world().insert_resource(actors::Actors{});
    // Without an Actor there is no kind to log, so the request is logged under 0.
    const Entity gone = app.world().spawn(fx_test::Transform{});
    support::LogCapture log;
    scene().shields.emplace_back(gone, false);
    // Longer than the 276 ticks, so a ward that had been kept would have logged its running out by
    // now.
    frames(300);
    EXPECT_TRUE(log.has(logged::effects::WARD_ON, 0, "physical"));
    EXPECT_FALSE(log.has(logged::effects::WARD_RUNS_OUT, support::any_text, support::any_text)) << "dropped in its first run";
}

}  // namespace
