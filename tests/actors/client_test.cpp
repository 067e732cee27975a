// End to end: the client's plug-ins with an offscreen window enter map 0 of a synthetic data
// folder on the scripted test server; the server then puts a monster and a player in view,
// walks each three tiles and takes them out of view. The actors appear, step tile by tile on
// the ground and are gone afterwards; a screenshot of both standing shows both. Pictures go
// to the build folder as actors-client-<test>.png. On map 10 a winged monster is drawn high over
// the ground. Skipped when no GL context can be created.
#include <algorithm>
#include <map>
#include <thread>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "assets/animated.hpp"
#include "combat/hovered.hpp"
#include "combat/plugin.hpp"
#include "effects/plugin.hpp"
#include "actors/tags.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/render/screenshot.hpp"
#include "engine/ui/plugin.hpp"
#include "engine/window/native.hpp"
#include "engine/window/window.hpp"
#include "login/login.hpp"
#include "monsters/look.hpp"
#include "monsters/rules.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "support/client/client.hpp"
#include "support/http/test_http.hpp"
#include "support/server/test_server.hpp"
#include "support/server/world.hpp"
#include "world/client_folder.hpp"
#include "vocab/windows/windows.hpp"
#include "world/load.hpp"
#include "world/systems.hpp"

namespace {

using namespace world_test;
using namespace std::chrono_literals;
using actors::Tile;

constexpr std::uint32_t W = 320, H = 240;
constexpr std::uint16_t MONSTER_ID = 0x0101, PLAYER_ID = 0x0102;

// A monster drawn by one model file of the Monster folder, standing on the ground.
std::uint16_t plain_monster() {
    for (std::uint16_t k = 1; k < 100; ++k)
        if (auto l = monsters::look(k); l && l->parts.empty() && l->model.starts_with("Monster/") && monsters::tweak(k) == 0)
            return k;
    return 0;
}
const std::uint16_t MONSTER = plain_monster();

// An upright box 80 wide and 180 tall on one bone, its faces wound both ways, in one texture;
// three times over.
tf::Model box(const std::string& texture) {
    tf::Model m = tf::tiny_model();
    tf::Mesh& mesh = m.meshes[0];
    mesh.vertices.clear();
    for (float z : {0.0f, 180.0f})
        for (auto [x, y] : {std::pair{-40.0f, -40.0f}, {40.0f, -40.0f}, {40.0f, 40.0f}, {-40.0f, 40.0f}})
            mesh.vertices.push_back({0, {x, y, z}});
    mesh.normals = {{0, {0, 0, 1}}};
    mesh.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    mesh.tris.clear();
    for (std::int16_t i = 0; i < 4; ++i) {
        const std::int16_t a = i, b = std::int16_t((i + 1) % 4), c = std::int16_t(b + 4), d = std::int16_t(a + 4);
        for (auto [p, q, r] : {std::tuple{a, b, c}, {a, c, d}, {a, c, b}, {a, d, c}})
            mesh.tris.push_back(tf::Tri{3, {p, q, r, 0}, {0, 0, 0, 0}, {0, 1, 2, 0}});
    }
    mesh.texture = texture + ".jpg";
    m.meshes = {mesh, mesh, mesh};  // some monsters hide one of their meshes
    return m;
}

Bytes c2_13(std::uint16_t id, std::uint16_t kind, Tile at) {
    return testserver::frame(0xC2, {0x13, 1, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(kind >> 8),
                                    std::uint8_t(kind), std::uint8_t(at.x), std::uint8_t(at.y), std::uint8_t(at.x),
                                    std::uint8_t(at.y), 0x00, 0});
}

Bytes c2_12(std::uint16_t id, const std::string& name, std::uint8_t class_byte, Tile at) {
    Bytes body(50, 0);
    body[0] = 0x12;
    body[1] = std::uint8_t(id), body[2] = std::uint8_t(id >> 8);
    body[3] = std::uint8_t(at.x), body[4] = std::uint8_t(at.y), body[5] = std::uint8_t(at.x), body[6] = std::uint8_t(at.y);
    for (std::size_t i = 0; i < name.size(); ++i) body[13 + i] = std::uint8_t(name[i]);
    body[23] = class_byte;
    for (std::size_t i = 24; i < body.size(); ++i) body[i] = 0xFF;  // nothing worn
    return testserver::frame(0xC2, body);
}

Bytes walk(std::uint16_t id, Tile from, Tile to) {
    return testserver::frame(0xC1, {0xD4, std::uint8_t(id >> 8), std::uint8_t(id), std::uint8_t(from.x),
                                    std::uint8_t(from.y), std::uint8_t(to.x), std::uint8_t(to.y)});
}

Bytes leave(std::uint16_t a, std::uint16_t b) {
    return testserver::frame(0xC1, {0x14, 2, std::uint8_t(a >> 8), std::uint8_t(a), std::uint8_t(b >> 8), std::uint8_t(b)});
}

class Client : public ClientFolder {
protected:
    void SetUp() override {
        ClientFolder::SetUp();
        Planes p;
        p.heights_by([](int x, int y) { return (x % 16) * 4 + (y % 8) * 6; });
        p.write(data(), 1);
        write_tile(data() / "World1" / "TileGrass01.OZJ", 60, 90, 60);
        // The monster in magenta, the Elf's bare armour in cyan; the hero (a Dark Knight) has
        // no parts and stays unseen.
        const auto look = monsters::look(MONSTER);
        ASSERT_TRUE(look);
        const std::filesystem::path monster = data() / std::string(look->model);
        tf::write(monster, tf::bmd10(box("magenta")));
        write_tile(monster.parent_path() / "magenta.OZJ", 255, 0, 255);
        tf::write(data() / "Player" / "player.bmd", tf::bmd10(tf::tiny_model()));
        tf::write(data() / "Player" / "ArmorClass03.bmd", tf::bmd10(box("cyan")));
        write_tile(data() / "Player" / "cyan.OZJ", 0, 255, 255);
    }

