// The market's web answers: which store rows a "/market" list gives, how the hero's own store
// is matched to the bag, what a price history keeps, the paths with a hostile name, the fetch
// threads against a front on loopback, and the plug-in asking the front when the market opens
// and again a minute later.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <limits>
#include <thread>

#include <fmt/format.h>

#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/base/env.hpp"
#include "engine/time/time.hpp"
#include "market/act.hpp"
#include "market/plugin.hpp"
#include "market/systems.hpp"
#include "market/web.hpp"
#include "net/net.hpp"
#include "support/http/test_http.hpp"
#include "support/server/front.hpp"
#include "support/server/world.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/sandbox/wait.hpp"
#include "tests/market/logged.hpp"
#include "ui/asks.hpp"
#include "ui/fields.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/windows/windows.hpp"
#include "web/web.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"

namespace {

using namespace std::chrono_literals;
using market::Fetched;
using market::FetchedKinds;

// Sets group, number and level and leaves the rest at its defaults, so two calls with the same
// values stand for equal items in different slots.
items::Item item(std::uint8_t g, std::uint16_t n, std::uint8_t level = 0) {
    items::Item it;
    it.group = g;
    it.number = n;
    it.level = level;
    return it;
}

TEST(MarketWeb, StoreListKeepsPersonalStoresOfThisServerWithAReadableItemPriceAndSeller) {
    // Five of the twelve entries become rows. Ed is a clerk, Fa is on another server, Gu and Ha
    // give no price kind, one entry has no seller, Jo's item has no group or number, and the last
    // is a bare string. Bo says outright that he is no clerk; leaving the field out counts the
    // same.
    const std::string body = R"({"listings": [
        {"server": "50x", "seller": "Ann", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 40}},
        {"server": "50x", "seller": "Bo", "clerk": false, "item": {"g": 0, "n": 5, "level": 7}, "price": {"kind": "zen", "amount": 9e12}},
        {"server": "50x", "seller": "Cy", "item": {"g": 14, "n": 14}, "price": {"kind": "bless", "amount": 2.9}},
        {"server": "50x", "seller": "Di", "item": {"g": 14, "n": 3}, "price": {"kind": "trade me", "amount": "5"}},
        {"server": "50x", "seller": "Ed", "clerk": true, "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 1}},
        {"server": "1x", "seller": "Fa", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 1}},
        {"server": "50x", "seller": "Gu", "item": {"g": 14, "n": 13}, "price": {"amount": 1}},
        {"server": "50x", "seller": "Ha", "item": {"g": 14, "n": 13}, "price": {}},
        {"server": "50x", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 1}},
        {"server": "50x", "seller": "Jo", "item": {"level": 3}, "price": {"kind": "gold", "amount": 1}},
        {"server": "50x", "seller": "Ka", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": -3}},
        "not an entry"
    ]})";
    const auto rows = market::read_stalls(body, "50x");
    ASSERT_TRUE(rows);
    struct Want {
        std::string seller;
        std::uint8_t currency;
        std::uint32_t price;
    };
    // An amount that fits no price is brought into range and the row stays: 9e12 is held at
    // 4294967295, 2.9 gives 2, and both -3 and the text "5" give 0. Gold, zen and bless read as 0,
    // 1 and 2, and a kind outside these, "trade me", as 3.
    const std::vector<Want> want = {{"Ann", 0, 40}, {"Bo", 1, std::numeric_limits<std::uint32_t>::max()}, {"Cy", 2, 2},
                                    {"Di", 3, 0},   {"Ka", 0, 0}};
    ASSERT_EQ(rows->size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        const market::Row& r = (*rows)[i];
        EXPECT_EQ(r.seller, want[i].seller);
        EXPECT_EQ(r.currency, want[i].currency) << r.seller;
        EXPECT_EQ(r.price, want[i].price) << r.seller;
        EXPECT_TRUE(r.stall);
        EXPECT_EQ(r.id, 0u);
    }
    EXPECT_EQ((*rows)[1].item.level, 7);
}

