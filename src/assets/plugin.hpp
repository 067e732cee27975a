// assets::AssetsPlugin: the loader's cache, the client's material kinds (kinds.hpp), the
// material that applies ground shadows, the vertex stages of figures posed on the GPU, the
// per-frame model systems in PostUpdate (shadow.hpp, animate.hpp, fades.hpp, still.hpp,
// edges.hpp, in that order), and VORN_SKIN=cpu, which poses every figure on the CPU.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "assets/animate.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/skin.hpp"
#include "engine/time/time.hpp"

namespace assets {

struct AssetsPlugin {
    void build(engine::app::App& app) const;
};

// Startup: adds the single shadow-apply material and inserts ShadowApply.
void shadow_apply_setup(engine::ecs::Commands commands,
                        engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials);

// Startup: registers the figure and shadow vertex stages and inserts SkinLooks.
void skin_looks_setup(engine::ecs::Commands commands, engine::ecs::ResMut<engine::render::SkinStages> stages,
                      engine::ecs::ResMut<engine::asset::Assets<engine::render::Image>> images);

}  // namespace assets
