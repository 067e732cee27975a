// A headless app with one hero and its orbit camera on a flat open map, a loose server line
// whose queued packets the test reads, and the hero's server and control systems stepped at
// a fixed frame time.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "vocab/audio/sfx.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "net/net.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "assets/animated.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/stance.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"
#include "player/systems.hpp"
#include "player/walk.hpp"
#include "vocab/world/map.hpp"
#include "vocab/world/world.hpp"

namespace hero_test {

using Bytes = std::vector<std::uint8_t>;

// Tests derive from this fixture, queue events or input, step frames and then read the hero, the
// camera or the packets sent.
class HeroApp : public ::testing::Test {
protected:
    void SetUp() override {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Each update moves the clock by exactly 40 ms whatever the real time, so 25 frames make
        // one second and timed behaviour repeats exactly.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        // The plugins that would normally register these messages are not added, so the ones the
        // hero's systems use are registered here before any system runs.
        app.add_message<online::NetEvent>();
        app.add_message<world::MapSwitched>();
        app.add_message<audio::Sfx>();
        engine::input::add_input_messages(app);
        app.init_resource<player::Press>();
        app.init_resource<player::ClickQueue>();
        app.init_resource<player::MoveMarker>();
        app.init_resource<player::HoveredOperate>();
        world::Map map;
        map.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(map));
        // The loose line has no server behind it. Its net half moves into the Server resource
        // below, while the packet queue and the in_world flag stay with the fixture, so line->net
        // must not be used after SetUp.
        line.emplace(net::Net::loose());
        line->in_world->store(true);
        app.insert_resource(online::Server{std::move(line->net)});
        app.init_resource<player::Rtt>();
        hero = app.world().spawn(player::Player{}, engine::render::Transform::from_translation(player::tile_centre(10, 10, 0)));
        // The tile has to agree with the Transform above: tile (10, 10) has its centre at (1050,
        // 1050).
        app.world().get_mut<player::Player>(hero)->tile = {10, 10};
        app.world().get_mut<player::Player>(hero)->safe = false;
        cam = app.world().spawn(engine::render::Transform{}, player::OrbitCam{}, engine::render::Projection{});
        // The chain makes server events take effect before control runs in the same frame, so the
        // camera follows the hero's newest position.
        app.add_systems(engine::app::Update, engine::ecs::systems(player::on_server, player::control).chain());
    }

    player::Player& rec() { return *app.world().get_mut<player::Player>(hero); }
    glm::vec3 at() { return app.world().get<engine::render::Transform>(hero).translation; }
    world::Map& map() { return app.world().resource<world::Map>(); }
    void event(net::Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    // The server echoes one step of the hero.
    void echo() { event(net::Event{net::Event::Raw{{0xC1, 0x09, 0xD4, 0x02, 0x00, 10, 10, 0, 0}}}); }
    // Every packet queued since the last call.
    std::vector<Bytes> sent() {
        // Taking packets out empties the queue, so a call whose result is dropped clears what
        // earlier steps sent. With nothing queued the list is empty; the call does not wait.
        std::vector<Bytes> out;
        while (auto p = line->packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }

    engine::app::App app;
    std::optional<net::Net::Loose> line;
    engine::ecs::Entity hero, cam;
};

}  // namespace hero_test
