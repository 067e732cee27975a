// The chat plug-ins in a headless app: server events reach the log and the window's model in
// order, a flood of 100,000 lines keeps every store at its limit, speech balloons over the
// hero and NPCs, and the reset on leaving the game.
#include "chat/chat.hpp"
#include "chat/plugin.hpp"

#include <gtest/gtest.h>

#include "engine/base/text.hpp"

#include "vocab/actors/actor.hpp"
#include "chat/receive.hpp"
#include "chatwin/chatwin.hpp"
#include "chatwin/plugin.hpp"
#include "chatwin/purge.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/time/time.hpp"
#include "frames.hpp"
#include "engine/ui/node.hpp"
#include "engine/ui/text.hpp"
#include "social/social.hpp"
#include "vocab/combat/hovered.hpp"
#include "vocab/guild/guild.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/hud/world_text.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "tooltip/item_help.hpp"
#include "engine/base/env.hpp"
#include "support/sandbox/temp_dir.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/menu/warps.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/windows/windows.hpp"
#include "net/ids.hpp"
#include "worlds/worlds.hpp"
#include "gold_look/gold_look.hpp"
#include "engine/ui/components.hpp"

#include <filesystem>
#include <fstream>

namespace {

using namespace chat_test;
using chatwin::Chan;
using engine::ecs::Entity;

struct ChatApp : ::testing::Test {
    engine::App app;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.insert_state(login::Screen::Playing);
        chatwin::Purges quiet;  // no web front here
        quiet.ask = [] { return web::Result(std::unexpected(std::string("offline"))); };
        app.insert_resource(std::move(quiet));
        app.add_plugins(chatwin::ChatWinPlugin{});
        app.add_plugins(chat::ChatPlugin{});
        app.update();
    }

    void frame(const Bytes& f) { app.world().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    chat::ChatLog& log() { return app.world().resource_mut<chat::ChatLog>().bypass_change_detection(); }
    chatwin::ChatWin& win() { return app.world().resource_mut<chatwin::ChatWin>().bypass_change_detection(); }
    float now() { return app.world().resource<engine::time::Time<>>().elapsed_secs(); }

    template <class C>
    std::vector<std::pair<Entity, C>> all() {
        std::vector<std::pair<Entity, C>> out;
        for (auto [e, c] : app.world().query<Entity, const C>()) out.emplace_back(e, c);
        return out;
    }
};

TEST_F(ChatApp, LinesReachTheLogAndTheModelInOrder) {
    frame(said(0x00, "Tarn", "first"));
    frame(said(0x02, "Mira", "second"));
    app.update();
    ASSERT_EQ(log().lines.size(), 2u);
    EXPECT_EQ(log().lines[0].text, "first");
    EXPECT_EQ(log().lines[1].kind, chat::Kind::Whisper);
    app.update();
    EXPECT_TRUE(log().waiting.empty());
    EXPECT_TRUE(win().entries.empty()) << "no history loaded yet: dropped";

    win().owner = "Hero";
    frame(said(0x00, "Tarn", "third"));
    app.update();
    app.update();
    ASSERT_EQ(win().entries.size(), 1u);
    EXPECT_EQ(win().entries[0].text, "third");
    EXPECT_EQ(win().entries[0].chan, Chan::General);
}

// The server's lines of a frame are read before the lines the player says in it: a whisper that
// arrived with "/whisper off" is still shown, the next one is refused.
TEST_F(ChatApp, TheServersLinesComeBeforeTheLinesSaidInTheSameFrame) {
    frame(said(0x02, "Mira", "before"));
    app.world().write_message(chat::Said{"/whisper off", std::nullopt});
    app.update();
    ASSERT_FALSE(log().lines.empty());
    EXPECT_EQ(log().lines.front().text, "before");
    EXPECT_TRUE(app.world().resource<chat::Chat>().blocked);
    const std::size_t lines = log().lines.size();
    frame(said(0x02, "Mira", "after"));
    app.update();
    EXPECT_EQ(log().lines.size(), lines) << "refused";
}

// The options' whisper sound and the hero's game-master mark (buff 28) as chat::receive reads them.
TEST_F(ChatApp, WhispersSoundWhenTheOptionIsOnAndTheMarkedHeroSpeaksAsAGameMaster) {
    const auto whispers = [&] {
        std::size_t n = 0;
        const auto& m = app.world().resource<engine::ecs::Messages<audio::Sfx>>();
        for (const auto& e : m.newer()) n += e.value.path == chat::WHISPER_SOUND;
        return n;
    };
    app.world().insert_resource(menu::Menu{});
    app.world().init_resource<hud::Stats>();
    app.world().resource_mut<hud::Stats>()->name = "Hero";
    frame(said(0x02, "Mira", "quiet"));
    app.update();
    EXPECT_EQ(whispers(), 0u) << "the option is off";
    app.world().resource_mut<menu::Menu>()->whisper_sound = true;
    log().filter = {"gold"};
    frame(said(0x02, "Mira", "heard"));
    frame(said(0x00, "Tarn", "no filter word"));
    frame(said(0x00, "Tarn", "gold for sale"));
    app.update();
    EXPECT_EQ(whispers(), 2u) << "the whisper and the public line with a filter word";
    app.world().init_resource<effects::Buffs>();
    app.world().resource_mut<effects::Buffs>()->lists[net::HERO_ID] = {chat::GM_BUFF};
    frame(said(0x00, "Hero", "hear ye"));
    app.update();
    ASSERT_FALSE(log().lines.empty());
    EXPECT_EQ(log().lines.back().kind, chat::Kind::Gm);
}

struct Balloons : ChatApp {
    Entity hero, npc;

