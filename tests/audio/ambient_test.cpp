// Ambient loops, forest calls, heartbeat and creature sounds: the loop table, the castle
// events' own loops, streams that go on untouched when another loop stops, the heartbeat's
// pace, and the smith's hammer and a quiet monster row in a running app.
#include "tests/audio/logged.hpp"
#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "fixture.hpp"
#include "vocab/world/map.hpp"

namespace audio::tests {

using namespace logged::audio;
namespace {

using V = std::vector<std::string_view>;

V listed(std::span<const std::string_view> loops) { return {loops.begin(), loops.end()}; }

TEST(Loops, Table) {
    struct Row {
        std::uint16_t map;
        std::uint8_t texture;
        bool rain;
        V want;
    };
    const Row rows[] = {
        {0, 0, false, {"Sound/aWind.wav"}},
        {0, 0, true, {"Sound/aWind.wav", "Sound/aRain.wav"}},
        {0, 4, true, {}},
        {1, 0, false, {"Sound/aDungeon.wav"}},
        {2, 2, false, {"Sound/aWind.wav"}},
        {2, 3, false, {}},
        {2, 10, false, {}},
        {3, 9, false, {"Sound/aWind.wav"}},
        {4, 0, false, {"Sound/aTower.wav"}},
        {7, 0, false, {"Sound/aWater.wav"}},
        {8, 0, false, {"Sound/desert.wav"}},
        {9, 0, false, {"Sound/aRain.wav"}},
        {32, 0, false, {"Sound/aRain.wav"}},
        {10, 0, false, {"Sound/aHeaven.wav"}},
        {18, 0, false, {"Sound/aChaos.wav"}},
        {23, 0, false, {"Sound/aChaos.wav"}},
        {53, 0, false, {"Sound/aChaos.wav"}},
        {15, 0, false, {}},
        {83, 0, false, {}},
    };
    for (const Row& r : rows) EXPECT_EQ(listed(loops_of(r.map, r.texture, r.rain)), r.want) << r.map;
}

TEST(Loops, CastleEvents) {
    Heard heard;
    heard.event_loops = V{"Sound/iBloodCastle.wav"};
    EXPECT_EQ(listed(wanted_loops(15, 0, heard)), V{"Sound/iBloodCastle.wav"});
    EXPECT_EQ(listed(wanted_loops(20, 0, heard)), V{"Sound/iBloodCastle.wav"});  // the event wins over the roar
    EXPECT_EQ(listed(wanted_loops(0, 0, heard)), V{"Sound/aWind.wav"});
    EXPECT_FALSE(heard.event_loops);  // cleared off the event maps
    EXPECT_EQ(listed(wanted_loops(20, 0, heard)), V{"Sound/aChaos.wav"});
}

TEST(Heartbeat, BeatsOnceASecondBelowAFifth) {
    struct Row {
        std::uint32_t life, max;
        int beats;  // in 12.5 s of 0.25 s frames
    };
    const Row rows[] = {{19, 100, 10}, {20, 100, 0}, {0, 100, 0}, {1, 0, 0}};
    for (const Row& r : rows) {
        float timer = 0;
        int beats = 0;
        for (int i = 0; i < 50; ++i) beats += heartbeat(timer, 0.25f, r.life, r.max);
        EXPECT_EQ(beats, r.beats) << r.life << "/" << r.max;
    }
    float timer = 5;  // a long wait beats at once when life drops
    EXPECT_TRUE(heartbeat(timer, 0.1f, 10, 100));
}

class Ambient : public AudioApp {
protected:
    void SetUp() override {
        AudioApp::SetUp();
        wav("Sound/aWind.wav", 5);
        wav("Sound/aRain.wav", 5);
        world::Map m;
        m.number = 0;
        app.insert_resource(std::move(m));
    }
    std::vector<std::pair<std::string, engine::ecs::Entity>> loops() {
        std::vector<std::pair<std::string, engine::ecs::Entity>> out;
        for (auto [e, l] : app.world().query<engine::ecs::Entity, const Loop>()) out.emplace_back(l.path, e);
        std::ranges::sort(out);
        return out;
    }
};

TEST_F(Ambient, RainStopsWhileTheWindGoesOn) {
    start();
    hero_at(1000, 1000);
    app.world().resource<Heard>().rain = true;
    app.update();
    app.update();
    auto both = loops();
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(both[0].first, "Sound/aRain.wav");
    app.world().resource<Heard>().rain = false;
    app.update();
    app.update();
    auto wind = loops();
    ASSERT_EQ(wind.size(), 1u);
    EXPECT_EQ(wind[0], both[1]);  // the same stream
    // Heard through the speakers (tests run without VORN_OFFSCREEN), not silent.
    const auto* sink = wait_for_sink(wind[0].second);
    ASSERT_NE(sink, nullptr);
    EXPECT_GT(sink->volume(), 0.0f);
    options().area = 0;
    app.update();
    app.update();
    EXPECT_TRUE(loops().empty());
    app.world().resource<Heard>().rain = true;  // a new wish while muted says so
    app.update();
    EXPECT_EQ(log.count(LOOPS_MUTED), 1);
    EXPECT_TRUE(loops().empty());
    app.world().resource<Heard>().rain = false;
    options().area = 100;
    app.update();
    app.update();
    EXPECT_EQ(loops().size(), 1u);
}

TEST_F(Ambient, TheSmithHammersAndTheQuietRowNeverCries) {
    wav("Sound/nBlackSmith.wav", 0.05);
    start();
    auto spawn = [&](std::uint16_t id, std::uint16_t kind, std::size_t action, float frame) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        a.fighter = true;
        assets::Animated anim;
        anim.action = action;
        anim.frame = frame;
        return app.world().spawn(std::move(a), engine::render::Transform::from_xyz(0, 0, 0), std::move(anim));
    };
    // The look table's blacksmith and a walking monster of the voice row without idle cries.
    std::optional<std::uint16_t> smith, quiet;
    for (std::uint16_t n = 0; n < 1000 && !(smith && quiet); ++n) {
        auto v = voice(n);
        if (!v) continue;
        if (v->kind == Voice::Kind::Smith && !smith) smith = n;
        if (v->kind == Voice::Kind::Monster && v->names[IDLE1].empty() && v->names[IDLE2].empty() && !quiet) quiet = n;
    }
    ASSERT_TRUE(smith && quiet);
    spawn(1, *smith, 0, 6.0f);
    spawn(2, *quiet, 2, 0.0f);
    for (int i = 0; i < 100; ++i) app.update();
    EXPECT_GE(record().count("Sound/nBlackSmith.wav"), 1u);
    EXPECT_TRUE(record().played_paths("Sound/m").empty());
}

// A kind that comes into view has its voice's files read in that frame, before any cry: the
// frame of a figure's first cry reads no file. A file that is not there is asked for once.
TEST_F(Ambient, AKindNewToTheViewHasItsFilesReadAhead) {
    std::optional<std::uint16_t> smith, monster;
    for (std::uint16_t n = 0; n < 1000 && !(smith && monster); ++n) {
        auto v = voice(n);
        if (!v) continue;
        if (v->kind == Voice::Kind::Smith && !smith) smith = n;
        if (v->kind == Voice::Kind::Monster && !v->names[IDLE1].empty() && !v->names[DEATH].empty() && !monster) monster = n;
    }
    ASSERT_TRUE(smith && monster);
    const Voice cries = *voice(*monster);
    struct Row {
        std::uint16_t kind;
        std::vector<std::string> files;  // read ahead
    };
    const Row rows[] = {
        {*smith, {"Sound/nBlackSmith.wav"}},
        {*monster, {"Sound/" + std::string(cries.names[IDLE1]) + ".wav", "Sound/" + std::string(cries.names[DEATH]) + ".wav"}},
    };
    for (const Row& r : rows)
        for (const std::string& f : r.files) wav(f, 0.05);
    start();
    for (const Row& r : rows) {
        actors::Actor a;
        a.id = r.kind;
        a.kind = r.kind;
        assets::Animated standing;  // action 0 at frame 0: neither the hammer's stroke nor a cry
        app.world().spawn(std::move(a), engine::render::Transform::from_xyz(0, 0, 0), std::move(standing));
    }
    app.update();
    const Sounds& sounds = app.world().resource<Sounds>();
    for (const Row& r : rows)
        for (const std::string& f : r.files) {
            const auto it = sounds.cache.find(f);
            ASSERT_NE(it, sounds.cache.end()) << f << " of kind " << r.kind;
            EXPECT_TRUE(it->second) << f << " read";
        }
    EXPECT_TRUE(record().played.empty()) << "nothing played yet";
}

}  // namespace
}  // namespace audio::tests
