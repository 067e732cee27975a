// The map effects asked for by message (flames, tanker shots, medals, mists, flares, spirits),
// the ends of fallen actors, the raven's strike, and the weather of Vazeri, Revavo and Vadur
// Uvuror, on the flat map of the effect fixture.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include <glm/geometric.hpp>

#include "effects/events/deaths.hpp"
#include "effects/events/raven.hpp"
#include "effects/events/revavo.hpp"
#include "effects/events/spawners.hpp"
#include "effects/events/tanker_shots.hpp"
#include "effects/events/vadur.hpp"
#include "effects/events/vazeri.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;
using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
using support::any_text;

// Adds an actor table and a few shorthands to the shared effect fixture. A test here queues a
// message or places an actor, runs the app, then reads back the scene's joints and particles, the
// effect entities, the roll's seed or the captured log.
struct MapFx : fx_test::KindsApp {
    void SetUp() override {
        KindsApp::SetUp();
        // Starts each test with an empty actor table. actor() writes into this resource, so it has
        // to exist before the first call.
        app.world().insert_resource(actors::Actors{});
    }
    // Renames the map already in place; the terrain and everything spawned stay. A test that
    // changes maps halfway therefore clears the old particles or effects itself before counting
    // again.
    void on_map(std::uint16_t number, std::uint32_t world = 1) {
        auto m = app.world().resource_mut<world::Map>();
        m->number = number;
        m->info.world = world;
    }
    // Only queues the message: the effect shows after the next app.update(), and several asks
    // before one update are handled together.
    template <class M>
    void ask(M m) {
        app.world().write_message(std::move(m));
    }
    // Registers the entity under its id as well as spawning it, because a message such as Fell
    // names the actor by id alone. Reusing an id points the table at the new entity and leaves the
    // old one alive. An empty kind stands for a player in these tests.
    Entity actor(std::uint16_t id, std::optional<std::uint16_t> kind, glm::vec3 at) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        const Entity e = app.world().spawn(std::move(a), Transform::from_translation(at), assets::Animated{},
                                           engine::ecs::ChildOf{root});
        app.world().resource_mut<actors::Actors>()->by_id[id] = e;
        return e;
    }
    // Reads only the newer message buffer, so call it straight after the update whose sounds are
    // wanted.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) out.push_back(m.value.path.str());
        return out;
    }
    std::uint32_t seed() { return app.world().resource<Roll>().seed; }
    // The roll's state after `n` more draws from `from`.
    static std::uint32_t after(std::uint32_t from, int n) {
        // Replays the draws on a separate roll, leaving the app's own untouched. Comparing seeds
        // this way checks how many draws an effect took without knowing what they gave.
        Roll r{from};
        for (int i = 0; i < n; ++i) (void)r.draw();
        return r.seed;
    }
};

// [SECTION] Spawners

TEST_F(MapFx, AMapFlameBurnsFortyTicksAlongItsHeading) {
    ask(MapFlame{{1000, 2000, 30}, 90});
    app.update();
    const auto flames = all<kinds::Flame>();
    ASSERT_EQ(flames.size(), 1u);
    // Headings count from -y towards +x, so 90 degrees is (1, 0, 0).
    EXPECT_NEAR(flames[0]->dir.x, 1, 1e-6f);
    EXPECT_NEAR(flames[0]->dir.y, 0, 1e-6f);
    EXPECT_EQ(flames[0]->life, 39) << "one tick run";
    EXPECT_EQ(flames[0]->pos, glm::vec3(1000, 2000, 30));
}

