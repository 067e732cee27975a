// Posting rules and the shared text rules of the chat window.
#include "vocab/chatwin/rules.hpp"

#include <cmath>

#include "engine/base/env.hpp"
#include "engine/base/num.hpp"
#include "engine/base/text.hpp"
#include "i18n/i18n.hpp"

namespace chatwin {
namespace {

// Only A to Z change, so the bytes of multi-byte UTF-8 characters pass through untouched.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_ci(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && same_name(s.substr(0, prefix.size()), prefix);
}

// The white-space character that starts at byte i, its length in bytes; 0 for any other.
std::size_t space_at(std::string_view s, std::size_t i) {
    // next_char moves j past the character, so j - i is its length in bytes. Callers must make
    // sure that i lies inside the text.
    std::size_t j = i;
    const char32_t c = text::next_char(s, j);
    return text::is_whitespace(c) ? j - i : 0;
}

// Byte index of the first white-space character at or after `from`, or the text's size.
std::size_t first_space(std::string_view s, std::size_t from) {
    // Steps by whole characters, so the index returned is where a character starts and can be used
    // to cut the text.
    for (std::size_t i = from; i < s.size();) {
        std::size_t j = i;
        if (text::is_whitespace(text::next_char(s, j))) return i;
        i = j;
    }
    return s.size();
}

// The channel of a tag word typed after "/post #".
std::optional<Chan> typed_tag(std::string_view word) {
    // Takes short forms such as "sell" or "lfp" as well as the full names; parse_post reads the
    // full names only.
    std::string w(word);
    for (char& c : w) c = lower(c);
    if (w == "chatting" || w == "chat") return Chan::Global;
    if (w == "selling" || w == "sell") return Chan::Selling;
    if (w == "buying" || w == "buy") return Chan::Buying;
    if (w == "looking-for-party" || w == "lfp") return Chan::Lfp;
    return std::nullopt;
}

// The tag name a post of a public channel carries on the way out (Global has none).
std::string_view tag_name(Chan c) {
    switch (c) {
        case Chan::Selling: return "selling";
        case Chan::Buying: return "buying";
        case Chan::Lfp: return "looking-for-party";
        default: return {};
    }
}

std::string post_line(Chan c, std::string_view message) {
    // Global goes out without a tag, and parse_post reads an untagged post as Global. The other
    // channels need a name from tag_name, so callers pass public channels only.
    if (c == Chan::Global) return "/post " + std::string(message);
    return "/post [#" + std::string(tag_name(c)) + "] " + std::string(message);
}



// The joiner 0x200D and the variation selector 0xFE0F count too, so plain_emoji leaves no
// invisible remains of a composed emoji.
bool emoji(char32_t c) {
    return (c >= 0x2600 && c <= 0x27BF) || (c >= 0x2B00 && c <= 0x2BFF) || (c >= 0x1F000 && c <= 0x1FAFF) ||
           c == 0x200D || c == 0xFE0F;
}

}  // namespace

PostState post_state(const ChatWin& win, std::uint16_t level) {
    if (win.selected < win.tabs.size()) {
        const Tab& tab = win.tabs[win.selected];
        if (tab.is_thread()) return PostState::Open;
        // Only a tab of exactly one of these channels is read only; a mixed tab goes on to the
        // level check on its target.
        if (tab.only(Chan::Notice) || tab.only(Chan::System)) return PostState::ReadOnly;
    }
    const Target target = win.target();
    const Chan* chan = std::get_if<Chan>(&target.to);
    // The level closes public channels alone. A whisper target leaves chan null and stays open.
    if (level < POST_LEVEL && chan && chan->is_public()) return PostState::Shut;
    return PostState::Open;
}

std::string_view post_state_word(PostState state) {
    switch (state) {
        case PostState::Shut: return "shut: posting opens at level 10";
        case PostState::ReadOnly: return "read only: nobody writes here";
        default: return "open";
    }
}

bool is_post(std::string_view text) {
    if (!starts_ci(text, "/post")) return false;
    // "/post" alone or followed by white space counts, while "/poster" does not. The size test
    // comes first, so byte 5 exists when space_at reads it.
    return text.size() == 5 || space_at(text, 5) > 0;
}

