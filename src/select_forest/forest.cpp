// The forest's building blocks: ribbons, the clearing's unlit materials, the soft ray picture
// and the motes' drift.
#include "select_forest/select_forest.hpp"

#include <cmath>
#include <numbers>

#include <glm/gtc/matrix_transform.hpp>

#include "assets/kinds.hpp"
#include "assets/loader.hpp"
#include "assets/mesh.hpp"
#include "engine/app/app.hpp"
#include "engine/app/state.hpp"
#include "engine/ecs/ecs.hpp"
#include "engine/log/log.hpp"
#include "engine/render/transform.hpp"
#include "engine/time/time.hpp"
#include "vocab/login/screen.hpp"
#include "vocab/menu/menu.hpp"
#include "vorn/files.hpp"

namespace select_forest {

using namespace engine::ecs;
using engine::render::Color;
using engine::render::Transform;
using engine::render::Visibility;

// [SECTION] Building blocks

engine::render::Mesh strip(std::span<const Point> points, float width) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    const float h = width / 2;
    // Written as k + 1 < size, so that an empty span does not wrap round; fewer than two points
    // simply make no triangles.
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Point& a = points[k];
        const Point& b = points[k + 1];
        // Two triangles per segment, sharing the diagonal from a's left corner to b's right one.
        // Neighbouring segments repeat their common points, so three points give 12 vertices.
        const struct {
            float x;
            const Point& p;
            float u;
        } corners[6] = {{-h, a, 0}, {h, a, 1}, {h, b, 1}, {-h, a, 0}, {h, b, 1}, {-h, b, 0}};
        for (const auto& c : corners) {
            positions.emplace_back(c.x, 0.0f, c.p.z);
            uvs.emplace_back(c.u, c.p.v);
            colours.emplace_back(c.p.brightness, c.p.brightness, c.p.brightness, 1.0f);
        }
    }
    normals.assign(positions.size(), glm::vec3(0, -1, 0));
    engine::render::Mesh mesh = assets::tri_mesh(positions, normals, uvs);
    mesh.colors = std::move(colours);
    return mesh;
}

// Adds a new material at each call, even for equal arguments; callers that want to share one keep
// the handle.
assets::MaterialHandle material(assets::Loader& loader, std::string_view name, glm::vec3 colour,
                                engine::render::AlphaMode mode, float cutoff, glm::vec2 uv_scale) {
    const auto tex = loader.load(vorn::data_dir() / "Logo" / name, false);
    engine::render::StandardMaterial m = assets::common_material();
    m.base_color = Color::linear(colour.r, colour.g, colour.b, 1.0f);
    if (tex) m.base_color_texture = tex->image;
    m.alpha_mode = mode;
    m.alpha_cutoff = cutoff;
    // A scale about the uv origin: {5, 2} stretches uv from 0..1 to 0..5 and 0..2, repeating the
    // picture five times across and twice up.
    m.uv_transform = glm::mat3(glm::vec3(uv_scale.x, 0, 0), glm::vec3(0, uv_scale.y, 0), glm::vec3(0, 0, 1));
    m.fog_enabled = false;
    return loader.materials.add(std::move(m));
}

engine::render::Image soft_ray_picture() {
    std::vector<std::uint8_t> px(128 * 4);
    for (int i = 0; i < 128; ++i) {
        // Samples at the pixel's centre, which keeps the band symmetrical but for the grain.
        const float t = (float(i) + 0.5f) / 128.0f;
        const float g = (t - 0.5f) / 0.2f;
        // Two sines of unrelated frequency make faint streaks; the factor stays between 0.7 and 1.
        const float grain = 0.85f + 0.15f * (0.6f * std::sin(23.0f * t) + 0.4f * std::sin(41.0f * t + 1.3f));
        // The sine brings the edges to nearly zero and the bell curve narrows the band round t =
        // 0.5, so the widened ray shows no hard border.
        const float v = std::sin(std::numbers::pi_v<float> * t) * std::exp(-(g * g)) * grain * 255.0f;
        // Clamped before the cast, because converting an out-of-range or NaN float to an integer
        // is undefined.
        const std::uint8_t b = v <= 0 || std::isnan(v) ? 0 : v >= 255 ? 255 : std::uint8_t(std::trunc(v));
        px[std::size_t(i) * 4 + 0] = px[std::size_t(i) * 4 + 1] = px[std::size_t(i) * 4 + 2] = b;
        px[std::size_t(i) * 4 + 3] = 255;
    }
    return *engine::render::Image::from_rgba(128, 1, px);
}

MotePlace mote_at(const Mote& mote, float t) {
    // One ride lasts 9 seconds and then starts again. With phase 0.618 a mote is 0.618 of the way
    // along at t = 0 and again at t = 9. The time must not be negative, since trunc rounds towards
    // zero.
    const float c = t / 9.0f + mote.phase;
    const float f = c - std::trunc(c);
    MotePlace p;
    p.at = mote.from * (1.0f - f) + mote.to * f +
           glm::vec3(std::sin(0.7f * t + 6.0f * mote.phase) * mote.sway, 0.0f, 0.0f);
    // Full size halfway and smallest at both ends, so the jump from the end back to the start is
    // hardly seen. The floor of 0.05 keeps the scale from reaching zero.
    p.scale = std::max(std::sin(std::numbers::pi_v<float> * f), 0.05f);
    return p;
}

}  // namespace select_forest