TEST(TankerShots, StartOnTheShootersSideAndAimAHundredAboveTheTile) {
    struct Case {
        std::uint8_t shooter;
        glm::vec3 start;
    };
    const glm::vec3 tile{1050, 2050, 0};
    // The three shooter values cover three sides: 62 starts 800 to the low x side (1050 - 800 =
    // 250), 183 800 to the high x side (1850), and 0 800 to the high y side (2850). For 62 the aim
    // is then (800, 0, -700) before normalizing.
    for (const Case& c : {Case{62, {250, 2050, 800}}, Case{183, {1850, 2050, 800}}, Case{0, {1050, 2850, 800}}}) {
        const auto [start, dir] = tanker_start(tile, c.shooter);
        EXPECT_EQ(start, c.start) << int(c.shooter);
        const glm::vec3 aim = glm::normalize(tile + glm::vec3(0, 0, 100) - c.start);
        EXPECT_NEAR(glm::length(dir - aim), 0, 1e-6f) << int(c.shooter);
    }
}

TEST_F(MapFx, AMedalLeavesTwoCracksAndOneLine) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    ask(MedalLands{1250, 1350, 0});
    app.update();
    const auto cracks = all<kinds::SinkingCrack>();
    ASSERT_EQ(cracks.size(), 2u);
    for (const Fx* c : cracks) {
        // The medal landed at z 0, so the cracks lie 3 above the ground point asked for.
        EXPECT_EQ(c->pos.z, 3);
        EXPECT_EQ(c->life, 34);
    }
    const auto& deep = std::get<kinds::SinkingCrack>(cracks[0]->kind);
    const auto& shallow = std::get<kinds::SinkingCrack>(cracks[1]->kind);
    // Taking the smaller and larger of the two divisors keeps the check free of the order in which
    // the cracks are returned.
    EXPECT_EQ(std::min(deep.fade_div, shallow.fade_div), 3.0f);
    EXPECT_EQ(std::max(deep.fade_div, shallow.fade_div), 10.0f);
    EXPECT_EQ(log.count(MEDAL_LANDS, "1250.0", "1350.0"), 1);
}

TEST_F(MapFx, AMistPuffTakesSevenDrawsAndIsDroppedWhenTheSceneIsFull) {
    // The first pass runs with room to spare, the second with the particle list already at its
    // limit.
    for (std::size_t filler : {std::size_t(0), MAX_PARTICLES}) {
        crowd(filler);
        const std::uint32_t before = seed();
        ask(Mist{{5000, 5000, 100}, {0.1f, 0.2f, 0.3f}});
        app.update();
        EXPECT_EQ(sprites("Effect/clouds.OZJ"), filler == 0 ? 1 : 0) << filler;
        // The seven draws are spent even when the puff is dropped, so a crowded scene does not
        // shift the random sequence for whatever draws next.
        EXPECT_EQ(seed(), after(before, 7)) << filler;
        if (filler == 0) {
            // Looked up only in the pass with room; in the full scene there is no puff to find.
            const auto it = std::ranges::find(scene().particles, std::string_view("Effect/clouds.OZJ"), &Particle::texture);
            ASSERT_NE(it, scene().particles.end());
            EXPECT_TRUE(it->float_up);
            EXPECT_EQ(it->colour, glm::vec3(0.1f, 0.2f, 0.3f));
            EXPECT_LE(std::abs(it->pos.x - 5000), 250);
            EXPECT_LE(it->pos.z, 99);
            EXPECT_GE(it->size, 1.8f);
            EXPECT_LE(std::abs(it->spin), 0.8f * 0.7f + 1e-6f);
        }
    }
}

TEST_F(MapFx, AFlareRibbonNeverGrowsATrail) {
    ask(Flare{{3000, 3000, 0}});
    app.update();
    ASSERT_EQ(scene().joints.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<jk::Spiral>(scene().joints[0].kind));
    frames(30);
    ASSERT_EQ(scene().joints.size(), 1u);
    // The same ribbon has by now lived through 31 updates, so an empty trail means it grows none,
    // not that it is too young to have one.
    EXPECT_TRUE(scene().joints[0].trail.empty());
    EXPECT_GT(scene().joints[0].head.z, 30) << "it climbs";
}

