// Offscreen pixel tests of UI drawing: an app with the renderer draws nodes into a 64 x 64
// image camera and the test reads the pixels back. Skipped when no GL context can be made.
#include <gtest/gtest.h>

#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/transform.hpp"
#include "engine/ui/fonts.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"

namespace engine::ui {
namespace {

using ecs::Entity;
constexpr uint32_t SIZE = 64;

struct Px {
    int r, g, b, a;
};

// Passes the captured picture from the screenshot observer to draw(). It is empty until the first
// capture arrives.
struct Shot {
    std::optional<render::Image> image;
};

// googletest builds a new fixture for each test, so every test gets its own app, camera and target
// image and sees no nodes from another.
class UiRender : public ::testing::Test {
protected:
    void SetUp() override {
        window::Window win;
        win.title = "ui test";
        win.resolution = window::WindowResolution::logical(16, 16);
        win.visible = false;
        app.add_plugins(render::HeadlessPlugins());
        app.add_plugins(window::WindowPlugin{win});
        app.add_plugins(render::RenderPlugin{});
        // The context can be checked only once the window and render plugins are in. Skipping
        // inside SetUp() also keeps the test body from running, so no test draws without a
        // context.
        if (!window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
        app.add_plugins(UiPlugin{});
        ecs::World& w = app.world();
        // Without this file no default font is set here. The text tests look for the same file and
        // skip themselves when it is missing.
        if (auto path = system_font_file("Arial.ttf"))
            if (auto f = load_font(*path)) w.resource<asset::Assets<asset::Font>>().set_default(std::move(*f));
        target = w.resource<asset::Assets<render::Image>>().add(render::Image::target(SIZE, SIZE));
        render::Camera cam;
        cam.target = render::RenderTarget::to_image(target);
        // Black makes an untouched pixel read 0 in red, green and blue, which the tests use as the
        // sign that nothing was drawn there.
        cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
        // One sample per pixel avoids multisample blending at edges, so the tests can compare for
        // exactly 0 or 255 close to a border.
        cam.msaa_samples = 1;
        w.spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
        // The observer in draw() takes this resource as a parameter, so it has to exist before the
        // first capture.
        w.init_resource<Shot>();
    }

    // Draws two frames (layout first, then the picture) and reads the image back.
    const render::Image& draw() {
        app.update();
        app.update();
        ecs::World& w = app.world();
        Entity s = w.spawn(render::Screenshot::of_image(target));
        // The observer is attached before the next update, which is the one that takes the
        // picture; attached later, it would miss the event.
        w.observe(s, [](ecs::Trigger<render::ScreenshotCaptured> t, ecs::ResMut<Shot> shot) { shot->image = t->image; });
        app.update();
        Shot& shot = w.resource<Shot>();
        EXPECT_TRUE(shot.image.has_value());
        if (!shot.image) shot.image = render::Image::solid(SIZE, SIZE, render::NONE);  // fail, not crash
        // The reference points into the Shot resource, so a later draw() in the same test replaces
        // the picture behind it. Read the pixels before drawing again.
        return *shot.image;
    }
    static Px at(const render::Image& im, uint32_t x, uint32_t y) {
        // Pixels lie row by row with four bytes each: (12, 12) in a 64 px wide image starts at
        // byte (12 * 64 + 12) * 4 = 3120. There is no range check, so x and y must lie inside the
        // image.
        const uint8_t* p = &im.rgba[(size_t(y) * im.width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Spawns a root node with an absolute position, so several quads do not push each other around
    // and the numbers passed in are the pixels to probe.
    Entity quad(float x, float y, float w, float h, render::Color c) {
        Node n = Node::absolute();
        n.left = Val::px(x);
        n.top = Val::px(y);
        n.width = Val::px(w);
        n.height = Val::px(h);
        return app.world().spawn(std::move(n), BackgroundColor{c});
    }
    // A 2 x 1 picture: red on the left, blue on the right.
    asset::Handle<render::Image> red_blue() {
        const uint8_t px[] = {255, 0, 0, 255, 0, 0, 255, 255};
        // Nearest sampling keeps the two colours from blending when the picture is enlarged, so
        // each half stays pure.
        auto im = render::Image::from_rgba(2, 1, px, render::Sampler::nearest_clamp());
        return app.world().resource<asset::Assets<render::Image>>().add(std::move(*im));
    }

    app::App app;
    // Kept by the fixture because both the camera and each screenshot request refer to the same
    // image.
    asset::Handle<render::Image> target;
};

TEST_F(UiRender, BackgroundFillsItsRectangleOnly) {
    quad(8, 8, 16, 16, render::Color::linear(0, 1, 0));
    const render::Image& im = draw();
    EXPECT_TRUE(app.world().resource<UiPipelineStatus>().compiled);
    EXPECT_EQ(at(im, 12, 12).g, 255);
    EXPECT_EQ(at(im, 40, 40).g, 0);
    // The quad covers 8..24, so x = 7 is the last column before it and would catch an edge that is
    // one pixel off.
    EXPECT_EQ(at(im, 7, 12).g, 0);
}

TEST_F(UiRender, WindowCameraDrawsItsRootsInLogicalPixels) {
    render::Camera cam;
    cam.order = 1;
    cam.clear_color = render::ClearColorConfig::custom(render::BLACK);
    cam.msaa_samples = 4;
    // This camera is given no image target, unlike the one in SetUp(), and the result is read from
    // the primary window.
    app.world().spawn(std::move(cam), render::Transform{}, render::GlobalTransform{});
    Node right_half = Node::absolute();
    // Percentages keep the test independent of how many physical pixels the window really has; the
    // probes below are taken from the size of the shot for the same reason.
    right_half.left = Val::percent(50);
    right_half.width = Val::percent(50);
    right_half.height = Val::percent(100);
    app.world().spawn(std::move(right_half), BackgroundColor{render::Color::linear(1, 1, 0)});
    app.update();
    app.update();
    render::Image shot;
    Entity s = app.world().spawn(render::Screenshot::primary_window());
    // The observer writes to the local image by reference, so the update that fires it must run
    // before this function ends.
    app.world().observe(s, [&shot](ecs::Trigger<render::ScreenshotCaptured> t) { shot = t->image; });
    app.update();
    // This must stop the test, not just record a failure: with an unsigned width of 0, width - 2
    // would wrap around and the read would go far outside the buffer.
    ASSERT_GT(shot.width, 0u);
    EXPECT_EQ(at(shot, shot.width - 2, shot.height / 2).g, 255);
    EXPECT_EQ(at(shot, 1, shot.height / 2).g, 0);
}

TEST_F(UiRender, HigherGlobalZCoversLower) {
    Entity top = quad(10, 10, 20, 20, render::Color::linear(1, 0, 0));
    quad(10, 10, 20, 20, render::Color::linear(0, 0, 1));  // spawned later, same place
    app.world().insert(top, GlobalZIndex{1});
    Px p = at(draw(), 20, 20);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.b, 0);
}

TEST_F(UiRender, ClippedChildDoesNotDrawOutsideItsParent) {
    // The parent is fully transparent, so any light in the picture comes from the child.
    Entity parent = quad(0, 0, 20, 20, render::Color::linear(0, 0, 0, 0));
    app.world().get_mut<Node>(parent)->overflow = Overflow::clip();
    Entity child = quad(10, 10, 30, 30, render::Color::linear(1, 1, 1));
    app.world().insert(child, ecs::ChildOf{parent});
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 15, 15).r, 255) << "inside the parent";
    // The point (25, 25) lies within the child's own 10..40, so it is dark only because the parent
    // cuts everything off at 20.
    EXPECT_EQ(at(im, 25, 25).r, 0) << "outside the parent";
}

TEST_F(UiRender, TiledImageRepeats) {
    Entity n = quad(0, 0, 8, 4, render::NONE);
    ImageNode img;
    img.image = red_blue();
    img.image_mode = NodeImageMode::tiled(true, true, 2.0f);  // tiles of 4 x 2
    app.world().insert(n, img);
    const render::Image& im = draw();
    // Each 4 px tile is red for two pixels and blue for two, so the colour changes at x = 2, 4 and
    // 6. The probe at (7, 3) is in the second row of tiles.
    EXPECT_GT(at(im, 0, 0).r, 200);
    EXPECT_GT(at(im, 3, 0).b, 200);
    EXPECT_GT(at(im, 4, 0).r, 200) << "the second tile starts red again";
    EXPECT_GT(at(im, 7, 3).b, 200);
}

TEST_F(UiRender, TiledImageFarOffScreenStillEnds) {
    // At 1e8 px a 4-px float step no longer moves the position: tiling must not depend on it.
    Entity n = quad(1e8f, 0, 64, 4, render::NONE);
    ImageNode img;
    img.image = red_blue();
    img.image_mode = NodeImageMode::tiled(true, true, 2.0f);
    app.world().insert(n, img);
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 0, 0).r, 0) << "nothing of it on screen";
}

TEST_F(UiRender, FlippedImageMirrors) {
    Entity plain = quad(0, 0, 16, 8, render::NONE);
    Entity flipped = quad(0, 16, 16, 8, render::NONE);
    ImageNode img;
    img.image = red_blue();
    app.world().insert(plain, img);
    // Only the flip differs between the two nodes. Stretched to 16 px the colours meet at x = 8,
    // so the probe at x = 1 sees red in the plain one and blue in the mirrored one.
    img.flip_x = true;
    app.world().insert(flipped, img);
    const render::Image& im = draw();
    EXPECT_GT(at(im, 1, 4).r, 200);
    EXPECT_GT(at(im, 1, 20).b, 200);
    EXPECT_GT(at(im, 14, 20).r, 200);
}

TEST_F(UiRender, ImageTintAndSubRectangle) {
    Entity n = quad(0, 0, 16, 16, render::NONE);
    ImageNode img;
    img.image = red_blue();
    // The rectangle is in texture pixels, from corner to corner. With the whole picture drawn, the
    // probe at x = 2 would fall in the red half.
    img.rect = Rect{{1, 0}, {2, 1}};  // the blue pixel only
    img.color = render::Color::linear(1, 1, 1, 1);
    app.world().insert(n, img);
    Px p = at(draw(), 2, 8);
    EXPECT_GT(p.b, 200);
    EXPECT_LT(p.r, 50);
}

TEST_F(UiRender, TextDrawsItsColourInsideItsBox) {
    if (!system_font_file("Arial.ttf")) GTEST_SKIP() << "no font";
    Entity n = quad(4, 4, 50, 30, render::NONE);
    app.world().insert(n, Text{"WW"});
    app.world().insert(n, TextFont{{}, 24, {}});
    app.world().insert(n, TextColor{render::Color::linear(1, 0, 0)});
    const render::Image& im = draw();
    int red = 0, outside = 0;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            Px p = at(im, x, y);
            // Glyph edges are smoothed and may be dim, so only pixels above half brightness count.
            bool lit = p.r > 128;
            bool in = x >= 4 && x < 54 && y >= 4 && y < 34;
            if (lit && in) ++red;
            if (lit && !in) ++outside;
            if (lit) {
                EXPECT_LT(p.g, 40);
            }
        }
    EXPECT_GT(red, 40);
    // Every pixel of the image is visited, so a glyph that leaves the 4..54 by 4..34 box on any
    // side is noticed.
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRender, SlicedImageKeepsItsCorners) {
    // 3 x 3: red corners, green edges, blue middle.
    const uint8_t R[] = {255, 0, 0, 255}, G[] = {0, 255, 0, 255}, B[] = {0, 0, 255, 255};
    const uint8_t* cells[9] = {R, G, R, G, B, G, R, G, R};
    std::vector<uint8_t> px;
    for (const uint8_t* c : cells) px.insert(px.end(), c, c + 4);
    auto tex = render::Image::from_rgba(3, 3, px, render::Sampler::nearest_clamp());
    auto h = app.world().resource<asset::Assets<render::Image>>().add(std::move(*tex));
    Entity n = quad(0, 0, 30, 30, render::NONE);
    ImageNode img;
    img.image = h;
    img.image_mode = NodeImageMode::sliced({{1, 1, 1, 1}, 4});  // 1-pixel texture border drawn 4 px wide
    app.world().insert(n, img);
    const render::Image& im = draw();
    EXPECT_GT(at(im, 1, 1).r, 200) << "corner";
    EXPECT_GT(at(im, 28, 28).r, 200) << "corner";
    EXPECT_GT(at(im, 15, 1).g, 200) << "top edge stretched";
    EXPECT_GT(at(im, 15, 15).b, 200) << "middle stretched";
    // With plain stretching each texture cell would be 10 px wide and this point would be a green
    // edge. With 4 px borders the middle covers 4..26, so it is blue.
    EXPECT_GT(at(im, 5, 15).b, 200) << "the corner width stays 4 px";
}

