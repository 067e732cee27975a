// The problem report's pure parts: the snapshot's texts and sections, the report folder, its
// texts and post, the queue sent again at a start, and the screenshot's JPEG ladder.
#include "bugreport/bugreport.hpp"
#include "bugreport/report.hpp"
#include "bugreport/snap.hpp"
#include "bugreport/window.hpp"

#include "logged.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/sandbox.hpp"
#include "support/sandbox/wait.hpp"
#include "web/web.hpp"
#include "engine/base/env.hpp"

#include "engine/render/screenshot.hpp"
#include "items/item.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/display.hpp"
#include "vocab/hud/screen.hpp"
#include "vocab/windows/grids.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"

#include <fmt/core.h>
#include <fmt/ranges.h>

#include <chrono>
#include <future>
#include <random>
#include <thread>

namespace {

namespace fs = std::filesystem;

// [SECTION] Snapshot texts

TEST(SnapshotText, AgesOfTheSessionTimes) {
    // The unit changes at 60 and at 3600 seconds, and what is left over is cut off, not rounded:
    // 3599 stays "59 min", and 3725 is 3600 + 125, so the last 5 seconds vanish from "1 h 02 min".
    struct Case { std::uint64_t age; std::string_view text; };
    const Case cases[] = {{0, "0 s"}, {59, "59 s"}, {60, "1 min"}, {3599, "59 min"}, {3600, "1 h 00 min"}, {3725, "1 h 02 min"}};
    for (const Case& c : cases) EXPECT_EQ(bugreport::age_text(10'000, 10'000 - c.age), c.text) << c.age;
    // The first argument is the report's time. Taken as unsigned, 10 - 20 would wrap to a huge
    // age, so a later time has to count as age zero.
    EXPECT_EQ(bugreport::age_text(10, 20), "0 s") << "a time after the report";
    EXPECT_EQ(bugreport::session_time(86'460, 86'400), "1970-01-02 00:00:00 UTC (1 min before the report)");
}

TEST(SnapshotText, SessionLinesCountWorldEntries) {
    bugreport::Sess s;
    s.started_at = 100;
    s.logins = 2;
    // Three rounds because only a count of 1 takes "entry"; 0 and 2 both take "entries".
    for (std::uint32_t n : {0u, 1u, 2u}) {
        s.world_entries = n;
        const auto lines = bugreport::session_lines(160, s, std::nullopt);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], "Game started: 1970-01-01 00:01:40 UTC (1 min before the report)");
        EXPECT_EQ(lines[1], "Logged in: (not now)");
        EXPECT_EQ(lines[2], fmt::format("This run: 2 login(s), {} world entr{} (character switches and reconnects count)", n,
                                        n == 1 ? "y" : "ies"));
    }
    // A start time of 0 means no start is known: its line drops out and the login line moves up to
    // the front. The world line depends on in_world_at alone, so it shows here though nobody
    // counts as logged in.
    s.started_at = 0;
    s.in_world_at = 150;
    const auto lines = bugreport::session_lines(160, s, std::array<std::uint32_t, 3>{40, 90, 1});
    EXPECT_EQ(lines.front(), "Logged in: (not now)") << "no start line without a start";
    EXPECT_EQ(lines[1], "In the world since: 1970-01-01 00:02:30 UTC (10 s before the report)");
    EXPECT_EQ(lines.back(), "Network: step echo median 40 ms, p95 90 ms, 1 stall(s)");
}

TEST(SnapshotText, FacingOfTheTurn) {
    struct Case { float degrees; std::uint8_t facing; };
    // Eight sectors of 45 degrees, each centred on its direction and counted from 1 at zero
    // degrees. So 22.4 still rounds to sector 1 and 22.6 to 2; 315 gives 7 + 1 = 8, which wraps to
    // 0, and -90 gives -2 + 1 = -1, which wraps to 7.
    const Case cases[] = {{0, 1}, {22.4f, 1}, {22.6f, 2}, {180, 5}, {315, 0}, {-45, 0}, {-90, 7}, {720, 1}};
    for (const Case& c : cases) EXPECT_EQ(bugreport::facing_of(c.degrees / 57.29578f), c.facing) << c.degrees;
}

