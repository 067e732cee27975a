// select_forest::SelectForestPlugin and the forest's building blocks: ribbons, the clearing's
// unlit materials, the soft ray picture made at start-up, and the shimmer that gives rays and
// motes their vanilla or enhanced look each frame on the select screen.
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

namespace {

enum class Style : std::uint8_t { None, Vanilla, Enhanced };

// What shimmer remembers between its runs.
struct Remembered {
    Style style = Style::None;
    bool dim = false;
};

void soft_ray(Commands commands, ResMut<assets::Images> images) {
    commands.insert_resource(SoftRay{images->add(soft_ray_picture())});
}

void set_visibility(Mut<Visibility>& v, Visibility want) {
    if (v.read() != want) *v = want;
}

using Rays = Query<Entity, const Ray, Mut<Transform>, Mut<Visibility>>;
using Motes = Query<const Mote, Mut<Transform>, Mut<Visibility>, Without<Ray>>;

void shimmer(std::optional<Res<menu::Menu>> options, Res<engine::time::Time<>> time, Res<Dim> dim, Rays rays,
             Motes motes, Query<Entity, Added<Ray>> fresh, ResMut<assets::Materials> materials,
             std::optional<Res<SoftRay>> soft, Local<Remembered> kept) {
    const bool e = options && (*options)->enhanced_effects;
    const float t = time->elapsed_secs();
    const bool d = dim->on;

    for (auto [mote, tf, vis] : motes) set_visibility(vis, e && !d ? Visibility::Inherited : Visibility::Hidden);
    for (auto [id, ray, tf, vis] : rays) set_visibility(vis, d ? Visibility::Hidden : Visibility::Inherited);

    if (!fresh.empty()) kept->style = Style::None;
    if (d != kept->dim) {
        kept->dim = d;
        engine::log::info("select_forest: shaft {}", d ? "out behind the create window" : "back");
    }
    const Style want = e ? Style::Enhanced : Style::Vanilla;
    if (kept->style != want) {
        kept->style = want;
        engine::log::info("select_forest: shaft {}",
                          e ? "shimmers, motes drift, rays soft (enhanced)" : "steady (vanilla)");
        for (auto [id, ray, tf, vis] : rays) {
            if (tf.read().scale.x != (e ? 2.4f : 1.0f)) tf->scale.x = e ? 2.4f : 1.0f;
            auto* m = materials->try_get_mut(ray.material);
            if (!m) continue;
            if (e) m->base_color_texture = soft ? std::optional((*soft)->image) : std::nullopt;
            else m->base_color_texture = ray.texture;
            const float s = ray.strength;
            m->base_color = Color::linear(s, s, 0.95f * s, 1.0f);
        }
    }
    if (!e) return;
    for (auto [id, ray, tf, vis] : rays) {
        auto* m = materials->try_get_mut(ray.material);
        if (!m) continue;
        const float k = 1.0f + 0.2f * std::sin(0.9f * t + ray.phase);
        const float s = ray.strength;
        m->base_color = Color::linear(0.3f * s * k, 0.3f * s * k, 0.285f * s * k, 1.0f);
    }
    for (auto [mote, tf, vis] : motes) {
        const MotePlace p = mote_at(mote, t);
        const Transform& now = tf.read();
        if (now.translation != p.at || now.scale != glm::vec3(p.scale)) {
            tf->translation = p.at;
            tf->scale = glm::vec3(p.scale);
        }
    }
}

}  // namespace

// [SECTION] Plug-in

void SelectForestPlugin::build(engine::app::App& app) const {
    using namespace engine::app;
    if (!app.world().has_resource<Dim>()) app.insert_resource(Dim{});
    app.add_systems(Startup, soft_ray);
    app.add_systems(Update, systems(shimmer).run_if(in_state(login::Screen::Select)));
}

// [SECTION] Building blocks

engine::render::Mesh strip(std::span<const Point> points, float width) {
    std::vector<glm::vec3> positions, normals;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec4> colours;
    const float h = width / 2;
    for (std::size_t k = 0; k + 1 < points.size(); ++k) {
        const Point& a = points[k];
        const Point& b = points[k + 1];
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

assets::MaterialHandle material(assets::Loader& loader, std::string_view name, glm::vec3 colour,
                                engine::render::AlphaMode mode, float cutoff, glm::vec2 uv_scale) {
    const auto tex = loader.load(vorn::data_dir() / "Logo" / name, false);
    engine::render::StandardMaterial m = assets::common_material();
    m.base_color = Color::linear(colour.r, colour.g, colour.b, 1.0f);
    if (tex) m.base_color_texture = tex->image;
    m.alpha_mode = mode;
    m.alpha_cutoff = cutoff;
    m.uv_transform = glm::mat3(glm::vec3(uv_scale.x, 0, 0), glm::vec3(0, uv_scale.y, 0), glm::vec3(0, 0, 1));
    m.fog_enabled = false;
    return loader.materials.add(std::move(m));
}

engine::render::Image soft_ray_picture() {
    std::vector<std::uint8_t> px(128 * 4);
    for (int i = 0; i < 128; ++i) {
        const float t = (float(i) + 0.5f) / 128.0f;
        const float g = (t - 0.5f) / 0.2f;
        const float grain = 0.85f + 0.15f * (0.6f * std::sin(23.0f * t) + 0.4f * std::sin(41.0f * t + 1.3f));
        const float v = std::sin(std::numbers::pi_v<float> * t) * std::exp(-(g * g)) * grain * 255.0f;
        const std::uint8_t b = v <= 0 || std::isnan(v) ? 0 : v >= 255 ? 255 : std::uint8_t(std::trunc(v));
        px[std::size_t(i) * 4 + 0] = px[std::size_t(i) * 4 + 1] = px[std::size_t(i) * 4 + 2] = b;
        px[std::size_t(i) * 4 + 3] = 255;
    }
    return *engine::render::Image::from_rgba(128, 1, px);
}

MotePlace mote_at(const Mote& mote, float t) {
    const float c = t / 9.0f + mote.phase;
    const float f = c - std::trunc(c);
    MotePlace p;
    p.at = mote.from * (1.0f - f) + mote.to * f +
           glm::vec3(std::sin(0.7f * t + 6.0f * mote.phase) * mote.sway, 0.0f, 0.0f);
    p.scale = std::max(std::sin(std::numbers::pi_v<float> * f), 0.05f);
    return p;
}

}  // namespace select_forest
