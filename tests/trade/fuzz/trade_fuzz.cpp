// libFuzzer target for the trade's reader of server frames and its ledger: the bytes cut into
// frames (each its length byte, a byte that picks one of the trade's frame heads, then the
// rest) go through trade::parse, and every item
// they carry goes on the table and into an inventory list the ledger settles. Built only with
// clang (target trade_fuzz). A crash, a sanitizer report or a broken promise (a trap) is a
// finding.
#include <cstddef>
#include <cstdint>
#include <span>
#include <variant>
#include <vector>

#include <string>

#include "trade/trade.hpp"

// The ledger names items through the item tables, which this target does not link.
std::string trade::item_log(const items::Item& i) {
    return std::to_string(i.group) + "/" + std::to_string(i.number) + "+" + std::to_string(i.level);
}

namespace {

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// The header and head code of every frame kind the trade reads.
constexpr std::uint8_t HEADS[][2] = {{0xC1, 0x37}, {0xC1, 0x39}, {0xC1, 0x38}, {0xC1, 0x3A}, {0xC1, 0x3B},
                                     {0xC1, 0x3C}, {0xC1, 0x3D}, {0xC1, 0x3F}, {0xC1, 0xAA}, {0xC3, 0x36},
                                     {0xC3, 0x3F}, {0xC2, 0x3F}};

std::vector<std::uint8_t> framed(std::uint8_t pick, std::span<const std::uint8_t> rest) {
    const auto& h = HEADS[pick % std::size(HEADS)];
    std::vector<std::uint8_t> f{h[0]};
    if (h[0] == 0xC2) f.insert(f.end(), {0, 0});
    else f.push_back(0);
    f.push_back(h[1]);
    f.insert(f.end(), rest.begin(), rest.end());
    if (h[0] == 0xC2) {
        f[1] = std::uint8_t(f.size() >> 8);
        f[2] = std::uint8_t(f.size());
    } else {
        f[1] = std::uint8_t(f.size());
    }
    return f;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> in(data, size);
    trade::Ledger ledger;
    ledger.start({});
    trade::Bag grid, bag;
    std::vector<std::pair<std::uint8_t, items::Item>> received;
    for (std::size_t at = 0; at < in.size();) {
        const std::size_t n = std::min<std::size_t>(in[at], in.size() - at - 1);
        const auto piece = in.subspan(at + 1, n);
        at += 1 + n;
        if (piece.empty()) continue;
        const std::vector<std::uint8_t> bytes = framed(piece[0], piece.subspan(1));
        const std::span<const std::uint8_t> frame(bytes);
        const auto heard = trade::parse(frame);
        if (!heard) continue;
        check(frame.size() >= 4 || std::holds_alternative<trade::Heard::Request>(heard->what));
        if (const auto* s = std::get_if<trade::Heard::Stall>(&heard->what)) {
            check(s->wares.size() <= frame[54]);
            for (const auto& w : s->wares) received.emplace_back(w.slot, w.item);
        } else if (const auto* t = std::get_if<trade::Heard::Titles>(&heard->what)) {
            check(t->records.size() <= frame[5]);
        } else if (const auto* i = std::get_if<trade::Heard::TheirItem>(&heard->what)) {
            grid[i->cell] = i->item;
            bag[std::uint8_t(i->cell + 12)] = i->item;
        }
    }
    ledger.sync(grid, {});
    ledger.done(0, bag, 1);
    ledger.settle(received);
    check(ledger.settled.has_value() && ledger.ours.empty());
    return 0;
}
