// The touch scheme's marks in a headless app, each system alone: the verb pads come with
// tap-inspects and an item under the pointer and are rebuilt only for other verbs; the carried
// skill and the pin follow their fingers; the lock mark's three parts hang under the map's
// root, show under the locked actor and fade when it leaves view. The touch plug-in makes the
// nodes and parts of all three.
#include <gtest/gtest.h>

#include <chrono>

#include <glm/gtc/quaternion.hpp>

#include "engine/app/app.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/input/input.hpp"
#include "engine/render/plugin.hpp"
#include "touch/carried.hpp"
#include "touch/choice.hpp"
#include "touch/lock.hpp"
#include "touch/plugin.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"

namespace {

using namespace std::chrono_literals;
using engine::ecs::Entity;
using engine::render::Visibility;
namespace eui = engine::ui;

// Base fixture for the marks: a headless app on the Playing screen with the resources the drawing
// systems read, but none of those systems. Each derived fixture calls this SetUp first and then
// adds just the systems it tests, so a failure points at one of them. Time moves by a fixed 40 ms
// per update, which lets a test express a fade as a number of frames.
class Marks : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(40ms));
        app.insert_state(login::Screen::Playing);
        app.init_resource<touch::Fingers>();
        app.init_resource<hud::Display>();
        touch_hud::Icons icons;
        auto& images = w().resource<engine::asset::Assets<engine::render::Image>>();
        // Blank images are enough, since the tests compare nodes, handles and rectangles and never
        // look at pixels.
        for (const char* name : {"face_54", "face_50_held", "pin"}) icons.pictures[name] = images.add(engine::render::Image{});
        app.insert_resource(std::move(icons));
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(1024, 768);
        w().spawn(std::move(win), engine::window::PrimaryWindow{});
        // Set for every test because the verb pads stay away until a finger has been seen; the
        // test of that rule clears it again.
        fingers().touch_seen = true;
    }
    engine::ecs::World& w() { return app.world(); }
    touch::Fingers& fingers() { return w().resource<touch::Fingers>(); }
    // Returns the entities in query order, unsorted. Comparing two results with == therefore
    // checks both that the same entities live on and that their order held.
    template <class Marker>
    std::vector<Entity> marked() {
        std::vector<Entity> out;
        auto q = w().query<Entity, const Marker>();
        for (auto [e, m] : q) out.push_back(e);
        return out;
    }
    // Takes the first match, so it suits markers that sit on a single node. With no match it
    // records a failure and returns default values, and the test carries on instead of stopping.
    template <class Marker>
    std::pair<eui::Node, Visibility> node() {
        auto q = w().query<const eui::Node, const Visibility, const Marker>();
        for (auto [n, v, m] : q) return {n, v};
        ADD_FAILURE() << "no node";
        return {};
    }
    engine::app::App app;
};

// [SECTION] Verb pads

class Choice : public Marks {
protected:
    void SetUp() override {
        Marks::SetUp();
        menu::Menu m;
        m.tap_inspects = true;
        app.insert_resource(std::move(m));
        app.insert_resource(windows::Pointed{"Move", "Use", 450});
        app.add_systems(engine::app::Update, touch::draw_choice);
    }
    // Gathers every Text in the world, not just those under a pad, so an empty result also proves
    // that no text was left behind by a removed pad. Sorting makes the comparison independent of
    // query order.
    std::vector<std::string> verbs() {
        std::vector<std::string> out;
        auto q = w().query<const eui::Text>();
        for (const eui::Text& t : q) out.push_back(t.text);
        std::ranges::sort(out);
        return out;
    }
};

// Covers what decides a rebuild: the verbs themselves, not a write to the resource. An equal
// Pointed keeps both entities, while changing one verb replaces both, including the pad whose verb
// is still "Move".
TEST_F(Choice, TwoPadsBesideTheWindowsAndNoRebuildForTheSameItem) {
    app.update();
    const std::vector<Entity> first = marked<touch::ChoicePad>();
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(verbs(), (std::vector<std::string>{"Move", "Use"}));
    auto q = w().query<const eui::Node, const touch::ChoicePad>();
    for (auto [n, pad] : q) {
        // The pads are centred on x 686, and 26 is half of their 52 px width.
        EXPECT_EQ(n.left, eui::Val::px(686 - 26));
        EXPECT_EQ(n.width, eui::Val::px(52));
    }
    w().resource<windows::Pointed>() = windows::Pointed{"Move", "Use", 450};
    app.update();
    EXPECT_EQ(marked<touch::ChoicePad>(), first) << "the same pair is left standing";
    w().resource<windows::Pointed>().right = "Drop";
    app.update();
    const std::vector<Entity> second = marked<touch::ChoicePad>();
    ASSERT_EQ(second.size(), 2u);
    for (const Entity e : second) EXPECT_EQ(std::ranges::count(first, e), 0) << "both pads are made anew";
    EXPECT_EQ(verbs(), (std::vector<std::string>{"Drop", "Move"}));
}

