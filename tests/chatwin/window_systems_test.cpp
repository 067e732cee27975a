// The chat window's model systems: event lines from server events, the countdowns, the
// window's own line, requests from elsewhere, a character's history loaded and saved over a
// session, and the developer switches (demo conversation and timed feeds).
#include "chatwin/systems.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "vocab/chat/log.hpp"
#include "chatwin/chatwin.hpp"
#include "chatwin/plugin.hpp"
#include "chatwin/dev.hpp"
#include "chatwin/purge.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "vocab/login/screen.hpp"
#include "support/sandbox/temp_user_dir.hpp"
#include "vorn/files.hpp"

namespace {

namespace fs = std::filesystem;
using chatwin::Chan;
using chatwin::ChatWin;
using chatwin::Entry;

// Bytes 4 to 12 are not read: filled, so a text read from the wrong byte shows.
std::vector<std::uint8_t> notice1(std::string_view text) {
    // Builds a notice of type 1: a 13-byte head, the text from byte 13 on, then a zero. "hi" gives
    // 16 bytes.
    std::vector<std::uint8_t> f{0xC1, 0, 0x0D, 1, '#', '#', '#', '#', '#', '#', '#', '#', '#'};
    for (char c : text) f.push_back(static_cast<std::uint8_t>(c));
    f.push_back(0);
    // Filled in last, when the length is known. It is a single byte, so the whole frame may have
    // at most 255 bytes, which leaves 241 for the text.
    f[1] = static_cast<std::uint8_t>(f.size());
    return f;
}

// Feeds single server events straight to the line maker, with no app or clock running; the test
// passes the time in by hand.
struct EventLines : ::testing::Test {
    chat::ChatLog log;
    ChatWin win;
    // Three kinds of answer: 7 is a player, 8 a monster, and any other id is unknown, as for
    // someone out of view.
    chatwin::Lookup lookup = [](std::uint16_t id) -> std::optional<chatwin::Known> {
        if (id == 7) return chatwin::Known{"Tarn", true};
        if (id == 8) return chatwin::Known{"Budge Dragon", false};
        return std::nullopt;
    };
    void on(net::Event e, float now = 0) { chatwin::game_event(e, lookup, "Hero1", now, log, win); }
    // Hands back speaker and text of the waiting lines and empties the list, so each check sees
    // just what came since the previous call.
    std::vector<std::pair<std::string, std::string>> lines() {
        std::vector<std::pair<std::string, std::string>> out;
        for (const Entry& e : log.waiting) out.emplace_back(e.speaker, e.text);
        log.waiting.clear();
        return out;
    }
};

using P = std::vector<std::pair<std::string, std::string>>;

TEST_F(EventLines, KillsAndDeaths) {
    on(net::Event{net::Event::Death{8, 512}});
    EXPECT_EQ(lines(), P{}) << "a monster killed: no line";
    on(net::Event{net::Event::Death{7, 512}});
    EXPECT_EQ(lines(), (P{{"Tarn", "You killed Tarn."}}));
    on(net::Event{net::Event::Death{7, 9}});
    EXPECT_EQ(lines(), P{}) << "someone else's kill";
    // No victim id means the hero died. A player as killer becomes the line's speaker, a monster
    // leaves the speaker empty, and the unknown 99 adds no line at all.
    on(net::Event{net::Event::Death{std::nullopt, 7}});
    on(net::Event{net::Event::Death{std::nullopt, 8}});
    on(net::Event{net::Event::Death{std::nullopt, 99}});
    EXPECT_EQ(lines(), (P{{"Tarn", "Tarn killed you."}, {"", "You were killed by Budge Dragon."}}))
        << "a killer out of view: the HUD's \"You died.\" is the window's one line of it";
    EXPECT_TRUE(log.strip.empty()) << "System is kept out of the box at start";
}

TEST_F(EventLines, PickUps) {
    // The four items share their first four bytes, so the names agree and only the options differ.
    on(net::Event{net::Event::ItemAdded{{0x00, 0x00, 0, 20, 0x02}, 12}});  // luck flag
    on(net::Event{net::Event::ItemAdded{{0x00, 0x00, 0, 20, 0x00}, 12}});
    on(net::Event{net::Event::ItemAdded{{0x00, 0x00, 0, 20}, 12}});  // too short: no item
    on(net::Event{net::Event::ItemAdded{{0x00, 0x00, 0, 20, 0x08, 0x01}, 12}});  // an excellent option
    const auto got = lines();
    // Four events but three lines: the four-byte item is dropped without a line.
    ASSERT_EQ(got.size(), 3u);
    EXPECT_TRUE(got[0].second.starts_with("You picked up ") && got[0].second.ends_with(" +Luck.")) << got[0].second;
    // " +Luck." is 7 characters long. Cutting it off and putting the full stop back must give the
    // plain item's line, so the flag changes nothing else.
    EXPECT_EQ(got[1].second, got[0].second.substr(0, got[0].second.size() - 7) + ".");
    // An empty name would give exactly "You picked up ." and pass the comparison above.
    EXPECT_GT(got[1].second.size(), std::string("You picked up .").size()) << "the item's name";
    // "You picked up " is 14 characters, so substr(14) is the item's name with its full stop.
    EXPECT_EQ(got[2].second, "You picked up Excellent " + got[1].second.substr(14)) << "named as its tooltip names it";
}

TEST_F(EventLines, SelfDefenceAndItsCountdown) {
    on(net::Event{net::Event::Raw{notice1("Self defense is initiated by Tarn's attack to Hero1!")}}, 10);
    EXPECT_EQ(lines(), (P{{"Tarn", "Tarn attacked you: you can hit back for 60 s."}}));
    on(net::Event{net::Event::Raw{notice1("Self defense is initiated by Tarn's attack to Hero1!")}}, 30);
    ASSERT_EQ(win.hit_back.size(), 1u) << "a second begin restarts the time";
    // The end is kept as a time, not as seconds left: the second notice came at 30, and 30 + 60 =
    // 90. The first one's 70 is replaced.
    EXPECT_EQ(win.hit_back[0].second, 90.0f);
    // Seconds left are rounded up: 90 - 30.5 = 59.5 shows as 60. At 30.6 it is 59.4, still 60, and
    // at 31.5 it is 58.5, shown as 59.
    chatwin::countdowns(win, std::nullopt, 30.5f, false, false);
    EXPECT_EQ(win.hit_back_secs, std::vector<std::uint32_t>{60});
    // Reset by hand, so the next check sees what that one call does.
    win.rows_changed = false;
    chatwin::countdowns(win, std::nullopt, 30.6f, false, false);
    EXPECT_FALSE(win.rows_changed) << "same whole second: nothing to redraw";
    chatwin::countdowns(win, std::nullopt, 31.5f, false, false);
    EXPECT_EQ(win.hit_back_secs, std::vector<std::uint32_t>{59});
    EXPECT_TRUE(win.rows_changed);
    on(net::Event{net::Event::Raw{notice1("Self defense of Hero1 against Tarn diminishes.")}}, 40);
    // The restart at 30 wrote its line as well, and it was not drained before, so it comes out
    // here ahead of the ending.
    EXPECT_EQ(lines(), (P{{"Tarn", "Tarn attacked you: you can hit back for 60 s."}, {"Tarn", "Self-defence against Tarn ended."}}));
    EXPECT_TRUE(win.hit_back.empty());
    // The shown seconds are a separate list. It empties at the next countdown, not when the notice
    // arrives.
    chatwin::countdowns(win, std::nullopt, 41, false, false);
    EXPECT_TRUE(win.hit_back_secs.empty());

    // Other forms, other notices and short frames give nothing here.
    on(net::Event{net::Event::Raw{notice1("Self defense is initiated by Hero1's attack to Tarn!")}}, 50);
    EXPECT_EQ(lines(), (P{{"Tarn", "You attacked Tarn: Tarn can hit back for 60 s."}}));
    // Byte 3 is the notice's type. With 0 there the frame is not read as a type 1 notice.
    auto type0 = notice1("[Party] Tarn picked up Jewel of Bless");
    type0[3] = 0;
    on(net::Event{net::Event::Raw{type0}});
    // Five bytes in all, though a text would begin at byte 13, so the length has to be checked
    // before the text is read.
    on(net::Event{net::Event::Raw{{0xC1, 0x05, 0x0D, 1, 0}}});
    EXPECT_EQ(lines(), P{});
}

TEST_F(EventLines, PkStatusAndPostWait) {
    // Holds the last status seen. Empty means none yet, which is why the first call stores 3 and
    // writes nothing.
    std::optional<std::uint8_t> kept;
    chatwin::pk_status(3, kept, log);
    EXPECT_EQ(lines(), P{}) << "the first look only remembers";
    chatwin::pk_status(4, kept, log);
    // A value without a name still gives a line, with "unknown" in place of the name.
    chatwin::pk_status(9, kept, log);
    EXPECT_EQ(lines(), (P{{"", "Your PK status: Outlaw."}, {"", "Your PK status: unknown."}}));

    // A post at 100 blocks the next for 10 s, rounded up like the other countdown: at 109.5 half a
    // second is left and shows as 1. At 110 the value is empty rather than 0.
    chatwin::countdowns(win, 100.0f, 100.0f, false, false);
    EXPECT_EQ(win.wait_shown, 10u);
    chatwin::countdowns(win, 100.0f, 109.5f, false, false);
    EXPECT_EQ(win.wait_shown, 1u);
    chatwin::countdowns(win, 100.0f, 110.0f, false, false);
    EXPECT_EQ(win.wait_shown, std::nullopt);
    chatwin::countdowns(win, 100.0f, 100.0f, true, false);
    EXPECT_EQ(win.wait_shown, std::nullopt) << "VORN_POST_NOWAIT";
}

TEST(WindowLine, Submit) {
    ChatWin win;
    chat::ChatLog log;
    ui::Fields fields;
    // The selected thread supplies the receiver: the typed text names nobody, yet the result is
    // addressed to Bob.
    win.select(win.open_thread("Bob"));
    fields.set("chat_win", "line", "  hi there ");
    fields.focus = ui::FieldKey{"chat_win", "line"};
    // Scrolled away from the end on purpose, so that sending has to bring the list back to 0.
    win.scroll = 4;
    auto said = chatwin::submit(fields, win, std::nullopt, 0, false, false, log);
    ASSERT_TRUE(said);
    EXPECT_EQ(said->text, "hi there");
    EXPECT_EQ(said->to, std::optional<std::string>("Bob"));
    EXPECT_EQ(fields.get("chat_win", "line"), "");
    EXPECT_FALSE(fields.focus) << "the desktop line gives up the keyboard";
    EXPECT_EQ(win.enter_hold, 2);
    EXPECT_EQ(win.scroll, 0u);

    // A post within 10 s is refused and keeps its text.
    win.select(0);
    fields.set("chat_win", "line", "/post hello");
    // Last post at 95, now 100: 5 of the 10 s have passed, so 5 remain. The refusal is told in the
    // strip, and the text stays so the player can send it later.
    EXPECT_FALSE(chatwin::submit(fields, win, 95.0f, 100.0f, false, false, log));
    EXPECT_EQ(fields.get("chat_win", "line"), "/post hello");
    EXPECT_EQ(log.strip.back().text, "You can post again in 5 s.");
    // An empty line only clears and hands the keyboard back.
    fields.set("chat_win", "line", "   ");
    // Spaces are trimmed first, so a line of blanks counts as empty and nothing is sent.
    EXPECT_FALSE(chatwin::submit(fields, win, std::nullopt, 100.0f, false, false, log));
}

TEST(Requests, OpenPointAndToggle) {
    ChatWin win;
    ui::Panes panes;
    const chatwin::Place place;
    chatwin::request(social::Social{social::Social::Thread{"Bob"}}, panes, place, win, false);
    EXPECT_TRUE(panes.is_open("chat_win"));
    EXPECT_EQ(panes.rect("chat_win"), (ui::Rect{8, 50, 488, 390}));
    EXPECT_TRUE(win.want_focus);
    EXPECT_EQ(win.tabs[win.selected].title, "Bob");
    // The same kind of request closes the window when it is open, whereas asking for a thread
    // opens it.
    chatwin::request(social::Social{social::Social::Chat{}}, panes, place, win, false);
    EXPECT_FALSE(panes.is_open("chat_win"));
    // On the phone the sheet opens on #chatting from a General tab.
    win.select(1);
    // The place is given as left, top, width and height, while the pane reports its edges: {1, 2,
    // 3, 4} becomes right 1 + 3 = 4 and bottom 2 + 4 = 6.
    chatwin::request(social::Social{social::Social::Chat{}}, panes, chatwin::Place{std::array<float, 4>{1, 2, 3, 4}, 0}, win, true);
    EXPECT_EQ(panes.rect("chat_win"), (ui::Rect{1, 2, 4, 6}));
    EXPECT_EQ(win.tabs[win.selected].title, "#chatting");
}

// A session in a headless app: the history loads when the hero's name is known, lines are
// saved, and leaving writes and puts a fresh model back.
struct Session : ::testing::Test {
    engine::App app;
    void SetUp() override {
        // Has to come before the app starts, or a history from an earlier test could be loaded.
        fs::remove_all(vorn::user_dir());
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.insert_state(login::Screen::Playing);
        chatwin::Purges quiet;
        // Answers with a failure at once, so the purge step needs no web front.
        quiet.ask = [] { return web::Result(std::unexpected(std::string("offline"))); };
        app.insert_resource(std::move(quiet));
        app.insert_resource(hud::Stats{});
        app.add_plugins(chatwin::ChatWinPlugin{});
        app.init_resource<chat::ChatLog>();
        // The stats have no name yet, so this first frame starts no session; each test sets the
        // name itself.
        app.update();
    }
    ChatWin& win() { return app.world().resource_mut<ChatWin>().bypass_change_detection(); }
    chat::ChatLog& log() { return app.world().resource_mut<chat::ChatLog>().bypass_change_detection(); }
};

TEST_F(Session, LoadsSavesAndLeaves) {
    // Written before the hero's name is set, because the history is read once the name is known.
    ASSERT_TRUE(vorn::write_user_file("chat/Hero.txt", "T\tBob\ttBob\nA\t10\nO\t\nM\tSpam\nL\tw\tBob\tBob\thi\t10:00\t5\n"));
    app.world().resource_mut<hud::Stats>().bypass_change_detection().name = "Hero";
    app.update();
    EXPECT_EQ(win().tabs.size(), 11u) << "its views";
    EXPECT_EQ(win().owner, "Hero");
    // The A line's 10 is an index into the tabs: with 11 of them it picks the last.
    EXPECT_EQ(win().selected, 10u);
    EXPECT_EQ(log().muted, std::vector<std::string>{"Spam"});
    // The O line is empty and replaces the starting choice, under which System is hidden.
    EXPECT_TRUE(log().hidden.empty());

    log().add_to(chat::Kind::Normal, "Tarn", "", "hello");
    app.update();
    app.update();
    const auto saved = chatwin::load_history("Hero");
    // The whisper read from the file plus the new line: saving writes the loaded history back
    // along with what was added.
    ASSERT_EQ(saved.entries.size(), 2u);
    EXPECT_EQ(saved.entries[1].text, "hello");

    // Marks the model as changed, so there is something to write at the moment of leaving.
    win().unsaved = true;
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    app.update();
    EXPECT_TRUE(win().owner.empty());
    // Back to the starting choice. Hero's hidden channels and muted names must not pass to the
    // next character.
    EXPECT_EQ(log().hidden, std::vector<Chan>{Chan::System});
    EXPECT_TRUE(log().muted.empty());
    EXPECT_FALSE(app.world().resource<chatwin::Purges>().asked);
}

// A line that came in just before the client ended is in the history when it starts again.
TEST_F(Session, ALineJustBeforeTheEndIsSavedOnExit) {
    app.world().resource_mut<hud::Stats>().bypass_change_detection().name = "Hero";
    app.update();
    log().add_to(chat::Kind::System, "", "", "the castle gate opens");
    app.update();
    // Makes sure the line is still pending here, so that finding it in the file below is due to
    // the exit step.
    ASSERT_TRUE(win().unsaved) << "a system line waits before it is written";
    app.exiting();
    const auto saved = chatwin::load_history("Hero");
    ASSERT_FALSE(saved.entries.empty());
    EXPECT_EQ(saved.entries.back().text, "the castle gate opens");
}

TEST(Demo, SwitchAndSets) {
    // The order of the endings matters: "+all" is recognised only at the very end and "+closed"
    // before it. Turned round, "+all" stays part of the key and its switch stays off.
    EXPECT_EQ(chatwin::demo_switch("whisper+closed+all").key, "whisper");
    const auto odd = chatwin::demo_switch("whisper+all+closed");
    EXPECT_EQ(odd.key, "whisper+all");
    EXPECT_TRUE(odd.closed);
    EXPECT_FALSE(odd.all);

    const std::uint64_t now = 1'700'000'000;
    struct Case {
        std::string_view key;
        std::size_t lines;
        std::size_t mine;
    };
    for (const Case& c : {Case{"talk", 32, 3}, Case{"whisper", 14, 7}, Case{"other", 22, 4}}) {
        SCOPED_TRACE(c.key);
        const auto lines = chatwin::demo_lines(c.key, "Hero", now);
        EXPECT_EQ(lines.size(), c.lines);
        EXPECT_EQ(std::ranges::count(lines, std::string("Hero"), &Entry::speaker), static_cast<long>(c.mine));
        // Lines have to come oldest first, as a real conversation would have arrived.
        EXPECT_TRUE(std::ranges::is_sorted(lines, {}, &Entry::at));
    }
    const auto whispers = chatwin::demo_lines("whisper", "Hero", now);
    EXPECT_EQ(whispers.front().text, "hey, are you on?");
    EXPECT_EQ(whispers.back().text, "got it, thanks!");
    EXPECT_EQ(whispers.front().at, now - 1500);
    // Times are unsigned, so taking a longer age from 100 would wrap to a huge number; it stops at
    // 0 instead.
    EXPECT_EQ(chatwin::demo_lines("talk", "Hero", 100).front().at, 0u) << "older than the clock";

    ChatWin win;
    ui::Panes panes;
    chatwin::run_demo(chatwin::demo_switch("whisper+closed"), "Hero", now, win, panes, {}, false);
    EXPECT_EQ(win.tabs[win.selected].title, "Liora");
    EXPECT_FALSE(panes.is_open("chat_win"));
    // Run on the same model as before, so this also shows that a demo replaces what the last one
    // left: no entries, and the first tab in place of Liora's.
    chatwin::run_demo(chatwin::demo_switch("empty+all"), "Hero", now, win, panes, {}, false);
    EXPECT_TRUE(win.entries.empty());
    EXPECT_EQ(win.selected, 0u);
    EXPECT_TRUE(panes.is_open("chat_win"));
}

TEST(Feeds, ItemsAndRelease) {
    using chatwin::FeedItem;
    // The second argument says whether an item may lack its time. If so it gets 6 s; if not, the
    // item is dropped, as "Bob: hi" is below.
    EXPECT_EQ(chatwin::whisper_items("3 Bob: hi there;Cid: hello", true),
              (std::vector<FeedItem>{{3, "Bob", "hi there"}, {6, "Cid", "hello"}}));
    // "soon" is not a number, so it is kept as part of the name and the default time applies.
    EXPECT_EQ(chatwin::whisper_items("soon Bob: hi", true), (std::vector<FeedItem>{{6, "soon Bob", "hi"}}));
    EXPECT_TRUE(chatwin::whisper_items("2 Bob hi", true).empty());
    EXPECT_TRUE(chatwin::whisper_items("Bob: hi", false).empty());
    // Only the first colon separates name and text; later ones belong to the text.
    EXPECT_EQ(chatwin::whisper_items("4 Bob: a:b", false), (std::vector<FeedItem>{{4, "Bob", "a:b"}}));
    // A view needs a number and a name: "x y" has no number and "nothing" is a single word, so
    // both are left out.
    EXPECT_EQ(chatwin::view_items("1 all;2 bob;x y;nothing"), (std::vector<FeedItem>{{1, "all", ""}, {2, "bob", ""}}));

    const auto items = chatwin::whisper_items("9 X: a;1 Y: b", false);
    // Counts the items already handed out and belongs to the caller, so it must be kept from call
    // to call.
    std::size_t released = 0;
    EXPECT_TRUE(chatwin::release(items, released, 5, true, true).empty()) << "the second waits behind the first";
    EXPECT_TRUE(chatwin::release(items, released, 10, true, false).empty()) << "no hero name yet";
    // At 10 s both are due, 9 and 1, and they come out together in the order written. The counter
    // then stands at 2, which leaves nothing for the call at 20.
    EXPECT_EQ(chatwin::release(items, released, 10, true, true).size(), 2u);
    EXPECT_TRUE(chatwin::release(items, released, 20, true, true).empty()) << "released once per run";
}

}  // namespace
