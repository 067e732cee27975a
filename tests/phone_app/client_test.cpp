// End to end in phone mode: the built client on the sample folder against the test server's
// small world, driven by scripted fingers. A tap on the Chat key opens the chat line and
// raises the keyboard, a tap on the Esc key shuts it again, and a tap on the position box
// opens the Move list. The pictures (the keys, the chat line open with the keyboard up, shut
// again, the Move list open) are kept as phone-keys-*.png in the build folder. The game data has
// no touch pictures: the keys draw the program's own. No phone key answers a message box: the
// Chat key passes the first-start question and Rosk's trade request by, and Esc declines them
// (phone-boxes-*.png).
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include <fmt/format.h>

#include "logged.hpp"
#include "tests/touch_hud/logged.hpp"
#include "engine/window/window.hpp"
#include "phone_app/keys.hpp"
#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/world.hpp"
#include "touch_hud/tab.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
namespace lp = logged::phone_app;

const fs::path BUILD = support::binary_dir();

// An 800 x 400 window once a finger has touched it, with the main bar slid away.
engine::window::Window phone_window() {
    engine::window::Window w;
    w.resolution.physical_width = 800;
    w.resolution.physical_height = 400;
    return w;
}
hud::Display slid_away() {
    hud::Display d;
    d.touch_build = d.touch = d.world = true;
    d.bar_slid = 1;
    return d;
}

// Where a key's middle stands then.
std::string middle(std::size_t key) {
    const ui::Rect r = phone_app::placed_keys(phone_window(), slid_away(), std::nullopt, nullptr)[key];
    return fmt::format("{:.0f},{:.0f}", (r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2);
}

// The main bar's tab, just above the resting bar's top edge.
std::string tab() {
    hud::Display d = slid_away();
    d.bar_slid = 0;
    const glm::vec2 c = touch_hud::tab_centre(phone_window(), d);
    return fmt::format("{:.0f},{:.0f}", c.x, c.y);
}

TEST(PhoneClient, TheChatKeyOpensTheChatLineEscShutsItThePositionBoxOpensTheMoveList) {
    support::TempDir dir{"vorn-phone"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    ASSERT_FALSE(fs::exists(dir / "sample/hd/Touch")) << "the game data has no touch pictures";
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), testserver::WorldOptions{});
    ASSERT_TRUE(server);
    // The Esc key comes in as the main bar slides away: the bar's tab is tapped first.
    const std::string input = "6 ptap 400,120; "                     // a first finger: a touch screen
                              "7 ptap " + tab() + "; "                    // the bar away
                              "9 ptap " + middle(phone_app::CHAT) + "; "  // the chat line and the keyboard
                              "13 ptap " + middle(phone_app::ESC) + "; "  // shut again
                              "16 ptap 30,12";                        // the position box
    const support::Ran r =
        sample::phone_run(dir.path(), *server, "phone-keys", input, {"8", 4, "4"}, {},
                          [](const std::string& log) { return support::logged_in(log, lp::MOVE_LIST, "open"); });
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;
    const std::size_t chat = support::logged_line(out, lp::KEY, "Chat");
    ASSERT_NE(chat, std::string_view::npos) << out;
    EXPECT_TRUE(support::logged_in(out.substr(chat), lp::KEYBOARD, "up", "field tapped")) << out;
    const std::size_t esc = support::logged_line(out, lp::KEY, "Esc");
    ASSERT_NE(esc, std::string_view::npos) << out;
    EXPECT_TRUE(support::logged_in(out.substr(esc), lp::KEYBOARD, "down", "chat line closed")) << out;
    EXPECT_TRUE(support::logged_in(out, lp::MOVE_LIST, "open")) << out;
    EXPECT_TRUE(support::logged_in(out, logged::touch_hud::PICTURES, 47)) << "the keys' pictures are the program's own\n" << out;
}

TEST(PhoneClient, NoPhoneKeyAnswersABoxAndEscDeclinesIt) {
    support::TempDir dir{"vorn-phone-boxes"};
    ASSERT_TRUE(sample::write(dir / "sample"));
    testserver::WorldOptions world;
    world.trade_after = 13s;  // Rosk's request, a box another player brings
    auto server = sample::small_server(std::make_shared<testserver::Accounts>("Ayla"), world);
    ASSERT_TRUE(server);
    const std::string input = "6 ptap 100,250; "                         // a first finger, beside the box
                              "7 ptap " + tab() + "; "                    // the bar away: the Esc key comes
                              "9 ptap " + middle(phone_app::CHAT) + "; "  // the first-start question stays
                              "11 ptap " + middle(phone_app::ESC) + "; "  // ... and Esc declines it
                              "15 ptap " + middle(phone_app::CHAT) + "; " // the chat line, past Rosk's request
                              "17 ptap " + middle(phone_app::ESC) + "; "  // the chat line shut
                              "19 ptap " + middle(phone_app::ESC);        // the request declined
    const support::Ran r =
        sample::phone_run(dir.path(), *server, "phone-boxes", input, {"10", 3, "5.5"}, {{"VORN_ASK_AUDIO", "1"}},
                          [](const std::string& log) { return support::logged_in(log, lp::TRADE_ANSWER, support::any_text); });
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string_view out = r.output;
    const std::size_t chat = support::logged_line(out, lp::KEY, "Chat");
    ASSERT_NE(chat, std::string_view::npos) << out;
    const std::size_t spared = support::logged_line(out, lp::CHAT_KEY_SPARES_BOX);
    EXPECT_NE(spared, std::string_view::npos) << "the Chat key sent no Enter to the question\n" << out;
    const std::size_t answered = support::logged_line(out, logged::phone_app::SOUND_ANSWER, "off, not downloaded");
    ASSERT_NE(answered, std::string_view::npos) << "Esc answered the question no\n" << out;
    EXPECT_FALSE(support::logged_in(out, logged::phone_app::SOUND_ANSWER, "on")) << "the Chat key did not answer yes\n" << out;
    const std::size_t esc = support::logged_line(out, lp::KEY, "Esc");
    EXPECT_LT(esc, answered) << out;
    EXPECT_TRUE(support::logged_in(out, lp::TRADE_REQUEST, "Rosk")) << out;
    // The chat line that the Esc key then shut was opened by the Chat key under Rosk's request.
    const std::size_t shut = support::logged_line(out, lp::KEYBOARD, "down", "chat line closed");
    ASSERT_NE(shut, std::string_view::npos) << "the Chat key opened the chat line under Rosk's request\n" << out;
    EXPECT_GT(shut, answered) << "not under the question\n" << out;
    EXPECT_FALSE(support::logged_in(out, lp::TRADE_ANSWER, "accept")) << out;
    EXPECT_TRUE(support::logged_in(out, lp::TRADE_ANSWER, "refuse")) << "the last Esc declined the request\n" << out;
}

}  // namespace
