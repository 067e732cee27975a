// End to end: the built client on the sample folder against the test server's castle. The
// player points at the Senior and clicks: his window opens and the gate list, statue list and
// tax requests go over the line and their answers are read; the window's close button ends
// the talk. Then the Guardsman: the status is asked and answered, his window opens and the
// registration state follows; walking away ends the talk and closes it. The pictures stay in
// the build folder as siege-client-1.png (the Senior) and siege-client-2.png (the Guardsman),
// the log as siege-client.log.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fstream>
#include <iterator>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/world.hpp"
#include "vorn/texture.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();

std::optional<vorn::Texture> read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
    auto pic = vorn::decode_picture(png);
    return pic ? std::optional(std::move(*pic)) : std::nullopt;
}

// The mean brightness of a box given on the 640 x 480 virtual screen.
double brightness(const vorn::Texture& t, int x0, int y0, int x1, int y1) {
    const double s = t.width / 640.0;
    double sum = 0;
    int n = 0;
    for (int y = int(y0 * s); y < int(y1 * s); ++y)
        for (int x = int(x0 * s); x < int(x1 * s); ++x, ++n)
            for (int c = 0; c < 3; ++c) sum += t.rgba[(std::size_t(y) * t.width + std::size_t(x)) * 4 + c] / 3.0;
    return n ? sum / n : 0;
}

TEST(SiegeClient, TheSeniorAndTheGuardsmanOpenTheirWindowsAndEveryRequestIsAnswered) {
    support::TempDir dir{"vorn-siege"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;
    world.castle = true;
    world.enter = testserver::Spot{testserver::CASTLE_MAP, testserver::CASTLE_X, testserver::CASTLE_Y};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);

    const fs::path shot = BUILD / "siege-client.png", senior_shot = BUILD / "siege-client-1.png",
                   guard_shot = BUILD / "siege-client-2.png";
    fs::remove(senior_shot);
    fs::remove(guard_shot);
    // The close button stands at the bottom left of the side window (x 450 while the column's
    // edge is the screen's).
    const auto env = sample::client_env(dir.path(), *server,
                                        {{"VORN_INPUT", "4 over Senior; 4.5 click; 9 click 481,406; 11 over Guardsman; 11.5 click; "
                                                        "17 move 100,300; 17.5 click"},
                                         {"VORN_SHOT", shot.string()},
                                         {"VORN_SHOT_AT", "8"},
                                         {"VORN_SHOTS", "2"},
                                         {"VORN_SHOT_GAP", "8"}});
    const support::Ran r = sample::run_client(env, BUILD / "siege-client.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {
             "siege: the Senior's window",
             "siege: gate list ([C1, 04, B3, 01])",
             "siege: statue list ([C1, 04, B3, 02])",
             "siege: tax info ([C1, 04, B2, 08])",
             "siege: Npcs(1, [Npc { number: 277",
             "siege: Npcs(1, [Npc { number: 283",
             "siege: Taxes(1, 3, 5, 123456789)",
             "siege: tax rate type 2 3%",
             "siege: window closed, the talk ends",
             "siege: the Guardsman's window, asking the status",
             "siege: status ([C1, 04, B2, 00])",
             "siege: Status(1, Status { state: 1, start: [2027, 1, 1, 0, 0]",
             "owner: \"Wolves\", master: \"Rosk\", left: 3600 })",
             "siege: registration state ([C1, 04, B2, 03])",
             "siege: Registration { result: 0, marks: 0, giving_up: false }",
             "siege: the talk ended, the windows close",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;

    // Each window stands in the right column over the world: its frame differs from the world
    // left of it.
    for (const fs::path& p : {senior_shot, guard_shot}) {
        const auto pic = read(p);
        ASSERT_TRUE(pic) << p;
        EXPECT_GT(std::abs(brightness(*pic, 460, 100, 630, 300) - brightness(*pic, 100, 100, 270, 300)), 5) << p;
    }
}

}  // namespace

