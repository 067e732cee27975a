// Level-ups, quest rewards and teleports as the server reports them: the hero's bursts spaced
// ten ticks apart and the queue's limit, other players' bursts, the rewards' rings and cheer,
// the arrival circles and sparkles, the landing after a move and the end of teleport fades.
#include <gtest/gtest.h>

#include <algorithm>

#include "effects/looks/bursts.hpp"
#include "effects/engine/fx.hpp"
#include "support/formats/skeleton.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/effects/fixture.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace effects;
using fx_test::Entity;
using fx_test::Transform;
using B = std::vector<std::uint8_t>;

// Builds the event that tells the effects the hero's level and tile on entering. The level is the
// mark that later level-ups are measured against; the circles are drawn at the tile's centre, so
// 130 becomes 130 * 100 + 50 = 13050.
net::Event entered(std::uint16_t level, std::uint8_t x, std::uint8_t y) {
    net::Event::EnteredWorld w;
    w.level = level;
    w.x = x;
    w.y = y;
    return w;
}

// Feeds server events to the app and reads back what they leave: joints, Fx entities, sound
// messages and log lines. Events wait until the next update, so a test can queue several and have
// them handled in a single frame.
struct Bursts : fx_test::FxApp {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;

    void SetUp() override {
        FxApp::SetUp();
        // Starts empty, and must exist before actor() writes to it.
        app.insert_resource(actors::Actors{});
        frames(1);  // the first frame has no time, so no tick
    }
    // Puts another character 300 along x from the hero. It gets either a look, which makes it a
    // player, or a kind, which makes it a monster, and level-ups are shown for players only.
    Entity actor(std::uint16_t id, bool player) {
        actors::Actor a;
        a.id = id;
        if (player) a.look = net::WornSet{};
        else a.kind = 2;
        assets::Animated an;
        an.model = test_formats::bone_row(4, 0);
        const Entity e = app.world().spawn(Transform::from_translation(fx_test::HERO_AT + glm::vec3(300, 0, 0)), std::move(a),
                                           std::move(an), engine::ecs::ChildOf{root});
        // Packets name characters by id. Without this entry the entity would exist in the world
        // but count as not in view.
        app.world().resource_mut<actors::Actors>()->by_id[id] = e;
        return e;
    }
    // One burst adds 15 of these joints, so the count tells how many bursts have started as long
    // as none has ended.
    std::size_t spirals() {
        return std::size_t(std::ranges::count_if(scene().joints, [](const Joint& j) { return std::holds_alternative<jk::Spiral>(j.kind); }));
    }
    std::size_t fxs_of(std::uint8_t kind) {
        std::size_t n = 0;
        for (const Fx& fx : app.world().query<const Fx>()) n += fx.number() == kind;
        return n;
    }
    // Gives the positions of all live Fx of one number, including those from earlier updates.
    // Number 21 is the circle of an arrival or warp, 20 the sparkle of a teleport.
    std::vector<glm::vec3> at_of(std::uint8_t kind) {
        std::vector<glm::vec3> out;
        for (const Fx& fx : app.world().query<const Fx>())
            if (fx.number() == kind) out.push_back(fx.pos);
        return out;
    }
    // Reads only the messages of the latest update, so a test must look before it steps again.
    // These are the sounds with a place in the world; plain_sounds() counts those without, such as
    // the hero's own level-up.
    std::vector<std::string> sounds_at() {
        std::vector<std::string> out;
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer()) out.push_back(m.value.path.str());
        return out;
    }
    std::size_t plain_sounds() {
        return app.world().resource<engine::ecs::Messages<audio::Sfx>>().newer().size();
    }
    // Sets the length of an update: 40 ms makes one tick, 10 ms none, 200 ms five at once.
    void step(std::chrono::milliseconds d) {
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(d));
        app.update();
    }
};

TEST_F(Bursts, LevelsGainedAtOnceBurstTenTicksApart) {
    // Level 50 is the mark. The first level-up below then carries 51 | 5 << 16 = 327731, which
    // must be read as level 51 with the upper half cut off.
    event(entered(50, 0, 0));
    // The points a level-up leaves to spend ride above the level in the same 32 bits.
    for (std::uint32_t l : {51, 52, 53}) event(net::Event::LevelUp{l | (l - 50) * 5 << 16});
    app.update();
    EXPECT_TRUE(log.has(LEVEL_UP, 53, 2));
    EXPECT_EQ(log.count(LEVEL_BURST), 1);
    EXPECT_EQ(spirals(), 15u);
    EXPECT_EQ(plain_sounds(), 1u);
    // Nine ticks after the first burst the second must still wait; the tenth, in the next step,
    // lets it go.
    frames(9);
    EXPECT_EQ(log.count(LEVEL_BURST), 1);
    frames(1);
    EXPECT_TRUE(log.has(LEVEL_BURST, 52));
    frames(10);
    EXPECT_TRUE(log.has(LEVEL_BURST, 53));
    // Twenty more ticks would be enough for two further bursts, so the count shows that the queue
    // is empty.
    frames(20);
    EXPECT_EQ(log.count(LEVEL_BURST), 3);
}

