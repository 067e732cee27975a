// assets::animate: every frame, for each animated model, step its fade, work out the light on
// it, advance its action frame, pose its skeleton and each part, deform every drawn mesh and
// overlay into the mesh store (positions, normals, colours and, where they move, UVs) and lay
// its ground shadow. A hidden or off-screen figure is advanced but not deformed. Nothing moves
// in a frame without a current map.
//
// Index: [SECTION] Rules, Views, Meshes, The system
#include "assets/animate.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <thread>

#include <glm/gtc/quaternion.hpp>

#include "assets/mesh.hpp"
#include "engine/log/log.hpp"
#include "engine/render/lod.hpp"

namespace assets {

using engine::ecs::Entity;
using engine::ecs::Mut;
using engine::ecs::Opt;
using engine::render::Mesh;
using engine::render::Visibility;

// ============================================================================================
// [SECTION] Rules
// ============================================================================================

void advance(Animated& a, float dt) {
    a.frame += a.speed * dt;
    if (!a.looping) a.frame = std::min(a.frame, a.last_frame());
    if (a.frame >= 1.0f) a.previous.reset();
}

bool step_fade(Fade& f, float dt) {
    if (f.alpha == f.target) return false;
    const float step = dt * f.rate;
    f.alpha = f.target > f.alpha ? std::min(f.alpha + step, f.target) : std::max(f.alpha - step, f.target);
    return f.alpha == f.target;
}

std::uint8_t pose_every(std::uint8_t level, bool hero) {
    if (hero) return 1;
    return POSE_EVERY[std::min<std::size_t>(level, POSE_EVERY.size() - 1)];
}

bool pose_due(std::uint8_t every, std::uint64_t frame, std::uint32_t index) {
    return every <= 1 || (frame + index) % every == 0;
}

float light_factor(glm::vec3 n) {
    return std::max((1.3f * n.x + 0.0f * n.y + 2.0f * n.z) * 0.8f + 0.4f, 0.2f);
}

namespace {

glm::vec3 rgb(const Rgb& c) { return {c[0], c[1], c[2]}; }
Rgb arr(glm::vec3 c) { return {c.x, c.y, c.z}; }
glm::vec3 at_most_1(glm::vec3 c) { return glm::min(c, glm::vec3(1.0f)); }

bool matches(std::int8_t wanted, std::size_t mesh) {
    return wanted == -2 || (wanted >= 0 && static_cast<std::size_t>(wanted) == mesh);
}

}  // namespace

MeshLook mesh_look(const Shine& s, std::size_t m, DrawClass cls, const LookInput& in) {
    glm::vec3 d = in.colour;
    for (const MeshColour& mc : s.mesh_colours)
        if (mc.mesh == m) {
            d = rgb(mc.colour);
            break;
        }
    const ShineScript& script = s.script_or_empty();
    float a = 0.0f;
    if (!(in.opacity < 0.01f)) {
        a = in.opacity;
        for (const MeshAlpha& ma : script.alphas)
            if (matches(ma.mesh, m)) {
                a *= ma.alpha;
                break;
            }
    }
    glm::vec3 tinted = d;
    if (script.tint.kind == ScriptTint::Kind::Scale) tinted = d * script.tint.scale;
    else if (script.tint.kind == ScriptTint::Kind::Fixed) tinted = rgb(script.tint.rgb);

    MeshLook out;
    out.alpha = a;
    if (in.full_bright) {
        out.kind = MeshLook::Kind::FullBright;
        out.flat = glm::vec4(in.brightness, in.brightness, in.brightness, a);
        return out;
    }
    if (cls == DrawClass::Glow) {
        float k = std::min(s.blend_light(in.ms), a);
        if (s.attack_glow)
            k = (in.action == 3 || in.action == 4) ? std::min({in.frame / 1.5f, 1.0f, a}) : 0.0f;
        out.kind = MeshLook::Kind::Glow;
        out.flat = glm::vec4(at_most_1(d * k), 1.0f);
        return out;
    }
    const bool scrolls = s.uv_scroll && s.uv_scroll->mesh == m;
    if (in.flat_part || scrolls || cls == DrawClass::Mapped) {
        out.kind = MeshLook::Kind::Flat;
        out.flat = glm::vec4(at_most_1(tinted * in.level), a);
        return out;
    }
    out.kind = MeshLook::Kind::Lit;
    out.lit = tinted;
    out.level = in.level;
    return out;
}

// The statue's shield: a pale blue glow over the mesh, strongest with a full shield.
void shield_mesh(MeshLook& look, const Part& part) {
    if (part.barrier_on.value_or(0.0f) <= 0.0f || look.kind == MeshLook::Kind::FullBright) return;
    const float bands = std::max(part.barrier_bands[0], part.barrier_bands[1]);
    const float k = std::clamp((1.0f - part.barrier_level.value_or(1.0f)) * 0.5f + 0.5f * bands, 0.0f, 1.0f) * 0.6f;
    const glm::vec3 shield{0.45f, 0.75f, 1.0f};
    look.lit = glm::mix(look.lit, shield * 1.4f, k);
    look.flat = glm::vec4(glm::mix(glm::vec3(look.flat), shield * 1.4f, k), look.flat.a);
}

void tint_mesh(MeshLook& look, const Part& part, std::size_t m) {
    shield_mesh(look, part);
    const float amount = part.tint_amount.value_or(0.0f);
    if (amount == 0.0f || look.kind == MeshLook::Kind::FullBright) return;
    for (const MeshTint& t : part.tints)
        if (t.mesh == m) {
            const glm::vec3 k = glm::vec3(1.0f) + amount * (t.colour - glm::vec3(1.0f));
            look.lit *= k;
            look.flat = glm::vec4(glm::vec3(look.flat) * k, look.flat.a);
            return;
        }
}

glm::vec2 uv_shift(const Shine& s, std::size_t m, DrawClass cls, float ms) {
    if (cls != DrawClass::Mapped && s.uv_scroll && s.uv_scroll->mesh == m &&
        (s.uv_scroll->speed_u != 0.0f || s.uv_scroll->speed_v != 0.0f)) {
        const float w = std::fmod(ms, 10000.0f);
        return {s.uv_scroll->speed_u * w, s.uv_scroll->speed_v * w};
    }
    // uv - (-shift) is uv + shift to the bit.
    if (cls == DrawClass::Glow && s.blend_shift != 0.0f) return {-s.blend_shift, 0.0f};
    return glm::vec2(0.0f);
}

void look_params(const MeshLook& look, glm::vec2 shift, const glm::mat3& rotation, engine::render::Skin& out) {
    const bool lit = look.kind == MeshLook::Kind::Lit;
    out.param_count = 6;
    out.params[0] = lit ? glm::vec4(look.lit, look.alpha) : look.flat;
    out.params[1] = glm::vec4(look.level, lit ? 0.0f : 1.0f);
    out.params[2] = glm::vec4(shift, 0.0f, 0.0f);
    for (int c = 0; c < 3; ++c) out.params[std::size_t(3 + c)] = glm::vec4(rotation[c], 0.0f);
}

// ============================================================================================
// [SECTION] Views
// ============================================================================================

std::array<glm::vec4, 6> Views::planes(const glm::mat4& clip) {
    const glm::vec4 row[4] = {
        {clip[0][0], clip[1][0], clip[2][0], clip[3][0]},
        {clip[0][1], clip[1][1], clip[2][1], clip[3][1]},
        {clip[0][2], clip[1][2], clip[2][2], clip[3][2]},
        {clip[0][3], clip[1][3], clip[2][3], clip[3][3]},
    };
    std::array<glm::vec4, 6> out{row[3] + row[0], row[3] - row[0], row[3] + row[1],
                                 row[3] - row[1], row[3] + row[2], row[3] - row[2]};
    for (auto& p : out) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f && std::isfinite(len)) p /= len;
    }
    return out;
}

