// The small world over loopback, met by the client's own session thread: characters are
// created, refused, deleted and selected; the dwellers come into view and walk their squares;
// the hero's step and a chat line come back; script frames arrive; the accounts outlive the
// line; the monsters take hits, die, give experience, leave and come back; an elf's arrows
// are counted down and reloaded from the bag; the hero's skills come on entering, and casts
// are echoed and hit; the standing player whispers and whispers back; the hunting helper's
// settings are kept, its start and stop answered and its minutes charged.
#include "support/server/world.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <thread>

#include <fmt/format.h>

#include "net/line.hpp"
#include "support/server/cards_world.hpp"
#include "support/server/castle_world.hpp"
#include "support/server/events_world.hpp"
#include "support/server/fortress_world.hpp"
#include "support/server/quest_world.hpp"
#include "support/server/tower_world.hpp"
#include "support/server/looks2_world.hpp"
#include "support/server/hunt_world.hpp"
#include "support/server/party.hpp"
#include "support/server/chaos_world.hpp"
#include "support/server/guild.hpp"
#include "support/server/market_world.hpp"
#include "support/server/sample_options.hpp"
#include "support/server/timeline.hpp"
#include "support/server/weapons_world.hpp"
#include "support/server/map_fx_world.hpp"
#include "support/server/model_looks_world.hpp"
#include "support/server/monster_looks_world.hpp"
#include "support/server/rirevo_world.hpp"
#include "support/server/twins_world.hpp"

namespace {

using namespace net_test;
using namespace testserver;
using net::Event;

WorldOptions quick(std::vector<TimedFrame> script = {}) {
    WorldOptions o;
    o.script = std::move(script);
    o.appear_after = 100ms;
    o.walk_every = 150ms;
    o.tick = 10ms;
    return o;
}

std::unique_ptr<Server> serve(std::shared_ptr<Accounts> accounts, WorldOptions options = quick()) {
    Config c;
    c.game = small_world(std::move(accounts), std::move(options));
    auto s = Server::start(std::move(c));
    EXPECT_TRUE(s) << s.error();
    return std::move(*s);
}

std::vector<std::string> names(const Event::CharList& l) {
    std::vector<std::string> out;
    for (const auto& c : l.chars) out.push_back(c.name);
    return out;
}

// Events of `line` until `done` holds for what came (the events in order); false on time-out.
bool gather(Line& line, std::vector<Event>& got, const std::function<bool(const std::vector<Event>&)>& done,
            std::chrono::milliseconds wait = 3000ms) {
    const auto end = std::chrono::steady_clock::now() + wait;
    while (!done(got)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        auto e = line.next(left);
        if (!e) return false;
        got.push_back(std::move(*e));
    }
    return true;
}

template <class T>
std::vector<T> all(const std::vector<Event>& got) {
    std::vector<T> out;
    for (const auto& e : got)
        if (auto* t = std::get_if<T>(&e)) out.push_back(*t);
    return out;
}

std::unique_ptr<Line> logged_in(const Server& server, const std::string& account) {
    auto line = Line::start(server.address());
    EXPECT_TRUE(line->status("connected"));
    line->login(account);
    return line;
}

TEST(SmallWorld, CharactersAreCreatedRefusedDeletedAndKeptForTheNextLine) {
    auto accounts = std::make_shared<Accounts>("Ayla");
    {
        auto server = serve(accounts);
        auto line = logged_in(*server, "hero");
        auto list = line->until<Event::CharList>();
        ASSERT_TRUE(list);
        EXPECT_THAT(names(*list), ::testing::ElementsAre("Ayla"));

        line->command(net::Cmd{net::Cmd::Create{"Mira", 12}});
        list = line->until<Event::CharList>();
        ASSERT_TRUE(list);
        ASSERT_THAT(names(*list), ::testing::ElementsAre("Ayla", "Mira"));
        EXPECT_EQ(list->chars[1].class_, 4u) << "the class asked for (code 12)";
        EXPECT_EQ(list->chars[1].level, 1);

        for (const char* refused : {"Ayla", "Mo", "Far too long", "has space"}) {
            line->command(net::Cmd{net::Cmd::Create{refused, 4}});
            EXPECT_TRUE(line->until<Event::CreateFailed>()) << refused;
        }
        line->command(net::Cmd{net::Cmd::Create{"Nobody", 7}});
        EXPECT_TRUE(line->until<Event::CreateFailed>()) << "no such class code";
        line->command(net::Cmd{net::Cmd::Create{"Nobody", 20}});
        EXPECT_TRUE(line->until<Event::CreateFailed>()) << "no sixth class";

        line->command(net::Cmd{net::Cmd::Delete{"Ayla", "not-the-pass"}});
        auto refused = line->until<Event::Raw>();
        ASSERT_TRUE(refused);
        EXPECT_EQ(refused->frame, c1(0xF3, 0x02, {2})) << "a wrong password deletes nothing";
        line->command(net::Cmd{net::Cmd::Delete{"Ayla", PASSWORD}});
        list = line->until<Event::CharList>();
        ASSERT_TRUE(list);
        EXPECT_THAT(names(*list), ::testing::ElementsAre("Mira"));
    }
    // The next client finds the account as it was left; another account gets the free first name.
    for (auto [account, want] : {std::pair{"hero", "Mira"}, {"other", "Ayla"}}) {
        auto server = serve(accounts);
        auto line = logged_in(*server, account);
        auto list = line->until<Event::CharList>();
        ASSERT_TRUE(list);
        EXPECT_THAT(names(*list), ::testing::ElementsAre(want)) << account;
        EXPECT_EQ(list->chars[0].class_, std::string(want) == "Mira" ? 4u : 1u) << "the class kept";
    }
    EXPECT_THAT(accounts->list("other"), ::testing::SizeIs(1));
}

TEST(SmallWorld, AnAccountKeepsThePasswordItWasMadeWith) {
    auto accounts = std::make_shared<Accounts>("Ayla");
    accounts->add("guest", "guest");
    struct Case {
        const char* account;
        const char* password;
        bool in;
    };
    constexpr Case CASES[] = {
        {"guest", "guest", true}, {"guest", "Guest", false}, {"guest", "", false},
        {"hero", PASSWORD, true},  // made here
        {"hero", "other", false},   {"hero", PASSWORD, true},
    };
    for (const auto& c : CASES) {
        auto server = serve(accounts);
        auto line = Line::start(server->address());
        ASSERT_TRUE(line->status("connected"));
        line->command(net::Cmd{net::Cmd::Login{c.account, c.password}});
        if (c.in) {
            EXPECT_TRUE(line->until<Event::CharList>()) << c.account << " / " << c.password;
        } else {
            auto r = line->until<Event::Refused>();
            ASSERT_TRUE(r) << c.account << " / " << c.password;
            EXPECT_EQ(r->text, "Wrong password.");
        }
    }
}

TEST(SmallWorld, TheHeroEntersSeesTheDwellersWalkAndIsAnswered) {
    const Bytes put{0xC1, 0x07, 0x15, 0x01, 0x01, 0x90, 0x91};
    auto server = serve(std::make_shared<Accounts>("Ayla"), quick({{250ms, put}}));
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    auto w = line->until<Event::EnteredWorld>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->map, WORLD_MAP);
    EXPECT_EQ(w->x, WORLD_START_X);
    EXPECT_EQ(w->y, WORLD_START_Y);

