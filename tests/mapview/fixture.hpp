// The world map plug-in in the toolkit's headless app: a 640 x 480 window at scale 1 (virtual
// units are window pixels), the map window's pictures in the data folder (each a solid colour
// of its stored size; the close picture's two frames differ), map 0 of world 1 with an open
// walk grid, the hero "Ayla" on tile position (128.5, 128.5), and a clock that moves 100 ms a
// frame unless a test says otherwise.
#pragma once

#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/time/time.hpp"
#include "mapview/mapview.hpp"
#include "mapview/picture.hpp"
#include "mapview/plugin.hpp"
#include "mapview/systems.hpp"
#include "support/http/test_http.hpp"
#include "tests/ui/toolkit.hpp"

namespace mapview_test {

using engine::ecs::Entity;
namespace tf = test_formats;

// clang-format off
inline const std::vector<toolkit_test::Picture> MAP_PICTURES = {
    {"mini_map_ui_npc.OZT", 15, 15, 240, 220, 0},
    {"mini_map_ui_portal.OZT", 30, 30, 0, 90, 250},
    {"mini_map_ui_party.OZT", 12, 12, 0, 230, 0},
    {"mini_map_ui_cha.OZT", 12, 12, 250, 250, 250},
    {"mini_map_ui_line.OZJ", 35, 6, 150, 110, 60},
    {"mini_map_ui_corner.OZT", 35, 35, 190, 150, 80},
};
// clang-format on

// The close button's picture: a red frame over a green one, 108 x 87 each.
inline void write_close_picture(const std::filesystem::path& data) {
    tf::Pic p = tf::Pic::solid(108, 174, 220, 20, 20);
    for (std::uint32_t y = 87; y < 174; ++y)
        for (std::uint32_t x = 0; x < 108; ++x) {
            std::uint8_t* px = p.at(x, y);
            px[0] = 20, px[1] = 220, px[2] = 20;
        }
    tf::write(data / "Interface" / "mini_map_ui_cancel.OZT", tf::ozt(p));
}

inline constexpr glm::vec2 HERO{128.5f, 128.5f};

// A party member where the last member list put it.
inline party::Member member(std::string name, std::uint8_t map, std::uint8_t x, std::uint8_t y) {
    party::Member m;
    m.name = std::move(name), m.map = map, m.x = x, m.y = y;
    return m;
}

// What the test's web front answers to "/npcs" (404 until a test says otherwise).
struct FrontReply {
    std::mutex lock;
    testhttp::Reply reply{404, ""};
};

// The places the pointer asked for, collected at the end of every frame.
struct Placed {
    std::vector<pings::Place> places;
    std::vector<std::string> said;
};

class MapApp : public toolkit_test::Toolkit {
protected:
    void SetUp() override {
        Toolkit::SetUp();
        front = testhttp::Server::start([answer = npcs](const testhttp::Request& r) {
                    std::lock_guard hold(answer->lock);
                    return r.path.starts_with("/npcs") ? answer->reply : testhttp::Reply{404, ""};
                }).value();
        front_env = std::make_unique<testhttp::OverHttps>(*front);
        toolkit_test::write_pictures(data.path(), MAP_PICTURES);
        write_close_picture(data.path());
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(100)));
        world::Map map;
        map.number = 0;
        map.info.map = 0;
        map.info.world = 1;
        map.terrain.attr.assign(65536, 0);
        app.insert_resource(std::move(map));
        hero = w().spawn(player::Player{}, engine::render::Transform::from_translation({HERO.x * 100, HERO.y * 100, 0}));
        w().resource<hud::Stats>().name = "Ayla";
        app.add_plugins(mapview::MapViewPlugin{});
        app.init_resource<Placed>();
        app.add_systems(engine::app::Last, [](engine::ecs::MessageReader<pings::Place> places,
                                              engine::ecs::MessageReader<chat::Said> said,
                                              engine::ecs::ResMut<Placed> out) {
            for (const pings::Place& p : places.read()) out->places.push_back(p);
            for (const chat::Said& s : said.read()) out->said.push_back(s.text);
        });
    }
    void TearDown() override {
        front_env.reset();
        Toolkit::TearDown();
    }
    void answer(int status, std::string body) {
        std::lock_guard hold(npcs->lock);
        npcs->reply = {status, std::move(body)};
    }
    std::vector<pings::Place>& placed() { return w().resource<Placed>().places; }

    // Opens the window with a ready picture of the current world (no file read, no turn).
    void open_ready() {
        auto& mini = w().resource<mapview::MiniMap>();
        mini.world = mapview::world_folder(w().resource<world::Map>());
        w().resource<ui::Panes>().open(mapview::PANE, {0, 0}, {640, 430});
        frame();
    }
    void close() {
        w().resource<ui::Panes>().close(mapview::PANE);
        frame();
    }

    std::size_t roots() { return count<mapview::MapRoot>(); }
    Entity root() { return w().query<Entity, engine::ecs::With<mapview::MapRoot>>().single(); }
    // The pins of the window, in query order.
    std::vector<std::pair<Entity, mapview::Pin>> pins() {
        std::vector<std::pair<Entity, mapview::Pin>> out;
        for (auto [e, pin] : w().query<Entity, const mapview::Pin>()) out.emplace_back(e, pin);
        return out;
    }
    std::vector<mapview::Pin> pins_of(mapview::PinKind::Kind kind) {
        std::vector<mapview::Pin> out;
        for (auto& [e, pin] : pins())
            if (pin.kind.kind == kind) out.push_back(pin);
        return out;
    }
    // Texts of every text node of the window, in query order.
    std::vector<std::string> texts() {
        std::vector<std::string> out;
        for (auto [e, t] : w().query<Entity, const engine::ui::Text>()) out.push_back(t.text);
        return out;
    }
    bool shows_text(std::string_view s) {
        for (const auto& t : texts())
            if (t == s) return true;
        return false;
    }
    actors::Actor& actor(std::uint16_t id, std::string name, std::int32_t x, std::int32_t y,
                         std::optional<std::uint16_t> kind) {
        actors::Actor a;
        a.id = id;
        a.name = std::move(name);
        a.tile = {x, y};
        a.kind = kind;
        const Entity e = w().spawn(std::move(a));
        return *w().get_mut<actors::Actor>(e);
    }
    void hero_at(glm::vec2 tile) {
        w().get_mut<engine::render::Transform>(hero)->translation = {tile.x * 100, tile.y * 100, 0};
    }
    // Frames of at most 250 ms (the clock's longest step) until `d` has passed, then back to 100 ms.
    void step(std::chrono::milliseconds d) {
        using std::chrono::milliseconds;
        while (d.count() > 0) {
            const milliseconds one = std::min(d, milliseconds(250));
            w().insert_resource(engine::time::TimeUpdateStrategy::manual(one));
            frame();
            d -= one;
        }
        w().insert_resource(engine::time::TimeUpdateStrategy::manual(milliseconds(100)));
    }
    float now() { return w().resource<engine::time::Time<>>().elapsed_secs(); }
    // Frames until `done` holds (the web front answers on threads of its own); false after 5 s.
    template <class F>
    bool frames_until(F done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    Entity hero;
    std::shared_ptr<FrontReply> npcs = std::make_shared<FrontReply>();
    std::unique_ptr<testhttp::Server> front;
    std::unique_ptr<testhttp::OverHttps> front_env;  // the lists come over HTTPS
};

}  // namespace mapview_test
