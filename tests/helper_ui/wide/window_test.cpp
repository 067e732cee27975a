// The wide panel as drawn and pressed in the window's app on a 640 edge (the panel x 60 to 640):
// its controls stay inside it on every tab and page, its presses reach the settings (a tick,
// a mode chip, a stepper, a level bar on a page inside the panel, Back, Start), the side pane
// stays empty, the "lv" fields take 2 characters, the fields type at the panel's size; and the
// picker's box on wide and narrow panels.
#include <gtest/gtest.h>

#include <cmath>

#include <fmt/format.h>

#include "helper_ui/wide/widgets.hpp"
#include "helper_ui/wide/window.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/helper_ui/logged.hpp"
#include "tests/helper_ui/window_app.hpp"
#include "ui/fields.hpp"
#include "ui/text.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/helper/helper.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using helper_ui::Page;
using helper_ui::Slot;

TEST(PickerBox, HoldsAsManyColumnsAsThePanelTakesCentredAndKeptNearTheTop) {
    struct Case {
        std::size_t choices;
        ui::Rect panel;
        std::size_t columns, rows;
        ui::Box box;
    };
    const Case cases[] = {
        {12, {60, 0, 640, 429}, 9, 2, {96, 75.2f, 508, 148}},  // its top would be 245
        {12, {0, 0, 292, 429}, 4, 3, {27, 75.2f, 238, 211}},
        {2, {60, 0, 640, 429}, 2, 1, {285, 75.2f, 130, 85}},   // no more columns than choices
        {50, {60, 0, 640, 429}, 9, 6, {96, 35.2f, 508, 400}},  // a tall box stops at 35.2
    };
    for (const Case& c : cases) {
        const auto got = helper_ui::wide::picker_box(c.choices, c.panel);
        EXPECT_EQ(got, (helper_ui::wide::PickerBox{c.box, c.columns, c.rows})) << c.choices << " on " << c.panel.width();
    }
}

class WidePanel : public helper_ui_test::WindowApp {
protected:
    void SetUp() override {
        WindowApp::SetUp();
        toolkit_test::write_pictures(data.path(), {{"MacroUI/MacroUI_RangeMinus.OZT", 16, 15, 200, 60, 60},
                                                   {"newui_chainfo_btn_level.OZT", 16, 15, 60, 200, 60},
                                                   {"newui_skillbox.OZJ", 32, 38, 90, 90, 90},
                                                   {"newui_exit_00.OZT", 36, 29, 200, 0, 0},
                                                   {"newui_option_check.OZT", 15, 30, 220, 220, 220},
                                                   {"MacroUI/MacroUI_OptionButton.OZT", 15, 30, 220, 220, 220}});
        windows::Open o;
        o.edge = 640;
        app.insert_resource(std::move(o));
        w().resource_mut<hud::Display>()->two_panel = true;
        skills::Skills sk;
        sk.known = {{0, 26}, {1, 30}, {2, 16}};  // heal, a summon and a buff: every box of the buff tab
        app.insert_resource(std::move(sk));
        frame();
        shift_z();
    }
    // The rectangles of the pane's nodes that take a press.
    std::vector<ui::Rect> controls() {
        std::vector<ui::Rect> out;
        for (auto [part, virt, button] : w().query<const ui::Part, const hud::Virt, engine::ecs::Has<engine::ui::Button>>())
            if (part.id == helper_ui::PANE && button) out.push_back({virt.left, virt.top, virt.right, virt.bottom});
        return out;
    }
    std::size_t bars_of(helper_ui::Level level) {
        std::size_t n = 0;
        for (auto [part, bar] : w().query<const ui::Part, const helper_ui::Bar>()) n += part.id == helper_ui::PANE && bar.level == level;
        return n;
    }
};

TEST_F(WidePanel, EveryControlLiesInsideThePanelOnEachTabAndPage) {
    setup().config.gear[0].on = true;
    setup().config.extra = true;
    struct View {
        std::uint8_t tab;
        std::optional<Page> page;
    };
    const View views[] = {{0, {}}, {1, {}}, {2, {}}, {0, Page{Page::Kind::Potion, 0}}, {0, Page{Page::Kind::Skill, 2}}};
    for (const View& v : views) {
        ui().tab = v.tab;
        ui().page = v.page;
        frame();
        const auto found = controls();
        EXPECT_GT(found.size(), 8u) << "tab " << int(v.tab);
        for (const ui::Rect& r : found) {
            EXPECT_GE(r.x0, 60) << "tab " << int(v.tab) << (v.page ? " page" : "") << " at " << r.x0 << ", " << r.y0;
            EXPECT_LE(r.x1, 640) << "tab " << int(v.tab) << (v.page ? " page" : "") << " at " << r.x0 << ", " << r.y0;
            EXPECT_LE(r.y1, 429) << "tab " << int(v.tab) << " at " << r.x0 << ", " << r.y0;
        }
    }
}

