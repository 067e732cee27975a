// What the player sees of the party: the party window with the rules window beside it and the
// party list left of both, then the list alone with its tints, drawn offscreen with the
// sample's pictures. Skipped when no GL context can be made. The pictures are kept in the
// build folder for a look (party-window.png, party-list.png).
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "engine/render/screenshot.hpp"
#include "frames.hpp"
#include "party/plugin.hpp"
#include "party/systems.hpp"
#include "support/sample/internal.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/sample_drawn.hpp"

namespace party_test {
namespace {

namespace render = engine::render;

class Drawn : public toolkit_test::SampleDrawn {
protected:
    Drawn() : SampleDrawn("party-render", "party-pictures") {}
    void SetUp() override {
        ScreenState::SetUp();
        if (!open_sample("party window test")) GTEST_SKIP() << "no GL context can be created here";
        auto& w = app.world();
        w.init_resource<windows::Open>();
        w.init_resource<world::Map>();
        w.init_resource<pings::Marks>();
        app.add_plugins(party::PartyPlugin{});
        w.resource_mut<hud::Stats>()->name = "Ayla";
        actors::Actor rosk;
        rosk.id = 7;
        rosk.name = "Rosk";
        w.spawn(rosk);
        w.init_resource<effects::Buffs>();
        w.resource_mut<effects::Buffs>()->add(7, 2);
        w.resource_mut<pings::Marks>()->marks = {{"Rosk", 40, 50, 0, 3, true}};
    }
    // The sample's red bars after the final sRGB encoding.
    static bool reddish(support::Rgb c) { return c[0] > 180 && c[0] > c[1] + 80 && c[0] > c[2] + 80; }
    static std::string rgb(support::Rgb c) { return fmt::format("({}, {}, {})", c[0], c[1], c[2]); }

};

TEST_F(Drawn, TheWindowTheRulesAndTheList) {
    feed(list_frame({{"Ayla", 0, 0, 130, 125, 120, 120}, {"Rosk", 1, 0, 126, 122, 140, 200}, {"Mira", 2, 3, 40, 51, 30, 90}}));
    app.update();
    auto& panes = app.world().resource_mut<ui::Panes>().bypass_change_detection();
    panes.side("party");
    party::toggle_rules(panes, "party");
    render::Image im = kept("party-window.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    EXPECT_TRUE(reddish(view.px(450 + 25, 40 + 42))) << "Ayla's full life fill " << rgb(view.px(450 + 25, 40 + 42));
    EXPECT_TRUE(reddish(view.px(450 + 21 + 100, 111 + 42))) << "Rosk's fill, up to 102 units " << rgb(view.px(450 + 21 + 100, 111 + 42));
    EXPECT_FALSE(reddish(view.px(450 + 21 + 110, 111 + 42))) << "and no further";
    EXPECT_GT(view.bright(450 + 10, 47, 450 + 80, 59) + view.bright(450 + 10, 118, 450 + 80, 130), 10) << "the names";
    EXPECT_GT(view.bright(260 + 14, 54, 260 + 94, 66), 5) << "the rules window's first label";
    // Left of both windows the list would reach the buff row's place beside the position box:
    // it stands below the top-left HUD.
    EXPECT_TRUE(reddish(view.px(260 - 79 + 5, 66 + 17))) << "the list, left of both windows: Ayla's life bar "
                                                          << rgb(view.px(260 - 79 + 5, 66 + 17));
}

TEST_F(Drawn, TheListAloneWithItsTints) {
    feed(list_frame({{"Rosk", 1, 0, 0, 0, 140, 200}, {"Ayla", 0, 0, 0, 0, 120, 120}, {"Mira", 2, 0, 0, 0, 30, 90}}));
    render::Image im = kept("party-list.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    const support::Rgb shielded = view.px(561 + 70, 14 + 8), away = view.px(561 + 70, 14 + 48 + 8);
    EXPECT_GT(shielded[1], shielded[0]) << "Rosk carries the shield: green";
    EXPECT_GT(away[0], away[1]) << "Mira is out of sight: dark red";
    EXPECT_TRUE(reddish(view.px(561 + 5, 14 + 24 + 17))) << "Ayla's life bar " << rgb(view.px(561 + 5, 14 + 24 + 17));
    EXPECT_EQ(support::hue(view.px(300, 200)), "black");
}

}  // namespace
}  // namespace party_test
