// The small looks: the spike stages by frame window with their party streaks, the drop twinkle's
// beat and its cap, the gold motes' rate and screen, the ground marker's tiles, sweeps and
// streaks, the game-master mark's life on its owner, and the cloth lights.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/engine/fx.hpp"
#include "effects/looks/marks.hpp"
#include "support/formats/formats.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace tf = test_formats;

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;

// Counts the live effect entities whose variant currently holds kind K.
template <class K>
std::size_t fx_count(engine::App& app) {
    std::size_t n = 0;
    for (const Fx& fx : app.world().query<const Fx>())
        if (std::holds_alternative<K>(fx.kind)) ++n;
    return n;
}

// Collects the entities first and despawns them afterwards, because removing one during the query
// would change the storage the loop is walking over.
template <class C>
void despawn_all(engine::App& app) {
    std::vector<Entity> gone;
    for (Entity e : app.world().query<Entity, engine::ecs::With<C>>()) gone.push_back(e);
    for (Entity e : gone) app.world().despawn(e);
}

std::size_t particles(effects::Scene& s, std::string_view texture) {
    return std::size_t(std::ranges::count_if(s.particles, [&](const Particle& p) { return p.texture == texture; }));
}

// [SECTION] Spike marks

TEST(SpikeCaster, ActionsAndClassFive) {
    player::Player hero5, hero2;
    hero5.class_ = 5;
    hero2.class_ = 2;
    actors::Actor player5, monster;
    player5.class_ = 5;
    // A look is what makes an actor a player. The monster below has the same class number but no
    // look, so its class must not count.
    player5.look = net::WornSet{};
    monster.class_ = 5;  // a monster has no class, whatever the field says
    struct Case {
        std::size_t action;
        const player::Player* hero;
        const actors::Actor* actor;
        bool caster;
    };
    // Actions 85 and 95 cast for anyone, even with neither hero nor actor. Action 152 casts only
    // for class 5, read from the hero or from an actor that is a player. Action 86, next to 85,
    // never casts.
    const Case cases[] = {
        {85, nullptr, nullptr, true},  {95, &hero2, nullptr, true},    {95, nullptr, &monster, true},
        {152, &hero5, nullptr, true},  {152, &hero2, nullptr, false},  {152, nullptr, &player5, true},
        {152, nullptr, &monster, false}, {152, nullptr, nullptr, false}, {86, &hero5, nullptr, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(spike_caster(c.action, c.hero, c.actor), c.caster) << c.action;
}

// The unturned body faces (0, -1, 0). A quarter turn about z takes that to (1, 0, 0), with a
// tolerance for the rounding of sine and cosine.
TEST(SpikeFacing, FlattenedOrStraightOn) {
    EXPECT_EQ(spike_facing(glm::quat(1, 0, 0, 0)), glm::vec3(0, -1, 0));
    const glm::vec3 f = spike_facing(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    EXPECT_NEAR(f.x, 1, 1e-6);
    EXPECT_NEAR(f.y, 0, 1e-6);
    // tipped to look straight down: no ground direction left
    EXPECT_EQ(spike_facing(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0))), glm::vec3(0, -1, 0));
}

struct Spikes : fx_test::FxApp {
    // Left empty so that the base doesn't build an app; each test picks its own frame length
    // through start, which must therefore come first.
    void SetUp() override {}
    void start(std::chrono::milliseconds step) {
        build(login::Screen::Playing, step);
        frames(1);
    }
    void animate(Entity e, std::size_t action, float frame) {
        // The insert replaces the whole Animated, so each call puts the body on exactly this
        // action and frame, whatever it played before.
        assets::Animated a;
        a.model = tf::bone_row(40, 100);
        a.action = action;
        a.frame = frame;
        app.world().insert(e, std::move(a));
    }
    Entity member(std::string name, glm::vec3 at, bool monster = false) {
        actors::Actor a;
        // Every member gets the same id, so only the name can connect an actor with its entry in
        // the party.
        a.id = 9;
        a.name = std::move(name);
        if (!monster) a.look = net::WornSet{};
        const Entity e = app.world().spawn(Transform::from_translation(at), std::move(a), engine::ecs::ChildOf{root});
        animate(e, 0, 0);  // the party list is drawn from the animated bodies
        return e;
    }
    void party(std::initializer_list<std::string> names) {
        party::Party p;
        for (const auto& n : names) p.members.push_back(party::Member{n});
        app.insert_resource(std::move(p));
    }
    // Checks kind and texture together, so other rising joints in the scene aren't counted as
    // streaks.
    std::size_t streaks() {
        return std::size_t(std::ranges::count_if(scene().joints, [](const Joint& j) {
            return std::holds_alternative<jk::Rise>(j.kind) && j.texture == "Effect/JointLaser01.OZJ";
        }));
    }
};

TEST_F(Spikes, PartyStreaksHomeOnACasterInTheList) {
    start(std::chrono::milliseconds(40));
    // Three entries, one of them the caster himself: Ann and Bo send two streaks each, which makes
    // four. Cy stands just as near but isn't listed.
    party({"hero", "Ann", "Bo"});
    member("Ann", fx_test::HERO_AT + glm::vec3(300, 0, 0));
    member("Bo", fx_test::HERO_AT + glm::vec3(0, 300, 0));
    const Entity stranger = member("Cy", fx_test::HERO_AT + glm::vec3(-300, 0, 0));
    animate(hero, 85, 0.5f);
    frames(1);
    ASSERT_EQ(streaks(), 4u) << "two from each other entry";
    const auto streak = std::ranges::find_if(scene().joints, [](const Joint& j) { return j.max_points == 8; });
    const auto& rise = std::get<jk::Rise>(streak->kind);
    // The streak starts at the member and homes on the caster, so its target is the hero and not
    // Ann or Bo.
    EXPECT_EQ(rise.target_entity, hero);
    EXPECT_TRUE(rise.spread == 1 || rise.spread == -1);
    EXPECT_NEAR(streak->head.z, 150, 10) << "starts over the member's head";
    // The streak is added before the joint ticks of the same frame, so one of its 120 ticks is
    // already gone when the test looks.
    EXPECT_EQ(streak->life, 120 - 1) << "ticked once by the joint ticks";

    // The hero has to leave action 85 first, or he would go on drawing streaks of his own and hide
    // what the stranger does.
    animate(hero, 0, 0);
    animate(stranger, 95, 0.5f);
    scene().joints.clear();
    frames(1);
    EXPECT_EQ(streaks(), 0u) << "a caster outside the party gets none";
}

TEST_F(Spikes, WithoutAPartyOnlyLightningAndSpikes) {
    start(std::chrono::milliseconds(40));
    // Frame 1.3 lies in the lightning window. The cage doesn't depend on a party; the streaks do,
    // and party() was not called.
    animate(hero, 85, 1.3f);
    frames(1);
    EXPECT_EQ(streaks(), 0u);
    EXPECT_EQ(fx_count<kinds::LightningCage>(app), 1u);
}

// The windows are tested against the animation's frame on each tick, not once per cast. At 80 ms
// there are two ticks, so one cage per tick gives 2 and two spikes per tick give 4.
TEST_F(Spikes, FrameWindowsRepeatPerTick) {
    start(std::chrono::milliseconds(80));  // two ticks a frame
    struct Case {
        float frame;
        std::size_t lightning, spikes;
    };
    // The lightning window opens between 1.19 and 1.3 and has closed by 1.6. Spikes come at 7.0
    // and no longer at 8.0.
    for (const Case c : {Case{1.3f, 2, 0}, Case{1.6f, 0, 0}, Case{1.19f, 0, 0}, Case{7.0f, 0, 4}, Case{8.0f, 0, 0}}) {
        // Effects outlive the frame that made them, so those of the previous case would be counted
        // again.
        despawn_all<Fx>(app);
        animate(hero, 95, c.frame);
        frames(1);
        EXPECT_EQ(fx_count<kinds::LightningCage>(app), c.lightning) << c.frame;
        EXPECT_EQ(fx_count<kinds::OverheadModel>(app), c.spikes) << c.frame;
    }
    for (const Fx& fx : app.world().query<const Fx>())
        if (const auto* k = std::get_if<kinds::OverheadModel>(&fx.kind)) { EXPECT_EQ(k->growth, 0.4f); }
}

// [SECTION] Drop twinkle and gold motes

TEST(Twinkle, EveryFortyEightTicksShiftedById) {
    struct Case {
        std::uint32_t stamp;
        std::uint16_t id;
        bool twinkles;
    };
    // A drop twinkles when stamp + 7 * id is a multiple of 48: for id 1, 41 + 7 = 48 and 89 + 7 =
    // 96, but 42 + 7 = 49. Id 48 adds 336, which is 7 * 48, and so keeps the beat of id 0. The sum
    // has to wrap at 32 bits, since 2^32 itself leaves 16 when divided by 48.
    const Case cases[] = {
        {0, 0, true},   {48, 0, true},  {47, 0, false}, {41, 1, true},  {89, 1, true}, {137, 1, true},
        {42, 1, false}, {0, 48, true},  {0xFFFFFFF9u, 1, true},  // 2^32 - 7 + 7 wraps to 0
    };
    for (const Case& c : cases) EXPECT_EQ(twinkles(c.stamp, c.id), c.twinkles) << c.stamp << " " << c.id;
}

struct Drops : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Only the id differs between drops, because the id is what shifts the beat.
    void drop(std::uint16_t id) { app.world().spawn(drops::Drop{std::nullopt, {128, 128}, {}, 0, id}); }
};

