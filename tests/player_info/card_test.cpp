// The player card: its commands and rows, their layout, the windows its buttons open, the
// replies of the web front, the request paths and bodies, and a real exchange with a front.
#include <gtest/gtest.h>

#include "engine/base/env.hpp"
#include "i18n/i18n.hpp"
#include "player_info/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/http/test_http.hpp"
#include "support/sandbox/threads.hpp"
#include "support/sandbox/wait.hpp"
#include "net/socket.hpp"
#include "web/web.hpp"

namespace {

using namespace player_info;
using cmdwin::Cmd;

// The store is handed over by address, so a Facts must not outlive the Facts_ it was made from.
// The tests change a member and call facts() again to see the new state.
struct Facts_ {
    hud::Stats stats;
    guild::Guild guild;
    party::Party party;
    trade::Store store;
    Facts facts() const { return {stats, guild, party, &store}; }
};

// The name is the same for each card, which matters to the reply tests: they match on "Rosk". The
// key is what ties a card to a store title, as in store.titles[7].
Card card_of(std::uint16_t key, bool ours = false) {
    Card c;
    c.name = "Rosk";
    c.key = key;
    c.ours = ours;
    return c;
}

// Drops the second half of each entry, so that a comparison looks at which commands there are and
// in what order, and at nothing else.
std::vector<Cmd> cmds(const std::vector<Entry>& e) {
    std::vector<Cmd> out;
    for (const auto& [c, _] : e) out.push_back(c);
    return out;
}

TEST(CardCommands, AStoreOwnerGetsBuyFirstAndAMasterTheGuildCommands) {
    Facts_ f;
    f.stats.level = 50;
    EXPECT_EQ(cmds(commands(card_of(7), f.facts())),
              (std::vector<Cmd>{Cmd::Trade, Cmd::Party, Cmd::Join, Cmd::Whisper, Cmd::Friend, Cmd::Follow, Cmd::Guild, Cmd::Duel}));
    // A title under the card's own key adds Buy in front, and the guild place adds four more at
    // the end: 8 + 1 + 4 = 13.
    f.store.titles[7] = "cheap wings";
    f.guild.own = guild::Place{1, 128};
    const auto all = cmds(commands(card_of(7), f.facts()));
    ASSERT_EQ(all.size(), 13u);
    EXPECT_EQ(all.front(), Cmd::Buy);
    EXPECT_EQ(all.back(), Cmd::Soccer);
    // The hero's own card has no commands, even with the store title and the guild place still
    // set.
    EXPECT_TRUE(commands(card_of(512, true), f.facts()).empty());
}

TEST(CardLayout, RowsLinesAndHeights) {
    Facts_ f;
    f.stats.level = 50;
    const auto eight = commands(card_of(7), f.facts());
    // Rows step by 31 from 88 down: 88 + 7 * 31 + 51 = 356 for eight commands.
    const Layout desk = lay_out(stack(false, std::nullopt, eight, 2), false);
    EXPECT_EQ(desk.height, 88 + 7 * 31 + 51);
    EXPECT_EQ(desk.width, 240);

    f.store.titles[7] = "t";
    const auto nine = commands(card_of(7), f.facts());
    const Layout store = lay_out(stack(false, std::nullopt, nine, 2), false);
    // Two other buttons come before the commands, so the ninth command is at index 10. Commands
    // stand in pairs, and an odd last one is centred alone on its row: 71.5 + 97 / 2 = 120, half
    // of the width of 240. Its top is 88 + 62 + 124 = 274, below the two rows above the commands
    // and their four full rows.
    const Placed& ninth = store.buttons[2 + 8];
    EXPECT_EQ(ninth.w, 97);
    EXPECT_EQ(ninth.x, 71.5f);
    EXPECT_EQ(ninth.y, 88 + 2 * 31 + 4 * 31);

    Public pub;
    pub.shows_equipment = pub.shows_stall = true;
    pub.showcase = 3;
    // Both inputs change between the two calls. With true and a count of 3 the list has Stall and
    // neither Commend nor Report; with false and no count it is the other way round, though
    // shows_stall stays true throughout.
    EXPECT_EQ(buttons(true, pub), (std::vector<Btn>{{Btn::Profile{}}, {Btn::Gear{}}, {Btn::Stall{3}}}));
    pub.showcase.reset();
    EXPECT_EQ(buttons(false, pub), (std::vector<Btn>{{Btn::Profile{}}, {Btn::Commend{}}, {Btn::Gear{}}, {Btn::Report{}}}));
}

TEST(CardTables, ReasonsAndKinds) {
    support::TableDigest why;
    constexpr std::array<std::string_view, 8> KEYS = {
        "player_info.why_trade_level", "player_info.why_not_leader",    "player_info.why_in_guild",
        "player_info.why_not_master",  "player_info.why_we_not_master", "player_info.why_no_guild",
        "player_info.why_duel_level",  "player_info.why_in_party"};
    // The index is both the Why value and the place in KEYS, so the array must keep the enum's
    // order. A new reason needs its key here and a higher bound, and then a new digest.
    for (std::uint8_t w = 0; w < 8; ++w) why.row(cmdwin::word(cmdwin::Why(w)), KEYS[w], player_info::why(cmdwin::Why(w)));
    EXPECT_TRUE(why.check("ed83e581a36349c9"));
    support::TableDigest kinds;
    for (const KindRow& k : KINDS) {
        // The English text kept in the row must equal what the translation table gives for its
        // key, so a wording change has to be made in both places.
        EXPECT_EQ(i18n::tr(k.key), k.english) << k.key;
        kinds.row(word(k.pick), k.kind, k.key, kind_label(k.pick, k.kind));
    }
    EXPECT_TRUE(kinds.check("40a786d15fe81a48"));
}

// Each test gets a new fixture, so the chat strip starts empty and its size can be counted
// exactly. The card is Rosk's; a reply that names Tarn is about somebody else.
class Windows : public ::testing::Test {
protected:
    ui::Panes panes;
    Card card = card_of(7);
    chat::ChatLog log;
};

TEST(CardPlaces, TheEquipmentWindowAndThePickerOpenBesideTheCardWhereTheyFit) {
    // The first and last numbers of a span are the card's left and right edges. The window is 250
    // wide with a gap of 4: 370 + 4 = 374, and 374 + 250 = 624 still fits in 640. For the card at
    // 400 to 640 the right side has no room, so it goes left: 400 - 4 - 250 = 146.
    EXPECT_EQ(gear_x(Span{130, 50, 370}), 374);
    EXPECT_EQ(gear_x(Span{160, 50, 400}), 0) << "404 + 250 is past 640 and 160 - 254 below 0";
    EXPECT_EQ(gear_x(Span{400, 50, 640}), 146);
    EXPECT_EQ(gear_x(std::nullopt), 324);
    EXPECT_EQ(pick_x(Span{130, 50, 370}, false), 374);
    // The picker is 190 wide, so on the left it starts at 400 - 4 - 190 = 206.
    EXPECT_EQ(pick_x(Span{400, 50, 640}, false), 206);
    EXPECT_EQ(pick_x(std::nullopt, false), 324);
    // With the flag set the picker is centred over the card instead of placed beside it, though
    // the right side has room: the middle of 130 and 380 is 255, and 255 - 95 = 160.
    EXPECT_EQ(pick_x(Span{130, 50, 380}, true), 160);
}

TEST_F(Windows, RepliesChangeTheCardOnlyForItsPlayer) {
    card.kudos.busy = true;
    card.pick = Pick::Commend;
    panes.open(PICK, {0, 0}, {190, 274});
    handle(Reply{ReplyKinds::Sheet{"Tarn", Public{}}}, card, panes, &log);
    EXPECT_FALSE(card.answered) << "another player's profile is dropped";
    // The commendation did go to Tarn, so its chat line is printed, but the card now shows Rosk
    // and keeps waiting for its own answer: busy must stay set.
    handle(Reply{answered(web::Answer{200, R"({"counts": {"fair": 2}})"}, "Tarn", "fair", Pick::Commend, Op::Give)}, card,
           panes, &log);
    EXPECT_TRUE(card.kudos.busy);
    EXPECT_EQ(log.strip.back().text, "You commended Tarn: Fair trader");
    handle(Reply{answered(web::Answer{200, R"({"counts": {"fair": 2}, "mine": ["fair"]})"}, "Rosk", "", Pick::Commend,
                          Op::Read)},
           card, panes, &log);
    EXPECT_TRUE(card.kudos.loaded);
    EXPECT_FALSE(card.kudos.busy);
    EXPECT_EQ(card.kudos.mine, std::vector<std::string>{"fair"});
    EXPECT_EQ(log.strip.size(), 1u) << "a read prints nothing";
    // A 404 means that the player takes no commendations, so the pick is cleared and its window
    // closed, and the chat says why.
    handle(Reply{ReplyKinds::Answer{web::Answer{404, ""}, "Rosk", "", Pick::Commend, Op::Read, std::nullopt}}, card, panes, &log);
    EXPECT_FALSE(card.pick);
    EXPECT_FALSE(panes.is_open(PICK));
    EXPECT_EQ(log.strip.back().text, "Rosk doesn't take Kudos (their wiki settings).");
}

TEST_F(Windows, AReportsAnswerIsItsReasonTheFrontsShortWordOrNotSent) {
    struct Case {
        web::Result result;
        std::string kind, line;
    };
    // A known kind is printed with its label and an unknown one as it came. A failed answer's body
    // is shown up to 159 bytes; from 160 on, when it is only white space, or when no answer came
    // at all, the general line takes its place.
    const Case cases[] = {
        {web::Answer{200, ""}, "name", "You reported Rosk: Offensive name"},
        {web::Answer{200, ""}, "weird", "You reported Rosk: weird"},
        {web::Answer{500, std::string(159, 'x')}, "scam", std::string(159, 'x')},
        {web::Answer{500, std::string(160, 'x')}, "scam", "That didn't go through. Try again in a minute."},
        {web::Answer{500, " \n\t "}, "scam", "That didn't go through. Try again in a minute."},
        {std::unexpected(std::string("no front service")), "scam", "That didn't go through. Try again in a minute."},
    };
    for (const Case& c : cases) {
        handle(Reply{ReplyKinds::Answer{c.result, "Rosk", c.kind, Pick::Report, Op::Give, std::nullopt}}, card, panes, &log);
        EXPECT_EQ(log.strip.back().text, c.line);
    }
}

TEST(CardRequests, RealmPathAndBody) {
    // The realm changes between 999 and 1000, which is why the requests below, made with 0, go to
    // 50x.
    EXPECT_EQ(realm(999), "50x");
    EXPECT_EQ(realm(1000), "1x");
    // Escaping works byte by byte. The slash must be escaped too, or the name would split into two
    // path segments.
    EXPECT_EQ(segment("Ro sk/1~"), "Ro%20sk%2F1~");
    EXPECT_EQ(segment("\xC3\xA9"), "%C3%A9");
    // One field a line, with the name unescaped, unlike in the path. Undo puts a minus before the
    // kind, and Read leaves the last line empty even when a kind is passed.
    EXPECT_EQ(body("acc", "pw", "50x", "Rosk", Op::Undo, "fair"), "acc\npw\n50x\nRosk\n-fair");
    EXPECT_EQ(body("acc", "pw", "1x", "Rosk", Op::Read, "fair"), "acc\npw\n1x\nRosk\n");
}

TEST(CardRequests, TheProfileAndShowcaseComeFromTheFrontAndAKudosIsPosted) {
    auto srv = testhttp::Server::start([](const testhttp::Request& r) {
        if (r.path == "/wiki-sync/50x/Ro%20sk") return testhttp::Reply{200, R"({"equipped": [], "kudos": 1})"};
        if (r.path == "/stall/50x/Ro%20sk") return testhttp::Reply{200, R"({"items": 3})"};
        if (r.path == "/kudos") return testhttp::Reply{200, R"({"counts": {"helpful": 1}, "mine": ["helpful"]})"};
        return testhttp::Reply{404, ""};
    });
    ASSERT_TRUE(srv);
    env::Scoped front("VORN_FRONT", (*srv)->host_port());
    Link link;
    ask_profile(link, 0, "Ro sk");
    send(link, std::pair<std::string, std::string>{"acc", "secret"}, 0, Pick::Commend, Op::Give, "Ro sk", "helpful");
    send(link, std::nullopt, 0, Pick::Commend, Op::Give, "Ro sk", "helpful");
    ASSERT_TRUE((*srv)->wait_requests(3, std::chrono::seconds(10)));
    Card card;
    card.name = "Ro sk";
    ui::Panes panes;
    chat::ChatLog log;
    // Three requests bring two replies: the profile and the showcase count arrive together in one
    // sheet, and the commendation in its own answer.
    for (int got = 0; got < 2;) {
        auto r = link.inbox->rx.recv_timeout(std::chrono::seconds(10));
        ASSERT_TRUE(r);
        handle(std::move(*r), card, panes, &log);
        ++got;
    }
    ASSERT_TRUE(card.public_);
    EXPECT_EQ(card.public_->showcase, 3u);
    EXPECT_TRUE(card.kudos.loaded);
    const auto reqs = (*srv)->requests();
    ASSERT_EQ(reqs.size(), 3u) << "no account, no request";
    const auto post = std::ranges::find(reqs, std::string("/kudos"), &testhttp::Request::path);
    ASSERT_NE(post, reqs.end());
    EXPECT_EQ(post->body, "acc\nsecret\n50x\nRo sk\nhelpful");
}

// Cards opened on player after player while the front takes the connections and never
// answers: the requests wait on the few workers of the player's own lane, not a thread each,
// and those past its queue are answered at once as dropped, which the card's chat line says,
// so no card waits for a request that never went.
TEST(CardRequests, AFloodOfCardsRunsOnAFewWorkersAndTheRestAreAnsweredAtOnce) {
    // The lane is the whole process's: an earlier flood's requests still under way would take
    // its room, and once this front is set they would wait on it too.
    ASSERT_TRUE(support::eventually([] { return web::under_way(web::Lane::player) == 0; }));
    // Port 0 lets the system choose a free port. Nothing in the test accepts from this listener,
    // so a request that reaches it gets no reply.
    auto front = net::Listener::open(0);
    ASSERT_TRUE(front) << front.error();
    env::Scoped at("VORN_FRONT", "127.0.0.1:" + std::to_string(front->port()));
    const std::size_t before = support::thread_count();
    Link link;
    std::size_t most = 0;
    for (int i = 0; i < 300; ++i) {
        ask_profile(link, 0, "Rosk" + std::to_string(i));
        most = std::max(most, support::thread_count());
    }
    EXPECT_LE(most, before + web::PLAYER_WORKERS + 2);
    std::size_t answered = 0;
    Card card;
    ui::Panes panes;
    chat::ChatLog log;
    // try_recv does not wait, so this counts just the replies that are already there when the
    // flood ends. Requests being worked on or queued have none yet, hence the subtraction below.
    while (auto r = link.inbox->rx.try_recv()) {
        const auto* sheet = std::get_if<ReplyKinds::Sheet>(&*r);
        ASSERT_TRUE(sheet);
        EXPECT_FALSE(sheet->public_);
        EXPECT_TRUE(sheet->dropped);
        // The card takes the name of each reply, because a sheet for another player would be
        // dropped without its chat line. The sheet points into *r, so the name has to be copied
        // before r is moved from.
        card.name = sheet->name;
        handle(std::move(*r), card, panes, &log);
        ++answered;
    }
    EXPECT_EQ(answered, 300 - web::PLAYER_WORKERS - web::PLAYER_WAITING);
    ASSERT_FALSE(log.strip.empty());
    EXPECT_EQ(log.strip.back().text, "Too many requests under way: the card's page was not asked. Open it again.");
    // The front closes as the test ends: the waiting requests fail and give the workers back.
}

}  // namespace
