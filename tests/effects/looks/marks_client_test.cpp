// End to end: the client's actors and effect plug-ins with an offscreen window on the small
// world: the standing player becomes a game master and carries his mark over the head, and a
// walk goal on the ground gets the marker with its pin, ring and streaks. The pictures are kept
// in the build folder as marks-client-*.png. Skipped when no GL context can be created.
#include <algorithm>

#include "effects/looks/marks.hpp"
#include "effects/engine/scene.hpp"
#include "support/client/client.hpp"
#include "support/sandbox/log_capture.hpp"
#include "support/server/small_server.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "tests/effects/kinds_client.hpp"
#include "tests/effects/logged.hpp"

namespace {

using namespace logged::effects;

using namespace std::chrono_literals;

class MarksClient : public fx_client::LooksFolder<sample::internal::kind_sprites, sample::internal::mark_models> {
protected:
    // What a click on the ground does: the hero's goal, its path and the marker.
    void walk_to(player::Tile tile) {
        const world::Map& map = app.world().resource<world::Map>();
        for (auto p : app.world().query<engine::ecs::Mut<player::Player>>()) {
            p->goal = tile;
            p->path = p.read().path_any(map, tile.x, tile.y);
        }
        auto& m = app.world().resource_mut<player::MoveMarker>().bypass_change_detection();
        m.shown = true;
        m.tile = tile;
    }
    std::size_t streaks() {
        const auto& joints = app.world().resource<effects::Scene>().joints;
        return std::size_t(std::ranges::count_if(joints, [](const effects::Joint& j) { return j.marker; }));
    }

    support::ScopedLogLevel debug_lines{engine::log::Level::debug};  // the lines checked are debug
    support::LogCapture log;
};

TEST_F(MarksClient, AGameMasterCarriesHisMarkAndAWalkGoalIsMarked) {
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    world.walk_every = 0ms;
    world.gm_after = 300ms;
    auto server = testserver::start_small_world(world);
    ENTERED_OR_SKIP(enter(*server));
    ASSERT_TRUE(support::until(app, [&] { return log.has(GM_MARK_ON); }));
    EXPECT_TRUE(support::until(app, [&] {
        for (auto [m, t] : app.world().query<const effects::GmMark, const engine::render::Transform>())
            if (t.translation != effects::GM_MARK_REST) return true;
        return false;
    })) << "the mark moves onto his head bone";
    (void)support::capture_kept(app, "marks-client-gm");

    walk_to({131, 127});
    ASSERT_TRUE(support::until(app, [&] { return streaks() == 4; }));
    EXPECT_EQ((app.world().query<engine::ecs::Entity, engine::ecs::With<effects::MarkerPart>,
                                 engine::ecs::With<assets::GroundLight>>()
                   .count()),
              1u)
        << "the marker model, lighting the ground";
    (void)support::capture_kept(app, "marks-client-marker");
}

}  // namespace
