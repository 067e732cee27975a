// The actors' event intake in a headless app: actors entering, moving, walking and leaving
// view from frames of the scripted server's samples and hand-made events; unknown, repeated
// and out-of-range ids; events held one frame; view clears; the registry's forget and the
// per-actor swing and debris rules.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "tests/actors/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "actors/frame.hpp"
#include "actors/plugin.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "net/parse.hpp"
#include "vocab/online/online.hpp"
#include "support/server/sample_frames.hpp"
#include "support/server/test_server.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::actors;

using engine::ecs::Entity;
using E = net::Event;
using actors::Tile;

std::vector<std::uint8_t> sample(std::string_view what) {
    for (const auto& s : testserver::sample_frames())
        if (s.what == what) return s.frame;
    ADD_FAILURE() << "no sample " << what;
    return {};
}

struct Intake : ::testing::Test {
    engine::App app;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.add_plugins(actors::ActorsPlugin{});
        app.update();
    }
    void send(E e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    // A frame as the line hands it over: the raw frame, then its decoded events.
    void frame(const std::vector<std::uint8_t>& f) {
        send(E{E::Raw{f}});
        for (E& e : net::parse(f)) send(std::move(e));
    }
    E in_view(std::uint16_t id, std::uint8_t x, std::uint8_t y) {
        E::InView v;
        v.id = id, v.kind = 14, v.x = x, v.y = y;
        return E{v};
    }
    E walk(std::uint16_t id, Tile from, Tile to) {
        return E{E::Walk{id, {std::uint8_t(from.x), std::uint8_t(from.y), std::uint8_t(to.x), std::uint8_t(to.y)}}};
    }
    const actors::Actors& registry() { return app.world().resource<actors::Actors>(); }
    std::vector<std::uint16_t> ids() {
        std::vector<std::uint16_t> out;
        for (auto& [id, e] : registry().by_id) out.push_back(id);
        std::sort(out.begin(), out.end());
        return out;
    }
    std::size_t actor_entities() {
        std::size_t n = 0;
        for (auto a : app.world().query<const actors::Actor>()) (void)a, ++n;
        return n;
    }
    const actors::Actor& actor(std::uint16_t id) { return app.world().get<actors::Actor>(registry().by_id.at(id)); }
};

TEST_F(Intake, EnterMoveLeaveAndAnUnknownId) {
    frame(sample("monsters in view"));
    app.update();
    ASSERT_EQ(ids(), (std::vector<std::uint16_t>{0xA1, 0xA2}));
    EXPECT_TRUE(actor(0xA1).kind.has_value());
    EXPECT_EQ(actor(0xA1).tile, (Tile{0, 0})) << "entered at 1,2 on its way to its target 0,0";
    EXPECT_FALSE(actor(0xA1).look) << "a monster shape";

    send(E{E::Moved{0xA1, std::nullopt, 10, 11}});
    send(E{E::LeftView{{0xA2, 0xA2, 0x555, 512}}});
    app.update();
    EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0xA1}));
    EXPECT_EQ(actor_entities(), 1u) << "the leaver is despawned";
    EXPECT_EQ(actor(0xA1).tile, (Tile{10, 11}));

    send(walk(0x0777, {1, 1}, {2, 2}));  // never enters view: held one frame, then dropped
    app.update();
    app.update();
    app.update();
    EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0xA1}));
}

TEST_F(Intake, APlayerEntersWithItsLookAndAnOutOfRangeIdIsDropped) {
    frame(sample("player in view"));
    send(in_view(512, 3, 3));  // the hero's key never becomes an actor
    app.update();
    ASSERT_EQ(ids(), (std::vector<std::uint16_t>{0x91}));
    EXPECT_EQ(actor(0x91).name, "Ayla");
    EXPECT_TRUE(actor(0x91).look.has_value());
    EXPECT_TRUE(actor(0x91).player_shaped);
}

