// gm::lines: the console's only reader of the server. Notices beginning "#who " build the
// players list (begin, one notice per player, end); any other notice shortly after a command
// is that command's answer.
#include <fmt/format.h>

#include <algorithm>
#include <ranges>

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "gm/systems.hpp"
#include "windows/character.hpp"

namespace gm {

namespace {

// Splits on runs of space, tab, newline and carriage return, so repeated blanks never yield an
// empty word: " a  b" gives "a" and "b". The words are views into s and must not outlive its
// storage.
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < s.size() && !(s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
        if (i > start) out.push_back(s.substr(start, i - start));
    }
    return out;
}

// Matches lower case exactly. None makes read_who refuse the whole player line.
std::optional<Kind> kind_of(std::string_view w) {
    if (w == "gm") return Kind::Gm;
    if (w == "real") return Kind::Real;
    if (w == "ai") return Kind::Ai;
    return std::nullopt;
}

}  // namespace

std::optional<std::string> notice_text(std::span<const std::uint8_t> f) {
    // The size test stands first because the indexed bytes and subspan(13) rely on it. A frame of
    // exactly 13 bytes has no text and is refused.
    if (f.size() <= 13 || f[0] != 0xC1 || f[2] != 0x0D || f[3] != 0x01) return std::nullopt;
    const auto tail = f.subspan(13);
    // The text ends at the first zero byte. Without one, find returns the end and the whole tail
    // is taken.
    const auto end = std::ranges::find(tail, std::uint8_t{0});
    return text::lossy(tail.first(std::size_t(end - tail.begin())));
}

// The number of words picks the shape: one for "end", three for "begin", nine for a player. A
// player called "end" is therefore still read as a player, and one bad number refuses the line.
std::optional<WhoLine> read_who(std::string_view t) {
    if (!t.starts_with("#who ")) return std::nullopt;
    const std::vector<std::string_view> w = words(t.substr(5));
    if (w.size() == 1 && w[0] == "end") return WhoLine{who::End{}};
    if (w.size() == 3 && w[0] == "begin") {
        const auto server = text::parse_uint<std::uint8_t>(w[1]);
        const auto count = text::parse_uint<std::uint64_t>(w[2]);
        if (!server || !count) return std::nullopt;
        return WhoLine{who::Begin{*server, *count}};
    }
    // The words come as name, account, level, class, map, x, y, kind, pk. Who is filled in another
    // order (level, map, kind, class), so keep the two apart when adding a value.
    if (w.size() != 9) return std::nullopt;
    const auto level = text::parse_uint<std::uint16_t>(w[2]);
    const auto cls = text::parse_uint<std::uint8_t>(w[3]);
    const auto map = text::parse_uint<std::uint16_t>(w[4]);
    const auto x = text::parse_uint<std::uint8_t>(w[5]), y = text::parse_uint<std::uint8_t>(w[6]);
    const auto kind = kind_of(w[7]);
    const auto pk = text::parse_uint<std::uint8_t>(w[8]);
    if (!level || !cls || !map || !x || !y || !kind || !pk) return std::nullopt;
    // Name and account are copied, since the words only view the notice text.
    return WhoLine{Who{std::string(w[0]), std::string(w[1]), *level, *map, *kind, *cls, *x, *y, *pk}};
}

namespace {

// Room kept for an announced count: a hostile count must not make a huge reservation.
constexpr std::uint64_t MOST_RESERVED = 1000;
// Players kept from one answer; the rest are dropped with a log line.
constexpr std::size_t MOST_PLAYERS = 5000;

void end(Console& c, double now) {
    // An "end" that arrives after the question but without a "begin" gives an empty list, which
    // still counts as an answer.
    std::vector<Who> list = c.pending ? std::move(*c.pending) : std::vector<Who>{};
    c.pending.reset();
    const auto count = [&](Kind k) { return std::ranges::count(list, k, &Who::kind); };
    const auto gms = count(Kind::Gm), ais = count(Kind::Ai);
    // Real players are what remains: 10 in the list with 2 GM and 3 AI makes 5.
    engine::log::info("gm: /who -> {} online on server {}: {} GM, {} real, {} AI", list.size(), c.server, gms,
                      std::int64_t(list.size()) - gms - ais, ais);
    for (const Who& w : list)
        engine::log::info("gm: who {} ({}) lv {} {} map {} at {},{} {}", text::debug_cut(w.name), text::debug_cut(w.account),
                          w.level, windows::class_name(w.class_), w.map, w.x, w.y, kind_name(w.kind));
    if (list.size() >= MOST_PLAYERS) engine::log::info("gm: /who answer held at {} players", MOST_PLAYERS);
    // The list is swapped in whole, so the old one stays on show while a new one is being
    // received.
    c.players = std::move(list);
    c.who_at = now;
    c.asked_at.reset();
    c.who_state = WhoState::Answers;
    // Counted after the new list is in place, so the scroll position fits it: a top of 40 with 12
    // rows becomes 11.
    const std::size_t rows = c.rows().size();
    c.player_top = rows == 0 ? 0 : std::min<std::uint32_t>(c.player_top, std::uint32_t(rows - 1));
    c.dirty = true;
}

}  // namespace

void take_notice(Console& c, std::string_view t, double now) {
    // A notice that begins "#who " but can't be read falls through to the answer check below, like
    // other text.
    if (const auto w = read_who(t)) {
        // Only the answer to a /who this console asked rebuilds the list; another notice of the
        // same shape (a player's chat made to look like one, a late answer) is dropped.
        if (!c.asked_at && !c.pending) {
            // Stray begin and end lines are logged, stray player lines are not, so a long unasked
            // list can't fill the log.
            if (!std::holds_alternative<Who>(*w)) engine::log::info("gm: /who answer nobody asked for, dropped: {}", text::debug_cut(t));
            return;
        }
        if (const auto* b = std::get_if<who::Begin>(&*w)) {
            // A second "begin" discards a half-received list and starts again.
            c.pending.emplace();
            // The count sets the reservation only. It is never compared with the number of players
            // that arrive.
            c.pending->reserve(std::size_t(std::min(b->count, MOST_RESERVED)));
            c.server = b->server;
        } else if (const auto* p = std::get_if<Who>(&*w)) {
            if (!c.pending) return;
            if (c.pending->size() >= MOST_PLAYERS) return;
            c.pending->push_back(*p);
        } else {
            end(c, now);
        }
        return;
    }
    // send opens this window: a command at 100 s takes notices as its answer until just before 104
    // s.
    if (c.answer_until > now) {
        engine::log::info("gm: answer: {}", text::debug_cut(t));
        c.say(std::string(t), ANSWER);
    }
}

void lines(ecs::MessageReader<online::NetEvent> events, ecs::ResMut<Console> console,
           ecs::Res<engine::time::Time<>> time) {
    const double now = time->elapsed_secs_f64();
    for (const online::NetEvent& e : events.read()) {
        const auto* raw = std::get_if<net::Event::Raw>(&e.event);
        if (!raw) continue;
        if (const auto t = notice_text(raw->frame)) take_notice(*console, *t, now);
    }
}

}  // namespace gm
