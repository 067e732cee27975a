/*
 * Builds mix recipe files for tests: a 56-byte header of fourteen group counts, then one 656-byte
 * record per recipe. Records lie in one flat run, so only the counts tell where a group ends.
 * mix_groups derives the counts and passes them to mix_file, which writes whatever counts it is
 * given. Header and records are each scrambled on their own.
 */
#include "support/formats/mix.hpp"

#include <bit>
#include <cstring>

#include "vorn/scramble.hpp"

namespace test_formats {

namespace {

void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v) { put32(b, at, std::uint32_t(v)); }

}  // namespace

std::vector<std::uint8_t> mix_record(const MixRecipe& r) {
    std::vector<std::uint8_t> b(656, 0);
    b[4] = r.kind;
    for (std::size_t i = 0; i < 3; ++i) {
        put32(b, 8 + 4 * i, r.names[i]);
        put32(b, 20 + 4 * i, r.descriptions[i]);
        put32(b, 32 + 4 * i, r.advice[i]);
    }
    put32(b, 44, r.width);
    put32(b, 48, r.height);
    put32(b, 52, r.level);
    b[56] = r.zen_letter;
    put32(b, 60, r.zen);
    // -1 means "count the list"; another value is written as it is and may disagree with the
    // tokens.
    put32(b, 64, r.token_count != -1 ? r.token_count : std::int32_t(r.tokens.size()));
    // Thirty-two slots of 8 bytes fill 68 to 323, right up to the next field; a further token
    // would overwrite it.
    for (std::size_t i = 0; i < r.tokens.size() && i < 32; ++i) {
        put32(b, 68 + 8 * i, r.tokens[i].first);
        put32(b, 72 + 8 * i, std::bit_cast<std::uint32_t>(r.tokens[i].second));
    }
    put32(b, 324, r.max_rate);
    b[328] = r.option_letter;
    for (std::size_t i = 0; i < r.sources.size() && i < 8; ++i) {
        const MixSource& s = r.sources[i];
        // Slots are 40 bytes: two 16-bit codes and nine 32-bit values. Slot 1 starts at 372, and
        // the eighth ends at 651, just before the source count.
        const std::size_t at = 332 + 40 * i;
        b[at] = std::uint8_t(s.code_lo), b[at + 1] = std::uint8_t(s.code_lo >> 8);
        b[at + 2] = std::uint8_t(s.code_hi), b[at + 3] = std::uint8_t(s.code_hi >> 8);
        const std::int32_t rest[] = {s.level_lo, s.level_hi, s.option_lo, s.option_hi, s.dur_lo,
                                     s.dur_hi,   s.count_lo, s.count_hi,  s.flags};
        for (std::size_t j = 0; j < std::size(rest); ++j) put32(b, at + 4 + 4 * j, rest[j]);
    }
    put32(b, 652, r.source_count != -1 ? r.source_count : std::int32_t(r.sources.size()));
    return b;
}

std::vector<std::uint8_t> mix_file(const std::array<std::int32_t, 14>& counts, std::span<const MixRecipe> records) {
    std::vector<std::uint8_t> header(56, 0);
    for (std::size_t g = 0; g < 14; ++g) put32(header, 4 * g, counts[g]);
    std::vector<std::uint8_t> out = vorn::xor3(header);
    for (const MixRecipe& r : records) {
        const auto block = vorn::xor3(mix_record(r));
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

std::vector<std::uint8_t> mix_groups(std::span<const std::vector<MixRecipe>> groups) {
    std::array<std::int32_t, 14> counts{};
    std::vector<MixRecipe> all;
    // Group sizes 2, 0, 1 give those counts, eleven zeros and three records. Groups past the
    // fourteenth are left out.
    for (std::size_t g = 0; g < groups.size() && g < 14; ++g) {
        counts[g] = std::int32_t(groups[g].size());
        all.insert(all.end(), groups[g].begin(), groups[g].end());
    }
    return mix_file(counts, all);
}

}  // namespace test_formats
