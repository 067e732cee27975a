// Terrain planes, attribute files, the server walk map and object files: decoding from
// byte spans and the run-time attribute edits. Reading the files is in loaders.cpp.
#include "vorn/terrain.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/bytes.hpp"

namespace vorn {

namespace {

// Turns unscrambled bytes into the per-cell planes of a world, then answers height queries and
// flag edits on them. assemble drives the decoding and gives nothing when the heights or the map
// are too short. The planes share the index x + 256 * y. attr and attr_kept start equal and can
// drift apart: set_attr always writes attr but attr_kept only for bit 0x08, and server walk bytes
// replace attr alone.
constexpr std::size_t MAP_LAYER1 = 2;
constexpr std::size_t MAP_LAYER2 = MAP_LAYER1 + CELLS;
constexpr std::size_t MAP_ALPHA = MAP_LAYER2 + CELLS;
constexpr std::size_t HEIGHT24_HEAD = 58;
// 2 bytes of kind, 12 of position, 12 of angles and 4 of scale, as decode_objects reads them.
constexpr std::size_t OBJ_RECORD = 30;

// Checks no bounds: the caller must make sure that at + CELLS bytes exist, as assemble does.
std::vector<std::uint8_t> plane(std::span<const std::uint8_t> b, std::size_t at) {
    return {b.begin() + static_cast<std::ptrdiff_t>(at),
            b.begin() + static_cast<std::ptrdiff_t>(at + CELLS)};
}

// x / 100 clamped to 0..254; NaN counts as the low edge.
float cell_coord(float x) {
    const float u = x / 100.0f;
    // std::clamp would let a NaN through, and height_at's cast of it to an index would be
    // undefined.
    if (std::isnan(u)) return 0.0f;
    return std::clamp(u, 0.0f, 254.0f);
}

}  // namespace

float height24(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2) {
    // 24 bits fit a float exactly, so nothing is rounded: bytes 0, 2, 0 give 512 - 500 = 12.
    const std::int32_t v = (std::int32_t{b0} << 16) | (std::int32_t{b1} << 8) | b2;
    return static_cast<float>(v - 500);
}

std::optional<std::vector<float>> decode_heights(std::span<const std::uint8_t> file) {
    std::vector<float> h(CELLS);
    // Tested first, since a file of this length also passes the minimum below and would be read as
    // one byte per cell.
    if (file.size() == HEIGHT24_FILE) {
        for (std::size_t i = 0; i < CELLS; ++i) {
            const std::size_t at = HEIGHT24_HEAD + 3 * i;
            h[i] = height24(file[at], file[at + 1], file[at + 2]);
        }
        return h;
    }
    if (file.size() < CELLS) return std::nullopt;
    // Counting from the end skips a header of any length; a byte of 200 gives 300.0.
    const auto cells = file.last(CELLS);
    for (std::size_t i = 0; i < CELLS; ++i) h[i] = static_cast<float>(cells[i]) * 1.5f;
    return h;
}

std::vector<glm::vec3> decode_light(const std::optional<Texture>& picture) {
    std::vector<glm::vec3> light(CELLS, glm::vec3{1.0f});
    // In 32 bits, 65,536 x 65,537 would wrap round to exactly CELLS, hence the 64-bit product.
    if (!picture || std::uint64_t{picture->width} * picture->height != CELLS ||
        picture->rgba.size() < CELLS * 4)
        return light;
    // Plane row 0 is the picture's last row.
    for (std::size_t y = 0; y < 256; ++y) {
        for (std::size_t x = 0; x < 256; ++x) {
            const std::size_t src = ((255 - y) * 256 + x) * 4;
            const auto& p = picture->rgba;
            light[x + 256 * y] = {p[src] / 255.0f, p[src + 1] / 255.0f, p[src + 2] / 255.0f};
        }
    }
    return light;
}

std::optional<Terrain> Terrain::assemble(std::span<const std::uint8_t> height_file,
                                         const std::optional<Texture>& light,
                                         std::span<const std::uint8_t> map,
                                         std::vector<std::uint8_t> attr) {
    auto height = decode_heights(height_file);
    if (!height || map.size() < MAP_ALPHA + CELLS) return std::nullopt;
    Terrain t;
    t.height = std::move(*height);
    t.light = decode_light(light);
    t.layer1 = plane(map, MAP_LAYER1);
    t.layer2 = plane(map, MAP_LAYER2);
    t.alpha = plane(map, MAP_ALPHA);
    // Copied before the move on the next line empties the source.
    t.attr_kept = attr;
    t.attr = std::move(attr);
    return t;
}

float Terrain::height_at(float x, float y) const {
    if (height.size() < CELLS) return 0.0f;
    // The cap of 254 keeps the far corner in range: the largest i + 257 is 65,278 + 257 = 65,535.
    // x = 250 gives column 2 and fu = 0.5.
    const float u = cell_coord(x), v = cell_coord(y);
    const float fu0 = std::floor(u), fv0 = std::floor(v);
    // u and v lie in 0..254 here, so the casts are in range.
    const std::size_t i = static_cast<std::size_t>(fu0) + 256 * static_cast<std::size_t>(fv0);
    const float fu = u - fu0, fv = v - fv0;
    const float h0 = height[i] + fu * (height[i + 1] - height[i]);
    const float h1 = height[i + 256] + fu * (height[i + 257] - height[i + 256]);
    return h0 + fv * (h1 - h0);
}

void Terrain::set_attr(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                       std::uint8_t bits, bool on) {
    y1 = std::max(y1, 0);
    y2 = std::min(y2, 255);
    x1 = std::max(x1, 0);
    x2 = std::min(x2, 255);
    // A rectangle wholly outside the world ends up inverted by the clamping, as x1 = 300 against
    // x2 = 255, and changes nothing.
    if (y2 < y1 || x2 < x1) return;
    auto apply = [&](std::vector<std::uint8_t>& p) {
        for (std::int32_t y = y1; y <= y2; ++y) {
            for (std::int32_t x = x1; x <= x2; ++x) {
                const auto i = static_cast<std::size_t>(x + 256 * y);
                // attr keeps whatever length its file had, so cells past its end are skipped.
                if (i >= p.size()) continue;
                p[i] = on ? std::uint8_t(p[i] | bits) : std::uint8_t(p[i] & ~bits);
            }
        }
    };
    apply(attr);
    // Every bit passed goes into attr_kept here, not just 0x08, and clearing counts as a change
    // too.
    if (bits & 0x08) {
        apply(attr_kept);
        changed = true;
    }
}

bool Terrain::use_server_walk_bytes(std::span<const std::uint8_t> file) {
    if (file.size() < WALK_MAP_MIN) return false;
    attr.assign(file.begin() + 3, file.begin() + 3 + static_cast<std::ptrdiff_t>(CELLS));
    return true;
}

std::optional<std::vector<std::uint8_t>> decode_att(std::span<const std::uint8_t> plain) {
    if (plain.size() < 4) return std::nullopt;
    // The wide form has two bytes per cell and keeps the first of each pair; other lengths are
    // taken whole after the 4-byte head.
    if (plain.size() == ATT_WIDE_FILE) {
        std::vector<std::uint8_t> cells(CELLS);
        for (std::size_t i = 0; i < CELLS; ++i) cells[i] = plain[4 + 2 * i];
        return cells;
    }
    return std::vector<std::uint8_t>(plain.begin() + 4, plain.end());
}

std::optional<std::vector<MapObj>> decode_objects(std::span<const std::uint8_t> plain) {
    bytes::Reader r(plain);
    const auto version = r.u8();
    r.skip(1);
    const auto n = r.i16le();
    if (!version || !n || *version >= std::size(OBJ_EXTRA) || *n < 0) return std::nullopt;
    const std::size_t extra = OBJ_EXTRA[*version];
    // This one check covers the unchecked dereferences below: two records of version 3 need 2 *
    // (30 + 15) = 90 bytes. Bytes left over are ignored.
    if (std::uint64_t(*n) * (OBJ_RECORD + extra) > r.left()) return std::nullopt;
    std::vector<MapObj> out(static_cast<std::size_t>(*n));
    // Braces evaluate left to right, so x, y and z are read in file order; parentheses would not
    // promise that.
    auto vec3 = [&r] { return glm::vec3{*r.f32le(), *r.f32le(), *r.f32le()}; };
    for (auto& o : out) {
        o.kind = *r.i16le();
        o.position = vec3();
        o.angles = vec3();
        o.scale = *r.f32le();
        r.skip(extra);
    }
    return out;
}

}  // namespace vorn
