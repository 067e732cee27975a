// Lanczos-3 resize and unsharp mask, both as two one-dimensional passes over float rows, and
// the on-disk cache of their results.
#include "assets/upscale.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <numbers>
#include <vector>

#include <fmt/format.h>

#include "engine/base/bytes.hpp"
#include "engine/log/log.hpp"
#include "vorn/files.hpp"

namespace assets {

namespace {

float sinc(float x) {
    if (x == 0.0f) return 1.0f;
    const float px = std::numbers::pi_v<float> * x;
    return std::sin(px) / px;
}

float lanczos(float x) {
    return std::abs(x) < LANCZOS_RADIUS ? sinc(x) * sinc(x / LANCZOS_RADIUS) : 0.0f;
}


using Taps = std::vector<std::vector<std::pair<std::size_t, float>>>;

// For every destination index along an axis of `n` source samples scaled by `factor`, the
// source taps (clamped to the edge, folded into the edge sample's weight).
Taps resize_taps(std::size_t n, int factor) {
    Taps out(n * factor);
    for (std::size_t d = 0; d < out.size(); ++d) {
        const float centre = (static_cast<float>(d) + 0.5f) / static_cast<float>(factor) - 0.5f;
        const auto lo = static_cast<long>(std::floor(centre - LANCZOS_RADIUS)) + 1;
        const auto hi = static_cast<long>(std::floor(centre + LANCZOS_RADIUS));
        float sum = 0.0f;
        for (long s = lo; s <= hi; ++s) {
            const float w = lanczos(centre - static_cast<float>(s));
            if (w == 0.0f) continue;
            const auto at = static_cast<std::size_t>(std::clamp<long>(s, 0, static_cast<long>(n) - 1));
            out[d].push_back({at, w});
            sum += w;
        }
        if (sum != 0.0f)
            for (auto& tap : out[d]) tap.second /= sum;
    }
    return out;
}

// One row of 4-channel bytes blurred or resized along x into floats, a pixel per tap list.
void pass_x_row(const std::uint8_t* src, const Taps& taps, float* out) {
    for (const auto& pixel : taps) {
        float acc[4] = {0, 0, 0, 0};
        for (const auto& [s, wgt] : pixel)
            for (int c = 0; c < 4; ++c) acc[c] += static_cast<float>(src[s * 4 + c]) * wgt;
        for (int c = 0; c < 4; ++c) *out++ = acc[c];
    }
}

// Row y of a pass along y, each source row s of `w` pixels found at row(s); f(x, c, value).
template <class Row, class F>
void pass_y_row(std::size_t w, std::size_t y, const Taps& taps, Row&& row, F&& f) {
    for (std::size_t x = 0; x < w; ++x) {
        float acc[4] = {0, 0, 0, 0};
        for (const auto& [s, wgt] : taps[y]) {
            const float* p = row(s) + x * 4;
            for (int c = 0; c < 4; ++c) acc[c] += p[c] * wgt;
        }
        for (int c = 0; c < 4; ++c) f(x, c, acc[c]);
    }
}

std::uint8_t to_byte(float v) {
    if (!(v > 0.0f)) return 0;
    if (v >= 255.0f) return 255;
    return static_cast<std::uint8_t>(std::lround(v));
}

}  // namespace

// The pass along x is kept whole (the source's height); the one along y is written straight
// into bytes, so an enlarged picture never stands in floats.
vorn::Texture lanczos_resize(const vorn::Texture& in, int factor) {
    const std::size_t w = in.width, h = in.height;
    const auto fx = resize_taps(w, factor), fy = resize_taps(h, factor);
    const std::size_t ow = fx.size();
    std::vector<float> wide(ow * h * 4);
    for (std::size_t y = 0; y < h; ++y) pass_x_row(in.rgba.data() + y * w * 4, fx, wide.data() + y * ow * 4);
    vorn::Texture out;
    out.width = static_cast<std::uint32_t>(ow);
    out.height = static_cast<std::uint32_t>(fy.size());
    out.alpha = in.alpha;
    out.rgba.resize(ow * fy.size() * 4);
    for (std::size_t y = 0; y < fy.size(); ++y) {
        std::uint8_t* o = out.rgba.data() + y * ow * 4;
        pass_y_row(ow, y, fy, [&](std::size_t s) { return wide.data() + s * ow * 4; },
                   [&](std::size_t x, int c, float v) { o[x * 4 + c] = to_byte(v); });
    }
    return out;
}

void unsharp(vorn::Texture& t, float sigma, int threshold) {
    const std::size_t w = t.width, h = t.height;
    if (w == 0 || h == 0) return;
    const int radius = static_cast<int>(std::ceil(3.0f * sigma));
    std::vector<float> kernel;
    float sum = 0.0f;
    for (int i = -radius; i <= radius; ++i) {
        kernel.push_back(std::exp(-static_cast<float>(i * i) / (2.0f * sigma * sigma)));
        sum += kernel.back();
    }
    for (auto& k : kernel) k /= sum;
    auto blur_taps = [&](std::size_t n) {
        Taps taps(n);
        for (std::size_t d = 0; d < n; ++d)
            for (int i = -radius; i <= radius; ++i) {
                const long s = std::clamp<long>(static_cast<long>(d) + i, 0, static_cast<long>(n) - 1);
                taps[d].push_back({static_cast<std::size_t>(s), kernel[static_cast<std::size_t>(i + radius)]});
            }
        return taps;
    };
    // The blur along x of the rows the blur along y needs, in a ring of 2 * radius + 1 rows:
    // row y's taps reach rows y - radius to y + radius, and a pixel is sharpened once both
    // blurs have read it, so a large picture needs no float copy of itself.
    const auto tx = blur_taps(w), ty = blur_taps(h);
    const std::size_t ring = 2 * static_cast<std::size_t>(radius) + 1;
    std::vector<float> rows(ring * w * 4);
    std::size_t blurred_to = 0;  // rows of the picture blurred along x so far
    const auto row = [&](std::size_t s) { return &rows[(s % ring) * w * 4]; };
    for (std::size_t y = 0; y < h; ++y) {
        for (const std::size_t last = std::min(h, y + static_cast<std::size_t>(radius) + 1); blurred_to < last; ++blurred_to)
            pass_x_row(t.rgba.data() + blurred_to * w * 4, tx, row(blurred_to));
        // Row y is blurred along x already, and the rows still to blur lie below it.
        std::uint8_t* px = &t.rgba[y * w * 4];
        pass_y_row(w, y, ty, row, [&](std::size_t x, int c, float blurred) {
            const int orig = px[x * 4 + c];
            const int diff = orig - static_cast<int>(std::lround(blurred));
            if (std::abs(diff) > threshold) px[x * 4 + c] = static_cast<std::uint8_t>(std::clamp(orig + diff, 0, 255));
        });
    }
}

vorn::Texture upscale3(const vorn::Texture& in) {
    vorn::Texture pre = in;
    for (std::size_t i = 0; i + 3 < pre.rgba.size(); i += 4)
        for (int c = 0; c < 3; ++c) pre.rgba[i + c] = static_cast<std::uint8_t>(pre.rgba[i + c] * pre.rgba[i + 3] / 255);
    vorn::Texture out = lanczos_resize(pre, UPSCALE);
    unsharp(out, UNSHARP_SIGMA, UNSHARP_THRESHOLD);
    for (std::size_t i = 0; i + 3 < out.rgba.size(); i += 4) {
        const unsigned a = out.rgba[i + 3];
        if (a == 0) continue;
        for (int c = 0; c < 3; ++c)
            out.rgba[i + c] = static_cast<std::uint8_t>(std::min(out.rgba[i + c] * 255u / a, 255u));
    }
    return out;
}

// ============================================================================================
// [SECTION] The cache
// ============================================================================================

namespace {

constexpr std::uint32_t MAGIC = 0x34505556;  // "VUP4": pixels packed in runs (VUP3 deflated them)
constexpr std::uint32_t RUN = 0x80000000u;    // a token with this bit: one pixel repeated

std::uint32_t pixel_at(const std::vector<std::uint8_t>& rgba, std::size_t i) {
    std::uint32_t v;
    std::memcpy(&v, rgba.data() + i * 4, 4);
    return v;
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// FNV-1a of the path: the file's name; the header keeps the whole path to tell collisions.
std::uint64_t name_hash(std::string_view s) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : s) h = (h ^ c) * 0x100000001b3ull;
    return h;
}

// Runs of three or more equal pixels as (RUN | count, pixel), the rest as (count, pixels...):
// the enlarged pictures are mostly clear or flat around their art, and unpacking this is a
// copy, where inflating the same pixels took most of a cached start's picture loading.
void pack_runs(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& rgba) {
    const std::size_t n = rgba.size() / 4;
    std::size_t literal_from = 0;
    const auto literals = [&](std::size_t end) {
        if (end == literal_from) return;
        put32(out, static_cast<std::uint32_t>(end - literal_from));
        out.insert(out.end(), rgba.begin() + std::ptrdiff_t(literal_from * 4), rgba.begin() + std::ptrdiff_t(end * 4));
    };
    for (std::size_t i = 0; i < n;) {
        const std::uint32_t v = pixel_at(rgba, i);
        std::size_t j = i + 1;
        while (j < n && j - i < RUN - 1 && pixel_at(rgba, j) == v) ++j;
        if (j - i < 3) {
            i = j;
            continue;
        }
        literals(i);
        put32(out, RUN | static_cast<std::uint32_t>(j - i));
        put32(out, v);
        i = literal_from = j;
    }
    literals(n);
}

// The pixels of `packed` into `rgba`, which they must fill exactly.
bool unpack_runs(std::span<const std::uint8_t> packed, std::vector<std::uint8_t>& rgba) {
    bytes::Reader r(packed);
    const std::size_t n = rgba.size() / 4;
    std::size_t at = 0;
    while (r.left() > 0) {
        const auto token = r.u32le();
        if (!token) return false;
        const std::size_t count = *token & ~RUN;
        if (count == 0 || count > n - at) return false;
        if (*token & RUN) {
            const auto px = r.bytes(4);
            if (!px) return false;
            for (std::size_t k = 0; k < count; ++k) std::memcpy(rgba.data() + (at + k) * 4, px->data(), 4);
        } else {
            const auto px = r.bytes(count * 4);
            if (!px) return false;
            std::memcpy(rgba.data() + at * 4, px->data(), count * 4);
        }
        at += count;
    }
    return at == n;
}

}  // namespace

