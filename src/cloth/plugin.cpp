// The cloth plug-in and its system: per model, the wanted cloths are kept, rebuilt or
// removed; kept cloths are stepped and their meshes, shadows and light points rewritten.
#include "cloth/plugin.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "assets/animate.hpp"
#include "assets/texture.hpp"
#include "cloth/systems.hpp"
#include "engine/app/app.hpp"
#include "engine/app/labels.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"
#include "worlds/worlds.hpp"

namespace cloth {

namespace {

using engine::render::Visibility;

constexpr assets::ItemKind CAPE{13, 30};
constexpr float SHADOW_ALPHA = 0.55f;

bool is_cape(const assets::PartMeshes& p) { return p.part.shine.kind == CAPE; }

// Gathers what wanted() decides on. The hero's own data wins over an actor's; with neither, the
// cape flag alone can be set.
Wearer wearer_of(const assets::Animated& a, const player::Player* hero, const actors::Actor* actor) {
    Wearer w;
    w.cape = std::any_of(a.parts.begin(), a.parts.end(), is_cape);
    if (hero) {
        w.class_ = hero->class_;
        w.slot3_empty = !hero->look[3];
    } else if (actor) {
        w.monster_kind = actor->kind;
        w.class_ = actor->class_;
        // An actor whose look is not known counts as having the slot filled, so it gets no
        // bare-shoulder cloth.
        w.slot3_empty = actor->look && !(*actor->look)[3];
    }
    return w;
}

// Kind 77's cloth follows its own skinned body part when it has one.
void pose_of(const assets::Animated& a, const actors::Actor* actor, const actors::HeadTurn* head,
             std::vector<glm::mat4>& out) {
    // The first part that has a model and its own skeleton and does not hang from a bone wins. Its
    // pose takes no head turn.
    if (actor && actor->kind == 77)
        for (const auto& p : a.parts)
            if (!p.part.bone && p.part.own_skeleton && p.part.model) {
                out = p.part.model->pose_bent(std::nullopt, a.action, std::nullopt, {}, a.frame);
                return;
            }
    std::optional<vorn::Turn> turn;
    if (head) turn = vorn::Turn{head->bone, head->current.y, head->current.x};
    out = a.pose_turned(turn);
}

std::filesystem::path texture_of(const Spec& s) {
    const auto file = vorn::data_dir() / s.texture;
    return assets::texture_path(file.parent_path(), file.filename().string());
}

template <class T>
void show(Shown& shown, engine::ecs::Entity e, T want) {
    // An entity the query does not hold is passed over without an error.
    auto got = shown.try_get(e);
    if (!got) return;
    auto& vis = std::get<1>(*got);
    // Reads first and writes only on a difference, so a steady state does not touch the component
    // each frame.
    if (vis.read() != want) *vis = want;
}

// Builds the wanted cloths on `e` (those whose pin bone the pose has).
Cloth build(engine::ecs::Commands& commands, engine::ecs::Entity e, const std::vector<const Spec*>& want,
            std::span<const glm::mat4> bones, const engine::render::Transform& tf, assets::Loader& loader,
            assets::MaterialHandle apply, Kept& kept) {
    Cloth out;
    // Keys are taken from the whole wanted list, before the bone test below, so that cloths()
    // finds them equal next frame even if a spec is left out.
    for (const Spec* s : want) out.keys.push_back(key(*s));
    std::vector<std::string> names;
    const glm::mat4 model = tf.matrix();
    for (const Spec* s : want) {
        // lay_out indexes the pose with this bone unchecked, so the test must come before it.
        if (s->bone >= bones.size()) continue;
        // The drawn cloth and its shadow get a grid mesh each, because redraw() writes different
        // positions into them. The entities are filled in below once they are spawned.
        Hung h{*s, lay_out(*s, bones, model, tf.scale.x), loader.meshes.add(grid_mesh(s->cols, s->rows)),
               loader.meshes.add(grid_mesh(s->cols, s->rows)), {}, {}};
        const auto path = texture_of(*s);
        const auto mat = (s->additive || s->glowing) ? loader.glow_material(path, assets::Sampling::Own)
                                                     : loader.material(path);
        assets::MaterialHandle shadow = *kept.shadow;
        // A texture with a cut needs a shadow material of its own. It is kept by texture, so later
        // cloths with the same cut share one; the others use the plain shadow material.
        if (const auto cut = loader.cut_texture(mat)) {
            engine::log::info("cloth: {} casts its shadow through its texture's cut", path.string());
            auto it = kept.cut.find(*cut);
            if (it == kept.cut.end())
                it = kept.cut.emplace(*cut, assets::shadow_cut_material(loader.materials, *cut, SHADOW_ALPHA)).first;
            shadow = it->second;
        }
        // The entity starts hidden because its grid still has every point at the origin; cloths()
        // shows it after the first step. Culling is off since the positions change each frame and
        // bounds taken from the first grid would not fit. Being a child of the model, it needs
        // positions in model space.
        h.mesh_entity = commands
                            .spawn(engine::render::Mesh3d{h.mesh}, engine::render::MeshMaterial3d{mat},
                                   engine::render::NoFrustumCulling{}, engine::render::Transform{}, Visibility::Hidden,
                                   engine::ecs::ChildOf{e})
                            .id();
        h.shadow_entity = assets::spawn_shadow(commands, e, h.shadow_mesh, shadow, apply);
        names.emplace_back(s->texture);
        out.hung.push_back(std::move(h));
    }
    engine::log::info("cloth: {} on {}: {}", out.hung.size(), e, fmt::join(names, ", "));
    return out;
}

// How one model's cloths are drawn this frame, shared by all cloths it wears. The ground is the
// fixed one if set, else the terrain's height, else the model's own z.
struct Look {
    float fade = 1;
    bool shadow_on = false;
    std::optional<float> ground;  // fixed ground
    const vorn::Terrain* terrain = nullptr;
};

// Writes the cloth's mesh and, while the shadow shows, its shadow mesh.
void redraw(const Hung& h, const engine::render::Transform& tf, const Look& look, float pulse, assets::Meshes& meshes) {
    // Particles are simulated in the world but the meshes hang under the model, so the model's
    // transform is taken out again.
    const glm::mat4 inv = glm::inverse(tf.matrix());
    const auto& pos = h.sim.pos;
    // The sizes are checked because both arrays are written by particle index.
    if (auto* m = meshes.try_get_mut(h.mesh); m && m->positions.size() == pos.size() && m->colors.size() == pos.size()) {
        const float c = h.spec.glowing ? pulse : 1.0f;
        const bool glow = h.spec.additive || h.spec.glowing;
        // A glowing or additive cloth fades by darkening its colour, the others through alpha. At
        // fade 0.5 and pulse 0.4 a glowing cloth gets 0.2 in each colour channel and alpha 1.
        const glm::vec4 colour = glow ? glm::vec4(look.fade * c, look.fade * c, look.fade * c, 1) : glm::vec4(c, c, c, look.fade);
        for (std::size_t i = 0; i < pos.size(); ++i) {
            m->positions[i] = glm::vec3(inv * glm::vec4(pos[i], 1));
            m->colors[i] = colour;
        }
    }
    if (!look.shadow_on) return;
    auto* s = meshes.try_get_mut(h.shadow_mesh);
    if (!s || s->positions.size() != pos.size()) return;
    const glm::vec3 o = tf.translation;
    for (std::size_t i = 0; i < pos.size(); ++i) {
        // The ground passed here is a placeholder: the terrain height depends on where the point
        // lands, so z is set after the projection, with the same lift of 5.
        glm::vec3 p = shadow_point(pos[i], o, 0);
        const float ground = look.ground ? *look.ground : look.terrain ? look.terrain->height_at(p.x, p.y) : o.z;
        p.z = ground + 5;
        s->positions[i] = glm::vec3(inv * glm::vec4(p, 1));
    }
}

// Logs the mean offset from the top row to the bottom row. In a 10 by 10 cape these are particles
// 0 to 9 and 90 to 99.
void log_hem(engine::ecs::Entity e, const Hung& h, float wind) {
    const std::size_t cols = h.spec.cols, n = h.sim.pos.size();
    glm::vec3 top(0), bottom(0);
    for (std::size_t k = 0; k < cols; ++k) {
        top += h.sim.pos[k];
        bottom += h.sim.pos[n - cols + k];
    }
    const glm::vec3 d = (bottom - top) / float(cols);
    engine::log::info("cloth: hem of {} at ({:.0f}, {:.0f}, {:.0f}) from the shoulders, wind {:.2f}", e, d.x, d.y, d.z, wind);
}

}  // namespace

void ClothPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    // Has to run after animate, so that the pose is taken from this frame's action and frame;
    // otherwise the cloth would trail the body.
    app.add_systems(PostUpdate, engine::ecs::systems(&cloths).after(&assets::animate).before(sets::TransformPropagate));
}

