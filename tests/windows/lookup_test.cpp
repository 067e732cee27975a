// The wiki look-up's reports of the character window and the docked columns.
#include <gtest/gtest.h>

#include "support/digest/digest.hpp"
#include "windows/build.hpp"
#include "windows/lookup.hpp"
#include "windows_fixture.hpp"

namespace {

using namespace windows;

// One probe of the character window. A null label means that no report is expected there; the page
// is then not compared, so its empty default can stay.
struct Want {
    glm::vec2 at;
    std::optional<std::string> label;
    std::string page = {};
};

// A missing entry becomes nullopt, so one comparison covers both "no report" and "the wrong line".
std::optional<std::string> label(const std::optional<wiki::Entry>& e) { return e ? std::optional(e->label) : std::nullopt; }
// std::get throws when the entry names something other than a guide page, so such a report fails
// the test instead of passing with an empty page.
std::string page(const std::optional<wiki::Entry>& e) {
    return e ? std::get<wiki::Thing::Guide>(e->thing.what).page : std::string();
}

TEST(CharacterLookup, TheClassicWindowsLinesAndBoxes) {
    Open open;
    open.character = true;
    const Docks d = docks(open);
    ASSERT_EQ(d.stats, std::optional(450.0f));
    // The points are absolute, not relative to the column: with the column at 450, x 461 lies 11
    // inside it.
    const Want rows[] = {
        {{461, 52}, "Level", "guide-experience.html#exp-needed-for-each-level"},  // the edges count
        {{560, 60}, "Points", "guide-stats-and-builds.html#points-per-level"},
        {{470, 115}, std::nullopt},
        {{470, 119}, "Strength", "guide-strength.html"},
        {{480, 160}, "PvP rate", "guide-attack-rate-and-defense-rate.html"},  // the strength box's second line
        {{480, 265}, "HP", "guide-health-mana-and-ag.html"},                  // the vitality box's first line
        {{470, 355}, std::nullopt},                                           // no command box but the lord's
    };
    for (const Want& w : rows) {
        const auto e = char_report(d, 2, w.at);
        EXPECT_EQ(label(e), w.label) << w.at.x << "," << w.at.y;
        if (w.label) { EXPECT_EQ(page(e), w.page) << w.at.x << "," << w.at.y; }
    }
    // The same point as in the last row above, which reports nothing for 2: this argument alone
    // decides whether the fifth box exists.
    EXPECT_EQ(label(char_report(d, 5, {470, 355})), "Command") << "the Dark Lord's fifth box";
    EXPECT_FALSE(char_report(docks(Open{}), 5, {470, 355})) << "no character window";
}

TEST(CharacterLookup, TheBoxAndLineTablesAsWritten) {
    Open open;
    open.character = true;
    const Docks d = docks(open);
    const float x = *d.stats, tops[] = {120, 175, 240, 295, 350};
    // The rows are folded into one digest, so a failure tells that a label or page changed, but
    // not which. Each row carries its own index to tie a text to its box.
    support::TableDigest boxes;
    for (std::uint8_t i = 0; i < 5; ++i) {
        const auto e = char_report(d, 5, {x + 20, tops[i] + 5});
        // A box without a report enters the digest as "-" with an empty page, so losing a report
        // changes the digest too.
        boxes.row(i, label(e).value_or("-"), page(e));
    }
    EXPECT_TRUE(boxes.check("1dccaf4848e74d81"));
    // The lines that name a page of their own, at each line's text.
    support::TableDigest lines;
    for (const auto& [box, line] : {std::pair{2, 0}, std::pair{3, 0}, std::pair{0, 1}, std::pair{1, 2}}) {
        const LineAt at = info_lines(std::uint8_t(box), 5)[std::size_t(line)];
        // The point is built from info_lines, whose positions count from the column's left edge
        // and the box's top. The 5 and 2 added step inside the text, so the probe follows the
        // layout if a line is moved.
        const auto e = char_report(d, 5, {x + at.x + 5, tops[box] + at.y + 2});
        lines.row(box, line, label(e).value_or("-"), page(e));
    }
    EXPECT_TRUE(lines.check("e3cd2a98e0f7e8bb"));
}

TEST(CharacterLookup, InAPanel) {
    Open open;
    open.character = true;
    open.opt = TwoPanel{{Rect{40, 0, 330, 433}, Rect{330, 0, 620, 433}}, {8, 8}, 34};
    open.panes = {Pane::of(Pane::Kind::Stats), Pane::of(Pane::Kind::Bag)};
    const Docks d = docks(open);
    ASSERT_TRUE(d.two);
    // Made from the left panel's own edges, 40 and 330, so that the expected points come from the
    // same geometry the docks use for that panel.
    const StatsGeo g = StatsGeo::make(2, 40, 330);
    EXPECT_EQ(label(char_report(d, 2, {g.top + 1, g.inset + 1})), "Level");
    // The tops in the geometry are unscaled and count from the inset, so the second box is reached
    // by scaling its top before adding it.
    EXPECT_EQ(label(char_report(d, 2, {g.top + 1, g.inset + g.scale * g.tops[1] + 1})), "Agility");
    EXPECT_FALSE(char_report(d, 2, {g.top - 2, g.inset + 1}));
}

// One point on a docked column. Its x counts from the column that in_shop picks, while its y is
// absolute.
struct DockRow {
    const char* what;
    // The name of the open NPC or store window; null leaves just the inventory open.
    std::optional<std::string> shop;
    bool ext = false;
    std::uint16_t level = 1;
    bool in_shop = false;  // the point's x from the shop column, else from the inventory's
    glm::vec2 at{};
    std::optional<std::string> label;
};

TEST(DockLookup, TheColumnsZenLinesAndButtons) {
    const DockRow rows[] = {
        {"zen line", std::nullopt, false, 1, false, {20, 370}, "Zen"},
        {"repair at 49", std::nullopt, false, 49, false, {60, 400}, std::nullopt},
        {"repair at 50", std::nullopt, false, 50, false, {60, 400}, "Repair"},
        {"store button in the own store", "store", false, 6, false, {100, 400}, "Personal store"},
        {"store button with the vault open", "vault", false, 60, false, {100, 400}, std::nullopt},
        {"repair in the vault's presence", "vault", false, 60, false, {60, 400}, std::nullopt},
        {"vault zen", "vault", false, 1, true, {20, 350}, "Vault zen"},
        {"lock", "vault", false, 1, true, {100, 400}, "Lock"},
        {"no extension", "vault", false, 1, true, {140, 400}, std::nullopt},
        {"the extension", "vault", true, 1, true, {140, 400}, "Expanded Vault"},
        {"repair all at the smith", "shop", false, 1, true, {110, 400}, "Repair all"},
        {"the smith's price line", "shop", false, 1, true, {20, 360}, "Repair all"},
    };
    for (const DockRow& r : rows) {
        Open open;
        open.inventory = true;
        if (r.shop) {
            open.shop = Shop{};
            open.shop->name = *r.shop;
            // Only the window named "shop" repairs here, which is what separates the smith's rows
            // from the vault's.
            open.shop->repairs = *r.shop == "shop";
            // A parked extension grid is all that the "Expanded Vault" row adds to the row before
            // it.
            if (r.ext) open.shop->stash = Grid{.rows = 15, .kind = -5};
        }
        const Docks d = docks(open);
        ASSERT_TRUE(d.inv) << r.what;
        // Without a shop column the point lands far to the left of the screen, so a row that
        // expects a label fails on the comparison and no empty optional is read.
        const float x = r.in_shop ? d.shop.value_or(-1000) : *d.inv;
        EXPECT_EQ(label(dock_report(open, d, r.level, {x + r.at.x, r.at.y})), r.label) << r.what;
    }
}

TEST(DockLookup, NothingInTheTwoPanelLayout) {
    Open open;
    open.inventory = true;
    open.opt = TwoPanel{{Rect{40, 0, 330, 433}, Rect{330, 0, 620, 433}}, {8, 8}, 34};
    const Docks d = docks(open);
    // Sweeps the whole width, 0 to 630, at the height where the docked column reports its zen
    // line. Steps of 10 are exact in a float, so the count of 64 points does not drift.
    for (float x = 0; x < 640; x += 10) EXPECT_FALSE(dock_report(open, d, 80, {x, 370})) << x;
}

// [SECTION] In the app

class Reports : public windows_test::Windows {
protected:
    // Null when that source has reported nothing. The entry comes and goes with the frames, so the
    // tests ask again after each one and keep no pointer.
    const wiki::Entry* entry(std::string_view source) { return w().resource<wiki::Under>().try_get(source); }
};

TEST_F(Reports, TheCharacterWindowReportsAlwaysTheColumnsOnlyWhileTheLookUpIsArmed) {
    // One frame runs before the docks are read, so that the pointer is aimed at columns that are
    // already open.
    open().inventory = open().character = true;
    frame();
    const Docks d = docks(open());
    ASSERT_TRUE(d.inv && d.stats);
    pointer_at({*d.inv + 20, 370});  // the zen line
    frame();
    EXPECT_FALSE(entry("dock")) << "the look-up is off";
    // The pointer stays on the zen line, so arming the look-up is the only difference between this
    // frame and the one before.
    w().insert_resource(wiki::Lookup{true});
    frame();
    ASSERT_TRUE(entry("dock"));
    EXPECT_EQ(entry("dock")->label, "Zen");
    pointer_at({*d.stats + 20, 60});  // the level line
    frame();
    EXPECT_FALSE(entry("dock")) << "off the column: the entry goes";
    // The pointer still rests on the level line, so the entry read below comes from a frame in
    // which the look-up was off.
    w().insert_resource(wiki::Lookup{false});
    frame();
    ASSERT_TRUE(entry("stat")) << "armed or not";
    EXPECT_EQ(entry("stat")->label, "Level");
}

}  // namespace
