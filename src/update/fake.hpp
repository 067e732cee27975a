// Developer fakes of the updater: a download of a given size and length played through the
// update job's own messages (VORN_FAKE_UPDATE, the screen's buttons), and the platform text of
// VORN_FAKE_NEWER and VORN_WATCH. Nothing here touches the network or the disk.
#pragma once

#include "update/updater.hpp"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace update {

// A fake download: "MB[,SECONDS[,fail]]".
struct FakeSpec {
    double mb = 150.0;      // when the first item does not parse
    double seconds = 8.0;   // when the second is missing or does not parse
    bool fail = false;      // the third item is exactly "fail"
};

FakeSpec fake_spec(std::string_view spec);

// The fake's plan: steps of 100 ms, the bytes in all, and after how many steps it fails.
struct FakePlan {
    std::uint64_t steps = 1;
    std::uint64_t total = 0;
    std::optional<std::uint64_t> fails_after;  // the first k with 2 k >= steps, when failing
};
FakePlan fake_plan(const FakeSpec& s);

// The progress message of step k (1-based) of the plan.
Msg::Progress fake_step(const FakePlan& plan, std::uint64_t k);

// The build the fake pretends to download: one above this client's own.
std::uint64_t fake_build();

// Starts the fake's thread after its first messages; returns at once. `pause_ms` is the wait
// before each step (100; tests pass 0).
void fake(std::string_view spec, const Sender& tx, const std::shared_ptr<Jobs>& jobs, int pause_ms = 100);

// The platform a developer text names ("ios", "macos", "web", "android", "windows") and
// whether a later item is exactly "refused"; none for any other first item.
std::optional<std::pair<std::string, bool>> fake_newer(std::string_view text);

// `spec` without any ",fail" in it (a retried failing fake succeeds).
std::string without_fail(std::string_view spec);

// The shortest decimal form of `v` ("150" for 150.0, "2.5").
std::string shortest(double v);

}  // namespace update
