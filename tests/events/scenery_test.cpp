// The event maps' scenery in the events plug-in's app: the Zeruz Ozedar floor (which models
// stand, the sinking ring and its smoke, the warning smoke, the camera's tremble), the invasion
// sky's shade, meteors and their end, Zuzid Ezazod's flares and the Dizizi gates' names.
#include <gtest/gtest.h>

#include "events/plugin.hpp"
#include "events/systems.hpp"
#include "support/digest/digest.hpp"
#include "support/sandbox/log_capture.hpp"
#include "tests/events/logged.hpp"
#include "tests/ui/toolkit.hpp"

namespace {

using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;
using events::Bytes;
using namespace std::chrono_literals;
using namespace logged::events;

// The middle of its cell. The warning test measures twelve cells from here and the flare test
// takes its bounds from this point, so moving the hero changes what both expect.
constexpr glm::vec3 HERO_AT{3450, 9250, 20};  // cell (34, 92), amid the floor

// Requests pile up here frame after frame, so a test that counts them clears the list first or
// compares sizes before and after.
struct Asked {
    std::vector<effects::CastleSmoke> smoke;
    std::vector<effects::Flare> flares;
    std::vector<std::string> sounds;
};

class SceneryApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        // The clock moves by hand, 40 ms a frame, so 25 frames are one second. The frame counts in
        // the tests below are worked out from this step.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(40ms));
        // The plus turns each lambda into a plain function pointer. Without it the three would
        // have different types and the braced list could not be looped over.
        for (auto init : {+[](engine::App& a) { a.init_resource<assets::Meshes>(); }, +[](engine::App& a) { a.init_resource<assets::Materials>(); },
                          +[](engine::App& a) { a.init_resource<assets::Images>(); }})
            init(app);
        app.insert_resource(effects::Clock{0, 1, 0});  // one effect tick every frame
        app.init_resource<inventory::Inventory>();
        // The map goes in before the plug-in, so its systems have one to read from their first
        // frame.
        on_map(18);
        app.add_plugins(events::EventsPlugin{});
        app.init_resource<Asked>();
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<effects::CastleSmoke> smoke,
                                                engine::ecs::MessageReader<effects::Flare> flares,
                                                engine::ecs::MessageReader<audio::Sfx> sfx, engine::ecs::ResMut<Asked> asked) {
            for (const auto& s : smoke.read()) asked->smoke.push_back(s);
            for (const auto& f : flares.read()) asked->flares.push_back(f);
            for (const auto& s : sfx.read()) asked->sounds.push_back(s.path.str());
        });
        hero = w().spawn(player::Player{}, Transform::from_translation(HERO_AT));
        frame();
    }
    // Gives a flat map without attributes: 65536 entries are 256 by 256 cells, all zero. Calling
    // it again replaces the map resource, which is how a test moves to another map midway.
    void on_map(std::uint16_t number) {
        world::Map m;
        m.number = number;
        m.info.map = number;
        m.terrain.attr.assign(65536, 0);
        m.terrain.attr_kept.assign(65536, 0);
        m.terrain.height.assign(vorn::CELLS, 0.0f);
        m.root = w().spawn(Transform{});
        app.insert_resource(std::move(m));
    }
    events::Events& ev() { return *w().resource_mut<events::Events>(); }
    Asked& asked() { return *w().resource_mut<Asked>(); }
    // The home and the current place start out equal, and the piece starts visible, so any later
    // difference was made by the plug-in's systems.
    Entity piece(std::int16_t type, glm::vec3 at = {3000, 8000, 100}) {
        world::MapObject o;
        o.type = type;
        o.home = Transform::from_translation(at);
        return w().spawn(o, Transform::from_translation(at), Visibility::Inherited);
    }
    Visibility shown(Entity e) { return w().get<Visibility>(e); }
    void feed(const Bytes& f) { w().write_message(online::NetEvent{net::Event{net::Event::Raw{f}}}); }
    Bytes stage(std::uint8_t state) { return {0xC1, 11, 0x9B, state, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0}; }

    Entity hero;
};

