// The built client in a world where nothing new arrives, quiet or with figures standing round
// the hero, makes no heap allocation of its own in a steady frame: the preload library
// alloc_count counts every allocation frame by frame and tells the client's own (the first
// caller outside the C and C++ runtimes is in the executable) from the GL driver's and SDL's,
// and the main thread's from the background threads', whose work comes when it comes. A count
// over frames, not a time: on a loaded machine the frames only come slower.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "chat/display.hpp"
#include "fixture.hpp"
#include "support/alloc/sites.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/standing.hpp"
#include "support/sandbox/spawn.hpp"
#include "tests/world/logged.hpp"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using dev_client::ClientRun;

// Frames after entering that may still do first things (the first sounds, the pictures and
// models of the view, the window's first layouts), then the frames that must allocate nothing.
// The frame pacer's report, logged every ten seconds or so, is a first thing too: its first
// line adds its site to the log's table, and on a loaded machine 360 frames outlast ten seconds.
// The counting library gathers the call sites of exactly this many frames.
constexpr std::size_t SETTLE = 60, STEADY = 300;

// Work the client does once a minute of its clock, which is no steady frame: the news fetched
// and the chat's purge list asked for, each started on the main thread. Each ends with a line
// (in this world without a web front, a failure's); the frames counted lie between two rounds.
// A minute is 600 frames at the fixture's step of 100 ms; the margin covers a round's line
// coming a little after its start.
constexpr std::size_t MINUTE = 600, MARGIN = 60;
constexpr std::string_view NEWS = "web: news: ", PURGE = "chat: purge list: ";

struct Frame {
    std::uint64_t all = 0, ours = 0, main = 0;
};

// The counts file's lines, "<all> <ours> <ours on the main thread>" a frame.
std::vector<Frame> frames_of(const fs::path& file) {
    std::vector<Frame> out;
    std::ifstream in(file);
    for (Frame f; in >> f.all >> f.ours >> f.main;) out.push_back(f);
    return out;
}

// A piece of the frame pacer's report that no other quality line holds (the 3D view's own
// size is logged as it enters the world).
constexpr std::string_view PACER = "a frame's work";

std::size_t times_in(std::string_view output, std::string_view text) {
    std::size_t n = 0;
    for (auto at = output.find(text); at != std::string_view::npos; at = output.find(text, at + text.size())) ++n;
    return n;
}

// The frame by which a once-a-minute line was last seen.
struct Round {
    std::string_view line;
    std::size_t seen = 0;
    std::optional<std::size_t> at;
    void look(std::string_view output, std::size_t frame) {
        if (const std::size_t n = times_in(output, line); n > seen) {
            seen = n;
            at = frame;
        }
    }
    // The frames from `frame` to its end all come before the next round.
    bool clear_of(std::size_t frame, std::size_t frames) const {
        return at && frame + frames + MARGIN < *at + MINUTE;
    }
};

// The part of the loading screen's line before its number: the hero is in the world.
std::string_view entered() {
    const std::string_view l = logged::world::LOADING_SCREEN_LIFTED.text;
    return l.substr(0, l.find('{'));
}

const fs::path& counter() {
    static const fs::path c = fs::path(support::binary_dir()) / "tests" / "support" / "alloc" / "liballoc_count.so";
    return c;
}

