// The cloth grid: its layout, links, light points and mesh (the step is in step.cpp).
#include "cloth/cloth.hpp"

#include <algorithm>
#include <cmath>

namespace cloth {

namespace {

glm::vec3 apply(const glm::mat4& m, glm::vec3 p) { return glm::vec3(m * glm::vec4(p, 1)); }

// The depth grows with the square of the distance from the middle column: with 5 columns it is 10,
// 2.5, 0, 2.5, 10. It needs at least two columns, or it divides by zero.
float across_depth(const Spec& s, std::size_t k) {
    const float m = std::abs(float(k) / float(s.cols - 1) - 0.5f);
    return 40 * m * m;
}


}  // namespace

std::uint32_t Rng::draw() {
    // Zero maps to itself under the three shifts, so a default-made Rng would otherwise give zero
    // on every draw.
    if (seed == 0) seed = 0x2545F491u;
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    return seed;
}

Frame begin_frame(float delta, double elapsed, Rng& rng, float& wind) {
    Frame f;
    // A frame longer than 0.04 s counts as 0.04 s, so a stall cannot stretch the substep past
    // 0.005.
    f.k = std::clamp(delta * 25, 0.0f, 1.0f);
    f.h = 0.005f * f.k;
    const std::uint32_t r = rng.draw();
    // The draw gives -0.5 to just under 0.5, so the wind moves by at most 0.1 in a frame, and by
    // less in a short one where k is below 1.
    wind = std::clamp(wind + f.k * (float(r % 10000) / 10000 - 0.5f) * 0.2f, -0.2f, 1.0f);
    f.wind = wind;
    f.ms = float(elapsed * 1000);
    f.pulse = 0.4f + 0.1f * float(std::sin(elapsed));
    // Whole 0.4 s spans times 101: at 1.0 s, 2.5 is cut to 2 and gives 202, which holds until 1.2
    // s.
    f.gust = std::int64_t(std::trunc(elapsed * 1000 / 400)) * 101;
    return f;
}

std::vector<const Spec*> wanted(const Wearer& w, bool zeruz) {
    // Tested before `zeruz`, so kind 77 keeps its cloth where the other wearers get none.
    if (w.monster_kind == 77) return {&SPECS[4]};
    if (zeruz) return {};
    std::vector<const Spec*> out;
    const bool lord = !w.monster_kind && w.class_ == 5;
    // cloths() compares the keys of this list in order, so the same wearer must get the same order
    // from frame to frame.
    if (lord) out.insert(out.end(), {&SPECS[0], &SPECS[1]});
    if (w.cape) out.push_back(&SPECS[2]);
    if (lord && w.slot3_empty) out.push_back(&SPECS[3]);
    return out;
}

// The axes are swapped on the way: cloth z runs along the bone's x, cloth x along its z, and cloth
// y against its y.
glm::vec3 cloth_point(const glm::mat4& bone, glm::vec3 p) { return apply(bone, {p.z, -p.y, p.x}); }

// Spreads the top row evenly about the offset. The cape is 180 wide and tapered, so its row is 108
// wide and its 10 particles stand 12 apart, from -54 to 54.
glm::vec3 pin_point(const Spec& s, std::size_t k, std::span<const glm::mat4> bones, const glm::mat4& model) {
    const float w0 = (s.shape & TAPERED) ? 0.6f * s.width : s.width;
    const float x = s.offset.x + w0 / float(s.cols - 1) * float(k) - w0 / 2;
    const float y = s.offset.y - ((s.shape & CURVED) ? across_depth(s, k) : 0.0f);
    return apply(model, cloth_point(bones[s.bone], {x, y, s.offset.z}));
}

glm::vec3 collider_point(const Collider& c, std::span<const glm::mat4> bones, const glm::mat4& model) {
    return apply(model, cloth_point(bones[c.bone], c.offset));
}

glm::vec3 rest_point(const Spec& s, std::size_t i) {
    const std::size_t r = i / s.cols, k = i % s.cols;
    // The width grows row by row from 0.6 of the full width to practically all of it, so row 0
    // agrees with the narrowed row of pin_point.
    const float w = (s.shape & TAPERED) ? s.width * (0.6f + 0.39999998f * float(r) / float(s.rows - 1)) : s.width;
    const float x = w / float(s.cols - 1) * float(k) - w / 2;
    const float y = (s.shape & FLAT) ? 0.0f : (s.shape & CURVED) ? 20 - across_depth(s, k) : 20.0f;
    const float z = -s.length / float(s.rows - 1) * float(r);
    return {x, y, z};
}

std::vector<Link> make_links(const Spec& s, float scale) {
    std::vector<Link> out;
    out.reserve(std::size_t(s.cols) * s.rows * 4);
    const auto link = [&](std::size_t a, std::size_t b, bool spring, bool relax, bool chain) {
        // Rest positions are unscaled while the particles live in the world, so the scale has to
        // be put into the lengths here.
        const float rest = glm::length(rest_point(s, a) - rest_point(s, b)) * scale;
        out.push_back({0.8f * rest, rest, std::uint16_t(a), std::uint16_t(b), spring, relax, chain});
    };
    const std::size_t cols = s.cols;
    for (std::size_t r = 0; r < s.rows; ++r)
        for (std::size_t k = 0; k < cols; ++k) {
            const std::size_t i = r * cols + k;
            const bool last = r + 1 == s.rows, edge = k + 1 == cols;
            if (s.wind_mode == WindMode::Lift) {
                if (!last) link(i, i + cols, true, false, false);
                if (!edge) link(i, i + 1, true, true, false);
                continue;
            }
            if (!last) link(i, i + cols, true, false, true);
            if (edge) continue;
            link(i, i + 1, true, true, false);
            if (!last) link(i, i + cols + 1, false, true, false);
            // The rising diagonal starts at row 2, so none reaches the top row. A 10 by 10 cape
            // gets 90 links down, 90 across, 81 falling and 72 rising: 333, within the 400
            // reserved.
            if (r >= 2) link(i, i - cols + 1, false, true, false);
        }
    return out;
}

void relay(const Spec& s, Sim& sim, std::span<const glm::mat4> bones, const glm::mat4& model) {
    const std::size_t n = std::size_t(s.cols) * s.rows;
    // Takes the bone's position but not its rotation, so the cloth is laid out hanging down the
    // model's own z whatever the bone's pose.
    const glm::vec3 root(bones[s.bone][3]);
    sim.pos.resize(n);
    for (std::size_t i = 0; i < n; ++i) sim.pos[i] = apply(model, root + rest_point(s, i));
    // Old motion is dropped, or a torn cloth would carry its speed into the new layout.
    sim.vel.assign(n, glm::vec3(0));
    sim.acc.assign(n, glm::vec3(0));
}

Sim lay_out(const Spec& s, std::span<const glm::mat4> bones, const glm::mat4& model, float scale) {
    Sim sim;
    sim.links = make_links(s, scale);
    relay(s, sim, bones, model);
    return sim;
}

void add_lights(const Spec& s, const Sim& sim, float fade, float pulse, std::vector<LightPoint>& out) {
    for (std::size_t i = 0; i < sim.pos.size(); ++i) {
        const float band = float(i / s.rows);
        out.push_back({sim.pos[i], band * 0.2f + 0.4f, fade * pulse * (float(s.cols) - band) / 5});
    }
}

glm::vec3 shadow_point(glm::vec3 p, glm::vec3 o, float ground) {
    const float dz = p.z - o.z;
    // A point level with `o` does not shift. One 100 above it, at the same x, moves by 2000 * 100
    // / -3900, about -51 in x. The height over `o` must stay well below 4000, where the divisor
    // reaches zero.
    return {p.x + (p.x - o.x + 2000) * dz / (dz - 4000), p.y, ground + 5};
}

engine::render::Mesh grid_mesh(std::size_t cols, std::size_t rows) {
    engine::render::Mesh m;
    const std::size_t n = cols * rows;
    m.positions.assign(n, glm::vec3(0));
    m.normals.assign(n, glm::vec3(0, 0, 1));
    m.colors.assign(n, glm::vec4(1));
    m.uv0.resize(n);
    for (std::size_t i = 0; i < n; ++i)
        m.uv0[i] = {float(i % cols) / float(cols - 1), std::min(float(i / cols) / float(rows - 1), 0.99f)};
    std::vector<std::uint32_t> idx;
    for (std::size_t r = 0; r + 1 < rows; ++r)
        for (std::size_t k = 0; k + 1 < cols; ++k) {
            const auto i = std::uint32_t(r * cols + k), c = std::uint32_t(cols);
            // Two triangles per cell: a 2 by 2 grid gives 0, 1, 3 and 0, 3, 2.
            idx.insert(idx.end(), {i, i + 1, i + c + 1, i, i + c + 1, i + c});
        }
    m.indices = std::move(idx);
    return m;
}

}  // namespace cloth