TEST(SnapshotText, ItemLines) {
    items::Item item;
    item.group = 7;
    item.number = 3;
    item.luck = true;
    item.skill = true;
    // 0x45 is 0100 0101 in bits. The line prints the low six, 000101, so the set bit above them
    // must not show.
    item.excellent = 0x45;
    item.durability = 255;
    const std::string line = bugreport::item_line(12, item);
    EXPECT_TRUE(line.starts_with("bag 12: ")) << line;
    EXPECT_TRUE(line.ends_with(" (7/3, skill, luck, excellent 000101, dur 255)")) << line;
    items::Item plain;
    plain.option = 2;
    plain.ancient = 5;
    plain.ancient_bonus = 1;
    // Parts that are zero or false are left out, except group/number and durability, which are
    // printed even as 0.
    EXPECT_TRUE(bugreport::item_line(0, plain).ends_with(" (0/0, option 2, ancient set 5 +1, dur 0)"));
    struct Case { std::uint8_t slot; std::string_view name; };
    // The cases sit on the borders: 11 is the last worn slot, 12 the first of the bag, 203 the
    // last called bag and 204 the first called store. The number shown is the whole slot number,
    // not an offset within its part.
    const Case slots[] = {{0, "right hand"}, {7, "wings"}, {11, "ring 2"}, {12, "bag 12"}, {203, "bag 203"}, {204, "store 204"}, {255, "store 255"}};
    for (const Case& c : slots) EXPECT_EQ(bugreport::slot_name(c.slot), c.name);
}

// Without a kind the actor reads as a player in actor_line. The name comes from the id, so the
// expected lines can be written down directly.
actors::Actor actor(std::uint16_t id, std::int32_t x, std::int32_t y, std::optional<std::uint16_t> kind = std::nullopt) {
    actors::Actor a;
    a.id = id;
    a.name = fmt::format("a{}", id);
    a.tile = {x, y};
    a.kind = kind;
    return a;
}

TEST(SnapshotText, ActorLinesAndWhoIsNear) {
    // A kind makes the actor something other than a player; the fighter flag then tells a monster
    // from an npc.
    actors::Actor monster = actor(7, 3, 4, 26);
    monster.fighter = true;
    monster.dead = true;
    actors::Actor npc = actor(8, 1, 1, 240);
    EXPECT_EQ(bugreport::actor_line(actor(5, 1, 2)), "player a5 (id 5) at 1,2");
    EXPECT_EQ(bugreport::actor_line(monster), "monster a7 (id 7, type 26) at 3,4, dead");
    EXPECT_EQ(bugreport::actor_line(npc), "npc a8 (id 8, type 240) at 1,1");

    // Distance from 100,100 is the larger of the x and y differences. The diagonal one is 10 away
    // and stays, far_x is 11 away and goes. Actors 20 (2,0) and 10 (-2,-1) are both 2 away, so the
    // lower id leads; by straight-line distance 20 would have come first.
    const actors::Actor diagonal = actor(30, 110, 90), far_x = actor(31, 111, 100), a = actor(20, 102, 100),
                        b = actor(10, 98, 99), here = actor(40, 100, 100);
    // The result points at the actors passed in, so these have to be named locals that outlive it.
    const auto near = bugreport::nearby({&diagonal, &far_x, &a, &b, &here}, 100, 100);
    std::vector<std::uint16_t> ids;
    for (const actors::Actor* x : near) ids.push_back(x->id);
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{40, 10, 20, 30})) << "10 tiles diagonally listed, 11 in x not; ties by id";
}

TEST(SnapshotText, LocaleAndZone) {
    struct Case { std::string_view in, out; };
    // The text ends at the first "." or "@", and the underscore becomes a hyphen; a bare language
    // stays as it is.
    const Case locales[] = {{"en_US.UTF-8", "en-US"}, {"de_DE@euro", "de-DE"}, {"fr", "fr"}, {"C.UTF-8", "C"}};
    for (const Case& c : locales) EXPECT_EQ(bugreport::locale_of(c.in), c.out);
    // The zone is what stands between the first "zoneinfo/" and the next one, if there is a next
    // one; this is why "Asia/Seoul/" keeps its slash. No marker, or nothing after it, gives an
    // empty text.
    const Case zones[] = {{"/usr/share/zoneinfo/Europe/Berlin", "Europe/Berlin"},
                          {"../zoneinfo/Asia/Seoul/zoneinfo/x", "Asia/Seoul/"},
                          {"/etc/UTC", ""},
                          {"/usr/share/zoneinfo/", ""}};
    for (const Case& c : zones) EXPECT_EQ(bugreport::zone_of(c.in), c.out) << c.in;
}

TEST(MachineFacts, ShortNameOfTheGraphicsAdapter) {
    struct Case { std::string_view adapter, name; };
    // Name and backend are looked up separately. A name whose quote never closes runs to the end
    // of the text, yet its backend is still found. The backend is the run of letters and digits
    // right after its label, with ü as a letter; a dash or a no-break space there leaves it empty,
    // and the brackets go too. Without a name the result is empty, whatever the backend.
    const Case cases[] = {
        {R"a(AdapterInfo { name: "llvmpipe (LLVM 15)", device: 0, backend: Gl })a", "llvmpipe (LLVM 15) (Gl)"},
        {R"a(AdapterInfo { name: "Apple M2, backend: Metal2 })a", "Apple M2, backend: Metal2 } (Metal2)"},
        {R"a(AdapterInfo { name: "Radeon", backend: -Vulkan })a", "Radeon"},
        {R"a(AdapterInfo { name: "Radeon", backend: Vülkan5€ })a", "Radeon (Vülkan5)"},
        {R"a(AdapterInfo { name: "Radeon", backend: — })a", "Radeon"},
        {"AdapterInfo { name: \"Radeon\", backend: \xC2\xA0Gl }", "Radeon"},
        {R"a(AdapterInfo { backend: Gl })a", ""},
        {R"a(AdapterInfo { name: "", backend: Gl })a", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(bugreport::gpu_name(c.adapter), c.name) << c.adapter;
}

