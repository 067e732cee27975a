// The loader's material operations: a texture path (or a shine pass, or an existing
// material) turned into a standard material with the blend mode the game's look needs,
// cached for the whole run under keys whose prefixes keep the kinds apart.
#include <array>
#include <string>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/shine.hpp"
#include "engine/base/env.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace assets {

using engine::render::AlphaMode;

namespace {

// These are looked for anywhere inside a lowercased file stem, so an entry with a capital letter
// would never match. The order has no effect on the answer.
constexpr std::array<std::string_view, 8> ADDITIVE_NAMES{
    "fire", "flame", "flare", "spark", "glow", "light_0", "streetlight_brightness", "fairy2",
};
static_assert(ADDITIVE_NAMES.size() == 8);

}  // namespace

// Only the stem counts, so a folder or extension that holds one of the names does not make a
// texture additive. "Effect/FireBall.OZJ" becomes "fireball", which contains "fire", and gives
// true; "light_1" does not contain "light_0" and gives false.
bool additive_name(const std::filesystem::path& path) {
    std::string stem = path.stem().string();
    // Only ASCII capitals are folded, so the result does not depend on the locale.
    for (char& c : stem)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    for (std::string_view name : ADDITIVE_NAMES)
        if (stem.find(name) != std::string::npos) return true;
    return false;
}

// The names become part of glow_material's cache keys, so each sampling needs its own. The return
// after the switch serves a value outside the enum.
std::string_view sampling_name(Sampling s) {
    switch (s) {
    case Sampling::Own: return "Own";
    case Sampling::LinearRepeat: return "LinearRepeat";
    case Sampling::LinearClamp: return "LinearClamp";
    case Sampling::NearestClamp: return "NearestClamp";
    }
    return "Own";
}

namespace alpha_cut {

// Being set is what counts, not the value: VORN_ALPHA_CUT=0 turns the hard cut on just as 1 does.
bool from(const char* value) {
    return value != nullptr;
}

// The variable is read on the first call and the answer kept, so every material of a run follows
// the same rule.
bool cut() {
    static const bool CUT = [] {
        const auto v = env::raw("VORN_ALPHA_CUT");
        return from(v ? v->c_str() : nullptr);
    }();
    return CUT;
}

}  // namespace alpha_cut

// Callers look the key up first. emplace leaves an existing entry alone, so a key added twice
// would return a second material that the cache does not hold. Without a texture the material is
// still made and cached.
MaterialHandle Loader::add_material(const std::string& key, const std::optional<Tex>& tex, AlphaMode mode) {
    engine::render::StandardMaterial m = common_material();
    if (tex) m.base_color_texture = tex->image;
    m.alpha_mode = mode;
    const MaterialHandle h = materials.add(std::move(m));
    cache.materials.emplace(key, h);
    return h;
}

// The plain path is the key here, while the other kinds put a prefix before it. A missing texture
// is warned about once per path, because the material made without it is found in the cache from
// then on.
MaterialHandle Loader::material(const std::filesystem::path& path) {
    const std::string key = path.string();
    if (auto it = cache.materials.find(key); it != cache.materials.end()) return it->second;
    const auto tex = model_texture(path);
    if (!tex) engine::log::warn("assets: missing texture {}", key);
    AlphaMode mode = AlphaMode::Opaque;
    // The name is tested before the alpha channel, so a texture called "flame" that has alpha is
    // added and not cut out.
    if (additive_name(path)) {
        mode = AlphaMode::Add;
    } else if (tex && tex->alpha) {
        mode = AlphaMode::AlphaToCoverage;
        if (!cache.told_coverage) {
            cache.told_coverage = true;
            engine::log::info("assets: alpha-tested textures as coverage, a hard cut at 0.5 (all but the map's objects)");
        }
    }
    return add_material(key, tex, mode);
}

// The sampling goes into the key because one file may be wanted with several: "glow:LinearClamp:"
// and "glow:Own:" before the same path are two materials.
MaterialHandle Loader::glow_material(const std::filesystem::path& path, Sampling sampling) {
    std::string key = "glow:";
    key += sampling_name(sampling);
    key += ':';
    key += path.string();
    if (auto it = cache.materials.find(key); it != cache.materials.end()) return it->second;
    std::optional<Tex> tex;
    if (sampling != Sampling::Own) {
        tex = effect_texture(path, sampling);
    } else {
        tex = model_texture(path);
        // A texture with its own alpha is drawn in its additive form (colour times alpha).
        if (tex && tex->alpha)
            if (auto keyed = keyed_texture(path, false)) tex = keyed;
    }
    return add_material(key, tex, AlphaMode::Add);
}

