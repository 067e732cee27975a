// Dizizi kinds, debris, standing heights and the twins' swing choice.
#include "monsters/rules.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/digest/digest.hpp"

namespace {

// Kind 0 (number 144) is a real kind and differs from no kind, so test the optional itself and not
// its value. Kinds do not follow number order: 333 is 2, 331 is 3 and 332 is 4.
TEST(MonsterRules, DiziziKinds) {
    const std::pair<std::uint16_t, std::optional<std::uint8_t>> rows[] = {
        {143, std::nullopt}, {150, std::nullopt}, {336, std::nullopt}, {1000, std::nullopt},
        {144, 0}, {145, 1}, {333, 2}, {331, 3}, {332, 4}, {335, 5}, {274, 6}, {197, 7},
        {275, 8}, {337, std::nullopt}, {338, std::nullopt},
    };
    for (auto [n, want] : rows) EXPECT_EQ(monsters::dizizi(n), want) << n;
}

// Every number with a kind: "number|kind".
TEST(MonsterRules, DiziziKindsMatchTheDesignTable) {
    support::TableDigest d;
    // The counter is wider than 16 bits on purpose: a uint16_t would wrap from 65535 to 0 and the
    // loop would never end.
    for (unsigned n = 0; n <= 0xFFFF; ++n)
        if (const auto k = monsters::dizizi(std::uint16_t(n))) d.row(n, *k);
    // The count tells a missing or extra row apart from a changed one, which only the digest
    // shows.
    EXPECT_EQ(d.rows(), 53u);
    EXPECT_TRUE(d.check("d934981a2b5a64bb"));
}

// The first two literals are rounded to four places, hence the tolerance of 1e-4. Numbers 32 and
// 704 give a plain 1.
TEST(MonsterRules, DebrisSize) {
    EXPECT_NEAR(monsters::debris_size(706), 2.6667f, 1e-4f);
    EXPECT_NEAR(monsters::debris_size(732), 1.3333f, 1e-4f);
    EXPECT_FLOAT_EQ(monsters::debris_size(32), 1.0f);
    EXPECT_FLOAT_EQ(monsters::debris_size(704), 1.0f);
    EXPECT_EQ(monsters::name(monsters::Debris::Stones), "Stones");
}

// The negative rows lower the monster by 10. Their neighbours 204 and 210 are listed to pin the
// edges of that group at 0.
TEST(MonsterRules, StandingHeight) {
    const std::pair<std::uint16_t, float> rows[] = {
        {216, 200}, {242, 140}, {259, 140}, {408, 240}, {450, 170}, {567, 145},
        {205, -10}, {206, -10}, {209, -10}, {204, 0}, {210, 0}, {215, 0},
    };
    for (auto [n, want] : rows) EXPECT_FLOAT_EQ(monsters::tweak(n), want) << n;
}

// One call of twin_swing: the action played last, how many actions the model has, and the random
// roll. An empty want means the number is not one of the twins.
struct Swing {
    std::uint16_t number;
    std::size_t previous;
    std::size_t count;
    float roll;
    std::optional<std::size_t> want;
};

// The previous swing is not repeated. For 760 after action 4 the choice is 3 or 8, and a roll of
// 0.6 lands in the upper half, giving 8. With 3 as the previous action and only five actions, 4 is
// all that is left, whatever the roll.
TEST(MonsterRules, TwinSwing) {
    const Swing rows[] = {
        {760, 3, 5, 0.0f, 4}, {760, 3, 5, 0.99f, 4},
        {760, 4, 12, 0.6f, 8},
        {761, 4, 12, 0.6f, 9},
        {761, 0, 12, 1.0f, 9},     // a roll of 1 picks the last
        {761, 0, 12, -3.0f, 3},    // a negative roll the first
        {761, 0, 12, NAN, 3},
        {760, 0, 9, 0.5f, 4},      // nine actions: no third swing
        {760, 8, 10, 0.9f, 4},
        {759, 0, 12, 0.5f, std::nullopt},
        {0, 0, 12, 0.5f, std::nullopt},
    };
    for (const auto& r : rows)
        EXPECT_EQ(monsters::twin_swing(r.number, r.previous, r.count, r.roll), r.want)
            << r.number << " prev " << r.previous << " roll " << r.roll;
}

}  // namespace
