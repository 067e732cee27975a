// The server's 7C frames read into the market (rules and opening, listings, sales, kinds,
// pages and their paging, results with and without batches), the request frames, and the
// queue: one request at a time, a time-out when no result comes, singles kept out of batches.
#include <gtest/gtest.h>

#include "market/systems.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/market_world.hpp"
#include "support/server/world.hpp"
#include "support/server/world_items.hpp"
#include "tests/market/logged.hpp"

namespace {

using market::Bytes;
using market::Market;
using market::Req;

// Appends low byte first, as le32 does; the size in frame() goes high byte first instead. 300 is
// 0x012C and goes out as 2C 01.
void le16(Bytes& b, std::uint16_t v) { b.insert(b.end(), {std::uint8_t(v), std::uint8_t(v >> 8)}); }
void le32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// Packs an item into six bytes. The group takes the high half of the second byte and bits 8 to 11
// of the index the low half, so group 14 with index 300 gives E1 2C. An index above 4095 would
// lose its upper bits here.
void item(Bytes& b, std::uint8_t group, std::uint16_t index, std::uint8_t level = 0, std::uint8_t dur = 1) {
    b.insert(b.end(), {5, std::uint8_t(group << 4 | (index >> 8 & 0x0F)), std::uint8_t(index), level, dur, 0});
}
// Puts the five-byte header in front of `rest`, so a field at frame offset n sits at n - 5 in
// `rest`. The size counts the header too and can be written only once the body is in. Both size
// bytes are needed: a page of 255 rows is 5 + 10 + 255 * 18 = 4605 bytes, 11 FD.
Bytes frame(std::uint8_t sub, const Bytes& rest) {
    Bytes f{0xC2, 0, 0, 0x7C, sub};
    f.reserve(f.size() + rest.size());
    f.insert(f.end(), rest.begin(), rest.end());
    f[1] = std::uint8_t(f.size() >> 8);
    f[2] = std::uint8_t(f.size());
    return f;
}
// The frame's own sub is 0x03; `sub` names the request being answered and travels as the first
// body byte. The text has neither a length nor an end mark, so it runs to the end of the frame.
Bytes result(std::uint8_t sub, std::uint8_t outcome, std::string_view text = "ok") {
    Bytes r{sub, outcome};
    r.insert(r.end(), text.begin(), text.end());
    return frame(0x03, r);
}
// A page of `n` rows of kind (group, index) at `level`, ids from `first`.
Bytes page(std::uint8_t group, std::uint16_t index, std::uint16_t pg, std::uint16_t total, std::size_t n, std::uint32_t first = 1,
           std::uint8_t level = 0xFF) {
    // Ten bytes stand before the rows, and a row takes 18: id, price, seconds left and the item.
    // The row count is one byte, so `n` may be at most 255. Prices climb from 10, which makes the
    // first row the cheapest. The default level 0xFF stands for the kind as a whole, not for one
    // level.
    Bytes r{group};
    le16(r, index);
    r.insert(r.end(), {level, 0});
    le16(r, pg);
    le16(r, total);
    r.push_back(std::uint8_t(n));
    for (std::size_t i = 0; i < n; ++i) {
        le32(r, first + std::uint32_t(i));
        le32(r, 10 + std::uint32_t(i));
        le32(r, 600);
        item(r, group, index);
    }
    return frame(0x06, r);
}
Bytes rules_frame(std::uint32_t gold) {
    // With the header this makes 52 bytes, the length a rules frame has when its fields are added
    // up. The second offset, 48, is the last field and fills r[43] to r[46], the end of the
    // buffer. The other fields stay zero.
    Bytes r(47, 0);  // from offset 5
    for (std::size_t at : {13u, 48u})
        for (std::size_t i = 0; i < 4; ++i) r[at - 5 + i] = std::uint8_t(gold >> (8 * i));  // the wallet, what may be spent
    return frame(0x00, r);
}

// The favourites are handed over as a function, not as a list. The class 2 and the kind 14/13 are
// the values the opening test looks for in the market afterwards.
market::Opening opening() {
    return {std::uint32_t(2), [] { return std::vector<market::Kind>{{14, 13}}; }, true};
}
// Opens the market by hand, without a rules frame, so no request for the kinds is made and the
// rules keep their defaults. The 7 days go into listing requests, which is why tests compare with
// req_frame(..., 7).
Market open_market() {
    Market m;
    m.open = true;
    m.days = 7;
    return m;
}

TEST(MarketPackets, RulesOpenTheMarketOnceAndThenOnlyUpdateTheWallet) {
    Market m;
    // Both are filled before the opening to tell them apart: opening wipes the kinds left from
    // before but must carry the developer steps over.
    m.dev_steps = {"buy"};
    m.kinds.push_back({});
    auto fx = market::handle(rules_frame(500), m, opening());
    EXPECT_TRUE(fx.opened);
    EXPECT_EQ(fx.send, (std::vector<Bytes>{{0xC1, 0x04, 0x7C, 0x07}}));
    EXPECT_TRUE(m.open);
    EXPECT_EQ(m.days, 7);
    EXPECT_EQ(m.rules.gold, 500u);
    EXPECT_EQ(m.rules.may_spend, 500u);
    EXPECT_EQ(m.class_, 2u);
    EXPECT_EQ(m.favourites, (std::vector<market::Kind>{{14, 13}}));
    EXPECT_EQ(m.dev_steps, std::vector<std::string>{"buy"}) << "the developer steps stay";
    EXPECT_TRUE(m.kinds.empty());

    // The second rules frame meets an open market. Were it treated as another opening, this view
    // would be lost and the kinds asked again.
    m.kind = market::Kind{0, 5};
    fx = market::handle(rules_frame(300), m, opening());
    EXPECT_FALSE(fx.opened);
    EXPECT_TRUE(fx.send.empty());
    EXPECT_EQ(m.rules.gold, 300u);
    EXPECT_EQ(m.kind, (market::Kind{0, 5})) << "an open market keeps its view";
}

TEST(MarketPackets, TheRulesFrameReadsEveryFieldFromItsOffset) {
    // Each field a value of its own, the fees wider than a byte: a field read from a
    // neighbour's bytes shows.
    Bytes r;
    for (std::uint32_t v : {70000u, 1200u, 500u}) le32(r, v);  // zen waiting, gold coming, gold
    r.insert(r.end(), {3, 10, 4, 20});                           // slots used and had, listed today and the limit
    for (std::uint32_t v : {1000u, 3000u, 7000u}) le32(r, v);   // fees for 1, 3 and 7 days
    r.push_back(5);                                               // the cut
    for (std::uint32_t v : {100u, 10u, 2000000000u}) le32(r, v); // least cut, prices from and to
    r.insert(r.end(), {1, 7});                                    // frozen, days held
    le32(r, 450);                                                 // what may be spent
    // The initializers follow the order of the struct's declaration, not that of the wire:
    // `frozen` comes last here but travels before the days held. Comparing the whole struct lets
    // one expectation cover the fields together.
    const market::Rules want{.zen_waiting = 70000,
                             .gold_coming = 1200,
                             .gold = 500,
                             .fees = {1000, 3000, 7000},
                             .min_cut = 100,
                             .min_price = 10,
                             .max_price = 2000000000,
                             .may_spend = 450,
                             .slots_used = 3,
                             .slots = 10,
                             .listed_today = 4,
                             .daily_limit = 20,
                             .cut = 5,
                             .hold_days = 7,
                             .frozen = true};
    EXPECT_EQ(market::read_rules(frame(0x00, r)), want);
}

TEST(MarketPackets, SalesPurchasesKindsAndPagesReadEveryFieldOfTheirRows) {
    // Every field of a row a value of its own, so a field read from its neighbour shows.
    Bytes sold{1};
    le32(sold, 900);
    sold.push_back(0);  // zen
    for (std::uint32_t v : {5250u, 250u, 5000u, 259200u}) le32(sold, v);  // gross, fee, net, age
    item(sold, 14, 14, 0, 1);
    const auto sales = market::read_sold(frame(0x04, sold));
    ASSERT_TRUE(sales);
    ASSERT_EQ(sales->size(), 1u);
    const market::SoldRow& s = sales->front();
    EXPECT_EQ((std::array{s.id, s.gross, s.fee, s.net, s.age}), (std::array{900u, 5250u, 250u, 5000u, 259200u}));
    EXPECT_TRUE(s.zen);
    // Group and number are folded into one value, so a single expectation checks both: 14 * 1000 +
    // 14 = 14014.
    EXPECT_EQ(s.item.group * 1000 + s.item.number, 14014);

    Bytes mine;
    for (std::uint32_t v : {70u, 8u}) le32(mine, v);
    mine.push_back(1);
    le32(mine, 5);
    // The role comes before the currency. A currency of 1 must read as not zen, where the sales
    // row above has 0 and reads as zen; the two rows together pin both meanings of the byte.
    mine.insert(mine.end(), {2, 1});  // bought by the hero, in Kessa Gold
    for (std::uint32_t v : {40u, 3600u}) le32(mine, v);
    item(mine, 14, 3, 0, 20);
    const auto own = market::read_mine(frame(0x02, mine));
    ASSERT_TRUE(own);
    EXPECT_EQ((std::array{own->zen_waiting, own->gold_coming}), (std::array{70u, 8u}));
    ASSERT_EQ(own->rows.size(), 1u);
    const market::MineRow& o = own->rows.front();
    // The role is widened to 32 bits because std::array deduces its type only when its elements
    // share one.
    EXPECT_EQ((std::array{o.id, o.price, o.ends, std::uint32_t(o.role)}), (std::array{5u, 40u, 3600u, 2u}));
    EXPECT_FALSE(o.zen);

    Bytes kinds;
    // The kinds count is two bytes wide, unlike the single byte of the other lists, and is
    // followed here by a record with its own 16-bit count. The values 1 and 7 differ so that
    // mixing them up shows.
    le16(kinds, 1);
    le16(kinds, 7);
    le32(kinds, 350);
    item(kinds, 14, 13);
    const auto k = market::read_kinds(frame(0x05, kinds));
    ASSERT_TRUE(k);
    ASSERT_EQ(k->size(), 1u);
    EXPECT_EQ((std::array{std::uint32_t(k->front().count), k->front().price}), (std::array{7u, 350u}));

    // Built by hand rather than with page(), whose prices and seconds follow a fixed pattern.
    // Level, page and total are 9, 2 and 3, so swapping two of them cannot go unnoticed.
    Bytes pg{14};
    le16(pg, 13);
    pg.insert(pg.end(), {9, 0});
    le16(pg, 2);
    le16(pg, 3);
    pg.push_back(1);
    for (std::uint32_t v : {41u, 600u, 7200u}) le32(pg, v);  // id, price, seconds left
    item(pg, 14, 13, 9);
    const auto p = market::read_page(frame(0x06, pg));
    ASSERT_TRUE(p);
    EXPECT_EQ((std::array<std::uint32_t, 5>{p->group, p->index, p->level, p->page, p->total}),
              (std::array<std::uint32_t, 5>{14, 13, 9, 2, 3}));
    ASSERT_EQ(p->rows.size(), 1u);
    EXPECT_EQ((std::array{p->rows[0].id, p->rows[0].price, p->rows[0].ends}), (std::array{41u, 600u, 7200u}));
}

TEST(MarketPackets, ShortOrBrokenFramesLeaveTheModelAlone) {
    Market m = open_market();
    // An entry to lose: a reader that cleared the kinds before finding the frame too short would
    // differ from the copy taken below.
    m.kinds.push_back({});
    support::LogCapture log;
    Bytes kinds;
    le16(kinds, 2);  // two records promised, one there
    le16(kinds, 1);
    le32(kinds, 5);
    item(kinds, 14, 13);
    const Bytes cut = frame(0x05, kinds);
    Bytes short_rules = rules_frame(1);
    // The byte is taken off after frame() wrote the size, so the header still says 52 while 51
    // bytes are there.
    short_rules.pop_back();
    // The page body has nine bytes where ten come before the rows, and the result names its
    // request but has no outcome byte. So these two break off inside the fixed part, while the
    // kinds frame breaks off between records.
    for (const Bytes& f : {cut, short_rules, frame(0x06, Bytes(9, 0)), frame(0x03, {0x02})}) {
        const Market before = m;
        EXPECT_TRUE(market::handle(f, m, opening()).send.empty());
        EXPECT_EQ(m, before);
    }
    EXPECT_TRUE(log.has(logged::market::FRAME_DROPPED, 0x05));
}

TEST(MarketPackets, ListingsArePagedUpToAboutSixHundred) {
    Market m = open_market();
    m.kind = market::Kind{14, 13};
    std::vector<Bytes> asked;
    for (std::uint16_t pg = 0; pg < 3; ++pg) {
        // The ids run on from page to page: 1, 201, 401. After page 0 there are 200 rows held and
        // page 1 is asked, after page 1 there are 400 and page 2 is asked, and after page 2 the
        // 600 rows stop it, although the total of 1000 promises more.
        const auto fx = market::handle(page(14, 13, pg, 1000, 200, 1 + 200u * pg), m, opening());
        asked.insert(asked.end(), fx.send.begin(), fx.send.end());
    }
    EXPECT_EQ(m.listings.size(), 600u);
    EXPECT_EQ(asked, (std::vector<Bytes>{market::kind_packet(14, 13, 0xFF, 1), market::kind_packet(14, 13, 0xFF, 2)}))
        << "with 600 held page 3 is not asked";
    EXPECT_TRUE(market::handle(page(14, 13, 3, 1000, 200, 601), m, opening()).send.empty());
    EXPECT_EQ(m.listings.size(), 600u) << "nor taken when it comes unasked";
}

// The next page is asked while 599 rows or fewer are held, for the kind's listings and for one
// level's (the price check): pages of 255, 255 and the last one's rows.
TEST(MarketPackets, TheNextPageIsAskedUpTo599RowsHeld) {
    struct Case {
        std::uint8_t level;
        std::size_t last;  // rows of page 2
        bool asks;
    };
    // 510 rows come with the first two pages, so 89 more make 599 and the next page is asked,
    // while 90 make 600 and it is not. Level 7 runs the same limit through the price check's rows.
    const Case cases[] = {{0xFF, 89, true}, {0xFF, 90, false}, {7, 89, true}, {7, 90, false}};
    for (const Case& c : cases) {
        Market m = open_market();
        m.kind = market::Kind{14, 13};
        // Level pages are taken only for the kind and level being checked, so this has to match
        // the frames of the level 7 cases. The 0xFF cases go by m.kind instead.
        m.checked = market::Checked{14, 13, 7};
        // Declared outside the loop, so that after it the effects are those of page 2, the one
        // that decides whether page 3 is asked.
        market::Effects fx;
        std::uint32_t first = 1;
        for (std::uint16_t pg = 0; pg < 3; ++pg) {
            const std::size_t n = pg < 2 ? 255 : c.last;
            fx = market::handle(page(14, 13, pg, 1000, n, first, c.level), m, opening());
            first += std::uint32_t(n);
        }
        const std::size_t held = c.level == 0xFF ? m.listings.size() : m.price_rows->rows.size();
        EXPECT_EQ(held, 510 + c.last) << int(c.level);
        EXPECT_EQ(fx.send, c.asks ? std::vector<Bytes>{market::kind_packet(14, 13, c.level, 3)} : std::vector<Bytes>{})
            << int(c.level) << " with " << held << " held";
        (void)market::handle(page(14, 13, 3, 1000, 10, first, c.level), m, opening());
        const std::size_t after = c.level == 0xFF ? m.listings.size() : m.price_rows->rows.size();
        // The limit decides about asking and taking a page, and does not trim one: 599 held plus a
        // page of 10 gives 609 rows.
        EXPECT_EQ(after, held + (c.asks ? 10 : 0)) << int(c.level) << ": the page asked is taken, one past 599 is not";
    }
}

TEST(MarketPackets, PagesOutOfOrderOrOfAnotherKindAreDropped) {
    Market m = open_market();
    m.kind = market::Kind{14, 13};
    (void)market::handle(page(14, 13, 0, 500, 3), m, opening());
    ASSERT_EQ(m.listings.size(), 3u);
    // The first frame is of the right kind but skips page 1. The second carries the awaited page
    // number but belongs to index 3. Each is wrong in one respect only, so both checks are needed
    // to drop the pair.
    for (const Bytes& f : {page(14, 13, 2, 500, 3, 50), page(14, 3, 1, 500, 3, 90)}) {
        EXPECT_TRUE(market::handle(f, m, opening()).send.empty());
        EXPECT_EQ(m.listings.size(), 3u);
        EXPECT_EQ(m.page, 0);
    }
    m.picked = 2;
    // Page 0 is taken at any time and starts the list afresh, whatever page was due next. The pick
    // goes too, since the row it pointed at is no longer there.
    const auto fx = market::handle(page(14, 13, 0, 0, 0), m, opening());
    EXPECT_TRUE(m.listings.empty()) << "an empty page 0 empties the list";
    EXPECT_TRUE(fx.send.empty()) << "and asks no further page";
    EXPECT_FALSE(m.picked);
}

TEST(MarketPackets, LevelPagesFillThePriceCheckWithTheLowestPrice) {
    Market m = open_market();
    m.checked = market::Checked{0, 5, 7};
    (void)market::handle(page(0, 5, 0, 2, 2, 1, 7), m, opening());
    ASSERT_TRUE(m.price_rows);
    EXPECT_EQ(m.price_rows->total, 2);
    EXPECT_EQ(m.price_rows->rows.size(), 2u);
    // The two rows cost 10 and 11.
    EXPECT_EQ(m.lowest, 10u);
    (void)market::handle(page(0, 5, 0, 2, 2, 1, 9), m, opening());
    EXPECT_EQ(m.price_rows->rows.size(), 2u) << "another level's page is dropped";
}

TEST(MarketPackets, MineReadsTheTrailerWithAtLeastOne) {
    Bytes r;
    le32(r, 70);
    le32(r, 8);
    r.push_back(2);
    for (std::uint32_t id : {5u, 6u}) {
        le32(r, id);
        r.insert(r.end(), {1, 1});
        le32(r, 40);
        le32(r, 3600);
        item(r, 14, 3, 0, 20);
    }
    Market m = open_market();
    (void)market::handle(frame(0x02, r), m, opening());
    ASSERT_EQ(m.mine.size(), 2u);
    // Both numbers in one value: left 1 of 1 gives 1 + 100 * 1 = 101. That is what a row gets when
    // the frame ends with the rows.
    EXPECT_EQ(m.mine[0].left + 100 * m.mine[0].of, 101) << "no trailer";
    EXPECT_EQ(m.rules.zen_waiting, 70u);
    // The pair is added behind the same two rows, so the frame now has a trailer that is shorter
    // than its list. Left 0 of 5 must read as 1 + 100 * 5 = 501; the row without a pair falls back
    // to 1 of 1.
    le16(r, 0);
    le16(r, 5);  // one pair only: the second row keeps 1/1
    (void)market::handle(frame(0x02, r), m, opening());
    EXPECT_EQ(m.mine[0].left + 100 * m.mine[0].of, 501) << "left 0 reads as 1, of 5";
    EXPECT_EQ(m.mine[1].left + 100 * m.mine[1].of, 101) << "no pair of its own";
    EXPECT_FALSE(m.mine[0].zen);
}

TEST(MarketPackets, ResultsEndBatchesAndSaySoOnTheStatusLine) {
    const struct {
        const char* what;
        std::uint32_t done_before;
        std::size_t queued;
        std::uint8_t outcome;
        std::string status;
        bool ok;
        bool refreshes;
    } cases[] = {
        {"a refusal mid-batch", 1, 1, 1, "Bought 1 of 3 of yours. no gold", true, true},
        {"the last of three done", 2, 0, 0, "Bought 3 of yours.", true, true},
        {"one done of three", 0, 2, 0, "Bought 1 of 3 of yours...", true, false},
        {"a refusal at the start", 0, 2, 1, "Bought 0 of 3 of yours. no gold", false, true},
    };
    for (const auto& c : cases) {
        Market m = open_market();
        m.kind = market::Kind{14, 13};
        // Marks a result as awaited. Without it the result would be taken for an unasked one and
        // the batch would not move; `solo` stays false so that it counts as a step.
        m.busy = true;
        m.batch = market::Batch{"Bought", "of yours", 3, c.done_before};
        for (std::size_t i = 0; i < c.queued; ++i) m.queue.push_back(Req::Buy{7, 1});
        const auto fx = market::handle(result(0x02, c.outcome, "no gold"), m, opening());
        EXPECT_EQ(m.status, c.status) << c.what;
        EXPECT_EQ(m.status_ok, c.ok) << c.what;
        EXPECT_FALSE(m.busy) << c.what;
        EXPECT_EQ(!fx.send.empty(), c.refreshes) << c.what;
        if (c.refreshes) {
            EXPECT_EQ(fx.send, (std::vector<Bytes>{market::kind_packet(14, 13, 0xFF, 0), {0xC1, 0x04, 0x7C, 0x07}})) << c.what;
        }
        // The batch lives on only while steps go through and more are waiting; the last success
        // and a refusal both remove it.
        EXPECT_EQ(m.batch.has_value(), c.outcome == 0 && c.queued > 0) << c.what;
        if (c.outcome != 0) {
            EXPECT_TRUE(m.queue.empty()) << c.what;
        }
    }
}

// A server sending results unasked while the market is shut: nothing is asked of it (a bought
// result used to ask the kinds again) and the shut market stays as it was.
TEST(MarketPackets, ResultsWhileTheMarketIsShutAskNothing) {
    const struct {
        std::uint8_t sub, outcome;
    } cases[] = {{0x02, 0}, {0x01, 0}, {0x09, 0}, {0x02, 1}, {0x05, 7}};
    for (const auto& c : cases) {
        Market m;
        m.sell_slot = 12;
        support::LogCapture log;
        const auto fx = market::handle(result(c.sub, c.outcome, "Bought."), m, opening());
        EXPECT_TRUE(fx.send.empty()) << int(c.sub);
        EXPECT_FALSE(fx.opened) << int(c.sub);
        EXPECT_EQ(m.sell_slot, 12) << int(c.sub);
        EXPECT_FALSE(m.status) << int(c.sub);
        EXPECT_TRUE(log.has(logged::market::SHUT_RESULT, c.sub)) << int(c.sub);
    }
}

// Results nobody waits for (a server repeating them) are no steps of a batch under way: they
// used to count, until the status said "Listed 5 of 3".
TEST(MarketPackets, ResultsWithNothingAwaitedLeaveTheBatchAlone) {
    Market m = open_market();
    m.batch = market::Batch{"Listed", "of yours", 3, 0};
    // Two steps waiting and one sent make the three of the batch.
    m.queue = {Req::List{13, 5}, Req::List{14, 5}};
    m.busy = true;
    support::LogCapture log;
    // The first result ends the wait and counts as a step; the other four find nothing awaited.
    // handle() itself takes nothing from the queue, so both listings are still there afterwards.
    for (int i = 0; i < 5; ++i) (void)market::handle(result(0x01, 0, "Listed."), m, opening());
    ASSERT_TRUE(m.batch);
    EXPECT_EQ(m.batch->done, 1u) << "only the result of the step sent counts";
    EXPECT_EQ(m.queue.size(), 2u);
    EXPECT_TRUE(log.has(logged::market::UNAWAITED_RESULT, 0x01));
}

TEST(MarketPackets, ASingleRequestsResultLeavesTheBatchAlone) {
    Market m = open_market();
    m.batch = market::Batch{"Listed", "of yours", 3, 1};
    m.queue.push_back(Req::List{13, 5});
    // `solo` says that the request on its way came from the singles. Its result ends the wait like
    // any other, but must neither add to the batch's count nor replace its queue.
    m.busy = m.solo = true;
    m.sell_slot = 12;
    (void)market::handle(result(0x04, 0, "Collected."), m, opening());
    ASSERT_TRUE(m.batch);
    EXPECT_EQ(m.batch->done, 1u) << "a collect during the batch is not one of its steps";
    EXPECT_EQ(m.status, "Collected.");
    EXPECT_EQ(m.queue.size(), 1u);
    EXPECT_FALSE(m.busy);
}

TEST(MarketPackets, AResultWithAnUnknownOutcomeSaysSoEscaped) {
    Market m = open_market();
    // Outcome 7 is neither the success 0 nor the refusal 1 of the other tests. The text holds an
    // escape character, which a terminal showing the log would obey, so it must be logged in
    // written-out form.
    support::LogCapture log;
    (void)market::handle(result(0x01, 7, "bad\x1b[2Jtext"), m, opening());
    EXPECT_TRUE(log.has(logged::market::UNKNOWN_RESULT, 0x01, "\"bad\\u{1b}[2Jtext\""));
    EXPECT_FALSE(m.status_ok);
    // The server's text is read up to 200 bytes.
    (void)market::handle(result(0x01, 7, std::string(250, 'x')), m, opening());
    EXPECT_TRUE(log.has(logged::market::UNKNOWN_RESULT, 0x01, "\"" + std::string(200, 'x') + "\""));
}

TEST(MarketRequests, FramesAreBuiltByteByByte) {
    // The second argument is the number of days and stands before the price in a lot and in a
    // single listing. 250 becomes FA 00 00 00, and the 03 after it counts the slots that follow.
    EXPECT_EQ(market::req_frame(Req::Lot{{12, 13, 14}, 250}, 7),
              (Bytes{0xC1, 0x0D, 0x7C, 0x09, 0x07, 0xFA, 0x00, 0x00, 0x00, 0x03, 0x0C, 0x0D, 0x0E}));
    EXPECT_EQ(market::req_frame(Req::Buy{1000, 5}, 7), (Bytes{0xC1, 0x0C, 0x7C, 0x02, 0xE8, 0x03, 0, 0, 0x05, 0, 0, 0}));
    EXPECT_EQ(market::req_frame(Req::Zen{}, 7), (Bytes{0xC1, 0x04, 0x7C, 0x05}));
    EXPECT_EQ(market::req_frame(Req::List{12, 250}, 3), (Bytes{0xC1, 0x0A, 0x7C, 0x01, 12, 3, 0xFA, 0, 0, 0}));
    EXPECT_EQ(market::req_frame(Req::Collect{7}, 7), (Bytes{0xC1, 0x08, 0x7C, 0x04, 7, 0, 0, 0}));
    // Index 300 goes out as 2C 01, and the page is 16 bits wide as well: 02 00.
    EXPECT_EQ(market::kind_packet(14, 300, 0xFF, 2), (Bytes{0xC1, 0x0C, 0x7C, 0x08, 14, 0x2C, 0x01, 0xFF, 0, 2, 0, 0xC8}));
}

TEST(MarketQueue, SendsOneRequestPerResult) {
    Market m = open_market();
    m.queue = {Req::List{12, 1}, Req::List{13, 1}, Req::List{14, 1}};
    std::vector<Bytes> sent;
    // Results come on the odd turns. Turn 0 sends the first listing, turn 1 sends nothing since it
    // is awaited, and its result lets turn 2 send the second and turn 4 the third. Six turns thus
    // give three requests, not six. Inside the loop the counter hides the helper frame(), which
    // result() still reaches.
    for (int frame = 0; frame < 6; ++frame) {
        if (auto f = market::next_request(m, 0.05f, true)) sent.push_back(*f);
        if (frame % 2 == 1) (void)market::handle(result(0x01, 0), m, opening());
    }
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2], market::req_frame(Req::List{14, 1}, 7));
}

