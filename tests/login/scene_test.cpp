// The login and select scenes built from a synthetic data folder: the ship scene's pieces and
// the camera places, missing models left out with one warning, the select stage with its
// clearing, figures for one to five characters lit by the pick, plates, riding, the glow under
// the picked one and the face preview's camera and model.
#include "scene_fixture.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "tests/login/logged.hpp"
#include "tests/select_forest/logged.hpp"
#include "vocab/ambience/rides.hpp"
#include "assets/shadow.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "login/plugin.hpp"
#include "login/scene_systems.hpp"
#include "vocab/menu/menu.hpp"
#include "select_forest/select_forest.hpp"
#include "support/sandbox/log_capture.hpp"

namespace {

using namespace logged::login;
using namespace logged::select_forest;

using namespace scene_test;
using engine::ecs::Entity;
using engine::render::Transform;
using engine::render::Visibility;
using login::Screen;

// Tolerance on each axis. Floats near -80000 lie about 0.0078 apart and near -40000 about 0.0039,
// so for the scene heights 1e-3 asks for the very same float; it gives real slack only to small
// numbers such as directions and scales.
constexpr float EPS = 1e-3f;

// True only when all three axes differ by strictly less than eps. A NaN on one axis makes its
// comparison false, so a broken transform fails the check instead of passing it.
bool near(glm::vec3 a, glm::vec3 b, float eps = EPS) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec3(eps))); }

// [SECTION] Pure rules

TEST(LoginCamera, PlacesOfBothScreens) {
    // One value of the camera switch and the place it must give; nullopt stands for the switch not
    // being set.
    struct Row {
        std::optional<std::string_view> cam;
        glm::vec3 eye, target;
    };
    // The switch counts only when exactly six numbers are left, else the fixed place holds. In the
    // spaces row just the first "0" parses, which leaves one number. In the last row dropping "x"
    // leaves 1 to 6, and both heights are taken from the scene's -80000, so 3 becomes -79997.
    const Row rows[] = {
        {std::nullopt, {180, -1360, -79415}, {180, 8640, -79764}},
        {"0,0,0,0,1000,0", {0, 0, -80000}, {0, 1000, -80000}},
        {"0,0,0,0,1000", {180, -1360, -79415}, {180, 8640, -79764}},      // five numbers
        {"0, 0, 0, 0, 1000, 0", {180, -1360, -79415}, {180, 8640, -79764}},  // spaces are not trimmed
        {"1,x,2,3,4,5,6", {1, 2, 3 - 80000}, {4, 5, 6 - 80000}},             // a bad piece is skipped
    };
    for (const Row& r : rows) {
        const login::Eye e = login::camera_place(Screen::Login, r.cam);
        EXPECT_TRUE(near(e.eye, r.eye) && near(e.target, r.target)) << (r.cam ? *r.cam : "unset");
    }
    // The same six numbers that moved the login camera are given here, and the select screen must
    // ignore them. Eye and target are about one unit apart, so the target only sets the direction.
    const login::Eye s = login::camera_place(Screen::Select, "0,0,0,0,1000,0");
    EXPECT_TRUE(near(s.eye, {176, -1419.0908f, -39534.09f}));
    EXPECT_TRUE(near(s.target, {176, -1418.1003f, -39534.227f}));
}

TEST(Props, BakedLightOfShadedVertices) {
    // A normal facing up doubles the colour (0.46 becomes 0.92), and one facing down leaves a
    // fifth of it. White would double past 1, so it shows the cap.
    EXPECT_TRUE(near(login::shade_colour({0.46f, 0.38f, 0.32f}, {0, 0, 1}), {0.92f, 0.76f, 0.64f}));
    EXPECT_TRUE(near(login::shade_colour({0.46f, 0.38f, 0.32f}, {0, 0, -1}), glm::vec3(0.46f, 0.38f, 0.32f) * 0.2f));
    EXPECT_TRUE(near(login::shade_colour({1, 1, 1}, {1, 0, 1}), {1, 1, 1})) << "capped at 1";
}

