// A player on the sample world in the places of the Zeruz Ozedar and Dizizi events: on the
// Zeruz Ozedar floor the rings fall one by one under their warning smoke until only the last
// floor stands; beside a Dizizi gate an Illusion raises its magic ward, which breaks into stone
// chips when the server ends it. The logs and pictures stay in the build folder as
// zeruz-play.log, zeruz-play-<n>.png, dizizi-play.log and dizizi-play-<n>.png.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <fmt/format.h>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/events_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "tests/effects/logged.hpp"
#include "tests/events/logged.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using support::any_text;

const fs::path BUILD = support::binary_dir();

// The built client on the sample world entering at `at`, with `shots` pictures from `from` s
// on, `gap` s apart; the run ends a second after the last.
support::Ran play(const std::string& name, testserver::Spot at, int shots, std::string_view from = "4",
                  std::string_view gap = "1.5") {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.enter = at;
    return sample::play_sample(name, std::move(world), shots, from, gap);
}

TEST(ZeruzPlay, TheFloorFallsRingByRingUntilTheLastFloorStands) {
    const auto& spot = testserver::EVENT_SPOTS[2];
    const support::Ran r = play("zeruz-play", {spot.map, spot.x, spot.y}, 7);
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::events::RING_WARNED, 1)) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, logged::events::FLOOR_DRAWN, any_text, "001"));
    EXPECT_TRUE(support::logged_in(r.output, logged::events::FLOOR_DRAWN, any_text, "111")) << "only the last floor stands";
}

TEST(ZeruzPlay, BesideADiziziGateAWardShinesAndBreaksWhenTheServerEndsIt) {
    const auto& m = testserver::DIZIZI_WARDED;
    // The server ends the ward 4 s after the hero enters, which a loaded machine may take
    // seconds to reach: the pictures, and the run, go on till 12 s.
    const support::Ran r = play("dizizi-play", {24, 128, 128}, 3, "8", "2");
    ASSERT_EQ(r.code, 0) << r.output;
    using namespace logged::effects;
    // Its shell waits for the model, which a loaded machine may still be reading when the ward
    // comes: the in-process run checks the shell.
    EXPECT_TRUE(support::logged_in(r.output, WARD_ON, m.number, "magic")) << r.output;
    EXPECT_TRUE(support::logged_in(r.output, WARD_ENDS, m.number, 201));
    EXPECT_TRUE(support::logged_in(r.output, WARD_BREAKS, m.number, "magic", any_text));
}

}  // namespace
