// Loading the item set, harmony and additional-option files from the game-data folder once,
// on first use, the set questions over those data, and the text of an additional option.
#include <filesystem>

#include "engine/log/log.hpp"
#include "items/item_info/sets.hpp"
#include "items/texts.hpp"
#include "vorn/files.hpp"

namespace item_info {
namespace {

// Reads the data files on first demand and keeps the parsed tables in function-local statics for
// the rest of the run. Each load function fetches raw bytes through read_data and hands them to a
// parser; add_options, set and harmony wrap those loads so that each runs once, even when threads
// race for the first call. A failed load is cached as well, as an empty table that makes the
// look-ups find nothing, and it is not tried again.
std::filesystem::path local(std::string_view relative) { return vorn::data_dir() / "Local" / relative; }

std::optional<vorn::Bytes> read_data(const std::filesystem::path& path) {
    auto bytes = vorn::read(path);
    if (!bytes) {
        engine::log::warn("items: {}; kept empty for this run", bytes.error());
        return std::nullopt;
    }
    return std::move(*bytes);
}

// Fills the printf-style placeholders of a global text with one number; "%%" is "%".
std::string fill_number(std::string_view templ, std::uint16_t value) {
    std::string out;
    bool filled = false;
    for (std::size_t i = 0; i < templ.size(); ++i) {
        if (templ[i] == '%' && i + 1 < templ.size()) {
            const char c = templ[i + 1];
            if (c == '%') {
                out.push_back('%');
                ++i;
                continue;
            }
            if (c == 'd' || c == 'u' || c == 's') {
                if (!filled) out += std::to_string(value);
                filled = true;
                ++i;
                continue;
            }
        }
        out.push_back(templ[i]);
    }
    return out;
}

}  // namespace

std::vector<std::uint8_t> load_add_options() {
    auto file = read_data(local("ItemAddOption.bmd"));
    return file ? parse_add_options(*file) : std::vector<std::uint8_t>{};
}

std::vector<std::optional<Harmony>> load_harmony() {
    auto file = read_data(local("Eng/JewelOfHarmonyOption_eng.bmd"));
    return file ? parse_harmony(*file) : std::vector<std::optional<Harmony>>{};
}

std::optional<std::array<AddOption, 2>> add_options(std::uint8_t group, std::uint16_t number) {
    static const std::vector<std::uint8_t> DATA = load_add_options();
    return add_options_in(DATA, group, number);
}

std::optional<std::string> add_option_text(AddOption option) {
    // The range check keeps the text index between 2184 and 2191.
    if (option.first < 1 || option.first > 8) return std::nullopt;
    return fill_number(items::texts().global(2183u + option.first), option.second);
}

// Both files are needed, because the type file holds only set numbers that index the sets of the
// option file. The second is not read when the first fails.
std::optional<Sets> load_sets() {
    auto types = read_data(local("ItemSetType.bmd"));
    if (!types) return std::nullopt;
    auto options = read_data(local("Eng/ItemSetOption_Eng.bmd"));
    if (!options) return std::nullopt;
    return parse_sets(*types, *options);
}

const Sets& set() {
    static const Sets SETS = load_sets().value_or(Sets{});
    return SETS;
}

const std::vector<std::optional<Harmony>>& harmony() {
    static const std::vector<std::optional<Harmony>> ROWS = load_harmony();
    return ROWS;
}

std::vector<WornSet> worn_sets(std::span<const std::pair<std::uint8_t, items::Item>> worn) {
    return worn_sets(set(), worn);
}

// Resolves the tallies against the shared tables, so they should come from the overload above that
// uses the same ones.
std::vector<SetOption> set_options(std::span<const WornSet> worn) { return set_options(set(), worn); }

}  // namespace item_info
