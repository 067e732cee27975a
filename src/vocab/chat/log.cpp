// The chat log: system lines, lines said by players, the chat box's split and scroll rules,
// and the queue for the chat window.
#include "vocab/chat/log.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>

#include "vocab/chatwin/rules.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "tooltip/texts.hpp"

namespace chat {
namespace {

using chatwin::Chan;

constexpr std::uint32_t LOOT_WORD = 918;    // ends the classic loot lines
constexpr std::uint32_t LOOT_PREFIX = 224;  // stands before it in the client's own loot lines

constexpr std::string_view KIND_NAMES[] = {"Normal", "Long", "Whisper", "Party", "Guild", "Alliance", "Gm", "System"};
// Kind::text indexes the names by the kind's code, so a plain kind added before Post needs its
// name here, in the same order.
static_assert(std::size(KIND_NAMES) == Kind::Post, "a name per plain kind");

// Normal and Long fall through to General, and so does Post, whose real channel add_to takes from
// the parsed text.
Chan channel_of(Kind::Tag tag) {
    switch (tag) {
        case Kind::Whisper: return Chan::Whisper;
        case Kind::Party: return Chan::Party;
        case Kind::Guild:
        case Kind::Alliance: return Chan::Guild;
        case Kind::Gm: return Chan::Notice;
        case Kind::System: return Chan::System;
        default: return Chan::General;
    }
}

// The default tabs the log routes against: the player's own tabs play no part.
const std::vector<chatwin::Tab>& default_tabs() {
    static const std::vector<chatwin::Tab> tabs = chatwin::default_tabs();
    return tabs;
}

// Plain substring search, case-sensitive; an empty word matches every text.
bool contains(std::string_view hay, const std::vector<std::string>& words) {
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return hay.find(w) != std::string_view::npos; });
}

}  // namespace

std::string Kind::text() const {
    if (auto c = chan()) return fmt::format("Post({})", c->name());
    return std::string(KIND_NAMES[code_]);
}

// Both halves are views into `text`, so the caller must keep that string alive and unchanged while
// it uses them. Lengths count characters, while the cut itself is a byte offset.
Split split_line(std::string_view speaker, std::string_view text) {
    const std::size_t chars = text::char_count(text);
    // The 3 is added to the speaker's length: a speaker of 4 characters uses 7 of the 50 and
    // leaves 43 for the text.
    const std::size_t used = speaker.empty() ? 0 : text::char_count(speaker) + 3;
    const std::size_t budget = used >= LINE_BUDGET ? 0 : LINE_BUDGET - used;
    if (chars <= SHORT_LINE || chars <= budget) return {text, std::nullopt};
    std::size_t cut = text::cut_chars(text, budget).size();
    // Moves the cut back to the last blank before it, so no word is broken. A blank at position 0
    // is ignored, as it would leave the first half empty; without a usable blank the word is cut
    // at the budget.
    if (auto blank = text.substr(0, cut).rfind(' '); blank != std::string_view::npos && blank > 0) cut = blank;
    return {text.substr(0, cut), text::trim_start(text.substr(cut))};
}

void ChatLog::push(std::string text, Colour colour) {
    if (text.empty()) return;
    // The loot test decides only about the window; the strip gets the line either way. The entry
    // takes a copy, because the text is moved into the strip afterwards.
    if (!chatwin::vanilla_flood(text, tooltip::gt(LOOT_WORD), tooltip::gt(LOOT_PREFIX)))
        queue(chatwin::Entry::make(Chan::System, {}, {}, text));
    system_line(std::move(text), colour);
}

void ChatLog::system_line(std::string text, Colour colour) {
    // What the player reads, for the scripted runs that check a refusal is said on screen.
    engine::log::debug("chat: system line {}", text::debug(text));
    strip.push_back(StripLine{std::move(text), colour, std::chrono::steady_clock::now()});
    while (strip.size() > MAX_STRIP) strip.pop_front();
    strip_changed = true;
}

void ChatLog::event(std::string_view speaker, std::string text) {
    queue(chatwin::Entry::make(Chan::System, std::string(speaker), {}, text));
    // System is in `hidden` by default, so until that changes an event reaches the window's queue
    // and not the strip.
    if (std::find(hidden.begin(), hidden.end(), Chan::System) != hidden.end()) return;
    system_line(std::move(text), NOTICE_BLUE);
}

