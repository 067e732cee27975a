// The main bar's buttons: what each press opens or closes and the frame each state shows.
#include <gtest/gtest.h>

#include "hud/play.hpp"

namespace {

using hud::BarButton;
using engine::ui::Interaction;

TEST(BarButtons, APressFlipsItsWindow) {
    windows::Open open;
    menu::Menu menu;
    ui::Panes panes;
    hud::ButtonState s{&open, &menu, &panes};
    hud::press_bar_button(BarButton::Kind::Inventory, s);
    hud::press_bar_button(BarButton::Kind::Character, s);
    hud::press_bar_button(BarButton::Kind::Window, s);
    hud::press_bar_button(BarButton::Kind::Friend, s);
    EXPECT_TRUE(open.inventory);
    EXPECT_TRUE(open.character);
    EXPECT_TRUE(menu.game_open);
    ASSERT_TRUE(panes.rect("friends"));
    // Beside the docked character and inventory windows, not over them.
    EXPECT_EQ(*panes.rect("friends"), (ui::Rect{10, 250, 260, 420}));
    hud::press_bar_button(BarButton::Kind::Inventory, s);
    hud::press_bar_button(BarButton::Kind::Friend, s);
    EXPECT_FALSE(open.inventory);
    EXPECT_FALSE(panes.is_open("friends"));
    hud::ButtonState nothing;
    hud::press_bar_button(BarButton::Kind::Character, nothing);  // no windows to change: no harm
}

TEST(BarButtons, FrameOfEachState) {
    struct Row {
        Interaction i;
        bool open;
        float row;
    };
    const Row rows[] = {{Interaction::None, false, 0},     {Interaction::None, true, 82},   {Interaction::Hovered, false, 41},
                        {Interaction::Hovered, true, 123}, {Interaction::Pressed, false, 82}, {Interaction::Pressed, true, 82}};
    for (const Row& r : rows) EXPECT_EQ(hud::button_row(r.i, r.open), r.row) << int(r.i) << r.open;
}

}  // namespace
