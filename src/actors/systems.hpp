// The actors' per-frame systems and the dressing they share with the event intake; internal to
// the actors module (its plug-in registers them).
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "vocab/actors/actor.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/hud/world_text.hpp"

namespace assets {
struct Animated;
}
namespace hud {
struct Held;
}
namespace online {
struct NetEvent;
}
namespace effects {
struct Buffs;
struct Clock;
}
namespace world {
struct Map;
}

namespace actors {

inline constexpr std::string_view PLAYER_MODEL = "Player/player.bmd";

// Dresses a player actor (nothing for an actor without a look block): stowed or armed, the
// Zeruz Ozedar uniform, its figure rebuilt under `e` (skipped without a loader, and for a
// ringed player, who keeps its parts) and its stance for where it stands.
void dress(engine::ecs::Commands& commands, assets::Loader* loader, const world::Map& map, engine::ecs::Entity e,
           Actor& a, assets::Animated& anim);

void walk(engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<world::Map>> map,
          std::optional<engine::ecs::Res<effects::Buffs>> buffs,
          engine::ecs::Query<engine::ecs::Mut<Actor>, engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>,
                             engine::ecs::Mut<engine::render::Transform>>
              actors);

void redress(engine::ecs::Commands commands, std::optional<assets::Loader> loader,
             std::optional<engine::ecs::Res<world::Map>> map,
             engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Actor>, engine::ecs::Mut<assets::Animated>> actors);

// The monster action and speed a ring skin plays while its owner plays `action`: actions 230
// and 231, walking or running, any one-shot action, or standing pick the category.
struct SkinPlay {
    std::size_t action = 0;
    float speed = 0;
};
SkinPlay skin_play(const Actor& owner, std::size_t action, bool looping, std::string_view model);

// The ring skins follow their players (place, monster scale, matching action) and go with them.
void skins(engine::ecs::Commands commands,
           engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<SkinOf>, engine::ecs::Mut<engine::render::Transform>,
                              engine::ecs::Mut<assets::Animated>, engine::ecs::Without<Actor>>
               skins,
           engine::ecs::Query<const Actor, const engine::render::Transform, const assets::Animated,
                              engine::ecs::Without<SkinOf>>
               owners);

// Puts a player's main-hand weapon away during the spinning skill's swing (see main_hand.hpp).
void hide_weapons(std::optional<engine::ecs::Res<effects::Clock>> clock,
                  engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<Actors> actors,
                  engine::ecs::Query<const Actor, const assets::Animated, engine::ecs::Mut<WeaponHide>> figures,
                  engine::ecs::Query<const engine::render::Mesh3d, engine::ecs::Mut<engine::render::Visibility>> meshes);

// The name tags of actors that are gone go with them.
void drop_tags(engine::ecs::Commands commands,
               engine::ecs::Query<engine::ecs::Entity, const hud::WorldText, engine::ecs::With<NameTag>> tags,
               engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Actor>> actors);

// [SECTION] Deaths and corpses

inline constexpr float FADE_AT = 2.0f;       // a corpse starts fading and sinking
inline constexpr float CORPSE_LIFE = 4.0f;   // a whole body leaves
inline constexpr float BROKEN_LIFE = 0.3f;   // a body that broke apart leaves

// How long a corpse stays after its death played.
float corpse_life(const Actor& a);

// Deaths waiting for their blow to show: (object id, elapsed seconds of the death event).
struct Pending {
    struct Entry {
        std::uint16_t id = 0;
        float at = 0;
    };
    std::vector<Entry> list;
};
// Unknown ids warned about: id -> elapsed seconds of the last warning.
struct Warned {
    std::unordered_map<std::uint16_t, float> at;
};

void deaths(engine::ecs::Commands commands, engine::ecs::MessageReader<online::NetEvent> events,
            engine::ecs::Res<engine::time::Time<>> time, std::optional<engine::ecs::Res<hud::Held>> held,
            engine::ecs::Res<Actors> actors,
            engine::ecs::Query<engine::ecs::Mut<Actor>, engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>> figures,
            engine::ecs::Local<Pending> pending, engine::ecs::MessageWriter<Fell> fell);

void corpses(engine::ecs::Commands commands, engine::ecs::Res<engine::time::Time<>> time,
             engine::ecs::ResMut<Actors> actors,
             engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Actor>, engine::ecs::Mut<engine::render::Transform>>
                 bodies);

void unseen(engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Res<engine::time::Time<>> time,
            engine::ecs::Res<Actors> actors, engine::ecs::Local<Warned> warned);

// The highest point of a figure's shown body parts in its current pose, from `floor` up; none
// when nothing is shown.
std::optional<float> model_top(const assets::Animated& anim, float floor);

}  // namespace actors
