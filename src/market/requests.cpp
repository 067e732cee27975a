// The market's requests to the game server: C1 frames with head 7C and a sub-code, the bodies
// of listing and buying, and the frame each queued request becomes. Sending them is the
// systems' (systems.cpp).
#include <algorithm>

#include "engine/log/log.hpp"
#include "market/systems.hpp"

namespace market {

namespace {

void put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}

// A lot holds 2 to 50 items.
constexpr std::size_t LOT_MOST = 50;

}  // namespace

Bytes request_frame(std::uint8_t sub, std::span<const std::uint8_t> body) {
    // Grown by appends: GCC 12 misreads an insert after a brace list as out of bounds.
    Bytes f;
    f.reserve(4 + body.size());
    for (const std::uint8_t b : {std::uint8_t(0xC1), std::uint8_t(4 + body.size()), HEAD, sub}) f.push_back(b);
    for (const std::uint8_t b : body) f.push_back(b);
    return f;
}

Bytes kind_packet(std::uint8_t group, std::uint16_t index, std::uint8_t level, std::uint16_t page) {
    return {0xC1, 0x0C, HEAD, 0x08, group, std::uint8_t(index), std::uint8_t(index >> 8), level, 0x00, std::uint8_t(page),
            std::uint8_t(page >> 8), 0xC8};
}

Bytes list_packet(std::uint8_t slot, std::uint8_t days, std::uint32_t price) {
    Bytes b{slot, days};
    put32(b, price);
    return b;
}

Bytes buy_packet(std::uint32_t id, std::uint32_t price) {
    Bytes b;
    put32(b, id);
    put32(b, price);
    return b;
}

Bytes req_frame(const Req& r, std::uint8_t days) {
    struct V {
        std::uint8_t days;
        Bytes operator()(const Req::List& l) const { return request_frame(0x01, list_packet(l.slot, days, l.price)); }
        Bytes operator()(const Req::Lot& l) const {
            const std::size_t n = std::min(l.slots.size(), LOT_MOST);
            Bytes b{days};
            put32(b, l.price);
            b.push_back(std::uint8_t(n));
            b.insert(b.end(), l.slots.begin(), l.slots.begin() + std::ptrdiff_t(n));
            return request_frame(0x09, b);
        }
        Bytes operator()(const Req::Buy& b) const { return request_frame(0x02, buy_packet(b.id, b.price)); }
        Bytes operator()(const Req::Collect& c) const {
            Bytes b;
            put32(b, c.id);
            return request_frame(0x04, b);
        }
        Bytes operator()(const Req::Zen&) const { return request_frame(0x05, {}); }
        Bytes operator()(const Req::Withdraw& w) const {
            Bytes b;
            put32(b, w.id);
            return request_frame(0x03, b);
        }
    };
    return std::visit(V{days}, static_cast<const std::variant<Req::List, Req::Lot, Req::Buy, Req::Collect, Req::Zen, Req::Withdraw>&>(r));
}

std::vector<Bytes> refresh(const Market& m) {
    std::vector<Bytes> out;
    if (m.kind) out.push_back(kind_packet(m.kind->first, m.kind->second, ALL_LEVELS, 0));
    out.push_back(request_frame(0x07, {}));
    return out;
}

}  // namespace market
