// Leaving the game: the countdown with the wait for a respawn, what each leave does to the
// line and the app, the wait for the server after a return to character selection, the input
// freeze, the clean-up when play ends, the server's key configuration, the first-start sound
// question and VORN_OPEN.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/base/env.hpp"
#include "menu/systems.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/menu/fixture.hpp"
#include "tests/menu/logged.hpp"
#include "vorn/files.hpp"

namespace menu {

using namespace logged::menu;
namespace {

using menu_test::Entity;
namespace eui = engine::ui;
namespace input = engine::input;

// [SECTION] The countdown, frame by frame

struct Step {
    // Added to a click time of 100 s in run(), so 2.5 is a frame at clock 102.5.
    float at;                   // seconds after the click
    // Three states: true holds the leave back, while false and no hero both let it go at five
    // seconds.
    std::optional<bool> dead;   // the hero's dead flag; none without a hero
    Leave want;
    // Compared only for a Wait result; the 0 in a leaving row is filler.
    std::uint8_t count;         // leave_count after the frame
};

// Plays the steps in order on one Menu, because each call to countdown_step builds on the count
// the last one left. The list has to end with a leaving step: the checks after the loop expect the
// countdown to be over.
void run(std::uint8_t kind, std::initializer_list<Step> steps) {
    Menu m;
    m.game_open = true;
    // The state just after a click: the full count of 5 and the time it was clicked. The kind
    // picks the end: 0 exits, 1 goes to the server list, 2 to character selection.
    m.leave = kind, m.leave_at = 100, m.leave_count = 5;
    for (const Step& s : steps) {
        const Leave got = countdown_step(m, 100 + s.at, s.dead);
        EXPECT_EQ(got, s.want) << "at " << s.at;
        if (got == Leave::Wait) { EXPECT_EQ(m.leave_count, s.count) << "at " << s.at; }
    }
    // 255 means that no leave is running; 0 can't mean that, as it stands for the exit.
    EXPECT_EQ(m.leave, 255);
    EXPECT_FALSE(m.game_open);
}

TEST(Countdown, ALivingHeroLeavesAfterFiveSeconds) {
    support::LogCapture log;
    // The count is the time left rounded up: at 0.9 s, 4.1 s are left and it still shows 5; at 2.5
    // s it shows 3, at 4.99 s it shows 1.
    run(0, {{0, false, Leave::Wait, 5}, {0.9f, false, Leave::Wait, 5}, {1, false, Leave::Wait, 4},
            {2.5f, false, Leave::Wait, 3}, {3, false, Leave::Wait, 2}, {4.99f, false, Leave::Wait, 1},
            {5, false, Leave::Exit, 0}});
    EXPECT_EQ(log.count(LEAVING_IN), 4) << "one line per change: 4, 3, 2, 1";
}

// Death doesn't stop the count, only the leave: it runs down to 0 and stays there. Once the five
// seconds are over, the first frame with a living hero leaves at once, here at 8 s.
TEST(Countdown, ADeadHeroHoldsTheLeaveUntilTheRespawnOrTwelveSeconds) {
    support::LogCapture log;
    run(2, {{4, true, Leave::Wait, 1}, {5, true, Leave::Wait, 0}, {7, true, Leave::Wait, 0}, {8, false, Leave::ToSelect, 0}});
    // Two frames wait at 0, at 5 s and 7 s, but the line is logged once. This is checked before
    // the next run, which would add to the same capture.
    EXPECT_EQ(log.count(WAITS_FOR_RESPAWN), 1);
    // The limit counts from the click, not from the end of the countdown: 11.9 s still waits, 12 s
    // leaves with the hero dead.
    run(1, {{11.9f, true, Leave::Wait, 0}, {12, true, Leave::ToServers, 0}});
    run(2, {{5, std::nullopt, Leave::ToSelect, 0}});  // without a hero nothing waits
}

TEST(Countdown, ItsLinesSayWhereTheLeaveGoes) {
    support::LogCapture log;
    // No frame falls on the fifth second; a late one, at 6 s, must leave just the same.
    run(1, {{1, false, Leave::Wait, 4}, {6, false, Leave::ToServers, 0}});
    EXPECT_TRUE(log.has(LEAVING_IN, 4, "Moving back to server selection window. (4)"));
}

// [SECTION] In the app

class Leaving : public menu_test::MenuApp {
protected:
    // Gives the running app a loose connection as its server. Only `net` moves into the app; the
    // fixture keeps `packets`, from which sent() reads what the app wrote.
    void start_line() {
        start();
        line.in_world->store(true);
        w().insert_resource(online::Server{std::move(line.net)});
    }
    // Empties the queue, so a second call returns only packets sent since the first. Keep the
    // result if more than one check needs it.
    std::vector<std::vector<std::uint8_t>> sent() {
        std::vector<std::vector<std::uint8_t>> out;
        while (auto p = line.packets.try_recv()) out.push_back(*p);
        return out;
    }
    net::Net::Loose line = net::Net::loose();
};

TEST_F(Leaving, ExitLogsOutAndEndsTheApp) {
    start_line();
    // Dating the click five seconds back on the app's own clock makes the next frame the leaving
    // one, with no real waiting.
    m().leave = 0, m().leave_at = w().resource<Time>().elapsed_secs() - 5, m().leave_count = 1, m().game_open = true;
    frame();
    const auto packets = sent();
    ASSERT_FALSE(packets.empty());
    // The last byte tells the leaves apart: 0 here for the exit, 1 for character selection in the
    // next test.
    EXPECT_EQ(packets.front(), (std::vector<std::uint8_t>{0xC3, 0x05, 0xF1, 0x02, 0x00}));
    EXPECT_EQ(w().resource<engine::ecs::Messages<engine::app::AppExit>>().size(), 1u);
    EXPECT_FALSE(m().game_open);
}

TEST_F(Leaving, CharacterSelectionWaitsForTheServerTenSeconds) {
    start_line();
    m().leave = 2, m().leave_at = w().resource<Time>().elapsed_secs() - 5, m().leave_count = 1;
    frame();
    EXPECT_EQ(sent(), (std::vector<std::vector<std::uint8_t>>{{0xC3, 0x05, 0xF1, 0x02, 0x01}}));
    EXPECT_TRUE(w().resource<BackWait>().waiting);
    // Ages the wait by ten seconds instead of running frames for that long; the next frame then
    // gives up and asks for the server list.
    w().resource<BackWait>().since -= 10;
    frame();
    EXPECT_FALSE(w().resource<BackWait>().waiting);
    EXPECT_EQ(w().resource<engine::ecs::Messages<login::ToServerList>>().size(), 1u);
}

TEST_F(Leaving, KeysAndClicksAreClearedWhileItCounts) {
    start();
    using engine::input::ButtonInput;
    // A click time far in the future keeps the countdown running for the whole test.
    m().leave = 0, m().leave_at = 1e9f;  // far from leaving
    w().resource<ButtonInput<engine::input::KeyCode>>().press(engine::input::KeyCode::KeyA);
    w().resource<ButtonInput<engine::input::MouseButton>>().press(engine::input::MouseButton::Left);
    frame();
    EXPECT_FALSE(w().resource<ButtonInput<engine::input::KeyCode>>().pressed(engine::input::KeyCode::KeyA));
    EXPECT_FALSE(w().resource<ButtonInput<engine::input::MouseButton>>().pressed(engine::input::MouseButton::Left));
    // With no leave running, the same key press has to survive the frame.
    m().leave = 255;
    w().resource<ButtonInput<engine::input::KeyCode>>().press(engine::input::KeyCode::KeyA);
    frame();
    EXPECT_TRUE(w().resource<ButtonInput<engine::input::KeyCode>>().pressed(engine::input::KeyCode::KeyA));
}

TEST_F(Leaving, LeavingPlayEndsTheCountdownAndEveryOverlay) {
    start();
    m().game_open = m().options_open = m().move_open = m().bar_menu = true;
    m().leave = 2;
    w().resource<BackWait>().waiting = true;
    // The overlays have to be built first, or finding no parts at the end would prove nothing.
    frame();
    ASSERT_GT(parts(), 0u);
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    frame(2);
    EXPECT_EQ(m().leave, 255);
    EXPECT_FALSE(m().game_open || m().options_open || m().move_open || m().bar_menu);
    EXPECT_FALSE(w().resource<BackWait>().waiting);
    EXPECT_EQ(parts(), 0u);
}

// [SECTION] Smaller duties

TEST(KeyConfig, TwoSwitchesOnAFreshInstall) {
    // The switches are in byte 24, so 25 bytes is the shortest frame that carries them; a size of
    // 24 gives one that ends just before.
    auto frame_with = [](std::uint8_t bits, std::size_t size = 25) {
        std::vector<std::uint8_t> f(size, 0);
        f[0] = 0xC1, f[2] = 0xF3, f[3] = 0x30;
        if (size > 24) f[24] = bits;
        return f;
    };
    // Bit 4 turns the whisper sound on. Bit 2 alone turns auto attack off, but with bit 1 also set
    // (3) it stays on. Refused rows expect a new Menu's values: auto attack on, whisper sound off.
    // The last row is refused for its first byte, 0xC3 instead of 0xC1.
    const struct {
        std::vector<std::uint8_t> frame;
        bool had_file;
        bool taken, auto_attack, whisper;
    } cases[] = {
        {frame_with(4), false, true, true, true},     // auto attack unchanged
        {frame_with(2), false, true, false, false},
        {frame_with(3), false, true, true, false},
        {frame_with(4), true, false, true, false},    // an options file decides
        {frame_with(4, 24), false, false, true, false},
        {{0xC3, 0, 0xF3, 0x30, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4}, false, false, true, false},
    };
    for (const auto& c : cases) {
        Menu m;
        m.had_file = c.had_file;
        EXPECT_EQ(key_config_frame(m, c.frame), c.taken);
        EXPECT_EQ(m.auto_attack, c.auto_attack);
        EXPECT_EQ(m.whisper_sound, c.whisper);
    }
}

TEST(SoundAnswer, SetsTheVolumesAndWritesDownloadTxt) {
    Menu m;
    // A value other than 50 or 0 shows that the answer leaves the master volume alone.
    m.master = 70;
    sound_answer(m, true);
    EXPECT_EQ(std::tuple(m.effects, m.music, m.area, m.master), std::tuple(50, 50, 50, 70));
    std::ifstream in(vorn::user_dir() / "download.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "sound\n");
    sound_answer(m, false);
    EXPECT_EQ(std::tuple(m.effects, m.music, m.area), std::tuple(0, 0, 0));
}

// A player's first start asks about sound, so that it is not off with nobody asked; a scripted
// run, a player with options or one who answered before is not asked unless forced.
TEST(SoundQuestion, AskedOnAPlayersFirstStartOrWhenForced) {
    // Rows two to four each set one reason not to ask, so each is shown to be enough alone; the
    // last sets all three and `forced` still wins.
    struct Case {
        bool forced, had_file, answered, scripted, asked;
    } const cases[] = {
        {false, false, false, false, true},  {false, true, false, false, false}, {false, false, true, false, false},
        {false, false, false, true, false},  {true, true, true, true, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(asks_sound(c.forced, c.had_file, c.answered, c.scripted), c.asked)
            << c.forced << c.had_file << c.answered << c.scripted;
}

TEST_F(Leaving, TheFirstStartQuestionIsAskedOnceAndAnswered) {
    env::Scoped ask("VORN_ASK_AUDIO", "1");
    start();
    frame(2);
    ASSERT_EQ(w().resource<ui::Asks>().queue.size(), 1u);
    EXPECT_EQ(w().resource<ui::Asks>().queue.front().asker, "download");
    // Stands in for the player's click; the asker has to be the name the question was queued
    // under.
    w().write_message(ui::Answer{"download", 0, true});
    frame();
    EXPECT_EQ(m().music, 50);
    // The test answers by message and doesn't take the question off the queue itself, so one may
    // remain; a second would mean it was asked again.
    EXPECT_LE(w().resource<ui::Asks>().queue.size(), 1u) << "asked once a run";
}

// Names match whole between commas: "option" is too short and "options2" too long. Words such as
// "map" and "inv" open nothing here and don't spoil the others.
TEST(OpenOptions, OnlyWholeItemsCount) {
    EXPECT_EQ(opened_by("map,options"), (Open{false, true, false, false}));
    EXPECT_EQ(opened_by("options"), (Open{false, true, false, false}));
    EXPECT_EQ(opened_by("option"), Open{});
    EXPECT_EQ(opened_by("map,options2"), Open{});
    EXPECT_EQ(opened_by(""), Open{});
    EXPECT_EQ(opened_by("inv,menu,move,bar"), (Open{true, false, true, true}));
}

}  // namespace
}  // namespace menu
