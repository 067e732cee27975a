// The UI layer inside an app without a renderer: layout results on ComputedNode, writes only on
// change, clipping, stacking, text sizes, Interaction and pointer events with bubbling.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/input/button_input.hpp"
#include "engine/input/touches_as_mouse.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/window.hpp"

namespace engine::ui {
namespace {

using ecs::Entity;

// Runs the UI plugin in a headless app with one 200 by 100 window and one camera. The tests spawn
// nodes, write pointer, mouse or touch input, call update, and read the outcome from ComputedNode,
// Interaction or a log filled by observers. Changes made between updates take effect in the next
// one, so the order of input and update calls is part of each test. A system at the end of the
// frame counts the computed nodes written, which shows whether layout left unchanged ones alone.
struct ChangedCount {
    size_t nodes = 0;
};

// The Changed filter matches what was written since this system last ran, so the count covers one
// frame and is overwritten in the next. Layout writing back equal values would show up here.
void count_changed(ecs::Query<Entity, ecs::Changed<ComputedNode>> q, ecs::ResMut<ChangedCount> c) {
    c->nodes = q.count();
}

// Fresh app for each test. The plugins go in before the window and camera are spawned, and both
// entities are kept so that tests can send input to the window and compare cameras.
class UiApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(render::HeadlessPlugins());
        app.add_plugins(UiPlugin{});
        app.init_resource<ChangedCount>();
        // Last comes after the layout in PostUpdate, so the counter sees writes of the same frame.
        app.add_systems(app::Last, &count_changed);
        ecs::World& w = app.world();
        window::Window win;
        win.resolution = window::WindowResolution::logical(200, 100);
        window = w.spawn(std::move(win), window::PrimaryWindow{});
        camera = w.spawn(render::Camera{}, render::Transform{}, render::GlobalTransform{});
        // Without this font the app still runs; the tests that measure text skip themselves.
        if (auto path = system_font_file("Arial.ttf"))
            if (auto f = load_font(*path)) w.resource<asset::Assets<asset::Font>>().set_default(std::move(*f));
    }
    ecs::World& w() { return app.world(); }
    const ComputedNode& cn(Entity e) { return w().get<ComputedNode>(e); }
    // A null parent makes the node a root; otherwise ChildOf links it beneath the parent. The
    // entity has no ComputedNode results to read before an update.
    Entity node(Node n, Entity parent = Entity::null()) {
        Entity e = w().spawn(std::move(n));
        if (!parent.is_null()) w().insert(e, ecs::ChildOf{parent});
        return e;
    }
    // Sets the cursor in physical pixels. The tests use the same numbers for node positions, so
    // they rely on one physical pixel per logical one.
    void pointer_at(glm::vec2 p) { w().get_mut<window::Window>(window)->physical_cursor = p; }
    // Queues a message and leaves the held state alone; the next update turns it into button state
    // and pointer events.
    void mouse(input::ButtonState s) {
        w().write_message(input::MouseButtonInput{input::MouseButton::Left, s, window});
    }

    app::App app;
    Entity window, camera;
};

// An absolutely placed node with a fixed size, so siblings neither push nor stretch each other and
// expected numbers can be read off the arguments.
Node rect(float x, float y, float wd, float ht) {
    Node n = Node::absolute();
    n.left = Val::px(x);
    n.top = Val::px(y);
    n.width = Val::px(wd);
    n.height = Val::px(ht);
    return n;
}

TEST_F(UiApp, LayoutFillsComputedNodeInWindowPixels) {
    Node root;
    root.width = Val::percent(100);
    root.height = Val::percent(100);
    root.flex_direction = FlexDirection::Column;
    root.padding = UiRect::all(Val::px(10));
    root.row_gap = Val::px(5);
    Entity r = node(root);
    Node item;
    item.height = Val::px(20);
    Entity a = node(item, r), b = node(item, r);
    app.update();
    EXPECT_EQ(cn(r).size, glm::vec2(200, 100));
    EXPECT_EQ(cn(a).position, glm::vec2(10, 10));
    // The items have no width of their own and stretch across the column: 200 less 10 of padding
    // on both sides is 180.
    EXPECT_EQ(cn(a).size, glm::vec2(180, 20));
    // Padding 10, the first item's height 20 and the gap 5 put the second item at 35.
    EXPECT_EQ(cn(b).position, glm::vec2(10, 35));
    EXPECT_EQ(cn(b).camera, camera);
    EXPECT_TRUE(cn(b).visible);
}

