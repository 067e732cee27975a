// ui::Paint in an app: a redraw replaces a window's nodes and only its own, picture nodes crop
// or tile by size, the ready-made pieces choose their skins and parts, and fields are one line
// or a text area by height.
#include "toolkit.hpp"

#include "caret/caret.hpp"
#include "vocab/windows/on_top.hpp"
#include "vocab/phone/entry.hpp"

namespace toolkit_test {
namespace {

using ui::Box;
using ui::Rect;

// Adds nothing to Toolkit; it only gives these tests a suite name of their own.
class Painting : public Toolkit {};

TEST_F(Painting, PaintingTwiceLeavesOnlyTheSecondDrawing) {
    paint([](ui::Canvas& c) {
        ui::Paint p = c.paint("inventory");
        p.quad({10, 10, 50, 50}, ui::WHITE, 1);
        p.text("first", {10, 70, 100}, ui::WHITE, ui::LEFT, 2);
        p.text_button("Close", {10, 90, 100}, 3);
    });
    // Quad, text and button make three. The button's label is a fourth entity, but as the button's
    // child it isn't among the window's nodes.
    ASSERT_EQ(nodes_of("inventory").size(), 3u);
    paint([](ui::Canvas& c) { c.paint("inventory").quad({200, 20, 30, 40}, ui::WHITE, 1); });
    const std::vector<Entity> now = nodes_of("inventory");
    ASSERT_EQ(now.size(), 1u);
    // Drawing takes corner and size, while hud::Virt holds two corners: 200 + 30 = 230 and 20 + 40
    // = 60.
    EXPECT_EQ(get<hud::Virt>(now[0]), (hud::Virt{200, 20, 230, 60}));
    // The button's label went with its button.
    EXPECT_EQ(count<eui::Text>(), 0u);
}

TEST_F(Painting, OnlyTheSameIdIsRedrawnNotOneSharingItsPrefix) {
    paint([](ui::Canvas& c) {
        c.paint("sidebar xp").quad({0, 0, 5, 5}, ui::WHITE, 0);
        c.paint("sidebar target").quad({0, 0, 5, 5}, ui::WHITE, 0);
    });
    paint([](ui::Canvas& c) { c.paint("sidebar"); });  // no nodes of its own: removes nothing
    // Were ids matched by prefix, the empty "sidebar" painter would have swept away both nodes and
    // these counts would be 0.
    EXPECT_EQ(nodes_of("sidebar xp").size(), 1u);
    EXPECT_EQ(nodes_of("sidebar target").size(), 1u);
}

TEST_F(Painting, NodesCarryRectangleDepthAndWindow) {
    Entity e;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("trade");
        p.z = 100;
        e = p.quad({50, 40, -20, -10}, ui::WHITE, 7);  // a negative size lies left of and above the corner
    });
    // The negative size moves the corner instead of leaving an inverted rectangle: 50 - 20 = 30
    // and 40 - 10 = 30 become the left and top, and the given corner ends up at the right and
    // bottom.
    EXPECT_EQ(get<hud::Virt>(e), (hud::Virt{30, 30, 50, 40}));
    // The painter's z is a base that the depth of a single call is added to: 100 + 7.
    EXPECT_EQ(get<eui::GlobalZIndex>(e).value, 107);
    EXPECT_EQ(get<ui::Part>(e).id, "trade");
    EXPECT_FALSE(w().has<windows::OnTop>(e));
}

TEST_F(Painting, OnTopPainterMarksEveryNodeAndTaggedOnes) {
    Entity quad, own;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("msgbox");
        p.on_top = true;
        quad = p.quad({0, 0, 1, 1}, ui::WHITE, 0);
        // A node spawned straight through the commands has neither window id nor on-top mark; tag
        // gives it both and hands the entity back.
        own = p.tag(p.commands().spawn(eui::Node{}).id());
    });
    EXPECT_TRUE(w().has<windows::OnTop>(quad));
    EXPECT_TRUE(w().has<windows::OnTop>(own));
    EXPECT_EQ(get<ui::Part>(own).id, "msgbox");
}

