// The actors' per-frame systems and the dressing they share with the event intake; internal to
// the actors module (its plug-in registers them).
#pragma once

#include <optional>

#include "actors/actor.hpp"
#include "assets/loader.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "hud/world_text.hpp"

namespace assets {
struct Animated;
}
namespace effects {
struct Buffs;
}
namespace world {
struct Map;
}

namespace actors {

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

// The ring skins follow their players and go with them.
void skins(engine::ecs::Commands commands,
           engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<SkinOf>, engine::ecs::Mut<engine::render::Transform>,
                              engine::ecs::Mut<assets::Animated>, engine::ecs::Without<Actor>>
               skins,
           engine::ecs::Query<const engine::render::Transform, const assets::Animated, engine::ecs::With<Actor>> owners);

// The name tags of actors that are gone go with them.
void drop_tags(engine::ecs::Commands commands,
               engine::ecs::Query<engine::ecs::Entity, const hud::WorldText, engine::ecs::With<NameTag>> tags,
               engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<Actor>> actors);

// The highest point of a figure's shown body parts in its current pose, from `floor` up; none
// when nothing is shown.
std::optional<float> model_top(const assets::Animated& anim, float floor);

}  // namespace actors
