// wiki::Under's bookkeeping: one entry per source, kept in the order they last changed.
#include "vocab/wiki/under.hpp"

#include <algorithm>

namespace wiki {

void Under::set(std::string_view source, std::optional<Entry> entry) {
    const auto it = std::ranges::find(entries, source, &std::pair<std::string, Entry>::first);
    if (it != entries.end()) {
        if (entry && it->second == *entry) return;
        entries.erase(it);
    }
    if (entry) entries.emplace_back(std::string(source), std::move(*entry));
}

const Entry* Under::try_get(std::string_view source) const {
    const auto it = std::ranges::find(entries, source, &std::pair<std::string, Entry>::first);
    return it == entries.end() ? nullptr : &it->second;
}

}  // namespace wiki
