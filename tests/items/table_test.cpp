// The item kind table at once (every kind's model file and cell size, the models chosen by
// level) and the fixed title colours, as digests worked out from the design tables.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "items/kinds.hpp"
#include "items/names.hpp"
#include "support/digest/digest.hpp"

namespace {

std::string kind_name(unsigned group, unsigned number) { return std::to_string(group) + "/" + std::to_string(number); }

TEST(ItemKindTable, EveryKindMatchesTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group <= 16; ++group)  // 16: past the last group
        for (unsigned number = 0; number < 4096; ++number)
            if (auto k = items::item(std::uint8_t(group), std::uint16_t(number)))
                d.row(kind_name(group, number), k->model, k->width, k->height);
    EXPECT_EQ(d.rows(), 700u);
    EXPECT_TRUE(d.check("22b361deccd68241"));
}

TEST(ItemKindTable, ModelsByLevelMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group < 16; ++group)
        for (unsigned number = 0; number < 4096; ++number) {
            const auto k = items::item(std::uint8_t(group), std::uint16_t(number));
            if (!k) continue;
            items::Item it;
            it.group = std::uint8_t(group);
            it.number = std::uint16_t(number);
            for (unsigned level = 0; level < 256; ++level) {
                it.level = std::uint8_t(level);
                const auto model = items::model(it);
                if (model && *model != k->model) d.row(kind_name(group, number), level, *model);
            }
        }
    EXPECT_EQ(d.rows(), 28u);
    EXPECT_TRUE(d.check("e4bc845296873a30"));
}

TEST(ItemNameTable, FixedTitleColoursMatchTheDesignTable) {
    support::TableDigest d;
    for (unsigned group = 0; group <= 16; ++group)  // 16: past the last group
        for (unsigned number = 0; number < 4096; ++number)
            if (auto c = items::fixed_color(std::uint8_t(group), std::uint16_t(number)))
                d.row(kind_name(group, number), std::array{c->r, c->g, c->b});
    EXPECT_EQ(d.rows(), 71u);
    EXPECT_TRUE(d.check("1d4e3a8194d31bf3"));
}

}  // namespace
