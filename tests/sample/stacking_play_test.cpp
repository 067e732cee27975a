// Windows over windows on the sample world, the built client driven by scripted keys, clicks
// and typed text: a party invitation that arrives with a duel's result stands clear of it, a
// window opened later is drawn over one opened before and a click brings a window to the
// front, the item help lies over the Move list, F1 opens and closes its help clear of the
// top-left HUD. Logs and pictures stay in the build folder as stacking-play-<test>.log and .png.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/tower_world.hpp"
#include "support/server/world.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path BUILD = support::binary_dir();
using sample::logged;
using sample::pixels;
using sample::test_name;

// The screenshots are 1024 x 768: 1.6 pixels a virtual unit.
constexpr double PX = 1.6;

// Pixels of the picture in the virtual box (x0, y0)-(x1, y1) that `hit` takes.
template <class F>
std::size_t in_box(const fs::path& png, double x0, double y0, double x1, double y1, F hit) {
    return pixels(png, int(x0 * PX), int(y0 * PX), int(x1 * PX), int(y1 * PX), hit);
}

// Ayla's run on the still sample world with `world`'s changes, the scripted `input` and typed
// `typed` text; two pictures, at `at` and `gap` seconds later.
support::Ran play(const std::string& name, testserver::WorldOptions world, const std::string& input, std::string_view at,
                  std::map<std::string, std::string> more = {}) {
    return sample::play_input(name, std::move(world), input, {std::string(at), 2, "2"}, std::move(more));
}

testserver::WorldOptions quiet_world() {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;  // no party box unless a test asks for one
    world.trade_after = 0ms;
    world.friend_request_after = 0ms;
    return world;
}

// VORN_TYPE waits 0.15 s a "~" from 2 s on: the chat line opens at 9.5 s and `line` goes at
// about 10.1 s.
std::string typed_at_ten(std::string_view line) { return std::string(50, '~') + "|" + std::string(line) + "|"; }

// A duel's result and Rosk's party invitation arrive in the same second: the invitation's box
// stands below the result's, both readable, and each answers its own OK.
TEST(StackingPlay, ThePartyInvitationStandsClearOfTheDuelResult) {
    const std::string name = "stacking-play-" + test_name();
    testserver::WorldOptions world = quiet_world();
    const std::string veyla(testserver::DUELLIST_NAME);
    world.script.push_back({8s, testserver::duel_started(testserver::DUELLIST_ID, veyla)});
    world.script.push_back({8s, testserver::duel_pair("Ayla", veyla, testserver::WORLD_HERO_ID, testserver::DUELLIST_ID)});
    world.script.push_back({9s, testserver::duel_finished("Ayla", veyla)});
    world.invite_after = 9s;
    // The invitation's OK where the box stands below the result (its top at 296), then the
    // result's own OK.
    const support::Ran r = play(name, world, "12 click 262,378; 12.5 move 600,300; 13.5 click 320,257; 14 move 600,300", "11");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "duel: finished, \"Ayla\" won")) << "the duel's result came\n" << r.output;
    EXPECT_TRUE(logged(r.output, "ui: message box at y 296, clear of an open box")) << r.output;
    EXPECT_TRUE(logged(r.output, "ui: message box answered by click")) << r.output;
    EXPECT_TRUE(logged(r.output, "party: list 2 cards")) << "the invitation accepted by its own OK\n" << r.output;
    EXPECT_TRUE(logged(r.output, "duel: result box closed")) << "the result closed by its OK\n" << r.output;
}

// A frame as a VORN_FAKE step: played into the client at its own `seconds`, whatever the
// server has sent by then.
std::string fake(std::string_view seconds, const testserver::Bytes& frame) {
    std::string step(seconds);
    for (std::uint8_t b : frame) step += fmt::format(" {:02X}", b);
    return step;
}

