// Inventory model and tracking: bag geometry and fitting, potion searches, and the server
// events (place, move, stack, remove, a refused move, out-of-range slots and overlapping
// items, which must leave the inventory exactly as it was).
#include "vocab/inventory/inventory.hpp"
#include "inventory/track.hpp"

#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "tests/inventory/logged.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/windows/grids.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::inventory;

using Bytes = std::vector<std::uint8_t>;
using inventory::Inventory;
using net::Event;

// Bag items here hold durability 1 unless a test says otherwise.
items::Item item(std::uint8_t g, std::uint16_t n, std::uint8_t level = 0, std::uint8_t dur = 1) {
    return support::item(g, n, level, dur);
}

Bytes record(std::uint8_t g, std::uint16_t n, std::uint8_t level = 0, std::uint8_t dur = 1) {
    return {std::uint8_t(g << 4 | n >> 8), std::uint8_t(n & 0xFF), level, dur, 0};
}

// Bag slot of a column and row; extension bag b when given.
std::uint8_t at(int col, int row, int bag = -1) {
    return std::uint8_t(bag < 0 ? 12 + row * 8 + col : 76 + 32 * bag + row * 8 + col);
}

TEST(Geometry, HoleAndFits) {
    Inventory inv;
    struct Row { std::uint8_t slot; std::uint8_t w, h; bool want; };
    const Row rows[] = {
        {at(7, 0), 2, 3, false},     // leaves the bag to the right
        {at(6, 6), 2, 3, false},     // leaves the bag at the bottom
        {at(6, 5), 2, 3, true},
        {at(0, 1, 0), 2, 3, true},   // extension bag, 4 rows
        {at(0, 2, 0), 2, 3, false},
        {11, 1, 1, false},
        {204, 1, 1, false},
    };
    for (const Row& r : rows) EXPECT_EQ(inv.hole(r.slot, r.w, r.h, std::nullopt), r.want) << int(r.slot);

    inv.items[at(2, 2)] = item(0, 9);  // 2 x 3 sword over columns 2-3, rows 2-4
    EXPECT_FALSE(inv.hole(at(3, 4), 1, 1, std::nullopt));
    EXPECT_TRUE(inv.hole(at(3, 4), 1, 1, at(2, 2)));  // the moving item itself is ignored
    EXPECT_TRUE(inv.hole(at(4, 2), 1, 1, std::nullopt));
    EXPECT_FALSE(inv.hole(at(1, 1), 2, 2, std::nullopt));

    inv.items[5] = item(10, 0);
    EXPECT_TRUE(inv.fits(5, 10, 1, 5));
    EXPECT_FALSE(inv.fits(5, 10, 1, 20));
    EXPECT_TRUE(inv.fits(6, 11, 1, 20));

    inv.extensions = 1;
    EXPECT_TRUE(inv.fits(at(0, 0, 0), 14, 0, std::nullopt));
    EXPECT_FALSE(inv.fits(120, 14, 0, std::nullopt));  // bag 1 not usable
}

TEST(Geometry, RoomAndFreeSlot) {
    Inventory inv;
    for (int s = 12; s < 76; ++s) inv.items[std::uint8_t(s)] = item(14, 0);
    EXPECT_FALSE(inv.has_room(1, 1));
    EXPECT_EQ(inv.free_slot(item(14, 0), std::nullopt), std::nullopt);
    EXPECT_EQ(inv.free_slot(item(14, 0), std::uint8_t(40)), std::uint8_t(40));
    inv.extensions = 1;
    EXPECT_TRUE(inv.has_room(2, 3));
    EXPECT_EQ(inv.free_slot(item(0, 9), std::nullopt), std::uint8_t(76));
    inv.items[120] = item(14, 0);
    inv.extensions = 2;
    EXPECT_EQ(inv.free_slot(item(14, 0), std::nullopt), std::uint8_t(76));
}