std::string tag_post(std::string_view text) {
    if (!starts_ci(text, "/post ")) return std::string(text);
    const std::string_view rest = text::trim_start(text.substr(6));
    // A post already in the "[#selling]" form starts with '[' and is returned as it stands.
    if (rest.empty() || rest.front() != '#') return std::string(text);
    // The search starts after the '#'. "/post #lfp need healer" gives end 4, the word "lfp" and in
    // the end "/post [#looking-for-party] need healer".
    const std::size_t end = first_space(rest, 1);
    const std::string_view word = rest.substr(1, end - 1);
    std::string_view message;
    if (end < rest.size()) message = text::trim_start(rest.substr(end + space_at(rest, end)));
    const auto chan = typed_tag(word);
    // An unknown word is no tag: the whole line stays as typed, '#' included.
    if (!chan) return std::string(text);
    return post_line(*chan, message);
}

Outgoing outgoing(const Target& target, std::string_view text) {
    if (const std::string* p = target.partner()) {
        // In a thread only '/' leaves the whisper; a line starting with '@' or '~' still goes to
        // the partner.
        if (text.starts_with('/')) return {std::string(text), std::nullopt};
        return {std::string(text), *p};
    }
    // A line that brings its own prefix keeps it whatever the tab's channel, so "~hi" typed in a
    // Party tab does not become "~~hi".
    if (text.starts_with('/') || text.starts_with('@') || text.starts_with('~')) return {std::string(text), std::nullopt};
    const Chan c = std::get<Chan>(target.to);
    switch (c) {
        case Chan::Party: return {"~" + std::string(text), std::nullopt};
        case Chan::Guild: return {"@" + std::string(text), std::nullopt};
        case Chan::Global:
        case Chan::Selling:
        case Chan::Buying:
        case Chan::Lfp: return {post_line(c, text), std::nullopt};
        default: return {std::string(text), std::nullopt};
    }
}

Post parse_post(std::string_view text) {
    Post p{"[POST]", Chan::Global, {}};
    std::string_view rest = text;
    // A speaker is a non-empty run without spaces before the first ": ". "Ann: axe" gives "Ann",
    // but "want to buy: axe" stays whole under "[POST]".
    if (auto colon = text.find(": "); colon != std::string_view::npos && colon > 0 &&
                                      text.substr(0, colon).find(' ') == std::string_view::npos) {
        p.speaker = std::string(text.substr(0, colon));
        rest = text.substr(colon + 2);
    }
    // Set before the tag is looked at, so the early returns below keep the full text, an unclosed
    // or unknown tag included.
    p.message = std::string(rest);
    if (!rest.starts_with("[#")) return p;
    const std::size_t close = rest.find(']', 2);
    if (close == std::string_view::npos) return p;
    // For "[#selling] axe" close is 9, and the 7 bytes from index 2 are "selling".
    const std::string_view tag = rest.substr(2, close - 2);
    std::optional<Chan> chan;
    if (same_name(tag, "buying")) chan = Chan::Buying;
    else if (same_name(tag, "selling")) chan = Chan::Selling;
    else if (same_name(tag, "chatting")) chan = Chan::Global;
    else if (same_name(tag, "looking-for-party")) chan = Chan::Lfp;
    if (!chan) return p;
    p.chan = *chan;
    p.message = std::string(text::trim_start(rest.substr(close + 1)));
    return p;
}

bool no_post_wait() { return env::present("VORN_POST_NOWAIT"); }

std::optional<std::uint32_t> post_wait(std::optional<float> last, float now, bool no_wait) {
    if (no_wait || !last) return std::nullopt;
    const float w = *last - now + POST_WAIT;
    // Written as a negation so that a NaN also means no wait.
    if (!(w > 0)) return std::nullopt;
    // Rounded up, so 0.2 s left reads as 1 and a running wait never reads as 0.
    return num::saturate<std::uint32_t>(std::ceil(w));
}

std::optional<std::uint32_t> post_wait(std::optional<float> last, float now) {
    return post_wait(last, now, no_post_wait());
}

