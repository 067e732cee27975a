/*
 * Plays a chaos machine on the server's side: it prices a box of items, mixes them and builds the
 * frames that tell the client. ChaosPlay::answer is the way in; a talk with the goblin opens the
 * machine, and until then every other request is passed over. While it is open, items travel from
 * the Stock into box_ and back through move, and mix charges the price before mixed changes the
 * box. Ending the talk returns what is left to the Stock and closes the machine.
 */
#include "support/server/chaos_world.hpp"

#include <algorithm>

#include "support/server/world_items.hpp"

namespace testserver {

namespace {

using Item = std::array<std::uint16_t, 4>;

// Packs the group into the top four bits and the number into the twelve below, then level,
// durability and a zero. Group 14, number 13, level 0, durability 1 gives E0 0D 00 01 00.
Bytes record(const Item& k) {
    return {std::uint8_t(k[0] << 4 | (k[1] >> 8 & 0x0F)), std::uint8_t(k[1]), std::uint8_t(k[2]), std::uint8_t(k[3]), 0x00};
}
Bytes moved(std::uint8_t place, std::uint8_t to, const Item& k) {
    Bytes body{0x24, place, to};
    const Bytes rec = record(k);
    body.insert(body.end(), rec.begin(), rec.end());
    return frame(0xC3, body);
}
Bytes refused() { return frame(0xC3, {0x24, 0xFF, 0x00}); }

constexpr std::uint8_t NOT_ENOUGH_ZEN = 2;

bool holds(const std::map<std::uint8_t, Item>& box, auto&& kind) {
    return std::ranges::any_of(box, [&](const auto& cell) { return kind(cell.second); });
}

}  // namespace

std::uint32_t mix_price(const std::map<std::uint8_t, Item>& box) {
    const auto bless = [](const Item& k) { return k[0] == 14 && k[1] == 13; };
    const auto chaos = [](const Item& k) { return k[0] == 12 && k[1] == 15; };
    const auto weapon = [](const Item& k) { return k[0] <= 5 && k[2] >= 4; };
    const auto wings = [](const Item& k) { return k[0] == 12 && k[1] <= 2; };
    std::uint32_t zen = 0;
    // The order decides when both pairs are in the box: the blessed weapon's price wins over the
    // wings'. Cells do not matter, only that both kinds are present.
    if (holds(box, weapon) && holds(box, bless)) zen = WORLD_BLESS_MIX_ZEN;
    else if (holds(box, wings) && holds(box, chaos)) zen = WORLD_WINGS_MIX_ZEN;
    // The tax is added in whole zen: 100000 becomes 103000 and 500000 becomes 515000. With no
    // fixed price, zen is 0 and so is the result.
    return zen + zen * WORLD_CHAOS_TAX / 100;
}

namespace {

}  // namespace

Bytes goblin_in_view() {
    const Dweller& d = WORLD_GOBLIN;
    return frame(0xC2, {0x13, 1, std::uint8_t(d.id >> 8), std::uint8_t(d.id), std::uint8_t(d.number >> 8), std::uint8_t(d.number),
                        d.x, d.y, d.x, d.y, 0x00, 0x00});
}

Bytes mix_result(std::uint8_t code, std::optional<Item> item) {
    Bytes body{0x86, code};
    if (item) {
        const Bytes rec = record(*item);
        body.insert(body.end(), rec.begin(), rec.end());
    }
    return frame(0xC1, body);
}

Bytes box_frame(const std::map<std::uint8_t, Item>& box) {
    Bytes body{0x31, WORLD_MIX_WINDOW, std::uint8_t(box.size())};
    for (const auto& [cell, item] : box) {
        body.push_back(cell);
        const Bytes rec = record(item);
        body.insert(body.end(), rec.begin(), rec.end());
    }
    return frame(0xC2, body);
}

std::optional<Answer> ChaosPlay::answer(const Bytes& f, Stock& stock) {
    if (f.size() >= 5 && f[0] == 0xC3 && f[2] == 0x30 && std::uint16_t(f[3] << 8 | f[4]) == WORLD_GOBLIN.id) {
        open_ = true;
        return Answer{{frame(0xC3, {0x30, WORLD_MIX_WINDOW}), frame(0xC1, {0xB2, 0x1A, 0x01, WORLD_CHAOS_TAX})}};
    }
    if (!open_) return std::nullopt;
    // Bytes 3 and 4 are the source place and cell, 5 and 6 the target's. A move that does not
    // touch the box falls through to nullopt.
    if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x24 && (f[3] == WORLD_BOX_PLACE || f[5] == WORLD_BOX_PLACE)) return move(f, stock);
    if (f.size() >= 5 && f[0] == 0xC1 && f[2] == 0x86) return mix(stock);
    if (f.size() >= 3 && f[0] == 0xC1 && (f[2] == 0x87 || f[2] == 0x31)) {
        open_ = false;
        stock.close();
        // Must be read before the box is cleared. With an empty box the talk still ends, but no
        // list is sent.
        const bool had = !box_.empty();
        for (const auto& [cell, item] : box_) (void)stock.put(item);
        box_.clear();
        if (!had) return std::nullopt;
        return Answer{{stock.list()}};
    }
    return std::nullopt;
}

