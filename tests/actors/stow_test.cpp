// Weapons put away during the spinning skill (the put-away rule, which entities draw the main
// hand, and players in view hiding it while monsters never do) and ringed players' monster
// skins playing the action that matches their owner's.
#include <gtest/gtest.h>

#include <map>

#include "vocab/actors/actor.hpp"
#include "actors/main_hand.hpp"
#include "actors/systems.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/time/time.hpp"
#include "vocab/online/online.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;

// stow_step edits the WeaponHide in place and returns whether hidden flipped, not whether some
// field moved: counting down from 14 to 13 reports false, while 1 to 0 reports true because the
// weapon reappears. The braces hold put_away, pending and hidden, in that order.
TEST(Stow, PutAwayRule) {
    struct Row {
        const char* what;
        actors::WeaponHide before;
        std::uint32_t ticks;
        std::size_t action;
        float frame;
        actors::WeaponHide after;
        bool changed;
    };
    // A pending swing of action 65 takes effect at frame 5: pending clears, put_away starts at 15
    // and the same step's ticks come off at once, giving 14 after one tick, 10 after five and 15
    // after none. A swing that is pending during an earlier countdown lets that run on, 5 - 2 = 3,
    // and waits for its own frame 5. Action 66 uses no counter: hidden follows the frame, true at
    // 4.0 and false at 4.5.
    const Row rows[] = {
        {"the swing before frame 5", {0, true, false}, 1, 65, 2.0f, {0, true, false}, false},
        {"the swing reaches frame 5", {0, true, false}, 1, 65, 5.0f, {14, false, true}, true},
        {"frame 5 on a frame without ticks", {0, true, false}, 0, 65, 5.0f, {15, false, true}, true},
        {"frame 5 on a slow frame", {0, true, false}, 5, 65, 7.0f, {10, false, true}, true},
        {"a new swing while still away", {5, true, true}, 2, 65, 3.0f, {3, true, true}, false},
        {"counting down", {14, false, true}, 1, 1, 0.0f, {13, false, true}, false},
        {"the last tick", {1, false, true}, 1, 1, 0.0f, {0, false, false}, true},
        {"no ticks, no change", {7, false, true}, 0, 1, 0.0f, {7, false, true}, false},
        {"action 66 early", {0, false, false}, 1, 66, 4.0f, {0, false, true}, true},
        {"action 66 late", {0, false, true}, 1, 66, 4.5f, {0, false, false}, true},
        {"action 65 of another skill", {0, false, false}, 1, 65, 6.0f, {0, false, false}, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        actors::WeaponHide w = r.before;
        EXPECT_EQ(actors::stow_step(w, r.ticks, r.action, r.frame), r.changed);
        EXPECT_EQ(w.put_away, r.after.put_away);
        EXPECT_EQ(w.pending, r.after.pending);
        EXPECT_EQ(w.hidden, r.after.hidden);
    }
}

// The countdown runs in ticks of effects::Clock, not in frames, so the time away must not depend
// on the frame rate. Fifteen ticks in 0.6 s make 40 ms a tick, so more than half of these 1/60 s
// frames bring no tick.
TEST(Stow, AtSixtyFramesASecondAwayForAboutAFifthOfTheSwing) {
    actors::WeaponHide w{0, true, false};
    effects::Clock clock;
    int frames = 0;
    // The swing is held at frame 5 throughout. That cannot restart the count, because the first
    // step has already cleared pending. The bound of 120 frames is two seconds: a weapon that
    // never came back would end the loop there and fail the check with 2.0 instead of hanging.
    for (; frames < 120; ++frames) {
        effects::advance(clock, 1.0f / 60.0f);
        actors::stow_step(w, clock.ticks, 65, 5.0f);
        if (frames > 0 && !w.hidden) break;
    }
    // The tolerance of 0.05 s is three frames either way, so the weapon has to return after
    // roughly 33 to 39 frames.
    EXPECT_NEAR(frames / 60.0f, 0.6f, 0.05f);
}

// A figure: body, right hand (two meshes and an extra pass), left hand, a second item on the
// right hand; entities in spawn order with one entity that draws no mesh.
struct Hand : ::testing::Test {
    assets::Animated a;
    std::map<std::uint64_t, assets::MeshHandle> meshes;
    engine::App app;
    // Each mesh handle gets its own number, so a range can be checked by hand. Part 1 has an empty
    // slot between meshes 2 and 3, and its extra pass, mesh 6, is held in the overlays rather than
    // in the part's own list.
    void SetUp() override {
        const auto h = [](std::uint32_t i) { return assets::MeshHandle{i, 1}; };
        a.parts.push_back({assets::Part{}, {h(1)}});
        a.parts.push_back({assets::Part{.bone = 33}, {h(2), std::nullopt, h(3)}});
        a.parts.push_back({assets::Part{.bone = 42}, {h(4)}});
        a.parts.push_back({assets::Part{.bone = 33}, {h(5)}});
        a.overlays.push_back(assets::Overlay{.mesh = h(6), .part = 1});
        // The order gives the indices the tests expect: 0 is the body, 1 to 3 are meshes 2, 6 and
        // 3 of the right hand, 4 is the entity without a mesh (the 0 here), 5 is the left hand and
        // 6 the second right-hand item.
        for (std::uint32_t m : {1u, 2u, 6u, 3u, 0u, 4u, 5u}) {
            const Entity e = app.world().spawn();
            a.entities.push_back(e);
            if (m) meshes[e.bits()] = h(m);
        }
    }
    // main_hand_range learns each entity's mesh only through this callback, so no mesh components
    // are needed. An entity missing from the map answers nullopt, which stands for one that draws
    // no mesh.
    std::optional<std::pair<std::size_t, std::size_t>> range() {
        return actors::main_hand_range(a, [&](Entity e) -> std::optional<assets::MeshHandle> {
            auto it = meshes.find(e.bits());
            return it == meshes.end() ? std::nullopt : std::optional(it->second);
        });
    }
};

// The pair is half open: {1, 5} covers indices 1 to 4 and stops at mesh 4 of the next part. The
// second item on bone 33, at index 6, is not joined to it. With only two parts left no later mesh
// ends the range, so it runs to the entity count, 7.
TEST_F(Hand, TheFirstRightHandPartUpToTheNextPart) {
    EXPECT_EQ(range(), (std::pair<std::size_t, std::size_t>{1, 5})) << "its pass and a meshless entity inside";
    a.parts.resize(2);
    EXPECT_EQ(range(), (std::pair<std::size_t, std::size_t>{1, 7})) << "the last part runs to the end";
}

TEST_F(Hand, NothingWithoutAMainHand) {
    a.parts[1].part.bone = 42;
    a.parts[3].part.bone = 42;
    EXPECT_FALSE(range());
    a.parts[1].part.bone = 33;
    // Part 3 stays on bone 42, so part 1 is the only candidate. Its one slot is empty and its pass
    // has to go as well, or mesh 6 would still be drawn for it.
    a.parts[1].meshes = {std::nullopt};
    a.overlays.clear();
    EXPECT_FALSE(range()) << "a part on the hand that draws nothing";
}

struct Spin : ::testing::Test {
    engine::App app;
    Entity sword, armour, claw;
    // The two figures differ in what marks a player: id 5 has a look and id 6 has none. Both carry
    // a WeaponHide and stand at the same point of the same swing, so a difference in hiding can
    // only come from the look, the kind or the message sent.
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.add_message<online::NetEvent>();
        app.init_resource<actors::Actors>();
        app.init_resource<effects::Clock>();
        app.add_systems(engine::app::Update, engine::ecs::systems(actors::hide_weapons));
        sword = figure(5, net::WornSet{});
        claw = figure(6, std::nullopt);
    }
    // An actor swinging action 65 at frame 5 with a main-hand and a body mesh; the hand's entity.
    Entity figure(std::uint16_t id, std::optional<net::WornSet> look) {
        // Handles are derived from the id, 15 and 25 for actor 5, 16 and 26 for actor 6, so the
        // figures share no mesh and hand and body stay apart.
        const assets::MeshHandle hand_mesh{std::uint32_t(10 + id), 1}, body_mesh{std::uint32_t(20 + id), 1};
        const Entity hand = app.world().spawn(engine::render::Mesh3d{hand_mesh}, Visibility::Inherited);
        armour = app.world().spawn(engine::render::Mesh3d{body_mesh}, Visibility::Inherited);
        assets::Animated a;
        a.parts.push_back({assets::Part{.bone = actors::MAIN_HAND_BONE}, {hand_mesh}});
        a.parts.push_back({assets::Part{}, {body_mesh}});
        // The entities have to follow the order of the parts, hand before body, because the main
        // hand is found as a range of positions in this list.
        a.entities = {hand, armour};
        a.action = 65;
        a.frame = 5;
        a.looping = false;
        actors::Actor actor;
        actor.id = id;
        actor.look = look;
        if (!look) actor.kind = 14;
        const Entity e = app.world().spawn(std::move(actor), actors::WeaponHide{}, std::move(a));
        // Net events name actors by id, so the figure must be registered here for a skill message
        // to reach it.
        app.world().resource_mut<actors::Actors>()->by_id[id] = e;
        return hand;
    }
    void frame() {
        // The tick count is set by hand, so one call to frame() is exactly one step of the
        // countdown, whatever the frame time is.
        app.world().resource_mut<effects::Clock>()->ticks = 1;
        app.update();
    }
    Visibility seen(Entity e) { return app.world().get<Visibility>(e); }
};

