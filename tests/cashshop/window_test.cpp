// The window's pure parts: its colour and star tables, text cutting and notice lines, the
// sparkles' blink, the boxes' sizes and places, the options' labels and price hints, the use
// question's lines, the click actions on the box stack and the wheel over a product box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashshop/window.hpp"
#include "logged.hpp"
#include "net/net.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "ui/text.hpp"

namespace {

using cashshop::Boxed;
using cashshop::Click;
using cashshop::Line;
using cashshop::Opt;
using cashshop::Row;
using cashshop::Shop;
using cashshop::Stored;
using Bytes = cashshop::Bytes;
namespace lc = logged::cashshop;

items::Item item(std::uint8_t group, std::uint16_t index, std::uint8_t level = 0) {
    items::Item i;
    i.group = group;
    i.number = index;
    i.level = level;
    return i;
}

// A list_price of 0 means no discount and is replaced by the price. The package is set to the
// price and price_id to one more, so a test can tell from a packet which option was bought: the
// option at 900 has package 900.
Opt opt(items::Item it, std::uint32_t count, std::uint32_t price, std::uint32_t list_price = 0) {
    Opt o;
    o.item = it;
    o.count = count;
    o.price = price;
    o.list_price = list_price ? list_price : price;
    o.package = price;
    o.price_id = price + 1;
    return o;
}

// The list must hold at least one option, as front() of an empty vector is undefined. Item and
// price are read from r.opts because opts has been moved from by then.
Row with_opts(std::vector<Opt> opts) {
    Row r;
    r.name = "Good";
    r.opts = std::move(opts);
    r.item = r.opts.front().item;
    r.price = r.opts.front().price;
    return r;
}

// [SECTION] Tables

TEST(ShopWindowTables, NamedColoursAndStarsAreTranscribed) {
    support::TableDigest colours;
    for (const auto& c : cashshop::COLOURS) colours.row(c.name, c.rgba[0], c.rgba[1], c.rgba[2], c.rgba[3]);
    EXPECT_TRUE(colours.check("e2a4dd6489da3f3d"));
    support::TableDigest stars;
    for (const auto& s : cashshop::STARS) stars.row(s.dx, s.dy, s.arm, s.speed, s.phase);
    EXPECT_TRUE(stars.check("06568e9755775d7f"));
}

// [SECTION] Drawing routines

TEST(ShopDrawing, NineProductsAPageAndAlwaysOnePage) {
    // Rows are divided by nine and rounded up, so the tenth row opens page 2; no rows still give
    // one page.
    const std::pair<std::size_t, std::size_t> cases[] = {{0, 1}, {1, 1}, {9, 1}, {10, 2}, {18, 2}, {19, 3}};
    for (auto [rows, pages] : cases) EXPECT_EQ(cashshop::pages_of(rows), pages) << rows << " rows";
}

TEST(ShopDrawing, FitShortensToTheWidthWithDots) {
    EXPECT_EQ(cashshop::fit("Potion", false, 104), "Potion");
    const std::string cut = cashshop::fit("Vault Expansion Certificate", false, 104);
    EXPECT_TRUE(cut.ends_with("...")) << cut;
    EXPECT_LE(ui::text_width(cut, false), 104);
    EXPECT_EQ(cashshop::fit("W", true, 5), "...");
}

TEST(ShopDrawing, NoticeLinesBreakAtHashes) {
    EXPECT_EQ(cashshop::notice_lines("one#two"), (std::vector<std::string>{"one", "two"}));
}

TEST(ShopDrawing, ASharpStarBlinksFromNothingToFull) {
    const cashshop::Twinkle star{255, 3.1f, 0, {255, 240, 170}, true};
    const double pi = 3.141592653589793;
    // With phase 0 the sine runs over speed * time, so dividing the wanted angle by the speed
    // gives the moment it is reached. The speed is read back from the star because 3.1f is not
    // exactly 3.1.
    EXPECT_EQ(cashshop::twinkle_alpha(star, (pi / 2) / double(star.speed)), 255) << "sin = 1";
    EXPECT_EQ(cashshop::twinkle_alpha(star, (3 * pi / 2) / double(star.speed)), 0) << "sin = -1";
    const cashshop::Twinkle glow{120, 1.3f, 0, {255, 215, 90}, false};
    // At time 0 the sine is 0, half way between its ends, so the glow shows half of its 120.
    EXPECT_EQ(cashshop::twinkle_alpha(glow, 0), 60) << "half way, not sharpened";
}

TEST(ShopDrawing, PercentOffRoundsHalfAwayFromZero) {
    EXPECT_EQ(cashshop::percent_off(1000, 850), 15u);
    EXPECT_EQ(cashshop::percent_off(60, 50), 17u);
    EXPECT_EQ(cashshop::percent_off(8, 7), 13u) << "12.5 rounds up";
    EXPECT_EQ(cashshop::percent_off(50, 50), 0u);
}

// [SECTION] Boxes

TEST(ShopBoxes, SizesAndPlaces) {
    const Row plain = [] {
        Row r;
        r.name = "Potion";
        return r;
    }();
    const Row sized = with_opts({opt(item(14, 13), 1, 100), opt(item(14, 13), 10, 900)});
    struct Case {
        const char* name;
        Boxed box;
        std::pair<float, float> size, corner;
    };
    // Boxes are centred across a width of 640: (640 - 198) / 2 = 221, and the 212.5 of a box 215
    // wide becomes 213. Both notices have their top at 160, so the 20 that five lines add go to
    // the lower edge.
    const std::vector<Case> cases = {
        {"package without options", Boxed::Package{plain}, {198, 291}, {221, 69}},
        {"package with options", Boxed::Package{sized}, {215, 346}, {213, 41}},
        {"confirm", Boxed::Confirm{plain}, {190, 179}, {225, 125}},
        {"info", Boxed::Info{}, {210, 202}, {215, 113}},
        {"use", Boxed::Use{}, {190, 179}, {225, 125}},
        {"notice of one line", Boxed::Notice{"T", "one"}, {190, 109}, {225, 160}},
        {"notice of five lines", Boxed::Notice{"T", "a#b#c#d#e"}, {190, 129}, {225, 160}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cashshop::box_size(c.box), c.size) << c.name;
        EXPECT_EQ(cashshop::box_corner(c.box), c.corner) << c.name;
    }
}

TEST(ShopBoxes, OptionLabelsAndHints) {
    // A day at 300 and seven days at 1,800: 257.14 a day is 14% less.
    const Row timed = with_opts({opt(item(14, 72, 0), 1, 300), opt(item(14, 72, 2), 1, 1800)});
    // One at 100, ten at 900 (listed at 1,000), fifty with no single to compare with is not the case here.
    const Row packs = with_opts({opt(item(14, 13), 1, 100), opt(item(14, 13), 10, 900, 1000)});
    // Neither option is a single item, so there is no price to measure the tens against, and the
    // hint stays empty.
    const Row no_single = with_opts({opt(item(14, 13), 5, 450), opt(item(14, 13), 10, 900)});
    // A free first day cannot serve as a base, because a percentage of 0 has no value.
    const Row free_day = with_opts({opt(item(14, 72, 0), 1, 0), opt(item(14, 72, 2), 1, 1800)});
    struct Case {
        const char* name;
        const Row& row;
        std::size_t j;
        std::string label, hint;
    };
    // In the discounted case the two tens have different sources: the label compares 900 with the
    // list price of 1,000, while the hint compares 90 each with the single item at 100.
    const std::vector<Case> cases = {
        {"a day", timed, 0, "1 day", "300 a day"},
        {"seven days", timed, 1, "7 days", "257 a day, save 14%"},
        {"one of a count", packs, 0, "x1", "100 each"},
        {"ten, discounted", packs, 1, "-10%  x10", "90 each, save 10%"},
        {"no single to compare", no_single, 1, "x10", ""},
        {"a free day is no base", free_day, 1, "7 days", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cashshop::option_label(c.row, c.j), c.label) << c.name;
        EXPECT_EQ(cashshop::option_hint(c.row, c.j), c.hint) << c.name;
    }
}

// One hash ends a line and two end a paragraph. The empty line between paragraphs counts towards
// the seven.
TEST(ShopBoxes, UseLinesKeepParagraphsApartAndStopAtSeven) {
    EXPECT_EQ(cashshop::use_lines("First part##Second#half"), (std::vector<std::string>{"First part", "", "Second", "half"}));
    // Three and three lines fit with the gap (7); a third paragraph would not and ends the text.
    EXPECT_EQ(cashshop::use_lines("a#b#c##d#e#f##g"), (std::vector<std::string>{"a", "b", "c", "", "d", "e", "f"}));
}

// [SECTION] Actions

struct Actions : ::testing::Test {
    std::optional<net::Net::Loose> line;
    Shop shop;
    void SetUp() override {
        // The loose line keeps its packets for the test to read. in_world has to be set, as a take
        // is not sent while it is false, and the catalogue has to exist, since products() pushes
        // into it without checking.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        shop.catalog = std::vector<Line>{};
    }
    // Returns whether the click changed the shop, not whether something was sent: asking for the
    // points or for a storage page sends a packet and still gives false.
    bool act(const Click& c) { return cashshop::act(shop, c, line->net.get()); }
    // Empties the queue, so a second call returns only what was sent since the first.
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // `rows` rows of wallet 0.
    void products(std::size_t rows) {
        for (std::size_t i = 0; i < rows; ++i) {
            Line l;
            l.name = "P" + std::to_string(i);
            l.item = item(14, 13, std::uint8_t(i % 10));  // distinct levels keep sizes from merging
            l.package = std::uint32_t(i + 1);
            l.price_id = std::uint32_t(i + 100);
            l.price = l.list_price = 10;
            l.count = 1;
            shop.catalog->push_back(l);
        }
    }
};

TEST_F(Actions, TheBoxStackFromBuyToTake) {
    const Row row = with_opts({opt(item(14, 13), 1, 100), opt(item(14, 13), 10, 900)});
    support::LogCapture logs;
    EXPECT_FALSE(act(Click::Ok{})) << "no box: Ok does nothing";
    ASSERT_TRUE(act(Click::Buy{row}));
    ASSERT_TRUE(act(Click::Opt{1}));
    EXPECT_EQ(shop.opt, 1u);
    EXPECT_FALSE(act(Click::Opt{1})) << "the chosen option again";
    EXPECT_FALSE(act(Click::Coin{2})) << "a box is open";
    ASSERT_TRUE(act(Click::Ok{}));
    ASSERT_EQ(shop.boxes.size(), 1);
    // This points into shop.boxes and is good only until the next click that replaces or closes
    // the box. Confirming replaced the package box instead of stacking on it, so the size is still
    // 1.
    const auto* confirm = std::get_if<Boxed::Confirm>(&shop.boxes.back());
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->row.price, 900u) << "the chosen option";
    EXPECT_FALSE(act(Click::Opt{0})) << "options act over a package box only";
    ASSERT_TRUE(act(Click::Ok{}));
    EXPECT_TRUE(shop.boxes.empty());
    const auto buys = sent();
    ASSERT_EQ(buys.size(), 1);
    // Numbers go low byte first: 900 is 0x0384, so the fifth byte is 0x84 = 132.
    EXPECT_EQ(Bytes(buys[0].begin(), buys[0].begin() + 5), (Bytes{0xC1, 0x17, 0xD2, 0x03, 132})) << "package 900 (0x384)";

