// The hero's plug-in so far: the hero and the orbit camera spawned under the map root after
// the first map is in, the hero put on the tile of the server's events, the camera following.
#include "player/player.hpp"

#include <charconv>
#include <cmath>
#include <numbers>

#include <glm/glm.hpp>

#include "engine/app/app.hpp"
#include "engine/base/env.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/ui/components.hpp"
#include "online/online.hpp"
#include "world/map.hpp"
#include "world/systems.hpp"

namespace player {

using namespace engine::ecs;
using engine::render::Transform;

namespace {

constexpr glm::vec3 START{13850, 12450, 0};  // tile (138, 124) until the server says otherwise

void setup_player(Commands commands, Res<world::Map> map) {
    const world::Map& m = map.get();
    glm::vec3 at = START;
    at.z = m.terrain.height_at(at.x, at.y);
    Transform hero = Transform::from_translation(at);
    hero.scale = glm::vec3(0.9f);
    commands.spawn(Player{}, hero, engine::render::Visibility::Inherited, ChildOf{m.root});

    const auto env_zoom = env::text("VORN_ZOOM");
    const OrbitCam orbit{-std::numbers::pi_v<float> / 4, zoom(env_zoom ? std::optional<std::string_view>(*env_zoom)
                                                                       : std::nullopt)};
    engine::render::Perspective lens;
    lens.fov_y = 0.5323254f;
    lens.near = 20;
    lens.far = 3500;
    commands.spawn(engine::render::Camera{}, engine::render::Camera3d{}, engine::ui::IsDefaultUiCamera{},
                   engine::render::Projection{lens}, orbit, cam_at(at, orbit.yaw, orbit.distance),
                   engine::render::Visibility::Inherited, ChildOf{m.root});
}

void place_hero(MessageReader<online::NetEvent> events, Res<world::Map> map,
                Query<Mut<Transform>, With<Player>> hero) {
    std::optional<std::pair<int, int>> tile;
    for (const online::NetEvent& e : events.read()) {
        if (auto* w = std::get_if<net::Event::EnteredWorld>(&e.event)) tile = {w->x, w->y};
        else if (auto* r = std::get_if<net::Event::Respawn>(&e.event)) tile = {r->x, r->y};
        else if (auto* m = std::get_if<net::Event::Moved>(&e.event); m && !m->who) tile = {m->x, m->y};
    }
    if (!tile) return;
    for (auto t : hero) {
        glm::vec3 at = tile_centre(tile->first, tile->second, 0);
        at.z = map->terrain.height_at(at.x, at.y);
        t->translation = at;
    }
}

void follow(Query<const Transform, With<Player>> hero, Query<Mut<Transform>, const OrbitCam, Without<Player>> cams) {
    auto h = hero.single();
    if (!h) return;
    for (auto [t, orbit] : cams) {
        const Transform want = cam_at((*h).translation, orbit.yaw, orbit.distance);
        if (t.read() != want) *t = want;
    }
}

}  // namespace

float zoom(std::optional<std::string_view> value) {
    if (!value) return 1300;
    float v = 0;
    auto s = *value;
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc{} || p != s.data() + s.size() || !std::isfinite(v)) return 1300;
    return v;
}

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
    app.add_systems(Startup, systems(setup_player).after(world::setup_world));
    app.add_systems(Update, place_hero);
    app.add_systems(PostUpdate, systems(follow).before(sets::TransformPropagate));
}

}  // namespace player