TEST_F(Drops, ATwinkleIsTwoStarsOnceAndTheLineOnce) {
    frames(1);
    drop(1);
    // 49 * 7 = 343 = 336 + 7, so this drop has the same beat as id 1 and both twinkle on the same
    // tick.
    drop(1 + 48);
    std::size_t stars = 0, ticks_with = 0;
    // 96 frames of one tick each cover exactly two beats of 48, wherever in the beat the loop
    // starts.
    for (int k = 0; k < 96; ++k) {
        // Stars live longer than a tick; clearing them first means that each frame counts only the
        // ones born in it.
        scene().particles.clear();
        frames(1);
        const std::size_t now = particles(scene(), "Effect/Shiny01.OZJ");
        stars += now;
        if (now) {
            ++ticks_with;
            // The clock's running total is the stamp the drops are tested with, so stars may
            // appear only on a tick where the rule holds for id 1.
            EXPECT_EQ(twinkles(clock().total, 1), true);
        }
    }
    EXPECT_EQ(ticks_with, 2u);
    EXPECT_EQ(stars, 8u) << "two drops a beat, two stars each";
    // The line carries the number of drops that twinkled on the first beat, and the second beat
    // doesn't repeat it.
    EXPECT_EQ(log.count(TWINKLE, 2), 1);
    despawn_all<drops::Drop>(app);
    frames(2);
    drop(5);
    // 60 ticks are more than one beat of 48, so the new drop is certain to have twinkled. That the
    // drops were all gone in between doesn't bring the line back.
    frames(60);
    EXPECT_EQ(log.count(TWINKLE), 1) << "never announced again";
}

