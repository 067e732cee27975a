// The plainer skin: its palette as written, frames with and without the resize grip, titles cut
// to the room, check boxes, list boxes and scroll-bar thumbs.
#include "toolkit.hpp"

#include "support/digest/digest.hpp"
#include "ui/legacy.hpp"

namespace toolkit_test {
namespace {

namespace legacy = ui::legacy;

TEST(LegacyPalette, FifteenEntriesAsWritten) {
    // The digests get one row per entry, so a wrong count stops the test here, before fifteen
    // written rows are compared with a table of another length.
    ASSERT_EQ(legacy::PALETTE.size(), 15u);
    // Every entry in 0-255 units.
    support::TableDigest got, want;
    // Channels are floats, so each is scaled and rounded to the nearest whole number: 0.5 gives
    // 127.5 and counts as 128.
    for (const engine::render::Color& c : legacy::PALETTE)
        got.row(std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255), std::lround(c.a * 255));
    const int written[15][4] = {{146, 134, 121, 255}, {37, 37, 37, 255},    {106, 97, 88, 255},  {0, 0, 0, 179},
                                {173, 167, 150, 255}, {53, 49, 48, 255},    {26, 22, 21, 255},   {0, 0, 0, 255},
                                {153, 156, 166, 255}, {136, 138, 147, 255}, {83, 85, 93, 255},   {102, 104, 112, 255},
                                {0, 0, 8, 255},       {0, 0, 0, 255},       {185, 185, 185, 255}};
    for (const auto& row : written) want.row(row[0], row[1], row[2], row[3]);
    EXPECT_TRUE(got.check(want));
}

// The four rows agree with a room of (width - 50) / 5 characters: 50 leaves 0, 75 leaves 5, 90
// leaves 8 and 100 leaves 10. A cut may fall inside a word, and no ellipsis marks it.
TEST(LegacyTitle, CutToTheRoomWithoutTrailingSpace) {
    EXPECT_EQ(legacy::fit_title("Friends", 50), "");
    EXPECT_EQ(legacy::fit_title("Friends", 100), "Friends");       // 10 characters fit
    EXPECT_EQ(legacy::fit_title("Chat with Ash", 90), "Chat wit");  // 8 fit
    EXPECT_EQ(legacy::fit_title("Chat with Ash", 75), "Chat");      // 5 fit: "Chat " without its space
}

// Painted parts are looked up by window id and exact rectangle, so a part that moves by a single
// unit counts as missing.
class Legacy : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        frame();
    }
    // The rectangle is given by its edges (left, top, right, bottom), unlike the x, y, width,
    // height of the drawing calls. Plain coloured quads at the same place are not counted.
    std::size_t with_picture_at(std::string_view id, hud::Virt v) {
        std::size_t n = 0;
        for (Entity e : nodes_of(id))
            if (w().has<eui::ImageNode>(e) && get<hud::Virt>(e) == v) ++n;
        return n;
    }
    std::vector<hud::Virt> quads(std::string_view id) {
        std::vector<hud::Virt> out;
        for (Entity e : nodes_of(id))
            if (w().has<eui::BackgroundColor>(e)) out.push_back(get<hud::Virt>(e));
        return out;
    }
};

// Both frames pass false as the fifth argument, yet only chat_win gets the grip. The last argument
// does not decide it either: the "plain" frame below also passes 1 and ends with the corner dot.
TEST_F(Legacy, ChatWindowFrameAlwaysHasItsResizeGrip) {
    paint([](ui::Canvas& c) {
        ui::Paint chat = c.paint("chat_win");
        legacy::frame_see(chat, {100, 100, 300, 200}, "Chat", 0, false, 1);
        ui::Paint side = c.paint("sidebar");
        legacy::frame_see(side, {100, 100, 300, 200}, "Sidebar", 0, false, 0);
    });
    // The frame's right and bottom edges are 100 + 300 = 400 and 100 + 200 = 300; the 9 by 9 grip
    // ends one unit inside both.
    const hud::Virt grip{390, 290, 399, 299};
    EXPECT_EQ(with_picture_at("chat_win", grip), 1u);
    EXPECT_EQ(with_picture_at("sidebar", grip), 0u);
    const auto dots = quads("sidebar");
    EXPECT_NE(std::find(dots.begin(), dots.end(), hud::Virt{397, 297, 398, 298}), dots.end()) << "the corner dot";
    // Opacity 0: the body is fully transparent, the lines are not.
    for (Entity e : nodes_of("sidebar")) {
        // The body is recognised by its rectangle: the full width, but starting 5 below the
        // frame's top and ending 5 above its bottom.
        if (get<hud::Virt>(e) == hud::Virt{100, 105, 400, 295}) {
            EXPECT_EQ(get<eui::BackgroundColor>(e).color.a, 0);
        }
    }
}

