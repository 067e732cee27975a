// The main of every test program: whatever the caller's environment holds cannot reach the
// tests. The client's VORN_ switches are removed, and the user folder (HOME, XDG_DATA_HOME)
// points at a folder of the run's own, removed at the end, so no test reads or writes the
// real one, also when a program is started by hand from a shell. The program ends without
// static destructors, under which detached web jobs of a test could still be running.
#include <gmock/gmock.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/log/sites.hpp"
#include "support/sandbox/environment.hpp"
#include "support/sandbox/temp_dir.hpp"

namespace {

// Each test's call sites start their second afresh: the lines an earlier test wrote in the
// same second must not hold back the lines this one reads.
class FreshLogSites : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { engine::log::restart_sites(); }
};

}  // namespace

int main(int argc, char** argv) {
    support::drop_client_switches();
    // Renderers keep their shader caches under the cache folder; it stays where the caller
    // had it, so that a fresh home does not make every run compile them again.
    if (!std::getenv("XDG_CACHE_HOME"))
        if (const char* home = std::getenv("HOME"))
            ::setenv("XDG_CACHE_HOME", (std::filesystem::path(home) / ".cache").c_str(), 1);
    std::optional<support::TempDir> user(std::in_place, "vorn-test-home");
    ::setenv("HOME", (user->path() / "home").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (user->path() / "data").c_str(), 1);
    std::filesystem::create_directories(user->path() / "home");
    std::filesystem::create_directories(user->path() / "data");
    ::testing::InitGoogleMock(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new FreshLogSites);
    const int failed = RUN_ALL_TESTS();
    user.reset();
    // Detached web jobs a test started may still be running: ending without the static
    // destructors keeps them from touching a logger or a TLS library that is gone.
    std::fflush(nullptr);
    std::quick_exit(failed);
}
