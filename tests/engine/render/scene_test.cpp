// The renderer inside an app: entities with meshes, materials, transforms, visibility, render
// layers and cameras, captured through a Screenshot entity and its observer event, as the
// client's developer tools do it. Skipped when no GL context can be created.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/app.hpp"
#include "engine/asset/assets.hpp"
#include "engine/render/components.hpp"
#include "engine/render/lines.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/render/transform.hpp"
#include "engine/window/native.hpp"
#include "engine/input/chord.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/screen/capture.hpp"
#include "support/paths/paths.hpp"

namespace engine::render {
namespace {

using asset::Assets;
using ecs::Entity;

// The window's side in logical pixels. With the 2-unit-high view of camera(), one world unit
// covers 32 pixels and the world origin falls on pixel (32, 32); the pixel positions in the tests
// follow from this.
constexpr float SIZE = 64;

// Holds an app with a hidden window and the renderer. A test spawns cameras and quads, then calls
// capture() and looks at single pixels with at().
class SceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        window::Window w;
        w.title = "scene test";
        w.resolution = window::WindowResolution::logical(SIZE, SIZE);
        w.visible = false;
        app.add_plugins(HeadlessPlugins());
        app.add_plugins(window::WindowPlugin{w});
        app.add_plugins(RenderPlugin{});
        // The check comes after the plugins because the context exists only once the window plugin
        // has opened its window. A skip in SetUp also keeps the test body from running, so the
        // tests need no check of their own.
        if (!window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
    }

    // Spawns a camera at z = 10 looking down the negative z axis, so a larger z is nearer to it.
    // In a square target it sees x and y from -1 to 1. Unless told otherwise it covers the whole
    // target and clears it to black.
    Entity camera(int order, RenderLayers layers, std::optional<Viewport> vp = std::nullopt,
                  ClearColorConfig clear = ClearColorConfig::custom(BLACK)) {
        Camera c;
        c.order = order;
        c.viewport = vp;
        c.clear_color = clear;
        // With one sample a pixel is either covered or not, so no edge is blended and exact
        // colours can be compared.
        c.msaa_samples = 1;
        return app.world().spawn(c, Camera3d{}, Projection{Orthographic{.fixed_height = 2}},
                                 Transform::from_xyz(0, 0, 10), layers);
    }

    // Spawns a square facing the camera. The default side of 2 fills the whole view; a side of 1
    // at the origin covers pixels 16 to 48 both ways and leaves a border of the clear colour.
    Entity quad(Color color, glm::vec3 at, float side = 2) {
        auto& meshes = app.world().resource<Assets<Mesh>>();
        auto& mats = app.world().resource<Assets<StandardMaterial>>();
        StandardMaterial m;
        m.base_color = color;
        // The tests spawn no light and compare exact values, so the base colour has to reach the
        // picture unshaded.
        m.unlit = true;
        return app.world().spawn(Mesh3d{meshes.add(rectangle(side, side))}, MeshMaterial3d{mats.add(m)},
                                 Transform::from_translation(at), Visibility::Inherited);
    }

    Image capture() {
        Image out = support::capture(app);
        // Kept for TearDown; after several captures it holds the latest.
        last = out;
        return out;
    }

    // A failed test leaves what it saw in the build folder.
    void TearDown() override {
        // There is nothing to save when the test passed, or when it was skipped or failed before
        // its first capture.
        if (!HasFailure() || last.rgba.empty()) return;
        auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = support::binary_dir() + "/render-" + info->name() + ".png";
        if (save_image(name, last.width, last.height, last.rgba)) std::printf("what the test saw: %s\n", name.c_str());
    }

    // Gives red, green and blue of one pixel and leaves out alpha. Rows run from the top with four
    // bytes a pixel, so (8, 8) in a picture 64 wide starts at byte (8 * 64 + 8) * 4 = 2080. The
    // position is not checked and must lie inside the image.
    static std::array<int, 3> at(const Image& im, uint32_t x, uint32_t y) {
        const uint8_t* p = &im.rgba[(size_t(y) * im.width + x) * 4];
        return {p[0], p[1], p[2]};
    }