    void SetUp() override {
        ChatApp::SetUp();
        app.world().insert_resource(hud::Stats{.name = "Hero"});
        hero = app.world().spawn(player::Player{});
        actors::Actor guard;
        guard.id = 40;
        guard.name = "Guard";
        npc = app.world().spawn(std::move(guard), actors::LabelHeight{180});
    }

    // A player in view, in plain gear.
    Entity player_named(std::uint16_t id, std::string name) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.look = net::WornSet{};
        return app.world().spawn(std::move(a));
    }

    chat::Balloon only(Entity speaker) {
        std::vector<chat::Balloon> found;
        for (auto& [e, b] : all<chat::Balloon>())
            if (b.speaker == speaker) found.push_back(b);
        EXPECT_EQ(found.size(), 1u);
        return found.empty() ? chat::Balloon{} : found[0];
    }
};

TEST_F(Balloons, TheHerosLinesStackAndLongLinesSplit) {
    frame(said(0x00, "Hero", "hello"));
    app.update();
    const float t0 = now();
    chat::Balloon b = only(hero);
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_FLOAT_EQ(b.rows[0].end, t0 + (160 + 10) / 25.0f);
    EXPECT_FALSE(b.gm);

    frame(said(0x00, "Hero", "again"));
    app.update();
    b = only(hero);
    ASSERT_EQ(b.rows.size(), 2u) << "the row still showing is carried";
    EXPECT_EQ(b.rows[0].text, "hello");
    EXPECT_EQ(b.rows[1].text, "again");

    frame(said(0x00, "Hero", "a line long enough to split"));
    app.update();
    b = only(hero);
    ASSERT_EQ(b.rows.size(), 2u);
    EXPECT_EQ(b.rows[0].text, "a line long enough");
    EXPECT_EQ(b.rows[1].text, "to split");

    // Unbroken text far past a chat line's length: each row is cut, never wider than 48 characters.
    frame(said(0x00, "Hero", std::string(200, 'w')));
    app.update();
    b = only(hero);
    ASSERT_EQ(b.rows.size(), 2u);
    for (const auto& row : b.rows) {
        EXPECT_EQ(text::char_count(row.text), 48u);
        EXPECT_TRUE(row.text.ends_with("..."));
    }

    std::size_t said_rows = 0;
    for (auto& r : all<chat::BalloonRow>()) said_rows += r.second.end > 0;
    EXPECT_EQ(said_rows, 2u) << "the old balloon's nodes went with it";
    const auto texts = all<hud::WorldText>();
    ASSERT_EQ(texts.size(), 1u);
    const auto anchor = std::get<hud::WorldText::Entity>(texts[0].second.anchor);
    EXPECT_EQ(anchor.entity, hero);
    EXPECT_EQ(texts[0].second.offset.y, -18.0f);
    EXPECT_EQ(anchor.height, chat::ANCHOR_HEIGHT);
}

