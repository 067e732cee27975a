// The boot screen in a headless app on a hand-driven clock: start-up is held back until the
// screen has stood its frames, runs once, and the screen fades and goes; its layout follows
// the showcase and the picture file; the offscreen switch leaves start-up alone.
#include <gtest/gtest.h>

#include "assets/loader.hpp"
#include "assets/plugin.hpp"
#include "boot/boot.hpp"
#include "boot/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/render/components.hpp"
#include "engine/render/plugin.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "vocab/showcase/showcase.hpp"
#include "support/formats/formats.hpp"
#include "vorn/files.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/windows/windows.hpp"
#include "windows/plugin.hpp"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>
#include "support/paths/paths.hpp"

namespace boot {
namespace {

using namespace engine;
using namespace std::chrono_literals;

struct Runs {
    int startup = 0;
    int update = 0;
};

class Boot : public support::Sandbox {
protected:
    Boot() : Sandbox("boot", {"VORN_OFFSCREEN", "VORN_BOOT", "VORN_USER", "VORN_BUNDLE_DATA"}) {}

    void SetUp() override {
        Sandbox::SetUp();
        set("XDG_DATA_HOME", root.string());
        set("VORN_USER", "hero");  // no title showcase unless a test says so
    }

    // The app as main builds it, headless, with a window entity standing in for the OS window.
    // With `pictures`, the asset plug-in too, and a start-up system loading an interface picture.
    app::App& make(bool pictures = false) {
        app.add_plugins(render::HeadlessPlugins());
        if (pictures) {
            app.add_plugins(assets::AssetsPlugin{});
            app.add_systems(app::Startup, [](assets::Loader loader) {
                (void)loader.load(vorn::data_dir() / "Interface/panel.OZT", false);
            });
        }
        app.insert_resource(time::TimeUpdateStrategy::manual(16ms));
        app.world().spawn(window::Window{}, window::PrimaryWindow{});
        app.init_resource<Runs>();
        app.add_systems(app::Startup, [](ecs::ResMut<Runs> r) { ++r->startup; });
        app.add_systems(app::Update, [](ecs::ResMut<Runs> r) { ++r->update; });
        app.add_plugins(windows::WindowsPlugin{});
        app.add_plugins(BootPlugin{});
        return app;
    }

    const Runs& runs() { return app.world().resource<Runs>(); }
    std::vector<Part> parts() {
        std::vector<Part> out;
        for (const Part& p : app.world().query<const Part>()) out.push_back(p);
        return out;
    }
    float fill_width() {
        for (auto [p, n] : app.world().query<const Part, const ui::Node>())
            if (p == Part::Fill) return n.width.value;
        return -1;
    }
    // Steps frames until `done` holds (at most `limit`); the number of frames stepped.
    template <class F>
    int until(F done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            app.update();
            if (done()) return i;
        }
        return -1;
    }

