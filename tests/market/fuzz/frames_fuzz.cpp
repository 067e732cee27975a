// libFuzzer target for the market's reading of the game server: 7C frames as a server may send
// them, read by each sub-code's reader and handled one after another on one market::Market,
// with the request queue stepped between them as the frames' systems would. Built only with
// clang (target market_frames_fuzz).
// Input: [switches: 1 a talk with the clerk, 2 the hero's class known, 4 the queue runs between
// frames, 8 the market starts open with a batch under way, 16 the player opens the first kind
// on sale and price-checks it at level 0][length, high byte first][frame]...
// A crash, a sanitizer report or a broken promise (a trap) is a finding.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/base/text.hpp"
#include "market/systems.hpp"

namespace {

using Span = std::span<const std::uint8_t>;

void check(bool promise) {
    if (!promise) __builtin_trap();
}

// A request the client sends: C1, its own length, head 7C, a sub-code.
void check_request(const market::Bytes& f) {
    check(f.size() >= 4 && f.size() <= 0xFF && f[0] == 0xC1 && f[1] == f.size() && f[2] == market::HEAD);
}

// What each reader promises of any frame: records never outnumber the bytes they need.
void check_readers(Span f) {
    if (const auto r = market::read_result(f)) {
        check(text::is_utf8(r->text) && r->text.size() <= market::STATUS_MOST * 3);
    }
    if (const auto mine = market::read_mine(f)) check(mine->rows.size() <= 255 && mine->rows.size() * 16 <= f.size());
    if (const auto sold = market::read_sold(f)) check(sold->size() <= 255 && sold->size() * 23 <= f.size());
    if (const auto kinds = market::read_kinds(f)) {
        check(kinds->size() * 8 <= f.size());
        for (const market::Row& r : *kinds) check(r.count >= 1);
    }
    if (const auto page = market::read_page(f)) check(page->rows.size() <= 255 && page->rows.size() * 14 <= f.size());
}

// The longest list a run of pages may build: pages are taken while PAGE_WHILE or fewer are held.
constexpr std::size_t MOST_HELD = market::PAGE_WHILE + 255;

void one(market::Market& m, Span f, const market::Opening& opening) {
    check_readers(f);
    const bool was_open = m.open;
    const market::Effects fx = market::handle(f, m, opening);
    if (fx.opened) check(!was_open && m.open && opening.talking && m.days == 7);
    // Without a talk with the clerk no frame opens a shut market nor makes it ask anything.
    if (!was_open && !opening.talking) check(!m.open && fx.send.empty());
    check(fx.send.size() <= 2);
    for (const market::Bytes& req : fx.send) check_request(req);
    check(m.listings.size() <= MOST_HELD && (!m.price_rows || m.price_rows->rows.size() <= MOST_HELD));
    if (m.status) check(text::is_utf8(*m.status));
    if (m.batch) check(m.batch->done <= m.batch->total);
}

// What the player's clicks would do once the kinds are in: open the first and price-check it.
void pick(market::Market& m) {
    if (!m.open || m.kind || m.kinds.empty()) return;
    const items::Item& first = m.kinds.front().item;
    m.kind = market::Kind{first.group, first.number};
    m.checked = market::Checked{first.group, first.number, 0};
}

market::Market started(std::uint8_t switches) {
    market::Market m;
    if (!(switches & 8)) return m;
    m.open = true;
    m.days = 7;
    m.kind = market::Kind{14, 13};
    m.checked = market::Checked{14, 13, 0};
    m.queue = {market::Req::List{12, 40}, market::Req::Lot{{13, 14}, 9}};
    m.singles = {market::Req::Withdraw{1000}};
    m.batch = market::Batch{"Listed", "items", 3, 0};
    m.busy = true;
    return m;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t switches = data[0];
    market::Opening opening;
    opening.talking = switches & 1;
    if (switches & 2) opening.class_ = std::uint32_t(switches >> 4);
    opening.favourites = [] { return std::vector<market::Kind>{{14, 13}}; };
    market::Market m = started(switches);
    for (std::size_t at = 1; at + 2 <= size;) {
        const std::size_t len = std::min<std::size_t>(std::size_t(data[at]) << 8 | data[at + 1], size - at - 2);
        one(m, Span(data + at + 2, len), opening);
        at += 2 + len;
        if (switches & 16) pick(m);
        if (switches & 4) {
            if (const auto req = market::next_request(m, 7.0f, true)) check_request(*req), check(m.busy);
        }
    }
    return 0;
}