// A muted player's lines are dropped everywhere: no chat line, no entry, and no balloon of his
// words over his head either; a player not muted still gets his.
TEST_F(Balloons, AMutedPlayerSaysNothingOverHisHead) {
    const Entity muted = player_named(41, "Tarn");
    const Entity heard = player_named(42, "Mira");
    app.update();  // the hero's history loads first, and with it his mute list
    log().muted = {"tARN"};
    frame(said(0x00, "Tarn", "buy my wings"));
    frame(said(0x00, "Mira", "hello"));
    app.update();
    for (auto& [e, b] : all<chat::Balloon>()) EXPECT_NE(b.speaker, muted) << "a balloon over the muted player";
    EXPECT_EQ(only(heard).rows.size(), 1u);
    ASSERT_EQ(log().lines.size(), 1u);
    EXPECT_EQ(log().lines[0].speaker, "Mira");
}

// The hero's and a player's balloons carry their guild's line (and the alliance's when there is
// one); an NPC's never does, even with a guild entry under its id.
TEST_F(Balloons, PlayersOfAKnownGuildCarryItsLines) {
    const Entity player = player_named(41, "Tarn");
    guild::Guild g;
    g.own = guild::Place{7, 0};
    g.assigned[41] = guild::Place{9, 0};
    g.assigned[40] = guild::Place{7, 0};
    g.known[7] = guild::Known{"Wolves", "", {}};
    g.known[9] = guild::Known{"Ravens", "North", {}};
    app.world().insert_resource(std::move(g));
    app.world().insert_resource(actors::Actors{{{40, npc}, {41, player}}});
    const struct {
        Bytes frame;
        Entity speaker;
        std::size_t tags;
        std::string_view first;
    } cases[] = {
        {said(0x00, "Hero", "hello"), hero, 1, "[Wolves] "},
        {said(0x00, "Tarn", "hi there"), player, 2, "[Ravens] "},
        {speaks(40, "Halt!"), npc, 0, ""},
    };
    for (const auto& c : cases) {
        frame(c.frame);
        app.update();
        EXPECT_EQ(only(c.speaker).tags, c.tags) << c.first;
    }
    std::vector<std::string> shown;
    for (const engine::ui::Text& t : app.world().query<const engine::ui::Text>()) shown.push_back(t.text);
    EXPECT_NE(std::ranges::find(shown, "<North>"), shown.end()) << "the alliance line under the guild's";
    EXPECT_TRUE(std::ranges::any_of(shown, [](const std::string& t) { return t.starts_with("[Ravens] "); }));
}

// Steps frames until no balloon shows; false when one still shows after `most` frames.
bool until_quiet(engine::App& app, int most = 400) {
    for (int i = 0; i < most; ++i) {
        app.update();
        if (app.world().query<const hud::WorldText>().empty()) return true;
    }
    return false;
}

// The name row of a balloon: a player's name in the colour the name colours give it (a monster
// keeps its own, a game master his), and the crown before the name of a Gold Member.
TEST_F(Balloons, NamesTakeTheirColoursAndGoldMembersTheirCrown) {
    using engine::render::Color;
    const Color red = Color::linear(1, 0, 0);
    const Entity player = player_named(41, "Tarn");
    app.world().insert_resource(actors::Actors{{{40, npc}, {41, player}}});
    app.world().insert_resource(gold_look::NameColors{{{"Tarn", red}, {"Hero", red}, {"Guard", red}}});
    const engine::asset::Handle<engine::render::Image> crown{7, 1};
    app.world().insert_resource(gold_look::Crown{crown});
    app.world().insert(hero, gold_look::Gilded{});
    chat::Gms gms;
    gms.insert("Mira");
    const Entity gm = player_named(42, "Mira");
    app.world().insert_resource(std::move(gms));
    // The name row's pictures (crown handles) and its name's colour, by speaker.
    const auto name_row = [&](Entity speaker) {
        std::pair<std::vector<engine::asset::Handle<engine::render::Image>>, std::optional<Color>> out;
        for (auto& [root, b] : all<chat::Balloon>()) {
            if (b.speaker != speaker) continue;
            const auto kids = app.world().children(root);
            if (kids.size() <= b.tags) break;
            for (Entity k : app.world().children(kids[b.tags])) {
                if (const auto* i = app.world().try_get<engine::ui::ImageNode>(k)) out.first.push_back(i->image);
                if (const auto* c = app.world().try_get<engine::ui::TextColor>(k)) out.second = c->color;
            }
        }
        return out;
    };
    const struct {
        Bytes frame;
        Entity speaker;
        bool crowned;
        Color colour;
    } cases[] = {
        {said(0x00, "Tarn", "hi there"), player, false, red},
        {said(0x00, "Hero", "hello"), hero, true, red},
        {speaks(40, "Halt!"), npc, false, chat::colours::MONSTER_NAME},
        {said(0x00, "Mira", "hear ye"), gm, false, chat::colours::GM_NAME},
    };
    for (const auto& c : cases) {
        frame(c.frame);
        app.update();
        const auto [pictures, colour] = name_row(c.speaker);
        EXPECT_EQ(pictures, c.crowned ? std::vector{crown} : std::vector<engine::asset::Handle<engine::render::Image>>{})
            << "crown on " << c.colour.r;
        EXPECT_EQ(colour, c.colour);
    }
    // A crowned balloon that ends is not put aside: a spare tree holds a name and nothing else.
    ASSERT_TRUE(until_quiet(app));
    frame(said(0x00, "Tarn", "later"));
    app.update();
    EXPECT_EQ(name_row(player).first.size(), 0u);
    EXPECT_EQ(name_row(player).second, red);
}

