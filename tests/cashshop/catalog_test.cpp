// The catalogue's text format, the wallets in use, notices and the shop's small texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashshop/shop.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "logged.hpp"

namespace {

using cashshop::Line;

// One catalogue line: package, name, price, wallet, in-pack, price id, product, group, index,
// level, count, then the optional description and list price.
std::string line(std::vector<std::string> cols) {
    // Tabs go between the columns only, so the line has exactly as many columns as were passed;
    // the ten-column case relies on that.
    std::string out;
    for (std::size_t i = 0; i < cols.size(); ++i) out += (i ? "\t" : "") + cols[i];
    return out + "\n";
}
// A line that reads without trouble, used as the known good neighbour of the odd ones. Only price
// and wallet vary, as text, so that values that are no valid number can be passed too.
std::string potion(std::string price = "100", std::string wallet = "0") {
    return line({"10", " Healing Potion ", price, wallet, "0", "501", "7001", "14", "3", "0", "1"});
}

TEST(Catalog, ALineReadsEveryColumn) {
    // The values differ from column to column so that a swapped pair would show. A plus sign
    // before the price is accepted, spaces around the name and the description parts are cut, the
    // empty part between the two semicolons is dropped, and a column past the list price is
    // ignored.
    const auto c = cashshop::parse_catalog(line({"10", " Wings ", "+900", "2", "1", "501", "7001", "12", "0", "3", "5",
                                                 "  Rare: shiny ;; Floor: 2 ", "1200", "ignored"}));
    ASSERT_EQ(c.lines.size(), 1u);
    const Line& l = c.lines[0];
    EXPECT_EQ(l.name, "Wings");
    EXPECT_EQ(l.about, (std::vector<std::string>{"Rare: shiny", "Floor: 2"}));
    EXPECT_EQ(std::tuple(l.item.group, l.item.number, l.item.level), std::tuple(12, 0, 3));
    EXPECT_EQ(std::tuple(l.coin, l.package, l.price, l.list_price, l.price_id, l.product, l.count, l.in_pack),
              std::tuple(2u, 10u, 900u, 1200u, 501u, 7001u, 5u, true));
}

TEST(Catalog, LinesThatDoNotReadAreSkippedOneByOne) {
    struct Case {
        const char* what;
        std::string text;
        bool kept;
    };
    // A minus sign has to fail the line, not wrap to a huge unsigned price, and level 256 must not
    // be cut to 0 to fit a byte. A header fails simply because its columns are no numbers.
    const Case cases[] = {
        {"ten columns", line({"10", "P", "100", "0", "0", "501", "7001", "14", "3", "0"}), false},
        {"a kind no table knows", line({"10", "P", "100", "0", "0", "501", "7001", "15", "4000", "0", "1"}), false},
        {"a minus sign", potion("-100"), false},
        {"a level past a byte", line({"10", "P", "100", "0", "0", "501", "7001", "14", "3", "256", "1"}), false},
        {"wallet 3", potion("100", "3"), false},
        {"wallet 1, accepted like the others", potion("100", "1"), true},
        {"a carriage return before the line feed", line({"10", "P", "100", "0", "0", "501", "7001", "14", "3", "0", "1\r"}), true},
        {"a header", "package\tname\tprice\twallet\tpack\tprice id\tproduct\tgroup\tindex\tlevel\tcount\n", false},
    };
    // The good potion after each case shows that reading goes on: 1 line means only the odd one
    // was skipped, 2 that both were kept.
    for (const Case& c : cases) EXPECT_EQ(cashshop::parse_catalog(c.text + potion()).lines.size(), c.kept ? 2u : 1u) << c.what;
}

TEST(Catalog, AListPriceThatIsNoNumberIsThePrice) {
    // The empty twelfth column is the description and "soon" the list price. Neither fault costs
    // the line: the description stays empty and the list price falls back to 100.
    const auto c = cashshop::parse_catalog(line({"10", "P", "100", "0", "0", "501", "7001", "14", "3", "0", "1", "", "soon"}));
    ASSERT_EQ(c.lines.size(), 1u);
    EXPECT_EQ(c.lines[0].list_price, 100u);
    EXPECT_TRUE(c.lines[0].about.empty());
}

TEST(Catalog, TheFirstDealLineDecides) {
    struct Case {
        std::string text;
        std::uint32_t deal;
    };
    // The first deal line settles it even when its value does not read: "lots" gives 0 and the 30
    // after it is not used. "deals" is another word, not a deal line.
    const Case cases[] = {{"deal\t 15 \ndeal\t30\n", 15}, {"deal\tlots\ndeal\t30\n", 0}, {"", 0}, {"deals\t20\n", 0}};
    for (const Case& c : cases) EXPECT_EQ(cashshop::parse_catalog(c.text + potion()).deal, c.deal) << c.text;
}

TEST(Catalog, AHugeCatalogKeepsItsBoundAndSaysSoOnce) {
    std::string text;
    for (std::size_t i = 0; i < cashshop::CATALOG_LINES + 5; ++i) text += potion();
    support::LogCapture log;
    EXPECT_EQ(cashshop::parse_catalog(text).lines.size(), cashshop::CATALOG_LINES);
    EXPECT_EQ(log.count(logged::cashshop::CATALOG_FULL, cashshop::CATALOG_LINES), 1);
    // Exactly as many products as it keeps: all of them, nothing said.
    text.clear();
    for (std::size_t i = 0; i < cashshop::CATALOG_LINES; ++i) text += potion();
    EXPECT_EQ(cashshop::parse_catalog(text).lines.size(), cashshop::CATALOG_LINES);
    // Still 1 from the first, overfull catalogue, as the same capture is running: reaching the
    // bound exactly must not add a second message.
    EXPECT_EQ(log.count(logged::cashshop::CATALOG_FULL, cashshop::CATALOG_LINES), 1);
}

TEST(Catalog, WalletsInUseAndTheShownOne) {
    // Before any catalogue has arrived the shop must answer as well: no wallets and none shown.
    cashshop::Shop shop;
    EXPECT_TRUE(shop.coins().empty());
    EXPECT_EQ(shop.shown(), std::nullopt);
    shop.catalog = cashshop::parse_catalog("").lines;
    EXPECT_EQ(shop.shown(), std::nullopt) << "an empty catalogue has no wallets";
    // Wallet 2 comes first in the text, yet the wallets are listed in ascending order.
    shop.catalog = cashshop::parse_catalog(potion("1", "2") + potion("1", "0")).lines;
    EXPECT_EQ(shop.coins(), (std::vector<std::size_t>{0, 2}));
    // Nothing is sold for wallet 1, so the first wallet in use is shown in its place. Wallet 2 is
    // in use and is shown as chosen.
    shop.coin = 1;
    EXPECT_EQ(shop.shown(), 0u);
    shop.coin = 2;
    EXPECT_EQ(shop.shown(), 2u);
}

TEST(Catalog, TheWalletTableIsTranscribed) {
    support::TableDigest d;
    for (std::size_t w = 0; w < cashshop::WALLETS; ++w)
        d.row(w, cashshop::WALLET[w].name, cashshop::WALLET[w].code, cashshop::WALLET[w].balance_at);
    EXPECT_TRUE(d.check("93d6c4d6b0c4b2d9"));
}

TEST(Texts, MoneyAndPrices) {
    struct Case {
        double amount;
        const char* text;
    };
    // Fractions are cut, not rounded: 1234.9 gives 1,234. Negative amounts and NaN become 0, and
    // 1e300 stops at the largest 64-bit value, because in C++ converting a double outside the
    // integer's range is undefined.
    const Case cases[] = {{-5.0, "0"}, {1234.9, "1,234"}, {999, "999"}, {1000000, "1,000,000"}, {std::nan(""), "0"}, {1e300, "18,446,744,073,709,551,615"}};
    for (const Case& c : cases) EXPECT_EQ(cashshop::money(c.amount), c.text) << c.amount;
    EXPECT_EQ(cashshop::price_text(1234567, 0), "1,234,567 Kessa Gold");
    EXPECT_EQ(cashshop::price_text(1234567, 1), "1,234,567 ");
    EXPECT_EQ(cashshop::price_text(5, 2), "5 Zovido Vezivu");
}

TEST(Texts, TierColours) {
    using engine::render::Color;
    struct Case {
        const char* text;
        Color colour;
    };
    // A tier word counts only with its colon right behind it: "Rare: a wing" has the tier's
    // colour, while "Rarely: x" and "Rare things" both get the ordinary one.
    const Case cases[] = {
        {"Rare: a wing", Color::linear8(255, 204, 26)}, {"Common: x", Color::linear8(128, 179, 255)},
        {"Floor", engine::render::WHITE},              {"Odds: 1%", Color::linear8(181, 181, 181)},
        {"Rarely: x", Color::linear8(255, 230, 210)},  {"Rare things", Color::linear8(255, 230, 210)},
    };
    for (const Case& c : cases) EXPECT_EQ(cashshop::tier_color(c.text), c.colour) << c.text;
}

TEST(Texts, StorageNames) {
    const std::vector<Line> lines = cashshop::parse_catalog(potion()).lines;
    // Product 7001 with price id 501 matches the catalogue's potion, and the name comes from the
    // item's own title, not from the catalogue's text.
    EXPECT_EQ(cashshop::stored_name(&lines, {1, 7001, 501}), cashshop::title_of(lines[0].item));
    // 8801 is not in this catalogue but still has a name. A product known nowhere shows its
    // number, and a null catalogue is allowed and skips the lookup.
    EXPECT_EQ(cashshop::stored_name(&lines, {1, 8801, 1}), "Vazav");
    EXPECT_EQ(cashshop::stored_name(&lines, {1, 12, 1}), "Product 12");
    EXPECT_EQ(cashshop::stored_name(nullptr, {1, 7001, 501}), "Product 7001");
}

TEST(Texts, ANoticeNamesKessaGoldAndTheStackHasABound) {
    cashshop::Shop shop;
    shop.notice("Shop", "Not enough Tamber Coin, Tamber Coin!");
    ASSERT_EQ(shop.boxes.size(), 1u);
    const auto& n = std::get<cashshop::Boxed::Notice>(shop.boxes[0]);
    EXPECT_EQ(n.text, "Not enough Kessa Gold, Kessa Gold!");
    EXPECT_EQ(shop.boxes[0].word(), "notice");
    // One box is already there, so the loop adds BOXES_MOST - 2 more and leaves exactly one place
    // free for the next notice.
    for (std::size_t i = 1; i + 1 < cashshop::BOXES_MOST; ++i) shop.notice("Shop", "again");
    ASSERT_EQ(shop.boxes.size(), cashshop::BOXES_MOST - 1);
    shop.notice("Shop", "the last that fits");
    EXPECT_EQ(std::get<cashshop::Boxed::Notice>(shop.boxes.back()).text, "the last that fits");
    for (int i = 0; i < 20; ++i) shop.notice("Shop", "again");
    EXPECT_EQ(shop.boxes.size(), cashshop::BOXES_MOST);
}

// The first purchase is charged the deal's percent less, cut to whole units as the server
// takes it; later purchases, and a catalogue without a deal, the price.
TEST(Texts, WhatAPurchaseIsCharged) {
    // The discount is cut to whole units, not the price: a tenth of 125 is 12.5, cut to 12,
    // leaving 113. A deal over 100 percent ends at 0 and does not wrap below it. The last row
    // needs more than 32 bits on the way: 4294967295 - 429496729 = 3865470566.
    const struct {
        std::uint32_t deal, bought, price, charged;
    } cases[] = {
        {10, 0, 120, 108}, {10, 0, 125, 113}, {10, 1, 120, 120}, {0, 0, 120, 120}, {150, 0, 120, 0}, {10, 0, 4294967295u, 3865470566u},
    };
    for (const auto& c : cases) {
        cashshop::Shop shop;
        shop.deal = c.deal;
        shop.bought = c.bought;
        EXPECT_EQ(shop.charged(c.price), c.charged) << c.deal << "% off " << c.price << " after " << c.bought;
    }
}

}  // namespace