TEST(SelectRules, SlotsRidingClassNamesAndLights) {
    // Slot 2 is the middle of the five and stands at the select camera's own x of 176; its
    // neighbours follow in steps of 140.
    EXPECT_FLOAT_EQ(login::slot_x(2), 176);
    EXPECT_NEAR(login::slot_x(3) - login::slot_x(2), 140, EPS);
    net::CharInfo c;
    EXPECT_FALSE(login::rides(c));
    // Each row is an item index in worn place 8, whether it counts as riding, and how far it
    // raises the figure. Index 3 alone lifts, and 5 shows that an item in that place does not make
    // a rider by itself.
    for (auto [index, rides, lift] : {std::tuple{2, true, 0.0f}, {3, true, 30.0f}, {4, true, 0.0f}, {37, true, 0.0f},
                                      {5, false, 0.0f}}) {
        c.worn[8] = net::Worn{std::uint16_t(index), 13};
        EXPECT_EQ(login::rides(c), rides) << index;
        EXPECT_EQ(login::lift(c), lift) << index;
    }
    EXPECT_EQ(login::class_title(1), "Zori Vazara");
    EXPECT_EQ(login::class_title(5), "Dark Lord");
    // 0 and 6 lie just outside the titled classes 1 to 5 and must give an empty title rather than
    // read past the table's ends.
    EXPECT_EQ(login::class_title(0), "");
    EXPECT_EQ(login::class_title(6), "");

    // The arguments are the slot, the picked slot, whether one is chosen, the enhanced effects and
    // the time. Without the effects the picked slot has 1.4 and the others 0.4; with them the
    // others fall to 0.3 and the picked one pulses between 1.4 and 1.9. While nobody is chosen the
    // picked slot gets the plain 0.8 too.
    EXPECT_FLOAT_EQ(login::slot_light(1, 1, true, false, 0.7f).value, 1.4f);
    EXPECT_FLOAT_EQ(login::slot_light(0, 1, true, false, 0.7f).value, 0.4f);
    EXPECT_FLOAT_EQ(login::slot_light(0, 1, true, true, 0.7f).value, 0.3f);
    EXPECT_FLOAT_EQ(login::slot_light(1, 1, false, true, 0.7f).value, 0.8f);
    EXPECT_NEAR(login::slot_light(1, 1, true, true, 1.2f).value, 1.9f, EPS) << "the top of the pulse";
    EXPECT_NEAR(login::slot_light(1, 1, true, true, 2.4f).value, 1.4f, EPS);
}

TEST(FacePreview, ViewportSlidesInWithThePanel) {
    const login::FaceView open = login::face_view(1, true, 640, 480, 1);
    EXPECT_TRUE(open.active);
    EXPECT_EQ(open.rect, (std::array<std::uint32_t, 4>{282, 150, 75, 80}));
    // Twice the window at two pixels per logical unit makes four times the first rectangle. The
    // left edge shows the rounding: 1130 / 4 is 282.5, which the small window cuts to 282.
    EXPECT_EQ(login::face_view(1, true, 1280, 960, 2).rect, (std::array<std::uint32_t, 4>{1130, 600, 300, 320}));
    EXPECT_FALSE(login::face_view(1, false, 640, 480, 1).active) << "closed";
    // The slide is eased as 1 - (1 - s)^2, which reaches 0.5 at s = 0.2929. The 1e-4 added below
    // keeps the check off the exact boundary, where float rounding could decide it. At s = 0.2 the
    // eased value is only 0.36, so the preview is still off.
    const float half = 1 - std::sqrt(0.5f);  // p = 0.5: the panel's top at 0
    EXPECT_TRUE(login::face_view(half + 1e-4f, true, 640, 480, 1).active);
    const login::FaceView early = login::face_view(0.2f, true, 640, 480, 1);
    EXPECT_FALSE(early.active);
    EXPECT_EQ(early.rect[1], 0u) << "raised to 0";
}

