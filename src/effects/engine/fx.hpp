// effects::Fx, one effect instance as an entity (a spell in flight, an explosion, a monster's
// attack look, a firework): its kind with the kind's own fields, target, model, life and motion;
// its companions Fall and Trail; the effect-model markers; the kind tables; spawn_fx; and the
// tick driver effects::fx_ticks that runs every effect once per effect tick by its kind.
#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/models.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "vocab/showcase/showcase.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/asks.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Kinds

// What the common model stage does with an effect's model each tick.
enum class ModelStage : std::uint8_t {
    Follow,  // the model's translation := the effect's position
    TurnX,   // follow, then turn by -31.51 degrees about the model's own X axis
    TurnZ,   // follow, then turn by -30 degrees about the world Z axis
    Yaw,     // follow, then rotation := (turn about Z by the kind's yaw) x (its base rotation)
    Own,     // the kind places its model itself, or has none
};

// The fields each kind keeps; kinds that need nothing of their own between ticks keep none.
namespace kinds {
struct EnergyBolt {};  // 0
struct FireBall {};  // 1
struct Debris {  // 2
    std::uint8_t toss = 0;  // 0 thrown (falls), 1 rising straight up, 2 thrown but rising
};
struct IceBurst {};  // 3
struct IceShard {};  // 4
struct Storm {};  // 5
struct FlameCircle {};  // 6
struct FireCircle {};  // 7
struct Flare {};  // 8
struct SummonCircle {  // 9
    glm::vec3 colour{0.0f};
};
struct Flame {};  // 10
struct PoisonCloud {};  // 11
struct PowerWave {};  // 12
struct Meteor {};  // 13
struct FallingRock {  // 14
    std::uint8_t quiet = 0;  // 1: ends on the ground without an impact
};
struct ZodoTornado {  // 15
    glm::vec3 centre{0.0f};  // the point it plays around
    float level = 1;         // its model light
};
struct ZodoSpinner {  // 16
    float size = 1;   // the model's scale
    float level = 1;  // its model light
};
struct TankerShot {};  // 17
struct ShockwaveRing {  // 18
    float size = 0;  // hundreds of units
    glm::vec3 colour{0.0f};
};
struct ScorchMark {};  // 19
struct SparkPillar {};  // 20
struct MagicCircle {};  // 21
struct MoveMarker {};  // 22
struct MarkerPin {  // 23: the values it starts with
    float scale = 1.2f;
    float alpha = 1;
    float level = 1;
};
struct BobbingPin {  // 24
    bool rising = false;
    float scale = 1.8f;
};
struct ImpactRings {  // 25
    float alpha = 1;
    float level = 1;
};
struct TwistingSlash {  // 26
    std::int32_t delay = 0;  // ticks before it starts
    float angle = 0;         // degrees: where the sweep starts
    float radius = 0;
};
struct FuryStrike {  // 27
    std::uint8_t variant = 0;  // 0 the full strike; else no tails, sparks or flash (2: the earthshake's end)
};
struct SinkingCrack {  // 28
    std::uint8_t debris = 0;     // 1: throws stones and glows red
    std::uint8_t quake = 0;      // 1: shakes the camera
    float fade_div = 1;          // divisor of the fading light level
    std::int32_t rise_from = 0;  // life at which the rising light would be 0
    std::int32_t rise_until = 0; // while life >= this (and it is at least 1) the light rises
    std::int32_t sink_below = 0; // below this life the crack sinks
};
struct ConvergingLances {  // 29
    std::optional<engine::ecs::Entity> strike;  // the entity its lightning will strike
};
struct TargetLightning {};  // 30
struct GroundGlyph {  // 31
    float glyph_size = 0;   // hundreds of units
    float glyph_angle = 0;  // degrees
};
struct LightLane {  // 32
    glm::vec3 light_color{0.0f};
};
struct Snowball {};  // 33
struct MonsterAttackLook {  // 34
    std::uint16_t monster = 0;  // the attacker's monster class
    std::optional<engine::ecs::Entity> victim;
    std::uint64_t action = 0;  // the attack's action; the owner's current one while it is 3 or 4
};
struct StaffBolt {};  // 35
struct FlyingSpear {};  // 36
struct BouncingFireball {};  // 37
struct Comet {};  // 38
struct DecayStar {  // 39
    glm::vec3 tint{0.0f};      // its sprites', light's and smoke's colour
    std::uint8_t variant = 0;  // 1: made by a monster's look, lands with less smoke and no stones
};
struct FallingIce {  // 40
    float glow = 0;  // 0 at spawn
};
struct IceRemnant {};  // 41
struct SpiritBurst {  // 42
    std::uint32_t burst_ticks = 0;  // the first ring's repeats, less one: the cast's nova count
};
struct PiercingFlash {  // 43
    float flash = 0;  // the model's light level
};
struct SpreadingWave {  // 44: grows, dims and turns its model
    float scale = 0;
    float growth = 0;        // added to the scale per tick
    float growth_gain = 0;   // added to the growth per tick
    float largest = 0;
    float brightness = 1;
    float divisor = 1;       // the brightness is divided by it per tick
    float turn = 45;         // degrees per tick about the model's own Z axis (turned by minus this)
    glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};  // the rotation it turns from
};
struct FireBurst {  // 45
    float turn_limit = 0;
    float steps = 0;
    float aim_height = 0;
};
struct FlameRun {  // 46
    std::uint8_t strong = 0;  // 1: the tall flame
    float strength = 0;     // the model's scale
};
struct FadingModel {};  // 47
struct LightningDecal {  // 48
    glm::vec3 decal_color{0.0f};  // at spawn
    glm::vec3 color_loss{0.0f};   // channel = start - 0.05 x age x loss
};
struct FireworkLauncher {};  // 49
struct FireworkRocket {  // 50
    std::uint32_t joint = 0;  // the scene joint it drives
    float width = 1.0f;
    glm::vec3 color{0.9f, 0.8f, 1.0f};
};
struct FireworkBurst {};  // 51
struct FirecrackerPop {  // 52
    glm::vec3 color{1.0f};
    float size = 0;
    float angle = 0;  // degrees
};
struct OverheadModel {  // 53
    float reach = 0;  // sideways offset
    float growth = 0;
};
struct LightningCage {};  // 54
struct BarrierCapsule {};  // 55
struct CastCircle {};  // 56
struct FireRunner {};  // 57
struct ComboFlash {  // 58
    float span = 1.0f;
    float rate = 0.1f;
    float glow = 1.0f;
};
struct DeathBlasts {};  // 59
struct SteeredModel {  // 60
    std::int32_t key = 0;  // the id of the ribbon it rides
};
struct SwellingModel {  // 61
    float growth = 0;  // added to the scale per tick
    float dimmer = 1;  // light = life / dimmer
};
struct DriftingCloud {};  // 62
struct PlungingModel {  // 63
    float drop = 0;  // sinks by it, then it grows by 60
};
struct SpearVolley {};  // 64
struct VolleySpear {};  // 65
struct BlueComet {};  // 66
struct IceCasing {  // 67
    std::uint8_t byte = 0;
    float angle = 0;  // degrees
};
struct SparkSphere {  // 68
    std::uint8_t sub = 0;  // 1: gathers on its target
};
struct PiercingBolt {};  // 69
struct BoneGlow {  // 70
    std::uint8_t sub = 0;
};
struct PuffLight {  // 71
    std::uint8_t sub = 0;  // 1: the yeti's
};
struct ShockRing {  // 72
    std::uint8_t sub = 0;  // 1: the yeti's
    float radius = 0;     // terrain cells
};
struct BurstPart {};  // 73
struct LastingGlow {  // 74
    std::uint8_t sub = 0;
};
struct GlowButterfly {  // 75
    std::uint8_t hue = 0;                    // colour row 0 to 2 (above 2 counts as 2)
    std::uint8_t leftward = 0;               // 0 turns by + degrees, else by -
    float yaw = 0;                           // degrees about Z
    float climb = 0;                         // vertical part of the step
    float pace = 5.0f;                       // forward part of the step
    glm::quat base{1.0f, 0.0f, 0.0f, 0.0f};  // rotation under the yaw
};
struct BlueRain {  // 76
    std::uint8_t sub = 0;
};
struct SkyBolt {};  // 77
struct WaterSurge {};  // 78
struct RisingSpinner {};  // 79
struct RavenSwell {};  // 80
struct FireRing {  // 81
    std::uint8_t sub = 0;  // 0 flames, 1 fire sheets
};
struct FlyingSaw {};  // 82
struct FlameJet {};  // 83
struct CannonBall {};  // 84
// The Rirevo effects' own fields, one alternative per effect; the alternative's index is the
// number the Rirevo code calls its variant.
namespace rirevo {
struct Skull {  // 0: a homing skull
    float yaw = 0, pitch = 0, pitch_wobble = 0, yaw_wobble = 0;  // degrees
    std::uint32_t ribbon_a = 0, ribbon_b = 0;                    // its two wing ribbons
    std::optional<engine::ecs::Entity> target;
};
struct Piece {  // 1: one of the eight pieces of his body
    std::uint8_t mode = 0, index = 0;
    std::uint8_t rock_dir = 0;  // 0 rocking down, 1 up
    std::uint8_t landed = 0;    // 1 once it splashed into the sea
    float yaw = 0, rock = 0;    // degrees
    float vx = 0, vy = 0, vz = 0;  // in its own frame
    float rest = 0;             // the height a mode-4 piece settles at
    float opacity = 1;
};
struct GhostFlight {  // 2: his ghost leaving the wreck
    std::uint32_t delay = 0;  // ticks before it moves
    float speed = 0, climb = 0, stage = 0;
    float yaw = 0;  // degrees
    float scale = 1;
};
struct Phoenix {  // 3
    float heading = 0;  // degrees
    float flown = 0;
};
struct WaterJet {  // 4
    float angle = 0;  // radians
    float height = 0;
};
struct DragonCall {  // 5
    std::uint32_t counter = 0;
};
struct DragonHead {  // 6
    float spin = 0, heading = 0, pitch = 0;  // degrees
    float speed = 0;
    std::uint32_t ribbon = 0;
};
}  // namespace rirevo
struct RirevoEffect {  // 85
    std::variant<rirevo::Skull, rirevo::Piece, rirevo::GhostFlight, rirevo::Phoenix, rirevo::WaterJet,
                 rirevo::DragonCall, rirevo::DragonHead>
        v;
    std::uint8_t sub() const { return std::uint8_t(v.index()); }
};
}  // namespace kinds

