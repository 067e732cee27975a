// The frames and chat commands the party sends, built whole (C1, total length, head code,
// body), and server names as log lines show them.
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "party/party.hpp"

namespace party {

namespace {

// Builds the byte frames and chat lines that carry the party's requests, as pure functions that
// return the finished message and leave sending to the caller. A frame's second byte is its total
// length, written as a literal, so it must change together with the body.
constexpr std::uint8_t C1 = 0xC1;

std::uint8_t hi(std::uint16_t v) { return std::uint8_t(v >> 8); }
std::uint8_t lo(std::uint16_t v) { return std::uint8_t(v & 0xFF); }

}  // namespace

std::string shown(std::string_view name) {
    // The cast matters where char is signed: a byte from 0x80 up would be negative and count as a
    // control byte.
    const bool plain = text::is_utf8(name) && std::ranges::none_of(name, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    return plain ? std::string(name) : text::debug(name);
}

// The id goes high byte first: 0x0123 gives C1 05 40 01 23.
Bytes invite_frame(std::uint16_t id) { return {C1, 5, 0x40, hi(id), lo(id)}; }
Bytes answer_frame(bool yes, std::uint16_t id) { return {C1, 6, 0x41, std::uint8_t(yes ? 1 : 0), hi(id), lo(id)}; }
Bytes list_request_frame() { return {C1, 3, 0x42}; }
Bytes leave_frame(std::uint8_t slot) { return {C1, 4, 0x43, slot}; }

// Only rules that differ produce a line, so equal settings return an empty list.
std::vector<std::string> push_lines(bool party_zen_shared, bool party_join, bool wanted_zen_shared, bool wanted_join) {
    std::vector<std::string> out;
    if (party_zen_shared != wanted_zen_shared) out.push_back(fmt::format("/partyrules zen {}", wanted_zen_shared ? "shared" : "picker"));
    if (party_join != wanted_join) out.push_back(fmt::format("/partyrules join {}", wanted_join ? "on" : "off"));
    return out;
}

std::string prefs_line(bool zen_shared, bool join) {
    return fmt::format("/partyprefs zen {} join {}", zen_shared ? "shared" : "picker", join ? "on" : "off");
}

}  // namespace party
