// The process-wide skill names and their two fixed names, currency names and amounts, grouped
// digits. The skill table's reader is in skill_table.cpp.
#include "tooltip/names.hpp"

#include <algorithm>
#include <limits>

#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "vorn/files.hpp"

namespace tooltip {
namespace {

struct FixedName {
    std::uint16_t skill;
    std::string_view name;
};

// These two win over whatever the table holds for them.
constexpr FixedName FIXED_NAMES[] = {
    {29, "Summon Rirevo's Twin Shadows"},
    {37, "Summon Ice Elemental"},
};
static_assert(std::size(FIXED_NAMES) == 2);

struct CurrencyText {
    std::string_view name_key;   // empty: the literal "zen"
    std::string_view count_key;  // empty: the amount alone
};

constexpr CurrencyText CURRENCY_TEXTS[] = {
    {"", ""},                                                     // Zen
    {"tooltip.jewels_of_soul", "tooltip.jewels_of_soul_count"},    // Soul
    {"tooltip.jewels_of_bless", "tooltip.jewels_of_bless_count"},  // Bless
};
static_assert(std::size(CURRENCY_TEXTS) == Currency::COUNT);

const std::vector<std::string>& skill_names() {
    // Function-local static: concurrent first callers wait for the one that reads.
    static const std::vector<std::string> names = [] {
        auto file = vorn::read(vorn::data_dir() / SKILL_TABLE_FILE);
        if (!file) {
            engine::log::warn("tooltip: {}; skills have no names this run", file.error());
            return std::vector<std::string>{};
        }
        const std::size_t whole = file->size() / SKILL_RECORD;
        if (whole < SKILL_RECORDS && file->size() % SKILL_RECORD != 0)
            engine::log::warn("tooltip: the skill table ends inside record {}: its {} bytes are dropped", whole,
                              file->size() % SKILL_RECORD);
        return read_skill_names(*file);
    }();
    return names;
}

}  // namespace

// [SECTION] Skill names

std::string skill_name(std::uint16_t skill) {
    for (const FixedName& f : FIXED_NAMES)
        if (f.skill == skill) return std::string(f.name);
    const auto& names = skill_names();
    return skill < names.size() ? names[skill] : std::string{};
}

// [SECTION] Currencies and amounts

Currency Currency::of_byte(std::uint32_t word) {
    const auto b = static_cast<std::uint8_t>(word & 0xFF);
    return b < COUNT ? Currency{static_cast<Kind>(b)} : Currency{Zen};
}

std::string Currency::name() const {
    const CurrencyText& t = CURRENCY_TEXTS[kind];
    return t.name_key.empty() ? std::string("zen") : std::string(i18n::tr(t.name_key));
}

std::string Currency::amount(std::uint64_t value) const {
    std::string grouped = gold(value);
    const CurrencyText& t = CURRENCY_TEXTS[kind];
    if (t.count_key.empty()) return grouped;
    const auto count = static_cast<std::int64_t>(std::min<std::uint64_t>(value, std::numeric_limits<std::int64_t>::max()));
    return i18n::plural(t.count_key, count, {{"amount", grouped}});
}

std::string gold(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string out;
    out.reserve(digits.size() + digits.size() / 3);
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i != 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace tooltip
