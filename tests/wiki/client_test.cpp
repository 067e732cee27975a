// End to end: the client's plug-ins with the wiki's, help's and sharing's, offscreen, against
// the test server's small world and a web front that shares the character. Entering the world
// asks the front (the tag then rides on every page address), N arms the look-up with the eye
// cursor and the gold box over the bar's Menu button, F1 opens the help window, and the box
// frames the command window (D), which stands lifted among the windows.
// Skipped when no GL context can be created. The screen is kept in the build folder
// (wiki-LookUpAndHelpInTheWorld.png).
#include <fmt/format.h>

#include "engine/input/input.hpp"
#include "actors/plugin.hpp"
#include "cmdwin/plugin.hpp"
#include "help/plugin.hpp"
#include "monsters/look.hpp"
#include "hud/plugin.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "support/server/small_server.hpp"
#include "support/server/world.hpp"
#include "tests/ui/toolkit.hpp"
#include "ui/panes.hpp"
#include "ui/plugin.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/player/player.hpp"
#include "engine/render/camera.hpp"
#include "wiki/plugin.hpp"
#include "wiki/wiki.hpp"
#include "wikisync/plugin.hpp"
#include "wikisync/wikisync.hpp"
#include "wikizones/plugin.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using engine::input::KeyCode;
using engine::input::NamedKey;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        // The world's Hound (monster 1) needs a model to be shown.
        const auto look = monsters::look(1);
        ASSERT_TRUE(look);
        tf::write(data() / std::string(look->model), tf::bmd10(tf::tiny_model()));
        toolkit_test::write_pictures(data());  // so the command window draws its frame
        wiki_front = testhttp::Server::start([](const testhttp::Request& r) {
                         if (r.path == "/version") return testhttp::Reply{200, ""};
                         if (r.path == "/wiki-sync") return testhttp::Reply{200, "on\n"};
                         return testhttp::Reply{404, ""};
                     }).value();
        set("VORN_FRONT", wiki_front->host_port());
        set("VORN_OFFSCREEN", "1");
    }
    bool enter(const testserver::Server& server) {
        const bool made = support::client_app(app, "wiki end to end", 640, 480, server, [](engine::app::App& a) {
            a.add_plugins(actors::ActorsPlugin{});
            a.add_plugins(hud::HudPlugin{});
            a.add_plugins(ui::UiPlugin{});
            if (!a.world().has_resource<menu::Menu>()) a.init_resource<menu::Menu>();
            if (!a.world().has_resource<chat::ChatLog>()) a.init_resource<chat::ChatLog>();
            a.add_plugins(help::HelpPlugin{});
            a.add_plugins(cmdwin::CommandPlugin{});
            a.add_plugins(wiki::WikiPlugin{});
            a.add_plugins(wikizones::WikiZonesPlugin{});
            a.add_plugins(wikisync::WikiSyncPlugin{});
        });
        return made && support::until_in_world(app);
    }
    engine::app::App app;
    std::unique_ptr<testhttp::Server> wiki_front;
};