// Component without fields on every entity of the current ground marker, so the next one can
// sweep it away; the move marker's effect also puts it on the rings it leaves.
struct MarkerPart {};

// An effect's kind with its own fields; the kind number is the alternative's index.
using FxKind = std::variant<kinds::EnergyBolt, kinds::FireBall, kinds::Debris, kinds::IceBurst,
                            kinds::IceShard, kinds::Storm, kinds::FlameCircle, kinds::FireCircle, kinds::Flare,
                            kinds::SummonCircle, kinds::Flame, kinds::PoisonCloud, kinds::PowerWave,
                            kinds::Meteor, kinds::FallingRock, kinds::ZodoTornado, kinds::ZodoSpinner,
                            kinds::TankerShot, kinds::ShockwaveRing, kinds::ScorchMark, kinds::SparkPillar,
                            kinds::MagicCircle, kinds::MoveMarker, kinds::MarkerPin, kinds::BobbingPin,
                            kinds::ImpactRings, kinds::TwistingSlash, kinds::FuryStrike, kinds::SinkingCrack,
                            kinds::ConvergingLances, kinds::TargetLightning, kinds::GroundGlyph,
                            kinds::LightLane, kinds::Snowball, kinds::MonsterAttackLook, kinds::StaffBolt,
                            kinds::FlyingSpear, kinds::BouncingFireball, kinds::Comet, kinds::DecayStar,
                            kinds::FallingIce, kinds::IceRemnant, kinds::SpiritBurst, kinds::PiercingFlash,
                            kinds::SpreadingWave, kinds::FireBurst, kinds::FlameRun, kinds::FadingModel,
                            kinds::LightningDecal, kinds::FireworkLauncher, kinds::FireworkRocket,
                            kinds::FireworkBurst, kinds::FirecrackerPop, kinds::OverheadModel,
                            kinds::LightningCage, kinds::BarrierCapsule, kinds::CastCircle, kinds::FireRunner,
                            kinds::ComboFlash, kinds::DeathBlasts, kinds::SteeredModel, kinds::SwellingModel,
                            kinds::DriftingCloud, kinds::PlungingModel, kinds::SpearVolley, kinds::VolleySpear,
                            kinds::BlueComet, kinds::IceCasing, kinds::SparkSphere, kinds::PiercingBolt,
                            kinds::BoneGlow, kinds::PuffLight, kinds::ShockRing, kinds::BurstPart,
                            kinds::LastingGlow, kinds::GlowButterfly, kinds::BlueRain, kinds::SkyBolt,
                            kinds::WaterSurge, kinds::RisingSpinner, kinds::RavenSwell, kinds::FireRing,
                            kinds::FlyingSaw, kinds::FlameJet, kinds::CannonBall, kinds::RirevoEffect>;
