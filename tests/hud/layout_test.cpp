// UI node layout: where hud::place puts a node under each marker rule, and the system
// hud::layout writing places, text sizes and tile stretches into engine nodes (and only
// what changed), plus the HUD plug-in's fonts, bar slide and playing-state flag.
#include <gtest/gtest.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/fonts.hpp"
#include "hud/hud.hpp"
#include "vocab/login/screen.hpp"
#include "support/screen/screen.hpp"

namespace hud {
namespace {

using namespace engine::ecs;
using engine::ui::ImageNode;
using engine::ui::Node;
using engine::ui::NodeImageMode;
using engine::ui::TextFont;
using engine::ui::Val;

// A frame whose transforms all differ, so each rule shows which one it took.
Frame distinct_frame() {
    // Transforms are scale, x and y, so general puts a virtual x at 10 + 2x. No two transforms
    // share a number, and a wrong choice of rule can't give the right place by chance.
    Frame f;
    f.general = {2, 10, 20};
    f.bar = {3, 100, 200};
    f.chat = {4, 1000, 2000};
    f.insets = {5, 6, 7, 8};
    f.controls = {0, 9, 0, 0};
    f.corner = 1.5f;
    f.stretch_x = 1.25f;
    f.stretch_y = 0.75f;
    f.scale_factor = 2;
    return f;
}

constexpr Virt BOX{100, 100, 200, 150};
// The top at 440 lies in the bar rows, while BOX lies wholly in the game rows. The pair shows
// whether a rule goes by the rows or by the marks.
constexpr Virt BAR_BOX{100, 440, 200, 470};

// The place of `v` under transform (s, x, y).
Place under(const Virt& v, float s, float x, float y) {
    // The last three values are the horizontal scale, the vertical scale and the zoom, which is 1
    // when there is none.
    return {x + s * v.left, y + s * v.top, s * v.width(), s * v.height(), s, s, 1};
}

// The rows also fix which mark wins when several are set: chat over corner and bar, corner over
// top. Pinning to the top swaps just the y offset for the upper inset, so BAR_BOX lands at 6 + 2 x
// 440 = 886 instead of 900.
TEST(Place, MarkerRules) {
    Frame desk = distinct_frame();
    Frame phone = distinct_frame();
    phone.phone = true;
    phone.desktop = false;
    Frame upright = distinct_frame();
    upright.upright = true;
    struct Case {
        const char* name;
        const Frame& frame;
        Virt virt;
        Marks marks;
        Place want;
    };
    // The stretched row uses a scale for each axis and no offset: 1.25 x 100 = 125 across, 0.75 x
    // 440 = 330 down, and a height of 0.75 x 30 = 22.5.
    const Case cases[] = {
        {"game rows: general", desk, BOX, {}, under(BOX, 2, 10, 20)},
        {"bar rows: bar", desk, BAR_BOX, {}, under(BAR_BOX, 3, 100, 200)},
        {"chat first, whatever else", desk, BAR_BOX, {.pin_corner = true, .chat_scaled = true, .on_bar = true},
         under(BAR_BOX, 4, 1000, 2000)},
        {"on the bar on desktops", desk, BOX, {.on_bar = true}, under(BOX, 3, 100, 200)},
        {"on the bar on phones: by its rows", phone, BOX, {.on_bar = true}, under(BOX, 2, 10, 20)},
        {"pinned to the top in the bar rows", desk, BAR_BOX, {.pin_top = true}, under(BAR_BOX, 2, 10, 6)},
        {"pinned to the top keeps the chat's scale and x", desk, BOX, {.pin_top = true, .chat_scaled = true},
         under(BOX, 4, 1000, 6)},
        {"measured in window pixels: general in the bar rows, with its offsets", desk, BAR_BOX, {.general = true},
         under(BAR_BOX, 2, 10, 20)},
        {"stretched in the bar rows", desk, BAR_BOX, {.stretched = true}, {0 + 125, 330, 125, 22.5f, 1.25f, 0.75f, 1}},
        {"upright: bar rows take the general transform", upright, BAR_BOX, {}, under(BAR_BOX, 2, 10, 20)},
        {"upright: HUD nodes keep the bar's", upright, BAR_BOX, {.hud_part = true}, under(BAR_BOX, 3, 100, 200)},
        {"corner on a desktop: safe corner at the general scale", desk, BOX, {.pin_corner = true}, under(BOX, 2, 5, 6)},
        {"corner on a phone: control corner at the corner scale", phone, BOX, {.pin_corner = true},
         under(BOX, 1.5f, 0, 9)},
        {"corner wins over top pinning", desk, BOX, {.pin_top = true, .pin_corner = true}, under(BOX, 2, 5, 6)},
    };
    for (const Case& c : cases) EXPECT_EQ(place(c.frame, c.virt, nullptr, c.marks), c.want) << c.name;
}

TEST(Place, BarRowsStartAt429) {
    Frame f = distinct_frame();
    EXPECT_EQ(place(f, {0, 429, 10, 440}, nullptr, {}).top, 200 + 3 * 429.f);
    EXPECT_EQ(place(f, {0, 428.9f, 10, 440}, nullptr, {}).top, 20 + 2 * 428.9f);
    // A zoom decides by the zoomed top.
    Zoom up{0, 0, 0.5f};
    // Half size about the origin moves the top from 440 to 220, above the border, so the general
    // transform applies: 20 + 2 x 220 = 460.
    EXPECT_EQ(place(f, {0, 440, 10, 460}, &up, {}).top, 20 + 2 * 220.f);
}

TEST(Place, ZoomScalesAboutItsCentreAndResorts) {
    Frame f = distinct_frame();
    // Twice the size about (150, 125), the box's centre, turns 100..200 into 50..250 before the
    // transform. The left edge is then 10 + 2 x 50 = 110 and the width 2 x 200 = 400.
    Zoom twice{150, 125, 2};
    Place p = place(f, BOX, &twice, {});
    EXPECT_EQ(p, (Place{10 + 2 * 50.f, 20 + 2 * 75.f, 2 * 200.f, 2 * 100.f, 2, 2, 2}));
    // Text grows with both scale and zoom: 10 x 2 x 2 = 40.
    EXPECT_EQ(p.text_size(), 40);
    // A factor of -1 swaps the left and right edges about the centre. The place must start from
    // the smaller one, 100, or the width would come out as -200.
    Zoom mirror{150, 125, -1};
    Place m = place(f, BOX, &mirror, {});
    EXPECT_EQ(m.left, 10 + 2 * 100.f);
    EXPECT_EQ(m.width, 200);  // never negative
    EXPECT_EQ(m.height, 100);
}

TEST(Place, TextSizeAndTileStretch) {
    Frame f = distinct_frame();
    Place p = place(f, BAR_BOX, nullptr, {.stretched = true});
    // Stretched text follows the vertical scale, 0.75, and not the 1.25 across. A font scale of
    // 0.8 then multiplies the 7.5 to 6.
    EXPECT_EQ(p.text_size(), 7.5f);  // 10 x G / 480
    EXPECT_EQ(p.text_size(0.8f), 6.0f);
    EXPECT_EQ(p.tile_stretch(f.scale_factor), 2 * 0.75f / 3);
}

class Layout : public support::ScreenState {};

TEST_F(Layout, FrameOfADesktopWindow) {
    auto w = window(1024, 768);
    // 1024 / 640 and 768 / 480 are both 1.6, so the virtual screen fills this window exactly, with
    // no offset.
    Place p = place(Frame::of(w, display, false), {0, 0, 640, 480}, nullptr, {});
    EXPECT_EQ(p, (Place{0, 0, 1024, 768, 1.6f, 1.6f, 1}));
    EXPECT_EQ(p.text_size(), 16);
}

TEST_F(Layout, StretchedCoversTheGameScreenWhateverItsInsets) {
    display.safe.insets = {30, 40, 30, 40};
    auto w = window(1024, 600);
    // The window is wider in shape than 640 x 480, so the axes differ: 1024 / 640 = 1.6 and 600 /
    // 480 = 1.25. The top mark is set as well, yet the place starts at 0 and not at the inset of
    // 40, so stretching wins.
    Place p = place(Frame::of(w, display, false), {0, 0, 640, 480}, nullptr, {.pin_top = true, .stretched = true});
    EXPECT_EQ(p, (Place{0, 0, 1024, 600, 1.6f, 1.25f, 1}));
    EXPECT_EQ(p.text_size(), 12.5f);
}

TEST_F(Layout, CornerNodeOnAPhone) {
    display.touch = true;
    display.safe.insets = {0, 20, 0, 0};
    auto w = window(844, 390);
    Frame f = Frame::of(w, display, false);
    // Stops here if the window isn't taken for a phone, since the corner scale dereferenced below
    // is meant for phones.
    ASSERT_TRUE(f.phone);
    Place p = place(f, {0, 0, 100, 20}, nullptr, {.pin_corner = true});
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 20);
    EXPECT_FLOAT_EQ(p.width, 100 * *corner_phone(w, display));
}

// [SECTION] The system

// Counts, per frame, the nodes that the layout marked changed.
struct Changed_ {
    // The trailing underscore keeps the name apart from the engine's Changed filter, which the
    // using directive above brings in.
    int nodes = 0;
};

class LayoutSystem : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        app.add_plugins(engine::app::HeadlessPlugins());
        app.add_plugins(HudPlugin{});
        put(app);
        app.init_resource<Changed_>();
        // Runs in Last, after the frame's layout. The count is reset first, so it holds one
        // frame's changes and not a running total.
        app.add_systems(engine::app::Last, [](Query<Entity, engine::ecs::Changed<Node>> q, ResMut<Changed_> c) {
            c->nodes = 0;
            for (auto e : q) {
                (void)e;
                ++c->nodes;
            }
        });
        // The layout measures against the primary window. 1024 x 768 gives a scale of 1.6 on both
        // axes, which the numbers in the tests below are built on.
        engine::window::Window w;
        w.resolution = engine::window::WindowResolution::logical(1024, 768);
        window_entity = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    }
    Entity node(Virt v) {
        Node n = Node::absolute();
        return app.world().spawn(std::move(n), v);
    }
    const Node& n(Entity e) { return app.world().get<Node>(e); }
    const Display& shown() { return app.world().resource<Display>(); }
    float size(Entity e) { return app.world().get<TextFont>(e).font_size; }

    engine::app::App app;
    Entity window_entity;
};

