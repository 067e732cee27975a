// The rules every fire emitter shares: the draw, the tick, the distance rule, the holders, the
// additive material and its level lists, and the billboards.
#include <cmath>

#include "engine/render/components.hpp"
#include "fire/fire.hpp"
#include "vorn/files.hpp"

namespace fire {

// Zero maps to zero, so a state must be seeded with a non-zero value before its first draw. Each
// step is reversible, so a non-zero state never becomes 0.
std::uint32_t xorshift(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

float draw(std::uint32_t& state) {
    state = xorshift(state);
    // The result runs from 0 to 0.9999 and never reaches 1, so floor(10 * draw) gives 0 to 9.
    return float(state % 10000) / 10000.0f;
}

int Ticker::take(float dt) {
    acc += dt * 25;
    int n = 0;
    // The fraction stays in `acc` for the next frame: from empty, 0.1 s adds 2.5, which gives 2
    // ticks and keeps 0.5. A long frame returns all its ticks at once, 50 for 2 s.
    while (acc >= 1) {
        acc -= 1;
        ++n;
    }
    return n;
}

bool near(glm::vec3 at, std::optional<glm::vec3> hero) {
    if (!hero) return true;
    // Height is ignored and squares are compared, which saves the root. A marker at exactly REACH
    // is already out.
    const glm::vec2 d = glm::vec2(at) - glm::vec2(*hero);
    return glm::dot(d, d) < REACH * REACH;
}

engine::ecs::Entity Holder::under(engine::ecs::Commands& commands, engine::ecs::Entity parent) {
    // Only the latest pair is kept: parents asked for in the order A, A, B, A get three holders,
    // the first of them shared by two calls.
    if (kept && kept->first == parent) return kept->second;
    const engine::ecs::Entity h = commands
                                      .spawn(engine::render::Transform{}, engine::render::Visibility::Inherited,
                                             engine::ecs::ChildOf{parent})
                                      .id();
    kept = {parent, h};
    return h;
}

std::optional<assets::MaterialHandle> additive(assets::Loader& loader, const std::filesystem::path& path,
                                               glm::vec3 colour) {
    const auto tex = loader.load(vorn::data_dir() / path, false);
    if (!tex) return std::nullopt;
    engine::render::StandardMaterial m;
    m.base_color = engine::render::Color::linear(colour.r, colour.g, colour.b, 1.0f);
    m.base_color_texture = tex->image;
    m.alpha_mode = engine::render::AlphaMode::Add;
    m.unlit = true;
    m.cull_mode = std::nullopt;
    return loader.materials.add(std::move(m));
}

Level levels(assets::Loader& loader, const std::filesystem::path& path, int a, int b) {
    Level out;
    // With nothing left out, index i - a holds grey i/10, so the range 0 to 20 ends at a doubled
    // brightness of 2.0.
    for (int i = a; i <= b; ++i)
        if (auto m = additive(loader, path, glm::vec3(float(i) / 10))) out.push_back(*m);
    return out;
}

std::optional<glm::vec2> texture_size(assets::Loader& loader, const std::filesystem::path& path) {
    const auto tex = loader.load(vorn::data_dir() / path, false);
    if (!tex) return std::nullopt;
    return glm::vec2(float(tex->width), float(tex->height));
}

glm::quat shared_billboard(const glm::quat& camera, const std::optional<glm::quat>& root) {
    // For a unit quaternion the conjugate is the inverse, so it cancels the root's own rotation
    // for sprites below it.
    return root ? glm::conjugate(*root) * camera : camera;
}

glm::quat facing(glm::vec3 at, glm::vec3 eye, float angle) {
    glm::vec3 dir = eye - at;
    // Normalizing a zero vector would give NaN, so an eye on the sprite gets a fixed direction
    // instead.
    if (glm::dot(dir, dir) < 1e-12f) dir = glm::vec3(0, 0, -1);
    glm::vec3 up(0, 0, 1);
    // Looking straight up or down leaves no usable cross product with +Z, so +Y takes over as up.
    if (glm::length(glm::cross(glm::normalize(dir), up)) < 1e-6f) up = glm::vec3(0, 1, 0);
    const engine::render::Transform look = engine::render::Transform::from_translation(at).looking_at(at + dir, up);
    return look.rotation * glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1));
}

// The clamp keeps the index within 0 to 10. For example, 0.25 becomes 2.5 and rounds to 3.
std::size_t level_of(float alpha) { return std::size_t(std::lround(std::clamp(alpha, 0.0f, 1.0f) * 10)); }

}  // namespace fire
