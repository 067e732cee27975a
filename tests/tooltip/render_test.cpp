// What the player sees of an item tooltip: the lines of an excellent weapon with a price,
// measured, placed beside a pointed cell and spawned into a dark box, drawn offscreen. The
// name's green, the gold damage line, the blue options and a red-backed warning row show
// where the lines say. Skipped when no GL context can be made; the picture is kept in the
// build folder for a look.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/screenshot.hpp"
#include "engine/ui/components.hpp"
#include "items/item_info/sets.hpp"
#include "tests/ui/toolkit.hpp"
#include "tooltip/names.hpp"
#include "tooltip/texts.hpp"
#include "tooltip_fixture.hpp"
#include "ui/text.hpp"
#include "vocab/tooltip/item_lines.hpp"
#include "support/paths/paths.hpp"

namespace {

using namespace tooltip_test;
namespace eui = engine::ui;
namespace render = engine::render;

class TipDrawn : public toolkit_test::DrawnData {
protected:
    TipDrawn() : DrawnData("tooltip-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        // The game data's tables are read once, from the program's own folder, before this
        // test points VORN_DATA at its pictures.
        (void)tooltip::gt(0);
        (void)item_info::set();
        (void)item_info::harmony();
        if (!open("tooltip test")) GTEST_SKIP() << "no GL context can be created here";
    }
};

TEST_F(TipDrawn, AnItemTooltipBesideItsCell) {
    items::Item k = item(0, 0, 3, 15);
    k.luck = true;
    k.option = 2;
    k.excellent = 0x21;
    k.harmony_option = 1;
    k.harmony_level = 2;
    tooltip::TipContext ctx;
    ctx.price = tooltip::TipPrice::of_amount(2500000, {tooltip::Currency::Zen});
    std::vector<Line> lines = tooltip::item_lines_as(k, hero(), ctx, {}, false);
    lines.push_back(in("Cannot be traded", C::WhiteOnRed));

    float width = 0;
    for (const Line& l : lines) width = std::max(width, ui::text_width(l.text, l.bold));
    width += 10;
    const float height = tooltip::box_height(lines);
    auto& w = app.world();
    std::optional<tooltip::Screen> screen;
    for (const auto& wnd : w.query<const engine::window::Window>()) screen = tooltip::Screen::of(wnd, hud::Display{});
    ASSERT_TRUE(screen);
    const tooltip::Placed at = tooltip::place({300, 200, 330, 230}, *screen, 240, width, height);

    eui::Node box = eui::Node::absolute();
    box.left = eui::Val::px(at.x);
    box.top = eui::Val::px(at.y);
    box.width = eui::Val::px(width * at.scale);
    box.flex_direction = eui::FlexDirection::Column;
    const auto b = w.spawn(box, eui::BackgroundColor{render::Color::linear(0, 0, 0, 0.8f)}, eui::GlobalZIndex{60});
    app.add_systems(engine::app::Update, [b, lines, s = at.scale](engine::ecs::Commands c, engine::ecs::Res<hud::BoldFont> bold,
                                                                  engine::ecs::Local<bool> done) {
        if (*done) return;
        *done = true;
        tooltip::spawn_lines(c, b, lines, bold->font, s);
    });
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/item_tooltip.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};

    // Rows from the box's top: each line 11 high, each blank 5.5.
    auto row_top = [&](std::size_t i) { return at.y + tooltip::box_height(std::span(lines).first(i)); };
    auto find = [&](const Line& l) { return std::size_t(std::ranges::find(lines, l) - lines.begin()); };
    auto share = [&](std::size_t row, auto pred) {
        int n = 0;
        for (float y = row_top(row) + 1; y < row_top(row) + 10; y += 0.5f)
            for (float x = at.x; x < at.x + width; x += 0.5f) n += pred(view.px(x, y));
        return n;
    };
    const std::size_t name = find(in("Excellent Kris +3", C::Green, true));
    ASSERT_LT(name, lines.size());
    EXPECT_GT(share(name, [](support::Rgb c) { return c[1] > 150 && c[0] < 100; }), 5) << "the excellent name is green";
    EXPECT_GT(share(name - 2, [](support::Rgb c) { return c[0] > 150 && c[1] > 120 && c[2] < 80; }), 5) << "the price is gold";
    const std::size_t luck = find(blue("Luck: soul success +25%"));
    EXPECT_GT(share(luck, [](support::Rgb c) { return c[2] > 150 && c[0] < c[2] - 30; }), 5) << "options are blue";
    const std::size_t warn = lines.size() - 1;
    EXPECT_GT(share(warn, [](support::Rgb c) { return c[0] > 60 && c[1] < 30 && c[2] < 30; }), 100)
        << "the whole warning row stands on red";
    EXPECT_EQ(share(luck, [](support::Rgb c) { return c[0] > 60 && c[1] < 30 && c[2] < 30; }), 0);
}

}  // namespace
