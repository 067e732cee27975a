// assets::AssetsPlugin: the loader's cache, the client's material kinds (kinds.hpp), the
// material that applies ground shadows, the per-frame model systems in PostUpdate and the
// multisampling switch (VORN_MSAA=0). The systems are declared here for tests and for
// modules that order their own systems around them.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "assets/animated.hpp"
#include "assets/shadow.hpp"
#include "engine/app/app.hpp"
#include "engine/render/camera.hpp"
#include "engine/time/time.hpp"

namespace world {
struct Map;
struct GroundHidden;
}  // namespace world

namespace assets {

struct AssetsPlugin {
    void build(engine::app::App& app) const;
};

using Time = engine::time::Time<>;

// Startup: adds the single shadow-apply material and inserts ShadowApply.
void shadow_apply_setup(engine::ecs::Commands commands,
                        engine::ecs::ResMut<engine::asset::Assets<engine::render::StandardMaterial>> materials);

// Scratch kept by animate between frames.
struct AnimateState {
    bool told_off = false;  // the shadows-off line was logged
    std::vector<glm::mat4> bones;
    std::vector<glm::vec3> pos;
    std::vector<glm::vec2> uv;
    ShadowFrame shadow;
};

// Moves the frame by speed x dt, stops a one-shot action on its last frame and drops the
// blend source once the frame reaches 1.
void advance(Animated& a, float dt);

// PostUpdate, after shadow_meshes: advances and poses every animated model and lays its
// ground shadow. Does nothing in a frame without a current map.
void animate(engine::ecs::Res<Time> time, std::optional<engine::ecs::Res<world::Map>> map,
             engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes,
             engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Animated>, const engine::render::Transform,
                                engine::ecs::Opt<const Shadow>, engine::ecs::Opt<const Fade>> models,
             engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>> visibility,
             std::optional<engine::ecs::Res<world::GroundHidden>> hidden, engine::ecs::Local<AnimateState> st);

// VORN_MSAA: only exactly "0" switches multisampling off.
bool msaa_off(const char* value);

// Last, registered only with VORN_MSAA=0: turns multisampling off on every camera, logging
// the first time it changes one.
void msaa_switch_off(engine::ecs::Query<engine::ecs::Mut<engine::render::Camera>> cameras,
                     engine::ecs::Local<bool> told);

}  // namespace assets
