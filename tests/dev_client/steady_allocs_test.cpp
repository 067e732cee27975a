// The built client in a world where nothing new arrives makes no heap allocation of its own in
// a steady frame: the preload library alloc_count counts every allocation frame by frame and
// tells the client's own (the first caller outside the C and C++ runtimes is in the
// executable) from the GL driver's and SDL's. A count over frames, not a time: on a loaded
// machine the frames only come slower.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fixture.hpp"
#include "support/alloc/sites.hpp"
#include "support/paths/paths.hpp"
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
// So is the news fetched on entering, on a thread of its own whose answer (or failure) comes
// when it comes.
// The counting library gathers the call sites of exactly this many frames.
constexpr std::size_t SETTLE = 60, STEADY = 300;

struct Frame {
    std::uint64_t all = 0, ours = 0;
};

// The counts file's lines, "<all> <ours>" a frame.
std::vector<Frame> frames_of(const fs::path& file) {
    std::vector<Frame> out;
    std::ifstream in(file);
    for (Frame f; in >> f.all >> f.ours;) out.push_back(f);
    return out;
}

// The start of the frame pacer's report, and of the line every news fetch ends with.
constexpr std::string_view PACER = "quality: ", NEWS = "web: news: ";

// The part of the loading screen's line before its number: the hero is in the world.
std::string_view entered() {
    const std::string_view l = logged::world::LOADING_SCREEN_LIFTED.text;
    return l.substr(0, l.find('{'));
}

TEST_F(ClientRun, SteadyFramesOfAQuietWorldAllocateNothingOfTheClientsOwn) {
    const fs::path counter = fs::path(support::binary_dir()) / "tests" / "support" / "alloc" / "liballoc_count.so";
    if (!fs::exists(counter)) GTEST_SKIP() << "no allocation counter in this build (the sanitizers bring their own allocator)";
    // The counter counts every thread's allocations in a frame, and the client's background
    // threads (the news fetch and its retries, the network thread) allocate when their work
    // comes, which on a loaded machine falls among the counted frames: until it counts the
    // main thread apart, the check runs only when asked for.
    if (!std::getenv("VORN_STEADY_ALLOCS")) GTEST_SKIP() << "set VORN_STEADY_ALLOCS=1 to run it";
    start_server();
    ASSERT_TRUE(server);
    const fs::path counts = root / "allocs.txt", sites = root / "sites.txt", log = root / "client.log";
    auto vars = run_vars({{"LD_PRELOAD", counter.string()},
                          {"VORN_ALLOC_COUNTS", counts.string()},
                          {"VORN_ALLOC_SITES", sites.string()}});
    // The frame by which the hero entered, the pacer reported and the news came; the first frame counted.
    std::optional<std::size_t> in_world, from;
    const support::Ran r = support::run_until({exe.string()}, vars, log, 120s, [&](const std::string& output) {
        const std::size_t n = frames_of(counts).size();
        if (!in_world && output.find(entered()) != std::string::npos && output.find(PACER) != std::string::npos &&
            output.find(NEWS) != std::string::npos)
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
    ASSERT_TRUE(in_world) << "the hero never entered the world:\n" << r.output;
    ASSERT_TRUE(from) << "the client stopped before its frames settled:\n" << r.output;
    const std::vector<Frame> f = frames_of(counts);
    ASSERT_GE(f.size(), *from + STEADY) << "the client stopped early:\n" << r.output;
    std::string allocating;
    std::uint64_t all = 0;
    for (std::size_t i = *from; i < *from + STEADY; ++i) {
        all += f[i].all;
        if (f[i].ours > 0) allocating += fmt::format(" frame {}: {};", i - *from, f[i].ours);
    }
    EXPECT_TRUE(allocating.empty()) << "the client's own allocations in steady frames:" << allocating
                                    << "\nwhere:\n"
                                    << support::alloc_sites(sites, exe);
    // The counter saw the frames at all: the driver allocates as it draws.
    EXPECT_GT(all, 0u);
}

}  // namespace