TEST(Potions, PickRanksAndCounts) {
    const inventory::Kind heal[] = {{14, 3}, {14, 2}};
    struct Row { std::vector<std::pair<std::uint8_t, items::Item>> held; std::uint8_t ext; inventory::Found want; };
    const Row rows[] = {
        {{{12, item(14, 2, 0, 3)}, {20, item(14, 3, 0, 2)}}, 0, {true, 20, 5}},  // earlier kinds win
        {{{12, item(14, 2)}, {13, item(14, 2)}}, 0, {true, 13, 2}},              // higher column
        {{{13, item(14, 2)}, {20, item(14, 2)}}, 0, {true, 13, 2}},              // column before row
        {{{12, item(14, 2)}, {83, item(14, 2)}}, 1, {true, 12, 2}},              // bag before extension
        {{{83, item(14, 2)}}, 0, {false, 0, 0}},                                 // unusable bag
        {{{12, item(14, 3, 0, 0)}}, 0, {true, 12, 1}},                           // durability 0 counts 1
        {{{0, item(14, 3)}}, 0, {false, 0, 0}},                                  // equipment not searched
    };
    for (const Row& r : rows) {
        Inventory inv;
        inv.extensions = r.ext;
        for (const auto& [s, i] : r.held) inv.items[s] = i;
        EXPECT_EQ(inv.pick(heal, std::uint8_t{0}), r.want);
    }
    Inventory ale;
    for (std::uint8_t s : {12, 13, 14}) ale.items[s] = item(14, 9, 0, 5);
    const inventory::Kind k9[] = {{14, 9}};
    EXPECT_EQ(ale.pick(k9, std::nullopt).count, 3u);
}

TEST(Potions, QuickKeys) {
    Inventory inv;
    inv.items[12] = item(14, 4, 1);
    EXPECT_FALSE(inv.quick(1).found);  // default list asks for level 0
    inv.items[13] = item(14, 0, 1);
    EXPECT_TRUE(inv.quick(0).found);  // healing potions match at any level
    inv.quick_kinds[1] = inventory::QuickKind{14, 5, 1};
    EXPECT_EQ(inv.quick(1), (inventory::Found{true, 12, 1}));
    Inventory r;
    r.items[12] = item(14, 9, 1);
    EXPECT_FALSE(r.quick(3).found);  // R's default list asks for level 0
    r.items[13] = item(14, 9);
    EXPECT_EQ(r.quick(3), (inventory::Found{true, 13, 1}));
}

TEST(Potions, ManaFor) {
    Inventory inv;
    inv.items[12] = item(14, 4);
    inv.items[13] = item(14, 6);
    hud::Stats s;
    s.mana = 0;
    s.max_mana = 500;
    s.level = 10;
    EXPECT_EQ(inv.mana_for(120, s), std::uint8_t(12));  // small restores 50 + 90 = 140
    EXPECT_EQ(inv.mana_for(400, s), std::uint8_t(13));  // only the large covers it
    EXPECT_EQ(inv.mana_for(5000, s), std::uint8_t(13)); // none covers: the largest carried
    EXPECT_EQ(Inventory{}.mana_for(10, s), std::nullopt);
}

TEST(Env, FakeExtensions) {
    struct Row { std::optional<std::string_view> v; std::optional<std::uint8_t> want; };
    const Row rows[] = {{"3", 3}, {"9", 4}, {"+2", 2}, {"-1", std::nullopt}, {"x", std::nullopt},
                        {"", std::nullopt}, {std::nullopt, std::nullopt}, {"256", std::nullopt}, {"++2", std::nullopt}};
    for (const Row& r : rows) EXPECT_EQ(inventory::fake_extensions_from(r.v), r.want) << (r.v ? *r.v : "unset");
}

TEST(Potions, FiredBoxes) {
    using V = std::vector<std::uint8_t>;
    using P = std::pair<float, float>;
    struct Row { std::optional<std::uint8_t> key; bool right; std::optional<P> at; V want; };
    const Row rows[] = {
        {0, false, std::nullopt, {0}},
        {std::nullopt, true, P{48, 450}, {1}},          // right click on W's box
        {std::nullopt, true, P{48, 465}, {}},           // below the row
        {std::nullopt, true, P{48, 465}, {}},
        {1, true, P{48, 470}, {1}},                     // key W with a click in W's span
        {0, true, P{86, 450}, {0, 2}},                  // Q and a click on E's box
        {std::nullopt, true, P{35, 450}, {}},           // between boxes
        {std::nullopt, true, std::nullopt, {}},         // pointer unknown
    };
    for (const Row& r : rows) EXPECT_EQ(inventory::fired_boxes(r.key, r.right, r.at), r.want);
}

