// The model viewer and offscreen runs: the viewer's value grammar and framing, a synthetic box
// drawn alone over the game's picture, an offscreen run whose screenshot shows it as the window
// would at the window's logical size, and scripted clicks on stacked nodes in an offscreen run.
// Pictures are left in the build folder as dev-<test>.png.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <map>

#include "assets/plugin.hpp"
#include "dev/dev.hpp"
#include "dev/plugin.hpp"
#include "dev/offscreen.hpp"
#include "dev/projectiles.hpp"
#include "dev/viewer.hpp"
#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "items/item.hpp"
#include "items/kinds.hpp"
#include "monsters/look.hpp"
#include "support/formats/formats.hpp"
#include "support/screen/capture.hpp"
#include "vorn/texture.hpp"
#include "support/paths/paths.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/dev/logged.hpp"

namespace dev {
namespace {

namespace tf = test_formats;
using support::Rgb;

// [SECTION] Values

TEST(ViewValues, PoseAndDirection) {
    struct Pose {
        std::string_view text;
        ViewPose pose;
    };
    // Parts that are no number are dropped and hold no place, so "x,4" makes 4 the action and
    // "4::5" reads as 4 and 5. A number out of range keeps its place and becomes 0: "-1:2" gives
    // {0, 2}. Fractions of an action are cut off, 2.9 to 2.
    const Pose poses[] = {{"2:7.5", {2, 7.5f}},   {"2,7.5", {2, 7.5f}},  {" 3 ", {3, 0}},     {"x,4", {4, 0}},
                          {"2.9:1", {2, 1}},      {"", {0, 0}},          {"-1:2", {0, 2}},    {"1:-2", {1, 0}},
                          {"1e9:1", {0, 1}},      {"1:inf", {1, 0}},     {"1:1e300", {1, 0}},     {"a;b", {0, 0}},     {"4::5", {4, 5}}};
    for (const Pose& p : poses) EXPECT_EQ(view_pose(p.text), p.pose) << p.text;

    // The direction used whenever the text is not exactly three numbers, or when they have no
    // length to normalize.
    const glm::vec3 fallback = glm::normalize(glm::vec3(1, -1, 0.7f));
    struct From {
        std::string_view text;
        glm::vec3 dir;
    };
    // Good values come back at length one: 3:0:4 has length 5 and gives 0.6, 0, 0.8.
    const From froms[] = {{"0,0,2", {0, 0, 1}}, {"3:0:4", {0.6f, 0, 0.8f}}, {"1,2", fallback},
                          {"1,2,3,4", fallback}, {"0,0,0", fallback},       {"1,x,0", fallback}};
    for (const From& f : froms) {
        const glm::vec3 d = view_from(f.text);
        EXPECT_NEAR(glm::distance(d, f.dir), 0.0f, 1e-5f) << f.text;
    }
}

TEST(ViewValues, FramingFromTheBox) {
    const glm::vec3 up(0, 0, 1);
    // The sides are 60, 80 and 0, so the diagonal is 100. The direction is straight up, which puts
    // the whole eye distance of 4 x 50 into z.
    ViewShot big = view_shot({-30, -40, 0}, {30, 40, 0}, up);  // diagonal 100: radius 50
    EXPECT_EQ(big.target, glm::vec3(0));
    EXPECT_EQ(big.eye, glm::vec3(0, 0, 200)) << "four radii away";
    EXPECT_EQ(big.far, 1000.0f) << "twenty radii";
    // The diagonal is 0.5, a radius of 0.25, which is raised to 1; the far plane is then 20 x 1
    // rather than 5.
    ViewShot tiny = view_shot({0, 0, 0}, {0.5f, 0, 0}, up);
    EXPECT_EQ(tiny.far, 20.0f) << "radius at least 1";
    // A box whose minimum lies above its maximum is what a search over no vertices leaves.
    // Subtracting such corners overflows to infinity, so the framing needs a case of its own to
    // get finite values.
    const float inf = std::numeric_limits<float>::max();
    ViewShot empty = view_shot(glm::vec3(inf), glm::vec3(-inf), up);
    EXPECT_EQ(empty.target, glm::vec3(0)) << "a model without vertices frames the origin";
    EXPECT_EQ(empty.far, 20.0f);
}

TEST(ViewValues, ShownColoursAreEncoded) {
    // One RGBA pixel, changed in place. Black and full white are fixed points of the curve, so
    // only the third byte shows that encoding took place.
    std::vector<std::uint8_t> px{0, 255, 55, 7};
    encode_shown(px);
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    EXPECT_NEAR(px[2], 128, 1) << "linear 0.216 shows as sRGB 0.5";
    EXPECT_EQ(px[3], 7) << "alpha stays";
}

// [SECTION] Drawn

// A red box, 100 units on a side, centred 50 units above the origin.
tf::Model box_model() {
    tf::Model m;
    tf::Mesh mesh;
    // The bits of i pick the corner: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is (50, -50,
    // 100).
    for (int i = 0; i < 8; ++i)
        mesh.vertices.push_back({0, {(i & 1) ? 50.f : -50.f, (i & 2) ? 50.f : -50.f, (i & 4) ? 100.f : 0.f}});
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0.5f, 0.5f}};
    // Corners are listed round the edge of each face, 0, 1, 3, 2 and not 0, 1, 2, 3, because the
    // split below cuts from the first to the third. In plain counting order the two triangles
    // would overlap and leave a gap.
    const std::int16_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces)
        for (const auto& t : {std::array{f[0], f[1], f[2]}, std::array{f[0], f[2], f[3]}}) {
            tf::Tri tri;
            tri.v[0] = t[0], tri.v[1] = t[1], tri.v[2] = t[2];
            // All corners share the single normal and the single texture coordinate above, which
            // is enough for a texture of one solid colour.
            tri.n[0] = tri.n[1] = tri.n[2] = 0;
            tri.uv[0] = tri.uv[1] = tri.uv[2] = 0;
            mesh.tris.push_back(tri);
        }
    // The model asks for a .jpg, while the tests that want colour write box.OZJ beside it. Without
    // that file the box is drawn white, which the grid test relies on.
    mesh.texture = "box.jpg";
    m.meshes.push_back(mesh);
    // One action with one key in the one bone. Every vertex is bound to bone 0, so that bone must
    // exist.
    m.actions.push_back({1, false});
    tf::Bone b;
    b.keys = {{tf::Key{}}};
    m.bones.push_back(b);
    return m;
}

