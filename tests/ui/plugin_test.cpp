// The UI plug-in in an app: clicks reach a window's buttons through the engine's picking, close
// buttons close their panes, the top window takes the pointer, three-state pictures follow the
// pointer and keep their hovered look across a redraw, scroll bars drag, windows move and
// resize by their title strip and grip, small dialogs grow on phones, and leaving the playing
// screen drops the whole UI state.
#include "toolkit.hpp"

#include "engine/app/state.hpp"
#include "logged.hpp"

namespace toolkit_test {
namespace {

// A window's own button marker and the action a press starts.
struct Buy {
    int item = 0;
};
struct Bought {
    std::vector<int> items;
};
void buy_clicks(engine::ecs::Query<const eui::Interaction, const Buy, engine::ecs::Changed<eui::Interaction>> q,
                engine::ecs::ResMut<Bought> bought) {
    for (auto [i, buy] : q)
        if (i == eui::Interaction::Pressed) bought->items.push_back(buy.item);
}

struct Scrolled {
    std::vector<ui::ScrollTo> seen;
};
void read_scrolls(engine::ecs::MessageReader<ui::ScrollTo> r, engine::ecs::ResMut<Scrolled> s) {
    for (const ui::ScrollTo& m : r.read()) s->seen.push_back(m);
}

class Feedback : public Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        app.init_resource<Bought>();
        app.init_resource<Scrolled>();
        app.add_systems(engine::app::Update, buy_clicks);
        app.add_systems(engine::app::Update, read_scrolls);
        frame();  // start-up
    }
    std::vector<int>& bought() { return w().resource<Bought>().items; }
    ui::Panes& panes() { return w().resource<ui::Panes>(); }
    std::optional<eui::Rect> row_rect(Entity e) { return get<eui::ImageNode>(e).rect; }
};

TEST_F(Feedback, ButtonClickReachesItsActionThroughPicking) {
    std::optional<Entity> button;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("shop");
        button = p.text_button("Buy", {100, 100, 100}, 3);
        p.entity(*button).insert(Buy{7});
    });
    ASSERT_TRUE(button);
    pointer_at({150, 110});
    frame();
    EXPECT_EQ(get<eui::Interaction>(*button), eui::Interaction::Hovered);
    EXPECT_EQ(row_rect(*button), ui::frame_row({108, 29}, 1));
    mouse(input::ButtonState::Pressed);
    frame();
    EXPECT_EQ(bought(), std::vector<int>{7});
    EXPECT_EQ(row_rect(*button), ui::frame_row({108, 29}, 2));
    mouse(input::ButtonState::Released);
    frame();
    EXPECT_EQ(bought(), std::vector<int>{7}) << "one press, one action";
    click({50, 50});  // beside the button
    EXPECT_EQ(bought().size(), 1u);
}

TEST_F(Feedback, TopWindowTakesThePointer) {
    panes().open("inventory", {100, 100}, {200, 200});
    panes().open("trade", {150, 150}, {200, 200});
    paint([&](ui::Canvas& c) {
        ui::Paint below = c.paint("inventory");
        below.z = 10;
        below.entity(below.quad({100, 100, 200, 200}, ui::WHITE, 0)).insert(eui::Button{}).insert(Buy{1});
        ui::Paint above = c.paint("trade");
        above.z = 20;
        above.entity(above.quad({150, 150, 200, 200}, ui::WHITE, 0)).insert(eui::Button{}).insert(Buy{2});
    });
    EXPECT_EQ(panes().under({200, 200}), "trade");
    click({200, 200});
    click({120, 120});
    EXPECT_EQ(bought(), (std::vector<int>{2, 1}));
}

