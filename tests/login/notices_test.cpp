// Tests of the registration rules, restart notices and their countdown, and the web front's
// "/version" maintenance and world lines (also over the loopback HTTP server).
#include "login/login.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "i18n/i18n.hpp"
#include "login/systems.hpp"
#include "support/http/test_http.hpp"

#include <gtest/gtest.h>

#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(LoginEmail, Table) {
    struct Case {
        const char* email;
        bool valid;
    };
    for (auto c : {Case{"a@b.c", true}, Case{"name@mail.example.org", true}, Case{"@b.c", false}, Case{"a@.c", false},
                   Case{"a@b.c.", false}, Case{"a@b@c.d", false}, Case{"abc.de", false}, Case{"a@bc", false},
                   Case{"a@b.", false}, Case{"a@.b.c", true}}) {
        SCOPED_TRACE(c.email);
        EXPECT_EQ(login::email_valid(c.email), c.valid);
    }
}

// Runs register_ready once for a filled form and reads the verdict from its return value and from
// the message left in the Front. The order of the rules matters because only one message is shown.
TEST(LoginRegister, RulesInOrderThenPages) {
    struct Case {
        const char* what;
        std::string user, pass, repeat, email;
        bool page2;
        const char* key;  // expected message key; nullptr: ready
    };
    // The first row breaks three rules at once, the account length, the password length and the
    // repeat, and expects the account message, which fixes the order. "hero" is four bytes and
    // passes where "abc" fails. "secreT" shows that the repeat is compared with case. The row on
    // page 1 with good input is not ready yet, since the e-mail is still to come.
    const std::vector<Case> cases = {
        {"11-byte account refused before the password", "abcdefghijk", "x", "y", "", false, "login.account_names_are_4_to"},
        {"3-byte account", "abc", "pass", "pass", "", false, "login.account_names_are_4_to"},
        {"short password", "hero", "abc", "abc", "", false, "login.passwords_are_4_to_20"},
        {"21-byte password", "hero", std::string(21, 'p'), std::string(21, 'p'), "", false, "login.passwords_are_4_to_20"},
        {"mismatch", "hero", "secret", "secreT", "", false, "login.the_passwords_don_t_match"},
        {"page 1 moves on", "hero", "secret", "secret", "", false, "login.your_email_and_which_class"},
        {"bad email", "hero", "secret", "secret", "a@b", true, "login.enter_your_email_like_name"},
        {"ready", "hero", "secret", "secret", "a@b.c", true, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new Front for every row, so the message and the dirty flag can only come from this one
        // call.
        login::Front f;
        f.user = c.user, f.pass = c.pass, f.repeat = c.repeat, f.email = c.email, f.register_page2 = c.page2;
        bool ready = login::register_ready(f);
        // Expected for refusals and successes alike: both change the message, and the form shows
        // it only after a redraw.
        EXPECT_TRUE(f.dirty);
        // The null key has to be sorted out first, as the other branch hands it to the translation
        // lookup.
        if (!c.key) {
            EXPECT_TRUE(ready);
            EXPECT_EQ(f.message, i18n::tr("login.making_the_account"));
        } else {
            EXPECT_FALSE(ready);
            EXPECT_EQ(f.message, i18n::tr(c.key));
        }
    }
    // Passing page 1 also has side effects which the table doesn't look at: the form turns to page
    // 2 and the focus moves to the e-mail field. The return value is false here, as the "page 1
    // moves on" row shows.
    login::Front f;
    f.user = "hero", f.pass = f.repeat = "secret";
    login::register_ready(f);
    EXPECT_TRUE(f.register_page2);
    EXPECT_EQ(f.focus, login::Field::Email);
}

// A notice gives n minutes plus two more as the time to be back: n * 60 + 120 seconds after now.
// For 5 that is 420, for "+2" it is 240, for 3 it is 300, and "Restarting now" counts as zero
// minutes, 120.
TEST(LoginRestartNotice, Table) {
    const std::uint64_t now = 1'700'000'000;
    // The notice is made from the translation table rather than typed in, so a change of that
    // sentence which the parser can't follow fails here.
    std::string five = i18n::fill(i18n::tr("login.server_update_in_n_minutes"), {{"n", 5}});
    struct Case {
        std::string text;
        std::optional<std::uint64_t> back;
    };
    // A number must be there in digits and must fit 64 bits, or there is no time at all. The
    // largest 64-bit number does parse, but times 60 it would wrap, so the result stays at the
    // maximum. The word "minutes" is not needed, and "Restarting now" may be followed by more text
    // but not cut short.
    const std::vector<Case> cases = {
        {five, now + 420},
        {"Server update in five minutes.", std::nullopt},
        {"Server update in +2 minutes", now + 240},
        {"Server update in 3", now + 300},
        {"Server update in ", std::nullopt},
        {"Server update in 99999999999999999999 minutes", std::nullopt},  // overflows u64
        {"Server update in 18446744073709551615 minutes", UINT64_MAX},  // saturates
        {"Restarting now, see you soon", now + 120},
        {"Restarting no", std::nullopt},
        {"Hello", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Compares optionals, so "no restart announced" stays distinct from a time of zero.
        EXPECT_EQ(login::restart_back_of(c.text, now), c.back);
    }
}

// The chat box reads the same frames; the countdown must not hang on it, and only a type-0
// notice announces a restart.
TEST(LoginRestartNotice, OnlyTypeZeroServerNoticesSetRestartBack) {
    // Builds a raw notice frame: a 13-byte head with the type at index 3, then the text without a
    // terminator.
    auto notice = [](std::uint8_t type, std::string_view text) {
        std::vector<std::uint8_t> f{0xC1, 0, 0x0D, type, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        f.insert(f.end(), text.begin(), text.end());
        // Filled in last because the length covers the head and the text: "Restarting now" gives
        // 13 + 14 = 27. It is one byte, so this helper only suits frames of up to 255 bytes.
        f[1] = static_cast<std::uint8_t>(f.size());
        return f;
    };
    struct Case {
        std::uint8_t type;
        std::string_view text;
        bool sets;
    } const cases[] = {{0, "Restarting now", true}, {1, "Restarting now", false}, {0, "Hello", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The app is made anew for each row: restart_back starts at zero, so a value above zero
        // means that this very frame set it.
        engine::App app;
        app.insert_resource(login::Front{});
        app.add_message<online::NetEvent>();
        app.add_systems(engine::app::Update, login::restart_notices);
        // Written before the update, so that the system finds the event when it runs in that
        // update.
        app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{notice(c.type, c.text)}}});
        app.update();
        EXPECT_EQ(app.world().resource<login::Front>().restart_back > 0, c.sets);
    }
}

// This overload takes no time from the caller, so the test can only ask that some time was set,
// not which one. Text that announces nothing must return false and leave the field at zero.
TEST(LoginRestartNotice, SetsRestartBack) {
    login::Front f;
    EXPECT_FALSE(login::restart_notice(f, "nothing"));
    EXPECT_EQ(f.restart_back, 0u);
    EXPECT_TRUE(login::restart_notice(f, "Restarting now"));
    EXPECT_GT(f.restart_back, 0u);
}

// Both resets clear the form after a lost or refreshed connection, just when the countdown is
// needed, so the announced time has to survive them.
TEST(LoginRestartNotice, ResetsOfTheFormKeepTheRestartTime) {
    for (auto reset : {login::server_list_reset, login::drop_out_reset}) {
        login::Front f;
        f.restart_back = 1234;
        reset(f);
        EXPECT_EQ(f.restart_back, 1234u);
    }
}

// Up to 20 seconds left give the first fixed text, 21 to 90 the second, and beyond that minutes
// are rounded up: 95 / 60 becomes 2, and 120 is still 2. The last row guards the rounding against
// overflow: adding 59 before dividing would wrap, while the right answer is 307445734561825860 and
// a quarter, rounded up.
TEST(LoginUpdatingText, Thresholds) {
    struct Case {
        std::uint64_t left;
        std::string want;
    };
    for (const auto& c : {Case{0, std::string{i18n::tr("login.kessa_vevidaz_is_updating_back")}},
                          Case{20, std::string{i18n::tr("login.kessa_vevidaz_is_updating_back")}},
                          Case{21, std::string{i18n::tr("login.kessa_vevidaz_is_updating_back_2")}},
                          Case{90, std::string{i18n::tr("login.kessa_vevidaz_is_updating_back_2")}},
                          Case{95, "Kessa Zuvivaz is updating. Back in about 2 minutes..."},
                          Case{120, "Kessa Zuvivaz is updating. Back in about 2 minutes..."},
                          Case{UINT64_MAX, "Kessa Zuvivaz is updating. Back in about 307445734561825861 minutes..."}}) {
        SCOPED_TRACE(c.left);
        EXPECT_EQ(login::updating_text(c.left), c.want);
    }
}

// The step takes now and back as arguments, so the test moves through time by passing other
// numbers and doesn't wait.
TEST(LoginUpdatingLine, CountsDownOnlyWhileDownAndWithinGrace) {
    const std::uint64_t back = 1'000'000;
    login::Front f;
    f.message = "x";
    login::updating_line_step(f, back - 95, back);
    EXPECT_EQ(f.message, "x") << "not down";
    f.down = true;
    login::updating_line_step(f, back - 95, back);
    EXPECT_EQ(f.message, login::updating_text(95));
    EXPECT_TRUE(f.dirty);
    // Cleared by hand, so the next call shows whether the same text marks the form dirty again. If
    // it did, the screen would be rebuilt for nothing while the text stands still.
    f.dirty = false;
    login::updating_line_step(f, back - 95, back);
    EXPECT_FALSE(f.dirty) << "unchanged text is not rebuilt";
    // The grace is 600 seconds after the promised time. At 599 the time left is held at zero
    // instead of going below it; at 600 the message is left alone.
    login::updating_line_step(f, back + 599, back);
    EXPECT_EQ(f.message, login::updating_text(0));
    f.message = "y";
    login::updating_line_step(f, back + 600, back);
    EXPECT_EQ(f.message, "y") << "past the grace";
    // Here back + 600 would wrap round to 594 and make the grace look long over. Held at the
    // maximum, now is just 4 seconds past back and the line still shows.
    login::updating_line_step(f, UINT64_MAX - 1, UINT64_MAX - 5);
    EXPECT_EQ(f.message, login::updating_text(0)) << "grace saturates";
}

// "maintenance-left" carries seconds from now and "maintenance" a point in time. A result exists
// only if it lies in the future.
TEST(LoginMaintenance, VersionLines) {
    const std::uint64_t now = 5000;
    struct Case {
        const char* what;
        std::string text;
        std::optional<std::uint64_t> back;
    };
    // A readable "maintenance-left" settles the matter even when it is 0, so the later 9000 is not
    // looked at; an unreadable one is passed over and the search goes on. Blanks, a carriage
    // return and a leading plus around the number are tolerated, and now plus the largest number
    // stays at the maximum.
    const std::vector<Case> cases = {
        {"seconds left", "release\t1.2\nmaintenance-left\t 60 \n", now + 60},
        {"crlf and +", "maintenance-left\t+30\r\n", now + 30},
        {"left 0 wins over a future time", "maintenance-left\t0\nmaintenance\t9000\n", std::nullopt},
        {"unparsable left skipped, next left counts", "maintenance-left\tsoon\nmaintenance-left\t10\n", now + 10},
        {"future time", "maintenance\t9000", 9000},
        {"past time", "maintenance\t4000", std::nullopt},
        {"no tab is no line", "maintenance 9000", std::nullopt},
        {"saturating", "maintenance-left\t18446744073709551615", UINT64_MAX},
        {"nothing", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(login::maintenance_back(c.text, now), c.back);
    }
}

TEST(LoginWorldLines, Table) {
    using P = std::vector<std::pair<std::string, std::string>>;
    // Fields are split at tabs and trimmed, and what follows the second value is dropped. A line
    // missing either value gives no entry, and the key has to match whole, so "worlds" is ignored.
    EXPECT_EQ(login::world_lines("world\tOne\tOpen\nworld\t Two \t Busy \textra\tmore\n"),
              (P{{"One", "Open"}, {"Two", "Busy"}}));
    EXPECT_EQ(login::world_lines("world\tOne\t\n"), P{}) << "empty second field";
    EXPECT_EQ(login::world_lines("world\t\t\n"), P{});
    EXPECT_EQ(login::world_lines("world\tOnly\n"), P{});
    EXPECT_EQ(login::world_lines("worlds\ta\tb\nmaintenance\t5\n"), P{});
}

// [SECTION] Against the loopback front

template <class F>
bool eventually(F done, std::chrono::milliseconds limit = 5s) {
    // A steady clock, so a change of the system time can neither cut the wait short nor stretch
    // it.
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        // The condition is tested before the deadline, so a result that is already there costs no
        // sleep, and a lost answer ends in a failed assertion instead of a hang.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// The login's side of the web front's questions: the asks, the front they set and the world
// lines, drained until the asked question is answered.
struct FrontSide {
    login::FrontAsks asks;
    login::Front front;
    login::FrontWorlds worlds;

    // The member pointer picks which question to wait for. Draining belongs inside the loop, since
    // that is where finished answers reach the front and the world lines; the flag is read after
    // it.
    bool answered(bool (login::FrontAsks::*asking)() const) {
        return eventually([&] {
            asks.drain(front, worlds);
            return !(asks.*asking)();
        });
    }
};

TEST(LoginFront, MaintenanceQuestionSetsCountdown) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) {
                   return testhttp::Reply{200, "maintenance-left\t300\nworld\tA\tB\n"};
               }).value();
    // Set before the question is asked, so the request goes to the port this test server was
    // given.
    env::Scoped env_front("VORN_FRONT", srv->host_port());
    FrontSide side;
    side.asks.ask_maintenance();
    ASSERT_TRUE(side.answered(&login::FrontAsks::asking_maintenance));
    EXPECT_EQ(srv->requests().at(0).path, "/version");
    EXPECT_EQ(srv->requests().at(0).method, "GET");
    EXPECT_TRUE(side.worlds.lines.empty()) << "the maintenance answer leaves the world lines alone";
    login::Front& f = side.front;
    // The stored time comes from the real clock. Stepping to back - 300 instead of reading the
    // clock again makes the text exact, 300 / 60 = 5 minutes, however long the request took.
    std::uint64_t back = f.restart_back;
    EXPECT_GT(back, 0u);
    f.down = true;
    login::updating_line_step(f, back - 300, back);
    EXPECT_EQ(f.message, "Kessa Zuvivaz is updating. Back in about 5 minutes...");
}