    app::App app;
    Image last;
};

TEST_F(SceneTest, OpaqueQuadSeenThroughTheWindow) {
    camera(0, {});
    // Side 1 leaves the corner pixel (2, 2) uncovered, so one picture shows both the quad and the
    // clear colour.
    quad(Color::linear(1, 0, 0), {0, 0, 0}, 1);
    Image im = capture();
    ASSERT_EQ(im.width, uint32_t(SIZE));
    EXPECT_EQ(at(im, 32, 32), (std::array<int, 3>{255, 0, 0}));
    EXPECT_EQ(at(im, 2, 2), (std::array<int, 3>{0, 0, 0}));
}

// The second camera sees only layer 1 and only inside its top-left rectangle; the green quad
// on layer 0 is nearer, so it would cover the red one if that camera drew it.
TEST_F(SceneTest, CameraWithViewportAndLayerDrawsOnlyItsLayerInsideItsRectangle) {
    camera(0, RenderLayers::layer(0));
    // Order 1 draws after order 0, and without a clear this camera leaves the first one's picture
    // standing wherever it draws nothing itself.
    camera(1, RenderLayers::layer(1), Viewport{{0, 0}, {32, 32}}, ClearColorConfig::none());
    quad(Color::linear(0, 1, 0), {0, 0, 1});
    Entity red = quad(Color::linear(1, 0, 0), {0, 0, 0});
    app.world().insert(red, RenderLayers::layer(1));
    Image im = capture();
    EXPECT_EQ(at(im, 8, 8), (std::array<int, 3>{255, 0, 0})) << "inside the rectangle: layer 1 only";
    EXPECT_EQ(at(im, 48, 48), (std::array<int, 3>{0, 255, 0})) << "outside: the first camera's view";
    // This pixel shares the rectangle's rows but lies to its right, so a viewport that limited
    // only the height would show red here.
    EXPECT_EQ(at(im, 48, 8), (std::array<int, 3>{0, 255, 0}));
}

TEST_F(SceneTest, HiddenParentHidesItsChildAndMovesIt) {
    camera(0, {});
    // Half a unit is 16 pixels, which puts the child's centre at x = 48. Its side of 0.5 covers
    // pixels 40 to 56, so the middle of the window is empty if the parent's offset was applied.
    Entity parent = app.world().spawn(Transform::from_xyz(0.5f, 0, 0), Visibility::Inherited);
    Entity child = quad(Color::linear(0, 0, 1), {0, 0, 0}, 0.5f);
    app.world().insert(child, ecs::ChildOf{parent});
    Image shown = capture();
    EXPECT_EQ(at(shown, 48, 32)[2], 255) << "the child follows its parent to the right";
    EXPECT_EQ(at(shown, 32, 32)[2], 0);
    EXPECT_EQ(app.world().get<GlobalTransform>(child).translation(), glm::vec3(0.5f, 0, 0));
    // Only the parent changes. The child's own visibility stays Inherited, so it can vanish only
    // through the hierarchy.
    app.world().insert(parent, Visibility::Hidden);
    Image hidden = capture();
    EXPECT_EQ(at(hidden, 48, 32)[2], 0);
}

TEST_F(SceneTest, RenderTargetImageCameraCanBeCaptured) {
    auto& images = app.world().resource<Assets<Image>>();
    auto target = images.add(Image::target(16, 16));
    Entity cam = camera(-1, {});
    // Set before the first update, so the camera draws into the 16 by 16 image from its first
    // frame. The quad of side 1 then covers pixels 4 to 12: (8, 8) is blue and (0, 0) keeps the
    // clear colour.
    app.world().get_mut<Camera>(cam)->target = RenderTarget::to_image(target);
    quad(Color::linear(0, 0, 1), {0, 0, 0}, 1);
    Image out;
    Entity e = app.world().spawn(Screenshot::of_image(target));
    // The observer has to be in place before the update, since the picture is taken, reported and
    // the entity removed within that one update.
    app.world().observe(e, [&out](ecs::Trigger<ScreenshotCaptured> t) { out = t->image; });
    app.update();
    ASSERT_EQ(out.width, 16u);
    EXPECT_EQ(at(out, 8, 8), (std::array<int, 3>{0, 0, 255}));
    EXPECT_EQ(at(out, 0, 0), (std::array<int, 3>{0, 0, 0}));
    EXPECT_FALSE(app.world().alive(e)) << "the screenshot entity goes once captured";
}

TEST_F(SceneTest, LineStripsAreDrawnOnceThenCleared) {
    camera(0, {});
    // The strip runs through the origin from one edge of the view to the other, so the middle
    // pixel lies on it.
    app.world().resource<Lines>().strip({{-1, 0, 0}, {1, 0, 0}}, Color::linear(1, 1, 0), 4);
    Image first = capture();
    EXPECT_EQ(at(first, 32, 32), (std::array<int, 3>{255, 255, 0}));
    // Nothing is pushed between the two captures, so a yellow pixel here would be the first
    // frame's strip drawn again.
    Image second = capture();
    EXPECT_EQ(at(second, 32, 32), (std::array<int, 3>{0, 0, 0})) << "immediate mode: gone the next frame";
}

TEST_F(SceneTest, ViewportRayAndProjectionRoundTrip) {
    Entity cam = app.world().spawn(Camera{}, Projection{}, Transform::from_xyz(0, 0, 10));
    // The update fills in the camera's computed projection and its GlobalTransform, which the
    // conversions below read.
    app.update();
    const Camera& c = app.world().get<Camera>(cam);
    glm::mat4 world = app.world().get<GlobalTransform>(cam).matrix;
    // The origin lies straight ahead of the camera and must land on the middle of the 64 by 64
    // window. The ray sent back through that pixel must point down the negative z axis.
    auto p = world_to_viewport(c.computed_projection, world, c.logical_viewport_size(), {0, 0, 0});
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 32, 1e-3);
    EXPECT_NEAR(p->y, 32, 1e-3);
    auto ray = viewport_to_world(c.computed_projection, world, c.logical_viewport_size(), {32, 32});
    ASSERT_TRUE(ray.has_value());
    EXPECT_NEAR(ray->direction.z, -1, 1e-4);
    // The camera stands at z = 10, so z = 20 is behind it. Dividing by the negative depth would
    // still give a position on screen, hence the demand for an empty result.
    EXPECT_FALSE(world_to_viewport(c.computed_projection, world, c.logical_viewport_size(), {0, 0, 20}).has_value())
        << "behind the camera";
}


