// End to end: the built client on the sample folder, the player clicking the server, typing the
// account and picking the character: the login box hides the scene behind it, and on the
// select screen the title keeps above the create card while DELETE and ENTER sit on their
// buttons. Pixels of the 1024 x 768 screenshots, 1.6 of them a virtual unit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <filesystem>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();
constexpr double PX = 1.6;

std::optional<vorn::Texture> picture(const fs::path& png) {
    const auto bytes = vorn::read(png);
    return bytes ? vorn::decode_picture(*bytes) : std::nullopt;
}

const std::uint8_t* at(const vorn::Texture& t, int x, int y) { return &t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4]; }

// The mean red of a box of screen pixels.
double mean_red(const vorn::Texture& t, int x0, int y0, int x1, int y1) {
    double sum = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) sum += at(t, x, y)[0];
    return sum / double((x1 - x0) * (y1 - y0));
}

// The middle x, in screen pixels, of the pixels of the virtual box that `hit` takes; -1 for none.
template <class F>
double middle_x(const vorn::Texture& t, double x0, double y0, double x1, double y1, F hit) {
    int left = -1, right = -1;
    for (int y = int(y0 * PX); y < int(y1 * PX); ++y)
        for (int x = int(x0 * PX); x < int(x1 * PX); ++x)
            if (const std::uint8_t* p = at(t, x, y); hit(p[0], p[1], p[2])) {
                left = left < 0 ? x : std::min(left, x);
                right = std::max(right, x);
            }
    return left < 0 ? -1 : (left + right) / 2.0;
}

// The player picks the server, logs in as hero/secret and clicks Ayla on the select screen;
// pictures at 2.5 s (the login box, before anything is typed) and at 10 s (Ayla picked).
TEST(ScreensRun, TheLoginBoxHidesTheSceneAndTheSelectScreensWordsKeepToTheirPlaces) {
    support::TempDir dir{"vorn-screens"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"));
    ASSERT_TRUE(server);
    const std::string name = "screens-run";
    for (int i = 1; i <= 2; ++i) fs::remove(BUILD / (name + "-" + std::to_string(i) + ".png"));
    const support::Ran r = sample::run_client(
        sample::client_env(dir.path(), *server,
                           {{"VORN_USER", ""},
                            {"VORN_PASS", ""},
                            {"VORN_INPUT", "0.8 click 237,251; 1.4 click 370,239; 8 click 169,287; 8.5 move 600,440"},
                            {"VORN_TYPE", "~~~~hero\tsecret|"},
                            {"VORN_SHOT", (BUILD / (name + ".png")).string()},
                            {"VORN_SHOT_AT", "2.5"},
                            {"VORN_SHOTS", "2"},
                            {"VORN_SHOT_GAP", "7.5"}}),
        BUILD / (name + ".log"));
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(sample::logged(r.output, "login: login box up")) << r.output;
    ASSERT_TRUE(sample::logged(r.output, R"(login: characters: \[.*"Ayla".*\])")) << r.output;
    const fs::path select = BUILD / (name + "-2.png");
    const auto login_pic = picture(BUILD / (name + "-1.png")), select_pic = picture(select);
    ASSERT_TRUE(login_pic && select_pic) << "the two pictures";

    // Where the scene's two lamps glow behind the box, the box shows its own colour, as it does
    // over the dark scene under its fields: the glow came through it.
    const double own = mean_red(*login_pic, 400, 600, 480, 625);
    for (const auto& [x0, y0, x1, y1] : {std::array{635, 496, 700, 512}, std::array{420, 402, 455, 418}})
        EXPECT_NEAR(mean_red(*login_pic, x0, y0, x1, y1), own, 15) << "the scene through the login box at " << x0 << "," << y0;

    // The create card's top (y 30 to 70), below the title ornament's band: no gold letter of
    // the title lies there (the title's lower half did), and NEW HERO stands below it.
    const auto gold = [](int r, int g, int b) { return r > 235 && g > 215 && b > 160 && b < 230; };
    EXPECT_EQ(sample::pixels(select, int(238 * PX), int(31 * PX), int(402 * PX), int(70 * PX), gold), 0u)
        << "the title over the create card";
    EXPECT_GT(sample::pixels(select, int(238 * PX), int(71 * PX), int(402 * PX), int(95 * PX), gold), 50u) << "NEW HERO";
    EXPECT_GT(sample::pixels(select, int(200 * PX), 0, int(440 * PX), int(28 * PX), gold), 200u) << "CHARACTERS";

    // DELETE and ENTER each stand in the middle of a button face of their own on their panels.
    const auto white = [](int r, int g, int b) { return r > 240 && g > 240 && b > 240; };
    const auto red = [](int r, int g, int b) { return r > g + 40 && r > b + 40; };
    const auto green = [](int r, int g, int b) { return g > r + 40 && g > b + 40; };
    const double del_word = middle_x(*select_pic, 1, 135, 178, 170, white), del_face = middle_x(*select_pic, 1, 135, 178, 170, red);
    ASSERT_GT(del_word, 0) << "DELETE shows";
    EXPECT_GT(del_face, 0) << "its button";
    EXPECT_NEAR(del_word, del_face, 3) << "DELETE in the middle of its button";
    const double ok_word = middle_x(*select_pic, 462, 135, 639, 170, white), ok_face = middle_x(*select_pic, 462, 135, 639, 170, green);
    ASSERT_GT(ok_word, 0) << "ENTER shows";
    EXPECT_GT(ok_face, 0) << "its button";
    EXPECT_NEAR(ok_word, ok_face, 3) << "ENTER in the middle of its button";
}

}  // namespace
