// The server-driven sounds in a running app: a monster that dies near the hero, hits (missed,
// waited for their numbers), attack cries, drops announced as fresh, purchases, bleeding,
// firecrackers, weather and castle events, and the hero's footsteps.
#include "vocab/actors/actor.hpp"
#include "assets/animated.hpp"
#include "fixture.hpp"
#include "vocab/online/online.hpp"
#include "vocab/world/map.hpp"
#include "vocab/hud/hits.hpp"

namespace audio::tests {
namespace {

using engine::ecs::Entity;
using engine::render::Transform;

// Feeds server events and raw frames to the running app and checks which sounds they ask for. Here
// record() is read mostly through its lists of requests: plain for sounds without a place, at and
// area for those with one, each of these a pair of path and position.
class Server : public AudioApp {
protected:
    void SetUp() override {
        // The base set-up runs first; then come the message types these tests send and the empty
        // index of actors that spawn_actor fills.
        AudioApp::SetUp();
        app.add_message<online::NetEvent>();
        app.add_message<actors::Fell>();
        app.add_message<hud::Struck>();
        app.insert_resource(actors::Actors{});
    }
    void go(bool enhanced = false) {
        start();
        options().enhanced_effects = enhanced;
        hero = hero_at(1000, 1000);
        // Comes last, so that whatever starting the app recorded is gone and the tests can count
        // and index requests from 0.
        record() = Record{};
    }
    Rng& rng() { return app.world().resource<Rng>(); }
    Entity monster(std::uint16_t id, std::uint16_t kind, glm::vec3 at, std::size_t action = 0) {
        actors::Actor a;
        a.id = id;
        a.kind = kind;
        // Without this flag a monster's fall makes no death sound; one test clears it again to
        // show that.
        a.fighter = true;
        return spawn_actor(std::move(a), at, action);
    }
    Entity player_actor(std::uint16_t id, std::uint32_t class_, net::WornSet look, glm::vec3 at, std::size_t action = 0) {
        actors::Actor a;
        a.id = id;
        a.class_ = class_;
        a.look = look;
        return spawn_actor(std::move(a), at, action);
    }
    // An actor in view at `at`, playing `action`, known by its id.
    Entity spawn_actor(actors::Actor a, glm::vec3 at, std::size_t action) {
        // The id is copied before the actor is moved into the world, as it is still needed for the
        // index afterwards.
        const std::uint16_t id = a.id;
        assets::Animated anim;
        anim.action = action;
        Entity e = app.world().spawn(std::move(a), Transform::from_xyz(at.x, at.y, at.z), std::move(anim));
        // Messages name actors by id, so an actor must be in this index to be found. An id without
        // an entry counts as not in view.
        app.world().resource<actors::Actors>().by_id[id] = e;
        return e;
    }
    void event(net::Event e) { send(online::NetEvent{std::move(e)}); }
    void frame(std::vector<std::uint8_t> b) { event(net::Event::Raw{std::move(b)}); }
    // The first draw the next frame will make.
    std::uint32_t peek() {
        // Draws from a copy, so the app's generator stays where it is and makes the same draw
        // itself in the next frame. The value fits only the first draw after this call.
        Rng copy = rng();
        return copy.next();
    }