TEST_F(UiApp, OnlyChangedNodesAreWritten) {
    Entity r = node(rect(0, 0, 100, 50));
    Entity a = node(rect(5, 5, 10, 10), r);
    node(rect(20, 5, 10, 10), r);
    app.update();
    EXPECT_EQ(w().resource<ChangedCount>().nodes, 3u);
    app.update();
    EXPECT_EQ(w().resource<ChangedCount>().nodes, 0u) << "nothing changed: nothing written";
    // Taking the node mutably marks it as changed. Its parent and sibling have fixed places and
    // sizes, so one computed node is all that may be written.
    w().get_mut<Node>(a)->width = Val::px(12);
    app.update();
    EXPECT_EQ(w().resource<ChangedCount>().nodes, 1u);
    EXPECT_EQ(cn(a).size.x, 12);
    w().get_mut<window::Window>(window)->resolution = window::WindowResolution::logical(300, 100);
    app.update();
    EXPECT_EQ(w().resource<ChangedCount>().nodes, 0u) << "a window resize re-lays out but moves no fixed node";
}

TEST_F(UiApp, ClipAndStackingOrder) {
    Node parent = rect(10, 10, 50, 50);
    parent.overflow = Overflow::clip();
    parent.border = UiRect::all(Val::px(2));
    Entity p = node(parent);
    Entity inside = node(rect(30, 30, 100, 100), p);
    Entity later_root = node(rect(0, 0, 10, 10));
    // The child leaves its parent's place in the stack and is ordered among the roots, by global z
    // 5 against their default.
    w().insert(inside, GlobalZIndex{5});
    app.update();
    ASSERT_TRUE(cn(inside).clip.has_value());
    // The clip is the parent's box inside its border: from 10 + 2 = 12 to 10 + 50 - 2 = 58. The
    // child reaches far beyond it.
    EXPECT_EQ(*cn(inside).clip, (Rect{{12, 12}, {58, 58}}));
    // Clipping applies to what is inside the node, not to the node itself.
    EXPECT_FALSE(cn(p).clip.has_value());
    EXPECT_GT(cn(inside).stack_index, cn(later_root).stack_index) << "global z lifts it above other roots";
    // With equal z, the root spawned later lies on top.
    EXPECT_GT(cn(later_root).stack_index, cn(p).stack_index);
    // The whole 32-bit range orders without overflow.
    w().insert(p, GlobalZIndex{INT32_MAX});
    // The difference between the two extremes does not fit in 32 bits, so ordering by subtraction
    // would go wrong. The expected order from the bottom is later_root, inside with 5, then p,
    // which now covers its own child.
    w().insert(later_root, GlobalZIndex{INT32_MIN});
    app.update();
    EXPECT_GT(cn(p).stack_index, cn(inside).stack_index);
    EXPECT_LT(cn(later_root).stack_index, cn(inside).stack_index);
}

TEST_F(UiApp, TextNodeTakesItsLaidOutSize) {
    if (!system_font_file("Arial.ttf")) GTEST_SKIP() << "no font";
    // 60 pixels are too narrow for the sentence at size 10, so it has to wrap.
    Node box = rect(0, 0, 60, 50);
    box.flex_direction = FlexDirection::Column;
    Entity r = node(box);
    Entity t = node(Node{}, r);
    w().insert(t, Text{"Hello brave new world of text"});
    // A line height in pixels makes the expected height independent of the font's own metrics:
    // three lines, for example, would be 36.
    w().insert(t, TextFont{{}, 10, LineHeight::px(12)});
    app.update();
    const TextLayoutInfo& info = w().get<TextLayoutInfo>(t);
    EXPECT_GT(info.lines, 1u);
    EXPECT_EQ(cn(t).size.y, info.size.y);
    EXPECT_EQ(cn(t).size.y, 12.0f * float(info.lines));
}

