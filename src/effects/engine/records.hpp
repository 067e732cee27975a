// The records of the immediate-mode effect scene: blend modes and anchors, particles, ground
// marks, cylinders, terrain lights, and the joints (ribbons and lightning) with their kinds and
// trails. Plain values, no entities; the scene (scene.hpp) holds them in lists. Positions are in
// the game's frame under the map root (z up, 100 units a tile); lives count 25 Hz effect ticks.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/ecs/entity.hpp"

namespace effects {

// [SECTION] Blend modes and anchors

// How a record is blended; with its texture path the key of its sprite batch. A value beyond
// Alpha draws like Alpha and colours like every mode but Dark.
enum class Blend : std::uint8_t {
    Add = 0,     // the texture as loaded, additive
    Dark = 1,    // the inverted texture, multiplied: darkens what lies behind
    Cutout = 2,  // the texture as loaded, alpha-tested at 0.25
    Screen = 3,  // the screened texture (c (255 - c) / 255), additive
    Alpha = 4,   // the texture as loaded, alpha-blended
};

// The flare sprite most looks and kinds draw with.
inline constexpr std::string_view FLARE01 = "Effect/flare01.OZJ";

// What a blend mode draws with (the batch material's choice).
enum class TexVariant : std::uint8_t { Loaded, Inverted, Screened };
enum class Blending : std::uint8_t { Additive, Multiplied, Cut, Blended };

struct BlendRow {
    Blend blend;
    std::string_view name;
    TexVariant texture;
    Blending blending;
};
inline constexpr BlendRow BLENDS[] = {
    {Blend::Add, "Blend::Add", TexVariant::Loaded, Blending::Additive},
    {Blend::Dark, "Blend::Dark", TexVariant::Inverted, Blending::Multiplied},
    {Blend::Cutout, "Blend::Cutout", TexVariant::Loaded, Blending::Cut},
    {Blend::Screen, "Blend::Screen", TexVariant::Screened, Blending::Additive},
    {Blend::Alpha, "Blend::Alpha", TexVariant::Loaded, Blending::Blended},
};
static_assert(std::size(BLENDS) == 5, "one row per blend mode");

// The row of a blend value; values beyond the table draw as Alpha.
constexpr const BlendRow& blend_row(Blend b) {
    return BLENDS[std::uint8_t(b) < std::size(BLENDS) ? std::uint8_t(b) : std::size_t(Blend::Alpha)];
}

// What a record's points are relative to. Resolved at draw time (poses.hpp); an anchor that
// cannot be resolved hides its record for that frame.
struct Anchor {
    struct Entity {
        engine::ecs::Entity entity;  // its current translation
    };
    struct Bone {
        engine::ecs::Entity entity;
        std::uint64_t bone = 0;  // bone of the entity's animated model
        glm::vec3 local{0.0f};   // point in that bone's space
    };
    std::variant<Entity, Bone> to;

