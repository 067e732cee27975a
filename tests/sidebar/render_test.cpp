// What the player sees of the sidebar: the strip at the right edge and the hunting tracker
// opened with O beside it, then the target panel, drawn offscreen; the pictures are kept in
// the build folder for a look. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include "engine/render/screenshot.hpp"
#include "sidebar/plugin.hpp"
#include "sidebar/systems.hpp"
#include "support/screen/capture.hpp"
#include "tests/ui/toolkit.hpp"
#include "support/paths/paths.hpp"

namespace {

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("sidebar-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_menu_Bt01.OZT", 38, 126, 90, 70, 40},
                                                   {"newui_exit_00.OZT", 36, 87, 150, 40, 40},
                                                   {"newui_msgbox_back.OZJ", 16, 16, 30, 30, 30}});
        if (!open("sidebar test")) GTEST_SKIP() << "no GL context can be created here";
        app.init_resource<hud::Stats>();
        app.world().resource<hud::Stats>().name = "Ayla";
        app.world().resource<hud::Stats>().level = 12;
        app.add_plugins(sidebar::SidebarPlugin{});
    }
    engine::render::Image kept(const char* name) {
        (void)shot();
        const engine::render::Image im = shot();
        (void)engine::render::save_image(support::binary_dir() + "/" + name, im.width, im.height, im.rgba);
        return im;
    }
};

TEST_F(Drawn, StripAndTrackerThenTarget) {
    app.world().resource<sidebar::Sidebar>().no_save = true;
    app.update();
    app.world().resource<sidebar::Tracker>().hit(1, 1234);
    app.world().resource_mut<sidebar::Sidebar>()->panel = sidebar::Panel::Xp;
    const engine::render::Image im = kept("sidebar_tracker.png");
    ASSERT_GT(im.width, 0u);
    const support::VirtualShot view{im};
    EXPECT_NE(support::hue(view.px(628, 50)), "black") << "the strip at the right edge";
    EXPECT_NE(support::hue(view.px(520, 150)), "black") << "the tracker beside it";
    EXPECT_TRUE(app.world().resource<ui::Panes>().is_open("sidebar xp"));
    app.world().resource_mut<sidebar::Sidebar>()->panel = sidebar::Panel::Target;
    (void)kept("sidebar_target.png");
    EXPECT_FALSE(app.world().resource<ui::Panes>().is_open("sidebar xp"));
    EXPECT_TRUE(app.world().resource<ui::Panes>().is_open("sidebar target"));
    // Closing the pane by other means clears the shown panel.
    app.world().resource_mut<ui::Panes>()->close("sidebar target");
    app.update();
    EXPECT_EQ(app.world().resource<sidebar::Sidebar>().panel, std::nullopt);
}

}  // namespace