    app::App app;
};

TEST_F(Boot, StartupWaitsForTheScreenThenRunsOnceAndTheScreenGoes) {
    make();
    for (int i = 0; i < 5; ++i) app.update();
    // Held: neither start-up nor Update ran; the bar creeps 3.75 % a frame.
    EXPECT_EQ(runs().startup, 0);
    EXPECT_EQ(runs().update, 0);
    EXPECT_TRUE(app.world().has_resource<Held>());
    EXPECT_FLOAT_EQ(fill_width(), 15.0f);

    const int released = until([&] { return runs().startup > 0; }, 30);
    ASSERT_GT(released, 0);
    EXPECT_FALSE(app.world().has_resource<Held>());
    // It jumped to 70 % with start-up and grows on from there in the same frame.
    EXPECT_GE(fill_width(), 70.0f);
    EXPECT_LT(fill_width(), 75.0f);
    EXPECT_TRUE(app.world().resource<asset::Assets<asset::Font>>().contains(asset::Handle<asset::Font>{}))
        << "the default font is back";

    ASSERT_GT(until([&] { return fill_width() >= 100.0f; }, 100), 0);
    const int gone = until([&] { return parts().empty(); }, 400);
    ASSERT_GT(gone, 0) << "the boot screen never went";
    EXPECT_EQ(runs().startup, 1);
    EXPECT_GT(runs().update, 0);
    EXPECT_FALSE(app.world().has_resource<Ready>());
    // The fade starts 1 s after the program's start at the earliest and lasts 0.3 s.
    EXPECT_GE(app.world().resource<time::Time<time::Real>>().elapsed_secs(), 1.0f + 0.3f - 0.016f);  // less the frame the fade began in
    for (int i = 0; i < 10; ++i) app.update();
    EXPECT_EQ(runs().startup, 1);
}

TEST_F(Boot, BackdropIsOnTopAndTheBarIsItsOnlyChildWithoutAPicture) {
    make();
    app.update();
    ecs::World& w = app.world();
    std::optional<ecs::Entity> backdrop;
    for (auto [e, p] : w.query<ecs::Entity, const Part>())
        if (p == Part::Backdrop) backdrop = e;
    ASSERT_TRUE(backdrop);
    EXPECT_EQ(w.get<ui::GlobalZIndex>(*backdrop).value, std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(w.get<ui::UiTargetCamera>(*backdrop).camera, w.resource<windows::TopCamera>().camera);
    auto kids = w.children(*backdrop);
    ASSERT_EQ(kids.size(), 1u);
    EXPECT_EQ(w.get<Part>(kids[0]), Part::Frame);
}

TEST_F(Boot, PictureFromTheHighResolutionFolderComesFirst) {
    const std::vector<std::uint8_t> px(4 * 3 * 4, 200);
    auto png = render::encode_png(4, 3, px);
    ASSERT_TRUE(png);
    put(root / "vorn-client" / "hd" / "Logo" / "kessa-letters.png", std::string(png->begin(), png->end()));
    make();
    app.update();
    ecs::World& w = app.world();
    for (auto [e, p] : w.query<ecs::Entity, const Part>()) {
        if (p != Part::Backdrop) continue;
        auto kids = w.children(e);
        ASSERT_EQ(kids.size(), 2u);
        EXPECT_EQ(w.get<Part>(kids[0]), Part::Picture);
        EXPECT_EQ(w.get<ui::Node>(kids[0]).width, ui::Val::percent(40));
    }
}

TEST_F(Boot, AnUndecodablePictureLeavesTheBarAlone) {
    put(root / "vorn-client" / "hd" / "Logo" / "kessa-letters.png", "not a picture");
    make();
    app.update();
    const auto all = parts();
    EXPECT_EQ(std::count(all.begin(), all.end(), Part::Picture), 0);
    EXPECT_EQ(all.size(), 3u);
}

// The start's pictures are listed for the next start to decode ahead. The boot screen's frames
// come before the start-up schedules that load them, so the list waits for those schedules: a
// list closed on the boot screen's first frame held no picture, and in a window nothing was
// ever decoded ahead.
TEST_F(Boot, ThePicturesTheHeldStartLoadsAreListedForTheNextStart) {
    set("VORN_DATA", (root / "Data").string());
    set("VORN_OVERLAY", (root / "Overlay").string());
    test_formats::write(root / "Data" / "Interface" / "panel.OZT", test_formats::ozt(test_formats::Pic::pattern(4, 2)));
    make(true);
    const std::filesystem::path list = root / "vorn-client" / "cache" / "first_pictures.txt";
    for (int i = 0; i < 5; ++i) app.update();
    ASSERT_EQ(runs().startup, 0) << "held";
    ASSERT_GT(until([&] { return runs().startup > 0; }, 30), 0);
    app.update();
    std::ifstream in(list);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "L0 Interface/panel.OZT\n");
}

TEST_F(Boot, OffscreenWithoutTheSwitchLeavesStartupAlone) {
    set("VORN_OFFSCREEN", "");
    make();
    app.update();
    EXPECT_EQ(runs().startup, 1);
    EXPECT_EQ(runs().update, 1);
    EXPECT_TRUE(parts().empty());
    EXPECT_FALSE(app.world().has_resource<Ready>());
}

TEST_F(Boot, OffscreenWithTheSwitchShowsTheScreen) {
    set("VORN_OFFSCREEN", "");
    set("VORN_BOOT", "1");
    make();
    app.update();
    EXPECT_EQ(runs().startup, 0);
    EXPECT_FALSE(parts().empty());
    EXPECT_TRUE(app.world().has_resource<Ready>());
}

TEST_F(Boot, WithTheShowcaseThePictureStaysUntilTheShowcaseEnds) {
    set("VORN_USER", std::nullopt);
    ASSERT_TRUE(showcase::start());
    make();
    showcase::Showcase running;
    running.running = true;
    app.insert_resource(std::move(running));
    ASSERT_GT(until([&] { return runs().startup > 0; }, 30), 0);
    ecs::World& w = app.world();
    auto backdrop_colour = [&]() -> std::optional<render::Color> {
        for (auto [p, bg] : w.query<const Part, const ui::BackgroundColor>())
            if (p == Part::Backdrop) return bg.color;
        return std::nullopt;
    };
    ASSERT_EQ(backdrop_colour()->space, render::Color::Space::Srgb) << "the showcase's dark backdrop";
    // The backdrop and bar fade out, the screen stays while the showcase runs.
    ASSERT_GT(until([&] { return backdrop_colour() && backdrop_colour()->a <= 0; }, 400), 0);
    for (int i = 0; i < 60; ++i) app.update();
    EXPECT_FALSE(parts().empty());
    w.resource<showcase::Showcase>().running = false;
    EXPECT_GT(until([&] { return parts().empty(); }, 60), 0);
}

TEST_F(Boot, DrawsThePictureAndTheBarOnBlackWhileHeld) {
    // A white picture twice as wide as high.
    const std::vector<std::uint8_t> px(8 * 4 * 4, 255);
    auto png = render::encode_png(8, 4, px);
    ASSERT_TRUE(png);
    put(root / "vorn-client" / "hd" / "Logo" / "kessa-letters.png", std::string(png->begin(), png->end()));
    window::Window win;
    win.title = "boot test";
    win.resolution = window::WindowResolution::logical(320, 240);
    win.visible = false;
    app.add_plugins(render::HeadlessPlugins());
    app.add_plugins(window::WindowPlugin{win});
    app.add_plugins(render::RenderPlugin{});
    if (!window::gl_context_current()) GTEST_SKIP() << "no GL context can be created here";
    app.add_plugins(windows::WindowsPlugin{});
    app.add_plugins(BootPlugin{});
    app.update();
    app.update();
    render::Image shot;
    ecs::Entity s = app.world().spawn(render::Screenshot::primary_window());
    app.world().observe(s, [&shot](ecs::Trigger<render::ScreenshotCaptured> t) { shot = t->image; });
    app.update();
    ASSERT_EQ(shot.width, 320u);
    (void)render::save_image(std::filesystem::path(support::binary_dir()) / "boot_held.png", shot.width, shot.height, shot.rgba);
    auto at = [&](uint32_t x, uint32_t y) { return shot.rgba[(size_t(y) * shot.width + x) * 4 + 1]; };
    EXPECT_EQ(at(2, 2), 0) << "black backdrop";
    // The picture: 40 % of 320 wide (128 x 64), centred with the bar 22 px below it.
    EXPECT_EQ(at(160, 100), 255) << "the picture";
    EXPECT_GT(app.world().resource<Held>().frames, 0u);
}

}  // namespace
}  // namespace boot