    static Anchor entity(engine::ecs::Entity e) { return {Entity{e}}; }
    static Anchor bone(engine::ecs::Entity e, std::uint64_t bone, glm::vec3 local) { return {Bone{e, bone, local}}; }
    engine::ecs::Entity of() const {
        return std::visit([](const auto& a) { return a.entity; }, to);
    }
};

// [SECTION] Particles, ground marks, cylinders, terrain lights

// One sprite of the scene. Producers push it with tex_size empty, age 0 and drawn false; the
// particle tick moves it once per effect tick and removes it once it was drawn and its life is
// below 1 or its size is not above 0.
struct Particle {
    std::optional<Anchor> anchor{};        // none: pos is a world position
    std::optional<std::uint32_t> owner{};  // a producer's tag to find its particles again
    bool swirl = false;                    // circles: x, y move along a circle of 40 each tick
    float swirl_phase = 0;
    std::string_view texture;             // static data-folder path, "Effect/Spark02.OZJ"
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sheet{};  // columns, rows (each >= 1)
    std::int32_t sheet_start = 0;         // life at which frame 0 begins
    std::int32_t sheet_ticks = 0;         // ticks per frame; below 1 counts as 1
    bool size_wave = false;               // size = base + amp sin(life 10 degrees) each tick
    float size_wave_amp = 0, size_wave_base = 0;
    bool wobble = false;                  // random steps of +-wobble_xy size, rising size wobble_z (10..29)
    float wobble_xy = 0, wobble_z = 0;
    std::int32_t life = 0;                // ticks left, lowered by 1 each tick
    glm::vec3 pos{0.0f};                  // with an anchor: the offset from the anchor point
    glm::vec3 vel{0.0f};                  // per tick
    glm::vec3 accel{0.0f};                // added to vel each tick
    float damping = 1;                    // vel factor each tick
    float rise = 0;                       // extra height each tick
    float rise_accel = 0;                 // added to rise each tick (negative: gravity)
    float size = 0;                       // the quad is frame size x size world units
    float size_step = 0;                  // added to size each tick (after size_decay)
    float angle = 0, spin = 0;            // degrees in the screen plane; degrees a tick
    glm::vec3 colour{1.0f};               // linear brightness multiplier
    float fade_out = 0;                   // above 0: brightness x clamp(life / fade_out, 0, 1)
    float colour_decay = 1;               // colour factor each tick
    float size_decay = 1;                 // size factor each tick
    std::uint32_t fade_in = 0;            // 1 or more: brightness x min(age / fade_in, 1)
    float jitter = 0;                     // above 0: vel components kicked by up to +-jitter
    float spin_jitter = 0;                // above 0: angle grows by whole part of spin_jitter u
    bool bounce = false;                  // a free particle stops at the ground and bounces
    bool float_up = false;                // rises 1 a tick up to age 150, then sinks 0.5
    Blend blend = Blend::Add;
    std::uint8_t pattern = 0;             // built-in size and colour pattern: 0 none, 1, 2
    std::optional<glm::vec2> tex_size{};  // the texture's pixels, filled by the draw once
    std::int32_t age = 0;                 // ticks lived
    bool drawn = false;                   // set by the draw; removal waits for it
};

// A textured square laid on the terrain for one effect tick, always additive.
struct GroundMark {
    std::string_view texture;
    std::uint32_t tick = 0;     // the effect tick that pushed it
    glm::vec3 centre{0.0f};     // x and y used
    float size = 0;             // edge length in world units
    glm::vec3 colour{1.0f};
    float angle = 0;            // degrees: turns the texture, not the square
};

// An open cylinder wall for one effect tick, always additive, fading upward.
struct Cylinder {
    std::string_view texture;
    std::uint32_t tick = 0;
    glm::vec3 centre{0.0f};     // middle of the bottom ring
    float bottom_radius = 0;
    float top_radius = 0;
    float height = 0;
    float angle = 0;            // degrees about the vertical axis
};

// Light cast on the ground for one effect tick; a negative colour darkens.
struct TerrainLight {
    float x = 0, y = 0;
    std::uint32_t tick = 0;     // the tick stamp of the tick that made it
    glm::vec3 colour{0.0f};
    float range = 0;            // radius in tiles
};

// [SECTION] Joint kinds

// The parameters of each joint kind, in their written order; a kind may rewrite its own every
// tick (angles, radii, counters). Entities are looked up among the bodies (the hero, the actors,
// the showcase figures); one that is gone never fails the tick.
namespace jk {
// Lightning laid once from the head to `target`.
struct Bolt {
    glm::vec3 target{0.0f};
    float jitter = 0;                 // random deflection per step, degrees
    float turn = 0;                   // largest turn toward the target per step, degrees
    std::optional<glm::vec3> glow;    // ground lights along the path; the end also sparks
};
// A spirit of the Evil Spirit skill, flying in arcs around its caster.
struct Spirit {
    bool scans = false;               // writes spirit scans every 15 ticks
    glm::vec3 pos{0.0f};              // current position
    float pitch = 0;                  // degrees; 270 points up
    float yaw = 0;                    // degrees
    float pitch_drift = 0;            // random pitch velocity
    float yaw_drift = 0;              // random yaw velocity
    glm::vec3 caster_pos{0.0f};       // last known position of the caster
    engine::ecs::Entity caster;
};
// A bolt homing on an entity, accelerating, fading in.
struct Seek {
    float gain = 0;                   // added to speed every tick
    glm::vec3 tint{1.0f};             // colour at full fade-in
    engine::ecs::Entity target;
};
// A wandering wisp; bound to an owner, it lives as long as the owner keeps one of `buffs`.
struct Wisp {
    glm::vec3 base{0.0f};             // centre of the wandering
    float reach = 0;                  // horizontal amplitude
    float bob = 0;                    // vertical amplitude
    float lift = 0;                   // height above base
    std::int32_t seed = 0;            // selects the path
    std::optional<engine::ecs::Entity> owner;
    std::uint16_t owner_id = 0;       // the owner's object id (the hero is 512)
    std::span<const std::uint8_t> buffs;  // static list: any of them keeps the wisp alive
};
struct Straight {};
struct Driven {};
// Turns toward a fixed point until its life falls to `until`, then flies on straight.
struct Steer {
    glm::vec3 target{0.0f};
    float turn = 0;                   // largest turn per tick, degrees
    std::int32_t until = 0;
};
// Rises, then homes on an entity or a point; light and sound on arrival.
struct Rise {
    glm::vec3 target{0.0f};           // homed on when there is no target entity
    float spread = 0;                 // sideways wobble while rising; 0 is the slower profile
    std::optional<engine::ecs::Entity> target_entity;
};
// Waits until its life is at or below `start`, then shoots straight up, accelerating.
struct Column {
    std::int32_t start = 0;
};
// A helix around an axis that advances every sub-step.
struct Helix {
    bool hold = false;                // stop adding points one short of full
    glm::vec3 origin{0.0f};           // current point on the axis; advances
    glm::vec3 axis{0.0f};             // also the advance per unit of `advance`
    float radius = 0;
    float growth = 1;                 // radius factor once per tick
    float angle = 0;                  // radians
    float advance = 0;                // axis advance per sub-step
    std::uint32_t steps = 0;          // sub-steps per tick
    float spin = 0;                   // added to angle per sub-step, radians
};
// Laid whole along its direction, then slides forward and slows.
struct Slide {
    float spacing = 0;                // distance between the laid points
};
// Circles a centre, shedding fire and small bolts.
struct Orbit {
    glm::vec3 centre{0.0f};
    float angle = 0;                  // degrees; rewritten every tick
    float radius = 0;
    float step = 0;                   // degrees per point (negative turns clockwise)
};
// A rising spiral whose radius, width and head particle grow.
struct Spiral {
    glm::vec3 centre{0.0f};
    float radius = 0;
    float radius_rate = 0;            // added to radius per tick
    float phase = 0;                  // angle offset
    float phase_rate = 0;             // angle per tick of life
    float spin = 0;                   // angle multiplier
    float rise = 0;                   // added to height per tick
    float height = 0;                 // above centre
    float width_rate = 0;             // added to width per tick
    float scale_rate = 0;             // added to head_scale per tick
};
// Rises while swaying along x with a shrinking swing.
struct Sway {
    glm::vec3 base{0.0f};
    float amplitude = 0;              // shrinks by 0.1 per tick
    float rise = 0;                   // height gained per tick; shrinks by 0.1 per tick
    float height = 0;
};
// Glides from one point to another over ten ticks of its life, thinning.
struct Glide {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
};
// A jagged bolt along a step vector that ends on `end`, rebuilt every tick.
struct Strike {
    glm::vec3 end{0.0f};
    glm::vec3 step{0.0f};             // step of the main part (not normalised)
    glm::vec3 spread{0.0f};           // random spread per step of the main part, per axis
    glm::vec3 end_spread{0.0f};       // random spread per step of the closing part, per axis
};
// Lightning to `target`, rebuilt every tick.
struct Crackle {
    glm::vec3 target{0.0f};
    float turn = 0;                   // degrees per step
    float jitter = 0;                 // degrees per step
};
// Spins while rising, then homes on an entity.
struct Swoop {
    bool bright = false;
    glm::vec3 offset{0.0f};           // added to the target's position
    engine::ecs::Entity target;
};
// Wanders around its start, settles over an entity, bursts at its end.
struct Soul {
    glm::vec3 start{0.0f};
    std::int32_t seed = 0;
    std::int32_t settle = 0;          // how strongly it keeps to its wandering path
    engine::ecs::Entity target;
};
// Chases an entity with a random offset.
struct Chase {
    engine::ecs::Entity target;
};
// Grows by a growing number of segments every tick, optionally twisting around its path.
struct Beam {
    std::uint32_t segments = 0;       // points laid on the next laying tick, plus one
    std::uint32_t delay = 0;          // ticks before laying
    bool twist = false;
    float radius = 0;                 // shrinks by 2.5 per laid point
    float angle = 0;                  // degrees
    float angle_step = 0;             // degrees per laid point
};
// Crawls along the ground, ever faster.
struct Crawl {
    float gain = 0;                   // added to speed every tick; grows by 0.5 a tick
};
}  // namespace jk

// How a joint moves: the kind's number is the alternative's index.
using JointKind = std::variant<jk::Bolt, jk::Spirit, jk::Seek, jk::Wisp, jk::Straight, jk::Driven, jk::Steer,
                               jk::Rise, jk::Column, jk::Helix, jk::Slide, jk::Orbit, jk::Spiral, jk::Sway,
                               jk::Glide, jk::Strike, jk::Crackle, jk::Swoop, jk::Soul, jk::Chase, jk::Beam,
                               jk::Crawl>;

struct JointKindRow {
    std::uint8_t value;
    std::string_view name;
    std::string_view behaviour;
};
inline constexpr JointKindRow JOINT_KINDS[] = {
    {0, "Bolt", "lightning path to a target point, laid once"},
    {1, "Spirit", "Evil Spirit spirit flying around its caster, writes spirit scans"},
    {2, "Seek", "bolt homing on an entity, accelerating, fading in"},
    {3, "Wisp", "wandering wisp, optionally kept alive by an owner's buffs"},
    {4, "Straight", "flies straight"},
    {5, "Driven", "does not move by itself; moved by `effects::Scene::drive`"},
    {6, "Steer", "turns toward a fixed point until a given life"},
    {7, "Rise", "rises, then homes on an entity or point; sound and light on arrival"},
    {8, "Column", "waits, then rises straight up"},
    {9, "Helix", "helix around an advancing axis"},
    {10, "Slide", "laid at once along its direction, then slides and slows"},
    {11, "Orbit", "circles a centre, sheds fire particles and small bolts"},
    {12, "Spiral", "rising spiral with growing radius"},
    {13, "Sway", "rises while swaying sideways"},
    {14, "Glide", "glides from one point to another, thinning"},
    {15, "Strike", "jagged bolt along a step vector to an end point, rebuilt every tick"},
    {16, "Crackle", "lightning path to a target point, rebuilt every tick"},
    {17, "Swoop", "spins while rising, then homes on an entity"},
    {18, "Soul", "wanders, settles over an entity, bursts at the end"},
    {19, "Chase", "chases an entity with a random offset"},
    {20, "Beam", "extends by a growing number of segments per tick, optionally twisted"},
    {21, "Crawl", "crawls along the ground, accelerating"},
};
static_assert(std::size(JOINT_KINDS) == std::variant_size_v<JointKind>, "one row per joint kind");

// [SECTION] Joints

// How the head particle of a joint glows: at its size, or growing as the joint's life runs out.
enum class Glow : std::uint8_t { Plain, Growing };

// Once life is below `from`, the colour is divided by `div` every tick.
struct Fade {
    std::int32_t from = 0;
    float div = 1;
};

// One point of a ribbon's trail: the point and the half-width vectors of its two strips.
struct TrailPoint {
    glm::vec3 point{0.0f};
    glm::vec3 side{0.0f};  // across the ribbon
    glm::vec3 up{0.0f};    // across the crossing strip
};

// A ring of points, newest first, that keeps its storage: pushing a point and dropping the
// oldest allocates nothing once it has held that many points. A joint's trail, a blade's blur.
template <class T>
class Ring {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Points it holds before it has to grow.
    std::size_t capacity() const { return buf_.size(); }
    // Point i from the newest (0). Precondition: i < size().
    const T& operator[](std::size_t i) const { return buf_[(start_ + i) & (buf_.size() - 1)]; }
    T& operator[](std::size_t i) { return buf_[(start_ + i) & (buf_.size() - 1)]; }
    const T& front() const { return (*this)[0]; }
    const T& back() const { return (*this)[count_ - 1]; }
    // Adds at the newest end.
    void push_front(const T& p) {
        if (count_ == buf_.size()) {
            grow(1);
            buf_[0] = p;
        } else {
            start_ = (start_ + buf_.size() - 1) & (buf_.size() - 1);
            buf_[start_] = p;
        }
        ++count_;
    }
    // Appends at the oldest end.
    void push_back(const T& p) {
        if (count_ == buf_.size()) grow(0);
        buf_[(start_ + count_) & (buf_.size() - 1)] = p;
        ++count_;
    }
    // Drops points at the oldest end until at most `n` remain.
    void trim(std::uint64_t n) {
        if (count_ > n) count_ = std::size_t(n);
    }
    void clear() { count_ = 0; }
    // Makes room for at least `n` points at once, the points it holds kept.
    void reserve(std::size_t n) {
        if (n > buf_.size()) resize(std::bit_ceil(n), 0);
    }

private:
    // Doubles the room (at least 4) of a full ring, the points kept in order from the newest
    // at index `first`.
    void grow(std::size_t first) { resize(std::max<std::size_t>(4, buf_.size() * 2), first); }
    void resize(std::size_t room, std::size_t first) {
        std::vector<T> bigger(room);
        for (std::size_t i = 0; i < count_; ++i) bigger[i + first] = (*this)[i];
        buf_ = std::move(bigger);
        start_ = 0;
    }
    std::vector<T> buf_;  // a power of two long, or empty
    std::size_t start_ = 0;
    std::size_t count_ = 0;
};

using TrailRing = Ring<TrailPoint>;

// The description of a joint, as producers make it.
struct J {
    std::optional<Anchor> anchor;   // the draw adds its position to every point
    JointKind kind;
    std::string_view texture;       // ribbon texture
    std::string_view head_texture;  // texture of the head particle
    std::uint64_t max_points = 0;   // trail length limit
    std::optional<Fade> fade;
    std::optional<Glow> head_glow;  // none: no head particle
    glm::vec3 head_colour{1.0f};
    float head_scale = 0;
    float width = 0;                // world units
    glm::vec3 colour{1.0f};
    std::int32_t life = 0;          // ticks left; may go negative
    glm::vec3 head{0.0f};
    glm::vec3 dir{0.0f};            // unit direction of travel
    float speed = 0;                // distance per tick
    float accel = 0;                // added to speed every tick
    bool scroll = false;            // the texture slides along the ribbon
    bool mid_glow = false;          // a one-tick particle at the middle trail point
    bool flat = false;              // only the side strip, no crossing strip
    bool taper = false;             // colour fades along the trail
    Blend blend = Blend::Add;
    bool marker = false;            // one of the ground marker's streaks (not read by the ticks)
};

// A joint in the scene: its description with its trail, age, id and drawn flag.
struct Joint : J {
    TrailRing trail;
    std::uint32_t age = 0;
    std::uint32_t id = 0;   // from the scene's joint counter
    bool drawn = false;     // set by the draw; removal waits for it
};

// A joint of `kind` with the usual head texture ("Effect/flare01.OZJ", no head glow), white,
// additive, at `head` along `dir`, for `life` ticks, `width` wide, keeping `points` points;
// every other field at its default. Producers then set what differs.
J make_joint(JointKind kind, std::string_view texture, glm::vec3 head, glm::vec3 dir, std::int32_t life, float width,
             std::uint64_t points);

// The trail point of a head `p` travelling along `d` for a ribbon `width` wide: the side
// across d in the ground plane ((1, 0, 0) when d is vertical or zero), the up across both
// ((0, 0, 1) when that has no length), each half the width.
TrailPoint trail_point(glm::vec3 p, glm::vec3 d, float width);

// v / |v| when 1 / |v| is finite, else `w`.
glm::vec3 normalize_or(glm::vec3 v, glm::vec3 w);

}  // namespace effects
