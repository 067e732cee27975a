// The map pictures and the marks file: grids drawn as pictures, the 45-degree turn with its
// alpha-weighted bilinear sampling, and the scrambled records of the marks file.
#include "mapview/picture.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/base/bytes.hpp"
#include "engine/base/text.hpp"
#include "vocab/world/map.hpp"
#include "vorn/files.hpp"
#include "vorn/scramble.hpp"

namespace mapview {

// Compares whole names exactly, case included. prepare applies it after read_marks, which returns
// the names unfiltered.
bool dropped(std::string_view name) { return std::ranges::find(DROPPED_NAMES, name) != DROPPED_NAMES.end(); }

// prepare compares this number with MiniMap::world to decide whether to remake the picture, so
// maps with the same folder share one.
std::uint32_t world_folder(const world::Map& map) {
    return (map.number == 82 || map.number == 83) ? map.number : map.info.world;
}

// [SECTION] Grid pictures

namespace {

constexpr std::int32_t GRID = 256;

// Halving with rounding toward minus infinity, so pixel -1 lies on tile -1.
constexpr std::int32_t half(std::int32_t v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }

// Does no bounds check: r and c must lie in 0 .. 511. Row 1, column 2 starts at byte (512 + 2) * 4
// = 2056.
void put(Bytes& out, std::int32_t r, std::int32_t c, const Rgba& colour) {
    std::copy(colour.begin(), colour.end(), out.begin() + (std::size_t(r) * GRID_PICTURE + std::size_t(c)) * 4);
}

// The walk byte of tile (x, y), none when the tile is outside the grid or past its bytes.
std::optional<std::uint8_t> walk_byte(std::span<const std::uint8_t> walk, std::int32_t x, std::int32_t y) {
    // Must come before the index is formed: tile (-1, 1) would otherwise give index 255, the far
    // end of row 0.
    if (x < 0 || y < 0 || x >= GRID || y >= GRID) return std::nullopt;
    const std::size_t i = std::size_t(y) * GRID + std::size_t(x);
    if (i >= walk.size()) return std::nullopt;
    return walk[i];
}

// A missing byte counts as closed, which is what gives open tiles on the grid's border an edge.
bool open(std::optional<std::uint8_t> b) { return b && *b <= 1; }

}  // namespace

Bytes walk_picture(std::span<const std::uint8_t> walk) {
    constexpr auto SIDE_PX = std::int32_t(GRID_PICTURE);
    Bytes out(std::size_t(GRID_PICTURE) * GRID_PICTURE * 4, 0);
    for (std::int32_t r = 0; r < SIDE_PX; ++r)
        for (std::int32_t c = 0; c < SIDE_PX; ++c) {
            const auto own = walk_byte(walk, half(r), half(c));
            if (!open(own)) continue;
            bool edge = false;
            // Neighbours are taken in pixels, not tiles, so the outline is one pixel thick: with
            // tile column 11 closed, tile column 10 (pixels 20 and 21) gets the edge colour on
            // pixel 21 only.
            for (std::int32_t dr = -1; dr <= 1 && !edge; ++dr)
                for (std::int32_t dc = -1; dc <= 1 && !edge; ++dc)
                    edge = !open(walk_byte(walk, half(r + dr), half(c + dc)));
            // Inner tiles of byte 1 get no colour and stay transparent; only byte 0 gets the
            // stripes.
            if (edge) put(out, r, c, WALK_EDGE);
            else if (*own == 0) put(out, r, c, c % 2 == 0 ? WALK_EVEN : WALK_ODD);
        }
    return out;
}

// Edges are decided per tile here, so the outline is a whole tile, two pixels, thick. Tiles
// missing from a short grid count as out of range.
Bytes roam_picture(const std::vector<bool>& in_range) {
    const auto in = [&](std::int32_t x, std::int32_t y) {
        if (x < 0 || y < 0 || x >= GRID || y >= GRID) return false;
        const std::size_t i = std::size_t(y) * GRID + std::size_t(x);
        return i < in_range.size() && in_range[i];
    };
    Bytes out(std::size_t(GRID_PICTURE) * GRID_PICTURE * 4, 0);
    for (std::int32_t x = 0; x < GRID; ++x)
        for (std::int32_t y = 0; y < GRID; ++y) {
            if (!in(x, y)) continue;
            bool edge = false;
            for (std::int32_t dx = -1; dx <= 1; ++dx)
                for (std::int32_t dy = -1; dy <= 1; ++dy) edge = edge || !in(x + dx, y + dy);
            // Tile (x, y) covers rows 2x, 2x + 1 and columns 2y, 2y + 1.
            for (std::int32_t r = 2 * x; r < 2 * x + 2; ++r)
                for (std::int32_t c = 2 * y; c < 2 * y + 2; ++c) put(out, r, c, edge ? ROAM_EDGE : ROAM_FILL);
        }
    return out;
}

// [SECTION] The turn

Bytes rotate(std::span<const std::uint8_t> rgba, std::uint32_t w, std::uint32_t h) {
    Bytes out(std::size_t(TURNED) * TURNED * 4, 0);
    if (w == 0 || h == 0) return out;
    const float width = float(w);
    const auto rows = std::int64_t(h), cols = std::int64_t(w);
    float a_sum = 0;
    float c_sum[3] = {0, 0, 0};
    // Adds one source pixel (row k, column m) to the sums, its colour weighted by alpha so that
    // transparent pixels don't tint their neighbours. Pixels outside the source add nothing, which
    // fades the picture's border.
    const auto sample = [&](std::int64_t k, std::int64_t m, float weight) {
        if (k < 0 || m < 0 || k >= rows || m >= cols) return;
        const std::size_t at = (std::size_t(k) * std::size_t(w) + std::size_t(m)) * 4;
        if (at + 3 >= rgba.size()) return;
        const float wa = weight * float(rgba[at + 3]);
        a_sum += wa;
        for (int ch = 0; ch < 3; ++ch) c_sum[ch] += wa * float(rgba[at + std::size_t(ch)]);
    };
    for (std::uint32_t i = 0; i < TURNED; ++i) {
        // Works in virtual units at zoom 1: 0.5524272 is SIDE / 2048, 565.6854 is half of SIDE,
        // and 4.4194174 below is twice STEP.
        const float y = (float(i) + 0.5f) * 0.5524272f - 565.6854f;
        // Only the columns inside the diamond's row are visited (a column either side of the
        // bounds, which the exact test below decides).
        const float lo = std::max(-4.4194174f - y, y - 4.4194174f) / 0.5524272f - 0.5f;
        const float hi = std::min(257 * 4.4194174f - y, 257 * 4.4194174f + y) / 0.5524272f - 0.5f;
        // Clamped before the cast because converting a negative float to an unsigned integer is
        // undefined.
        const auto first = std::uint32_t(std::clamp(std::floor(lo) - 1, 0.0f, float(TURNED)));
        const auto last = std::uint32_t(std::clamp(std::ceil(hi) + 1, 0.0f, float(TURNED)));
        for (std::uint32_t j = first; j < last; ++j) {
            const float x = (float(j) + 0.5f) * 0.5524272f;
            const float u = (x + y) / 4.4194174f;
            const float v = (x - y) / 4.4194174f;
            // One tile beyond the grid is let through so that pixels just outside can still blend
            // with the outermost source pixels.
            if (u < -1 || u >= 257 || v < -1 || v >= 257) continue;
            // The 0.5 shift puts whole numbers on source pixel centres: at width 512, u = 10.25
            // gives a = 20, row 20 alone, while u = 10 gives 19.5, an even mix of rows 19 and 20.
            const float a = u * width / 256 - 0.5f;
            const float b = v * width / 256 - 0.5f;
            // floor, not truncation: a = -0.25 must give row -1 and fraction 0.75, or the weights
            // would go negative.
            const float kf = std::floor(a), mf = std::floor(b);
            const float fa = a - kf, fb = b - mf;
            const auto k = std::int64_t(kf), m = std::int64_t(mf);
            a_sum = 0;
            c_sum[0] = c_sum[1] = c_sum[2] = 0;
            sample(k, m, (1 - fb) * (1 - fa));
            sample(k, m + 1, fb * (1 - fa));
            sample(k + 1, m, fa * (1 - fb));
            sample(k + 1, m + 1, fb * fa);
            // Such an alpha would round to 0; skipping it also keeps the division below away from
            // zero.
            if (a_sum < 0.5f) continue;
            std::uint8_t* px = &out[(std::size_t(i) * TURNED + j) * 4];
            // Dividing by the alpha sum undoes the weighting: an opaque red of 200 mixed evenly
            // with a transparent pixel gives 25500 / 127.5 = 200, at alpha 128.
            for (int ch = 0; ch < 3; ++ch) px[ch] = std::uint8_t(std::min(std::round(c_sum[ch] / a_sum), 255.0f));
            px[3] = std::uint8_t(std::min(std::round(a_sum), 255.0f));
        }
    }
    return out;
}

// [SECTION] The marks file

std::vector<Mark> parse_marks(std::span<const std::uint8_t> file) {
    std::vector<Mark> out;
    const std::size_t records = std::min(file.size() / MARK_RECORD, MARK_RECORDS);
    for (std::size_t r = 0; r < records; ++r) {
        // Each record is decoded by itself because the key restarts there; 116 is not a multiple
        // of three, so one run over the file would lose step at the second record.
        const Bytes rec = vorn::xor3(file.subspan(r * MARK_RECORD, MARK_RECORD));
        const std::uint8_t kind = rec[0];
        if (kind == 0) break;
        // Skipped records still count toward the 100 looked at.
        if (kind != 1 && kind != 2) continue;
        const auto x = *bytes::le<std::int32_t>(rec, 4);
        const auto y = *bytes::le<std::int32_t>(rec, 8);
        const auto angle = *bytes::le<std::int32_t>(rec, 12);
        const auto name_bytes = std::span(rec).subspan(16);
        // Without a zero byte the name takes all 100 remaining bytes.
        const auto end = std::ranges::find(name_bytes, std::uint8_t{0});
        Mark m;
        m.name = text::lossy(std::span<const std::uint8_t>(name_bytes.begin(), end));
        // Moves from the tile's corner to its centre: tile 120 becomes 120.5.
        m.x = float(x) + 0.5f;
        m.y = float(y) + 0.5f;
        m.angle = float(angle);
        m.gate = kind == 2;
        out.push_back(std::move(m));
    }
    return out;
}

// A failed read gives the same empty list as a file without marks, so prepare carries on with a
// picture and no marks.
std::vector<Mark> read_marks(std::uint32_t n) {
    const auto path = vorn::data_dir() / "Local" / "Eng" / "Minimap" / fmt::format("Minimap_World{}_eng.bmd", n);
    auto file = vorn::read(path, MARKS_FILE_LIMIT);
    return file ? parse_marks(*file) : std::vector<Mark>{};
}

}  // namespace mapview