TEST_F(Drops, ANearlyFullSceneTakesOnlyTheFirstStar) {
    frames(1);
    drop(0);
    while (!twinkles(clock().total + 1, 0)) frames(1);
    // The loop above stops one tick before the drop's beat. The filler then leaves a single free
    // place, and its long life keeps a filler from expiring and making room for the second star.
    scene().particles.assign(MAX_PARTICLES - 1, Particle{.texture = "x", .life = 1000, .size = 1});
    frames(1);
    ASSERT_EQ(particles(scene(), "Effect/Shiny01.OZJ"), 1u);
    const auto it = std::ranges::find_if(scene().particles, [](const Particle& p) { return p.texture == "Effect/Shiny01.OZJ"; });
    EXPECT_EQ(it->size_wave_amp, 1.0f) << "the full star, not the turned one";
}

struct Motes : fx_test::FxApp {
    // Left empty because over() builds the app itself, for the screen it is given.
    void SetUp() override {}
    // Gilds the hero and adds up the motes born on each tick. The scene is cleared before each
    // frame, so a mote that lives for several ticks is counted once.
    std::size_t over(login::Screen screen, int ticks) {
        build(screen);
        app.world().insert(hero, gold_look::Gilded{});
        frames(1);
        std::size_t n = 0;
        for (int k = 0; k < ticks; ++k) {
            scene().particles.clear();
            frames(1);
            n += particles(scene(), "Effect/Shiny01.OZJ");
        }
        return n;
    }
};

