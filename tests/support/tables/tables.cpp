// Writers of the scrambled item data files and NPC dialogue tables used by the tests.
#include "tables.hpp"

#include <algorithm>

#include "vorn/scramble.hpp"

namespace test_tables {
namespace {

// Lays out each table in plain form, XORs it with the data-file key and returns the bytes. The
// four table functions share one path: a zeroed buffer of at least the full table size, entries
// placed at offsets worked out from their indices, scrambling, then a cut to the wanted size. An
// entry whose record would end past the buffer is skipped silently. The dialogue and quest
// functions append their fields instead and return one scrambled record a call, while item_record
// returns its bytes unscrambled.
void put16(Bytes& b, std::size_t at, std::uint16_t v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void put32(Bytes& b, std::size_t at, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(u >> (8 * i));
}

// Scrambles each whole record with the key restarting at its first byte.
void scramble_records(Bytes& b, std::size_t record) {
    // A partial record at the end is left as it is: with 4-byte records and 32770 bytes, the last
    // two stay zero.
    for (std::size_t at = 0; at + record <= b.size(); at += record)
        vorn::xor3_in_place(std::span<std::uint8_t>(b).subspan(at, record));
}

// Called after scrambling, so a short table is an exact prefix of the full one. The callers'
// buffers already hold at least `size` bytes; the lengthening is done by the max in each of them.
Bytes sized(Bytes b, std::size_t size) {
    b.resize(size, 0);
    return b;
}

}  // namespace

Bytes set_types(std::span<const SetType> kinds, std::size_t size) {
    Bytes b(std::max<std::size_t>(size, 32768), 0);
    for (const auto& k : kinds) {
        // Group 1, number 2 lands at (512 + 2) * 4 = 2056. Group 16 would start at 32768, past the
        // default table, and is skipped.
        const std::size_t at = (std::size_t{k.group} * 512 + k.number) * 4;
        if (at + 4 > b.size()) continue;
        b[at] = k.tier1;
        b[at + 1] = k.tier2;
    }
    scramble_records(b, 4);
    return sized(std::move(b), size);
}

Bytes set_options(std::span<const SetRecord> sets, std::size_t size) {
    Bytes b(std::max<std::size_t>(size, 7040), 0);
    for (const auto& s : sets) {
        const std::size_t at = std::size_t{s.number} * 110;
        if (at + 110 > b.size()) continue;
        // A name of the full 64 bytes has no terminating zero; the ids start right behind it.
        std::copy_n(s.name.begin(), std::min<std::size_t>(s.name.size(), 64), b.begin() + at);
        for (std::size_t k = 0; k < 5; ++k)
            for (std::size_t j = 0; j < 2; ++j) {
                // Ids fill bytes 64-73 and values 76-85, two for each of the five steps: k = 2, j
                // = 1 goes to 69 and 81.
                b[at + 64 + 2 * k + j] = s.partial[k][j].first;
                b[at + 76 + 2 * k + j] = s.partial[k][j].second;
            }
        for (std::size_t i = 0; i < 6; ++i) b[at + 93 + i] = s.full[i].first;
        // Must run after the ids: byte 98 is both the sixth id and the first value, and the value
        // written here is the one that stays.
        for (std::size_t i = 0; i < 6; ++i) b[at + 98 + i] = s.full[i].second;
    }
    scramble_records(b, 110);
    return sized(std::move(b), size);
}

Bytes harmony(std::span<const HarmonyRow> rows, std::size_t size) {
    Bytes b(std::max<std::size_t>(size, 5400), 0);
    for (const auto& r : rows) {
        const std::size_t at = std::size_t{r.row} * 180;
        if (at + 180 > b.size()) continue;
        put32(b, at, r.kind);
        std::copy_n(r.name.begin(), std::min<std::size_t>(r.name.size(), 60), b.begin() + at + 4);
        // The 28 values fill bytes 68-179, up to the end of the 180-byte row.
        for (std::size_t i = 0; i < 28; ++i) put32(b, at + 68 + 4 * i, r.values[i]);
    }
    // One key run over the whole table, not restarted by row as scramble_records does.
    vorn::xor3_in_place(b);
    return sized(std::move(b), size);
}

Bytes add_options(std::span<const AddOption> kinds, std::size_t size) {
    Bytes b(std::max<std::size_t>(size, 16 * 8192), 0);
    for (const auto& k : kinds) {
        // Each group has 8192 bytes, or 512 records of 16: group 1, number 2 starts at 8192 + 32 =
        // 8224.
        const std::size_t at = std::size_t{k.group} * 8192 + std::size_t{k.number} * 16;
        if (at + 16 > b.size()) continue;
        b[at] = k.type1;
        put16(b, at + 2, k.value1);
        b[at + 4] = k.type2;
        put16(b, at + 6, k.value2);
    }
    vorn::xor3_in_place(b);
    return sized(std::move(b), size);
}

Bytes item_record(const items::Item& it) {
    const std::uint8_t option = std::uint8_t(it.option_type << 4 | (it.option & 0x0F));
    const std::uint8_t ancient = std::uint8_t(it.ancient_bonus << 4 | (it.ancient & 0x0F));
    const std::uint8_t harmony = std::uint8_t(it.harmony_option << 4 | (it.harmony_level & 0x0F));
    std::uint8_t flags = (it.luck ? 0x02 : 0) | (it.skill ? 0x04 : 0) | (it.guardian ? 0x40 : 0);
    // The number's bits 8-11 share the first byte with the group: group 2, number 300 (0x12C)
    // gives 0x21, 0x2C. The fifth byte holds the place of the flags, known only once the optional
    // bytes are done.
    Bytes b{std::uint8_t(it.group << 4 | ((it.number >> 8) & 0x0F)), std::uint8_t(it.number), it.level, it.durability, 0};
    auto optional_byte = [&](std::uint8_t flag, std::uint8_t v) {
        if (v == 0) return;
        flags |= flag;
        b.push_back(v);
    };
    // The order of these calls is the order of the bytes in the record. With only option 0x23 and
    // harmony 0x15 set, the record is 7 bytes and the flags gain 0x21.
    optional_byte(0x01, option);
    optional_byte(0x08, it.excellent);
    optional_byte(0x10, ancient);
    optional_byte(0x20, harmony);
    b[4] = flags;
    return b;
}

// [SECTION] NPC dialogue tables

namespace {

// Appends at the end, unlike the overload above that writes at a given offset.
void put32(Bytes& b, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(std::uint32_t(v) >> (8 * i)));
}

}  // namespace

Bytes dialogue_record(std::uint32_t key, std::int32_t intro, std::span<const std::pair<std::int32_t, std::int32_t>> answers) {
    Bytes plain;
    put32(plain, std::int32_t(key));
    put32(plain, intro);
    // Two leading words and ten pairs make 4 + 4 + 80 = 88 bytes; answers past the tenth are
    // ignored.
    for (std::size_t i = 0; i < 10; ++i) {
        const auto p = i < answers.size() ? answers[i] : std::pair<std::int32_t, std::int32_t>{0, 0};
        put32(plain, p.first);
        put32(plain, p.second);
    }
    return vorn::xor3(plain);
}

Bytes quest_word(std::int32_t id, std::string_view text, std::optional<std::int16_t> length) {
    Bytes head;
    put32(head, id);
    // The override changes only this field; the text is still written whole, so the two can
    // disagree. A length of -1 is stored as FF FF.
    const auto n = std::uint16_t(length.value_or(std::int16_t(text.size())));
    head.push_back(std::uint8_t(n)), head.push_back(std::uint8_t(n >> 8));
    Bytes out = vorn::xor3(head);
    const Bytes body = vorn::xor3(Bytes(text.begin(), text.end()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

}  // namespace test_tables
