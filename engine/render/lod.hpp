// Levels of detail of meshes drawn at many sizes (skinned figures): coarser index lists over a
// mesh's own vertices, made once with the mesh, so no vertex goes up twice; and the level a
// draw takes by its height on screen, held within a margin so that a figure standing at a bound
// does not flicker between two levels.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include <glm/vec3.hpp>

#include "engine/render/mesh.hpp"

namespace engine::render {

// One level past the full mesh: the share of the full mesh's triangles it aims at, the error
// it may make on the way (a share of the mesh's size), and the height on screen in pixels
// below which it is drawn: the height of the sphere round the figure's bones and reach, two to
// three times the figure's own (a figure of the hero's size at the hero's distance from the
// camera, 1,300, stands about 330 high by it in a 1024 x 768 view). Each error is about a
// pixel or less where its level is taken; the first, well under one, drops only triangles
// that add nothing to the surface (rings along a straight tube), so figures as near as the
// hero look as in full.
struct LodStep {
    float share;
    float error;
    float below;
    bool sloppy;  // also by a grid over the shape, taken where coarser and it keeps the surface
};
inline constexpr std::array<LodStep, 4> LOD_STEPS{{
    {0.5f, 0.002f, 720.0f, false},
    {0.3f, 0.01f, 360.0f, false},
    {0.2f, 0.015f, 270.0f, false},
    {0.1f, 0.025f, 180.0f, true},
}};
// A level changes only once the height has crossed its bound by this share of the bound.
inline constexpr float LOD_MARGIN = 0.15f;
// A level that keeps more than this share of the level before it is not worth its indices:
// the one before stands in for it.
inline constexpr float LOD_KEEP_MAX = 0.9f;

// Orders the indices of an indexed triangle mesh for the vertex cache and fills m.levels with
// one list per LOD_STEPS, each simplified from the full list by where its vertices stand in
// `shape` (one point per vertex: a skinned mesh's own positions lie in its bones' spaces) and
// ordered for the cache too. Other meshes, and meshes whose shape is not finite or not one
// point per vertex, are left as they are, without levels.
// `figure`: the size of the whole figure the mesh is part of (the largest extent of all its
// meshes' shapes; 0: the mesh's own). Levels past the first make their errors as a share of
// it, as their bounds on screen are the figure's: a small part (a head) may then lose as many
// pixels' worth as the body. The first keeps to the mesh's own size, so figures as near as the
// hero look as they did.
void make_levels(Mesh& m, std::span<const glm::vec3> shape, float figure = 0.0f);

// Marks in m.closed each of the mesh's index lists (the full one, then each level) that is a
// closed surface where the figure stands at rest (`shape`, as make_levels takes it; seams and
// poles joined, parts on other bones apart), and turns its triangles to face outwards: every
// edge is met once each way, no surface is flat, and each part of it holds a volume. Lists that
// are not are left as they were. A flag mesh is never culled where its bones or its model mirror
// it, nor where a view's near plane cuts it (the renderer sees to both).
void orient_closed(Mesh& m, std::span<const glm::vec3> shape);

// The level drawn at a height of `pixels` on screen by a draw that took `current` last.
// NaN keeps the level; an unknown size (infinity) is the full mesh.
uint8_t lod_for(float pixels, uint8_t current);

}  // namespace engine::render