// Texts that come in many at once, and new ones in the places of despawned ones, are each
// measured as themselves: the layout keeps what it learnt of each text in slots that move as
// their list grows and pass from a despawned node to a new one.
TEST_F(UiApp, TextsComingAndGoingEachTakeTheirOwnSize) {
    if (!system_font_file("Arial.ttf")) GTEST_SKIP() << "no font";
    Node column = rect(0, 0, 1000, 400);
    column.flex_direction = FlexDirection::Column;
    column.align_items = AlignItems::Start;  // each text as wide as itself
    const Entity r = node(column);
    std::vector<Entity> texts;
    const auto add = [&](std::size_t letters) {
        const Entity t = node(Node{}, r);
        // Repeating one letter makes the width grow with the length, so a text's width tells
        // whether it was measured as itself.
        w().insert(t, Text{std::string(letters, 'm')});
        // Small type keeps even 60 letters on one line in the 1000 pixel column; a wrapped text
        // would no longer be as wide as its length suggests.
        w().insert(t, TextFont{{}, 4, LineHeight::px(2)});
        texts.push_back(t);
    };
    // Compares neighbours in the list. Lengths rise along it, so the widths must rise too; a node
    // that got the measure of another text breaks the chain at that point.
    const auto expect_widths_follow_lengths = [&](const char* when) {
        for (std::size_t i = 1; i < texts.size(); ++i) {
            const std::size_t a = w().get<Text>(texts[i - 1]).text.size(), b = w().get<Text>(texts[i]).text.size();
            const float wa = cn(texts[i - 1]).size.x, wb = cn(texts[i]).size.x;
            EXPECT_EQ(wa < wb, a < b) << when << ": " << a << " letters " << wa << " wide, " << b << " letters " << wb;
        }
    };
    for (std::size_t i = 1; i <= 40; ++i) add(i);
    app.update();
    expect_widths_follow_lengths("forty new texts");
    // Removes the texts with odd lengths, 1 to 39, and leaves 20 gaps between the survivors.
    for (std::size_t i = 0; i < texts.size(); i += 2) w().despawn(texts[i]);
    std::erase_if(texts, [&](Entity e) { return !w().alive(e); });
    // This update lets the layout notice the despawned nodes before new ones arrive to take their
    // places.
    app.update();
    // Twenty new texts, as many as were despawned, with lengths 41 to 60, so the list still rises
    // from the surviving 2 to 40.
    for (std::size_t i = 0; i < 20; ++i) add(41 + i);
    app.update();
    expect_widths_follow_lengths("new texts in the places of despawned ones");
}

TEST_F(UiApp, InteractionIsPressedOnTheFrameOfThePress) {
    Entity b = node(rect(10, 10, 40, 20));
    w().insert(b, Button{});
    app.update();
    ASSERT_TRUE(w().has<Interaction>(b)) << "a button gets its pointer state with it";
    EXPECT_EQ(w().get<Interaction>(b), Interaction::None);
    // Inside the button, which covers 10 to 50 across and 10 to 30 down.
    pointer_at({20, 20});
    app.update();
    EXPECT_EQ(w().get<Interaction>(b), Interaction::Hovered);
    EXPECT_TRUE(w().resource<PointerOverUi>().value);
    mouse(input::ButtonState::Pressed);
    app.update();
    EXPECT_EQ(w().get<Interaction>(b), Interaction::Pressed);
    mouse(input::ButtonState::Released);
    app.update();
    // Releasing over the button goes back to Hovered, not None, because the pointer has not left.
    EXPECT_EQ(w().get<Interaction>(b), Interaction::Hovered);
    pointer_at({150, 80});
    app.update();
    EXPECT_EQ(w().get<Interaction>(b), Interaction::None);
    EXPECT_FALSE(w().resource<PointerOverUi>().value);
}

