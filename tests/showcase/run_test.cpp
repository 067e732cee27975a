// The built client started as a player starts it, against the scripted server on loopback:
// the title showcase plays before the login screen, a key skips it, and the login screen
// then takes the account and password; a forced showcase ignores the keys, and its picture
// is the figure in a clear ellipse on the near-black scene colour.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>

#include "support/sandbox/log_capture.hpp"
#include "tests/dev_client/fixture.hpp"
#include "tests/login/logged.hpp"
#include "tests/showcase/logged.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dev_client::ClientRun;
using dev_client::Outcome;

// The moves (casts and plain attacks) the figure made before the hand-over.
int moves_before_done(const std::string& output) {
    const std::size_t done = output.find("showcase: done, on to the login screen");
    if (done == std::string::npos) return -1;
    const std::string before = output.substr(0, done);
    int n = 0;
    for (std::string_view mark : {"showcase: casts ", "showcase: a plain attack"})
        for (std::size_t at = before.find(mark); at != std::string::npos; at = before.find(mark, at + 1)) ++n;
    return n;
}

// An ordinary start: no developer account, the boot screen and showcase also offscreen. The
// player types at the login form from 2 s + `wait` on.
std::map<std::string, std::string> ordinary(std::string input, int wait_slots) {
    return {{"VORN_USER", ""},
            {"VORN_PASS", ""},
            {"VORN_BOOT", "1"},
            {"VORN_INPUT", std::move(input)},
            {"VORN_TYPE", std::string(std::size_t(wait_slots), '~') + "|~~~~~hero\tsecret|"}};
}

// On the engine's clock (0.1 s a frame) the first figure stands from the first frame, moves
// 1 s later and again 2 to 3 s after that; a boot showcase ends 5 s after its first figure.
// Skipped at 2 s it ends after one move; left alone, after two.
TEST_F(ClientRun, AKeySkipsTheTitleShowcaseAndTheLoginScreenTakesOver) {
    struct Case {
        const char* name;
        const char* input;
        int moves;
    };
    const Case cases[] = {
        {"Escape at 2 s", "2 key Escape", 1},
        {"Space at 2 s", "2 key Space", 1},
        {"no key", "", 2},
    };
    for (const Case& c : cases) {
        // A fresh server each time: its script plays one login, typed after the showcase.
        if (server) server->stop();
        server.reset();
        start_server(true);
        const Outcome r = client(ordinary(c.input, 40), dev_client::Quit{{"login: characters: "}});
        ASSERT_FALSE(r.timed_out) << c.name << "\n" << r.output;
        EXPECT_TRUE(support::logged_in(r.output, logged::showcase::SPOT, support::any_text, support::any_text)) << c.name;
        EXPECT_TRUE(support::logged_in(r.output, logged::showcase::FIGURE, support::any_text, support::any_text)) << c.name;
        EXPECT_EQ(moves_before_done(r.output), c.moves) << c.name << "\n" << r.output;
        const std::size_t done = r.output.find("showcase: done");
        const std::size_t chars = r.output.find("login: characters: ");
        ASSERT_NE(chars, std::string::npos) << c.name;
        EXPECT_LT(done, chars) << c.name << ": the login went through after the hand-over";
    }
}

// The figures placed on their spots.
int figures(const std::string& output) {
    int n = 0;
    for (std::size_t at = output.find("showcase: on Dodiduze's"); at != std::string::npos;
         at = output.find("showcase: on Dodiduze's", at + 1))
        ++n;
    return n;
}

// A figure stands 10 s on the engine's clock: a forced showcase still shows its first at
// 9.5 s and the next at 10.5 s.
TEST_F(ClientRun, EachFigureStandsTenSecondsBeforeTheNextTakesItsPlace) {
    struct Case {
        const char* at;
        int figures;
    };
    std::ofstream(root / "data" / "loader.txt") << "spots 100,100\n";
    for (const Case& c : {Case{"9.5", 1}, Case{"10.5", 2}}) {
        auto vars = ordinary("", 0);
        vars.insert({{"VORN_SHOWCASE", "1"}, {"VORN_SHOT", (root / "figures.png").string()}, {"VORN_SHOT_AT", c.at}});
        const Outcome r = client(vars);
        ASSERT_FALSE(r.timed_out) << r.output;
        EXPECT_EQ(figures(r.output), c.figures) << "a shot at " << c.at << " s\n" << r.output;
    }
}

TEST_F(ClientRun, ADeveloperRunShowsNoShowcase) {
    const Outcome r = client({}, dev_client::Quit{{"login: characters: "}});
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::showcase::SPOT, support::any_text, support::any_text)) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::showcase::DONE)) << r.output;
}

TEST_F(ClientRun, AForcedShowcaseIgnoresKeysAndFramesItsFigureInTheVignette) {
    const fs::path shot = root / "showcase.png";
    std::ofstream(root / "data" / "loader.txt") << "spots 100,100 # one spot\nzoom 1000\n";
    auto vars = ordinary("1 key Escape; 1.5 key Enter", 0);
    vars.insert({{"VORN_SHOWCASE", "1"}, {"VORN_SHOT", shot.string()}, {"VORN_SHOT_AT", "3"}});
    const Outcome r = client(vars);
    ASSERT_FALSE(r.timed_out) << r.output;
    EXPECT_EQ(r.exit_code, 0) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::showcase::DONE)) << r.output;
    EXPECT_FALSE(support::logged_in(r.output, logged::login::CHARACTERS, support::any_text)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::showcase::SPOT, 100, 100)) << r.output;

    const auto bytes = vorn::read(shot);
    ASSERT_TRUE(bytes) << r.output;
    const auto pic = vorn::decode_picture(*bytes);
    ASSERT_TRUE(pic);
    ASSERT_EQ(pic->width, 640u);
    ASSERT_EQ(pic->height, 480u);
    const auto at = [&](std::uint32_t x, std::uint32_t y) {
        const std::size_t i = (std::size_t(y) * pic->width + x) * 4;
        return glm::ivec3(pic->rgba[i], pic->rgba[i + 1], pic->rgba[i + 2]);
    };
    // The corners show the scene colour through the vignette; the middle, above the figure, the ground.
    for (auto [x, y] : {std::pair{2u, 2u}, {637u, 2u}, {2u, 477u}, {637u, 477u}}) {
        const glm::ivec3 c = at(x, y);
        EXPECT_NEAR(c.r, 11, 3) << x << "," << y;
        EXPECT_NEAR(c.g, 12, 3) << x << "," << y;
        EXPECT_NEAR(c.b, 14, 3) << x << "," << y;
    }
    const glm::ivec3 middle = at(320, 200);
    EXPECT_GT(middle.r + middle.g + middle.b, 3 * 40) << "the ground inside the clear ellipse";
}

}  // namespace