// Ctrl with a quick key over the inventory window (only the inventory open, at x 450: bag
// slot 12 + 8 row + column at (465 + 20 column, 200 + 20 row)).
TEST(Potions, CtrlOverTheInventorySetsTheKey) {
    using Do = inventory::CtrlPick::Do;
    Inventory inv;
    inv.items[12] = item(14, 5, 1);  // a +1 mana potion
    inv.items[13] = item(0, 1);      // a sword, 1 x 3
    inv.items[0] = item(14, 5);      // a potion where no potion belongs: it is worn, not set
    inv.items[76] = item(14, 4);     // in extension bag 1, which is locked
    windows::Open open;
    open.inventory = open.expanded = true;  // the expanded inventory at 260, the bag's at 450
    const windows::Docks docks = windows::docks(open);
    struct Row { const char* what; glm::vec2 p; inventory::CtrlPick want; };
    const Row rows[] = {
        {"the mana potion", {470, 205}, {Do::Set, 12, {14, 5, 1}}},
        {"the sword drinks as a plain key", {490, 245}, {}},
        {"an empty cell", {610, 345}, {Do::Nothing}},
        {"an equipped item", {480, 100}, {Do::Nothing}},
        {"a locked bag's cell", {280, 50}, {Do::Nothing}},
        {"left of the windows", {200, 205}, {}},
        {"the main bar", {470, 440}, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(inventory::ctrl_pick(inv, docks, r.p), r.want) << r.what;
}

// [SECTION] Tracking

struct Track : ::testing::Test {
    Inventory inv;
    support::LogCapture log;
    bool feed(Event e) { return inventory::apply(inv, e); }
};

TEST_F(Track, ListReplacesSkipsBadRecordsAndLaterWins) {
    inv.items[40] = item(14, 0);
    EXPECT_TRUE(feed(Event::Inventory{{{12, record(14, 1)}, {13, Bytes{0x00, 0x01, 0, 0, 0x08}}, {12, record(14, 2)}}}));
    ASSERT_EQ(inv.items.size(), 1u);
    EXPECT_EQ(inv.items.at(12).number, 2);
    EXPECT_TRUE(feed(Event::Inventory{}));
    EXPECT_TRUE(inv.items.empty());
}

TEST_F(Track, ListWithBadSlotOrOverlapIsDroppedWhole) {
    feed(Event::Inventory{{{12, record(14, 1)}}});
    const auto before = inv.items;
    EXPECT_FALSE(feed(Event::Inventory{{{12, record(14, 2)}, {240, record(14, 2)}}}));
    EXPECT_EQ(inv.items, before);
    EXPECT_FALSE(feed(Event::Inventory{{{12, record(0, 9)}, {20, record(14, 2)}}}));  // 20 lies under the sword
    EXPECT_EQ(inv.items, before);
    EXPECT_GE(log.count(LIST_DROPPED), 2);
}

TEST_F(Track, PlaceStackRemove) {
    struct Step { Event e; std::uint8_t slot; std::optional<std::uint8_t> dur; bool applied; };
    const Step steps[] = {
        {Event::ItemAdded{record(14, 3, 0, 5), 12}, 12, 5, true},
        {Event::ItemChanged{record(14, 3, 0, 7), 12}, 12, 7, true},                  // placed over itself
        {Event::SlotValue{std::uint16_t(12 | 20 << 8)}, 12, 20, true},               // stack count
        {Event::SlotValue{std::uint16_t(30 | 20 << 8)}, 30, std::nullopt, true},     // empty slot: nothing
        {Event::ItemAdded{record(0, 9), 250}, 250, std::nullopt, false},              // out of range
        {Event::ItemAdded{record(0, 9), 11 + 8}, 19, std::nullopt, false},            // would leave the bag
        {Event::ItemAdded{Bytes{0, 1, 0, 0, 0x08}, 14}, 14, std::nullopt, false},     // does not decode
        {Event::PickUp{false, 12}, 12, 20, true},
        {Event::PickUp{true, 12}, 12, std::nullopt, true},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(feed(s.e), s.applied);
        const auto it = inv.items.find(s.slot);
        EXPECT_EQ(it == inv.items.end() ? std::nullopt : std::optional(it->second.durability), s.dur) << int(s.slot);
    }
    feed(Event::ItemAdded{record(0, 9), 12});
    EXPECT_FALSE(feed(Event::ItemAdded{record(14, 0), 21}));  // under the sword
    EXPECT_EQ(inv.items.size(), 1u);
    feed(Event::SlotCleared{12});
    EXPECT_TRUE(inv.items.empty());
}

TEST_F(Track, RefusedMoveLeavesTheItemWhereItWas) {
    feed(Event::ItemAdded{record(14, 1), 20});
    inv.pending = {20, 21};
    EXPECT_TRUE(feed(Event::ItemMoved{0, 0, std::nullopt}));
    EXPECT_EQ(inv.pending.size(), 1u);
    EXPECT_EQ(inv.items.at(20).number, 1);
}

TEST_F(Track, MoveAnswers) {
    feed(Event::ItemAdded{record(14, 1), 20});
    feed(Event::ItemAdded{record(14, 2), 21});
    inv.pending = {20, 21};
    // answered in reverse: the answer for 21's item drops the older entry for 20
    EXPECT_TRUE(feed(Event::ItemMoved{0, 30, record(14, 2)}));
    EXPECT_TRUE(inv.pending.empty());
    EXPECT_FALSE(inv.items.contains(21));
    EXPECT_EQ(inv.items.at(30).number, 2);
    EXPECT_EQ(inv.items.at(20).number, 1);

    // out of the inventory: the source empties, nothing is added
    inv.pending = {20};
    feed(Event::ItemMoved{2, 5, record(14, 1)});
    EXPECT_FALSE(inv.items.contains(20));
    EXPECT_FALSE(inv.items.contains(5));

    // into the inventory from elsewhere
    inv.pending = {std::nullopt};
    feed(Event::ItemMoved{0, 40, record(14, 7)});
    EXPECT_EQ(inv.items.at(40).number, 7);

    // an item that matches no entry still takes the oldest and empties its source
    inv.pending = {30};
    feed(Event::ItemMoved{0, 41, record(14, 8)});
    EXPECT_FALSE(inv.items.contains(30));
    EXPECT_TRUE(inv.items.contains(41));
}

TEST_F(Track, MoveAnswerThatDoesNotFitChangesNothing) {
    feed(Event::ItemAdded{record(0, 9), 12});  // sword over columns 0-1, rows 0-2
    feed(Event::ItemAdded{record(14, 1), 40});
    inv.pending = {40};
    const Inventory before = inv;
    EXPECT_FALSE(feed(Event::ItemMoved{0, 21, record(14, 1)}));  // under the sword
    EXPECT_FALSE(feed(Event::ItemMoved{0, 240, record(14, 1)}));
    EXPECT_EQ(inv.items, before.items);
    EXPECT_EQ(inv.pending, before.pending);
    // moving the sword onto its own cells ignores the sword itself
    inv.pending = {12};
    EXPECT_TRUE(feed(Event::ItemMoved{0, 13, record(0, 9)}));
    EXPECT_TRUE(inv.items.contains(13));
    EXPECT_FALSE(inv.items.contains(12));
}

Bytes character_packet(std::uint8_t bags, std::size_t size = 89, std::uint8_t head = 0xC1) {
    Bytes f(size, 0);
    f[0] = head;
    f[2] = 0xF3;
    f[3] = 0x03;
    if (size > 88) f[88] = bags;
    return f;
}

TEST_F(Track, ExtensionBags) {
    env::Scoped unset("VORN_INV_EXT", std::nullopt);
    feed(Event::Raw{character_packet(7)});
    EXPECT_EQ(inv.extensions, 4);
    feed(Event::Raw{character_packet(2, 89, 0xC3)});
    EXPECT_EQ(inv.extensions, 2);
    feed(Event::Raw{character_packet(1)});
    EXPECT_EQ(inv.extensions, 1);
    feed(Event::Raw{character_packet(1)});
    EXPECT_EQ(inv.extensions, 1);
    feed(Event::Raw{character_packet(3, 88)});  // too short
    EXPECT_EQ(inv.extensions, 1);
    env::Scoped forced("VORN_INV_EXT", "3");
    feed(Event::Raw{character_packet(0, 40)});
    EXPECT_EQ(inv.extensions, 3);
}

TEST_F(Track, ResetKeepsItems) {
    inventory::Drinks d;
    d.pvp_left = 3;
    inv.items[12] = item(14, 0);
    inv.extensions = 2;
    inv.quick_kinds[0] = inventory::QuickKind{14, 1, 0};
    inventory::reset_character(inv, d);
    EXPECT_EQ(inv.extensions, 0);
    EXPECT_FALSE(inv.quick_kinds[0]);
    EXPECT_EQ(inv.items.size(), 1u);
    EXPECT_EQ(d.pvp_left, 0);
}

// [SECTION] Drinks on a hand-driven clock

struct Drink : ::testing::Test {
    Inventory inv;
    inventory::Drinks d;
    hud::Stats s;
    void SetUp() override {
        inv.items[12] = item(14, 3);
        inv.items[13] = item(14, 6);
        inv.items[14] = item(0, 0);
        s.life = 50;
        s.max_life = 100;
        s.mana = 10;
        s.max_mana = 100;
        d.heal.since = d.mana.since = 10;  // long after any drink
    }
    void run(float secs) {
        for (int i = 0; i < int(secs * 100 + 0.5f); ++i) d.tick(0.01f, s);
    }
};

TEST_F(Drink, FullLifeHoldsBack) {
    s.life = 100;
    EXPECT_FALSE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    s.max_life = 0;  // unknown maximum counts as below
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
}

TEST_F(Drink, HealingThenManaHalfSecondApart) {
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    EXPECT_FALSE(inventory::Drinks::allow(d, inv, 13, s, 0.5f));
    run(0.4f);
    EXPECT_FALSE(inventory::Drinks::allow(d, inv, 13, s, 0.5f));
    run(0.15f);
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 13, s, 0.5f));
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 14, s, 0.5f));  // no potion: always
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 60, s, 0.5f));  // empty slot
}

