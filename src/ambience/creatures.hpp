// The creatures that follow characters and the sea: the Guardian Angel pet with its halo, the
// four kinds of mount under their riders (also on the character-select screen), and the
// Bahamuts under the Dizizi sea. Private to the module (plugin.cpp and the tests include it).
#pragma once

#include <optional>
#include <string_view>
#include <utility>
#include <variant>

#include "ambience/systems.hpp"
#include "assets/animated.hpp"
#include "vocab/actors/actor.hpp"
#include "pet/pet.hpp"
#include "vocab/ambience/raven_fx.hpp"
#include "vocab/ambience/rides.hpp"
#include "vocab/effects/effects.hpp"

namespace ambience {

// A Guardian Angel flying around its wearer.
struct Pet {
    Entity owner;
    Entity halo;
    float yaw = 0;              // radians about z; the pet flies toward its local -y
    glm::vec3 flight{0.0f};     // units per tick in the pet's frame: (0, -speed, climb)
    std::uint16_t kind = 0;     // 0: Guardian Angel
};
// The halo quad under a pet.
struct Halo {};

// What a raven is doing.
struct RavenPhase {
    struct Follow {};
    struct Dive {
        float speed = 0;   // units per tick
        float accel = 0;   // added to speed per tick
        float frames = 0;  // ticks since the dive began
        Entity target;
    };
    struct PullOut {
        float speed = 0;  // falls by 1 per tick
        Entity target;
    };
    struct Burst {
        float frames = 0;
        std::uint64_t parity = 0;  // which bones the flares start from
        Entity target;
    };
    std::variant<Follow, Dive, PullOut, Burst> kind;
};

// A Dark Raven flying around its owner.
struct Raven {
    RavenPhase phase;
    Entity owner;
    glm::vec3 flight{0.0f};  // units per tick in its frame (head towards -y)
    float tilt = 0;          // degrees, positive head down
    bool perched = false;
    bool held = false;       // the ground holds it up (logged once per episode)
};

// A mount under its rider.
struct Mount {
    Entity rider;
    std::uint16_t kind = 0;     // item 13/kind: 2, 3, 4 or 37
    std::uint8_t option = 0;    // the pet entry's option byte; the Rivida's colour
};

// What a mount kind looks like and where it sits.
struct MountLook {
    std::string_view model;
    std::uint8_t shine_level;
    std::optional<std::array<float, 3>> colour;
    float ground_light;
    float z_offset;
    float scale;
};
// The look of mount `kind` with `option` on map `map`; none for a kind that is no mount.
std::optional<MountLook> mount_look(std::uint16_t kind, std::uint8_t option, std::uint16_t map);
// The mount's action and speed for its rider's action; none: leave the mount's animation.
std::optional<std::pair<std::size_t, float>> mount_action(std::uint16_t kind, std::size_t rider, std::uint16_t map);
// Whether the pet entry is a mount the ambience draws.
bool is_mount(const std::optional<net::Worn>& pet);

using Riders = Query<Entity, const Transform, const assets::Animated, const actors::Actor>;
using Figures = Query<Entity, const Rides, const Transform, const assets::Animated, const engine::ecs::ChildOf>;
using HeroFigure = Query<Entity, const player::Player, const Transform, engine::ecs::Opt<const assets::Animated>>;

// Who may wear a Guardian Angel: the hero and the characters in view.
struct Wearers {
    HeroFigure hero;
    Query<Entity, const actors::Actor, const Transform> actors;
    static Wearers from_params(HeroFigure hero, decltype(actors) actors) { return {hero, actors}; }
};
// The pets and the halos under them.
struct Angels {
    Query<Entity, Mut<Pet>, Mut<Transform>, Without<Halo>> pets;
    Query<Mut<Transform>, const engine::render::MeshMaterial3d, With<Halo>> halos;
    static Angels from_params(decltype(pets) pets, decltype(halos) halos) { return {pets, halos}; }
};
// The camera the halos face and the map root's turn they are undone by.
struct HaloView {
    Query<const GlobalTransform, With<player::OrbitCam>> cams;
    Query<const GlobalTransform> globals;
    static HaloView from_params(decltype(cams) cams, decltype(globals) globals) { return {cams, globals}; }
};
void pets(Commands commands, assets::Loader loader, Res<Clock> time, std::optional<Res<world::Map>> map,
          Wearers wearers, Angels angels, HaloView view, Local<std::uint32_t> rng,
          Local<std::optional<assets::MeshHandle>> halo_quad, FigureMeshes posed);
void mounts(Commands commands, assets::Loader loader, std::optional<Res<world::Map>> map, HeroFigure hero,
            Riders actors, Figures figures,
            Query<Entity, const Mount, Mut<Transform>, Mut<assets::Animated>, Mut<Visibility>> mounts, MeshesOf meshes);
// What the ravens read of the world, and what they write.
struct RavenWorld {
    Res<Clock> time;
    std::optional<Res<world::Map>> map;
    std::optional<Res<actors::Actors>> ids;
    std::optional<Res<pet::Pets>> pets;
    std::optional<Res<effects::Buffs>> buffs;
    static RavenWorld from_params(Res<Clock> time, std::optional<Res<world::Map>> map,
                                  std::optional<Res<actors::Actors>> ids, std::optional<Res<pet::Pets>> pets,
                                  std::optional<Res<effects::Buffs>> buffs) {
        return {time, map, ids, pets, buffs};
    }
};
struct RavenOut {
    MessageWriter<RavenFx> fx;
    MessageWriter<audio::SfxAt> sounds;
    static RavenOut from_params(MessageWriter<RavenFx> fx, MessageWriter<audio::SfxAt> sounds) { return {fx, sounds}; }
};
void ravens(Commands commands, assets::Loader loader, RavenWorld w, HeroFigure hero, Riders actors,
            Query<Entity, Mut<Raven>, Mut<Transform>, Mut<assets::Animated>> ravens,
            MessageReader<pet::RavenAttack> orders, RavenOut out, Local<std::uint32_t> rng, MeshesOf meshes);
void bahamuts(Commands commands, assets::Loader loader, Res<Clock> time, std::optional<Res<world::Map>> map,
              Hero hero, Query<Entity, Mut<Bahamut>, Mut<Transform>, engine::ecs::Has<assets::Fade>> swimmers,
              Local<float> last_spawn, Local<std::uint32_t> rng, FigureMeshes posed);

}  // namespace ambience
