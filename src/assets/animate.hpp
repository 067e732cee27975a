// assets::animate, the system that brings every skinned model to life each frame, with the
// pure rules it is made of (fade steps, light, vertex colours) so they can be checked alone,
// and the view test that spares hidden and off-screen figures their skinning.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "vocab/actors/head_turn.hpp"
#include "assets/animated.hpp"
#include "assets/deform.hpp"
#include "assets/shadow.hpp"
#include "assets/skeletons.hpp"
#include "assets/workers.hpp"
#include "engine/ecs/commands.hpp"
#include "engine/ecs/hierarchy.hpp"
#include "engine/ecs/query.hpp"
#include "engine/ecs/system.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/components.hpp"
#include "engine/render/skin.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/menu/menu.hpp"
#include "vocab/player/player.hpp"
#include "vocab/world/map.hpp"


namespace assets {

using Time = engine::time::Time<>;

// [SECTION] Rules

// Moves the frame by speed x dt, stops a one-shot action on its last frame and drops the
// blend source once the frame reaches 1.
void advance(Animated& a, float dt);

// Moves `alpha` toward `target` by dt x rate; true when it arrives in this step.
bool step_fade(Fade& f, float dt);

// Light factor of a world normal: the fixed slanted light, never below 0.2.
float light_factor(glm::vec3 world_normal);

// The inputs of a mesh's vertex colours (see mesh_look).
struct MeshLook {
    enum class Kind : std::uint8_t { Lit, Flat, Glow, FullBright };
    Kind kind = Kind::Lit;
    glm::vec4 flat{1.0f};   // every corner's colour, unless Lit
    glm::vec3 lit{1.0f};    // Lit: the colour times the light factor, each channel at most 1,
    glm::vec3 level{1.0f};  // then times the level tint
    float alpha = 1.0f;
};

// How a mesh of class `cls` (mesh `m` of a part with shine `s`) is coloured, given the entity
// colour C, the level tint K, the flat-colour flag of the part, the opacity o, the brightness
// and full-bright marker, the current action and frame, and t in ms.
struct LookInput {
    glm::vec3 colour{1.0f};  // C
    glm::vec3 level{1.0f};   // K
    float opacity = 1.0f;    // o
    float brightness = 1.0f;
    bool full_bright = false;
    bool flat_part = false;  // F
    std::size_t action = 0;
    float frame = 0.0f;
    float ms = 0.0f;
};
MeshLook mesh_look(const Shine& s, std::size_t m, DrawClass cls, const LookInput& in);
// The look of mesh `m` with the part's own mesh tints laid over it (full-bright meshes keep
// their grey).
void tint_mesh(MeshLook& look, const Part& part, std::size_t m);

// The UV shift a mesh's look moves its UVs by this frame (the scroll of a sliding mesh, the
// blend shift of a glow mesh): uv - shift.
glm::vec2 uv_shift(const Shine& s, std::size_t m, DrawClass cls, float ms);
// The figure vertex stage's parameters of a mesh posed on the GPU (see
// shaders/figure_look.glsl): the look, the UV shift and the figure's rotation.
void look_params(const MeshLook& look, glm::vec2 shift, const glm::mat3& rotation, engine::render::Skin& out);

// Far figures are posed at a lower rate: one drawn at level 3 of its meshes (see
// engine/render/lod.hpp: below about 230 pixels high) every second frame, at level 4 (below
// about 150) every third, keeping its last pose between; the levels' margin keeps a figure at
// a bound from changing its rate back and forth. The hero, and figures no farther from the
// eye than POSE_FAR times the hero's distance (small ones beside him: birds), pose every frame.
inline constexpr std::array<std::uint8_t, 5> POSE_EVERY{1, 1, 1, 2, 3};  // by level
inline constexpr float POSE_FAR = 1.15f;

// How often (in frames) a figure at `level` is posed; 1 for the hero.
std::uint8_t pose_every(std::uint8_t level, bool hero);
// Whether a figure posed every `every` frames poses on `frame`: the figure's entity index
// spreads the ones of a rate evenly over the frames.
bool pose_due(std::uint8_t every, std::uint64_t frame, std::uint32_t index);

// [SECTION] Views

// The frustum planes of the cameras that draw 3D, for telling figures off screen. A frame
// without any camera whose size is known counts every figure as on screen.
struct Views {
    std::vector<std::array<glm::vec4, 6>> frusta;
    std::optional<glm::vec3> eye;  // the first camera's place
    // The first camera's clip from world, and its pixels per unit of clip y over two.
    glm::mat4 clip{1.0f};
    float pixels_y = 0.0f;  // 0: no camera
    // Whether a world-space sphere meets any frustum.
    bool sees(glm::vec3 centre, float radius) const;
    // Whether a world-space box lies wholly before the near plane, a unit to spare, of every
    // frustum it may be seen in.
    bool before_near(const LaidBox& box) const;
    // The height in pixels of a world-space sphere through the first camera; infinity without
    // one or behind it.
    float pixels(glm::vec3 centre, float radius) const;
    static std::array<glm::vec4, 6> planes(const glm::mat4& clip);
};

// How far a model's meshes reach beyond its bones: the farthest vertex from its bone and the
// farthest bone origin at rest. Kept per model for the run.
struct Reach {
    std::weak_ptr<const vorn::Bmd> model;
    float vertices = 0.0f;
    float skeleton = 0.0f;
};

// [SECTION] The system

// Resource, optional: how many threads skin a big frame (0 or absent: up to four, as the
// machine has cores). Frames of few corners are skinned on the caller's thread alone.
struct Skinning {
    std::size_t threads = 0;
};

// What one figure's meshes share this frame.
struct FigureLight {
    glm::mat3 rotation{1.0f};  // the entity's, turning normals into the world
    glm::vec3 colour{1.0f};    // C
    float visible = 1.0f;      // o': the opacity, or 0 below 0.01
    float ms = 0.0f;
    bool gild_on = false;
};

// One overlay to redraw, with its mesh.
struct OverlayJob {
    const Overlay* overlay = nullptr;
    engine::render::Mesh* out = nullptr;
};

// One mesh of one part to deform this frame: its drawn mesh (if any) and its overlays.
struct MeshJob {
    const vorn::BmdMesh* mesh = nullptr;
    std::span<const glm::mat4> bones;
    std::size_t bones_at = 0, bones_count = 0;  // in AnimateState::arena
    engine::render::Mesh* out = nullptr;        // the drawn mesh; null when not drawn
    const Shine* shine = nullptr;
    std::size_t m = 0;
    std::uint32_t figure = 0;  // in AnimateState::figures
    std::size_t overlays_at = 0, overlays_count = 0;
    DrawClass cls = DrawClass::Plain;
    MeshLook look;
    bool shadow = false;  // hands its corners to the shadow
    glm::vec3 anchor{0.0f};
    std::optional<ImageHandle> cut;
    // Where its shadow goes, when the figure's shadow shows: a range of one shadow mesh.
    engine::render::Mesh* shadow_out = nullptr;
    std::size_t shadow_target = 0;  // 0: the main shadow; 1 + i: piece i
    std::size_t shadow_offset = 0;
    std::size_t shadow_plan = 0;    // in AnimateState::shadow_plans
};

// How one figure's shadow is laid this frame.
struct ShadowPlan {
    ShadowPlace place;
    float alpha = 0.0f;
};

// One thread's scratch.
struct Scratch {
    deform::Posed posed, shell;
    std::vector<glm::mat4> shell_bones;
    std::vector<glm::vec4> colours;  // per model normal
    std::vector<glm::vec2> uv_by_normal;
    std::vector<glm::vec3> projected;  // shadow of each posed vertex
};

// A figure posed at a lower rate: its last pose (the skeleton with its base applied) and the
// sphere round it in model space, and the level and rate it took.
struct HeldPose {
    engine::ecs::Entity entity;
    const vorn::Bmd* model = nullptr;  // the model the bones are of
    std::vector<glm::mat4> bones;      // empty: none held
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
    std::uint8_t level = 0;
    std::uint8_t every = 1;
};

// Scratch and memory of animate between frames.
struct AnimateState {
    std::uint64_t frame = 0;          // animate's runs with a map
    std::vector<HeldPose> held;       // by entity index
    bool told_off = false;  // the shadows-off line was logged
    std::optional<std::pair<std::int32_t, std::int32_t>> hero_tile;
    std::optional<bool> told_gild;  // the enhanced-effects setting last logged
    std::unordered_map<const vorn::Bmd*, Reach> reaches;
    std::vector<glm::mat4> bones, posed_part;
    std::vector<glm::mat4> arena;  // every part's matrices of the frame
    std::vector<FigureLight> figures;
    std::vector<MeshJob> jobs;
    std::vector<OverlayJob> overlay_jobs;
    std::vector<ShadowPlan> shadow_plans;
    std::vector<float> blob_d2;  // casting figures' squared distances from the eye
    std::vector<glm::vec3> anchors;  // one figure's casters' shadow anchors
    std::vector<std::size_t> shadow_counts;  // corners per shadow mesh of one figure
    std::vector<engine::render::Mesh*> shadow_targets;
    std::vector<std::pair<std::size_t, std::size_t>> part_bones;  // per part of a figure: in arena
    std::vector<const engine::render::Mesh*> written;  // every mesh a job writes this frame
    Views views;  // this frame's cameras
    std::vector<Scratch> scratch;  // one per thread
    std::unique_ptr<Workers> workers;
    std::uint64_t skinned = 0;  // figures deformed since start
};

using AnimatedQuery =
    engine::ecs::Query<engine::ecs::Entity, engine::ecs::Mut<Animated>, const engine::render::Transform,
                       engine::ecs::Opt<const engine::render::GlobalTransform>, engine::ecs::Opt<const Shadow>,
                       engine::ecs::Opt<engine::ecs::Mut<Fade>>>;
using LooksQuery =
    engine::ecs::Query<engine::ecs::Opt<const Brightness>, engine::ecs::Has<FullBright>,
                       engine::ecs::Opt<const GroundLight>, engine::ecs::Opt<const Tint>,
                       engine::ecs::Opt<const AbilityLight>, engine::ecs::Opt<const actors::HeadTurn>,
                       engine::ecs::Has<player::Player>>;
using TreeQuery = engine::ecs::Query<engine::ecs::Opt<const engine::render::Visibility>,
                                     engine::ecs::Opt<const engine::ecs::ChildOf>>;
using CameraQuery = engine::ecs::Query<const engine::render::Camera, const engine::render::GlobalTransform,
                                       engine::ecs::With<engine::render::Camera3d>>;

// What animate reads beside the figures; the map and the rest may be absent.
struct AnimateInputs {
    engine::ecs::Res<Time> time;
    std::optional<engine::ecs::Res<world::Map>> map;
    std::optional<engine::ecs::Res<menu::Menu>> options;
    std::optional<engine::ecs::Res<world::GroundHidden>> hidden;
    std::optional<engine::ecs::Res<Skinning>> skinning;
    std::optional<engine::ecs::Res<SkinLooks>> looks;
    std::optional<engine::ecs::ResMut<Skeletons>> skeletons;  // written: every posed figure's skeleton
    static AnimateInputs from_params(engine::ecs::Res<Time> time, std::optional<engine::ecs::Res<world::Map>> map,
                                     std::optional<engine::ecs::Res<menu::Menu>> options,
                                     std::optional<engine::ecs::Res<world::GroundHidden>> hidden,
                                     std::optional<engine::ecs::Res<Skinning>> skinning,
                                     std::optional<engine::ecs::Res<SkinLooks>> looks,
                                     std::optional<engine::ecs::ResMut<Skeletons>> skeletons) {
        return {time, map, options, hidden, skinning, looks, skeletons};
    }
};

// The figures animate moves, what colours them, what hides them, the shadows it shows, and
// the poses and skins of the meshes posed on the GPU.
struct AnimateQueries {
    using Visibilities = engine::ecs::Query<engine::ecs::Mut<engine::render::Visibility>>;
    using Skins = engine::ecs::Query<engine::ecs::Mut<engine::render::Skin>>;
    using Poses = engine::ecs::Query<engine::ecs::Mut<engine::render::Pose>>;
    AnimatedQuery models;
    LooksQuery looks;
    TreeQuery tree;
    CameraQuery cameras;
    Visibilities visibility;
    Skins skins;
    Poses poses;
    static AnimateQueries from_params(AnimatedQuery models, LooksQuery looks, TreeQuery tree, CameraQuery cameras,
                                      Visibilities visibility, Skins skins, Poses poses) {
        return {models, looks, tree, cameras, visibility, skins, poses};
    }
};

// PostUpdate, after shadow_meshes: steps fades, lights, advances and poses every animated
// model, deforms its meshes and overlays and lays its ground shadow. Does nothing in a frame
// without a current map.
void animate(engine::ecs::Commands commands, AnimateInputs in,
             engine::ecs::ResMut<engine::asset::Assets<engine::render::Mesh>> meshes, AnimateQueries q,
             engine::ecs::Local<AnimateState> st);

}  // namespace assets
