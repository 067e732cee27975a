// Mesh: CPU-side vertex data (positions, normals, two UV sets, colours, the joints a skinned
// draw poses each vertex by, optional 32-bit indices and the coarser index lists of its levels
// of detail) that the renderer uploads and re-uploads in place whenever the asset changes.
// Primitive builders: rectangle, quad, UV sphere. Depends on GLM only.
#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <glm/gtc/type_precision.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::render {

enum class Topology : uint8_t { Triangles, TriangleStrip, Lines, LineStrip };

struct Aabb {
    glm::vec3 min{0}, max{0};
};

struct Mesh {
    Topology topology = Topology::Triangles;
    std::vector<glm::vec3> positions;  // required; defines the vertex count
    std::vector<glm::vec3> normals;    // empty or one per vertex
    std::vector<glm::vec2> uv0;        // empty or one per vertex
    std::vector<glm::vec2> uv1;        // empty or one per vertex
    std::vector<glm::vec4> colors;     // linear RGBA; empty (white) or one per vertex
    // Empty or one per vertex: the bone its position is posed by, and the bone of its normal,
    // when an entity with a Skin draws it (a bone past the pose is the identity).
    std::vector<glm::u16vec2> joints;
    std::optional<std::vector<uint32_t>> indices;
    // Levels of detail of an indexed triangle mesh: coarser index lists over the same vertices,
    // level 1 first; a draw that asks for a level past the last draws the last (see lod.hpp).
    std::vector<std::vector<uint32_t>> levels;
    // Bit l set: index list l (0 the full list, then the levels) is a closed surface, each of
    // its triangles wound to face outwards, so from outside only front faces show and an opaque
    // draw may cull the back ones (see orient_closed in lod.hpp).
    uint32_t closed = 0;

    // Empty when the mesh can be drawn; else what is wrong with it (attribute length, index).
    std::string check() const;
    Aabb aabb() const;
};

// Rectangle of `width` x `height` centred on the origin in the XY plane, facing +Z;
// UV (0,0) at the top left.
Mesh rectangle(float width, float height);
// Same as rectangle, optionally facing -Z (flipped winding and normals).
Mesh quad(glm::vec2 size, bool flip = false);
// Sphere of `radius` with `sectors` around Y and `stacks` from pole to pole (each at least 3/2).
Mesh uv_sphere(float radius, uint32_t sectors = 32, uint32_t stacks = 18);

}  // namespace engine::render