TEST_F(Spin, PlayersPutTheMainHandAwayMonstersNever) {
    // The first frame both reads the message and puts the sword away, since the swing already
    // stands at frame 5. That frame's tick counts too, which leaves 14 of the 15.
    for (std::uint16_t id : {5, 6})
        app.world().write_message(online::NetEvent{net::Event{net::Event::SkillUsed{41, id, 3}}});
    frame();
    EXPECT_EQ(seen(sword), Visibility::Hidden);
    EXPECT_EQ(seen(armour), Visibility::Inherited);
    EXPECT_EQ(seen(claw), Visibility::Inherited) << "skill 41 by a monster hides nothing";

    // A piece of the hand spawned while it is away is hidden too.
    const assets::MeshHandle late{99, 1};
    const Entity e = app.world().resource<actors::Actors>().by_id.at(5);
    const Entity piece = app.world().spawn(engine::render::Mesh3d{late}, Visibility::Inherited);
    auto& anim = *app.world().get_mut<assets::Animated>(e);
    anim.parts[0].meshes.push_back(late);
    // The piece goes right behind the sword in the list, and its mesh into the hand's part, so
    // that it falls inside the main-hand range. Appended at the end, it would lie behind the body
    // mesh and outside the range.
    anim.entities.insert(anim.entities.begin() + 1, piece);
    // Thirteen more ticks bring the count from 14 to 1, the last value at which the hand is still
    // away. The single frame after that reaches 0 and shows it again.
    for (int i = 0; i < 13; ++i) frame();
    EXPECT_EQ(seen(sword), Visibility::Hidden);
    EXPECT_EQ(seen(piece), Visibility::Hidden);
    frame();
    EXPECT_EQ(seen(sword), Visibility::Inherited) << "15 ticks after the swing reached frame 5";
    EXPECT_EQ(seen(piece), Visibility::Inherited);
}

