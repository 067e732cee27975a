// Keep-awake follows its option: SDL's screen-saver switch is off while the option is on and
// on again when it goes off; without SDL video there is one warning per switch-on, no retry.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "awake/awake.hpp"
#include "tests/awake/logged.hpp"
#include "awake/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/render/plugin.hpp"
#include "vocab/menu/menu.hpp"
#include "support/sandbox/log_capture.hpp"

namespace awake {

using namespace logged::awake;
namespace {

using namespace engine;

class Awake : public ::testing::Test {
protected:
    void start(bool on) {
        app.add_plugins(render::HeadlessPlugins());
        menu::Menu options;
        options.awake = on;
        app.insert_resource(options);
        app.add_plugins(AwakePlugin{});
        app.update();
    }
    void option(bool on) {
        app.world().resource<menu::Menu>().awake = on;
        app.update();
    }
    app::App app;
};

// SDL video for the test's length (the switch belongs to it).
struct Video {
    Video() : up(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {}
    ~Video() {
        if (up) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    bool up;
};

TEST_F(Awake, TheSwitchFollowsTheOption) {
    Video video;
    if (!video.up) GTEST_SKIP() << "no SDL video here";
    support::LogCapture log;
    start(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(log.count(STAYS_AWAKE), 1);
    app.update();
    EXPECT_EQ(log.count(ANY), 1) << "nothing more while the option stays";
    option(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_EQ(log.count(MAY_SLEEP), 1);
    option(true);
    EXPECT_FALSE(SDL_IsScreenSaverEnabled());
}

TEST_F(Awake, OffAtStartLetsTheComputerSleepWithoutAWord) {
    Video video;
    if (!video.up) GTEST_SKIP() << "no SDL video here";
    SDL_DisableScreenSaver();  // where SDL starts
    support::LogCapture log;
    start(false);
    EXPECT_TRUE(SDL_IsScreenSaverEnabled());
    EXPECT_FALSE(log.has(ANY));
}

TEST_F(Awake, WithoutVideoItWarnsOncePerSwitchOn) {
    if (SDL_WasInit(SDL_INIT_VIDEO)) GTEST_SKIP() << "SDL video is up in this process";
    support::LogCapture log;
    start(true);
    EXPECT_EQ(log.count(NO_VIDEO), 1);
    EXPECT_EQ(log.count(MAY_SLEEP), 1);
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(log.count(NO_VIDEO), 1) << "no retry while the option stays on";
    option(false);
    option(true);
    EXPECT_EQ(log.count(NO_VIDEO), 2);
}

}  // namespace
}  // namespace awake
