// The tablet layout choice: reading it from the options text and the environment, applying
// it to the window through the scale-factor override, the options file it comes from, and
// the two-panel window layout choice.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "tests/pad_layout/logged.hpp"
#include "vocab/hud/screen.hpp"
#include "layout/layout.hpp"
#include "menu/menu.hpp"
#include "pad_layout/pad_layout.hpp"
#include "pad_layout/plugin.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "support/screen/screen.hpp"

namespace pad_layout {

using namespace logged::pad_layout;
namespace {

using engine::window::WindowResolution;

class PadLayout : public support::ScreenState {
protected:
    void SetUp() override {
        ScreenState::SetUp();
        // Removes the variable for the test's duration, as it would win over the options text and
        // make the results depend on the machine.
        layout_env_ = std::make_unique<env::Scoped>("VORN_PAD_LAYOUT", std::nullopt);
    }
    void TearDown() override {
        // Puts the environment back before the base cleans up, in the reverse order of SetUp.
        layout_env_.reset();
        ScreenState::TearDown();
    }
    // Applies `option` to a window of `w` x `h` points at system scale `base`; returns the resolution.
    WindowResolution applied(Pad option, float w, float h, float base = 1,
                                    std::optional<float> override_ = std::nullopt) {
        // Starts from a fresh window each time, but display belongs to the fixture and carries its
        // choice and ratio over from one call to the next.
        WindowResolution r = WindowResolution::logical(w, h, base);
        r.scale_override = override_;
        menu::Menu m;
        m.pad = option;
        apply_choice(r, &m, display);
        return r;
    }

