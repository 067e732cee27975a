// The web front's "/version" text read: when a maintenance ends and the world lines. Pure: the
// request threads in notices.cpp call it.
#include <limits>

#include "engine/base/text.hpp"
#include "login/login.hpp"

namespace login {

namespace {

constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

// Calls fn(trimmed line) for every line of a "/version" text.
template <class F>
void each_line(std::string_view text, F&& fn) {
    // A closing newline adds no empty last line, but blank lines between others are passed on:
    // "a\n\nb\n" gives "a", "" and "b".
    while (!text.empty()) {
        auto nl = text.find('\n');
        fn(text::trim(text.substr(0, nl)));
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
}

}  // namespace

// The first line that yields a number wins; one whose number does not parse leaves found empty, so
// a later line with the same key is still tried.
std::optional<std::uint64_t> maintenance_of(std::string_view text, std::string_view key) {
    std::optional<std::uint64_t> found;
    each_line(text, [&](std::string_view line) {
        if (found || !line.starts_with(key)) return;
        found = text::parse_uint<std::uint64_t>(text::trim(line.substr(key.size())));
    });
    return found;
}

// Time left goes before the absolute end: now 1000 and 60 left give 1060. A left of 0 answers "no
// maintenance" without looking at the "maintenance" line.
std::optional<std::uint64_t> maintenance_back(std::string_view text, std::uint64_t now) {
    if (auto left = maintenance_of(text, "maintenance-left\t")) {
        if (*left == 0) return std::nullopt;
        // Compared by subtraction because the unsigned sum could wrap to a time long past.
        return now > MAX - *left ? MAX : now + *left;
    }
    if (auto at = maintenance_of(text, "maintenance\t"); at && *at > now) return at;
    return std::nullopt;
}

// Keeps order and duplicates. "world\tA\tB\tC" gives {A, B}; a line with a missing or blank field
// is dropped.
std::vector<std::pair<std::string, std::string>> world_lines(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> out;
    each_line(text, [&](std::string_view line) {
        if (!line.starts_with("world\t")) return;
        line.remove_prefix(6);
        auto tab = line.find('\t');
        if (tab == std::string_view::npos) return;
        std::string_view first = text::trim(line.substr(0, tab));
        std::string_view rest = line.substr(tab + 1);
        std::string_view second = text::trim(rest.substr(0, rest.find('\t')));
        if (first.empty() || second.empty()) return;
        out.emplace_back(first, second);
    });
    return out;
}

}  // namespace login
