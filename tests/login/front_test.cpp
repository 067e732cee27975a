// Tests of the login flow's pure core: how each server event edits the front, the resets,
// the "already connected" retry cycle, the redial of a down server and the developer runs.
#include "login/login.hpp"

#include "i18n/i18n.hpp"

#include <gtest/gtest.h>

namespace {

using login::Front;
using login::Screen;
using E = net::Event;

// Runs one event with fixed defaults: a login screen, no developer settings and a remote host. The
// clock pairs the engine seconds in now with a wall clock that stays at 1'000'000, against which
// restart times are measured.
login::Outcome react(Front& f, net::Event ev, Screen s = Screen::Login, double now = 0, const login::DevEnv& env = {},
                     std::string_view host = "game.example.org") {
    return login::react(f, ev, s, login::Clock{now, 1'000'000}, env, host);
}

// Only the name matters to these tests, so the other fields keep their defaults.
net::CharInfo hero(std::string name) {
    net::CharInfo c;
    c.name = std::move(name);
    return c;
}

TEST(LoginReact, OfflineMessagesByHostAndRestart) {
    struct Case {
        const char* host;
        std::uint64_t restart_back;
        std::string want;
    };
    // Wall time is 1'000'000. A restart ending at 1'000'095 is 95 s away and reads as about 2
    // minutes. One due at 999'401 is 599 s late and still counts as updating, while at 999'400,
    // 600 s late, the plain message returns.
    for (const auto& c : {Case{"127.0.0.1", 0, std::string{i18n::tr("login.no_server_start_it_cd")}},
                          Case{"localhost", 0, std::string{i18n::tr("login.no_server_start_it_cd")}},
                          Case{"127.0.0.2", 0, std::string{i18n::tr("login.can_t_reach_the_server")}},
                          Case{"game.example.org", 0, std::string{i18n::tr("login.can_t_reach_the_server")}},
                          Case{"game.example.org", 1'000'095, "Kessa Zuvivaz is updating. Back in about 2 minutes..."},
                          Case{"game.example.org", 999'401, std::string{i18n::tr("login.kessa_vevidaz_is_updating_back")}},
                          Case{"game.example.org", 999'400, std::string{i18n::tr("login.can_t_reach_the_server")}}}) {
        SCOPED_TRACE(c.host);
        Front f;
        f.restart_back = c.restart_back;
        // The engine time is 10, so the redial is booked for 15.
        auto out = react(f, E::Status{"offline: offline: connection refused"}, Screen::Login, 10, {}, c.host);
        EXPECT_EQ(f.message, c.want);
        EXPECT_TRUE(f.down);
        EXPECT_FALSE(f.up);
        EXPECT_DOUBLE_EQ(f.redial_at, 15.0);
        EXPECT_TRUE(f.dirty);
        // The front is asked only when no announced restart is still pending.
        EXPECT_EQ(out.ask_maintenance, c.restart_back == 0 || c.restart_back == 999'400);
    }
}

TEST(LoginReact, OfflineDropsOutOfSelectAndOpenForm) {
    struct Case {
        Screen state;
        bool form_open;
        std::optional<Screen> next;
    };
    // Only the select screen and an open login form fall back to the start. A closed form has
    // nothing to leave, and a game in progress is not interrupted, even with form_open set.
    for (auto c : {Case{Screen::Select, false, Screen::Login}, Case{Screen::Login, true, Screen::Login},
                   Case{Screen::Login, false, std::nullopt}, Case{Screen::Playing, true, std::nullopt}}) {
        Front f = Front::initial("hero", "secret");
        f.form_open = c.form_open;
        f.chars = {hero("Knight")};
        f.busy = true;
        auto out = react(f, E::Status{"offline: gone"}, c.state);
        EXPECT_EQ(out.next, c.next);
        // The busy flag is cleared in all four cases, with or without a change of screen.
        EXPECT_FALSE(f.busy);
        // Dropping out keeps the account name but empties the password, so the focus goes to the
        // field the player has to fill in again.
        if (c.next) {
            EXPECT_EQ(f.user, "hero");
            EXPECT_EQ(f.pass, "");
            EXPECT_EQ(f.focus, login::Field::Pass);
            EXPECT_TRUE(f.chars.empty());
            EXPECT_FALSE(f.form_open);
        } else {
            // Without a reset, the typed password survives for the next attempt.
            EXPECT_EQ(f.pass, "secret");
        }
    }
}

TEST(LoginReact, StatusThatIsNotOfflineIsIgnored) {
    Front f;
    // One letter short of "offline", so it must change nothing, not even the dirty flag.
    auto out = react(f, E::Status{"offlin"});
    EXPECT_FALSE(f.dirty);
    EXPECT_FALSE(f.down);
    EXPECT_FALSE(out.ask_maintenance);
}

TEST(LoginReact, ServerBackClearsRestartAndGates) {
    Front f;
    // The flags start out opposite to what the event should leave, so the checks below show that
    // it really sets them.
    f.restart_back = 77;
    f.down = true;
    f.gates.emplace("closed");
    auto out = react(f, E::ServerBack{});
    EXPECT_EQ(f.restart_back, 0u);
    EXPECT_TRUE(f.up);
    EXPECT_TRUE(f.back);
    EXPECT_FALSE(f.down);
    EXPECT_FALSE(f.gates);
    EXPECT_EQ(f.message, i18n::tr("login.enter_your_account_and_password"));
    EXPECT_TRUE(out.sends.empty()) << "no auto-login outside developer runs";
}

// The server's answer arms the developer auto-login; it leaves once, on the first frame no
// update holds the login screen.
TEST(LoginReact, DeveloperAutoLoginOnceNoUpdateHoldsTheLogin) {
    login::DevEnv env;
    // Only the user is set, so the password falls back to the same text, "dev".
    env.user = "dev";
    Front f;
    EXPECT_TRUE(react(f, E::ServerBack{}, Screen::Login, 0, env).sends.empty()) << "not before the update lets it";
    // The last argument says that an update holds the login. A held step sends nothing but does
    // not use up the attempt, so the step at time 3 can still send it.
    EXPECT_FALSE(login::retry_step(f, 1, env, {}, true).send) << "held by the update";
    EXPECT_FALSE(login::retry_step(f, 2, env, {}, true).send);
    const auto out = login::retry_step(f, 3, env);
    ASSERT_TRUE(out.send);
    // This variable has the same name as the namespace, but a name before :: is looked up only
    // among namespaces and types, so the login:: calls further down still work.
    const auto& login = std::get<net::Cmd::Login>(*out.send);
    EXPECT_EQ(login.account, "dev");
    EXPECT_EQ(login.password, "dev");
    EXPECT_FALSE(login::retry_step(f, 4, env).send);
    // A second answer from the server, as after a reconnect, must not arm the auto-login again.
    react(f, E::ServerBack{}, Screen::Login, 5, env);
    EXPECT_FALSE(login::retry_step(f, 6, env).send) << "once a run";
    env.pass = "pw";
    // The front itself remembers that the login was made, so each further case needs a new one.
    Front g;
    react(g, E::ServerBack{}, Screen::Login, 0, env);
    EXPECT_EQ(std::get<net::Cmd::Login>(*login::retry_step(g, 0, env).send).password, "pw");
    Front h;
    react(h, E::ServerBack{}, Screen::Login, 0, {});
    EXPECT_FALSE(login::retry_step(h, 0, {}).send) << "no auto-login outside developer runs";
}

TEST(LoginReact, AlreadyConnectedRetriesFor150Seconds) {
    Front f = Front::initial("hero", "secret");
    f.up = true;
    // This refusal starts the retry cycle. A different one ends it, as OtherRefusalEndsRetry
    // shows.
    const net::Event already = E::Refused{"That account is already connected."};
    double now = 100;
    int sent = 0;
    // The first pass has no retry yet, hence the check for answer 0. The cap of 40 stops the loop
    // if the cycle never ends.
    for (int answer = 0; answer < 40 && (answer == 0 || f.retry); ++answer) {
        react(f, already, Screen::Login, now);
        if (!f.retry) break;
        EXPECT_EQ(f.message, i18n::tr("login.your_last_game_is_still"));
        EXPECT_DOUBLE_EQ(f.retry->first, now + 5);
        // The deadline is set by the first refusal, 100 + 150, and later refusals must not push it
        // back.
        EXPECT_DOUBLE_EQ(f.retry->second, 250);
        EXPECT_FALSE(login::retry_step(f, now + 4.9, {}).send) << "not before 5 s";
        now += 5;
        // The held step leaves the attempt due, so the next call at the same time still sends it.
        EXPECT_FALSE(login::retry_step(f, now, {}, {}, true).send) << "not while an update holds the login";
        auto r = login::retry_step(f, now, {});
        ASSERT_TRUE(r.send);
        auto& cmd = std::get<net::Cmd::Login>(*r.send);
        EXPECT_EQ(cmd.account, "hero");
        EXPECT_EQ(cmd.password, "secret");
        EXPECT_FALSE(login::retry_step(f, now + 1, {}).send) << "one attempt per refusal";
        ++sent;
    }
    // Attempts go out at 105, 110 and so on up to 250, which makes 150 / 5 = 30. The refusal at
    // 250 leaves no time for another and ends the cycle.
    EXPECT_EQ(sent, 30);
    EXPECT_EQ(now, 250);
    EXPECT_FALSE(f.retry);
    EXPECT_EQ(f.message, "That account is already connected.");
}

// A login the server takes and never answers is given up on after 20 s with a clear message;
// any answer ends the wait.
TEST(LoginReact, AnUnansweredLoginIsGivenUpOn) {
    Front f = Front::initial("hero", "secret");
    f.up = true;
    // Set by hand to stand for a login that was sent and has no answer yet.
    f.awaiting = true;
    f.message = std::string{i18n::tr("login.connecting")};
    // The wait is counted from the first step that sees the flag, here 10, so 29.9 is still in
    // time and 30 is not.
    login::retry_step(f, 10, {});
    login::retry_step(f, 29.9, {});
    EXPECT_EQ(f.message, i18n::tr("login.connecting"));
    login::retry_step(f, 30, {});
    EXPECT_EQ(f.message, i18n::tr("login.the_server_did_not_answer"));
    EXPECT_FALSE(f.awaiting);

    // A refusal and a character list both end the wait. The step at 100 is far past the limit, so
    // a wait left running would show its message there.
    for (const net::Event& answer : {net::Event{E::Refused{"That account is blocked."}}, net::Event{E::CharList{}}}) {
        Front g = Front::initial("hero", "secret");
        g.awaiting = true;
        login::retry_step(g, 10, {});
        react(g, answer, Screen::Login, 12);
        login::retry_step(g, 100, {});
        EXPECT_NE(g.message, i18n::tr("login.the_server_did_not_answer"));
    }
}

TEST(LoginReact, OtherRefusalEndsRetry) {
    Front f;
    // The pair holds the time of the next attempt and the time at which the cycle gives up.
    f.retry = {{5, 150}};
    f.busy = true;
    react(f, E::Refused{"That account is blocked."});
    EXPECT_FALSE(f.retry);
    EXPECT_FALSE(f.busy);
    EXPECT_EQ(f.message, "That account is blocked.");
}

// A retry never sends the account name as the password outside developer runs.
TEST(LoginRetry, EmptyPasswordAsksThePlayerInsteadOfSendingTheName) {
    // The retry is due but there is no password to send, so the cycle ends and the player is asked
    // for one.
    Front f = Front::initial("hero", "");
    f.up = true;
    f.retry = {{5, 150}};
    auto r = login::retry_step(f, 5, {});
    EXPECT_FALSE(r.send);
    EXPECT_FALSE(f.retry);
    EXPECT_EQ(f.focus, login::Field::Pass);
    EXPECT_EQ(f.message, i18n::tr("login.enter_your_password_to_try"));

    login::DevEnv dev;
    // In a developer run the empty password is replaced by the account name from the form, "hero",
    // and not by the developer user "dev".
    dev.user = "dev";
    Front g = Front::initial("hero", "");
    g.up = true;
    g.retry = {{5, 150}};
    auto d = login::retry_step(g, 5, dev);
    ASSERT_TRUE(d.send);
    EXPECT_EQ(std::get<net::Cmd::Login>(*d.send).password, "hero") << "developer servers take the name";

    login::DevEnv with_pass;
    // A password from the environment is enough, without a developer user, and it is used in place
    // of the empty field.
    with_pass.pass = "pw";
    Front h = Front::initial("hero", "");
    h.up = true;
    h.retry = {{5, 150}};
    EXPECT_EQ(std::get<net::Cmd::Login>(*login::retry_step(h, 5, with_pass).send).password, "pw");
}

TEST(LoginRetry, WaitsForTheLineToBeUp) {
    Front f = Front::initial("hero", "pw");
    f.retry = {{5, 150}};
    // The attempt is overdue at 6, but the line is not up. It must be kept, not dropped, so that
    // it goes out once the line is there.
    EXPECT_FALSE(login::retry_step(f, 6, {}).send);
    f.up = true;
    EXPECT_TRUE(login::retry_step(f, 6, {}).send);
}

TEST(LoginRetry, RedialEveryFiveSecondsWhileDown) {
    Front f;
    // The refusal at 0 books the redial for 5.
    react(f, E::Status{"offline: refused"}, Screen::Login, 0);
    EXPECT_FALSE(login::retry_step(f, 4.99, {}).redial);
    EXPECT_TRUE(login::retry_step(f, 5, {}).redial);
    // Taking the redial clears its time, so even a minute later there is no second dial. Only the
    // next refusal, here at 60, books a new one, for 65.
    EXPECT_FALSE(login::retry_step(f, 60, {}).redial) << "one dial until the line answers";
    react(f, E::Status{"offline: refused"}, Screen::Login, 60);
    EXPECT_TRUE(login::retry_step(f, 65, {}).redial);
    // An answer from the server ends the redials, however much time passes.
    react(f, E::ServerBack{}, Screen::Login, 66);
    EXPECT_FALSE(login::retry_step(f, 1000, {}).redial);
}

// The updater is asked before each redial (forced after a Refresh click); while it holds the
// login nothing is dialled, and the redial goes once it lets go.
TEST(LoginRetry, TheRedialAsksTheUpdaterFirst) {
    Front f;
    react(f, E::Status{"offline: refused"}, Screen::Login, 0);
    std::vector<bool> asked;
    bool holds = true;
    // Stands in for the updater: it records whether it was asked after a refresh and returns
    // whether it holds the login.
    const auto updater = [&](bool refreshed) {
        asked.push_back(refreshed);
        return holds;
    };
    EXPECT_FALSE(login::retry_step(f, 4, {}, updater).redial);
    EXPECT_TRUE(asked.empty()) << "not asked before the redial is due";
    // The redial is due and the updater is asked, but its hold leaves the redial due, so the steps
    // at 6 and 6.5 ask again.
    EXPECT_FALSE(login::retry_step(f, 5, {}, updater).redial) << "an update holds the login";
    f.connecting_until = 9;  // a Refresh click
    EXPECT_FALSE(login::retry_step(f, 6, {}, updater).redial);
    holds = false;
    EXPECT_TRUE(login::retry_step(f, 6.5, {}, updater).redial);
    // The extra parentheses keep the commas in the braces from being read as separators between
    // macro arguments.
    EXPECT_EQ(asked, (std::vector<bool>{false, true, true}));
}

TEST(LoginRetry, RefreshIndicatorEnds) {
    Front f;
    // With the line not down there is nothing to wait for, so the next step clears the indicator
    // long before its time of 10.
    f.connecting_until = 10;
    login::retry_step(f, 1, {});
    EXPECT_EQ(f.connecting_until, 0) << "line not down";
    f.down = true;
    // The redial is due at 5, so the following step takes it. At 11 the indicator's time is over,
    // but it stays because that dial has not been answered.
    f.redial_at = 5;
    f.connecting_until = 10;
    login::retry_step(f, 5, {});  // redials: redial_at becomes never
    login::retry_step(f, 11, {});
    EXPECT_EQ(f.connecting_until, 10) << "a dial is on its way";
}

TEST(LoginReact, EmptyCharListOpensCreatePanel) {
    Front f = Front::initial("hero", "pw");
    // Left over from a longer list. An empty list has to bring it back to 0.
    f.picked = 3;
    f.busy = true;
    // The second value of the event ends up in unlocked.
    auto out = react(f, E::CharList{{}, 6});
    EXPECT_EQ(out.next, Screen::Select);
    EXPECT_TRUE(f.create_open);
    EXPECT_EQ(f.focus, login::Field::NewName);
    EXPECT_EQ(f.message, "Create your first character.");
    EXPECT_EQ(f.picked, 0u);
    EXPECT_EQ(f.unlocked, 6);
    EXPECT_FALSE(f.busy);
    // The account is saved only now, when the server has accepted the login, and not when the
    // player submits the form.
    EXPECT_TRUE(out.save_account);
    EXPECT_EQ(out.logged_in, "hero");
}

TEST(LoginReact, CharListKeepsPickWithinList) {
    Front f;
    // Past the end of the new list, so it is moved to the last entry, index 1 of two characters.
    f.picked = 5;
    react(f, E::CharList{{hero("A"), hero("B")}, 0});
    EXPECT_EQ(f.picked, 1u);
    EXPECT_FALSE(f.create_open);
    EXPECT_EQ(f.message, "");
}

TEST(LoginReact, DeveloperRunsNeverSaveTheAccount) {
    login::DevEnv dev;
    dev.user = "dev";
    // An offscreen run counts as a developer run even without a user.
    login::DevEnv off;
    off.offscreen = true;
    for (auto& env : {dev, off}) {
        Front f;
        EXPECT_FALSE(react(f, E::CharList{{}, 0}, Screen::Login, 0, env).save_account);
    }
}

TEST(LoginReact, DeveloperAutoEnter) {
    struct Case {
        const char* what;
        // Unset and empty mean different things: unset takes the first character or creates the
        // default one, while empty turns the automatic entry off.
        std::optional<std::string> character;
        std::vector<std::string> chars;
        std::optional<std::string> gates;
        std::string want;  // "select X", "create X", or ""
    };
    const std::vector<Case> cases = {
        {"first when unset", std::nullopt, {"Alpha", "Beta"}, std::nullopt, "select Alpha"},
        {"by exact name", "Beta", {"Alpha", "Beta"}, std::nullopt, "select Beta"},
        {"set but empty: none", "", {"Alpha"}, std::nullopt, ""},
        {"missing: create it", "Gamma", {"Alpha"}, std::nullopt, "create Gamma"},
        {"none listed: default", std::nullopt, {}, std::nullopt, "create Traveller"},
        {"gates closed", std::nullopt, {"Alpha"}, "closed", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        login::DevEnv env;
        env.user = "dev";
        env.character = c.character;
        env.gates = c.gates;
        // Arrives as text and has to come out as the number 16 in the create command.
        env.class_text = "16";
        Front f;
        std::vector<net::CharInfo> chars;
        for (auto& n : c.chars) chars.push_back(hero(n));
        auto out = react(f, E::CharList{chars, 0}, Screen::Login, 0, env);
        // Stays empty when neither a select nor a create is sent, which is what the cases with an
        // empty want check.
        std::string got;
        for (auto& s : out.sends) {
            if (auto* sel = std::get_if<net::Cmd::Select>(&s)) got = "select " + sel->name;
            if (auto* cr = std::get_if<net::Cmd::Create>(&s)) {
                got = "create " + cr->name;
                EXPECT_EQ(cr->class_code, 16);
            }
        }
        EXPECT_EQ(got, c.want);
        // The gates text from the environment is taken over into the front, and it also blocks the
        // automatic entry.
        EXPECT_EQ(f.gates, c.gates);
        if (c.want.starts_with("select")) {
            EXPECT_TRUE(f.loading && f.busy && f.auto_char_done);
            // The same list again must send nothing, so a player who returns to the select screen
            // is not sent straight back into the world.
            EXPECT_TRUE(react(f, E::CharList{chars, 0}, Screen::Select, 0, env).sends.empty()) << "once";
        }
    }
}

TEST(LoginReact, EnteredWorldCreateFailedAndGates) {
    Front f;
    EXPECT_EQ(react(f, E::EnteredWorld{}).next, Screen::Playing);
    react(f, E::CreateFailed{"Name taken"});
    EXPECT_EQ(f.message, "Name taken");
    react(f, E::GatesClosed{"Not yet"});
    EXPECT_EQ(f.gates, "Not yet");
}

TEST(LoginReact, DeleteAnswers) {
    struct Case {
        std::uint8_t result;
        const char* key;
    };
    // The last byte of the answer is the result. Only 1 means that the character is gone, so only
    // then is the choice cleared; after the other results the player still has the character
    // selected.
    for (auto c : {Case{1, "login.the_character_was_deleted"}, Case{0, "login.a_character_in_a_guild"},
                   Case{3, "login.the_character_is_item_blocked"}, Case{2, "login.the_password_you_have_entered"}}) {
        Front f;
        f.chosen = true;
        react(f, E::Raw{{0xC1, 0x05, 0xF3, 0x02, c.result}});
        EXPECT_EQ(f.deleting.kind, login::DeleteStep::Kind::Result);
        EXPECT_EQ(f.deleting.text, i18n::tr(c.key));
        EXPECT_EQ(f.chosen, c.result != 1);
    }
    Front f;
    // This frame ends before the result byte, so reading it would run past the end. The next one
    // has the result but starts with C3 instead of C1. Both must leave the front untouched.
    react(f, E::Raw{{0xC1, 0x04, 0xF3, 0x02}});  // too short
    react(f, E::Raw{{0xC3, 0x05, 0xF3, 0x02, 1}});
    EXPECT_EQ(f.deleting.kind, login::DeleteStep::Kind::None);
    EXPECT_FALSE(f.dirty);
}

TEST(LoginFrontResets, ServerListAndDropOut) {
    Front f = Front::initial("hero", "pw");
    f.chars = {hero("A")};
    // Starts as false so the check below shows that the reset sets it. Otherwise a developer run
    // would enter the world again by itself after going back to the server list.
    f.auto_char_done = false;
    f.form_open = true;
    login::server_list_reset(f);
    EXPECT_EQ(f.user, "hero");
    EXPECT_EQ(f.pass, "");
    EXPECT_EQ(f.focus, login::Field::User);
    EXPECT_TRUE(f.dirty && f.auto_char_done && f.auto_login_done);
    EXPECT_TRUE(f.chars.empty());
    EXPECT_FALSE(f.form_open);

    // With no account name to keep, the focus goes to the user field instead of the password.
    Front g = Front::initial("", "pw");
    g.auto_login_done = true;
    login::drop_out_reset(g);
    EXPECT_EQ(g.focus, login::Field::User);
    EXPECT_TRUE(g.auto_login_done);
    // Unlike the return to the server list, dropping out leaves the automatic entry open, so a
    // developer run can enter again after a lost line.
    EXPECT_FALSE(g.auto_char_done);
    // This reset does not mark the front as changed by itself. In the offline case above, react()
    // sets the flag.
    EXPECT_FALSE(g.dirty);
}

}  // namespace