TEST(MarketQueue, AResultThatNeverComesTimesOutAndTheQueueGoesOn) {
    Market m = open_market();
    m.batch = market::Batch{"Listed", "of yours", 2, 0};
    m.queue = {Req::List{12, 1}, Req::List{13, 1}};
    support::LogCapture log;
    ASSERT_TRUE(market::next_request(m, 0.1f, true));
    EXPECT_FALSE(market::next_request(m, market::ANSWER_TIMEOUT - 1, true)) << "still waiting";
    // The waits add up over the calls: ANSWER_TIMEOUT - 1 and 1.5 pass the limit by half a second.
    // The same call gives up on the first request and returns the second, so no turn is lost.
    const auto next = market::next_request(m, 1.5f, true);
    ASSERT_TRUE(next) << "the time-out lets the next one go";
    EXPECT_EQ(*next, market::req_frame(Req::List{13, 1}, 7));
    EXPECT_TRUE(log.has(logged::market::NO_RESULT));
    // This time nothing is queued behind the request that timed out, so the call returns nothing
    // and closes the batch. Steps that timed out are not counted as done, hence 0 of 2.
    EXPECT_FALSE(market::next_request(m, market::ANSWER_TIMEOUT + 1, true));
    EXPECT_FALSE(m.busy);
    EXPECT_FALSE(m.batch) << "the batch ends when its last step timed out";
    EXPECT_EQ(m.status, "Listed 0 of 2 of yours. The market did not answer in time.");
}