const Rgb BACKDROP{64, 64, 77};  // the viewer's clear colour, sRGB (0.25, 0.25, 0.3)

// Lets each channel differ by up to 3 steps, which leaves room for rounding between linear and
// sRGB values.
bool near(Rgb a, Rgb b) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > 3) return false;
    return true;
}

// Pixels are four bytes each in rows from the top, as window positions count. There is no range
// check, so callers must keep x and y inside the picture.
Rgb at(const engine::render::Image& im, std::uint32_t x, std::uint32_t y) {
    const std::uint8_t* p = &im.rgba[(std::size_t(y) * im.width + x) * 4];
    return Rgb{p[0], p[1], p[2]};
}

// A test writes its files and sets its variables first, then calls start(), which brings up the
// plug-ins that use them, and runs frames itself.
struct Viewer : ::testing::Test {
    // Members are destroyed in reverse order, so the app goes first, then the variables, then this
    // folder: nothing the app still uses is taken away under it.
    tf::TempDir root{"dev-viewer"};
    std::vector<std::unique_ptr<env::Scoped>> vars;
    engine::App app;

    void set(const char* name, std::string value) { vars.push_back(std::make_unique<env::Scoped>(name, value)); }
    // A data folder with the box and its texture; VORN_VIEW names it.
    void write_box() {
        tf::use_folders(root.path());
        tf::write(root.path() / "Data" / "Model" / "box.bmd", tf::bmd10(box_model()));
        tf::write(root.path() / "Data" / "Model" / "box.OZJ", tf::ozj(tf::Pic::solid(4, 4, 255, 0, 0)));
        set("VORN_VIEW", "Model/box.bmd");
    }
    // Window, renderer, UI, assets and the developer plug-in, with a game camera that clears
    // green under whatever the viewer draws. False without a GL context.
    bool start(std::optional<float> scale = std::nullopt) {
        engine::window::Window w;
        w.title = "dev viewer";
        w.resolution = engine::window::WindowResolution::logical(640, 480);
        if (scale) w.resolution.set_scale_factor_override(*scale);
        // Hidden, as the pictures are read back from the renderer and nobody has to see the
        // window.
        w.visible = false;
        app.add_plugins(engine::render::HeadlessPlugins());
        app.add_plugins(engine::window::WindowPlugin{w});
        app.add_plugins(engine::render::RenderPlugin{});
        // Can be asked only after the window and render plug-ins have gone in. The tests skip on
        // false, and the plug-ins below are not added.
        if (!engine::window::gl_context_current()) return false;
        app.add_plugins(engine::ui::UiPlugin{});
        app.add_plugins(assets::AssetsPlugin{});
        // Each update moves the clock by exactly 100 ms, however long drawing takes. The times in
        // the switches can thus be counted in frames: 0.3 s is three of them.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_plugins(DevPlugin{});
        engine::render::Camera game;
        // Green is used by neither the box nor the viewers' grounds, so a green pixel means that
        // the game's camera is what shows.
        game.clear_color = engine::render::ClearColorConfig::custom(engine::render::Color::linear(0, 1, 0));
        app.world().spawn(std::move(game), engine::render::Camera3d{}, engine::render::Transform{},
                          engine::render::GlobalTransform{});
        return true;
    }
    // Named after the running test, so each picture has its own file. The result of saving is
    // dropped on purpose: a picture that cannot be written must not fail the test.
    void keep(const engine::render::Image& im) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = support::binary_dir() + "/dev-" + info->name() + ".png";
        (void)engine::render::save_image(name, im.width, im.height, im.rgba);
    }
};

