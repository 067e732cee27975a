// The pings' plug-in in a headless app on the playing screen: flat ground of map 3, the hero
// "Ayla" on tile (128, 128) under the orbit camera, a 640 x 480 window at scale 1, a loose line
// whose packets the test reads, and frames of 100 ms. Party members are set by name.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/input/input.hpp"
#include "engine/render/plugin.hpp"
#include "engine/window/window.hpp"
#include "net/net.hpp"
#include "pings/plugin.hpp"
#include "pings/systems.hpp"
#include "ui/panes.hpp"
#include "vocab/login/screen.hpp"

namespace pings_test {

using Bytes = std::vector<std::uint8_t>;
using engine::ecs::Entity;
namespace input = engine::input;

inline constexpr std::uint16_t MAP = 3;
inline constexpr glm::ivec2 HERO{128, 128};

// A public chat frame (C1 00) from `name` saying `text`.
inline Bytes chat_frame(std::string_view name, std::string_view text) {
    Bytes f{0xC1, 0, 0x00};
    for (std::size_t i = 0; i < 10; ++i) f.push_back(i < name.size() ? std::uint8_t(name[i]) : 0);
    f.insert(f.end(), text.begin(), text.end());
    f.push_back(0);
    f[1] = std::uint8_t(f.size());
    return f;
}

// Resource: the chimes asked for, counted at the end of every frame.
struct Heard {
    std::size_t chimes = 0;
};

class PingsApp : public ::testing::Test {
protected:
    engine::app::App app;
    net::Net::Loose loose = net::Net::loose();
    Entity hero, camera, window;

    void SetUp() override {
        app.add_plugins(engine::render::HeadlessPlugins());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        app.insert_state(login::Screen::Playing);
        app.init_resource<assets::Cache>();
        app.init_resource<ui::Panes>();
        app.init_resource<party::Party>();
        app.init_resource<hud::Stats>();
        w().resource<hud::Stats>().name = "Ayla";
        world::Map map;
        map.number = map.info.map = MAP;
        map.terrain.attr.assign(65536, 0);
        map.root = w().spawn(engine::render::Transform{});
        app.insert_resource(std::move(map));
        engine::window::Window win;
        win.resolution = engine::window::WindowResolution::logical(640, 480);
        window = w().spawn(std::move(win), engine::window::PrimaryWindow{});
        player::Player p;
        p.tile = {HERO.x, HERO.y};
        const glm::vec3 at = player::tile_centre(HERO.x, HERO.y, 0);
        hero = w().spawn(std::move(p), engine::render::Transform::from_translation(at));
        engine::render::Perspective lens;  // the hero's camera's
        lens.fov_y = 0.5323254f;
        lens.near = 20;
        lens.far = 3500;
        camera = w().spawn(player::cam_at(at, player::OrbitCam{}.yaw, 1300), engine::render::Projection{lens},
                           player::OrbitCam{});
        loose.in_world->store(true);
        app.insert_resource(online::Server{std::move(loose.net)});
        app.add_plugins(pings::PingsPlugin{});
        app.init_resource<Heard>();
        app.add_systems(engine::app::Last, [](engine::ecs::MessageReader<audio::Sfx> sfx, engine::ecs::ResMut<Heard> out) {
            for (const audio::Sfx& s : sfx.read()) out->chimes += s.path == pings::CHIME;
        });
        frame();
    }

    engine::ecs::World& w() { return app.world(); }
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) app.update();
    }
    float now() { return w().resource<engine::time::Time<>>().elapsed_secs(); }
    pings::Marks& marks() { return w().resource<pings::Marks>(); }
    void party(std::vector<std::string> names) {
        auto& p = w().resource<party::Party>();
        p.members.clear();
        for (auto& n : names) {
            party::Member m;
            m.name = std::move(n);
            p.members.push_back(std::move(m));
        }
    }
    void place(int x, int y, bool pin = false) { w().write_message(pings::Place{x, y, pin}); }
    void hear(std::string_view name, std::string_view text) {
        w().write_message(online::NetEvent{net::Event{net::Event::Raw{chat_frame(name, text)}}});
    }
    // The chat texts sent since the last call.
    std::vector<std::string> said() {
        std::vector<std::string> out;
        while (auto p = loose.packets.try_recv()) {
            const Bytes& f = *p;
            if (f.size() < 14 || f[2] != 0x00) continue;
            std::string t;
            for (std::size_t i = 13; i < f.size() && f[i] != 0; ++i) t.push_back(char(f[i]));
            out.push_back(t);
        }
        return out;
    }
    // The chimes asked for since the last call.
    std::size_t chimes() { return std::exchange(w().resource<Heard>().chimes, 0); }
    template <class C>
    std::size_t count() {
        return w().query<Entity, engine::ecs::With<C>>().count();
    }
};

}  // namespace pings_test