float Views::pixels(glm::vec3 c, float r) const {
    const float w = (clip * glm::vec4(c, 1.0f)).w;
    if (pixels_y <= 0.0f || !(w > 1e-3f)) return std::numeric_limits<float>::infinity();
    return 2.0f * r * pixels_y / w;
}

bool Views::sees(glm::vec3 c, float r) const {
    if (frusta.empty()) return true;
    for (const auto& f : frusta) {
        bool inside = true;
        for (const glm::vec4& p : f)
            if (glm::dot(glm::vec3(p), c) + p.w < -r) {
                inside = false;
                break;
            }
        if (inside) return true;
    }
    return false;
}

bool Views::before_near(const LaidBox& b) const {
    glm::vec3 corner[8];
    for (int c = 0; c < 8; ++c) corner[c] = glm::vec3(c & 1 ? b.max.x : b.min.x, c & 2 ? b.max.y : b.min.y, c & 4 ? b.max.z : b.min.z);
    const auto beyond = [&](const glm::vec4& plane, float at_least) {
        int n = 0;
        for (const glm::vec3& p : corner) n += glm::dot(glm::vec3(plane), p) + plane.w > at_least;
        return n;
    };
    for (const auto& f : frusta) {
        const bool unseen = std::ranges::any_of(f, [&](const glm::vec4& plane) { return beyond(plane, 0.0f) == 0; });
        if (!unseen && beyond(f[4], 1.0f) < 8) return false;
    }
    return true;
}