// Runs in a fixed order: find speaker and channel, drop muted names, queue for the window, then
// apply the box's own rules. A line that the hidden channels or the filter words keep out of the
// box has therefore already reached the window.
void ChatLog::add_to(Kind kind, std::string_view speaker, std::string_view partner, std::string_view text) {
    Kind::Tag tag = kind.tag() == Kind::Long ? Kind::Normal : kind.tag();
    std::string who(speaker);
    std::string said(text);
    Chan chan = channel_of(tag);
    const bool post = speaker == "[POST]";
    // A post arrives under this marker; its real speaker, channel and message are parsed out of
    // the text and replace the values set above.
    if (post) {
        chatwin::Post p = chatwin::parse_post(text);
        who = std::move(p.speaker);
        chan = p.chan;
        said = std::move(p.message);
    }
    std::string with;
    // A whisper without a partner is filed under its speaker.
    if (!post && tag == Kind::Whisper) with = partner.empty() ? who : std::string(partner);
    chatwin::Entry entry = chatwin::Entry::make(chan, who, std::move(with), said);

    // The default All tab holds every channel, so here only a muted speaker makes a line drop out.
    if (!chatwin::routed(default_tabs(), entry, muted)) return;
    if (post) engine::log::info("chat: post in {} from {}: {}", chan.label(), who, said);
    queue(std::move(entry));
    if (std::find(hidden.begin(), hidden.end(), chan) != hidden.end()) {
        engine::log::info("chat: {} line kept out of the log (Show in chat off)", chan.label());
        return;
    }
    // Filter words apply to normal talk alone; one match in the speaker or the text keeps the
    // line.
    if (!post && tag == Kind::Normal && !filter.empty() && !contains(who, filter) && !contains(said, filter)) return;

    const Kind stored = post ? Kind::post(chan) : Kind(tag);
    const Instant now = std::chrono::steady_clock::now();
    const Split halves = split_line(who, said);
    if (halves.second) {
        // `halves` points into `said`, which is why this branch copies both parts and leaves
        // `said` in place.
        std::string rest(*halves.second);
        append(std::move(who), std::string(halves.first), stored, now);
        append({}, std::move(rest), stored, now);
    } else {
        append(std::move(who), std::move(said), stored, now);
    }
    while (lines.size() > MAX_LINES) lines.pop_front();
    // Dropping old lines can leave the view scrolled past the end, so it is clamped after the
    // trim.
    scroll = std::min(scroll, max_scroll());
    lines_changed = true;
}

void ChatLog::append(std::string speaker, std::string text, Kind kind, Instant at) {
    lines.push_back(Line{std::move(speaker), std::move(text), at, kind});
    // Keeps a scrolled view on the same lines: 5 back becomes 6 when a line arrives below. In
    // whispers-only mode other kinds are not shown and must not shift it.
    if (scroll > 0 && (!whispers_only || kind == Kind::Whisper)) ++scroll;
}

void ChatLog::scroll_by(std::ptrdiff_t delta) {
    constexpr std::size_t TOP = std::numeric_limits<std::size_t>::max();
    std::size_t s = scroll;
    if (delta >= 0) {
        const auto d = static_cast<std::size_t>(delta);
        // Adds up to the largest value instead of wrapping round; the clamp below then brings it
        // into range.
        s = d > TOP - s ? TOP : s + d;
    } else {
        // For -3 this gives 2 + 1 = 3.
        const std::size_t d = static_cast<std::size_t>(-(delta + 1)) + 1;  // no overflow at the minimum
        s = d > s ? 0 : s - d;
    }
    scroll = std::min(s, max_scroll());
    lines_changed = true;
}

std::size_t ChatLog::shown_lines() const {
    if (!whispers_only) return lines.size();
    return static_cast<std::size_t>(
        std::count_if(lines.begin(), lines.end(), [](const Line& l) { return l.kind == Kind::Whisper; }));
}

std::size_t ChatLog::max_scroll() const {
    const std::size_t shown = shown_lines();
    // 200 shown lines in a box of 6 rows allow 194; fewer lines than rows allow 0.
    return shown > rows ? shown - rows : 0;
}

std::vector<std::string> ChatLog::tail(std::size_t count) const {
    std::vector<std::string> out;
    const std::size_t skip = lines.size() > count ? lines.size() - count : 0;
    for (std::size_t i = skip; i < lines.size(); ++i)
        out.push_back(fmt::format("[{}] {}: {}", lines[i].kind.text(), lines[i].speaker, lines[i].text));
    for (const StripLine& s : strip) out.push_back(fmt::format("[System] {}", s.text));
    return out;
}

// The window's ingest step empties the queue every frame while the game is played; outside
// it nothing does, so the queue keeps no more of a group than the window could keep.
void ChatLog::queue(chatwin::Entry entry) {
    waiting.push_back(std::move(entry));
    if (waiting.size() <= MAX_WAITING) return;
    // Counts per group first, then removes from the front, so each group over its cap loses its
    // oldest entries and the others lose none. MAX_WAITING is the sum of all group caps, so
    // passing it means at least one group is over its own.
    std::array<std::size_t, Chan::GROUPS> left{};
    for (const auto& e : waiting) ++left[e.chan.group()];
    std::erase_if(waiting, [&](const chatwin::Entry& e) {
        const std::uint8_t g = e.chan.group();
        if (left[g] <= chatwin::group_cap(g)) return false;
        --left[g];
        return true;
    });
}

}  // namespace chat
