// The hero's plug-in: the hero and the orbit camera spawned under the map root after the first
// map is in, the pointer resources, and the hero's systems in their fixed arrangement (the
// server's answers first in every state, then the playing group).
#include "player/plugin.hpp"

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
#include "vocab/actors/actor.hpp"
#include "vocab/actors/head_turn.hpp"
#include "monsters/gear.hpp"
#include "vocab/online/online.hpp"
#include "actors/outfit.hpp"
#include "vocab/player/outfit.hpp"
#include "vocab/player/stance.hpp"
#include "assets/loader.hpp"
#include "engine/log/log.hpp"
#include "wings_zones/wings_zones.hpp"
#include "worlds/worlds.hpp"
#include "vocab/world/map.hpp"
#include "world/systems.hpp"
#include "vocab/world/world.hpp"
#include "vocab/player/player.hpp"
#include "vocab/player/sets.hpp"
#include "vocab/audio/sfx.hpp"
#include "engine/app/state.hpp"
#include "engine/input/input.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "player/systems.hpp"
#include "vocab/helper/helper.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "vocab/chat/log.hpp"
#include "vocab/hud/layout.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/inventory/inventory.hpp"
#include "vocab/menu/menu.hpp"
#include "ui/panes.hpp"
#include "vocab/windows/windows.hpp"

namespace player {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

// Declared ahead because build names it before its definition. Both unnamed namespace blocks in
// this source are the same namespace, so this is the function defined below.
void setup_player(Commands commands, assets::Loader loader, Res<world::Map> map);

}  // namespace

// Registers the messages and resources first and then places the systems in their schedules. Only
// on_server, setup_player and the PreUpdate pair run without regard to the playing screen; the
// rest are tied to it by a run condition or by its exit.
void PlayerPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    app.add_message<online::NetEvent>();
    app.add_message<world::MapSwitched>();
    app.add_message<audio::Sfx>();
    app.add_message<Gesture>();
    engine::input::add_input_messages(app);
    app.add_message<engine::window::WindowFocused>();
    app.init_resource<MoveMarker>();
    app.init_resource<HoveredOperate>();
    app.init_resource<Press>();
    app.init_resource<ClickQueue>();
    app.init_resource<Rtt>();
    // setup_player takes the map as a required resource and hangs both entities under its root, so
    // it has to wait for setup_world.
    app.add_systems(Startup, systems(setup_player).after(world::setup_world));
    // Stale buttons and modifiers are corrected after the raw input is read and before the
    // interface takes focus, so clicks and Update systems see the corrected state in the same
    // frame.
    app.add_systems(PreUpdate, systems(modifiers, release_on_blur)
                                   .after(engine::app::sets::InputRead)
                                   .before(engine::app::sets::UiFocus));
    app.add_systems(Update, systems(focus_back).run_if(in_state(login::Screen::Playing)));
    // Clears the hover, the press and the waiting click, so that none of them carries over into
    // the next time the hero plays.
    app.add_systems(OnExit(login::Screen::Playing), systems(leave_playing));
    // The chain puts on_server before the whole playing group, so walking and clicks work with
    // what the server has just said. The run condition covers the inner group alone; on_server
    // goes on hearing answers on other screens. ClickToMove and Control are named sets, which lets
    // other systems be ordered around these two steps.
    app.add_systems(Update,
                    systems(on_server, systems(wear, hover_operate, dev_operate,
                                               systems(click_to_move).in_set(player::sets::ClickToMove),
                                               wings_zones::refusals, systems(control).in_set(player::sets::Control), play_gestures, look_at_cursor, hide_weapon,
                                               marker, gates, skin_follow)
                                           .run_if(in_state(login::Screen::Playing)))
                        .chain());
}

namespace {

// The x and y values are the tile's centre, half a tile of 50 units past 13800 and 12400. The
// height is taken from the terrain at spawn.
constexpr glm::vec3 START{13850, 12450, 0};  // tile (138, 124) until the server says otherwise
constexpr std::uint32_t HEAD_BONE_FALLBACK = 20;  // when the table does not know the player model

// The hero's ground shadow until the actors' shadow system keeps it.
assets::Shadow spawn_shadow() {
    assets::Shadow s;
    s.strength = 0.3f;
    return s;
}

// Spawns the hero, then his figure, then the camera. The figure needs the hero's entity as its
// parent, and the camera is pointless without a figure, so a missing skeleton ends the function
// early.
void setup_player(Commands commands, assets::Loader loader, Res<world::Map> map) {
    const world::Map& m = map.get();
    glm::vec3 at = START;
    at.z = m.terrain.height_at(at.x, at.y);
    Transform hero = Transform::from_translation(at);
    hero.scale = glm::vec3(0.9f);
    // The class, step and look of the first figure come from a default Player, the same state the
    // spawned component starts with. wear dresses him again later if these change.
    const Player record;
    const Entity e = commands
                         .spawn(actors::WeaponHide{}, Player{}, hero, engine::render::Visibility::Inherited, spawn_shadow(),
                                actors::HeadTurn{monsters::head_bone("Player/player.bmd").value_or(HEAD_BONE_FALLBACK)}, ChildOf{m.root})
                         .id();
    // Every figure stands on the player skeleton: without it the client cannot go on.
    if (auto figure = actors::outfit(commands, loader, e, record.class_, record.class_step, record.look, false)) {
        commands.entity(e).insert(std::move(*figure));
    } else {
        engine::log::error("player: player.bmd: the game data has no readable Player/player.bmd; the client stops");
        // The exit is only requested here, as a message. The function must still return, or it
        // would go on to spawn a camera for a hero without a figure.
        commands.write_message(engine::app::AppExit{1});
        return;
    }

    const auto env_zoom = env::text("VORN_ZOOM");
    const OrbitCam orbit{-std::numbers::pi_v<float> / 4, zoom(env_zoom ? std::optional<std::string_view>(*env_zoom)
                                                                       : std::nullopt)};
    // These are starting values: zoom_camera may later write another far plane when settle_camera
    // asks for one.
    engine::render::Perspective lens;
    lens.fov_y = 0.5323254f;
    lens.near = 20;
    lens.far = 3500;
    // `orbit` stores the yaw and distance, and cam_at turns them into the first transform. control
    // works out the transform again each frame from the same component.
    commands.spawn(engine::render::Camera{}, engine::render::Camera3d{}, engine::ui::IsDefaultUiCamera{},
                   engine::render::Projection{lens}, orbit, cam_at(at, orbit.yaw, orbit.distance),
                   engine::render::Visibility::Inherited, ChildOf{m.root});
}

}  // namespace

}  // namespace player
