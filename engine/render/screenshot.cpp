// PNG and JPEG encoding through stb_image_write into memory; files are written through a
// temporary and a rename, so a failed write never leaves half a picture.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#define STB_IMAGE_RESIZE_IMPLEMENTATION
// The header reads this when it is included, so it must stand above the include. It sets the
// filter for calls that leave the choice to the library; resize_rgb names its own.
#define STBIR_DEFAULT_FILTER_DOWNSAMPLE STBIR_FILTER_TRIANGLE
#include <stb_image_resize.h>

#include "engine/render/screenshot.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <fstream>

namespace engine::render {

namespace {

// Output callback for stb_image_write: ctx is the caller's vector. The writer may hand over one
// picture in several pieces, so each piece goes on the end.
void append(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(ctx);
    auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// Returns an empty string when the size and the buffer agree, otherwise the error text. The 65535
// limit is the largest side a JPEG header can hold, and it keeps the later casts to int in range.
std::string check(uint32_t w, uint32_t h, std::span<const uint8_t> rgba) {
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return fmt::format("bad image size {}x{}", w, h);
    // Widened before multiplying: 65535 x 65535 x 4 is over 17 billion and would wrap in 32 bits.
    // A 2x2 picture must come with exactly 16 bytes.
    if (uint64_t(w) * h * 4 != rgba.size()) return fmt::format("{} bytes for {}x{}", rgba.size(), w, h);
    return {};
}

}  // namespace

std::expected<std::vector<uint8_t>, std::string> encode_png(uint32_t w, uint32_t h, std::span<const uint8_t> rgba) {
    if (auto e = check(w, h, rgba); !e.empty()) return std::unexpected(e);
    std::vector<uint8_t> out;
    // The last argument is the row stride in bytes; rows follow each other without padding.
    if (!stbi_write_png_to_func(append, &out, int(w), int(h), 4, rgba.data(), int(w * 4)))
        return std::unexpected(std::string("png encoding failed"));
    return out;
}

std::expected<std::vector<uint8_t>, std::string> encode_jpeg(uint32_t w, uint32_t h, std::span<const uint8_t> rgba,
                                                             int quality) {
    if (auto e = check(w, h, rgba); !e.empty()) return std::unexpected(e);
    std::vector<uint8_t> rgb(size_t(w) * h * 3);
    // Pixel 2, for example, moves from bytes 8..10 to bytes 6..8; byte 11, its alpha, is skipped.
    for (size_t i = 0, j = 0; i < rgba.size(); i += 4, j += 3) {
        rgb[j] = rgba[i];
        rgb[j + 1] = rgba[i + 1];
        rgb[j + 2] = rgba[i + 2];
    }
    std::vector<uint8_t> out;
    // Out-of-range qualities are pulled in rather than refused: 0 becomes 1 and 250 becomes 100.
    // Unclamped, stb would take 0 as its own default quality.
    if (!stbi_write_jpg_to_func(append, &out, int(w), int(h), 3, rgb.data(), std::clamp(quality, 1, 100)))
        return std::unexpected(std::string("jpeg encoding failed"));
    return out;
}

std::expected<std::vector<uint8_t>, std::string> encode_jpeg_rgb(uint32_t w, uint32_t h, std::span<const uint8_t> rgb,
                                                                 int quality) {
    // Limits as in check, which cannot serve here because it counts four bytes a pixel.
    if (w == 0 || h == 0 || w > 65535 || h > 65535) return std::unexpected(fmt::format("bad image size {}x{}", w, h));
    if (uint64_t(w) * h * 3 != rgb.size()) return std::unexpected(fmt::format("{} bytes for {}x{}", rgb.size(), w, h));
    std::vector<uint8_t> out;
    if (!stbi_write_jpg_to_func(append, &out, int(w), int(h), 3, rgb.data(), std::clamp(quality, 1, 100)))
        return std::unexpected(std::string("jpeg encoding failed"));
    return out;
}

std::expected<std::vector<uint8_t>, std::string> resize_rgb(uint32_t w, uint32_t h, std::span<const uint8_t> rgb,
                                                            uint32_t tw, uint32_t th) {
    if (w == 0 || h == 0 || tw == 0 || th == 0 || w > 65535 || h > 65535 || tw > 65535 || th > 65535)
        return std::unexpected(fmt::format("bad image size {}x{} to {}x{}", w, h, tw, th));
    if (uint64_t(w) * h * 3 != rgb.size()) return std::unexpected(fmt::format("{} bytes for {}x{}", rgb.size(), w, h));
    // Nothing to scale, so the caller gets an unfiltered copy.
    if (tw == w && th == h) return std::vector<uint8_t>(rgb.begin(), rgb.end());
    std::vector<uint8_t> out(size_t(tw) * th * 3);
    // A stride of 0 means tightly packed rows. The linear colour space makes the filter average
    // the stored bytes as they are, with no sRGB decoding.
    if (!stbir_resize_uint8_generic(rgb.data(), int(w), int(h), 0, out.data(), int(tw), int(th), 0, 3,
                                    STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_TRIANGLE,
                                    STBIR_COLORSPACE_LINEAR, nullptr))
        return std::unexpected(std::string("scaling failed"));
    return out;
}

// Encoding finishes before any file is opened, so an unknown extension or a bad size leaves the
// disk untouched.
std::expected<void, std::string> save_image(const std::filesystem::path& path, uint32_t w, uint32_t h,
                                            std::span<const uint8_t> rgba) {
    std::string ext = path.extension().string();
    // The unsigned char parameter matters: tolower is undefined for negative values other than
    // EOF.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    std::expected<std::vector<uint8_t>, std::string> bytes;
    if (ext == ".png")
        bytes = encode_png(w, h, rgba);
    else if (ext == ".jpg" || ext == ".jpeg")
        bytes = encode_jpeg(w, h, rgba);
    else
        return std::unexpected(fmt::format("{}: unknown image kind", path.string()));
    if (!bytes) return std::unexpected(fmt::format("{}: {}", path.string(), bytes.error()));
    std::filesystem::path tmp = path;
    // Appended to the whole name, so shot.png gives shot.png.tmp in the same directory, and the
    // rename stays within one file system.
    tmp += ".tmp";
    std::error_code ec;
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(bytes->data()), std::streamsize(bytes->size()));
        f.close();  // the last bytes reach the disk here; a full disk shows only now
        // A failed open, write or close each leaves the stream in a failed state, so this one test
        // covers all three.
        if (!f) {
            std::filesystem::remove(tmp, ec);
            return std::unexpected(fmt::format("{}: cannot write", tmp.string()));
        }
    }
    // Runs after the stream is closed, and replaces a picture already at the path.
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ec);
        return std::unexpected(fmt::format("{}: cannot rename into place", path.string()));
    }
    return {};
}

}  // namespace engine::render
