// The fire module: the shared tick and distance rule, the glints' intensity, and in a headless
// app the braziers' glows and flames, emitters without a hero, holders per map root, the pyres'
// rates, the dark smoke's path, the bubbles' half cycle with its log line, and flame spots.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "tests/fire/logged.hpp"
#include "fire/plugin.hpp"
#include "fire/systems.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/sandbox.hpp"
#include "world/objects.hpp"

namespace {

using namespace logged::fire;

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::Transform;

TEST(FireTick, ALongFrameRunsSeveralTicksAndKeepsTheRest) {
    fire::Ticker t;
    const struct {
        float dt;
        int ticks;
    } frames[] = {{0.1f, 2}, {0.1f, 3}, {0.01f, 0}, {0.03f, 1}, {0, 0}};
    for (const auto& f : frames) EXPECT_EQ(t.take(f.dt), f.ticks) << f.dt;
}

TEST(FireReach, StrictlyWithin2400OnTheGroundOnly) {
    // The hero stands away from the origin, so a rule that measured from the origin instead of
    // from the hero would fail here.
    const glm::vec3 hero{10000, 10000, 0};
    EXPECT_FALSE(fire::near(hero + glm::vec3(2400, 0, 0), hero));
    EXPECT_TRUE(fire::near(hero + glm::vec3(0, 2399.9f, 0), hero));
    EXPECT_TRUE(fire::near(hero + glm::vec3(0, 0, 9000), hero)) << "height does not count";
    EXPECT_TRUE(fire::near(hero + glm::vec3(9000, 0, 0), std::nullopt)) << "no hero: every marker";
}

TEST(GlintIntensity, ModesOfTheRecord) {
    worlds::GlintRow row;
    fire::Glint g{&row, 64, 0, 12345};
    struct Case {
        std::uint32_t mode;
        std::array<float, 4> p;
        float t;
        float want;  // negative: only checked against the blink rule below
    };
    // The time is in milliseconds and p holds a, b and c in that order. Mode 0 is a alone; mode 1
    // is c + b sin(a t), so 0.001 * 1570.796 is a quarter turn and gives 1 + 0.5 = 1.5.
    const Case cases[] = {
        {0, {0.7f, 0, 0, 0}, 100, 0.7f},
        {0, {-1, 0, 0, 0}, 100, 0},                         // never below zero
        {1, {0.001f, 0.5f, 1.0f, 0}, 0, 1.0f},              // c + b sin(0)
        {1, {0.001f, 0.5f, 1.0f, 0}, 1570.796f, 1.5f},      // the pulse's crest
    };
    for (const Case& c : cases) {
        row.kind = c.mode;
        row.p = c.p;
        EXPECT_NEAR(fire::glint_intensity(row, g, c.t), c.want, 1e-3f) << c.mode << " at " << c.t;
    }
    // A blink with a = 2 is dark whenever the 40 ms draw is at least 0.5, else between b and c.
    row.kind = 3;
    // With a = 2 the level is b + (c - b) * 2r, here 0.5 + 2r: a draw of 0.25 gives 1.0, and from
    // r = 0.5 on the glint is dark.
    row.p = {2, 0.5f, 1.5f, 0};
    int dark = 0;
    for (int step = 0; step < 200; ++step) {
        // The draw depends only on the glint's seed and the number of the 40 ms step, not on
        // earlier calls, so the test can work it out again for each step. This must stay the same
        // arithmetic as in glint_intensity.
        std::uint32_t s = g.seed ^ (std::uint32_t(step) * 0x9E3779B9u);
        s = fire::xorshift(s);
        const float r = float(s % 10000) / 10000.0f;
        // The 5 ms put the time inside the step, clear of its edge, where rounding could pick the
        // neighbouring draw.
        const float k = fire::glint_intensity(row, g, float(step) * 40 + 5);
        if (r >= 0.5f) {
            EXPECT_EQ(k, 0) << step;
            ++dark;
        } else {
            EXPECT_NEAR(k, 0.5f + 2 * r, 1e-5f) << step;
        }
    }
    // Half of the 200 steps should be dark. The wide bounds only catch a draw that is stuck or
    // badly lopsided.
    EXPECT_GT(dark, 50);
    EXPECT_LT(dark, 150);
}

TEST(FireMarkers, PyresAndTheBrazierStandWhereTheTableSays) {
    // Every world folder and kind the map build asks about: "folder|kind|pyre|rate|lift" or
    // "folder|kind|brazier".
    support::TableDigest got;
    // Walking every pair, not just the expected ones, makes a row too many fail as well as a
    // missing one.
    for (std::uint32_t w = 0; w < 256; ++w)
        for (std::int16_t kind = 0; kind < 2048; ++kind)
            if (const auto f = world::object_fire(w, kind)) {
                // A brazier's row has no rate or lift, so those two fields are not checked for it.
                if (f->brazier) got.row(w, kind, "brazier");
                else got.row(w, kind, "pyre", f->value, f->lift);
            }
    support::TableDigest want;
    want.row(3, 30, "pyre", 1.0f, 160.0f);
    want.row(31, 0, "pyre", 0.5f, 0.0f);
    want.row(34, 67, "pyre", 0.5f, 0.0f);
    want.row(35, 57, "pyre", 0.5f, 0.0f);
    want.row(35, 71, "pyre", 0.5f, 0.0f);
    want.row(38, 61, "pyre", 1.0f / 3, 0.0f);
    want.row(42, 3, "pyre", 0.5f, 0.0f);
    want.row(43, 3, "pyre", 0.5f, 0.0f);
    want.row(65, 36, "pyre", 1.0f, 0.0f);
    want.row(75, 79, "brazier");
    EXPECT_TRUE(got.check(want));
}

// A headless app over a throwaway data folder, with the clock set by hand to one fire tick a
// frame. The first update takes no time, so n frames from the start make n - 1 ticks; many of the
// counts below rest on that.
class FireApp : public support::Sandbox {
protected:
    FireApp() : Sandbox("vorn-fire", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA"}) {}

    void SetUp() override {
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        // Plain 16 by 16 pictures are enough, since the tests look at movement, counts and which
        // material is used, not at pixels. A picture the fire module newly needs has to be added
        // here and to the test that removes them.
        for (const char* p : {"Effect/firehik01.OZJ", "Effect/firehik02.OZJ", "Effect/firehik03.OZJ", "Effect/flare01.OZJ",
                              "Effect/Fire01.OZJ", "Effect/fantaF.OZJ", "Effect/smoke01.OZJ", "Object8/drop01.OZJ"})
            tf::write(root / "Data" / p, tf::ozj(tf::Pic::solid(16, 16, 200, 120, 40)));
        app.add_plugins(engine::app::HeadlessPlugins());
        // 40 ms is exactly one tick. Another step would change the number of ticks per frame and
        // break the tests that follow a sprite frame by frame.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        // The root is kept because mark hangs its markers under it unless told otherwise.
        map_root = new_map();
        const Transform cam = Transform::from_xyz(10000, 9000, 1000);
        app.world().spawn(player::OrbitCam{}, cam, engine::render::GlobalTransform{cam.matrix()});
        app.add_plugins(fire::FirePlugin{});
    }

    // Puts a new root and a new Map resource in place of the current one. It does not despawn the
    // old root or set map_root; a test that switches maps does both itself.
    Entity new_map() {
        const Entity r = app.world().spawn(Transform{}, engine::render::GlobalTransform{});
        world::Map m;
        m.root = r;
        app.insert_resource(std::move(m));
        return r;
    }
    // Spawns a new hero on each call, so call it once per test and move the hero through its
    // Transform afterwards.
    void hero_at(glm::vec3 at) { app.world().spawn(player::Player{}, Transform::from_translation(at)); }
    template <class Marker>
    Entity mark(glm::vec3 at, Marker m, std::optional<Entity> under = std::nullopt) {
        // The parent is looked up at the time of the call, so after a map switch map_root must be
        // set before the next marker is placed.
        return app.world().spawn(Transform::from_translation(at), engine::render::Visibility::Inherited, m,
                                 engine::ecs::ChildOf{under.value_or(map_root)});
    }
    template <class C>
    std::vector<Entity> all() {
        // The entities are copied out, so a test can run frames while it holds the list. Some of
        // them may be gone by then.
        std::vector<Entity> out;
        for (auto [e, c] : app.world().query<Entity, const C>()) out.push_back(e);
        return out;
    }
    // Needs a living entity that has a parent, so ask before despawning what is above it.
    Entity parent(Entity e) { return app.world().get<engine::ecs::ChildOf>(e).parent; }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }

