// The Rirevo fights' wards: requests, end frames, deaths and expiry first, then the chips of a
// broken ward, then the chrome shells re-posed every frame with every bone grown by 1.3.
#include "effects/events/wards.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <tuple>

#include <glm/gtc/quaternion.hpp>

#include "assets/mesh.hpp"
#include "effects/engine/fx.hpp"
#include "effects/engine/scene.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/material.hpp"
#include "monsters/rules.hpp"
#include "vorn/files.hpp"
#include "vorn/skin.hpp"

namespace effects::rirevo {

using namespace engine::ecs;
using engine::render::Transform;
namespace log = engine::log;
namespace render = engine::render;

namespace {

// Keeps one Ward per warded monster between runs and makes its shells follow its two flags.
// Requests, server frames, deaths and expiry only change flags; endings from frames and expiry
// gather in one list that feeds the chips. The last pass then raises, poses or drops shells by the
// flags that remain. Rules that need no engine state, such as ward_end_frame and expire, stand
// apart as plain functions. The pose and skinned buffers in Wards are overwritten by each helper
// that poses a figure, so nothing may rely on them across calls.
constexpr float TAU = 2 * std::numbers::pi_v<float>;
constexpr std::string_view CHIP_MODEL = "Object12/StoneCoffin02.bmd", CHIME = "Sound/eHitCristal.wav";
constexpr std::string_view CHROME = "Effect/Chrome01.OZJ";

std::string_view name_of(WardKind k) { return k == WardKind::Magic ? "magic" : "physical"; }

// Gives 0 both for no actor and for an actor without a kind, so chips tests the kind itself as
// well.
std::uint16_t monster_of(const actors::Actor* a) { return a && a->kind ? *a->kind : 0; }

glm::vec3 world_point(const Transform& t, glm::vec3 p) { return t.translation + t.rotation * (t.scale * p); }

assets::MaterialHandle shell_material(Fxs& fxs) {
    render::StandardMaterial m;
    m.base_color = render::Color::linear(1, 1, 1, 1);
    if (auto tex = fxs.loader.load(vorn::data_dir() / CHROME, true)) m.base_color_texture = tex->image;
    // Additive blending makes black invisible, which is why shell_colour fades a shell through its
    // colour and not through its alpha.
    m.alpha_mode = render::AlphaMode::Add;
    m.unlit = true;
    m.double_sided = true;
    m.cull_mode = std::nullopt;
    return fxs.loader.materials.add(m);
}

// [SECTION] Chips

void chips(Fxs& fxs, Roll& roll, Wards& st, const WardEnd& end, const assets::Animated& a, const Transform& t,
           const actors::Actor* actor, MessageWriter<audio::SfxAt>& sounds) {
    const std::uint16_t monster = monster_of(actor);
    // Other monsters lose their ward without chips or sound.
    if (!actor || !actor->kind || monsters::dizizi(monster) != SHATTERING_GROUP) return;
    if (!a.model || a.model->meshes.size() <= CHIP_MESH) return;
    a.pose_into(st.pose);
    vorn::skin_into(a.model->meshes[CHIP_MESH], st.pose, st.skinned);
    const std::vector<glm::vec3> points = chip_points(st.skinned.positions, MAX_CHIPS);
    for (const glm::vec3& local : points) {
        const glm::vec3 p = world_point(t, local) + glm::vec3(0, 0, 50);
        const float ax = TAU * roll.draw(), ay = TAU * roll.draw(), az = TAU * roll.draw();
        Transform placed = Transform::from_translation(p);
        placed.rotation = glm::angleAxis(az, glm::vec3(0, 0, 1)) * glm::angleAxis(ay, glm::vec3(0, 1, 0)) *
                          glm::angleAxis(ax, glm::vec3(1, 0, 0));
        placed.scale = glm::vec3(0.8f + 0.3f * roll.draw());
        StillLook look;
        look.tint = glm::vec3(0.0f);
        const auto model = fxs.still_with(CHIP_MODEL, placed, look);
        Fx fx{kinds::Debris{2}, std::nullopt, model, 0, 0, p, {0, -1, 0}};
        // Life is 32 to 46 for draws below 1. The velocity below is level, in a random direction,
        // and 3.2 to 15.9 long.
        fx.life = 32 + std::int32_t(std::floor(15 * roll.draw()));
        const float speed = 3.2f + 12.7f * roll.draw();
        const float phi = TAU * roll.draw();
        fx.vel = glm::vec3(-std::sin(phi), std::cos(phi), 0) * speed;
        fx.speed = 2 + 5 * roll.draw();
        fxs.commands.spawn(std::move(fx), Transform::from_translation(p), render::Visibility::Inherited, ChildOf{fxs.map.root});
    }
    sounds.write({std::string(CHIME), t.translation});
    log::info("effects: Rirevo {} {} shield breaks into {} stone chips", monster, name_of(end.kind), points.size());
}

// [SECTION] Shells

void raise_shells(Fxs& fxs, Wards& st, Entity e, Ward& w, const assets::Animated& a) {
    // Made with the first shell and then shared, so the texture is asked for once.
    if (!st.material) st.material = shell_material(fxs);
    a.pose_into(st.pose);
    const auto* body = a.parts.empty() ? nullptr : &a.parts.front().meshes;
    for (std::size_t i = 0; i < a.model->meshes.size(); ++i) {
        // Meshes the figure does not draw get no shell.
        if (!body || i >= body->size() || !(*body)[i]) continue;
        vorn::skin_into(a.model->meshes[i], st.pose, st.skinned);
        render::Mesh mesh = assets::tri_mesh(st.skinned.positions, st.skinned.normals, st.skinned.uvs);
        // Black, and so unseen, until pose_shells colours it; the system calls that right after
        // raising.
        mesh.colors.assign(mesh.positions.size(), glm::vec4(0.0f));
        const assets::MeshHandle asset = fxs.loader.meshes.add(std::move(mesh));
        const Entity shell = fxs.commands
                                 .spawn(render::Mesh3d{asset}, render::MeshMaterial3d{*st.material}, render::NoFrustumCulling{},
                                        Transform{}, render::Visibility::Inherited, ChildOf{e})
                                 .id();
        // The model's mesh index is stored because skipped meshes make list positions and mesh
        // numbers differ.
        w.shells.push_back({i, asset, shell});
    }
    log::info("effects: Rirevo {} shield shell over {} meshes", w.monster, w.shells.size());
}

void pose_shells(Fxs& fxs, Wards& st, const Ward& w, const assets::Animated& a, const Transform& t, double ms, float alpha) {
    a.pose_into(st.pose);
    for (glm::mat4& m : st.pose)
        for (int c = 0; c < 3; ++c) m[c] *= SHELL_GROWTH;
    const glm::vec4 colour = shell_colour(w, ms, alpha);
    // Scroll phase, from 0 to 1 every 10 s. The remainder is taken in double so that a long uptime
    // does not coarsen it, and the factors 1 and 2 below make the wrap land on whole texture
    // units.
    const float s = float(std::fmod(ms, 10000.0) / 10000.0);
    for (const Shell& shell : w.shells) {
        // Guards against a model with fewer meshes than when the shells were raised.
        if (shell.mesh >= a.model->meshes.size()) continue;
        render::Mesh* m = fxs.loader.meshes.try_get_mut(shell.asset);
        if (!m) continue;
        vorn::skin_into(a.model->meshes[shell.mesh], st.pose, st.skinned);
        m->positions = st.skinned.positions;
        m->normals = st.skinned.normals;
        m->colors.assign(m->positions.size(), colour);
        m->uv0.resize(m->positions.size());
        for (std::size_t i = 0; i < m->positions.size(); ++i) {
            const glm::vec3 turned = t.rotation * m->positions[i];
            m->uv0[i] = {s + 0.5f * turned.z, 2 * s + 0.5f * turned.y};
        }
    }
}

void drop_shells(Fxs& fxs, Ward& w) {
    for (const Shell& s : w.shells) fxs.commands.entity(s.entity).despawn();
    // An empty list is what makes the system raise shells anew for a later ward.
    w.shells.clear();
}

}  // namespace

// [SECTION] Pure rules

std::optional<std::pair<std::uint16_t, std::uint16_t>> ward_end_frame(std::span<const std::uint8_t> f) {
    // The length test comes first so that the indexing stays in range; the second byte is not
    // compared.
    if (f.size() < 7 || f[0] != 0xC1 || f[2] != 0x1B) return std::nullopt;
    const auto code = std::uint16_t(f[3] << 8 | f[4]);
    if (code != 201 && code != 202) return std::nullopt;
    // Both numbers are high byte first, and the id's top bit is masked off: bytes 81 23 give
    // 0x0123, or 291.
    return std::pair{code, std::uint16_t((f[5] << 8 | f[6]) & 0x7FFF)};
}

// With both wards up, 201 reports magic as broken and clears both, while 202 leaves the physical
// one up. With a single ward up, either code breaks it. One frame thus yields at most one broken
// ward.
WardEnd end_ward(Ward& w, Entity e, std::uint16_t code) {
    WardEnd end{e, false, WardKind::Physical};
    if (w.magic) end = {e, true, WardKind::Magic};
    else if (w.physical) end = {e, true, WardKind::Physical};
    if (end.broken) (end.kind == WardKind::Magic ? w.magic : w.physical) = false;
    if (code == 201) w.physical = false;
    if (code == 202) w.magic = false;
    return end;
}

std::vector<WardEnd> expire(Ward& w, Entity e, std::uint32_t stamp) {
    std::vector<WardEnd> out;
    // Unsigned subtraction stays right when the tick counter wraps: raised at 4294967286 and
    // checked at 10, the age is 20. A ward raised at tick 1000 ends at 1276, and running out
    // counts as broken.
    if (w.magic && stamp - w.magic_since >= WARD_TICKS) {
        w.magic = false;
        out.push_back({e, true, WardKind::Magic});
    }
    if (w.physical && stamp - w.physical_since >= WARD_TICKS) {
        w.physical = false;
        out.push_back({e, true, WardKind::Physical});
    }
    return out;
}

std::vector<glm::vec3> chip_points(std::span<const glm::vec3> positions, std::size_t most) {
    std::vector<glm::vec3> out;
    std::set<std::tuple<long, long, long>> seen;
    for (const glm::vec3& p : positions) {
        if (out.size() >= most) break;
        // Only the key is rounded; the point kept is the first one as given. Of x 0.9 and 1.2 with
        // equal y and z, 0.9 stays.
        if (!seen.insert({std::lround(p.x), std::lround(p.y), std::lround(p.z)}).second) continue;
        out.push_back(p);
    }
    return out;
}

glm::vec4 shell_colour(const Ward& w, double ms, float alpha) {
    const float p = 0.5f + 0.2f * float(std::sin(0.001 * ms));
    const float a = alpha < 0.01f ? 0.0f : alpha;
    // Magic wins when both are up. At the pulse's middle and full opacity it gives (0.05, 0.15,
    // 0.3), and physical gives (0.05, 0.3, 0.15).
    const float g = w.magic ? 0.3f : 0.6f, b = w.magic ? 0.6f : 0.3f;
    return {0.1f * p * a, g * p * a, b * p * a, 1};
}

// [SECTION] The system

void wards(Fxs fxs, Res<engine::time::Time<>> time, MessageReader<online::NetEvent> net_events, std::optional<Res<actors::Actors>> actors,
           Warded monsters, MessageWriter<audio::SfxAt> sounds, ResMut<Roll> roll, Local<Wards> state) {
    Wards& st = *state;
    const std::uint32_t stamp = fxs.scene.tick;
    // 1. Requests.
    std::vector<std::pair<Entity, bool>> asked;
    // Swapping empties the scene's list, so each request is handled once.
    asked.swap(fxs.scene.shields);
    for (const auto& [e, magic] : asked) {
        // Creates the entry even for an entity not in view; the last pass removes it again.
        Ward& w = st.wards[e];
        const auto m = monsters.try_get(e);
        w.monster = m ? monster_of(std::get<3>(*m)) : 0;
        // A repeated request restarts the 276 ticks even when the ward is already up.
        bool& on = magic ? w.magic : w.physical;
        (magic ? w.magic_since : w.physical_since) = stamp;
        if (!on) log::info("effects: Rirevo {} immune to {}, outline on", w.monster, magic ? "magic" : "physical");
        on = true;
    }
    // 2. Server events.
    std::vector<WardEnd> ends;
    const auto find = [&](std::uint16_t id) -> Ward* {
        const auto e = actors ? (*actors)->try_get(id) : std::nullopt;
        if (!e) return nullptr;
        const auto it = st.wards.find(*e);
        return it == st.wards.end() ? nullptr : &it->second;
    };
    for (const online::NetEvent& ev : net_events.read()) {
        if (st.wards.empty()) break;
        if (const auto* death = std::get_if<net::Event::Death>(&ev.event)) {
            // Death clears the flags without adding an end, so the shells go with no chips.
            if (Ward* w = death->victim ? find(*death->victim) : nullptr) w->magic = w->physical = false;
            continue;
        }
        const auto* raw = std::get_if<net::Event::Raw>(&ev.event);
        const auto end = raw ? ward_end_frame(raw->frame) : std::nullopt;
        if (!end) continue;
        Ward* w = find(end->second);
        if (!w) continue;
        log::info("effects: Rirevo {} shield ends (C1 1B {})", w->monster, end->first);
        // The second lookup cannot come back empty, because find has just resolved the same id.
        ends.push_back(end_ward(*w, *(*actors)->try_get(end->second), end->first));
    }
    // 3. Expiry.
    for (auto& [e, w] : st.wards)
        for (const WardEnd& end : expire(w, e, stamp)) {
            log::info("effects: Rirevo {} {} shield runs out (no end packet in 11 s)", w.monster, name_of(end.kind));
            ends.push_back(end);
        }
    // 4. Chips.
    for (const WardEnd& end : ends) {
        if (!end.broken) continue;
        if (const auto m = monsters.try_get(end.entity)) {
            const auto& [e, a, t, actor, fade] = *m;
            chips(fxs, *roll, st, end, a, t, actor, sounds);
        }
    }
    // 5. Shells, and 6. wards of monsters gone from view.
    const double ms = std::chrono::duration<double, std::milli>(time->elapsed()).count();
    for (auto it = st.wards.begin(); it != st.wards.end();) {
        auto& [e, w] = *it;
        const auto m = monsters.try_get(e);
        // A monster out of the query or without a model loses its flags too, so the ward does not
        // come back with it.
        if (!m || !std::get<1>(*m).model) {
            drop_shells(fxs, w);
            // erase returns the next entry, which is why the loop head has no increment.
            it = st.wards.erase(it);
            continue;
        }
        const auto& [entity, a, t, actor, fade] = *m;
        const bool up = w.magic || w.physical;
        if (up && w.shells.empty()) raise_shells(fxs, st, e, w, a);
        if (up) pose_shells(fxs, st, w, a, t, ms, fade ? fade->alpha : 1.0f);
        else if (!w.shells.empty()) {
            log::info("effects: Rirevo {} immunity over, outline off", w.monster);
            drop_shells(fxs, w);
        }
        ++it;
    }
}

}  // namespace effects::rirevo