TEST_F(Motes, AboutEightPercentOfTicksWhilePlaying) {
    const std::size_t n = over(login::Screen::Playing, 1000);
    // 8 percent of 1000 ticks is 80; the limits are wide enough for the spread of a random draw
    // and still catch a rate that is halved or doubled.
    EXPECT_GT(n, 50u);
    EXPECT_LT(n, 120u);
    const auto& p = *std::ranges::find_if(scene().particles, [](const Particle& p) { return p.texture == "Effect/Shiny01.OZJ"; });
    ASSERT_TRUE(p.anchor);
    EXPECT_EQ(p.anchor->of(), hero);
    EXPECT_EQ(p.rise_accel, -0.03f);
}

// At the rate of the playing screen 200 ticks would bring about 16 motes, so a zero here isn't
// chance.
TEST_F(Motes, NoneOnTheSelectScreen) { EXPECT_EQ(over(login::Screen::Select, 200), 0u); }

// [SECTION] Click-to-move ground marker

TEST(MarkerTile, OnTheMapAndWalkable) {
    vorn::Terrain t;
    t.attr.assign(256 * 256, 0);
    // The grid is stored row by row as x + 256 * y, so this is tile (3, 4). The value 4 refuses
    // the marker, while the value 1 on tile (5, 4) doesn't.
    t.attr[3 + 256 * 4] = 4;
    t.attr[5 + 256 * 4] = 1;
    vorn::Terrain short_grid;
    // A grid cut short: index 9 is its last entry, so tile (9, 0) can be marked and (10, 0) lies
    // past the end and is refused without being read.
    short_grid.attr.assign(10, 0);
    struct Case {
        const vorn::Terrain& terrain;
        player::Tile tile;
        bool marked;
    };
    const Case cases[] = {
        {t, {0, 0}, true}, {t, {255, 255}, true}, {t, {256, 10}, false}, {t, {-1, 10}, false},
        {t, {3, 4}, false}, {t, {5, 4}, true}, {short_grid, {10, 0}, false}, {short_grid, {9, 0}, true},
    };
    for (const Case& c : cases) EXPECT_EQ(marker_tile(c.terrain, c.tile), c.marked) << c.tile.x << "," << c.tile.y;
}

