// Reading the ancient-set, set-option, harmony and additional-option files, and the set and
// harmony questions that names, tooltips and the character sheet ask of worn items.
// The loading from the data folder is in sets_load.cpp.
//
// [SECTION] Parsers        parse_add_options, add_options_in, parse_sets, parse_harmony
// [SECTION] Worn items     set_of, worn_sets, set_options, harmony_row, try_harmony_of
#include "items/item_info/sets.hpp"

#include <algorithm>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "vorn/scramble.hpp"

namespace item_info {
namespace {

// Turns scrambled game-data bytes into lookup tables and works out from them what worn items
// grant. For sets, parse_sets builds the tables, set_of maps one item to a set number, worn_sets
// tallies those numbers over the equipment, and set_options turns the tallies into options. For
// harmony, parse_harmony builds the rows, harmony_row picks an index, try_harmony_of decides
// whether that row applies, and harmony_amount reads the figure. Nothing is stored here between
// calls: the caller passes the tables in, and tallies refer to sets by index, so they must be used
// with the Sets that produced them.
constexpr std::size_t SET_TYPE_RECORD = 4;
constexpr std::size_t SET_OPTION_RECORD = 110;
constexpr std::size_t HARMONY_ROW = 180;
constexpr std::size_t ADD_OPTION_RECORD = 16;

// The set-option name: bytes before the first 0; high bytes become "'", then "''" becomes "'".
std::string set_name(std::span<const std::uint8_t> b) {
    std::string raw;
    for (auto c : b) {
        if (c == 0) break;
        raw.push_back(c >= 0x80 ? '\'' : static_cast<char>(c));
    }
    std::string out;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        out.push_back(raw[i]);
        // Skipping a single follower pairs the quotes off: two become one, while three or four
        // become two.
        if (raw[i] == '\'' && i + 1 < raw.size() && raw[i + 1] == '\'') ++i;
    }
    return out;
}

// An id of 255 or a value of 0 marks an unused slot, so a list may be shorter than the slots in
// its record.
void push_counted(std::vector<SetOption>& list, std::uint8_t id, std::uint8_t value) {
    if (id != 255 && value != 0) list.emplace_back(id, value);
}

Set parse_set(std::span<const std::uint8_t> r) {
    Set s;
    s.name = set_name(r.subspan(0, 64));
    // Each step has two slots whose ids and values lie 12 bytes apart: k = 1 reads ids at 66 and
    // 67 and values at 78 and 79, the options for three pieces.
    for (std::size_t k = 0; k < 5; ++k) {
        push_counted(s.partial[k], r[64 + 2 * k], r[76 + 2 * k]);
        push_counted(s.partial[k], r[65 + 2 * k], r[77 + 2 * k]);
    }
    for (std::size_t i = 0; i < 6; ++i) push_counted(s.full, r[93 + i], r[98 + i]);
    return s;
}

}  // namespace

// [SECTION] Parsers

std::vector<std::uint8_t> parse_add_options(std::span<const std::uint8_t> file) {
    std::vector<std::uint8_t> data(file.begin(), file.end());
    vorn::xor3_in_place(data);
    return data;
}

std::optional<std::array<AddOption, 2>> add_options_in(std::span<const std::uint8_t> data, std::uint8_t group,
                                                       std::uint16_t number) {
    // A group owns a block of 8192 bytes, which is 512 records of 16, so group 1, number 2 starts
    // at 8192 + 32 = 8224.
    const std::size_t at = std::size_t{group} * 8192 + std::size_t{number} * ADD_OPTION_RECORD;
    // Covers the whole record, so the dereferenced reads below stay inside the data. The empty
    // buffer of a failed load also ends here.
    if (at + ADD_OPTION_RECORD > data.size()) return std::nullopt;
    return std::array<AddOption, 2>{AddOption{data[at], *bytes::le<std::uint16_t>(data, at + 2)},
                                    AddOption{data[at + 4], *bytes::le<std::uint16_t>(data, at + 6)}};
}

std::optional<Sets> parse_sets(std::span<const std::uint8_t> type_file, std::span<const std::uint8_t> option_file) {
    // Longer files pass and their excess is ignored; the minimum sizes keep every subspan below in
    // range.
    if (type_file.size() < SET_TYPE_BYTES) {
        engine::log::warn("items: set-type file holds {} bytes, needs {}: no item sets", type_file.size(),
                          SET_TYPE_BYTES);
        return std::nullopt;
    }
    if (option_file.size() < SET_OPTION_BYTES) {
        engine::log::warn("items: set-option file holds {} bytes, needs {}: no item sets", option_file.size(),
                          SET_OPTION_BYTES);
        return std::nullopt;
    }
    Sets out;
    out.pairs.reserve(SET_KINDS);
    for (std::size_t i = 0; i < SET_KINDS; ++i) {
        // The key restarts at each record's first byte.
        auto rec = vorn::xor3(type_file.subspan(i * SET_TYPE_RECORD, SET_TYPE_RECORD));
        out.pairs.push_back({rec[0], rec[1]});
    }
    out.sets.reserve(SET_COUNT);
    for (std::size_t i = 0; i < SET_COUNT; ++i)
        out.sets.push_back(parse_set(vorn::xor3(option_file.subspan(i * SET_OPTION_RECORD, SET_OPTION_RECORD))));
    // Counting has to wait until the sets exist. Here 0 means no set, numbers from 64 up are
    // ignored, and the stop at 255 keeps the byte from wrapping to 0. A kind naming the same set
    // for both tiers adds two. set_options later takes this count as the size of the full set.
    for (const auto& pair : out.pairs)
        for (auto s : pair)
            if (s != 0 && s < out.sets.size() && out.sets[s].pieces < 255) ++out.sets[s].pieces;
    return out;
}

