// The duel frames and how each changes the fight.
#include "duel/duel.hpp"

#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/parse.hpp"

namespace duel {

namespace {

using Frame = std::span<const std::uint8_t>;

// Joins two bytes, high byte first, and clears the top bit: 0x81 0x23 gives 0x0123. There is no
// bounds check, so `parse` must have tested the frame's length first.
std::uint16_t key_at(Frame f, std::size_t at) { return std::uint16_t(((f[at] << 8) | f[at + 1]) & 0x7FFF); }
// The field is a fixed 10 bytes, so `at + 10` must lie within the frame; `parse` makes sure of
// that too.
std::string name_at(Frame f, std::size_t at) { return net::cstr(f.subspan(at, 10)); }

}  // namespace

std::optional<Heard> parse(Frame f) {
    // The size test comes first so that f[0], f[2] and f[3] exist when they are read.
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != 0xAA) return std::nullopt;
    switch (f[3]) {
        case 0x01:
            // Each minimum is the end of the last field read: here the name at 7 plus its 10 bytes
            // makes 17. Longer frames pass and their extra bytes are ignored.
            if (f.size() < 17) return std::nullopt;
            return Heard{Heard::Started{f[4], key_at(f, 5), name_at(f, 7)}};
        case 0x03:
            if (f.size() < 5) return std::nullopt;
            return Heard{Heard::Ended{f[4]}};
        case 0x04:
            if (f.size() < 10) return std::nullopt;
            return Heard{Heard::Score{key_at(f, 4), key_at(f, 6), f[8], f[9]}};
        case 0x07:
            if (f.size() < 30) return std::nullopt;
            return Heard{Heard::Duellists{name_at(f, 6), name_at(f, 16), key_at(f, 26), key_at(f, 28)}};
        case 0x0C:
            if (f.size() < 24) return std::nullopt;
            return Heard{Heard::Finished{name_at(f, 4), name_at(f, 14)}};
        default: return std::nullopt;
    }
}

Applied apply(Fight& fight, const Heard& heard, std::string_view hero, float now) {
    Applied out;
    if (const auto* s = std::get_if<Heard::Started>(&heard.what)) {
        // A nonzero result leaves the fight untouched and asks for no sound.
        if (s->result != 0) return out;
        engine::log::info("duel: on with {} ({})", text::debug(s->name), s->key);
        // Starting from an empty Fight keeps the scores and result of an earlier duel out of this
        // one.
        fight = Fight{};
        fight.me = std::string(hero);
        fight.them = s->name;
        fight.known = true;
        fight.key = s->key;
        fight.running = fight.scoring = true;
        out.sound = "Sound/iDuelStart.wav";
    } else if (const auto* e = std::get_if<Heard::Ended>(&heard.what)) {
        if (e->result != 0) return out;
        engine::log::info("duel: ended, score window gone");
        // `result` is kept, so a result box still on show outlives this frame.
        fight.running = fight.scoring = fight.finished = false;
    } else if (const auto* sc = std::get_if<Heard::Score>(&heard.what)) {
        std::pair<std::uint8_t, std::uint8_t> pair{sc->score_a, sc->score_b};
        // Puts the hero's score first. With opponent key 7, a frame of a=7, b=9 and scores 3, 1
        // becomes mine 1, theirs 3. While the key is unknown the frame's order stands.
        if (fight.known && sc->a == fight.key && sc->b != fight.key) std::swap(pair.first, pair.second);
        if (pair == std::pair{fight.my_score, fight.their_score}) return out;
        engine::log::info("duel: score {} {} - {} {}", text::debug(fight.me), pair.first, pair.second, text::debug(fight.them));
        fight.my_score = pair.first;
        fight.their_score = pair.second;
    } else if (const auto* d = std::get_if<Heard::Duellists>(&heard.what)) {
        std::string a = d->a, b = d->b;
        std::uint16_t ka = d->key_a, kb = d->key_b;
        // The hero may be listed second; names and keys swap together so that `key` stays the
        // opponent's.
        if (b == hero) {
            std::swap(a, b);
            std::swap(ka, kb);
        }
        engine::log::info("duel: {} v {} ({})", text::debug(a), text::debug(b), kb);
        fight.me = std::move(a);
        fight.them = std::move(b);
        fight.key = kb;
        fight.known = true;
    } else if (const auto* f = std::get_if<Heard::Finished>(&heard.what)) {
        engine::log::info("duel: finished, {} won against {} ({} - {})", text::debug(f->winner), text::debug(f->loser),
                          fight.my_score, fight.their_score);
        // `scoring` stays on: the score window remains after the fight until `packets` ends it,
        // counting from `finished_at`.
        fight.running = false;
        fight.finished = true;
        fight.finished_at = now;
        fight.result = std::pair{f->winner, f->loser};
        out.back_line = true;
        out.open_result = true;
        out.sound = "Sound/iDuelWindow.wav";
    }
    return out;
}

float score_top(bool touch, float height) { return touch && height < 460 ? 96.0f : 359.0f; }

}  // namespace duel
