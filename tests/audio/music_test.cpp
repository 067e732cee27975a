// The music: the place rule's table, keeping town music outside the safe zone, the login
// theme as a plain loop that a zero volume pauses and resumes on the same stream, and the
// playlist of variant takes with its 2.5-second border rule and the music length cap.
#include "engine/ecs/ecs.hpp"
#include "fixture.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "support/digest/digest.hpp"
#include "tests/audio/logged.hpp"
#include "vocab/voveved/voveved.hpp"
#include "vocab/world/map.hpp"

namespace audio::tests {

using namespace logged::audio;
namespace {

using engine::ecs::Entity;

// Each row holds the arguments of place() and the track it should choose, nullopt meaning none.
// Some rows sit on both sides of a border: on map 2, tile y 31 still gives Church and 32 gives
// Devias; on map 83 at x 230, y 196 gives badlands and 195 calm.
TEST(Place, TheTableByMapTileAndEvent) {
    struct Case {
        std::uint16_t map;
        std::int32_t tx, ty;
        bool pub, safe, siege;
        std::uint8_t fortress;
        std::optional<std::string_view> chosen;
    } cases[] = {
        {0, 130, 130, false, true, false, 0, "Music/main_theme.mp3"},
        {0, 130, 130, true, true, false, 0, "Music/Pub.mp3"},
        {0, 130, 130, true, false, false, 0, std::nullopt},
        {2, 10, 13, false, true, false, 0, "Music/Church.mp3"},
        {2, 10, 31, false, true, false, 0, "Music/Church.mp3"},
        {2, 10, 32, false, true, false, 0, "Music/Devias.mp3"},
        {3, 0, 0, false, false, false, 0, std::nullopt},
        {3, 0, 0, false, true, false, 0, "Music/Noria.mp3"},
        {5, 0, 0, false, false, false, 0, "Music/Dungeon.mp3"},
        {10, 0, 0, false, false, false, 0, "Music/vazeri.mp3"},
        {36, 0, 0, false, false, false, 0, "Music/dizizi.mp3"},
        {30, 0, 0, false, false, false, 0, "Music/castle.mp3"},
        {30, 0, 0, false, false, true, 0, "Music/charge.mp3"},
        {34, 0, 0, false, false, false, 1, "Music/voveved1st.mp3"},
        {34, 0, 0, false, false, false, 2, "Music/voveved_before-01.ogg"},
        {34, 0, 0, false, false, false, 3, "Music/voveved_ready-02.ogg"},
        {34, 0, 0, false, false, false, 4, "Music/voveved_back-03.ogg"},
        {34, 0, 0, false, false, false, 5, std::nullopt},
        {50, 0, 0, false, false, false, 0, "Music/cursedtemplewait.mp3"},
        {64, 0, 0, false, false, false, 0, "Music/DuelArena.mp3"},
        {83, 210, 0, false, false, false, 0, "Music/dideredorev_calm.ogg"},
        {83, 50, 200, false, false, false, 0, "Music/dideredorev_fort.ogg"},
        {83, 150, 250, false, false, false, 0, "Music/dideredorev_badlands.ogg"},
        {83, 230, 196, false, false, false, 0, "Music/dideredorev_badlands.ogg"},
        {83, 230, 195, false, false, false, 0, "Music/dideredorev_calm.ogg"},
        {83, 50, 235, false, false, false, 0, "Music/dideredorev_calm.ogg"},
        {6, 0, 0, false, true, false, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "map " << c.map << " tile " << c.tx << "," << c.ty);
        EXPECT_EQ(place(c.map, c.tx, c.ty, c.pub, c.safe, c.siege, c.fortress).chosen, c.chosen);
    }
}

// Every map's track on tile (0, 0) of a safe zone, no pub, no siege, no fortress event:
// "map|chosen|first,last allowed entry"; the conditions of the special rows are in the table above.
TEST(Place, EveryMapMatchesTheDesignTable) {
    support::TableDigest d;
    // The counter is wider than the map number, since a 16-bit one would wrap from 0xFFFF to 0 and
    // the loop would never end.
    for (unsigned map = 0; map <= 0xFFFF; ++map) {
        const Place p = place(std::uint16_t(map), 0, 0, false, true, false, 0);
        // A map that chooses nothing but allows a range still gets a row; only maps with neither
        // are left out of the count and the digest.
        if (!p.chosen && !p.allowed) continue;
        d.row(map, p.chosen, p.allowed ? std::optional(std::array<unsigned, 2>{p.allowed->first, p.allowed->second}) : std::nullopt);
    }
    EXPECT_EQ(d.rows(), 33u);
    EXPECT_TRUE(d.check("f48a6ddc3e9b5070"));
}

// The second argument of choose() is the track now playing. On map 0 outside the safe zone the
// place names no track of its own, so main_theme and Pub go on, while Devias, which is not allowed
// there, stops. A place with its own track wins over the one playing: map 4 turns main_theme into
// lost_tower_a.
TEST(Place, TownMusicGoesOnOutsideTheSafeZoneButNotOnAnotherMap) {
    auto town = place(0, 1, 1, false, false, false, 0);
    EXPECT_EQ(choose(town, "Music/main_theme.mp3"), "Music/main_theme.mp3");
    EXPECT_EQ(choose(town, "Music/Pub.mp3"), "Music/Pub.mp3");
    EXPECT_EQ(choose(town, "Music/Devias.mp3"), std::nullopt);
    EXPECT_EQ(choose(place(6, 1, 1, false, true, false, 0), "Music/main_theme.mp3"), std::nullopt);
    EXPECT_EQ(choose(place(34, 1, 1, false, false, false, 5), "Music/voveved_back-03.ogg"), std::nullopt);
    EXPECT_EQ(choose(place(4, 1, 1, false, false, false, 0), "Music/main_theme.mp3"), "Music/lost_tower_a.mp3");
}

// The wanted values fit a draw among the count - 1 other files that steps over the last one. With
// 3 files, last 1 and draw 5: 5 % 2 = 1, which is not below 1, so 2; with draw 4: 4 % 2 = 0, so 0.
// With no last, 7 % 3 = 1.
TEST(Playlist, TheNextVariantIsNeverTheLastOne) {
    struct Case {
        std::size_t count;
        std::optional<std::size_t> last;
        std::uint32_t draw;
        std::size_t want;
    } cases[] = {
        {1, std::nullopt, 7, 0},
        {1, 0, 7, 0},  // a single file plays again
        {3, std::nullopt, 7, 1},
        {3, 0, 4, 1},  // at or past the last: one further on
        {3, 1, 4, 0},
        {3, 1, 5, 2},
        {3, 2, 5, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pick_variant(c.count, c.last, c.draw), c.want) << c.count << " " << c.last.value_or(99) << " " << c.draw;
    for (std::size_t last = 0; last < 4; ++last)
        for (std::uint32_t draw = 0; draw < 12; ++draw) {
            const std::size_t pick = pick_variant(4, last, draw);
            EXPECT_LT(pick, 4u);
            EXPECT_NE(pick, last);
        }
}

// Has no SetUp of its own: each test writes the files it needs and then calls start(), whose first
// frame may already choose a track. Hero and map are added by the tests, and the step of 100 ms
// makes ten frames one second.
class Music : public AudioApp {
protected:
    // A map whose terrain marks the rectangle x0..x1, y0..y1 safe; `pub` tiles carry texture 4.
    void map(std::uint16_t number, std::int32_t x0 = 0, std::int32_t y0 = 0, std::int32_t x1 = -1, std::int32_t y1 = -1) {
        world::Map m;
        m.number = number;
        m.terrain.layer1.assign(256 * 256, 0);
        m.terrain.attr.assign(256 * 256, 0);
        // Both ends are included, so the defaults (0 to -1) run no pass and leave a map without a
        // safe tile. Tiles lie row by row: (120, 120) is index 120 * 256 + 120 = 30840.
        for (std::int32_t y = y0; y <= y1; ++y)
            for (std::int32_t x = x0; x <= x1; ++x) m.terrain.attr[std::size_t(y * 256 + x)] = 1;
        app.world().insert_resource(std::move(m));
    }
    void move_hero(float tx, float ty) {
        // A tile is 100 units wide and the 50 puts the hero in its middle: tile 10 becomes 1050.
        // The test must have spawned the hero first.
        app.world().get_mut<engine::render::Transform>(hero)->translation = {tx * 100 + 50, ty * 100 + 50, 0};
    }
    void screen(login::Screen s) {
        app.world().resource<engine::app::NextState<login::Screen>>().set(s);
        app.update();
    }
    Track& track() { return app.world().resource<Track>(); }
    const engine::audio::AudioSink* sink(Entity e) { return app.world().try_get<engine::audio::AudioSink>(e); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }
    void music_file(const std::string& path) { file(path, test_sound::mp3_silence(40)); }
    void variant_files(std::string_view track, double seconds) {
        auto bytes = test_sound::ogg(11025, 1, test_sound::tone(11025, 1, seconds, 300));
        for (std::string_view v : variants(track)) file(std::string(v), bytes);
    }

    // In the game, the hero on map 83 at tile 10,10, where the calm variants play.
    void enter_calm_lands() {
        start(100, 0, 100, 0, login::Screen::Playing);
        hero = app.world().spawn(player::Player{}, engine::render::Transform{});
        map(83);
        move_hero(10, 10);
        // start() ran its frame with no hero and no map; this one is the first to see both, and
        // the take begins here.
        app.update();
    }

    Entity hero;
};

TEST_F(Music, TheLoginThemeLoopsAndAZeroVolumePausesTheSameStream) {
    music_file("Music/login_theme.mp3");
    start(100, 0, 100, 0, login::Screen::Login);
    ASSERT_TRUE(track().loop_entity);
    Entity loop = *track().loop_entity;
    EXPECT_EQ(track().current, LOGIN_THEME);
    EXPECT_EQ(track().loop_path, LOGIN_THEME);
    ASSERT_NE(wait_for_sink(loop), nullptr);
    EXPECT_FLOAT_EQ(sink(loop)->volume(), 0.35f);
    const auto* settings = app.world().try_get<engine::audio::PlaybackSettings>(loop);
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->mode, engine::audio::PlaybackMode::Loop);

    // The stream moves on only through render(), in blocks of 441 frames or 10 ms: 0.3 s is 30
    // blocks. The 0.5 s rendered while paused must leave the position at 0.3, and nothing is
    // rendered after the resume, so it reads 0.3 again.
    render(0.3);
    options().master = 0;
    app.update();
    EXPECT_TRUE(sink(loop)->is_paused());
    EXPECT_EQ(track().loop_gain, 0.0f);
    EXPECT_NEAR(sink(loop)->position(), 0.3, 0.02) << "paused where it was";
    render(0.5);
    options().master = 100;
    app.update();
    EXPECT_FALSE(sink(loop)->is_paused());
    EXPECT_EQ(*track().loop_entity, loop) << "the same stream";
    EXPECT_NEAR(sink(loop)->position(), 0.3, 0.02) << "resumed where it stopped";
}

TEST_F(Music, TownMusicStaysOutsideTheSafeZoneAndChangesWithTheMap) {
    music_file("Music/login_theme.mp3");
    music_file("Music/main_theme.mp3");
    music_file("Music/lost_tower_a.mp3");
    start(100, 0, 100, 0, login::Screen::Login);
    hero = app.world().spawn(player::Player{}, engine::render::Transform{});
    // The hero stands inside the safe square 100 to 150 when the game begins, so the place itself
    // names the town track; tile (10, 10) later lies outside it.
    map(0, 100, 100, 150, 150);
    move_hero(120, 120);
    screen(login::Screen::Playing);
    app.update();
    EXPECT_EQ(track().current, "Music/main_theme.mp3");
    EXPECT_EQ(track().loop_path, "Music/main_theme.mp3");
    Entity town = *track().loop_entity;
    move_hero(10, 10);
    frames(3);
    EXPECT_EQ(track().current, "Music/main_theme.mp3");
    EXPECT_EQ(*track().loop_entity, town);
    // The new map has no safe tile, but map 4 names a track without one, so the town loop is
    // replaced and its entity despawned.
    map(4);
    frames(2);
    EXPECT_EQ(track().current, "Music/lost_tower_a.mp3");
    EXPECT_FALSE(app.world().alive(town));
    EXPECT_EQ(track().loop_path, "Music/lost_tower_a.mp3");
}

TEST_F(Music, AMissingTrackGivesNoLoopAndOneLine) {
    start(100, 0, 100, 0, login::Screen::Login);
    frames(5);
    EXPECT_FALSE(track().loop_entity);
    EXPECT_EQ(log.count(MISSING, "Music/login_theme.mp3"), 1);
}

TEST_F(Music, VariantTakesCrossTheBorderOnlyAfterTwoAndAHalfSeconds) {
    variant_files("Music/dideredorev_calm.ogg", 30);
    variant_files("Music/dideredorev_fort.ogg", 30);
    enter_calm_lands();
    ASSERT_EQ(track().plays.size(), 1u);
    // Copied, because plays changes as takes begin and end, while this take's file and entity are
    // still compared further down.
    const Play calm = track().plays[0];
    EXPECT_EQ(calm.track, "Music/dideredorev_calm.ogg");
    EXPECT_NEAR(calm.length, 30.0f, 0.01f);
    ASSERT_TRUE(calm.entity);
    EXPECT_NE(app.world().try_get<Take>(*calm.entity), nullptr);
    EXPECT_FALSE(track().loop_entity) << "variant tracks never use the plain loop";
    EXPECT_EQ(calm.fade, 4.0f) << "fading in over 4 s";

    ASSERT_NE(wait_for_sink(*calm.entity), nullptr);
    frames(1);
    EXPECT_GT(track().plays[0].level, 0.0f) << "fading in over 4 s";
    // The fade level goes through a quarter sine before it becomes volume: a level of 0.5 gives
    // 0.35 * sin(pi / 4), about 0.247, not 0.175.
    EXPECT_FLOAT_EQ(sink(*calm.entity)->volume(), 0.35f * std::sin(track().plays[0].level * 3.14159265f / 2));
    frames(10);

    move_hero(50, 200);  // the fort, for two seconds only
    // Twenty frames are 2.0 s, short of the 2.5 s a new place must last, so the key stays and no
    // fade begins.
    frames(20);
    move_hero(10, 10);
    frames(2);
    EXPECT_EQ(track().key, "Music/dideredorev_calm.ogg");
    ASSERT_EQ(track().plays.size(), 1u);
    EXPECT_FALSE(track().plays[0].ending) << "no fade at the border";

    move_hero(50, 200);
    // 26 frames are 2.6 s, just past the limit. Both takes are then in plays, the ending one in
    // front and the new one behind it.
    frames(26);
    EXPECT_EQ(track().key, "Music/dideredorev_fort.ogg");
    ASSERT_EQ(track().plays.size(), 2u);
    EXPECT_EQ(track().plays[0].file, calm.file);
    EXPECT_TRUE(track().plays[0].ending);
    EXPECT_EQ(track().plays[0].fade, 4.0f) << "out over the border's 4 s";
    EXPECT_EQ(track().plays[1].track, "Music/dideredorev_fort.ogg");
    // 4.5 s outlasts the 4 s fade, so the old take leaves plays and its entity goes with it.
    frames(45);
    ASSERT_EQ(track().plays.size(), 1u) << "the calm take faded out and went";
    EXPECT_EQ(track().plays[0].track, "Music/dideredorev_fort.ogg");
    EXPECT_FALSE(app.world().alive(*calm.entity));
}

TEST_F(Music, TheLengthCapEndsTakesEarlyAndTheNextIsAnotherVariant) {
    set("VORN_MUSIC_MAX", "8");
    variant_files("Music/dideredorev_calm.ogg", 30);
    enter_calm_lands();
    ASSERT_EQ(track().plays.size(), 1u);
    std::string_view first = track().plays[0].file;
    // The cap of 8 s wins over the 30 s in the file. The 5 s fade then starts at 8 - 5 = 3 s, and
    // the 35 frames below reach 3.5 s, inside it.
    EXPECT_FLOAT_EQ(track().plays[0].length, 8.0f);
    frames(35);  // past 8 - 5 s
    ASSERT_EQ(track().plays.size(), 1u);
    ASSERT_TRUE(track().plays[0].ending);
    EXPECT_EQ(track().plays[0].fade, 5.0f) << "a 5 s fade, then silence";
    float gap = track().gap;
    EXPECT_GE(gap, 11.0f);
    EXPECT_LE(gap, 19.0f + 0.1f);
    // The gap is in seconds and a frame is a tenth: a gap of 11.25 gives 112 + 2 = 114 frames, or
    // 11.4 s. The two extra frames make up for the fraction cut off by int.
    frames(int(gap * 10) + 2);
    ASSERT_FALSE(track().plays.empty());
    EXPECT_NE(track().plays.back().file, first) << "never the same variant twice in a row";
}

TEST_F(Music, LeavingTheGameEndsTheTakesAndBringsTheLoginTheme) {
    music_file("Music/login_theme.mp3");
    variant_files("Music/dideredorev_calm.ogg", 30);
    enter_calm_lands();
    ASSERT_EQ(track().plays.size(), 1u);
    Entity take = *track().plays[0].entity;
    // The change of screen gets two frames, 0.2 s, far less than a border fade, so the takes are
    // cut rather than faded out.
    screen(login::Screen::Login);
    app.update();
    EXPECT_TRUE(track().plays.empty());
    EXPECT_FALSE(app.world().alive(take));
    EXPECT_EQ(track().current, LOGIN_THEME);
    EXPECT_EQ(track().loop_path, LOGIN_THEME);
}

// The fortress event walks through its tracks; each choice is a line of the default level.
TEST_F(Music, TheFortressEventWalksThroughItsTracks) {
    // Replaces the fixture's debug level for this test, so the line counted at the end must be
    // written at info or above.
    const support::ScopedLogLevel info{engine::log::Level::info};
    start(0, 0, 0, 0, login::Screen::Playing);  // muted: only the choice matters here
    hero = app.world().spawn(player::Player{}, engine::render::Transform{});
    map(34);
    voveved::Voveved fortress;
    fortress.state = 1;
    app.world().insert_resource(std::move(fortress));
    app.update();
    std::vector<std::optional<std::string_view>> seen;
    // One frame per state is enough for the choice to follow it. States 1 to 5 give what the table
    // has for fortress values 1 to 5, the last being no track.
    for (std::uint8_t s : {1, 2, 3, 4, 5}) {
        app.world().resource<voveved::Voveved>().state = s;
        app.update();
        seen.push_back(track().current);
    }
    EXPECT_EQ(seen, (std::vector<std::optional<std::string_view>>{
                        "Music/voveved1st.mp3", "Music/voveved_before-01.ogg", "Music/voveved_ready-02.ogg",
                        "Music/voveved_back-03.ogg", std::nullopt}));
    // State 5 changed the choice to none once; three more frames with it must add no second line.
    frames(3);
    EXPECT_EQ(log.count(MUSIC_NONE), 1) << "a choice is logged when it changes, not every frame";
}

}  // namespace
}  // namespace audio::tests