TEST_F(Viewer, DrawsTheModelAloneOverTheGame) {
    write_box();
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    const engine::render::Image im = support::capture(app);
    keep(im);
    ASSERT_EQ(im.width, 640u);
    EXPECT_EQ(support::hue(at(im, 320, 240)), "red") << "the box fills the middle of the picture";
    EXPECT_TRUE(near(at(im, 4, 4), BACKDROP)) << "the viewer clears over the game's green";
    // Every fourth pixel both ways gives 160 x 120 = 19200 samples. The box must cover more than
    // 1000 of them, about 5 percent, and less than half.
    int red = 0;
    for (std::uint32_t y = 0; y < im.height; y += 4)
        for (std::uint32_t x = 0; x < im.width; x += 4) red += support::hue(at(im, x, y)) == "red";
    EXPECT_GT(red, 1000) << "framed at four radii the box is large in the picture";
    EXPECT_LT(red, 19200 / 2) << "and not larger than the picture";
}

TEST_F(Viewer, UnreadableModelDrawsNothing) {
    // The data folder is the empty temporary one, so the model named by the switch cannot be
    // found.
    tf::use_folders(root.path());
    set("VORN_VIEW", "Model/none.bmd");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    const engine::render::Image im = support::capture(app);
    EXPECT_EQ(support::hue(at(im, 320, 240)), "green") << "the game's own picture stays";
}

TEST_F(Viewer, OffscreenScreenshotAtTheLogicalSize) {
    write_box();
    set("VORN_OFFSCREEN", "1");
    const auto file = root.path() / "view.png";
    set("VORN_SHOT", file.string());
    set("VORN_SHOT_AT", "0.3");
    if (!start(2.0f)) GTEST_SKIP() << "no GL context can be created here";
    std::optional<int> code;
    // The run should end itself soon after the shot at 0.3 s. The limit of 100 frames, 10 s on the
    // clock, turns a run that never ends into a failure instead of a hang.
    for (int i = 0; i < 100 && !code; ++i) {
        app.update();
        code = app.should_exit();
    }
    ASSERT_EQ(code, 0);
    ASSERT_TRUE(app.world().has_resource<Offscreen>());
    const auto& images = app.world().resource<engine::asset::Assets<engine::render::Image>>();
    const engine::render::Image* stand_in = images.try_get(app.world().resource<Offscreen>().image);
    ASSERT_NE(stand_in, nullptr);
    EXPECT_TRUE(stand_in->stands_for_window) << "smoothed as the window is, not only where a view drew";
    // Decodes the file the run saved rather than capturing again, so the checks cover the whole
    // way to disk.
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    const auto pic = vorn::decode_picture(bytes);
    ASSERT_TRUE(pic);
    const engine::render::Image im = *engine::render::Image::from_rgba(pic->width, pic->height, pic->rgba);
    keep(im);
    for (auto [e, win] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
        // Without the doubled scale in force, the half-size checks below would say nothing about
        // logical against physical size.
        ASSERT_EQ(win.scale_factor(), 2.0f);
        EXPECT_EQ(im.width, win.physical_width() / 2) << "the window's logical size";
        EXPECT_EQ(im.height, win.physical_height() / 2);
    }
    EXPECT_EQ(support::hue(at(im, im.width / 2, im.height / 2)), "red");
    EXPECT_TRUE(near(at(im, 2, 2), BACKDROP)) << "the picture is stored as the window shows it";
}