// [SECTION] The ship scene

class ShipScene : public Scenes {
protected:
    // The data folder is set first, then the headless engine and the shared world, so the scenes
    // plugin finds its camera, map root and login state in place. No models are written here: a
    // test that wants them calls write_all before its first update, and the others run on an empty
    // folder.
    void SetUp() override {
        Scenes::SetUp();
        app.add_plugins(engine::render::HeadlessPlugins());
        base(app);
        app.add_plugins(login::LoginScenesPlugin{});
    }
    // Collects the entities that carry T into a list of its own, so a test can update the app or
    // remove entities while it still holds the result. The order is the query's and means nothing
    // by itself.
    template <class T>
    std::vector<Entity> with() {
        std::vector<Entity> out;
        for (auto [e, c] : app.world().query<Entity, const T>()) out.push_back(e);
        return out;
    }
    // Copied out of the world, since an update may change the child list while a test walks it.
    std::vector<Entity> children(Entity e) {
        const auto c = app.world().children(e);
        return std::vector<Entity>(c.begin(), c.end());
    }
    // Requests the screen and runs the one update that makes the change. The old screen's entities
    // are gone when it returns; tests run another update before they look at the camera place or
    // the figures of the new screen.
    void go(Screen s) {
        app.world().resource<engine::app::NextState<Screen>>().set(s);
        app.update();
    }
    const Transform& at(Entity e) { return app.world().get<Transform>(e); }

    engine::app::App app;
};

TEST_F(ShipScene, BuildsOnceUnderTheMapAndPlacesTheLoginCamera) {
    // The scene is built in the first update, so the files must be there before it. The second
    // update would show a scene that is built again every frame.
    write_all();
    app.update();
    app.update();
    std::vector<Entity> roots;
    // The scene's marker can sit on more than its root, so the root is the marked entity that
    // hangs directly under the map.
    for (Entity e : with<login::ShipScene>())
        if (app.world().get<engine::ecs::ChildOf>(e).parent == map_root()) roots.push_back(e);
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(at(roots[0]).translation, glm::vec3(0, 0, -80000));
    EXPECT_EQ(children(roots[0]).size(), 9u) << "six props, the animated logo and two characters";
    EXPECT_EQ(children(camera).size(), 2u) << "the title and the logo before the camera";

    // The indexes below rely on the order in which the scene spawns its pieces: a piece added or
    // moved in the build shifts them.
    const auto kids = children(roots[0]);
    EXPECT_TRUE(near(at(kids[0]).scale, glm::vec3(0.204f)));
    const auto& logo = app.world().get<assets::Animated>(kids[1]);
    EXPECT_EQ(logo.action, 0u);
    EXPECT_FLOAT_EQ(logo.speed, 4);
    EXPECT_TRUE(app.world().has<assets::FullBright>(kids[1]));
    EXPECT_TRUE(near(at(kids[4]).translation, {-801, 3858, 0}));
    std::size_t hands = 0;
    // Only the two deck hands carry a Shadow among the root's children, so having one tells them
    // from the props. The count afterwards proves that the checks inside ran.
    for (Entity k : kids)
        if (const auto* s = app.world().try_get<assets::Shadow>(k)) {
            ++hands;
            EXPECT_EQ(s->ground, 260.0f);
            EXPECT_TRUE(app.world().has<assets::Animated>(k));
            EXPECT_EQ(app.world().get<assets::GroundLight>(k).colour, glm::vec3(0.8f));
        }
    EXPECT_EQ(hands, 2u);
    EXPECT_EQ(with<login::Scroll>().size(), 3u) << "the banner meshes of logo01 and both logo02";

    // The camera is a child of the map root, so its own transform is already in the map's frame
    // and compares with camera_place directly, without the root's quarter turn.
    const login::Eye eye = login::camera_place(Screen::Login, std::nullopt);
    EXPECT_TRUE(near(at(camera).translation, eye.eye));
    EXPECT_TRUE(near(at(camera).forward(), glm::normalize(eye.target - eye.eye)));
    const auto& cam = app.world().get<engine::render::Camera>(camera);
    EXPECT_EQ(cam.clear_color.kind, engine::render::ClearColorConfig::Kind::Custom);
    // The login scene raises the far plane from the fixture's 3500 to 12000. The select screen
    // must put it back, which is checked after the switch below.
    EXPECT_EQ(std::get<engine::render::Perspective>(app.world().get<engine::render::Projection>(camera).kind).far, 12000);
    EXPECT_EQ(app.world().get<Visibility>(hero), Visibility::Hidden);

    go(Screen::Select);
    EXPECT_TRUE(with<login::ShipScene>().empty()) << "the scene goes on leaving the login screen";
    app.update();
    EXPECT_TRUE(near(at(camera).translation, login::camera_place(Screen::Select, std::nullopt).eye));
    EXPECT_EQ(std::get<engine::render::Perspective>(app.world().get<engine::render::Projection>(camera).kind).far, 3500);
    go(Screen::Login);
    app.update();
    // Still two, not four: what hung under the camera went with the first scene, although the
    // camera itself outlives it.
    EXPECT_EQ(children(camera).size(), 2u) << "built again on coming back";
}