TEST_F(UiRender, SpansKeepTheirColourAndShadowDrawsBelow) {
    if (!system_font_file("Arial.ttf")) GTEST_SKIP() << "no font";
    Entity n = quad(2, 2, 60, 30, render::NONE);
    app.world().insert(n, Text{"II"});
    app.world().insert(n, TextFont{{}, 24, {}});
    app.world().insert(n, TextColor{render::Color::linear(1, 0, 0)});
    app.world().insert(n, TextShadow{{0, 20}, render::Color::linear(0, 0, 1)});
    // The span is a child of the text node and carries its own colour, which must not replace the
    // red of the parent's letters.
    Entity span = app.world().spawn(TextSpan{"II"}, TextColor{render::Color::linear(0, 1, 0)}, ecs::ChildOf{n});
    (void)span;
    const render::Image& im = draw();
    int red = 0, green = 0, blue = 0;
    for (uint32_t y = 0; y < SIZE; ++y)
        for (uint32_t x = 0; x < SIZE; ++x) {
            Px p = at(im, x, y);
            // Adding a bool counts the pixel as 0 or 1. The limits exclude one another, so a pixel
            // adds to one count at most, and blended edge pixels mostly fall out.
            red += p.r > 200 && p.g < 50;
            green += p.g > 200 && p.r < 50;
            blue += p.b > 200 && p.r < 50 && p.g < 50;
        }
    EXPECT_GT(red, 10);
    EXPECT_GT(green, 10);
    EXPECT_GT(blue, 10) << "the shadow shows 20 px below";
}