static_assert(std::variant_size_v<FxKind> == 86, "86 kinds, numbered 0 to 85");

// The kinds' names by number.
inline constexpr std::string_view FX_KIND_NAMES[] = {
    "energy bolt", "fire ball", "debris", "ice burst", "ice shard", "storm", "flame circle", "fire circle",
    "flare", "summon circle", "flame", "poison cloud", "power wave", "meteor", "falling rock", "Zodo tornado",
    "Zodo spinner", "tanker shot", "shockwave ring", "scorch mark", "spark pillar", "magic circle",
    "move marker", "marker pin", "bobbing pin", "impact rings", "twisting slash", "fury strike",
    "sinking crack", "converging lances", "target lightning", "ground glyph", "light lane", "snowball",
    "monster attack look", "staff bolt", "flying spear", "bouncing fireball", "comet", "decay star",
    "falling ice", "ice remnant", "spirit burst", "piercing flash", "spreading wave", "fire burst", "flame run",
    "fading model", "lightning decal", "firework launcher", "firework rocket", "firework burst",
    "firecracker pop", "overhead model", "lightning cage", "barrier capsule", "cast circle", "fire runner",
    "combo flash", "death blasts", "steered model", "swelling model", "drifting cloud", "plunging model",
    "spear volley", "volley spear", "blue comet", "ice casing", "spark sphere", "piercing bolt", "bone glow",
    "puff light", "shock ring", "burst part", "lasting glow", "glow butterfly", "blue rain", "sky bolt",
    "water surge", "rising spinner", "raven swell", "fire ring", "flying saw", "flame jet", "cannon ball",
    "Rirevo effect",
};
static_assert(std::size(FX_KIND_NAMES) == 86);