    // Every dweller comes into view and walks two legs of its square.
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::Walk>(g).size() >= 2 * WORLD_DWELLERS.size(); }));
    std::vector<Event::InView> seen, players;
    for (const auto& v : all<Event::InView>(got)) (v.kind ? seen : players).push_back(v);
    ASSERT_EQ(seen.size(), WORLD_DWELLERS.size());
    ASSERT_EQ(players.size(), 1u) << "the player standing by";
    EXPECT_EQ(players[0].id, WORLD_PLAYER_ID);
    EXPECT_EQ(players[0].name, std::string(WORLD_PLAYER_NAME));
    EXPECT_EQ(players[0].x, WORLD_PLAYER_X);
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].id, WORLD_DWELLERS[i].id);
        EXPECT_EQ(seen[i].kind, WORLD_DWELLERS[i].number);
        EXPECT_EQ(seen[i].x, WORLD_DWELLERS[i].x);
        EXPECT_EQ(seen[i].y, WORLD_DWELLERS[i].y);
    }
    const auto walks = all<Event::Walk>(got);
    for (std::size_t k = 0; k < walks.size(); ++k) {
        const std::size_t i = k % WORLD_DWELLERS.size(), n = k / WORLD_DWELLERS.size();
        const auto from = dweller_tile(i, n), to = dweller_tile(i, n + 1);
        EXPECT_EQ(walks[k].id, WORLD_DWELLERS[i].id);
        EXPECT_EQ(walks[k].bytes, (std::array<std::uint8_t, 4>{from[0], from[1], to[0], to[1]})) << k;
        const int dx = int(to[0]) - int(from[0]), dy = int(to[1]) - int(from[1]);
        EXPECT_EQ(std::abs(dx) + std::abs(dy), WORLD_ROUND) << "one side of the square a walk";
        EXPECT_LE(std::abs(int(to[0]) - WORLD_START_X) + std::abs(int(to[1]) - WORLD_START_Y), 12) << "near the hero";
    }
    const auto moved = all<Event::Moved>(got);
    ASSERT_EQ(moved.size(), 1u) << "the script's frame";
    EXPECT_EQ(moved[0].who, 0x0101);
    EXPECT_EQ(moved[0].x, 0x90);

    // A step east from the start and a chat line, as the client writes them.
    line->packets->send(Bytes{0xC1, 0x07, 0xD4, WORLD_START_X, WORLD_START_Y, 3 * 16 + 1, 3 * 16});
    Bytes chat{0xC1, 0, 0x00, 'Z', 'z', 0, 0, 0, 0, 0, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0};
    chat[1] = std::uint8_t(chat.size());
    line->packets->send(chat);
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::Chat>(g).empty(); }));
    const auto said = all<Event::Chat>(got);
    EXPECT_EQ(said[0].name, "Ayla") << "spoken by the hero";
    EXPECT_EQ(said[0].text, "hello");
    const Bytes echo{0xC1, 0x09, 0xD4, 0x02, 0x00, WORLD_START_X, WORLD_START_Y, WORLD_START_X + 1, WORLD_START_Y};
    bool echoed = false;
    for (const auto& r : all<Event::Raw>(got)) echoed = echoed || r.frame == echo;
    EXPECT_TRUE(echoed) << "the step comes back for the hero";
    EXPECT_THAT(server->wait(0ms), ::testing::ElementsAre("the scripts did not finish in time")) << "still serving";
}

