// Three-fold enlargement of interface pictures that have no high-resolution replacement:
// premultiplied Lanczos (radius 3) resize, unsharp mask (sigma 1.2, threshold 2), then
// back to straight alpha. A small separable filter of our own, and the cache of its results
// in the user folder, so a start enlarges only pictures that are new or changed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "vorn/texture.hpp"

namespace assets {

inline constexpr int UPSCALE = 3;
inline constexpr float LANCZOS_RADIUS = 3.0f;
inline constexpr float UNSHARP_SIGMA = 1.2f;
inline constexpr int UNSHARP_THRESHOLD = 2;

// w x h -> 3w x 3h. The input must hold w * h * 4 bytes.
vorn::Texture upscale3(const vorn::Texture& in);

// The steps, exposed for tests: resize by an integer factor with Lanczos-3, and sharpen.
vorn::Texture lanczos_resize(const vorn::Texture& in, int factor);
void unsharp(vorn::Texture& t, float sigma, int threshold);

// [SECTION] The cache: "cache/upscaled/<key>.up3" in the user folder, one file per source
// picture, holding the filter's version, the source's path, size and modification time and
// the enlarged pixels packed in runs of equal pixels (quick to read back at every start). A
// file that does not match them all, or does not read whole, counts as absent and is
// written anew.

inline constexpr std::uint32_t UPSCALE_FILTER_VERSION = 1;  // bump with any change to the filter

// What a cached picture must match of its source.
struct Source {
    std::string path;
    std::uint64_t size = 0;
    std::int64_t time = 0;  // modification time, in the file clock's ticks
    friend bool operator==(const Source&, const Source&) = default;
};
// The source's stamp, or none when it cannot be looked at.
std::optional<Source> source_stamp(const std::filesystem::path& file);
// The cache file of a source, relative to the user folder.
std::filesystem::path upscale_cache_file(const Source& s);
std::vector<std::uint8_t> encode_upscaled(const vorn::Texture& big, const Source& s);
std::optional<vorn::Texture> decode_upscaled(std::span<const std::uint8_t> bytes, const Source& s);
// The bytes of a cache file's head for `s`, and the whole length that head promises for an
// enlargement of w x h; none when the head is of another source, size or version.
std::size_t upscaled_head_size(const Source& s);
std::optional<std::uint64_t> upscaled_length(std::span<const std::uint8_t> head, const Source& s, std::uint32_t width,
                                             std::uint32_t height);

// Reads the first `n` bytes of a cache file (the whole of a shorter one); none when it cannot.
using ReadFirst = std::function<std::optional<std::vector<std::uint8_t>>(std::uint64_t n)>;
// The enlargement of `s`, w x h, kept in the cache file `name` of `size` bytes: its head is
// read (`head`) and checked first, and the file is read whole (`whole`) only when it is
// exactly as long as the head says, so a swollen or foreign file costs a few bytes, never a
// read of all it holds. None when it does not match.
std::optional<vorn::Texture> read_upscaled(std::string_view name, std::uint64_t size, const ReadFirst& head,
                                           const ReadFirst& whole, const Source& s, std::uint32_t w, std::uint32_t h);

// upscale3 of the picture read from `file`, from the cache when it holds it; else enlarged
// and kept (a failed write is logged and the picture still returned).
vorn::Texture upscale3_cached(const std::filesystem::path& file, const vorn::Texture& in);

}  // namespace assets