// One update must be enough to clear the pads. The second update checks that running again with
// nothing left to remove changes nothing.
TEST_F(Choice, TapInspectsOffTakesThePadsAwayOnTheNextFrame) {
    app.update();
    ASSERT_EQ(marked<touch::ChoicePad>().size(), 2u);
    w().resource<menu::Menu>().tap_inspects = false;
    app.update();
    EXPECT_TRUE(marked<touch::ChoicePad>().empty());
    EXPECT_TRUE(verbs().empty()) << "the verb texts went with their pads";
    app.update();
    EXPECT_TRUE(marked<touch::ChoicePad>().empty());
}

TEST_F(Choice, NothingBeforeAFingerOrOffThePlayingScreen) {
    fingers().touch_seen = false;
    app.update();
    EXPECT_TRUE(marked<touch::ChoicePad>().empty());
    // With a finger now seen, the screen is the one remaining reason for the pads to stay away.
    // The new state is only requested here and takes effect through an update, hence the two
    // frames before the check.
    fingers().touch_seen = true;
    w().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Select);
    app.update();
    app.update();
    EXPECT_TRUE(marked<touch::ChoicePad>().empty());
}

// [SECTION] Carried skill and pin

class Carried : public Marks {
protected:
    // Both drawing systems run once here, so the hidden nodes already exist when a test begins and
    // each test only has to change the fingers and update.
    void SetUp() override {
        Marks::SetUp();
        skill = w().resource<engine::asset::Assets<engine::render::Image>>().add(engine::render::Image{});
        skills::SlotIcons icons;
        // The picture's rectangle is deliberately not square, 60 wide and 84 high, so that the
        // crop to a square can be seen in the glyph.
        icons.icons[1] = skills::SlotIcon{skill, {{120, 84}, {180, 168}}, false};
        app.insert_resource(std::move(icons));
        app.add_systems(engine::app::Update, touch::draw_carried);
        app.add_systems(engine::app::Update, touch::draw_ping_drag);
        app.update();
    }
    eui::ImageNode glyph() {
        auto q = w().query<const eui::ImageNode, const touch::Glyph>();
        for (auto [img, g] : q) return img;
        ADD_FAILURE() << "no glyph";
        return {};
    }
    engine::asset::Handle<engine::render::Image> skill;
};

// Visibility follows carry_moved: the skill stays hidden at 0 and shows at 1. At the end carry is
// still set, so it is carry_moved going to NONE that hides the node, which is kept for the next
// carry and not despawned.
TEST_F(Carried, TheSkillFollowsAMovedFingerTenPixelsAboveIt) {
    ASSERT_EQ(marked<touch::Carried_>().size(), 1u);
    EXPECT_EQ(node<touch::Carried_>().second, Visibility::Hidden);
    fingers().carry = {1};
    fingers().carry_at = {200, 300};
    fingers().carry_moved = 0;
    app.update();
    EXPECT_EQ(node<touch::Carried_>().second, Visibility::Hidden) << "held still: nothing yet";
    fingers().carry_moved = 1;
    app.update();
    const auto [n, v] = node<touch::Carried_>();
    EXPECT_EQ(v, Visibility::Inherited);
    // A 50 px picture centred 10 px above the finger at (200, 300) has its centre at (200, 290),
    // so its corner is at (200 - 25, 290 - 25) = (175, 265).
    EXPECT_EQ(n.left, eui::Val::px(175));
    EXPECT_EQ(n.top, eui::Val::px(265));
    EXPECT_EQ(glyph().image, skill);
    // The 84 px height is cut to the 60 px width about the middle: 12 px go at the top (84 to 96)
    // and 12 at the bottom (168 to 156).
    EXPECT_EQ(glyph().rect, (eui::Rect{{120, 96}, {180, 156}}));
    fingers().carry_moved = touch::NONE;
    app.update();
    EXPECT_EQ(node<touch::Carried_>().second, Visibility::Hidden);
    EXPECT_EQ(marked<touch::Carried_>().size(), 1u) << "made once";
}

