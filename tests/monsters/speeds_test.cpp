// Action-slot speeds by model file: default set, factors, overrides and the named models.
#include "monsters/speeds.hpp"

#include <gtest/gtest.h>

namespace {

using monsters::Speeds;

// Comparing slot by slot names the slot that differs. Float equality with a small tolerance is
// needed because some speeds come from multiplying by a factor.
void expect_speeds(const char* model, const Speeds& want) {
    const Speeds got = monsters::speeds(model);
    for (std::size_t i = 0; i < want.size(); ++i)
        EXPECT_FLOAT_EQ(got[i], want[i]) << model << " slot " << i;
}

// Names that yield no usable number fall back to the default set: no digits, a letter, a minus
// sign, or a number too large for 32 bits. An empty path does the same and is not an error.
TEST(MonsterSpeeds, DefaultSetForUnnamedModels) {
    for (const char* m : {"Monster/Monster01.bmd", "Monster/monster01.bmd", "Monster/Monster00.bmd",
                          "NPC/Smith01.bmd", "Monster/Monster.bmd", "Monster/MonsterX.bmd",
                          "Monster/GlacierColossus.bmd", "Monster/Monster-3.bmd",
                          "Monster/Monster99999999999.bmd", "", "Monster/"})
        expect_speeds(m, monsters::DEFAULT_SPEEDS);
}

// Each row spells out the whole set, so a slot that should have kept its usual speed is checked
// too.
struct Row {
    const char* model;
    Speeds want;
};

// A factor scales the first six slots and leaves the last: Monster04 and Monster26 differ there in
// the ratio 1.2 to 0.7, yet both end in 0.55. An override replaces the scaled value: GlacierGiant
// equals Monster26 except for 0.19 in slot 2, where the scaled speed is 0.238. Letter case, a plus
// sign and a doubled extension do not prevent a match.
TEST(MonsterSpeeds, NumberedAndNamedModels) {
    const Row rows[] = {
        {"Monster/Monster04.bmd", {0.3f, 0.24f, 0.408f, 0.396f, 0.396f, 0.6f, 0.55f}},
        {"Monster/Monster26.bmd", {0.175f, 0.14f, 0.238f, 0.231f, 0.231f, 0.35f, 0.55f}},
        {"Monster/Monster38.bmd", {0.1f, 0.08f, 0.136f, 0.15f, 0.15f, 0.2f, 0.2f}},
        {"Monster/Monster43.bmd", {0.1f, 0.08f, 0.136f, 0.35f, 0.35f, 0.2f, 0.55f}},
        {"Monster/Monster14.bmd", {0.25f, 0.2f, 0.28f, 0.33f, 0.33f, 0.5f, 0.55f}},
        {"Monster/Monster114.bmd", {0.25f, 0.25f, 0.25f, 0.3f, 0.3f, 0.5f, 0.3f}},
        {"Monster/monster108.bmd", {0.25f, 0.25f, 0.27f, 0.3f, 0.3f, 0.5f, 0.3f}},
        {"Monster/Monster32.bmd", {0.25f, 0.8f, 0.34f, 0.5f, 0.7f, 0.5f, 0.55f}},
        {"Monster/Monster128.bmd", {0.4f, 0.4f, 0.4f, 0.33f, 0.33f, 0.4f, 0.5f}},
        {"Monster/MONSTER09.BMD", {0.25f, 0.2f, 0.7f, 0.33f, 0.33f, 0.5f, 0.55f}},
        {"Monster/Monster+10.bmd.bmd", {0.25f, 0.2f, 1.2f, 0.33f, 0.33f, 0.5f, 0.55f}},
        {"Monster/YetiKing.bmd", {0.25f, 0.2f, 0.12f, 0.23f, 0.23f, 0.5f, 0.55f}},
        {"Monster/SandGolem.bmd", {0.25f, 0.2f, 0.18f, 0.33f, 0.33f, 0.5f, 0.55f}},
        {"Monster/GlacierGiant.bmd", {0.175f, 0.14f, 0.19f, 0.231f, 0.231f, 0.35f, 0.55f}},
    };
    for (const auto& r : rows) expect_speeds(r.model, r.want);
}

}  // namespace
