// Registration rules, account-status texts, restart notices with their countdown, and the
// web front's "/version" text (read in version_lines.cpp), asked on background threads.
// Numbers from the server and the front are added with saturation: a huge one never wraps.
#include "login/login.hpp"
#include "login/screens.hpp"

#include "engine/base/text.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "vocab/menu/warps.hpp"
#include "engine/sync/thread.hpp"
#include "i18n/i18n.hpp"
#include "vorn/files.hpp"
#include "web/web.hpp"

#include <limits>

namespace login {
namespace {

// Arithmetic on outside numbers stops at this ceiling. Restart times are unsigned seconds, so a
// wrapped sum would turn a far-off moment into one long past and updating_line_step would drop the
// countdown.
constexpr std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();

// The room left under the ceiling is compared before adding, because an unsigned sum would already
// have wrapped: with b = 120, an a above MAX - 120 gives MAX.
std::uint64_t add(std::uint64_t a, std::uint64_t b) { return a > MAX - b ? MAX : a + b; }
// The zero test comes first to keep the division defined. With b = 60, a value up to MAX / 60
// multiplies exactly and a larger one gives MAX.
std::uint64_t mul(std::uint64_t a, std::uint64_t b) { return b != 0 && a > MAX / b ? MAX : a * b; }

// account_status compares the shown message with this text byte for byte, so it acts only while
// exactly this line is up.
constexpr std::string_view BLOCKED = "That account is blocked.";
// The version notice: a maintenance line and the world lines.
constexpr std::size_t VERSION_ANSWER = 16u << 10;

}  // namespace

// [SECTION] Registration

bool email_valid(std::string_view email) {
    // The split is at the first @, so a second one lands in the domain and is refused there. An
    // address starting with @ has no name part and fails as well.
    auto at = email.find('@');
    if (at == std::string_view::npos || at == 0) return false;
    std::string_view domain = email.substr(at + 1);
    if (domain.find('@') != std::string_view::npos) return false;
    auto dot = domain.find('.', 1);
    bool inner_dot = false;
    for (; dot != std::string_view::npos; dot = domain.find('.', dot + 1))
        if (dot + 1 < domain.size()) inner_dot = true;
    return inner_dot && !email.ends_with('.');
}

// Takes two successful presses. The first with good page-one fields only opens page two and
// returns false; the next checks page one again, then the email, and returns true. Each path sets
// a message, which is why dirty is set up front.
bool register_ready(Front& f) {
    f.dirty = true;
    if (f.user.size() < 4 || f.user.size() > 10) {
        f.message = i18n::tr("login.account_names_are_4_to");
        return false;
    }
    if (f.pass.size() < 4 || f.pass.size() > 20) {
        f.message = i18n::tr("login.passwords_are_4_to_20");
        return false;
    }
    if (f.pass != f.repeat) {
        f.message = i18n::tr("login.the_passwords_don_t_match");
        return false;
    }
    if (!f.register_page2) {
        f.register_page2 = true;
        f.focus = Field::Email;
        f.message = i18n::tr("login.your_email_and_which_class");
        return false;
    }
    if (!email_valid(f.email)) {
        f.message = i18n::tr("login.enter_your_email_like_name");
        return false;
    }
    f.message = i18n::tr("login.making_the_account");
    return true;
}

bool register_(Front& f, const web::Web& web) {
    if (!register_ready(f)) return false;
    // Name and answer lose their outer blanks here, while account, password and email go out
    // exactly as typed, the way register_ready checked them.
    web.register_(f.user, f.pass, f.email, std::string{text::trim(f.name)}, std::string{text::trim(f.answer)});
    return true;
}

// Success closes the form and puts the cursor in the password field, ready to log in. A refusal
// leaves the form open with its fields, under the answer's text. When several answers come in one
// frame, the last text stays.
void registered(engine::ecs::MessageReader<web::Registered> answers, engine::ecs::ResMut<Front> front) {
    for (const web::Registered& r : answers.read()) {
        engine::log::info("login: register: {}", r.text);
        if (r.created) {
            front->register_open = false;
            front->focus = Field::Pass;
        }
        front->message = r.text;
        front->dirty = true;
    }
}

void account_status(engine::ecs::MessageReader<web::AccountStatus> answers, engine::ecs::ResMut<Front> front) {
    for (const web::AccountStatus& s : answers.read()) {
        // An answer can arrive after the player has moved on to another message, which must not be
        // overwritten. The test goes through read(), so a skipped answer does not touch the front.
        if (front.read().message != BLOCKED) continue;
        std::string text;
        if (s.word == "prereg_confirmed") text = i18n::tr("login.get_beta_access_on_discord");
        else if (s.word == "prereg") text = i18n::fill(i18n::tr("login.prereg_not_confirmed"), {{"SITE", SITE}});
        else continue;
        engine::log::info("login: refused as blocked, the front says {}: {}", s.word, text);
        front->message = std::move(text);
        front->dirty = true;
    }
}

// [SECTION] Restart notices

std::optional<std::uint64_t> restart_back_of(std::string_view text, std::uint64_t unix_now) {
    constexpr std::string_view UPDATE = "Server update in ";
    constexpr std::string_view NOW = "Restarting now";
    std::uint64_t secs;
    if (text.size() > 16 && text.starts_with(UPDATE)) {
        std::string_view rest = text.substr(UPDATE.size());
        // Takes the digits up to the next blank, or the whole rest when there is none. "Server
        // update in 5 minutes" gives 5, so secs is 5 * 60 + 120 = 420. A word that is no number
        // makes the text no notice at all.
        auto minutes = text::parse_uint<std::uint64_t>(rest.substr(0, rest.find(' ')));
        if (!minutes) return std::nullopt;
        secs = add(mul(*minutes, 60), 120);
    } else if (text.size() >= NOW.size() && text.starts_with(NOW)) {
        secs = 120;
    } else {
        return std::nullopt;
    }
    engine::log::info("login: a restart is announced, the server is expected back in about {} s", secs);
    return add(unix_now, secs);
}

// The result tells whether the text was a notice. Other text leaves an earlier restart_back alone,
// and a newer notice replaces it.
bool restart_notice(Front& front, std::string_view text) {
    auto back = restart_back_of(text, vorn::unix_now().secs);
    if (!back) return false;
    front.restart_back = *back;
    return true;
}

std::string updating_text(std::uint64_t left) {
    if (left <= 20) return std::string{i18n::tr("login.kessa_vevidaz_is_updating_back")};
    if (left <= 90) return std::string{i18n::tr("login.kessa_vevidaz_is_updating_back_2")};
    // Rounds up, so the line never promises less time than is left: 91 s and 120 s both read 2
    // minutes, 121 s reads 3.
    std::uint64_t minutes = left / 60 + (left % 60 != 0);
    return i18n::fill(i18n::tr("login.kessa_vevidaz_is_updating_back_3"), {{"left", minutes}});
}

void updating_line_step(Front& f, std::uint64_t now, std::uint64_t back) {
    // A back of 0 means no restart is known. The line also gives up 600 s after the expected
    // return, leaving whatever message is up.
    if (!f.down || back == 0 || now >= add(back, 600)) return;
    // Once the expected time has passed, left is held at 0, since the unsigned difference would
    // wrap. With back = 1000, now = 900 leaves 100 s and reads 2 minutes, 1000 to 1599 use the
    // shortest text, and 1600 stops.
    std::string text = updating_text(now < back ? back - now : 0);
    if (text == f.message) return;
    f.message = std::move(text);
    f.dirty = true;
}

void updating_line(engine::ecs::ResMut<Front> front) {
    // Only a real change of the line marks the resource changed.
    Front& f = front.bypass_change_detection();
    std::string before = f.message;
    updating_line_step(f, vorn::unix_now().secs, f.restart_back);
    if (f.message != before) front.set_changed();
}

// Allows one question in flight. The flag is cleared only when drain receives the answer, so the
// thread has to send one on every outcome. The thread holds its own copy of the sender and never
// touches this object.
void FrontAsks::ask_maintenance() {
    if (maintenance_) return;
    maintenance_ = true;
    engine::sync::spawn("login-maint", [tx = line_.first] {
        auto got = web::http("GET", "/version", "", VERSION_ANSWER);
        // A failed request or another status becomes an empty body, and the answer is still sent.
        // The view points into got, which must outlive the parsing.
        std::string_view body = got && got->status == 200 ? std::string_view{got->body} : std::string_view{};
        FrontAnswer answer{FrontAnswer::Kind::Maintenance, maintenance_back(body, vorn::unix_now().secs)};
        if (answer.back)
            engine::log::info("login: the front announces maintenance, the server is expected back at {}", *answer.back);
        (void)tx.send(std::move(answer));
    }).detach();
}

void FrontAsks::ask_world() {
    if (world_) return;
    world_ = true;
    engine::sync::spawn("login-worlds", [tx = line_.first] {
        auto got = web::http("GET", "/version", "", VERSION_ANSWER);
        // Starts as unanswered, so a failed request stays distinct from a front that replied with
        // an empty list; drain keeps the old worlds in the first case.
        FrontAnswer answer{FrontAnswer::Kind::Worlds};
        if (got && got->status == 200) {
            answer.answered = true;
            answer.worlds = world_lines(got->body);
        }
        (void)tx.send(std::move(answer));
    }).detach();
}

// Empties the channel without waiting and reopens each kind of question as its answer comes in. A
// maintenance answer without a time keeps the earlier restart_back. The result is true when
// set_worlds returned true for at least one answer, which front_answers uses to mark the list
// changed.
bool FrontAsks::drain(Front& front, FrontWorlds& worlds) {
    bool listed = false;
    while (auto answer = line_.second.try_recv()) {
        if (answer->kind == FrontAnswer::Kind::Maintenance) {
            maintenance_ = false;
            if (answer->back) front.restart_back = *answer->back;
        } else {
            world_ = false;
            if (answer->answered && menu::set_worlds(worlds, std::move(answer->worlds))) listed = true;
        }
    }
    return listed;
}

void ask_world(engine::ecs::ResMut<FrontAsks> asks) { asks->ask_world(); }

void front_answers(engine::ecs::ResMut<FrontAsks> asks, engine::ecs::ResMut<Front> front,
                   engine::ecs::ResMut<FrontWorlds> worlds) {
    // Only the restart time may change here, which the updating line shows: the front is not
    // marked changed for it.
    if (asks.bypass_change_detection().drain(front.bypass_change_detection(), worlds.bypass_change_detection()))
        worlds.set_changed();
}

}  // namespace login