std::optional<Source> source_stamp(const std::filesystem::path& file) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto time = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return Source{file.string(), size, static_cast<std::int64_t>(time.time_since_epoch().count())};
}

std::filesystem::path upscale_cache_file(const Source& s) {
    return std::filesystem::path("cache") / "upscaled" / fmt::format("{:016x}.up3", name_hash(s.path));
}

std::vector<std::uint8_t> encode_upscaled(const vorn::Texture& big, const Source& s) {
    std::vector<std::uint8_t> out;
    put32(out, MAGIC);
    put32(out, UPSCALE_FILTER_VERSION);
    put64(out, s.size);
    put64(out, static_cast<std::uint64_t>(s.time));
    put32(out, static_cast<std::uint32_t>(s.path.size()));
    out.insert(out.end(), s.path.begin(), s.path.end());
    put32(out, big.width);
    put32(out, big.height);
    out.push_back(big.alpha ? 1 : 0);
    const std::size_t at = out.size();
    out.resize(at + 4);
    const std::size_t packed_from = out.size();
    pack_runs(out, big.rgba);
    const auto packed = static_cast<std::uint32_t>(out.size() - packed_from);
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::uint8_t>(packed >> (8 * i));
    return out;
}

std::optional<vorn::Texture> decode_upscaled(std::span<const std::uint8_t> bytes, const Source& s) {
    bytes::Reader r(bytes);
    if (r.u32le() != MAGIC || r.u32le() != UPSCALE_FILTER_VERSION) return std::nullopt;
    const auto size = r.u64le(), time = r.u64le();
    const auto path_len = r.u32le();
    if (!size || !time || !path_len || *size != s.size || static_cast<std::int64_t>(*time) != s.time ||
        *path_len != s.path.size())
        return std::nullopt;
    const auto path = r.bytes(*path_len);
    if (!path || !std::equal(path->begin(), path->end(), s.path.begin())) return std::nullopt;
    const auto w = r.u32le(), h = r.u32le();
    const auto alpha = r.u8();
    const auto packed_len = r.u32le();
    if (!w || !h || !alpha || !packed_len) return std::nullopt;
    const std::uint64_t raw = std::uint64_t{*w} * *h * 4;
    if (*w == 0 || *h == 0 || raw > vorn::MAX_TEXTURE_BYTES) return std::nullopt;
    const auto packed = r.bytes(*packed_len);
    if (!packed || r.left() != 0) return std::nullopt;
    vorn::Texture t;
    t.width = *w;
    t.height = *h;
    t.alpha = *alpha != 0;
    t.rgba.resize(raw);
    if (!unpack_runs(*packed, t.rgba)) return std::nullopt;
    return t;
}

