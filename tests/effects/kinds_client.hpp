// The end-to-end fixtures of the effects' client tests.
// KindsFolder: the small world's ground, grass tile and hero model, the effects' sprites and
// whatever sample writers `More` name; `enter` starts the small world (dwellers after 300 ms,
// standing still) and enters it with the actors' and effects' plug-ins, 320 x 240 offscreen.
// LooksFolder: the ground and grass with the sample's figures, item models, effect sprites and
// `More`; `enter` enters a given server with the actors', fighting's and effects' plug-ins,
// 640 x 480 offscreen.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <string>

#include "actors/plugin.hpp"
#include "combat/plugin.hpp"
#include "effects/engine/scene.hpp"
#include "effects/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "world/client_folder.hpp"

namespace fx_client {

using Writer = void (*)(sample::internal::Sink&);

template <Writer... More>
class KindsFolder : public world_test::ClientFolder {
protected:
    void SetUp() override {
        using namespace world_test;
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::effect_sprites(sink);
        sample::internal::kind_sprites(sink);
        (More(sink), ...);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    // True once the hero plays in the world with the loading screen gone.
    bool enter(const char* name) {
        using namespace std::chrono_literals;
        testserver::WorldOptions world;
        world.appear_after = 300ms;
        world.walk_every = 0ms;
        server = testserver::start_small_world(world);
        return support::client_app(app, name, 320, 240, *server,
                                   [](engine::app::App& a) {
                                       a.add_plugins(actors::ActorsPlugin{});
                                       a.add_plugins(effects::EffectsPlugin{});
                                   }) &&
               support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    }

    engine::app::App app;
    std::unique_ptr<testserver::Server> server;
};

template <Writer... More>
class LooksFolder : public world_test::ClientFolder {
protected:
    void SetUp() override {
        using namespace world_test;
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        sample::internal::Sink sink(root);
        sample::internal::figures(sink);
        sample::internal::item_models(sink);
        sample::internal::effect_sprites(sink);
        (More(sink), ...);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter(const testserver::Server& server) {
        return support::client_app(app, "looks end to end", 640.0f, 480.0f, server,
                                   [](engine::app::App& a) {
                                       a.add_plugins(actors::ActorsPlugin{});
                                       a.add_plugins(combat::CombatPlugin{});
                                       a.add_plugins(effects::EffectsPlugin{});
                                   }) &&
               support::until_in_world(app);
    }
    // The scene's sprites of `texture` now.
    std::size_t sprites(std::string_view texture) {
        std::size_t n = 0;
        for (const auto& p : app.world().resource<effects::Scene>().particles) n += p.texture == texture;
        return n;
    }

    engine::app::App app;
};

}  // namespace fx_client