bool vanilla_flood(std::string_view text, std::string_view notice, std::string_view prefix) {
    // With an empty notice the tail would be a single space, and any text ending in one would
    // match.
    if (notice.empty()) return false;
    const std::string tail = " " + std::string(notice);
    const std::string tagged = " " + std::string(prefix) + tail;
    // True when the notice ends the text without the prefix right before it: with prefix "P" and
    // notice "N", "x N" matches and "x P N" does not.
    return text.ends_with(tail) && !text.ends_with(tagged);
}

std::string plain_emoji(std::string_view text) {
    bool any = false;
    // Looks first, so a text without emoji comes back byte for byte instead of being decoded and
    // encoded again.
    for (std::size_t i = 0; i < text.size() && !any;) any = emoji(text::next_char(text, i));
    if (!any) return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = text::next_char(text, i);
        if (!emoji(c)) {
            text::append_utf8(out, c);
            continue;
        }
        // An emoji missing from SMILEYS adds nothing and so vanishes from the text.
        for (const Emoji& s : SMILEYS)
            if (s.c == c) {
                out += s.ascii;
                break;
            }
    }
    return out;
}

bool muted(std::span<const std::string> list, std::string_view name) {
    // Server notices have an empty speaker and must not be muted, even by an empty entry in the
    // list.
    if (name.empty()) return false;
    for (const std::string& m : list)
        if (same_name(m, name)) return true;
    return false;
}

std::optional<Defense> self_defense(std::string_view text) {
    constexpr std::string_view BEGIN = "Self defense is initiated by ";
    constexpr std::string_view TO = "'s attack to ";
    // 30 is the 29 bytes of BEGIN plus the '!', so the length taken below cannot wrap under zero.
    if (text.starts_with(BEGIN) && text.size() >= 30 && text.ends_with('!')) {
        const std::string_view mid = text.substr(BEGIN.size(), text.size() - BEGIN.size() - 1);
        if (auto at = mid.find(TO); at != std::string_view::npos)
            return DefenseBegins{std::string(mid.substr(0, at)), std::string(mid.substr(at + TO.size()))};
    }
    constexpr std::string_view OF = "Self defense of ";
    constexpr std::string_view END = " diminishes.";
    constexpr std::string_view AGAINST = " against ";
    // OF is 16 bytes and END 12. "Self defense of diminishes." passes both text tests by sharing
    // one space, but has 27 bytes; without the size test the subtraction would wrap.
    if (text.starts_with(OF) && text.ends_with(END) && text.size() >= 28) {
        const std::string_view mid = text.substr(OF.size(), text.size() - OF.size() - END.size());
        if (auto at = mid.find(AGAINST); at != std::string_view::npos)
            return DefenseEnds{std::string(mid.substr(0, at)), std::string(mid.substr(at + AGAINST.size()))};
    }
    return std::nullopt;
}

std::optional<std::pair<std::string, std::string>> party_line(std::string_view text) {
    constexpr std::string_view PARTY = "[Party] ";
    constexpr std::string_view PICKED = " picked up ";
    if (!text.starts_with(PARTY)) return std::nullopt;
    const std::string_view rest = text.substr(PARTY.size());
    // Both the name and the item must be non-empty; otherwise the line is treated as ordinary
    // party talk.
    if (auto at = rest.find(PICKED); at != std::string_view::npos && at > 0 && at + PICKED.size() < rest.size()) {
        const std::string name(rest.substr(0, at));
        const std::string item(rest.substr(at + PICKED.size()));
        return std::pair{name, i18n::fill(i18n::tr("chatwin.name_picked_up_item"), {{"name", name}, {"item", item}})};
    }
    const std::size_t blank = rest.find(' ');
    // The first word is the speaker, less its colons; a line of one word has none.
    std::string_view speaker = blank == std::string_view::npos ? std::string_view{} : rest.substr(0, blank);
    while (speaker.ends_with(':')) speaker.remove_suffix(1);
    // Compared after the colons are gone, so "Rules:" is also left without a speaker.
    if (speaker == "Rules") speaker = {};
    // The text keeps the speaker's name: "[Party] Ann: hi" gives "Ann" and "Ann: hi".
    return std::pair{std::string(speaker), std::string(rest)};
}

}  // namespace chatwin
