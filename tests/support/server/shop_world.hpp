// The small world's cash shop: its catalogue (which the test web front serves as "/shop") and
// the game server's side of the shop's D2 requests: opening only on a safe tile (on the home
// map the sample's square round the market clerk, elsewhere the square round the spot the
// hero entered at, as sample::write_map draws it), the balances of the account's wallets, buying into the
// shop's storage (paid out of the wallet), storage pages, and taking a stored good into the
// bag. Part of the small world (world.hpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/server/test_server.hpp"

namespace testserver {

class Stock;

// One product line of the catalogue, in the front's column order.
struct Product {
    std::uint32_t package = 0;
    std::string_view name;
    std::uint32_t price = 0;
    std::uint8_t wallet = 0;  // 0 Kessa Gold, 1 the hidden one, 2 Zovido Vezivu
    std::uint8_t in_pack = 0;
    std::uint32_t price_id = 0;
    std::uint32_t product = 0;
    std::uint8_t group = 0;
    std::uint16_t index = 0;
    std::uint8_t level = 0;
    std::uint32_t count = 1;
    std::string_view about;
    std::uint32_t list_price = 0;  // 0: none given
};
inline constexpr std::array<Product, 8> WORLD_PRODUCTS = {{
    {101, "Healing Potion Pack", 50, 0, 0, 1101, 2101, 14, 3, 0, 20, "Common: twenty large healing potions;Works at once", 60},
    {102, "Jewel of Bless", 120, 0, 0, 1102, 2102, 14, 13, 0, 1, "", 0},
    {103, "Jewel of Bless", 1100, 0, 0, 1103, 2103, 14, 13, 0, 10, "", 0},
    {104, "Scroll of Quickness", 40, 0, 0, 1104, 2104, 14, 72, 0, 1, "", 0},
    {105, "Scroll of Quickness", 200, 0, 0, 1105, 2105, 14, 72, 2, 1, "", 0},
    {106, "Vault Expansion Certificate", 900, 0, 0, 1106, 9080, 14, 163, 0, 1, "", 0},
    {107, "Seal of Wealth", 20, 2, 0, 1107, 2107, 13, 44, 0, 1, "", 0},
    {107, "Seal of Wealth", 0, 2, 1, 1108, 2108, 14, 13, 0, 1, "", 0},  // comes with a Jewel of Bless
}};
inline constexpr std::uint32_t WORLD_DEAL = 10;  // first purchase, percent off (charged so by ShopPlay)
// The account's wallets as the hero enters: Kessa Gold and Zovido Vezivu.
inline constexpr double WORLD_KESSA_GOLD = 1000;
inline constexpr double WORLD_ZOVIDO = 25.5;
// Whether the shop opens at tile (x, y): on the home map in its shop square, elsewhere near
// the entry spot.
bool shop_opens_at(bool home, std::array<std::uint8_t, 2> entry, std::array<std::uint8_t, 2> tile);
inline constexpr std::uint16_t WORLD_STORAGE_PAGE = 9;  // entries a page
inline constexpr std::uint32_t WORLD_FIRST_SERIAL = 5000;

// The catalogue text the front serves: the deal line, a header, then one line a product.
std::string shop_catalog();

class ShopPlay {
public:
    // The shop's requests (C1 D2); none for every other frame. `safe`: the hero stands in the
    // safe square.
    std::optional<Answer> answer(const Bytes& f, Stock& stock, bool safe);
    double gold() const { return gold_; }

private:
    struct Kept {
        std::uint32_t serial = 0;
        const Product* product = nullptr;
    };
    Bytes points() const;
    Answer buy(const Bytes& f);
    Answer page(std::uint32_t page) const;
    Answer take(const Bytes& f, Stock& stock);

    std::vector<Kept> storage_;
    double gold_ = WORLD_KESSA_GOLD, zovido_ = WORLD_ZOVIDO;
    std::uint32_t next_serial_ = WORLD_FIRST_SERIAL;
    std::uint32_t bought_ = 0;  // purchases charged; the first gets WORLD_DEAL off
    bool open_ = false;
};

}  // namespace testserver