    shop.stored = {Stored{5000, 2101, 1101}, Stored{5001, 2102, 1102}};
    shop.stored_at = 7;
    ASSERT_TRUE(act(Click::Take{}));
    const auto* info = std::get_if<Boxed::Info>(&shop.boxes.back());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->stored.serial, 5001u) << "a selection past the list is its last entry";
    ASSERT_TRUE(act(Click::Ok{}));
    ASSERT_TRUE(std::holds_alternative<Boxed::Use>(shop.boxes.back()));
    ASSERT_TRUE(act(Click::Ok{}));
    EXPECT_TRUE(shop.boxes.empty());
    // The entry is remembered while the answer is on its way; handling the take result clears it.
    EXPECT_EQ(shop.taking, (Stored{5001, 2102, 1102}));
    const auto takes = sent();
    ASSERT_EQ(takes.size(), 2u);
    EXPECT_EQ(Bytes(takes[0].begin(), takes[0].begin() + 4), (Bytes{0xC1, 0x0F, 0xD2, 0x0B}));
    EXPECT_EQ(takes[1], (Bytes{0xC1, 0x04, 0xD2, 0x01})) << "then the balances";
    EXPECT_EQ(logs.count(lc::BOX_OK, "package"), 1);
    EXPECT_EQ(logs.count(lc::BOX_OK, "use"), 1);
}

