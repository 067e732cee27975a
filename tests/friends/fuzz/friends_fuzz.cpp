// libFuzzer target for the friend system's readers: a run of game-server frames (each its
// length in two bytes, big-endian, then that many bytes) into one model, each reported;
// then the letter packet of the last body read. Built only with clang (target friends_fuzz).
// A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>

#include "friends/friends.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    friends::Messenger m;
    for (std::size_t at = 0; at < in.size();) {
        if (at + 2 > in.size()) break;
        const std::size_t n = std::min(std::size_t(in[at]) << 8 | in[at + 1], in.size() - at - 2);
        at += 2;
        const std::span<const std::uint8_t> frame = in.subspan(at, n);
        at += n;
        const std::size_t letters = m.letters.size();
        const std::optional<friends::Change> c = friends::apply(m, frame);
        check(c.has_value() <= friends::ours(frame));
        if (!c) continue;
        const friends::Report r = friends::report(m, *c, 1.0f, at % 2 == 0);
        check(r.asks.size() <= 1 && r.tells.size() <= 1 && r.lines.size() <= 2);
        check(m.friends.size() <= 255 && m.requests.size() <= 64 && m.letters.size() <= letters + 1);
        if (std::holds_alternative<friends::Change::Read>(*c)) check(m.reading->body.size() <= 3 * frame.size());  // replacement characters at most triple it
        if (m.letter_row) check(m.letters.empty() || *m.letter_row <= m.letters.rbegin()->first + 1);
    }
    const std::string_view body = m.reading ? std::string_view(m.reading->body) : std::string_view();
    const std::uint8_t slots[] = {12, 200};
    const friends::Bytes letter = friends::letter(1, body, body, body, slots);
    check(letter.size() <= 82 + friends::MAX_TEXT);
    check(std::size_t(letter[1] << 8 | letter[2]) == letter.size());
    return 0;
}