// Everyone the sample world shows keeps an id of his own, on every map it plays: a second
// dweller on an id would replace the first in the client's view, and the server, which knows
// its NPCs by id, would answer a click on one with the other's window (the castle's Senior
// opening Sevina's quest).
TEST(SmallWorld, EveryoneOnEveryMapOfTheSampleWorldHasAnIdOfHisOwn) {
    const std::vector<Spot> maps{{},
                                 {EVENT_SPOTS[0].map, EVENT_SPOTS[0].x, EVENT_SPOTS[0].y},
                                 {EVENT_SPOTS[1].map, EVENT_SPOTS[1].x, EVENT_SPOTS[1].y},
                                 {EVENT_SPOTS[2].map, EVENT_SPOTS[2].x, EVENT_SPOTS[2].y},
                                 {DIZIZI_MAP, 128, 128},
                                 {CASTLE_MAP, CASTLE_X, CASTLE_Y},
                                 {FORTRESS_MAP, FORTRESS_X, FORTRESS_Y},
                                 {TOWER_SPOT.map, TOWER_SPOT.x, TOWER_SPOT.y},
                                 {WORLD_WARPS[1].map, WORLD_WARPS[1].x, WORLD_WARPS[1].y}};
    // Every map is played at once, each by a server and a line of its own.
    std::vector<std::unique_ptr<Server>> servers;
    std::vector<std::unique_ptr<Line>> lines;
    for (const Spot& at : maps) {
        WorldOptions o = sample_options(false, false);
        o.appear_after = 100ms;
        o.tick = 10ms;
        o.enter = at;
        servers.push_back(serve(std::make_shared<Accounts>("Ayla"), o));
        lines.push_back(logged_in(*servers.back(), "hero"));
        ASSERT_TRUE(lines.back()->until<Event::CharList>());
        lines.back()->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    }
    std::map<std::uint16_t, std::string> who;
    std::set<std::uint16_t> home;  // the ids of map 0
    for (std::size_t m = 0; m < maps.size(); ++m) {
        ASSERT_TRUE(lines[m]->until<Event::EnteredWorld>()) << "map " << maps[m].map;
        std::vector<Event> got;
        (void)gather(*lines[m], got, [](const auto&) { return false; }, m == 0 ? 3500ms : 1500ms);
        for (const auto& v : all<Event::InView>(got)) {
            const std::string as = v.name ? "player " + *v.name : "monster " + std::to_string(v.kind.value_or(0));
            const auto [it, fresh] = who.emplace(v.id, as + " on map " + std::to_string(maps[m].map));
            EXPECT_TRUE(it->second.starts_with(as + " on map")) << "id " << v.id << ": " << it->second << ", and " << as << " on map "
                                                                << maps[m].map;
            if (m == 0) home.insert(v.id);
        }
    }
    for (const std::uint16_t id : {WORLD_DWELLERS[2].id, WORLD_KEEPER.id, WORLD_GOBLIN.id, WORLD_GUILD_MASTER_ID, WORLD_CLERK.id,
                                   DUELLIST_ID, WEAPONS_ARCHER_ID, WORLD_SEVINA.id, WORLD_GATEWAY.id})
        EXPECT_TRUE(home.contains(id)) << "id " << id << " in view on map 0";
    EXPECT_GE(home.size(), 18u) << "the whole home world came into view";
    for (const Dweller& d : {CASTLE_SENIOR, CASTLE_STONE, DIZIZI_WARDED, DIZIZI_GATE})
        EXPECT_TRUE(who.contains(d.id)) << d.name << " in view on his map";
}

// Every id the worlds' tables give, the undrawn ones (the fortress's altars, known to the
// server by id) and those of maps no test visits together among them: two of them meet on one
// id only when they are the same dweller.
TEST(SmallWorld, EveryIdTheWorldsGiveBelongsToOneDweller) {
    std::vector<std::pair<std::uint16_t, std::string>> ids;
    const auto who = [&](std::uint16_t id, std::uint16_t number, std::string_view name) {
        ids.emplace_back(id, fmt::format("{} ({})", name, number));
    };
    const auto dweller = [&](const Dweller& d) { who(d.id, d.number, d.name); };
    who(WORLD_HERO_ID, 0, "the hero");
    who(WORLD_PLAYER_ID, 0, "Rosk");
    for (const Dweller& d : WORLD_DWELLERS) dweller(d);
    for (const Dweller& d : FORTRESS_NPCS) dweller(d);
    for (const Dweller& d : {WORLD_KEEPER, WORLD_BALL, WORLD_GOBLIN, WORLD_MESSENGER, WORLD_CHARON, DIZIZI_WARDED, DIZIZI_GATE,
                             FORTRESS_VIDAZOZ, FORTRESS_DAREZ, CASTLE_SENIOR, CASTLE_GUARD, CASTLE_KEEPER, CASTLE_LEVER,
                             CASTLE_CATAPULT, CASTLE_GATE_DOOR, CASTLE_STONE, WORLD_CLERK, LOOKS_KNIGHT, WORLD_SEVINA,
                             RIREVO_BOSS, WORLD_GATEWAY, TWIN_RED, TWIN_VIOLET})
        dweller(d);
    for (const LookDweller& d : LOOK_DWELLERS)
        who(d.id, d.number, d.number == WORLD_CHARON.number ? WORLD_CHARON.name : "a look dweller");
    for (const Hunted& m : HUNT_MONSTERS) who(m.id, m.number, "a hunted monster");
    who(CASTLE_GATE, CASTLE_GATE_DOOR.number, CASTLE_GATE_DOOR.name);
    who(DUELLIST_ID, 0, DUELLIST_NAME);
    who(WORLD_GUILD_MASTER_ID, 0, "the guild master");
    who(HUNT_SUMMON_ID, HUNT_SUMMON_KIND, "the hero's summon");
    who(HUNT_LEADER_ID, 0, HUNT_LEADER);
    who(HUNT_STRANGER_ID, 0, HUNT_STRANGER);
    who(FX_SKELETON_ID, 0, "the map effects' skeleton");
    who(FX_GOLEM_ID, 0, "the map effects' golem");
    who(FX_CORVAN_ID, 0, "the map effects' Corvan");
    who(RIVIDA_RIDER_ID, 0, RIDER_NAME);
    who(TINTED_PLAYER_ID, 0, TINTED_NAME);
    who(WEAPONS_ARCHER_ID, 0, "the weapons' archer");
    std::map<std::uint16_t, std::string> first;
    for (const auto& [id, as] : ids) {
        const auto [it, fresh] = first.emplace(id, as);
        EXPECT_EQ(it->second, as) << fmt::format("id {:#06x}", id);
    }
}