std::optional<Answer> ChaosPlay::move(const Bytes& f, Stock& stock) {
    const std::uint8_t from_place = f[3], from = f[4], to_place = f[5], to = f[6];
    if (from_place == 0 && to_place == WORLD_BOX_PLACE) {
        // The cell, 0 to 31 and free, is checked before stock.take, so a refused move leaves the
        // item in the bag.
        if (to >= 32 || box_.contains(to)) return Answer{{refused()}};
        const auto item = stock.take(from);
        if (!item) return Answer{{refused()}};
        box_[to] = *item;
        return Answer{{moved(WORLD_BOX_PLACE, to, *item)}};
    }
    if (from_place == WORLD_BOX_PLACE && to_place == 0) {
        const auto it = box_.find(from);
        if (it == box_.end()) return Answer{{refused()}};
        // The item leaves the box only once the bag has given it a slot; on refusal it stays in
        // its cell. It is copied before the erase, which invalidates `it`.
        const auto slot = stock.put(it->second, to);
        if (!slot) return Answer{{refused()}};
        const Item item = it->second;
        box_.erase(it);
        return Answer{{moved(0, *slot, item)}};
    }
    return Answer{{refused()}};
}

Answer ChaosPlay::mix(Stock& stock) {
    // The price depends on what is in the box, so it is worked out before mixed() empties it. A
    // refusal for lack of zen touches neither the box nor the turn counter.
    const std::uint32_t price = mix_price(box_);
    if (stock.zen() < price) return Answer{{mix_result(NOT_ENOUGH_ZEN, std::nullopt)}};
    stock.set_zen(stock.zen() - price);
    Answer out = mixed();
    if (price > 0) out.frames.push_back(stock.zen_frame());
    return out;
}

Answer ChaosPlay::mixed() {
    // Turns 0, 2, 4 and so on succeed and the odd ones fail. The counter moves on even when the
    // box is empty, which is answered as a failure.
    const bool success = mixes_++ % 2 == 0;
    if (!success || box_.empty()) {
        box_.clear();
        return Answer{{mix_result(0, std::nullopt), box_frame(box_)}};
    }
    std::optional<std::pair<std::uint8_t, Item>> kept;
    // The map runs by ascending cell, so the item kept is the one of group 0 to 11 in the lowest
    // cell; the rest is used up.
    for (const auto& [cell, item] : box_)
        if (item[0] < 12) {
            kept = std::pair{cell, item};
            break;
        }
    box_.clear();
    if (kept) {
        // One level up, at most 15, and back in its old cell: +4 becomes +5, +15 stays.
        kept->second[2] = std::min<std::uint16_t>(kept->second[2] + 1, 15);
        box_[kept->first] = kept->second;
    }
    return Answer{{mix_result(1, kept ? std::optional<Item>(kept->second) : std::nullopt), box_frame(box_)}};
}

}  // namespace testserver