    std::unique_ptr<env::Scoped> layout_env_;
};

TEST_F(PadLayout, ReadTakesTheOptionsWords) {
    struct Case {
        const char* text;
        Pad want;
    };
    // Words end at blanks, tabs and line ends, and the other fields of the options line are passed
    // over. Without a matching word the layout is Tablet.
    const Case cases[] = {
        {"", Pad::Tablet},
        {"v4 1 0 0 0 1 1 0 1 100 0 1 60 100 padphone\n", Pad::Phone},
        {"v4 1 paddesktop\n", Pad::Desktop},
        {"paddesktop padphone", Pad::Phone},  // Phone wins, whatever the order
        {"padphone\tpaddesktop", Pad::Phone},
        {"v4 padphones", Pad::Tablet},         // a letter more is another word
        {"v4 xpaddesktop", Pad::Tablet},
        {"v4\npaddesktop", Pad::Desktop},
    };
    for (const Case& c : cases) EXPECT_EQ(Pad::read(c.text), c.want) << c.text;
}

TEST_F(PadLayout, EnvironmentWinsOnlyWhenExact) {
    env::Scoped e("VORN_PAD_LAYOUT", "desktop");
    EXPECT_EQ(Pad::read("padphone"), Pad::Desktop);
    // Each new scope hides the value of the one before it, and at the end they are undone in
    // reverse order.
    env::Scoped p("VORN_PAD_LAYOUT", "Phone");  // case differs: the text decides
    EXPECT_EQ(Pad::read("paddesktop"), Pad::Desktop);
    EXPECT_EQ(Pad::read(""), Pad::Tablet);
    env::Scoped t("VORN_PAD_LAYOUT", "phone");
    EXPECT_EQ(Pad::read(""), Pad::Phone);
}

TEST_F(PadLayout, Names) {
    EXPECT_EQ(Pad(Pad::Tablet).name(), "Tablet");
    EXPECT_EQ(Pad(Pad::Phone).name(), "Phone");
    EXPECT_EQ(Pad(Pad::Desktop).name(), "Desktop");
}

TEST_F(PadLayout, PhoneEnlargesTheInterfaceSoTheShortSideIs402) {
    touch_build(true);
    support::LogCapture log;
    WindowResolution r = applied(Pad::Phone, 1024, 768, 2);
    EXPECT_EQ(display.chosen, Pad::Phone);
    EXPECT_NEAR(display.ratio, 768.0f / 402, 1e-5f);
    ASSERT_TRUE(r.scale_override);
    // The short side gives 768 / 402 = 1.91, and the system scale of 2 makes the override 3.82.
    // The window's 2048 x 1536 pixels divided by that are 536 x 402 points.
    EXPECT_NEAR(*r.scale_override, 2 * 768.0f / 402, 1e-5f);
    EXPECT_NEAR(r.width(), 536, 0.01f);
    EXPECT_NEAR(r.height(), 402, 0.01f);

    // Measured at the system factor, the next frame changes nothing and logs nothing.
    WindowResolution again = r;
    menu::Menu m;
    m.pad = Pad::Phone;
    // Measured from the enlarged window's 402 points the ratio would come out as 1, and the
    // override would come and go from frame to frame.
    apply_choice(again, &m, display);
    EXPECT_EQ(again, r);
    EXPECT_EQ(log.count(ANY), 2);

    // Back to Tablet: the override goes.
    m.pad = Pad::Tablet;
    apply_choice(again, &m, display);
    EXPECT_EQ(display.chosen, Pad::Tablet);
    EXPECT_EQ(display.ratio, 1);
    EXPECT_FALSE(again.scale_override);
}

TEST_F(PadLayout, DesktopChoiceSetsNoOverrideAndNoTabletClass) {
    touch_build(true);
    display.world = true;
    WindowResolution r = applied(Pad::Desktop, 1024, 768);
    EXPECT_EQ(display.chosen, Pad::Desktop);
    EXPECT_FALSE(r.scale_override);
    engine::window::Window w;
    // hud::tablet takes both the window and display, so the window has to carry the resolution
    // just applied.
    w.resolution = r;
    EXPECT_FALSE(hud::tablet(w, display));
}

TEST_F(PadLayout, SmallOrDesktopScreensAlwaysUseTablet) {
    touch_build(true);
    // The phone layout is asked for, but a short side of 599 points is too small for it.
    WindowResolution r = applied(Pad::Phone, 800, 599);
    EXPECT_EQ(display.chosen, Pad::Tablet);
    EXPECT_EQ(display.ratio, 1);
    EXPECT_FALSE(r.scale_override);
    touch_build(false);
    // The window is large enough this time, so the build without touch alone decides.
    r = applied(Pad::Phone, 1024, 768, 1, 1.5f);
    EXPECT_EQ(display.chosen, Pad::Tablet);
    EXPECT_FALSE(r.scale_override);  // a stray override is removed
}

TEST_F(PadLayout, UprightLayoutOwnsTheOverride) {
    touch_build(true);
    display.upright = true;
    WindowResolution r = applied(Pad::Phone, 1024, 768, 1, 1.6875f);
    EXPECT_EQ(display.chosen, Pad::Phone);
    EXPECT_NEAR(display.ratio, 768.0f / 402, 1e-5f);
    // At scale 1 the phone layout would set 768 / 402 = 1.91; the upright layout's 1.6875 stays
    // instead, while the choice and the ratio are still recorded.
    EXPECT_EQ(r.scale_override, 1.6875f);
}

TEST_F(PadLayout, WithoutTheOptionsRecordNothingHappens) {
    touch_build(true);
    WindowResolution r = WindowResolution::logical(1024, 768);
    // A null menu leaves both the resolution and display as they were.
    apply_choice(r, nullptr, display);
    EXPECT_EQ(r, WindowResolution::logical(1024, 768));
    EXPECT_EQ(display.chosen, Pad::Tablet);
}

// A probe that counts the frames in which the primary window was marked changed.
struct Changes {
    int frames = 0;
};

TEST_F(PadLayout, SystemWritesTheWindowOnlyWhenItChanges) {
    touch_build(true);
    engine::app::App app;
    app.add_plugins(PadLayoutPlugin{});
    put(app);
    app.init_resource<Changes>();
    app.add_systems(engine::app::Update,
                    [](engine::ecs::Query<engine::ecs::Entity, engine::ecs::Changed<engine::window::Window>> q,
                       engine::ecs::ResMut<Changes> c) {
                        // Counts a frame once, however many windows changed in it.
                        if (q.begin() != q.end()) ++c->frames;
                    });
    engine::window::Window w;
    w.resolution = WindowResolution::logical(1024, 768);
    auto e = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
    // Runs without the options resource, so the system has to cope with its absence; the probe
    // counts the spawn here.
    app.update();  // no options record yet
    menu::Menu m;
    m.pad = Pad::Phone;
    app.world().insert_resource(m);
    // Three frames: the first sets the override, and the others would raise the count above 2 if
    // the system wrote the window again with an equal value. They also let the probe see the
    // change if it runs ahead of the system.
    app.update();
    app.update();
    app.update();
    EXPECT_EQ(app.world().resource<Changes>().frames, 2);  // spawned, then the override
    EXPECT_NEAR(app.world().get<engine::window::Window>(e).height(), 402, 0.01f);
}

TEST_F(PadLayout, OptionsFileGivesTheChoice) {
    std::filesystem::create_directories(menu::file().parent_path());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before load() reads it.
    std::ofstream(menu::file()) << "v4 1 0 0 0 1 1 0 1 100 0 1 60 100 paddesktop\n";
    EXPECT_EQ(menu::load().pad, Pad::Desktop);
    // A missing file gives the default and is no error.
    std::filesystem::remove(menu::file());
    EXPECT_EQ(menu::load().pad, Pad::Tablet);
}

}  // namespace
}  // namespace pad_layout
