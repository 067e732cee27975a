// The creatures that follow characters and the sea: the mount tables, mounts under the hero
// (hidden on safe tiles, replaced when the kind changes) and under the select screen's
// characters, the Guardian Angel's leash, and the Bahamuts' limits.
#include <set>

#include "fixture.hpp"

namespace {

using namespace ambience_test;
using ambience::Bahamut;
using ambience::Mount;
using ambience::Pet;
using engine::render::Visibility;

// A worn item of group 13, the group that mounts and pets belong to; index is the kind and option
// its variant.
net::Worn pet(std::uint16_t index, std::uint8_t option = 0) { return net::Worn{index, 13, 0, option, false}; }

// The columns are the mount's kind, the rider's action, the map, and the action and speed expected
// of the mount. Kind 3 moves on by one action on maps 8 and 10: rider action 20 gives 2 on map 0
// and 3 on map 10, while map 9 changes nothing. For kind 37 a rider action such as 15 gives no
// answer at all.
TEST(MountAction, FromTheRidersAction) {
    struct Case {
        std::uint16_t kind;
        std::size_t rider;
        std::uint16_t map;
        std::optional<std::size_t> action;
        float speed;
    };
    const Case cases[] = {
        {2, 15, 0, 2, 8.5f},   {2, 75, 0, 2, 8.5f},   {2, 40, 0, 3, 8.5f},   {2, 1, 0, 0, 8.5f},
        {3, 20, 0, 2, 8.5f},   {3, 68, 0, 6, 8.5f},   {3, 59, 0, 4, 8.5f},   {3, 0, 0, 0, 8.5f},
        {3, 20, 10, 3, 8.5f},  {3, 68, 8, 7, 8.5f},   {3, 0, 10, 1, 8.5f},   {3, 0, 9, 0, 8.5f},
        {4, 79, 0, 1, 8.5f},   {4, 87, 0, 3, 8.5f},   {4, 84, 0, 2, 8.5f},   {4, 15, 0, 0, 7.5000005f},
        {37, 95, 0, 3, 10},    {37, 104, 0, 4, 10},   {37, 109, 0, 5, 10},   {37, 115, 0, 2, 15.000001f},
        {37, 123, 0, 0, 10},   {37, 127, 0, 1, 25},   {37, 231, 0, 0, 10},   {37, 15, 0, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        const auto got = ambience::mount_action(c.kind, c.rider, c.map);
        // Settles whether there is an answer before either side is dereferenced; a row that
        // expects none ends at the continue.
        ASSERT_EQ(got.has_value(), c.action.has_value()) << c.kind << " " << c.rider;
        if (!got) continue;
        EXPECT_EQ(got->first, *c.action) << c.kind << " " << c.rider << " map " << c.map;
        // Compared exactly, so values like 7.5000005 hold the calculation to its own float
        // rounding.
        EXPECT_EQ(got->second, c.speed) << c.kind << " " << c.rider;
    }
}

// The arguments are kind, option and map. For kind 37 the option picks the model, and for kind 3
// the map sets the height: 10 below on maps 8 and 10, 30 below on map 9. Kind 5 of the same group
// is no mount and gives nothing.
TEST(MountLook, ModelsShinesAndPlaces) {
    EXPECT_EQ(ambience::mount_look(37, 7, 0)->model, "Skill/fenril_gold.bmd");
    EXPECT_EQ(ambience::mount_look(37, 7, 0)->shine_level, 0);
    EXPECT_EQ(ambience::mount_look(37, 2, 0)->model, "Skill/fenril_blue.bmd");
    EXPECT_EQ(ambience::mount_look(37, 2, 0)->shine_level, 1);
    EXPECT_EQ(ambience::mount_look(37, 0, 0)->scale, 0.9f);
    EXPECT_EQ(ambience::mount_look(3, 0, 10)->z_offset, -10.0f);
    EXPECT_EQ(ambience::mount_look(3, 0, 8)->z_offset, -10.0f);
    EXPECT_EQ(ambience::mount_look(3, 0, 9)->z_offset, -30.0f);
    EXPECT_EQ(ambience::mount_look(4, 0, 0)->ground_light, 1.0f);
    EXPECT_EQ(ambience::mount_look(2, 0, 0)->ground_light, 3.0f);
    EXPECT_FALSE(ambience::mount_look(5, 0, 0));
    EXPECT_FALSE(ambience::is_mount(net::Worn{2, 12, 0, 0, false})) << "only group 13";
}

TEST_F(AmbienceApp, AMountFollowsItsRiderHiddenOnSafeTilesAndIsReplacedWhenTheKindChanges) {
    build(33, 34);
    // Edited past change detection, so the mount has to be noticed from the worn items themselves
    // and not from a change mark.
    auto& player = app.world().get_mut<player::Player>(hero).bypass_change_detection();
    player.look[8] = pet(4);
    player.tile = {128, 128};
    // Attributes lie row by row, x + 256 y, and the value 1 marks the hero's tile as safe.
    map().terrain.attr[128 + 256 * 128] = 1;
    frames(2);
    auto mounts = all<Mount>();
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(app.world().get<Mount>(mounts[0]).kind, 4);
    EXPECT_EQ(app.world().get<Transform>(mounts[0]).translation, HERO_AT);
    EXPECT_EQ(app.world().get<Visibility>(mounts[0]), Visibility::Hidden) << "on a safe tile";
    // The tile and the position are set apart: the tile alone decides whether the mount is hidden,
    // the transform where it stands.
    app.world().get_mut<player::Player>(hero).bypass_change_detection().tile = {129, 128};
    hero_at() += glm::vec3(100, 0, 0);
    frames(1);
    EXPECT_EQ(app.world().get<Visibility>(mounts[0]), Visibility::Inherited);
    EXPECT_EQ(app.world().get<Transform>(mounts[0]).translation, HERO_AT + glm::vec3(100, 0, 0));

    // Another kind is not swapped in place. The old mount goes in one frame and the new one comes
    // in the next, so the two are never there together.
    app.world().get_mut<player::Player>(hero).bypass_change_detection().look[8] = pet(37, 7);
    frames(1);
    EXPECT_TRUE(all<Mount>().empty()) << "the old one goes first";
    frames(1);
    mounts = all<Mount>();
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(app.world().get<Mount>(mounts[0]).option, 7);
    EXPECT_EQ(app.world().get<Transform>(mounts[0]).scale, glm::vec3(0.9f));
    app.world().get_mut<player::Player>(hero).bypass_change_detection().look[8].reset();
    frames(1);
    EXPECT_TRUE(all<Mount>().empty());
}

// The rider here is a plain entity with Rides, not a player with a tile, so there is nothing to
// look up safety for.
TEST_F(AmbienceApp, ASelectScreenCharacterRidesUnderItsOwnParentNeverHidden) {
    build(0, 1, false);
    const Entity stage = app.world().spawn(Transform{}, GlobalTransform{});
    net::WornSet worn{};
    worn[8] = pet(4);
    assets::Animated animated;
    // For a mount of kind 4 the rider's action 79 gives mount action 1, as in the table above.
    animated.action = 79;
    const Entity c = app.world().spawn(ambience::Rides{worn}, Transform::from_xyz(10, 200, 5), std::move(animated),
                                       engine::ecs::ChildOf{stage});
    map().terrain.attr.assign(vorn::CELLS, 1);  // safe everywhere: no matter for the select screen
    frames(2);
    const auto mounts = all<Mount>();
    ASSERT_EQ(mounts.size(), 1u);
    EXPECT_EQ(app.world().get<Mount>(mounts[0]).rider, c);
    // The mount is a sibling of its rider, so both transforms are in the same frame and the
    // rider's can be used as it is.
    EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(mounts[0]).parent, stage);
    EXPECT_EQ(app.world().get<Visibility>(mounts[0]), Visibility::Inherited);
    EXPECT_EQ(app.world().get<assets::Animated>(mounts[0]).action, 1u) << "the horse rears with its rider";
    EXPECT_TRUE(all<ambience::Bird>().empty()) << "no map scenery outside the game";
}

// The leash is tried with one jump of 1200 units, too far to fly in a frame. After that the angel
// wanders for 400 frames, long enough to drift out of its band if nothing held it there.
TEST_F(AmbienceApp, TheAngelJumpsBackToAFarOwnerAndKeepsItsHeightBand) {
    build(33, 34);
    app.world().get_mut<player::Player>(hero).bypass_change_detection().look[8] = pet(0);
    frames(2);
    const auto pets = all<Pet>();
    ASSERT_EQ(pets.size(), 1u);
    const Entity angel = pets[0];
    EXPECT_TRUE(app.world().alive(app.world().get<Pet>(angel).halo));
    hero_at() += glm::vec3(1200, 0, 0);
    frames(1);
    const glm::vec3 p = app.world().get<Transform>(angel).translation;
    // Only the distance over the ground counts here; the height has its own check below.
    EXPECT_LT(glm::length(glm::vec2(p) - glm::vec2(hero_at())), 20.0f) << "jumped to its owner";
    for (int i = 0; i < 400; ++i) {
        frames(1);
        EXPECT_LE(std::abs(app.world().get<Pet>(angel).flight.z), 6.0f);
    }
    const float h = app.world().get<Transform>(angel).translation.z - hero_at().z;
    // The band is 100 to 200 above the owner. The slack of 12 is two of the largest vertical
    // steps, since the angel may pass an edge before it turns back.
    EXPECT_GT(h, 100 - 12.0f);
    EXPECT_LT(h, 200 + 12.0f);
    app.world().get_mut<player::Player>(hero).bypass_change_detection().look[8].reset();
    frames(1);
    EXPECT_FALSE(app.world().alive(angel));
}

// Spawns are recognised by entities not seen before, and the gap is the time between two frames
// that brought a new one. Two alive at once proves that at least one real gap was measured.
TEST_F(AmbienceApp, AtMostTwoBahamutsSpawnedFourSecondsApartOnlyUnderDizizi) {
    build(24, 25);
    std::size_t most = 0;
    // The first spawn is measured against -10, which gives a gap of at least 10, so it cannot pass
    // for the closest pair.
    float last = -10, closest = 100;
    std::set<Entity> seen;
    for (int i = 0; i < 500; ++i) {
        frames(1);
        most = std::max(most, all<Bahamut>().size());
        bool spawned = false;
        // The insert stands before the or, so it runs for every swimmer. The other way round, one
        // new swimmer would stop the rest from being recorded.
        for (Entity b : all<Bahamut>()) spawned = seen.insert(b).second || spawned;
        if (spawned) {
            const float now = app.world().resource<engine::time::Time<>>().elapsed_secs();
            closest = std::min(closest, now - last);
            last = now;
        }
        for (auto [b, t] : app.world().query<const Bahamut, const Transform>())
            EXPECT_FLOAT_EQ(t.translation.z, HERO_AT.z - 800) << "swims level";
    }
    EXPECT_EQ(most, 2u);
    // The margin covers the rounding in the summed clock.
    EXPECT_GE(closest, 4.0f - 1e-3f);
    switch_to(33, 34);
    frames(1);
    EXPECT_TRUE(all<Bahamut>().empty()) << "a switch takes them";
    // Long enough for several spawns at four seconds apart or less to show, had the new map
    // allowed them.
    frames(300);
    EXPECT_TRUE(all<Bahamut>().empty());
}

// One Bahamut followed frame by frame (one tick a frame) against its course: turn, then the
// dive with one fade over its last 20 ticks, the move along the new heading, the rotation,
// and the end when its life runs out or it is 3000 from the hero.
TEST_F(AmbienceApp, ABahamutSwimsTurnsDivesAndFadesTickByTick) {
    build(24, 25);
    std::optional<Entity> one;
    // Waits for a spawn and stops in the first frame that has one, so the swimmer is caught with
    // its full life of 200 and before its first tick.
    for (int i = 0; i < 500 && !one; ++i) {
        frames(1);
        if (const auto b = all<Bahamut>(); !b.empty()) one = b.front();
    }
    ASSERT_TRUE(one);
    Bahamut was = app.world().get<Bahamut>(*one);
    Transform at = app.world().get<Transform>(*one);
    EXPECT_EQ(was.life, 200);
    EXPECT_EQ(was.pitch, 0);
    int ticks = 0, flips = 0;
    // The bound of 400 is twice the longest life, so a swimmer that never ends fails the checks
    // below instead of hanging the test.
    while (app.world().alive(*one) && ticks < 400) {
        frames(1);
        ++ticks;
        // Its components are gone once it dies, so was and at keep the last state that could be
        // read.
        if (!app.world().alive(*one)) break;
        const Bahamut& now = app.world().get<Bahamut>(*one);
        const Transform& tr = app.world().get<Transform>(*one);
        // Judged by the life before the tick: at 20 it still swims level, at 19 it adds 12.5 to
        // its speed and 2 to its pitch.
        const bool diving = was.life < 20;
        // The heading takes the turn held before the tick. A flip made in this tick changes only
        // the sign and bends the course from the next tick on.
        EXPECT_FLOAT_EQ(now.heading, was.heading + was.turn) << ticks;
        EXPECT_EQ(std::abs(now.turn), std::abs(was.turn)) << ticks;
        flips += now.turn != was.turn;
        EXPECT_FLOAT_EQ(now.life, was.life - 1) << ticks;
        EXPECT_FLOAT_EQ(now.speed, was.speed + (diving ? 12.5f : 0.0f)) << ticks;
        EXPECT_FLOAT_EQ(now.pitch, was.pitch + (diving ? 2.0f : 0.0f)) << ticks;
        const float rad = glm::radians(now.heading);
        // The step uses the heading and speed already updated in this tick; with the old ones the
        // position would lag a tick behind.
        EXPECT_NEAR(tr.translation.x, at.translation.x + std::cos(rad) * now.speed, 1e-2f) << ticks;
        EXPECT_NEAR(tr.translation.y, at.translation.y + std::sin(rad) * now.speed, 1e-2f) << ticks;
        EXPECT_EQ(tr.translation.z, at.translation.z) << ticks;
        // The pitch is applied first, about the model's own x axis, and then the heading about z
        // with a quarter turn added.
        const glm::quat want = glm::angleAxis(glm::radians(now.heading + 90), glm::vec3(0, 0, 1)) *
                               glm::angleAxis(glm::radians(now.pitch), glm::vec3(1, 0, 0));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // dropped.
        EXPECT_NEAR(std::abs(glm::dot(tr.rotation, want)), 1.0f, 1e-5f) << ticks;
        const auto* fade = app.world().try_get<assets::Fade>(*one);
        // The fade must be missing before the dive as well as present during it.
        EXPECT_EQ(fade != nullptr, diving) << ticks;
        if (fade) {
            EXPECT_EQ(fade->target, 0.0f);
            EXPECT_FLOAT_EQ(fade->rate, 1 / 1.25f) << "gone in 1.25 s";
        }
        was = now;
        at = tr;
    }
    // The last tick ends its life, or takes it 3000 from the hero (its dive speeds it away).
    const float rad = glm::radians(was.heading + was.turn);
    const float speed = was.speed + (was.life < 20 ? 12.5f : 0.0f);
    const glm::vec2 end = glm::vec2(at.translation) + glm::vec2(std::cos(rad), std::sin(rad)) * speed;
    // With one tick of life left, 1 - 1 = 0 and age ended it. Otherwise the step must have carried
    // it to 3000 or more from the hero.
    EXPECT_TRUE(was.life - 1 <= 0 || glm::length(end - glm::vec2(HERO_AT)) >= 3000) << ticks;
    EXPECT_LE(ticks, 200) << "a life of 200 ticks";
    EXPECT_GT(ticks, 180) << "it dived";
    // About 40 flips are expected in 200 ticks. The limits are wide because each flip is a matter
    // of chance.
    EXPECT_GT(flips, 10) << "a flip in about one tick of five";
    EXPECT_LT(flips, 80);
}

// Moving the hero by 4000 puts every swimmer past the limit of 3000. They must be gone after a
// single frame, which leaves no time for a fade.
TEST_F(AmbienceApp, ABahamutFarFromTheHeroGoesAtOnceWithoutFading) {
    build(24, 25);
    for (int i = 0; i < 500 && all<Bahamut>().empty(); ++i) frames(1);
    const auto swimmers = all<Bahamut>();
    ASSERT_FALSE(swimmers.empty());
    frames(1);
    hero_at() += glm::vec3(0, 4000, 0);
    frames(1);
    for (Entity b : swimmers) EXPECT_FALSE(app.world().alive(b));
}

}  // namespace