// A list of exactly the most rows kept, and one more: the last row is the one left out, and
// an entry that does not read is no row and leaves room for the next.
TEST(MarketWeb, TheStoreListKeepsItsMostRowsAndSaysWhenItCutsOne) {
    // The sellers are S0, S1 and so on, so the last name tells which row was cut. The unread entry
    // in front has an item with no group or number; it brings its own comma, so at least one row
    // must follow it to keep the JSON valid.
    const auto body = [](std::size_t rows, bool unread_first) {
        std::string b = R"({"listings": [)";
        if (unread_first) b += R"({"server": "50x", "seller": "Un", "item": {}, "price": {"kind": "gold"}}, )";
        for (std::size_t i = 0; i < rows; ++i)
            b += fmt::format(R"({}{{"server": "50x", "seller": "S{}", "item": {{"g": 14, "n": 13}}, "price": {{"kind": "gold", "amount": 1}}}})",
                             i ? ", " : "", i);
        return b + "]}";
    };
    struct Case {
        std::size_t sent;
        bool unread_first;
        std::size_t kept;
        bool cut;
    };
    const std::size_t most = market::STALL_ROWS_MOST;
    // The last two cases both send most + 1 entries. When they are readable, the final one is cut
    // and that is logged; when the first does not read, the others fill the list exactly and
    // nothing is logged.
    const Case cases[] = {{most - 1, false, most - 1, false}, {most, false, most, false}, {most + 1, false, most, true},
                          {most, true, most, false}};
    for (const Case& c : cases) {
        support::LogCapture log;
        const auto rows = market::read_stalls(body(c.sent, c.unread_first), "50x");
        ASSERT_TRUE(rows) << c.sent;
        EXPECT_EQ(rows->size(), c.kept) << c.sent;
        EXPECT_EQ(rows->back().seller, fmt::format("S{}", c.kept - 1)) << c.sent;
        EXPECT_EQ(log.count(logged::market::STALLS_CUT, most), c.cut ? 1 : 0) << c.sent;
    }
}

TEST(MarketWeb, BodiesThatDoNotReadGiveNothingAndAnObjectWithoutListingsNoRows) {
    struct Case {
        const char* name;
        std::string body;
        bool reads;
    };
    // A body must be one whole JSON object to read at all. Inside such an object, missing or
    // misshapen listings count as an empty list, which is not the same as no value: apply keeps
    // the stored rows on no value and replaces them on an empty list.
    const std::vector<Case> cases = {
        {"not JSON", "<html>busy</html>", false},
        {"an object with text after it", R"({"listings": []} trailing)", false},
        {"an array", "[]", false},
        {"cut short", R"({"listings": [{"server": "50x")", false},
        {"no listings", R"({"other": 1})", true},
        {"listings not an array", R"({"listings": {"a": 1}})", true},
    };
    for (const Case& c : cases) {
        const auto rows = market::read_stalls(c.body, "50x");
        EXPECT_EQ(rows.has_value(), c.reads) << c.name;
        if (rows) {
            EXPECT_TRUE(rows->empty()) << c.name;
        }
        EXPECT_EQ(market::read_stall(c.body).has_value(), c.reads) << c.name;
        EXPECT_EQ(market::read_hist(c.body, {1, 2}).has_value(), c.reads && c.body.front() == '{') << c.name;
    }
}

TEST(MarketWeb, MyStallMatchesEachBagItemOnceAndCountsWhatIsNotPricedInGold) {
    inventory::Inventory inv;
    inv.items[3] = item(14, 13);    // worn slots are not the bag
    inv.items[12] = item(14, 13);
    inv.items[20] = item(14, 13);
    inv.items[30] = item(0, 5, 7);
    inv.items[31] = item(0, 5, 9);  // another level
    // Listings claim bag items in the order they come: 40 goes to slot 12 and 45 to slot 20. The
    // last two name the blade in slot 31 but count in neither result, one because it is sold, the
    // other because it has a "status" and no "state".
    const std::string body = R"({"listings": [
        {"state": "live", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 40}},
        {"state": "live", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 45}},
        {"state": "live", "item": {"g": 14, "n": 13}, "price": {"kind": "gold", "amount": 50}},
        {"state": "live", "item": {"g": 0, "n": 5, "level": 7}, "price": {"kind": "gold", "amount": 0.5}},
        {"state": "sold", "item": {"g": 0, "n": 5, "level": 9}, "price": {"kind": "gold", "amount": 100}},
        {"status": "live", "item": {"g": 0, "n": 5, "level": 9}, "price": {"kind": "gold", "amount": 100}}
    ]})";
    market::Market m;
    market::apply(m, Fetched{FetchedKinds::Stall{200, market::read_stall(body)}}, inv);
    using Priced = std::vector<std::pair<std::uint8_t, std::uint32_t>>;
    EXPECT_EQ(m.my_gold, (Priced{{12, 40}, {20, 45}})) << "the third jewel listing finds no jewel left";
    EXPECT_EQ(m.other_priced, 1u) << "the blade at 0.5 is below 1 Kessa Gold";
}

