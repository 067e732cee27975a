// Model-path helpers shared by the monster tables keyed by file name: the file name after
// the last "/", ASCII case-insensitive comparison and the "monsterNN" number, all without
// copying the text. Internal to the monsters module.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/text.hpp"

namespace monsters::internal {

constexpr char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// `lowered` must already be lower case.
constexpr bool iequals(std::string_view s, std::string_view lowered) {
    if (s.size() != lowered.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (lower(s[i]) != lowered[i]) return false;
    return true;
}

constexpr bool istarts_with(std::string_view s, std::string_view lowered) {
    return s.size() >= lowered.size() && iequals(s.substr(0, lowered.size()), lowered);
}

constexpr std::string_view file_name(std::string_view path) {
    const auto slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Removes every trailing ".bmd"; `any_case` also removes ".BMD" and mixed forms.
constexpr std::string_view strip_bmd(std::string_view s, bool any_case) {
    constexpr std::string_view EXT = ".bmd";
    while (s.size() >= EXT.size()) {
        const auto tail = s.substr(s.size() - EXT.size());
        if (!(any_case ? iequals(tail, EXT) : tail == EXT)) break;
        s.remove_suffix(EXT.size());
    }
    return s;
}

// NN of a file named "monsterNN.bmd" in any letter case (".bmd" repeated or absent, a
// leading "+" accepted); none for any other name or an overflow.
inline std::optional<std::uint32_t> model_number(std::string_view path) {
    constexpr std::string_view PREFIX = "monster";
    const auto name = file_name(path);
    if (!istarts_with(name, PREFIX)) return std::nullopt;
    return text::parse_uint<std::uint32_t>(strip_bmd(name.substr(PREFIX.size()), true));
}

}  // namespace monsters::internal