namespace {

using namespace ambience_test;
using ambience::Raven;
using ambience::RavenFx;
using ambience::RavenPhase;

// Resource: every raven effect written, kinds in order.
struct Seen {
    // Nothing empties this, so the counts run from the start of the test.
    std::vector<RavenFx> fx;
};
// Runs in PostUpdate, so effects written during Update are gathered in the same frame.
void collect(engine::ecs::MessageReader<RavenFx> in, engine::ecs::ResMut<Seen> seen) {
    for (const RavenFx& f : in.read()) seen->fx.push_back(f);
}

class Ravens : public AmbienceApp {
protected:
    // Sets up a hero who wears a raven and one monster 300 units away to attack.
    void SetUp() override {
        AmbienceApp::SetUp();
        build(33, 34);
        app.init_resource<Seen>();
        app.add_systems(engine::app::PostUpdate, collect);
        actors::Actors ids;
        assets::Animated still;
        actors::Actor monster;
        monster.id = 7;
        monster.kind = 3;
        foe = app.world().spawn(std::move(monster), Transform::from_translation(HERO_AT + glm::vec3(300, 0, 0)),
                                std::move(still), engine::ecs::ChildOf{map_root});
        // An attack names its target by id, so the monster has to be listed under 7 before an
        // order can find it.
        ids.by_id[7] = foe;
        app.insert_resource(std::move(ids));
        app.world().get_mut<player::Player>(hero).bypass_change_detection().look[1] = net::Worn{5, 13, 0, 0, false};
        frames(1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can rely on the
        // raven being there.
        ASSERT_EQ(all<Raven>().size(), 1u);
        raven = all<Raven>()[0];
    }
    // Orders the raven against monster 7: true makes it cast over an area, false makes it dive.
    void order(bool area) { app.world().write_message(pet::RavenAttack{512, 7, area}); }
    // Counts the effects of one kind written so far, whatever lies between them.
    template <class K>
    std::size_t seen() {
        std::size_t n = 0;
        for (const RavenFx& f : app.world().resource<Seen>().fx) n += std::holds_alternative<K>(f.kind);
        return n;
    }
    Entity foe, raven;
};

TEST_F(Ravens, ARavenComesThreeHundredAboveItsOwnerAndGoesWithThePet) {
    EXPECT_EQ(app.world().get<Transform>(raven).translation, HERO_AT + glm::vec3(0, 0, 300));
    EXPECT_EQ(app.world().get<Transform>(raven).scale, glm::vec3(0.7f));
    app.world().get_mut<player::Player>(hero).bypass_change_detection().look[1].reset();
    frames(1);
    EXPECT_FALSE(app.world().alive(raven));
}

TEST_F(Ravens, AMonsterNeverGetsARaven) {
    net::WornSet look{};
    look[1] = net::Worn{5, 13, 0, 0, false};
    // The monster wears the very item that brings the hero a raven, so only being a monster can
    // keep one away.
    app.world().get_mut<actors::Actor>(foe)->look = look;
    frames(2);
    EXPECT_EQ(all<Raven>().size(), 1u) << "the hero's only";
}

TEST_F(Ravens, ACastFlaresOnFramesOneToFourteenThenReleasesItsSpirits) {
    order(true);
    // Leaves a few frames after the fourteen flares, so a fifteenth or a second release of spirits
    // would be counted, and the raven has time to follow again.
    frames(20);
    EXPECT_EQ(seen<RavenFx::Flares>(), 14u);
    EXPECT_EQ(seen<RavenFx::Spirits>(), 1u);
    EXPECT_TRUE(std::holds_alternative<RavenPhase::Follow>(app.world().get<Raven>(raven).phase.kind));
}

TEST_F(Ravens, ADiveRushesThreeFramesAndPullsOutAtMinusFortyFive) {
    order(false);
    bool pulled = false;
    // Goes frame by frame, because the tilt is checked in the very frame the pull-out begins. At i
    // = 22 the raven has had 23 frames since the order.
    for (int i = 0; i < 40 && !pulled; ++i) {
        frames(1);
        const Raven& r = app.world().get<Raven>(raven);
        if (std::holds_alternative<RavenPhase::PullOut>(r.phase.kind)) {
            pulled = true;
            EXPECT_EQ(r.tilt, -45.0f);
            EXPECT_LE(i, 22) << "ends at the latest once frames passed 20";
        }
    }
    EXPECT_TRUE(pulled);
    // The dive may last over twenty frames, yet the rush is written for just three of them.
    EXPECT_EQ(seen<RavenFx::Rush>(), 3u);
}

TEST_F(Ravens, OnASafeTileItPerchesAndTakesNoOrders) {
    auto& player = app.world().get_mut<player::Player>(hero).bypass_change_detection();
    player.tile = {128, 128};
    map().terrain.attr[128 + 256 * 128] = 1;
    frames(1);
    EXPECT_TRUE(app.world().get<Raven>(raven).perched);
    EXPECT_EQ(app.world().get<assets::Animated>(raven).action, 2u);
    order(false);
    // Time enough for an accepted order to show as another phase; still following means that it
    // was dropped.
    frames(2);
    EXPECT_TRUE(std::holds_alternative<RavenPhase::Follow>(app.world().get<Raven>(raven).phase.kind));
    // Two tiles away the ground is not marked, so the raven takes off again without a new order.
    app.world().get_mut<player::Player>(hero).bypass_change_detection().tile = {130, 128};
    frames(1);
    EXPECT_FALSE(app.world().get<Raven>(raven).perched);
}

}  // namespace
