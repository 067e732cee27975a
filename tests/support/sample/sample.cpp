// The sample folder as a whole, its file sink, and the plain pictures and box models every
// section draws with.
#include "support/sample/sample.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <system_error>

#include <fmt/format.h>

#include "support/sample/internal.hpp"

namespace sample {

namespace internal {

namespace fs = std::filesystem;

void Sink::put(const fs::path& relative, std::span<const std::uint8_t> bytes) {
    // The first error sticks and turns every later put into a no-op, so the sections need no
    // checks of their own and the caller looks at error() once, at the end.
    if (error_) return;
    const fs::path path = root_ / relative;
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    if (ec) {
        error_ = fmt::format("cannot make the folder {}: {}", path.parent_path().string(), ec.message());
        return;
    }
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test below has to come after it; it then
    // covers a failed open, a failed write and a full disk alike.
    f.close();
    if (!f) {
        error_ = fmt::format("cannot write {}", path.string());
        return;
    }
    ++written_.files;
    written_.bytes += bytes.size();
    const std::size_t hash =
        std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // try_emplace leaves an earlier hash in place, so `it->second` is still that of the previous
    // write when it is compared. Writing the same bytes again is not reported. The hash is then
    // updated, so each write is measured against the last one: contents A, B, B list the path
    // once, A, B, A twice.
    const auto [it, first] = seen_.try_emplace(relative.generic_string(), hash);
    if (!first && it->second != hash) written_.twice.push_back(it->first);
    it->second = hash;
}

// [SECTION] Pictures

namespace {

// The clamp comes before the cast because converting an out-of-range float to a byte is undefined:
// 240 at 1.6 gives 384 and is stored as 255.
std::uint8_t shade(std::uint8_t v, float k) { return std::uint8_t(std::clamp(float(v) * k, 0.0f, 255.0f)); }

void put(tf::Pic& p, std::uint32_t x, std::uint32_t y, Rgb c, float k, std::uint8_t a) {
    std::uint8_t* px = p.at(x, y);
    px[0] = shade(c.r, k), px[1] = shade(c.g, k), px[2] = shade(c.b, k), px[3] = a;
}

// Small integer hash for speckles: the same picture every run.
std::uint32_t mix(std::uint32_t v) {
    v ^= v >> 16;
    v *= 0x7feb352dU;
    v ^= v >> 15;
    v *= 0x846ca68bU;
    return v ^ (v >> 16);
}

// One framed face in the rectangle (x0, y0, w, h) of `p`.
void face(tf::Pic& p, std::uint32_t x0, std::uint32_t y0, std::uint32_t w, std::uint32_t h, Rgb c, float k,
          std::uint8_t a, bool sunk) {
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            // The outermost pixels are the rim, the ring just inside them a dark line, and the
            // rest a gradient that starts at 1.1 k and falls towards 0.8 k.
            const bool rim = x == 0 || y == 0 || x + 1 == w || y + 1 == h;
            const bool line = !rim && (x == 1 || y == 1 || x + 2 == w || y + 2 == h);
            const bool top = y < h / 2;
            float f = k * (1.1f - 0.3f * float(y) / float(std::max(h, 1u)));
            // A raised face has a bright rim on its upper half and a dark one below; `sunk` swaps
            // the two. With h = 22, rows 0 to 10 count as upper, side edges included.
            if (rim) f = (top != sunk) ? 1.6f * k : 0.5f * k;
            else if (line) f = 0.35f * k;
            put(p, x0 + x, y0 + y, c, f, a);
        }
}

}  // namespace

tf::Pic filled(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t a) { return tf::Pic::solid(w, h, c.r, c.g, c.b, a); }

tf::Pic panel(std::uint32_t w, std::uint32_t h, Rgb c, std::uint8_t a) {
    tf::Pic p = filled(w, h, c, a);
    face(p, 0, 0, w, h, c, 1.0f, a, false);
    return p;
}

tf::Pic buttons(std::uint32_t w, std::uint32_t h, std::uint32_t frames, Rgb c) {
    tf::Pic p = filled(w, h * frames, c);
    constexpr float LOOK[] = {1.0f, 1.35f, 0.75f, 0.55f};
    for (std::uint32_t f = 0; f < frames; ++f) {
        // Frame 1 is lighter, frame 2 darker and sunk, frame 3 grey whatever the colour asked for.
        // Frame f starts at row f * h, and the min keeps the index inside LOOK when there are more
        // than four frames.
        const Rgb col = f == 3 ? Rgb{120, 120, 120} : c;
        face(p, 0, f * h, w, h, col, LOOK[std::min<std::uint32_t>(f, 3)], 255, f == 2);
    }
    return p;
}

tf::Pic speckled(std::uint32_t size, Rgb c, std::uint32_t seed) {
    tf::Pic p = filled(size, size, c);
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            // The factor runs from 0.85 to 1.15. Multiplying the seed by 7919 keeps the inputs of
            // neighbouring seeds apart as long as the picture has no more than 7919 pixels; a 16 x
            // 16 one uses 256.
            const float k = 0.85f + float(mix(seed * 7919u + y * size + x) % 31) / 100.0f;
            put(p, x, y, c, k, 255);
        }
    return p;
}

