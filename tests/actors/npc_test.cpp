// NPC idle variety, the Golden Archer's routine and NPC chatter on hand-made actors.
#include <gtest/gtest.h>

#include <memory>

#include "actors/npc.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "vorn/bmd.hpp"
#include "vocab/world/map.hpp"

namespace {

using engine::ecs::Entity;

// The second number is the random draw, handed in so the choice can be tested without a Roll. Most
// pairs sit on either side of a bound: 231 takes action 1 below 0.04 and 0 from there on, while
// 251 goes from 0 to 1 at 0.75 and is at 2 by 0.875. A draw equal to the bound belongs to the
// upper part.
TEST(NpcIdle, NextActionByNumber) {
    struct Row {
        std::uint16_t kind;
        float r;
        std::uint64_t next;
    };
    const Row rows[] = {{231, 0.03f, 1}, {231, 0.04f, 0}, {251, 0.74f, 0}, {251, 0.75f, 1}, {251, 0.875f, 2},
                        {367, 0.99f, 0}, {406, 0.79f, 0}, {406, 0.8f, 1},  {240, 0.49f, 0}, {240, 0.5f, 1}};
    for (const Row& r : rows) EXPECT_EQ(actors::next_idle(r.kind, r.r), r.next) << r.kind << " " << r.r;
}

struct Npcs : ::testing::Test {
    engine::App app;

    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        // The system under test is added alone, so its message type and the Roll must be
        // registered here. The map is left to each test, which calls on_map before its first
        // update.
        app.add_message<chat::NpcSay>();
        app.init_resource<effects::Roll>();
        app.add_systems(engine::app::Update, actors::npc_idles);
    }
    // Only the number is filled in; the terrain stays empty. Calling it again replaces the map.
    void on_map(std::uint16_t n) {
        world::Map m;
        m.number = n;
        app.insert_resource(std::move(m));
    }
    // Makes an NPC whose idle is over, so the very next update has to choose what comes next. Pass
    // `fighter` for one that must keep its idle.
    Entity npc(std::uint16_t kind, std::size_t action, bool fighter = false) {
        actors::Actor a;
        a.kind = kind;
        a.fighter = fighter;
        a.idle = {0, 5.0f};
        auto model = std::make_shared<vorn::Bmd>();
        // Every action is 4 frames long, so frame 4 is the end of a cycle whichever one is
        // playing. With 240 actions in the model, the high numbers NPCs of player shape use are
        // valid indexes too.
        model->actions.assign(240, vorn::Action{4, false});
        assets::Animated anim;
        anim.model = model;
        anim.action = action;
        anim.frame = 4;  // the idle cycle has ended
        anim.looping = true;
        return app.world().spawn(std::move(a), std::move(anim), engine::render::Transform{});
    }
    // Looks the component up anew on each call, so tests see what the last update left. The entity
    // must still exist and carry an Animated, as the pointer is not checked.
    assets::Animated& anim(Entity e) { return *app.world().get_mut<assets::Animated>(e); }
    // Copies out the texts of the newer messages. The archer's test calls it once after each
    // update, which makes its sum a count of lines per cycle.
    std::vector<std::string> said() {
        std::vector<std::string> out;
        for (auto& m : app.world().resource<engine::ecs::Messages<chat::NpcSay>>().newer()) out.push_back(m.value.text);
        return out;
    }
};

TEST_F(Npcs, OnlyIdleVaryingNpcsVary) {
    on_map(3);
    // The first starts on action 1, so reaching 0 shows that a choice was made; the other two
    // would also be at the end of a cycle and must still stay as they are.
    const Entity always0 = npc(367, 1), fighter = npc(240, 1, true), busy = npc(240, 3);
    for (int i = 0; i < 10; ++i) {
        // Puts the animation back at its end, so each of the ten updates makes a fresh choice.
        anim(always0).frame = 4;
        app.update();
        EXPECT_EQ(anim(always0).action, 0u);
    }
    EXPECT_EQ(anim(fighter).action, 1u) << "a fighter keeps its idle";
    EXPECT_EQ(anim(busy).action, 3u) << "actions above 2 are left alone";
}

TEST_F(Npcs, GoldenArcherOnMapZeroSaysItsLineEachCycle) {
    on_map(0);
    const Entity archer = npc(236, 1);
    int lines = 0;
    for (int i = 0; i < 6; ++i) {
        auto& a = anim(archer);
        // The last update may have drawn another action, so action, looping and frame are all set
        // back: each pass is then one ended idle cycle, and six passes must give six lines
        // whatever was drawn.
        a.action = 1;
        a.looping = true;
        a.frame = 4;
        app.update();
        const auto s = said();
        lines += int(s.size());
    }
    EXPECT_EQ(lines, 6);
    const glm::quat r = app.world().get<engine::render::Transform>(archer).rotation;
    // glm::angle gives the size of the turn only; its direction is in the axis and is not checked
    // here.
    EXPECT_NEAR(std::abs(glm::angle(r)), glm::radians(90.0f), 1e-3f) << "faces a quarter turn";
}

// A looping action's frame only grows: the action drawn again for the next cycle goes on one
// cycle back, so the end of the cycle is waited for again instead of counting in every frame.
TEST_F(Npcs, TheSameIdleActionStartsANewCycle) {
    on_map(3);
    // Kind 367 always draws action 0, so the choice equals what is already playing. Its cycle is 4
    // frames, and 5.5 - 4 leaves 1.5: the overshoot is carried into the new cycle.
    const Entity still = npc(367, 0);
    anim(still).frame = 5.5f;
    app.update();
    EXPECT_EQ(anim(still).action, 0u);
    EXPECT_FLOAT_EQ(anim(still).frame, 1.5f);
}

TEST_F(Npcs, GoldenArcherKeepingItsIdleStartsANewCycle) {
    on_map(0);
    const Entity archer = npc(236, 1);
    int kept = 0;
    for (int i = 0; i < 10; ++i) {
        auto& a = anim(archer);
        a.action = 1;
        a.looping = true;
        a.frame = 4.25f;
        app.update();
        // The archer draws at random, and only the cycles where it drew action 1 again say
        // anything about the frame. The count after the loop makes sure that this happened at
        // least once.
        if (anim(archer).action != 1) continue;
        ++kept;
        EXPECT_FLOAT_EQ(anim(archer).frame, 0.25f) << "cycle " << i;
    }
    EXPECT_GT(kept, 0);
}

TEST_F(Npcs, GoldenArcherElsewhereIsSilent) {
    on_map(5);
    // The idle has ended here just as on map 0, so the silence comes from the map's number and not
    // from a cycle still running.
    const Entity archer = npc(236, 1);
    app.update();
    EXPECT_TRUE(said().empty());
    (void)archer;
}

}  // namespace