    bool enter(const testserver::Server& server, glm::vec2 size = {float(W), float(H)}) {
        if (!support::client_app(app, "actors end to end", size.x, size.y, server, [](engine::app::App& a) {
                a.add_plugins(actors::ActorsPlugin{});
                a.add_plugins(combat::CombatPlugin{});
                a.add_plugins(effects::EffectsPlugin{});
            })) return false;
        return until([&] { return playing() && !loading(); });
    }
    template <class F>
    bool until(F done, std::chrono::milliseconds limit = 10s) {
        return support::until(app, done, limit);
    }
    bool playing() { return support::playing(app); }
    bool loading() { return support::loading(app); }
    const actors::Actors& registry() { return app.world().resource<actors::Actors>(); }
    const actors::Actor* actor(std::uint16_t id) {
        auto e = registry().try_get(id);
        return e ? app.world().try_get<actors::Actor>(*e) : nullptr;
    }
    engine::render::Image capture() { return support::capture_kept(app, "actors-client"); }

    engine::app::App app;
};

#define ENTER_OR_SKIP(server, ...) ENTERED_OR_SKIP(enter(*server __VA_OPT__(, ) __VA_ARGS__))

TEST_F(Client, AMonsterAndAPlayerEnterWalkThreeTilesAndLeave) {
    // The server waits for what the client shows: they come into view once the loading screen
    // is gone, so every step they take is watched, and leave once both stand at their ends.
    const auto in_view = std::make_shared<std::atomic<bool>>(false);
    const auto arrived = std::make_shared<std::atomic<bool>>(false);
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    cfg.game.push_back(testserver::hold(in_view));
    cfg.game.push_back(testserver::send(c2_13(MONSTER_ID, MONSTER, {132, 125})));
    cfg.game.push_back(testserver::send(c2_12(PLAYER_ID, "Ayla", 0x08, {128, 125})));
    cfg.game.push_back(testserver::silent(100ms));
    cfg.game.push_back(testserver::send(walk(MONSTER_ID, {132, 125}, {135, 125})));
    cfg.game.push_back(testserver::send(walk(PLAYER_ID, {128, 125}, {128, 128})));
    cfg.game.push_back(testserver::hold(arrived));
    cfg.game.push_back(testserver::send(leave(MONSTER_ID, PLAYER_ID)));
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTER_OR_SKIP(server);
    in_view->store(true);
    const world::Map& map = app.world().resource<world::Map>();
    // Standing still at the end of its walk: the last tile reached and no step under way.
    const auto at_rest = [&](std::uint16_t id, Tile end) {
        const actors::Actor* a = actor(id);
        return a && a->tile == end && a->path.empty();
    };

    // Every frame while they are in view: where each heads and that it stands on the ground.
    std::vector<Tile> monster_tiles, player_tiles;
    bool seen = false, off_ground = false;
    ASSERT_TRUE(until([&] {
        for (auto [a, t] : app.world().query<const actors::Actor, const engine::render::Transform>()) {
            auto& tiles = a.id == MONSTER_ID ? monster_tiles : player_tiles;
            if (tiles.empty() || tiles.back() != a.tile) tiles.push_back(a.tile);
            const float ground = map.terrain.height_at(t.translation.x, t.translation.y) + a.lift;
            if (std::abs(t.translation.z - ground) > 0.01f) off_ground = true;
        }
        seen = seen || (actor(MONSTER_ID) && actor(PLAYER_ID));
        if (seen && at_rest(MONSTER_ID, {135, 125}) && at_rest(PLAYER_ID, {128, 128})) arrived->store(true);
        return seen && registry().by_id.empty();
    }));
    EXPECT_FALSE(off_ground) << "every frame on the ground";
    // The start tile shows unless the walk came in the frame the actor did; each later tile shows.
    const auto steps = [](std::vector<Tile> tiles, Tile start) {
        if (!tiles.empty() && tiles.front() == start) tiles.erase(tiles.begin());
        return tiles;
    };
    EXPECT_EQ(steps(monster_tiles, {132, 125}), (std::vector<Tile>{{133, 125}, {134, 125}, {135, 125}}));
    EXPECT_EQ(steps(player_tiles, {128, 125}), (std::vector<Tile>{{128, 126}, {128, 127}, {128, 128}}));

    // Gone: no record, no entity, and their name tags follow within a frame.
    app.update();
    std::size_t left = 0;
    for (auto a : app.world().query<const actors::Actor>()) (void)a, ++left;
    EXPECT_EQ(left, 0u);
    std::size_t tags = 0;
    for (auto t : app.world().query<engine::ecs::Entity, engine::ecs::With<actors::NameTag>>()) (void)t, ++tags;
    EXPECT_EQ(tags, 0u);
    EXPECT_TRUE(server->wait(2s).empty());
}

TEST_F(Client, AScreenshotShowsBothActors) {
    testserver::Config cfg;
    cfg.game = testserver::tiny_world("Knight");
    cfg.game.push_back(testserver::silent(300ms));
    cfg.game.push_back(testserver::send(c2_13(MONSTER_ID, MONSTER, {131, 124})));
    cfg.game.push_back(testserver::send(c2_12(PLAYER_ID, "Ayla", 0x08, {129, 126})));
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTER_OR_SKIP(server);
    ASSERT_TRUE(until([&] { return actor(MONSTER_ID) && actor(PLAYER_ID); }));
    for (int i = 0; i < 5; ++i) app.update();
    const auto im = capture();
    std::size_t magenta = 0, cyan = 0;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4) {
        const int r = im.rgba[i], g = im.rgba[i + 1], b = im.rgba[i + 2];
        magenta += r > 120 && g < 80 && b > 120;
        cyan += r < 80 && g > 120 && b > 120;
    }
    EXPECT_GT(magenta, 100u) << "the monster";
    EXPECT_GT(cyan, 100u) << "the player";
    EXPECT_TRUE(server->wait(2s).empty());
}

