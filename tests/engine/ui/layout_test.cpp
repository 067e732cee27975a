// Headless tests of the pure layout function: node rectangles for absolute and percent
// placement, flex columns and rows with gaps, padding, grow, justify and align, min and max,
// aspect ratio, display none and measured leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <vector>

#include "engine/ui/layout.hpp"

namespace engine::ui {
namespace {

// A small tree builder: add() returns the index; children are linked by parent index.
struct Tree {
    // A deque keeps its elements at fixed addresses while it grows at the end, which suits run(),
    // where pointers to these styles are passed on.
    std::deque<Node> styles;
    std::vector<std::vector<uint32_t>> kids;
    std::vector<Measure> measures;

    // The three containers grow by one entry together, so one index names a node in all of them. A
    // parent must be added before its children, and the root must come first because run() starts
    // the layout at index 0. A parent of -1 links the node to nothing.
    uint32_t add(Node n, int parent = -1, Measure m = {}) {
        styles.push_back(n);
        kids.emplace_back();
        measures.push_back(std::move(m));
        uint32_t i = uint32_t(styles.size() - 1);
        if (parent >= 0) kids[size_t(parent)].push_back(i);
        return i;
    }
    // Nodes are listed in the order they were added, so the index returned by add() also finds the
    // node's box in the result. The output is sized before the call, one box per node.
    std::vector<LayoutBox> run(glm::vec2 vp = {200, 100}) {
        std::vector<LayoutNode> nodes;
        for (size_t i = 0; i < styles.size(); ++i) nodes.push_back({&styles[i], kids[i], measures[i]});
        std::vector<LayoutBox> out(nodes.size());
        compute_layout(nodes, 0, vp, out);
        return out;
    }
};

// The remaining fields keep their defaults, and many expected numbers rest on them: items run in a
// row, auto cross sizes stretch, and items may shrink.
Node sized(Val w, Val h) {
    Node n;
    n.width = w;
    n.height = h;
    return n;
}

// 100 px of "text" in lines of 10 px height, wrapped to the width it is given.
Measure hundred_px_of_text() {
    return [](std::optional<float> w, std::optional<float>) {
        // With no width given the text is one line, 100 x 10. With a width of 40 it needs ceil(100
        // / 40) = 3 lines and reports 40 x 30. The lower bound of 1 in the next line keeps a zero
        // width from dividing by zero.
        float width = w ? *w : 100.0f;
        float lines = std::ceil(100.0f / std::max(width, 1.0f));
        return glm::vec2(std::min(width, 100.0f), lines * 10);
    };
}

// Position relative to the root (sums parents' positions).
glm::vec2 abs_pos(const Tree& t, const std::vector<LayoutBox>& b, uint32_t i) {
    // Box positions are relative to the parent, so this climbs from child to parent and adds each
    // one. Tree stores only child lists, hence the search through all of them at every step.
    glm::vec2 p = b[i].position;
    for (uint32_t up = i;;) {
        bool found = false;
        for (uint32_t k = 0; k < t.kids.size() && !found; ++k)
            for (uint32_t c : t.kids[k])
                if (c == up) {
                    p += b[k].position;
                    // The inner loop is still walking this child list when the target changes to
                    // its owner. That cannot match twice, since a node is never in its own list.
                    up = k;
                    found = true;
                }
        // The root stands in no child list, so a search without a hit means the top has been
        // reached and its own position is already in the sum.
        if (!found) return p;
    }
}

// The second node has no width of its own: 200 - 10 - 20 leaves 170. Its top follows from the
// bottom inset and the height, 100 - 0 - 8 = 92.
TEST(Layout, AbsoluteInsetsPlaceAndStretch) {
    Tree t;
    t.add(sized(Val::percent(100), Val::percent(100)));
    Node a = sized(Val::px(30), Val::px(10));
    a.position_type = PositionType::Absolute;
    a.left = Val::px(5);
    a.top = Val::px(7);
    uint32_t ia = t.add(a, 0);
    Node b = Node::absolute();
    b.left = Val::px(10);
    b.right = Val::px(20);
    b.bottom = Val::px(0);
    b.height = Val::px(8);
    uint32_t ib = t.add(b, 0);
    auto out = t.run();
    EXPECT_EQ(out[0].size, glm::vec2(200, 100));
    EXPECT_EQ(out[ia].position, glm::vec2(5, 7));
    EXPECT_EQ(out[ia].size, glm::vec2(30, 10));
    EXPECT_EQ(out[ib].position, glm::vec2(10, 92)) << "bottom 0 pins it to the parent's bottom";
    EXPECT_EQ(out[ib].size, glm::vec2(170, 8)) << "left and right together give the width";
}

TEST(Layout, PercentSizesFollowTheParentAndViewportUnits) {
    Tree t;
    t.add(sized(Val::px(200), Val::px(100)));
    uint32_t c = t.add(sized(Val::percent(25), Val::percent(50)), 0);
    uint32_t v = t.add(sized(Val::vw(10), Val::vh(10)), 0);
    // The viewport differs from the 200 x 100 root on purpose of telling the two bases apart: 25%
    // of 200 is 50, while 10 vw is a tenth of 400.
    auto out = t.run({400, 300});
    EXPECT_EQ(out[c].size, glm::vec2(50, 50));
    EXPECT_EQ(out[v].size, glm::vec2(40, 30));
    EXPECT_EQ(out[v].position, glm::vec2(50, 0)) << "a row places the second after the first";
}

// Border and padding count as part of the declared width, so content starts at 1 + 6 = 7 and is
// 100 - 14 = 86 wide. The second item starts at 7 + 10 + 4 = 21.
TEST(Layout, FlexColumnWithGapAndPadding) {
    Tree t;
    Node col = sized(Val::px(100), AUTO);
    col.flex_direction = FlexDirection::Column;
    col.row_gap = Val::px(4);
    col.padding = UiRect::all(Val::px(6));
    col.border = UiRect::all(Val::px(1));
    t.add(col);
    uint32_t a = t.add(sized(AUTO, Val::px(10)), 0);
    uint32_t b = t.add(sized(Val::px(30), Val::px(20)), 0);
    auto out = t.run();
    EXPECT_EQ(out[a].position, glm::vec2(7, 7));
    EXPECT_EQ(out[a].size, glm::vec2(86, 10)) << "auto width stretches across the column";
    EXPECT_EQ(out[b].position, glm::vec2(7, 21));
    EXPECT_EQ(out[b].size, glm::vec2(30, 20));
    EXPECT_EQ(out[0].size, glm::vec2(100, 2 + 12 + 10 + 4 + 20)) << "auto height wraps the content";
    EXPECT_EQ(out[0].padding.left, 6);
    EXPECT_EQ(out[0].border.top, 1);
}

TEST(Layout, GrowShareAndMinMax) {
    Tree t;
    t.add(sized(Val::px(200), Val::px(20)));
    Node g1 = sized(Val::px(20), AUTO);
    g1.flex_grow = 1;
    Node g2 = g1;
    g2.flex_grow = 3;
    Node capped = g1;
    capped.max_width = Val::px(30);
    uint32_t a = t.add(g1, 0), b = t.add(g2, 0), c = t.add(capped, 0);
    auto out = t.run();
    // free 140 shared 1:3:1 -> 28, 84, 28; the capped one stays under 30.
    EXPECT_FLOAT_EQ(out[a].size.x, 48);
    // Each share is added to the 20 px basis, giving 48 and 104. The third item would reach 48 too
    // but stops at its maximum, and the expected sizes show that the 18 px it gives up are not
    // shared out again.
    EXPECT_FLOAT_EQ(out[b].size.x, 104);
    EXPECT_FLOAT_EQ(out[c].size.x, 30);
    EXPECT_EQ(out[a].size.y, 20);
}

// Three 100 px items overflow the row by 200. The one with a shrink factor of 0 gives nothing, so
// the other two lose 100 each and end at exactly zero, not below.
TEST(Layout, ShrinkWhenTooWide) {
    Tree t;
    t.add(sized(Val::px(100), Val::px(10)));
    uint32_t a = t.add(sized(Val::px(100), AUTO), 0), b = t.add(sized(Val::px(100), AUTO), 0);
    Node fixed = sized(Val::px(100), AUTO);
    fixed.flex_shrink = 0;
    uint32_t c = t.add(fixed, 0);
    auto out = t.run();
    EXPECT_FLOAT_EQ(out[a].size.x, 0);
    EXPECT_FLOAT_EQ(out[b].size.x, 0);
    EXPECT_FLOAT_EQ(out[c].size.x, 100);
}

TEST(Layout, ShrinkIsWeightedByBasis) {
    // 150 px of basis in a 90 px row: the 60 px overflow is taken 100:50, so 60 and 30, not the
    // 70 and 20 an even share would give. Basis from the width and from flex-basis alike.
    for (bool by_basis : {false, true}) {
        Tree t;
        t.add(sized(Val::px(90), Val::px(10)));
        auto item = [&](float basis) {
            // In the second pass the width stays auto, so the basis can come from flex_basis
            // alone.
            Node n = sized(by_basis ? AUTO : Val::px(basis), AUTO);
            if (by_basis) n.flex_basis = Val::px(basis);
            return n;
        };
        uint32_t a = t.add(item(100), 0), b = t.add(item(50), 0);
        auto out = t.run();
        EXPECT_FLOAT_EQ(out[a].size.x, 60) << (by_basis ? "flex-basis" : "width");
        EXPECT_FLOAT_EQ(out[b].size.x, 30) << (by_basis ? "flex-basis" : "width");
        EXPECT_FLOAT_EQ(out[b].position.x, 60);
    }
}

// Expected x positions of two 10 px items in a 100 px row.
struct JustifyCase {
    JustifyContent justify;
    float first, second;
};

TEST(Layout, JustifyContentTable) {
    // The free space is 100 - 20 = 80. SpaceAround gives each item 40, half on either side, so
    // they start at 20 and 20 + 10 + 40 = 70. SpaceEvenly makes three equal gaps of 80 / 3.
    const JustifyCase cases[] = {
        {JustifyContent::Start, 0, 10},         {JustifyContent::End, 80, 90},
        {JustifyContent::Center, 40, 50},       {JustifyContent::SpaceBetween, 0, 90},
        {JustifyContent::SpaceAround, 20, 70}, {JustifyContent::SpaceEvenly, 80.0f / 3, 160.0f / 3 + 10},
    };
    for (const auto& k : cases) {
        Tree t;
        Node row = sized(Val::px(100), Val::px(10));
        row.justify_content = k.justify;
        t.add(row);
        uint32_t a = t.add(sized(Val::px(10), Val::px(10)), 0), b = t.add(sized(Val::px(10), Val::px(10)), 0);
        auto out = t.run();
        EXPECT_FLOAT_EQ(out[a].position.x, k.first) << int(k.justify);
        EXPECT_FLOAT_EQ(out[b].position.x, k.second) << int(k.justify);
    }
}

TEST(Layout, AlignItemsAndAutoMarginsCentre) {
    Tree t;
    Node row = sized(Val::px(100), Val::px(50));
    row.align_items = AlignItems::Center;
    t.add(row);
    uint32_t a = t.add(sized(Val::px(10), Val::px(10)), 0);
    Node end = sized(Val::px(10), Val::px(10));
    end.align_self = AlignSelf::End;
    uint32_t b = t.add(end, 0);
    Node stretch = sized(Val::px(10), AUTO);
    stretch.align_self = AlignSelf::Stretch;
    uint32_t c = t.add(stretch, 0);
    Node automargin = sized(Val::px(10), Val::px(10));
    automargin.margin = UiRect::all(AUTO);
    uint32_t d = t.add(automargin, 0);
    auto out = t.run();
    EXPECT_EQ(out[a].position.y, 20);
    EXPECT_EQ(out[b].position.y, 40);
    EXPECT_EQ(out[c].size.y, 50);
    // The four items use 40 of the 100 px, leaving 60, which the two auto margins split into 30
    // each: 30 + 30 = 60 for x. Vertically (50 - 10) / 2 gives 20.
    EXPECT_EQ(out[d].position, glm::vec2(60, 20)) << "auto margins take the free space on both axes";
}

TEST(Layout, DisplayNoneTakesNoSpaceAndHidesTheSubtree) {
    Tree t;
    t.add(sized(Val::px(100), Val::px(10)));
    Node gone = sized(Val::px(40), Val::px(10));
    gone.display = Display::None;
    uint32_t g = t.add(gone, 0);
    uint32_t gk = t.add(sized(Val::px(5), Val::px(5)), int(g));
    uint32_t b = t.add(sized(Val::px(10), Val::px(10)), 0);
    auto out = t.run();
    EXPECT_FALSE(out[g].displayed);
    EXPECT_FALSE(out[gk].displayed);
    // The hidden node comes before this one and is 40 px wide, so any space kept for it would show
    // up here as an x of 40.
    EXPECT_EQ(out[b].position.x, 0);
    EXPECT_TRUE(out[b].displayed);
}

TEST(Layout, AspectRatioFillsTheAutoSide) {
    Tree t;
    Node col = sized(Val::px(120), Val::px(100));
    col.flex_direction = FlexDirection::Column;
    col.align_items = AlignItems::Start;
    t.add(col);
    Node pic = sized(Val::percent(50), AUTO);
    pic.aspect_ratio = 2.0f;
    uint32_t p = t.add(pic, 0);
    auto out = t.run();
    // Half of 120 is 60, and the ratio is width over height, so the auto height becomes 60 / 2 =
    // 30.
    EXPECT_EQ(out[p].size, glm::vec2(60, 30));
}

TEST(Layout, MeasuredLeafWrapsToTheGivenWidth) {
    Tree t;
    Node col = sized(Val::px(50), AUTO);
    col.flex_direction = FlexDirection::Column;
    t.add(col);
    uint32_t l = t.add(Node{}, 0, hundred_px_of_text());
    auto out = t.run();
    // Stretched to 50 px, the text takes two lines of 10, and the auto height of the column
    // follows it.
    EXPECT_EQ(out[l].size, glm::vec2(50, 20));
    EXPECT_EQ(out[0].size.y, 20);
}

TEST(Layout, CentredTextInAColumnWrapsToTheColumnWidth) {
    Tree t;
    Node col = sized(Val::px(40), AUTO);
    col.flex_direction = FlexDirection::Column;
    col.align_items = AlignItems::Center;
    t.add(col);
    uint32_t l = t.add(Node{}, 0, hundred_px_of_text());
    // This leaf wants 10 px and accepts less, so it is narrower than the column and lands at (40 -
    // 10) / 2 = 15.
    uint32_t s = t.add(Node{}, 0, [](std::optional<float> w, std::optional<float>) {
        return glm::vec2(w ? std::min(*w, 10.0f) : 10.0f, 10);
    });
    auto out = t.run();
    EXPECT_EQ(out[l].size, glm::vec2(40, 30)) << "fit content: never wider than the column";
    EXPECT_EQ(out[s].size, glm::vec2(10, 10));
    EXPECT_EQ(out[s].position.x, 15) << "a narrow item is centred";
}

TEST(Layout, NestedPositionsAddUpAndRelativeOffsetsShift) {
    Tree t;
    Node root = sized(Val::px(200), Val::px(100));
    root.padding = UiRect::all(Val::px(10));
    t.add(root);
    Node mid = sized(Val::px(50), Val::px(50));
    mid.margin.left = Val::px(5);
    mid.left = Val::px(3);
    mid.top = Val::px(-2);
    uint32_t m = t.add(mid, 0);
    Node leaf = sized(Val::px(10), Val::px(10));
    leaf.position_type = PositionType::Absolute;
    leaf.right = Val::px(0);
    leaf.bottom = Val::px(0);
    uint32_t k = t.add(leaf, int(m));
    auto out = t.run();
    // Padding 10, margin 5 and offset 3 give x = 18; padding 10 and offset -2 give y = 8. The leaf
    // sits 50 - 10 = 40 further in on both axes, hence 58 and 48.
    EXPECT_EQ(out[m].position, glm::vec2(18, 8));
    EXPECT_EQ(abs_pos(t, out, k), glm::vec2(58, 48));
}

TEST(Layout, NonFiniteLengthsCountAsAuto) {
    Tree t;
    t.add(sized(Val::px(100), Val::px(100)));
    Node bad = sized(Val::px(std::nanf("")), Val::px(INFINITY));
    bad.left = Val::px(-INFINITY);
    bad.position_type = PositionType::Absolute;
    uint32_t b = t.add(bad, 0);
    // The child gives the node a content size, so falling back to auto shows as 5 x 5 and not as
    // an empty box.
    t.add(sized(Val::px(5), Val::px(5)), int(b));
    auto out = t.run();
    EXPECT_EQ(out[b].size, glm::vec2(5, 5)) << "sized by its content instead";
    EXPECT_EQ(out[b].position, glm::vec2(0, 0));
}

TEST(Layout, MinWinsOverMax) {
    Tree t;
    Node n = sized(Val::px(10), Val::px(10));
    n.min_width = Val::px(30);
    n.max_width = Val::px(20);
    t.add(n);
    // The maximum has to be applied first and the minimum last: 10 stays 10 under the limit of 20,
    // then rises to 30. The other way round would end at 20.
    EXPECT_EQ(t.run()[0].size.x, 30);
}

}  // namespace
}  // namespace engine::ui