TEST_F(ShipScene, MissingModelsAreLeftOutWithOneWarningEach) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    // Capture has to begin before the first update, where the missing files are met. The second
    // update shows that they are not reported again.
    support::LogCapture log;
    app.update();
    app.update();
    EXPECT_EQ(log.count(MISSING, "Object1/Ship01.bmd"), 1);
    EXPECT_EQ(log.count(MISSING, "Logo/kessa-letters.png"), 1);
    EXPECT_EQ(with<login::ShipScene>().size(), 1u) << "the root alone";
    EXPECT_TRUE(near(at(camera).translation, login::camera_place(Screen::Login, std::nullopt).eye));
}

TEST_F(ShipScene, LoginCameraSwitchMovesTheEye) {
    // Set before the first update, in which the login camera takes its place.
    env::Scoped cam("VORN_LOGIN_CAM", "0,0,0,0,1000,0");
    app.update();
    EXPECT_TRUE(near(at(camera).translation, {0, 0, -80000}));
    EXPECT_TRUE(near(at(camera).forward(), {0, 1, 0}));
    // The hands exist with their shadow settings even though no body models were written, so this
    // test needs no data files.
    const auto hands = with<assets::Shadow>();
    EXPECT_EQ(hands.size(), 2u);
    for (Entity k : hands) EXPECT_TRUE(app.world().get<assets::Shadow>(k).on) << "a moved camera may see the deck";
}

// From the scene's own camera the deck under the hands' feet, where their shadows would lie (5
// above their ground height), is below the picture in any window shape: they cast none, which
// spares two draws for each of their meshes every frame.
TEST_F(ShipScene, TheDeckHandsCastNoShadowBelowTheOwnCamerasPicture) {
    write_all();
    app.update();
    app.update();
    const auto& lens = app.world().get<engine::render::Projection>(camera);
    // The plain transform is enough for the view, since camera and ship scene are both under the
    // map root. The spot below is therefore built in the map's frame too, with the scene's -80000
    // added to the ground height.
    const glm::mat4 view = glm::inverse(at(camera).matrix());
    const auto hands = with<assets::Shadow>();
    ASSERT_EQ(hands.size(), 2u);
    for (Entity k : hands) {
        const assets::Shadow& s = app.world().get<assets::Shadow>(k);
        EXPECT_FALSE(s.on);
        // Checked with ASSERT because the ground height is dereferenced below.
        ASSERT_TRUE(s.ground);
        const glm::vec3 feet = at(k).translation;  // in the scene's space, 80000 under the map
        // The second distance looks 50 units further along the view, where a point stands higher
        // in the picture, so a shadow reaching back from the feet is covered as well.
        for (const float farther : {0.0f, 50.0f})
            for (const glm::vec2 window : {glm::vec2(1024, 768), glm::vec2(1920, 1080), glm::vec2(768, 1024)}) {
                const glm::vec4 spot(feet.x, feet.y + farther, -80000 + *s.ground + 5, 1);
                const glm::vec4 clip = lens.matrix(window) * view * spot;
                // Compared before the perspective divide: for a point in front of the camera w is
                // positive, so y < -w is the same as a normalised y below -1, under the bottom
                // edge.
                EXPECT_LT(clip.y, -clip.w) << "the shadow's spot " << farther << " beyond the feet is below the picture";
            }
    }
}

