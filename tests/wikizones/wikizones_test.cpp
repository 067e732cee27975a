// Window regions, docked windows and the main bar's zones.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "ui/panes.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/windows.hpp"
#include "wikizones/wikizones.hpp"

namespace {

// Anything other than a Guide, such as a Monster, gives an empty string, so the digests below
// record a page for guides alone.
std::string page_of(const wiki::Thing& t) {
    const auto* g = std::get_if<wiki::Thing::Guide>(&t.what);
    return g ? g->page : "";
}

constexpr const char* PANE_IDS[] = {"party", "party_rules", "map", "helper", "command", "sidebar xp", "sidebar target",
                                    "sidebar settings", "guild", "guildmaster", "guildrank", "guildcode", "friends",
                                    "letter_write", "letter_read", "friend_add", "chat_win", "quest", "quest npc",
                                    "pet", "cashshop"};

TEST(Zones, EveryPaneOfTheTable) {
    support::TableDigest d;
    for (const char* id : PANE_IDS) {
        // A fresh set of panes for each id keeps an earlier pane from answering in its place: all
        // of them open on the same 10 x 10 square, and (5, 5) is its middle.
        ui::Panes panes;
        panes.open(id, {0, 0}, {10, 10});
        const auto z = wikizones::window_at(panes, windows::Open{}, 5, 5);
        ASSERT_TRUE(z) << id;
        d.row(id, page_of(z->thing), z->label);
    }
    EXPECT_TRUE(d.check("c826b26f83af8d01"));
}

TEST(Zones, DockedWindowTable) {
    support::TableDigest d;
    for (const auto& [key, page] : wikizones::dock_rows()) d.row(key, page);
    EXPECT_TRUE(d.check("0a916b1382ffccde"));
}

// The second pair given to open is a size, not a corner: guild covers 100 to 200 and party 150 to
// 250. Both contain (160, 160), and the pane opened later wins. The point (200, 200) is still on
// guild's far edge, yet party answers there too.
TEST(Zones, TopmostPaneWithAGuideWinsEdgesIncluded) {
    ui::Panes panes;
    panes.open("guild", {100, 100}, {100, 100});
    panes.open("party", {150, 150}, {100, 100});
    EXPECT_EQ(wikizones::window_at(panes, windows::Open{}, 160, 160)->label, "Party");
    EXPECT_EQ(wikizones::window_at(panes, windows::Open{}, 200, 200)->label, "Party") << "the edge x = max x";
    panes.open("mystery", {100, 100}, {200, 200});
    EXPECT_EQ(wikizones::window_at(panes, windows::Open{}, 160, 160)->label, "Party") << "an unknown id above is passed";
    // The mystery pane reaches from 100 to 300, so (290, 290) lies in it and in no other pane. An
    // id without a guide gives no zone of its own.
    EXPECT_FALSE(wikizones::window_at(panes, windows::Open{}, 290, 290));
}

TEST(Zones, ShopColumnNamesTheNpcOrTheShopsGuide) {
    windows::Open open;
    open.inventory = true;
    open.shop = windows::Shop{};
    open.shop->name = "shop";
    open.shop->title = "Pasi the Mage";
    const windows::Docks d = windows::docks(open);
    ASSERT_TRUE(d.shop);
    const float x = *d.shop + 10;
    EXPECT_EQ(wikizones::window_at(ui::Panes{}, open, x, 100)->label, "Shop");
    // The kind of the NPC turns the general shop guide into that NPC's own entry, with the
    // window's title as the label. The kind stays set when the shop is renamed to chaos below, so
    // that last check shows the chaos machine's guide winning over the NPC.
    open.npc_kind = 251;
    const auto z = wikizones::window_at(ui::Panes{}, open, x, 100);
    EXPECT_EQ(z->label, "Pasi the Mage");
    EXPECT_EQ(z->thing, (wiki::Thing{wiki::Thing::Monster{251}}));
    open.shop->name = "chaos";
    EXPECT_EQ(wikizones::window_at(ui::Panes{}, open, x, 100)->thing, (wiki::Thing{wiki::Thing::Guide{"guide-chaos-machine.html"}}));
}

TEST(Zones, BarTableEdgesAndGaps) {
    support::TableDigest d;
    const glm::vec2 centres[] = {{504, 450}, {534, 450}, {564, 450}, {594, 450}, {624, 450}, {60, 10}, {170, 10}};
    // The bar by its own units, the two top-left labels by the window corner's.
    const auto zone_at = [](glm::vec2 at) { return at.y < 429 ? wikizones::corner_zone(at) : wikizones::bar_zone(at, nullptr); };
    for (const glm::vec2 c : centres) {
        const auto z = zone_at(c);
        ASSERT_TRUE(z);
        // The rectangle goes into the digest with the label and page, so moving an edge by one
        // unit fails the test even when the centre still hits the right zone.
        d.row(z->rect.left, z->rect.top, z->rect.right, z->rect.bottom, z->label, page_of(z->thing));
    }
    EXPECT_TRUE(d.check("610c8d3cceffad4b"));
    const std::vector<std::pair<glm::vec2, std::optional<std::string>>> cases = {
        {{40, 455}, std::nullopt},       // between Q and W
        {{300, 455}, std::nullopt},
        {{148, 469}, "Potion slot R"},
        {{6, 441}, "Potion slot Q"},
        {{519, 440}, "Kessa Gold shop"},  // the shared edge
        {{134, 25}, "Map and position"},
        {{134, 26}, std::nullopt},
        {{207, 20}, "Kessa Helper"},
    };
    for (const auto& [at, want] : cases) {
        const auto z = zone_at(at);
        // Wrapping the label in an optional lets a gap and a named zone go through one comparison:
        // a gap must yield nullopt, and a zone found where none is expected is reported with its
        // label.
        EXPECT_EQ(z ? std::optional(z->label) : std::nullopt, want) << at.x << "," << at.y;
    }
}

}  // namespace
