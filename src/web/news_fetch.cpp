// web::fetch and its background job: "/seen" with the logged-in account's read mark, then
// "/news", once a minute and whenever the mark or the screen changed.
#include "engine/base/text.hpp"
#include "engine/log/log.hpp"
#include "net/net.hpp"
#include "web/news_systems.hpp"

namespace web {

namespace {
// A read mark is a number; a list is capped by MOST_NEWS_BYTES.
constexpr std::size_t SEEN_ANSWER = 64;
constexpr float EVERY = 60;
}  // namespace

bool fetch_due(const FetchMemo& memo, float now, std::uint32_t seen, login::Screen screen) {
    return !memo.at || now - *memo.at >= EVERY || memo.seen != seen || memo.screen != screen;
}

std::optional<std::string> news_account(login::Screen screen, const net::LastLogin* last) {
    // Only in the world is the last login known to be the one the server accepted.
    if (screen != login::Screen::Playing || !last || !last->creds) return std::nullopt;
    std::string account{text::trim(last->creds->account)};
    if (account.empty()) return std::nullopt;
    return account;
}

void start_fetch(const Web& web, std::optional<std::string> account, std::uint32_t seen) {
    background("news", [tx = web.tx, account = std::move(account), seen] {
        if (account) {
            auto got = http("POST", "/seen", *account + "\n" + std::to_string(seen), SEEN_ANSWER);
            if (!got) {
                engine::log::info("web: seen: {}", got.error());
            } else if (got->status != 200) {
                engine::log::info("web: seen: HTTP {}", got->status);
            } else if (auto n = read_number(text::trim(got->body))) {
                tx.send(Reply{Reply::Seen{*n}});
            } else {
                engine::log::info("web: seen: an answer that is no number ({})", text::debug_cut(got->body));
            }
        }
        auto got = http("GET", "/news", "", MOST_NEWS_BYTES);
        if (!got) {
            engine::log::info("web: news: {}", got.error());
        } else if (got->status != 200) {
            engine::log::info("web: news: HTTP {}", got->status);
        } else {
            tx.send(Reply{Reply::News{std::move(got->body)}});
        }
    });
}

void fetch(ecs::Res<Web> web, ecs::Res<News> news, Screen screen, Clock clock,
           std::optional<ecs::Res<net::LastLogin>> last, ecs::Local<FetchMemo> memo) {
    const float now = clock ? (*clock)->elapsed_secs() : 0;
    const login::Screen s = screen->current;
    if (!fetch_due(*memo, now, news->seen, s)) return;
    *memo = FetchMemo{now, news->seen, s};
    start_fetch(*web, news_account(s, last ? &**last : nullptr), news->seen);
}

}  // namespace web
