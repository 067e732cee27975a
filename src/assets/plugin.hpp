// assets::AssetsPlugin: the loader's cache, the client's material kinds (kinds.hpp), the
// material that applies ground shadows, the per-frame model systems in PostUpdate (shadow.hpp,
// animate.hpp, fades.hpp, still.hpp, edges.hpp, in that order) and the multisampling switch
// (VORN_MSAA=0).
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "assets/animate.hpp"
#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"

namespace assets {

struct AssetsPlugin {
    void build(engine::app::App& app) const;
};

// Startup: adds the single shadow-apply material and inserts ShadowApply.
void shadow_apply_setup(engine::ecs::Commands commands,
                        engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials);

// VORN_MSAA: only exactly "0" switches multisampling off.
bool msaa_off(const char* value);

// Last, registered only with VORN_MSAA=0: turns multisampling off on every camera, logging
// the first time it changes one.
void msaa_switch_off(engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>> cameras,
                     engine::ecs::Local<bool> told);

}  // namespace assets
