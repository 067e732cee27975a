// The loader's caches, kept for the whole run with failures included, and the loaded-texture
// value `assets::Tex`. A resource of the asset plug-in.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/asset/handle.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "vorn/bmd.hpp"

namespace assets {

using ImageHandle = engine::asset::Handle<engine::render::Image>;
using MaterialHandle = engine::asset::Handle<engine::render::StandardMaterial>;

// A loaded texture, copied out of the cache.
struct Tex {
    ImageHandle image;
    std::uint32_t width = 0;   // as the file gives it (before any upscale)
    std::uint32_t height = 0;
    bool alpha = false;  // the picture carries its own alpha (OZT, high-resolution pictures)
    friend bool operator==(const Tex&, const Tex&) = default;
};

struct TexKey {
    std::string path;
    bool raw = false;
    friend bool operator==(const TexKey&, const TexKey&) = default;
};

struct TexKeyHash {
    std::size_t operator()(const TexKey& k) const noexcept {
        return std::hash<std::string>{}(k.path) * 2 + (k.raw ? 1 : 0);
    }
};

// Mesh `mesh` of a model, as the GPU poses it (see skinned_mesh in mesh.hpp).
struct SkinnedKey {
    const vorn::Bmd* model = nullptr;
    std::size_t mesh = 0;
    friend bool operator==(const SkinnedKey&, const SkinnedKey&) = default;
};
struct SkinnedKeyHash {
    std::size_t operator()(const SkinnedKey& k) const noexcept {
        return std::hash<const void*>{}(k.model) * 31 + k.mesh;
    }
};
struct SkinnedEntry {
    std::weak_ptr<const vorn::Bmd> model;  // the key's model still: not one made at its address since
    engine::asset::Handle<engine::render::Mesh> mesh;
};

class Ahead;      // ahead.hpp
class Enlarging;  // enlarging.hpp

struct Cache {
    // (path, raw) -> texture; none records a failure that is never retried.
    std::unordered_map<TexKey, std::optional<Tex>, TexKeyHash> textures;
    // Key text (a path, with a prefix for the variants) -> material.
    std::unordered_map<std::string, MaterialHandle> materials;
    // Full path -> shared model; none records a failure.
    std::unordered_map<std::string, std::optional<std::shared_ptr<const vorn::Bmd>>> models;
    // The full path of the last model looked up, its room reused by the next look-up.
    std::string model_key;
    // Source material -> its under-variant (drawn below the model) and its translucent one.
    std::unordered_map<MaterialHandle, MaterialHandle> under;
    std::unordered_map<MaterialHandle, MaterialHandle> translucent;
    // Standard material -> its depth-written copy, and back.
    std::unordered_map<MaterialHandle, MaterialHandle> depth_written;
    std::unordered_map<MaterialHandle, MaterialHandle> depth_source;
    // Meshes of models as the GPU poses them, shared by every figure that draws them.
    std::unordered_map<SkinnedKey, SkinnedEntry, SkinnedKeyHash> skinned;
    // Figures posed on the GPU (their meshes shared, drawn through Skins); false poses every
    // figure on the CPU, the reference path (VORN_SKIN=cpu).
    bool gpu_figures = true;
    // The pictures decoded ahead while the client starts (ahead.hpp); none after the first frame
    // that follows the start-up schedules.
    std::shared_ptr<Ahead> ahead;
    // The start-up schedules have run: a boot screen holds them back for its first frames.
    bool started = false;
    // The interface pictures being enlarged on this cache's workers for the loader's image
    // store, made on the first; locked within, so a reader of the cache may settle them.
    std::shared_ptr<Enlarging> enlarging;
    // One-time notes of the run: coverage materials made, map objects alpha-tested.
    bool told_coverage = false;
    bool told_alpha_test = false;
};

}  // namespace assets