TEST_F(MapFx, SpiritsAreFourRibbonsInTwoPairsAndAGoneBodyHasNone) {
    const Entity body = actor(40, std::nullopt, {4000, 4000, 0});
    ask(PersonaSpirits{body});
    // Spawning and despawning gives a handle that was once real but now names nothing. Its message
    // must add no ribbons, so the four counted below all belong to the living body.
    const Entity gone = app.world().spawn(player::OrbitCam{});
    app.world().despawn(gone);
    ask(PersonaSpirits{gone});
    app.update();
    ASSERT_EQ(scene().joints.size(), 4u);
    const float widths[] = {80, 20, 80, 20};
    for (std::size_t i = 0; i < 4; ++i) {
        const Joint& j = scene().joints[i];
        EXPECT_EQ(j.width, widths[i]) << i;
        ASSERT_TRUE(std::holds_alternative<jk::Spirit>(j.kind));
        EXPECT_EQ(std::get<jk::Spirit>(j.kind).caster, body);
    }
}

TEST(SpiritPairs, APairSharesOneQuarterHeadingAndTheNextDrawsItsOwn) {
    Roll roll;
    bool differ = false;
    // Headings are whole quarter turns, so two pairs can match by chance. The test therefore asks
    // for a difference in at least one of the 50 rounds, not in each.
    for (int i = 0; i < 50; ++i) {
        const auto a = spirit_pair(roll, Entity{}, {0, 0, 0});
        const auto b = spirit_pair(roll, Entity{}, {0, 0, 0});
        for (const auto& pair : {a, b}) {
            const float h = std::get<jk::Spirit>(pair[0].kind).yaw;
            EXPECT_EQ(std::get<jk::Spirit>(pair[1].kind).yaw, h);
            EXPECT_EQ(std::fmod(h, 90.0f), 0.0f);
            EXPECT_EQ(pair[0].dir, pair[1].dir);
            // The body stands at the origin, so the ribbons start 100 above its feet.
            EXPECT_EQ(pair[0].head, glm::vec3(0, 0, 100));
        }
        differ |= std::get<jk::Spirit>(a[0].kind).yaw != std::get<jk::Spirit>(b[0].kind).yaw;
    }
    EXPECT_TRUE(differ);
    EXPECT_NEAR(glm::length(heading_dir(90) - glm::vec3(1, 0, 0)), 0, 1e-6f);
}

// [SECTION] Deaths

TEST(BreakUps, TheTableAsWritten) {
    // The fields of each row are folded into one digest, so an intended edit to the table needs a
    // new value here along with it.
    support::TableDigest d;
    for (const BreakUp& b : BREAK_UPS) d.row(int(b.kind), b.first, b.first_count, b.second, b.second_count);
    EXPECT_EQ(d.rows(), 3u);
    EXPECT_TRUE(d.check("2c89654ba220ae5d"));
    // The extension is replaced wherever it occurs, in the folder name as well as the file name; a
    // path without it comes back unchanged.
    EXPECT_EQ(ice_skin("Monster/Ice.bmd/Giant.bmd"), "Monster/Ice.OZJ/Giant.OZJ");
    EXPECT_EQ(ice_skin("Monster/Giant"), "Monster/Giant");
}

