// The front state's resets and the pure core of the login flow: how each server event edits
// login::Front (react) and what the per-frame retry and redial ask for (retry_step).
// The systems in plugin.cpp feed them and carry out what they ask of the line.
#include "login/login.hpp"

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"

#include <algorithm>
#include <fmt/format.h>

namespace login {

namespace {

// Turns server events and the passing of time into edits of Front, and hands back what the caller
// must do as an Outcome or RetryOutcome instead of touching the line itself. react handles one
// event and retry_step runs the timers; they meet in Front, where a refusal or a lost line sets a
// time that retry_step later acts on. NEVER in such a time means that nothing is due. Both set
// dirty when the screen has something new to show.
constexpr std::string_view ALREADY = "That account is already connected.";
constexpr double RETRY_EVERY = 5.0;
constexpr double GIVE_UP_AFTER = 150.0;
// A server that takes a login and never answers leaves the form waiting no longer than this.
constexpr double ANSWER_WAIT = 20.0;
constexpr double REDIAL_EVERY = 5.0;
constexpr std::uint64_t RESTART_GRACE = 600;

std::uint64_t plus_grace(std::uint64_t t) {
    // Saturates instead of wrapping: a time near the maximum would otherwise become a small number
    // and the grace would seem long over.
    return t > UINT64_MAX - RESTART_GRACE ? UINT64_MAX : t + RESTART_GRACE;
}

std::string names(const std::vector<net::CharInfo>& chars) {
    std::vector<std::string_view> n;
    for (auto& c : chars) n.push_back(c.name);
    return text::debug(n);
}

// [SECTION] One reaction per event kind

void offline(Front& f, std::string_view text, Screen state, Clock clock, std::string_view host, Outcome& out) {
    std::string_view rest = text;
    while (rest.starts_with("offline: ")) rest.remove_prefix(9);
    // Logged for the first failure alone: down is set below and stays set through the failed
    // redials that follow.
    if (!f.down) engine::log::info("login: server down ({}), trying again every 5 s", rest);
    // The reset replaces the whole Front, so it has to run before busy, up, down and redial_at are
    // set. On the bare server list there is no form to leave and Front is kept.
    if (state == Screen::Select || (state == Screen::Login && f.form_open)) {
        drop_out_reset(f);
        out.next = Screen::Login;
    }
    f.busy = false;
    f.up = false;
    f.down = true;
    f.redial_at = clock.now + REDIAL_EVERY;
    std::uint64_t back = f.restart_back;
    // With a restart due at 1000, the updating text shows until 1600: at 900 it counts 100 left,
    // from 1000 on it says 0. From 1600, or with no restart known, the maintenance question is
    // asked and the plain message returns.
    if (back == 0 || clock.unix >= plus_grace(back)) out.ask_maintenance = true;
    if (back != 0 && clock.unix < plus_grace(back))
        f.message = updating_text(clock.unix < back ? back - clock.unix : 0);
    else if (host == "127.0.0.1" || host == "localhost")
        f.message = i18n::tr("login.no_server_start_it_cd");
    else
        f.message = i18n::tr("login.can_t_reach_the_server");
}

void server_back(Front& f, const DevEnv& env) {
    f.restart_back = 0;
    if (f.down) {
        engine::log::info("login: server back");
        f.back = true;
    }
    f.down = false;
    f.up = true;
    f.gates.reset();
    f.message = i18n::tr("login.enter_your_account_and_password");
    // The developer auto-login goes out from retry_step, once the update lets a login leave.
    if (env.user && !f.auto_login_done) f.auto_login_due = true;
}

void refused(Front& f, std::string_view text, double now) {
    f.busy = false;
    // The match is on the exact text. Any other refusal ends the retries at once and is shown as
    // the server worded it.
    if (text != ALREADY) {
        engine::log::info("login: refused: {}", text);
        f.retry.reset();
        f.message = std::string{text};
        return;
    }
    // The first refusal fixes the end and later ones keep it. Refused at 100, the next try is at
    // 105 and the end at 250; refused again at 106, the next is at 111, the end still 250.
    double give_up = f.retry ? f.retry->second : now + GIVE_UP_AFTER;
    if (now < give_up) {
        engine::log::info(
            "login: refused, the account's last session is still on the server; trying again in {:.0f} s (until {:.0f} s more)",
            RETRY_EVERY, give_up - now);
        f.retry = {now + RETRY_EVERY, give_up};
        f.message = i18n::tr("login.your_last_game_is_still");
    } else {
        engine::log::info("login: refused, still connected after {:.0f} s of tries", GIVE_UP_AFTER);
        f.retry.reset();
        f.message = std::string{text};
    }
}

// Whatever ends a login's wait: a refusal, closed gates, the character list, the line gone.
bool answers_login(const net::Event& event) {
    return std::holds_alternative<net::Event::Refused>(event) || std::holds_alternative<net::Event::GatesClosed>(event) ||
           std::holds_alternative<net::Event::CharList>(event) || needs_host(event);
}

// The clock starts on the first frame after the login went out; the form stays open, so OK tries
// again and Cancel goes back to the server list.
void wait_for_answer(Front& f, double now) {
    if (!f.awaiting) return;
    // The sender sets awaiting without a time. The first call after that fills in the deadline, so
    // a login seen at 40 runs out at 60.
    if (f.answer_by == NEVER) {
        f.answer_by = now + ANSWER_WAIT;
        return;
    }
    if (now < f.answer_by) return;
    engine::log::warn("login: no answer to the login after {:.0f} s", ANSWER_WAIT);
    f.awaiting = false;
    f.answer_by = NEVER;
    f.message = i18n::tr("login.the_server_did_not_answer");
    f.dirty = true;
}

std::uint8_t dev_class(const DevEnv& env) {
    if (!env.class_text) return 4;
    return text::parse_uint<std::uint8_t>(*env.class_text).value_or(4);
}

void char_list(Front& f, const net::Event::CharList& list, const DevEnv& env, Outcome& out) {
    // The typed name wins; the developer's account name stands in when none was typed.
    out.logged_in = !f.user.empty() ? f.user : env.user.value_or("");
    out.save_account = !env.user && !env.offscreen;
    f.unlocked = list.class_flags;
    engine::log::info("login: characters: {}, unlocked {}", names(list.chars), list.class_flags);
    f.chars = list.chars;
    f.busy = false;
    std::size_t count = f.chars.size();
    // Keeps the picked slot inside the new list: slot 3 with two characters left becomes 1. The
    // test for zero stops count - 1 from wrapping.
    f.picked = std::min(f.picked, count == 0 ? 0 : count - 1);
    f.create_open = count == 0;
    if (count == 0) f.focus = Field::NewName;
    f.message = count == 0 ? "Create your first character." : "";
    // Must come before the automatic entry below, which looks at gates to decide whether a
    // character may be entered.
    if (env.gates) f.gates = *env.gates;
    out.next = Screen::Select;

    if (!env.user) return;
    // A VORN_CHAR that is set but empty stops here on the select screen. Left unset, it matches
    // the first character in the list.
    if (env.character && env.character->empty()) return;
    if (f.auto_char_done) return;
    auto found = std::ranges::find_if(f.chars, [&](const net::CharInfo& c) {
        return !env.character || c.name == *env.character;
    });
    if (found != f.chars.end()) {
        if (!f.gates) {
            f.auto_char_done = true;
            f.loading = true;
            f.busy = true;
            out.sends.push_back(net::Cmd::Select{found->name});
        } else {
            engine::log::info("login: the gates are closed to this account, VORN_CHAR not entered");
        }
        // Returns even when closed gates kept the character out; otherwise the line below would
        // ask to create one that exists.
        return;
    }
    // auto_char_done stays false here, so a later list holding the new character goes on to select
    // it.
    out.sends.push_back(net::Cmd::Create{env.character.value_or(std::string{DEFAULT_CHAR}), dev_class(env)});
}

std::string_view delete_answer(std::uint8_t result) {
    switch (result) {
        case 1: return "login.the_character_was_deleted";
        case 0: return "login.a_character_in_a_guild";
        case 3: return "login.the_character_is_item_blocked";
        default: return "login.the_password_you_have_entered";
    }
}

}  // namespace

// [SECTION] Front

Front Front::initial(std::string user, std::string pass) {
    Front f;
    // The focus is chosen before user is moved from, as its contents cannot be relied on
    // afterwards.
    f.focus = user.empty() ? Field::User : Field::Pass;
    f.user = std::move(user);
    f.pass = std::move(pass);
    return f;
}

void server_list_reset(Front& f) {
    // Whatever is not copied over goes back to its default, the password included. Both automatic
    // steps are marked done, so a developer run that returns to the server list is not logged
    // straight in again.
    Front fresh = Front::initial();
    fresh.user = std::move(f.user);
    fresh.focus = Field::User;
    fresh.dirty = true;
    fresh.auto_char_done = true;
    fresh.auto_login_done = true;
    fresh.restart_back = f.restart_back;
    f = std::move(fresh);
}

void drop_out_reset(Front& f) {
    Front fresh = Front::initial(std::move(f.user));
    // The automatic steps keep their state here, unlike in server_list_reset, so one that has not
    // run yet still can after the line returns.
    fresh.auto_char_done = f.auto_char_done;
    fresh.auto_login_done = f.auto_login_done;
    fresh.restart_back = f.restart_back;
    f = std::move(fresh);
}

DevEnv DevEnv::read() {
    DevEnv e;
    e.user = env::text("VORN_USER");
    e.pass = env::text("VORN_PASS");
    e.character = env::text("VORN_CHAR");
    e.class_text = env::text("VORN_CLASS");
    e.gates = env::text("VORN_GATES");
    e.offscreen = env::present("VORN_OFFSCREEN");
    return e;
}

// [SECTION] Reactions

bool needs_host(const net::Event& event) {
    auto* s = std::get_if<net::Event::Status>(&event);
    return s && s->text.size() >= 7 && s->text.starts_with("offline");
}

Outcome react(Front& f, const net::Event& event, Screen state, Clock clock, const DevEnv& env, std::string_view host) {
    Outcome out;
    bool handled = true;
    if (answers_login(event)) {
        f.awaiting = false;
        f.answer_by = NEVER;
    }
    if (auto* s = std::get_if<net::Event::Status>(&event); needs_host(event)) {
        offline(f, s->text, state, clock, host, out);
    } else if (std::holds_alternative<net::Event::ServerBack>(event)) {
        server_back(f, env);
    } else if (auto* r = std::get_if<net::Event::Refused>(&event)) {
        refused(f, r->text, clock.now);
    } else if (auto* g = std::get_if<net::Event::GatesClosed>(&event)) {
        engine::log::info("login: the gates are closed to this account: {}", g->text);
        f.gates = g->text;
    } else if (auto* l = std::get_if<net::Event::CharList>(&event)) {
        char_list(f, *l, env, out);
    } else if (auto* c = std::get_if<net::Event::CreateFailed>(&event)) {
        engine::log::warn("login: create failed: {}", c->text);
        f.message = c->text;
    } else if (std::holds_alternative<net::Event::EnteredWorld>(event)) {
        out.next = Screen::Playing;
    } else if (auto* raw = std::get_if<net::Event::Raw>(&event);
               raw && raw->frame.size() >= 5 && raw->frame[0] == 0xC1 && raw->frame[2] == 0xF3 && raw->frame[3] == 0x02) {
        // The size test in the condition makes index 4 valid. A frame C1 05 F3 02 01 gives result
        // 1: the character is gone, and clearing chosen lets the hands slide away.
        std::uint8_t result = raw->frame[4];
        std::string text{i18n::tr(delete_answer(result))};
        if (result == 1) f.chosen = false;
        engine::log::info("login: delete answered {} ({})", result, text);
        f.deleting = DeleteStep{DeleteStep::Kind::Result, std::move(text)};
    } else {
        handled = false;
    }
    if (handled) f.dirty = true;
    return out;
}

RetryOutcome retry_step(Front& f, double now, const DevEnv& env, const std::function<bool(bool refreshed)>& update_holds,
                        bool login_held) {
    RetryOutcome out;
    wait_for_answer(f, now);
    // While the login is held or the line is not up, auto_login_due stays set and the login goes
    // out on a later frame.
    if (f.auto_login_due && f.up && env.user && !login_held) {
        f.auto_login_due = false;
        f.auto_login_done = true;
        f.dirty = true;
        // A developer run: its test servers take the account name as the password.
        out.send = net::Cmd::Login{*env.user, env.pass ? *env.pass : *env.user};
    } else if (f.retry && now >= f.retry->first && f.up && !login_held) {
        std::string account = !f.user.empty() ? f.user : env.user.value_or("");
        std::optional<std::string> password;
        if (!f.pass.empty()) password = f.pass;
        else if (env.pass) password = env.pass;
        else if (env.user) password = account;  // developer runs only: their servers accept the name
        f.dirty = true;
        if (!password) {
            // Never guess a password: the player types it and presses Enter again.
            engine::log::info("login: no password to try the account again with; asking for it");
            // Dropping the retry keeps this branch from running again on the next frame and
            // pulling the focus back while the player types.
            f.retry.reset();
            f.focus = Field::Pass;
            f.message = i18n::tr("login.enter_your_password_to_try");
        } else {
            engine::log::info("login: trying the account again ({:.0f} s of waiting left)", f.retry->second - f.retry->first);
            // Parks the retry while its login is out, but keeps the end time for refused to reuse.
            // The log line above reads the old value, so it has to come first. wait_for_answer has
            // already run in this call, so the answer's clock starts on the next one.
            f.retry->first = NEVER;
            f.awaiting = true;
            out.send = net::Cmd::Login{std::move(account), std::move(*password)};
        }
    }
    // The connecting mark goes when the server is no longer down, or when its time is up and no
    // dial is out; redial_at at NEVER means that one is.
    if (f.connecting_until > 0 && (!f.down || (now >= f.connecting_until && f.redial_at != NEVER))) {
        f.connecting_until = 0;
        f.dirty = true;
    }
    if (f.down && now >= f.redial_at) {
        // A newer release may be out while the server was down: the updater is asked first.
        if (update_holds && update_holds(f.connecting_until > 0)) return out;
        // One dial per wait: offline sets the next time when this one fails. If the updater holds,
        // the return above leaves redial_at as it was and the question is put again on the next
        // call.
        f.redial_at = NEVER;
        engine::log::info("login: dialling the down server again");
        out.redial = true;
    }
    return out;
}

}  // namespace login