struct Marker : fx_test::FxApp {
    tf::TempDir folder{"effects-marker"};
    void SetUp() override {
        // The empty folder has to be in place before the app is built, so that no marker model is
        // found unless a test writes one.
        tf::use_folders(folder.path());
        FxApp::SetUp();
        // A full grid of zeros makes each tile of the map markable; tiles beyond the end of a
        // shorter grid would be refused.
        app.world().resource_mut<world::Map>().bypass_change_detection().terrain.attr.assign(256 * 256, 0);
        app.init_resource<player::MoveMarker>();
        frames(1);
    }
    // Writes the goal without raising the change flag and runs one frame, so the marker has to
    // notice a new goal by comparing tiles. Clearing the goal only resets shown and leaves the old
    // tile in place.
    void goal(std::optional<player::Tile> t) {
        auto& m = app.world().resource_mut<player::MoveMarker>().bypass_change_detection();
        m.shown = t.has_value();
        if (t) m.tile = *t;
        frames(1);
    }
    std::size_t parts() { return app.world().query<Entity, engine::ecs::With<MarkerPart>>().count(); }
    std::size_t marker_streaks() { return std::size_t(std::ranges::count_if(scene().joints, [](const Joint& j) { return j.marker; })); }
};

TEST_F(Marker, OneMarkerPerNewGoal) {
    goal(player::Tile{100, 100});
    EXPECT_EQ(parts(), 3u) << "driver, pin and ring; no model file here";
    EXPECT_EQ(marker_streaks(), 4u);
    EXPECT_EQ(fx_count<kinds::MoveMarker>(app), 1u);
    const auto& w = std::get<jk::Wisp>(std::ranges::find_if(scene().joints, [](const Joint& j) { return j.marker; })->kind);
    // The middle of tile 100 at 100 units a tile: 100 * 100 + 50 = 10050 on both axes, raised by
    // 10.
    EXPECT_EQ(w.base, glm::vec3(10050, 10050, 10));
    goal(player::Tile{100, 100});
    EXPECT_EQ(fx_count<kinds::MoveMarker>(app), 1u) << "the same tile again builds nothing";

    // A joint without the marker flag. It stays in the scene through the sweeps below to show that
    // only the marker's own streaks are removed.
    J other = make_joint(jk::Straight{}, "Effect/other.OZJ", {0, 0, 0}, {0, 0, 1}, 100, 5, 10);
    (void)scene().add_joint(other);
    // Two new goals one after the other. The second goes back to the first tile and still builds a
    // marker, because a goal is compared with the last one only.
    goal(player::Tile{101, 100});
    goal(player::Tile{100, 100});
    EXPECT_EQ(fx_count<kinds::MoveMarker>(app), 1u) << "each new marker sweeps the old one";
    EXPECT_EQ(marker_streaks(), 4u);
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const Joint& j) { return j.texture == "Effect/other.OZJ"; }), 1);

    goal(std::nullopt);
    EXPECT_EQ(fx_count<kinds::MoveMarker>(app), 1u) << "clearing the goal removes nothing";
    goal(player::Tile{100, 100});
    EXPECT_EQ(fx_count<kinds::MoveMarker>(app), 1u);
}

TEST_F(Marker, RefusedTilesAreNotRetriedUntilTheGoalChanges) {
    app.world().resource_mut<world::Map>().bypass_change_detection().terrain.attr[7 + 256 * 7] = 4;
    goal(player::Tile{7, 7});
    EXPECT_EQ(parts(), 0u);
    // The tile is free now, but the goal is still the one already refused, so the terrain isn't
    // looked at again.
    app.world().resource_mut<world::Map>().bypass_change_detection().terrain.attr[7 + 256 * 7] = 0;
    goal(player::Tile{7, 7});
    EXPECT_EQ(parts(), 0u) << "remembered as refused";
    // Column 256 is off the map and refused as well, but it takes the place of the remembered
    // goal. That makes (7, 7) a new goal again, and this time it is accepted.
    goal(player::Tile{256, 7});
    EXPECT_EQ(parts(), 0u);
    goal(player::Tile{7, 7});
    EXPECT_EQ(parts(), 3u);
}