// Changes of the two pictures' nodes, images and visibility in the last frame.
struct Touched {
    int n = 0;
};
// Runs in Last, after the drawing systems in Update, so it sees what they wrote in the same frame.
// The count is of entities: one whose node and visibility both changed adds 1, and entities
// outside the three markers add 0.
void count_touched(engine::ecs::Query<Entity, engine::ecs::Or<engine::ecs::Changed<eui::Node>, engine::ecs::Changed<eui::ImageNode>,
                                                              engine::ecs::Changed<Visibility>>>
                       q,
                   engine::ecs::Query<const touch::Carried_> carried, engine::ecs::Query<const touch::PingDrag> pin,
                   engine::ecs::Query<const touch::Glyph> glyph, engine::ecs::ResMut<Touched> t) {
    t->n = 0;
    for (const Entity e : q) t->n += carried.contains(e) || pin.contains(e) || glyph.contains(e);
}

// Guards against systems that write the same values again each frame, which would mark the nodes
// as changed for nothing. The first count must be above 0, or the later 0 could come from a
// counter that sees nothing.
TEST_F(Carried, AnUnchangedFrameWritesNothing) {
    app.init_resource<Touched>();
    app.add_systems(engine::app::Last, count_touched);
    fingers().carry = {1};
    fingers().carry_at = {200, 300};
    fingers().carry_moved = 1;
    fingers().ping_finger = 4;
    fingers().ping_start = {500, 300};
    fingers().ping_at = {560, 250};
    app.update();
    EXPECT_GT(w().resource<Touched>().n, 0);
    app.update();
    EXPECT_EQ(w().resource<Touched>().n, 0) << "the same fingers, the same pictures";
    fingers().carry_at = {210, 300};
    app.update();
    // Moving the finger from x 200 to 210 shifts the carried node alone; its glyph keeps the same
    // picture and crop, and the pin's finger did not move.
    EXPECT_EQ(w().resource<Touched>().n, 1) << "only the carried node moved";
}

// The pin needs a real drag: 10 px from the start keeps it hidden, while (60, -50), about 78 px,
// shows it. The lift only resets ping_finger, so the old ping_at must not keep the pin up.
TEST_F(Carried, ThePinStandsAboveAPingDragAndGoesWithTheLift) {
    ASSERT_EQ(marked<touch::PingDrag>().size(), 1u);
    fingers().ping_finger = 4;
    fingers().ping_start = {500, 300};
    fingers().ping_at = {510, 300};
    app.update();
    EXPECT_EQ(node<touch::PingDrag>().second, Visibility::Hidden) << "10 px is not a drag yet";
    fingers().ping_at = {560, 250};
    app.update();
    const auto [n, v] = node<touch::PingDrag>();
    EXPECT_EQ(v, Visibility::Inherited);
    // The pin is 34 px wide and its foot is 16 px above the finger at (560, 250): left is 560 - 17
    // = 543, and top is 250 - 16 - 34 = 200.
    EXPECT_EQ(n.left, eui::Val::px(543));
    EXPECT_EQ(n.top, eui::Val::px(200));
    fingers().ping_finger.reset();
    app.update();
    EXPECT_EQ(node<touch::PingDrag>().second, Visibility::Hidden);
}

// [SECTION] Lock mark

class Lock : public Marks {
protected:
    void SetUp() override {
        Marks::SetUp();
        world::Map map;
        map.terrain.attr.assign(65536, 0);
        engine::render::Transform turn;  // the map frame (z up) in the engine's y-up world
        // A turn of -90 degrees about x, which takes the map's z axis to the engine's y axis.
        turn.rotation = glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f);
        map.root = w().spawn(turn);
        // Kept in the fixture because the map is moved into the app just below.
        root = map.root;
        app.insert_resource(std::move(map));
        actors::Actor hound;
        hound.id = 7;
        // As a child of the root the actor is placed in map coordinates, so (1250, 3470) can be
        // compared directly with the mark's vertices.
        actor = w().spawn(std::move(hound), engine::render::Transform::from_translation({1250, 3470, 0}),
                          engine::ecs::ChildOf{root});
        app.add_systems(engine::app::Update, touch::draw_lock);
        app.update();
        app.update();
    }
    // A copy of one part's state, vertices included, so a snapshot can still be read after later
    // updates have changed or hidden the mark.
    struct Part {
        std::uint8_t part;
        Visibility vis;
        float alpha;
        std::vector<glm::vec3> positions;
    };
    // Sorted by part number, so that with all three parts present index 0 is the disc, and a test
    // can use the number as an index into its own table.
    std::vector<Part> parts() {
        std::vector<Part> out;
        auto q = w().query<const touch::LockMark, const Visibility, const engine::render::MeshMaterial3d,
                           const engine::render::Mesh3d>();
        const auto& meshes = w().resource<engine::asset::Assets<engine::render::Mesh>>();
        const auto& materials = w().resource<engine::asset::Assets<engine::render::StandardMaterial>>();
        for (auto [m, v, mat, mesh] : q)
            out.push_back({m.part, v, materials.get(mat.material).base_color.a, meshes.get(mesh.mesh).positions});
        std::ranges::sort(out, {}, &Part::part);
        return out;
    }
    Entity root, actor;
};

