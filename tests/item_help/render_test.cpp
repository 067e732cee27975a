// What the player sees of the item help window: drawn offscreen over a grey ground, the dark
// box at the top left with its blue title and headers, white rows the hero can use and red
// rows it cannot. Skipped when no GL context can be made. The picture is kept in the build
// folder for a look.
#include <gtest/gtest.h>

#include "engine/render/screenshot.hpp"
#include "engine/ui/components.hpp"
#include "help_fixture.hpp"
#include "item_help/window.hpp"
#include "items/item_info/formulas.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/login/screen.hpp"
#include "support/paths/paths.hpp"

namespace {

namespace eui = engine::ui;
namespace render = engine::render;

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("item-help-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        help_test::write_help_texts(data.path());
        if (!open("item help test")) GTEST_SKIP() << "no GL context can be created here";
        app.init_resource<tooltip::ItemHelp>();
        app.add_systems(engine::app::Update, engine::ecs::systems(tooltip::item_help_window)
                                                 .run_if(engine::app::in_state(login::Screen::Playing)));
        eui::Node ground = eui::Node::absolute();
        ground.width = eui::Val::percent(100);
        ground.height = eui::Val::percent(100);
        app.world().spawn(ground, eui::BackgroundColor{render::Color::linear(0.3f, 0.3f, 0.3f, 1)});
    }
};

int brightness(support::Rgb c) { return c[0] + c[1] + c[2]; }

TEST_F(Drawn, TheKrisTable) {
    auto& w = app.world();
    hud::Stats hero;
    hero.class_ = 2;
    hero.level = 100;
    hero.stats.fill(999);
    hero.stats[hud::Stats::STRENGTH] = item_info::row(0, 0, *item_info::info(0, 0), 0).strength;  // level 0 only
    w.insert_resource(hero);
    w.resource_mut<tooltip::ItemHelp>()->kind = tooltip::ItemKind{0, 0};
    w.resource_mut<ui::Panes>()->open(tooltip::ITEM_HELP, glm::vec2(0), glm::vec2(0));
    render::Image im = shot();
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/item_help_window.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    // As dark on screen as the game's alpha 0.8 means: a fifth of the ground's display value at most.
    EXPECT_LT(brightness(view.px(180, 120)) * 4, brightness(view.px(300, 120))) << "the box darkens the ground";
    EXPECT_GT(brightness(view.px(190, 120)), brightness(view.px(180, 120)) * 2) << "the box ends at 184";
    EXPECT_GT(brightness(view.px(100, 250)), brightness(view.px(100, 230)) * 2) << "and below its last line";
    EXPECT_GT(view.bright(60, 18, 124, 28), 5) << "the kind's name in white";
    auto bluish = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float y = y0; y < y1; y += 0.5f)
            for (float x = x0; x < x1; x += 0.5f)
                if (auto c = view.px(x, y); c[2] > 150 && c[0] < c[2] - 40) ++n;
        return n;
    };
    EXPECT_GT(bluish(60, 7, 124, 17), 5) << "the title is blue";
    EXPECT_GT(bluish(5, 38, 45, 49), 3) << "the level header is blue";
    auto reddish = [&](float x0, float y0, float x1, float y1) {
        int n = 0;
        for (float y = y0; y < y1; y += 0.5f)
            for (float x = x0; x < x1; x += 0.5f)
                if (auto c = view.px(x, y); c[0] > 150 && c[1] < 90) ++n;
        return n;
    };
    EXPECT_GT(view.bright(10, 52, 40, 63), 3) << "level 0 is usable: white";
    EXPECT_EQ(reddish(10, 52, 40, 63), 0);
    EXPECT_GT(reddish(10, 63, 40, 74), 3) << "level 1 needs more strength: red";
}

}  // namespace