// The pointer over a figure of `number`: it is the hovered actor. An NPC's tag then shows its
// whole name; a fighting monster has no tag (the target bar names it).
class Hover : public Client {
protected:
    // The picture with the pointer on the middle of the figure's body.
    void hover(std::uint16_t number) {
        const auto look = monsters::look(number);
        ASSERT_TRUE(look);
        const std::filesystem::path model = data() / std::string(look->model);
        tf::write(model, tf::bmd10(box("magenta")));
        write_tile(model.parent_path() / "magenta.OZJ", 255, 0, 255);
        testserver::Config cfg;
        cfg.game = testserver::tiny_world("Knight");
        cfg.game.push_back(testserver::silent(300ms));
        cfg.game.push_back(testserver::send(c2_13(MONSTER_ID, number, {132, 124})));
        auto server = testserver::Server::start(std::move(cfg)).value();
        ENTER_OR_SKIP(server, glm::vec2(640, 480));  // the UI at scale 1
        ASSERT_TRUE(until([&] { return actor(MONSTER_ID) != nullptr; }));
        for (int i = 0; i < 5; ++i) app.update();

        const world::Map& map = app.world().resource<world::Map>();
        const auto figure = *registry().try_get(MONSTER_ID);
        const glm::vec3 at = app.world().get<engine::render::Transform>(figure).translation;
        const glm::mat4 root = app.world().get<engine::render::GlobalTransform>(map.root).matrix;
        std::optional<glm::vec2> pointer;
        for (auto [cam, g] : app.world().query<const engine::render::Camera, const engine::render::GlobalTransform,
                                               engine::ecs::With<player::OrbitCam>>())
            pointer = engine::render::world_to_viewport(cam.computed_projection, g.matrix, cam.logical_viewport_size(),
                                                        glm::vec3(root * glm::vec4(at.x, at.y, at.z + 75.0f, 1.0f)));
        ASSERT_TRUE(pointer);
        for (auto [e, w] : app.world().query<engine::ecs::Entity, engine::ecs::Mut<engine::window::Window>>())
            w->physical_cursor = *pointer * w.read().scale_factor();
        for (int i = 0; i < 3; ++i) app.update();
        EXPECT_EQ(app.world().resource<combat::Hovered>().actor, std::optional(figure));
        shot = capture();
    }
    // The name plate's blue, from its left to its right end (without the HUD nothing floats the
    // tag over the figure: it stays in the corner); -1 for the right end without a plate.
    std::pair<int, int> plate_span() const {
        const glm::vec4 plate = actors::PLATE_BACK.to_srgb() * 255.0f;
        int left = int(shot.width), right = -1;
        for (std::uint32_t y = 0; y < shot.height; ++y)
            for (std::uint32_t x = 0; x < shot.width; ++x) {
                const std::uint8_t* p = &shot.rgba[(std::size_t(y) * shot.width + x) * 4];
                if (std::abs(p[0] - plate.r) < 12 && std::abs(p[1] - plate.g) < 12 && std::abs(p[2] - plate.b) < 12)
                    left = std::min(left, int(x)), right = std::max(right, int(x));
            }
        return {left, right};
    }
    std::size_t tags() { return app.world().query<const actors::NameTag>().count(); }