namespace {

// The frame's views into `v`, its frustum list's room kept.
void views_of(const CameraQuery& cameras, Views& v) {
    v.frusta.clear();
    v.eye.reset();
    v.clip = glm::mat4{1.0f};
    v.pixels_y = 0.0f;
    for (auto [cam, global] : cameras) {
        if (!cam.is_active || cam.computed_target_size.x == 0 || cam.computed_target_size.y == 0) continue;
        const glm::mat4 view = glm::inverse(global.matrix);
        v.frusta.push_back(Views::planes(cam.computed_projection * view));
        if (v.eye) continue;
        v.eye = global.translation();
        v.clip = cam.computed_projection * view;
        v.pixels_y = cam.computed_projection[1][1] * float(cam.computed_target_size.y) * 0.5f;
    }
}

// Whether the entity or an ancestor is hidden this frame (Visible stops the walk).
bool hidden_now(const TreeQuery& tree, Entity e) {
    for (int depth = 0; depth < 64 && !e.is_null(); ++depth) {
        auto node = tree.try_get(e);
        if (!node) return false;
        auto [vis, parent] = *node;
        if (vis && *vis == Visibility::Hidden) return true;
        if (vis && *vis == Visibility::Visible) return false;
        if (!parent) return false;
        e = parent->parent;
    }
    return false;
}

float column_scale(const glm::mat4& m) {
    return std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
}

const Reach& reach_of(std::unordered_map<const vorn::Bmd*, Reach>& cache, const std::shared_ptr<const vorn::Bmd>& model) {
    Reach& r = cache[model.get()];
    if (r.model.lock() == model) return r;
    r = Reach{model};
    for (const auto& mesh : model->meshes)
        for (const auto& v : mesh.vertices) r.vertices = std::max(r.vertices, glm::length(v.position));
    for (const auto& m : model->pose_bent(std::nullopt, 0, std::nullopt, {}, 0.0f))
        r.skeleton = std::max(r.skeleton, glm::length(glm::vec3(m[3])));
    return r;
}

// A sphere in model space around everything the figure may draw this frame: the box of its
// bone origins, grown by how far each part reaches beyond them. Hung and own-skeleton parts
// count their own skeleton half again, as their actions may stretch it.
std::pair<glm::vec3, float> bounds(const Animated& a, std::span<const glm::mat4> bones,
                                   std::unordered_map<const vorn::Bmd*, Reach>& cache) {
    glm::vec3 lo(0.0f), hi(0.0f);
    if (!bones.empty()) lo = hi = glm::vec3(bones[0][3]);
    for (const auto& m : bones) {
        lo = glm::min(lo, glm::vec3(m[3]));
        hi = glm::max(hi, glm::vec3(m[3]));
    }
    const float grow = column_scale(a.base);
    float reach = 0.0f;
    for (const auto& pm : a.parts) {
        if (!pm.part.model) continue;
        const Reach& r = reach_of(cache, pm.part.model);
        float part = r.vertices;
        if (pm.part.bone || pm.part.own_skeleton) part += 1.5f * r.skeleton;
        if (pm.part.bone) part += glm::length(glm::vec3(pm.part.offset[3])) * column_scale(pm.part.offset);
        reach = std::max(reach, part * grow);
    }
    return {(lo + hi) * 0.5f, glm::length(hi - lo) * 0.5f + reach};
}

// ============================================================================================
// [SECTION] Meshes
// ============================================================================================

// Makes a drawn mesh a plain triangle list of n corners (the loader made it one already).
void fit(Mesh& out, const vorn::BmdMesh& mesh, std::size_t n) {
    out.topology = engine::render::Topology::Triangles;
    if (out.indices) out.indices.reset();
    out.positions.resize(n);
    out.normals.resize(n);
    out.colors.resize(n, glm::vec4(1.0f));
    if (out.uv0.size() != n) {
        out.uv0.resize(n);
        deform::corner_uvs(mesh, out.uv0);
    }
}

// The part's shadow anchor in the owner's space and whether it casts a shadow at all.
struct PartShadow {
    glm::vec3 anchor{0.0f};
    bool casts = true;
};

PartShadow part_shadow(const Part& p, std::span<const glm::mat4> owner) {
    PartShadow out;
    if (p.bone && p.own_skeleton && *p.bone < owner.size())
        out.anchor = glm::mat3(owner[*p.bone]) * glm::vec3(p.offset[3]);
    if (p.bone && !p.own_skeleton && *p.bone == 47) out.casts = false;
    if (p.shine.kind && p.shine.kind->group == 13 && p.shine.kind->index == 1) out.casts = false;
    return out;
}

// One overlay of a mesh.
void draw_overlay(Scratch& sc, const MeshJob& job, const OverlayJob& oj, const FigureLight& f) {
    const vorn::BmdMesh& mesh = *job.mesh;
    const std::size_t n = mesh.corners.size();
    const Overlay& ov = *oj.overlay;
    Mesh& out = *oj.out;
    fit(out, mesh, n);
    const auto over = ov.pass.over();
    const deform::Posed* src = &sc.posed;
    if (over && over->kind == Over::Kind::Shell) {
        deform::scaled(job.bones, over->shell, sc.shell_bones);
        deform::pose(mesh, sc.shell_bones, sc.shell);
        if (!ov.keep_uv) deform::turn(f.rotation, sc.shell);
        src = &sc.shell;
    }

    glm::vec3 c = at_most_1(rgb(ov.pass.color(*job.shine, arr(f.colour), f.ms)));
    if (over && over->kind == Over::Kind::Gild && !f.gild_on) c = glm::vec3(0.0f);
    glm::vec4 colour(c * f.visible, 1.0f);
    if (over && (over->kind == Over::Kind::Opaque || over->kind == Over::Kind::Color)) colour = glm::vec4(c, f.visible);

    deform::corner_uvs(mesh, out.uv0);
    if (!ov.keep_uv) {
        const std::size_t last = src->world.size() - 1;
        for (std::size_t k = 0; k < n; ++k) {
            const glm::vec3 wn = src->world[deform::at(mesh.corners[k].normal, last)];
            const Uv uv = ov.pass.uv({wn.x, wn.y, wn.z}, {out.uv0[k].x, out.uv0[k].y}, f.ms);
            out.uv0[k] = {uv[0], uv[1]};
        }
    }
    deform::corners(mesh, *src, {}, colour, out.positions, out.normals, out.colors);
    for (std::size_t t = 0; t < ov.mask.size() && 3 * t + 2 < n; ++t)
        if (ov.mask[t]) std::fill_n(out.colors.begin() + std::ptrdiff_t(3 * t), 3, glm::vec4(0.0f));
}

// A drawn mesh: its colours, moving UVs, positions and normals.
void draw_mesh(Scratch& sc, const MeshJob& job, const FigureLight& f) {
    const vorn::BmdMesh& mesh = *job.mesh;
    const Shine& s = *job.shine;
    Mesh& out = *job.out;
    const std::size_t n = mesh.corners.size();
    fit(out, mesh, n);
    if (job.cls == DrawClass::Mapped) {
        const Pass shiny = Pass::LevelShiny();
        sc.uv_by_normal.resize(sc.posed.world.size());
        for (std::size_t k = 0; k < sc.posed.world.size(); ++k) {
            const glm::vec3 wn = sc.posed.world[k];
            const Uv uv = shiny.uv({wn.x, wn.y, wn.z}, {0.0f, 0.0f}, f.ms);
            sc.uv_by_normal[k] = {uv[0], uv[1]};
        }
        deform::corner_by_normal(mesh, sc.uv_by_normal, out.uv0);
    } else if (const glm::vec2 shift = uv_shift(s, job.m, job.cls, f.ms); shift != glm::vec2(0.0f)) {
        deform::corner_uvs(mesh, out.uv0);
        for (auto& uv : out.uv0) uv -= shift;
    }
    const MeshLook& look = job.look;
    if (look.kind != MeshLook::Kind::Lit) {
        deform::corners(mesh, sc.posed, {}, look.flat, out.positions, out.normals, out.colors);
        return;
    }
    sc.colours.resize(sc.posed.world.size());
    for (std::size_t k = 0; k < sc.posed.world.size(); ++k) {
        const float l = light_factor(sc.posed.world[k]);
        sc.colours[k] = glm::vec4(at_most_1(look.lit * l) * look.level, look.alpha);
    }
    deform::corners(mesh, sc.posed, sc.colours, {}, out.positions, out.normals, out.colors);
}

// One mesh of one part: posed once, then its overlays and its drawn mesh written.
void run_job(Scratch& sc, const AnimateState& st, const MeshJob& job) {
    const FigureLight& f = st.figures[job.figure];
    deform::pose(*job.mesh, job.bones, sc.posed);
    const bool lit = job.out && (job.look.kind == MeshLook::Kind::Lit || job.cls == DrawClass::Mapped);
    if (job.overlays_count > 0 || lit) deform::turn(f.rotation, sc.posed);
    for (std::size_t k = 0; k < job.overlays_count; ++k) draw_overlay(sc, job, st.overlay_jobs[job.overlays_at + k], f);
    if (job.out) draw_mesh(sc, job, f);
    if (job.shadow_out) {
        const ShadowPlan& plan = st.shadow_plans[job.shadow_plan];
        lay_shadow(plan.place, job.anchor, *job.mesh, sc.posed.pos, plan.alpha, job.shadow_target > 0, *job.shadow_out,
                   job.shadow_offset, sc.projected);
    }
}

void show(engine::ecs::Query<Mut<Visibility>>& q, Entity e, bool visible) {
    auto v = q.try_get(e);
    if (!v) return;
    v->set_if_neq(visible ? Visibility::Inherited : Visibility::Hidden);
}

// The number of threads that skin a frame: the Skinning resource, else up to four.
std::size_t thread_count(const std::optional<engine::ecs::Res<Skinning>>& skinning) {
    if (skinning && (*skinning)->threads > 0) return (*skinning)->threads;
    const unsigned hw = std::thread::hardware_concurrency();
    return std::clamp<std::size_t>(hw == 0 ? 1 : hw, 1, 4);
}

// One run of animate: what every figure shares and the frame's running totals.
struct FrameRun {
    AnimateState& st;
    engine::asset::Assets<Mesh>& store;
    const world::Map& map;
    const Views& views;  // the state's, filled at the frame's start
    float t = 0, dt = 0, ms = 0;
    bool map_draws = false;  // the map lays shadows this frame
    bool gild_on = false;    // the enhanced gold overlays show
    std::span<const float> heights{};
    std::size_t corners = 0;   // to deform this frame
    AnimateQueries::Skins* skins = nullptr;
    std::optional<SkinLooks> looks{};  // the GPU's vertex stages, when the plug-in made them
    std::size_t figure_bones = 0;    // where the current figure's matrices start in the arena
    std::optional<float> blob_beyond{};  // squared distance from the eye past which figures cast blobs
    std::optional<float> far_beyond{};   // squared distance from the eye past which figures may pose less often

