// The looks that follow characters, weapons and arrows on every effect tick: the arrow looks
// (looks_arrows.cpp, looks_arrow_sprites.cpp), the held-weapon tips (looks_held.cpp, looks_tips.cpp), the
// buff auras and charge looks (looks_auras.cpp) and the wings (looks_wings.cpp). Everything they draw lives
// in the effect scene; the arrow looks also spawn the arrows' models. Registered by the effect
// plug-in in its chain.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "combat/arrow.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/models.hpp"
#include "effects/engine/shapes.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/audio/sfx.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"

namespace effects {

// [SECTION] Shared

// Whether the looks draw their enhanced extras: the option, on when there is no options record.
bool enhanced(const menu::Menu* menu);
// The ids of the objects in view: 512 is the hero, any other an actor (none: nobody in view).
std::optional<engine::ecs::Entity> object_entity(std::uint16_t id, std::optional<engine::ecs::Entity> hero,
                                                 const actors::Actors* actors);

// [SECTION] Arrow looks

// Component of an arrow's model: its spin in degrees a tick; below 0 a new speed of 30 to 89
// is drawn every tick.
struct Spin {
    float speed = 0;
};
// Component of the divine bolt's model: ticks since launch, for its brightness ramp.
struct Ramp {
    std::uint32_t ticks = 0;
};
// Component of an arrow: the id of its inner ribbon (the outer one is effects::Trail).
struct Core {
    std::uint32_t joint = 0;
};

// The arrow kinds whose looks differ, by their exact model path.
enum class ArrowKind : std::uint8_t {
    Celestial, GreatReign, Divine, Lace, Wave, Double, Nature, Wing, Bomb, Spark, Plain,
};
ArrowKind arrow_kind(std::string_view model);

// How an arrow's model is made: playing its animation or still, scale, spin, whether it starts
// turned by the arrow's id, and the still model's light added, brightness and fixed colour.
struct ArrowModelRow {
    std::string_view path;  // empty: every other path
    bool playing;
    float scale;
    float spin;
    bool by_id;
    glm::vec3 light_add;
    float brightness;
    std::optional<glm::vec3> colour;
};
inline constexpr ArrowModelRow ARROW_MODELS[] = {
    {"Skill/Carow.bmd", false, 1.0f, 30, false, {0, 0, 0}, 1, std::nullopt},
    {"Skill/kcross.bmd", false, 1.0f, -1, false, {0, 0, 0}, 0, std::nullopt},
    {"Skill/LaceArrow.bmd", false, 0.8f, 60, true, {0, 0, 0}, 1, std::nullopt},
    {"Skill/CW_Bow_Skill.bmd", false, 1.0f, 0, true, {0, 1, 0.1f}, 1, std::nullopt},
    {"Skill/ArrowDouble01.bmd", false, 1.0f, 30, false, {0, 0, 0}, 1, std::nullopt},
    {"Skill/ArrowNature01.bmd", false, 0.8f, 30, false, {0, 0, 0}, 1, glm::vec3(1, 1, 1)},
    {"Skill/ArrowWing01.bmd", true, 1.8f, 0, false, {0, 0, 0}, 1, std::nullopt},
    {"Skill/ArrowBomb01.bmd", true, 1.0f, 0, false, {0, 0, 0}, 1, std::nullopt},
    {"Skill/Arrow_Spark.bmd", true, 1.0f, 35, false, {0, 0, 0}, 1, std::nullopt},
    {"", false, 0.8f, 0, false, {0, 0, 0}, 1, std::nullopt},
};
static_assert(std::size(ARROW_MODELS) == 10, "nine named models and every other path");
const ArrowModelRow& arrow_model_row(std::string_view path);

// A launch ribbon: which component keeps it, its texture, trail, width, colour, start
// direction, whether it darkens along its length, and its blend.
enum class Keeps : std::uint8_t { Nothing, Trail, Core };
struct LaunchRibbon {
    Keeps keeps;
    std::string_view texture;
    std::uint64_t points;
    float width;
    glm::vec3 colour;
    glm::vec3 dir;
    bool taper;
    Blend blend;
};
// The launch ribbons of an arrow kind, in push order (the celestial arrow's one row is pushed
// four times); none for kinds without.
std::vector<LaunchRibbon> launch_ribbons(ArrowKind kind, bool enhanced);

// One entry of the celestial ribbons: countdown, launch point and the four ribbons' ids and phases.
struct Celestial {
    std::int32_t countdown = 30;
    glm::vec3 launch{0.0f};
    std::vector<std::pair<std::uint32_t, std::int32_t>> ribbons;
};

// A wave model to spawn behind a lace arrow or a wave bolt: where, which, and the arrow's
// heading in the ground plane.
struct WaveSpawn {
    glm::vec3 at{0.0f};
    bool lace = false;
    glm::quat rotation{1, 0, 0, 0};
};

// The state the arrow looks keep between runs.
struct ArrowLocals {
    std::unordered_map<engine::ecs::Entity, std::optional<glm::vec3>> launch_light;  // cleared past 512
    std::unordered_map<engine::ecs::Entity, Celestial> celestial;
    std::vector<engine::ecs::Entity> served;  // owners that sparked this frame
    std::vector<WaveSpawn> waves;             // scratch of one arrow's tick
};
inline constexpr std::size_t LAUNCH_LIGHTS_KEPT = 512;

// The fade of an arrow's ribbons: (f, s) for a flight age.
std::pair<float, float> ribbon_fade(float age);
// The unit flight direction of an arrow.
glm::vec3 flight_dir(const combat::Arrow& a);

// What one arrow's per-tick sprites read beside the arrow.
struct ArrowTick {
    Scene& scene;
    Roll& roll;
    std::uint32_t total;  // the clock's total ticks, the same for every tick of a frame
    bool enhanced;
};
// The celestial step of one tick: the countdown, the four ribbons and their sprites, the ground
// light; answers the point of the second ribbon (the arrow's lead).
std::optional<glm::vec3> celestial_step(ArrowTick& t, Celestial& c, glm::vec3 at);
// The flight sprites and ground lights of one non-celestial arrow for one tick; the wave
// models to spawn are appended to `waves`.
void flight_sprites(ArrowTick& t, const combat::Arrow& a, glm::vec3 at, const glm::quat& rotation,
                    std::uint32_t entity_index, std::vector<WaveSpawn>& waves);

using NewArrows = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const combat::Arrow,
                                     engine::ecs::Added<combat::Arrow>>;
using FlyingArrows = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const combat::Arrow,
                                        engine::ecs::Opt<const Trail>, engine::ecs::Opt<const Core>>;
using Spinning = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::render::Transform>, const Spin,
                                    engine::ecs::Opt<engine::ecs::Mut<Still>>, engine::ecs::Opt<engine::ecs::Mut<Ramp>>,
                                    engine::ecs::Opt<const engine::ecs::ChildOf>,
                                    engine::ecs::Opt<engine::ecs::Mut<assets::GroundLight>>,
                                    engine::ecs::Without<combat::Arrow>>;
using Shooters = engine::ecs::Query<const engine::render::Transform, const assets::Animated,
                                    engine::ecs::Opt<const player::Player>, engine::ecs::Opt<const actors::Actor>,
                                    engine::ecs::Without<Spin>>;

struct ArrowIn {
    NewArrows fresh;
    FlyingArrows flying;
    Spinning models;
    Shooters shooters;
    engine::ecs::RemovedComponents<combat::Arrow> removed;
    static ArrowIn from_params(NewArrows fresh, FlyingArrows flying, Spinning models, Shooters shooters,
                               engine::ecs::RemovedComponents<combat::Arrow> removed) {
        return {fresh, flying, models, shooters, removed};
    }
};

// Update, in the effect chain after the per-frame looks: launch, removal, then every tick.
void arrow_looks(engine::ecs::Res<Clock> clock, Fxs fxs, ArrowIn in, std::optional<engine::ecs::Res<menu::Menu>> menu,
                 engine::ecs::ResMut<Roll> roll, engine::ecs::MessageWriter<audio::SfxAt> sounds,
                 engine::ecs::Local<ArrowLocals> locals);

// [SECTION] Held-weapon tips

// The pulse of a tip table pass.
enum class Lum : std::uint8_t { Hand, Sin, Axe, Thunder };
std::string_view lum_name(Lum l);
// The pulse p at time `t_ms`; Hand draws one roll.
float lum_pulse(Lum l, float t_ms, Roll& roll);

// One sprite row of a tip table.
struct TipSprite {
    std::uint16_t anchor;     // 0: the held model's space; 1: the space of held bone `held_bone`
    std::uint16_t held_bone;
    std::string_view texture;
    glm::vec3 offset;
    float size;
    glm::vec3 colour;
    float chance;             // 1: every tick; below: when a roll is below it
    bool pulse_size;
    bool pulse_colour;
    std::uint8_t spin;        // 0: none, 1: a, 2: 360 - a
};
struct TipTable {
    std::string_view name;
    std::span<const TipSprite> rows;
};
namespace staff_tips {
extern const TipTable DRAGON_SOUL, RESURRECTION, THUNDER_BLADE, CLS, GORGON, RIREVO, CRYSTAL, CHAOS_AXE, LEGENDARY;
// The nine tables in their written order.
std::span<const TipTable* const> all();
}  // namespace staff_tips

// The sword tip colour by item level.
glm::vec3 sword_tip_colour(std::uint8_t level);

// The running drop of the fiery Voveved sword: its climb f and held bone n, shared by every
// such sword in view.
struct Drop {
    float f = 0;
    std::size_t n = 0;
};

// The held-weapon looks' state: the logged kinds and lines.
struct HeldLocals {
    std::set<std::pair<std::uint8_t, std::uint16_t>> logged;
    std::set<std::pair<std::uint8_t, std::uint16_t>> logged_runs;
    bool divine_logged = false;
    Drop drop;  // the fiery Voveved sword's running drop
    // One re-binding entry: parent, the particle count before its weapon, its bone, the inverse
    // of the carrying bone's world matrix.
    struct Rebind {
        engine::ecs::Entity parent;
        std::size_t from = 0;
        std::size_t bone = 0;
        glm::mat4 inverse{1.0f};
    };
    std::vector<Rebind> rebind;
};

// One held weapon's tick once its parent is known; pure but for the scene and the roll.
struct HeldTick {
    Scene& scene;
    Roll& roll;
    HeldLocals& locals;
    float t_ms;
    bool enhanced;
};
void held_tick(HeldTick& t, engine::ecs::Entity parent, const Held& held, const engine::render::Transform& transform,
               const assets::Animated& animated, float fade, bool hidden);
// The re-binding of the still free one-tick sprites to their bearers' bones.
void rebind(Scene& scene, std::span<const HeldLocals::Rebind> list);

using HeldWeapons = engine::ecs::Query<const Held, const engine::ecs::ChildOf>;
using Bearers = engine::ecs::Query<const engine::render::Transform, const assets::Animated,
                                   engine::ecs::Opt<const assets::Fade>, engine::ecs::Opt<const actors::WeaponHide>>;

// Update, in the looks chain.
void held_sprites(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene,
                  std::optional<engine::ecs::Res<menu::Menu>> menu, HeldWeapons held, Bearers bearers,
                  engine::ecs::ResMut<Roll> roll, engine::ecs::Local<HeldLocals> locals);

// [SECTION] Auras

// The damage bones of a model with `bones` bones for the hand bones (a, b).
std::vector<std::size_t> damage_bones(std::int64_t a, std::int64_t b, std::size_t bones);
void damage_bones_into(std::int64_t a, std::int64_t b, std::size_t bones, std::vector<std::size_t>& out);
// The monster look kind of a monster as the actors resolve it.
std::uint16_t look_kind(std::uint16_t kind, std::uint16_t id);

struct AuraLocals {
    std::unordered_set<engine::ecs::Entity> stunned;
    std::unordered_set<engine::ecs::Entity> glow_logged;
    struct Band {
        float low = 3.4028235e38f;
        float high = -3.4028235e38f;
        std::uint32_t ticks = 0;
    };
    std::unordered_map<engine::ecs::Entity, Band> bands;
    std::unordered_set<engine::ecs::Entity> scratch;
    std::vector<float> heights;
    std::vector<glm::mat4> pose, flames;
    std::vector<std::size_t> damage;
    // A ring ribbon of the scene: the entity it follows (its bits), whether of the white set,
    // its head's height.
    struct Ring {
        std::uint64_t entity = 0;
        bool white = false;
        float height = 0;
    };
    std::vector<Ring> rings;
};

using AuraBodies = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const assets::Animated,
                                      engine::ecs::Opt<const assets::Fade>>;
using AuraActors = engine::ecs::Query<const actors::Actor>;
using HeroOnly = engine::ecs::Query<engine::ecs::Entity, engine::ecs::With<player::Player>>;

struct AuraIn {
    std::optional<engine::ecs::Res<menu::Menu>> menu;
    engine::ecs::Res<Buffs> buffs;
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    static AuraIn from_params(std::optional<engine::ecs::Res<menu::Menu>> menu, engine::ecs::Res<Buffs> buffs,
                              std::optional<engine::ecs::Res<actors::Actors>> actors) {
        return {menu, buffs, actors};
    }
};

// Update, after the cast ticks and before the per-frame looks.
void auras(engine::ecs::Res<Clock> clock, engine::ecs::ResMut<Scene> scene, AuraIn in, HeroOnly hero,
           AuraBodies bodies, AuraActors actors, engine::ecs::ResMut<Roll> roll, engine::ecs::Local<AuraLocals> locals);

// [SECTION] Wings

// The particle spec of a wing mark: a particle's fields from its anchor to its blend.
using P = Particle;
struct WingLink {
    std::string_view texture;
    std::size_t a = 0, b = 0;  // the ribbon runs from bone a to bone b
    float width = 0;
    glm::vec3 colour{1.0f};
    bool scroll = false;
};
struct WingMarks {
    std::vector<std::pair<std::size_t, P>> marks;
    std::vector<WingLink> links;
};
// The marks and links of a wing model name at `t` milliseconds (the same in the game and the
// item viewer); empty for any other name.
WingMarks wing_marks(std::string_view name, float t);
// The same into `out` (cleared first), keeping its room.
void wing_marks_into(std::string_view name, float t, WingMarks& out);
// The wing model name of a glow row: its key, else its second key (two decorated wings are
// named only there), when longer than three bytes and beginning with "wing".
std::optional<std::string_view> wing_model_name(const assets::Shine& shine);
// The wing model name of a part: a group-12 item whose glow row names a wing.
std::optional<std::string_view> wing_name(const assets::Part& part);

struct WingLocals {
    std::unordered_set<std::string_view> seen;
    WingMarks marks;
    std::vector<glm::mat4> owner, bones;
    // The own poses of the wing models met this run: the first `own_used` slots (the room of
    // the others kept for the next run).
    struct OwnPose {
        const vorn::Bmd* model = nullptr;
        std::size_t action = 0;
        float frame = 0;
        std::vector<glm::mat4> bones;
    };
    std::vector<OwnPose> own_poses;
    std::size_t own_used = 0;
};

using Wearers = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, const assets::Animated,
                                   engine::ecs::Opt<const assets::Fade>, engine::ecs::Without<FxModel>>;

// Update, in the looks chain after the held-weapon looks.
void wing_fx(engine::ecs::Res<Clock> clock, Fxs fxs, Wearers wearers,
             std::optional<engine::ecs::Res<engine::time::Time<>>> time, engine::ecs::ResMut<Roll> roll,
             engine::ecs::Local<WingLocals> locals);

}  // namespace effects