    engine::render::Image shot;
};

TEST_F(Hover, ThePointerOverAnNpcShowsItsWholeNameTag) {
    constexpr std::uint16_t SMITH = 251;
    hover(SMITH);
    if (HasFatalFailure() || IsSkipped()) return;
    const auto [left, right] = plate_span();
    ASSERT_GE(right, 0) << "no name plate";
    const std::string_view name = monsters::look(SMITH)->name;
    EXPECT_GT(right - left, int(3.5 * name.size())) << "room for all of \"" << name << "\"";
}

TEST_F(Hover, AFightingMonsterCarriesNoNameTagEvenHovered) {
    hover(MONSTER);
    if (HasFatalFailure() || IsSkipped()) return;
    EXPECT_EQ(tags(), 0u);
    EXPECT_LT(plate_span().second, 0) << "a name plate over the fighter";
}

// The developer server's small world: its two monsters and its NPC come into view around the
// hero's start and each walks on from the tile it came in on.
TEST_F(Client, TheSmallWorldsMonstersAndNpcArriveAndWalk) {
    for (const auto& d : testserver::WORLD_DWELLERS) {
        const auto look = monsters::look(d.number);
        ASSERT_TRUE(look) << d.number;
        EXPECT_TRUE(look->parts.empty()) << d.number << " is drawn by one model";
        EXPECT_EQ(look->name, d.name);
        const std::filesystem::path model = data() / std::string(look->model);
        tf::write(model, tf::bmd10(box("magenta")));
        write_tile(model.parent_path() / "magenta.OZJ", 255, 0, 255);
    }
    testserver::Config cfg;
    testserver::WorldOptions world;
    world.appear_after = 300ms;
    // A long first step: a slow run (sanitizers, a loaded machine) must still see each
    // dweller on the tile it came in on before it walks off.
    world.walk_every = 2s;
    cfg.game = testserver::small_world(std::make_shared<testserver::Accounts>("Knight"), world);
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTER_OR_SKIP(server);

    std::map<std::uint16_t, std::pair<Tile, bool>> seen;  // first tile, moved since
    ASSERT_TRUE(until([&] {
        for (const auto& a : app.world().query<const actors::Actor>()) {
            if (!a.kind) continue;  // the player standing by
            auto [it, fresh] = seen.try_emplace(a.id, a.tile, false);
            if (!fresh && a.tile != it->second.first) it->second.second = true;
        }
        return seen.size() == testserver::WORLD_DWELLERS.size() &&
               std::ranges::all_of(seen, [](const auto& s) { return s.second.second; });
    }, 20s)) << seen.size() << " in view";
    for (std::size_t i = 0; i < testserver::WORLD_DWELLERS.size(); ++i) {
        const auto& d = testserver::WORLD_DWELLERS[i];
        const auto* a = actor(d.id);
        ASSERT_TRUE(a) << d.id;
        EXPECT_EQ(a->kind, d.number);
        EXPECT_EQ(seen[d.id].first, (Tile{d.x, d.y}));
    }
}

}  // namespace

