// Map objects that answer the hero or float: roofs fade out while the hero stands indoors,
// the doors of world folder 3 swing or slide open as he comes near (with their sounds), and
// the floating stones of world folder 32 bob. Roofs are batches with world::Roof; doors and
// stones are objects with an entity of their own (world::MapObject).
#pragma once

#include <cstdint>

#include "assets/loader.hpp"
#include "vocab/audio/sfx.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/player/player.hpp"
#include "world/light.hpp"
#include "vocab/world/map.hpp"
#include "world/objects.hpp"

namespace world {

// [SECTION] Pure steps

// The roofs' opacity with the hero on cell (column, row): 0 indoors, 1 elsewhere.
float roof_target(const Map& map, std::uint32_t column, std::uint32_t row);
// One frame of a roof's fade toward `target`; a whole fade takes 0.8 s.
float fade_step(float opacity, float target, float delta_secs);

// The door object types of world folder 3; 86 is the castle door, which slides.
bool is_door(std::int16_t type);
// A door's swing angle about Z in degrees, read back from its rotation with its x and y angles.
float swing_of(glm::quat rotation, glm::vec3 angles);
// The swing angle of an open door with home angle `home` and opening 200 - distance; the home
// angles 0, 90, 180 and 270 only, else `current`.
float open_swing(int home, float opening, float current);
// The castle door's slide direction for its home angle (none for other angles).
glm::vec2 slide_direction(int home);
// One 25 Hz closing tick toward home angle `home`: at most 10 degrees the short way.
float close_swing(int home, float current);

// The stone's lift at elapsed seconds `t` for its home place.
float hover_lift(glm::vec3 home, float t);

// [SECTION] Systems (Update)

using ObjectTransforms = engine::ecs::Query<const MapObject, engine::ecs::Mut<engine::render::Transform>,
                                            engine::ecs::Without<player::Player>>;

void fade_roofs(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map,
                engine::ecs::Query<const player::Player> hero,
                engine::ecs::Query<engine::ecs::Mut<Roof>, const engine::render::MeshMaterial3d,
                                   engine::ecs::Mut<engine::render::Visibility>>
                    roofs,
                engine::ecs::ResMut<assets::Materials> materials);
void doors(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, HeroQuery hero,
           ObjectTransforms objects, engine::ecs::Local<float> ticks, engine::ecs::MessageWriter<audio::SfxAt> sounds);
void hover(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Res<Map> map, ObjectTransforms objects);

}  // namespace world
