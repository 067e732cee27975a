// The virtual screen's classes and transforms: tables at 640x480, 1024x768, 1920x1080, an
// upright phone and a landscape phone for each screen class, the boundaries of the classes,
// the chat transform and pointer, and the phones' corner scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "vocab/hud/screen.hpp"
#include "support/screen/screen.hpp"

namespace hud {
namespace {

using support::ScreenState;

// The expected answer as one value; the code under test gives it as the separate predicates phone,
// tablet and desktop.
enum class Class { Desktop, Tablet, Phone };

// Phone is asked first, so it wins should tablet hold as well. The upright phone needs that care:
// 1170 / 1.6875 is 693 logical pixels across, past the tablet limit of 600, yet its row expects
// Phone.
Class class_of(const engine::window::Window& w, const Display& display) {
    if (phone(w, display)) return Class::Phone;
    if (tablet(w, display)) return Class::Tablet;
    // Neither of the others holds, so desktop must: this catches a state that belongs to no class.
    // A value-returning function cannot use ASSERT, hence EXPECT, and the caller still gets a
    // class to compare.
    EXPECT_TRUE(desktop(w, display));
    return Class::Desktop;
}

// Expected values are written with five significant digits.
void near(float got, float want, const std::string& what) {
    // The allowance is 0.01 up to a value of 100 and one part in ten thousand above it: 0.01 for a
    // scale of 2.25, about 0.09 for an edge at 915.
    EXPECT_NEAR(got, want, std::max(0.01f, std::fabs(want) * 1e-4f)) << what;
}
// Each part gets its own label, and a failed part does not stop the others, so one run shows which
// of the three is off.
void near(const Transform& got, const Transform& want, const std::string& what) {
    near(got.scale, want.scale, what + " scale");
    near(got.x, want.x, what + " x");
    near(got.y, want.y, what + " y");
}

// One screen to set up, then what it must give. ROWS fills this by position, so a field added or
// moved here shifts the meaning of the values in each row.
struct Row {
    const char* name;
    // Physical pixels. The expected transforms are in logical ones: physical divided by the
    // override when there is one, else by base, so 2532 x 1170 at base 3 is 844 x 390.
    std::uint32_t physical_width, physical_height;
    float base;
    std::optional<float> override_;
    // touch_build goes to the fixture's function of that name; the other three are fields of the
    // display.
    bool upright, touch, touch_build, world;
    // How far the bar has slid down, from 0 (up) to 1 (down); the row at 0.5 checks that the
    // transforms move in proportion.
    float slid;
    // Left, top, right, bottom, in logical pixels.
    safe::Insets insets;
    // Width taken from the side of the window. With 190 and side insets of 10 and 30, the larger
    // inset is kept on both sides: 1024 - 190 - 2 x 30 = 774, and 774 / 640 gives the row's scale
    // of 1.2094.
    float split;
    Class cls;
    // The logical height the game gets: the window's own, or when upright 0.5625 of the width, as
    // 693.33 x 0.5625 = 390.
    float game;  // G
    // On phones and wide tablets the bar spans the window and scale fits virtual rows 0 to 429
    // above it. At 844 x 390 the bar's scale is 844 / 640 = 1.3188 and bar_up's y is 390 - 480 x
    // 1.3188 = -243, so row 429 falls at 322.74 and scale is 322.74 / 429 = 0.75232. Sliding fully
    // down adds 51 virtual rows to bar_rest (-243 + 67.26 = -175.74), and bar_scale goes 2 logical
    // pixels further.
    Transform scale, bottom, bar_up, bar_rest, bar_scale;
    Virt mapped;  // the virtual rectangle (100, 50, 300, 200) under scale, in logical pixels
};

// clang-format off
const Row ROWS[] = {
        {"640x480 desktop", 640, 480, 1.0f, std::nullopt, false, false, false, false, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 480.0f, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
         {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 300.0f, 200.0f}},
        {"1024x768 desktop", 1024, 768, 1.0f, std::nullopt, false, false, false, false, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 768.0f, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f},
         {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {160.0f, 80.0f, 480.0f, 320.0f}},
        {"1920x1080 desktop", 1920, 1080, 1.0f, std::nullopt, false, false, false, false, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 1080.0f, {2.25f, 240.0f, 0.0f}, {2.25f, 240.0f, 0.0f},
         {2.25f, 240.0f, 0.0f}, {2.25f, 240.0f, 0.0f}, {2.25f, 240.0f, 0.0f}, {465.0f, 112.5f, 915.0f, 450.0f}},
        {"upright phone, desktop", 1170, 2532, 3.0f, 1.6875f, true, false, false, false, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 390.0f, {0.8125f, 86.667f, 0.0f}, {0.8125f, 86.667f, 0.0f},
         {0.8125f, 86.667f, 0.0f}, {0.8125f, 86.667f, 0.0f}, {0.8125f, 86.667f, 0.0f}, {167.92f, 40.625f, 330.42f, 162.5f}},
        {"640x480 tablet build", 640, 480, 1.0f, std::nullopt, false, false, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 480.0f, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
         {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 300.0f, 200.0f}},
        {"1024x768 tablet", 1024, 768, 1.0f, std::nullopt, false, false, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Tablet, 768.0f, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f},
         {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {160.0f, 80.0f, 480.0f, 320.0f}},
        {"1920x1080 tablet", 1920, 1080, 1.0f, std::nullopt, false, false, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Tablet, 1080.0f, {2.1608f, 268.53f, 0.0f}, {2.1608f, 268.53f, 0.0f},
         {3.0f, 0.0f, -360.0f}, {3.0f, 0.0f, -360.0f}, {3.0f, 0.0f, -360.0f}, {484.62f, 108.04f, 916.78f, 432.17f}},
        {"1920x1080 tablet, bar half down", 1920, 1080, 1.0f, std::nullopt, false, false, true, true, 0.5f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Tablet, 1080.0f, {2.3392f, 211.47f, 0.0f}, {2.3392f, 211.47f, 0.0f},
         {3.0f, 0.0f, -360.0f}, {3.0f, 0.0f, -283.5f}, {3.0f, 0.0f, -282.5f}, {445.38f, 116.96f, 913.22f, 467.83f}},
        {"640x480 touch", 640, 480, 1.0f, std::nullopt, false, true, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Desktop, 480.0f, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f},
         {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f}, {100.0f, 50.0f, 300.0f, 200.0f}},
        {"1024x768 touch", 1024, 768, 1.0f, std::nullopt, false, true, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Tablet, 768.0f, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f},
         {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {1.6f, 0.0f, 0.0f}, {160.0f, 80.0f, 480.0f, 320.0f}},
        {"1920x1080 touch", 1920, 1080, 1.0f, std::nullopt, false, true, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Tablet, 1080.0f, {2.1608f, 268.53f, 0.0f}, {2.1608f, 268.53f, 0.0f},
         {3.0f, 0.0f, -360.0f}, {3.0f, 0.0f, -360.0f}, {3.0f, 0.0f, -360.0f}, {484.62f, 108.04f, 916.78f, 432.17f}},
        {"upright phone", 1170, 2532, 3.0f, 1.6875f, true, true, true, true, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Phone, 390.0f, {0.7803f, 96.97f, 0.0f}, {0.7803f, 96.97f, 0.0f},
         {1.0833f, 0.0f, -130.0f}, {1.0833f, 0.0f, -130.0f}, {1.0833f, 0.0f, -130.0f}, {175.0f, 39.015f, 331.06f, 156.06f}},
        {"upright phone, bar down", 1170, 2532, 3.0f, 1.6875f, true, true, true, true, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Phone, 390.0f, {0.90909f, 55.758f, 0.0f}, {0.90909f, 55.758f, 0.0f},
         {1.0833f, 0.0f, -130.0f}, {1.0833f, 0.0f, -74.75f}, {1.0833f, 0.0f, -72.75f}, {146.67f, 45.455f, 328.48f, 181.82f}},
        {"844x390 phone", 2532, 1170, 3.0f, std::nullopt, false, true, false, false, 0.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Phone, 390.0f, {0.75232f, 181.26f, 0.0f}, {0.75232f, 181.26f, 0.0f},
         {1.3188f, 0.0f, -243.0f}, {1.3188f, 0.0f, -243.0f}, {1.3188f, 0.0f, -243.0f}, {256.49f, 37.616f, 406.95f, 150.46f}},
        {"844x390 phone, bar down", 2532, 1170, 3.0f, std::nullopt, false, true, false, false, 1.0f, {0.0f, 0.0f, 0.0f, 0.0f}, 0.0f, Class::Phone, 390.0f, {0.90909f, 131.09f, 0.0f}, {0.90909f, 131.09f, 0.0f},
         {1.3188f, 0.0f, -243.0f}, {1.3188f, 0.0f, -175.74f}, {1.3188f, 0.0f, -173.74f}, {222.0f, 45.455f, 403.82f, 181.82f}},
        {"1024x768 desktop, insets and split", 1024, 768, 1.0f, std::nullopt, false, false, false, false, 0.0f, {10.0f, 44.0f, 30.0f, 34.0f}, 190.0f, Class::Desktop, 768.0f, {1.2094f, 30.0f, 44.0f}, {1.2094f, 30.0f, 153.5f},
         {1.2094f, 30.0f, 153.5f}, {1.2094f, 30.0f, 153.5f}, {1.2094f, 30.0f, 153.5f}, {150.94f, 104.47f, 392.81f, 285.88f}},
        {"844x390 phone, insets", 844, 390, 1.0f, std::nullopt, false, true, false, false, 0.0f, {10.0f, 44.0f, 30.0f, 34.0f}, 0.0f, Class::Phone, 390.0f, {0.64975f, 214.08f, 44.0f}, {0.64975f, 214.08f, 44.0f},
         {1.3188f, 0.0f, -243.0f}, {1.3188f, 0.0f, -243.0f}, {1.3188f, 0.0f, -243.0f}, {279.05f, 76.488f, 409.0f, 173.95f}},

};
// clang-format on

class Screen : public ScreenState {};

TEST_F(Screen, TransformsAtEachSizeAndClass) {
    for (const Row& r : ROWS) {
        // Must come before the row's own settings. The loop does not set display.chosen, so that
        // stays as reset leaves it.
        reset();
        touch_build(r.touch_build);
        display.upright = r.upright;
        display.touch = r.touch;
        display.world = r.world;
        display.bar_slid = r.slid;
        display.safe.insets = r.insets;
        display.safe.split = r.split;
        auto w = window(r.physical_width, r.physical_height, r.base, r.override_);
        // The checks in this loop don't stop the test, so one run reports every failing row by
        // name.
        EXPECT_EQ(class_of(w, display), r.cls) << r.name;
        near(screen(w, display).game, r.game, std::string(r.name) + " G");
        near(scale(w, display), r.scale, std::string(r.name) + " scale");
        near(bottom(w, display), r.bottom, std::string(r.name) + " bottom");
        near(bar_up(w, display), r.bar_up, std::string(r.name) + " bar_up");
        near(bar_rest(w, display), r.bar_rest, std::string(r.name) + " bar_rest");
        near(bar_scale(w, display), r.bar_scale, std::string(r.name) + " bar_scale");
        Transform s = scale(w, display);
        // Mapping is value x scale + offset. On 1920 x 1080, x 100 becomes 100 x 2.25 + 240 = 465
        // and y 50 becomes 112.5.
        glm::vec2 a = s.to_window({100, 50}), b = s.to_window({300, 200});
        near(a.x, r.mapped.left, std::string(r.name) + " left");
        near(a.y, r.mapped.top, std::string(r.name) + " top");
        near(b.x, r.mapped.right, std::string(r.name) + " right");
        near(b.y, r.mapped.bottom, std::string(r.name) + " bottom");
        // Back through the inverse, from the mapped corner rather than the table's rounded
        // numbers: (915 - 240) / 2.25 = 300.
        glm::vec2 back = s.to_virtual(b);
        near(back.x, 300, std::string(r.name) + " inverse x");
        near(back.y, 200, std::string(r.name) + " inverse y");
    }
}

TEST_F(Screen, DesktopHangsFromTheTopAndBottomPinsToTheBottomEdge) {
    EXPECT_EQ(scale(window(1024, 768), display), (Transform{1.6f, 0, 0}));
    // Height is the tighter fit: 720 / 480 = 1.5 against 1280 / 640 = 2. The 960 pixels used leave
    // 320 over, half on each side.
    EXPECT_EQ(scale(window(1280, 720), display), (Transform{1.5f, 160, 0}));
    // Too tall for 4:3, so width decides: 800 / 640 = 1.25 uses 600 of the 900 rows. The spare 300
    // lie below under scale and above under bottom.
    auto tall = window(800, 900);
    EXPECT_EQ(scale(tall, display), (Transform{1.25f, 0, 0}));
    EXPECT_EQ(bottom(tall, display), (Transform{1.25f, 0, 300}));
    // The bar is bottom-pinned on desktops too.
    EXPECT_EQ(bar_scale(tall, display), bottom(tall, display));
}

TEST_F(Screen, ClassBoundaries) {
    struct Case {
        const char* name;
        std::uint32_t w, h;
        // Two different things: a tablet needs the touch build and the playing world but no touch
        // input, while a phone needs touch input and neither of the others.
        bool touch_build, touch, world;
        pad_layout::Pad chosen;
        Class want;
    };
    // Each limit is tried on both sides, 600 against 599 and 460 against 459. The remaining cases
    // take a window small or large enough for the class and withhold one other condition.
    const Case cases[] = {
        {"short side exactly 600 is a tablet", 800, 600, true, false, true, pad_layout::Pad::Tablet, Class::Tablet},
        {"short side 599 is not", 800, 599, true, false, true, pad_layout::Pad::Tablet, Class::Desktop},
        {"no touch build, no tablet", 1024, 768, false, false, true, pad_layout::Pad::Tablet, Class::Desktop},
        {"Desktop choice, no tablet", 1024, 768, true, false, true, pad_layout::Pad::Desktop, Class::Desktop},
        {"Phone choice keeps the tablet class", 1024, 768, true, false, true, pad_layout::Pad::Phone, Class::Tablet},
        {"outside the playing state, no tablet", 1024, 768, true, false, false, pad_layout::Pad::Tablet, Class::Desktop},
        {"game height exactly 460 is not a phone", 800, 460, false, true, false, pad_layout::Pad::Tablet, Class::Desktop},
        {"game height 459 is a phone", 800, 459, false, true, false, pad_layout::Pad::Tablet, Class::Phone},
        {"no touch input, no phone", 800, 400, true, false, true, pad_layout::Pad::Tablet, Class::Desktop},
    };
    for (const Case& c : cases) {
        reset();
        touch_build(c.touch_build);
        display.touch = c.touch;
        display.world = c.world;
        display.chosen = c.chosen;
        EXPECT_EQ(class_of(window(c.w, c.h), display), c.want) << c.name;
    }
}

TEST_F(Screen, UprightGameHeightIsTheTopStrip) {
    display.upright = true;
    EXPECT_EQ(screen(window(400, 900), display).game, 225);  // round(400 x 0.5625)
    // Only the game's share shrinks; the screen keeps the window's full height.
    EXPECT_EQ(screen(window(400, 900), display).height, 900);
    // upright stays set, and this raises the share of the width from 0.5625 to 0.75: 834 x 0.75 =
    // 625.5. For 1000 x 600 it would be 750, which the window's height cuts to 600.
    display.upright_tablet = true;
    EXPECT_EQ(screen(window(834, 1194), display).game, 626);  // round(625.5), halves away from zero
    EXPECT_EQ(screen(window(1000, 600), display).game, 600);  // never taller than the window
}

TEST_F(Screen, ChatTransform) {
    // The bar's scale here is 844 / 640 = 1.31875, and its y 390 - 480 x 1.31875 = -243.
    auto landscape_phone = window(844, 390);
    display.touch = true;
    // The bar's resting transform, moved up 40 on a touch build when not typing.
    EXPECT_EQ(chat_scale(landscape_phone, display, false), (Transform{1.31875f, 0, -243}));
    touch_build(true);
    EXPECT_EQ(chat_scale(landscape_phone, display, false), (Transform{1.31875f, 0, -283}));
    // Typing: virtual row 429 on the keyboard's top, or at 0.47 of the height without one.
    near(chat_scale(landscape_phone, display, true).y, 0.47f * 390 - 429 * 1.31875f, "no keyboard");
    // The keyboard's height in logical pixels, so its top is at 390 - 300 = 90.
    display.safe.keyboard = 300;
    near(chat_scale(landscape_phone, display, true).y, 90 - 429 * 1.31875f, "keyboard");
    // The left safe inset holds the chat off the edge.
    display.safe.insets = {40, 0, 0, 0};
    // The keyboard height is still set, but it matters only while typing.
    EXPECT_EQ(chat_scale(landscape_phone, display, false).x, 40);

    // Drops the phone's touch input and left inset, which would otherwise shift the desktop
    // results below.
    reset();
    auto desk = window(1024, 768);
    display.safe.keyboard = 300;
    touch_build(false);
    // Without a touch build the keyboard height is ignored even while typing.
    EXPECT_EQ(chat_scale(desk, display, true), bottom(desk, display));
    touch_build(true);
    // The keyboard's top is at 768 - 300 = 468 and row 429 lies 686.4 down, so y is -218.4.
    EXPECT_EQ(chat_scale(desk, display, true), (Transform{1.6f, 0, 768 - 300 - 429 * 1.6f}));
    // The lift of 40 seen on the phone does not apply at this size, touch build or not.
    EXPECT_EQ(chat_scale(desk, display, false), bottom(desk, display));
    // No on-screen keyboard: the open line stays above the bar instead of on the window's foot.
    display.safe.keyboard = 0;
    EXPECT_EQ(chat_scale(desk, display, true), bottom(desk, display));
}

TEST_F(Screen, ChatCursorNeedsThePointerInsideTheWindow) {
    // Physical size at a factor of 2, so 1024 x 768 logical with a scale of 1.6.
    auto w = window(2048, 1536, 2);
    // No cursor position has been set yet, which must give an empty result rather than a corner.
    EXPECT_FALSE(chat_cursor(w, display, false));
    w.physical_cursor = glm::vec2(1024, 768);
    // ASSERT, because the next line dereferences the optional.
    ASSERT_TRUE(chat_cursor(w, display, false));
    // Two steps: physical 1024, 768 is logical 512, 384, and dividing by 1.6 gives 320, 240.
    EXPECT_EQ(*chat_cursor(w, display, false), glm::vec2(320, 240));
    // The far edges are already outside: x runs from 0 to just under 2048, y to just under 1536.
    for (glm::vec2 outside : {glm::vec2(2048, 0), glm::vec2(0, 1536), glm::vec2(-1, 10)}) {
        w.physical_cursor = outside;
        EXPECT_FALSE(chat_cursor(w, display, false)) << outside.x << "," << outside.y;
    }
}

TEST_F(Screen, CornerScaleOnPhonesOnly) {
    EXPECT_FALSE(corner_phone(window(1024, 768), display));
    touch_build(true);
    display.world = true;
    EXPECT_FALSE(corner_phone(window(1024, 768), display));  // a tablet
    // Touch input turns the windows below into phones. The loop does not reset, so this, the touch
    // build and the world hold for each case.
    display.touch = true;
    struct Case {
        const char* name;
        std::uint32_t w, h;
        float base;
        std::optional<float> override_;
        bool upright;
        float want;
    };
    // The upright factor comes after the cap: 1.8828 is above 1.6, and 1.8828 / 1.5 = 1.2552 lies
    // between the two limits, so neither hides the factor.
    const Case cases[] = {
        {"roomy phone: capped at 1.6", 844, 390, 1, std::nullopt, false, 1.6f},
        {"700 wide", 700, 390, 1, std::nullopt, false, 1.2754f},
        {"cramped phone: never below 1", 500, 300, 1, std::nullopt, false, 1.0f},
        {"upright phone: times 1.5", 1170, 2532, 3, 1.6875f, true, 1.8828f},
    };
    for (const Case& c : cases) {
        display.upright = c.upright;
        auto k = corner_phone(window(c.w, c.h, c.base, c.override_), display);
        // An empty result ends the test here, before it is dereferenced.
        ASSERT_TRUE(k) << c.name;
        near(*k, c.want, c.name);
    }
}

}  // namespace
}  // namespace hud
