// The small world's ground: the loot of dying monsters and the pick-up answers.
#include "support/server/drops_world.hpp"

#include <algorithm>

#include "support/server/world_items.hpp"

namespace testserver {

// The loot repeats with the index: with two kinds, dweller 3 leaves the second. Item and zen
// become separate drops with their own ids, so each is picked up by itself.
void Ground::died(std::size_t index, std::uint8_t x, std::uint8_t y, Answer& out) {
    const Loot& loot = WORLD_LOOT[index % WORLD_LOOT.size()];
    // Ids run from 0x0600 to 0x07FF and then start over, two for each death, so after 256 deaths a
    // new drop replaces any old entry under the same id.
    const std::uint16_t item = std::uint16_t(WORLD_FIRST_DROP + (next_++ & 0x1FF));
    const std::uint16_t zen = std::uint16_t(WORLD_FIRST_DROP + (next_++ & 0x1FF));
    lying_[item] = {loot, false};
    lying_[zen] = {loot, true};
    // The top bit of the id marks a drop that falls in.
    const std::uint8_t ex = std::uint8_t(std::min(x + 1, 255));
    out.frames.push_back(frame(0xC2, {0x20, 1, std::uint8_t(0x80 | item >> 8), std::uint8_t(item), ex, y,
                                      std::uint8_t(loot.group << 4 | (loot.number >> 8 & 0x0F)), std::uint8_t(loot.number),
                                      0, 1, 0}));
    const std::uint8_t sy = std::uint8_t(std::min(y + 1, 255));
    // Here the id goes low byte first, unlike in the item's frame: 0x0601 is sent as 01 06. The
    // amount does too: 1500 is DC 05 00 00.
    out.frames.push_back(frame(0xC1, {0x2F, 1, std::uint8_t(zen), std::uint8_t(zen >> 8), x, sy,
                                      std::uint8_t(loot.zen), std::uint8_t(loot.zen >> 8), std::uint8_t(loot.zen >> 16),
                                      std::uint8_t(loot.zen >> 24)}));
}

void Ground::lay(std::uint16_t id, const Loot& loot, std::uint8_t x, std::uint8_t y, const Bytes& item,
                 std::vector<Bytes>& out) {
    lying_[id] = {loot, false};
    Bytes body(6 + item.size());
    // The mask clears the top bit that died() sets for a falling drop.
    const std::uint8_t head[] = {0x20, 1, std::uint8_t(id >> 8 & 0x7F), std::uint8_t(id), x, y};
    std::copy(std::begin(head), std::end(head), body.begin());
    std::copy(item.begin(), item.end(), body.begin() + 6);
    out.push_back(frame(0xC2, body));
}

Answer Ground::pick_up(const Bytes& f, Stock& stock) {
    if (f.size() < 5) return {};
    const std::uint16_t id = std::uint16_t(((f[3] << 8) | f[4]) & 0x7FFF);
    const auto it = lying_.find(id);
    if (it == lying_.end()) return {{frame(0xC3, {0x22, 0xFF})}};
    const Lying l = it->second;
    Answer out;
    if (l.money) {
        stock.add_zen(l.loot.zen);
        // The answer carries the hero's new total, high byte first, not the amount found.
        const std::uint32_t z = stock.zen();
        out.frames.push_back(frame(0xC3, {0x22, 0xFE, std::uint8_t(z >> 24), std::uint8_t(z >> 16), std::uint8_t(z >> 8), std::uint8_t(z)}));
    } else {
        const auto slot = stock.take(l.loot.group, l.loot.number, 0, 1);
        // A full bag returns before the erase below, so the drop stays on the ground and can be
        // asked for again.
        if (!slot) return {{frame(0xC3, {0x22, 0xFF})}};
        out.frames.push_back(frame(0xC3, {0x22, *slot, std::uint8_t(l.loot.group << 4 | (l.loot.number >> 8 & 0x0F)),
                                          std::uint8_t(l.loot.number), 0, 1, 0}));
    }
    lying_.erase(it);
    out.frames.push_back(frame(0xC2, {0x21, 1, std::uint8_t(id >> 8), std::uint8_t(id)}));
    return out;
}

}  // namespace testserver