std::vector<std::optional<Harmony>> parse_harmony(std::span<const std::uint8_t> file) {
    // Unlike the set files, a short harmony file is accepted: the rows it lacks stay none, and
    // bytes past 5400 are dropped.
    std::vector<std::uint8_t> data(file.begin(), file.begin() + std::min(file.size(), HARMONY_BYTES));
    vorn::xor3_in_place(data);
    std::vector<std::optional<Harmony>> rows(HARMONY_ROWS);
    for (std::size_t r = 0; r < HARMONY_ROWS; ++r) {
        const std::size_t at = r * HARMONY_ROW;
        const auto kind = bytes::le<std::int32_t>(data, at);
        if (!kind || *kind < 1) continue;
        // A row whose name the end of the data cuts off is treated as absent.
        if (at + 64 > data.size()) continue;
        Harmony h;
        auto name = std::span<const std::uint8_t>(data).subspan(at + 4, 60);
        name = name.first(std::find(name.begin(), name.end(), std::uint8_t{0}) - name.begin());
        h.name = text::lossy(name);
        // Values cut off by the end of the data become -1, which harmony_amount turns into 0. The
        // last of the 28 ends at 68 + 112 = 180, exactly the row size.
        for (std::size_t i = 0; i < h.values.size(); ++i)
            h.values[i] = bytes::le<std::int32_t>(data, at + 68 + 4 * i).value_or(-1);
        rows[r] = std::move(h);
    }
    return rows;
}

// [SECTION] Worn items

std::optional<std::uint8_t> set_of(const Sets& sets, const items::Item& it) {
    // The tier sits in the low two bits; 0 and 3 name no set.
    const std::uint8_t tier = it.ancient & 3;
    if (tier != 1 && tier != 2) return std::nullopt;
    // Same layout of 512 numbers per group as the type file: group 7, number 5 is entry 3589.
    const std::size_t kind = std::size_t{it.group} * 512 + it.number;
    if (kind >= sets.pairs.size()) return std::nullopt;
    const std::uint8_t s = sets.pairs[kind][tier - 1];
    if (s == 0 || s == 255 || s >= sets.sets.size()) return std::nullopt;
    return s;
}

std::vector<WornSet> worn_sets(const Sets& sets, std::span<const std::pair<std::uint8_t, items::Item>> worn) {
    std::vector<WornSet> out;
    // Two copies of one kind with the same ancient value in slots 0 and 1, or 10 and 11, count as
    // one piece, so a pair alone cannot reach the two-piece step.
    auto twin_of = [&](std::uint8_t first_slot, const items::Item& it) {
        return std::any_of(worn.begin(), worn.end(), [&](const auto& e) {
            return e.first == first_slot && e.second.group == it.group && e.second.number == it.number &&
                   e.second.ancient == it.ancient;
        });
    };
    for (const auto& [slot, it] : worn) {
        if (slot > 11 || slot == 7 || slot == 8 || it.durability == 0) continue;
        if (slot == 1 && twin_of(0, it)) continue;
        if (slot == 11 && twin_of(10, it)) continue;
        const auto s = set_of(sets, it);
        if (!s) continue;
        auto found = std::find_if(out.begin(), out.end(), [&](const WornSet& w) { return w.set == *s; });
        if (found == out.end())
            out.push_back({*s, 1});
        else if (found->worn < 255)
            ++found->worn;
    }
    return out;
}

std::vector<SetOption> set_options(const Sets& sets, std::span<const WornSet> worn) {
    std::vector<SetOption> out;
    for (const auto& w : worn) {
        if (w.worn < 2 || w.set >= sets.sets.size()) continue;
        const Set& s = sets.sets[w.set];
        const std::size_t c = s.pieces;
        const std::size_t b = w.worn;
        // Steps granted: one fewer than the pieces worn, capped by the set size less one and by
        // the five lists. With a set of 5, wearing 3 gives min(4, 2, 5) = 2 steps; wearing all 5
        // gives min(4, 6, 5) = 4 plus the full list. The 6 only takes the worn count out of the
        // minimum.
        const std::size_t m = std::min({c == 0 ? std::size_t{0} : c - 1, b < c ? b - 1 : std::size_t{6},
                                        std::size_t{5}});
        for (std::size_t k = 0; k < m; ++k) out.insert(out.end(), s.partial[k].begin(), s.partial[k].end());
        if (b >= c) out.insert(out.end(), s.full.begin(), s.full.end());
    }
    return out;
}

std::optional<std::uint8_t> harmony_row(const items::Item& it) {
    if (it.harmony_option == 0) return std::nullopt;
    // The test for 0 above keeps this subtraction from wrapping round.
    const unsigned base = it.harmony_option - 1u;
    unsigned row = 0;
    if (it.group <= 4)
        row = base;
    else if (it.group == 5)
        row = base + 10;
    else if (it.group <= 11)
        row = base + 20;
    else
        return std::nullopt;
    // Group 5 with option 3 gives row 12; group 8 with option 11 gives 30 and is refused.
    if (row >= HARMONY_ROWS) return std::nullopt;
    return static_cast<std::uint8_t>(row);
}

// The result points into the caller's rows, so it is valid only as long as they are.
const Harmony* try_harmony_of(std::span<const std::optional<Harmony>> rows, const items::Item& it) {
    const auto r = harmony_row(it);
    if (!r || *r >= rows.size() || !rows[*r]) return nullptr;
    if (it.level < it.harmony_level) return nullptr;
    return &*rows[*r];
}

std::int32_t harmony_amount(const Harmony& row, std::uint8_t harmony_level) {
    // Level 15 reads entry 13, so the entries from 14 up are never used as amounts.
    return std::max(row.values[std::min<std::size_t>(harmony_level, 13)], 0);
}

}  // namespace item_info
