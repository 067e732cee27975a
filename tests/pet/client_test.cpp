// End to end: the client's plug-ins with the pets', in an offscreen window on the scripted
// test server. With the raven worn and its attack command picked, a right click on a monster
// orders the raven at it (the server receives the command with the monster's id) and the click
// is not also the hero's: the target the hero fights stays, and the hero does not set off.
// Skipped when no GL context can be created.
#include "combat/hovered.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/window/window.hpp"
#include "pet/pet.hpp"
#include "pet/plugin.hpp"
#include "support/client/client.hpp"
#include "support/server/test_server.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/player/player.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 320, H = 240;

class PetClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        write_grass_world();
        set("VORN_ZOOM", std::nullopt);
    }
    engine::ecs::Entity window() {
        for (auto [e, w] : app.world().query<engine::ecs::Entity, const engine::window::Window>()) return (void)w, e;
        return {};
    }
    player::Player& hero() {
        for (auto e : app.world().query<engine::ecs::Entity, engine::ecs::With<player::Player>>())
            return *app.world().get_mut<player::Player>(e);
        throw std::runtime_error("no hero");
    }
    // Where a map point shows in the window (logical pixels).
    std::optional<glm::vec2> on_screen(glm::vec3 p) {
        for (auto [t, proj] : app.world().query<const engine::render::Transform, const engine::render::Projection,
                                                engine::ecs::With<player::OrbitCam>>()) {
            const glm::vec2 size{float(W), float(H)};
            return engine::render::world_to_viewport(proj.matrix(size), t.matrix(), size, p);
        }
        return std::nullopt;
    }
    void right(engine::input::ButtonState s) {
        app.world().write_message(engine::input::MouseButtonInput{engine::input::MouseButton::Right, s, window()});
    }

    engine::app::App app;
};

TEST_F(PetClient, RightClickOnAMonsterOrdersTheRavenAndNotTheHero) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    auto server = testserver::Server::start(std::move(cfg)).value();
    if (!support::client_app(app, "pet end to end", float(W), float(H), *server,
                             [](engine::app::App& a) { a.add_plugins(pet::PetPlugin{}); }))
        GTEST_SKIP() << "no GL context can be created here";
    ASSERT_TRUE(support::until_in_world(app))
        << "the hero did not get into the world";

    // A monster two tiles off, under the pointer as fighting sees it; the hero fights another.
    auto& w = app.world();
    const auto& map = w.resource<world::Map>();
    glm::vec3 at = player::tile_centre(132, 127, 0);
    at.z = map.terrain.height_at(at.x, at.y);
    actors::Actor monster;
    monster.id = 0x42;
    monster.kind = 3;
    monster.fighter = true;
    const auto e = w.spawn(std::move(monster), engine::render::Transform::from_translation(at));
    w.insert_resource(combat::Hovered{e});
    items::Item raven;
    raven.group = 13;
    raven.number = 5;
    raven.durability = 255;
    w.resource<inventory::Inventory>().items[1] = raven;
    hero().attack = 0x41;
    const auto pointer = on_screen(at + glm::vec3(-10, -10, 60));
    ASSERT_TRUE(pointer);
    w.get_mut<engine::window::Window>(window())->physical_cursor = *pointer;
    app.update();
    w.resource<pet::Pets>().pick = 3;

    right(engine::input::ButtonState::Pressed);
    app.update();
    right(engine::input::ButtonState::Released);
    app.update();

    const testserver::Bytes want{0xC1, 0x07, 0xA7, 0x00, 0x03, 0x00, 0x42};
    EXPECT_TRUE(support::until(app, [&] {
        for (const auto& f : server->received())
            if (f == want) return true;
        return false;
    }, 3s)) << "the server hears the raven's attack on 0x42";
    EXPECT_EQ(hero().attack, std::optional<std::uint16_t>(0x41)) << "the hero keeps its own target";
    EXPECT_FALSE(hero().goal) << "the hero does not set off";
}

}  // namespace