TEST(MarketQueue, SinglesGoFirstAndADownLineDropsWhatWaits) {
    Market m = open_market();
    m.queue = {Req::Buy{1, 1}};
    m.singles = {Req::Withdraw{9}};
    const auto first = market::next_request(m, 0, true);
    ASSERT_TRUE(first);
    EXPECT_EQ(*first, (Bytes{0xC1, 0x08, 0x7C, 0x03, 9, 0, 0, 0}));
    EXPECT_TRUE(m.solo);
    (void)market::handle(result(0x03, 0), m, opening());
    m.dev_wait = true;
    // The last argument says whether the line is up. The purchase still queued is dropped rather
    // than kept for later.
    EXPECT_FALSE(market::next_request(m, 0, false));
    EXPECT_TRUE(m.queue.empty());
    EXPECT_FALSE(m.dev_wait) << "a developer step does not wait for what was dropped";
    EXPECT_FALSE(m.busy) << "nothing sent, nothing awaited";
    EXPECT_EQ(m.status, "The game server is out of reach.");
    Market closed;
    closed.queue = {Req::Zen{}};
    EXPECT_FALSE(market::next_request(closed, 0, true)) << "nothing goes while the window is shut";
}

// The test world's clerk pages its 450 jewels as the client asks for them, a stray page of
// another kind before each.
TEST(MarketWorld, TheClerksPagesFillTheListings) {
    testserver::MarketPlay clerk({.mute = std::nullopt, .stray = true});
    testserver::Stock stock;
    Market m;
    std::vector<Bytes> asking;
    // ASSERT_TRUE returns from the function it stands in, so the lambda has to return void, and a
    // failure leaves the lambda but not the test.
    const auto pump = [&](const std::optional<testserver::Answer>& a) {
        ASSERT_TRUE(a);
        for (const Bytes& f : a->frames) {
            auto fx = market::handle(f, m, opening());
            asking.insert(asking.end(), fx.send.begin(), fx.send.end());
        }
    };
    const testserver::Dweller& c = testserver::WORLD_CLERK;
    // Speaks to the clerk. The id goes high byte first here, unlike the numbers in the market's
    // frames.
    pump(clerk.answer({0xC3, 0x05, 0x30, std::uint8_t(c.id >> 8), std::uint8_t(c.id)}, stock));
    ASSERT_TRUE(m.open);
    // The list grows while it is walked, as answers lead to further requests, so it goes by index
    // and reads the size anew. The limit of 10 ends the test should the client keep asking.
    for (std::size_t i = 0; i < asking.size() && i < 10; ++i) {
        pump(clerk.answer(asking[i], stock));
        // In a C1 frame the sub stands at offset 3, one before its place in the server's C2
        // frames. Once the kinds have come, this plays the part of the player picking one: it sets
        // the kind first, as pages of a kind not being viewed are dropped, and asks for page 0.
        if (asking[i][3] == 0x07) {
            m.kind = market::Kind{14, 13};
            asking.push_back(market::kind_packet(14, 13, 0xFF, 0));
        }
    }
    EXPECT_EQ(m.kinds.size(), 3u) << "jewels, potions and blades";
    EXPECT_EQ(m.listings.size(), 450u);
    EXPECT_EQ(m.total, 450);
    // Pages count from 0, so the 450 rows came in three.
    EXPECT_EQ(m.page, 2);
}

