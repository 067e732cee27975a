// The pad drawing in a headless app with the touch plug-in: the eleven pads come with the
// first touch while playing and go with the playing screen, the potion pads wait for the main
// bar to slide half away, a pad under the inventory column hides with one line, and the
// layout line comes once per window size.
#include <gtest/gtest.h>

#include <chrono>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/asset/plugin.hpp"
#include "engine/input/input.hpp"
#include "engine/render/image.hpp"
#include "logged.hpp"
#include "support/sandbox/log_capture.hpp"
#include "touch/pads.hpp"
#include "touch/plugin.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace {

using namespace std::chrono_literals;
using engine::ecs::Entity;
using engine::render::Visibility;
using touch::Pad;

// Runs the touch plug-in without a screen and watches the pads as entities, each carrying a Pad
// and a Visibility. The tests change what the plug-in reads, namely the touch flag, the login
// screen, the bar's slide, the open windows or the window size, then run updates and look at the
// pads or count log lines. Pads exist only after touch_seen is set while playing, so the tests
// that need them set it first.
class PadsApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(40ms));
        app.add_plugins(engine::input::InputPlugin{});
        engine::asset::register_asset<engine::render::Image>(app);
        engine::asset::register_asset<engine::asset::Font>(app);
        app.insert_state(login::Screen::Playing);
        app.init_resource<player::Press>();
        app.add_plugins(touch::TouchPlugin{});
        engine::window::Window w;
        w.resolution = engine::window::WindowResolution::logical(800, 400, 1);
        window = app.world().spawn(std::move(w), engine::window::PrimaryWindow{});
        app.update();
    }
    // Gathers copies in query order, so callers should look pads up by value and not by position.
    std::vector<std::pair<Pad, Visibility>> pads() {
        std::vector<std::pair<Pad, Visibility>> out;
        auto q = app.world().query<const Pad, const Visibility>();
        for (auto [p, v] : q) out.emplace_back(p, v);
        return out;
    }
    // A pad is matched by its whole value. If it is missing the test is marked failed but goes on,
    // since a function with a return value cannot use ASSERT.
    Visibility of(Pad pad) {
        for (auto [p, v] : pads())
            if (p == pad) return v;
        ADD_FAILURE() << "no such pad";
        return Visibility::Inherited;
    }
    // Sets the flag itself, so no finger has to be simulated.
    void touch_seen() { app.world().resource<touch::Fingers>().touch_seen = true; }

    engine::app::App app;
    Entity window;
    support::LogCapture log;
};

TEST_F(PadsApp, TheElevenPadsComeWithAFingerAndGoWithThePlayingScreen) {
    app.update();
    EXPECT_TRUE(pads().empty()) << "no finger yet";
    touch_seen();
    app.update();
    app.update();
    ASSERT_EQ(pads().size(), 11u);
    EXPECT_EQ(of({Pad::Kind::Attack}), Visibility::Inherited);
    // The pad exists but is hidden: potion pads are created with the others and only their
    // visibility follows the bar.
    EXPECT_EQ(of({Pad::Kind::Potion, 0}), Visibility::Hidden) << "the main bar is up";
    // This only requests the new screen; the updates below carry out the change and remove the
    // pads.
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    app.update();
    app.update();
    EXPECT_TRUE(pads().empty());
}

TEST_F(PadsApp, PotionPadsShowOnceTheBarHasSlidHalfAway) {
    touch_seen();
    app.update();
    // Just under half, to pin the limit from below; the next step tests exactly 0.5, which counts
    // as enough.
    app.world().resource<hud::Display>().bar_slid = 0.49f;
    app.update();
    EXPECT_EQ(of({Pad::Kind::Potion, 1}), Visibility::Hidden);
    app.world().resource<hud::Display>().bar_slid = 0.5f;
    app.update();
    EXPECT_EQ(of({Pad::Kind::Potion, 1}), Visibility::Inherited) << "eased 0.5 is enough";
}

TEST_F(PadsApp, APadUnderTheInventoryColumnHidesWithOneLine) {
    touch_seen();
    app.update();
    app.update();
    // The pads are built before the inventory opens, so the Attack pad really turns from shown to
    // hidden.
    windows::Open open;
    open.inventory = true;
    app.world().insert_resource(std::move(open));
    app.world().insert_resource(ui::Panes{});
    app.update();
    app.update();
    EXPECT_EQ(of({Pad::Kind::Attack}), Visibility::Hidden);
    EXPECT_EQ(of({Pad::Kind::Potion, 0}), Visibility::Hidden);
    // Two updates ran with the column open, so a count of 1 means the line marks the change and
    // not each hidden frame.
    EXPECT_EQ(log.count(logged::touch::PAD_HIDDEN, "Attack"), 1) << "once, when it turned hidden";
    EXPECT_EQ(log.count(logged::touch::PAD_HIDDEN, "Slot 3"), 1);
}

TEST_F(PadsApp, TheLayoutLineComesOncePerWindowSize) {
    touch_seen();
    app.update();
    app.update();
    EXPECT_EQ(log.count(logged::touch::LAYOUT), 1);
    // Only the width changes, which is enough for a new layout line.
    app.world().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(900, 400, 1);
    app.update();
    app.update();
    EXPECT_EQ(log.count(logged::touch::LAYOUT), 2);
    app.world().get_mut<engine::window::Window>(window)->resolution = engine::window::WindowResolution::logical(800, 400, 1);
    app.update();
    // The plug-in therefore compares with the last size, not with a list of sizes already logged.
    EXPECT_EQ(log.count(logged::touch::LAYOUT), 3) << "back to the first size is a change too";
}

}  // namespace
