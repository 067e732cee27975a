// Decoding of the game's two texture formats: OZJ (a JPEG behind a 24-byte prefix) and OZT
// (a 32-bit TGA behind a 4-byte prefix, raw or run-length), to plain RGBA pixels.
// Also decodes plain PNG/JPEG pictures (high-resolution replacements). Uses stb_image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vorn {

// Largest picture any decoder here will allocate: 8192 x 8192 RGBA (256 MiB). Sizes read
// from a file are checked against it in 64 bits before anything is allocated.
inline constexpr std::uint64_t MAX_TEXTURE_BYTES = 8192ull * 8192ull * 4ull;

// A decoded picture: 8-bit RGBA, rows top to bottom without padding.
struct Texture {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes
    bool alpha = false;              // the file carries its own alpha (OZT, PNG replacements)
};

// Expands run-length TGA pixel data (4-byte pixels) to exactly `wanted` bytes; none when
// the data ends first or a packet is cut short. Output beyond `wanted` is dropped.
std::optional<std::vector<std::uint8_t>> untga_rle(std::span<const std::uint8_t> data,
                                                   std::size_t wanted);

// OZJ file bytes -> picture (alpha false); none when short or undecodable.
std::optional<Texture> decode_ozj(std::span<const std::uint8_t> file);
// OZT file bytes -> picture (alpha true); none for anything but 32-bit pixels, short data
// or a zero size.
std::optional<Texture> decode_ozt(std::span<const std::uint8_t> file);
// Dispatches on a file extension (any case, without the dot): "ozj" or "ozt"; else none.
std::optional<Texture> decode_texture(std::span<const std::uint8_t> file, std::string_view ext);
// Any picture stb_image knows (PNG, JPEG, ...) -> RGBA, rows as stored; alpha true.
std::optional<Texture> decode_picture(std::span<const std::uint8_t> file);

// Reads (through vorn::read, overlay first) and decodes a texture file by its extension.
std::optional<Texture> load_texture(const std::filesystem::path& path);

// Reverses the order of the rows in place.
void flip_rows(Texture& t);

}  // namespace vorn
