// Ending a talk closes the docked window it opened, and the inventory with it; leaving the
// world closes everything the windows record holds.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"
#include "npc/npc.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/plugin.hpp"

namespace {

TEST(EndTalk, ClosesTheShopAndTheInventoryItOpened) {
    struct Case {
        const char* window;
        bool closes;
    };
    // The trade window is the counterexample: the talk is forgotten there too, but the window and
    // the inventory stay open.
    for (const Case& c : {Case{"shop", true}, Case{"vault", true}, Case{"chaos", true}, Case{"trade", false}}) {
        windows::Open open;
        open.npc = windows::Npc{"Hana", 120, 130};
        // The shop has to exist before its name can be set, since the name is what decides whether
        // it closes.
        open.shop.emplace();
        open.shop->name = c.window;
        open.inventory = true;
        npc::end_talk(open, nullptr);
        EXPECT_FALSE(open.npc);
        EXPECT_EQ(!open.shop, c.closes) << c.window;
        EXPECT_EQ(open.inventory, !c.closes) << c.window;
    }
}

TEST(Windows, LeavingTheWorldForgetsShopTalkAndHeldCell) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.init_state<login::Screen>();
    app.add_plugins(windows::WindowsPlugin{});
    // Setting the next state only asks for the change; the update after it carries the change out,
    // together with the systems that run on it.
    auto to = [&](login::Screen s) {
        app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(s);
        app.update();
    };
    // The world must be entered first, otherwise the later switch to Select would not count as
    // leaving it and nothing would be cleared.
    to(login::Screen::Playing);
    auto open = app.world().resource_mut<windows::Open>();
    open->npc = windows::Npc{"Hana", 120, 130};
    open->shop.emplace();
    open->held = windows::Held{};
    open->inventory = true;
    to(login::Screen::Select);
    const windows::Open& after = app.world().resource<windows::Open>();
    EXPECT_FALSE(after.npc || after.shop || after.held || after.inventory);
}

}  // namespace