TEST_F(ShipScene, PropMaterialsByGlowAndFolder) {
    write_all();
    // Plain, glowing, plain: the middle mesh must come out additive while both its neighbours keep
    // the ordinary material. The same model goes into two folders, each with its own pictures, so
    // only the folder and the last argument of prop differ.
    const auto three = model_of({card(0, 1, 0, 1, "logo.jpg"), card(0, 1, 1, 2, "glow.jpg"), card(0, 1, 2, 3, "logo.jpg")});
    model("Logo/three.bmd", three);
    model("Object1/three.bmd", three);
    picture("Object1/logo.OZJ", 200, 200, 200);
    picture("Object1/glow.OZJ", 90, 90, 0);
    auto& w = app.world();
    // The commands are only queued. prop can return its entity at once, but the children and
    // materials are there to read only after queue.apply.
    engine::ecs::internal::CommandQueue queue;
    engine::ecs::Commands cmd(w, queue);
    assets::Loader loader{w.resource<assets::Meshes>(), w.resource<assets::Materials>(), w.resource<assets::Images>(),
                          w.resource<assets::Cache>()};
    const Entity parent = w.spawn(Transform{});
    const auto logo = login::prop(cmd, loader, parent, "Logo/three.bmd", Transform{}, glm::vec3(1), false, true, 1, true);
    const auto plain = login::prop(cmd, loader, parent, "Object1/three.bmd", Transform{}, glm::vec3(1), false, true, 1, false);
    // A model that is not in the folder gives an empty result, not an entity without meshes.
    EXPECT_FALSE(login::prop(cmd, loader, parent, "Object1/none.bmd", Transform{}, glm::vec3(1), false, false, 0, false));
    queue.apply(w);
    ASSERT_TRUE(logo && plain);
    const auto mat = [&](Entity e) { return w.get<engine::render::MeshMaterial3d>(e).material; };
    const auto logo_meshes = children(*logo), plain_meshes = children(*plain);
    ASSERT_EQ(logo_meshes.size(), 3u);
    ASSERT_EQ(plain_meshes.size(), 3u);
    const auto& store = w.resource<assets::Materials>();
    EXPECT_EQ(store.get(mat(logo_meshes[1])).alpha_mode, engine::render::AlphaMode::Add);
    EXPECT_EQ(store.get(mat(plain_meshes[1])).alpha_mode, engine::render::AlphaMode::Add);
    for (std::size_t i : {0u, 2u}) {
        EXPECT_FALSE(store.get(mat(logo_meshes[i])).fog_enabled) << "the logo material";
        // Asks the loader for the same picture again and compares handles. This holds because the
        // loader shares the app's cache and material store, so one picture keeps one material.
        EXPECT_EQ(mat(plain_meshes[i]), loader.material(data() / "Object1" / "logo.OZJ")) << "the model material";
    }
    EXPECT_TRUE(w.has<login::Scroll>(logo_meshes[1]));
    EXPECT_FALSE(w.has<login::Scroll>(plain_meshes[1])) << "glowing without scroll";
}

// [SECTION] The select scene