TEST_F(Actions, AnEmptyStorageGivesANoticeAndCancelClosesIt) {
    ASSERT_TRUE(act(Click::Take{}));
    ASSERT_TRUE(std::holds_alternative<Boxed::Notice>(shop.boxes.back()));
    support::LogCapture logs;
    ASSERT_TRUE(act(Click::Cancel{}));
    EXPECT_TRUE(shop.boxes.empty());
    EXPECT_EQ(logs.count(lc::BOX_CANCELLED, "notice"), 1);
    EXPECT_TRUE(sent().empty());
}

TEST_F(Actions, PagesStayInRange) {
    products(10);  // two pages
    support::LogCapture logs;
    EXPECT_FALSE(act(Click::Page{-1})) << "first page";
    ASSERT_TRUE(act(Click::Page{+1}));
    EXPECT_EQ(shop.page, 1u);
    EXPECT_FALSE(act(Click::Page{+1})) << "last page";
    // shop.page counts from 0 and the log from 1, so index 1 is logged as page 2 of 2.
    EXPECT_EQ(logs.count(lc::PAGE, 2, 2), 1);
    // Index 7 is brought back to the last page, 1, before the step is applied, so one step back
    // lands on 0 and not on 6.
    shop.page = 7;
    ASSERT_TRUE(act(Click::Page{-1}));
    EXPECT_EQ(shop.page, 0u) << "from the clamped last page";
}

