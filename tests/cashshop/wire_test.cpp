// The shop's requests byte by byte, its result tables, and the server's D2 frames read into
// the shop's state.
#include <algorithm>
#include <gtest/gtest.h>

#include <cstring>

#include "cashshop/systems.hpp"
#include "net/net.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "logged.hpp"

namespace {

using cashshop::Bytes;

// Puts the four header bytes before rest and fills with zeros up to size; a size below that does
// not cut anything. The length byte is written last, after the padding: frame(0x0D, {}, 24) has 24
// in f[1]. It is one byte, so frames must stay under 256.
Bytes frame(std::uint8_t sub, Bytes rest, std::size_t size = 0) {
    Bytes f(4 + rest.size());
    f[0] = 0xC1;
    f[2] = 0xD2;
    f[3] = sub;
    std::copy(rest.begin(), rest.end(), f.begin() + 4);
    if (f.size() < size) f.resize(size, 0);
    f[1] = std::uint8_t(f.size());
    return f;
}
// Copies the double as it lies in memory and checks no bounds: at + 8 may not pass the end, and 37
// + 8 = 45 just fits the balances frame.
void f64_at(Bytes& f, std::size_t at, double v) { std::memcpy(&f[at], &v, 8); }
// Four 16-bit numbers, low byte first. The last two end up in store_page and store_pages.
Bytes page(std::uint16_t held, std::uint16_t here, std::uint16_t at, std::uint16_t of) {
    return frame(0x06, {std::uint8_t(held), std::uint8_t(held >> 8), std::uint8_t(here), std::uint8_t(here >> 8), std::uint8_t(at),
                        std::uint8_t(at >> 8), std::uint8_t(of), std::uint8_t(of >> 8)});
}
// An entry has its serial at byte 4, its product at 16 and its price_id at 20, low byte first; the
// eight bytes from 8 on stay zero.
Bytes entry(std::uint32_t serial, std::uint32_t product, std::uint32_t price_id) {
    Bytes f = frame(0x0D, {}, 24);
    for (int i = 0; i < 4; ++i) {
        f[4 + i] = std::uint8_t(serial >> (8 * i));
        f[16 + i] = std::uint8_t(product >> (8 * i));
        f[20 + i] = std::uint8_t(price_id >> (8 * i));
    }
    return f;
}

std::vector<std::string> labels(const cashshop::Effects& fx) {
    std::vector<std::string> out;
    for (const auto& [label, packet] : fx.send) out.push_back(label);
    return out;
}

TEST(Requests, Bytes) {
    struct Case {
        const char* what;
        Bytes got, want;
    };
    // In the take, 258 is 0x0102 and goes out as 02 01, and the price 1000 is 0x03E8, sent as E8
    // 03; the product 7 does not appear. In a buy the wallet shows near the end: 0x01FC for wallet
    // 0 and 0x01FD for wallet 1.
    const Case cases[] = {
        {"points", cashshop::points_packet(), {0xC1, 0x04, 0xD2, 0x01}},
        {"open", cashshop::open_packet(), {0xC1, 0x05, 0xD2, 0x02, 0x00}},
        {"closed", cashshop::closed_packet(), {0xC1, 0x05, 0xD2, 0x02, 0x01}},
        {"storage page 1", cashshop::storage_packet(1), {0xC1, 0x0A, 0xD2, 0x05, 0x01, 0, 0, 0, 0x53, 0x00}},
        {"take 258", cashshop::take_packet({258, 7, 1000}), {0xC1, 0x0F, 0xD2, 0x0B, 0x02, 0x01, 0, 0, 0xE8, 0x03, 0, 0, 0, 0, 0}},
        {"buy in wallet 1", cashshop::buy_packet(0x01020304, 0x0A0B0C0D, 1),
         {0xC1, 0x17, 0xD2, 0x03, 4, 3, 2, 1, 0, 0, 0, 0, 0x0D, 0x0C, 0x0B, 0x0A, 0, 0, 0xFD, 0x01, 0, 0, 0}},
        {"buy in wallet 0", cashshop::buy_packet(1, 2, 0),
         {0xC1, 0x17, 0xD2, 0x03, 1, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0xFC, 0x01, 0, 0, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(Requests, ATakeIsLabelledAndGoesOnlyWhileTheLineIsUp) {
    auto loose = net::Net::loose();
    EXPECT_EQ(cashshop::take_label({258, 7, 1000}), "take of stored item 258 (product 7 price 1000)");
    cashshop::take(loose.net.get(), {258, 7, 1000});
    EXPECT_FALSE(loose.packets.try_recv()) << "the line is down";
    loose.in_world->store(true);
    cashshop::take(loose.net.get(), {258, 7, 1000});
    EXPECT_TRUE(loose.packets.try_recv());
    cashshop::take(nullptr, {1, 2, 3});  // no line at all
}

TEST(Results, TheBuyTableIsTranscribed) {
    support::TableDigest d;
    // All 256 codes are run, so the answer for codes without an entry of their own is covered too.
    // r is an int because a std::uint8_t would wrap to 0 and never reach 256.
    for (int r = 0; r < 256; ++r) {
        const auto s = cashshop::buy_result(std::uint8_t(r));
        d.row(r, s.title, s.message);
    }
    EXPECT_TRUE(d.check("5765bfe4687cf878"));
}

TEST(Results, TheTakeTableIsTranscribed) {
    support::TableDigest d;
    for (int r = 0; r < 256; ++r) {
        const auto s = cashshop::take_result(std::uint8_t(r));
        d.row(r, s.title, s.message);
    }
    EXPECT_TRUE(d.check("1be4707dfb80c023"));
}

TEST(Frames, BalancesArriveForTheThreeWallets) {
    // 45 bytes are the least that is accepted. The balances are not side by side: they start at
    // 13, 21 and 37, and the eight bytes at 29 are skipped.
    Bytes f = frame(0x01, {}, 45);
    f64_at(f, 13, 1500.5);
    f64_at(f, 21, 7);
    f64_at(f, 37, 42.25);
    cashshop::Shop shop;
    cashshop::handle(f, shop);
    EXPECT_EQ(shop.points, (std::array<double, 3>{1500.5, 7, 42.25}));
}

TEST(Frames, ShortOrForeignFramesAreIgnored) {
    // The first three cases are one byte short of a valid frame: 44 of 45, 23 of 24 and 11 of 12.
    // 0x07 is a kind the shop does not read, 0x02 lacks its result byte, and a C2 frame has a
    // two-byte length that moves D2 one place on.
    const Bytes cases[] = {
        frame(0x01, {}, 44),
        frame(0x0D, {}, 23),
        frame(0x06, {1, 0, 1, 0, 1, 0, 1}),
        frame(0x07, {1, 2, 3}),
        Bytes{0xC1, 0x04, 0xD2, 0x02},
        Bytes{0xC2, 0x00, 0x05, 0xD2, 0x02, 0x01},
    };
    for (const Bytes& f : cases) {
        cashshop::Shop shop;
        const auto fx = cashshop::handle(f, shop);
        EXPECT_EQ(shop, cashshop::Shop{});
        EXPECT_TRUE(fx.send.empty());
    }
}

TEST(Frames, TheOpenAnswer) {
    cashshop::Shop shop;
    auto fx = cashshop::handle(frame(0x02, {0x00}), shop);
    EXPECT_TRUE(fx.refused);
    EXPECT_FALSE(shop.open);
    fx = cashshop::handle(frame(0x02, {0x01}), shop);
    EXPECT_TRUE(shop.open);
    // The catalogue is asked for through a flag and not as a packet in send, so it does not appear
    // among the labels.
    EXPECT_TRUE(fx.opened && fx.ask_catalog);
    EXPECT_EQ(labels(fx), (std::vector<std::string>{"points request", "storage page 1"}));
}

TEST(Frames, ABuyThatWentThroughCountsAndListsThePageAgain) {
    cashshop::Shop shop;
    shop.stored = {{1, 2, 3}};
    auto fx = cashshop::handle(frame(0x03, {255}), shop);
    ASSERT_EQ(shop.boxes.size(), 1u);
    EXPECT_EQ(shop.bought, 0u);
    EXPECT_EQ(labels(fx), (std::vector<std::string>{"points request"}));
    // 0 is success. The listed entries are dropped because the page is asked for again; the
    // failure before asked for the balances alone.
    fx = cashshop::handle(frame(0x03, {0}), shop);
    EXPECT_EQ(shop.bought, 1u);
    EXPECT_TRUE(shop.stored.empty());
    EXPECT_EQ(labels(fx), (std::vector<std::string>{"points request", "storage page 1"}));
}

TEST(Frames, AStoragePageListsItsEntries) {
    cashshop::Shop shop;
    shop.stored = {{9, 9, 9}};
    // The page frame clears the old entries and the entry frames after it append, so a page has to
    // come before its entries.
    cashshop::handle(page(4, 2, 2, 2), shop);
    EXPECT_TRUE(shop.stored.empty());
    EXPECT_EQ(std::tuple(shop.store_page, shop.store_pages), std::tuple(2, 2));
    support::LogCapture log;
    cashshop::handle(entry(258, 8801, 5), shop);
    cashshop::handle(entry(259, 12, 5), shop);
    EXPECT_EQ(shop.stored, (std::vector<cashshop::Stored>{{258, 8801, 5}, {259, 12, 5}}));
    EXPECT_TRUE(log.has(logged::cashshop::STORED, 258, "\"Vazav\"", 8801, 5));
    while (shop.stored.size() + 1 < cashshop::STORED_MOST) cashshop::handle(entry(1000, 12, 5), shop);
    // The loop above stops one short of STORED_MOST, so this entry takes the last place, and the
    // 300 that follow cannot make the list longer.
    cashshop::handle(entry(999, 12, 5), shop);
    EXPECT_EQ(shop.stored.back().serial, 999u) << "the last that fits";
    for (std::uint32_t i = 0; i < 300; ++i) cashshop::handle(entry(i, 12, 5), shop);
    EXPECT_EQ(shop.stored.size(), cashshop::STORED_MOST);
}

TEST(Frames, TheTakeResultAsksThePageThatStillHoldsEntries) {
    struct Case {
        const char* what;
        std::uint8_t result;
        std::uint16_t at, of;
        std::size_t entries;
        std::string want;
    };
    // Taking the only entry of page 3 leaves that page empty, so page 2 is asked for. The step
    // back stops at page 1, and page 0 is raised to 1 rather than wrapping round below zero, as an
    // unsigned number would.
    const Case cases[] = {
        {"the only entry of page 3 of 3", 0, 3, 3, 1, "storage page 2"},
        {"the only entry of page 1", 0, 1, 1, 1, "storage page 1"},
        {"page 0 never wraps", 0, 0, 3, 1, "storage page 1"},
        {"a refused take stays on its page", 1, 3, 3, 1, "storage page 3"},
        {"more entries on the page", 0, 3, 3, 2, "storage page 3"},
    };
    for (const Case& c : cases) {
        cashshop::Shop shop;
        shop.store_page = c.at;
        shop.store_pages = c.of;
        shop.stored.assign(c.entries, {1, 2, 3});
        shop.taking = cashshop::Stored{1, 2, 3};
        const auto fx = cashshop::handle(frame(0x0B, {c.result}), shop);
        EXPECT_EQ(labels(fx), (std::vector<std::string>{c.want})) << c.what;
        EXPECT_EQ(shop.taking, std::nullopt) << c.what;
        EXPECT_EQ(shop.boxes.size(), 1u) << c.what;
    }
}

TEST(Frames, TakingTheVaultExtensionExtendsTheVault) {
    struct Case {
        const char* what;
        bool catalogue;
        std::uint32_t product;
        std::uint8_t result;
        bool vault;
    };
    // With a catalogue, the line of the taken product decides, by its item 14/163. Product 9080
    // counts as the extension when there is no catalogue, but a line of another item overrules it.
    const Case cases[] = {
        {"its catalogue line", true, 500, 0, true},
        {"no catalogue, product 9080", false, 9080, 0, true},
        {"no catalogue, another product", false, 500, 0, false},
        {"a catalogue line of another kind for 9080", true, 9080, 0, false},
        {"a refused take", true, 500, 1, false},
    };
    for (const Case& c : cases) {
        cashshop::Shop shop;
        if (c.catalogue) {
            cashshop::Line l;
            l.product = c.product;
            l.price_id = 7;
            l.item.group = 14;
            l.item.number = c.product == 500 ? 163 : 13;
            shop.catalog = std::vector{l};
        }
        shop.taking = cashshop::Stored{1, c.product, 7};
        EXPECT_EQ(cashshop::handle(frame(0x0B, {c.result}), shop).vault, c.vault) << c.what;
    }
}

}  // namespace
