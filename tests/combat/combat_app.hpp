// The fighting's plug-in in a headless app on the playing screen: a flat map whose tile (50, 51)
// is safe, a loose line, the hero at (50, 50) standing on its tile's centre, the keyboard and
// mouse button states, and frames of 40 ms (one effect tick).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "combat/pacing.hpp"
#include "combat/plugin.hpp"
#include "combat/pk.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "engine/input/input.hpp"
#include "engine/render/transform.hpp"
#include "net/net.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/windows/windows.hpp"
#include "vocab/world/map.hpp"

namespace combat_test {

using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
namespace input = engine::input;

// Base for tests that drive the real plug-in: a test changes the hero or a resource, calls
// frame(), then looks at the packets, messages and components that result.
class CombatApp : public ::testing::Test {
protected:
    engine::app::App app;
    net::Net::Loose loose = net::Net::loose();
    Entity hero;

    // The order counts: the resources are in place before the plug-in is added, and the hero is
    // spawned last. A fixture that needs other plug-ins can override this and put its own between
    // stage() and enter().
    void SetUp() override {
        stage();
        app.add_plugins(combat::CombatPlugin{});
        enter();
    }
    // The app up to the plug-ins under test, and the hero after them.
    void stage() {
        app.add_plugins(engine::app::HeadlessPlugins());
        // Time comes from the number of updates and not from the wall clock, so frame(25) is
        // exactly one second on any machine.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.insert_state(login::Screen::Playing);
        world::Map map;
        map.terrain.attr.assign(256 * 256, 0);
        // The grid is stored row by row, so a tile's index is x + 256 * y.
        map.terrain.attr[50 + 256 * 51] = 1;
        map.root = app.world().spawn(engine::render::Transform{});
        app.insert_resource(std::move(map));
        app.init_resource<actors::Actors>();
        app.init_resource<hud::Stats>();
        app.init_resource<menu::Menu>();
        app.init_resource<inventory::Inventory>();
        app.init_resource<windows::Open>();
        app.init_resource<input::ButtonInput<input::KeyCode>>();
        app.init_resource<input::ButtonInput<input::MouseButton>>();
        loose.in_world->store(true);
        // The net is moved into the app here, while loose keeps the receiving end and the in-world
        // flag. Tests read packets through loose.packets and must not use loose.net after this.
        app.insert_resource(online::Server{std::move(loose.net)});
    }
    void enter() {
        player::Player p;
        p.tile = {50, 50};
        assets::Animated anim;
        anim.action = 1;
        hero = w().spawn(std::move(p), engine::render::Transform::from_translation(player::tile_centre(50, 50, 0)), anim);
        // One frame runs and its packets are thrown away, so a test starts with an empty line.
        frame();
        (void)sent();
    }

    engine::ecs::World& w() { return app.world(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }
    // Looks the component up anew and dereferences it unchecked, so enter() must have run first.
    player::Player& hero_() { return *w().get_mut<player::Player>(hero); }
    assets::Animated& anim() { return *w().get_mut<assets::Animated>(hero); }
    // Only queues the event, which the systems see in the next frame().
    void feed(net::Event e) { w().write_message(online::NetEvent{std::move(e)}); }
    template <class T>
    T& res() {
        return w().resource<T>();
    }
    // An actor in view, registered by its id.
    Entity actor(actors::Actor a, std::optional<assets::Animated> anim = assets::Animated{}) {
        // Both are copied out first because the actor is moved into the world just below.
        const player::Tile t = a.tile;
        const std::uint16_t id = a.id;
        const Entity e = w().spawn(std::move(a), engine::render::Transform::from_translation(player::tile_centre(t.x, t.y, 0)));
        if (anim) w().insert(e, std::move(*anim));
        // The hero's attack and talk fields hold ids, so an actor missing from this table cannot
        // be found as a target.
        res<actors::Actors>().by_id[id] = e;
        return e;
    }
    static actors::Actor monster(std::uint16_t id, player::Tile tile) {
        actors::Actor a;
        a.id = id;
        a.kind = 3;
        a.name = "Bull";
        a.fighter = true;
        a.tile = tile;
        return a;
    }
    // The messages of the last two frames.
    template <class M>
    std::vector<M> messages() {
        std::vector<M> out;
        auto& q = w().resource<engine::ecs::Messages<M>>();
        // The older buffer goes first, which makes back() the latest message.
        for (auto& e : q.older()) out.push_back(e.value);
        for (auto& e : q.newer()) out.push_back(e.value);
        return out;
    }
    Bytes next_sent() {
        auto p = loose.packets.try_recv();
        return p ? *p : Bytes{};
    }
    std::vector<Bytes> sent() {
        std::vector<Bytes> out;
        while (auto p = loose.packets.try_recv()) out.push_back(std::move(*p));
        return out;
    }
    // The attack requests among what was sent.
    std::vector<Bytes> attacks() {
        std::vector<Bytes> out;
        // This empties the line as well, so packets of other kinds are lost to a later sent().
        // Byte 2 is the request's code, after the packet type and the length.
        for (Bytes& b : sent())
            if (b.size() > 2 && b[2] == 0x11) out.push_back(std::move(b));
        return out;
    }
};

}  // namespace combat_test
