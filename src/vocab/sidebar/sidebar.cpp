// The sidebar's names, debug forms and the thousands separator.
#include "vocab/sidebar/sidebar.hpp"

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"

namespace sidebar {

// Anything but Xp reads as Target here and in the next two functions, so a third panel would need
// its own case in each.
std::string_view name(Panel p) { return p == Panel::Xp ? "Xp" : "Target"; }
std::string_view pane_id(Panel p) { return p == Panel::Xp ? "sidebar xp" : "sidebar target"; }
std::string_view title_key(Panel p) { return p == Panel::Xp ? "sidebar.hunting_tracker" : "sidebar.target_info"; }
std::string title(Panel p) { return std::string(i18n::tr(title_key(p))); }

std::string debug(std::optional<Panel> p) { return p ? fmt::format("Some({})", name(*p)) : "None"; }

std::string debug(const std::optional<Dock>& d) {
    if (!d) return "None";
    return fmt::format("Some(Dock {{ off: ({}, {}), right: {}, bottom: {}, across: {} }})", text::debug(d->off.x),
                       text::debug(d->off.y), d->right, d->bottom, d->across);
}

std::string thousands(std::uint64_t n) {
    const std::string digits = std::to_string(n);
    std::string out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever the digits left are a multiple of three: 1234567 has seven, so
        // commas come before index 1 and index 4. The test i > 0 keeps 999 from becoming ",999".
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

}  // namespace sidebar