TEST(SnapshotText, PeakMemoryIsCountedInKibibytes) {
    // getrusage gives KiB here: a process holding this test's heap is far above a megabyte.
    const auto peak = bugreport::peak_bytes();
    ASSERT_TRUE(peak);
    // The bound catches a missing conversion to bytes: a 20 MiB process would then report 20480
    // and fail.
    EXPECT_GT(*peak, 1'000'000u);
}

// [SECTION] Gathering

const bugreport::Section& section(const bugreport::Snapshot& s, std::string_view title) {
    // The reference returned points into the snapshot, so the snapshot must outlive its use.
    for (const auto& sec : s.sections)
        if (sec.title == title) return sec;
    // A function that returns a value can't use ASSERT, so a missing title is recorded as a
    // failure and the caller goes on with this empty section. It is static because a reference to
    // it is handed out.
    static const bugreport::Section none;
    ADD_FAILURE() << "no section " << title;
    return none;
}

TEST(Snapshot, WithoutAHeroItMeasuresFromTileZero) {
    // Measured from 0,0 the first is exactly 10 tiles away and listed, the second 11 away and not.
    const actors::Actor near = actor(3, 10, 10), far = actor(4, 11, 0);
    bugreport::SnapIn in;
    in.actors = {&near, &far};
    const auto s = bugreport::gather(in, 0);
    // Sections without content are still there, which lets the tests look up an empty one by its
    // title.
    ASSERT_EQ(s.sections.size(), bugreport::SECTIONS);
    ASSERT_EQ(s.summary.size(), 3u);
    EXPECT_EQ(s.summary[2], "1970-01-01 00:00:00 UTC");
    const auto& when = section(s, "When and where").lines;
    EXPECT_NE(std::ranges::find(when, "Map: 0 , tile 0,0, facing 0"), when.end());
    EXPECT_TRUE(std::ranges::none_of(when, [](const std::string& l) { return l.starts_with("Hero: "); }));
    EXPECT_EQ(section(s, "Nearby (10 tiles)").lines, (std::vector<std::string>{"player a3 (id 3) at 10,10"}));
    EXPECT_TRUE(section(s, "Equipment").lines.empty());
    EXPECT_TRUE(section(s, "Pointed at").lines.empty());
}

TEST(Snapshot, HeroItemsAndChat) {
    player::Player hero;
    // No actors are handed to gather below, so target 77 can be named only by its id, as not in
    // view.
    hero.tile = {130, 125};
    hero.attack = 77;
    hero.path = {{131, 125}, {132, 125}};
    inventory::Inventory inv;
    items::Item sword;
    sword.durability = 30;
    // One item for each part of the slot range: 0 is worn, 12 lies in the bag, 80 in the
    // extensions and 210 in the store, while 255 belongs to none. A wrong border would move an
    // item and change two of the counts below.
    inv.items[0] = sword;
    inv.items[12] = sword;
    inv.items[80] = sword;
    inv.items[210] = sword;
    inv.items[255] = sword;
    chat::ChatLog log;
    for (int i = 0; i < 45; ++i) log.add_to(chat::Kind{}, "Ayla", "", fmt::format("line {}", i));
    log.system_line("password=hunter2 typed", engine::render::WHITE);
    bugreport::SnapIn in;
    in.hero = &hero;
    in.inventory = &inv;
    in.chat = &log;
    const auto s = bugreport::gather(in, 0);
    const auto& when = section(s, "When and where").lines;
    EXPECT_EQ(when.back(), "Hero: 2 steps queued, goal None, attacking Some(77), talking to None");
    EXPECT_EQ(section(s, "Pointed at").lines, (std::vector<std::string>{"Target: id 77 (not in view)"}));
    EXPECT_EQ(section(s, "Equipment").lines.size(), 1u);
    EXPECT_EQ(section(s, "Bag").lines.size(), 1u);
    EXPECT_EQ(section(s, "Bag extensions (Magic Backpack)").lines.size(), 1u);
    EXPECT_EQ(section(s, "Personal store").lines.size(), 1u) << "slot 255 is never listed";
    const auto& chat_lines = section(s, "Chat and system lines").lines;
    ASSERT_EQ(chat_lines.size(), 31u) << "the last 30 lines, then the strip";
    EXPECT_TRUE(chat_lines[0].ends_with("Ayla: line 15")) << chat_lines[0];
    EXPECT_EQ(chat_lines.back(), "[System] password=(left out) typed");
}