class SelectScene : public ShipScene {
protected:
    // Adds the two resources the select screen shares with other modules: Dim, which the open
    // create panel switches on, and Menu, whose enhanced_effects changes the slot lights.
    void SetUp() override {
        ShipScene::SetUp();
        app.insert_resource(select_forest::Dim{});
        app.insert_resource(menu::Menu{});
    }
    login::Front& front() { return app.world().resource<login::Front>(); }
    static net::CharInfo hero_named(std::string name, std::uint32_t class_ = 2) {
        net::CharInfo c;
        c.name = std::move(name);
        c.class_ = class_;
        c.level = 10;
        return c;
    }
    // Replaces the list with Hero0, Hero1 and so on. Equal counts give equal names, which lets a
    // test bring back an identical list.
    void list(std::size_t n) {
        front().chars.clear();
        for (std::size_t i = 0; i < n; ++i) front().chars.push_back(hero_named("Hero" + std::to_string(i)));
    }
    // Sorted by slot, as the query's order need not follow it. With slots filled from 0 without
    // gaps, figures()[i] is the figure in slot i.
    std::vector<std::pair<std::size_t, Entity>> figures() {
        std::vector<std::pair<std::size_t, Entity>> out;
        for (auto [e, c] : app.world().query<Entity, const login::SelectChar>()) out.emplace_back(c.slot, e);
        std::sort(out.begin(), out.end());
        return out;
    }
    // Counts everything below e at any depth, without e itself.
    std::size_t descendants(Entity e) {
        std::size_t n = 0;
        for (Entity c : children(e)) n += 1 + descendants(c);
        return n;
    }
};

TEST_F(SelectScene, StageAndClearingComeAndGoWithTheScreen) {
    write_all();
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // The second round shows that leaving clears the stage completely and coming back builds it
    // afresh. That is why each build line is expected twice in the log.
    for (int round = 0; round < 2; ++round) {
        go(Screen::Select);
        app.update();
        const auto stages = with<login::Stage>();
        ASSERT_EQ(stages.size(), 1u) << "round " << round;
        EXPECT_EQ(at(stages[0]).translation, glm::vec3(0, 0, -40000));
        EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(stages[0]).parent, map_root());
        // Ground, wall, 8 bushes, 12 trunks, 3 branches, 52 fern blades, 4 stones, 7 rays,
        // 24 motes and the two glow quads.
        EXPECT_EQ(descendants(stages[0]), 2u + 8 + 12 + 3 + 52 + 4 + 7 + 24 + 2);
        EXPECT_EQ(with<select_forest::Ray>().size(), 7u);
        EXPECT_EQ(with<select_forest::Mote>().size(), 24u);
        go(Screen::Login);
        EXPECT_TRUE(with<login::Stage>().empty());
        EXPECT_TRUE(with<select_forest::Mote>().empty());
    }
    EXPECT_EQ(log.count(SELECT_STAGE, 1619, 466, 140), 2);
    EXPECT_EQ(log.count(CLEARING, 12, 7, 13, 3, 8), 2);
    EXPECT_EQ(log.count(PICTURES_MISSING, "main_earth.OZJ, main_wood1.OZJ"), 2)
        << "one line per build names every missing picture";
}

TEST_F(SelectScene, GlowWithoutItsPictureIsLeftOutWithOneWarning) {
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    go(Screen::Select);
    list(1);
    // The glow belongs to the picked character, so without a choice its absence would prove
    // nothing. Three updates show that the missing picture is not reported each frame.
    front().chosen = true;
    for (int i = 0; i < 3; ++i) app.update();
    EXPECT_TRUE(with<login::Aurora>().empty());
    EXPECT_EQ(log.count(MISSING, "Skill/gmmzine.OZJ"), 1);
}

