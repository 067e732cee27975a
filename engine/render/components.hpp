// What an entity needs to be drawn or to draw: Mesh3d with a material component, cameras with
// their projection and fog, the ambient light, screenshots with their observer event, and the
// hooks through which other engine layers (the UI) draw into a camera's target.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

#include "engine/asset/handle.hpp"
#include "engine/ecs/fwd.hpp"
#include "engine/ecs/entity.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"

namespace engine::render {

class Gpu;
struct ViewDesc;

struct Mesh3d {
    asset::Handle<Mesh> mesh;
};
struct MeshMaterial3d {
    asset::Handle<StandardMaterial> material;
};
struct CustomMaterial3d {
    asset::Handle<CustomMaterial> material;
};

// Marker of cameras that draw the 3D scene (meshes); a camera without it draws only hooks.
struct Camera3d {};

// Resource: light on lit (not unlit) standard materials.
struct AmbientLight {
    Color color = WHITE;
    float brightness = 1;
};

// A light at the entity's position, on lit (not unlit) standard materials: colour times
// intensity, falling off smoothly to nothing at `range`, Lambert shading. At most eight are
// used, in query order.
struct PointLight {
    Color color = WHITE;
    float intensity = 1;
    float range = 20;
};

// Spawn one to capture the primary window (no image) or an image target after this frame's
// drawing. The renderer triggers ScreenshotCaptured on the entity, then despawns it.
struct Screenshot {
    std::optional<asset::Handle<Image>> image;
    static Screenshot primary_window() { return {}; }
    static Screenshot of_image(asset::Handle<Image> h) { return {h}; }
};

// Observer event: the captured pixels, RGBA8, top row first (window: sRGB as shown; image
// targets: the linear values stored).
struct ScreenshotCaptured {
    ecs::Entity entity;
    Image image;
};

// An observer for Screenshot entities that writes the capture to `path` (PNG or JPEG by its
// extension), logging the outcome.
std::function<void(ecs::Trigger<ScreenshotCaptured>)> save_to_disk(std::filesystem::path path);

// Resource: what the renderer did in the last frame it drew (stays zero without a renderer).
struct FrameStats {
    uint64_t frames = 0;        // frames drawn so far
    uint32_t draws = 0;         // draw calls of the last frame
    uint64_t upload_bytes = 0;  // bytes of buffers and textures filled in the last frame
    uint64_t triangles = 0;     // triangles drawn in the last frame, every instance counted
};

// Resource: passes drawn after a camera's meshes, into the same target and viewport (the UI
// layer registers one). Called with the camera entity and its view.
struct ViewHooks {
    using Hook = std::function<void(ecs::World&, Gpu&, ecs::Entity camera, const ViewDesc& view)>;
    std::vector<Hook> hooks;
};

}  // namespace engine::render
