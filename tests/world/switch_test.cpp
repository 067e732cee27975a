// Map switching in a headless app with synthetic world folders: the last map-carrying server
// event wins, a move shows no fade, the server's word beats a ShowMap, entering again on the
// map shown reloads nothing, maps the client cannot draw are named in the chat once, a broken
// map stops the client cleanly, and war notices relight the castle map in place.
#include "tests/world/logged.hpp"
#include "world/plugin.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "fixture.hpp"
#include "support/sandbox/log_capture.hpp"
#include "world/load.hpp"
#include "world/ground.hpp"
#include "world/systems.hpp"

namespace {

using namespace logged::world;

using namespace world_test;
using net::Event;
using engine::ecs::Entity;

// Running total of MapSwitched messages. The system added in SetUp adds the size of each frame's
// batch, so after several updates a test can still tell no switch from one or two.
struct Switches {
    std::size_t n = 0;
};

// Headless app over small world folders written for each test. Tests queue server events or
// ShowMap messages, call app.update() to have them handled, then read the Map resource, the ground
// entities and the Switches total.
class Switch : public DataFolder {
protected:
    void SetUp() override {
        DataFolder::SetUp();
        Planes p;
        // A map's folder number is one more than the map number: these four serve maps 0, 2, 3 and
        // 30. A test that needs another map drawn has to write its folder first.
        for (std::uint32_t n : {1u, 3u, 4u, 31u}) p.write(data(), n);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 0, 200, 0);
        app.add_plugins(engine::render::HeadlessPlugins());
        // Each update advances the clock by the same 16.667 ms, so nothing timed depends on how
        // fast the machine runs.
        app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::microseconds(16667)));
        app.add_plugins(assets::AssetsPlugin{});
        app.add_plugins(world::WorldPlugin{});
        app.init_resource<Switches>();
        app.add_systems(engine::app::Update, [](engine::ecs::MessageReader<world::MapSwitched> r,
                                                engine::ecs::ResMut<Switches> s) { s->n += r.read().size(); });
        // This first update brings up map 0. It adds nothing to the Switches total, so tests count
        // from zero.
        app.update();
    }
    // Only queues the event. Several calls before one app.update() are handled in the same frame,
    // which the tests on competing orders rely on.
    void server(Event e) { app.world().write_message(online::NetEvent{std::move(e)}); }
    static Event entered(std::uint16_t map) {
        Event::EnteredWorld w;
        w.map = map;
        return Event{w};
    }
    // The empty first field makes the move the player's own; an id there makes it someone else's.
    // With flag false the event is no map order at all.
    static Event moved(std::uint16_t map, bool flag = true) { return Event{Event::Moved{std::nullopt, map, 10, 10, flag}}; }
    const world::Map& map() { return app.world().resource<world::Map>(); }
    std::size_t count_arrivals() { return count<world::Arrival>(); }
    template <class T>
    std::size_t count() {
        std::size_t n = 0;
        for (auto e : app.world().query<Entity, engine::ecs::With<T>>()) (void)e, ++n;
        return n;
    }
    // Ground entities in query order. Comparing two of these lists shows whether the ground was
    // left alone, since a reload despawns the old entities and spawns others.
    std::vector<Entity> grounds() {
        std::vector<Entity> out;
        for (auto e : app.world().query<Entity, engine::ecs::With<world::Ground>>()) out.push_back(e);
        return out;
    }
    const std::deque<chat::StripLine>& chat() { return app.world().resource<chat::ChatLog>().strip; }
    std::size_t switches() { return app.world().resource<Switches>().n; }

    engine::app::App app;
};

TEST_F(Switch, StartsOnMapZeroWithItsGround) {
    EXPECT_EQ(map().number, 0);
    EXPECT_EQ(map().info.name, "Dodiduze");
    // One tile texture over the whole map: one batch, in pieces of the map's squares.
    constexpr std::size_t side = (252 + world::terrain_meshes::PIECE_TILES - 1) / world::terrain_meshes::PIECE_TILES;
    // The side is 252 squares divided by the piece size, rounded up so that a partial piece at the
    // edge counts. Pieces of 32 squares, for example, would give (252 + 31) / 32 = 8 a side and 64
    // in all.
    EXPECT_EQ(grounds().size(), side * side);
    for (Entity g : grounds()) EXPECT_EQ(app.world().get<engine::ecs::ChildOf>(g).parent, map().root);
    const auto& root = app.world().get<engine::render::Transform>(map().root);
    for (const glm::vec3 p : {glm::vec3(1, 0, 0), glm::vec3(0, 1, 0), glm::vec3(3, -4, 5)}) {
        // Ground is built in the game's frame and turned only by its root, so the root's rotation
        // must agree with to_engine, and to_game must undo it.
        const glm::vec3 turned = root.rotation * p;
        EXPECT_NEAR(glm::distance(turned, world::to_engine(p)), 0.0f, 1e-5f) << "the root turns the map frame";
        EXPECT_NEAR(glm::distance(world::to_game(turned), p), 0.0f, 1e-5f);
    }
}

