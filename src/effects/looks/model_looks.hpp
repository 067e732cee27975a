// Looks that colour or crown whole models: effects::tints (buffs 55 and 56 tint the whole body
// and give the old tint back after; model_looks_tints.cpp), effects::rivida_fx (the Rivida mount crackles
// with flares, lightning models, bolts and hoof marks; model_looks_rivida.cpp) and effects::model_fx (a few
// monsters and NPCs carry a standing look of their own; model_looks.cpp). Registered by the effect
// plug-in in its chain.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <iterator>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// "[x, y, z]" for the looks' log lines.
std::string vec_text(glm::vec3 v);

// [SECTION] Buff tints

inline constexpr std::uint8_t TINT_GREEN = 55, TINT_BLUE = 56;

// The tint of a body holding buff 55 (`green`) and/or 56 (`blue`); none when it holds neither.
std::optional<glm::vec3> buff_tint(bool green, bool blue);

using TintHero = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>>;
using Tintable = engine::ecs::Query<engine::ecs::Opt<const assets::Tint>, engine::ecs::With<assets::Animated>>;

// Update, last of the effect chain, every frame: tints the bodies under buff 55 or 56 and gives
// back the saved tint (Buffs::tints) of those that lost them.
void tints(engine::ecs::Commands commands, engine::ecs::ResMut<Buffs> buffs,
           std::optional<engine::ecs::Res<actors::Actors>> actors, TintHero hero, Tintable tintable);

// [SECTION] Rivida mount looks

inline constexpr std::uint8_t RIVIDA_GROUP = 13;
inline constexpr std::uint16_t RIVIDA_INDEX = 37;
inline constexpr std::size_t RIVIDA_BONES = 58;   // a mount model's skeleton
inline constexpr float RIVIDA_REACH = 50.0f;      // rider to mount, in the ground plane

// The colours of a Rivida variant: of its lightning and of its hoof marks.
struct RividaColours {
    glm::vec3 a;
    glm::vec3 ground;
};
inline constexpr RividaColours RIVIDA_COLOURS[] = {
    {{0.8f, 0, 0}, {0, 1, 1}},
    {{1, 1, 0.2f}, {1, 0, 1}},
    {{0.1f, 0.1f, 0.8f}, {1, 1, 0}},
    {{0.8f, 0.8f, 0.1f}, {0, 0, 1}},
    {{1, 1, 0.2f}, {1, 0, 1}},  // 4 and above
};
static_assert(std::size(RIVIDA_COLOURS) == 5, "variants 0 to 3 and the rest");
const RividaColours& rivida_colours(std::uint8_t variant);

// The eye and chest sprites: bone, offset in its space, scale (none: the pulsing eye scale)
// and colour (none: the pulsing eye colour).
struct RividaSprite {
    std::size_t bone;
    glm::vec3 offset;
    std::optional<float> scale;
    std::optional<glm::vec3> colour;
};
inline constexpr RividaSprite RIVIDA_SPRITES[] = {
    {11, {50, 2, 11}, std::nullopt, std::nullopt},
    {11, {50, 2, 11}, std::nullopt, std::nullopt},
    {11, {50, 2, -11}, std::nullopt, std::nullopt},
    {11, {50, 2, -11}, std::nullopt, std::nullopt},
    {13, {40, 15, 0}, 1.5f, glm::vec3(1, 0.3f, 0.2f)},
    {13, {40, 15, 0}, 1.0f, glm::vec3(1, 0.3f, 0.2f)},
};
static_assert(std::size(RIVIDA_SPRITES) == 6, "four eye sprites and two on the chest");

// Where a flash of slot q = floor(30 r) strikes: a bone (with a second bone when a further
// roll says so), a random point about the mount, or nothing.
struct FlashSlot {
    enum class At : std::uint8_t { Bone, Either, Around, None } at;
    std::size_t bone = 0, other = 0;
    float size = 0;  // added to the flash's size
};
FlashSlot flash_slot(std::uint32_t q);

// The hoof bones that strike the ground at (action, frame); empty for none.
std::span<const std::size_t> hoof_bones(std::size_t action, float frame);

// The eye pulse of tick number k: the scale and colour of the eye sprites.
std::pair<float, glm::vec3> rivida_eyes(std::uint32_t k);

using RividaRiders = engine::ecs::Query<const engine::render::Transform, engine::ecs::Opt<const player::Player>,
                                        engine::ecs::Opt<const actors::Actor>,
                                        engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>>>;
using RividaMounts = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const assets::Animated,
                                        const engine::render::Visibility, engine::ecs::With<assets::GroundLight>,
                                        engine::ecs::Without<player::Player>, engine::ecs::Without<actors::Actor>,
                                        engine::ecs::Without<FxModel>>;

struct RividaLocals {
    std::unordered_set<engine::ecs::Entity> lit;  // mounts announced in the log
    struct Mount {
        engine::ecs::Entity e;
        engine::render::Transform t;
        std::uint8_t variant;
    };
    std::vector<Mount> mounts;                  // scratch of this run
    std::vector<std::vector<glm::mat4>> poses;  // each mount's, posed once a run
};

// Update, in the looks chain after effects::model_fx.
void rivida_fx(engine::ecs::Res<Clock> clock, Fxs fxs, std::optional<engine::ecs::Res<menu::Menu>> menu,
               RividaRiders riders, RividaMounts mounts, engine::ecs::ResMut<Roll> roll,
               engine::ecs::Local<RividaLocals> locals);

// [SECTION] Monster and NPC model looks

// The monster kinds with a look of their own.
inline constexpr std::uint16_t CANON_TRAP = 105, HANZO = 251, CHARON = 237, SHADOW = 36, POISON_SHADOW = 39,
                               GLACIER_COLOSSUS = 706, ICE_ELEMENTAL = 732;
inline constexpr std::uint32_t TRAP_REST = 15;  // ticks after a shot without the ball

// The breath and sparkle of the two ice monsters.
struct IceLook {
    std::uint16_t kind;
    float size;     // G
    float radius;   // of the ground light
    float breath;   // chance W per attempt
    std::span<const std::size_t> breath_bones;
    float sparkle;  // chance while not attacking
    std::span<const std::size_t> sparkle_bones;
};
inline constexpr std::size_t COLOSSUS_BREATH[] = {1, 22, 23, 8, 9}, COLOSSUS_SPARKLE[] = {22, 23, 1};
inline constexpr std::size_t ELEMENTAL_BREATH[] = {7, 15, 19, 3}, ELEMENTAL_SPARKLE[] = {15, 19};
inline constexpr IceLook ICE_LOOKS[] = {
    {GLACIER_COLOSSUS, 2.4f, 4.5f, 0.3f, COLOSSUS_BREATH, 0.04f, COLOSSUS_SPARKLE},
    {ICE_ELEMENTAL, 1.1538461f, 2.7692308f, 0.6f, ELEMENTAL_BREATH, 0.08f, ELEMENTAL_SPARKLE},
};
static_assert(std::size(ICE_LOOKS) == 2, "one row per ice monster");
const IceLook* ice_look(std::uint16_t kind);

// The bones of a shadow monster that glow: every bone but the empty ones and 15-20, 27-32.
bool body_bone(const vorn::Bmd& model, std::size_t bone);

using ModelBodies = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                       const assets::Animated, engine::ecs::Opt<const assets::Fade>>;

// Update, in the looks chain after effects::wing_fx.
void model_fx(engine::ecs::Res<Clock> clock, Fxs fxs, ModelBodies bodies, engine::ecs::ResMut<Roll> roll);

}  // namespace effects