tf::Pic spot(std::uint32_t size) {
    tf::Pic p = filled(size, size, {255, 255, 255}, 0);
    const float r = float(size) / 2.0f;
    for (std::uint32_t y = 0; y < size; ++y)
        for (std::uint32_t x = 0; x < size; ++x) {
            // The half pixel measures from pixel centres, which keeps the spot symmetric. The
            // distance is 1 at the inscribed circle, so the corners beyond it clamp to 0.
            const float d = std::hypot(float(x) + 0.5f - r, float(y) + 0.5f - r) / r;
            const float v = std::clamp(1.0f - d, 0.0f, 1.0f);
            std::uint8_t* px = p.at(x, y);
            // The colour fades together with the alpha because the spot is also stored as JPEG,
            // which has no alpha channel; there the edge has to go black by itself.
            px[0] = px[1] = px[2] = std::uint8_t(255 * v);
            px[3] = std::uint8_t(255 * v);
        }
    return p;
}

// [SECTION] Models

tf::Mesh boxes(std::span<const Box> parts, const std::string& texture, std::int16_t bone) {
    tf::Mesh m;
    m.texture = texture;
    m.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Six normals, one per face direction.
    const glm::vec3 dirs[] = {{-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, {0, 0, -1}, {0, 0, 1}};
    for (const auto& d : dirs) m.normals.push_back({bone, d});
    for (const Box& b : parts) {
        // Each box adds eight corners, so box i starts at index 8 * i. Bits 0, 1 and 2 of a
        // corner's number choose the far x, y and z: corner 5 is (x1, y0, z1). The 16-bit indices
        // leave room for 4096 boxes in a mesh.
        const auto base = std::int16_t(m.vertices.size());
        for (int i = 0; i < 8; ++i)
            m.vertices.push_back({bone, {(i & 1) ? b.x1 : b.x0, (i & 2) ? b.y1 : b.y0, (i & 4) ? b.z1 : b.z0}});
        // Corners of each face in order around it, with the face's normal index.
        constexpr int FACES[6][5] = {{0, 2, 6, 4, 0}, {1, 5, 7, 3, 1}, {0, 4, 5, 1, 2},
                                     {2, 3, 7, 6, 3}, {0, 1, 3, 2, 4}, {4, 6, 7, 5, 5}};
        for (const auto& f : FACES) {
            // Not offset by `base`: all boxes share the six normals pushed once above.
            const auto n = std::int16_t(f[4]);
            auto v = [&](int i) { return std::int16_t(base + f[i]); };
            // Both windings, so the box shows from every side whatever the cull order.
            m.tris.push_back(tf::Tri{3, {v(0), v(1), v(2), 0}, {n, n, n, 0}, {0, 1, 2, 0}});
            m.tris.push_back(tf::Tri{3, {v(0), v(2), v(3), 0}, {n, n, n, 0}, {0, 2, 3, 0}});
            m.tris.push_back(tf::Tri{3, {v(0), v(2), v(1), 0}, {n, n, n, 0}, {0, 2, 1, 0}});
            m.tris.push_back(tf::Tri{3, {v(0), v(3), v(2), 0}, {n, n, n, 0}, {0, 3, 2, 0}});
        }
    }
    return m;
}

tf::Model rigged(std::string name, std::vector<tf::Mesh> meshes, std::int16_t bones, std::int16_t actions, float bob) {
    tf::Model m;
    m.name = std::move(name);
    m.meshes = std::move(meshes);
    // The 2 is the number of keys pushed for every bone and action below. The two have to change
    // together, as keyed() in rirevo.cpp does when it lengthens the actions.
    for (std::int16_t a = 0; a < actions; ++a) m.actions.push_back({2, false});
    for (std::int16_t b = 0; b < bones; ++b) {
        tf::Bone bone;
        // Bone 0 is the root and every other bone hangs directly on it, so moving the root carries
        // the whole model. All bones start at the origin, and only the root rises by `bob` in the
        // second key.
        bone.parent = b == 0 ? std::int16_t(-1) : std::int16_t(0);
        bone.keys.resize(std::size_t(actions));
        for (auto& keys : bone.keys) {
            keys.push_back({{0, 0, 0}, {0, 0, 0}});
            keys.push_back({{0, 0, b == 0 ? bob : 0.0f}, {0, 0, 0}});
        }
        m.bones.push_back(std::move(bone));
    }
    return m;
}

void stand_bone(tf::Model& m, std::size_t bone, glm::vec3 at) {
    // Every key of every action gets the same place, so the bone has no motion of its own and only
    // follows its parent. Used on bone 0 this would wipe out the bob. `bone` must be below the
    // model's bone count.
    for (auto& keys : m.bones[bone].keys)
        for (auto& k : keys) k.position = at;
}

}  // namespace internal

