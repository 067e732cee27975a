// The frames and chat commands the party sends, built whole (C1, total length, head code,
// body), and the developer's fake party frames.
#include <algorithm>

#include <fmt/format.h>

#include "engine/base/text.hpp"
#include "net/net.hpp"
#include "party/party.hpp"

namespace party {

namespace {

constexpr std::uint8_t C1 = 0xC1;

std::uint8_t hi(std::uint16_t v) { return std::uint8_t(v >> 8); }
std::uint8_t lo(std::uint16_t v) { return std::uint8_t(v & 0xFF); }

void put_u32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// One 24-byte member record: name, slot, map 0, tile (130, 125), two zero bytes, life, max.
void put_member(Bytes& b, std::string_view name, std::uint8_t slot, std::uint32_t life) {
    const Bytes field = net::padded(name, 10);
    b.insert(b.end(), field.begin(), field.end());
    b.insert(b.end(), {slot, 0, 130, 125, 0, 0});
    put_u32(b, life);
    put_u32(b, 100);
}

// Each partner's life step runs 10, 9, .., 0 and round again, from a phase of its own.
std::uint8_t fake_share(std::size_t i, std::uint8_t tick) {
    constexpr std::array<std::uint8_t, 5> PHASE = {0, 7, 4, 1, 9};
    return std::uint8_t((PHASE[i] + 11 - tick % 11) % 11);
}

}  // namespace

std::string shown(std::string_view name) {
    const bool plain = text::is_utf8(name) && std::ranges::none_of(name, [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F;
    });
    return plain ? std::string(name) : text::debug(name);
}

Bytes invite_frame(std::uint16_t id) { return {C1, 5, 0x40, hi(id), lo(id)}; }
Bytes answer_frame(bool yes, std::uint16_t id) { return {C1, 6, 0x41, std::uint8_t(yes ? 1 : 0), hi(id), lo(id)}; }
Bytes list_request_frame() { return {C1, 3, 0x42}; }
Bytes leave_frame(std::uint8_t slot) { return {C1, 4, 0x43, slot}; }

std::vector<std::string> push_lines(bool party_zen_shared, bool party_join, bool wanted_zen_shared, bool wanted_join) {
    std::vector<std::string> out;
    if (party_zen_shared != wanted_zen_shared) out.push_back(fmt::format("/partyrules zen {}", wanted_zen_shared ? "shared" : "picker"));
    if (party_join != wanted_join) out.push_back(fmt::format("/partyrules join {}", wanted_join ? "on" : "off"));
    return out;
}

std::string prefs_line(bool zen_shared, bool join) {
    return fmt::format("/partyprefs zen {} join {}", zen_shared ? "shared" : "picker", join ? "on" : "off");
}

Fake fake_party(std::string_view hero, std::uint64_t count, std::uint8_t tick) {
    const std::size_t n = std::size_t(std::clamp<std::uint64_t>(count, 2, 5));
    Fake f;
    f.list = {C1, std::uint8_t(5 + 24 * n), 0x42, 0x01, std::uint8_t(n)};
    put_member(f.list, hero, 0, 100);
    for (std::size_t i = 1; i < n; ++i)
        put_member(f.list, fmt::format("Partner{}", i), std::uint8_t(i), 10u * fake_share(i, tick));
    f.life = {C1, std::uint8_t(4 + n), 0x44, std::uint8_t(n), 0x0A};
    for (std::size_t i = 1; i < n; ++i) f.life.push_back(std::uint8_t(i * 16 + fake_share(i, tick)));
    return f;
}

}  // namespace party