TEST_F(WidePanel, PressesReachTheSettingsAndThePotionPageOpensInsideThePanel) {
    support::LogCapture log;
    const helper::Config before = setup().config;
    click({100, 100});  // "Use potion", (Y, 83.2) with Y = 92.8
    EXPECT_NE(setup().config.potion, before.potion);
    click({170, 148});  // the second mode chip: Roam
    EXPECT_TRUE(setup().config.roam);
    click({243, 64});   // the range's minus, left of its 40-wide text at x 227 + 32
    EXPECT_EQ(setup().config.hunt_range, before.hunt_range - 1);

    click({290, 100});  // "Setting" beside "Use potion"
    ASSERT_EQ(ui().page, (Page{Page::Kind::Potion, 0}));
    EXPECT_TRUE(panes().is_open(helper_ui::SIDE));
    EXPECT_TRUE(nodes_of(helper_ui::SIDE).empty()) << "the page is the panel's own";
    EXPECT_EQ(bars_of(helper_ui::Level::Mana), 1u);
    click({486, 138});  // the mana bar, (365, 127.2) and 186.2 wide, at 65 %
    EXPECT_EQ(setup().config.mana_at, 7);
    click({567, 56});   // Back
    EXPECT_FALSE(ui().page);
    EXPECT_FALSE(panes().is_open(helper_ui::SIDE));
    EXPECT_EQ(ui().tab, 0);
    EXPECT_EQ(bars_of(helper_ui::Level::Mana), 0u);

    click({130, 410});  // Start
    EXPECT_TRUE(log.has(logged::helper_ui::PLAY_WIDE));
    click({613, 18});   // Close, 4 in from the right edge
    EXPECT_FALSE(panes().is_open(helper_ui::PANE));
}

TEST_F(WidePanel, TheLevelFieldsTakeTwoCharactersAndTheOthersThree) {
    setup().config.gear[0].on = true;
    ui().tab = 1;
    frame();
    std::map<std::string_view, std::size_t> most;
    for (const ui::FieldBox& f : w().query<const ui::FieldBox>()) most[f.field] = f.max;
    EXPECT_EQ(most["lv0"], 2u);
    ui().tab = 0;
    frame();
    for (const ui::FieldBox& f : w().query<const ui::FieldBox>()) most[f.field] = f.max;
    EXPECT_EQ(most["away"], 3u);
    EXPECT_EQ(most["d1"], 3u);
}

// The panel's fields type at the panel's text size, not the toolkit's smaller one.
TEST_F(WidePanel, TheFieldsTextIsAsLargeAsThePanelsLabels) {
    frame();
    std::optional<float> label;
    for (auto [part, scale, font] : w().query<const ui::Part, const hud::FontScale, const engine::ui::TextFont>())
        if (part.id == helper_ui::PANE && scale.factor == helper_ui::wide::SCALE) label = font.font_size;
    ASSERT_TRUE(label) << "a label at the panel's scale";
    std::size_t fields = 0;
    for (auto [box, children] : w().query<const ui::FieldBox, const engine::ecs::Children>()) {
        if (box.window != helper_ui::PANE) continue;
        for (engine::ecs::Entity child : children)
            if (auto font = w().try_get<engine::ui::TextFont>(child)) {
                ++fields;
                EXPECT_FLOAT_EQ(font->font_size, *label) << box.field;
            }
    }
    EXPECT_GE(fields, 3u) << "away, d1 and d2";
}

// The cost line stays one line: wrapped, a golden member's note fell over the hour line.
TEST_F(WidePanel, TheCostLineFitsItsWidthForAGoldenMemberToo) {
    effects::Buffs buffs;
    buffs.add(helper::HERO, 41);
    app.insert_resource(std::move(buffs));
    frame();
    std::size_t seen = 0;
    for (auto [part, text, scale, virt] : w().query<const ui::Part, const engine::ui::Text, const hud::FontScale, const hud::Virt>()) {
        if (part.id != helper_ui::PANE || !text.text.starts_with("Costs")) continue;
        ++seen;
        EXPECT_NE(text.text.find("Golden"), std::string::npos) << text.text;
        EXPECT_LE(scale.factor * ui::text_width(text.text, false), virt.right - virt.left) << text.text;
    }
    EXPECT_EQ(seen, 1u);
}