TEST(MarketWeb, HistoryKeepsTheLastSevenDaysAndTheWeekWhenItIsANumber) {
    // Days whose "med" is missing or no number are passed over before the last seven are taken.
    // The ten that read are 1 to 10, so 4 to 10 stay. Taking the last seven entries first would
    // leave just 6 to 10, as the text "6" and the bare 11 are among them.
    const std::string body = R"({"days": [{"med": 1}, {"med": 2}, {"med": 3}, {"med": 4}, {"med": 5}, {"x": 0}, {"med": "6"},
        {"med": 6}, {"med": 7}, {"med": 8}, {"med": 9}, {"med": 10}, 11],
        "kind": {"median7": null, "sold7": 12}})";
    const auto h = market::read_hist(body, {14, 13});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->days, (std::vector<std::uint32_t>{4, 5, 6, 7, 8, 9, 10}));
    // A null median gives no value instead of 0, while a sold count that is missing, as further
    // down, does give 0.
    EXPECT_FALSE(h->median);
    EXPECT_EQ(h->sold, 12u);
    EXPECT_EQ(h->group, 14);
    EXPECT_EQ(h->index, 13);
    const auto week = market::read_hist(R"({"kind": {"median7": 41.7}})", {1, 2});
    ASSERT_TRUE(week);
    EXPECT_EQ(week->median, 41u);
    EXPECT_EQ(week->sold, 0u);
    EXPECT_TRUE(week->days.empty());
}

TEST(MarketWeb, LabelAndPathsEncodeWhatTheyCarry) {
    EXPECT_EQ(market::server_label(0), "50x");
    EXPECT_EQ(market::server_label(999), "50x");
    EXPECT_EQ(market::server_label(1000), "1x");
    EXPECT_EQ(market::stall_path("50x", "Ayla"), "/stall/50x/Ayla");
    // Slash, space, question mark, equals sign and hash are percent-encoded, so the name stays one
    // segment of the path and starts no query or fragment. The dots are kept, as part of that
    // longer segment.
    EXPECT_EQ(market::stall_path("50x", "../a b?c=1#d"), "/stall/50x/..%2Fa%20b%3Fc%3D1%23d");
    EXPECT_EQ(market::hist_path({14, 13}, "1x"), "/market/v2/item/14-13?server=1x");
}

TEST(MarketWeb, AnswersThatFailOrDoNotReadLeaveWhatWasStored) {
    support::LogCapture log;
    market::Market m;
    m.stall_rows = {market::Row{}};
    m.hist = market::History{1, 2, 5, 3, {1, 2}};
    const inventory::Inventory inv;
    const market::Market before = m;
    // An answer is stored when its status is 200 and its body read; either one alone is not
    // enough. The 404 below comes with a history that did read and is still refused, because of
    // its status.
    market::apply(m, Fetched{FetchedKinds::Stalls{503, std::nullopt, "50x"}}, inv);
    market::apply(m, Fetched{FetchedKinds::Stalls{200, std::nullopt, "50x"}}, inv);
    market::apply(m, Fetched{FetchedKinds::Hist{200, {1, 2}, std::nullopt}}, inv);
    market::apply(m, Fetched{FetchedKinds::Hist{404, {1, 2}, market::History{}}}, inv);
    EXPECT_EQ(m, before);
    EXPECT_TRUE(log.has(logged::market::FRONT_ANSWERED, 503));
    EXPECT_TRUE(log.has(logged::market::FRONT_ANSWERED, 404));

    market::apply(m, Fetched{FetchedKinds::Stalls{200, std::vector<market::Row>{}, "50x"}}, inv);
    EXPECT_TRUE(m.stall_rows.empty()) << "an empty list that reads replaces the rows";
}