TEST_F(Actions, StoragePagesAskOnlyForPagesThatExist) {
    struct Case {
        std::uint16_t page, pages;
        int step;
        std::optional<std::uint32_t> asks;
    };
    // These pages count from 1. Page 3 of 3 has none after it, and with 0 pages known nothing is
    // asked. From page 0 a step back still asks for page 1, the lowest there is.
    const std::vector<Case> cases = {{1, 3, -1, {}}, {1, 0, +1, {}}, {1, 3, +1, 2}, {3, 3, +1, {}}, {3, 3, -1, 2}, {0, 2, -1, 1}};
    for (const Case& c : cases) {
        shop.store_page = c.page;
        shop.store_pages = c.pages;
        EXPECT_FALSE(act(Click::StorePage{c.step})) << "the shop waits for the server";
        const std::vector<Bytes> want = c.asks ? std::vector<Bytes>{cashshop::storage_packet(*c.asks)} : std::vector<Bytes>{};
        EXPECT_EQ(sent(), want) << c.page << "/" << c.pages << " " << c.step;
    }
}

TEST_F(Actions, ChoosingWhatIsChosenAlreadyChangesNothing) {
    products(1);
    shop.stored = {Stored{1, 2, 3}};
    EXPECT_FALSE(act(Click::Coin{0})) << "the shown wallet";
    EXPECT_FALSE(act(Click::Stored{0})) << "the selected entry";
    EXPECT_FALSE(act(Click::Points{}));
    // The single packet comes from Points; the clicks on the current wallet and entry sent
    // nothing.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x04, 0xD2, 0x01}}));
}

TEST_F(Actions, TheWheelScrollsOptionsAndDescriptionsWithinTheirBounds) {
    hud::Stats stats;
    const items::Item jewel = item(14, 13);
    Row three = with_opts({opt(jewel, 1, 10), opt(jewel, 5, 40), opt(jewel, 10, 70)});
    shop.boxes = {Boxed::Package{three}};
    const auto [x, y] = cashshop::box_corner(shop.boxes.back());
    // A point over the options list, taken relative to the box's corner, because the corner
    // depends on the box's size.
    const glm::vec2 options{x + 50, y + 200};
    EXPECT_FALSE(cashshop::scroll(shop, options, -1, stats)) << "three options never scroll";
    Row four = three;
    four.opts.push_back(opt(jewel, 50, 300));
    shop.boxes = {Boxed::Package{four}};
    support::LogCapture logs;
    ASSERT_TRUE(cashshop::scroll(shop, options, -1, stats));
    // Three options are visible at a time, so four leave 4 - 3 = 1 as the furthest top, and the
    // second notch is refused.
    EXPECT_EQ(shop.opt_top, 1u);
    EXPECT_FALSE(cashshop::scroll(shop, options, -1, stats)) << "at the last";
    EXPECT_FALSE(cashshop::scroll(shop, {x - 5, y + 200}, +1, stats)) << "outside the box";
    EXPECT_EQ(logs.count(lc::CHOICES_FROM, 1), 1);
    // Twelve description lines in a box without options: seven shown, five more to scroll.
    Row plain;
    plain.name = "Good";
    plain.contents = {"Good"};
    plain.item = jewel;
    for (int i = 0; i < 12; ++i) plain.about.push_back("Line " + std::to_string(i));
    shop.boxes = {Boxed::Package{plain}};
    const auto [px, py] = cashshop::box_corner(shop.boxes.back());
    // Eight notches are more than the five steps that 12 lines with 7 visible allow, so the
    // position has to stop at 5.
    for (int i = 0; i < 8; ++i) cashshop::scroll(shop, {px + 20, py + 130}, -1, stats);
    EXPECT_EQ(shop.about_top, 5u);
}

}  // namespace
