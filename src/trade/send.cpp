// The packets the trade module sends, byte for byte.
#include "engine/base/text.hpp"
#include "net/net.hpp"
#include "trade/trade.hpp"

namespace trade {

namespace {

constexpr std::uint8_t C1 = 0xC1, C3 = 0xC3;

Bytes head(std::initializer_list<std::uint8_t> b) { return Bytes(b); }

// In every packet below, the second byte is the whole packet's length. It is written by hand, so
// adding a field or changing a padded width means changing that number too.
void append(Bytes& out, const Bytes& more) { out.insert(out.end(), more.begin(), more.end()); }

// Low byte first: 1000 is 0x3E8 and goes out as E8 03 00 00. Keys mostly go the other way, high
// byte first.
void u32(Bytes& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

}  // namespace

Bytes request_packet(std::uint16_t key) { return head({C3, 5, 0x36, std::uint8_t(key >> 8), std::uint8_t(key)}); }
Bytes answer_packet(bool yes) { return head({C1, 4, 0x37, std::uint8_t(yes)}); }
// Four head bytes, the last of them 0, and four of amount make the 8 in the head.
Bytes zen_packet(std::uint32_t zen) {
    Bytes b = head({C1, 8, 0x3A, 0});
    u32(b, zen);
    return b;
}
Bytes button_packet(bool on) { return head({C1, 4, 0x3C, std::uint8_t(on)}); }
Bytes cancel_packet() { return head({C1, 3, 0x3D}); }
Bytes price_packet(std::uint8_t slot, std::uint32_t price) {
    // Takes the inventory slot and does the shift to the wire number itself, so callers must not
    // shift it first.
    Bytes b = head({C3, 9, 0x3F, 1, std::uint8_t(slot - WIRE_SHIFT)});
    u32(b, price);
    return b;
}
Bytes open_store_packet(std::string_view title) {
    // 0x1E is 30: four head bytes and the title's 26.
    Bytes b = head({C3, 0x1E, 0x3F, 2});
    // Cut to 26 bytes at most; a cut never falls inside a character's bytes.
    append(b, net::padded(text::cut_bytes(title, TITLE_BYTES), TITLE_BYTES));
    return b;
}
Bytes close_store_packet() { return head({C3, 4, 0x3F, 3}); }
// Shared layout of the store and duel requests: 4 head bytes, the key high byte first, and a name
// of exactly 10 bytes, cut or padded. That makes 16, the 0x10 in the heads; buy_packet adds a slot
// byte and so says 0x11.
Bytes id_name(std::span<const std::uint8_t, 4> h, std::uint16_t key, std::string_view name) {
    Bytes b(h.begin(), h.end());
    b.push_back(std::uint8_t(key >> 8));
    b.push_back(std::uint8_t(key));
    append(b, net::padded(text::cut_bytes(name, 10), 10));
    return b;
}
Bytes browse_packet(std::uint16_t key, std::string_view name) {
    static constexpr std::uint8_t H[4] = {C3, 0x10, 0x3F, 0x05};
    return id_name(H, key, name);
}
Bytes leave_packet(std::uint16_t key, std::string_view name) {
    static constexpr std::uint8_t H[4] = {C3, 0x10, 0x3F, 0x07};
    return id_name(H, key, name);
}
Bytes buy_packet(std::uint16_t key, std::string_view name, std::uint8_t slot) {
    static constexpr std::uint8_t H[4] = {C3, 0x11, 0x3F, 0x06};
    Bytes b = id_name(H, key, name);
    b.push_back(std::uint8_t(slot - WIRE_SHIFT));
    return b;
}
Bytes duel_packet(std::uint16_t key, std::string_view name) {
    static constexpr std::uint8_t H[4] = {C3, 0x10, 0xAA, 0x01};
    return id_name(H, key, name);
}
Bytes duel_answer_packet(bool accept, std::uint16_t key, std::string_view name) {
    // Doesn't use id_name, because an accept byte comes before the key and the key goes low byte
    // first here. 7 + 10 bytes make 0x11.
    Bytes b = head({C3, 0x11, 0xAA, 0x02, std::uint8_t(accept), std::uint8_t(key), std::uint8_t(key >> 8)});
    append(b, net::padded(text::cut_bytes(name, 10), 10));
    return b;
}
Bytes duel_stop_packet() { return head({C3, 4, 0xAA, 3}); }

}  // namespace trade
