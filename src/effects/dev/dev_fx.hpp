// effects::dev_fx: for looking at skill effects without a server, VORN_FX names skills (by
// number, comma-separated) that the hero casts in turn, every VORN_FX_EVERY seconds (2 by
// default) from 12 s after start, at the nearest living actor within 600.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/time/time.hpp"
#include "net/event.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/hud/stats.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// A cast sound and the skills that play it.
struct CastSound {
    std::string_view sound;  // empty: none
    std::span<const std::uint16_t> skills;
};
// The marker paths of the two rows that are not files.
inline constexpr std::string_view WEAPON_SOUND = "<weapon>";
inline constexpr std::string_view NO_SOUND = "";
inline constexpr std::string_view MAGIC_SOUND = "Sound/sMagic.wav";

namespace cast_sounds {
inline constexpr std::uint16_t HEART[] = {1}, METEOR[] = {2, 4}, THUNDER[] = {3}, FLAME[] = {5}, ICE[] = {7},
                               TORNADO[] = {8}, EVIL[] = {9}, HELL[] = {10}, AQUA[] = {12}, TELE[] = {15}, SOUL[] = {16},
                               DEFENSE[] = {18, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37},
                               KS1[] = {19, 20, 43, 60, 66}, KS2[] = {21}, KS3[] = {22, 49, 56}, KS4[] = {23, 41},
                               POISON[] = {38}, SUDDEN[] = {39}, RAGE[] = {42}, RIDING[] = {47}, SWELL[] = {48},
                               HELL2[] = {58}, FIREBUST[] = {61, 74}, QUAKE[] = {62}, SUMMON[] = {63}, CRIT[] = {64},
                               SPIKE[] = {65}, WSKILL[] = {76}, INFINITY_[] = {77}, SCREAM[] = {78},
                               WEAPON[] = {24, 51, 52}, NONE[] = {40, 55};
}  // namespace cast_sounds

inline constexpr CastSound CAST_SOUNDS[] = {
    {"Sound/pHeartBeat.wav", cast_sounds::HEART},
    {"Sound/eMeteorite.wav", cast_sounds::METEOR},
    {"Sound/eThunder.wav", cast_sounds::THUNDER},
    {"Sound/sFlame.wav", cast_sounds::FLAME},
    {"Sound/sIce.wav", cast_sounds::ICE},
    {"Sound/sTornado.wav", cast_sounds::TORNADO},
    {"Sound/sEvil.wav", cast_sounds::EVIL},
    {"Sound/sHellFire.wav", cast_sounds::HELL},
    {"Sound/sAquaFlash.wav", cast_sounds::AQUA},
    {"Sound/eTelekinesis.wav", cast_sounds::TELE},
    {"Sound/eSoulBarrier.wav", cast_sounds::SOUL},
    {"Sound/sKnightDefense.wav", cast_sounds::DEFENSE},
    {"Sound/sKnightSkill1.wav", cast_sounds::KS1},
    {"Sound/sKnightSkill2.wav", cast_sounds::KS2},
    {"Sound/sKnightSkill3.wav", cast_sounds::KS3},
    {"Sound/sKnightSkill4.wav", cast_sounds::KS4},
    {"Sound/eBlastPoison_1.wav", cast_sounds::POISON},
    {"Sound/eSuddenIce_1.wav", cast_sounds::SUDDEN},
    {"Sound/eRageBlow_1.wav", cast_sounds::RAGE},
    {"Sound/eRidingSpear.wav", cast_sounds::RIDING},
    {"Sound/eSwellLife.wav", cast_sounds::SWELL},
    {"Sound/eHellFire2_1.wav", cast_sounds::HELL2},
    {"Sound/eFirebust.wav", cast_sounds::FIREBUST},
    {"Sound/sDarkEarthQuake.wav", cast_sounds::QUAKE},
    {"Sound/eSummon.wav", cast_sounds::SUMMON},
    {"Sound/sDarkCritical.wav", cast_sounds::CRIT},
    {"Sound/sDarkElecSpike.wav", cast_sounds::SPIKE},
    {"Sound/pWskill.wav", cast_sounds::WSKILL},
    {"Sound/infinityArrow.wav", cast_sounds::INFINITY_},
    {"Sound/Darklord_firescream.wav", cast_sounds::SCREAM},
    {WEAPON_SOUND, cast_sounds::WEAPON},
    {NO_SOUND, cast_sounds::NONE},
};
static_assert(std::size(CAST_SOUNDS) == 32, "thirty-two rows besides every other number");

// The cast sound of a skill: a file, WEAPON_SOUND, NO_SOUND, or MAGIC_SOUND for the rest.
std::string_view cast_sound(std::uint16_t skill);
// The weapon sound of a look: the swing sound, the first plain swing where it would pick at
// random; none when the hands are empty.
std::optional<std::string_view> weapon_sound(const net::WornSet& look);

// The pieces of VORN_FX that are 16-bit numbers, in order.
std::vector<std::uint16_t> fx_list(std::string_view text);
// VORN_FX_EVERY as seconds; 2.0 when unset or not a number.
float fx_every(std::optional<std::string_view> text);

// What the developer run keeps between frames.
struct DevFx {
    float next = 0;            // engine seconds the next cast is due
    std::uint32_t count = 0;   // casts made
};

using DevHero = engine::ecs::Single<engine::ecs::Entity, const engine::render::Transform,
                                    engine::ecs::Mut<assets::Animated>, const player::Player>;
using Others = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const actors::Actor,
                                  engine::ecs::Without<player::Player>>;

// Update, in the effect chain; does nothing without a hero.
void dev_fx(engine::ecs::Res<engine::time::Time<>> time, engine::ecs::Local<DevFx> state, Fxs fxs,
            std::optional<engine::ecs::Res<hud::Stats>> stats, DevHero hero, Others others,
            engine::ecs::MessageWriter<audio::SfxAt> sounds, engine::ecs::ResMut<Roll> roll);

}  // namespace effects