// Windows that paint at the same depths (as most do) stand in the order they were opened, and a
// window raised again goes back on top, for the eye and for the pointer.
TEST_F(Feedback, WindowsStackInTheOrderTheyWereOpenedOrRaised) {
    std::optional<Entity> letter, friends;
    auto draw = [&] {
        paint([&](ui::Canvas& c) {
            ui::Paint f = c.paint("friends");
            friends = f.quad({150, 150, 200, 200}, ui::WHITE, 5);
            f.entity(*friends).insert(eui::Button{}).insert(Buy{2});
            ui::Paint l = c.paint("letter_read");
            letter = l.quad({100, 100, 200, 200}, ui::WHITE, 5);
            l.entity(*letter).insert(eui::Button{}).insert(Buy{1});
        });
    };
    panes().open("letter_read", {100, 100}, {200, 200});
    panes().open("friends", {150, 150}, {200, 200});
    draw();
    EXPECT_GT(get<eui::GlobalZIndex>(*friends).value, get<eui::GlobalZIndex>(*letter).value);
    click({200, 200});
    panes().open("letter_read", {100, 100}, {200, 200});
    frame();
    EXPECT_GT(get<eui::GlobalZIndex>(*letter).value, get<eui::GlobalZIndex>(*friends).value);
    click({200, 200});
    draw();  // a redraw keeps the order
    EXPECT_GT(get<eui::GlobalZIndex>(*letter).value, get<eui::GlobalZIndex>(*friends).value);
    click({200, 200});
    EXPECT_EQ(bought(), (std::vector<int>{2, 1, 1}));
}

// A window's own pieces under ids the registry does not hold stand with the topmost window;
// head bars and the party list, which carry an id but are no window, stay under all of them.
TEST_F(Feedback, NodesMarkedUnderWindowsStayBelowTheBottomWindow) {
    std::optional<Entity> bottom, top, piece, bar;
    panes().open("letter_read", {100, 100}, {200, 200});
    panes().open("friends", {150, 150}, {200, 200});
    paint([&](ui::Canvas& c) {
        bottom = c.paint("letter_read").quad({100, 100, 200, 200}, ui::WHITE, 4);
        top = c.paint("friends").quad({150, 150, 200, 200}, ui::WHITE, 4);
        piece = c.paint("friends_tab").quad({150, 150, 160, 160}, ui::WHITE, 6);
        ui::Paint bars = c.paint("party_bars");
        bar = bars.quad({120, 120, 160, 126}, ui::WHITE, 3);
        bars.entity(*bar).insert(ui::UnderWindows{});
    });
    frame();
    EXPECT_GT(get<eui::GlobalZIndex>(*piece).value, get<eui::GlobalZIndex>(*top).value) << "with the topmost window";
    EXPECT_LT(get<eui::GlobalZIndex>(*bar).value, get<eui::GlobalZIndex>(*bottom).value) << "under every window";
    EXPECT_EQ(get<eui::GlobalZIndex>(*bar).value, 3);
}

// The trading windows dock beside the bag and the registry does not hold them: they stand at
// their painted depths under a window opened over them (the phone's chat sheet and its strip),
// never interleaved with it.
TEST_F(Feedback, DockedTradingWindowsStandUnderTheWindowsOverThem) {
    panes().open("chat_win", {0, 0}, {320, 420});
    for (const char* docked : {"market", "chaos", "trade"}) {
        SCOPED_TRACE(docked);
        std::optional<Entity> sheet, strip, front;
        paint([&](ui::Canvas& c) {
            sheet = c.paint("chat_win").quad({0, 0, 320, 420}, ui::WHITE, 4);
            strip = c.paint("chat_strip").quad({0, 0, 320, 56}, ui::WHITE, 4);
            front = c.paint(docked).quad({100, 30, 300, 400}, ui::WHITE, 8);
        });
        frame();
        EXPECT_EQ(get<eui::GlobalZIndex>(*front).value, 8) << "at its painted depth";
        EXPECT_LT(get<eui::GlobalZIndex>(*front).value, get<eui::GlobalZIndex>(*sheet).value);
        EXPECT_LT(get<eui::GlobalZIndex>(*front).value, get<eui::GlobalZIndex>(*strip).value);
    }
}

