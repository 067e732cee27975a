// Deciding what a said line becomes: whispers, macros, slash commands, gestures and lines
// for the server.
#include "chat/send.hpp"

#include "help/reset.hpp"

#include <algorithm>

#include "chat/macros.hpp"
#include "chat/say.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/net.hpp"
#include "tooltip/texts.hpp"
#include "worlds/worlds.hpp"

namespace chat {

namespace {

// Matches whole words: "/move" fits "/move" and "/move x" but not "/mover". The size test runs
// first and keeps the index after it inside the text.
bool matches(std::string_view lower, std::string_view word) {
    if (word.empty() || !lower.starts_with(word)) return false;
    return lower.size() == word.size() || lower[word.size()] == ' ';
}

// Logs the text before moving it into the chat log, as it must not be read afterwards.
void refuse(ChatLog& log, std::string_view line, std::string text, Colour colour = NOTICE_BLUE) {
    engine::log::info("chat: {}: refused ({})", line, text);
    log.push(std::move(text), colour);
}

// The target of a request; logs who it is or that nobody was pointed at.
const Seen* pointed(const Scene& s, std::string_view line) {
    if (s.target) {
        engine::log::info("chat: {} -> {}", line, s.target->name);
        return &*s.target;
    }
    engine::log::info("chat: {}: nobody pointed at", line);
    return nullptr;
}

void run_move(std::string_view line, std::string_view arg, const Scene& s, ChatLog& log, Outcome& out) {
    // Comes before the other checks, so a move with two or more words under the GM buff skips the
    // PK, list, level and zen rules here and leaves the decision to the server.
    if (s.gm_buff && words(arg).size() >= 2) {
        engine::log::info("chat: {}: a GM move, to the server", line);
        out.direct.emplace_back(line);
        return;
    }
    if (s.pk >= 5) {
        engine::log::info("chat: {}: refused, a murderer (PK state {})", line, s.pk);
        log.push(std::string(i18n::tr("menu.murderer_move")), NOTICE_BLUE);
        return;
    }
    const std::optional<menu::Warp> it = menu::find(s.moves, arg);
    // Also guarantees that `it` holds a value for the lines below.
    if (menu::norm(arg).empty() || !it) {
        engine::log::info("chat: {}: refused, not on the Move list (silent)", line);
        return;
    }
    if (!s.world_known(it->map)) {
        log.push(i18n::fill(i18n::tr("chat.args_isn_t_in_this"), {{"args", it->name}}), ORANGE);
        return;
    }
    const std::string lower = text::to_lower(arg);
    // The place names are looked for in the typed argument, not in the list entry. Mount 2 or 3
    // bars "revavo"; "vazeri" needs wings and a mount other than 2, so wings with mount 3 pass.
    const bool dino_or_unicorn = s.mount && (*s.mount == 2 || *s.mount == 3);
    if (dino_or_unicorn && lower.contains("revavo")) return refuse(log, line, tooltip::gt(261));
    if (lower.contains("vazeri") && !(s.wings && !(s.mount && *s.mount == 2)))
        return refuse(log, line, tooltip::gt(263));
    std::uint32_t need = it->level;
    // Classes 4 and 5 need two thirds of the level, rounded down: 50 becomes 33. A need of exactly
    // 400 is kept whole.
    if ((s.class_ == 4 || s.class_ == 5) && need != 400) need = need * 2 / 3;
    if (s.level < need) return refuse(log, line, tooltip::fmt(253, need));
    if (s.zen < it->cost) return refuse(log, line, tooltip::gt(423));
    // Checked last, so a dead player still sees the level or zen refusal first; death itself is
    // only written to the engine log.
    if (s.dead) {
        engine::log::info("chat: /move refused, dead");
        return;
    }
    engine::log::info("chat: {} -> C1 8E index {}", line, it->id);
    out.warp = it->id;
}

using S = social::Social;

// Party and guild invitations go to the pointed player and are announced in the log.
void run_invite(Command kind, std::string_view line, const Scene& s, ChatLog& log, Outcome& out) {
    const bool party = kind == Command::Party;
    // Each bar applies to its own kind: not leading the party stops only party invitations, and
    // being in a guild stops only guild ones.
    if (party && s.party_not_leader) return refuse(log, line, tooltip::gt(257));
    if (!party && s.in_guild) return refuse(log, line, tooltip::gt(255));
    auto t = pointed(s, line);
    if (!t) return;
    out.social.push_back(party ? S{S::Party{t->id}} : S{S::Guild{t->id}});
    log.push(tooltip::fmt(party ? 476 : 477, t->name), NOTICE_BLUE);
}

// Alliance and rivalry between guilds: only a guild member asks.
void run_guild_relation(Command kind, std::string_view line, const Scene& s, ChatLog& log, Outcome& out) {
    if (!s.in_guild) return refuse(log, line, tooltip::gt(1355));
    auto t = pointed(s, line);
    if (!t) return;
    // The last branch takes whatever is neither Alliance nor Rival; run_command passes only
    // RivalOff besides those two.
    if (kind == Command::Alliance) out.social.push_back(S{S::Alliance{t->id}});
    else if (kind == Command::Rival) out.social.push_back(S{S::Rival{t->id}});
    else out.social.push_back(S{S::RivalOff{t->id}});
}

// Buying from a personal store: the pointed player's, or the one named in view.
void run_buy(std::string_view line, std::string_view arg, const Scene& s, ChatLog& log, Outcome& out) {
    // Refused in the log, yet the line still goes to the server as typed.
    if (s.shop_window) {
        refuse(log, line, tooltip::gt(1121));
        out.direct.emplace_back(line);
        return;
    }
    if (arg.empty()) {
        if (auto t = pointed(s, line)) out.social.push_back(S{S::Buy{t->id, t->name}});
        return;
    }
    // Compares the whole argument with the name, ignoring ASCII case, and takes the first living
    // player in the order of `seen`.
    auto it = std::find_if(s.seen.begin(), s.seen.end(),
                           [&](const Seen& p) { return p.player && !p.dead && text::iequal_ascii(p.name, arg); });
    if (it == s.seen.end()) {
        engine::log::info("chat: {}: not in view", line);
        return;
    }
    engine::log::info("chat: {} -> {}", line, it->name);
    out.social.push_back(S{S::Buy{it->id, it->name}});
}

// The log's filter: up to five words; none clears it.
void run_filter(std::string_view arg, ChatLog& log) {
    // Cleared before the words are read, so a new filter replaces the old one and a bare command
    // leaves none. Words past the fifth are ignored.
    log.filter.clear();
    for (std::string_view w : words(arg)) {
        if (log.filter.size() == 5) break;
        log.filter.emplace_back(w);
    }
    log.add_to(Kind::System, "", "", tooltip::gt(log.filter.empty() ? 756 : 755));
}

// The row's argument carries the direction: 0 blocks whispers, another value lets them in.
void run_whispers(const CommandRow& row, ChatLog& log, Chat& chat) {
    engine::log::info("chat: whispers {}", row.arg ? "on" : "off");
    chat.blocked = row.arg == 0;
    log.add_to(Kind::System, "", "", tooltip::gt(row.arg ? 268 : 267));
}

// On event maps only the store titles, moves, the filter and whispers work; the rest goes to
// the server as said.
bool refused_on_event_map(Command kind, std::string_view line, const Scene& s, ChatLog& log, Outcome& out) {
    // A true result means the line has been dealt with and run_command must stop; it has then been
    // both refused in the log and queued in `direct`.
    const bool free_on_events =
        kind == Command::StoreTitles || kind == Command::Move || kind == Command::Filter || kind == Command::Whispers;
    if (!worlds::is_event_map(s.map) || free_on_events) return false;
    refuse(log, line, tooltip::gt(1150));
    out.direct.emplace_back(line);
    return true;
}

void run_command(const CommandRow& row, std::string_view line, std::string_view arg, const Scene& s, ChatLog& log,
                 Chat& chat, Outcome& out) {
    using K = Command;
    // Must precede the switch, or a command barred on event maps would also queue its own request.
    if (refused_on_event_map(row.kind, line, s, log, out)) return;
    switch (row.kind) {
    case K::Trade:
        // The level is tested before the target, so the player learns the reason even with nobody
        // pointed at.
        if (s.level < 6) return refuse(log, line, tooltip::gt(478));
        if (auto t = pointed(s, line)) out.social.push_back(S{S::Trade{t->id}});
        return;
    case K::Party:
    case K::Guild: run_invite(row.kind, line, s, log, out); return;
    case K::Alliance:
    case K::Rival:
    case K::RivalOff: run_guild_relation(row.kind, line, s, log, out); return;
    case K::DuelStart:
        if (s.level < 30) return refuse(log, line, tooltip::fmt(2704, 30), RED);
        if (auto t = pointed(s, line)) out.social.push_back(S{S::DuelStart{t->id, t->name}});
        return;
    case K::DuelStop: out.social.push_back(S{S::DuelStop{}}); return;
    case K::OpenStore:
        if (s.level < 6) return refuse(log, line, tooltip::fmt(1123, 6));
        out.social.push_back(S{S::OpenStore{}});
        return;
    case K::Buy: run_buy(line, arg, s, log, out); return;
    case K::StoreTitles: out.social.push_back(S{S::StoreTitles{row.arg == 1}}); return;
    case K::Move: run_move(line, arg, s, log, out); return;
    case K::Filter: run_filter(arg, log); return;
    case K::Whispers: run_whispers(row, log, chat); return;
    case K::Chat: out.social.push_back(S{S::Chat{}}); return;
    }
}

}  // namespace

// [SECTION] Helpers

std::string_view cut_said(std::string_view t, std::size_t max) { return text::cut_bytes(t, max); }

// Expects text already in lower case. The first matching row wins, so the order of COMMANDS
// decides between rows sharing a word. The returned length counts bytes of the lowered text, which
// decide must allow for.
std::optional<Route> route(std::string_view lower) {
    for (std::size_t r = 0; r < COMMANDS.size(); ++r) {
        const CommandRow& row = COMMANDS[r];
        for (std::uint32_t id : row.texts) {
            if (id == 0) continue;
            const std::string word = text::to_lower(tooltip::gt(id));
            // A text without a leading slash is passed over, so it cannot turn ordinary speech
            // into a command.
            if (!word.starts_with('/')) continue;
            if (matches(lower, word)) return Route{r, word.size()};
        }
        for (std::string_view w : row.words)
            if (matches(lower, w)) return Route{r, w.size()};
    }
    return std::nullopt;
}

// Finds a word anywhere in the line, even inside a longer word, with case as typed. The first
// matching row wins.
std::optional<std::size_t> gesture_of(std::string_view line) {
    for (std::size_t r = 0; r < GESTURES.size(); ++r) {
        const GestureRow& row = GESTURES[r];
        // Empty words are skipped because `contains` is true for an empty string, which would make
        // the row match every line.
        for (std::string_view w : row.words)
            if (!w.empty() && line.contains(w)) return r;
        // The id range includes both ends; GESTURE_GAP is an id inside the numbering that is left
        // out.
        for (std::uint32_t id = row.first; id <= row.last; ++id) {
            if (id == GESTURE_GAP) continue;
            const std::string word = tooltip::gt(id);
            if (!word.empty() && line.contains(word)) return r;
        }
    }
    return std::nullopt;
}

// Class 3 uses the next action for those below 217: 200 becomes 201, while 217 stays. The server's
// byte is the same for all classes. `row` must be a valid index, as gesture_of returns.
std::pair<std::uint64_t, std::uint8_t> gesture_pose(std::size_t row, std::uint32_t class_) {
    const GestureRow& g = GESTURES[row];
    return {g.action + (class_ == 3 && g.action < 217 ? 1 : 0), g.server};
}

// The size byte starts as 0 and is filled in last, once the length is known. With a ten-byte name
// field the total is 14 plus the text, so "hello" gives 19. The size is a single byte, so the text
// must not exceed 241 bytes.
std::vector<std::uint8_t> whisper_packet(std::string_view to, std::string_view line) {
    std::vector<std::uint8_t> p{0xC1, 0, 0x02};
    const std::vector<std::uint8_t> name = net::padded(to, 10);
    p.insert(p.end(), name.begin(), name.end());
    p.insert(p.end(), line.begin(), line.end());
    p.push_back(0);
    p[1] = static_cast<std::uint8_t>(p.size());
    return p;
}

// [SECTION] Deciding

Outcome decide(const Said& said, const Scene& s, ChatLog& log, Chat& chat, Macros& macros) {
    // The first step that claims the line ends the decision: whisper, macro, dropped words, reset
    // reply, command, item help, then speech. Moving a step changes which lines it gets to see.
    Outcome out;
    const std::string line(cut_said(said.text));
    // A whisper is taken before slashes are looked at, so a command typed to a named player is
    // sent as plain text.
    if (said.to) {
        out.packets.push_back(whisper_packet(*said.to, line));
        engine::log::info("chat: whisper to {}: {}", *said.to, line);
        log.add_to(Kind::Whisper, s.name, *said.to, line);
        return out;
    }
    if (line.size() >= 2 && line[0] == '/' && line[1] >= '0' && line[1] <= '9') {
        // Slots follow the keyboard row: "/1" is slot 0, "/9" is slot 8 and "/0" is slot 9.
        const std::size_t slot = line[1] == '0' ? 9 : static_cast<std::size_t>(line[1] - '1');
        // Slash, digit and the separator after them are three characters: a separator of
        // several bytes goes whole, so the slot never starts inside a character.
        std::size_t at = 0;
        for (int i = 0; i < 3 && at < line.size(); ++i) (void)text::next_char(line, at);
        const std::string body = line.substr(at);
        // A limited body is not stored; the full line goes to the server instead.
        if (macro_limited(body)) {
            engine::log::info("chat: {}: not a macro, to the server", line);
            out.direct.push_back(line);
            return out;
        }
        engine::log::info("chat: macro {} = {}", line[1], body);
        // The slot is set before saving so that the save includes it.
        macros.slots[slot] = body;
        macros.save();
        out.macro_saved = true;
        out.click = true;
        return out;
    }
    // Only these words alone, in whatever case and with blanks around them, are swallowed with an
    // empty outcome; "/gm hello" carries on.
    const std::string trimmed = text::to_lower(text::trim(line));
    if (trimmed == "/gm" || trimmed == "/bug") return out;
    if (auto reply = help::reset_reply(line, s.resets_answered)) {
        engine::log::info("chat: {}: no level resets", line);
        log.push(std::move(*reply), NOTICE_BLUE);
        return out;
    }
    // Lowered without trimming, so that offsets from route can be applied to `line`. A line with a
    // leading blank therefore does not match a slash command.
    const std::string lower = text::to_lower(line);
    if (auto r = route(lower)) {
        std::string_view arg;
        // Lowering can change a character's byte length, so the matched length may miss a boundary
        // in `line`. An offset past the end or on a UTF-8 continuation byte (0xA9 & 0xC0 is 0x80)
        // leaves the argument empty. The argument is cut from `line` to keep its typed case.
        if (r->len <= line.size() && (r->len == line.size() || (static_cast<unsigned char>(line[r->len]) & 0xC0) != 0x80))
            arg = text::trim(std::string_view(line).substr(r->len));
        run_command(COMMANDS[r->row], line, arg, s, log, chat, out);
        return out;
    }
    // Asked only after route has failed, so a command word wins over an item of the same name.
    if (auto kind = s.item_kind(line)) {
        engine::log::info("chat: item help {} -> {}/{}", line, kind->first, kind->second);
        out.item_help = kind;
        out.click = true;
        return out;
    }
    if (line.starts_with('/')) engine::log::info("chat: to the server: {}", line);
    // A gesture does not use up the line: it is still said, and when gestures are not allowed only
    // the pose is left out.
    if (auto g = gesture_of(line); g && s.may_gesture) out.gesture = g;
    out.say = line;
    return out;
}

}  // namespace chat
