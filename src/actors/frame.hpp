// One run of actors::on_server: what its handlers share (the registry, the locals, the map,
// the loader, the actors in the world and those spawned this frame) and the handlers
// themselves; internal to the actors module. Spawns are staged: the entity is taken at once
// and the looked-up components inserted after the frame's events, so an actor that enters
// view and moves or leaves in the same frame is handled in order.
#pragma once

#include <deque>
#include <optional>
#include <unordered_map>

#include "vocab/actors/actor.hpp"
#include "actors/plugin.hpp"
#include "assets/animated.hpp"
#include "assets/loader.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "online/online.hpp"
#include "vocab/siege_war/siege_war.hpp"
#include "vocab/world/world.hpp"
#include "vocab/player/player.hpp"

namespace world {
struct Map;
}

namespace actors {

using LiveQuery = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Actor>,
                                     engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>,
                                     engine::ecs::Mut<engine::render::Transform>, engine::ecs::Opt<engine::ecs::Mut<Ball>>>;
using HeroQuery = engine::ecs::Query<engine::ecs::Entity, const player::Player, const engine::render::Transform,
                                     engine::ecs::Without<Actor>>;

// An actor spawned this frame whose components are inserted after the frame's events.
struct Staged {
    Actor actor;
    engine::render::Transform transform;
    std::optional<assets::Animated> anim;
    std::optional<Ball> ball;
};

// An actor as the handlers see it, staged or in the world.
struct View {
    engine::ecs::Entity entity;
    Actor* a = nullptr;
    assets::Animated* anim = nullptr;
    engine::render::Transform* t = nullptr;
    Ball* ball = nullptr;
};

// Path searches for walks in one frame; later walks of the frame take the straight steps.
inline constexpr std::size_t SEARCHES_A_FRAME = 8;

struct Frame {
    engine::ecs::Commands& commands;
    Actors& actors;
    Intake& state;
    const world::Map* map;
    assets::Loader* loader;
    LiveQuery& live;
    HeroQuery& heroes;
    engine::ecs::MessageWriter<audio::SfxAt>& sfx;
    engine::ecs::MessageWriter<effects::Bomb>& bombs;
    engine::ecs::MessageWriter<effects::PersonaSpirits>& spirits;
    effects::Roll& roll;
    float now;
    bool crown_open;  // the castle crown: while closed monster 216 is a trap
    std::unordered_map<std::uint64_t, Staged> staged{};
    std::size_t searches = 0;  // path searches run in this frame (see tile_path)

    std::uint16_t map_number() const;
    float ground_at(glm::vec2 p) const;
    std::optional<View> find(std::uint16_t id);
    std::optional<View> find_entity(engine::ecs::Entity e);
    // The hero's entity for 512, else the mapped actor's; the world position when known.
    std::optional<std::pair<engine::ecs::Entity, glm::vec3>> resolve(std::uint16_t id);
    void drop(engine::ecs::Entity e);
    void clear_view();

    // Handlers; false when the event needs an actor that is not there (the caller holds it).
    bool handle(const net::Event& ev);
    void spawn(const net::Event::InView& v);
    void leave(const net::Event::LeftView& l);
    bool moved(const net::Event::Moved& m);
    bool walk(const net::Event::Walk& w);
    bool action(const ActionFrame& frame);                  // C1 18
    void attacks_hero(const net::Event::Action& act);
    bool cast(std::uint16_t skill, std::uint16_t caster, std::optional<std::uint16_t> target,
              std::optional<std::uint8_t> rotation, std::uint8_t tx, std::uint8_t ty);
    void look_change(const net::Event::LookChanged& l);
    void event_pose(std::uint8_t call);                     // C1 9B

    // Puts the actor on a tile now or lets it glide there.
    void snap_or_glide(Actor& a, engine::render::Transform& t, Tile to);
    // The tile path of a walk from `from` to `to`, ending on `to`: a search around the walls
    // for a near target while this frame's SEARCHES_A_FRAME last, else the straight steps.
    std::vector<Tile> tile_path(Tile from, Tile to);
    // tile_path written into `out` (emptied first), reusing the room it has.
    void route(std::deque<Tile>& out, Tile from, Tile to);
    void finish();
};

// Update: drops every actor when the map switched.
void forget_map(engine::ecs::Commands commands, engine::ecs::ResMut<Actors> actors,
                engine::ecs::MessageReader<world::MapSwitched> switched);
// Update: the server's events become actors (see actors/plugin.hpp).
// Where the actors arrive: the map, the clock and whether the crown's gate stands open.
struct IntakePlace {
    std::optional<engine::ecs::Res<world::Map>> map;
    engine::ecs::Res<engine::time::Time<>> time;
    std::optional<engine::ecs::Res<siege_war::Siege>> siege;
    static IntakePlace from_params(std::optional<engine::ecs::Res<world::Map>> map,
                                   engine::ecs::Res<engine::time::Time<>> time,
                                   std::optional<engine::ecs::Res<siege_war::Siege>> siege) {
        return {map, time, siege};
    }
};
// What arriving actors set off: sounds, bombs, spirits, and the effects' shared dice.
struct IntakeFx {
    engine::ecs::MessageWriter<audio::SfxAt> sfx;
    engine::ecs::MessageWriter<effects::Bomb> bombs;
    engine::ecs::MessageWriter<effects::PersonaSpirits> spirits;
    engine::ecs::ResMut<effects::Roll> roll;
    static IntakeFx from_params(engine::ecs::MessageWriter<audio::SfxAt> sfx, engine::ecs::MessageWriter<effects::Bomb> bombs,
                                engine::ecs::MessageWriter<effects::PersonaSpirits> spirits,
                                engine::ecs::ResMut<effects::Roll> roll) {
        return {sfx, bombs, spirits, roll};
    }
};
void on_server(engine::ecs::Commands commands, engine::ecs::MessageReader<online::NetEvent> events,
               engine::ecs::ResMut<Actors> actors, IntakePlace place, std::optional<assets::Loader> loader, LiveQuery live,
               HeroQuery heroes, engine::ecs::Local<Intake> state, IntakeFx fx);

}  // namespace actors