    engine::App app;
    Entity map_root;
};

TEST_F(FireApp, EachBrazierGetsOneGlowAndAFlameEveryTick) {
    const Entity a = mark({10000, 10000, 0}, fire::Brazier{1.5f});
    const Entity b = mark({10500, 10000, 0}, fire::Brazier{1.0f});
    frames(3);
    // The third brazier comes after two ticks and sees only one, which gives the 3, 3 and 1 flames
    // expected below.
    const Entity c = mark({11000, 10000, 0}, fire::Brazier{1.0f});
    frames(1);
    std::map<Entity, int> glows, flames;
    // Glows and flames share one component and differ only in their list, and both hang directly
    // under their brazier, so the link tells whose they are.
    for (auto [e, f, link] : app.world().query<Entity, const fire::Flame, const engine::ecs::ChildOf>())
        ++(f.list == fire::GLOW ? glows : flames)[link.parent];
    for (Entity x : {a, b, c}) EXPECT_EQ(glows[x], 1);
    EXPECT_EQ(flames[a], 3) << "one a tick: 40 ms frames after the first (no time), none faded yet";
    EXPECT_EQ(flames[b], 3);
    EXPECT_EQ(flames[c], 1) << "a later brazier burns from its first frame";
    for (auto [f, t] : app.world().query<const fire::Flame, const Transform>()) {
        if (f.list != fire::GLOW) continue;
        // The glow is 128 times the brazier's size: 192 for the first, 128 for the others. Both
        // are exact in a float, so == holds.
        EXPECT_TRUE(t.scale.x == 1.5f * 128 || t.scale.x == 128);
    }
}

TEST_F(FireApp, AFlameFadesFromLifeFifteenAndGoesOutOnceDark) {
    // At size 3 a flame starts at 2.16 or more and loses at most 0.07 a tick. Over the 21 ticks
    // from the longest life, 31, down to 10 that is 1.47, so it is still there when the fading
    // ends it.
    mark({10000, 10000, 0}, fire::Brazier{3.0f});  // big enough that no flame shrinks away first
    frames(2);
    std::optional<Entity> flame;
    for (auto [e, f] : app.world().query<Entity, const fire::Flame>())
        if (f.list != fire::GLOW) flame = e;
    ASSERT_TRUE(flame);
    std::optional<float> faded_at;  // the life on the first tick that dims a flame at full brightness
    // A brightness below 1 counts as fading only after the flame has once been at full, so one
    // that is still brightening is not mistaken for a dying one.
    bool full = false;
    float last_life = 0;
    // The flame is read before each frame, so last_life is the last value it had while alive.
    // Lives of 14, 13, 12 and 11 are seen, and the fifth fading tick removes it.
    for (int tick = 0; tick < 40 && app.world().alive(*flame); ++tick) {
        const fire::Flame& f = app.world().get<fire::Flame>(*flame);
        if (full && f.alpha < 1 && !faded_at) faded_at = f.life;
        full = full || f.alpha == 1;
        last_life = f.life;
        frames(1);
    }
    ASSERT_TRUE(faded_at) << "the flame never dimmed";
    EXPECT_GE(*faded_at, 14 - 1e-3f);
    EXPECT_LT(*faded_at, 15) << "the first tick below life 15 dims it";
    EXPECT_FALSE(app.world().alive(*flame));
    EXPECT_NEAR(last_life, 11, 1e-3f) << "five ticks of fading: out on the tick its brightness drops below 0.1";
}

// The draws an emitter takes from its seed, in order.
struct Draws {
    // Start it from the emitter's own seed. It moves on with each draw, just as the emitter's
    // does, so one draw skipped or added shifts all that follow.
    std::uint32_t state;
    float next() { return fire::draw(state); }
};

TEST_F(FireApp, AFlameTakesItsSixDrawsInOrder) {
    const Entity brazier = mark({10000, 10000, 0}, fire::Brazier{2.0f});
    frames(2);  // the first frame takes no time, the second one tick
    Draws d{fire::BURN_SEED};
    // Each initialiser is finished before the next one starts, so the draws come in this order. As
    // arguments of a single call their order would be open.
    const float r1 = d.next(), r2 = d.next(), r3 = d.next(), r4 = d.next(), r5 = d.next(), r6 = d.next();
    std::vector<fire::Flame> flames;
    for (auto [f, link] : app.world().query<const fire::Flame, const engine::ecs::ChildOf>())
        if (f.list != fire::GLOW && link.parent == brazier) flames.push_back(f);
    ASSERT_EQ(flames.size(), 1u);
    const fire::Flame& f = flames[0];
    // Born, then one tick of its animation: life, scale and angle have moved once.
    const float shrink = std::floor(3 * r4) * 0.01f + 0.05f;
    EXPECT_EQ(f.list, std::size_t(std::floor(3 * r1)) % 3);
    // A flame is born with 27 to 31 ticks to live. A draw of 0.5 gives 2 + 27 = 29, and the birth
    // tick leaves 28.
    EXPECT_NEAR(f.life, std::floor(5 * r2) + 27 - 1, 1e-4f);
    // The brazier's size of 2 scales the drawn size but not the shrink, which is taken off once
    // for the birth tick.
    EXPECT_NEAR(f.scale, (0.72f * r3 + 0.72f) * 2.0f - shrink, 1e-4f);
    EXPECT_NEAR(f.shrink, shrink, 1e-6f);
    EXPECT_NEAR(f.rise, 2.4f * r5 + 6.4f, 1e-5f);
    EXPECT_NEAR(f.angle, 360 * r6 + 3, 1e-3f);
}

TEST_F(FireApp, AnEmberTakesItsOffsetThenListThenKind) {
    const glm::vec3 torch{10000, 10000, 0};
    mark(torch, fire::Torch{{0, 0, 0}});
    frames(1);
    Draws d{fire::KINDLE_SEED};
    int ticks = 0;
    // How many ticks stay quiet depends on the seed, so they are counted here and replayed below.
    // The cap of 20 ends the loop if no ember ever comes.
    while (all<fire::Ember>().empty() && ticks < 20) {
        frames(1);
        ++ticks;
    }
    ASSERT_EQ(all<fire::Ember>().size(), 1u);
    // Each quiet tick took one draw below 0.5; the tick that emits takes r0, then r1..r5.
    for (int t = 1; t < ticks; ++t) ASSERT_LT(d.next(), 0.5f) << "tick " << t << " stays quiet";
    ASSERT_GE(d.next(), 0.5f);
    const float r1 = d.next();
    // The draw is not checked but has to be taken, or r3 would get the value meant for y.
    d.next();  // y, moved on by the throw
    const float r3 = d.next(), r4 = d.next(), r5 = d.next();
    const Entity e = all<fire::Ember>()[0];
    const fire::Ember& em = app.world().get<fire::Ember>(e);
    const glm::vec3 at = app.world().get<Transform>(e).translation - torch;
    EXPECT_NEAR(at.x, 16 * r1 - 8, 1e-3f) << "an unturned torch throws along y only";
    EXPECT_NEAR(at.z, 16 * r3 - 8 + 10 * 0.004f, 1e-3f) << "one tick of lift";
    // If the two draws were nearly equal, an emitter that mixed up x and z would pass unnoticed. A
    // new seed that trips this needs another value, not a looser limit.
    ASSERT_GT(std::abs(r1 - r3), 0.01f) << "the seed must tell the first and third draws apart";
    // The cap matters only for a draw of exactly 1, where floor(6 * 1) would be one past the last
    // list.
    EXPECT_EQ(em.list, std::min(std::size_t(std::floor(6 * r4)), std::size_t(5)));
    EXPECT_EQ(em.kind, std::min(int(std::floor(4 * r5)), 3));
}

TEST_F(FireApp, ABlazeDrawsItsChanceThenDriftThenRise) {
    mark({10000, 10000, 0}, fire::Pyre{1.0f, 1.0f});
    frames(4);  // three ticks, a blaze on each
    Draws d{fire::PYRE_SEED};
    std::vector<fire::Blaze> blazes;
    for (const fire::Blaze& b : app.world().query<const fire::Blaze>()) blazes.push_back(b);
    ASSERT_EQ(blazes.size(), 3u);
    std::ranges::sort(blazes, std::greater{}, &fire::Blaze::life);  // the oldest last
    // The oldest blaze took the first draws, so the walk goes from the back of the sorted list to
    // the front.
    for (int k = 2; k >= 0; --k) {
        const fire::Blaze& b = blazes[std::size_t(k)];
        // The chance is drawn even at a rate of 1, where it cannot fail, so it must be skipped
        // over here.
        d.next();  // the chance, below the rate of 1
        const float r1 = d.next(), r2 = d.next();
        // The oldest has been damped three times: a draw of 0.8 gives (8 - 5) * 0.4 = 1.2, and 1.2
        // * 0.95^3 is about 1.03.
        const int ticks = k + 1;  // of drift damping, its birth tick's too
        EXPECT_NEAR(b.drift.x, (std::floor(10 * r1) - 5) * 0.4f * std::pow(0.95f, float(ticks)), 1e-4f) << k;
        EXPECT_NEAR(b.rise, (std::floor(10 * r2) + 5) * 0.2f, 1e-5f) << k;
    }
}

TEST_F(FireApp, WithoutAHeroEveryEmitterButTheFlameSpotsEmits) {
    mark({10000, 10000, 0}, fire::Torch{{0, 0, 90}});
    mark({10000, 10000, 0}, fire::Pyre{1.0f, 1.0f});
    mark({10000, 10000, 0}, fire::Puffer{{8, 8, 8}, false});
    mark({10000, 10000, 0}, fire::Sparkler{});
    mark({10000, 10000, 0}, fire::FlameSpot{30});
    frames(20);
    EXPECT_FALSE(all<fire::Ember>().empty());
    EXPECT_FALSE(all<fire::Blaze>().empty());
    EXPECT_FALSE(all<fire::Puff>().empty());
    EXPECT_FALSE(all<fire::Spark>().empty());
    // next_id counts every message ever written, so it would also show one that has already left
    // the buffers.
    EXPECT_EQ(app.world().resource<engine::ecs::Messages<effects::MapFlame>>().next_id(), 0u)
        << "flame spots need the hero";
}

TEST_F(FireApp, PyresBlazeAtTheirRateAndAFarOneStaysQuiet) {
    hero_at({10000, 10000, 0});
    mark({10000, 10000, 0}, fire::Pyre{1.0f, 2.0f});
    mark({10000, 10500, 0}, fire::Pyre{1.0f / 3, 1.0f});
    // Exactly 2400 from the hero, which is just out of reach.
    mark({12400, 10000, 0}, fire::Pyre{1.0f, 1.0f});
    // Far more ticks than the 24 a blaze lives, so the numbers have settled: about 24 alive at the
    // full rate and about 8 at a third.
    frames(150);
    std::size_t at_every = 0, at_third = 0, other = 0;
    for (auto [b, t] : app.world().query<const fire::Blaze, const Transform>()) {
        // Blazes drift sideways only along x, so the row they rise in tells their pyre.
        if (t.translation.y == 10000 && std::abs(t.translation.x - 10000) < 300) ++at_every;
        else if (t.translation.y == 10500) ++at_third;
        else ++other;
    }
    EXPECT_EQ(other, 0u) << "2400 away: no blazes";
    EXPECT_GE(at_every, 22u) << "every tick, and a blaze lives 24";
    EXPECT_GT(at_third, 3u);
    EXPECT_LT(at_third, 15u) << "about a third of the ticks";
}

TEST_F(FireApp, AfterAMapSwitchSpritesHangUnderANewHolderOfTheNewRoot) {
    mark({10000, 10000, 0}, fire::Sparkler{});
    frames(2);
    const auto first = all<fire::Spark>();
    ASSERT_FALSE(first.empty());
    // Read while the first map still stands; after the despawn the spark and its link cannot be
    // relied on.
    const Entity old_holder = parent(first[0]);
    EXPECT_EQ(parent(old_holder), map_root);
    app.world().despawn(map_root);
    map_root = new_map();
    mark({10000, 10000, 0}, fire::Sparkler{});
    frames(1);
    const auto now = all<fire::Spark>();
    ASSERT_FALSE(now.empty());
    EXPECT_NE(parent(now[0]), old_holder);
    // A sprite hangs under a holder and the holder under the map root, two links up. A holder
    // remembered from the old map would fail here.
    EXPECT_EQ(parent(parent(now[0])), map_root);
}

TEST_F(FireApp, DarkSmokeSlowsDriftsTowardsNegativeXAndDiesAfterFiftyTicks) {
    mark({10000, 10000, 0}, fire::Puffer{{0, 0, 0}, true});
    std::optional<Entity> puff;
    for (int i = 0; i < 10 && !puff; ++i) {
        frames(1);
        if (auto p = all<fire::Puff>(); !p.empty()) puff = p[0];
    }
    ASSERT_TRUE(puff);
    const float rise0 = app.world().get<fire::Puff>(*puff).rise;
    EXPECT_TRUE(rise0 >= 6.0f && rise0 <= 9.1f) << rise0;
    // The huge first step lets the first comparison pass, as there is no earlier rise to compare
    // with.
    float z = app.world().get<Transform>(*puff).translation.z, step = 1e9f;
    for (int i = 0; i < 48; ++i) {
        frames(1);
        ASSERT_TRUE(app.world().alive(*puff)) << i;
        const float now = app.world().get<Transform>(*puff).translation.z;
        EXPECT_LT(now - z, step) << "each tick it rises less";
        // The order counts: the step needs the old height before z takes the new one.
        step = now - z, z = now;
    }
    // The rise loses 0.1 a tick, 4.8 over the 48 frames.
    EXPECT_NEAR(app.world().get<fire::Puff>(*puff).rise, rise0 - 4.8f, 1e-3f);
    EXPECT_LT(app.world().get<Transform>(*puff).translation.x, 10000);
    frames(2);
    EXPECT_FALSE(app.world().alive(*puff)) << "dead after 50 ticks";
}

// The first sprite of each quiet kind followed tick by tick (one tick a frame; a sprite takes its
// first step in the frame it is born): the glowing puff rises faster and grows while it dims
// through its levels, a spark climbs 2.5 a tick and shrinks through its levels, a bubble rises
// by its own size and turns through its nine cells.
TEST_F(FireApp, GlowingSmokeSparksAndBubblesMoveTickByTick) {
    const auto material = [&](Entity e) { return app.world().get<engine::render::MeshMaterial3d>(e).material; };
    const auto at = [&](Entity e) { return app.world().get<Transform>(e); };
    // The argument only names the component type. 200 frames are eight seconds, two full bubble
    // cycles, so even the emitter that rests half the time gets its turn.
    const auto first = [&]<class C>(C) {
        std::optional<Entity> e;
        for (int i = 0; i < 200 && !e; ++i) {
            frames(1);
            if (auto found = all<C>(); !found.empty()) e = found.front();
        }
        return e;
    };

    mark({10000, 10000, 0}, fire::Puffer{{0, 0, 0}, false});
    const auto puff = first(fire::Puff{});
    ASSERT_TRUE(puff);
    fire::Puff was = app.world().get<fire::Puff>(*puff);
    EXPECT_EQ(was.life, 16 - 1);
    EXPECT_FLOAT_EQ(was.rise, 0.2f);
    EXPECT_TRUE(was.scale >= 0.48f + 0.05f && was.scale <= 0.8f + 0.05f) << was.scale;
    Transform t = at(*puff);
    int ticks = 0;
    for (; app.world().alive(*puff) && ticks < 40; ++ticks) {
        frames(1);
        // The frame may have removed the sprite, and reading its components then would fail.
        if (!app.world().alive(*puff)) break;
        const fire::Puff& now = app.world().get<fire::Puff>(*puff);
        EXPECT_FLOAT_EQ(now.life, was.life - 1);
        EXPECT_FLOAT_EQ(now.rise, was.rise + 0.2f);
        EXPECT_FLOAT_EQ(now.scale, was.scale + 0.05f);
        EXPECT_EQ(now.angle, was.angle) << "an angle kept from its birth";
        EXPECT_NEAR(at(*puff).translation.z, t.translation.z + now.rise, 1e-3f);
        EXPECT_FLOAT_EQ(at(*puff).scale.x, 64 * now.scale);
        const auto& glow = app.world().resource<fire::Look>().smoke_glow;
        // The level follows the life left: 14 gives floor(17.5) = 17, and 1 gives floor(1.25) = 1.
        EXPECT_EQ(material(*puff), glow[std::size_t(std::floor(now.life * 0.125f * 10))]) << now.life;
        was = now, t = at(*puff);
    }
    // First seen at life 15, after its birth tick, the puff is then seen at 14 down to 1, and the
    // next frame removes it.
    EXPECT_EQ(ticks, 14) << "gone at its sixteenth tick";

    mark({10000, 10000, 0}, fire::Sparkler{});
    const auto spark = first(fire::Spark{});
    ASSERT_TRUE(spark);
    fire::Spark sw = app.world().get<fire::Spark>(*spark);
    EXPECT_TRUE(sw.life >= 10 - 1 && sw.life <= 19 - 1) << sw.life;
    t = at(*spark);
    for (ticks = 0; app.world().alive(*spark) && ticks < 40; ++ticks) {
        frames(1);
        if (!app.world().alive(*spark)) break;
        const fire::Spark& now = app.world().get<fire::Spark>(*spark);
        EXPECT_FLOAT_EQ(now.life, sw.life - 1);
        EXPECT_FLOAT_EQ(now.scale, sw.scale - 0.05f);
        const glm::vec3 d = at(*spark).translation - t.translation;
        EXPECT_LE(std::abs(d.x), 0.2f);
        EXPECT_LE(std::abs(d.y), 0.2f);
        EXPECT_NEAR(d.z, 2.5f, 1e-3f);
        const auto& kit = app.world().resource<fire::Sparks>();
        EXPECT_FLOAT_EQ(at(*spark).scale.x, kit.width * now.scale);
        // A spark of size 0.73 uses level 7; all sizes from 1 up share level 10.
        EXPECT_EQ(material(*spark), kit.levels[std::size_t(std::floor(std::min(now.scale, 1.0f) * 10))]);
        sw = now, t = at(*spark);
    }
    EXPECT_TRUE(sw.life - 1 <= 0 || sw.scale - 0.05f <= 0) << "gone when its life or its size runs out";

    mark({10000, 10000, 0}, fire::Bubbler{});
    const auto bubble = first(fire::Bubble{});
    ASSERT_TRUE(bubble);
    fire::Bubble bw = app.world().get<fire::Bubble>(*bubble);
    EXPECT_TRUE(bw.life >= 30 - 1 && bw.life <= 39 - 1) << bw.life;
    EXPECT_TRUE(bw.scale >= 0.12f && bw.scale <= 0.27f) << bw.scale;
    t = at(*bubble);
    const float size = t.scale.x;
    for (ticks = 0; app.world().alive(*bubble) && ticks < 60; ++ticks) {
        frames(1);
        if (!app.world().alive(*bubble)) break;
        const fire::Bubble& now = app.world().get<fire::Bubble>(*bubble);
        EXPECT_FLOAT_EQ(now.life, bw.life - 1);
        EXPECT_FLOAT_EQ(now.frame, bw.frame + 1);
        // Side steps and rise both grow with the bubble: at scale 0.2, k is 0.5, so it moves at
        // most 5 sideways and climbs 5 to 15 a tick.
        const float k = 2.5f * now.scale;
        const glm::vec3 d = at(*bubble).translation - t.translation;
        EXPECT_LE(std::abs(d.x), 10 * k + 1e-3f);
        EXPECT_LE(std::abs(d.y), 10 * k + 1e-3f);
        EXPECT_TRUE(d.z >= 10 * k - 1e-3f && d.z <= 30 * k + 1e-3f) << d.z;
        EXPECT_EQ(at(*bubble).scale.x, size) << "the size it was born with";
        const auto& kit = app.world().resource<fire::Bubbles>();
        // The cells repeat after nine: frame 10 shows cell 1.
        EXPECT_EQ(material(*bubble), kit.frames[std::size_t(std::floor(now.frame)) % 9]);
        bw = now, t = at(*bubble);
    }
    EXPECT_EQ(bw.life, 1) << "gone when its life runs out";
}

// Without the pictures every kit is tried once: the dark smoke's materials used to be made
// anew every frame, since its glowing half never came.
TEST_F(FireApp, WithoutThePicturesNoMaterialIsMadeFrameAfterFrame) {
    for (const char* p : {"Effect/firehik01.OZJ", "Effect/firehik02.OZJ", "Effect/firehik03.OZJ", "Effect/flare01.OZJ",
                          "Effect/Fire01.OZJ", "Effect/fantaF.OZJ", "Effect/smoke01.OZJ", "Object8/drop01.OZJ"})
        std::filesystem::remove(root / "Data" / p);
    mark({10000, 10000, 0}, fire::Puffer{{0, 0, 0}, true});
    mark({10100, 10000, 0}, fire::Torch{});
    frames(2);
    // What the kits make without pictures is made within these two frames; from here the count
    // must stand still.
    const std::size_t made = app.world().resource<assets::Materials>().len();
    frames(20);
    EXPECT_EQ(app.world().resource<assets::Materials>().len(), made);
}

TEST_F(FireApp, BubblesOnlyInTheSecondHalfOfEachFourSecondsAndTheNearCountIsLogged) {
    support::LogCapture log;
    // The nearer bubbler is 3000 away and the other more than 5800, so neither is in reach at
    // first.
    hero_at({10000, 13000, 0});
    mark({10000, 10000, 0}, fire::Bubbler{});
    mark({15000, 10000, 0}, fire::Bubbler{});
    frames(100);  // four seconds, the hero 3000 away
    EXPECT_TRUE(all<fire::Bubble>().empty());
    EXPECT_FALSE(log.has(NEAR_BUBBLES));
    // Now the first bubbler is 2000 away and the second still more than 5300: one near out of two,
    // the numbers looked for in the log.
    for (auto [p, t] : app.world().query<const player::Player, engine::ecs::Mut<Transform>>()) t->translation.y = 12000;
    std::size_t first_half = 0, second_half = 0;
    // The first 100 frames made 3.96 s, as the very first took no time, so this loop runs from 4.0
    // to 7.96 s, one whole cycle.
    for (int i = 0; i < 100; ++i) {
        const std::size_t before = all<fire::Bubble>().size();
        frames(1);
        const double s = app.world().resource<engine::time::Time<>>().elapsed_secs_f64();
        // Only growth of the total counts, so a frame that loses as many bubbles as it gains is
        // missed. The bound of 40 out of the half's 50 frames leaves some room for that.
        const bool born = all<fire::Bubble>().size() > before;
        (std::fmod(s, 4.0) >= 2 ? second_half : first_half) += born;
    }
    EXPECT_EQ(log.count(NEAR_BUBBLES, 1, 2), 1);
    EXPECT_EQ(first_half, 0u);
    EXPECT_GT(second_half, 40u);
}

TEST_F(FireApp, FlameSpotsAskForAMapFlameNowAndThen) {
    hero_at({10000, 10000, 0});
    mark({10000, 10000, 0}, fire::FlameSpot{30});
    for (int i = 0; i < 1000; ++i) {
        frames(1);
        // Read after every frame, since the buffers do not keep messages for the whole run.
        for (const auto& f : app.world().resource<engine::ecs::Messages<effects::MapFlame>>().newer())
            EXPECT_EQ(f.value.degrees, 30);
    }
    // 999 ticks at 1 in 64 make about 16 requests; the bounds lie well to both sides of that.
    const std::uint64_t asked = app.world().resource<engine::ecs::Messages<effects::MapFlame>>().next_id();
    EXPECT_GT(asked, 5u);
    EXPECT_LT(asked, 35u) << "1 in 64 ticks";
}

}  // namespace