// [SECTION] Against a front on loopback

struct Front : ::testing::Test {
    // The web workers are the whole process's: an earlier test's fetch still under way would
    // ask this test's front, or take the room a flood counts on.
    void SetUp() override { ASSERT_TRUE(support::eventually([] { return idle(web::Lane::background) && idle(web::Lane::player); })); }
    static bool idle(web::Lane lane) { return web::under_way(lane) == 0; }
    // Can be called again within a test: the new front takes the old one's place, and emplace ends
    // the old setting before making the new one. The address comes from the running server, so the
    // start has to come first.
    void serve(std::vector<testhttp::Route> routes) {
        front = testhttp::Server::start(std::move(routes)).value();
        plain.emplace("VORN_FRONT", front->host_port());
    }
    std::vector<Fetched> drain(const market::Fetch& f) { return f.drain(); }
    // Members are destroyed in reverse order, so the setting that names this server ends before
    // the server does.
    std::unique_ptr<testhttp::Server> front;
    std::optional<env::Scoped> plain;
    env::Scoped https{"VORN_FRONT_HTTPS", std::nullopt};
};

TEST_F(Front, StoreThreadAsksTheListThenTheStallAndSendsEveryAnswerWhateverItsStatus) {
    serve({{"GET", "/market", [](const testhttp::Request&) { return testhttp::Reply{200, R"({"listings": []})"}; }},
           {"GET", "/stall/.*", [](const testhttp::Request&) { return testhttp::Reply{503, "later"}; }},
           {"GET", "/market/v2/item/.*", [](const testhttp::Request&) { return testhttp::Reply{200, R"({"days": [{"med": 3}]})"}; }}});
    const market::Fetch fetch;
    // The call with a name brings two answers, the list and then the stall, the nameless one
    // brings one, and the prices one more: 2 + 1 + 1 = 4. The checks below go by index, so they
    // count on the asks being answered in the order made.
    market::ask_stalls(fetch.tx, "Ay la", "50x");
    market::ask_stalls(fetch.tx, std::nullopt, "50x");
    market::ask_hist(fetch.tx, {14, 13}, "50x");
    auto got = drain(fetch);
    ASSERT_EQ(got.size(), 4u);
    const auto* list = std::get_if<FetchedKinds::Stalls>(&got[0]);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->status, 200);
    EXPECT_EQ(list->rows, std::vector<market::Row>{});
    const auto* stall = std::get_if<FetchedKinds::Stall>(&got[1]);
    ASSERT_TRUE(stall);
    EXPECT_EQ(stall->status, 503);
    EXPECT_TRUE(std::holds_alternative<FetchedKinds::Stalls>(got[2])) << "no name: no stall asked";
    const auto* hist = std::get_if<FetchedKinds::Hist>(&got[3]);
    ASSERT_TRUE(hist && hist->hist);
    EXPECT_EQ(hist->hist->days, std::vector<std::uint32_t>{3});
    std::vector<std::string> paths;
    for (const testhttp::Request& r : front->requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/market", "/stall/50x/Ay%20la", "/market", "/market/v2/item/14-13?server=50x"}));
}