TEST_F(MapFx, FallenMonstersBreakByTheirKind) {
    struct Case {
        std::uint16_t monster;
        int pieces, shards, frost;
        std::string_view sound;
    };
    // Kinds 14 and 32 only fall to pieces, 732 adds ice shards and frost and has its own sound,
    // and 3 has no entry, so its death must leave no debris, sound or log line.
    for (const Case& c : {Case{14, 11, 0, 0, "Sound/mBone2.wav"}, Case{32, 16, 0, 0, "Sound/mBone2.wav"},
                          Case{732, 16, 10, 14, "Sound/eSuddenIce_2.wav"}, Case{3, 0, 0, 0, ""}}) {
        support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
        support::LogCapture log;
        const glm::vec3 at{2000, 2000, 0};
        (void)actor(100, c.monster, at);
        ask(actors::Fell{100});
        app.update();
        EXPECT_EQ(count<kinds::Debris>(), c.pieces) << c.monster;
        EXPECT_EQ(count<kinds::IceShard>(), c.shards) << c.monster;
        // The frost is told from other particles by its exact colour, so changing that colour in
        // the effect means changing it here too.
        EXPECT_EQ(std::ranges::count_if(scene().particles,
                                        [](const Particle& p) { return p.colour == glm::vec3(0.55f, 0.7f, 0.9f); }),
                  c.frost)
            << c.monster;
        const auto heard = sounds();
        // One sound per death, however many pieces fly: 11 pieces still give a single entry.
        EXPECT_EQ(heard.size(), c.pieces ? 1u : 0u) << c.monster;
        if (!heard.empty()) {
            EXPECT_EQ(heard[0], c.sound);
        }
        EXPECT_EQ(log.count(BREAKS_INTO, 100, c.monster, c.pieces, any_text, any_text), c.pieces ? 1 : 0) << c.monster;
        // Thrown a tick's flight (at most about 32) from where they started.
        const float s = monsters::debris_size(c.monster);
        // 64 times the monster's debris size bounds where a piece may start, and 40 covers the
        // first tick's flight with a little slack. At size 1 the limit is 104.
        for (const Fx* p : all<kinds::Debris>()) EXPECT_LE(std::abs(p->pos.x - at.x), 64 * s + 40) << c.monster;
        // Clears the pieces before the next case; otherwise the 11 from kind 14 would be added to
        // the 16 expected of kind 32.
        for (auto [e, f] : app.world().query<Entity, const Fx>()) app.world().despawn(e);
        scene().particles.clear();
        app.update();
    }
}

TEST_F(MapFx, InTheCastleEveryDeathBurstsAndNothingBreaks) {
    for (std::uint16_t map : {20, 53}) {
        on_map(map);
        support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
        support::LogCapture log;
        // Kind 14 breaks into 11 pieces on an ordinary map, so finding no debris here shows that
        // the castle rule takes precedence over the break-up table.
        const Entity bone = actor(7, 14, {2000, 2000, 0});
        (void)actor(8, std::nullopt, {2200, 2000, 0});
        ask(actors::Fell{7});
        ask(actors::Fell{8});
        // Id 9 was never registered, so its message finds no actor: three messages, two bursts.
        ask(actors::Fell{9});  // not in view
        app.update();
        const auto bursts = all<kinds::DeathBlasts>();
        EXPECT_EQ(bursts.size(), 2u) << map;
        EXPECT_EQ(count<kinds::Debris>(), 0) << map;
        EXPECT_TRUE(sounds().empty());
        // The size check above does not stop the test on failure, so this guards the indexing.
        // Either burst may come first.
        if (bursts.size() == 2) {
            EXPECT_TRUE(bursts[0]->target == bone || bursts[1]->target == bone);
        }
        EXPECT_EQ(log.count(CASTLE_DEATH, any_text), 2) << map;
        for (auto [e, f] : app.world().query<Entity, const Fx>()) app.world().despawn(e);
    }
}

// [SECTION] Raven

TEST(RavenTurns, DivesLeaveBelowTheHorizonAndTheWindTurnsAboutItsAxes) {
    // The first angle tips the direction down and the second is the heading. With 30 and 0 the
    // result is (0, -cos 30, -sin 30), or (0, -0.866, -0.5).
    const glm::vec3 d = tilted_heading(30, 0);
    EXPECT_NEAR(d.x, 0, 1e-6f);
    EXPECT_NEAR(d.y, -0.8660254f, 1e-6f);
    EXPECT_NEAR(d.z, -0.5f, 1e-6f);
    const glm::vec3 quarter = turned_xyz({0, 0, 90}) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(glm::length(quarter - glm::vec3(0, 1, 0)), 0, 1e-6f);
    // The axis of the turn must itself stay put, which the quarter turn of x alone would not show.
    EXPECT_NEAR(glm::length(turned_xyz({0, 0, 90}) * glm::vec3(0, 0, 1) - glm::vec3(0, 0, 1)), 0, 1e-6f);
}

