// Skill aiming in the skills' headless app: the right button over the hovered actor aims by
// the skill's class, the automatic repeat, Nova's charge and release, and a cast waiting for
// mana running out.
#include "engine/input/input.hpp"
#include "skills/aim.hpp"
#include "skills_app.hpp"

namespace {

using namespace skills_test;
namespace input = engine::input;

// Fixture for aiming with the mouse. It adds the hovered actor and the mouse buttons to the
// skills' app, plays right clicks frame by frame and reads the casts back out of the frames sent.
// A test points with hover(), or sets a touch state instead, then clicks and compares casts().
class Aiming : public SkillsApp {
protected:
    void SetUp() override {
        // Both resources go in before the base set-up, so they are there for whatever it does with
        // the app.
        app.init_resource<combat::Hovered>();
        app.init_resource<input::ButtonInput<input::MouseButton>>();
        SkillsApp::SetUp();
    }
    input::ButtonInput<input::MouseButton>& buttons() { return w().resource<input::ButtonInput<input::MouseButton>>(); }
    void hover(std::optional<Entity> e) { w().resource<combat::Hovered>().actor = e; }
    // A right click held for one frame; `keep` leaves it held.
    void right(bool keep = false) {
        // The press mark is wiped by hand after the frame, so a later frame sees a held button and
        // not a second click. Without `keep` the release mark is wiped too, so no frame sees the
        // button go up; the Nova test lets go by itself for that reason.
        buttons().press(input::MouseButton::Right);
        frame();
        buttons().clear_just_pressed(input::MouseButton::Right);
        if (!keep) {
            buttons().release(input::MouseButton::Right);
            buttons().clear_just_released(input::MouseButton::Right);
        }
    }
    // The skill requests (C3 19) sent: (skill, target).
    std::vector<std::pair<std::uint16_t, std::uint16_t>> casts() {
        // Reading the frames also uses them up: a second call returns only what was sent since.
        // Skill and target are big-endian, so the bytes 00 3A 02 00 after the code read as skill
        // 58 at target 512. The size check covers the last index read, 6.
        std::vector<std::pair<std::uint16_t, std::uint16_t>> out;
        for (const Bytes& p : sent())
            if (p.size() >= 7 && p[0] == 0xC3 && p[2] == 0x19)
                out.emplace_back(std::uint16_t(p[3] << 8 | p[4]), std::uint16_t(p[5] << 8 | p[6]));
        return out;
    }
};

TEST_F(Aiming, ARightClickOverAMonsterCastsAtItAndArmsTheRepeat) {
    const Entity bull = actor(monster(FOE, {51, 50}));
    hover(bull);
    sk().current = 1;
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{1, FOE}}));
    EXPECT_EQ(sk().repeat, FOE) << "the automatic attack keeps at it";
    // The second click has to start fresh: the repeat left by the first would still name FOE, and
    // the cooldowns could hold the cast back. With the option off the click must leave the repeat
    // empty.
    w().resource<menu::Menu>().auto_attack = false;
    sk().repeat.reset();
    hero_().cooldown = 0;
    sk().cool_until.clear();
    frame(10);
    right();
    EXPECT_EQ(sk().repeat, std::nullopt);
}

TEST_F(Aiming, TheClassDecidesWhatTheEmptyGroundGets) {
    sk().current = 15;  // Ally: nothing without a player
    right();
    EXPECT_TRUE(casts().empty());
    EXPECT_EQ(sk().aim, std::nullopt);
    // The monster stands next to the hero but is not hovered, so the buff must ignore it and go to
    // the hero's own id, 512.
    const Entity bull = actor(monster(FOE, {51, 50}));
    (void)bull;
    sk().current = 16;  // Buff: at the hero
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 512}}));
}

TEST_F(Aiming, NovaChargesWithFiftyManaAndGoesWhenTheButtonIsLetGo) {
    sk().current = 40;
    stats().mana = 49;
    right();
    EXPECT_TRUE(casts().empty()) << "49 mana is not enough";
    EXPECT_FALSE(sk().nova);
    stats().mana = 100;
    // The button stays down here. Pressing sends 58 at the hero to start the charge, and only the
    // release further down sends 40 itself.
    right(true);
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{58, 512}}));
    EXPECT_TRUE(sk().nova);
    frame();
    EXPECT_TRUE(casts().empty()) << "held: still charging";
    // Released without wiping the mark, so the next frame sees the button go up and lets the
    // charge go.
    buttons().release(input::MouseButton::Right);
    frame();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{40, 512}}));
    EXPECT_FALSE(sk().nova);
    EXPECT_EQ(anim().action, 73u);
}

TEST_F(Aiming, ABuffGoesToThePlayerATouchSelectedForEightSeconds) {
    // The monster helper supplies the actor and the fields below turn it into a player. Nothing is
    // hovered in this test, so the target can only come from the remembered selection.
    actors::Actor mira = monster(0x0042, {52, 50});
    mira.kind = 0;
    mira.fighter = false;
    mira.name = "Mira";
    mira.look = net::WornSet{};
    actor(std::move(mira));
    sk().last_buff = std::pair{std::uint16_t(0x0042), now()};  // the touch controls' selection
    sk().current = 16;
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 0x0042}}));
    // Backdating the selection stands in for running 200 frames of 0.04 s. The frames before the
    // click push its age past 8 s.
    sk().last_buff->second = now() - 8.0f;
    hero_().cooldown = 0;
    sk().cool_until.clear();
    frame(10);
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 512}})) << "the selection has run out";
    // A party card tapped on a phone picks the member the same way.
    w().write_message(party::SupportPick{0x0042, now()});
    hero_().cooldown = 0;
    sk().cool_until.clear();
    frame(10);
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 0x0042}})) << "the card's pick";
}