TEST_F(LayoutSystem, PlacesNodesTextsAndSpans) {
    Entity whole = node({0, 0, 640, 480});
    app.world().insert(whole, TextFont{});
    // The span has no rectangle of its own and takes the text size of the node above it. The next
    // child has one, so it is placed from that: 320 x 1.6 = 512, with text at half of 16.
    Entity span = app.world().spawn(TextFont{}, ChildOf{whole});
    Entity own = app.world().spawn(Node{}, Virt{0, 0, 320, 240}, TextFont{}, FontScale{0.5f}, ChildOf{whole});
    Entity gauge = node({0, 0, 100, 100});
    // A Gauge mark takes a node out of the layout even though it has a rectangle, so its width
    // stays automatic.
    app.world().insert(gauge, Gauge{});
    Entity tiled = node({0, 0, 10, 10});
    ImageNode im;
    im.image_mode = NodeImageMode::tiled(true, true, 1);
    app.world().insert(tiled, std::move(im));
    app.update();

    EXPECT_EQ(n(whole).left, Val::px(0));
    EXPECT_EQ(n(whole).top, Val::px(0));
    EXPECT_EQ(n(whole).width, Val::px(1024));
    EXPECT_EQ(n(whole).height, Val::px(768));
    EXPECT_EQ(size(whole), 16);
    EXPECT_EQ(size(span), 16);             // a span follows its node
    EXPECT_EQ(n(own).width, Val::px(512));  // a child with its own rectangle is laid out itself
    EXPECT_EQ(size(own), 8);
    EXPECT_EQ(n(gauge).width, engine::ui::AUTO);   // the HUD places its gauges itself
    // The window's scale factor is 1 here, so the tiles' stretch is just the vertical scale over
    // 3.
    EXPECT_EQ(app.world().get<ImageNode>(tiled).image_mode.stretch_value, 1.6f / 3);
}

