// The hero's plug-in: the hero and the orbit camera spawned under the map root after the first
// map is in, the pointer resources, and the hero's systems in their fixed arrangement (the
// server's answers first in every state, then the playing group).
#include "player/player.hpp"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "vocab/login/screen.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"
#include "actors/actor.hpp"
#include "actors/head_turn.hpp"
#include "monsters/gear.hpp"
#include "online/online.hpp"
#include "player/outfit.hpp"
#include "player/stance.hpp"
#include "assets/loader.hpp"
#include "engine/log/log.hpp"
#include "wings_zones/wings_zones.hpp"
#include "worlds/worlds.hpp"
#include "world/map.hpp"
#include "world/systems.hpp"
#include "world/world.hpp"
#include "audio/sfx.hpp"
#include "engine/app/state.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "player/systems.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "inventory/inventory.hpp"
#include "menu/menu.hpp"
#include "ui/panes.hpp"
#include "windows/windows.hpp"

namespace player {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// This is the tile's centre: (138 + 0.5) * 100 = 13850 and (124 + 0.5) * 100 = 12450. setup_player
// replaces the zero height with the terrain's.
constexpr glm::vec3 START{13850, 12450, 0};  // tile (138, 124) until the server says otherwise
constexpr std::uint32_t HEAD_BONE_FALLBACK = 20;  // when the table does not know the player model

// The neighbour rules of one search, as a small value the finder calls per tile.
struct Rules {
    // Both pointers are borrowed and have no null test in the call operator, so they must be set
    // before a search.
    const world::Map* map = nullptr;
    const Player* hero = nullptr;
    bool flies = false;
    bool off_gates = false;     // no gate tile but the start
    bool off_safe = false;      // no safe-zone tile (the helper leaving from outside town)
    bool operator()(std::int32_t x, std::int32_t y) const {
        const auto& attr = map->terrain.attr;
        // This test stays first, because the safe-zone test below indexes `attr` directly and
        // relies on a tile that walkable has accepted.
        if (!walkable(attr, x, y)) return false;
        if (!hero->refused.empty() && hero->refused.contains(Tile{x, y})) return false;
        if (!flies && !wings_zones::allowed(map->number, x, y, false)) return false;
        // The hero's own tile is exempt, so a search can start from a gate tile.
        if (off_gates && Tile{x, y} != hero->tile && worlds::gate_at(map->number, x, y)) return false;
        if (off_safe && (attr[std::size_t(x) + 256 * std::size_t(y)] & 1)) return false;
        return true;
    }
};

// The table is read row by row, 256 tiles to a row: tile (2, 3) is entry 2 + 256 * 3 = 770. Tiles
// off the map, or beyond a short table, count as not safe.
bool safe_tile(const world::Map& map, Tile t) {
    if (t.x < 0 || t.y < 0 || t.x > 255 || t.y > 255) return false;
    const std::size_t i = std::size_t(t.x) + 256 * std::size_t(t.y);
    return i < map.terrain.attr.size() && (map.terrain.attr[i] & 1);
}

// The finder is kept per thread and used again by the next search. The result is copied into a
// deque of its own, so the caller holds nothing that belongs to the finder.
std::deque<Tile> run(const Rules& rules, Tile start, std::int32_t gx, std::int32_t gy) {
    thread_local PathFinder finder;
    const auto& r = finder.search(start, {gx, gy}, rules);
    return {r.begin(), r.end()};
}

// The hero entity comes first because outfit needs it as the parent of the parts. The camera
// follows only when the figure was built; without a player skeleton an exit with code 1 is
// requested and no camera is spawned.
void setup_player(Commands commands, assets::Loader loader, Res<world::Map> map) {
    const world::Map& m = map.get();
    glm::vec3 at = START;
    at.z = m.terrain.height_at(at.x, at.y);
    Transform hero = Transform::from_translation(at);
    hero.scale = glm::vec3(0.9f);
    // A default record equal to the component spawned below. It supplies the class, step and look
    // of the first figure.
    const Player record;
    const Entity e = commands
                         .spawn(actors::WeaponHide{}, Player{}, hero, engine::render::Visibility::Inherited, assets::Shadow{},
                                actors::HeadTurn{monsters::head_bone("Player/player.bmd").value_or(HEAD_BONE_FALLBACK)}, ChildOf{m.root})
                         .id();
    // Every figure stands on the player skeleton: without it the client cannot go on.
    if (auto figure = outfit(commands, loader, e, record.class_, record.class_step, record.look, false)) {
        commands.entity(e).insert(std::move(*figure));
    } else {
        engine::log::error("player: player.bmd: the game data has no readable Player/player.bmd; the client stops");
        commands.write_message(engine::app::AppExit{1});
        return;
    }

    const auto env_zoom = env::text("VORN_ZOOM");
    const OrbitCam orbit{-std::numbers::pi_v<float> / 4, zoom(env_zoom ? std::optional<std::string_view>(*env_zoom)
                                                                       : std::nullopt)};
    engine::render::Perspective lens;
    lens.fov_y = 0.5323254f;
    lens.near = 20;
    lens.far = 3500;
    // The camera is a child of the map root, so its transform and the hero's position share one
    // frame.
    commands.spawn(engine::render::Camera{}, engine::render::Camera3d{}, engine::ui::IsDefaultUiCamera{},
                   engine::render::Projection{lens}, orbit, cam_at(at, orbit.yaw, orbit.distance),
                   engine::render::Visibility::Inherited, ChildOf{m.root});
}

}  // namespace

