// End to end: the client's plug-ins with the world map's, offscreen, on the sample data folder's
// world and interface pictures against the test server's small world. Tab in the world opens the
// window over the map, with the world's picture, its NPC and gate marks and the hero in the
// middle; Tab shuts it again.
// Skipped when no GL context can be created. The window is kept as a picture in the build
// folder (mapview-TabOpensTheWorldMapOverTheSampleWorld.png).
#include <fmt/format.h>

#include "engine/input/input.hpp"
#include "engine/render/screenshot.hpp"
#include "hud/plugin.hpp"
#include "mapview/mapview.hpp"
#include "mapview/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/screen/capture.hpp"
#include "support/server/test_server.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "ui/panes.hpp"
#include "ui/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using engine::input::KeyCode;
using engine::input::NamedKey;

class Client : public ClientFolder {
protected:
    // The sample's world and interface pictures over the folder's plain hero: the sample's
    // figures, items and sounds would only make the run slower.
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        sample::internal::Sink sink(root);
        sample::internal::world(sink);
        sample::internal::interface(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    // A sanitizer build takes its time to load the sample's world.
    bool enter(const testserver::Server& server) {
        const bool made = support::client_app(app, "world map end to end", 640, 480, server,
                                              [](engine::app::App& a) {
                                                  a.add_plugins(hud::HudPlugin{});
                                                  a.add_plugins(ui::UiPlugin{});
                                                  a.add_plugins(mapview::MapViewPlugin{});
                                              });
        return made && support::until_in_world(app);
    }
    bool is_open() { return app.world().resource<ui::Panes>().is_open(mapview::PANE); }

    engine::app::App app;
};

// The window's pixel at a virtual point (the window is 640 x 480 at scale 1).
const std::uint8_t* px(const engine::render::Image& im, glm::vec2 v) {
    const auto x = std::uint32_t(v.x), y = std::uint32_t(v.y);
    return &im.rgba[(std::size_t(y) * im.width + x) * 4];
}
bool yellowish(const std::uint8_t* p) { return p[0] > 200 && p[1] > 170 && p[2] + 60 < p[0]; }
bool bluish(const std::uint8_t* p) { return p[2] > 150 && p[2] > p[0] + 60; }
std::string rgb(const std::uint8_t* p) { return fmt::format("({}, {}, {})", p[0], p[1], p[2]); }

TEST_F(Client, TabOpensTheWorldMapOverTheSampleWorld) {
    auto server = testserver::start_small_world();
    ENTERED_OR_SKIP(enter(*server));
    const auto before = support::capture(app);
    support::press(app, NamedKey::Tab, KeyCode::Tab);
    ASSERT_TRUE(is_open()) << "Tab opens the world map";
    const auto& mini = app.world().resource<mapview::MiniMap>();
    EXPECT_EQ(mini.world, 1u);
    EXPECT_FALSE(mini.generated) << "the sample's own picture of map 0";
    EXPECT_EQ(mini.marks.size(), 4u);
    app.update();
    const auto shot = support::capture_kept(app, "mapview");
    ASSERT_EQ(shot.width, 640u);

    // Where the marks stand: around the hero, at the view's centre.
    glm::vec2 hero{0};
    for (const auto& t : app.world().query<const engine::render::Transform, engine::ecs::With<player::Player>>())
        hero = glm::vec2(t.translation.x, t.translation.y) / 100.0f;
    const mapview::View view;
    const glm::vec2 smith = mapview::screen_point(view, hero, {128.5f, 121.5f});
    const glm::vec2 gate = mapview::screen_point(view, hero, {130.5f, 104.5f});
    EXPECT_TRUE(yellowish(px(shot, smith))) << "the smith's mark at " << smith.x << "," << smith.y << ": "
                                            << rgb(px(shot, smith));
    // The gate's ring: its middle is clear, its band lies a third of its size out.
    EXPECT_TRUE(bluish(px(shot, gate + glm::vec2(0, 10)))) << "the gate's mark at " << gate.x << "," << gate.y << ": "
                                                          << rgb(px(shot, gate + glm::vec2(0, 10)));
    EXPECT_FALSE(bluish(px(shot, gate))) << "its middle is clear: " << rgb(px(shot, gate));
    // The legend's dark panel stands where the world was.
    const glm::vec2 legend{140, 115};
    EXPECT_LT(int(px(shot, legend)[1]) + 60, int(px(before, legend)[1])) << rgb(px(shot, legend)) << " over "
                                                                        << rgb(px(before, legend));

    support::press(app, NamedKey::Tab, KeyCode::Tab);
    EXPECT_FALSE(is_open()) << "Tab again shuts it";
    app.update();
    const auto roots = app.world().query<engine::ecs::Entity, engine::ecs::With<mapview::MapRoot>>().count();
    EXPECT_EQ(roots, 0u);
}

}  // namespace
