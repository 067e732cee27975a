// assets::Loader: turns game-data files into engine images and shared models through the
// caches of assets::Cache. Texture operations: plain loads (with high-resolution
// replacement or three-fold upscale of interface pictures), the standard-folder search,
// keyed, clamped and pixel variants; and the model operation `bmd`.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "assets/cache.hpp"
#include "assets/over.hpp"
#include "assets/texture.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/render/image.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "vorn/bmd.hpp"

namespace assets {

// Engine sampler of a loader sampler. The engine has one filter for both directions: the
// magnify filter is used, and mip-maps only where the minify filter is linear.
engine::render::Sampler engine_sampler(TexSampler s);

using Meshes = engine::asset::Assets<engine::render::Mesh>;
using Materials = engine::asset::Assets<engine::render::StandardMaterial>;
using Images = engine::asset::Assets<engine::render::Image>;

// The loader's view of the world, a system parameter: mutable access to the mesh, material
// (standard and extended alike) and image stores and to the cache, in that order. A system
// that takes it is skipped while any of them is missing. Tests build it from plain values.
struct Loader {
    Meshes& meshes;
    Materials& materials;
    Images& images;
    Cache& cache;

    static Loader from_params(engine::ecs::ResMut<Meshes> meshes, engine::ecs::ResMut<Materials> materials,
                              engine::ecs::ResMut<Images> images, engine::ecs::ResMut<Cache> cache) {
        return {*meshes, *materials, *images, *cache};
    }

    // [SECTION] Textures

    // A texture file (OZJ/OZT). Interface pictures (raw false, a folder named "Interface" or
    // "Logo") come three times larger: the high-resolution replacement or an upscale.
    std::optional<Tex> load(const std::filesystem::path& path, bool raw);
    // A picture of the high-resolution folder at its own size, clamped.
    std::optional<Tex> hd_image(const std::filesystem::path& relative);
    // The path, else its file name in the data folder's Item, Player, Skill, NPC, Monster
    // and Effect folders; first that loads (raw).
    std::optional<Tex> model_texture(const std::filesystem::path& path);
    // model_texture's file turned into an additive ("add") or grey mask ("mask") picture.
    std::optional<Tex> keyed_texture(const std::filesystem::path& path, bool mask);
    std::optional<Tex> effect_texture(const std::filesystem::path& path, Sampling sampling);
    std::optional<Tex> alpha_tested(const std::filesystem::path& path);
    std::optional<Tex> blend_tested(const std::filesystem::path& path);
    std::optional<Tex> inverted(const std::filesystem::path& path);
    std::optional<Tex> screened(const std::filesystem::path& path);

    // [SECTION] Models

    // A model file relative to the data folder, parsed once per full path and shared.
    std::optional<std::shared_ptr<const vorn::Bmd>> bmd(const std::filesystem::path& relative);

private:
    std::optional<Tex> store(const TexKey& key, std::optional<vorn::Texture> pic, TexSampler sampler,
                             std::optional<bool> alpha = std::nullopt);
    std::optional<Tex> variant(const std::filesystem::path& path, const char* ext, bool raw,
                               TexSampler sampler, void (*map)(vorn::Texture&), bool keep_alpha);
};

// The picture that replaces or enlarges interface picture `path` (w x h): the
// high-resolution file when it is exactly 3w x 3h, else the upscale of `pic`.
vorn::Texture interface_picture(const std::filesystem::path& path, const vorn::Texture& pic);

}  // namespace assets