TEST_F(SelectScene, FiguresForOneToFiveCharacters) {
    write_all();
    go(Screen::Select);
    // The counts rise to the limit of five, pass it, then drop from 6 to 3, so surplus figures and
    // their plates must be removed as well as added. The last list has three names, which is why
    // Hero2 is looked for afterwards.
    for (std::size_t n : {1u, 2u, 5u, 6u, 3u}) {
        list(n);
        app.update();
        const auto f = figures();
        ASSERT_EQ(f.size(), std::min<std::size_t>(n, 5)) << n << " characters";
        EXPECT_EQ(with<login::Plate>().size(), 3 * f.size());
        for (auto [slot, e] : f) {
            EXPECT_TRUE(near(at(e).translation, {login::slot_x(slot), 200, -40000}));
            EXPECT_TRUE(near(at(e).scale, glm::vec3(1.2f)));
            EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(e).parent, map_root());
            EXPECT_TRUE(app.world().has<ambience::Rides>(e));
            EXPECT_TRUE(app.world().get<assets::Shadow>(e).on);
        }
    }
    const auto& texts = app.world().query<const engine::ui::Text, const login::PlateAt, const login::Plate>();
    std::set<std::string> seen;
    for (auto [t, w, p] : texts) seen.insert(t.text);
    EXPECT_TRUE(seen.contains("Hero2") && seen.contains("(Commoner)") && seen.contains("Dark Knight 10"));
}

TEST_F(SelectScene, FiguresComeBackWithTheSameListAfterLeaving) {
    write_all();
    go(Screen::Select);
    list(2);
    app.update();
    ASSERT_EQ(figures().size(), 2u);
    // The list does not change while away. Figures rebuilt only when the names differ would stay
    // missing here, so leaving must also forget which list was built.
    for (Screen away : {Screen::Login, Screen::Playing}) {
        go(away);
        EXPECT_TRUE(figures().empty());
        go(Screen::Select);
        app.update();
        EXPECT_EQ(figures().size(), 2u) << "the same names, the figures built again";
        EXPECT_EQ(with<login::Plate>().size(), 6u);
    }
}

TEST_F(SelectScene, ThePickedCharacterIsLitBrighter) {
    write_all();
    go(Screen::Select);
    list(3);
    app.update();
    // Looks the figure up again on each call, so no entity is kept across updates.
    const auto light = [&](std::size_t slot) { return app.world().get<assets::GroundLight>(figures()[slot].second).colour.r; };
    app.update();
    EXPECT_FLOAT_EQ(light(0), 0.8f) << "nobody chosen yet";
    front().chosen = true;
    front().picked = 1;
    app.world().resource<menu::Menu>().enhanced_effects = false;
    app.update();
    EXPECT_FLOAT_EQ(light(1), 1.4f);
    EXPECT_FLOAT_EQ(light(0), 0.4f);
    EXPECT_FLOAT_EQ(light(2), 0.4f);
    app.world().resource<menu::Menu>().enhanced_effects = true;
    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
    // Each update is 100 ms of game time, so the pulse moves between checks and only its range is
    // tested. The log is opened after the plain lights settled: slot 0 going from 0.4 to 0.3 is
    // one line, while the moving light of slot 1 gives none.
    for (int i = 0; i < 8; ++i) {
        app.update();
        EXPECT_GE(light(1), 1.4f);
        EXPECT_LE(light(1), 1.9f);
        EXPECT_FLOAT_EQ(light(0), 0.3f);
    }
    EXPECT_EQ(log.count(SLOT_LIGHT, 1), 0) << "the pulse is not logged every frame";
    EXPECT_EQ(log.count(SLOT_LIGHT, 0, 0.3), 1);
}

TEST_F(SelectScene, RidersStandHigherAndSomeCastNoShadow) {
    write_all();
    go(Screen::Select);
    list(2);
    // Set before the update that builds the figures. Index 3 raises its rider by 30; index 2 rides
    // without a lift and casts no shadow.
    front().chars[0].worn[8] = net::Worn{3, 13};
    front().chars[1].worn[8] = net::Worn{2, 13};
    app.update();
    const auto f = figures();
    EXPECT_FLOAT_EQ(at(f[0].second).translation.z, -40000 + 30);
    EXPECT_FALSE(app.world().get<assets::Shadow>(f[1].second).on);
    // The plate's height counts from the figure it follows, so the lift is taken off: 30 + 250 and
    // 0 + 280 both put the plates 280 above the stage.
    for (auto [w, p] : app.world().query<const login::PlateAt, const login::Plate>())
        EXPECT_FLOAT_EQ(w.height, w.follow == f[0].second ? 250 : 280) << "280 over riders, less the lift";
}

