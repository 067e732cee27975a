// End to end: the built client on the sample folder against the test server's small world.
// Shift+Z opens the helper's settings window; a click turns "Use potion" off, Close closes
// the window and the settings block the server receives has the potion off. VORN_OPEN opens
// each tab for a look at the window as drawn. With the two-panel layout forced on, the same
// window is the wide panel (x 60 to 640 on this screen): clicked, typed in, pressed on a
// level bar of its potion page and started from its own button, and drawn tab by tab.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/helper_world.hpp"
#include "support/server/world.hpp"
#include "tests/helper_ui/logged.hpp"
#include "ui/text.hpp"
#include "vocab/helper/setup.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Bytes = testserver::Bytes;

const fs::path BUILD = support::binary_dir();

// The settings blocks the client saved, in order.
std::vector<Bytes> blocks(const testserver::Server& server) {
    std::vector<Bytes> out;
    for (const Bytes& f : server.received())
        if (f.size() == testserver::HELPER_BLOCK_FRAME && f[0] == 0xC2 && f[3] == 0xAE) out.push_back(f);
    return out;
}

// The mean brightness of a box of the picture, given on the 640 x 480 virtual screen.
double brightness(const vorn::Texture& t, float x0, float y0, float x1, float y1) {
    const double s = t.width / 640.0;
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += t.rgba[4 * (std::size_t(y) * t.width + std::size_t(x)) + std::size_t(c)];
    return n ? sum / (3.0 * n) : 0;
}

// The share of a box's pixels that are orange (the cost line's colour), virtual coordinates.
int orange_in(const vorn::Texture& t, float x0, float y0, float x1, float y1) {
    int n = 0;
    const double k = t.width / 640.0;
    for (int y = int(y0 * k); y < int(y1 * k); ++y)
        for (int x = int(x0 * k); x < int(x1 * k); ++x) {
            const std::uint8_t* px = &t.rgba[4 * (std::size_t(y) * t.width + std::size_t(x))];
            n += px[0] > 180 && px[1] > 100 && px[2] < 90;
        }
    return n;
}

std::optional<vorn::Texture> picture_of(const fs::path& png_file) {
    std::ifstream in(png_file, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    return vorn::decode_picture(png);
}

helper::Config config_of(const Bytes& frame) { return helper::Config::load(std::span(frame).subspan(4)); }

class HelperUiClient : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample::write(dir / "sample")); }

    std::unique_ptr<testserver::Server> server() {
        testserver::WorldOptions world;
        world.appear_after = 24h;  // nobody about
        world.script.push_back({500ms, testserver::level_up_frame(30)});
        return sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    }
    // One run until its screenshot at `end` seconds; its log and picture stay in the build
    // folder as helper_ui-<name>.log and .png.
    support::Ran play(const testserver::Server& s, const std::string& name, const std::string& input, const std::string& end,
                      std::map<std::string, std::string> more = {}) {
        more.merge(std::map<std::string, std::string>{{"VORN_INPUT", input},
                                                      {"VORN_SHOT", shot(name).string()},
                                                      {"VORN_SHOT_AT", end}});
        return sample::run_client(sample::client_env(dir.path(), s, more), BUILD / ("helper_ui-" + name + ".log"));
    }
    static fs::path shot(const std::string& name) { return BUILD / ("helper_ui-" + name + ".png"); }

    support::TempDir dir{"vorn-helper-ui"};
};

TEST_F(HelperUiClient, ShiftZOpensTheWindowAClickChangesASettingAndClosingSendsIt) {
    auto s = server();
    ASSERT_TRUE(s);
    // Shift+Z; "Use potion" at (L+102, 79) with L = 450; "25" typed over the seconds of
    // "Return home after" (L+116, 151.5); "Setting" (L+130, 94) opens the potion page beside
    // the window, whose mana bar (x 281, 100 wide, y 145) is pressed at 65 of 100; then Close
    // at (L+14, 388).
    const support::Ran r = play(*s, "click",
                                "7 key Shift+z; 8 click 556,86; 8.5 click 572,157; 8.7 key Ctrl+a; 8.8 char 2; 8.9 char 5; "
                                "9.2 click 599,106; 9.6 click 346,153; 10 click 470,400",
                                "11");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::SHIFT_Z, "open")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::CLICKED, "Flag(Potion)")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::FIELD, "away", 25)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::BAR, "Mana", 70)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::STORED, "as the window closed")) << r.output;
    const auto saved = blocks(*s);
    ASSERT_FALSE(saved.empty()) << r.output;
    const helper::Config got = config_of(saved.back());
    EXPECT_FALSE(got.potion) << "the click reached the server";
    EXPECT_EQ(got.home_after, 25) << "the typed number";
    EXPECT_EQ(got.mana_at, 7) << "the level bar";
    EXPECT_TRUE(got.heal) << "nothing else changed";
}

TEST_F(HelperUiClient, TheCornerButtonsStartTheHelperAndOpenTheWindowAndShowTheirKeys) {
    auto s = server();
    ASSERT_TRUE(s);
    // Over the settings button (153..171, 0..13), then a click on it; then the start/stop button.
    const support::Ran r = play(*s, "corner", "7 move 162,6; 8 click 162,6; 9 click 180,6", "11");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::TIP, "settings")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::SETTINGS_BUTTON)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::PLAY_BUTTON)) << r.output;
    std::size_t starts = 0;
    for (const Bytes& f : s->received()) starts += f == Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00};
    EXPECT_EQ(starts, 1u) << "one press, one start";
}

