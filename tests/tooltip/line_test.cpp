// Tooltip lines: the palette, box heights, the window as placement measures it, where a box
// goes on desktops and phones, and the rows spawn_lines makes in a headless app.
#include "vocab/tooltip/line.hpp"

#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/text.hpp"
#include "engine/window/window.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/tooltip/logged.hpp"
#include "tooltip_fixture.hpp"
#include "vocab/hud/display.hpp"

namespace {

using namespace logged::tooltip;

using namespace tooltip_test;
using tooltip::Anchor;
using tooltip::Placed;
using tooltip::Screen;
namespace eui = engine::ui;

// The digest covers the table together with each row's index, so swapping two colours fails. The
// checks after it go through text_color and back_color, the functions that read the table.
TEST(Palette, ThirteenColoursWithTheirBackgrounds) {
    support::TableDigest d;
    auto rgb = [](tooltip::Rgb c) { return std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b); };
    for (std::size_t i = 0; i < tooltip::LINE_COLORS; ++i) {
        const tooltip::Swatch& s = tooltip::PALETTE[i];
        // A swatch without a background is written as "none", so whatever its back field holds
        // does not affect the digest.
        d.row(i, rgb(s.text), s.has_back ? rgb(s.back) : std::string("none"));
    }
    EXPECT_TRUE(d.check("f37d97d6860d9a3a"));
    EXPECT_EQ(tooltip::text_color(C::Blue), engine::render::Color::linear8(128, 179, 255));
    EXPECT_EQ(tooltip::back_color(C::WhiteOnBrown), engine::render::Color::linear8(160, 102, 0));
    EXPECT_EQ(tooltip::back_color(C::Gold).a, 0) << "no background is fully transparent";
}

TEST(Lines, BoxHeightCountsHalfRowsForBlanks) {
    const std::vector<Line> lines{white("a"), BLANK, blue("b"), BLANK};
    // Two full rows of 11 and two blanks of 5.5 make 33, before scaling.
    EXPECT_FLOAT_EQ(tooltip::box_height(lines), 33);
    EXPECT_FLOAT_EQ(tooltip::box_height({}), 0);
}

// A 1280 x 960 desktop window without insets at virtual scale 2 from (0, 0).
Screen desktop(float width = 1280, float height = 960, float scale = 2) {
    // The insets and the phone flag keep their defaults, so a test that needs them sets them on
    // the returned value.
    Screen s;
    s.scale = scale;
    s.width = width;
    s.height = height;
    return s;
}

// Takes the screen by value, so the caller's desktop stays as it was.
Screen phone(Screen s) {
    s.phone = true;
    return s;
}

TEST(Place, BesideTheAnchor) {
    struct Case {
        // The anchor, top, w and h are in virtual units, while the wanted place is in window
        // pixels followed by the scale used. In the first case the anchor's middle is 315, so the
        // left edge is (315 - 50) x 2 = 530 and the top is 240 x 2 = 480.
        const char* what;
        Screen screen;
        Anchor anchor;
        float top, w, h;
        Placed want;
    };
    // Phones leave a gap of 2 units beside the anchor. Above: (200 - 50 - 2) x 2 = 296. Left: (300
    // - 100 - 2) x 2 = 396. Right: (40 + 2) x 2 = 84. Below: (10 + 2) x 2 = 24. One pixel stays
    // free at the window's edge: the 450 high box takes 900 pixels, so its top is 960 - 900 - 1 =
    // 59, and the widest box has 1280 - 2 = 1278 pixels, which forces scale 1.
    const Case cases[] = {
        {"desktop: centred on the anchor at the preferred top", desktop(), {300, 200, 330, 230}, 240, 100, 50, {530, 480, 2}},
        {"corners in either order", desktop(), {330, 230, 300, 200}, 240, 100, 50, {530, 480, 2}},
        {"phone: above the anchor", phone(desktop()), {300, 200, 330, 230}, 240, 100, 50, {530, 296, 2}},
        {"phone, no room above: left", phone(desktop()), {300, 0, 330, 10}, 240, 100, 50, {396, 1, 2}},
        {"phone, no room above or left: right", phone(desktop()), {10, 0, 40, 10}, 240, 100, 50, {84, 1, 2}},
        {"phone, only below", phone(desktop(420)), {100, 0, 110, 10}, 240, 100, 50, {110, 24, 2}},
        {"phone, nowhere beside: the desktop place", phone(desktop(420, 300, 1)), {100, 100, 110, 110}, 240, 400, 250,
         {1, 49, 1}},
        {"a box taller than the room above row 420 may reach the bottom", desktop(), {300, 200, 330, 230}, 240, 100, 450,
         {530, 59, 2}},
        {"a box twice as wide as the room is drawn at half the scale", desktop(), {0, 0, 0, 0}, 0, 1278, 50, {1, 1, 1}},
    };
    for (const Case& c : cases) EXPECT_EQ(tooltip::place(c.anchor, c.screen, c.top, c.w, c.h), c.want) << c.what;
}

TEST(Place, KeepsClearOfTheInsets) {
    Screen s = desktop();
    s.inset_left = 50;
    s.inset_top = 30;
    // Insets are in pixels and are not scaled. The box would start left of the window, so it moves
    // to 50 + 1 = 51, and its top moves to 30 + 1 = 31.
    const Placed p = tooltip::place({0, 0, 10, 10}, s, 0, 100, 50);
    EXPECT_EQ(p, (Placed{51, 31, 2}));
}