// The actor under the pointer comes first; an item in the docked vault under the pointer is
// named by its grid and cell, and nothing is named over an empty cell or without an NPC.
TEST(Snapshot, PointedAtNamesTheHoveredActorAndTheDockedItem) {
    const actors::Actor hound = actor(9, 131, 125);
    windows::Open open;
    windows::Shop vault;
    vault.name = "vault";
    windows::Grid grid;
    grid.kind = 2;
    grid.rows = 15;
    grid.at = {15, 36};
    items::Item sword;
    sword.durability = 20;
    grid.items[9] = sword;
    vault.grids.push_back(grid);
    open.dock(vault);
    open.npc = windows::Npc{"Banker", 120, 120};
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(640, 480);
    const hud::Display display;
    const std::vector<windows::Drawn> drawn = windows::drawn_items(open, windows::docks(open));
    // The rectangle is taken from the real layout, so the pointer positions below follow the
    // window when it moves. The count must be checked first, as drawn[0] is read next.
    ASSERT_EQ(drawn.size(), 1u);
    const windows::Rect r = drawn[0].rect;
    // Only pointers are stored here. The loop below changes the window and the NPC, and gather
    // sees the change without this being filled again.
    bugreport::SnapIn in;
    in.hovered = &hound;
    in.window = &win;
    in.display = &display;
    in.open = &open;
    struct Case {
        glm::vec2 at;
        bool npc;
        bool names_item;
        const char* why;
    };
    // The first and last case use the same point and differ only in the NPC, so the last one shows
    // that the NPC alone decides.
    const Case cases[] = {
        {{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, true, true, "over the sword"},
        {{r.x1 + 25, r.y1 + 25}, true, false, "over an empty cell"},
        {{(r.x0 + r.x1) / 2, (r.y0 + r.y1) / 2}, false, false, "no NPC window"},
    };
    for (const Case& c : cases) {
        open.npc = c.npc ? std::optional<windows::Npc>(windows::Npc{"Banker", 120, 120}) : std::nullopt;
        // The item's rectangle is in the display's own units while the cursor is in window pixels,
        // so the point has to be converted.
        win.physical_cursor = hud::scale(win, display).to_window(c.at);
        // The lines must be copied: section returns a reference into the temporary snapshot, which
        // is gone at the end of this statement, and a const auto& would dangle.
        const auto lines = section(bugreport::gather(in, 0), "Pointed at").lines;
        ASSERT_FALSE(lines.empty()) << c.why;
        EXPECT_EQ(lines.front(), "Hovered: player a9 (id 9) at 131,125") << c.why;
        const bool named = std::ranges::any_of(lines, [](const std::string& l) {
            return l.starts_with("Item under the pointer in the docked window (grid 2, cell 9): ") &&
                   l.ends_with(" (0/0), its tooltip shows unless an item is carried");
        });
        EXPECT_EQ(named, c.names_item) << c.why << "\n" << fmt::format("{}", fmt::join(lines, "\n"));
    }
}

// [SECTION] Report folder and texts

TEST(ReportText, FolderNames) {
    // Every character other than a plain letter or digit in these names turns into one underscore,
    // counted by character and not by byte: "ë" takes two bytes in UTF-8 but gives one. "../x"
    // becomes "___x", so a name can't lead out of the reports folder.
    struct Case { std::string_view hero, tail; };
    const Case cases[] = {{"Mr. Kim", "-Mr__Kim"}, {"", "-nobody"}, {"Zoë", "-Zo_"}, {"../x", "-___x"}};
    for (const Case& c : cases) {
        const std::string n = bugreport::folder_name(1'772'719'629, c.hero);
        EXPECT_TRUE(n.starts_with("2026-03-05_14-07-09")) << n;
        EXPECT_TRUE(n.ends_with(c.tail)) << n;
    }
}

TEST(ReportText, ReportAndBody) {
    const std::vector<bugreport::Section> sections = {{"When and where", {"Time: t"}}, {"Buffs", {}}};
    // A description of nothing but white space counts as none, and a section without lines says
    // "(none)" instead of standing empty.
    EXPECT_EQ(bugreport::report_text(0, " \n ", sections),
              "# Problem report, 1970-01-01 00:00:00 UTC\n\n(no description)\n\n## When and where\n\n- Time: t\n\n## Buffs\n\n- (none)\n");
    const std::string report = bugreport::report_text(0, "  stuck  ", {});
    EXPECT_EQ(report, "# Problem report, 1970-01-01 00:00:00 UTC\n\nstuck\n");
    // What the player typed is scrubbed as the log lines are: the session's password, a typed
    // "password=", the home folder; its lines stay as typed.
    {
        env::Scoped home{"HOME", "/home/zq7login"};
        bugreport::keep_out_password("Sekr1tPw");
        EXPECT_EQ(bugreport::report_text(0, "my pw Sekr1tPw fails\nsee /home/zq7login/x.txt\n\npassword=abc ok", {}),
                  "# Problem report, 1970-01-01 00:00:00 UTC\n\nmy pw (left out) fails\nsee ~/x.txt\n\npassword=(left out) ok\n");
        // The password is state of the whole process and would scrub the texts of later tests. The
        // check above is an EXPECT, so this line is reached even when it fails.
        bugreport::keep_out_password("");
    }
    // Machine facts become list items, while log lines go in as they are. Without JPEG bytes the
    // screenshot section is left out whole, heading included.
    EXPECT_EQ(bugreport::post_body(report, "m", {"a", "b"}, {}), report + "\n## Machine\n\n- m\n\n## Log\n\na\nb\n");
    // An empty log keeps its heading. The two bytes ff d8 split into 111111, 111101 and 1000
    // filled up with zeros, which are "/", "9" and "g", then one "=" as padding.
    EXPECT_TRUE(bugreport::post_body(report, "m", {}, {0xff, 0xd8}).ends_with("\n## Log\n\n\n\n## Screenshot\n\ndata:image/jpeg;base64,/9g=\n"));
    struct Case { std::vector<std::uint8_t> in; std::string_view out; };
    // Lengths 0 to 3 cover each kind of padding. The last case needs the values 62 and 63, which
    // shows that the alphabet is the one with "+" and "/".
    const Case b64[] = {{{}, ""}, {{'f'}, "Zg=="}, {{'f', 'o'}, "Zm8="}, {{'f', 'o', 'o'}, "Zm9v"}, {{0xfb, 0xff}, "+/8="}};
    for (const Case& c : b64) EXPECT_EQ(bugreport::base64(c.in), c.out);
}

// [SECTION] Delivery and the queue

class Delivery : public support::Sandbox {
protected:
    Delivery() : Sandbox("vorn-reports", {"VORN_REPORTS", "VORN_OFFSCREEN", "VORN_USER"}) {}

    // The web workers are the whole process's: an earlier test's delivery still under way
    // would post to this test's front and add its outcome, or take the room a flood counts on.
    void SetUp() override {
        Sandbox::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so no test starts beside an
        // older delivery.
        ASSERT_TRUE(web_idle());
    }
    static bool web_idle() {
        return support::eventually([] { return web::under_way(web::Lane::background) + web::under_way(web::Lane::player) == 0; });
    }
    static bool an_outcome() {
        // Polls because the code is added by a web worker. The lock is held only inside each look,
        // or the worker could never add its code, and the codes are left in place for the test to
        // take.
        return support::eventually([] {
            std::lock_guard g(bugreport::OUTCOMES.lock);
            return !bugreport::OUTCOMES.codes.empty();
        });
    }

    // A report folder waiting to go, named for its time.
    fs::path waiting(std::uint64_t at, std::string_view body = "") {
        // The default body starts with the report heading, so it passes the check for queued
        // files, and it carries the time, which tells a test which report arrived.
        const fs::path f = root / bugreport::folder_name(at, "Ayla");
        put(f / "unsent.txt", body.empty() ? fmt::format("# Problem report, {}\n", at) : std::string(body));
        return f;
    }
};

TEST_F(Delivery, OnlyTheNewestFiveOfTheClientsOwnGo) {
    for (std::uint64_t t = 1; t <= 7; ++t) waiting(1'700'000'000 + t);
    // Three decoys, each of which would sort ahead of the real folders, dated 2023, if it were let
    // in: a name not in the client's form, a folder with nothing to send, and a link with a
    // fitting name whose target does hold an unsent.txt.
    put(root / "notes" / "unsent.txt", "# Problem report, not ours\n");
    fs::create_directories(root / "2026-01-01_00-00-00-x");  // no unsent.txt
    fs::create_directory_symlink(root / "notes", root / "2099-01-01_00-00-00-link");
    const auto files = bugreport::unsent_files(root, 5);
    ASSERT_EQ(files.size(), 5u);
    EXPECT_EQ(files.front(), root / bugreport::folder_name(1'700'000'007, "Ayla") / "unsent.txt");
    EXPECT_EQ(files.back(), root / bugreport::folder_name(1'700'000'003, "Ayla") / "unsent.txt");
}

TEST_F(Delivery, AFailureStopsTheRetriesAndLeavesTheRest) {
    int n = 0;
    // Only the second request fails. Report 7 goes and loses its file, report 6 gets the 503, and
    // the others are not tried: two requests seen, six files left.
    auto front = testhttp::Server::start({{"POST", "/report", [&n](const testhttp::Request&) {
                                               return ++n == 2 ? testhttp::Reply{503, "busy"} : testhttp::Reply{200, "r"};
                                           }}})
                     .value();
    testhttp::OverHttps https(*front);
    for (std::uint64_t t = 1; t <= 7; ++t) waiting(1'700'000'000 + t);
    bugreport::resend(bugreport::unsent_files(root, 5));
    EXPECT_EQ(front->requests().size(), 2u);
    EXPECT_FALSE(fs::exists(root / bugreport::folder_name(1'700'000'007, "Ayla") / "unsent.txt")) << "the newest went";
    // Asks for 10, more than were made, so that the limit can't hide a file.
    EXPECT_EQ(bugreport::unsent_files(root, 10).size(), 6u);
}

// The start's own call: the five newest reports waiting in the client's report folder go,
// newest first; the other two stay for a later start.
TEST_F(Delivery, TheStartSendsTheFiveNewestAgain) {
    auto front = testhttp::Server::start({{"POST", "/report", [](const testhttp::Request&) { return testhttp::Reply{200, "r"}; }}})
                     .value();
    testhttp::OverHttps https(*front);
    set("VORN_REPORTS", root.string());
    for (std::uint64_t t = 1; t <= 7; ++t) waiting(1'700'000'000 + t);
    bugreport::retry_unsent();
    ASSERT_TRUE(front->wait_requests(5, std::chrono::seconds(10)));
    // The front sees a request before the client has its answer and removes the file, so the files
    // are given up to 250 x 20 ms = 5 s to go.
    for (int i = 0; i < 250 && bugreport::unsent_files(root, 10).size() > 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // Time for a sixth request to turn up, if one were sent; without the pause the count below
    // could be taken too early.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const auto asked = front->requests();
    ASSERT_EQ(asked.size(), 5u);
    EXPECT_EQ(asked.front().body, "# Problem report, 1700000007\n");
    EXPECT_EQ(asked.back().body, "# Problem report, 1700000003\n");
    EXPECT_EQ(bugreport::unsent_files(root, 10).size(), 2u);
}

TEST_F(Delivery, AQueuedFileThatIsNoReportIsLeftAlone) {
    auto front = testhttp::Server::start({{"POST", "/report", [](const testhttp::Request&) { return testhttp::Reply{200, "r"}; }}})
                     .value();
    testhttp::OverHttps https(*front);
    // The folder's name is in the client's form, so unsent_files lists it; it is resend that
    // refuses the body for its missing heading.
    const fs::path odd = waiting(1, "GET /secret\n");
    support::LogCapture log;
    bugreport::resend(bugreport::unsent_files(root, 5));
    EXPECT_TRUE(front->requests().empty());
    EXPECT_TRUE(fs::exists(odd / "unsent.txt"));
    EXPECT_TRUE(log.has(logged::bugreport::NOT_OURS, support::any_text));
}

TEST_F(Delivery, OutcomesOfAPost) {
    // A 413 is final, since the same body would be refused again, so the file goes and the report
    // counts as lost. A 500 may pass: the file stays, and the code is KEPT only when the caller
    // says that the folder was saved.
    struct Case { int status; bool kept; std::uint8_t code; bool unsent_left; };
    const Case cases[] = {{200, true, bugreport::SENT, false}, {413, true, bugreport::LOST, false},
                          {500, true, bugreport::KEPT, true},  {500, false, bugreport::LOST, true}};
    (void)bugreport::OUTCOMES.take();
    for (const Case& c : cases) {
        auto front = testhttp::Server::start({{"POST", "/report", [s = c.status](const testhttp::Request&) {
                                                   return testhttp::Reply{s, ""};
                                               }}})
                         .value();
        testhttp::OverHttps https(*front);
        // The same folder each round, written anew, because the first two cases remove its file.
        const fs::path f = waiting(5);
        EXPECT_EQ(bugreport::deliver_report("body", f, c.kept), c.code) << c.status;
        EXPECT_EQ(fs::exists(f / "unsent.txt"), c.unsent_left) << c.status;
    }
    // Each delivery adds exactly one code, a lost one too.
    EXPECT_EQ(bugreport::OUTCOMES.take().size(), 4u);
}

bugreport::Report finished(std::string hero) {
    bugreport::Report r;
    bugreport::Taken t;
    t.hero = std::move(hero);
    t.sections = {{"When and where", {"Time: t"}}};
    t.width = 2;
    t.height = 1;
    // Two RGB pixels, red and blue: 2 x 1 x 3 = 6 bytes, matching the width and height above.
    t.rgb = {255, 0, 0, 0, 0, 255};
    // Not a real JPEG: the bytes are posted as given, and 1, 2, 3 read "AQID" in base64, which is
    // easy to find in the body.
    t.jpeg = {1, 2, 3};
    t.at = 1'772'719'629;
    r.taken = std::move(t);
    return r;
}

TEST_F(Delivery, SendReportSavesTheFolderAndQueuesTheBody) {
    // The handler runs on the front's side while the test goes on, so the list is shared between
    // threads.
    std::mutex lock;
    std::vector<std::string> bodies;
    auto front = testhttp::Server::start({{"POST", "/report", [&](const testhttp::Request& q) {
                                               std::lock_guard g(lock);
                                               bodies.push_back(q.body);
                                               return testhttp::Reply{200, "r1"};
                                           }}})
                     .value();
    testhttp::OverHttps https(*front);
    set("VORN_REPORTS", (root / "reports").string());
    (void)bugreport::OUTCOMES.take();
    auto report = finished("Mr. Kim");
    chat::ChatLog chat;
    bugreport::send_report(report, "it broke", chat);
    const fs::path f = root / "reports" / "2026-03-05_14-07-09-Mr__Kim";
    // The folder is checked without waiting: send_report has written it by the time it returns,
    // and only the post goes on in the background.
    EXPECT_EQ(slurp(f / "report.md"), bugreport::report_text(report.taken->at, "it broke", report.taken->sections));
    EXPECT_TRUE(fs::exists(f / "shot.png"));
    EXPECT_TRUE(fs::exists(f / "log.txt"));
    EXPECT_TRUE(an_outcome());
    EXPECT_EQ(bugreport::OUTCOMES.take(), (std::vector<std::uint8_t>{bugreport::SENT}));
    std::lock_guard g(lock);
    ASSERT_EQ(bodies.size(), 1u);
    EXPECT_TRUE(bodies[0].ends_with("\n## Screenshot\n\ndata:image/jpeg;base64,AQID\n"));
    EXPECT_FALSE(fs::exists(f / "unsent.txt"));
}

// A front that never answers the background (news, census, telemetry) holds every background
// worker and fills their queue: the report the player sends still goes at once, on his own
// workers. With those full too it is not dropped unsaid: its chat line says it waits here.
TEST_F(Delivery, TheReportGoesWhileTheFrontNeverAnswersTheBackground) {
    auto front = testhttp::Server::start(std::vector<testhttp::Route>{
                                             {"POST", "/report", [](const testhttp::Request&) { return testhttp::Reply{200, "r1"}; }},
                                             {"", ".*",
                                              [](const testhttp::Request&) {
                                                  return testhttp::Reply{.status = 200, .body = "", .delay = std::chrono::seconds(60)};
                                              }},
                                         })
                     .value();
    testhttp::OverHttps https(*front);
    set("VORN_REPORTS", (root / "reports").string());
    (void)bugreport::OUTCOMES.take();
    // Fills each worker and each waiting place exactly. The one more job refused below proves that
    // nothing is free.
    for (std::size_t i = 0; i < web::BACKGROUND_WORKERS + web::BACKGROUND_WAITING; ++i)
        ASSERT_TRUE(web::background("news", [] { (void)web::http("GET", "/news", ""); }));
    ASSERT_FALSE(web::background("news", [] {})) << "the background is full";
    chat::ChatLog chat;
    auto report = finished("Ayla");
    const auto start = std::chrono::steady_clock::now();
    bugreport::send_report(report, "it broke", chat);
    EXPECT_TRUE(an_outcome());
    EXPECT_EQ(bugreport::OUTCOMES.take(), (std::vector<std::uint8_t>{bugreport::SENT}));
    // Half the 60 s delay: a report that had to wait for a background worker could not be done by
    // then.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << "well before the background's minute";
    // Its job may still hold a player's worker a moment after its outcome.
    ASSERT_TRUE(support::eventually([] { return web::under_way(web::Lane::player) == 0; }));

    // Each job gets its own copy of the shared future and blocks on it, which holds the player's
    // lane full until set_value.
    std::promise<void> go;
    const std::shared_future<void> held = go.get_future().share();
    for (std::size_t i = 0; i < web::PLAYER_WORKERS + web::PLAYER_WAITING; ++i)
        ASSERT_TRUE(web::background("held", [held] { held.wait(); }, web::Lane::player));
    auto again = finished("Ayla");
    // One second later gives the folder another name, or the second report would land in the
    // folder of the first.
    again.taken->at += 1;
    bugreport::send_report(again, "again", chat);
    // Taken without waiting: with no room for the job, the code is added before send_report
    // returns.
    EXPECT_EQ(bugreport::OUTCOMES.take(), (std::vector<std::uint8_t>{bugreport::KEPT})) << "saved, to go at the next start";
    // Frees the held workers; they belong to the whole process, and the next test's SetUp waits
    // for them to be idle.
    go.set_value();
}

TEST_F(Delivery, AReportsFolderThatCannotBeMadeFallsBackToTheUserFolder) {
    set("XDG_DATA_HOME", (root / "user").string());
    // A plain file at this path makes creating the folder fail, for any user.
    put(root / "blocked", "a file where the folder should be");
    set("VORN_REPORTS", (root / "blocked").string());
    set("VORN_FRONT", "127.0.0.1:1");
    auto report = finished("");
    chat::ChatLog chat;
    support::LogCapture log;
    bugreport::send_report(report, "", chat);
    EXPECT_TRUE(log.has(logged::bugreport::CANT_MAKE, support::any_text, support::any_text));
    EXPECT_TRUE(fs::exists(root / "user" / "vorn-client" / "reports-local" / "2026-03-05_14-07-09-nobody" / "report.md"));
}

// [SECTION] Screenshot

TEST(Shot, AttemptSizes) {
    // Only the width is limited, and the height follows: 1200 x 960 / 1920 = 600. A narrower
    // picture keeps its size however tall it is, and a side never shrinks to 0: 5000 x 1 at 640
    // would be 0.128 high and becomes 1.
    struct Case { std::uint32_t w, h, limit, ow, oh; };
    const Case cases[] = {{1920, 1200, 960, 960, 600}, {1920, 1200, 720, 720, 450}, {1920, 1200, 640, 640, 400},
                          {500, 300, 960, 500, 300}, {1, 5000, 640, 1, 5000}, {5000, 1, 640, 640, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(bugreport::attempt_size(c.w, c.h, c.limit), std::make_pair(c.ow, c.oh)) << c.w << "x" << c.h << " " << c.limit;
    EXPECT_EQ(bugreport::ATTEMPTS.size(), 5u);
}

TEST(Shot, LadderTakesTheFirstThatFitsOrTheLast) {
    // Noise hardly compresses: a tall narrow picture of it is too large on every rung, and the
    // last rung is used, at the picture's own width (never enlarged).
    std::mt19937 rng(7);
    const auto noise = [&](std::uint32_t w, std::uint32_t h) {
        std::vector<std::uint8_t> px(std::size_t(w) * h * 3);
        for (auto& b : px) b = std::uint8_t(rng());
        return px;
    };
    // 600 is below each width limit, so no rung makes it smaller and only the quality changes from
    // one to the next.
    const auto tall = noise(600, 2400);
    const auto big = bugreport::encode_ladder(600, 2400, tall);
    EXPECT_EQ(big.width, 600u);
    EXPECT_GT(big.bytes.size(), bugreport::JPEG_MOST);
    EXPECT_EQ(big.bytes, engine::render::encode_jpeg_rgb(600, 2400, tall, 40).value()) << "the last rung's quality";
    // Halved, the same noise fits on the first rung.
    const auto wide = bugreport::encode_ladder(1920, 1200, noise(1920, 1200));
    EXPECT_EQ(wide.width, 960u);
    EXPECT_LE(wide.bytes.size(), bugreport::JPEG_MOST);
    ASSERT_GE(wide.bytes.size(), 2u);
    EXPECT_EQ(wide.bytes[0], 0xff);
    EXPECT_EQ(wide.bytes[1], 0xd8);
    // 2 x 2 pixels of RGBA need 16 bytes; with 15 there is no result, not a partly filled one. The
    // next line shows the fourth byte of a pixel being dropped.
    EXPECT_FALSE(bugreport::to_rgb(2, 2, std::vector<std::uint8_t>(15)));
    EXPECT_EQ(bugreport::to_rgb(1, 1, {1, 2, 3, 4}), (std::vector<std::uint8_t>{1, 2, 3}));
}

// [SECTION] Window rules

TEST(Window, PlaceAndChatWord) {
    // Without a stored place the window is centred across: 225 is half of 450, the furthest right
    // it may stand. A place too far out is pulled back to 450, 29, a negative one to 0, 0, so the
    // window stays wholly on the screen.
    EXPECT_EQ(bugreport::window_at(std::nullopt), glm::vec2(225, 20));
    EXPECT_EQ(bugreport::window_at(glm::vec2(600, 300)), glm::vec2(450, 29));
    EXPECT_EQ(bugreport::window_at(glm::vec2(-5, -5)), glm::vec2(0, 0));
    struct Case { std::string_view said; bool bug; };
    // Spaces around the word and its case don't matter, but it must be the whole line: with more
    // text after it, or without the slash, it is ordinary chat.
    const Case cases[] = {{"/bug", true}, {"  /BUG ", true}, {"/Bug", true}, {"/bug now", false}, {"/bugs", false}, {"bug", false}};
    for (const Case& c : cases) EXPECT_EQ(bugreport::is_bug_word(c.said), c.bug) << c.said;
}

}  // namespace