TEST_F(LayoutSystem, WritesOnlyWhatChanged) {
    Entity a = node({0, 0, 640, 480});
    node({10, 10, 20, 20});
    app.update();
    // Both nodes are new, so both count. The second frame has to give 0: rewriting equal values
    // would mark nodes as changed each frame and make work for whatever watches them.
    EXPECT_EQ(app.world().resource<Changed_>().nodes, 2);
    app.update();
    EXPECT_EQ(app.world().resource<Changed_>().nodes, 0);
    // Halving the rectangle touches one node: 320 x 1.6 = 512 is written to it, and the other is
    // left unmarked.
    app.world().get_mut<Virt>(a)->right = 320;
    app.update();
    EXPECT_EQ(app.world().resource<Changed_>().nodes, 1);
    EXPECT_EQ(n(a).width, Val::px(512));
    // Whatever else moves the node is put back from its rectangle.
    app.world().get_mut<Node>(a)->left = Val::px(77);
    app.update();
    EXPECT_EQ(n(a).left, Val::px(0));
}

TEST_F(LayoutSystem, FollowsTheWindow) {
    Entity a = node({0, 0, 640, 480});
    app.update();
    // The window keeps its 1024 physical pixels, but at a factor of 2 they are 512 logical ones,
    // the unit in which node sizes are written.
    app.world().get_mut<engine::window::Window>(window_entity)->resolution.set_scale_factor_override(2.0f);
    app.update();
    EXPECT_EQ(n(a).width, Val::px(512));
}

