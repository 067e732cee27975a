// assets::AssetsPlugin: the loader's cache, the client's material kinds (kinds.hpp), the
// material that applies ground shadows, the per-frame model systems in PostUpdate (shadow.hpp,
// animate.hpp, fades.hpp, still.hpp, edges.hpp, in that order).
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

}  // namespace assets