// The button skin is 64 x 87 stored pixels; its pictures come three times larger.
TEST_F(Painting, PicturesCropUpToHalfAPixelBeyondTheirSizeThenTile) {
    struct Case {
        Box rect;
        bool tiled;
        std::optional<eui::Rect> source;  // delivered pixels
    };
    // A source rectangle is the drawn size times three, so 64.5 gives 193.5. At 64.6 the excess is
    // 0.6, over the half pixel allowed, and the picture tiles with no source rectangle. One axis
    // over the limit is enough, as the fourth case shows.
    const std::vector<Case> cases = {
        {{0, 0, 64, 87}, false, eui::Rect{{0, 0}, {192, 261}}},
        {{0, 0, 64.5f, 87.5f}, false, eui::Rect{{0, 0}, {193.5f, 262.5f}}},
        {{0, 0, 64.6f, 87}, true, std::nullopt},
        {{0, 0, 64, 87.6f}, true, std::nullopt},
        {{0, 0, 20, 10}, false, eui::Rect{{0, 0}, {60, 30}}},  // the top-left part, one stored pixel per virtual pixel
    };
    for (const Case& k : cases) {
        std::optional<Entity> e;
        // Each pass paints the same id, so the node of the case before is replaced.
        paint([&](ui::Canvas& c) { e = c.paint("t").img("newui_btn_empty_small.OZT", k.rect, 0); });
        ASSERT_TRUE(e);
        const auto& image = get<eui::ImageNode>(*e);
        EXPECT_EQ(image.image_mode.kind == eui::NodeImageMode::Kind::Tiled, k.tiled) << k.rect.w << "x" << k.rect.h;
        EXPECT_EQ(image.rect, k.source) << k.rect.w << "x" << k.rect.h;
    }
}

TEST_F(Painting, StretchShowsTheWholePictureAndCropItsCorners) {
    std::optional<Entity> whole, part;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("t");
        whole = p.stretch("newui_btn_empty_small.OZT", {0, 0, 20, 10}, 0);
        // The corners come bottom-right first and in stored pixels. Put in order and multiplied by
        // three, (64, 29) becomes (192, 87), whatever the size of the target rectangle.
        part = p.crop("newui_btn_empty_small.OZT", {0, 0, 20, 10}, Rect{64, 29, 0, 0}, 0);
    });
    ASSERT_TRUE(whole && part);
    EXPECT_EQ(get<eui::ImageNode>(*whole).rect, std::nullopt);
    EXPECT_EQ(get<eui::ImageNode>(*whole).image_mode.kind, eui::NodeImageMode::Kind::Stretch);
    EXPECT_EQ(get<eui::ImageNode>(*part).rect, (eui::Rect{{0, 0}, {192, 87}}));  // corners normalised
}

TEST_F(Painting, MissingPictureDrawsNothingNotEvenTheButtonLabel) {
    // A button 100 wide takes its skin from this file. With it gone the call returns no entity, so
    // callers must test the result before they add components to it.
    std::filesystem::remove(data / "Interface" / "newui_btn_empty.OZT");
    std::optional<Entity> img, button;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("t");
        img = p.img("no such picture.OZT", {0, 0, 10, 10}, 0);
        button = p.text_button("OK", {0, 0, 100}, 0);
    });
    EXPECT_FALSE(img);
    EXPECT_FALSE(button);
    EXPECT_TRUE(nodes_of("t").empty());
    EXPECT_EQ(count<eui::Text>(), 0u);
}

TEST_F(Painting, TextButtonSkinFollowsTheWidth) {
    struct Case {
        float width, source_w;
    };
    // The widths sit on both sides of each limit: above 128 the skin is 180 wide, from 65 to 128
    // it is 108, and at 64 it is 64.
    for (Case k : {Case{129, 180}, Case{128, 108}, Case{65, 108}, Case{64, 64}}) {
        std::optional<Entity> b;
        paint([&](ui::Canvas& c) { b = c.paint("t").text_button("Buy", {10, 20, k.width}, 0); });
        ASSERT_TRUE(b) << k.width;
        EXPECT_EQ(get<ui::Frames>(*b), (ui::Frames{k.source_w, 29})) << k.width;
        // The caller gives no height; the button takes the skin's 29, so it runs from y 20 to 49.
        EXPECT_EQ(get<hud::Virt>(*b), (hud::Virt{10, 20, 10 + k.width, 49}));
        EXPECT_TRUE(w().has<eui::Button>(*b));
        const auto& kids = get<engine::ecs::Children>(*b);
        ASSERT_EQ(kids.size(), 1u);
        EXPECT_EQ(get<eui::Text>(kids[0]).text, "Buy");
        EXPECT_FALSE(w().has<hud::Virt>(kids[0])) << "the label is laid out inside its button";
    }
}

TEST_F(Painting, FrameOfNarrowWidthHasNoMiddlePiecesAndAMirroredCorner) {
    // Draws the frame at one width, checks the single mirrored piece and returns the node count.
    // Since the id stays "f", a second call counts only its own frame.
    auto count_pieces = [&](float width) {
        paint([&](ui::Canvas& c) { c.paint("f").frame_on({100, 0, width, 429}, "Vault"); });
        std::size_t flipped = 0;
        for (Entity e : nodes_of("f"))
            if (const auto* image = w().try_get<eui::ImageNode>(e); image && image->flip_x) ++flipped;
        EXPECT_EQ(flipped, 1u);
        return nodes_of("f").size();
    };
    // background, 4 top pieces, 2 sides, 2 bottom pieces, the title; the middles add one each band
    EXPECT_EQ(count_pieces(190), 10u);
    // Ten pieces plus one middle in the top band and one in the bottom band. This wider frame is
    // the one the title loop below goes through.
    EXPECT_EQ(count_pieces(300), 12u);
    std::size_t titles = 0;
    for (Entity e : nodes_of("f"))
        if (const auto* t = w().try_get<eui::Text>(e)) {
            ++titles;
            EXPECT_EQ(t->text, "Vault");
            EXPECT_EQ(get<eui::GlobalZIndex>(e).value, 6);
            EXPECT_EQ(get<eui::TextLayout>(e).justify, eui::Justify::Center);
        }
    EXPECT_EQ(titles, 1u);
}

