// libFuzzer target for what the chat reads: the first byte picks the reader, the rest is its
// input. 0: one raw server frame through the chat-frame decoder (chat::decode) and the
// server-text rule; 1: the text of macro.txt (chat::macro_read). Built only with clang
// (target chat_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding:
//   - every text shown is valid UTF-8 with no control character and no zero byte, and a name
//     field of 10 bytes gives at most 10 characters;
//   - an object's id has 15 bits; only C1 and C2 frames decode;
//   - printable ASCII passes the server-text rule unchanged;
//   - macro slots hold no line end, and the slots written and read back are the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "chat/frames.hpp"
#include "chat/macros.hpp"
#include "tests/support/fuzz/text_checks.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

bool control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029; }

// A text the chat shows: valid, with nothing that could break or forge a line.
void shown(const std::string& s, std::size_t most_chars) {
    check(text::is_utf8(s) && s.find('\0') == std::string::npos);
    const std::u32string points = text::decode(s);
    check(points.size() <= most_chars);
    for (char32_t c : points) check(!control(c));
    fuzz_text::check_text(s);
}

void frame(std::span<const std::uint8_t> f) {
    constexpr std::size_t NAME = 10;
    const auto got = chat::decode(f);
    if (!got) return;
    check(f.size() >= 3 && (f[0] == 0xC1 || f[0] == 0xC2));
    std::visit(
        [&](const auto& r) {
            using T = std::decay_t<decltype(r)>;
            if constexpr (std::is_same_v<T, chat::PublicLine>) shown(r.speaker, NAME), shown(r.text, f.size());
            else if constexpr (std::is_same_v<T, chat::WhisperIn>) shown(r.sender, NAME), shown(r.text, f.size());
            else if constexpr (std::is_same_v<T, chat::ObjectSays>) check(r.id <= 0x7FFF), shown(r.text, f.size());
            else if constexpr (std::is_same_v<T, chat::NoticeIn>) shown(r.text, f.size());
            else shown(r.name, NAME);
        },
        *got);
}

void server_text(std::span<const std::uint8_t> in) {
    const std::string s = chat::server_text(in);
    shown(s, in.size());
    const bool plain = std::all_of(in.begin(), in.end(), [](std::uint8_t b) { return b >= 0x20 && b < 0x7F; });
    if (plain) check(s == std::string(in.begin(), in.end()));
}

void macros(std::span<const std::uint8_t> in) {
    const std::string_view t(reinterpret_cast<const char*>(in.data()), in.size());
    chat::Macros m;
    chat::macro_read(m, t);
    for (const std::string& slot : m.slots) check(slot.find('\n') == std::string::npos && !slot.ends_with('\r'));
    chat::Macros again;
    chat::macro_read(again, chat::macro_text(m));
    check(again.slots == m.slots);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        frame(in);
        server_text(in);
    } else {
        macros(in);
    }
    return 0;
}