// A strip at the top of a portrait window drawn as a sub-view of a landscape view, moved up.
TEST_F(SceneTest, SubViewDrawsPartOfALargerView) {
    Entity cam = camera(0, {});
    quad(Color::linear(0, 1, 0), {0, 0.5f, 0}, 0.2f);  // a quarter of the way down a 2-high view
    auto c = app.world().get_mut<Camera>(cam);
    // In the full view the quad's centre is at row (1 - 0.5) / 2 * 64 = 16, and it covers about
    // rows 13 to 19. Starting the view 16 rows lower brings the centre to row 0. Were the sub-view
    // ignored, row 0 would be black and row 16 green, so both checks below would fail.
    c->sub_view = SubCameraView{{64, 64}, {0, 16}, {64, 64}};  // shifted down by 16 of 64 pixels
    Image im = capture();
    EXPECT_EQ(at(im, 32, 0)[1], 255) << "the quad moves up by the offset";
    EXPECT_EQ(at(im, 32, 16)[1], 0);
}

TEST_F(SceneTest, ScreenshotSavedToDiskAsPng) {
    camera(0, {});
    quad(Color::linear(1, 0, 0), {0, 0, 0});
    std::filesystem::path path = std::filesystem::path(support::binary_dir()) / "render-test-shot.png";
    // A file left by an earlier run would otherwise let the test pass without anything being
    // written.
    std::filesystem::remove(path);
    Entity e = app.world().spawn(Screenshot::primary_window());
    app.world().observe(e, save_to_disk(path));
    app.update();
    // Read right after a single update, so the observer must have finished writing the file by the
    // time update() returns.
    std::ifstream f(path, std::ios::binary);
    // Zeroed, so that a missing or short file gives a failed comparison and not a read of unset
    // bytes.
    char magic[4] = {};
    f.read(magic, 4);
    // The first byte of the PNG signature is not a letter; the name follows in the next three.
    EXPECT_EQ(std::string(magic + 1, 3), "PNG");
    std::filesystem::remove(path);
}