TEST_F(Front, TheSampleWorldsFrontGivesFourStoresAndTwoOfTheHerosItemsInGold) {
    inventory::Inventory inv;
    for (const testserver::Carried& c : testserver::WORLD_ITEMS) inv.items[c.slot] = item(c.group, c.number, c.level);
    market::Market m;
    // One market record goes through the three modes, and Live has to come first: it fills the
    // rows, the hero's prices and the history, and the same expectations after Error and Invalid
    // then show that nothing was lost.
    for (const testserver::MarketFront mode :
         {testserver::MarketFront::Live, testserver::MarketFront::Error, testserver::MarketFront::Invalid}) {
        serve(testserver::market_routes(mode));
        const market::Fetch fetch;
        market::ask_stalls(fetch.tx, "Ayla", "50x");
        market::ask_hist(fetch.tx, {14, 13}, "50x");
        for (Fetched& a : drain(fetch)) market::apply(m, std::move(a), inv);
        // Busy and cut-short answers leave what the live ones gave.
        std::vector<std::string> sellers;
        for (const market::Row& r : m.stall_rows) sellers.push_back(r.seller);
        EXPECT_EQ(sellers, (std::vector<std::string>{"Brann", "Mira", "Tovo", "Quill"}));
        EXPECT_EQ(m.my_gold, (std::vector<std::pair<std::uint8_t, std::uint32_t>>{{12, 6}, {14, 35}}));
        EXPECT_EQ(m.other_priced, 1u) << "the blade in zen";
        ASSERT_TRUE(m.hist);
        EXPECT_EQ(m.hist->days.size(), 7u);
    }
}

// Each of the three answers is read up to its own most and dropped one byte past it: the
// store list's allowance is not the hero's store's, nor the prices'.
TEST_F(Front, EachAnswerIsTakenUpToItsOwnMost) {
    // Brings an answer to an exact length as valid JSON: the closing brace comes off, spaces go
    // in, and the brace is put back. The 16 bytes of {"listings": []} padded to 20 give 15 + 4 +
    // 1. The size must not be below the text's own, as the unsigned subtraction would wrap.
    const auto padded = [](std::string_view json, std::size_t size) {
        std::string b(json.substr(0, json.size() - 1));
        b.append(size - json.size(), ' ');
        return b + "}";
    };
    enum Which { List, Own, Prices };
    struct Case {
        Which which;
        std::size_t size;
        bool taken;
    };
    const Case cases[] = {{List, market::STALLS_ANSWER, true},  {List, market::STALLS_ANSWER + 1, false},
                          {Own, market::STALL_ANSWER, true},    {Own, market::STALL_ANSWER + 1, false},
                          {Prices, market::HIST_ANSWER, true},  {Prices, market::HIST_ANSWER + 1, false}};
    for (const Case& c : cases) {
        const std::string list = c.which == List ? padded(R"({"listings": []})", c.size) : R"({"listings": []})";
        const std::string own = c.which == Own ? padded(R"({"listings": []})", c.size) : R"({"listings": []})";
        const std::string prices = padded(R"({"days": []})", c.size);
        // The handlers hold the strings by reference, and the front lives on until the next serve
        // or the test's end, so no request may come in after the pass that made the strings.
        serve({{"GET", "/market", [&](const testhttp::Request&) { return testhttp::Reply{200, list}; }},
               {"GET", "/stall/.*", [&](const testhttp::Request&) { return testhttp::Reply{200, own}; }},
               {"GET", "/market/v2/item/.*", [&](const testhttp::Request&) { return testhttp::Reply{200, prices}; }}});
        const market::Fetch fetch;
        if (c.which == Prices) market::ask_hist(fetch.tx, {14, 13}, "50x");
        else market::ask_stalls(fetch.tx, "Ayla", "50x");
        // ask_stalls can bring the list and the stall together, so the answer's kind is looked
        // for; a mere count could take the short neighbour for the oversized one.
        bool got = false;
        for (const Fetched& f : drain(fetch)) {
            if (c.which == List) got = got || std::holds_alternative<FetchedKinds::Stalls>(f);
            if (c.which == Own) got = got || std::holds_alternative<FetchedKinds::Stall>(f);
            if (c.which == Prices) got = got || std::holds_alternative<FetchedKinds::Hist>(f);
        }
        EXPECT_EQ(got, c.taken) << int(c.which) << " of " << c.size << " bytes";
    }
}

TEST_F(Front, NoAnswerSendsNothing) {
    serve({});
    // A front that is started and closed again leaves an address with no listener behind it. The
    // address is copied out first because the server object is gone after the reset.
    const std::string gone = front->host_port();
    front.reset();
    env::Scoped dead("VORN_FRONT", gone);
    const market::Fetch fetch;
    market::ask_stalls(fetch.tx, "Ayla", "50x");
    market::ask_hist(fetch.tx, {1, 2}, "50x");
    EXPECT_TRUE(drain(fetch).empty());
}