// The clerk's answers to a listing, a purchase and a collection, read by the client: the bag,
// the wallet, the zen (the listing fee the rules announce is taken) and the hero's listings
// change as a server's would; a listing the zen cannot pay for is refused.
TEST(MarketWorld, TheClerkListsSellsAndHandsOver) {
    testserver::MarketPlay clerk;
    testserver::Stock stock;
    const testserver::Carried potions{12, 14, 3, 0, 20};
    constexpr std::uint32_t ZEN = 10'000;
    stock.reset(std::span(&potions, 1), ZEN);
    Market m = open_market();
    // What the client would send in return is thrown away, so the frames of a single answer must
    // bring about what is checked after it. The conditional yields a vector of its own, which the
    // loop keeps alive to its end.
    const auto ask = [&](const Req& r) {
        const auto a = clerk.answer(market::req_frame(r, 7), stock);
        EXPECT_TRUE(a);
        for (const Bytes& f : a ? a->frames : std::vector<Bytes>{}) (void)market::handle(f, m, opening());
    };
    const testserver::Dweller& c = testserver::WORLD_CLERK;
    ASSERT_TRUE(clerk.answer({0xC3, 0x05, 0x30, std::uint8_t(c.id >> 8), std::uint8_t(c.id)}, stock));

    m.sell_slot = 12;
    ask(Req::List{12, 40});
    EXPECT_EQ(m.status, "Your item is on sale.");
    const std::uint32_t fee = testserver::listing_fee(7);
    EXPECT_EQ(fee, 5000u) << "the week's fee";
    // 10,000 less the week's 5,000 leaves 5,000 zen.
    EXPECT_EQ(stock.zen(), ZEN - fee);
    EXPECT_FALSE(m.sell_slot);
    EXPECT_FALSE(stock.at(12));
    ASSERT_EQ(m.mine.size(), 1u);
    EXPECT_EQ(m.mine[0].role, 0);

    ask(Req::Buy{testserver::WORLD_FIRST_LISTING, testserver::WORLD_OFFERS[0].price});
    EXPECT_TRUE(m.status_ok);
    EXPECT_EQ(m.rules.gold, testserver::WORLD_GOLD - testserver::WORLD_OFFERS[0].price);
    // The same purchase again: the listing has been sold, so the clerk refuses it and the good
    // status of the first purchase must not linger.
    ask(Req::Buy{testserver::WORLD_FIRST_LISTING, testserver::WORLD_OFFERS[0].price});
    EXPECT_EQ(m.status, "That listing is gone.");
    EXPECT_FALSE(m.status_ok);

    // A bought item waits at the market under its listing's id until it is collected. Slot 12 is
    // free for it because the potions listed above left it.
    ask(Req::Collect{testserver::WORLD_FIRST_LISTING});
    EXPECT_EQ(m.status, "Collected.");
    EXPECT_TRUE(stock.at(12)) << "the jewel went into the first free slot";
    ask(Req::Zen{});
    EXPECT_EQ(stock.zen(), ZEN - fee + testserver::WORLD_MARKET_ZEN);
    EXPECT_EQ(m.rules.zen_waiting, 0u);
}

TEST(MarketWorld, AListingTheZenCannotPayForIsRefused) {
    testserver::MarketPlay clerk;
    testserver::Stock stock;
    const testserver::Carried potions{12, 14, 3, 0, 20};
    // One zen short of the fee, the nearest amount that must be refused. The bag and the zen are
    // then checked to be as they were, since a refusal must take neither.
    stock.reset(std::span(&potions, 1), testserver::listing_fee(7) - 1);
    Market m = open_market();
    const testserver::Dweller& c = testserver::WORLD_CLERK;
    ASSERT_TRUE(clerk.answer({0xC3, 0x05, 0x30, std::uint8_t(c.id >> 8), std::uint8_t(c.id)}, stock));
    m.sell_slot = 12;
    const auto a = clerk.answer(market::req_frame(Req::List{12, 40}, 7), stock);
    ASSERT_TRUE(a);
    for (const Bytes& f : a->frames) (void)market::handle(f, m, opening());
    EXPECT_EQ(m.status, "Not enough zen for the listing fee.");
    EXPECT_TRUE(stock.at(12)) << "the potions stay in the bag";
    EXPECT_EQ(stock.zen(), testserver::listing_fee(7) - 1);
}

}  // namespace