std::size_t upscaled_head_size(const Source& s) { return 28 + s.path.size() + 13; }

std::optional<std::uint64_t> upscaled_length(std::span<const std::uint8_t> head, const Source& s, std::uint32_t width,
                                             std::uint32_t height) {
    if (head.size() < upscaled_head_size(s)) return std::nullopt;
    bytes::Reader r(head);
    if (r.u32le() != MAGIC || r.u32le() != UPSCALE_FILTER_VERSION) return std::nullopt;
    if (r.u64le() != s.size || r.u64le() != static_cast<std::uint64_t>(s.time) || r.u32le() != s.path.size()) return std::nullopt;
    const auto path = r.bytes(s.path.size());
    if (!path || !std::equal(path->begin(), path->end(), s.path.begin())) return std::nullopt;
    if (r.u32le() != width || r.u32le() != height || !r.u8()) return std::nullopt;
    const auto packed = r.u32le();
    // Packed in runs the pixels never take much more room than plain ones.
    const std::uint64_t raw = std::uint64_t{width} * height * 4;
    if (!packed || *packed > raw + raw / 2 + 16) return std::nullopt;
    return upscaled_head_size(s) + *packed;
}

std::optional<vorn::Texture> read_upscaled(std::string_view name, std::uint64_t size, const ReadFirst& head,
                                           const ReadFirst& whole, const Source& s, std::uint32_t w, std::uint32_t h) {
    const auto first = head(std::min<std::uint64_t>(size, upscaled_head_size(s)));
    if (!first) return std::nullopt;
    const auto length = upscaled_length(*first, s, w, h);
    if (!length || *length != size) {
        engine::log::info("assets: the cached {} does not match its head; enlarged again", name);
        return std::nullopt;
    }
    const auto bytes = whole(*length);
    if (!bytes) return std::nullopt;
    return decode_upscaled(*bytes, s);
}

