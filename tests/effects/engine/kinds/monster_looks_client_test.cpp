// End to end: the client's plug-ins with an offscreen window enter the small world, where a
// Death Beam Knight attacks the hero every second: each attack shows its look, an inferno burst
// whose ring of explosions is heard and seen beside the hero. The picture is kept in the build
// folder as effects-monster-look-<test>.png. Skipped when no GL context can be created.
#include "actors/plugin.hpp"
#include "effects/engine/fx.hpp"
#include "effects/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/monster_looks_world.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "vocab/audio/sfx.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

class MonsterLookClient : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        tf::write(data() / "Monster" / "Monster45.bmd", tf::bmd10(tf::tiny_model()));  // the knight
        sample::internal::Sink sink(root);
        sample::internal::effect_sprites(sink);
        sample::internal::kind_sprites(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }
    engine::app::App app;
};

TEST_F(MonsterLookClient, TheKnightsAttackShowsItsInfernoBurst) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.monster_attack_every = 1000ms;
    auto server = testserver::start_small_world(world);
    const bool entered = support::client_app(app, "monster look end to end", 320, 240, *server, [](engine::app::App& a) {
        a.add_plugins(actors::ActorsPlugin{});
        a.add_plugins(effects::EffectsPlugin{});
    }) && support::until(app, [&] { return support::playing(app) && !support::loading(app); }, 10s);
    ENTERED_OR_SKIP(entered);

    std::size_t looks = 0, booms = 0;
    ASSERT_TRUE(support::until(app, [&] {
        for (const effects::Fx& fx : app.world().query<const effects::Fx>())
            if (const auto* l = std::get_if<effects::kinds::MonsterAttackLook>(&fx.kind))
                looks += l->monster == testserver::LOOKS_KNIGHT.number && l->victim.has_value();
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            booms += m.value.path == "Sound/eExplosion.wav";
        return looks > 0 && booms >= 8;
    }, 20s)) << "knight's looks " << looks << ", explosions " << booms;
    std::size_t lit = 0;
    ASSERT_TRUE(support::until(app, [&] {
        const auto im = support::capture(app);
        lit = 0;
        for (std::size_t i = 0; i < im.rgba.size(); i += 4) lit += im.rgba[i] > 200 && im.rgba[i + 1] > 150;
        return lit > 30;
    }, 10s)) << "the explosions glow over the grass: " << lit << " lit pixels";
    (void)support::capture_kept(app, "effects-monster-look");
}

}  // namespace