// The body is a valid maintenance line on purpose: only the 500 status can be the reason that no
// time is set.
TEST(LoginFront, MaintenanceQuestionErrorsAreSilent) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) {
                   return testhttp::Reply{500, "maintenance-left\t300\n"};
               }).value();
    env::Scoped env_front("VORN_FRONT", srv->host_port());
    FrontSide side;
    side.asks.ask_maintenance();
    ASSERT_TRUE(side.answered(&login::FrontAsks::asking_maintenance));
    EXPECT_EQ(side.front.restart_back, 0u);
}

TEST(LoginFront, WorldQuestionFillsTheList) {
    auto srv = testhttp::Server::start([](const testhttp::Request&) {
                   return testhttp::Reply{200, "world\tHaven\tOpen\n", 50ms};
               }).value();
    env::Scoped env_front("VORN_FRONT", srv->host_port());
    FrontSide side;
    side.asks.ask_world();
    side.asks.ask_world();  // one at a time: the second is dropped while the first runs
    ASSERT_TRUE(side.answered(&login::FrontAsks::asking_world));
    EXPECT_EQ(side.worlds.lines, (std::vector<std::pair<std::string, std::string>>{{"Haven", "Open"}}));
    // One request for two asks: the second was not queued behind the first either.
    EXPECT_EQ(srv->requests().size(), 1u);
    side.asks.ask_world();
    ASSERT_TRUE(side.answered(&login::FrontAsks::asking_world));
    EXPECT_EQ(srv->requests().size(), 2u) << "a new question once the answer is in";
}

}  // namespace