// [SECTION] The floor

TEST(Floor, EachStageLeavesItsOwnSetOfModels) {
    struct Case {
        std::int32_t type;
        // True means shown, false means hidden, and an empty value means that the piece is left as
        // it is. The columns run in the order of FALLEN below, since one index reads both.
        std::array<std::optional<bool>, 4> by_fallen;  // fallen 0, 1, 3, 7
    };
    const std::optional<bool> Y = true, N = false, untouched;
    // The numbers probe where the groups end: 5 belongs to the whole floor while 6 is untouched,
    // and likewise 21 against 22 and 35 against 36. With fallen at 3, types 24 and 29 stand and
    // the other listed groups are hidden.
    const Case cases[] = {
        {0, {Y, N, N, N}}, {5, {Y, N, N, N}},  {11, {Y, N, N, N}}, {17, {Y, N, N, N}}, {30, {N, Y, N, N}},
        {35, {N, Y, N, N}}, {24, {N, N, Y, N}}, {29, {N, N, Y, N}}, {18, {N, N, N, Y}}, {21, {N, N, N, Y}},
        {6, {untouched, untouched, untouched, untouched}},  {22, {untouched, untouched, untouched, untouched}},
        {36, {untouched, untouched, untouched, untouched}},
    };
    constexpr std::array<std::uint8_t, 4> FALLEN{0, 1, 3, 7};
    for (const Case& c : cases)
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(events::piece_visible(c.type, FALLEN[i]), c.by_fallen[i]) << "type " << c.type << " fallen " << int(FALLEN[i]);
}

TEST(Floor, TheCountWarnsOfTheRingThatFallsNext) {
    struct Case {
        std::uint16_t count;
        std::uint8_t fallen;
        std::uint16_t map;
        std::optional<std::uint8_t> ring;
    };
    // The count picks the ring: 41 to 46 for ring 0, 31 to 36 for ring 1, 21 to 26 for ring 2. A
    // ring whose bit is set in fallen is not warned of: 45 with fallen 1 gives none, while 36 with
    // fallen 0 gives ring 1. Maps 17 and 24 lie just outside the range that warns, and 53 warns as
    // well.
    const Case cases[] = {
        {41, 0, 18, 0}, {46, 0, 18, 0}, {47, 0, 18, {}}, {40, 0, 18, {}}, {45, 1, 18, {}}, {31, 1, 18, 1},
        {36, 0, 53, 1}, {30, 1, 18, {}}, {21, 3, 23, 2}, {26, 3, 18, 2}, {20, 3, 18, {}}, {25, 4, 18, {}},
        {45, 0, 17, {}}, {45, 0, 24, {}},
    };
    for (const Case& c : cases) {
        events::Events ev;
        ev.castle = events::CastleState{100, 0, c.count, 3};
        ev.fallen = c.fallen;
        EXPECT_EQ(events::ring_at_risk(ev, c.map), c.ring) << c.count << " on " << c.map;
    }
    EXPECT_EQ(events::ring_at_risk(events::Events{}, 18), std::nullopt) << "no castle frame, no warning";
}

TEST(Floor, APieceStaysPutFor04SecondsThenDrops180) {
    EXPECT_EQ(events::sink_drop(0.0f), 0.0f);
    EXPECT_EQ(events::sink_drop(0.4f), 0.0f);
    // The values fit 125 times the square of the time past 0.4 s: 0.4 s gives 20 and 1.2 s gives
    // 180, where the drop ends.
    EXPECT_NEAR(events::sink_drop(0.8f), 20.0f, 1e-3);
    EXPECT_NEAR(events::sink_drop(1.6f), 180.0f, 1e-3);
    EXPECT_NEAR(events::sink_drop(9.0f), 180.0f, 1e-3);
}