TEST_F(Switch, LastServerEventWinsAndAMoveShowsNoFade) {
    // Both orders land in one frame. The respawn to map 2 is dropped whole: one switch is counted,
    // not two, and no fade is left over from it.
    server(Event{Event::Respawn{2, 1, 1}});
    server(moved(3));
    app.update();
    EXPECT_EQ(map().number, 3);
    EXPECT_EQ(count_arrivals(), 0u);
    EXPECT_EQ(switches(), 1u);
}

TEST_F(Switch, ServerWordBeatsAShowMapAndFades) {
    app.world().write_message(world::ShowMap{3});
    server(entered(2));
    app.update();
    EXPECT_EQ(map().number, 2);
    EXPECT_EQ(count_arrivals(), 1u);
}

TEST_F(Switch, ShowMapAloneIsAnOrder) {
    app.world().write_message(world::ShowMap{3});
    app.update();
    EXPECT_EQ(map().number, 3);
    EXPECT_EQ(count_arrivals(), 1u);
}

TEST_F(Switch, OtherEventsAndMovesOnTheMapAreNoOrders) {
    const auto before = grounds();
    server(moved(3, false));                               // byte 4 not 1
    server(Event{Event::Moved{std::uint16_t(9), 3, 1, 1, true}});  // someone else
    server(Event{Event::Status{"hello"}});
    app.update();
    EXPECT_EQ(map().number, 0);
    EXPECT_EQ(grounds(), before);
    EXPECT_EQ(switches(), 0u);
}

TEST_F(Switch, EnteringAgainOnTheShownMapReloadsNothing) {
    const auto before = grounds();
    support::LogCapture log;
    // The map is already shown, so the ground stays and no fade starts, yet MapSwitched is still
    // sent for entering. The respawn further down gets no such message, and the total stays at 1.
    server(entered(0));
    app.update();
    EXPECT_EQ(grounds(), before);
    EXPECT_EQ(count_arrivals(), 0u);
    EXPECT_EQ(switches(), 1u);
    EXPECT_TRUE(log.has(DODIDUZE_AGAIN));
    server(Event{Event::Respawn{0, 1, 1}});
    app.update();
    EXPECT_EQ(switches(), 1u) << "only entering the world says so";
}

TEST_F(Switch, OldMapGoesWithItsGroundMeshes) {
    const auto before = grounds();
    ASSERT_FALSE(before.empty());
    // The handle is copied before the switch, because the entity that carries it is despawned and
    // could not be asked afterwards.
    const auto mesh = app.world().get<engine::render::Mesh3d>(before[0]).mesh;
    const Entity root = map().root;
    server(entered(2));
    app.update();
    for (Entity g : before) EXPECT_FALSE(app.world().alive(g));
    // Despawning the entities is not enough: the mesh asset has to leave the store too, or each
    // switch would keep the old map's meshes in memory.
    EXPECT_FALSE(app.world().resource<assets::Meshes>().contains(mesh));
    EXPECT_EQ(map().root, root) << "the root lives for the run";
    EXPECT_TRUE(app.world().alive(root));
}

TEST_F(Switch, MapsTheClientCannotDrawAreNamedOnce) {
    support::LogCapture log;
    // No World6 folder was written, so map 5 has nothing to draw. The second respawn repeats the
    // log line but not the chat line.
    server(Event{Event::Respawn{5, 1, 1}});
    app.update();
    server(Event{Event::Respawn{5, 1, 1}});
    app.update();
    ASSERT_EQ(chat().size(), 1u);
    EXPECT_EQ(chat()[0].text,
              "You are in Exile, which this client can't draw (its map files aren't in the game data). Use /move dodiduze.");
    EXPECT_EQ(chat()[0].colour, engine::render::Color::linear(1.0f, 120 / 255.0f, 80 / 255.0f, 1.0f));
    EXPECT_EQ(log.count(NO_CLIENT_DATA, 5, "Dodiduze"), 2);
    EXPECT_EQ((app.world().resource<world::Undrawn>()), (world::Undrawn{true, 5}));
    server(Event{Event::Respawn{7, 1, 1}});  // Revavo: a record but no files
    app.update();
    EXPECT_EQ(chat().size(), 2u);
    EXPECT_EQ(map().number, 0);
    EXPECT_EQ(switches(), 0u);
    // Map 0 was shown all along, so going back to it loads nothing. It still has to clear the
    // Undrawn mark.
    server(Event{Event::Respawn{0, 1, 1}});
    app.update();
    EXPECT_FALSE(app.world().resource<world::Undrawn>().shown);
}

TEST(Drawable, TheDuelArenaNeedsItsContent) {
    const std::vector<std::string> none, arena{"duel_arena"}, all{"all"}, other{"castle"};
    // Map 64 needs both a true second argument and "duel_arena" or "all" in the list. Map 3 passes
    // with an empty list.
    EXPECT_FALSE(world::drawable(64, true, none));
    EXPECT_TRUE(world::drawable(64, true, arena));
    EXPECT_TRUE(world::drawable(64, true, all));
    EXPECT_FALSE(world::drawable(64, true, other));
    EXPECT_FALSE(world::drawable(64, false, all));
    EXPECT_TRUE(world::drawable(3, true, none));
}