TEST_F(LayoutSystem, BarSlidesInAFifthOfASecond) {
    // A manual clock moves 50 ms a frame, so each frame is a quarter of the 200 ms slide, however
    // fast the test runs.
    app.world().insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(50)));
    app.update();  // the first frame has no delta
    EXPECT_EQ(shown().bar_slid, 0);
    app.world().resource_mut<Display>()->bar_down = true;
    app.update();
    EXPECT_FLOAT_EQ(shown().bar_slid, 0.25f);
    // Five more quarters would add up to 1.5, so this also checks that the slide stops at 1.
    for (int i = 0; i < 5; ++i) app.update();
    EXPECT_EQ(shown().bar_slid, 1);
    app.world().resource_mut<Display>()->bar_down = false;
    app.update();
    EXPECT_FLOAT_EQ(shown().bar_slid, 0.75f);
    // bar_down is still false here. The upright flag alone turns the slide round, from 0.75 back
    // to 1 in one step.
    app.world().resource_mut<Display>()->upright = true;  // the upright layout keeps the bar down
    app.update();
    EXPECT_EQ(shown().bar_slid, 1);
}

TEST_F(LayoutSystem, WorldFlagFollowsThePlayingState) {
    app.init_state<login::Screen>();
    app.update();
    EXPECT_FALSE(shown().world);
    // Setting NextState only asks for the change. It takes effect during the next update, so the
    // flag is read after that.
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    EXPECT_TRUE(shown().world);
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    app.update();
    EXPECT_FALSE(shown().world);
}

// The chat box's nodes are HUD parts spawned with no visibility of their own: after Switch
// character their last lines stood over the selection screen.
TEST_F(LayoutSystem, HudPartsWithoutAVisibilityGoWhenTheWorldIsLeft) {
    app.init_state<login::Screen>();
    // Spawned without a Visibility on purpose: hiding has to add the component, since changing
    // existing ones would miss this node.
    Entity bare = app.world().spawn(Node::absolute(), Virt{4, 82, 284, 154}, HudPart{});
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    app.update();
    const auto* v = app.world().try_get<engine::render::Visibility>(bare);
    // While playing, a missing component is as good as a visible one, so just Hidden counts as a
    // failure.
    EXPECT_TRUE(!v || *v != engine::render::Visibility::Hidden) << "shown while playing";
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    app.update();
    app.update();
    // Looked up again after the updates: the component may not have existed before, and a pointer
    // from an earlier frame may no longer be valid.
    v = app.world().try_get<engine::render::Visibility>(bare);
    EXPECT_TRUE(v && *v == engine::render::Visibility::Hidden) << "hidden on the selection screen";
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    app.update();
    v = app.world().try_get<engine::render::Visibility>(bare);
    // Coming back sets Inherited rather than forcing the part visible, so a hidden parent can
    // still hide it.
    EXPECT_TRUE(v && *v == engine::render::Visibility::Inherited) << "shown again on coming back";
}

// The file name of the font at `h`; empty when there is none.
std::string name_of(const engine::asset::Assets<engine::asset::Font>& fonts, engine::asset::Handle<engine::asset::Font> h) {
    std::string name;
    // Walks all loaded fonts, since the name is kept in the asset and not in the handle. An empty
    // handle stands for the default font.
    fonts.for_each([&](auto at, const engine::asset::Font& f) {
        if (at == h) name = f.name;
    });
    return name;
}

TEST(Fonts, ServedFontsBecomeTheUiFonts) {
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.add_plugins(HudPlugin{});
    auto& fonts = app.world().resource<engine::asset::Assets<engine::asset::Font>>();
    // The bold font must name a loaded font before the first update too, so text drawn early has
    // something to use.
    EXPECT_TRUE(fonts.contains(app.world().resource<BoldFont>().font));  // the default until then
    app.update();
    // The skip comes after the checks that hold without system fonts, so those still run on a
    // machine that has none.
    if (!engine::ui::system_font_file("Arial.ttf")) GTEST_SKIP() << "no system font installed";
    // The system font takes the default handle's place, so text that names no font gets it without
    // being touched. Bold has a handle of its own, or both would show the same face.
    EXPECT_EQ(name_of(fonts, {}), engine::ui::system_font_file("Arial.ttf")->filename().string());
    auto bold = app.world().resource<BoldFont>().font;
    EXPECT_FALSE(bold.is_default());
    EXPECT_EQ(name_of(fonts, bold), engine::ui::system_font_file("Arial Bold.ttf")->filename().string());
}

}  // namespace
}  // namespace hud
