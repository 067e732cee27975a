// The fight loop: walking into reach, the attack request and its animation, one attack per
// click, the waits, the pacing and the swing watch, shooting, ammunition; the walk to an NPC
// and its talk; the swing sounds and direction codes; the stuck action watch.
#include <gtest/gtest.h>

#include "combat/combat.hpp"
#include "combat/fight.hpp"
#include "combat_app.hpp"
#include "support/items/item.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/combat/logged.hpp"
#include "vocab/voveved/voveved.hpp"

namespace {

using namespace logged::combat;

using namespace combat_test;
using net::Event;

TEST(SwingSound, TheHandsChooseIt) {
    std::optional<net::Worn> none;
    const auto w = [](std::uint8_t g, std::uint16_t i) { return std::optional<net::Worn>(net::Worn{i, g}); };
    struct Row {
        const char* what;
        std::optional<net::Worn> right, left;
        float roll;
        std::optional<std::string_view> want;
    };
    // The roll chooses between the two common swings: 0.2 and 0.49 give the first, 0.7 and 0.9 the
    // second. It makes no difference to the spear at 0.9, which has a sound of its own. Arrows or
    // bolts without their weapon count as a common swing.
    const Row rows[] = {
        {"empty hands", none, none, 0.2f, std::nullopt},
        {"a bow", w(4, 15), w(4, 0), 0.2f, "Sound/eBow.wav"},
        {"bolts alone in the left hand", none, w(4, 7), 0.7f, "Sound/eSwingWeapon2.wav"},
        {"a shield alone", none, w(6, 0), 0.2f, "Sound/eSwingWeapon1.wav"},
        {"the light sword", w(0, 10), w(6, 0), 0.2f, "Sound/eSwingLightSword.wav"},
        {"the spear 3/0", w(3, 0), none, 0.9f, "Sound/eSwingLightSword.wav"},
        {"a crossbow", w(4, 8), w(4, 7), 0.2f, "Sound/eCrossbow.wav"},
        {"arrows alone in the right hand", w(4, 15), none, 0.9f, "Sound/eSwingWeapon2.wav"},
        {"a sword", w(0, 1), none, 0.49f, "Sound/eSwingWeapon1.wav"},
    };
    for (const Row& r : rows) {
        net::WornSet look{};
        look[0] = r.right;
        look[1] = r.left;
        EXPECT_EQ(combat::swing_sound(look, r.roll), r.want) << r.what;
    }
}

TEST(DirectionCode, EightWaysAndTheSpot) {
    // The steps of 5 and 2 show that the sign alone counts, not the slope: (5, -2) is want[2][0],
    // code 2. Standing on the spot gives 0, the same code as (-5, -2).
    const int want[3][3] = {{0, 7, 6}, {1, 0, 5}, {2, 3, 4}};  // [dx + 1][dy + 1]
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(combat::direction_code(dx * 5, dy * 2), want[dx + 1][dy + 1]) << dx << "," << dy;
}

using Fight = CombatApp;

TEST_F(Fight, WalksIntoReachThenAttacks) {
    actor(monster(7, {53, 50}));
    hero_().attack = 7;
    frame();
    EXPECT_TRUE(attacks().empty());
    ASSERT_FALSE(hero_().path.empty()) << "a path up to the target";
    // The path stops one tile short, while goal still names the tile of the target itself.
    EXPECT_EQ(hero_().path.back(), (player::Tile{52, 50})) << "the target's own tile left out";
    EXPECT_EQ(hero_().goal, (player::Tile{53, 50}));
    // Arrived next to it (the hero's control walks; here it is put there).
    hero_().path.clear();
    // The tile and the transform are set together, because a swing waits while the hero is off the
    // centre of his tile.
    hero_().tile = {52, 50};
    w().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(52, 50, 0);
    frame();
    // The second byte is the packet's length, 7, and the target's id follows the code with its
    // high byte first. The last byte is the direction code: the target is one tile east, (1, 0),
    // which gives 3.
    EXPECT_EQ(attacks(), (std::vector<Bytes>{{0xC1, 0x07, 0x11, 0x00, 0x07, 0x78, 3}}));
    EXPECT_EQ(anim().action, 38u) << "the bare-handed attack";
    EXPECT_FALSE(anim().looping);
    EXPECT_EQ(hero_().swings, 1u);
    EXPECT_EQ(hero_().face, glm::vec2(1, 0));
    EXPECT_FALSE(hero_().goal);
    EXPECT_EQ(hero_().attack, 7) << "the automatic-attack option keeps the target";
}

TEST_F(Fight, OneClickOneAttackWithoutTheOption) {
    // The option is on by default in this app, so the tests that rely on a kept target leave it
    // alone.
    res<menu::Menu>().auto_attack = false;
    actor(monster(7, {51, 51}));
    hero_().attack = 7;
    frame();
    EXPECT_EQ(attacks().size(), 1u) << "a diagonal neighbour is in reach";
    EXPECT_FALSE(hero_().attack);
}

TEST_F(Fight, WaitsWhereNoSwingMayGo) {
    struct Row {
        const char* what;
        player::Tile target;
        glm::vec3 hero_at;
        float cooldown;
    };
    // Each row has one thing that holds the swing back and is otherwise in order. In the first it
    // is the map's one safe tile, in the second an offset of 2 units, in the third half a second
    // of cooldown against a frame of 0.04 s.
    const Row rows[] = {
        {"the target on a safe tile", {50, 51}, player::tile_centre(50, 50, 0), 0},
        {"the hero off his tile's centre", {51, 50}, player::tile_centre(50, 50, 0) + glm::vec3(2, 0, 0), 0},
        {"cooling down", {51, 50}, player::tile_centre(50, 50, 0), 0.5f},
    };
    // A fresh id for each row keeps the earlier monsters, which stay in the world, from being
    // taken for the new target.
    std::uint16_t id = 20;
    for (const Row& r : rows) {
        actor(monster(id, r.target));
        hero_().attack = id;
        hero_().cooldown = r.cooldown;
        w().get_mut<engine::render::Transform>(hero)->translation = r.hero_at;
        frame();
        EXPECT_TRUE(attacks().empty()) << r.what;
        EXPECT_EQ(hero_().attack, id) << r.what << ": the target is kept";
        ++id;
    }
}

TEST_F(Fight, TwoUnansweredAttacksHoldTheThirdUntilAnAnswer) {
    actor(monster(7, {51, 50}));
    hero_().attack = 7;
    // Three frames could carry three attacks, but the third is held back as long as two are
    // without an answer.
    frame(3);
    EXPECT_EQ(attacks().size(), 2u);
    feed(Event{Event::Hit{7, 5, 0, 1}});
    frame();
    EXPECT_EQ(attacks().size(), 1u) << "the answer lets the next one go";
}

TEST_F(Fight, TheEighthSwingWithoutAHitBarsTheTarget) {
    res<hud::Stats>().attack_speed = 400;  // a token every 66 ms
    actor(monster(7, {51, 50}));
    hero_().attack = 7;
    std::size_t swings = 0;
    // The cap of 100 frames, 4 s, ends the loop should the target never be let go. Attacks are
    // counted frame by frame because attacks() empties the line.
    for (int i = 0; i < 100 && hero_().attack; ++i) {
        // A hit on some other id is enough of an answer to keep the pacing going, but it does not
        // restart the count of swings without a hit on the target. That keeps the two limits apart
        // in this test.
        feed(Event{Event::Hit{99, 5, 0, 1}});  // answers, but never on the target
        frame();
        swings += attacks().size();
    }
    EXPECT_EQ(swings, 8u);
    EXPECT_FALSE(hero_().attack);
    hero_().attack = 7;
    frame(3);
    EXPECT_EQ(attacks().size(), 1u) << "a new click attacks again";
}

TEST_F(Fight, TargetsThatGoAreLetGo) {
    actors::Actor mira;
    mira.id = 9;
    mira.name = "Mira";
    mira.look = net::WornSet{};
    mira.tile = {51, 50};
    actor(mira);
    actors::Actor corpse = monster(8, {51, 50});
    corpse.dead = true;
    actor(corpse);
    // Three reasons to let go: 9 is a player and Ctrl is not held, 8 is dead, and 12 was never
    // registered.
    for (std::uint16_t id : {9, 8, 12}) {
        hero_().attack = id;
        frame();
        EXPECT_FALSE(hero_().attack) << id;
    }
    EXPECT_TRUE(attacks().empty());
    input::ButtonInput<input::KeyCode>& keys = res<input::ButtonInput<input::KeyCode>>();
    keys.press(input::KeyCode::ControlRight);
    hero_().attack = 9;
    frame();
    EXPECT_EQ(attacks().size(), 1u) << "with Ctrl a player is a target";
}

TEST_F(Fight, ATargetWithNowhereToStandIsDropped) {
    auto& attr = res<world::Map>().terrain.attr;
    // The hero's own tile stays open and its eight neighbours are closed, so no path can leave it.
    // The target ten tiles away can then neither be reached nor hit, and keeping it would leave
    // the hero trying for ever.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) attr[std::size_t(50 + dx) + 256 * std::size_t(50 + dy)] = 4;  // walls all round
    actor(monster(7, {60, 50}));
    hero_().attack = 7;
    frame();
    EXPECT_FALSE(hero_().attack);
}

TEST_F(Fight, ABowShootsFromAfarAndNocksItsArrow) {
    net::WornSet bow{};
    // net::Worn takes the index first, so {0, 4} is the same bow as support::item(4, 0) below.
    bow[player::LEFT] = net::Worn{0, 4};
    bow[player::RIGHT] = net::Worn{15, 4};
    hero_().look = bow;
    // The look and the inventory are filled separately, and both are needed here: the look shows
    // the bow in his hands, and the inventory supplies the arrows that the ammunition check asks
    // for.
    res<inventory::Inventory>().items = {{0, support::item(4, 15, 0, 9)}, {1, support::item(4, 0)}};
    const Entity bull = actor(monster(7, {55, 50}));
    hero_().attack = 7;
    frame();
    EXPECT_EQ(attacks().size(), 1u) << "five tiles is in a bow's reach";
    std::vector<combat::Nock> nocks;
    for (auto [e, n] : w().query<Entity, const combat::Nock>()) nocks.push_back(n);
    ASSERT_EQ(nocks.size(), 1u);
    // The aim can hold more than one kind of value, and std::get throws if this shot was aimed at
    // something other than an entity.
    EXPECT_EQ(std::get<Entity>(nocks[0].aim), bull);
    EXPECT_EQ(nocks[0].shooter, hero);
    EXPECT_EQ(nocks[0].skill, combat::PLAIN_SHOT);
    EXPECT_EQ(messages<audio::SfxAt>().back().path, "Sound/eBow.wav");
}

TEST_F(Fight, NoArrowsNoShot) {
    net::WornSet bow{};
    bow[player::LEFT] = net::Worn{0, 4};
    hero_().look = bow;
    // There is no stack in slot 0 and none in the bag, so no reload can help and the shot is
    // simply refused.
    res<inventory::Inventory>().items = {{1, support::item(4, 0)}};
    actor(monster(7, {55, 50}));
    hero_().attack = 7;
    frame();
    EXPECT_TRUE(attacks().empty());
    EXPECT_EQ(hero_().attack, 7) << "kept under the automatic-attack option";
    res<menu::Menu>().auto_attack = false;
    frame();
    EXPECT_FALSE(hero_().attack) << "dropped without it";
}

class Approach : public CombatApp {
protected:
    void npc(std::uint16_t id, std::string name, std::uint16_t kind, player::Tile tile) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.kind = kind;
        a.tile = tile;
        actor(a);
    }
};