// Hides the rigid cape model that the cloth replaces and returns how many mesh entities it hid.
// Zero means there was nothing left to hide or the entities are not there yet; in the second case
// the handles stay, so the next frame tries again.
std::size_t hide_part(assets::Animated& a, Shown& shown) {
    const auto cape = std::find_if(a.parts.begin(), a.parts.end(), [](const assets::PartMeshes& p) {
        return is_cape(p) && std::any_of(p.meshes.begin(), p.meshes.end(), [](const auto& m) { return m.has_value(); });
    });
    if (cape == a.parts.end()) return 0;
    const auto holds = [](auto first, auto last, const assets::MeshHandle& m) {
        for (auto p = first; p != last; ++p)
            if (std::find(p->meshes.begin(), p->meshes.end(), std::optional(m)) != p->meshes.end()) return true;
        return false;
    };
    const auto mesh_of = [&](engine::ecs::Entity e) -> std::optional<assets::MeshHandle> {
        auto got = shown.try_get(e);
        if (!got || !std::get<0>(*got)) return std::nullopt;
        return std::get<0>(*got)->mesh;
    };
    // The entity list is taken to follow the order of the parts, so the cape's entities form one
    // run that starts at the first entity holding a cape mesh.
    auto it = std::find_if(a.entities.begin(), a.entities.end(), [&](engine::ecs::Entity e) {
        const auto m = mesh_of(e);
        return m && holds(cape, cape + 1, *m);
    });
    // The mesh entities may not be spawned yet: try again next frame.
    if (it == a.entities.end()) return 0;
    std::size_t hidden = 0;
    for (; it != a.entities.end(); ++it) {
        const auto m = mesh_of(*it);
        // The run ends at an entity without a mesh or with one of a later part. An entity whose
        // mesh belongs to neither the cape nor a later part is hidden along with it.
        if (!m || holds(cape + 1, a.parts.end(), *m)) break;
        show(shown, *it, Visibility::Hidden);
        ++hidden;
    }
    // Clearing the handles marks the work as done: the `pending` test in cloths() then fails and
    // this function is not called again for them.
    for (auto& m : cape->meshes) m.reset();
    return hidden;
}

