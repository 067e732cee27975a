// The account-status answer read (web::status_word). Pure: the status job calls it.
#include "engine/base/text.hpp"
#include "web/web.hpp"

namespace web {

std::optional<std::string> status_word(std::string_view body) {
    constexpr std::string_view KEY = "\"status\"";
    // A plain text search, not a JSON parse: {"status" : "blocked"} finds the key, skips the
    // blanks and the colon, and yields blocked.
    auto at = body.find(KEY);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = text::trim_start(body.substr(at + KEY.size()));
    if (!rest.starts_with(':')) return std::nullopt;
    rest = text::trim_start(rest.substr(1));
    if (!rest.starts_with('"')) return std::nullopt;
    rest.remove_prefix(1);
    std::string_view word = rest.substr(0, rest.find('"'));
    if (word.empty()) return std::nullopt;
    // One foreign character rejects the whole word: "blocked2" or "Blocked" gives nothing, not a
    // shortened word.
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return std::nullopt;
    return std::string{word};
}

}  // namespace web
