// help::reset_reply.
#include "help/reset.hpp"

#include "engine/base/text.hpp"

namespace help {

std::optional<std::string> reset_reply(std::string_view line, bool answer) {
    if (!answer) return std::nullopt;
    line = text::trim_start(line);
    // `end` trails `next` by one character and moves up only once that character proves not to be
    // white space, so the word never includes the separator.
    std::size_t end = 0;
    // The first word ends at white space.
    for (std::size_t i = 0; i < line.size();) {
        std::size_t next = i;
        if (text::is_whitespace(text::next_char(line, next))) break;
        end = i = next;
    }
    const std::string_view word = line.substr(0, end);
    constexpr std::string_view RESET = "/reset";
    // Equal lengths keep word[i] in range below and turn down longer commands: "/resetstats" has
    // 11 bytes against 6.
    if (word.size() != RESET.size()) return std::nullopt;
    for (std::size_t i = 0; i < RESET.size(); ++i) {
        const char c = (word[i] >= 'A' && word[i] <= 'Z') ? static_cast<char>(word[i] - 'A' + 'a') : word[i];
        if (c != RESET[i]) return std::nullopt;
    }
    return std::string(RESET_REPLY);
}

}  // namespace help