TEST_F(Client, LookUpAndHelpInTheWorld) {
    auto server = testserver::start_small_world();
    ENTERED_OR_SKIP(enter(*server));

    const auto tag = [&] { return app.world().resource<menu::Menu>().wiki_tag; };
    ASSERT_TRUE(support::until(app, [&] { return tag().has_value(); })) << "the front shares Knight";
    EXPECT_EQ(tag(), "50x:Knight");
    EXPECT_EQ(app.world().resource<menu::Menu>().wiki_shared, std::optional<bool>(true));
    std::optional<testhttp::Request> sync;
    for (const auto& r : wiki_front->requests())
        if (r.path == "/wiki-sync") sync = r;
    ASSERT_TRUE(sync);
    EXPECT_EQ(sync->method, "POST");
    EXPECT_TRUE(sync->body.starts_with("hero\n"));
    EXPECT_TRUE(sync->body.ends_with("\n50x\nKnight\nstatus"));

    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
        (void)w;
        app.world().get_mut<engine::window::Window>(e)->physical_cursor = glm::vec2{624, 450};  // the bar's Menu button
    }
    support::press(app, {.key_code = KeyCode::KeyN, .logical_key = engine::input::Key::character("n"), .text = "n"});
    ASSERT_TRUE(app.world().resource<wiki::Lookup>().armed);
    support::press(app, NamedKey::F1, KeyCode::F1);
    EXPECT_TRUE(app.world().resource<ui::Panes>().is_open("help"));
    app.update();
    const auto shot = support::capture_kept(app, "wiki");
    const wiki::Entry* zone = app.world().resource<wiki::Under>().try_get("zone");
    ASSERT_TRUE(zone);
    EXPECT_EQ(zone->label, "Menu");
    // The gold box's left border on the button's left edge, over the bar's (here white) ground.
    const std::uint8_t* px = &shot.rgba[(std::size_t(450) * shot.width + 610) * 4];
    EXPECT_GT(px[0], 240) << fmt::format("({}, {}, {})", px[0], px[1], px[2]);
    EXPECT_GT(px[1], 200);  // linear gold (1, 0.82, 0.39) shows as about (255, 232, 168)
    EXPECT_LT(px[2], 200);

    // The command window, open over the help window: the gold box at its left edge.
    support::press(app, {.key_code = KeyCode::KeyD, .logical_key = engine::input::Key::character("d"), .text = "d"});
    ASSERT_TRUE(app.world().resource<ui::Panes>().is_open("command"));
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
        (void)w;
        app.world().get_mut<engine::window::Window>(e)->physical_cursor = glm::vec2{470, 300};
    }
    app.update();
    const auto framed = support::capture_kept(app, "wiki-command");
    const std::uint8_t* edge = &framed.rgba[(std::size_t(300) * framed.width + 450) * 4];
    EXPECT_GT(edge[0], 240) << fmt::format("({}, {}, {})", edge[0], edge[1], edge[2]);
    EXPECT_GT(edge[1], 200);
    EXPECT_LT(edge[2], 200);
    support::press(app, {.key_code = KeyCode::KeyD, .logical_key = engine::input::Key::character("d"), .text = "d"});

    // Bare ground: the yellow outlines of the 3 x 3 tiles under the pointer.
    support::press(app, NamedKey::F1, KeyCode::F1);
    support::press(app, NamedKey::F1, KeyCode::F1);
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) {
        (void)w;
        app.world().get_mut<engine::window::Window>(e)->physical_cursor = glm::vec2{400, 150};
    }
    app.update();
    const auto ground = support::capture_kept(app, "wiki-ground");
    std::size_t yellow = 0;
    for (std::size_t i = 0; i + 3 < ground.rgba.size(); i += 4)
        if (ground.rgba[i] > 220 && ground.rgba[i + 1] > 200 && ground.rgba[i + 2] < 90) ++yellow;
    EXPECT_GT(yellow, 200u) << "the ground tile's outlines";
    EXPECT_TRUE(app.world().resource<wiki::Lookup>().armed);

    // A click on the Hound opens its page, with the share tag (offscreen: the link in chat).
    engine::ecs::Entity window;
    glm::vec2 size{0};
    for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>())
        window = e, size = {w.width(), w.height()};
    const auto hound_here = [&] {
        for (const actors::Actor& a : app.world().query<const actors::Actor>())
            if (a.name == "Hound") return true;
        return false;
    };
    ASSERT_TRUE(support::until(app, hound_here)) << "the world's Hound comes into view";
    std::optional<glm::vec2> at;
    for (auto [a, t] : app.world().query<const actors::Actor, const engine::render::Transform>()) {
        if (a.name != "Hound") continue;
        for (auto [cam, proj] : app.world().query<const engine::render::Transform, const engine::render::Projection,
                                                  engine::ecs::With<player::OrbitCam>>())
            at = engine::render::world_to_viewport(proj.matrix(size), cam.matrix(), size, t.translation + glm::vec3(0, 0, 40));
    }
    ASSERT_TRUE(at) << "the Hound in view";
    app.world().get_mut<engine::window::Window>(window)->physical_cursor = *at;
    app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left,
                                                              engine::input::ButtonState::Pressed, window});
    app.update();
    app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Left,
                                                              engine::input::ButtonState::Released, window});
    app.update();
    EXPECT_FALSE(app.world().resource<wiki::Lookup>().armed);
    bool linked = false;
    for (const std::string& line : app.world().resource<chat::ChatLog>().tail(5))
        linked = linked || line.find("/go.html?m=1&sync=50x:Knight") != std::string::npos;
    EXPECT_TRUE(linked) << "the Hound's page";
}

}  // namespace
