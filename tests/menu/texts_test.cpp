// The menu's English texts against the design's, and the texts built from the record: the
// mana potion's value and the leave countdown.
#include <gtest/gtest.h>

#include <algorithm>

#include "i18n/i18n.hpp"
#include "support/digest/digest.hpp"
#include "tooltip/texts.hpp"
#include "vocab/menu/menu.hpp"

namespace menu {
namespace {

TEST(Texts, TheMenusEnglishTextsAreTheDesigns) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& [key, text] : i18n::table().texts)
        if (key.starts_with("menu.")) rows.emplace_back(key, text);
    std::ranges::sort(rows);
    support::TableDigest d;
    for (const auto& [key, text] : rows) d.row(key, text);
    // 73 keys with their English texts as the design quotes them, "Commands and shortcuts",
    // the shortcuts page's caption, which it names without a text, and the client's own word for
    // a refused Move-list row when the game data lacks the texts of the refusal.
    EXPECT_EQ(d.rows(), 75u);
    EXPECT_TRUE(d.check("4b6cc6ce472d16b6"));
}

TEST(Texts, ManaValueAndCountdown) {
    EXPECT_EQ(mana_value(false, 5), "Off");
    EXPECT_EQ(mana_value(true, 0), "Spells");
    EXPECT_EQ(mana_value(true, 5), "50%");
    EXPECT_EQ(count_text(1, 4), "Moving back to server selection window. (4)");
    EXPECT_EQ(count_text(2, 1), "Moving back to character selection window. (1)");
    EXPECT_EQ(count_text(0, 3), tooltip::fmt(380, 3)) << "leaving the game counts down in the game's own text";
}

}  // namespace
}  // namespace menu