TEST_F(Feedback, CloseButtonClosesItsPaneAndTheCountdownRunsOut) {
    panes().open("vault", {450, 0}, {190, 429});
    panes().close_countdown = 4;
    paint([&](ui::Canvas& c) {
        ui::Paint p = c.paint("vault");
        if (auto x = p.picture_button("newui_button_cancel.OZT", {600, 10, 20, 20}, 8))
            p.entity(*x).insert(ui::Close{"vault"}).insert(ui::Clicks{});
    });
    click({610, 20});
    EXPECT_FALSE(panes().is_open("vault"));
    EXPECT_EQ(panes().close_countdown, 1);  // one step a frame
    frame(3);
    EXPECT_EQ(panes().close_countdown, 0);
}

TEST_F(Feedback, RedrawnButtonUnderTheRestingPointerStartsHovered) {
    auto draw = [&](float x) {
        std::optional<Entity> b;
        paint([&](ui::Canvas& c) { b = c.paint("shop").picture_button("newui_button_ok.OZT", {x, 100, 54, 30}, 1); });
        return *b;
    };
    Entity first = draw(100.4f);
    pointer_at({120, 110});
    frame();
    ASSERT_EQ(get<eui::Interaction>(first), eui::Interaction::Hovered);
    Entity again = draw(100.0f);  // the same truncated rectangle
    EXPECT_EQ(get<eui::Interaction>(again), eui::Interaction::Hovered);
    EXPECT_EQ(row_rect(again), ui::frame_row({54, 30}, 1));
    Entity moved = draw(101.0f);  // a whole pixel away
    EXPECT_EQ(row_rect(moved), ui::frame_row({54, 30}, 0));
}

// The trace follows its switch frame by frame: set while the client runs, it starts logging.
TEST_F(Feedback, HoverTraceFollowsItsSwitchWhileTheClientRuns) {
    std::optional<Entity> b;
    paint([&](ui::Canvas& c) { b = c.paint("shop").picture_button("newui_button_ok.OZT", {100, 100, 54, 30}, 1); });
    support::LogCapture log;
    pointer_at({120, 110});
    frame();
    pointer_at({10, 10});
    frame();
    EXPECT_FALSE(log.has(logged::ui::HOVER_DRAWN, support::any_text)) << "switch unset";
    env::Scoped trace("VORN_HOVER_TRACE", "1");
    pointer_at({120, 110});
    frame();
    pointer_at({10, 10});
    frame();
    EXPECT_TRUE(log.has(logged::ui::HOVER_DRAWN, "[100, 100, 154, 130]", 1, 0));
}

// "nokeep" from the start: a button redrawn under the resting pointer starts normal, and the
// trace sees its picture go back to the normal row.
class NoKeep : public Feedback {
protected:
    env::Scoped nokeep{"VORN_HOVER_TRACE", "nokeep"};
};

TEST_F(NoKeep, RedrawnButtonUnderTheRestingPointerStartsNormal) {
    auto draw = [&] {
        std::optional<Entity> b;
        paint([&](ui::Canvas& c) { b = c.paint("shop").picture_button("newui_button_ok.OZT", {100, 100, 54, 30}, 1); });
        return *b;
    };
    draw();
    pointer_at({120, 110});
    frame();
    support::LogCapture log;
    const Entity again = draw();
    EXPECT_EQ(row_rect(again), ui::frame_row({54, 30}, 0));
    EXPECT_TRUE(log.has(logged::ui::HOVER_DRAWN, "[100, 100, 154, 130]", 1, 0));
}

