// Interface pictures enlarged off the frame loop. The loader stores a picture's source with
// each pixel repeated three times across and down at once, so the image has its final size
// (and every texel rectangle set on it holds) from the first frame; a worker then takes the
// high-resolution replacement, reads the enlarged-picture cache, or enlarges and keeps the
// result, and the frame loop puts what came in the image's place (`enlarged`, each frame).
// A cache file that is large, slow or spoilt holds a worker for its time, never the frame.
// The workers and what they bring belong to the loader's Cache (`Cache::enlarging`), for the
// image store the loader pairs with it; the cache's end lets the waiting jobs go and waits
// for the running ones.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>

#include "assets/cache.hpp"
#include "engine/asset/assets.hpp"
#include "engine/ecs/mut.hpp"
#include "engine/render/image.hpp"
#include "vorn/texture.hpp"

namespace assets {

using Images = engine::asset::Assets<engine::render::Image>;

// Workers of one cache for the enlargements, and the most that wait for them: more than the
// interface pictures a data folder holds.
inline constexpr std::size_t ENLARGE_WORKERS = 2;
inline constexpr std::size_t ENLARGE_WAITING = 8192;

// The placeholder: every pixel of `in` repeated as a 3 x 3 block.
vorn::Texture repeated3(const vorn::Texture& in);
// Whether `pic` can be enlarged three times within the largest picture; said when it cannot.
bool enlargeable(const std::filesystem::path& path, const vorn::Texture& pic);

// Starts the enlargement of `source`, the interface picture at `path`, for `image` of
// `images` (sampled as `sampler`), on the workers of `cache` (made on the first); false,
// logged, when their queue is full: the image then keeps its placeholder.
bool start_enlarging(Cache& cache, const Images& images, ImageHandle image, std::filesystem::path path,
                     vorn::Texture source, engine::render::Sampler sampler);
// `copy`, another image of the same picture with a sampler of its own, gets the enlargement
// too when `image` still waits for it.
void enlarge_also(const Cache& cache, const Images& images, ImageHandle image, ImageHandle copy,
                  engine::render::Sampler sampler);
// Enlargements of `cache` started and not yet put in place.
std::size_t enlarging(const Cache& cache);
// Puts every finished enlargement of `cache` in its images, without waiting; how many arrived.
std::size_t settle_enlarged(const Cache& cache, Images& images);
// Waits up to `limit` for every enlargement of `cache`, settling them: for tools and tests
// that need the final pixels. False when some are still under way.
bool finish_enlarging(const Cache& cache, Images& images, std::chrono::milliseconds limit);

// PreUpdate system: the finished enlargements into their images. The store is written only
// on a frame when something came.
void enlarged(engine::ecs::Res<Cache> cache, engine::ecs::ResMut<Images> images);

}  // namespace assets
