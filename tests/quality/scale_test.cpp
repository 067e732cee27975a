// The reduced 3D image on screen: an offscreen window, an orbit camera over a scene of two
// colours, the 3D resolution option at 50 %, and the window's pixels read back. Skipped when no
// GL context can be made here.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/app/app.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/traits.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "quality/plugin.hpp"
#include "vocab/player/player.hpp"
#include "quality/quality.hpp"
#include "support/screen/capture.hpp"
#include "support/paths/paths.hpp"

namespace quality {
namespace {

using namespace engine;
using ecs::Entity;

// The sample points and image sizes below derive from this size: 50 % gives a 32 by 24 image, 25 %
// gives 16 by 12, and the edge between the two colours falls at row 24.
constexpr uint32_t W = 64, H = 48;
// sRGB 0.5 (the byte 128 on screen) in linear light.
const render::Color MID_GREY = render::Color::srgb(0.5f, 0.5f, 0.5f);
const render::Color RED = render::Color::linear(1, 0, 0);

struct Px {
    int r, g, b;
};

// Holds one app with its window, renderer, scene and camera for a test. A test sets the option
// with at_scale, lets shot run the app and read the window, then checks both the pixels and the
// camera's components: the pixels show what reached the screen, the components show which route it
// took.
class Reduced : public ::testing::Test {
protected:
    void SetUp() override {
        window::Window win;
        win.title = "quality test";
        win.resolution = window::WindowResolution::logical(W, H);
        win.visible = false;
        app.add_plugins(render::HeadlessPlugins());
        app.add_plugins(window::WindowPlugin{win});
        app.add_plugins(render::RenderPlugin{});
        // The check stands after RenderPlugin and before anything is spawned. A skip returns from
        // this SetUp alone, with `camera` still unset, so a derived SetUp has to test IsSkipped
        // before it goes on.
        if (!window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(QualityPlugin{});
        // The view is reduced while this state holds; a test that sets another screen sees the
        // camera go back to the window.
        app.insert_state(login::Screen::Playing);
        menu::Menu options;
        options.fps = 0;
        options.awake = false;
        app.insert_resource(options);
        ecs::World& w = app.world();

        // The camera looks down -Z at a red quad over the top half of the view; the rest is the
        // camera's mid-grey clear colour.
        render::Camera cam;
        cam.clear_color = render::ClearColorConfig::custom(MID_GREY);
        // One sample to begin with. SmoothedView raises it to 4 after this SetUp, to see it
        // lowered and given back.
        cam.msaa_samples = 1;
        render::Projection proj{render::Orthographic{.fixed_height = 2}};
        // The camera starts out drawing to the window and marked as the interface's camera. The
        // tests watch that marker go while the view is drawn into an image and return afterwards.
        camera = w.spawn(std::move(cam), proj, render::Camera3d{}, render::Transform::from_xyz(0, 0, 5),
                         render::GlobalTransform{}, player::OrbitCam{}, ui::IsDefaultUiCamera{});
        render::StandardMaterial red;
        red.base_color = RED;
        // No light is spawned in this scene, so the quad has to show its base colour without one
        // to read back as 255, 0, 0.
        red.unlit = true;
        // The view is 2 units high, from -1 to 1. A quad 1 high centred at y = 0.5 covers 0 to 1,
        // the top half, and 100 units of width reach past both sides (the view is about 2.7 wide
        // at 64 by 48).
        auto mesh = w.resource<asset::Assets<render::Mesh>>().add(render::rectangle(100, 1));
        auto mat = w.resource<asset::Assets<render::StandardMaterial>>().add(std::move(red));
        w.spawn(render::Mesh3d{mesh}, render::MeshMaterial3d{mat}, render::Transform::from_xyz(0, 0.5f, 0),
                render::GlobalTransform{});
    }

    // Only writes the option; the camera follows during the updates that shot runs, so its
    // components are checked after a shot.
    void at_scale(std::uint8_t percent) { app.world().resource<menu::Menu>().scale = percent; }

    // Draws a few frames, then reads the window back (and keeps it as a PNG for a look).
    render::Image shot(const char* name) {
        // An option, screen or window change made just before the call gets three updates to work
        // through the app's systems before the pixels are read.
        for (int i = 0; i < 3; ++i) app.update();
        render::Image out = support::capture(app);
        // An empty capture is returned as it is and no file is written. That is why callers assert
        // the width before they sample.
        if (out.width > 0)
            (void)render::save_image(std::filesystem::path(support::binary_dir()) / name, out.width, out.height, out.rgba);
        return out;
    }
    // Four bytes a pixel, rows from the top, the fourth byte ignored. In a 64 wide image, (63, 47)
    // starts at byte (47 * 64 + 63) * 4 = 12284. There is no bounds check: x and y must lie inside
    // the image.
    static Px at(const render::Image& im, uint32_t x, uint32_t y) {
        const uint8_t* p = &im.rgba[(size_t(y) * im.width + x) * 4];
        return {p[0], p[1], p[2]};
    }
    // Allows 2 steps of 255 in a channel for rounding, so 126 to 130 pass for 128. `where` names
    // the sample, and a miss does not stop the test, so the remaining samples are still compared.
    static void expect_near(Px got, Px want, const char* where) {
        EXPECT_NEAR(got.r, want.r, 2) << where;
        EXPECT_NEAR(got.g, want.g, 2) << where;
        EXPECT_NEAR(got.b, want.b, 2) << where;
    }

    app::App app;
    Entity camera;
};

// Samples at the four corners tell an image stretched over the window from one left at 32 by 24 in
// a part of it. The lower middle sample, (32, 36), lies well below the colour edge, where
// enlarging cannot mix in red.
TEST_F(Reduced, HalfScaleFillsTheWholeWindowAndKeepsMidGrey) {
    at_scale(50);
    const render::Image im = shot("quality_half_scale.png");
    ASSERT_EQ(im.width, W);
    ASSERT_EQ(im.height, H);
    // Red's channels are 0 and 255, which the sRGB curve leaves alone, so only the grey can reveal
    // a wrong conversion on the way through the image. Left in linear light it would read about
    // 55, and encoded twice about 188.
    const Px red{255, 0, 0}, grey{128, 128, 128};
    expect_near(at(im, 0, 0), red, "top left");
    expect_near(at(im, W - 1, 0), red, "top right");
    expect_near(at(im, 0, H - 1), grey, "bottom left");
    expect_near(at(im, W - 1, H - 1), grey, "bottom right");
    expect_near(at(im, W / 2, H * 3 / 4), grey, "lower middle");

    const auto& cam = app.world().get<render::Camera>(camera);
    ASSERT_TRUE(cam.target.image);
    EXPECT_EQ(cam.order, -1);
    // The factor is image pixels per window unit: 32 pixels over 64 units is 0.5. With it the
    // camera's logical size stays that of the window though its image is smaller.
    EXPECT_FLOAT_EQ(cam.target.scale_factor, 0.5f);
    // Were the marker still on this camera, the interface would be laid out and drawn in the small
    // image along with the world.
    EXPECT_FALSE(app.world().has<ui::IsDefaultUiCamera>(camera));
}

TEST_F(Reduced, FullScaleDrawsTheSameGreyStraightToTheWindow) {
    at_scale(100);
    // On a renderer that smooths edges itself, a full option gives way to this percent. At 100
    // both kinds of renderer draw at full size, so the check for no image below holds on either.
    app.world().resource<ViewScale>().software = 100;
    const render::Image im = shot("quality_full_scale.png");
    ASSERT_EQ(im.width, W);
    expect_near(at(im, 0, H - 1), {128, 128, 128}, "bottom left");
    expect_near(at(im, 0, 0), {255, 0, 0}, "top left");
    EXPECT_FALSE(app.world().get<render::Camera>(camera).target.image);
}

// The world narrowed to the left half (beside the chat's column) at full resolution: the view
// goes through an image, so the interface is laid out over the whole window, not the half.
TEST_F(Reduced, AtFullScaleANarrowedWorldLeavesTheInterfaceTheWholeWindow) {
    at_scale(100);
    app.world().resource<ViewScale>().software = 100;
    // A node that fills its surface serves as a probe: its computed width tells which surface the
    // interface was laid out over.
    ui::Node full = ui::Node::absolute();
    full.width = ui::Val::percent(100);
    full.height = ui::Val::percent(100);
    const Entity node = app.world().spawn(full);
    app.world().get_mut<render::Camera>(camera)->viewport = render::Viewport{{0, 0}, {W / 2, H}, 0, 1};
    (void)shot("quality_full_scale_narrowed.png");
    // The percent is 100 here, so it is the viewport alone that calls for the image.
    EXPECT_TRUE(app.world().get<render::Camera>(camera).target.image);
    EXPECT_FALSE(app.world().has<ui::IsDefaultUiCamera>(camera));
    // Laid out over the camera's viewport, the node would come out 32 wide instead of 64.
    EXPECT_FLOAT_EQ(app.world().get<ui::ComputedNode>(node).size.x, float(W)) << "the interface has the whole width";

    // With the viewport gone, the reason for the image is gone too, and the camera must return to
    // the window with its marker.
    app.world().get_mut<render::Camera>(camera)->viewport.reset();
    const render::Image im = shot("quality_full_scale_whole.png");
    EXPECT_FALSE(app.world().get<render::Camera>(camera).target.image) << "straight to the window again";
    EXPECT_TRUE(app.world().has<ui::IsDefaultUiCamera>(camera));
    expect_near(at(im, W - 1, H - 1), {128, 128, 128}, "bottom right");
}

TEST_F(Reduced, LeavingThePlayingScreenGivesTheCameraBackToTheWindow) {
    at_scale(25);
    (void)shot("quality_quarter_scale.png");
    ASSERT_TRUE(app.world().get<render::Camera>(camera).target.image);
    // This only asks for the change of screen; it takes effect in the updates that the next shot
    // runs.
    app.world().resource<app::NextState<login::Screen>>().set(login::Screen::Select);
    const render::Image im = shot("quality_left_world.png");
    const auto& cam = app.world().get<render::Camera>(camera);
    EXPECT_FALSE(cam.target.image);
    // While it draws into the image the camera has order -1, so both the target and the order have
    // to be restored.
    EXPECT_EQ(cam.order, 0);
    EXPECT_TRUE(app.world().has<ui::IsDefaultUiCamera>(camera));
    expect_near(at(im, W - 1, H - 1), {128, 128, 128}, "bottom right");
}

TEST_F(Reduced, AResizedWindowGetsANewSmallImageMappedOverItAll) {
    at_scale(50);
    (void)shot("quality_before_resize.png");
    ecs::World& w = app.world();
    // The query yields windows together with a flag for the primary one, and only that one, which
    // the camera shows, is resized.
    for (auto [win, primary] : w.query<ecs::Mut<window::Window>, ecs::Has<window::PrimaryWindow>>())
        if (primary) win->resolution.set(96, 72);
    const render::Image im = shot("quality_after_resize.png");
    ASSERT_EQ(im.width, 96u) << "the offscreen window did not take the new size";
    const auto& cam = w.get<render::Camera>(camera);
    ASSERT_TRUE(cam.target.image);
    // Follows the handle the camera holds now, so an image left at the old 32 by 24 would be
    // caught by the size checks: half of 96 by 72 is 48 by 36.
    const render::Image* small = w.resource<asset::Assets<render::Image>>().try_get(*cam.target.image);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->width, 48u);
    EXPECT_EQ(small->height, 36u);
    EXPECT_FLOAT_EQ(cam.target.scale_factor, 0.5f);
    expect_near(at(im, 95, 71), {128, 128, 128}, "bottom right");
    expect_near(at(im, 95, 0), {255, 0, 0}, "top right");
}

TEST_F(Reduced, AScaleFactorChangeKeepsTheImageMappedOverTheWindow) {
    at_scale(50);
    (void)shot("quality_scale_factor_1.png");
    ecs::World& w = app.world();
    // Same pixels, twice the scale: the window is half as many units wide, the image stays.
    for (auto [win, primary] : w.query<ecs::Mut<window::Window>, ecs::Has<window::PrimaryWindow>>())
        if (primary) win->resolution.set_scale_factor_override(2.0f);
    const render::Image im = shot("quality_scale_factor_2.png");
    const auto& cam = w.get<render::Camera>(camera);
    ASSERT_TRUE(cam.target.image);
    // The window still has 64 pixels, so half of it is 32 image pixels; at a scale of 2 the window
    // is 32 units wide, and 32 / 32 is 1. A factor left at 0.5 would map the view to the wrong
    // size.
    EXPECT_FLOAT_EQ(cam.target.scale_factor, 32.0f / 32.0f);
    expect_near(at(im, W - 1, H - 1), {128, 128, 128}, "bottom right");
    expect_near(at(im, W - 1, 0), {255, 0, 0}, "top right");
}

TEST(ViewScale, TheOptionTheRendererAndTheSwitchChooseTheViewsPercent) {
    struct Case {
        std::uint8_t option;
        bool smooths;
        std::uint8_t software;
        std::uint8_t want;
    };
    const Case cases[] = {
        {100, false, 70, 100},  // hardware: as ever
        {255, false, 70, 100},
        {100, true, 70, 70},    // a software rasteriser at a full option
        {255, true, 70, 70},
        {50, true, 70, 50},     // the player's own choice holds
        {50, false, 70, 50},
        {100, true, 20, 60},    // never under 60
        {100, true, 100, 100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view_percent(c.option, c.smooths, ViewScale{c.software}), c.want)
            << int(c.option) << (c.smooths ? " smoothing " : " ") << int(c.software);
    // Numbers outside 60 to 100 are brought to the nearest end, so "55" gives 60 and "150" gives
    // 100. Text that is not wholly a number, or a number too long to hold, gives no value at all,
    // which is different from a clamped one.
    const std::pair<const char*, std::optional<std::uint8_t>> settings[] = {
        {"80", 80}, {"55", 60}, {"0", 60}, {"150", 100}, {"99999999999999999999", std::nullopt}, {"7o", std::nullopt}, {"", std::nullopt}};
    for (const auto& [text, want] : settings) EXPECT_EQ(view_scale_of(text), want) << text;
}

// A camera that asks for antialiasing, on a renderer that smooths edges in a pass of its own.
class SmoothedView : public Reduced {
protected:
    void SetUp() override {
        Reduced::SetUp();
        // A skip in the base SetUp does not end this one, and the camera below would not exist.
        if (IsSkipped()) return;
        // More than one sample is how the camera asks for antialiasing; the value 4 is also what
        // the leaving check expects back.
        app.world().get_mut<render::Camera>(camera)->msaa_samples = 4;
        app.update();  // the renderer starts
        if (!app.world().resource<render::RendererTraits>().smooths) GTEST_SKIP() << "the renderer multisamples here";
    }
};

TEST_F(SmoothedView, AFullOptionDrawsTheViewAtTheSoftwarePercentWithOneSampleAndKeepsFlatColours) {
    at_scale(100);
    const render::Image im = shot("quality_software_view.png");
    ASSERT_EQ(im.width, W);
    ecs::World& w = app.world();
    const auto& cam = w.get<render::Camera>(camera);
    ASSERT_TRUE(cam.target.image);
    const render::Image* small = w.resource<asset::Assets<render::Image>>().try_get(*cam.target.image);
    ASSERT_NE(small, nullptr);
    // Whole-number division drops the fraction, as the size of the small image does: a percent of
    // 70, for one, would give 44 by 33 from 64 by 48.
    EXPECT_EQ(small->width, W * SOFTWARE_VIEW_PERCENT / 100);
    EXPECT_EQ(small->height, H * SOFTWARE_VIEW_PERCENT / 100);
    EXPECT_EQ(cam.msaa_samples, 1u) << "the view's edges would be smoothed twice";
    // Away from the edge the smoothing in the enlarging pass leaves the colours as drawn.
    expect_near(at(im, 0, 0), {255, 0, 0}, "top left");
    expect_near(at(im, W - 1, 2), {255, 0, 0}, "top right");
    expect_near(at(im, 0, H - 1), {128, 128, 128}, "bottom left");
    expect_near(at(im, W / 2, H * 3 / 4), {128, 128, 128}, "lower middle");

    // Leaving the screen has to undo two changes: the image target, and the sample count lowered
    // to 1 while the view was scaled.
    w.resource<app::NextState<login::Screen>>().set(login::Screen::Select);
    (void)shot("quality_software_view_left.png");
    EXPECT_FALSE(w.get<render::Camera>(camera).target.image);
    EXPECT_EQ(w.get<render::Camera>(camera).msaa_samples, 4u) << "the camera's own antialiasing is not given back";
}

TEST_F(SmoothedView, TheInterfaceStaysAtTheWindowsResolutionWhileTheViewIsScaled) {
    at_scale(100);
    // A white line one pixel wide over the grey: enlarged or smoothed, it would spread.
    ui::Node n = ui::Node::absolute();
    n.left = ui::Val::px(20);
    n.top = ui::Val::px(0);
    n.width = ui::Val::px(1);
    n.height = ui::Val::percent(100);
    app.world().spawn(std::move(n), ui::BackgroundColor{render::Color::linear(1, 1, 1)});
    const render::Image im = shot("quality_software_view_ui.png");
    ASSERT_EQ(im.width, W);
    // Without this the checks below could pass on a view that was never scaled, and would prove
    // nothing.
    ASSERT_TRUE(app.world().get<render::Camera>(camera).target.image) << "the view is not scaled";
    // Both rows, 36 and 47, lie in the grey half. The neighbours at 19 and 21 must stay grey
    // within 2 steps, so even a faint spread of the line would fail.
    for (const uint32_t y : {H * 3 / 4, H - 1}) {
        expect_near(at(im, 20, y), {255, 255, 255}, "on the line");
        expect_near(at(im, 19, y), {128, 128, 128}, "left of the line");
        expect_near(at(im, 21, y), {128, 128, 128}, "right of the line");
    }
}

}  // namespace
}  // namespace quality
