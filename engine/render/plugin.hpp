// The render plug-ins and the default plug-in groups.
//   TransformPlugin      GlobalTransform and InheritedVisibility (PostUpdate, TransformPropagate)
//   RenderAssetsPlugin   mesh, image and material stores with their default assets, clear
//                        colour, ambient light, line strips, camera update (PostUpdate,
//                        CameraUpdate); no GPU, so headless apps keep them
//   RenderPlugin         the GPU back end and the render system, run in Main after every
//                        schedule of the frame
#pragma once

#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"

namespace engine::render {

struct TransformPlugin {
    void build(app::App& app) const;
};

struct RenderAssetsPlugin {
    void build(app::App& app) const;
};

struct RenderPlugin {
    void build(app::App& app) const;
};

// The renderer's heap keeps what it frees for the next frame's draws; after a burst of loading
// (a map shown, the interface's pictures enlarged) what the burst freed goes back at once.
void release_freed_memory();

// Exclusive systems, for apps that place them by hand.
void update_cameras(ecs::World& world);
void render_frame(ecs::World& world);

// Everything of the engine: log, time, input, assets, window (with the windowed runner),
// transforms, render.
app::PluginGroup DefaultPlugins();
// Everything but the window, renderer and audio: log, time, input, assets, transforms, the
// asset stores of the renderer. Tests add this and step frames with App::update.
app::PluginGroup HeadlessPlugins();

}  // namespace engine::render
