// Monster level table: listed rows, absent numbers and listed numbers without figures.
#include "monster_level/monster_level.hpp"

#include <gtest/gtest.h>

namespace {

using monster_level::Row;

TEST(MonsterLevel, Rows) {
    const std::pair<std::uint16_t, std::optional<Row>> rows[] = {
        {0, Row{6, 100}},       {1, Row{9, 140}},          {2, Row{4, 60}},
        {3, Row{2, 30}},        {5, Row{38, 1400}},        {197, Row{100, 50000}},
        {364, Row{111, 5000000}}, {481, Row{120, 5000000}}, {700, Row{15, 30000}},
        {701, Row{300, 20000000}}, {732, Row{78, 15000}},   {761, Row{80, 30000}},
        {198, std::nullopt}, {42, std::nullopt}, {762, std::nullopt}, {65535, std::nullopt},
        // listed, but without figures of their own
        {4, std::nullopt}, {760, std::nullopt},
    };
    for (auto [n, want] : rows) EXPECT_EQ(monster_level::row(n), want) << n;
}

}  // namespace