// A server that puts more creatures in view than the game ever does: the client keeps the
// first MAX_IN_VIEW, says so once, and takes newcomers again once some have left.
TEST_F(Intake, AFloodOfCreaturesIsBounded) {
    support::LogCapture log;
    const std::uint16_t flood = actors::MAX_IN_VIEW + 500;
    for (std::uint16_t id = 1; id <= flood; ++id) send(in_view(id, std::uint8_t(id % 200), std::uint8_t(id / 200)));
    app.update();
    EXPECT_EQ(registry().by_id.size(), actors::MAX_IN_VIEW);
    EXPECT_EQ(actor_entities(), actors::MAX_IN_VIEW);
    EXPECT_EQ(log.count(VIEW_FULL), 1);
    // A newly made creature the full view refuses: its fresh mark goes with it, so the same id
    // coming later as an old acquaintance does not fade in.
    const std::uint16_t fresh = flood + 2;
    frame(testserver::frame(0xC2, {0x13, 1, std::uint8_t(0x80 | fresh >> 8), std::uint8_t(fresh), 0, 14, 9, 9, 9, 9, 0, 0}));
    app.update();
    EXPECT_FALSE(registry().by_id.contains(fresh));
    send(E{E::LeftView{{1, 2}}});
    app.update();
    send(in_view(flood + 1, 7, 7));
    send(in_view(fresh, 9, 9));
    app.update();
    EXPECT_TRUE(registry().by_id.contains(flood + 1));
    EXPECT_TRUE(registry().by_id.contains(fresh));
    EXPECT_EQ(log.count(APPEARS, fresh), 0);
}

// The terminal at the default level while a crowd comes and goes: a newly made monster says
// its one trace, everything else an arrival, a walk or a leave does is a debug line.
TEST_F(Intake, AtTheDefaultLevelACrowdSaysOnlyEachNewcomersTrace) {
    const support::ScopedLogLevel info(engine::log::Level::info);
    const auto fresh = [](std::uint16_t id) {
        return testserver::frame(0xC2, {0x13, 1, std::uint8_t(0x80 | id >> 8), std::uint8_t(id), 0, 14, 9, 9, 12, 9, 0, 0});
    };
    struct Case {
        const char* what;
        std::function<void(Intake&)> play;
        int lines;
        bool monsters = false;  // the lines are the newcomers' traces
    };
    const Case cases[] = {
        {"twenty monsters already about come into view",
         [](Intake& t) {
             for (std::uint16_t id = 1; id <= 20; ++id) {
                 E e = t.in_view(id, 5, std::uint8_t(id));
                 std::get<E::InView>(e).more = {5, std::uint8_t(id)};  // standing on its tile
                 t.send(std::move(e));
             }
         },
         0},
        {"they walk", [](Intake& t) {
             for (std::uint16_t id = 1; id <= 20; ++id) t.send(t.walk(id, {5, id}, {7, id}));
         },
         0},
        {"they leave", [](Intake& t) {
             for (std::uint16_t id = 1; id <= 20; ++id) t.send(E{E::LeftView{{id}}});
         },
         0},
        {"a newly made player, its own trace", [](Intake& t) { t.frame(sample("player in view")); }, 1},
        {"twenty newly made monsters", [&](Intake& t) {
             for (std::uint16_t id = 31; id <= 50; ++id) t.frame(fresh(id));
         },
         20, true},
    };
    for (const Case& c : cases) {
        support::LogCapture log;
        c.play(*this);
        app.update();
        app.update();
        EXPECT_EQ(int(log.lines().size()), c.lines) << c.what << ":\n" << ::testing::PrintToString(log.lines());
        if (c.monsters) {
            EXPECT_EQ(log.count(APPEARS), c.lines) << c.what;
        }
    }
}

// A summon newly made again less than 3 s after it left view (a warp of its owner) does not
// fade in; later it does. Frames of 100 ms.
TEST_F(Intake, ASummonBackWithinThreeSecondsOfLeavingDoesNotFadeIn) {
    const support::ScopedLogLevel info(engine::log::Level::info);  // the trace of an appearance
    const auto summon = [](std::uint16_t id) {  // Ayla's, newly made
        testserver::Bytes b{0x1F, 0x01, std::uint8_t(0x80 | id >> 8), std::uint8_t(id), 0, 14, 9, 9, 9, 9, 0};
        const std::string_view owner = "Ayla";
        for (std::size_t i = 0; i < 10; ++i) b.push_back(i < owner.size() ? std::uint8_t(owner[i]) : 0);
        return testserver::frame(0xC2, b);
    };
    struct Case {
        int frames_away;
        bool fades;
    };
    const Case cases[] = {{28, false}, {30, true}};
    std::uint16_t id = 0x0120;
    for (const Case& c : cases) {
        ++id;
        frame(summon(id));
        app.update();
        send(E{E::LeftView{{id}}});
        app.update();
        for (int i = 0; i < c.frames_away; ++i) app.update();
        support::LogCapture log;
        frame(summon(id));
        app.update();
        EXPECT_EQ(log.count(APPEARS, id), c.fades ? 1 : 0) << "back after " << (c.frames_away + 1) * 100 << " ms";
    }
}