TEST_F(Marker, TheModelFacesAsTheHeroAndLightsTheGround) {
    // Must be written before the first goal: the model is the fourth part, beside the driver, pin
    // and ring.
    tf::write(folder / "Data" / "Effect/MoveTargetPosEffect.bmd", tf::bmd10(tf::tiny_model()));
    const glm::quat turn = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    app.world().get_mut<Transform>(hero)->rotation = turn;
    goal(player::Tile{20, 30});
    EXPECT_EQ(parts(), 4u);
    for (auto [t, light] : app.world().query<const Transform, const assets::GroundLight, engine::ecs::With<MarkerPart>>()) {
        EXPECT_EQ(t.rotation, turn);
        EXPECT_EQ(t.scale, glm::vec3(0.6f));
        EXPECT_EQ(light.colour, MARKER_LIGHT);
    }
    // Also guards the loop above, which would pass without checking anything if no part had a
    // ground light.
    EXPECT_EQ((app.world().query<Entity, engine::ecs::With<MarkerPart>, engine::ecs::With<assets::GroundLight>>().count()), 1u);
}

// [SECTION] Game-master marks

struct GmMarks : fx_test::FxApp {
    tf::TempDir folder{"effects-gm"};
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    void SetUp() override {
        tf::use_folders(folder.path());
        // Folder and model are put in place before the app is built, so the mark can load the
        // first time a buff asks for it.
        tf::write(folder / "Data" / std::string(GM_MARK_MODEL), tf::bmd10(tf::tiny_model()));
        FxApp::SetUp();
        frames(1);
    }
    // Gives the entity a row of n bones; whether bone 20 is among them decides where the mark
    // goes.
    void bones(Entity e, int n) {
        assets::Animated a;
        a.model = tf::bone_row(n, 100);
        app.world().insert(e, std::move(a));
    }
    // Copies each mark with its owner out of the query, so a test can change the world afterwards
    // and still compare.
    std::vector<std::pair<Entity, Entity>> marks() {
        std::vector<std::pair<Entity, Entity>> out;
        for (auto [e, m] : app.world().query<Entity, const GmMark>()) out.emplace_back(e, m.owner);
        return out;
    }
};

TEST_F(GmMarks, TheHerosMarkComesAndGoesWithTheBuff) {
    bones(hero, 30);
    // 512 is the id under which the buffs reach the hero here; it has to be the same when the buff
    // is removed.
    buffs().add(512, GM_BUFF);
    frames(1);
    ASSERT_EQ(marks().size(), 1u);
    const Entity m = marks()[0].first;
    EXPECT_EQ(marks()[0].second, hero);
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(m).parent, hero);
    // The first frame spawns the mark at rest and the second one moves it to the head, so a test
    // that checks the place needs two frames.
    EXPECT_EQ(app.world().get<Transform>(m).translation, GM_MARK_REST) << "until its first update";
    EXPECT_TRUE(log.has(GM_MARK_ON));
    EXPECT_TRUE(log.has(GM_MARK_ON, support::any_text, "us"));
    frames(1);
    EXPECT_EQ(marks().size(), 1u) << "one mark, kept";
    // The bone at (20, 0, 100) plus the mark's offset (70, -5, 0) gives (90, -5, 100).
    EXPECT_EQ(app.world().get<Transform>(m).translation, glm::vec3(20 + 70, -5, 100)) << "bone 20 of the row at (20, 0, 100)";
    buffs().remove(512, GM_BUFF);
    frames(1);
    EXPECT_TRUE(marks().empty());
    // The entity itself must be gone; a mark that had only lost its component would pass the check
    // above.
    EXPECT_FALSE(app.world().alive(m));
    EXPECT_TRUE(log.has(GM_MARK_OFF));
}

TEST_F(GmMarks, HeadBoneOrRest) {
    // A row of 20 bones ends at index 19, so bone 20 is missing and the mark stays at rest. With
    // 21 bones it is there, and the mark moves over it.
    for (const auto& [n, at] : {std::pair{20, GM_MARK_REST}, std::pair{21, glm::vec3(90, -5, 100)}}) {
        // Drops the mark of the previous round, so the next one starts at the rest position and
        // not where the old mark was left.
        despawn_all<GmMark>(app);
        bones(hero, n);
        buffs().add(512, GM_BUFF);
        frames(2);
        ASSERT_EQ(marks().size(), 1u);
        EXPECT_EQ(app.world().get<Transform>(marks()[0].first).translation, at) << n << " bones";
    }
}

