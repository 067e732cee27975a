// The records of the immediate-mode effect scene: blend modes and anchors, particles, ground
// marks, cylinders, terrain lights, and the joints (ribbons and lightning) with their kinds and
// trails. Plain values, no entities; the scene (scene.hpp) holds them in lists. Positions are in
// the game's frame under the map root (z up, 100 units a tile); lives count 25 Hz effect ticks.
#pragma once

#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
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
    std::optional<Anchor> anchor;         // none: pos is a world position
    std::optional<std::uint32_t> owner;   // a producer's tag to find its particles again
    bool swirl = false;                   // circles: x, y move along a circle of 40 each tick
    float swirl_phase = 0;
    std::string_view texture;             // static data-folder path, "Effect/Spark02.OZJ"
    std::optional<std::pair<std::uint32_t, std::uint32_t>> sheet;  // columns, rows (each >= 1)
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
    std::optional<glm::vec2> tex_size;    // the texture's pixels, filled by the draw once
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

// The parameters of each joint kind; a kind may rewrite its own every tick. A kind's motion
// is its own; kinds without one yet stand still.
namespace jk {
struct Bolt {};
struct Spirit {
    bool scans = false;
};
struct Seek {};
struct Wisp {};
struct Straight {};
struct Driven {};
struct Steer {};
struct Rise {};
struct Column {};
struct Helix {
    bool hold = false;
};
struct Slide {};
struct Orbit {};
struct Spiral {};
struct Sway {};
struct Glide {};
struct Strike {};
struct Crackle {};
struct Swoop {
    bool bright = false;
};
struct Soul {};
struct Chase {};
struct Beam {};
struct Crawl {};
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

// A joint's trail, newest point first: a ring that keeps its storage, so pushing a point and
// dropping the oldest allocates nothing once it has held that many points.
class TrailRing {
public:
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // Point i from the newest (0). Precondition: i < size().
    const TrailPoint& operator[](std::size_t i) const { return buf_[(start_ + i) & (buf_.size() - 1)]; }
    const TrailPoint& front() const { return (*this)[0]; }
    const TrailPoint& back() const { return (*this)[count_ - 1]; }
    void push_front(const TrailPoint& p);
    // Drops points at the oldest end until at most `n` remain.
    void trim(std::uint64_t n) {
        if (count_ > n) count_ = std::size_t(n);
    }
    void clear() { count_ = 0; }

private:
    std::vector<TrailPoint> buf_;  // a power of two long, or empty
    std::size_t start_ = 0;
    std::size_t count_ = 0;
};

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
};

// A joint in the scene: its description with its trail, age, id and drawn flag.
struct Joint : J {
    TrailRing trail;
    std::uint32_t age = 0;
    std::uint32_t id = 0;   // from the scene's joint counter
    bool drawn = false;     // set by the draw; removal waits for it
};

// The trail point of a head `p` travelling along `d` for a ribbon `width` wide: the side
// across d in the ground plane ((1, 0, 0) when d is vertical or zero), the up across both
// ((0, 0, 1) when that has no length), each half the width.
TrailPoint trail_point(glm::vec3 p, glm::vec3 d, float width);

// v / |v| when 1 / |v| is finite, else `w`.
glm::vec3 normalize_or(glm::vec3 v, glm::vec3 w);

}  // namespace effects