TEST_F(UiRender, BorderSidesKeepTheirColours) {
    for (bool round : {false, true}) {
        Entity n = quad(4, 4, 40, 40, render::NONE);
        app.world().get_mut<Node>(n)->border = UiRect::all(Val::px(4));
        // The probes below fix the order of the colours: top, right, bottom, left.
        app.world().insert(n, BorderColor{render::Color::linear(1, 0, 0), render::Color::linear(0, 1, 0),
                                          render::Color::linear(0, 0, 1), render::Color::linear(1, 1, 1)});
        if (round) app.world().insert(n, BorderRadius::all(Val::px(8)));
        const render::Image& im = draw();
        EXPECT_GT(at(im, 24, 5).r, 200) << "top, round " << round;
        EXPECT_GT(at(im, 42, 24).g, 200) << "right, round " << round;
        EXPECT_GT(at(im, 24, 42).b, 200) << "bottom, round " << round;
        Px left = at(im, 5, 24);
        // The left side is white, so all three channels must be high together; one saturated
        // colour would reach only 255.
        EXPECT_GT(left.r + left.g + left.b, 600) << "left, round " << round;
        EXPECT_EQ(at(im, 24, 24).r, 0) << "the middle stays empty";
        // Both passes use the same place, so the square-cornered node has to go before the rounded
        // one is drawn.
        app.world().despawn(n);
    }
}