TEST_F(SceneryApp, AFallingStageSinksItsRingWhileTheNextFloorAppearsAtOnce) {
    // One piece from each group: 3 stands on the whole floor, 31 after the first fall, 25 after
    // the second and 19 after the third.
    const Entity outer = piece(3), middle = piece(31), inner = piece(25), core = piece(19);
    frame();
    EXPECT_EQ(shown(outer), Visibility::Inherited);
    EXPECT_EQ(shown(middle), Visibility::Hidden);
    EXPECT_EQ(shown(core), Visibility::Hidden);
    feed(stage(8));
    // Cleared after the frame is fed but before it is handled, so the puffs counted below belong
    // to this fall.
    asked().smoke.clear();
    frame();
    EXPECT_TRUE(w().has<events::Sink>(outer));
    EXPECT_EQ(shown(middle), Visibility::Inherited) << "the next floor stands at once";
    EXPECT_EQ(shown(inner), Visibility::Hidden);
    frame(11);  // 0.44 s
    EXPECT_EQ(shown(outer), Visibility::Inherited) << "a sinking piece stays drawn";
    ASSERT_GE(asked().smoke.size(), 3u);
    EXPECT_LE(asked().smoke.size(), 6u) << "about one puff a tenth of a second";
    for (const auto& s : asked().smoke) {
        EXPECT_FALSE(s.shake);
        EXPECT_EQ(s.at.y, 8000.0f);
        // The smoke lies at the hero's height of 20, not at the piece's 100. It is spread along x
        // only.
        EXPECT_EQ(s.at.z, HERO_AT.z);
        EXPECT_NEAR(s.at.x, 3000.0f, 150.0f);
    }
    const std::size_t puffs = asked().smoke.size();
    // Thirty frames add 1.2 s to the 0.44 s, which brings the fall to 1.64 s, just past its end.
    frame(30);  // past 1.6 s
    EXPECT_EQ(asked().smoke.size(), puffs) << "no smoke once it drops";
    EXPECT_FALSE(w().has<events::Sink>(outer));
    EXPECT_EQ(shown(outer), Visibility::Hidden);
    // The piece ends at -80 and is not lifted back, so from here on it is the visibility that
    // takes it out of the picture.
    EXPECT_NEAR(w().get<Transform>(outer).translation.z, 100.0f - 180.0f, 1e-3);
    frame();
    EXPECT_EQ(shown(outer), Visibility::Hidden) << "kept hidden once it fell";
}

TEST_F(SceneryApp, TheWarningSmokesOverTheRingAtRiskNearTheHeroOnly) {
    support::LogCapture log;
    ev().castle = events::CastleState{100, 50, 45, 3};
    asked().smoke.clear();
    frame(20);
    ASSERT_FALSE(asked().smoke.empty());
    EXPECT_TRUE(log.has(RING_WARNED, "0"));
    for (const auto& s : asked().smoke) {
        EXPECT_TRUE(s.shake);
        // The jitter can fall on either side of the corner, so the cell is found by rounding: 2290
        // must give 23, where truncation would give 22.
        const int cx = int(std::lround(s.at.x / 100)), cy = int(std::lround(s.at.y / 100));  // within 15 of the cell corner
        EXPECT_LE(std::abs(cx - 34), 12);
        EXPECT_LE(std::abs(cy - 92), 12);
        // Columns 23, 24, 43 and 44 are 9 to 11 cells from the hero. The rows listed are at least
        // 15 away, so smoke there would already have failed the distance check above.
        const bool on_ring = cx == 23 || cx == 44 || cy == 75 || cy == 76 || cy == 107 || cy == 108 || cx == 24 || cx == 43;
        EXPECT_TRUE(on_ring) << cx << "," << cy;
    }
    // 40 is one below the band of ring 0, so the warning must stop on the count alone, with no
    // ring fallen.
    ev().castle->count = 40;
    asked().smoke.clear();
    frame(5);
    EXPECT_TRUE(asked().smoke.empty());
    EXPECT_TRUE(log.has(RING_WARNED, "none"));
}