// The prefix keeps this apart from material(), which could have cached the same file as additive
// or as coverage.
MaterialHandle Loader::opaque_effect(const std::filesystem::path& path) {
    const std::string key = "opaque:" + path.string();
    if (auto it = cache.materials.find(key); it != cache.materials.end()) return it->second;
    return add_material(key, effect_texture(path, Sampling::LinearClamp), AlphaMode::Opaque);
}

// Mapped ignores the given path and always takes the one shiny texture. Every class without a case
// of its own falls to the plain material.
MaterialHandle Loader::base_material(DrawClass cls, const std::filesystem::path& path) {
    switch (cls) {
    case DrawClass::Glow: return glow_material(path, Sampling::Own);
    case DrawClass::Mapped: return opaque_effect(vorn::data_dir() / "Effect" / "Shiny01.OZJ");
    default: return material(path);
    }
}

MaterialHandle Loader::pass_material(const Pass& pass, const std::filesystem::path& folder,
                                     std::string_view texture_name, bool keep_uv) {
    // With keep_uv the pass is not consulted at all: the named texture is found in the folder,
    // keyed and added. The "mask:" prefix separates it from glow_material's keyed form, which asks
    // keyed_texture for the other variant.
    if (keep_uv) {
        const auto p = texture_path(folder, texture_name);
        const std::string key = "mask:" + p.string();
        if (auto it = cache.materials.find(key); it != cache.materials.end()) return it->second;
        return add_material(key, keyed_texture(p, true), AlphaMode::Add);
    }
    const std::string tex = pass.texture(folder.string(), texture_name);
    MaterialHandle out;
    const auto over = pass.over();
    // Over::Kind::Opaque goes through material(), so the file's name and alpha still choose the
    // blend mode; only Color forces an opaque one. A pass without an over is additive.
    if (over && over->kind == Over::Kind::Color) out = opaque_effect(tex);
    else if (over && over->kind == Over::Kind::Opaque) out = material(tex);
    else out = glow_material(tex, pass.sampler());
    if (pass.kind == Pass::Kind::Scripted && pass.under) out = under(out);
    return out;
}

// Copies are cached by source handle, so the shared source keeps its own depth bias. An unknown
// handle is returned as it came and not cached, so a later call looks again.
MaterialHandle Loader::under(MaterialHandle source) {
    if (auto it = cache.under.find(source); it != cache.under.end()) return it->second;
    const auto* m = materials.try_get(source);
    if (!m) return source;
    engine::render::StandardMaterial copy = *m;
    copy.depth_bias = BIAS_UNDER;
    const MaterialHandle h = materials.add(std::move(copy));
    cache.under.emplace(source, h);
    return h;
}

// Only opaque materials get a coverage copy. An additive or already cut-out one comes back as the
// same handle, so callers need not check first.
MaterialHandle Loader::translucent(MaterialHandle source) {
    if (auto it = cache.translucent.find(source); it != cache.translucent.end()) return it->second;
    const auto* m = materials.try_get(source);
    if (!m || m->alpha_mode != AlphaMode::Opaque) return source;
    engine::render::StandardMaterial copy = *m;
    copy.alpha_mode = AlphaMode::AlphaToCoverage;
    const MaterialHandle h = materials.add(std::move(copy));
    cache.translucent.emplace(source, h);
    return h;
}

std::optional<ImageHandle> Loader::cut_texture(MaterialHandle material) const {
    const auto* m = materials.try_get(material);
    // Materials made by alpha_test blend and so give none here, although they come from cut-out
    // ones.
    if (!m || (m->alpha_mode != AlphaMode::Mask && m->alpha_mode != AlphaMode::AlphaToCoverage)) return std::nullopt;
    return m->base_color_texture;
}

// None means that the hard cut is in force or that the source is not a coverage material. Each
// success adds a new material and caches nothing, so the caller holds on to the handle.
std::optional<MaterialHandle> Loader::alpha_test(MaterialHandle source) {
    if (alpha_cut::cut()) return std::nullopt;
    const auto* m = materials.try_get(source);
    if (!m || m->alpha_mode != AlphaMode::AlphaToCoverage) return std::nullopt;
    if (!cache.told_alpha_test) {
        cache.told_alpha_test = true;
        engine::log::info("assets: map objects' alpha textures tested at 0.25 and blended, depth written");
    }
    engine::render::StandardMaterial copy = *m;
    copy.alpha_mode = AlphaMode::Blend;
    copy.depth_bias = BIAS_ALPHA_TEST;
    copy.extension = AlphaTest{}.extension();
    return materials.add(std::move(copy));
}

}  // namespace assets
