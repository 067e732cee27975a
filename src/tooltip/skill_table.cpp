// The skill table's reader: fixed records whose first 32 bytes are a scrambled name. Needs
// only the text helpers of engine/base, so the fuzz target builds it alone.
#include <algorithm>

#include "engine/base/text.hpp"
#include "tooltip/names.hpp"
#include "vorn/keys.hpp"

namespace tooltip {
namespace {

// One record's name: unscrambled with the key restarting at the record, up to the first 0.
std::string skill_record_name(std::span<const std::uint8_t> record) {
    const auto& key = vorn::keys::XOR3_KEY;
    std::string raw;
    for (std::size_t i = 0; i < SKILL_NAME; ++i) {
        const auto c = static_cast<std::uint8_t>(record[i] ^ key[i % key.size()]);
        if (c == 0) break;
        raw.push_back(static_cast<char>(c));
    }
    return std::string(text::trim(text::lossy(raw)));
}

}  // namespace

std::vector<std::string> read_skill_names(std::span<const std::uint8_t> file) {
    const std::size_t n = std::min(file.size() / SKILL_RECORD, SKILL_RECORDS);
    std::vector<std::string> out;
    out.reserve(n);
    for (std::size_t r = 0; r < n; ++r) out.push_back(skill_record_name(file.subspan(r * SKILL_RECORD, SKILL_RECORD)));
    return out;
}

}  // namespace tooltip