TEST_F(Feedback, ScrollBarTrackClickCentresTheThumbAndDragsWhileHeld) {
    // Track from y 50, 200 high: the thumb (30 high) travels 170 px; at value 0 it spans 50..80.
    paint([&](ui::Canvas& c) { c.paint("guild").scrollbar_grip("members", {300, 50, 200}, 0, 2); });
    pointer_at({302, 180});  // 100 below the thumb's top, off the thumb
    mouse(input::ButtonState::Pressed);
    frame();
    auto& seen = w().resource<Scrolled>().seen;
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].id, "members");
    EXPECT_FLOAT_EQ(seen[0].value, (180 - 15 - 50) / 170.0f);
    pointer_at({500, 400});  // far off the bar: still dragging, clamped
    frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_FLOAT_EQ(seen[1].value, 1.0f);
    mouse(input::ButtonState::Released);
    frame(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(Feedback, ChatWindowMovesByItsTitleAndResizesByItsGrip) {
    panes().open("chat_win", {100, 100}, {300, 200});
    pointer_at({395, 295});  // within 12 px of the bottom-right corner
    mouse(input::ButtonState::Pressed);
    frame();
    EXPECT_EQ(w().resource<ui::Drag>().mode, ui::Drag::Mode::Resize);
    pointer_at({639, 428});
    frame();
    EXPECT_EQ(panes().rect("chat_win"), (ui::Rect{100, 100, 640, 429}));
    pointer_at({120, 120});  // shrinking stops at 300 x 200
    frame();
    EXPECT_EQ(panes().rect("chat_win"), (ui::Rect{100, 100, 400, 300}));
    mouse(input::ButtonState::Released);
    frame();
    EXPECT_EQ(w().resource<ui::Drag>().mode, ui::Drag::Mode::Idle);

    pointer_at({110, 105});  // the title strip
    mouse(input::ButtonState::Pressed);
    frame();
    pointer_at({20, 15});
    frame();
    EXPECT_EQ(panes().rect("chat_win"), (ui::Rect{10, 10, 310, 210}));
    pointer_at({0, 0});
    frame();
    EXPECT_EQ(panes().rect("chat_win"), (ui::Rect{0, 0, 300, 200}));
}

TEST_F(Feedback, PressWhileAMessageBoxIsShownNeverStartsADrag) {
    panes().open("chat_win", {100, 100}, {300, 200});
    w().resource<ui::Asks>().tell("Connection lost");
    pointer_at({110, 105});
    mouse(input::ButtonState::Pressed);
    frame();
    EXPECT_EQ(w().resource<ui::Drag>().mode, ui::Drag::Mode::Idle);
}

TEST_F(Feedback, SmallDialogsGrowOnPhonesOnly) {
    panes().open("ask", {270, 150}, {100, 100});
    paint([&](ui::Canvas& c) { c.paint("ask").quad({270, 150, 100, 100}, ui::WHITE, 0); });
    const Entity node = nodes_of("ask")[0];
    EXPECT_FALSE(w().has<hud::Zoom>(node));
    w().resource_mut<hud::Display>()->touch = true;
    w().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(800, 400);
    frame();
    ASSERT_TRUE(w().has<hud::Zoom>(node));
    EXPECT_FLOAT_EQ(get<hud::Zoom>(node).factor, 1.5f);
    EXPECT_FLOAT_EQ(panes().zoom, 1.5f);
    w().resource_mut<hud::Display>()->touch = false;
    frame();
    EXPECT_FALSE(w().has<hud::Zoom>(node));
}

TEST_F(Feedback, LeavingThePlayingScreenDropsTheWholeUi) {
    panes().open("inventory", {0, 0}, {10, 10});
    w().resource_mut<ui::Asks>()->ask("trade", 7, "Trade with Ash?");
    w().resource<ui::Fields>().set("guild", "name", "Ashen");
    w().resource<ui::Fields>().focus = ui::FieldKey{"guild", "name"};
    paint([&](ui::Canvas& c) { c.paint("inventory").quad({0, 0, 10, 10}, ui::WHITE, 0); });
    ASSERT_FALSE(nodes_of("msgbox").empty());
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame();
    EXPECT_EQ(count<ui::Part>(), 0u);
    EXPECT_TRUE(panes().entries.empty());
    EXPECT_TRUE(w().resource<ui::Asks>().queue.empty());
    EXPECT_EQ(w().resource<ui::Fields>().get("guild", "name"), "");
    EXPECT_FALSE(w().resource<ui::Fields>().focus);
    EXPECT_FALSE(w().resource<hud::Typing>().field);
}

}  // namespace
}  // namespace toolkit_test