TEST_F(Balloons, ObjectsAndNpcsSpeak) {
    app.world().insert_resource(actors::Actors{{{40, npc}}});
    frame(speaks(40, "Halt!"));
    app.update();
    chat::Balloon b = only(npc);
    EXPECT_EQ(b.rows[0].text, "Halt!");
    EXPECT_EQ(std::get<hud::WorldText::Entity>(all<hud::WorldText>()[0].second.anchor).height, 180.0f);

    // The same NPC line every frame does not rebuild the balloon.
    std::vector<Entity> roots;
    for (int i = 0; i < 5; ++i) {
        app.world().write_message(chat::NpcSay{"Move along", npc});
        app.world().write_message(chat::NpcSay{"Move along", npc});
        app.update();
        for (auto& [e, bl] : all<chat::Balloon>())
            if (bl.speaker == npc) roots.push_back(e);
    }
    std::sort(roots.begin(), roots.end());
    roots.erase(std::unique(roots.begin(), roots.end()), roots.end());
    EXPECT_EQ(roots.size(), 1u);
    b = only(npc);
    EXPECT_EQ(b.rows.back().text, "Move along");

    // Two lines of one NPC in a frame: the later one is said.
    app.world().write_message(chat::NpcSay{"First of two", npc});
    app.world().write_message(chat::NpcSay{"Second of two", npc});
    app.update();
    EXPECT_EQ(only(npc).rows.back().text, "Second of two");

    app.world().get_mut<actors::Actor>(npc)->dead = true;
    app.world().write_message(chat::NpcSay{"I am dead", npc});
    app.update();
    EXPECT_EQ(only(npc).rows.back().text, "Second of two");
}

// A balloon that ends is put aside and the next balloon of its shape takes its nodes: it shows
// only its own speaker, name and text, over its own speaker.
TEST_F(Balloons, ASpareBalloonShowsOnlyItsOwnLine) {
    app.world().insert_resource(actors::Actors{{{40, npc}}});
    frame(said(0x00, "Hero", "hello"));
    app.update();
    const Entity first = all<chat::Balloon>().at(0).first;
    ASSERT_TRUE(until_quiet(app));
    ASSERT_EQ(all<chat::Balloon>().size(), 1u) << "put aside, not despawned";

    frame(speaks(40, "Halt!"));
    app.update();
    app.update();
    ASSERT_EQ(all<chat::Balloon>().size(), 1u);
    EXPECT_EQ(all<chat::Balloon>()[0].first, first) << "the spare tree was taken";
    const chat::Balloon b = only(npc);
    ASSERT_EQ(b.rows.size(), 1u);
    EXPECT_EQ(b.rows[0].text, "Halt!");
    EXPECT_GT(b.rows[0].end, now());
    std::vector<std::string> shown;
    const auto walk = [&](const auto& self, Entity e) -> void {
        if (const auto* t = app.world().try_get<engine::ui::Text>(e)) shown.push_back(t->text);
        for (Entity c : app.world().children(e)) self(self, c);
    };
    walk(walk, first);
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, (std::vector<std::string>{"Guard", "Halt!"}));
    const auto texts = all<hud::WorldText>();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(std::get<hud::WorldText::Entity>(texts[0].second.anchor).entity, npc);
    EXPECT_EQ(std::get<hud::WorldText::Entity>(texts[0].second.anchor).height, 180.0f);
    for (auto& [e, row] : all<chat::BalloonRow>())
        EXPECT_EQ(app.world().get<engine::ui::Node>(e).display, engine::ui::Display::Flex);

    // Another shape (two halves) spawns its own tree.
    frame(said(0x00, "Hero", "a line long enough to split"));
    app.update();
    EXPECT_EQ(all<chat::Balloon>().size(), 2u);
    EXPECT_EQ(only(hero).rows.size(), 2u);
}

