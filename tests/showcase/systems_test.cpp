// The showcase's bookkeeping systems in a headless app on a hand-driven clock: "loader.txt"
// read again while it plays, each change logged once; the updater holding the end.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "showcase/systems.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/sandbox.hpp"
#include "tests/showcase/logged.hpp"
#include "update/updater.hpp"
#include "vorn/files.hpp"

namespace showcase {
namespace {

using namespace std::chrono_literals;

// A headless app holding a running boot showcase that ends at 0.5 s. No system is added here; each
// test adds the one it examines.
class ShowcaseApp : public support::Sandbox {
protected:
    ShowcaseApp() : Sandbox("showcase-app", {"VORN_DATA", "VORN_BUNDLE_DATA", "VORN_SHOWCASE"}) {}
    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "data").string());
        std::filesystem::create_directories(root / "data");
        app.add_plugins(engine::app::HeadlessPlugins());
        // The clock moves 100 ms per update and ignores real time, so ten steps are one second
        // however fast the machine is.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(100ms));
        Showcase s;
        s.running = true;
        s.boot = true;
        s.end_at = 0.5f;
        app.insert_resource(std::move(s));
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
    // Looks the resource up again on each call, so a test sees what the systems last wrote.
    const Showcase& show() { return app.world().resource<Showcase>(); }
    engine::app::App app;
};

TEST_F(ShowcaseApp, AnEditOfLoaderTxtIsTakenWithinASecondAndLoggedOnce) {
    support::LogCapture log;
    app.add_systems(engine::app::Update, reread);
    // Long enough for a reread with no file present: the result equals the defaults already held,
    // and an unchanged scene logs nothing.
    steps(15);
    EXPECT_EQ(log.count(logged::showcase::SETTINGS, support::any_text), 0) << "the defaults stay the defaults";
    std::ofstream(vorn::data_dir() / "loader.txt") << "zoom 500\nfade 50 30 120\n";
    // 1.1 s on the app's clock, just over the second within which an edit must be taken.
    steps(11);
    EXPECT_EQ(show().scene.zoom, 500);
    EXPECT_EQ(show().scene.fade, (std::array<float, 3>{50, 30, 99}));
    // Three more seconds with the file untouched: further rereads find the same settings, so the
    // count stays at 1.
    steps(30);
    EXPECT_EQ(log.count(logged::showcase::SETTINGS, support::any_text), 1);
    std::filesystem::remove(vorn::data_dir() / "loader.txt");
    steps(11);
    EXPECT_EQ(show().scene, Scene{}) << "a removed file gives the defaults back";
    EXPECT_EQ(log.count(logged::showcase::SETTINGS, support::any_text), 2);
}

TEST_F(ShowcaseApp, ADownloadHoldsTheEndAndItsEndLetsItGo) {
    update::Updater u("linux", false);
    u.fetching = 9;
    // The updater is moved into the world, so later changes have to go through the resource and
    // not through u.
    app.insert_resource(std::move(u));
    app.add_systems(engine::app::First, watch);
    steps(10);
    EXPECT_TRUE(show().busy);
    // 1.0 is already past the end at 0.5, so busy is the only thing holding the showcase here.
    EXPECT_FALSE(due(show(), 1.0f));
    app.world().resource<update::Updater>().fetching.reset();
    // One update is enough, as watch brings busy in line with the updater when it runs.
    steps(1);
    EXPECT_FALSE(show().busy);
    EXPECT_TRUE(due(show(), 1.0f));
}

}  // namespace
}  // namespace showcase
