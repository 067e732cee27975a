// web::WebPlugin: the reply channel, the registration and account-status jobs, and the
// per-frame drain that turns replies into web::Registered / web::AccountStatus messages.
#include "web/plugin.hpp"

#include "web/news_systems.hpp"
#include "web/pack.hpp"
#include "web/web.hpp"

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/sync/pool.hpp"
#include "i18n/i18n.hpp"
#include "vocab/login/screen.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "vocab/showcase/showcase.hpp"

namespace web {

// [SECTION] Plug-in

void WebPlugin::build(engine::app::App& app) {
    using engine::app::in_state;
    using login::Screen;
    // The default constructor makes the channel here, so the sender that jobs copy and the inbox
    // that receive drains are in place before a system can run.
    app.insert_resource(Web{});
    News news;
    // The read mark goes in before the resource is inserted, so no system sees a News without it.
    news.seen = read_seen();
    app.insert_resource(std::move(news));
    app.add_message<Registered>();
    app.add_message<AccountStatus>();
    app.add_message<online::NetEvent>();
    app.add_message<engine::input::MouseWheel>();
    app.add_message<ui::ScrollTo>();
    app.add_systems(engine::app::Update, engine::ecs::systems(ask_status).run_if(in_state(Screen::Login)));
    // The chain waits while the title showcase plays.
    app.add_systems(engine::app::Update,
                    engine::ecs::chain(fetch, receive, view, clicks,
                                       engine::ecs::systems(keys).run_if(in_state(Screen::Login)),
                                       engine::ecs::systems(panes).run_if(in_state(Screen::Playing)), wheel, drag, draw,
                                       blink)
                        .run_if((in_state(Screen::Login) || in_state(Screen::Playing)) &&
                                !engine::ecs::Condition(showcase::on)));
    // The chain runs in both Login and Playing, so leave is hooked to the exit of each.
    app.add_systems(engine::app::OnExit(Screen::Login), leave);
    app.add_systems(engine::app::OnExit(Screen::Playing), leave);
    if (auto spec = env::text("VORN_PACK_GET")) start_pack_get(*spec);
}

// [SECTION] Refusal watch

void ask_status(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<Web> web,
                std::optional<engine::ecs::Res<net::LastLogin>> last) {
    for (const online::NetEvent& e : events.read()) {
        auto* refused = std::get_if<net::Event::Refused>(&e.event);
        // The refusal kind carries no code that is looked at here: the exact English text decides.
        // Any other wording, even a different full stop, is passed over and no status is asked.
        if (!refused || refused->text != "That account is blocked.") continue;
        // Needs both the LastLogin resource and credentials inside it; when either is absent the
        // refusal passes without a request.
        if (last && (*last)->creds) web->ask_status((*last)->creds->account, (*last)->creds->password);
    }
}

// [SECTION] Handle and jobs

namespace {
// The registration's text and the status word: a line or two.
constexpr std::size_t SHORT_ANSWER = 4096;

// Inbox holds a mutex and so cannot be moved or copied. It is built in place on the heap, with a
// fresh lock and the receiver moved in beside it.
std::shared_ptr<Web::Inbox> make_inbox(engine::sync::Receiver<Reply> rx) {
    return std::shared_ptr<Web::Inbox>(new Web::Inbox{{}, std::move(rx)});
}
}  // namespace

// Delegates to the private constructor so that tx and inbox get the two ends of one and the same
// channel.
Web::Web() : Web(engine::sync::channel<Reply>()) {}

Web::Web(std::pair<engine::sync::Sender<Reply>, engine::sync::Receiver<Reply>> ends)
    : tx(std::move(ends.first)), inbox(make_inbox(std::move(ends.second))) {}

namespace {

// The web jobs of the whole client share a few workers per lane: a server or a front that
// floods the client with reasons to ask cannot make it start a thread (and a socket) per
// request. Never destroyed: a worker still waiting on a slow front must not hold the exit.
engine::sync::Pool& pool(Lane lane) {
    // Both pools are built on the first call, whichever lane it asks for. Static initialisation
    // runs once even when two threads arrive together.
    static auto* background = new engine::sync::Pool("web", BACKGROUND_WORKERS, BACKGROUND_WAITING);
    static auto* player = new engine::sync::Pool("web-player", PLAYER_WORKERS, PLAYER_WAITING);
    return lane == Lane::player ? *player : *background;
}

}  // namespace

bool background(std::string_view name, std::function<void()> job, Lane lane) {
    // A refused job does not run later: its captures are gone, so whatever answer it was to send
    // must come from the caller, as register_ does.
    if (pool(lane).run(std::move(job))) return true;
    engine::log::warn("web: too many requests under way, {} is dropped", name);
    return false;
}

std::size_t under_way(Lane lane) { return pool(lane).busy(); }

std::string register_body(std::string_view account, std::string_view password, std::string_view email,
                          std::string_view answer_a, std::string_view answer_b) {
    // Four line breaks separate five fields, so the position alone tells them apart: "bob", "pw",
    // "b@x", "red", "blue" become "bob\npw\nb@x\nred\nblue". An empty field still keeps its line.
    return fmt::format("{}\n{}\n{}\n{}\n{}", account, password, email, answer_a, answer_b);
}

void Web::register_(std::string account, std::string password, std::string email, std::string answer_a,
                    std::string answer_b) const {
    std::string body = register_body(account, password, email, answer_a, answer_b);
    // Status 0 stands for "no HTTP answer at all". It can't equal 201, so receive reports such a
    // reply as not created and shows this text in place of the front's.
    const auto failed = [](std::string_view why) {
        return Reply{Reply::Registered{0, i18n::fill(i18n::tr("web.can_t_reach_the_server"), {{"e", std::string(why)}})}};
    };
    // The job runs after this call has returned, so it owns its body and its own copy of the
    // sender and captures nothing by reference, not even this.
    const bool queued = background("the registration", [tx = tx, body = std::move(body), failed] {
        auto got = http("POST", "/register", body, SHORT_ANSWER);
        // Any HTTP status counts as an answer here, so a 409 goes on with the front's own text;
        // the failure text is for exchanges that brought no answer.
        tx.send(got ? Reply{Reply::Registered{got->status, std::move(got->body)}} : failed(got.error()));  // closed: the game is gone
    });
    // A dropped job sends nothing, so the failure goes out from here. Without it the registration
    // would get no reply at all.
    if (!queued) tx.send(failed("too many requests under way"));
}

void Web::ask_status(std::string account, std::string password) const {
    std::string body = account + "\n" + password;
    // A server that refuses the login over and over asks each time: a worker's job, not a thread.
    (void)background("the account status", [tx = tx, body = std::move(body)] {
        // Unlike the registration, a failure on any branch below ends in the log and sends no
        // message, so nothing may wait for an AccountStatus to come.
        auto got = http("POST", "/auth/status", body, SHORT_ANSWER);
        if (!got) {
            engine::log::info("web: account status: {}", got.error());
        } else if (got->status != 200) {
            engine::log::info("web: account status: HTTP {}", got->status);
        } else if (auto word = status_word(got->body)) {
            tx.send(Reply{Reply::Status{std::move(*word)}});
        } else {
            engine::log::info("web: account status: an answer without a status ({})", text::debug_cut(got->body));
        }
    });
}

// [SECTION] Drain

void receive(engine::ecs::Res<Web> web, engine::ecs::MessageWriter<Registered> registered,
             engine::ecs::MessageWriter<AccountStatus> status, std::optional<engine::ecs::ResMut<News>> news,
             std::optional<engine::ecs::Res<engine::time::Time<>>> time) {
    // The replies are taken out under the lock and handled after it is released, so parsing a long
    // news list does not hold the inbox.
    std::vector<Reply> replies;
    {
        std::lock_guard g(web->inbox->lock);
        replies = web->inbox->rx.drain();
    }
    for (auto& r : replies) {
        if (auto* reg = std::get_if<Reply::Registered>(&r)) {
            engine::log::info("web: register: {} {}", reg->status, text::debug_cut(reg->body));
            // The trimmed text goes on whatever the status; a body "ok\n" with 200 gives text "ok"
            // and created false.
            registered.write(Registered{std::string{text::trim(reg->body)}, reg->status == 201});
        } else if (auto* st = std::get_if<Reply::Status>(&r)) {
            engine::log::info("web: account status: {}", st->word);
            status.write(AccountStatus{st->word});
        } else if (auto* list = std::get_if<Reply::News>(&r); list && news) {
            Parsed parsed = parse_news(list->body);
            if (parsed.skipped > 0)
                engine::log::info("web: news: {} lines left out (the first: {})", parsed.skipped,
                                  text::debug_cut(parsed.first_skipped));
            // The list is applied to a copy, and the resource is written only when apply_list
            // returns true. Writing through ResMut on every reply would mark News as changed for
            // lists that bring nothing new. A reply that comes while there is no News resource is
            // dropped.
            News next = (*news).read();
            if (apply_list(next, std::move(parsed.items), time ? (*time)->elapsed_secs() : 0)) **news = std::move(next);
        } else if (auto* seen = std::get_if<Reply::Seen>(&r); seen && news) {
            News next = (*news).read();
            // The same copy-then-write as for a list, so a read mark that changes nothing leaves
            // News unmarked.
            if (apply_seen(next, seen->seen)) **news = std::move(next);
        }
    }
}

}  // namespace web
