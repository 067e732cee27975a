// The quality plug-in's systems, for the plug-in and for tests that run them directly.
// Heavier than quality.hpp: it brings the ECS, the renderer's and the UI's types.
#pragma once

#include "dev/dev.hpp"
#include "engine/app/state.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/traits.hpp"
#include "engine/time/time.hpp"
#include "engine/ui/components.hpp"
#include "engine/window/window.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "quality/quality.hpp"

namespace quality {

// State of quality::count.
struct Counter {
    float secs = 0;
    std::uint32_t frames = 0;
};

// Update: frames per second over about a second of real time.
void count(engine::ecs::Res<engine::time::Time<engine::time::Real>> real, engine::ecs::ResMut<Fps> fps,
           engine::ecs::Local<Counter> counter);

// Last, the last system of the frame: measures the frame's work and sleeps for the cap.
void pace(engine::ecs::Res<menu::Menu> options, engine::ecs::ResMut<WorkMs> work_ms, engine::ecs::Local<Work> work,
          engine::ecs::Local<Sleeper> sleeper);

using OrbitCams = engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<engine::render::Camera>,
                                     engine::ecs::With<player::OrbitCam>>;
using Windows = engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>>;
// Where the 3D ends up: the window, or the developer run's offscreen image.
struct ScaleOutput {
    Windows windows;
    std::optional<engine::ecs::Res<dev::Offscreen>> offscreen;
    static ScaleOutput from_params(Windows windows, std::optional<engine::ecs::Res<dev::Offscreen>> offscreen) {
        return {windows, offscreen};
    }
};
// The small image and its gamma material live in these stores.
struct ScaleAssets {
    engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images;
    engine::ecs::ResMut<engine::asset::Assets<engine::ui::UiMaterial>> materials;
    static ScaleAssets from_params(engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images,
                                   engine::ecs::ResMut<engine::asset::Assets<engine::ui::UiMaterial>> materials) {
        return {images, materials};
    }
};

// What sets the 3D view's size: the player's option and, by the renderer, the software percent.
struct ScaleChoice {
    engine::ecs::Res<menu::Menu> options;
    engine::ecs::Res<ViewScale> view;
    std::optional<engine::ecs::Res<engine::render::RendererTraits>> renderer;
    static ScaleChoice from_params(engine::ecs::Res<menu::Menu> options, engine::ecs::Res<ViewScale> view,
                                   std::optional<engine::ecs::Res<engine::render::RendererTraits>> renderer) {
        return {options, view, renderer};
    }
    bool smooths() const { return renderer && (*renderer)->smooths; }
};

// Update: points the orbit camera at a small image (and back) as the 3D resolution, the
// renderer, the screen's size and the app state ask.
void scale(engine::ecs::Commands commands, OrbitCams orbit, ScaleOutput output, ScaleAssets assets,
           std::optional<engine::ecs::Res<engine::app::State<login::Screen>>> screen, ScaleChoice choice,
           engine::ecs::Local<std::optional<Small>> small);

// PostUpdate, before the camera update: keeps the offscreen image at the window's logical size
// and every image camera's scale equal to its image's width over the window's logical width.
void follow(engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>> cameras,
            engine::ecs::Query<const engine::window::Window, engine::ecs::With<engine::window::PrimaryWindow>> windows,
            std::optional<engine::ecs::Res<dev::Offscreen>> offscreen,
            engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);

}  // namespace quality