// The errands go together with the walk, since each one waits for the hero to get somewhere. An
// `operate` left behind could still be taken once the path is empty.
void Player::stop_errands() {
    path.clear();
    goal.reset();
    attack.reset();
    pick.reset();
    talk.reset();
    operate.reset();
}

// Gates and safe zones are open to this search. Walls, refused tiles and the zones closed to
// heroes without flight still hold.
std::deque<Tile> Player::path_any(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    return run(Rules{&map, this, wings_zones::flies(look)}, tile, goal_x, goal_y);
}

// Same as path_any unless the helper drives. Then gates are avoided, and safe tiles too if the
// hero stands outside one; a start inside a safe zone leaves them open, so that the helper can
// walk out.
std::deque<Tile> Player::path_to(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    Rules r{&map, this, wings_zones::flies(look)};
    if (helper_drives) {
        r.off_gates = true;
        r.off_safe = !safe_tile(map, tile);
    }
    return run(r, tile, goal_x, goal_y);
}

// Avoids gates whoever drives, and leaves safe zones open.
std::deque<Tile> Player::path_off_gates(const world::Map& map, std::int32_t goal_x, std::int32_t goal_y) const {
    Rules r{&map, this, wings_zones::flies(look)};
    r.off_gates = true;
    return run(r, tile, goal_x, goal_y);
}

// The visitor has one overload for each kind of click, so a new kind does not compile until it
// gets a text here. A walk to tile (138, 124) reads "Walk((138, 124))".
std::string to_string(const Click& c) {
    struct V {
        std::string operator()(const Click::Walk& w) const { return fmt::format("Walk(({}, {}))", w.tile.x, w.tile.y); }
        std::string operator()(const Click::Attack& a) const { return fmt::format("Attack({})", a.id); }
        std::string operator()(const Click::Talk& t) const { return fmt::format("Talk({})", t.id); }
        std::string operator()(const Click::Pick& p) const {
            return fmt::format("Pick(({}, ({}, {})))", p.id, p.tile.x, p.tile.y);
        }
    };
    return std::visit(V{}, c.kind);
}

// The marker needs a goal on its own tile and steps still to walk; it goes when the path runs out
// or the goal changes.
bool marker_stays(const MoveMarker& marker, const Player& hero) {
    return hero.goal && *hero.goal == marker.tile && !hero.path.empty();
}

// The whole text must be a finite number: "+900" gives 900, while an unset variable, "900x" and
// "inf" give 1300. The plus sign is stripped because from_chars does not accept one.
float zoom(std::optional<std::string_view> value) {
    if (!value) return 1300;
    float v = 0;
    auto s = *value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return 1300;
    return v;
}

// With yaw -pi/4 and distance 1300 the camera stands about (919, -919, 1150) from the feet. The
// view direction depends on the yaw alone, so zooming moves the camera without changing its tilt.
Transform cam_at(glm::vec3 hero, float yaw, float distance) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    glm::vec3 dir(-0.7489557f * c, -0.7489557f * s, -0.6626201f);
    const float len = glm::length(dir);
    dir = len > 0 && std::isfinite(len) ? dir / len : glm::vec3(0, 0, -1);
    const glm::vec3 at(hero.x + c * distance, hero.y + s * distance, hero.z + distance - 150);
    return Transform::from_translation(at).looking_at(at + dir, glm::vec3(0, 0, 1));
}

void PlayerPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::Sfx>();
    engine::input::add_input_messages(app);
    app.add_message<engine::window::WindowFocused>();
    app.init_resource<MoveMarker>();
    app.init_resource<HoveredOperate>();
    app.init_resource<Press>();
    app.init_resource<ClickQueue>();
    // The hero and camera hang under the map's root, so the map must have been set up first.
    app.add_systems(Startup, systems(setup_player).after(world::setup_world));
    // Runs between input reading and interface focus, so that let-go buttons and corrected
    // modifiers are seen by everything later in the same frame.
    app.add_systems(PreUpdate, systems(modifiers, release_on_blur).after(sets::InputRead).before(sets::UiFocus));
    app.add_systems(Update, systems(focus_back).run_if(in_state(login::Screen::Playing)));
    app.add_systems(OnExit(login::Screen::Playing), systems(leave_playing));
    app.add_systems(Update,
                    systems(on_server, systems(wear, hover_operate, dev_operate, click_to_move, wings_zones::refusals,
                                               control, look_at_cursor, hide_weapon, marker, gates, skin_follow)
                                           .run_if(in_state(login::Screen::Playing)))
                        .chain());
}

}  // namespace player