// However many balloons end at once, at most SPARE_BALLOONS trees wait.
TEST_F(Balloons, AtMostTheirCountOfSpareBalloonsWait) {
    actors::Actors ids;
    for (std::uint16_t i = 0; i < chat::SPARE_BALLOONS + 8; ++i) {
        actors::Actor a;
        a.id = std::uint16_t(100 + i);
        a.name = "Npc" + std::to_string(i);
        ids.by_id[a.id] = app.world().spawn(std::move(a));
    }
    app.world().insert_resource(std::move(ids));
    for (std::uint16_t i = 0; i < chat::SPARE_BALLOONS + 8; ++i) frame(speaks(std::uint16_t(100 + i), "Hi"));
    app.update();
    EXPECT_EQ(all<hud::WorldText>().size(), chat::SPARE_BALLOONS + 8);
    ASSERT_TRUE(until_quiet(app));
    EXPECT_EQ(all<chat::Balloon>().size(), chat::SPARE_BALLOONS);
    EXPECT_EQ(app.world().resource<chat::BalloonSpares>().trees.size(), chat::SPARE_BALLOONS);
}

TEST_F(ChatApp, LeavingTheGameClosesTheLineAndTheItemHelp) {
    app.world().init_resource<hud::Typing>().chat = true;
    app.world().resource_mut<tooltip::ItemHelp>()->kind = tooltip::ItemKind{13, 4};
    app.world().resource_mut<engine::app::NextState<login::Screen>>()->set(login::Screen::Select);
    app.update();
    EXPECT_FALSE(app.world().resource<hud::Typing>().chat);
    EXPECT_FALSE(app.world().resource<tooltip::ItemHelp>().kind);
    frame(said(0x00, "Tarn", "unheard"));
    app.update();
    EXPECT_TRUE(log().lines.empty()) << "the reader runs only in the game";
}

TEST_F(ChatApp, MoveFindsItsMapOnTheMoveListAndAsksForTheWarp) {
    support::TempDir data("chat-move");
    env::Scoped data_env("VORN_DATA", data.path().string());
    const std::uint32_t n = worlds::folder_of(*worlds::record_of(3));  // Noria
    std::filesystem::create_directories(data / ("World" + std::to_string(n)));
    std::ofstream(data / ("World" + std::to_string(n)) / ("EncTerrain" + std::to_string(n) + ".map")) << "x";
    app.world().insert_resource(menu::Moves(std::nullopt, false));
    app.world().insert_resource(hud::Stats{.zen = 5000, .level = 50});
    auto line = net::Net::loose();
    line.in_world->store(true);
    app.world().insert_resource(online::Server{std::move(line.net)});
    app.world().write_message(chat::Said{"/move nor", {}});  // a prefix of three letters
    app.update();
    bool warped = false;
    while (auto p = line.packets.try_recv()) warped = warped || *p == Bytes{0xC1, 0x0A, 0x8E, 0x02, 0, 0, 0, 0, 3, 0};
    EXPECT_TRUE(warped);
}

