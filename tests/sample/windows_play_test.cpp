// The game windows on the sample world, the built client driven by scripted clicks and keys:
// a window opened during a trade stands where it hides neither the trade nor the bag, the
// vault takes and gives back an item by clicks, a hovered fighting monster is named in the
// target bar, and a drop's name low in the view stands above the main bar.
// Logs and pictures stay in the build folder as windows-play-<test>.log and .png.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/paths/paths.hpp"
#include "support/sample/client_run.hpp"
#include "support/sample/play_kit.hpp"
#include "support/sample/sample.hpp"
#include "support/sandbox/spawn.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/drops_world.hpp"
#include "support/server/events_world.hpp"
#include "support/server/monster_looks_world.hpp"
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

// The run of the built client; `server_out` keeps the server for a look at what it received.
support::Ran play(const std::string& name, testserver::WorldOptions world, const std::string& input, std::string_view shot_at,
                  std::map<std::string, std::string> more = {},
                  std::unique_ptr<testserver::Server>* server_out = nullptr) {
    return sample::play_input(name, std::move(world), input, {std::string(shot_at), 2, "1.5"}, std::move(more), server_out);
}

TEST(WindowsPlay, TheFriendWindowOpenedDuringATradeLeavesTheAcceptButtonFree) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.trade_after = 2s;
    world.script.push_back({1s, testserver::level_up_frame(testserver::DUEL_LEVEL)});  // friends come at level 6
    const std::string name = "windows-play-" + test_name();
    // OK on the trade request, the bar's F button for the friend window, then a click on the hero's accept.
    const support::Ran r = play(name, world, "7 click 262,182; 9 click 592,449; 10 move 422,404; 11.5 click 422,404", "10.5");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(audio: windows \{.*"friends")")) << "F opened the friend window\n" << r.output;
    // Before the click: the hero's accept button (dark red, screen 646-704 x 624-670) shows.
    const std::size_t red = pixels(BUILD / (name + "-1.png"), 646, 624, 704, 670,
                                   [](int r, int g, int b) { return r > g + 40 && r > b + 40; });
    EXPECT_GT(red, 58u * 46u / 2) << "the accept button is not hidden by the friend window";
    EXPECT_TRUE(logged(r.output, "trade: accept true")) << "the click reached the trade's accept button\n" << r.output;
}

// The hover trace sums up once a second that the scripted pointer rests on the request box's
// OK, drawn hovered.
TEST(WindowsPlay, TheHoverTraceSeesThePointerRestOnTheBoxsButton) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.trade_after = 2s;
    const std::string name = "windows-play-" + test_name();
    const std::string rests = R"(ui: hover trace: [1-9]\d* frames with the pointer on a button, 0 mismatch)";
    const support::Ran r = sample::play_input(name, world, "7 move 262,182", {"12", 1, "1"}, {{"VORN_HOVER_TRACE", "1"}},
                                              nullptr, sample::until_logged({rests}));
    EXPECT_TRUE(logged(r.output, R"(ui: hover trace: button at \[235, 167, 289, 197\] drawn 0 -> 1)")) << r.output;
    EXPECT_TRUE(logged(r.output, rests)) << r.output;
}

