// The request queue: one request to the game server at a time, each sent only after the
// result of the one before it came, or after it was waited for in vain: a result that never
// comes (the line cut, a lost answer) must not leave the market stuck.
#include <fmt/format.h>

#include "engine/log/log.hpp"
#include "market/systems.hpp"

namespace market {

namespace {

constexpr std::string_view NO_ANSWER = "The market did not answer in time.";
constexpr std::string_view NO_LINE = "The game server is out of reach.";

void timed_out(Market& m) {
    engine::log::info("market: no result after {} s, the queue goes on", ANSWER_TIMEOUT);
    m.busy = m.dev_wait = false;
    m.busy_for = 0;
    const bool solo = std::exchange(m.solo, false);
    m.status = std::string(NO_ANSWER);
    m.status_ok = false;
    if (solo || !m.batch || !m.queue.empty()) return;
    const Batch b = *std::exchange(m.batch, std::nullopt);
    m.status = fmt::format("{} {} of {} {}. {}", b.verb, b.done, b.total, b.noun, NO_ANSWER);
    m.status_ok = b.done > 0;
}

}  // namespace

std::optional<Bytes> next_request(Market& m, float dt, bool line_up) {
    if (!m.open) return std::nullopt;
    if (m.busy) {
        m.busy_for += dt;
        if (m.busy_for < ANSWER_TIMEOUT) return std::nullopt;
        timed_out(m);
    }
    if (m.singles.empty() && m.queue.empty()) return std::nullopt;
    if (!line_up) {
        engine::log::info("market: the line is down, {} requests dropped", m.singles.size() + m.queue.size());
        m.singles.clear();
        m.queue.clear();
        m.batch.reset();
        m.dev_wait = false;  // a developer step's request went with them
        m.status = std::string(NO_LINE);
        m.status_ok = false;
        return std::nullopt;
    }
    const bool single = !m.singles.empty();
    std::deque<Req>& from = single ? m.singles : m.queue;
    const Req r = std::move(from.front());
    from.pop_front();
    engine::log::info("market: sends {} ({} left)", debug(r), from.size());
    m.busy = true;
    m.solo = single;
    m.busy_for = 0;
    return req_frame(r, m.days);
}

}  // namespace market
