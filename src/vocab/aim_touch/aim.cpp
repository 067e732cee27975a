// The aim shapes, the resolving of an aim onto the ground, the pick along a direction and
// the ring of points.
#include "vocab/aim_touch/aim.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

#include "engine/render/camera.hpp"

namespace aim_touch {

// A table row answers whatever the other arguments are, so skill 5 is an Area even with `named`
// false.
Shape shape_for(std::uint16_t skill, bool named, std::uint32_t range, bool single_target) {
    for (const ShapeRow& r : SHAPES)
        if (r.skill == skill) return r.shape;
    if (named && range != 0 && single_target) return {Shape::Target, 0, float(range), 0, 0};
    return {};
}

namespace {

glm::vec2 unit_or_zero(glm::vec2 v) {
    const float len = glm::length(v);
    const float inv = 1.0f / len;
    // A zero vector gives an infinite inverse, caught here before it can turn the result into NaN.
    if (!std::isfinite(inv) || inv <= 0) return glm::vec2(0);
    return v * inv;
}

glm::vec2 tile_centre(glm::vec2 p) {
    // Floor keeps negative positions in their own tile: 230 becomes 250 and -30 becomes -50.
    return {(std::floor(p.x / 100.0f) + 0.5f) * 100.0f, (std::floor(p.y / 100.0f) + 0.5f) * 100.0f};
}

}  // namespace

std::optional<glm::vec2> ground_under(const View& view, glm::vec2 point, const Height& height) {
    const auto ray = engine::render::viewport_to_world(view.projection, view.camera_world, view.viewport, point);
    if (!ray) return std::nullopt;
    for (int i = 0; i < 1000; ++i) {
        const glm::vec3 p = ray->origin + ray->direction * (20.0f * float(i));
        // The map's second axis is the engine's negated z. The first sample at or below the ground
        // is returned, so the point can lie up to one step past the surface.
        if (p.y <= height(p.x, -p.z)) return glm::vec2(p.x, -p.z);
    }
    return std::nullopt;
}

std::optional<Resolved> resolve(const Aiming& aim, const std::optional<View>& view, std::optional<glm::vec3> hero,
                                const Height* height, float game_height) {
    if (!view || !hero || !height || !*height) return std::nullopt;
    const auto h = engine::render::world_to_viewport(view->projection, view->camera_world, view->viewport, *hero);
    if (!h) return std::nullopt;
    const glm::vec2 drag = aim.at - aim.start;
    const float len = glm::length(drag);
    const glm::vec2 d = unit_or_zero(drag);
    if (d == glm::vec2(0)) return std::nullopt;
    const auto a = ground_under(*view, *h, *height);
    if (!a) return std::nullopt;
    // Full reach takes a drag of a fifth of the view's height, at least 60 pixels: at height 1000,
    // a drag of 100 gives 0.5.
    const float f = std::min(len / std::max(0.2f * game_height, 60.0f), 1.0f);
    // A second ground point, a fixed 60 pixels along the drag, turns the screen direction into a
    // ground direction whatever the drag's length.
    const auto b = ground_under(*view, *h + 60.0f * d, *height);
    if (!b) return std::nullopt;
    const glm::vec2 g = unit_or_zero(*b - *a);
    if (g == glm::vec2(0)) return std::nullopt;
    const glm::vec2 p{hero->x, -hero->z};
    Resolved r;
    r.dir = g;
    switch (aim.shape.kind) {
        // Sweep and Target use their full length; only Area and Teleport scale with the drag.
        // Skill 5 has range 6, so half a drag gives 4.5 * 0.5 = 2.25 tiles.
        case Shape::Sweep: r.dist = aim.shape.c; break;
        case Shape::Target: r.dist = aim.shape.a; break;
        case Shape::Area: r.dist = std::max(aim.shape.b - 1.5f, 0.0f) * f; break;
        case Shape::Teleport: r.dist = std::max(aim.shape.a - 1.0f, 0.0f) * f; break;
        case Shape::None: return std::nullopt;
    }
    r.point = p + g * r.dist * 100.0f;
    // Snapping moves only the point; `dir` and `dist` keep their values from before it.
    if (aim.shape.kind == Shape::Area || aim.shape.kind == Shape::Teleport) r.point = tile_centre(r.point);
    return r;
}

std::optional<std::uint16_t> pick(std::span<const Candidate> candidates, glm::vec2 origin, glm::vec2 dir, float reach) {
    const glm::vec2 n = unit_or_zero(dir);
    struct Kept {
        std::uint16_t id;
        float dist, angle;
    };
    std::vector<Kept> kept;
    for (const Candidate& c : candidates) {
        const glm::vec2 off = c.at - origin;
        const float dist = glm::length(off);
        // Candidates practically on the origin have no usable direction and are dropped before the
        // division below.
        if (!(dist > 0.001f && dist <= reach)) continue;
        // Rounding can push the cosine just past 1, where acos gives NaN.
        const float cosine = std::clamp(glm::dot(off / dist, n), -1.0f, 1.0f);
        kept.push_back({c.id, dist, std::acos(cosine) * 57.29578f});
    }
    if (kept.empty()) return std::nullopt;
    // The smallest angle must be known before distances are compared. With 2 degrees at distance
    // 5, 4 at 3 and 6 at 1, the limit is 5 degrees and the second wins; on equal distances the
    // earlier candidate stays.
    float m = kept.front().angle;
    for (const Kept& k : kept) m = std::min(m, k.angle);
    const Kept* best = nullptr;
    for (const Kept& k : kept)
        if (k.angle <= m + 3.0f && (!best || k.dist < best->dist)) best = &k;
    return best->id;
}

std::vector<glm::vec2> circle(glm::vec2 centre, float radius, std::uint32_t n) {
    std::vector<glm::vec2> out;
    out.reserve(std::size_t(n) + 1);
    for (std::uint32_t i = 0; i < n; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * float(i) / float(n);
        out.push_back(centre + radius * glm::vec2(std::cos(a), std::sin(a)));
    }
    // Copying the first point closes the ring exactly, which a computed full turn might miss by
    // rounding.
    if (n > 0) out.push_back(out.front());
    return out;
}

}  // namespace aim_touch