TEST_F(Aiming, ATouchDragOnOneTargetCastsAtTheFoeAlongIt) {
    place_hero({50, 50});
    actor(monster(FOE, {53, 50}));       // east, 3 tiles
    actor(monster(FOE + 1, {50, 46}));   // north, 4 tiles
    actor(monster(FOE + 2, {60, 50}));   // east, beyond Lightning's 6 tiles
    // The drag is given as an origin, the hero's tile centre, and a point one unit away. Only the
    // direction matters for reaching foes 3 and 4 tiles off; north is minus y.
    const glm::vec2 at = glm::vec2(player::tile_centre(50, 50, 0));
    sk().aim_state = {skills::TouchAim::Kind::Pick, 3, at, at + glm::vec2{0, -1}};  // dragged north
    frame();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{3, FOE + 1}}));
    sk().aim_state.point = at + glm::vec2{1, 0};  // then east
    hero_().cooldown = 0;
    sk().cool_until.clear();
    // The drag is still held, so 30 frames (1.2 s) may bring more than one cast. Each of them must
    // go to the near foe, not the one 10 tiles off on the same line.
    frame(30);
    const auto east = casts();
    ASSERT_FALSE(east.empty());
    for (const auto& c : east) EXPECT_EQ(c, (std::pair<std::uint16_t, std::uint16_t>{3, FOE}));
    sk().aim_state.point = at + glm::vec2{-1, 0};  // west: nobody
    // Cooldowns are cleared again so that the silence to the west comes from having no target and
    // not from waiting.
    hero_().cooldown = 0;
    sk().cool_until.clear();
    frame(30);
    EXPECT_TRUE(casts().empty());
}

TEST_F(Aiming, ATouchDragOnTheDuelOpponentAimsAtHimAsAPlayer) {
    combat::PkStates pk;
    pk.hero = "Ayla";
    pk.duel_name = "Rosk";
    pk.duel_id = 0x0042;
    app.insert_resource(std::move(pk));
    place_hero({50, 50});
    actors::Actor rosk = monster(0x0042, {50, 47});
    rosk.kind.reset();
    rosk.fighter = false;
    rosk.name = "Rosk";
    rosk.look = net::WornSet{};
    actor(std::move(rosk));
    sk().current = 1;  // another skill on the box: the drag's own goes as a request
    const glm::vec2 at = glm::vec2(player::tile_centre(50, 50, 0));
    sk().aim_state = {skills::TouchAim::Kind::Pick, 3, at, at + glm::vec2{0, -1}};
    frame();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{3, 0x0042}}));
    // The frame carries just an id, so the kept request is checked as well: it must name a player,
    // not a monster.
    ASSERT_TRUE(sk().request);
    EXPECT_EQ(sk().request->second, Aim::player(0x0042));
}

TEST_F(Aiming, ABuffOnTheHerosOwnSummonGoesAtIt) {
    combat::PkStates pk;
    pk.hero = "Ayla";
    app.insert_resource(std::move(pk));
    // Both summons are built as monsters and differ in their owner's name; the one matching the
    // hero's name in PkStates counts as his.
    actors::Actor summon = monster(0x0050, {51, 50});
    summon.owner = "Ayla";
    actors::Actor other = monster(0x0051, {52, 50});
    other.owner = "Mira";
    const Entity ours = actor(std::move(summon)), theirs = actor(std::move(other));
    sk().current = 16;
    hover(ours);
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 0x0050}}));
    hero_().cooldown = 0;
    sk().cool_until.clear();
    frame(10);
    hover(theirs);
    right();
    EXPECT_EQ(casts(), (std::vector<std::pair<std::uint16_t, std::uint16_t>>{{16, 512}})) << "another's summon: the hero buffs himself";
}

TEST_F(Aiming, AWaitingCastEndsWhenItsTimeRunsOut) {
    // Eight frames are 0.32 s: past the 0.2 s the cast may wait, yet well inside the 1 s cooldown,
    // so it is the time limit that ends it and not a retry.
    sk().waiting = skills::Waiting{sk().current, Aim::monster(FOE), now() + 0.2f, 3};
    hero_().cooldown = 1.0f;  // not ready to retry
    frame(8);
    EXPECT_EQ(sk().waiting, std::nullopt);
}

TEST(Repeats, NotOnTheArenaOrEventMapsNorForChargedSkills) {
    // Skill, map, whether it repeats. Skill 1 shows that the map matters; 66 and 73 sit just
    // outside 67 and 72, so a range off by one at either end fails.
    const std::tuple<std::uint16_t, std::uint16_t, bool> cases[] = {
        {1, 0, true}, {1, 6, false}, {1, 20, false}, {40, 0, false}, {58, 0, false}, {66, 0, true}, {67, 0, false},
        {72, 0, false}, {73, 0, true}};
    for (const auto& [skill, map, yes] : cases) EXPECT_EQ(skills::repeats(skill, map), yes) << skill << " on " << map;
}

}  // namespace