TEST_F(Viewer, OffscreenClickPressesTheTopNodeOnly) {
    set("VORN_OFFSCREEN", "1");
    set("VORN_INPUT", "0.3 click 50,50");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    using namespace engine::ui;
    // All three nodes cover the same 100 x 100 square around the click at 50,50, so only their
    // stacking can decide which is pressed.
    Node full = Node::absolute();
    full.width = Val::px(100);
    full.height = Val::px(100);
    auto& w = app.world();
    const auto lower = w.spawn(full, Interaction::None, Button{});
    const auto upper = w.spawn(full, Interaction::None, Button{}, engine::ecs::ChildOf{lower});
    // The topmost node of all, but FocusPolicy::Pass lets the click through to the button below
    // it.
    w.spawn(full, FocusPolicy::Pass, engine::ecs::ChildOf{upper});  // a picture over the button
    bool pressed = false;
    // Looks after every frame and stops at the first press, since a click lets go again and a
    // single look at the end could miss it.
    for (int i = 0; i < 10 && !pressed; ++i) {
        app.update();
        pressed = *w.try_get<Interaction>(upper) == Interaction::Pressed;
    }
    EXPECT_TRUE(pressed);
    // The lower button is the parent of the pressed one, so this also shows that the press is not
    // handed up the tree.
    EXPECT_EQ(*w.try_get<Interaction>(lower), Interaction::None);
    EXPECT_TRUE(w.has_resource<WindowStandIn>());
}

TEST_F(Viewer, OffscreenPictureShowsTheCursorAtThePointer) {
    set("VORN_OFFSCREEN", "1");
    set("VORN_INPUT", "0.3 click 100,100");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    auto& w = app.world();
    // A blue 4 x 4 picture with its hot spot at (1, 1). With the pointer at 100,100 it covers 99
    // to 102 both ways, so 98 and 103 below fall just outside.
    for (auto [e, win] : w.query<engine::ecs::Entity, const engine::window::Window>()) {
        engine::window::CursorImage pic;
        pic.width = pic.height = 4;
        for (int i = 0; i < 16; ++i) pic.rgba.insert(pic.rgba.end(), {0, 0, 255, 255});
        pic.hot_spot = {1, 1};
        w.get_mut<engine::window::Window>(e)->cursor_image = pic;
    }
    // Six frames reach 0.6 s, past the click at 0.3 s that brings the pointer to its place.
    for (int i = 0; i < 6; ++i) app.update();
    ASSERT_TRUE(w.has_resource<Offscreen>());
    engine::render::Image im;
    const auto shot = w.spawn(engine::render::Screenshot::of_image(w.resource<Offscreen>().image));
    // The observer has to be in place before the update that takes the shot. It copies the picture
    // out into im, which outlives the call.
    w.observe(shot, [&im](engine::ecs::Trigger<engine::render::ScreenshotCaptured> t) { im = t->image; });
    app.update();
    // Also stops the test if no capture came, before at() reads pixels that are not there.
    ASSERT_EQ(im.width, 640u);
    keep(im);
    EXPECT_EQ(support::hue(at(im, 100, 100)), "blue") << "the picture's hot spot sits on the pointer";
    EXPECT_EQ(support::hue(at(im, 98, 98)), "green");
    EXPECT_EQ(support::hue(at(im, 103, 103)), "green");
}