    Mesh* claim(Mesh* m) {
        st.written.push_back(m);
        return m;
    }
};

// Whether shadows are drawn this frame: not past the developer's switch-off time, on a map
// that casts them, with the ground shown.
bool shadows_drawn(AnimateState& st, const world::Map& map,
                   const std::optional<engine::ecs::Res<world::GroundHidden>>& hidden, float t) {
    bool switch_on = true;
    if (const auto off = shadows_off::off_at(); off && t >= *off) {
        switch_on = false;
        if (!st.told_off) {
            st.told_off = true;
            engine::log::info("assets: shadows off at {:.3f} s (VORN_SHADOW_OFF_AT)", t);
        }
    }
    return switch_on && map_casts_shadows(map.number) && !(hidden && (*hidden)->hidden);
}

void begin_frame(AnimateState& st) {
    st.figures.clear();
    st.jobs.clear();
    st.overlay_jobs.clear();
    st.arena.clear();
    st.shadow_plans.clear();
    st.written.clear();
}

// Steps the figure's fade; its opacity this frame. A fade up to full is done with.
float step_figure_fade(engine::ecs::Commands& commands, Entity e, Mut<Fade>& fade, float dt) {
    if (fade.is_added())
        engine::log::debug("assets: fade of {} from {:.2f} to {}", e, fade.read().alpha, fade.read().target);
    if (fade.read().alpha != fade.read().target && step_fade(*fade, dt)) {
        engine::log::debug("assets: fade of {} reached {}", e, fade.read().target);
        if (fade.read().target >= 1.0f) commands.entity(e).remove<Fade>();
    }
    return fade.read().alpha;
}

bool is_hero(LooksQuery& looks, Entity e) {
    const auto look = looks.try_get(e);
    return look && std::get<6>(*look);
}

// The light on a figure and the marks of its look the parts read.
struct FigureLook {
    glm::vec3 colour{1.0f};  // C
    float bright = 1.0f;
    bool full_bright = false;
    bool hero = false;
    const actors::HeadTurn* head = nullptr;
};

// The map's light where the figure stands (full for the hero), or its first part's own or the
// ground light's, times its brightness, tint and ability light.
FigureLook figure_look(LooksQuery& looks, Entity e, glm::vec3 at, const Animated& a, const world::Map& map,
                       AnimateState& st) {
    const auto look = looks.try_get(e);
    const Brightness* brightness = look ? std::get<0>(*look) : nullptr;
    const GroundLight* ground = look ? std::get<2>(*look) : nullptr;
    const Tint* tint = look ? std::get<3>(*look) : nullptr;
    const AbilityLight* ability = look ? std::get<4>(*look) : nullptr;
    const bool hero = is_hero(looks, e);
    FigureLook out;
    out.hero = hero;
    out.full_bright = look && std::get<1>(*look);
    out.head = look ? std::get<5>(*look) : nullptr;
    glm::vec3 light = hero ? glm::vec3(1.0f) : map.light_at(at.x, at.y);
    if (!a.parts.empty() && a.parts[0].part.shine.light) light = rgb(*a.parts[0].part.shine.light);
    if (ground) light = ground->colour;
    out.bright = brightness ? brightness->value : 1.0f;
    out.colour = light * out.bright;
    if (tint) out.colour *= tint->colour;
    if (ability) out.colour *= ability->colour;
    if (!hero) return out;
    const std::pair<std::int32_t, std::int32_t> tile{static_cast<std::int32_t>(at.x / 100.0f),
                                                     static_cast<std::int32_t>(at.y / 100.0f)};
    if (st.hero_tile != tile) {
        st.hero_tile = tile;
        engine::log::debug("assets: hero light {:.2f} {:.2f} {:.2f} at ({}, {}), ground {:.2f}", out.colour.r,
                          out.colour.g, out.colour.b, tile.first, tile.second, map.light_at(at.x, at.y).r);
    }
    return out;
}

// The held pose of entity e, made fresh when its slot held another entity's.
HeldPose& held_of(AnimateState& st, Entity e) {
    if (e.index >= st.held.size()) st.held.resize(std::size_t(e.index) + 1);
    HeldPose& h = st.held[e.index];
    if (h.entity != e) {
        h.entity = e;
        h.model = nullptr;
        h.bones.clear();
        h.level = 0;
        h.every = 1;
    }
    return h;
}

// The figure's skeleton into st.bones and the sphere round it in model space: posed now, or
// held from its last pose when it is far enough to be posed at a lower rate and this is not
// its frame (see POSE_EVERY).
std::pair<glm::vec3, float> skeleton_of(AnimateState& st, HeldPose* h, const Animated& a,
                                        const actors::HeadTurn* head, bool far) {
    if (h) h->every = far ? pose_every(h->level, false) : 1;
    if (h && h->every > 1 && h->model == a.model.get() && !h->bones.empty() &&
        !pose_due(h->every, st.frame, h->entity.index)) {
        st.bones.assign(h->bones.begin(), h->bones.end());
        return {h->centre, h->radius};
    }
    std::optional<vorn::Turn> turn;
    if (head) turn = vorn::Turn{head->bone, head->current.y, head->current.x};
    a.model->pose_into(st.bones, a.blend(), a.action, turn, a.bends, a.frame, a.overrides);
    apply_base(a.base, st.bones);
    const auto sphere = bounds(a, st.bones, st.reaches);
    if (h && h->every > 1) {
        h->model = a.model.get();
        h->bones.assign(st.bones.begin(), st.bones.end());
        h->centre = sphere.first;
        h->radius = sphere.second;
    } else if (h) {
        h->bones.clear();
    }
    return sphere;
}

// A posed figure's height on screen (infinity when unknown) and the sphere round it in model
// space.
struct PosedFigure {
    float pixels = 0.0f;
    glm::vec3 centre{0.0f};
    float radius = 0.0f;
};

// Poses the figure into st.bones (see skeleton_of), or none when it is out of view.
std::optional<PosedFigure> pose_figure(AnimateState& st, Entity e, const Animated& a, const FigureLook& look,
                                       const engine::render::GlobalTransform* global, const Views& views,
                                       std::optional<float> far_past) {
    HeldPose* h = levels_on() && !look.hero ? &held_of(st, e) : nullptr;
    bool far = true;
    if (far_past && views.eye && global) {
        const glm::vec3 d = global->translation() - *views.eye;
        far = glm::dot(d, d) > *far_past;
    }
    const auto [centre, radius] = skeleton_of(st, h, a, look.head, far);
    float pixels = std::numeric_limits<float>::infinity();
    if (global && !views.frusta.empty()) {
        const glm::vec3 c = glm::vec3(global->matrix * glm::vec4(centre, 1.0f));
        const float r = radius * column_scale(global->matrix);
        // Twice the figure's reach keeps the shadow, which lies beside it, in view too.
        if (!views.sees(c, 2.0f * r + 50.0f)) return std::nullopt;
        pixels = views.pixels(c, r);
    }
    if (h) h->level = engine::render::lod_for(pixels, h->level);
    ++st.skinned;
    return PosedFigure{pixels, centre, radius};
}

// The part's matrices go to the frame's arena, where its jobs find them: (first, count).
std::pair<std::size_t, std::size_t> arena_bones(FrameRun& run, const Animated& a, const Part& p) {
    AnimateState& st = run.st;
    const std::size_t at = st.arena.size();
    if (p.bone || p.own_skeleton) {
        const ActionFrame af = p.own_pose(a, run.t);
        p.posed_into(st.bones, af.action, af.frame, st.posed_part);
        st.arena.insert(st.arena.end(), st.posed_part.begin(), st.posed_part.end());
    } else {
        st.arena.insert(st.arena.end(), st.bones.begin(), st.bones.end());
    }
    return {at, st.arena.size() - at};
}

// The overlays of mesh m of part i, as overlay jobs; true when one is the gild.
bool gather_overlays(FrameRun& run, const std::vector<Overlay>& overlays, std::size_t i, std::size_t m) {
    bool gild = false;
    for (const Overlay& ov : overlays) {
        if (ov.part != i || ov.mesh_index != m) continue;
        Mesh* out = run.store.try_get_mut(ov.mesh);
        if (!out) continue;
        run.st.overlay_jobs.push_back({&ov, run.claim(out)});
        if (const auto over = ov.pass.over(); over && over->kind == Over::Kind::Gild) gild = true;
    }
    return gild;
}

// A mesh posed on the GPU: the figure's bones it is posed by and its look, on its Skin.
void gpu_look(FrameRun& run, Entity e, const Part& p, std::size_t m, const vorn::BmdMesh& mesh, const LookInput& in,
              std::size_t bones_at, std::size_t bones_count) {
    auto skin = run.skins ? run.skins->try_get(e) : std::nullopt;
    if (!skin || !run.looks) return;
    engine::render::Skin& s = skin->bypass_change_detection();
    s.bones_at = static_cast<std::uint32_t>(bones_at - run.figure_bones);
    s.bones_count = static_cast<std::uint32_t>(bones_count);
    s.stage = run.looks->figure;
    const DrawClass cls = p.shine.base(m, mesh.texture);
    MeshLook look = mesh_look(p.shine, m, cls, in);
    tint_mesh(look, p, m);
    look_params(look, uv_shift(p.shine, m, cls, run.ms), run.st.figures.back().rotation, s);
}

// One job per mesh of part i that is drawn or overlaid; true when an overlay is the gild.
bool part_jobs(FrameRun& run, const Animated& a, std::size_t i, std::uint32_t figure, LookInput in) {
    AnimateState& st = run.st;
    const PartMeshes& pm = a.parts[i];
    const Part& p = pm.part;
    if (!p.model) return false;
    const Shine& s = p.shine;
    const auto [bones_at, bones_count] = arena_bones(run, a, p);
    st.part_bones.resize(a.parts.size());
    st.part_bones[i] = {bones_at, bones_count};
    in.level = (!s.glow || s.script_or_empty().tint.kind == ScriptTint::Kind::Fixed) ? glm::vec3(1.0f)
                                                                                     : rgb(level_tint(s.level, run.ms));
    in.flat_part = p.bone.has_value() || s.flat;
    const PartShadow ps = part_shadow(p, st.bones);
    const bool small_item = s.kind && s.kind->group == 4 && s.kind->index < 33;
    bool gild = false;
    const std::size_t count = std::min(p.model->meshes.size(), pm.meshes.size());
    for (std::size_t m = 0; m < count; ++m) {
        const vorn::BmdMesh& mesh = p.model->meshes[m];
        MeshJob job;
        job.mesh = &mesh;
        job.bones_at = bones_at;
        job.bones_count = bones_count;
        job.shine = &s;
        job.m = m;
        job.figure = figure;
        job.overlays_at = st.overlay_jobs.size();
        if (gather_overlays(run, a.overlays, i, m)) gild = true;
        job.overlays_count = st.overlay_jobs.size() - job.overlays_at;
        const bool on_gpu = m < pm.skinned.size() && pm.skinned[m];
        if (on_gpu) gpu_look(run, *pm.skinned[m], p, m, mesh, in, bones_at, bones_count);
        job.out = pm.meshes[m] && !on_gpu ? run.store.try_get_mut(*pm.meshes[m]) : nullptr;
        if (!job.out && job.overlays_count == 0) continue;
        if (job.out) {
            run.claim(job.out);
            job.cls = s.base(m, mesh.texture);
            job.look = mesh_look(s, m, job.cls, in);
            tint_mesh(job.look, p, m);
            job.shadow = ps.casts && !small_item && job.cls != DrawClass::Glow;
            job.anchor = ps.anchor;
            if (i < a.shadow_pieces.size() && m < a.shadow_pieces[i].size()) job.cut = a.shadow_pieces[i][m];
        }
        run.corners += mesh.corners.size() * (1 + job.overlays_count);
        st.jobs.push_back(job);
    }
    return gild;
}

// The figure's light and one job per mesh to deform.
void add_figure(FrameRun& run, const Animated& a, const FigureLook& look, glm::quat rotation, float o) {
    AnimateState& st = run.st;
    const std::uint32_t figure = static_cast<std::uint32_t>(st.figures.size());
    FigureLight f;
    f.rotation = glm::mat3_cast(rotation);
    f.colour = look.colour;
    f.visible = o >= 0.01f ? o : 0.0f;
    f.ms = run.ms;
    f.gild_on = run.gild_on;
    st.figures.push_back(f);
    LookInput in;
    in.colour = look.colour;
    in.opacity = o;
    in.brightness = look.bright;
    in.full_bright = look.full_bright;
    in.action = a.action;
    in.frame = a.frame;
    in.ms = run.ms;
    st.part_bones.assign(a.parts.size(), {0, 0});
    bool gild_seen = false;
    for (std::size_t i = 0; i < a.parts.size(); ++i)
        if (part_jobs(run, a, i, figure, in)) gild_seen = true;
    if (gild_seen && st.told_gild != run.gild_on) {
        st.told_gild = run.gild_on;
        engine::log::info("assets: enhanced gold over the Golden Titan {}", run.gild_on ? "drawn" : "held back (vanilla)");
    }
}

// Each casting job of the figure goes to the piece of its cut-out texture, else to the main
// shadow, at its place in that mesh; st.shadow_counts gathers the corners per shadow mesh.
void count_shadow(AnimateState& st, std::size_t first_job, const Shadow& shadow) {
    auto& counts = st.shadow_counts;
    for (std::size_t j = first_job; j < st.jobs.size(); ++j) {
        MeshJob& job = st.jobs[j];
        if (!job.out || !job.shadow) continue;
        job.shadow_target = 0;
        for (std::size_t k = 0; job.cut && k < shadow.pieces.size(); ++k)
            if (shadow.pieces[k].texture == *job.cut) {
                job.shadow_target = 1 + k;
                break;
            }
        job.shadow_offset = counts[job.shadow_target];
        counts[job.shadow_target] += job.mesh->corners.size();
    }
}

// Sizes every shadow mesh that gets corners into st.shadow_targets (null for the others).
void size_shadow_meshes(FrameRun& run, const Shadow& shadow) {
    const auto& counts = run.st.shadow_counts;
    auto& targets = run.st.shadow_targets;
    targets.assign(counts.size(), nullptr);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        if (counts[k] == 0) continue;
        Mesh* m = run.store.try_get_mut(k == 0 ? *shadow.mesh : shadow.pieces[k - 1].mesh);
        if (!m) continue;
        m->topology = engine::render::Topology::Triangles;
        m->indices.reset();
        m->positions.resize(counts[k]);
        m->normals.resize(counts[k]);
        m->colors.resize(counts[k]);
        m->uv0.resize(counts[k]);
        targets[k] = run.claim(m);
        run.corners += counts[k];
    }
}