// The queue holds five. 2 to 6 fill it, then 7 takes the place of 6, so the hero still ends on the
// highest level.
TEST_F(Bursts, ASixthQueuedLevelReplacesTheNewest) {
    for (std::uint32_t l : {2, 3, 4, 5, 6, 7}) event(net::Event::LevelUp{l});
    // Without a tick nothing leaves the queue, so all six levels meet in it. With a tick here, 2
    // could start and make room for the sixth.
    step(std::chrono::milliseconds(10));  // no tick: nothing starts
    EXPECT_EQ(log.count(LEVEL_BURST), 0);
    // Five bursts ten ticks apart need a little over 40 ticks, and 60 would also show a sixth.
    for (int i = 0; i < 60; ++i) step(std::chrono::milliseconds(40));
    EXPECT_EQ(log.count(LEVEL_BURST), 5);
    for (std::uint32_t l : {2, 3, 4, 5, 7}) EXPECT_EQ(log.count(LEVEL_BURST, l), 1) << "level " << l;
}

TEST_F(Bursts, ALevelNotAboveTheLastShowsNothing) {
    event(entered(50, 0, 0));
    // Equal to the level on entering, so it counts as already had.
    event(net::Event::LevelUp{50});
    frames(3);
    EXPECT_TRUE(log.has(LEVEL_AGAIN, 50));
    EXPECT_EQ(spirals(), 0u);
}

TEST_F(Bursts, OtherPlayersLevelUpInView) {
    actor(0x0104, true);
    actor(0x0101, false);
    // Bytes 3 and 4 are the id, high byte first: 0x81 0x04 loses its top bit and becomes 0x0104,
    // or 260, as the log line below prints it.
    event(net::Event::Raw{B{0xC1, 6, 0x48, 0x81, 0x04, 0x10}});  // the top bit of the id is masked
    event(net::Event::Raw{B{0xC1, 6, 0x48, 0x01, 0x01, 0x10}});  // a monster
    event(net::Event::Raw{B{0xC1, 6, 0x48, 0x01, 0x09, 0x10}});  // not in view
    event(net::Event::Raw{B{0xC1, 5, 0x48, 0x01, 0x04}});        // short
    app.update();
    // One burst for four packets: just the first names a player in view and is long enough.
    EXPECT_EQ(spirals(), 15u);
    EXPECT_EQ(sounds_at(), std::vector<std::string>{"Sound/pLevelUp.wav"});
    EXPECT_EQ(log.count(LEVELS_UP), 1);
    EXPECT_TRUE(log.has(LEVELS_UP, 260));
}

// The hero is rewarded with kinds 200, 201 and 204 in turn. 200 gives a single burst, while the
// others give a double one and the cheer, action 218.
TEST_F(Bursts, QuestRewards) {
    struct Case {
        std::uint8_t kind;
        std::size_t spirals;
        bool cheers;
    };
    const Case cases[] = {{200, 15, false}, {201, 30, true}, {204, 30, true}};
    for (const Case& c : cases) {
        frames(int(BURST_SPACING));  // one object's bursts are spaced
        scene().joints.clear();
        // A new animation for each case, since the cheer of the case before would otherwise still
        // be playing and hide a missing one.
        assets::Animated an;
        an.model = test_formats::bone_row(4, 0);
        an.action = 1;
        an.frame = 2.5f;
        app.world().insert(hero, std::move(an));
        event(net::Event::Raw{B{0xC1, 7, 0xA3, 0x02, 0x00, c.kind, 0}});  // 512: the hero, not among the actors
        app.update();
        EXPECT_EQ(spirals(), c.spirals) << int(c.kind);
        EXPECT_EQ(sounds_at(), std::vector<std::string>{"Sound/nMalonSkillMaster.wav"}) << int(c.kind);
        const auto& a = app.world().get<assets::Animated>(hero);
        EXPECT_EQ(a.action == 218, c.cheers) << int(c.kind);
        if (!c.cheers) continue;
        // The action and frame the cheer broke off are kept as the previous pose.
        EXPECT_EQ(a.previous, (assets::ActionFrame{1, 2.5f}));
        EXPECT_FLOAT_EQ(a.speed, 7.5000005f);
        EXPECT_FALSE(a.looping);
    }
    scene().joints.clear();
    // None of these three may show anything: a kind beyond 204, a packet one byte short, and an
    // id, 0x0107, that belongs to nobody.
    event(net::Event::Raw{B{0xC1, 7, 0xA3, 0x02, 0x00, 205, 0}});
    event(net::Event::Raw{B{0xC1, 6, 0xA3, 0x02, 0x00, 201}});
    event(net::Event::Raw{B{0xC1, 7, 0xA3, 0x01, 0x07, 201, 0}});  // nobody in view
    app.update();
    EXPECT_EQ(spirals(), 0u);
}