// What the common model stage does for each kind, by number.
inline constexpr ModelStage MODEL_STAGES[] = {
    ModelStage::Follow, ModelStage::Follow, ModelStage::TurnX, ModelStage::Own, ModelStage::TurnX,
    ModelStage::Own, ModelStage::Own, ModelStage::Own, ModelStage::Own, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Own, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Own, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Own, ModelStage::Own, ModelStage::Own, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Own, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Own, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Own, ModelStage::Follow, ModelStage::Own, ModelStage::Own, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Own, ModelStage::Own, ModelStage::Follow,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::Own,
    ModelStage::Own, ModelStage::Own, ModelStage::Own, ModelStage::Follow, ModelStage::Own, ModelStage::Own,
    ModelStage::Own, ModelStage::Follow, ModelStage::Own, ModelStage::Follow, ModelStage::Own,
    ModelStage::Follow, ModelStage::Own, ModelStage::Own, ModelStage::Yaw, ModelStage::Own, ModelStage::Follow,
    ModelStage::Own, ModelStage::Follow, ModelStage::Follow, ModelStage::Follow, ModelStage::TurnZ,
    ModelStage::Follow, ModelStage::Follow, ModelStage::Own,
};
static_assert(std::size(MODEL_STAGES) == 86);

// [SECTION] Components

// Component: one effect instance, spawned under the map root (spawn_fx).
struct Fx {
    FxKind kind;
    std::optional<engine::ecs::Entity> target{};  // flown to, struck or belonged to
    std::optional<engine::ecs::Entity> model{};  // the effect model it moves and despawns
    std::int32_t life = 0;                      // ticks left, 1 less each tick
    std::int32_t age = 0;                       // ticks lived; 1 during the first tick
    glm::vec3 pos{0.0f};                        // world position, z up
    glm::vec3 dir{0.0f};                        // heading given by the creator
    glm::vec3 vel{0.0f};                        // zero at spawn
    float speed = 0;                            // one more scalar of the kind; zero at spawn

    std::uint8_t number() const { return std::uint8_t(kind.index()); }
};

// Component on some effects: a velocity they fall by (or a kind's point) and a byte.
struct Fall {
    glm::vec3 v{0.0f};
    std::uint8_t byte = 0;
};

// Component on some effects: the id of the scene joint that trails them.
struct Trail {
    std::uint32_t joint = 0;
};


// [SECTION] The tick driver

using Bodies = engine::ecs::Query<const engine::render::Transform,
                                  engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>,
                                                  engine::ecs::With<showcase::Figure>>,
                                  engine::ecs::Without<Fx>>;
using BodyPoses = engine::ecs::Query<const assets::Animated,
                                     engine::ecs::Or<engine::ecs::With<player::Player>, engine::ecs::With<actors::Actor>,
                                                     engine::ecs::With<showcase::Figure>>,
                                     engine::ecs::Without<FxModel>>;
using Models = engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>, engine::ecs::Opt<engine::ecs::Mut<assets::Animated>>,
                                  engine::ecs::Opt<const Still>, engine::ecs::With<FxModel>, engine::ecs::Without<Fx>,
                                  engine::ecs::Without<player::Player>, engine::ecs::Without<actors::Actor>,
                                  engine::ecs::Without<showcase::Figure>>;