TEST(FigureValues, Entries) {
    // Blank entries are dropped before placing, so four remain at steps of 220: -330, -110, 110,
    // 330. Entry 14 brings its own place and leaves -110 empty. In "9@ 5:6" the 5 is lost, and 6
    // moves up to be x.
    const auto row = figure_entries("7, ,14@300:50,x, 9@ 5:6", false, 220);
    const std::vector<FigureEntry> want{{"7", {-330, 0}}, {"14", {300, 50}}, {"x", {110, 0}}, {"9", {6, 0}}};
    EXPECT_EQ(row, want) << "four entries centred; a blank beside @ spoils its piece";
    // In grid mode the step is 8000 for each index instead of the given spacing. A place written
    // by hand still wins, and its missing y is 0.
    const auto cells = figure_entries("1,2,3@1", true, 220);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[1].at, glm::vec2(8000, 0)) << "a cell each: far apart";
    EXPECT_EQ(cells[2].at, glm::vec2(1, 0));
    EXPECT_TRUE(figure_entries(" , ", false, 220).empty());
}

TEST_F(Viewer, MonsterFigureOnItsChromaAlone) {
    tf::use_folders(root.path());
    // The path comes from the game's own table, so the box is written exactly where the viewer
    // will look for monster 7.
    const auto look = monsters::look(7);
    ASSERT_TRUE(look);
    tf::write(root.path() / "Data" / std::string(look->model), tf::bmd10(box_model()));
    // The texture goes into the folder of the model, wherever the table puts that.
    const auto folder = (root.path() / "Data" / std::string(look->model)).parent_path();
    tf::write(folder / "box.OZJ", tf::ozj(tf::Pic::solid(4, 4, 255, 0, 0)));
    set("VORN_VIEW_MONSTER", "7, x");
    set("VORN_VIEW_ZOOM", "600");
    set("VORN_VIEW_CHROMA", "0, 0, 1");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    const engine::render::Image im = support::capture(app);
    keep(im);
    // The corner would be green if the game's camera still drew, and magenta if the chroma switch
    // were not read.
    EXPECT_EQ(support::hue(at(im, 4, 4)), "blue") << "the game's green camera is off";
    int red = 0;
    for (std::uint32_t y = 0; y < im.height; y += 4)
        for (std::uint32_t x = 0; x < im.width; x += 4) red += support::hue(at(im, x, y)) == "red";
    EXPECT_GT(red, 100) << "the figure stands in the picture";
}

// The seed's gear (seed 2, made odd: 3, armour set 21) is dressed
// from the data folder; the pieces it lacks are named, the one it holds is not.
TEST_F(Viewer, ClassFigureNamesTheGearPiecesItHasNoModelFor) {
    // Made before start(), so that lines written while the plug-ins go in are caught too.
    support::LogCapture log;
    tf::use_folders(root.path());
    tf::write(root.path() / "Data" / "Player" / "player.bmd", tf::bmd10(box_model()));
    // File numbers run one above the set's number: set 21 is ArmorMale22. Only this piece is
    // written, so the trousers of the same set must be reported.
    tf::write(root.path() / "Data" / "Player" / "ArmorMale22.bmd", tf::bmd10(box_model()));
    set("VORN_VIEW_CLASS", "2");
    set("VORN_VIEW_SEED", "2");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    EXPECT_EQ(log.count(logged::dev::CLASS_NO_MODEL, 2, support::any_text, "Player/PantMale22.bmd"), 1);
    EXPECT_EQ(log.count(logged::dev::CLASS_NO_MODEL, 2, support::any_text, "Player/ArmorMale22.bmd"), 0);
}

