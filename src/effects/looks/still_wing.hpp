// effects::StillWing: the decorated wings' sparkles and ribbons for the item viewer, drawn as
// real meshes under the viewed model instead of scene particles: one textured quad mesh per
// (texture, blend), rebuilt from the wing's marks and links on every draw (still_wing.cpp).
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>

#include "assets/loader.hpp"
#include "assets/shine.hpp"
#include "effects/engine/draw.hpp"
#include "effects/engine/scene.hpp"
#include "effects/looks/looks.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/render/transform.hpp"

namespace effects {

// The geometry of one still-wing draw, by (texture, blend).
using StillGeometry = std::unordered_map<BatchKey, Quads, BatchKeyHash>;

// The quads of `marks` on `bones` at time `t_ms` (milliseconds) into `out` (emptied first),
// with the quad axes turned by `view`; `tex_size` gives a texture's pixels (64 x 64 when it
// does not load). Pure, so it can be tested without meshes.
using TexSize = std::function<glm::vec2(std::string_view)>;
void still_geometry(const WingMarks& marks, std::span<const glm::mat4> bones, const glm::quat& view, float t_ms,
                    const TexSize& tex_size, StillGeometry& out);

// Component on the viewed model of the item viewer when it shows a decorated wing.
struct StillWing {
    std::vector<glm::mat4> bones;  // the wing model's bone matrices, model space
    std::string_view name;         // the wing's model name, from the item glow table
    std::unordered_map<BatchKey, engine::asset::Handle<engine::render::Mesh>, BatchKeyHash> meshes;  // made so far
    std::unordered_map<std::string_view, glm::vec2> tex_sizes{};  // pixels, by the marks' static paths

    // A still wing for the item of `shine` when its glow entry names one of the decorated
    // wings (a name of more than three bytes beginning with "wing" that has marks); none (the
    // bones dropped) otherwise. Logs once per wing made.
    static std::optional<StillWing> make(const assets::Shine& shine, std::vector<glm::mat4> bones);

    // Rebuilds the geometry at `t_ms` and refills the meshes, spawning the mesh entities of
    // pairs met for the first time under `parent` on `layers`. A mesh that vanished behind its
    // handle is not made again.
    void draw(engine::ecs::Commands& commands, assets::Loader& loader, engine::ecs::Entity parent,
              const glm::quat& view, const engine::render::RenderLayers& layers, float t_ms);
};

}  // namespace effects
