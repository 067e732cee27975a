// The global text table and skill table writers.
#include "support/texts/texts.hpp"

#include "engine/base/bytes.hpp"
#include "vorn/keys.hpp"

namespace test_texts {

// Builds the text, skill and buff tables as byte vectors, scrambled by XOR with one shared
// repeating key. Records are filled in plain form and scrambled last, with the key index starting
// at 0 for each; in the global text table only the text itself is scrambled, and its id and length
// stay readable. Where a count or a cut can be given, it makes the header disagree with the
// records or ends the file early.
Bytes text_table(std::span<const Record> records, std::optional<std::uint32_t> count, std::size_t cut) {
    bytes::Writer w;
    w.u16le(0);
    w.u32le(count.value_or(static_cast<std::uint32_t>(records.size())));
    const auto& key = vorn::keys::XOR3_KEY;
    for (const Record& r : records) {
        w.u32le(r.id);
        w.u32le(static_cast<std::uint32_t>(r.latin1.size()));
        for (std::size_t i = 0; i < r.latin1.size(); ++i)
            w.u8(static_cast<std::uint8_t>(static_cast<std::uint8_t>(r.latin1[i]) ^ key[i % key.size()]));
    }
    Bytes out = w.take();
    // Capped at empty: one two-letter record makes 2 + 4 + 8 + 2 = 16 bytes, so a cut of 3 leaves
    // 13 and a cut of 20 leaves none.
    out.resize(out.size() > cut ? out.size() - cut : 0);
    return out;
}

Bytes skill_table(std::span<const std::string> names, std::size_t extra) {
    constexpr std::size_t RECORD = 88, NAME = 32;
    const auto& key = vorn::keys::XOR3_KEY;
    Bytes out;
    for (const std::string& n : names) {
        Bytes r(RECORD, 0);
        // A name of 32 bytes or more fills the field with no zero behind it.
        for (std::size_t i = 0; i < n.size() && i < NAME; ++i) r[i] = static_cast<std::uint8_t>(n[i]);
        // Covers the whole record, so the unused zero bytes come out as key bytes.
        for (std::size_t i = 0; i < RECORD; ++i) r[i] = static_cast<std::uint8_t>(r[i] ^ key[i % key.size()]);
        out.insert(out.end(), r.begin(), r.end());
    }
    out.insert(out.end(), extra, 0);
    return out;
}

Bytes buff_table(std::span<const BuffRecord> records, std::optional<std::uint32_t> count, std::size_t cut) {
    constexpr std::size_t RECORD = 158;
    const auto& key = vorn::keys::XOR3_KEY;
    bytes::Writer w;
    w.u32le(count.value_or(static_cast<std::uint32_t>(records.size())));
    Bytes out = w.take();
    for (const BuffRecord& b : records) {
        Bytes r(RECORD, 0);
        r[0] = static_cast<std::uint8_t>(b.type);
        r[1] = static_cast<std::uint8_t>(b.type >> 8);
        // The name has bytes 5-54, right up to the row place at 55; the description has 58-157,
        // the end of the record.
        for (std::size_t i = 0; i < b.name.size() && i < 50; ++i) r[5 + i] = static_cast<std::uint8_t>(b.name[i]);
        r[55] = b.kind;
        for (std::size_t i = 0; i < b.text.size() && i < 100; ++i) r[58 + i] = static_cast<std::uint8_t>(b.text[i]);
        for (std::size_t i = 0; i < RECORD; ++i) r[i] = static_cast<std::uint8_t>(r[i] ^ key[i % key.size()]);
        out.insert(out.end(), r.begin(), r.end());
    }
    out.resize(out.size() > cut ? out.size() - cut : 0);
    return out;
}

Bytes skill_book(std::span<const SkillRecord> records) {
    constexpr std::size_t RECORD = 88, NAME = 32;
    const auto& key = vorn::keys::XOR3_KEY;
    Bytes out;
    for (const SkillRecord& s : records) {
        Bytes r(RECORD, 0);
        for (std::size_t i = 0; i < s.name.size() && i < NAME; ++i) r[i] = static_cast<std::uint8_t>(s.name[i]);
        // Writes the low `width` bytes of a value, lowest first: level 300 puts 0x2C at 32 and
        // 0x01 at 33. The widths must match the gaps between offsets, or a field would overwrite
        // the next.
        const auto put = [&](std::size_t at, std::uint32_t v, std::size_t width) {
            for (std::size_t i = 0; i < width; ++i) r[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
        };
        put(32, s.level, 2);
        put(34, s.damage, 2);
        put(36, s.mana, 2);
        put(38, s.ability, 2);
        put(40, s.range, 4);
        put(44, s.delay, 4);
        put(48, s.energy, 4);
        put(52, s.command, 2);
        r[74] = s.kind;
        for (std::size_t i = 0; i < RECORD; ++i) r[i] = static_cast<std::uint8_t>(r[i] ^ key[i % key.size()]);
        // No id or count is written, so a record's place is its skill number: skill 3 starts at
        // byte 264, and gaps need blank records.
        out.insert(out.end(), r.begin(), r.end());
    }
    return out;
}

}  // namespace test_texts