TEST_F(Viewer, FigureGridGivesEachFigureACell) {
    tf::use_folders(root.path());
    const auto look = monsters::look(7);
    ASSERT_TRUE(look);
    tf::write(root.path() / "Data" / std::string(look->model), tf::bmd10(box_model()));
    set("VORN_VIEW_MONSTER", "7,7,7,7,7");
    set("VORN_VIEW_COLS", "3");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    // Keyed by the camera's order, which runs from 20 for the first figure to 24 for the fifth.
    // Two cameras with the same order would fall together and fail the count below.
    std::map<std::int32_t, engine::render::Viewport> cells;
    for (auto [cam, marked] : app.world().query<const engine::render::Camera, engine::ecs::Has<ViewCam>>()) {
        if (marked && cam.target.image) continue;  // the one that keeps the interface aside
        if (marked) {
            ASSERT_TRUE(cam.viewport);
            cells[cam.order] = *cam.viewport;
        } else {
            // A camera without the mark belongs to the game and must be off, or it would draw over
            // or under the cells.
            EXPECT_FALSE(cam.is_active) << "the game's camera is off";
        }
    }
    ASSERT_EQ(cells.size(), 5u) << "five figures in a 3 x 2 grid";
    EXPECT_EQ(cells[20].physical_position, glm::uvec2(0, 0));
    // Cells are 640 / 3 = 213 wide, rounded down, and 480 / 2 = 240 high. Index 4 is column 1 of
    // row 1, hence (213, 240).
    EXPECT_EQ(cells[24].physical_position, glm::uvec2(213, 240));
    EXPECT_EQ(cells[24].physical_size, glm::uvec2(213, 240));
    const engine::render::Image im = support::capture(app);
    keep(im);
    // Samples the middle column of each cell, 30 pixels above its centre: figure 4 is read at
    // (319, 330).
    for (std::uint32_t j = 0; j < 5; ++j)
        EXPECT_EQ(at(im, 213 * (j % 3) + 106, 240 * (j / 3) + 90), (Rgb{255, 255, 255}))
            << "figure " << j << " (untextured: white) stands in its cell";
    EXPECT_EQ(at(im, 4, 230), (Rgb{255, 0, 255})) << "on the magenta ground";
}

// [SECTION] Items

TEST(ItemValues, Entries) {
    struct Case {
        std::string_view text;
        ItemEntry item;
    };
    // Numbers of group and item wrap to a byte, so 300 becomes 44, while a level of 300 is refused
    // and gives 0. After a + both letters count in either order; without one, "0-5xa" keeps only
    // the a. Parts that are no number are passed over, as in "5-b-3".
    const Case cases[] = {{"0-5+13xa", {0, 5, 13, true, true}}, {"0-5xa", {0, 5, 0, false, true}},
                          {"0-5", {0, 5, 0, false, false}},     {"", {0, 0, 0, false, false}},
                          {"7-21+9ax", {7, 21, 9, true, true}}, {"300-2x", {44, 2, 0, true, false}},
                          {"5-b-3+300", {5, 3, 0, false, false}}, {"4-1+x", {4, 1, 0, true, false}}};
    for (const Case& c : cases) EXPECT_EQ(item_entry(c.text), c.item) << c.text;
}

TEST(ItemValues, TurnOrder) {
    // About X first: +Y goes to +Z; then about Y by 90: +Z goes to +X.
    const glm::vec3 v = item_turn(90, 90, 0) * glm::vec3(0, 1, 0);
    // The test vector tells the two orders apart: turned about Y first, +Y would stay put, and the
    // turn about X would then leave it at +Z, not +X.
    EXPECT_NEAR(glm::distance(v, glm::vec3(1, 0, 0)), 0.0f, 1e-5f);
}

TEST_F(Viewer, ItemOverBlackAndAgainOverWhite) {
    tf::use_folders(root.path());
    items::Item sword;  // 0-0
    const auto path = items::model(sword);
    ASSERT_TRUE(path);
    tf::write(root.path() / "Data" / std::string(*path), tf::bmd10(box_model()));
    // The texture has to lie beside the model, as for the monster figure; here its red is what
    // marks the item against black and white.
    tf::write((root.path() / "Data" / std::string(*path)).parent_path() / "box.OZJ",
              tf::ozj(tf::Pic::solid(4, 4, 255, 0, 0)));
    set("VORN_VIEW_ITEM", "0-0, 99-1");
    set("VORN_VIEW_COLS", "2");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    const engine::render::Image im = support::capture(app);
    keep(im);
    // Two cells side by side in the left half of a 640 x 480 window, 160 x 160: the first
    // centred at (80, 80), its copy half a window further right; the unknown item leaves its
    // cell empty. Cells as tall as the window would put the second column in the white half.
    EXPECT_EQ(support::hue(at(im, 120, 80)), "red");
    // The same spot as above moved by half the window, 120 + 320 = 440.
    EXPECT_EQ(support::hue(at(im, 440, 80)), "red");
    EXPECT_EQ(support::hue(at(im, 316, 80)), "black") << "the first item stays in the black half";
    EXPECT_EQ(support::hue(at(im, 120, 240)), "black") << "under the cell";
    EXPECT_EQ(support::hue(at(im, 4, 4)), "black");
    EXPECT_EQ(at(im, 636, 4), (Rgb{255, 255, 255})) << "the right half is white";
}

