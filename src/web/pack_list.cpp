// The pack's names and its list "files.txt": what a name may be, how it goes into an address,
// and the list read into entries, held to what a pack can list. No network here.
#include "web/pack.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"

namespace web {

// Turns pack names into address parts and tests names, hashes and the list text, with no state
// kept between calls. parse_files doesn't judge the names and hashes it reads; pack_get puts them
// through safe_name and sha256_text before it fetches anything. Escaping goes byte by byte, so a
// two-byte UTF-8 letter such as é becomes "%C3%A9".
std::string escape_name(std::string_view name) {
    std::string out;
    for (unsigned char c : name) {
        const bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '/' || c == '_';
        if (keep) out.push_back(char(c));
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

bool safe_name(std::string_view name) {
    if (name.empty() || name.starts_with('/')) return false;
    // Whole parts are compared, so "a..b" passes while "a/../b" doesn't.
    for (std::string_view part : text::split(name, '/'))
        if (part == "." || part == "..") return false;
    return true;
}

bool sha256_text(std::string_view hash) {
    return hash.size() == 64 && std::ranges::all_of(hash, [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
           });
}

std::vector<Listed> parse_files(std::string_view body) {
    const std::string text = text::lossy(body);
    std::vector<Listed> out;
    std::size_t dropped = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t nl = text.find('\n', at);
        // A last line without a newline ends with the text; at then passes the size and the loop
        // stops.
        if (nl == std::string::npos) nl = text.size();
        std::string_view line = std::string_view(text).substr(at, nl - at);
        at = nl + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos) continue;
        // Tested after the tab, so lines without one don't use up the limit.
        if (out.size() == MOST_LISTED) {
            ++dropped;
            continue;
        }
        out.push_back({std::string(line.substr(0, tab)), std::string(text::trim(line.substr(tab + 1)))});
    }
    if (dropped) engine::log::warn("web: the pack list names more than {} files; {} more are dropped", MOST_LISTED, dropped);
    return out;
}

}  // namespace web