// Whether the figure at `at` casts a blob this frame (never the hero).
bool blob_now(const FrameRun& run, const Shadow& shadow, glm::vec3 at, bool hero) {
    if ((hero && levels_on()) || !run.blob_beyond || !run.views.eye || shadow.blob.is_null()) return false;
    const glm::vec3 d = at - *run.views.eye;
    return glm::dot(d, d) > *run.blob_beyond;
}

// The blob in place of the casters: laid where the shadow lands, round the figure's feet.
void plan_blob(FrameRun& run, engine::ecs::Query<Mut<Visibility>>& visibility, const Shadow& shadow,
               const ShadowPlan* plan) {
    show(visibility, shadow.blob, plan && run.skins);
    if (!plan || !run.skins) return;
    for (const Entity e : {shadow.blob, shadow.blob_apply})
        if (auto skin = run.skins->try_get(e)) {
            engine::render::Skin& s = skin->bypass_change_detection();
            s.bones_at = 0;
            s.bones_count = 0;
            shadow_params(plan->place, glm::vec3(0.0f), plan->alpha, s);
        }
}

// The box the figure's casters lay their shadows in this frame, when one pass over it may
// apply them all; st.anchors takes each caster's anchor.
std::optional<LaidBox> caster_box(FrameRun& run, const Animated& a, const Shadow& shadow, const ShadowPlan& plan,
                                  const PosedFigure& posed) {
    AnimateState& st = run.st;
    if (shadow.box.is_null() || shadow.casters.empty()) return std::nullopt;
    st.anchors.clear();
    for (const Shadow::Caster& c : shadow.casters)
        if (c.part < a.parts.size()) st.anchors.push_back(part_shadow(a.parts[c.part].part, st.bones).anchor);
    auto box = laid_box(plan.place, posed.centre, posed.radius, st.anchors);
    // Where a view's near plane cuts the box, the faces in front of some laid points are
    // clipped away, and the casters apply their own shadows.
    if (box && !run.views.before_near(*box)) box.reset();
    return box;
}