std::expected<Written, std::string> write(const std::filesystem::path& dir) {
    // One sink serves all the sections, so a path written by two of them shows up in `twice`.
    // Their order decides which contents stay, since the later write replaces the earlier.
    internal::Sink out(dir);
    internal::world(out);
    internal::event_maps(out);
    internal::zeruz_models(out);
    internal::fortress_map(out);
    internal::tower_world(out);
    internal::castle_map(out);
    internal::figures(out);
    internal::item_models(out);
    internal::interface(out);
    internal::sounds(out);
    internal::effect_sprites(out);
    internal::kind_sprites(out);
    internal::ambience(out);
    internal::weapon_looks(out);
    internal::fall_models(out);
    internal::model_looks(out);
    internal::rirevo(out);
    internal::twins(out);
    internal::glow_kinds(out);
    internal::mark_models(out);
    internal::ground_fx(out);
    internal::map_fx(out);
    internal::showcase_scene(out);
    internal::round_sheets(out);
    if (out.error()) return std::unexpected(*out.error());
    return out.written();
}

std::expected<Written, std::string> write_touch_pictures(const std::filesystem::path& dir) {
    internal::Sink out(dir);
    internal::touch_pictures(out);
    if (out.error()) return std::unexpected(*out.error());
    return out.written();
}

std::expected<Written, std::string> write_map(const std::filesystem::path& dir, std::uint16_t map, std::uint8_t x,
                                              std::uint8_t y) {
    internal::Sink out(dir);
    // small_world can fail for a reason of its own, which is reported ahead of a sink error. Files
    // written before a failure stay on disk.
    if (auto made = internal::small_world(out, map, x, y); !made) return std::unexpected(made.error());
    if (out.error()) return std::unexpected(*out.error());
    return out.written();
}

}  // namespace sample