TEST(SmallWorld, AWarpToAListedEntryMovesTheHero) {
    auto server = serve(std::make_shared<Accounts>("Ayla"));
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 99, 0});  // no such entry: no answer
    line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 2, 0});
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) {
        for (const auto& m : all<Event::Moved>(g))
            if (!m.who) return true;
        return false;
    }));
    std::vector<Event::Moved> hero;
    for (const auto& m : all<Event::Moved>(got))
        if (!m.who) hero.push_back(m);
    ASSERT_EQ(hero.size(), 1u);
    EXPECT_EQ(hero[0].map, WORLD_WARPS[0].map);
    EXPECT_EQ(hero[0].x, WORLD_WARPS[0].x);
    EXPECT_EQ(hero[0].y, WORLD_WARPS[0].y);
    EXPECT_FALSE(hero[0].map_flag) << "Dodiduze is the map the hero is on";
    EXPECT_EQ(warped(WORLD_WARPS[1])[4], 1) << "Noria is another";
}

// The hero's own moves (teleports of no one else) among `got`.
std::vector<Event::Moved> hero_moves(const std::vector<Event>& got) {
    std::vector<Event::Moved> out;
    for (const auto& m : all<Event::Moved>(got))
        if (!m.who) out.push_back(m);
    return out;
}

TEST(SmallWorld, HeroesEnterWhereTheyAreToldAndAWarpLeavesThatMap) {
    auto accounts = std::make_shared<Accounts>("Ayla");
    ASSERT_TRUE(accounts->create("hero", "Rovan", 0));
    WorldOptions o = quick();
    o.enter = {7, 100, 110};
    o.enter_as["Rovan"] = {3, 175, 110};
    auto server = serve(accounts, o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    struct Case {
        const char* name;
        Spot spot;
    };
    for (const Case& c : {Case{"Ayla", o.enter}, Case{"Rovan", o.enter_as["Rovan"]}}) {
        SCOPED_TRACE(c.name);
        line->command(net::Cmd{net::Cmd::Select{c.name}});
        auto w = line->until<Event::EnteredWorld>();
        ASSERT_TRUE(w);
        EXPECT_EQ((Spot{w->map, w->x, w->y}), c.spot);
        // Off the home map the dwellers stay away; a warp home is a move to another map, where
        // they are.
        std::vector<Event> got;
        EXPECT_FALSE(gather(*line, got, [](const auto& g) { return !all<Event::InView>(g).empty(); }, 400ms))
            << "nobody comes into view off the home map";
        line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 2, 0});
        ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !hero_moves(g).empty(); }));
        EXPECT_TRUE(hero_moves(got)[0].map_flag) << "from map " << c.spot.map << " to Dodiduze";
        EXPECT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::InView>(g).size() == 4; }))
            << "the home map's people come into view";
        line->packets->send(Bytes{0xC3, 0x05, 0xF1, 0x02, 0x01});
        ASSERT_TRUE(line->until<Event::CharList>());
    }
}

// The ids of the world's dwellers and its standing player that `got` shows coming into view.
std::set<std::uint16_t> town_in_view(const std::vector<Event>& got) {
    std::set<std::uint16_t> town;
    for (const auto& v : all<Event::InView>(got))
        if (v.id == WORLD_PLAYER_ID || std::ranges::any_of(WORLD_DWELLERS, [&](const Dweller& d) { return d.id == v.id; }))
            town.insert(v.id);
    return town;
}

// Away on Noria nobody of the town walks or comes into view (the client forgot them with the
// town); back home by the Move list they all come into view again and walk on.
TEST(SmallWorld, AWarpAwayAndHomeBringsTheTownsPeopleIntoViewAgain) {
    auto server = serve(std::make_shared<Accounts>("Ayla"));
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return town_in_view(g).size() == 4 && !all<Event::Walk>(g).empty(); }));

    line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 3, 0});  // Noria
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !hero_moves(g).empty(); }));
    EXPECT_EQ(hero_moves(got)[0].map, WORLD_WARPS[1].map);
    got.clear();
    (void)gather(*line, got, [](const auto&) { return false; }, 500ms);
    EXPECT_TRUE(all<Event::Walk>(got).empty()) << "the town walks out of the hero's view";
    EXPECT_TRUE(town_in_view(got).empty());

    line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 2, 0});  // Dodiduze
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return town_in_view(g).size() == 4 && !all<Event::Walk>(g).empty(); }))
        << town_in_view(got).size() << " of the town in view again";
    EXPECT_TRUE(hero_moves(got)[0].map_flag) << "home from another map";
}

// Sevina's quest counts every Hound the hero kills: the one walking by the well and the
// hunting ground's beside the town alike.
TEST(SmallWorld, EveryHoundTheHeroKillsCountsForSevinasQuest) {
    WorldOptions o = quick();
    o.quests = true;
    o.hunt = true;
    o.walk_every = 0ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    const Hunted& ground = HUNT_MONSTERS[1];
    const Dweller& well = WORLD_DWELLERS[1];
    ASSERT_EQ(ground.number, WORLD_QUEST_PREY);
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) {
        const auto v = all<Event::InView>(g);
        return std::ranges::any_of(v, [&](const auto& e) { return e.id == ground.id; }) &&
               std::ranges::any_of(v, [&](const auto& e) { return e.id == well.id; });
    }, 3000ms));
    // Whether `got` holds the kill count `kills` (C1 A4).
    const auto counted = [](std::uint32_t kills) {
        return [frame = quest_kills_frame(0, WORLD_QUEST_PREY, kills)](const std::vector<Event>& g) {
            return std::ranges::any_of(all<Event::Raw>(g), [&](const Event::Raw& r) { return r.frame == frame; });
        };
    };
    line->packets->send(Bytes{0xC1, 0x05, 0xA2, 0x00, 0x01});  // takes the quest
    got.clear();
    ASSERT_TRUE(gather(*line, got, counted(0)));
    for (const auto& [id, kills] : {std::pair{ground.id, 1u}, std::pair{well.id, 2u}}) {
        SCOPED_TRACE(id);
        for (int i = 0; i < 10; ++i) line->packets->send(Bytes{0xC1, 0x07, 0x11, std::uint8_t(id >> 8), std::uint8_t(id), 0x78, 0x00});
        got.clear();
        EXPECT_TRUE(gather(*line, got, counted(kills)));
    }
}