TEST_F(UiApp, AFingerPressesAButtonUnlessTheAppTurnsTouchesIntoMouseInput) {
    Entity b = node(rect(10, 10, 40, 20));
    w().insert(b, Button{});
    app.update();
    // The cursor was never set in this test, so the press can come from the touch alone.
    w().write_message(input::TouchInput{input::TouchPhase::Started, {20, 20}, 1, window});
    app.update();
    EXPECT_EQ(w().get<Interaction>(b), Interaction::Pressed);
    // Ends the first touch before the setting changes, so that no press is left over for the last
    // check.
    w().write_message(input::TouchInput{input::TouchPhase::Ended, {20, 20}, 1, window});
    app.update();
    // With this resource present the UI must not act on touches directly, or one tap could count
    // both as a touch and as a mouse press.
    w().insert_resource(input::TouchesAsMouse{});
    w().write_message(input::TouchInput{input::TouchPhase::Started, {20, 20}, 2, window});
    app.update();
    EXPECT_EQ(w().get<Interaction>(b), Interaction::None) << "only the mouse moves the pointer";
}

// A log that observers append to. It holds presses instead of clicks in the pass-through test.
struct Clicks {
    std::vector<Entity> at;       // where the observer sat
    std::vector<Entity> targets;  // the original targets
};

// A touchpad tap or a fast mouse: the press and release come in one frame. Readers of the held
// state and of Interaction see one held frame, then the release; the node gets one click.
TEST_F(UiApp, APressAndReleaseInOneFrameAreOneClick) {
    for (bool finger : {false, true}) {
        SCOPED_TRACE(finger ? "a finger" : "the mouse");
        Entity b = node(rect(10, 10, 40, 20));
        w().insert(b, Button{});
        w().init_resource<Clicks>();
        // Both turns of the loop share one world, so the clicks logged by the first must not count
        // in the second.
        w().resource<Clicks>().at.clear();
        w().observe(b, [](ecs::Trigger<Pointer<Click>> t, ecs::ResMut<Clicks> c) { c->at.push_back(t.target()); });
        // For the finger turn the mouse is parked outside the button, which leaves the touch as
        // the one thing that can press it.
        pointer_at(finger ? glm::vec2{150, 80} : glm::vec2{20, 20});
        app.update();
        if (finger) {
            w().write_message(input::TouchInput{input::TouchPhase::Started, {20, 20}, 5, window});
            w().write_message(input::TouchInput{input::TouchPhase::Ended, {20, 20}, 5, window});
        } else {
            mouse(input::ButtonState::Pressed);
            mouse(input::ButtonState::Released);
        }
        app.update();
        const auto& buttons = w().resource<input::ButtonInput<input::MouseButton>>();
        // Both messages were read in this update, yet the button still counts as held: the release
        // is put off by one frame so that code polling the state cannot miss the press.
        if (!finger) EXPECT_TRUE(buttons.pressed(input::MouseButton::Left)) << "held for the frame of the press";
        else EXPECT_NE(w().resource<input::Touches>().try_get(5), nullptr) << "down for the frame of the touch";
        EXPECT_EQ(w().get<Interaction>(b), Interaction::Pressed);
        // No new input is written; the release seen now is the one kept back from the previous
        // frame.
        app.update();
        if (!finger) EXPECT_TRUE(buttons.just_released(input::MouseButton::Left));
        else EXPECT_TRUE(w().resource<input::Touches>().just_released(5));
        // The check is for anything but Pressed, since the mouse still rests on the button after
        // its release while the finger is gone.
        EXPECT_NE(w().get<Interaction>(b), Interaction::Pressed) << "released on the next frame";
        EXPECT_EQ(w().resource<Clicks>().at, std::vector<Entity>{b});
        app.update();
        EXPECT_FALSE(buttons.pressed(input::MouseButton::Left));
        // Otherwise the second turn would place its button over this one and leave the old
        // observer alive.
        w().despawn(b);
    }
}

