// web::WebPlugin: the reply channel, the registration and account-status jobs, and the
// per-frame drain that turns replies into web::Registered / web::AccountStatus messages.
#include "web/plugin.hpp"

#include "web/web.hpp"

#include "engine/app/app.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "engine/sync/thread.hpp"
#include "i18n/i18n.hpp"
#include "vocab/login/screen.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"

namespace web {

// [SECTION] Plug-in

void WebPlugin::build(engine::app::App& app) {
    app.insert_resource(Web{});
    app.add_message<Registered>();
    app.add_message<AccountStatus>();
    app.add_message<online::NetEvent>();
    app.add_systems(engine::app::Update,
                    engine::ecs::systems(ask_status).run_if(engine::app::in_state(login::Screen::Login)), receive);
}

// [SECTION] Refusal watch

void ask_status(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<Web> web,
                std::optional<engine::ecs::Res<net::LastLogin>> last) {
    for (const online::NetEvent& e : events.read()) {
        auto* refused = std::get_if<net::Event::Refused>(&e.event);
        if (!refused || refused->text != "That account is blocked.") continue;
        if (last && (*last)->creds) web->ask_status((*last)->creds->account, (*last)->creds->password);
    }
}

// [SECTION] Handle and jobs

namespace {
// A body in a log line: escaped, and cut, since the front (or whoever answers) chooses it.
std::string shown(std::string_view body) {
    constexpr std::size_t MOST = 300;
    if (body.size() <= MOST) return text::debug(body);
    return fmt::format("{}... ({} bytes)", text::debug(text::lossy(body.substr(0, MOST))), body.size());
}

std::shared_ptr<Web::Inbox> make_inbox(engine::sync::Receiver<Reply> rx) {
    return std::shared_ptr<Web::Inbox>(new Web::Inbox{{}, std::move(rx)});
}
}  // namespace

Web::Web() : Web(engine::sync::channel<Reply>()) {}

Web::Web(std::pair<engine::sync::Sender<Reply>, engine::sync::Receiver<Reply>> ends)
    : tx(std::move(ends.first)), inbox(make_inbox(std::move(ends.second))) {}

void background(std::string_view name, std::function<void()> job) {
    engine::sync::spawn("web-" + std::string(name), std::move(job)).detach();
}

std::string register_body(std::string_view account, std::string_view password, std::string_view email,
                          std::string_view answer_a, std::string_view answer_b) {
    return fmt::format("{}\n{}\n{}\n{}\n{}", account, password, email, answer_a, answer_b);
}

void Web::register_(std::string account, std::string password, std::string email, std::string answer_a,
                    std::string answer_b) const {
    std::string body = register_body(account, password, email, answer_a, answer_b);
    engine::sync::spawn("web-register", [tx = tx, body = std::move(body)] {
        auto got = http("POST", "/register", body);
        Reply reply = got ? Reply{Reply::Registered{got->status, std::move(got->body)}}
                          : Reply{Reply::Registered{0, i18n::fill(i18n::tr("web.can_t_reach_the_server"), {{"e", got.error()}})}};
        tx.send(std::move(reply));  // a closed channel means the game is gone
    }).detach();
}

void Web::ask_status(std::string account, std::string password) const {
    std::string body = account + "\n" + password;
    engine::sync::spawn("web-status", [tx = tx, body = std::move(body)] {
        auto got = http("POST", "/auth/status", body);
        if (!got) {
            engine::log::info("web: account status: {}", got.error());
        } else if (got->status != 200) {
            engine::log::info("web: account status: HTTP {}", got->status);
        } else if (auto word = status_word(got->body)) {
            tx.send(Reply{Reply::Status{std::move(*word)}});
        } else {
            engine::log::info("web: account status: an answer without a status ({})", shown(got->body));
        }
    }).detach();
}

std::optional<std::string> status_word(std::string_view body) {
    constexpr std::string_view KEY = "\"status\"";
    auto at = body.find(KEY);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = text::trim_start(body.substr(at + KEY.size()));
    if (!rest.starts_with(':')) return std::nullopt;
    rest = text::trim_start(rest.substr(1));
    if (!rest.starts_with('"')) return std::nullopt;
    rest.remove_prefix(1);
    std::string_view word = rest.substr(0, rest.find('"'));
    if (word.empty()) return std::nullopt;
    for (char c : word)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return std::nullopt;
    return std::string{word};
}

// [SECTION] Drain

void receive(engine::ecs::Res<Web> web, engine::ecs::MessageWriter<Registered> registered,
             engine::ecs::MessageWriter<AccountStatus> status) {
    std::vector<Reply> replies;
    {
        std::lock_guard g(web->inbox->lock);
        replies = web->inbox->rx.drain();
    }
    for (auto& r : replies) {
        if (auto* reg = std::get_if<Reply::Registered>(&r)) {
            engine::log::info("web: register: {} {}", reg->status, shown(reg->body));
            registered.write(Registered{std::string{text::trim(reg->body)}, reg->status == 201});
        } else if (auto* st = std::get_if<Reply::Status>(&r)) {
            engine::log::info("web: account status: {}", st->word);
            status.write(AccountStatus{st->word});
        }
    }
}

}  // namespace web
