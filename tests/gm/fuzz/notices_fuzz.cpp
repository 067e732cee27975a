// libFuzzer target for the GM console's reader of the server: notice frames (C1 .. 0D 01) as a
// server may send them, read into their text and applied to the console one after another, so
// "#who" answers build the players list and other notices answer a command. Built only with
// clang (target notices_fuzz).
// Input: [switches: 1 a /who asked, 2 a command's answer awaited][length][frame]... A crash, a
// sanitizer report or a broken promise (a trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "engine/base/text.hpp"
#include "gm/systems.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The players one /who answer may leave in the console.
constexpr std::size_t MOST_PLAYERS = 5000;

void one(gm::Console& c, std::span<const std::uint8_t> frame, double now) {
    const auto text = gm::notice_text(frame);
    if (!text) return;
    // The text after the 13-byte head, up to its end, made valid UTF-8.
    check(text::is_utf8(*text) && text->find('\0') == std::string::npos);
    check(text->size() <= (frame.size() - 13) * 3);
    const auto line = gm::read_who(*text);
    const bool who = line.has_value();
    const bool listening = c.asked_at || c.pending;
    const auto players = c.players;
    gm::take_notice(c, *text, now);
    if (who && !listening) check(c.players == players && !c.pending);  // an answer nobody asked for
    if (!who && c.answer_until > now) check(c.answer && c.answer->first == *text);
    check(!c.pending || c.pending->size() <= MOST_PLAYERS);
    check(c.players.size() <= MOST_PLAYERS);
    if (listening && who && std::holds_alternative<gm::who::End>(*line)) {
        // The list's scroll stays within the new list.
        const std::size_t rows = c.rows().size();
        check(c.who_state == gm::WhoState::Answers && (rows == 0 ? c.player_top == 0 : c.player_top < rows));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    gm::Console c;
    if (data[0] & 1) c.asked_at = 0.0;
    if (data[0] & 2) c.answer_until = 1e9;
    c.player_top = data[0] >> 2;
    double now = 1;
    for (std::size_t at = 1; at < size;) {
        const std::size_t len = std::min<std::size_t>(data[at], size - at - 1);
        one(c, std::span(data + at + 1, len), now);
        at += 1 + len;
        now += 0.5;
    }
    return 0;
}