TEST_F(Painting, ScrollBarThumbStaysOnItsTrackButTheGripKeepsTheValue) {
    struct Case {
        float fraction, thumb_top;
    };
    // The thumb is 30 high on a track of 200, so it travels 170 from y 50. Fraction 0.5 puts its
    // top at 135; -0.5 is held at 0 and 1.7 at 1, which gives 50 and 220.
    for (Case k : {Case{-0.5f, 50}, Case{0.5f, 50 + 0.5f * 170}, Case{1.7f, 220}}) {
        std::optional<Entity> thumb;
        paint([&](ui::Canvas& c) { thumb = c.paint("s").scrollbar({300, 50, 200}, k.fraction, 3); });
        ASSERT_TRUE(thumb);
        // The thumb is 15 wide and starts 4 left of the track's x: 300 - 4 = 296, and 296 + 15 =
        // 311.
        EXPECT_EQ(get<hud::Virt>(*thumb), (hud::Virt{296, k.thumb_top, 311, k.thumb_top + 30})) << k.fraction;
        EXPECT_EQ(get<eui::GlobalZIndex>(*thumb).value, 4);
    }
    paint([&](ui::Canvas& c) { c.paint("s").scrollbar_grip("guild list", {300, 50, 200}, 1.7f, 3); });
    std::size_t grips = 0;
    for (auto [e, grip] : w().query<Entity, const ui::ScrollGrip>()) {
        ++grips;
        EXPECT_EQ(grip.id, "guild list");
        // The value is stored as given, not clamped like the thumb's position, so code that reads
        // a grip must expect values outside 0 to 1.
        EXPECT_EQ(grip.value, 1.7f);
        // The grip covers the full track height, 50 to 250, at the thumb's width, so a press
        // beside the thumb lands on it too.
        EXPECT_EQ(grip.rect, (Rect{296, 50, 311, 250}));
        // Given depth 3, the thumb lies at 4 and the grip at 5, above it.
        EXPECT_EQ(get<eui::GlobalZIndex>(e).value, 5);
        EXPECT_TRUE(w().has<eui::Button>(e));
    }
    EXPECT_EQ(grips, 1u);
}

TEST_F(Painting, FieldIsOneLineUpToEighteenHigh) {
    Entity line, area;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("guild");
        line = p.field("name", {10, 10, 100, 18}, 8, false, 2);
        // Half a unit over 18 is enough to make a text area; no argument asks for one.
        area = p.field("notice", {10, 40, 100, 18.5f}, 60, true, 2);
    });
    const auto& one = get<ui::FieldBox>(line);
    // The box keeps the painter's window id beside the field's name, the same pair that ui::Fields
    // looks text up by.
    EXPECT_EQ(one, (ui::FieldBox{"guild", "name", 8, 100, false, false}));
    EXPECT_EQ(get<eui::Node>(line).overflow, eui::Overflow::clip());
    // The order of the children matters: the text comes first and the caret bar second. The
    // assertion also guards the indexing below.
    ASSERT_EQ(get<engine::ecs::Children>(line).size(), 2u);
    EXPECT_EQ(get<eui::TextLayout>(get<engine::ecs::Children>(line)[0]).linebreak, eui::LineBreak::NoWrap);
    EXPECT_TRUE(w().has<caret::Bar>(get<engine::ecs::Children>(line)[1]));
    EXPECT_TRUE(w().has<phone::Entry>(line));
    EXPECT_TRUE(w().has<caret::Full>(line));

    EXPECT_TRUE(get<ui::FieldBox>(area).tall);
    // Masking comes from the argument and tallness from the height, so a field can have both.
    EXPECT_TRUE(get<ui::FieldBox>(area).masked);
    EXPECT_EQ(get<eui::Node>(area).overflow, eui::Overflow{});
    // A text area has the text as its only child, with no caret bar beside it, and wraps at words
    // where the single line clips.
    ASSERT_EQ(get<engine::ecs::Children>(area).size(), 1u);
    EXPECT_EQ(get<eui::TextLayout>(get<engine::ecs::Children>(area)[0]).linebreak, eui::LineBreak::WordBoundary);
}

}  // namespace
}  // namespace toolkit_test