TEST_F(Front, OpenMarketAsksTheStoreListsAtOnceAndAgainAMinuteLater) {
    serve({{"GET", "/market",
            [](const testhttp::Request&) {
                return testhttp::Reply{200, R"({"listings": [{"server": "50x", "seller": "Ann", "item": {"g": 14, "n": 13},
                                                             "price": {"kind": "gold", "amount": 40}}]})"};
            }},
           {"GET", "/stall/50x/Ayla", [](const testhttp::Request&) { return testhttp::Reply{200, R"({"listings": []})"}; }}});
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    // Time stands still at first, so the frames run while waiting for the front do not count
    // towards the minute.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(0s));
    app.init_state<login::Screen>();
    app.init_resource<inventory::Inventory>();
    hud::Stats stats;
    stats.name = "Ayla";
    app.insert_resource(stats);
    app.add_plugins(market::MarketPlugin{});
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    app.update();
    EXPECT_TRUE(front->requests().empty()) << "nothing is asked while the market is shut";
    app.world().resource_mut<windows::Open>()->npc = windows::Npc{"Market Clerk", 140, 120};

    app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{[] {
        market::Bytes f{0xC2, 0, 52, 0x7C, 0x00};
        f.resize(52);
        return f;
    }()}}});
    app.update();
    ASSERT_TRUE(app.world().resource<market::Market>().open);
    ASSERT_TRUE(front->wait_requests(2, 10s));
    // The fetch stays out until its second answer came, and a fetch due while one is out is
    // skipped: the minute counts from a fetch that is over.
    const std::shared_ptr<market::InFlight> flying = app.world().resource<market::Fetch>().flying;
    // Answers get into the market through frames, so the wait has to keep updating the app. The
    // flag is read under the lock because the fetch shares it, and the rows are checked too, since
    // a fetch that is over may not have been stored yet.
    ASSERT_TRUE(support::eventually([&] {
        app.update();
        std::lock_guard g(flying->lock);
        return !flying->stalls && !app.world().resource<market::Market>().stall_rows.empty();
    }));
    EXPECT_EQ(app.world().resource<market::Market>().stall_rows[0].seller, "Ann");

    // Frames count as 250 ms at most.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(250ms));
    // 200 frames of 250 ms make 50 s. The 50 after them add 12.5 s, which brings the clock to 62.5
    // s, past the minute.
    for (int i = 0; i < 200; ++i) app.update();
    EXPECT_EQ(front->requests().size(), 2u) << "50 s later nothing more is asked";
    for (int i = 0; i < 50; ++i) app.update();
    EXPECT_TRUE(front->wait_requests(4, 10s)) << "after 60 s both again";
}

