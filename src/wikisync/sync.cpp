// The share texts, the share tag, the request (on the web client's workers) and the three systems.
#include "wikisync/wikisync.hpp"

#include <fmt/format.h>

#include "engine/base/env.hpp"
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "i18n/i18n.hpp"
#include "net/addr.hpp"
#include "net/net.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/menu/menu.hpp"
#include "web/web.hpp"

namespace wikisync {

// [SECTION] Texts

std::string_view mode() {
    // An unset variable is an empty optional, which equals neither literal, so it falls through to
    // "status", just as "ON" or "1" would. In that mode take asks for no chat line, whatever the
    // answer is.
    const std::optional<std::string> v = env::text("VORN_WIKISYNC");
    if (v == "on") return "on";
    if (v == "off") return "off";
    return "status";
}

std::string body(std::string_view account, std::string_view password, std::string_view rate, std::string_view name,
                 std::string_view mode) {
    return fmt::format("{}\n{}\n{}\n{}\n{}", account, password, rate, name, mode);
}

std::string query_value(std::string_view text) {
    std::string out;
    for (const char ch : text) {
        // The cast matters for bytes above 0x7F: where char is signed they would be negative and
        // would not print as two hex digits. UTF-8 "é" becomes %C3%A9, a space %20 and a literal
        // percent sign %25.
        const auto c = static_cast<unsigned char>(ch);
        const bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~' || c == ':' || c == '/';
        if (keep) out += ch;
        else out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string with_tag(std::string_view address, const std::optional<std::string>& tag) {
    if (!tag) return std::string(address);
    const std::size_t hash = address.find('#');
    // Without a '#', hash is npos and base is the whole address. The '?' is looked for in base
    // alone, because one inside the fragment starts no query. With the tag "50x:Ann",
    // "map.html?z=1#top" becomes "map.html?z=1&sync=50x:Ann#top".
    const std::string_view base = address.substr(0, hash);
    std::string out(base);
    out += base.find('?') == std::string_view::npos ? '?' : '&';
    out += "sync=" + query_value(*tag);
    if (hash != std::string_view::npos) out += address.substr(hash);
    return out;
}

namespace {

// Without a world the offset counts as 0, which rate turns into "50x".
std::uint16_t offset_of(const std::optional<engine::ecs::Res<net::World>>& world) { return world ? (*world)->offset : 0; }

}  // namespace

// [SECTION] Requests

Link::Link() : Link(engine::sync::channel<Answer>()) {}

// Inbox holds a mutex and so cannot be moved; it is built in place on the heap. sent_for starts
// empty, so the first non-empty name is asked for.
Link::Link(std::pair<engine::sync::Sender<Answer>, engine::sync::Receiver<Answer>> ends)
    : tx(std::move(ends.first)), inbox(std::shared_ptr<Inbox>(new Inbox{{}, std::move(ends.second)})) {}

namespace {

constexpr std::size_t SHARE_ANSWER = 4096;  // "on" or "off"

// The body is moved into the job because nothing needs it afterwards; name and mode are copied
// because the branch for a refused job still sends them back in its own Answer.
void send(const engine::sync::Sender<Answer>& tx, std::string body, std::string name, std::string mode) {
    const bool queued = web::background("the wiki sharing", [tx, body = std::move(body), name, mode] {
        web::Result got = web::http("POST", "/wiki-sync", body, SHARE_ANSWER);
        auto result = [&]() -> decltype(Answer::result) {
            if (!got) return std::unexpected(std::move(got.error()));
            return Answer::Reply{got->status, std::move(got->body)};
        }();
        (void)tx.send(Answer{name, mode, std::move(result)});  // nobody receiving: the client is gone
    });
    // Answered as a failure at once, so the menu does not wait for a request that never went.
    if (!queued) (void)tx.send(Answer{std::move(name), std::move(mode), std::unexpected("too many requests under way")});
}

}  // namespace

// [SECTION] Systems

void ask(engine::ecs::Res<hud::Stats> stats, engine::ecs::ResMut<menu::Menu> menu, engine::ecs::ResMut<Link> link,
         std::optional<engine::ecs::Res<net::LastLogin>> last, std::optional<engine::ecs::Res<net::World>> world) {
    const std::string& name = stats->name;
    if (name.empty() || link.read().sent_for == name) return;
    // Set before the account check, so a missing account is logged once and not on every update. A
    // failed request is likewise not repeated until the name changes or leave clears this.
    link->sent_for = name;
    const std::string_view m = mode();
    menu->wiki_shared = std::nullopt;
    menu->wiki_asking = true;
    if (!last || !(*last)->creds) {
        engine::log::info("wikisync: no account to send {} with", m);
        return;
    }
    const std::string_view r = rate(offset_of(world));
    // Never the account or the password here.
    engine::log::debug("wikisync: {} for {} on {}", m, name, r);
    const net::Credentials& c = *(*last)->creds;
    send(link.read().tx, body(c.account, c.password, r, name, m), name, std::string(m));
}

void receive(engine::ecs::Res<Link> link, engine::ecs::Res<hud::Stats> stats, engine::ecs::ResMut<menu::Menu> menu,
             engine::ecs::ResMut<chat::ChatLog> log, std::optional<engine::ecs::Res<net::World>> world) {
    std::vector<Answer> waiting;
    {
        // The lock covers just the draining, so workers' answers are applied outside it. Link is
        // read-only here, yet the receiver can be used because inbox points to a mutable Inbox.
        std::lock_guard hold(link->inbox->lock);
        while (auto a = link->inbox->rx.try_recv()) waiting.push_back(std::move(*a));
    }
    for (const Answer& a : waiting) {
        const Taken t = take(a, stats->name, offset_of(world));
        // An answer for an earlier character must not end the wait for the current one, so
        // wiki_asking stays as it is.
        if (!t.counts) continue;
        menu->wiki_asking = false;
        if (t.shared) menu->wiki_shared = *t.shared;
        // The outer optional says whether to change the tag, the inner one is the new value: "off"
        // sets an empty inner one and clears the tag, while a failure leaves the old tag in place.
        if (t.tag) menu->wiki_tag = *t.tag;
        if (t.say_shared)
            log->push(i18n::fill(i18n::tr("wikisync.shared"), {{"name", a.name}}),
                      chat::Colour::linear(100 / 255.0f, 150 / 255.0f, 1.0f, 1.0f));
        if (t.say_failed)
            log->push(std::string(i18n::tr("wikisync.failed")), chat::Colour::linear(1.0f, 100 / 255.0f, 100 / 255.0f, 1.0f));
    }
}

void leave(engine::ecs::ResMut<Link> link, std::optional<engine::ecs::ResMut<menu::Menu>> menu) {
    // Forgetting the name makes ask send again when the same character comes back into play.
    link->sent_for = std::nullopt;
    if (menu) {
        (*menu)->wiki_tag = std::nullopt;
        (*menu)->wiki_shared = std::nullopt;
        (*menu)->wiki_asking = false;
    }
}

}  // namespace wikisync
