// The recipe file: a header of 14 record counts, then 656-byte records group after group,
// each block scrambled on its own with the data files' three-byte key.
#include <algorithm>
#include <bit>
#include <cstring>
#include <mutex>

#include "chaos/chaos.hpp"
#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "items/seasons/seasons.hpp"
#include "vorn/files.hpp"
#include "vorn/scramble.hpp"

namespace chaos {

namespace {

// parse() walks 14 groups although fewer are kept: records lie back to back, so a group can only
// be passed by stepping over its records. kept() then drops the groups from 8 on.
constexpr std::size_t GROUPS_IN_FILE = 14;
constexpr std::uint8_t KEPT_GROUPS = 8;
constexpr std::size_t MOST_TOKENS = 32, MOST_SOURCES = 8;

// A number that bytes::le gives no value for counts as 0, so the record readers below need no
// error path.
std::int32_t i32(std::span<const std::uint8_t> b, std::size_t at) {
    return bytes::le<std::int32_t>(b, at).value_or(0);
}
std::uint16_t u16(std::span<const std::uint8_t> b, std::size_t at) { return bytes::le<std::uint16_t>(b, at).value_or(0); }

std::array<std::int32_t, 3> triple(std::span<const std::uint8_t> b, std::size_t at) {
    return {i32(b, at), i32(b, at + 4), i32(b, at + 8)};
}

Source source(std::span<const std::uint8_t> b) {
    Source s;
    s.code_lo = u16(b, 0);
    s.code_hi = u16(b, 2);
    // The order here is the file's order: entry i is read at byte 4 + 4 * i, so flags, the ninth,
    // comes from byte 36. Moving an entry changes which bytes it gets.
    std::int32_t* rest[] = {&s.level_lo, &s.level_hi, &s.option_lo, &s.option_hi, &s.dur_lo,
                            &s.dur_hi,   &s.count_lo, &s.count_hi,  &s.flags};
    for (std::size_t i = 0; i < std::size(rest); ++i) *rest[i] = i32(b, 4 + 4 * i);
    return s;
}

Recipe record(std::span<const std::uint8_t> r, std::uint8_t group) {
    Recipe out;
    out.group = group;
    out.kind = r[4];
    out.names = triple(r, 8);
    out.descriptions = triple(r, 20);
    out.advice = triple(r, 32);
    out.width = i32(r, 44);
    out.height = i32(r, 48);
    out.level = i32(r, 52);
    out.zen_letter = r[56];
    out.zen = std::uint32_t(i32(r, 60));
    // The bound keeps the pairs inside their room: 32 pairs of 8 bytes from byte 68 end at 324,
    // where the maximum rate stands. A negative count gives none.
    const std::size_t tokens = std::size_t(std::clamp(i32(r, 64), 0, std::int32_t(MOST_TOKENS)));
    for (std::size_t i = 0; i < tokens; ++i)
        out.tokens.emplace_back(i32(r, 68 + 8 * i), std::bit_cast<float>(std::uint32_t(i32(r, 72 + 8 * i))));
    out.max_rate = std::uint32_t(i32(r, 324));
    out.option_letter = r[328];
    // The count stands behind the entries it counts. Eight entries of the 40 bytes source() reads,
    // from byte 332, end at 652, the count itself.
    const std::size_t sources = std::size_t(std::clamp(i32(r, 652), 0, std::int32_t(MOST_SOURCES)));
    for (std::size_t i = 0; i < sources; ++i) out.sources.push_back(source(r.subspan(332 + SOURCE * i, SOURCE)));
    return out;
}

// The special rules of some kinds: the fixed rate of the wings-like mixes, the level-bound
// maximum of kind 2, and the lowered zen figure of kind 28.
void special(Recipe& r) {
    if (r.kind == 3 || r.kind == 4 || r.kind == 22 || r.kind == 23) {
        r.tokens = {{0, r.kind == 3 ? 50.0f : 45.0f}, {1, 0.0f}, {64, 0.0f}};
        r.max_rate = 75;
    } else if (r.kind == 2 && !r.sources.empty()) {
        // Level 4 gives 80 - 20 = 60; level 0 gives 80, cut to 75, and from level 7 on it is 45.
        // The 64-bit product cannot overflow, whatever level the file holds.
        r.max_rate = std::uint32_t(std::clamp<std::int64_t>(80 - 5 * std::int64_t(r.sources[0].level_lo), 45, 75));
    } else if (r.kind == 28) {
        // The comparison with == is exact, since whole numbers of this size fit a float without
        // rounding.
        for (auto& [op, v] : r.tokens)
            if (op == 0 && v == 3'000'000.0f) v = 1'000'000.0f;
    }
}

bool kept(const Recipe& r, std::uint8_t group, bool later, bool third_wings) {
    if (group >= KEPT_GROUPS || r.kind == 49 || r.kind == 50) return false;
    switch (r.kind) {
        case 30: case 31: case 32: case 36: case 37: case 46: case 47: return later;
        case 38: case 39: return third_wings;
        default: return true;
    }
}

}  // namespace

// A file cut short gives the recipes read up to the cut, and one shorter than the header gives
// none.
std::vector<Recipe> parse(std::span<const std::uint8_t> file, bool later, bool third_wings) {
    std::vector<Recipe> out;
    if (file.size() < HEADER) return out;
    const Bytes header = vorn::xor3(file.first(HEADER));
    std::size_t at = HEADER;
    for (std::size_t g = 0; g < GROUPS_IN_FILE; ++g) {
        const std::int32_t count = std::min(i32(header, 4 * g), MOST_PER_GROUP);
        for (std::int32_t i = 0; i < count; ++i) {
            // Since at grows only after this check, it never passes the file's size, and the
            // unsigned subtraction cannot wrap.
            if (file.size() - at < RECORD) return out;
            const Bytes plain = vorn::xor3(file.subspan(at, RECORD));
            at += RECORD;
            Recipe r = record(plain, std::uint8_t(g));
            special(r);
            if (kept(r, std::uint8_t(g), later, third_wings)) out.push_back(std::move(r));
        }
    }
    return out;
}

std::vector<Recipe> parse(std::span<const std::uint8_t> file) { return parse(file, seasons::on(3), seasons::on(1)); }

// The file is read on the first call and the list then stays for the rest of the run, so the span
// remains valid. A failed read is kept as an empty list and not tried again.
std::span<const Recipe> recipes() {
    static const std::vector<Recipe> LIST = [] {
        const auto path = vorn::data_dir() / "Local" / "mix.bmd";
        const auto file = vorn::read(path);
        if (!file) {
            engine::log::warn("mix: no recipes: {}", file.error());
            return std::vector<Recipe>{};
        }
        auto list = parse(*file);
        if (list.empty()) engine::log::warn("mix: the recipe file of {} bytes holds no recipes", file->size());
        else engine::log::info("mix: {} recipes", list.size());
        return list;
    }();
    return LIST;
}

bool has_group(std::span<const Recipe> list, std::uint8_t group) {
    return std::ranges::any_of(list, [&](const Recipe& r) { return r.group == group; });
}

}  // namespace chaos