// The shadows of the figure's meshes posed on the GPU: each caster shown with the bones of its
// part, its part's anchor and where the shadow lands, applied by one pass over their box where
// it can be; or its blob instead.
void plan_casters(FrameRun& run, engine::ecs::Query<Mut<Visibility>>& visibility, const Animated& a,
                  const Shadow& shadow, const ShadowPlan* plan, bool blob, const PosedFigure* posed) {
    AnimateState& st = run.st;
    if (!shadow.blob.is_null()) plan_blob(run, visibility, shadow, blob ? plan : nullptr);
    const std::optional<LaidBox> box =
        !blob && plan && posed && run.skins ? caster_box(run, a, shadow, *plan, *posed) : std::nullopt;
    show(visibility, shadow.box, box.has_value());
    if (box)
        if (auto skin = run.skins->try_get(shadow.box)) box_params(plan->place, *box, skin->bypass_change_detection());
    for (const Shadow::Caster& c : shadow.casters) {
        const bool ok = !blob && plan && c.part < a.parts.size() && c.part < st.part_bones.size() && run.skins;
        show(visibility, c.entity, ok);
        show(visibility, c.apply, !box);
        if (!ok) continue;
        const auto [bones_at, bones_count] = st.part_bones[c.part];
        const glm::vec3 anchor = part_shadow(a.parts[c.part].part, st.bones).anchor;
        for (const Entity e : {c.entity, c.apply})
            if (auto skin = run.skins->try_get(e)) {
                engine::render::Skin& s = skin->bypass_change_detection();
                s.bones_at = static_cast<std::uint32_t>(bones_at - run.figure_bones);
                s.bones_count = static_cast<std::uint32_t>(bones_count);
                shadow_params(plan->place, anchor, plan->alpha, s);
            }
    }
}