TEST_F(Switch, BrokenMapStopsTheClientCleanly) {
    // Map 3 loads from World4, so without its height file that one map is broken and the others
    // still load.
    std::filesystem::remove(data() / "World4" / "TerrainHeight.OZB");
    support::LogCapture log;
    const auto before = grounds();
    app.world().write_message(world::ShowMap{3});
    app.update();
    EXPECT_EQ(map().number, 0) << "the old map stays under the stop screen";
    EXPECT_EQ(grounds(), before);
    EXPECT_TRUE(log.has(NO_TERRAIN, (data() / "World4").string()));
    ASSERT_EQ(count<world::Stopping>(), 1u);
    bool shown = false;
    for (const auto& t : app.world().query<const engine::ui::Text>())
        shown = shown || t.text.starts_with("Noria can't be loaded: its terrain files in ");
    EXPECT_TRUE(shown);
    server(entered(2));  // nothing more is switched while stopping
    app.update();
    EXPECT_EQ(map().number, 0);
    // Longer steps get past the stop screen quickly: 12 frames of 500 ms allow 6 seconds. The loop
    // ends at the first exit code, and if none comes the optional stays empty and the check below
    // fails.
    app.insert_resource(engine::time::TimeUpdateStrategy::manual(std::chrono::milliseconds(500)));
    std::optional<int> code;
    for (int frame = 0; frame < 12 && !code; ++frame) {
        app.update();
        code = app.should_exit();
    }
    EXPECT_EQ(code, 1);
}

// Starts on map 30 in the Playing state, with a second light map in its folder for the siege to
// switch to.
class War : public Switch {
protected:
    void SetUp() override {
        Switch::SetUp();
        // A flat grey of 51 out of 255 is 0.2, the value the relight test reads back from the
        // terrain.
        tf::write(data() / "World31" / "TerrainLight2.OZJ", tf::light(tf::Pic::solid(256, 256, 51, 51, 51)));
        app.insert_state(login::Screen::Playing);
        app.world().write_message(world::ShowMap{30});
        app.update();
        app.update();
    }
    // The last byte carries the siege state; 1 is logged as "on".
    void siege(std::uint8_t on) { server(Event{Event::Raw{{0xC1, 5, 0xB2, 0x17, on}}}); }
};

TEST_F(War, SiegeRelightsTheCastleMapInPlaceOnce) {
    ASSERT_EQ(map().number, 30);
    ASSERT_EQ(map().light_map, "TerrainLight");
    support::LogCapture log;
    const auto before = grounds();
    const std::size_t fades = count_arrivals();  // the switch to the castle's, still clearing
    siege(1);
    app.update();
    EXPECT_EQ(map().light_map, "TerrainLight2");
    EXPECT_NEAR(map().terrain.light[1000].g, 0.2f, 1e-6f);
    EXPECT_TRUE(log.has(RELOADED, "Valley of Loren", "TerrainLight2"));
    // In place means the same map without a fade, but the ground entities are still replaced, so
    // no one may hold on to them across a relight.
    for (Entity g : before) EXPECT_FALSE(app.world().alive(g));
    EXPECT_EQ(count_arrivals(), fades) << "a relight shows no fade";
    // Repeating the same state changes nothing: one reload and one siege line stay in the log.
    siege(1);
    app.update();
    EXPECT_EQ(log.count(RELOADED), 1);
    EXPECT_EQ(log.count(SIEGE, support::any_text, "on"), 1);
}

TEST_F(War, MissingLightMapFallsBackAndDoesNotRelightAgain) {
    std::filesystem::remove(data() / "World31" / "TerrainLight2.OZJ");
    support::LogCapture log;
    siege(1);
    app.update();
    app.update();
    // The wanted name is recorded even though its file is gone and the light falls back to full
    // white. The second update therefore finds nothing to change, where keeping the old name would
    // ask for a reload every frame.
    EXPECT_EQ(map().light_map, "TerrainLight2");
    EXPECT_EQ(map().terrain.light[1000], glm::vec3(1));
    EXPECT_EQ(log.count(RELOADED), 1);
}

TEST_F(War, VovevedStateLeavesOtherMapsAloneAndLeavingTheGameForgetsTheWars) {
    support::LogCapture log;
    server(Event{Event::Raw{{0xC1, 5, 0xBD, 0x00, 2}}});
    app.update();
    // The state is remembered in the second field even though the map shown ignores it. Leaving
    // Playing for Login then resets the whole resource.
    EXPECT_EQ((app.world().resource<world::WarLight>()), (world::WarLight{false, 2}));
    EXPECT_FALSE(log.has(RELOADED)) << "map 30 does not follow Voveved";
    app.world().resource<engine::app::NextState<login::Screen>>().set(login::Screen::Login);
    app.update();
    EXPECT_EQ((app.world().resource<world::WarLight>()), world::WarLight{});
}

}  // namespace