// The windowed loop: events, schedules, render, present, until an exit message with its code.
void exit_on_third(ecs::Local<int> frames, ecs::MessageWriter<app::AppExit> exit) {
    // The Local keeps its count from frame to frame, so the exit is written in the third one,
    // after the loop has gone round more than once.
    if (++*frames == 3) exit.write(app::AppExit{7});
}

TEST_F(SceneTest, RunEndsOnExitMessageWithItsCode) {
    camera(0, {});
    app.add_systems(app::Update, &exit_on_third);
    // The loop ends by the exit message, so if that were missed this call would hang and not fail.
    EXPECT_EQ(app.run(), 7);
}

}  // namespace
}  // namespace engine::render

namespace engine::window {
namespace {

// SDL events pushed into the queue come out as the engine's messages.
class PumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        Window w;
        w.resolution = WindowResolution::logical(64, 64);
        w.visible = false;
        app.add_plugins(render::HeadlessPlugins());
        app.add_plugins(WindowPlugin{w});
        if (!gl_context_current()) GTEST_SKIP() << "no window can be opened here";
        // Opening a window can queue events of its own, such as focus or size changes. They are
        // gathered and thrown away here, since the tests count the messages that come from the
        // events they push.
        app.update();
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Copies both buffers of the message queue, the older first, which keeps the order of writing.
    // Nothing is taken out, so a second call can return the same messages again.
    template <class M>
    std::vector<M> messages() {
        std::vector<M> out;
        auto& q = app.world().resource<ecs::Messages<M>>();
        for (auto& e : q.older()) out.push_back(e.value);
        for (auto& e : q.newer()) out.push_back(e.value);
        return out;
    }
    // The query gives every entity with a flag for PrimaryWindow and does not filter by it, so the
    // flag is tested here. Without a primary window the result is a default Entity.
    ecs::Entity primary() {
        for (auto [e, p] : app.world().query<ecs::Entity, ecs::Has<PrimaryWindow>>())
            if (p) return e;
        return {};
    }
    // The window whose GL context is current, which is the one the fixture has just opened. Events
    // built by hand carry its ID, as real ones would.
    uint32_t sdl_window() { return SDL_GetWindowID(SDL_GL_GetCurrentWindow()); }
    app::App app;
};

TEST_F(PumpTest, KeyPressGetsTheTextThatFollowsIt) {
    SDL_Event down{};
    down.type = SDL_KEYDOWN;
    down.key.windowID = sdl_window();
    down.key.state = SDL_PRESSED;
    down.key.keysym.scancode = SDL_SCANCODE_A;
    down.key.keysym.sym = SDLK_a;
    SDL_PushEvent(&down);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = sdl_window();
    // SDL's text field is a fixed array inside the event, so the string must be short enough to
    // fit with its terminator.
    std::strcpy(text.text.text, "A");
    SDL_PushEvent(&text);
    // Called directly and not through update(), so the messages can be read as the pump wrote them
    // before a frame runs.
    pump_events(app.world());
    auto keys = messages<input::KeyboardInput>();
    ASSERT_EQ(keys.size(), 1u) << "the text joins its key press";
    EXPECT_EQ(keys[0].key_code, input::KeyCode::KeyA);
    // The key event itself names the lower-case a, so the capital shows that the logical key is
    // taken from the text that followed.
    EXPECT_TRUE(keys[0].logical_key.is_char("A"));
    EXPECT_EQ(keys[0].text, std::optional<std::string>("A"));
    // The held state is a separate resource, brought up to date from the messages during the
    // frame.
    app.update();
    EXPECT_TRUE(app.world().resource<input::ButtonInput<input::KeyCode>>().pressed(input::KeyCode::KeyA));
}

// Chords typed within one pump, as a key tool sends them (the modifier down, the key or the
// click, the modifier up): the key's event and the click carry the modifier held as they came,
// though by the frame's key state it is up again.
TEST_F(PumpTest, ChordsWithinOnePumpKeepTheirModifiers) {
    struct Ev {
        enum { Down, Up, Click } what;
        SDL_Scancode code;
        SDL_Keycode sym;
        Uint16 mod;  // as SDL gives it with the event: held after a press, without the released key
    };
    struct Row {
        const char* what;
        std::vector<Ev> events;
        input::Modifiers key, click;  // with Digit1's press, with the left click
    };
    const Ev shift_down{Ev::Down, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT};
    const Ev shift_up{Ev::Up, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_NONE};
    const Ev ctrl_down{Ev::Down, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_RCTRL};
    const Ev ctrl_up{Ev::Up, SDL_SCANCODE_RCTRL, SDLK_RCTRL, KMOD_NONE};
    const Ev click{Ev::Click, SDL_SCANCODE_UNKNOWN, 0, 0};
    // A press and release of the 1 key, both under the given modifier state.
    const auto one = [](Uint16 mod) { return std::vector{Ev{Ev::Down, SDL_SCANCODE_1, SDLK_1, mod}, Ev{Ev::Up, SDL_SCANCODE_1, SDLK_1, mod}}; };
    const auto cat = [](std::vector<std::vector<Ev>> parts) {
        std::vector<Ev> out;
        for (auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // The modifier state in an event is the one after it took effect. In the last row Shift goes
    // down while Ctrl is held and so carries both, and its release carries Ctrl alone. The click
    // after Shift went up guards against a modifier that sticks once it was seen in the same pump.
    const Row rows[] = {
        {"Shift+1", cat({{shift_down}, one(KMOD_LSHIFT), {shift_up}}), {.shift = true}, {}},
        {"Ctrl+1", cat({{ctrl_down}, one(KMOD_RCTRL), {ctrl_up}}), {.control = true}, {}},
        {"Shift+click", {shift_down, click, shift_up}, {}, {.shift = true}},
        {"a click after Shift went up", {shift_down, shift_up, click}, {}, {}},
        {"Ctrl+Shift+click",
         {ctrl_down, Ev{Ev::Down, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT | KMOD_RCTRL}, click,
          Ev{Ev::Up, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_RCTRL}, ctrl_up},
         {},
         {.shift = true, .control = true}},
    };
    for (const Row& r : rows) {
        for (const Ev& e : r.events) {
            SDL_Event ev{};
            // SDL's mouse button event has no modifier field, so a click's modifiers must be
            // worked out from the key events that came before it in the queue.
            if (e.what == Ev::Click) {
                ev.type = SDL_MOUSEBUTTONDOWN;
                ev.button.windowID = sdl_window();
                ev.button.button = SDL_BUTTON_LEFT;
                ev.button.state = SDL_PRESSED;
            } else {
                ev.type = e.what == Ev::Down ? SDL_KEYDOWN : SDL_KEYUP;
                ev.key.windowID = sdl_window();
                ev.key.state = e.what == Ev::Down ? SDL_PRESSED : SDL_RELEASED;
                ev.key.keysym.scancode = e.code;
                ev.key.keysym.sym = e.sym;
                ev.key.keysym.mod = e.mod;
            }
            SDL_PushEvent(&ev);
        }
        // Cleared so that a row without a click cannot find the modifiers of an earlier row's
        // click.
        app.world().resource<input::ClickModifiers>() = {};
        pump_events(app.world());
        app.update();
        const auto& keys = app.world().resource<input::ButtonInput<input::KeyCode>>();
        // This must hold for the two checks below to mean anything: with no key held, the expected
        // modifiers can come only from what was recorded with the events.
        EXPECT_EQ(input::held_modifiers(keys), input::Modifiers{}) << r.what << ": every key is up again";
        EXPECT_EQ(input::chord(messages<input::KeyboardInput>(), input::KeyCode::Digit1, keys), r.key) << r.what;
        EXPECT_EQ(input::click_chord(&app.world().resource<input::ClickModifiers>(), input::MouseButton::Left, keys), r.click)
            << r.what;
        SDL_Event up{};  // the click's release, before the next row
        up.type = SDL_MOUSEBUTTONUP;
        up.button.windowID = sdl_window();
        up.button.button = SDL_BUTTON_LEFT;
        SDL_PushEvent(&up);
        pump_events(app.world());
        // Two frames pass before the next row. As messages() reads the older buffer too, this
        // row's press of 1 could otherwise be found again and taken for the next one's.
        app.update();
        app.update();
    }
}

TEST_F(PumpTest, FocusLossWritesFocusAndReleasesKeys) {
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = sdl_window();
    ev.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_PushEvent(&ev);
    // No update follows, so the pump alone has to write both messages and change the Window
    // component.
    pump_events(app.world());
    auto focus = messages<WindowFocused>();
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_FALSE(focus[0].focused);
    EXPECT_EQ(messages<input::KeyboardFocusLost>().size(), 1u);
    EXPECT_FALSE(app.world().get<Window>(primary()).focused);
}

TEST_F(PumpTest, ScaleOverrideChangesLogicalSizeAndTellsSo) {
    ecs::Entity e = primary();
    // The physical width of 64 divided by the scale of 2 gives a logical width of 32. The change
    // is made on the component, and the next update is what notices it and writes the resize
    // message.
    app.world().get_mut<Window>(e)->resolution.set_scale_factor_override(2.0f);
    app.update();
    const Window& w = app.world().get<Window>(e);
    EXPECT_EQ(w.width(), 32.0f);
    EXPECT_EQ(w.physical_width(), 64u) << "the physical size stays";
    auto resized = messages<WindowResized>();
    ASSERT_FALSE(resized.empty());
    // The last message is the one compared, as it must agree with the size the window ends up
    // with.
    EXPECT_EQ(resized.back().width, 32.0f);
}

TEST_F(PumpTest, CursorPositionInPhysicalAndLogicalPixels) {
    ecs::Entity e = primary();
    app.world().get_mut<Window>(e)->resolution.set_scale_factor_override(2.0f);
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.windowID = sdl_window();
    // SDL's position is taken as physical pixels, so at scale 2 the point (40, 10) reads as (20,
    // 5) in logical ones.
    ev.motion.x = 40;
    ev.motion.y = 10;
    SDL_PushEvent(&ev);
    pump_events(app.world());
    const Window& w = app.world().get<Window>(e);
    // Ends the test here if there is no position, before the empty optionals below are
    // dereferenced.
    ASSERT_TRUE(w.cursor_inside());
    EXPECT_EQ(*w.physical_cursor_position(), glm::vec2(40, 10));
    EXPECT_EQ(*w.cursor_position(), glm::vec2(20, 5));
}

}  // namespace
}  // namespace engine::window

namespace engine::window {
namespace {

// No key press precedes this text, so there is none for it to join. No key release will follow
// either, so the pump has to write the release itself or the key would stay held.
TEST_F(PumpTest, TextWithoutKeyIsPressedAndReleasedAtOnce) {
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = sdl_window();
    std::strcpy(text.text.text, "\xC3\xA9");  // é from an input method
    SDL_PushEvent(&text);
    pump_events(app.world());
    auto keys = messages<input::KeyboardInput>();
    // The two messages are read by index below, so the count is asserted first; the press with the
    // text comes before its release.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].text, std::optional<std::string>("\xC3\xA9"));
    EXPECT_EQ(keys[1].state, input::ButtonState::Released);
    app.update();
    EXPECT_TRUE(app.world().resource<input::ButtonInput<input::Key>>().get_pressed().empty()) << "nothing stays held";
}

}  // namespace
}  // namespace engine::window

namespace engine::render {
namespace {

// Two apps alive at once, each with its own window: each draws with its own context.
TEST_F(SceneTest, TwoAppsEachDrawIntoTheirOwnWindow) {
    camera(0, {});
    quad(Color::linear(1, 0, 0), {0, 0, 0});
    app.update();  // this app's GPU objects now live in its own context
    // The second window opens while the first app is still alive and brings its own context, so
    // the first app has to return to its own before it draws again.
    app::App other;
    window::Window w;
    w.resolution = window::WindowResolution::logical(32, 32);
    w.visible = false;
    other.add_plugins(HeadlessPlugins());
    other.add_plugins(window::WindowPlugin{w});
    other.add_plugins(RenderPlugin{});
    Camera c;
    c.clear_color = ClearColorConfig::custom(Color::linear(0, 0, 1));
    // Nothing is spawned for this camera to see, so its window shows the blue clear colour alone.
    // Red there, or blue in the first window, would mean that a draw went to the wrong context.
    other.world().spawn(c, Camera3d{}, Transform::from_xyz(0, 0, 10));
    other.update();
    // Taken after the other app has drawn, when that app's context was the last in use.
    Image mine = capture();
    EXPECT_EQ(at(mine, 32, 32), (std::array<int, 3>{255, 0, 0}));
    Image theirs;
    Entity e = other.world().spawn(Screenshot::primary_window());
    other.world().observe(e, [&theirs](ecs::Trigger<ScreenshotCaptured> t) { theirs = t->image; });
    other.update();
    // The width of 32 tells this window from the first app's, which is 64 wide.
    ASSERT_EQ(theirs.width, 32u);
    EXPECT_EQ(at(theirs, 16, 16), (std::array<int, 3>{0, 0, 255}));
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// With no renderer to draw (and clear) them, strips pushed every frame must not pile up.
TEST(Lines, StripsLastOneFrameWithoutARenderer) {
    app::App app;
    app.add_plugins(HeadlessPlugins());
    std::vector<size_t> sizes;
    app.add_systems(app::Update, [&sizes](ecs::ResMut<Lines> lines) {
        lines->strip({{0, 0, 0}, {1, 0, 0}}, WHITE, 2);
        // Counted right after the push, so 1 means that the strip of the frame before was already
        // gone. Strips that piled up would give 1, 2, 3.
        sizes.push_back(lines.read().strips.size());
    });
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(sizes, (std::vector<size_t>{1, 1, 1}));
}

}  // namespace
}  // namespace engine::render

namespace engine::render {
namespace {

// A full disk shows only when the file is closed: that must be an error, not "saved".
TEST(SaveImage, FullDiskIsReportedAndNothingIsLeft) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    support::TempDir tmp("vorn-save-image");
    const std::filesystem::path& dir = tmp.path();
    // /dev/full refuses every write as if the disk were full. The link stands at the target's name
    // with .tmp added, so a save that goes through that temporary file runs into the error.
    std::filesystem::create_symlink("/dev/full", dir / "shot.png.tmp");
    // Sixteen pixels of four bytes make a file small enough to wait in a stream's buffer, so the
    // failure need not show before the flush at closing.
    std::vector<uint8_t> px(4 * 4 * 4, 200);
    auto r = save_image(dir / "shot.png", 4, 4, px);
    EXPECT_FALSE(r.has_value());
    // symlink_status looks at the entry itself and does not follow it, so even a link moved to the
    // final name would count as something left behind.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "shot.png")));
}

}  // namespace
}  // namespace engine::render