// A rule answers before the world does: a request it knows and one it does not.
TEST(SmallWorld, RulesAnswerTheRequestsTheyMatch) {
    const Bytes to_aida{0xC3, 0x09, 0x1C, 0x0F, 0x01, 0x00, 0x21, 0x80, 0x80};
    const Bytes notice{0xC1, 0x05, 0xBF, 0x0B, 0x01};
    WorldOptions o = quick();
    o.rules = {{{0xC1, std::nullopt, 0x8E, 0x02}, {to_aida}}, {{0xC1, std::nullopt, 0xBF, 0x0A}, {notice, notice}}};
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    line->packets->send(Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 2, 0});  // the world's own Dodiduze
    line->packets->send(Bytes{0xC1, 0x05, 0xBF, 0x0A, 0x01});              // unknown to the world
    std::vector<Event> got;
    const auto notices = [&](const std::vector<Event>& g) {
        return std::ranges::count_if(all<Event::Raw>(g), [&](const Event::Raw& r) { return r.frame == notice; });
    };
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return !hero_moves(g).empty() && notices(g) == 2; }));
    const auto moved = hero_moves(got);
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].map, std::optional<std::uint16_t>(33)) << "the rule's answer, not the Move list's";
}

TEST(SmallWorld, BackToSelectAndInAgainShowsTheDwellersAgain) {
    auto server = serve(std::make_shared<Accounts>("Ayla"));
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    for (int round = 0; round < 2; ++round) {
        line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
        ASSERT_TRUE(line->until<Event::EnteredWorld>()) << round;
        std::vector<Event> got;
        ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::InView>(g).size() == 4; })) << round;
        line->packets->send(Bytes{0xC3, 0x05, 0xF1, 0x02, 0x01});
        ASSERT_TRUE(line->until<Event::CharList>()) << round;
    }
}

TEST(SmallWorld, TheStandingPlayerWhispersOnceAndWhispersBackToHisName) {
    WorldOptions o = quick();
    o.whisper_after = 150ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    const Bytes first = whisper_frame(WORLD_PLAYER_NAME, WORLD_WHISPER);
    const Bytes back = whisper_frame(WORLD_PLAYER_NAME, WORLD_WHISPER_BACK);
    auto count = [](const std::vector<Event>& g, const Bytes& f) {
        return std::ranges::count_if(all<Event::Raw>(g), [&](const Event::Raw& r) { return r.frame == f; });
    };
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return count(g, first) > 0; }));
    // A whisper as the client writes it: C1, length, 02, the name in 10 bytes, the text, a zero.
    auto whisper = [](std::string_view to) {
        Bytes f{0xC1, 0, 0x02};
        f.resize(13, 0);
        std::copy(to.begin(), to.end(), f.begin() + 3);
        for (char c : std::string_view("hi")) f.push_back(std::uint8_t(c));
        f.push_back(0);
        f[1] = std::uint8_t(f.size());
        return f;
    };
    line->packets->send(whisper("Nobody"));
    line->packets->send(whisper("rOSK"));
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return count(g, back) > 0; }));
    line->packets->send(whisper("Rosk"));
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return count(g, back) > 1; }));
    EXPECT_EQ(count(got, first), 1) << "his own whisper goes once";
    EXPECT_EQ(first[2], 0x02);
    EXPECT_EQ(std::string(first.begin() + 3, first.begin() + 7), WORLD_PLAYER_NAME);
}

// A client that reports its clock gets the world's timed frames by that clock: a slow one,
// whose clock stands still while the wall clock runs on, gets the whisper only once its own
// clock has come to it.
TEST(SmallWorld, TheWorldKeepsToTheClockTheClientReports) {
    WorldOptions o = quick();
    o.whisper_after = 600ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    line->packets->send(clock_frame(3000ms));
    const Bytes whisper = whisper_frame(WORLD_PLAYER_NAME, WORLD_WHISPER);
    const auto whispered = [&](const std::vector<Event>& g) {
        return std::ranges::any_of(all<Event::Raw>(g), [&](const Event::Raw& r) { return r.frame == whisper; });
    };
    std::vector<Event> got;
    EXPECT_FALSE(gather(*line, got, whispered, 1500ms)) << "a second and a half of the wall clock, none of the client's";
    line->packets->send(clock_frame(3500ms));
    EXPECT_TRUE(gather(*line, got, whispered));
}