// The player clicks through forty kinds while the front is slow: one look-up runs at a time,
// and a kind clicked past before its turn is never asked, only the first and the one shown
// last. With the player's web workers all taken, a dropped look-up is said in the chat.
TEST_F(Front, APriceLookUpClickedPastIsNeverAskedAndADroppedOneIsSaid) {
    serve({{"GET", "/market/v2/item/.*",
            [](const testhttp::Request&) { return testhttp::Reply{.status = 200, .body = R"({"days": [{"med": 3}]})", .delay = 500ms}; }}});
    market::Market m;
    m.open = true;
    ui::Fields fields;
    ui::Asks asks;
    inventory::Inventory inv;
    windows::Open open;
    chat::ChatLog chat;
    const market::Fetch fetch;
    market::Act a{m, fields, asks, inv, open, nullptr, &fetch, "50x", &chat, {}, {}};
    market::open_kind(a, 14, 0);
    // The first look-up has to be at the front before the clicking goes on; otherwise kind 0 could
    // itself be clicked past and never asked. The next 39 clicks are meant to fall within the
    // front's 500 ms delay.
    ASSERT_TRUE(front->wait_requests(1, 10s));
    for (std::uint16_t k = 1; k < 40; ++k) market::open_kind(a, 14, k);
    std::vector<Fetched> got;
    for (int i = 0; i < 3000 && got.size() < 2; ++i) {
        std::this_thread::sleep_for(10ms);
        for (Fetched& f : drain(fetch)) got.push_back(std::move(f));
    }
    std::vector<std::string> paths;
    for (const testhttp::Request& r : front->requests()) paths.push_back(r.path);
    EXPECT_EQ(paths, (std::vector<std::string>{"/market/v2/item/14-0?server=50x", "/market/v2/item/14-39?server=50x"}));
    EXPECT_EQ(got.size(), 2u);
    EXPECT_TRUE(chat.strip.empty());
    // The look-up job may hold its worker a moment after its last answer.
    ASSERT_TRUE(support::eventually([] { return idle(web::Lane::player); }));

    // One promise holds up the jobs through copies of its shared future. Should an assertion end
    // the test early, the promise's destructor makes the future ready as well, so the workers are
    // not left waiting.
    std::promise<void> go;
    const std::shared_future<void> held = go.get_future().share();
    // Fills the running and the waiting places of the lane exactly. The lane takes this many jobs
    // when it starts out empty, and one look-up more then finds no place.
    for (std::size_t i = 0; i < web::PLAYER_WORKERS + web::PLAYER_WAITING; ++i)
        ASSERT_TRUE(web::background("held", [held] { held.wait(); }, web::Lane::player));
    market::open_kind(a, 14, 40);
    // The jobs are let go after the click, so the lane is still full when the look-up is turned
    // down. The chat line comes from the click itself, with no answer drained.
    go.set_value();
    ASSERT_EQ(chat.strip.size(), 1u);
    EXPECT_EQ(chat.strip[0].text, "Too many requests under way: the prices were not asked. Click the item again.");
    // Once the player's workers are free, the next click asks again.
    for (int i = 0; i < 3000 && !web::background("free", [] {}, web::Lane::player); ++i) std::this_thread::sleep_for(10ms);
    market::open_kind(a, 14, 41);
    EXPECT_TRUE(front->wait_requests(3, 10s));
}

// A server repeating the rules frame: without a talk with the clerk the market stays shut and
// nothing is asked; at the clerk, opening and closing over and over keeps one store fetch out
// at a time while the front is slow to answer.
TEST_F(Front, RepeatedRulesOpenTheMarketOnlyAtTheClerkWithOneStoreFetchOut) {
    // The delay keeps the first fetch out for longer than the rounds and the last wait are meant
    // to take, so a second request would mean two fetches out at once.
    serve({{"GET", "/market", [](const testhttp::Request&) { return testhttp::Reply{.status = 200, .body = "{}", .delay = 1500ms}; }}});
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(50ms));
    app.init_state<login::Screen>();
    app.init_resource<inventory::Inventory>();
    app.add_plugins(market::MarketPlugin{});
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Playing);
    app.update();
    market::Bytes rules{0xC2, 0, 52, 0x7C, 0x00};
    rules.resize(52);
    // Sends the rules once per frame, with the talk set or ended right before, so an update sees
    // the rules together with the talk as it stands in that frame.
    const auto flood = [&](int frames, bool talking) {
        for (int i = 0; i < frames; ++i) {
            auto& open = *app.world().resource_mut<windows::Open>();
            if (talking) open.npc = windows::Npc{"Market Clerk", 140, 120};
            else open.npc.reset();
            app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{rules}}});
            app.update();
        }
    };
    flood(30, false);
    EXPECT_FALSE(app.world().resource<market::Market>().open);
    std::this_thread::sleep_for(100ms);
    EXPECT_TRUE(front->requests().empty());
    // Each round opens at the clerk and closes as the talk ends.
    for (int round = 0; round < 10; ++round) {
        // The second frame shows that repeated rules leave an open market open. Ten rounds of
        // three 50 ms frames make 1.5 s of game time, far from the minute after which the lists
        // are asked again, so a request here comes from an opening.
        flood(2, true);
        EXPECT_TRUE(app.world().resource<market::Market>().open);
        flood(1, false);
    }
    ASSERT_TRUE(front->wait_requests(1, 5s));
    // Ten openings lie behind. The 200 ms give a second fetch time to show itself, and have to end
    // before the slow front answers the first.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(front->requests().size(), 1u);
}

}  // namespace
