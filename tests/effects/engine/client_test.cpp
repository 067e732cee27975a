// End to end: the client's plug-ins with an offscreen window enter map 0 on the developer
// server's small world with its effects on. The hero is poisoned and cured by the server's
// buff frames, and the ball near him is kicked: its kick explodes into a flash and sparks drawn
// as sprite batches, with the explosion's sound. The picture of the explosion is kept in the
// build folder as effects-client-<test>.png. The standing player's and the Bull Fighter's casts
// wait on their casters with their lightning, are released, and spawn their effects; a hit
// bleeds. Skipped when no GL context can be created.
#include <functional>
#include <memory>

#include "actors/plugin.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/queue.hpp"
#include "effects/engine/scene.hpp"
#include "effects/plugin.hpp"
#include "support/client/client.hpp"
#include "support/sample/internal.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "world/client_folder.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;

constexpr std::uint32_t W = 320, H = 240;

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes().write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        tf::write(data() / "Monster" / "Monster01.bmd", tf::bmd10(tf::tiny_model()));
        sample::internal::Sink sink(root);
        sample::internal::ball(sink);
        sample::internal::effect_sprites(sink);
        ASSERT_FALSE(sink.error()) << *sink.error();
    }

    bool enter(const testserver::Server& server) {
        if (!support::client_app(app, "effects end to end", float(W), float(H), server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(effects::EffectsPlugin{});
            }))
            return false;
        return until([&] { return support::playing(app) && !support::loading(app); });
    }
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 10s) {
        return support::until(app, done, limit);
    }
    bool poisoned() { return app.world().resource<effects::Buffs>().has(effects::HERO, testserver::WORLD_POISON); }
    const effects::Particle* flash() {
        for (const auto& p : app.world().resource<effects::Scene>().particles)
            if (p.texture == "Effect/Explotion01.OZJ") return &p;
        return nullptr;
    }

    std::size_t pending() {
        std::size_t n = 0;
        for (const effects::Pending& p : app.world().query<const effects::Pending>()) n += p.skill != 0;
        return n;
    }

    engine::app::App app;
};

TEST_F(Client, TheSmallWorldsPoisonComesAndGoesAndItsBallExplodesWhenKicked) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.kick_every = 1500ms;
    world.poison_every = 60s;
    world.poisoned_for = 2s;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(until([&] { return poisoned(); })) << "the server's buff frame";

    // The kick: the flash and its sparks, four ticks on; one explosion sound with them.
    std::size_t explosions = 0;
    ASSERT_TRUE(until([&] {
        for (const auto& m : app.world().resource<engine::ecs::Messages<audio::SfxAt>>().newer())
            explosions += m.value.path == "Sound/eExplosion.wav";
        return flash() && flash()->age >= 4;
    }));
    EXPECT_EQ(explosions, 1u);
    const auto& scene = app.world().resource<effects::Scene>();
    EXPECT_GE(scene.particles.size(), 2u);
    const auto batch = scene.batches.find({"Effect/Explotion01.OZJ", effects::Blend::Add});
    ASSERT_NE(batch, scene.batches.end());
    EXPECT_TRUE(batch->second.used);
    EXPECT_TRUE(scene.batches.contains({"Effect/Spark02.OZJ", effects::Blend::Add}));

    const auto im = support::capture_kept(app, "effects-client");
    std::size_t fire = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        const int r = im.rgba[i], g = im.rgba[i + 1], b = im.rgba[i + 2];
        fire += r > 190 && r >= b + 40 && g > 100;  // warm and brighter than the grass; the white ball is not
    }
    EXPECT_GT(fire, 30u) << "the explosion's glow over the grass";

    EXPECT_TRUE(until([&] { return !poisoned(); })) << "cured two seconds later";
    EXPECT_TRUE(until([&] { return flash() == nullptr; })) << "the flash dies down";
}

TEST_F(Client, TheWorldsCastsWaitWithTheirLightningThenSpawnTheirEffects) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.cast_every = 400ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));

    const auto& scene = app.world().resource<effects::Scene>();
    std::size_t waited = 0, combos = 0, bled = 0, lightning = 0;
    ASSERT_TRUE(until([&] {
        waited += pending();
        for (const effects::Fx& fx : app.world().query<const effects::Fx>()) combos += fx.number() == 58;
        for (const effects::Particle& p : scene.particles) bled += p.texture == "Effect/blood.OZT";
        for (const effects::Joint& j : scene.joints)
            lightning += j.texture == "Effect/JointThunder01.OZJ" && std::holds_alternative<effects::jk::Bolt>(j.kind);
        return waited > 0 && combos > 0 && bled > 0 && lightning > 0;
    }, 20s)) << "waited " << waited << ", combos " << combos << ", blood " << bled << ", lightning " << lightning;
    // Every cast goes within its longest wait: nothing piles up.
    ASSERT_TRUE(until([&] {
        const std::size_t waiting = pending();
        lightning = 0;
        for (const effects::Joint& j : scene.joints) lightning += j.texture == "Effect/JointThunder01.OZJ";
        return waiting <= 2 && lightning > 0;
    }));
    const auto im = support::capture_kept(app, "effects-client");
    std::size_t blue = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4)
        blue += im.rgba[i + 2] > 180 && im.rgba[i + 2] >= im.rgba[i] + 20;  // the pale blue bolts over the grass
    EXPECT_GT(blue, 20u) << "a cast's lightning is drawn";
}

// The standing player's own skills: evil spirit's spirits, the aqua beam's light, the spokes of
// skill 48 and the fire scream's crawling flames, each kept as a picture while it is in flight.
TEST_F(Client, TheStandingPlayersSkillsShowTheirOwnEffects) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.cast_every = 300ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));

    const auto& scene = app.world().resource<effects::Scene>();
    const auto joints_of = [&](auto pick) {
        std::size_t n = 0;
        for (const effects::Joint& j : scene.joints) n += pick(j);
        return n;
    };
    struct Shot {
        const char* name;
        std::function<bool()> seen;
    } shots[] = {
        {"effects-spirit", [&] { return joints_of([](const effects::Joint& j) {
                                      return std::holds_alternative<effects::jk::Spirit>(j.kind); }) >= 8; }},
        {"effects-aqua", [&] {
             for (const effects::Fx& fx : app.world().query<const effects::Fx>())
                 if (fx.number() == 32) return true;
             return false;
         }},
        {"effects-spokes", [&] { return joints_of([](const effects::Joint& j) {
                                      return std::holds_alternative<effects::jk::Column>(j.kind); }) >= 36; }},
        {"effects-scream", [&] { return joints_of([](const effects::Joint& j) {
                                      return std::holds_alternative<effects::jk::Crawl>(j.kind); }) >= 3; }},
    };
    for (const Shot& shot : shots) {
        ASSERT_TRUE(until(shot.seen, 20s)) << shot.name;
        app.update();
        const auto im = support::capture_kept(app, shot.name);
        std::size_t lit = 0;
        for (std::size_t i = 0; i < im.rgba.size(); i += 4)
            lit += im.rgba[i] > 200 || im.rgba[i + 2] > 200;  // brighter than the green grass
        EXPECT_GT(lit, 20u) << shot.name << " is drawn";
    }
}

}  // namespace