// The Move command looks at the hero: a murderer is refused with a line, and a hero with the
// game-master mark sends a move of two or more words to the server as it stands.
TEST_F(ChatApp, MoveRefusesAMurdererAndLeavesAGameMastersMoveToTheServer) {
    support::TempDir data("chat-move-who");
    env::Scoped data_env("VORN_DATA", data.path().string());
    const std::uint32_t n = worlds::folder_of(*worlds::record_of(3));  // Noria
    std::filesystem::create_directories(data / ("World" + std::to_string(n)));
    std::ofstream(data / ("World" + std::to_string(n)) / ("EncTerrain" + std::to_string(n) + ".map")) << "x";
    app.world().insert_resource(menu::Moves(std::nullopt, false));
    app.world().insert_resource(hud::Stats{.name = "Ayla", .zen = 5000, .level = 50});
    auto line = net::Net::loose();
    line.in_world->store(true);
    app.world().insert_resource(online::Server{std::move(line.net)});
    auto sent = [&](std::string_view said) {
        app.world().write_message(chat::Said{std::string(said), {}});
        app.update();
        std::vector<Bytes> out;
        while (auto p = line.packets.try_recv()) out.push_back(*p);
        return out;
    };
    const auto warps = [](const std::vector<Bytes>& packets) {
        return std::count_if(packets.begin(), packets.end(), [](const Bytes& p) { return p.size() > 2 && p[2] == 0x8E; });
    };
    app.world().init_resource<windows::Hero>();
    app.world().resource_mut<windows::Hero>()->pk = 5;
    EXPECT_EQ(warps(sent("/move nor")), 0) << "a murderer's warp";
    bool refused = false;
    for (const chat::StripLine& l : log().strip) refused = refused || l.text == "An outlaw cannot use the /warp command.";
    EXPECT_TRUE(refused);
    app.world().resource_mut<windows::Hero>()->pk = 3;
    app.world().init_resource<effects::Buffs>();
    app.world().resource_mut<effects::Buffs>()->lists[net::HERO_ID] = {chat::GM_BUFF};
    const auto gm = sent("/move nor 120 130");
    EXPECT_EQ(warps(gm), 0) << "a game master's move goes as a line";
    ASSERT_EQ(gm.size(), 1u);
    EXPECT_EQ(gm[0][2], 0x00);
    EXPECT_EQ(std::string(gm[0].begin() + 13, gm[0].end() - 1), "/move nor 120 130");
}

// A party invitation goes to the player under the pointer beside the hero before the one who
// faces him; a hovered player two tiles off is passed over.
TEST_F(ChatApp, RequestsGoToTheHoveredPlayerBesideTheHero) {
    engine::render::Transform at_hero;
    at_hero.translation = {13050, 12550, 0};
    app.world().spawn(player::Player{}, at_hero);
    auto player_at = [&](std::uint16_t id, player::Tile tile, float turn) {
        actors::Actor a;
        a.id = id;
        a.name = "P" + std::to_string(id);
        a.look = net::WornSet{};
        a.tile = tile;
        engine::render::Transform t;
        t.rotation = glm::angleAxis(turn, glm::vec3{0, 0, 1});
        return app.world().spawn(std::move(a), t);
    };
    player_at(50, {131, 125}, std::numbers::pi_v<float>);  // faces the hero
    const Entity beside = player_at(51, {130, 126}, 0);
    const Entity far = player_at(52, {132, 125}, 0);
    const struct {
        std::optional<Entity> hovered;
        std::uint16_t target;
    } cases[] = {{beside, 51}, {far, 50}, {std::nullopt, 50}};
    for (const auto& c : cases) {
        app.world().insert_resource(combat::Hovered{c.hovered});
        app.world().write_message(chat::Said{"/party", {}});
        app.update();
        std::optional<std::uint16_t> got;
        for (auto& m : app.world().resource<engine::ecs::Messages<social::Social>>().newer())
            if (const auto* p = std::get_if<social::Social::Party>(static_cast<const social::SocialVariant*>(&m.value)))
                got = p->key;
        EXPECT_EQ(got, c.target);
    }
}

TEST_F(ChatApp, AGuildInvitationIsRefusedOnlyToAHeroInAGuild) {
    // Nobody is pointed at, so a guildless hero's invitation goes no further and shows nothing.
    for (const bool in_guild : {false, true}) {
        guild::Guild g;
        if (in_guild) g.own = guild::Place{};
        app.world().insert_resource(std::move(g));
        log().strip.clear();
        app.world().write_message(chat::Said{"/gilde", {}});
        app.update();
        ASSERT_EQ(log().strip.size(), in_guild ? 1u : 0u) << in_guild;
        if (in_guild) { EXPECT_EQ(log().strip.back().text, "Already in a guild"); }
    }
}

}  // namespace
