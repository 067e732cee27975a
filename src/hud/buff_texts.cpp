// The buff text table: names, description lines and row places of the buff types, read once
// per process from "Local/Eng/BuffEffect_eng.bmd" and completed by the client's own entries.
#include <array>
#include <mutex>

#include "engine/log/log.hpp"
#include "hud/buffs.hpp"
#include "vorn/files.hpp"
#include "vorn/scramble.hpp"

namespace hud {

namespace {

// Byte offsets inside one record. The text ends at 58 + 100 = 158, exactly BUFF_RECORD, so the
// cuts in parse_buffs stay within the record.
constexpr std::size_t NAME_AT = 5, NAME_LEN = 50, KIND_AT = 55, TEXT_AT = 58, TEXT_LEN = 100;

// Bytes up to the first zero, each byte the Latin-1 character of its code.
std::string latin1(std::span<const std::uint8_t> b) {
    std::string out;
    for (std::uint8_t c : b) {
        if (c == 0) break;
        if (c < 0x80) {
            out.push_back(char(c));
        } else {
            // Codes from 0x80 up become two UTF-8 bytes: 0xE9 turns into 0xC3 0xA9.
            out.push_back(char(0xC0 | c >> 6));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The search goes on behind each replacement, so inserted text is not matched again: four percent
// signs become two, not one. The searched text must not be empty, or the loop would never end.
void replace_all(std::string& s, std::string_view from, std::string_view to) {
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

// An entry that complete_buffs writes whole, always with kind 0, so it belongs to the front of the
// row.
struct Builtin {
    std::uint8_t type;
    const char* name;
    std::array<const char*, 3> lines;  // null: no more lines
};
// Entries of the client's own, over any file entry of the same type.
constexpr std::array<Builtin, 10> BUILTIN{{
    {41, "Golden Member", {"EXP +35%", "Item drop +15%", "Zen +25%"}},
    {121, "Lucky Clover", {"Event boxes from monsters +50%", nullptr, nullptr}},
    {11, "Ale", {"Attack speed +20", nullptr, nullptr}},
    {89, "Golden Cowbell", {"A Golden Kessa may come while you hunt", "Only you and your party can hit it", nullptr}},
    {90, "Taunt", {"Monsters near you go for you before your party", nullptr, nullptr}},
    {91, "Dread", {"Monsters take 8% more damage from you", "Near Rirevo's Hunger", nullptr}},
    {92, "Dizizi's Veil", {"8% less damage from monsters", "Near Rirevo's Vigil", nullptr}},
    {93, "Rirevo's Echo", {"10% chance a hit on a monster strikes again for 50%", nullptr, nullptr}},
    {94, "Undying Pact", {"Survive one killing blow from a monster", "Then heal 25% HP, no damage for 2 seconds", nullptr}},
    {97, "Undying", {"Monsters can't hurt you for 2 seconds", nullptr, nullptr}},
}};
static_assert(BUILTIN.size() == 10, "ten built-in entries");

struct Replacement {
    std::uint8_t type;
    const char* line;
};
// New descriptions of file entries (their name and kind stay).
constexpr std::array<Replacement, 6> REPLACED{{
    {44, "Attack speed +15"},
    {45, "Defense +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {46, "Attack power +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {47, "Wizardry +20%, down to +10% at level 220 (monsters only, no PvP)"},
    {48, "Max HP +20%"},
    {49, "Max MP +20%"},
}};
static_assert(REPLACED.size() == 6, "six replaced descriptions");

}  // namespace

// The file is a little-endian 32-bit record count followed by fixed-size records. Input too short
// for the count gives an empty table.
BuffTexts parse_buffs(std::span<const std::uint8_t> file) {
    BuffTexts out;
    if (file.size() < 4) return out;
    const std::uint64_t count = std::uint64_t(file[0]) | std::uint64_t(file[1]) << 8 | std::uint64_t(file[2]) << 16 |
                                std::uint64_t(file[3]) << 24;
    // The smaller of the stated count and the whole records present, so a wrong count cannot read
    // past the end: a count of 100 with room for 3 records reads 3.
    const std::uint64_t whole = std::min<std::uint64_t>(count, (file.size() - 4) / BUFF_RECORD);
    for (std::uint64_t i = 0; i < whole; ++i) {
        const std::vector<std::uint8_t> r = vorn::xor3(file.subspan(4 + i * BUFF_RECORD, BUFF_RECORD));
        const std::uint16_t type = std::uint16_t(r[0] | r[1] << 8);
        // The table's key is one byte; without this test type 257 would overwrite type 1.
        if (type > 255) continue;
        BuffText t;
        t.name = latin1(std::span(r).subspan(NAME_AT, NAME_LEN));
        t.kind = r[KIND_AT];
        std::string text = latin1(std::span(r).subspan(TEXT_AT, TEXT_LEN));
        replace_all(text, "%%", "%");
        // Splits at slashes and skips empty pieces: "A//B" gives the lines A and B. When no slash
        // is left, the cut falls at the text's end and the next start lies beyond it, which ends
        // the loop.
        for (std::size_t at = 0; at <= text.size();) {
            const std::size_t slash = std::min(text.find('/', at), text.size());
            if (slash > at) t.lines.push_back(text.substr(at, slash - at));
            at = slash + 1;
        }
        // If a type occurs twice, the later record wins.
        out.insert_or_assign(std::uint8_t(type), std::move(t));
    }
    return out;
}

// Works in three steps: spelling in the file's description lines (names are left alone), then the
// built-in entries over the file's, then the new descriptions. It takes the table by value and
// returns the completed one.
BuffTexts complete_buffs(BuffTexts table) {
    for (auto& [_, t] : table)
        for (std::string& l : t.lines) replace_all(l, "Manna", "Mana");
    for (const Builtin& b : BUILTIN) {
        BuffText t{b.name, {}, 0};
        for (const char* l : b.lines)
            if (l) t.lines.emplace_back(l);
        table.insert_or_assign(b.type, std::move(t));
    }
    for (const Replacement& r : REPLACED)
        if (auto it = table.find(r.type); it != table.end()) it->second.lines = {r.line};
    return table;
}

// Loaded on the first call and kept for the process, so references into it stay valid. A file that
// cannot be read is logged once and leaves the built-in entries.
const BuffTexts& buff_texts() {
    static const BuffTexts table = [] {
        auto got = vorn::read(vorn::data_dir() / std::string(BUFF_TEXT_FILE));
        if (!got) engine::log::info("hud: no buff texts ({}), only the built-in ones", got.error());
        return complete_buffs(got ? parse_buffs(*got) : BuffTexts{});
    }();
    return table;
}

// An unset variable equals none of the words and so gives Shade, as does a different case such as
// "Bar".
TimerLook timer_look_of(std::optional<std::string_view> v) {
    if (v == "count") return TimerLook::Count;
    if (v == "blink") return TimerLook::Blink;
    if (v == "bar") return TimerLook::Bar;
    return TimerLook::Shade;
}

}  // namespace hud