TEST_F(UiApp, ClickOnChildBubblesToParentObserver) {
    Entity parent = node(rect(0, 0, 100, 100));
    Entity child = node(rect(10, 10, 20, 20), parent);
    w().init_resource<Clicks>();
    // The observer sits on the parent only. When the event bubbles up, target() gives the entity
    // being visited, here the parent, while the event's entity field still names the child that
    // was hit.
    w().observe(parent, [](ecs::Trigger<Pointer<Click>> t, ecs::ResMut<Clicks> c) {
        c->at.push_back(t.target());
        c->targets.push_back(t->entity);
    });
    app.update();
    // The point lies in both nodes, and the child on top is hit. Move and press share a frame, so
    // the hover has to be worked out before the press is handled.
    pointer_at({15, 15});
    mouse(input::ButtonState::Pressed);
    app.update();
    mouse(input::ButtonState::Released);
    app.update();
    const Clicks& c = w().resource<Clicks>();
    ASSERT_EQ(c.at.size(), 1u);
    EXPECT_EQ(c.at[0], parent);
    EXPECT_EQ(c.targets[0], child);
}

TEST_F(UiApp, PassThroughNodeLetsTheClickReachTheNodeBeneath) {
    Entity below = node(rect(0, 0, 50, 50));
    Entity cover = node(rect(0, 0, 50, 50));
    Entity blocker = node(rect(60, 0, 50, 50));
    Entity hidden_under = node(rect(60, 0, 50, 50));
    w().insert(cover, ZIndex{1});
    // The cover lies above the node below, but the pointer goes through it, so the press lands
    // underneath.
    w().insert(cover, Pickable::pass_through());
    w().insert(blocker, ZIndex{1});
    // hidden_under is spawned later and would lie on top at equal z; raising the blocker puts it
    // in front.
    w().insert(blocker, GlobalZIndex{1});
    w().init_resource<Clicks>();
    auto count = [](ecs::Trigger<Pointer<Press>> t, ecs::ResMut<Clicks> c) { c->at.push_back(t.target()); };
    w().observe(below, count);
    w().observe(hidden_under, count);
    app.update();
    pointer_at({25, 25});
    mouse(input::ButtonState::Pressed);
    app.update();
    EXPECT_EQ(w().resource<Clicks>().at, std::vector<Entity>{below});
    // The button must come up first, so that the press at the second place is a new one.
    mouse(input::ButtonState::Released);
    app.update();
    pointer_at({80, 25});
    mouse(input::ButtonState::Pressed);
    app.update();
    // The count of 1 is still the press on below from the first half.
    EXPECT_EQ(w().resource<Clicks>().at.size(), 1u) << "a blocking node keeps the press from the node beneath";
}

TEST_F(UiApp, OverOutAndDragEvents) {
    Entity n = node(rect(0, 0, 50, 50));
    struct Log {
        std::vector<std::string> events;
        glm::vec2 drag{0};
    };
    w().init_resource<Log>();
    w().observe(n, [](ecs::Trigger<Pointer<Over>>, ecs::ResMut<Log> l) { l->events.push_back("over"); });
    w().observe(n, [](ecs::Trigger<Pointer<Out>>, ecs::ResMut<Log> l) { l->events.push_back("out"); });
    // Overwrites the value on each drag event, so the log holds the latest distance.
    w().observe(n, [](ecs::Trigger<Pointer<Drag>> t, ecs::ResMut<Log> l) { l->drag = t->event.distance; });
    app.update();
    pointer_at({10, 10});
    mouse(input::ButtonState::Pressed);
    app.update();
    pointer_at({30, 12});
    app.update();
    // The distance counts from where the press happened: (30 - 10, 12 - 10) = (20, 2).
    EXPECT_EQ(w().resource<Log>().drag, glm::vec2(20, 2));
    mouse(input::ButtonState::Released);
    pointer_at({100, 80});
    app.update();
    // The move from (10, 10) to (30, 12) stayed inside the node, so it adds no second over; the
    // out comes from the last move.
    EXPECT_EQ(w().resource<Log>().events, (std::vector<std::string>{"over", "out"}));
}