TEST_F(UiRender, OutlineDrawsOutsideTheBorderBoxAtItsOffset) {
    Entity n = quad(20, 20, 20, 20, render::NONE);
    // Width comes first, then offset. Above the box edge at y = 20 the gap takes 18..20 and the
    // outline 15..18, which puts the probes at 18, 16 and 14 in the gap, in the line and past it.
    app.world().insert(n, Outline{Val::px(3), Val::px(2), render::Color::linear(0, 1, 0)});
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 30, 18).g, 0) << "the 2 px gap";
    EXPECT_EQ(at(im, 30, 16).g, 255) << "the outline";
    EXPECT_EQ(at(im, 30, 14).g, 0) << "beyond its width";
    EXPECT_EQ(at(im, 30, 30).g, 0) << "the node itself has no background";
}

TEST_F(UiRender, UiTransformScalesAboutTheCentre) {
    Entity n = quad(24, 24, 16, 16, render::Color::linear(1, 1, 1));
    app.world().insert(n, UiTransform{{0, 0}, 0, {2, 2}});
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 18, 32).r, 255) << "grown to 16..48";
    EXPECT_EQ(at(im, 14, 32).r, 0);
    // The transform acts on the drawing alone: the picture is 32 px wide while the computed size
    // stays at 16.
    EXPECT_EQ(app.world().get<ComputedNode>(n).size, glm::vec2(16, 16)) << "layout is unchanged";
}