// Each family waits half a second after the other's drink, and `min_gap` after its own; both
// ends are open, so a drink at exactly the gap is allowed.
TEST_F(Drink, GapsAfterTheOtherFamilyAndAfterItsOwn) {
    struct Case {
        const char* what;
        std::uint8_t slot;
        float heal_since, mana_since, min_gap;
        bool allowed;
    };
    const Case cases[] = {
        {"healing, long after both", 12, 10, 10, 0.5f, true},
        {"healing, exactly half a second after mana", 12, 10, 0.5f, 0.5f, true},
        {"healing, just inside half a second after mana", 12, 10, 0.49f, 0.5f, false},
        {"healing, right after mana", 12, 10, 0, 0.5f, false},
        {"healing, half a second after mana with a longer own gap", 12, 10, 0.5f, 2, true},
        {"healing, exactly its own gap", 12, 2, 10, 2, true},
        {"healing, just inside its own gap", 12, 1.99f, 10, 2, false},
        {"mana, long after both", 13, 10, 10, 0.5f, true},
        {"mana, exactly half a second after healing", 13, 0.5f, 10, 0.5f, true},
        {"mana, just inside half a second after healing", 13, 0.49f, 10, 0.5f, false},
        {"mana, right after healing", 13, 0, 10, 0.5f, false},
        {"mana, half a second after healing with a longer own gap", 13, 0.5f, 10, 2, true},
        {"mana, exactly its own gap", 13, 10, 2, 2, true},
        {"mana, just inside its own gap", 13, 10, 1.99f, 2, false},
    };
    for (const Case& c : cases) {
        inventory::Drinks fresh;
        fresh.heal.since = c.heal_since;
        fresh.mana.since = c.mana_since;
        EXPECT_EQ(inventory::Drinks::allow(fresh, inv, c.slot, s, c.min_gap), c.allowed) << c.what;
    }
}