// The figure's shadow, planned: which shadow meshes show, where each casting job lays its
// corners and how the shadow lies on the ground.
void plan_shadow(FrameRun& run, engine::ecs::Query<Mut<Visibility>>& visibility, std::size_t first_job,
                 const Animated& a, const Shadow& shadow, const engine::render::Transform& transform, float o,
                 bool hero, const PosedFigure& posed) {
    AnimateState& st = run.st;
    const bool shown = shadow_shown(shadow, o, run.map_draws);
    auto& counts = st.shadow_counts;
    counts.assign(1 + shadow.pieces.size(), 0);
    if (shown && shadow.mesh) count_shadow(st, first_job, shadow);
    for (std::size_t k = 0; k < shadow.pieces.size(); ++k)
        show(visibility, shadow.pieces[k].entity, shown && counts[1 + k] > 0);
    show(visibility, shadow.entity, shown && counts[0] > 0);
    if (!shown || !shadow.mesh) return plan_casters(run, visibility, a, shadow, nullptr, false, nullptr);

    const glm::vec3 at = transform.translation;
    const float g0 = shadow.ground ? *shadow.ground : run.map.terrain.height_at(at.x, at.y);
    st.shadow_plans.push_back({ShadowPlace::of(transform, shadow, run.heights), shadow_alpha(shadow, o, g0, at.z)});
    plan_casters(run, visibility, a, shadow, &st.shadow_plans.back(), blob_now(run, shadow, at, hero), &posed);
    size_shadow_meshes(run, shadow);
    for (std::size_t j = first_job; j < st.jobs.size(); ++j) {
        MeshJob& job = st.jobs[j];
        if (!job.out || !job.shadow) continue;
        job.shadow_out = st.shadow_targets[job.shadow_target];
        job.shadow_plan = st.shadow_plans.size() - 1;
    }
}

