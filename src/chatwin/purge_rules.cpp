// Chat purges' rules: the front's rule list read, the lines a rule takes, a history file's text
// without them, and the ids of the rules carried out ("chat/purged.txt"). Pure.
#include <algorithm>

#include "chatwin/formats.hpp"
#include "chatwin/purge.hpp"
#include "engine/base/text.hpp"

namespace chatwin {

namespace {

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece, so
// the result has at least one. The pieces are views into `s`, whose text must outlive them.
std::vector<std::string_view> split(std::string_view s, char at) {
    std::vector<std::string_view> out;
    while (true) {
        const auto i = s.find(at);
        out.push_back(s.substr(0, i));
        if (i == std::string_view::npos) return out;
        s.remove_prefix(i + 1);
    }
}

// Lines split at line feeds, a carriage return before one dropped.
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> out;
    while (!text.empty()) {
        // Text after the last line feed counts as a line only when it is not empty: "a\nb" and
        // "a\nb\n" both give "a" and "b".
        const auto nl = text.find('\n');
        std::string_view l = text.substr(0, nl);
        if (nl != std::string_view::npos && l.ends_with('\r')) l.remove_suffix(1);
        out.push_back(l);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return out;
}

std::string chan_word(Chan c) {
    std::string_view label = c.label();
    while (label.starts_with('#')) label.remove_prefix(1);
    return text::to_lower(label);
}

}  // namespace

// [SECTION] Rules

std::vector<Purge> parse_purges(std::string_view body) {
    std::vector<Purge> out;
    for (std::string_view line : lines_of(body)) {
        if (out.size() >= MOST_RULES) break;
        std::vector<std::string_view> f = split(line, '\t');
        // Id, from, to and channel are required; names and words are optional fifth and sixth
        // fields, and further ones are ignored. "7, 100, 200, all, Bob" split by tabs takes lines
        // of "bob" from second 100 to 200.
        if (f.size() < 4) continue;
        for (auto& x : f) x = text::trim(x);
        Purge p;
        p.id = std::string(f[0]);
        auto from = text::parse_uint<std::uint64_t>(f[1]);
        auto to = text::parse_uint<std::uint64_t>(f[2]);
        // The id must not be empty: apply_list remembers rules by it, to rewrite the files once.
        if (p.id.empty() || !from || !to) continue;
        p.from = *from;
        p.to = *to;
        p.chan = text::to_lower(f[3]);
        if (f.size() > 4)
            for (std::string_view n : split(f[4], ','))
                if (auto t = text::trim(n); !t.empty()) p.names.push_back(text::to_lower(t));
        if (f.size() > 5) p.words = text::to_lower(f[5]);
        out.push_back(std::move(p));
    }
    return out;
}

bool Purge::takes(const Entry& e) const {
    // An entry with time 0 is never taken, not even by a rule whose `from` is 0.
    if (e.at == 0 || e.at < from || e.at > to) return false;
    // "all" leaves whispers out; a rule reaches them only by naming their channel's own label.
    if (chan_word(e.chan) != chan && !(chan == "all" && e.chan != Chan::Whisper)) return false;
    const std::string body = (names.empty() && words.empty()) ? std::string() : text::to_lower(e.text);
    if (!names.empty()) {
        const std::string speaker = text::to_lower(e.speaker);
        // A name also matches as the first word of the text: "bob" takes "Bob has left" but not
        // "Bobby has left", nor a text that is just "Bob".
        const bool named = std::ranges::any_of(names, [&](const std::string& n) {
            return speaker == n || (body.starts_with(n) && body.size() > n.size() && body[n.size()] == ' ');
        });
        if (!named) return false;
    }
    return words.empty() || body.find(words) != std::string::npos;
}

std::size_t purge_lines(std::vector<Entry>& entries, std::span<const Purge> rules) {
    return std::erase_if(entries, [&](const Entry& e) {
        return std::ranges::any_of(rules, [&](const Purge& r) { return r.takes(e); });
    });
}

std::optional<std::string> purge_file_text(std::string_view text, const Purge& rule, std::size_t& removed) {
    std::string kept;
    std::size_t dropped = 0;
    for (std::string_view line : lines_of(text)) {
        // A line entry_of cannot read as an entry is kept, so the file's other records survive the
        // rewrite.
        if (auto e = entry_of(line); e && rule.takes(*e)) {
            ++dropped;
            continue;
        }
        kept.append(line);
        kept += '\n';
    }
    // Set even when nothing is returned; the empty result lets apply_list skip the write.
    removed = dropped;
    if (dropped == 0) return std::nullopt;
    return kept;
}

std::set<std::string> done_ids(std::string_view text) {
    std::set<std::string> done;
    for (std::string_view id : lines_of(text))
        if (done.size() < MOST_DONE) done.emplace(id);
    return done;
}

}  // namespace chatwin
