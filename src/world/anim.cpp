// The animated road of the map build: shared animated sets and their instances, and the rules
// they use (speed per world folder, phase, quantised light key, colour keys, shading modes).
#include "world/anim.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "assets/mesh.hpp"
#include "assets/texture.hpp"
#include "engine/log/log.hpp"
#include "engine/render/components.hpp"
#include "engine/render/transform.hpp"
#include "vorn/files.hpp"
#include "world/objects.hpp"
#include "vocab/world/world.hpp"
#include "world/fade.hpp"

namespace world {

namespace {

using engine::render::Transform;
using engine::render::Visibility;

bool in(std::int16_t t, std::initializer_list<std::int16_t> types) { return std::ranges::find(types, t) != types.end(); }

// Types 8000 to 15999 and 16000 to 23999 pack another world's folder into the number, 200 types to
// a folder: 8450 gives (8450 - 8000) / 200 = 2, so Object2, and 16450 gives Object2 too. Any type
// outside the three ranges, negatives included, takes the current world's folder.
std::filesystem::path folder_of(std::uint32_t world, std::int16_t t) {
    if (t >= 24000 && t <= 24038) return vorn::data_dir() / "Item";
    if (t >= 8000 && t < 16000) return vorn::data_dir() / fmt::format("Object{}", (t - 8000) / 200);
    if (t >= 16000 && t < 24000) return vorn::data_dir() / fmt::format("Object{}", (t - 16000) / 200);
    return vorn::data_dir() / fmt::format("Object{}", world);
}

bool ozt(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // Goes through unsigned char because tolower is undefined for negative char values.
    std::ranges::transform(ext, ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return ext == ".ozt";
}

// Mesh i of (world, type) draws a chrome pass over itself.
bool chrome_mesh(std::uint32_t w, std::int16_t t, std::size_t i) {
    return (w == 25 && t == 34 && i == 1) || (w == 39 && t == 10 && i == 2) || (w == 39 && t == 8 && i == 1) ||
           (w == 9 && t == 81 && i == 0);
}

// Texture coordinates of a chrome pass from its normals.
void chrome_uvs(std::span<const glm::vec3> normals, bool shifted, std::span<glm::vec2> out) {
    // A unit normal's parts run from -1 to 1, so halving them keeps the coordinates within half a
    // texture either way of `d`. `out` must be at least as long as `normals`.
    const glm::vec2 d = shifted ? glm::vec2(0.2f, 0.5f) : glm::vec2(0.0f);
    for (std::size_t i = 0; i < normals.size(); ++i) out[i] = d + 0.5f * glm::vec2(normals[i].z, normals[i].y);
}

// Reverses colour_key: 8 becomes 0.5 and 16 becomes 1.
engine::render::Color colour_of(std::array<std::uint8_t, 3> k) {
    return engine::render::Color::linear(float(k[0]) / 16.0f, float(k[1]) / 16.0f, float(k[2]) / 16.0f, 1.0f);
}

}  // namespace

// [SECTION] Rules

std::optional<float> road_speed(std::uint32_t w, std::int16_t t, float scale) {
    // The speed is in units of 25 keys a second, since make_set multiplies it by 25 for the set's
    // fps: 0.16 plays 4 keys a second.
    switch (w) {
    case 1:
        if (in(t, {59, 125, 126})) return std::nullopt;
        if (in(t, {90, 96, 97, 150})) return 0.3f;
        // Larger copies play slower: scale 2 gives 0.2. The floor of 0.1 keeps a zero or negative
        // scale from dividing by zero or turning the speed round; the fastest is 4.
        if (t == 0 || t == 1) return 0.4f / std::max(scale, 0.1f);
        return 0.16f;
    case 3:
        if (in(t, {20, 65, 81, 82, 86, 88, 96, 98, 99})) return std::nullopt;
        return 0.16f;
    case 8: return t == 40 ? 0.05f : 0.16f;
    case 9: return t == 8 ? 0.64f : 0.16f;
    case 12:
        if (in(t, {9, 10, 36})) return std::nullopt;
        return 0.16f;
    case 19:
        if ((t >= 0 && t <= 5) || (t >= 13 && t <= 21) || (t >= 24 && t <= 35)) return std::nullopt;
        return 0.16f;
    case 32:
        if (t == 27) return std::nullopt;
        return 0.16f;
    case 34: return t == 64 ? 0.05f : 0.16f;
    case 39:
        if (t == 10) return 0.04f;
        if (t == 44) return 0.02f;
        return 0.16f;
    case 74:
    case 75: return std::nullopt;
    default: return 0.16f;
    }
}

void colors(std::span<const glm::vec3> normals, glm::vec3 light, glm::vec3 c, bool tinted, std::span<glm::vec4> out) {
    for (std::size_t i = 0; i < normals.size(); ++i) {
        // The floor of 0.2 keeps faces turned from the light visible. With a dot product of 1 the
        // shade is 1.2, with 0 it is 0.4, and with -1 it is raised from -0.4 to 0.2.
        const float s = std::max(glm::dot(normals[i], light) * 0.8f + 0.4f, 0.2f);
        // Tinted, `c` is multiplied by the shade and held to 1. Untinted, `c` is only a ceiling
        // for the shade, so the result may pass 1 when the ceiling does, as those of light_cap
        // can.
        out[i] = tinted ? glm::vec4(std::min(c.r * s, 1.0f), std::min(c.g * s, 1.0f), std::min(c.b * s, 1.0f), 1.0f)
                        : glm::vec4(std::min(c.r, s), std::min(c.g, s), std::min(c.b, s), 1.0f);
    }
}

std::uint32_t phase_of(float x, float y) {
    // Depends on the place alone, so a copy gets the same phase on each build. At (1000, 2010) the
    // sum is 13 + 62.31 = 75.31, cut to 75, and its low two bits give 3. The range test below
    // comes before the cast because converting a non-finite or too large float is undefined.
    const float h = std::trunc(std::abs(0.013f * x + 0.031f * y));
    return std::isfinite(h) && h < 4294967296.0f ? std::uint32_t(h) & 3u : 0u;
}

float quantised_scale(float scale) {
    // Rounds to quarter powers of two so that copies of nearly the same size can share a set: 1.05
    // becomes 1 and 1.1 becomes about 1.19. The floor keeps log2 away from zero and negative
    // scales.
    return std::exp2(std::round(4.0f * std::log2(std::max(scale, 0.1f))) / 4.0f);
}

glm::vec3 light_vector(glm::vec3 angles, float scale) {
    // The light is turned into the model's own frame, so shading can use the model's unturned
    // normals. Only the heading is rounded, to quarter turns (40 becomes 0, 50 becomes 90), which
    // lets copies with close headings share one shaded set; the other two angles count exactly.
    const glm::quat turn = object_rotation({angles.x, angles.y, std::round(angles.z / 90.0f) * 90.0f});
    return quantised_scale(scale) * (glm::inverse(turn) * glm::vec3(1.3f, 0.0f, 2.0f));
}

std::array<std::int32_t, 3> light_key(glm::vec3 l) {
    // Angles from a file may be anything: a key that is not a small number is 0.
    const auto key = [](float v) {
        // Steps of an eighth: 1.3 gives 10 and 2.0 gives 16. The bound below also keeps the cast
        // within the integer's range.
        const float r = std::round(8 * v);
        return std::isfinite(r) && std::abs(r) < 1e6f ? std::int32_t(r) : 0;
    };
    return {key(l.x), key(l.y), key(l.z)};
}

std::array<std::uint8_t, 3> colour_key(glm::vec3 c) {
    std::array<std::uint8_t, 3> k{};
    for (int i = 0; i < 3; ++i) {
        // Steps of a sixteenth: 0.5 gives 8, and anything above 1 gives 16. Negative values and
        // NaN fail the `v > 0` test and give 0, so the cast never sees them.
        const float v = std::round(std::min(c[i], 1.0f) * 16.0f);
        k[std::size_t(i)] = v > 0 ? std::uint8_t(v) : 0;
    }
    return k;
}

glm::vec3 light_cap(std::optional<std::pair<glm::vec3, std::uint32_t>> average) {
    // The pair is a sum and its count, so a zero count must leave before the division. 2.31 is
    // just above the brightest shade `colors` reaches at scale 1: the light is about 2.385 long,
    // and 2.385 * 0.8 + 0.4 is about 2.308.
    if (!average || average->second == 0) return glm::vec3(2.31f);
    // The cap is the inverse of the average, so darker types may be shaded brighter: an average of
    // 0.5 gives 2. The lower bound is 1 / 2.31, which keeps the cap between 1 and 2.31 and the
    // division clear of zero.
    const glm::vec3 a = glm::clamp(average->first / float(average->second), glm::vec3(0.43290043f), glm::vec3(1.0f));
    return 1.0f / a;
}

std::size_t loop_count(const vorn::Bmd& model, std::size_t action) {
    if (action >= model.actions.size()) return 1;
    const vorn::Action& a = model.actions[action];
    // A locked action's last key is not counted: 9 keys loop over 8. The result is at least 1,
    // even for an action without keys or an index out of range, so it can be divided by.
    const std::size_t k = a.lock && a.keys > 0 ? a.keys - 1 : a.keys;
    return std::max<std::size_t>(k, 1);
}

std::uint64_t idle_action(std::uint32_t loops) {
    // A hash of the loop number stands in for a random draw, so the same loop always gives the
    // same answer and no state is kept. Remainders 0 to 312 out of 10000 choose action 1, about
    // one loop in 32.
    std::uint32_t x = (loops * 0x9E3779B9u) ^ 0x2545F4F6u;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return float(x % 10000) / 10000.0f < 0.03125f ? 1 : 0;
}

std::uint8_t look_variant(const worlds::Look& look, float x, float y, float az) {
    if (look.rule == 2) return std::uint8_t(phase_of(x, y));
    if (look.rule == 1 && look.light[3] != 0) {
        // Eighths of a turn, counted from 0: -30 becomes 330 and gives 7. A NaN angle gives 255,
        // because std::min keeps its first argument when the comparison fails.
        float a = std::fmod(az, 360.0f);
        if (a < 0) a += 360.0f;
        return std::uint8_t(std::min(255.0f, std::trunc(a / 45.0f)));
    }
    return 0;
}

// [SECTION] The animated road

AnimRoad::AnimRoad(engine::ecs::Commands& commands, assets::Loader& loader, const Map& map, const LayerMats& layers,
                   Looks& looks, const TypeLights& averages)
    : commands_(commands), loader_(loader), map_(map), layers_(layers), looks_(looks), averages_(averages) {}

bool AnimRoad::place(const vorn::MapObj& o, float speed, const std::optional<worlds::Look>& look, glm::vec3 colour) {
    const std::uint32_t w = map_.info.world;
    const auto file = worlds::object_model(w, o.kind);
    const auto model = file ? loader_.bmd(*file) : std::nullopt;
    // Leaves before anything is spawned or counted, so a false return has no effect on the map. A
    // single key has nothing to animate.
    if (!model || (*model)->actions.empty() || (*model)->actions[0].keys < 2) return false;
    const vorn::Action& first = (*model)->actions[0];
    const std::size_t keys = first.lock && first.keys > 0 ? first.keys - 1 : first.keys;

    const std::uint32_t phase = phase_of(o.position.x, o.position.y);
    const glm::vec3 light = light_vector(o.angles, o.scale);
    std::optional<std::pair<glm::vec3, std::uint32_t>> average;
    if (auto it = averages_.find(o.kind); it != averages_.end()) average = it->second;
    // Copies with equal keys share posed meshes. The speed is compared by its exact bits, the
    // light only by its rounded key, so the set is shaded with the light of the first copy placed.
    // The look and the light cap are not in the key either: later copies take the first one's.
    const SetKey key{o.kind, std::bit_cast<std::uint32_t>(speed), phase, light_key(light)};
    Set* set = nullptr;
    if (auto it = sets_.find(key); it != sets_.end())
        set = &it->second;
    else
        set = make_set(o, speed, look, *model, keys, phase, light, light_cap(average));
    // Every copy adds its spot, also when the set already existed. finish copies the set's
    // animation out, so all copies must be placed before it is called.
    set->anim.spots.push_back({o.position.x, o.position.y});

    Transform t;
    t.translation = o.position;
    t.rotation = object_rotation(o.angles);
    t.scale = glm::vec3(o.scale);
    auto instance = commands_.spawn(t, Visibility::Inherited, engine::ecs::ChildOf{map_.root}, MapPart{});
    if (w == 40 && o.kind == 0) instance.insert(MapObject{t, o.angles, o.kind});
    const engine::ecs::Entity e = instance.id();
    // A copy tall enough to hide the hero fades on its own: each part keeps a private copy of
    // its shared material to fade with.
    Fader fader{{glm::vec3(INFINITY), glm::vec3(-INFINITY)}, {}, 1.0f};
    bool plain = !look;
    for (const AnimPart& part : set->parts) {
        bool curtain = false;
        const assets::MaterialHandle mat = part_material(o, part, look, colour, curtain);
        auto child = commands_.spawn(engine::render::Mesh3d{part.still}, engine::render::MeshMaterial3d{mat},
                                     Wake{part.live, part.still, {o.position.x, o.position.y}}, Transform{},
                                     Visibility::Inherited, engine::ecs::ChildOf{e}, MapPart{});
        if (curtain) child.insert(ambience::Curtain{});
        plain = plain && part.tint.mode != 2 && part.tint.mode != 3 && part.tint.mode != 4;
        if (const auto* m = loader_.meshes.try_get(part.still)) fader.bounds = placed_bounds(m->positions, t, fader.bounds);
        fader.mats.push_back({child.id(), mat, mat});
    }
    // The z test fails while no mesh has widened the bounds, which leaves out copies without
    // readable meshes. Copies with a look, or with a fire or chrome pass, are never `plain` and do
    // not fade.
    if (plain && fader.bounds.lo.z <= fader.bounds.hi.z && screens(fader.bounds)) {
        for (FaderMat& m : fader.mats)
            if (const auto* solid = loader_.materials.try_get(m.solid)) {
                m.kind = solid->alpha_mode;
                m.cutoff = solid->alpha_cutoff;
                m.faded = loader_.materials.add(engine::render::StandardMaterial(*solid));
            }
        commands_.entity(e).insert(std::move(fader));
        ++faders;
    }
    ++instances;
    return true;
}

AnimRoad::Set* AnimRoad::make_set(const vorn::MapObj& o, float speed, const std::optional<worlds::Look>& look,
                                  std::shared_ptr<const vorn::Bmd> model, std::size_t keys, std::uint32_t phase,
                                  glm::vec3 light, glm::vec3 cap) {
    const std::uint32_t w = map_.info.world;
    // Phases start a quarter of the loop apart: with 8 keys, phase 3 starts at key 6.
    const float start = float(std::max<std::size_t>(keys, 1)) * float(phase) * 0.25f;
    const auto pose = model->pose_bent(std::nullopt, 0, std::nullopt, {}, start);
    const auto folder = folder_of(w, o.kind);

    Set set;
    for (std::size_t i = 0; i < model->meshes.size(); ++i) {
        const vorn::BmdMesh& mesh = model->meshes[i];
        const std::string name = w == 31 && o.kind == 12 && i == 1 ? std::string("flag.tga") : mesh.texture;
        const auto texture = assets::texture_path(folder, name);
        const MeshRole role = mesh_role(look, i, !mesh.hidden, mesh.texture_id, texture.string());
        // The skipped mesh still uses up its index, so the index stored in the animation's parts
        // keeps matching the model's meshes.
        if (role.role == 2) continue;

        std::vector<Tint> tints;
        // Hiding a mesh drops only its base pass; the fire and chrome passes below may still be
        // added for it.
        if (!(look && look->hide && look->hide_mesh == i)) {
            const bool shaded = role.role == 0 && !role.shine;
            tints.push_back({std::uint8_t(shaded ? 1 : 0), false, shaded ? cap : glm::vec3(1.0f)});
        }
        if (w == 5 && in(o.kind, {3, 4, 19, 20}) && ozt(texture) && role.role == 0) tints.push_back({2, false, glm::vec3(1.0f)});
        if (chrome_mesh(w, o.kind, i)) tints.push_back({3, false, glm::vec3(1.0f)});
        if (w == 31 && o.kind == 19) {
            tints.push_back({4, false, glm::vec3(0.3f)});
            tints.push_back({4, true, {0.2f, 0.2f, 0.5f}});
        }
        if (tints.empty()) continue;

        // Skinned once for all passes of the mesh, and only when there is at least one.
        const vorn::Skinned posed = vorn::skin(mesh, pose);
        for (const Tint& tint : tints) {
            engine::render::Mesh m = assets::tri_mesh(posed.positions, posed.normals, posed.uvs);
            switch (tint.mode) {
            case 1: colors(m.normals, light, tint.colour, false, m.colors); break;
            case 2: colors(m.normals, light, {1.0f, 0.2f, 0.1f}, true, m.colors); break;
            case 3: chrome_uvs(m.normals, false, m.uv0); break;
            case 4:
                std::ranges::fill(m.colors, glm::vec4(tint.colour, 1.0f));
                chrome_uvs(m.normals, tint.shifted, m.uv0);
                break;
            default: break;
            }
            // Two meshes from one pose: only `live` is handed to the animation, while `still`
            // keeps the starting pose. `live` must be added first, as the next line moves `m`
            // away.
            const auto live = loader_.meshes.add(m);
            const auto still = loader_.meshes.add(std::move(m));
            set.parts.push_back({texture, live, still, tint, role.role, role.shine});
            set.anim.parts.push_back({std::uint32_t(i), live, tint});
        }
    }
    set.anim.model = std::move(model);
    set.anim.fps = speed * 25.0f;
    set.anim.frame = start;
    // Spreads the sets over thirds of a 0.04 second step, by their order of making, so that their
    // clocks do not all run in step.
    set.anim.clock = float(order_.size() % 3) * 0.04f / 3.0f;
    set.anim.light = light;
    set.anim.idles = w == 3 && o.kind == 103;
    // Must be built just as in place, or later copies would not find this set and would make
    // another.
    const SetKey key{o.kind, std::bit_cast<std::uint32_t>(speed), phase, light_key(light)};
    auto [it, fresh] = sets_.emplace(key, std::move(set));
    order_.push_back(&it->second);
    return &it->second;
}

assets::MaterialHandle AnimRoad::part_material(const vorn::MapObj& o, const AnimPart& part,
                                               const std::optional<worlds::Look>& look, glm::vec3 colour,
                                               bool& curtain) {
    const auto k = colour_key(colour);
    // Extra passes use the layer materials and return early, with `curtain` left as the caller set
    // it. When the layer is missing, the pass falls through and is drawn with the mesh's own
    // texture.
    switch (part.tint.mode) {
    case 3:
        if (layers_.chrome) {
            auto [it, fresh] = chrome_cache_.try_emplace(k);
            // One coloured copy of the chrome per rounded colour, listed once in `chrome_colours`;
            // the `chrome` counter below counts parts, not materials.
            if (fresh) {
                engine::render::StandardMaterial copy = loader_.materials.get(*layers_.chrome);
                copy.base_color = colour_of(k);
                it->second = loader_.materials.add(std::move(copy));
                chrome_colours.push_back(it->second);
            }
            ++chrome;
            return it->second;
        }
        break;
    case 4:
        if (const auto& m = part.tint.shifted ? layers_.chrome_copy : layers_.chrome) {
            ++chrome;
            return *m;
        }
        break;
    case 2:
        if (layers_.fire) {
            ++fire;
            return *layers_.fire;
        }
        break;
    default: break;
    }

    const bool glow = part.kind == 1;
    const float factor = look && look->rule == 0 ? look->light[0] : 1.0f;
    // Under rule 0 the look's first light value dims or brightens the glow here, before rounding:
    // colour 1 with 0.5 gives key 8. Other rules keep the plain colour and pass their light on in
    // LookMat.
    const auto k2 = colour_key(glow ? colour * factor : colour);
    const bool applies = look && ((glow && (look->slides || look->rule != 0)) || (!glow && look->slides && part.flag));
    std::optional<std::pair<std::int16_t, std::uint8_t>> variant;
    // Part of the material key, so copies of another type, phase or heading get a material of
    // their own that can change separately.
    if (applies) variant = std::pair{o.kind, look_variant(*look, o.position.x, o.position.y, o.angles.z)};
    // Set before the cache lookup, so that a part with a cached material is still reported as a
    // curtain.
    curtain = glow && look && look->curtain;

    const MatKey key{part.texture.string(), glow, k2, variant};
    if (auto it = materials_.find(key); it != materials_.end()) return it->second;
    assets::MaterialHandle mat =
        glow ? loader_.glow_material(part.texture, assets::Sampling::Own) : loader_.material(part.texture);
    if (const auto* base = loader_.materials.try_get(mat)) {
        // Coloured on a copy, since the loader's material may be in use elsewhere with its own
        // colour.
        engine::render::StandardMaterial copy = *base;
        copy.base_color = colour_of(k2);
        mat = loader_.materials.add(std::move(copy));
    }
    if (variant) {
        // Reached only on a cache miss, so each material is listed once. A look that only slides
        // carries -1 for its rule. The angle is the middle of the 45 degree sector: variant 2
        // gives 112.5. The type goes through 16 bits so that a negative one is not sign-extended.
        const std::uint8_t v = variant->second;
        const bool lit = glow && look->rule != 0;
        looks_.looks.push_back(LookMat{*look, mat, lit ? std::int32_t(look->rule) : -1, look->light,
                                       glm::vec3(colour_of(k2).r, colour_of(k2).g, colour_of(k2).b), (v + 0.5f) * 45.0f,
                                       std::uint32_t(v) ^ (std::uint32_t(std::uint16_t(o.kind)) * 2654435761u),
                                       look->curtain});
    }
    const ObjMat made = ObjMat::make(loader_, mat, !applies);
    materials_.emplace(key, made.material);
    return made.material;
}

void AnimRoad::finish() {
    std::set<std::array<std::int32_t, 3>> turns;
    std::size_t posed = 0;
    for (const Set* set : order_) {
        posed += set->parts.size();
        turns.insert(light_key(set->anim.light));
    }
    engine::log::info("world: {} shared animated sets, {} posed meshes, shaded in {} turns and scales, each posed only "
                      "near us",
                      order_.size(), posed, turns.size());
    // Each set is copied into its own entity, in the order of making. The clearing comes after,
    // because `order_` points into `sets_`.
    for (const Set* set : order_) commands_.spawn(SharedAnim(set->anim), MapPart{});
    sets_.clear();
    order_.clear();
}

}  // namespace world