// In a crowd of figures whose shadows are cast from their meshes, the distance past which
// they cast blobs instead (see BLOB_PAST); the hero's always stays.
std::optional<float> crowd_blobs(FrameRun& run, AnimatedQuery& models, LooksQuery& looks) {
    AnimateState& st = run.st;
    const Views& views = run.views;
    if (!views.eye) return std::nullopt;
    st.blob_d2.clear();
    for (auto [e, animated, transform, global, shadow, fade] : models)
        if (shadow && shadow->on && !shadow->casters.empty() && !(levels_on() && is_hero(looks, e))) {
            const glm::vec3 d = transform.translation - *views.eye;
            st.blob_d2.push_back(glm::dot(d, d));
        }
    return blob_beyond(st.blob_d2, levels_on() ? BLOB_PAST : BLOB_PAST_IN_FULL);
}

// The squared distance from the eye past which figures are far enough to pose less often
// (POSE_FAR times the hero's); none without a hero or a camera, where size alone decides.
std::optional<float> far_beyond(const FrameRun& run, AnimatedQuery& models, LooksQuery& looks) {
    if (!run.views.eye) return std::nullopt;
    for (auto [e, animated, transform, global, shadow, fade] : models)
        if (is_hero(looks, e)) {
            const glm::vec3 d = (global ? global->translation() : transform.translation) - *run.views.eye;
            return POSE_FAR * POSE_FAR * glm::dot(d, d);
        }
    return std::nullopt;
}

// Deforms every mesh, spread over `threads` threads.
void run_jobs(AnimateState& st, std::size_t threads) {
    for (MeshJob& job : st.jobs) job.bones = std::span<const glm::mat4>(st.arena).subspan(job.bones_at, job.bones_count);
    if (threads > 1 && (!st.workers || st.workers->size() != threads)) st.workers = std::make_unique<Workers>(threads - 1);
    st.scratch.resize(std::max<std::size_t>(threads, 1));
    const AnimateState& state = st;
    if (threads > 1) {
        st.workers->run(st.jobs.size(), [&](std::size_t j, std::size_t slot) {
            run_job(st.scratch[slot], state, state.jobs[j]);
        });
    } else {
        for (const MeshJob& job : st.jobs) run_job(st.scratch[0], state, job);
    }
}

}  // namespace

// ============================================================================================
// [SECTION] The system
// ============================================================================================

void animate(engine::ecs::Commands commands, AnimateInputs in, engine::ecs::ResMut<engine::asset::Assets<Mesh>> meshes,
             AnimateQueries q, engine::ecs::Local<AnimateState> st) {
    if (!in.map) return;
    const world::Map& world_map = **in.map;
    const float t = in.time->elapsed_secs();
    views_of(q.cameras, st->views);
    FrameRun run{*st, *meshes, world_map, st->views};
    run.t = t;
    run.dt = in.time->delta_secs();
    run.ms = static_cast<float>(in.time->elapsed_secs_f64() * 1000.0);
    run.map_draws = shadows_drawn(*st, world_map, in.hidden, t);
    run.gild_on = in.options && (*in.options)->enhanced_effects;
    run.heights = world_map.terrain.height;
    run.skins = &q.skins;
    if (in.looks) run.looks = **in.looks;
    begin_frame(*st);
    ++st->frame;
    Skeletons* skeletons = in.skeletons ? &in.skeletons->bypass_change_detection() : nullptr;
    if (skeletons) skeletons->begin_frame();
    run.blob_beyond = crowd_blobs(run, q.models, q.looks);
    run.far_beyond = far_beyond(run, q.models, q.looks);

    for (auto [e, animated, transform, global, shadow, fade] : q.models) {
        const float o = fade ? step_figure_fade(commands, e, fade, run.dt) : 1.0f;
        const FigureLook look = figure_look(q.looks, e, transform.translation, animated.read(), world_map, *st);
        advance(*animated, run.dt);
        const Animated& a = animated.read();
        if (!a.model || hidden_now(q.tree, e)) continue;
        const std::optional<PosedFigure> posed = pose_figure(*st, e, a, look, global, run.views, run.far_beyond);
        if (skeletons) skeletons->put(e, st->bones);
        if (!posed) continue;
        const std::size_t first_job = st->jobs.size();
        run.figure_bones = st->arena.size();
        add_figure(run, a, look, transform.rotation, o);
        if (shadow) plan_shadow(run, q.visibility, first_job, a, *shadow, transform, o, look.hero, *posed);
        // The bones of the figure's GPU meshes: every part's, as the arena holds them.
        if (auto pose = q.poses.try_get(e)) {
            engine::render::Pose& p = pose->bypass_change_detection();
            p.bones.assign(st->arena.begin() + std::ptrdiff_t(run.figure_bones), st->arena.end());
            // The hero, whom the player watches, keeps its full mesh at every size.
            const std::uint8_t level = levels_on() && !look.hero ? engine::render::lod_for(posed->pixels, p.level) : 0;
            if (level != p.level) {
                engine::log::debug("assets: {} drawn at level {} ({:.0f} pixels high)", e, level, posed->pixels);
                p.level = level;
            }
        }
    }

    // Small frames, and frames where two jobs write one mesh, stay on this thread.
    std::ranges::sort(st->written);
    const bool shared_mesh = std::ranges::adjacent_find(st->written) != st->written.end();
    run_jobs(*st, shared_mesh || run.corners < 60000 ? 1 : thread_count(in.skinning));
}

}  // namespace assets