// The wings of ruin as a box on 64 bones, every bone at the box's foot.
void write_wing(const std::filesystem::path& root) {
    // Must return void, because ASSERT_TRUE leaves the function with a plain return. It ends this
    // helper only, not the test that called it.
    items::Item wing;
    wing.group = 12;
    wing.number = 39;
    const auto path = items::model(wing);
    ASSERT_TRUE(path);
    tf::Model m = box_model();
    // The box brings one bone, and 63 copies of it make 64. The vertices stay on bone 0, so the
    // shape does not change.
    for (int i = 1; i < 64; ++i) m.bones.push_back(m.bones[0]);
    tf::write(root / "Data" / std::string(*path), tf::bmd10(m));
}

// Counts meshes whose mask is layer 6 and nothing else; one that is also on another layer is left
// out, and so are camera entities.
std::size_t layer6_meshes(engine::App& app) {
    std::size_t n = 0;
    for (auto [mesh, layers] : app.world().query<const engine::render::Mesh3d, const engine::render::RenderLayers,
                                                 engine::ecs::Without<engine::render::Camera>>())
        n += layers.mask == engine::render::RenderLayers::layer(6).mask, (void)mesh;
    return n;
}

TEST_F(Viewer, DecoratedWingsShowTheirStillSparkles) {
    tf::use_folders(root.path());
    write_wing(root.path());
    set("VORN_VIEW_ITEM", "12-39");
    set("VORN_VIEW_FX", "00");  // only exactly "0" turns them off
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    app.update();
    EXPECT_EQ(app.world().query<const effects::StillWing>().count(), 2u) << "on both copies";
    // Counts only meshes that exist and have vertices, so an entry with an empty or unloaded mesh
    // does not pass for a drawn sparkle.
    std::size_t drawn = 0;
    for (const effects::StillWing& w : app.world().query<const effects::StillWing>())
        for (const auto& [key, handle] : w.meshes) {
            const auto* mesh = app.world().resource<assets::Meshes>().try_get(handle);
            drawn += mesh && !mesh->positions.empty();
        }
    EXPECT_GE(drawn, 2u) << "the sparkles and ribbons as meshes";
    // The 3 stands for the two copies of the wings and the backdrop, all on the same layer as the
    // decoration.
    EXPECT_GE(layer6_meshes(app), 3 + drawn) << "on the item's layer, beside the two copies and the backdrop";
    keep(support::capture(app));
}

TEST_F(Viewer, ViewFxZeroLeavesTheWingsPlain) {
    tf::use_folders(root.path());
    write_wing(root.path());
    set("VORN_VIEW_ITEM", "12-39");
    set("VORN_VIEW_FX", "0");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    app.update();
    app.update();
    // The item, files and number of frames are the same as in the test above, so only the switch's
    // value can account for the missing decoration.
    EXPECT_EQ(app.world().query<const effects::StillWing>().count(), 0u);
}

// [SECTION] The game's interface under the viewers

// A yellow bar where the HUD and the chat stand, at the bottom of the window; the viewers show
// their figures and items on a plain background only, so no yellow may reach the picture.
// Gives the picture after a few frames.
engine::render::Image with_interface_bar(engine::App& app) {
    using namespace engine::ui;
    // Covers the full width from y 380 down to 480, the bottom edge of the window.
    Node bar = Node::absolute();
    bar.left = Val::px(0);
    bar.top = Val::px(380);
    bar.width = Val::px(640);
    bar.height = Val::px(100);
    app.world().spawn(bar, BackgroundColor{engine::render::Color::linear(1, 1, 0, 1)});
    // Several frames, so the bar has had time to be laid out and drawn if anything were going to
    // draw it.
    for (int i = 0; i < 3; ++i) app.update();
    return support::capture(app);
}

// Takes every fourth pixel from top down. The callers pass 384, just inside the bar, so its upper
// edge plays no part.
int yellow_below(const engine::render::Image& im, std::uint32_t top) {
    int n = 0;
    for (std::uint32_t y = top; y < im.height; y += 4)
        for (std::uint32_t x = 0; x < im.width; x += 4) n += support::hue(at(im, x, y)) == "yellow";
    return n;
}

