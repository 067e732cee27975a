// Ending a talk closes the docked window it opened, and the inventory with it.
#include <gtest/gtest.h>

#include "npc/npc.hpp"
#include "windows/windows.hpp"

namespace {

TEST(EndTalk, ClosesTheShopAndTheInventoryItOpened) {
    struct Case {
        const char* window;
        bool closes;
    };
    for (const Case& c : {Case{"shop", true}, Case{"vault", true}, Case{"chaos", true}, Case{"trade", false}}) {
        windows::Open open;
        open.npc = windows::Npc{"Hana", 120, 130};
        open.shop.emplace();
        open.shop->name = c.window;
        open.inventory = true;
        npc::end_talk(open, nullptr);
        EXPECT_FALSE(open.npc);
        EXPECT_EQ(!open.shop, c.closes) << c.window;
        EXPECT_EQ(open.inventory, !c.closes) << c.window;
    }
}

}  // namespace
