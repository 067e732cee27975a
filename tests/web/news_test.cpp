// Tests of the news list and read marks and of the news window's pure parts: the list reader,
// the mark's file, opening, applying the front's answers, the account the mark goes with, the
// badge and tooltip, the window's place and scroll limits, and the fetch through the plug-in.
#include "web/news.hpp"
#include "web/news_systems.hpp"
#include "web/plugin.hpp"

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/base/env.hpp"
#include "net/net.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/web/logged.hpp"
#include "vorn/files.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A run that keeps its news file, as a player's does.
struct PlayerRun {
    // VORN_USER must be unset here: with a name in it read_seen answers 0 and write_seen leaves
    // the file alone, as DeveloperRunsKeepNoFile shows.
    env::Scoped user{"VORN_USER", std::nullopt};
    env::Scoped offscreen{"VORN_OFFSCREEN", std::nullopt};
    // The mark's file goes away at both ends of a run, so that a mark one test stored cannot
    // become the starting mark of the next.
    PlayerRun() { std::filesystem::remove(vorn::user_dir() / web::SEEN_FILE); }
    ~PlayerRun() { std::filesystem::remove(vorn::user_dir() / web::SEEN_FILE); }
};

// Reads the raw bytes past read_seen, so a test can tell what was written from how it is parsed. A
// file that does not exist gives an empty string.
std::string seen_file() {
    std::ifstream in(vorn::user_dir() / web::SEEN_FILE);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Items keep the order of ids, which callers give newest first. The loaded flag is left unset, so
// a test that needs a list already taken sets it itself.
web::News with(std::vector<std::uint32_t> ids, std::uint32_t seen) {
    web::News n;
    for (std::uint32_t id : ids) n.items.push_back({id, "h", "t" + std::to_string(id), "x"});
    n.seen = seen;
    return n;
}

// [SECTION] The list

TEST(NewsList, LinesAreReadOrSkipped) {
    struct Case {
        const char* what;
        std::string body;
        std::vector<web::Item> items;
        std::size_t skipped;
    };
    // Just the first three tabs part the fields, so a later tab belongs to the text, while a
    // backslash followed by n becomes a real line break. 4294967295 is the largest number 32 bits
    // hold: it is read, even without a closing line break, and one more is skipped.
    const std::vector<Case> cases = {
        {"a line break in the text", "12\t29 Dec\tTitle\tone\\ntwo\n", {{12, "29 Dec", "Title", "one\ntwo"}}, 0},
        {"tabs in the text stay, CRLF ends", "+7\th\tt\ta\tb\r\n", {{7, "h", "t", "a\tb"}}, 0},
        {"only two tabs", "3\th\tt\n", {}, 1},
        {"an empty number", "\th\tt\tx\n", {}, 1},
        {"a lone plus", "+\th\tt\tx\n", {}, 1},
        {"a letter", "1a\th\tt\tx\n", {}, 1},
        {"past 32 bits", "4294967296\th\tt\tx\n4294967295\th\tt\tx", {{4294967295u, "h", "t", "x"}}, 1},
        {"empty lines are no items", "\n\n2\th\tt\tx\n\n", {{2, "h", "t", "x"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const web::Parsed p = web::parse_news(c.body);
        EXPECT_EQ(p.items, c.items);
        EXPECT_EQ(p.skipped, c.skipped);
    }
}

// Well-formed lines past the limit count as skipped, just like malformed ones: five lines too many
// give skipped 5.
TEST(NewsList, AHugeListIsCutAtTheItemLimit) {
    std::string body;
    for (std::size_t i = 0; i < web::MOST_ITEMS + 5; ++i) body += std::to_string(i + 1) + "\th\tt\tx\n";
    const web::Parsed p = web::parse_news(body);
    EXPECT_EQ(p.items.size(), web::MOST_ITEMS);
    EXPECT_EQ(p.skipped, 5u);
}

// [SECTION] The read mark

TEST(NewsMark, OpeningReadsTheNewestAndStoresIt) {
    PlayerRun run;
    // The mark 10 lies between the ids: 12 and 11 are above it and unread, 9 is not. Scroll and
    // blink get values other than zero so that the reset by toggle can be seen.
    web::News n = with({12, 11, 9}, 10);
    n.scroll = 5;
    n.blink = 1;
    EXPECT_EQ(n.unread(), 2u);
    web::toggle(n);
    EXPECT_TRUE(n.open);
    // Opening moves the mark to 12 but keeps the old 10 in seen_at_open, from which the window
    // still tells which items are new.
    EXPECT_EQ(n.seen_at_open, 10u);
    EXPECT_EQ(n.seen, 12u);
    EXPECT_EQ(n.scroll, 0u);
    EXPECT_FALSE(n.blink);
    EXPECT_EQ(seen_file(), "12");
    EXPECT_EQ(web::read_seen(), 12u);
    web::toggle(n);
    EXPECT_FALSE(n.open);
    EXPECT_EQ(n.seen_at_open, 10u) << "closing keeps the marks";
}

TEST(NewsMark, TheFileIsReadLeniently) {
    PlayerRun run;
    // Space around the number and a leading plus are accepted. Text that is no number, a negative
    // one or one past 32 bits reads as 0, which is also what no mark gives.
    for (auto [text, want] : std::vector<std::pair<std::string, std::uint32_t>>{
             {" 42\n", 42}, {"+5", 5}, {"x", 0}, {"-1", 0}, {"99999999999", 0}}) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(vorn::write_user_file(std::string(web::SEEN_FILE), text));
        EXPECT_EQ(web::read_seen(), want);
    }
}

TEST(NewsMark, DeveloperRunsKeepNoFile) {
    PlayerRun run;
    ASSERT_TRUE(vorn::write_user_file(std::string(web::SEEN_FILE), "7"));
    // This second scope overrides the unset VORN_USER of the run. Declared later, it ends first,
    // so the two restore the variable in the right order.
    env::Scoped user{"VORN_USER", "hero"};
    EXPECT_EQ(web::read_seen(), 0u);
    // The 7 in the file must outlive this call, which shows that a developer run does not write
    // over a player's mark.
    web::write_seen(30);
    EXPECT_EQ(seen_file(), "7");
}

TEST(NewsMark, ListsAndFrontMarksAreApplied) {
    PlayerRun run;
    support::LogCapture log;
    web::News n = with({12}, 12);
    // Without this flag the identical list below would count as the first one and be applied.
    n.loaded = true;
    EXPECT_FALSE(web::apply_list(n, n.items, 5)) << "an identical list";
    EXPECT_FALSE(log.has(logged::web::NEWS_APPLIED));
    EXPECT_TRUE(web::apply_list(n, with({12, 11}, 0).items, 5));
    EXPECT_FALSE(n.blink) << "nothing newer than the mark";
    // 13 is above the mark 12, so the flash starts, and blink holds the time passed in, 6. The log
    // then tells of 2 items with 1 unread.
    EXPECT_TRUE(web::apply_list(n, with({13, 12}, 0).items, 6));
    EXPECT_EQ(n.blink, 6.0f);
    EXPECT_TRUE(log.has(logged::web::NEWS_APPLIED, 2, 1));

    // The front's mark can raise the local one and is then stored. The lower 11 that follows is
    // refused, so items read once do not turn unread again.
    EXPECT_TRUE(web::apply_seen(n, 15));
    EXPECT_EQ(n.seen, 15u);
    EXPECT_EQ(seen_file(), "15");
    EXPECT_FALSE(web::apply_seen(n, 11));
    EXPECT_EQ(n.seen, 15u);
}

TEST(NewsMark, FirstListOnTheLoginScreenFlashesOnlyWhenNewerThanTheMark) {
    web::News n;
    n.seen = 4;
    // The newest id equals the mark 4, so nothing is unread and no flash starts.
    EXPECT_TRUE(web::apply_list(n, with({4, 3}, 0).items, 1));
    EXPECT_TRUE(n.loaded);
    EXPECT_FALSE(n.blink);
    // The empty list equals the items of a fresh News, yet it is applied, because loaded was still
    // false.
    web::News m;
    EXPECT_TRUE(web::apply_list(m, {}, 1)) << "an empty first list still counts as loaded";
    EXPECT_TRUE(m.loaded);
}

TEST(NewsMark, TheMarkGoesOnlyWithTheAccountThatEnteredTheWorld) {
    net::LastLogin tried;
    tried.creds = net::Credentials{"hero", "secret"};
    net::LastLogin none;
    struct Case {
        const char* what;
        login::Screen screen;
        const net::LastLogin* last;
        std::optional<std::string> want;
    };
    // Both conditions are needed: the Playing screen and stored credentials. Credentials alone may
    // belong to a login that was tried and not accepted, and a null record must give no account.
    const Case cases[] = {
        {"in the world", login::Screen::Playing, &tried, "hero"},
        {"a login not yet accepted", login::Screen::Login, &tried, std::nullopt},
        {"no login", login::Screen::Playing, &none, std::nullopt},
        {"no record at all", login::Screen::Playing, nullptr, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(web::news_account(c.screen, c.last), c.want);
    }
}

TEST(NewsFetch, DueOnTheFirstRunAMinuteLaterAndOnChanges) {
    // The last fetch was at 10 seconds, with mark 3, on the login screen. At 69.9 the minute is
    // not yet over, at 70.0 it is. The checks at 11 come one second after the fetch, so there the
    // changed mark or screen alone makes it due.
    const web::FetchMemo last{10.0f, 3, login::Screen::Login};
    EXPECT_TRUE(web::fetch_due({}, 0, 0, login::Screen::Login));
    EXPECT_FALSE(web::fetch_due(last, 69.9f, 3, login::Screen::Login));
    EXPECT_TRUE(web::fetch_due(last, 70.0f, 3, login::Screen::Login));
    EXPECT_TRUE(web::fetch_due(last, 11, 4, login::Screen::Login)) << "the mark changed";
    EXPECT_TRUE(web::fetch_due(last, 11, 3, login::Screen::Playing)) << "the screen changed";
}

// [SECTION] Icon and window

TEST(NewsWindow, BadgeAndTooltip) {
    EXPECT_EQ(web::badge_text(2), "2");
    EXPECT_EQ(web::badge_text(9), "9");
    EXPECT_EQ(web::badge_text(10), "9+");
    web::News n = with({3, 2, 1}, 0);
    n.items[0].title = "Winter market";
    // All three items are unread: the tip names the first and counts the other two. With the mark
    // at 2 just item 3 is left, and the count goes away.
    EXPECT_EQ(web::tip_text(n), "New: Winter market (+2 more)");
    n.seen = 2;
    EXPECT_EQ(web::tip_text(n), "New: Winter market");
    // The title wraps at its one space, so the 80 letters before it make the first line and the
    // dots stand for the rest.
    n.items[0].title = std::string(80, 'w') + " " + std::string(80, 'v');
    EXPECT_EQ(web::tip_text(n), "New: " + std::string(80, 'w') + "...") << "the first wrapped line only";
    n.seen = 3;
    EXPECT_EQ(web::tip_text(n), "News");
}

TEST(NewsWindow, NewItemsAreMarkedAndLinesWrapped) {
    web::News n = with({12, 9}, 0);
    n.items[0].text = "one\ntwo";
    // The mark n.seen is 0 here, below both ids, so item 9 can be not fresh only if lines compares
    // with seen_at_open.
    n.seen_at_open = 10;
    const std::vector<web::Line> l = web::lines(n);
    // Item 12 takes five lines: two above the text, two of text and an empty one. Item 9 has a
    // single line of text and takes four.
    ASSERT_EQ(l.size(), 5u + 4u);
    EXPECT_TRUE(l[0].fresh);
    EXPECT_TRUE(l[1].bold);
    EXPECT_EQ(l[2].text, "one");
    EXPECT_EQ(l[3].text, "two");
    EXPECT_EQ(l[4].text, "");
    EXPECT_FALSE(l[5].fresh) << "item 9 was seen before the window opened";
}

TEST(NewsWindow, PlaceIsKeptInsideTheSafeArea) {
    web::News n;
    n.safe_left = 10, n.safe_top = 5, n.safe_right = 600;
    struct Case {
        const char* what;
        std::optional<glm::vec2> placed;
        float x, y;
    };
    // The expected places follow from the area and the window's size: 600 less a width of 190
    // gives x 410, and y 80 with a height of 400 ends at 480. A window never dragged starts 4
    // right of and 40 below the area's corner.
    const Case cases[] = {
        {"never dragged", std::nullopt, 14, 45},
        {"beyond the right edge", glm::vec2{900, 50}, 410, 50},
        {"too low", glm::vec2{100, 300}, 100, 80},
        {"beyond the left and top", glm::vec2{-50, -50}, 10, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        n.placed = c.placed;
        const web::WindowBox b = web::window_box(n);
        EXPECT_EQ(b.x, c.x);
        EXPECT_EQ(b.y, c.y);
        EXPECT_EQ(b.h, 400);
    }
    // The place of the last case, {-50, -50}, is still set, but the compact layout does not follow
    // it, or x would be 10. With 12 lines visible, 30 lines scroll by at most 18, and 5 lines not
    // at all.
    n.compact = true;
    EXPECT_EQ(web::window_box(n).x, 225);
    EXPECT_EQ(web::visible_lines(n), 12u);
    EXPECT_EQ(web::scroll_max(n, 30), 18u);
    EXPECT_EQ(web::scroll_max(n, 5), 0u);
}

TEST(NewsWindow, IconShownLitAndTipped) {
    web::News n = with({2}, 2);
    EXPECT_FALSE(web::icon_shown(n, login::Screen::Login)) << "no list yet";
    n.loaded = true;
    EXPECT_TRUE(web::icon_shown(n, login::Screen::Login)) << "even with nothing unread";
    EXPECT_FALSE(web::icon_shown(n, login::Screen::Playing)) << "all read";
    // Lowering the mark to 1 makes item 2 unread, which brings the icon back in the world. The
    // cash shop and the compact layout each hide it there all the same.
    n.seen = 1;
    EXPECT_TRUE(web::icon_shown(n, login::Screen::Playing));
    EXPECT_FALSE(web::icon_shown(n, login::Screen::Playing, true)) << "not over the full-screen cash shop";
    n.compact = true;
    EXPECT_FALSE(web::icon_shown(n, login::Screen::Playing));

    // Times count from the flash's start at 10: lit after 0.2 seconds, dark after 0.7 even under
    // the pointer, and over by 6.7, when the unread item keeps the icon lit. The tip is still up
    // after 7.9 seconds and gone after 8.1 unless the pointer is on the icon.
    n.blink = 10;
    EXPECT_TRUE(web::icon_lit(n, 10.2f, false));
    EXPECT_FALSE(web::icon_lit(n, 10.7f, true)) << "the flash wins over the pointer";
    EXPECT_TRUE(web::icon_lit(n, 16.7f, false)) << "after the flash: lit while unread";
    EXPECT_TRUE(web::tip_shown(n, 17.9f, false));
    EXPECT_FALSE(web::tip_shown(n, 18.1f, false));
    EXPECT_TRUE(web::tip_shown(n, 18.1f, true));
}

// [SECTION] Through the plug-in

struct NewsApp {
    engine::app::App app;
    // Screen and login are in place before the first update, so the plug-in's first fetch already
    // sees them.
    explicit NewsApp(login::Screen screen) {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_state(screen);
        net::LastLogin last;
        last.creds = net::Credentials{"hero", "secret"};
        app.insert_resource(std::move(last));
        app.add_plugins(web::WebPlugin{});
    }
    const web::News& news() { return app.world().resource<web::News>(); }
    // Answers reach the News resource through updates, so waiting means running the app. The short
    // sleep leaves the request time to finish, and after five seconds the result is false instead
    // of a hang.
    bool until(const std::function<bool()>& done) {
        for (auto end = std::chrono::steady_clock::now() + 5s; std::chrono::steady_clock::now() < end;) {
            app.update();
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        return false;
    }
};

TEST(NewsFetch, TheGameSendsTheMarkWithTheAccountAndTakesTheList) {
    struct Case {
        const char* what;
        login::Screen screen;
        std::vector<std::string> asked;  // method and path of each request
        std::uint32_t seen;
    };
    // In the world the mark goes out before the list is asked for, and the front's answer 8 is
    // taken over. On the login screen no account is known, so no mark is sent and it stays 0.
    const Case cases[] = {
        {"in the world", login::Screen::Playing, {"POST /seen", "GET /news"}, 8},
        {"on the login screen", login::Screen::Login, {"GET /news"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto srv = testhttp::Server::start({{"GET", "/news", [](const testhttp::Request&) {
                                                 return testhttp::Reply{200, "9\th\tNine\tx\nbad line\n8\th\tEight\tx\n"};
                                             }},
                                            {"POST", "/seen", [](const testhttp::Request&) {
                                                 return testhttp::Reply{200, " 8\n"};
                                             }}})
                       .value();
        env::Scoped front("VORN_FRONT", srv->host_port());
        PlayerRun run;
        support::LogCapture log;
        // The app is declared last and so destroyed first, while the server and the front's
        // address are still there.
        NewsApp w(c.screen);
        // List and mark come in separate answers, so both are awaited.
        ASSERT_TRUE(w.until([&] { return w.news().loaded && w.news().seen == c.seen; }));
        EXPECT_EQ(w.news().items.size(), 2u);
        EXPECT_EQ(w.news().unread(), c.seen == 8 ? 1u : 2u);
        EXPECT_TRUE(log.has(logged::web::NEWS_LEFT_OUT, 1, "\"bad line\""));
        std::vector<std::string> asked;
        for (const testhttp::Request& r : srv->requests()) asked.push_back(r.method + " " + r.path);
        // The mark's change from 0 to 8 makes another fetch due, so more requests may have come
        // in. The first ones alone are compared.
        ASSERT_GE(asked.size(), c.asked.size());
        asked.resize(c.asked.size());
        EXPECT_EQ(asked, c.asked);
        if (c.screen == login::Screen::Playing) {
            // The body is the account, a line break and the client's own mark, 0 because the run
            // began without a file.
            EXPECT_EQ(srv->requests().front().body, "hero\n0");
        }
    }
}

}  // namespace