TEST_F(Approach, ANearNpcIsTalkedToAtOnce) {
    npc(0x21, "Hanzo", 251, {52, 48});
    // A window left open from another NPC, so that the talk has something to close first.
    res<windows::Open>().npc = windows::Npc{"Lahap", 1, 1};
    hero_().talk = 0x21;
    frame();
    // The order of the two packets is part of the check. The new window is already filled in
    // below, although no answer from the server has been fed.
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC1, 0x03, 0x31}, {0xC3, 0x05, 0x30, 0x00, 0x21}}))
        << "the open NPC window closes first";
    ASSERT_TRUE(res<windows::Open>().npc);
    EXPECT_EQ(res<windows::Open>().npc->name, "Hanzo");
    EXPECT_EQ(res<windows::Open>().npc->x, 52u);
    EXPECT_FALSE(hero_().talk);
    // The facing is the plain offset in tiles, (52 - 50, 48 - 50), and is not brought to length 1.
    EXPECT_EQ(hero_().face, glm::vec2(2, -2));
}

TEST_F(Approach, AFarNpcIsWalkedToAndSomeTurnTheHeroAway) {
    npc(0x22, "Devaz", 238, {56, 50});
    hero_().talk = 0x22;
    frame();
    EXPECT_TRUE(sent().empty());
    ASSERT_FALSE(hero_().path.empty());
    EXPECT_EQ(hero_().path.back(), (player::Tile{55, 50}));
    // The wish to talk outlives the walk, and it is this field that starts the talk once he stands
    // next to the NPC.
    EXPECT_EQ(hero_().talk, 0x22);
    // There; the Devaz Ododov turns a hero below level 10 away.
    hero_().path.clear();
    hero_().tile = {55, 50};
    w().get_mut<engine::render::Transform>(hero)->translation = player::tile_centre(55, 50, 0);
    // One below the limit of 10. On arrival the wish is dropped without a packet or a window, so
    // he does not ask again in the next frame.
    res<hud::Stats>().level = 9;
    frame();
    EXPECT_TRUE(sent().empty());
    EXPECT_FALSE(hero_().talk);
    EXPECT_FALSE(res<windows::Open>().npc);
}

