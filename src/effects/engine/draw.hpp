// effects::draw: once per frame the scene's particles, ribbons, ground marks, cylinders and the
// characters' weapon blurs become textured quads gathered into one mesh per (texture, blend),
// each shown by one long-lived batch entity at the hero; the terrain lights of the current tick
// go to the world's ground lighting. With the quad builders and effects::batch_material.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "assets/loader.hpp"
#include "effects/engine/blur.hpp"
#include "effects/engine/poses.hpp"
#include "effects/engine/scene.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/effects/effects.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"
#include "world/light.hpp"

namespace effects {

// The quads gathered for one batch key: four vertices and six indices per quad.
struct Quads {
    std::vector<glm::vec3> positions;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    std::vector<std::uint32_t> indices;
    bool filled = false;  // got quads in this frame's draw (its lists then went to the mesh)

    // Appends one quad (two triangles 0-1-2 and 0-2-3) with a colour per vertex.
    void quad(const glm::vec3 (&p)[4], const glm::vec2 (&uv)[4], const glm::vec4 (&c)[4]);
    void clear();
    bool empty() const { return positions.empty(); }
};

// The screen's right and up axes in the map root's frame, and the hero's translation, which
// every vertex is relative to.
struct View {
    glm::vec3 right{1, 0, 0};
    glm::vec3 up{0, 1, 0};
    glm::vec3 hero{0.0f};
};

// A particle's or joint's colour as a vertex colour: Dark darkens by the brightest channel's
// strength (white, that alpha), every other mode is the colour clamped, opaque.
glm::vec4 vertex_colour(glm::vec3 colour, Blend blend);
// The particle's brightness factor (fade-out, fade-in, float).
float brightness(const Particle& p);
// One particle's quad (`anchor` is its anchor's point, 0 without one; `tex` its texture size).
void particle_quad(Quads& q, const Particle& p, glm::vec3 anchor, glm::vec2 tex, const View& v);
// A ribbon's quads (two per trail segment unless flat); `phase` slides a scrolling texture.
void ribbon_quads(Quads& q, const Joint& j, glm::vec3 anchor, float phase, const View& v);
// A ground mark: 8 x 8 cells following the terrain 4 units above it.
void mark_quads(Quads& q, const GroundMark& m, const vorn::Terrain& terrain, const View& v);
// A cylinder wall: 12 segments of 30 degrees, white at the bottom, black at the top.
void cylinder_quads(Quads& q, const Cylinder& c, const View& v);
// A weapon's blur: one quad between each two blade positions, fading toward the oldest.
void blur_quads(Quads& q, const Blur& b, const View& v);

// A new material for the batch of (texture, blend); untextured (with a warning) when the
// texture cannot be had.
assets::MaterialHandle batch_material(assets::Loader& loader, std::string_view texture, Blend blend);

// What the draw keeps between frames so a steady frame allocates nothing.
struct DrawScratch {
    std::unordered_map<BatchKey, Quads, BatchKeyHash> quads;
    Poses poses;
    // Pixel sizes of the particle textures seen so far, by their static path: the loader
    // caches its answer, so asking it again for every new particle would only cost the path.
    std::unordered_map<std::string_view, glm::vec2> tex_sizes;
};

// The effect clock, whose tick picks the terrain lights, and the app clock, which scrolls ribbons.
struct DrawClocks {
    engine::ecs::Res<engine::time::Time<>> time;
    engine::ecs::Res<Clock> clock;
    static DrawClocks from_params(decltype(time) time, decltype(clock) clock) { return {time, clock}; }
};
// What the quads face and are placed from: the map root's and the camera's turn, the hero.
struct DrawView {
    engine::ecs::Query<const engine::render::GlobalTransform> globals;
    engine::ecs::Single<const engine::render::GlobalTransform, engine::ecs::With<player::OrbitCam>> camera;
    engine::ecs::Single<const engine::render::Transform, engine::ecs::With<player::Player>, engine::ecs::Without<Batch>> hero;
    static DrawView from_params(decltype(globals) globals, decltype(camera) camera, decltype(hero) hero) {
        return {globals, camera, hero};
    }
    // The screen's axes in the frame of `map`'s root, and the hero's translation.
    View view(const world::Map& map);
};
// Where a frame goes: the batch entities, kept at the hero, and the ground lights.
struct DrawOut {
    engine::ecs::Query<engine::ecs::Mut<engine::render::Transform>, engine::ecs::With<Batch>> batches;
    std::optional<engine::ecs::ResMut<world::TerrainLights>> lights;
    static DrawOut from_params(decltype(batches) batches, decltype(lights) lights) { return {batches, lights}; }
};

// PostUpdate, after the camera shake. Skipped without exactly one hero and one orbit camera.
void draw(engine::ecs::Commands commands, assets::Loader loader, DrawClocks clocks, engine::ecs::Res<world::Map> map,
          engine::ecs::ResMut<Scene> scene, engine::ecs::Query<const Blur> blurs, DrawView view, AnchorInputs anchors,
          DrawOut out, engine::ecs::Local<DrawScratch> scratch);

}  // namespace effects
