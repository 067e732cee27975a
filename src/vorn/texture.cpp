// OZJ and OZT decoding. The JPEG/PNG decoder is stb_image, compiled here with static
// linkage so no other module's copy of it can clash, and limited to JPEG and PNG. The
// packaged stb_image trusts things a crafted file can lie about (Huffman tables of a JPEG,
// chunk lengths of a PNG), so those are checked here before it sees the bytes.
#include "vorn/texture.hpp"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// stb_image's own buffers are capped too: nothing it asks for may exceed the largest
// picture plus room for its working rows.
constexpr std::size_t STB_ALLOC_CAP = vorn::MAX_TEXTURE_BYTES + (16u << 20);
void* stb_malloc(std::size_t n) { return n <= STB_ALLOC_CAP ? std::malloc(n) : nullptr; }
void* stb_realloc(void* p, std::size_t n) { return n <= STB_ALLOC_CAP ? std::realloc(p, n) : nullptr; }
}  // namespace

#define STBI_MALLOC(n) stb_malloc(n)
#define STBI_REALLOC(p, n) stb_realloc(p, n)
#define STBI_FREE(p) std::free(p)
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 8192
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include "engine/base/bytes.hpp"

namespace vorn {

namespace {

constexpr std::size_t OZJ_PREFIX = 24;
constexpr std::size_t OZJ_FLIP_BYTE = 17;
constexpr std::size_t OZT_PIXELS = 22;

// Bytes of a w x h RGBA picture, or none above the cap (computed in 64 bits).
std::optional<std::size_t> rgba_bytes(std::uint64_t w, std::uint64_t h) {
    if (w == 0 || h == 0) return std::nullopt;
    const std::uint64_t n = w * h * 4;
    if (n > MAX_TEXTURE_BYTES) return std::nullopt;
    return static_cast<std::size_t>(n);
}

std::size_t be16(std::span<const std::uint8_t> b, std::size_t at) {
    return (std::size_t{b[at]} << 8) | b[at + 1];
}

// Every Huffman table of every DHT segment holds at most 256 codes and lies inside its
// segment, and every scan uses only tables defined before it. (The packaged decoder writes
// past its fixed tables on the first and reads uninitialised ones on the second.) Markers
// are found as stb_image finds them, fill bytes 0xFF included, from the first byte on.
bool jpeg_tables_sound(std::span<const std::uint8_t> b) {
    bool dc[4] = {}, ac[4] = {};
    bool progressive = false;
    std::size_t i = 0;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) {  // entropy-coded data between markers
            ++i;
            continue;
        }
        const std::uint8_t m = b[i + 1];
        if (m == 0xFF) {
            ++i;
            continue;
        }
        if (m == 0x00 || m == 0x01 || (m >= 0xD0 && m <= 0xD8)) {
            i += 2;
            continue;
        }
        if (m == 0xD9) return true;
        const std::size_t len = be16(b, i + 2);
        const std::size_t end = i + 2 + len;
        if (len < 2 || end > b.size()) return false;
        if (m == 0xC2) progressive = true;
        if (m == 0xC4) {
            std::size_t p = i + 4;
            while (p < end) {
                if (end - p < 17) return false;
                std::size_t n = 0;
                for (std::size_t k = 1; k <= 16; ++k) n += b[p + k];
                if (n > 256 || end - p - 17 < n) return false;
                const std::size_t th = b[p] & 15;
                if (th > 3) return false;
                ((b[p] >> 4) == 0 ? dc : ac)[th] = true;
                p += 17 + n;
            }
        }
        if (m == 0xDA) {
            if (len < 3) return false;
            const std::size_t ns = b[i + 4];
            if (len < 6 + 2 * ns) return false;
            const std::size_t spectral = i + 5 + 2 * ns;
            const bool dc_first = b[spectral] == 0 && (b[spectral + 2] >> 4) == 0;
            const bool needs_dc = !progressive || dc_first;
            const bool needs_ac = !progressive || b[spectral] != 0;
            for (std::size_t c = 0; c < ns; ++c) {
                const std::size_t td = b[i + 6 + 2 * c] >> 4, ta = b[i + 6 + 2 * c] & 15;
                if (td > 3 || ta > 3) return false;
                if ((needs_dc && !dc[td]) || (needs_ac && !ac[ta])) return false;
            }
        }
        i = end;
    }
    return true;
}

// Every chunk's declared length fits in what is left of the file (stb_image would
// otherwise grow its buffer to the declared size first).
bool png_chunks_fit(std::span<const std::uint8_t> b) {
    std::size_t i = 8;
    while (i + 8 <= b.size()) {
        const std::uint64_t len = *bytes::be<std::uint32_t>(b, i);
        if (len + 12 > b.size() - i) return false;
        if (b[i + 4] == 'I' && b[i + 5] == 'E' && b[i + 6] == 'N' && b[i + 7] == 'D') return true;
        i += 12 + static_cast<std::size_t>(len);
    }
    return true;
}