namespace {

// The hero enters map 10, where monster 701 flies on wings.
testserver::Script flyers_world(std::string_view name) {
    testserver::Script s{testserver::hello()};
    for (auto& step : testserver::login_any()) s.push_back(step);
    s.push_back(testserver::expect(0xF3, 0x00));
    s.push_back(testserver::send(testserver::char_list({testserver::Char{std::string(name), 1, 0x00}})));
    s.push_back(testserver::serve([](const Bytes& f) -> testserver::Answer {
        if (!net::is(f, 0xF3, 0x03)) return {{}, false};
        testserver::Info info;
        info.map = 10;
        info.x = 130, info.y = 125;
        info.life = info.life_max = 120;
        info.mana = info.mana_max = 40;
        info.stats = {28, 20, 25, 10, 0};
        return {{testserver::char_info(info)}, true};
    }));
    return s;
}

TEST_F(Client, AFlyerIsDrawnHighOverTheGround) {
    Planes p;
    p.write(data(), 11);
    write_tile(data() / "World11" / "TileGrass01.OZJ", 60, 90, 60);
    const auto flyer = monsters::look(701);
    ASSERT_TRUE(flyer);
    const std::filesystem::path model = data() / std::string(flyer->model);
    tf::write(model, tf::bmd10(box("yellow")));
    write_tile(model.parent_path() / "yellow.OZJ", 255, 255, 0);

    testserver::Config cfg;
    cfg.game = flyers_world("Knight");
    cfg.game.push_back(testserver::silent(300ms));
    cfg.game.push_back(testserver::send(c2_13(MONSTER_ID, 701, {131, 128})));
    cfg.game.push_back(testserver::send(c2_13(PLAYER_ID, MONSTER, {129, 128})));
    auto server = testserver::Server::start(std::move(cfg)).value();
    ENTER_OR_SKIP(server);
    ASSERT_TRUE(until([&] { return actor(MONSTER_ID) && actor(PLAYER_ID); }));
    for (int i = 0; i < 5; ++i) app.update();
    const auto im = capture();

    // Where the ground under the flyer, and a point well below its lowest reach, land on screen.
    const world::Map& map = app.world().resource<world::Map>();
    const auto e = *registry().try_get(MONSTER_ID);
    const glm::vec3 at = app.world().get<engine::render::Transform>(e).translation;
    const glm::mat4 root = app.world().get<engine::render::GlobalTransform>(map.root).matrix;
    std::optional<glm::vec2> ground, below;
    for (auto [cam, g] : app.world().query<const engine::render::Camera, const engine::render::GlobalTransform,
                                           engine::ecs::With<player::OrbitCam>>()) {
        const auto project = [&](float z) {
            const glm::vec3 p = glm::vec3(root * glm::vec4(at.x, at.y, z, 1.0f));
            return engine::render::world_to_viewport(cam.computed_projection, g.matrix, cam.logical_viewport_size(), p);
        };
        const float floor = map.terrain.height_at(at.x, at.y);
        EXPECT_NEAR(at.z, floor + 260.0f, 0.01f) << "the flyer's place is 260 over the ground";
        ground = project(floor);
        below = project(floor + 120.0f);
    }
    ASSERT_TRUE(ground && below);
    std::size_t yellow = 0;
    int lowest = -1;
    for (std::size_t i = 0; i < im.rgba.size(); i += 4)
        if (im.rgba[i] > 150 && im.rgba[i + 1] > 150 && im.rgba[i + 2] < 80) {
            ++yellow;
            lowest = std::max(lowest, int(i / 4 / im.width));
        }
    EXPECT_GT(yellow, 100u) << "the flyer is drawn";
    EXPECT_LT(float(lowest), below->y) << "its body hangs well over the ground";
}

}  // namespace
