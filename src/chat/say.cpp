// Public lines, halves and the chat line's history.
#include "chat/say.hpp"

#include <algorithm>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"

namespace chat {
namespace {

// The entries stay in lower case because stat_command looks them up with words that ascii_lower
// has already lowered.
constexpr std::string_view STAT_WORDS[] = {"str", "agi", "vit", "ene", "cmd"};

// Changes A to Z only, so the length stays the same and the bytes of multi-byte characters pass
// through untouched.
std::string ascii_lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string joined(std::string head, std::span<const std::string_view> rest) {
    for (std::string_view w : rest) {
        head += ' ';
        head += w;
    }
    return head;
}

}  // namespace

// The results are views into `s`, so its storage must outlive them. Blank or empty input gives an
// empty list.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        std::size_t j = i;
        if (text::is_whitespace(text::next_char(s, j))) {
            i = j;
            continue;
        }
        const std::size_t start = i;
        while (i < s.size()) {
            std::size_t k = i;
            // Looks ahead on a copy of the index, so the blank that ends a word stays out of it
            // and is skipped by the outer loop.
            if (text::is_whitespace(text::next_char(s, k))) break;
            i = k;
        }
        out.push_back(s.substr(start, i - start));
    }
    return out;
}

std::string stat_command(std::string_view line) {
    const auto w = words(line);
    if (w.empty()) return std::string(line);
    const std::string first = ascii_lower(w[0]);
    std::optional<std::string_view> rest;
    // The longer prefix is tested first: "/addvit" must give "vit", while the plain slash branch
    // would give "addvit" and miss the table. A bare "/add" leaves an empty rest, which matches no
    // entry and falls through to the "cmd" case below.
    if (first.size() >= 4 && first.starts_with("/add")) rest = std::string_view(first).substr(4);
    else if (first.starts_with('/')) rest = std::string_view(first).substr(1);
    if (rest && std::find(std::begin(STAT_WORDS), std::end(STAT_WORDS), *rest) != std::end(STAT_WORDS))
        return joined("/add " + std::string(*rest), std::span(w).subspan(1));
    if (first == "/add" && w.size() >= 2 && ascii_lower(w[1]) == "cmd")
        return joined("/add cmd", std::span(w).subspan(2));
    return std::string(line);
}

Verdict judge(std::string_view line, std::uint16_t level, std::optional<float> last_post, float now, bool no_wait) {
    std::string rewritten = stat_command(line);
    if (rewritten != line) engine::log::info("chat: stat command {} sent as {}", line, rewritten);
    Verdict v;
    v.line = chatwin::tag_post(rewritten);
    v.post = chatwin::is_post(v.line);
    if (!v.post) return v;
    // Level comes before the wait, so a player under the limit is told the level even when a wait
    // would also apply.
    if (level < chatwin::POST_LEVEL) {
        engine::log::info("chat: post refused, level {} under {}", level, chatwin::POST_LEVEL);
        v.refusal = i18n::fill(i18n::tr("chat.global_chat_opens_at_level"), {{"a", chatwin::POST_LEVEL}});
        return v;
    }
    // A refused post still has `post` set, so a caller must test `refusal` first.
    if (auto wait = chatwin::post_wait(last_post, now, no_wait)) {
        engine::log::info("chat: post waits {} s: {}", *wait, v.line);
        v.refusal = i18n::fill(i18n::tr("chat.you_can_post_again_in"), {{"left", *wait}});
    }
    return v;
}

void say_public(net::Net& net, const hud::Stats& hero, std::string_view line, chatwin::PostGate& gate,
                ChatLog& log, float now) {
    Verdict v = judge(line, hero.level, gate.last_post, now, chatwin::no_post_wait());
    if (v.refusal) {
        log.push(std::move(*v.refusal), NOTICE_BLUE);
        return;
    }
    // Reached only without a refusal, so a refused attempt does not restart the wait.
    if (v.post) {
        gate.last_post = now;
        engine::log::info("chat: post: {}", v.line);
    }
    net.chat(hero.name, v.line);
}

// Counts characters but cuts at byte offsets. The first blank at or after the middle wins, then
// the last one before it, then the middle itself. For "aaaa" plus a blank and fifteen "b", 20
// characters, the middle is 10; no blank follows, so the cut falls at 4.
Halves halves_of(std::string_view text) {
    const std::size_t chars = text::char_count(text);
    if (chars < HALVES_FROM) return {{text, {}}, 1};
    const std::size_t middle = text::cut_chars(text, chars / 2).size();
    std::size_t cut = text.find(' ', middle);
    if (cut == std::string_view::npos) cut = text.substr(0, middle).rfind(' ');
    if (cut == std::string_view::npos) cut = middle;
    return {{text::trim_end(text.substr(0, cut)), text::trim_start(text.substr(cut))}, 2};
}

std::vector<std::string> halves(std::string_view text) {
    const Halves h = halves_of(text);
    return {h.view().begin(), h.view().end()};
}

// `text` must not view an entry of `list`, because equal entries are erased before it is copied
// in.
void remember(std::vector<std::string>& list, std::string_view text) {
    std::erase(list, text);
    list.emplace_back(text);
    // One call adds at most one entry, so dropping a single one keeps the limit.
    if (list.size() > REMEMBERED) list.erase(list.begin());
}

}  // namespace chat