void cloths(engine::ecs::Commands commands, engine::ecs::Res<engine::time::Time<>> time,
            std::optional<engine::ecs::Res<world::Map>> map, Models models, Shown shown, assets::Loader loader,
            engine::ecs::Res<assets::ShadowApply> apply, engine::ecs::Local<Kept> kept) {
    const float delta = time->delta_secs();
    const double t = time->elapsed_secs_f64();
    // Called once, ahead of the loop, so all models share one wind. The steps below go on drawing
    // from the same generator.
    const Frame f = begin_frame(delta, t, kept->rng, kept->wind);
    const bool zeruz = map && worlds::is_event_map((*map)->number);  // no cloth on Zeruz Ozedar
    // Made on the first run and kept, as the fallback for textures without a cut.
    if (!kept->shadow) kept->shadow = assets::shadow_cut_material(loader.materials, std::nullopt, SHADOW_ALPHA);
    const bool map_shadows = !map || assets::map_casts_shadows((*map)->number);
    const auto off_at = assets::shadows_off::off_at();
    // True in the frame that crosses a 5 s mark: with a 20 ms frame ending at 5010 ms, 4990 gives
    // 0 and 5010 gives 1.
    const bool hem_tick = std::trunc(f.ms / 5000) != std::trunc((f.ms - delta * 1000) / 5000);

    for (auto [e, anim, tf, cloth, fade, shadow, hero, actor, head] : models) {
        const Wearer who = wearer_of(anim.read(), hero, actor);
        if (who.cape) {
            // Only touch the component when there is something to hide.
            const auto& parts = anim.read().parts;
            const bool pending = std::any_of(parts.begin(), parts.end(), [](const assets::PartMeshes& p) {
                return is_cape(p) && std::any_of(p.meshes.begin(), p.meshes.end(), [](const auto& m) { return m.has_value(); });
            });
            if (pending)
                if (const std::size_t n = hide_part(*anim, shown); n > 0)
                    engine::log::info("cloth: hid the cape model of {} ({} meshes)", e, n);
        }
        const auto want = wanted(who, zeruz);
        std::vector<std::uint32_t> want_keys, have_keys;
        for (const Spec* s : want) want_keys.push_back(key(*s));
        if (cloth) have_keys = cloth.read().keys;
        bool posed = false;
        // The pose is worked out on first need, so a model without cloth does not pay for it. The
        // bone buffer is reused from model to model, which is why `posed` starts afresh for each.
        const auto pose = [&] {
            if (!posed) pose_of(anim.read(), actor, head, kept->bones);
            posed = true;
        };
        if (want_keys != have_keys || (!cloth && !want.empty())) {
            // The cloth's entities are despawned by hand, since replacing or removing the
            // component does not do it.
            if (cloth)
                for (const Hung& h : cloth.read().hung) {
                    commands.entity(h.mesh_entity).despawn();
                    commands.entity(h.shadow_entity).despawn();
                }
            if (want.empty()) {
                commands.entity(e).remove<Cloth>();
                engine::log::info("cloth: cloths off {}", e);
                continue;
            }
            pose();
            // The insert is a queued command, so the new cloth is not stepped in this pass; it
            // stays hidden until a later one.
            commands.entity(e).insert(build(commands, e, want, kept->bones, tf, loader, apply->material, *kept));
            continue;
        }
        // `hung` is empty when the pose lacked each pin bone; the keys still match, so the model
        // is simply passed over.
        if (!cloth || cloth.read().hung.empty()) continue;

        Look look;
        look.fade = fade ? fade->alpha : 1.0f;
        // The shadow needs the model's own switch, a map that casts shadows (no map counts as
        // one), a fade of at least 0.01 and a time before the shadows' switch-off, if one is set.
        look.shadow_on = shadow && shadow->on && map_shadows && look.fade >= 0.01f && (!off_at || t < *off_at);
        if (shadow) look.ground = shadow->ground;
        if (map) look.terrain = &(*map)->terrain;
        pose();
        const glm::mat4 model = tf.matrix();
        // The wind blows along the model's own y axis, so it turns with the model.
        const glm::vec3 wind_dir = tf.rotation * glm::vec3(0, 1, 0);
        kept->lights.clear();
        Cloth& c = *cloth;
        for (Hung& h : c.hung) {
            const Stepped how = step(h.spec, h.sim, kept->bones, model, wind_dir, f, kept->rng);
            // A skipped cloth keeps last frame's mesh and visibility, and adds no light points.
            if (how == Stepped::Skipped) continue;
            if (how == Stepped::Torn) engine::log::info("cloth: torn, laid out anew on {}", e);
            // Of the specs, the cape alone is pinned to bone 19, so this logs capes.
            if (h.spec.bone == 19 && hem_tick) log_hem(e, h, f.wind);
            if (h.spec.glowing && look.fade >= 0.01f) add_lights(h.spec, h.sim, look.fade, f.pulse, kept->lights);
            show(shown, h.mesh_entity, look.fade < 0.01f ? Visibility::Hidden : Visibility::Inherited);
            show(shown, h.shadow_entity, look.shadow_on ? Visibility::Inherited : Visibility::Hidden);
            redraw(h, tf, look, f.pulse, loader.meshes);
        }
        // Replaces last frame's points as a whole, so the list becomes empty once no glowing cloth
        // shows.
        c.lights = kept->lights;
    }
}

}  // namespace cloth
