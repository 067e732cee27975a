// The market's web fetches: paths, the fetch threads and the web pages. The readers of the
// answers and their storing are front.cpp's.
#include "market/web.hpp"

#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "player_info/player_info.hpp"
#include "web/web.hpp"
#include "wiki/open.hpp"
#include "items/names.hpp"

namespace market {

// [SECTION] Paths

std::string_view server_label(std::uint16_t world_offset) { return player_info::realm(world_offset); }

std::string stall_path(std::string_view label, std::string_view name) {
    return fmt::format("/stall/{}/{}", player_info::segment(label), player_info::segment(name));
}

// Kind {14, 13} with the label "50x" gives "/market/v2/item/14-13?server=50x".
std::string hist_path(Kind kind, std::string_view label) {
    return fmt::format("/market/v2/item/{}-{}?server={}", kind.first, kind.second, player_info::segment(label));
}

// [SECTION] Threads

void ask_stalls(const engine::sync::Sender<Fetched>& tx, std::optional<std::string> name, std::string label) {
    // An answer with a status other than 200 is still sent, without rows and with its body unread,
    // so the receiver learns the status.
    if (web::Result r = web::http("GET", STALLS_PATH, "", STALLS_ANSWER))
        (void)tx.send(
            Fetched{FetchedKinds::Stalls{r->status, r->status == 200 ? read_stalls(r->body, label) : std::nullopt, label}});
    // The hero's store is asked for even when the first request got no answer.
    if (!name) return;
    if (web::Result r = web::http("GET", stall_path(label, *name), "", STALL_ANSWER))
        (void)tx.send(Fetched{FetchedKinds::Stall{r->status, r->status == 200 ? read_stall(r->body) : std::nullopt}});
}

void ask_hist(const engine::sync::Sender<Fetched>& tx, Kind kind, std::string label) {
    if (web::Result r = web::http("GET", hist_path(kind, label), "", HIST_ANSWER))
        (void)tx.send(Fetched{FetchedKinds::Hist{r->status, kind, r->status == 200 ? read_hist(r->body, kind) : std::nullopt}});
}

// True only for the caller that finds the flag clear. That caller owes a done_stalls, or later
// asks stay refused.
bool InFlight::take_stalls() {
    std::lock_guard g(lock);
    return !std::exchange(stalls, true);
}

void InFlight::done_stalls() {
    std::lock_guard g(lock);
    stalls = false;
}

// Only the latest wish is kept: while A is being asked, wanting B and then C leaves C, and wanting
// A again clears the wait. True means that no look-up runs and the caller must start one.
bool InFlight::want_hist(Kind kind) {
    std::lock_guard g(lock);
    wanted = asking == kind ? std::nullopt : std::optional<Kind>(kind);
    return !std::exchange(looking, true);
}

// Taking the wish and clearing `looking` happen under one lock. A want_hist from another thread is
// therefore either picked up here or told to start a new job, never lost between the two.
std::optional<Kind> InFlight::next_hist() {
    std::lock_guard g(lock);
    asking = std::exchange(wanted, std::nullopt);
    looking = asking.has_value();
    return asking;
}

void InFlight::forget_hist() {
    std::lock_guard g(lock);
    wanted.reset();
}

void start_stalls(const Fetch& fetch, std::optional<std::string> name, std::string label) {
    if (!fetch.flying->take_stalls()) return engine::log::info("market: the store lists are still on their way");
    const bool started = web::background(
        "market-stalls", [tx = fetch.tx, flying = fetch.flying, name = std::move(name), label = std::move(label)]() mutable {
            ask_stalls(tx, std::move(name), std::move(label));
            // Released after both requests, so one flag covers the pair.
            flying->done_stalls();
        });
    // The job that would release the flag never runs, so it is released here.
    if (!started) fetch.flying->done_stalls();
}

bool start_hist(const Fetch& fetch, Kind kind, std::string label) {
    if (!fetch.flying->want_hist(kind)) {
        engine::log::info("market: the prices of {}/{} wait for the look-up under way", kind.first, kind.second);
        // True although nothing was started: the running job's loop takes the wish after its
        // current request.
        return true;
    }
    const bool started = web::background(
        "market-prices",
        [tx = fetch.tx, flying = fetch.flying, label = std::move(label)] {
            while (const auto next = flying->next_hist()) ask_hist(tx, *next, label);
        },
        web::Lane::player);
    // The wish must go first. With it still set, next_hist would move it to `asking` and leave
    // `looking` true, and no later call would start a job.
    if (!started) {
        // No job runs: what was wanted goes, and the next ask starts one again.
        fetch.flying->forget_hist();
        (void)fetch.flying->next_hist();
    }
    return started;
}

// [SECTION] Web pages

void web_page(const Market& m, chat::ChatLog& log, const std::optional<std::string>& tag) {
    if (!m.kind) return;
    engine::log::info("market: view on the web {}-{}", m.kind->first, m.kind->second);
    wiki::open({wiki::Thing::Market{*m.kind}}, items::name(kind_item(*m.kind)), log, tag);
}

void web_market(chat::ChatLog& log, const std::optional<std::string>& tag) {
    engine::log::info("market: the web market");
    wiki::open({wiki::Thing::Market{}}, "The Grand Market", log, tag);
}

}  // namespace market