// A server sending level-ups and rewards by the thousand: each object bursts once in
// BURST_SPACING ticks, and no frame starts more than BURSTS_A_FRAME, each with its sound.
TEST_F(Bursts, FloodsOfOthersBurstsArePaced) {
    // Sixteen players, 0x0101 to 0x0110. A hundred rounds of one level-up and one reward each make
    // 3200 packets for a single update.
    for (std::uint16_t id = 0x0101; id <= 0x0110; ++id) actor(id, true);
    for (int i = 0; i < 100; ++i)
        for (std::uint8_t low = 0x01; low <= 0x10; ++low) {
            event(net::Event::Raw{B{0xC1, 6, 0x48, 0x01, low, 0x10}});
            event(net::Event::Raw{B{0xC1, 7, 0xA3, 0x01, low, 201, 0}});
        }
    app.update();
    // Level-ups and rewards each fill their own allowance: the LEVELS_UP count below accounts for
    // one half of the sounds, the rewards for the other.
    EXPECT_EQ(sounds_at().size(), 2 * BURSTS_A_FRAME);
    frames(1);
    // Level-ups over the limit are dropped, not kept for a later frame.
    EXPECT_EQ(log.count(LEVELS_UP), int(BURSTS_A_FRAME)) << "nothing more waits";
    event(net::Event::Raw{B{0xC1, 6, 0x48, 0x01, 0x01, 0x10}});
    app.update();
    EXPECT_EQ(log.count(LEVELS_UP), int(BURSTS_A_FRAME)) << "0x0101 burst a tick ago";
    // 0x0109 is the ninth id in the flood, so this relies on BURSTS_A_FRAME being below nine.
    // Should the limit be raised that far, pick a later id here and add players if needed.
    event(net::Event::Raw{B{0xC1, 6, 0x48, 0x01, 0x09, 0x10}});
    app.update();
    EXPECT_EQ(log.count(LEVELS_UP), int(BURSTS_A_FRAME) + 1) << "0x0109 had none";
}

TEST_F(Bursts, EnteringAndRespawningDrawCircles) {
    event(entered(1, 130, 125));
    app.update();
    // Entering draws two circles at the same spot. The respawn below adds one more, and the first
    // two are still alive then, which makes three.
    EXPECT_EQ(at_of(21), (std::vector<glm::vec3>(2, glm::vec3(13050, 12550, 0))));
    const auto* fade = app.world().try_get<assets::Fade>(hero);
    ASSERT_NE(fade, nullptr);
    EXPECT_EQ(fade->alpha, 0.0f);
    EXPECT_EQ(fade->target, 1.0f);
    EXPECT_EQ(fade->rate, 1.25f);
    EXPECT_TRUE(log.has(ARRIVAL_CIRCLE, "(130, 125)", "login"));
    // The fade from entering has to go first, or the check after the respawn would find it and say
    // nothing about the respawn.
    app.world().remove<assets::Fade>(hero);
    event(net::Event::Respawn{0, 10, 20});
    app.update();
    EXPECT_EQ(at_of(21).size(), 3u);
    EXPECT_EQ(app.world().try_get<assets::Fade>(hero), nullptr) << "a respawn does not fade";
}

TEST_F(Bursts, OnlyATeleportArrivalSparkles) {
    // 1 and 9 agree in their lowest three bits, 001, and both sparkle. 3 has bit 0 set as well but
    // does not, so testing that bit alone would be wrong.
    for (std::uint8_t low : {1, 0, 3, 9}) {
        B f(28, 0);
        // The head 0xC2 has two length bytes, so the code 0x12 sits at index 3. The id is low byte
        // first here, unlike in the level-up packets: 0x05 0x81 is 0x0105, or 261, once the top
        // bit is masked. The tile follows at 6 and 7.
        f[0] = 0xC2, f[2] = 28, f[3] = 0x12, f[4] = 0x05, f[5] = 0x81, f[6] = 131, f[7] = 127, f[27] = low;
        event(net::Event::Raw{f});
    }
    event(net::Event::Raw{B(27, 0xC2)});
    app.update();
    EXPECT_EQ(at_of(20), (std::vector<glm::vec3>{{13150, 12750, 0}, {13150, 12750, 0}})) << "low bits 1 and 9";
    EXPECT_EQ(sounds_at(), (std::vector<std::string>(2, "Sound/sMagic.wav")));
    EXPECT_TRUE(log.has(ARRIVES, 261, "(131, 127)"));
}

