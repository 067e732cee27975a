// What the player sees of a question box: Lahap's first box drawn offscreen by the engine, its
// frame and two answer buttons where the layout puts them. Skipped when no GL context can be
// made. The picture is kept in the build folder for a look.
#include <gtest/gtest.h>

#include "assets/cache.hpp"
#include "engine/base/env.hpp"
#include "engine/render/components.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "hud/hud.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "npc/npc.hpp"
#include "npc/plugin.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "support/screen/screen.hpp"
#include "ui/ui.hpp"
#include "tests/ui/toolkit.hpp"
#include "texts.hpp"
#include "vocab/windows/windows.hpp"
#include "support/paths/paths.hpp"

namespace {

namespace render = engine::render;

class Drawn : public toolkit_test::DrawnData {
protected:
    Drawn() : DrawnData("npc-render") {}
    void SetUp() override {
        ScreenState::SetUp();
        write_texts(data.path());
        if (!open("question box test")) GTEST_SKIP() << "no GL context can be created here";
        app.init_resource<inventory::Inventory>();
        app.add_plugins(npc::NpcPlugin{});
    }
};

TEST_F(Drawn, LahapBoxFrameAndButtons) {
    app.world().resource<npc::Choice>().ask("lahap", 0, "Lahap", {"one line", "two line"}, {"Combine", "Disband"});
    app.update();
    app.update();
    render::Image im = support::capture(app);
    ASSERT_GT(im.width, 0u);
    (void)render::save_image(support::binary_dir() + "/npc_choice.png", im.width, im.height, im.rgba);
    const support::VirtualShot view{im};
    using support::hue;
    EXPECT_EQ(hue(view.px(150, 150)), "black") << "left of the box";
    EXPECT_EQ(hue(view.px(215, 70)), "grey") << "the box's top";
    EXPECT_EQ(hue(view.px(215, 240)), "grey") << "the box's bottom, 192 high";
    EXPECT_EQ(hue(view.px(215, 256)), "black") << "below the box";
    // Two texts then two buttons: box 192 high, first row at 102, buttons 128 wide at x 256.
    EXPECT_EQ(hue(view.px(262, 150)), "yellow") << "the first answer's skin";
    EXPECT_EQ(hue(view.px(262, 183)), "yellow") << "the second answer's skin";
    EXPECT_EQ(hue(view.px(240, 150)), "grey") << "beside the buttons the box's back";
    EXPECT_EQ(hue(view.px(320, 226)), "yellow") << "the close button";
}

}  // namespace
