// Recipe files of the chaos machine for tests: a header of 14 record counts, then one
// 656-byte record per recipe, each block scrambled on its own (vorn::xor3).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace test_formats {

struct MixSource {
    std::uint16_t code_lo = 0, code_hi = 0;
    std::int32_t level_lo = 0, level_hi = 255, option_lo = 0, option_hi = 255, dur_lo = 0, dur_hi = 255;
    std::int32_t count_lo = 1, count_hi = 1, flags = 0;
};

struct MixRecipe {
    std::uint8_t kind = 1;
    std::array<std::int32_t, 3> names{}, descriptions{}, advice{};
    std::int32_t width = 1, height = 1, level = 0;
    std::uint8_t zen_letter = 'A';
    std::uint32_t zen = 0;
    std::vector<std::pair<std::int32_t, float>> tokens{{0, 50.0f}};
    std::int32_t token_count = -1;  // -1: the tokens' own count
    std::uint32_t max_rate = 100;
    std::uint8_t option_letter = 'A';
    std::vector<MixSource> sources;
    std::int32_t source_count = -1;  // -1: the sources' own count
};

// One plain (unscrambled) record.
std::vector<std::uint8_t> mix_record(const MixRecipe& r);
// A whole file: the counts as given (they need not agree with the records), then the records
// in order, each scrambled.
std::vector<std::uint8_t> mix_file(const std::array<std::int32_t, 14>& counts, std::span<const MixRecipe> records);
// A file whose records are those of the groups in order (group g: the records of groups[g]).
std::vector<std::uint8_t> mix_groups(std::span<const std::vector<MixRecipe>> groups);

}  // namespace test_formats