TEST_F(MapFx, TheRavensStrikeShowsByItsMessages) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // With the flag false the rush gives only its ten ribbons; with it true, further down, the
    // overhead model and the log line come as well.
    ask(ambience::RavenFx{ambience::RavenFx::Rush{false, {3000, 3000, 300}, {}}});
    app.update();
    EXPECT_EQ(scene().joints.size(), 10u);
    EXPECT_EQ(count<kinds::OverheadModel>(), 0);
    for (const Joint& j : scene().joints) {
        EXPECT_NEAR(j.dir.z, -0.5f, 1e-5f);
        EXPECT_TRUE(j.width >= 20 && j.width < 60);
    }
    EXPECT_EQ(log.count(RAVEN_DIVES, any_text, any_text, any_text), 0);

    ask(ambience::RavenFx{ambience::RavenFx::Rush{true, {3000, 3000, 300}, {}}});
    ask(ambience::RavenFx{ambience::RavenFx::Trail{{3000, 3100, 300}, {10, 0, 45}}});
    app.update();
    EXPECT_EQ(count<kinds::OverheadModel>(), 1);
    EXPECT_EQ(count<kinds::RavenSwell>(), 1);
    EXPECT_EQ(log.count(RAVEN_DIVES, 3000, 3000, 300), 1);

    scene().joints.clear();
    const Entity target = actor(55, 3, {3500, 3000, 0});
    ask(ambience::RavenFx{ambience::RavenFx::Spirits{90, target, {{3000, 3000, 300}, {3010, 3000, 300}, {3020, 3000, 300}}}});
    // An empty list of starting points is still logged, with a count of 0, but adds no ribbon: the
    // three chasing ribbons below all come from the message before it.
    ask(ambience::RavenFx{ambience::RavenFx::Spirits{90, target, {}}});
    ask(ambience::RavenFx{ambience::RavenFx::Flares{{}, {{1, 2, 3}, {4, 5, 6}}}});
    app.update();
    EXPECT_EQ(log.count(RAVEN_BURST, 3), 1);
    EXPECT_EQ(log.count(RAVEN_BURST, 0), 1);
    EXPECT_EQ(std::ranges::count_if(scene().particles, [](const Particle& p) { return p.texture == FLARE01 && p.size == 1.3f; }), 2);
    EXPECT_EQ(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<jk::Chase>(j.kind); }), 3);
}

TEST(RavenSpirits, LeaveBetweenThirtyAndHundredFiftyDegreesAndNeverDown) {
    Roll roll;
    for (int i = 0; i < 200; ++i) {
        const J j = raven_spirit(roll, {0, 0, 0}, 90, Entity{});
        EXPECT_GE(j.dir.z, -1e-6f);
        const float h = std::hypot(j.dir.x, j.dir.y);
        // A spirit leaving almost straight up has no usable heading, since the angle of a
        // near-zero vector is meaningless, so it is skipped.
        if (h < 1e-3f) continue;
        // Swapping the arguments and negating y matches the effects' own headings: (1, 0, 0) gives
        // 90 and (0, -1, 0) gives 0. The allowed range is the given 90 plus or minus 60.
        const float heading = glm::degrees(std::atan2(j.dir.x, -j.dir.y));
        EXPECT_GE(heading, 30 - 1e-3f);
        EXPECT_LE(heading, 150 + 1e-3f);
    }
}

// [SECTION] Places