TEST(Screen, MeasuresTheWindowAndItsClass) {
    engine::window::Window w;
    w.resolution = engine::window::WindowResolution::logical(1280, 960);
    hud::Display d;
    d.touch_build = false;
    Screen s = Screen::of(w, d);
    EXPECT_FLOAT_EQ(s.scale, 2);
    EXPECT_FLOAT_EQ(s.width, 1280);
    EXPECT_FLOAT_EQ(s.height, 960);
    EXPECT_FALSE(s.phone);
    d.touch_build = true;  // VORN_PHONE present, even empty
    EXPECT_TRUE(Screen::of(w, d).phone);
    // Cleared so that the next checks see the touch screen alone: unlike the touch build, it
    // counts as a phone only when the window is low enough.
    d.touch_build = false;
    d.touch = true;
    EXPECT_FALSE(Screen::of(w, d).phone) << "a touch screen 960 high";
    w.resolution = engine::window::WindowResolution::logical(800, 450);
    EXPECT_TRUE(Screen::of(w, d).phone) << "a touch screen below 460";
    d.touch = false;
    d.upright = true;
    // 400 x 0.5625 = 225, so the full window height of 900 is not used.
    w.resolution = engine::window::WindowResolution::logical(400, 900);
    EXPECT_FLOAT_EQ(Screen::of(w, d).height, 225) << "upright: the game strip of 0.5625 x the width";
}

// [SECTION] Spawning

struct Spawn : ::testing::Test {
    engine::app::App app;
    engine::ecs::Entity box;
    std::vector<Line> lines;
    // Any value that differs from the default handle will do, since plain lines are expected to
    // keep the default one.
    engine::asset::Handle<engine::asset::Font> bold{7, 1};

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        box = app.world().spawn(eui::Node{});
        // Runs on each update and reads the fixture's lines at that moment, so a test sets lines
        // first and then calls app.update(). The box is spawned before this because the system
        // captures its entity through the fixture.
        app.add_systems(engine::app::Update, [this](engine::ecs::Commands c) {
            tooltip::spawn_lines(c, box, lines, bold, 2);
        });
    }
    std::vector<engine::ecs::Entity> rows() {
        const auto* kids = app.world().try_get<engine::ecs::Children>(box);
        // A box without a Children component counts as having no rows, so an emptied box gives an
        // empty list instead of a null read.
        return kids ? kids->list() : std::vector<engine::ecs::Entity>{};
    }
    const engine::ecs::Children* text_of(engine::ecs::Entity row) { return app.world().try_get<engine::ecs::Children>(row); }
};

TEST_F(Spawn, OneRowPerLineWithItsTextAndColours) {
    lines = {in("Sword", C::Gold, true), BLANK, in("Bound", C::WhiteOnRed)};
    // The capture has to exist before the update that writes the log line.
    support::LogCapture logs;
    app.update();
    EXPECT_TRUE(logs.has(SHOWN, "Sword | Bound"));
    const auto r = rows();
    ASSERT_EQ(r.size(), 3u);
    auto& w = app.world();
    // At scale 2 a full row of 11 is 22 pixels high and a blank of 5.5 is 11.
    EXPECT_EQ(w.get<eui::Node>(r[0]).height, eui::Val::px(22));
    EXPECT_EQ(w.get<eui::Node>(r[1]).height, eui::Val::px(11)) << "a blank is a half row";
    EXPECT_EQ(w.get<eui::BackgroundColor>(r[0]).color.a, 0) << "gold has no row background";
    EXPECT_EQ(w.get<eui::BackgroundColor>(r[2]).color, engine::render::Color::linear8(160, 0, 0));
    EXPECT_FALSE(text_of(r[1])) << "a blank row holds no text";
    // The text is a child of its row, not part of it: the row carries the height and background,
    // the child the font and colour.
    const auto t0 = text_of(r[0])->list()[0], t2 = text_of(r[2])->list()[0];
    EXPECT_EQ(w.get<eui::Text>(t0).text, "Sword");
    EXPECT_EQ(w.get<eui::TextFont>(t0).font, bold) << "bold lines use the bold font";
    EXPECT_FLOAT_EQ(w.get<eui::TextFont>(t0).font_size, 20);
    EXPECT_EQ(w.get<eui::TextColor>(t0).color, engine::render::Color::linear8(255, 204, 26));
    EXPECT_EQ(w.get<eui::TextFont>(t2).font, (engine::asset::Handle<engine::asset::Font>{}));
    EXPECT_FLOAT_EQ(w.get<eui::TextFont>(t2).font_size, 20) << "bold changes nothing else";
}

TEST_F(Spawn, ANewListReplacesTheOldRows) {
    lines = {white("a"), white("b")};
    app.update();
    // The old entities are kept so that the test can tell despawned rows from rows merely detached
    // from the box.
    const auto old = rows();
    lines = {BLANK, BLANK};
    // Starts after the first update, so the line logged for "a" and "b" is not counted.
    support::LogCapture logs;
    app.update();
    EXPECT_EQ(rows().size(), 2u);
    for (auto e : old) EXPECT_FALSE(app.world().alive(e));
    EXPECT_FALSE(logs.has(ANY)) << "blank lines only: nothing logged";
    lines.clear();
    app.update();
    EXPECT_TRUE(rows().empty()) << "an empty list still removes the rows";
}

}  // namespace