TEST_F(SceneryApp, TheCameraTremblesWhileAStageFalls) {
    const Entity cam = w().spawn(player::OrbitCam{}, Transform::from_translation({0, 0, 1000}));
    // 0.2 s is five frames. The first frame and the eight after it make 0.36 s, so the fall is
    // over when the position is read again.
    ev().fall_until = w().resource<engine::time::Time<>>().elapsed_secs() + 0.2f;
    frame();
    const glm::vec3 moved = w().get<Transform>(cam).translation - glm::vec3(0, 0, 1000);
    EXPECT_GT(glm::length(moved), 0.0f);
    EXPECT_LE(std::abs(moved.x), 8.0f);
    frame(8);
    const glm::vec3 at = w().get<Transform>(cam).translation;
    frame(3);
    // This asks that the camera stands still, not that it is back where it started.
    EXPECT_EQ(w().get<Transform>(cam).translation, at) << "still once the fall is over";
}

// [SECTION] The invasion sky

TEST(Sky, DragonsBobBetween300And400AboveTheGround) {
    // At phase 0 the dragon is 400 above the ground height of 10, and a quarter turn later it is
    // 100 lower.
    EXPECT_FLOAT_EQ(events::dragon_height(10, 0), 410);
    EXPECT_FLOAT_EQ(events::dragon_height(10, 1.5707964f), 310);
    EXPECT_FALSE(events::dragon_due(0.0f, 0.04f, 5)) << "five are the most";
    // For a 40 ms step the limit lies between 0.016 and 0.017, about 0.4 a second. With five in
    // the air even 0 is refused.
    EXPECT_TRUE(events::dragon_due(0.016f, 0.04f, 0));
    EXPECT_FALSE(events::dragon_due(0.017f, 0.04f, 0));
}

TEST_F(SceneryApp, TheSkyShadesTheGroundAndItsFlyersGoWhenItEnds) {
    ev().sky = 1;
    // A velocity of -300 along y over one 40 ms frame moves it by -12, the value checked below.
    const Entity meteor = w().spawn(events::Flyer{0, 0, {0, -300, 0}, 3.2f}, Transform::from_translation({0, 0, 500}));
    frame();
    const auto& lights = w().resource<world::TerrainLights>().lights;
    ASSERT_FALSE(lights.empty()) << "the ground darkens without any model in the data";
    // The negative colour takes light away, and the entry is centred on the hero, so the shade
    // goes where he goes.
    EXPECT_EQ(lights.back(), (world::FrameLight{HERO_AT.x, HERO_AT.y, {-0.3f, -0.3f, -0.2f}, 16}));
    EXPECT_EQ(std::ranges::count(asked().sounds, std::string("Sound/eMeteorite.wav")), 1);
    EXPECT_NEAR(w().get<Transform>(meteor).translation.y, -12.0f, 1e-3);
    EXPECT_EQ(w().get<Transform>(meteor).translation.z, 500.0f) << "a meteor never bobs";
    frame(10);
    EXPECT_EQ(std::ranges::count(asked().sounds, std::string("Sound/eMeteorite.wav")), 1) << "one meteor in 1.6 s";
    ev().sky = 0;
    frame();
    EXPECT_FALSE(w().alive(meteor));
}

// [SECTION] Zuzid Ezazod and the gates

TEST_F(SceneryApp, FlaresFillZuzidEzazodsAirOnly) {
    frame(40);
    EXPECT_TRUE(asked().flares.empty()) << "Zeruz Ozedar has none";
    on_map(11);
    // 200 frames are 8 s. The spawning varies, so the count is only bounded, at 26 to 79.
    frame(200);
    EXPECT_GT(asked().flares.size(), 25u);
    EXPECT_LT(asked().flares.size(), 80u);
    for (const auto& f : asked().flares) {
        EXPECT_GE(f.at.x, HERO_AT.x - 300);
        EXPECT_LE(f.at.x, HERO_AT.x + 600);
        EXPECT_GE(f.at.z, HERO_AT.z + 250);
        EXPECT_LE(f.at.z, HERO_AT.z + 300);
    }
}