TEST_F(GmMarks, MonstersNeverCarryOne) {
    actors::Actor monster;
    monster.id = 40;
    const Entity e = app.world().spawn(Transform{}, monster, engine::ecs::ChildOf{root});
    bones(e, 30);
    buffs().add(40, GM_BUFF);
    frames(2);
    EXPECT_TRUE(marks().empty());
    // a player whose look turns out to be a monster's loses it
    app.world().get_mut<actors::Actor>(e)->look = net::WornSet{};
    frames(1);
    ASSERT_EQ(marks().size(), 1u);
    // The buff is still there. Losing the look alone is enough, so the owner is checked on later
    // frames too and not just when the mark is made.
    app.world().get_mut<actors::Actor>(e)->look.reset();
    frames(1);
    EXPECT_TRUE(marks().empty());
}

TEST_F(GmMarks, FadingOutHidesWithoutRemoving) {
    bones(hero, 30);
    buffs().add(512, GM_BUFF);
    frames(1);
    const Entity m = marks()[0].first;
    using engine::render::Visibility;
    // 0.005 is below the limit of 0.01. The mark is hidden but keeps its entity, so it can come
    // back without a new spawn or a second log line.
    app.world().insert(hero, assets::Fade{0.005f, 0.005f, 0});
    frames(1);
    EXPECT_EQ(app.world().get<Visibility>(m), Visibility::Hidden);
    app.world().get_mut<assets::Fade>(hero)->alpha = 0.5f;
    frames(1);
    // Inherited and not forced visible, so the mark still follows its parent if that is hidden for
    // another reason.
    EXPECT_EQ(app.world().get<Visibility>(m), Visibility::Inherited);
    EXPECT_TRUE(app.world().alive(m));
}

TEST_F(GmMarks, AMissingModelIsTriedAgainQuietly) {
    // Takes away the file SetUp wrote, before any buff has asked for the mark.
    std::filesystem::remove(folder / "Data" / std::string(GM_MARK_MODEL));
    bones(hero, 30);
    buffs().add(512, GM_BUFF);
    // Three frames with the buff on and no model: each may try again, but none may leave a
    // half-made mark or announce one.
    frames(3);
    EXPECT_TRUE(marks().empty());
    EXPECT_FALSE(log.has(GM_MARK));
}

// [SECTION] Cloth lights

using ClothLights = fx_test::FxApp;

TEST_F(ClothLights, AreOneTickFlares) {
    frames(1);
    cloth::Cloth c;
    // Each light holds a position, a size and a brightness. The brightness goes into all three
    // colour channels as it is, so 1.5 isn't cut to 1 and 0 still gives a sprite.
    c.lights = {{{10, 20, 30}, 0.7f, 1.5f}, {{0, 0, 0}, 1.0f, 0.0f}};
    app.world().spawn(std::move(c));
    // A cloth without lights must add nothing, which the count of exactly two flares confirms.
    app.world().spawn(cloth::Cloth{});
    frames(1);
    const auto flares = [&] { return particles(scene(), "Effect/flare01.OZJ"); };
    ASSERT_EQ(flares(), 2u);
    const Particle& p = scene().particles[0];
    EXPECT_EQ(p.pos, glm::vec3(10, 20, 30));
    EXPECT_EQ(p.size, 0.7f);
    EXPECT_EQ(p.colour, glm::vec3(1.5f)) << "over-bright is kept";
    EXPECT_EQ(scene().particles[1].colour, glm::vec3(0.0f)) << "a dark light still pushes its sprite";
    EXPECT_FALSE(p.anchor);
    EXPECT_EQ(p.life, 0) << "a life of one tick, aged once by the particle tick";
}

}  // namespace
