// A headless app with the ambience plug-in on a flat map in the playing screen, stepped 40 ms
// (one tick) a frame, over a scratch data folder holding the few textures and models the
// ambience loads (synthetic pictures and a one-triangle model).
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "ambience/creatures.hpp"
#include "ambience/plugin.hpp"
#include "ambience/systems.hpp"
#include "assets/cache.hpp"
#include "engine/app/app.hpp"
#include "engine/app/headless.hpp"
#include "engine/app/state.hpp"
#include "support/formats/formats.hpp"
#include "support/sandbox/sandbox.hpp"
#include "vocab/login/screen.hpp"

namespace ambience_test {

namespace tf = test_formats;
using engine::ecs::Entity;
using engine::render::GlobalTransform;
using engine::render::Transform;

// Builds a headless app in steps that a test drives by hand. SetUp fills a scratch data folder and
// points the environment at it, and build then inserts the resources, map, hero and camera before
// it adds the plug-in. After that nothing moves until frames runs updates. switch_to, map, options
// and hero_at change the world between frames, and all lists the entities that resulted. Positions
// in the tests are measured from this hero spot, on ground at height 0.
inline constexpr glm::vec3 HERO_AT{12850, 12850, 0};

// Every file the ambience loads, as small synthetic files.
inline void write_data(const std::filesystem::path& data) {
    const auto pic = [](std::uint32_t w) { return tf::Pic::solid(w, w, 200, 200, 200); };
    for (const char* p : {"World1/leaf01.OZT", "World4/leaf01.OZT", "World1/rain01.OZT", "World1/rain011.OZT",
                          "World1/rain02.OZT", "World10/rain03.OZT"})
        tf::write(data / p, tf::ozt(pic(32)));
    for (const char* p : {"World8/leaf01.OZJ", "Effect/flare01.OZJ", "World3/leaf01.OZJ", "World3/leaf02.OZJ", "Effect/FireSnuff.OZJ",
                          "Object9/sand01.OZJ", "Object9/sand02.OZJ"})
        tf::write(data / p, tf::ozj(pic(16)));
    for (const char* p : {"Object1/Bird01.bmd", "Object2/Bat01.bmd", "Object1/Butterfly01.bmd", "Object8/Fish04.bmd",
                          "Object8/Fish05.bmd", "Object8/Fish06.bmd", "Object8/Fish07.bmd", "Object12/Crow01.bmd",
                          "Player/Helper01.bmd", "Skill/Rider01.bmd", "Skill/Rider02.bmd", "Skill/DarkHorse.bmd",
                          "Skill/fenril_red.bmd", "Skill/fenril_black.bmd", "Skill/fenril_blue.bmd",
                          "Skill/fenril_gold.bmd", "Monster/Monster34.bmd", "Skill/darkspirit.bmd"})
        tf::write(data / p, tf::bmd10(tf::tiny_model()));
}

// The map record of map `number` in world folder `world`, flat at height 0.
inline world::Map flat_map(std::uint16_t number, std::uint32_t world) {
    // The three grids need one entry per cell. With attr at 0 no cell has bit 0, so crows stay
    // silent until a test sets it, and with attr_kept at 0 there is ground everywhere. The root is
    // left for the caller to set.
    world::Map m;
    m.terrain.height.assign(vorn::CELLS, 0.0f);
    m.terrain.attr.assign(vorn::CELLS, 0);
    m.terrain.attr_kept.assign(vorn::CELLS, 0);
    m.info.world = world;
    m.info.map = number;
    m.number = number;
    return m;
}

class AmbienceApp : public support::Sandbox {
protected:
    AmbienceApp() : Sandbox("vorn-ambience", {"VORN_DATA", "VORN_OVERLAY", "VORN_BUNDLE_DATA", "VORN_WEATHER"}) {}

    void SetUp() override {
        // The base goes first, as root is used right after it. build is left to the test, so that
        // a test can still remove files or set variables before the app exists.
        Sandbox::SetUp();
        set("VORN_DATA", (root / "Data").string());
        set("VORN_OVERLAY", (root / "Overlay").string());
        write_data(root / "Data");
    }

    // The app on map `number` of world `world`; `playing` false starts on the select screen.
    void build(std::uint16_t number, std::uint32_t world, bool playing = true) {
        app.add_plugins(engine::app::HeadlessPlugins());
        // 40 ms a frame makes 25 frames a second, so the tests turn frames into time directly: 300
        // frames are 12 s.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(40)));
        app.insert_state(playing ? login::Screen::Playing : login::Screen::Select);
        app.init_resource<assets::Meshes>();
        app.init_resource<assets::Materials>();
        app.init_resource<assets::Images>();
        app.init_resource<assets::Cache>();
        app.init_resource<world::TerrainLights>();
        menu::Menu options;
        // Off by default; a test that wants gusts or thunder turns it on through options() after
        // build.
        options.enhanced_effects = false;
        app.insert_resource(options);
        // Spawned before the map, which stores it as its root, and before the hero, which hangs
        // under it. It has no offset, so the hero's own translation is also its place in the
        // world.
        map_root = app.world().spawn(Transform{}, GlobalTransform{});
        world::Map m = flat_map(number, world);
        m.root = map_root;
        app.insert_resource(std::move(m));
        hero = app.world().spawn(player::Player{}, Transform::from_translation(HERO_AT), engine::ecs::ChildOf{map_root});
        // 1000 behind the hero in y and 1000 up, at (12850, 11850, 1000).
        const Transform cam = Transform::from_xyz(HERO_AT.x, HERO_AT.y - 1000, 1000);
        // The opening angle 0.6 and the near plane 10 return in the sand test: a layer at depth 20
        // needs a height of 2 * 20 * tan(0.3).
        camera = app.world().spawn(player::OrbitCam{}, cam, GlobalTransform{cam.matrix()},
                                   engine::render::Projection{engine::render::Perspective{0.6f, 1.5f, 10.0f, 5000.0f}});
        app.add_plugins(ambience::AmbiencePlugin{});
    }

    // Replaces the map as a switch does and tells the ambience.
    void switch_to(std::uint16_t number, std::uint32_t world) {
        world::Map m = flat_map(number, world);
        // The root entity is kept, so the hero stays its child over the switch and keeps its place
        // unless the test moves it.
        m.root = map_root;
        app.insert_resource(std::move(m));
        app.world().write_message(world::MapSwitched{});
    }

    // These accessors leave no change mark, so a system sees such an edit only if it reads the
    // value itself and does not wait for a change.
    world::Map& map() { return app.world().resource_mut<world::Map>().bypass_change_detection(); }
    menu::Menu& options() { return app.world().resource_mut<menu::Menu>().bypass_change_detection(); }
    glm::vec3& hero_at() { return app.world().get_mut<Transform>(hero).bypass_change_detection().translation; }

    template <class C>
    std::vector<Entity> all() {
        // A copy, so a test may run frames or edit components while it walks the list. After a
        // switch it must be taken again, because the old scenery is gone.
        std::vector<Entity> out;
        for (auto [e, c] : app.world().query<Entity, const C>()) out.push_back(e);
        return out;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app.update();
    }

    engine::App app;
    // Set by build and not valid before it.
    Entity map_root, hero, camera;
};

}  // namespace ambience_test