// The hero's attacks (C1 07 11) on the Hound until it dies, then on the dead Hound and the NPC.
TEST(SmallWorld, MonstersTakeHitsDieGiveExperienceAndComeBack) {
    WorldOptions o = quick();
    o.walk_every = 0ms;
    o.corpse_for = 100ms;
    o.back_after = 300ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::InView>(g).size() == 4; }));
    const Dweller& hound = WORLD_DWELLERS[1];
    const Bytes attack{0xC1, 0x07, 0x11, std::uint8_t(hound.id >> 8), std::uint8_t(hound.id), 0x78, 3};
    std::uint32_t dealt = 0;
    for (int swing = 0; dealt < WORLD_LIFE[1]; ++swing) {
        ASSERT_LT(swing, 10) << "the Hound never died";
        line->packets->send(attack);
        auto hit = line->until<Event::Hit>();
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->target, hound.id);
        EXPECT_GE(hit->amount, 1u);
        dealt += hit->amount;
        EXPECT_EQ(hit->detail != 0, dealt < WORLD_LIFE[1]) << "life left in 250ths, none at the end";
    }
    EXPECT_EQ(dealt, WORLD_LIFE[1]) << "the last hit takes what is left";
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::InView>(g).empty(); }));
    const auto deaths = all<Event::Death>(got);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0].victim, hound.id);
    EXPECT_EQ(deaths[0].killer, WORLD_HERO_ID);
    ASSERT_EQ(all<Event::ExpGained>(got).size(), 1u);
    EXPECT_EQ(all<Event::ExpGained>(got)[0].exp, WORLD_EXP[1]);
    ASSERT_EQ(all<Event::LeftView>(got).size(), 1u) << "the corpse leaves the view";
    EXPECT_EQ(all<Event::LeftView>(got)[0].ids, std::vector<std::uint16_t>{hound.id});
    EXPECT_EQ(all<Event::InView>(got)[0].id, hound.id) << "and comes back";
    EXPECT_TRUE(all<Event::Hit>(got).empty()) << "nothing answered meanwhile";

    // The NPC cannot be fought: no answer, as for an unknown id.
    const Dweller& smith = WORLD_DWELLERS[2];
    line->packets->send(Bytes{0xC1, 0x07, 0x11, std::uint8_t(smith.id >> 8), std::uint8_t(smith.id), 0x78, 3});
    line->packets->send(attack);
    auto hit = line->until<Event::Hit>();
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->target, hound.id) << "the next answer is the Hound's, whole again";
}

TEST(SmallWorld, TheHeroGetsItsSkillsAndCastsAreEchoedAndHit) {
    WorldOptions o = quick();
    o.walk_every = 0ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    auto list = line->until<Event::Skills>();
    ASSERT_TRUE(list);
    std::vector<std::pair<std::uint8_t, std::uint16_t>> want;
    for (const Known& k : WORLD_SKILLS) want.emplace_back(k.position, k.skill);
    EXPECT_EQ(list->list, want);
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::InView>(g).size() == 4; }));

    const Dweller& bull = WORLD_DWELLERS[0];
    line->packets->send(Bytes{0xC3, 0x07, 0x19, 0x00, 0x03, std::uint8_t(bull.id >> 8), std::uint8_t(bull.id)});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::Hit>(g).empty(); }));
    const auto echoes = all<Event::SkillUsed>(got);
    ASSERT_EQ(echoes.size(), 1u);
    EXPECT_EQ(echoes[0].skill, 3);
    EXPECT_EQ(echoes[0].caster, WORLD_HERO_ID);
    EXPECT_EQ(echoes[0].target, bull.id);
    EXPECT_EQ(all<Event::Hit>(got)[0].target, bull.id);

    // An area cast on the Bull's tile reaches him, not the Hound further off.
    line->packets->send(Bytes{0xC3, 0x0D, 0x1E, 0x00, 0x08, bull.x, bull.y, 64, 0, 0, 0xFF, 0xFF, 0});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::Hit>(g).empty(); }));
    const auto areas = all<Event::AreaSkill>(got);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].skill, 8);
    EXPECT_EQ(areas[0].caster, WORLD_HERO_ID);
    EXPECT_EQ(areas[0].x, bull.x);
    EXPECT_EQ(areas[0].byte, 64);
    const auto hits = all<Event::Hit>(got);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].target, bull.id);
}

TEST(SmallWorld, AnElfsArrowsAreCountedDownAndReloadedFromTheBag) {
    auto accounts = std::make_shared<Accounts>("Ayla");
    ASSERT_TRUE(accounts->create("hero", "Elwyn", WORLD_ELF));
    auto server = serve(accounts);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Elwyn"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    auto inv = line->until<Event::Inventory>();
    ASSERT_TRUE(inv);
    ASSERT_EQ(inv->items.size(), 3u);
    EXPECT_EQ(inv->items[1].first, 1) << "the bow in the left hand";
    EXPECT_EQ(inv->items[1].second[0], 0x40);
    const Dweller& bull = WORLD_DWELLERS[0];
    const Bytes shot{0xC1, 0x07, 0x11, std::uint8_t(bull.id >> 8), std::uint8_t(bull.id), 0x78, 3};
    line->packets->send(shot);
    auto left = line->until<Event::SlotValue>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->value, std::uint16_t((WORLD_ARROWS - 1) << 8)) << "slot 0 holds one arrow less";
    // A refused move, then the bag's arrows into the empty hand once the stack is shot away.
    line->packets->send(Bytes{0xC3, 0x07, 0x24, 0x00, WORLD_BAG_SLOT, 0x00, 0x00});
    auto refused = line->until<Event::ItemMoved>();
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->item) << "the hand is not empty yet";
    for (int i = 1; i < WORLD_ARROWS; ++i) line->packets->send(shot);
    auto empty = line->until<Event::SlotCleared>();
    ASSERT_TRUE(empty) << "the last arrow leaves the hand empty";
    EXPECT_EQ(empty->byte, 0);
    line->packets->send(shot);
    line->packets->send(Bytes{0xC3, 0x07, 0x24, 0x00, WORLD_BAG_SLOT, 0x00, 0x00});
    auto reloaded = line->until<Event::ItemMoved>();
    ASSERT_TRUE(reloaded);
    ASSERT_TRUE(reloaded->item);
    EXPECT_EQ(reloaded->b, 0) << "into the right hand";
    EXPECT_EQ((*reloaded->item)[3], WORLD_BAG_ARROWS);
    line->packets->send(shot);
    auto next = line->until<Event::SlotValue>();
    ASSERT_TRUE(next) << "no shot went without an arrow; the reloaded stack counts down";
    EXPECT_EQ(next->value, std::uint16_t((WORLD_BAG_ARROWS - 1) << 8));
}

