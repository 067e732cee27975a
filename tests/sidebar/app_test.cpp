// The sidebar in the toolkit's headless app: the strip dragged to a dock and clicked on a tab,
// a press that a message box or typing holds back, the O key, and a dropped panel snapped and
// kept in "sidebar.txt".
#include <gtest/gtest.h>

#include "sidebar/plugin.hpp"
#include "sidebar/systems.hpp"
#include "tests/ui/toolkit.hpp"
#include "vocab/inventory/inventory.hpp"

namespace {

using sidebar::Panel;
namespace input = engine::input;
using engine::ecs::Entity;

class SidebarApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        toolkit_test::write_pictures(data.path(), {{"newui_menu_Bt01.OZT", 38, 126, 90, 70, 40}});
        std::filesystem::remove(sidebar::file());
        app.add_plugins(sidebar::SidebarPlugin{});
        frame();
    }
    sidebar::Sidebar& state() { return w().resource<sidebar::Sidebar>(); }
    void drag(glm::vec2 from, glm::vec2 to) {
        pointer_at(from);
        mouse(input::ButtonState::Pressed);
        frame();
        pointer_at(to);
        frame();
        mouse(input::ButtonState::Released);
        frame();
    }
    void press_o() {
        key(input::Key::character("o"), input::KeyCode::KeyO);
        frame();
        key(input::Key::character("o"), input::KeyCode::KeyO, input::ButtonState::Released);
        frame();
    }
};

TEST_F(SidebarApp, DraggedStripDocksAndIsKept) {
    drag({628, 60}, {22, 176});  // grabbed 12, 26 into the strip: its corner lands at 10, 150
    ASSERT_TRUE(state().dock);
    EXPECT_EQ(*state().dock, (sidebar::Dock{{0, 150}, false, false, false}));
    frame();
    EXPECT_EQ(sidebar::load().dock, state().dock) << "the dock is in the file";
    // Back to the right edge, 30 down: home again.
    drag({12, 160}, {628, 56});
    EXPECT_EQ(state().dock, std::nullopt);
}

TEST_F(SidebarApp, AClickOnATabTogglesItsPanel) {
    click({628, 40});
    EXPECT_EQ(state().panel, Panel::Xp);
    frame();
    const auto r = w().resource<ui::Panes>().rect("sidebar xp");
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, (ui::Rect{424, 34, 614, 364}));
    click({628, 64});  // between the tabs
    EXPECT_EQ(state().panel, Panel::Xp);
    click({628, 70});
    EXPECT_EQ(state().panel, Panel::Target);
    click({628, 70});
    EXPECT_EQ(state().panel, std::nullopt);
}

TEST_F(SidebarApp, AMessageBoxHoldsThePressBack) {
    w().resource<ui::Asks>().choose("test", "Really?", "Yes", "No");
    frame();
    click({628, 40});
    EXPECT_EQ(state().panel, std::nullopt);
}

TEST_F(SidebarApp, BesideAWideWindowTheStripStandsBelowThePetFrame) {
    // A window from x 70 to the right edge pushes the strip to the left edge, where the Imp's
    // frame stands from y 26 to 49.
    w().resource<ui::Panes>().open("market", {70, 0}, {570, 429});
    inventory::Inventory bag;
    bag.items[8] = items::Item{.group = 13, .number = 1, .durability = 255};
    app.insert_resource(std::move(bag));
    frame();
    ASSERT_EQ(w().resource<hud::CornerBottom>().y, 49);
    click({58, 71});  // the Xp tab of the strip below the frame, at 46, 55
    EXPECT_EQ(state().panel, Panel::Xp);
}

TEST_F(SidebarApp, TheOKey) {
    w().resource<hud::Typing>().chat = true;
    press_o();
    EXPECT_EQ(state().panel, std::nullopt) << "not while typing";
    w().resource<hud::Typing>().chat = false;
    w().resource<hud::Typing>().npc = true;  // an NPC talk holds no text
    state().panel = Panel::Target;
    press_o();
    EXPECT_EQ(state().panel, Panel::Xp);
    press_o();
    EXPECT_EQ(state().panel, std::nullopt);
}

TEST_F(SidebarApp, ADroppedPanelSnapsAndIsKept) {
    w().resource_mut<sidebar::Sidebar>()->panel = Panel::Xp;
    frame(2);
    auto& panes = w().resource<ui::Panes>();
    for (ui::Pane& p : panes.entries)
        if (p.id == "sidebar xp") p.rect = {440, 5, 630, 335};
    w().write_message(ui::Placed{"sidebar xp"});
    frame(2);
    EXPECT_EQ(*panes.rect("sidebar xp"), (ui::Rect{450, 0, 640, 330}));
    EXPECT_EQ(state().pos[0], (glm::vec2{450, 0}));
    EXPECT_EQ(sidebar::load().pos[0], (glm::vec2{450, 0}));
}

TEST_F(SidebarApp, TheTargetFollowsTheAttackBeforeThePointer) {
    auto monster = [&](std::uint16_t id) {
        actors::Actor a;
        a.id = id;
        a.kind = 3;
        a.fighter = true;
        const Entity e = w().spawn(std::move(a));
        w().resource<actors::Actors>().by_id[id] = e;
        return e;
    };
    w().init_resource<actors::Actors>();
    w().init_resource<combat::Hovered>();
    const Entity first = monster(101), second = monster(102);
    (void)first;
    const Entity hero = w().spawn(player::Player{});
    const auto aim = [&] { return w().resource<sidebar::Aim>().id; };
    w().resource<combat::Hovered>().actor = second;
    frame();
    EXPECT_EQ(aim(), 102);
    w().get_mut<player::Player>(hero)->attack = 101;
    frame();
    EXPECT_EQ(aim(), 101) << "the attacked one wins over the hovered one";
    w().get_mut<player::Player>(hero)->attack.reset();
    frame();
    EXPECT_EQ(aim(), 102);
    w().resource<combat::Hovered>().actor.reset();
    frame();
    EXPECT_EQ(aim(), 102) << "kept while it is in view";
    w().resource<actors::Actors>().by_id.erase(102);
    frame();
    EXPECT_EQ(aim(), std::nullopt) << "gone from view";
}

TEST_F(SidebarApp, TheCompactLayoutHasNoStripAndTabsInThePanels) {
    env::Scoped phone("VORN_PHONE", "1");  // a short side under 600
    w().resource_mut<sidebar::Sidebar>()->panel = Panel::Target;
    frame(2);
    EXPECT_TRUE(nodes_of("sidebar strip").empty());
    const auto r = w().resource<ui::Panes>().rect("sidebar target");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->height(), 212 + 22);
    EXPECT_EQ(count<sidebar::StripTab>(), 2u);
    drag({628, 60}, {22, 176});
    EXPECT_EQ(state().dock, std::nullopt) << "nothing to drag";
    click({r->x0 + 34, r->y0 + 43});  // the panel's own Xp tab
    frame();
    EXPECT_EQ(state().panel, Panel::Xp);
}

}  // namespace