namespace {

// The player's clicks: the Senior's taxes tab, the first rate one lower, Apply and Enter send
// the one changed rate; the Guardsman's second tab signs the guild up, and the registration
// the server then reports shows. Pictures: siege-windows-1.png (the Senior's gates with the
// broken gate picked), -2 (his taxes after the change), -3 (the Guardsman after signing up).
TEST(SiegeClient, ThePlayerSetsATaxAndSignsTheGuildUpByClicks) {
    support::TempDir dir{"vorn-siege-windows"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.appear_after = 500ms;
    world.walk_every = 600s;
    world.castle = true;
    world.enter = testserver::Spot{testserver::CASTLE_MAP, testserver::CASTLE_X, testserver::CASTLE_Y};
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const fs::path shot = BUILD / "siege-windows.png";
    for (int i = 1; i <= 3; ++i) fs::remove(BUILD / fmt::format("siege-windows-{}.png", i));
    // The side window's left edge is x 450: the second gate's button at (529, 156), the taxes
    // tab at (574, 32), the first rate's down arrow at (608, 80), Apply at (570, 133), the
    // close button at (463, 392); the Guardsman's second tab at (518, 84), Sign up at (518, 180).
    const auto env = sample::client_env(
        dir.path(), *server,
        {{"VORN_INPUT", "4 over Senior; 4.5 click; 6.5 click 541,168; 8 click 602,43; 9 click 615,92; 10 click 596,144; "
                        "11 key Enter; 13.5 click 481,406; 14.5 over Guardsman; 15 click; 16.5 click 546,95; 17.3 click 544,191"},
         {"VORN_SHOT", shot.string()},
         {"VORN_SHOT_AT", "7.5"},
         {"VORN_SHOTS", "3"},
         {"VORN_SHOT_GAP", "5.5"}});
    const support::Ran r = sample::run_client(env, BUILD / "siege-windows.log");
    ASSERT_EQ(r.code, 0) << r.output;
    for (const char* line : {
             "siege: Gate(1)",
             "siege: SeniorTab(2)",
             "siege: Tax(1, -1)",
             "siege: ApplyTax",
             "siege: yes to question 20",
             "siege: tax ([C1, 09, B2, 09, 01, 00])",
             "siege: TaxChange(1, 1, 2)",
             "siege: GuardTab(1)",
             "siege: Announce",
             "siege: sign up ([C1, 04, B2, 01])",
             "siege: Registration { result: 1, marks: 0, giving_up: false }",
             "siege: the throne seats the hero",
         })
        EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
    // Only the changed rate goes: the second one is left as it was.
    EXPECT_EQ(r.output.find("siege: tax ([C1, 09, B2, 09, 02"), std::string::npos) << r.output;
    for (int i = 1; i <= 3; ++i) EXPECT_TRUE(read(BUILD / fmt::format("siege-windows-{}.png", i))) << i;
    // The Senior's castle map fills the gates tab: its grass is brighter than the pane round it.
    const auto gates = read(BUILD / "siege-windows-1.png");
    ASSERT_TRUE(gates);
    EXPECT_GT(brightness(*gates, 470, 80, 490, 140), brightness(*gates, 470, 250, 490, 290) + 10);
}

// The Guardsman in the marks period (3): the Hawks signed up, two marks of the lord in the bag
// (5 and 0 marks: 6 held); his second tab registers the first (bag position 28), and the count
// the server then reports shows. In the battle (5) his third tab asks the guilds taking part and
// lists the two sides. Pictures: siege-marks.png (the marks tab after registering) and
// siege-battle-guard.png (the sides).
struct PeriodCase {
    std::string_view name;
    std::uint8_t period;
    std::chrono::milliseconds battle_after;
    std::string_view clicks;  // after the talk at 4.5 s
    std::vector<std::string_view> lines;
};

TEST(SiegeClient, TheGuardsmanRegistersMarksInTheirPeriodAndListsTheSidesInTheBattle) {
    const PeriodCase cases[] = {
        {"siege-marks", testserver::CASTLE_MARKS_PERIOD, 0ms, "6.5 click 546,95; 7.5 click 544,211",
         {"siege: GuardTab(1)", "siege: RegisterMark", "siege: register a mark ([C1, 05, B2, 04, 1C])", "siege: Mark(1, 1)"}},
        {"siege-battle-guard", testserver::CASTLE_SIGN_UP, 1ms, "6.5 click 602,95",
         {"siege: GuardTab(2)", "siege: siege guilds ([C1, 03, B5])", "siege: Sides"}},
    };
    for (const PeriodCase& c : cases) {
        SCOPED_TRACE(c.name);
        support::TempDir dir{"vorn-siege-period"};
        ASSERT_TRUE(sample::write(dir / "sample"));
        testserver::WorldOptions world;
        world.appear_after = 500ms;
        world.walk_every = 600s;
        world.castle = true;
        world.castle_period = c.period;
        world.castle_battle_after = c.battle_after;
        if (c.period == testserver::CASTLE_MARKS_PERIOD)
            world.items.insert(world.items.end(), testserver::CASTLE_MARKS.begin(), testserver::CASTLE_MARKS.end());
        world.enter = testserver::Spot{testserver::CASTLE_MAP, testserver::CASTLE_X, testserver::CASTLE_Y};
        auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
        ASSERT_TRUE(server);
        const fs::path shot = BUILD / fmt::format("{}.png", c.name);
        fs::remove(shot);
        const auto env = sample::client_env(dir.path(), *server,
                                            {{"VORN_INPUT", fmt::format("4 over Guardsman; 4.5 click; {}", c.clicks)},
                                             {"VORN_SHOT", shot.string()},
                                             {"VORN_SHOT_AT", "9.5"},
                                             {"VORN_SHOTS", "1"}});
        const support::Ran r = sample::run_client(env, BUILD / fmt::format("{}.log", c.name));
        ASSERT_EQ(r.code, 0) << r.output;
        for (std::string_view line : c.lines) EXPECT_NE(r.output.find(line), std::string::npos) << line << "\n" << r.output;
        EXPECT_TRUE(read(shot));
    }
}

}  // namespace