// The looks' play never moves the hero (he stays where the player walks him); its own standing
// player goes by teleport two tiles west and back, arriving in view each time.
TEST(SmallWorld, TheLooksTeleportTheirOwnPlayerAndNeverTheHero) {
    LooksPlay play{std::chrono::seconds(1)};
    std::vector<Bytes> out;
    play.tick(std::chrono::seconds(12), out);
    EXPECT_EQ(std::ranges::count_if(out, [](const Bytes& f) { return f.size() >= 4 && f[0] == net::C3 && f[2] == 0x1C; }), 0)
        << "no teleport of the hero";
    std::vector<std::uint8_t> lands;
    for (const Bytes& f : out)
        if (f.size() >= 8 && f[0] == net::C2 && f[3] == 0x12) lands.push_back(f[6]);
    const std::uint8_t there = LOOKS_PLAYER_X - LOOKS_HOP, back = LOOKS_PLAYER_X;
    EXPECT_EQ(lands, (std::vector<std::uint8_t>{back, there, back, there, back})) << "arrives, then two hops there and back";
}

// The looks' level-ups count on from a level the script gave, never back down to the entry's.
TEST(SmallWorld, TheLooksLevelUpsCountOnFromTheScriptsLevel) {
    LooksPlay play{std::chrono::seconds(1)};
    play.enter(1);
    play.levelled(level_up_frame(std::uint32_t{30}));
    play.levelled(Bytes{0xC1, 0x04, 0xF3, 0x06});  // another F3 frame, and too short
    std::vector<Bytes> out;
    play.tick(std::chrono::milliseconds(1500), out);
    const auto up = std::ranges::find_if(out, [](const Bytes& f) { return f.size() >= 6 && f[2] == 0xF3 && f[3] == 0x05; });
    ASSERT_NE(up, out.end());
    EXPECT_EQ((*up)[4] | (*up)[5] << 8, 31);
}

// "Life: 500/200": the hunt refilled the hero to the scripted level-up's maximum, and a looks'
// level-up then told the client a lower one. Every level-up carries the same maxima now.
TEST(SmallWorld, TheLooksLevelUpsKeepTheMaximaTheHuntFillsTo) {
    LooksPlay play{std::chrono::seconds(1)};
    play.enter(1);
    play.levelled(level_up_frame(std::uint32_t{30}));
    std::vector<Bytes> out;
    play.tick(std::chrono::milliseconds(1500), out);
    const auto up = std::ranges::find_if(out, [](const Bytes& f) { return f.size() >= 16 && f[2] == 0xF3 && f[3] == 0x05; });
    ASSERT_NE(up, out.end());
    const auto u32 = [](const Bytes& f, std::size_t at) {
        return std::uint32_t(f[at] | f[at + 1] << 8 | f[at + 2] << 16 | std::uint32_t(f[at + 3]) << 24);
    };
    const Bytes scripted = level_up_frame(std::uint32_t{30});
    EXPECT_EQ(u32(*up, 8), u32(scripted, 8)) << "the most life";
    EXPECT_EQ(u32(*up, 12), u32(scripted, 12)) << "the most mana";
}

}  // namespace

namespace {

// A level-up of the looks (none in the script) raises the most mana: a mana potion on the hunt
// fills to it. It filled to the entry's 40 of the client's 200, so the idle hero, at 20 %, drank
// one every few seconds.
TEST(SmallWorld, AManaPotionFillsToTheMostManaOfTheLooksLevelUp) {
    WorldOptions o = quick();
    o.hunt = true;
    o.looks_every = 200ms;
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    std::vector<Event> got;
    // The entry's maxima, then the level-up's.
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::LifeManaMax>(g).size() >= 2; }));
    const auto most = all<Event::LifeManaMax>(got);
    ASSERT_GT(most.back().mana, 40u) << "above the entry's";
    line->packets->send(Bytes{0xC3, 0x06, 0x26, HUNT_ITEMS[0].slot, 0x00, 0x00});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::LifeMana>(g).empty(); }));
    EXPECT_EQ(all<Event::LifeMana>(got).back().mana, most.back().mana);
}

}  // namespace

namespace {

// The raw frames among `got` that equal `f`.
std::size_t count_frames(const std::vector<Event>& got, const Bytes& f) {
    return std::ranges::count_if(all<Event::Raw>(got), [&](const Event::Raw& r) { return r.frame == f; });
}

}  // namespace

TEST(SmallWorld, TheHelpersSettingsAreKeptAndItsMinutesCharged) {
    WorldOptions o = quick();
    o.appear_after = 24h;
    o.helper_charge_every = 200ms;
    o.script.push_back({0ms, level_up_frame(std::uint32_t{40})});
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    ASSERT_TRUE(line->until<Event::EnteredWorld>());
    Bytes block{0xC2, 0x01, 0x05, 0xAE};
    block.resize(HELPER_BLOCK_FRAME, 0x2A);
    line->packets->send(block);
    line->packets->send(Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00});
    // The minute as the window prices these settings at level 40, not golden: roaming with the
    // area at its most (base 200 x 5) and four extras (both activation skills, repair, combo)
    // make the rate 2000 %, so 100 x 40 x 20 x 2000 / 10000.
    constexpr std::uint32_t FEE = 16000;
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return count_frames(g, helper_paid_frame(FEE)) >= 2; }));
    EXPECT_EQ(count_frames(got, helper_start_frame()), 1u);
    const auto zen = all<Event::Money>(got);
    ASSERT_FALSE(zen.empty());
    EXPECT_EQ(zen[0].zen, WORLD_ZEN - FEE);
    line->packets->send(Bytes{0xC1, 0x05, 0xBF, 0x51, 0x00});
    const Bytes still = notice_frame("Kessa Helper is already running");
    got.clear();
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return count_frames(g, still) == 1; })) << "asked twice";

    // Back in, the block comes back and the server says its helper still runs.
    line->packets->send(Bytes{0xC3, 0x05, 0xF1, 0x02, 0x01});
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) { return count_frames(g, still) == 1; }));
    EXPECT_EQ(count_frames(got, block), 1u);
    line->packets->send(Bytes{0xC1, 0x05, 0xBF, 0x51, 0x01});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return count_frames(g, helper_stop_frame()) == 1; }));
}

