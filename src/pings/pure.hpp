// The pings' pure parts, kept apart from the systems so tests reach them without an app: what
// a frame's click and the developer script ask for, the chat packet read back, the ground
// marks' look table with its curves and fades and the meshes of its shapes, and the edge
// arrows' picture and placement.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/image.hpp"
#include "engine/render/mesh.hpp"
#include "vocab/aim_touch/mesh2.hpp"
#include "vocab/pings/marks.hpp"

namespace pings {

// [SECTION] Input and the developer script

// The tile of a ground point (world units): floor(x / 100), floor(y / 100), saturated.
glm::ivec2 tile_of(glm::vec3 ground);

// One step of VORN_PINGS: its firing time and what it asks for. `hero` is the hero's tile and
// `own_pin` the tile of the hero's pin, if any.
struct Step {
    float at = 0;
    std::optional<Place> place;  // none: the step asks for nothing (or nothing it can)
};
// The steps of a VORN_PINGS value: split at ";", trimmed, empty pieces dropped.
std::vector<std::string> steps_of(std::string_view value);
// A step read; none when it has no words or its first word is no number (skipped).
std::optional<Step> read_step(std::string_view step, glm::ivec2 hero, std::optional<glm::ivec2> own_pin);

// [SECTION] Chat packets

// A public chat line read from a raw frame: C1, code 00, at least 14 bytes; the sender's name
// in bytes 3 to 12 and the text from byte 13, each up to its first zero byte, lossy UTF-8.
struct ChatLine {
    std::string name, text;
};
std::optional<ChatLine> chat_packet(std::span<const std::uint8_t> frame);

// [SECTION] Ground marks

inline float clamp01(float v) { return v < 0 ? 0.0f : (v > 1 ? 1.0f : v); }
inline float ease_out(float v) { return 1 - (1 - v) * (1 - v) * (1 - v); }

enum class Curve : std::uint8_t { A, B, C, D, E, F };
enum class Shape : std::uint8_t { Ground, Beam, Flare };

// One layer of a ground mark; sizes in world units.
struct Layer {
    Shape shape = Shape::Ground;
    float height = 0;  // beams only
    std::string_view texture;
    Curve curve = Curve::A;
    float size = 0;
    float whiteness = 0;
    float opacity = 0;
};
inline constexpr std::size_t LAYERS = 7;
extern const std::array<Layer, LAYERS> LOOK;

// A curve at age t: scale, spin (radians), alpha and lift (world units).
struct Pose {
    float scale = 0, spin = 0, alpha = 0, lift = 0;
};
Pose animate(Curve curve, float t);
// The mark's own fade at age t: a pin holds 0.85 until its last 5 s, a ping flickers for its
// first second and fades by 4 s; both fade in over 0.12 s.
float mark_alpha(bool pin, float t);
// The layer's linear base colour: the party colour (sRGB bytes) mixed toward white.
glm::vec3 layer_colour(const Rgb& party, float whiteness);

// A ground square of half size r around c turned by `spin`, draped with lift 6, with its
// texture turning along; empty when r < 1.
engine::render::Mesh ground_mesh(glm::vec2 c, float r, float spin, const aim_touch::Height& height);
// Two crossed upright quads of width `size` through c from g to `top`, fading upwards.
engine::render::Mesh beam_mesh(glm::vec2 c, float g, float size, float top);
// The flare's unit square.
engine::render::Mesh flare_mesh();

// [SECTION] Edge arrows

// The 48 x 48 arrowhead picture: white with a dark outline about two pixels wide.
engine::render::Image arrow_picture();
// The signed distance of point p to the arrowhead's outline, positive inside.
float arrow_distance(glm::vec2 p);

// The rectangle the arrow centres stay in.
struct Area {
    glm::vec2 min{0}, max{0};
};
// Where the arrow centre goes: from `from` clamped into the area along the unit vector v to
// the area's border; none when v has no step to a border.
std::optional<glm::vec2> edge_point(glm::vec2 from, glm::vec2 v, const Area& area);
// The tag's top-left corner: its centre pulled back from the arrow along v, then kept whole
// inside [0, w] x [0, b]; truncated to whole pixels.
glm::vec2 tag_corner(glm::vec2 arrow, glm::vec2 v, glm::vec2 tag_size, float s, float a, float w, float b);

// The whole tiles from the hero's tile to the mark's, rounded.
long tiles_between(glm::ivec2 hero, glm::ivec2 mark);

}  // namespace pings