// The swing is the same as in the test above, action 65 at frame 5. Only the skill number differs,
// so the animation alone must not hide the weapon.
TEST_F(Spin, AnotherSkillDoesNotPutItAway) {
    app.world().write_message(online::NetEvent{net::Event{net::Event::AreaSkill{42, 5, 1, 1, 0}}});
    frame();
    EXPECT_EQ(seen(sword), Visibility::Inherited);
}

// skin_play sorts the owner's action by comparing it with his own walk and run actions, here 15
// and 25, and then picks an action and speed for the kind of model. The speed is the skin's own:
// the walk plays at 9.5 or 8.5, not at the owner's 8.0.
TEST(Skins, MonsterActionByWhatTheOwnerDoes) {
    actors::Actor owner;
    owner.walk = {15, 8.0f};
    owner.run = {25, 12.0f};
    struct Row {
        std::string_view model;
        std::size_t action;
        bool looping;
        std::size_t plays;
        float speed;
    };
    const std::string_view player = "Player/player.bmd", monster = "Monster/NoRuleNamesThis.bmd";
    // On a player model walk and run share action 17, and 230 and 231 pass through unchanged. On a
    // monster model the same two become 5 and 6. The last row loops just as the standing row does,
    // yet gives 6 and not 0, so 231 is recognised by its number before looping matters.
    const Row rows[] = {
        {player, 1, true, 4, 7.0f},      {player, 15, true, 17, 9.5f},   {player, 25, true, 17, 9.5f},
        {player, 120, false, 39, 12.0f}, {player, 230, false, 230, 10.0f}, {player, 231, false, 231, 11.0f},
        {monster, 1, true, 0, 6.25f},    {monster, 15, true, 2, 8.5f},   {monster, 120, false, 3, 8.25f},
        {monster, 230, false, 5, 12.5f}, {monster, 231, true, 6, 13.75f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.model << " action " << r.action);
        const actors::SkinPlay p = actors::skin_play(owner, r.action, r.looping, r.model);
        EXPECT_EQ(p.action, r.plays);
        EXPECT_FLOAT_EQ(p.speed, r.speed);
    }
}