TEST(SmallWorld, TheHuntingGroundsMonstersBiteFallAndThePotionsHeal) {
    WorldOptions o = quick();
    o.appear_after = 24h;
    o.hunt = true;
    o.hunt_bite_every = 100ms;
    o.enter = {1, 108, 242};
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    std::vector<Event> got;
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return all<Event::InView>(g).size() == HUNT_MONSTERS.size(); }));
    const Hunted& bull = HUNT_MONSTERS[0];
    // A step from beside the Bull: he bites.
    line->packets->send(Bytes{0xC1, 0x06, 0xD4, std::uint8_t(108 + bull.dx - 1), 242, 0x00});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::LifeMana>(g).empty(); }));
    EXPECT_EQ(all<Event::LifeMana>(got)[0].life, 120 - HUNT_BITE);
    EXPECT_FALSE(all<Event::Hit>(got)[0].target) << "the hero is hit";
    // Back in town, out of reach; then a mana and a healing potion.
    line->packets->send(Bytes{0xC1, 0x06, 0xD4, 108, 242, 0x00});
    std::this_thread::sleep_for(300ms);
    got.clear();
    (void)gather(*line, got, [](const auto&) { return false; }, 200ms);
    std::uint32_t life = 120 - HUNT_BITE;
    for (const auto& l : all<Event::LifeMana>(got)) life = l.life;
    line->packets->send(Bytes{0xC3, 0x06, 0x26, HUNT_ITEMS[0].slot, 0x00, 0x00});
    line->packets->send(Bytes{0xC3, 0x06, 0x26, 12, 0x00, 0x00});
    got.clear();
    const std::uint32_t healed = std::min(120u, life + HUNT_HEAL);
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) {
        return std::ranges::any_of(all<Event::LifeMana>(g), [&](const auto& l) { return l.life == healed; });
    })) << "from " << life;
    for (int i = 0; i < 10; ++i) line->packets->send(Bytes{0xC1, 0x07, 0x11, std::uint8_t(bull.id >> 8), std::uint8_t(bull.id), 0x78, 0x00});
    got.clear();
    ASSERT_TRUE(gather(*line, got, [](const auto& g) { return !all<Event::Death>(g).empty(); }));
    EXPECT_EQ(all<Event::Death>(got)[0].victim, bull.id);
}

TEST(SmallWorld, OnTheHuntingGroundTheLeaderIsHealedAndTheDropsArePickedUp) {
    WorldOptions o = quick();
    o.appear_after = 24h;
    o.hunt = true;
    o.enter = {1, 108, 242};
    auto server = serve(std::make_shared<Accounts>("Ayla"), o);
    auto line = logged_in(*server, "hero");
    ASSERT_TRUE(line->until<Event::CharList>());
    line->command(net::Cmd{net::Cmd::Select{"Ayla"}});
    std::vector<Event> got;
    const auto raw = [](const std::vector<Event>& g, std::uint8_t code, std::size_t at, std::uint8_t byte) {
        return std::ranges::any_of(all<Event::Raw>(g), [&](const Event::Raw& r) {
            return r.frame.size() > at && r.frame[0] == 0xC1 && r.frame[2] == code && r.frame[at] == byte;
        });
    };
    // The drops, the leader's party and his hurt share (slot 0 at 3 tenths).
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) {
        return all<Event::OnGround>(g).size() == HUNT_DROPS.size() && raw(g, 0x44, 4, HUNT_HURT_SHARE);
    }, 8s));
    EXPECT_TRUE(raw(got, 0x42, 4, 2)) << "the party's list of two";
    const auto ground = all<Event::OnGround>(got);
    EXPECT_TRUE(std::ranges::any_of(ground, [](const Event::OnGround& d) {
        return d.id == HUNT_DROPS[1].id && d.item && d.item->size() == 6 && (*d.item)[5] == 0x01;
    })) << "the excellent Katana carries its excellent byte";
    // Heal on the leader fills his share; the jewel goes into the bag.
    line->packets->send(Bytes{0xC3, 0x07, 0x19, 0x00, std::uint8_t(HUNT_HEAL_SKILL), std::uint8_t(HUNT_LEADER_ID >> 8),
                              std::uint8_t(HUNT_LEADER_ID)});
    line->packets->send(Bytes{0xC3, 0x05, 0x22, std::uint8_t(HUNT_DROPS[0].id >> 8), std::uint8_t(HUNT_DROPS[0].id)});
    line->packets->send(Bytes{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x01, 0x30});  // the raven at a monster
    got.clear();
    ASSERT_TRUE(gather(*line, got, [&](const auto& g) {
        return raw(g, 0x44, 4, 10) && raw(g, 0xA7, 4, 0x03) &&
               std::ranges::any_of(all<Event::GroundGone>(g), [](const Event::GroundGone& gone) {
                   return gone.ids == std::vector<std::uint16_t>{HUNT_DROPS[0].id};
               });
    }));
}