    // Set by go(), so it must not be used before that.
    Entity hero;
};

TEST_F(Server, AMonsterDiesNearTheHero) {
    wav("Sound/mBullDie.wav", 0.5);
    go();
    monster(40, 0, {1100, 1000, 0});  // bull fighter, 100 units away
    send(actors::Fell{40});
    app.update();
    ASSERT_EQ(record().at.size(), 1u);
    EXPECT_EQ(record().at[0].first, "Sound/mBullDie.wav");
    EXPECT_EQ(record().at[0].second, glm::vec3(1100, 1000, 0));
    // A monster sound is in the area category: within 250 units at full options, its base gain.
    auto played = record().of("Sound/mBullDie.wav");
    ASSERT_EQ(played.size(), 1u);
    EXPECT_TRUE(played[0].area);
    EXPECT_FLOAT_EQ(played[0].distance.value_or(-1), 100.0f);
    // All options are at 100, which leaves the area base gain of 0.3, and 100 units is still
    // within full range.
    EXPECT_FLOAT_EQ(played[0].gain, 0.3f);
    EXPECT_TRUE(played[0].started);
}

TEST_F(Server, FallsThatMakeNoDeathSound) {
    go();
    monster(41, 14, {1100, 1000, 0});  // breaks into bones
    monster(42, 0, {1100, 1000, 0});
    // The same kind as the bull that does sound, with only the fighter flag taken away.
    app.world().get_mut<actors::Actor>(app.world().resource<actors::Actors>().by_id[42])->fighter = false;
    send(actors::Fell{41});
    send(actors::Fell{42});
    send(actors::Fell{999});  // not in view
    app.update();
    EXPECT_TRUE(record().at.empty());
    EXPECT_TRUE(record().area.empty());
}

TEST_F(Server, APlayerDiesWithItsCry) {
    go();
    // The cry follows the class: class 3 has a female one. It lands in the area list with a
    // position, unlike the hero's own cries, which are plain.
    player_actor(50, 3, {}, {900, 900, 0});
    send(actors::Fell{50});
    app.update();
    ASSERT_EQ(record().area.size(), 1u);
    EXPECT_EQ(record().area[0].first, "Sound/pFemaleScream2.wav");
}

TEST_F(Server, HitsAndMisses) {
    go();
    monster(60, 0, {1100, 1000, 0});
    // Must be taken before the update. The miss sent first may not use up a draw, or the hit after
    // it would get another number than this one.
    std::uint32_t draw = peek();
    event(net::Event::Hit{std::uint16_t(60), 0});   // a miss: nothing
    event(net::Event::Hit{std::uint16_t(60), 25});
    app.update();
    ASSERT_EQ(record().plain.size(), 1u);
    // The remainder by 4 plus 1 picks one of four files: a draw of 7 gives 3 + 1, so eMeleeHit4.
    // The pain sound is chosen by a later draw, so either of its two files is accepted below.
    EXPECT_EQ(record().plain[0], "Sound/eMeleeHit" + std::to_string(draw % 4 + 1) + ".wav");
    ASSERT_EQ(record().at.size(), 1u);  // the bull's pain sound
    EXPECT_TRUE(record().at[0].first == "Sound/mBullAttack1.wav" || record().at[0].first == "Sound/mBullAttack2.wav");
}

TEST_F(Server, AnAttackingMonsterDoesNotCryWhenHit) {
    go();
    // Action 3 is one of the bull's attacks. The blow itself still sounds, only the cry of pain is
    // left out.
    monster(61, 0, {1100, 1000, 0}, 3);
    event(net::Event::Hit{std::uint16_t(61), 5});
    app.update();
    EXPECT_EQ(record().plain.size(), 1u);
    EXPECT_TRUE(record().at.empty());
}

TEST_F(Server, TheHeroHitCriesAndMissileWeapons) {
    go();
    auto& p = *app.world().get_mut<player::Player>(hero);
    p.class_ = 1;
    p.look[0] = net::Worn{.index = 7, .group = 4};  // arrows
    p.look[1] = net::Worn{.index = 0, .group = 4};  // bow
    // A hit without an id means the hero, whose class and equipment come from the Player component
    // and not from an actor.
    event(net::Event::Hit{std::nullopt, 10});
    app.update();
    // The order is fixed: first the sound of the weapon, then the cry.
    ASSERT_EQ(record().plain.size(), 2u);
    EXPECT_TRUE(record().plain[0].starts_with("Sound/eMissileHit"));
    EXPECT_TRUE(record().plain[1].starts_with("Sound/pMaleScream"));
    // A bow without arrows fights in melee.
    app.world().get_mut<player::Player>(hero)->look[0].reset();
    record() = Record{};
    event(net::Event::Hit{std::nullopt, 10});
    app.update();
    ASSERT_FALSE(record().plain.empty());
    EXPECT_TRUE(record().plain[0].starts_with("Sound/eMeleeHit"));
}

TEST_F(Server, WithEnhancedEffectsHitsWaitForTheirNumbers) {
    go(true);
    // In this mode the hit event alone is silent. The sound comes in the frame that brings the
    // Struck message, so that it falls together with the number.
    event(net::Event::Hit{std::nullopt, 10});
    app.update();
    EXPECT_TRUE(record().plain.empty());
    send(hud::Struck{false, 0, 10});
    app.update();
    ASSERT_FALSE(record().plain.empty());
    EXPECT_TRUE(record().plain[0].starts_with("Sound/eMeleeHit"));
}

TEST_F(Server, StruckIsIgnoredWithoutEnhancedEffects) {
    go(false);
    // In this mode the hit event has already made the sound, so answering Struck as well would
    // play it twice.
    send(hud::Struck{false, 0, 10});
    app.update();
    EXPECT_TRUE(record().plain.empty());
}

TEST_F(Server, AMountedPlayerDoesNotCry) {
    go();
    net::WornSet horse{};
    // Slot 8 with an item of group 13, index 2, counts as a mount. It silences the rider's cry but
    // not the sound of the blow.
    horse[8] = net::Worn{.index = 2, .group = 13};
    player_actor(70, 2, horse, {900, 900, 0});
    event(net::Event::Hit{std::uint16_t(70), 10});
    app.update();
    EXPECT_EQ(record().plain.size(), 1u);
    EXPECT_TRUE(record().area.empty());
}

TEST_F(Server, MonsterAttacksAndPlayerSwings) {
    go();
    monster(80, 0, {1100, 1000, 0});
    net::WornSet sword{};
    sword[0] = net::Worn{.index = 10, .group = 0};
    player_actor(81, 2, sword, {900, 900, 0});
    // The monster's action is sent first and so gets the peeked draw. Its low bit chooses the
    // file: an even draw gives mBullAttack1, an odd one mBullAttack2.
    std::uint32_t draw = peek();
    event(net::Event::Action{std::nullopt, 80});
    event(net::Event::Action{std::nullopt, 81});
    app.update();
    ASSERT_EQ(record().at.size(), 1u);
    EXPECT_EQ(record().at[0].first, (draw & 1) ? "Sound/mBullAttack2.wav" : "Sound/mBullAttack1.wav");
    ASSERT_EQ(record().area.size(), 1u);
    EXPECT_EQ(record().area[0].first, "Sound/eSwingLightSword.wav");
}

TEST_F(Server, TheHerosDeathCriesPlain) {
    go();
    app.world().get_mut<player::Player>(hero)->class_ = 5;
    event(net::Event::Death{std::nullopt, 40});
    // Only the death without an id, the hero's, is answered here. The sound for others comes with
    // their Fell message, so a second one from this event would double it.
    event(net::Event::Death{std::uint16_t(41), 512});  // someone else: their fall sounds
    app.update();
    EXPECT_EQ(record().plain, std::vector<std::string>{"Sound/pDarkDeath.wav"});
}

TEST_F(Server, OnlyFreshDropsSound) {
    go();
    // A ground list with two records; the second's id has bit 7 set on its high byte.
    std::vector<std::uint8_t> list{0xC2, 0, 0, 0x20, 2};
    for (std::uint8_t hi : {std::uint8_t(0x01), std::uint8_t(0x81)}) {
        // Nine bytes: the id with its high byte first, the place, then five bytes of item. Both
        // records carry id 0x0105, as 0x81 without bit 7 is 0x01; only that bit marks the second
        // as fresh.
        std::vector<std::uint8_t> rec{hi, 0x05, 10, 20, 0, 0, 0, 0, 0};  // plain item record
        list.insert(list.end(), rec.begin(), rec.end());
    }
    // The total is 5 + 2 * 9 = 23, which fits the low byte of the two-byte length, so the high
    // byte stays 0.
    list[2] = std::uint8_t(list.size());
    frame(list);
    std::vector<std::uint8_t> item{0, 0, 0, 0, 0};
    // The raw frame only notes the id as pending; the sound is made when this event names the same
    // id. It takes the id off the list, so the repeat below is silent.
    event(net::Event::OnGround{item, std::nullopt, 0x0105, 10, 20});
    event(net::Event::OnGround{item, std::nullopt, 0x0105, 10, 20});  // again: already taken
    app.update();
    EXPECT_EQ(record().plain, std::vector<std::string>{"Sound/pDropItem.wav"});
    EXPECT_TRUE(app.world().resource<Heard>().pending_drops.empty());
    // A money drop announced as fresh.
    record() = Record{};
    // In this frame the id has its low byte first: 0x34, 0x92 reads as 0x9234, and without the top
    // bit, the fresh mark, it is the 0x1234 of the event.
    frame({0xC1, 6, 0x2F, 1, 0x34, 0x92});
    event(net::Event::OnGround{std::nullopt, 100u, 0x1234, 1, 2});
    app.update();
    EXPECT_EQ(record().plain, std::vector<std::string>{"Sound/pDropMoney.wav"});
}

TEST_F(Server, AGroundListThatRunsPastItsEnd) {
    go();
    // The count byte says 3, but only the first record has its full nine bytes; the second stops
    // after five. Just id 0x0101, from 0x81 and 1, may be noted, and it stays pending because no
    // OnGround event follows.
    std::vector<std::uint8_t> list{0xC2, 0, 0, 0x20, 3, 0x81, 1, 0, 0, 0, 0, 0, 0, 0, 0x82, 2, 0, 0, 0};
    frame(list);
    app.update();
    EXPECT_EQ(app.world().resource<Heard>().pending_drops, std::vector<std::uint16_t>{0x0101});
}

TEST_F(Server, PurchasesNeedTheShopEventInTheSameFrame) {
    go();
    frame({0xC1, 4, 0x32, 0xFF});
    app.update();
    EXPECT_TRUE(record().plain.empty());
    // The frame sent alone above was dropped and not kept for later, so the same bytes go out
    // again, this time behind the event.
    event(net::Event::SlotValue{});
    frame({0xC1, 4, 0x32, 0xFF});
    app.update();
    EXPECT_EQ(record().plain, std::vector<std::string>{"Sound/pGetItem.wav"});
}

TEST_F(Server, SalesWindowsAndCombos) {
    go();
    player_actor(90, 2, {}, {900, 900, 0});
    event(net::Event::ItemMoved{0, 0, std::vector<std::uint8_t>{0, 0, 0, 0, 0}});
    event(net::Event::ItemMoved{0, 0, std::nullopt});
    event(net::Event::WindowAmount{0, true});
    event(net::Event::WindowAmount{0, false});
    event(net::Event::SkillUsed{59, 512, 0});
    event(net::Event::SkillUsed{59, 90, 0});
    event(net::Event::SkillUsed{58, 512, 0});
    event(net::Event::WindowOpened{});
    app.update();
    // The sounds come in the order of the events. Of the first four events only two sound, and
    // skill 58 is silent. Skill 59 sounds plain for id 512 but in the area list for id 90, a
    // player standing in view. Opening a window gives both a click and the window sound.
    EXPECT_EQ(record().plain, (std::vector<std::string>{"Sound/pGetItem.wav", "Sound/pGetItem.wav", "Sound/eCombo.wav",
                                                        "Sound/iButtonClick.wav", "Sound/iCreateWindow.wav"}));
    ASSERT_EQ(record().area.size(), 1u);
    EXPECT_EQ(record().area[0].first, "Sound/eCombo.wav");
    EXPECT_GT(app.world().resource<Heard>().window_until, 0.0f);
}

TEST_F(Server, BleedingSoundsOncePerMark) {
    go();
    monster(100, 0, {1100, 1000, 0});
    // Bytes 4 and 5 are the id with its high byte first, so 0x00, 100 is the monster spawned
    // above.
    std::vector<std::uint8_t> bleed{0xC1, 7, 0x07, 1, 0x00, 100, 0x3A};
    frame(bleed);
    frame(bleed);
    app.update();
    EXPECT_EQ(record().at.size(), 1u);
    // Ends the mark on id 100. Without this the next bleed frame would be taken as a repeat and
    // stay silent, as the second of the first two did.
    frame({0xC1, 7, 0x1B, 0, 0x37, 0x00, 100});
    frame(bleed);
    app.update();
    EXPECT_EQ(record().at.size(), 2u);
    // Leaving the view must drop the mark too, so that an actor given the same id later starts
    // without it.
    event(net::Event::LeftView{{100}});
    app.update();
    EXPECT_FALSE(app.world().resource<Heard>().bleeding.contains(100));
}

TEST_F(Server, FirecrackersBangTwice) {
    go();
    // The last two bytes are a tile, and the bang is at its middle: 10 * 100 + 50 = 1050 and 20 *
    // 100 + 50 = 2050.
    frame({0xC1, 7, 0xF3, 0x40, 0x3B, 10, 20});
    app.update();
    ASSERT_EQ(record().area.size(), 1u);
    EXPECT_EQ(record().area[0].first, "Sound/eFirecracker1.wav");
    EXPECT_EQ(record().area[0].second.x, 1050.0f);
    EXPECT_EQ(record().area[0].second.y, 2050.0f);
    // The second bang is delayed, and 1.2 s is enough for it. It keeps the place of the first.
    for (int i = 0; i < 12; ++i) app.update();  // 100 ms a frame
    ASSERT_EQ(record().area.size(), 2u);
    EXPECT_EQ(record().area[1].first, "Sound/eFirecracker2.wav");
    EXPECT_EQ(record().area[1].second, record().area[0].second);
}

TEST_F(Server, WeatherEventsAndChangedItems) {
    go();
    Heard& heard = app.world().resource<Heard>();
    struct Row {
        std::uint8_t b3;
        bool rain;
    };
    // The upper half of the byte must be 1 and the lower half above 0 for rain: 0x13 is rain, 0x10
    // stops it, and 0x21 is another kind of weather.
    for (Row r : {Row{0x13, true}, Row{0x10, false}, Row{0x21, false}}) {
        frame({0xC1, 4, 0x0F, r.b3});
        app.update();
        EXPECT_EQ(heard.rain, r.rain) << int(r.b3);
    }
    frame({0xC1, 4, 0x9B, 5});
    app.update();
    ASSERT_TRUE(heard.event_loops);
    EXPECT_EQ(*heard.event_loops, std::vector<std::string_view>{"Sound/iChaosCastle.wav"});
    // Sent while the loops of value 5 are on, to show that value 3 leaves them running; value 7
    // then ends them.
    frame({0xC1, 4, 0x9B, 3});
    app.update();
    EXPECT_TRUE(heard.event_loops);
    frame({0xC1, 4, 0x9B, 7});
    app.update();
    EXPECT_FALSE(heard.event_loops);
    frame({0xC1, 4, 0xF3, 0x14});
    // The index, 28, comes first in these item bytes and the group is the upper half of the last
    // one, 0xE0 >> 4 = 14. The 4-byte frame above has no item at all and still sounds.
    frame({0xC1, 10, 0xF3, 0x14, 0, 28, 0, 0, 0, 0xE0});  // group 14 index 28
    frame({0xC1, 3, 0xF3});                                 // short: ignored
    app.update();
    ASSERT_EQ(record().plain.size(), 2u);
    EXPECT_EQ(record().plain[0], "Sound/eGem.wav");
}

TEST_F(Server, HeroLife) {
    go();
    // Life and its maximum arrive in separate events, and each must leave the other's value alone.
    event(net::Event::LifeMana{120, 0});
    event(net::Event::LifeManaMax{300, 0});
    app.update();
    EXPECT_EQ(app.world().resource<Heard>().life, 120u);
    EXPECT_EQ(app.world().resource<Heard>().max_life, 300u);
}

TEST_F(Server, FootstepsFallTwiceAWalkCycle) {
    go();
    world::Map m;
    m.number = 1;
    app.insert_resource(std::move(m));
    // This Animated has no model, so the frames below are all kept within a single cycle. It has
    // to be on the hero before step() reads it.
    app.world().insert(hero, assets::Animated{});
    // Puts the hero at one point of an animation, runs a frame and returns the total number of
    // steps so far, so an unchanged number means silence.
    auto step = [&](std::size_t action, float f) {
        auto a = app.world().get_mut<assets::Animated>(hero);
        a->action = action;
        a->frame = f;
        app.update();
        return record().plain.size();
    };
    // One footfall lies after frame 1.0 and no later than 1.6, the other after 4.0 and no later
    // than 6.0. A step sounds in the update that passes one of them, and a frame that jumps back
    // starts the count afresh without a sound.
    EXPECT_EQ(step(15, 0.0f), 0u);
    EXPECT_EQ(step(15, 1.0f), 0u);
    EXPECT_EQ(step(15, 2.0f), 1u);
    EXPECT_EQ(step(15, 4.0f), 1u);
    EXPECT_EQ(step(15, 6.0f), 2u);
    EXPECT_EQ(step(15, 7.2f), 2u);
    EXPECT_EQ(step(15, 0.3f), 2u);  // wrapped
    EXPECT_EQ(step(15, 1.6f), 3u);
    EXPECT_EQ(step(25, 3.0f), 4u);  // a new action counts from 0
    EXPECT_EQ(step(34, 0.0f), 4u);
    EXPECT_EQ(step(34, 5.0f), 4u);  // winged: silent
    EXPECT_EQ(record().plain[0], "Sound/pWalk(Soil).wav");
}

// The hero walks on as the animation plays it: a looping action's frame only grows (7 frames a
// second here) and is never wrapped, so the footfalls lie in the frame within the walk cycle.
// A locked action of 9 keys (its last key the first) loops 8 frames too.
TEST_F(Server, FootstepsFallTwiceInEveryCycleOfALongWalk) {
    go();
    world::Map m;
    m.number = 1;
    app.insert_resource(std::move(m));
    for (const bool lock : {false, true}) {
        SCOPED_TRACE(lock ? "locked" : "open");
        auto model = std::make_shared<vorn::Bmd>();
        model->actions.resize(16);
        // Nine keys with the lock and eight without both make a cycle of 8 frames, so the same
        // number of steps is expected from either.
        model->actions[15] = {lock ? 9u : 8u, lock};
        assets::Animated walk;
        walk.model = model;
        walk.action = 15;
        // Takes the place of the Animated from the run before, so the frame starts at 0 again.
        app.world().insert(hero, std::move(walk));
        record() = Record{};
        // 5 cycles of 8 frames at 0.1 s a frame, up to frame 39.9.
        for (int i = 1; i <= 57; ++i) {
            // Moves 0.7 frames per update, too little to pass both footfalls of a cycle at once.
            // 57 updates reach 39.9, just short of the end of the fifth cycle, so both of its
            // footfalls are included: 5 * 2 = 10.
            app.world().get_mut<assets::Animated>(hero)->frame += 7.0f * 0.1f;
            app.update();
        }
        EXPECT_EQ(record().plain.size(), 10u);
    }
}

}  // namespace
}  // namespace audio::tests