TEST_F(SelectScene, CreatePanelHidesPlatesDimsTheForestAndTurnsTheGlowOff) {
    write_all();
    go(Screen::Select);
    list(2);
    front().chosen = true;
    app.update();
    app.update();
    // The marker argument only selects the component type. Counting what is not Hidden, rather
    // than what exists, tells hiding from removal.
    const auto shown = [&](auto marker) {
        std::size_t n = 0;
        for (auto [v, m] : app.world().query<const Visibility, const decltype(marker)>()) n += v != Visibility::Hidden;
        return n;
    };
    EXPECT_EQ(shown(login::Plate{}), 6u);
    EXPECT_EQ(shown(login::Aurora{}), 2u);
    front().create_open = true;
    app.update();
    EXPECT_EQ(shown(login::Plate{}), 0u);
    EXPECT_EQ(shown(login::Aurora{}), 0u);
    EXPECT_TRUE(app.world().resource<select_forest::Dim>().on);
    front().create_open = false;
    app.update();
    EXPECT_EQ(shown(login::Plate{}), 6u);
    EXPECT_FALSE(app.world().resource<select_forest::Dim>().on);
    const auto auroras = with<login::Aurora>();
    ASSERT_EQ(auroras.size(), 2u);
    // The quads are part of the stage, so they lie 8 above its ground in its own space, whereas
    // the figures carry the full -40000 in the map's frame.
    EXPECT_TRUE(near(at(auroras[0]).translation, {login::slot_x(0), 200, 8}));
}

TEST_F(SelectScene, FacePreviewFollowsTheCreatePanelAndClass) {
    write_all();
    go(Screen::Select);
    list(1);
    // The face camera comes with the select screen and stays for the whole visit; opening the
    // panel only switches it on.
    const auto face_cam = with<login::FaceCam>();
    ASSERT_EQ(face_cam.size(), 1u);
    // Fetches the camera component anew on each call, so every check after an update reads the
    // current state.
    const auto& cam = [&]() -> const engine::render::Camera& { return app.world().get<engine::render::Camera>(face_cam[0]); };
    app.update();
    EXPECT_FALSE(cam().is_active);
    EXPECT_TRUE(with<login::Face>().empty());

    front().create_open = true;
    // Fully slid in. With a slide below about 0.29 the preview would stay off even with the panel
    // open.
    front().create_slide = 1;
    front().class_ = 0;
    app.update();
    app.update();
    EXPECT_TRUE(cam().is_active);
    ASSERT_TRUE(cam().viewport);
    auto faces = with<login::Face>();
    ASSERT_EQ(faces.size(), 1u);
    EXPECT_EQ(app.world().get<login::Face>(faces[0]).class_, 0);
    EXPECT_FLOAT_EQ(at(faces[0]).scale.x, 5.9f);
    // The layer has to be on the meshes themselves, since those are what is drawn. It matches them
    // to the face camera and keeps the face out of the main picture.
    for (Entity m : children(faces[0]))
        EXPECT_EQ(app.world().get<engine::render::RenderLayers>(m).mask, engine::render::RenderLayers::layer(2).mask);

    // Class 8 leads to face 2, whose model is NewFace03. Exactly one face after a single update
    // means the old one leaves in the frame the new one comes.
    front().class_ = 8;
    app.update();
    faces = with<login::Face>();
    ASSERT_EQ(faces.size(), 1u) << "the face is replaced within one frame";
    EXPECT_EQ(app.world().get<login::Face>(faces[0]).class_, 2);

    front().class_ = 4;  // no NewFace02 in the data folder: the preview stays empty
    app.update();
    EXPECT_TRUE(with<login::Face>().empty());

    front().create_open = false;
    app.update();
    EXPECT_FALSE(cam().is_active);
    EXPECT_TRUE(with<login::Face>().empty());
}

}  // namespace