TEST_F(Approach, AWolfAltarIsClickedByAnElfDuringTheEvent) {
    res<world::Map>().number = 34;
    voveved::Voveved fortress;
    fortress.state = 3;
    app.insert_resource(std::move(fortress));
    // It stands on the hero's own tile, so no walk comes between the click and its effect.
    npc(0x30, "Altar", 206, {50, 50});
    hero_().class_ = 3;
    hero_().talk = 0x30;
    frame();
    EXPECT_EQ(messages<voveved::AltarClick>(), (std::vector<voveved::AltarClick>{{50, 50, 0x30, 206}}));
    EXPECT_TRUE(sent().empty()) << "no talk for the altar";
    // Nothing but the class changes, which shows that it alone decides between the altar's message
    // and the common talk. The two 0x30 in the packet differ in meaning: first the code, then the
    // NPC's id.
    hero_().class_ = 1;
    hero_().talk = 0x30;
    frame();
    EXPECT_EQ(sent(), (std::vector<Bytes>{{0xC3, 0x05, 0x30, 0x00, 0x30}})) << "another class just talks";
}

TEST(Unstick, StopsAnActionThatHangsOrOverstays) {
    auto model = std::make_shared<vorn::Bmd>();
    // Forty entries make index 38 valid. It is the bare-handed attack, given ten frames here.
    model->actions.resize(40);
    model->actions[38] = vorn::Action{10, false};
    assets::Animated a;
    a.model = model;
    a.action = 38;
    a.looping = false;
    a.speed = 10;
    // Remembers between calls when the frame last moved and when the action began, so the calls
    // must come in order of time.
    combat::UnstickState s;
    EXPECT_FALSE(combat::stuck_reason(s, a, 0.0f));
    a.frame = 3;
    EXPECT_FALSE(combat::stuck_reason(s, a, 0.9f));
    EXPECT_FALSE(combat::stuck_reason(s, a, 1.8f)) << "the frame moved 0.9 s ago";
    // The last movement was seen at 0.9, so 1.1 s have now passed, over the limit of one second.
    EXPECT_EQ(combat::stuck_reason(s, a, 2.0f), "its frame stopped");
    combat::UnstickState slow;
    a.frame = 0;
    a.speed = 1;  // 10 frames at 1 a second, but attacks are held to 4 s, plus 1
    for (float t = 0; t < 5.0f; t += 0.5f) {
        // The frame creeps on at every step, so the check for a stopped frame stays quiet and the
        // total time is what gets tested. The limit is 5 s, and the loop ends at 4.5.
        a.frame = t * 0.1f;
        EXPECT_FALSE(combat::stuck_reason(slow, a, t)) << t;
    }
    a.frame = 0.55f;
    EXPECT_EQ(combat::stuck_reason(slow, a, 5.5f), "played past its length");
    // Frames count from 0, so 9 is the last of ten. The watch is dropped there, ready to start
    // afresh with the next action.
    a.frame = 9;
    EXPECT_FALSE(combat::stuck_reason(slow, a, 6.0f)) << "at its last frame it is over";
    EXPECT_FALSE(slow.watch);
}

using UnstickApp = CombatApp;

TEST_F(UnstickApp, AFrozenAttackIsEndedSoTheHeroCanGoOn) {
    support::LogCapture log;
    auto model = std::make_shared<vorn::Bmd>();
    model->actions.resize(40);
    model->actions[38] = vorn::Action{10, false};
    anim().model = model;
    anim().action = 38;
    anim().looping = false;
    // With speed 0 the frame stays at 2. The 40 frames that follow last 1.6 s, enough to pass the
    // one second allowed.
    anim().speed = 0;
    anim().frame = 2;
    frame(40);
    EXPECT_EQ(anim().frame, 9.0f) << "set to its last frame";
    EXPECT_TRUE(anim().finished());
    // The record holds the state from before the rescue: frame 2 and speed 0, not the 9 that was
    // set afterwards.
    EXPECT_TRUE(log.has(STUCK_CLEARED, support::any_text, "its frame stopped", 38, 2.0f, 10, 0.0f, "None", 0, false));
}

}  // namespace