TEST_F(Drink, PendingHealingBlocksForFourSeconds) {
    ASSERT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    run(3.9f);
    EXPECT_FALSE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    run(0.2f);
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
}

TEST_F(Drink, PendingEndsWhenLifeMoves) {
    ASSERT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    run(0.3f);
    s.life = 70;
    run(0.3f);
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
}

TEST_F(Drink, PvpLock) {
    const Bytes lock = {0xC1, 6, 0x7A, 0, 0xC4, 0x09};  // 2500 ms
    ASSERT_EQ(inventory::pvp_lock_of(lock), 2.5f);
    EXPECT_FALSE(inventory::pvp_lock_of(Bytes{0xC1, 6, 0x7A, 1, 0xC4, 0x09}));
    EXPECT_FALSE(inventory::pvp_lock_of(Bytes{0xC1, 5, 0x7A, 0, 0xC4}));
    d.pvp_left = d.pvp_total = 2.5f;
    EXPECT_FALSE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 13, s, 0.5f));  // mana still works

    // the bar over Q shrinks from the top; W's mana potion gets none
    inv.items[15] = item(14, 4);
    EXPECT_EQ(inventory::cool_bar_top(inv, d, 0), 443.0f);
    EXPECT_FALSE(inventory::cool_bar_top(inv, d, 1));
    run(1.25f);
    EXPECT_NEAR(*inventory::cool_bar_top(inv, d, 0), 453.0f, 0.1f);
    run(1.3f);
    EXPECT_FALSE(inventory::cool_bar_top(inv, d, 0));
    EXPECT_TRUE(inventory::Drinks::allow(d, inv, 12, s, 0.5f));
}

}  // namespace
