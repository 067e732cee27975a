// The terminal at the default level: with the hero standing idle in the sample world while
// everything the sample server plays goes on round him (the dwellers, the timed buffs, the
// whispers, the requests, a pack of monsters passing), the client says at most about a line a
// second; what repeats per frame, per item, per monster or per event is at debug level.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

const fs::path BUILD = support::binary_dir();

// The wall-clock second of a log line ("12:34:56.789 info ..."), and whether it is info.
struct Stamped {
    double at = 0;
    bool info = false;
    std::string text;
};

std::vector<Stamped> stamped(const std::string& output) {
    static const std::regex line(R"(^(\d\d):(\d\d):(\d\d\.\d+) (\w+) (.*)$)");
    std::vector<Stamped> out;
    std::istringstream in(output);
    for (std::string l; std::getline(in, l);) {
        std::smatch m;
        if (!std::regex_match(l, m, line)) continue;
        const double at = std::stod(m[1]) * 3600 + std::stod(m[2]) * 60 + std::stod(m[3]);
        out.push_back({at, m[4] == "info", m[5]});
    }
    return out;
}

// A pack of hounds already about walks into view in the middle of the stretch, takes a step
// and goes again: what a crowd's every member does is a debug line.
constexpr std::uint16_t PACK = 24, PACK_FIRST = 0x0480;
void pack_comes_and_goes(testserver::WorldOptions& world) {
    using namespace std::chrono_literals;
    testserver::Bytes in_view{0x13, std::uint8_t(PACK)};
    std::vector<testserver::TimedFrame> walks, gone;
    for (std::uint16_t i = 0; i < PACK; ++i) {
        const std::uint16_t id = PACK_FIRST + i;
        const std::uint8_t x = std::uint8_t(124 + i % 6), y = std::uint8_t(131 + i / 6);
        in_view.insert(in_view.end(), {std::uint8_t(id >> 8), std::uint8_t(id), 0, 1, x, y, x, y, 0x00, 0x00});
        walks.push_back({22s, testserver::walk_frame(id, {x, y}, {x, std::uint8_t(y + 1)})});
        gone.push_back({26s, testserver::gone_frame(id)});
    }
    world.script.push_back({20s, testserver::frame(0xC2, in_view)});
    world.script.insert(world.script.end(), walks.begin(), walks.end());
    world.script.insert(world.script.end(), gone.begin(), gone.end());
    // The server plays its script in order of time.
    std::ranges::stable_sort(world.script, {}, &testserver::TimedFrame::at);
}

TEST(QuietTerminal, AnIdleStretchInTheSampleWorldSaysAtMostALineASecond) {
    support::TempDir dir{"vorn-quiet"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world = testserver::sample_options(false, false);
    pack_comes_and_goes(world);
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), std::move(world));
    ASSERT_TRUE(server);
    // Real time, as a player's: the server's goings-on come by the wall clock.
    const auto env = sample::client_env(dir.path(), *server,
                                        {{"VORN_CHAR", "Ayla"},
                                         {"VORN_TIME_STEP", ""},
                                         {"VORN_SHOT", (BUILD / "quiet.png").string()},
                                         {"VORN_SHOT_AT", "50"}});
    const support::Ran r = sample::run_client(env, BUILD / "quiet.log");
    ASSERT_EQ(r.code, 0) << r.output;

    const std::vector<Stamped> lines = stamped(r.output);
    std::optional<double> playing;
    for (const Stamped& s : lines)
        if (!playing && s.text.starts_with("server: playing as Ayla")) playing = s.at;
    ASSERT_TRUE(playing) << r.output;
    // From 8 s after entering (the arrivals are over) for 30 s.
    constexpr double FROM = 8, SPAN = 30;
    ASSERT_GE(lines.back().at, *playing + FROM + SPAN) << "the run ended before the stretch was over\n" << r.output;
    std::string said;
    int n = 0;
    // The run's own reports of the client's clock to the test world are no line a player sees.
    const auto own = [](const Stamped& s) { return s.text.starts_with("dev: VORN_SEND "); };
    for (const Stamped& s : lines)
        if (s.info && !own(s) && s.at >= *playing + FROM && s.at < *playing + FROM + SPAN) {
            ++n;
            said += s.text + "\n";
        }
    EXPECT_LE(n, int(SPAN)) << "info lines in " << SPAN << " s of standing idle:\n" << said;
}

}  // namespace