// The frame's lines above the body and title bar, in drawing order: "depth|colour|x|y|w|h"
// for a frame at (100, 100, 300, 200), ending with the corner dot of a frame without a grip.
TEST_F(Legacy, FrameLinesMatchTheDesignTables) {
    paint([](ui::Canvas& c) {
        ui::Paint p = c.paint("plain");
        legacy::frame_see(p, {100, 100, 300, 200}, "", 0, false, 1);
    });
    const auto nodes = nodes_of("plain");
    ASSERT_FALSE(nodes.empty());
    std::int32_t base = get<eui::GlobalZIndex>(nodes[0]).value;
    // Depths are taken from the window's lowest node, so the digest does not depend on where the
    // whole window is stacked.
    for (Entity e : nodes) base = std::min(base, get<eui::GlobalZIndex>(e).value);
    support::TableDigest d;
    for (Entity e : nodes) {
        const std::int32_t depth = get<eui::GlobalZIndex>(e).value - base;
        if (!w().has<eui::BackgroundColor>(e) || depth < 4) continue;
        const engine::render::Color c = get<eui::BackgroundColor>(e).color;
        const hud::Virt v = get<hud::Virt>(e);
        d.row(depth, std::vector<long>{std::lround(c.r * 255), std::lround(c.g * 255), std::lround(c.b * 255), std::lround(c.a * 255)},
              v.left, v.top, v.width(), v.height());
    }
    // A digest only tells that something differs; the count shows separately whether a line was
    // added or lost.
    EXPECT_EQ(d.rows(), 23u);
    EXPECT_TRUE(d.check("2883ae5f158906b8"));
}

TEST_F(Legacy, CheckBoxOutlineAndTick) {
    paint([](ui::Canvas& c) {
        ui::Paint p = c.paint("opts");
        legacy::check(p, {10, 10}, false, 0);
    });
    EXPECT_EQ(nodes_of("opts").size(), 4u);
    paint([](ui::Canvas& c) {
        ui::Paint p = c.paint("opts");
        legacy::check(p, {10, 10}, true, 0);
    });
    // The tick is a 5 by 5 picture set 2 units in from the box's corner at (10, 10).
    EXPECT_EQ(with_picture_at("opts", {12, 12, 17, 17}), 1u);
}

// The length is 100 * visible / total, kept within 6 and 100, and the top is 12 plus the scrolled
// share of the free track. For 10 of 20 from row 5, the length is 50 and the share 5 / (20 - 10),
// so the top is 37. In the first case total is below visible, where an unsigned total - visible
// would wrap.
TEST_F(Legacy, ScrollBarThumbSizeAndPlace) {
    struct Case {
        std::uint64_t visible, total, first;
        float top, length;
    };
    // A 124-high bar at y 0: the track runs from 12 for 100.
    const Case cases[] = {
        {10, 5, 0, 12, 100},       // everything visible: the whole track
        {10, 1000, 0, 12, 6},      // never shorter than 6
        {10, 1000, 5000, 106, 6},  // beyond the last page: at the bottom
        {10, 20, 5, 12 + 50 * 0.5f, 50},
    };
    for (const Case& k : cases) {
        std::pair<ui::Box, ui::Box> arrows;
        paint([&](ui::Canvas& c) {
            ui::Paint p = c.paint("list");
            arrows = legacy::scrollbar(p, {300, 0, 124}, k.visible, k.total, k.first, 0);
        });
        // Each arrow reaches one unit past its end of the bar: -1 to 12 and 112 to 125, leaving
        // the track between them.
        EXPECT_EQ(arrows.first, (ui::Box{300, -1, 13, 13}));
        EXPECT_EQ(arrows.second, (ui::Box{300, 112, 13, 13}));
        EXPECT_EQ(with_picture_at("list", {301, k.top, 312, k.top + k.length}), 1u) << k.total << " " << k.first;
    }
}

TEST_F(Legacy, ButtonReturnsItsLabelAtTheSmallerSize) {
    Entity label;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("friends");
        label = legacy::button(p, "Add", {10, 10, 60, 20}, 0);
    });
    EXPECT_EQ(get<eui::Text>(label).text, "Add");
    EXPECT_EQ(get<hud::FontScale>(label).factor, 0.8f);
    // The label spans the button's full width but is 12 high, with 5 units above it and 3 below.
    EXPECT_EQ(get<hud::Virt>(label), (hud::Virt{10, 15, 70, 27}));
    EXPECT_EQ(get<eui::GlobalZIndex>(label).value, 3);
}

}  // namespace
}  // namespace toolkit_test
