// Pets: the bytes of each raven command and info request, the pet frames, the request rule
// as pet items come and go, and the pet window's figures from a pet state frame.
#include "pet/pet.hpp"

#include <gtest/gtest.h>

#include "vocab/inventory/inventory.hpp"
#include "vocab/hud/stats.hpp"
#include "items/item_info/info.hpp"
#include "support/items/item.hpp"

namespace {

using pet::Bytes;
using pet::Triple;

using support::item;

// The second byte is the length, 7, and the target goes high byte first: 0x1234 is sent as 12 34.
// Commands 0 to 2 are given 0xFFFF for a target here.
TEST(Packets, RavenCommandBytes) {
    struct Row { std::uint8_t cmd; std::uint16_t target; Bytes want; };
    const Row rows[] = {
        {0, 0xFFFF, {0xC1, 0x07, 0xA7, 0x00, 0x00, 0xFF, 0xFF}},
        {1, 0xFFFF, {0xC1, 0x07, 0xA7, 0x00, 0x01, 0xFF, 0xFF}},
        {2, 0xFFFF, {0xC1, 0x07, 0xA7, 0x00, 0x02, 0xFF, 0xFF}},
        {3, 0x1234, {0xC1, 0x07, 0xA7, 0x00, 0x03, 0x12, 0x34}},
    };
    for (const Row& r : rows) EXPECT_EQ(pet::command_packet(r.cmd, r.target), r.want) << int(r.cmd);
    EXPECT_EQ(pet::info_request({0, 0, 1}), (Bytes{0xC1, 0x06, 0xA9, 0x00, 0x00, 0x01}));
}

TEST(Packets, RightClickOrders) {
    // Only command 3 looks at the actor under the pointer. The others answer 0xFFFF even with one
    // there, as command 2 does with actor 5, while command 3 without an actor gives no target, so
    // there is nothing to send.
    EXPECT_EQ(pet::order_target(0, std::nullopt), 0xFFFF);
    EXPECT_EQ(pet::order_target(2, std::uint16_t(5)), 0xFFFF);
    EXPECT_EQ(pet::order_target(3, std::nullopt), std::nullopt);
    EXPECT_EQ(pet::order_target(3, std::uint16_t(0x42)), 0x42);
    // 17 and 24 lie just outside 18 and 23, and 52 just below 53, so a limit moved by one shows.
    for (std::uint16_t m : {18, 20, 23, 53}) EXPECT_TRUE(pet::no_orders_on(m)) << m;
    for (std::uint16_t m : {0, 17, 24, 52}) EXPECT_FALSE(pet::no_orders_on(m)) << m;
}

// Experience goes low byte first into bytes 8 to 11, so the size must be at least 12. At 12 the
// life byte is left out and the length byte says 12 as well, which makes a frame that is too short
// but agrees with itself.
Bytes info_frame(std::uint8_t type, std::uint8_t inv, std::uint8_t pos, std::uint8_t level, std::uint32_t exp,
                 std::uint8_t life, std::size_t size = 13) {
    Bytes f(size, 0);
    f[0] = 0xC1;
    f[1] = std::uint8_t(size);
    f[2] = 0xA9;
    f[3] = type, f[4] = inv, f[5] = pos, f[6] = level;
    for (int i = 0; i < 4; ++i) f[8 + i] = std::uint8_t(exp >> (8 * i));
    if (size > 12) f[12] = life;
    return f;
}

TEST(Frames, PetInfo) {
    pet::Pets p;
    // Type 1 fills pets[0] and type 0 fills pets[1]. Place 8 is where the type 1 pet is worn, so
    // the same type at place 9 goes to `other` and leaves pets[0] alone.
    pet::read(p, info_frame(1, 0, 8, 7, 0x01020304, 200));
    ASSERT_TRUE(p.pets[0]);
    EXPECT_EQ(*p.pets[0], (pet::Info{0x01020304, 7, 200}));
    pet::read(p, info_frame(1, 0, 9, 3, 5, 6));
    EXPECT_EQ(p.other, (pet::Other{{1, 0, 9}, {5, 3, 6}}));
    pet::read(p, info_frame(0, 3, 1, 4, 5, 6));  // a vault: not the worn raven
    EXPECT_FALSE(p.pets[1]);
    // Inventory number 255 with place 1 counts as the worn raven, unlike the 3 just before.
    pet::read(p, info_frame(0, 255, 1, 4, 5, 6));
    EXPECT_TRUE(p.pets[1]);
    // A fresh state, as the frames above have already filled the fields checked here.
    pet::Pets q;
    pet::read(q, info_frame(2, 0, 8, 1, 1, 1));  // unknown type
    pet::read(q, info_frame(1, 0, 8, 1, 1, 1, 12));  // too short
    EXPECT_FALSE(q.pets[0] || q.other);
}

TEST(Frames, RavenModeAndStrike) {
    pet::Pets p;
    pet::read(p, Bytes{0xC1, 7, 0xA7, 0, 2, 0x01, 0x02});
    EXPECT_EQ(p.raven_mode, 2);
    EXPECT_EQ(p.raven_target, 0x0102);
    pet::read(p, Bytes{0xC1, 6, 0xA7, 0, 3, 0x01});  // short
    EXPECT_EQ(p.raven_mode, 2);
    // The top bit of each id is not part of it: 80 12 gives 0x0012 and 81 00 gives 0x0100.
    const auto a = pet::read(p, Bytes{0xC1, 9, 0xA8, 0, 1, 0x80, 0x12, 0x81, 0x00});
    ASSERT_TRUE(a);
    EXPECT_EQ(a->owner, 0x0012);
    EXPECT_EQ(a->target, 0x0100);
    EXPECT_TRUE(a->area);
    // The same strike with a fourth byte of 1, then with C3 in place of C1; neither is taken.
    EXPECT_FALSE(pet::read(p, Bytes{0xC1, 9, 0xA8, 1, 1, 0x80, 0x12, 0x81, 0x00}));
    EXPECT_FALSE(pet::read(p, Bytes{0xC3, 9, 0xA8, 0, 1, 0x80, 0x12, 0x81, 0x00}));
}

// requests() remembers in the pets what it has seen, so each call depends on those before it and
// the steps can't be reordered.
TEST(Requests, AsItemsComeAndGo) {
    pet::Pets p;
    inventory::Inventory inv;
    EXPECT_TRUE(pet::requests(p, inv, false).empty());
    inv.items[1] = item(13, 5, 0, 255);
    EXPECT_EQ(pet::requests(p, inv, false), (std::vector<Triple>{{0, 0, 1}}));
    EXPECT_TRUE(pet::requests(p, inv, false).empty());  // once
    // Stands for the server's answer, so that taking the raven off has figures to clear.
    p.pets[1] = pet::Info{1, 1, 1};
    inv.items.erase(1);
    EXPECT_TRUE(pet::requests(p, inv, false).empty());
    EXPECT_FALSE(p.pets[1]);  // cleared without a packet

    inv.items[1] = item(13, 5);
    inv.items[8] = item(13, 4);
    // Uses up the requests for the two newly worn pets; what the next call returns is then due to
    // the window opening alone.
    pet::requests(p, inv, false);
    EXPECT_EQ(pet::requests(p, inv, true), (std::vector<Triple>{{1, 0, 8}, {0, 0, 1}}));  // window opened
    EXPECT_TRUE(pet::requests(p, inv, true).empty());

    inv.items[8].durability = 9;  // horse changed, and the tooltip asks about the same pet
    p.ask = Triple{1, 0, 8};
    // The changed horse and the tooltip name the same triple, which is asked for once. The
    // following call finds both reasons used up.
    EXPECT_EQ(pet::requests(p, inv, true), (std::vector<Triple>{{1, 0, 8}}));
    EXPECT_TRUE(pet::requests(p, inv, true).empty());
}

TEST(Window, FiguresFromPetStateFrame) {
    pet::Pets p;
    hud::Stats s;
    s.stats[hud::Stats::COMMAND] = 100;
    s.stats[hud::Stats::STRENGTH] = 50;
    inventory::Inventory inv;
    pet::read(p, info_frame(1, 0, 8, 10, 1234, 200));
    // Revi Raraz level 10: Q = 5 + 10 + 50 = 65, N = 40
    auto h = pet::shown(p, s, inv, 40);
    ASSERT_TRUE(h);
    // 105 is Q + N = 65 + 40, and 157 is one and a half times that, rounded down. The last figure
    // fits (level + 1) cubed times 100 * (level + 11): 11 cubed is 1331 and 100 * 21 is 2100. The
    // raven's 27 * 1300 below fits it at level 2.
    EXPECT_EQ(*h, (pet::Shown{{1234, 10, 200}, 105, 157, 1160, 30, 1331ull * 2100}));
    inv.items[8] = item(13, 4, 0, 77);
    pet::requests(p, inv, false);
    EXPECT_EQ(pet::shown(p, s, inv, 40)->info.life, 77);  // the worn item's durability

    // Each tab needs its own pet's report: the horse's figures are there, yet the raven's tab
    // shows nothing until its frame is read.
    p.tab = 1;
    EXPECT_FALSE(pet::shown(p, s, inv, 0));  // no raven reported
    pet::read(p, info_frame(0, 0, 1, 2, 9, 50));
    // Dark Raven level 2, no weapon: S = 30 + 12 + 180 = 222, R = 30 + 25 + 200 = 255
    EXPECT_EQ(*pet::shown(p, s, inv, 0), (pet::Shown{{9, 2, 50}, 222, 255, 1002, 23, 27ull * 1300}));
}

TEST(Window, WeaponRise) {
    inventory::Inventory inv;
    EXPECT_EQ(pet::weapon_rise(inv), 0);
    const auto staff = item_info::info(5, 0);
    ASSERT_TRUE(staff);
    inv.items[0] = item(5, 0, 11);
    // Taken from the item table, so the expected value follows the data. With an M of 6, for
    // instance, the rise would be (33 + 6 + 3) / 2 + 22 = 43.
    const std::uint16_t m = staff->magic_power;
    // plain, level 11: T = 2*3/2 = 3, E = (33 + M + 3) / 2 + 22
    EXPECT_EQ(pet::weapon_rise(inv), std::uint16_t((33 + m + 3) / 2 + 22));
    inv.items[0] = item(0, 0, 11);  // no magic power
    // The zero is expected only if the table gives this item no magic power.
    if (item_info::info(0, 0)->magic_power == 0) {
        EXPECT_EQ(pet::weapon_rise(inv), 0);
    }
}

}  // namespace
