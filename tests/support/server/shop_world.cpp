/*
 * Plays the shop for the test world: it prints the catalogue and answers the client's 0xD2
 * requests. ShopPlay::answer picks the handler by the frame's fourth byte, and buying, paging and
 * taking work only after an open request was granted. A purchase lowers a balance and adds entries
 * to storage_, page lists them with their serials, and take uses such a serial to move an entry
 * into the Stock. The catalogue and the purchase check read the same WORLD_PRODUCTS table, so they
 * agree on what is sold.
 */
#include "support/server/shop_world.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "support/sample/sample.hpp"
#include "support/server/le.hpp"
#include "support/server/world_items.hpp"

namespace testserver {

namespace {

constexpr std::uint8_t HEAD = 0xD2;
constexpr std::uint8_t BALANCES = 0x01, OPEN = 0x02, BUY = 0x03, PAGE = 0x05, PAGE_ANSWER = 0x06, TAKE = 0x0B, ENTRY = 0x0D;
// Buy results: done, not enough in the wallet, no such product. Take results: done, no such
// entry, no room in the bag.
constexpr std::uint8_t DONE = 0, SHORT = 1, UNSOLD = 2, NOT_STORED = 1, BAG_FULL = 3;
// Indexed by a product's wallet, which must be 0, 1 or 2. The first two codes differ but are both
// paid from gold_; wallet 2 is paid from zovido_.
constexpr std::array<std::uint32_t, 3> WALLET_CODES = {508, 509, 0};

Bytes shop(std::uint8_t sub, const Bytes& rest = {}) {
    // Sized first and copied into: g++ 12 misreads an insert after a two-byte list as out of bounds.
    Bytes body(2 + rest.size());
    body[0] = HEAD;
    body[1] = sub;
    std::copy(rest.begin(), rest.end(), body.begin() + 2);
    return frame(0xC1, body);
}

}  // namespace

bool shop_opens_at(bool home, std::array<std::uint8_t, 2> entry, std::array<std::uint8_t, 2> tile) {
    // A square, not a circle: each axis may differ by up to r. The bytes are promoted to int, so a
    // difference below zero does not wrap.
    const auto near = [&](int x, int y, int r) { return std::abs(tile[0] - x) <= r && std::abs(tile[1] - y) <= r; };
    return home ? near(sample::SHOP_X, sample::SHOP_Y, sample::SHOP_RADIUS) : near(entry[0], entry[1], sample::SAFE_RADIUS);
}

std::string shop_catalog() {
    std::string out = fmt::format("deal\t{}\npackage\tname\tprice\twallet\tin pack\tprice id\tproduct\tgroup\tindex\tlevel\tcount\tabout\tlist price\n", WORLD_DEAL);
    for (const Product& p : WORLD_PRODUCTS) {
        out += fmt::format("{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}\t{}", p.package, p.name, p.price, p.wallet, p.in_pack, p.price_id,
                           p.product, p.group, p.index, p.level, p.count, p.about);
        // The last column is left out when there is no list price, so such a row has one tab fewer
        // than the heading.
        if (p.list_price) out += fmt::format("\t{}", p.list_price);
        out += "\n";
    }
    return out;
}

Bytes ShopPlay::points() const {
    // Offsets are written as frame offset minus 4: gold_ goes to rest[9] to [16] and zovido_ to
    // rest[33] to [40], the last eight bytes. Both are copied in the host's byte order.
    Bytes rest(41, 0);  // bytes 4 to 44
    std::memcpy(&rest[13 - 4], &gold_, 8);
    std::memcpy(&rest[37 - 4], &zovido_, 8);
    return shop(BALANCES, rest);
}

Answer ShopPlay::buy(const Bytes& f) {
    const std::uint32_t package = u32_le(f, 4), price_id = u32_le(f, 12), code = u32_le(f, 18);
    // Goods marked in_pack cannot be bought by themselves, and a wallet code that does not fit the
    // product counts as an unknown product.
    const auto it = std::ranges::find_if(WORLD_PRODUCTS, [&](const Product& p) {
        return p.package == package && p.price_id == price_id && !p.in_pack && WALLET_CODES[p.wallet] == code;
    });
    if (it == WORLD_PRODUCTS.end()) return {{shop(BUY, {UNSOLD})}};
    // A reference, so the charge below lowers the stored balance itself.
    double& wallet = it->wallet == 2 ? zovido_ : gold_;
    // The catalogue's deal: the account's first purchase is charged that much less.
    const double price = bought_ == 0 ? it->price - it->price * WORLD_DEAL / 100 : it->price;
    // Returns before bought_ rises, so a refused purchase does not use up the first-purchase deal.
    if (wallet < price) return {{shop(BUY, {SHORT})}};
    wallet -= price;
    ++bought_;
    storage_.push_back({next_serial_++, &*it});
    // The other goods of its package come along.
    for (const Product& p : WORLD_PRODUCTS)
        if (p.package == package && p.in_pack) storage_.push_back({next_serial_++, &p});
    return {{shop(BUY, {DONE})}};
}

Answer ShopPlay::page(std::uint32_t page) const {
    // Rounds up: with five to a page, 11 entries would give (11 + 4) / 5 = 3. Empty storage still
    // counts as one page, which keeps the clamp's lower bound from exceeding its upper one.
    const std::uint16_t pages = std::uint16_t(std::max<std::size_t>((storage_.size() + WORLD_STORAGE_PAGE - 1) / WORLD_STORAGE_PAGE, 1));
    const std::uint32_t at = std::clamp<std::uint32_t>(page, 1, pages);
    const std::size_t from = std::size_t(at - 1) * WORLD_STORAGE_PAGE;
    const std::size_t to = std::min(storage_.size(), from + WORLD_STORAGE_PAGE);
    Bytes head;
    le16(head, std::uint16_t(storage_.size()));
    le16(head, std::uint16_t(to - from));
    le16(head, std::uint16_t(at));
    le16(head, pages);
    // The counts go first, then one frame for each entry on the page.
    Answer a{{shop(PAGE_ANSWER, head)}};
    for (std::size_t i = from; i < to; ++i) {
        Bytes e;
        le32(e, storage_[i].serial);
        e.insert(e.end(), 8, 0);
        le32(e, storage_[i].product->product);
        le32(e, storage_[i].product->price_id);
        a.frames.push_back(shop(ENTRY, e));
    }
    return a;
}

Answer ShopPlay::take(const Bytes& f, Stock& stock) {
    const std::uint32_t serial = u32_le(f, 4), price_id = u32_le(f, 8);
    const auto it = std::ranges::find_if(storage_, [&](const Kept& k) { return k.serial == serial && k.product->price_id == price_id; });
    if (it == storage_.end()) return {{shop(TAKE, {NOT_STORED})}};
    const Product& p = *it->product;
    // A count of 300 is put as 255. When the bag refuses, the entry stays in storage and can be
    // taken later.
    if (!stock.put({p.group, p.index, p.level, std::uint16_t(std::min<std::uint32_t>(p.count, 255))})) return {{shop(TAKE, {BAG_FULL})}};
    // p refers to the product table, not to the erased entry.
    storage_.erase(it);
    return {{shop(TAKE, {DONE}), stock.list()}};
}

std::optional<Answer> ShopPlay::answer(const Bytes& f, Stock& stock, bool safe) {
    // nullopt means the frame is not a shop request at all; an empty Answer means it is one that
    // gets no reply.
    if (f.size() < 4 || f[0] != 0xC1 || f[2] != HEAD) return std::nullopt;
    switch (f[3]) {
        case BALANCES: return Answer{{points()}};
        case OPEN:
            if (f.size() < 5) return Answer{};
            if (f[4] != 0) {
                open_ = false;  // closed: nothing to answer
                return Answer{};
            }
            // A refused request also closes a shop that was open before.
            open_ = safe;
            return Answer{{shop(OPEN, {std::uint8_t(safe ? 1 : 0)})}};
        // The length tests keep the handlers' fixed offsets inside the frame: buy reads up to byte
        // 21, page up to 7 and take up to 11.
        case BUY: return open_ && f.size() >= 23 ? buy(f) : Answer{};
        case PAGE: return open_ && f.size() >= 10 ? page(u32_le(f, 4)) : Answer{};
        case TAKE: return open_ && f.size() >= 15 ? take(f, stock) : Answer{};
        default: return Answer{};
    }
}

}  // namespace testserver