TEST_F(UiApp, TargetCameraGivesTheViewportAndPercentBase) {
    auto target = w().resource<asset::Assets<render::Image>>().add(render::Image::target(80, 40));
    render::Camera second;
    second.order = 5;
    second.target = render::RenderTarget::to_image(target);
    Entity cam2 = w().spawn(std::move(second), render::Transform{}, render::GlobalTransform{});
    Node full;
    full.width = Val::percent(100);
    full.height = Val::percent(50);
    Entity on_window = node(full);
    Entity on_image = node(full);
    w().insert(on_image, UiTargetCamera{cam2});
    app.update();
    EXPECT_EQ(cn(on_window).camera, camera) << "the window camera is the default";
    // Percentages of a root refer to its camera's target: half of the window's height of 100 is
    // 50.
    EXPECT_EQ(cn(on_window).size, glm::vec2(200, 50));
    EXPECT_EQ(cn(on_image).camera, cam2);
    // The same Node on the 80 by 40 image gives 80 by 20.
    EXPECT_EQ(cn(on_image).size, glm::vec2(80, 20));
    // Affects roots without a UiTargetCamera of their own; on_window moves over to this camera in
    // the next update.
    w().insert(cam2, IsDefaultUiCamera{});
    app.update();
    EXPECT_EQ(cn(on_window).camera, cam2) << "the marked camera takes untargeted roots";
}

TEST_F(UiApp, ScrollPositionMovesTheChildren) {
    Entity list = node(rect(0, 0, 50, 50));
    w().insert(list, ScrollPosition{{0, 30}});
    Entity item = node(rect(0, 40, 50, 10), list);
    app.update();
    // Placed at 40 and scrolled by 30, the item ends up at 10. Absolutely placed children scroll
    // as well.
    EXPECT_EQ(cn(item).position, glm::vec2(0, 10));
}

TEST_F(UiApp, UiTransformMovesThePickedPlaceNotTheLayout) {
    Entity n = node(rect(0, 0, 20, 20));
    w().insert(n, Button{});
    w().insert(n, Interaction::None);
    // Moves by (100, 0), with no rotation and a scale of 1. The node is drawn and picked from 100
    // to 120 across, while its computed position stays at 0.
    w().insert(n, UiTransform{{100, 0}, 0, {1, 1}});
    app.update();
    EXPECT_EQ(cn(n).position, glm::vec2(0, 0));
    pointer_at({110, 10});
    app.update();
    EXPECT_EQ(w().get<Interaction>(n), Interaction::Hovered);
}

TEST_F(UiApp, AClippingNodeMovedByItsTransformTakesItsClipAlong) {
    Node parent = rect(10, 10, 50, 50);
    parent.overflow = Overflow::clip();
    Entity p = node(parent);
    Entity inside = node(rect(0, 0, 100, 100), p);
    w().insert(p, UiTransform{{0, 30}, 0, {1, 1}});
    app.update();
    ASSERT_TRUE(cn(inside).clip.has_value());
    // The parent has no border, so its whole box clips: (10, 10) to (60, 60), moved down by 30.
    EXPECT_EQ(*cn(inside).clip, (Rect{{10, 40}, {60, 90}})) << "the clip is where the parent is drawn";
}

// The system right after the layout runs on the tick the layout saw as "now"; its change
// must still count as new for the next layout.
TEST_F(UiApp, NodeChangedRightAfterLayoutIsLaidOutNextFrame) {
    Entity e = node(rect(0, 0, 50, 20));
    int frame = 0;
    // The ordering after UiLayout is the point of the test: the width changes when this frame's
    // layout is already done. frame is captured by reference, so updates must stay within this
    // test's body.
    app.add_systems(app::PostUpdate, ecs::systems([e, &frame](ecs::Query<ecs::Mut<Node>> q) {
                                         if (++frame != 2) return;
                                         if (auto n = q.try_get(e)) (*n)->width = Val::px(80);
                                     })
                                         .after(app::sets::UiLayout)
                                         .before(app::sets::TransformPropagate));
    app.update();
    app.update();
    // The second update laid out the old width and only then set 80, so 50 is still right here.
    EXPECT_EQ(cn(e).size.x, 50);
    app.update();
    // The third layout must pick the change up. If it took changes on the tick of its own last run
    // as already seen, the width would stay at 50 for good.
    EXPECT_EQ(cn(e).size.x, 80);
}

}  // namespace
}  // namespace engine::ui
