// The twin bosses (monsters 760, the red twin, and 761, the violet one) while they are in view:
// effects::twins::twins_fx follows them and their server cues (twins.cpp) and dresses them with
// effects the server never sends: hovering and strikes (twins_motion.cpp), summoning, bursts,
// the Undying Pact outburst and their spells (twins_bursts.cpp), expanding waves
// (twins_waves.cpp) and their auras and buff glows every effect tick (twins_auras.cpp).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "assets/animated.hpp"
#include "effects/engine/fxs.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/actors/actor.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/online/online.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"

namespace effects::twins {

inline constexpr std::uint16_t RED = 760, VIOLET = 761;
inline constexpr std::uint8_t RED_MARK = 91, VIOLET_MARK = 92, RED_SPELL = 93, VIOLET_SPELL = 94;
inline constexpr std::uint8_t FRENZY = 95, BULWARK = 96, UNDYING = 97;
// A twin that vanishes this near the hero bursts into smoke; pairs this near count as seen.
inline constexpr float NEAR_HERO = 1000;
inline constexpr float SPELL_REACH = 1600;
inline constexpr float STRIKE_REACH = 900;
// Queued spells and waves are bounded: a server that keeps toggling buffs cannot make them grow
// without end (a spell lives a second, a wave at most 30 ticks, so these are never reached in play).
inline constexpr std::size_t MAX_SPELLS = 256;
inline constexpr std::size_t MAX_WAVES = 512;

constexpr bool is_twin(std::uint16_t kind) { return kind == RED || kind == VIOLET; }

// [SECTION] Profiles

struct Profile {
    std::uint64_t bone_a, bone_b, bone_c, bone_d;
    std::array<std::uint64_t, 3> bones_e;
    glm::vec3 colour_a, colour_b;
    std::uint8_t mark;
    bool ornate;
};
inline constexpr Profile PROFILES[] = {
    {11, 24, 5, 7, {35, 36, 37}, {1.0f, 0.16f, 0.08f}, {0.55f, 0.05f, 0.03f}, RED_MARK, true},
    {16, 44, 4, 7, {66, 67, 68}, {0.6f, 0.22f, 1.0f}, {0.3f, 0.08f, 0.6f}, VIOLET_MARK, false},
};
static_assert(std::size(PROFILES) == 2, "one profile per twin");

// The profile of a kind; the red twin's for any kind but the violet one.
constexpr const Profile& profile_of(std::uint16_t kind) { return PROFILES[kind == VIOLET ? 1 : 0]; }

// The spell each twin casts on its marked victims.
constexpr std::string_view spell_name(std::uint16_t kind) { return kind == VIOLET ? "Undying Pact" : "Rirevo's Echo"; }

// [SECTION] Effect mode

// 0 "none": only the event effects; 1 "ours": everything; 2 "release 52 light": flat auras.
inline constexpr std::string_view MODE_NAMES[] = {"none", "ours", "release 52 light"};
static_assert(std::size(MODE_NAMES) == 3, "three modes");

// The mode VORN_TWINS_FX asks for: a fixed mode, or "cycle" (none).
struct Setting {
    std::optional<std::uint8_t> fixed;
    bool cycle() const { return !fixed; }
};
// From the variable's text (none when unset or not valid text): "cycle" cycles; a single
// character is mode 0 when it is "0", else 1; everything else is mode 1.
Setting setting_of(std::optional<std::string_view> text);
// The mode of a frame `elapsed` seconds in: under "cycle" 0, 1, 2 in turn, 8 seconds each.
std::uint8_t mode_at(const Setting& s, float elapsed);

// [SECTION] Waves

struct Wave {
    glm::vec3 centre{0.0f};
    glm::vec3 colour{0.0f};
    float from = 0, to = 0;
    std::uint32_t life = 0;
    std::uint32_t age = 0;
};
// Appends a wave unless MAX_WAVES are held.
void add_wave(std::vector<Wave>& waves, const Wave& w);
// One effect tick of every wave: aged, drawn (when `draw`) as a ground sprite of the scene's
// stamp, and removed (order kept) once its life is done. Waves age in every mode, so with the
// effects off they still end; a wave of life 0 ends unseen.
void waves(Scene& scene, std::vector<Wave>& list, bool draw);

// [SECTION] Per-twin memory

struct Twin {
    std::vector<std::pair<std::uint32_t, std::uint64_t>> ribbons;  // joint id, hand bone
    std::uint64_t last_action = 0;
    float last_frame = 0;
    float phase = 0, pace = 1, strikes = 1, bob = 0, sway = 0;
};

// A twin as seen in one frame.
struct Sighting {
    glm::vec3 at{0.0f};
    std::uint16_t kind = 0;
    bool dying = false;
    std::uint16_t id = 0;
};

struct Spell {
    std::uint16_t object = 0;
    std::uint16_t kind = 0;
    float deadline = 0;
};

// Buff flags of one object in the previous frame.
struct Flags {
    bool red_spell = false, violet_spell = false;  // 93, 94
    bool frenzy = false, bulwark = false, undying = false;
    bool any() const { return red_spell || violet_spell || frenzy || bulwark || undying; }
};

// The system's memory. Lists are flat and keep their room, so a steady frame allocates nothing.
struct Seen {
    std::optional<Setting> setting;  // read from the environment on the first run
    std::vector<Spell> spells;
    std::vector<Wave> waves;
    bool pair_seen = false;
    float closest = 0;
    std::vector<std::pair<engine::ecs::Entity, Sighting>> last_frame, this_frame;
    std::vector<std::pair<engine::ecs::Entity, Twin>> twins;
    std::unordered_map<std::uint16_t, std::uint16_t> targets;
    std::vector<std::pair<std::uint16_t, Flags>> flags, next_flags;
    std::vector<std::uint16_t> undying;  // scratch: objects that became Undying this frame
    float next_report = 0;
    float mode_time = 0;
    std::uint8_t mode = 0;
    std::uint32_t mode_frames = 0;
    float system_time = 0;
    std::vector<glm::mat4> pose;  // scratch
};

// [SECTION] Pure rules

// The animation frame at which an attack of `action` lands.
float hit_frame(std::uint16_t kind, std::uint64_t action);
constexpr bool strikes(std::uint64_t action) { return action == 3 || action == 4 || action == 8 || action == 9; }
constexpr bool attacking(std::uint64_t action) { return strikes(action) || action == 7; }
// Whether the hit frame lies in (prev, frame].
constexpr bool crossed(float prev, float hit, float frame) { return prev < hit && hit <= frame; }
// A new twin's rhythms, from four draws (the third used twice).
Twin personality(bool ornate, Roll& roll);
// The animation speed factor of an action.
float speed_factor(const Twin& t, std::uint64_t action, bool frenzy);
// The hover and sway of a twin at `t` seconds as its model's body transform.
glm::mat4 hover(const Twin& twin, bool ornate, bool frenzy, float t, float scale_z);
// The hands that trail ribbons through a swing of `action`: 0, 1 or 2 bones.
std::pair<std::size_t, std::array<std::uint64_t, 2>> hands(const Profile& p, std::uint64_t action);
// Frames of action `a` one loop plays, at least 1.
float frame_count(const vorn::Bmd* model, std::size_t a);

// [SECTION] Effects

// A particle of `texture` at `at` with its life and size, the rest as the particle defaults.
Particle part(std::string_view texture, glm::vec3 at, std::int32_t life, float size);

// The flourish around a twin that comes into view at `p` (z on the ground).
void summon(Scene& scene, Roll& roll, glm::vec3 p, const Profile& profile);
// The smoke burst of a twin that died (big) or vanished near the hero.
void burst(Scene& scene, Roll& roll, glm::vec3 p, const Profile& profile, bool big);
// The Undying Pact outburst around object `e` standing at (x, y) on ground g.
void pact(Scene& scene, Roll& roll, std::vector<Wave>& waves, engine::ecs::Entity e, glm::vec3 ground);
// The spirits and smoke of a twin's spell from hand point `hand` onto `e` at `o`.
void spell(Scene& scene, Roll& roll, const Profile& profile, glm::vec3 hand, engine::ecs::Entity e, glm::vec3 o);

// What one twin's strike needs.
struct StrikeAt {
    std::uint16_t kind = 0;
    std::uint64_t action = 0;
    glm::vec3 point{0.0f};  // on the ground
    glm::vec3 dir{0, -1, 0};  // unit ground direction toward it
    glm::vec3 bone_a{0.0f}, bone_b{0.0f};
};
// The effects of a strike; waves go to `waves`, stones through `fxs`.
void strike(Fxs& fxs, Roll& roll, std::vector<Wave>& waves, const StrikeAt& s);

// A twin whose aura is drawn this tick.
struct AuraOf {
    engine::ecs::Entity e;
    const engine::render::Transform* t = nullptr;
    const assets::Animated* anim = nullptr;
    const std::vector<glm::mat4>* pose = nullptr;
    std::uint16_t kind = 0;
    std::uint16_t id = 0;
    Twin* twin = nullptr;  // none: no ribbons
};
// One tick of a twin's aura (ground rings, sparks, mist, smoke, glows, Frenzy, Bulwark, ribbons).
void aura(Scene& scene, Roll& roll, const world::Map& map, const Buffs& buffs, std::uint8_t mode, const AuraOf& a);
// One tick of the buff glows of one object (curse marks, Undying) found at `at`.
void buff_glows(Scene& scene, Roll& roll, const world::Map& map, std::span<const std::uint8_t> list,
                engine::ecs::Entity e, glm::vec3 at);

// [SECTION] The system (Update, the Tick phase, while playing)

using TwinActors = engine::ecs::Query<engine::ecs::Entity, const actors::Actor, const engine::render::Transform,
                                      engine::ecs::Mut<assets::Animated>, engine::ecs::Opt<const assets::Fade>>;
using HeroAt = engine::ecs::Query<engine::ecs::Entity, const engine::render::Transform, engine::ecs::With<player::Player>>;
using Placed = engine::ecs::Query<const engine::render::Transform>;

// The twins, the hero and whatever stands placed, with the server ids that name them.
struct Around {
    std::optional<engine::ecs::Res<actors::Actors>> actors;
    HeroAt hero;
    TwinActors twins;
    Placed placed;
    static Around from_params(decltype(actors) actors, HeroAt hero, TwinActors twins, Placed placed) {
        return {actors, hero, twins, placed};
    }
};

void twins_fx(engine::ecs::Res<Clock> clock, Fxs fxs, engine::ecs::Res<Buffs> buffs, Around around,
              engine::ecs::MessageReader<online::NetEvent> events, engine::ecs::Local<Seen> seen,
              engine::ecs::Res<engine::time::Time<>> time, engine::ecs::ResMut<Roll> roll);

}  // namespace effects::twins