TEST(VazeriBolts, ThePlacesAsWrittenAndTheirEnds) {
    support::TableDigest d;
    for (const BoltPlace& p : BOLT_PLACES) d.row(p.offset.x, p.offset.y, p.angle, p.mirrored, p.half.x, p.half.y);
    EXPECT_EQ(d.rows(), 4u);
    EXPECT_TRUE(d.check("609e3996f49da95f"));
    const glm::vec3 hero{12000, 5000, 400};
    const auto [head, end] = bolt_ends(BOLT_PLACES[0], hero);
    const glm::vec2 centre = (glm::vec2(head) + glm::vec2(end)) / 2.0f;
    // The centre lies 989.95 below the hero in x and 424.26 in y, which is 0.7071 times 1400 and
    // 600: an offset turned by 45 degrees. Both ends sit at z 100, 300 below the hero's 400.
    EXPECT_NEAR(centre.x, 11010.05f, 0.01f);
    EXPECT_NEAR(centre.y, 4575.74f, 0.01f);
    EXPECT_EQ(head.z, 100);
    EXPECT_EQ(end.z, 100);
    // Place 1 is mirrored: its centre lies across the hero from its turned offset.
    const auto [h1, e1] = bolt_ends(BOLT_PLACES[1], hero);
    const glm::vec2 c1 = (glm::vec2(h1) + glm::vec2(e1)) / 2.0f;
    const glm::vec2 o{-300, -400};
    // The turn by 45 degrees is worked out here by hand: (-300, -400) becomes about (-494.97,
    // -70.71). Mirroring subtracts it from the hero instead of adding it, so the centre is near
    // (12494.97, 5070.71).
    const glm::vec2 k{0.70710677f * (o.x + o.y), 0.70710677f * (o.y - o.x)};
    EXPECT_NEAR(glm::length(c1 - (glm::vec2(hero) - k)), 0, 0.01f);
}

TEST_F(MapFx, VazeriFlashesAndBoltsOnlyOnItsMap) {
    on_map(1);
    const std::uint32_t before = seed();
    frames(50);
    EXPECT_TRUE(scene().lights.empty());
    EXPECT_EQ(seed(), before) << "no draws off map 10, nor by anything else on this empty map";
    on_map(VAZERI_MAP);
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    std::size_t lights = 0, bolts = 0;
    // The weather is random, so the run is long and the bounds on lights are wide. Lights are
    // summed frame by frame, so one that lasted several frames would count in each.
    for (int i = 0; i < 3000; ++i) {
        app.update();
        lights += scene().lights.size();
        // A bolt outlives the frame it is made in; taking only those of age 1 counts each bolt
        // once.
        bolts += std::ranges::count_if(scene().joints, [](const Joint& j) { return j.age == 1 && std::holds_alternative<jk::Bolt>(j.kind); });
    }
    EXPECT_GT(lights, 20u);
    EXPECT_LT(lights, 120u);
    EXPECT_EQ(bolts % 2, 0u);
    // One log line stands for two bolts, hence the doubling.
    EXPECT_EQ(std::size_t(log.count(VAZERI_THUNDER, any_text, any_text, -300, any_text, any_text, -300)) * 2, bolts);
}

TEST_F(MapFx, RevavoBubblesRiseFromPlayersOnlyInTheFirstTicksOfEveryTen) {
    app.world().insert(hero, assets::Animated{});
    (void)actor(1, std::nullopt, {13000, 12850, 0});
    (void)actor(2, std::nullopt, {13100, 12850, 0});
    (void)actor(3, 14, {13200, 12850, 0});
    const Entity faded = actor(4, std::nullopt, {13300, 12850, 0});
    // A player faded this far gives no bubbles but still counts in the logged total: the hero and
    // four actors make 5, of whom only the hero and actors 1 and 2 bubble.
    app.world().insert(faded, assets::Fade{0.005f, 0.0f, 0.0f});
    on_map(REVAVO_MAP);
    struct Case {
        std::uint32_t tick;
        int bubbles, lines;
    };
    // Ticks 524 and 525 pin the edge where the bubbles stop, and only tick 500 writes the log
    // line, though 503 and 524 bubble too.
    for (const Case& c : {Case{503, 3, 0}, Case{530, 0, 0}, Case{500, 3, 1}, Case{524, 3, 0}, Case{525, 0, 0}}) {
        support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
        support::LogCapture log;
        scene().particles.clear();
        // The update moves the clock on by one before the effect reads it, so the total is set one
        // short of the tick wanted.
        app.world().resource_mut<Clock>()->total = c.tick - 1;
        app.update();
        EXPECT_EQ(sprites("Object8/drop01.OZJ"), c.bubbles) << c.tick;
        EXPECT_EQ(log.count(REVAVO_BUBBLES, 5), c.lines) << c.tick << ": the count holds monsters and the faded";
    }
    on_map(1);
    scene().particles.clear();
    // This leads to tick 503 again, which gave three bubbles on Revavo, so the map alone accounts
    // for there being none now.
    app.world().resource_mut<Clock>()->total = 502;
    const std::uint32_t before = seed();
    app.update();
    EXPECT_EQ(sprites("Object8/drop01.OZJ"), 0);
    EXPECT_EQ(seed(), before);
}

