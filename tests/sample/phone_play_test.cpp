// A player in phone mode with a mouse and keys (no on-screen keyboard comes up here) opens the
// chat line: the line stands above the main bar, which keeps its skills in view, and its close
// button shows its one X; with the chat in its split column and a finger on the screen, the
// column ends above the bar's row and stands on black there, not on a stale picture of the
// world. The pictures stay as phone-play-<test>-<n>.png in the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using sample::logged;

const fs::path BUILD = support::binary_dir();

// The 800 x 400 window of the phone runs shows the 640 x 480 virtual screen at 400 / 480 from
// x = (800 - 640 x 400 / 480) / 2.
constexpr double S = 400.0 / 480.0, X0 = (800 - 640 * S) / 2;
int px(double x) { return int(X0 + x * S); }
int py(double y) { return int(y * S); }

// Pixels of the box (virtual) that differ between two pictures by more than a shade.
std::size_t changed(const fs::path& a, const fs::path& b, double x0, double y0, double x1, double y1) {
    const auto one = vorn::read(a), two = vorn::read(b);
    const auto p = one ? vorn::decode_picture(*one) : std::nullopt, q = two ? vorn::decode_picture(*two) : std::nullopt;
    if (!p || !q || p->width != q->width || p->height != q->height) return ~std::size_t{0};
    std::size_t n = 0;
    for (int y = py(y0); y < py(y1); ++y)
        for (int x = px(x0); x < px(x1); ++x) {
            const std::size_t i = (std::size_t(y) * p->width + std::size_t(x)) * 4;
            n += std::abs(int(p->rgba[i]) - int(q->rgba[i])) + std::abs(int(p->rgba[i + 1]) - int(q->rgba[i + 1])) > 40;
        }
    return n;
}

TEST(PhonePlay, TheOpenChatLineStandsAboveTheBarWithOneCloseButton) {
    support::TempDir dir("vorn-phone-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 24h;  // nobody about: the bar shows only what the hero does
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string name = "phone-play-" + sample::test_name();
    // Enter opens the line (the phone's Chat key sends the same); a picture before and after.
    const support::Ran r = sample::phone_run(dir.path(), *server, name, "7 key Enter", {"6.5", 2, "1.5"});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "phone: keyboard up \\(chat line opened\\)")) << r.output;
    const fs::path before = BUILD / (name + "-1.png"), after = BUILD / (name + "-2.png");
    // The bar's left half, under where the line's 47 rows would lie if they ended on the window's foot.
    const double bar = (270 - 5) * (475 - 435) * S * S;
    EXPECT_LT(double(changed(before, after, 5, 435, 270, 475)), 0.1 * bar) << "the bar is not covered by the line";
    EXPECT_GT(double(changed(before, after, 5, 386, 270, 427)), 0.3 * bar) << "the line came, above the bar";
    // The close button (284..325 x 388..422) holds one X, about half its width across, not a
    // row of three of them.
    const auto gold = [](int r, int g, int b) { return r > 200 && g > 170 && b < 160 && b > 60; };
    const auto [w, h] = sample::extent(after, px(284), py(388), px(325), py(422), gold);
    EXPECT_GT(w, 0) << "the X is drawn";
    EXPECT_LT(w, int(0.7 * (px(325) - px(284)))) << "one X, not a grid of them (" << w << " x " << h << ")";
}

TEST(PhonePlay, UnderTheSplitColumnTheScreenIsBlack) {
    support::TempDir dir("vorn-phone-play");
    ASSERT_TRUE(sample::write(dir / "sample"));
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), {});
    ASSERT_TRUE(server);
    const std::string name = "phone-play-" + sample::test_name();
    // The tap makes the screen a touch screen: the column then stops above the bar's row.
    const support::Ran r = sample::phone_run(dir.path(), *server, name, "5 ptap 120,300", {"7", 1, "1"},
                                             {{"VORN_SIZE", "844x390"}, {"VORN_CHAT_LAYOUT", "split"}, {"VORN_CHAT", "1"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "chat: split column at .*x429")) << r.output;
    // The world draws on x 0 to 544; the column ends at y 347.
    const auto lit = [](int r, int g, int b) { return r + g + b > 24; };
    const fs::path shot = BUILD / (name + ".png");
    EXPECT_LT(sample::pixels(shot, 548, 352, 844, 390, lit), 50u) << "below the column, right of the world: black";
    EXPECT_GT(sample::pixels(shot, 4, 4, 540, 340, lit), 100000u) << "the world is drawn";
}

}  // namespace