using Effects = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Fx>, engine::ecs::Opt<engine::ecs::Mut<Fall>>,
                                   engine::ecs::Opt<const Trail>>;

// What the driver works out for one effect before its kind runs.
struct FxTick {
    std::uint32_t roll = 0;   // one fresh draw of the effect random state, every effect every tick
    bool has_target = false;  // the target exists among the hero, the actors and the figures
    glm::vec3 tpos{0.0f};     // its translation, when has_target
    bool near = false;        // has_target and less than 100 away in (x, y)
    float ground = 0;         // terrain height under pos
};

// Everything a kind's behaviour may use beside its own effect.
struct FxRun {
    Fxs& fxs;
    const Bodies& bodies;
    const BodyPoses& poses;
    Models& models;
    engine::ecs::MessageWriter<audio::SfxAt>& sounds;
    const Buffs& buffs;
    const std::vector<engine::ecs::Entity>& iced;  // the bodies carrying buff 57
    engine::ecs::Entity hero;
    Quake& quake;
    Roll& roll;
};

// One kind's behaviour for one tick: answers whether the effect has ended.
using KindStep = bool (*)(FxRun& run, engine::ecs::Entity e, Fx& fx, Fall* fall, const Trail* trail, const FxTick& t);

// Lights a still effect model at `level` times its light: its blended materials (white with
// the level as alpha when dark) and its plain ones, each channel at most 1.
void set_light(assets::Materials& materials, const Still& still, float level);

namespace internal {
// Kind 44: the model grows toward its largest scale, dims and turns.
bool spreading_wave(FxRun& run, engine::ecs::Entity e, Fx& fx, Fall* fall, const Trail* trail, const FxTick& t);
// Kind 47: lights its model at 0.7 in its first tick, then 1.0 less 0.3 a tick, and ends when dark.
bool fading_model(FxRun& run, engine::ecs::Entity e, Fx& fx, Fall* fall, const Trail* trail, const FxTick& t);
}  // namespace internal

// The context of one effect's tick: its draw, its target and the ground under it.
FxTick context(const Fx& fx, const Bodies& bodies, const world::Map& map, Roll& roll);

// The behaviour of kind `number` (for a number beyond the kinds, the plain ending at life < 1).
KindStep kind_step(std::uint8_t number);

// Spawns one effect under the map root: the kind with its fields, age 0, no velocity or speed,
// a transform at `pos`, inherited visibility, and Flight for kinds 0 and 1. Cannot fail.
engine::ecs::Entity spawn_fx(Fxs& fxs, FxKind kind, std::int32_t life, glm::vec3 pos, glm::vec3 aim,
                             std::optional<engine::ecs::Entity> target = std::nullopt,
                             std::optional<engine::ecs::Entity> model = std::nullopt);

// The bodies whose object carries buff 57 (the hero through `hero`, the others through
// `actors` when there are any; ids without an entity are left out), into `out` (replaced).
void iced_bodies(const Buffs& buffs, const actors::Actors* actors, std::optional<engine::ecs::Entity> hero,
                 std::vector<engine::ecs::Entity>& out);

// The ground height under `pos` on the current map.
float ground_at(const world::Map& map, glm::vec3 pos);

// Scratch of fx_ticks kept between frames so a steady frame allocates nothing.
struct FxScratch {
    std::vector<engine::ecs::Entity> iced;
    std::vector<engine::ecs::Entity> ended;
};

// The bodies effects follow: where they stand and how they are posed.
struct Followed {
    Bodies bodies;
    BodyPoses poses;
    static Followed from_params(Bodies bodies, BodyPoses poses) { return {bodies, poses}; }
};
// Every object's buffs, with the server ids and the hero they are told apart by.
struct BuffHolders {
    engine::ecs::Res<Buffs> buffs;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    engine::ecs::Single<engine::ecs::Entity, engine::ecs::With<player::Player>> hero;
    static BuffHolders from_params(decltype(buffs) buffs, decltype(actors) actors, decltype(hero) hero) {
        return {buffs, actors, hero};
    }
};

// Update, in the effect chain: every effect once per effect tick, then the explosion sounds.
void fx_ticks(engine::ecs::Res<Clock> clock, Fxs fxs, Effects effects, Followed followed, Models models,
              engine::ecs::MessageWriter<audio::SfxAt> sounds, BuffHolders holders, engine::ecs::ResMut<Quake> quake,
              engine::ecs::ResMut<Roll> roll, engine::ecs::Local<FxScratch> scratch);

}  // namespace effects