TEST(Carrier, TheArchangelsWeaponsDigest) {
    support::TableDigest d;
    for (const events::SlungWeapon& w : events::slung_weapons())
        d.row(w.kind, w.group, w.index, w.rotation.x, w.rotation.y, w.rotation.z, w.offset.x, w.offset.y, w.offset.z);
    EXPECT_EQ(d.rows(), 3u);
    // The first row is spelled out to show the layout: kind, group, index, three rotations in
    // radians (1.22173 is 70 degrees), three offsets. A change in the other two rows shows only in
    // the digest.
    EXPECT_EQ(d.texts()[0], "1|5|10|1.22173|0|1.5708|-20|5|40\n");
    EXPECT_TRUE(d.check("8e72573878fde779"));
    EXPECT_EQ(events::slung_weapon(0), nullptr);
    EXPECT_EQ(events::slung_weapon(4), nullptr);
}

struct GateApp : SceneryApp {
    Entity gate(std::uint16_t id, std::uint16_t cls) {
        actors::Actor a;
        a.id = id;
        a.kind = cls;
        a.name = "Gate";
        assets::Animated anim;
        // Action 2, looping, is a state that the gate code does not leave on a gate, so an actor
        // it passed over can be told from one it handled.
        anim.action = 2;
        anim.looping = true;
        return w().spawn(a, anim);
    }
    void note(std::uint16_t id, std::string text, bool fresh) {
        ev().gate_notes.push_back({std::move(text), w().resource<engine::time::Time<>>().elapsed_secs(), id, fresh});
    }
    const assets::Animated& anim(Entity e) { return w().get<assets::Animated>(e); }
};

TEST_F(GateApp, AFreshGateIsNamedAndRisesThenRests) {
    // Both notes carry the same id. The gate takes the first and uses it up, and the second stays
    // in the list until it expires.
    note(0x0155, "Gate to Dizizi 1 of Ayla", true);
    note(0x0155, "Gate to Dizizi 1 of Rosk", false);
    const Entity g = gate(0x0155, 152);
    frame();
    EXPECT_EQ(w().get<actors::Actor>(g).name, "Gate to Dizizi 1 of Ayla") << "the older note names it";
    EXPECT_EQ(anim(g).action, 0u);
    EXPECT_FLOAT_EQ(anim(g).speed, 3.75f);
    EXPECT_FALSE(anim(g).looping);
    EXPECT_TRUE(anim(g).previous.has_value());
    EXPECT_TRUE(w().has<events::GateUp>(g));
    EXPECT_FALSE(w().has<assets::Tint>(g));
    frame();
    EXPECT_FLOAT_EQ(anim(g).frame, -0.01f) << "no model: it rests at once";
    EXPECT_EQ(ev().gate_notes.size(), 1u);
    // With the two frames before, this makes 132 frames or 5.28 s, past the 5 s a note lasts. The
    // second note must not rename a gate that already has its name.
    frame(130);
    EXPECT_TRUE(ev().gate_notes.empty()) << "the second note expired after 5 s";
    EXPECT_EQ(w().get<actors::Actor>(g).name, "Gate to Dizizi 1 of Ayla");
}

TEST_F(GateApp, AGateWithoutANoteRestsAndClass158IsRed) {
    const Entity g = gate(0x0156, 158), other = gate(0x0157, 151);
    // No note came for 0x0156, so the gate keeps its own name and goes straight to rest with speed
    // 0, without the rise at 3.75.
    frame(2);
    EXPECT_EQ(w().get<actors::Actor>(g).name, "Gate");
    EXPECT_EQ(anim(g).action, 0u);
    EXPECT_EQ(anim(g).speed, 0.0f);
    EXPECT_FALSE(anim(g).looping);
    ASSERT_TRUE(w().has<assets::Tint>(g));
    EXPECT_EQ(w().get<assets::Tint>(g).colour, glm::vec3(1.0f, 0.1f, 0.1f));
    EXPECT_FALSE(w().has<events::GateUp>(other)) << "class 151 is no gate";
    EXPECT_EQ(anim(other).action, 2u);
}

}  // namespace
