// The friend list's state column, the letter list's date column, and which item pictures
// the two letter windows ask for.
#include <gtest/gtest.h>

#include "friends/friends.hpp"

namespace {

// Going by these cases, states such as 0, 11 and 150 are zero-based server numbers shown plus one.
// The number is padded to two places, so 0 gives two spaces before the 1, while 150 simply widens
// to three digits. 0xFD is the odd one out among the high codes tested.
TEST(FriendWindow, StateTextsAndDates) {
    const std::pair<std::uint8_t, std::string> states[] = {
        {0, "Server  1"}, {11, "Server 12"}, {150, "Server 151"}, {0xFC, "Offline"}, {0xFD, "Elsewhere"}, {0xFE, "Offline"}, {0xFF, "Offline"},
    };
    for (const auto& [state, text] : states) EXPECT_EQ(friends::state_text(state), text) << int(state);
    EXPECT_EQ(friends::split_date("2026-12-19 10:00"), (std::pair<std::string_view, std::string_view>{"2026-12-19", "10:00"}));
    // Text without a space comes back whole as the date, with an empty time.
    EXPECT_EQ(friends::split_date("yesterday"), (std::pair<std::string_view, std::string_view>{"yesterday", ""}));
}

// The level is the one field that varies, so potion(0) and potion(1) differ in nothing else.
items::Item potion(std::uint8_t level) {
    items::Item it;
    it.group = 14, it.number = 3, it.level = level, it.durability = 20;
    return it;
}

TEST(LetterWindows, PicturesOnlyOfItemsStillTheSame) {
    friends::Messenger m;
    m.show_slots[0] = friends::ShowSlot{12, potion(0)};
    m.show_slots[2] = friends::ShowSlot{13, potion(0)};  // since changed in the bag
    m.show_slots[3] = friends::ShowSlot{14, potion(0)};  // since moved away
    // Slot 14 stays unfilled here, so the entry pointing at it finds no item, while slot 13 holds
    // a potion of another level.
    inventory::Inventory inv;
    inv.items[12] = potion(0);
    inv.items[13] = potion(1);
    ui::Panes panes;
    panes.open(friends::LETTER_WRITE, {100, 100}, {250, 268});
    std::vector<friends::Picture> got = friends::shown_items(m, panes, &inv);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], (friends::Picture{friends::LETTER_WRITE, 108, 309, 30, 30, potion(0), std::nullopt}));

    m.reading = friends::Reading{2, "x"};
    m.shown = friends::ShownList{2, {{potion(0), 20, true}, {std::nullopt, 21, false}}};
    // With the write window closed, the two pictures counted below come from the letter being
    // read.
    panes.close(friends::LETTER_WRITE);
    panes.open(friends::LETTER_READ, {100, 100}, {250, 234});
    got = friends::shown_items(m, panes, &inv);
    ASSERT_EQ(got.size(), 2u);
    // An entry without an item still yields a picture, carrying its false flag.
    EXPECT_EQ(got[1], (friends::Picture{friends::LETTER_READ, 142, 274, 30, 30, std::nullopt, false}));
    // The shown list counts only while its key equals the key of the letter being read, here 2.
    m.shown->key = 3;
    EXPECT_TRUE(friends::shown_items(m, panes, &inv).empty()) << "the items of another letter";
}

}  // namespace