TEST_F(Viewer, FigureViewerLeavesTheGameInterfaceOut) {
    // No model is written, so the figure has nothing to show and the picture should be bare
    // ground.
    tf::use_folders(root.path());
    set("VORN_VIEW_MONSTER", "7");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    const engine::render::Image im = with_interface_bar(app);
    keep(im);
    EXPECT_EQ(yellow_below(im, 384), 0) << "the interface is drawn over the figures";
    // This point lies inside the bar, so it shows the ground where the interface would otherwise
    // be.
    EXPECT_EQ(at(im, 4, 476), (Rgb{255, 0, 255})) << "the chroma ground instead";
}

TEST_F(Viewer, ItemViewerLeavesTheGameInterfaceOut) {
    tf::use_folders(root.path());
    set("VORN_VIEW_ITEM", "0-0");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    const engine::render::Image im = with_interface_bar(app);
    keep(im);
    EXPECT_EQ(yellow_below(im, 384), 0) << "the interface is drawn over the items";
    // Both points lie at the height of the bar, one in each half, so a bar over either half would
    // be noticed.
    EXPECT_EQ(support::hue(at(im, 4, 476)), "black") << "the black half";
    EXPECT_EQ(at(im, 636, 476), (Rgb{255, 255, 255})) << "and the white half";
}

// [SECTION] Projectiles

TEST(FlightValues, FileNames) {
    // The flight's number comes first, then the shot's, both before the ending. A name without an
    // ending gets .png.
    EXPECT_EQ(flight_file("/tmp/out/run.png", 1, 2), "/tmp/out/run-1-2.png");
    EXPECT_EQ(flight_file("run", 3, 1), "run-3-1.png");
}

TEST_F(Viewer, FlightShotsAtTheirDelaysThenTheEnd) {
    set("VORN_SHOT", (root.path() / "run.png").string());
    set("VORN_SHOT_FLIGHT", "0.1, x, 0.3");
    set("VORN_SHOTS", "1");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    // Half a second passes before any flight exists, so delays counted from the start of the run
    // would come out wrong in the time check below.
    for (int i = 0; i < 5; ++i) app.update();
    const float born = app.world().resource<engine::time::Time<>>().elapsed_secs();
    app.world().spawn(effects::Flight{});
    app.world().spawn(effects::Flight{});  // the same frame: only one is counted
    std::optional<int> code;
    float ended = 0;
    for (int i = 0; i < 60 && !code; ++i) {
        app.update();
        code = app.should_exit();
        ended = app.world().resource<engine::time::Time<>>().elapsed_secs();
    }
    // VORN_SHOTS is 1, so the run ends after one flight, and the second flight of that frame must
    // leave no run-2 file.
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "run-1-1.png"));
    EXPECT_TRUE(std::filesystem::exists(root.path() / "run-1-2.png")) << "the bad delay is left out of the numbering";
    EXPECT_FALSE(std::filesystem::exists(root.path() / "run-2-1.png"));
    // The last delay of 0.3 s plus one second makes 1.3 s, and 0.1 s is one frame of the fixed
    // clock. The margin allows about one frame either way.
    EXPECT_NEAR(ended - born, 1.3f + 0.1f, 0.15f) << "a second after the last shot";
}

TEST_F(Viewer, ArrowShotWaitsForAnArrow) {
    set("VORN_SHOT", (root.path() / "arrow.png").string());
    set("VORN_SHOT_ARROW", "0.2");
    if (!start()) GTEST_SKIP() << "no GL context can be created here";
    // One second on the clock, well past the 0.2 s of the switch, which must count from an arrow
    // and not from the start.
    for (int i = 0; i < 10; ++i) app.update();
    EXPECT_FALSE(app.should_exit()) << "no arrow yet, and the timed run stands aside";
    app.world().spawn(combat::Arrow{});
    std::optional<int> code;
    // At most 3 s on the clock. With a delay of 0.2 s the shot and the exit should come long
    // before that.
    for (int i = 0; i < 30 && !code; ++i) {
        app.update();
        code = app.should_exit();
    }
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(std::filesystem::exists(root.path() / "arrow.png"));
}

}  // namespace
}  // namespace dev
