// Deaths and corpses in a headless app: a death waits for its blow to show (2 s at most), then
// plays the die action or breaks the body apart; the corpse fades and sinks from 2 s and is
// forgotten at 4 s (0.3 s for a broken body). Victims out of view leave nothing behind.
#include <gtest/gtest.h>

#include <memory>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "logged.hpp"
#include "assets/animated.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"
#include "vocab/world/world.hpp"
#include "vocab/hud/hits.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;
using E = net::Event;

// Each test gets a fresh app that it steps by hand. The helpers write server events as messages,
// and one update is one frame of exactly 0.25 s, so times are checked by counting updates.
struct Deaths : ::testing::Test {
    engine::App app;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // A quarter second is exact in binary, so the frame a threshold is crossed is certain.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(250)));
        app.add_plugins(actors::ActorsPlugin{});
        // No HUD plug-in is added, so the tests play its part: pushing a hit here holds the death
        // of that victim back, and clearing the list stands for the blow being shown.
        app.init_resource<hud::Held>();
        app.update();
    }
    void send(E e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    void monster(std::uint16_t id, std::uint16_t kind) {
        E::InView v;
        v.id = id, v.kind = kind, v.x = 10, v.y = 10;
        v.more = {10, 10};
        send(E{v});
        app.update();
        auto model = std::make_shared<vorn::Bmd>();
        model->actions.assign(20, vorn::Action{10, false});
        assets::Animated a;
        a.model = model;
        app.world().insert(entity(id), std::move(a));
    }
    // Only queues the event; nothing happens until the next update, so several deaths can be made
    // to land in one frame.
    void die(std::uint16_t id) { send(E{E::Death{id, 1}}); }
    bool known(std::uint16_t id) { return app.world().resource<actors::Actors>().by_id.contains(id); }
    // The id must still be registered, since at() throws on a missing key; ask known() first once
    // a corpse may have gone.
    Entity entity(std::uint16_t id) { return app.world().resource<actors::Actors>().by_id.at(id); }
    const actors::Actor& actor(std::uint16_t id) { return app.world().get<actors::Actor>(entity(id)); }
    std::vector<std::uint16_t> fell() {
        std::vector<std::uint16_t> out;
        auto& q = app.world().resource<engine::ecs::Messages<actors::Fell>>();
        for (auto& e : q.newer()) out.push_back(e.value.id);
        return out;
    }
};

TEST_F(Deaths, CorpseTimingWholeAndBroken) {
    struct Row {
        std::uint16_t kind;
        bool breaks;
        int fade_frame;  // frame (after the death played) the fade-out starts; 0: never
        int gone_frame;  // frame the actor leaves
    };
    // 0.25 s a frame, counted from the frame the death plays (its corpse timer then reads 0.25).
    const Row rows[] = {{2, false, 9, 17}, {14, true, 0, 2}, {32, true, 0, 2}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.kind);
        // The rows share one app, so each takes its own id: kind 2 gives 0x302, kind 14 gives
        // 0x30E.
        const std::uint16_t id = 0x300 + r.kind;
        monster(id, r.kind);
        die(id);
        app.update();
        ASSERT_TRUE(actor(id).dead);
        EXPECT_EQ(fell(), std::vector<std::uint16_t>{id});
        const auto* fade = app.world().try_get<assets::Fade>(entity(id));
        if (r.breaks) {
            ASSERT_TRUE(fade) << "a body that breaks apart vanishes at once";
            EXPECT_EQ(fade->alpha, 0.0f);
        } else {
            EXPECT_FALSE(fade);
            EXPECT_EQ(app.world().get<assets::Animated>(entity(id)).action, actor(id).die.action);
            EXPECT_FALSE(app.world().get<assets::Animated>(entity(id)).looping);
        }
        const float z0 = app.world().get<Transform>(entity(id)).translation.z;
        int frame = 1, faded = 0;
        // At the top of the loop the corpse timer reads frame * 0.25 s. A whole body is still at
        // rest at frame 8 (2.00 s), first shows its fade at frame 9 (2.25 s) and is gone at frame
        // 17 (4.25 s); a broken one is gone at frame 2 (0.50 s, past 0.3 s). The limit of 40 turns
        // a corpse that never leaves into a failed check instead of an endless loop.
        while (known(id) && frame < 40) {
            if (!faded && !r.breaks && app.world().try_get<assets::Fade>(entity(id))) faded = frame;
            if (!r.breaks && frame <= 8) { EXPECT_EQ(app.world().get<Transform>(entity(id)).translation.z, z0); }
            app.update();
            ++frame;
        }
        EXPECT_EQ(faded, r.fade_frame);
        EXPECT_EQ(frame, r.gone_frame);
        // Counts actor entities across the whole world, so a body left over from an earlier row
        // would fail here too.
        std::size_t bodies = 0;
        for (auto a : app.world().query<const actors::Actor>()) (void)a, ++bodies;
        EXPECT_EQ(bodies, 0u) << "the entity goes with the id";
    }
}