// In Rosk's trade the player puts the bag's Jewel of Bless into his side, which changes the
// offer, and clicks accept at once: the accept is refused while the offer's lock runs, and the
// player reads why in the trade window (it was refused in silence; then said by a chat line,
// which outlived the trade).
TEST(WindowsPlay, AnAcceptInsideTheTradesLockSaysWhy) {
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.trade_after = 2s;
    const std::string name = "windows-play-" + test_name();
    // OK on the request, the jewel (bag slot 14) into the hero's side, then his accept.
    const support::Ran r =
        play(name, world, "7 click 262,182; 8.5 click 515,210; 9.5 click 300,290; 10.5 click 422,404; 11 move 100,300", "11.5",
             {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "trade: open with Rosk")) << r.output;
    EXPECT_TRUE(logged(r.output, "trade: accept refused")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(trade: the window says "Accept again in [1-6] s")")) << "the lock is said in the window\n" << r.output;
    EXPECT_FALSE(logged(r.output, R"(chat: system line ".*ccept again)")) << "no chat line to outlive the trade\n" << r.output;
    EXPECT_FALSE(logged(r.output, "trade: accept true")) << r.output;
}

// K with the bag closed opens nothing, and says where the extension bags open; with the bag
// open it opens them and, the sample's hero having none, says why the four stay locked.
TEST(WindowsPlay, KWithTheBagClosedSaysWhereTheExtensionBagsOpen) {
    const std::string name = "windows-play-" + test_name();
    const support::Ran r = play(name, testserver::sample_options(true, false), "8.5 key K; 9.5 key V; 10 key K; 10.5 move 100,300", "9",
                                {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t closed = r.output.find(R"(chat: system line "The extension bags open beside the inventory: V, then K.")");
    const std::size_t opened = r.output.find("windows: K opens the Expanded Inventory");
    ASSERT_NE(closed, std::string::npos) << "K with the bag closed says why nothing opens\n" << r.output;
    ASSERT_NE(opened, std::string::npos) << r.output;
    EXPECT_LT(closed, opened) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: system line "You have no extension bags: the four bags stay locked.")")) << r.output;
    EXPECT_EQ(r.output.find("windows: K opens the Expanded Inventory"), r.output.rfind("windows: K opens the Expanded Inventory"))
        << "the first K opened nothing";
}

// The character packet the hero enters with grants extension bags by its byte 88, four at most:
// with 7 there K opens four usable bags.
TEST(WindowsPlay, TheCharacterPacketsBagCountUnlocksTheExtensionBags) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.bags = 7;
    const support::Ran r = play(name, world, "8.5 key V; 9 key K", "9.5");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(logged(r.output, "inventory: 4 bag extensions")) << r.output;
    EXPECT_TRUE(logged(r.output, "windows: K opens the Expanded Inventory")) << r.output;
    EXPECT_FALSE(logged(r.output, "opens on no usable extension bag")) << r.output;
}

// Ctrl+W with the pointer over the bag's small healing potions (slot 13) sets W to them and
// drinks nothing; the plain W then goes for them.
TEST(WindowsPlay, CtrlWOverAPotionInTheBagSetsTheKeyAndWDrinksIt) {
    const std::string name = "windows-play-" + test_name();
    const support::Ran r = play(name, testserver::sample_options(true, false), "8.5 key V; 9.5 move 495,210; 10 key Ctrl+w; 11 key w",
                                "9.7");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::size_t set = r.output.find("inventory: W set to Small Healing Potion");
    ASSERT_NE(set, std::string::npos) << r.output;
    const std::size_t drunk = std::min(r.output.find("inventory: W uses slot "), r.output.find("inventory: W held back"));
    ASSERT_NE(drunk, std::string::npos) << "the plain W goes for the potion\n" << r.output;
    EXPECT_LT(set, drunk) << "Ctrl+W drank nothing\n" << r.output;
}

// The options window (Esc, then Option): each row of the Game tab has one check box or value
// box on its right; the mark at the row's start is a round dot, not a second check box.
TEST(WindowsPlay, TheOptionsRowsShowOneCheckBoxEach) {
    const std::string name = "windows-play-" + test_name();
    const support::Ran r = play(name, testserver::sample_options(true, false), "8.5 key Escape; 9.5 click 320,227; 10 move 600,440", "11");
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(menu: Options Game tab on a computer \(8 rows)")) << r.output;
    const fs::path shot = BUILD / (name + "-1.png");
    const auto gold = [](int r, int, int b) { return r > 150 && r > b + 40; };
    const auto lit = [](int r, int g, int b) { return std::min({r, g, b}) > 140; };
    // The rows' marks at (245, y + 6), 10 x 10, y from 74 a row of 22: gold in the middle, and
    // lit over no more than a round dot's share of their square (a square mark, lit over most
    // of it as a check box is, read as a second check box).
    for (int row = 0; row < 8; ++row) {
        const double y = 74 + 22.0 * row + 6;
        EXPECT_GT(pixels(shot, int(248 * 1.6), int((y + 3) * 1.6), int(252 * 1.6), int((y + 7) * 1.6), gold), 10u) << "row " << row;
        EXPECT_LT(pixels(shot, int(245 * 1.6), int(y * 1.6), int(255 * 1.6), int((y + 10) * 1.6), lit), 125u)
            << "row " << row << ": a square mark";
    }
}

// The wheel moves the camera 40 units a notch between 1300 and 1800, as docs/play.md says: a
// notch away from the player at the nearest does nothing, one towards him moves it out, and
// twenty take it to the farthest.
TEST(WindowsPlay, TheWheelMovesTheCameraFortyUnitsANotchFromTheNearest) {
    const std::string name = "windows-play-" + test_name();
    const support::Ran r =
        play(name, testserver::sample_options(true, false), "8.4 move 320,300; 8.5 wheel 1; 9 wheel -1; 9.5 wheel -20", "10.5");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_TRUE(logged(r.output, R"(player: wheel 1\.00 notches, camera 1300 -> 1300)")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(player: wheel -1\.00 notches, camera 1300 -> 1340)")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(player: wheel -20\.00 notches, camera 1340 -> 1800)")) << r.output;
}

}  // namespace

namespace {

// The width and height in screen pixels of the dark label pixels inside a virtual box of a
// 1024 x 768 screenshot (0, 0 when none).
std::pair<int, int> label_extent(const fs::path& png, float x0, float y0, float x1, float y1) {
    const auto bytes = vorn::read(png);
    const auto pic = bytes ? vorn::decode_picture(*bytes) : std::nullopt;
    if (!pic) return {0, 0};
    int left = 1 << 20, right = -1, top = 1 << 20, bottom = -1;
    for (int y = int(y0 * 1.6f); y < int(y1 * 1.6f) && y < int(pic->height); ++y)
        for (int x = int(x0 * 1.6f); x < int(x1 * 1.6f) && x < int(pic->width); ++x) {
            const std::uint8_t* px = &pic->rgba[(std::size_t(y) * pic->width + std::size_t(x)) * 4];
            if (px[0] < 175 && px[1] < 155)  // the dark ink on the light zen face
                left = std::min(left, x), right = std::max(right, x), top = std::min(top, y), bottom = std::max(bottom, y);
        }
    return right < 0 ? std::pair{0, 0} : std::pair{right - left + 1, bottom - top + 1};
}

// The client's item moves (C3 07 24: from storage, slot, to storage, slot) the server received.
std::vector<std::array<std::uint8_t, 4>> moves(const testserver::Server& server) {
    std::vector<std::array<std::uint8_t, 4>> out;
    for (const testserver::Bytes& f : server.received())
        if (f.size() >= 7 && f[0] == 0xC3 && f[2] == 0x24) out.push_back({f[3], f[4], f[5], f[6]});
    return out;
}

// The vault by the player's clicks: the keeper opens it, a click takes the bag's Jewel of Bless
// (bag slot 14) and another puts it into an empty vault cell (36); then back out of the vault
// into an empty bag cell (41). The server sees both moves and each window shows the jewel
// where it went.
TEST(WindowsPlay, TheVaultTakesAnItemFromTheBagAndGivesItBackByClicks) {
    const std::string name = "windows-play-" + test_name();
    std::unique_ptr<testserver::Server> server;
    // The cells' centres in the 640 x 480 units the scripted input takes: the bag's slot 14
    // and 41, the vault's cell 36.
    const std::string bag14 = "515,210", vault36 = "365,126", bag41 = "575,270";
    // The pointer leaves the windows before each picture (at 15 and 19.5 s), so that neither
    // it nor a tooltip covers the cells.
    // On the way the pointer rests on the yellow IN button, which names itself.
    const std::string input = "12 click " + bag14 + "; 13 click " + vault36 + "; 13.6 move 291,405; 14.4 move 100,300; 16.5 click " + vault36 +
                              "; 17.5 click " + bag41 + "; 18.5 move 100,300";
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;  // no party box waiting over the windows
    const support::Ran r = play(name, world, input, "15",
                                {{"VORN_TALK", std::string(testserver::WORLD_KEEPER.name)}, {"VORN_SHOT_GAP", "4.5"}}, &server);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(server);
    ASSERT_TRUE(logged(r.output, "windows: vault of Baz The Vault Keeper")) << "the keeper opened the vault\n" << r.output;
    const auto sent = moves(*server);
    const std::array<std::uint8_t, 4> in{0, 14, 2, 36}, out{2, 36, 0, 41};
    EXPECT_NE(std::ranges::find(sent, in), sent.end()) << "the jewel deposited\n" << r.output;
    EXPECT_NE(std::ranges::find(sent, out), sent.end()) << "the jewel taken back\n" << r.output;
    EXPECT_TRUE(logged(r.output, "item moved to 2/36")) << r.output;
    EXPECT_TRUE(logged(r.output, "item moved to 0/41")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(windows: button tip "Deposit")")) << r.output;
    // The jewel is a small white square: in the vault's cell on the first picture, in the
    // bag's on the second, and not in the other.
    const auto white = [](const fs::path& png, std::string_view at) {
        // On the 1024 x 768 screenshot, 1.6 pixels a unit; the cell is 32 pixels wide.
        const int x = std::stoi(std::string(at.substr(0, at.find(',')))) * 8 / 5;
        const int y = std::stoi(std::string(at.substr(at.find(',') + 1))) * 8 / 5;
        return pixels(png, x - 15, y - 15, x + 15, y + 15, [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; });
    };
    const fs::path first = BUILD / (name + "-1.png"), second = BUILD / (name + "-2.png");
    EXPECT_GT(white(first, vault36), 40u) << "the jewel in the vault";
    EXPECT_LT(white(first, bag41), 10u);
    EXPECT_LT(white(second, vault36), 10u);
    EXPECT_GT(white(second, bag41), 40u) << "the jewel back in the bag";
    // The IN and OUT buttons of the vault (x 260) at (273, 391) and (310, 391), 36 x 29: each
    // label stays well inside its face (OUT ran over its rim, both stood twice as tall).
    for (const float left : {273.0f, 310.0f}) {
        const auto [w, h] = label_extent(first, left + 3, 394, left + 33, 417);  // inside the rims
        EXPECT_GT(w, 0) << left;
        EXPECT_LT(w, 36 * 0.7 * 1.6) << "the label's width on the button at " << left;
        EXPECT_LT(h, 29 * 0.4 * 1.6) << "the label's height on the button at " << left;
    }
}

}  // namespace

namespace {

// On the whole sample world the pointer on the Death Beam Knight, a monster that fights, names
// him in the target bar; like every fighter he carries no name tag over his head.
TEST(WindowsPlay, TheHoveredDeathBeamKnightIsNamedByTheTargetBar) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(false, false);
    world.invite_after = 0ms;
    const support::Ran r = play(name, world, "9 over Death Beam Knight; 10 over Death Beam Knight; 11 over Death Beam Knight; 12 over Death Beam Knight; 13 over Death Beam Knight", "10");
    ASSERT_EQ(r.code, 0) << r.output;
    const std::string knight = std::to_string(testserver::LOOKS_KNIGHT.id);
    EXPECT_TRUE(logged(r.output, "hud: target bar Death Beam Knight ")) << r.output;
    EXPECT_FALSE(logged(r.output, "actors: name box [a-z ,]+ while hovered \\(" + knight + "\\)")) << r.output;
}

}  // namespace

namespace {

// On the 1024 x 768 screenshots a virtual unit is 1.6 pixels; the boxes below are virtual.
std::size_t count_in(const fs::path& png, float x0, float y0, float x1, float y1, auto hit) {
    const auto px = [](float v) { return int(v * 1.6f); };
    return pixels(png, px(x0), px(y0), px(x1), px(y1), hit);
}
std::size_t area(float x0, float y0, float x1, float y1) { return std::size_t(int(x1 * 1.6f) - int(x0 * 1.6f)) * std::size_t(int(y1 * 1.6f) - int(y0 * 1.6f)); }
// The bronze of the sample's frame rims (and not the white labels or the blue-grey backs).
bool bronze(int r, int, int b) { return r > 75 && r < 215 && r > b + 8; }
bool bright(int r, int g, int b) { return std::max({r, g, b}) > 70; }

// The windows' texts whole and readable over the world, by keys as a player opens them: the
// quest window (T) shows its first tab's third line, which was cut; no rim or separator of the
// bar's menu (U) runs through its labels; the Move list (M) is dark enough behind its grey rows
// that the bright ground does not come through; the event times' (H) middle row is crossed by
// no frame line.
TEST(WindowsPlay, TheWindowsTextsShowWholeAndReadableOverTheWorld) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;
    const std::string input = "8 move 320,200; 9 key t; 11 key t; 11.3 key u; 13 key u; 13.3 key m; 15 key m; 15.3 key h";
    for (int i = 3; i <= 4; ++i) fs::remove(BUILD / fmt::format("{}-{}.png", name, i));
    const support::Ran r = play(name, world, input, "10", {{"VORN_SHOTS", "4"}, {"VORN_SHOT_GAP", "2"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const auto shot = [&](int n) { return BUILD / fmt::format("{}-{}.png", name, n); };

    // The quest window, a side pane from x 450: the first tab's third line, yellow, at y 132.
    const auto yellow = [](int r, int g, int b) { return r > 190 && g > 190 && b < 90; };
    EXPECT_GT(count_in(shot(1), 473, 132, 623, 148, yellow), 20u) << "the third line of the quest text";

    // The bar's menu from (528, 304): its five labels' rows hold no bronze line.
    for (int i = 0; i < 5; ++i) {
        const float y = 304 + 20 + 20.0f * float(i);
        EXPECT_LT(count_in(shot(2), 536, y, 624, y + 11, bronze), 40u) << "a line through the bar menu's row " << i;
    }

    // The Move list (1, 1, 230 high rows from 39): its empty left margin shows no ground.
    const std::size_t margin = area(3, 40, 16, 330);
    EXPECT_LT(count_in(shot(3), 3, 40, 16, 330, bright), margin / 20) << "the ground shows through the Move list";

    // The event times (200, 150, 240 x 140): the middle row from y 208 is crossed by no line.
    EXPECT_LT(count_in(shot(4), 222, 207, 418, 221, bronze), 40u) << "a frame line through the middle row";
}

}  // namespace

namespace {

// The first and last rows of a screenshot between y0 and y1 (screen pixels) whose columns x0
// to x1 hold at least `least` pixels of each kind that `hits` tells; none when no row does.
template <class... F>
std::optional<std::pair<int, int>> rows_with(const fs::path& png, int x0, int y0, int x1, int y1, std::size_t least, F... hits) {
    std::optional<std::pair<int, int>> found;
    for (int y = y0; y < y1; ++y)
        if (((pixels(png, x0, y, x1, y + 1, hits) >= least) && ...)) found = found ? std::pair{found->first, y} : std::pair{y, y};
    return found;
}

// A Jewel of Bless drops low in the view, on a tile the main bar lies over. Alt shows the
// drops' names, and the jewel's stands whole above the bar (it ran under the bar and was lost
// there).
TEST(WindowsPlay, ADropsNameLowInTheViewStandsWholeAboveTheBar) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, true);  // no yellow Bull walking by
    world.low_drop_after = 6s;
    const support::Ran r = play(name, world, "7.5 move 320,200; 8 key Alt", "9.5", {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const int x = testserver::WORLD_START_X + testserver::WORLD_LOW_DROP_DX, y = testserver::WORLD_START_Y + testserver::WORLD_LOW_DROP_DY;
    ASSERT_TRUE(logged(r.output, fmt::format(R"(drop {} at \({}, {}\): Jewel of Bless)", testserver::WORLD_LOW_DROP, x, y)))
        << "the jewel lies low in the view\n" << r.output;
    const fs::path shot = BUILD / (name + "-1.png");
    // The bar's top edge: the first row from which its grey face fills the bottom left.
    const auto grey = [](int r, int g, int b) { return std::abs(r - g) < 16 && std::abs(g - b) < 24 && r > 150; };
    const auto bar = rows_with(shot, 0, 600, 200, 768, 180, grey);
    ASSERT_TRUE(bar) << "the main bar";
    // The jewel's name in bright yellow, in the hero's column above the bar (clear of the
    // torch's flame on its left): all its rows, as tall as its letters are.
    const auto yellow = [](int r, int g, int b) { return r > 200 && g > 180 && b < 110; };
    const auto rows = rows_with(shot, 470, bar->first - 40, 560, bar->first, 3, yellow);
    ASSERT_TRUE(rows) << "the jewel's name above the bar at " << bar->first;
    EXPECT_GE(rows->second - rows->first, 12) << "the name whole: rows " << rows->first << " to " << rows->second;
}

}  // namespace

namespace {

// The command window as the README gives its order: D opens it, a click picks Trade, and the
// next right click names the player. A right click on the bare ground says on the screen that
// nobody is there (it was only logged); Trade picked again and Veyla, beside the hero,
// right-clicked takes the command to her. Neither right click casts the hero's skill.
TEST(WindowsPlay, TheCommandWindowTakesItsCommandThenTheRightClickedPlayer) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;
    world.walk_every = 0ms;  // a Bull Fighter walking his round took the pointer over Veyla
    const std::string trade = "545,77";  // the first row of the Player tab
    const std::string input = "8 key d; 9 click " + trade + "; 10 rclick 320,330; 11 click " + trade +
                              "; 11.5 over Veyla; 12 over Veyla; 12.2 rclick";
    const support::Ran r = play(name, world, input, "9.5", {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "cmdwin: Trade armed")) << "the click picked Trade\n" << r.output;
    EXPECT_TRUE(logged(r.output, R"(cmdwin: Trade dropped, no player in reach \("nobody"\))")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: system line "No player there: right-click a player next to you.")"))
        << "the dropped command is said on the screen\n" << r.output;
    EXPECT_FALSE(logged(r.output, "skills: cast")) << "the picks were the command's, not a cast at the Bull Fighter\n" << r.output;
    EXPECT_TRUE(logged(r.output, R"(command Trade -> "Veyla")")) << "the right click named her\n" << r.output;
}

}  // namespace

namespace {

// The hero founds a guild by clicks at the guild master (Create, the name typed, a few cells
// of the mark painted, Next twice) and then talks to him again: the master does not offer a
// second guild, and the player reads why on the screen.
TEST(WindowsPlay, TheGuildMasterOffersNoSecondGuildAndSaysWhy) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;
    world.walk_every = 0ms;
    const auto at = [](float x, float y) { return fmt::format("{},{}", 450 + x, y); };  // in the maker's pane
    std::string input = "5 over Guild Master; 5.5 over Guild Master; 5.6 click; 10 click " + at(95, 112) + "; 13 click " + at(100, 265);
    for (int i = 0; i < 4; ++i) input += fmt::format("; {} click {}", 13.5 + 0.5 * i, at(56 + 15 * float(2 + i), 136));
    input += "; 16 click " + at(142, 368) + "; 17 click " + at(142, 368) + "; 19 over Guild Master; 19.5 over Guild Master; 19.6 click";
    const support::Ran r = play(name, world, input, "20.5", {{"VORN_LOG", "debug"}, {"VORN_TYPE", std::string(60, '~') + "Ravens"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, R"(guild: creating "Ravens")")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: system line "You lead a guild already\. One guild a hero\.")"))
        << "the master's refusal on the screen\n" << r.output;
    std::size_t dialogs = 0;
    for (std::size_t at = r.output.find("guild: master dialog\n"); at != std::string::npos; at = r.output.find("guild: master dialog\n", at + 1))
        ++dialogs;
    EXPECT_EQ(dialogs, 1u) << "no second founding dialog\n" << r.output;
}

}  // namespace

namespace {

// The life and mana lines the character window showed: (shown, most) in the order drawn.
std::vector<std::pair<int, int>> shown(const std::string& out, const std::string& what) {
    std::vector<std::pair<int, int>> lines;
    const std::regex re("windows: character shows \"" + what + ": ([0-9]+)/([0-9]+)");
    for (auto it = std::sregex_iterator(out.begin(), out.end(), re); it != std::sregex_iterator(); ++it)
        lines.emplace_back(std::stoi((*it)[1]), std::stoi((*it)[2]));
    return lines;
}

// On the busy sample world (the scripted level-up, the looks' level-ups and the hunt's refills
// of life) C opens the character window: its life and mana never stand above their maxima,
// which are those the level-ups sent ("Life: 500/200" came of a looks' level-up that lowered
// the maximum under the life the hunt refilled to).
TEST(WindowsPlay, TheCharacterWindowShowsLifeAndManaWithinTheMaximaSent) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(false, false);
    const support::Ran r = play(name, world, "11 key c; 11.5 move 320,300", "12", {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    const struct {
        const char* what;
        std::uint32_t most;
    } cases[] = {{"Life", testserver::LEVEL_UP_LIFE}, {"Mana", testserver::LEVEL_UP_MANA}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = shown(r.output, c.what);
        ASSERT_FALSE(lines.empty()) << r.output;
        for (const auto& [now, most] : lines) {
            EXPECT_LE(now, most);
            EXPECT_EQ(most, int(c.most)) << "the maximum the level-ups sent";
        }
    }
}

}  // namespace

namespace {

// The hero, level 30, on an event map opens the Move list (M): the rows he may take are drawn
// white, not red, and a click on a row he may not take says why on the screen (it did nothing),
// in a box over the list: the chat's lines, where it is said as well, lie under the list.
TEST(WindowsPlay, OnAnEventMapTheMoveListSaysWhyARowIsRefused) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;
    world.script.push_back({1s, testserver::level_up_frame(testserver::DUEL_LEVEL)});
    const auto& spot = testserver::EVENT_SPOTS[2];
    world.enter = {spot.map, spot.x, spot.y};
    // The list's rows are 14 high from y 39: row 1 Dodiduze (level 10), row 11 Revavo (70).
    const auto row = [](int i) { return 39.0f + 14.0f * float(i); };
    const support::Ran r = play(name, world, fmt::format("8.5 key M; 9 move 600,440; 10.5 click 100,{}; 11 move 600,440", row(11) + 7),
                                "10", {{"VORN_LOG", "debug"}});
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(logged(r.output, "You have entered Zeruz Ozedar")) << "the hero on the event map\n" << r.output;
    ASSERT_TRUE(logged(r.output, "menu: Move list row refused: .+")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(chat: system line "This place opens at level 70\.")")) << r.output;
    EXPECT_TRUE(logged(r.output, R"(ui: message box up: "This place opens at level 70\.")")) << "the refusal over the list\n" << r.output;
    // In the rows' name column (x 18 to 108): Dodiduze white, Revavo red.
    const fs::path shot = BUILD / (name + "-1.png");
    const auto white = [](int r, int g, int b) { return r > 200 && g > 200 && b > 200; };
    const auto red = [](int r, int g, int b) { return r > 140 && g < 90 && b < 70; };
    EXPECT_GT(count_in(shot, 18, row(1), 108, row(2), white), 40u) << "the row the hero may take";
    EXPECT_LT(count_in(shot, 18, row(1), 108, row(2), red), 10u);
    EXPECT_GT(count_in(shot, 18, row(11), 108, row(12), red), 40u) << "the row above his level";
}

// The client's guild creation (C1 .. 55) the server received, none when it received none.
std::optional<testserver::Bytes> creation(const testserver::Server& server) {
    for (const testserver::Bytes& f : server.received())
        if (f.size() >= 36 && f[0] == 0xC1 && f[2] == 0x55) return f;
    return std::nullopt;
}

// A press and its release in one frame (a touchpad tap, a fast mouse) is a click: the hero
// founds a guild at the master with quick clicks alone, on Create, the mark painter's palette
// and cells and Next; the server receives the mark as painted (the painter ignored such taps).
TEST(WindowsPlay, QuickClicksPaintTheGuildMarkAndPressTheButtons) {
    const std::string name = "windows-play-" + test_name();
    testserver::WorldOptions world = testserver::sample_options(true, false);
    world.invite_after = 0ms;
    world.walk_every = 0ms;
    std::unique_ptr<testserver::Server> server;
    const auto at = [](float x, float y) { return fmt::format("{},{}", 450 + x, y); };  // in the maker's pane
    // The palette's fifth colour (4), then cells 18 to 21 of the 8 x 8 mark.
    std::string input = "5 over Guild Master; 5.5 over Guild Master; 5.6 click; 10 qclick " + at(95, 112) + "; 13 qclick " + at(100, 265);
    for (int i = 0; i < 4; ++i) input += fmt::format("; {} qclick {}", 13.5 + 0.5 * i, at(56 + 15 * float(2 + i), 136));
    input += "; 16 qclick " + at(142, 368) + "; 17 qclick " + at(142, 368) + "; 18 move 320,300";
    const support::Ran r = play(name, world, input, "16.5", {{"VORN_TYPE", std::string(60, '~') + "Ravens"}}, &server);
    ASSERT_EQ(r.code, 0) << r.output;
    ASSERT_TRUE(server);
    ASSERT_TRUE(logged(r.output, "guild: master dialog")) << r.output;
    const auto f = creation(*server);
    ASSERT_TRUE(f) << "Next twice sent the guild\n" << r.output;
    // The mark's 32 bytes end the frame, two cells a byte: cells 18 to 21 are bytes 9 and 10.
    const std::size_t mark = f->size() - 32;
    for (std::size_t k = 0; k < 32; ++k)
        EXPECT_EQ((*f)[mark + k], k == 9 || k == 10 ? 0x44 : 0x00) << "mark byte " << k;
}

}  // namespace