TEST(VadurStatues, TwoDripPointsPerStatueAndNoneWithoutTheBones) {
    std::vector<vorn::MapObj> objects;
    for (int i = 0; i < 12; ++i) objects.push_back({2, {100.0f * float(i), 0, 0}, {0, 0, 90}, 2});
    objects.push_back({3, {0, 0, 0}, {0, 0, 0}, 1});
    std::vector<glm::mat4> pose(32, glm::mat4(1.0f));
    pose[31] = glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 50));
    // Of the 13 objects only the 12 of type 2 are statues; the one of type 3 must be left out.
    const auto anchors = statue_anchors(objects, pose);
    ASSERT_EQ(anchors.size(), 12u);
    // Scale 2 and a quarter turn about z: (-15, 0, 0) lands at (0, -30, 0) from the statue.
    EXPECT_NEAR(glm::length(anchors[3][0] - glm::vec3(300, -30, 0)), 0, 1e-3f);
    // The second point hangs from bone 31, raised by 50, which the statue's scale of 2 turns into
    // 100.
    EXPECT_NEAR(glm::length(anchors[3][1] - glm::vec3(300, -30, 100)), 0, 1e-3f);
    // With 31 matrices left, bone 31 no longer exists, and the result is empty instead of holding
    // half of the points.
    pose.pop_back();
    EXPECT_TRUE(statue_anchors(objects, pose).empty());
}

TEST_F(MapFx, VadurLightsEachVudOvuvaOnceAndOnlyPlayersMakeRings) {
    app.world().insert(hero, assets::Animated{});
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    const Entity ovuva = actor(77, VUD_OVUVA, {13000, 12850, 0});
    (void)actor(78, 14, {13100, 12850, 0});
    on_map(9, VADUR_WORLD);
    // Forty frames, yet each log line below is expected once: the missing statues and the lit
    // actor are not reported again every tick.
    frames(40);
    EXPECT_EQ(log.count(SQUARE_RAIN_OFF, 0, "none"), 1) << "no statue model in the test data";
    EXPECT_EQ(log.count(VUD_OVUVA_LIT, 77), 1);
    EXPECT_EQ(log.count(VUD_OVUVA_LIT, 78), 0);
    // Stops the test when the light is missing, because the next line reads through the pointer.
    ASSERT_NE(app.world().try_get<assets::GroundLight>(ovuva), nullptr);
    EXPECT_EQ(app.world().try_get<assets::GroundLight>(ovuva)->colour, glm::vec3(0.0f, 0.3f, 1.0f));
    // Only the hero's feet: two chances of a quarter each tick, so about 20 rings in 40 ticks.
    EXPECT_GT(sprites("World10/rain03.OZT"), 5);
    EXPECT_LT(sprites("World10/rain03.OZT"), 45);
    for (const Particle& p : scene().particles)
        if (p.texture == "World10/rain03.OZT") {
            EXPECT_LE(std::abs(p.pos.x - fx_test::HERO_AT.x), 5.0f);
        }
    on_map(1);
    // Rings made on Vadur may still be alive, so they are removed before checking that no new ones
    // appear elsewhere.
    scene().particles.clear();
    frames(5);
    EXPECT_EQ(sprites("World10/rain03.OZT"), 0);
}

}  // namespace