TEST_F(Lock, ThreePartsUnderTheMapRootHiddenWithoutALock) {
    auto q = w().query<const touch::LockMark, const engine::ecs::ChildOf>();
    std::size_t under = 0;
    for (auto [m, parent] : q) under += parent.parent == root;
    EXPECT_EQ(under, 3u);
    for (const Part& p : parts()) EXPECT_EQ(p.vis, Visibility::Hidden);
}

TEST_F(Lock, TheLockedActorIsMarkedAtItsFeetAndTheMarkFadesWhenItLeaves) {
    // The 7 is the id given to the hound in SetUp. Ten frames make 0.4 s, well past the fade-in.
    fingers().lock = {1, 7};
    for (int i = 0; i < 10; ++i) app.update();
    const std::vector<Part> shown = parts();
    ASSERT_EQ(shown.size(), 3u);
    const float weights[] = {0.08f, 0.85f, 0.9f};
    for (const Part& p : shown) {
        EXPECT_EQ(p.vis, Visibility::Visible) << int(p.part);
        ASSERT_FALSE(p.positions.empty()) << int(p.part);
        // Fully in after 0.12 s: the weight times the breathing pulse.
        EXPECT_GE(p.alpha, 0.7f * weights[p.part] - 1e-4f) << int(p.part);
        EXPECT_LE(p.alpha, 1.0f * weights[p.part] + 1e-4f) << int(p.part);
    }
    // The disc is centred on the actor's ground point in the map frame.
    glm::vec3 sum{0};
    for (const glm::vec3& p : shown[0].positions) sum += p;
    const glm::vec3 mid = sum / float(shown[0].positions.size());
    EXPECT_NEAR(mid.x, 1250, 0.5f);
    EXPECT_NEAR(mid.y, 3470, 0.5f);
    // The lock still names id 7, but its actor is gone. After one frame (40 ms) the mark must
    // still be visible, and after four more (200 ms in all) every part must be hidden.
    w().despawn(actor);
    app.update();
    EXPECT_EQ(parts()[1].vis, Visibility::Visible) << "fading";
    for (int i = 0; i < 4; ++i) app.update();
    for (const Part& p : parts()) EXPECT_EQ(p.vis, Visibility::Hidden) << int(p.part);
}

// [SECTION] The plug-in

TEST(MarksPlugin, TheTouchPlugInDrawsTheMarks) {
    engine::app::App app;
    app.add_plugins(engine::render::HeadlessPlugins());
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(40ms));
    app.add_plugins(engine::input::InputPlugin{});
    engine::asset::register_asset<engine::asset::Font>(app);
    app.insert_state(login::Screen::Playing);
    app.init_resource<player::Press>();
    app.init_resource<skills::SlotIcons>();
    app.add_plugins(touch::TouchPlugin{});
    world::Map map;
    map.root = app.world().spawn(engine::render::Transform{});
    app.insert_resource(std::move(map));
    engine::window::Window win;
    win.resolution = engine::window::WindowResolution::logical(800, 400);
    app.world().spawn(std::move(win), engine::window::PrimaryWindow{});
    // Several frames are run so that the exact counts below also show that the nodes and parts are
    // not made again on each update.
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_EQ(app.world().query<const touch::Carried_>().count(), 1u);
    EXPECT_EQ(app.world().query<const touch::PingDrag>().count(), 1u);
    EXPECT_EQ(app.world().query<const touch::LockMark>().count(), 3u);
}

}  // namespace
