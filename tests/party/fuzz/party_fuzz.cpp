// libFuzzer target for the party's readers: the first byte picks what the rest feeds, a run of
// server frames (cut from the bytes) into one party with the hero's preferences made of the
// same bytes, or a preferences text and a character name. Built only with clang (target
// party_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "party/party.hpp"

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

party::Settings settings_of(std::uint8_t a, std::uint8_t b) {
    party::Settings s;
    s.requests = party::AcceptMode(a % 3);
    s.invites = party::AcceptMode((a / 3) % 3);
    s.min_level = std::uint16_t((b & 15) * 50);
    s.max_level = std::uint16_t((b >> 4) * 50);
    return s;
}

// Frames, each its length byte then that many bytes, into one party.
void frames(std::span<const std::uint8_t> in) {
    if (in.size() < 2) return;
    const party::Settings s = settings_of(in[0], in[1]);
    party::Party p;
    party::Rules rules;
    const party::Judge judge{"Hero", s,
                             [](std::uint16_t id) -> std::optional<party::Seen> {
                                 if (id % 3) return std::nullopt;
                                 return party::Seen{"Seen", "Elf"};
                             },
                             [](std::uint16_t id, std::string_view) { return id % 2 == 0; }};
    for (std::size_t at = 2; at < in.size();) {
        const std::size_t n = std::min<std::size_t>(in[at], in.size() - at - 1);
        party::Out out;
        party::read_frame(in.subspan(at + 1, n), p, rules, judge, out);
        check(p.members.size() <= 10);  // a C1 frame holds at most ten records
        for (const party::Member& m : p.members) check(m.share <= 10 && m.name.size() <= 30);
        check(out.asks.size() + out.send.size() <= 1 && out.chat.size() <= 1);
        for (const auto& [code, text] : out.asks) check(!text.empty());
        at += 1 + n;
    }
}

void preferences(std::span<const std::uint8_t> in) {
    const std::string text(in.begin(), in.end());
    party::Settings s;
    (void)s.read(text);
    check(s.max_level == 0 || s.max_level >= s.min_level);
    party::Settings back;
    check(back.read(s.file_text()).empty());
    check(back == s);
    for (char c : party::Settings::file_name(text))
        check((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' || c == '.');
    const std::string shown = party::shown(text);
    for (char c : shown) check(static_cast<unsigned char>(c) >= 0x20 && c != 0x7F);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> in(data + 1, size - 1);
    if (data[0] & 1) frames(in);
    else preferences(in);
    return 0;
}
