// The effect engine's tables as written (blend modes, joint kinds, effect kinds and what the
// model stage does for each, the skill-to-buff table), and the trail ring and trail point.
#include <gtest/gtest.h>

#include <string_view>

#include "effects/engine/fx.hpp"
#include "effects/engine/records.hpp"
#include "support/digest/digest.hpp"
#include "vocab/effects/effects.hpp"

namespace {

using namespace effects;

// These words are fed into the digest of the blend table, so rewording one changes the digest even
// though the table is the same. The same holds for the two functions below.
std::string_view texture_word(TexVariant t) {
    switch (t) {
        case TexVariant::Loaded: return "loaded";
        case TexVariant::Inverted: return "inverted";
        case TexVariant::Screened: return "screened";
    }
    return "?";
}

std::string_view blending_word(Blending b) {
    switch (b) {
        case Blending::Additive: return "additive";
        case Blending::Multiplied: return "multiplicative";
        case Blending::Cut: return "alpha test 0.25";
        case Blending::Blended: return "alpha blending";
    }
    return "?";
}

std::string_view stage_word(ModelStage s) {
    switch (s) {
        case ModelStage::Follow: return "follow";
        case ModelStage::TurnX: return "turn x";
        case ModelStage::TurnZ: return "turn z";
        case ModelStage::Yaw: return "yaw";
        case ModelStage::Own: return "own";
    }
    return "?";
}

// Rows are fed in table order, and each table is checked by row count and by digest: the count
// shows a row added or lost, the digest a changed value. A deliberate edit to a table needs its
// expected values here updated as well.
TEST(EffectTables, AsWritten) {
    support::TableDigest blends, joints, kinds, stages, skills;
    for (const BlendRow& r : BLENDS)
        blends.row(std::uint8_t(r.blend), r.name, texture_word(r.texture), blending_word(r.blending));
    for (const JointKindRow& r : JOINT_KINDS) joints.row(r.value, r.name, r.behaviour);
    // Names and stages are both keyed by their index, and both tables must have 86 rows, so a new
    // kind needs an entry at the same place in each.
    for (std::size_t k = 0; k < std::size(FX_KIND_NAMES); ++k) kinds.row(k, FX_KIND_NAMES[k]);
    for (std::size_t k = 0; k < std::size(MODEL_STAGES); ++k) stages.row(k, stage_word(MODEL_STAGES[k]));
    for (const SkillBuff& r : SKILL_BUFFS) skills.row(r.skill, r.buff);
    EXPECT_EQ(blends.rows(), 5u);
    EXPECT_TRUE(blends.check("706cc44cc965636c"));
    EXPECT_EQ(joints.rows(), 22u);
    EXPECT_TRUE(joints.check("4e0b0c7b3d2e3917"));
    EXPECT_EQ(kinds.rows(), 86u);
    EXPECT_TRUE(kinds.check("31ec74ebdfc6ee2b"));
    EXPECT_EQ(stages.rows(), 86u);
    EXPECT_TRUE(stages.check("bb0186fc8369e33b"));
    EXPECT_EQ(skills.rows(), 12u);
    EXPECT_TRUE(skills.check("4f6fd56020f65aef"));
}

TEST(EffectTables, EveryRowSitsAtItsValue) {
    for (std::size_t i = 0; i < std::size(BLENDS); ++i) EXPECT_EQ(std::size_t(BLENDS[i].blend), i);
    for (std::size_t i = 0; i < std::size(JOINT_KINDS); ++i) EXPECT_EQ(JOINT_KINDS[i].value, i);
    // Comparing addresses proves that the lookup returns the table's own last row: 9 lies past the
    // five rows and falls back to index 4.
    EXPECT_EQ(&blend_row(Blend(9)), &BLENDS[4]) << "beyond the table draws as Alpha";
    // A skill without a buff gives an empty optional, not a zero.
    EXPECT_EQ(skill_effect(2), std::nullopt);
    EXPECT_EQ(skill_effect(39), 56);
}

TEST(TrailRing, NewestFirstTrimmedAtTheOldEndAcrossGrowth) {
    TrailRing r;
    for (int i = 0; i < 11; ++i) {
        r.push_front(TrailPoint{{float(i), 0, 0}});
        // Trimming drops points from the old end. After pushes 0 to 10 the ring holds 10 down to
        // 5, so r[0] is 10 and r[5] is 5.
        r.trim(6);
    }
    ASSERT_EQ(r.size(), 6u);
    for (std::size_t i = 0; i < r.size(); ++i) EXPECT_EQ(r[i].point.x, float(10 - i)) << i;
    // Growing past the room keeps the order.
    for (int i = 11; i < 30; ++i) r.push_front(TrailPoint{{float(i), 0, 0}});
    // Nineteen untrimmed pushes, 11 to 29, join the six kept points: 25 in all, with 29 in front
    // and 5 still at the back.
    ASSERT_EQ(r.size(), 25u);
    EXPECT_EQ(r.front().point.x, 29.0f);
    EXPECT_EQ(r.back().point.x, 5.0f);
}

TEST(TrailPoint, SideAndUpOfTheHeadingWithFallbacks) {
    // Side and up are given as unit vectors. The first row fits side = dir x z and up = side x
    // dir; a vertical or zero heading makes the first product vanish, hence the fallbacks.
    struct Row {
        glm::vec3 dir, side, up;
    };
    const Row rows[] = {
        {{1, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, -1, 0}},  // vertical: the side falls back to x
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}},   // no heading: both fall back
    };
    for (const Row& r : rows) {
        // The last argument is the full width. Side and up each reach half of it from the point,
        // so a width of 4 gives vectors 2 long.
        const TrailPoint p = trail_point({5, 6, 7}, r.dir, 4.0f);
        EXPECT_EQ(p.point, glm::vec3(5, 6, 7));
        // The printed x and z of the heading tell the three rows apart: 10, 01 and 00.
        EXPECT_NEAR(glm::distance(p.side, r.side * 2.0f), 0.0f, 1e-6f) << r.dir.x << r.dir.z;
        EXPECT_NEAR(glm::distance(p.up, r.up * 2.0f), 0.0f, 1e-6f) << r.dir.x << r.dir.z;
    }
}

}  // namespace
