// The global text table: reading the file, the built-in fallbacks, lookup and filling.
#include "tooltip/texts.hpp"

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "items/texts.hpp"
#include "monsters/look.hpp"
#include "tooltip/names.hpp"
#include "vorn/files.hpp"
#include "vorn/keys.hpp"

#include <algorithm>

namespace tooltip {
namespace {

struct Fallback {
    std::uint32_t id;
    std::string_view text;
};

// Used only for ids the table does not hold.
constexpr Fallback FALLBACKS[] = {
    {40, "One-Handed Damage"},
    {41, "Two-Handed Damage"},
    {61, "Can be equipped by %s"},
    {64, "Attack speed: %d"},
    {65, "Defense: %d"},
    {67, "Defense rate: %d"},
    {68, "Moving speed: %d"},
    {69, "Number of items: %d"},
    {70, "Life: %d"},
    {71, "Durability: [%d/%d]"},
    {73, "Strength Requirement: %d"},
    {74, "(lacking %d)"},
    {75, "Agility Requirement: %d"},
    {76, "Minimum Level Requirement: %d"},
    {77, "Available Energy: %d"},
    {569, "You cannot warp while riding on a unicorn"},
    {620, "Excellent"},
    {2170, "Failed to enter."},
    {2171, "15 players have already entered. You can no longer enter."},
    {2172, "'Moonstone Pendant' authentication has failed."},
    {2173, "Time limit for entrance is over."},
    {2175, "You can't warp wearing the Ring of Transformation."},
    {2176, "You can only warp riding a Didodiva, Revi Raraz, Rivida or wearing the wings, cloak."},
};
static_assert(std::size(FALLBACKS) == 23, "23 built-in fallback texts");

constexpr std::size_t HEAD = 6;    // 2 bytes not read, then the record count
constexpr std::size_t RECORD = 8;  // id and length before each text

// Unscrambles one record's text (the key restarts at its first byte) and turns each byte,
// a Latin-1 character, into UTF-8.
std::string latin1_text(std::span<const std::uint8_t> scrambled) {
    const auto& key = vorn::keys::XOR3_KEY;
    std::string out;
    out.reserve(scrambled.size());
    for (std::size_t i = 0; i < scrambled.size(); ++i)
        text::append_utf8(out, static_cast<char32_t>(scrambled[i] ^ key[i % key.size()]));
    return out;
}

struct ItemTexts final : items::Texts {
    std::string global(std::uint32_t id) const override { return gt(id); }
    std::string skill_name(std::uint16_t id) const override { return tooltip::skill_name(id); }
    // The transformation ring is named after the monster it turns the hero into.
    std::string monster_name(std::uint16_t number) const override {
        const auto look = monsters::look(number);
        return look ? std::string(look->name) : std::string{};
    }
};
const ItemTexts ITEM_TEXTS;

}  // namespace

TextTable read_text_table(std::span<const std::uint8_t> file) {
    TextTable table;
    if (file.size() < HEAD) return table;
    const std::uint32_t count = *bytes::le<std::uint32_t>(file, 2);
    table.reserve(std::min<std::size_t>(count, file.size() / RECORD));
    std::size_t p = HEAD;
    for (std::uint32_t taken = 0; taken < count; ++taken) {
        if (file.size() - p < RECORD) break;
        const std::uint32_t id = *bytes::le<std::uint32_t>(file, p);
        const std::uint32_t len = *bytes::le<std::uint32_t>(file, p + 4);
        if (file.size() - p - RECORD < len) break;  // a cut record is dropped whole
        table.insert_or_assign(id, latin1_text(file.subspan(p + RECORD, len)));
        p += RECORD + len;
    }
    return table;
}

const TextTable& text_table() {
    // Function-local static: concurrent first callers wait for the one that reads.
    static const TextTable table = [] {
        auto file = vorn::read(vorn::data_dir() / TEXT_TABLE_FILE);
        return file ? read_text_table(*file) : TextTable{};
    }();
    return table;
}

std::optional<std::string_view> builtin(std::uint32_t id) {
    for (const auto& f : FALLBACKS)
        if (f.id == id) return f.text;
    return std::nullopt;
}

std::string gt(std::uint32_t id) {
    const TextTable& table = text_table();
    if (auto it = table.find(id); it != table.end()) return it->second;
    if (auto b = builtin(id)) return std::string(*b);
    return {};
}

std::string fill(std::string_view templ, std::span<const Arg> args) {
    std::string out;
    out.reserve(templ.size());
    std::size_t next = 0;
    // Bytes stand for characters here: only ASCII bytes are special, and a "%" before the
    // first byte of a longer character keeps that whole character as it is.
    for (std::size_t i = 0; i < templ.size(); ++i) {
        const char c = templ[i];
        if (c != '%' || i + 1 == templ.size()) {
            out += c;
            continue;
        }
        const char d = templ[++i];
        if (d == 'd' || d == 's' || d == 'u') {
            if (next < args.size()) out += args[next++].text;
        } else if (d == '%') {
            out += '%';
        } else {
            out += '%';
            out += d;
        }
    }
    return out;
}

void install_item_texts() { items::use_texts(&ITEM_TEXTS); }

}  // namespace tooltip
