// The end-to-end fixture of the effect kinds' client tests: a folder with the small world's
// ground, grass tile and hero model, the effects' sprites and whatever sample writers `More`
// name; `enter` starts the small world (dwellers after 300 ms, standing still) and enters it
// with the actors' and effects' plug-ins in a 320 x 240 offscreen window.
#pragma once

#include <memory>
#include <string>

#include "actors/plugin.hpp"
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

}  // namespace fx_client