namespace {

std::optional<vorn::Texture> read_cached(const std::filesystem::path& name, const Source& s, std::uint32_t w,
                                         std::uint32_t h) {
    const std::filesystem::path file = vorn::user_dir() / name;
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::nullopt;
    const auto head = [&](std::uint64_t n) -> std::optional<std::vector<std::uint8_t>> {
        std::vector<std::uint8_t> bytes(n);
        std::ifstream in(file, std::ios::binary);
        if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(n))) return std::nullopt;
        return bytes;
    };
    const auto whole = [&](std::uint64_t n) -> std::optional<std::vector<std::uint8_t>> {
        auto bytes = vorn::read_user_file(name, n);
        if (!bytes) return std::nullopt;
        return std::move(*bytes);
    };
    return read_upscaled(name.string(), size, head, whole, s, w, h);
}

}  // namespace

vorn::Texture upscale3_cached(const std::filesystem::path& file, const vorn::Texture& in) {
    const auto source = source_stamp(vorn::source_of(file));
    if (!source) return upscale3(in);
    const auto name = upscale_cache_file(*source);
    if (vorn::exists(vorn::user_dir() / name))
        if (auto kept = read_cached(name, *source, in.width * UPSCALE, in.height * UPSCALE);
            kept && kept->width == in.width * UPSCALE && kept->height == in.height * UPSCALE)
            return std::move(*kept);
    vorn::Texture big = upscale3(in);
    const auto bytes = encode_upscaled(big, *source);
    if (bytes.empty() || !vorn::write_user_file(name, bytes))
        engine::log::warn("assets: the enlarged {} is not kept in the cache", file.string());
    return big;
}

}  // namespace assets
