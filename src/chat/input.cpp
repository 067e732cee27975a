// The chat input line's keys: open, send, recall, edit, and the chat box's own keys.
#include "chat/input.hpp"

#include "chat/say.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"

namespace chat {

using engine::input::Key;
using engine::input::NamedKey;

namespace {

// Leaves the message text alone, so a caller that wants it gone clears it first. Dropping on_to
// makes the next opening start in the message box.
void close(LineState& s) {
    s.chat.on_to = false;
    s.typing.chat = false;
    s.log.frame_open = false;
    s.log.lines_changed = true;
}

void send(LineState& s) {
    Chat& c = s.chat;
    const std::string trimmed(text::trim(c.text));
    // This test comes before the text is cleared: a post refused for its wait leaves the line open
    // with the draft intact.
    if (chatwin::is_post(chatwin::tag_post(trimmed))) {
        if (auto wait = chatwin::post_wait(s.gate.last_post, s.now)) {
            engine::log::info("chat: post waits {} s", *wait);
            s.log.push(i18n::fill(i18n::tr("chat.you_can_post_again_in"), {{"left", *wait}}), NOTICE_BLUE);
            return;
        }
    }
    // Cleared before the empty test, so a line of blanks is emptied too and Enter on it just
    // closes the line.
    c.text.clear();
    if (trimmed.empty()) {
        c.sent_at = c.names_at = 0;
        close(s);
        return;
    }
    const bool slash = trimmed.starts_with('/');
    std::optional<std::string> target;
    // A slash line is not turned into a whisper, even with a name filled in.
    if (c.whisper && !c.to.empty() && !slash) target = c.to;
    std::string out = trimmed;
    // On channel 1 "hi" goes out as "~hi". line_limit holds back one byte for this prefix, so a
    // 59-byte text still fits in 60.
    if (!target && !slash) {
        if (c.channel == 1) out = "~" + trimmed;
        else if (c.channel == 2) out = "@" + trimmed;
    }
    if (target) remember(c.names, *target);
    else remember(c.sent, out);
    engine::log::info("chat: sent from the line: {}", out);
    // Without a list to receive it the line is still remembered, cleared and closed.
    if (s.said) s.said->push_back(Said{out, target});
    // Zero makes the next ArrowUp wrap round to the last entry of either list.
    c.sent_at = c.names_at = 0;
    close(s);
}

void recall(Chat& c, bool up) {
    std::vector<std::string>& list = c.on_to ? c.names : c.sent;
    std::size_t& at = c.on_to ? c.names_at : c.sent_at;
    const std::size_t n = list.size();
    // An empty list would make the modulo below divide by zero.
    if (n == 0) return;
    // Adding n before subtracting keeps the unsigned index from wrapping below zero: with 3
    // entries, up from 0 gives (0 + 3 - 1) % 3 = 2, and down from 2 gives 0.
    at = up ? (at + n - 1) % n : (at + 1) % n;
    std::string& box = c.on_to ? c.to : c.text;
    box = list[at];
    caret::Caret& car = c.on_to ? c.to_caret : c.text_caret;
    car.sync(box);
    car.at = text::char_count(box);
}

void page(ChatLog& log, bool up) {
    const std::size_t shown = log.shown_lines();
    // With 20 lines shown and 6 rows the highest scroll is 14, so paging up from 12 stops at 14
    // and paging down from 4 stops at 0. Paging down is capped as well, in case fewer lines are
    // shown than before.
    const std::size_t highest = shown > log.rows ? shown - log.rows : 0;
    if (up) log.scroll = std::min(highest, log.scroll + log.rows);
    else log.scroll = std::min(highest, log.scroll > log.rows ? log.scroll - log.rows : 0);
    log.lines_changed = true;
    engine::log::info("chat: scrolled back {}", log.scroll);
}

bool control_char(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

}  // namespace

// Judges the candidate, not the current text, because a slash typed at the front lifts the
// reservation for the prefix.
std::size_t line_limit(const Chat& c, std::string_view candidate) {
    if (c.channel == 0 || candidate.starts_with('/') || (c.whisper && !c.to.empty())) return LINE_BYTES;
    return LINE_BYTES - 1;  // room for the channel's prefix
}

void type_into(Chat& c, std::string_view typed) {
    const bool to = c.on_to;
    std::string& box = to ? c.to : c.text;
    caret::Caret& car = to ? c.to_caret : c.text_caret;
    car.insert(box, typed, [&](std::string_view cand) {
        if (to) return cand.size() <= NAME_BYTES;
        return cand.size() <= line_limit(c, cand);
    });
}

// The mode's number serves both as index into NAMES and as channel, so the order of SayTo and of
// this table must agree.
void open_to(LineState& s, SayTo mode) {
    static constexpr std::array<std::string_view, 4> NAMES{"Normal", "Party", "Guild", "Whisper"};
    Chat& c = s.chat;
    s.typing.chat = true;
    c.on_to = false;
    if (mode == SayTo::Whisper) {
        c.whisper = true;
        c.to = c.names.empty() ? std::string() : c.names.back();
        // With no remembered name the keyboard starts in the name box; otherwise the player can
        // type the message at once.
        c.on_to = c.to.empty();
    } else {
        c.channel = static_cast<std::uint8_t>(mode);
    }
    engine::log::info("chat: the line opens on {} (channel {}, name \"{}\")", NAMES[static_cast<std::size_t>(mode)],
                      c.channel, c.to);
}

void open_whisper(LineState& s, std::string_view name) {
    s.chat.to = std::string(name);
    s.chat.whisper = true;
    s.chat.on_to = false;
    s.typing.chat = true;
}

namespace {

// The chat box's function keys: F2 whispers only, F3 the whisper mode, F4 the log's height,
// F5 the log's frame. True when the press was one of them.
bool function_key(LineState& s, const Press& p) {
    Chat& c = s.chat;
    ChatLog& log = s.log;
    const Key& k = p.key;
    // A held key would otherwise flip these switches over and over.
    if (p.repeat) return false;
    if (k.is(NamedKey::F2)) {
        log.whispers_only = !log.whispers_only;
        log.scroll = 0;
        log.lines_changed = true;
        engine::log::info("chat: showing {} messages", log.whispers_only ? "whisper" : "all");
        return true;
    }
    if (k.is(NamedKey::F3)) {
        // Leaving whisper mode hands the keyboard back to the message box.
        if (c.whisper) c.on_to = false;
        c.whisper = !c.whisper;
        return true;
    }
    if (k.is(NamedKey::F4) && log.frame_open) {
        // The height runs 3, 6, 9, 12, 15 and then back to 3.
        log.rows = log.rows > 14 ? 3 : log.rows + 3;
        log.lines_changed = true;
        engine::log::info("chat: log {} lines", log.rows);
        return true;
    }
    if (k.is(NamedKey::F5) && s.typing.chat) {
        log.frame_open = !log.frame_open;
        log.lines_changed = true;
        return true;
    }
    return false;
}

// Editing the open line: recall, the caret's keys, then the typed characters.
void edit(Chat& c, const Press& p) {
    const Key& k = p.key;
    if (k.is(NamedKey::ArrowUp) || k.is(NamedKey::ArrowDown)) {
        recall(c, k.is(NamedKey::ArrowUp));
        return;
    }
    std::string& box = c.on_to ? c.to : c.text;
    caret::Caret& car = c.on_to ? c.to_caret : c.text_caret;
    car.sync(box);
    // The caret gets the key first; a key it uses must not also be typed as text.
    if (car.key(box, k, p.ctrl, p.command) || !p.text) return;
    std::string typed;
    for (char32_t ch : text::decode(*p.text))
        if (!control_char(ch)) text::append_utf8(typed, ch);
    type_into(c, typed);
}

}  // namespace

bool press(LineState& s, const Press& p) {
    Chat& c = s.chat;
    const bool open = s.typing.chat;
    const Key& k = p.key;
    if (k.is(NamedKey::Enter)) {
        if (open) send(s);
        else if (!s.chat_win_open) s.typing.chat = true;
        return false;
    }
    if (k.is(NamedKey::Tab) && open) {
        // Outside whisper mode this always lands on the message box.
        c.on_to = c.whisper && !c.on_to;
        return false;
    }
    if ((k.is(NamedKey::PageUp) || k.is(NamedKey::PageDown)) && s.log.frame_open) {
        page(s.log, k.is(NamedKey::PageUp));
        return false;
    }
    if (k.is(NamedKey::Escape) && open) {
        // Only the message is dropped; the whisper name stays for the next opening.
        c.text.clear();
        close(s);
        return true;
    }
    // Function keys are tried even with the line closed, though F5 itself asks for an open line.
    // What they don't take is editing, and only for an open line.
    if (!function_key(s, p) && open) edit(c, p);
    return false;
}

}  // namespace chat