TEST_F(Intake, AMonsterWithoutALookIsSaidOnceAndNotShown) {
    support::LogCapture log;
    for (std::uint16_t id = 1; id <= 50; ++id) {
        E::InView v;
        v.id = id, v.kind = 9999, v.x = 5, v.y = 5;
        send(E{v});
    }
    app.update();
    EXPECT_TRUE(registry().by_id.empty());
    EXPECT_EQ(log.count(NO_MODEL, 9999), 1);
}

TEST_F(Intake, AWalkBeforeItsActorIsHeldOneFrame) {
    send(walk(0x33, {5, 5}, {8, 5}));
    send(in_view(0x33, 5, 5));
    app.update();
    EXPECT_TRUE(actor(0x33).path.empty()) << "held, not yet applied";
    app.update();
    EXPECT_EQ(actor(0x33).path, (std::deque<Tile>{{8, 5}})) << "no map, no walkable tile: the target alone";
}

// Walks by the thousand to far tiles froze the frame loop: a walk to a far tile takes the
// straight steps, and so do near ones past the frame's first few searches. (Without a map no
// tile is walkable, so a search gives the target alone: one step.)
TEST_F(Intake, AWalkFloodSearchesOnlyAFewNearPathsAFrame) {
    for (std::uint16_t id = 1; id <= 30; ++id) {
        E e = in_view(id, 10, 10);
        std::get<E::InView>(e).more = {10, 10};  // standing on its tile, walking nowhere
        send(std::move(e));
    }
    app.update();
    const support::ScopedLogLevel debug(engine::log::Level::debug);  // walks are debug lines
    support::LogCapture log;
    send(walk(30, {10, 10}, {200, 10}));
    for (std::uint16_t id = 1; id <= 12; ++id) send(walk(id, {10, 10}, {13, 13}));
    app.update();
    EXPECT_TRUE(log.has(WALKS, 30, 14, 10, 10, 200, 10, 190)) << "far: straight";
    for (std::uint16_t id = 1; id <= 12; ++id) {
        const std::size_t steps = id <= actors::SEARCHES_A_FRAME ? 1 : 3;
        EXPECT_TRUE(log.has(WALKS, id, 14, 10, 10, 13, 13, steps)) << id;
    }
    send(walk(20, {10, 10}, {13, 13}));
    app.update();
    EXPECT_TRUE(log.has(WALKS, 20, 14, 10, 10, 13, 13, 1)) << "a new frame searches again";
}

// A walk up to 16 tiles is searched (without a map a search gives the target alone), a longer
// one takes the straight steps; a walk that starts more than two tiles from where the actor
// stands puts it on the walk's start first.
TEST_F(Intake, WalksAtTheirReachesEdges) {
    const support::ScopedLogLevel debug(engine::log::Level::debug);  // walks are debug lines
    struct Case {
        Tile stands, from, to;
        std::size_t steps;
        bool catches_up;
    };
    const Case cases[] = {
        {{10, 10}, {10, 10}, {26, 10}, 1, false},  {{10, 10}, {10, 10}, {27, 10}, 17, false},
        {{10, 10}, {10, 10}, {10, 26}, 1, false},  {{10, 10}, {12, 12}, {12, 13}, 1, false},
        {{10, 10}, {13, 10}, {13, 11}, 1, true},   {{10, 10}, {10, 7}, {10, 8}, 1, true},
    };
    std::uint16_t id = 100;
    for (const Case& c : cases) {
        E e = in_view(++id, std::uint8_t(c.stands.x), std::uint8_t(c.stands.y));
        std::get<E::InView>(e).more = {std::uint8_t(c.stands.x), std::uint8_t(c.stands.y)};
        send(std::move(e));
        app.update();
        support::LogCapture log;
        send(walk(id, c.from, c.to));
        app.update();
        EXPECT_TRUE(log.has(WALKS, id, 14, c.from.x, c.from.y, c.to.x, c.to.y, c.steps))
            << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        EXPECT_EQ(log.has(CATCHES_UP, id, c.stands.x, c.stands.y, c.from.x, c.from.y), c.catches_up)
            << "standing on " << c.stands.x << "," << c.stands.y << ", a walk from " << c.from.x << "," << c.from.y;
    }
}