bool safe_for_stb(std::span<const std::uint8_t> b) {
    static constexpr std::uint8_t PNG[] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (b.size() >= 8 && std::equal(std::begin(PNG), std::end(PNG), b.begin())) return png_chunks_fit(b);
    if (!b.empty() && b[0] == 0xFF) return jpeg_tables_sound(b);  // stb_image skips fill bytes
    return true;  // stb_image refuses it
}

}  // namespace

void flip_rows(Texture& t) {
    const std::size_t row = std::size_t{t.width} * 4;
    if (row == 0 || t.rgba.size() < row * t.height) return;
    for (std::uint32_t y = 0; y < t.height / 2; ++y) {
        auto a = t.rgba.begin() + static_cast<std::ptrdiff_t>(y * row);
        auto b = t.rgba.begin() + static_cast<std::ptrdiff_t>((t.height - 1 - y) * row);
        std::swap_ranges(a, a + static_cast<std::ptrdiff_t>(row), b);
    }
}

std::optional<std::vector<std::uint8_t>> untga_rle(std::span<const std::uint8_t> data,
                                                   std::size_t wanted) {
    std::vector<std::uint8_t> out;
    if (wanted == 0) return out;
    // A run packet of 5 bytes yields at most 512 bytes, so the data bounds the output.
    out.reserve(std::min<std::uint64_t>(wanted, std::uint64_t{data.size()} * 103));
    std::size_t at = 0;
    while (at < data.size()) {
        const std::uint8_t h = data[at];
        const std::size_t count = std::size_t{h & 0x7Fu} + 1;
        if (h >= 128) {
            if (data.size() - at < 5) return std::nullopt;
            const auto px = data.subspan(at + 1, 4);
            for (std::size_t i = 0; i < count; ++i) out.insert(out.end(), px.begin(), px.end());
            at += 5;
        } else {
            const std::size_t n = count * 4;
            if (data.size() - at - 1 < n) return std::nullopt;
            const auto px = data.subspan(at + 1, n);
            out.insert(out.end(), px.begin(), px.end());
            at += n + 1;
        }
        if (out.size() >= wanted) {
            out.resize(wanted);
            return out;
        }
    }
    return std::nullopt;
}

std::optional<Texture> decode_picture(std::span<const std::uint8_t> file) {
    if (file.empty() || file.size() > static_cast<std::size_t>(INT32_MAX)) return std::nullopt;
    const auto* p = reinterpret_cast<const stbi_uc*>(file.data());
    const int len = static_cast<int>(file.size());
    int w = 0, h = 0, comp = 0;
    if (!safe_for_stb(file)) return std::nullopt;
    // Check the declared size before stb_image allocates for it.
    if (!stbi_info_from_memory(p, len, &w, &h, &comp)) return std::nullopt;
    if (w <= 0 || h <= 0 || !rgba_bytes(std::uint64_t(w), std::uint64_t(h))) return std::nullopt;
    stbi_uc* px = stbi_load_from_memory(p, len, &w, &h, &comp, 4);
    if (!px) return std::nullopt;
    const auto n = rgba_bytes(std::uint64_t(w), std::uint64_t(h));
    if (!n) {
        stbi_image_free(px);
        return std::nullopt;
    }
    Texture t;
    t.width = static_cast<std::uint32_t>(w);
    t.height = static_cast<std::uint32_t>(h);
    t.rgba.assign(px, px + *n);
    t.alpha = true;
    stbi_image_free(px);
    return t;
}

std::optional<Texture> decode_ozj(std::span<const std::uint8_t> file) {
    if (file.size() < OZJ_PREFIX) return std::nullopt;
    auto t = decode_picture(file.subspan(OZJ_PREFIX));
    if (!t) return std::nullopt;
    if (file[OZJ_FLIP_BYTE] == 0) flip_rows(*t);
    t->alpha = false;
    return t;
}

std::optional<Texture> decode_ozt(std::span<const std::uint8_t> file) {
    if (file.size() < 21 || file[20] != 32) return std::nullopt;
    const auto w = *bytes::le<std::uint16_t>(file, 16);
    const auto h = *bytes::le<std::uint16_t>(file, 18);
    const auto n = rgba_bytes(w, h);
    if (!n) return std::nullopt;
    const auto data = file.size() > OZT_PIXELS ? file.subspan(OZT_PIXELS)
                                               : std::span<const std::uint8_t>{};
    Texture t;
    t.width = w;
    t.height = h;
    t.alpha = true;
    if (file[6] == 10) {
        auto px = untga_rle(data, *n);
        if (!px) return std::nullopt;
        t.rgba = std::move(*px);
    } else {
        if (data.size() < *n) return std::nullopt;
        t.rgba.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(*n));
    }
    for (std::size_t i = 0; i < *n; i += 4) std::swap(t.rgba[i], t.rgba[i + 2]);
    flip_rows(t);
    return t;
}

std::optional<Texture> decode_texture(std::span<const std::uint8_t> file, std::string_view ext) {
    if (ext.size() != 3) return std::nullopt;
    std::string e(ext);
    for (auto& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (e == "ozj") return decode_ozj(file);
    if (e == "ozt") return decode_ozt(file);
    return std::nullopt;
}

}  // namespace vorn