// The Move list (M) is up when a duel's result comes: the result's box, opened later, is drawn
// over the list's scroll bar (the list was drawn over everything and its bar cut the result).
TEST(StackingPlay, TheDuelResultIsDrawnOverTheMoveListsScrollBar) {
    const std::string name = "stacking-play-" + test_name();
    const std::string veyla(testserver::DUELLIST_NAME);
    const std::string duel =
        fake("9.5", testserver::duel_started(testserver::DUELLIST_ID, veyla)) + "; " +
        fake("9.5", testserver::duel_pair("Ayla", veyla, testserver::WORLD_HERO_ID, testserver::DUELLIST_ID)) + "; " +
        fake("10", testserver::duel_finished("Ayla", veyla));
    const support::Ran r = play(name, quiet_world(), "8.5 key M; 9 move 600,440", "9.5", {{"VORN_FAKE", duel}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(ui: windows bottom to top \[.*move, duel_result\])")) << "the result after the list\n" << r.output;
    // The scroll bar's light column (x 217 to 224) where the result's box (from x 205, y 70)
    // lies over it.
    const auto bar = [](int r, int g, int b) { return r > 100 && g > 100 && b > 100; };
    const std::size_t before = in_box(BUILD / (name + "-1.png"), 218, 110, 223, 280, bar);
    const std::size_t with_result = in_box(BUILD / (name + "-2.png"), 218, 110, 223, 280, bar);
    EXPECT_GT(before, 500u) << "the scroll bar before the result";
    EXPECT_LT(with_result * 10, before) << "the result's box covers the scroll bar";
}

// The hero talks to the Gateway Machine and its dialog opens; Rosk's party invitation comes
// over it (the server sends it once the dialog asks its first question, whatever the client's
// speed). Enter, the player's, does not answer the invitation, which waits for its own OK.
TEST(StackingPlay, TheInvitationOverTheGatewayDialogTakesNoEnter) {
    const std::string name = "stacking-play-" + test_name();
    testserver::WorldOptions world = quiet_world();
    world.tower = true;
    world.invite_in_gateway_dialog = true;
    const support::Ran r = play(name, world, "12 key Enter; 14 click 262,372; 14.5 move 600,300", "11",
                                {{"VORN_TALK", std::string(testserver::WORLD_GATEWAY.name)}, {"VORN_TALK_AT", "4"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t dialog = r.output.find("ui: windows bottom to top [daredor]");
    const std::size_t invited = r.output.find("party: request from Rosk");
    ASSERT_NE(dialog, std::string::npos) << "the machine's dialog\n" << r.output;
    ASSERT_NE(invited, std::string::npos) << r.output;
    EXPECT_LT(dialog, invited) << "the invitation came over the open dialog\n" << r.output;
    EXPECT_TRUE(logged(r.output, "ui: message box answered by click")) << "Enter left the invitation to its OK\n" << r.output;
    EXPECT_TRUE(logged(r.output, "party: list 2 cards")) << r.output;
    // The invitation stands below the dialog (205-435 x 20-287), which it covered, and its OK
    // there took the click: the dialog's middle, under where the box stood, shows the dialog's
    // own dark back.
    EXPECT_TRUE(logged(r.output, "ui: message box at y 291, clear of an open box")) << r.output;
    const auto lit = [](int r, int g, int b) { return std::max({r, g, b}) > 170; };
    EXPECT_LT(in_box(BUILD / (name + "-1.png"), 215, 150, 425, 210, lit), 200u) << "a box over the dialog's middle";
}

// The Archangel's word comes while the player types a chat line: its box waits for the typing
// to end, the Enter that ends the line sends the whole line, and the next Enter closes the box.
TEST(StackingPlay, ABoxThatComesWhileTheChatLineIsTypedLeavesItsEnterToTheLine) {
    const std::string name = "stacking-play-" + test_name();
    // The line opens at 9.5 s, its text is typed by 11.3 s and it goes at about 14.3 s.
    const std::string typed = std::string(50, '~') + "|hello there" + std::string(20, '~') + "|";
    const std::string word = fake("10.5", {0xC1, 0x06, 0xF3, 0x40, 0x01, 0x00});
    const support::Ran r = play(name, quiet_world(), "17 key Enter; 17.5 move 600,300", "16", {{"VORN_TYPE", typed}, {"VORN_FAKE", word}});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t box = r.output.find("events: Archangel says 0");
    const std::size_t sent = r.output.find("chat: sent from the line: hello there");
    const std::size_t next = r.output.find("input: 17 key Enter");
    ASSERT_NE(box, std::string::npos) << r.output;
    ASSERT_NE(sent, std::string::npos) << "the whole line went\n" << r.output;
    EXPECT_LT(box, sent) << "the box came while the line was typed\n" << r.output;
    EXPECT_LT(sent, next) << "the line's own Enter sent it\n" << r.output;
    // The box's grey body (screen 350-670 x 175-255) stands at 16 s and is gone at 18 s, after
    // the next Enter.
    const auto grey = [](int r, int g, int b) { return std::max({r, g, b}) - std::min({r, g, b}) < 24 && r >= 60 && r <= 110; };
    const std::size_t up = pixels(BUILD / (name + "-1.png"), 350, 175, 670, 255, grey);
    const std::size_t after = pixels(BUILD / (name + "-2.png"), 350, 175, 670, 255, grey);
    EXPECT_GT(up, 320u * 80u * 8 / 10) << "the box waits once the line went";
    EXPECT_LT(after, 320u * 80u / 10) << "the next Enter closed it";
}

// On a first start the sound question stands over the world once the hero is in, as the
// README says, and the player answers it with a click on "With sound".
TEST(StackingPlay, TheFirstStartsSoundQuestionIsAnsweredInTheWorldByAClick) {
    const std::string name = "stacking-play-" + test_name();
    const support::Ran r = play(name, quiet_world(), "9 click 267,226; 9.5 move 600,300", "8.5", {{"VORN_ASK_AUDIO", "1"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t in = r.output.find("server: playing as Ayla");
    const std::size_t answered = r.output.find("menu: music and sounds on (asked on the first entry)");
    ASSERT_NE(answered, std::string::npos) << "the click answered with sound\n" << r.output;
    EXPECT_LT(in, answered) << r.output;
}

// The Move list (M) and then the GM console (/gm): the console, opened later, covers the list's
// red Close bar and shows no world through its body; a click on the list's title strip brings
// the list to the front over it.
TEST(StackingPlay, TheWindowOpenedLaterIsDrawnOverAndAClickBringsOneToTheFront) {
    const std::string name = "stacking-play-" + test_name();
    testserver::WorldOptions world = quiet_world();
    world.gm = testserver::GmOptions{.everyone = true};
    const support::Ran r = play(name, world, "8.5 key M; 12.5 click 116,10; 13 move 600,440", "11.5",
                                {{"VORN_TYPE", typed_at_ten("/gm")}});
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(logged(r.output, R"(ui: windows bottom to top \[.*move, gm_con\])")) << r.output;
    EXPECT_TRUE(logged(r.output, "ui: move comes to the front")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(ui: windows bottom to top \[.*gm_con, move\])")) << r.output;
    // The Close bar (153, 0, 0) runs along the list's foot, y 408 to 422, inside the console's
    // rectangle down to y 416.
    const auto red = [](int r, int g, int b) { return r > 110 && g < 40 && b < 40; };
    const std::size_t under = in_box(BUILD / (name + "-1.png"), 30, 409, 200, 415, red);
    const std::size_t over = in_box(BUILD / (name + "-2.png"), 30, 409, 200, 415, red);
    EXPECT_LT(under, 200u) << "the console opened later covers the list";
    EXPECT_GT(over, 1500u) << "the clicked list is drawn over the console";
    // The console's body hides the world: its list's empty rows (screen 60-940 x 290-460) stay
    // black, where half the world's brightness came through.
    const std::size_t lit = sample::pixels(BUILD / (name + "-1.png"), 60, 290, 940, 460,
                                           [](int r, int g, int b) { return std::max({r, g, b}) > 24; });
    EXPECT_LT(lit, 880u * 170u / 100) << "the world shows through the console's body";
}

// With the Move list open the player asks for the Kris's item help: the help lies over the
// list, none of the list's lines drawn through its table; F1 closes the help again.
TEST(StackingPlay, TheItemHelpLiesOverTheMoveList) {
    const std::string name = "stacking-play-" + test_name();
    const support::Ran r =
        play(name, quiet_world(), "8.5 key M; 11 move 600,440; 12.5 key F1", "11.5", {{"VORN_TYPE", typed_at_ten("/kris")}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "tooltip: item help closed")) << r.output;
    // The list's light blue column heads (y 25 to 37) lie under the help's dark box.
    const auto blue = [](int r, int g, int b) { return b > 200 && r < 170 && g > 140; };
    const std::size_t covered = in_box(BUILD / (name + "-1.png"), 18, 26, 205, 36, blue);
    const std::size_t bare = in_box(BUILD / (name + "-2.png"), 18, 26, 205, 36, blue);
    EXPECT_GT(bare, 100u) << "the heads with the help closed";
    EXPECT_LT(covered * 5, bare) << "the help is drawn over the list";
}

// The mean brightness of the pixels of the virtual box (x0, y0)-(x1, y1).
double brightness(const fs::path& png, double x0, double y0, double x1, double y1) {
    double sum = 0;
    std::size_t n = 0;
    (void)in_box(png, x0, y0, x1, y1, [&](int r, int g, int b) {
        sum += (r + g + b) / 3.0;
        ++n;
        return true;
    });
    return n ? sum / double(n) : 0;
}

// The registry's orders, bottom to top, that the log gives after `from`, each once: where each
// of `want` first appears, npos where it does not.
std::vector<std::size_t> orders_after(const std::string& out, std::size_t from, const std::vector<std::string>& want) {
    std::vector<std::size_t> at;
    for (const std::string& ids : want) {
        from = out.find("ui: windows bottom to top [" + ids + "]", from == std::string::npos ? from : from + 1);
        at.push_back(from);
    }
    return at;
}

// F1's help, then the Move list, then the Kris's item help. Esc hides the Move list first,
// though the item help opened after it; M shows the list again and the item help stays over
// it; Esc hides the list again, then closes the item help, then the help. Both helps lie over
// every window and let a fifth of the world under them show through.
TEST(StackingPlay, EscHidesTheMoveListFirstAndTheHelpsStayOverTheWindows) {
    const std::string name = "stacking-play-" + test_name();
    const support::Ran r = sample::play_input(
        name, quiet_world(),
        "8.3 key F1; 8.6 key M; 10.6 move 600,440; 11.8 key Escape; 13 key M; 14.6 key Escape; 15.8 key Escape; "
        "17.6 key Escape",
        {"8", 8, "1.5"}, {{"VORN_TYPE", typed_at_ten("/kris")}});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t all = r.output.find("ui: windows bottom to top [help, move, item help]");
    ASSERT_NE(all, std::string::npos) << "the three windows, the item help on top\n" << r.output;
    const struct {
        const char* ids;
        const char* after;
    } steps[] = {{"help, item help", "the first Esc hid the Move list"},
                 {"help, item help, move", "M showed it again"},
                 {"help, item help", "the second Esc hid it"},
                 {"help", "the third closed the item help"},
                 {"", "the fourth the help"}};
    std::vector<std::string> want;
    for (const auto& s : steps) want.push_back(s.ids);
    const std::vector<std::size_t> at = orders_after(r.output, all, want);
    for (std::size_t i = 0; i < at.size(); ++i) EXPECT_NE(at[i], std::string::npos) << steps[i].after << "\n" << r.output;
    // The help's lines over the Move list opened after it: white letters over the list's cost
    // column (x 205 to 215).
    const auto bright = [](int r, int g, int b) { return std::min({r, g, b}) > 200; };
    EXPECT_GT(in_box(BUILD / (name + "-2.png"), 205, 60, 215, 215, bright), 20u) << "the help's lines over the Move list";
    // The item help's red level column over the help once the list is shown again under it.
    const auto red = [](int r, int g, int b) { return r > 200 && g < 150 && b < 150; };
    const std::size_t before = in_box(BUILD / (name + "-2.png"), 10, 50, 30, 230, red);
    const std::size_t over = in_box(BUILD / (name + "-5.png"), 10, 50, 30, 230, red);
    EXPECT_GT(over, 100u) << "the item help's levels";
    EXPECT_LT(before * 10, over) << "the help darkens the list's red rows under it";
    // Beside the help's short lines, with the Move list hidden (x 188 to 231, y 145 to 187): the
    // world shows at about a fifth of its brightness.
    const double bare = brightness(BUILD / (name + "-1.png"), 188, 145, 231, 187);
    const double under = brightness(BUILD / (name + "-7.png"), 188, 145, 231, 187);
    ASSERT_TRUE(logged(r.output, "help: open true false")) << r.output;
    EXPECT_GT(bare, 60) << "the world there";
    EXPECT_LT(under, bare * 0.35) << "the help lets " << under << " of " << bare << " through";
}

// F1 opens its help in the top-left corner, a second F1 turns to the chat page, a third closes
// it; the pages show the sample's key lines.
TEST(StackingPlay, F1TurnsItsHelpsPagesThenClosesIt) {
    const std::string name = "stacking-play-" + test_name();
    const support::Ran r = play(name, quiet_world(), "9 key F1; 11.5 key F1; 13 key F1", "10");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t first = r.output.find("help: open true false");
    const std::size_t second = r.output.find("help: open false true", first);
    ASSERT_NE(first, std::string::npos) << r.output;
    ASSERT_NE(second, std::string::npos) << "the second F1 turned to the chat page\n" << r.output;
    EXPECT_NE(r.output.find("help: open false false", second), std::string::npos) << "the third closed it\n" << r.output;
    // White letters down the corner on both pages: the key lines, not spacers only.
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    for (const char* shot : {"-1.png", "-2.png"})
        EXPECT_GT(in_box(BUILD / (name + shot), 2, 30, 150, 150, white), 400u) << shot << ": the page's key lines";
}

// The party list's places as the log gives them: (left, top) in screen pixels and the pixels a
// card unit takes.
struct ListPlace {
    int left = 0, top = 0;
    double k = 0;
};
std::vector<ListPlace> list_places(const std::string& out) {
    std::vector<ListPlace> places;
    const std::regex re(R"(party: list at (-?[0-9]+),(-?[0-9]+) px, ([0-9.]+) px a unit)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        places.push_back({std::stoi((*it)[1]), std::stoi((*it)[2]), std::stod((*it)[3])});
    return places;
}

// The sidebar strip's last place as the log gives it: (x, y) in virtual units.
std::optional<std::pair<double, double>> strip_place(const std::string& out) {
    const std::regex re(R"(sidebar: strip at x (-?[0-9]+), y (-?[0-9]+))");
    std::optional<std::pair<double, double>> last;
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        last = std::pair{std::stod((*it)[1]), std::stod((*it)[2])};
    return last;
}

// In Rosk's party with buffs on the hero, the player opens a wide window (the goblin's chaos
// machine beside the bag, the Grand Market): the party cards stay on the screen, clear of the
// position box and the buff row (x 211 and y 66 on the virtual screen: 337 and 105 pixels) and
// of the window (the market from x 70: 112 pixels; there they shrink to the room), their life
// bars show, and the sidebar's strip stands below them. Beside the market the position box's
// readout stands over the market's corner, whole.
TEST(StackingPlay, WideWindowsLeaveThePartyCardsOnScreenAndOffTheBuffRow) {
    for (const char* who : {"Devaz Ododov", "Market Clerk"}) {
        SCOPED_TRACE(who);
        const bool market = who[0] == 'M';
        const std::string name = "stacking-play-" + test_name() + (market ? "-market" : "-chaos");
        testserver::WorldOptions world = quiet_world();
        world.invite_after = 5s;
        world.buffs_after = 3s;
        world.script.push_back({1s, testserver::level_up_frame(testserver::DUEL_LEVEL)});  // the goblin serves level 10 on
        const support::Ran r = play(name, world, "7 click 262,182; 7.5 move 320,300", "13",
                                    {{"VORN_TALK", who}, {"VORN_TALK_AT", "8.5"}, {"VORN_LOG", "debug"}});
        ASSERT_EQ(r.code, 0) << r.output;
        ASSERT_TRUE(logged(r.output, "party: list 2 cards")) << r.output;
        ASSERT_TRUE(logged(r.output, "dev: talking to")) << r.output;
        const auto places = list_places(r.output);
        ASSERT_GE(places.size(), 2u) << "the list moved for the window\n" << r.output;
        for (const auto& [left, top, k] : places) {
            EXPECT_GE(left, 0) << "on the screen";
            EXPECT_TRUE(left >= 337 || top >= 105) << left << "," << top << ": over the position box or the buff row";
        }
        const auto [left, top, k] = places.back();
        const double right = left + 77 * k, bottom = top + 47 * k;
        EXPECT_LE(right, market ? 112.5 : 416.5) << "the cards under the window";
        // The first card's life bar (4 units in, 16 down, 69 x 3 units) shows in the picture.
        const std::size_t bar = pixels(BUILD / (name + "-2.png"), left + int(5 * k), top + int(16.5 * k), left + int(60 * k),
                                       top + int(18.5 * k), [](int r, int g, int b) { return r > 180 && r > g + 60 && r > b + 80; });
        EXPECT_GT(bar, 30u) << "the first card's life bar at " << left << "," << top;
        const auto strip = strip_place(r.output);
        ASSERT_TRUE(strip) << r.output;
        const double sx0 = strip->first * PX, sy0 = strip->second * PX, sx1 = sx0 + 24 * PX, sy1 = sy0 + 66 * PX;
        EXPECT_FALSE(sx0 < right && left < sx1 && sy0 < bottom && top < sy1)
            << "the strip at " << sx0 << "," << sy0 << " over the cards at " << left << "," << top;
        if (!market) continue;
        // The readout's ", 125)" and the like (virtual x 70 to 100, in white) over the market.
        EXPECT_TRUE(logged(r.output, "hud: the position box stands over the docked windows from x 70")) << r.output;
        const auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
        EXPECT_GT(in_box(BUILD / (name + "-2.png"), 72, 3, 100, 15, white), 15u) << "the readout under the market";
    }
}

// The bag in the two-panel layout at 1024 x 768: the left panel (from x 60) runs its tabs along
// the top under the position box (to x 134); the panel stands over the box and the readout, so
// the first tab's white "Equip" (about x 92 to 118) shows where the box's dark back was drawn.
TEST(StackingPlay, TheTwoPanelsFirstTabStandsOverThePositionBox) {
    const std::string name = "stacking-play-" + test_name();
    const support::Ran r = play(name, quiet_world(), "7 key V; 7.5 move 320,300", "9", {{"VORN_WINDOWS", "optimized"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(windows: optimized panels, cell 34, slots \(Equip, Bag\), left \(60, 0\))")) << r.output;
    EXPECT_FALSE(logged(r.output, "hud: the position box stands over the docked windows")) << r.output;
    const auto white = [](int r, int g, int b) { return r > 220 && g > 220 && b > 220; };
    EXPECT_GT(in_box(BUILD / (name + "-1.png"), 92, 4, 120, 20, white), 40u) << "the tab's label under the box";
}

}  // namespace
