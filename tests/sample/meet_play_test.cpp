// Where the subsystems meet, on the whole sample world with the built client driven by
// scripted clicks and keys: the partner's pin on another map is named in the party window and
// its buttons click; the Wolves' master speaks in a balloon with his guild's lines; the hammer
// is drawn as the pointer while repair is armed at the smith. Logs and pictures stay in the
// build folder as meet-play-<test>.log and .png.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/world.hpp"
#include "vorn/files.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();
using sample::logged;
using sample::test_name;
using sample::pixels;

// The sample world without the friend and trade requests: they ask in message boxes, which
// would stand over the points the script clicks.
testserver::WorldOptions without_requests() {
    testserver::WorldOptions world = testserver::sample_options(false, false);
    world.friend_request_after = 0ms;
    world.trade_after = 0ms;
    return world;
}

support::Ran play(const std::string& name, testserver::WorldOptions world, const std::string& input, std::string_view shot_at,
                  std::map<std::string, std::string> more = {}) {
    more.try_emplace("VORN_LOG", "debug");  // the cursor's and the balloons' lines are debug
    return sample::play_input(name, std::move(world), input, {std::string(shot_at), 2, "1.5"}, std::move(more));
}

// The partner's invitation is taken with the box's OK; two seconds into the party he pings
// beside the hero and pins a tile of Noria. P opens the party window, whose row of his names
// the pin's map; its Rules button clicks as it opens the rules window. The party's shared zen
// is said with what it counts (a bare "250" it was).
TEST(MeetPlay, ThePartnersPinOnAnotherMapIsNamedInThePartyWindow) {
    const std::string name = "meet-play-" + test_name();
    testserver::WorldOptions world = without_requests();
    world.invite_after = 3s;
    world.share_every = 2s;
    world.say_after = 0ms;
    const support::Ran r = play(name, world, "9 click 262,182; 13 key p; 15.5 move 574,406; 16 click 574,406", "14");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "party: .*Rosk")) << "the party formed\n" << r.output;
    EXPECT_TRUE(logged(r.output, R"(party: Rosk's row shows "Marker on Noria")")) << r.output;
    EXPECT_TRUE(logged(r.output, "audio: button click")) << "the Rules button\n" << r.output;
    EXPECT_TRUE(logged(r.output, R"(audio: windows \{.*"party".*\}, the button's click)")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: system line "250 Zen obtained")")) << "the shared zen's line\n" << r.output;
}

// Rosk, the Wolves' master, says a line aloud: his balloon carries his guild's line over his
// name, as his name plate does.
TEST(MeetPlay, TheGuildMastersBalloonCarriesHisGuildsLine) {
    const std::string name = "meet-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(false, false);
    world.invite_after = 0ms;
    world.say_after = 4s;
    const support::Ran r = play(name, world, "", "9.5", {{"VORN_SHOTS", "3"}, {"VORN_SHOT_GAP", "1"}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: Rosk's balloon carries \["\[Wolves\] )")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(actors: name plate of 260 gets the line '\[Wolves\] )")) << r.output;
}

// A click on the smith opens his store beside the bag; L arms the repair and the pointer turns
// into the hammer (the sample's grey "R" pointer), drawn where the pointer rests. The store's
// REP labels stay inside their buttons.
TEST(MeetPlay, TheHammerIsThePointerWhileRepairIsArmed) {
    const std::string name = "meet-play-" + test_name();
    testserver::WorldOptions world = without_requests();
    world.invite_after = 0ms;
    world.say_after = 0ms;
    // The dwellers stay where they stand: the smith's round would take him behind the elemental
    // there.
    world.walk_every = 0ms;
    // The smith stands off the left edge at the start: a click there walks the hero toward him
    // first; the later click on him, wherever the walk ended, opens his store.
    const std::string input = "2 click 80,300; 8 over Hanzo The Blacksmith; 8.5 over Hanzo The Blacksmith; 8.6 click; 12 key l; "
                              "12.5 move 300,250; 13 move 300,250";
    const support::Ran r = play(name, world, input, "14");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "windows: .*Hanzo The Blacksmith")) << "the smith's store opened\n" << r.output;
    EXPECT_TRUE(logged(r.output, "combat: cursor CursorRepair.OZT")) << r.output;
    // The pointer at (300, 250) is screen pixel (480, 400); the arrow's tip is its hot spot. Its
    // grey fill (200, 200, 210 in the picture) shows as (229, 229, 234) on the screen, where the
    // plain pointer would be white.
    const std::size_t grey = pixels(BUILD / (name + "-1.png"), 476, 396, 516, 436, [](int r, int g, int b) {
        return std::abs(r - 229) <= 6 && std::abs(g - 229) <= 6 && std::abs(b - 234) <= 6;
    });
    EXPECT_GT(grey, 60u) << "the hammer's grey arrow under the pointer";
    // The store's two REP buttons (36 x 29 at x 314 and 358, y 391; 1.6 pixels a unit): each
    // pale yellow label stays well inside its face (it stood twice as tall, over the rims).
    for (const float left : {314.0f, 358.0f}) {
        const auto [w, h] = sample::extent(BUILD / (name + "-1.png"), int((left + 3) * 1.6f), int(394 * 1.6f),
                                           int((left + 33) * 1.6f), int(417 * 1.6f),
                                           [](int r, int g, int b) { return r > 230 && g > 225 && b < 215; });
        EXPECT_GT(w, 0) << left;
        EXPECT_LT(w, 36 * 0.7 * 1.6) << "the label's width on the button at " << left;
        EXPECT_LT(h, 29 * 0.4 * 1.6) << "the label's height on the button at " << left;
    }
}

}  // namespace
