// The hero's items as the small world keeps them, and how it answers the item requests as a
// game server would: moves in the bag and onto and off the hero (checked against the bag's
// cells and the slot a kind is worn in), using potions and jewels, dropping onto the ground,
// the blacksmith's store (talk, listed prices, buy, sell, repairs) and the vault keeper's
// vault (its items and zen, deposits and withdrawals). Part of the small world (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "support/server/test_server.hpp"

namespace testserver {

struct Carried;

// What the blacksmith sells: his store cells and their kinds.
struct Ware {
    std::uint8_t cell = 0;
    std::uint8_t group = 0;
    std::uint16_t number = 0;
};
inline constexpr Ware WORLD_WARES[] = {{0, 14, 1}, {1, 14, 4}, {2, 0, 0}, {4, 6, 0}};
inline constexpr std::uint8_t WORLD_SHOP_WINDOW = 0;   // the talk answer's window kind: a store
inline constexpr std::uint8_t WORLD_VAULT_WINDOW = 2;  // ... the vault
// The blacksmith lists his wares at this share of their own value, in percent.
inline constexpr std::uint32_t WORLD_LISTED_PERCENT = 90;
// What the vault holds when the hero enters: vault slots and kinds (slot 120 on: the extension).
inline constexpr std::array<std::array<std::uint8_t, 3>, 2> WORLD_VAULT = {{{0, 14, 13}, {9, 0, 5}}};
inline constexpr std::uint32_t WORLD_VAULT_ZEN = 50000;

// The store-price frame (C2 7B) of the blacksmith's wares.
Bytes listed_prices();
// What the blacksmith lists a ware at and charges for it.
std::uint32_t listed_price(const Ware& w);

class Stock {
public:
    // Starts over with these items and this much zen.
    void reset(std::span<const Carried> items, std::uint32_t zen);

    // C3 07 24: a move within the inventory, into, out of and within the open vault (storage
    // 2; slots 0-119, 8 x 15), and between the bag and the own personal store (storage 4;
    // inventory slots 204-235, 8 x 4, which the client counts 52 lower, as the answer does
    // then) while it is shut; anything else (trade) is refused.
    Answer move(const Bytes& f);
    // C3 3F: the own personal store: a price for one of its items (01, answered C3 3F 01),
    // opening it once every item has a price (02, C1 3F 02, then the inventory list with the
    // store's slots) and closing it (03, C1 3F 03).
    // Other players' stores are not kept here: a visit (05) goes unanswered.
    Answer store(const Bytes& f);
    // C3 06 26: a potion drunk, a scroll read, or a jewel (byte 3) onto an item (byte 4).
    Answer use(const Bytes& f);
    // C3 06 23: an item dropped at a tile (bytes 3 and 4), shown there on the ground.
    Answer drop(const Bytes& f);
    // C3 05 30: a talk with the blacksmith opens his store and its prices; with the keeper,
    // the vault, its protection and its zen.
    Answer talk(const Bytes& f, std::uint16_t smith, std::uint16_t keeper);
    // C1 03 31 and C1 03 82: the talk ends.
    void close() { shop_ = vault_ = false; }
    // C1 08 81: zen into (byte 3 = 0) or out of (1) the open vault.
    Answer zen(const Bytes& f);
    // C1 05 34: one item (byte 3, FF every item) mended to full durability, at the smith
    // (byte 4 = 0) or by the hero himself; each mended item's durability, then the zen left.
    Answer repair(const Bytes& f);
    // C3 04 32 and C3 04 33: buying a ware and selling an item while the store is open.
    Answer buy(const Bytes& f);
    Answer sell(const Bytes& f);
    // One arrow from the right hand: the frame that tells of it, or none without arrows.
    std::optional<Bytes> shoot();

    // A picked-up item put in the first bag slot with room; none when the bag is full.
    std::optional<std::uint8_t> take(std::uint8_t group, std::uint16_t number, std::uint8_t level, std::uint8_t durability);
    void add_zen(std::uint32_t zen) { zen_ += zen; }
    std::uint32_t zen() const { return zen_; }
    // For a trade (support/server/trade.hpp): an item taken out; an item (group, number,
    // level, durability) put at `at`, or else at the first bag slot with room (none when full);
    // the zen set; the whole inventory list (C4 F3 10).
    std::optional<std::array<std::uint16_t, 4>> take(std::uint8_t slot);
    std::optional<std::uint8_t> put(std::array<std::uint16_t, 4> item, std::optional<std::uint8_t> at = std::nullopt);
    void set_zen(std::uint32_t zen) { zen_ = zen; }
    Bytes list() const;
    std::uint32_t vault_zen() const { return vault_zen_; }
    // The vault's item at a slot: (group, number, level, durability).
    std::optional<std::array<std::uint16_t, 4>> in_vault(std::uint8_t slot) const;
    // An item's five-byte wire form, and the frame of the hero's zen (C3 22 FE).
    static Bytes wire(const std::array<std::uint16_t, 4>& item);
    Bytes zen_frame() const;
    // The item at a slot: (group, number, level, durability).
    std::optional<std::array<std::uint16_t, 4>> at(std::uint8_t slot) const;

private:
    struct Kept {
        std::uint8_t group = 0;
        std::uint16_t number = 0;
        std::uint8_t level = 0, durability = 0;
    };
    struct Grid {
        std::uint8_t first;
        int cols, rows;
    };
    static Bytes record(const Kept& k);
    static bool fits(const std::map<std::uint8_t, Kept>& kept, Grid g, std::uint8_t slot, const Kept& k,
                     std::optional<std::uint8_t> leaving);
    static Bytes moved(std::uint8_t place, std::uint8_t to, const Kept& k);
    bool room(std::uint8_t slot, const Kept& k, std::optional<std::uint8_t> leaving) const;
    bool vault_room(std::uint8_t slot, const Kept& k, std::optional<std::uint8_t> leaving) const;
    Answer into_bag(std::uint8_t from, std::uint8_t to);
    Answer vault_move(std::uint8_t from_place, std::uint8_t from, std::uint8_t to_place, std::uint8_t to);
    Answer store_move(std::uint8_t from_place, std::uint8_t from, std::uint8_t to_place, std::uint8_t to);

    std::map<std::uint8_t, Kept> items_;
    std::map<std::uint8_t, Kept> vault_items_;
    std::map<std::uint8_t, std::uint32_t> store_prices_;  // by inventory slot 204-235
    bool store_open_ = false;
    std::uint32_t zen_ = 0;
    std::uint32_t vault_zen_ = 0;
    std::uint16_t ground_ids_ = 0;
    bool shop_ = false, vault_ = false;
};

}  // namespace testserver