// Runs the client of `exe` with the counter, its user files under `root` and `vars`, and
// checks its steady frames on the main thread.
void expect_steady_frames(const fs::path& root, const fs::path& exe, std::map<std::string, std::string> vars) {
    const fs::path counts = root / "allocs.txt", sites = root / "sites.txt", log = root / "client.log";
    vars["LD_PRELOAD"] = counter().string();
    vars["VORN_ALLOC_COUNTS"] = counts.string();
    vars["VORN_ALLOC_SITES"] = sites.string();
    // The frame by which the hero entered and the pacer reported with the frames to come clear
    // of the minute's rounds; the first frame counted.
    std::optional<std::size_t> in_world, from;
    Round rounds[] = {Round{.line = NEWS, .at = {}}, Round{.line = PURGE, .at = {}}};
    // The chat strip's lines of the arrival leave it after a wall-clock time, each a redraw of
    // the strip: on a loaded machine the frames counted would outlast them.
    std::optional<std::chrono::steady_clock::time_point> entered_at;
    const auto strip_cleared = [&] {
        return entered_at && std::chrono::steady_clock::now() - *entered_at >
                                 std::chrono::duration<float>(chat::RECENT_SECS) + std::chrono::seconds(3);
    };
    const support::Ran r = support::run_until({exe.string()}, vars, log, 120s, [&](const std::string& output) {
        const std::size_t n = frames_of(counts).size();
        for (Round& round : rounds) round.look(output, n);
        const auto clear = [&](const Round& round) { return round.clear_of(n, SETTLE + STEADY); };
        if (!entered_at && output.find(entered()) != std::string::npos) entered_at = std::chrono::steady_clock::now();
        if (!in_world && strip_cleared() && output.find(PACER) != std::string::npos && std::ranges::all_of(rounds, clear))
            in_world = n;
        // The library gathers call sites from the frame after it sees this file: the frames
        // counted start here too, so the sites are those of the frames counted (give or take one).
        if (in_world && !from && n >= *in_world + SETTLE) {
            from = n;
            std::ofstream(sites.string() + ".go") << "go";
        }
        // The sites file is written once the library has gathered its frames.
        return from && n >= *from + STEADY && fs::exists(sites);
    });
    ASSERT_TRUE(in_world) << "the hero never entered the world, or the minute's rounds never left room:\n" << r.output;
    ASSERT_TRUE(from) << "the client stopped before its frames settled:\n" << r.output;
    const std::vector<Frame> f = frames_of(counts);
    ASSERT_GE(f.size(), *from + STEADY) << "the client stopped early:\n" << r.output;
    std::string allocating;
    std::uint64_t all = 0;
    std::size_t frames_allocating = 0;
    for (std::size_t i = *from; i < *from + STEADY; ++i) {
        all += f[i].all;
        if (f[i].main == 0) continue;
        // The first few are enough to see a pattern: a planted allocation shows in every frame.
        if (++frames_allocating <= 20) allocating += fmt::format(" frame {}: {};", i - *from, f[i].main);
    }
    EXPECT_EQ(frames_allocating, 0u) << "the client's own allocations on the main thread in steady frames:" << allocating
                                    << "\nwhere:\n"
                                    << support::alloc_sites(sites, exe, support::Threads::main);
    // The counter saw the frames at all: the driver allocates as it draws.
    EXPECT_GT(all, 0u);
}

TEST_F(ClientRun, SteadyFramesOfAQuietWorldAllocateNothingOfTheClientsOwn) {
    if (!fs::exists(counter())) GTEST_SKIP() << "no allocation counter in this build (the sanitizers bring their own allocator)";
    start_server();
    ASSERT_TRUE(server);
    expect_steady_frames(root.path(), exe, run_vars({}));
}

// The same with standing figures round the hero: every system that runs once a figure (posing,
// tags, shadows, sounds, levels of detail) runs in every frame counted, so a list made for each
// figure shows as fifty allocations a frame.
TEST_F(ClientRun, SteadyFramesWithFiguresRoundTheHeroAllocateNothingOfTheClientsOwn) {
    if (!fs::exists(counter())) GTEST_SKIP() << "no allocation counter in this build (the sanitizers bring their own allocator)";
    constexpr std::size_t FIGURES = 50;
    // The flooding monster's kind, a few to a tile round the hero.
    for (const auto& body : sample::standing_listings(FIGURES, {dev_client::FLOODER}, 4, 3))
        world.insert(world.begin(), testserver::send(testserver::frame(0xC2, body)));
    start_server();
    ASSERT_TRUE(server);
    expect_steady_frames(root.path(), exe, run_vars({}));
}

}  // namespace
