// The aim on the ground drawn offscreen: an area aim dragged up from the pad shows its gold
// outline on the flat ground ahead of the hero, and the same aim dragged back as a teleport
// onto its pad turns red. The pictures stay as aim-area.png and aim-area-cancelled.png in the
// build folder.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>

#include <glm/gtc/quaternion.hpp>

#include "aim_touch/aim_touch.hpp"
#include "playing.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "skills/skills.hpp"
#include "support/formats/formats.hpp"
#include "support/paths/paths.hpp"
#include "support/screen/capture.hpp"
#include "vocab/player/player.hpp"

namespace {

using namespace aim_touch;

// Pixels of each colour in one picture. They mean something only against a count taken before the
// aim was shown.
struct Counted {
    int gold = 0, red = 0;
};
// Steps through the RGBA bytes four at a time and ignores alpha. Gold needs green above 170 and
// red needs it below 120, so no pixel counts as both, and a white one counts as neither because
// its blue is too high.
Counted count(const engine::render::Image& im) {
    Counted c;
    for (std::size_t i = 0; i + 3 < im.rgba.size(); i += 4) {
        const int r = im.rgba[i], g = im.rgba[i + 1], b = im.rgba[i + 2];
        if (r > 200 && g > 170 && b < 150) ++c.gold;
        if (r > 200 && g < 120 && b < 120) ++c.red;
    }
    return c;
}

void save(const engine::render::Image& im, const char* name) {
    test_formats::Pic p{im.width, im.height, im.rgba};
    const auto bytes = test_formats::png(p);
    std::ofstream(std::filesystem::path(support::binary_dir()) / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

TEST(AimRender, AnAreaShowsGoldOnTheGroundAndTurnsRedBackOnItsPad) {
    engine::app::App app;
    // The skip returns from the test body, so nothing below runs without a window.
    if (!support::open_window(app, "aim")) GTEST_SKIP() << "no GL context here";
    aim_test::playing(app);
    auto& w = app.world();
    world::Map map;
    map.terrain.attr.assign(65536, 0);
    engine::render::Transform turn;
    // A turn of -90 degrees about x, which carries the map's z axis onto the engine's y axis.
    turn.rotation = glm::quat(0.70710677f, -0.70710677f, 0.0f, 0.0f);
    map.root = w.spawn(turn, engine::render::Visibility::Inherited);
    // Copied out first, because the map is moved into the app on the next line and the entities
    // spawned later still need its root.
    const engine::ecs::Entity root = map.root;
    app.insert_resource(std::move(map));
    const glm::vec3 at = player::tile_centre(128, 128, 0);
    w.spawn(player::Player{}, engine::render::Transform::from_translation(at), engine::ecs::ChildOf{root});
    engine::render::Perspective lens;
    lens.fov_y = 0.5323254f;
    lens.near = 20;
    lens.far = 3500;
    engine::render::Camera cam;
    // One sample a pixel, so the edges of the outline are not averaged with the ground and keep
    // colours that pass the thresholds.
    cam.msaa_samples = 1;
    w.spawn(player::cam_at(at, player::OrbitCam{}.yaw, 1300), engine::render::Projection{lens}, cam,
            engine::render::Camera3d{}, player::OrbitCam{}, engine::ecs::ChildOf{root});
    app.add_systems(engine::app::Update, draw);
    app.update();
    app.update();
    // The baseline: gold or red pixels already in the scene are taken off both later counts.
    const Counted before = count(support::capture(app));

    Aiming& a = w.resource<Aiming>();
    a.shape = {Shape::Area, 0, 1.5f, 6, 8};
    a.finger = 3;
    a.start = a.pad_at = {320, 400};
    a.pad_radius = 12;
    // 100 pixels above the pad's centre, far outside its radius of 12, so the aim is live.
    a.at = {320, 300};
    a.moved = true;
    app.update();
    const engine::render::Image shot = support::capture(app);
    save(shot, "aim-area.png");
    const Counted area = count(shot);
    EXPECT_GT(area.gold, before.gold + 200) << "the gold outline on the ground";

    a.shape = {Shape::Teleport, 0, 8, 8, 8};
    // 5 pixels right and 2 up from the pad's centre is about 5.4 away, inside the radius of 12, so
    // the teleport counts as cancelled.
    a.at = {325, 398};
    app.update();
    const engine::render::Image back = support::capture(app);
    save(back, "aim-area-cancelled.png");
    EXPECT_GT(count(back).red, before.red + 200) << "the warning colours";
}

}  // namespace
