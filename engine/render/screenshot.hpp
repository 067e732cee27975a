// Screenshot encoding: RGBA8 pixels (top row first) to PNG or JPEG bytes through
// stb_image_write, and to a file chosen by its extension.
#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine::render {

[[nodiscard]] std::expected<std::vector<uint8_t>, std::string> encode_png(uint32_t width, uint32_t height,
                                                            std::span<const uint8_t> rgba);
// Alpha is dropped; quality 1..100.
[[nodiscard]] std::expected<std::vector<uint8_t>, std::string> encode_jpeg(uint32_t width, uint32_t height,
                                                             std::span<const uint8_t> rgba, int quality = 90);
// The same from RGB8 pixels.
[[nodiscard]] std::expected<std::vector<uint8_t>, std::string> encode_jpeg_rgb(uint32_t width, uint32_t height,
                                                                 std::span<const uint8_t> rgb, int quality);
// RGB8 pixels scaled to `to_width` x `to_height` with a triangle (bilinear) filter.
[[nodiscard]] std::expected<std::vector<uint8_t>, std::string> resize_rgb(uint32_t width, uint32_t height,
                                                            std::span<const uint8_t> rgb, uint32_t to_width,
                                                            uint32_t to_height);
// ".png" or ".jpg"/".jpeg" (any case); writes through a temporary file renamed over the target.
[[nodiscard]] std::expected<void, std::string> save_image(const std::filesystem::path& path, uint32_t width, uint32_t height,
                                            std::span<const uint8_t> rgba);

}  // namespace engine::render
