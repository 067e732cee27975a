// Repair: the repair-all price and its text, the hammer's pictures, its swing and the sound
// of the server's answer; the store prices of the NPC store.
#include <gtest/gtest.h>

#include "items/item_info/price.hpp"
#include "support/items/item.hpp"
#include "vocab/online/online.hpp"
#include "windows/placement.hpp"
#include "windows/repair.hpp"
#include "windows/windows.hpp"
#include "windows_fixture.hpp"

namespace {

using namespace windows;
using Bytes = std::vector<std::uint8_t>;

// The expected sum comes from repair_cost itself, so this checks which slots and kinds are
// counted, not the price formula.
TEST(RepairPrice, TheCarriedRepairableItemsButThePets) {
    inventory::Inventory inv;
    inv.items[0] = support::item(0, 0, 0, 3);      // a worn Kris in the hand
    inv.items[20] = support::item(7, 0, 0, 5);     // a worn helm in the bag
    inv.items[8] = support::item(13, 4, 0, 10);    // a pet: never in the sum
    inv.items[203] = support::item(6, 0, 0, 4);    // a worn shield in the last carried slot
    inv.items[204] = support::item(0, 0, 0, 1);    // in the own store: not carried
    inv.items[210] = support::item(0, 0, 0, 1);
    inv.items[30] = support::item(14, 13, 0, 1);   // a jewel: not repairable
    const std::int64_t want = item_info::repair_cost(inv.items[0], false) + item_info::repair_cost(inv.items[20], false) +
                              item_info::repair_cost(inv.items[203], false);
    // Both costs must be above zero or the sum proves nothing: a free shield in slot 203 could be
    // left out unnoticed, and a free item in 204 could be added unnoticed.
    ASSERT_GT(item_info::repair_cost(inv.items[203], false), 0);
    ASSERT_GT(item_info::repair_cost(inv.items[204], false), 0);
    EXPECT_EQ(repair_all_price(inv), std::uint64_t(want));
    EXPECT_EQ(repair_all_price(inventory::Inventory{}), 0u);
}

TEST(Hammer, ItsPicture) {
    EXPECT_EQ(hammer_picture(true, false, 0), HAMMER_DOWN) << "the button held";
    EXPECT_EQ(hammer_picture(false, false, 0.1), HAMMER);
    // With the second flag set, the picture follows the sign of a sine at 20 radians a second:
    // 0.05 s gives sin(1), about 0.84, and 0.2 s gives sin(4), about -0.76.
    EXPECT_EQ(hammer_picture(false, true, 0.05), HAMMER) << "sin(1) > 0";
    EXPECT_EQ(hammer_picture(false, true, 0.2), HAMMER_DOWN) << "sin(4) < 0";
}

TEST(StorePrices, TheLowestPerKindAndTheCellsOwn) {
    // The count is passed apart from the records so that a frame can promise more than it holds.
    auto frame = [](std::vector<std::array<std::uint32_t, 5>> records, std::size_t count) {
        Bytes f{0xC2, 0, 0, 0x7B, std::uint8_t(count), std::uint8_t(count >> 8)};
        // Each record takes nine bytes: cell, group, number in two, level and price in four, low
        // byte first. Number 300 becomes 0x2C 0x01, and price 70000 becomes 0x70 0x11 0x01 0x00.
        for (const auto& [cell, group, number, level, price] : records)
            f.insert(f.end(), {std::uint8_t(cell), std::uint8_t(group), std::uint8_t(number), std::uint8_t(number >> 8),
                               std::uint8_t(level), std::uint8_t(price), std::uint8_t(price >> 8), std::uint8_t(price >> 16),
                               std::uint8_t(price >> 24)});
        return f;
    };
    Shop shop;
    shop.name = "shop";
    Grid wares;
    wares.kind = -1;
    shop.grids.push_back(wares);
    // Cells 3 and 255 hold the same kind at 900 and 700. The kind's entry takes 700, while cell 3
    // keeps its own 900.
    store_prices(shop, frame({{3, 14, 1, 0, 900}, {255, 14, 1, 0, 700}, {4, 0, 300, 2, 70000}}, 3));
    EXPECT_EQ(shop.prices.at({14, 1, 0}), 700u) << "the lower price";
    EXPECT_EQ(shop.prices.at({0, 300, 2}), 70000u) << "a 16-bit number";
    EXPECT_EQ(shop.grids[0].prices, (std::map<std::uint8_t, std::uint32_t>{{3, 900}, {4, 70000}})) << "cell 255 names none";
    // The lowest price is kept across frames, not worked out afresh for each: 800 is the only
    // price in this frame, yet 700 stays.
    store_prices(shop, frame({{3, 14, 1, 0, 800}}, 1));
    EXPECT_EQ(shop.prices.at({14, 1, 0}), 700u) << "a higher price keeps the lower";
    // Comparing the whole shop also catches a record that was stored before the count was found to
    // be too large.
    const Shop before = shop;
    store_prices(shop, frame({{5, 14, 2, 0, 10}}, 2));
    EXPECT_EQ(shop, before) << "a count that promises more records than the frame holds: ignored whole";
    // These five bytes end after the first half of the two-byte count, so there is no count to
    // read.
    EXPECT_FALSE(price_records(Bytes{0xC2, 0, 5, 0x7B, 0}));
}

// [SECTION] In the app

class Repairs : public windows_test::Windows {
protected:
    // The base fixture supplies inv(), open() and frame(), so it is set up before they are used.
    void SetUp() override {
        Windows::SetUp();
        inv().items[20] = support::item(7, 0, 0, 5);
        open().inventory = true;
        open().npc = Npc{"Hanzo", 128, 121};
        open().shop = Shop{};
        open().shop->name = "shop";
        open().shop->repairs = true;
        open().shop->grids.push_back(Grid{.rows = 15, .kind = -1});
        frame(2);
    }
    std::string sum_text() {
        for (auto e : with<RepairSum>()) return get<engine::ui::Text>(e).text;
        return "<none>";
    }
    // Both halves of the message buffer are read, so a sound is found whichever half it has
    // reached after the frame.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        const auto& m = w().resource<engine::ecs::Messages<audio::Sfx>>();
        for (const auto& e : m.older()) out.push_back(e.value.path.str());
        for (const auto& e : m.newer()) out.push_back(e.value.path.str());
        return out;
    }
    // The frame is five bytes long, as its second byte says, and its 20 matches the bag slot that
    // holds the helm in SetUp.
    void durability_answer() {
        w().write_message(online::NetEvent{net::Event{net::Event::Raw{{0xC1, 5, 0x2A, 20, 9}}}});
    }
};

TEST_F(Repairs, ThePriceShowsInTheStoreAndTheHammerFollowsRepairMode) {
    EXPECT_EQ(sum_text(), thousands(repair_all_price(inv())));
    open().repair = true;
    frame();
    EXPECT_EQ(w().resource<ui::CursorOverride>().file, std::optional<std::string_view>(HAMMER));
    open().inventory = false;  // the store closes with it, and repair mode
    frame(2);
    EXPECT_FALSE(open().repair);
    EXPECT_FALSE(w().resource<ui::CursorOverride>().file) << "the normal pointer is back";
}

TEST_F(Repairs, TheFirstAnswerWithinTwoSecondsOfASwingSounds) {
    open().swing = true;
    frame();
    // The swing flag lasts one frame: the frame that sees it clears it, and the wait for the
    // answer runs on without it.
    EXPECT_FALSE(open().swing);
    // Both answers are queued before the same frame, so the first must end the wait at once or the
    // second would sound as well.
    durability_answer();
    durability_answer();
    frame();
    std::size_t mended = 0;
    for (const auto& s : sounds()) mended += s == "Sound/iRepair.wav";
    EXPECT_EQ(mended, 1u) << "one sound for the first answer";
}

}  // namespace
