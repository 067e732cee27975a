// What the player sees of the guild window's alliance page, drawn offscreen with the sample's
// pictures: the picked row's light box stands where the row is, not a few units above it.
// Skipped when no GL context can be made. The picture is kept in the build folder for a look
// (guild-alliance.png).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "guild/plugin.hpp"
#include "guild/systems.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/sample_drawn.hpp"

namespace {

class Drawn : public toolkit_test::SampleDrawn {
protected:
    Drawn() : SampleDrawn("guild-render", "guild-pictures") {}
    void SetUp() override {
        ScreenState::SetUp();
        if (!open_sample("guild window test")) GTEST_SKIP() << "no GL context can be created here";
        auto& w = app.world();
        w.init_resource<windows::Open>();
        w.init_resource<menu::Menu>();
        app.add_plugins(guild::GuildPlugin{});
        w.resource_mut<hud::Stats>()->name = "Ayla";
    }
    static bool light(support::Rgb c) { return c[0] > 150 && c[1] > 150 && c[2] > 150; }
};

TEST_F(Drawn, ThePickedAllianceRowIsLitWhereItsTextStands) {
    app.update();
    auto& g = app.world().resource_mut<guild::Guild>().bypass_change_detection();
    g.own = guild::Place{1, guild::MASTER};
    g.known[1] = guild::Known{"Ravens", "Ravens", {}};
    g.allies = {{1, {}, "Ravens"}, {9, {}, "Owls"}};
    app.world().resource_mut<ui::Panes>()->side(guild::WINDOW);
    app.update();
    app.world().resource_mut<guild::Guild>()->tab = 2;  // the G key opens the member page; then the alliance tab
    app.world().resource_mut<guild::Guild>()->picked_ally = 1;
    engine::render::Image im = kept("guild-alliance.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    const float x = 450;  // the side column's window
    EXPECT_TRUE(light(view.px(x + 100, 145))) << "row 1's box from 143 to 156";
    EXPECT_FALSE(light(view.px(x + 100, 141))) << "and not above it";
}

}  // namespace