TEST_F(Deaths, CorpseSinksWhileFading) {
    monster(0x101, 2);
    die(0x101);
    // The first update plays the death at 0.25 s, so the ninth brings the corpse to 2.25 s, where
    // it is already sinking. The next frame then measures one full step: 10 units a second * 0.25
    // s = 2.5.
    for (int i = 0; i < 9; ++i) app.update();
    const float z = app.world().get<Transform>(entity(0x101)).translation.z;
    app.update();
    EXPECT_FLOAT_EQ(app.world().get<Transform>(entity(0x101)).translation.z, z - 2.5f) << "10 units a second";
    EXPECT_FLOAT_EQ(app.world().get<assets::Fade>(entity(0x101)).target, 0.0f);
}

TEST_F(Deaths, WaitsForTheHeldHitAtMostTwoSeconds) {
    struct Row {
        const char* what;
        int release;         // frame the held hit is shown; 0: never
        int plays;           // frame the death plays
        const char* waited;  // as the log says it, in seconds with two decimals
    };
    const Row rows[] = {{"hit shown after 3 frames", 3, 3, "0.50"}, {"hit never shown", 0, 9, "2.00"}};
    support::LogCapture log;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // The log is searched by id and shared by both rows, so the ids must differ: 0x203 and
        // 0x209.
        const std::uint16_t id = std::uint16_t(0x200 + r.plays);
        monster(id, 2);
        app.world().resource_mut<hud::Held>()->hits.push_back(hud::Held::Hit{id, {}, 0, false, 0});
        die(id);
        int played = 0;
        for (int frame = 1; frame <= 12 && !played; ++frame) {
            // Cleared before the update, so the death plays in the very frame the hit is released.
            if (frame == r.release) app.world().resource_mut<hud::Held>()->hits.clear();
            app.update();
            EXPECT_TRUE(actor(id).dead) << "marked dead at once";
            if (!fell().empty()) played = frame;
        }
        EXPECT_EQ(played, r.plays);
        // The wait counts from the frame the death arrived, which is frame 1: playing at frame 3
        // gives 2 * 0.25 = 0.50 s, and at frame 9 gives 8 * 0.25 = 2.00 s, so the cap fires on
        // reaching 2 s.
        EXPECT_TRUE(log.has(logged::actors::DIES_AFTER, id, r.waited));
        app.world().resource_mut<hud::Held>()->hits.clear();
    }
}

TEST_F(Deaths, OutOfViewAndReplacedVictimsYieldNothing) {
    monster(0x101, 2);
    die(0x155);  // not in view
    app.update();
    EXPECT_TRUE(fell().empty());
    EXPECT_FALSE(actor(0x101).dead);

    // The held hit keeps the death pending, so the victim leaves view before it can play.
    app.world().resource_mut<hud::Held>()->hits.push_back(hud::Held::Hit{0x101, {}, 0, false, 0});
    die(0x101);
    app.update();
    send(E{E::LeftView{{0x101}}});
    app.update();
    app.world().resource_mut<hud::Held>()->hits.clear();
    // Ten frames are 2.5 s, longer than the cap, so neither the released hit nor the timeout may
    // bring the death back.
    for (int i = 0; i < 10; ++i) {
        app.update();
        EXPECT_TRUE(fell().empty());
    }
}

TEST_F(Deaths, TwoDeathsInOneFramePlayInOrder) {
    // The higher id comes in and dies first, so handling deaths sorted by id would fail the check.
    monster(0x102, 2);
    monster(0x101, 2);
    die(0x102);
    die(0x101);
    app.update();
    EXPECT_EQ(fell(), (std::vector<std::uint16_t>{0x102, 0x101}));
}

TEST_F(Deaths, MapSwitchForgetsPendingDeaths) {
    monster(0x101, 2);
    // This hit is never cleared, so the death is still waiting when the map switches.
    app.world().resource_mut<hud::Held>()->hits.push_back(hud::Held::Hit{0x101, {}, 0, false, 0});
    die(0x101);
    app.update();
    app.world().write_message(world::MapSwitched{});
    app.update();
    EXPECT_FALSE(known(0x101));
    for (int i = 0; i < 10; ++i) app.update();
    EXPECT_TRUE(fell().empty());
}

}  // namespace