TEST(Skins, FollowTheOwnerAndRestartItsSwings) {
    engine::App app;
    app.add_plugins(engine::app::HeadlessPlugins());
    app.add_systems(engine::app::Update, engine::ecs::systems(actors::skins));
    actors::Actor a;
    a.id = 9;
    a.walk = {15, 8.0f};
    assets::Animated swing;
    swing.action = 120;
    swing.looping = false;
    swing.frame = 3;
    // The skin is a separate entity tied to the owner only by SkinOf, and it starts at a default
    // Transform, so the position checked below has to be copied over by the system.
    const Entity owner =
        app.world().spawn(std::move(a), Transform::from_translation({500, 600, 10}), std::move(swing));
    const Entity skin = app.world().spawn(actors::SkinOf{owner, "Monster/NoRuleNamesThis.bmd", 0, 0, 7}, Transform{},
                                          assets::Animated{});
    app.update();
    const auto& t = app.world().get<Transform>(skin);
    EXPECT_EQ(t.translation, glm::vec3(500, 600, 10));
    EXPECT_EQ(t.scale, glm::vec3(0.8f)) << "monster 7 is drawn at 0.8";
    EXPECT_EQ(app.world().get<assets::Animated>(skin).action, 3u);
    EXPECT_FALSE(app.world().get<assets::Animated>(skin).looping);

    // These setters stand in for playback: frames change here only when a test line or the skins
    // system writes them, which is why exact values can be compared.
    const auto owner_frame = [&](float f) { app.world().get_mut<assets::Animated>(owner)->frame = f; };
    const auto skin_frame = [&](float f) { app.world().get_mut<assets::Animated>(skin)->frame = f; };
    skin_frame(4);
    owner_frame(6);
    app.update();
    EXPECT_EQ(app.world().get<assets::Animated>(skin).frame, 4.0f) << "the same swing plays on";
    // The action stays 120, so a new swing shows only in the owner's frame going back, from 6 to
    // 1. The step from 3 to 6 before it was forward and left the skin's frame alone.
    owner_frame(1);
    app.update();
    EXPECT_EQ(app.world().get<assets::Animated>(skin).frame, 0.0f) << "the owner swings again: so does the skin";

    // The skin is not the owner's child, so the system itself has to remove it once the owner is
    // gone, and does so in the next update.
    app.world().despawn(owner);
    app.update();
    EXPECT_FALSE(app.world().alive(skin));
}

}  // namespace