TEST_F(Bursts, TheHerosOwnTeleportLandsAndEndsItsVanish) {
    assets::Animated an;
    an.action = 2;
    app.world().insert(hero, std::move(an));
    app.world().insert(hero, Vanish{});
    // The values are alpha, target and rate: the hero is on the way out, at 0.3.
    app.world().insert(hero, assets::Fade{0.3f, 0.0f, 3.75f});
    // A second character in the same state, to show that the hero's landing leaves others alone.
    const Entity other = actor(0x0104, true);
    app.world().insert(other, Vanish{});
    app.world().insert(other, assets::Fade{0.3f, 0.0f, 1.25f});
    // Flag 0 in byte 4 means a teleport; bytes 5 and 6 are the map, 7 and 8 the tile. Both packets
    // are logged, but a single landing follows, at the second tile: 133, 128 gives 13350, 12850.
    event(net::Event::Raw{B{0xC3, 9, 0x1C, 0x0F, 0, 0, 0, 10, 10}});
    event(net::Event::Raw{B{0xC3, 9, 0x1C, 0x0F, 0, 0, 0, 133, 128}});  // the later one lands
    app.update();
    EXPECT_EQ(app.world().try_get<Vanish>(hero), nullptr);
    EXPECT_EQ(app.world().get<assets::Fade>(hero).target, 1.0f);
    EXPECT_EQ(app.world().get<assets::Fade>(hero).rate, 1.25f);
    EXPECT_EQ(app.world().get<assets::Fade>(hero).alpha, 0.3f) << "back in from where it stood";
    EXPECT_NE(app.world().try_get<Vanish>(other), nullptr) << "only the hero lands";
    EXPECT_EQ(at_of(20), (std::vector<glm::vec3>{{13350, 12850, 0}}));
    // The circle belongs to warps and arrivals, so a plain teleport leaves only the sparkle.
    EXPECT_EQ(at_of(21).size(), 0u);
    const auto& a = app.world().get<assets::Animated>(hero);
    EXPECT_EQ(a.action, 151u);
    EXPECT_EQ(a.frame, 5.0f);
    EXPECT_FALSE(a.looping);
    EXPECT_EQ(sounds_at(), std::vector<std::string>{"Sound/sMagic.wav"});
    EXPECT_EQ(log.count(MOVED, 0, 0), 2);
}

TEST_F(Bursts, AWarpDrawsACircleAndFadesTheHeroIn) {
    // Flag 1 makes this a warp. The map is high byte first: 0x01 0x02 is 258. Unlike the teleport
    // above, the hero fades in from 0 and not from the alpha already reached.
    event(net::Event::Raw{B{0xC3, 9, 0x1C, 0x0F, 1, 0x01, 0x02, 175, 110}});
    app.update();
    EXPECT_EQ(at_of(21), (std::vector<glm::vec3>{{17550, 11050, 0}}));
    EXPECT_EQ(app.world().get<assets::Fade>(hero).alpha, 0.0f);
    EXPECT_TRUE(log.has(MOVED, 1, 258, "(175, 110)"));
    EXPECT_TRUE(log.has(WARP_CIRCLE, "(175, 110)", 1));
}

TEST_F(Bursts, OthersComeBackAfterAHundredTicks) {
    const Entity other = actor(0x0104, true);
    app.world().insert(other, Vanish{});
    app.world().insert(other, assets::Fade{0.0f, 0.0f, 1.25f});
    step(std::chrono::milliseconds(200));
    // All five ticks of a long frame are counted. With the 94 single ones that makes 99, one short
    // of the end, and the last step brings the hundredth.
    EXPECT_EQ(app.world().get<Vanish>(other).ticks, 5u);
    for (int i = 0; i < 94; ++i) step(std::chrono::milliseconds(40));
    EXPECT_NE(app.world().try_get<Vanish>(other), nullptr);
    step(std::chrono::milliseconds(40));
    EXPECT_EQ(app.world().try_get<Vanish>(other), nullptr);
    EXPECT_EQ(app.world().get<assets::Fade>(other).target, 1.0f);
}

}  // namespace