// The summon slot's heading stays inside the buff box of the left column.
TEST_F(WidePanel, TheSummonHeadingLiesInsideItsBox) {
    ui().tab = 2;
    frame();
    const float box_right = 60 + 22.8f + (580 - 2 * 22.8f - 10) / 2;  // U + W on the 580-wide panel
    std::size_t seen = 0;
    for (auto [part, text, scale, virt] : w().query<const ui::Part, const engine::ui::Text, const hud::FontScale, const hud::Virt>()) {
        if (part.id != helper_ui::PANE || text.text != "Summon") continue;
        ++seen;
        EXPECT_LE(virt.left + scale.factor * ui::text_width(text.text, false), box_right) << "from x " << virt.left;
    }
    EXPECT_EQ(seen, 1u);
}

// The gear rows' labels stay readable and end before their level boxes (the 46 x 30 input
// pictures), active rows and greyed ones alike. (The narrowest panel lays its rows out on two
// lines: the next test.)
TEST_F(WidePanel, TheGearLabelsEndBeforeTheirLevelBoxes) {
    struct Case {
        float edge, width;
        bool on, whole;
    };
    const Case cases[] = {{640, 580, true, true}, {640, 580, false, true}};
    // A text made only of the three labels' words (a cut one ends in "..."), on one line or two.
    const auto of_a_label = [](std::string_view s) {
        if (s.empty()) return false;
        for (std::size_t at = 0; at <= s.size();) {
            const std::size_t end = std::min(s.find(' ', at), s.size());
            const std::string_view word = s.substr(at, end - at), stem = word.substr(0, word.find("..."));
            const bool known = std::ranges::any_of(std::array<std::string_view, 5>{"Weapons", "Armour", "&", "shields", "Wings"},
                                                   [&](std::string_view w) { return stem == word ? w == word : w.starts_with(stem); });
            if (!known) return false;
            at = end + 1;
        }
        return true;
    };
    for (const Case& c : cases) {
        w().resource_mut<windows::Open>()->edge = c.edge;
        for (helper::Gear& g : setup().config.gear) g.on = c.on;
        ui().tab = 1;
        frame();
        ASSERT_TRUE(ui().span);
        ASSERT_FLOAT_EQ(ui().span->first.width(), c.width);
        std::vector<ui::Rect> boxes;
        for (auto [part, virt, image] : w().query<const ui::Part, const hud::Virt, const engine::ui::ImageNode>())
            if (part.id == helper_ui::PANE && std::abs(virt.right - virt.left - 46) < 0.01f &&
                std::abs(virt.bottom - virt.top - 30) < 0.01f)
                boxes.push_back({virt.left, virt.top, virt.right, virt.bottom});
        ASSERT_EQ(boxes.size(), 3u) << "on " << c.width;
        std::string words;
        for (auto [part, text, scale, virt] : w().query<const ui::Part, const engine::ui::Text, const hud::FontScale, const hud::Virt>()) {
            if (part.id != helper_ui::PANE || !of_a_label(text.text)) continue;
            words += text.text + " ";
            EXPECT_GE(scale.factor, 0.75f) << text.text;
            const float right = virt.left + scale.factor * ui::text_width(text.text, false);
            for (const ui::Rect& b : boxes) {
                const bool before_it = virt.top >= b.y0 - 8 && virt.top < b.y1 && virt.left < b.x0;
                EXPECT_TRUE(!before_it || right <= b.x0) << "\"" << text.text << "\" from x " << virt.left << " to " << right
                                                         << ", the box at " << b.x0 << " on " << c.width;
            }
        }
        for (std::string_view word : {"Weapons", "Armour", "shields", "Wings"})
            EXPECT_TRUE(!c.whole || words.contains(word)) << word << " on " << c.width << ": " << words;
    }
}