TEST_F(UiRender, RoundedCornersLeaveTheCornerEmpty) {
    Entity n = quad(0, 0, 40, 40, render::Color::linear(1, 1, 1));
    app.world().insert(n, BorderRadius::max());
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 20, 20).r, 255);
    // The circle has a radius of 20 around (20, 20), and this corner pixel is about 26 px from
    // that centre.
    EXPECT_EQ(at(im, 1, 1).r, 0) << "a fully round node is a circle";
}

TEST_F(UiRender, MaterialNodeUsesItsShaderAndBlend) {
    Entity n = quad(0, 0, 32, 32, render::NONE);
    quad(0, 0, 64, 64, render::Color::linear(0.25f, 0, 0));  // below it: the material has the higher global z
    UiMaterial m;
    m.fragment = "vec4 ui_fragment(vec2 uv, vec4 color) { return vec4(0.5, 0.0, 0.0, 1.0); }";
    // One and One add the shader's output to what is already there. Drawn without blending, the
    // overlap would read about 128 and not 191.
    m.blend = render::BlendState{{render::BlendFactor::One, render::BlendFactor::One, render::BlendOp::Add},
                                 {render::BlendFactor::One, render::BlendFactor::One, render::BlendOp::Add}};
    auto h = app.world().resource<asset::Assets<UiMaterial>>().add(std::move(m));
    app.world().insert(n, MaterialNode{h});
    // The material node was spawned before the red quad, so it needs the higher z to be drawn
    // second and have something to add to.
    app.world().insert(n, GlobalZIndex{1});
    const render::Image& im = draw();
    EXPECT_NEAR(at(im, 40, 40).r, 64, 2) << "the node below alone";
    Px p = at(im, 10, 10);
    // 0.25 + 0.5 linear, encoded to sRGB when read from a linear image: stored as 0.75 -> 191.
    EXPECT_NEAR(p.r, 191, 2) << "added onto what was below";
}

// A node drawn with a plain colour shader of its own.
Entity colour_node(app::App& app, float x, float y, const char* rgb) {
    Node n = Node::absolute();
    n.left = Val::px(x);
    n.top = Val::px(y);
    n.width = Val::px(16);
    n.height = Val::px(16);
    UiMaterial m;
    // The text is pasted straight into the shader source, so it must be three GLSL numbers
    // separated by commas, such as "1.0, 1.0, 1.0". Alpha is fixed at 1.
    m.fragment = std::string("vec4 ui_fragment(vec2 uv, vec4 color) { return vec4(") + rgb + ", 1.0); }";
    auto h = app.world().resource<asset::Assets<UiMaterial>>().add(std::move(m));
    return app.world().spawn(std::move(n), MaterialNode{h});
}

TEST_F(UiRender, AMaterialNodeInAClippingParentIsClipped) {
    Entity parent = quad(0, 0, 20, 20, render::Color::linear(0, 0, 0, 0));
    app.world().get_mut<Node>(parent)->overflow = Overflow::clip();
    Entity child = colour_node(app, 10, 10, "1.0, 1.0, 1.0");
    app.world().insert(child, ecs::ChildOf{parent});
    const render::Image& im = draw();
    EXPECT_EQ(at(im, 15, 15).r, 255) << "inside the parent";
    // The child is 16 px wide and covers 10..26, so this point belongs to it and stays dark only
    // if clipping also reaches nodes drawn with their own shader.
    EXPECT_EQ(at(im, 24, 24).r, 0) << "outside the parent";
}

}  // namespace
}  // namespace engine::ui