TEST_F(HelperUiClient, EachTabOfTheClassicWindowIsDrawn) {
    for (const char* tab : {"0", "1", "2"}) {
        auto s = server();
        ASSERT_TRUE(s);
        const std::string name = std::string("tab") + tab;
        const support::Ran r = play(*s, name, "", "8", {{"VORN_OPEN", "helper"}, {"VORN_HELPER_TAB", tab}});
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::DEV_OPEN, tab)) << r.output;
        std::ifstream in(shot(name), std::ios::binary);
        const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
        const auto pic = vorn::decode_picture(png);
        ASSERT_TRUE(pic) << name;
        // The selected tab shows the tab picture's lighter lower half; the others its upper one.
        const int chosen = tab[0] - '0';
        for (int i = 0; i < 3; ++i) {
            const float x = 450 + 10 + 57 * float(i);
            const double b = brightness(*pic, x + 4, 49, x + 12, 53);
            const double other = brightness(*pic, 450 + 10 + 57 * float((i + 1) % 3) + 4, 49, 450 + 10 + 57 * float((i + 1) % 3) + 12, 53);
            if (i == chosen) {
                EXPECT_GT(b, other + 8) << name << " tab " << i;
            }
        }
        // The foot's orange cost line: orange pixels where its text runs.
        int orange = 0;
        const double k = pic->width / 640.0;
        for (int y = int(358 * k); y < int(370 * k); ++y)
            for (int x = int(462 * k); x < int(628 * k); ++x) {
                const std::uint8_t* px = &pic->rgba[4 * (std::size_t(y) * pic->width + std::size_t(x))];
                orange += px[0] > 180 && px[1] > 100 && px[2] < 90;
            }
        EXPECT_GT(orange, 20) << name << ": the cost line";
    }
}

// The wide panel on a 640 edge: x 60 to 640, its columns from U 82.8 (inner Y 92.8) and Z 355
// (inner Q 365), each 262.2 wide.
const std::map<std::string, std::string> WIDE{{"VORN_WINDOWS", "optimized"}};

TEST_F(HelperUiClient, TheWidePanelTakesAClickATypedNumberALevelBarAndStartAndClosingSendsThem) {
    auto s = server();
    ASSERT_TRUE(s);
    // "Use potion" (Y, 83.2); the "away" field right of "Return home after" at Y + t + 10, 176.7;
    // "Setting" (245, 85.2) opens the potion page in the panel, whose mana bar (Q, 127.2), 186.2
    // wide, is pressed at 65 %; Back (517.2, 41.2); Start (U, 396); Close (591, 0).
    const float t = 1.2f * ui::text_width("Return home after", false) + 34;
    const std::string away = std::to_string(int(92.8f + t + 10 + 20)) + ",184";
    const support::Ran r = play(*s, "wide-click",
                                "7 key Shift+z; 8 click 100,100; 8.5 click " + away +
                                    "; 8.7 key Ctrl+a; 8.8 char 2; 8.9 char 5; 9.2 click 290,100; 9.6 click 486,138; "
                                    "10 click 567,56; 10.3 click 130,410; 10.8 click 613,18",
                                "11.5", WIDE);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::WIDE, 60, 640)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::SHIFT_Z, "open")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::CLICKED, "Flag(Potion)")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::FIELD, "away", 25)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::BAR, "Mana", 70)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::helper_ui::PLAY_WIDE)) << r.output;
    const auto saved = blocks(*s);
    ASSERT_FALSE(saved.empty()) << r.output;
    const helper::Config got = config_of(saved.back());
    EXPECT_FALSE(got.potion) << "the click reached the server";
    EXPECT_EQ(got.home_after, 25) << "the typed number";
    EXPECT_EQ(got.mana_at, 7) << "the level bar";
    std::size_t starts = 0;
    for (const Bytes& f : s->received()) starts += f == Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00};
    EXPECT_EQ(starts, 1u) << "the panel's Start";
}

TEST_F(HelperUiClient, EachTabOfTheWidePanelIsDrawnAcrossBothPlaces) {
    for (const char* tab : {"0", "1", "2"}) {
        auto s = server();
        ASSERT_TRUE(s);
        const std::string name = std::string("wide") + tab;
        std::map<std::string, std::string> env = WIDE;
        env.merge(std::map<std::string, std::string>{{"VORN_OPEN", "helper"}, {"VORN_HELPER_TAB", tab}});
        const support::Ran r = play(*s, name, "", "8", env);
        ASSERT_EQ(r.code, 0) << r.output;
        const auto pic = picture_of(shot(name));
        ASSERT_TRUE(pic) << name;
        // Tabs 172 wide from x 67: the selected one shows the tab picture's lighter lower half.
        const int chosen = tab[0] - '0';
        auto tab_light = [&](int i) { return brightness(*pic, 67 + 173 * float(i) + 20, 6, 67 + 173 * float(i) + 60, 28); };
        for (int i = 0; i < 3; ++i)
            if (i != chosen) {
                EXPECT_GT(tab_light(chosen), tab_light(i) + 8) << name << " against tab " << i;
            }
        EXPECT_GT(orange_in(*pic, 198, 396, 405, 408), 20) << name << ": the cost line between Start and Reset";
        EXPECT_LT(orange_in(*pic, 462, 358, 628, 370), 5) << name << ": no classic cost line at the right";
    }
}

}  // namespace