// On the narrowest panel (292 wide, its right column 118) the rows' places, measured from the
// column's right edge, took 190: the level boxes and the Skill ticks stood in the left column
// and the labels were cut. There the rows take two lines: every row's tick, level field and
// ticks lie inside the right column without meeting, and each label is shown whole in it; the
// left column's texts beside them (the repair note ran on over them) end before the column.
TEST_F(WidePanel, OnTheNarrowestPanelTheGearRowsFitTheirColumn) {
    w().resource_mut<windows::Open>()->edge = 300;
    for (helper::Gear& g : setup().config.gear) g.on = true;
    ui().tab = 1;
    frame();
    ASSERT_TRUE(ui().span);
    ASSERT_FLOAT_EQ(ui().span->first.width(), 292);
    const helper_ui::wide::Columns k = helper_ui::wide::columns(ui().span->first);
    std::vector<std::pair<ui::Rect, std::string>> pieces;
    for (auto [part, virt, ctl] : w().query<const ui::Part, const hud::Virt, const helper_ui::Ctl>()) {
        const auto kind = ctl.flag.kind;
        if (part.id != helper_ui::PANE || ctl.kind != helper_ui::Ctl::Kind::Flag) continue;
        if (kind != helper_ui::Flag::Kind::Row && kind != helper_ui::Flag::Kind::Tick) continue;
        pieces.push_back({{virt.left, virt.top, virt.right, virt.bottom},
                          fmt::format("{} {} {}", kind == helper_ui::Flag::Kind::Row ? "row" : "tick", ctl.flag.i, ctl.flag.j)});
    }
    for (auto [f, virt] : w().query<const ui::FieldBox, const hud::Virt>())
        if (f.window == helper_ui::PANE && f.field.starts_with("lv"))
            pieces.push_back({{virt.left, virt.top, virt.right, virt.bottom}, std::string(f.field)});
    std::string names;
    for (const auto& [r, name] : pieces) names += name + "; ";
    ASSERT_EQ(pieces.size(), 4u + 8u + 3u) << "four rows, their eight ticks and three level fields: " << names;
    for (std::size_t a = 0; a < pieces.size(); ++a) {
        const ui::Rect& r = pieces[a].first;
        EXPECT_GE(r.x0, k.Z) << pieces[a].second << " from x " << r.x0;
        EXPECT_LE(r.x1, k.Z + k.W) << pieces[a].second << " to x " << r.x1;
        EXPECT_LE(r.y1, 41.2f + 172) << pieces[a].second << ": inside the gear box";
        for (std::size_t b = a + 1; b < pieces.size(); ++b) {
            const ui::Rect& o = pieces[b].first;
            const bool meet = std::min(r.x1, o.x1) > std::max(r.x0, o.x0) && std::min(r.y1, o.y1) > std::max(r.y0, o.y0);
            EXPECT_FALSE(meet) << pieces[a].second << " and " << pieces[b].second;
        }
    }
    std::size_t labels = 0;
    for (auto [part, text, scale, virt] : w().query<const ui::Part, const engine::ui::Text, const hud::FontScale, const hud::Virt>()) {
        if (part.id != helper_ui::PANE) continue;
        const std::string& t = text.text;
        // The left column's texts beside the gear box (the repair note, the six ticks) end before it.
        if (virt.left < k.Z && virt.top >= 41.2f && virt.top < 41.2f + 172) {
            EXPECT_LE(virt.left + scale.factor * ui::text_width(t, false), k.Z) << "\"" << t << "\" from x " << virt.left;
        }
        if (t != "Weapons" && t != "Armour & shields" && t != "Wings" && t != "Rings & pendants") continue;
        ++labels;
        EXPECT_GE(virt.left, k.Z) << t;
        EXPECT_LE(virt.left + scale.factor * ui::text_width(t, false), k.R + 0.01f) << t << " from x " << virt.left;
        EXPECT_GE(scale.factor, 0.75f) << t;
    }
    EXPECT_EQ(labels, 4u) << "each label whole";
}

TEST_F(WidePanel, ThePickerCentresOnThePanelAndAChoiceFillsTheSlot) {
    ui().tab = 2;
    frame();
    click({92.8f + 20, 65.2f + 20});  // the first buff slot
    ASSERT_EQ(ui().slot, (Slot{Slot::Kind::Buff, 0}));
    // The choices 0 and 16: one row of two boxes from x 285 + 14, top 75.2 + 14.
    click({285 + 14 + 54 + 20, 75.2f + 14 + 20});
    EXPECT_EQ(setup().config.buffs[0], 16);
    EXPECT_FALSE(ui().slot);
}

}  // namespace