TEST_F(Intake, AnActorCanEnterMoveAndLeaveInOneFrame) {
    send(in_view(0x40, 5, 5));
    send(E{E::Moved{0x40, std::nullopt, 7, 7}});
    send(in_view(0x41, 5, 5));
    send(E{E::LeftView{{0x41}}});
    app.update();
    EXPECT_EQ(ids(), (std::vector<std::uint16_t>{0x40}));
    EXPECT_EQ(actor(0x40).tile, (Tile{7, 7}));
    EXPECT_EQ(actor_entities(), 1u);
}

TEST_F(Intake, EnteringAgainReplacesTheOldEntry) {
    send(in_view(0x50, 5, 5));
    app.update();
    send(in_view(0x50, 9, 9));
    app.update();
    EXPECT_EQ(actor_entities(), 1u);
    EXPECT_EQ(actor(0x50).tile, (Tile{9, 9}));
}

TEST_F(Intake, RespawnAndMapMoveClearTheView) {
    send(in_view(0x60, 5, 5));
    app.update();
    send(in_view(0x61, 5, 5));
    send(E{E::Respawn{0, 130, 125}});
    app.update();
    EXPECT_TRUE(ids().empty()) << "also the actor spawned earlier in the same frame";
    EXPECT_EQ(actor_entities(), 0u);

    send(in_view(0x62, 5, 5));
    app.update();
    send(E{E::Raw{{0xC3, 7, 0x1C, 0x0F, 1, 0, 0}}});
    app.update();
    EXPECT_TRUE(ids().empty());
}

TEST(Fresh, FlagsOfViewFrames) {
    std::vector<std::uint8_t> f(36, 0);
    f[0] = 0xC2, f[3] = 0x13, f[4] = 3;
    f[5] = 0x00, f[6] = 0x10;
    f[15] = 0x81, f[16] = 0x20;  // second record: fresh, id 0x120
    f[25] = 0x00, f[26] = 0x30;
    EXPECT_EQ(actors::fresh_ids(f), (std::vector<std::uint16_t>{0x120}));
    f.resize(6);
    EXPECT_TRUE(actors::fresh_ids(f).empty()) << "too short";
    std::vector<std::uint8_t> p(28, 0);
    p[0] = 0xC2, p[3] = 0x12, p[4] = 0x34, p[5] = 0x82;
    EXPECT_EQ(actors::fresh_ids(p), (std::vector<std::uint16_t>{0x234}));
    p.resize(27);
    EXPECT_TRUE(actors::fresh_ids(p).empty());
}

TEST(Registry, ForgetReturnsThePresentIdsInInputOrder) {
    actors::Actors a;
    a.by_id = {{1, Entity{1, 0}}, {3, Entity{3, 0}}, {5, Entity{5, 0}}};
    const auto gone = a.forget({5, 2, 1});
    ASSERT_EQ(gone.size(), 2u);
    EXPECT_EQ(gone[0].first, 5);
    EXPECT_EQ(gone[1].first, 1);
    EXPECT_EQ(a.by_id.size(), 1u);
    EXPECT_TRUE(a.by_id.contains(3));
}

TEST(Swing, MonstersAlternateTheirTwoAttacks) {
    actors::Actor m;
    m.kind = 14;
    m.attack = {3, 5.0f};
    effects::Roll seed{7};
    std::vector<std::uint64_t> got;
    for (int i = 0; i < 6; ++i) got.push_back(m.swing(seed, 10).first);
    EXPECT_EQ(got, (std::vector<std::uint64_t>{3, 4, 4, 3, 4, 4}));
    m.player_shaped = true;
    EXPECT_EQ(m.swing(seed, 10).first, 3u);

    actors::Actor p;
    p.class_ = 2;
    p.look = net::WornSet{};
    p.attack = {38, 6.25f};
    const auto [action, speed] = p.swing(seed, 10);
    EXPECT_EQ(action, 38u);
    EXPECT_FLOAT_EQ(speed, 15.0f) << "25 x 0.6 for a bare-handed hit";
}

TEST(Debris, ByMonsterNumber) {
    const std::pair<std::uint16_t, std::uint8_t> rows[] = {{14, 0}, {56, 0}, {32, 1}, {706, 2}, {732, 2},
                                                          {163, 255}, {721, 255}, {1, 255}};
    for (auto [kind, want] : rows) {
        actors::Actor a;
        a.kind = kind;
        EXPECT_EQ(a.breaks(), want) << kind;
    }
    actors::Actor ringed;
    ringed.kind = 14;
    ringed.look = net::WornSet{};
    EXPECT_EQ(ringed.breaks(), 255);
    EXPECT_EQ(actors::Actor{}.breaks(), 255);
}

}  // namespace
